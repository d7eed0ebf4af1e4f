#pragma once
// The freight platform's invoice service: the interface INFe and the contracts its operations
// take.

#include "FreightPlatform.h"

namespace kavro::contracts {

class WSNFe final : public FreightUnit {
public:
    WSNFe();
    const soap::InterfaceType& INFe() const { return interfaceType(u"INFe"); }
};

} // namespace kavro::contracts
