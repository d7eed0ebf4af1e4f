/*
 * Checks the session queries on a connection the host already opened. They take no connection but
 * find the one named Data_Base, which SetUp attaches to the host's handle. Rows, settings and
 * calls made through hostDb are therefore visible to them.
 */
#include "HostDbFixture.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "session/SessionQueries.h"

using namespace kavro;

namespace {

// "Data_Base" attached to the host's connection, as after DBSync.
class SessionQueries : public test::OnEachBackend<test::HostDbFixture> {
protected:
    void SetUp() override
    {
        // The base class fills handle, so it has to run before attach.
        HostDbFixture::SetUp();
        database.attach(&handle);
    }
    // Declared in the derived class, so it is destroyed before the host database it is attached
    // to.
    db::Database database{QStringLiteral("Data_Base")};
};

} // namespace

KAVRO_ON_EACH_BACKEND(SessionQueries);

TEST_P(SessionQueries, HandoverIsReadInOrderWithEveryMarkerRemovedAndDeletedOnce)
{
    // Inserted out of order: the third argument sorts them, from 1 for LANGUAGE to 4 for EMPTY.
    // The marker is removed wherever it stands, even twice in one name, but only in capitals, so
    // the last row stays in the table.
    addSessionRow("*BDE*USER NAME", "kavro", 2);
    addSessionRow("*BDE*LANGUAGE", "3", 1);
    addSessionRow("*BDE*DOUBLE*BDE*NAME", "x", 3);
    addSessionRow("*BDE*EMPTY", "", 4);
    addSessionRow("OUTRO", "fica", 0);
    addSessionRow("*bde*MINUSCULO", "fica", 5);

    EXPECT_EQ(session::LerParametrosSessao(), "LANGUAGE=3\r\nUSER NAME=kavro\r\nDOUBLENAME=x\r\nEMPTY=\r\n");
    EXPECT_EQ(column("select name from kavro.kavro_session order by n_value"), (QStringList{"OUTRO", "*bde*MINUSCULO"}));
    EXPECT_EQ(session::LerParametrosSessao(), "");
    EXPECT_EQ(column("select count(*) from kavro.kavro_session"), QStringList{"2"});
}

TEST_P(SessionQueries, CompanyNamesComeInCapitalsOfPlainLettersOnly)
{
    // Only a to z are raised; accented letters such as í and ã stay small.
    EXPECT_EQ(session::ObterNomeEmpresa(1), QStringLiteral("LATICíNIOS SERRA AZUL LTDA"));
    EXPECT_EQ(session::ObterNomeEmpresa(2), QStringLiteral("FRIGORíFICO SãO BENTO S.A."));
    EXPECT_EQ(session::ObterNomeEmpresa(99), "");
}

TEST_P(SessionQueries, CompaniesUpToZeroAreAllCompaniesWithoutAskingTheDatabase)
{
    database.detach();
    int connects = 0;
    // This connector counts and refuses every attempt. Company 1 at the end shows that it would
    // have been reached.
    database.setConnector([&](const db::ParamList&) -> std::unique_ptr<db::DriverConnection> {
        ++connects;
        throw db::EDatabaseError("sem conexão");
    });
    EXPECT_EQ(session::ObterNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(session::ObterNomeEmpresa(-5), "<Todas>");
    EXPECT_EQ(connects, 0);
    EXPECT_THROW(session::ObterNomeEmpresa(1), db::EDatabaseError);
}

TEST_P(SessionQueries, CurrentCompanyIsZeroUntilTheSessionSetsOne)
{
    EXPECT_EQ(session::ObterEmpresaAtual(), 0);
    call("kavro.pkg_kavro.set_empresa", "2");
    EXPECT_EQ(session::ObterEmpresaAtual(), 2);
}

TEST_P(SessionQueries, ServerClockIsTheDatabasesOwn)
{
    // With the database's clock fixed, a reading of the workstation's clock would not match.
    hostDb->setHostSetting("clock_fixed", "2025-03-10 14:15:16");
    EXPECT_EQ(session::ObterDataHoraServidor(), QDateTime(QDate(2025, 3, 10), QTime(14, 15, 16)));
}

TEST_P(SessionQueries, AMissingTableEndsTheCallWithTheDatabasesError)
{
    hostDb->dropTable("kavro.kavro_session");
    try {
        session::LerParametrosSessao();
        FAIL();
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("kavro_session")) << e.what();
    }
}
