// A warehouse's capacity on one PostgreSQL server: N workstations, each a process of its own that
// loads the module through its exports as a host does (the tests' workstation), ship orders of
// their own, one after the other, for a fixed time. Each shipment is the operator's three steps:
// the order validated, its boxes read and checked, the shipment. Reported per run: shipments per
// minute, the 50th, 95th and 99th percentiles of the check and of the shipment as the workstation
// timed them, the CPU the server's processes and the workstations spent, and how often a
// workstation's session was seen waiting for a lock (sampled every 100 ms): disjoint shipments
// should never wait on each other.
//
// The server is the tests' private cluster (scripts/pg-test-cluster.sh), started for the run when
// ctest's is not there. KAVRO_CAPACITY_SECONDS sets the time of each run (20 s by default);
// KAVRO_CAPACITY_SEPARATE_CORES=1 keeps the server and the workstations on cores of their own.

#include "support/Backend.h"
#include "support/HostData.h"
#include "support/PgCluster.h"
#include "support/TestHostDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace kavro;

namespace {

constexpr int kOrders = 4000;
constexpr int kBoxes = 400000;
constexpr int kFirstOrder = 100001;
const QString kShipped = QStringLiteral("Expedição Realizada com Sucesso!");

int runSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("KAVRO_CAPACITY_SECONDS");
    return seconds > 0 ? seconds : 20;
}

QString boxNumber(int index)
{
    return QStringLiteral("%1").arg(10000000 + index, 12, 10, QLatin1Char('0'));
}

// The CPU a process has spent, user and system, in clock ticks (0 when it is gone).
long long cpuTicks(long long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.find(')') == std::string::npos)
        return 0;
    // the fields after the command's name, which is in parentheses and may hold spaces
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            utime = std::stoll(field);
        else if (index == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

long long parentOf(long long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.find(')') == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state;
    long long parent = 0;
    fields >> state >> parent;
    return parent;
}

// The postmaster and its children as they are now.
std::vector<long long> serverProcesses(long long postmaster)
{
    std::vector<long long> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long long pid = std::stoll(name);
        if (pid == postmaster || parentOf(pid) == postmaster)
            pids.push_back(pid);
    }
    return pids;
}

// KAVRO_CAPACITY_SEPARATE_CORES=1: the server's processes on the first core, the workstations
// (started by this process, whose core they inherit) on the others. Workstations are machines of
// their own in a warehouse; here the server then shares its core with its own processes only, and
// its CPU per shipment is not that of a core that the workstations' painting also takes.
class SeparateCores {
public:
    explicit SeparateCores(long long postmaster)
    {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        if (qEnvironmentVariableIntValue("KAVRO_CAPACITY_SEPARATE_CORES") != 1 || cores < 2)
            return;
        active_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
        if (!active_)
            return;
        cpu_set_t server;
        CPU_ZERO(&server);
        CPU_SET(0, &server);
        // the postmaster's children made later (the workstations' backends) inherit its core
        for (const long long pid : serverProcesses(postmaster))
            sched_setaffinity(pid_t(pid), sizeof server, &server);
        cpu_set_t stations;
        CPU_ZERO(&stations);
        for (long core = 1; core < cores && core < CPU_SETSIZE; ++core)
            CPU_SET(core, &stations);
        sched_setaffinity(0, sizeof stations, &stations);
    }
    ~SeparateCores()
    {
        if (active_)
            sched_setaffinity(0, sizeof before_, &before_);
    }
    SeparateCores(const SeparateCores&) = delete;
    SeparateCores& operator=(const SeparateCores&) = delete;

private:
    bool active_ = false;
    cpu_set_t before_{};
};

// The CPU of the server's processes: the postmaster's children as they come and go (autovacuum's
// workers, the workstations' backends), each counted from the start with its last value seen.
class ServerCpu {
public:
    explicit ServerCpu(long long postmaster) : postmaster_(postmaster) { sample(); baseline_ = seen_; }

    void sample()
    {
        for (const long long pid : serverProcesses(postmaster_))
            if (const long long ticks = cpuTicks(pid))
                seen_[pid] = ticks;
    }

    double seconds() const
    {
        long long ticks = 0;
        for (const auto& [pid, last] : seen_) {
            const auto before = baseline_.find(pid);
            ticks += last - (before == baseline_.end() ? 0 : before->second);
        }
        return double(ticks) / double(sysconf(_SC_CLK_TCK));
    }

private:
    long long postmaster_;
    std::map<long long, long long> baseline_;
    std::map<long long, long long> seen_;
};

struct Latencies {
    std::vector<long> check;
    std::vector<long> shipment;
};

double percentile(std::vector<long> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    return double(values[at]);
}

