// The memo's drawing and geometry: only the lines in view are laid out and drawn, each on the
// colours of its state; lines are measured as they are drawn or edited, never all at once.

#include "CxMemo.h"

#include "MemoDocument.h"
#include "MemoLineLayout.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace kavro::ui {

namespace {

// Fixed colours, each background paired with its own text colour so a marked line stays readable
// under any palette. Unchecked lines have no pair and use the palette's text colour.
const QColor kRejectedBackground(0xFF, 0xE1, 0xE1);
const QColor kRejectedText(0xB0, 0x00, 0x00);
const QColor kAcceptedBackground(0xE6, 0xF4, 0xEA);
const QColor kAcceptedText(0x0B, 0x66, 0x23);
const QColor kAnnotationText(0x4D, 0x6B, 0x53);
const QColor kShippedBackground(0xEE, 0xEE, 0xEE);
const QColor kShippedText(0x55, 0x55, 0x55);

} // namespace

// All rows share this height. The minimum of 1 matters because linesInView() and positionAt()
// divide by it.
int CxMemo::lineHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

// Lines wholly in view.
int CxMemo::linesInView() const
{
    // A row cut off at the bottom does not count: 200 pixels below the margin with rows of 16 give
    // 12 lines. The minimum of 1 keeps page moves from standing still in a very low memo.
    return std::max(1, (viewport()->height() - kMemoMargin) / lineHeight());
}

int CxMemo::lineTop(int index) const
{
    return kMemoMargin + (index - verticalScrollBar()->value()) * lineHeight();
}

// Unlike the vertical bar, the horizontal one counts pixels, so its value is subtracted as it is.
qreal CxMemo::textLeft() const
{
    return kMemoMargin - horizontalScrollBar()->value();
}

// On the caret's line the text being composed is laid out at the caret's column, so drawing, caret
// and mouse hits agree during composition. The index must be that of an existing line.
MemoLineLayout CxMemo::layoutOf(int index) const
{
    const MemoLine& line = document_->lines()[index];
    if (!preedit_.isEmpty() && index == cursor_.position.line)
        return MemoLineLayout(line.text, font(), preedit_, cursor_.position.column);
    return MemoLineLayout(line.text, font());
}

int CxMemo::measureLine(int index)
{
    const MemoLine& line = document_->lines()[index];
    // A negative width means not measured yet. The layout is built here without the composed text,
    // so the stored width belongs to the document's text alone.
    if (line.width < 0)
        line.width = int(std::ceil(MemoLineLayout(line.text, font()).width()));
    widthSeen(line.width);
    return line.width;
}

// The horizontal scroll bar grows with the widest line seen; it does not shrink when that line
// gets shorter, which would cost measuring every line again.
void CxMemo::widthSeen(int width)
{
    if (width <= widest_)
        return;
    // Stored before the test for a queued call, so one pending update covers every wider line seen
    // until it runs.
    widest_ = width;
    if (scrollRangesQueued_)
        return;
    // not while a paint is under way: a scroll bar that appears resizes the viewport
    scrollRangesQueued_ = true;
    // With the memo as context object, Qt drops the queued call if the memo is destroyed first.
    QMetaObject::invokeMethod(this, [this] { updateScrollRanges(); }, Qt::QueuedConnection);
}

MemoPosition CxMemo::positionAt(QPoint point) const
{
    const MemoLines& lines = document_->lines();
    const int fromTop = point.y() - kMemoMargin;
    // Integer division rounds towards zero, which would count the row just above the margin as row
    // 0, so negative distances are rounded down by hand. With rows of 16, -1 and -16 give -1, -17
    // gives -2, and 15 gives 0.
    const int offset = fromTop < 0 ? -1 - (-1 - fromTop) / lineHeight() : fromTop / lineHeight();
    // Points above or below the text go to the nearest line. The clamp needs a document with at
    // least one line.
    const int line = std::clamp(verticalScrollBar()->value() + offset, 0, lines.size() - 1);
    return {line, layoutOf(line).columnAt(point.x() - textLeft())};
}

