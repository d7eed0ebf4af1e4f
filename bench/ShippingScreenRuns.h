#pragma once
// What the shipping screen's benchmarks share, on either database: the screen on a host
// connection, the bulk set's box lines, and the runs they time (the box check of N memo lines,
// and a round of check, shipment and reversal), each from the click to the screen's answer.

#include "platform/db/Database.h"
#include "platform/ui/CxMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Sounds.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"

#include <kavro/KavroDbHandle.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace kavro::bench {

// The first of the bulk set's orders, of company 1: one item per product, so every box fits it.
inline const QString kOrder = QStringLiteral("100001");

// Takes the sounds the screen asks for and plays none (the machine may have no sound card).
class Muted : public ui::SoundOutput {
public:
    void play(ui::Sound) override { ++played; }
    int played = 0;
};

// Answers every message, question (yes) and dialog at once, so that a run never waits for a person.
class Silent : public ui::DialogResponder {
public:
    void message(ui::MessageIcon, const QString&) override {}
    bool question(const QString&) override { return true; }
    int exec(QDialog&) override { return 0; }
};

// The screen's memo, found by its component name as a user's tools find it.
inline ui::CxMemo* memoOf(const shipping::TF_ImportaExpedicaoPedido& form)
{
    return form.findChild<ui::CxMemo*>(QStringLiteral("cxMemoCodigoBarras"));
}

// A session on a host database with the screen on it and the order chosen, as after DBSync.
// `Connection` owns the driver's native connection and hands it out with get().
template <typename Connection>
struct ShippingScreen {
    Connection host;
    KavroDbHandle handle;
    db::Database database{QStringLiteral("Data_Base")};
    Silent silent;
    ui::DialogResponder* previous = ui::setDialogResponder(&silent);
    Muted muted;
    ui::SoundOutput* previousSound = ui::setSoundOutput(&muted);
    shipping::TF_ImportaExpedicaoPedido form;

    ShippingScreen(Connection connection, std::uint32_t driver, bool visible = false)
        : host(std::move(connection)), handle{KAVRO_DB_HANDLE_MAGIC, driver, host.get()}
    {
        database.attach(&handle);
        if (visible) {
            form.show();
            QCoreApplication::processEvents();
        }
        form.findChild<QLineEdit*>(QStringLiteral("EdtPedido"))->setText(kOrder);
        form.bValidaPedidoClick();
    }
    ~ShippingScreen()
    {
        ui::setSoundOutput(previousSound);
        ui::setDialogResponder(previous);
        database.detach();
    }
};

// The box check as the operator starts it; a visible screen is painted again before it ends.
inline void checkBoxes(shipping::TF_ImportaExpedicaoPedido& form)
{
    form.bValidaCodigoBarrasClick();
    if (form.isVisible())
        QCoreApplication::processEvents();
}

// The bulk set's box number n, as the memo holds it.
inline QString boxNumber(long long n)
{
    return QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
}

// N box numbers of the bulk set, the first being 000010000001, or the `first`-th.
inline QStringList bulkBoxLines(int count, int first = 1)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = first; i < first + count; ++i)
        lines << boxNumber(10000000LL + i);
    return lines;
}

// Reads by turns of a box of the order and of a number no box has, each box once.
inline QStringList mixedReads(int count)
{
    const QStringList boxes = bulkBoxLines(count);
    QStringList reads;
    for (int i = 0; i < count; ++i)
        reads << (i % 2 == 0 ? boxes[i] : QStringLiteral("%1").arg(900000000000LL + i));
    return reads;
}

// The same, with every tenth line naming a box that does not exist, so that the memo gets its
// " Não Disponível" marks.
inline QStringList checkedBoxLines(int count)
{
    QStringList lines = bulkBoxLines(count);
    for (int i = 10; i <= count; i += 10)
        lines[i - 1] = QStringLiteral("%1").arg(900000000000LL + i);
    return lines;
}

