#pragma once
// A private PostgreSQL cluster for the tests, and fresh host databases on it.

#include "support/HostData.h"

#include <QStringList>
#include <memory>
#include <string>

struct pg_conn;

namespace kavro::test {

// The cluster of this test run: the one ctest started before the tests (scripts/pg-test-cluster.sh
// in the folder KAVRO_PG_TEST_CLUSTER), or, for a test program run by itself, one started in a
// temporary folder and stopped when the program ends.
class PgCluster {
public:
    static PgCluster& instance();

    // A connection string to `database` as the cluster's superuser, or as `user` with `password`.
    std::string conninfo(const std::string& database = "postgres") const;
    std::string conninfo(const std::string& database, const std::string& user, const std::string& password) const;

    const std::string& socketDir() const { return dir_; }

    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

private:
    PgCluster();

    std::string dir_;
    bool started_ = false; // by this program, which stops it
};

// Held while a host database is made on the cluster: the roles belong to the whole cluster, and
// two programs of a test run that alter them at the same moment make one fail. An advisory lock
// on the cluster's own database keeps them apart.
class PgRolesLock {
public:
    PgRolesLock();
    ~PgRolesLock();
    PgRolesLock(const PgRolesLock&) = delete;
    PgRolesLock& operator=(const PgRolesLock&) = delete;

private:
    pg_conn* conn_;
};

// A fresh host database on the cluster, made by kavro-hostdb's own code and dropped when the
// object goes.
class PgHostDatabase {
public:
    explicit PgHostDatabase(const HostData& data = {});
    ~PgHostDatabase();
    PgHostDatabase(const PgHostDatabase&) = delete;
    PgHostDatabase& operator=(const PgHostDatabase&) = delete;

    const std::string& name() const { return name_; }
    // The host database's own login and the module's role it enables with the role password.
    const std::string& user() const { return user_; }
    const std::string& role() const { return role_; }
    std::string adminConninfo() const;
    // As the host database's login, with its password.
    std::string userConninfo() const;

private:
    std::string name_;
    std::string user_;
    std::string role_;
};

// A connection as the host's user with its role enabled, as the ERP hands it over. Owned: closed
// by PQfinish.
pg_conn* connectAsHost(const PgHostDatabase& database);

struct PgConnDeleter {
    void operator()(pg_conn* conn) const;
};
using PgConnPtr = std::unique_ptr<pg_conn, PgConnDeleter>;

// A connection by a connection string; throws with libpq's message.
PgConnPtr pgConnect(const std::string& conninfo);
// Runs statements on a connection; throws with the server's message.
void pgExec(pg_conn* conn, const std::string& sql);
// The first column of every row, as text ("" for NULL).
QStringList pgColumn(pg_conn* conn, const std::string& sql);

} // namespace kavro::test
