#pragma once
#include <QString>

namespace kavro::pix {

// Where the PSP is reached and what the client trusts and logs. The paths below these
// addresses are fixed by the PSP; only scheme and host (with an optional port) are settings.
// Read from the process environment, so a deployment or a test can redirect them:
//   KAVRO_PIX_ITAU_API      production API          (default https://secure.api.itau)
//   KAVRO_PIX_ITAU_TOKEN    production token service (default https://sts.itau.com.br)
//   KAVRO_PIX_ITAU_PORTAL   developer portal, sandbox (default https://devportal.itau.com.br)
//   KAVRO_PIX_CA_FILE       trusted CA file (PEM); empty: the system's store
//   KAVRO_PIX_LOG_FILE      client log file; empty: no log
//   KAVRO_PIX_LOG_LEVEL     client log level (default 1)
//   KAVRO_PIX_TOTAL_TIMEOUT_MS  bound of a whole request when the title's TimeOut is 0
//                               (default 30000)
struct TPixEnderecos {
    QString ApiProducao = QStringLiteral("https://secure.api.itau");
    QString TokenProducao = QStringLiteral("https://sts.itau.com.br");
    QString Portal = QStringLiteral("https://devportal.itau.com.br");
    QString ArqCA;
    QString ArqLOG;
    int NivelLog = 1;
    int TempoLimitePadraoMs = 30000;

    static TPixEnderecos DoAmbiente();
};

} // namespace kavro::pix
