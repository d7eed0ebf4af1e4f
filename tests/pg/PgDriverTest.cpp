/*
 * Runs the PostgreSQL driver behind "Data_Base" against a live server. Most tests attach the
 * host's open connection to `database`, run SQL through query() and then check the outcome from
 * two sides. exec() and column() work inside the host's session, which the driver shares once
 * attached, so temp tables, session settings and open transactions made on one side are there for
 * the other. adminColumn() and adminOne() look from a second session and see only what was
 * committed. The last test leaves the host's connection alone and has the driver log in from its
 * settings.
 */
#include "PgFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DriverRegistry.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QTimeZone>
#include <chrono>
#include <fstream>

using namespace kavro;
using test::pgColumn;
using test::pgConnect;
using test::pgExec;

namespace {

// Starts from the empty host data, so the tests create the tables they write to themselves: temp
// tables when only the host's session reads them, public ones when a second session has to.
class PgDriver : public test::PgFixture {
protected:
    PgDriver() : PgFixture(test::HostData::empty()) {}

    // The database's error for a statement run through "Data_Base"; empty on success.
    db::EDatabaseError failure(const QString& sql)
    {
        try {
            query(sql)->execSQL();
        } catch (const db::EDatabaseError& e) {
            // Returned by value, so a more derived exception is cut down to EDatabaseError here. A
            // test that needs the exact type has to catch it itself, as the lock time-out test
            // does.
            return e;
        }
        return db::EDatabaseError(QString(), QString());
    }

    // pg_prepared_statements lists the statements of the session that asks, so this has to go
    // through `host`; adminConn would count its own.
    int preparedOnServer() { return pgColumn(host.get(), "select count(*) from pg_prepared_statements").first().toInt(); }
};

// Without a zone argument QDateTime takes the fields as local time, which is how the tests expect
// timestamps without a zone to be read.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace

TEST_F(PgDriver, AttachUsesTheHostsSessionAsTheHostPreparedIt)
{
    database.attach(&handle);
    // the host's user, with the role the host enabled
    auto q = query("select session_user::text usuario, current_user::text papel");
    q->open();
    EXPECT_EQ(q->fieldByName("usuario").asString(), QString::fromStdString(server.user()));
    EXPECT_EQ(q->fieldByName("papel").asString(), QString::fromStdString(server.role()));
    // q is still alive here, which matters: a query's statements leave the server when it is
    // destroyed.
    EXPECT_GT(preparedOnServer(), 0);
}

TEST_F(PgDriver, AttachRefusesAConnectionItCannotUse)
{
    // PQconnectdb hands back an object even when the connection fails, so `closed` is a real
    // PGconn in a failed state and not a null pointer.
    PGconn* closed = PQconnectdb(("host=" + test::PgCluster::instance().socketDir() + " port=1 connect_timeout=2").c_str());
    // The magic and the driver are the right ones, which leaves the state of the connection as the
    // only ground for refusal.
    KavroDbHandle bad{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_POSTGRESQL, closed};
    try {
        database.attach(&bad);
        ADD_FAILURE() << "a connection that is not open was attached";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "A conexão com o servidor de banco de dados não está aberta.");
    }
    // A failed PGconn still has to be freed by whoever made it, and the refused attach did not
    // take it over.
    PQfinish(closed);

    // The server reports a changed client_encoding back to libpq, so the PGconn already in
    // `handle` now counts as LATIN1.
    exec("set client_encoding = 'LATIN1'");
    try {
        database.attach(&handle);
        ADD_FAILURE() << "a LATIN1 connection was attached";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("LATIN1")) << e.message().toStdString();
    }
    EXPECT_FALSE(database.connected());
    EXPECT_EQ(PQstatus(host.get()), CONNECTION_OK) << "a refused host connection stays the host's, open";
}

