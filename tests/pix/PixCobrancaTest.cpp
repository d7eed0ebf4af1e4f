// Immediate and due-date charges and the payment query, against the local PSP.
#include "PixPspFixture.h"

#include <payments/pix_records/PixCobranca.h>
#include <payments/pix_records/PixConversoes.h>
#include <payments/pix_records/TituloPix.h>
#include <payments/pix_client/PixBRCode.h>
#include <kavro/payments/PixErro.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <limits>

using namespace kavro::pix;
using namespace kavro::test;
using kavro::slips::TQrCodePIX;

namespace {

// Takes what follows the last slash, which in charge paths is the txid: "/v2/cob/ABC" gives "ABC".
QString UltimoSegmento(const QString& caminho) { return caminho.section(u'/', -1); }

// Lets a test compare the message of an EPixErro, or the marker text when the call threw nothing.
// Anything else thrown goes on to the test framework.
QString MensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EPixErro& e) {
        return e.mensagem();
    }
    return QStringLiteral("<nenhum erro>");
}

} // namespace

// Adds what the charge tests need on top of the shared fixture: the configuration and charge
// records derived from the title, for functions that take those instead of a title, and a valid
// debtor.
class PixCobrancaTeste : public PixPspTeste {
protected:
    // Derived from the title at the moment of the call. A test that changes titulo_ has to call it
    // again afterwards, as the loop over the bank codes does.
    TConfiguracaoPix Configuracao() const { return ConfiguracaoDoTitulo(titulo_.EmissaoQrCode()); }
    TCobranca Cobranca() const { return CobrancaDoTitulo(titulo_.EmissaoQrCode()); }

    // Fills in a name and a valid document together, because a name without a usable document is
    // refused before any request. Due-date tests that expect a charge to be created call this
    // first.
    void ComDevedor()
    {
        titulo_.EmissaoQrCode().CompradorNome = QStringLiteral("Maria da Silva");
        titulo_.EmissaoQrCode().CompradorDocumento = kCpfValido;
    }
};

TEST_F(PixCobrancaTeste, NothingReachesThePspUnlessGerarIsOne)
{
    // 2 is tried as well as 0, so the switch has to be compared with 1 and not merely tested for
    // being non-zero.
    for (int gerar : {0, 2}) {
        titulo_.EmissaoQrCode().Gerar = gerar;
        // Leftovers of an earlier charge. The call must clear them, otherwise the host would print
        // an old code as if it were the new one.
        titulo_.QRCodePix() = {QStringLiteral("1"), QStringLiteral("loc"), QStringLiteral("qr"), QStringLiteral("tx")};
        EXPECT_TRUE(GerarCobrancaImediataPix(titulo_).QrCode.isEmpty());
        EXPECT_TRUE(titulo_.QRCodePix().IdTX.isEmpty());
        // Filled in again before each call, since the previous one emptied the result and an
        // already empty field would prove nothing.
        titulo_.QRCodePix().IdTX = QStringLiteral("tx");
        EXPECT_TRUE(GerarCobrancaPix(titulo_).IdTX.isEmpty());
        titulo_.QRCodePix().QrCode = QStringLiteral("qr");
        EXPECT_TRUE(GerarLocationPix(titulo_).QrCode.isEmpty());
        titulo_.QRCodePix().QrCode = QStringLiteral("qr");
        titulo_.EmissaoQrCode().idLocation = QStringLiteral("1");
        // The exception among these calls: when switched off, the location query leaves the stored
        // code alone instead of clearing it.
        EXPECT_EQ(ConsultarLocation(titulo_).QrCode, QStringLiteral("qr")); // left as it was
        // A well-formed txid, so that the missing request is due to the switch and not to an empty
        // txid.
        titulo_.EmissaoQrCode().TXID = QString(32, u'A');
        EXPECT_TRUE(ConsultarCobrancaImediataTXId(titulo_)->QrCodePIX->QrCode.isEmpty());
    }
    EXPECT_TRUE(psp_->Requisicoes().empty());
}

