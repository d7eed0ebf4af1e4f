// kavro-hostdb verificar on the embedded host database: a damaged page and each broken shipping
// invariant are found and named, each with its exit code; a sound database passes.

#include "HostDbFixture.h"

#include <algorithm>
#include <fstream>

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

// Records one box as the shipment does against `item`: its row, the sequence, the box's mark (by
// the host's trigger) and the item's totals.
void shipProperly(sqlite3* db, const std::string& box, const std::string& item = "1")
{
    // The sequence moves first because the insert takes last_value as the new row's id: from 10 it
    // goes to 11, and the row gets 11.
    exec(db, "update kavro_ven.host_sequence set last_value = last_value + 1 where name = 'SQ_ITEM_PEDIDO_LOTE'");
    // The weight is copied from the box's own entry, the same source the item's total uses below,
    // so the rows and the total agree. A box number without an entry inserts nothing and raises no
    // error.
    exec(db, "insert into kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso) "
             "select s.last_value, " + item + ", l.numero_caixa, l.peso from kavro_ven.host_sequence s, kavro_pcp.lote_entrada l "
             "where s.name = 'SQ_ITEM_PEDIDO_LOTE' and l.numero_caixa = '" + box + "'");
    exec(db, "update kavro_ven.item_pedido set quantidade_expedida = quantidade_expedida + 1, peso_expedido = "
             "peso_expedido + (select peso from kavro_pcp.lote_entrada where numero_caixa = '" + box + "') "
             "where sequencial_item_pedido = " + item);
}

// A box in stock, not shipped.
std::string boxInStock(sqlite3* db)
{
    // Ordering by number makes the pick the same on each run. The demo set has to hold at least
    // one such box, since the result is dereferenced directly.
    return *queryText(db, "select numero_caixa from kavro_pcp.lote_entrada where expedido = 0 and cancelado = 0 "
                          "order by numero_caixa limit 1");
}

TEST(HostDbVerify, EachBrokenShippingInvariantIsNamedAndASoundDatabasePasses)
{
    struct Case {
        const char* name;
        void (*breakIt)(sqlite3*, const std::string& box);
        std::string line; // "" for a sound database
    };
    // Each case breaks one rule and keeps the others intact, because the loop below accepts a
    // single finding. The expected texts stop before the box, row or value that follows.
    const Case cases[] = {
        {"íntegro", [](sqlite3* db, const std::string& box) { shipProperly(db, box); }, ""},
        {"marca sem registro",
         [](sqlite3* db, const std::string& box) {
             exec(db, "update kavro_pcp.lote_entrada set expedido = 1 where numero_caixa = '" + box + "'");
         },
         "caixa marcada como expedida sem registro em kavro_ven.item_pedido_lote: caixa "},
        {"registro sem marca",
         [](sqlite3* db, const std::string& box) {
             shipProperly(db, box);
             // Takes back the mark the trigger has just set; the row, the sequence and the item's
             // totals still agree.
             exec(db, "update kavro_pcp.lote_entrada set expedido = 0 where numero_caixa = '" + box + "'");
         },
         "registro em kavro_ven.item_pedido_lote de caixa não marcada como expedida: registro "},
        {"registro sem item",
         [](sqlite3* db, const std::string& box) {
             // Without foreign key enforcement on this connection, the row can point to item
             // 99999. The totals update then matches no item, so no total goes wrong as well.
             exec(db, "pragma foreign_keys = off");
             shipProperly(db, box, "99999");
         },
         "registro em kavro_ven.item_pedido_lote de item de pedido que não existe: registro "},
        {"caixa duas vezes",
         [](sqlite3* db, const std::string& box) {
             // The second call takes a new sequence number and adds to the totals again. Two rows
             // and a quantity raised by two agree, which leaves the repeated box as the only
             // problem.
             shipProperly(db, box);
             shipProperly(db, box);
         },
         "caixa expedida mais de uma vez: caixa "},
        {"sequência atrás",
         [](sqlite3* db, const std::string& box) {
             shipProperly(db, box);
             // If shipping moved the sequence from 10 to 11 and wrote row 11, this sets it back to
             // 10, and the next shipment would use 11 again.
             exec(db, "update kavro_ven.host_sequence set last_value = last_value - 1 where name = 'SQ_ITEM_PEDIDO_LOTE'");
         },
         "sequência SQ_ITEM_PEDIDO_LOTE atrás dos registros (o próximo registro repetiria um número): último valor "},
        {"totais do item",
         [](sqlite3* db, const std::string& box) {
             shipProperly(db, box);
             // Item 1 is the default item of shipProperly. Its count is now one more than its
             // rows, while its weight still matches.
             exec(db, "update kavro_ven.item_pedido set quantidade_expedida = quantidade_expedida + 1 "
                      "where sequencial_item_pedido = 1");
         },
         "totais expedidos do item diferentes dos seus registros: item 1: quantidade_expedida "},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's damage out of the next.
        TempDir tmp;
        const fs::path dir = tmp / "host";
        createHostDb(dir);
        {
            // The inner block ends the connection before the tool opens the same files.
            auto connection = connectHostDb(dir);
            const std::string box = boxInStock(connection.get());
            c.breakIt(connection.get(), box);
        }
        const auto [status, output] = runTool("", "verificar '" + dir.string() + "'");
        if (c.line.empty()) {
            EXPECT_EQ(status, 0) << c.name << ": " << output;
            EXPECT_EQ(output, "Nenhum problema encontrado.\n") << c.name;
            continue;
        }
        EXPECT_EQ(status, 4) << c.name << ": " << output;
        EXPECT_NE(output.find("INCONSISTÊNCIA: " + c.line), std::string::npos) << c.name << ": " << output;
        // that one problem and no other
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << c.name << ": " << output;
    }
}

