#pragma once
// The bank-slip title and the PIX data it carries. The PIX operations that work on a title
// live above this layer (payments/pix) as free functions taking the title, so the slip
// component never depends on the payment code.
#include <QString>
#include <memory>

namespace kavro::slips {

// The title's PIX settings, filled by the host before it calls a PIX operation. Every field
// starts empty, zero or false. Dates are day counts from 1899-12-30.
class TEmissaoQrCode {
public:
    int Gerar = 0;
    QString ChavePIX;
    QString RecebedorNome;
    QString RecebedorCEP;
    QString RecebedorCidade;
    QString RecebedorUF;
    int Ambiente = 0;
    int TimeOut = 0;
    double CodigoBanco = 0;
    QString ClientID;
    QString ClientSecret;
    QString ArqChavePrivada;
    QString ArqCertificado;
    QString CompradorDocumento;
    QString CompradorNome;
    double Vencimento = 0;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    double ValorAbatimento = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    QString TXID;
    QString idLocation;
    QString Location;
};

// The title's PIX result: what the last PIX operation reported.
class TQrCodePIX {
public:
    QString idLocation;
    QString Location;
    QString QrCode;
    QString IdTX;

    void Limpar() { *this = TQrCodePIX{}; }
};

// The bank-slip title. It owns its PIX settings and its PIX result for its whole life; the
// operations hand out references to them and callers never free them.
class TTitulo {
public:
    TTitulo();
    ~TTitulo();
    TTitulo(const TTitulo&) = delete;
    TTitulo& operator=(const TTitulo&) = delete;

    TEmissaoQrCode& EmissaoQrCode() { return *emissaoQrCode_; }
    const TEmissaoQrCode& EmissaoQrCode() const { return *emissaoQrCode_; }
    TQrCodePIX& QRCodePix() { return *qrCodePix_; }
    const TQrCodePIX& QRCodePix() const { return *qrCodePix_; }

    // Why the last PIX operation came back empty: the PSP's problem details when it refused
    // the request, or the error an operation that never raises kept to itself. Empty after an
    // operation that went through.
    QString UltimoErroPix;

private:
    std::unique_ptr<TEmissaoQrCode> emissaoQrCode_;
    std::unique_ptr<TQrCodePIX> qrCodePix_;
};

} // namespace kavro::slips
