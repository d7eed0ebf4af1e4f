#pragma once
#include "PixSchemas.h"

#include <QString>

namespace kavro::pix {

class TPixCDPSP;

// Base of the PIX API's endpoints: the owning PSP, the path below the API base address and
// the problem details of the last refused request.
class TPixEndPoint {
public:
    TPixEndPoint(TPixCDPSP& psp, QString endPoint) : psp_(psp), endPoint_(std::move(endPoint)) {}
    virtual ~TPixEndPoint() = default;
    TPixEndPoint(const TPixEndPoint&) = delete;
    TPixEndPoint& operator=(const TPixEndPoint&) = delete;

    TPixCDPSP& PSP() const { return psp_; }
    const QString& EndPoint() const { return endPoint_; }
    const TPixProblema& Problema() const { return problema_; }
    virtual void Clear() { problema_.Clear(); }

protected:
    TPixProblema& problema() { return problema_; }

private:
    TPixCDPSP& psp_;
    QString endPoint_;
    TPixProblema problema_;
};

// "/cob": immediate charges.
class TPixEndPointCob : public TPixEndPoint {
public:
    explicit TPixEndPointCob(TPixCDPSP& psp) : TPixEndPoint(psp, QStringLiteral("/cob")) {}

    TPixCobSolicitada CobSolicitada;
    TPixCobGerada CobGerada;
    TPixCobCompleta CobCompleta;

    // PUT /cob/{txid} with CobSolicitada; true on 201, CobGerada filled. A body the API would
    // refuse raises (TPixCobSolicitada::Validar) before any request.
    bool CriarCobrancaImediata(const QString& txid);
    // GET /cob/{txid}; true on 200, CobCompleta filled. CobSolicitada is left alone.
    bool ConsultarCobrancaImediata(const QString& txid, int revisao = 0);
    void Clear() override;
};

// "/cobv": charges with a due date.
class TPixEndPointCobV : public TPixEndPoint {
public:
    explicit TPixEndPointCobV(TPixCDPSP& psp) : TPixEndPoint(psp, QStringLiteral("/cobv")) {}

    TPixCobVSolicitada CobVSolicitada;
    TPixCobVRevisada CobVRevisada;
    TPixCobVGerada CobVGerada;

    // PUT /cobv/{txid} with CobVSolicitada; true on 201. Checked first, like /cob.
    bool CriarCobranca(const QString& txid);
    // PATCH /cobv/{txid} with CobVRevisada; true on 200.
    bool RevisarCobranca(const QString& txid);
    void Clear() override;
};

} // namespace kavro::pix
