#include "PgFixture.h"

#include "platform/db/DatabaseError.h"
#include "screens/shipping_import/ShippingStatements.h"

#include <QThread>
#include <future>

using namespace kavro;
using test::pgColumn;
using test::pgExec;

namespace {

const QString kQuantidade = QStringLiteral("ORA-20001: ATENÇÃO QUANTIDADE DE ETIQUETAS INFORMADA DIFERENTE DA QUANTIDADE DE ETIQUETAS DISPONÍVEL NO SISTEMA!");
const QString kNenhuma = QStringLiteral("ORA-20001: ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!");

// A workstation: the host's own connection handed to the module's "Data_Base" in a session of
// its own, with its own selection rows.
class Workstation {
public:
    explicit Workstation(const test::PgHostDatabase& server) : conn_(test::connectAsHost(server))
    {
        handle_ = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_POSTGRESQL, conn_.get()};
        database_.attach(&handle_);
    }

    void select(const QStringList& boxes) const
    {
        pgExec(conn_.get(), shipping::shippingStatement("LimpaClausulaIn").textFor(db::Dialect::PostgreSQL).toStdString());
        for (const QString& box : boxes)
            pgExec(conn_.get(), "insert into pg_temp.clausula_in (caracter) values ('" + box.toStdString() + "')");
    }

    // Runs the shipment block; the database's message, empty on success. Any thread may run it.
    QString ship(const QString& pedido)
    {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSession(session_);
        q.setStatement(shipping::shippingStatement("Q_expedir"));
        q.setParam(QStringLiteral("sequencial_pedido"), pedido);
        try {
            q.execSQL();
        } catch (const db::EDatabaseError& e) {
            return e.message();
        }
        return {};
    }

    int backend() const { return PQbackendPID(conn_.get()); }

private:
    test::PgConnPtr conn_;
    KavroDbHandle handle_{};
    db::Session session_;
    db::Database database_{QStringLiteral("Data_Base"), &session_};
};

// Holds row locks in a transaction of its own until released, so that the workstations' blocks
// all stop at the same row and go on at the same moment.
class Gate {
public:
    Gate(const test::PgHostDatabase& server, const std::string& lockRows) : conn_(test::pgConnect(server.adminConninfo()))
    {
        pgExec(conn_.get(), "begin");
        pgExec(conn_.get(), lockRows);
    }

    // True once `count` backends of the database wait for a lock.
    bool waitFor(int count) const
    {
        for (int tries = 0; tries < 300; ++tries) {
            if (pgColumn(conn_.get(), "select count(*) from pg_stat_activity where datname = current_database() "
                                      "and wait_event_type = 'Lock'")
                    .first()
                    .toInt()
                == count)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    void open() const { pgExec(conn_.get(), "rollback"); }

private:
    test::PgConnPtr conn_;
};

// What must hold whatever the workstations did: every box shipped at most once, every shipped
// box marked and every marked box shipped, every item's quantity and weight those of its rows.
void expectConsistent(PGconn* admin)
{
    EXPECT_EQ(pgColumn(admin, "select count(*) from (select numero_caixa from kavro_ven.item_pedido_lote "
                              "group by numero_caixa having count(*) > 1) dobradas"),
              QStringList{"0"});
    EXPECT_EQ(pgColumn(admin, "select count(*) from kavro_pcp.lote_entrada l where (l.expedido = 1) <> exists "
                              "(select 1 from kavro_ven.item_pedido_lote i where i.numero_caixa = l.numero_caixa)"),
              QStringList{"0"});
    EXPECT_EQ(pgColumn(admin, "select count(*) from kavro_ven.item_pedido i where (i.quantidade_expedida, i.peso_expedido) <> "
                              "(select count(*), coalesce(sum(l.peso), 0) from kavro_ven.item_pedido_lote l "
                              "where l.sequencial_item_pedido = i.sequencial_item_pedido)"),
              QStringList{"0"});
}

} // namespace

TEST(ServerConcurrency, TwoWorkstationsShippingTheSameBoxAtOnceShipItOnceAndTheOtherIsTold)
{
    struct Case {
        const char* what;
        QStringList first, second;
        QString loser; // the block's own error for the workstation that comes second
    };
    const std::vector<Case> cases = {
        {"the same boxes", {"000000100001", "000000200001"}, {"000000100001", "000000200001"}, kNenhuma},
        {"one box in common", {"000000100001", "000000200001"}, {"000000200001", "000000100002"}, kQuantidade},
    };
    for (const Case& c : cases) {
        test::PgHostDatabase server;
        Workstation first(server), second(server);
        first.select(c.first);
        second.select(c.second);
        const Gate gate(server, "select 1 from kavro_pcp.lote_entrada where numero_caixa in ('000000100001', '000000200001') "
                                "for update");
        auto a = std::async(std::launch::async, [&] { return first.ship("1000"); });
        auto b = std::async(std::launch::async, [&] { return second.ship("1000"); });
        ASSERT_TRUE(gate.waitFor(2)) << c.what << ": both blocks wait for the boxes";
        gate.open();
        const QStringList results{a.get(), b.get()};

        EXPECT_EQ(results.count(QString()), 1) << c.what << ": " << results.join(" / ").toStdString();
        EXPECT_EQ(results.count(c.loser), 1) << c.what << ": " << results.join(" / ").toStdString();
        auto admin = test::pgConnect(server.adminConninfo());
        EXPECT_EQ(pgColumn(admin.get(), "select count(*) from kavro_ven.item_pedido_lote where id_item_pedido_lote > 3"),
                  QStringList{"2"})
            << c.what << ": the winner's boxes, once";
        expectConsistent(admin.get());
    }
}

TEST(ServerConcurrency, TwoWorkstationsShippingDifferentBoxesOfOneOrderBothCountInItsItems)
{
    test::PgHostDatabase server;
    Workstation first(server), second(server);
    first.select({"000000100001", "000000200001"});
    second.select({"000000100002", "000000200002", "000000200003"});
    // both insert their rows, then meet at the order's items, which they bring up to date
    const Gate gate(server, "select 1 from kavro_ven.item_pedido where sequencial_pedido = 1000 for no key update");
    auto a = std::async(std::launch::async, [&] { return first.ship("1000"); });
    auto b = std::async(std::launch::async, [&] { return second.ship("1000"); });
    ASSERT_TRUE(gate.waitFor(2));
    gate.open();
    EXPECT_EQ(a.get(), "");
    EXPECT_EQ(b.get(), "");

    auto admin = test::pgConnect(server.adminConninfo());
    EXPECT_EQ(pgColumn(admin.get(), "select quantidade_expedida from kavro_ven.item_pedido where sequencial_pedido = 1000 "
                                    "order by sequencial_item_pedido"),
              (QStringList{"2", "3"}));
    expectConsistent(admin.get());
}
