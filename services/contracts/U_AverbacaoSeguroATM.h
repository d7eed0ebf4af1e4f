#pragma once
// The ATM cargo-insurance endorsement service: CT-e and NF-e endorsements, exchanged as text in
// the remote-procedure style and the ISO-8859-1 encoding.

#include "ContractUnit.h"

namespace kavro::contracts {

class U_AverbacaoSeguroATM final : public ContractUnit {
public:
    U_AverbacaoSeguroATM();
    const soap::InterfaceType& ATMWebSvrPortType() const { return interfaceType(u"ATMWebSvrPortType"); }
};

} // namespace kavro::contracts
