#pragma once
// Runs the statements of one action as one unit of work on a database, so that the database is
// locked once for all of them instead of once for each (on the host database that is most of
// the cost of a short statement). Nothing is undone: what the statements wrote stays written,
// also when an error ends the action early.

#include <QString>

namespace kavro::db {

class Database;
class DriverConnection;
class Session;

class Batch {
public:
    explicit Batch(const QString& databaseName);
    Batch(const QString& databaseName, Session& session);
    // Ends the unit of work if commit() did not: keeps what was written (or, should that fail,
    // gives the work up, so that the connection is never left inside it).
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Ends the unit of work, keeping what was written; raises EDatabaseError on failure.
    void commit();

private:
    bool stillOurs() const;

    Database* database_;
    DriverConnection* connection_;
    bool open_ = true;
};

} // namespace kavro::db
