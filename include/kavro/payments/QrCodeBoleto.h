#pragma once
// The PIX QR code on the slip: the painting routine.
#include <kavro/payments/Export.h>

#include <QImage>
#include <QString>

namespace kavro::slips {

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

} // namespace kavro::slips
