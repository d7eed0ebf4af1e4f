/*
 * Derives a title's amount in cents, its barcode and its typed line afresh from the current fields
 * on each call, the bank chosen by BancoDoTitulo supplying its number and free field.
 */
#include <kavro/payments/Titulo.h>
#include "Bancos.h"
#include "Febraban.h"

namespace kavro::slips {

TTitulo::TTitulo()
    : emissaoQrCode_(std::make_unique<TEmissaoQrCode>()), qrCodePix_(std::make_unique<TQrCodePIX>())
{
}

TTitulo::~TTitulo() = default;

QString TTitulo::CodigoBarras() const
{
    const auto banco = BancoDoTitulo(*this);
    return febraban::MontarCodigoBarras(banco->Numero(), Vencimento, ValorEmCentavos(), banco->CampoLivre(*this));
}

qint64 TTitulo::ValorEmCentavos() const
{
    return febraban::ValorEmCentavos(ValorDocumento);
}

QString TTitulo::LinhaDigitavel() const
{
    return febraban::LinhaDigitavel(CodigoBarras());
}

} // namespace kavro::slips
