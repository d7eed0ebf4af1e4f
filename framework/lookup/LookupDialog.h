#pragma once
// The frame every lookup dialog shares: the tool strip with OK and Cancela, the search panel
// with its text box, the query, the two context menus, the routing of Enter, Esc and F3 and
// the display step. Each dialog builds its own parts around these in its constructor, in the
// order its controls take the focus, and says what a search is and where Enter goes.

#include "LookupText.h"
#include "platform/ui/FirstUse.h"

#include <QDialog>
#include <QVariant>

class QAbstractItemView;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QModelIndex;
class QToolBar;
class QToolButton;

namespace kavro::db {
class Query;
}
namespace kavro::ui {
class DbGrid;
}

namespace kavro::lookup {

class LookupDialog : public QDialog, public ui::BuiltOnFirstUse {
    Q_OBJECT
public:
    // Event handlers every dialog has.
    virtual void FormShow() = 0;
    virtual void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();

protected:
    ui::FirstUse<QFrame> Panel_ToolBar{this};
    ui::FirstUse<QFrame> Panel_TopToolBar{this};
    ui::FirstUse<QFrame> Bevel_Panel{this};
    ui::FirstUse<QToolButton> B_OK{this};
    ui::FirstUse<QToolButton> B_Cancela{this};
    ui::FirstUse<QToolButton> B_Tabela{this};
    ui::FirstUse<QFrame> Panel1{this};
    ui::FirstUse<QLineEdit> Word_Search{this};
    ui::FirstUse<QMenu> PopupMenu1{this};
    ui::FirstUse<QAction> Pesquisar1{this};
    ui::FirstUse<QAction> N1{this};
    ui::FirstUse<QAction> OK1{this};
    ui::FirstUse<QAction> Cancela1{this};
    ui::FirstUse<QMenu> PopupMenu2{this};
    ui::FirstUse<db::Query> Query{this};

    // Names the dialog `name`, captioned "Pesquisa ".
    LookupDialog(const char* name, QWidget* parent);

    // The search that F3 and the list's menu run while it is enabled.
    virtual void search() = 0;
    // A key without modifiers pressed in one of the dialog's own widgets; true when it is used.
    // By default Enter goes to enterPressed, Esc cancels and F3 searches, wherever the focus is.
    virtual bool routeKey(QWidget* widget, const QKeyEvent& key);
    virtual bool enterPressed(QWidget* widget, const QKeyEvent& key);

    // The white strip with its tool bar, named `barName`.
    QToolBar* openToolBar(const char* barName);
    // OK and Cancela, made before any button the dialog adds next so that they come first in
    // the focus order; closeToolBar puts them on the bar.
    void addDialogButtons(QToolBar* bar);
    // OK, Cancela, the separator (named `separatorName`), `extra` after it when given, and the
    // hidden Tabela button; `extraAction` receives the action that shows and hides `extra`.
    QAction* closeToolBar(QToolBar* bar, const char* separatorName, QToolButton* extra = nullptr,
                          QAction** extraAction = nullptr);
    // The search panel, `height` pixels high.
    void makeSearchPanel(int height);
    // The query on Data_Base, and a grid showing it whose titles can be clicked.
    void makeQuery();
    ui::DbGrid* makeDbGrid();
    // The list's menu (search, OK, Cancela) and the search panel's, with its single item.
    QAction* makeMenus(const QString& searchCaption, const char* findName, const QString& findCaption);
    // Tool strip, search panel, `grid` taking the spare height, then `footer` when given.
    void stackParts(QWidget* grid, QWidget* footer = nullptr);
    // OK, Cancela and the list's menu items to their handlers.
    void connectCommon();
    // Every key pressed in the dialog passes through eventFilter first.
    void watchKeys();

    // Closes the query when the lookup ends, however it ends.
    class QueryCloser {
    public:
        explicit QueryCloser(db::Query* query) : query_(query) {}
        ~QueryCloser();
        QueryCloser(const QueryCloser&) = delete;
        QueryCloser& operator=(const QueryCloser&) = delete;

    private:
        db::Query* query_;
    };
    // Runs the dialog: the value of column `resultField` (from 1) of the row current in `view`
    // once confirmed, null when cancelled. A column the query lacks raises after the dialog has
    // closed.
    QVariant confirmedValue(int resultField, const QAbstractItemView* view);
    // The "Style" setting of a call through OpenWith.
    static pgStyle styleSetting(const QVariantMap& settings);

    // The query's text with the search typed in the panel in place of the previous condition.
    QStringList withSearch(const QComboBox* column, const QComboBox* comparison, CaseMode mode) const;
    // Sorts by the clicked title of `grid`, ascending, in place of the previous order.
    void orderByTitle(ui::DbGrid* grid, int column);
    // After a search: no row leaves the list empty, a single row is confirmed at once, and with
    // several `first` becomes current and the handler stops there.
    void confirmLoneRow(QAbstractItemView* view, const QModelIndex& first);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kavro::lookup
