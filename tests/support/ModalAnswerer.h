#pragma once
// Answers the windows a module loaded from its shared library shows modally, as a person would:
// the module shows its message boxes and its error window through its own copy of the dialog
// seam, out of a test's reach, so whatever modal window comes up is read and closed. A question
// is answered yes: the person asked for what it confirms.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

namespace kavro::test {

class ModalAnswerer {
public:
    ModalAnswerer()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

    QStringList texts; // every text shown by each modal window, joined
    QStringList windows; // the name of each modal window, in order

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog)
            return;
        QStringList shown;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            shown << box->text();
        } else {
            for (auto* label : dialog->findChildren<QLabel*>())
                shown << label->text();
        }
        for (auto* edit : dialog->findChildren<QPlainTextEdit*>())
            shown << edit->toPlainText();
        for (auto* edit : dialog->findChildren<QTextEdit*>())
            shown << edit->toPlainText();
        texts << shown.join('\n');
        windows << dialog->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else
            dialog->reject();
    }

    QTimer timer_;
};

} // namespace kavro::test