// One workstation process and where it is in its round: validate an order, check its boxes,
// ship; then the next of its own orders with the next of its own boxes.
class Station {
public:
    Station(const QStringList& arguments, int order, int orderStep, int firstBox, int lastBox, int boxesPerShipment)
        : order_(order), orderStep_(orderStep), nextBox_(firstBox), lastBox_(lastBox), boxes_(boxesPerShipment)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_LOGGING_RULES", "default.warning=false"); // the offscreen platform's chatter
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(KAVRO_WORKSTATION), arguments);
    }
    ~Station()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.write("sair\n");
        if (!process_.waitForFinished(30000))
            process_.kill();
    }
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    bool waitReady()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return false;
        return process_.readLine().trimmed() == "pronta";
    }

    // Starts the rounds; each answer records its time and sends the next command until `stop`.
    void run(const bool& stop, Latencies& latencies, int& shipments, QStringList& failures)
    {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [&, this] {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                const long took = line.section('\t', 0, 0).toLong();
                const QString shown = line.section('\t', 1);
                if (step_ == Step::Check && !stop)
                    latencies.check.push_back(took);
                if (step_ == Step::Shipment && !stop) {
                    latencies.shipment.push_back(took);
                    if (shown == kShipped)
                        ++shipments;
                }
                if (!shown.isEmpty() && shown != kShipped)
                    failures << QStringLiteral("pedido %1: %2").arg(order_).arg(shown);
                next(stop);
            }
        });
        next(stop);
    }

    bool busy() const { return step_ != Step::Idle; }
    bool ranOutOfBoxes() const { return ranOut_; }
    long long cpuTicks() const { return ::cpuTicks(process_.processId()); }

private:
    enum class Step { Idle, Order, Check, Shipment };

    void next(bool stop)
    {
        switch (step_) {
        case Step::Idle:
        case Step::Shipment:
            if (stop || nextBox_ + boxes_ - 1 > lastBox_) {
                ranOut_ = !stop;
                step_ = Step::Idle;
                return;
            }
            if (step_ == Step::Shipment)
                order_ += orderStep_;
            step_ = Step::Order;
            send(QStringLiteral("pedido %1").arg(order_));
            break;
        case Step::Order: {
            QStringList numbers;
            for (int i = 0; i < boxes_; ++i)
                numbers << boxNumber(nextBox_++);
            step_ = Step::Check;
            send(QStringLiteral("caixas ") + numbers.join(' '));
            break;
        }
        case Step::Check:
            step_ = Step::Shipment;
            send(QStringLiteral("expedir"));
            break;
        }
    }

    void send(const QString& command) { process_.write((command + '\n').toUtf8()); }

    QProcess process_;
    Step step_ = Step::Idle;
    int order_;
    int orderStep_;
    int nextBox_;
    int lastBox_;
    int boxes_;
    bool ranOut_ = false;
};

// The cluster's superuser on the run's database, which sees every session's waits.
test::PgConnPtr adminConnection(const test::TestHostDatabase& host)
{
    const std::string server = host.hostArguments().value(1).toStdString();
    std::string database;
    PQconninfoOption* options = PQconninfoParse(server.c_str(), nullptr);
    for (PQconninfoOption* option = options; option && option->keyword; ++option)
        if (std::string(option->keyword) == "dbname" && option->val)
            database = option->val;
    PQconninfoFree(options);
    return test::pgConnect(test::PgCluster::instance().conninfo(database));
}

long long postmasterPid(PGconn* admin)
{
    const QStringList pid = test::pgColumn(admin, "select pid from pg_stat_activity where backend_type = 'checkpointer'");
    return parentOf(pid.value(0).toLongLong());
}

// The sessions of the run's database waiting for a lock, each by what it waits for: the
// relation and the kind of lock ("extend kavro.x" for the right to add a page to it), or the
// wait event when the lock is not on a relation.
QStringList lockWaiters(PGconn* admin)
{
    return test::pgColumn(admin, "select coalesce(l.locktype || ' ' || l.relation::regclass::text, a.wait_event) "
                                 "  from pg_stat_activity a left join pg_locks l on l.pid = a.pid and not l.granted "
                                 " where a.datname = current_database() and a.wait_event_type = 'Lock'");
}

// What each workstation's session is doing at the moment: waiting for its workstation ("idle"),
// working ("ativa"), or waiting for something (its wait event).
QStringList sessionStates(PGconn* admin)
{
    return test::pgColumn(admin, "select case when state <> 'active' then coalesce(state, '?') "
                                 "            when wait_event is null then 'ativa' "
                                 "            else wait_event_type || ':' || wait_event end "
                                 "  from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid() "
                                 "   and backend_type = 'client backend'");
}

