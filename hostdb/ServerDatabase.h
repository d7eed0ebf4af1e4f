#pragma once
// The host database on a PostgreSQL server: the schemas kavro, kavro_ven, kavro_fin, kavro_fis,
// kavro_pcp and kavro_mat as real schemas, with the tables of the embedded host database, a real
// sequence, the host's packages as server functions, the shipped-box triggers, the session's own
// rows, and the host's users and roles as server roles. See hostdb/postgresql/.

#include "HostDatabase.h"

#include <optional>
#include <string>

struct pg_conn;

namespace kavro::hostdb::server {

// Owns one libpq connection; closes it on destruction unless released.
class ServerConnection {
public:
    ServerConnection() = default;
    explicit ServerConnection(pg_conn* conn) : conn_(conn) {}
    ~ServerConnection();
    ServerConnection(ServerConnection&& other) noexcept : conn_(other.release()) {}
    ServerConnection& operator=(ServerConnection&& other) noexcept;
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    pg_conn* get() const { return conn_; }
    pg_conn* release()
    {
        pg_conn* conn = conn_;
        conn_ = nullptr;
        return conn;
    }

private:
    pg_conn* conn_ = nullptr;
};

// The server's names of the host's user and of the role its password enables.
inline constexpr const char* kServerUser = "kavro";
inline constexpr const char* kServerRole = "kavro_user";

// Logs in to a server with a libpq connection string (or URI), in UTF-8. A user and password in
// `login`, when not empty, take the place of the string's. Clears the rows that sessions which
// have ended left in the session tables, as the host does when it logs in. Errors never carry a
// password.
ServerConnection connect(const std::string& conninfo, const Login& login = {});

struct ServerCreateOptions {
    bool demo = false;
    int orders = 0;
    int boxes = 0;
    // The password of the server's user kavro: set when given; a user that does not exist yet
    // needs one.
    std::optional<std::string> userPassword;
    std::string rolePassword;
};

struct ServerCreated {
    bool userExisted = false;  // the user kavro was there before (other databases may use it)
    bool passwordSet = false;  // its password is now the one given
};

// Creates the host database in the server's database that `conninfo` names (its user must be
// able to create schemas and roles), all of it in one transaction. Refuses a database that
// already holds one of the host's schemas. The demo and bulk sets are the embedded database's.
ServerCreated create(const std::string& conninfo, const ServerCreateOptions& options);

// Writes one host setting (clock_offset_seconds, clock_fixed) into a server's host database; an
// empty value removes it.
void setHostSetting(const std::string& conninfo, const std::string& name, const std::string& value);

// `conninfo` without its user and password: the server part a workstation's settings keep.
std::string serverPart(const std::string& conninfo);

} // namespace kavro::hostdb::server