// The box check of `lines`, each round from a freshly filled memo.
inline void timeBoxCheck(benchmark::State& state, shipping::TF_ImportaExpedicaoPedido& form, const QStringList& lines)
{
    for (auto _ : state) {
        state.PauseTiming();
        memoOf(form)->setLines(lines);
        state.ResumeTiming();
        checkBoxes(form);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A key as the window system delivers it to the memo.
inline void typeKey(QWidget* memo, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(memo, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(memo, &release);
}

// One read as a hand scanner makes it, each round a code of `codes` in turn: its digits typed
// (untimed), then its Enter, timed until the line is checked, marked, its sound asked for and the
// memo painted again. The memo starts each run empty.
inline void timeRead(benchmark::State& state, shipping::TF_ImportaExpedicaoPedido& form, const QStringList& codes)
{
    ui::CxMemo* memo = memoOf(form);
    memo->clear();
    qsizetype next = 0;
    double worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = codes[next++ % codes.size()];
        memo->moveCursorToEnd();
        for (const QChar c : code)
            typeKey(memo, Qt::Key_0 + c.digitValue(), QString(c));
        state.ResumeTiming();
        clock.start();
        typeKey(memo, Qt::Key_Return, QStringLiteral("\r"));
        memo->viewport()->repaint();
        worst = std::max(worst, double(clock.nsecsElapsed()) / 1e6);
    }
    if (memo->lineState(memo->lineCount() - 1) == ui::LineState::Unchecked)
        state.SkipWithError("the last read was not checked");
    state.counters["worst_ms"] = worst;
}

// N lines pasted into the memo, which checks the lines pasted as one batch: from the paste to
// the marks, the selection rows and a screen painted again. Each round pastes into an empty memo.
inline void timePaste(benchmark::State& state, shipping::TF_ImportaExpedicaoPedido& form, const QStringList& lines)
{
    ui::CxMemo* memo = memoOf(form);
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
    for (auto _ : state) {
        state.PauseTiming();
        memo->clear();
        state.ResumeTiming();
        memo->paste();
        if (form.isVisible())
            QCoreApplication::processEvents();
    }
    if (memo->lineState(0) == ui::LineState::Unchecked)
        state.SkipWithError("the pasted lines were not checked");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each round checks N boxes of the order, ships them and reverses the shipment; only `timed` is
// measured: the shipment from the click to the summary, or the reversal from the click to the
// emptied summary. `settle`, untimed, runs after each round.
enum class Step { Shipment, Reversal };

// Told when the timed step of a round starts and ends, to measure more than its time.
class StepMeter {
public:
    virtual ~StepMeter() = default;
    virtual void started() = 0;
    virtual void ended() = 0;
};

inline void timeShipAndReverse(benchmark::State& state, shipping::TF_ImportaExpedicaoPedido& form, Step timed,
                               const std::function<void()>& settle = {}, StepMeter* meter = nullptr)
{
    const QStringList lines = bulkBoxLines(static_cast<int>(state.range(0)));
    const auto run = [&](Step step, auto action) {
        if (step != timed)
            state.PauseTiming();
        else if (meter)
            meter->started();
        action();
        if (step != timed)
            state.ResumeTiming();
        else if (meter)
            meter->ended();
    };
    for (auto _ : state) {
        state.PauseTiming();
        memoOf(form)->setLines(lines);
        form.bValidaCodigoBarrasClick();
        state.ResumeTiming();
        run(Step::Shipment, [&] { form.bExpedirClick(); });
        run(Step::Reversal, [&] { form.bEstornarClick(); });
        if (settle) {
            state.PauseTiming();
            settle();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Shipments of boxes never shipped before, each to an order of its own, as a warehouse ships each
// box of a production run once: round k validates the order `order` + k and checks (untimed), then
// ships the N boxes that follow the previous round's, from the box `first` on, up to the box
// `last`. Nothing is reversed; `settle` runs untimed after each round.
inline void timeFreshShipments(benchmark::State& state, shipping::TF_ImportaExpedicaoPedido& form, int& order,
                               int& first, int last, const std::function<void()>& settle = {},
                               StepMeter* meter = nullptr)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (first + count - 1 > last) {
            state.SkipWithError("the bulk set has no more boxes never shipped");
            break;
        }
        form.findChild<QLineEdit*>(QStringLiteral("EdtPedido"))->setText(QString::number(order++));
        form.bValidaPedidoClick();
        memoOf(form)->setLines(bulkBoxLines(count, first));
        first += count;
        form.bValidaCodigoBarrasClick();
        state.ResumeTiming();
        if (meter)
            meter->started();
        form.bExpedirClick();
        if (meter)
            meter->ended();
        if (settle) {
            state.PauseTiming();
            settle();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace kavro::bench
