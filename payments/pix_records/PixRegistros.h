#pragma once
// The flat records the title's PIX operations hand to the service routines. The result
// objects of the payment query are public, in <kavro/payments/PixConsulta.h>.
#include <payments/pix_client/PixSchemas.h>
#include <kavro/payments/Titulo.h>

#include <QByteArray>
#include <QString>
#include <memory>

namespace kavro::pix {

// Who receives and how the PSP is reached. Taken by value.
struct TConfiguracaoPix {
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
};

// What is charged and which charge or location already exists. Taken by value.
struct TCobranca {
    QString CompradorDocumento;
    QString CompradorNome;
    double Vencimento = 0;      // days from 1899-12-30
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    QString QR_TXID;
    QString QR_IDLOCATION;
    QString QR_LOCATION;
};

// A routine's QR result; all four empty when it failed or was not served. When the PSP
// refused the request, Problema keeps what it said.
struct TDadosQrCode {
    QString idLocation;
    QString Location;
    QString QrCode;
    QString IdTX;
    TPixProblema Problema;
};

struct TDadosPagamento {
    QString endToEndId;
    double Valor = 0;
    double DataHora = 0;   // days from 1899-12-30
    TPixStatusCobranca Status = TPixStatusCobranca::stcNENHUM;
    QByteArray Retorno;    // JSON of the completed charge, workstation's 8-bit encoding
    TPixProblema Problema; // what the PSP said when it refused the query
};

} // namespace kavro::pix