TEST_F(PixCobrancaTeste, OnlyBank341IsServed)
{
    // The bank code is a double. 341.5 would pass if it were truncated to an integer before the
    // comparison.
    for (double banco : {341.5, 0.0, 237.0}) {
        titulo_.EmissaoQrCode().CodigoBanco = banco;
        const auto& qr = GerarCobrancaImediataPix(titulo_);
        EXPECT_TRUE(qr.QrCode.isEmpty() && qr.IdTX.isEmpty() && qr.Location.isEmpty() && qr.idLocation.isEmpty()) << banco;
        EXPECT_TRUE(GerarCobrancaPix(titulo_).QrCode.isEmpty());
        EXPECT_TRUE(GerarLocationPix(titulo_).QrCode.isEmpty());
        TDadosPagamento pagamento;
        TPixCobCompleta completa;
        TCobranca c = Cobranca();
        // Needed for the check below: with an empty txid the payment query returns true without
        // asking the PSP, and the bank would not be tested.
        c.QR_TXID = QString(32, u'A');
        EXPECT_FALSE(ConsultarPagamentoPix(Configuracao(), c, pagamento, completa));
        EXPECT_FALSE(CancelarCobrancaComVencimento(Configuracao(), c));
    }
    EXPECT_TRUE(psp_->Requisicoes().empty());

    // The same title with only the bank corrected goes through, so the bank was what stopped the
    // calls above.
    titulo_.EmissaoQrCode().CodigoBanco = 341.0;
    EXPECT_FALSE(GerarCobrancaImediataPix(titulo_).QrCode.isEmpty());
}

TEST_F(PixCobrancaTeste, ImmediateChargeIsCreatedUnderANewTxid)
{
    auto& e = titulo_.EmissaoQrCode();
    // A name of blanks counts as no name.
    e.CompradorNome = QStringLiteral("   ");
    e.CompradorDocumento = kCpfValido; // a blank name sends no debtor, whatever the document
    // Shows up in the body as "modalidadeAlteracao" 1.
    e.AlterarValor = true;
    // Thirty characters of valid shape that the PSP does not know: the stored charge cannot be
    // reused, so a new one is created.
    e.TXID = QStringLiteral("QUALQUERCOISAQUENAOEXISTE12345");

    const auto& qr = GerarCobrancaImediataPix(titulo_);

    const auto puts = psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cob/"));
    ASSERT_EQ(puts.size(), 1u);
    const QString txid = UltimoSegmento(puts[0].Caminho);
    // The new txid is 32 upper-case hex digits, which lies within the 26 to 35 characters a BR
    // Code accepts.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(txid).hasMatch()) << txid.toStdString();
    const QJsonObject corpo = Json(puts[0].Corpo);
    EXPECT_EQ(corpo.value(QStringLiteral("chave")).toString(), QStringLiteral("financeiro@kavro.com.br"));
    EXPECT_EQ(corpo.value(QStringLiteral("calendario")).toObject().value(QStringLiteral("expiracao")).toInt(), 3600);
    // The amount goes out as text with exactly two decimals, not as a JSON number.
    EXPECT_EQ(corpo.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original")).toString(), QStringLiteral("12.50"));
    EXPECT_EQ(corpo.value(QStringLiteral("valor")).toObject().value(QStringLiteral("modalidadeAlteracao")).toInt(), 1);
    EXPECT_FALSE(corpo.contains(QStringLiteral("devedor")));

    // Dereferencing is fine only because the PUT above created this charge; for an unknown txid
    // the optional would be empty.
    const QJsonObject gerada = *psp_->Cob(txid);
    // The result is checked against the charge the PSP kept, so code, location and its id must all
    // come from the answer.
    EXPECT_EQ(qr.QrCode, gerada.value(QStringLiteral("pixCopiaECola")).toString());
    EXPECT_EQ(qr.idLocation, QString::number(gerada.value(QStringLiteral("loc")).toObject().value(QStringLiteral("id")).toInteger()));
    EXPECT_EQ(qr.Location, gerada.value(QStringLiteral("loc")).toObject().value(QStringLiteral("location")).toString());
    EXPECT_EQ(qr.IdTX, txid);
    EXPECT_TRUE(e.TXID.isEmpty()); // the host stores the new txid itself
}

TEST_F(PixCobrancaTeste, DebtorFromTheBuyersNameAndDocument)
{
    struct Caso {
        QString documento;
        const char* membro;
        QString valor;
    };
    const Caso casos[] = {
        {kCpfValido, "cpf", QStringLiteral("52998224725")},
        {kCnpjValido, "cnpj", QStringLiteral("11222333000181")},
    };
    for (const Caso& c : casos) {
        titulo_.EmissaoQrCode().CompradorNome = QStringLiteral("  Maria da Silva ");
        titulo_.EmissaoQrCode().CompradorDocumento = c.documento;
        GerarCobrancaImediataPix(titulo_);
        // Requests add up over the cases, so back() picks the PUT of the current one.
        const QJsonObject devedor =
            Json(psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cob/")).back().Corpo).value(QStringLiteral("devedor")).toObject();
        EXPECT_EQ(devedor.value(QStringLiteral("nome")).toString(), QStringLiteral("Maria da Silva"));
        // The document goes out as digits only, and the number of digits decides between "cpf" and
        // "cnpj".
        EXPECT_EQ(devedor.value(QString::fromLatin1(c.membro)).toString(), c.valor);
        // Exactly the name and one document; sending both kinds, or an empty one, would make the
        // size 3.
        EXPECT_EQ(devedor.size(), 2);
    }
}

TEST_F(PixCobrancaTeste, DebtorErrorsReachTheCallerBeforeAnyCharge)
{
    titulo_.EmissaoQrCode().CompradorNome = QStringLiteral("Maria da Silva");
    // Text without a single digit is treated as no document, so the message asks for one instead
    // of calling it invalid.
    titulo_.EmissaoQrCode().CompradorDocumento = QStringLiteral("CPF: ---");
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }),
              QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaPix(titulo_); }),
              QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));

    // Once the hyphen is removed, four digits are left. That is no CNPJ, so it is judged as a CPF
    // and fails on its length.
    titulo_.EmissaoQrCode().CompradorDocumento = QStringLiteral("12-34");
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }), QStringLiteral("CPF deve ter 11 dígitos. (1234)"));
    // The right length but a wrong last check digit: the valid number ends in 81.
    titulo_.EmissaoQrCode().CompradorDocumento = QStringLiteral("11.222.333/0001-80");
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }), QStringLiteral("CNPJ inválido: 11222333000180"));

    // With the debtor valid again, the key is the only thing left to refuse.
    titulo_.EmissaoQrCode().CompradorDocumento = kCpfValido;
    titulo_.EmissaoQrCode().ChavePIX = QStringLiteral("não é chave");
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }), QStringLiteral("Chave Inválida: não é chave"));
    // Covers all the refusals above: they come before the token request, so the PSP saw nothing.
    EXPECT_TRUE(psp_->Requisicoes().empty());
}

