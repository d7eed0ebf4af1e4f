/*
 * Takes db::Query through its life on each backend: open, read fields, close, change parameters,
 * reopen, append rows and run blocks of several statements. The tests get their queries from the
 * fixture's query() helper, whose queries appear in messages as Q_Teste, and read results through
 * fieldByName(). Expected values lean on rows the tests do not insert themselves: orders 1001 and
 * 1002 in pedido, and an empty caixa. Where SQLite and the server differ in error text or dialect,
 * onServer() picks the expectation.
 */
#include "DbFixture.h"

#include "platform/core/Convert.h"
#include "platform/db/DatabaseError.h"

using namespace kavro;
using kavro::test::DbFixture;

namespace {
// A type of its own gives the suite its name, which TEST_P and KAVRO_ON_EACH_BACKEND refer to.
class QueryTest : public test::OnEachBackend<DbFixture> {};
} // namespace

// A TEST_P suite runs nothing until it is instantiated, so the tests below depend on this line.
KAVRO_ON_EACH_BACKEND(QueryTest);

TEST_P(QueryTest, ReadsFieldsInEveryFormByNameWithoutRegardToCase)
{
    auto q = query("select sequencial_pedido, situacao, data_pedido, obs, 7 * 2 calc from pedido where sequencial_pedido = :pedido");
    // The value is set under PEDIDO while the text says :pedido, so parameter names must ignore
    // case just as field names do.
    q->setParam("PEDIDO", 1001.0);
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    // A whole-number key still has kind Float and a Double variant; asInteger() and asString()
    // must nevertheless give 1001 with no decimal part.
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_PEDIDO").kind(), db::FieldKind::Float);
    EXPECT_EQ(q->fieldByName("sequencial_pedido").asVariant().typeId(), QMetaType::Double);
    EXPECT_EQ(q->fieldByName("sequencial_pedido").asInteger(), 1001);
    EXPECT_EQ(q->fieldByName("sequencial_pedido").asString(), "1001");
    EXPECT_EQ(q->fieldByName("Situacao").asString(), "A");
    EXPECT_EQ(q->fieldByName("data_pedido").asDateTime(), QDateTime(QDate(2025, 3, 10), QTime(8, 30)));
    EXPECT_EQ(q->fieldByName("data_pedido").asString(), "10/03/2025 08:30:00");
    // The date read as a number must equal toDays() of the same moment, time of day included.
    EXPECT_DOUBLE_EQ(q->fieldByName("data_pedido").asFloat(), toDays(QDateTime(QDate(2025, 3, 10), QTime(8, 30))));
    // 7 * 2 is integer arithmetic in SQL, yet a computed column is also expected to be Float and
    // to read as 14.0.
    EXPECT_EQ(q->fieldByName("calc").kind(), db::FieldKind::Float);
    EXPECT_DOUBLE_EQ(q->fieldByName("calc").asFloat(), 14.0);
    EXPECT_FALSE(q->fieldByName("obs").isNull());
}

TEST_P(QueryTest, NoRowAndNullReadAsEmptyTextAndZero)
{
    auto q = query("select sequencial_pedido, situacao, data_pedido, obs from pedido where sequencial_pedido = :p");
    q->setParam("p", 1002.0);
    q->open();
    // The null below reads as empty text and as 0, so isNull() is what tells it from a stored
    // empty text or zero.
    EXPECT_TRUE(q->fieldByName("obs").isNull());
    EXPECT_EQ(q->fieldByName("obs").asString(), "");
    EXPECT_EQ(q->fieldByName("obs").asInteger(), 0);
    // No time follows the date here, unlike order 1001, whose text ends in 08:30:00.
    EXPECT_EQ(q->fieldByName("data_pedido").asString(), "11/03/2025");

    q->close();
    q->setParam("p", 9999.0);
    q->open();
    EXPECT_TRUE(q->isEmpty());
    EXPECT_TRUE(q->eof());
    // With no row the columns can still be looked up by name, because the query is open; their
    // values read as empty text and zero instead of throwing.
    EXPECT_EQ(q->fieldByName("situacao").asString(), "");
    EXPECT_EQ(q->fieldByName("sequencial_pedido").asInteger(), 0);
    EXPECT_DOUBLE_EQ(q->fieldByName("sequencial_pedido").asFloat(), 0.0);
}

