/*
 * Builds the text of a dynamic PIX QR code. GerarBRCodeDinamico first normalises and checks its
 * inputs, then joins the fields in ascending id order through Campo, nesting sub-fields inside 26
 * and 62, and closes with a checksum over all the preceding text. A value that breaks a rule
 * raises EPixErro, so no partial payload reaches the caller.
 */
#include "PixBRCode.h"
#include <kavro/payments/PixErro.h>
#include "PixTexto.h"

#include <cmath>

namespace kavro::pix {

namespace {

constexpr int kTxIdMinimo = 26;
constexpr int kTxIdMaximo = 35;
constexpr int kNomeMaximo = 25;
constexpr int kCidadeMaximo = 15;
constexpr int kCEPMaximo = 10;
constexpr int kValorMaximo = 13;
// A TLV length has two digits.
constexpr qsizetype kCampoMaximo = 99;

const QString kGui = QStringLiteral("br.gov.bcb.pix");

// One TLV field: two-digit id, two-digit length, value. The callers keep every value within
// its field's limit; this is the last guard against a length that two digits cannot carry.
QString Campo(const char* id, const QString& valor)
{
    if (valor.size() > kCampoMaximo)
        throw EPixErro(QStringLiteral("Campo %1 do BR Code excede %2 caracteres").arg(QString::fromLatin1(id)).arg(kCampoMaximo));
    // The length is padded to two digits: id 58 with "BR" gives "5802BR". It counts UTF-16 units,
    // which equal the bytes sent only while the value is ASCII.
    return QString::fromLatin1(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QChar(u'0')) + valor;
}

void ValidarTamanho(const QString& valor, qsizetype maximo, const QString& nome)
{
    if (valor.size() > maximo)
        throw EPixErro(QStringLiteral("Campo excede %1 caracteres: %2").arg(maximo).arg(nome));
}

void ValidarTxId(const QString& txid)
{
    if (txid.size() < kTxIdMinimo)
        throw EPixErro(QStringLiteral("Chave TxId inferior a %1 Caracteres").arg(kTxIdMinimo));
    if (txid.size() > kTxIdMaximo)
        throw EPixErro(QStringLiteral("Chave TxId excede %1 Caracteres").arg(kTxIdMaximo));
    for (QChar c : txid) {
        // Explicit ASCII ranges, since QChar's own letter tests would also accept accented
        // letters. A GUID must come without its hyphens.
        const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!alnum)
            throw EPixErro(QStringLiteral("Caracteres inválidos no TxId"));
    }
}

// Field 54: the amount with two decimals, or empty for no amount (0). Anything else that
// does not come out as a positive amount of at most 13 characters is refused.
QString TextoDoValor(double valor)
{
    if (valor == 0)
        return {};
    // The check below uses the rounded text, so 0.004 becomes "0.00" and is refused instead of
    // passing as a zero amount. The largest amount that fits is 9999999999.99, exactly 13
    // characters.
    const QString texto = QString::number(valor, 'f', 2);
    if (!std::isfinite(valor) || valor < 0 || texto == QStringLiteral("0.00"))
        throw EPixErro(QStringLiteral("Valor inválido no BR Code: %1").arg(QString::number(valor, 'g', 17)));
    ValidarTamanho(texto, kValorMaximo, QStringLiteral("Valor"));
    return texto;
}

} // namespace

std::uint16_t CRC16(const QByteArray& dados)
{
    std::uint16_t crc = 0xFFFF;
    for (char byte : dados) {
        // Each byte enters at the high end of the register. The unsigned cast keeps bytes above
        // 0x7F from being sign-extended. The ASCII text "123456789" yields 0x29B1, a handy check
        // after any change.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

QString GerarBRCodeDinamico(const TPixDadosBRCode& dados)
{
    // Adjusted before the emptiness test, so a name with nothing left after the reduction is
    // refused too.
    const QString nome = AjustarTextoBRCode(dados.NomeRecebedor, kNomeMaximo);
    const QString cidade = AjustarTextoBRCode(dados.CidadeRecebedor, kCidadeMaximo);
    if (nome.trimmed().isEmpty())
        throw EPixErro(QStringLiteral("Nome do Recebedor não informado"));
    if (cidade.trimmed().isEmpty())
        throw EPixErro(QStringLiteral("Cidade do Recebedor não informada"));

    QString url = dados.Location.trimmed();
    if (url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        url = url.mid(8);
    if (url.isEmpty())
        throw EPixErro(QStringLiteral("Campo obrigatório, não informado: %1").arg(QStringLiteral("URL")));
    // Reduced first, so the limit applies to the text really written. The GUI has 14 characters,
    // leaving 99 - 4 - 14 - 4 = 77 for the URL.
    url = ReduzirParaAscii(url);
    // The URL shares field 26 with the PIX GUI and both sub-fields' id and length.
    ValidarTamanho(url, kCampoMaximo - 4 - kGui.size() - 4, QStringLiteral("URL"));

    const QString txid = dados.TxId.trimmed();
    if (!txid.isEmpty())
        ValidarTxId(txid);

    const QString cep = SomenteDigitos(dados.CEPRecebedor);
    ValidarTamanho(cep, kCEPMaximo, QStringLiteral("CEP"));
    const QString valor = TextoDoValor(dados.Valor);

    QString payload = Campo("00", QStringLiteral("01"));
    payload += Campo("26", Campo("00", kGui) + Campo("25", url));
    payload += Campo("52", QStringLiteral("0000"));
    payload += Campo("53", QStringLiteral("986"));
    if (!valor.isEmpty())
        payload += Campo("54", valor);
    payload += Campo("58", QStringLiteral("BR"));
    payload += Campo("59", nome);
    payload += Campo("60", cidade);
    if (!cep.isEmpty())
        payload += Campo("61", cep);
    // The "***" placeholder is put in only here, after validation, because ValidarTxId would
    // refuse its three characters. Without an id the field reads "62070503***".
    payload += Campo("62", Campo("05", txid.isEmpty() ? QStringLiteral("***") : txid));
    // The checksum covers its own id and length, so "6304" must be appended before CRC16 runs. The
    // result is padded to four upper-case hex digits.
    payload += QStringLiteral("6304");
    payload += QStringLiteral("%1").arg(CRC16(payload.toLatin1()), 4, 16, QChar(u'0')).toUpper();
    return payload;
}

} // namespace kavro::pix
