/*
 * Looks up a value in a SELECT passed by the caller, with an optional first order and with any
 * ROWID column kept from view. Open wraps and opens the statement, prepares the search lists and
 * leaves the style in Tag, from which FormShow chooses the focus. Each reset of the grid's model
 * with an open query leads to QueryAfterOpen, which sizes and hides columns again. A search ends
 * by offering the first row to confirmLoneRow.
 */
#include "C_PesquisaGlobal5.h"

#include "LookupUi.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kavro::lookup {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : LocalizarDialog("F_PesquisaGlobal5", parent)
{
    resize(540, 438);
    move(209, 128);
}

void TF_PesquisaGlobal5::makeParts()
{
    makeQuery();
    buildToolBar();

    makeSearchPanel(54);
    makeSearchFields(Panel1, 150);
    makeCaseButtons(Panel1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(ComboBox2);
    searchRow->addWidget(Word_Search, 1);
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(RadioMaiuscula);
    caseRow->addWidget(RadioMinuscula);
    caseRow->addWidget(RadioIdentico);
    caseRow->addStretch();
    stackRows(Panel1, searchRow, caseRow);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, RadioMinuscula);
    setTabOrder(RadioMinuscula, RadioIdentico);

    DBGrid1 = makeDbGrid();
    DBGrid1->setGridStyle(Qt::SolidLine);

    makeLocalizarMenus();
    showMenuOn(this, PopupMenu1);
    showMenuOn(DBGrid1, PopupMenu1);
    showMenuOn(Word_Search, PopupMenu2);

    stackParts(DBGrid1);

    connectCommon();
    connectLocaliza();
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard(this, [this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &ui::DbGrid::titleClicked, this,
            [this](int column) { ui::runGuarded(this, [this, column] { DBGrid1TitleClick(column); }); });
    // After the grid has rebuilt its columns from the newly opened query.
    connect(DBGrid1->queryModel(), &QAbstractItemModel::modelReset, this, [this] {
        // A reset that finds the query closed is passed over, since QueryAfterOpen works on the
        // columns of an open one.
        if (Query->active())
            ui::runGuarded(this, [this] { QueryAfterOpen(); });
    });

    watchKeys();
}

// OrderField is quoted as a whole, so it must be one column name without a direction or a list.
// Blank text adds no order.
QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    Query->close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), whereAnchor(), orderAnchor()};
    const QString order = trimBlanks(OrderField);
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(order);
    Query->setStatement(lookupStatement(lines));
    const QueryCloser closeOnExit(Query);
    Query->open();

    showSearch(Style == pgWordSearch);
    if (Style == pgWordSearch) {
        ComboBox1->clear();
        // ROWID is removed only after the default is selected, because DefaultField counts it.
        // With ID, ROWID, NOME and DefaultField 3, index 2 selects NOME; removing index 1 then
        // moves NOME to index 1, still selected.
        int rowId = -1;
        for (const auto& field : Query->fields()) {
            ComboBox1->addItem(field.name);
            if (field.name.toUpper() == QStringLiteral("ROWID"))
                rowId = ComboBox1->count() - 1;
        }
        selectFromOne(ComboBox1, DefaultField);
        if (rowId >= 0) {
            // The selection stays on its column; a default on ROWID itself leaves none.
            const bool onRowId = ComboBox1->currentIndex() == rowId;
            ComboBox1->removeItem(rowId);
            if (onRowId)
                ComboBox1->setCurrentIndex(-1);
        }
        selectFromOne(ComboBox2, DefaultOperator);
        Tag = 1;
    } else {
        // Set on both branches, or a value left by an earlier call would send the focus to a
        // hidden search field.
        Tag = 0;
    }

    return confirmedValue(ResultField, DBGrid1);
}

// A missing "OrderField" gives empty text and so no order, while missing numbers are read as 0.
QVariant TF_PesquisaGlobal5::OpenWith(const QVariantMap& settings)
{
    return Open(settings.value(QStringLiteral("SQL")).toString(), settings.value(QStringLiteral("ResultField")).toInt(),
                settings.value(QStringLiteral("DefaultField")).toInt(),
                settings.value(QStringLiteral("DefaultOperator")).toInt(),
                styleSetting(settings),
                settings.value(QStringLiteral("OrderField")).toString());
}

// The inner block ends the wait cursor before a row can be confirmed. The index is on the first
// row and keeps the current column; with no current cell the column is -1, which max turns into 0.
void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        WaitCursor wait;
        Query->setStatement(lookupStatement(withSearch(ComboBox1, ComboBox2, caseMode())));
        Query->open();
    }
    confirmLoneRow(DBGrid1, DBGrid1->model()->index(0, std::max(0, DBGrid1->currentIndex().column())));
}

void TF_PesquisaGlobal5::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    orderByTitle(DBGrid1, column);
}

// Selecting the text left from an earlier search lets new typing replace it.
void TF_PesquisaGlobal5::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// The hidden state is set for each column, not just for ROWID: a position hidden for one query may
// hold an ordinary column in the next and must be shown again. The name is compared without regard
// to case.
void TF_PesquisaGlobal5::QueryAfterOpen()
{
    DBGrid1->resizeColumnsToContents();
    const auto& columns = DBGrid1->queryModel()->columns();
    for (int c = 0; c < int(columns.size()); ++c)
        DBGrid1->setColumnHidden(c, columns[c].fieldName.toUpper() == QStringLiteral("ROWID"));
}

QAbstractItemView* TF_PesquisaGlobal5::listView() const
{
    return DBGrid1;
}

} // namespace kavro::lookup
