/*
 * Runs the program's SQL on a PostgreSQL server through db::Query and compares the resulting rows
 * and error texts with fixed expectations. A shipment test fills the selection table with
 * select(), executes a block by name with run(), then reads the tables back. Tests of failing
 * shipments also take a snapshot() before and after, because the block has to undo its own work.
 * The queries share the fixture's session and need the database attached in SetUp(). Expected ids,
 * counts and totals build on the rows the fixture's database starts with, so a change to that data
 * changes the numbers here.
 */
#include "PgFixture.h"

#include "framework/errors/ErrorsSql.h"
#include "framework/lookup/LookupText.h"
#include "hostdb/ServerDatabase.h"
#include "platform/db/DatabaseError.h"
#include "screens/shipping_import/ShippingStatements.h"
#include "session/SqlTexts.h"

#include <QDir>

using namespace kavro;
using test::pgExec;

namespace {

// These are compared as whole strings, accents included. The server has to report Oracle's codes
// and wording although it is PostgreSQL, even for the subquery that finds two rows.
const QString kQuantidade = QStringLiteral("ORA-20001: ATENÇÃO QUANTIDADE DE ETIQUETAS INFORMADA DIFERENTE DA QUANTIDADE DE ETIQUETAS DISPONÍVEL NO SISTEMA!");
const QString kNenhuma = QStringLiteral("ORA-20001: ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!");
const QString kDoisItens = QStringLiteral("ORA-01427: single-row subquery returns more than one row");

class ServerStatements : public test::PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        database.attach(&handle);
    }

    // Only prepares the query: the caller owns it, sets the parameters and then chooses open() or
    // execSQL(). It takes a loaded text rather than a name, so that the lookup texts built in a
    // test can use it too.
    std::unique_ptr<db::Query> statement(const db::Statement& text, const char* name)
    {
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->setSession(session);
        q->setObjectName(QLatin1StringView(name));
        q->setStatement(text);
        return q;
    }

    // Runs a block for an order; returns the database's message, empty on success.
    QString run(const char* name, const QString& pedido)
    {
        auto q = statement(shipping::shippingStatement(name), name);
        q->setParam(QStringLiteral("sequencial_pedido"), pedido);
        // Only database errors become a return value; any other exception goes on and fails the
        // test.
        try {
            q->execSQL();
        } catch (const db::EDatabaseError& e) {
            return e.message();
        }
        return {};
    }

    // The selection table as the box check leaves it, in this session.
    void select(const QStringList& lines) const
    {
        // Each call replaces the selection, and an empty list leaves the table without rows. The
        // loop below copies each line because replace() changes it in place while doubling the
        // apostrophes.
        exec("delete from kavro.clausula_in");
        for (QString line : lines)
            exec("insert into kavro.clausula_in (caracter) values ('" + line.replace('\'', "''").toStdString() + "')");
    }

    QString one(const std::string& sql) const
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }

    // What a shipment or a reversal changes, to show that a failed one changed nothing.
    QStringList snapshot() const
    {
        // string_agg gives null over no rows and leaves out null values, and joining text to a
        // null gives null. The coalesce calls keep an empty table comparable and stop a
        // half-filled selection row from vanishing: '123' with no numero and no chave reads
        // "123||". The fixed order makes two snapshots comparable as text.
        return column("select coalesce(string_agg(id_item_pedido_lote || ':' || numero_caixa, ',' order by id_item_pedido_lote), '') "
                      "from kavro_ven.item_pedido_lote")
               + column("select string_agg(numero_caixa || '=' || expedido, ',' order by id_lote_entrada) from kavro_pcp.lote_entrada")
               + column("select string_agg(sequencial_item_pedido || ':' || quantidade_expedida || '/' || peso_expedido, ',' "
                        "order by sequencial_item_pedido) from kavro_ven.item_pedido")
               + column("select coalesce(string_agg(coalesce(caracter, '') || '|' || coalesce(numero::text, '') || '|' || "
                        "coalesce(chave::text, ''), ',' order by ordem), '') from kavro.clausula_in");
    }

    // PostgreSQL does not take back a sequence number on rollback, so this is compared apart from
    // snapshot(). is_called is needed as well: a sequence at 1 whose first number is still unused
    // reads "1/false", and "1/true" once it is taken.
    QString sequence() const { return one("select last_value || '/' || is_called from kavro_ven.sq_item_pedido_lote"); }
};

} // namespace

