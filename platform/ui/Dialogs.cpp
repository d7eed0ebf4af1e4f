#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

namespace kavro::ui {

namespace {
DialogResponder*& responder()
{
    static DialogResponder* current = nullptr;
    return current;
}

QString titleFor(QWidget* parent)
{
    const QString screen = parent ? parent->window()->windowTitle().trimmed() : QString();
    return screen.isEmpty() ? QApplication::applicationDisplayName() : screen;
}

// Runs a modal window and gives the keyboard back to the window that had it: a window manager
// does that by itself, but without one (a kiosk, a bare X server) the screen would be left
// without the active state its shortcuts need.
template <typename Run>
auto runModal(Run run)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    const auto result = run();
    if (active && active->isVisible() && QApplication::activeWindow() != active)
        active->activateWindow();
    return result;
}
} // namespace

DialogResponder* setDialogResponder(DialogResponder* next)
{
    DialogResponder* previous = responder();
    responder() = next;
    return previous;
}

void showMessage(MessageIcon icon, const QString& text, QWidget* parent)
{
    if (DialogResponder* r = responder()) {
        r->message(icon, text);
        return;
    }
    QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information
                    : icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                     : QMessageBox::Critical,
                    titleFor(parent), text, QMessageBox::Ok, parent);
    runModal([&] { return box.exec(); });
}

bool askQuestion(const QString& text, QWidget* parent)
{
    if (DialogResponder* r = responder())
        return r->question(text);
    QMessageBox box(QMessageBox::Question, titleFor(parent), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return runModal([&] { return box.exec(); }) == QMessageBox::Yes;
}

int execModal(QDialog& dialog)
{
    if (DialogResponder* r = responder())
        return r->exec(dialog);
    return runModal([&] { return dialog.exec(); });
}

} // namespace kavro::ui
