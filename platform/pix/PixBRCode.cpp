/*
 * Builds the text of a dynamic Pix BR Code as a chain of id-length-value fields closed by a
 * checksum. GerarBRCodeDinamico cleans and checks the receiver, URL and TxId before it writes the
 * first field, so input that fails a check throws EPixErro and yields no partial payload. The CRC
 * has to come last, since it covers everything before it.
 */
#include "PixBRCode.h"
#include "PixErro.h"
#include "PixTexto.h"

namespace kavro::pix {

namespace {

constexpr int kTxIdMinimo = 26;
constexpr int kTxIdMaximo = 35;

// One TLV field: two-digit id, two-digit length, value.
QString Campo(const char* id, const QString& valor)
{
    // The length counts the value's characters, zero-padded: Campo("53", "986") gives "5303986".
    return QString::fromLatin1(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QChar(u'0')) + valor;
}

void ValidarTxId(const QString& txid)
{
    if (txid.size() < kTxIdMinimo)
        throw EPixErro(QStringLiteral("Chave TxId inferior a %1 Caracteres").arg(kTxIdMinimo));
    if (txid.size() > kTxIdMaximo)
        throw EPixErro(QStringLiteral("Chave TxId excede %1 Caracteres").arg(kTxIdMaximo));
    for (QChar c : txid) {
        // Explicit ASCII ranges, since QChar::isLetterOrNumber would also let accented letters
        // through.
        const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!alnum)
            throw EPixErro(QStringLiteral("Caracteres inválidos no TxId"));
    }
}

} // namespace

// Bitwise CRC, high bit first, polynomial 0x1021, start 0xFFFF, no final XOR: the bytes
// "123456789" give 0x29B1.
std::uint16_t CRC16(const QByteArray& dados)
{
    std::uint16_t crc = 0xFFFF;
    for (char byte : dados) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

QString GerarBRCodeDinamico(const TPixDadosBRCode& dados)
{
    const QString nome = AjustarTextoBRCode(dados.NomeRecebedor, 25);
    const QString cidade = AjustarTextoBRCode(dados.CidadeRecebedor, 15);
    if (nome.trimmed().isEmpty())
        throw EPixErro(QStringLiteral("Nome do Recebedor não informado"));
    if (cidade.trimmed().isEmpty())
        throw EPixErro(QStringLiteral("Cidade do Recebedor não informada"));

    QString url = dados.Location.trimmed();
    if (url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        url = url.mid(8);
    if (url.isEmpty())
        throw EPixErro(QStringLiteral("Campo obrigatório, não informado: %1").arg(QStringLiteral("URL")));

    const QString txid = dados.TxId.trimmed();
    if (!txid.isEmpty())
        ValidarTxId(txid);

    QString payload = Campo("00", QStringLiteral("01"));
    payload += Campo("26", Campo("00", QStringLiteral("br.gov.bcb.pix")) + Campo("25", ReduzirParaAscii(url)));
    payload += Campo("52", QStringLiteral("0000"));
    payload += Campo("53", QStringLiteral("986"));
    // A zero or negative amount leaves the field out; 10.5 becomes "540510.50".
    if (dados.Valor > 0)
        payload += Campo("54", QString::number(dados.Valor, 'f', 2));
    payload += Campo("58", QStringLiteral("BR"));
    payload += Campo("59", nome);
    payload += Campo("60", cidade);
    const QString cep = SomenteDigitos(dados.CEPRecebedor);
    if (!cep.isEmpty())
        payload += Campo("61", cep);
    // An empty TxId gives "62070503***".
    payload += Campo("62", Campo("05", txid.isEmpty() ? QStringLiteral("***") : txid));
    // The checksum's own id and length go in before the CRC runs, so it covers them; a result of
    // 0x1AB is written "01AB".
    payload += QStringLiteral("6304");
    payload += QStringLiteral("%1").arg(CRC16(payload.toLatin1()), 4, 16, QChar(u'0')).toUpper();
    return payload;
}

} // namespace kavro::pix
