#pragma once
// The Apisul risk-management service, production copy of its contracts.

#include "ApisulModels.h"

namespace kavro::contracts {

class ApisulLogProd final : public ApisulUnit {
public:
    ApisulLogProd() : ApisulUnit("ApisulLogProd") {}
};

} // namespace kavro::contracts
