/*
 * Checks the PostgreSQL host database by using a demo database on SQLite as the reference: table
 * by table, the server's columns and rows must equal the embedded ones. The other tests cover what
 * the server does by itself: creation and its refusal, role passwords, data kept per session,
 * error texts, the settable clock, box marks and the link between shipped boxes and items. Fixture
 * tests work through a host connection and an administrator's connection to one database. The two
 * creation tests make a further database of their own, and must drop it and its roles at the end
 * because roles outlive a database.
 */
#include "PgFixture.h"

#include "hostdb/ServerDatabase.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QThread>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace kavro;
using test::pgColumn;
using test::pgConnect;
using test::pgExec;

namespace {

// A demo host database on SQLite, to hold the server's against.
class Embedded {
public:
    // Creates the files first and then logs in with the same password from the options, so options
    // without a matching userPassword cannot serve here.
    explicit Embedded(const hostdb::CreateOptions& options)
    {
        hostdb::create(dir.path() / "host", options);
        connection = hostdb::connect(dir.path() / "host", hostdb::Login{"KAVRO", options.userPassword});
    }

    // Gives the first column of each row as text, in the order the statement yields them. A NULL
    // becomes an empty string, and a statement that does not compile throws with SQLite's message.
    QStringList column(const std::string& sql) const
    {
        QStringList values;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(connection.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(connection.get()));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite owns this text and may free it at the next step, so it is copied into a
            // QString before the loop goes on.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            values << QString::fromUtf8(text ? text : "");
        }
        sqlite3_finalize(stmt);
        return values;
    }

    // The business tables, "schema.table", as the embedded database has them.
    QStringList tables() const
    {
        // Each schema is a database of its own to SQLite, with its own sqlite_master, so the list
        // is put together schema by schema. host_sequence is left out of the comparison; the
        // server is asked for a real sequence instead.
        QStringList all;
        for (const char* schema : hostdb::kSchemas)
            for (const QString& table : column(std::string("select name from ") + schema
                                               + ".sqlite_master where type = 'table' and name <> 'host_sequence' order by name"))
                all << QString::fromLatin1(schema) + "." + table;
        return all;
    }

    QStringList columns(const QString& table) const
    {
        const QStringList parts = table.split('.');
        return column("select name from pragma_table_info('" + parts[1].toStdString() + "', '" + parts[0].toStdString() + "')");
    }

    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection goes before the directory that holds its files.
    test::TempDir dir;
    hostdb::Connection connection;
};

hostdb::CreateOptions demoOptions()
{
    hostdb::CreateOptions options;
    options.demo = true;
    options.userPassword = test::kUserPassword;
    options.rolePassword = test::kRolePassword;
    return options;
}

class ServerHostDb : public test::PgFixture {};

// The rows of a table in one text each, the columns joined by '|', in a fixed order; numbers and
// dates read the same from both databases.
std::string rowsOf(const QString& table, const QStringList& columns, bool server)
{
    // For table t with columns a and b the server's text is: select coalesce(a::text, '') || '|'
    // || coalesce(b::text, '') from t order by 1. Without coalesce a single NULL would turn the
    // whole joined row into NULL; with it, NULL and the empty string compare as equal. The cast is
    // for PostgreSQL, which will not mix a number with '' in coalesce.
    QStringList values;
    for (const QString& c : columns)
        values << (server ? QStringLiteral("coalesce(%1::text, '')") : QStringLiteral("coalesce(%1, '')")).arg(c);
    return ("select " + values.join(" || '|' || ") + " from " + table + " order by 1").toStdString();
}

} // namespace

