#pragma once
// The title's PIX operations. They are free functions over the title rather than members of
// TTitulo: the title belongs to the slip component below this layer, which must not know the
// PIX payment code. Each returns the title's own QRCodePix (never to be freed), except the
// payment query, whose result the caller owns.
#include "PixRegistros.h"

#include <kavro/payments/Titulo.h>
#include <memory>

namespace kavro::pix {

slips::TQrCodePIX& GerarCobrancaImediataPix(slips::TTitulo& titulo);
slips::TQrCodePIX& GerarCobrancaPix(slips::TTitulo& titulo);
slips::TQrCodePIX& GerarLocationPix(slips::TTitulo& titulo);
// Never raises.
slips::TQrCodePIX& ConsultarLocation(slips::TTitulo& titulo);
// Never raises; returns what was filled before anything failed.
std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(slips::TTitulo& titulo);

} // namespace kavro::pix
