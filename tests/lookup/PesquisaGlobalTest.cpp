// The oldest lookup: the caller's query with its bound WordSearch parameter, the title-click
// sort with its text splitting, and the confirmed row kept for GetResults.

#include "LookupFixture.h"

#include "framework/lookup/C_PesquisaGlobal.h"
#include "platform/core/Exception.h"
#include "platform/ui/DbGrid.h"
#include "support/FormParts.h"

#include <QRadioButton>
#include <QToolButton>

namespace kavro::test {
namespace {

// The parameter receives the whole LIKE pattern, wildcards included, and is compared with
// upper(cidade), so the dialog has to raise the typed text. A null city never satisfies LIKE.
const QString kByCity = QStringLiteral(
    "select codigo_cliente, razao_social, cidade from kavro_fin.cliente where upper(cidade) like :WordSearch");

// This lookup takes no arguments in Open: the caller fills the Query and the public fields
// beforehand, which prepare does for the tests.
class PesquisaGlobalFixture : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        // The base SetUp leaves five customers, each with a city. This sixth one has none, so a
        // count of 5 or 6 tells whether the city condition was applied.
        exec("insert into kavro_fin.cliente (codigo_cliente, razao_social, cidade) values (301, 'Sem Cidade', null)");
    }

    // resultField counts from 1. Pass wordSearch as false for a query without the :WordSearch
    // parameter, since the dialog otherwise tries to bind it on display.
    void prepare(const QStringList& sql, bool wordSearch = true, int resultField = 1)
    {
        part<db::Query>(dialog, "Query")->setSql(sql);
        dialog.ResultField = resultField;
        dialog.WordSearch = wordSearch;
    }

    lookup::TF_PesquisaGlobal dialog;
};

// On each backend: what the dialog finds, sorts and refuses is the database's doing.
class PesquisaGlobalTest : public OnEachBackend<PesquisaGlobalFixture> {};

KAVRO_ON_EACH_BACKEND(PesquisaGlobalTest);

