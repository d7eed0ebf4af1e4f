// Eight workstations, each a process of its own that loads the module through its exports, ship
// and reverse overlapping sets of boxes of the same and of different orders at the same moment,
// on the embedded host database and on the server. Every round is checked against what each
// workstation was told; the database's own invariants are checked after every round. Then the
// faults: a workstation killed in the middle of a shipment, and a server connection lost during
// a check and during a shipment.

#include "WorkstationProcess.h"
#include "support/BackendTest.h"
#include "support/TestHostDatabase.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <random>
#include <vector>

using namespace kavro;
using test::WorkstationProcess;

namespace {

const QString kShipped = QStringLiteral("Expedição Realizada com Sucesso!");
const QString kLost = QStringLiteral("A conexão com o servidor de banco de dados foi perdida");

constexpr int kWorkstations = 8;
constexpr int kOrders = 4;       // 100001 .. 100004
constexpr int kPool = 160;       // the boxes the workstations choose from
constexpr int kBoxesPerShipment = 24;

class Stress : public testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override
    {
        host = test::TestHostDatabase::make(GetParam(), test::HostData::bulk(kOrders, kPool + 40));
        if (GetParam() == test::Backend::Server)
            // as a warehouse's server is set up: a session whose workstation is gone notices it
            // within a quarter of a second, also in the middle of a statement, and lets go
            host->adminExec("do $$ begin execute format('alter database %I set client_connection_check_interval = "
                            "''250ms''', current_database()); end $$");
    }

    std::unique_ptr<WorkstationProcess> start() const
    {
        auto station = std::make_unique<WorkstationProcess>(host->hostArguments());
        EXPECT_TRUE(station->ready);
        return station;
    }

    QStringList committed(const std::string& sql) const { return host->committedColumn(sql); }
    int count(const std::string& sql) const { return committed(sql).value(0).toInt(); }

    // The boxes shipped against an order, as committed.
    QStringList shippedOf(int order) const
    {
        QStringList boxes = committed("select l.numero_caixa from kavro_ven.item_pedido_lote l, kavro_ven.item_pedido i "
                                      "where l.sequencial_item_pedido = i.sequencial_item_pedido and i.sequencial_pedido = "
                                      + std::to_string(order));
        boxes.sort();
        return boxes;
    }

    // The rules the database keeps whoever ships: each names what broke it, and how often.
    void expectInvariants(const std::string& when)
    {
        struct Rule {
            const char* what;
            const char* violations;
        };
        for (const Rule& rule : {
                 Rule{"a box shipped twice", "select count(*) from (select numero_caixa from kavro_ven.item_pedido_lote "
                                             "group by numero_caixa having count(*) > 1) d"},
                 Rule{"a shipped-box row whose box is not marked",
                      "select count(*) from kavro_ven.item_pedido_lote l where not exists (select 1 from "
                      "kavro_pcp.lote_entrada e where e.numero_caixa = l.numero_caixa and e.expedido = 1)"},
                 Rule{"a marked box without its row",
                      "select count(*) from kavro_pcp.lote_entrada e where e.expedido = 1 and not exists (select 1 from "
                      "kavro_ven.item_pedido_lote l where l.numero_caixa = e.numero_caixa)"},
                 Rule{"a sequence value used twice",
                      "select count(*) - count(distinct id_item_pedido_lote) from kavro_ven.item_pedido_lote"},
                 Rule{"an item whose shipped quantity or weight differs from its rows",
                      "select count(*) from kavro_ven.item_pedido i where coalesce(i.quantidade_expedida, 0) <> (select "
                      "count(*) from kavro_ven.item_pedido_lote l where l.sequencial_item_pedido = i.sequencial_item_pedido) "
                      "or abs(coalesce(i.peso_expedido, 0) - (select coalesce(sum(l.peso), 0) from kavro_ven.item_pedido_lote l "
                      "where l.sequencial_item_pedido = i.sequencial_item_pedido)) > 0.0001"},
             }) {
            EXPECT_EQ(count(rule.violations), 0) << rule.what << " " << when;
            ++invariantsChecked;
        }
    }

