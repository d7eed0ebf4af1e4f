// The memo's costs on long texts, beside QPlainTextEdit doing the same (the widget the memo was
// before it became a line editor of its own): marking every line, setting the text, a paste,
// painting a screenful, and the memory 200,000 box numbers take. Offscreen, built, not run by
// ctest.

#include "platform/ui/CxMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

using kavro::ui::CxMemo;
using kavro::ui::LineState;

namespace {

// `count` box numbers of 12 digits, one per line.
QStringList boxLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1").arg(100000000000LL + i, 12, 10, QLatin1Char('0'));
    return lines;
}

// The closing newline leaves an empty line after the last number: a count of 3 gives four lines,
// of which the benchmarks mark at most the first three.
QString boxText(int count)
{
    return boxLines(count).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The leading space keeps the mark apart from the number it follows. Copies of a QString share
// their data, so 200,000 marks do not hold 200,000 texts.
const QString kMark = QStringLiteral(" Não Disponível");

// Line indexes count from zero and ascend, one mark for each number.
std::vector<CxMemo::LineMark> everyLineMarked(int count)
{
    std::vector<CxMemo::LineMark> marks;
    marks.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        marks.push_back({i, kMark});
    return marks;
}

// The way the memo marked lines when it was a QPlainTextEdit: one edit block, an insert at each
// line's end.
void markPlainText(QPlainTextEdit& edit, int count)
{
    // The edit block makes all the inserts a single undo step and holds back the document's layout
    // update until endEditBlock().
    QTextCursor cursor(edit.document());
    cursor.beginEditBlock();
    QTextBlock block = edit.document()->firstBlock();
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next()) {
        // A block's length includes its separator, hence the -1: the first line gives 0 + 13 - 1 =
        // 12, just after its digits. The position is read anew each round because the earlier
        // inserts have shifted the later blocks.
        cursor.setPosition(block.position() + block.length() - 1);
        cursor.insertText(kMark);
    }
    cursor.endEditBlock();
}

