// Who may do what on a server's host database, seen from a workstation: host databases made by
// kavro-hostdb itself, as an administrator makes them, and the workstation logged in with what
// the settings file gives it. Every check runs on the first host database, and again on both
// after a second one is made on the same server.

#include "hostdb/HostDatabase.h"
#include "support/PgCluster.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QThread>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <sstream>

using namespace kavro;
using test::pgColumn;
using test::pgConnect;
using test::pgExec;

namespace {

// Whoever runs this program may also hold what the administrator's string carries.
const std::string kAdminSecret = "SegredoDaChaveDoAdmin-8";

std::string quoted(const std::string& value)
{
    return "'" + value + "'";
}

std::string serverLog()
{
    std::ifstream file(test::PgCluster::instance().socketDir() + "/server.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A host database made by the tool, and the settings file it wrote for the workstations.
struct HostDb {
    std::string name;
    hostdb::Settings settings;
    std::string logWritten; // what the server logged while the tool ran

    std::string value(const char* key) const { return settings.value(key).value_or(""); }
    std::string login() const
    {
        return value("SERVER NAME") + " user=" + quoted(value("USER NAME")) + " password=" + quoted(value("PASSWORD"));
    }
    std::string admin() const { return test::PgCluster::instance().conninfo(name); }
    // The server's role that the module's role name stands for, as the administrator sees it.
    std::string role() const
    {
        auto conn = pgConnect(admin());
        return pgColumn(conn.get(), "select pg_role from kavro.host_role where name = 'KAVRO_USER'").value(0).toStdString();
    }
    // A workstation's connection: its login, with the module's role enabled by its password.
    test::PgConnPtr workstation() const
    {
        auto conn = pgConnect(login());
        pgColumn(conn.get(), "select kavro.set_role('KAVRO_USER', " + quoted(value("ROLE PASSWORD")) + ")");
        return conn;
    }
};

// The first line of the error a statement ends in, or "<ok>".
std::string outcome(PGconn* conn, const std::string& sql)
{
    try {
        pgExec(conn, sql);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what()).section('\n', 0, 0).toStdString();
    }
    return "<ok>";
}

bool isRefusal(const std::string& result)
{
    return result.starts_with("ERROR:  permission denied") || result.starts_with("ERROR:  new row violates row-level security policy");
}

bool refused(PGconn* conn, const std::string& sql)
{
    return isRefusal(outcome(conn, sql));
}

class ServerSecurity : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = std::make_unique<test::TempDir>();
        first = std::make_unique<HostDb>(make("1"));
    }
    static void TearDownTestSuite()
    {
        auto admin = pgConnect(test::PgCluster::instance().conninfo());
        for (const auto* db : {first.get(), second.get()})
            if (db)
                pgExec(admin.get(), "drop database if exists " + db->name + " with (force)");
        pgExec(admin.get(), "drop role if exists " + stranger);
        first.reset();
        second.reset();
        dir.reset();
    }

    // Made as the reporter made it: a demo, passwords generated, the statement log on,
    // and an administrator's string that carries a secret of its own.
    static HostDb make(const std::string& suffix)
    {
        HostDb db;
        db.name = "kavro_seguranca_" + std::to_string(getpid()) + "_" + suffix;
        auto admin = pgConnect(test::PgCluster::instance().conninfo());
        pgExec(admin.get(), "create database " + db.name);
        pgExec(admin.get(), "alter database " + db.name + " set log_statement = 'all'");
        const auto settings = *dir / (db.name + ".ini");
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("KAVRO_PASSWORD");
        environment.remove("KAVRO_ROLE_PASSWORD");
        tool.setProcessEnvironment(environment);
        const std::size_t logBefore = serverLog().size();
        {
            const test::PgRolesLock roles;
            tool.start(KAVRO_BUILD_DIR "/hostdb/kavro-hostdb",
                       {"create", "--server",
                        QString::fromStdString(test::PgCluster::instance().conninfo(db.name) + " sslpassword=" + kAdminSecret),
                        "--demo", "--settings", QString::fromStdString(settings.string())});
            EXPECT_TRUE(tool.waitForFinished(120000));
        }
        EXPECT_EQ(tool.exitCode(), 0) << (tool.readAllStandardOutput() + tool.readAllStandardError()).toStdString();
        pgExec(admin.get(), "alter database " + db.name + " set log_statement = 'ddl'");
        db.logWritten = serverLog().substr(logBefore);
        db.settings = hostdb::Settings::read(settings);
        return db;
    }

