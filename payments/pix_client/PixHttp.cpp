/*
 * Runs one blocking HTTPS request through libcurl and encodes form fields. ExecutarHttp makes sure
 * the library is initialised, builds the header list, sets the TLS, time and size limits on a new
 * easy handle and performs the transfer, while AcumularResposta collects the body up to its bound.
 * Failures of the transfer become exceptions with a Portuguese reason from MotivoCurl; an HTTP
 * status, error or not, is returned with its body. The handle and the header list are released by
 * their unique_ptr owners on each way out, exceptions included.
 */
#include "PixHttp.h"
#include <kavro/payments/PixErro.h>

#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace kavro::pix {

namespace {

struct CurlEasyFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The answer as it arrives, up to its bound. Returning less than was handed over makes
// libcurl stop the transfer with CURLE_WRITE_ERROR.
struct RespostaLimitada {
    QByteArray& corpo;
    qint64 limite;
    bool excedeu = false;
};

size_t AcumularResposta(char* dados, size_t tamanho, size_t n, void* destino)
{
    auto& r = *static_cast<RespostaLimitada*>(destino);
    const size_t bytes = tamanho * n;
    // Checked before appending, so nothing of the excess block is stored. With a limit of 4194304
    // and 4194300 bytes collected, a block of 4 still fits and one of 5 stops the transfer.
    if (r.corpo.size() + static_cast<qint64>(bytes) > r.limite) {
        r.excedeu = true;
        return 0;
    }
    r.corpo.append(dados, static_cast<qsizetype>(bytes));
    return bytes;
}

// What went wrong, in Portuguese: libcurl's own texts are English.
QString MotivoCurl(CURLcode rc)
{
    // The texts are fragments that callers put into a longer message. A code without its own text
    // keeps its number, such as 23 for a write error.
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Tempo esgotado: o servidor não respondeu a tempo");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o nome do servidor não foi encontrado");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("o nome do proxy não foi encontrado");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("não foi possível conectar ao servidor");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("endereço malformado");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("protocolo não suportado no endereço");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("falha ao estabelecer a conexão segura (TLS)");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("o certificado do servidor não foi aceito");
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("o certificado do cliente não pôde ser usado");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("o arquivo das autoridades certificadoras não pôde ser lido");
    case CURLE_SSL_CIPHER:
        return QStringLiteral("nenhuma cifra em comum com o servidor");
    case CURLE_SEND_ERROR:
        return QStringLiteral("falha ao enviar a requisição");
    case CURLE_RECV_ERROR:
        return QStringLiteral("falha ao receber a resposta");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("o servidor fechou a conexão sem responder");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("memória insuficiente");
    default:
        return QStringLiteral("falha de comunicação (código %1 da libcurl)").arg(int(rc));
    }
}

// libcurl's global set-up is not safe to leave to the first easy handle where threads exist;
// it runs once, explicitly, before this client's first request.
void IniciarCurl()
{
    // The result is kept for the life of the process: concurrent first calls wait for the one
    // initialisation, and if it failed, each later request raises without trying again.
    static const CURLcode iniciado = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (iniciado != CURLE_OK)
        throw EPixErro(QStringLiteral("Falha ao iniciar a biblioteca HTTP: %1").arg(MotivoCurl(iniciado)));
}

} // namespace

THttpResposta ExecutarHttp(const QByteArray& metodo, const QString& url,
                           const QList<QByteArray>& cabecalhos, const QByteArray& corpo,
                           const THttpOpcoes& opcoes)
{
    IniciarCurl();
    std::unique_ptr<CURL, CurlEasyFree> curl(curl_easy_init());
    if (!curl)
        throw EPixErro(QStringLiteral("Falha ao iniciar a conexão HTTP"));
    CURL* h = curl.get();

    std::unique_ptr<curl_slist, CurlListFree> lista;
    for (const QByteArray& c : cabecalhos) {
        // The append returns the list's head, or null with the old list intact and still owned by
        // lista. For a non-empty list the head is the same pointer, so release must come before
        // reset; otherwise reset would free the very list it keeps.
        curl_slist* nova = curl_slist_append(lista.get(), c.constData());
        if (!nova)
            throw EPixErro(QStringLiteral("Falha ao montar a requisição HTTP"));
        (void)lista.release();
        lista.reset(nova);
    }
    // libcurl would add "Expect: 100-continue" to larger bodies; PSPs do not need the round trip.
    {
        curl_slist* nova = curl_slist_append(lista.get(), "Expect:");
        if (nova) {
            (void)lista.release();
            lista.reset(nova);
        }
    }

    const QByteArray urlBytes = url.toUtf8();
    THttpResposta resposta;
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    // The PSP speaks only HTTPS; no redirect is followed and no plain-text scheme is allowed.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which do not mix with a program that has
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = opcoes.ArqCA.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    const QByteArray cert = opcoes.ArqCertificado.toLocal8Bit();
    const QByteArray chave = opcoes.ArqChavePrivada.toLocal8Bit();
    if (!cert.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_SSLCERT, cert.constData());
        curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "PEM");
    }
    if (!chave.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_SSLKEY, chave.constData());
        curl_easy_setopt(h, CURLOPT_SSLKEYTYPE, "PEM");
    }
    // A caller's 90000 limits both the connection phase and the whole request to 90 seconds. With
    // 0 and a default of 30000, only the 30-second total is set.
    if (opcoes.TimeOutMs > 0) {
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opcoes.TimeOutMs));
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(opcoes.TimeOutMs));
    } else if (opcoes.TempoLimitePadraoMs > 0) {
        // No time-out of the caller's: the connect phase keeps libcurl's default, but a PSP that
        // never answers must not hold the caller's thread for ever.
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(opcoes.TempoLimitePadraoMs));
    }
    // An answer that declares a larger size is refused before its body is read.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opcoes.TamanhoMaximoResposta));

    if (metodo == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, metodo.constData());
        // libcurl does not copy this buffer, so corpo has to stay alive until curl_easy_perform
        // returns. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpo.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo.size()));
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lista.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AcumularResposta);
    RespostaLimitada acumulada{resposta.Corpo, opcoes.TamanhoMaximoResposta};
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &acumulada);

    const CURLcode rc = curl_easy_perform(h);
    // Tested before the general check, because a stop by the callback arrives as a write error and
    // would lose its real cause.
    if (acumulada.excedeu || rc == CURLE_FILESIZE_EXCEEDED)
        throw EPixComunicacao(QStringLiteral("Erro de comunicação: resposta excede o limite de %1 bytes, Metodo: %2, URL: %3")
                           .arg(opcoes.TamanhoMaximoResposta)
                           .arg(QString::fromLatin1(metodo), url));
    if (rc != CURLE_OK)
        throw EPixComunicacao(QStringLiteral("Erro de comunicação: %1, Metodo: %2, URL: %3")
                                  .arg(MotivoCurl(rc), QString::fromLatin1(metodo), url));
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 302 reaches the caller as such.
    resposta.Status = static_cast<int>(status);
    return resposta;
}

QByteArray CodificarFormulario(const QList<QPair<QString, QString>>& campos)
{
    QByteArray texto;
    for (const auto& [nome, valor] : campos) {
        if (!texto.isEmpty())
            texto += '&';
        // Encoding both sides turns & into %26 and = into %3D inside a value, so the separators
        // stay unambiguous; a space becomes %20, not +. The first pair leaves at least "=", so
        // later pairs get their &.
        texto += QUrl::toPercentEncoding(nome) + '=' + QUrl::toPercentEncoding(valor);
    }
    return texto;
}

} // namespace kavro::pix
