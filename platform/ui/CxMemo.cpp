/*
 * A text editing widget whose text, undo steps and line states live in a MemoDocument, while the
 * widget keeps the cursor, the scroll bars and the caret. An edit changes the document first and
 * then passes through textReplaced, which brings the widget back in line with it and emits the
 * signals. A plain cursor move goes through moveCursor instead, and changes to states or
 * annotations only repaint. The vertical scroll bar counts lines, the horizontal one pixels.
 */
#include "CxMemo.h"

#include "MemoDocument.h"
#include "MemoLineLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>

namespace kavro::ui {

CxMemo::CxMemo(QWidget* parent) : QAbstractScrollArea(parent), document_(std::make_unique<MemoDocument>())
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    // a click on the lines focuses the memo itself, which is what the form sees as focused
    viewport()->setFocusProxy(this);
    verticalScrollBar()->setSingleStep(1);
    updateScrollRanges();
}

// Defined here because deleting the document needs MemoDocument as a complete type.
CxMemo::~CxMemo() = default;

QString CxMemo::toPlainText() const
{
    return document_->lines().text();
}

void CxMemo::setPlainText(const QString& text)
{
    document_->setText(text);
    preedit_.clear();
    // The widest line belonged to the old text; left standing, it would keep the horizontal range
    // too long.
    widest_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    textReplaced({}, false);
}

void CxMemo::clear()
{
    setPlainText({});
}

// cut and paste check readOnly_, but this does not, so the program can still write into a
// read-only memo.
void CxMemo::insertText(const QString& text)
{
    replaceSelection(text, false);
}

int CxMemo::lineCount() const
{
    return document_->lines().count();
}

QString CxMemo::line(int index) const
{
    return index >= 0 && index < lineCount() ? document_->lines()[index].text : QString();
}

QStringList CxMemo::lines() const
{
    return document_->lines().list();
}

void CxMemo::setLines(const QStringList& lines)
{
    document_->setList(lines);
    preedit_.clear();
    widest_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    textReplaced({}, false);
}

void CxMemo::replaceLine(int index, const QString& text)
{
    if (index < 0 || index >= lineCount())
        return;
    document_->replaceLine(index, text, cursor_);
    // The new line may be shorter than the cursor's column, so the cursor goes through clamp
    // again. The view does not scroll to it.
    textReplaced(cursor_, false);
}

bool CxMemo::lineEnded(int index) const
{
    return document_->lines().ended(index);
}

// An empty list returns early, so textChanged is not emitted for nothing.
void CxMemo::markLines(const std::vector<LineMark>& marks)
{
    if (marks.empty())
        return;
    document_->markLines(marks, cursor_);
    textReplaced(cursor_, false);
}

// States are not text: the lines are drawn again, but textChanged is not emitted and the cursor
// stays.
void CxMemo::setLineStates(const std::vector<LineStateChange>& changes)
{
    document_->setLineStates(changes);
    viewport()->update();
}

LineState CxMemo::lineState(int index) const
{
    return document_->lines().state(index);
}

int CxMemo::lineTag(int index) const
{
    return document_->lines().tag(index);
}

void CxMemo::clearLineStates()
{
    document_->clearLineStates();
    viewport()->update();
}

void CxMemo::forEachLine(const std::function<void(int, QStringView, LineState, int)>& visit) const
{
    const MemoLines& lines = document_->lines();
    const int count = lines.count();
    for (int i = 0; i < count; ++i)
        visit(i, lines[i].text, lines.state(i), lines.tag(i));
}

void CxMemo::setAnnotation(Annotation annotation)
{
    annotation_ = std::move(annotation);
    viewport()->update();
}

// Only accepted and shipped lines have an annotation, and only while a handler is set; otherwise
// the result is empty.
QString CxMemo::lineAnnotation(int index) const
{
    const LineState state = lineState(index);
    if (!annotation_ || (state != LineState::Accepted && state != LineState::Shipped))
        return {};
    return annotation_(state, lineTag(index));
}

bool CxMemo::isReadOnly() const
{
    return readOnly_;
}

void CxMemo::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    restartBlink();
    viewport()->update();
}

