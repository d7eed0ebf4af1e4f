#pragma once
// The module's texts in the language the host chose: the module's own catalogue (compiled into
// the library from translations/kavro_<code>.ts) and Qt's own texts of that language, for the
// buttons of message boxes and the standard dialogs. Portuguese is the language the module is
// written in: choosing it removes both, and the texts read as written.
//
// Qt's Brazilian Portuguese texts, which the host and the module install at start, stay
// installed beneath: for a text Qt's catalogue of the chosen language lacks, the translator
// answers with Qt's own English text rather than letting the Portuguese one through.

#include <QString>
#include <memory>

class QTranslator;

namespace kavro::ui {

class ModuleTranslations {
public:
    ModuleTranslations();
    ~ModuleTranslations();
    ModuleTranslations(const ModuleTranslations&) = delete;
    ModuleTranslations& operator=(const ModuleTranslations&) = delete;

    // 1 Portuguese, 2 Spanish, 3 English; any other number is Portuguese. Installing or
    // removing a translator sends every widget a LanguageChange event.
    void select(int language);
    int language() const { return language_; }
    // Whether the module's own catalogue of the selected language is installed.
    bool catalogueLoaded() const { return module_ != nullptr; }

    // The catalogue's locale name of a language ("es", "en"); empty for Portuguese.
    static QString code(int language);
    // The resource path of the module's catalogue of a language.
    static QString cataloguePath(int language);

private:
    void removeAll();

    int language_ = 1;
    std::unique_ptr<QTranslator> qt_;
    std::unique_ptr<QTranslator> module_;
};

} // namespace kavro::ui
