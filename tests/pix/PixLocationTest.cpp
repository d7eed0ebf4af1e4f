// Payload locations and the title's location-based operations, against the local PSP.
#include "PixPspFixture.h"

#include <payments/pix_records/PixConversoes.h>
#include <payments/pix_records/PixEndPointLoc.h>
#include <payments/pix_records/PixLocation.h>
#include <payments/pix_records/TituloPix.h>
#include <kavro/payments/PixErro.h>

using namespace kavro::pix;
using namespace kavro::test;
using kavro::slips::TQrCodePIX;

namespace {

// Only EPixErro is caught, so an exception of another type escapes and fails the test. The marker
// text returned when nothing is thrown keeps a missing error distinct from one with an empty
// message.
QString MensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EPixErro& e) {
        return e.mensagem();
    }
    return QStringLiteral("<nenhum erro>");
}

const QString kTxid = QStringLiteral("KAVROTITULO0000000000000000000042");

} // namespace

class PixLocationTeste : public PixPspTeste {
protected:
    // Creates a location through the title and stores its id and URL in the settings.
    TQrCodePIX CriarEGuardar()
    {
        // GerarLocationPix only reports the new location, so both fields are copied by hand. With
        // both filled, the next GerarLocationPix rebuilds the code locally instead of posting
        // again.
        const TQrCodePIX criada = GerarLocationPix(titulo_);
        titulo_.EmissaoQrCode().idLocation = criada.idLocation;
        titulo_.EmissaoQrCode().Location = criada.Location;
        return criada;
    }
};

TEST_F(PixLocationTeste, NewLocationIsPostedWithTheFixedBody)
{
    titulo_.EmissaoQrCode().TXID = kTxid;
    const TQrCodePIX qr = GerarLocationPix(titulo_);

    const auto posts = psp_->Requisicoes(QStringLiteral("POST"), QStringLiteral("/loc"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Caminho, QString::fromLatin1(LocalPsp::kPrefixoPortal) + QStringLiteral("/loc"));
    EXPECT_EQ(posts[0].Corpo, QByteArray(R"({"tipoCob" : "cob"})"));
    EXPECT_EQ(posts[0].Cabecalhos.value(QStringLiteral("content-type")), QStringLiteral("application/json"));

    const QJsonObject loc = *psp_->Loc(qr.idLocation.toLongLong());
    EXPECT_EQ(qr.Location, loc.value(QStringLiteral("location")).toString());
    // Tag 05, length 03, value ***: the payload's placeholder for the transaction id. The TXID set
    // above does not reach the code at creation.
    EXPECT_TRUE(qr.QrCode.contains(QStringLiteral("0503***")));
    EXPECT_TRUE(qr.QrCode.contains(qr.Location));
    EXPECT_TRUE(qr.IdTX.isEmpty());
    EXPECT_TRUE(titulo_.EmissaoQrCode().TXID.isEmpty());
    EXPECT_TRUE(titulo_.EmissaoQrCode().idLocation.isEmpty()); // reported, not stored
}

TEST_F(PixLocationTeste, StoredLocationIsRebuiltWithoutAnyRequest)
{
    const TQrCodePIX criada = CriarEGuardar();
    // The creation has already sent requests, so the baseline is taken after it. The comparison at
    // the end covers both rebuilds, with and without a TXID, and would also catch an extra token
    // request.
    const size_t antes = psp_->Requisicoes().size();

    const TQrCodePIX refeita = GerarLocationPix(titulo_);
    EXPECT_EQ(refeita.QrCode, criada.QrCode);
    EXPECT_EQ(refeita.idLocation, criada.idLocation);
    EXPECT_EQ(refeita.Location, criada.Location);

    titulo_.EmissaoQrCode().TXID = kTxid;
    const TQrCodePIX comTxid = GerarLocationPix(titulo_);
    // For a stored location the title's TXID does go into the code: tag 05, length 33, then the 33
    // characters of kTxid, in place of 0503***.
    EXPECT_TRUE(comTxid.QrCode.contains(QStringLiteral("0533") + kTxid));
    EXPECT_FALSE(comTxid.QrCode.contains(QStringLiteral("***")));
    EXPECT_EQ(comTxid.IdTX, kTxid);
    EXPECT_EQ(psp_->Requisicoes().size(), antes);
}

TEST_F(PixLocationTeste, StoredLocationFaults)
{
    auto& e = titulo_.EmissaoQrCode();
    // An id with an empty Location yields an empty result without raising, while a Location made
    // of blanks gets past that test and fails as a missing URL.
    e.idLocation = QStringLiteral("15");
    e.Location.clear();
    const TQrCodePIX& vazio = GerarLocationPix(titulo_);
    EXPECT_TRUE(vazio.QrCode.isEmpty() && vazio.idLocation.isEmpty() && vazio.Location.isEmpty());

    e.Location = QStringLiteral("   ");
    EXPECT_EQ(MensagemDe([&] { GerarLocationPix(titulo_); }), QStringLiteral("Campo obrigatório, não informado: URL"));

    e.Location = QStringLiteral("pix.psp-local.test/qr/v2/abc");
    // Lengths 25 and 36 sit just outside the accepted 26 to 35. The third value has 31 characters,
    // so its length passes and the underscore alone causes the refusal.
    const std::pair<QString, QString> txids[] = {
        {QString(25, u'A'), QStringLiteral("Chave TxId inferior a 26 Caracteres")},
        {QString(36, u'A'), QStringLiteral("Chave TxId excede 35 Caracteres")},
        {QString(30, u'A') + QStringLiteral("_"), QStringLiteral("Caracteres inválidos no TxId")},
    };
    for (const auto& [txid, mensagem] : txids) {
        e.TXID = txid;
        EXPECT_EQ(MensagemDe([&] { GerarLocationPix(titulo_); }), mensagem);
    }
    EXPECT_TRUE(psp_->Requisicoes().empty());
}

TEST_F(PixLocationTeste, BlankIdCreatesInGerarButQueriesNothingInConsultar)
{
    // An id of blanks counts as no location in both calls, but with different outcomes:
    // GerarLocationPix posts a new one, ConsultarLocation returns an empty code. The title still
    // holds the blanks for the second call, as creation does not store the new id.
    titulo_.EmissaoQrCode().idLocation = QStringLiteral("   ");
    EXPECT_FALSE(GerarLocationPix(titulo_).idLocation.isEmpty());
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("POST"), QStringLiteral("/loc")).size(), 1u);

    const size_t antes = psp_->Requisicoes().size();
    EXPECT_TRUE(ConsultarLocation(titulo_).QrCode.isEmpty());
    EXPECT_EQ(psp_->Requisicoes().size(), antes);
}

