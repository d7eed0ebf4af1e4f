#pragma once
#include "platform/db/Statement.h"

namespace kavro::errors {

// A statement of this folder's sql/ resources.
inline db::Statement errorsStatement(const char* name)
{
    return db::loadStatement(QStringLiteral(":/kavro_framework_errors/sql"), QLatin1StringView(name));
}

} // namespace kavro::errors
