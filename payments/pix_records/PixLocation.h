#pragma once
// Service routines of the payload locations. Each makes its own client, PSP object and
// location endpoint and frees them on every way out.
#include "PixRegistros.h"

#include <payments/pix_client/PixCliente.h>
#include <payments/pix_client/PixPSP.h>

namespace kavro::pix {

bool ConfigurarPixLocation(const TConfiguracaoPix& configuracao, TPixCD& cliente, TPixCDPSPItau& psp);
TDadosQrCode EmitirLocationPix(TConfiguracaoPix configuracao, TCobranca cobranca);
TDadosQrCode ConsultarLocationPix(TConfiguracaoPix configuracao, TCobranca cobranca);
// Rebuilds the QR code of a stored location; no request, no client.
TDadosQrCode RecuperarQrCodeLocation(TConfiguracaoPix configuracao, TCobranca cobranca);

} // namespace kavro::pix
