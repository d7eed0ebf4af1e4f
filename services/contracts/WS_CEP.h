#pragma once
// The application server's postal-code lookup: the interface ISDMCep and its address structure.

#include "ContractUnit.h"

namespace kavro::contracts {

class WS_CEP final : public ContractUnit {
public:
    WS_CEP();
    const soap::InterfaceType& ISDMCep() const { return interfaceType(u"ISDMCep"); }
};

} // namespace kavro::contracts
