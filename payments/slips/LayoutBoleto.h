#pragma once
#include <memory>

namespace kavro::slips {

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

} // namespace kavro::slips
