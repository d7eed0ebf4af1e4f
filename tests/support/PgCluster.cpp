/*
 * Gives each test its own PostgreSQL database on a cluster that is either already running or
 * started here. A test database is a copy of a template named after its data set: the first
 * request for a data set builds the template, and later ones find it by name. PgHostDatabase's
 * constructor drives this through templateFor, which looks and builds under a lock shared by the
 * programs on the cluster. Process ids in the names keep those programs' databases apart. The
 * libpq helpers at the end turn failed statements into exceptions.
 */
#include "PgCluster.h"

#include "hostdb/ServerDatabase.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace kavro::test {

namespace {

namespace fs = std::filesystem;

std::string script()
{
    return std::string(KAVRO_SOURCE_DIR) + "/scripts/pg-test-cluster.sh";
}

// PQping needs no valid login: it only tells whether a server accepts connections at that address.
bool answers(const std::string& conninfo)
{
    return PQping(conninfo.c_str()) == PQPING_OK;
}

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

std::string quoted(const std::string& value)
{
    return "'" + value + "'";
}

// Runs statements as the superuser; throws with the server's message.
void admin(const std::string& conninfo, const std::string& sql)
{
    PGconn* conn = PQconnectdb(conninfo.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    // Copied now because the text belongs to the connection, which is closed before the throw.
    const std::string message = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!ok)
        throw std::runtime_error(message + " in " + sql);
}

bool exists(const std::string& database)
{
    PGconn* conn = PQconnectdb(PgCluster::instance().conninfo().c_str());
    const char* values[] = {database.c_str()};
    PGresult* result = PQexecParams(conn, "select 1 from pg_database where datname = $1", 1, nullptr, values, nullptr, nullptr, 0);
    const bool found = PQntuples(result) > 0;
    PQclear(result);
    PQfinish(conn);
    return found;
}

// One template per data set for the whole cluster, made once by kavro-hostdb's code under its
// final name only when complete; each test copies it, which takes a fraction of making it.
std::string templateFor(const HostData& data)
{
    // The mutex keeps this program's threads apart; the PgRolesLock below does the same between
    // programs.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // demo wins over the counts. Otherwise 3 orders and 20 boxes give kavro_modelo_3_20, and zero
    // of both gives kavro_modelo_vazio.
    const std::string name = data.demo ? "kavro_modelo_demo"
                             : data.orders == 0 && data.boxes == 0
                                 ? "kavro_modelo_vazio"
                                 : "kavro_modelo_" + std::to_string(data.orders) + "_" + std::to_string(data.boxes);
    // Taken before the look-up, so a program that had to wait here finds the template the other
    // one has just finished instead of building it again.
    const PgRolesLock roles;
    if (exists(name))
        return name;
    // The process id marks an unfinished build; the drop below clears one left behind by an
    // earlier process with the same id.
    const std::string making = name + "_" + std::to_string(getpid());
    admin(PgCluster::instance().conninfo(), "drop database if exists " + making);
    admin(PgCluster::instance().conninfo(), "create database " + making);
    hostdb::server::ServerCreateOptions options;
    options.demo = data.demo;
    options.orders = data.orders;
    options.boxes = data.boxes;
    options.userPassword = kUserPassword;
    options.rolePassword = kRolePassword;
    hostdb::server::create(PgCluster::instance().conninfo(making), options);
    // PostgreSQL refuses to rename a database that has sessions, so no connection to it may still
    // be open here.
    admin(PgCluster::instance().conninfo(), "alter database " + making + " rename to " + name);
    return name;
}

} // namespace

PgCluster::PgCluster()
{
    // Set before the first conninfo() call, which reads it.
    dir_ = KAVRO_PG_TEST_CLUSTER;
    if (answers(conninfo()))
        return;
    // mkdtemp writes the real name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/kavro-pg-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    run(script() + " start " + dir_ + " >/dev/null");
    // Stays false for a cluster that was already answering, so the destructor leaves that one
    // running for the other programs.
    started_ = true;
}

PgCluster::~PgCluster()
{
    if (started_)
        std::system((script() + " stop " + dir_).c_str());
}

PgCluster& PgCluster::instance()
{
    // Built on first use and destroyed at program exit; if the constructor throws, the next call
    // tries again.
    static PgCluster cluster;
    return cluster;
}

