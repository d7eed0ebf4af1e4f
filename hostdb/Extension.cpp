// The host database as an SQLite extension: what a server keeps for its clients (the host's
// functions, procedures, triggers and private schema, and the login), loaded into a connection
// that a client opened by itself on the main file. The client names it in its settings and
// needs nothing of this folder's code.

#include "HostDatabase.h"
#include "Packages.h"

#include <sqlite3.h>

namespace {

std::string uriParameter(sqlite3* db, const char* name)
{
    const char* value = sqlite3_uri_parameter(sqlite3_db_filename(db, "main"), name);
    return value ? value : "";
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines*)
{
    try {
        kavro::hostdb::prepareConnection(db);
        kavro::hostdb::logIn(db, {uriParameter(db, "user"), uriParameter(db, "password")});
        return SQLITE_OK;
    } catch (const std::exception& e) {
        // SQLite unloads an extension that failed: nothing of its code may be called later
        kavro::hostdb::forgetKeptStatements(db);
        if (error)
            *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}