TEST_P(PesquisaGlobalTest, FirstDisplayBindsABareWildcardAndSearchesBindTheTypedValue)
{
    // The same query is used for each search of this test, and only the bound value changes
    // between them.
    prepare({kByCity});
    QString firstParam;
    int firstRows = -1;
    QString startParam;
    QStringList found;
    answer([&](QDialog&) {
        // Read before anything is typed: the initial mode puts a wildcard on both sides of an
        // empty text, which gives "%%".
        firstParam = part<db::Query>(dialog, "Query")->param(QStringLiteral("WordSearch")).toString();
        firstRows = part<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount();
        part<QRadioButton>(dialog, "RadioButton2")->setChecked(true);
        // The blanks and the tab around the text are trimmed and the letters raised, so "  ab\t"
        // in the RadioButton2 mode is bound as "AB%".
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("  ab\t"));
        part<QToolButton>(dialog, "B_Pesquisa")->click();
        startParam = part<db::Query>(dialog, "Query")->param(QStringLiteral("WordSearch")).toString();
        part<QRadioButton>(dialog, "RadioButton1")->setChecked(true);
        // The quote is part of a bound value and cannot end the condition. No city contains this
        // text, so the grid must be empty.
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("' or 1=1 --"));
        QTest::keyClick(part<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
        found = columnTexts(part<ui::DbGrid>(dialog, "DBGrid1"), 0);
        part<QRadioButton>(dialog, "RadioButton3")->setChecked(true);
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("polis"));
        part<QToolButton>(dialog, "B_Pesquisa")->click();
        // Enter in the grid confirms the current row, while Enter in the search box above only
        // searched.
        QTest::keyClick(part<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open().toInt(), 104);
    EXPECT_EQ(firstParam, QStringLiteral("%%"));
    EXPECT_EQ(firstRows, 5); // every customer with a city
    EXPECT_EQ(startParam, QStringLiteral("AB%"));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(part<db::Query>(dialog, "Query")->sql(), QStringList{kByCity}); // the text never takes the value
    EXPECT_FALSE(part<db::Query>(dialog, "Query")->active());

    // The mode carries over; the text is emptied at every display.
    answer([&](QDialog&) { firstParam = part<db::Query>(dialog, "Query")->param(QStringLiteral("WordSearch")).toString(); });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_EQ(firstParam, QStringLiteral("%"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(PesquisaGlobalTest, TitleClicksToggleTheOrderAndKeepConditionAndParameter)
{
    prepare({kByCity});
    std::vector<QStringList> orders;
    QStringList texts;
    answer([&](QDialog&) {
        // In the initial mode "r" is bound as "%R%", which four cities satisfy. The titles are
        // clicked only afterwards, so each sorted list must still hold those four.
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("r"));
        part<QToolButton>(dialog, "B_Pesquisa")->click();
        for (int click = 0; click < 3; ++click) {
            clickTitle(part<ui::DbGrid>(dialog, "DBGrid1"), 2);
            orders.push_back(columnTexts(part<ui::DbGrid>(dialog, "DBGrid1"), 2));
            texts << part<db::Query>(dialog, "Query")->sql().join('\n');
        }
        // A click on a different column has to start ascending again, whatever direction the
        // previous column had reached.
        clickTitle(part<ui::DbGrid>(dialog, "DBGrid1"), 0);
        texts << part<db::Query>(dialog, "Query")->sql().join('\n');
    });
    dialog.Open();
    const QStringList ascending{"Londrina", "Niterói", "Ribeirão Preto", "Uberlândia"};
    const QStringList descending{"Uberlândia", "Ribeirão Preto", "Niterói", "Londrina"};
    // ASSERT guards the indexing below: an exception inside the handler could leave fewer than
    // three lists.
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0], ascending);
    EXPECT_EQ(orders[1], descending);
    EXPECT_EQ(orders[2], ascending);
    // Each rewrite keeps the blank before "where" and adds its own.
    const auto text = [](int blanks, const char* order) {
        // blanks is the number of spaces before "where". The caller's text has one and each click
        // adds one, so the first click gives 2, the second 3 and the fourth, on another column, 5.
        return QStringLiteral("select codigo_cliente, razao_social, cidade from kavro_fin.cliente") + QString(blanks, ' ')
               + QStringLiteral("where upper(cidade) like :WordSearch order by ") + QString::fromUtf8(order);
    };
    EXPECT_EQ(texts[0], text(2, "\"cidade\" ASC /* ORDER ASC */"));
    EXPECT_EQ(texts[1], text(3, "\"cidade\" DESC /* ORDER DESC */"));
    EXPECT_EQ(texts[3], text(5, "\"codigo_cliente\" ASC /* ORDER ASC */"));
    // The rewrites replace the text of the Query, yet the value bound by the search must still be
    // there after four of them.
    EXPECT_EQ(part<db::Query>(dialog, "Query")->param(QStringLiteral("WordSearch")).toString(), QStringLiteral("%R%"));
}

TEST_P(PesquisaGlobalTest, ACallerOrderByTheClickedNameIsDroppedFirst)
{
    // The caller's clause uses the same quoted form of the name that the dialog writes itself, so
    // a click on cidade recognises it as an existing order.
    prepare({QStringLiteral("select codigo_cliente, cidade from kavro_fin.cliente"),
             QStringLiteral("order by \"cidade\"")},
            false);
    QStringList texts;
    answer([&](QDialog&) {
        // The first click finds the clause and removes it without adding one of its own. Only the
        // second click, with no order left, appends the ascending one.
        clickTitle(part<ui::DbGrid>(dialog, "DBGrid1"), 1);
        texts << part<db::Query>(dialog, "Query")->sql().join('\n');
        clickTitle(part<ui::DbGrid>(dialog, "DBGrid1"), 1);
        texts << part<db::Query>(dialog, "Query")->sql().join('\n');
    });
    dialog.Open();
    // The line breaks are part of the expectation: the removed clause leaves one "\r\n" behind,
    // and the next rewrite puts another before its "order by".
    EXPECT_EQ(texts, (QStringList{"select codigo_cliente, cidade from kavro_fin.cliente\r\n",
                                  "select codigo_cliente, cidade from kavro_fin.cliente\r\n\r\n order by \"cidade\" ASC "
                                  "/* ORDER ASC */"}));
}

