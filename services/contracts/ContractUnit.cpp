/*
 * Collects the types and interfaces of one SOAP contract and later hands them to the registries.
 * The declare methods for types end in keep(), which records a type in three places: the owner
 * list, the table by name and the ordered list of declarations. operation() resolves type names
 * against that table at once, so types must be declared before the operations that use them.
 * registerIn() finally replays the interfaces, their metadata and the declarations in order.
 */
#include "ContractUnit.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TypeRegistry.h"

namespace kavro::contracts {

using namespace soap;

// The four short forms differ only in their flags: required, optional, nillable, or both of the
// last two. Each stores the address of the type, which must therefore outlive the member.
Member req(QString name, const SoapType& type, QString itemName)
{
    return {std::move(name), &type, 0, std::move(itemName)};
}
Member opt(QString name, const SoapType& type, QString itemName)
{
    return {std::move(name), &type, flags::Optional, std::move(itemName)};
}
Member nil(QString name, const SoapType& type, QString itemName)
{
    return {std::move(name), &type, flags::Nillable, std::move(itemName)};
}
Member optNil(QString name, const SoapType& type, QString itemName)
{
    return {std::move(name), &type, flags::Optional | flags::Nillable, std::move(itemName)};
}

Member member(QString name, const SoapType& type, unsigned flags, QString itemName)
{
    return {std::move(name), &type, flags, std::move(itemName)};
}

ContractUnit::ContractUnit(QString name) : name_(std::move(name)) {}

// The types and interfaces are destroyed with the unit, and the references that the declare
// methods returned end with them.
ContractUnit::~ContractUnit() = default;

template <class T> const T& ContractUnit::keep(std::unique_ptr<T> type, QString xmlNamespace, QString externalName)
{
    // The check comes before anything is stored, so a duplicate throws and leaves the unit as it
    // was.
    if (find(type->name()))
        throw ESOAPError(QStringLiteral("A unidade %1 declara %2 duas vezes.").arg(name_, type->name()));
    const T& kept = *type;
    // An external name is kept only where it differs: "RetornoModelo" given for a type of that
    // name is cleared, "RetornoInsereSMP" for "RetornoInsereSMP2" stays.
    if (externalName == kept.name())
        externalName.clear();
    declarations_.push_back(Declaration{&kept, std::move(xmlNamespace), std::move(externalName)});
    // The key is a view and copies no text, so the table relies on the type staying in owned_.
    // That list holds pointers; when it grows the objects do not move, and earlier references
    // remain valid.
    byName_.insert(QStringView(kept.name()), &kept);
    owned_.push_back(std::move(type));
    return kept;
}

const ContractClass& ContractUnit::declareClass(ClassDescription description)
{
    auto contractClass = std::make_unique<ContractClass>(description.name, name_, description.base,
                                                         std::move(description.members), description.membersKnown);
    return keep(std::move(contractClass), std::move(description.xmlNamespace), std::move(description.xmlName));
}

const ContractClass& ContractUnit::declareUnlisted(QString name, QString xmlNamespace, QString xmlName)
{
    return declareClass({.name = std::move(name),
                         .xmlName = std::move(xmlName),
                         .xmlNamespace = std::move(xmlNamespace),
                         .membersKnown = false});
}

// Declares a class derived from typeClass that goes by the same XML name and namespace. typeClass
// must already be declared in this unit, since its declaration is read without a null check.
const ContractClass& ContractUnit::declareElement(QString name, const ContractClass& typeClass)
{
    const Declaration* of = declarationOf(typeClass);
    return declareClass(
        {.name = std::move(name), .xmlName = of->xmlName(), .xmlNamespace = of->xmlNamespace, .base = &typeClass});
}

const ArrayType& ContractUnit::declareArray(QString name, QString xmlNamespace, const SoapType& item, QString xmlName)
{
    return keep(std::make_unique<ArrayType>(std::move(name), name_, item), std::move(xmlNamespace), std::move(xmlName));
}

const EnumType& ContractUnit::declareEnum(QString name, QString xmlNamespace, QStringList values)
{
    return keep(std::make_unique<EnumType>(std::move(name), name_, std::move(values)), std::move(xmlNamespace), {});
}

const TextType& ContractUnit::declareText(QString name, QString xmlNamespace)
{
    return keep(std::make_unique<TextType>(std::move(name), name_), std::move(xmlNamespace), {});
}

// Returns one object for each pair of XML name and namespace, however often it is asked for. The
// object is owned by the unit but enters neither the name table nor the declarations: find() does
// not see it and registerIn() does not register it.
const UnresolvedType& ContractUnit::unresolved(QString xmlName, QString xmlNamespace)
{
    for (const auto& type : owned_)
        if (type->kind() == TypeKind::Unresolved && type->name() == xmlName
            && static_cast<const UnresolvedType&>(*type).xmlNamespace() == xmlNamespace)
            return static_cast<const UnresolvedType&>(*type);
    auto type = std::make_unique<UnresolvedType>(std::move(xmlName), name_, std::move(xmlNamespace));
    const UnresolvedType& kept = *type;
    owned_.push_back(std::move(type));
    return kept;
}

const InterfaceType& ContractUnit::declareInterface(InterfaceDescription description)
{
    // The operations move into the InterfaceType while the name is copied, because the description
    // is stored too and registerIn() reads its remaining fields. Read the operations from the
    // interface, not from the stored description.
    auto intf =
        std::make_unique<InterfaceType>(description.name, name_, description.guid, std::move(description.operations));
    const InterfaceType& kept = *intf;
    interfaces_.push_back(DeclaredInterface{std::move(intf), std::move(description), std::nullopt});
    return kept;
}

void ContractUnit::setMetadata(const InterfaceType& intf, std::vector<OperationMetadata> metadata)
{
    // The interface is matched by address. One that belongs to another unit changes nothing, and a
    // second call replaces the earlier metadata.
    for (DeclaredInterface& declared : interfaces_)
        if (declared.intf.get() == &intf)
            declared.metadata = std::move(metadata);
}

// The pointer leads into a vector: use it before the next declaration or registerLast(), either of
// which may move the entries.
const ContractUnit::Declaration* ContractUnit::declarationOf(const SoapType& type) const
{
    for (const Declaration& d : declarations_)
        if (d.type == &type)
            return &d;
    return nullptr;
}

const SoapType* ContractUnit::find(QStringView name) const
{
    return byName_.value(name, nullptr);
}

const SoapType& ContractUnit::type(QStringView name) const
{
    // The unit's own types come first, so a declared type hides a built-in one of the same name.
    if (const SoapType* declared = find(name))
        return *declared;
    for (const BuiltinType* builtin : xs::all())
        if (builtin->name() == name)
            return *builtin;
    throw ESOAPError(QStringLiteral("A unidade %1 não declara o tipo %2.").arg(name_, name.toString()));
}

const SoapType& ContractUnit::resolve(QStringView name)
{
    // The hook runs before the built-in types are tried, so an override is also asked for names
    // such as "int" and must return null for those it does not provide. type() then finds the
    // built-in one or throws.
    if (!find(name))
        if (const SoapType* declared = declareOnDemand(name))
            return *declared;
    return type(name);
}

const SoapType* ContractUnit::declareOnDemand(QStringView)
{
    return nullptr;
}

const ContractClass& ContractUnit::contractClass(QStringView name) const
{
    const SoapType& found = type(name);
    // The cast below is valid only after this check; a name such as "int" is found but ends in the
    // exception.
    if (found.kind() != TypeKind::Class)
        throw ESOAPError(QStringLiteral("%1 da unidade %2 não é uma classe.").arg(name.toString(), name_));
    return static_cast<const ContractClass&>(found);
}

const InterfaceType& ContractUnit::interfaceType(QStringView name) const
{
    for (const DeclaredInterface& declared : interfaces_)
        if (declared.intf->name() == name)
            return *declared.intf;
    throw ESOAPError(QStringLiteral("A unidade %1 não declara a interface %2.").arg(name_, name.toString()));
}

Operation ContractUnit::operation(QString name, std::vector<ParamDescription> parameters, QString result)
{
    Operation op{std::move(name)};
    for (ParamDescription& p : parameters)
        op.parameters.push_back(Parameter{std::move(p.name), &resolve(p.type), p.direction, p.nullable});
    // An empty result name means that the operation returns nothing; looking it up would throw.
    if (!result.isEmpty())
        op.result = &resolve(result);
    return op;
}

// Looks up no type, so it also works for an operation whose types the unit does not declare.
Operation ContractUnit::nameOnly(QString name)
{
    return Operation{std::move(name), {}, nullptr, false};
}

Operation ContractUnit::textOperation(QString name, const QStringList& parameters)
{
    std::vector<ParamDescription> descriptions;
    for (const QString& parameter : parameters)
        descriptions.push_back(ParamDescription{parameter, QStringLiteral("string")});
    return operation(std::move(name), std::move(descriptions), QStringLiteral("string"));
}

// Moves a type to the end of the registration order: A, B, C becomes B, C, A for A. Only
// declarations_ changes. A type without a declaration, such as an unresolved one, is passed over
// silently.
void ContractUnit::registerLast(const SoapType& type)
{
    for (auto it = declarations_.begin(); it != declarations_.end(); ++it) {
        if (it->type == &type) {
            // Copied before erase() destroys the entry. The iterator is invalid from then on,
            // hence the return straight after the move.
            Declaration moved = *it;
            declarations_.erase(it);
            declarations_.push_back(std::move(moved));
            return;
        }
    }
}

// The known parameters are resolved as usual, so their types must exist; the flag then marks the
// list as incomplete.
Operation ContractUnit::someParameters(QString name, std::vector<ParamDescription> known)
{
    Operation op = operation(std::move(name), std::move(known));
    op.signatureKnown = false;
    return op;
}

void ContractUnit::registerIn(TypeRegistry& types, InvokableRegistry& interfaces) const
{
    for (const DeclaredInterface& declared : interfaces_) {
        const InterfaceDescription& description = declared.description;
        interfaces.RegisterInterface(*declared.intf, description.xmlNamespace, description.wsdlEncoding, {}, {});
        interfaces.RegisterDefaultSOAPAction(*declared.intf, description.defaultSOAPAction);
        if (description.document)
            interfaces.RegisterInvokeOptions(*declared.intf, TIntfInvokeOption::ioDocument);
    }
    // Runs after the first loop, so each interface is already registered when details of its
    // methods and parameters are added.
    for (const DeclaredInterface& declared : interfaces_) {
        if (!declared.metadata)
            continue;
        for (const OperationMetadata& op : *declared.metadata) {
            interfaces.RegisterMethodInfo(*declared.intf, op.operation, {},
                                          QStringLiteral("[ReturnName=\"%1\"]").arg(op.returnName), op.flags);
            for (const ParamMetadata& p : op.entries)
                interfaces.RegisterParamInfo(*declared.intf, op.operation, p.name, {}, p.extraText, p.flags);
        }
    }
    for (const Declaration& d : declarations_) {
        // An entry skipped here can still be found by name and used in operations; it just never
        // reaches the type registry.
        if (!d.registered())
            continue;
        if (d.type->kind() != TypeKind::Class) {
            types.RegisterXSInfo(*d.type, d.xmlNamespace, d.type->name(), d.externalName);
            continue;
        }
        const auto& contractClass = static_cast<const ContractClass&>(*d.type);
        types.RegisterXSClass(contractClass, d.xmlNamespace, contractClass.name(), d.externalName);
        // The item name of an array member is attached to the class that declares the member. For
        // Pontos in SMPModeloIntegracao2 the text is [ArrayItemName="SMPPontoModeloIntegracao"];
        // members without an item name add nothing.
        for (const Member& m : contractClass.ownMembers())
            if (!m.itemName.isEmpty())
                types.RegisterExternalPropName(contractClass, m.name,
                                               QStringLiteral("[ArrayItemName=\"%1\"]").arg(m.itemName));
    }
}

} // namespace kavro::contracts
