/*
 * Checks the behaviour that screens inherit from TF_Single_Form5: what Enter does in different
 * controls, how a screen closes, the shared name of the current screen, and captions too long for
 * a tool button. SampleForm supplies the controls and answers the closing question through
 * mayClose, counting in asked how often it was put. Keyboard tests go through showActive() first,
 * since focus needs an active window.
 */
#include "framework/forms/C_Form5.h"
#include "platform/db/Query.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FlatToolButton.h"

#include <QLineEdit>

#include <functional>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kavro::forms::TF_Single_Form5;

namespace {

// A screen with the controls Enter treats differently: two edits, a memo and a platform grid.
class SampleForm : public TF_Single_Form5 {
public:
    // Creation order matters: it is Qt's default tab order, so focus goes from first to second and
    // then to memo.
    explicit SampleForm(const QString& name = QStringLiteral("F_Amostra")) : TF_Single_Form5(name)
    {
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        memo = new kavro::ui::CxMemo(this);
        grid = new kavro::ui::DbGrid(this);
        query.setSql({"select 1"});
        // Three columns let the selection move forward twice and then wrap. The tests look at
        // column indexes, not at data, so these names need not be fields of the query.
        std::vector<kavro::ui::GridColumn> columns(3);
        columns[0].fieldName = "a";
        columns[1].fieldName = "b";
        columns[2].fieldName = "c";
        grid->setQuery(&query, columns);
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, grid})
            bodyLayout()->addWidget(w);
    }

    QLineEdit* first;
    QLineEdit* second;
    kavro::ui::CxMemo* memo;
    kavro::ui::DbGrid* grid;
    kavro::db::Query query;
    // what the screen answers when asked whether it may close
    bool mayClose = true;
    int asked = 0;

protected:
    bool FormCloseQuery() override
    {
        ++asked;
        return mayClose;
    }
};

// Key presses and focusWidget() depend on the window being active, so this waits for it. A failed
// ASSERT here leaves this function only; the calling test goes on.
void showActive(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

} // namespace

TEST(BaseForm, EnterInAnEditMovesOnAndInsertsNothing)
{
    SampleForm form;
    showActive(form);
    form.first->setFocus();
    form.first->setText("123");
    QTest::keyClick(form.first, Qt::Key_Return);
    EXPECT_EQ(form.first->text(), "123");
    EXPECT_EQ(QApplication::focusWidget(), form.second);
    // Key_Enter is the numeric keypad's key and Key_Return the main one; both must move the focus.
    QTest::keyClick(form.second, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

TEST(BaseForm, EnterInTheMemoStartsANewLine)
{
    SampleForm form;
    showActive(form);
    form.memo->setFocus();
    QTest::keyClicks(form.memo, "000000100001");
    QTest::keyClick(form.memo, Qt::Key_Return);
    QTest::keyClicks(form.memo, "000000100002");
    EXPECT_EQ(form.memo->lineCount(), 2);
    // Lines count from zero, so line(1) is the second.
    EXPECT_EQ(form.memo->line(1), "000000100002");
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

TEST(BaseForm, EnterInAGridStepsItsColumnsAndWrapsAround)
{
    SampleForm form;
    showActive(form);
    form.grid->setFocus();
    form.grid->setSelectedIndex(0);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(form.grid, Qt::Key_Return);
        seen.push_back(form.grid->selectedIndex());
    }
    // Starting at column 0, four presses give 1, 2, back to 0, then 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(QApplication::focusWidget(), form.grid);
}

TEST(BaseForm, EscapeAndTheExitButtonCloseTheScreenAlike)
{
    SampleForm form;
    showActive(form);
    form.first->setFocus();
    QSignalSpy finished(&form, &QDialog::finished);
    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(finished.count(), 1);

    // The same form is shown again after closing, so the spy's count carries over and reaches 2
    // with the second close.
    showActive(form);
    auto* exit = form.findChild<QToolButton*>("B_Sair");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "&Sair");
    EXPECT_EQ(exit->toolTip(), "Fechar a tela (Esc)");
    exit->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(finished.count(), 2);
}

// However it is closed, a screen is asked first, and one that says no stays open.
TEST(BaseForm, EveryWayOfClosingAsksTheScreenFirst)
{
    SampleForm form;
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Escape", [&] { QTest::keyClick(form.first, Qt::Key_Escape); }},
        {"Sair", [&] { form.findChild<QToolButton*>("B_Sair")->click(); }},
        {"the window's close button", [&] { form.close(); }},
        {"reject", [&] { form.reject(); }},
    };
    // Each way is tried twice on one form: refused, it must stay visible; allowed, it must go.
    for (const auto& [way, close] : ways) {
        showActive(form);
        form.first->setFocus();
        form.mayClose = false;
        form.asked = 0;
        close();
        EXPECT_TRUE(form.isVisible()) << way;
        // Exactly one question per attempt, even where one way of closing is carried out through
        // another.
        EXPECT_EQ(form.asked, 1) << way;
        form.mayClose = true;
        close();
        EXPECT_FALSE(form.isVisible()) << way;
    }
}

TEST(BaseForm, TelaAtualNamesTheLastScreenShownUntilAnyIsDestroyed)
{
    // TelaAtual is static and may still hold a name from an earlier test. Constructing a form
    // leaves it empty; showing one fills it.
    TF_Single_Form5::TelaAtual.clear();
    auto a = std::make_unique<SampleForm>("F_Primeira");
    EXPECT_TRUE(TF_Single_Form5::TelaCriada);
    EXPECT_EQ(TF_Single_Form5::TelaAtual, "");
    auto b = std::make_unique<SampleForm>("F_Segunda");
    a->show();
    EXPECT_EQ(TF_Single_Form5::TelaAtual, "F_Primeira");
    b->show();
    EXPECT_EQ(TF_Single_Form5::TelaAtual, "F_Segunda");
    a.reset(); // another screen goes away: the name is cleared whatever it was
    EXPECT_EQ(TF_Single_Form5::TelaAtual, "");
    EXPECT_TRUE(b->isVisible());
}

TEST(BaseForm, AToolButtonTooNarrowForItsCaptionElidesItInsideItself)
{
    SampleForm form;
    auto* exit = qobject_cast<kavro::ui::FlatToolButton*>(form.findChild<QToolButton*>("B_Sair"));
    ASSERT_NE(exit, nullptr);
    exit->setText(QStringLiteral("Validar &Código de Barras"));
    const QString shown = exit->shownCaption();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Val"))) << shown.toStdString();
    // The ampersand marks the shortcut letter and is not drawn, so it is removed before the text
    // is measured. The copy is needed because remove() changes the string.
    EXPECT_LE(exit->fontMetrics().horizontalAdvance(QString(shown).remove('&')), exit->captionRect().width());
    EXPECT_TRUE(exit->rect().contains(exit->captionRect()));
}
