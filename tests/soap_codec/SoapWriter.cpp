// Writes the request envelope of an operation.

#include "SoapCodec.h"
#include "SoapEnvelope.h"
#include "platform/soap/SoapError.h"
#include "SoapOperation.h"
#include "platform/soap/TypeRegistry.h"

#include <QHash>

#include <algorithm>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kavro::soap {

namespace {

using namespace codec;

// Builds one SOAP envelope as text: the Body holds an element named after the message's class, and
// the message's members are written into it recursively. Each member goes through writeMember,
// which picks a writing method by what the member holds; objects lead back to writeMembers, so
// nested objects take the same path. RPC style, meaning any operation that is not document style,
// adds xsi:type and array attributes; document style adds a type only where the object's class
// differs from the declared one. All methods append to the same stream, so a start tag's
// namespaces and attributes must be written before its content. The text and the prefix table are
// not reset, so an instance serves one message.
class EnvelopeWriter {
public:
    explicit EnvelopeWriter(const SoapOperation& operation) : op_(operation), rpc_(!operation.isDocument()), w_(&xml_)
    {}

    QString write(const TRemotable& message)
    {
        // These prefixes are fixed because later code spells them out inside attribute values,
        // such as "xsd:string" or "SOAP-ENC:Array", which the stream writer treats as plain text
        // and does not resolve. Written before the start tag, the declarations land on Envelope
        // and cover everything below it.
        w_.writeNamespace(EnvelopeNamespace, QStringLiteral("SOAP-ENV"));
        w_.writeNamespace(XMLSchemaNamespace, QStringLiteral("xsd"));
        w_.writeNamespace(InstanceNamespace, QStringLiteral("xsi"));
        if (rpc_)
            w_.writeNamespace(EncodingNamespace, QStringLiteral("SOAP-ENC"));
        w_.writeStartElement(EnvelopeNamespace, QStringLiteral("Envelope"));
        w_.writeStartElement(EnvelopeNamespace, QStringLiteral("Body"));
        // Called before the start tag, so the declaration goes on the operation's element rather
        // than on Body.
        declare(op_.xmlNamespace());
        w_.writeStartElement(op_.xmlNamespace(), message.classType().name());
        if (rpc_)
            w_.writeAttribute(EnvelopeNamespace, QStringLiteral("encodingStyle"), EncodingNamespace);
        writeMembers(message);
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEndElement();
        return xml_;
    }

private:
    // Throws in every case, which is why the switch in writeMember needs no break or return after
    // calling it. The index is a position in c's own numbering of members, the one member() takes.
    [[noreturn]] void fail(const ContractClass& c, int index, const QString& why) const
    {
        throw ESOAPError(
            QStringLiteral("O membro %1 de %2 não pode ser escrito: %3").arg(c.member(index).name, c.name(), why));
    }

    void start(const QString& ns, const QString& name)
    {
        // An empty namespace means an unqualified element. The declarations made by this class all
        // carry a prefix and never set a default namespace, so a bare name stays in no namespace.
        if (ns.isEmpty())
            w_.writeStartElement(name);
        else
            w_.writeStartElement(ns, name);
    }

    // One prefix per namespace for the whole envelope.
    QString prefixFor(const QString& ns)
    {
        if (ns == XMLSchemaNamespace)
            return QStringLiteral("xsd");
        // operator[] inserts the missing entry first, so size() already counts it: the first
        // namespace gets ns1, the second ns2. A later call for the same namespace finds the stored
        // prefix and leaves it alone.
        QString& prefix = prefixes_[ns];
        if (prefix.isEmpty())
            prefix = QStringLiteral("ns%1").arg(prefixes_.size());
        return prefix;
    }

    // Declares a namespace on the element being started (or, before it, on the next one), so that
    // the elements and type names under it share one declaration.
    void declare(const QString& ns)
    {
        // The XML Schema namespace is skipped because Envelope already declares it as xsd, and an
        // empty namespace has nothing to declare.
        if (!ns.isEmpty() && ns != XMLSchemaNamespace)
            w_.writeNamespace(ns, prefixFor(ns));
    }

    // xsi:type with a prefix declared on the current element.
    void writeType(const QString& ns, const QString& name)
    {
        // The prefix is used inside the attribute's value, so the writer would not declare it by
        // itself. This has to run while the start tag is still open, before any text or child
        // element.
        declare(ns);
        w_.writeAttribute(InstanceNamespace, QStringLiteral("type"), prefixFor(ns) + u':' + name);
    }