TEST_F(PixCobrancaTeste, ActiveChargeIsReusedOnlyWhileItsLocationIsStored)
{
    auto& e = titulo_.EmissaoQrCode();
    // Held by value. Later calls rewrite the title's own result, and a reference would then
    // compare the new charge with itself.
    const TQrCodePIX primeira = GerarCobrancaImediataPix(titulo_);
    // Does what the host does after a charge: it stores txid, location and location id, the three
    // things a reuse relies on.
    e.TXID = primeira.IdTX;
    e.idLocation = primeira.idLocation;
    e.Location = primeira.Location;

    const TQrCodePIX reuso = GerarCobrancaImediataPix(titulo_);
    // Still only the PUT of the first charge; the reuse added one GET to see whether that charge
    // is active.
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cob/")).size(), 1u);
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("GET"), QStringLiteral("/cob/")).size(), 1u);
    EXPECT_EQ(reuso.IdTX, primeira.IdTX);
    EXPECT_EQ(reuso.idLocation, primeira.idLocation);
    EXPECT_EQ(reuso.Location, primeira.Location);
    // On reuse the code is built by the client and carries the charge's txid: sub-field 05, length
    // 32, then the txid.
    EXPECT_TRUE(reuso.QrCode.contains(QStringLiteral("0532") + primeira.IdTX)) << reuso.QrCode.toStdString();

    // active, but the location is not stored: a new charge
    e.Location.clear();
    // Everything else still points to an active charge, so the missing location alone must lead to
    // a new one: without it there is nothing to build the code from.
    e.TXID = primeira.IdTX;
    const TQrCodePIX semLocation = GerarCobrancaImediataPix(titulo_);
    EXPECT_NE(semLocation.IdTX, primeira.IdTX);
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cob/")).size(), 2u);

    // paid: a new charge
    psp_->Pagar(primeira.IdTX, QStringLiteral("12.50"), QStringLiteral("E1234"), QStringLiteral("2025-01-01T10:00:00Z"));
    // Has to be set again, since creating the charge above emptied the title's TXID.
    e.TXID = primeira.IdTX;
    e.Location = primeira.Location;
    const TQrCodePIX aposPago = GerarCobrancaImediataPix(titulo_);
    EXPECT_NE(aposPago.IdTX, primeira.IdTX);
    EXPECT_FALSE(aposPago.QrCode.isEmpty());
    const auto puts = psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cob/"));
    // One PUT each for the first charge, the missing location and the paid charge; the reuse added
    // none.
    ASSERT_EQ(puts.size(), 3u);
    // the charge sent after the query is the one prepared before it
    EXPECT_EQ(Json(puts[2].Corpo), Json(puts[0].Corpo));
}