// The second half of page 9 of kavro_ven.db (the shipped-box rows' table in the demo set)
// overwritten: the full check reads every page and names the file.
TEST(HostDbVerify, APageOverwrittenInPartIsFoundAndTheFileNamed)
{
    TempDir tmp;
    const fs::path dir = tmp / "host";
    createHostDb(dir);
    const fs::path file = dir / "kavro_ven.db";
    constexpr std::streamoff page = 4096;
    ASSERT_GE(fs::file_size(file), std::uintmax_t(9 * page));
    {
        // Opening for both reading and writing keeps the existing content; writing alone would
        // truncate the file. The block closes the file, which flushes the bytes before the tool
        // reads them.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        // Pages count from 1, so page 9 starts at 8 * 4096 = 32768 and its second half at 34816.
        // The write ends at 36864, the size asserted above, so the file does not grow, and the
        // page's header stays intact.
        out.seekp(8 * page + page / 2);
        const std::string garbage(std::size_t(page / 2), '\xff');
        out.write(garbage.data(), std::streamsize(garbage.size()));
    }
    const auto [status, output] = runTool("", "verificar '" + dir.string() + "'");
    EXPECT_EQ(status, 3) << output;
    EXPECT_NE(output.find("DANO: kavro_ven.db danificado: "), std::string::npos) << output;
    EXPECT_NE(output.find("O banco de dados do host está danificado: restaure-o de uma cópia de segurança."),
              std::string::npos)
        << output;

    // The remaining exit codes: 2 when the folder argument is left out, 1 when the folder given
    // holds no host database.
    const auto [usage, refusal] = runTool("", "verificar");
    EXPECT_EQ(usage, 2) << refusal;
    const auto [missing, why] = runTool("", "verificar '" + (tmp / "nada").string() + "'");
    EXPECT_EQ(missing, 1) << why;
    EXPECT_NE(why.find("não é um banco de dados do host Kavro"), std::string::npos) << why;
}

} // namespace
} // namespace kavro::test