TEST_P(QueryTest, UnknownFieldAndClosedQueryNameTheQueryAndTheField)
{
    auto q = query("select situacao from pedido");
    try {
        // The query has not been opened yet, so even a column that its text selects must be
        // refused.
        q->fieldByName("situacao");
        FAIL() << "a closed query has no fields";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Q_Teste: Campo 'situacao' não encontrado");
    }
    q->open();
    EXPECT_THROW(q->fieldByName("nada"), db::EDatabaseError);
}

TEST_P(QueryTest, ARepeatedNameTakesOneValueAndAMissingValueIsRefused)
{
    // :p and :P are one parameter, set once. With 1001 the condition matches 1001 and 1001 + 1 =
    // 1002, so the count is 2; were :P separate, open() would find it without a value.
    auto q = query("select count(*) n from pedido where sequencial_pedido = :p or sequencial_pedido = :P + 1");
    q->setParam("p", 1001.0);
    q->open();
    EXPECT_EQ(q->fieldByName("n").asInteger(), 2);

    auto missing = query("select * from pedido where situacao = :situacao");
    EXPECT_THROW(missing->open(), db::EDatabaseError);
    // A refused open() must leave the query inactive, not half open.
    EXPECT_FALSE(missing->active());
}

TEST_P(QueryTest, TheAliasIsFoundWithoutRegardToCase)
{
    auto q = query("select 1 x", QStringLiteral("DATA_BASE"));
    q->open();
    EXPECT_EQ(q->fieldByName("x").asInteger(), 1);
    auto unknown = query("select 1 x", QStringLiteral("Outro"));
    // An unknown alias is refused by open() and not when the query is built, which is why query()
    // stands outside the check.
    EXPECT_THROW(unknown->open(), db::EDatabaseError);
}

TEST_P(QueryTest, ReopeningInALoopFollowsTheParameters)
{
    auto q = query("select situacao from pedido where sequencial_pedido = :p");
    for (int round = 0; round < 3; ++round) {
        // Order 5 has no row, so its expected text is empty. It follows 1002, whose text is E, so
        // a row left over from the previous open would show up here.
        for (auto [pedido, situacao] : {std::pair{1001.0, "A"}, std::pair{1002.0, "E"}, std::pair{5.0, ""}}) {
            q->close();
            q->setParam("p", pedido);
            q->open();
            EXPECT_EQ(q->fieldByName("situacao").asString(), situacao);
        }
    }
}

TEST_P(QueryTest, AppendedRowsAreWrittenAtOnceAndEditsStayInMemory)
{
    auto q = query("select numero numero_caixa from caixa");
    // The lines make one statement. Its parameter is called numero_caixa, the alias given in the
    // select, because appended values are matched by the query's field names and not by the
    // table's column numero.
    q->setInsertStatement(db::Statement{{"insert into caixa", "(numero)", "values", "(:numero_caixa)"}, {}});
    q->open();
    // The row goes into the result and the insert runs in the same call. The capitals check that
    // field names ignore case, and the blanks around the digits must survive.
    q->appendRecord({{"NUMERO_CAIXA", QStringLiteral(" 000000100001 ")}});
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("numero_caixa").asString(), " 000000100001 ");

    EXPECT_EQ(committedScalar("select count(*) from caixa where numero = ' 000000100001 '"), 1);

    // Changes row 0, column 0 of the loaded result. The table gets no 'editado', and reopening
    // brings the stored text back.
    q->setValue(0, 0, QStringLiteral("editado"));
    EXPECT_EQ(q->fieldByName("numero_caixa").asString(), "editado");
    EXPECT_EQ(committedScalar("select count(*) from caixa where numero = 'editado'"), 0);

    q->close();
    q->open();
    EXPECT_EQ(q->fieldByName("numero_caixa").asString(), " 000000100001 ");
}