TEST_F(PixCobrancaTeste, PspRefusalGivesAnEmptyResultAndKeepsWhatThePspSaid)
{
    const QString log = PspCertificados::Texto(pasta_ / "pix.log");
    qputenv("KAVRO_PIX_LOG_FILE", log.toUtf8());
    titulo_.EmissaoQrCode().ChavePIX.clear(); // no error here; the PSP refuses a charge without key
    // A refusal by the PSP does not throw. The caller gets an empty result and has to look at
    // UltimoErroPix for the reason.
    const auto& qr = GerarCobrancaImediataPix(titulo_);
    const auto puts = psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cob/"));
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_FALSE(Json(puts[0].Corpo).contains(QStringLiteral("chave")));
    EXPECT_TRUE(qr.QrCode.isEmpty() && qr.IdTX.isEmpty() && qr.Location.isEmpty() && qr.idLocation.isEmpty());

    // Copied, because the next operation on the title replaces the text.
    const QString erro = titulo_.UltimoErroPix;
    // The text is put together from the problem details: status, title and detail, then each
    // violation with the property it concerns, and the correlation id to quote to the PSP.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("400 Cobrança inválida. - A requisição não respeita o schema."))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("; cob.chave: campo obrigatório ausente"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("[correlationId "))) << erro.toStdString();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Erro ") + erro));

    // the due-date charge and the next operation that goes through
    ComDevedor();
    // The key is still missing, so the due-date charge is refused as well and its own violation
    // replaces the earlier text.
    GerarCobrancaPix(titulo_);
    EXPECT_TRUE(titulo_.UltimoErroPix.contains(QStringLiteral("cobv.chave: campo obrigatório ausente")))
        << titulo_.UltimoErroPix.toStdString();
    titulo_.EmissaoQrCode().ChavePIX = QStringLiteral("financeiro@kavro.com.br");
    EXPECT_FALSE(GerarCobrancaImediataPix(titulo_).QrCode.isEmpty());
    // A success clears the error, so a non-empty text always belongs to the latest operation.
    EXPECT_TRUE(titulo_.UltimoErroPix.isEmpty());
}

