#pragma once
// The single-record screen: the frame, plus the exit button and Escape, keyboard navigation
// with Enter, and the bookkeeping of the screen most recently shown.

#include "C_Global_Form5.h"

class QAction;
class QKeySequence;
class QMenu;
class QToolButton;

namespace kavro::forms {

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    // `name` is the form's component name (its objectName), e.g. "F_ImportaExpedicaoPedido".
    explicit TF_Single_Form5(const QString& name, QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    // The component name of the screen most recently shown; empty at load and after any such
    // screen is destroyed.
    static QString TelaAtual;
    // Set when the first such screen is created.
    static bool TelaCriada;

    // Every way of closing the form ends here, and asks FormCloseQuery first.
    void reject() override;

protected:
    void FormCreate();
    virtual void FormShow();
    void FormDestroy();
    // Enter handling; returns true when the character is swallowed.
    bool FormKeyPress(QWidget* focused);
    void B_SairClick();
    void Sair1Click();
    // Asked before the form closes, however it is closed (the exit button, Escape, the window's
    // own close button): false keeps it open.
    virtual bool FormCloseQuery() { return true; }

    // A flat tool bar button with bold navy text and its glyph above the caption. Its hint names
    // `key`, the function key that presses it, when it has one.
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint, int width,
                               const QIcon& glyph, const QKeySequence& key = {});

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;
};

} // namespace kavro::forms