TEST_F(PgDriver, ValuesAndKindsReadAsTheModuleReadsEveryDatabase)
{
    struct Case {
        QString expression;
        db::FieldKind kind;
        QVariant value;
    };
    // 06:10 at offset -03 is 09:10 UTC. Converting from UTC to local time keeps the timestamptz
    // case valid in whatever zone the test runs.
    const QDateTime utcMorning(QDate(2026, 3, 1), QTime(9, 10), QTimeZone::utc());
    // Numbers of each type, and booleans, come back as Float; 9007199254740992 is 2^53, up to
    // which a double holds each whole number exactly. count(*) without a table counts one row.
    // char(3) keeps its padding, microseconds are cut to milliseconds (.123456 gives 123), and
    // infinity, which no QDateTime can hold, comes back as text under the DateTime kind. A null
    // keeps the kind of its column. The bytea literal is split before "A" because \xff would
    // otherwise take the A as another hex digit.
    const std::vector<Case> cases = {
        {"12.35::numeric(10,2)", db::FieldKind::Float, 12.35},
        {"count(*)", db::FieldKind::Float, 1.0},
        {"9007199254740992::int8", db::FieldKind::Float, 9007199254740992.0},
        {"42::int2", db::FieldKind::Float, 42.0},
        {"-1.5::float8", db::FieldKind::Float, -1.5},
        {"true", db::FieldKind::Float, 1.0},
        {"'Expedição'::varchar(20)", db::FieldKind::String, QStringLiteral("Expedição")},
        {"'A'::char(3)", db::FieldKind::String, QStringLiteral("A  ")},
        {"'2026-03-01 06:10:00'::timestamp(0)", db::FieldKind::DateTime, local(2026, 3, 1, 6, 10)},
        {"'2026-03-01 06:10:00.123456'::timestamp", db::FieldKind::DateTime, local(2026, 3, 1, 6, 10, 0, 123)},
        {"'2026-03-01'::date", db::FieldKind::DateTime, local(2026, 3, 1)},
        {"'2026-03-01 06:10:00-03'::timestamptz", db::FieldKind::DateTime, utcMorning.toLocalTime()},
        {"'infinity'::timestamp", db::FieldKind::DateTime, QStringLiteral("infinity")},
        {"'\\x00ff41'::bytea", db::FieldKind::Blob, QByteArray("\x00\xff" "A", 3)},
        {"null::numeric", db::FieldKind::Float, QVariant()},
        {"null::text", db::FieldKind::String, QVariant()},
    };
    database.attach(&handle);
    for (const Case& c : cases) {
        auto q = query("select " + c.expression + " valor");
        q->open();
        EXPECT_EQ(q->fields().at(0).kind, c.kind) << c.expression.toStdString();
        EXPECT_EQ(q->fieldByName("valor").asVariant(), c.value) << c.expression.toStdString();
    }
}

TEST_F(PgDriver, DatesReadTheSameInEveryDateStyleOfTheSession)
{
    database.attach(&handle);
    // Day 4 and month 3 could be swapped without an error, so a misread style shows up as 3 April.
    // The literals themselves are year first, which the server reads alike under each of these
    // styles.
    auto q = query("select '2026-03-04 06:10:07.5'::timestamp t, '2026-03-04'::date d, '2026-03-04 06:10:07'::timestamptz z");
    for (const char* style : {"ISO, MDY", "ISO, DMY", "SQL, DMY", "SQL, MDY", "German", "Postgres, MDY", "Postgres, DMY"}) {
        // The style changes under a query that has already been used. Closing and opening it again
        // fetches the values in the new style, so a style remembered from the attach or from the
        // first run would fail here.
        exec(std::string("set datestyle = '") + style + "'");
        q->close();
        q->open();
        EXPECT_EQ(q->fieldByName("t").asDateTime(), local(2026, 3, 4, 6, 10, 7, 500)) << style;
        EXPECT_EQ(q->fieldByName("d").asDateTime(), local(2026, 3, 4)) << style;
        // the wall-clock time of the session's zone, which is the workstation's here
        EXPECT_EQ(q->fieldByName("z").asDateTime().toLocalTime(), local(2026, 3, 4, 6, 10, 7)) << style;
    }
}

