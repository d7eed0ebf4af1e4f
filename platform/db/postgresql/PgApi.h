#pragma once
// libpq's functions, taken from the library when the module first speaks to a PostgreSQL server
// rather than when the module is loaded: on a workstation whose host database is the embedded
// one, libpq and the score of libraries it needs (TLS, Kerberos, LDAP) would otherwise be loaded
// and relocated at every start for nothing. On a server's workstation the host has libpq loaded
// already, and opening it again costs nothing.

#include <libpq-fe.h>

namespace kavro::db {

struct PgApi {
#define KAVRO_PG_FUNCTION(name) decltype(&::name) name;
#define KAVRO_PG_OPTIONAL_FUNCTION(name) decltype(&::name) name; // null when the library lacks it
#include "PgApiFunctions.inc"
#undef KAVRO_PG_OPTIONAL_FUNCTION
#undef KAVRO_PG_FUNCTION

    bool hasPipelineMode() const
    {
        return PQenterPipelineMode && PQexitPipelineMode && PQgetResult && PQpipelineSync && PQsendQueryParams
               && PQsendQueryPrepared;
    }
};

// The functions, from the library loaded on the first call; raises EDatabaseError in Portuguese
// when libpq cannot be loaded or lacks one of them.
const PgApi& pq();

} // namespace kavro::db
