#pragma once
#include <payments/pix_client/PixEndPoints.h>
#include <payments/pix_client/PixSchemas.h>

namespace kavro::pix {

// "/loc": payload locations. Attached to the same PSP object as the charge endpoints; the
// location routines make one per call together with their client and PSP.
class TPixEndPointLoc : public TPixEndPoint {
public:
    explicit TPixEndPointLoc(TPixCDPSP& psp) : TPixEndPoint(psp, QStringLiteral("/loc")) {}

    // POST /loc. TxId only names the call in the log; it is not sent. True on 201.
    bool CriarLocation(const QString& txId);
    // GET /loc/{id}. False at once for an empty id. True on 200.
    bool ConsultarLocation(const QString& idLocation);
    void Clear() override;

    const TPixLocation& LocCompleta() const { return locCompleta_; }
    TPixLocation& LocSolicitada() { return locSolicitada_; }
    const QString& CopiaECola() const { return copiaECola_; }

private:
    void GerarCopiaECola();

    TPixLocation locCompleta_;
    TPixLocation locSolicitada_;
    QString copiaECola_;
};

} // namespace kavro::pix
