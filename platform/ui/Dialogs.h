#pragma once
// The one seam through which the module shows message boxes and runs modal displays, so that
// tests can answer them without a person. Without a responder the real thing happens: a
// QMessageBox with one OK button, or QDialog::exec().

#include <QString>

class QDialog;
class QWidget;

namespace kavro::ui {

enum class MessageIcon { Information, Warning, Error };

// Answers message boxes and modal runs in place of a person.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual void message(MessageIcon icon, const QString& text) = 0;
    // Runs instead of QDialog::exec(); returns the modal result.
    virtual int exec(QDialog& dialog) = 0;
};

// Installs a responder (nullptr restores the real dialogs); returns the one it replaces.
DialogResponder* setDialogResponder(DialogResponder* responder);

// A message box with a single OK button; returns when it is closed.
void showMessage(MessageIcon icon, const QString& text, QWidget* parent = nullptr);
// Shows `dialog` modally and returns its result once it is closed.
int execModal(QDialog& dialog);

} // namespace kavro::ui
