/*
 * Shows the rows of a query prepared by the caller and returns one column of the row the user
 * confirms. Open runs the dialog; FormShow sets up the search panel from WordSearch, binds the
 * pattern and opens the query. Later searches bind a new pattern and reopen the same statement,
 * while a title click rewrites its ORDER BY. The SQL, its parameters, ResultField and WordSearch
 * must be set before Open, and a confirmed row stays in Results for GetResults.
 */
#include "C_PesquisaGlobal.h"

#include "LookupText.h"
#include "LookupUi.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::lookup {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {
QString searchParam()
{
    return QStringLiteral("WordSearch");
}
// The SQL comment is a marker: OrdenaPorColuna looks for this exact text after the column name to
// learn that the last click sorted ascending. Change the text in one place only, here, or the
// toggle stops working.
QString ascending()
{
    return QStringLiteral(" ASC /* ORDER ASC */");
}
QString descending()
{
    return QStringLiteral(" DESC /* ORDER DESC */");
}
} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : LookupDialog("F_PesquisaGlobal", parent)
{
    resize(426, 336);
    centerOnScreen(this);
}

void TF_PesquisaGlobal::makeParts()
{
    makeQuery();
    ToolBar1 = openToolBar("ToolBar1");
    addDialogButtons(ToolBar1);
    ToolButton1 = closeToolBar(ToolBar1, "ToolButton1");

    makeSearchPanel(62);
    Label1 = new QLabel(tr("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(tr("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    // Matches the fallback in bindSearchValue, which searches anywhere in the text unless one of
    // the other two is checked.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(tr("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new QRadioButton(tr("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = toolButton("B_Pesquisa", tr("&Pesquisar"), Panel1);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(Label1);
    modeRow->addWidget(RadioButton1);
    modeRow->addWidget(RadioButton2);
    modeRow->addWidget(RadioButton3);
    modeRow->addStretch();
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Word_Search, 1);
    searchRow->addWidget(B_Pesquisa);
    stackRows(Panel1, modeRow, searchRow);

    DBGrid1 = makeDbGrid();

    Pesquisar2 = makeMenus(tr("&Pesquisar"), "Pesquisar2", tr("&Localizar"));
    showMenuOn(DBGrid1, PopupMenu1);
    // The panel's menu serves its controls too.
    showMenuOn(Panel1, PopupMenu2);
    showMenuOn(Word_Search, PopupMenu2);

    stackParts(DBGrid1);

    connectCommon();
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guard(this, [this] { B_PesquisaClick(); }));
    connect(Pesquisar2, &QAction::triggered, this, ui::guard(this, [this] { Pesquisar2Click(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard(this, [this] { DBGrid1DblClick(); }));
    // The columns take the width of their contents at every opening.
    connect(DBGrid1->queryModel(), &QAbstractItemModel::modelReset, DBGrid1, &QTableView::resizeColumnsToContents);
    connect(DBGrid1, &ui::DbGrid::titleClicked, this,
            [this](int column) { ui::runGuarded(this, [this, column] { DBGrid1TitleClick(column); }); });

    watchKeys();
}

// The closer is declared first so that its destructor runs last, after the row's values have been
// copied out of the query.
QVariant TF_PesquisaGlobal::Open()
{
    const QueryCloser closeOnExit(Query);
    setResult(0);
    // A result other than 1 gives a null value and leaves Results holding the row confirmed
    // earlier.
    if (ui::execModal(*this) != 1)
        return {};
    const int row = currentRowOf(DBGrid1);
    QVariantList values;
    for (int c = 0; c < int(Query->fields().size()); ++c)
        values << Query->value(row, c);
    Results = values;
    // Checked after Results is stored, so the row can still be read through GetResults when
    // ResultField is wrong. The message counts from zero: ResultField 4 on a row of 3 columns
    // reports index 3.
    if (ResultField < 1 || ResultField > values.size())
        throw Exception(tr("Índice de lista fora dos limites (%1)").arg(ResultField - 1));
    return values[ResultField - 1];
}

// Without "ResultField" the first column is returned, and without "WordSearch" the search panel
// stays hidden. In that case a WordSearch parameter in the SQL needs its value in "Params", since
// FormShow binds it only when searching is on.
QVariant TF_PesquisaGlobal::OpenWith(const QVariantMap& settings)
{
    Query->close();
    Query->setSql(settings.value(QStringLiteral("SQL")).toStringList());
    const QVariantMap params = settings.value(QStringLiteral("Params")).toMap();
    for (auto it = params.begin(); it != params.end(); ++it)
        Query->setParam(it.key(), it.value());
    ResultField = settings.value(QStringLiteral("ResultField"), 1).toInt();
    WordSearch = settings.value(QStringLiteral("WordSearch")).toBool();
    return Open();
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size())
        throw Exception(tr("Pesquisa: não há a coluna %1 no último registro confirmado (%2 colunas).")
                            .arg(index)
                            .arg(Results.size()));
    return Results[index - 1];
}

// Turns the typed text into a LIKE pattern, in capitals and without outer blanks. Typing " abc "
// binds %ABC% for content, ABC% for beginning and %ABC for ending. Empty text leaves only percent
// signs, which match any text that is not null. A statement without the parameter raises an error
// before anything is bound.
void TF_PesquisaGlobal::bindSearchValue()
{
    bool found = false;
    for (const QString& name : Query->paramNames())
        found = found || name.compare(searchParam(), Qt::CaseInsensitive) == 0;
    if (!found)
        throw db::EDatabaseError(tr("%1: Parâmetro '%2' não encontrado").arg(Query->objectName(), searchParam()));
    const QString value = trimBlanks(asciiUpper(Word_Search->text()));
    const QString percent = QStringLiteral("%");
    QString bound = percent + value + percent;
    if (RadioButton2->isChecked())
        bound = value + percent;
    else if (RadioButton3->isChecked())
        bound = percent + value;
    Query->setParam(searchParam(), bound);
}

// Running the statement again is what makes a newly bound pattern take effect.
void TF_PesquisaGlobal::reopen()
{
    Query->close();
    Query->open();
}

// Clearing the text before binding makes the first listing unfiltered, whichever mode is still
// checked from an earlier use. The pattern must be bound before reopen. With WordSearch off, the
// query runs with the parameters the caller gave.
void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        bindSearchValue();
    } else {
        Panel1->hide();
        DBGrid1->setFocus(); // Enter in the list confirms
    }
    reopen();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    bindSearchValue();
    WaitCursor wait;
    reopen();
}

