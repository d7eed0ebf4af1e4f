#pragma once
#include "platform/db/DriverRegistry.h"

namespace kavro::db {

// POSTGRESQL: SERVER NAME is a libpq connection string, a postgresql:// URI or a service name;
// USER NAME and PASSWORD, when not empty, log in (see openPostgres). A host's handle carries a
// PGconn* speaking UTF-8. libpq itself is loaded when the first connection is made or taken over.
const DriverFactory& postgresFactory();

} // namespace kavro::db
