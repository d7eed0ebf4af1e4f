// The older generic lookup: its own comparison order, ROWID shown, no confirmation by itself.

#include "LookupFixture.h"

#include "framework/lookup/C_PesquisaGlobal2.h"
#include "platform/ui/DbGrid.h"
#include "support/FormParts.h"

#include <QRadioButton>
#include <QToolButton>

namespace kavro::test {
namespace {

using lookup::pgWordSearch;

// Drives one dialog through two modal lookups, first reading what it offers and then confirming a
// row. The script given to answer runs inside Open, so it has to be set before the call, and what
// it sees is copied into locals for the checks that follow. The same dialog serves both lookups,
// so the second also shows that nothing left from the first gets in its way.
class PesquisaGlobal2Test : public LookupFixture {
protected:
    lookup::TF_PesquisaGlobal2 dialog;
};

TEST_F(PesquisaGlobal2Test, OffersItsComparisonsAndRowIdAndNeverConfirmsByItself)
{
    QStringList comparisons;
    QStringList offered;
    QString firstOffered;
    bool rowIdShown = false;
    int rows = -1;
    QString lastLine;
    answer([&](QDialog&) {
        for (int i = 0; i < part<QComboBox>(dialog, "ComboBox2")->count(); ++i)
            comparisons << part<QComboBox>(dialog, "ComboBox2")->itemText(i);
        for (int i = 0; i < part<QComboBox>(dialog, "ComboBox1")->count(); ++i)
            offered << part<QComboBox>(dialog, "ComboBox1")->itemText(i);
        firstOffered = part<QComboBox>(dialog, "ComboBox2")->currentText();
        // Column 0 is rowid, the first column of the select given to Open below.
        rowIdShown = !part<ui::DbGrid>(dialog, "DBGrid1")->isColumnHidden(0);
        part<QComboBox>(dialog, "ComboBox1")->setCurrentText(QStringLiteral("razao_social"));
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("mercearia"));
        QTest::keyClick(part<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
        rows = part<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount();
        // No title was clicked, so no order line follows the marker and the marker itself ends the
        // text.
        lastLine = part<db::Query>(dialog, "Query")->sql().last();
    });
    // The result field counts from 1: here 2 means codigo_cliente, which comes after rowid, while
    // the second lookup passes 1 for the same column.
    const QVariant result = dialog.Open(
        QStringLiteral("select rowid, codigo_cliente, razao_social from kavro_fin.cliente"), 2, 1, 1, pgWordSearch);
    // The script ends without confirming, so a null result proves that the single match did not
    // close the dialog with a value.
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(comparisons, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(offered, (QStringList{"rowid", "codigo_cliente", "razao_social"}));
    EXPECT_EQ(firstOffered, QStringLiteral("Contendo"));
    EXPECT_TRUE(rowIdShown);
    EXPECT_EQ(rows, 1); // a lone match stays on screen
    EXPECT_EQ(lastLine, QStringLiteral("/* Clausula ORDER BY */"));

    // Enter in the grid confirms the current row; the panel's button searches.
    answer([&](QDialog&) {
        part<QComboBox>(dialog, "ComboBox1")->setCurrentText(QStringLiteral("razao_social"));
        part<QComboBox>(dialog, "ComboBox2")->setCurrentText(QStringLiteral("Finalizado"));
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("jorge"));
        // This search goes through the button, where the first lookup used Enter in the search
        // box.
        part<QToolButton>(dialog, "B_Pesquisa")->click();
        QTest::keyClick(part<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(QStringLiteral("select codigo_cliente, razao_social from kavro_fin.cliente"), 1, 2, 1,
                          pgWordSearch)
                  .toInt(),
              105);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace kavro::test
