#pragma once
#include "platform/db/Driver.h"
#include "platform/db/ParamList.h"

#include <QByteArray>
#include <vector>

struct pg_conn;

namespace kavro::db {

// A connection over libpq. An owned connection is closed with this object; a borrowed one (a
// host's handle) is left open, in the state the host gave it. Statements are prepared on the
// server once and kept until their query lets them go; a block of statements runs in a
// transaction of its own (a savepoint when the host has one open), sent whole in one round trip
// once its statements are prepared.
class PgConnection final : public DriverConnection {
public:
    // Refuses a connection that is not open or does not speak UTF-8 (the owned one is closed).
    PgConnection(pg_conn* conn, bool owned);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    Dialect dialect() const override { return Dialect::PostgreSQL; }
    std::unique_ptr<DriverStatement> prepare(const QString& sql, qsizetype& offset) override;
    void beginBlock() override;
    void commitBlock() override;
    void rollbackBlock() override;
    bool runsBlocksWhole() const override;
    void runBlock(std::span<DriverStatement* const> statements) override;

    pg_conn* get() const { return conn_; }
    // Deallocates a prepared statement on the server, at once or, inside a failed transaction
    // that refuses every command, once the transaction is over.
    void discardStatement(const QByteArray& name);

private:
    void exec(const char* sql);
    void undoBlock(bool own);
    void deallocateStale();

    pg_conn* conn_;
    bool owned_;
    std::vector<bool> blocks_;       // per open block: true when it began the transaction itself
    std::vector<QByteArray> stale_; // prepared statements still to deallocate
};

// Opens a connection by itself from a parameter set: SERVER NAME is a libpq connection string,
// a postgresql:// URI or a service name; USER NAME and PASSWORD, when not empty, log in (else
// libpq's own sources apply: the password file, the environment). No password is ever part of
// an error message.
std::unique_ptr<DriverConnection> openPostgres(const ParamList& params);

} // namespace kavro::db
