#pragma once
// A fresh database with two small tables, known in its own session by the alias "Data_Base":
// an SQLite file, or a database of its own on the test server when the suite runs on each
// backend. The tables: pedido (a number, a letter, a date-time, a text) and caixa (a text).

#include "support/BackendTest.h"
#include "support/PgCluster.h"
#include "support/TempDir.h"

#include "platform/db/Database.h"
#include "platform/db/DriverRegistry.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <atomic>
#include <gtest/gtest.h>
#include <kavro/KavroDbHandle.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

namespace kavro::test {

inline sqlite3* openSqlite(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    return db;
}

inline void execSqlite(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

inline long long scalar(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    long long value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
}

// A database of its own on the test server, dropped with this object.
class ServerTestDatabase {
public:
    ServerTestDatabase()
    {
        static std::atomic<int> count{0};
        name_ = "kavro_db_" + std::to_string(getpid()) + "_" + std::to_string(++count);
        const PgConnPtr admin = pgConnect(PgCluster::instance().conninfo());
        pgExec(admin.get(), "create database " + name_);
    }
    ~ServerTestDatabase()
    {
        const PgConnPtr admin = pgConnect(PgCluster::instance().conninfo());
        pgExec(admin.get(), "drop database if exists " + name_ + " with (force)");
    }
    ServerTestDatabase(const ServerTestDatabase&) = delete;
    ServerTestDatabase& operator=(const ServerTestDatabase&) = delete;

    std::string conninfo() const { return PgCluster::instance().conninfo(name_) + " client_encoding=UTF8"; }

private:
    std::string name_;
};

class DbFixture : public testing::Test {
protected:
    // The database the fixture makes: an SQLite file, unless the suite runs on each backend.
    virtual Backend backend() const { return Backend::Embedded; }

    void SetUp() override
    {
        if (backend() == Backend::Server) {
            server = std::make_unique<ServerTestDatabase>();
            const PgConnPtr setup = pgConnect(server->conninfo());
            pgExec(setup.get(),
                   "create table pedido(sequencial_pedido numeric, situacao varchar(1), data_pedido timestamp(0), obs varchar(100));"
                   "insert into pedido values(1001, 'A', '2025-03-10 08:30:00', 'primeiro');"
                   "insert into pedido values(1002, 'E', '2025-03-11', null);"
                   "create table caixa(numero varchar(20));");
            database.setConnector([this](const db::ParamList&) {
                ++connects;
                return db::openConnection(QStringLiteral("POSTGRESQL"), serverParams());
            });
            return;
        }
        file = dir / "test.db";
        sqlite3* setup = openSqlite(file);
        execSqlite(setup,
                   "create table pedido(sequencial_pedido NUMBER, situacao VARCHAR2(1), data_pedido DATE, obs VARCHAR2(100));"
                   "insert into pedido values(1001, 'A', '2025-03-10 08:30:00', 'primeiro');"
                   "insert into pedido values(1002, 'E', '2025-03-11', null);"
                   "create table caixa(numero VARCHAR2(20));");
        sqlite3_close(setup);
        database.setConnector([this](const db::ParamList&) {
            ++connects;
            return db::openConnection(QStringLiteral("SQLITE"), db::ParamList({QStringLiteral("SERVER NAME=") + QString::fromStdString(file.string())}));
        });
    }

    bool onServer() const { return server != nullptr; }

    // The test server's database, as settings would name it to the PostgreSQL driver.
    db::ParamList serverParams() const
    {
        return db::ParamList({QStringLiteral("SERVER NAME=") + QString::fromStdString(server->conninfo())});
    }

    std::unique_ptr<db::Query> query(const QString& sql, const QString& alias = QStringLiteral("Data_Base"))
    {
        auto q = std::make_unique<db::Query>(alias);
        q->setSession(session);
        q->setObjectName(QStringLiteral("Q_Teste"));
        q->setSql(sql.split(QLatin1Char('\n')));
        return q;
    }

    // A number read by a connection of its own: what has been committed.
    long long committedScalar(const char* sql) const
    {
        if (onServer()) {
            const PgConnPtr other = pgConnect(server->conninfo());
            return pgColumn(other.get(), sql).value(0, QStringLiteral("-1")).toLongLong();
        }
        sqlite3* other = openSqlite(file);
        const long long value = scalar(other, sql);
        sqlite3_close(other);
        return value;
    }

    // A host's own connection on the database, as it would hand it over, and what is left of the
    // module on it once the module has let it go.
    class HostConnection {
    public:
        explicit HostConnection(const DbFixture& fixture)
        {
            if (fixture.onServer()) {
                pg_ = pgConnect(fixture.server->conninfo());
                handle = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_POSTGRESQL, pg_.get()};
            } else {
                sqlite_ = openSqlite(fixture.file);
                handle = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, sqlite_};
            }
        }
        ~HostConnection()
        {
            if (sqlite_)
                sqlite3_close_v2(sqlite_);
        }
        HostConnection(const HostConnection&) = delete;
        HostConnection& operator=(const HostConnection&) = delete;

        long long scalar(const char* sql) const
        {
            return pg_ ? pgColumn(pg_.get(), sql).value(0, QStringLiteral("-1")).toLongLong() : test::scalar(sqlite_, sql);
        }
        // Statements the module prepared and left behind on the connection.
        int leftBehind() const
        {
            if (pg_)
                return pgColumn(pg_.get(), "select count(*) from pg_prepared_statements").value(0).toInt();
            int count = 0;
            for (sqlite3_stmt* stmt = sqlite3_next_stmt(sqlite_, nullptr); stmt; stmt = sqlite3_next_stmt(sqlite_, stmt))
                ++count;
            return count;
        }

        KavroDbHandle handle{};

    private:
        PgConnPtr pg_;
        sqlite3* sqlite_ = nullptr;
    };

    TempDir dir;
    std::filesystem::path file;
    std::unique_ptr<ServerTestDatabase> server;
    db::Session session;
    db::Database database{QStringLiteral("Data_Base"), &session};
    int connects = 0;
};

} // namespace kavro::test
