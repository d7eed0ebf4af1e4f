// Reads the response envelope of an operation, refusing anything the registries do not describe.

#include "SoapCodec.h"
#include "SoapEnvelope.h"
#include "platform/soap/SoapError.h"
#include "SoapOperation.h"
#include "platform/soap/TypeRegistry.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace kavro::soap {

namespace {

using namespace codec;
using Token = QXmlStreamReader::TokenType;

// Walks the envelope by recursive descent in one pass: read() opens the envelope, readMembers()
// matches elements to members, and readValue() goes on to a simple text, a nested contract or an
// array. The tokens are pulled through next(), which keeps the depth and the namespace scopes. A
// value reader starts with its element's start tag as the current token and returns with the
// matching end tag consumed; callers count on that. The token position is state, so an instance
// serves for one envelope.
class EnvelopeReader {
public:
    // The bytes are copied into the stream reader, so the view need not outlive the constructor.
    EnvelopeReader(const SoapOperation& operation, QByteArrayView envelope)
        : op_(operation), rpc_(!operation.isDocument()), r_(QByteArray(envelope.data(), envelope.size()))
    {
        r_.setNamespaceProcessing(true);
    }

    // Returns the message only after the rest of the document has been checked; a failure on the
    // way throws, and the partly filled message is destroyed.
    std::unique_ptr<TRemotable> read(std::shared_ptr<const ContractClass> messageClass)
    {
        expectStart(EnvelopeNamespace, u"Envelope");
        Token t = nextTag();
        // The header is optional and its content is skipped, though next() still applies its
        // checks to it.
        if (t == Token::StartElement && is(EnvelopeNamespace, u"Header")) {
            skipElement();
            t = nextTag();
        }
        if (t != Token::StartElement || !is(EnvelopeNamespace, u"Body"))
            fail(QStringLiteral("o envelope não tem corpo (Body)"));
        // Any element is accepted at first, since the body may hold a fault in place of the
        // message. The fault is tested before the wrapper's name so that it is raised as a fault
        // and not as a wrong element.
        expectStart();
        if (is(EnvelopeNamespace, u"Fault"))
            readFault();
        const QString wrapper = messageClass->name();
        if (!is(op_.xmlNamespace(), wrapper))
            fail(QStringLiteral("esperava o elemento %1 e veio %2").arg(wrapper, here()));
        auto message = std::make_unique<TRemotable>(std::move(messageClass));
        readMembers(*message);
        // readMembers() has already consumed the wrapper's end tag, so the next two tags must
        // close Body and Envelope.
        if (nextTag() != Token::EndElement)
            fail(QStringLiteral("o corpo traz mais de um elemento (%1)").arg(here()));
        if (nextTag() != Token::EndElement)
            fail(QStringLiteral("o envelope traz mais elementos após o corpo (%1)").arg(here()));
        if (nextTag() != Token::EndDocument)
            fail(QStringLiteral("há conteúdo após o envelope"));
        return message;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        throw ESOAPError(QStringLiteral("Mensagem SOAP inválida de %1: %2.").arg(op_.operationName(), why));
    }

    QString here() const
    {
        const QString ns = r_.namespaceUri().toString();
        return ns.isEmpty() ? r_.name().toString() : QStringLiteral("{%1}%2").arg(ns, r_.name());
    }

    bool is(const QString& ns, QStringView name) const { return r_.namespaceUri() == ns && r_.name() == name; }

