/*
 * Converts between the title's settings and the values the PIX client works with: fixed-point
 * amounts, day counts, document digits and transaction ids. The two record builders copy the
 * title's settings field by field and check nothing, so a bad value surfaces later, where it is
 * used. The functions share no state and can be called in any order.
 */
#include "PixConversoes.h"

#include <kavro/payments/PixErro.h>
#include <payments/pix_client/PixTexto.h>

#include "platform/core/Convert.h"

#include <QUuid>
#include <cmath>

namespace kavro::pix {

std::int64_t ParaPontoFixo(double valor, const QString& nome)
{
    if (!std::isfinite(valor))
        throw EPixErro(QStringLiteral("%1 inválido: %2").arg(nome, QString::number(valor, 'g', 17)));
    // A finite input can still overflow to infinity here; the negated comparison below refuses
    // that too.
    const double x = valor * 10000.0;
    // Only what a 64-bit integer holds; casting anything else is undefined.
    if (!(std::fabs(x) < 0x1p63))
        throw EPixErro(QStringLiteral("%1 fora do intervalo aceito: %2").arg(nome, QString::number(valor, 'g', 17)));
    // Explicit ties-to-even, independent of the floating-point rounding mode in force.
    const double base = std::floor(x);
    const double resto = x - base;
    double r = base;
    if (resto > 0.5)
        r = base + 1;
    else if (resto == 0.5)
        r = std::fmod(base, 2.0) == 0 ? base : base + 1;
    return static_cast<std::int64_t>(r);
}

double DePontoFixo(std::int64_t valor) { return static_cast<double>(valor) / 10000.0; }

QString DigitosDocumento(const QString& documento) { return SomenteDigitos(documento); }

QDateTime DiasParaDataHora(double dias)
{
    return fromDays(dias);
}

// An invalid date-time becomes 0, the same value an unset DataHora holds in the records.
double DataHoraParaDias(const QDateTime& dataHora)
{
    // A PSP's time is an instant (with its offset); the records keep the workstation's reading.
    if (!dataHora.isValid())
        return 0;
    return toDays(dataHora.toLocalTime());
}

TConfiguracaoPix ConfiguracaoDoTitulo(const slips::TEmissaoQrCode& e)
{
    TConfiguracaoPix c;
    c.ChavePIX = e.ChavePIX;
    c.RecebedorNome = e.RecebedorNome;
    c.RecebedorCEP = e.RecebedorCEP;
    c.RecebedorCidade = e.RecebedorCidade;
    c.RecebedorUF = e.RecebedorUF;
    c.Ambiente = e.Ambiente;
    c.TimeOut = e.TimeOut;
    c.CodigoBanco = e.CodigoBanco;
    c.ClientID = e.ClientID;
    c.ClientSecret = e.ClientSecret;
    c.ArqChavePrivada = e.ArqChavePrivada;
    c.ArqCertificado = e.ArqCertificado;
    return c;
}

TCobranca CobrancaDoTitulo(const slips::TEmissaoQrCode& e)
{
    TCobranca c;
    c.CompradorDocumento = e.CompradorDocumento;
    c.CompradorNome = e.CompradorNome;
    c.Vencimento = e.Vencimento;
    c.DiasPagarAposVenc = e.DiasPagarAposVenc;
    c.ValorOriginal = e.ValorOriginal;
    c.MultaModaliade = e.MultaModaliade;
    c.MultaValorPerc = e.MultaValorPerc;
    c.JurosModaliade = e.JurosModaliade;
    c.JurosValorPerc = e.JurosValorPerc;
    c.DescontoModaliade = e.DescontoModaliade;
    c.DescontoValorPerc = e.DescontoValorPerc;
    c.TempoExpiracao = e.TempoExpiracao;
    c.AlterarValor = e.AlterarValor;
    // Callers clear the title's TXID after this copy, so the record still knows the old charge to
    // withdraw.
    c.QR_TXID = e.TXID;
    c.QR_IDLOCATION = e.idLocation;
    c.QR_LOCATION = e.Location;
    return c;
}

// Id128 leaves out braces and hyphens.
QString NovoTxId() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

} // namespace kavro::pix
