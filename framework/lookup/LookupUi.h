#pragma once
// Widget helpers shared by the lookup dialogs: the white tool bar strip, flat buttons, context
// menu items and the database-wait cursor.

#include <QKeySequence>
#include <QString>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace kavro::lookup {

QFrame* whitePanel(const char* name, QWidget* parent);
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