    // The next token that matters, with the checks every token gets: no DTD, no entity
    // reference, no text between elements, no nesting deeper than MaxDepth.
    Token next(bool textAllowed)
    {
        for (;;) {
            const Token t = r_.readNext();
            switch (t) {
            case Token::StartElement:
                // Envelope is level 1, so Envelope and Body count towards the limit: level 64
                // passes and level 65 fails.
                if (++depth_ > MaxDepth)
                    fail(QStringLiteral("os elementos se aninham mais de %1 níveis").arg(MaxDepth));
                // One entry is pushed for each open element, even when it declares nothing, so
                // that the pop at the end tag always removes the right one.
                scopes_.push_back(r_.namespaceDeclarations());
                return t;
            case Token::EndElement:
                --depth_;
                scopes_.pop_back();
                return t;
            case Token::Characters:
                if (textAllowed)
                    return t;
                // Indentation between elements is skipped; other text there is an error.
                if (!r_.isWhitespace())
                    fail(QStringLiteral("texto fora de lugar: \"%1\"").arg(r_.text().left(40)));
                continue;
            // fail() does not return, so these cases do not run into one another.
            case Token::DTD: fail(QStringLiteral("DTDs não são aceitas"));
            case Token::EntityReference: fail(QStringLiteral("referências a entidades não são aceitas"));
            case Token::Invalid: fail(QStringLiteral("XML malformado (%1)").arg(r_.errorString()));
            case Token::EndDocument: return t;
            default: continue; // declaration, comments, processing instructions
            }
        }
    }

    Token nextTag() { return next(false); }

    void expectStart(const QString& ns = {}, QStringView name = {})
    {
        // With no name given, any start tag will do and the namespace is ignored.
        if (nextTag() != Token::StartElement || (!name.isEmpty() && !is(ns, name)))
            fail(QStringLiteral("esperava o elemento %1")
                     .arg(name.isEmpty() ? QStringLiteral("da resposta") : name.toString()));
    }

    void skipElement()
    {
        // The element to skip is already open, so the count starts at 1. For an element with one
        // child it goes 2, 1, 0 and stops on the element's own end tag.
        for (int open = 1; open > 0;) {
            const Token t = next(true);
            open += t == Token::StartElement ? 1 : t == Token::EndElement ? -1 : 0;
            if (t == Token::EndDocument)
                fail(QStringLiteral("o documento termina no meio de um elemento"));
        }
    }

    // The text of a simple element, up to its end.
    QString readText()
    {
        // The text can come in several tokens, for instance around a comment: "12", a comment and
        // "3" read as "123". Returning after the first piece would cut the value short.
        QString text;
        for (;;) {
            const Token t = next(true);
            if (t == Token::Characters)
                text += r_.text();
            else if (t == Token::EndElement)
                return text;
            else
                fail(QStringLiteral("o elemento %1 aparece dentro de um valor simples").arg(here()));
        }
    }

    QString attribute(const QString& ns, QStringView name) const
    {
        // An absent attribute and an empty one both give an empty string, and callers treat them
        // alike.
        return r_.attributes().value(ns, name.toString()).toString();
    }

    // The namespace and local name of a QName held in an attribute value.
    std::pair<QString, QString> resolve(const QString& qname) const
    {
        // "xs:int" splits into "xs" and "int". Without a colon the index is -1, the prefix is
        // empty and mid(0) keeps the whole name, so the default namespace is looked up.
        const qsizetype colon = qname.indexOf(u':');
        const QString prefix = colon < 0 ? QString() : qname.left(colon);
        // The search goes from the innermost element outwards, because an inner declaration of a
        // prefix hides an outer one.
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
            for (const QXmlStreamNamespaceDeclaration& d : *scope)
                if (d.prefix() == prefix)
                    return {d.namespaceUri().toString(), qname.mid(colon + 1)};
        // An unprefixed name with no default namespace in scope is in no namespace; an undeclared
        // prefix is an error.
        if (prefix.isEmpty())
            return {QString(), qname};
        fail(QStringLiteral("o prefixo %1 não está declarado").arg(prefix));
    }

    // The XML Schema type an element declares with xsi:type, if it names one.
    QString declaredSchemaType()
    {
        // Attributes belong to the current start tag, so this has to be called before the
        // element's text is read.
        const QString xsiType = attribute(InstanceNamespace, u"type");
        if (xsiType.isEmpty())
            return {};
        const auto [ns, name] = resolve(xsiType);
        if (ns != XMLSchemaNamespace)
            fail(QStringLiteral("o tipo %1 não é um tipo simples de XML Schema").arg(xsiType));
        return name;
    }