// Both sides are lists in column order, so a missing, added, renamed or moved column fails. The
// walk starts from the embedded tables, which makes that database the measure.
TEST_F(ServerHostDb, SchemasHoldTheEmbeddedDatabasesTablesWithTheirColumns)
{
    const Embedded embedded(demoOptions());
    for (const QString& table : embedded.tables()) {
        const QStringList parts = table.split('.');
        EXPECT_EQ(adminColumn("select column_name from information_schema.columns where table_schema = '" + parts[0].toStdString()
                              + "' and table_name = '" + parts[1].toStdString() + "' order by ordinal_position"),
                  embedded.columns(table))
            << table.toStdString();
    }
    // the session's own tables, seen through their views; the selection keeps the order of its rows
    EXPECT_EQ(column("select column_name from information_schema.columns where table_schema = 'kavro' and table_name = "
                     "'kavro_session' order by ordinal_position"),
              (QStringList{"name", "c_value", "n_value", "d_value"}));
    // The selection table lives in pg_temp, which belongs to one session, so it has to be prepared
    // before the next query: the cast to regclass raises an error for a table that does not exist.
    exec("select kavro.prepara_clausula_in()");
    // System columns have negative numbers in pg_attribute; attnum > 0 leaves the declared ones.
    EXPECT_EQ(column("select attname from pg_attribute where attrelid = 'pg_temp.clausula_in'::regclass and attnum > 0 "
                     "order by attnum"),
              (QStringList{"caracter", "numero", "chave", "ordem"}));
    EXPECT_EQ(adminColumn("select data_type from information_schema.sequences where sequence_schema = 'kavro_ven' and "
                          "sequence_name = 'sq_item_pedido_lote'"),
              QStringList{"bigint"});
}

TEST_F(ServerHostDb, DemoSetIsTheEmbeddedDatabasesRowForRow)
{
    const Embedded embedded(demoOptions());
    for (const QString& table : embedded.tables()) {
        // The embedded column list builds both queries, so the values are joined in the same order
        // on either side whatever order the server's table has.
        const QStringList columns = embedded.columns(table);
        const QStringList expected = embedded.column(rowsOf(table, columns, false));
        EXPECT_EQ(adminColumn(rowsOf(table, columns, true)), expected) << table.toStdString();
    }
    // the shipped boxes of order 1004 are marked, and the sequence goes on after them
    EXPECT_EQ(adminColumn("select count(*) from kavro_pcp.lote_entrada where expedido = 1"), QStringList{"3"});
    // nextval uses the number up, so a second call here would answer 5.
    EXPECT_EQ(adminColumn("select nextval('kavro_ven.sq_item_pedido_lote')"), QStringList{"4"});
}

TEST(ServerHostDbCreate, BulkSetAndRefusalOfADatabaseThatHoldsOne)
{
    // This database lends its unique name and the administrator's connection; the creation under
    // test runs in a second one, "_carga", which starts without any host schemas.
    test::PgHostDatabase empty(test::HostData::empty());
    auto admin = pgConnect(empty.adminConninfo());
    pgExec(admin.get(), "create database " + empty.name() + "_carga");
    const std::string conninfo = test::PgCluster::instance().conninfo(empty.name() + "_carga");
    {
        hostdb::server::ServerCreateOptions options;
        options.orders = 20;
        options.boxes = 55;
        options.userPassword = test::kUserPassword;
        options.rolePassword = test::kRolePassword;
        // Roles belong to the whole server and not to one database, so the creation runs under the
        // roles lock. The lambda ends the lock as soon as create returns, and still lets the
        // result be const.
        const auto created = [&] {
            const test::PgRolesLock roles;
            return hostdb::server::create(conninfo, options);
        }();
        EXPECT_EQ(created.user, "kavro_" + empty.name() + "_carga") << "a login of its own";
        EXPECT_EQ(created.role, created.user + "_user");

        auto bulk = pgConnect(conninfo);
        // Count, lowest order number and highest sequencial_romaneio in one text: 20 orders asked
        // for, numbered from 100001.
        EXPECT_EQ(pgColumn(bulk.get(), "select count(*) || '/' || min(sequencial_pedido) || '/' || max(sequencial_romaneio) "
                                       "from kavro_ven.pedido where situacao = 'A'"),
                  QStringList{"20/100001/9001"});
        // The 20 orders come with ten items each: 20 * 10 = 200.
        EXPECT_EQ(pgColumn(bulk.get(), "select count(*) from kavro_ven.item_pedido"), QStringList{"200"});
        // Box numbers are text of twelve digits, so min and max compare them correctly only
        // because of the leading zeros. With 55 boxes the last one ends in 55.
        EXPECT_EQ(pgColumn(bulk.get(), "select count(*) || '/' || min(numero_caixa) || '/' || max(numero_caixa) "
                                       "from kavro_pcp.lote_entrada where expedido = 0"),
                  QStringList{"55/000010000001/000010000055"});

        // The line after create is reached only if nothing was thrown, and then fails the test.
        // The count of 55 after the block shows that the refusal left the first set in place.
        try {
            hostdb::server::create(conninfo, options);
            ADD_FAILURE() << "a second host database was made over the first";
        } catch (const hostdb::HostDbError& e) {
            EXPECT_EQ(std::string(e.what()), "O banco de dados do servidor já contém um banco de dados do host Kavro (esquemas "
                                             "kavro, kavro_fin, kavro_fis, kavro_mat, kavro_pcp, kavro_ven); nada foi alterado.");
        }
        EXPECT_EQ(pgColumn(bulk.get(), "select count(*) from kavro_pcp.lote_entrada"), QStringList{"55"});
    }
    // Sent by itself because PostgreSQL refuses to drop a database inside a transaction block, and
    // several statements in one string run as one transaction. The force option ends sessions that
    // are still connected.
    pgExec(admin.get(), "drop database " + empty.name() + "_carga with (force)");
    // After the database, because a role that still owns objects or holds privileges in one cannot
    // be dropped.
    pgExec(admin.get(), "drop role kavro_" + empty.name() + "_carga_user; drop role kavro_" + empty.name() + "_carga");
}

