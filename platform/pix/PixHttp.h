#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace kavro::pix {

struct THttpResposta {
    int Status = 0;
    QByteArray Corpo;
};

// TLS and time-out settings of one request. Peer verification is always on; ArqCA names the
// trusted CA file when the system's store is not the one to use (the tests' own CA).
struct THttpOpcoes {
    QString ArqCA;
    QString ArqCertificado;   // client certificate (PEM) for mutual TLS, or empty
    QString ArqChavePrivada;  // its private key (PEM), or empty
    int TimeOutMs = 0;        // 0: libcurl's own defaults
};

// A blocking HTTPS request on the caller's thread through a libcurl easy handle made for it.
// Transport failures (connection, TLS, time-out) raise EPixErro; any HTTP status is returned.
THttpResposta ExecutarHttp(const QByteArray& metodo, const QString& url,
                           const QList<QByteArray>& cabecalhos, const QByteArray& corpo,
                           const THttpOpcoes& opcoes);

// application/x-www-form-urlencoded text of name/value pairs.
QByteArray CodificarFormulario(const QList<QPair<QString, QString>>& campos);

} // namespace kavro::pix
