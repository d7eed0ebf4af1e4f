/*
 * Issues, cancels and queries PIX charges from the caller's configuration and charge records. Each
 * operation creates its own client and PSP objects, has ConfigurarPixCobranca connect them and
 * stops if the bank is not served. The emission functions then build and validate the request,
 * which throws EPixErro on invalid data, add the receiver's key and call the endpoint. A refusal
 * by the PSP while issuing or querying comes back in Problema instead.
 */
#include "PixCobranca.h"
#include "PixConversoes.h"

#include <payments/pix_client/PixEndPoints.h>
#include <kavro/payments/PixErro.h>
#include <payments/pix_client/PixValidacao.h>

namespace kavro::pix {

namespace {

constexpr double kCodigoItau = 341;

// The four result fields of a charge the PSP has just generated.
TDadosQrCode DadosDaCobrancaGerada(const TPixCobGerada& gerada, const QString& txid, const TPixCD& cliente)
{
    TDadosQrCode r;
    r.QrCode = gerada.pixCopiaECola.trimmed();
    // The PSP's own copy-and-paste text wins; only when it is blank is the code built from the
    // location.
    if (r.QrCode.isEmpty())
        r.QrCode = cliente.GerarQRCodeDinamico(gerada.loc.location);
    r.idLocation = QString::number(gerada.loc.id);
    r.Location = gerada.loc.location;
    r.IdTX = txid;
    return r;
}

} // namespace

TDadosQrCode Recusado(const TPixEndPoint& ep)
{
    TDadosQrCode r;
    r.Problema = ep.Problema();
    return r;
}

// Returns false for a bank code other than kCodigoItau. The receiver, environment and timeout are
// set even then, but psp is not attached, so callers must stop on false, as those below do.
bool ConfigurarPixCobranca(const TConfiguracaoPix& configuracao, TPixCD& cliente, TPixCDPSPItau& psp)
{
    cliente.Recebedor.setNome(configuracao.RecebedorNome);
    cliente.Recebedor.setCEP(configuracao.RecebedorCEP);
    cliente.Recebedor.setCidade(configuracao.RecebedorCidade);
    cliente.Recebedor.setUF(configuracao.RecebedorUF);

    bool servido = false;
    if (configuracao.CodigoBanco == kCodigoItau) {
        cliente.setPSP(&psp);
        psp.setChavePIX(configuracao.ChavePIX);
        psp.ClientID = configuracao.ClientID;
        psp.setClientSecret(configuracao.ClientSecret);
        psp.ArqChavePrivada = configuracao.ArqChavePrivada.trimmed();
        psp.ArqCertificado = configuracao.ArqCertificado.trimmed();
        servido = true;
    }
    cliente.Ambiente = CodigoParaEnum<TPixCDAmbiente>(configuracao.Ambiente);
    cliente.TimeOut = configuracao.TimeOut;
    return servido;
}

void PreencherDevedor(const TCobranca& cobranca, TPixDevedor& devedor)
{
    // Starts from an empty debtor, so a blank name means no debtor at all, even if a document was
    // given.
    devedor = TPixDevedor{};
    const QString nome = cobranca.CompradorNome.trimmed();
    if (nome.isEmpty())
        return;
    const QString digitos = DigitosDocumento(cobranca.CompradorDocumento);
    if (digitos.isEmpty())
        throw EPixErro(QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));
    devedor.nome = nome;
    // Length picks the check: up to 11 digits are treated as a CPF, more as a CNPJ. A 10-digit
    // number thus fails as a CPF and a 12-digit one as a CNPJ, both for their length.
    if (digitos.size() <= 11) {
        ValidarCPF(digitos);
        devedor.cpf = digitos;
    } else {
        ValidarCNPJ(digitos);
        devedor.cnpj = digitos;
    }
}

TPixCobSolicitada CobrancaImediataSolicitada(const TCobranca& cobranca)
{
    TPixCobSolicitada s;
    s.expiracao = cobranca.TempoExpiracao;
    PreencherDevedor(cobranca, s.devedor);
    s.valorOriginal = ParaPontoFixo(cobranca.ValorOriginal, QStringLiteral("Valor original"));
    s.modalidadeAlteracao = cobranca.AlterarValor;
    s.Validar();
    return s;
}

