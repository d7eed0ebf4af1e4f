#pragma once
// A list of texts handed to a statement as one parameter, so that one statement does the work of
// a whole batch of values instead of one statement per value (and, on a server, one round trip
// per value). The list travels as a JSON array of strings, which every database the module
// speaks to reads back as rows in the list's order: SQLite with json_each, PostgreSQL with
// jsonb_path_query, Oracle with json_table.

#include <QString>
#include <QStringView>

#include <span>

namespace kavro::db {

QString jsonTextArray(std::span<const QStringView> texts);

} // namespace kavro::db
