/*
 * Turns values into their XML Schema text and back, and checks that text can be carried in XML.
 * The numeric parsers test the spelling against a pattern before they convert, because Qt's own
 * conversions follow different rules. A refused text ends in ESOAPError, so a caller gets a whole
 * value or an exception. The variant functions pick a type and hand the work to the same parsers
 * and formatters. For writing, variantType and formatVariant go together: the first names the type
 * and refuses what cannot travel, the second gives the text.
 */
#include "SoapCodec.h"

#include "platform/soap/SoapError.h"
#include "platform/soap/XSValues.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace kavro::soap::codec {

namespace {

// Being noreturn lets a function such as parseBoolean end with this call and no return. The quoted
// text is cut to 80 characters to keep the message short when the value is long.
[[noreturn]] void invalid(QStringView text, const QString& what)
{
    throw ESOAPError(QStringLiteral("\"%1\" não é %2.").arg(text.left(80).toString(), what));
}

// Control characters other than tab, line feed and carriage return are out, as are surrogates and
// the values FFFE and FFFF.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

void checkXmlText(QStringView text, QStringView where)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        // A surrogate pair is judged as one code point, and ++i steps over its second half: D83D
        // DE00 becomes 1F600, which passes. A surrogate without its partner is turned into FFFF,
        // which isXmlChar refuses.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        else if (c.isSurrogate())
            code = 0xFFFF;
        if (!isXmlChar(code))
            throw ESOAPError(QStringLiteral("O texto de %1 tem o caractere U+%2, que XML não aceita.")
                                 .arg(where.toString())
                                 .arg(static_cast<uint>(code), 4, 16, QChar(u'0')));
    }
}

QString formatDouble(double value)
{
    // Qt would write "nan" and "inf", which are not the XML Schema spellings, so these cases are
    // taken out first.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The shortest digits that read back as the same double: 0.1 is written "0.1", not with 17
    // digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString formatBoolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

qint64 parseInteger(QStringView text, const SoapType& type)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed().toString();
    bool ok = form.match(trimmed).hasMatch();
    // toLongLong sets ok again, so a number of the right form that does not fit 64 bits is refused
    // too.
    const qint64 value = ok ? trimmed.toLongLong(&ok) : 0;
    // The cast is unchecked: callers must pass a built-in type.
    const XSValue kind = static_cast<const BuiltinType&>(type).value();
    const auto within = [&](qint64 low, qint64 high) { return value >= low && value <= high; };
    if (ok) {
        // The narrower types get their own range: "300" fits qint64 but fails as UnsignedByte. A
        // kind not listed keeps the full 64-bit range.
        switch (kind) {
        case XSValue::Int: ok = within(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()); break;
        case XSValue::Short: ok = within(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()); break;
        case XSValue::UnsignedByte: ok = within(0, 255); break;
        default: break;
        }
    }
    if (!ok)
        invalid(text, QStringLiteral("um valor de xs:%1").arg(type.name()));
    return value;
}

bool parseBoolean(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // The comparison is case-sensitive, so "TRUE" is refused.
    if (trimmed == u"true" || trimmed == u"1")
        return true;
    if (trimmed == u"false" || trimmed == u"0")
        return false;
    invalid(text, QStringLiteral("um valor de xs:boolean"));
}

double parseDouble(QStringView text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed().toString();
    if (trimmed == u"INF")
        return std::numeric_limits<double>::infinity();
    if (trimmed == u"-INF")
        return -std::numeric_limits<double>::infinity();
    if (trimmed == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = form.match(trimmed).hasMatch();
    const double value = ok ? trimmed.toDouble(&ok) : 0;
    if (!ok)
        invalid(text, QStringLiteral("um valor de xs:double"));
    return value;
}

QByteArray parseBase64(QStringView text)
{
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // The option makes a foreign character an error instead of being skipped, which is why the
    // blanks have to be removed first.
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        invalid(text, QStringLiteral("um valor de xs:base64Binary"));
    return *decoded;
}

QString variantType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::Int: return QStringLiteral("int");
    case QMetaType::LongLong: return QStringLiteral("long");
    case QMetaType::Double: return QStringLiteral("double");
    case QMetaType::Bool: return QStringLiteral("boolean");
    case QMetaType::QDateTime: return QStringLiteral("dateTime");
    case QMetaType::QByteArray: return QStringLiteral("base64Binary");
    default:
        throw ESOAPError(
            QStringLiteral("Um valor do tipo %1 não pode ir num variant.").arg(QLatin1StringView(value.typeName())));
    }
}

// Strings and integers go through the default case. So would an unsupported kind, since this
// function refuses nothing; variantType does.
QString formatVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: return formatDouble(value.toDouble());
    case QMetaType::Bool: return formatBoolean(value.toBool());
    case QMetaType::QDateTime: return TXSDateTime::fromDateTime(value.toDateTime()).NativeToXS();
    case QMetaType::QByteArray: return QString::fromLatin1(value.toByteArray().toBase64());
    default: return value.toString();
    }
}

QVariant parseVariant(QStringView text, QStringView type)
{
    if (type.isEmpty() || type == u"string")
        return text.toString();
    // The three types share the range of xs:int, so the cast to int loses nothing.
    if (type == u"int" || type == u"short" || type == u"unsignedByte")
        return static_cast<int>(parseInteger(text, xs::Int()));
    if (type == u"long")
        return parseInteger(text, xs::Long());
    if (type == u"double" || type == u"float")
        return parseDouble(text);
    // The value ends as a double, so digits beyond a double's precision are rounded.
    if (type == u"decimal")
        return TXSDecimal(text).toDouble();
    if (type == u"boolean")
        return parseBoolean(text);
    if (type == u"dateTime")
        return TXSDateTime(text).toDateTime();
    if (type == u"base64Binary")
        return parseBase64(text);
    throw ESOAPError(QStringLiteral("Um variant do tipo xs:%1 não é aceito.").arg(type.toString()));
}

} // namespace kavro::soap::codec
