#pragma once
// What the ERP does around the module: it opens its own connection on the host database,
// writes its connection parameters into the session table for the module to take over, and
// hands the module a KavroDbHandle on that connection.

#include "hostdb/HostDatabase.h"

#include <kavro/KavroDbHandle.h>

#include <QString>
#include <filesystem>

namespace kavro::host {

class HostSession {
public:
    // Logs in with the user and password of DIR/kavro.ini.
    explicit HostSession(const std::filesystem::path& dir);

    sqlite3* connection() const { return connection_.get(); }
    KavroDbHandle* handle() { return &handle_; }
    const std::filesystem::path& dir() const { return dir_; }

    // One "*BDE*" row per connection parameter, then LANGUAGE and DEFAULT COMPANY, in n_value
    // order. The password is not handed over: the module borrows a connection that is already
    // logged in and never needs it.
    void writeHandover(int language, int company);

    // Runs statements on the host's own connection, as the ERP's other programs would.
    void execute(const std::string& sql);

private:
    std::filesystem::path dir_;
    hostdb::Connection connection_;
    KavroDbHandle handle_{};
};

} // namespace kavro::host