TEST_F(ServerHostDb, TheRolesPrivilegesComeOnlyWithItsPassword)
{
    // A separate login that has not enabled the role, so that the first checks see what the login
    // can do alone.
    auto user = pgConnect(server.userConninfo());
    // Gives the first line of the error, without the detail and context lines that may follow it,
    // or "<ok>" when the statement succeeds.
    auto failure = [&](const std::string& sql) {
        try {
            pgColumn(user.get(), sql);
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what()).section('\n', 0, 0);
        }
        return QStringLiteral("<ok>");
    };
    EXPECT_EQ(failure("select count(*) from kavro_ven.pedido"), "ERROR:  permission denied for schema kavro_ven");
    EXPECT_EQ(failure("select kavro.set_role('KAVRO_USER', 'ERRADA')"), "ERROR:  ORA-01979: missing or invalid password for role 'KAVRO_USER'");
    // A null password must be refused like a wrong one; a comparison with null yields null, which
    // is easily taken for "not refused".
    EXPECT_EQ(failure("select kavro.set_role('KAVRO_USER', null)"), "ERROR:  ORA-01979: missing or invalid password for role 'KAVRO_USER'");
    // An unknown role has its own error, and the message shows the name in capitals although it
    // was given in small letters.
    EXPECT_EQ(failure("select kavro.set_role('kavro_chefe', 'x')"), "ERROR:  ORA-01924: role 'KAVRO_CHEFE' not granted or does not exist");
    // None of the failed attempts may have enabled a role; this has to be asked before the right
    // password is used below.
    EXPECT_EQ(pgColumn(user.get(), "select count(*) from kavro.session_roles"), QStringList{"0"});

    // The name works in small letters too and is listed as KAVRO_USER. The role stays enabled for
    // the statements that follow on this connection.
    EXPECT_EQ(failure("select kavro.set_role('kavro_user', '" + test::kRolePassword + "')"), "<ok>");
    EXPECT_EQ(pgColumn(user.get(), "select role from kavro.session_roles"), QStringList{"KAVRO_USER"});
    EXPECT_EQ(pgColumn(user.get(), "select count(*) from kavro_ven.pedido"), QStringList{"8"});
    // the hashes, the settings and every session's rows stay the owner's
    EXPECT_EQ(failure("select * from kavro.host_role"), "ERROR:  permission denied for table host_role");
    // The refusal now names the function itself: enabling the role opens the order data but not
    // the means to change the role's password.
    EXPECT_EQ(failure("select kavro.grava_senha_papel('KAVRO_USER', 'x', session_user, 'nova')"),
              "ERROR:  permission denied for function grava_senha_papel");
    EXPECT_TRUE(adminOne("select hash from kavro.host_role").startsWith("$2a$")) << "a salted bcrypt hash";
}

