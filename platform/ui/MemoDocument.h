#pragma once
// The memo's text as the user and the screen edit it: every edit is one step of the undo
// history, and a line keeps the state a check gave it exactly as long as its text stays as it
// was. No widget here; the memo keeps the cursor and hands it in with each edit.

#include "MemoHistory.h"
#include "MemoLines.h"
#include "MemoPosition.h"

#include <optional>
#include <vector>

namespace kavro::ui {

class MemoDocument {
public:
    const MemoLines& lines() const { return lines_; }

    // A new text, unchecked, with no history.
    void setText(QStringView text);
    void setList(const QStringList& lines);

    enum class Edit {
        Typing, // joins the typing step before it when it is a character typed next to it
        Step,   // one step of its own
    };
    // Replaces the text between two positions (in either order) by `text`. `cursor` is the
    // selection before the edit, which undo gives back. Returns where the inserted text ends.
    // The lines the edit leaves with their old text keep their states (an Enter at a line's end,
    // a join with an empty line); every other line it touches is unchecked.
    MemoPosition replace(MemoPosition from, MemoPosition to, QStringView text, Edit edit, const MemoSelection& cursor);
    // Replaces a counted line's text; the line becomes unchecked whatever its text.
    void replaceLine(int index, QStringView text, const MemoSelection& cursor);
    // Appends each mark's text to its line and makes the line rejected, as one step.
    void markLines(const std::vector<CxMemo::LineMark>& marks, const MemoSelection& cursor);

    void setLineStates(const std::vector<CxMemo::LineStateChange>& changes);
    void clearLineStates() { lines_.clearStates(); }

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // The cursor to show after it, nothing when there was nothing to undo or redo.
    std::optional<MemoSelection> undo() { return history_.undo(lines_); }
    std::optional<MemoSelection> redo() { return history_.redo(lines_); }
    void endTyping() { history_.endTyping(); }

    // The nearest position that exists in the text (before the first line, its start; after the
    // last, the text's end).
    MemoPosition clamp(MemoPosition position) const;

private:
    MemoLines lines_;
    MemoHistory history_;
};

} // namespace kavro::ui
