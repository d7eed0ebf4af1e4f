/* What the C hosts of the tests share: their failure report and the host's own connection.
   Each program defines C_HOST_NAME, the name its reports start with, before including this. */
#ifndef KAVRO_TESTS_C_HOST_SUPPORT_H
#define KAVRO_TESTS_C_HOST_SUPPORT_H

#include <sqlite3.h>
#include <stdio.h>

static int fail(const char* what, const char* detail)
{
    fprintf(stderr, C_HOST_NAME ": %s: %s\n", what, detail ? detail : "");
    return 1;
}

/* The host's own connection, logged in through the host database's extension. */
static sqlite3* openHost(const char* mainFile, const char* extension, const char* password)
{
    char uri[4096];
    sqlite3* db = NULL;
    char* error = NULL;
    snprintf(uri, sizeof uri, "file:%s?user=KAVRO&password=%s", mainFile, password);
    if (sqlite3_open_v2(uri, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, NULL) != SQLITE_OK) {
        fail("sqlite3_open_v2", sqlite3_errmsg(db));
        sqlite3_close(db);
        return NULL;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, NULL);
    if (sqlite3_load_extension(db, extension, NULL, &error) != SQLITE_OK) {
        fail("sqlite3_load_extension", error);
        sqlite3_free(error);
        sqlite3_close(db);
        return NULL;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, NULL);
    return db;
}

#endif
