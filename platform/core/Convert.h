#pragma once
// Conversions between texts, numbers and date-times in the module's own formats: short date
// "dd/mm/yyyy", decimal comma, and date-times counted in days from 1899-12-30 with the time of
// day as the fraction.

#include <QDateTime>
#include <QString>

namespace kavro {

// Days since 1899-12-30 00:00 (local time, no zone arithmetic) and back. Precision: milliseconds.
double toDays(const QDateTime& value);
QDateTime fromDays(double days);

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