TEST_F(PgDriver, NamedParametersReachTheServerAsItsOwnPlaceholders)
{
    // A temp table belongs to the session that made it; the driver can use this one because it
    // works on the same connection.
    exec("create temp table caixa (numero varchar(20), peso numeric, data timestamp(0), foto bytea)");
    database.attach(&handle);

    // one value per name, whatever its case; a literal, a cast and a comment hold none
    auto q = query("select :a || ':a' || :B || :A::text valor -- :c");
    // Set as "A", this value serves both :a and :A. The result is built from x, the literal ':a',
    // y and x again, giving "x:ayx". No value is set for :c, which stands in a comment.
    q->setParam("A", "x");
    q->setParam("b", "y");
    q->open();
    EXPECT_EQ(q->fieldByName("valor").asString(), "x:ayx");

    // each statement of a block gets the values of the names it uses
    auto block = query("insert into caixa (numero, peso) values (:numero, :peso);\n"
                       "insert into caixa (numero, data, foto) values (:numero || '-2', :data, :foto)");
    // numero goes to both statements, peso only to the first, data and foto only to the second.
    block->setParam("numero", "000000100001");
    block->setParam("peso", 12.35);
    block->setParam("data", local(2026, 3, 1, 6, 10, 5));
    // The length is given because the first byte is zero, and a plain C string would end there.
    block->setParam("foto", QByteArray("\x00\x01\x02", 3));
    block->execSQL();
    // Joining text with a null gives null in SQL, so coalesce keeps the columns an insert left out
    // visible as empty places between the bars.
    EXPECT_EQ(column("select numero || '|' || coalesce(peso::text, '') || '|' || coalesce(data::text, '') || '|' || "
                     "coalesce(encode(foto, 'hex'), '') from caixa order by numero"),
              (QStringList{"000000100001|12.35||", "000000100001-2||2026-03-01 06:10:05|000102"}));

    // a number compares with a numeric column, a text too
    auto find = query("select count(*) n from caixa where peso = :peso and numero = :numero");
    // The weight was stored from a double and is looked up as text, so both forms have to arrive
    // as the same numeric, 12.35.
    find->setParam("peso", QStringLiteral("12.35"));
    find->setParam("numero", "000000100001");
    find->open();
    EXPECT_EQ(find->fieldByName("n").asInteger(), 1);
}

TEST_F(PgDriver, StatementsArePreparedOncePerConnectionAndDeallocatedWithTheirQuery)
{
    database.attach(&handle);
    // Taken after the attach, so that statements already prepared in the session do not disturb
    // the counts below.
    const int before = preparedOnServer();
    auto q = query("select :n::int + 1 valor");
    for (int n = 0; n < 3; ++n) {
        q->close();
        q->setParam("n", n);
        q->open();
        EXPECT_EQ(q->fieldByName("valor").asInteger(), n + 1);
    }
    // Three runs with the values 0, 1 and 2 add one statement in total, because only the parameter
    // changes and not the text.
    EXPECT_EQ(preparedOnServer(), before + 1);
    auto block = query("select 1;\nselect 2");
    block->execSQL();
    block->execSQL();
    // Each statement of a block is prepared on its own: one from q and two from the block make
    // three, and the block's second run adds none.
    EXPECT_EQ(preparedOnServer(), before + 3);
    // Destroying the queries is what frees their statements on the server; the connection stays
    // open, so they would otherwise pile up in the host's session.
    q.reset();
    block.reset();
    EXPECT_EQ(preparedOnServer(), before);
}

TEST_F(PgDriver, ErrorsKeepTheServersMessageAndSqlState)
{
    exec("create temp table unico (n int primary key)");
    database.attach(&handle);
    query("insert into unico values (1)")->execSQL();
    struct Case {
        QString sql;
        QString message;
        QString sqlState;
    };
    // The message is the server's primary text without severity or position. If the server adds a
    // detail, it follows on a line of its own, as with the duplicate key.
    const std::vector<Case> cases = {
        {"selec 1", "syntax error at or near \"selec\"", "42601"},
        {"select 1 / 0", "division by zero", "22012"},
        {"insert into unico values (1)", "duplicate key value violates unique constraint \"unico_pkey\"\nKey (n)=(1) already exists.", "23505"},
        {"select * from nao_existe", "relation \"nao_existe\" does not exist", "42P01"},
        // the host's application error reads as on every database of the host
        {"select kavro.raise_application_error(-20001, 'ATENÇÃO CAIXA JÁ EXPEDIDA!')", "ORA-20001: ATENÇÃO CAIXA JÁ EXPEDIDA!", "P0001"},
    };
    for (const Case& c : cases) {
        const db::EDatabaseError e = failure(c.sql);
        EXPECT_EQ(e.message(), c.message) << c.sql.toStdString();
        EXPECT_EQ(e.sqlState(), c.sqlState) << c.sql.toStdString();
    }
    // the session goes on after each of them
    auto q = query("select count(*) n from unico");
    q->open();
    // Still the row inserted at the start; the refused duplicate added nothing.
    EXPECT_EQ(q->fieldByName("n").asInteger(), 1);
}

