#pragma once
// The query-text rules shared by the lookup dialogs: the search predicate, the quoting of
// names and values, and the edits that rewrite a search condition or an order in place
// after the comment anchors of the query text.

#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>

namespace kavro::lookup {

// Modes of the lookup dialogs: the list alone, or the list with its search panel.
enum pgStyle : int { pgSingle = 0, pgWordSearch = 1 };

inline QString whereAnchor()
{
    return QStringLiteral("/* Clausula WHERE */");
}
inline QString orderAnchor()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}

// The case modes of the search panel.
enum class CaseMode { Upper, Lower, Exact };

// A value as an SQL string literal: in single quotes, every quote inside it doubled. Control
// characters are left out: none can be typed in a search box, and a NUL pasted into one would
// end the statement's text where it stands.
QString sqlLiteral(const QString& value);
// A column name as a quoted identifier, every double quote inside it doubled.
QString quotedName(const QString& name);
// The text without leading and trailing blanks and control characters.
QString trimBlanks(const QString& text);

// The right-hand side of a search condition; the value always enters as a string literal.
QString predicado(const QString& operador, const QString& valor);

// The condition line of a search on `column` in the given case mode: "WHERE <expr> <predicate>".
QString conditionLine(const QString& column, CaseMode mode, const QString& operador, const QString& text);

// Number (from 1) of the last line containing `anchor`, 0 when none does.
int lastLineContaining(const QStringList& lines, const QString& anchor);

// Replaces the previous condition by `condition`, right after the WHERE anchor.
void replaceCondition(QStringList& lines, const QString& condition);
// Replaces everything from the ORDER BY anchor on by an ascending order on `fieldName`.
void replaceOrder(QStringList& lines, const QString& fieldName);

// A dialog's query text as the statement it runs. PostgreSQL wants a name for the caller's query
// in "SELECT * FROM (...)": its form names it after the closing parenthesis, and converts the
// searched column to text where the search wants text (UPPER, LOWER, LIKE), as Oracle does, and
// reads a searched or ordered column named in capitals as PostgreSQL's name in small letters.
db::Statement lookupStatement(const QStringList& lines);

} // namespace kavro::lookup
