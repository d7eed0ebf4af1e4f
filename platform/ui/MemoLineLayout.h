#pragma once
// One line of the memo laid out in the memo's font: its width, where a column is drawn, which
// column a point falls on, and the drawing itself (with the selection, and the input method's
// text being composed at the caret). Made for a line when it is drawn or hit, never kept: only
// the lines in view are ever laid out.

#include <QString>
#include <QTextLayout>

class QPainter;
class QPalette;

namespace kavro::ui {

// The room between the memo's frame and its text, above the first line and left of every line.
inline constexpr int kMemoMargin = 4;

class MemoLineLayout {
public:
    // `preedit` is drawn at `preeditColumn` (underlined) without being part of the text.
    MemoLineLayout(const QString& text, const QFont& font, const QString& preedit = {}, int preeditColumn = -1);
    MemoLineLayout(const MemoLineLayout&) = delete;
    MemoLineLayout& operator=(const MemoLineLayout&) = delete;

    qreal width() const;
    qreal ascent() const;
    // The x of the caret at a column; at the preedit's column, where its own cursor stands.
    qreal xOf(int column, int preeditCursor = 0) const;
    int columnAt(qreal x) const;
    // Draws the text with its top left at `topLeft` in the painter's pen, the columns
    // [selectionStart, selectionEnd) in the palette's selection colours.
    void draw(QPainter& painter, QPointF topLeft, int selectionStart, int selectionEnd, const QPalette& palette) const;

private:
    int toLayout(int column) const;

    QTextLayout layout_;
    int preeditColumn_;
    int preeditLength_;
};

} // namespace kavro::ui
