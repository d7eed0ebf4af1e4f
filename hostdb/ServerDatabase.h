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

// Logs in to a server with a libpq connection string (or URI), in UTF-8. A user and password in
// `login`, when not empty, take the place of the string's. Clears the rows that sessions which
// have ended left in the session tables, as the host does when it logs in. Errors never carry a
// password.
ServerConnection connect(const std::string& conninfo, const Login& login = {});

struct ServerCreateOptions {
    bool demo = false;
    int orders = 0;
    int boxes = 0;
    // The password of the host database's own login (required).
    std::optional<std::string> userPassword;
    std::string rolePassword;
};

struct ServerCreated {
    std::string user;              // the host database's own login, kavro_<database>
    std::string role;              // the module's role, kavro_<database>_user
    bool checkIntervalSet = false; // client_connection_check_interval set on the database
    bool signalsClosed = false;    // no one but a superuser ends or cancels sessions in it
};

// Creates the host database in the server's database that `conninfo` names (its user must be
// able to create schemas and roles), all of it in one transaction, with a login and a module role
// of its own: a role of either name already on the server is refused, never taken over. Refuses
// a database that already holds one of the host's schemas. The demo and bulk sets are the
// embedded database's.
ServerCreated create(const std::string& conninfo, const ServerCreateOptions& options);

// Writes one host setting (clock_offset_seconds, clock_fixed) into a server's host database; an
// empty value removes it.
void setHostSetting(const std::string& conninfo, const std::string& name, const std::string& value);

// What a workstation needs of `conninfo` to reach the same server and database (the server's
// address, the database, how to check the server), with TCP keepalives added; never the
// administrator's user, password, client certificate or key, or their passphrase.
std::string serverPart(const std::string& conninfo);

} // namespace kavro::hostdb::server