TDadosQrCode EmitirCobrancaImediata(TConfiguracaoPix configuracao, TCobranca cobranca)
{
    TPixCD cliente;
    TPixCDPSPItau psp;
    if (!ConfigurarPixCobranca(configuracao, cliente, psp))
        return {};

    TPixEndPointCob& ep = psp.epCob();
    // Checked before the query of the earlier charge: a refused charge sends nothing at all.
    ep.CobSolicitada = CobrancaImediataSolicitada(cobranca);
    ep.CobSolicitada.chave = psp.ChavePIX();

    TDadosQrCode resultado;
    // An earlier charge that is still active is shown again instead of charging twice.
    if (!cobranca.QR_TXID.isEmpty() && ep.ConsultarCobrancaImediata(cobranca.QR_TXID)
        && ep.CobCompleta.status == TPixStatusCobranca::stcATIVA)
        resultado = RecuperarQrCodeCobranca(configuracao, cobranca, cliente);

    // Also reached when the earlier charge could not be queried, is no longer active, or its code
    // could not be rebuilt. A new charge is then requested under the txid from NovoTxId.
    if (resultado.QrCode.isEmpty()) {
        const QString txid = NovoTxId();
        if (ep.CriarCobrancaImediata(txid))
            resultado = DadosDaCobrancaGerada(ep.CobGerada, txid, cliente);
        else
            resultado = Recusado(ep);
    }
    return resultado;
}

TDadosQrCode RecuperarQrCodeCobranca(TConfiguracaoPix, TCobranca cobranca, const TPixCD& cliente)
{
    TDadosQrCode r;
    if (cobranca.QR_TXID.isEmpty() || cobranca.QR_LOCATION.isEmpty())
        return r;
    r.Location = cobranca.QR_LOCATION;
    r.idLocation = cobranca.QR_IDLOCATION;
    r.IdTX = cobranca.QR_TXID;
    try {
        r.QrCode = cliente.GerarQRCodeDinamico(cobranca.QR_LOCATION, cobranca.QR_TXID);
    } catch (const std::exception&) {
        // A failure to build the code is not passed on: the empty QrCode makes
        // EmitirCobrancaImediata issue a new charge instead.
        r.QrCode.clear();
    }
    return r;
}

bool CancelarCobrancaComVencimento(TConfiguracaoPix configuracao, TCobranca cobranca)
{
    // Without a txid there is no charge to name to the PSP, so this counts as success.
    if (cobranca.QR_TXID.isEmpty())
        return true;
    TPixCD cliente;
    TPixCDPSPItau psp;
    if (!ConfigurarPixCobranca(configuracao, cliente, psp))
        return false;
    TPixEndPointCobV& ep = psp.epCobV();
    ep.CobVRevisada.Clear();
    ep.CobVRevisada.status = TPixStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    return ep.RevisarCobranca(cobranca.QR_TXID);
}

