#pragma once
// The bank-slip title: what the slip says (bank account, payee, payer, dates, amount,
// instructions) and the PIX data it carries. The PIX operations and the slip outputs that work
// on a title live above this layer (payments/) as free functions taking the title, so the slip
// component never depends on the payment code.
#include <kavro/payments/Export.h>

#include <QDate>
#include <QString>
#include <QStringList>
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

enum class TSimNao { tNao, tSim };

struct TEndereco {
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
};

// The payee (beneficiário) or the payer (pagador).
struct TPessoa {
    QString Nome;
    QString CNPJCPF;   // punctuation allowed; printed as given
    TEndereco Endereco;
};

// The guarantor (sacador/avalista): the party the title was drawn by or guaranteed by, when it
// is not the payee. Printed in the field of that name at the foot of the payer's block; a title
// without one leaves the field empty.
struct TSacadorAvalista {
    QString Nome;
    QString CNPJCPF;   // punctuation allowed; printed as given
};

// The payee's account at the bank that collects the slip. Numbers are digits only; a check
// digit left empty is computed where the bank defines it.
struct TContaBancaria {
    QString CodigoBanco;          // three digits, compared as text: "341", "104", "021"...
    QString Agencia;
    QString AgenciaDigito;
    QString Conta;
    QString ContaDigito;
    QString CodigoBeneficiario;   // the payee's code at the bank (Caixa: six digits)
};

class KAVRO_PAYMENTS_API TTitulo {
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

    TContaBancaria Conta;
    TPessoa Beneficiario;
    TPessoa Pagador;
    TSacadorAvalista SacadorAvalista;
    QString Carteira;             // Itaú: three digits; Caixa: "RG" (registered) or "SR"
    QString NossoNumero;          // the bank's number of the title, without its check digit
    QString NumeroDocumento;      // the payee's own number (invoice, order)
    QString EspecieDoc = QStringLiteral("DM");
    QString Aceite = QStringLiteral("N");
    QDate DataDocumento;
    QDate DataProcessamento;      // empty: the date the slip is printed
    QDate Vencimento;
    double ValorDocumento = 0;    // reais, at most two decimals (ValorEmCentavos)
    QStringList Instrucoes;       // the instruction lines printed on every part of the slip
    QString LocalPagamento;       // empty: the bank's usual text
    // The 25-digit free field of the bar code, for banks whose free field this component does
    // not build itself (every bank but Itaú and Caixa); ignored for those two.
    QString CampoLivre;
    int CobrancaRegistrada = 0;   // 0: billing without registration at the bank
    TSimNao ImprimeFichaRegistro = TSimNao::tNao;

    // The 44 digits of the bar code and the 47 digits of the digitable line, written in its
    // five fields ("34191.09123 34567.800056 71234.570001 7 99990000123456"). Both raise
    // EBoletoErro, in Portuguese, when the title cannot make a valid slip.
    QString CodigoBarras() const;
    QString LinhaDigitavel() const;
    // ValorDocumento in cents, the one number the printed amount, the bar code and the check
    // against the PIX code all use. An amount with more than two decimals is refused, not
    // rounded (EBoletoErro naming it): 2.675 has no cent a payer and a bank would agree on.
    qint64 ValorEmCentavos() const;

private:
    std::unique_ptr<TEmissaoQrCode> emissaoQrCode_;
    std::unique_ptr<TQrCodePIX> qrCodePix_;
};

} // namespace kavro::slips
