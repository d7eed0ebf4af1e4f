#pragma once
// The value objects of XML Schema's decimal and date-time: a contract owns them like its child
// contracts. Each keeps the value exactly as XML Schema writes it, so nothing is rounded on the
// way through.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace kavro::soap {

class TXSDecimal {
public:
    TXSDecimal() = default; // zero
    // Takes the XML Schema lexical form ("-12.50", "+.5", "7"); throws ESOAPError otherwise.
    explicit TXSDecimal(QStringView lexical) { XSToNative(lexical); }
    virtual ~TXSDecimal() = default;
    TXSDecimal(const TXSDecimal&) = default;
    TXSDecimal& operator=(const TXSDecimal&) = default;

    void XSToNative(QStringView lexical);
    // The canonical lexical form: no "+" sign, no leading zeros, no trailing fraction zeros.
    QString NativeToXS() const;
    double toDouble() const { return NativeToXS().toDouble(); }

    friend bool operator==(const TXSDecimal& a, const TXSDecimal& b) { return a.NativeToXS() == b.NativeToXS(); }

private:
    bool negative_ = false;
    QString integer_ = QStringLiteral("0");
    QString fraction_;
};

class TXSDateTime {
public:
    TXSDateTime() = default; // 0001-01-01T00:00:00, no time zone
    // Takes the XML Schema lexical form ("2024-05-01T10:20:30.5-03:00"); throws ESOAPError
    // otherwise.
    explicit TXSDateTime(QStringView lexical) { XSToNative(lexical); }
    // The date and time of `value`; its offset from UTC is kept unless it is a local time.
    static TXSDateTime fromDateTime(const QDateTime& value);
    virtual ~TXSDateTime() = default;
    TXSDateTime(const TXSDateTime&) = default;
    TXSDateTime& operator=(const TXSDateTime&) = default;

    void XSToNative(QStringView lexical);
    QString NativeToXS() const;

    QDate date() const { return date_; }
    QTime time() const { return time_; }
    // Offset from UTC in seconds, absent when the value names no time zone.
    std::optional<int> offsetSeconds() const { return offset_; }
    // Local time where no time zone was given.
    QDateTime toDateTime() const;

    friend bool operator==(const TXSDateTime& a, const TXSDateTime& b) { return a.NativeToXS() == b.NativeToXS(); }

private:
    QDate date_{1, 1, 1};
    QTime time_{0, 0, 0};
    QString fraction_; // digits of the fraction of a second, without trailing zeros
    std::optional<int> offset_;
};

} // namespace kavro::soap
