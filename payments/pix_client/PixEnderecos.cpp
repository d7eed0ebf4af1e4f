/*
 * Builds the settings from the struct's defaults and the environment variables that override them.
 */
#include "PixEnderecos.h"

#include <QtGlobal>

namespace kavro::pix {

namespace {

QString SemBarraFinal(QString s)
{
    // Callers append paths that start with a slash, so "host//" must become "host" here.
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

} // namespace

TPixEnderecos TPixEnderecos::DoAmbiente()
{
    TPixEnderecos e;
    // A variable that is set but empty counts too and replaces the default with an empty address.
    if (qEnvironmentVariableIsSet("KAVRO_PIX_ITAU_API"))
        e.ApiProducao = qEnvironmentVariable("KAVRO_PIX_ITAU_API");
    if (qEnvironmentVariableIsSet("KAVRO_PIX_ITAU_TOKEN"))
        e.TokenProducao = qEnvironmentVariable("KAVRO_PIX_ITAU_TOKEN");
    if (qEnvironmentVariableIsSet("KAVRO_PIX_ITAU_PORTAL"))
        e.Portal = qEnvironmentVariable("KAVRO_PIX_ITAU_PORTAL");
    e.ApiProducao = SemBarraFinal(e.ApiProducao);
    e.TokenProducao = SemBarraFinal(e.TokenProducao);
    e.Portal = SemBarraFinal(e.Portal);
    e.ArqCA = qEnvironmentVariable("KAVRO_PIX_CA_FILE");
    e.ArqLOG = qEnvironmentVariable("KAVRO_PIX_LOG_FILE");
    bool ok = false;
    const int nivel = qEnvironmentVariableIntValue("KAVRO_PIX_LOG_LEVEL", &ok);
    if (ok)
        e.NivelLog = nivel;
    // Zero, a negative number or unreadable text keeps the 30000 default, so the whole-request
    // bound cannot be switched off from here.
    const int tempoLimite = qEnvironmentVariableIntValue("KAVRO_PIX_TOTAL_TIMEOUT_MS", &ok);
    if (ok && tempoLimite > 0)
        e.TempoLimitePadraoMs = tempoLimite;
    return e;
}

} // namespace kavro::pix
