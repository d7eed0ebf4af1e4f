#pragma once
// The accounting-inconsistency screen: lists the inconsistencies just recorded in
// KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO and prints them, headed by the current company and
// the period. It neither edits nor deletes rows; the error window empties the table afterwards.

#include "RelatorioInconsistencia.h"
#include "framework/forms/C_Form5.h"

#include <QPointer>

class QAction;
class QToolButton;

namespace kavro::db {
class Query;
}
namespace kavro::ui {
class CxGrid;
class QueryModel;
} // namespace kavro::ui

namespace kavro::errors {

class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5 {
    Q_OBJECT
public:
    // Creation fills the header texts from the session and opens Q_Inconsistencia; a failing
    // lookup or query leaves the constructor as an exception.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    // Reads the inconsistencies anew; true when there is any to show.
    bool reopenInconsistencies();

    // Company and period lines of the report's header, fixed at creation.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    db::Query* Q_Inconsistencia;
    ui::QueryModel* DS_Inconsistencia; // the grid's rows over Q_Inconsistencia
    QAction* ToolButton1;
    QToolButton* B_Imprime;
    ui::CxGrid* cxGrid1;
    TRelatorioInconsistencia Relatorio;

    void FormCreate();
    // The report's rows: every row of Q_Inconsistencia, descriptions whole.
    std::vector<LinhaInconsistencia> Q_Relatorio() const;
};

// The inconsistency screen while an accounting signal is being handled.
extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

} // namespace kavro::errors
