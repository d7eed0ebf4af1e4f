#pragma once
// What a key press means to the memo, by the platform's key bindings. One answer serves the key
// press and the shortcut override, so the memo keeps from window shortcuts exactly the keys it
// uses, and lets through the keys it does not (Escape, F1-F12, Alt+letter, Ctrl+Tab).

class QKeyEvent;

namespace kavro::ui {

enum class MemoKey {
    None,
    // moves the caret; with `select` it extends the selection
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    StartOfLine,
    EndOfLine,
    StartOfText,
    EndOfText,
    SelectAll,
    Copy,
    // edits
    Undo,
    Redo,
    Cut,
    Paste,
    DeleteNextCharacter,
    DeletePreviousCharacter,
    DeleteEndOfWord,
    DeleteStartOfWord,
    DeleteEndOfLine,
    DeleteLine,
    LineBreak,
    Tab,
    Text,
};

struct MemoKeyAction {
    MemoKey key = MemoKey::None;
    bool select = false;

    bool edits() const { return key >= MemoKey::Undo; }
};

MemoKeyAction memoKeyAction(const QKeyEvent& event, bool tabChangesFocus);

} // namespace kavro::ui
