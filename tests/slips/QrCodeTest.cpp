// The QR code painter: the encoder's settings, the bitmap's shape, and a code that reads back.
#include "LeituraImpressa.h"
#include "support/TempDir.h"

#include <kavro/payments/QrCodeBoleto.h>
#include <kavro/payments/BoletoErro.h>

#include <gtest/gtest.h>

using namespace kavro::slips;

namespace {

bool SoPretoEBranco(const QImage& imagem)
{
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QRgb p = imagem.pixel(x, y) & 0xFFFFFF;
            if (p != 0x000000 && p != 0xFFFFFF)
                return false;
        }
    return true;
}

} // namespace

TEST(QrCodeParaBitmap, TextOf150CharactersIsVersion7WithAOneModuleQuietZone)
{
    const QString texto = QString(150, u'a');
    QImage bitmap(500, 300, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QrCodeParaBitmap(texto, bitmap, TQrCodificacao::qrBytesUTF8);

    // Version 7 is 45 modules across; one module of white on every side, one pixel each.
    ASSERT_EQ(bitmap.size(), QSize(47, 47));
    EXPECT_TRUE(SoPretoEBranco(bitmap));
    for (int i = 0; i < 47; ++i) {
        EXPECT_EQ(bitmap.pixel(i, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(bitmap.pixel(0, i) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(bitmap.pixel(i, 46) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(bitmap.pixel(46, i) & 0xFFFFFF, 0xFFFFFFu);
    }
    // The finder patterns' outer rings start right inside the quiet zone.
    for (const QPoint canto : {QPoint(1, 1), QPoint(39, 1), QPoint(1, 39)})
        EXPECT_EQ(bitmap.pixel(canto) & 0xFFFFFF, 0u);
}

TEST(QrCodeParaBitmap, ReadsBackAsTheUtf8Text)
{
    kavro::test::TempDir pasta;
    const QString texto = QStringLiteral("Pagamento de São João: ção, ñ, € e 😀 em bytes UTF-8");
    QImage bitmap;
    QrCodeParaBitmap(texto, bitmap);
    // Scanners need more than one pixel per module.
    const QImage ampliado = bitmap.scaled(bitmap.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString png = QString::fromStdString((pasta / "qr.png").string());
    EXPECT_EQ(kavro::test::CodigosLidos(ampliado, png), QStringList{QStringLiteral("QR-Code:") + texto});
}

TEST(QrCodeParaBitmap, EncoderModesAndTooLongText)
{
    // Byte mode keeps 150 digits as 150 bytes; the automatic mode packs them as numbers into a
    // version 4 symbol.
    const QString digitos = QString(150, u'7');
    QImage bytes, automatico;
    QrCodeParaBitmap(digitos, bytes, TQrCodificacao::qrBytesUTF8);
    QrCodeParaBitmap(digitos, automatico, TQrCodificacao::qrAutomatico);
    EXPECT_EQ(bytes.size(), QSize(47, 47));
    EXPECT_EQ(automatico.size(), QSize(35, 35));

    QImage antes(10, 10, QImage::Format_RGB32);
    antes.fill(Qt::blue);
    QImage bitmap = antes;
    EXPECT_THROW(QrCodeParaBitmap(QString(3000, u'x'), bitmap), EBoletoErro);
    EXPECT_EQ(bitmap, antes);
}
