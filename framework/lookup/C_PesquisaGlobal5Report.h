#pragma once
// TF_PesquisaGlobal5Report: the lookup for report filters. It works like TF_PesquisaGlobal5 with
// its settings in a parameter record, check-box marks for choosing several rows (kept in memory,
// never written), a filter on the query's active-flag column, and inactive rows drawn in red.
// It always shows its search panel and runs a first search when it is displayed.

#include "LocalizarDialog.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class QCheckBox;
class QTableView;

namespace kavro::ui {
class CxGrid;
}

namespace kavro::lookup {

// The caller's settings for one lookup; RestauraParametros puts back these defaults.
struct TParametrosPesquisa {
    QString Sql;
    // In multi-selection mode, the column (from 0, SEL being column 0) returned for each mark.
    QVariant ResultField = 1;
    // Column entry first offered for searching, from 1, over the list without the active
    // field and SEL.
    QVariant DefaultField = 2;
    // Comparison first offered, from 1 ("Iniciado", "Finalizado", "Contendo", "=", ...).
    QVariant DefaultOperator = 3;
    // The column holding the active flag (1 active, 0 inactive); empty for none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

class TF_PesquisaGlobal5Report : public LocalizarDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // Runs the lookup with parametrosPesquisa: the confirmed values as texts, or nothing when
    // the user cancelled or the lookup failed (the failure goes to the application's handler).
    std::optional<QStringList> Open();
    // For callers that reach the dialog through Qt's meta-object calls: the keys are the
    // record's field names; the result is the list, or null for nothing.
    Q_INVOKABLE QVariant OpenWith(const QVariantMap& settings);

    static QString Predicado(const QString& operador, const QString& valor) { return predicado(operador, valor); }

    TParametrosPesquisa parametrosPesquisa;

    // Event handlers.
    void FormCreate();
    void FormShow() override;
    void B_LocalizaClick() override;
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    void B_OKClick() override;

    // The grid's columns: the mark, nine data columns and the hidden active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;

    void done(int result) override;

protected:
    void makeParts() override;
    QAbstractItemView* listView() const override;
    void showEvent(QShowEvent* event) override;

private:
    ui::FirstUse<QFrame> Panel3{this};
    ui::FirstUse<QFrame> Panel4{this};
    ui::FirstUse<QFrame> Panel5{this};
    ui::FirstUse<QFrame> pnlAtivo{this};
    ui::FirstUse<QCheckBox> chkAtivos{this};
    ui::FirstUse<QCheckBox> chkInativos{this};
    ui::FirstUse<QFrame> pnlMultiplasSelecao{this};
    ui::FirstUse<QToolButton> b_SelecionarTodos{this};
    ui::FirstUse<QToolButton> b_DesmarcarTodos{this};
    ui::FirstUse<QToolButton> b_InverterSelecao{this};
    ui::FirstUse<ui::CxGrid> cxGrid1{this};
    ui::FirstUse<QTableView> cxGrid1DBTableView1{this};

    void MontaConsulta();
    void RestauraParametros();
    void bindColumns();
    void applyColumnLayout();
    void setMarks(int mode);
    QStringList resultList() const;

    std::vector<bool> hiddenColumns_;
    bool fitColumns_ = false;
    bool displaying_ = false;
};

// The module's instance while the library is loaded.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace kavro::lookup
