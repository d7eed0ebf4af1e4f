// The memo's mouse: a click places the caret, a drag selects (scrolling when it leaves the
// lines), a double click selects a word; the context menu; text dropped on the lines.

#include "CxMemo.h"

#include "MemoDocument.h"
#include "MemoWords.h"
#include "PackTexts.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace kavro::ui {

namespace {

// Gives the text selected with the mouse to the platform's selection, where it has one (X11).
void offerSelection(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Empty text is not offered, so a plain click does not wipe what the selection clipboard
    // holds.
    if (clipboard->supportsSelection() && !text.isEmpty())
        clipboard->setText(text, QClipboard::Selection);
}

} // namespace

// Left click places the caret, with Shift extending from the old anchor, and starts a drag. Middle
// click pastes the platform's selection at the point clicked. Other buttons leave caret and
// selection alone, so a right click keeps the selection for the context menu.
void CxMemo::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        moveCursor(positionAt(point), event->modifiers() & Qt::ShiftModifier);
        selectingWithMouse_ = true;
        mousePoint_ = point;
    } else if (event->button() == Qt::MiddleButton && !readOnly_ && QGuiApplication::clipboard()->supportsSelection()) {
        moveCursor(positionAt(point), false);
        pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
}

void CxMemo::mouseMoveEvent(QMouseEvent* event)
{
    // The flag is needed besides the button: a double click clears it, so moving with the button
    // still down does not disturb the selected word.
    if (!selectingWithMouse_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for autoScroll(), which has no mouse event of its own to read.
    mousePoint_ = event->position().toPoint();
    moveCursor(positionAt(mousePoint_), true);
    // beyond the lines, the text keeps scrolling under a mouse held still
    if (viewport()->rect().contains(mousePoint_))
        autoScrollTimer_.stop();
    else if (!autoScrollTimer_.isActive())
        autoScrollTimer_.start(50, this);
}

void CxMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    autoScrollTimer_.stop();
    // Must come before the flag is cleared. After a double click the flag is already false, so its
    // word is not offered a second time.
    if (selectingWithMouse_)
        offerSelection(selectedText());
    selectingWithMouse_ = false;
}

// One step of scrolling while the mouse is held outside the viewport. The vertical bar moves by
// one line, since its value is a line index; the horizontal one counts pixels and moves by its
// single step.
void CxMemo::autoScroll()
{
    if (!selectingWithMouse_) {
        autoScrollTimer_.stop();
        return;
    }
    const QRect lines = viewport()->rect();
    QScrollBar* vertical = verticalScrollBar();
    if (mousePoint_.y() < lines.top())
        vertical->setValue(vertical->value() - 1);
    else if (mousePoint_.y() > lines.bottom())
        vertical->setValue(vertical->value() + 1);
    QScrollBar* horizontal = horizontalScrollBar();
    if (mousePoint_.x() < lines.left())
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
    else if (mousePoint_.x() > lines.right())
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
    // Comes after both bars have moved, because positionAt() reads their values; the selection
    // then reaches the text newly brought into view.
    moveCursor(positionAt(mousePoint_), true);
}

void CxMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const MemoPosition at = positionAt(event->position().toPoint());
    // The word is the column range from `first` up to `last`. The first move sets the anchor and
    // the second extends the selection, leaving the caret at the word's end.
    const auto [first, last] = memo_words::wordAt(document_->lines()[at.line].text, at.column);
    moveCursor({at.line, first}, false);
    moveCursor({at.line, last}, true);
    selectingWithMouse_ = false;
    offerSelection(selectedText());
}

// The enabled states are worked out once, before exec() blocks until the menu closes. A read-only
// memo keeps only Copy, when something is selected, and Select All.
void CxMemo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const bool writable = !isReadOnly();
    const bool selection = hasSelection();
    menu.addAction(PackTexts::text(PackText::MemoUndo), this, &CxMemo::undo)->setEnabled(writable && isUndoAvailable());
    menu.addAction(PackTexts::text(PackText::MemoRedo), this, &CxMemo::redo)->setEnabled(writable && isRedoAvailable());
    menu.addSeparator();
    menu.addAction(PackTexts::text(PackText::MemoCut), this, &CxMemo::cut)->setEnabled(writable && selection);
    menu.addAction(PackTexts::text(PackText::MemoCopy), this, &CxMemo::copy)->setEnabled(selection);
    menu.addAction(PackTexts::text(PackText::MemoPaste), this, &CxMemo::paste)->setEnabled(writable && canPaste());
    menu.addAction(PackTexts::text(PackText::MemoDelete), this, [this] { replaceSelection({}, false); })->setEnabled(writable && selection);
    menu.addSeparator();
    menu.addAction(PackTexts::text(PackText::MemoSelectAll), this, &CxMemo::selectAll);
    menu.exec(event->globalPos());
}

void CxMemo::dragEnterEvent(QDragEnterEvent* event)
{
    // The same condition is tested again on each move and on the drop, so a memo made read-only
    // during a drag refuses the text.
    if (!readOnly_ && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CxMemo::dragMoveEvent(QDragMoveEvent* event)
{
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// A drop inserts its text where it falls (one step, as a paste).
void CxMemo::dropEvent(QDropEvent* event)
{
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Dropping the anchor collapses any selection first, so the dropped text is inserted at the
    // point and does not replace what was selected.
    moveCursor(positionAt(event->position().toPoint()), false);
    pasteText(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

} // namespace kavro::ui
