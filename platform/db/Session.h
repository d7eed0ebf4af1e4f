#pragma once
#include <QString>
#include <vector>

namespace kavro::db {

class Database;

// Keeps the databases by name, so that a query can name its database (case-insensitively)
// instead of holding it: "Data_Base" finds the data module's connection.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void add(Database* database);
    void remove(Database* database);
    // The database of that name; raises EDatabaseError when there is none.
    Database& find(const QString& databaseName) const;
    Database* tryFind(const QString& databaseName) const;

private:
    std::vector<Database*> databases_;
};

// The session every database and query belongs to unless told otherwise; it lives as long as
// the program (or the module's library) does.
Session& defaultSession();

} // namespace kavro::db