TEST_P(PesquisaGlobalTest, ASplitTheDatabaseRejectsRestoresThePreviousText)
{
    // "where" inside a column name is where the text is split.
    const QStringList sql{QStringLiteral("select codigo_cliente nowhere_code, cidade from kavro_fin.cliente")};
    // WordSearch is off, so the query shows all six customers and the later row count can prove
    // that the full list came back.
    prepare(sql, false);
    QStringList after;
    int rows = -1;
    answer([&](QDialog&) {
        // The rewrite cuts the text within nowhere_code and yields a statement the database
        // refuses. The dialog then puts back the previous text and runs it again.
        clickTitle(part<ui::DbGrid>(dialog, "DBGrid1"), 1);
        after = part<db::Query>(dialog, "Query")->sql();
        rows = part<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount();
    });
    dialog.Open();
    // The user gets a message box for this, and errors stays empty because the dialog deals with
    // the failure itself.
    EXPECT_EQ(responder.messages, QStringList{"Erro no filtro!"});
    EXPECT_EQ(after, sql);
    EXPECT_EQ(rows, 6);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(PesquisaGlobalTest, GetResultsKeepsTheLastConfirmedRow)
{
    // The condition leaves one row, so the confirmed row is known without setting a current index.
    // ResultField 2 makes Open return the name.
    prepare({QStringLiteral("select codigo_cliente, razao_social, uf from kavro_fin.cliente where codigo_cliente = 103")},
            false, 2);
    // Before the first confirmation there is no row to read from, and asking for one throws.
    EXPECT_THROW(dialog.GetResults(1), kavro::Exception);
    answer([this](QDialog&) { part<QToolButton>(dialog, "B_OK")->click(); });
    EXPECT_EQ(dialog.Open().toString(), QStringLiteral("Distribuidora Paraná Alimentos"));
    // Cancelling makes Open return null but must not clear the row kept from the confirmation
    // before it.
    answer([this](QDialog&) { part<QToolButton>(dialog, "B_Cancela")->click(); });
    EXPECT_TRUE(dialog.Open().isNull());
    // GetResults counts columns from 1 and is independent of ResultField: 1 is the code and 3 the
    // state, while 0 and 4 lie outside the three columns and throw.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 103);
    EXPECT_EQ(dialog.GetResults(3).toString(), QStringLiteral("PR"));
    EXPECT_THROW(dialog.GetResults(0), kavro::Exception);
    EXPECT_THROW(dialog.GetResults(4), kavro::Exception);
}

TEST_P(PesquisaGlobalTest, FailuresAreReportedAndTheDialogStillOpens)
{
    // Unlike TF_PesquisaGlobal5, this dialog does not throw out of Open when the caller's query
    // fails. The error goes to the handler and the dialog appears without data.
    prepare({QStringLiteral("select * from tabela_que_nao_existe where x like :WordSearch")});
    bool shown = false;
    answer([&](QDialog& d) { shown = d.isVisible(); });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_TRUE(shown);
    EXPECT_EQ(errors.size(), 1);

    // WordSearch is on but the query has no such parameter, so the failure comes from the binding
    // and the message names the missing parameter.
    prepare({QStringLiteral("select codigo_cliente from kavro_fin.cliente")});
    // The error of the first half is removed so that the count below covers the second display
    // alone.
    errors.clear();
    dialog.Open();
    ASSERT_EQ(errors.size(), 1); // the display's binding
    EXPECT_TRUE(errors[0].contains(QStringLiteral("WordSearch")));
}

} // namespace
} // namespace kavro::test
