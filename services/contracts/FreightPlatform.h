#pragma once
// What the freight platform's four units (cargo, invoice, CT-e and MDF-e services) share: the
// result envelopes RetornoOf<T> and pages PaginacaoOf<T> of the SGT.WebService namespace, the
// arrays of the platform's arrays and message namespaces, and how their services are declared.
// Each unit declares its own classes of these types, so a type shared by several units exists
// once per unit.

#include "ContractUnit.h"

namespace kavro::contracts {

namespace freight {
// The namespace of the envelopes and pages.
QString sgt();
// The XML names of all 49 envelope types, in the platform's order.
QStringList envelopeNames();
} // namespace freight

class FreightUnit : public ContractUnit {
public:
    using ContractUnit::ContractUnit;

protected:
    // An envelope named by an operation's result ("RetornoOfint2") is declared with its first
    // use: first what it holds (a page is declared too), then its type class (the XML name with
    // "2") and its element class (the plain XML name).
    const soap::SoapType* declareOnDemand(QStringView name) override;

    const soap::InterfaceType& declareService(QString name, QUuid guid, std::vector<soap::Operation> operations);
    const soap::ArrayType& declareArrayOfstring();
    const soap::ArrayType& declareArrayOfint();
    const soap::ArrayType& declareArrayOfanyType();
    const soap::ArrayType& declareStreamBody();
    // An enumeration whose values are known. The platform declares its enumerations in one of
    // two namespaces, and which one is not known: it is described, not registered.
    const soap::EnumType& declareEnumeration(QStringView name);

private:
    const soap::ContractClass& declarePage(const QString& item, const QString& itemSuffix);
    // A type this unit declares under `xmlName` in `xmlNamespace` (where the namespace is not
    // known, the one type of that XML name the unit describes without registering); otherwise a
    // type known by name only.
    const soap::SoapType& typeByXmlName(const QString& xmlName, const QString& xmlNamespace);
};

} // namespace kavro::contracts
