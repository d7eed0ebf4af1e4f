#pragma once
// A database on a fresh SQLite file, known in its own session by the alias "Data_Base".

#include "support/TempDir.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/SqliteDriver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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

class DbFixture : public testing::Test {
protected:
    void SetUp() override
    {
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
            return std::make_unique<db::SqliteConnection>(openSqlite(file), true);
        });
    }

    std::unique_ptr<db::Query> query(const QString& sql, const QString& alias = QStringLiteral("Data_Base"))
    {
        auto q = std::make_unique<db::Query>(alias);
        q->setSession(session);
        q->setObjectName(QStringLiteral("Q_Teste"));
        q->setSql(sql.split(QLatin1Char('\n')));
        return q;
    }

    TempDir dir;
    std::filesystem::path file;
    db::Session session;
    db::Database database{QStringLiteral("Data_Base"), &session};
    int connects = 0;
};

} // namespace kavro::test
