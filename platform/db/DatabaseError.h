#pragma once
#include "platform/core/Exception.h"

namespace kavro::db {

// A failure reported by the database or by this layer; the message is the database's own.
class EDatabaseError : public kavro::Exception {
public:
    using Exception::Exception;
};

// The database is held by another workstation (or by the host) for longer than the connection
// waits for it. Nothing of the statement that met it was done; trying again later may succeed.
class EDatabaseBusy : public EDatabaseError {
public:
    EDatabaseBusy()
        : EDatabaseError(QStringLiteral("O banco de dados está em uso por outra estação de trabalho. Tente novamente."))
    {
    }
};

} // namespace kavro::db
