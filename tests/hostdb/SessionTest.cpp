/*
 * Checks what a connection brings to the stored host tables: the triggers that mark boxes as
 * shipped, the session tables, and the Oracle type names of the columns. Each test starts from a
 * fresh demo database, so the expected numbers come from the demo rows plus what the test writes.
 * A second connection to the same folder tells shared effects from those that stay in one session.
 */
#include "HostDbFixture.h"

namespace kavro::test {
namespace {

using HostSession = HostDbTest;

std::string shipRow(long long id, long long item, const std::string& box)
{
    return "insert into kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, "
           "id_lote, peso, numero_caixa, sequencial_produto, quantidade, nome_terminal, tara) "
           "values ("
           + std::to_string(id) + ", " + std::to_string(item) + ", '" + box + "', 12.5, '" + box
           + "', 1, 1, 'Importacao Expedicao', 0.45)";
}

// Reads the mark on the box, not the shipment rows. A box number that does not exist throws in
// queryInteger, so a mistyped one cannot pass as 0.
long long shipped(sqlite3* db, const std::string& box)
{
    return queryInteger(db, "select expedido from kavro_pcp.lote_entrada where numero_caixa = '"
                                + box + "'");
}

TEST_F(HostSession, BoxIsMarkedShippedAndAvailableAgainByTheHost)
{
    EXPECT_EQ(shipped(db(), "000000100001"), 0);
    // The insert writes only the shipment row, so the change of expedido from 0 to 1 has to come
    // from the trigger.
    exec(db(), shipRow(100, 1, "000000100001"));
    EXPECT_EQ(shipped(db(), "000000100001"), 1);
    EXPECT_EQ(shipped(db(), "000000100002"), 0);

    // The same box held by a second row (order 1006's item): it stays shipped until the last
    // row that holds it goes.
    exec(db(), shipRow(101, 8, "000000100001"));
    exec(db(), "delete from kavro_ven.item_pedido_lote where id_item_pedido_lote = 100");
    EXPECT_EQ(shipped(db(), "000000100001"), 1);
    exec(db(), "delete from kavro_ven.item_pedido_lote where id_item_pedido_lote = 101");
    EXPECT_EQ(shipped(db(), "000000100001"), 0);

    // Reversing the demo's invoiced order frees its three boxes, and only those.
    exec(db(), "delete from kavro_ven.item_pedido_lote where sequencial_item_pedido in "
               "(select sequencial_item_pedido from kavro_ven.item_pedido "
               "where sequencial_pedido = 1004)");
    // This counts the whole table, so it needs rows 100 and 101 gone as well as those of order
    // 1004.
    EXPECT_EQ(queryInteger(db(), "select count(*) from kavro_pcp.lote_entrada where expedido = 1"),
              0);
    EXPECT_EQ(queryInteger(db(), "select count(*) from kavro_pcp.lote_entrada where cancelado = 1"),
              1);

    // The triggers are the session's own, and every session has them.
    auto other = connectHostDb(dir());
    // Written through the second connection and read through the first: the other session's
    // trigger fired, and its mark is visible here.
    exec(other.get(), shipRow(102, 2, "000000200001"));
    EXPECT_EQ(shipped(db(), "000000200001"), 1);
    // Unqualified sqlite_master lists the main database only. Temporary triggers are in
    // sqlite_temp_master and end with their connection, so each new connection has to create them
    // again.
    EXPECT_EQ(queryInteger(db(), "select count(*) from sqlite_master where type = 'trigger'"),
              0);
    EXPECT_EQ(queryInteger(db(), "select count(*) from sqlite_temp_master where type = 'trigger'"),
              2);
}

TEST_F(HostSession, SelectionAndSessionTablesArePrivateToEachConnection)
{
    auto other = connectHostDb(dir());
    exec(db(), "insert into kavro.clausula_in (caracter) values ('000000100001')");
    exec(db(), "insert into kavro.kavro_session (name, c_value, n_value) "
               "values ('*BDE*LANGUAGE', '1', 1)");
    // The quoted name is one identifier with dots in it, not a schema path. The company is set in
    // this session alone, so the other one reads NULL below.
    exec(db(), "select \"kavro.pkg_kavro.set_empresa\"(2)");
    exec(other.get(), "insert into kavro.clausula_in (numero, chave) values (7, 2)");

    EXPECT_EQ(queryInteger(other.get(), "select count(*) from kavro.kavro_session"), 0);
    // In SQLite, joining with a NULL gives NULL, so 7/2 also proves that both columns were stored.
    EXPECT_EQ(queryText(other.get(), "select numero || '/' || chave from kavro.clausula_in"),
              "7/2");
    EXPECT_EQ(queryText(other.get(), "select \"kavro.pkg_kavro.get_empresa\"()"), std::nullopt);
    EXPECT_EQ(queryText(db(), "select caracter from kavro.clausula_in"), "000000100001");
    EXPECT_EQ(queryInteger(db(), "select count(*) from kavro.clausula_in"), 1);

    // "delete from kavro.clausula_in" empties only this session's list.
    exec(other.get(), "delete from kavro.clausula_in");
    EXPECT_EQ(queryInteger(db(), "select count(*) from kavro.clausula_in"), 1);

    // The persistent schemas are shared.
    exec(db(), "update kavro_ven.produto set descricao = 'Queijo minas 1 kg' "
               "where sequencial_produto = 1");
    EXPECT_EQ(queryText(other.get(), "select descricao from kavro_ven.produto "
                                     "where sequencial_produto = 1"),
              "Queijo minas 1 kg");
    // A new session starts empty.
    other = connectHostDb(dir());
    // The first session still holds its one row here, so zero shows that the new session does not
    // pick it up.
    EXPECT_EQ(queryInteger(other.get(), "select count(*) from kavro.clausula_in"), 0);
}

TEST_F(HostSession, TablesDeclareOracleTypes)
{
    // The table name is given without a schema, so SQLite looks through the attached databases for
    // it. An unknown table or column gives nullopt, which fails the comparison.
    const auto type = [&](const char* table, const char* column) {
        return queryText(db(), std::string("select type from pragma_table_info('") + table
                                   + "') where name = '" + column + "'");
    };
    EXPECT_EQ(type("lote_entrada", "numero_caixa"), "VARCHAR2(20)");
    EXPECT_EQ(type("lote_entrada", "data_impressa"), "DATE");
    EXPECT_EQ(type("item_pedido_lote", "data_movimentacao"), "DATE");
    EXPECT_EQ(type("pedido", "sequencial_pedido"), "NUMBER");
    EXPECT_EQ(type("inconsistencia_contabilizacao", "descricao_erro"), "VARCHAR2(4000)");
    EXPECT_EQ(type("kavro_session", "d_value"), "DATE");
    // Box numbers keep their leading zeros.
    EXPECT_EQ(queryText(db(), "select numero_caixa from kavro_pcp.lote_entrada "
                              "where id_lote_entrada = 8"),
              "000000000123");
}

} // namespace
} // namespace kavro::test
