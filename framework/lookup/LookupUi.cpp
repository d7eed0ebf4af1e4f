/*
 * Builds the widgets that lookup dialogs are assembled from and reads the user's choices back out
 * of them. The widgets made here are handed to a Qt parent, which owns them, so the returned
 * structs carry plain pointers that callers do not delete. searchFields stores each comparison's
 * untranslated spelling beside its caption and comparisonOf reads it back, which keeps the search
 * condition independent of the interface language. The key helpers and WaitCursor hold no widgets
 * and depend only on the event or the application.
 */
#include "LookupUi.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::lookup {

ToolStrip makeToolStrip(QWidget* parent, const char* barName)
{
    ToolStrip strip{};
    strip.panel = whitePanel("Panel_ToolBar", parent);
    strip.panel->setFixedHeight(37);
    auto* layout = new QVBoxLayout(strip.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    strip.top = whitePanel("Panel_TopToolBar", strip.panel);
    strip.top->setFixedHeight(5);
    layout->addWidget(strip.top);
    strip.bar = new QToolBar(strip.panel);
    strip.bar->setObjectName(QLatin1StringView(barName));
    strip.bar->setFixedHeight(28);
    strip.bar->setMovable(false);
    strip.bar->setFloatable(false);
    strip.bar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: 0px; spacing: 2px; }"));
    layout->addWidget(strip.bar);
    // The fixed heights 5 + 28 + 3 fill 36 of the panel's 37 pixels; the stretch takes the spare
    // one, so the bevel stays on the bottom edge.
    layout->addStretch();
    strip.bevel = new QFrame(strip.panel);
    strip.bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    strip.bevel->setFrameShape(QFrame::HLine);
    strip.bevel->setFrameShadow(QFrame::Sunken);
    strip.bevel->setFixedHeight(3);
    layout->addWidget(strip.bevel);
    return strip;
}

QToolButton* toolButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(60);
    // a flat button never takes the focus: Tab and Enter stay with the search and the list
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& key)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(key);
    // Shown in the menu only; the dialog routes the key to the item itself.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

void showMenuOn(QWidget* widget, QMenu* menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so destroying it drops the connection before
    // the captured pointer can dangle. popup wants screen coordinates and returns without waiting
    // for a choice.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

namespace {
// Gives tr the SearchFields context, under which the captions below are looked up.
struct SearchTexts {
    Q_DECLARE_TR_FUNCTIONS(kavro::lookup::SearchFields)
};

// tr takes literals so that the translation tools can find them; a comparison such as "=" has no
// caption and is shown as it is.
QString comparisonCaption(const QString& comparison)
{
    if (comparison == QLatin1String("Contendo"))
        return SearchTexts::tr("Contendo");
    if (comparison == QLatin1String("Iniciado"))
        return SearchTexts::tr("Iniciado");
    if (comparison == QLatin1String("Finalizado"))
        return SearchTexts::tr("Finalizado");
    return comparison;
}
} // namespace

SearchFields searchFields(QWidget* parent, int columnWidth, const QStringList& comparisons)
{
    SearchFields fields{};
    fields.column = new QComboBox(parent);
    fields.column->setObjectName(QStringLiteral("ComboBox1"));
    fields.column->setMinimumWidth(columnWidth);
    fields.comparison = new QComboBox(parent);
    fields.comparison->setObjectName(QStringLiteral("ComboBox2"));
    for (const QString& comparison : comparisons)
        fields.comparison->addItem(comparisonCaption(comparison), comparison);
    fields.text = new QLineEdit(parent);
    fields.text->setObjectName(QStringLiteral("Word_Search"));
    return fields;
}

QString comparisonOf(const QComboBox* comparison)
{
    // Entries added without data fall back to their visible text.
    const QVariant chosen = comparison->currentData();
    return chosen.isValid() ? chosen.toString() : comparison->currentText();
}

void stackRows(QWidget* panel, QLayout* first, QLayout* second)
{
    // Installs itself as the panel's layout, so the panel must not have one yet.
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(6, 3, 6, 3);
    rows->setSpacing(2);
    rows->addLayout(first);
    rows->addLayout(second);
}

void centerOnScreen(QWidget* window)
{
    // Uses the window's present size, so size it first: a 600 x 400 window on a free area of 1920
    // x 1040 at the origin moves to 959 - 299 = 660, 519 - 199 = 320.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void selectFromOne(QComboBox* box, int number)
{
    // With three entries, 1 to 3 select indexes 0 to 2, while 0 or 4 gives -1, Qt's index for no
    // selection.
    box->setCurrentIndex(number >= 1 && number <= box->count() ? number - 1 : -1);
}

CaseMode caseModeOf(const QRadioButton* upper, const QRadioButton* lower)
{
    if (upper->isChecked())
        return CaseMode::Upper;
    if (lower->isChecked())
        return CaseMode::Lower;
    return CaseMode::Exact;
}

int currentRowOf(const QAbstractItemView* view)
{
    // An empty view also yields 0, so the result does not prove that a row exists.
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.row() : 0;
}

bool isEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool hasModifiers(const QKeyEvent& event)
{
    // The keypad's Enter carries KeypadModifier; without the mask it would count as a modified
    // key.
    return (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier;
}

WaitCursor::WaitCursor()
{
    // Qt stacks override cursors, so nested instances work as long as each push is matched by the
    // one pop in the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace kavro::lookup
