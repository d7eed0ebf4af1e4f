#pragma once
// What the shipping screen's benchmarks time, on either database: the box check of N memo lines
// and the shipment of N boxes, each from the click to the screen's answer.

#include "platform/ui/CxMemo.h"
#include "platform/ui/Dialogs.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace kavro::bench {

// Answers every message and dialog at once, so that a run never waits for a person.
class Silent : public ui::DialogResponder {
public:
    void message(ui::MessageIcon, const QString&) override {}
    int exec(QDialog&) override { return 0; }
};

// N box numbers of the bulk set, the first being 000010000001.
inline QStringList bulkBoxLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1").arg(10000000LL + i, 12, 10, QLatin1Char('0'));
    return lines;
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

inline void timeBoxCheck(benchmark::State& state, shipping::TF_ImportaExpedicaoPedido& form)
{
    const QStringList lines = checkedBoxLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        form.cxMemoCodigoBarras->setLines(lines);
        state.ResumeTiming();
        form.bValidaCodigoBarrasClick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each shipment is checked before and reversed after, untimed.
inline void timeShipment(benchmark::State& state, shipping::TF_ImportaExpedicaoPedido& form)
{
    const QStringList lines = bulkBoxLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        form.cxMemoCodigoBarras->setLines(lines);
        form.bValidaCodigoBarrasClick();
        state.ResumeTiming();
        form.bExpedirClick();
        state.PauseTiming();
        form.bEstornarClick();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace kavro::bench
