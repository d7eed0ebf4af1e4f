#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kavro::pix {

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF), the checksum of field 63.
std::uint16_t CRC16(const QByteArray& dados);

// What goes into a dynamic BR Code (EMV merchant-presented QR pointing to a payload URL).
struct TPixDadosBRCode {
    QString NomeRecebedor;
    QString CidadeRecebedor;
    QString CEPRecebedor;
    QString Location;   // payload URL; a leading "https://" is dropped
    QString TxId;       // empty: "***"
    double Valor = 0;   // 0: no amount field
};

// Builds the payload text. Name and city are trimmed, cut (25 and 15 characters) and reduced
// to printable ASCII; only the postal code's digits are kept. Every value is checked against
// its field before anything is built, so a malformed code is never returned: raises the
// builder's Portuguese errors for a missing name, city or URL, a malformed txid, a URL over
// 77 characters (field 26 over 99), a postal code over 10 digits, and an amount that is not a
// positive value of at most 13 characters ("Campo excede %d caracteres: %s",
// "Valor inválido no BR Code: %s").
QString GerarBRCodeDinamico(const TPixDadosBRCode& dados);

} // namespace kavro::pix
