/*
 * Creates and looks up payload locations through the PSP object the endpoint is attached to. Both
 * calls clear the previous answer before the request, parse the body on the expected status, and
 * otherwise pass it to the PSP object, which fills the problem details. Creation also tries to
 * build the copy-and-paste code.
 */
#include "PixEndPointLoc.h"

#include <payments/pix_client/PixCliente.h>
#include <payments/pix_client/PixPSP.h>

#include <QJsonDocument>

namespace kavro::pix {

void TPixEndPointLoc::Clear()
{
    TPixEndPoint::Clear();
    locCompleta_.Clear();
    locSolicitada_.Clear();
    copiaECola_.clear();
}

bool TPixEndPointLoc::CriarLocation(const QString& txId)
{
    PSP().RegistrarLog(QStringLiteral("CriarLocation( ") + txId + QStringLiteral(" )"), 2);

    // The body must be taken before Clear(), which empties locSolicitada_ as well.
    QString corpo = JsonParaTexto(locSolicitada_.ParaJson()).trimmed();
    // With its braces removed, an empty object leaves nothing, and the default body is sent in its
    // place.
    QString semChaves = corpo;
    semChaves.remove(u'{').remove(u'}');
    if (semChaves.trimmed().isEmpty())
        corpo = QStringLiteral(R"({"tipoCob" : "cob"})");

    PSP().PrepararHTTP();
    const QByteArray bytes = corpo.toLocal8Bit();
    Clear();
    const THttpResposta r = PSP().AcessarEndPoint("POST", EndPoint(), bytes);
    if (r.Status == 201) {
        locCompleta_.LerJson(QJsonDocument::fromJson(r.Corpo).object());
        GerarCopiaECola();
        return true;
    }
    PSP().TratarRetornoComErro(r.Status, r.Corpo, problema());
    return false;
}

bool TPixEndPointLoc::ConsultarLocation(const QString& idLocation)
{
    // Returns before Clear(), so an earlier answer stays in place.
    if (idLocation.isEmpty())
        return false;
    PSP().RegistrarLog(QStringLiteral("ConsultarLocation( ") + idLocation + QStringLiteral(" )"), 2);
    Clear();
    PSP().PrepararHTTP();
    PSP().AdicionarParametroPath(idLocation);
    const THttpResposta r = PSP().AcessarEndPoint("GET", EndPoint(), {});
    if (r.Status == 200) {
        // No copy-and-paste code is built here; the caller makes it from the location.
        locCompleta_.LerJson(QJsonDocument::fromJson(r.Corpo).object());
        return true;
    }
    PSP().TratarRetornoComErro(r.Status, r.Corpo, problema());
    return false;
}

void TPixEndPointLoc::GerarCopiaECola()
{
    const TPixCD* cliente = PSP().PixCD();
    if (!copiaECola_.trimmed().isEmpty() || !cliente || locCompleta_.location.isEmpty()
        || cliente->Recebedor.Nome().isEmpty() || cliente->Recebedor.Cidade().isEmpty())
        return;
    // The location already exists at the PSP, so a failure here leaves the code empty and
    // CriarLocation still returns true.
    try {
        copiaECola_ = cliente->GerarQRCodeDinamico(locCompleta_.location);
    } catch (const std::exception&) {
        copiaECola_.clear();
    }
}

} // namespace kavro::pix