// Every statement of the module, in the form the server gets, runs there: a query opens, a
// block runs or fails with the host's own application error. Nothing of it stays.
TEST_F(ServerStatements, EveryStatementOfTheModuleRunsOnTheServer)
{
    const std::vector<std::pair<QString, db::Statement (*)(const char*)>> folders = {
        {":/kavro_session/sql", session::sessionStatement},
        {":/kavro_framework_errors/sql", errors::errorsStatement},
        {":/kavro_screens_shipping_import/sql", shipping::shippingStatement},
    };
    int count = 0;
    for (const auto& [folder, load] : folders) {
        for (const QString& file : QDir(folder).entryList({"*.sql"}, QDir::Files)) {
            // Dropping the four characters of ".sql" gives the name the loader expects:
            // SetRole.sql is loaded as SetRole.
            const QByteArray name = file.chopped(4).toUtf8();
            const db::Statement text = load(name.constData());
            const QString server = text.textFor(db::Dialect::PostgreSQL);
            auto q = statement(text, name.constData());
            // The names are taken from the PostgreSQL text, the one that will run. The value 1000
            // is also the number of an existing order.
            for (const QString& param : db::parseSql(server).names)
                q->setParam(param, QStringLiteral("1000"));
            if (name == "SetRole") {
                q->setParam("role_name", "KAVRO_USER");
                q->setParam("role_password", QString::fromStdString(test::kPgRolePassword));
            }
            // Each statement gets a transaction of its own. After an error PostgreSQL refuses
            // further commands until the rollback, so without it one failing block would make the
            // following statements fail too.
            exec("begin");
            try {
                if (server.trimmed().startsWith("select", Qt::CaseInsensitive))
                    q->open();
                else
                    q->execSQL();
            } catch (const db::EDatabaseError& e) {
                // Failing is allowed, since 1000 need not suit every block, but only with an
                // application error. A syntax error or an unknown table has no such prefix and
                // fails the test.
                EXPECT_TRUE(e.message().startsWith("ORA-20001:")) << name.constData() << ": " << e.message().toStdString();
            }
            exec("rollback");
            ++count;
        }
    }
    // Without this the test would pass on empty resource folders, as the loops would simply not
    // run.
    EXPECT_GE(count, 20);
}

