/*
 * Keeps a list of databases and finds one by name, ignoring letter case. The pointers are held
 * without ownership, so a database must be removed before it goes, as searches read names through
 * them.
 */
#include "Session.h"

#include "Database.h"
#include "DatabaseError.h"

#include <algorithm>

namespace kavro::db {

void Session::add(Database* database)
{
    databases_.push_back(database);
}

void Session::remove(Database* database)
{
    std::erase(databases_, database);
}

Database* Session::tryFind(const QString& databaseName) const
{
    // If two share a name, the one added first is found.
    const auto found = std::find_if(databases_.begin(), databases_.end(), [&](Database* db) {
        return db->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0;
    });
    return found == databases_.end() ? nullptr : *found;
}

Database& Session::find(const QString& databaseName) const
{
    if (Database* database = tryFind(databaseName))
        return *database;
    throw EDatabaseError(QStringLiteral("Banco de dados não encontrado: %1").arg(databaseName));
}

Session& defaultSession()
{
    static Session session;
    return session;
}

} // namespace kavro::db
