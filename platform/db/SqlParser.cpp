/*
 * Finds the named parameters in SQL text and tells whether a text holds any statement at all.
 * parseSql() goes through once: each step finds the end of one span, such as a literal, a comment
 * or a parameter, and copies it unchanged, except that a named parameter becomes a numbered
 * placeholder. Query prepares from the resulting text and binds by the order of the names.
 */
#include "SqlParser.h"

namespace kavro::db {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Index just past a span that starts at i and ends with the first `close` after it.
qsizetype skipPast(const QString& sql, qsizetype i, QLatin1StringView close)
{
    // With no closing mark the span runs to the end of the text.
    const qsizetype end = sql.indexOf(close, i);
    return end < 0 ? sql.size() : end + close.size();
}
} // namespace

ParsedSql parseSql(const QString& sql)
{
    ParsedSql out;
    out.text.reserve(sql.size());
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'')) {
            // '' inside a literal is an escaped quote: the literal goes on
            end = i + 1;
            while (end < n) {
                if (sql[end] == QLatin1Char('\'')) {
                    // In 'it''s :x' the pair is stepped over, so :x stays inside the literal.
                    if (end + 1 < n && sql[end + 1] == QLatin1Char('\'')) { end += 2; continue; }
                    ++end;
                    break;
                }
                ++end;
            }
        } else if (c == QLatin1Char('"')) {
            // A doubled quote reads as two adjoining identifiers, which copies the same text.
            end = skipPast(sql, i + 1, QLatin1StringView("\""));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = skipPast(sql, i + 2, QLatin1StringView("\n"));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = skipPast(sql, i + 2, QLatin1StringView("*/"));
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Both colons go together; otherwise the second one in "a::date" would start a
            // parameter named date.
            end = i + 2;
        } else if (c == QLatin1Char('?')
                   || (c == QLatin1Char('$') && next.isDigit() && !(i > 0 && isNameChar(sql[i - 1])))) {
            // "?", "?5", and PostgreSQL's "$1", which the server would bind to a named parameter's value
            while (end < n && sql[end].isDigit())
                ++end;
            // It is also copied below as written; this list is what makes Query::prepare() refuse
            // the text.
            out.unnamed.append(sql.mid(i, end - i));
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(next)) {
            end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            qsizetype index = -1;
            for (qsizetype k = 0; k < out.names.size(); ++k)
                if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) { index = k; break; }
            if (index < 0) {
                out.names.append(name);
                index = out.names.size() - 1;
            }
            // Numbers follow first use, not the name: ":2, :1, :2" becomes "?1, ?2, ?1" with the
            // names "2" and "1".
            out.text += QLatin1Char('?') + QString::number(index + 1);
            i = end;
            continue;
        }
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

// A comment left open counts as blank to the end. Query uses this to tell a trailing "; -- end"
// from a further statement, which would make the text a block.
bool isBlankSql(QStringView sql)
{
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? sql.size() : end + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1StringView("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace kavro::db