// What the PIX API cannot take is refused with the operator's message before any request,
// the token request included, and the title is left without a code.
TEST_F(PixCobrancaTeste, RefusesWhatThePixApiCannotTakeBeforeAnyRequest)
{
    // Picks which of the three title functions a case runs.
    enum Operacao { Imediata, Vencimento, Location };
    struct Caso {
        Operacao operacao;
        // Changes one title that is otherwise complete. The generic lambdas convert to this
        // pointer type because they capture nothing.
        void (*ajuste)(kavro::slips::TEmissaoQrCode&);
        QString mensagem;
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Amounts are judged after rounding to cents, so 0.004 is refused as 0.00. 12345678901 has
    // eleven digits before the point, one more than the maximum allows, while 1e15 is already
    // outside the range of the amount conversion and gets a message of its own. NaN and infinity
    // are named as such. A location of 19 + 59 characters is one over the limit of 77, and
    // "01310-1000-00" holds 11 digits.
    const Caso casos[] = {
        {Imediata, [](auto& e) { e.TempoExpiracao = 0; }, QStringLiteral("Tempo de expiração da cobrança deve ser maior que zero: 0")},
        {Imediata, [](auto& e) { e.TempoExpiracao = -60; }, QStringLiteral("Tempo de expiração da cobrança deve ser maior que zero: -60")},
        {Vencimento, [](auto& e) { e.DiasPagarAposVenc = -1; },
         QStringLiteral("Dias para pagamento após o vencimento não podem ser negativos: -1")},
        {Imediata, [](auto& e) { e.ValorOriginal = -5; }, QStringLiteral("Valor original deve ser maior que zero: -5.00")},
        {Imediata, [](auto& e) { e.ValorOriginal = 0; }, QStringLiteral("Valor original deve ser maior que zero: 0.00")},
        {Vencimento, [](auto& e) { e.ValorOriginal = 0.004; }, QStringLiteral("Valor original deve ser maior que zero: 0.00")},
        {Imediata, [](auto& e) { e.ValorOriginal = 12345678901; },
         QStringLiteral("Valor original excede o máximo aceito pelo PIX (9999999999.99): 12345678901.00")},
        {Vencimento, [](auto& e) { e.ValorOriginal = 1e15; },
         QStringLiteral("Valor original fora do intervalo aceito: 1000000000000000")},
        {Imediata, [](auto& e) { e.ValorOriginal = nan; }, QStringLiteral("Valor original inválido: nan")},
        {Vencimento, [](auto& e) { e.ValorOriginal = inf; }, QStringLiteral("Valor original inválido: inf")},
        {Vencimento, [](auto& e) { e.MultaModaliade = 3; }, QStringLiteral("Modalidade da multa inválida: 3 (aceitas: 0 a 2)")},
        {Vencimento, [](auto& e) { e.JurosModaliade = 9; }, QStringLiteral("Modalidade dos juros inválida: 9 (aceitas: 0 a 8)")},
        {Vencimento, [](auto& e) { e.DescontoModaliade = 257; }, // its low byte would pass as 1
         QStringLiteral("Modalidade do desconto inválida: 257 (aceitas: 0 a 6)")},
        {Vencimento, [](auto& e) { e.DescontoModaliade = -1; }, QStringLiteral("Modalidade do desconto inválida: -1 (aceitas: 0 a 6)")},
        {Vencimento, [](auto& e) { e.MultaModaliade = 1; e.MultaValorPerc = -2; },
         QStringLiteral("Valor da multa não pode ser negativo: -2.00")},
        {Vencimento, [](auto& e) { e.JurosModaliade = 2; e.JurosValorPerc = 1e11; },
         QStringLiteral("Valor dos juros excede o máximo aceito pelo PIX (9999999999.99): 100000000000.00")},
        {Vencimento, [](auto& e) { e.DescontoModaliade = 1; e.DescontoValorPerc = nan; }, QStringLiteral("Valor do desconto inválido: nan")},
        {Vencimento, [](auto& e) { e.DescontoModaliade = 5; e.DescontoValorPerc = -0.5; },
         QStringLiteral("Valor do desconto não pode ser negativo: -0.50")},
        // an earlier charge is not withdrawn for a new one that cannot go out
        {Vencimento, [](auto& e) { e.TXID = QString(32, u'A'); e.ValorOriginal = 0; },
         QStringLiteral("Valor original deve ser maior que zero: 0.00")},
        {Location, [](auto& e) { e.Location = QStringLiteral("pix.psp.test/qr/v2/") + QString(59, u'a'); },
         QStringLiteral("Campo excede 77 caracteres: URL")},
        {Location, [](auto& e) { e.RecebedorCEP = QStringLiteral("01310-1000-00"); }, QStringLiteral("Campo excede 10 caracteres: CEP")},
        {Location, [](auto& e) { e.RecebedorCEP = QString(120, u'1'); }, QStringLiteral("Campo excede 10 caracteres: CEP")},
    };
    for (const Caso& c : casos) {
        // A new title for each case, so that an empty code means this call left none and not that
        // an earlier case cleared it.
        kavro::slips::TTitulo titulo;
        auto& e = titulo.EmissaoQrCode();
        e = titulo_.EmissaoQrCode();
        // Debtor, due date and location are filled in for all three operations, which leaves the
        // change made by the case as the only possible cause of a refusal.
        e.CompradorNome = QStringLiteral("Maria da Silva");
        e.CompradorDocumento = kCpfValido;
        e.Vencimento = 45658;
        e.idLocation = QStringLiteral("7");
        e.Location = QStringLiteral("pix.psp.test/qr/v2/abc");
        // Runs after the defaults, since some cases replace a value set just above, such as the
        // location.
        c.ajuste(e);
        const QString mensagem = MensagemDe([&] {
            switch (c.operacao) {
            case Imediata: GerarCobrancaImediataPix(titulo); break;
            case Vencimento: GerarCobrancaPix(titulo); break;
            case Location: GerarLocationPix(titulo); break;
            }
        });
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_TRUE(titulo.QRCodePix().QrCode.isEmpty()) << c.mensagem.toStdString();
        // The list is never reset, so one stray request would fail this case and all later ones.
        // For the case with a stored TXID it also shows that the old charge was not withdrawn.
        EXPECT_TRUE(psp_->Requisicoes().empty()) << c.mensagem.toStdString();
    }
}

TEST_F(PixCobrancaTeste, DueDateChargeWithNoDaysAfterTheDueDateSendsZero)
{
    ComDevedor();
    titulo_.EmissaoQrCode().Vencimento = 45658;
    // Zero is a real value here and must not be taken for "not set": a PSP that receives no number
    // of days applies its default of 30.
    titulo_.EmissaoQrCode().DiasPagarAposVenc = 0;
    const QString txid = GerarCobrancaPix(titulo_).IdTX;
    // Without a txid the optional dereferenced below would be empty, so the test stops here and
    // prints the PSP's reason.
    ASSERT_FALSE(txid.isEmpty()) << titulo_.UltimoErroPix.toStdString();
    const QJsonObject cal = Json(psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cobv/")).back().Corpo)
                                .value(QStringLiteral("calendario")).toObject();
    // Compared as a QJsonValue, because toInt() would return 0 for a missing member too and hide
    // the very omission being tested.
    EXPECT_EQ(cal.value(QStringLiteral("validadeAposVencimento")), QJsonValue(0));
    // what the PSP keeps: payable up to the due date, not its default of 30 days
    EXPECT_EQ(psp_->CobV(txid)->value(QStringLiteral("calendario")).toObject().value(QStringLiteral("validadeAposVencimento")),
              QJsonValue(0));
}

TEST_F(PixCobrancaTeste, WithoutCopyAndPasteTextTheClientBuildsTheCode)
{
    psp_->OmitirCopiaECola(true);
    const TQrCodePIX qr = GerarCobrancaImediataPix(titulo_);
    // TxId is left unset: the code built for a new charge carries "***" and the location, not the
    // charge's txid.
    TPixDadosBRCode d;
    d.NomeRecebedor = titulo_.EmissaoQrCode().RecebedorNome;
    d.CidadeRecebedor = titulo_.EmissaoQrCode().RecebedorCidade;
    d.CEPRecebedor = titulo_.EmissaoQrCode().RecebedorCEP;
    d.Location = qr.Location;
    EXPECT_EQ(qr.QrCode, GerarBRCodeDinamico(d));

    // The receiver's city is needed only for building the code, so this error appears after the
    // PSP has accepted the charge.
    titulo_.EmissaoQrCode().RecebedorCidade = QStringLiteral("  ");
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }), QStringLiteral("Cidade do Recebedor não informada"));
    // the charge exists at the PSP all the same
    const auto puts = psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cob/"));
    // The failed call sent its PUT as well, and the charge stays at the PSP although the caller
    // got an exception and no code.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_TRUE(psp_->Cob(UltimoSegmento(puts[1].Caminho)).has_value());
}