    // The class of a contract element: the declared one, or one derived from it that xsi:type names.
    const ContractClass& classOf(const SoapType& declared)
    {
        const auto& base = static_cast<const ContractClass&>(declared);
        const QString xsiType = attribute(InstanceNamespace, u"type");
        if (xsiType.isEmpty())
            return base;
        const auto [ns, name] = resolve(xsiType);
        // Naming the declared class itself is allowed. The lookup throws if that class is not
        // registered.
        if (std::pair(ns, name) == op_.qualifiedName(base))
            return base;
        // Several entries can share one name, so the search goes on until it finds a class derived
        // from the declared one. The object made from it thus fits where the declared class is
        // expected.
        for (const TypeEntry* entry : op_.types().find(ns, name))
            if (entry->isClass && static_cast<const ContractClass*>(entry->type)->derivesFrom(base))
                return *static_cast<const ContractClass*>(entry->type);
        fail(QStringLiteral("o tipo %1 não é %2 nem deriva dele").arg(xsiType, base.name()));
    }

    std::unique_ptr<TRemotable> readObject(const SoapType& declared)
    {
        // classOf() reads xsi:type from the start tag, so the class must be settled before
        // readMembers() moves the reader on.
        auto object = std::make_unique<TRemotable>(classOf(declared));
        readMembers(*object);
        return object;
    }

    // The subtree of the current element as a document of its own. The namespaces declared
    // around it are declared again on its root, so the prefixes its attribute values use (an
    // embedded schema's type="xs:string") still resolve.
    XMLDocumentRef readDocument()
    {
        QString xml;
        QXmlStreamWriter copy(&xml);
        std::map<QString, QString> inScope;
        // Takes the scopes around the element but not its own, which is the last. Going from the
        // outermost inwards lets a nearer declaration overwrite a farther one in the map.
        for (size_t i = 0; i + 1 < scopes_.size(); ++i)
            for (const QXmlStreamNamespaceDeclaration& d : scopes_[i])
                inScope[d.prefix().toString()] = d.namespaceUri().toString();
        // Prefixes the element declares itself are removed, since writeCurrentToken() copies those
        // with the start tag and a second declaration would be a duplicate attribute.
        for (const QXmlStreamNamespaceDeclaration& d : scopes_.back())
            inScope.erase(d.prefix().toString());
        // Declarations written before a start tag are attached to the next element, so this must
        // precede the copy of the root.
        for (const auto& [prefix, uri] : inScope)
            prefix.isEmpty() ? copy.writeDefaultNamespace(uri) : copy.writeNamespace(uri, prefix);
        // The root's start tag was read before this method was called, so it is copied by hand.
        // The loop copies what next() returns, which leaves out comments and processing
        // instructions.
        copy.writeCurrentToken(r_);
        for (int open = 1; open > 0;) {
            const Token t = next(true);
            if (t == Token::EndDocument)
                fail(QStringLiteral("o documento termina no meio do esquema"));
            open += t == Token::StartElement ? 1 : t == Token::EndElement ? -1 : 0;
            copy.writeCurrentToken(r_);
        }
        return std::make_shared<const TXMLDocument>(xml);
    }

    bool isNil()
    {
        // Checked for each value, because an element with href holds no content of its own but
        // points to another element.
        if (!attribute(QString(), u"href").isEmpty())
            fail(QStringLiteral("referências múltiplas (href) não são aceitas em %1").arg(here()));
        const QString nil = attribute(InstanceNamespace, u"nil");
        return nil == u"true" || nil == u"1";
    }

    // Where the items of an array are: their namespace and element name.
    struct Items {
        QString ns;
        QString name;
    };

