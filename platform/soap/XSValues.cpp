/*
 * Turns XML Schema decimal and date-time texts into stored pieces and back without rounding them
 * through floating point. Each parser matches the whole trimmed text, normalises the parts in
 * local variables and assigns the members only after the last check, so a throw leaves the object
 * as it was. The writers join the stored parts again, and since equality compares their output, it
 * rests on the normalising done here.
 */
#include "XSValues.h"

#include "SoapError.h"

#include <QRegularExpression>

namespace kavro::soap {

namespace {

// Enough for every amount the services exchange; a longer text is refused, not truncated.
constexpr int MaxDecimalDigits = 64;

// Both arguments go into one arg call, which fills the places in a single pass, so a "%2" inside
// the rejected text stays as it is.
[[noreturn]] void notA(const char* what, QStringView text)
{
    throw ESOAPError(QStringLiteral("\"%1\" não é %2 válido.").arg(text.left(80).toString(), QLatin1StringView(what)));
}

} // namespace

void TXSDecimal::XSToNative(QStringView lexical)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QString text = lexical.trimmed().toString();
    const auto match = form.match(text);
    // The pattern lets both digit runs be missing, so "", "-" and "." match it and are refused
    // here, while "5." and ".5" pass.
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0))
        notA("um decimal", lexical);
    QString integer = match.captured(2);
    QString fraction = match.captured(3);
    // The last digit stays even when it is zero: "007" becomes "7" and "000" becomes "0".
    while (integer.size() > 1 && integer.front() == u'0')
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    // Counted after the zeros are gone, so padding does not use up the limit.
    if (integer.size() + fraction.size() > MaxDecimalDigits)
        notA("um decimal de até 64 dígitos", lexical);
    integer_ = integer;
    fraction_ = fraction;
    // Zero carries no sign: "-0.00" is reduced to "0" with no fraction and so equals "0".
    negative_ = match.captured(1) == u"-" && !(integer_ == u"0" && fraction_.isEmpty());
}

QString TXSDecimal::NativeToXS() const
{
    QString text = negative_ ? QStringLiteral("-") + integer_ : integer_;
    if (!fraction_.isEmpty())
        text += u'.' + fraction_;
    return text;
}

void TXSDateTime::XSToNative(QStringView lexical)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?(Z|[+-]\\d{2}:\\d{2})?$"));
    const QString text = lexical.trimmed().toString();
    const auto m = form.match(text);
    if (!m.hasMatch())
        notA("uma data e hora", lexical);
    QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt();
    QString fraction = m.captured(7);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    // 24:00:00 is the first instant of the next day.
    const bool endOfDay = hour == 24 && m.captured(5) == u"00" && m.captured(6) == u"00" && fraction.isEmpty();
    // Hour 24 with any minutes, seconds or fraction reaches QTime unchanged, which makes the time
    // invalid and the text refused below.
    QTime time(endOfDay ? 0 : hour, m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || date.year() < 1 || !time.isValid() || fraction.size() > 9)
        notA("uma data e hora", lexical);
    // 2024-12-31T24:00:00 is kept as 2025-01-01T00:00:00.
    if (endOfDay)
        date = date.addDays(1);

    std::optional<int> offset;
    const QString zone = m.captured(8);
    if (zone == u"Z") {
        offset = 0;
    } else if (!zone.isEmpty()) {
        const int hours = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(4, 2).toInt();
        // The offset may reach 14 hours either way: "+14:00" passes and "+14:01" does not.
        if (minutes > 59 || hours * 60 + minutes > 14 * 60)
            notA("uma data e hora", lexical);
        // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600 seconds.
        offset = (zone.front() == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    date_ = date;
    time_ = time;
    fraction_ = fraction;
    offset_ = offset;
}

QString TXSDateTime::NativeToXS() const
{
    QString text = QStringLiteral("%1-%2-%3T%4")
                       .arg(date_.year(), 4, 10, QChar(u'0'))
                       .arg(date_.month(), 2, 10, QChar(u'0'))
                       .arg(date_.day(), 2, 10, QChar(u'0'))
                       .arg(time_.toString(QStringLiteral("HH:mm:ss")));
    if (!fraction_.isEmpty())
        text += u'.' + fraction_;
    if (offset_) {
        // "Z", "+00:00" and "-00:00" are all stored as 0, so they come out alike as "Z".
        if (*offset_ == 0)
            return text + u'Z';
        const int minutes = std::abs(*offset_) / 60;
        text += QStringLiteral("%1%2:%3")
                    .arg(QChar(*offset_ < 0 ? u'-' : u'+'))
                    .arg(minutes / 60, 2, 10, QChar(u'0'))
                    .arg(minutes % 60, 2, 10, QChar(u'0'));
    }
    return text;
}

TXSDateTime TXSDateTime::fromDateTime(const QDateTime& value)
{
    TXSDateTime result;
    result.date_ = value.date();
    const QTime time = value.time();
    result.time_ = QTime(time.hour(), time.minute(), time.second());
    if (time.msec() != 0) {
        // Padded to three digits because the place counts: 50 ms is "050" and is kept as "05". The
        // loop ends because a non-zero count has a non-zero digit.
        result.fraction_ = QStringLiteral("%1").arg(time.msec(), 3, 10, QChar(u'0'));
        while (result.fraction_.back() == u'0')
            result.fraction_.chop(1);
    }
    if (value.timeSpec() != Qt::LocalTime)
        result.offset_ = value.offsetFromUtc();
    return result;
}

QDateTime TXSDateTime::toDateTime() const
{
    // Padding before the cut gives the digits their weight: "5" becomes "500", and "1239" is cut
    // to 123, dropping what is finer than a millisecond.
    const int msec = fraction_.isEmpty() ? 0 : (fraction_ + QStringLiteral("00")).left(3).toInt();
    const QTime time = time_.addMSecs(msec);
    if (offset_)
        return QDateTime(date_, time, Qt::OffsetFromUTC, *offset_);
    return QDateTime(date_, time);
}

} // namespace kavro::soap
