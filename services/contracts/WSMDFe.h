#pragma once
// The freight platform's cargo-manifest (MDF-e) service: the interface IMDFe and the contracts its operations
// take.

#include "FreightPlatform.h"

namespace kavro::contracts {

class WSMDFe final : public FreightUnit {
public:
    WSMDFe();
    const soap::InterfaceType& IMDFe() const { return interfaceType(u"IMDFe"); }
};

} // namespace kavro::contracts
