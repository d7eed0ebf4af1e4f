/*
 * Keeps a contract's values in one slot per member, in the order its ContractClass gives, and
 * controls what may enter each slot. A member's type maps to a Holding, which fixes the variant
 * alternative its slot keeps from construction on, so getters can fetch it directly. Access by
 * name goes through indexOf, which rejects an unknown member or a mismatched kind with ESOAPError.
 * Writes are tested as far as their kind needs, then store replaces the value and marks the slot
 * specified. Object members form a tree of owners, so checkObject refuses cycles and the
 * destructor takes the tree apart in a fixed order.
 */
#include "TRemotable.h"

#include "SoapError.h"

#include <limits>

namespace kavro::soap {

Holding holdingOf(const SoapType& type)
{
    switch (type.kind()) {
    case TypeKind::Builtin:
        switch (static_cast<const BuiltinType&>(type).value()) {
        case XSValue::String:
        case XSValue::WideString: return Holding::Text;
        case XSValue::Int:
        case XSValue::Short:
        case XSValue::Long:
        case XSValue::UnsignedByte: return Holding::Integer;
        case XSValue::Double: return Holding::Real;
        case XSValue::Boolean: return Holding::Boolean;
        case XSValue::Decimal: return Holding::Decimal;
        case XSValue::DateTime: return Holding::DateTime;
        case XSValue::AnyType: return Holding::Variant;
        case XSValue::Document: return Holding::Document;
        }
        break;
    case TypeKind::Text: return Holding::Text;
    case TypeKind::Enumeration: return Holding::Enumeration;
    case TypeKind::Class: return Holding::Object;
    // An array is classified by its item's own holding. An array of enumerations becomes Integers,
    // while an array of arrays, booleans, doubles, decimals, date-times or documents falls to
    // Nothing and cannot be held.
    case TypeKind::Array:
        switch (holdingOf(static_cast<const ArrayType&>(type).item())) {
        case Holding::Object: return Holding::Objects;
        case Holding::Text: return Holding::Texts;
        case Holding::Enumeration: return Holding::Integers;
        case Holding::Variant: return Holding::Variants;
        // Integer comes only from a built-in item, since an enumeration reports Enumeration, so
        // the cast to BuiltinType holds. Bytes are split off here because they live in a
        // QByteArray, not in a list of qint64.
        case Holding::Integer:
            return static_cast<const BuiltinType&>(static_cast<const ArrayType&>(type).item()).value()
                    == XSValue::UnsignedByte
                ? Holding::Bytes
                : Holding::Integers;
        default: return Holding::Nothing;
        }
    case TypeKind::Unresolved: break;
    }
    return Holding::Nothing;
}

namespace {

// The alternative chosen here is also what alternativeOf reports and check demands. A changed
// return type must therefore match the type the getters and setters of that holding use.
Value initialValue(Holding holding)
{
    switch (holding) {
    case Holding::Text: return QString();
    case Holding::Integer:
    case Holding::Enumeration: return qint64(0);
    case Holding::Boolean: return false;
    case Holding::Real: return 0.0;
    case Holding::Variant: return QVariant();
    case Holding::Decimal: return std::unique_ptr<TXSDecimal>();
    case Holding::DateTime: return std::unique_ptr<TXSDateTime>();
    case Holding::Object: return std::unique_ptr<TRemotable>();
    case Holding::Objects: return ObjectArray();
    case Holding::Texts: return QStringList();
    case Holding::Integers: return QList<qint64>();
    case Holding::Bytes: return QByteArray();
    case Holding::Variants: return QVariantList();
    case Holding::Document: return XMLDocumentRef();
    case Holding::Nothing: break;
    }
    return std::monostate();
}

// The alternative of Value that each holding uses.
size_t alternativeOf(Holding holding)
{
    // Builds a throwaway initial value and takes its index, so the mapping stands in one place.
    // Text gives 1, while Integer and Enumeration both give 2, the position of qint64 in Value.
    return initialValue(holding).index();
}

// Whether `value` fits the integer type `type` (an XML Schema integer or an enumeration).
bool fits(const SoapType& type, qint64 value)
{
    // A list of three values accepts 0 to 2. The lower bound of 1 lets an empty list still accept
    // 0, the number a fresh contract starts with.
    if (type.kind() == TypeKind::Enumeration)
        return value >= 0 && value < std::max<qint64>(1, static_cast<const EnumType&>(type).values().size());
    switch (static_cast<const BuiltinType&>(type).value()) {
    case XSValue::Int:
        return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    case XSValue::Short:
        return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
    case XSValue::UnsignedByte: return value >= 0 && value <= 255;
    // In practice this is Long, whose range is that of qint64 itself. Callers pass only integer
    // types and enumerations, which the cast above relies on.
    default: return true;
    }
}

} // namespace

// Slot i belongs to class_.member(i) for the object's whole life. The class is kept by reference,
// so it must outlive the contract unless the shared constructor is used.
TRemotable::TRemotable(const ContractClass& contractClass) : class_(contractClass)
{
    slots_.reserve(static_cast<size_t>(class_.memberCount()));
    for (int i = 0; i < class_.memberCount(); ++i)
        slots_.push_back(Slot{initialValue(holdingOf(*class_.member(i).type)), false});
}

// The pointer must not be null, as it is dereferenced for the delegated constructor before being
// stored. Holding it in keepAlive_ keeps class_ valid through the destructor, which still walks
// the class chain.
TRemotable::TRemotable(std::shared_ptr<const ContractClass> contractClass) : TRemotable(*contractClass)
{
    keepAlive_ = std::move(contractClass);
}

TRemotable::~TRemotable()
{
    for (const ContractClass* level = &class_; level; level = level->base()) {
        // Each level frees only the slots it adds. With a base of 3 members and a derived class
        // adding 2, the first pass covers slots 3 and 4, the second 0 to 2.
        const auto first = static_cast<size_t>(level->firstOwnIndex());
        const auto end = first + level->ownMembers().size();
        for (size_t i = first; i < end; ++i) {
            if (auto* items = std::get_if<ObjectArray>(&slots_[i].value)) {
                for (auto& item : *items) {
                    // The item leaves the array before it is destroyed, so the slot no longer
                    // refers to an object whose destructor is running. Resetting one by one also
                    // fixes the order, which the vector's own destruction would not promise.
                    std::unique_ptr<TRemotable> taken = std::move(item);
                    item = nullptr;
                    taken.reset();
                }
                items->clear();
            }
        }
        // A separate pass, so that every array of this level is gone before its single objects.
        // The exchange empties the slot before the deletion starts.
        for (size_t i = first; i < end; ++i) {
            Value& v = slots_[i].value;
            if (auto* object = std::get_if<std::unique_ptr<TRemotable>>(&v))
                std::exchange(*object, nullptr).reset();
            else if (auto* decimal = std::get_if<std::unique_ptr<TXSDecimal>>(&v))
                std::exchange(*decimal, nullptr).reset();
            else if (auto* dateTime = std::get_if<std::unique_ptr<TXSDateTime>>(&v))
                std::exchange(*dateTime, nullptr).reset();
        }
        for (size_t i = first; i < end; ++i)
            if (auto* document = std::get_if<XMLDocumentRef>(&slots_[i].value))
                document->reset();
    }
}

int TRemotable::indexOf(QStringView member) const
{
    const int index = class_.indexOf(member);
    if (index < 0)
        throw ESOAPError(QStringLiteral("A classe %1 não tem o membro %2.").arg(class_.name(), member.toString()));
    return index;
}

// Compares holdings, not types: setText accepts a string, a wide string or a text type, but
// setInteger on an enumeration member throws although both store a qint64.
int TRemotable::indexOf(QStringView member, Holding expected) const
{
    const int index = indexOf(member);
    if (holdingOf(*class_.member(index).type) != expected)
        throw ESOAPError(QStringLiteral("O membro %1 da classe %2 é do tipo %3 e não guarda esse valor.")
                             .arg(member.toString(), class_.name(), describe(*class_.member(index).type)));
    return index;
}

// The std::get cannot miss, because a slot starts with the alternative of its holding and writes
// keep it. The reference points into the slot, so it shows later writes to the member.
template <class T> const T& TRemotable::get(QStringView member, Holding expected) const
{
    return std::get<T>(slots_[static_cast<size_t>(indexOf(member, expected))].value);
}

// The specified flag counts only for optional members; a required one is stored even if never
// written.
bool TRemotable::isStored(int index) const
{
    const Slot& slot = slots_.at(static_cast<size_t>(index));
    return !class_.member(index).has(flags::Optional) || slot.specified;
}

// Searches depth first through single objects and arrays, at any depth. The candidate must not be
// null, since an empty slot would compare equal to it.
bool TRemotable::owns(const TRemotable* candidate) const
{
    for (const Slot& slot : slots_) {
        if (const auto* object = std::get_if<std::unique_ptr<TRemotable>>(&slot.value)) {
            if (object->get() == candidate || (*object && (*object)->owns(candidate)))
                return true;
        } else if (const auto* items = std::get_if<ObjectArray>(&slot.value)) {
            for (const auto& item : *items)
                if (item.get() == candidate || (item && item->owns(candidate)))
                    return true;
        }
    }
    return false;
}

// `declared` must be a class type, as the cast relies on it; for an array member, callers pass the
// item type. A null object passes and means absent, and an object of a derived class is accepted.
void TRemotable::checkObject(const Member& member, const SoapType& declared, const TRemotable* object) const
{
    if (!object)
        return;
    if (!object->classType().derivesFrom(static_cast<const ContractClass&>(declared)))
        throw ESOAPError(QStringLiteral("O membro %1 da classe %2 recebe %3, não um objeto da classe %4.")
                             .arg(member.name, class_.name(), describe(declared), object->classType().name()));
    // Ownership is by unique_ptr, so a contract held inside itself would form a ring that nothing
    // frees. If A already holds B, putting A into B fails here because A owns B.
    if (object == this || object->owns(this))
        throw ESOAPError(QStringLiteral("Um contrato não pode conter a si mesmo (membro %1 da classe %2).")
                             .arg(member.name, class_.name()));
}

void TRemotable::check(int index, const Value& value) const
{
    const Member& member = class_.member(index);
    const Holding holding = holdingOf(*member.type);
    // Must come before the alternative test: the alternative of Nothing is monostate, so an empty
    // Value would otherwise pass for a member that can hold nothing.
    if (holding == Holding::Nothing)
        throw ESOAPError(
            QStringLiteral("O membro %1 da classe %2 é de um %3 sem descrição conhecida e não guarda valores.")
                .arg(member.name, class_.name(), describe(*member.type)));
    // From here on the std::get calls below cannot throw. This test alone does not tell an integer
    // from an enumeration position, so the range test goes by the member's type.
    if (value.index() != alternativeOf(holding))
        throw ESOAPError(QStringLiteral("O membro %1 da classe %2 é do tipo %3 e não guarda esse valor.")
                             .arg(member.name, class_.name(), describe(*member.type)));
    const auto outOfRange = [&] {
        return ESOAPError(QStringLiteral("Valor fora da faixa de %1 no membro %2 da classe %3.")
                              .arg(describe(*member.type), member.name, class_.name()));
    };
    switch (holding) {
    case Holding::Integer:
    case Holding::Enumeration:
        if (!fits(*member.type, std::get<qint64>(value)))
            throw outOfRange();
        break;
    case Holding::Integers: {
        const SoapType& item = static_cast<const ArrayType&>(*member.type).item();
        // One item out of range rejects the whole list, and an empty list passes.
        for (qint64 v : std::get<QList<qint64>>(value))
            if (!fits(item, v))
                throw outOfRange();
        break;
    }
    case Holding::Object: checkObject(member, *member.type, std::get<std::unique_ptr<TRemotable>>(value).get()); break;
    case Holding::Objects:
        for (const auto& item : std::get<ObjectArray>(value))
            checkObject(member, static_cast<const ArrayType&>(*member.type).item(), item.get());
        break;
    default: break;
    }
}

void TRemotable::assign(int index, Value&& value)
{
    // The check only reads `value`, so when it throws, both the slot and the caller's value are
    // unchanged.
    check(index, value);
    store(index, std::move(value));
}

void TRemotable::store(int index, Value&& value)
{
    Slot& slot = slots_.at(static_cast<size_t>(index));
    // Replacing an owned object destroys the previous one here, so pointers obtained earlier from
    // object(), decimal() or dateTime() for this member end with it.
    slot.value = std::move(value);
    slot.specified = true;
}

QString TRemotable::text(QStringView member) const
{
    return get<QString>(member, Holding::Text);
}
void TRemotable::setText(QStringView member, QString value)
{
    assign(indexOf(member, Holding::Text), std::move(value));
}
qint64 TRemotable::integer(QStringView member) const
{
    return get<qint64>(member, Holding::Integer);
}
void TRemotable::setInteger(QStringView member, qint64 value)
{
    // The name lookup settles the kind and assign adds the range: 40000 for a short member throws,
    // as the limit is 32767.
    assign(indexOf(member, Holding::Integer), value);
}
bool TRemotable::boolean(QStringView member) const
{
    return get<bool>(member, Holding::Boolean);
}
void TRemotable::setBoolean(QStringView member, bool value)
{
    assign(indexOf(member, Holding::Boolean), value);
}
double TRemotable::real(QStringView member) const
{
    return get<double>(member, Holding::Real);
}
void TRemotable::setReal(QStringView member, double value)
{
    assign(indexOf(member, Holding::Real), value);
}
QVariant TRemotable::variant(QStringView member) const
{
    return get<QVariant>(member, Holding::Variant);
}
void TRemotable::setVariant(QStringView member, QVariant value)
{
    assign(indexOf(member, Holding::Variant), std::move(value));
}
QStringList TRemotable::texts(QStringView member) const
{
    return get<QStringList>(member, Holding::Texts);
}
void TRemotable::setTexts(QStringView member, QStringList value)
{
    assign(indexOf(member, Holding::Texts), std::move(value));
}
QList<qint64> TRemotable::integers(QStringView member) const
{
    return get<QList<qint64>>(member, Holding::Integers);
}
void TRemotable::setIntegers(QStringView member, QList<qint64> value)
{
    assign(indexOf(member, Holding::Integers), std::move(value));
}
QByteArray TRemotable::bytes(QStringView member) const
{
    return get<QByteArray>(member, Holding::Bytes);
}
void TRemotable::setBytes(QStringView member, QByteArray value)
{
    assign(indexOf(member, Holding::Bytes), std::move(value));
}
QVariantList TRemotable::variants(QStringView member) const
{
    return get<QVariantList>(member, Holding::Variants);
}
void TRemotable::setVariants(QStringView member, QVariantList value)
{
    assign(indexOf(member, Holding::Variants), std::move(value));
}
XMLDocumentRef TRemotable::document(QStringView member) const
{
    return get<XMLDocumentRef>(member, Holding::Document);
}
void TRemotable::setDocument(QStringView member, XMLDocumentRef value)
{
    assign(indexOf(member, Holding::Document), std::move(value));
}

QString TRemotable::enumValue(QStringView member) const
{
    const int index = indexOf(member, Holding::Enumeration);
    const QStringList& values = static_cast<const EnumType&>(*class_.member(index).type).values();
    const qint64 position = std::get<qint64>(slots_[static_cast<size_t>(index)].value);
    // For a list of A, B and C, position 1 gives B. The bound matters for an empty list, where the
    // initial position 0 names no value and the result is an empty string.
    return position < values.size() ? values[position] : QString();
}

void TRemotable::setEnumValue(QStringView member, QStringView value)
{
    const int index = indexOf(member, Holding::Enumeration);
    const auto& type = static_cast<const EnumType&>(*class_.member(index).type);
    // The match is exact, including case, and a name listed twice resolves to its first position.
    const qsizetype position = type.values().indexOf(value);
    if (position < 0)
        throw ESOAPError(QStringLiteral("\"%1\" não é um valor da enumeração %2.").arg(value.toString(), type.name()));
    assign(index, qint64(position));
}

const TXSDecimal* TRemotable::decimal(QStringView member) const
{
    return get<std::unique_ptr<TXSDecimal>>(member, Holding::Decimal).get();
}

void TRemotable::setDecimal(QStringView member, std::unique_ptr<TXSDecimal>&& value)
{
    // Goes straight to store, because the lookup has settled the kind and a decimal has no range
    // or class to test. A null pointer is accepted and still marks the member specified.
    store(indexOf(member, Holding::Decimal), std::move(value));
}

const TXSDateTime* TRemotable::dateTime(QStringView member) const
{
    return get<std::unique_ptr<TXSDateTime>>(member, Holding::DateTime).get();
}

void TRemotable::setDateTime(QStringView member, std::unique_ptr<TXSDateTime>&& value)
{
    store(indexOf(member, Holding::DateTime), std::move(value));
}

// The contract keeps ownership and the pointer is null for an absent object. The object can be
// changed through it even when this contract is const.
TRemotable* TRemotable::object(QStringView member) const
{
    return get<std::unique_ptr<TRemotable>>(member, Holding::Object).get();
}

void TRemotable::setObject(QStringView member, std::unique_ptr<TRemotable>&& value)
{
    const int index = indexOf(member, Holding::Object);
    // Checked on the caller's pointer rather than through assign. Wrapping it in a Value first
    // would move the object into a temporary, and a failed check would then destroy it.
    checkObject(class_.member(index), *class_.member(index).type, value.get());
    store(index, std::move(value));
}

std::unique_ptr<TRemotable> TRemotable::takeObject(QStringView member)
{
    const int index = indexOf(member, Holding::Object);
    // The move leaves a null pointer of the same alternative in the slot, so later reads return
    // null and a new object can be set.
    return std::move(std::get<std::unique_ptr<TRemotable>>(slots_[static_cast<size_t>(index)].value));
}

const ObjectArray& TRemotable::objects(QStringView member) const
{
    return get<ObjectArray>(member, Holding::Objects);
}

void TRemotable::setObjects(QStringView member, ObjectArray&& value)
{
    const int index = indexOf(member, Holding::Objects);
    const Member& m = class_.member(index);
    // All items are tested before anything moves, so one unsuitable item leaves the whole array
    // with the caller. Null items pass as empty places.
    for (const auto& item : value)
        checkObject(m, static_cast<const ArrayType&>(*m.type).item(), item.get());
    store(index, std::move(value));
}

} // namespace kavro::soap
