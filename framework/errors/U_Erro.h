#pragma once
// The error window: the module-wide handler of every exception that escapes an event handler
// once DBSync has installed Translate. An ordinary error is worded by the host database and
// shown here, the raw message kept as the technical message the user can copy; an
// accounting-inconsistency signal ("CTB_ONLINE" in the message) records the inconsistencies,
// lists them in the inconsistency report and clears them again, without showing this window;
// then a message tells the user that the refused operation recorded nothing.

#include "platform/core/Exception.h"
#include "platform/ui/FirstUse.h"

#include <QDialog>
#include <QPointer>
#include <deque>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kavro::errors {

class TF_Erro : public QDialog, public ui::BuiltOnFirstUse {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // The exception handler. Returns when the user has closed whatever window it showed. The
    // window is not re-entrant: an exception that arrives while it is busy is queued and
    // handled once the current one is done.
    void Translate(QObject* sender, const kavro::Exception& e);

    // The text shown in Memo1, its line breaks as CR LF.
    QString textoExibido() const;
    // The raw message of the last ordinary error; empty until the first one.
    const QString& mensagemTecnica() const { return sMensagemTecnica; }

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    bool event(QEvent* event) override;
    void makeParts() override;

private:
    ui::FirstUse<QLabel> Image1{this};
    ui::FirstUse<QPushButton> SpeedButton1{this};
    ui::FirstUse<QLabel> Image2{this};
    ui::FirstUse<QPlainTextEdit> Memo1{this};
    ui::FirstUse<QMenu> PopupMenu1{this};
    ui::FirstUse<QAction> Copiarinformaestcnicas1{this};
    ui::FirstUse<QAction> Fechar1{this};

    // An error as the window handles it: the message, and the technical detail when the message
    // was worded for the user (empty otherwise: the message is its own technical detail).
    struct Received {
        QString message;
        QString technical;
        // Who reported it: a message the window shows besides its own speaks for that screen.
        QPointer<QObject> sender;
    };

    void translateOne(const Received& error);
    void translateOrdinary(const Received& error);
    void translateAccounting(const Received& error);
    void drainPending();

    QString sMensagemTecnica;
    bool busy_ = false;
    std::deque<Received> pending_;
};

// The module's error window while the library is loaded.
extern TF_Erro* F_Erro;

} // namespace kavro::errors
