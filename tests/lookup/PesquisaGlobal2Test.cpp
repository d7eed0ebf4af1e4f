// The older generic lookup: its own comparison order, ROWID shown, no confirmation by itself.

#include "LookupFixture.h"

#include "framework/lookup/C_PesquisaGlobal2.h"
#include "platform/ui/DbGrid.h"

#include <QRadioButton>
#include <QToolButton>

namespace kavro::test {
namespace {

using lookup::pgWordSearch;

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
        for (int i = 0; i < dialog.ComboBox2->count(); ++i)
            comparisons << dialog.ComboBox2->itemText(i);
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            offered << dialog.ComboBox1->itemText(i);
        firstOffered = dialog.ComboBox2->currentText();
        rowIdShown = !dialog.DBGrid1->isColumnHidden(0);
        dialog.ComboBox1->setCurrentText(QStringLiteral("razao_social"));
        dialog.Word_Search->setText(QStringLiteral("mercearia"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        rows = dialog.DBGrid1->model()->rowCount();
        lastLine = dialog.Query->sql().last();
    });
    const QVariant result = dialog.Open(
        QStringLiteral("select rowid, codigo_cliente, razao_social from kavro_fin.cliente"), 2, 1, 1, pgWordSearch);
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(comparisons, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(offered, (QStringList{"rowid", "codigo_cliente", "razao_social"}));
    EXPECT_EQ(firstOffered, QStringLiteral("Contendo"));
    EXPECT_TRUE(rowIdShown);
    EXPECT_EQ(rows, 1); // a lone match stays on screen
    EXPECT_EQ(lastLine, QStringLiteral("/* Clausula ORDER BY */"));

    // Enter in the grid confirms the current row; the panel's button searches.
    answer([&](QDialog&) {
        dialog.ComboBox1->setCurrentText(QStringLiteral("razao_social"));
        dialog.ComboBox2->setCurrentText(QStringLiteral("Finalizado"));
        dialog.Word_Search->setText(QStringLiteral("jorge"));
        dialog.B_Pesquisa->click();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(QStringLiteral("select codigo_cliente, razao_social from kavro_fin.cliente"), 1, 2, 1,
                          pgWordSearch)
                  .toInt(),
              105);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace kavro::test
