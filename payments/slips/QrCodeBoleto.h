#pragma once
// The PIX QR code on the slip: the painting routine and the QR block of the general layout.
#include <kavro/payments/Export.h>

#include <QImage>
#include <QString>

namespace kavro::slips {

class TBoleto;
class TTitulo;

enum class TQrCodificacao {
    qrBytesUTF8,   // the text's UTF-8 bytes, without a byte-order mark, in byte mode
    qrAutomatico,  // the encoder's most compact modes for the text (numeric, alphanumeric, bytes)
};

// Paints the QR code of `texto` into `bitmap`, replacing what was there: error correction
// level L (never raised by the encoder), the smallest version that holds the text, a quiet
// zone of one module, one pixel per module, dark modules black and the rest white. A text of
// 150 characters gives version 7, 45 modules across, a bitmap of 47 × 47. Raises EBoletoErro
// for a text too long for any QR code.
KAVRO_PAYMENTS_API void QrCodeParaBitmap(const QString& texto, QImage& bitmap,
                                         TQrCodificacao codificacao = TQrCodificacao::qrBytesUTF8);

// The QR block, done once per printed part of a filled general layout. When the title uses
// PIX (EmissaoQrCode.Gerar 1) and holds a code (QRCodePix.QrCode not empty) the part shows the
// code and its instruction memo narrows to 368 pixels in 6 pt so that it ends before the code;
// otherwise the picture is hidden and the memo keeps 502 pixels in 7 pt. The registration copy
// is done only when it is printed. Nothing is recomputed and no PSP is contacted.
void PreencherBlocoQrCode(TBoleto& boleto, const TTitulo& titulo);

} // namespace kavro::slips
