#pragma once
// The document-style services of the toolkit's default namespace (the freight platform's four
// services and Apisul's): how their interfaces are registered and the metadata their operations
// carry.

#include "ContractUnit.h"

#include <optional>

namespace kavro::contracts {

// Declares the interface in the toolkit's default namespace, encoding "utf-8", default SOAP
// action "<namespace><name>/%operationName%", document style, with the operation metadata of
// documentMetadata().
const soap::InterfaceType& declareToolkitService(ContractUnit& unit, QString name, QUuid guid,
                                                 std::vector<soap::Operation> operations,
                                                 const std::optional<QString>& resultNamespace);

// The metadata of each operation: the result element is the operation's name with "Result"
// (optional + nillable); then an entry per parameter that is a contract ("[Namespace=...]",
// nillable), an array ("[Namespace=..., ArrayItemName=...]", nillable), an enumeration or raw
// body ("[Namespace=...]", no flags), a string or a nullable value (no text, nillable); last the
// result's entry ("[Namespace=...]", nillable) in `resultNamespace`, or the result type's own
// where none is given. Entries whose namespace the unit does not know are noted, not made.
std::vector<OperationMetadata> documentMetadata(ContractUnit& unit, const soap::InterfaceType& intf,
                                                const std::optional<QString>& resultNamespace);

} // namespace kavro::contracts
