/*
 * Holds the PSP session (key, credentials, token and the parameters of the next request) and sends
 * what the endpoints ask for. An endpoint calls PrepararHTTP, which authenticates if needed and
 * empties the parameters, then adds its own and calls AcessarEndPoint, which builds the URL and
 * passes it to Enviar. The Itaú class supplies addresses, headers, certificates and the token
 * request, which goes through Enviar as well. A client must be attached before a request, since
 * the environment, time-outs and CA file come from it.
 */
#include "PixPSP.h"
#include "PixCliente.h"
#include "PixEndPoints.h"
#include <kavro/payments/PixErro.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

namespace kavro::pix {

namespace {

QString TextoStatusHttp(int status)
{
    switch (status) {
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 409: return QStringLiteral("Conflict");
    case 500: return QStringLiteral("Internal Server Error");
    case 503: return QStringLiteral("Service Unavailable");
    default: return QStringLiteral("HTTP %1").arg(status);
    }
}

} // namespace

TPixCDPSP::TPixCDPSP()
    : epCob_(std::make_unique<TPixEndPointCob>(*this)), epCobV_(std::make_unique<TPixEndPointCobV>(*this))
{
}

TPixCDPSP::~TPixCDPSP()
{
    // Leaves the client without a pointer to a destroyed PSP.
    if (pixCD_)
        pixCD_->setPSP(nullptr);
}

void TPixCDPSP::setChavePIX(const QString& chave)
{
    const QString t = chave.trimmed();
    if (t.isEmpty()) {
        chave_.clear();
        tipoChave_ = TPixTipoChave::tchNenhuma;
        return;
    }
    // The key is recognised before anything is assigned, so an invalid one raises and the previous
    // key and type stay.
    const TPixTipoChave tipo = DetectarTipoChave(t);
    if (tipo == TPixTipoChave::tchNenhuma)
        throw EPixErro(QStringLiteral("Chave Inválida: %1").arg(chave));
    chave_ = t;
    tipoChave_ = tipo;
}

void TPixCDPSP::setClientSecret(const QString& segredo)
{
    clientSecret_ = segredo;
    // A secret set before a client is attached cannot be registered here; Autenticar registers it
    // again before use.
    if (pixCD_)
        pixCD_->Log.Ocultar(segredo);
}

TPixCD& TPixCDPSP::Cliente() const
{
    if (!pixCD_)
        throw EPixErro(QStringLiteral("Componente PIX não atribuído ao PSP"));
    return *pixCD_;
}

// Token, credentials and key survive; only the request parameters and the endpoints' data go.
void TPixCDPSP::Clear()
{
    pathParams_.clear();
    queryParams_.clear();
    epCob_->Clear();
    epCobV_->Clear();
}

void TPixCDPSP::VerificarAutenticacao()
{
    // The moment of expiry already counts as expired: a token received at 12:00:00 with expires_in
    // 300 is replaced from 12:05:00 on.
    if (!autenticado_ || token_.isEmpty() || QDateTime::currentDateTimeUtc() >= validadeToken_)
        Autenticar();
}

void TPixCDPSP::PrepararHTTP()
{
    VerificarAutenticacao();
    // The lists are not emptied after a request, so an operation that skipped this step would
    // append its txid to the previous one's path.
    pathParams_.clear();
    queryParams_.clear();
}

void TPixCDPSP::AdicionarParametroPath(const QString& valor) { pathParams_ << valor; }

void TPixCDPSP::AdicionarQueryParam(const QString& nome, const QString& valor) { queryParams_ << qMakePair(nome, valor); }

THttpResposta TPixCDPSP::AcessarEndPoint(const QByteArray& metodo, const QString& endPoint, const QByteArray& corpo)
{
    QString url = URLBase() + endPoint;
    // Each parameter is encoded on its own, so a slash inside it becomes %2F and stays in one path
    // segment.
    for (const QString& p : pathParams_)
        url += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(p));
    if (!queryParams_.isEmpty())
        url += u'?' + QString::fromLatin1(CodificarFormulario(queryParams_));
    if (!corpo.isEmpty() && RegistraLog(3))
        RegistrarLog(QStringLiteral("Corpo: ") + QString::fromLocal8Bit(corpo), 3);
    const THttpResposta r = Enviar(metodo, url, CabecalhosAutenticacao(), corpo, "application/json");
    if (RegistraLog(3))
        RegistrarLog(QStringLiteral("Resposta: ") + QString::fromUtf8(r.Corpo), 3);
    return r;
}

THttpResposta TPixCDPSP::Enviar(const QByteArray& metodo, const QString& url, QList<QByteArray> cabecalhos,
                                const QByteArray& corpo, const QByteArray& tipoConteudo)
{
    const QByteArray correlacao = QUuid::createUuid().toString(QUuid::WithBraces).toLatin1();
    cabecalhos << ("x-correlationID: " + correlacao);
    // Only a GET without a body goes without Content-Type; an empty PUT would still carry it.
    if (!corpo.isEmpty() || metodo != "GET")
        cabecalhos << ("Content-Type: " + tipoConteudo);
    THttpOpcoes opcoes = OpcoesHttp();
    // Set after OpcoesHttp, so the client's CA file and time-outs replace whatever a subclass put
    // there.
    opcoes.ArqCA = Cliente().Enderecos.ArqCA;
    opcoes.TimeOutMs = Cliente().TimeOut;
    opcoes.TempoLimitePadraoMs = Cliente().Enderecos.TempoLimitePadraoMs;
    RegistrarLog(QStringLiteral("%1 %2 x-correlationID: %3").arg(QString::fromLatin1(metodo), url, QString::fromLatin1(correlacao)));
    // A transport failure raises here, leaving the request line in the log without its status
    // line.
    const THttpResposta r = ExecutarHttp(metodo, url, cabecalhos, corpo, opcoes);
    RegistrarLog(QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(metodo), url).arg(r.Status));
    return r;
}

