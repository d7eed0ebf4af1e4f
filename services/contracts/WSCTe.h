#pragma once
// The freight platform's transport-document (CT-e) service: the interface ICTe and the contracts its operations
// take.

#include "FreightPlatform.h"

namespace kavro::contracts {

class WSCTe final : public FreightUnit {
public:
    WSCTe();
    const soap::InterfaceType& ICTe() const { return interfaceType(u"ICTe"); }
};

} // namespace kavro::contracts
