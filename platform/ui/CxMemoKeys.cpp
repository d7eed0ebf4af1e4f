// The memo's keyboard and input methods: what a key means comes from MemoKeys, by the platform's
// bindings; the keys the memo does not use go on to the form.

#include "CxMemo.h"

#include "MemoDocument.h"
#include "MemoKeys.h"
#include "MemoLineLayout.h"
#include "MemoWords.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <cmath>

namespace kavro::ui {

// Handles two cases before the base class sees the event. Accepting a ShortcutOverride makes Qt
// deliver the key as an ordinary key press instead of firing the window's shortcut. Tab needs the
// second case because QWidget's own event handling would otherwise move the focus and
// keyPressEvent would not get the key.
bool CxMemo::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // the keys the memo uses are its own, whatever shortcut a window gives them
        const MemoKeyAction action = memoKeyAction(*static_cast<QKeyEvent*>(event), tabChangesFocus_);
        // In a read-only memo an editing key is left unclaimed, so a window shortcut on the same
        // key still works.
        if (action.key != MemoKey::None && !(action.edits() && readOnly_)) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && !tabChangesFocus_ && !readOnly_) {
        // a tab to insert, before the widget takes it as a move of the focus
        auto* key = static_cast<QKeyEvent*>(event);
        if (memoKeyAction(*key, false).key == MemoKey::Tab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Uses the same test as the ShortcutOverride case in event(), so a key claimed there is also run
// here. An ignored event goes on to the parent widget.
void CxMemo::keyPressEvent(QKeyEvent* event)
{
    const MemoKeyAction action = memoKeyAction(*event, tabChangesFocus_);
    if (action.key == MemoKey::None || (action.edits() && readOnly_)) {
        event->ignore();
        return;
    }
    event->accept();
    runKey(action, *event);
}

// Turns an action into one edit or one caret move. `lines` and `text` refer into the document, so
// each case reads them before its edit and not after it; keep that order when adding a case.
void CxMemo::runKey(const MemoKeyAction& action, const QKeyEvent& event)
{
    const MemoLines& lines = document_->lines();
    const MemoPosition at = cursor_.position;
    const QString& text = lines[at.line].text;
    const bool selection = hasSelection();
    switch (action.key) {
    case MemoKey::None:
        break;
    case MemoKey::SelectAll:
        selectAll();
        break;
    case MemoKey::Copy:
        copy();
        break;
    case MemoKey::Undo:
        undo();
        break;
    case MemoKey::Redo:
        redo();
        break;
    case MemoKey::Cut:
        cut();
        break;
    case MemoKey::Paste:
        paste();
        break;
    // With a selection, only the selection goes. Otherwise the range ends after the next
    // character, or at the start of the next line when the caret is at the line's end, which joins
    // the two lines.
    case MemoKey::DeleteNextCharacter:
        if (selection)
            replaceSelection({}, false);
        else if (at.column < text.size())
            removeText(at, {at.line, memo_words::nextCharacter(text, at.column)});
        else
            removeText(at, {at.line + 1, 0});
        break;
    case MemoKey::DeletePreviousCharacter:
        if (selection)
            replaceSelection({}, false);
        else if (at.column > 0)
            removeText({at.line, memo_words::previousCodePoint(text, at.column)}, at);
        else if (at.line > 0)
            removeText({at.line - 1, int(lines[at.line - 1].text.size())}, at);
        break;
    case MemoKey::DeleteEndOfWord:
    case MemoKey::DeleteStartOfWord:
    case MemoKey::DeleteEndOfLine:
        if (selection) {
            replaceSelection({}, false);
        } else {
            // These deletions reuse the caret moves to find the other end of the range; for
            // PreviousWord that end lies before the caret. DeleteEndOfLine at the end of a line
            // becomes NextCharacter, so it takes the line break instead of doing nothing.
            const MemoKeyAction move{action.key == MemoKey::DeleteEndOfWord    ? MemoKey::NextWord
                                     : action.key == MemoKey::DeleteStartOfWord ? MemoKey::PreviousWord
                                     : at.column < text.size()                   ? MemoKey::EndOfLine
                                                                                 : MemoKey::NextCharacter};
            removeText(at, movedCursor(move));
        }
        break;
    // Works on the caret's line whatever is selected. A line with another after it goes together
    // with its break; the last line is only emptied, and the break before it stays.
    case MemoKey::DeleteLine:
        removeText({at.line, 0}, at.line + 1 < lines.size() ? MemoPosition{at.line + 1, 0} : MemoPosition{at.line, int(text.size())});
        break;
    case MemoKey::LineBreak:
        typeLineBreak();
        break;
    case MemoKey::Tab:
        replaceSelection(u"\t", true);
        break;
    case MemoKey::Text:
        replaceSelection(event.text(), true);
        break;
    default: {
        // Passed to moveCursor as keepPreferredX, so that a run of up, down and page moves aims at
        // one x even across shorter lines.
        const bool vertical = action.key == MemoKey::NextLine || action.key == MemoKey::PreviousLine
                              || action.key == MemoKey::NextPage || action.key == MemoKey::PreviousPage;
        // an arrow without Shift leaves a selection at its side
        if (selection && !action.select && action.key == MemoKey::NextCharacter)
            moveCursor(cursor_.end(), false);
        else if (selection && !action.select && action.key == MemoKey::PreviousCharacter)
            moveCursor(cursor_.start(), false);
        else
            moveCursor(movedCursor(action), action.select, vertical);
        break;
    }
    }
}

// Where a move takes the caret.
MemoPosition CxMemo::movedCursor(const MemoKeyAction& action)
{
    // Not a pure lookup: a vertical move may set preferredX_, and a page move also scrolls the
    // view.
    const MemoLines& lines = document_->lines();
    const MemoPosition at = cursor_.position;
    const QString& text = lines[at.line].text;
    const int last = lines.size() - 1;
    const int length = int(text.size());
    // The parameter hides the outer `lines`: here it is a signed number of lines to move.
    const auto vertically = [&](int lines) -> MemoPosition {
        // A negative preferredX_ means none is kept yet, so it is taken from the caret's present
        // column before the target is worked out.
        if (preferredX_ < 0)
            preferredX_ = qRound(layoutOf(at.line).xOf(at.column));
        const int target = at.line + lines;
        if (target < 0)
            return {0, 0};
        if (target > last)
            return endOfText();
        return {target, layoutOf(target).columnAt(preferredX_)};
    };
    switch (action.key) {
    case MemoKey::NextCharacter:
        // At the end of a line the move crosses the break to column 0 of the next line. The line
        // number is not limited here, so on the last line it is one past `last`.
        return at.column < length ? MemoPosition{at.line, memo_words::nextCharacter(text, at.column)} : MemoPosition{at.line + 1, 0};
    case MemoKey::PreviousCharacter:
        if (at.column > 0)
            return {at.line, memo_words::previousCharacter(text, at.column)};
        // Crossing back over a break lands after the last character of the line above; at {0, 0}
        // the caret stays where it is.
        return at.line > 0 ? MemoPosition{at.line - 1, int(lines[at.line - 1].text.size())} : at;
    case MemoKey::NextWord:
        return at.column < length ? MemoPosition{at.line, memo_words::nextWordStart(text, at.column)} : MemoPosition{at.line + 1, 0};
    case MemoKey::PreviousWord:
        if (at.column > 0)
            return {at.line, memo_words::previousWordStart(text, at.column)};
        return at.line > 0 ? MemoPosition{at.line - 1, int(lines[at.line - 1].text.size())} : at;
    case MemoKey::NextLine:
        return vertically(1);
    case MemoKey::PreviousLine:
        return vertically(-1);
    case MemoKey::NextPage:
    case MemoKey::PreviousPage: {
        // linesInView() is at least 1, so a page always moves. The scroll bar counts in lines, so
        // view and caret shift by the same amount and the caret keeps its row on the screen,
        // unless the bar reaches its limit.
        const int page = action.key == MemoKey::NextPage ? linesInView() : -linesInView();
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        return vertically(page);
    }
    case MemoKey::StartOfLine:
        return {at.line, 0};
    case MemoKey::EndOfLine:
        return {at.line, length};
    case MemoKey::StartOfText:
        return {0, 0};
    case MemoKey::EndOfText:
        return endOfText();
    default:
        return at;
    }
}

// A scanner types a box number and Enter: the line it ended is reported once the break is in.
void CxMemo::typeLineBreak()
{
    // Position and test are both taken before the edit, which changes the line and the caret. With
    // the caret at {4, 6} on a line of six characters, the signal carries 4, the line that was
    // ended. Enter in the middle of a line, over a selection or on a line of blanks still inserts
    // the break but emits nothing.
    const MemoPosition at = cursor_.position;
    const QString& text = document_->lines()[at.line].text;
    const bool entersLine = !hasSelection() && at.column == text.size() && !QStringView(text).trimmed().isEmpty();
    replaceSelection(u"\n", true);
    if (entersLine)
        emit lineEntered(at.line);
}

void CxMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    // The commit is applied before the new preedit is stored. An empty commit string with a
    // replacement length removes that text.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0 && !hasSelection()) {
            // the input method replaces text around the caret on its line
            const MemoPosition at = cursor_.position;
            const int length = int(document_->lines()[at.line].text.size());
            // The start is relative to the caret and both ends are held within the line. At column
            // 5 of a five-character line, start -2 and length 2 select columns 3 to 5, which
            // replaceSelection then replaces. An existing selection takes precedence over this
            // range.
            const int from = std::clamp(at.column + event->replacementStart(), 0, length);
            const int to = std::clamp(from + event->replacementLength(), 0, length);
            cursor_ = {{at.line, from}, {at.line, to}};
        }
        replaceSelection(event->commitString(), true);
    }
    // The composed text stays out of the document and only layoutOf() shows it. Each event
    // replaces it whole, so an empty string ends the composition.
    preedit_ = event->preeditString();
    // The caret stands after the composed text unless a Cursor attribute places it within.
    preeditCursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = std::clamp(attribute.start, 0, int(preedit_.size()));
    viewport()->update(lineRect(cursor_.position.line));
    event->accept();
}

QVariant CxMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Positions and surrounding text are given for the caret's line alone, so columns can serve as
    // offsets into that text.
    const MemoPosition at = cursor_.position;
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImCursorRectangle:
        // caretRect() is in viewport coordinates, while the query is answered in those of the
        // memo.
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return at.column;
    case Qt::ImAnchorPosition:
        // An anchor on another line has no offset in the surrounding text, so the caret's own
        // column stands in for it.
        return cursor_.anchor.line == at.line ? cursor_.anchor.column : at.column;
    case Qt::ImSurroundingText:
        return document_->lines()[at.line].text;
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace kavro::ui
