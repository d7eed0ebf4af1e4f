#pragma once
#include "PixRegistros.h"

#include <kavro/payments/PixErro.h>

#include <QDateTime>
#include <cstdint>

namespace kavro::pix {

// Amount or percentage handed to the PIX client: times 10000, nearest integer, ties to even.
// A value that is not finite or does not fit the 64-bit fixed point is refused with a message
// naming it ("<nome> inválido: nan", "<nome> fora do intervalo aceito: 1e+15").
std::int64_t ParaPontoFixo(double valor, const QString& nome = QStringLiteral("Valor"));
// Amount coming back from the PIX client.
double DePontoFixo(std::int64_t valor);

// Decimal digits of the payer's document: up to 11 a CPF, 12 or more a CNPJ.
QString DigitosDocumento(const QString& documento);

// Date-times kept as the module's day count (platform/core/Convert.h): the local wall clock. An
// instant in another zone, such as a PSP's payment time, is counted by its local reading.
QDateTime DiasParaDataHora(double dias);
double DataHoraParaDias(const QDateTime& dataHora);

// The two records every PIX operation builds afresh from the title's settings.
TConfiguracaoPix ConfiguracaoDoTitulo(const slips::TEmissaoQrCode& e);
TCobranca CobrancaDoTitulo(const slips::TEmissaoQrCode& e);

// A new transaction id: a fresh GUID's 32 hex digits in upper case.
QString NovoTxId();

// Integer codes of the records to the client's enumerations: the low byte, unchecked.
template <typename E>
E CodigoParaEnum(int codigo)
{
    return static_cast<E>(static_cast<std::uint8_t>(codigo & 0xFF));
}

// A modality code of the records (0 = not set, 1..maximo the API's modalities). Any other
// code is refused, so 257 never passes as 1.
template <typename E>
E ModalidadeDoCodigo(int codigo, int maximo, const QString& nome)
{
    if (codigo < 0 || codigo > maximo)
        throw EPixErro(QStringLiteral("Modalidade %1 inválida: %2 (aceitas: 0 a %3)").arg(nome).arg(codigo).arg(maximo));
    return static_cast<E>(codigo);
}

} // namespace kavro::pix
