// The generic lookup through its widgets, on a real host database: searches, re-sorting, ROWID,
// confirmation rules, hostile values and failures.

#include "LookupFixture.h"

#include "framework/lookup/C_PesquisaGlobal5.h"
#include "platform/core/Exception.h"
#include "platform/ui/DbGrid.h"
#include "support/FormParts.h"

#include <QRadioButton>
#include <QToolButton>

namespace kavro::test {
namespace {

using lookup::pgSingle;
using lookup::pgWordSearch;
using lookup::TF_PesquisaGlobal5;

// Grid columns count from 0 (code, name, city), but the result and search positions given to Open
// count from 1, so result 1 is codigo_cliente and result 2 is razao_social. The text has no ORDER
// BY. A test that depends on row positions therefore passes an order field to Open.
const QString kCustomers = QStringLiteral("select codigo_cliente, razao_social, cidade from kavro_fin.cliente");

// Each test scripts the dialog first: the lambda handed to answer runs while Open is showing it. A
// lambda that confirms nothing makes Open return a null value. The dialog is a member, so its
// widgets and Query can still be read after Open returns.
class PesquisaGlobal5Fixture : public LookupFixture {
protected:
    // The base SetUp has to come first, because the customers go into the database it prepares.
    // After both calls the table holds ten rows, 101 to 105 and 201 to 205, and the expected codes
    // below depend on that.
    void SetUp() override
    {
        LookupFixture::SetUp();
        addCustomers();
    }

    // Types `value` for column razao_social with the comparison `op` and presses Localizar.
    void find(const QString& op, const QString& value, QRadioButton* mode = nullptr)
    {
        (mode ? mode : part<QRadioButton>(dialog, "RadioMaiuscula"))->setChecked(true);
        // The mode button was set just before this, on every call, with RadioMaiuscula as the
        // fallback. A search thus never inherits the mode an earlier one left checked.
        search(part<QComboBox>(dialog, "ComboBox1"), QStringLiteral("razao_social"), part<QComboBox>(dialog, "ComboBox2"), op, part<QLineEdit>(dialog, "Word_Search"), value);
        part<QToolButton>(dialog, "B_Localiza")->click();
    }

    // Column 1 is razao_social only for kCustomers; a query that selects its columns in another
    // order needs its own columnTexts call.
    QStringList names() const { return columnTexts(part<ui::DbGrid>(dialog, "DBGrid1"), 1); }

