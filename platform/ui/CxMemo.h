#pragma once
// The component pack's memo: a multi-line plain-text box that holds one short value per line (a
// box number read by a scanner), whose lines can be counted, read and replaced, and which keeps
// a state per line (what a check made of it) drawn as the line's colour.
//
// It is a line editor of its own, not a text document: the text is a list of lines (each with
// its state), the undo history swaps lines in and out, and only the lines in view are laid out
// and drawn, so marking every line of a long text costs a string append per line.

#include "MemoPosition.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kavro::ui {

class MemoDocument;
class MemoLineLayout;
struct MemoKeyAction;

// What a check made of a line: accepted or rejected; and an accepted line once its box has gone
// out (shipped).
enum class LineState : quint8 { Unchecked, Accepted, Rejected, Shipped };

class CxMemo : public QAbstractScrollArea {
    Q_OBJECT
    // Lets code that only knows QObject (a host that loaded the module, a test) read and set the text.
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit CxMemo(QWidget* parent = nullptr);
    ~CxMemo() override;

    // The whole text, lines separated by '\n'.
    QString toPlainText() const;
    // Replaces the whole text and forgets the undo history and every line's state. "\r\n", "\r",
    // U+2028 and U+2029 read as line breaks.
    void setPlainText(const QString& text);
    void clear();
    // Inserts text at the cursor (replacing the selection) as typing or pasting would, one step of
    // the undo history; no signal of a read or a paste.
    void insertText(const QString& text);

    // Lines as the platform counts them: a final line break ends the last line, it does not
    // start an empty one ("a\nb\n" and "a\nb" have 2 lines, "\n" has 1, "" has 0).
    int lineCount() const;
    QString line(int index) const; // empty outside [0, lineCount())
    // Cheap: the lines share their text with the memo until either changes.
    QStringList lines() const;
    // The text made of these lines, each ended by a line break.
    void setLines(const QStringList& lines);
    // Replaces one line's text (one step of the undo history); the line becomes unchecked.
    void replaceLine(int index, const QString& text);
    // Whether a line break follows the line (the last line of a text without a final line break
    // is still being typed).
    bool lineEnded(int index) const;

    // A text to append to a line, which then reads as rejected.
    struct LineMark {
        int line;
        QString text;
    };
    // Appends each mark's text to its line and makes the line Rejected, all as one step of the
    // undo history. Marks come in the order of their lines; a line that does not exist is left
    // alone. Costs what the marks cost, not what the text does.
    void markLines(const std::vector<LineMark>& marks);

    // Gives lines a state without changing their text; this is no step of the undo history.
    // `tag` is the caller's (the annotation of an accepted line is asked for by it).
    struct LineStateChange {
        int line;
        LineState state;
        int tag = 0;
    };
    void setLineStates(const std::vector<LineStateChange>& changes);
    LineState lineState(int index) const;
    int lineTag(int index) const;
    // Every line reads as unchecked from now on, also when undo or redo brings back a text that
    // had a state before this call.
    void clearLineStates();
    // Visits every line in order with its text and state, in one pass (the view holds for the
    // call only).
    void forEachLine(const std::function<void(int index, QStringView text, LineState state, int tag)>& visit) const;

    // The text drawn after an accepted or shipped line, not part of the text (the product of a
    // box), asked for by the line's state and tag.
    using Annotation = std::function<QString(LineState state, int tag)>;
    void setAnnotation(Annotation annotation);
    // What is drawn after the line; empty when nothing is.
    QString lineAnnotation(int index) const;

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    // Tab moves the focus (the default) or inserts a tab character.
    void setTabChangesFocus(bool changesFocus);
    bool tabChangesFocus() const;

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    bool hasSelection() const;
    QString selectedText() const;
    int cursorLine() const;
    int cursorColumn() const;
    void setCursorPosition(int line, int column, bool keepAnchor = false);
    void moveCursorToEnd();
    void ensureCursorVisible();
    // Where a line is drawn in the viewport (for tests and pictures of the screen).
    QRect lineRect(int index) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

signals:
    void textChanged();
    void cursorPositionChanged();
    // The user ended line `index` with Enter typed at its end (a scanner types a code and Enter).
    // Not for a blank line.
    void lineEntered(int index);
    // A paste or a drop put text holding at least one line break into the memo.
    void linesPasted();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // editing (CxMemo.cpp)
    void replaceSelection(QStringView text, bool typing);
    void removeText(MemoPosition from, MemoPosition to);
    void pasteText(const QString& text);
    void textReplaced(const MemoSelection& cursor, bool scrollToCursor);
    void moveCursor(MemoPosition to, bool keepAnchor, bool keepPreferredX = false);
    void updateScrollRanges();
    MemoPosition endOfText() const;
    bool canPaste() const;
    // keys (CxMemoKeys.cpp)
    void runKey(const MemoKeyAction& action, const QKeyEvent& event);
    MemoPosition movedCursor(const MemoKeyAction& action);
    void typeLineBreak();
    // drawing and geometry (CxMemoPainting.cpp)
    void paintLine(QPainter& painter, int index, int top);
    MemoLineLayout layoutOf(int index) const;
    int measureLine(int index);
    void widthSeen(int width);
    int lineHeight() const;
    int linesInView() const;
    int lineTop(int index) const;
    qreal textLeft() const;
    MemoPosition positionAt(QPoint point) const;
    QRect caretRect() const;
    void restartBlink();
    // mouse (CxMemoMouse.cpp)
    void autoScroll();

    std::unique_ptr<MemoDocument> document_;
    MemoSelection cursor_;
    int preferredX_ = -1; // the x the caret keeps going up and down
    bool readOnly_ = false;
    bool tabChangesFocus_ = true;
    bool caretShown_ = false;
    bool selectingWithMouse_ = false;
    QPoint mousePoint_;
    QBasicTimer blinkTimer_;
    QBasicTimer autoScrollTimer_;
    QString preedit_; // what an input method is composing at the caret
    int preeditCursor_ = 0;
    Annotation annotation_;
    int widest_ = 0; // the widest line measured so far, in pixels
    bool scrollRangesQueued_ = false;
};

} // namespace kavro::ui