    // Stops a shipment of `station` where it reaches the row of `box`, until the station is
    // killed or its connection ends; returns once it is stopped there.
    void pauseAt(WorkstationProcess& station, const QString& box, const std::function<void()>& ship)
    {
        if (GetParam() == test::Backend::Server) {
            host->adminExec("create function public.kavro_teste_pausa() returns trigger language plpgsql as $$ begin "
                            "perform pg_sleep(60); return new; end $$;"
                            "create trigger kavro_teste_pausa before insert on kavro_ven.item_pedido_lote for each row "
                            "when (new.numero_caixa = '" + box.toStdString() + "') execute function public.kavro_teste_pausa()");
            ship();
            for (int tries = 0; tries < 500 && count("select count(*) from pg_stat_activity where wait_event = 'PgSleep' "
                                                     "and datname = current_database()") != 1;
                 ++tries)
                QThread::msleep(20);
            ASSERT_EQ(count("select count(*) from pg_stat_activity where wait_event = 'PgSleep' and datname = current_database()"), 1);
        } else {
            EXPECT_EQ(station.command(QStringLiteral("pausar ") + box), "");
            ship();
            ASSERT_EQ(station.answer(), "parada");
        }
    }
    void endPause() const
    {
        if (GetParam() == test::Backend::Server)
            host->adminExec("drop trigger kavro_teste_pausa on kavro_ven.item_pedido_lote; drop function public.kavro_teste_pausa()");
    }

    std::unique_ptr<test::TestHostDatabase> host;
    int invariantsChecked = 0;
};

struct Assignment {
    int order = 0;
    bool reverse = false;
    QStringList boxes;    // what it reads; only the available ones are accepted by the check
    QStringList accepted; // what a shipment records when it succeeds
};

} // namespace

TEST_P(Stress, EightWorkstationsShipAndReverseOverlappingBoxesAtTheSameMomentAndNothingIsLostOrDoubled)
{
    constexpr int kRounds = 8;
    constexpr qint64 kTimeBudgetMs = 150000;
    std::vector<std::unique_ptr<WorkstationProcess>> stations;
    for (int i = 0; i < kWorkstations; ++i)
        stations.push_back(start());

    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> window(1, kPool - kBoxesPerShipment + 1);
    int rounds = 0, shipments = 0, shipped = 0, reversals = 0, reversed = 0, conflicts = 0, idle = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds && clock.elapsed() < kTimeBudgetMs; ++round, ++rounds) {
        // Three orders are shipped to, two workstations each, from windows of one pool of boxes;
        // the fourth order is reversed by the last two workstations at the same moment.
        std::vector<Assignment> work(kWorkstations);
        for (int slot = 0; slot < kWorkstations; ++slot) {
            Assignment& a = work[(slot + round) % kWorkstations];
            a.reverse = slot >= 6;
            a.order = 100001 + (a.reverse ? round + 3 : round + slot / 2) % kOrders;
            if (!a.reverse)
                a.boxes = test::bulkBoxes(window(random), kBoxesPerShipment);
        }
        for (int i = 0; i < kWorkstations; ++i) {
            ASSERT_EQ(stations[i]->command(QStringLiteral("pedido %1").arg(work[i].order)), "") << "round " << round;
            if (!work[i].reverse)
                stations[i]->command(QStringLiteral("caixas ") + work[i].boxes.join(' '));
        }
        // The checks ran one after another on a quiet database: each accepted its available boxes.
        const QStringList available = committed("select numero_caixa from kavro_pcp.lote_entrada where expedido = 0");
        const QSet<QString> free(available.begin(), available.end());
        std::map<int, QStringList> before;
        for (Assignment& a : work) {
            before[a.order] = shippedOf(a.order);
            for (const QString& box : a.boxes)
                if (free.contains(box))
                    a.accepted << box;
        }

        for (int i = 0; i < kWorkstations; ++i)
            stations[i]->send(work[i].reverse ? QStringLiteral("estornar") : QStringLiteral("expedir"));
        std::map<int, QStringList> recorded; // per order: what the successful shipments recorded
        for (int i = 0; i < kWorkstations; ++i) {
            const QString said = stations[i]->result();
            ASSERT_NE(said, "(sem resposta)") << "workstation " << i << " hung in round " << round;
            if (work[i].reverse) {
                ++reversals;
                // confirmed and done, or nothing to reverse (the button was disabled)
                EXPECT_TRUE(said.isEmpty() || said.endsWith(QStringLiteral("? | Estorno Realizado com Sucesso!")))
                    << "a reversal of order " << work[i].order << ": " << said.toStdString();
            } else if (said == kShipped) {
                ++shipments;
                shipped += int(work[i].accepted.size());
                recorded[work[i].order] << work[i].accepted;
            } else if (work[i].accepted.isEmpty()) {
                ++idle; // nothing was left to ship: the screen offers no shipment
            } else {
                ++conflicts;
                EXPECT_TRUE(said.startsWith("ATENÇÃO") || said.contains("em uso por outra estação")) << said.toStdString();
            }
        }

        // Told success exactly when its rows are there: each shipped-to order holds what it held
        // plus every successful shipment's boxes, and nothing of the failed ones.
        for (const Assignment& a : work) {
            if (a.reverse) {
                EXPECT_EQ(shippedOf(a.order), QStringList()) << "order " << a.order << " reversed in round " << round;
                continue;
            }
            QStringList expected = before[a.order] + recorded[a.order];
            expected.sort();
            EXPECT_EQ(shippedOf(a.order), expected) << "order " << a.order << " in round " << round;
        }
        reversed += int(before[100001 + (round + 3) % kOrders].size());
        expectInvariants("after round " + std::to_string(round));
    }
    stations.clear();

    EXPECT_GE(rounds, 3) << "too few rounds in the time allowed to prove anything";
    EXPECT_GT(shipments, 0);
    EXPECT_GT(conflicts, 0) << "the windows overlap: some shipment must have lost a box to another";
    std::cout << "figures " << test::backendName(GetParam()) << ": " << kWorkstations << " workstations, " << rounds
              << " rounds in " << clock.elapsed() << " ms, " << shipments << " shipments of " << shipped << " boxes, "
              << reversals << " reversals of " << reversed << " boxes, " << conflicts << " conflicts, " << idle
              << " with nothing to ship, " << invariantsChecked << " invariant checks" << std::endl;
}

