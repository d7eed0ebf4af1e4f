#include "PgCluster.h"

#include "hostdb/ServerDatabase.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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
    const std::string message = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!ok)
        throw std::runtime_error(message + " in " + sql);
}

// One template per program and kind, made once by kavro-hostdb's code; each test copies it,
// which takes a fraction of making it. Roles belong to the whole cluster, so programs running
// side by side make their templates one at a time (an advisory lock on the cluster's own database).
std::string templateFor(bool demo)
{
    static std::mutex mutex;
    static std::map<bool, std::string> made;
    const std::lock_guard lock(mutex);
    if (auto found = made.find(demo); found != made.end())
        return found->second;
    const std::string name = "kavro_modelo_" + std::to_string(getpid()) + (demo ? "_demo" : "_vazio");
    PgCluster::instance().dropAtExit(name);
    PGconn* guard = PQconnectdb(PgCluster::instance().conninfo().c_str());
    PQclear(PQexec(guard, "select pg_advisory_lock(4711)"));
    try {
        admin(PgCluster::instance().conninfo(), "create database " + name);
        hostdb::server::ServerCreateOptions options;
        options.demo = demo;
        options.userPassword = kPgUserPassword;
        options.rolePassword = kPgRolePassword;
        hostdb::server::create(PgCluster::instance().conninfo(name), options);
    } catch (...) {
        PQfinish(guard);
        throw;
    }
    PQfinish(guard);
    made[demo] = name;
    return name;
}

} // namespace

PgCluster::PgCluster()
{
    dir_ = KAVRO_PG_TEST_CLUSTER;
    if (answers(conninfo()))
        return;
    char pattern[] = "/tmp/kavro-pg-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    run(script() + " start " + dir_ + " >/dev/null");
    started_ = true;
}

PgCluster::~PgCluster()
{
    if (started_) {
        std::system((script() + " stop " + dir_).c_str());
        return;
    }
    for (const std::string& database : dropAtExit_) {
        try {
            admin(conninfo(), "drop database if exists " + database + " with (force)");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
}

PgCluster& PgCluster::instance()
{
    static PgCluster cluster;
    return cluster;
}

std::string PgCluster::conninfo(const std::string& database) const
{
    return "host=" + quoted(dir_) + " user=kavro_admin dbname=" + quoted(database);
}

std::string PgCluster::conninfo(const std::string& database, const std::string& user, const std::string& password) const
{
    return "host=" + quoted(dir_) + " user=" + quoted(user) + " password=" + quoted(password) + " dbname=" + quoted(database);
}

PgHostDatabase::PgHostDatabase(bool demo)
{
    static std::atomic<int> count{0};
    const std::string model = templateFor(demo);
    name_ = "kavro_teste_" + std::to_string(getpid()) + "_" + std::to_string(++count);
    admin(PgCluster::instance().conninfo(), "create database " + name_ + " template " + model);
}

PgHostDatabase::~PgHostDatabase()
{
    try {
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
    return PgCluster::instance().conninfo(name_, hostdb::server::kServerUser, kPgUserPassword);
}

pg_conn* connectAsHost(const PgHostDatabase& database)
{
    hostdb::server::ServerConnection connection = hostdb::server::connect(database.userConninfo());
    const char* values[] = {"KAVRO_USER", kPgRolePassword.c_str()};
    PGresult* result = PQexecParams(connection.get(), "select kavro.set_role($1, $2)", 2, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(connection.get()));
    return connection.release();
}

} // namespace kavro::test
