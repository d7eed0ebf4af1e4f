#pragma once
#include "PixRegistros.h"

#include <QDateTime>
#include <cstdint>

namespace kavro::pix {

// Amount or percentage handed to the PIX client: times 10000, nearest integer, ties to even.
std::int64_t ParaPontoFixo(double valor);
// Amount coming back from the PIX client.
double DePontoFixo(std::int64_t valor);

// Decimal digits of the payer's document: up to 11 a CPF, 12 or more a CNPJ.
QString DigitosDocumento(const QString& documento);

// Date-times kept as days from 1899-12-30 with the time of day as the fraction (local time).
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

} // namespace kavro::pix