    // One instance serves every Open of a test, so later displays also show what the dialog keeps
    // from earlier ones.
    TF_PesquisaGlobal5 dialog;
};

// On each backend: what the dialog finds, sorts and refuses is the database's doing.
class PesquisaGlobal5Test : public OnEachBackend<PesquisaGlobal5Fixture> {};
// On the embedded database alone: a column named ROWID, which only Oracle and SQLite have.
class PesquisaGlobal5RowId : public PesquisaGlobal5Fixture {};

// TEST_P bodies run only for an instantiated suite. The ROWID suite uses TEST_F and so needs no
// line here.
KAVRO_ON_EACH_BACKEND(PesquisaGlobal5Test);

TEST_P(PesquisaGlobal5Test, ALoneMatchClosesAtOnceWithItsValue)
{
    // Nothing here clicks B_OK, so a non-null result can only come from the dialog confirming the
    // single matching row itself.
    answer([this](QDialog&) { find(QStringLiteral("Iniciado"), QStringLiteral("mercearia")); });
    const QVariant code = dialog.Open(kCustomers, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(code.toInt(), 102);
    // The data set must be closed once Open has returned.
    EXPECT_FALSE(part<db::Query>(dialog, "Query")->active());
}

TEST_P(PesquisaGlobal5Test, SeveralMatchesLeaveTheFirstCurrentAndNoneLeavesAnEmptyGrid)
{
    QStringList afterAb;
    // Starting at -1 makes a handler that never ran fail the checks, since both the first row and
    // an empty grid are expected to read 0.
    int currentAfterAb = -1;
    QString condition;
    int rowsAfterNothing = -1;
    answer([&](QDialog&) {
        find(QStringLiteral("Iniciado"), QStringLiteral("ab"));
        afterAb = names();
        currentAfterAb = part<ui::DbGrid>(dialog, "DBGrid1")->currentIndex().row();
        // With this one-line caller text, index 4 is the line of the Query that holds the search
        // condition. It is read before the next search rewrites it.
        condition = part<db::Query>(dialog, "Query")->sql().at(4);
        find(QStringLiteral("Contendo"), QStringLiteral("nada assim"));
        rowsAfterNothing = part<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount();
    });
    EXPECT_TRUE(dialog.Open(kCustomers, 1, 2, 1, pgWordSearch).isNull());
    EXPECT_EQ(condition, QStringLiteral("WHERE Upper(\"razao_social\") LIKE 'AB%' "));
    // No order field was passed, so the row order is up to the database. The sort is
    // case-sensitive and puts capitals first, which is why "Abelha" precedes "abacaxi" in the
    // expected list.
    afterAb.sort();
    EXPECT_EQ(afterAb, (QStringList{"Abelha Mel Ltda", "abacaxi Distribuidora"}));
    EXPECT_EQ(currentAfterAb, 0);
    EXPECT_EQ(rowsAfterNothing, 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(PesquisaGlobal5Test, ASecondSearchReplacesTheFirstAndOkReturnsTheCurrentRow)
{
    QStringList text;
    answer([&](QDialog&) {
        // Three searches in a row would pile up conditions if each one only appended. The middle
        // one must not match exactly one row, because a lone match closes the dialog before the
        // third search.
        find(QStringLiteral("Contendo"), QStringLiteral("ltda"));
        find(QStringLiteral("Finalizado"), QStringLiteral("s.a."));
        find(QStringLiteral("Contendo"), QStringLiteral("ltda"));
        text = part<db::Query>(dialog, "Query")->sql();
        // Row 1 is made current so that B_OK has to return the selected row and not simply the
        // first.
        part<ui::DbGrid>(dialog, "DBGrid1")->setCurrentIndex(part<ui::DbGrid>(dialog, "DBGrid1")->model()->index(1, 0));
        part<QToolButton>(dialog, "B_OK")->click();
    });
    const QVariant code = dialog.Open(kCustomers, 1, 2, 1, pgWordSearch, QStringLiteral("codigo_cliente"));
    // count compares whole lines while filter looks for a part of a line, so together they require
    // one marker line and one condition line after three searches.
    EXPECT_EQ(text.count(QStringLiteral("/* Clausula WHERE */")), 1);
    EXPECT_EQ(text.filter(QStringLiteral("WHERE Upper")).size(), 1);
    EXPECT_EQ(text.last(), QStringLiteral("ORDER BY \"codigo_cliente\""));
    // Ltda rows in code order: 101, 104, 202; the second one.
    EXPECT_EQ(code.toInt(), 104);
}

TEST_P(PesquisaGlobal5Test, HostileValuesStayInsideTheirLiteral)
{
    // At most one of the two expectations is filled in: several matches are listed in codes, a
    // lone match goes in confirmed, and both stay empty when nothing matches.
    struct Case {
        const char* op;
        QString value;
        QList<int> codes; // matching rows, when the search leaves the dialog open
        int confirmed;    // the code of a lone match, 0 if none
    };
    // The default mode raises a to z in the typed value, so "'Ávila" is searched as "'ÁVILA" and
    // finds 203, while "d'ávila" keeps its small á. The last value differs from all ten names, so
    // "<>" must list the whole table.
    const std::vector<Case> cases{
        {"Contendo", QStringLiteral("d'ávila"), {}, 0},                  // á is not raised: no match
        {"Contendo", QStringLiteral("'Ávila"), {}, 203},                 // apostrophe searched literally
        {"=", QStringLiteral("x' or '1'='1"), {}, 0},                    // no always-true condition
        {"Contendo", QStringLiteral("'; delete from kavro_fin.cliente; --"), {}, 0},
        {"=", QStringLiteral("DESCONTO 50% ATACADO"), {}, 204},          // "=" takes % literally
        {"=", QStringLiteral("DESCONTO 5% ATACADO"), {}, 0},
        {"Contendo", QStringLiteral("50%"), {}, 204},
        {"<>", QStringLiteral("') or 1=1 or ('"), {101, 102, 103, 104, 105, 201, 202, 203, 204, 205}, 0},
    };
    for (const Case& c : cases) {
        QList<int> codes;
        answer([&](QDialog&) {
            find(QString::fromLatin1(c.op), c.value);
            // A lone match has already closed the dialog at this point. The visibility test then
            // ends the loop at once and codes stays empty, as the table of cases expects.
            for (int row = 0; dialog.isVisible() && row < part<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount(); ++row)
                codes << part<ui::DbGrid>(dialog, "DBGrid1")->model()->index(row, 0).data().toInt();
        });
        // Ordering by code makes the collected list comparable element by element on each backend.
        const QVariant result =
            dialog.Open(kCustomers, 1, 2, 1, pgWordSearch, QStringLiteral("codigo_cliente"));
        // A null result converts to 0, which is how a case without a lone match is written.
        EXPECT_EQ(result.toInt(), c.confirmed) << c.op << " " << c.value.toStdString();
        EXPECT_EQ(codes, c.codes) << c.op << " " << c.value.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The value carrying a delete statement was searched like the others, so all ten customers
    // must still be there.
    EXPECT_EQ(column("select count(*) from kavro_fin.cliente"), QStringList{"10"});
}

TEST_P(PesquisaGlobal5Test, OnlyAToZChangeCase)
{
    // Only the a and the o of "ação" are raised, giving "AçãO". The ç and ã stay small, so the
    // name written with "AÇÃO" is not found.
    answer([this](QDialog&) { find(QStringLiteral("Contendo"), QStringLiteral("ação")); });
    EXPECT_TRUE(dialog.Open(kCustomers, 1, 2, 1, pgWordSearch).isNull());
    EXPECT_TRUE(statements.last().contains(QStringLiteral("LIKE '%AçãO%'")));

    // RadioIdentico compares the text as typed, so the accented capitals match and 205 is the lone
    // result.
    answer([this](QDialog&) { find(QStringLiteral("Contendo"), QStringLiteral("AÇÃO"), part<QRadioButton>(dialog, "RadioIdentico")); });
    EXPECT_EQ(dialog.Open(kCustomers, 1, 2, 1, pgWordSearch).toInt(), 205);

    // RadioMinuscula lowers both sides: "MERCEARIA" becomes "mercearia" and the column is wrapped
    // in Lower.
    answer([this](QDialog&) { find(QStringLiteral("Iniciado"), QStringLiteral("MERCEARIA"), part<QRadioButton>(dialog, "RadioMinuscula")); });
    EXPECT_EQ(dialog.Open(kCustomers, 1, 2, 1, pgWordSearch).toInt(), 102);
    // The statements recorded for the server carry a cast to text inside Lower, and those for the
    // embedded database do not, hence two expected forms.
    EXPECT_TRUE(statements.last().contains(onServer() ? QStringLiteral("WHERE Lower(cast(\"razao_social\" as text)) LIKE 'mercearia%'")
                                                      : QStringLiteral("WHERE Lower(\"razao_social\") LIKE 'mercearia%'")));
}

TEST_F(PesquisaGlobal5RowId, RowIdIsHiddenAndNotOfferedButCounted)
{
    // ROWID is placed first on purpose: it occupies position 1 for Open and column 0 in the grid,
    // although the user sees neither.
    const QString sql = QStringLiteral("select rowid, codigo_cliente, razao_social from kavro_fin.cliente");
    QStringList offered;
    bool hidden = false;
    bool hiddenAfterSearch = false;
    QString chosen;
    answer([&](QDialog&) {
        for (int i = 0; i < part<QComboBox>(dialog, "ComboBox1")->count(); ++i)
            offered << part<QComboBox>(dialog, "ComboBox1")->itemText(i);
        chosen = part<QComboBox>(dialog, "ComboBox1")->currentText();
        hidden = part<ui::DbGrid>(dialog, "DBGrid1")->isColumnHidden(0);
        // A search runs the query again, so the column must still be hidden afterwards and not
        // only on first display.
        find(QStringLiteral("Contendo"), QStringLiteral("a"));
        hiddenAfterSearch = part<ui::DbGrid>(dialog, "DBGrid1")->isColumnHidden(0);
        part<QToolButton>(dialog, "B_OK")->click();
    });
    // Search position 3 selects razao_social only if the hidden ROWID is counted; among the two
    // offered names it would be out of range. Result position 1 returns the ROWID itself.
    const QVariant rowId = dialog.Open(sql, 1, 3, 1, pgWordSearch);
    EXPECT_EQ(offered, (QStringList{"codigo_cliente", "razao_social"}));
    EXPECT_EQ(chosen, QStringLiteral("razao_social"));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(hiddenAfterSearch);
    EXPECT_FALSE(part<ui::DbGrid>(dialog, "DBGrid1")->isColumnHidden(1));
    EXPECT_GE(rowId.toInt(), 1);

    answer([&](QDialog&) { chosen = part<QComboBox>(dialog, "ComboBox1")->currentText(); });
    // Search position 1 now points at ROWID, which is not in the list, so no column is preselected
    // and the current text is empty.
    dialog.Open(sql, 1, 1, 1, pgWordSearch);
    EXPECT_EQ(chosen, QString()); // the default named ROWID itself
}

TEST_P(PesquisaGlobal5Test, TitleClickAfterASearchKeepsTheConditionAndSortsAscending)
{
    QStringList cities;
    QStringList again;
    answer([&](QDialog&) {
        find(QStringLiteral("Contendo"), QStringLiteral("ltda"));
        // The lookup was opened in code order, so a list sorted by city shows that the click
        // replaced that order. Three rows out of ten show that the "ltda" condition survived.
        clickTitle(part<ui::DbGrid>(dialog, "DBGrid1"), 2);
        cities = columnTexts(part<ui::DbGrid>(dialog, "DBGrid1"), 2);
        // A second click on the same title must leave the order ascending; TF_PesquisaGlobal, by
        // contrast, toggles it.
        clickTitle(part<ui::DbGrid>(dialog, "DBGrid1"), 2);
        again = columnTexts(part<ui::DbGrid>(dialog, "DBGrid1"), 2);
    });
    dialog.Open(kCustomers, 1, 2, 1, pgWordSearch, QStringLiteral("codigo_cliente"));
    EXPECT_EQ(cities, (QStringList{"Anápolis", "Assis", "Ribeirão Preto"}));
    EXPECT_EQ(again, cities);
}

TEST_P(PesquisaGlobal5Test, CloseBoxAndCancelReturnNull)
{
    answer([](QDialog& d) { d.close(); });
    EXPECT_TRUE(dialog.Open(kCustomers, 1, 2, 1, pgSingle).isNull());
    answer([this](QDialog&) { part<QToolButton>(dialog, "B_Cancela")->click(); });
    EXPECT_TRUE(dialog.Open(kCustomers, 1, 2, 1, pgSingle).isNull());
    // Escape goes to the widget that has the focus, as a real key press would, and must still
    // reach the dialog. The dialog itself is the target only when nothing has the focus.
    answer([](QDialog& d) { QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape); });
    EXPECT_TRUE(dialog.Open(kCustomers, 1, 2, 1, pgSingle).isNull());
}

TEST_P(PesquisaGlobal5Test, KeysAndModes)
{
    // Word search: the focus starts in the search box; Enter there searches.
    bool panelShown = false;
    bool buttonShown = false;
    QWidget* focused = nullptr;
    // Visibility and focus are read inside the handler because they only mean something while the
    // dialog is on screen.
    answer([&](QDialog&) {
        panelShown = !part<QFrame>(dialog, "Panel1")->isHidden();
        buttonShown = part<QToolButton>(dialog, "B_Localiza")->isVisible();
        focused = dialog.focusWidget();
        // search fills in the fields without clicking B_Localiza, unlike find, so the Enter key
        // below is what starts the search.
        search(part<QComboBox>(dialog, "ComboBox1"), QStringLiteral("razao_social"), part<QComboBox>(dialog, "ComboBox2"), QStringLiteral("Iniciado"),
               part<QLineEdit>(dialog, "Word_Search"), QStringLiteral("empório"));
        part<QRadioButton>(dialog, "RadioIdentico")->setChecked(true);
        QTest::keyClick(part<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.Open(kCustomers, 1, 2, 1, pgWordSearch).isNull()); // É is not é: no row
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(focused, part<QLineEdit>(dialog, "Word_Search"));

    // List only: no panel, F3 does nothing, Enter in the grid confirms.
    int statementsBefore = 0;
    int statementsAfterF3 = 0;
    // This handler reuses the variables of the first part, so the checks on the first display have
    // to stay above it.
    answer([&](QDialog&) {
        panelShown = !part<QFrame>(dialog, "Panel1")->isHidden();
        buttonShown = part<QToolButton>(dialog, "B_Localiza")->isVisible();
        focused = dialog.focusWidget();
        // Opening the lookup already runs statements, so F3 is judged by comparing the counts
        // before and after it and not by a fixed number.
        statementsBefore = int(statements.size());
        QTest::keyClick(part<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_F3);
        statementsAfterF3 = int(statements.size());
        // In code order the rows are 101, 102, 103 and so on, so index 2 is customer 103. Result
        // position 2 then returns that customer's name.
        part<ui::DbGrid>(dialog, "DBGrid1")->setCurrentIndex(part<ui::DbGrid>(dialog, "DBGrid1")->model()->index(2, 0));
        QTest::keyClick(part<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kCustomers, 2, 2, 1, pgSingle, QStringLiteral("codigo_cliente")).toString(),
              QStringLiteral("Distribuidora Paraná Alimentos"));
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(buttonShown);
    EXPECT_EQ(focused, part<ui::DbGrid>(dialog, "DBGrid1"));
    EXPECT_EQ(statementsAfterF3, statementsBefore);
}

TEST_P(PesquisaGlobal5Test, SearchStateCarriesOverAndTheOrderFieldIsOneQuotedName)
{
    // The handler changes the mode and the text without searching, so what is found after Open is
    // purely what the widgets kept.
    answer([this](QDialog&) {
        part<QRadioButton>(dialog, "RadioMinuscula")->setChecked(true);
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("texto"));
    });
    dialog.Open(kCustomers, 1, 2, 1, pgWordSearch);
    EXPECT_TRUE(part<QRadioButton>(dialog, "RadioMinuscula")->isChecked());
    EXPECT_EQ(part<QLineEdit>(dialog, "Word_Search")->text(), QStringLiteral("texto"));
    EXPECT_TRUE(part<QToolButton>(dialog, "B_Localiza")->isEnabled());

    // The whole text is one name, which the database does not know: it refuses the order
    // instead of reading a second column out of it (or the name as a string).
    try {
        // The name is trimmed and each inner quote doubled before it is wrapped in quotes. The
        // result is one identifier that contains the text of a second column, and not two sort
        // columns.
        dialog.Open(kCustomers, 1, 2, 1, pgWordSearch, QStringLiteral(" razao_social\" desc, \"cidade "));
        ADD_FAILURE() << "an order by an unknown name was accepted";
    } catch (const kavro::Exception& error) {
        // Each backend words the refusal differently, but both name the whole text, which proves
        // it was read as a single identifier.
        EXPECT_TRUE(error.message().contains(onServer() ? QStringLiteral("column \"razao_social\" desc, \"cidade\" does not exist")
                                                        : QStringLiteral("no such column: razao_social\" desc, \"cidade")))
            << error.message().toStdString();
    }
    EXPECT_EQ(part<db::Query>(dialog, "Query")->sql().last(), QStringLiteral("ORDER BY \"razao_social\"\" desc, \"\"cidade\""));
    EXPECT_EQ(responder.modalRuns.size(), 1); // the refused lookup was never shown
}

TEST_P(PesquisaGlobal5Test, AValueWithAControlCharacterIsSearchedWithoutIt)
{
    // The null character splits "mercearia" in two. It is dropped before the search, so the prefix
    // is whole again and finds 102.
    answer([this](QDialog&) { find(QStringLiteral("Iniciado"), QStringLiteral("merce") + QChar(0) + QStringLiteral("aria")); });
    EXPECT_EQ(dialog.Open(kCustomers, 1, 2, 1, pgWordSearch).toInt(), 102);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The result alone would not show what was sent, so each recorded statement is checked as
    // well.
    for (const QString& sql : statements)
        EXPECT_FALSE(sql.contains(QChar(0)));
}

TEST_P(PesquisaGlobal5Test, ASearchWithNoColumnChosenIsRefusedByTheDatabase)
{
    int rows = -1;
    answer([&](QDialog&) {
        // Open preselects column 3, cidade, and this clears the choice. The condition is then
        // built on an empty column name, which each backend rejects in its own words.
        part<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(-1);
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("x"));
        part<QToolButton>(dialog, "B_Localiza")->click();
        rows = part<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount();
    });
    dialog.Open(kCustomers, 1, 2, 3, pgWordSearch);
    // ASSERT stops the test here, because the next check indexes errors[0].
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(onServer() ? QStringLiteral("zero-length delimited identifier")
                                              : QStringLiteral("no such column")))
        << errors[0].toStdString();
    EXPECT_EQ(rows, 0);
}

TEST_P(PesquisaGlobal5Test, FailuresReachTheHandler)
{
    // A faulty caller text fails in Open before the dialog is shown.
    EXPECT_THROW(dialog.Open(QStringLiteral("select * from tabela_que_nao_existe"), 1, 1, 1, pgSingle),
                 kavro::Exception);
    // No modal run means the exception left Open before anything was displayed.
    EXPECT_TRUE(responder.modalRuns.isEmpty());

    // A condition the database rejects: reported, the dialog stays open with an empty grid and
    // the next search rewrites the condition.
    int rowsAfterFailure = -1;
    answer([&](QDialog&) {
        // Without a comparison chosen the condition is not valid SQL. This failure arrives in
        // errors and does not throw out of Open, so the same handler can go on to search again.
        part<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(-1);
        part<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("x"));
        part<QToolButton>(dialog, "B_Localiza")->click();
        rowsAfterFailure = part<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount();
        find(QStringLiteral("Iniciado"), QStringLiteral("mercearia"));
    });
    // The second search returning 102 shows that the rejected condition did not stay in the Query.
    EXPECT_EQ(dialog.Open(kCustomers, 1, 2, 1, pgWordSearch).toInt(), 102);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(rowsAfterFailure, 0);
    // Qt keeps override cursors on a stack, so a null pointer means that each one set during the
    // searches, including the failed one, was taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A result column outside the row fails after the dialog has closed.
    answer([this](QDialog&) { part<QToolButton>(dialog, "B_OK")->click(); });
    // The query has three columns, so result position 4 does not exist. The dialog is displayed
    // and confirmed normally, and the error appears only when the value is fetched.
    EXPECT_THROW(dialog.Open(kCustomers, 4, 2, 1, pgSingle), kavro::Exception);
}

} // namespace
} // namespace kavro::test