TEST_F(PgDriver, ABlockIsAllOrNothingInATransactionOfItsOwn)
{
    // A real table and not a temp one, because adminConn has to look at it from outside the host's
    // session.
    pgExec(adminConn.get(), "create table public.registro (n int primary key)");
    // The admin owns the table, while the host's session works under its enabled role, which
    // therefore needs the rights.
    pgExec(adminConn.get(), "grant all on public.registro to " + server.role());
    database.attach(&handle);

    // The third insert repeats the 1 of the first, so two statements have already succeeded when
    // the block fails and both have to be undone.
    const db::EDatabaseError e = failure("insert into public.registro values (1);\ninsert into public.registro values (2);\ninsert into public.registro values (1)");
    EXPECT_EQ(e.sqlState(), "23505");
    // Idle means that no transaction, open or failed, is left behind on the host's connection.
    EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_IDLE);
    EXPECT_EQ(adminColumn("select count(*) from public.registro"), QStringList{"0"});

    query("insert into public.registro values (1);\ninsert into public.registro values (2)")->execSQL();
    EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_IDLE);
    EXPECT_EQ(adminColumn("select count(*) from public.registro"), QStringList{"2"}) << "committed: another session sees it";

    // inside a transaction the host opened, a block is a part of it that it can undo
    exec("begin");
    query("insert into public.registro values (3);\ninsert into public.registro values (4)")->execSQL();
    EXPECT_EQ(failure("insert into public.registro values (5);\ninsert into public.registro values (5)").sqlState(), "23505");
    // An error normally leaves a PostgreSQL transaction refusing further statements until it is
    // rolled back. PQTRANS_INTRANS instead of PQTRANS_INERROR shows that only the failed block was
    // undone and the host can go on.
    EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_INTRANS);
    // Read through the host's own session, since 3 and 4 are not committed and adminConn cannot
    // see them yet.
    EXPECT_EQ(column("select string_agg(n::text, ',' order by n) from public.registro"), QStringList{"1,2,3,4"});
    exec("rollback");
    EXPECT_EQ(adminColumn("select count(*) from public.registro"), QStringList{"2"});
}

