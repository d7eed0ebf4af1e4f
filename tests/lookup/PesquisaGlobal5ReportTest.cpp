// The report lookup: the parameter record and its reset, the active-flag filter and colours,
// multi-selection marks kept in memory, and the result list.

#include "LookupFixture.h"

#include "framework/lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/CxGrid.h"
#include "support/FormParts.h"

#include <QCheckBox>
#include <QImage>
#include <QTableView>
#include <QToolButton>

namespace kavro::test {
namespace {

// Plays a person through the report lookup on each backend and checks which rows it lists, how it
// draws them and what Open hands back. A test fills parametrosPesquisa, scripts the person with
// answer, then calls Open, which runs the script and returns an empty optional when cancelled or
// failed, or else a list of texts. Open also resets the record, so each further lookup on the same
// dialog has to fill it again. Widgets are inspected inside the script, while the dialog is shown,
// and the checks come after Open returns.
const QString kCustomers = QStringLiteral(
    "select codigo_cliente, razao_social, cidade, case when ativo = 'S' then 1 else 0 end ativo from kavro_fin.cliente");
// Multi-selection needs a SEL column in the query; starting it at 0 leaves every row unmarked.
const QString kMarked = QStringLiteral(
    "select 0 sel, codigo_cliente, razao_social, case when ativo = 'S' then 1 else 0 end ativo from kavro_fin.cliente");
const QString kMessage = QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");

class PesquisaGlobal5ReportFixture : public LookupFixture {
protected:
    QTableView* view() const { return part<QTableView>(dialog, "cxGrid1DBTableView1"); }
    // View column 0 belongs to the marks, even when the query has no SEL column, so the customer
    // code is found in column 1 with either query.
    QStringList codes() const { return columnTexts(view(), 1); }
    // Sets the tick through the model, so it works on rows that are scrolled out of sight. Rows
    // count from 0 in the order listed.
    void mark(int row, bool ticked = true)
    {
        view()->model()->setData(view()->model()->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked,
                                 Qt::CheckStateRole);
    }
    // One text per row, "1" for ticked and "0" for not, so a whole pattern can be compared in one
    // check.
    QStringList marks() const
    {
        QStringList values;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            values << QString::number(view()->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
        return values;
    }
    int visibleColumns() const
    {
        int count = 0;
        for (int c = 0; c < view()->model()->columnCount(); ++c)
            count += view()->isColumnHidden(c) ? 0 : 1;
        return count;
    }
    // Has to be called before each multi-selection lookup, because Open clears these settings.
    // With kMarked, ResultField 1 gives codigo_cliente, the column after SEL: marking row 0
    // returns 101.
    void multi(const QString& sql = kMarked)
    {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialog.parametrosPesquisa.ResultField = 1;
    }

    lookup::TF_PesquisaGlobal5Report dialog;
};

// On each backend: what the dialog finds, sorts and refuses is the database's doing.
class PesquisaGlobal5ReportTest : public OnEachBackend<PesquisaGlobal5ReportFixture> {};

KAVRO_ON_EACH_BACKEND(PesquisaGlobal5ReportTest);

TEST_P(PesquisaGlobal5ReportTest, TheFirstSearchListsActiveRowsAndInactiveOnesAreDrawnRed)
{
    dialog.parametrosPesquisa.Sql = kCustomers;
    QStringList first;
    QStringList both;
    QImage picture;
    QRect selected, active, inactive;
    bool boxesShown = false;
    answer([&](QDialog&) {
        // isHidden tells whether the widget itself was hidden, whatever the state of its parents,
        // unlike isVisible.
        boxesShown = !part<QFrame>(dialog, "pnlAtivo")->isHidden() && !part<QCheckBox>(dialog, "chkAtivos")->isHidden();
        first = codes();
        // Ticking the box searches again at once, so the codes can be read on the next line
        // without pressing a button.
        part<QCheckBox>(dialog, "chkInativos")->setChecked(true);
        both = codes();
        picture = view()->viewport()->grab().toImage();
        // One row is taken for each look: row 0 is the selected one, row 1 is active and row 3,
        // customer 104, is inactive. The picture and rectangles are kept because the view is
        // hidden once the run ends.
        selected = view()->visualRect(view()->model()->index(0, 2));
        active = view()->visualRect(view()->model()->index(1, 2));
        inactive = view()->visualRect(view()->model()->index(3, 2));
    });
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_TRUE(boxesShown);
    EXPECT_EQ(first, (QStringList{"101", "102", "103"}));
    EXPECT_EQ(both, (QStringList{"101", "102", "103", "104", "105"}));

    // Leaves out the outermost pixels of the cell, where grid lines may lie. For a cell with top
    // 20 and height 20, bottom() is 39, so rows 21 to 38 are counted.
    const auto count = [&picture](const QRect& cell, auto matches) {
        int n = 0;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 1; x < cell.right(); ++x)
                n += matches(QColor(picture.pixel(x, y))) ? 1 : 0;
        return n;
    };
    // The limits for text colours are loose because smoothed letters blend with the background,
    // while the selection is a flat fill and can be matched exactly.
    const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    const auto dark = [](const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };
    const auto navy = [](const QColor& c) { return c == QColor(10, 36, 106); };
    EXPECT_GT(count(inactive, red), 0);
    EXPECT_EQ(count(inactive, dark), 0);
    EXPECT_GT(count(active, dark), 0);
    EXPECT_EQ(count(active, red), 0);
    // More than half of the cell must be navy, which only a filled background can reach, not text.
    EXPECT_GT(count(selected, navy), selected.width() * selected.height() / 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(PesquisaGlobal5ReportTest, BothBoxesUntickedShowTheMessageAndKeepTheList)
{
    dialog.parametrosPesquisa.Sql = kCustomers;
    QStringList after;
    answer([&](QDialog&) {
        // The box for inactive rows starts unticked, so clearing this one leaves neither ticked.
        part<QCheckBox>(dialog, "chkAtivos")->setChecked(false);
        after = codes();
    });
    dialog.Open();
    EXPECT_EQ(responder.messages, QStringList{kMessage});
    EXPECT_EQ(after, (QStringList{"101", "102", "103"}));
}

TEST_P(PesquisaGlobal5ReportTest, AtivoInsideALongerNameIsTakenAsTheActiveColumn)
{
    // The alias inativo_ok contains "ativo", and that is enough for the dialog to take ATIVO as
    // the name of the flag column.
    dialog.parametrosPesquisa.Sql = QStringLiteral("select codigo_cliente, razao_social, 1 inativo_ok from kavro_fin.cliente");
    QString taken;
    bool boxesShown = false;
    answer([&](QDialog&) {
        taken = dialog.parametrosPesquisa.nomeCampoAtivo;
        boxesShown = !part<QFrame>(dialog, "pnlAtivo")->isHidden() && !part<QCheckBox>(dialog, "chkInativos")->isHidden();
    });
    dialog.Open();
    EXPECT_EQ(taken, QStringLiteral("ATIVO"));
    EXPECT_TRUE(boxesShown);
    EXPECT_FALSE(errors.isEmpty()); // the query has no column of that name: its filter fails
}

TEST_P(PesquisaGlobal5ReportTest, MarkedRowsComeBackInQueryOrder)
{
    multi();
    QStringList afterSearch;
    QStringList afterButtons;
    answer([&](QDialog&) {
        // Brings in the two inactive customers, so rows 0 to 4 are 101 to 105.
        part<QCheckBox>(dialog, "chkInativos")->setChecked(true);
        mark(1);
        QTest::keyClick(view(), Qt::Key_F3); // a new search drops the marks
        afterSearch = marks();
        // All five are ticked, row 1 is cleared to give 1 0 1 1 1, and inverting that gives 0 1 0
        // 0 0.
        part<QToolButton>(dialog, "b_SelecionarTodos")->click();
        mark(1, false);
        part<QToolButton>(dialog, "b_InverterSelecao")->click();
        afterButtons = marks();
        part<QToolButton>(dialog, "b_DesmarcarTodos")->click();
        // Marked out of order on purpose: rows 4, 0 and 2 must come back as 101, 103, 105.
        mark(4);
        mark(0);
        mark(2);
        part<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_EQ(dialog.Open(), (QStringList{"101", "103", "105"}));
    EXPECT_EQ(afterSearch, (QStringList{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(afterButtons, (QStringList{"0", "1", "0", "0", "0"}));
    // Asks the database itself, to show that its count of active customers is still three after
    // all the marking.
    EXPECT_EQ(column("select count(*) from kavro_fin.cliente where ativo = 'S'"), QStringList{"3"});

    multi();
    answer([&](QDialog&) { part<QToolButton>(dialog, "B_OK")->click(); });
    // Confirming with nothing marked gives an empty list, which callers can tell from the empty
    // optional of a cancelled lookup.
    const std::optional<QStringList> none = dialog.Open();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(PesquisaGlobal5ReportTest, ALoneRowReturnsAllItsColumns)
{
    multi();
    answer([&](QDialog&) {
        // Only one name begins with "mercearia", so Enter alone closes the dialog with that row.
        // Nothing is marked, and the result is the whole row, SEL and ativo included, not just
        // ResultField.
        part<QComboBox>(dialog, "ComboBox2")->setCurrentText(QStringLiteral("Iniciado"));
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("mercearia"));
        QTest::keyClick(part<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(), (QStringList{"0", "102", "Mercearia Três Irmãos", "1"}));

    // A lone match of the display's own search is shown, not confirmed.
    dialog.parametrosPesquisa.Sql = kCustomers + QStringLiteral(" where codigo_cliente = 102");
    bool stillOpen = false;
    answer([&](QDialog& d) {
        // The script runs after the dialog is shown, so a dialog that had confirmed its single row
        // by itself would no longer be visible here.
        stillOpen = d.isVisible() && view()->model()->rowCount() == 1;
        part<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_EQ(dialog.Open(), (QStringList{"102", "Mercearia Três Irmãos", "Uberlândia", "1"}));
    EXPECT_TRUE(stillOpen);
}

TEST_P(PesquisaGlobal5ReportTest, DoubleClickMarksTheRowAndConfirms)
{
    multi();
    answer([&](QDialog&) {
        part<QCheckBox>(dialog, "chkInativos")->setChecked(true);
        // Column 2 is the name, not the tick box, so the mark on row 3 has to come from the
        // double-click itself.
        const QRect cell = view()->visualRect(view()->model()->index(3, 2));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(dialog.Open(), QStringList{"104"});
}

TEST_P(PesquisaGlobal5ReportTest, CancelAndFailuresResetTheParameters)
{
    multi();
    // Differs from the default of 3, so the check after Open can see the reset.
    dialog.parametrosPesquisa.DefaultOperator = 4;
    answer([&](QDialog&) { part<QToolButton>(dialog, "B_Cancela")->click(); });
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultOperator.toInt(), 3);

    // Without new settings the next lookup has no text: nothing comes back and the error is told.
    responder.modalRuns.clear();
    EXPECT_FALSE(dialog.Open().has_value());
    // The error list is never cleared in this test, so the expected size grows by one with each
    // failed lookup.
    EXPECT_EQ(errors.size(), 1);
    // The run list was emptied just before, so its being empty now means the lookup failed before
    // any dialog was run.
    EXPECT_TRUE(responder.modalRuns.isEmpty());

    // Multi-selection without the SEL column.
    multi(kCustomers);
    // kCustomers has no SEL column, so the lookup is refused, and the record is reset all the
    // same.
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
}

TEST_P(PesquisaGlobal5ReportTest, TheFirstDataColumnIsNeverNarrowerThanFiftyPixels)
{
    // enough columns for the grid to fit each to its contents, the first of them one letter wide
    dialog.parametrosPesquisa.Sql = QStringLiteral("select 'x' a, codigo_cliente, razao_social, cidade from kavro_fin.cliente");
    int first = 0;
    int second = 0;
    answer([&](QDialog&) {
        // Column 0 is the one for marks, which makes column 1 the first with data. Fitted to the
        // single letter x it would be far narrower, so the minimum decides its width.
        first = view()->columnWidth(1);
        second = view()->columnWidth(2);
    });
    dialog.Open();
    EXPECT_GE(first, 50);
    // A hidden column reports a width of 0, so this shows that the next column is on screen.
    EXPECT_GT(second, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(PesquisaGlobal5ReportTest, ASecondLookupShowsAllOfItsColumns)
{
    int few = 0;
    int many = 0;
    QHeaderView::ResizeMode fewMode{};
    QHeaderView::ResizeMode manyMode{};
    dialog.parametrosPesquisa.Sql = QStringLiteral("select codigo_cliente, razao_social from kavro_fin.cliente");
    answer([&](QDialog&) {
        few = visibleColumns();
        // With two columns the grid stretches them to fill its width; the second lookup, with more
        // columns, has to switch the mode to fitting the contents.
        fewMode = view()->horizontalHeader()->sectionResizeMode(1);
    });
    dialog.Open();
    dialog.parametrosPesquisa.Sql = QStringLiteral(
        "select codigo_cliente, razao_social, cidade, uf, upper(cidade) cidade_maiuscula, case when ativo = 'S' then 1 else 0 end ativo "
        "from kavro_fin.cliente");
    dialog.parametrosPesquisa.DefaultField = 1;
    QStringList offered;
    answer([&](QDialog&) {
        many = visibleColumns();
        manyMode = view()->horizontalHeader()->sectionResizeMode(2);
        for (int i = 0; i < part<QComboBox>(dialog, "ComboBox1")->count(); ++i)
            offered << part<QComboBox>(dialog, "ComboBox1")->itemText(i);
    });
    dialog.Open();
    EXPECT_EQ(few, 2);
    EXPECT_EQ(fewMode, QHeaderView::Stretch);
    // The query has six columns, but the ativo flag is not shown, which leaves five. It is missing
    // from the search choices below as well.
    EXPECT_EQ(many, 5);
    EXPECT_EQ(manyMode, QHeaderView::ResizeToContents);
    EXPECT_EQ(offered, (QStringList{"codigo_cliente", "razao_social", "cidade", "uf", "cidade_maiuscula"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace kavro::test

namespace kavro::test {
namespace {

TEST_P(PesquisaGlobal5ReportTest, MetaObjectCallersPassTheRecordByName)
{
    QString comparison;
    answer([&](QDialog&) {
        // The map does not name a comparison, so this reads the one the dialog falls back on.
        comparison = part<QComboBox>(dialog, "ComboBox2")->currentText();
        part<QCheckBox>(dialog, "chkInativos")->setChecked(true);
        part<QToolButton>(dialog, "B_OK")->click();
    });
    QVariant result;
    // The direct connection makes the call run in place, so the whole modal run is over and result
    // is filled when it returns. The extra parentheses keep the commas of the map from splitting
    // the macro's arguments.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        &dialog, "OpenWith", Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
        Q_ARG(QVariantMap, (QVariantMap{{"Sql", kMarked}, {"utilizaMultiplasSelecao", true}, {"ResultField", 2}}))));
    EXPECT_EQ(comparison, QStringLiteral("Contendo"));
    // With nothing marked, the variant still holds a string list, an empty one, rather than being
    // null.
    EXPECT_EQ(result, QVariant(QStringList{}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace kavro::test