// The text is set again outside the timing, so each iteration marks clean lines and marks do not
// pile up from one to the next.
void BM_MemoMarkLines(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString text = boxText(count);
    const auto marks = everyLineMarked(count);
    CxMemo memo;
    for (auto _ : state) {
        state.PauseTiming();
        memo.setPlainText(text);
        state.ResumeTiming();
        memo.markLines(marks);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_PlainTextMarkLines(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString text = boxText(count);
    QPlainTextEdit edit;
    // Without wrapping, a line's layout does not depend on the widget's width.
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (auto _ : state) {
        state.PauseTiming();
        edit.setPlainText(text);
        state.ResumeTiming();
        markPlainText(edit, count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Undoing uses up the marks, so they are made again, untimed, before each round. Counting every
// line as an item supposes that the single undo() takes back all of them.
void BM_MemoUndoMarks(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString text = boxText(count);
    const auto marks = everyLineMarked(count);
    CxMemo memo;
    for (auto _ : state) {
        state.PauseTiming();
        memo.setPlainText(text);
        memo.markLines(marks);
        state.ResumeTiming();
        memo.undo();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Nothing is paused here: from the second iteration on, the time includes dropping the text set by
// the one before.
void BM_MemoSetPlainText(benchmark::State& state)
{
    const QString text = boxText(int(state.range(0)));
    CxMemo memo;
    for (auto _ : state)
        memo.setPlainText(text);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Takes the lines already split, and without the empty last line that boxText's closing newline
// adds.
void BM_MemoSetLines(benchmark::State& state)
{
    const QStringList lines = boxLines(int(state.range(0)));
    CxMemo memo;
    for (auto _ : state)
        memo.setLines(lines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainTextSetPlainText(benchmark::State& state)
{
    const QString text = boxText(int(state.range(0)));
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (auto _ : state)
        edit.setPlainText(text);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MemoPaste(benchmark::State& state)
{
    // The clipboard is filled once, before the loop, and each paste reads the same text from it.
    QGuiApplication::clipboard()->setText(boxText(int(state.range(0))));
    CxMemo memo;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing so that every paste goes into an empty memo instead of a
        // growing one.
        memo.clear();
        state.ResumeTiming();
        memo.paste();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainTextPaste(benchmark::State& state)
{
    QGuiApplication::clipboard()->setText(boxText(int(state.range(0))));
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (auto _ : state) {
        state.PauseTiming();
        // clear() also drops the undo history, so earlier pastes do not stay in memory.
        edit.clear();
        state.ResumeTiming();
        edit.paste();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One screenful (600 pixels high) drawn, scrolled to the middle of the text; every other line
// rejected, on the memo.
template <typename Widget>
void paintScreenful(benchmark::State& state, Widget& widget)
{
    widget.resize(400, 600);
    widget.show();
    // Lets the pending show and resize events be handled before the timing starts; the viewport's
    // size is read after them.
    QApplication::processEvents();
    QImage image(widget.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // render() paints straight into the image, with no wait for the event loop or a screen. Only
    // the viewport is drawn, so frame and scroll bars stay out of the cost.
    for (auto _ : state)
        widget.viewport()->render(&image);
}

void BM_MemoPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    CxMemo memo;
    memo.setLines(boxLines(count));
    std::vector<CxMemo::LineMark> marks;
    // Even lines only: 10,000 lines get 5,000 marks, so marked and unmarked lines are both on
    // screen.
    for (int i = 0; i < count; i += 2)
        marks.push_back({i, kMark});
    memo.markLines(marks);
    memo.setCursorPosition(count / 2, 0);
    paintScreenful(state, memo);
}

void BM_PlainTextPaint(benchmark::State& state)
{
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setPlainText(boxText(int(state.range(0))));
    // Block numbers count from zero, so with 100 lines the cursor goes to block 50. This text
    // carries no marks.
    QTextCursor cursor(edit.document()->findBlockByNumber(int(state.range(0)) / 2));
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    paintScreenful(state, edit);
}

// The heap in use (glibc's count, which a freed block that malloc keeps does not fool) and the
// resident size, in bytes.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out blocks that malloc maps on their own, as it can do with large texts;
    // hblkhd adds them.
    return info.uordblks + info.hblkhd;
}

std::size_t residentSize()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The file gives sizes in pages, total first and resident second; the first is read only to
    // reach the second. If the file cannot be read, the result is 0.
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// The memory a widget holding the lines takes above what the process had without it; the text
// it was given is let go before counting.
template <typename Widget>
void memoryOf(benchmark::State& state, const std::function<void(Widget&, QString)>& fill)
{
    for (auto _ : state) {
        // Both baselines are taken before the widget exists, so its own fixed cost is part of the
        // result.
        const std::size_t heap = heapInUse();
        const std::size_t resident = residentSize();
        auto widget = std::make_unique<Widget>();
        // The text is a temporary handed over by value, so by the next line only what the widget
        // itself kept of it is still counted.
        fill(*widget, boxText(int(state.range(0))));
        state.counters["heap_MB"] = double(heapInUse() - heap) / 1e6;
        state.counters["rss_MB"] = double(residentSize() - resident) / 1e6;
        state.PauseTiming();
        widget.reset();
        // Returns freed pages to the system. Left resident, they could be reused by a later
        // measurement without raising its resident size, which would then come out too small.
        malloc_trim(0);
        state.ResumeTiming();
    }
}

void BM_MemoMemory(benchmark::State& state)
{
    // The widget type is written out because it cannot be deduced from a lambda passed as a
    // std::function.
    memoryOf<CxMemo>(state, [](CxMemo& memo, QString text) { memo.setPlainText(text); });
}

void BM_PlainTextMemory(benchmark::State& state)
{
    memoryOf<QPlainTextEdit>(state, [](QPlainTextEdit& edit, QString text) {
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(text);
    });
}

BENCHMARK(BM_MemoMarkLines)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextMarkLines)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoUndoMarks)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoSetPlainText)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoSetLines)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextSetPlainText)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoPaste)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextPaste)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The screenful is the same at 100 and 200,000 lines, so a time that rises between them shows a
// cost tied to the text's length.
BENCHMARK(BM_MemoPaint)->Arg(100)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextPaint)->Arg(100)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
// One iteration is enough: the counters are overwritten on each pass, and the memory is what
// matters here.
BENCHMARK(BM_MemoMemory)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextMemory)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Only a default: a platform already named in the environment is kept, so the widgets can also
    // be measured on a real display. It has to come before QApplication, which loads the platform
    // plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
