#pragma once
#include "platform/db/Statement.h"

namespace kavro::session {

// The alias every query of the module names.
inline QString dataBase()
{
    return QStringLiteral("Data_Base");
}

// A statement of this folder's sql/ resources.
inline db::Statement sessionStatement(const char* name)
{
    return db::loadStatement(QStringLiteral(":/kavro_session/sql"), QLatin1StringView(name));
}

} // namespace kavro::session
