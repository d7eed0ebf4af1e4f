/*
 * Wraps the SQLite C calls so that their error codes become HostDbError and statements are
 * released by scope. A Statement is prepared or borrowed, takes its values through bind, advances
 * with step or run, and has its columns read while a row is current. reset readies it for another
 * set of values.
 */
#include "Sql.h"

#include "HostDatabase.h"

namespace kavro::hostdb::sql {

namespace {

// Reads the connection's latest error, so call it right after the failing call, before another one
// replaces it.
[[noreturn]] void fail(sqlite3* db)
{
    throw HostDbError(sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

} // namespace

void exec(sqlite3* db, std::string_view sql)
{
    // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    if (const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message); rc != SQLITE_OK) {
        // The text is copied before SQLite's buffer is freed; the buffer may be null.
        std::string error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw HostDbError(error, rc);
    }
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db)
{
    // Only the first statement in the text is compiled. On failure stmt_ stays null, so the throw
    // leaves nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr)
        != SQLITE_OK)
        fail(db);
}

Statement::Statement(sqlite3* db, sqlite3_stmt* kept) : db_(db), stmt_(kept), owned_(false) {}

Statement::~Statement()
{
    if (owned_) {
        sqlite3_finalize(stmt_);
    } else {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

// Parameter indexes start at 1, while the column readers count from 0.
Statement& Statement::bind(int index, const Value& value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value))
        rc = sqlite3_bind_null(stmt_, index);
    else if (auto* i = std::get_if<std::int64_t>(&value))
        rc = sqlite3_bind_int64(stmt_, index, *i);
    else if (auto* d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(stmt_, index, *d);
    else {
        const auto& s = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the value may be gone before step runs.
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(db_);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is copied before the reset, which makes the statement usable again.
    std::string error = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw HostDbError(error, rc);
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::text(int column) const
{
    // The text is fetched before its length because the conversion to text can change the byte
    // count. SQL NULL comes back as an empty string; isNull tells the two apart.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

std::int64_t queryInteger(sqlite3* db, std::string_view sql)
{
    Statement s(db, sql);
    if (!s.step())
        throw HostDbError("a consulta não retornou linha: " + std::string(sql));
    // Rows after the first are ignored, and SQL NULL reads as 0.
    return s.integer(0);
}

std::string queryText(sqlite3* db, std::string_view sql)
{
    Statement s(db, sql);
    if (!s.step())
        throw HostDbError("a consulta não retornou linha: " + std::string(sql));
    return s.text(0);
}

} // namespace kavro::hostdb::sql
