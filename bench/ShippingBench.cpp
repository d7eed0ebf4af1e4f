// The shipping screen's box check, shipment and reversal on a large host database, each beside
// its floor in the same process and on the same database: the floor sends the same statements
// straight through the sqlite3 C API, all of a check in one transaction, with the screen's rules
// in a plain loop and nothing of the screen, the query layer or the memo. Before a floor is timed
// its selection rows are compared with the screen's for the same lines, so a statement that
// does not do the work can never make a fast floor.
//
// Memory: peak_rss_mb is the process's peak; run one benchmark per process
// (--benchmark_filter) to compare the screen's with its floor's.

#include "ShippingScreenRuns.h"

#include "hostdb/HostDatabase.h"
#include "screens/shipping_import/ShippingStatements.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace kavro;

namespace {

// Boxes of company 1 (the bulk set's) and as many of company 2, in a warehouse of its own.
constexpr int kBoxes = 200000;
constexpr long long kFirstBoxNumber = 10000001;     // the bulk set's
constexpr long long kFirstOtherBoxNumber = 50000001; // company 2's, added here
constexpr const char* kPassword = "senha-do-benchmark";

std::string self; // this program, run again as a child

[[noreturn]] void sqliteFailed(sqlite3* db, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// A prepared statement whose every call is checked.
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql) : db_(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK || !stmt_)
            sqliteFailed(db, "prepare");
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void bind(const char* name, const char* text, int size)
    {
        const int index = sqlite3_bind_parameter_index(stmt_, name);
        if (index == 0 || sqlite3_bind_text(stmt_, index, text, size, SQLITE_STATIC) != SQLITE_OK)
            sqliteFailed(db_, name);
    }
    // True on a row, false when done.
    bool step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            sqliteFailed(db_, "step");
        return rc == SQLITE_ROW;
    }
    void reset()
    {
        if (sqlite3_reset(stmt_) != SQLITE_OK)
            sqliteFailed(db_, "reset");
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The SQLite text of one of the screen's statements.
QString statementText(const char* name)
{
    return shipping::shippingStatement(name).textFor(db::Dialect::SQLite);
}

// The bench's host database: made in a temporary folder, or once in the folder that
// KAVRO_BENCH_HOSTDB names and used again from there (to profile a benchmark without making it).
struct HostDb {
    QTemporaryDir dir;
    std::filesystem::path path() const
    {
        const QString kept = qEnvironmentVariable("KAVRO_BENCH_HOSTDB");
        return std::filesystem::path((kept.isEmpty() ? dir.path() : kept).toStdString()) / "host";
    }

    HostDb()
    {
        if (std::filesystem::exists(path() / hostdb::kMainFile))
            return;
        hostdb::CreateOptions options;
        options.orders = 100;
        options.boxes = kBoxes;
        options.userPassword = kPassword;
        options.rolePassword = "PAPELDOBENCHMARK0123456789ABC";
        hostdb::create(path(), options);
        hostdb::Connection host = connect();
        exec(host.get(), "begin");
        Stmt box(host.get(), QStringLiteral("insert into kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                                            "codigo_almoxarifado, expedido, cancelado, peso, sequencial_produto, "
                                            "data_impressa, tara_total) values (?1, ?2, 20, 0, 0, 10, 101, "
                                            "'2026-03-01 06:00:00', 0.4)"));
        for (int b = 0; b < kBoxes; ++b) {
            sqlite3_bind_int64(box.get(), 1, 50000001 + b);
            const QByteArray number = bench::boxNumber(kFirstOtherBoxNumber + b).toUtf8();
            sqlite3_bind_text(box.get(), 2, number.constData(), int(number.size()), SQLITE_TRANSIENT);
            box.step();
            box.reset();
        }
        exec(host.get(), "commit");
    }

    hostdb::Connection connect() const { return hostdb::connect(path(), hostdb::Login{"KAVRO", kPassword}); }
};

HostDb& hostDb()
{
    static HostDb db;
    return db;
}

// What the operator reads into the memo.
enum class Mix {
    TenthUnknown, // every tenth line a number no box has, the others boxes of the order's company
    AllMarked,    // the first line a box of the order's company, then by turns a number no box
                  // has, a box of another company and the first line again (a duplicate)
    AllAccepted,  // every line a box of the order's company
};

QStringList boxLines(Mix mix, int count)
{
    switch (mix) {
    case Mix::TenthUnknown:
        return bench::checkedBoxLines(count);
    case Mix::AllAccepted:
        return bench::bulkBoxLines(count);
    case Mix::AllMarked:
        break;
    }
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines << (i == 0       ? bench::boxNumber(kFirstBoxNumber)
                  : i % 3 == 1 ? QString::number(900000000000LL + i)
                  : i % 3 == 2 ? bench::boxNumber(kFirstOtherBoxNumber + i)
                               : QStringLiteral(" %1 ").arg(bench::boxNumber(kFirstBoxNumber)));
    }
    return lines;
}

