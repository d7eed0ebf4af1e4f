#include "HostSession.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kavro::host {

namespace {
hostdb::Connection logIn(const std::filesystem::path& dir)
{
    const auto settings = hostdb::Settings::read(dir / hostdb::kSettingsFile);
    return hostdb::connect(dir, hostdb::Login{settings.value("USER NAME").value_or(""), settings.value("PASSWORD").value_or("")});
}
} // namespace

HostSession::HostSession(const std::filesystem::path& dir) : dir_(dir), connection_(logIn(dir))
{
    handle_ = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, connection_.get()};
}

void HostSession::writeHandover(int language, int company)
{
    const auto settings = hostdb::Settings::read(dir_ / hostdb::kSettingsFile);
    const std::vector<std::pair<std::string, std::string>> parameters = {
        {"SERVER NAME", std::filesystem::absolute(dir_).string()},
        {"USER NAME", settings.value("USER NAME").value_or("")},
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
    char* error = nullptr;
    if (sqlite3_exec(connection(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(connection());
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

} // namespace kavro::host
