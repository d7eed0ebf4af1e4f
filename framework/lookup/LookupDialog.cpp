/*
 * Holds what the lookup dialogs share: the tool strip, the menus, the query, the modal run and the
 * keyboard handling. A derived form assembles the parts in its makeParts, and the buttons, menu
 * items and keys then all end in a few virtual handlers. An event filter on the dialog and its
 * children catches Enter, Escape and F3 before the focused widget does. Closing goes through done
 * with 1 for OK and 2 for Cancela, and only 1 yields a value.
 */
#include "LookupDialog.h"

#include "LookupUi.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"
#include "session/DataBase.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::lookup {

LookupDialog::LookupDialog(const char* name, QWidget* parent) : QDialog(parent)
{
    setObjectName(QLatin1StringView(name));
    setWindowTitle(tr("Pesquisa "));
}

void LookupDialog::B_OKClick()
{
    done(1);
}

void LookupDialog::B_CancelaClick()
{
    done(2);
}

void LookupDialog::OK1Click()
{
    B_OKClick();
}

void LookupDialog::Cancela1Click()
{
    B_CancelaClick();
}

// The test is needed because routeKey calls this directly for F3, where a disabled menu item would
// not block it.
void LookupDialog::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        search();
}

QToolBar* LookupDialog::openToolBar(const char* barName)
{
    const ToolStrip strip = makeToolStrip(this, barName);
    Panel_ToolBar = strip.panel;
    Panel_TopToolBar = strip.top;
    Bevel_Panel = strip.bevel;
    return strip.bar;
}

void LookupDialog::addDialogButtons(QToolBar* bar)
{
    B_OK = toolButton("B_OK", tr("&OK"), bar);
    B_Cancela = toolButton("B_Cancela", tr("&Cancela"), bar);
}

// Places the buttons made by addDialogButtons, which must have run before. The optional extra
// button follows the separator, and its action is handed out so that the caller can hide it later.
// B_Tabela is added but kept hidden.
QAction* LookupDialog::closeToolBar(QToolBar* bar, const char* separatorName, QToolButton* extra, QAction** extraAction)
{
    B_Tabela = toolButton("B_Tabela", tr("&Tabela"), bar);
    bar->addWidget(B_OK);
    bar->addWidget(B_Cancela);
    QAction* separator = bar->addSeparator();
    separator->setObjectName(QLatin1StringView(separatorName));
    if (extra) {
        // A widget on a tool bar is shown and hidden through its action.
        QAction* action = bar->addWidget(extra);
        if (extraAction)
            *extraAction = action;
    }
    bar->addWidget(B_Tabela)->setVisible(false);
    return separator;
}

void LookupDialog::makeSearchPanel(int height)
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(height);
}

// The dialog is the query's parent and so deletes it. It has to exist before makeDbGrid, which
// binds the grid to it.
void LookupDialog::makeQuery()
{
    Query = new db::Query(session::dataBase(), this);
    Query->setObjectName(QStringLiteral("Query"));
}