    // Each item's checks on every host database there is, the earlier one first.
    void onEachHostDatabase(const std::function<void(const HostDb&)>& check)
    {
        for (const auto* db : {first.get(), second.get()})
            if (db) {
                SCOPED_TRACE(db->name);
                check(*db);
            }
    }

    static void rolePasswordGuardsTheRole(const HostDb& db)
    {
        auto login = pgConnect(db.login());
        const std::string role = db.role();
        ASSERT_FALSE(role.empty());
        // without the role password: no way to the role, no host data
        EXPECT_NE(outcome(login.get(), "set role " + role), "<ok>");
        EXPECT_TRUE(refused(login.get(), "select count(*) from kavro_ven.pedido"));
        EXPECT_EQ(pgColumn(login.get(), "select pg_has_role(session_user, " + quoted(role) + ", 'member')"), QStringList{"f"});
        EXPECT_NE(outcome(login.get(), "select kavro.set_role('KAVRO_USER', 'ERRADA')"), "<ok>");
        EXPECT_TRUE(refused(login.get(), "select count(*) from kavro_ven.pedido"));

        // with it: the role, and still no membership another session of the login could use
        pgColumn(login.get(), "select kavro.set_role('KAVRO_USER', " + quoted(db.value("ROLE PASSWORD")) + ")");
        EXPECT_EQ(pgColumn(login.get(), "select count(*) from kavro_ven.pedido"), QStringList{"8"});
        EXPECT_EQ(pgColumn(login.get(), "select role from kavro.session_roles"), QStringList{"KAVRO_USER"});
        auto other = pgConnect(db.login());
        EXPECT_NE(outcome(other.get(), "set role " + role), "<ok>");
        EXPECT_EQ(pgColumn(other.get(), "select pg_has_role(session_user, " + quoted(role) + ", 'member')"), QStringList{"f"});
        pgExec(login.get(), "reset role");
        EXPECT_NE(outcome(login.get(), "set role " + role), "<ok>") << "the role is not left behind for a later SET ROLE";
    }

    static void nobodyWipesTheLiveSessionsRows(const HostDb& db)
    {
        auto live = db.workstation();
        pgExec(live.get(), "insert into kavro.kavro_session (name, c_value, n_value) values ('*BDE*LANGUAGE', 'viva', 1)");
        const std::string livePid = std::to_string(PQbackendPID(live.get()));
        auto admin = pgConnect(db.admin());
        const std::string liveRows = "select count(*) from kavro.kavro_session_sessoes where sessao like '" + livePid + ".%'";
        ASSERT_EQ(pgColumn(admin.get(), liveRows), QStringList{"1"});

        // the workstation's login, and a login that has nothing to do with the host
        pgExec(admin.get(), "do $$ begin if not exists (select 1 from pg_roles where rolname = '" + stranger + "') then create role "
                                + stranger + " login password 'Estranho-1'; end if; end $$");
        pgExec(admin.get(), "grant connect, temporary on database " + db.name + " to " + stranger);
        for (const std::string& conninfo : {db.login(), test::PgCluster::instance().conninfo(db.name, stranger, "Estranho-1")}) {
            auto caller = pgConnect(conninfo);
            outcome(caller.get(), "create temp table pg_stat_activity(pid int)");
            outcome(caller.get(), "select kavro.limpa_sessoes_encerradas()");
            EXPECT_EQ(pgColumn(admin.get(), liveRows), QStringList{"1"}) << conninfo;
        }
        auto stranger_ = pgConnect(test::PgCluster::instance().conninfo(db.name, stranger, "Estranho-1"));
        EXPECT_TRUE(refused(stranger_.get(), "select kavro.limpa_sessoes_encerradas()"));

        // every function that runs with its owner's rights: a fixed path searched before pg_temp,
        // and no EXECUTE for everyone
        EXPECT_EQ(pgColumn(admin.get(),
                           "select p.oid::regprocedure::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                           " where n.nspname like 'kavro%' and p.prosecdef "
                           "   and (not exists (select 1 from unnest(p.proconfig) c where c ~ '^search_path=.*pg_temp$') "
                           "        or p.proacl is null "
                           "        or exists (select 1 from aclexplode(p.proacl) a where a.grantee = 0)) "
                           " order by 1"),
                  QStringList{});
    }

