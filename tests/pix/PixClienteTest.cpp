// The PIX client on the wire: token request, headers, addresses per environment, mutual TLS,
// refusals and the log, against the local PSP over real TLS.
#include "PixPspFixture.h"

#include <payments/pix_records/PixCobranca.h>
#include <payments/pix_records/TituloPix.h>
#include <payments/pix_client/PixEndPoints.h>
#include <kavro/payments/PixErro.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

using namespace kavro::pix;
using namespace kavro::test;

namespace {

// Parses a form-encoded body into names and values. Splitting comes before percent-decoding, so an
// encoded '&' or '=' inside a value does not cut it in two. If a name came twice, the last value
// would win.
QMap<QString, QString> Formulario(const QByteArray& corpo)
{
    QMap<QString, QString> campos;
    for (const QByteArray& par : corpo.split('&')) {
        const qsizetype i = par.indexOf('=');
        campos.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(par.left(i))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(par.mid(i + 1))));
    }
    return campos;
}

// Turns the outcome of a call into text that can be compared: the message of an EPixErro, or a
// marker when nothing was thrown. Other exception types pass through and fail the test.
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

class PixClienteTeste : public PixPspTeste {};

// Runs two charges so that the second can show what is not carried over from the first: neither
// the token nor a correlation id may repeat.
TEST_F(PixClienteTeste, SandboxTokenAndHeadersOnEveryRequest)
{
    GerarCobrancaImediataPix(titulo_);
    GerarCobrancaImediataPix(titulo_);

    const auto reqs = psp_->Requisicoes();
    // An ASSERT, because the lines below index up to reqs[3].
    ASSERT_EQ(reqs.size(), 4u); // each operation authenticates anew: token, PUT, token, PUT
    QSet<QString> correlacoes;
    // The correlation id is a GUID written with its braces.
    const QRegularExpression guid(QStringLiteral(
        R"(^\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}$)"));
    for (const auto& r : reqs) {
        EXPECT_EQ(r.Servidor, QStringLiteral("portal"));
        EXPECT_TRUE(guid.match(r.Cabecalhos.value(QStringLiteral("x-correlationid"))).hasMatch());
        correlacoes.insert(r.Cabecalhos.value(QStringLiteral("x-correlationid")));
    }
    // A set drops duplicates, so a size of 4 means that no two requests shared an id.
    EXPECT_EQ(correlacoes.size(), 4);

    const auto& token = reqs[0];
    EXPECT_EQ(token.Metodo, QStringLiteral("POST"));
    EXPECT_EQ(token.Caminho, QStringLiteral("/api/jwt"));
    EXPECT_EQ(token.Cabecalhos.value(QStringLiteral("content-type")), QStringLiteral("application/x-www-form-urlencoded"));
    // The credentials travel in the form body; at this point there is no token that a header could
    // carry.
    EXPECT_FALSE(token.Cabecalhos.contains(QStringLiteral("authorization")));
    const auto campos = Formulario(token.Corpo);
    EXPECT_EQ(campos.value(QStringLiteral("grant_type")), QStringLiteral("client_credentials"));
    EXPECT_EQ(campos.value(QStringLiteral("client_id")), kClientID);
    EXPECT_EQ(campos.value(QStringLiteral("client_secret")), kClientSecret);
    EXPECT_FALSE(campos.contains(QStringLiteral("scope")));

    const QStringList tokens = psp_->TokensEmitidos();
    const auto& put = reqs[1];
    EXPECT_TRUE(put.Caminho.startsWith(QString::fromLatin1(LocalPsp::kPrefixoPortal) + QStringLiteral("/cob/")));
    const QString bearer = put.Cabecalhos.value(QStringLiteral("authorization"));
    // Must hold before mid(7) is used, since 7 is the length of "Bearer " and what follows it is
    // compared with the tokens issued.
    ASSERT_TRUE(bearer.startsWith(QStringLiteral("Bearer ")));
    EXPECT_TRUE(tokens.contains(bearer.mid(7)));
    EXPECT_EQ(put.Cabecalhos.value(QStringLiteral("x-sandbox-token")), bearer.mid(7));
    EXPECT_EQ(put.Cabecalhos.value(QStringLiteral("content-type")), QStringLiteral("application/json"));
    EXPECT_NE(reqs[3].Cabecalhos.value(QStringLiteral("authorization")), bearer); // no token kept between calls
}

TEST_F(PixClienteTeste, PreProductionUsesTheSandboxWithoutTheSandboxHeader)
{
    // Environment 2 goes to the same portal server and token path as the sandbox; only the extra
    // sandbox header is absent.
    titulo_.EmissaoQrCode().Ambiente = 2;
    EXPECT_FALSE(GerarCobrancaImediataPix(titulo_).QrCode.isEmpty());
    const auto reqs = psp_->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Caminho, QStringLiteral("/api/jwt"));
    EXPECT_EQ(reqs[1].Servidor, QStringLiteral("portal"));
    EXPECT_FALSE(reqs[1].Cabecalhos.contains(QStringLiteral("x-sandbox-token")));
}

