// Workstations sharing one embedded host database, each a process of its own that ships through
// the module's exports: two shipping at the same moment both succeed; a host holding its write
// lock delays a shipment for as long as it holds it, up to the busy time-out, and past it the
// shipment fails in Portuguese and records nothing.

#include "WorkstationProcess.h"
#include "support/NewHostDatabase.h"
#include "support/TempDir.h"

#include "hostdb/HostDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace kavro;
using namespace std::chrono_literals;

namespace {

const QString kShipped = QStringLiteral("Expedição Realizada com Sucesso!");
const QString kBusy = QStringLiteral("O banco de dados está em uso por outra estação de trabalho. Tente novamente.");

class Workstation : public test::WorkstationProcess {
public:
    explicit Workstation(const std::filesystem::path& dir)
        : WorkstationProcess({"--db", QString::fromStdString(dir.string())})
    {
    }
};

class Workstations : public testing::Test {
protected:
    void SetUp() override
    {
        test::newHostDatabase(dir / "host", "senha-do-armazem", 2, 400); // orders 100001 and 100002
        host = hostdb::connect(dir / "host", {"KAVRO", "senha-do-armazem"});
    }

    long long shippedBoxes(int order)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(host.get(),
                           "select count(*) from kavro_ven.item_pedido_lote l join kavro_ven.item_pedido i "
                           "using (sequencial_item_pedido) where i.sequencial_pedido = ?1",
                           -1, &stmt, nullptr);
        sqlite3_bind_int(stmt, 1, order);
        const long long count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return count;
    }

    void hostExec(const char* sql) { ASSERT_EQ(sqlite3_exec(host.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    // A workstation ships ten boxes of order 100001 while the host holds its write lock for
    // `hold`; returns what the windows said and how many milliseconds the shipment took.
    std::pair<QString, long> shipWhileTheHostHoldsItsWriteLockFor(std::chrono::milliseconds hold)
    {
        Workstation station(dir / "host");
        EXPECT_TRUE(station.ready);
        station.prepare(100001, test::bulkBoxes(1, 10));
        hostExec("begin immediate; update kavro_fis.empresa set razao_social = razao_social;");
        station.send("expedir");
        std::thread release([this, hold] {
            std::this_thread::sleep_for(hold);
            hostExec("commit");
        });
        long took = 0;
        const QString shown = station.result(&took);
        release.join();
        return {shown, took};
    }

    test::TempDir dir;
    hostdb::Connection host;
};

} // namespace

TEST_F(Workstations, TwoShippingDifferentBoxesAtTheSameMomentBothSucceed)
{
    Workstation first(dir / "host");
    Workstation second(dir / "host");
    ASSERT_TRUE(first.ready && second.ready);
    constexpr int kRounds = 3;
    constexpr int kBoxes = 60;
    for (int round = 0; round < kRounds; ++round) {
        first.prepare(100001, test::bulkBoxes(1 + 2 * round * kBoxes, kBoxes));
        second.prepare(100002, test::bulkBoxes(1 + (2 * round + 1) * kBoxes, kBoxes));
        first.send("expedir");
        second.send("expedir");
        EXPECT_EQ(first.result(), kShipped) << "round " << round;
        EXPECT_EQ(second.result(), kShipped) << "round " << round;
    }
    EXPECT_EQ(shippedBoxes(100001), kRounds * kBoxes);
    EXPECT_EQ(shippedBoxes(100002), kRounds * kBoxes);
}

TEST_F(Workstations, AHostHoldingItsWriteLockBrieflyDelaysAShipmentThatThenSucceeds)
{
    const auto [shown, took] = shipWhileTheHostHoldsItsWriteLockFor(1s); // within the busy time-out
    EXPECT_EQ(shown, kShipped);
    EXPECT_GE(took, 900) << "the shipment waited for the host";
    EXPECT_EQ(shippedBoxes(100001), 10);
}

TEST_F(Workstations, AHostHoldingItLongerThanTheBusyTimeOutLeavesTheShipmentUnrecordedWithAPortugueseMessage)
{
    const auto [shown, took] = shipWhileTheHostHoldsItsWriteLockFor(6s);
    EXPECT_EQ(shown, kBusy) << "the error window, worded";
    EXPECT_GE(took, 4500) << "it waited for the whole time-out first";
    EXPECT_EQ(shippedBoxes(100001), 0);
}
