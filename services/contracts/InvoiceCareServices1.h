#pragma once
// The InvoiceCare NF-e service: NF-e data and lists, answered as text documents.

#include "ContractUnit.h"

namespace kavro::contracts {

class InvoiceCareServices1 final : public ContractUnit {
public:
    InvoiceCareServices1();
    const soap::InterfaceType& InvoiceCareServicesSoap() const { return interfaceType(u"InvoiceCareServicesSoap"); }
};

} // namespace kavro::contracts
