#pragma once
#include "platform/db/DriverRegistry.h"

namespace kavro::db {

// SQLITE: SERVER NAME is the database's main file (an existing one: nothing is created). When
// HOST EXTENSION names an extension, it is loaded into the connection before anything else runs
// on it, and USER NAME and PASSWORD travel in the connection's file name for it to log in with,
// as the host database's own server would. The caller takes HOST EXTENSION from its own settings,
// never from what it read from a database. A host's handle carries a sqlite3*.
const DriverFactory& sqliteFactory();

} // namespace kavro::db
