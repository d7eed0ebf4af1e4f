/*
 * Creates a payload location, looks one up or rebuilds its QR code from stored data. The two
 * routines that reach the PSP configure their own objects, run one request and turn the answer
 * into a TDadosQrCode. A configuration that is not served gives an empty result without problem
 * details, while a refused request carries them.
 */
#include "PixLocation.h"
#include "PixCobranca.h"
#include "PixConversoes.h"
#include "PixEndPointLoc.h"

#include <payments/pix_client/PixBRCode.h>

namespace kavro::pix {

namespace {
// The location the PSP answered with, and the QR code that carries it.
TDadosQrCode DadosDaLocation(const TPixEndPointLoc& ep, const QString& qrCode)
{
    TDadosQrCode r;
    r.QrCode = qrCode;
    r.idLocation = QString::number(ep.LocCompleta().id);
    r.Location = ep.LocCompleta().location;
    r.IdTX = ep.LocCompleta().txid;
    return r;
}
} // namespace

bool ConfigurarPixLocation(const TConfiguracaoPix& configuracao, TPixCD& cliente, TPixCDPSPItau& psp)
{
    return ConfigurarPixCobranca(configuracao, cliente, psp);
}

// The charge is not used: a location is created without debtor or amount.
TDadosQrCode EmitirLocationPix(TConfiguracaoPix configuracao, TCobranca)
{
    TPixCD cliente;
    TPixCDPSPItau psp;
    // Declared after psp, so it is destroyed before the object it refers to.
    TPixEndPointLoc ep(psp);
    if (!ConfigurarPixLocation(configuracao, cliente, psp))
        return {};

    ep.LocSolicitada().Clear();
    if (!ep.CriarLocation(NovoTxId()))
        return Recusado(ep);
    const QString copiaECola = ep.CopiaECola().trimmed();
    // The endpoint leaves its code empty when it could not build one. The second attempt here is
    // not caught, so its exception reaches the caller.
    return DadosDaLocation(ep, copiaECola.isEmpty() ? cliente.GerarQRCodeDinamico(ep.LocCompleta().location) : copiaECola);
}

TDadosQrCode ConsultarLocationPix(TConfiguracaoPix configuracao, TCobranca cobranca)
{
    TPixCD cliente;
    TPixCDPSPItau psp;
    TPixEndPointLoc ep(psp);
    if (!ConfigurarPixLocation(configuracao, cliente, psp))
        return {};

    ep.LocSolicitada().Clear();
    if (!ep.ConsultarLocation(cobranca.QR_IDLOCATION))
        return Recusado(ep);
    return DadosDaLocation(ep, cliente.GerarQRCodeDinamico(ep.LocCompleta().location));
}

TDadosQrCode RecuperarQrCodeLocation(TConfiguracaoPix configuracao, TCobranca cobranca)
{
    TDadosQrCode r;
    // Both the id and the address are required; with either one empty the result stays empty.
    if (cobranca.QR_IDLOCATION.isEmpty() || cobranca.QR_LOCATION.isEmpty())
        return r;
    r.Location = cobranca.QR_LOCATION;
    r.idLocation = cobranca.QR_IDLOCATION;
    // May be empty; GerarLocationPix then keeps the id it already had.
    r.IdTX = cobranca.QR_TXID;
    TPixDadosBRCode dados;
    dados.NomeRecebedor = configuracao.RecebedorNome;
    dados.CidadeRecebedor = configuracao.RecebedorCidade;
    dados.CEPRecebedor = configuracao.RecebedorCEP;
    dados.Location = r.Location;
    dados.TxId = r.IdTX;
    r.QrCode = GerarBRCodeDinamico(dados);
    return r;
}

} // namespace kavro::pix