// A block runs statement by statement the first time (a statement is prepared once those before
// it have run); from then on it is sent whole: one round trip, the protocol's one Sync, and still
// all or nothing, in a transaction of its own or in the host's.
TEST_F(PgDriver, APreparedBlockIsSentWholeAndStaysAllOrNothing)
{
    pgExec(adminConn.get(), "create table public.registro (n int primary key)");
    // a duplicate of this table is found only at the commit
    pgExec(adminConn.get(), "create table public.adiado (n int unique deferrable initially deferred)");
    pgExec(adminConn.get(), "grant all on public.registro, public.adiado to " + server.role());
    database.attach(&handle);
    auto block = query("insert into public.registro values (:a);\ninsert into public.adiado values (:b);\n"
                       "insert into public.registro values (:b);\nselect count(*) n from public.registro");
    // Gives the count read by the block's last statement, or the SQLSTATE if it fails. One string
    // can carry both because the counts here stay far below a five-digit code.
    const auto run = [&](int a, int b) -> QString {
        block->close();
        block->setParam("a", a);
        block->setParam("b", b);
        try {
            block->open();
        } catch (const db::EDatabaseError& e) {
            return e.sqlState();
        }
        return block->fieldByName("n").asString();
    };
    const auto registro = [&] { return adminOne("select string_agg(n::text, ',' order by n) from public.registro"); };
    // Inserts 1 and 2 into registro, hence the count of 2. This run also prepares the statements,
    // so it has to come before the trace starts.
    EXPECT_EQ(run(1, 2), "2");

    // what the client sends for the second run, as libpq traces it
    test::TempDir dir;
    const std::string tracePath = (dir.path() / "protocolo.txt").string();
    FILE* trace = std::fopen(tracePath.c_str(), "w");
    ASSERT_NE(trace, nullptr);
    PQtrace(host.get(), trace);
    EXPECT_EQ(run(3, 4), "4");
    // Tracing has to stop before the file is closed, or libpq would go on writing to a closed
    // stream. The close in turn puts the buffered lines on disk before they are read back.
    PQuntrace(host.get());
    std::fclose(trace);
    std::ifstream traced(tracePath);
    int syncs = 0;
    // The trace separates its fields with tabs and marks messages from the client with F, so a
    // line counts only if it is a Sync the client sent.
    for (std::string line; std::getline(traced, line);)
        syncs += line.find("\tF\t") != std::string::npos && line.find("Sync") != std::string::npos ? 1 : 0;
    EXPECT_EQ(syncs, 1) << "one round trip for the whole block";
    EXPECT_EQ(registro(), "1,2,3,4");

    struct Case {
        int a, b;
        const char* why;
    };
    const std::vector<Case> failing = {
        {5, 2, "the duplicate found at the commit"},
        {5, 5, "the duplicate of the third statement"},
        {1, 6, "the duplicate of the first statement"},
    };
    // With {5, 5} the first statement inserts 5 and the third repeats it; with {1, 6} the first
    // statement already meets the 1 from the first run. After each case registro has to be as it
    // was before.
    for (const Case& c : failing) {
        EXPECT_EQ(run(c.a, c.b), "23505") << c.why;
        EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_IDLE) << c.why;
        EXPECT_EQ(registro(), "1,2,3,4") << c.why;
    }
    // The values of b from the two runs that succeeded.
    EXPECT_EQ(adminOne("select string_agg(n::text, ',' order by n) from public.adiado"), "2,4");

    // inside a transaction the host opened, it is a part of it that it can undo
    exec("begin");
    EXPECT_EQ(run(5, 5), "23505");
    EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_INTRANS);
    // The same prepared block works again straight after its failure: 5 and 6 join the four
    // committed rows, so it counts 6.
    EXPECT_EQ(run(5, 6), "6");
    EXPECT_EQ(column("select string_agg(n::text, ',' order by n) from public.registro"), QStringList{"1,2,3,4,5,6"});
    exec("rollback");
    EXPECT_EQ(registro(), "1,2,3,4");

    // a connection lost meanwhile
    pgColumn(adminConn.get(), "select pg_terminate_backend(" + std::to_string(PQbackendPID(host.get())) + ")");
    EXPECT_EQ(run(7, 8), "08006");
    EXPECT_EQ(registro(), "1,2,3,4");
}

TEST_F(PgDriver, ARowHeldLongerThanTheLockTimeOutReadsAsBusyAndTheBlockLeavesNothing)
{
    pgExec(adminConn.get(), "create table public.registro (n int primary key, quem text)");
    pgExec(adminConn.get(), "insert into public.registro values (1, 'ninguém')");
    pgExec(adminConn.get(), "grant all on public.registro to " + server.role());
    database.attach(&handle);
    // Set on the host's session, so it limits the driver's statements too.
    exec("set lock_timeout = '200ms'");
    // another workstation holds the row the block wants
    const auto other = pgConnect(server.adminConninfo());
    // The lock lasts until this transaction ends. It stops the update of row 1 but not the insert
    // of row 2, so the block has done part of its work when it runs into the wait.
    pgExec(other.get(), "begin; select * from public.registro where n = 1 for update");

    const auto start = std::chrono::steady_clock::now();
    try {
        query("insert into public.registro values (2, 'bloco');\nupdate public.registro set quem = 'bloco' where n = 1")->execSQL();
        ADD_FAILURE() << "the block ran past a row another session holds";
    } catch (const db::EDatabaseBusy& e) {
        EXPECT_EQ(e.message(), "O banco de dados está em uso por outra estação de trabalho. Tente novamente.");
        EXPECT_EQ(e.sqlState(), "55P03");
    }
    // Far above the 200 ms lock time-out, so a slow machine passes but a wait without end does
    // not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    pgExec(other.get(), "rollback");
    // Neither the inserted row 2 nor the new text of row 1 is left.
    EXPECT_EQ(adminColumn("select string_agg(n || ':' || quem, ',') from public.registro"), QStringList{"1:ninguém"});
    EXPECT_EQ(PQtransactionStatus(host.get()), PQTRANS_IDLE);
}