QStringList selectionRows(sqlite3* db)
{
    QStringList rows;
    Stmt read(db, QStringLiteral("select caracter from kavro.clausula_in order by rowid"));
    while (read.step())
        rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0)));
    return rows;
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The application object, made by the first screen: a floor's process has none.
void needApplication()
{
    static int argc = 1;
    static char name[] = "kavro_shipping_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// A session on the bulk database with the screen on it, as after DBSync.
struct Screen : bench::ShippingScreen<hostdb::Connection> {
    explicit Screen(bool visible = false)
        : ShippingScreen((needApplication(), hostDb().connect()), KAVRO_DB_DRIVER_SQLITE, visible)
    {
    }
};

// The selection rows the screen writes for these lines, for a floor to match. They are worked
// out by this program run again as a child (`--selection MIX COUNT`), so that the floor's process
// holds nothing of the screen and its memory is the floor's own.
QStringList screenSelection(Mix mix, int count)
{
    const std::string command = "KAVRO_BENCH_HOSTDB='" + hostDb().path().parent_path().string() + "' '" + self
                                + "' --selection " + std::to_string(int(mix)) + " " + std::to_string(count);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("não foi possível iniciar " + command);
    QStringList rows;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()))
        rows << QString::fromUtf8(line).chopped(1);
    if (pclose(pipe.release()) != 0)
        throw std::runtime_error("o processo filho falhou: " + command);
    return rows;
}

// The child's side: the screen's selection rows, one per line.
int printScreenSelection(Mix mix, int count)
{
    Screen screen;
    bench::memoOf(screen.form)->setLines(boxLines(mix, count));
    bench::checkBoxes(screen.form);
    for (const QString& row : selectionRows(screen.host.get()))
        std::printf("%s\n", row.toUtf8().constData());
    return 0;
}

void BM_BoxCheck(benchmark::State& state, Mix mix, bool visible)
{
    Screen screen(visible);
    bench::timeBoxCheck(state, screen.form, boxLines(mix, int(state.range(0))));
    state.counters["peak_rss_mb"] = peakRssMb();
}

// The lines pasted into the memo, checked as they arrive; a shown screen is painted again before
// the round ends.
void BM_PastedLinesChecked(benchmark::State& state, Mix mix, bool visible)
{
    Screen screen(visible);
    bench::timePaste(state, screen.form, boxLines(mix, int(state.range(0))));
    state.counters["peak_rss_mb"] = peakRssMb();
}

// One read of a hand scanner on a shown screen, from its Enter to the line checked, marked,
// coloured and painted, its sound asked for; by turns a box of the order and a number no box has.
void BM_Read(benchmark::State& state)
{
    Screen screen(true);
    bench::timeRead(state, screen.form, bench::mixedReads(int(state.max_iterations)));
}

// The check's rules over the database's answers, as the screen applies them: a line already
// accepted is a duplicate, a line without an available box or with another company's box is
// refused, every other line is accepted.
struct Rules {
    std::unordered_set<std::string> seen;
    bool accept(const std::string& box, bool found, int company)
    {
        if (seen.count(box) || !found || company != 1)
            return false;
        seen.insert(box);
        return true;
    }
};

