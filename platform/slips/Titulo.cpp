/*
 * Creates both PIX objects with the title, so its accessors can dereference them.
 */
#include "Titulo.h"

namespace kavro::slips {

TTitulo::TTitulo()
    : emissaoQrCode_(std::make_unique<TEmissaoQrCode>()), qrCodePix_(std::make_unique<TQrCodePIX>())
{
}

TTitulo::~TTitulo() = default;

} // namespace kavro::slips
