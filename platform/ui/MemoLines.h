#pragma once
// The memo's text as a list of lines, each with the state a check gave it. No widget here: the
// memo draws these lines, the document edits them, the history swaps them in and out.

#include "CxMemo.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kavro::ui {

// One line of the text, without its line break.
struct MemoLine {
    QString text;
    // The state as it was given, and the generation of the states it was given in: a state of an
    // older generation reads as Unchecked (MemoLines::state).
    LineState state = LineState::Unchecked;
    quint32 generation = 0;
    int tag = 0;
    // The widget's measure of the text in pixels, -1 until it is measured. A line whose text
    // changes is a new MemoLine or has it reset, so a measure never outlives its text.
    mutable int width = -1;
};

// The text's lines. There is always at least one: "a\n" holds "a" and the empty line after its
// break (where typing goes on), and counts one line, as the platform counts them.
class MemoLines {
public:
    MemoLines();

    // Every line, the empty one after a final line break included.
    int size() const { return int(lines_.size()); }
    // Lines as they are counted: a final line break ends the last line, it does not start one.
    int count() const;
    // Whether a line break follows the line.
    bool ended(int index) const { return index >= 0 && index < size() - 1; }
    const MemoLine& operator[](int index) const { return lines_[std::size_t(index)]; }
    MemoLine& operator[](int index) { return lines_[std::size_t(index)]; }

    QString text() const;
    // The counted lines, sharing their text with these.
    QStringList list() const;
    void setText(QStringView text);
    // Each line ended by a line break; a line holding a line break becomes several.
    void setList(const QStringList& lines);

    // The state a line reads as now, and its tag (0 when the state no longer holds).
    LineState state(int index) const;
    int tag(int index) const;
    void setState(int index, LineState state, int tag);
    // Every state given so far reads as Unchecked from now on, wherever its line goes later.
    void clearStates() { ++generation_; }

    // Replaces the lines [first, first + count) by `lines` and hands back those it took out.
    std::vector<MemoLine> splice(int first, int count, std::vector<MemoLine> lines);

private:
    std::vector<MemoLine> lines_;
    quint32 generation_ = 1;
};

bool isLineBreak(QChar c);
bool holdsLineBreak(QStringView text);
// The text cut at its line breaks ("\n", "\r\n", "\r", U+2028, U+2029) into unchecked lines: one
// more than it has breaks.
std::vector<MemoLine> linesOf(QStringView text);

} // namespace kavro::ui