std::string trimmed(const QString& line)
{
    return line.trimmed().toStdString();
}

// The floor of the check as the screen has always run it: one lookup per line and one insert per
// accepted line, all in one transaction.
class LineByLineFloor {
public:
    explicit LineByLineFloor(sqlite3* db)
        : db_(db), lookup_(db, statementText("Q_ValidaEtiqueta")), insert_(db, statementText("Q_InsereCodigoBarra_Insert"))
    {
    }

    void run(const std::vector<std::string>& boxes)
    {
        exec(db_, "begin");
        exec(db_, "delete from kavro.clausula_in");
        Rules rules;
        for (const std::string& box : boxes) {
            if (rules.seen.count(box))
                continue;
            lookup_.bind(":numero_caixa", box.data(), int(box.size()));
            const bool found = lookup_.step();
            const int company = found ? sqlite3_column_int(lookup_.get(), 0) : 0;
            lookup_.reset();
            if (!rules.accept(box, found, company))
                continue;
            insert_.bind(":numero_caixa", box.data(), int(box.size()));
            insert_.step();
            insert_.reset();
        }
        exec(db_, "commit");
    }

private:
    sqlite3* db_;
    Stmt lookup_;
    Stmt insert_;
};

template <typename Floor>
void runFloor(benchmark::State& state, Mix mix)
{
    hostdb::Connection host = hostDb().connect();
    const int count = int(state.range(0));
    std::vector<std::string> boxes;
    for (const QString& line : boxLines(mix, count))
        boxes.push_back(trimmed(line));
    try {
        const QStringList expected = screenSelection(mix, count);
        Floor floor(host.get());
        floor.run(boxes);
        if (selectionRows(host.get()) != expected) {
            state.SkipWithError("the floor's selection rows differ from the screen's");
            return;
        }
        for (auto _ : state)
            floor.run(boxes);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_rss_mb"] = peakRssMb();
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_BoxCheck, tenth_unknown, Mix::TenthUnknown, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_BoxCheck, all_marked, Mix::AllMarked, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_BoxCheck, all_accepted, Mix::AllAccepted, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_BoxCheck, tenth_unknown_visible, Mix::TenthUnknown, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_BoxCheck, all_marked_visible, Mix::AllMarked, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_BoxCheck, all_accepted_visible, Mix::AllAccepted, true)->Apply(sizes);
void pasteSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_PastedLinesChecked, all_marked, Mix::AllMarked, false)->Apply(pasteSizes);
BENCHMARK_CAPTURE(BM_PastedLinesChecked, tenth_unknown, Mix::TenthUnknown, false)->Apply(pasteSizes);
BENCHMARK_CAPTURE(BM_PastedLinesChecked, all_marked_visible, Mix::AllMarked, true)->Apply(pasteSizes);
BENCHMARK_CAPTURE(BM_PastedLinesChecked, tenth_unknown_visible, Mix::TenthUnknown, true)->Apply(pasteSizes);
BENCHMARK(BM_Read)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_BoxCheckFloorLineByLine(benchmark::State& state, Mix mix)
{
    runFloor<LineByLineFloor>(state, mix);
}
BENCHMARK_CAPTURE(BM_BoxCheckFloorLineByLine, tenth_unknown, Mix::TenthUnknown)->Apply(sizes);
BENCHMARK_CAPTURE(BM_BoxCheckFloorLineByLine, all_marked, Mix::AllMarked)->Apply(sizes);
BENCHMARK_CAPTURE(BM_BoxCheckFloorLineByLine, all_accepted, Mix::AllAccepted)->Apply(sizes);

void BM_Shipment(benchmark::State& state)
{
    Screen screen;
    bench::timeShipAndReverse(state, screen.form, bench::Step::Shipment);
}

void BM_Reversal(benchmark::State& state)
{
    Screen screen;
    bench::timeShipAndReverse(state, screen.form, bench::Step::Reversal);
}

BENCHMARK(BM_Shipment)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reversal)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--selection") == 0)
        return printScreenSelection(Mix(std::atoi(argv[2])), std::atoi(argv[3]));
    self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