TEST_F(PixClienteTeste, ProductionPresentsTheClientCertificate)
{
    titulo_.EmissaoQrCode().Ambiente = 1;
    // Blanks around the certificate path have to be trimmed by the client, otherwise the file
    // would not be found and the handshake would fail.
    titulo_.EmissaoQrCode().ArqCertificado = QStringLiteral("  ") + titulo_.EmissaoQrCode().ArqCertificado + QStringLiteral(" ");
    EXPECT_FALSE(GerarCobrancaImediataPix(titulo_).QrCode.isEmpty());
    const auto reqs = psp_->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Servidor, QStringLiteral("producao"));
    EXPECT_EQ(reqs[0].Caminho, QStringLiteral("/as/token.oauth2"));
    EXPECT_TRUE(reqs[1].Caminho.startsWith(QString::fromLatin1(LocalPsp::kPrefixoProducao) + QStringLiteral("/cob/")));
    EXPECT_FALSE(reqs[1].Cabecalhos.contains(QStringLiteral("x-sandbox-token")));
}

TEST_F(PixClienteTeste, ProductionWithoutAnAcceptedCertificateIsRefusedByTheServer)
{
    titulo_.EmissaoQrCode().Ambiente = 1;
    // First no certificate at all, then a complete pair that the production server does not
    // accept.
    const std::pair<QString, QString> casos[] = {
        {QString(), QString()},
        {PspCertificados::Texto(certificados_->EstranhoCert), PspCertificados::Texto(certificados_->EstranhoChave)},
    };
    for (const auto& [cert, chave] : casos) {
        titulo_.EmissaoQrCode().ArqCertificado = cert;
        titulo_.EmissaoQrCode().ArqChavePrivada = chave;
        const QString erro = MensagemDe([&] { GerarCobrancaImediataPix(titulo_); });
        // The refusal happens in TLS, below HTTP, so it surfaces as a communication error and not
        // as an HTTP status.
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro de comunicação"))) << erro.toStdString();
        EXPECT_TRUE(titulo_.QRCodePix().QrCode.isEmpty());
    }
    // No request got as far as the PSP's handlers, not even the one for the token.
    EXPECT_TRUE(psp_->Requisicoes().empty());
}

TEST_F(PixClienteTeste, ServerCertificateIsAlwaysVerified)
{
    qunsetenv("KAVRO_PIX_CA_FILE"); // the test CA is then unknown to the client
    const QString erro = MensagemDe([&] { GerarCobrancaImediataPix(titulo_); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro de comunicação"))) << erro.toStdString();
    EXPECT_TRUE(psp_->Requisicoes().empty());
}

TEST_F(PixClienteTeste, RefusedTokenRequestsRaiseTheClientsErrors)
{
    const QString url = psp_->UrlPortal() + QStringLiteral("/api/jwt");
    // A forced status makes the client raise an error naming status, method and URL; 0 below
    // brings back normal answers.
    psp_->ResponderTokenCom(503);
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }),
              QStringLiteral("Erro HTTP: 503, Metodo: POST, URL: ") + url);
    psp_->ResponderTokenCom(0);

    // Here the refusal is the PSP's own, because this secret does not match the registered client.
    titulo_.EmissaoQrCode().ClientSecret = QStringLiteral("outro segredo");
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }),
              QStringLiteral("Erro HTTP: 401, Metodo: POST, URL: ") + url);
    titulo_.EmissaoQrCode().ClientSecret = kClientSecret;

    // An answer without a usable token is an error of its own, with no HTTP status in the message.
    psp_->ResponderTokenVazio(true);
    EXPECT_EQ(MensagemDe([&] { GerarCobrancaImediataPix(titulo_); }), QStringLiteral("Erro de Autenticação"));
    // Covers the three failures above: without a token, no API call may follow.
    EXPECT_TRUE(RequisicoesApi().empty());
}

TEST_F(PixClienteTeste, TimeOutEndsARequestThePspDoesNotAnswer)
{
    // A minute is far beyond the 300 ms used below. The PSP cuts the wait short when it shuts
    // down, so the test does not last that long.
    psp_->AtrasarToken(60000);
    // the title's time-out, and with none (0, a fresh title's) the overall default
    const std::pair<int, const char*> casos[] = {{300, nullptr}, {0, "300"}};
    // The order matters: the variable stays set once the second case has set it, so the case that
    // relies on the title's own 300 ms has to run first.
    for (const auto& [timeOut, padrao] : casos) {
        titulo_.EmissaoQrCode().TimeOut = timeOut;
        if (padrao)
            qputenv("KAVRO_PIX_TOTAL_TIMEOUT_MS", padrao);
        const QString erro = MensagemDe([&] { GerarCobrancaImediataPix(titulo_); });
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro de comunicação: Tempo esgotado"))) << timeOut << ": " << erro.toStdString();
    }
    // Both attempts reached the PSP and were recorded, so it was the missing answer that ended
    // them and not a failed connection.
    EXPECT_EQ(psp_->Requisicoes().size(), 2u);
    EXPECT_TRUE(RequisicoesApi().empty());
}