TPixCobVSolicitada CobrancaComVencimentoSolicitada(const TCobranca& cobranca)
{
    TPixCobVSolicitada s;
    // Only the date is kept. It serves as due date and, for a fixed or percentage discount, as the
    // discount's date too.
    const QDate vencimento = DiasParaDataHora(cobranca.Vencimento).date();
    s.dataDeVencimento = vencimento;
    s.validadeAposVencimento = cobranca.DiasPagarAposVenc;
    PreencherDevedor(cobranca, s.devedor);
    s.valorOriginal = ParaPontoFixo(cobranca.ValorOriginal, QStringLiteral("Valor original"));
    // The bounds 2, 8 and 6 equal the last enumerator of each modality enum in PixSchemas.h and
    // have to move with it when one is added.
    s.multaModalidade = ModalidadeDoCodigo<TPixValoresModalidade>(cobranca.MultaModaliade, 2, QStringLiteral("da multa"));
    s.jurosModalidade = ModalidadeDoCodigo<TPixJurosModalidade>(cobranca.JurosModaliade, 8, QStringLiteral("dos juros"));
    s.descontoModalidade = ModalidadeDoCodigo<TPixDescontoModalidade>(cobranca.DescontoModaliade, 6, QStringLiteral("do desconto"));
    // A value goes out only with its modality; one that is not sent is not converted either.
    if (s.multaModalidade != TPixValoresModalidade::pvmNenhum)
        s.multaValorPerc = ParaPontoFixo(cobranca.MultaValorPerc, QStringLiteral("Valor da multa"));
    if (s.jurosModalidade != TPixJurosModalidade::pjmNenhum)
        s.jurosValorPerc = ParaPontoFixo(cobranca.JurosValorPerc, QStringLiteral("Valor dos juros"));
    if (s.descontoModalidade != TPixDescontoModalidade::pdmNenhum) {
        const std::int64_t desconto = ParaPontoFixo(cobranca.DescontoValorPerc, QStringLiteral("Valor do desconto"));
        // These two kinds go out as a dated entry, the day-based kinds as a single value; ParaJson
        // chooses the form by whether the list is empty. Modality 1 with 5.00 becomes one entry
        // with the due date and 50000.
        if (s.descontoModalidade == TPixDescontoModalidade::pdmValorFixo
            || s.descontoModalidade == TPixDescontoModalidade::pdmPercentual)
            s.descontoDataFixa << TPixDescontoDataFixa{vencimento, desconto};
        else
            s.descontoValorPerc = desconto;
    }
    s.Validar();
    return s;
}

TDadosQrCode EmitirCobrancaComVencimento(TConfiguracaoPix configuracao, TCobranca cobranca)
{
    TPixCD cliente;
    TPixCDPSPItau psp;
    if (!ConfigurarPixCobranca(configuracao, cliente, psp))
        return {};

    TPixEndPointCobV& ep = psp.epCobV();
    ep.CobVSolicitada = CobrancaComVencimentoSolicitada(cobranca);
    ep.CobVSolicitada.chave = psp.ChavePIX();

    // No earlier charge is looked up here, unlike the immediate kind: each call that gets this far
    // asks the PSP for a new one.
    const QString txid = NovoTxId();
    if (!ep.CriarCobranca(txid))
        return Recusado(ep);
    return DadosDaCobrancaGerada(ep.CobVGerada, txid, cliente);
}

bool ConsultarPagamentoPix(TConfiguracaoPix configuracao, TCobranca cobranca, TDadosPagamento& pagamento,
                           TPixCobCompleta& cobCompleta)
{
    // With no txid, true is returned and both output arguments stay untouched.
    if (cobranca.QR_TXID.isEmpty())
        return true;
    TPixCD cliente;
    TPixCDPSPItau psp;
    if (!ConfigurarPixCobranca(configuracao, cliente, psp))
        return false;

    TPixEndPointCob& ep = psp.epCob();
    const bool consultou = ep.ConsultarCobrancaImediata(cobranca.QR_TXID);
    const TPixCobCompleta& completa = ep.CobCompleta;
    // The outputs are filled from CobCompleta whether or not the query succeeded; the return value
    // and Problema tell which it was.
    pagamento.Problema = consultou ? TPixProblema{} : ep.Problema();
    pagamento.Valor = 0;
    pagamento.endToEndId.clear();
    pagamento.Status = completa.status;
    pagamento.Retorno = completa.AsJSON().toLocal8Bit();
    cobCompleta = completa;
    // Only the first payment in the list is reported; the empty check must come before first(),
    // which needs an element.
    if (completa.status == TPixStatusCobranca::stcCONCLUIDA && !completa.pix.isEmpty()) {
        const TPixPagamento& primeiro = completa.pix.first();
        pagamento.Valor = DePontoFixo(primeiro.valor);
        pagamento.endToEndId = primeiro.endToEndId;
        pagamento.DataHora = DataHoraParaDias(primeiro.horario);
    }
    return consultou;
}

} // namespace kavro::pix
