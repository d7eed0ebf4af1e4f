#pragma once
#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"

#include <QList>
#include <utility>
#include <vector>

struct sqlite3;

namespace kavro::db {

// A connection over the sqlite3 C API. An owned connection is closed with this object; a
// borrowed one (a host's handle) is left open.
class SqliteConnection final : public DriverConnection {
public:
    SqliteConnection(sqlite3* db, bool owned);

    // Opens the database file `file` by itself (an existing file: nothing is created) and loads
    // `extension` into it before anything else runs on it (none when empty): the extension
    // brings what the database's own server would (its functions, its login), and may read
    // `uriParameters`, which travel in the connection's file name. Loading extensions is allowed
    // for that one call, never to statements.
    static std::unique_ptr<SqliteConnection> open(const QString& file, const QString& extension,
                                                  const QList<std::pair<QString, QString>>& uriParameters = {});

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
