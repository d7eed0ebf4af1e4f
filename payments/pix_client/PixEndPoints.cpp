/*
 * Turns the charge objects of the PIX API into requests and reads the answers back into them. Each
 * operation logs its name, has the PSP authenticate and reset its parameters, adds the txid to the
 * path and sends the JSON body if there is one. The expected status fills the answer object and
 * returns true; another status goes to TratarRetornoComErro, which fills problema(), and returns
 * false. Transport and token failures raise instead, so false means that the PSP did answer.
 */
#include "PixEndPoints.h"
#include "PixPSP.h"

#include <QJsonDocument>

namespace kavro::pix {

namespace {

QJsonObject LerObjeto(const QByteArray& corpo)
{
    // Text that is not a JSON object gives an empty object and no error, so the HTTP status alone
    // decides between true and false.
    return QJsonDocument::fromJson(corpo).object();
}

QByteArray Corpo(const QJsonObject& o)
{
    // Bodies go out in the workstation's 8-bit encoding, as the PSP has always received them.
    return JsonParaTexto(o).toLocal8Bit();
}

} // namespace

void TPixEndPointCob::Clear()
{
    TPixEndPoint::Clear();
    CobSolicitada.Clear();
    CobGerada.Clear();
    CobCompleta.Clear();
}

bool TPixEndPointCob::CriarCobrancaImediata(const QString& txid)
{
    PSP().RegistrarLog(QStringLiteral("CriarCobrancaImediata( %1 )").arg(txid), 2);
    CobSolicitada.Validar(); // before the token request: nothing goes out that the API refuses
    const QByteArray corpo = Corpo(CobSolicitada.ParaJson());
    // Must come before AdicionarParametroPath, because it empties the parameter lists. It may also
    // request a token and raise, in which case the previous problem and CobGerada are still
    // untouched.
    PSP().PrepararHTTP();
    PSP().AdicionarParametroPath(txid);
    problema().Clear();
    CobGerada.Clear();
    const THttpResposta r = PSP().AcessarEndPoint("PUT", EndPoint(), corpo);
    if (r.Status == 201) {
        CobGerada.LerJson(LerObjeto(r.Corpo));
        return true;
    }
    PSP().TratarRetornoComErro(r.Status, r.Corpo, problema());
    return false;
}

bool TPixEndPointCob::ConsultarCobrancaImediata(const QString& txid, int revisao)
{
    PSP().RegistrarLog(QStringLiteral("ConsultarCobrancaImediata( %1 )").arg(txid), 2);
    problema().Clear();
    CobCompleta.Clear();
    PSP().PrepararHTTP();
    PSP().AdicionarParametroPath(txid);
    // Revision 0 leaves the parameter out; 2 gives /cob/{txid}?revisao=2.
    if (revisao != 0)
        PSP().AdicionarQueryParam(QStringLiteral("revisao"), QString::number(revisao));
    const THttpResposta r = PSP().AcessarEndPoint("GET", EndPoint(), {});
    if (r.Status == 200) {
        CobCompleta.LerJson(LerObjeto(r.Corpo));
        return true;
    }
    PSP().TratarRetornoComErro(r.Status, r.Corpo, problema());
    return false;
}

void TPixEndPointCobV::Clear()
{
    TPixEndPoint::Clear();
    CobVSolicitada.Clear();
    CobVRevisada.Clear();
    CobVGerada.Clear();
}

bool TPixEndPointCobV::CriarCobranca(const QString& txid)
{
    PSP().RegistrarLog(QStringLiteral("CriarCobranca( %1 )").arg(txid), 2);
    CobVSolicitada.Validar();
    const QByteArray corpo = Corpo(CobVSolicitada.ParaJson());
    PSP().PrepararHTTP();
    PSP().AdicionarParametroPath(txid);
    problema().Clear();
    CobVGerada.Clear();
    const THttpResposta r = PSP().AcessarEndPoint("PUT", EndPoint(), corpo);
    if (r.Status == 201) {
        CobVGerada.LerJson(LerObjeto(r.Corpo));
        return true;
    }
    PSP().TratarRetornoComErro(r.Status, r.Corpo, problema());
    return false;
}

bool TPixEndPointCobV::RevisarCobranca(const QString& txid)
{
    PSP().RegistrarLog(QStringLiteral("RevisarCobranca( %1 )").arg(txid), 2);
    const QByteArray corpo = Corpo(CobVRevisada.ParaJson());
    PSP().PrepararHTTP();
    PSP().AdicionarParametroPath(txid);
    problema().Clear();
    // Creation and revision share CobVGerada, so a revision discards what CriarCobranca read, even
    // when the PSP refuses it.
    CobVGerada.Clear();
    const THttpResposta r = PSP().AcessarEndPoint("PATCH", EndPoint(), corpo);
    if (r.Status == 200) {
        CobVGerada.LerJson(LerObjeto(r.Corpo));
        return true;
    }
    PSP().TratarRetornoComErro(r.Status, r.Corpo, problema());
    return false;
}

} // namespace kavro::pix
