#pragma once
// The freight platform's cargo service: the interface ICargas and the contracts its operations
// take.

#include "FreightPlatform.h"

namespace kavro::contracts {

class WSCargas final : public FreightUnit {
public:
    WSCargas();
    const soap::InterfaceType& ICargas() const { return interfaceType(u"ICargas"); }
};

} // namespace kavro::contracts
