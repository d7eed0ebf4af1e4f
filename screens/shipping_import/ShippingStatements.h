#pragma once
#include "platform/db/Statement.h"

namespace kavro::shipping {

// The alias every query of the screen names.
inline QString dataBase()
{
    return QStringLiteral("Data_Base");
}

// A statement of the screen's sql/ resources (with its SQLite form where it has one).
inline db::Statement shippingStatement(const char* name)
{
    return db::loadStatement(QStringLiteral(":/kavro_screens_shipping_import/sql"), QLatin1StringView(name));
}

} // namespace kavro::shipping