    void writeType(const SoapType& type)
    {
        if (type.kind() == TypeKind::Text)
            return writeType(XMLSchemaNamespace, QStringLiteral("string"));
        const auto [ns, name] = op_.qualifiedName(type);
        writeType(ns, name);
    }

    // Text content; a carriage return goes as a character reference so that it survives the
    // reader's line-end normalisation.
    void writeText(const QString& text, const QString& where)
    {
        checkXmlText(text, where);
        // Splitting drops each carriage return and the loop puts a reference back between the
        // pieces: "a\rb" becomes a&#13;b, and "a\r\nb" becomes a&#13; followed by the line feed
        // and b. Empty pieces, from a leading, trailing or doubled return, write no characters but
        // keep their reference.
        const QStringList lines = text.split(u'\r');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                w_.writeEntityReference(QStringLiteral("#13"));
            if (!lines[i].isEmpty())
                w_.writeCharacters(lines[i]);
        }
    }

    void writeSimple(const QString& ns, const QString& name, const SoapType& type, const QString& text)
    {
        start(ns, name);
        if (rpc_)
            writeType(type);
        writeText(text, name);
        w_.writeEndElement();
    }

    void writeNil(const QString& ns, const QString& name)
    {
        start(ns, name);
        w_.writeAttribute(InstanceNamespace, QStringLiteral("nil"), QStringLiteral("true"));
        w_.writeEndElement();
    }

    void writeObject(const QString& ns, const QString& name, const SoapType& declared, const TRemotable& object)
    {
        start(ns, name);
        // Document style declares here the namespace of each class in the inheritance chain that
        // owns at least one qualified member. A class whose members are unknown or all unqualified
        // adds nothing.
        if (!rpc_)
            for (const ContractClass* c = &object.classType(); c; c = c->base())
                if (c->membersKnown()
                    && std::any_of(c->ownMembers().begin(), c->ownMembers().end(),
                                   [](const Member& m) { return !m.has(flags::Unqualified); }))
                    declare(op_.qualifiedName(*c).first);
        // In document style the reader can take the type from the member's declaration, so
        // xsi:type is needed only when the object is of another class, such as one derived from
        // the declared class.
        if (rpc_ || op_.qualifiedName(object.classType()) != op_.qualifiedName(declared))
            writeType(object.classType());
        writeMembers(object);
        w_.writeEndElement();
    }

    void writeVariant(const QString& ns, const QString& name, const QVariant& value)
    {
        start(ns, name);
        writeType(XMLSchemaNamespace, variantType(value));
        writeText(formatVariant(value), name);
        w_.writeEndElement();
    }

    void writeDocument(const TXMLDocument& document)
    {
        QXmlStreamReader r(document.xml());
        while (!r.atEnd()) {
            r.readNext();
            // Only these tokens are copied. The document's own XML declaration and DTD are left
            // out, since neither may appear inside another document's element.
            if (r.isStartElement() || r.isEndElement() || r.isCharacters() || r.isComment())
                w_.writeCurrentToken(r);
        }
    }

    // Opens the element of an array and returns the namespace and name of its items.
    std::pair<QString, QString> startArray(const TRemotable& owner, int index, const QString& ns, const QString& name,
                                           qsizetype count)
    {
        // The caller writes the items and then closes this element itself. The count must equal
        // the number of items written afterwards, because RPC style announces it in arrayType:
        // three items of type Box under prefix ns2 give "ns2:Box[3]".
        const Member& m = owner.classType().member(index);
        const auto& array = static_cast<const ArrayType&>(*m.type);
        start(ns, name);
        if (rpc_) {
            w_.writeAttribute(InstanceNamespace, QStringLiteral("type"), QStringLiteral("SOAP-ENC:Array"));
            const auto [itemNs, itemName] = op_.qualifiedName(array.item());
            // Must come before arrayType, whose value uses this prefix.
            declare(itemNs);
            w_.writeAttribute(EncodingNamespace, QStringLiteral("arrayType"),
                              QStringLiteral("%1:%2[%3]").arg(prefixFor(itemNs), itemName).arg(count));
            return {QString(), QStringLiteral("item")};
        }
        // In document style items take the array type's namespace, not that of the item type,
        // unless the member is unqualified.
        const QString itemNs = m.has(flags::Unqualified) ? QString() : op_.qualifiedName(array).first;
        declare(itemNs);
        return {itemNs, op_.itemName(owner.classType(), index)};
    }

