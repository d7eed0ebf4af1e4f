/*
 * Opens one database connection, embedded or on a server, which the host and the module then
 * share. Both ways in take the login from the settings file, log in, and store the raw connection
 * in the handle, tagged with its driver. The session owns that connection and the handle merely
 * points at it, so the session must outlive the module's use of the handle.
 */
#include "HostSession.h"

#include "hostdb/ServerSql.h"
#include "hostdb/Sql.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kavro::host {

namespace pq = hostdb::server::pq;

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
    // Taken from libpq after the login, because without a USER NAME in the settings the name comes
    // from the connection string or libpq's defaults.
    session.userName_ = PQuser(session.server_.get());
    try {
        pq::query(session.server_.get(), "select kavro.set_role($1, $2)",
                  {settings.value("ROLE NAME").value_or(""), settings.value("ROLE PASSWORD").value_or("")});
    } catch (const hostdb::HostDbError& error) {
        throw std::runtime_error(std::string("o papel do módulo não pôde ser habilitado: ") + error.what());
    }
    session.handle_ = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_POSTGRESQL, session.server_.get()};
    return session;
}

void HostSession::writeHandover(int language, int company)
{
    // The position in this list becomes n_value, counted from 1: SERVER NAME gets 1, LANGUAGE 10
    // and DEFAULT COMPANY 11.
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
    // connection() is null on a server, so this branch must return before the SQLite statement
    // below is prepared.
    if (onServer()) {
        int order = 0;
        for (const auto& [name, value] : parameters)
            pq::query(server_.get(), "insert into kavro.kavro_session(name, c_value, n_value) values($1, $2, $3)",
                      {"*BDE*" + name, value, std::to_string(++order)});
        return;
    }
    hostdb::sql::Statement insert(connection(), "insert into kavro.kavro_session(name, c_value, n_value) values(?1, ?2, ?3)");
    std::int64_t order = 0;
    for (const auto& [name, value] : parameters) {
        // SQLite refuses new bindings on a statement that has been stepped but not reset; on the
        // first pass this changes nothing.
        insert.reset();
        insert.bind(1, "*BDE*" + name).bind(2, value).bind(3, ++order).run();
    }
}

// Temporary tables and triggers made here also act on the module's statements, which run on the
// same connection.
void HostSession::execute(const std::string& sql)
{
    if (onServer())
        pq::exec(server_.get(), sql);
    else
        hostdb::sql::exec(connection(), sql);
}

} // namespace kavro::host
