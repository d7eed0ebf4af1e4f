#pragma once
// The remotable base: a data contract of a web service. One class of object serves every
// contract; its ContractClass says which members it has, in schema order, with their types and
// flags. A contract owns the objects held by its object members (contracts, decimals,
// date-times) and by its arrays of objects: assigning one hands it over, and each object belongs
// to at most one contract. Strings, values and arrays of values are held by value; the XML
// document of an embedded schema by counted reference. Contracts are used by one thread at a
// time.

#include "SoapTypes.h"
#include "XSValues.h"
#include "XmlDocument.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <memory>
#include <variant>
#include <vector>

namespace kavro::soap {

class TRemotable;
using ObjectArray = std::vector<std::unique_ptr<TRemotable>>;

// How a member of a given type holds its value.
enum class Holding {
    Text,    // string, wide string, text type
    Integer, // int, short, long, unsignedByte
    Boolean,
    Real,        // double
    Enumeration, // the value's position in the list
    Variant,     // anyType
    Decimal,     // owned TXSDecimal
    DateTime,    // owned TXSDateTime
    Object,      // owned contract
    Objects,     // array of owned contracts; a slot may be empty
    Texts,       // array of strings
    Integers,    // array of integers or of enumeration positions
    Bytes,       // array of bytes (a raw body)
    Variants,    // array of anyType
    Document,    // counted XML document
    Nothing      // a type without description: no value can be held
};
Holding holdingOf(const SoapType& type);

// One member's value. Which alternative a member uses follows from its Holding.
using Value = std::variant<std::monostate, QString, qint64, bool, double, QVariant, std::unique_ptr<TXSDecimal>,
                           std::unique_ptr<TXSDateTime>, std::unique_ptr<TRemotable>, ObjectArray, QStringList,
                           QList<qint64>, QByteArray, QVariantList, XMLDocumentRef>;

class TRemotable {
public:
    // A fresh contract: strings empty, numbers 0, booleans false, enumerations at their first
    // value, object members absent, arrays empty, every specified flag false.
    explicit TRemotable(const ContractClass& contractClass);
    // The same for a class the contract shares in owning (a message class made on the fly).
    explicit TRemotable(std::shared_ptr<const ContractClass> contractClass);
    // Frees what the contract owns: for each class from the most derived to the base, first the
    // arrays of objects item by item in member order, then the object members in member order,
    // then the XML document.
    virtual ~TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;

    const ContractClass& classType() const { return class_; }

    // Reads and writes by member name. A write stores the value and marks an optional member
    // specified, whatever the value (an empty string, 0 or false included); a read changes
    // nothing. Using a member the class lacks, or with a value of another kind, throws ESOAPError.
    QString text(QStringView member) const;
    void setText(QStringView member, QString value);
    qint64 integer(QStringView member) const;
    void setInteger(QStringView member, qint64 value);
    bool boolean(QStringView member) const;
    void setBoolean(QStringView member, bool value);
    double real(QStringView member) const;
    void setReal(QStringView member, double value);
    QString enumValue(QStringView member) const;
    void setEnumValue(QStringView member, QStringView value);
    QVariant variant(QStringView member) const;
    void setVariant(QStringView member, QVariant value);
    const TXSDecimal* decimal(QStringView member) const;
    void setDecimal(QStringView member, std::unique_ptr<TXSDecimal>&& value);
    const TXSDateTime* dateTime(QStringView member) const;
    void setDateTime(QStringView member, std::unique_ptr<TXSDateTime>&& value);
    TRemotable* object(QStringView member) const;
    // The object passes to this contract only when the write succeeds.
    void setObject(QStringView member, std::unique_ptr<TRemotable>&& value);
    // Hands the object back to the caller; the member is left absent and specified as it was.
    std::unique_ptr<TRemotable> takeObject(QStringView member);
    const ObjectArray& objects(QStringView member) const;
    void setObjects(QStringView member, ObjectArray&& value);
    QStringList texts(QStringView member) const;
    void setTexts(QStringView member, QStringList value);
    QList<qint64> integers(QStringView member) const;
    void setIntegers(QStringView member, QList<qint64> value);
    QByteArray bytes(QStringView member) const;
    void setBytes(QStringView member, QByteArray value);
    QVariantList variants(QStringView member) const;
    void setVariants(QStringView member, QVariantList value);
    XMLDocumentRef document(QStringView member) const;
    void setDocument(QStringView member, XMLDocumentRef value);

    // The stored test: false for an optional member never written, true otherwise.
    bool isStored(QStringView member) const { return isStored(indexOf(member)); }

    // The same by member index (ContractClass::member order), for code that walks every member.
    bool isStored(int index) const;
    const Value& value(int index) const { return slots_.at(static_cast<size_t>(index)).value; }
    // Moves from `value` only when the write succeeds.
    void assign(int index, Value&& value);

private:
    struct Slot {
        Value value;
        bool specified = false;
    };

    int indexOf(QStringView member) const;
    int indexOf(QStringView member, Holding expected) const;
    template <class T> const T& get(QStringView member, Holding expected) const;
    // Writes a value already checked.
    void store(int index, Value&& value);
    void check(int index, const Value& value) const;
    void checkObject(const Member& member, const SoapType& declared, const TRemotable* object) const;
    bool owns(const TRemotable* candidate) const;

    std::shared_ptr<const ContractClass> keepAlive_;
    const ContractClass& class_;
    std::vector<Slot> slots_;
};

} // namespace kavro::soap