QRect CxMemo::caretRect() const
{
    const int line = cursor_.position.line;
    // Counts the caret's place within composed text, as paintLine() does. The x is rounded down in
    // both, so the rectangle matches the caret drawn.
    const qreal x = textLeft() + layoutOf(line).xOf(cursor_.position.column, preeditCursor_);
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    return {int(std::floor(x)), lineTop(line), width, lineHeight()};
}

void CxMemo::restartBlink()
{
    const bool editing = hasFocus() && !readOnly_;
    // The caret shows at once, so it does not vanish while the user types or moves it.
    caretShown_ = editing;
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers a whole cycle, on and off, so 1000 gives a tick every 500 ms. Below 2
    // the half would be no usable interval, and the caret stays lit without a timer.
    if (editing && flash >= 2)
        blinkTimer_.start(flash / 2, this);
    else
        blinkTimer_.stop();
    viewport()->update(lineRect(cursor_.position.line));
}

void CxMemo::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const int lines = document_->lines().size();
    const int height = lineHeight();
    // Begins at the first line in view and stops at the first row below the exposed area, so the
    // cost depends on the rows shown, not on the length of the text.
    for (int index = verticalScrollBar()->value(); index < lines; ++index) {
        const int top = lineTop(index);
        if (top > exposed.bottom())
            break;
        if (top + height > exposed.top())
            paintLine(painter, index, top);
    }
}

// Paints from back to front: the state's background, the text with its selection, the selected
// break, the annotation, and last the caret.
void CxMemo::paintLine(QPainter& painter, int index, int top)
{
    const MemoLines& lines = document_->lines();
    const MemoLine& line = lines[index];
    const LineState state = lines.state(index);
    const QRect row(0, top, viewport()->width(), lineHeight());
    QColor text = palette().color(QPalette::Text);
    if (state == LineState::Rejected) {
        painter.fillRect(row, kRejectedBackground);
        text = kRejectedText;
    } else if (state == LineState::Accepted) {
        painter.fillRect(row, kAcceptedBackground);
        text = kAcceptedText;
    } else if (state == LineState::Shipped) {
        painter.fillRect(row, kShippedBackground);
        text = kShippedText;
    }

    const MemoLineLayout layout = layoutOf(index);
    const bool composing = !preedit_.isEmpty() && index == cursor_.position.line;
    // While composing, the layout also holds text that is not in the document, so its width must
    // not be stored as the line's.
    if (!composing && line.width < 0) {
        line.width = int(std::ceil(layout.width()));
        widthSeen(line.width);
    }

    int selectedFrom = -1;
    int selectedTo = -1;
    bool breakSelected = false;
    const MemoPosition start = cursor_.start();
    const MemoPosition end = cursor_.end();
    if (!cursor_.isEmpty() && start.line <= index && index <= end.line) {
        selectedFrom = start.line == index ? start.column : 0;
        selectedTo = end.line == index ? end.column : int(line.text.size());
        breakSelected = index < end.line;
    }
    const qreal left = textLeft();
    painter.setPen(text);
    layout.draw(painter, QPointF(left, top), selectedFrom, selectedTo, palette());
    if (breakSelected) {
        // the selected line break, as a space's width of selection after the text
        const qreal x = left + layout.width();
        painter.fillRect(QRectF(x, top, fontMetrics().horizontalAdvance(QLatin1Char(' ')), lineHeight()),
                         palette().brush(QPalette::Highlight));
    }

    if (const QString annotation = lineAnnotation(index); !annotation.isEmpty()) {
        painter.setPen(kAnnotationText);
        // Set off from the text by two average characters. The annotation is not part of
        // line.width.
        const qreal x = left + layout.width() + 2 * fontMetrics().averageCharWidth();
        // drawText() takes the baseline at this point, hence the ascent added to the row's top.
        painter.drawText(QPointF(x, top + layout.ascent()), annotation);
    }

    if (index == cursor_.position.line && caretShown_ && hasFocus() && !readOnly_) {
        const qreal x = left + layout.xOf(cursor_.position.column, preeditCursor_);
        const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
        painter.fillRect(QRectF(std::floor(x), top, width, lineHeight()), text);
    }
}

} // namespace kavro::ui
