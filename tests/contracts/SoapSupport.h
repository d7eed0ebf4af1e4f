/*
 * Turns contracts and envelopes into things a test can compare or check, with no state kept
 * between calls. The text form is built recursively, one line per member and a deeper block per
 * nested object, so two equal contracts give equal strings. The envelope readers work on raw
 * bytes: one streams through them and returns element names, the other writes them to disk beside
 * their schemas and lets an external process judge them. Problems are reported as Google Test
 * failures from inside the helpers, so they must be called from a running test.
 */
#pragma once
// Helpers of the serializer tests: a contract written out as text to compare two of them, the
// element names of an envelope, and validation with xmllint against schemas written in the tests.

#include "support/TempDir.h"

#include <platform/soap/TRemotable.h>

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace kavro::test {

// Every member, specified or not, with its value; objects and arrays nested.
inline QString dump(const soap::TRemotable& contract, int indent = 0)
{
    using namespace soap;
    // Two spaces per level. Nested objects are dumped at indent + 2, four spaces further in,
    // because members already sit two spaces inside their class name.
    const QString pad(indent * 2, u' ');
    QString out;
    const ContractClass& c = contract.classType();
    out += pad + c.name() + u'\n';
    for (int i = 0; i < c.memberCount(); ++i) {
        // The mark keeps stored and unstored members apart even when their values are equal: "="
        // when isStored(i) holds, "~" when it does not.
        QString line = pad + QStringLiteral("  ") + c.member(i).name + QChar(contract.isStored(i) ? u'=' : u'~');
        const Value& v = contract.value(i);
        // A value that matches no branch leaves nothing after the mark. Doubles are printed with
        // 17 significant digits, enough to tell any two different finite values apart: 0.1 becomes
        // 0.10000000000000001. A null pointer prints "(absent)", which differs from an object
        // without members, whose class name still appears.
        if (const auto* text = std::get_if<QString>(&v))
            line += u'"' + *text + u'"';
        else if (const auto* number = std::get_if<qint64>(&v))
            line += QString::number(*number);
        else if (const auto* flag = std::get_if<bool>(&v))
            line += *flag ? QStringLiteral("true") : QStringLiteral("false");
        else if (const auto* real = std::get_if<double>(&v))
            line += QString::number(*real, 'g', 17);
        else if (const auto* variant = std::get_if<QVariant>(&v))
            line += QStringLiteral("%1:%2").arg(QLatin1StringView(variant->typeName()), variant->toString());
        else if (const auto* decimal = std::get_if<std::unique_ptr<TXSDecimal>>(&v))
            line += *decimal ? (*decimal)->NativeToXS() : QStringLiteral("(absent)");
        else if (const auto* dateTime = std::get_if<std::unique_ptr<TXSDateTime>>(&v))
            line += *dateTime ? (*dateTime)->NativeToXS() : QStringLiteral("(absent)");
        else if (const auto* object = std::get_if<std::unique_ptr<TRemotable>>(&v))
            line += *object ? u'\n' + dump(**object, indent + 2) : QStringLiteral("(absent)");
        else if (const auto* objects = std::get_if<ObjectArray>(&v)) {
            // The size comes first, and a null item still takes a line, so a gap in an array shows
            // up in a comparison. "(empty)" is padded to the column where a nested class name
            // would start.
            line += QStringLiteral("[%1]").arg(objects->size());
            for (const auto& item : *objects)
                line += item ? u'\n' + dump(*item, indent + 2) : u'\n' + pad + QStringLiteral("    (empty)");
        } else if (const auto* texts = std::get_if<QStringList>(&v))
            line += u'[' + texts->join(u'|') + u']';
        else if (const auto* numbers = std::get_if<QList<qint64>>(&v)) {
            // Numbers become text first because join works on strings; 1, 2 and 3 give [1|2|3].
            QStringList parts;
            for (qint64 n : *numbers)
                parts << QString::number(n);
            line += u'[' + parts.join(u'|') + u']';
        } else if (const auto* bytes = std::get_if<QByteArray>(&v))
            line += QString::fromLatin1(bytes->toHex());
        else if (const auto* document = std::get_if<XMLDocumentRef>(&v))
            line += *document ? (*document)->rootName() : QStringLiteral("(absent)");
        // A nested dump already ends in a newline, so an object member is followed by a blank
        // line. Both sides of a comparison get it alike.
        out += line + u'\n';
    }
    return out;
}

// The local names of the elements inside the envelope's body, in document order, a nil element
// marked with "=nil".
inline QStringList bodyElements(const QByteArray& envelope)
{
    QXmlStreamReader r(envelope);
    QStringList names;
    bool inBody = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        // Tested before inBody is updated below, so the Body element that switches it on is not
        // listed itself. A later element also called Body would be.
        if (inBody) {
            // The attribute is looked up by namespace, so the prefix the envelope binds to it does
            // not matter.
            const bool nil = r.attributes().value("http://www.w3.org/2001/XMLSchema-instance", "nil") == u"true";
            names << r.name().toString() + (nil ? QStringLiteral("=nil") : QString());
        }
        inBody = inBody || r.name() == u"Body";
    }
    // atEnd() also turns true on a parse error, so malformed XML ends the loop early; without this
    // check a truncated list could pass for a short body.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return names;
}

