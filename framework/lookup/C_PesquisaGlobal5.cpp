#include "C_PesquisaGlobal5.h"

#include "LookupUi.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::lookup {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {
QStringList comparisons()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}
} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));

    const ToolStrip strip = makeToolStrip(this, "ToolBar2");
    Panel_ToolBar = strip.panel;
    Panel_TopToolBar = strip.top;
    ToolBar2 = strip.bar;
    Bevel_Panel = strip.bevel;
    Panel2 = whitePanel("Panel2", ToolBar2);
    Panel2->setFixedSize(1, 24);
    ToolBar2->addWidget(Panel2);
    B_OK = toolButton("B_OK", QStringLiteral("&OK"), ToolBar2);
    B_Cancela = toolButton("B_Cancela", QStringLiteral("&Cancela"), ToolBar2);
    B_Localiza = toolButton("B_Localiza", QStringLiteral("&Localizar"), ToolBar2);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = toolButton("B_Tabela", QStringLiteral("&Tabela"), ToolBar2);
    ToolBar2->addWidget(B_OK);
    ToolBar2->addWidget(B_Cancela);
    ToolButton2 = ToolBar2->addSeparator();
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    // A widget on a tool bar is shown and hidden through its action.
    localizaAction_ = ToolBar2->addWidget(B_Localiza);
    ToolBar2->addWidget(B_Tabela)->setVisible(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(150);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(comparisons());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 3, 6, 3);
    panelLayout->setSpacing(2);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(ComboBox2);
    searchRow->addWidget(Word_Search, 1);
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(RadioMaiuscula);
    caseRow->addWidget(RadioMinuscula);
    caseRow->addWidget(RadioIdentico);
    caseRow->addStretch();
    panelLayout->addLayout(searchRow);
    panelLayout->addLayout(caseRow);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, RadioMinuscula);
    setTabOrder(RadioMinuscula, RadioIdentico);

    Query = new db::Query(QStringLiteral("Data_Base"), this);
    Query->setObjectName(QStringLiteral("Query"));
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(Query);
    DBGrid1->setClickableTitles(true);
    DBGrid1->setGridStyle(Qt::SolidLine);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, "Pesquisar1", QStringLiteral("&Localizar"), Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OK1 = menuItem(PopupMenu1, "OK1", QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, "Cancela1", QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuItem(PopupMenu2, "Localizar1", QStringLiteral("Localizar"), Qt::Key_Return);
    showMenuOn(this, PopupMenu1);
    showMenuOn(DBGrid1, PopupMenu1);
    showMenuOn(Word_Search, PopupMenu2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    resize(540, 438);
    move(209, 128);

    connect(B_OK, &QToolButton::clicked, this, ui::guard(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guard(this, [this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard(this, [this] { B_LocalizaClick(); }));
    connect(OK1, &QAction::triggered, this, ui::guard(this, [this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guard(this, [this] { Cancela1Click(); }));
    connect(Pesquisar1, &QAction::triggered, this, ui::guard(this, [this] { Pesquisar1Click(); }));
    connect(Localizar1, &QAction::triggered, this, ui::guard(this, [this] { Localizar1Click(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, ui::guard(this, [this] { Word_SearchChange(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard(this, [this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &ui::DbGrid::titleClicked, this,
            [this](int column) { ui::runGuarded(this, [this, column] { DBGrid1TitleClick(column); }); });
    // After the grid has rebuilt its columns from the newly opened query.
    connect(DBGrid1->queryModel(), &QAbstractItemModel::modelReset, this, [this] {
        if (Query->active())
            ui::runGuarded(this, [this] { QueryAfterOpen(); });
    });

    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    Query->close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), whereAnchor(), orderAnchor()};
    const QString order = trimBlanks(OrderField);
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(order);
    Query->setSql(lines);
    struct CloseOnExit {
        db::Query* query;
        ~CloseOnExit() { query->close(); }
    } closeOnExit{Query};
    Query->open();

    if (Style == pgWordSearch) {
        localizaAction_->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        int rowId = -1;
        for (const auto& field : Query->fields()) {
            ComboBox1->addItem(field.name);
            if (field.name.toUpper() == QStringLiteral("ROWID"))
                rowId = ComboBox1->count() - 1;
        }
        ComboBox1->setCurrentIndex(DefaultField >= 1 && DefaultField <= ComboBox1->count() ? DefaultField - 1 : -1);
        if (rowId >= 0) {
            // The selection stays on its column; a default on ROWID itself leaves none.
            const bool onRowId = ComboBox1->currentIndex() == rowId;
            ComboBox1->removeItem(rowId);
            if (onRowId)
                ComboBox1->setCurrentIndex(-1);
        }
        ComboBox2->setCurrentIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->count() ? DefaultOperator - 1
                                                                                                 : -1);
        Tag = 1;
    } else {
        localizaAction_->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    setResult(0);
    if (ui::execModal(*this) != 1)
        return {};
    const int column = ResultField - 1;
    if (column < 0 || column >= int(Query->fields().size()))
        throw Exception(QStringLiteral("Índice de lista fora dos limites (%1)").arg(column));
    return Query->value(currentRow(), column);
}

QVariant TF_PesquisaGlobal5::OpenWith(const QVariantMap& settings)
{
    return Open(settings.value(QStringLiteral("SQL")).toString(), settings.value(QStringLiteral("ResultField")).toInt(),
                settings.value(QStringLiteral("DefaultField")).toInt(),
                settings.value(QStringLiteral("DefaultOperator")).toInt(),
                settings.value(QStringLiteral("Style")).toInt() == pgWordSearch ? pgWordSearch : pgSingle,
                settings.value(QStringLiteral("OrderField")).toString());
}

int TF_PesquisaGlobal5::currentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

CaseMode TF_PesquisaGlobal5::caseMode() const
{
    if (RadioMaiuscula->isChecked())
        return CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    return CaseMode::Exact;
}

void TF_PesquisaGlobal5::B_OKClick()
{
    done(1);
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    done(2);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        WaitCursor wait;
        QStringList lines = Query->sql();
        replaceCondition(lines, conditionLine(ComboBox1->currentText(), caseMode(), ComboBox2->currentText(),
                                              Word_Search->text()));
        Query->setSql(lines);
        Query->open();
    }
    const int rows = Query->recordCount();
    if (rows == 0)
        return;
    if (rows == 1) {
        B_OKClick();
        return;
    }
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, std::max(0, DBGrid1->currentIndex().column())));
    throw EAbort();
}

void TF_PesquisaGlobal5::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    const auto& columns = DBGrid1->queryModel()->columns();
    if (column < 0 || column >= int(columns.size()))
        return;
    const QString fieldName = columns[column].fieldName;
    WaitCursor wait;
    QStringList lines = Query->sql();
    replaceOrder(lines, fieldName);
    Query->setSql(lines);
    Query->open();
}

void TF_PesquisaGlobal5::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::Cancela1Click()
{
    B_CancelaClick();
}

void TF_PesquisaGlobal5::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        B_LocalizaClick();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Localizar1Click();
}

void TF_PesquisaGlobal5::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    DBGrid1->resizeColumnsToContents();
    const auto& columns = DBGrid1->queryModel()->columns();
    for (int c = 0; c < int(columns.size()); ++c)
        DBGrid1->setColumnHidden(c, columns[c].fieldName.toUpper() == QStringLiteral("ROWID"));
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::runGuarded(this, [this] { FormShow(); });
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Popups (menus, drop-down lists) are windows of their own and keep their keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    const auto& key = static_cast<QKeyEvent&>(*event);
    if (hasModifiers(key))
        return false;
    if (isEnter(key)) {
        if (watched == Word_Search)
            ui::runGuarded(this, [this, &key] { Word_SearchKeyDown(key.key()); });
        else
            ui::runGuarded(this, [this] { OK1Click(); });
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        ui::runGuarded(this, [this] { Cancela1Click(); });
        return true;
    }
    if (key.key() == Qt::Key_F3) {
        ui::runGuarded(this, [this] { Pesquisar1Click(); });
        return true;
    }
    return false;
}

} // namespace kavro::lookup
