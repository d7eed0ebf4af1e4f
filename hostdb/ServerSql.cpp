/*
 * Runs SQL through libpq and turns failures into HostDbError. exec() and query() both pass their
 * raw result to checked(), which takes ownership and words the error with errorMessage(); text()
 * reads values from the results returned.
 */
#include "ServerSql.h"

#include "HostDatabase.h"

namespace kavro::hostdb::server::pq {

namespace {

Result checked(PGconn* conn, PGresult* raw)
{
    Result result(raw);
    // libpq may return no result at all, for instance when memory runs out; that counts as a fatal
    // error.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw HostDbError(errorMessage(conn, result.get()));
    return result;
}

} // namespace

std::string errorMessage(PGconn* conn, const PGresult* result)
{
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Without a primary field the connection's own message is used, less its trailing line breaks.
    if (!primary) {
        std::string message = PQerrorMessage(conn);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        return message;
    }
    std::string message = primary;
    if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        message += std::string("\n") + detail;
    return message;
}

void exec(PGconn* conn, const std::string& sql)
{
    checked(conn, PQexec(conn, sql.c_str()));
}

Result query(PGconn* conn, const std::string& sql, const Params& params)
{
    // The pointers borrow from params, which outlives the call.
    std::vector<const char*> values;
    for (const auto& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    return checked(conn, PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                      nullptr, 0));
}

std::string text(const Result& result, int row, int column)
{
    // A missing row also reads as empty, so callers cannot tell it from NULL.
    if (row >= PQntuples(result.get()) || PQgetisnull(result.get(), row, column))
        return {};
    return std::string(PQgetvalue(result.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result.get(), row, column)));
}

} // namespace kavro::hostdb::server::pq
