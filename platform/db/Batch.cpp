/*
 * Starts a block on the database's connection, opening that if needed, and ends it through
 * commit() or else the destructor, provided the database still holds the same connection.
 */
#include "Batch.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Session.h"

namespace kavro::db {

Batch::Batch(const QString& databaseName) : Batch(databaseName, defaultSession()) {}

Batch::Batch(const QString& databaseName, Session& session)
    : database_(&session.find(databaseName)), connection_(&database_->connection())
{
    connection_->beginBlock();
}

Batch::~Batch()
{
    if (!open_ || !stillOurs())
        return;
    try {
        connection_->commitBlock();
    } catch (const EDatabaseError&) {
        try {
            connection_->rollbackBlock();
        } catch (const EDatabaseError&) {
            // the connection reports its own state on its next statement
        }
    }
}

void Batch::commit()
{
    if (!open_)
        return;
    // Cleared first so that the destructor does not commit again, even when commitBlock() raises.
    open_ = false;
    if (stillOurs())
        connection_->commitBlock();
}

bool Batch::stillOurs() const
{
    // connected() must come first, because connection() would open a new connection when there is
    // none.
    return database_->connected() && &database_->connection() == connection_;
}

} // namespace kavro::db