TEST_F(PgDriver, ALostConnectionIsAClearErrorNeverAHangOrASuccess)
{
    database.attach(&handle);
    // Opened once before the loss, so the second open meets a statement that is already prepared
    // on the server.
    auto q = query("select 1 valor");
    q->open();
    q->close();
    pgColumn(adminConn.get(), "select pg_terminate_backend(" + std::to_string(PQbackendPID(host.get())) + ")");

    const auto start = std::chrono::steady_clock::now();
    try {
        q->open();
        ADD_FAILURE() << "a statement on a lost connection succeeded";
    } catch (const db::EDatabaseError& e) {
        // one Portuguese sentence for the operator; the server's and libpq's own words underneath
        EXPECT_EQ(e.message(), "A conexão com o servidor de banco de dados foi perdida; entre novamente no sistema e confira "
                               "se a última operação foi registrada.");
        // The server sends its reason before it closes the connection, and that text has to
        // survive in technical().
        EXPECT_TRUE(e.technical().contains("terminating connection")) << e.technical().toStdString();
        EXPECT_EQ(e.sqlState(), "08006");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(failure("select 1;\nselect 2").sqlState(), "08006") << "a block too";
}

TEST_F(PgDriver, OpensByItselfFromTheSettingsAndNeverShowsAPassword)
{
    const std::string dir = test::PgCluster::instance().socketDir();
    const QString server = QString::fromStdString("host=" + dir + " dbname=" + this->server.name());
    // Nothing here opens the database by name: the connector is only set, and opening the query
    // makes it run. Closing first drops the login of the previous call, so each set of parameters
    // is tried on a new connection.
    auto opened = [&](db::ParamList params) {
        database.close();
        database.setParams(std::move(params));
        database.setConnector([](const db::ParamList& p) { return db::openConnection(QStringLiteral("POSTGRESQL"), p); });
        auto q = query("select session_user::text usuario");
        q->open();
        return q->fieldByName("usuario").asString();
    };
    auto refusal = [&](db::ParamList params) {
        try {
            opened(std::move(params));
        } catch (const db::EDatabaseError& e) {
            return e.message();
        }
        // A marker that no error message equals, so an attempt that unexpectedly connects is told
        // apart from a refusal.
        return QStringLiteral("<conectou>");
    };
    const QString password = QString::fromStdString(test::kUserPassword);
    const QString user = QString::fromStdString(this->server.user());
    EXPECT_EQ(opened(db::ParamList({"SERVER NAME=" + server, "USER NAME=" + user, "PASSWORD=" + password})), user);

    // a service name, from the service file libpq reads
    test::TempDir services;
    // The temporary stream is destroyed at the end of this statement, so the file is complete and
    // closed before libpq looks for it.
    std::ofstream(services / "pg_service.conf") << "[kavro_deposito]\nhost=" << dir << "\ndbname=" << this->server.name() << "\n";
    // libpq looks this variable up when it connects, so it has to be set before the login and is
    // cleared again for the attempts that follow.
    qputenv("PGSERVICEFILE", QByteArray::fromStdString((services / "pg_service.conf").string()));
    EXPECT_EQ(opened(db::ParamList({"SERVER NAME=kavro_deposito", "USER NAME=" + user, "PASSWORD=" + password})), user);
    qunsetenv("PGSERVICEFILE");

    // In order: a wrong password in its own setting, one inside the server string, one in a string
    // that is not valid keyword=value text, and an empty server name. The middle two matter
    // because there the password is part of text an error could easily quote.
    const QStringList refused = {
        refusal(db::ParamList({"SERVER NAME=" + server, "USER NAME=" + user, "PASSWORD=SenhaErrada-73"})),
        refusal(db::ParamList({"SERVER NAME=" + server + " password=SenhaErrada-73", "USER NAME=" + user})),
        refusal(db::ParamList({"SERVER NAME=host=" + QString::fromStdString(dir) + " password=SenhaErrada-73 'sem fim", "USER NAME=" + user})),
        refusal(db::ParamList({"SERVER NAME=", "USER NAME=" + user})),
    };
    for (const QString& message : refused) {
        EXPECT_FALSE(message.contains("SenhaErrada-73")) << message.toStdString();
        EXPECT_NE(message, "<conectou>");
    }
    EXPECT_TRUE(refused[0].startsWith("Não foi possível conectar ao servidor de banco de dados:")) << refused[0].toStdString();
    EXPECT_TRUE(refused[0].contains("password authentication failed")) << refused[0].toStdString();
    EXPECT_EQ(refused[3], "Servidor do banco de dados não configurado (SERVER NAME).");
}
