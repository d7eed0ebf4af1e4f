#include "Convert.h"

#include "Exception.h"

#include <cmath>

namespace kavro {

namespace {
const QDateTime& epoch()
{
    static const QDateTime value(QDate(1899, 12, 30), QTime(0, 0));
    return value;
}
constexpr double msPerDay = 86400000.0;
} // namespace

double toDays(const QDateTime& value)
{
    if (!value.isValid())
        return 0.0;
    // Count in local wall-clock time, as the day-count format does not know about zones.
    const QDateTime wall(value.date(), value.time());
    const qint64 days = epoch().date().daysTo(wall.date());
    const double fraction = wall.time().msecsSinceStartOfDay() / msPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDays(double days)
{
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const QDate date = epoch().date().addDays(static_cast<qint64>(whole));
    const int ms = static_cast<int>(std::llround(fraction * msPerDay));
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

QString formatShortDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    if (value.time() == QTime(0, 0))
        return formatShortDate(value.date());
    return formatShortDate(value.date()) + value.time().toString(QStringLiteral(" hh:mm:ss"));
}

QString formatFloat(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

double strToFloat(const QString& text)
{
    QString normal = text.trimmed();
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normal.isEmpty() ? 0.0 : normal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
    return value;
}

qint64 strToInt(const QString& text)
{
    bool ok = false;
    const QString normal = text.trimmed();
    const qint64 value = normal.isEmpty() ? 0 : normal.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return value;
}

QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

} // namespace kavro