TEST_F(ServerStatements, ShipmentRecordsOneRowPerBoxAgainstItsItemAndRefreshesTheItems)
{
    // Fixed before the shipment runs, because the expected rows below contain this time as
    // data_movimentacao.
    hostdb::server::setHostSetting(server.adminConninfo(), "clock_fixed", "2026-03-05 14:30:00");
    // blanks around, a number without its leading zeros, one with a digit too many: all match
    // once trimmed and filled or cut to 12 characters
    select({"000000100001", "  000000200001 ", "123", "0000001000029"});
    ASSERT_EQ(run("Q_expedir", "1000"), "");

    // The database starts with three shipped boxes, so new rows begin at id 4. They are numbered
    // in the order of the selection, not of the box numbers.
    EXPECT_EQ(column("select id_item_pedido_lote || '|' || sequencial_item_pedido || '|' || id_lote || '|' || peso || '|' "
                     "|| numero_caixa || '|' || data_producao || '|' || sequencial_produto || '|' || quantidade || '|' "
                     "|| data_movimentacao || '|' || codigo_almoxarifado || '|' || nome_terminal || '|' || tara "
                     "from kavro_ven.item_pedido_lote where id_item_pedido_lote > 3 order by 1"),
              (QStringList{
                  "4|1|000000100001|12.5|000000100001|2026-03-01 06:10:00|1|1|2026-03-05 14:30:00|10|Importacao Expedicao|0.45",
                  "5|2|000000200001|8|000000200001|2026-03-01 07:00:00|2|1|2026-03-05 14:30:00|11|Importacao Expedicao|0.3",
                  "6|2|000000000123|8.05|000000000123|2026-03-01 07:03:00|2|1|2026-03-05 14:30:00|11|Importacao Expedicao|0.3",
                  "7|1|000000100002|12.35|000000100002|2026-03-01 06:11:00|1|1|2026-03-05 14:30:00|10|Importacao Expedicao|0.45",
              }));
    // the selection rows of the boxes' items, the items brought up to date, the boxes shipped
    EXPECT_EQ(column("select numero from kavro.clausula_in where chave = 2 order by ordem"), (QStringList{"1", "2", "2", "1"}));
    // The weights are the sums of the boxes above: 12.5 + 12.35 = 24.85 for item 1 and 8 + 8.05 =
    // 16.05 for item 2.
    EXPECT_EQ(column("select quantidade_expedida || '/' || peso_expedido from kavro_ven.item_pedido "
                     "where sequencial_pedido = 1000 order by sequencial_item_pedido"),
              (QStringList{"2/24.85", "2/16.05"}));
    EXPECT_EQ(one("select count(*) from kavro_pcp.lote_entrada where expedido = 1 and numero_caixa in "
                  "('000000100001', '000000100002', '000000200001', '000000000123')"),
              "4");
    EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_IDLE);
    EXPECT_EQ(adminOne("select count(*) from kavro_ven.item_pedido_lote"), "7") << "committed: another session sees it";
}

TEST_F(ServerStatements, AFailingShipmentNamesTheFirstFailedCheckAndRecordsNothing)
{
    struct Case {
        const char* what;
        QString pedido;
        QStringList selection;
        QString error;
    };
    // The cases pin the order of the checks: no available box at all, then the count of rows
    // against matches, then the item. Box 000000300001 is of a product that order 1000 lacks, yet
    // beside an unknown box it gives the quantity message, as two rows have one match. A box read
    // twice gets past the count check, because the error expected there is that of the item
    // lookup.
    const std::vector<Case> cases = {
        {"no selection row", "1000", {}, kNenhuma},
        {"no row matches an available box", "1000", {"999999999999", "000000100005", "000000300002"}, kNenhuma},
        {"three rows, two match", "1000", {"000000100001", "000000100002", "000000999999"}, kQuantidade},
        {"the count is checked before the item", "1000", {"000000300001", "000000999999"}, kQuantidade},
        {"a blank line counts as a row", "1000", {"000000100001", "   "}, kQuantidade},
        {"a product in no item of the order", "1000", {"000000100001", "000000300001"},
         "ORA-20001: ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1003 - Iogurte natural 170 g!"},
        {"an order that does not exist", "9999", {"000000100001"},
         "ORA-20001: ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1001 - Queijo minas frescal 500 g!"},
        {"a product in two items of the order", "1006", {"000000100001"}, kDoisItens},
        {"the same box read twice, on an order with the product in two items", "1006", {"000000100001", "000000100001"}, kDoisItens},
    };
    for (const Case& c : cases) {
        select(c.selection);
        // Taken after select(), so the selection rows must survive the failure as well. The cases
        // share one database, which works only because each leaves it as it was.
        const QStringList before = snapshot();
        const QString sequenceBefore = sequence();
        EXPECT_EQ(run("Q_expedir", c.pedido), c.error) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        // An unchanged sequence means that the block failed before it took a number for a new row.
        EXPECT_EQ(sequence(), sequenceBefore) << c.what;
        EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_IDLE) << c.what;
    }
}

