#ifndef KAVRO_DB_HANDLE_H
#define KAVRO_DB_HANDLE_H

/* The database handle a host passes to DBSync: the host's own, already open connection.
   The module checks the magic number and the driver kind before it touches the connection,
   and never closes it. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KAVRO_DB_HANDLE_MAGIC 0x4B564442u /* "KVDB" */

enum KavroDbDriver {
    KAVRO_DB_DRIVER_SQLITE = 1,    /* connection is a sqlite3* opened on a host database */
    KAVRO_DB_DRIVER_POSTGRESQL = 2 /* connection is a PGconn* (libpq) logged in to a host database
                                      on a PostgreSQL server, with client_encoding UTF8 */
};

typedef struct KavroDbHandle {
    uint32_t magic;   /* KAVRO_DB_HANDLE_MAGIC */
    uint32_t driver;  /* one of KavroDbDriver */
    void* connection; /* the driver's native connection; owned by the host */
} KavroDbHandle;

#ifdef __cplusplus
}
#endif

#endif
