#pragma once
// A contract unit: the types and service interfaces of one web service, declared once and
// registered with the SOAP runtime's registries at load. A unit describes what is known of its
// service; a type whose namespace is not known is described but not registered, and an operation
// known only by name has no parameters or result.

#include "platform/soap/InterfaceType.h"
#include "platform/soap/SoapTypes.h"

#include <QHash>
#include <QStringList>
#include <QUuid>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kavro::soap {
class TypeRegistry;
class InvokableRegistry;
} // namespace kavro::soap

namespace kavro::contracts {

// Members as the service's schema marks them: required (no flag word), optional, nillable, or
// both; `itemName` is the item element name registered with an array-valued member.
soap::Member req(QString name, const soap::SoapType& type, QString itemName = {});
soap::Member opt(QString name, const soap::SoapType& type, QString itemName = {});
soap::Member nil(QString name, const soap::SoapType& type, QString itemName = {});
soap::Member optNil(QString name, const soap::SoapType& type, QString itemName = {});
soap::Member member(QString name, const soap::SoapType& type, unsigned flags, QString itemName = {});

struct ClassDescription {
    QString name;
    QString xmlName = {};      // where it differs from the name
    QString xmlNamespace = {}; // empty where not known: the class is described, not registered
    const soap::ContractClass* base = nullptr;
    std::vector<soap::Member> members = {};
    bool membersKnown = true;
};

// A parameter of an operation, its type by name: a built-in XML name ("int", "string") or a
// class or type of the unit.
struct ParamDescription {
    QString name;
    QString type;
    soap::ParamDirection direction = soap::ParamDirection::In;
    bool nullable = false; // a value the service declares nullable
};

struct ParamMetadata {
    QString name;
    QString extraText;
    unsigned flags = 0;
};

struct OperationMetadata {
    QString operation;
    QString returnName;
    unsigned flags = 0;
    std::vector<ParamMetadata> entries; // parameters in order, then the result
};

struct InterfaceDescription {
    QString name;
    QUuid guid;
    QString xmlNamespace;
    QString wsdlEncoding;
    QString defaultSOAPAction;
    bool document = false;
    std::vector<soap::Operation> operations;
};

class ContractUnit {
public:
    struct Declaration {
        const soap::SoapType* type = nullptr;
        QString xmlNamespace; // empty: not known, not registered
        QString externalName; // the XML name where it differs from the name

        const QString& xmlName() const { return externalName.isEmpty() ? type->name() : externalName; }
        bool registered() const { return !xmlNamespace.isEmpty(); }
    };
    struct DeclaredInterface {
        std::unique_ptr<soap::InterfaceType> intf;
        InterfaceDescription description;
        std::optional<std::vector<OperationMetadata>> metadata;
    };

    explicit ContractUnit(QString name);
    virtual ~ContractUnit();
    ContractUnit(const ContractUnit&) = delete;
    ContractUnit& operator=(const ContractUnit&) = delete;

    const QString& name() const { return name_; }

    // Registers the interfaces (each with its namespace, default SOAP action and style, then the
    // operation metadata), then the types in declaration order: a class with its array item
    // names, every other type with RegisterXSInfo.
    void registerIn(soap::TypeRegistry& types, soap::InvokableRegistry& interfaces) const;

    const std::deque<Declaration>& declarations() const { return declarations_; }
    const Declaration* declarationOf(const soap::SoapType& type) const;
    // A type by its name in the unit, or a built-in type by its XML name; throws when unknown.
    const soap::SoapType& type(QStringView name) const;
    const soap::ContractClass& contractClass(QStringView name) const;
    const std::deque<DeclaredInterface>& declaredInterfaces() const { return interfaces_; }
    const soap::InterfaceType& interfaceType(QStringView name) const;
    // Metadata entries the service has but the unit cannot register, because a fact they carry
    // (a type's namespace, an operation's signature) is not known; one line each.
    const QStringList& unknownMetadata() const { return unknownMetadata_; }

    // Declaring, in the order the types are registered.
    const soap::ContractClass& declareClass(ClassDescription description);
    // A class whose members are not listed.
    const soap::ContractClass& declareUnlisted(QString name, QString xmlNamespace, QString xmlName = {});
    // The element class of a type class: same namespace and XML name, no members of its own.
    const soap::ContractClass& declareElement(QString name, const soap::ContractClass& typeClass);
    const soap::ArrayType& declareArray(QString name, QString xmlNamespace, const soap::SoapType& item,
                                        QString xmlName = {});
    const soap::EnumType& declareEnum(QString name, QString xmlNamespace, QStringList values);
    const soap::TextType& declareText(QString name, QString xmlNamespace);
    // A type referred to by XML name without a description in this unit; never registered.
    const soap::UnresolvedType& unresolved(QString xmlName, QString xmlNamespace = {});
    const soap::InterfaceType& declareInterface(InterfaceDescription description);
    void setMetadata(const soap::InterfaceType& intf, std::vector<OperationMetadata> metadata);
    // Moves a declaration to the end of the registration order.
    void registerLast(const soap::SoapType& type);
    void noteUnknownMetadata(QString line) { unknownMetadata_.push_back(std::move(line)); }

    // An operation whose parameter and result types are named as in type().
    soap::Operation operation(QString name, std::vector<ParamDescription> parameters = {}, QString result = {});
    // An operation known by name only.
    static soap::Operation nameOnly(QString name);
    // An operation whose parameters are all strings, with a string result.
    soap::Operation textOperation(QString name, const QStringList& parameters);
    // An operation of which only some parameters are known, not all of them nor its result.
    soap::Operation someParameters(QString name, std::vector<ParamDescription> known);

protected:
    // type(), declaring the type on first use where the unit does so.
    const soap::SoapType& resolve(QStringView name);
    // A type that type() does not find may be declared on first use (the freight platform's
    // result envelopes); nullptr where the unit has none of that name.
    virtual const soap::SoapType* declareOnDemand(QStringView name);

private:
    template <class T> const T& keep(std::unique_ptr<T> type, QString xmlNamespace, QString externalName);
    const soap::SoapType* find(QStringView name) const;

    QString name_;
    std::deque<std::unique_ptr<soap::SoapType>> owned_;
    std::deque<Declaration> declarations_;
    // The declared types by name, each name pointing into its type.
    QHash<QStringView, const soap::SoapType*> byName_;
    std::deque<DeclaredInterface> interfaces_;
    QStringList unknownMetadata_;
};

} // namespace kavro::contracts
