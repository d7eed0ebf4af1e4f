// The module's start in a fresh process, as the ERP starts it before it has shown any window of
// its own: load the library, DBSync, and the shipping screen shown modelessly until its first
// paint, offscreen. Each round runs this program again as a child (`--child DIR`), which times
// the three steps itself and prints them; the host's own work before them (its application
// object, its login, the hand-over rows) is not counted.

#include "host/HostSession.h"
#include "hostdb/HostDatabase.h"
#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kScreen = "F_ImportaExpedicaoPedido";

// Notes the first paint of the shipping screen's window.
class FirstPaint : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            auto* widget = qobject_cast<QWidget*>(watched);
            seen = widget && widget->window()->objectName() == QLatin1StringView(kScreen);
        }
        return false;
    }
};

double processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

int child(int argc, char** argv, const std::filesystem::path& dir)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KAVRO_SETTINGS_FILE", QByteArray::fromStdString((dir / kavro::hostdb::kSettingsFile).string()));
    QApplication app(argc, argv);
    kavro::host::HostSession session(dir);
    session.writeHandover(1, 1);
    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);

    QElapsedTimer clock;
    const double cpuBefore = processCpuNs();
    clock.start();
    kavro::LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
    const auto dbSync = module.function<KavroDBSyncFn>("DBSync");
    const auto showScreen = module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido");
    const auto libExit = module.function<KavroLibExitFn>("LibExit");
    const qint64 loaded = clock.nsecsElapsed();
    dbSync(&app, session.handle(), nullptr);
    const qint64 synced = clock.nsecsElapsed();
    showScreen(nullptr, 0);
    while (!firstPaint.seen)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 painted = clock.nsecsElapsed();
    const double cpu = processCpuNs() - cpuBefore;

    std::printf("%lld %lld %lld %.0f\n", static_cast<long long>(loaded), static_cast<long long>(synced - loaded),
                static_cast<long long>(painted - synced), cpu);
    app.removeEventFilter(&firstPaint);
    libExit();
    module.unload();
    return 0;
}

std::string self;

struct HostDb {
    QTemporaryDir dir;
    std::filesystem::path path() const { return std::filesystem::path(dir.path().toStdString()) / "host"; }

    HostDb()
    {
        kavro::hostdb::CreateOptions options;
        options.demo = true;
        options.userPassword = "senha-do-benchmark";
        options.rolePassword = "PAPELDOBENCHMARK0123456789ABC";
        kavro::hostdb::create(path(), options);
    }
};

// Runs the child once: its three times and the CPU time they took, in nanoseconds.
std::array<double, 4> startOnce(const std::filesystem::path& dir)
{
    const std::string command = "'" + self + "' --child '" + dir.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("não foi possível iniciar " + command);
    long long load = 0, sync = 0, paint = 0;
    double cpu = 0;
    if (std::fscanf(pipe.get(), "%lld %lld %lld %lf", &load, &sync, &paint, &cpu) != 4)
        throw std::runtime_error("o processo filho não informou seus tempos");
    return {double(load), double(sync), double(paint), cpu};
}

void BM_Startup(benchmark::State& state)
{
    static HostDb db;
    double load = 0, sync = 0, paint = 0, cpu = 0;
    for (auto _ : state) {
        const auto times = startOnce(db.path());
        load += times[0];
        sync += times[1];
        paint += times[2];
        cpu += times[3];
        state.SetIterationTime((times[0] + times[1] + times[2]) / 1e9);
    }
    const double rounds = double(state.iterations()) * 1e6;
    state.counters["load_ms"] = load / rounds;
    state.counters["dbsync_ms"] = sync / rounds;
    state.counters["first_paint_ms"] = paint / rounds;
    state.counters["cpu_ms"] = cpu / rounds;
}
BENCHMARK(BM_Startup)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        try {
            return child(argc, argv, argv[2]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
