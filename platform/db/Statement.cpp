/*
 * Loads a statement's texts from resource files and picks the one for a dialect. Only the Oracle
 * text is required; a missing or empty dialect form becomes an empty string, for which textFor()
 * falls back to the Oracle lines.
 */
#include "Statement.h"

#include "DatabaseError.h"

#include <QFile>
#include <optional>

namespace kavro::db {

namespace {
std::optional<QString> readResource(const QString& path)
{
    QFile file(path);
    // An empty optional keeps a missing file apart from an empty one, which loadStatement()
    // accepts.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    // Carriage returns go first, so that "a\r\nb\r\n" loses its final break and later splits into
    // two lines, not three.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // the file's final line break ends the last line
    return text;
}
} // namespace

QString Statement::textFor(Dialect dialect) const
{
    if (dialect == Dialect::SQLite && !sqlite.isEmpty())
        return sqlite;
    if (dialect == Dialect::PostgreSQL && !postgresql.isEmpty())
        return postgresql;
    return lines.join(QLatin1Char('\n'));
}

Statement loadStatement(const QString& dir, const QString& name)
{
    const auto oracle = readResource(dir + QLatin1Char('/') + name + QStringLiteral(".sql"));
    if (!oracle)
        throw EDatabaseError(QStringLiteral("Texto do comando não encontrado: %1/%2").arg(dir, name));
    Statement statement;
    statement.lines = oracle->split(QLatin1Char('\n'));
    statement.sqlite = readResource(dir + QStringLiteral("/sqlite/") + name + QStringLiteral(".sql")).value_or(QString());
    statement.postgresql = readResource(dir + QStringLiteral("/postgresql/") + name + QStringLiteral(".sql")).value_or(QString());
    statement.name = name;
    return statement;
}

} // namespace kavro::db
