#pragma once
// Conversions between texts, numbers and date-times in the module's own formats: short date
// "dd/mm/yyyy", decimal comma, and date-times counted in days from 1899-12-30 with the time of
// day as the fraction.

#include <QDateTime>
#include <QString>

namespace kavro {

// The day count: days since 1899-12-30 00:00 with the time of day as the fraction, in wall-clock
// time. It knows no zone, so a date-time counts by its own date and time of day (turn an instant
// into local time before counting it), and a count comes back as that reading in local time. No
// zone arithmetic touches the count: 1899's local mean time or a daylight-saving change never
// moves a reading. Before the epoch the fraction still runs forward from midnight (-1.25 is
// 1899-12-29 06:00). Precision: milliseconds. Every conversion of the module goes through these.
double toDays(const QDateTime& value);
double toDays(const QDate& date);
QDateTime fromDays(double days);

// A wall-clock reading as a date-time: local time, or, for a reading the local zone skipped (the
// hour lost where daylight-saving time began at midnight), the same reading held in UTC, so it
// still shows and counts as the reading it was. Invalid when the date is.
QDateTime wallClock(const QDate& date, const QTime& time);

// The module's short date format, set when the library loads, in the platform's notation
// ("dd/mm/yyyy": d day, m month, y year).
void setShortDateFormat(const QString& format);
QString formatShortDate(const QDate& date);
// A date-time as the module writes one: the short date, followed by " hh:mm:ss" unless the
// time is midnight.
QString formatDateTime(const QDateTime& value);

// A number as the module writes one: no thousands separator, decimal comma, no trailing zeros.
QString formatFloat(double value);

// Reads a decimal number written with a decimal comma (a dot is accepted too); blanks around it
// are ignored. Anything else raises EConvertError with the Portuguese message.
double strToFloat(const QString& text);
// Reads a whole number (optional sign, digits, blanks around); anything else raises EConvertError.
qint64 strToInt(const QString& text);

// Upper/lower case of the letters a to z only; every other character, accented letters
// included, stays as it is.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

} // namespace kavro

namespace kavro {
// A number through a display pattern of the platform's kind, with the module's separators
// (thousands ".", decimals ","): "0" a digit always shown, "#" a digit shown when significant,
// "," anywhere in the digits asks for thousands separators, "." places the decimals; other
// characters before or after the digits are copied. "Total:,0" and 1234 give "Total:1.234".
QString formatFloatPattern(const QString& pattern, double value);
} // namespace kavro
