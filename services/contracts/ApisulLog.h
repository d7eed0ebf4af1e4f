#pragma once
// The Apisul risk-management service, second copy of the same contracts.

#include "ApisulModels.h"

namespace kavro::contracts {

class ApisulLog final : public ApisulUnit {
public:
    ApisulLog() : ApisulUnit("ApisulLog") {}
};

} // namespace kavro::contracts
