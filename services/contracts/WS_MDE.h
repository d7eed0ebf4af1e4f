#pragma once
// The application server's lookup of NF-e documents addressed to a company: the interface ISDM
// and its document structure.

#include "ContractUnit.h"

namespace kavro::contracts {

class WS_MDE final : public ContractUnit {
public:
    WS_MDE();
    const soap::InterfaceType& ISDM() const { return interfaceType(u"ISDM"); }
};

} // namespace kavro::contracts
