#pragma once
// The Ravex trip service: one service with a SOAP binding and two plain HTTP bindings, and the
// contracts of its trips, deliveries and loading schedules.

#include "ContractUnit.h"
#include "Namespaces.h"

namespace kavro::contracts {

class WSIntegracaoRavex final : public ContractUnit {
public:
    explicit WSIntegracaoRavex(const ServiceNamespaces& namespaces = ServiceNamespaces::fromEnvironment());
    const soap::InterfaceType& SiviraFullWebServiceSoap() const { return interfaceType(u"SiviraFullWebServiceSoap"); }
    const soap::InterfaceType& SiviraFullWebServiceHttpGet() const
    {
        return interfaceType(u"SiviraFullWebServiceHttpGet");
    }
    const soap::InterfaceType& SiviraFullWebServiceHttpPost() const
    {
        return interfaceType(u"SiviraFullWebServiceHttpPost");
    }
};

} // namespace kavro::contracts
