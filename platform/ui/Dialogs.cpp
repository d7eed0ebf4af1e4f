#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace kavro::ui {

namespace {
DialogResponder*& responder()
{
    static DialogResponder* current = nullptr;
    return current;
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
                    QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

int execModal(QDialog& dialog)
{
    if (DialogResponder* r = responder())
        return r->exec(dialog);
    return dialog.exec();
}

} // namespace kavro::ui