TEST_F(PixClienteTeste, AnswerOverItsBoundIsRefusedWithoutReadingIt)
{
    // 64 MiB streamed by the PSP, with and without a declared length
    for (const bool declarado : {true, false}) {
        // 64 MiB is 67108864 bytes against a bound of 4194304. With a declared length the client
        // can refuse from the header; chunked, it has to count while it receives.
        psp_->InflarRespostas(64 * 1024 * 1024, declarado);
        const QString erro = MensagemDe([&] { GerarCobrancaImediataPix(titulo_); });
        // The method is PUT: the token came through normally and it is the charge's answer that is
        // cut off.
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro de comunicação: resposta excede o limite de 4194304 bytes, Metodo: PUT, URL: ")
                                    + psp_->UrlPortal()))
            << declarado << ": " << erro.toStdString();
        EXPECT_TRUE(titulo_.QRCodePix().QrCode.isEmpty());
    }
    // an answer within the bound still goes through
    for (const bool declarado : {true, false}) {
        // 3 MiB is 3145728 bytes, below the bound in both forms of transfer.
        psp_->InflarRespostas(3 * 1024 * 1024, declarado);
        EXPECT_TRUE(GerarCobrancaImediataPix(titulo_).QrCode.startsWith(QStringLiteral("000201"))) << declarado;
    }
}

TEST_F(PixClienteTeste, RefusedRequestKeepsProblemDetailsAndAn401DropsTheToken)
{
    // Works on the client objects directly, since the title functions authenticate anew each time
    // and would hide what becomes of a token kept between requests.
    TPixCD cliente;
    TPixCDPSPItau psp;
    cliente.setPSP(&psp);
    psp.ClientID = kClientID;
    psp.setClientSecret(kClientSecret);
    TPixEndPointCob& ep = psp.epCob();

    // Thirty characters make a well-formed txid that no charge has, so the answer is a 404 and not
    // a complaint about its format.
    EXPECT_FALSE(ep.ConsultarCobrancaImediata(QString(30, u'X')));
    EXPECT_EQ(ep.Problema().status, 404);
    EXPECT_EQ(ep.Problema().type, QStringLiteral("https://pix.bcb.gov.br/api/v2/error/NaoEncontrado"));
    EXPECT_TRUE(psp.Autenticado());

    // The client is not told. It still counts as authenticated and sends the old token, which the
    // PSP now answers with 401.
    psp_->RevogarTokens();
    EXPECT_FALSE(ep.ConsultarCobrancaImediata(QString(30, u'X')));
    EXPECT_EQ(ep.Problema().status, 401);
    EXPECT_FALSE(ep.Problema().detail.isEmpty());
    EXPECT_FALSE(psp.Autenticado());

    // the next request authenticates again and gets through
    EXPECT_FALSE(ep.ConsultarCobrancaImediata(QString(30, u'X')));
    EXPECT_EQ(ep.Problema().status, 404);
    // Two token requests for three queries: the second query reused the first token, and it did
    // not retry by itself after the 401.
    EXPECT_EQ(psp_->Requisicoes(QStringLiteral("POST"), QStringLiteral("/api/jwt")).size(), 2u);
}

TEST_F(PixClienteTeste, LogNeverHoldsTheClientSecretOrAToken)
{
    const QString log = PspCertificados::Texto(pasta_ / "pix.log");
    // Set before the first operation, so the log covers the token requests from the start.
    qputenv("KAVRO_PIX_LOG_FILE", log.toUtf8());
    qputenv("KAVRO_PIX_LOG_LEVEL", "9");

    GerarCobrancaImediataPix(titulo_);
    // With txid and location stored, the next call finds the active charge and queries it instead
    // of creating another.
    titulo_.EmissaoQrCode().TXID = titulo_.QRCodePix().IdTX;
    titulo_.EmissaoQrCode().Location = titulo_.QRCodePix().Location;
    GerarCobrancaImediataPix(titulo_); // reuse: the charge query is logged too
    GerarLocationPix(titulo_);
    // Comes last so that a refused token request is logged as well, the moment when request
    // details are most tempting to write out.
    psp_->ResponderTokenCom(401);
    EXPECT_THROW(GerarCobrancaImediataPix(titulo_), EPixErro);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("CriarLocation( "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ConsultarCobrancaImediata( ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("/api/jwt -> 401")));
    EXPECT_FALSE(texto.contains(kClientSecret));
    // The form body carries the secret percent-encoded, so a logged body would show it in that
    // form and the plain search above would miss it.
    EXPECT_FALSE(texto.contains(QString::fromLatin1(QUrl::toPercentEncoding(kClientSecret))));
    const QStringList tokens = psp_->TokensEmitidos();
    // Without a minimum count, an empty list would let the loop below pass without checking
    // anything.
    ASSERT_GE(tokens.size(), 6);
    for (const QString& t : tokens)
        EXPECT_FALSE(texto.contains(t)) << "token no log";
}
