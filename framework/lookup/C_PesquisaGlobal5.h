#pragma once
// TF_PesquisaGlobal5: the generic modal lookup. A caller hands it an SQL text and gets back one
// column of the row the user confirms. The rows can be narrowed by a one-column search, whose
// value always enters the statement as a string literal, and re-sorted by a click on a title;
// a search that finds a single row confirms it at once.

#include "LookupText.h"

#include <QDialog>
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace kavro::db {
class Query;
}
namespace kavro::ui {
class DbGrid;
}

namespace kavro::lookup {

class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Runs the lookup: the value of column ResultField (from 1, over every column of the
    // query) of the confirmed row, or null when the user cancelled.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = {});
    // The same for callers that reach the dialog through Qt's meta-object calls: the keys are
    // the argument names of Open (Style as its number).
    Q_INVOKABLE QVariant OpenWith(const QVariantMap& settings);

    static QString Predicado(const QString& operador, const QString& valor) { return predicado(operador, valor); }

    // Event handlers.
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);
    void FormShow();
    void QueryAfterOpen();

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar2;
    QFrame* Bevel_Panel;
    QFrame* Panel2;
    QAction* ToolButton2;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::DbGrid* DBGrid1;
    db::Query* Query;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* N1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    // The search-mode flag that every Open sets (1 in word-search mode) and FormShow reads.
    int Tag = 0;
    // Declared for the callers; the dialog does not read them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* localizaAction_ = nullptr;
    CaseMode caseMode() const;
    int currentRow() const;
};

// The module's instance while the library is loaded.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace kavro::lookup
