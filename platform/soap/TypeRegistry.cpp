/*
 * Records which XML namespace and name each described type is registered under, and the external
 * text attached to class members. Entries are stored once, and the indexes by type address, XML
 * name and member hold pointers to them, so stored elements must keep their addresses.
 * Registration takes the lock exclusively and the first one wins; lookups share it.
 */
#include "TypeRegistry.h"

#include <QRegularExpression>
#include <mutex>

namespace kavro::soap {

namespace {

QString xmlKey(const QString& xmlNamespace, const QString& xmlName)
{
    // The separator keeps pairs apart that would join to the same text: "ab" with "c" and "a" with
    // "bc" give different keys.
    return xmlNamespace + u'\n' + xmlName;
}

} // namespace

TypeRegistry::TypeRegistry()
{
    for (const BuiltinType* type : xs::all())
        RegisterXSInfo(*type, XMLSchemaNamespace);
}

void TypeRegistry::add(TypeEntry entry)
{
    std::unique_lock guard(lock_);
    std::vector<const TypeEntry*>& ofType = byType_[entry.type];
    // A type may have several entries under different names, but a repeated name is ignored even
    // if its namespace differs. A registration without a name counts only when the type has no
    // entry yet.
    for (const TypeEntry* existing : ofType)
        if (entry.name.isEmpty() || existing->name == entry.name)
            return;
    if (entry.name.isEmpty())
        entry.name = entry.type->name();
    const TypeEntry& stored = entries_.emplace_back(std::move(entry));
    ofType.push_back(&stored);
    byXmlName_[xmlKey(stored.xmlNamespace, stored.xmlName())].push_back(&stored);
}

void TypeRegistry::RegisterXSClass(const ContractClass& contractClass, const QString& xmlNamespace, const QString& name,
                                   const QString& externalName, bool isScalar, TObjectMultiReference multiReference)
{
    add(TypeEntry{&contractClass, xmlNamespace, name, externalName, true, isScalar, multiReference});
}

void TypeRegistry::RegisterXSInfo(const SoapType& type, const QString& xmlNamespace, const QString& name,
                                  const QString& externalName)
{
    add(TypeEntry{&type, xmlNamespace, name, externalName});
}

void TypeRegistry::RegisterExternalPropName(const ContractClass& contractClass, const QString& member,
                                            const QString& externalText)
{
    std::unique_lock guard(lock_);
    auto& ofClass = byMember_[&contractClass];
    // The first text for a member stays. The member name is not compared with the class's own
    // members.
    if (ofClass.contains(member))
        return;
    const MemberEntry& stored = members_.emplace_back(MemberEntry{&contractClass, member, externalText});
    ofClass.emplace(member, &stored);
}

const TypeEntry* TypeRegistry::entryOf(const SoapType& type) const
{
    std::shared_lock guard(lock_);
    const auto found = byType_.find(&type);
    // With several entries the earliest registered one answers.
    return found == byType_.end() || found->second.empty() ? nullptr : found->second.front();
}

std::vector<const TypeEntry*> TypeRegistry::find(const QString& xmlNamespace, const QString& xmlName) const
{
    std::shared_lock guard(lock_);
    const auto found = byXmlName_.find(xmlKey(xmlNamespace, xmlName));
    // Returns a copy of the list, in registration order, so the caller can walk it after the lock
    // is released.
    return found == byXmlName_.end() ? std::vector<const TypeEntry*>{} : found->second;
}

std::optional<QString> TypeRegistry::externalPropName(const ContractClass& contractClass, const QString& member) const
{
    std::shared_lock guard(lock_);
    // Looks at exactly this class; a text registered for a base class is not found through a
    // derived one.
    const auto ofClass = byMember_.find(&contractClass);
    if (ofClass == byMember_.end())
        return std::nullopt;
    const auto entry = ofClass->second.find(member);
    if (entry == ofClass->second.end())
        return std::nullopt;
    return entry->second->externalText;
}

std::optional<QString> TypeRegistry::arrayItemName(const ContractClass& contractClass, const QString& member) const
{
    // Takes no lock itself, since externalPropName does and the same thread must not lock twice.
    const auto text = externalPropName(contractClass, member);
    return text ? attributeValue(*text, u"ArrayItemName") : std::nullopt;
}

std::vector<TypeEntry> TypeRegistry::entries() const
{
    std::shared_lock guard(lock_);
    return {entries_.begin(), entries_.end()};
}

std::vector<MemberEntry> TypeRegistry::memberEntries() const
{
    std::shared_lock guard(lock_);
    return {members_.begin(), members_.end()};
}

size_t TypeRegistry::size() const
{
    std::shared_lock guard(lock_);
    return entries_.size();
}

std::optional<QString> attributeValue(QStringView text, QStringView name)
{
    // The name must start the text or follow a bracket, comma or whitespace, so asking for
    // ItemName does not match inside ArrayItemName="x". An empty pair of quotes yields an empty
    // string, not nullopt.
    const QRegularExpression pattern(
        QStringLiteral("(?:^|[\\[,\\s])%1=\"([^\"]*)\"").arg(QRegularExpression::escape(name.toString())));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

TypeRegistry& RemClassRegistry()
{
    // Built on the first call, so units that register during static initialization find it ready,
    // with the built-in types already entered.
    static TypeRegistry registry;
    return registry;
}

} // namespace kavro::soap