TEST_F(PixCobrancaTeste, DueDateChargeCarriesFineInterestAndEitherDiscountForm)
{
    ComDevedor();
    auto& e = titulo_.EmissaoQrCode();
    e.Vencimento = 45658;           // 2025-01-01
    e.DiasPagarAposVenc = 30;
    e.ValorOriginal = 150.25;
    e.MultaModaliade = 2;
    e.MultaValorPerc = 2;
    e.JurosModaliade = 3;
    e.JurosValorPerc = 0.09375;     // fixed-point 938, sent as 0.09
    // Set once for all the cases; the modality decides in which of two shapes it is sent.
    e.DescontoValorPerc = 5;
    e.ValorAbatimento = 10;         // never sent

    struct Caso {
        int modalidade;
        bool comData;
    };
    // Modalities 1 and 2 send a list of fixed dates, here a single entry with the due date; 3 and
    // 6 send one plain value. The two forms exclude each other, so each case also checks that the
    // other is absent.
    for (const Caso& c : {Caso{2, true}, Caso{1, true}, Caso{3, false}, Caso{6, false}}) {
        e.DescontoModaliade = c.modalidade;
        const TQrCodePIX qr = GerarCobrancaPix(titulo_);
        const auto puts = psp_->Requisicoes(QStringLiteral("PUT"), QStringLiteral("/cobv/"));
        ASSERT_FALSE(puts.empty());
        EXPECT_EQ(qr.IdTX, UltimoSegmento(puts.back().Caminho));
        EXPECT_FALSE(qr.QrCode.isEmpty());
        const QJsonObject corpo = Json(puts.back().Corpo);
        const QJsonObject cal = corpo.value(QStringLiteral("calendario")).toObject();
        EXPECT_EQ(cal.value(QStringLiteral("dataDeVencimento")).toString(), QStringLiteral("2025-01-01"));
        EXPECT_EQ(cal.value(QStringLiteral("validadeAposVencimento")).toInt(), 30);
        // A due-date charge is limited by its date and the days after it, so the expiry in seconds
        // used by immediate charges must not appear.
        EXPECT_FALSE(cal.contains(QStringLiteral("expiracao")));
        const QJsonObject valor = corpo.value(QStringLiteral("valor")).toObject();
        EXPECT_EQ(valor.value(QStringLiteral("original")).toString(), QStringLiteral("150.25"));
        // The whole object is compared, so an extra member would fail as well as a wrong value.
        EXPECT_EQ(valor.value(QStringLiteral("multa")).toObject(),
                  (QJsonObject{{QStringLiteral("modalidade"), 2}, {QStringLiteral("valorPerc"), QStringLiteral("2.00")}}));
        EXPECT_EQ(valor.value(QStringLiteral("juros")).toObject(),
                  (QJsonObject{{QStringLiteral("modalidade"), 3}, {QStringLiteral("valorPerc"), QStringLiteral("0.09")}}));
        EXPECT_FALSE(valor.contains(QStringLiteral("abatimento")));
        EXPECT_FALSE(valor.contains(QStringLiteral("modalidadeAlteracao")));
        const QJsonObject desconto = valor.value(QStringLiteral("desconto")).toObject();
        EXPECT_EQ(desconto.value(QStringLiteral("modalidade")).toInt(), c.modalidade);
        if (c.comData) {
            EXPECT_EQ(desconto.value(QStringLiteral("descontoDataFixa")).toArray(),
                      (QJsonArray{QJsonObject{{QStringLiteral("data"), QStringLiteral("2025-01-01")},
                                              {QStringLiteral("valorPerc"), QStringLiteral("5.00")}}}));
            EXPECT_FALSE(desconto.contains(QStringLiteral("valorPerc")));
        } else {
            EXPECT_EQ(desconto.value(QStringLiteral("valorPerc")).toString(), QStringLiteral("5.00"));
            EXPECT_FALSE(desconto.contains(QStringLiteral("descontoDataFixa")));
        }
        // As TXID stays empty, each pass creates a charge of its own and finds no earlier one to
        // withdraw.
        EXPECT_TRUE(e.TXID.isEmpty());
    }
    EXPECT_TRUE(psp_->Requisicoes(QStringLiteral("PATCH"), QStringLiteral("/cobv/")).empty()); // TXID was empty each time
}

