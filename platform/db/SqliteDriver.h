#pragma once
#include "Driver.h"

struct sqlite3;

namespace kavro::db {

// A connection over the sqlite3 C API. An owned connection is closed with this object; a
// borrowed one (a host's handle) is left open.
class SqliteConnection final : public DriverConnection {
public:
    SqliteConnection(sqlite3* db, bool owned);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Dialect dialect() const override { return Dialect::SQLite; }
    std::unique_ptr<DriverStatement> prepare(const QString& sql, qsizetype& offset) override;
    void beginBlock() override;
    void commitBlock() override;
    void rollbackBlock() override;
    void* nativeHandle() const override { return db_; }

private:
    void exec(const char* sql);

    sqlite3* db_;
    bool owned_;
};

} // namespace kavro::db
