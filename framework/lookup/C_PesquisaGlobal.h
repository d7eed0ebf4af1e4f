#pragma once
// TF_PesquisaGlobal: the oldest lookup. The caller prepares the dialog's own query, whose text
// compares the searched column with the parameter WordSearch; the search binds that parameter
// and never writes the typed text into the statement. The dialog returns one column and keeps
// the whole confirmed row for GetResults; a title click sorts by that column, toggling between
// ascending and descending.

#include "LookupDialog.h"

#include <QVariant>
#include <QVariantList>

class QLabel;
class QRadioButton;

namespace kavro::lookup {

class TF_PesquisaGlobal : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Shows the dialog; the value of column ResultField (from 1) of the confirmed row, or null.
    QVariant Open();
    // For callers that reach the dialog through Qt's meta-object calls: "SQL" (lines),
    // "Params" (name to value), "ResultField" and "WordSearch" prepare the query, then Open.
    Q_INVOKABLE QVariant OpenWith(const QVariantMap& settings);
    // Column `index` (from 1) of the last confirmed row; raises when there is no such column.
    QVariant GetResults(int index) const;

    // Sorts the grid's query by the clicked column (Algorithms of the title click).
    void OrdenaPorColuna(ui::DbGrid* grid, int column);

    // Event handlers.
    void FormShow() override;
    void B_PesquisaClick();
    void Pesquisar2Click();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);

    int ResultField = 1;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

protected:
    void makeParts() override;
    void search() override;
    bool routeKey(QWidget* widget, const QKeyEvent& key) override;

private:
    ui::FirstUse<QToolBar> ToolBar1{this};
    ui::FirstUse<QAction> ToolButton1{this};
    ui::FirstUse<QLabel> Label1{this};
    ui::FirstUse<QRadioButton> RadioButton1{this};
    ui::FirstUse<QRadioButton> RadioButton2{this};
    ui::FirstUse<QRadioButton> RadioButton3{this};
    ui::FirstUse<QToolButton> B_Pesquisa{this};
    ui::FirstUse<ui::DbGrid> DBGrid1{this};
    ui::FirstUse<QAction> Pesquisar2{this};

    void bindSearchValue();
    void reopen();

    QVariantList Results;
};

// The module's instance while the library is loaded.
extern TF_PesquisaGlobal* F_PesquisaGlobal;

} // namespace kavro::lookup
