#pragma once
// The lookups whose search runs from a Localizar button (TF_PesquisaGlobal5 and its report
// form): the tool bar with that button, the column and comparison choices with the case mode,
// the typed text enabling the button, and a search that confirms a lone row at once.

#include "LookupDialog.h"

class QAbstractItemView;
class QComboBox;
class QRadioButton;

namespace kavro::lookup {

class LocalizarDialog : public LookupDialog {
    Q_OBJECT
public:
    // Event handlers both forms have.
    virtual void B_LocalizaClick() = 0;
    void Localizar1Click();
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);

    // The search-mode flag that every Open sets, 1 in word-search mode.
    int Tag = 0;

protected:
    ui::FirstUse<QToolBar> ToolBar2{this};
    ui::FirstUse<QFrame> Panel2{this};
    ui::FirstUse<QAction> ToolButton2{this};
    ui::FirstUse<QToolButton> B_Localiza{this};
    ui::FirstUse<QComboBox> ComboBox1{this};
    ui::FirstUse<QComboBox> ComboBox2{this};
    ui::FirstUse<QRadioButton> RadioMaiuscula{this};
    ui::FirstUse<QRadioButton> RadioMinuscula{this};
    ui::FirstUse<QRadioButton> RadioIdentico{this};
    ui::FirstUse<QAction> Localizar1{this};

    using LookupDialog::LookupDialog;

    // The list the rows are shown in, which takes the focus after a search from the panel.
    virtual QAbstractItemView* listView() const = 0;
    void search() override;
    // Enter in the text box searches; anywhere else it confirms the current row.
    bool enterPressed(QWidget* widget, const QKeyEvent& key) override;

    // The tool strip: a narrow white lead, OK, Cancela, a separator and Localizar, disabled
    // until some text is typed.
    void buildToolBar();
    // The column and comparison choices and the text box, side by side in `parent`.
    void makeSearchFields(QWidget* parent, int columnWidth);
    // The case modes, upper case checked.
    void makeCaseButtons(QWidget* parent);
    // The menus, with Localizar as their search item.
    void makeLocalizarMenus();
    // Localizar, its menu item and the text box to their handlers.
    void connectLocaliza();
    // Shows or hides the search panel with the Localizar button, and enables F3 with it.
    void showSearch(bool on);
    CaseMode caseMode() const;

private:
    QAction* localizaAction_ = nullptr;
};

} // namespace kavro::lookup
