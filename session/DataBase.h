#pragma once
// The alias every query of the module names, and thereby runs on the data module's one
// connection, Database1. Defined here alone.

#include <QString>

namespace kavro::session {

inline QString dataBase()
{
    return QStringLiteral("Data_Base");
}

} // namespace kavro::session
