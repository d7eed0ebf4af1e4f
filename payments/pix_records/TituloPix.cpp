#include "TituloPix.h"
#include "PixCobranca.h"
#include "PixConversoes.h"
#include "PixLocation.h"

#include <kavro/payments/PixErro.h>

#include <QLocale>

namespace kavro::pix {

namespace {

void CopiarDados(const TDadosQrCode& d, slips::TQrCodePIX& q)
{
    q.idLocation = d.idLocation;
    q.Location = d.Location;
    q.QrCode = d.QrCode;
    q.IdTX = d.IdTX;
}

// A routine's result into the title: the four values, and what the PSP said if it refused.
void CopiarResultado(const TDadosQrCode& d, slips::TTitulo& titulo)
{
    CopiarDados(d, titulo.QRCodePix());
    titulo.UltimoErroPix = d.Problema.Descricao();
}

QString MensagemDe(const std::exception& e)
{
    if (const auto* erro = dynamic_cast<const EPixErro*>(&e))
        return erro->mensagem();
    return QString::fromUtf8(e.what());
}

// The stored location id as a number, read with the workstation's number format.
bool IdLocationNumerico(const QString& texto, qlonglong& numero)
{
    bool ok = false;
    numero = QLocale::system().toLongLong(texto, &ok);
    return ok;
}

// What the three routines that make a charge or a location share: with generation off the title's
// PIX data is cleared; otherwise `emitir` works from the title's settings and charge.
template <typename Emitir>
slips::TQrCodePIX& Gerar(slips::TTitulo& titulo, Emitir emitir)
{
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    titulo.UltimoErroPix.clear();
    if (e.Gerar != 1) {
        qr.Limpar();
        return qr;
    }
    const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
    const TCobranca cobranca = CobrancaDoTitulo(e);
    emitir(configuracao, cobranca, qr, e);
    return qr;
}

} // namespace

slips::TQrCodePIX& GerarCobrancaImediataPix(slips::TTitulo& titulo)
{
    return Gerar(titulo, [&](const TConfiguracaoPix& configuracao, const TCobranca& cobranca, slips::TQrCodePIX& qr,
                             slips::TEmissaoQrCode& e) {
        qr.QrCode.clear();
        e.TXID.clear();
        CopiarResultado(EmitirCobrancaImediata(configuracao, cobranca), titulo);
    });
}

slips::TQrCodePIX& GerarCobrancaPix(slips::TTitulo& titulo)
{
    return Gerar(titulo, [&](const TConfiguracaoPix& configuracao, const TCobranca& cobranca, slips::TQrCodePIX&,
                             slips::TEmissaoQrCode& e) {
        if (!cobranca.QR_TXID.isEmpty()) {
            // A new charge that cannot go out raises here, before the old one is withdrawn, so the
            // title never ends up with no charge at all.
            (void)CobrancaComVencimentoSolicitada(cobranca);
            // The new charge replaces the old one; a withdrawal that fails must not stop it.
            try {
                CancelarCobrancaComVencimento(configuracao, cobranca);
            } catch (const std::exception&) {
            }
        }
        e.TXID.clear();
        CopiarResultado(EmitirCobrancaComVencimento(configuracao, cobranca), titulo);
    });
}

slips::TQrCodePIX& GerarLocationPix(slips::TTitulo& titulo)
{
    return Gerar(titulo, [&](const TConfiguracaoPix& configuracao, const TCobranca& cobranca, slips::TQrCodePIX& qr,
                             slips::TEmissaoQrCode& e) {
        qr.IdTX = e.TXID;
        if (cobranca.QR_IDLOCATION.trimmed().isEmpty()) {
            e.TXID.clear();
            CopiarResultado(EmitirLocationPix(configuracao, cobranca), titulo);
        } else {
            const TDadosQrCode d = RecuperarQrCodeLocation(configuracao, cobranca);
            qr.QrCode = d.QrCode;
            qr.idLocation = d.idLocation;
            qr.Location = d.Location;
            if (!d.IdTX.trimmed().isEmpty())
                qr.IdTX = d.IdTX;
        }
    });
}

slips::TQrCodePIX& ConsultarLocation(slips::TTitulo& titulo)
{
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    titulo.UltimoErroPix.clear();
    if (e.Gerar != 1)
        return qr;
    try {
        const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
        const TCobranca cobranca = CobrancaDoTitulo(e);
        qr.QrCode.clear();
        qlonglong id = 0;
        if (!IdLocationNumerico(cobranca.QR_IDLOCATION, id))
            return qr;
        if (id > 0) {
            e.TXID.clear();
            CopiarResultado(ConsultarLocationPix(configuracao, cobranca), titulo);
        }
    } catch (const std::exception& erro) {
        // a failed look-up leaves the title as far as it got; the caller checks QrCode
        titulo.UltimoErroPix = MensagemDe(erro);
    }
    return qr;
}

std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(slips::TTitulo& titulo)
{
    auto resultado = std::make_unique<TConsultaImediata>();
    slips::TQrCodePIX& qr = titulo.QRCodePix();
    slips::TEmissaoQrCode& e = titulo.EmissaoQrCode();
    titulo.UltimoErroPix.clear();
    if (e.Gerar != 1)
        return resultado;
    try {
        const TConfiguracaoPix configuracao = ConfiguracaoDoTitulo(e);
        TCobranca cobranca = CobrancaDoTitulo(e);
        qr.QrCode.clear();
        qlonglong id = 0;
        if (!IdLocationNumerico(cobranca.QR_IDLOCATION, id))
            return resultado;
        QString txidDaLocation;
        if (id > 0) {
            e.TXID.clear();
            const TDadosQrCode d = ConsultarLocationPix(configuracao, cobranca);
            CopiarResultado(d, titulo);
            txidDaLocation = d.IdTX;
        }
        *resultado->QrCodePIX = qr;
        resultado->ConsultaJson = txidDaLocation;

        if (!qr.IdTX.isEmpty()) {
            cobranca.QR_TXID = qr.IdTX;
            e.TXID = qr.IdTX;
            TDadosPagamento pagamento;
            TPixCobCompleta completa;
            ConsultarPagamentoPix(configuracao, cobranca, pagamento, completa);
            if (!pagamento.Problema.vazio())
                titulo.UltimoErroPix = pagamento.Problema.Descricao();
            resultado->RetornoJson = completa.AsJSON();
            TPagamentoPix& p = *resultado->DadosPagamento;
            p.endToEndId = pagamento.endToEndId;
            p.Valor = pagamento.Valor;
            p.DataHora = pagamento.DataHora;
            p.Status = pagamento.Status;
            p.Retorno = pagamento.Retorno;
            *resultado->CobCompleta = completa;
        }
    } catch (const std::exception& erro) {
        // the query never raises: the caller gets the result as far as it was filled
        titulo.UltimoErroPix = MensagemDe(erro);
    }
    return resultado;
}

} // namespace kavro::pix