TEST_P(QueryTest, AfterOpenSeesTheRows)
{
    auto q = query("select * from pedido order by sequencial_pedido");
    // -1 cannot be a record count, so it would show that the callback never ran; 2 shows that the
    // rows are already loaded when it does.
    int seen = -1;
    q->afterOpen = [&](db::Query& opened) { seen = opened.recordCount(); };
    q->open();
    EXPECT_EQ(seen, 2);
}

TEST_P(QueryTest, ABlockIsAllOrNothingAndKeepsTheDatabasesMessage)
{
    // Two good inserts come before the select that fails. Both must be undone, so the count below
    // is 0 and not 2.
    auto block = query("insert into caixa values('1');\ninsert into caixa values('2');\nselect * from tabela_inexistente;");
    try {
        block->execSQL();
        FAIL() << "the block must fail";
    } catch (const db::EDatabaseError& e) {
        // The text is the database's own, without the Q_Teste prefix that the library's own
        // refusals carry.
        EXPECT_EQ(e.message(), onServer() ? "relation \"tabela_inexistente\" does not exist" : "no such table: tabela_inexistente");
    }
    auto count = query("select count(*) n from caixa");
    count->open();
    EXPECT_EQ(count->fieldByName("n").asInteger(), 0);

    auto good = query("insert into caixa values('1');\ninsert into caixa values(:v);");
    good->setParam("v", "2");
    good->execSQL();
    // The result still holds the old count of 0; it has to be closed and opened again to see the
    // two new rows.
    count->close();
    count->open();
    EXPECT_EQ(count->fieldByName("n").asInteger(), 2);
}

