// The title's PIX operations as the library offers them; they live in payments/pix_records.
#include <kavro/payments/Payments.h>
#include <payments/pix_records/TituloPix.h>

namespace kavro::payments {

TQrCodePIX& GerarCobrancaImediataPix(TTitulo& titulo) { return pix::GerarCobrancaImediataPix(titulo); }
TQrCodePIX& GerarCobrancaPix(TTitulo& titulo) { return pix::GerarCobrancaPix(titulo); }
TQrCodePIX& GerarLocationPix(TTitulo& titulo) { return pix::GerarLocationPix(titulo); }
TQrCodePIX& ConsultarLocation(TTitulo& titulo) { return pix::ConsultarLocation(titulo); }

std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TTitulo& titulo)
{
    return pix::ConsultarCobrancaImediataTXId(titulo);
}

} // namespace kavro::payments
