#pragma once
// TF_PesquisaGlobal5: the generic modal lookup. A caller hands it an SQL text and gets back one
// column of the row the user confirms. The rows can be narrowed by a one-column search, whose
// value always enters the statement as a string literal, and re-sorted by a click on a title;
// a search that finds a single row confirms it at once.

#include "LocalizarDialog.h"

#include <QVariant>

namespace kavro::lookup {

class TF_PesquisaGlobal5 : public LocalizarDialog {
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
    void B_LocalizaClick() override;
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void FormShow() override;
    void QueryAfterOpen();

    // Declared for the callers; the dialog does not read them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

protected:
    void makeParts() override;
    QAbstractItemView* listView() const override;

private:
    ui::FirstUse<ui::DbGrid> DBGrid1{this};
};

// The module's instance while the library is loaded.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace kavro::lookup
