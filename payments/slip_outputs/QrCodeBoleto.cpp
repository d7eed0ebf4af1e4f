#include <kavro/payments/QrCodeBoleto.h>
#include "LayoutBoleto.h"

#include <payments/slip_engine/Boleto.h>
#include <kavro/payments/BoletoErro.h>
#include <kavro/payments/Titulo.h>
#include <payments/pix_client/PixBRCode.h>
#include <payments/slip_engine/Febraban.h>

#include <QRegularExpression>

#include <qrcodegen.hpp>

#include <stdexcept>
#include <vector>

namespace kavro::slips {

namespace {

constexpr int kZonaDeSilencio = 1;
constexpr double kLarguraMemoComQr = 368;
constexpr double kLarguraMemoSemQr = 502;

std::vector<qrcodegen::QrSegment> Segmentos(const QString& texto, TQrCodificacao codificacao)
{
    const QByteArray utf8 = texto.toUtf8();
    if (codificacao == TQrCodificacao::qrAutomatico)
        return qrcodegen::QrSegment::makeSegments(utf8.constData());
    return {qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(utf8.cbegin(), utf8.cend()))};
}

QString Reais(qint64 centavos)
{
    return QStringLiteral("R$ ") + febraban::CentavosImpressos(centavos);
}

// The cents of a BR Code amount (field 54, "1234.56"), or -1 when it is not one.
qint64 CentavosDoCampo54(const QString& valor)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,10})(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = formato.match(valor);
    if (!m.hasMatch())
        return -1;
    return m.captured(1).toLongLong() * 100 + m.captured(2).leftJustified(2, u'0').toLongLong();
}

// The code a slip prints must be a BR Code a payer's bank can read, charging what the slip
// charges: its CRC (field 63) right, and its amount, where it carries one (field 54, static
// codes), equal to the slip's. The amount of the title's own charge (EmissaoQrCode's
// ValorOriginal), when set, must be the slip's too, as a dynamic code charges it at the PSP.
void ConferirCodigoPix(const TTitulo& titulo)
{
    const QString& codigo = titulo.QRCodePix().QrCode;
    const QString inicio = codigo.left(40);
    const auto recusar = [&](const QString& motivo) {
        throw EBoletoErro(QStringLiteral("O código PIX do título (QRCodePix.QrCode) %1: \"%2…\".").arg(motivo, inicio));
    };
    if (!codigo.startsWith(QStringLiteral("000201")) || codigo.size() < 12 || codigo.mid(codigo.size() - 8, 4) != u"6304")
        recusar(QStringLiteral("não é um BR Code: deve começar por 000201 e terminar pelo CRC (6304 e quatro dígitos)"));
    const QByteArray semCrc = codigo.left(codigo.size() - 4).toUtf8();
    const QString crc = QStringLiteral("%1").arg(pix::CRC16(semCrc), 4, 16, QChar(u'0')).toUpper();
    if (codigo.right(4).toUpper() != crc)
        recusar(QStringLiteral("tem o CRC %1 e o certo é %2").arg(codigo.right(4), crc));

    const qint64 centavos = titulo.ValorEmCentavos();
    // The fields at the top level of the payload: two-digit id, two-digit length, value.
    for (qsizetype i = 0; i + 4 <= codigo.size() - 8;) {
        const QString id = codigo.mid(i, 2);
        bool ok = false;
        const int tamanho = codigo.mid(i + 2, 2).toInt(&ok);
        if (!ok || i + 4 + tamanho > codigo.size())
            recusar(QStringLiteral("tem um campo malformado na posição %1").arg(i + 1));
        if (id == u"54") {
            const qint64 noCodigo = CentavosDoCampo54(codigo.mid(i + 4, tamanho));
            if (noCodigo != centavos)
                throw EBoletoErro(QStringLiteral("O QR code do PIX cobra %1 e o boleto %2: os dois devem cobrar o mesmo valor.")
                                      .arg(noCodigo < 0 ? codigo.mid(i + 4, tamanho) : Reais(noCodigo), Reais(centavos)));
        }
        i += 4 + tamanho;
    }
    const double valorPix = titulo.EmissaoQrCode().ValorOriginal;
    if (valorPix != 0) {
        const qint64 doPix = febraban::ValorEmCentavos(valorPix);
        if (doPix != centavos)
            throw EBoletoErro(QStringLiteral("A cobrança PIX do título (EmissaoQrCode.ValorOriginal) é de %1 e o boleto de %2: "
                                             "os dois devem cobrar o mesmo valor.")
                                  .arg(Reais(doPix), Reais(centavos)));
    }
}

// The code's picture with one bit per module, black as colour 0 and white as 1: the PDF writer
// embeds such a picture as it is, with no lossy compression.
QImage UmBitPorPixel(const QImage& qrCode)
{
    QImage mono(qrCode.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < qrCode.height(); ++y)
        for (int x = 0; x < qrCode.width(); ++x)
            mono.setPixel(x, y, qGray(qrCode.pixel(x, y)) < 128 ? 0 : 1);
    return mono;
}

// One part's block: the code's picture beside narrower instructions, or wider instructions
// alone where there is no code (a null picture). The picture goes in one bit per pixel, so the
// PDF keeps it lossless and every module sharp.
void BlocoDaParte(TQRImage& imagem, TQRMemo& memo, const QImage& qrCode)
{
    const bool comQr = !qrCode.isNull();
    if (comQr)
        imagem.Picture = UmBitPorPixel(qrCode);
    imagem.Enabled = comQr;
    memo.Caixa.setWidth(comQr ? kLarguraMemoComQr : kLarguraMemoSemQr);
    memo.FontSize = comQr ? 6 : 7;
}

} // namespace

void QrCodeParaBitmap(const QString& texto, QImage& bitmap, TQrCodificacao codificacao)
{
    try {
        const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeSegments(
            Segmentos(texto, codificacao), qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::MIN_VERSION,
            qrcodegen::QrCode::MAX_VERSION, -1, /*boostEcl=*/false);
        const int modulos = qr.getSize();
        QImage novo(modulos + 2 * kZonaDeSilencio, modulos + 2 * kZonaDeSilencio, QImage::Format_RGB32);
        novo.fill(qRgb(255, 255, 255));
        for (int y = 0; y < modulos; ++y)
            for (int x = 0; x < modulos; ++x)
                if (qr.getModule(x, y))
                    novo.setPixel(x + kZonaDeSilencio, y + kZonaDeSilencio, qRgb(0, 0, 0));
        bitmap = std::move(novo);
    } catch (const qrcodegen::data_too_long&) {
        throw EBoletoErro(QStringLiteral("Texto longo demais para um QR code: %1 caracteres.").arg(texto.size()));
    }
}

void PreencherBlocoQrCode(TBoleto& boleto, const TTitulo& titulo)
{
    // Encoded once: every part of the slip prints the same code.
    QImage qrCode;
    if (titulo.EmissaoQrCode().Gerar == 1 && !titulo.QRCodePix().QrCode.isEmpty()) {
        ConferirCodigoPix(titulo);
        QrCodeParaBitmap(titulo.QRCodePix().QrCode, qrCode, TQrCodificacao::qrBytesUTF8);
    }
    BlocoDaParte(boleto.ImgQRCode, boleto.txtInstrucoes, qrCode);
    if (boleto.ImprimeFichaRegistro())
        BlocoDaParte(boleto.ImgQRCode2, boleto.txtInstrucoes2, qrCode);
    BlocoDaParte(boleto.ImgQRCode3, boleto.txtInstrucoes3, qrCode);
}

} // namespace kavro::slips
