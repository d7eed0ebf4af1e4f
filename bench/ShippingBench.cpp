// The box check of N memo lines and the shipment of N boxes through the shipping screen, on a
// large host database, with the floor of the box check measured in the same run: the same
// lookups and selection-row inserts sent straight through the sqlite3 C API.

#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/Dialogs.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"

#include <kavro/KavroDbHandle.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

using namespace kavro;

namespace {

constexpr int kBoxes = 10000;
constexpr const char* kPassword = "senha-do-benchmark";

// The first of the bulk set's orders: one item per product, so every box fits it.
const QString kOrder = QStringLiteral("100001");

class Silent : public ui::DialogResponder {
public:
    void message(ui::MessageIcon, const QString&) override {}
    int exec(QDialog&) override { return 0; }
};

struct HostDb {
    QTemporaryDir dir;
    std::filesystem::path path() const { return std::filesystem::path(dir.path().toStdString()) / "host"; }

    HostDb()
    {
        hostdb::CreateOptions options;
        options.orders = 100;
        options.boxes = kBoxes;
        options.userPassword = kPassword;
        options.rolePassword = "PAPELDOBENCHMARK0123456789ABC";
        hostdb::create(path(), options);
    }
};

HostDb& hostDb()
{
    static HostDb db;
    return db;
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

// N box numbers of the bulk set; every tenth line names a box that does not exist, so the memo
// gets its " Não Disponível" marks.
QStringList boxLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 1; i <= count; ++i)
        lines << (i % 10 == 0 ? QStringLiteral("%1").arg(900000000000LL + i) : QStringLiteral("%1").arg(10000000LL + i, 12, 10, QLatin1Char('0')));
    return lines;
}

// A session on the bulk database with the screen on it, as after DBSync.
struct Screen {
    hostdb::Connection host = hostdb::connect(hostDb().path(), hostdb::Login{"KAVRO", kPassword});
    KavroDbHandle handle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, host.get()};
    db::Database database{QStringLiteral("Data_Base")};
    Silent silent;
    ui::DialogResponder* previous = ui::setDialogResponder(&silent);
    shipping::TF_ImportaExpedicaoPedido form;

    Screen()
    {
        database.attach(&handle);
        form.EdtPedido->setText(kOrder);
        form.bValidaPedidoClick();
    }
    ~Screen()
    {
        ui::setDialogResponder(previous);
        database.detach();
    }
};

void BM_BoxCheck(benchmark::State& state)
{
    Screen screen;
    const QStringList lines = boxLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        screen.form.cxMemoCodigoBarras->setLines(lines);
        state.ResumeTiming();
        screen.form.bValidaCodigoBarrasClick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoxCheck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor: the same work without the screen, the query layer or the memo; each statement on
// its own, or all of a check in one transaction as the screen runs it.
void BM_BoxCheckFloor(benchmark::State& state, bool oneTransaction)
{
    hostdb::Connection host = hostdb::connect(hostDb().path(), hostdb::Login{"KAVRO", kPassword});
    std::vector<QByteArray> lines;
    for (const QString& line : boxLines(static_cast<int>(state.range(0))))
        lines.push_back(line.toUtf8());
    sqlite3_stmt* lookup = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(host.get(),
                       "select a.codigo_empresa from kavro_pcp.lote_entrada l, kavro_mat.almoxarifado a "
                       "where l.codigo_almoxarifado = a.codigo_almoxarifado and l.numero_caixa = ?1 "
                       "and l.expedido = 0 and l.cancelado = 0",
                       -1, &lookup, nullptr);
    sqlite3_prepare_v2(host.get(), "insert into kavro.clausula_in (caracter) values (?1)", -1, &insert, nullptr);
    for (auto _ : state) {
        if (oneTransaction)
            exec(host.get(), "begin");
        exec(host.get(), "delete from kavro.clausula_in");
        for (const QByteArray& line : lines) {
            sqlite3_bind_text(lookup, 1, line.constData(), int(line.size()), SQLITE_STATIC);
            const bool found = sqlite3_step(lookup) == SQLITE_ROW && sqlite3_column_int(lookup, 0) == 1;
            sqlite3_reset(lookup);
            if (found) {
                sqlite3_bind_text(insert, 1, line.constData(), int(line.size()), SQLITE_STATIC);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
        }
        if (oneTransaction)
            exec(host.get(), "commit");
    }
    sqlite3_finalize(lookup);
    sqlite3_finalize(insert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_BoxCheckFloor, each_statement, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoxCheckFloor, one_transaction, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);


// The shipment of N boxes, from the click to the summary; each round is reversed untimed.
void BM_Shipment(benchmark::State& state)
{
    Screen screen;
    QStringList lines;
    for (int i = 1; i <= state.range(0); ++i)
        lines << QStringLiteral("%1").arg(10000000LL + i, 12, 10, QLatin1Char('0'));
    for (auto _ : state) {
        state.PauseTiming();
        screen.form.cxMemoCodigoBarras->setLines(lines);
        screen.form.bValidaCodigoBarrasClick();
        state.ResumeTiming();
        screen.form.bExpedirClick();
        state.PauseTiming();
        screen.form.bEstornarClick();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Shipment)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
