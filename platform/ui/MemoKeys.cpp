/*
 * Turns a key event into one action by trying rules in order, the first match winning: the
 * platform's standard bindings, then fixed keys for redo, backspace, line breaks and Tab, and last
 * plain typed text. Text comes last so that a key with a command is never inserted as a character.
 * No state is kept between calls.
 */
#include "MemoKeys.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace kavro::ui {

namespace {

// The modifiers that choose what a key means: the keypad's and the keyboard group's (AltGr on
// X11) do not.
Qt::KeyboardModifiers meaningful(Qt::KeyboardModifiers modifiers)
{
    return modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

// Typed text, as a text box takes it: printable characters, and format characters (ZWJ, RLM...);
// not what Ctrl or Alt make of a key, save AltGr, which is Ctrl+Alt on some platforms.
bool isTypedText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // Shift only picks the character, so it is dropped. What is left must be nothing or exactly
    // Ctrl+Alt; with Ctrl or Alt alone the key is refused, unless it gives a format character, so
    // a ZWJ typed with Ctrl+Shift is kept.
    const Qt::KeyboardModifiers modifiers = meaningful(event.modifiers()) & ~Qt::ShiftModifier;
    if (modifiers != Qt::NoModifier && modifiers != (Qt::ControlModifier | Qt::AltModifier)
        && first.category() != QChar::Other_Format)
        return false;
    // Control characters such as escape or tab fail this test. Format and private use characters
    // are named because isPrint refuses them.
    if (first.isPrint() || first.category() == QChar::Other_Format || first.category() == QChar::Other_PrivateUse)
        return true;
    // A character above U+FFFF comes as two code units, and neither half is printable alone, so
    // the pair is tested together. A high half without its low half is refused.
    return first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate();
}

bool pressed(const QKeyEvent& event, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    // The modifiers must match exactly: Ctrl+Tab does not pass for Tab.
    return event.key() == key && meaningful(event.modifiers()) == modifiers;
}

} // namespace

MemoKeyAction memoKeyAction(const QKeyEvent& event, bool tabChangesFocus)
{
    using K = QKeySequence::StandardKey;
    // The order decides when one key matches several bindings. The array size has to follow the
    // entries: one entry too many does not compile, one too few leaves an empty pair at the end.
    static constexpr std::array<std::pair<K, MemoKeyAction>, 37> bindings = {{
        // clipboard first: Shift+Delete and Shift+Insert are Cut and Paste, not Delete
        {K::Cut, {MemoKey::Cut}},
        {K::Copy, {MemoKey::Copy}},
        {K::Paste, {MemoKey::Paste}},
        {K::Undo, {MemoKey::Undo}},
        {K::Redo, {MemoKey::Redo}},
        {K::SelectAll, {MemoKey::SelectAll}},
        {K::MoveToNextChar, {MemoKey::NextCharacter}},
        {K::MoveToPreviousChar, {MemoKey::PreviousCharacter}},
        {K::MoveToNextWord, {MemoKey::NextWord}},
        {K::MoveToPreviousWord, {MemoKey::PreviousWord}},
        {K::MoveToNextLine, {MemoKey::NextLine}},
        {K::MoveToPreviousLine, {MemoKey::PreviousLine}},
        {K::MoveToNextPage, {MemoKey::NextPage}},
        {K::MoveToPreviousPage, {MemoKey::PreviousPage}},
        {K::MoveToStartOfLine, {MemoKey::StartOfLine}},
        {K::MoveToEndOfLine, {MemoKey::EndOfLine}},
        {K::MoveToStartOfBlock, {MemoKey::StartOfLine}},
        {K::MoveToEndOfBlock, {MemoKey::EndOfLine}},
        {K::MoveToStartOfDocument, {MemoKey::StartOfText}},
        {K::MoveToEndOfDocument, {MemoKey::EndOfText}},
        {K::SelectNextChar, {MemoKey::NextCharacter, true}},
        {K::SelectPreviousChar, {MemoKey::PreviousCharacter, true}},
        {K::SelectNextWord, {MemoKey::NextWord, true}},
        {K::SelectPreviousWord, {MemoKey::PreviousWord, true}},
        {K::SelectNextLine, {MemoKey::NextLine, true}},
        {K::SelectPreviousLine, {MemoKey::PreviousLine, true}},
        {K::SelectNextPage, {MemoKey::NextPage, true}},
        {K::SelectPreviousPage, {MemoKey::PreviousPage, true}},
        {K::SelectStartOfLine, {MemoKey::StartOfLine, true}},
        {K::SelectEndOfLine, {MemoKey::EndOfLine, true}},
        {K::SelectStartOfDocument, {MemoKey::StartOfText, true}},
        {K::SelectEndOfDocument, {MemoKey::EndOfText, true}},
        {K::DeleteStartOfWord, {MemoKey::DeleteStartOfWord}},
        {K::DeleteEndOfWord, {MemoKey::DeleteEndOfWord}},
        {K::DeleteEndOfLine, {MemoKey::DeleteEndOfLine}},
        {K::DeleteCompleteLine, {MemoKey::DeleteLine}},
        {K::Delete, {MemoKey::DeleteNextCharacter}},
    }};
    for (const auto& [standard, action] : bindings)
        if (event.matches(standard))
            return action;
    // Redo is Ctrl+Y and Ctrl+Shift+Z whatever the platform's own binding is
    if (pressed(event, Qt::ControlModifier, Qt::Key_Y) || pressed(event, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return {MemoKey::Redo};
    // Where the platform binds Ctrl+Backspace to deleting a word, the table has already answered,
    // so these tests add only the plain and shifted key.
    if (event.matches(QKeySequence::Backspace) || pressed(event, Qt::NoModifier, Qt::Key_Backspace)
        || pressed(event, Qt::ShiftModifier, Qt::Key_Backspace))
        return {MemoKey::DeletePreviousCharacter};
    // Both separators, commonly Enter and Shift+Enter, give the same action, as the text knows one
    // kind of line break.
    if (event.matches(QKeySequence::InsertParagraphSeparator) || event.matches(QKeySequence::InsertLineSeparator))
        return {MemoKey::LineBreak};
    // When Tab changes focus the key falls through, and since a tab is not printable it ends as
    // None.
    if (pressed(event, Qt::NoModifier, Qt::Key_Tab) && !tabChangesFocus)
        return {MemoKey::Tab};
    if (isTypedText(event))
        return {MemoKey::Text};
    // The default action is None, which stands before Undo in the enum, so edits() is false for
    // it.
    return {};
}

} // namespace kavro::ui
