// Where each lookup dialog puts the focus when it opens and what Enter does from there: in the
// list it confirms the current row. Tool buttons never take the focus, so Shift+Tab from the
// search box reaches another field of the search, never "Cancela" or "OK".

#include "LookupFixture.h"

#include "framework/lookup/C_PesquisaGlobal.h"
#include "framework/lookup/C_PesquisaGlobal2.h"
#include "framework/lookup/C_PesquisaGlobal5.h"
#include "framework/lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/DbGrid.h"
#include "support/FormParts.h"

#include <QToolButton>

namespace kavro::test {
namespace {

using lookup::pgSingle;
using lookup::pgStyle;
using lookup::pgWordSearch;

const QString kCustomers = QStringLiteral("select codigo_cliente, razao_social from kavro_fin.cliente");

class LookupFocusTest : public LookupFixture {};

// Shift+Tab from `from` through the controls before it, up to the list (where Shift+Tab moves
// between cells): the names of the controls it reaches.
QStringList backwardsFrom(QDialog& dialog, QWidget* from)
{
    QStringList reached;
    QWidget* focused = from;
    for (int step = 0; step < 6 && focused && !qobject_cast<QAbstractItemView*>(focused); ++step) {
        QTest::keyClick(focused, Qt::Key_Backtab);
        focused = dialog.focusWidget();
        reached << (qobject_cast<QToolButton*>(focused) ? QStringLiteral("tool button ") : QString())
                       + (focused ? focused->objectName() : QStringLiteral("nothing"));
    }
    return reached;
}

TEST_F(LookupFocusTest, EachDialogOpensWhereItsUserWorksAndEnterInTheListConfirms)
{
    // Each case on a dialog just created, as the module's are when it loads.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<QVariant(QDialog&)> open;
        const char* list;
        const char* opening; // the focused control when the dialog opens
    };
    const auto global5 = [](pgStyle style) {
        return Case{style == pgWordSearch ? "TF_PesquisaGlobal5 with word search" : "TF_PesquisaGlobal5 list only",
                    [] { return std::make_unique<lookup::TF_PesquisaGlobal5>(); },
                    [style](QDialog& d) { return static_cast<lookup::TF_PesquisaGlobal5&>(d).Open(kCustomers, 1, 2, 1, style); },
                    "DBGrid1", style == pgWordSearch ? "Word_Search" : "DBGrid1"};
    };
    const auto global2 = [](pgStyle style) {
        return Case{style == pgWordSearch ? "TF_PesquisaGlobal2 with word search" : "TF_PesquisaGlobal2 list only",
                    [] { return std::make_unique<lookup::TF_PesquisaGlobal2>(); },
                    [style](QDialog& d) { return static_cast<lookup::TF_PesquisaGlobal2&>(d).Open(kCustomers, 1, 2, 1, style); },
                    "DBGrid1", style == pgWordSearch ? "Word_Search" : "DBGrid1"};
    };
    const auto global = [](bool wordSearch) {
        return Case{wordSearch ? "TF_PesquisaGlobal with word search" : "TF_PesquisaGlobal without word search",
                    [] { return std::make_unique<lookup::TF_PesquisaGlobal>(); },
                    [wordSearch](QDialog& d) {
                        auto& dialog = static_cast<lookup::TF_PesquisaGlobal&>(d);
                        const QString search = QStringLiteral(" where upper(razao_social) like :WordSearch");
                        part<db::Query>(dialog, "Query")->setSql({wordSearch ? kCustomers + search : kCustomers});
                        dialog.ResultField = 1;
                        dialog.WordSearch = wordSearch;
                        return dialog.Open();
                    },
                    "DBGrid1", wordSearch ? "Word_Search" : "DBGrid1"};
    };
    const Case report{"TF_PesquisaGlobal5Report", [] { return std::make_unique<lookup::TF_PesquisaGlobal5Report>(); },
                      [](QDialog& d) {
                          auto& dialog = static_cast<lookup::TF_PesquisaGlobal5Report&>(d);
                          dialog.parametrosPesquisa.Sql = kCustomers;
                          const auto values = dialog.Open();
                          return values ? QVariant(values->value(0)) : QVariant();
                      },
                      "cxGrid1DBTableView1", "Word_Search"};
    const std::vector<Case> cases = {global5(pgWordSearch), global5(pgSingle), global2(pgWordSearch), global2(pgSingle),
                                     global(true),          global(false),    report};
    for (const Case& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.make();
        QString opening;
        QStringList backwards;
        answer([&](QDialog& shown) {
            QApplication::setActiveWindow(&shown);
            QWidget* focused = shown.focusWidget();
            opening = focused ? focused->objectName() : QString();
            if (focused && !qobject_cast<QAbstractItemView*>(focused))
                backwards = backwardsFrom(shown, focused);
            // from the list, Enter confirms the row the list opened on
            auto* list = shown.findChild<QAbstractItemView*>(QLatin1StringView(c.list));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        });
        const QVariant confirmed = c.open(*dialog);
        EXPECT_EQ(opening.toStdString(), c.opening) << c.what;
        EXPECT_TRUE(backwards.filter(QStringLiteral("tool button")).isEmpty())
            << c.what << ": Shift+Tab reached " << backwards.join(", ").toStdString();
        EXPECT_EQ(confirmed.toInt(), 101) << c.what;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LookupFocusTest, EnterOnTheOpeningFocusOfAListOnlyDialogConfirms)
{
    // nothing clicked first: the list has the focus as the dialog opens
    lookup::TF_PesquisaGlobal2 global2;
    answer([](QDialog& dialog) { QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(global2.Open(kCustomers, 1, 2, 1, pgSingle).toInt(), 101);
    lookup::TF_PesquisaGlobal global;
    answer([](QDialog& dialog) { QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); });
    part<db::Query>(global, "Query")->setSql({kCustomers});
    global.WordSearch = false;
    global.ResultField = 2;
    EXPECT_EQ(global.Open().toString(), "Supermercado Bom Preço Ltda");
}

} // namespace
} // namespace kavro::test