void TF_PesquisaGlobal::search()
{
    B_PesquisaClick();
}

// Moves the focus to the list so that a second Enter confirms the current row, as routeKey
// arranges. If the search raises, the focus stays where it was.
void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    OrdenaPorColuna(DBGrid1, column);
}

// Cuts the statement into head, condition and order, then joins it again with the clicked column
// as its order. Clicking one column repeatedly gives ASC, DESC, ASC; a different column starts
// with ASC, because the marker is not found behind its name.
void TF_PesquisaGlobal::OrdenaPorColuna(ui::DbGrid* grid, int column)
{
    WaitCursor wait;
    db::Query* query = grid && grid->queryModel() ? grid->queryModel()->query() : nullptr;
    if (!query)
        return;
    const auto& columns = grid->queryModel()->columns();
    if (column < 0 || column >= int(columns.size()))
        return;
    const QString fieldName = columns[column].fieldName;

    // The whole text, each line ended by CR LF, split at the first "where" and "order by"
    // wherever they stand (also inside a name or a subquery).
    const QStringList previousLines = query->sql();
    QString text;
    for (const QString& line : previousLines)
        text += line + QStringLiteral("\r\n");
    // Used only to find the keywords. The offsets are applied to the original text, so lowering
    // must not change its length.
    const QString lowered = asciiLower(text);
    const qsizetype where = lowered.indexOf(QStringLiteral("where"));
    const qsizetype order = lowered.indexOf(QStringLiteral("order by"));
    // Leaves out the CR LF added after the last line.
    const qsizetype textEnd = text.size() - 2;

    QString head = text;
    if (where >= 0)
        head = text.left(where);
    else if (order >= 0)
        head = text.left(order);
    QString condition;
    if (where >= 0) {
        // Skips the five letters of "where" and one separator. In "where A = 1 order by B" the
        // condition runs from 6 up to 12, giving "A = 1 " before trimming; the order part likewise
        // starts at 12 + 9 = 21, at "B".
        const qsizetype start = where + 6;
        const qsizetype end = order >= 0 ? order : textEnd;
        condition = text.mid(start, std::max<qsizetype>(0, end - start));
    }
    QString orderPart;
    if (order >= 0) {
        const qsizetype start = order + 9;
        orderPart = text.mid(start, std::max<qsizetype>(0, textEnd - start));
    }

    QString sorted = head;
    if (!condition.isEmpty())
        sorted += QStringLiteral(" where ") + trimBlanks(condition);
    const QString name = quotedName(fieldName);
    const bool wasAscending = text.contains(QStringLiteral(" order by ") + name + ascending());
    if (orderPart != name)
        sorted += QStringLiteral(" order by ") + name + (wasAscending ? descending() : ascending());

    // The parameter values stay with the query when its text changes.
    query->setSql({sorted});
    // When the sorted statement fails, the user is told, the previous text is put back and
    // reopened so the list keeps its rows, and EAbort replaces the error already reported. If the
    // previous text fails to open too, that error leaves here instead.
    try {
        query->close();
        query->open();
    } catch (const Exception&) {
        ui::showMessage(ui::MessageIcon::Error, tr("Erro no filtro!"), this);
        query->setSql(previousLines);
        query->close();
        query->open();
        throw EAbort();
    }
}

// Returns true for a key it has taken. Enter searches from the panel but confirms from the list,
// so the place of the focus decides; Esc cancels and F3 calls Pesquisar1Click only from the list.
// The ancestor test also covers the grid's inner widgets, such as its viewport.
bool TF_PesquisaGlobal::routeKey(QWidget* widget, const QKeyEvent& key)
{
    const bool inPanel = Panel1->isAncestorOf(widget);
    const bool inGrid = widget == DBGrid1 || DBGrid1->isAncestorOf(widget);
    if (inPanel) {
        if (isEnter(key))
            ui::runGuarded(this, [this] { Pesquisar2Click(); });
        // Esc and F3 do nothing while the focus is in the search panel.
        return isEnter(key) || key.key() == Qt::Key_Escape || key.key() == Qt::Key_F3;
    }
    if (!inGrid)
        return false;
    if (isEnter(key))
        ui::runGuarded(this, [this] { OK1Click(); });
    else if (key.key() == Qt::Key_Escape)
        ui::runGuarded(this, [this] { Cancela1Click(); });
    else if (key.key() == Qt::Key_F3)
        ui::runGuarded(this, [this] { Pesquisar1Click(); });
    else
        return false;
    return true;
}

} // namespace kavro::lookup
