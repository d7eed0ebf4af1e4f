/*
 * Keeps done and undone steps on two stacks and moves a step from one to the other as it is undone
 * or redone. Each move runs the same swap against the text and leaves the step holding what the
 * opposite move will need. Steps name their lines by index alone, so the text must stand just as
 * the last step left it when undo or redo runs.
 */
#include "MemoHistory.h"

#include <utility>

namespace kavro::ui {

namespace {

void swapIn(MemoLines& lines, MemoHistory::Splice& splice)
{
    // Read before the lines are moved out, because it is the count the opposite swap has to take
    // out. Putting 1 old line back over 3 leaves count 1 and those 3 lines in the splice.
    const int putIn = int(splice.lines.size());
    splice.lines = lines.splice(splice.first, splice.count, std::move(splice.lines));
    splice.count = putIn;
}

void swapMark(MemoLine& line, MemoHistory::Mark& mark, bool append)
{
    // Chopping goes by length alone, so the mark's text must be the end of the line at that
    // moment.
    if (append)
        line.text.append(mark.text);
    else
        line.text.chop(mark.text.size());
    line.width = -1;
    std::swap(line.state, mark.state);
    // The generation travels with its state, so a state older than the last clearStates still
    // reads as Unchecked when undo brings it back.
    std::swap(line.generation, mark.generation);
    std::swap(line.tag, mark.tag);
}

// Taken off in the reverse order they went on, so two marks of one line come off as they came.
void swapIn(MemoLines& lines, MemoHistory::Marks& marks)
{
    const bool append = !marks.appended;
    if (append) {
        for (MemoHistory::Mark& mark : marks.marks)
            swapMark(lines[mark.line], mark, true);
    } else {
        for (auto mark = marks.marks.rbegin(); mark != marks.marks.rend(); ++mark)
            swapMark(lines[mark->line], *mark, false);
    }
    marks.appended = append;
}

void swapIn(MemoLines& lines, MemoHistory::Step& step)
{
    std::visit([&](auto& change) { swapIn(lines, change); }, step.change);
}

} // namespace

void MemoHistory::record(Step step, bool openTyping)
{
    done_.push_back(std::move(step));
    undone_.clear();
    typingOpen_ = openTyping;
}

bool MemoHistory::canExtendTyping(MemoPosition at) const
{
    if (!typingOpen_ || done_.empty())
        return false;
    const Step& last = done_.back();
    const auto* splice = std::get_if<Splice>(&last.change);
    return splice && splice->count == 1 && splice->first == at.line && last.after.position == at;
}

void MemoHistory::extendTyping(MemoPosition end)
{
    // Only the redo cursor moves. The splice holds the line as it was before the typing, and undo
    // takes the whole typed line out of the text, later characters included.
    done_.back().after = MemoSelection{end, end};
}

std::optional<MemoSelection> MemoHistory::undo(MemoLines& lines)
{
    typingOpen_ = false;
    if (done_.empty())
        return std::nullopt;
    Step step = std::move(done_.back());
    done_.pop_back();
    swapIn(lines, step);
    const MemoSelection cursor = step.before;
    undone_.push_back(std::move(step));
    return cursor;
}

std::optional<MemoSelection> MemoHistory::redo(MemoLines& lines)
{
    typingOpen_ = false;
    if (undone_.empty())
        return std::nullopt;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    swapIn(lines, step);
    const MemoSelection cursor = step.after;
    done_.push_back(std::move(step));
    return cursor;
}

void MemoHistory::clear()
{
    done_.clear();
    undone_.clear();
    typingOpen_ = false;
}

} // namespace kavro::ui
