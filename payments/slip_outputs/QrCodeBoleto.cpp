#include <kavro/payments/QrCodeBoleto.h>
#include "LayoutBoleto.h"

#include <payments/slip_engine/Boleto.h>
#include <kavro/payments/BoletoErro.h>
#include <kavro/payments/Titulo.h>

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

// One part's block: the code's picture beside narrower instructions, or wider instructions
// alone where there is no code (a null picture).
void BlocoDaParte(TQRImage& imagem, TQRMemo& memo, const QImage& qrCode)
{
    const bool comQr = !qrCode.isNull();
    if (comQr)
        imagem.Picture = qrCode;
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
    if (titulo.EmissaoQrCode().Gerar == 1 && !titulo.QRCodePix().QrCode.isEmpty())
        QrCodeParaBitmap(titulo.QRCodePix().QrCode, qrCode, TQrCodificacao::qrBytesUTF8);
    BlocoDaParte(boleto.ImgQRCode, boleto.txtInstrucoes, qrCode);
    if (boleto.ImprimeFichaRegistro())
        BlocoDaParte(boleto.ImgQRCode2, boleto.txtInstrucoes2, qrCode);
    BlocoDaParte(boleto.ImgQRCode3, boleto.txtInstrucoes3, qrCode);
}

} // namespace kavro::slips
