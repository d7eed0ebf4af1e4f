/*
 * Makes a host database in a folder, logs in to it as KAVRO, and lets tests query it, run
 * statements or run the command-line tool. Creation and login use the same user password constant,
 * so a folder filled by createHostDb is one connectHostDb can open. queryInteger is built on
 * queryText and exec on errorOf, so an SQL error in any of these but errorOf ends as a
 * std::runtime_error.
 */
#include "HostDbFixture.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace kavro::test {

void createHostDb(const std::filesystem::path& dir, bool demo, int orders, int boxes)
{
    hostdb::CreateOptions options;
    options.demo = demo;
    options.orders = orders;
    options.boxes = boxes;
    options.userPassword = kUserPassword;
    options.rolePassword = kRolePassword;
    hostdb::create(dir, options);
}

hostdb::Connection connectHostDb(const std::filesystem::path& dir)
{
    return hostdb::connect(dir, {"KAVRO", kUserPassword});
}

std::optional<std::string> queryText(sqlite3* db, const std::string& sql,
                                     const std::optional<std::string>& parameter)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // Only placeholder 1 can be filled; left unbound, it reads as NULL. SQLITE_TRANSIENT makes
    // SQLite copy the text.
    if (parameter)
        sqlite3_bind_text(stmt, 1, parameter->c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> result;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // Copied before the finalize, which may change the connection's error; finalizing before the
    // throw keeps the statement from leaking.
    std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(error);
    return result;
}

long long queryInteger(sqlite3* db, const std::string& sql)
{
    const auto text = queryText(db, sql);
    if (!text)
        throw std::runtime_error("no value for: " + sql);
    return std::stoll(*text);
}

std::string errorOf(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    std::string error = message ? message : "";
    sqlite3_free(message);
    return error;
}

void exec(sqlite3* db, const std::string& sql)
{
    const std::string error = errorOf(db, sql);
    if (!error.empty())
        throw std::runtime_error(error + " in: " + sql);
}

std::pair<int, std::string> runTool(const std::string& environment, const std::string& arguments)
{
    const std::string tool = KAVRO_HOSTDB_TOOL;
    // The unsets come before the caller's assignments, so a test can still set either password.
    // The shell parses both strings, so callers quote their own paths.
    const std::string command = "env -u KAVRO_PASSWORD -u KAVRO_ROLE_PASSWORD " + environment
                                + " '" + tool + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, {}};
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace kavro::test