void CxMemo::setTabChangesFocus(bool changesFocus)
{
    tabChangesFocus_ = changesFocus;
}

bool CxMemo::tabChangesFocus() const
{
    return tabChangesFocus_;
}

bool CxMemo::isUndoAvailable() const
{
    return document_->canUndo();
}

bool CxMemo::isRedoAvailable() const
{
    return document_->canRedo();
}

bool CxMemo::hasSelection() const
{
    return !cursor_.isEmpty();
}

QString CxMemo::selectedText() const
{
    const MemoPosition start = cursor_.start();
    const MemoPosition end = cursor_.end();
    const MemoLines& lines = document_->lines();
    if (start.line == end.line)
        return lines[start.line].text.mid(start.column, end.column - start.column);
    QString text = lines[start.line].text.mid(start.column);
    for (int i = start.line + 1; i < end.line; ++i) {
        text += QLatin1Char('\n');
        text += lines[i].text;
    }
    text += QLatin1Char('\n');
    text += QStringView(lines[end.line].text).first(end.column);
    return text;
}

int CxMemo::cursorLine() const
{
    return cursor_.position.line;
}

int CxMemo::cursorColumn() const
{
    return cursor_.position.column;
}

void CxMemo::setCursorPosition(int line, int column, bool keepAnchor)
{
    moveCursor({line, column}, keepAnchor);
}

void CxMemo::moveCursorToEnd()
{
    moveCursor(endOfText(), false);
}

// Relies on the document holding at least one line, even when the text is empty.
MemoPosition CxMemo::endOfText() const
{
    const MemoLines& lines = document_->lines();
    return {lines.size() - 1, int(lines[lines.size() - 1].text.size())};
}

void CxMemo::undo()
{
    // With nothing to undo no cursor comes back, and neither a repaint nor a signal follows.
    if (const auto cursor = document_->undo())
        textReplaced(*cursor, true);
}

void CxMemo::redo()
{
    if (const auto cursor = document_->redo())
        textReplaced(*cursor, true);
}

void CxMemo::copy()
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void CxMemo::cut()
{
    if (readOnly_ || !hasSelection())
        return;
    // Copy first: replaceSelection removes the text that selectedText reads.
    copy();
    replaceSelection({}, false);
}

void CxMemo::paste()
{
    if (!readOnly_)
        pasteText(QGuiApplication::clipboard()->text());
}

bool CxMemo::canPaste() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Sets the cursor directly, because moveCursor would scroll the view to the end of the text.
// cursorPositionChanged follows the position alone, so a moved anchor by itself is not reported.
void CxMemo::selectAll()
{
    const MemoSelection was = cursor_;
    cursor_ = {{0, 0}, endOfText()};
    document_->endTyping();
    viewport()->update();
    if (was.position != cursor_.position)
        emit cursorPositionChanged();
}

void CxMemo::pasteText(const QString& text)
{
    if (text.isEmpty())
        return;
    replaceSelection(text, false);
    // Emitted after the edit, so a listener already finds the pasted lines in the text. insertText
    // does not emit it.
    if (holdsLineBreak(text))
        emit linesPasted();
}

void CxMemo::replaceSelection(QStringView text, bool typing)
{
    // Nothing to remove and nothing to insert: returning here avoids an edit and signals without a
    // change.
    if (cursor_.isEmpty() && text.isEmpty())
        return;
    const MemoPosition end = document_->replace(cursor_.start(), cursor_.end(), text,
                                                typing ? MemoDocument::Edit::Typing : MemoDocument::Edit::Step, cursor_);
    textReplaced({end, end}, true);
}

// Works on the given range, not on the selection; afterwards the cursor stands where the text was
// removed, with nothing selected.
void CxMemo::removeText(MemoPosition from, MemoPosition to)
{
    if (from == to)
        return;
    const MemoPosition end = document_->replace(from, to, {}, MemoDocument::Edit::Step, cursor_);
    textReplaced({end, end}, true);
}

