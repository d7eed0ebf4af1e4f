// kavro-hostdb verificar --server: a sound demo database passes; each broken shipping rule is
// named with exit code 4.

#include "PgFixture.h"

#include <QProcess>

using namespace kavro;

namespace {

// Runs the tool as a process of its own and returns its exit code with both output streams joined,
// so a finding is seen on either. A tool that does not start or takes longer than 120 seconds
// gives -1, which matches neither expected code.
std::pair<int, QString> verifyOnServer(const std::string& conninfo)
{
    QProcess tool;
    tool.start(KAVRO_BUILD_DIR "/hostdb/kavro-hostdb", {"verificar", "--server", QString::fromStdString(conninfo)});
    if (!tool.waitForFinished(120000))
        return {-1, {}};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

} // namespace

TEST(ServerHostDbVerify, ASoundDatabasePassesAndEachBrokenRuleIsNamed)
{
    struct Case {
        const char* name;
        const char* breakIt;
        QString line;
    };
    // Each line stops just before the part that depends on the data, such as a box number, and is
    // searched for as a piece of the output. An empty one marks the sound database. The replica
    // role switches off the foreign key triggers, without which a record for item 99999 would be
    // refused; its box is then marked as shipped, so that only the missing item is wrong.
    const Case cases[] = {
        {"íntegro", "select 1", ""},
        {"marca sem registro",
         "update kavro_pcp.lote_entrada set expedido = 1 where numero_caixa = (select min(numero_caixa) from "
         "kavro_pcp.lote_entrada where expedido = 0 and cancelado = 0)",
         "INCONSISTÊNCIA: caixa marcada como expedida sem registro em kavro_ven.item_pedido_lote: caixa "},
        {"registro sem item",
         "set session_replication_role = replica; "
         "insert into kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa) "
         "select nextval('kavro_ven.sq_item_pedido_lote'), 99999, min(numero_caixa) from kavro_pcp.lote_entrada "
         "where expedido = 0 and cancelado = 0; "
         "update kavro_pcp.lote_entrada set expedido = 1 where numero_caixa = "
         "(select numero_caixa from kavro_ven.item_pedido_lote where sequencial_item_pedido = 99999)",
         "INCONSISTÊNCIA: registro em kavro_ven.item_pedido_lote de item de pedido que não existe: registro "},
        {"sequência atrás", "select setval('kavro_ven.sq_item_pedido_lote', 1)",
         "INCONSISTÊNCIA: sequência SQ_ITEM_PEDIDO_LOTE atrás dos registros (o próximo registro repetiria um número): "
         "último valor 1, maior registro "},
        {"totais do item", "update kavro_ven.item_pedido set quantidade_expedida = quantidade_expedida + 1 "
                           "where sequencial_item_pedido = 1",
         "INCONSISTÊNCIA: totais expedidos do item diferentes dos seus registros: item 1: quantidade_expedida "},
    };
    for (const Case& c : cases) {
        // A new database for each case, as the damage of one would otherwise show up in the next.
        test::PgHostDatabase database;
        {
            // The inner block closes this connection before the tool starts.
            auto admin = test::pgConnect(database.adminConninfo());
            test::pgExec(admin.get(), c.breakIt);
        }
        const auto [status, output] = verifyOnServer(database.adminConninfo());
        if (c.line.isEmpty()) {
            EXPECT_EQ(status, 0) << c.name << ": " << output.toStdString();
            EXPECT_TRUE(output.contains("Nenhum problema encontrado.")) << output.toStdString();
            continue;
        }
        EXPECT_EQ(status, 4) << c.name << ": " << output.toStdString();
        EXPECT_TRUE(output.contains(c.line)) << c.name << ": " << output.toStdString();
        // Exactly one finding: damage to one rule must not be reported under a second one as well.
        EXPECT_EQ(output.count("INCONSISTÊNCIA: "), 1) << c.name << ": " << output.toStdString();
    }
}
