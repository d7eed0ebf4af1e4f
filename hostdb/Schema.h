#pragma once
// Tables of the host database, declared with Oracle-like types (NUMBER, VARCHAR2, DATE) so
// the module's database layer reads them as Oracle would return them.

#include <sqlite3.h>

namespace kavro::hostdb {

// Marks every file of a host database ("KVRO"), so a folder of unrelated SQLite files is
// refused rather than used.
inline constexpr int kApplicationId = 0x4B56524F;
inline constexpr int kSchemaVersion = 1;

// Creates the tables of the main file and of every attached schema file, and marks the files.
void createPersistentObjects(sqlite3* db);

// Creates this connection's private objects: the tables of the in-memory schema `kavro` and
// the TEMP triggers that keep the boxes' shipped mark (a trigger stored in one file may not
// touch another file's tables).
void createSessionObjects(sqlite3* db);

} // namespace kavro::hostdb
