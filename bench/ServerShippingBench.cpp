// The box check of N memo lines and the shipment of N boxes through the shipping screen on a host
// database on a PostgreSQL server, with the floor of the box check measured in the same run: the
// same lookups and selection-row inserts sent straight through libpq, in one transaction and
// pipelined, so that the floor pays no round trip per line.
//
// The server comes from KAVRO_BENCH_SERVER, a libpq connection string whose user may create
// databases, schemas and roles (scripts/pg-test-cluster.sh start DIR prints one for a private
// cluster on a Unix socket). A database of its own is created for the run and dropped after it.

#include "ShippingScreenRuns.h"

#include "hostdb/ServerDatabase.h"
#include "screens/shipping_import/ShippingStatements.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace kavro;

namespace {

constexpr int kBoxes = 160000;
// The fresh shipments take the boxes after those the other runs ship again and again: enough
// for three repetitions of 1,000 and of 5,000 boxes.
constexpr int kFirstFreshBox = 10001;
constexpr int kFirstFreshOrder = 100002; // the others ship to the first order
constexpr int kFreshRounds = 8;
constexpr const char* kPassword = "senha-do-benchmark";
constexpr const char* kRolePassword = "PAPELDOBENCHMARK0123456789ABC";

void run(PGconn* conn, const std::string& sql)
{
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(PQerrorMessage(conn));
}

// A bulk host database of its own on the server, dropped at the end of the run.
struct ServerDb {
    std::string admin;
    std::string name = "kavro_bench_" + std::to_string(getpid());
    std::string adminUser; // the user KAVRO_BENCH_SERVER logs in as
    hostdb::server::ServerCreated created; // the bench database's own login and role

    ServerDb() : admin(std::getenv("KAVRO_BENCH_SERVER"))
    {
        const hostdb::server::ServerConnection server = adminConnection();
        adminUser = PQuser(server.get());
        run(server.get(), "create database " + name);
        hostdb::server::ServerCreateOptions options;
        options.orders = 100; // the first for the rounds that ship again, one per fresh shipment after it
        options.boxes = kBoxes;
        options.userPassword = kPassword;
        options.rolePassword = kRolePassword;
        created = hostdb::server::create(conninfo() + " user=" + adminUser, options);
    }
    ~ServerDb()
    {
        const hostdb::server::ServerConnection server = adminConnection();
        PQclear(PQexec(server.get(), ("drop database if exists " + name + " with (force)").c_str()));
        for (const std::string& role : {created.role, created.user})
            if (!role.empty())
                PQclear(PQexec(server.get(), ("drop role if exists " + role).c_str()));
    }

    // The bench's database on the server of KAVRO_BENCH_SERVER, without its user.
    std::string conninfo() const { return hostdb::server::serverPart(admin) + " dbname=" + name; }

    // The server's administrator, on the server's own database or on the bench's.
    enum class On { Server, Bench };
    hostdb::server::ServerConnection adminConnection(On on = On::Server) const
    {
        const std::string target = on == On::Bench ? conninfo() + " user=" + adminUser : admin;
        hostdb::server::ServerConnection conn(PQconnectdb(target.c_str()));
        if (PQstatus(conn.get()) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn.get()));
        return conn;
    }

    // A workstation's session: the host's user with the module's role enabled.
    hostdb::server::ServerConnection workstation() const
    {
        hostdb::server::ServerConnection conn = hostdb::server::connect(conninfo(), {created.user, kPassword});
        const char* values[] = {"KAVRO_USER", kRolePassword};
        PGresult* result = PQexecParams(conn.get(), "select kavro.set_role($1, $2)", 2, nullptr, values, nullptr, nullptr, 0);
        const bool enabled = PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        if (!enabled)
            throw std::runtime_error(PQerrorMessage(conn.get()));
        return conn;
    }
};

// The CPU a server process spends (this machine's server: the bench reads its /proc), in
// milliseconds; reported per round as the counter cpu_servidor_ms.
class BackendCpu : public bench::StepMeter {
public:
    explicit BackendCpu(PGconn* conn) : pid_(PQbackendPID(conn)) {}

    void started() override { start_ = ticks(); }
    void ended() override { total_ += ticks() - start_; }
    void report(benchmark::State& state) const
    {
        state.counters["cpu_servidor_ms"] = benchmark::Counter(double(total_) * 1000 / double(sysconf(_SC_CLK_TCK)),
                                                               benchmark::Counter::kAvgIterations);
    }

private:
    long long ticks() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long long total = 0;
        for (int index = 3; fields >> field && index <= 15; ++index)
            if (index >= 14) // utime, stime
                total += std::stoll(field);
        return total;
    }

    int pid_;
    long long start_ = 0;
    long long total_ = 0;
};

