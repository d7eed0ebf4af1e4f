/*
 * Looks up a value in any SELECT the caller passes as text. Open wraps that text as a subquery,
 * opens it and, for a word search, fills the column list from the resulting fields before
 * confirmedValue supplies the answer. A search builds the statement again from the chosen column,
 * comparison and letter case, then opens it. FormShow and the Enter handling depend on the panel
 * visibility that Open has set.
 */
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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::lookup {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {
// The order is part of the contract with callers: DefaultOperator picks an entry by its position
// from 1, so 1 is "Contendo", 4 is "=" and 9 is "<>". Add new entries at the end.
QStringList comparisons()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}
} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : LookupDialog("F_PesquisaGlobal2", parent)
{
    resize(705, 440);
    centerOnScreen(this);
}

void TF_PesquisaGlobal2::makeParts()
{
    makeQuery();
    ToolBar1 = openToolBar("ToolBar1");
    addDialogButtons(ToolBar1);
    ToolButton1 = closeToolBar(ToolBar1, "ToolButton1");

    makeSearchPanel(51);
    const SearchFields fields = searchFields(Panel1, 150, comparisons());
    ComboBox1 = fields.column;
    ComboBox2 = fields.comparison;
    Word_Search = fields.text;
    B_Pesquisa = toolButton("B_Pesquisa", tr("&Pesquisar"), Panel1);
    RadioMinuscula = new QRadioButton(tr("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioMaiuscula = new QRadioButton(tr("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // The three radio buttons share Panel1 as parent, so Qt keeps only one of them checked. The
    // choice is read at each search.
    RadioMaiuscula->setChecked(true);
    RadioIdentico = new QRadioButton(tr("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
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
    stackRows(Panel1, searchRow, secondRow);
    // B_Pesquisa is created before the radio buttons, so Qt's default order would reach it first.
    // The chain puts it last; each call builds on the one before, so keep them in this sequence.
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMinuscula);
    setTabOrder(RadioMinuscula, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, RadioIdentico);
    setTabOrder(RadioIdentico, B_Pesquisa);

    DBGrid1 = makeDbGrid();

    Localizar1 = makeMenus(tr("&Pesquisar"), "Localizar1", tr("&Localizar"));
    showMenuOn(this, PopupMenu1);
    showMenuOn(DBGrid1, PopupMenu1);
    // The panel's menu serves its controls too.
    showMenuOn(Panel1, PopupMenu2);
    showMenuOn(Word_Search, PopupMenu2);

    stackParts(DBGrid1);

    connectCommon();
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guard(this, [this] { B_PesquisaClick(); }));
    connect(Localizar1, &QAction::triggered, this, ui::guard(this, [this] { Localizar1Click(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard(this, [this] { DBGrid1DblClick(); }));
    // The columns take the width of their contents at every opening.
    connect(DBGrid1->queryModel(), &QAbstractItemModel::modelReset, DBGrid1, &QTableView::resizeColumnsToContents);
    connect(DBGrid1, &ui::DbGrid::titleClicked, this,
            [this](int column) { ui::runGuarded(this, [this, column] { DBGrid1TitleClick(column); }); });

    watchKeys();
}

// The caller's SQL must be able to stand inside parentheses, so it can't end with a semicolon.
// Conditions and orders then apply to the columns it returns, not to its tables. The where anchor
// comes before the order anchor because SQL wants the clauses in that order.
QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    Query->close();
    Query->setStatement(lookupStatement({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), whereAnchor(), orderAnchor()}));
    // Declared before the open so that its destructor also runs when opening or a later step
    // raises.
    const QueryCloser closeOnExit(Query);
    Query->open();

    const bool wordSearch = Style == pgWordSearch;
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    // The fields are known only once the query is open. Old entries are cleared first so that list
    // positions match this query's columns: DefaultField 2 selects the second column.
    if (wordSearch) {
        ComboBox1->clear();
        for (const auto& field : Query->fields())
            ComboBox1->addItem(field.name);
        selectFromOne(ComboBox1, DefaultField);
        selectFromOne(ComboBox2, DefaultOperator);
    }

    // This is the parameter, which hides the member of the same name.
    return confirmedValue(ResultField, DBGrid1);
}

// A number missing from the settings is read as 0, so callers should give "ResultField"
// themselves: columns count from 1.
QVariant TF_PesquisaGlobal2::OpenWith(const QVariantMap& settings)
{
    return Open(settings.value(QStringLiteral("SQL")).toString(), settings.value(QStringLiteral("ResultField")).toInt(),
                settings.value(QStringLiteral("DefaultField")).toInt(),
                settings.value(QStringLiteral("DefaultOperator")).toInt(),
                styleSetting(settings));
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    WaitCursor wait;
    Query->setStatement(lookupStatement(withSearch(ComboBox1, ComboBox2, caseModeOf(RadioMaiuscula, RadioMinuscula))));
    Query->open();
}

void TF_PesquisaGlobal2::search()
{
    B_PesquisaClick();
}

// After the search the focus goes to the list, where Enter confirms. Clicking B_Pesquisa with the
// mouse searches without this move.
void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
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
    orderByTitle(DBGrid1, column);
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Localizar1Click();
}

// isHidden tells whether the panel itself was hidden by Open. isVisible would also be false
// whenever the dialog around it is not yet on screen.
void TF_PesquisaGlobal2::FormShow()
{
    if (!Panel1->isHidden() && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus(); // list only: Enter in the list confirms
}

// Word_Search is tested before the panel that contains it, so that its own handler is reached.
// Enter on the other panel controls, the radio buttons included, also searches; in the list it
// confirms. Elsewhere false is returned.
bool TF_PesquisaGlobal2::enterPressed(QWidget* widget, const QKeyEvent& key)
{
    if (widget == Word_Search)
        ui::runGuarded(this, [this, &key] { Word_SearchKeyDown(key.key()); });
    else if (Panel1->isAncestorOf(widget))
        ui::runGuarded(this, [this] { Localizar1Click(); });
    else if (widget == DBGrid1 || DBGrid1->isAncestorOf(widget))
        ui::runGuarded(this, [this, &key] { DBGrid1KeyDown(key.key()); });
    else
        return false;
    return true;
}

} // namespace kavro::lookup