TEST_F(PixLocationTeste, ConsultarLocationWithIdZeroOnlyEmptiesTheCode)
{
    titulo_.EmissaoQrCode().idLocation = QStringLiteral("0");
    titulo_.EmissaoQrCode().TXID = kTxid;
    // In the order id, location, code, txid. Each field gets its own marker so the checks can tell
    // that the code was emptied and the other three kept their earlier values.
    titulo_.QRCodePix() = {QStringLiteral("9"), QStringLiteral("loc"), QStringLiteral("qr"), QStringLiteral("tx")};
    const TQrCodePIX& qr = ConsultarLocation(titulo_);
    EXPECT_TRUE(qr.QrCode.isEmpty());
    EXPECT_EQ(qr.idLocation, QStringLiteral("9"));
    EXPECT_EQ(qr.Location, QStringLiteral("loc"));
    EXPECT_EQ(qr.IdTX, QStringLiteral("tx"));
    EXPECT_EQ(titulo_.EmissaoQrCode().TXID, kTxid);
    EXPECT_TRUE(psp_->Requisicoes().empty());
}

TEST_F(PixLocationTeste, ConsultarLocationReportsTheBoundChargeButBuildsNoTxidIntoTheCode)
{
    const TQrCodePIX criada = CriarEGuardar();
    psp_->VincularLocation(criada.idLocation.toLongLong(), kTxid);
    // A stale value, to show that the query empties the title's TXID even when it finds a bound
    // charge; the bound txid is reported in IdTX.
    titulo_.EmissaoQrCode().TXID = QStringLiteral("ANTIGO");

    const TQrCodePIX& qr = ConsultarLocation(titulo_);
    EXPECT_EQ(qr.IdTX, kTxid);
    EXPECT_EQ(qr.QrCode, criada.QrCode);
    EXPECT_TRUE(qr.QrCode.contains(QStringLiteral("0503***")));
    EXPECT_EQ(qr.idLocation, criada.idLocation);
    EXPECT_TRUE(titulo_.EmissaoQrCode().TXID.isEmpty());
    const auto gets = psp_->Requisicoes(QStringLiteral("GET"), QStringLiteral("/loc/"));
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].Caminho, QString::fromLatin1(LocalPsp::kPrefixoPortal) + QStringLiteral("/loc/") + criada.idLocation);
}

