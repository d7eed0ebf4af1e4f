#pragma once
// A place in the memo's text: a line (counting the empty line after a final line break, where
// the caret can stand) and a column in it, in UTF-16 code units.

namespace kavro::ui {

struct MemoPosition {
    int line = 0;
    int column = 0;

    bool operator==(const MemoPosition&) const = default;
    bool operator<(const MemoPosition& other) const
    {
        return line < other.line || (line == other.line && column < other.column);
    }
};

// The caret and the other end of the selection; no selection when both are the same.
struct MemoSelection {
    MemoPosition anchor;
    MemoPosition position;

    bool isEmpty() const { return anchor == position; }
    MemoPosition start() const { return anchor < position ? anchor : position; }
    MemoPosition end() const { return anchor < position ? position : anchor; }
    bool operator==(const MemoSelection&) const = default;
};

} // namespace kavro::ui
