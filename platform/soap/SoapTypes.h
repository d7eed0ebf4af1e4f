#pragma once
// How the SOAP runtime describes the types it registers and serializes: the built-in XML Schema
// types, enumerations, arrays, text types and remotable classes with their members. A
// description is made once by the unit that declares the type and never changes afterwards;
// registries and contracts refer to it by address, so one XML type declared by two units is two
// distinct types with the same registration.

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace kavro::soap {

enum class TypeKind { Builtin, Enumeration, Array, Text, Class, Unresolved };

class SoapType {
public:
    virtual ~SoapType() = default;
    SoapType(const SoapType&) = delete;
    SoapType& operator=(const SoapType&) = delete;

    TypeKind kind() const { return kind_; }
    // The name in its unit; a class or type whose XML name is used twice in one unit carries a
    // number here, and its registration carries the XML name as external name.
    const QString& name() const { return name_; }
    // The unit that declared it (empty for the runtime's built-in types).
    const QString& unit() const { return unit_; }

protected:
    SoapType(TypeKind kind, QString name, QString unit) : kind_(kind), name_(std::move(name)), unit_(std::move(unit)) {}

private:
    TypeKind kind_;
    QString name_;
    QString unit_;
};

// How a built-in value is held: by value (strings, numbers, booleans, variants), as an owned value
// object (decimals, date-times) or as a counted reference (the XML document of an embedded
// schema).
enum class XSValue {
    String,
    WideString,
    Int,
    Short,
    Long,
    UnsignedByte,
    Double,
    Boolean,
    Decimal,
    DateTime,
    AnyType,
    Document
};

// A type of XML Schema's own namespace; its name is the XML name ("int", "dateTime").
class BuiltinType final : public SoapType {
public:
    BuiltinType(QString xmlName, XSValue value) : SoapType(TypeKind::Builtin, std::move(xmlName), {}), value_(value) {}
    XSValue value() const { return value_; }

private:
    XSValue value_;
};

// The built-in types, one object each for the whole process.
namespace xs {
const BuiltinType& String();
const BuiltinType& WideString();
const BuiltinType& Int();
const BuiltinType& Short();
const BuiltinType& Long();
const BuiltinType& UnsignedByte();
const BuiltinType& Double();
const BuiltinType& Boolean();
const BuiltinType& Decimal();
const BuiltinType& DateTime();
const BuiltinType& AnyType();
const BuiltinType& XmlDocument();
// Every built-in type above but the XML document, in that order.
std::span<const BuiltinType* const> all();
} // namespace xs

// A fixed list of values; on the wire a value is its name, its number is its position from 0.
class EnumType final : public SoapType {
public:
    EnumType(QString name, QString unit, QStringList values)
        : SoapType(TypeKind::Enumeration, std::move(name), std::move(unit)), values_(std::move(values))
    {}
    const QStringList& values() const { return values_; }

private:
    QStringList values_;
};

// A growable array of items of one type.
class ArrayType final : public SoapType {
public:
    ArrayType(QString name, QString unit, const SoapType& item)
        : SoapType(TypeKind::Array, std::move(name), std::move(unit)), item_(item)
    {}
    const SoapType& item() const { return item_; }

private:
    const SoapType& item_;
};

// A plain string under a name of its own.
class TextType final : public SoapType {
public:
    TextType(QString name, QString unit) : SoapType(TypeKind::Text, std::move(name), std::move(unit)) {}
};

// A type a unit refers to by its XML name (and namespace, where known) without a description
// of its own: it cannot be held, written or read.
class UnresolvedType final : public SoapType {
public:
    UnresolvedType(QString xmlName, QString unit, QString xmlNamespace = {})
        : SoapType(TypeKind::Unresolved, std::move(xmlName), std::move(unit)), namespace_(std::move(xmlNamespace))
    {}
    // Empty where the namespace is not known either.
    const QString& xmlNamespace() const { return namespace_; }

private:
    QString namespace_;
};

// The flag word of a member or a parameter entry: how its element is written.
namespace flags {
inline constexpr unsigned Optional = 1;    // may be absent; the member has a specified flag
inline constexpr unsigned Unbounded = 2;   // repeats once per item, without a wrapping element
inline constexpr unsigned Nillable = 4;    // may be sent as nil
inline constexpr unsigned Unqualified = 8; // the element name carries no namespace
inline constexpr unsigned Reference = 128; // refers to a global element of the type's namespace
} // namespace flags

struct Member {
    QString name;
    const SoapType* type = nullptr;
    unsigned flags = 0;
    // For an array-valued member: the item element name registered with it (empty: none).
    QString itemName = {};

    bool has(unsigned flag) const { return (flags & flag) != 0; }
};

// A remotable class: its members in schema order, after those of the class it derives from.
class ContractClass final : public SoapType {
public:
    // `membersKnown` is false where the service's member list is not known in full: only the
    // members given are described, and their order says nothing.
    ContractClass(QString name, QString unit, const ContractClass* base, std::vector<Member> members,
                  bool membersKnown = true);

    const ContractClass* base() const { return base_; }
    std::span<const Member> ownMembers() const { return own_; }
    // All members, those of the base classes first.
    int memberCount() const { return static_cast<int>(all_.size()); }
    const Member& member(int index) const { return *all_.at(static_cast<size_t>(index)); }
    int indexOf(QStringView memberName) const;
    // Index of the first member this class adds to its base.
    int firstOwnIndex() const { return memberCount() - static_cast<int>(own_.size()); }
    // True when this class and every base describe all their members.
    bool membersKnown() const;
    // True for this class and every class derived from it.
    bool derivesFrom(const ContractClass& other) const;

private:
    const ContractClass* base_;
    std::vector<Member> own_;
    std::vector<const Member*> all_;
    QHash<QString, int> index_;
    bool membersKnown_;
};

// A short Portuguese description of a type for messages: its name and kind.
QString describe(const SoapType& type);

} // namespace kavro::soap
