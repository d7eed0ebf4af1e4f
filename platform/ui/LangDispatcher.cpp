#include "LangDispatcher.h"

namespace kavro::ui {

const QStringList& LangDispatcher::languageNames()
{
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    return names;
}

} // namespace kavro::ui
