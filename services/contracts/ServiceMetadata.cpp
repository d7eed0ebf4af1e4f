/*
 * Registers an interface and derives from its operations the metadata that goes with them. Each
 * parameter is sorted by the kind of its type into an entry, into nothing, or into a note on the
 * unit when its namespace cannot be found. The result's entry is added after those of the
 * parameters. An empty namespace string is the signal for "not known" throughout.
 */
#include "ServiceMetadata.h"

#include "Namespaces.h"
#include "platform/soap/TRemotable.h"

namespace kavro::contracts {

using namespace soap;

namespace {

// The namespace a unit registers a type in; empty where not known.
QString namespaceOf(const ContractUnit& unit, const SoapType& type)
{
    // An unresolved type carries its own namespace, so it is asked directly instead of through the
    // unit's declarations.
    if (type.kind() == TypeKind::Unresolved)
        return static_cast<const UnresolvedType&>(type).xmlNamespace();
    const ContractUnit::Declaration* declared = unit.declarationOf(type);
    return declared ? declared->xmlNamespace : QString();
}

QString xmlNameOf(const ContractUnit& unit, const SoapType& type)
{
    // A type without a declaration goes by its own name, so an array can still name its items.
    const ContractUnit::Declaration* declared = unit.declarationOf(type);
    return declared ? declared->xmlName() : type.name();
}

// The entry of one parameter; none for a plain value, absent namespace noted in `unknown`.
std::optional<ParamMetadata> entryOf(const ContractUnit& unit, const Parameter& p, QString& unknown)
{
    const auto inNamespace = [&](QString extra, unsigned flags) -> std::optional<ParamMetadata> {
        const QString ns = namespaceOf(unit, *p.type);
        if (ns.isEmpty()) {
            unknown = QStringLiteral("parâmetro %1: o namespace de %2 não é conhecido").arg(p.name, p.type->name());
            return std::nullopt;
        }
        // The two-argument arg() fills both places in one pass, so a percent sign inside the
        // namespace is not taken for a placeholder. Namespace N with item CTe gives
        // [Namespace="N", ArrayItemName="CTe"].
        return ParamMetadata{p.name, QStringLiteral("[Namespace=\"%1\"%2]").arg(ns, extra), flags};
    };
    switch (p.type->kind()) {
    case TypeKind::Class:
    case TypeKind::Unresolved: return inNamespace({}, flags::Nillable);
    case TypeKind::Enumeration: return inNamespace({}, 0);
    case TypeKind::Array:
        // Raw bytes have the array kind but no items to name, so they leave before ArrayItemName
        // is built.
        if (holdingOf(*p.type) == Holding::Bytes)
            return inNamespace({}, 0);
        return inNamespace(QStringLiteral(", ArrayItemName=\"%1\"")
                               .arg(xmlNameOf(unit, static_cast<const ArrayType&>(*p.type).item())),
                           flags::Nillable);
    case TypeKind::Text: return ParamMetadata{p.name, {}, flags::Nillable};
    case TypeKind::Builtin: break;
    }
    if (holdingOf(*p.type) == Holding::Text || p.nullable)
        return ParamMetadata{p.name, {}, flags::Nillable};
    // Returning nothing with `unknown` still empty tells the caller that no entry is needed, so
    // nothing is noted.
    return std::nullopt;
}

} // namespace

std::vector<OperationMetadata> documentMetadata(ContractUnit& unit, const InterfaceType& intf,
                                                const std::optional<QString>& resultNamespace)
{
    std::vector<OperationMetadata> all;
    for (const Operation& op : intf.operations()) {
        OperationMetadata m{op.name, op.name + QStringLiteral("Result"), flags::Optional | flags::Nillable, {}};
        const auto note = [&](const QString& what) {
            unit.noteUnknownMetadata(QStringLiteral("%1.%2, %3").arg(intf.name(), op.name, what));
        };
        if (!op.signatureKnown)
            note(op.parameters.empty() ? QStringLiteral("parâmetros: a assinatura da operação não é conhecida")
                                       : QStringLiteral("parâmetros: só alguns são conhecidos"));
        for (const Parameter& p : op.parameters) {
            QString unknown;
            if (auto entry = entryOf(unit, p, unknown))
                m.entries.push_back(std::move(*entry));
            else if (!unknown.isEmpty())
                note(unknown);
        }
        // A given resultNamespace wins even when it is empty, and is then noted as unknown.
        // op.result may be null here, unlike a parameter's type.
        const QString ns = resultNamespace ? *resultNamespace : op.result ? namespaceOf(unit, *op.result) : QString();
        if (ns.isEmpty())
            note(QStringLiteral("resultado %1: o namespace de %2 não é conhecido")
                     .arg(m.returnName, op.result ? op.result->name() : QStringLiteral("?")));
        else
            m.entries.push_back(
                ParamMetadata{m.returnName, QStringLiteral("[Namespace=\"%1\"]").arg(ns), flags::Nillable});
        all.push_back(std::move(m));
    }
    return all;
}

const InterfaceType& declareToolkitService(ContractUnit& unit, QString name, QUuid guid,
                                           std::vector<Operation> operations,
                                           const std::optional<QString>& resultNamespace)
{
    // Must be built before name is moved into the description below.
    const QString action = ns::toolkitDefault() + name + QStringLiteral("/%operationName%");
    const InterfaceType& intf = unit.declareInterface(InterfaceDescription{
        std::move(name), guid, ns::toolkitDefault(), QStringLiteral("utf-8"), action, true, std::move(operations)});
    // Needs the registered interface, since the metadata is worked out by walking its operations.
    unit.setMetadata(intf, documentMetadata(unit, intf, resultNamespace));
    return intf;
}

} // namespace kavro::contracts
