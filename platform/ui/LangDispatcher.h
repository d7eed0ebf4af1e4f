#pragma once
// The translation dispatcher: it knows the module's languages and which one is active. No
// screen of the module carries translated texts of its own, so the number is all it keeps.

#include <QString>
#include <QStringList>

namespace kavro::ui {

class LangDispatcher {
public:
    // 1 Portuguese, 2 Spanish, 3 English.
    static const QStringList& languageNames();
    int activeLanguage() const { return active_; }
    void setActiveLanguage(int language) { active_ = language; }

private:
    int active_ = 1;
};

} // namespace kavro::ui
