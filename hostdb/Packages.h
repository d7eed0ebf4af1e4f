#pragma once
// The host's functions and procedures, registered on each connection under their Oracle
// names ("kavro.pkg_kavro.get_empresa" and so on; SQLite calls them with the dotted name in
// double quotes). A procedure is a function that returns NULL.

#include <sqlite3.h>

namespace kavro::hostdb {

void registerHostFunctions(sqlite3* db);

} // namespace kavro::hostdb