    // One value of type `type` from the current element, up to its end.
    Value readValue(const SoapType& type, bool nillable, const Items& items = {})
    {
        if (isNil()) {
            if (!nillable)
                fail(QStringLiteral("o elemento %1 não aceita nil").arg(here()));
            // Reading the text serves two ends: it shows that the element is empty and it consumes
            // the end tag, as for other values.
            if (!readText().isEmpty())
                fail(QStringLiteral("um elemento nil tem conteúdo"));
            return std::monostate();
        }
        switch (holdingOf(type)) {
        case Holding::Text: return readText();
        case Holding::Integer: return parseInteger(readText(), type);
        case Holding::Boolean: return parseBoolean(readText());
        case Holding::Real: return parseDouble(readText());
        case Holding::Enumeration: {
            // An enumeration is held as the position of its name in values(): with the values A,
            // B, C the text "B" gives 1. An unknown name gives -1 and is refused.
            const QString text = readText().trimmed();
            const qsizetype position = static_cast<const EnumType&>(type).values().indexOf(text);
            if (position < 0)
                fail(QStringLiteral("\"%1\" não é um valor de %2").arg(text.left(40), type.name()));
            return qint64(position);
        }
        case Holding::Variant: {
            // The type is read first because readText() leaves the start tag and its attributes
            // behind.
            const QString schemaType = declaredSchemaType();
            return parseVariant(readText(), schemaType);
        }
        case Holding::Decimal: return std::make_unique<TXSDecimal>(readText());
        case Holding::DateTime: return std::make_unique<TXSDateTime>(readText());
        case Holding::Bytes: return parseBase64(readText());
        case Holding::Object: return readObject(type);
        case Holding::Document: return readDocument();
        case Holding::Nothing:
            fail(QStringLiteral("o %1 em %2 não tem descrição conhecida").arg(describe(type), here()));
        default: break;
        }
        // What is left are the array kinds; the cast depends on the other kinds having been
        // handled above.
        return readArray(static_cast<const ArrayType&>(type), items);
    }

    // The items of a wrapped array, up to its end.
    Value readArray(const ArrayType& array, const Items& items)
    {
        const SoapType& item = array.item();
        ObjectArray objects;
        QStringList texts;
        QList<qint64> numbers;
        QVariantList variants;
        QByteArray bytes;
        while (nextTag() == Token::StartElement) {
            // In remote-procedure style the items' element names are not checked, and items are
            // taken by position.
            if (!rpc_ && !is(items.ns, items.name))
                fail(QStringLiteral("esperava um item %1 e veio %2").arg(items.name, here()));
            // Nil is allowed for an item at this point; whether it can be kept depends on the item
            // type. A nil object becomes a null entry and a nil variant an empty QVariant, so
            // later items keep their positions. For the remaining types nil is refused.
            Value v = readValue(item, true);
            if (auto* object = std::get_if<std::unique_ptr<TRemotable>>(&v))
                objects.push_back(std::move(*object));
            else if (holdingOf(item) == Holding::Object)
                objects.push_back(nullptr);
            else if (auto* text = std::get_if<QString>(&v))
                texts.push_back(*text);
            else if (auto* number = std::get_if<qint64>(&v))
                numbers.push_back(*number);
            else if (auto* variant = std::get_if<QVariant>(&v))
                variants.push_back(*variant);
            else if (holdingOf(item) == Holding::Variant)
                variants.push_back(QVariant());
            else
                fail(QStringLiteral("um item de %1 veio nil").arg(array.name()));
        }
        // The list is chosen by the array type, not by what was found, so an array without items
        // still yields an empty list of the right kind.
        switch (holdingOf(array)) {
        case Holding::Objects: return objects;
        case Holding::Texts: return texts;
        case Holding::Integers: return numbers;
        case Holding::Variants: return variants;
        default: fail(QStringLiteral("o %1 não tem descrição conhecida").arg(describe(array)));
        }
    }