TEST_F(ServerHostDb, EachSessionHasItsOwnSelectionHandOverAndCompany)
{
    test::PgConnPtr other(test::connectAsHost(server));
    // Each session writes its own process number, which two live sessions cannot share. Both write
    // before either is read, so a value that leaked from one to the other would show in the second
    // loop.
    for (PGconn* conn : {host.get(), other.get()}) {
        const std::string pid = std::to_string(PQbackendPID(conn));
        pgExec(conn, "select kavro.prepara_clausula_in()");
        pgExec(conn, "insert into pg_temp.clausula_in (caracter) values ('" + pid + "-a'), ('" + pid + "-b')");
        pgExec(conn, "insert into kavro.kavro_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '" + pid + "', 1)");
        pgExec(conn, "select kavro.\"pkg_kavro.set_empresa\"(" + pid + ")");
    }
    for (PGconn* conn : {host.get(), other.get()}) {
        const QString pid = QString::number(PQbackendPID(conn));
        // The insert gives no ordem, so sorting by it shows that the table fills it in the order
        // of the rows.
        EXPECT_EQ(pgColumn(conn, "select caracter from pg_temp.clausula_in order by ordem"), (QStringList{pid + "-a", pid + "-b"}));
        // Both sessions have inserted a row by now, so a single value means the view shows a
        // session its own row alone.
        EXPECT_EQ(pgColumn(conn, "select c_value from kavro.kavro_session"), QStringList{pid});
        EXPECT_EQ(pgColumn(conn, "select kavro.\"pkg_kavro.get_empresa\"()"), QStringList{pid});
    }
    // emptying one session's selection leaves the other's
    pgExec(host.get(), "truncate pg_temp.clausula_in");
    EXPECT_EQ(pgColumn(other.get(), "select count(*) from pg_temp.clausula_in"), QStringList{"2"});

    // what an ended session left goes when a host logs in
    const std::string gone = std::to_string(PQbackendPID(other.get()));
    other.reset();
    // The server notices a closed connection a little later, so wait until the process has left
    // pg_stat_activity, for at most 50 * 100 ms = 5 s. Logging in sooner could find the session
    // still alive.
    for (int tries = 0; tries < 50 && adminOne("select count(*) from pg_stat_activity where pid = " + gone) != "0"; ++tries)
        QThread::msleep(100);
    // The row outlives its session until the next login. The dot in the pattern keeps process 123
    // from matching the rows of 1234.
    EXPECT_EQ(adminOne("select count(*) from kavro.kavro_session_sessoes where sessao like '" + gone + ".%'"), "1");
    // The returned connection is dropped at once; the login alone must do the clearing.
    hostdb::server::connect(server.userConninfo());
    EXPECT_EQ(adminOne("select count(*) from kavro.kavro_session_sessoes where sessao like '" + gone + ".%'"), "0");
    EXPECT_EQ(column("select count(*) from kavro.kavro_session"), QStringList{"1"}) << "the living session keeps its rows";
}

