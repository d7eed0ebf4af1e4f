/*
 * Converts between the server's values and QVariant. On the way in, the type's OID picks a field
 * kind, and the kind decides how the text is read: as a double, a date and time, bytes or plain
 * text. On the way out, the QVariant's own type decides the text or bytes sent, whatever type the
 * server expects. Dates also depend on the session's DateStyle, which the caller passes with each
 * value.
 */
#include "PgValues.h"

#include "platform/core/Convert.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace kavro::db {

namespace {

// Type OIDs of the server's built-in types (pg_type.h).
enum : unsigned int {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

double pgNumber(const QString& text)
{
    if (text == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("Infinity"))
        return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    return text.toDouble();
}

QByteArray pgBytes(const char* text, int length)
{
    // bytea's text format: "\x" and two hex digits a byte (the server's default output)
    if (length >= 2 && text[0] == '\\' && text[1] == 'x')
        return QByteArray::fromHex(QByteArray(text + 2, length - 2));
    return QByteArray(text, length);
}

// A group that captured nothing gives 0, which lets an offset without minutes or seconds be added
// up without further tests.
int part(const QRegularExpressionMatch& match, int group)
{
    return match.captured(group).toInt();
}

// The time of day from the groups hour, minute, second and fraction (microseconds, cut to ms).
QTime timeOf(const QRegularExpressionMatch& match, int first)
{
    if (!match.hasCaptured(first))
        return QTime(0, 0);
    // Padding comes before the conversion, so ".5" is 500 ms and not 5; ".123456" is cut to 123,
    // not rounded.
    const int ms = match.hasCaptured(first + 3) ? match.captured(first + 3).left(3).leftJustified(3, QLatin1Char('0')).toInt() : 0;
    return QTime(part(match, first), part(match, first + 1), part(match, first + 2), ms);
}

int monthOf(const QString& name)
{
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An unknown name gives index -1 and so month 0, which pgDateTime uses to tell a month from a
    // day.
    return int(months.indexOf(name)) + 1;
}

// A date or timestamp in the session's DateStyle. ISO timestamps with a time zone carry their
// offset and come back in the workstation's local time; the other styles show a zone's name,
// which is dropped: their wall-clock time is the session's.
QDateTime pgDateTime(const QString& text, const QString& dateStyle)
{
    // The group numbers are used below: 1 to 3 are the date, 4 to 7 the time and its fraction, 8
    // the sign of the offset, 9 to 11 its hours, minutes and seconds.
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4,})-(\d\d)-(\d\d)(?: (\d\d):(\d\d):(\d\d)(?:\.(\d+))?)?(?:([+-])(\d\d)(?::?(\d\d))?(?::?(\d\d))?)?$)"));
    static const QRegularExpression numeric(QStringLiteral(
        R"(^(\d\d)[/.-](\d\d)[/.-](\d{4,})(?: (\d\d):(\d\d):(\d\d)(?:\.(\d+))?)?(?: \S+)?$)"));
    static const QRegularExpression postgres(QStringLiteral(
        R"(^\w{3} (\w{3}|\d\d) (\w{3}|\d\d) (\d\d):(\d\d):(\d\d)(?:\.(\d+))? (\d{4,})(?: \S+)?$)"));

    if (const auto m = iso.match(text); m.hasMatch()) {
        const QDate date(part(m, 1), part(m, 2), part(m, 3));
        if (!m.hasCaptured(8))
            return wallClock(date, timeOf(m, 4));
        const int sign = m.captured(8) == QLatin1String("-") ? -1 : 1;
        // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600 seconds; the sign applies to the whole
        // sum, not to the hours alone.
        const int offset = sign * (part(m, 9) * 3600 + part(m, 10) * 60 + part(m, 11));
        return QDateTime(date, timeOf(m, 4), QTimeZone(offset)).toLocalTime();
    }
    // Only the numeric style needs this hint: 05/04/2024 is 5 April with DMY and 4 May without it.
    const bool dayFirst = dateStyle.contains(QLatin1String("DMY")) || dateStyle.startsWith(QLatin1String("German"));
    if (const auto m = numeric.match(text); m.hasMatch()) {
        const int first = part(m, 1), second = part(m, 2);
        return wallClock(QDate(part(m, 3), dayFirst ? second : first, dayFirst ? first : second), timeOf(m, 4));
    }
    if (const auto m = postgres.match(text); m.hasMatch()) {
        const QString a = m.captured(1), b = m.captured(2);
        // The text itself shows the order: "Wed Dec 17" has a month name first, while "Wed 17 Dec"
        // gives monthOf("17") = 0.
        const bool monthFirst = monthOf(a) > 0;
        const QDate date(part(m, 7), monthOf(monthFirst ? a : b), (monthFirst ? b : a).toInt());
        return wallClock(date, timeOf(m, 3));
    }
    return {};
}

} // namespace

FieldKind pgFieldKind(unsigned int typeOid)
{
    // Booleans count as numbers here because pgValue returns them as 1.0 or 0.0; the two must
    // agree. A type not listed is read as text.
    switch (typeOid) {
    case BoolOid:
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return FieldKind::Float;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return FieldKind::DateTime;
    case ByteaOid:
        return FieldKind::Blob;
    default:
        return FieldKind::String;
    }
}

QVariant pgValue(unsigned int typeOid, const char* text, int length, const QString& dateStyle)
{
    // Booleans and bytes leave before the general path: "t" would be read as the number 0 there,
    // and bytes would stay in their hex text form.
    if (typeOid == BoolOid)
        return length > 0 && text[0] == 't' ? 1.0 : 0.0;
    if (typeOid == ByteaOid)
        return pgBytes(text, length);
    const QString value = QString::fromUtf8(text, length);
    switch (pgFieldKind(typeOid)) {
    case FieldKind::Float:
        return pgNumber(value);
    case FieldKind::DateTime: {
        // infinity, dates before Christ and the like stay text
        const QDateTime dateTime = pgDateTime(value, dateStyle);
        return dateTime.isValid() ? QVariant(dateTime) : QVariant(value);
    }
    default:
        return value;
    }
}

PgParam pgParam(const QVariant& value)
{
    PgParam param;
    // Returns before `null` is cleared, so the statement passes a null pointer for this parameter.
    if (value.isNull() || !value.isValid())
        return param;
    param.null = false;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A finite number is sent with the fewest digits that read back as the same double: 0.1
        // goes as "0.1", with no rounding tail.
        const double number = value.toDouble();
        if (std::isnan(number))
            param.data = "NaN";
        else if (std::isinf(number))
            param.data = number > 0 ? "Infinity" : "-Infinity";
        else
            param.data = QString::number(number, 'g', QLocale::FloatingPointShortest).toUtf8();
        break;
    }
    case QMetaType::Bool:
        // The server accepts the digits 1 and 0 for a boolean parameter as well as for a numeric
        // one.
        param.data = value.toBool() ? "1" : "0";
        break;
    case QMetaType::QDateTime:
        // the value's own wall-clock reading, as the day count and the embedded database keep it
        param.data = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        break;
    case QMetaType::QDate:
        param.data = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        break;
    case QMetaType::QByteArray:
        // Text parameters end at the first zero byte, so raw bytes go in binary format, where the
        // length passed with them counts.
        param.binary = true;
        param.data = value.toByteArray();
        break;
    default:
        param.data = value.toString().toUtf8();
    }
    return param;
}

} // namespace kavro::db