// Every change of the text ends here: the cursor where the change leaves it, the scroll bars
// sized again, the lines drawn again, and the signals.
void CxMemo::textReplaced(const MemoSelection& cursor, bool scrollToCursor)
{
    const MemoPosition was = cursor_.position;
    cursor_ = {document_->clamp(cursor.anchor), document_->clamp(cursor.position)};
    preferredX_ = -1;
    // The line is measured before the ranges are set, because the horizontal range is worked out
    // from widest_.
    measureLine(cursor_.position.line);
    updateScrollRanges();
    if (scrollToCursor)
        ensureCursorVisible();
    restartBlink();
    viewport()->update();
    // The signals come last, when cursor and scroll ranges already fit the new text, and
    // textChanged goes before cursorPositionChanged.
    emit textChanged();
    if (cursor_.position != was)
        emit cursorPositionChanged();
}

// With keepAnchor the anchor stays and the selection stretches to the new position; without it the
// selection collapses. preferredX_ is reset to -1 unless the caller asks to keep it.
void CxMemo::moveCursor(MemoPosition to, bool keepAnchor, bool keepPreferredX)
{
    to = document_->clamp(to);
    const MemoSelection was = cursor_;
    cursor_.position = to;
    if (!keepAnchor)
        cursor_.anchor = to;
    if (!keepPreferredX)
        preferredX_ = -1;
    document_->endTyping();
    ensureCursorVisible();
    restartBlink();
    if (was != cursor_)
        viewport()->update();
    if (was.position != to)
        emit cursorPositionChanged();
}

void CxMemo::ensureCursorVisible()
{
    QScrollBar* vertical = verticalScrollBar();
    const int line = cursor_.position.line;
    const int inView = linesInView();
    if (line < vertical->value())
        vertical->setValue(line);
    else if (line >= vertical->value() + inView)
        vertical->setValue(line - inView + 1);

    // The range must be brought up to date before setValue, which cuts a value to the range; a
    // line that has just grown could otherwise not be scrolled to its end.
    measureLine(line);
    updateScrollRanges();
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = qRound(layoutOf(line).xOf(cursor_.position.column, preeditCursor_));
    const int room = std::max(1, viewport()->width() - 2 * lineHeight());
    // Sideways the view jumps by half the room, so that not every further character scrolls it.
    // With room 360 and the bar at 0, a cursor at x = 500 sets the bar to 500 - 180 = 320.
    if (x < horizontal->value())
        horizontal->setValue(std::max(0, x - room / 2));
    else if (x > horizontal->value() + room)
        horizontal->setValue(x - room / 2);
}

void CxMemo::updateScrollRanges()
{
    scrollRangesQueued_ = false;
    const MemoLines& lines = document_->lines();
    const int inView = linesInView();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(inView);
    // The value is the first line shown: 30 lines with 10 in view give 0 to 20, and a text that
    // fits gives 0 to 0.
    vertical->setRange(0, std::max(0, lines.size() - inView));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    horizontal->setRange(0, std::max(0, widest_ + 2 * kMemoMargin + 1 - viewport()->width()));
}

QRect CxMemo::lineRect(int index) const
{
    return {0, lineTop(index), viewport()->width(), lineHeight()};
}

void CxMemo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void CxMemo::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // every measure was taken in the old font
        const MemoLines& lines = document_->lines();
        // A width of -1 marks the line as not measured. widest_ then starts again from the
        // cursor's line.
        for (int i = 0; i < lines.size(); ++i)
            lines[i].width = -1;
        widest_ = 0;
        measureLine(cursor_.position.line);
        updateScrollRanges();
    }
    viewport()->update();
}

// The vertical distance is in lines, not pixels, so the contents are drawn again rather than
// shifted.
void CxMemo::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CxMemo::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void CxMemo::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Leaving the memo ends the run of typing, as moving the cursor does.
    document_->endTyping();
    restartBlink();
}

void CxMemo::timerEvent(QTimerEvent* event)
{
    // Two timers of the widget arrive here and are told apart by id. A blink repaints only the
    // cursor's line; a timer that is neither goes to the base class.
    if (event->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update(lineRect(cursor_.position.line));
    } else if (event->timerId() == autoScrollTimer_.timerId()) {
        autoScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace kavro::ui
