/*
 * Gives the application's dialogs their common behaviour: a tool bar with an exit button, a
 * context menu, Escape to leave, and Enter moving the focus on like Tab. Button, menu and shortcut
 * end in close, which QDialog routes through reject, where FormCloseQuery may refuse. Enter is
 * caught by an event filter on the whole application, which narrows the traffic down to the
 * focused control of this form and lets FormKeyPress decide. Two static members, shared by all
 * these forms, tell which screen was last shown and whether one has been created.
 */
#include "C_Form5.h"

#include "platform/ui/CxGrid.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/FlatToolButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace kavro::forms {

// Set to the form's object name on show and emptied when a form of this class is destroyed.
QString TF_Single_Form5::TelaAtual;
bool TF_Single_Form5::TelaCriada = false;

TF_Single_Form5::TF_Single_Form5(const QString& name, QWidget* parent) : TF_Global_Form5(parent)
{
    // Set first because FormShow publishes the object name as TelaAtual.
    setObjectName(name);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::Text, Qt::black);
    setPalette(black);

    // The key passed here only extends the tool tip; the working Escape shortcut belongs to the
    // Sair1 action below.
    B_Sair = addToolButton(QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a tela"), 65,
                           ui::standardGlyph(*this, QStyle::SP_DialogCloseButton), QKeySequence(Qt::Key_Escape));
    connect(B_Sair, &QToolButton::clicked, this, ui::guard(this, [this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(tr("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the shortcut works while the menu is not open
    connect(Sair1, &QAction::triggered, this, ui::guard(this, [this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    // key preview: the form sees every key before the focused control does
    qApp->installEventFilter(this);
    // Inside a constructor this runs this class's own FormCreate, even if a derived form has one
    // too; such a form calls its own step itself.
    ui::runGuarded(this, [this] { FormCreate(); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    // Removed before anything else is torn down, so no key event reaches a half-destroyed form.
    qApp->removeEventFilter(this);
    FormDestroy();
}

QToolButton* TF_Single_Form5::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                            int width, const QIcon& glyph, const QKeySequence& key)
{
    auto* button = new ui::FlatToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    // With a key the hint reads like "Fechar a tela (Esc)"; without one it stands alone.
    button->setToolTip(key.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText)));
    button->setIcon(glyph);
    // The form's font, set in full: the tool bar's style sheet would otherwise hand the button
    // the application's larger font, and the captions would no longer fit their buttons.
    QFont bold = font();
    bold.setBold(true);
    button->setFont(bold);
    // The width the form asks for, wider where a translated caption needs more (the button
    // elides a caption that does not fit).
    const int captionWidth = QFontMetrics(bold).horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 10;
    // The ampersand only marks the mnemonic and is left out of the measure. A caption 80 pixels
    // wide needs 80 + 10 = 90, so a requested 65 becomes 90, while a requested 100 stays.
    button->setFixedSize(std::max(width, captionWidth), 26);
    QPalette navy = button->palette();
    // Set group by group so that a disabled button turns grey instead of staying navy.
    navy.setColor(QPalette::Active, QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    navy.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    navy.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    button->setPalette(navy);
    ToolBar1->addWidget(button);
    return button;
}

void TF_Single_Form5::FormCreate()
{
    // Queued events run here, while the body of a derived form's constructor has yet to start.
    QCoreApplication::processEvents();
    TelaCriada = true;
}

void TF_Single_Form5::FormShow()
{
    TelaAtual = objectName();
}

void TF_Single_Form5::FormDestroy()
{
    TelaAtual.clear();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_SairClick();
}

void TF_Single_Form5::reject()
{
    // Starts as false so that the form stays open if FormCloseQuery throws before giving an
    // answer.
    bool canClose = false;
    ui::runGuarded(this, [&] { canClose = FormCloseQuery(); });
    if (canClose)
        TF_Global_Form5::reject();
}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // and do not count as showing the form anew.
    if (!event->spontaneous())
        ui::runGuarded(this, [this] { FormShow(); });
}

// Returns true when the Enter has been used up and must not reach the control.
bool TF_Single_Form5::FormKeyPress(QWidget* focused)
{
    if (auto* grid = qobject_cast<ui::DbGrid*>(focused)) {
        // Steps to the next column and wraps after the last: with 5 columns, index 2 goes to 3 and
        // index 4 goes back to 0.
        const int next = grid->selectedIndex() >= grid->columnCount() - 1 ? 0 : grid->selectedIndex() + 1;
        grid->setSelectedIndex(next);
        return false; // the grid gets the Enter too
    }
    // Multi-line editors need the Enter for a line break.
    const bool multiLine = qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused)
                           || qobject_cast<ui::CxMemo*>(focused);
    // A CxGrid's inner view holds the focus, so the grid is recognised by the view's parent.
    const bool packGridArea = qobject_cast<QAbstractItemView*>(focused) && focused->parentWidget()
                              && qobject_cast<ui::CxGrid*>(focused->parentWidget());
    if (multiLine || packGridArea)
        return false;
    focusNextChild();
    return true;
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of the whole application, so everything but key presses to a
    // visible form leaves at once.
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // only the first delivery, to the focused control of this form, counts
    if (!widget || widget != QApplication::focusWidget() || widget->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Enter passes through untouched, as do all keys other than the two Enter keys.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & Qt::ControlModifier))
        return false;
    // If FormKeyPress throws, this stays false and the key is not swallowed.
    bool swallow = false;
    ui::runGuarded(this, [&] { swallow = FormKeyPress(widget); });
    return swallow;
}

} // namespace kavro::forms
