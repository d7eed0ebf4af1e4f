/*
 * Checks how a Database gets, shares and gives up its connection, whether it opens one through the
 * fixture's connector or borrows a host's handle. Queries reach their database by alias through
 * the shared session, so opening a query also opens a database that is still closed. The fixture's
 * connects counter tells how often its connector ran. Tests on DatabaseTest run on each backend,
 * while those on DatabaseHandles use the SQLite file alone.
 */
#include "DbFixture.h"

#include "platform/db/DatabaseError.h"

#include <kavro/KavroDbHandle.h>

using namespace kavro;
using kavro::test::DbFixture;

namespace {
// What a database does with its connections, on each backend.
class DatabaseTest : public test::OnEachBackend<DbFixture> {};
// The handles it refuses, before any database is touched.
class DatabaseHandles : public DbFixture {};
} // namespace

KAVRO_ON_EACH_BACKEND(DatabaseTest);

TEST_P(DatabaseTest, AttachingBorrowsTheHostsConnectionAndNeverClosesIt)
{
    const HostConnection host(*this);
    int afterConnect = 0;
    // The hook sits on the fixture's own database, not on the borrowed one. Together with connects
    // it shows at the end that work under the other alias did not open this one.
    database.afterConnect = [&](db::Database&) { ++afterConnect; };
    {
        db::Database borrowed(QStringLiteral("Emprestado"), &session);
        borrowed.attach(&host.handle);
        EXPECT_TRUE(borrowed.attached());
        EXPECT_EQ(borrowed.dialect(), onServer() ? db::Dialect::PostgreSQL : db::Dialect::SQLite);
        auto q = query("select count(*) n from pedido", QStringLiteral("emprestado"));
        q->open();
        EXPECT_EQ(q->fieldByName("n").asInteger(), 2);
        borrowed.detach();
        EXPECT_FALSE(borrowed.connected());
        EXPECT_FALSE(q->active());
        EXPECT_EQ(host.leftBehind(), 0) << "the module's statements go with it";
        // The detach left no statement on the host's connection, so the same query object has to
        // prepare a new one after this.
        borrowed.attach(&host.handle);
        q->open();
    } // destroyed while attached, with a query still holding a prepared statement
    EXPECT_EQ(afterConnect, 0);
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(host.scalar("select count(*) from pedido"), 2); // still open, and the host's to use
    EXPECT_EQ(host.leftBehind(), 0); // nothing of ours is left on it
}

TEST_F(DatabaseHandles, InvalidHandlesAreRefusedWithAClearMessage)
{
    sqlite3* host = test::openSqlite(file);
    const KavroDbHandle badMagic{0xDEADBEEF, KAVRO_DB_DRIVER_SQLITE, host};
    const KavroDbHandle badDriver{KAVRO_DB_HANDLE_MAGIC, 99, host};
    const KavroDbHandle noConnection{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, nullptr};
    // Apart from the null pointer, each handle is wrong in one field only, so a refusal can be put
    // down to that field.
    for (const KavroDbHandle* handle : {static_cast<const KavroDbHandle*>(nullptr), &badMagic, &badDriver, &noConnection}) {
        try {
            database.attach(handle);
            ADD_FAILURE() << "handle accepted";
        } catch (const db::EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith("Handle de banco de dados inválido")) << e.what();
        }
        EXPECT_FALSE(database.connected());
    }
    sqlite3_close(host);
}

TEST_F(DatabaseHandles, ADriverIsFoundByItsNameInAnyLetterCaseAndAnUnknownNameIsRefused)
{
    ASSERT_NE(db::findDriver(QStringLiteral("SQLITE")), nullptr);
    ASSERT_NE(db::findDriver(QStringLiteral("POSTGRESQL")), nullptr);
    EXPECT_NE(db::findDriver(QStringLiteral("SQLITE")), db::findDriver(QStringLiteral("POSTGRESQL")));
    for (const char* name : {"sqlite", " Sqlite "})
        EXPECT_EQ(db::findDriver(QString::fromUtf8(name)), db::findDriver(QStringLiteral("SQLITE"))) << name;
    EXPECT_EQ(db::findDriver(QStringLiteral("postgresql")), db::findDriver(QStringLiteral("POSTGRESQL")));
    EXPECT_EQ(db::findDriver(QStringLiteral("ORACLE")), nullptr);
    EXPECT_EQ(db::driverNames(), (QStringList{"SQLITE", "POSTGRESQL"})) << "the embedded database is the default";

    try {
        db::openConnection(QStringLiteral("ORACLE"), {});
        ADD_FAILURE() << "unknown driver accepted";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Driver de banco de dados desconhecido: \"ORACLE\" (use SQLITE ou POSTGRESQL).");
    }
    const auto opened = db::openConnection(
        QStringLiteral("sqlite"), db::ParamList({QStringLiteral("SERVER NAME=") + QString::fromStdString(file.string())}));
    EXPECT_EQ(opened->dialect(), db::Dialect::SQLite);
}

TEST_P(DatabaseTest, OpeningByItselfRunsAfterConnectOnceAndAFailureClosesAgain)
{
    QStringList seen;
    database.statementMonitor = [&](const QString& text) { seen << text; };
    bool fail = true;
    // The hook runs a query on the very database being opened, so that must already count as
    // connected, or the query would try to open it again. On the first opening the missing table
    // makes the hook throw, and the error has to reach the caller of user->open().
    database.afterConnect = [&](db::Database& db) {
        auto q = query("select 1 from dual_inexistente");
        if (!fail)
            q->setSql({"select 1"});
        q->open();
        EXPECT_TRUE(db.connected());
    };
    auto user = query("select count(*) n from pedido");
    EXPECT_THROW(user->open(), db::EDatabaseError);
    EXPECT_FALSE(database.connected());
    fail = false;
    user->open();
    user->close();
    user->open();
    EXPECT_EQ(connects, 2);
    // The failed opening leaves just the hook's statement, as user's own did not get to run. The
    // second opening logs the hook's and then user's; reopening the query on the live connection
    // adds user's alone, which makes four.
    EXPECT_EQ(seen, (QStringList{"select 1 from dual_inexistente", "select 1", "select count(*) n from pedido",
                                 "select count(*) n from pedido"}));
}

TEST_P(DatabaseTest, ParametersChangeOnlyWhileClosedAndCloseDatasetsClosesEveryQuery)
{
    // The fixture's connector ignores these parameters, so the made-up server name does not stop
    // the queries from opening.
    database.setParams(db::ParamList::fromText("SERVER NAME=x\n"));
    auto a = query("select 1 a");
    auto b = query("select 2 b");
    a->open();
    b->open();
    EXPECT_THROW(database.setParams(db::ParamList()), db::EDatabaseError);
    // Closes the queries but keeps the connection, which is why close() has to come before the
    // next setParams.
    database.closeDatasets();
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(b->active());
    EXPECT_TRUE(database.connected());
    database.close();
    database.setParams(db::ParamList::fromText("SERVER NAME=y\n"));
    EXPECT_EQ(database.params().value("server name"), "y");
}
