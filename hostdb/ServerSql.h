#pragma once
// Small RAII helpers over libpq used inside the host database's server code.

#include "ServerDatabase.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavro::hostdb::server::pq {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;
using Params = std::vector<std::optional<std::string>>;

// The server's message of a failed result (with its detail), or the connection's.
std::string errorMessage(PGconn* conn, const PGresult* result);

// Runs statements without parameters (several allowed); throws HostDbError with the server's
// message.
void exec(PGconn* conn, const std::string& sql);

// Runs one statement with text parameters (nullopt is NULL) and returns its result.
Result query(PGconn* conn, const std::string& sql, const Params& params = {});

// A value of a result as text; NULL reads as empty.
std::string text(const Result& result, int row, int column);

} // namespace kavro::hostdb::server::pq

namespace kavro::hostdb::server {

// Logs in without touching the host's objects (for creating them); see connect().
ServerConnection open(const std::string& conninfo, const Login& login);

// The server's DDL and functions (hostdb/postgresql/*.sql), compiled in.
extern const char* const kSchemaSql;
extern const char* const kSessionSql;
extern const char* const kPackagesSql;
extern const char* const kTriggersSql;
extern const char* const kPrivilegesSql;

} // namespace kavro::hostdb::server
