/*
 * Converts dates to and from day counts, and numbers to and from text with a decimal comma, and
 * changes the case of ASCII letters. Day counts hold the date in the whole part and the time of
 * day in the fraction, and fromDays reverses toDays through wallClock. Date texts share one
 * process-wide format, which setShortDateFormat replaces without a lock. Text that is not a number
 * raises EConvertError, while invalid dates give zero or an empty result.
 */
#include "Convert.h"

#include "Exception.h"

#include <QRegularExpression>
#include <cmath>

namespace kavro {

namespace {
// Day zero of the count: 31 December 1899 is 1 and 1 January 1900 is 2.
const QDate epoch(1899, 12, 30);
constexpr qint64 msPerDay = 86400000;
} // namespace

QDateTime wallClock(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return {};
    const QTime reading = time.isValid() ? time : QTime(0, 0);
    QDateTime local(date, reading);
    if (local.isValid())
        return local;
    // A reading the local zone skips when clocks go forward can be invalid as local time. UTC has
    // no such gaps, so the date and time survive exactly as read.
    return QDateTime(date, reading, Qt::UTC);
}

double toDays(const QDateTime& value)
{
    // Only the date is checked, so a reading that is invalid merely in the local zone still
    // converts. An invalid date gives 0.0, the same as midnight on day zero.
    if (!value.date().isValid())
        return 0.0;
    const qint64 days = epoch.daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(msPerDay);
    // The fraction moves away from zero on both sides: 29 December 1899 at 06:00 is -1 - 0.25 =
    // -1.25, not -0.75. fromDays relies on this when it takes the fraction's absolute value.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

double toDays(const QDate& date)
{
    return date.isValid() ? double(epoch.daysTo(date)) : 0.0;
}

QDateTime fromDays(double days)
{
    if (!std::isfinite(days))
        return {};
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * double(msPerDay));
    QDate date = epoch.addDays(static_cast<qint64>(whole));
    // QTime has no 24:00, so 1.9999999999, which rounds to 86400000 ms, must become day 2 at
    // 00:00.
    if (ms >= msPerDay) { // a fraction that rounds up to midnight of the next day
        ms -= msPerDay;
        date = date.addDays(1);
    }
    return wallClock(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

namespace {
QString& shortDateFormat()
{
    static QString format = QStringLiteral("dd/MM/yyyy");
    return format;
}
} // namespace

void setShortDateFormat(const QString& format)
{
    QString qtFormat = format;
    qtFormat.replace(QLatin1Char('m'), QLatin1Char('M')); // in a date, m is the month
    shortDateFormat() = qtFormat;
}

QString formatShortDate(const QDate& date)
{
    return date.toString(shortDateFormat());
}

QString formatDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    // Midnight counts as having no time, so only the date is printed.
    if (value.time() == QTime(0, 0))
        return formatShortDate(value.date());
    return formatShortDate(value.date()) + value.time().toString(QStringLiteral(" hh:mm:ss"));
}

QString formatFloat(double value)
{
    // Whole values below 1e15 skip the 'g' format and so never get an exponent. Others keep 15
    // significant digits, which hides binary noise: 0.1 + 0.2 gives "0,3".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

double strToFloat(const QString& text)
{
    QString normal = text.trimmed();
    // Comma and point both mean the decimal mark, never thousands: "1.234" reads as 1.234, and
    // "1.234,56" is refused because it ends up with two points.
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
    // Empty text leaves ok false and raises the error below, as does a number beyond 64 bits.
    const qint64 value = normal.isEmpty() ? 0 : normal.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return value;
}

// Accented letters stay as they are: "ação" becomes "AçãO".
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

namespace kavro {

// Splits the pattern into literal prefix, digit mask and literal suffix, then fits the rounded
// number to the mask. With "R$ #,##0.00", 1234.5 becomes "1234.50", then "1.234" and "50", and
// finally "R$ 1.234,50".
QString formatFloatPattern(const QString& pattern, double value)
{
    const auto isFormatChar = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    qsizetype first = 0;
    while (first < pattern.size() && !isFormatChar(pattern[first]))
        ++first;
    qsizetype last = pattern.size() - 1;
    while (last >= first && !isFormatChar(pattern[last]))
        --last;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString digits = pattern.mid(first, last - first + 1);

    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const QString decimalPart = point < 0 ? QString() : digits.mid(point + 1);
    const bool thousands = integerPart.contains(QLatin1Char(','));
    const int minInteger = int(integerPart.count(QLatin1Char('0')));
    const int minDecimals = int(decimalPart.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(decimalPart.count(QLatin1Char('#')));

    QString number = QString::number(std::fabs(value), 'f', maxDecimals);
    QString whole = number.section(QLatin1Char('.'), 0, 0);
    QString fraction = maxDecimals > 0 ? number.section(QLatin1Char('.'), 1, 1) : QString();
    // Zeros that only a '#' allowed are dropped: 1.5 under "0.0##" starts as "1.500" and ends as
    // "1,5".
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole == QLatin1String("0") && minInteger == 0)
        whole.clear();
    while (whole.size() < minInteger)
        whole.prepend(QLatin1Char('0'));
    // Working from right to left keeps the positions still to come valid: 1234567 gets a point at
    // 4, then at 1.
    if (thousands)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    // The sign depends on the digits left after rounding, so -0.001 with two decimals prints
    // "0,00" without a minus.
    const bool negative = value < 0 && (whole.contains(QRegularExpression(QStringLiteral("[1-9]")))
                                        || fraction.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    QString out = whole;
    if (!fraction.isEmpty())
        out += QLatin1Char(',') + fraction;
    return prefix + (negative ? QStringLiteral("-") : QString()) + out + suffix;
}

} // namespace kavro
