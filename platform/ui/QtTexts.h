#pragma once
// Qt's own texts in Brazilian Portuguese: the buttons of message boxes, the print dialog, the
// file dialogs and the command-line parser's messages. Installed into the running application
// while the object lives. Qt's translations come from the system (Debian's
// qt6-translations-l10n); without them the texts stay in English and nothing fails.

#include <memory>

class QTranslator;

namespace kavro::ui {

class PortugueseQtTexts {
public:
    PortugueseQtTexts();
    ~PortugueseQtTexts();
    PortugueseQtTexts(const PortugueseQtTexts&) = delete;
    PortugueseQtTexts& operator=(const PortugueseQtTexts&) = delete;

    bool loaded() const { return translator_ != nullptr; }

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace kavro::ui
