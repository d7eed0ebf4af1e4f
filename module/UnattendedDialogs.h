#pragma once
// A module run with nobody at the workstation (KAVRO_UNATTENDED=1 in the environment: a host
// driven by a script, say) must not wait for a click that never comes. Its message boxes go to
// standard error instead, a question is answered no (the answer that takes nothing back), and a
// modal display returns at once as cancelled, after writing what it would have shown.

#include "platform/ui/Dialogs.h"

namespace kavro::module {

class UnattendedDialogs final : public ui::DialogResponder {
public:
    // True when the environment asks for it.
    static bool requested();

    void message(ui::MessageIcon icon, const QString& text) override;
    bool question(const QString& text) override;
    int exec(QDialog& dialog) override;
};

} // namespace kavro::module
