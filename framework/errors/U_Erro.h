#pragma once
// The error window: the module-wide handler of every exception that escapes an event handler
// once DBSync has installed Translate. An ordinary error is worded by the host database and
// shown here, the raw message kept as the technical message the user can copy; an
// accounting-inconsistency signal ("CTB_ONLINE" in the message) records the inconsistencies,
// lists them in the inconsistency report and clears them again, without showing this window.

#include "platform/core/Exception.h"

#include <QDialog>
#include <QPointer>
#include <deque>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kavro::errors {

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // The exception handler. Returns when the user has closed whatever window it showed. The
    // window is not re-entrant: an exception that arrives while it is busy is queued and
    // handled once the current one is done.
    void Translate(QObject* sender, const kavro::Exception& e);

    QLabel* Image1;
    QPushButton* SpeedButton1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The text shown in Memo1, its line breaks as CR LF.
    QString textoExibido() const;
    // The raw message of the last ordinary error; empty until the first one.
    const QString& mensagemTecnica() const { return sMensagemTecnica; }

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // An error as the window handles it: the message, and the technical detail when the message
    // was worded for the user (empty otherwise: the message is its own technical detail).
    struct Received {
        QString message;
        QString technical;
    };

    void translateOne(const Received& error);
    void translateOrdinary(const Received& error);
    void translateAccounting();
    void drainPending();

    QString sMensagemTecnica;
    bool busy_ = false;
    std::deque<Received> pending_;
};

// The module's error window while the library is loaded.
extern TF_Erro* F_Erro;

} // namespace kavro::errors
