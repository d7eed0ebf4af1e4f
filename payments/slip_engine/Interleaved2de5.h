#pragma once
// The bank slip's bar code: Interleaved 2 of 5 with a narrow element of 0.254 mm, wide
// elements three times as wide and bars 13 mm high, so that the 44 digits span 103 mm.
#include <QPointF>
#include <QString>
#include <vector>

class QPainter;

namespace kavro::slips {

inline constexpr double kBarraFinaMm = 0.254;
inline constexpr double kAlturaBarrasMm = 13.0;

// Widths of the elements in narrow units (1 or 3), alternately bar and space, starting with a
// bar: start pattern, the digits in interleaved pairs, stop pattern. The digits must be an even
// number of decimal digits.
std::vector<int> ElementosInterleaved2de5(const QString& digitos);

// Draws the bars with their top-left corner at `origem` (design pixels). On a coarse device the
// narrow element is rounded to whole device pixels, so that every bar keeps its proportion.
void DesenharInterleaved2de5(QPainter& painter, const QPointF& origem, const QString& digitos);

} // namespace kavro::slips
