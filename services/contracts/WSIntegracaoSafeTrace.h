#pragma once
// The SafeTrace label service: an XML document in, a text out.

#include "ContractUnit.h"
#include "Namespaces.h"

namespace kavro::contracts {

class WSIntegracaoSafeTrace final : public ContractUnit {
public:
    explicit WSIntegracaoSafeTrace(const ServiceNamespaces& namespaces = ServiceNamespaces::fromEnvironment());
    const soap::InterfaceType& LeitorCarnesWS() const { return interfaceType(u"LeitorCarnesWS"); }
};

} // namespace kavro::contracts
