#include "LockGroup.h"

#include "Database.h"
#include "DatabaseError.h"

namespace kavro::db {

LockGroup::LockGroup(const QString& databaseName, Session& session, std::chrono::milliseconds longestHold)
    : database_(&session.find(databaseName)), connection_(&database_->connection()), longestHold_(longestHold)
{
    if (database_->lockGroup())
        return;
    connection_->beginGroup();
    lockedSince_ = std::chrono::steady_clock::now();
    database_->setLockGroup(this);
    open_ = true;
}

LockGroup::~LockGroup()
{
    try {
        end();
    } catch (const EDatabaseError&) {
        // the driver has given the group up; the connection reports its own state next time
    }
}

void LockGroup::end()
{
    if (!open_)
        return;
    open_ = false;
    if (database_->lockGroup() == this)
        database_->setLockGroup(nullptr);
    if (stillOurs())
        connection_->endGroup();
}

void LockGroup::statementEnded()
{
    if (!open_ || !stillOurs() || std::chrono::steady_clock::now() - lockedSince_ < longestHold_)
        return;
    try {
        connection_->endGroup();
        connection_->beginGroup();
    } catch (...) {
        // the driver has let the group go: what follows runs statement by statement
        open_ = false;
        database_->setLockGroup(nullptr);
        throw;
    }
    lockedSince_ = std::chrono::steady_clock::now();
}

bool LockGroup::stillOurs() const
{
    return database_->connected() && &database_->connection() == connection_;
}

} // namespace kavro::db