TEST_F(PixLocationTeste, MissingCityRaisesFromCreationAndIsSwallowedByTheQuery)
{
    titulo_.EmissaoQrCode().RecebedorCidade.clear();
    // The city is checked only after the POST has been answered, so a caller that sees this error
    // may already have a location at the PSP.
    EXPECT_EQ(MensagemDe([&] { GerarLocationPix(titulo_); }), QStringLiteral("Cidade do Recebedor não informada"));
    const auto posts = psp_->Requisicoes(QStringLiteral("POST"), QStringLiteral("/loc"));
    ASSERT_EQ(posts.size(), 1u); // the location exists at the PSP, without a copy-and-paste text

    // In this fresh PSP, 1 must be the id of the location just posted: an unknown id would leave a
    // 404 in UltimoErroPix instead of the city message.
    titulo_.EmissaoQrCode().idLocation = QStringLiteral("1");
    titulo_.QRCodePix().QrCode = QStringLiteral("antigo");
    EXPECT_NO_THROW(ConsultarLocation(titulo_));
    EXPECT_TRUE(titulo_.QRCodePix().QrCode.isEmpty());
    EXPECT_EQ(titulo_.UltimoErroPix, QStringLiteral("Cidade do Recebedor não informada")); // kept for the caller
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("GET"), QStringLiteral("/loc/1")).size(), 1u);
}

TEST_F(PixLocationTeste, CreationLeavesNoCopyAndPasteTextWithoutACity)
{
    // Works one layer below the title functions, on the endpoint itself, where a missing city is
    // no error: CriarLocation still returns true and CopiaECola comes back empty.
    TConfiguracaoPix c = ConfiguracaoDoTitulo(titulo_.EmissaoQrCode());
    TPixCD cliente;
    TPixCDPSPItau psp;
    TPixEndPointLoc ep(psp);
    ASSERT_TRUE(ConfigurarPixLocation(c, cliente, psp));
    ASSERT_TRUE(ep.CriarLocation(kTxid));
    EXPECT_FALSE(ep.CopiaECola().isEmpty());
    EXPECT_EQ(ep.LocCompleta().tipoCob, TPixTipoCobranca::tcoCob);
    EXPECT_FALSE(ep.ConsultarLocation(QString())); // no request for an empty id
    EXPECT_FALSE(ep.CopiaECola().isEmpty());       // and no change to the endpoint

    // Changed on the client after ConfigurarPixLocation, yet the next creation sees it, so the
    // endpoint does not work from a copy of the receiver made at configuration.
    cliente.Recebedor.setCidade(QString());
    ASSERT_TRUE(ep.CriarLocation(kTxid));
    EXPECT_TRUE(ep.CopiaECola().isEmpty());
    EXPECT_FALSE(ep.ConsultarLocation(QStringLiteral("999")));
    EXPECT_EQ(ep.Problema().status, 404);
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("POST"), QStringLiteral("/loc")).size(), 2u);
}

// The same failure surfaces in two ways: GerarLocationPix throws, while the two queries return
// normally and leave the text in UltimoErroPix. A caller of the queries has to read that field,
// since an empty code or stcNENHUM alone does not tell the cause.
TEST_F(PixLocationTeste, RefusedTokenRaisesFromGerarLocationButNotFromTheQueries)
{
    psp_->ResponderTokenCom(401);
    EXPECT_TRUE(MensagemDe([&] { GerarLocationPix(titulo_); }).startsWith(QStringLiteral("Erro HTTP: 401, Metodo: POST")));

    titulo_.EmissaoQrCode().idLocation = QStringLiteral("3");
    titulo_.QRCodePix().IdTX = QStringLiteral("anterior");
    EXPECT_NO_THROW(ConsultarLocation(titulo_));
    EXPECT_TRUE(titulo_.UltimoErroPix.startsWith(QStringLiteral("Erro HTTP: 401, Metodo: POST")))
        << titulo_.UltimoErroPix.toStdString();
    std::unique_ptr<TConsultaImediata> consulta;
    EXPECT_NO_THROW(consulta = ConsultarCobrancaImediataTXId(titulo_));
    ASSERT_TRUE(consulta);
    EXPECT_TRUE(consulta->QrCodePIX->QrCode.isEmpty());
    EXPECT_EQ(consulta->DadosPagamento->Status, TPixStatusCobranca::stcNENHUM);
    EXPECT_TRUE(RequisicoesApi().empty());

    // refusals of the queries themselves reach the title's last error too
    psp_->ResponderTokenCom(0);
    // Tokens are granted again by now, and id 3 is still set from above. This PSP holds no
    // location, as the earlier creation failed at the token, so the 404 comes from the query
    // itself.
    ConsultarLocation(titulo_);
    EXPECT_TRUE(titulo_.UltimoErroPix.startsWith(QStringLiteral("404 Não Encontrado - Entidade não encontrada.")))
        << titulo_.UltimoErroPix.toStdString();
    // Id 0 skips the location query, so this 404 comes from looking up the charge. The 32
    // characters are a txid of acceptable length that no charge here has.
    titulo_.EmissaoQrCode().idLocation = QStringLiteral("0");
    titulo_.QRCodePix().IdTX = QString(32, u'F');
    ConsultarCobrancaImediataTXId(titulo_);
    EXPECT_TRUE(titulo_.UltimoErroPix.startsWith(QStringLiteral("404 "))) << titulo_.UltimoErroPix.toStdString();
}

