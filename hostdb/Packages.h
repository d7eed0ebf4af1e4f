#pragma once
// The host's functions and procedures, registered on each connection under their Oracle
// names ("kavro.pkg_kavro.get_empresa" and so on; SQLite calls them with the dotted name in
// double quotes). A procedure is a function that returns NULL.

#include <sqlite3.h>

namespace kavro::hostdb {

void registerHostFunctions(sqlite3* db);

// Drops the functions that keep statements on the connection, with those statements and the
// hook that finalizes them at close: for a connection that the code of these functions is about
// to leave (an extension whose loading failed is unloaded at once).
void forgetKeptStatements(sqlite3* db);

} // namespace kavro::hostdb
