#pragma once
// The wait panel over the screen's body: "Aguarde em processamento..." while a shipment or a
// reversal runs; for a long box check also how far it has come, with a way to stop it.

#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kavro::shipping {

class WaitPanel : public QFrame {
    Q_OBJECT
public:
    explicit WaitPanel(QWidget* parent);

    // The caption alone, for a unit of work that can be neither followed nor stopped; drawn at
    // once.
    void showBusy();
    // The lines done of `total`, with "Cancelar"; drawn at once.
    void showProgress(qsizetype done, qsizetype total);
    void hidePanel();

    // How long a job runs before it shows its progress: a short one never shows the panel.
    int showAfterMs() const { return showAfterMs_; }
    void setShowAfterMs(int ms) { showAfterMs_ = ms; }

    // Asked by "Cancelar" or Escape; the job stops at its next step.
    bool cancelRequested() const { return cancelRequested_; }
    void requestCancel() { cancelRequested_ = true; }

private:
    // lets the clicks on "Cancelar" through while it holds every other input
    friend class HeldInput;

    QLabel* lblProcessamento;
    QProgressBar* pbProcessamento;
    QLabel* lblLinhas;
    QPushButton* btnCancelar;

    void showOver(bool withProgress);

    bool cancelRequested_ = false;
    int showAfterMs_ = 300;
};

// While a long job runs and lets the window be painted, what the operator does waits: keys are
// kept and given, in their order, to whatever has the focus once the job has ended (a scan read
// meanwhile is not lost); clicks, shortcuts and closing the window do nothing; Escape and a click
// on `panel`'s "Cancelar" ask the job to stop.
class HeldInput : public QObject {
public:
    explicit HeldInput(WaitPanel& panel);
    ~HeldInput() override;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WaitPanel& panel_;
    std::vector<std::unique_ptr<QKeyEvent>> keys_;
};

} // namespace kavro::shipping
