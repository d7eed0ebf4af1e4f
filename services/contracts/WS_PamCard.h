#pragma once
// The PamCard transactional service: requests and answers as lists of key/value pairs, with
// unqualified elements.

#include "ContractUnit.h"
#include "Namespaces.h"

namespace kavro::contracts {

class WS_PamCard final : public ContractUnit {
public:
    explicit WS_PamCard(const ServiceNamespaces& namespaces = ServiceNamespaces::fromEnvironment());
    const soap::InterfaceType& WSTransacional() const { return interfaceType(u"WSTransacional"); }
};

} // namespace kavro::contracts
