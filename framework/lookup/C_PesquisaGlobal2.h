#pragma once
// TF_PesquisaGlobal2: the older generic lookup. The same contract as TF_PesquisaGlobal5 without
// an initial order; its comparisons start with "Contendo", a ROWID column is shown and offered
// like any other, and a search never confirms a row by itself.

#include "LookupDialog.h"

#include <QVariant>

class QComboBox;
class QRadioButton;

namespace kavro::lookup {

class TF_PesquisaGlobal2 : public LookupDialog {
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
    void DBGrid1DblClick();
    void DBGrid1KeyDown(int key);
    void DBGrid1TitleClick(int column);
    void Word_SearchKeyDown(int key);
    void FormShow() override;

    // Declared for the callers; the dialog does not read them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

protected:
    void makeParts() override;
    void search() override;
    bool enterPressed(QWidget* widget, const QKeyEvent& key) override;

private:
    ui::FirstUse<QToolBar> ToolBar1{this};
    ui::FirstUse<QAction> ToolButton1{this};
    ui::FirstUse<QComboBox> ComboBox1{this};
    ui::FirstUse<QComboBox> ComboBox2{this};
    ui::FirstUse<QToolButton> B_Pesquisa{this};
    ui::FirstUse<QRadioButton> RadioMinuscula{this};
    ui::FirstUse<QRadioButton> RadioMaiuscula{this};
    ui::FirstUse<QRadioButton> RadioIdentico{this};
    ui::FirstUse<ui::DbGrid> DBGrid1{this};
    ui::FirstUse<QAction> Localizar1{this};
};

// The module's instance while the library is loaded.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace kavro::lookup
