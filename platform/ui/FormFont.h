#pragma once
#include <QFont>

namespace kavro::ui {

// The font the family's forms are designed in: "MS Sans Serif", 8 point (11 pixels). Where it
// is missing, Arial or its metric twin Liberation Sans stands in: their widths are close to it,
// so captions measured for the forms' buttons still fit (the usual fallback is much wider).
QFont formFont();

} // namespace kavro::ui