TEST_F(ServerHostDb, HostFunctionsAnswerAsTheEmbeddedDatabasesDo)
{
    // Pairs of an SQL literal and the text expected from it. In the first, the text after
    // "ORA-20001: " is kept over its two lines, and the ORA-06512 line is cut off together with
    // the "\r\n" before it. The prefix does not count inside a word, messages without an ORA-20...
    // code stay whole, and null stays null.
    const std::vector<std::pair<std::string, QString>> wording = {
        {"'ORA-06550: line 1\nORA-20001: ATENÇÃO ITEM!\nsegunda linha\r\nORA-06512: at line 31'", "ATENÇÃO ITEM!\nsegunda linha"},
        {"'ORA-20999:sem espaço'", "sem espaço"},
        {"'XORA-20001: colado não conta'", "XORA-20001: colado não conta"},
        {"'ORA-01427: single-row subquery returns more than one row'", "ORA-01427: single-row subquery returns more than one row"},
        {"'duplicate key value'", "duplicate key value"},
        {"null", "<null>"},
    };
    for (const auto& [message, text] : wording)
        EXPECT_EQ(column("select coalesce(kavro.\"pkg_erro.mensagem_erro\"(" + message + "), '<null>')"), QStringList{text}) << message;

    auto failure = [&](const std::string& sql) {
        try {
            column(sql);
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what()).section('\n', 0, 0);
        }
        return QStringLiteral("<ok>");
    };
    // -20999 is passed on as ORA-20999, while -19999 lies outside the accepted range and gives an
    // error about the number itself.
    EXPECT_EQ(failure("select kavro.raise_application_error(-20999, 'texto')"), "ERROR:  ORA-20999: texto");
    EXPECT_EQ(failure("select kavro.raise_application_error(-19999, 'texto')"),
              "ERROR:  ORA-21000: error number argument to raise_application_error of -19999 is out of range");
    EXPECT_EQ(failure("select kavro.\"pkg_kavro.set_empresa\"('um')"),
              "ERROR:  ORA-06502: PL/SQL: numeric or value error: character to number conversion error");

    // the server's clock, stopped and moved by the host's settings
    hostdb::server::setHostSetting(server.adminConninfo(), "clock_fixed", "2026-03-05 14:30:00");
    // The offset is added to the stopped clock: -10800 s is three hours back, so 14:30 reads
    // 11:30. The setting's name is given in capitals here and in small letters below, and both
    // must reach the same setting.
    hostdb::server::setHostSetting(server.adminConninfo(), "CLOCK_OFFSET_SECONDS", "-10800");
    EXPECT_EQ(column("select kavro.sysdate()::text"), QStringList{"2026-03-05 11:30:00"});
    // From here on sysdate fails in this database, so checks that need the clock belong above this
    // line.
    hostdb::server::setHostSetting(server.adminConninfo(), "clock_offset_seconds", "três horas");
    EXPECT_EQ(failure("select kavro.sysdate()"), "ERROR:  Configuração clock_offset_seconds inválida no banco de dados do host: \"três horas\"");

    EXPECT_EQ(column("select value from kavro.nls_session_parameters where parameter = 'NLS_DATE_FORMAT'"), QStringList{"DD-MON-RR"});
    // The formats are a matter of the session: the default is read first, then set_nls_parameters
    // changes it for the connection that column also uses.
    exec("select kavro.set_nls_parameters()");
    EXPECT_EQ(column("select value from kavro.nls_session_parameters where parameter in ('NLS_DATE_FORMAT', 'NLS_NUMERIC_CHARACTERS') "
                     "order by parameter"),
              (QStringList{"DD/MM/RRRR", ",."}));
}

TEST_F(ServerHostDb, ShippedBoxRowsMarkTheirBoxAndReleaseItWithTheLast)
{
    // The box number is fixed but the id comes from the sequence, so running the same text twice
    // gives two rows that hold one box.
    const std::string insert = "insert into kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa) "
                               "values (nextval('kavro_ven.sq_item_pedido_lote'), 1, '000000100001')";
    const std::string mark = "select expedido from kavro_pcp.lote_entrada where numero_caixa = '000000100001'";
    exec(insert);
    exec(insert);
    // The test never writes expedido; the database itself has to set it when the rows arrive and
    // clear it when they go.
    EXPECT_EQ(column(mark), QStringList{"1"});
    const std::string first = adminOne("select min(id_item_pedido_lote) from kavro_ven.item_pedido_lote "
                                       "where numero_caixa = '000000100001'").toStdString();
    // Deleted by the administrator and not by the host, so the mark must follow the rows whoever
    // removes them.
    pgExec(adminConn.get(), "delete from kavro_ven.item_pedido_lote where id_item_pedido_lote = " + first);
    EXPECT_EQ(column(mark), QStringList{"1"}) << "another row still holds the box";
    exec("delete from kavro_ven.item_pedido_lote where numero_caixa = '000000100001'");
    EXPECT_EQ(column(mark), QStringList{"0"});
}

