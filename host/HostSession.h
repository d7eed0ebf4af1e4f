#pragma once
// What the ERP does around the module: it opens its own connection on the host database,
// writes its connection parameters into the session table for the module to take over, and
// hands the module a KavroDbHandle on that connection. The host database is embedded (a folder
// of SQLite files) or on a PostgreSQL server.

#include "hostdb/HostDatabase.h"
#include "hostdb/ServerDatabase.h"

#include <kavro/KavroDbHandle.h>

#include <QString>
#include <filesystem>
#include <string>

namespace kavro::host {

class HostSession {
public:
    // Logs in to the embedded host database in DIR with the user and password of DIR/kavro.ini.
    explicit HostSession(const std::filesystem::path& dir);

    // Logs in to the server `conninfo` names (a libpq connection string, URI or service name)
    // with the USER NAME and PASSWORD of `settingsFile` (when it gives them; else the string's
    // own, or libpq's password file), and enables the module's role with its ROLE NAME and ROLE
    // PASSWORD, as the ERP does on Oracle before it hands its session over.
    static HostSession onServer(const std::string& conninfo, const std::filesystem::path& settingsFile);

    bool onServer() const { return server_.get() != nullptr; }
    // The embedded database's connection; null on a server.
    sqlite3* connection() const { return connection_.get(); }
    KavroDbHandle* handle() { return &handle_; }
    // The module's settings file for this database.
    const std::filesystem::path& settingsFile() const { return settingsFile_; }

    // One "*BDE*" row per connection parameter, then LANGUAGE and DEFAULT COMPANY, in n_value
    // order. The password is not handed over: the module borrows a connection that is already
    // logged in and never needs it.
    void writeHandover(int language, int company);

    // Runs statements on the host's own connection, as the ERP's other programs would.
    void execute(const std::string& sql);

    HostSession(HostSession&&) noexcept = default;
    HostSession& operator=(HostSession&&) noexcept = default;

private:
    HostSession() = default;

    std::filesystem::path settingsFile_;
    std::string serverName_; // the SERVER NAME handed over
    std::string userName_;
    hostdb::Connection connection_;
    hostdb::server::ServerConnection server_;
    KavroDbHandle handle_{};
};

} // namespace kavro::host