    void writeMember(const TRemotable& owner, int index)
    {
        const ContractClass& c = owner.classType();
        const Member& m = c.member(index);
        const QString ns = op_.elementNamespace(c, index);
        const QString& name = m.name;
        const Value& value = owner.value(index);
        // An absent object: nil where the element is nillable, left out where it is optional.
        const auto absent = [&] {
            // Nillable is tested first, so a member that is both nillable and optional is written
            // as nil rather than left out. One that is neither stops the whole envelope with an
            // exception.
            if (m.has(flags::Nillable))
                return writeNil(ns, name);
            if (!m.has(flags::Optional))
                fail(c, index, QStringLiteral("é obrigatório e não tem valor."));
        };
        switch (holdingOf(*m.type)) {
        case Holding::Nothing:
            fail(c, index, QStringLiteral("o %1 não tem descrição conhecida.").arg(describe(*m.type)));
        case Holding::Text: return writeSimple(ns, name, *m.type, std::get<QString>(value));
        case Holding::Integer: return writeSimple(ns, name, *m.type, QString::number(std::get<qint64>(value)));
        case Holding::Boolean: return writeSimple(ns, name, *m.type, formatBoolean(std::get<bool>(value)));
        case Holding::Real: return writeSimple(ns, name, *m.type, formatDouble(std::get<double>(value)));
        case Holding::Enumeration: {
            const QStringList& values = static_cast<const EnumType&>(*m.type).values();
            const qint64 position = std::get<qint64>(value);
            // The value is held as an index into the list of names. With an empty list even index
            // 0 is out of range and ends here instead of reading past the end.
            if (position >= values.size())
                fail(c, index, QStringLiteral("a enumeração %1 não tem valores.").arg(m.type->name()));
            return writeSimple(ns, name, *m.type, values[position]);
        }
        case Holding::Variant: {
            const auto& variant = std::get<QVariant>(value);
            return variant.isNull() ? absent() : writeVariant(ns, name, variant);
        }
        case Holding::Decimal: {
            const auto& decimal = std::get<std::unique_ptr<TXSDecimal>>(value);
            return decimal ? writeSimple(ns, name, *m.type, decimal->NativeToXS()) : absent();
        }
        case Holding::DateTime: {
            const auto& dateTime = std::get<std::unique_ptr<TXSDateTime>>(value);
            return dateTime ? writeSimple(ns, name, *m.type, dateTime->NativeToXS()) : absent();
        }
        case Holding::Object: {
            const auto& object = std::get<std::unique_ptr<TRemotable>>(value);
            return object ? writeObject(ns, name, *m.type, *object) : absent();
        }
        case Holding::Document: {
            const auto& document = std::get<XMLDocumentRef>(value);
            if (!document)
                return absent();
            // For a reference member the document's root element itself stands as the member's
            // element, so no wrapper is opened around it.
            if (m.has(flags::Reference))
                return writeDocument(*document);
            start(ns, name);
            writeDocument(*document);
            return w_.writeEndElement();
        }
        case Holding::Objects: {
            const auto& items = std::get<ObjectArray>(value);
            const SoapType& item = static_cast<const ArrayType&>(*m.type).item();
            // Unbounded items repeat the member's own element directly under the owner, with no
            // array element around them, so an empty array writes nothing. A null item becomes nil
            // if the member is nillable and is otherwise dropped.
            if (m.has(flags::Unbounded)) {
                for (const auto& object : items)
                    if (object)
                        writeObject(ns, name, item, *object);
                    else if (m.has(flags::Nillable))
                        writeNil(ns, name);
                return;
            }
            const auto [itemNs, itemName] = startArray(owner, index, ns, name, static_cast<qsizetype>(items.size()));
            // A null item is written as nil and never dropped here, which keeps the number of
            // elements equal to the count given to startArray.
            for (const auto& object : items)
                object ? writeObject(itemNs, itemName, item, *object) : writeNil(itemNs, itemName);
            return w_.writeEndElement();
        }
        case Holding::Texts:
        case Holding::Integers:
        case Holding::Variants: return writeValues(owner, index, ns, name);
        case Holding::Bytes: {
            start(ns, name);
            if (rpc_)
                writeType(XMLSchemaNamespace, QStringLiteral("base64Binary"));
            // Base64 output is plain ASCII without carriage returns, so it does not need
            // writeText. An empty byte array still writes its element, with no content.
            w_.writeCharacters(QString::fromLatin1(std::get<QByteArray>(value).toBase64()));
            return w_.writeEndElement();
        }
        }
    }

