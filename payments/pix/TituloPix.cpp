/*
 * Runs a title's PIX operations. Each one takes the title's settings, builds a configuration and a
 * charge record from them, calls the matching client operation and stores the answer in the
 * title's own QR record. Nothing is requested unless Gerar is 1. The three generating operations
 * let a client failure reach the caller, while the two look-ups swallow standard exceptions and
 * return what was filled so far. The records are built before TXID is cleared, so they reflect the
 * settings as they stood on entry.
 */
#include "TituloPix.h"
#include "PixCobranca.h"
#include "PixConversoes.h"
#include "PixLocation.h"

#include <QLocale>

namespace kavro::pix {

namespace {

// Overwrites these four fields even with empty values; anything else in q stays as it was.
void CopiarDados(const TDadosQrCode& d, slips::TQrCodePIX& q)
{
    q.idLocation = d.idLocation;
    q.Location = d.Location;
    q.QrCode = d.QrCode;
    q.IdTX = d.IdTX;
}

// The stored location id as a number, read with the workstation's number format.
bool IdLocationNumerico(const QString& texto, qlonglong& numero)
{
    bool ok = false;
    // Group separators of the locale are accepted: under Brazilian settings "1.234" reads as 1234.
    // Empty or non-numeric text gives false and 0.
    numero = QLocale::system().toLongLong(texto, &ok);
    return ok;
}

} // namespace

slips::TQrCodePIX& GerarCobrancaImediataPix(slips::TTitulo& titulo)
{
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    if (e.Gerar != 1) {
        qr.Limpar();
        return qr;
    }
    const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
    const TCobranca cobranca = CobrancaDoTitulo(e);
    // Emptied before the request, so if issuing throws, the title does not keep showing the
    // previous code.
    qr.QrCode.clear();
    e.TXID.clear();
    CopiarDados(EmitirCobrancaImediata(configuracao, cobranca), qr);
    return qr;
}

slips::TQrCodePIX& GerarCobrancaPix(slips::TTitulo& titulo)
{
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    if (e.Gerar != 1) {
        qr.Limpar();
        return qr;
    }
    const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
    const TCobranca cobranca = CobrancaDoTitulo(e);
    if (!cobranca.QR_TXID.isEmpty()) {
        // The new charge replaces the old one; a withdrawal that fails must not stop it.
        try {
            CancelarCobrancaComVencimento(configuracao, cobranca);
        } catch (const std::exception&) {
        }
    }
    e.TXID.clear();
    CopiarDados(EmitirCobrancaComVencimento(configuracao, cobranca), qr);
    return qr;
}

slips::TQrCodePIX& GerarLocationPix(slips::TTitulo& titulo)
{
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    if (e.Gerar != 1) {
        qr.Limpar();
        return qr;
    }
    const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
    const TCobranca cobranca = CobrancaDoTitulo(e);
    // Saved before TXID is cleared below. When an existing location is read back without a
    // transaction id, this value is the one that stays.
    qr.IdTX = e.TXID;
    if (cobranca.QR_IDLOCATION.trimmed().isEmpty()) {
        e.TXID.clear();
        CopiarDados(EmitirLocationPix(configuracao, cobranca), qr);
    } else {
        // A stored location id means the location is read back instead of a new one being issued.
        // The fields are copied one by one because CopiarDados would replace IdTX even with a
        // blank.
        const TDadosQrCode d = RecuperarQrCodeLocation(configuracao, cobranca);
        qr.QrCode = d.QrCode;
        qr.idLocation = d.idLocation;
        qr.Location = d.Location;
        if (!d.IdTX.trimmed().isEmpty())
            qr.IdTX = d.IdTX;
    }
    return qr;
}

slips::TQrCodePIX& ConsultarLocation(slips::TTitulo& titulo)
{
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    if (e.Gerar != 1)
        return qr;
    try {
        const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
        const TCobranca cobranca = CobrancaDoTitulo(e);
        qr.QrCode.clear();
        qlonglong id = 0;
        if (!IdLocationNumerico(cobranca.QR_IDLOCATION, id))
            return qr;
        // Zero or a negative id sends no request, and the title is returned with the QrCode
        // emptied above.
        if (id > 0) {
            e.TXID.clear();
            CopiarDados(ConsultarLocationPix(configuracao, cobranca), qr);
        }
    } catch (const std::exception&) {
        // a failed look-up leaves the title as far as it got; the caller checks QrCode
    }
    return qr;
}

std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(slips::TTitulo& titulo)
{
    auto resultado = std::make_unique<TConsultaImediata>();
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    if (e.Gerar != 1)
        return resultado;
    try {
        const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
        TCobranca cobranca = CobrancaDoTitulo(e);
        qr.QrCode.clear();
        qlonglong id = 0;
        // An empty or unreadable location id ends the query here, before the title's QR record is
        // copied into the result and before any payment look-up.
        if (!IdLocationNumerico(cobranca.QR_IDLOCATION, id))
            return resultado;
        QString txidDaLocation;
        if (id > 0) {
            e.TXID.clear();
            const TDadosQrCode d = ConsultarLocationPix(configuracao, cobranca);
            CopiarDados(d, qr);
            txidDaLocation = d.IdTX;
        }
        *resultado->QrCodePIX = qr;
        // Carries the transaction id the location returned, and stays empty when no location was
        // queried.
        resultado->ConsultaJson = txidDaLocation;

        // With an id of zero or less the location step is skipped, so IdTX is the one already on
        // the title, and the payment can still be looked up by it.
        if (!qr.IdTX.isEmpty()) {
            cobranca.QR_TXID = qr.IdTX;
            e.TXID = qr.IdTX;
            TDadosPagamento pagamento;
            TPixCobCompleta completa;
            // If this throws, the QR copy and ConsultaJson set above are kept, while the payment
            // fields and RetornoJson keep their initial state.
            ConsultarPagamentoPix(configuracao, cobranca, pagamento, completa);
            resultado->RetornoJson = completa.AsJSON();
            TPagamentoPix& p = *resultado->DadosPagamento;
            p.endToEndId = pagamento.endToEndId;
            p.Valor = pagamento.Valor;
            p.DataHora = pagamento.DataHora;
            p.Status = pagamento.Status;
            p.Retorno = pagamento.Retorno;
            *resultado->CobCompleta = completa;
        }
    } catch (const std::exception&) {
        // the query never raises: the caller gets the result as far as it was filled
    }
    return resultado;
}

} // namespace kavro::pix
