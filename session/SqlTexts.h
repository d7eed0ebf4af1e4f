#pragma once
#include "DataBase.h"
#include "platform/db/Statement.h"

namespace kavro::session {

// A statement of this folder's sql/ resources.
inline db::Statement sessionStatement(const char* name)
{
    return db::loadStatement(QStringLiteral(":/kavro_session/sql"), QLatin1StringView(name));
}

} // namespace kavro::session
