/*
 * Carries out edits as splices of whole lines. replace and replaceLine build the new lines, swap
 * them into lines_ and give the removed ones to the history with the cursor before and after.
 * markLines records only what it changes on each line, while setLineStates leaves the history
 * alone. Setting a new text clears the history.
 */
#include "MemoDocument.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kavro::ui {

namespace {

void takeState(MemoLine& to, const MemoLine& from)
{
    to.state = from.state;
    to.generation = from.generation;
    to.tag = from.tag;
}

// The new lines of an edit that kept an old line's text take that line's state: the first new
// line keeps the first old line's (an Enter at its end), the last new line the last old line's
// (an Enter at its start), or either the other's (a join with an empty line). Each line, old or
// new, takes part once; with one line on a side, its first and last are the same line.
void keepUnchangedStates(std::vector<MemoLine>& lines, const MemoLine& firstOld, const MemoLine& lastOld)
{
    MemoLine* const firstNew = &lines.front();
    MemoLine* const lastNew = &lines.back();
    const std::array<std::pair<MemoLine*, const MemoLine*>, 4> pairs = {
        {{firstNew, &firstOld}, {lastNew, &lastOld}, {firstNew, &lastOld}, {lastNew, &firstOld}}};
    // Holds lines by address, not by text. For an Enter at the end of "abc" the first pair matches
    // and uses up the old line, so the new empty line stays unchecked.
    std::vector<const MemoLine*> used;
    const auto isUsed = [&](const MemoLine* line) { return std::find(used.begin(), used.end(), line) != used.end(); };
    for (const auto& [to, from] : pairs) {
        if (isUsed(to) || isUsed(from) || to->text != from->text)
            continue;
        takeState(*to, *from);
        used.push_back(to);
        used.push_back(from);
    }
}

} // namespace

void MemoDocument::setText(QStringView text)
{
    lines_.setText(text);
    history_.clear();
}

void MemoDocument::setList(const QStringList& lines)
{
    lines_.setList(lines);
    history_.clear();
}

MemoPosition MemoDocument::clamp(MemoPosition position) const
{
    // Needs at least one line in lines_; otherwise last would be -1 and index outside it.
    const int last = lines_.size() - 1;
    if (position.line < 0)
        return {0, 0};
    if (position.line > last)
        return {last, int(lines_[last].text.size())};
    position.column = std::clamp(position.column, 0, int(lines_[position.line].text.size()));
    return position;
}

MemoPosition MemoDocument::replace(MemoPosition from, MemoPosition to, QStringView text, Edit edit, const MemoSelection& cursor)
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    // An edit that changes nothing must not leave an undo step.
    if (from == to && text.isEmpty())
        return from;

    // These refer into lines_, so they may be used only before the splice below.
    const MemoLine& firstOld = lines_[from.line];
    const MemoLine& lastOld = lines_[to.line];
    std::vector<MemoLine> lines = linesOf(text);
    const bool oneNewLine = lines.size() == 1;
    const MemoPosition end{from.line + int(lines.size()) - 1,
                           int(lines.back().text.size()) + (oneNewLine ? from.column : 0)};
    // With a single new line, front and back are the same line, which gets both the kept start and
    // the kept end.
    lines.front().text.prepend(QStringView(firstOld.text).first(from.column));
    lines.back().text.append(QStringView(lastOld.text).sliced(to.column));
    keepUnchangedStates(lines, firstOld, lastOld);

    const int oldCount = to.line - from.line + 1;
    const bool joinsTyping = edit == Edit::Typing && from == to && oneNewLine && history_.canExtendTyping(from);
    std::vector<MemoLine> removed = lines_.splice(from.line, oldCount, std::move(lines));
    // An extended step needs only its new end: the line from before the typing was recorded when
    // the step began, and `removed` is just a state in between.
    if (joinsTyping) {
        history_.extendTyping(end);
    } else {
        const int newCount = end.line - from.line + 1;
        // A typed line break makes newCount 2, so it is not recorded as typing.
        history_.record({MemoHistory::Splice{from.line, newCount, std::move(removed)}, cursor, {end, end}},
                        edit == Edit::Typing && newCount == 1);
    }
    return end;
}

void MemoDocument::replaceLine(int index, QStringView text, const MemoSelection& cursor)
{
    if (index < 0 || index >= lines_.count())
        return;
    std::vector<MemoLine> lines = linesOf(text);
    const MemoPosition end{index + int(lines.size()) - 1, int(lines.back().text.size())};
    std::vector<MemoLine> removed = lines_.splice(index, 1, std::move(lines));
    history_.record({MemoHistory::Splice{index, end.line - index + 1, std::move(removed)}, cursor, {end, end}}, false);
}

void MemoDocument::markLines(const std::vector<CxMemo::LineMark>& marks, const MemoSelection& cursor)
{
    MemoHistory::Marks step;
    step.marks.reserve(marks.size());
    const int count = lines_.count();
    for (const CxMemo::LineMark& mark : marks) {
        if (mark.line < 0 || mark.line >= count)
            continue;
        MemoLine& line = lines_[mark.line];
        // Saved before the line changes. If a line is marked twice, the second entry holds the
        // state the first mark left.
        step.marks.push_back({mark.line, mark.text, line.state, line.generation, line.tag});
        line.text.append(mark.text);
        // The stored width belonged to the text without the mark.
        line.width = -1;
        lines_.setState(mark.line, LineState::Rejected, 0);
    }
    // No step is recorded when every mark fell outside the text.
    if (!step.marks.empty())
        history_.record({std::move(step), cursor, cursor}, false);
}

void MemoDocument::setLineStates(const std::vector<CxMemo::LineStateChange>& changes)
{
    const int count = lines_.count();
    for (const CxMemo::LineStateChange& change : changes)
        if (change.line >= 0 && change.line < count)
            lines_.setState(change.line, change.state, change.tag);
}

} // namespace kavro::ui
