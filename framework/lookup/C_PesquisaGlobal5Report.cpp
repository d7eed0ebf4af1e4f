/*
 * Runs a modal search over a caller's SQL and returns the confirmed row, or the marked rows, as
 * texts. Open reads the settings record, opens the wrapped query, binds its fields to a fixed set
 * of grid columns and enters the modal loop. Showing the dialog runs the first search, and every
 * search goes through B_LocalizaClick, which rebuilds the statement and reopens the query. The
 * record must be filled before each Open, because both a normal return and a failure put its
 * defaults back.
 */
#include "C_PesquisaGlobal5Report.h"

#include "LookupUi.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kavro::lookup {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {
// In multi-selection mode the query must deliver its marks under this name; bindColumns refuses
// one without it, which lets resultList skip the test.
QString markColumn()
{
    return QStringLiteral("SEL");
}
constexpr int kGridColumns = 11;
// The first data column is never narrower than this, however short its contents.
constexpr int kFirstDataColumn = 1;
constexpr int kFirstDataMinimum = 50;
enum MarkMode { MarkAll, MarkNone, MarkInvert };

QFrame* plainPanel(const char* name, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1StringView(name));
    return panel;
}

QToolButton* barButton(const char* name, const QString& glyph, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setText(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click on the bar leaves the keyboard in the text box or the grid.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(23, 22);
    return button;
}
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : LocalizarDialog("F_PesquisaGlobal5Report", parent)
{
    resize(526, 380);
    centerOnScreen(this);
    FormCreate();
}

// The order matters: the query comes before the grid that shows it, Panel1 before the panels
// placed in it, the menus before the connections to their items, and watchKeys last because it
// reaches only children that already exist.
void TF_PesquisaGlobal5Report::makeParts()
{
    makeQuery();
    buildToolBar();

    makeSearchPanel(57);
    Panel4 = plainPanel("Panel4", Panel1);
    Panel5 = plainPanel("Panel5", Panel4);
    makeSearchFields(Panel5, 130);
    pnlAtivo = plainPanel("pnlAtivo", Panel4);
    chkAtivos = new QCheckBox(tr("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(tr("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    Panel3 = plainPanel("Panel3", Panel1);
    Panel3->setMinimumWidth(87);
    makeCaseButtons(Panel3);

    auto* searchRow = new QHBoxLayout(Panel5);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(ComboBox2);
    searchRow->addWidget(Word_Search, 1);
    auto* activeRow = new QHBoxLayout(pnlAtivo);
    activeRow->setContentsMargins(0, 0, 0, 0);
    activeRow->addWidget(chkAtivos);
    activeRow->addWidget(chkInativos);
    activeRow->addStretch();
    auto* leftColumn = new QVBoxLayout(Panel4);
    leftColumn->setContentsMargins(6, 3, 3, 3);
    leftColumn->setSpacing(2);
    leftColumn->addWidget(Panel5);
    leftColumn->addWidget(pnlAtivo);
    auto* caseColumn = new QVBoxLayout(Panel3);
    caseColumn->setContentsMargins(3, 0, 0, 0);
    caseColumn->setSpacing(0);
    caseColumn->addWidget(RadioMaiuscula);
    caseColumn->addWidget(RadioMinuscula);
    caseColumn->addWidget(RadioIdentico);
    auto* panelRow = new QHBoxLayout(Panel1);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->setSpacing(0);
    panelRow->addWidget(Panel4, 1);
    panelRow->addWidget(Panel3);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);

    cxGrid1 = new ui::CxGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->view();
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setAlternatingRowColors(false);
    cxGrid1->setQuery(Query, std::vector<ui::CxGridColumn>(kGridColumns));
    cxGrid1->setCustomDrawCell([this](ui::CxCellPaint& cell) {
        // The selected row in white on dark blue; inactive rows in red.
        if (cell.selected) {
            cell.textColor = Qt::white;
            cell.background = QColor(10, 36, 106);
            return;
        }
        // The flag is read as text from the hidden grdAtivo column, so only "1" counts as active;
        // 0, an empty value or anything else draws the row red. With the panel hidden there is no
        // flag to go by.
        const bool active = pnlAtivo->isHidden()
                            || cxGrid1->queryModel()->index(cell.row, grdAtivo).data().toString() == QStringLiteral("1");
        cell.textColor = active ? QColor(Qt::black) : QColor(Qt::red);
        cell.background = cxGrid1DBTableView1->palette().color(QPalette::Base);
    });

    pnlMultiplasSelecao = plainPanel("pnlMultiplasSelecao", this);
    pnlMultiplasSelecao->setFixedHeight(25);
    b_SelecionarTodos = barButton("b_SelecionarTodos", QStringLiteral("☑"), tr("Selecionar Todos"),
                                  pnlMultiplasSelecao);
    b_DesmarcarTodos = barButton("b_DesmarcarTodos", QStringLiteral("☐"), tr("Desmarcar Todos"),
                                 pnlMultiplasSelecao);
    b_InverterSelecao = barButton("b_InverterSelecao", QStringLiteral("⇄"), tr("Inverter Seleção"),
                                  pnlMultiplasSelecao);
    auto* barRow = new QHBoxLayout(pnlMultiplasSelecao);
    barRow->setContentsMargins(2, 1, 2, 1);
    barRow->setSpacing(1);
    barRow->addWidget(b_SelecionarTodos);
    barRow->addWidget(b_DesmarcarTodos);
    barRow->addWidget(b_InverterSelecao);
    barRow->addStretch();

    makeLocalizarMenus();
    showMenuOn(this, PopupMenu1);
    showMenuOn(cxGrid1DBTableView1, PopupMenu1);
    showMenuOn(Word_Search, PopupMenu2);

    stackParts(cxGrid1, pnlMultiplasSelecao);

    connectCommon();
    connectLocaliza();
    connect(chkAtivos, &QCheckBox::toggled, this, ui::guard(this, [this] { chkAtivosClick(); }));
    connect(chkInativos, &QCheckBox::toggled, this, ui::guard(this, [this] { chkInativosClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, ui::guard(this, [this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, ui::guard(this, [this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, ui::guard(this, [this] { b_InverterSelecaoClick(); }));
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
            ui::guard(this, [this] { cxGrid1DBTableView1DblClick(); }));
    // The grid rebuilds its header at every opening: hidden columns and widths are set again,
    // and the first row becomes current.
    connect(cxGrid1->queryModel(), &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        if (Query->active() && Query->recordCount() > 0)
            cxGrid1DBTableView1->setCurrentIndex(cxGrid1->queryModel()->index(0, 1));
    });

    watchKeys();
}

void TF_PesquisaGlobal5Report::FormCreate()
{
    RestauraParametros();
}

void TF_PesquisaGlobal5Report::RestauraParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

// Wraps the caller's SQL as a derived table, so that the conditions can name its result columns.
// The text must therefore be valid inside parentheses. Setting all the lines afresh also keeps the
// conditions of successive searches from piling up.
void TF_PesquisaGlobal5Report::MontaConsulta()
{
    Query->close();
    Query->setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "), whereAnchor(),
                   orderAnchor()});
    Query->open();
}

// Confirming several rows with none marked in multi-selection mode gives an empty list, which a
// caller must tell apart from the nothing of a cancel or a failure.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    TParametrosPesquisa& p = parametrosPesquisa;
    try {
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);

        if (p.nomeCampoAtivo.isEmpty() && asciiUpper(p.Sql).contains(QStringLiteral("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
        chkInativos->setVisible(!p.EscondeCheckAtivoInativo);

        MontaConsulta();
        showSearch(true);

        bindColumns();
        ComboBox1->clear();
        int activeEntry = -1;
        int markEntry = -1;
        for (const auto& field : Query->fields()) {
            ComboBox1->addItem(field.name);
            if (field.name.toUpper() == p.nomeCampoAtivo)
                activeEntry = ComboBox1->count() - 1;
            if (multi && field.name.toUpper() == markColumn())
                markEntry = ComboBox1->count() - 1;
        }
        // The higher entry goes first so that the lower index still holds; removeItem ignores -1.
        // With SEL, CODIGO, NOME, ATIVO the entries 3 and 0 go, and a DefaultField of 2 then
        // selects NOME.
        ComboBox1->removeItem(std::max(activeEntry, markEntry));
        if (std::min(activeEntry, markEntry) >= 0)
            ComboBox1->removeItem(std::min(activeEntry, markEntry));
        selectFromOne(ComboBox1, p.DefaultField.toInt());
        selectFromOne(ComboBox2, p.DefaultOperator.toInt());
        Tag = 1;

        setResult(0);
        std::optional<QStringList> result;
        if (ui::execModal(*this) == 1)
            result = resultList();
        // Only after resultList, which reads the selection mode and the result column from the
        // record and the values from the open query.
        RestauraParametros();
        Query->close();
        return result;
    } catch (...) {
        // The caller gets nothing rather than a list cut short, and the error is reported.
        RestauraParametros();
        Query->close();
        ui::dispatchException(this, std::current_exception());
        return std::nullopt;
    }
}

// A missing key keeps the record's present value, which is the default unless the caller filled
// the record beforehand. An empty list stays a list and does not become null.
QVariant TF_PesquisaGlobal5Report::OpenWith(const QVariantMap& settings)
{
    TParametrosPesquisa& p = parametrosPesquisa;
    p.Sql = settings.value(QStringLiteral("Sql"), p.Sql).toString();
    p.ResultField = settings.value(QStringLiteral("ResultField"), p.ResultField);
    p.DefaultField = settings.value(QStringLiteral("DefaultField"), p.DefaultField);
    p.DefaultOperator = settings.value(QStringLiteral("DefaultOperator"), p.DefaultOperator);
    p.nomeCampoAtivo = settings.value(QStringLiteral("nomeCampoAtivo"), p.nomeCampoAtivo).toString();
    p.utilizaMultiplasSelecao = settings.value(QStringLiteral("utilizaMultiplasSelecao"), p.utilizaMultiplasSelecao).toBool();
    p.EscondeCheckAtivoInativo =
        settings.value(QStringLiteral("EscondeCheckAtivoInativo"), p.EscondeCheckAtivoInativo).toBool();
    const std::optional<QStringList> result = Open();
    return result ? QVariant(*result) : QVariant();
}

// Maps the query's fields to grid columns by position. With marks, field 0 goes to the check-box
// column, so SEL has to come first; without marks the fields start at column 1. The active flag is
// expected last, since the hiding below counts columns from the left.
void TF_PesquisaGlobal5Report::bindColumns()
{
    const TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    const auto& fields = Query->fields();
    const int offset = multi ? 0 : 1;
    // Eleven fields fit with marks and ten without, as the offset costs one column. Without this
    // test the loop below would write past the end of columns.
    if (int(fields.size()) + offset > kGridColumns)
        throw Exception(tr("Pesquisa: a consulta tem %1 colunas; a grade mostra no máximo %2.")
                            .arg(fields.size())
                            .arg(kGridColumns - offset));
    if (multi && Query->fieldIndex(markColumn()) < 0)
        throw Exception(tr("Pesquisa: a consulta não tem a coluna de marcação %1.").arg(markColumn()));

    std::vector<ui::GridColumn> columns(kGridColumns);
    columns[grdColunSelecionado].objectName = QStringLiteral("grdColunSelecionado");
    columns[grdColunSelecionado].checkBox = true;
    columns[grdColunSelecionado].width = 41;
    columns[grdColunSelecionado].caption = QStringLiteral(" ");
    for (int c = 1; c < grdAtivo; ++c)
        columns[c].objectName = QStringLiteral("cxGrid1DBTableView1Column%1").arg(c + 1);
    columns[grdAtivo].objectName = QStringLiteral("grdAtivo");
    columns[grdAtivo].fieldName = p.nomeCampoAtivo;
    for (int f = 0; f < int(fields.size()); ++f)
        columns[f + offset].fieldName = fields[f].name;

    const bool hasActive = !p.nomeCampoAtivo.isEmpty() && Query->fieldIndex(p.nomeCampoAtivo) >= 0;
    const int shown = int(fields.size()) - (hasActive ? 1 : 0);
    hiddenColumns_.assign(kGridColumns, true);
    hiddenColumns_[grdColunSelecionado] = !multi;
    // With SEL, CODIGO, NOME, ATIVO shown is 3 and lastShown 2, so columns 1 and 2 stay visible
    // and ATIVO in column 3 is hidden. Without SEL both are 2, with the same columns visible.
    const int lastShown = multi ? shown - 1 : shown;
    for (int c = 1; c < grdAtivo; ++c)
        hiddenColumns_[c] = c > lastShown;
    // Up to three shown columns stretch over the width; from four on they are sized to their
    // contents. The mark column is counted too, so with marks three data columns are enough.
    fitColumns_ = shown > 3;
    cxGrid1->queryModel()->setColumns(std::move(columns));
    applyColumnLayout();
}

// Runs at each reset of the grid's model as well as from bindColumns. Before the first bindColumns
// hiddenColumns_ is empty, and the size test makes the call do nothing.
void TF_PesquisaGlobal5Report::applyColumnLayout()
{
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    if (header->count() != kGridColumns || hiddenColumns_.size() != std::size_t(kGridColumns))
        return;
    header->setStretchLastSection(false);
    for (int c = 0; c < kGridColumns; ++c) {
        cxGrid1DBTableView1->setColumnHidden(c, hiddenColumns_[c]);
        if (c == grdColunSelecionado) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, 41);
        } else if (c == kFirstDataColumn && fitColumns_) {
            // fitted to its contents as the others, but never below its minimum
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            // A ResizeToContents section cannot be resized from code, so this one is measured and
            // then set: contents of 32 give 50, contents of 120 stay 120.
            cxGrid1DBTableView1->resizeColumnToContents(c);
            header->resizeSection(c, std::max(kFirstDataMinimum, header->sectionSize(c)));
        } else {
            header->setSectionResizeMode(c, fitColumns_ ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
        }
    }
}

// In single selection, or when the query has just one row, the whole current row comes back, one
// text per query field, SEL and the active flag included. Otherwise the list holds the ResultField
// column of each marked row, from the top: with SEL, CODIGO, NOME a ResultField of 1 returns
// CODIGO.
QStringList TF_PesquisaGlobal5Report::resultList() const
{
    QStringList values;
    const int columns = int(Query->fields().size());
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    if (!multi || Query->recordCount() == 1) {
        const int row = currentRowOf(cxGrid1DBTableView1);
        for (int c = 0; c < columns; ++c)
            values << db::Field::toString(Query->value(row, c));
        return values;
    }
    const int column = parametrosPesquisa.ResultField.toInt();
    if (column < 0 || column >= columns)
        throw Exception(tr("Índice de lista fora dos limites (%1)").arg(column));
    const int mark = Query->fieldIndex(markColumn());
    for (int row = 0; row < Query->recordCount(); ++row)
        if (Query->value(row, mark).toInt() == 1)
            values << db::Field::toString(Query->value(row, column));
    return values;
}

void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // Setting a box fires toggled only when its state changes, so boxes already at their defaults
    // would start no search by themselves.
    B_LocalizaClick();
}

// Serves the button, Enter in the text box, F3, both check boxes and the first display. With both
// boxes off it stops before touching the query, so the rows on screen stay.
void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    const TParametrosPesquisa& p = parametrosPesquisa;
    // isHidden follows what Open set on the panel itself; isVisible would also be false while a
    // parent is not shown.
    const bool byActive = !pnlAtivo->isHidden();
    if (byActive && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::showMessage(ui::MessageIcon::Information, tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                        this);
        return;
    }
    MontaConsulta();
    {
        WaitCursor wait;
        QStringList lines = withSearch(ComboBox1, ComboBox2, caseMode());
        if (byActive) {
            // One box alone narrows by the flag, for example AND ATIVO = 1; both together want
            // every row, and the empty line adds no condition. The line opens with AND, so it
            // relies on a WHERE in the lines before it.
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                lines << QStringLiteral(" AND ") + p.nomeCampoAtivo + QStringLiteral(" = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                lines << QStringLiteral(" AND ") + p.nomeCampoAtivo + QStringLiteral(" = 0 ");
            else
                lines << QString();
        }
        Query->setStatement(lookupStatement(lines));
        Query->open();
    }
    // Column 1 is the first data column; column 0 holds the mark and is hidden in single
    // selection. This has to stay the last step, since several rows make the call throw EAbort.
    confirmLoneRow(cxGrid1DBTableView1, cxGrid1->queryModel()->index(0, 1));
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

// The current cell is put back at the end, because resultList and the double click work on the
// current row.
void TF_PesquisaGlobal5Report::setMarks(int mode)
{
    if (Query->recordCount() == 0)
        return;
    const int mark = Query->fieldIndex(markColumn());
    if (mark < 0)
        throw Exception(tr("Pesquisa: a consulta não tem a coluna de marcação %1.").arg(markColumn()));
    const QModelIndex remembered = cxGrid1DBTableView1->currentIndex();
    for (int row = 0; row < Query->recordCount(); ++row) {
        int value = mode == MarkAll ? 1 : 0;
        // A null mark reads as 0 and so becomes 1; any non-zero value becomes 0.
        if (mode == MarkInvert)
            value = Query->value(row, mark).toInt() != 0 ? 0 : 1;
        Query->setValue(row, mark, value);
    }
    cxGrid1DBTableView1->setCurrentIndex(remembered);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setMarks(MarkAll);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setMarks(MarkNone);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    setMarks(MarkInvert);
}

// In multi-selection mode the row is marked before the dialog confirms, so it is returned together
// with the rows marked earlier, not instead of them.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (Query->recordCount() == 0)
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        const int mark = Query->fieldIndex(markColumn());
        if (mark >= 0)
            Query->setValue(currentRowOf(cxGrid1DBTableView1), mark, 1);
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    // While the dialog is being displayed its modal wait has not begun: a lone match found by
    // the first search is shown, not confirmed.
    if (displaying_)
        return;
    done(1);
}

// Result 1 leaves the record alone because resultList still reads it after the modal loop has
// ended; Open resets it afterwards.
void TF_PesquisaGlobal5Report::done(int result)
{
    // FormCloseQuery: every way of closing but OK puts the parameters back.
    if (result != 1)
        RestauraParametros();
    QDialog::done(result);
}

QAbstractItemView* TF_PesquisaGlobal5Report::listView() const
{
    return cxGrid1DBTableView1;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    // A lone match found by the first search is shown, not confirmed (B_OKClick).
    displaying_ = true;
    // FormShow runs inside this call, so the flag covers the first search and any that resetting
    // the check boxes starts.
    LookupDialog::showEvent(event);
    displaying_ = false;
}

} // namespace kavro::lookup
