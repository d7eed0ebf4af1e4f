/*
 * Converts a database value to text, a floating-point number, an integer or a date-time according
 * to the type it holds. Null is answered first, as empty text, zero or day zero. The instance
 * methods hand the field's value to the static ones, except asDateTime(), which converts by
 * itself.
 */
#include "Field.h"

#include "DatabaseError.h"
#include "platform/core/Convert.h"

#include <cmath>
#include <limits>

namespace kavro::db {

QString Field::toString(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
        return formatFloat(value.toDouble());
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime());
    default:
        return value.toString();
    }
}

QString Field::asString() const
{
    return toString(value_);
}

double Field::asFloat() const
{
    return toFloat(value_);
}

double Field::toFloat(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QDateTime:
        return toDays(value.toDateTime());
    default:
        return strToFloat(value.toString());
    }
}

int Field::asInteger() const
{
    return toInteger(value_);
}

int Field::toInteger(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    // Text is parsed as an integer directly; other types go through toFloat(), so a date-time
    // yields its rounded day count.
    if (value.typeId() == QMetaType::QString)
        return static_cast<int>(strToInt(value.toString()));
    const double number = std::nearbyint(toFloat(value)); // ties to even, as the platform rounds
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.6 becomes 2147483648 and is refused.
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(toString(value)));
    return static_cast<int>(number);
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return fromDays(0);
    switch (value_.typeId()) {
    case QMetaType::QDateTime:
        return value_.toDateTime();
    case QMetaType::Double:
        return fromDays(value_.toDouble());
    default: {
        const QString text = value_.toString();
        // A format has to fit the whole text, so "2024-03-05" fails the first and matches the
        // second, with midnight as its time. With slashes the day comes first: "05/03/2024" is 5
        // March.
        for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
            const QDateTime parsed = QDateTime::fromString(text, QLatin1StringView(format));
            if (parsed.date().isValid())
                return wallClock(parsed.date(), parsed.time());
        }
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text));
    }
    }
}

} // namespace kavro::db
