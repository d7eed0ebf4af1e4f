#pragma once
// TF_PesquisaGlobal2: the older generic lookup. The same contract as TF_PesquisaGlobal5 without
// an initial order; its comparisons start with "Contendo", a ROWID column is shown and offered
// like any other, and a search never confirms a row by itself.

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

class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // The value of column ResultField (from 1) of the confirmed row, or null when cancelled.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    // The same for callers that reach the dialog through Qt's meta-object calls.
    Q_INVOKABLE QVariant OpenWith(const QVariantMap& settings);

    static QString Predicado(const QString& operador, const QString& valor) { return predicado(operador, valor); }

    // Event handlers.
    void B_PesquisaClick();
    void Localizar1Click();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void DBGrid1KeyDown(int key);
    void DBGrid1TitleClick(int column);
    void Word_SearchKeyDown(int key);
    void FormShow();

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QAction* ToolButton1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioMaiuscula;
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

    // Declared for the callers; the dialog does not read them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CaseMode caseMode() const;
    int currentRow() const;
};

// The module's instance while the library is loaded.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace kavro::lookup
