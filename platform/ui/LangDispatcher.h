#pragma once
// The translation dispatcher: it knows the module's languages and which one is active, and puts
// the active language's texts in place (the module's own catalogue and Qt's texts).

#include "ModuleTranslations.h"

#include <QString>
#include <QStringList>

namespace kavro::ui {

class LangDispatcher {
public:
    // 1 Portuguese, 2 Spanish, 3 English.
    static const QStringList& languageNames();
    int activeLanguage() const { return active_; }
    // Keeps the number as given; a number that names no language reads as Portuguese.
    void setActiveLanguage(int language);

private:
    int active_ = 1;
    ModuleTranslations texts_;
};

} // namespace kavro::ui
