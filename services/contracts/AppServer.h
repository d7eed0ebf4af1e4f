#pragma once
// What the application server's two lookup services share: the seven operations of a remote
// data provider, whose data travel as variants.

#include "ContractUnit.h"

namespace kavro::contracts {

std::vector<soap::Operation> dataProviderOperations(ContractUnit& unit);

} // namespace kavro::contracts
