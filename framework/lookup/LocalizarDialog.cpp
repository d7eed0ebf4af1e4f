/*
 * Supplies the search controls of the lookups that have a Localizar button and leads each way of
 * starting a search to the derived form's B_LocalizaClick. The derived makeParts calls the
 * building methods, and connectLocaliza must come after the tool bar, the fields and the menus
 * exist. Enter in the text box and the menu item go through Localizar1Click, while F3 arrives
 * through search.
 */
#include "LocalizarDialog.h"

#include "LookupUi.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

namespace kavro::lookup {

namespace {
// The order is part of the callers' interface, since DefaultOperator picks an entry by its
// position from 1: 3 is "Contendo" and 4 is "=". A new entry belongs at the end.
QStringList comparisons()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}
} // namespace

void LocalizarDialog::Localizar1Click()
{
    B_LocalizaClick();
    listView()->setFocus();
}

// Governs the button alone: Enter and F3 call the search directly, so they also run it with an
// empty text.
void LocalizarDialog::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void LocalizarDialog::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Localizar1Click();
}

void LocalizarDialog::search()
{
    B_LocalizaClick();
}

bool LocalizarDialog::enterPressed(QWidget* widget, const QKeyEvent& key)
{
    if (widget == Word_Search)
        ui::runGuarded(this, [this, &key] { Word_SearchKeyDown(key.key()); });
    else
        ui::runGuarded(this, [this] { OK1Click(); });
    return true;
}

void LocalizarDialog::buildToolBar()
{
    ToolBar2 = openToolBar("ToolBar2");
    Panel2 = whitePanel("Panel2", ToolBar2);
    Panel2->setFixedSize(1, 24);
    ToolBar2->addWidget(Panel2);
    addDialogButtons(ToolBar2);
    B_Localiza = toolButton("B_Localiza", tr("&Localizar"), ToolBar2);
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Localiza->setEnabled(false);
    // Needs addDialogButtons to have run, as OK and Cancela are placed here; it also hands back
    // the action showSearch uses to hide the button.
    ToolButton2 = closeToolBar(ToolBar2, "ToolButton2", B_Localiza, &localizaAction_);
}

void LocalizarDialog::makeSearchFields(QWidget* parent, int columnWidth)
{
    const SearchFields fields = searchFields(parent, columnWidth, comparisons());
    ComboBox1 = fields.column;
    ComboBox2 = fields.comparison;
    Word_Search = fields.text;
}

// Radio buttons with the same parent exclude one another, so all three must stay in one panel.
void LocalizarDialog::makeCaseButtons(QWidget* parent)
{
    RadioMaiuscula = new QRadioButton(tr("&Maiúsculas"), parent);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(tr("Mi&núsculas"), parent);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(tr("&Idêntico"), parent);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
}

void LocalizarDialog::makeLocalizarMenus()
{
    Localizar1 = makeMenus(tr("&Localizar"), "Localizar1", tr("Localizar"));
}

void LocalizarDialog::connectLocaliza()
{
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard(this, [this] { B_LocalizaClick(); }));
    connect(Localizar1, &QAction::triggered, this, ui::guard(this, [this] { Localizar1Click(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, ui::guard(this, [this] { Word_SearchChange(); }));
}

void LocalizarDialog::showSearch(bool on)
{
    buildParts(); // the Localizar button's action is reached directly
    localizaAction_->setVisible(on);
    Panel1->setVisible(on);
    // Pesquisar1Click tests this state, which is what stops F3 while the panel is hidden.
    Pesquisar1->setEnabled(on);
}

CaseMode LocalizarDialog::caseMode() const
{
    return caseModeOf(RadioMaiuscula, RadioMinuscula);
}

} // namespace kavro::lookup
