// Where each lookup dialog puts the focus when it opens and what Enter does from there: in the
// list it confirms the current row. Tool buttons never take the focus, so Shift+Tab from the
// search box reaches another field of the search, never "Cancela" or "OK".

#include "LookupFixture.h"

#include "framework/lookup/C_PesquisaGlobal.h"
#include "framework/lookup/C_PesquisaGlobal2.h"
#include "framework/lookup/C_PesquisaGlobal5.h"
#include "framework/lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/DbGrid.h"

#include <QToolButton>

namespace kavro::test {
namespace {

using lookup::pgSingle;
using lookup::pgWordSearch;

const QString kCustomers = QStringLiteral("select codigo_cliente, razao_social from kavro_fin.cliente");

class LookupFocusTest : public LookupFixture {
protected:
    lookup::TF_PesquisaGlobal5 global5;
    lookup::TF_PesquisaGlobal2 global2;
    lookup::TF_PesquisaGlobal global;
    lookup::TF_PesquisaGlobal5Report report;
};

TEST_F(LookupFocusTest, EachDialogOpensWhereItsUserWorksAndEnterInTheListConfirms)
{
    struct Case {
        const char* what;
        std::function<QVariant()> open;
        QAbstractItemView* list;
        const char* opening; // the focused control when the dialog opens
    };
    const auto reportOpen = [this] {
        report.parametrosPesquisa.Sql = kCustomers;
        const auto values = report.Open();
        return values ? QVariant(values->value(0)) : QVariant();
    };
    const auto globalOpen = [this](bool wordSearch) {
        global.Query->setSql({kCustomers + QStringLiteral(" where upper(razao_social) like :WordSearch")});
        global.ResultField = 1;
        global.WordSearch = wordSearch;
        return global.Open();
    };
    const std::vector<Case> cases = {
        {"TF_PesquisaGlobal5 with word search", [&] { return global5.Open(kCustomers, 1, 2, 1, pgWordSearch); },
         global5.DBGrid1, "Word_Search"},
        {"TF_PesquisaGlobal5 list only", [&] { return global5.Open(kCustomers, 1, 2, 1, pgSingle); }, global5.DBGrid1,
         "DBGrid1"},
        {"TF_PesquisaGlobal2 with word search", [&] { return global2.Open(kCustomers, 1, 2, 1, pgWordSearch); },
         global2.DBGrid1, "Word_Search"},
        {"TF_PesquisaGlobal2 list only", [&] { return global2.Open(kCustomers, 1, 2, 1, pgSingle); }, global2.DBGrid1,
         "DBGrid1"},
        {"TF_PesquisaGlobal with word search", [&] { return globalOpen(true); }, global.DBGrid1, "Word_Search"},
        {"TF_PesquisaGlobal without word search", [&] { return globalOpen(false); }, global.DBGrid1, "DBGrid1"},
        {"TF_PesquisaGlobal5Report", reportOpen, report.cxGrid1DBTableView1, "Word_Search"},
    };
    for (const Case& c : cases) {
        QString opening;
        QString backwards;
        bool backwardsOnToolButton = false;
        answer([&](QDialog& dialog) {
            QApplication::setActiveWindow(&dialog);
            QWidget* focused = dialog.focusWidget();
            opening = focused ? focused->objectName() : QString();
            // Shift+Tab from the search box (in a list it moves between cells)
            if (focused && !qobject_cast<QAbstractItemView*>(focused)) {
                QTest::keyClick(focused, Qt::Key_Backtab);
                backwards = dialog.focusWidget()->objectName();
                backwardsOnToolButton = qobject_cast<QToolButton*>(dialog.focusWidget()) != nullptr;
            }
            // from the list, Enter confirms the row the list opened on
            c.list->setFocus();
            QTest::keyClick(c.list, Qt::Key_Return);
        });
        const QVariant confirmed = c.open();
        EXPECT_EQ(opening, QLatin1StringView(c.opening)) << c.what;
        EXPECT_FALSE(backwardsOnToolButton) << c.what << ": Shift+Tab reached " << backwards.toStdString();
        EXPECT_EQ(confirmed.toInt(), 101) << c.what;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LookupFocusTest, EnterOnTheOpeningFocusOfAListOnlyDialogConfirms)
{
    // nothing clicked first: the list has the focus as the dialog opens
    answer([](QDialog& dialog) { QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(global2.Open(kCustomers, 1, 2, 1, pgSingle).toInt(), 101);
    answer([](QDialog& dialog) { QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); });
    global.Query->setSql({kCustomers});
    global.WordSearch = false;
    global.ResultField = 2;
    EXPECT_EQ(global.Open().toString(), "Supermercado Bom Preço Ltda");
}

} // namespace
} // namespace kavro::test
