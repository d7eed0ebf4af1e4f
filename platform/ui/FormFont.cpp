/*
 * Builds the forms' font from families tried in order, with a sans-serif hint as last resort.
 */
#include "FormFont.h"

#include <QStringList>

namespace kavro::ui {

QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace kavro::ui
