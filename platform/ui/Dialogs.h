#pragma once
// The one seam through which the module shows message boxes, asks questions and runs modal
// displays, so that tests can answer them without a person. Without a responder the real thing
// happens: a QMessageBox with one OK button (or Yes and No), or QDialog::exec().

#include <QString>

class QDialog;
class QWidget;

namespace kavro::ui {

enum class MessageIcon { Information, Warning, Error };

// Answers message boxes, questions and modal runs in place of a person.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual void message(MessageIcon icon, const QString& text) = 0;
    // True for yes.
    virtual bool question(const QString& text) = 0;
    // Runs instead of QDialog::exec(); returns the modal result.
    virtual int exec(QDialog& dialog) = 0;
};

// Installs a responder (nullptr restores the real dialogs); returns the one it replaces.
DialogResponder* setDialogResponder(DialogResponder* responder);

// A message box with a single OK button; returns when it is closed. It is titled with the window
// of `parent` (the screen it speaks for), or with the application's name without one.
void showMessage(MessageIcon icon, const QString& text, QWidget* parent = nullptr);
// A question with the buttons Yes and No, No being the default (Enter and Escape answer No):
// it guards an action that cannot be taken back. True for yes. Titled as showMessage's.
bool askQuestion(const QString& text, QWidget* parent = nullptr);
// Shows `dialog` modally and returns its result once it is closed.
int execModal(QDialog& dialog);

} // namespace kavro::ui