TEST_F(ServerStatements, AShipmentFailingMidwayLeavesNoTraceOfItself)
{
    // the second box's row fails after the first one and the item rows were written
    pgExec(adminConn.get(), "create function public.falha() returns trigger language plpgsql as $$ begin "
                            "if new.numero_caixa = '000000200001' then raise exception 'falha no meio'; end if; return new; end $$");
    // A row trigger fires box by box, so the first box of the selection passes and the second
    // raises the error. The order of the two boxes below therefore matters.
    pgExec(adminConn.get(), "create trigger falha before insert on kavro_ven.item_pedido_lote "
                            "for each row execute function public.falha()");
    select({"000000100001", "000000200001"});
    const QStringList before = snapshot();
    EXPECT_EQ(run("Q_expedir", "1000"), "falha no meio");
    EXPECT_EQ(snapshot(), before);
    // and the same selection ships once the fault is gone
    pgExec(adminConn.get(), "drop trigger falha on kavro_ven.item_pedido_lote");
    EXPECT_EQ(run("Q_expedir", "1000"), "");
    // Three rows from the start plus the two boxes; a row left by the failed attempt would make it
    // more.
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote"), "5");
}

TEST_F(ServerStatements, ReversalDeletesEveryShippedBoxOfTheOrderAndRefreshesEveryItem)
{
    // order 1004 has three shipped boxes on its two items
    ASSERT_EQ(run("Q_Estornar", "1004"), "");
    // The three boxes of this order are the only shipped ones at the start, so the table ends up
    // empty.
    EXPECT_EQ(adminOne("select count(*) from kavro_ven.item_pedido_lote"), "0");
    EXPECT_EQ(one("select string_agg(expedido::text, ',') from kavro_pcp.lote_entrada where numero_caixa in "
                  "('000000300002', '000000300003', '000000100007')"),
              "0,0,0");
    EXPECT_EQ(column("select quantidade_expedida || '/' || peso_expedido from kavro_ven.item_pedido "
                     "where sequencial_pedido = 1004 order by 1"),
              (QStringList{"0/0", "0/0"}));

    // without shipped boxes nothing goes, and still every item is brought up to date
    exec("update kavro_ven.item_pedido set quantidade_expedida = 99 where sequencial_pedido = 1000");
    ASSERT_EQ(run("Q_Estornar", "1000"), "");
    EXPECT_EQ(column("select quantidade_expedida from kavro_ven.item_pedido where sequencial_pedido = 1000"),
              (QStringList{"0", "0"}));
}

// A lookup dialog's text, after a search and a click on a title, as the server runs it.
TEST_F(ServerStatements, LookupTextsRunOnTheServerWithTheirSearchAndOrder)
{
    using namespace kavro::lookup;
    QStringList lines{"SELECT * FROM (", "select codigo_produto, descricao from kavro_ven.produto", ")", whereAnchor(), orderAnchor()};
    replaceCondition(lines, conditionLine("descricao", CaseMode::Upper, "Contendo", "o'"));
    auto search = statement(lookupStatement(lines), "Query");
    search->open();
    EXPECT_EQ(search->recordCount(), 0) << "an apostrophe is searched for as itself";

    // This has to take the place of the first condition, not join it: nothing matches "o'", so
    // with both in force no row would come back.
    replaceCondition(lines, conditionLine("descricao", CaseMode::Upper, "Contendo", "0 g"));
    replaceOrder(lines, "descricao");
    auto sorted = statement(lookupStatement(lines), "Query");
    EXPECT_EQ(sorted->sql(), lines) << "the text the dialog edits stays Oracle's";
    sorted->open();
    QStringList rows;
    for (sorted->first(); !sorted->eof(); sorted->next())
        rows << sorted->fieldByName("codigo_produto").asString();
    // The three descriptions all contain "0 g". Their order is the reverse of the codes, so rows
    // sorted by code would not pass.
    EXPECT_EQ(rows, (QStringList{"1003", "1002", "1001"})) << "170 g, 200 g, 500 g, by description";
}