    void writeValues(const TRemotable& owner, int index, const QString& ns, const QString& name)
    {
        const Member& m = owner.classType().member(index);
        const SoapType& item = static_cast<const ArrayType&>(*m.type).item();
        QStringList texts;
        std::vector<QVariant> variants;
        const Value& value = owner.value(index);
        // The value is turned into either texts or variants, and the other list stays empty.
        // Enumeration items are held as indexes and are written by name.
        if (const auto* strings = std::get_if<QStringList>(&value))
            texts = *strings;
        else if (const auto* numbers = std::get_if<QList<qint64>>(&value))
            for (qint64 n : *numbers)
                texts.push_back(item.kind() == TypeKind::Enumeration
                                    ? static_cast<const EnumType&>(item).values().value(n)
                                    : QString::number(n));
        else
            variants.assign(std::get<QVariantList>(value).begin(), std::get<QVariantList>(value).end());
        // If variants is empty, texts gives the count, which is also right for an empty variant
        // array: both lists are then empty and the count is 0.
        const qsizetype count = variants.empty() ? texts.size() : static_cast<qsizetype>(variants.size());
        const auto [itemNs, itemName] = startArray(owner, index, ns, name, count);
        for (const QString& text : texts)
            writeSimple(itemNs, itemName, item, text);
        for (const QVariant& variant : variants)
            variant.isNull() ? writeNil(itemNs, itemName) : writeVariant(itemNs, itemName, variant);
        w_.writeEndElement();
    }

    void writeMembers(const TRemotable& object)
    {
        const ContractClass& c = object.classType();
        // Checked before any member is written, and again for each nested object, since
        // writeObject comes through here too.
        if (!c.membersKnown())
            throw ESOAPError(
                QStringLiteral("Os membros da classe %1 não são todos conhecidos: ela não pode ser escrita.")
                    .arg(c.name()));
        for (int i = 0; i < c.memberCount(); ++i)
            if (object.isStored(i))
                writeMember(object, i);
    }

    const SoapOperation& op_;
    bool rpc_;
    // Must stay declared before w_: members are constructed in declaration order, and w_ writes
    // into this string from its construction on.
    QString xml_;
    QXmlStreamWriter w_;
    QHash<QString, QString> prefixes_;
};

// Characters the encoding cannot carry go as character references; every name here is ASCII,
// so such characters can only stand in text and attribute values, where references are valid.
QByteArray encode(const QString& xml, bool latin1)
{
    // UTF-8 can carry every character, so the references below are needed for Latin-1 alone. They
    // are added to the finished text, after the stream writer has done its escaping, so their
    // ampersands are not escaped again.
    if (!latin1)
        return xml.toUtf8();
    QString escaped;
    escaped.reserve(xml.size());
    for (qsizetype i = 0; i < xml.size(); ++i) {
        const QChar c = xml[i];
        if (c.unicode() <= 0xFF) {
            escaped += c;
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair makes one reference, and ++i steps over its second half: D83D DE00
        // becomes &#128512;. A character outside Latin-1 that needs no pair, such as the euro
        // sign, becomes &#8364;.
        if (c.isHighSurrogate() && i + 1 < xml.size())
            code = QChar::surrogateToUcs4(c, xml[++i]);
        escaped += QStringLiteral("&#%1;").arg(static_cast<uint>(code));
    }
    // Everything left is at most 0xFF, so this conversion loses nothing.
    return escaped.toLatin1();
}

} // namespace

QByteArray writeEnvelope(const SoapOperation& operation, const TRemotable& message, const QString& encoding)
{
    // The name is matched without regard to case, while the declaration repeats it exactly as the
    // caller gave it. An empty name is declared as UTF-8, which is also how encode() then writes
    // the text.
    const bool latin1 = encoding.compare(u"ISO-8859-1", Qt::CaseInsensitive) == 0;
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>")
                                    .arg(encoding.isEmpty() ? QStringLiteral("UTF-8") : encoding);
    // The declaration is joined on before encoding, so it passes through the same conversion as
    // the envelope. A new writer is made for each call, and an exception from it leaves no partial
    // result.
    return encode(declaration + EnvelopeWriter(operation).write(message), latin1);
}

} // namespace kavro::soap