    // The members of a contract, in their order, up to the contract's end element.
    void readMembers(TRemotable& object)
    {
        const ContractClass& c = object.classType();
        if (!c.membersKnown())
            fail(QStringLiteral("os membros da classe %1 não são todos conhecidos").arg(c.name()));
        // t is one tag of lookahead: it stays unconsumed until a member matches. With members a, b
        // (optional) and c and the elements a and c, b fails to match, is passed over, and c is
        // compared with the same tag.
        Token t = nextTag();
        for (int i = 0; i < c.memberCount(); ++i) {
            const Member& m = c.member(i);
            const QString ns = op_.elementNamespace(c, i);
            // A member marked Reference takes its element name from its type, as
            // elementNamespace() takes the namespace from it.
            const QString name = m.has(flags::Reference) ? op_.qualifiedName(*m.type).second : m.name;
            if (t != Token::StartElement || !is(ns, name)) {
                if (!m.has(flags::Optional))
                    fail(QStringLiteral("falta o elemento %1 de %2").arg(name, c.name()));
                continue;
            }
            const Holding holding = holdingOf(*m.type);
            if (m.has(flags::Unbounded)) {
                ObjectArray items;
                // Collects the repeated elements and stops at the first tag that does not match.
                // That tag is already the lookahead for the next member, so the branch continues
                // without the nextTag() at the end of the loop.
                for (; t == Token::StartElement && is(ns, name); t = nextTag()) {
                    Value v = readValue(static_cast<const ArrayType&>(*m.type).item(), m.has(flags::Nillable));
                    auto* item = std::get_if<std::unique_ptr<TRemotable>>(&v);
                    items.push_back(item ? std::move(*item) : nullptr);
                }
                object.assign(i, std::move(items));
                continue;
            }
            Items items;
            // Only array members need item names. Asking for others would be wrong, because
            // itemName() casts the member's type to an array.
            if (holding == Holding::Objects || holding == Holding::Texts || holding == Holding::Integers
                || holding == Holding::Variants)
                items = {m.has(flags::Unqualified) || rpc_ ? QString() : op_.qualifiedName(*m.type).first,
                         op_.itemName(c, i)};
            Value v = readValue(*m.type, m.has(flags::Nillable), items);
            // A nil object is written down as absent; a nil value leaves the member unspecified.
            if (!std::holds_alternative<std::monostate>(v))
                object.assign(i, std::move(v));
            else if (holding == Holding::Object || holding == Holding::Decimal || holding == Holding::DateTime
                     || holding == Holding::Document)
                object.assign(i, emptyObject(holding));
            // readValue() ended on the member's end tag, so this fetches the lookahead for the
            // next member.
            t = nextTag();
        }
        // An unknown element ends here, and so does a known one that is repeated or comes after
        // its place in the order.
        if (t != Token::EndElement)
            fail(QStringLiteral("elemento inesperado %1 em %2").arg(here(), c.name()));
    }

    // The null pointer must have the type that belongs to the holding, since that type selects the
    // alternative of Value that assign() receives.
    static Value emptyObject(Holding holding)
    {
        switch (holding) {
        case Holding::Decimal: return std::unique_ptr<TXSDecimal>();
        case Holding::DateTime: return std::unique_ptr<TXSDateTime>();
        case Holding::Document: return XMLDocumentRef();
        default: return std::unique_ptr<TRemotable>();
        }
    }

    // The children of a fault are unqualified in SOAP 1.1 and are taken in whatever order they
    // come. Others, such as detail, are skipped. The exception is thrown at the fault's end tag,
    // so the rest of the envelope is not read.
    [[noreturn]] void readFault()
    {
        QString code;
        QString text;
        while (nextTag() == Token::StartElement) {
            if (r_.namespaceUri().isEmpty() && r_.name() == u"faultcode")
                code = readText().trimmed();
            else if (r_.namespaceUri().isEmpty() && r_.name() == u"faultstring")
                text = readText();
            else
                skipElement();
        }
        throw ERemotableException(code, text);
    }

    const SoapOperation& op_;
    bool rpc_;
    QXmlStreamReader r_;
    int depth_ = 0;
    // The namespace declarations of the open elements, outermost first; the last entry belongs to
    // the current element. It grows and shrinks together with depth_.
    std::vector<QXmlStreamNamespaceDeclarations> scopes_;
};

} // namespace

std::unique_ptr<TRemotable> readEnvelope(const SoapOperation& operation, std::shared_ptr<const ContractClass> message,
                                         QByteArrayView envelope)
{
    // A new reader for each envelope starts with depth and scopes empty.
    return EnvelopeReader(operation, envelope).read(std::move(message));
}

} // namespace kavro::soap