ServerDb& serverDb()
{
    static ServerDb db;
    return db;
}

// A workstation on the server with the screen on it, as after DBSync.
using Screen = bench::ShippingScreen<hostdb::server::ServerConnection>;

void BM_ServerBoxCheck(benchmark::State& state)
{
    Screen screen(serverDb().workstation(), KAVRO_DB_DRIVER_POSTGRESQL);
    bench::timeBoxCheck(state, screen.form, bench::checkedBoxLines(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ServerBoxCheck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One read of a hand scanner on a shown screen, from its Enter to the line checked, marked,
// coloured and painted, its sound asked for, over the server's socket; by turns a box of the order
// and a number no box has.
void BM_ServerRead(benchmark::State& state)
{
    Screen screen(serverDb().workstation(), KAVRO_DB_DRIVER_POSTGRESQL, true);
    bench::timeRead(state, screen.form, bench::mixedReads(int(state.max_iterations)));
}
BENCHMARK(BM_ServerRead)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: per line the box's lookup and its selection row's insert (written on the server only
// where the box is found, so that nothing waits for the lookup's answer), all of a check in one
// transaction and one pipeline, without the screen, the query layer or the memo.
void BM_ServerBoxCheckFloor(benchmark::State& state)
{
    hostdb::server::ServerConnection host = serverDb().workstation();
    PGconn* conn = host.get();
    std::vector<QByteArray> lines;
    for (const QString& line : bench::checkedBoxLines(static_cast<int>(state.range(0))))
        lines.push_back(line.toUtf8());
    run(conn, "select kavro.prepara_clausula_in()");
    const std::string found = "from kavro_pcp.lote_entrada l, kavro_mat.almoxarifado a where l.codigo_almoxarifado = "
                              "a.codigo_almoxarifado and l.numero_caixa = $1::text and l.expedido = 0 and l.cancelado = 0";
    const auto prepare = [&](const char* name, const std::string& sql) {
        PGresult* result = PQprepare(conn, name, sql.c_str(), 1, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            state.SkipWithError(PQresultErrorMessage(result));
        PQclear(result);
    };
    prepare("lookup", "select a.codigo_empresa " + found);
    prepare("insert", "insert into pg_temp.clausula_in (caracter) select $1::text where exists (select 1 " + found
                          + " and a.codigo_empresa = 1)");
    PQenterPipelineMode(conn);
    for (auto _ : state) {
        PQsendQueryParams(conn, "begin", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryParams(conn, "select kavro.trunca_temporaria_grande('pg_temp.clausula_in')", 0, nullptr, nullptr,
                          nullptr, nullptr, 0);
        PQsendQueryParams(conn, "delete from pg_temp.clausula_in", 0, nullptr, nullptr, nullptr, nullptr, 0);
        for (const QByteArray& line : lines) {
            const char* value = line.constData();
            PQsendQueryPrepared(conn, "lookup", 1, &value, nullptr, nullptr, 0);
            PQsendQueryPrepared(conn, "insert", 1, &value, nullptr, nullptr, 0);
        }
        PQsendQueryParams(conn, "commit", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn);
        int rows = 0;
        for (bool synced = false; !synced;) {
            PGresult* result = PQgetResult(conn);
            if (!result)
                continue; // the end of one statement's results
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_PIPELINE_SYNC)
                synced = true;
            else if (status == PGRES_TUPLES_OK)
                rows += PQntuples(result);
            else if (status != PGRES_COMMAND_OK)
                state.SkipWithError(PQresultErrorMessage(result));
            PQclear(result);
        }
        benchmark::DoNotOptimize(rows);
    }
    PQexitPipelineMode(conn);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ServerBoxCheckFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The shipment of N boxes, from the click to the summary; each round is reversed untimed.
// Back to back, the rounds ship and reverse the same boxes again and again, faster than a server's
// autovacuum clears the row versions they leave: each round reads past all the earlier ones'.
void BM_ServerShipment(benchmark::State& state)
{
    Screen screen(serverDb().workstation(), KAVRO_DB_DRIVER_POSTGRESQL);
    BackendCpu cpu(screen.host.get());
    bench::timeShipAndReverse(state, screen.form, bench::Step::Shipment, {}, &cpu);
    cpu.report(state);
}
BENCHMARK(BM_ServerShipment)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same with the tables a round churns vacuumed between rounds (untimed), as autovacuum leaves
// them between a warehouse's shipments, which are minutes apart rather than a few milliseconds.
void BM_ServerShipmentVacuumed(benchmark::State& state)
{
    Screen screen(serverDb().workstation(), KAVRO_DB_DRIVER_POSTGRESQL);
    const hostdb::server::ServerConnection admin = serverDb().adminConnection(ServerDb::On::Bench);
    BackendCpu cpu(screen.host.get());
    bench::timeShipAndReverse(
        state, screen.form, bench::Step::Shipment,
        [&] { run(admin.get(), "vacuum kavro_ven.item_pedido_lote, kavro_pcp.lote_entrada"); }, &cpu);
    cpu.report(state);
}
BENCHMARK(BM_ServerShipmentVacuumed)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Shipments of fresh boxes, each shipped once and never reversed, each round to an order of its
// own, as a warehouse ships a production run's boxes; the tables vacuumed between rounds
// (untimed). The rows a shipment marks lie together on their pages and are marked for the first
// time, which the rounds above, shipping and reversing the same boxes, do only in their first.
void BM_ServerShipmentFresh(benchmark::State& state)
{
    Screen screen(serverDb().workstation(), KAVRO_DB_DRIVER_POSTGRESQL);
    const hostdb::server::ServerConnection admin = serverDb().adminConnection(ServerDb::On::Bench);
    BackendCpu cpu(screen.host.get());
    // each run takes the orders and the boxes after the previous run's
    static int order = kFirstFreshOrder;
    static int first = kFirstFreshBox;
    bench::timeFreshShipments(
        state, screen.form, order, first, kBoxes,
        [&] { run(admin.get(), "vacuum kavro_ven.item_pedido_lote, kavro_pcp.lote_entrada"); }, &cpu);
    cpu.report(state);
}
BENCHMARK(BM_ServerShipmentFresh)->Arg(1000)->Arg(5000)->Iterations(kFreshRounds)->Unit(benchmark::kMillisecond);

// The floor of the shipment: what the screen sends for it, without the screen. The selection
// emptied and written (one insert of all the boxes), then the shipment block's own statements,
// taken from the module's texts with the order's number in place of its parameter, all in one
// transaction and one round trip. Each round is undone untimed: the shipped rows deleted (whose
// trigger makes the boxes available again) and the items' totals put back.
void BM_ServerShipmentFloor(benchmark::State& state)
{
    hostdb::server::ServerConnection host = serverDb().workstation();
    const hostdb::server::ServerConnection admin = serverDb().adminConnection(ServerDb::On::Bench);
    QStringList quoted;
    for (const QString& box : bench::bulkBoxLines(static_cast<int>(state.range(0))))
        quoted << '"' + box + '"';
    const QString boxes = '[' + quoted.join(',') + ']';
    const auto text = [](const char* name) {
        return shipping::shippingStatement(name).textFor(db::Dialect::PostgreSQL);
    };
    const std::string shipment =
        (QStringLiteral("begin;\n") + text("LimpaClausulaIn") + QStringLiteral(";\n")
         + text("Q_InsereEtiquetas").replace(QStringLiteral(":caixas"), '\'' + boxes + '\'') + QStringLiteral(";\n")
         + text("Q_expedir").replace(QStringLiteral(":sequencial_pedido"), bench::kOrder) + QStringLiteral(";\ncommit"))
            .toStdString();
    BackendCpu cpu(host.get());
    for (auto _ : state) {
        cpu.started();
        run(host.get(), shipment);
        cpu.ended();
        state.PauseTiming();
        run(admin.get(), "delete from kavro_ven.item_pedido_lote; update kavro_ven.item_pedido set quantidade_expedida = 0, "
                         "peso_expedido = 0 where quantidade_expedida <> 0 or peso_expedido <> 0");
        run(admin.get(), "vacuum kavro_ven.item_pedido_lote, kavro_pcp.lote_entrada");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    cpu.report(state);
}
BENCHMARK(BM_ServerShipmentFloor)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("KAVRO_BENCH_SERVER")) {
        std::fprintf(stderr, "Defina KAVRO_BENCH_SERVER com a cadeia de conexão de um servidor PostgreSQL cujo usuário "
                             "possa criar bancos de dados, esquemas e papéis.\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kavro_server_shipping_bench: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
