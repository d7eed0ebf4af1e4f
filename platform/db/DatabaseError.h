#pragma once
#include "platform/core/Exception.h"

namespace kavro::db {

// A failure reported by the database or by this layer; the message is the database's own.
class EDatabaseError : public kavro::Exception {
public:
    using Exception::Exception;
    EDatabaseError(QString message, QString sqlState) : Exception(std::move(message)), sqlState_(std::move(sqlState)) {}

    // The SQLSTATE a server reported with the error (five characters), empty when none did.
    const QString& sqlState() const noexcept { return sqlState_; }

private:
    QString sqlState_;
};

} // namespace kavro::db
