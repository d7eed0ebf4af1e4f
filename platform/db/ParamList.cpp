/*
 * Turns parameter text into a list of lines and back, and looks values up by scanning that list,
 * so order, duplicates and lines without "=" survive a round trip. Reading and writing match names
 * through the same helper, so both settle on the same line.
 */
#include "ParamList.h"

#include <QRegularExpression>

namespace kavro::db {

namespace {
QString nameOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}
} // namespace

ParamList ParamList::fromText(const QString& text)
{
    // CR LF stands first, or one such break would also yield an empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break ends the last line, it does not start one
    return ParamList(std::move(lines));
}

QString ParamList::text() const
{
    QString out;
    for (const QString& line : lines_)
        out += line + QStringLiteral("\r\n");
    return out;
}

std::optional<QString> ParamList::find(const QString& name) const
{
    for (const QString& line : lines_) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first "=" splits the line: "A=b=c" gives "b=c" for A.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return std::nullopt;
}

void ParamList::setValue(const QString& name, const QString& value)
{
    for (QString& line : lines_) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0) {
            line = name + QLatin1Char('=') + value;
            return;
        }
    }
    lines_.append(name + QLatin1Char('=') + value);
}

} // namespace kavro::db
