#pragma once
// What an SQLite failure tells the user. SQLite's own words ("attempt to write a readonly
// database", "unable to open database file") name no file, and a connection here has several
// attached: the message names the file or folder at fault and says what to do, and keeps
// SQLite's words at its end for whoever reads the technical copy.

#include <QString>

struct sqlite3;

namespace kavro::db {

// Throws the failure `rc` (a result code, extended or not) that `db` reported with `message`
// (SQLite's own text): EDatabaseBusy for a database held too long by someone else, else an
// EDatabaseError worded as above.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const QString& message);

} // namespace kavro::db