TEST_F(PixCobrancaTeste, NewDueDateChargeWithdrawsTheOldOneFirst)
{
    ComDevedor();
    auto& e = titulo_.EmissaoQrCode();
    e.Vencimento = 45658;
    // The first charge has no predecessor, so it adds a single PUT to the list checked below.
    const QString antiga = GerarCobrancaPix(titulo_).IdTX;
    // Stored as the host would do it; this is what makes the next call withdraw the old charge.
    e.TXID = antiga;

    const QString nova = GerarCobrancaPix(titulo_).IdTX;
    EXPECT_NE(nova, antiga);
    EXPECT_TRUE(e.TXID.isEmpty());
    // Token requests are left out of this list, so the indexes below follow the charge operations
    // alone.
    const auto reqs = RequisicoesApi();
    ASSERT_EQ(reqs.size(), 3u); // PUT old, PATCH old, PUT new
    // The withdrawal has to come before the new PUT. The other way round, both charges could be
    // paid for a moment.
    EXPECT_EQ(reqs[1].Metodo, QStringLiteral("PATCH"));
    EXPECT_EQ(UltimoSegmento(reqs[1].Caminho), antiga);
    // Only the status is sent; the rest of the old charge is left untouched.
    EXPECT_EQ(Json(reqs[1].Corpo), (QJsonObject{{QStringLiteral("status"), QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR")}}));
    EXPECT_EQ(reqs[2].Metodo, QStringLiteral("PUT"));
    EXPECT_EQ(psp_->CobV(antiga)->value(QStringLiteral("status")).toString(), QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR"));
    EXPECT_EQ(psp_->CobV(nova)->value(QStringLiteral("status")).toString(), QStringLiteral("ATIVA"));

    // an old charge the PSP no longer accepts to withdraw does not stop the new one
    e.TXID = antiga;
    // The old charge was already withdrawn above, so the PSP refuses a second withdrawal. That
    // refusal must not keep the title from getting its new code.
    EXPECT_FALSE(GerarCobrancaPix(titulo_).QrCode.isEmpty());
}

TEST_F(PixCobrancaTeste, PaymentQueryOfActivePaidAndUnknownCharges)
{
    const QString txid = GerarCobrancaImediataPix(titulo_).IdTX;
    TCobranca c = Cobranca();
    // Set by hand, because creating a charge does not store the new txid in the title's emission
    // data.
    c.QR_TXID = txid;

    // Filled with old values to show what a query overwrites. For an unpaid charge, amount and
    // endToEndId are reset while DataHora is left alone.
    TDadosPagamento pag;
    pag.DataHora = 123.5;
    pag.endToEndId = QStringLiteral("antigo");
    pag.Valor = 9;
    TPixCobCompleta completa;
    EXPECT_TRUE(ConsultarPagamentoPix(Configuracao(), c, pag, completa));
    EXPECT_EQ(pag.Status, TPixStatusCobranca::stcATIVA);
    EXPECT_EQ(pag.Valor, 0.0);
    EXPECT_TRUE(pag.endToEndId.isEmpty());
    // The date is therefore meaningful only together with a status that says the charge was paid.
    EXPECT_EQ(pag.DataHora, 123.5);
    // Retorno keeps the PSP's raw answer, recognisable by the txid in it.
    EXPECT_TRUE(pag.Retorno.contains(txid.toLatin1()));
    EXPECT_EQ(completa.txid, txid);

    psp_->Pagar(txid, QStringLiteral("12.50"), QStringLiteral("E60701190202501011300DY5XQ1Y4K8C"),
                QStringLiteral("2025-01-01T13:00:00.000-03:00"));
    EXPECT_TRUE(ConsultarPagamentoPix(Configuracao(), c, pag, completa));
    EXPECT_EQ(pag.Status, TPixStatusCobranca::stcCONCLUIDA);
    EXPECT_DOUBLE_EQ(pag.Valor, 12.5);
    EXPECT_EQ(pag.endToEndId, QStringLiteral("E60701190202501011300DY5XQ1Y4K8C"));
    // 13:00 at -03:00 is 16:00 UTC. Comparing in UTC keeps the test independent of the time zone
    // of the machine.
    EXPECT_EQ(DiasParaDataHora(pag.DataHora).toUTC(), QDateTime(QDate(2025, 1, 1), QTime(16, 0), Qt::UTC));
    ASSERT_EQ(completa.pix.size(), 1);

    // Well-formed but unknown to the PSP: the query returns false, and status and amount of the
    // previous, paid answer must not survive in the same record.
    c.QR_TXID = QString(32, u'F');
    EXPECT_FALSE(ConsultarPagamentoPix(Configuracao(), c, pag, completa));
    EXPECT_EQ(pag.Status, TPixStatusCobranca::stcNENHUM);
    EXPECT_EQ(pag.Valor, 0.0);

    // Taken before the call, so that the last check can tell whether it sent anything.
    const size_t antes = psp_->Requisicoes().size();
    c.QR_TXID.clear();
    TDadosPagamento intocado;
    intocado.Valor = 7;
    // With an empty txid there is nothing to ask: the call returns true, sends no request and
    // leaves the data as it was. True by itself is therefore no proof that a charge was found.
    EXPECT_TRUE(ConsultarPagamentoPix(Configuracao(), c, intocado, completa));
    EXPECT_EQ(intocado.Valor, 7.0);
    EXPECT_EQ(psp_->Requisicoes().size(), antes);
}