ui::DbGrid* LookupDialog::makeDbGrid()
{
    auto* grid = new ui::DbGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setQuery(Query);
    grid->setClickableTitles(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

// Fills both menus but returns only the item of PopupMenu2, whose handler differs by form;
// connectCommon connects the items of PopupMenu1.
QAction* LookupDialog::makeMenus(const QString& searchCaption, const char* findName, const QString& findCaption)
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, "Pesquisar1", searchCaption, Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OK1 = menuItem(PopupMenu1, "OK1", tr("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, "Cancela1", tr("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    return menuItem(PopupMenu2, findName, findCaption, Qt::Key_Return);
}

// Panel_ToolBar and Panel1 must have been made before. The grid alone has a stretch factor and
// takes the spare height; the footer may be null.
void LookupDialog::stackParts(QWidget* grid, QWidget* footer)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(grid, 1);
    if (footer)
        layout->addWidget(footer);
}

void LookupDialog::connectCommon()
{
    connect(B_OK, &QToolButton::clicked, this, ui::guard(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guard(this, [this] { B_CancelaClick(); }));
    connect(OK1, &QAction::triggered, this, ui::guard(this, [this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guard(this, [this] { Cancela1Click(); }));
    connect(Pesquisar1, &QAction::triggered, this, ui::guard(this, [this] { Pesquisar1Click(); }));
}

// Covers only the widgets that exist at this moment, so it belongs after all the others are built;
// a child added later would miss the Enter, Escape and F3 handling.
void LookupDialog::watchKeys()
{
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Closes the query however the scope is left, by a return or by an exception.
LookupDialog::QueryCloser::~QueryCloser()
{
    query_->close();
}

// Any result but 1 gives a null value. The field number counts from 1, so 2 reads column 1; a
// number outside the query's fields throws, but only after the user has confirmed. The query must
// still be open here, as the value is read from its current rows.
QVariant LookupDialog::confirmedValue(int resultField, const QAbstractItemView* view)
{
    setResult(0);
    if (ui::execModal(*this) != 1)
        return {};
    const int column = resultField - 1;
    if (column < 0 || column >= int(Query->fields().size()))
        throw Exception(tr("Índice de lista fora dos limites (%1)").arg(column));
    return Query->value(currentRowOf(view), column);
}

// Any number other than pgWordSearch becomes pgSingle, so no value outside the two reaches the
// caller.
pgStyle LookupDialog::styleSetting(const QVariantMap& settings)
{
    return settings.value(QStringLiteral("Style")).toInt() == pgWordSearch ? pgWordSearch : pgSingle;
}

// Works on a copy of the query's lines; the caller still has to pass the result to setStatement
// and open the query.
QStringList LookupDialog::withSearch(const QComboBox* column, const QComboBox* comparison, CaseMode mode) const
{
    QStringList lines = Query->sql();
    replaceCondition(lines, conditionLine(column->currentText(), mode, comparisonOf(comparison), Word_Search->text()));
    return lines;
}

void LookupDialog::orderByTitle(ui::DbGrid* grid, int column)
{
    const auto& columns = grid->queryModel()->columns();
    if (column < 0 || column >= int(columns.size()))
        return;
    const QString fieldName = columns[column].fieldName;
    WaitCursor wait;
    QStringList lines = Query->sql();
    replaceOrder(lines, fieldName);
    Query->setStatement(lookupStatement(lines));
    Query->open();
}

// No rows leave the dialog as it is, and one row is confirmed through the virtual B_OKClick, which
// a form may override to hold it back. With several rows the first becomes current and EAbort ends
// the handler, so steps a caller places after this call do not run in that case.
void LookupDialog::confirmLoneRow(QAbstractItemView* view, const QModelIndex& first)
{
    const int rows = Query->recordCount();
    if (rows == 0)
        return;
    if (rows == 1) {
        B_OKClick();
        return;
    }
    view->setCurrentIndex(first);
    throw EAbort();
}

bool LookupDialog::event(QEvent* event)
{
    // the dialog is made when the module loads, before the host has chosen the language
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Pesquisa "));
    return polishOnFirstUse(event) || QDialog::event(event);
}

void LookupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Guarded because an exception must not pass through Qt's event delivery, and FormShow may run
    // a search that throws.
    ui::runGuarded(this, [this] { FormShow(); });
}

// True tells the event filter to swallow the key. Escape is taken here so that it ends in
// B_CancelaClick with result 2, ahead of QDialog's own handling, which would reject with 0.
bool LookupDialog::routeKey(QWidget* widget, const QKeyEvent& key)
{
    if (isEnter(key))
        return enterPressed(widget, key);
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

// By default Enter is not handled and goes on to the widget; forms that search or confirm with it
// override this.
bool LookupDialog::enterPressed(QWidget*, const QKeyEvent&)
{
    return false;
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Popups (menus, drop-down lists) are windows of their own and keep their keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    const auto& key = static_cast<QKeyEvent&>(*event);
    // A combination such as Ctrl+Enter stays with the widget that has the focus.
    if (hasModifiers(key))
        return false;
    return routeKey(widget, key);
}

} // namespace kavro::lookup