// What a foreign key from a shipped box to its item would keep, both ways and under concurrent
// sessions: a row needs its item, and an item with rows keeps its number and stays.
TEST_F(ServerHostDb, ShippedBoxRowsNameAnItemThatExistsForAsLongAsTheyDo)
{
    // the SQLSTATE a statement ends with, "" when it succeeds
    const auto outcome = [](PGconn* conn, const std::string& sql) {
        // PQexec is called directly because the tests compare the five-character SQLSTATE, which
        // does not change with the server's language or wording.
        PGresult* result = PQexec(conn, sql.c_str());
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        // The field points into the result and is null when there was no error, so it is copied
        // before PQclear frees it.
        const std::string answer = state ? state : "";
        PQclear(result);
        return answer;
    };
    const auto shipBoxOf = [](const std::string& item) {
        return "insert into kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa) "
               "values (nextval('kavro_ven.sq_item_pedido_lote'), " + item + ", '000000100001')";
    };
    // Borrows order and product from item 1, which must therefore exist. The insert runs on the
    // administrator's connection outside any open transaction, so the new item is visible to the
    // other sessions at once.
    const auto newItem = [this](const std::string& item) {
        pgExec(adminConn.get(), "insert into kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, "
                                "quantidade) select " + item + ", sequencial_pedido, sequencial_produto, 1 "
                                "from kavro_ven.item_pedido where sequencial_item_pedido = 1");
    };
    const auto rowsOfItem = [this](const std::string& item) {
        return adminOne("select count(*) from kavro_ven.item_pedido_lote where sequencial_item_pedido = " + item);
    };
    // A second session's statement, sent while `holder` holds its transaction open: it waits for
    // that transaction, which then commits; answers the waiting statement's SQLSTATE.
    const auto afterCommitOf = [this](PGconn* holder, PGconn* waiting, const std::string& sql) {
        // Sent without waiting for the answer: PQexec would block here, since the commit that lets
        // the statement go on comes further down in this same thread.
        EXPECT_EQ(PQsendQuery(waiting, sql.c_str()), 1);
        bool waited = false;
        // Commit only after the server reports the statement as waiting for a lock, or the two
        // sessions might not overlap at all. The limit is 250 * 20 ms = 5 s. The question goes
        // over a third connection, because one of the two is blocked and the other holds the
        // transaction.
        for (int tries = 0; tries < 250 && !waited; ++tries) {
            waited = adminOne("select count(*) from pg_stat_activity where wait_event_type = 'Lock' and pid = "
                              + std::to_string(PQbackendPID(waiting))) == "1";
            if (!waited)
                QThread::msleep(20);
        }
        EXPECT_TRUE(waited) << sql;
        pgExec(holder, "commit");
        std::string state;
        // libpq takes no new command on a connection until PQgetResult has returned null, so all
        // results are read even after the error code is known.
        while (PGresult* result = PQgetResult(waiting)) {
            if (const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE))
                state = code;
            PQclear(result);
        }
        return state;
    };

    // a row needs its item
    EXPECT_EQ(outcome(host.get(), shipBoxOf("99999")), "23503");
    EXPECT_EQ(rowsOfItem("99999"), "0");
    // The row this leaves on item 1 is what the delete, the update and the truncate below must be
    // refused for.
    EXPECT_EQ(outcome(host.get(), shipBoxOf("1")), "");

    // an item with rows stays and keeps its number; one without goes
    EXPECT_EQ(outcome(adminConn.get(), "delete from kavro_ven.item_pedido where sequencial_item_pedido = 1"), "23503");
    EXPECT_EQ(outcome(adminConn.get(), "update kavro_ven.item_pedido set sequencial_item_pedido = 99999 "
                                       "where sequencial_item_pedido = 1"), "23503");
    // A case of its own, because truncate does not fire the triggers that run for each deleted
    // row.
    EXPECT_EQ(outcome(adminConn.get(), "truncate kavro_ven.item_pedido"), "23503");
    EXPECT_EQ(adminOne("select count(*) from kavro_ven.item_pedido where sequencial_item_pedido = 1"), "1");
    newItem("90001");
    EXPECT_EQ(outcome(adminConn.get(), "delete from kavro_ven.item_pedido where sequencial_item_pedido = 90001"), "");

    // an item removed while a session ships against it: the removal waits and is refused
    newItem("90002");
    // The administrator's first connection is needed for polling, so the removals run on a second
    // one.
    const test::PgConnPtr other = pgConnect(server.adminConninfo());
    exec("begin");
    exec(shipBoxOf("90002"));
    // The delete waits for the open shipment, and after the commit it sees the new row and is
    // refused.
    EXPECT_EQ(afterCommitOf(host.get(), other.get(), "delete from kavro_ven.item_pedido where sequencial_item_pedido = 90002"),
              "23503");
    // in repeatable read, begun before the shipment committed, it fails to serialize
    newItem("90003");
    // In repeatable read the snapshot is taken by the first query and not by begin, so the select
    // is needed to fix it before the shipment. The delete then cannot see the committed row, and
    // must end in 40001, a serialization failure, instead of removing the item.
    pgExec(other.get(), "begin isolation level repeatable read; select count(*) from kavro_ven.item_pedido");
    exec("begin");
    exec(shipBoxOf("90003"));
    EXPECT_EQ(afterCommitOf(host.get(), other.get(), "delete from kavro_ven.item_pedido where sequencial_item_pedido = 90003"),
              "40001");
    // After an error the transaction accepts nothing but its end, and this connection is used
    // again below.
    pgExec(other.get(), "rollback");
    EXPECT_EQ(rowsOfItem("90003"), "1");
    EXPECT_EQ(adminOne("select count(*) from kavro_ven.item_pedido where sequencial_item_pedido = 90003"), "1");
    // a shipment against an item another session is removing waits, and is refused once it is gone
    newItem("90004");
    pgExec(other.get(), "begin; delete from kavro_ven.item_pedido where sequencial_item_pedido = 90004");
    // The parts are swapped: the removal holds its transaction open and the host's insert waits
    // for it.
    EXPECT_EQ(afterCommitOf(other.get(), host.get(), shipBoxOf("90004")), "23503");
    EXPECT_EQ(rowsOfItem("90004"), "0");
}

