/*
 * Lays out one line of text as a single unwrapped QTextLine and answers measuring, caret and hit
 * questions from it. Composed text sits inside the layout but not in the text, so there are two
 * numberings: text columns, and layout positions that also count the composed characters. toLayout
 * goes from the first to the second and columnAt comes back, so callers deal in text columns only.
 */
#include "MemoLineLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QTextOption>

#include <limits>

namespace kavro::ui {

MemoLineLayout::MemoLineLayout(const QString& text, const QFont& font, const QString& preedit, int preeditColumn)
    : layout_(text, font), preeditColumn_(preedit.isEmpty() ? -1 : preeditColumn), preeditLength_(int(preedit.size()))
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true); // the caret is placed after the text is drawn
    if (preeditColumn_ >= 0) {
        layout_.setPreeditArea(preeditColumn_, preedit);
        QTextLayout::FormatRange underline;
        underline.start = preeditColumn_;
        underline.length = preeditLength_;
        underline.format.setFontUnderline(true);
        layout_.setFormats({underline});
    }
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    // QTextLayout computes in fixed point with 64 steps to a pixel. This width, 8388607, is far
    // beyond a usual line and still fits an int once multiplied by 64.
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.setPosition(QPointF(0, 0));
    layout_.endLayout();
}

qreal MemoLineLayout::width() const
{
    // The room the text itself takes; the line's own width is the huge one set in the constructor.
    return layout_.lineAt(0).naturalTextWidth();
}

qreal MemoLineLayout::ascent() const
{
    return layout_.lineAt(0).ascent();
}

int MemoLineLayout::toLayout(int column) const
{
    // With 3 composed characters at column 5, column 5 stays 5 and column 6 becomes 9.
    return preeditColumn_ >= 0 && column > preeditColumn_ ? column + preeditLength_ : column;
}

qreal MemoLineLayout::xOf(int column, int preeditCursor) const
{
    int position = toLayout(column);
    if (column == preeditColumn_)
        position += preeditCursor;
    return layout_.lineAt(0).cursorToX(position);
}

int MemoLineLayout::columnAt(qreal x) const
{
    const int position = layout_.lineAt(0).xToCursor(x);
    if (preeditColumn_ < 0 || position <= preeditColumn_)
        return position;
    // The way back from toLayout: with 3 composed characters at column 5, positions 5 to 8 all
    // give column 5, and 9 gives 6.
    return position <= preeditColumn_ + preeditLength_ ? preeditColumn_ : position - preeditLength_;
}

void MemoLineLayout::draw(QPainter& painter, QPointF topLeft, int selectionStart, int selectionEnd, const QPalette& palette) const
{
    QList<QTextLayout::FormatRange> selections;
    if (selectionStart >= 0 && selectionEnd > selectionStart) {
        QTextLayout::FormatRange selected;
        selected.start = toLayout(selectionStart);
        // Both ends are mapped, so a selection across the composed text covers it too.
        selected.length = toLayout(selectionEnd) - selected.start;
        selected.format.setBackground(palette.brush(QPalette::Highlight));
        selected.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    layout_.draw(&painter, topLeft, selections);
}

} // namespace kavro::ui
