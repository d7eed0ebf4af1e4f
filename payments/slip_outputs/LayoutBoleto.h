#pragma once
// How a title's slip is laid out: the choice of layout and the QR block. Inside the library.
#include <memory>

namespace kavro::slips {

class TBoleto;
class TBoletoLayout;
class TTitulo;

// The layout a title prints on, in this order: bank "399" without registered billing
// (CobrancaRegistrada 0): TBoletoSemRegistro; bank "104": TBoleto104; bank "021": TBoleto021;
// any other case: the general TBoleto, the only one with the PIX QR code. The bank code is
// compared as text. The layout is created empty.
std::unique_ptr<TBoletoLayout> CriarLayoutBoleto(const TTitulo& titulo);
// The layout chosen and filled, the QR block done. Raises EBoletoErro for a title that cannot
// make a valid slip.
std::unique_ptr<TBoletoLayout> LayoutPreenchido(const TTitulo& titulo);

// The QR block, done once per printed part of a filled general layout. When the title uses
// PIX (EmissaoQrCode.Gerar 1) and holds a code (QRCodePix.QrCode not empty) the part shows the
// code and its instruction memo narrows to 368 pixels in 6 pt so that it ends before the code;
// otherwise the picture is hidden and the memo keeps 502 pixels in 7 pt. The registration copy
// is done only when it is printed. Nothing is recomputed and no PSP is contacted.
void PreencherBlocoQrCode(TBoleto& boleto, const TTitulo& titulo);

} // namespace kavro::slips
