#pragma once
#include <QString>
#include <QStringList>

namespace kavro::db {

// A statement with its named parameters found and replaced by numbered placeholders.
struct ParsedSql {
    QString text;       // the statement with ?1, ?2 ... where the names stood
    QStringList names;  // one entry per distinct name (case-insensitive), in order of first use
    QStringList unnamed; // placeholders of another form ("?", "?5", "$1") the statement holds as written
};

// Finds the parameters ":name" and ":1" of a statement. Nothing inside a string literal, a
// quoted identifier or a comment is a parameter, "::" is not one, and a name used twice gets one
// placeholder, so it receives one value. A "?" or "$1" placeholder, which no name can reach, is
// listed in `unnamed`.
ParsedSql parseSql(const QString& sql);

// True when the text holds nothing but blanks, semicolons and comments.
bool isBlankSql(QStringView sql);

} // namespace kavro::db
