#pragma once
#include "platform/db/Statement.h"
#include "session/DataBase.h"

namespace kavro::shipping {

using session::dataBase;

// A statement of the screen's sql/ resources (with its SQLite form where it has one).
inline db::Statement shippingStatement(const char* name)
{
    return db::loadStatement(QStringLiteral(":/kavro_screens_shipping_import/sql"), QLatin1StringView(name));
}

} // namespace kavro::shipping
