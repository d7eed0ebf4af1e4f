#include "C_PesquisaGlobal2.h"

#include "LookupUi.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::lookup {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {
QStringList comparisons()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}
} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa "));

    const ToolStrip strip = makeToolStrip(this, "ToolBar1");
    Panel_ToolBar = strip.panel;
    Panel_TopToolBar = strip.top;
    ToolBar1 = strip.bar;
    Bevel_Panel = strip.bevel;
    B_OK = toolButton("B_OK", QStringLiteral("&OK"), ToolBar1);
    B_Cancela = toolButton("B_Cancela", QStringLiteral("&Cancela"), ToolBar1);
    B_Tabela = toolButton("B_Tabela", QStringLiteral("&Tabela"), ToolBar1);
    ToolBar1->addWidget(B_OK);
    ToolBar1->addWidget(B_Cancela);
    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolBar1->addWidget(B_Tabela)->setVisible(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(51);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(150);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(comparisons());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = toolButton("B_Pesquisa", QStringLiteral("&Pesquisar"), Panel1);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 3, 6, 3);
    panelLayout->setSpacing(2);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(ComboBox2);
    searchRow->addWidget(Word_Search, 1);
    auto* secondRow = new QHBoxLayout;
    secondRow->addWidget(RadioMinuscula);
    secondRow->addWidget(RadioMaiuscula);
    secondRow->addWidget(RadioIdentico);
    secondRow->addStretch();
    secondRow->addWidget(B_Pesquisa);
    panelLayout->addLayout(searchRow);
    panelLayout->addLayout(secondRow);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMinuscula);
    setTabOrder(RadioMinuscula, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, RadioIdentico);
    setTabOrder(RadioIdentico, B_Pesquisa);

    Query = new db::Query(QStringLiteral("Data_Base"), this);
    Query->setObjectName(QStringLiteral("Query"));
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(Query);
    DBGrid1->setClickableTitles(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, "Pesquisar1", QStringLiteral("&Pesquisar"), Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OK1 = menuItem(PopupMenu1, "OK1", QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, "Cancela1", QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuItem(PopupMenu2, "Localizar1", QStringLiteral("&Localizar"), Qt::Key_Return);
    showMenuOn(this, PopupMenu1);
    showMenuOn(DBGrid1, PopupMenu1);
    // The panel's menu serves its controls too.
    showMenuOn(Panel1, PopupMenu2);
    showMenuOn(Word_Search, PopupMenu2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    resize(705, 440);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(B_OK, &QToolButton::clicked, this, ui::guard(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guard(this, [this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guard(this, [this] { B_PesquisaClick(); }));
    connect(OK1, &QAction::triggered, this, ui::guard(this, [this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guard(this, [this] { Cancela1Click(); }));
    connect(Pesquisar1, &QAction::triggered, this, ui::guard(this, [this] { Pesquisar1Click(); }));
    connect(Localizar1, &QAction::triggered, this, ui::guard(this, [this] { Localizar1Click(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard(this, [this] { DBGrid1DblClick(); }));
    // The columns take the width of their contents at every opening.
    connect(DBGrid1->queryModel(), &QAbstractItemModel::modelReset, DBGrid1, &QTableView::resizeColumnsToContents);
    connect(DBGrid1, &ui::DbGrid::titleClicked, this,
            [this](int column) { ui::runGuarded(this, [this, column] { DBGrid1TitleClick(column); }); });

    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    Query->close();
    Query->setSql({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), whereAnchor(), orderAnchor()});
    struct CloseOnExit {
        db::Query* query;
        ~CloseOnExit() { query->close(); }
    } closeOnExit{Query};
    Query->open();

    const bool search = Style == pgWordSearch;
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        ComboBox1->clear();
        for (const auto& field : Query->fields())
            ComboBox1->addItem(field.name);
        ComboBox1->setCurrentIndex(DefaultField >= 1 && DefaultField <= ComboBox1->count() ? DefaultField - 1 : -1);
        ComboBox2->setCurrentIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->count() ? DefaultOperator - 1
                                                                                                 : -1);
    }

    setResult(0);
    if (ui::execModal(*this) != 1)
        return {};
    const int column = ResultField - 1;
    if (column < 0 || column >= int(Query->fields().size()))
        throw Exception(QStringLiteral("Índice de lista fora dos limites (%1)").arg(column));
    return Query->value(currentRow(), column);
}

QVariant TF_PesquisaGlobal2::OpenWith(const QVariantMap& settings)
{
    return Open(settings.value(QStringLiteral("SQL")).toString(), settings.value(QStringLiteral("ResultField")).toInt(),
                settings.value(QStringLiteral("DefaultField")).toInt(),
                settings.value(QStringLiteral("DefaultOperator")).toInt(),
                settings.value(QStringLiteral("Style")).toInt() == pgWordSearch ? pgWordSearch : pgSingle);
}

int TF_PesquisaGlobal2::currentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

CaseMode TF_PesquisaGlobal2::caseMode() const
{
    if (RadioMaiuscula->isChecked())
        return CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    return CaseMode::Exact;
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    WaitCursor wait;
    QStringList lines = Query->sql();
    replaceCondition(lines, conditionLine(ComboBox1->currentText(), caseMode(), ComboBox2->currentText(),
                                          Word_Search->text()));
    Query->setSql(lines);
    Query->open();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        B_PesquisaClick();
}

void TF_PesquisaGlobal2::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal2::Cancela1Click()
{
    B_CancelaClick();
}

void TF_PesquisaGlobal2::B_OKClick()
{
    done(1);
}

void TF_PesquisaGlobal2::B_CancelaClick()
{
    done(2);
}

void TF_PesquisaGlobal2::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_OKClick();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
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

void TF_PesquisaGlobal2::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Localizar1Click();
}

void TF_PesquisaGlobal2::FormShow()
{
    if (!Panel1->isHidden() && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::runGuarded(this, [this] { FormShow(); });
}

bool TF_PesquisaGlobal2::eventFilter(QObject* watched, QEvent* event)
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
        else if (Panel1->isAncestorOf(widget))
            ui::runGuarded(this, [this] { Localizar1Click(); });
        else if (widget == DBGrid1 || DBGrid1->isAncestorOf(widget))
            ui::runGuarded(this, [this, &key] { DBGrid1KeyDown(key.key()); });
        else
            return false;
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
