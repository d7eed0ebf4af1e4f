#pragma once
// What the envelope writer and reader share: the SOAP 1.1 namespaces and the XML Schema lexical
// forms of values.

#include "platform/soap/SoapTypes.h"

#include <QString>
#include <QVariant>

namespace kavro::soap::codec {

inline const QString EnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString EncodingNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString InstanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Elements nest at most this deep in a response; deeper nesting is refused.
inline constexpr int MaxDepth = 64;

// Throws ESOAPError when `text` holds a character XML 1.0 cannot carry.
void checkXmlText(QStringView text, QStringView where);

QString formatDouble(double value);
QString formatBoolean(bool value);
qint64 parseInteger(QStringView text, const SoapType& type);
bool parseBoolean(QStringView text);
double parseDouble(QStringView text);

// xs:base64Binary, blanks allowed between the characters.
QByteArray parseBase64(QStringView text);

// The XML Schema type a variant travels as ("string", "int", "long", "double", "boolean",
// "dateTime", "base64Binary"); throws ESOAPError for a value of any other kind.
QString variantType(const QVariant& value);
QString formatVariant(const QVariant& value);
// Throws ESOAPError for a type not in the list above (an absent type reads as a string).
QVariant parseVariant(QStringView text, QStringView xmlSchemaType);

} // namespace kavro::soap::codec
