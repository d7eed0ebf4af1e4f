#pragma once
// One lock for a group of statements. On the host database most of the cost of a short
// statement is taking SQLite's file locks: a group takes them once for all its statements
// instead of once for each. A group is not a transaction. Nothing of it is undone: what its
// statements wrote stays written, also when an error ends the group early, because what a
// group gathers (a check that records its findings line by line) is kept statement by statement
// anyway; the group only spares the locking.
//
// Nor does a group keep the other workstations waiting: once it has held the lock for
// `longestHold`, the next statement that ends lets the lock go, and the group takes it again
// with the statement after. A writer waiting for the files gets its turn in between, however
// long the group runs. (Hence also: no block that writes the shared files belongs inside a
// group, since within the group's transaction a block cannot wait for another writer.)

#include "Session.h"

#include <QString>
#include <chrono>

namespace kavro::db {

class Database;
class DriverConnection;

class LockGroup {
public:
    static constexpr std::chrono::milliseconds kLongestHold{100};

    explicit LockGroup(const QString& databaseName, Session& session = defaultSession(),
                       std::chrono::milliseconds longestHold = kLongestHold);
    // Ends the group if end() did not (should keeping what it wrote fail, the group is given up,
    // so that the connection is never left inside it).
    ~LockGroup();
    LockGroup(const LockGroup&) = delete;
    LockGroup& operator=(const LockGroup&) = delete;

    // Ends the group, keeping what was written; raises EDatabaseError when it cannot.
    void end();

    // Told by the database each time one of its statements has ended.
    void statementEnded();

private:
    bool stillOurs() const;

    Database* database_;
    DriverConnection* connection_;
    std::chrono::milliseconds longestHold_;
    std::chrono::steady_clock::time_point lockedSince_;
    // A group opened inside another adds nothing: the outer one holds the lock.
    bool open_ = false;
};

} // namespace kavro::db
