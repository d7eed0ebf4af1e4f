/*
 * Defines the built-in XML Schema types and the contract classes that describe service data, and
 * names types for messages. Each built-in type is a single shared object behind its function in
 * xs. A ContractClass flattens its inheritance when built: the base's members come first, then its
 * own, with an index from name to position. It keeps pointers into its base, so the base must be
 * complete beforehand and outlive it.
 */
#include "SoapTypes.h"

#include "SoapError.h"

#include <array>

namespace kavro::soap {

namespace xs {

// The local static is built on first use, so other static objects can call these functions during
// their own initialisation without depending on file order.
#define KAVRO_XS_TYPE(function, xmlName, value)                                                                        \
    const BuiltinType& function()                                                                                      \
    {                                                                                                                  \
        static const BuiltinType type(QStringLiteral(xmlName), XSValue::value);                                        \
        return type;                                                                                                   \
    }
// String and WideString share the XML name "string" and differ only in their XSValue, so the name
// alone does not identify the type.
KAVRO_XS_TYPE(String, "string", String)
KAVRO_XS_TYPE(WideString, "string", WideString)
KAVRO_XS_TYPE(Int, "int", Int)
KAVRO_XS_TYPE(Short, "short", Short)
KAVRO_XS_TYPE(Long, "long", Long)
KAVRO_XS_TYPE(UnsignedByte, "unsignedByte", UnsignedByte)
KAVRO_XS_TYPE(Double, "double", Double)
KAVRO_XS_TYPE(Boolean, "boolean", Boolean)
KAVRO_XS_TYPE(Decimal, "decimal", Decimal)
KAVRO_XS_TYPE(DateTime, "dateTime", DateTime)
KAVRO_XS_TYPE(AnyType, "anyType", AnyType)
KAVRO_XS_TYPE(XmlDocument, "schema", Document)
#undef KAVRO_XS_TYPE

std::span<const BuiltinType* const> all()
{
    // XmlDocument is not in this list. The array size must match the entries, as a larger one
    // would end in null pointers.
    static const std::array<const BuiltinType*, 11> types{&String(),  &WideString(),   &Int(),    &Short(),
                                                          &Long(),    &UnsignedByte(), &Double(), &Boolean(),
                                                          &Decimal(), &DateTime(),     &AnyType()};
    return types;
}

} // namespace xs

ContractClass::ContractClass(QString name, QString unit, const ContractClass* base, std::vector<Member> members,
                             bool membersKnown)
    : SoapType(TypeKind::Class, std::move(name), std::move(unit)),
      base_(base),
      own_(std::move(members)),
      membersKnown_(membersKnown)
{
    if (base_) {
        all_.reserve(static_cast<size_t>(base_->memberCount()) + own_.size());
        for (int i = 0; i < base_->memberCount(); ++i)
            all_.push_back(&base_->member(i));
        // Copying the index keeps inherited positions: with three base members at 0 to 2, the
        // first own member gets 3.
        index_ = base_->index_;
    }
    for (const Member& m : own_) {
        // The index already holds the base's names, so redeclaring an inherited member is refused
        // too. The message uses this->name() because the parameter `name` has been moved from.
        if (!m.type || index_.contains(m.name))
            throw ESOAPError(
                QStringLiteral("A classe %1 descreve o membro %2 sem tipo ou duas vezes.").arg(this->name(), m.name));
        index_.insert(m.name, static_cast<int>(all_.size()));
        // This points into own_, which must not grow or be reordered afterwards.
        all_.push_back(&m);
    }
}

int ContractClass::indexOf(QStringView memberName) const
{
    return index_.value(memberName.toString(), -1);
}

bool ContractClass::membersKnown() const
{
    // One ancestor with unknown members makes the whole class unknown.
    return membersKnown_ && (!base_ || base_->membersKnown());
}

bool ContractClass::derivesFrom(const ContractClass& other) const
{
    // The walk starts at the class itself, so a class derives from itself. Classes are compared by
    // address, not by name.
    for (const ContractClass* c = this; c; c = c->base_)
        if (c == &other)
            return true;
    return false;
}

QString describe(const SoapType& type)
{
    switch (type.kind()) {
    case TypeKind::Builtin: return QStringLiteral("xs:%1").arg(type.name());
    case TypeKind::Enumeration: return QStringLiteral("enumeração %1").arg(type.name());
    case TypeKind::Array: return QStringLiteral("array %1").arg(type.name());
    case TypeKind::Text: return QStringLiteral("texto %1").arg(type.name());
    case TypeKind::Class: return QStringLiteral("classe %1").arg(type.name());
    case TypeKind::Unresolved: return QStringLiteral("tipo %1").arg(type.name());
    }
    // Reached only for a kind outside the cases above.
    return type.name();
}

} // namespace kavro::soap