std::string PgCluster::conninfo(const std::string& database) const
{
    // libpq takes a host that starts with a slash as the folder of a Unix socket.
    return "host=" + quoted(dir_) + " user=kavro_admin dbname=" + quoted(database);
}

std::string PgCluster::conninfo(const std::string& database, const std::string& user, const std::string& password) const
{
    return "host=" + quoted(dir_) + " user=" + quoted(user) + " password=" + quoted(password) + " dbname=" + quoted(database);
}

PgRolesLock::PgRolesLock() : conn_(PQconnectdb(PgCluster::instance().conninfo().c_str()))
{
    // The lock belongs to this session and counts within one database, so every program has to
    // take it with the same number on the same database, here conninfo()'s default.
    PQclear(PQexec(conn_, "select pg_advisory_lock(4711)"));
}

PgRolesLock::~PgRolesLock()
{
    // Closing the session releases the advisory lock, so no unlock statement is needed.
    PQfinish(conn_);
}

PgHostDatabase::PgHostDatabase(const HostData& data)
{
    static std::atomic<int> count{0};
    const std::string model = templateFor(data);
    // The first database of process 812 is kavro_teste_812_1, the next kavro_teste_812_2.
    name_ = "kavro_teste_" + std::to_string(getpid()) + "_" + std::to_string(++count);
    // PostgreSQL refuses to copy a template while another session is connected to it, so nothing
    // may keep a connection open on the model.
    admin(PgCluster::instance().conninfo(), "create database " + name_ + " template " + model);
    // a copy shares its template's login and role, which its own table of roles names
    PGconn* conn = PQconnectdb(adminConninfo().c_str());
    PGresult* result = PQexec(conn, "select usuario, pg_role from kavro.host_role where name = 'KAVRO_USER'");
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1) {
        user_ = PQgetvalue(result, 0, 0);
        role_ = PQgetvalue(result, 0, 1);
    }
    PQclear(result);
    PQfinish(conn);
    // Still empty when the query failed or did not give exactly one row.
    if (user_.empty())
        throw std::runtime_error("no login in " + name_);
}

PgHostDatabase::~PgHostDatabase()
{
    try {
        // force ends sessions still open on the database, which would otherwise block the drop. A
        // failure is printed, since an exception must not leave a destructor.
        admin(PgCluster::instance().conninfo(), "drop database if exists " + name_ + " with (force)");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

std::string PgHostDatabase::adminConninfo() const
{
    return PgCluster::instance().conninfo(name_);
}

std::string PgHostDatabase::userConninfo() const
{
    return PgCluster::instance().conninfo(name_, user_, kUserPassword);
}

pg_conn* connectAsHost(const PgHostDatabase& database)
{
    hostdb::server::ServerConnection connection = hostdb::server::connect(database.userConninfo());
    const char* values[] = {"KAVRO_USER", kRolePassword.c_str()};
    PGresult* result = PQexecParams(connection.get(), "select kavro.set_role($1, $2)", 2, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(connection.get()));
    // The caller now owns the connection; on the throw above, the wrapper still held it.
    return connection.release();
}

void PgConnDeleter::operator()(pg_conn* conn) const
{
    PQfinish(conn);
}

PgConnPtr pgConnect(const std::string& conninfo)
{
    PgConnPtr conn(PQconnectdb(conninfo.c_str()));
    // PQconnectdb hands back an object even when connecting failed, so the status decides. conn
    // already owns it, and the throw closes it after the message is copied.
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(conn.get()));
    return conn;
}

void pgExec(pg_conn* conn, const std::string& sql)
{
    PGresult* result = PQexec(conn, sql.c_str());
    // Read before PQclear frees the result; the error text is the connection's and survives it.
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(PQerrorMessage(conn) + std::string(" in ") + sql);
}

QStringList pgColumn(pg_conn* conn, const std::string& sql)
{
    PGresult* result = PQexec(conn, sql.c_str());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const std::string message = PQerrorMessage(conn);
        PQclear(result);
        throw std::runtime_error(message + " in " + sql);
    }
    QStringList values;
    for (int row = 0; row < PQntuples(result); ++row)
        values << QString::fromUtf8(PQgetvalue(result, row, 0));
    PQclear(result);
    return values;
}

} // namespace kavro::test
