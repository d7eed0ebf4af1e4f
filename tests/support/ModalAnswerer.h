#pragma once
// Answers the windows a module loaded from its shared library shows modally, as a person would:
// the module shows its message boxes and its error window through its own copy of the dialog
// seam, out of a test's reach, so whatever modal window comes up is read and closed. A question
// is answered yes: the person asked for what it confirms.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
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
        qApp->installEventFilter(&shown_);
    }
    ~ModalAnswerer() { qApp->removeEventFilter(&shown_); }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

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

    // A dialog is answered as soon as its own event loop runs, not at the next tick: a timed
    // workstation's figures hold no waiting for the answerer.
    class DialogShown : public QObject {
    public:
        explicit DialogShown(ModalAnswerer* answerer) : answerer_(answerer) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
                QTimer::singleShot(0, this, [this] { answerer_->answer(); });
            return false;
        }

    private:
        ModalAnswerer* answerer_;
    };

    QTimer timer_;
    DialogShown shown_{this};
};

} // namespace kavro::test