    static void noLoginEndsAnotherWorkstationsSession(const HostDb& db)
    {
        auto one = db.workstation();
        auto other = pgConnect(db.login());
        const std::string pid = std::to_string(PQbackendPID(one.get()));
        outcome(other.get(), "select pg_terminate_backend(pid) from pg_stat_activity where usename = "
                                 + quoted(db.value("USER NAME")) + " and pid <> pg_backend_pid()");
        outcome(other.get(), "select pg_terminate_backend(" + pid + ")");
        QThread::msleep(200);
        EXPECT_EQ(outcome(one.get(), "select 1"), "<ok>") << "a workstation's session was ended by another's login";
    }

    static void theModulesRoleHasOnlyWhatItsStatementsNeed(const HostDb& db)
    {
        auto module = db.workstation();
        pgExec(module.get(), "select kavro.\"pkg_kavro.set_empresa\"(1)");
        // 000000100006 lies in a warehouse of company 2
        for (const std::string& statement : {
                 std::string("update kavro_pcp.lote_entrada set expedido=1, cancelado=1 where numero_caixa = '000000100006'"),
                 std::string("update kavro_pcp.lote_entrada set expedido=1 where numero_caixa = '000000100001'"),
                 std::string("update kavro_ven.pedido set situacao='F'"),
                 std::string("delete from kavro_fis.empresa"),
                 std::string("update kavro_ven.item_pedido set quantidade_expedida=999"),
                 std::string("select cnpj from kavro_fin.cliente"),
                 std::string("select * from kavro.host_setting"),
                 std::string("select kavro.grava_senha_papel('KAVRO_USER', 'x', session_user, 'nova')"),
             }) {
            pgExec(module.get(), "begin");
            const std::string result = outcome(module.get(), statement);
            EXPECT_TRUE(isRefusal(result)) << statement << ": " << result;
            pgExec(module.get(), "rollback");
        }
        auto admin = pgConnect(db.admin());
        EXPECT_EQ(pgColumn(admin.get(), "select count(*) from kavro_pcp.lote_entrada where cancelado = 1 or "
                                        "(expedido = 1 and numero_caixa not in (select numero_caixa from kavro_ven.item_pedido_lote))"),
                  QStringList{"1"}) << "only the demo's one cancelled box";
    }

    static void theSettingsFileHoldsOnlyWhatAWorkstationNeeds(const HostDb& db)
    {
        const std::string server = db.value("SERVER NAME");
        EXPECT_EQ(server.find(kAdminSecret), std::string::npos) << server;
        EXPECT_EQ(server.find("sslpassword"), std::string::npos) << server;
        EXPECT_EQ(server.find("kavro_admin"), std::string::npos) << server;
        // a workstation that dies or a network that stops answering is noticed
        EXPECT_NE(server.find("keepalives=1"), std::string::npos) << server;
        auto admin = pgConnect(db.admin());
        EXPECT_EQ(pgColumn(admin.get(), "select count(*) from pg_db_role_setting s join pg_database d on d.oid = s.setdatabase "
                                        " where d.datname = current_database() and s.setrole = 0 "
                                        "   and 'client_connection_check_interval=1s' = any (s.setconfig)"),
                  QStringList{"1"});
    }

