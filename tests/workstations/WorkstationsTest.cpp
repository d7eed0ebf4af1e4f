// Workstations sharing one embedded host database, each a process of its own that ships through
// the module's exports: two shipping at the same moment both succeed; a host holding its write
// lock delays a shipment for as long as it holds it, up to the busy time-out, and past it the
// shipment fails in Portuguese and records nothing.

#include "support/NewHostDatabase.h"
#include "support/TempDir.h"

#include "hostdb/HostDatabase.h"

#include <QProcess>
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

// The first box of the bulk set is 000010000001; any box fits any order.
QStringList boxes(int first, int count)
{
    QStringList numbers;
    for (int i = first; i < first + count; ++i)
        numbers << QStringLiteral("%1").arg(10000000 + i, 12, 10, QLatin1Char('0'));
    return numbers;
}

class Workstation {
public:
    explicit Workstation(const std::filesystem::path& dir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(KAVRO_WORKSTATION), {"--db", QString::fromStdString(dir.string())});
        ready = answer() == "pronta";
    }
    ~Workstation()
    {
        send("sair");
        if (!process_.waitForFinished(30000))
            process_.kill();
    }

    // Delivered at once, not when this process next waits for the workstation.
    void send(const QString& command)
    {
        process_.write((command + '\n').toUtf8());
        process_.waitForBytesWritten(5000);
    }
    // The next line the workstation answers.
    QString answer()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return QStringLiteral("(sem resposta)");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // What the windows said, once the command is done; `took` gets its milliseconds.
    QString result(long* took = nullptr)
    {
        const QString line = answer();
        if (took)
            *took = line.section('\t', 0, 0).toLong();
        return line.section('\t', 1);
    }
    // Validates the order and checks the boxes, ready to ship.
    void prepare(int order, const QStringList& numbers)
    {
        send(QStringLiteral("pedido %1").arg(order));
        EXPECT_EQ(result(), "");
        send(QStringLiteral("caixas ") + numbers.join(' '));
        EXPECT_EQ(result(), "");
    }

    bool ready = false;

private:
    QProcess process_;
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
        station.prepare(100001, boxes(1, 10));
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
        first.prepare(100001, boxes(1 + 2 * round * kBoxes, kBoxes));
        second.prepare(100002, boxes(1 + (2 * round + 1) * kBoxes, kBoxes));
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
