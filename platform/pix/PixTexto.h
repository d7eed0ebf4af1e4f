#pragma once
#include <QString>

namespace kavro::pix {

// Only the decimal digits of a text, in their order.
QString SomenteDigitos(const QString& texto);

// Printable ASCII form of a text: accented letters lose their accents, every other character
// outside 0x20..0x7E becomes a blank. Length is kept, so cuts made before stay valid.
QString ReduzirParaAscii(const QString& texto);

// Trims, cuts to at most `limite` characters and reduces to printable ASCII: the form the
// receiver's name and city take in the BR Code.
QString AjustarTextoBRCode(const QString& texto, int limite);

} // namespace kavro::pix
