// The order's statements that read the shipped-box table take the same plan on a database just
// made, whose statistics were taken while that table was empty, as on one whose statistics
// describe its rows: each reaches an order's shipped boxes through the table's index on the item,
// never by reading the whole table.

#include "PgFixture.h"

#include "platform/db/postgresql/PgStatementText.h"
#include "screens/shipping_import/ShippingStatements.h"

#include <QRegularExpression>

using namespace kavro;
using test::pgExec;

namespace {

constexpr int kOrders = 500;
constexpr int kBoxes = 50000;
constexpr int kOrder = 100123;

class ServerPlans : public test::PgFixture {
protected:
    ServerPlans() : PgFixture(test::HostData::bulk(kOrders, kBoxes)) {}

    // Every box shipped, a hundred to each order, as years of work leave the table. Autovacuum is
    // kept away from the table, so that its statistics stay those the creation took.
    void shipEveryBox() const
    {
        pgExec(adminConn.get(), "alter table kavro_ven.item_pedido_lote set (autovacuum_enabled = off)");
        pgExec(adminConn.get(),
               "insert into kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, "
               "numero_caixa, data_producao, sequencial_produto, quantidade, data_movimentacao, codigo_almoxarifado, "
               "nome_terminal, tara) "
               "select nextval('kavro_ven.sq_item_pedido_lote'), 1000001 + ((b - 1) / 100) * 10 + (b - 1) % 10, "
               "lpad((10000000 + b)::text, 12, '0'), 10, lpad((10000000 + b)::text, 12, '0'), localtimestamp(0), "
               "101 + (b - 1) % 10, 1, localtimestamp(0), 10, 'Importacao Expedicao', 0.4 "
               "from generate_series(1, " + std::to_string(kBoxes) + ") b");
    }

    // The plans of the statements of each text that read the table, for one order. A bitmap scan
    // and a plain scan of the same index by the same condition read the same rows; which of the
    // two the planner picks follows its estimate of how many rows an item has, so they count as
    // one.
    QStringList plans() const
    {
        QStringList all;
        for (const char* name : {"Q_Expedicao", "Q_ItensPedido", "Q_Estornar"}) {
            const QString text = shipping::shippingStatement(name)
                                     .textFor(db::Dialect::PostgreSQL)
                                     .replace(QStringLiteral(":sequencial_pedido"), QString::number(kOrder));
            qsizetype offset = 0;
            while (const auto statement = db::nextPgStatement(text, offset)) {
                if (!statement->text.contains(QStringLiteral("kavro_ven.item_pedido_lote")))
                    continue;
                QString plan = adminColumn("explain (costs off) " + statement->text.toStdString()).join('\n');
                plan.replace(QRegularExpression(QStringLiteral("Bitmap Heap Scan on (\\S+)( \\S+)?\\n\\s*Recheck Cond: \\(([^\\n]*)\\)"
                                                               "\\n\\s*->  Bitmap Index Scan on (\\S+)\\n\\s*Index Cond: [^\\n]*")),
                             QStringLiteral("Index Scan using \\4 on \\1\\2\n Index Cond: (\\3)"));
                plan.replace(QRegularExpression(QStringLiteral("Index Only Scan")), QStringLiteral("Index Scan"));
                plan.replace(QRegularExpression(QStringLiteral("\\n\\s*")), QStringLiteral("\n"));
                all << QStringLiteral("%1:\n%2").arg(QLatin1StringView(name), plan);
            }
        }
        return all;
    }
};

} // namespace

TEST_F(ServerPlans, AFreshDatabaseReadsAnOrdersShippedBoxesAsAnAnalysedOneDoes)
{
    shipEveryBox();
    const QStringList fresh = plans();
    ASSERT_EQ(fresh.size(), 3) << "the summary, and the reversal's lock and delete (the items read their totals)";
    for (const QString& plan : fresh) {
        EXPECT_FALSE(plan.contains(QStringLiteral("Seq Scan on item_pedido_lote"))) << plan.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("using item_pedido_lote_item on item_pedido_lote"))) << plan.toStdString();
    }

    pgExec(adminConn.get(), "vacuum analyze kavro_ven.item_pedido_lote");
    EXPECT_EQ(fresh, plans());
}

// A workstation prepares its statements once and keeps their plans. One made while the shipped-box
// table is still empty, as at a new host database's first shipments, must still reach the table by
// its index: a plan that reads the whole table would be kept while every shipment makes it larger.
TEST_F(ServerPlans, APlanMadeWhileNoBoxIsShippedYetReadsTheShippedBoxesByTheirIndex)
{
    pgExec(adminConn.get(), "set plan_cache_mode = force_generic_plan");
    const QString summary = shipping::shippingStatement("Q_Expedicao")
                                .textFor(db::Dialect::PostgreSQL)
                                .replace(QStringLiteral(":sequencial_pedido"), QStringLiteral("$1"));
    pgExec(adminConn.get(), "prepare resumo (numeric) as " + summary.toStdString());
    const QString plan = adminColumn("explain (costs off) execute resumo (" + std::to_string(kOrder) + ")").join('\n');
    EXPECT_FALSE(plan.contains(QStringLiteral("Seq Scan on item_pedido_lote"))) << plan.toStdString();
    EXPECT_TRUE(plan.contains(QStringLiteral("on item_pedido_lote"))) << plan.toStdString();
}
