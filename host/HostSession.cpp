#include "HostSession.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kavro::host {

namespace {

// Runs one statement with text parameters on the server; throws with the server's message.
void serverExec(PGconn* conn, const std::string& sql, const std::vector<std::string>& params = {})
{
    std::vector<const char*> values;
    for (const std::string& value : params)
        values.push_back(value.c_str());
    PGresult* result = params.empty() ? PQexec(conn, sql.c_str())
                                      : PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(),
                                                     nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    const std::string message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)
                                    ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)
                                    : PQerrorMessage(conn);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(message);
}

} // namespace

HostSession::HostSession(const std::filesystem::path& dir) : settingsFile_(dir / hostdb::kSettingsFile)
{
    const auto settings = hostdb::Settings::read(settingsFile_);
    userName_ = settings.value("USER NAME").value_or("");
    serverName_ = std::filesystem::absolute(dir).string();
    connection_ = hostdb::connect(dir, hostdb::Login{userName_, settings.value("PASSWORD").value_or("")});
    handle_ = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, connection_.get()};
}

HostSession HostSession::onServer(const std::string& conninfo, const std::filesystem::path& settingsFile)
{
    const auto settings = hostdb::Settings::read(settingsFile);
    HostSession session;
    session.settingsFile_ = settingsFile;
    session.serverName_ = hostdb::server::serverPart(conninfo);
    session.server_ = hostdb::server::connect(
        conninfo, hostdb::Login{settings.value("USER NAME").value_or(""), settings.value("PASSWORD").value_or("")});
    session.userName_ = PQuser(session.server_.get());
    try {
        serverExec(session.server_.get(), "select kavro.set_role($1, $2)",
                   {settings.value("ROLE NAME").value_or(""), settings.value("ROLE PASSWORD").value_or("")});
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string("o papel do módulo não pôde ser habilitado: ") + error.what());
    }
    session.handle_ = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_POSTGRESQL, session.server_.get()};
    return session;
}

void HostSession::writeHandover(int language, int company)
{
    const std::vector<std::pair<std::string, std::string>> parameters = {
        {"SERVER NAME", serverName_},
        {"USER NAME", userName_},
        {"NET PROTOCOL", "TNS"},
        {"OPEN MODE", "READ/WRITE"},
        {"SQLQRYMODE", "SERVER"},
        {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"LANGDRIVER", "BLLT1PT0"},
        {"ENABLE BCD", "FALSE"},
        {"ENABLE INTEGERS", "FALSE"},
        {"LANGUAGE", std::to_string(language)},
        {"DEFAULT COMPANY", std::to_string(company)},
    };
    if (onServer()) {
        int order = 0;
        for (const auto& [name, value] : parameters)
            serverExec(server_.get(), "insert into kavro.kavro_session(name, c_value, n_value) values($1, $2, $3)",
                       {"*BDE*" + name, value, std::to_string(++order)});
        return;
    }
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(connection(), "insert into kavro.kavro_session(name, c_value, n_value) values(?1, ?2, ?3)", -1,
                           &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection()));
    int order = 0;
    for (const auto& [name, value] : parameters) {
        const std::string row = "*BDE*" + name;
        sqlite3_bind_text(insert, 1, row.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, ++order);
        const int rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (rc != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(connection());
            sqlite3_finalize(insert);
            throw std::runtime_error(message);
        }
    }
    sqlite3_finalize(insert);
}

void HostSession::execute(const std::string& sql)
{
    if (onServer()) {
        serverExec(server_.get(), sql);
        return;
    }
    char* error = nullptr;
    if (sqlite3_exec(connection(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(connection());
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

} // namespace kavro::host