QList<QByteArray> TPixCDPSP::CabecalhosAutenticacao() const
{
    return {"Authorization: Bearer " + token_.toLatin1()};
}

THttpOpcoes TPixCDPSP::OpcoesHttp() const { return {}; }

void TPixCDPSP::DefinirToken(const QString& token, int expiresIn, const QString& refreshToken)
{
    token_ = token;
    refreshToken_ = refreshToken;
    Cliente().Log.Ocultar(token);
    Cliente().Log.Ocultar(refreshToken);
    validadeToken_ = QDateTime::currentDateTimeUtc().addSecs(expiresIn);
    autenticado_ = true;
}

void TPixCDPSP::TratarRetornoComErro(int status, const QByteArray& corpo, TPixProblema& problema)
{
    // The next PrepararHTTP then fetches a new token; the refused request itself is not repeated.
    if (status == 401)
        autenticado_ = false;
    problema.Clear();
    if (!corpo.trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(corpo);
        if (doc.isObject())
            problema.LerJson(doc.object());
    }
    // Without a detail from the PSP, the raw body takes its place, and status and title are filled
    // only where missing. A 503 with a plain-text body gives 503, "Service Unavailable" and that
    // text.
    if (problema.detail.isEmpty()) {
        if (problema.status == 0)
            problema.status = status;
        if (problema.title.isEmpty())
            problema.title = TextoStatusHttp(status);
        problema.detail = QString::fromUtf8(corpo);
    }
    if (RegistraLog(1))
        RegistrarLog(QStringLiteral("Erro ") + problema.Descricao());
}

bool TPixCDPSP::RegistraLog(int nivel) const { return pixCD_ && pixCD_->Log.Grava(nivel); }

void TPixCDPSP::RegistrarLog(const QString& texto, int nivel) const
{
    if (pixCD_)
        pixCD_->Log.Gravar(texto, nivel);
}

// ---------------------------------------------------------------------------------------------

bool TPixCDPSPItau::Producao() const { return Cliente().Ambiente == TPixCDAmbiente::ambProducao; }

QString TPixCDPSPItau::URLBase() const
{
    const TPixEnderecos& e = Cliente().Enderecos;
    // Only ambProducao gets the production address; ambTeste and ambPreProducao both go to the
    // portal.
    return Producao() ? e.ApiProducao + QStringLiteral("/pix_recebimentos/v2")
                      : e.Portal + QStringLiteral("/sandboxapi/pix_recebimentos_ext_v2/v2");
}

QString TPixCDPSPItau::URLToken() const
{
    const TPixEnderecos& e = Cliente().Enderecos;
    return Producao() ? e.TokenProducao + QStringLiteral("/as/token.oauth2") : e.Portal + QStringLiteral("/api/jwt");
}

QList<QByteArray> TPixCDPSPItau::CabecalhosAutenticacao() const
{
    QList<QByteArray> c = TPixCDPSP::CabecalhosAutenticacao();
    if (Cliente().Ambiente == TPixCDAmbiente::ambTeste && !Token().isEmpty())
        c << ("x-sandbox-token: " + Token().toLatin1());
    return c;
}

THttpOpcoes TPixCDPSPItau::OpcoesHttp() const
{
    THttpOpcoes o;
    if (Producao()) {
        o.ArqCertificado = ArqCertificado;
        o.ArqChavePrivada = ArqChavePrivada;
    }
    return o;
}

void TPixCDPSPItau::Autenticar()
{
    const QString url = URLToken();
    Cliente().Log.Ocultar(ClientSecret());
    const QByteArray corpo = CodificarFormulario({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                                  {QStringLiteral("client_id"), ClientID},
                                                  {QStringLiteral("client_secret"), ClientSecret()}});
    RegistrarLog(QStringLiteral("Autenticar"), 2);
    // Sent through Enviar directly: AcessarEndPoint would add a bearer header and hand the body,
    // which holds the client secret, to the level 3 log.
    const THttpResposta r = Enviar("POST", url, {}, corpo, "application/x-www-form-urlencoded");
    if (r.Status != 200)
        throw EPixComunicacao(QStringLiteral("Erro HTTP: %1, Metodo: %2, URL: %3").arg(r.Status).arg(QStringLiteral("POST"), url));
    const QJsonObject o = QJsonDocument::fromJson(r.Corpo).object();
    const QString token = o.value(QStringLiteral("access_token")).toString().trimmed();
    if (token.isEmpty())
        throw EPixComunicacao(QStringLiteral("Erro de Autenticação"));
    // Reached only with a non-empty token, so a failed attempt leaves the earlier token state as
    // it was. A missing or non-numeric expires_in reads as 0: the token serves the current request
    // and the next one authenticates again.
    DefinirToken(token, o.value(QStringLiteral("expires_in")).toInt(), o.value(QStringLiteral("refresh_token")).toString());
}

} // namespace kavro::pix