TEST_P(QueryTest, TheFormOfTheDatabasesDialectRunsAndTheOracleTextStaysVisible)
{
    auto q = query("unused");
    // The three texts are Oracle's, SQLite's and the server's, in that order. sql() returns the
    // first, while open() sends the one for the backend in use.
    q->setStatement(db::Statement{{"SELECT SYSDATE \"Data\" FROM DUAL"},
                                  "select '2025-01-02 03:04:05' \"Data\"",
                                  "select timestamp '2025-01-02 03:04:05' \"Data\""});
    EXPECT_EQ(q->sql(), QStringList{"SELECT SYSDATE \"Data\" FROM DUAL"});
    QStringList seen;
    // Records what is really sent, which sql() does not tell.
    database.statementMonitor = [&](const QString& text) { seen << text; };
    q->open();
    EXPECT_EQ(seen, QStringList{onServer() ? "select timestamp '2025-01-02 03:04:05' \"Data\""
                                           : "select '2025-01-02 03:04:05' \"Data\""});
    // SQLite gives the moment as text and the server as a timestamp; both must read as the same
    // QDateTime.
    EXPECT_EQ(q->fieldByName("Data").asDateTime(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
}

TEST_P(QueryTest, AStatementOfABlockMayUseATableAnEarlierOneCreates)
{
    // The table escolhidos exists only once the first statement has run, so the block's statements
    // cannot all be prepared up front. The comment after the last semicolon must not make the
    // block fail.
    auto block = query("create temp table escolhidos as select sequencial_pedido from pedido where situacao = :s;\n"
                       "insert into caixa select sequencial_pedido from escolhidos;\n"
                       "drop table escolhidos;\n-- fim\n");
    auto count = query("select count(*) n from caixa");
    for (const char* situacao : {"A", "E"}) { // the second run finds its statements prepared
        block->setParam("s", situacao);
        block->execSQL();
    }
    count->open();
    // One order has A and one has E, so each run adds one row: 1 + 1 = 2.
    EXPECT_EQ(count->fieldByName("n").asInteger(), 2);
}

TEST_P(QueryTest, AFieldKeptAfterItsQueryMovesOnStillReadsWhatItWasReadWith)
{
    auto q = query("select situacao, obs from pedido where sequencial_pedido = 1001");
    q->open();
    // This copy is taken while the query is open and must outlive the result, the new text and at
    // last the query itself.
    const db::Field situacao = q->fieldByName("situacao");
    q->close();
    q->setSql({"select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h"}); // more columns: the definitions move
    q->open();
    EXPECT_EQ(situacao.name(), "situacao");
    EXPECT_EQ(situacao.kind(), db::FieldKind::String);
    EXPECT_EQ(situacao.asString(), "A");
    // Destroys the query, so a field that merely pointed into it would now dangle.
    q.reset();
    EXPECT_EQ(situacao.name(), "situacao");
}

TEST_P(QueryTest, APlaceholderWithoutANameIsRefusedNamingTheStatement)
{
    // SQLite's @name and $name are no placeholders on a server: it refuses them as its own syntax
    struct Case { const char* sql; const char* message; bool placeholderOnServer; };
    // The bad placeholder stands alone, after a good :a, or in the second statement of a block; in
    // each place it must be found.
    for (const Case& c : {
             Case{"select ?5 x", "Q_Teste: o parâmetro ?5 do comando não tem a forma :nome", true},
             Case{"select :a x, ? y", "Q_Teste: o parâmetro ? do comando não tem a forma :nome", true},
             Case{"select :a x, $1 y", "Q_Teste: o parâmetro $1 do comando não tem a forma :nome", true},
             Case{"select :a x, @b y", "Q_Teste: o parâmetro @b do comando não tem a forma :nome", false},
             Case{"select :a x;\nselect $b y", "Q_Teste: o parâmetro $b do comando não tem a forma :nome", false},
         }) {
        auto q = query(QString::fromUtf8(c.sql));
        // With :a given a value, the refusal cannot be about a missing one. The first case has no
        // :a, so a value for an unused name must be accepted too.
        q->setParam("a", 1);
        try {
            q->open();
            ADD_FAILURE() << c.sql << " opened";
        } catch (const db::EDatabaseError& e) {
            // For @b and $b on a server the wording is the server's, so there the check is just
            // that an EDatabaseError comes.
            if (c.placeholderOnServer || !onServer()) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.sql;
            }
        }
        EXPECT_FALSE(q->active());
    }
    // placeholders that are not: inside literals, quoted names and comments
    auto plain = query("select '?5' \"a?\" -- ?\n, :a b");
    // The -- comment ends at the line break, so the :a after it is a real parameter and must
    // receive the 7.
    plain->setParam("a", 7);
    plain->open();
    EXPECT_EQ(plain->fieldByName("a?").asString(), "?5");
    EXPECT_EQ(plain->fieldByName("b").asInteger(), 7);
}

TEST_P(QueryTest, AStatementWithoutAQueryNameIsNamedByItsOwnNameOrText)
{
    // Built without query(), so it has no Q_Teste name for messages to start with, and its session
    // has to be set by hand.
    db::Query unnamed(QStringLiteral("Data_Base"));
    unnamed.setSession(session);
    db::Statement kept;
    kept.lines = QStringList{"select ?1 from pedido"};
    kept.name = "ConsultaDePedidos";
    unnamed.setStatement(kept);
    // The message is checked inside and the exception thrown on, so the test also fails if open()
    // succeeds or throws another type.
    EXPECT_THROW(
        {
            try {
                unnamed.open();
            } catch (const db::EDatabaseError& e) {
                EXPECT_TRUE(e.message().startsWith("ConsultaDePedidos: ")) << e.what();
                throw;
            }
        },
        db::EDatabaseError);
    // After setSql() the name ConsultaDePedidos no longer applies. The message starts with the
    // text itself, its two lines joined and the indent cut to one space.
    unnamed.setSql({"select *", "  from pedido where situacao = :s"});
    try {
        unnamed.open();
        FAIL() << "a parameter without value must be refused";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "select * from pedido where situacao = :s: parâmetro 's' sem valor");
    }
}
