#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace kavro::pix {

struct THttpResposta {
    int Status = 0;
    QByteArray Corpo;
};

// TLS, time-out and size settings of one request. Peer verification is always on; ArqCA
// names the trusted CA file when the system's store is not the one to use (the tests' own CA).
struct THttpOpcoes {
    static constexpr qint64 kTamanhoMaximoResposta = 4 * 1024 * 1024;

    QString ArqCA;
    QString ArqCertificado;   // client certificate (PEM) for mutual TLS, or empty
    QString ArqChavePrivada;  // its private key (PEM), or empty
    int TimeOutMs = 0;        // bounds the connection and the whole request; 0: see below
    int TempoLimitePadraoMs = 0; // with TimeOutMs 0: bounds the whole request; 0: unbounded
    qint64 TamanhoMaximoResposta = kTamanhoMaximoResposta; // a PIX answer is a few KiB
};

// A blocking HTTPS request on the caller's thread through a libcurl easy handle made for it.
// Transport failures (connection, TLS, time-out, an answer over its bound) raise EPixErro;
// any HTTP status is returned.
THttpResposta ExecutarHttp(const QByteArray& metodo, const QString& url,
                           const QList<QByteArray>& cabecalhos, const QByteArray& corpo,
                           const THttpOpcoes& opcoes);

// application/x-www-form-urlencoded text of name/value pairs.
QByteArray CodificarFormulario(const QList<QPair<QString, QString>>& campos);

} // namespace kavro::pix
