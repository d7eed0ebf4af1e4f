/*
 * Builds the message classes of one operation from the registries and uses them to write and read
 * its envelopes. The constructor does the checks and lookups once; the const methods then work
 * from the stored results. The writer and reader call back into the object for element names and
 * namespaces, and it tells its own two message classes from registered contracts by their address.
 * The type registry and the interface are held by reference and must outlive the object, while the
 * interface registry is used only during construction.
 */
#include "SoapOperation.h"

#include "platform/soap/InvokableRegistry.h"
#include "SoapEnvelope.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TypeRegistry.h"

namespace kavro::soap {

namespace {

// The class among `c` and its bases that declares member `index`.
const ContractClass& declaringClass(const ContractClass& c, int index)
{
    const ContractClass* owner = &c;
    // Inherited members are numbered before a class's own. With firstOwnIndex() at 3, member 2
    // belongs to a base and member 3 to the class itself, so the walk goes up until the index is
    // no longer below the first own one.
    while (owner->base() && index < owner->firstOwnIndex())
        owner = owner->base();
    return *owner;
}

bool isLatin1(const QString& encoding)
{
    return encoding.compare(u"ISO-8859-1", Qt::CaseInsensitive) == 0;
}

} // namespace

SoapOperation::SoapOperation(const TypeRegistry& types, const InvokableRegistry& interfaces, const InterfaceType& intf,
                             QStringView operation)
    : types_(types), intf_(intf), operation_(operation.toString())
{
    const auto entry = interfaces.entryOf(intf);
    if (!entry)
        throw ESOAPError(
            QStringLiteral("A interface %1 da unidade %2 não está registrada.").arg(intf.name(), intf.unit()));
    const Operation* op = intf.operation(operation);
    if (!op)
        throw ESOAPError(QStringLiteral("A interface %1 não tem a operação %2.").arg(intf.name(), operation_));
    // Without the parameter types no message class can be built, so the operation is refused here
    // and not at the first message.
    if (!op->signatureKnown)
        throw ESOAPError(
            QStringLiteral("Os parâmetros da operação %1.%2 não são conhecidos.").arg(intf.name(), operation_));
    // An empty encoding passes this check, and contentType() then announces utf-8.
    if (!entry->wsdlEncoding.isEmpty() && !isLatin1(entry->wsdlEncoding)
        && entry->wsdlEncoding.compare(u"UTF-8", Qt::CaseInsensitive) != 0)
        throw ESOAPError(
            QStringLiteral("A codificação %1 da interface %2 não é aceita.").arg(entry->wsdlEncoding, intf.name()));
    namespace_ = entry->xmlNamespace;
    encoding_ = entry->wsdlEncoding;
    document_ = entry->options.contains(TIntfInvokeOption::ioDocument);
    soapAction_ = interfaces.soapAction(intf, operation_).value_or(QString());

    // A parameter entry names the namespace of the parameter's type; it must be the one the type
    // is registered under.
    const auto fromEntry = [&](const QString& name, const SoapType& type, unsigned allowed) {
        Member m{name, &type, 0, {}};
        if (const auto p = interfaces.paramInfo(intf, operation_, name)) {
            // The mask drops flags the caller does not allow. Both callers leave out Optional, so
            // a parameter entry cannot make a member optional.
            m.flags = p->flags & allowed;
            m.itemName = attributeValue(p->extraText, u"ArrayItemName").value_or(QString());
            const auto ns = attributeValue(p->extraText, u"Namespace");
            const TypeEntry* registered = types.entryOf(type);
            // The namespaces are compared only when the entry names one and the type is
            // registered; otherwise there is nothing to contradict.
            if (ns && registered && registered->xmlNamespace != *ns)
                throw ESOAPError(
                    QStringLiteral("O parâmetro %1 de %2.%3 diz o namespace %4, mas %5 está registrado em %6.")
                        .arg(name, intf.name(), operation_, *ns, type.name(), registered->xmlNamespace));
        }
        return m;
    };

    std::vector<Member> in;
    std::vector<Member> out;
    // The result goes in before the out parameters because the reader expects members in the order
    // of the class.
    if (op->result) {
        const auto method = interfaces.methodInfo(intf, operation_);
        const QString returnName =
            method ? attributeValue(method->extraText, u"ReturnName").value_or(QString()) : QString();
        // A registered ReturnName wins. Without one, an operation GetPrice has the result element
        // "GetPriceResult" in document style and "return" in remote-procedure style.
        const QString name = !returnName.isEmpty() ? returnName
            : document_                            ? operation_ + QStringLiteral("Result")
                                                   : QStringLiteral("return");
        Member result = fromEntry(name, *op->result, flags::Nillable | flags::Unqualified);
        // The method entry's flags are added to those of the parameter entry, and here Optional is
        // let through: a result may be absent where a parameter may not.
        if (method)
            result.flags |= method->flags & (flags::Optional | flags::Nillable | flags::Unqualified);
        out.push_back(std::move(result));
    }
    for (const Parameter& p : op->parameters) {
        Member m = fromEntry(p.name, *p.type, flags::Nillable | flags::Unqualified);
        // An in-out parameter passes both tests, so it is copied into the request first and moved
        // into the response after; the other order would copy an emptied member.
        if (p.direction != ParamDirection::Out)
            in.push_back(m);
        if (p.direction != ParamDirection::In)
            out.push_back(std::move(m));
    }
    // The class names double as element names: the reader looks for a wrapper called like the
    // operation, or like it with "Response" added.
    request_ = std::make_shared<ContractClass>(operation_, intf.unit(), nullptr, std::move(in));
    response_ =
        std::make_shared<ContractClass>(operation_ + QStringLiteral("Response"), intf.unit(), nullptr, std::move(out));
}

SoapOperation::~SoapOperation() = default;

QString SoapOperation::contentType() const
{
    return QStringLiteral("text/xml; charset=%1").arg(encoding_.isEmpty() ? QStringLiteral("utf-8") : encoding_);
}

std::unique_ptr<TRemotable> SoapOperation::newRequest() const
{
    return std::make_unique<TRemotable>(request_);
}

QByteArray SoapOperation::write(const TRemotable& message, const ContractClass& messageClass) const
{
    // The class is compared by address, not by name. A message made by another SoapOperation for
    // the same operation is therefore refused, as is a response passed to writeRequest().
    if (&message.classType() != &messageClass)
        throw ESOAPError(QStringLiteral("A mensagem dada (%1) não é da operação %2.%3.")
                             .arg(message.classType().name(), intf_.name(), operation_));
    return writeEnvelope(*this, message, encoding_);
}

QByteArray SoapOperation::writeRequest(const TRemotable& request) const
{
    return write(request, *request_);
}

std::unique_ptr<TRemotable> SoapOperation::readResponse(QByteArrayView envelope) const
{
    return readEnvelope(*this, response_, envelope);
}

std::unique_ptr<TRemotable> SoapOperation::newResponse() const
{
    return std::make_unique<TRemotable>(response_);
}

QByteArray SoapOperation::writeResponse(const TRemotable& response) const
{
    return write(response, *response_);
}

std::unique_ptr<TRemotable> SoapOperation::readRequest(QByteArrayView envelope) const
{
    return readEnvelope(*this, request_, envelope);
}

std::pair<QString, QString> SoapOperation::qualifiedName(const SoapType& type) const
{
    // Built-in types live in the XML Schema namespace and need no registration, so they are
    // answered before the registry is asked.
    if (type.kind() == TypeKind::Builtin)
        return {XMLSchemaNamespace, type.name()};
    if (const TypeEntry* entry = types_.entryOf(type))
        return {entry->xmlNamespace, entry->xmlName()};
    throw ESOAPError(QStringLiteral("O %1 da unidade %2 não está registrado: seu namespace não é conhecido.")
                         .arg(describe(type), type.unit()));
}

QString SoapOperation::elementNamespace(const ContractClass& contractClass, int member) const
{
    const Member& m = contractClass.member(member);
    if (!document_ || m.has(flags::Unqualified))
        return {};
    // Members of the two message classes are parameters and take the interface's namespace. These
    // classes are not looked up in the type registry, so this test must come before the calls to
    // qualifiedName().
    if (&contractClass == request_.get() || &contractClass == response_.get())
        return namespace_;
    if (m.has(flags::Reference))
        return qualifiedName(*m.type).first;
    // An inherited member takes the namespace of the class that declares it, which can differ from
    // that of the derived class.
    return qualifiedName(declaringClass(contractClass, member)).first;
}

QString SoapOperation::itemName(const ContractClass& contractClass, int member) const
{
    const Member& m = contractClass.member(member);
    // Item names of parameters were stored in the member by the constructor; those of contracts
    // are registered under the declaring class.
    if (&contractClass == request_.get() || &contractClass == response_.get()) {
        if (!m.itemName.isEmpty())
            return m.itemName;
    } else if (const auto registered = types_.arrayItemName(declaringClass(contractClass, member), m.name)) {
        return *registered;
    }
    // An unbounded member has no wrapping element, so each item carries the member's own name.
    if (m.has(flags::Unbounded))
        return m.name;
    // The cast requires an array-typed member. An unresolved item type is not looked up in the
    // registry and gives its own name; for others the XML name is used.
    const SoapType& item = static_cast<const ArrayType&>(*m.type).item();
    return item.kind() == TypeKind::Unresolved ? item.name() : qualifiedName(item).second;
}

} // namespace kavro::soap
