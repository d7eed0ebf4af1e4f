#pragma once
// The memo's undo history. A step holds what the text does not hold now: the lines an edit took
// out (or, once undone, the lines it had put in), or the marks appended to lines with the states
// those lines had. Undoing and redoing a step are the same swap, so nothing is copied either
// way, and the states come back exactly as the lines had them.

#include "MemoLines.h"
#include "MemoPosition.h"

#include <optional>
#include <variant>
#include <vector>

namespace kavro::ui {

class MemoHistory {
public:
    // The lines [first, first + count) of the text stand where `lines` stood.
    struct Splice {
        int first = 0;
        int count = 0;
        std::vector<MemoLine> lines;
    };
    // Texts appended to lines, each with the state swapped with its line's.
    struct Mark {
        int line = 0;
        QString text;
        LineState state = LineState::Unchecked;
        quint32 generation = 0;
        int tag = 0;
    };
    struct Marks {
        std::vector<Mark> marks;
        bool appended = true;
    };
    struct Step {
        std::variant<Splice, Marks> change;
        MemoSelection before; // the cursor undo gives back
        MemoSelection after;  // the cursor redo gives back
    };

    // A new step; what was undone cannot be redone any more. An open typing step takes the
    // characters typed next to it on its line (extendTyping).
    void record(Step step, bool openTyping);
    // Whether a character typed at `at` joins the last step: it was typing on that one line and
    // ended there, and nothing else happened since.
    bool canExtendTyping(MemoPosition at) const;
    void extendTyping(MemoPosition end);
    // The next typed character starts a step of its own (the caret moved).
    void endTyping() { typingOpen_ = false; }

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // Swap the last step back or the last undone step in again; the cursor to show after it.
    std::optional<MemoSelection> undo(MemoLines& lines);
    std::optional<MemoSelection> redo(MemoLines& lines);
    void clear();

private:
    std::vector<Step> done_;
    std::vector<Step> undone_;
    bool typingOpen_ = false;
};

} // namespace kavro::ui