// A minimal SOAP 1.1 envelope schema: a body of exactly one element that must validate against
// the schemas given beside it.
inline const char* EnvelopeSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://schemas.xmlsoap.org/soap/envelope/"
           elementFormDefault="qualified">
  <xs:element name="Envelope">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="Body">
          <xs:complexType>
            <xs:sequence><xs:any namespace="##other" processContents="strict"/></xs:sequence>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
  <xs:attribute name="encodingStyle" type="xs:anyURI"/>
</xs:schema>
)";

// The SOAP encoding's array, enough for remote-procedure answers: items are checked against the
// type their xsi:type names.
inline const char* EncodingSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://schemas.xmlsoap.org/soap/encoding/"
           xmlns:enc="http://schemas.xmlsoap.org/soap/encoding/">
  <xs:attribute name="arrayType" type="xs:string"/>
  <xs:complexType name="Array">
    <xs:sequence><xs:any namespace="##any" minOccurs="0" maxOccurs="unbounded" processContents="lax"/></xs:sequence>
    <xs:attribute ref="enc:arrayType"/>
  </xs:complexType>
</xs:schema>
)";

// One schema to import. The namespace must equal the targetNamespace declared in the text, or the
// import is rejected.
struct Schema {
    const char* targetNamespace;
    QString text;
};

// Validates `envelope` with xmllint against the envelope schema and `schemas`.
inline void expectValid(const QByteArray& envelope, const std::vector<Schema>& schemas)
{
    TempDir dir;
    // The file closes when the lambda returns, so its content is on disk before xmllint starts. A
    // failed ASSERT_TRUE leaves only the lambda, not the function around it.
    const auto write = [&](const std::string& name, const QByteArray& content) {
        QFile file(QString::fromStdString((dir / name).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // xmllint is given a single schema, so main.xsd does nothing but import the others. The
    // locations are relative and resolve because all the files share one directory.
    QString imports = QStringLiteral(
        "<xs:import namespace=\"http://schemas.xmlsoap.org/soap/envelope/\" schemaLocation=\"envelope.xsd\"/>\n");
    write("envelope.xsd", EnvelopeSchema);
    // Files are numbered by position, schema0.xsd, schema1.xsd and so on, so two schemas never
    // overwrite each other.
    for (size_t i = 0; i < schemas.size(); ++i) {
        const std::string name = "schema" + std::to_string(i) + ".xsd";
        write(name, schemas[i].text.toUtf8());
        imports += QStringLiteral("<xs:import namespace=\"%1\" schemaLocation=\"%2\"/>\n")
                       .arg(QString::fromUtf8(schemas[i].targetNamespace), QString::fromStdString(name));
    }
    write("main.xsd",
          (QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n") + imports
           + QStringLiteral("</xs:schema>\n"))
              .toUtf8());
    write("message.xml", envelope);

    QProcess xmllint;
    // With --nonet a schema that refers to a network location is not fetched, so the result
    // depends on the local files.
    xmllint.start("xmllint",
                  {"--noout", "--nonet", "--schema", QString::fromStdString((dir / "main.xsd").string()),
                   QString::fromStdString((dir / "message.xml").string())});
    // False when the program could not be started as well as when it runs longer than 30 seconds.
    ASSERT_TRUE(xmllint.waitForFinished(30000)) << "xmllint did not run";
    // The exit code is 0 only for a valid document; the messages and the envelope are printed so
    // that a failure can be read without the temporary files.
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString() << "\n" << envelope.toStdString();
}

} // namespace kavro::test
