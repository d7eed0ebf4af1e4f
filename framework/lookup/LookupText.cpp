#include "LookupText.h"

#include "platform/core/Convert.h"

#include <QRegularExpression>

namespace kavro::lookup {

namespace {
bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}
} // namespace

QString sqlLiteral(const QString& value)
{
    QString doubled;
    doubled.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control)
            continue;
        doubled += c;
        if (c == QLatin1Char('\''))
            doubled += c;
    }
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString quotedName(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString predicado(const QString& operador, const QString& valor)
{
    const QString value = trimBlanks(valor);
    const QString percent = QStringLiteral("%");
    if (operador == QStringLiteral("Contendo"))
        return QStringLiteral("LIKE ") + sqlLiteral(percent + value + percent) + QLatin1Char(' ');
    if (operador == QStringLiteral("Iniciado"))
        return QStringLiteral("LIKE ") + sqlLiteral(value + percent) + QLatin1Char(' ');
    if (operador == QStringLiteral("Finalizado"))
        return QStringLiteral("LIKE ") + sqlLiteral(percent + value) + QLatin1Char(' ');
    return operador + QLatin1Char(' ') + sqlLiteral(value) + QLatin1Char(' ');
}

QString conditionLine(const QString& column, CaseMode mode, const QString& operador, const QString& text)
{
    QString expression = quotedName(column);
    QString value = text;
    switch (mode) {
    case CaseMode::Upper:
        expression = QStringLiteral("Upper(%1)").arg(expression);
        value = asciiUpper(text);
        break;
    case CaseMode::Lower:
        expression = QStringLiteral("Lower(%1)").arg(expression);
        value = asciiLower(text);
        break;
    case CaseMode::Exact:
        break;
    }
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicado(operador, value);
}

int lastLineContaining(const QStringList& lines, const QString& anchor)
{
    for (qsizetype i = lines.size(); i > 0; --i)
        if (lines[i - 1].contains(anchor))
            return int(i);
    return 0;
}

void replaceCondition(QStringList& lines, const QString& condition)
{
    int where = lastLineContaining(lines, whereAnchor());
    const int order = lastLineContaining(lines, orderAnchor());
    // The anchor goes too: it is written back in front of the new condition.
    if (order > where && where > 0)
        lines.remove(where - 1, order - where);
    const int at = where > 0 ? where - 1 : 0;
    lines.insert(at, whereAnchor());
    lines.insert(at + 1, condition);
}

void replaceOrder(QStringList& lines, const QString& fieldName)
{
    const int order = lastLineContaining(lines, orderAnchor());
    if (order > 0)
        lines.resize(order - 1);
    else
        lines.clear();
    lines << orderAnchor() << QStringLiteral("ORDER BY ") + quotedName(fieldName);
}

namespace {
// A search condition as PostgreSQL runs it. Oracle converts a number or a date to text by itself
// where UPPER, LOWER or LIKE want text; PostgreSQL wants the conversion written, or a search on
// a column of numbers fails instead of finding the rows whose number holds the text.
QString serverCondition(const QString& condition)
{
    static const QRegularExpression search(
        QStringLiteral("^WHERE (Upper\\(|Lower\\()?(\"(?:[^\"]|\"\")*\")(\\)?) (LIKE .*)?"));
    const QRegularExpressionMatch match = search.match(condition);
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(4).isEmpty()))
        return condition;
    return QStringLiteral("WHERE ") + match.captured(1) + QStringLiteral("cast(") + match.captured(2)
           + QStringLiteral(" as text)") + condition.mid(match.capturedEnd(2));
}

// A quoted column name in capitals, as the ERP writes Oracle's names ("RAZAO_SOCIAL"), names on
// PostgreSQL the column it keeps in small letters, since each database folds an unquoted name to
// its own case. A name with a small letter in it was quoted on purpose and stays.
QString serverName(const QString& quoted)
{
    return quoted == quoted.toUpper() ? quoted.toLower() : quoted;
}

QString withServerNames(const QString& line)
{
    static const QRegularExpression name(QStringLiteral("^(WHERE (?:Upper\\(|Lower\\()?|ORDER BY )(\"(?:[^\"]|\"\")*\")"));
    const QRegularExpressionMatch match = name.match(line);
    if (!match.hasMatch())
        return line;
    return match.captured(1) + serverName(match.captured(2)) + line.mid(match.capturedEnd(2));
}
} // namespace

db::Statement lookupStatement(const QStringList& lines)
{
    db::Statement statement{lines, {}, {}};
    QStringList server = lines;
    const qsizetype close = lines.indexOf(QStringLiteral(")"));
    if (!lines.isEmpty() && lines.first() == QStringLiteral("SELECT * FROM (") && close > 0)
        server[close] = QStringLiteral(") pesquisa");
    for (QString& line : server)
        line = withServerNames(line);
    const int where = lastLineContaining(server, whereAnchor());
    if (where > 0 && where < server.size())
        server[where] = serverCondition(server[where]);
    if (server != lines)
        statement.postgresql = server.join(QLatin1Char('\n'));
    return statement;
}

} // namespace kavro::lookup