TEST(ServerHostDbTool, CreatesOnAServerAndWritesTheWorkstationsSettingsOnly)
{
    test::PgHostDatabase empty(test::HostData::empty());
    auto admin = pgConnect(empty.adminConninfo());
    const std::string name = empty.name() + "_ferramenta";
    pgExec(admin.get(), "create database " + name);
    test::TempDir dir;
    const auto settings = dir / "kavro.ini";

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KAVRO_PASSWORD", QString::fromStdString(test::kUserPassword));
    // Taken out so that a value from the environment of the test run does not reach the tool,
    // which then has to generate the role password.
    environment.remove("KAVRO_ROLE_PASSWORD");
    tool.setProcessEnvironment(environment);
    {
        // Held until the tool has finished, because it creates roles on the shared server.
        const test::PgRolesLock roles;
        tool.start(KAVRO_BUILD_DIR "/hostdb/kavro-hostdb",
                   {"create", "--server", QString::fromStdString(test::PgCluster::instance().conninfo(name)), "--demo",
                    "--settings", QString::fromStdString(settings.string())});
        ASSERT_TRUE(tool.waitForFinished(120000));
    }
    const QString output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 0) << output.toStdString();

    const hostdb::Settings written = hostdb::Settings::read(settings);
    const std::string rolePassword = written.value("ROLE PASSWORD").value_or("");
    EXPECT_EQ(rolePassword.size(), 29u) << "generated";
    // Standard output and standard error are both searched, as the text joins the two.
    EXPECT_FALSE(output.contains(QString::fromStdString(rolePassword))) << "no password is printed";
    EXPECT_EQ(written.value("DRIVER NAME"), "POSTGRESQL");
    EXPECT_EQ(written.value("USER NAME"), "kavro_" + name);
    EXPECT_EQ(written.value("PASSWORD"), test::kUserPassword);
    EXPECT_EQ(written.value("ROLE NAME"), "KAVRO_USER");
    // the server and the database of the connection string, not its user
    const std::string serverName = written.value("SERVER NAME").value_or("");
    EXPECT_NE(serverName.find("dbname='" + name + "'"), std::string::npos) << serverName;
    EXPECT_EQ(serverName.find("kavro_admin"), std::string::npos) << serverName;
    struct stat info {};
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    // The mask drops the file type bits; what is left must let the owner read and write, and
    // nobody else, since the file holds both passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // the workstation logs in with them and enables the role
    auto workstation = hostdb::server::connect(*written.value("SERVER NAME"),
                                               hostdb::Login{*written.value("USER NAME"), *written.value("PASSWORD")});
    // The role is enabled for this connection, so the count has to run on the same one.
    pgColumn(workstation.get(), "select kavro.set_role('KAVRO_USER', '" + rolePassword + "')");
    EXPECT_EQ(pgColumn(workstation.get(), "select count(*) from kavro_ven.pedido"), QStringList{"8"});
    // Closes the workstation's connection before its database is dropped.
    workstation = {};
    pgExec(admin.get(), "drop database " + name + " with (force)");
    pgExec(admin.get(), "drop role kavro_" + name + "_user; drop role kavro_" + name);
}