    static void noPasswordReachesTheServersLog(const HostDb& db)
    {
        ASSERT_FALSE(db.logWritten.empty()) << "the statement log was on while the tool ran";
        for (const char* key : {"PASSWORD", "ROLE PASSWORD"}) {
            const std::string secret = db.value(key);
            ASSERT_FALSE(secret.empty()) << key;
            EXPECT_EQ(db.logWritten.find(secret), std::string::npos) << key;
        }
        EXPECT_EQ(db.logWritten.find("SCRAM-SHA-256$"), std::string::npos) << "the login's verifier";
        EXPECT_EQ(db.logWritten.find("$2a$"), std::string::npos) << "the role password's hash";
    }

    static inline std::unique_ptr<test::TempDir> dir;
    static inline std::unique_ptr<HostDb> first;
    static inline std::unique_ptr<HostDb> second;
    static inline const std::string stranger = "kavro_seguranca_estranho_" + std::to_string(getpid());
};

TEST_F(ServerSecurity, TheRolePasswordIsTheOnlyWayToTheRole)
{
    onEachHostDatabase(rolePasswordGuardsTheRole);
}

TEST_F(ServerSecurity, NoSessionWipesTheLiveSessionsHandOver)
{
    onEachHostDatabase(nobodyWipesTheLiveSessionsRows);
}

TEST_F(ServerSecurity, NoLoginEndsAnotherWorkstationsSession)
{
    onEachHostDatabase(noLoginEndsAnotherWorkstationsSession);
}

TEST_F(ServerSecurity, TheModulesRoleCannotChangeWhatItsStatementsDoNot)
{
    onEachHostDatabase(theModulesRoleHasOnlyWhatItsStatementsNeed);
}

TEST_F(ServerSecurity, TheSettingsFileCarriesNoneOfTheAdministratorsSecrets)
{
    onEachHostDatabase(theSettingsFileHoldsOnlyWhatAWorkstationNeeds);
}

TEST_F(ServerSecurity, NoPasswordOrVerifierReachesTheServersLog)
{
    onEachHostDatabase(noPasswordReachesTheServersLog);
}

// A second host database on the same server: the first one's settings still work, each login
// reaches its own database alone, and every check above holds on both.
TEST_F(ServerSecurity, EverythingHoldsAgainAfterASecondHostDatabase)
{
    second = std::make_unique<HostDb>(make("2"));
    EXPECT_NE(first->value("USER NAME"), second->value("USER NAME"));
    EXPECT_EQ(pgColumn(first->workstation().get(), "select count(*) from kavro_ven.pedido"), QStringList{"8"})
        << "the earlier settings still log in";
    for (const auto& [login, other] : {std::pair{first.get(), second.get()}, std::pair{second.get(), first.get()}}) {
        const std::string across = other->value("SERVER NAME") + " user=" + quoted(login->value("USER NAME")) + " password="
                                   + quoted(login->value("PASSWORD"));
        PGconn* conn = PQconnectdb(across.c_str());
        EXPECT_NE(PQstatus(conn), CONNECTION_OK) << login->name << " reached " << other->name;
        PQfinish(conn);
    }
    onEachHostDatabase(rolePasswordGuardsTheRole);
    onEachHostDatabase(nobodyWipesTheLiveSessionsRows);
    onEachHostDatabase(noLoginEndsAnotherWorkstationsSession);
    onEachHostDatabase(theModulesRoleHasOnlyWhatItsStatementsNeed);
    onEachHostDatabase(theSettingsFileHoldsOnlyWhatAWorkstationNeeds);
    onEachHostDatabase(noPasswordReachesTheServersLog);
}

} // namespace
