/*
 * Walks the SQL text once from left to right, taking a whole literal, quoted name, comment or
 * placeholder at each step, so that a semicolon or question mark inside a quoted span or comment
 * is never examined by itself. All but placeholders and the closing semicolon is copied as it
 * stands, comments included. The caller hands the same offset back to get the next statement.
 */
#include "PgStatementText.h"

namespace kavro::db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past the quoted span that opens at `i` with `quote` (a literal '...' or a name
// "..."): a doubled quote goes on, and so, with `escapes` (E'...'), does one after a backslash.
qsizetype skipQuoted(const QString& sql, qsizetype i, QChar quote, bool escapes)
{
    const qsizetype n = sql.size();
    qsizetype end = i + 1;
    while (end < n) {
        if (escapes && sql[end] == QLatin1Char('\\'))
            end += 2;
        else if (sql[end] != quote)
            ++end;
        else if (end + 1 < n && sql[end + 1] == quote)
            end += 2;
        else
            return end + 1;
    }
    // An unclosed span runs to the end of the text. This also clamps the index: a backslash as the
    // last character moves `end` one past the size.
    return n;
}

// Block comments nest in PostgreSQL.
qsizetype skipBlockComment(const QString& sql, qsizetype i)
{
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype end = i;
    while (end < n) {
        if (sql[end] == QLatin1Char('/') && end + 1 < n && sql[end + 1] == QLatin1Char('*')) {
            ++depth;
            end += 2;
        } else if (sql[end] == QLatin1Char('*') && end + 1 < n && sql[end + 1] == QLatin1Char('/')) {
            end += 2;
            if (--depth == 0)
                return end;
        } else {
            ++end;
        }
    }
    return n;
}

// The tag of a dollar quote opening at `i` ("$$" or "$name$"), empty when none opens there.
QString dollarTag(const QString& sql, qsizetype i)
{
    qsizetype end = i + 1;
    // A tag cannot start with a digit: in "$1$" the name loop is skipped, the digit is not a '$',
    // and no tag is found.
    if (end < sql.size() && !sql[end].isDigit()) {
        while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_')))
            ++end;
    }
    if (end < sql.size() && sql[end] == QLatin1Char('$'))
        return sql.mid(i, end - i + 1);
    return {};
}

} // namespace

std::optional<PgStatementText> nextPgStatement(const QString& sql, qsizetype& offset)
{
    const qsizetype n = sql.size();
    PgStatementText out;
    // Turns true at the first character that is not a blank, comment or semicolon; only then does
    // a ';' end the statement.
    bool content = false;
    qsizetype i = offset;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        // In a name such as a$b$c the '$' belongs to the name and must not open a dollar quote.
        const bool afterName = i > offset && isNameChar(sql[i - 1]);
        qsizetype end = i + 1;
        if (c == QLatin1Char(';')) {
            ++i;
            if (content)
                break;
            // An empty statement is dropped together with the blanks and comments gathered before
            // it.
            out.text.clear();
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = skipBlockComment(sql, i);
        } else {
            if (!c.isSpace())
                content = true;
            if (c == QLatin1Char('\'')) {
                // The E counts as a prefix only when it stands alone; in type'x' it is the last
                // letter of a name, and a backslash in that literal is an ordinary character.
                const bool escapes = i > offset && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                                     && !(i - 1 > offset && isNameChar(sql[i - 2]));
                end = skipQuoted(sql, i, c, escapes);
            } else if (c == QLatin1Char('"')) {
                end = skipQuoted(sql, i, c, false);
            } else if (c == QLatin1Char('$') && !afterName) {
                const QString tag = dollarTag(sql, i);
                if (!tag.isEmpty()) {
                    const qsizetype close = sql.indexOf(tag, i + tag.size());
                    end = close < 0 ? n : close + tag.size();
                }
            } else if (c == QLatin1Char('?') && next.isDigit()) {
                end = i + 1;
                while (end < n && sql[end].isDigit())
                    ++end;
                const int number = QStringView(sql).mid(i + 1, end - i - 1).toInt();
                std::size_t local = 0;
                // A placeholder used again keeps its first number: ?3, ?1, ?3 become $1, $2, $1
                // with numbers {3, 1}.
                while (local < out.numbers.size() && out.numbers[local] != number)
                    ++local;
                if (local == out.numbers.size())
                    out.numbers.push_back(number);
                out.text += QLatin1Char('$') + QString::number(local + 1);
                i = end;
                continue;
            }
        }
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    }
    offset = i;
    if (!content)
        return std::nullopt;
    return out;
}

} // namespace kavro::db
