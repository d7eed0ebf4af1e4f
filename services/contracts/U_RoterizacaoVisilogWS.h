#pragma once
// The Visilog routing service: routes by batch, exchanged as text.

#include "ContractUnit.h"

namespace kavro::contracts {

class U_RoterizacaoVisilogWS final : public ContractUnit {
public:
    U_RoterizacaoVisilogWS();
    const soap::InterfaceType& VisiLog_Rotas_PRO_WSSoap() const { return interfaceType(u"VisiLog_Rotas_PRO_WSSoap"); }
};

} // namespace kavro::contracts
