// How the database layer shares the host database's files with other connections: a block waits
// for another writer instead of failing, a lock group holds the files only briefly at a stretch,
// and a database that stays busy reads as such, in Portuguese.

#include "DbFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/LockGroup.h"

#include <chrono>
#include <future>
#include <thread>

using namespace kavro;
using namespace std::chrono_literals;

namespace {

class Locking : public test::DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        other = test::openSqlite(file);
    }
    void TearDown() override
    {
        if (writer.joinable())
            writer.join();
        sqlite3_close(other);
    }

    void setBusyTimeout(std::chrono::milliseconds timeout)
    {
        query(QStringLiteral("pragma busy_timeout = %1").arg(timeout.count()))->open();
    }

    // Another workstation takes the write lock, writes, and keeps the lock for `hold` before it
    // commits; returns once the lock is taken.
    void holdWriteLockFor(std::chrono::milliseconds hold)
    {
        std::promise<void> locked;
        auto taken = locked.get_future();
        writer = std::thread([this, hold, &locked] {
            sqlite3* db = test::openSqlite(file);
            test::execSqlite(db, "begin immediate; insert into caixa values('da outra estação');");
            locked.set_value();
            std::this_thread::sleep_for(hold);
            test::execSqlite(db, "commit");
            sqlite3_close(db);
        });
        taken.wait();
    }

    int rowsOf(const char* numero) const
    {
        return int(test::scalar(other, (std::string("select count(*) from caixa where numero = '") + numero + "'").c_str()));
    }

    sqlite3* other = nullptr;
    std::thread writer;
};

// The block reads before it writes, as the shipment does.
const char* const kShipment = "select count(*) from pedido;\ninsert into caixa values('expedida');";

} // namespace

TEST_F(Locking, ABlockWaitsForAnotherWriterWithinTheBusyTimeOutAndThenRuns)
{
    setBusyTimeout(5s);
    holdWriteLockFor(300ms);
    const auto started = std::chrono::steady_clock::now();
    query(kShipment)->execSQL();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms) << "the block waited for the other writer";
    writer.join();
    EXPECT_EQ(rowsOf("expedida"), 1);
    EXPECT_EQ(rowsOf("da outra estação"), 1);
}

TEST_F(Locking, ADatabaseBusyForLongerThanTheTimeOutSaysSoInPortugueseAndNothingIsWritten)
{
    setBusyTimeout(100ms);
    holdWriteLockFor(1s);
    try {
        query(kShipment)->execSQL();
        FAIL() << "the block must give up once the time-out has passed";
    } catch (const db::EDatabaseBusy& e) {
        EXPECT_EQ(e.message(), "O banco de dados está em uso por outra estação de trabalho. Tente novamente.");
    }
    writer.join();
    EXPECT_EQ(rowsOf("expedida"), 0);
    query(kShipment)->execSQL(); // the connection is left ready for the next try
    EXPECT_EQ(rowsOf("expedida"), 1);
}

TEST_F(Locking, ALockGroupKeepsWhatItWroteAlsoWhenAnErrorEndsItEarly)
{
    auto insert = query("insert into caixa values(:v)");
    {
        db::LockGroup group(QStringLiteral("Data_Base"), session, 1h);
        insert->setParam("v", "1");
        insert->execSQL();
        insert->setParam("v", "2");
        insert->execSQL();
        EXPECT_EQ(test::scalar(other, "select count(*) from caixa"), 0); // not yet visible elsewhere
        group.end();
    }
    EXPECT_EQ(test::scalar(other, "select count(*) from caixa"), 2);
    try {
        db::LockGroup group(QStringLiteral("Data_Base"), session, 1h);
        insert->setParam("v", "3");
        insert->execSQL();
        query("select * from tabela_inexistente")->open();
        group.end();
    } catch (const db::EDatabaseError&) {
    }
    EXPECT_EQ(test::scalar(other, "select count(*) from caixa"), 3);
}

TEST_F(Locking, ALockGroupLetsTheFilesGoOnceItHasHeldThemLongEnough)
{
    sqlite3_busy_timeout(other, 0);
    auto read = query("select count(*) n from pedido");
    const auto otherWrites = [this] {
        return sqlite3_exec(other, "update pedido set obs = 'da outra estação'", nullptr, nullptr, nullptr);
    };
    {
        db::LockGroup longHold(QStringLiteral("Data_Base"), session, 1h);
        read->open();
        EXPECT_EQ(otherWrites(), SQLITE_BUSY) << "while the group holds the files, a writer cannot commit";
    }
    {
        db::LockGroup shortHold(QStringLiteral("Data_Base"), session, 0ms);
        read->close();
        read->open();
        EXPECT_EQ(otherWrites(), SQLITE_OK) << "past its longest hold the group let the files go";
        read->close();
        read->open(); // and takes them again
        EXPECT_EQ(read->fieldByName("n").asInteger(), 2);
    }
}
