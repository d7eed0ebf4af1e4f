#include "HostDbFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

TEST(HostDbAtomicity, EveryFileKeepsARollbackJournalAndSyncsFully)
{
    TempDir tmp;
    createHostDb(tmp.path(), false);
    auto connection = connectHostDb(tmp.path());
    for (const char* schema : {"main", "kavro_ven", "kavro_fin", "kavro_fis", "kavro_pcp",
                               "kavro_mat"}) {
        EXPECT_EQ(queryText(connection.get(), std::string("pragma ") + schema + ".journal_mode"),
                  "delete")
            << schema;
        EXPECT_EQ(queryInteger(connection.get(), std::string("pragma ") + schema + ".synchronous"),
                  2)
            << schema;
    }
}

// The process dies when SQLite deletes the super-journal: that deletion is the commit point of
// a transaction over several files, so every file has been written and none is committed.
int dieAtCommitPoint(sqlite3_vfs*, const char* name, int syncDir)
{
    if (std::strstr(name, "-mj"))
        _exit(42);
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr); // the shim is never the default
    return real->xDelete(real, name, syncDir);
}

[[noreturn]] void crashingWriter(const fs::path& dir)
{
    try {
        // Every entry but xDelete is the system's own, which finds its data in pAppData.
        sqlite3_vfs crashing = *sqlite3_vfs_find(nullptr);
        crashing.zName = "kavro-crash";
        crashing.xDelete = dieAtCommitPoint;
        sqlite3_vfs_register(&crashing, 0);

        sqlite3* raw = nullptr;
        if (sqlite3_open_v2((dir / "kavro.db").c_str(), &raw, SQLITE_OPEN_READWRITE, "kavro-crash")
            != SQLITE_OK)
            _exit(1);
        hostdb::Connection db(raw);
        hostdb::prepareConnection(db.get());
        exec(db.get(), "begin");
        exec(db.get(), "update kavro_ven.produto set descricao = 'ALTERADO'");
        exec(db.get(), "update kavro_pcp.lote_entrada set peso = 0");
        exec(db.get(), "commit");
    } catch (...) {
        _exit(1);
    }
    _exit(0); // committed: the crash did not happen where it should
}

TEST(HostDbAtomicity, CrashBeforeTheCommitPointLeavesNeitherFileChanged)
{
    TempDir tmp;
    createHostDb(tmp.path());
    const char* products = "select group_concat(descricao, '|') from kavro_ven.produto";
    const char* weights = "select sum(peso) from kavro_pcp.lote_entrada";
    std::optional<std::string> productsBefore, weightsBefore;
    {
        auto db = connectHostDb(tmp.path());
        productsBefore = queryText(db.get(), products);
        weightsBefore = queryText(db.get(), weights);
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        crashingWriter(tmp.path());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the writer did not die at the commit point";

    // Both files were written and their journals are hot.
    EXPECT_GT(fs::file_size(tmp / "kavro_ven.db-journal"), 0u);
    EXPECT_GT(fs::file_size(tmp / "kavro_pcp.db-journal"), 0u);

    auto db = connectHostDb(tmp.path());
    EXPECT_EQ(queryText(db.get(), products), productsBefore);
    EXPECT_EQ(queryText(db.get(), weights), weightsBefore);
    EXPECT_EQ(queryText(db.get(), "pragma kavro_ven.integrity_check"), "ok");
    EXPECT_EQ(queryText(db.get(), "pragma kavro_pcp.integrity_check"), "ok");
    EXPECT_FALSE(fs::exists(tmp / "kavro_ven.db-journal"));
    EXPECT_FALSE(fs::exists(tmp / "kavro_pcp.db-journal"));

    // The same transaction without the crash commits on both files.
    exec(db.get(), "begin");
    exec(db.get(), "update kavro_ven.produto set descricao = 'ALTERADO'");
    exec(db.get(), "update kavro_pcp.lote_entrada set peso = 0");
    exec(db.get(), "commit");
    auto other = connectHostDb(tmp.path());
    EXPECT_EQ(queryText(other.get(), "select count(*) from kavro_ven.produto "
                                     "where descricao <> 'ALTERADO'"),
              "0");
    EXPECT_EQ(queryText(other.get(), weights), "0");
}

// A block that fails midway, after its first rows went in and the host's trigger marked their
// boxes in another file, leaves nothing behind once rolled back: rows, marks and sequence.
TEST(HostDbAtomicity, FailingBlockUndoesRowsMarksAndSequence)
{
    TempDir tmp;
    createHostDb(tmp.path());
    auto connection = connectHostDb(tmp.path());
    sqlite3* db = connection.get();
    const char* state = "select (select count(*) from kavro_ven.item_pedido_lote) || '/' || "
                        "(select count(*) from kavro_pcp.lote_entrada where expedido = 1) || '/' || "
                        "(select last_value from kavro_ven.host_sequence)";
    const auto before = queryText(db, state);
    ASSERT_EQ(before, "3/3/3");

    exec(db, "begin");
    const std::string error = errorOf(db, R"(
        insert into kavro_ven.item_pedido_lote
            (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, numero_caixa,
             sequencial_produto, quantidade, data_movimentacao, nome_terminal, tara)
        select "kavro_ven.sq_item_pedido_lote.nextval"(), 1, l.numero_caixa, l.peso,
               l.numero_caixa, l.sequencial_produto, 1, sysdate(), 'Importacao Expedicao',
               case when l.numero_caixa = '000000100003'
                    then raise_application_error(-20001, 'ATENÇÃO CAIXA 3')
                    else l.tara_total end
          from kavro_pcp.lote_entrada l
         where l.numero_caixa in ('000000100001', '000000100002', '000000100003')
         order by l.numero_caixa)");
    EXPECT_EQ(error, "ORA-20001: ATENÇÃO CAIXA 3");
    exec(db, "rollback");
    EXPECT_EQ(queryText(db, state), before);
}

} // namespace
} // namespace kavro::test
