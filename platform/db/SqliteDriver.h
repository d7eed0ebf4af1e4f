#pragma once
#include "Driver.h"

#include <vector>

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
    void beginGroup() override;
    void endGroup() override;
    void* nativeHandle() const override { return db_; }

private:
    // Opens a transaction with `begin` when none is open, else a savepoint named `savepoint`
    // inside the one that is (the host's, or an enclosing group's).
    void open(const char* begin, const char* savepoint);
    void keep(const char* savepoint);
    void undo(const char* savepoint);
    void exec(const char* sql);

    sqlite3* db_;
    bool owned_;
    // For each block or group still open, innermost last: whether it began the transaction.
    std::vector<bool> beganTransaction_;
};

} // namespace kavro::db