void BM_Capacity(benchmark::State& state)
{
    const int workstations = int(state.range(0));
    const int boxesPerShipment = int(state.range(1));
    const int seconds = runSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        const auto host = test::TestHostDatabase::make(test::Backend::Server, test::HostData::bulk(kOrders, kBoxes));
        const test::PgConnPtr admin = adminConnection(*host);
        const SeparateCores cores(postmasterPid(admin.get()));
        std::vector<std::unique_ptr<Station>> stations;
        const int range = kBoxes / workstations;
        for (int i = 0; i < workstations; ++i)
            stations.push_back(std::make_unique<Station>(host->hostArguments(), kFirstOrder + i, workstations,
                                                         1 + i * range, (i + 1) * range, boxesPerShipment));
        for (const auto& station : stations)
            if (!station->waitReady()) {
                state.SkipWithError("uma estação de trabalho não abriu a tela");
                return;
            }

        Latencies latencies;
        int shipments = 0;
        QStringList failures;
        bool stop = false;
        ServerCpu serverCpu(postmasterPid(admin.get()));
        std::vector<long long> clientsBefore;
        for (const auto& station : stations)
            clientsBefore.push_back(station->cpuTicks());
        std::map<QString, int> waitsByLock;
        std::map<QString, int> states;
        int waiters = 0;
        int samplesWithWaiters = 0;
        int samples = 0;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            serverCpu.sample();
            for (const QString& what : sessionStates(admin.get()))
                ++states[what];
            const QStringList waiting = lockWaiters(admin.get());
            for (const QString& lock : waiting)
                ++waitsByLock[lock];
            waiters += int(waiting.size());
            samplesWithWaiters += waiting.isEmpty() ? 0 : 1;
            ++samples;
        });

        state.ResumeTiming();
        QElapsedTimer window;
        window.start();
        for (const auto& station : stations)
            station->run(stop, latencies, shipments, failures);
        sampler.start(100);
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, [&] {
            stop = true;
            serverCpu.sample();
            loop.quit();
        });
        loop.exec();
        const double elapsed = double(window.elapsed()) / 1000;
        sampler.stop();
        long long clientTicks = 0;
        for (size_t i = 0; i < stations.size(); ++i)
            clientTicks += stations[i]->cpuTicks() - clientsBefore[i];
        state.SetIterationTime(elapsed);
        state.PauseTiming();

        // the commands under way when the time ran out finish, uncounted, before the processes end
        QElapsedTimer draining;
        draining.start();
        while (draining.elapsed() < 60000
               && std::any_of(stations.begin(), stations.end(), [](const auto& station) { return station->busy(); }))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        const int ranOut =
            int(std::count_if(stations.begin(), stations.end(), [](const auto& station) { return station->ranOutOfBoxes(); }));
        stations.clear();

        const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
        state.counters["envios_min"] = double(shipments) * 60 / elapsed;
        state.counters["verif_p50_ms"] = percentile(latencies.check, 0.50);
        state.counters["verif_p95_ms"] = percentile(latencies.check, 0.95);
        state.counters["verif_p99_ms"] = percentile(latencies.check, 0.99);
        state.counters["envio_p50_ms"] = percentile(latencies.shipment, 0.50);
        state.counters["envio_p95_ms"] = percentile(latencies.shipment, 0.95);
        state.counters["envio_p99_ms"] = percentile(latencies.shipment, 0.99);
        state.counters["cpu_servidor_pct"] = serverCpu.seconds() * 100 / elapsed;
        state.counters["cpu_estacoes_pct"] = double(clientTicks) / ticksPerSecond * 100 / elapsed;
        // how many sessions wait for a lock at a moment, on average, and how often any does
        state.counters["esperas_lock"] = samples ? double(waiters) / double(samples) : 0;
        state.counters["amostras_espera_pct"] = samples ? double(samplesWithWaiters) * 100 / double(samples) : 0;
        state.counters["falhas"] = double(failures.size());
        state.counters["sem_caixas"] = ranOut;
        for (const auto& [lock, count] : waitsByLock)
            std::fprintf(stderr, "  %d estações, %d caixas: %d sessões vistas esperando %s\n", workstations,
                         boxesPerShipment, count, qPrintable(lock));
        int seen = 0;
        for (const auto& [what, count] : states)
            seen += count;
        QStringList shares;
        for (const auto& [what, count] : states)
            if (count * 100 >= seen)
                shares << QStringLiteral("%1 %2%").arg(what).arg(count * 100 / seen);
        std::fprintf(stderr, "  %d estações, %d caixas: sessões %s\n", workstations, boxesPerShipment,
                     qPrintable(shares.join(QStringLiteral(", "))));
        for (const QString& failure : failures.mid(0, 5))
            std::fprintf(stderr, "  falha: %s\n", qPrintable(failure));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Capacity)
    ->ArgNames({"estacoes", "caixas"})
    ->ArgsProduct({{1, 2, 4, 8, 16, 32}, {50, 500}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kavro_capacity_bench: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
