/*
 * Keeps the language number unchecked and passes the same number to the translations, which select
 * their texts by it.
 */
#include "LangDispatcher.h"

namespace kavro::ui {

const QStringList& LangDispatcher::languageNames()
{
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    return names;
}

void LangDispatcher::setActiveLanguage(int language)
{
    active_ = language;
    texts_.select(language);
}

} // namespace kavro::ui