TEST_P(Stress, AWorkstationKilledInTheMiddleOfAShipmentLeavesNothingHalfDoneAndTheOthersGoOn)
{
    const QStringList boxes = test::bulkBoxes(1, 10);
    auto killed = start();
    killed->prepare(100001, boxes);
    pauseAt(*killed, boxes[5], [&] { killed->send("expedir"); });
    killed->kill();

    // The next statement of another session finds what the dead one left undone.
    auto other = start();
    endPause();
    EXPECT_EQ(shippedOf(100001), QStringList());
    EXPECT_EQ(count("select count(*) from kavro_pcp.lote_entrada where expedido = 1"), 0);
    expectInvariants("after the kill");

    other->prepare(100001, boxes);
    EXPECT_EQ(other->command("expedir"), kShipped);
    QStringList expected = boxes;
    expected.sort();
    EXPECT_EQ(shippedOf(100001), expected);
    expectInvariants("after the others went on");
}

KAVRO_ON_EACH_BACKEND(Stress);

// A lost server connection is the embedded database's no-case: there the database is a file.
class LostConnection : public Stress {};

TEST_P(LostConnection, DuringACheckOrAShipmentIsAClearPortugueseErrorNeverAHangOrASuccess)
{
    auto station = start();
    const QString pid = station->command("processo");
    ASSERT_NE(pid.toInt(), 0);
    ASSERT_EQ(station->command("pedido 100001"), "");
    host->adminExec("select pg_terminate_backend(" + pid.toStdString() + ")");
    QElapsedTimer clock;
    clock.start();
    const QString check = station->command(QStringLiteral("caixas ") + test::bulkBoxes(1, 5).join(' '));
    EXPECT_TRUE(check.contains(kLost)) << check.toStdString();
    EXPECT_NE(station->command("expedir"), kShipped);
    EXPECT_LT(clock.elapsed(), 20000);

    const QStringList boxes = test::bulkBoxes(11, 5);
    auto shipping = start();
    shipping->prepare(100002, boxes);
    pauseAt(*shipping, boxes[2], [&] { shipping->send("expedir"); });
    host->adminExec("select pg_terminate_backend(pid) from pg_stat_activity where wait_event = 'PgSleep' and datname = "
                    "current_database()");
    const QString shipment = shipping->result();
    EXPECT_TRUE(shipment.contains(kLost)) << shipment.toStdString();
    EXPECT_NE(shipment, kShipped);
    endPause();
    EXPECT_EQ(shippedOf(100002), QStringList());
    expectInvariants("after the lost connections");
}

INSTANTIATE_TEST_SUITE_P(, LostConnection, testing::Values(test::Backend::Server), test::backendTestName);
