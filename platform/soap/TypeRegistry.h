#pragma once
// The SOAP runtime's type registry: which namespace and XML name every remotable class, array,
// enumeration and text type travels under, and the external texts of class members (the item
// name of an array-valued member). The registry lives as long as its owner; entries are never
// removed or changed. Registration and look-ups may run on any thread: the registry locks.

#include "SoapTypes.h"

#include <QString>
#include <deque>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace kavro::soap {

// The namespace of XML Schema's built-in types.
inline const QString XMLSchemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

enum class TObjectMultiReference { ocDefault, ocMultiRef, ocNoMultiRef };

struct TypeEntry {
    const SoapType* type = nullptr;
    QString xmlNamespace;
    QString name;
    QString externalName;
    bool isClass = false;
    bool isScalar = false;
    TObjectMultiReference multiReference = TObjectMultiReference::ocDefault;

    // The name on the wire: the external name where one is given, else the name.
    const QString& xmlName() const { return externalName.isEmpty() ? name : externalName; }
};

struct MemberEntry {
    const ContractClass* contractClass = nullptr;
    QString member;
    QString externalText;
};

class TypeRegistry {
public:
    // A new registry already holds the built-in XML Schema types.
    TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // An empty name stands for the class's or type's own name. Registering the same class or
    // type again (under the same name, where a name is given) leaves the first entry as it is;
    // two different types under one namespace and XML name are two entries.
    void RegisterXSClass(const ContractClass& contractClass, const QString& xmlNamespace, const QString& name = {},
                         const QString& externalName = {}, bool isScalar = false,
                         TObjectMultiReference multiReference = TObjectMultiReference::ocDefault);
    void RegisterXSInfo(const SoapType& type, const QString& xmlNamespace, const QString& name = {},
                        const QString& externalName = {});
    // The first registration of a member's text is kept.
    void RegisterExternalPropName(const ContractClass& contractClass, const QString& member,
                                  const QString& externalText);

    // Look-ups. Entries stay valid, unchanged, for the registry's life.
    const TypeEntry* entryOf(const SoapType& type) const;
    // In registration order.
    std::vector<const TypeEntry*> find(const QString& xmlNamespace, const QString& xmlName) const;
    std::optional<QString> externalPropName(const ContractClass& contractClass, const QString& member) const;
    // The item name carried by a member's "[ArrayItemName=...]" text, if any.
    std::optional<QString> arrayItemName(const ContractClass& contractClass, const QString& member) const;
    std::vector<TypeEntry> entries() const;
    std::vector<MemberEntry> memberEntries() const;
    size_t size() const;

private:
    void add(TypeEntry entry);

    mutable std::shared_mutex lock_;
    std::deque<TypeEntry> entries_;
    // Entries of one type, and of one namespace and XML name, in registration order.
    std::unordered_map<const SoapType*, std::vector<const TypeEntry*>> byType_;
    std::unordered_map<QString, std::vector<const TypeEntry*>> byXmlName_;
    std::deque<MemberEntry> members_;
    std::unordered_map<const ContractClass*, std::unordered_map<QString, const MemberEntry*>> byMember_;
};

// Reads one named value out of a registry attribute text such as
// [Namespace="urn:x", ArrayItemName="item"]; absent when the text does not carry it.
std::optional<QString> attributeValue(QStringView text, QStringView name);

// The registry of the running process, created with its first use and released with it.
TypeRegistry& RemClassRegistry();

} // namespace kavro::soap
