#pragma once
#include "platform/core/Exception.h"

namespace kavro::db {

// A failure reported by the database or by this layer; the message is the database's own.
class EDatabaseError : public kavro::Exception {
public:
    using Exception::Exception;
};

} // namespace kavro::db
