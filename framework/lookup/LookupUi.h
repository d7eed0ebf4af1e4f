#pragma once
// Widget helpers shared by the lookup dialogs: the white tool bar strip, flat buttons, context
// menu items, the search panel's choices and the database-wait cursor.

#include "LookupText.h"
#include "platform/ui/WhitePanel.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;
class QWidget;

namespace kavro::lookup {

using ui::whitePanel;

// The tool bar strip: a white panel 37 pixels high with a top margin, the tool bar and a rule
// along its bottom edge. Its parts are named as given.
struct ToolStrip {
    QFrame* panel;
    QFrame* top;
    QToolBar* bar;
    QFrame* bevel;
};
ToolStrip makeToolStrip(QWidget* parent, const char* barName);
QToolButton* toolButton(const char* name, const QString& caption, QWidget* parent);
// A context-menu item; its shortcut is shown in the menu, while the dialogs route the keys
// themselves (one key can mean different items depending on where the focus is).
QAction* menuItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {});
void showMenuOn(QWidget* widget, QMenu* menu);

// The search choices, created in their focus order and named ComboBox1, ComboBox2 and
// Word_Search: the column, at least `columnWidth` wide, the comparison offering `comparisons`,
// and the text box.
struct SearchFields {
    QComboBox* column;
    QComboBox* comparison;
    QLineEdit* text;
};
// The comparison list shows each comparison in the active language and keeps the one it names
// (as the search condition spells it) as the entry's data.
SearchFields searchFields(QWidget* parent, int columnWidth, const QStringList& comparisons);
// The comparison chosen in the list, as the search condition spells it.
QString comparisonOf(const QComboBox* comparison);
// Lays out `panel` as two rows, one above the other, with the search panels' margins.
void stackRows(QWidget* panel, QLayout* first, QLayout* second);
// Places the window in the middle of the primary screen's free area.
void centerOnScreen(QWidget* window);

// Selects entry `number` (from 1) of `box`; any other number leaves none selected.
void selectFromOne(QComboBox* box, int number);
// The case mode the panel's radio buttons choose; neither checked is the exact case.
CaseMode caseModeOf(const QRadioButton* upper, const QRadioButton* lower);
// The row of the view's current cell, the first row when there is none.
int currentRowOf(const QAbstractItemView* view);

bool isEnter(const QKeyEvent& event);
bool hasModifiers(const QKeyEvent& event);

// Shows the database-wait cursor while alive.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace kavro::lookup
