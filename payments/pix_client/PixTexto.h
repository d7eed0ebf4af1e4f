#pragma once
#include <QString>

namespace kavro::pix {

// Only the decimal digits of a text, in their order.
QString SomenteDigitos(const QString& texto);

// Printable ASCII form of a text, taken in its composed (NFC) form: accented letters lose
// their accents, a stray combining accent is dropped, and every other character outside
// 0x20..0x7E (one per code point) becomes a blank.
QString ReduzirParaAscii(const QString& texto);

// Trims, cuts to at most `limite` characters (of the composed form) and reduces to printable
// ASCII: the form the receiver's name and city take in the BR Code.
QString AjustarTextoBRCode(const QString& texto, int limite);

} // namespace kavro::pix