TEST_F(PixLocationTeste, PaymentQueryFollowsTheLocationToItsCharge)
{
    const TQrCodePIX cobranca = GerarCobrancaImediataPix(titulo_);
    psp_->Pagar(cobranca.IdTX, QStringLiteral("12.50"), QStringLiteral("E00000000202501011300ABCDEFGHIJK"),
                QStringLiteral("2025-01-01T13:00:00Z"));
    titulo_.EmissaoQrCode().idLocation = cobranca.idLocation;

    const std::unique_ptr<TConsultaImediata> consulta = ConsultarCobrancaImediataTXId(titulo_);
    // Despite its name this holds the txid found through the location, not a JSON text. It stays
    // empty when the location step is skipped, as with id 0 in the next test.
    EXPECT_EQ(consulta->ConsultaJson, cobranca.IdTX);
    EXPECT_EQ(consulta->QrCodePIX->IdTX, cobranca.IdTX);
    EXPECT_EQ(consulta->QrCodePIX->idLocation, cobranca.idLocation);
    EXPECT_FALSE(consulta->QrCodePIX->QrCode.isEmpty());
    EXPECT_EQ(consulta->DadosPagamento->Status, TPixStatusCobranca::stcCONCLUIDA);
    EXPECT_DOUBLE_EQ(consulta->DadosPagamento->Valor, 12.5);
    EXPECT_EQ(consulta->DadosPagamento->endToEndId, QStringLiteral("E00000000202501011300ABCDEFGHIJK"));
    EXPECT_TRUE(consulta->RetornoJson.contains(QStringLiteral("E00000000202501011300ABCDEFGHIJK")));
    EXPECT_EQ(consulta->CobCompleta->status, TPixStatusCobranca::stcCONCLUIDA);
    EXPECT_EQ(titulo_.EmissaoQrCode().TXID, cobranca.IdTX);
}

TEST_F(PixLocationTeste, PaymentQueryWithoutALocationId)
{
    const TQrCodePIX cobranca = GerarCobrancaImediataPix(titulo_);
    const size_t depoisDaCobranca = psp_->Requisicoes().size();

    // empty id: stops before anything is queried, whatever TXID holds
    titulo_.EmissaoQrCode().TXID = cobranca.IdTX;
    auto vazia = ConsultarCobrancaImediataTXId(titulo_);
    EXPECT_EQ(vazia->DadosPagamento->Status, TPixStatusCobranca::stcNENHUM);
    EXPECT_TRUE(vazia->RetornoJson.isEmpty());
    EXPECT_EQ(psp_->Requisicoes().size(), depoisDaCobranca);

    // id 0: no location query, the charge of QRCodePix.IdTX is queried
    titulo_.EmissaoQrCode().idLocation = QStringLiteral("0");
    auto ativa = ConsultarCobrancaImediataTXId(titulo_);
    EXPECT_TRUE(ativa->ConsultaJson.isEmpty());
    EXPECT_EQ(ativa->QrCodePIX->IdTX, cobranca.IdTX);
    EXPECT_EQ(ativa->DadosPagamento->Status, TPixStatusCobranca::stcATIVA);
    // Valor is the amount paid, not the amount charged: the charge is for 12.5, but nothing has
    // been paid yet.
    EXPECT_EQ(ativa->DadosPagamento->Valor, 0.0);
    EXPECT_TRUE(psp_->Requisicoes(QStringLiteral("GET"), QStringLiteral("/loc/")).empty());
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("GET"), QStringLiteral("/cob/")).size(), 1u);
}
