// The memo as the operator uses it: keys, mouse, clipboard, input methods, focus, and what it draws.
#include "platform/ui/CxMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>

using kavro::ui::CxMemo;
using kavro::ui::LineState;

namespace {

// One key stroke. The default modifier lets the tables below write a plain key as
// {Qt::Key_Delete}.
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// A window with the memo and an edit after it, the memo focused.
class MemoWidget : public testing::Test {
protected:
    // Order matters here: the window is shown and activated first, since the memo can hold the
    // application's focus only in an active window. The ASSERT ends the set-up at once if
    // activation fails. The clipboard is shared by the whole process, so it is emptied to keep one
    // test's copy out of the next.
    void SetUp() override
    {
        window.resize(420, 300);
        auto* layout = new QVBoxLayout(&window);
        memo = new CxMemo(&window);
        after = new QLineEdit(&window);
        layout->addWidget(memo);
        layout->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        memo->setFocus();
        QGuiApplication::clipboard()->clear();
    }
    // Clicks the keys one after another on the memo itself, each as a press and a release.
    void press(const std::vector<Press>& keys)
    {
        for (const Press& p : keys)
            QTest::keyClick(memo, p.key, p.modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(memo, text); }
    // A point at mid-height of a line, in the viewport's coordinates. x is in pixels, not columns;
    // a value such as 1000 lies beyond the window's 420 and so past the end of the text.
    QPoint pointOf(int line, int x = 30) const { return {x, memo->lineRect(line).center().y()}; }

    // Owns the memo and the edit through Qt's parent link, so the two pointers below are never
    // deleted by hand.
    QWidget window;
    CxMemo* memo = nullptr;
    QLineEdit* after = nullptr;
};

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

TEST_F(MemoWidget, EnterAtTheEndOfALineReportsItOnceTheBreakIsIn)
{
    std::vector<std::pair<int, QString>> entered; // the line and the text when it was reported
    // Keeps the text as it stood during the signal, not afterwards; that is how the test sees that
    // the break was already in when the line was reported.
    QObject::connect(memo, &CxMemo::lineEntered, [&](int line) { entered.emplace_back(line, memo->toPlainText()); });

    type("000000100001");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(entered, (std::vector<std::pair<int, QString>>{{0, "000000100001\n"}}));
    // The break at the end opens no further line in the count; lineEnded() is what tells a
    // finished line from one still being typed.
    EXPECT_EQ(memo->lineCount(), 1);
    EXPECT_TRUE(memo->lineEnded(0));

    entered.clear();
    type("  ");
    QTest::keyClick(memo, Qt::Key_Return); // a blank line is no read
    type("12");
    QTest::keyClick(memo, Qt::Key_Left);
    // The caret stands between "1" and "2", so Enter splits the line in two and reports nothing.
    QTest::keyClick(memo, Qt::Key_Return); // inside the line
    EXPECT_TRUE(entered.empty());
    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier); // the keypad's Enter, as scanners send it
    // Index 3, because the text now holds the first read, the blank line, "1" and "2". Only the
    // Enter at the end of "2" is reported.
    EXPECT_EQ(entered, (std::vector<std::pair<int, QString>>{{3, "000000100001\n  \n1\n2\n"}}));

    // a selection replaced by Enter ends no read either
    entered.clear();
    memo->setPlainText("abc");
    // The caret goes to column 3 and is then moved to 1 with the selection kept, which selects
    // "bc". Enter replaces that by the break, leaving "a" and an ended line that still isn't
    // reported.
    memo->setCursorPosition(0, 3);
    memo->setCursorPosition(0, 1, true);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "a\n");
    EXPECT_TRUE(entered.empty());
}

TEST_F(MemoWidget, EditingAndMovingKeys)
{
    // One row of the table: the text and caret to start from, the keys, then what is typed after
    // them, and the text and caret expected. Text typed after the keys shows where the caret or
    // selection ended up. An endLine of -1 stands for a line that depends on the height of the
    // view.
    struct Case {
        const char* what;
        QString text;
        int line, column;
        std::vector<Press> keys;
        QString typed;
        QString result;
        int endLine, endColumn;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Some rows worked out. Ctrl+Backspace at column 7 of "um dois tres" removes "dois" but
    // neither blank, so two remain. Down twice from column 3 passes over the one-letter line and
    // returns to column 3, so the wanted column outlives the short line. Shift+End then Shift+Home
    // keeps the anchor at column 1, so the selection turns round from "bc" to "a". Left after
    // selecting "bc" goes to the selection's start, column 1, not one step back from column 3.
    const std::vector<Case> cases = {
        {"Backspace at a line's start joins it", "ab\ncd", 1, 0, {{Qt::Key_Backspace}}, "", "abcd", 0, 2},
        {"Delete at a line's end joins the next", "ab\ncd", 0, 2, {{Qt::Key_Delete}}, "", "abcd", 0, 2},
        {"Backspace and Delete inside a line", "abcd", 0, 2, {{Qt::Key_Backspace}, {Qt::Key_Delete}}, "", "ad", 0, 1},
        {"Ctrl+Backspace takes a word", "um dois tres", 0, 7, {{Qt::Key_Backspace, ctrl}}, "", "um  tres", 0, 3},
        {"Ctrl+Delete takes a word and its blank", "um dois tres", 0, 3, {{Qt::Key_Delete, ctrl}}, "", "um tres", 0, 3},
        {"Home and End", "abc", 0, 1, {{Qt::Key_End}}, "!", "abc!", 0, 4},
        {"Home", "abc", 0, 2, {{Qt::Key_Home}}, "!", "!abc", 0, 1},
        {"Ctrl+Home and Ctrl+End", "ab\ncd\nef", 1, 1, {{Qt::Key_Home, ctrl}, {Qt::Key_End, ctrl}}, "", "ab\ncd\nef", 2, 2},
        {"Up and Down keep the column", "abcd\nx\nabcd", 0, 3, {{Qt::Key_Down}, {Qt::Key_Down}}, "", "abcd\nx\nabcd", 2, 3},
        {"Down on the last line goes to its end", "abc", 0, 1, {{Qt::Key_Down}}, "", "abc", 0, 3},
        {"Left and Right cross lines", "ab\ncd", 0, 2, {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Left}}, "", "ab\ncd", 1, 0},
        {"Ctrl+Right and Ctrl+Left by word", "um dois\ntres", 0, 0,
         {{Qt::Key_Right, ctrl}, {Qt::Key_Right, ctrl}, {Qt::Key_Right, ctrl}, {Qt::Key_Left, ctrl}}, "", "um dois\ntres", 0, 7},
        {"PgDn goes a page down", QString("x\n").repeated(200), 0, 0, {{Qt::Key_PageDown}}, "", QString("x\n").repeated(200), -1, 0},
        {"Shift+arrows select and typing replaces the selection", "abcd", 0, 1, {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
         "X", "aXd", 0, 2},
        {"Shift+Down selects down to the next line", "abc\ndef", 0, 1, {{Qt::Key_Down, shift}}, "-", "a-ef", 0, 2},
        {"Shift+End and Shift+Home", "abc", 0, 1, {{Qt::Key_End, shift}, {Qt::Key_Home, shift}}, "-", "-bc", 0, 1},
        {"Ctrl+Shift+End selects to the text's end", "a\nb\nc", 0, 1, {{Qt::Key_End, ctrl | shift}}, "", "a\nb\nc", 2, 1},
        {"an arrow leaves a selection at its side", "abcd", 0, 1, {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Left}},
         "-", "a-bcd", 0, 2},
        {"Ctrl+A and Delete", "ab\ncd\n", 1, 1, {{Qt::Key_A, ctrl}, {Qt::Key_Delete}}, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        // The text is set before the caret, because the line and column refer to the new text.
        memo->setPlainText(c.text);
        memo->setCursorPosition(c.line, c.column);
        press(c.keys);
        type(c.typed);
        EXPECT_EQ(memo->toPlainText(), c.result) << c.what;
        // Rows with a known end line are compared exactly; only the page down row takes the other
        // branch.
        if (c.endLine >= 0)
            EXPECT_EQ(memo->cursorLine(), c.endLine) << c.what;
        else // a page down: somewhere past the first screenful, and the caret's line in view
            EXPECT_GT(memo->cursorLine(), 5) << c.what;
        EXPECT_EQ(memo->cursorColumn(), c.endColumn) << c.what;
        // Wherever the keys led, the view must have scrolled so that the caret's line shows.
        EXPECT_TRUE(memo->viewport()->rect().intersects(memo->lineRect(memo->cursorLine()))) << c.what;
    }
    // what Shift selected before the last typing
    memo->setPlainText("a\nb\nc");
    // From the start of the text, Shift+Right reaches column 1 and Shift+Down keeps that column on
    // the next line, so the selection is "a", the break and "b".
    press({{Qt::Key_Right, shift}, {Qt::Key_Down, shift}});
    EXPECT_EQ(memo->selectedText(), "a\nb");
}

TEST_F(MemoWidget, UndoAndRedoKeysStepThroughTypingBreaksAndPastes)
{
    // Builds four undo steps: the run "ab", the break, the run "cd" and the paste. A run of
    // letters is one step, while a break or a paste stands by itself.
    type("ab");
    QTest::keyClick(memo, Qt::Key_Return);
    type("cd");
    QGuiApplication::clipboard()->setText("1\n2");
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "ab\ncd1\n2");

    // The first four undos take those steps back one at a time; the fifth finds nothing left and
    // changes nothing. Ctrl+Y and Ctrl+Shift+Z both redo, bringing back "ab" and then the break.
    const std::vector<std::pair<Press, QString>> steps = {
        {{Qt::Key_Z, Qt::ControlModifier}, "ab\ncd"},
        {{Qt::Key_Z, Qt::ControlModifier}, "ab\n"},
        {{Qt::Key_Z, Qt::ControlModifier}, "ab"},
        {{Qt::Key_Z, Qt::ControlModifier}, ""},
        {{Qt::Key_Z, Qt::ControlModifier}, ""},
        {{Qt::Key_Y, Qt::ControlModifier}, "ab"},
        {{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, "ab\n"},
    };
    for (const auto& [key, text] : steps) {
        press({key});
        EXPECT_EQ(memo->toPlainText(), text);
    }
    // "cd" and the paste are still waiting to be redone at this point.
    EXPECT_TRUE(memo->isRedoAvailable());
    type("x"); // a new edit: what was undone is gone
    EXPECT_FALSE(memo->isRedoAvailable());
}

TEST_F(MemoWidget, SelectionGoesToTheClipboardAsPlainTextAndPastesReportLines)
{
    QSignalSpy pasted(memo, &CxMemo::linesPasted);
    memo->setPlainText("one\ntwo\nthree");
    memo->setCursorPosition(0, 1);
    // From column 1 of "one", Shift+Down reaches column 1 of "two" and Shift+End its end, so "ne",
    // the break and "two" are copied.
    press({{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_C, Qt::ControlModifier}});
    EXPECT_EQ(clipboardText(), "ne\ntwo");

    // Ctrl+End drops the selection and goes to the end of the text, so the paste adds to "three"
    // instead of replacing what was copied.
    press({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}});
    EXPECT_EQ(memo->toPlainText(), "one\ntwo\nthreene\ntwo");
    // One signal for the whole paste, not one for each line in it.
    EXPECT_EQ(pasted.count(), 1);

    // no line break, no lines pasted
    QGuiApplication::clipboard()->setText("-");
    press({{Qt::Key_Insert, Qt::ShiftModifier}});
    EXPECT_EQ(memo->toPlainText(), "one\ntwo\nthreene\ntwo-");
    EXPECT_EQ(pasted.count(), 1);

    // Ctrl+Insert copies, Shift+Delete cuts, Ctrl+X too
    memo->setCursorPosition(0, 0);
    press({{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ControlModifier}});
    EXPECT_EQ(clipboardText(), "one");
    press({{Qt::Key_Delete, Qt::ShiftModifier}});
    EXPECT_EQ(memo->line(0), "");
    press({{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_X, Qt::ControlModifier}});
    EXPECT_EQ(clipboardText(), "\n");
    EXPECT_EQ(memo->toPlainText(), "two\nthreene\ntwo-");
    // Each of the two cuts is one undo step, so two undos restore the text.
    press({{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}});
    EXPECT_EQ(memo->toPlainText(), "one\ntwo\nthreene\ntwo-");
}

TEST_F(MemoWidget, OnlyTheUsersReadsAndPastesAreSignalledWhileEveryChangeOfTheTextIs)
{
    // Set before the spies are attached, so this change isn't counted.
    memo->setPlainText("a\nb\n");
    QSignalSpy changed(memo, &CxMemo::textChanged);
    QSignalSpy entered(memo, &CxMemo::lineEntered);
    QSignalSpy pasted(memo, &CxMemo::linesPasted);
    // The calls run in this order on the same memo, each working on the text the one before left
    // behind; undo, for instance, needs an earlier change to take back. Several insert line
    // breaks, yet none may count as the user's read or paste.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"insertText", [&] { memo->insertText("x\ny\n"); }},
        {"setPlainText", [&] { memo->setPlainText("p\nq\n"); }},
        {"setLines", [&] { memo->setLines({"1", "2"}); }},
        {"replaceLine", [&] { memo->replaceLine(0, "3\n"); }},
        {"markLines", [&] { memo->markLines({{1, " Duplicado"}}); }},
        {"undo", [&] { memo->undo(); }},
        {"the plainText property", [&] { EXPECT_TRUE(memo->setProperty("plainText", QStringLiteral("a\nb"))); }},
    };
    for (const auto& [what, call] : calls) {
        // Cleared before each call, so the count of 1 belongs to that call alone: a change
        // reported twice fails just as one not reported.
        changed.clear();
        call();
        EXPECT_EQ(changed.count(), 1) << what;
    }
    // Checked once after all the calls, as neither spy was cleared in between.
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(pasted.count(), 0);
    EXPECT_EQ(memo->property("plainText").toString(), "a\nb");

    changed.clear();
    memo->setLineStates({{0, LineState::Accepted}});
    memo->clearLineStates();
    EXPECT_EQ(changed.count(), 0); // states are no change of the text
}

TEST_F(MemoWidget, TabMovesTheFocusUnlessItIsToBeTyped)
{
    EXPECT_EQ(QApplication::focusWidget(), memo); // the memo itself, not its viewport
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    // Sent to the edit, which has the focus now; going backwards from it leads to the memo.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // A Tab that moves the focus must not leave a tab character in the text as well.
    EXPECT_EQ(memo->toPlainText(), "");

    // From here on Tab is text: it goes in between "a" and "b" and the focus stays where it is.
    memo->setTabChangesFocus(false);
    type("a");
    QTest::keyClick(memo, Qt::Key_Tab);
    type("b");
    EXPECT_EQ(memo->toPlainText(), "a\tb");
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST_F(MemoWidget, KeysTheMemoDoesNotUseReachTheWindowAndItsOwnAreNeverTakenFromIt)
{
    // A key with the text it carries, and whether a window shortcut on the same key is expected to
    // fire.
    struct Case {
        Press key;
        QString text; // what the key types
        bool reachesWindow;
    };
    // The rows share one memo and their order counts. "a" is typed, selected, copied and pasted
    // over itself; Delete at the end finds nothing to remove; Left and Ctrl+Home bring the caret
    // to the start, where Return puts a break before the "a". The "x" sent with Alt must not show
    // up in the text.
    const std::vector<Case> cases = {
        {{Qt::Key_Escape}, "", true},
        {{Qt::Key_F1}, "", true},
        {{Qt::Key_F5, Qt::ShiftModifier}, "", true},
        {{Qt::Key_F12, Qt::ControlModifier}, "", true},
        {{Qt::Key_X, Qt::AltModifier}, "x", true}, // a mnemonic
        {{Qt::Key_Tab, Qt::ControlModifier}, "", true},
        {{Qt::Key_Z, Qt::ControlModifier}, "", false},
        {{Qt::Key_A}, "a", false},
        {{Qt::Key_A, Qt::ControlModifier}, "", false},
        {{Qt::Key_C, Qt::ControlModifier}, "", false},
        {{Qt::Key_V, Qt::ControlModifier}, "", false},
        {{Qt::Key_Delete}, "", false},
        {{Qt::Key_Left}, "", false},
        {{Qt::Key_Home, Qt::ControlModifier}, "", false},
        {{Qt::Key_Return}, "\r", false},
    };
    for (const Case& c : cases) {
        const QKeySequence sequence(QKeyCombination(c.key.modifiers, c.key.key));
        // Lives for one row only, so a shortcut never competes with the one of the row before.
        QShortcut shortcut(sequence, &window);
        QSignalSpy fired(&shortcut, &QShortcut::activated);
        // Focus is given back for each row, since Qt offers a key to the focused widget before it
        // lets a shortcut have it.
        memo->setFocus();
        // Passes the key's text explicitly, so the row decides it rather than QTest's own mapping
        // from the key.
        QTest::sendKeyEvent(QTest::Click, memo, c.key.key, c.text, c.key.modifiers);
        EXPECT_EQ(fired.count(), c.reachesWindow ? 1 : 0) << sequence.toString().toStdString();
    }
    // typed, selected, copied, pasted over itself, and a line break typed at its start
    EXPECT_EQ(memo->toPlainText(), "\na") << "the memo's own keys did their work";
}

TEST_F(MemoWidget, TypedTextComesFromTheKeyboardLayoutAndInputMethods)
{
    // AltGr, and a dead key's composed letter
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_E, QStringLiteral("€"), Qt::GroupSwitchModifier);
    // Ctrl+Alt is how Windows reports AltGr, so this counts as typing although plain Ctrl does
    // not.
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_Q, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    // what Ctrl makes of a key is no text
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_B, QStringLiteral("\x02"), Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "€@é");

    // an input method composes, then commits
    QInputMethodEvent composing(QStringLiteral("ça"), {});
    QApplication::sendEvent(memo, &composing);
    EXPECT_EQ(memo->toPlainText(), "€@é");
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("ção"));
    QApplication::sendEvent(memo, &committed);
    EXPECT_EQ(memo->toPlainText(), "€@éção");

    EXPECT_TRUE(memo->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(memo->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_EQ(memo->inputMethodQuery(Qt::ImSurroundingText).toString(), "€@éção");
    // The caret stands after all six characters: the three typed by keys and the three committed.
    EXPECT_EQ(memo->inputMethodQuery(Qt::ImCursorPosition).toInt(), 6);
    EXPECT_EQ(memo->inputMethodQuery(Qt::ImFont).value<QFont>(), memo->font());
    const QRect caret = memo->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(memo->rect().contains(caret.center())) << caret.x() << "," << caret.y();
    // Moves the caret back from 6 to 3 with the selection kept, which selects the three committed
    // letters.
    memo->setCursorPosition(0, 3, true);
    EXPECT_EQ(memo->inputMethodQuery(Qt::ImCurrentSelection).toString(), "ção");
}

TEST_F(MemoWidget, TheMouseFocusesTheMemoPlacesTheCaretAndSelects)
{
    memo->setPlainText("000000100001\n000000100002 x\n000000100003\n");
    // The focus is put elsewhere first, so that the click has to bring it back.
    after->setFocus();
    // Two pixels from the left edge falls before the first character, hence column 0.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1, 2));
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->cursorLine(), 1);
    EXPECT_EQ(memo->cursorColumn(), 0);

    QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(2, 1000));
    EXPECT_EQ(memo->selectedText(), "000000100002 x\n000000100003");

    // A double click takes the word under it: the twelve digits, without the blank and the "x"
    // after them.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1, 20));
    EXPECT_EQ(memo->selectedText(), "000000100002");

    QTest::mousePress(memo->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(0, 2));
    QTest::mouseMove(memo->viewport(), pointOf(1, 1000));
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1, 1000));
    EXPECT_EQ(memo->selectedText(), "000000100001\n000000100002 x");
}

TEST_F(MemoWidget, ReadOnlyCopiesButNeitherTypesNorTakesEditingKeys)
{
    memo->setPlainText("abc\n");
    memo->setReadOnly(true);
    // A window shortcut on the same keys as undo, to see who gets Ctrl+Z once the memo is
    // read-only.
    QShortcut undoShortcut(QKeySequence::Undo, &window);
    QSignalSpy undoFired(&undoShortcut, &QShortcut::activated);
    type("x");
    press({{Qt::Key_Delete}, {Qt::Key_Backspace}, {Qt::Key_Return}, {Qt::Key_Z, Qt::ControlModifier}});
    // The clipboard is filled so that Ctrl+V would have something to paste if the memo took it.
    QGuiApplication::clipboard()->setText("pasted");
    press({{Qt::Key_V, Qt::ControlModifier}});
    EXPECT_EQ(memo->toPlainText(), "abc\n");
    EXPECT_EQ(undoFired.count(), 1); // the memo does not use Ctrl+Z when it cannot edit
    // Input methods are told to stay off as well, or they could still compose text for a memo that
    // takes none.
    EXPECT_FALSE(memo->inputMethodQuery(Qt::ImEnabled).toBool());

    press({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}});
    EXPECT_EQ(clipboardText(), "abc\n");
}

TEST_F(MemoWidget, TheContextMenuOffersWhatCanBeDoneNow)
{
    // Opens the context menu and returns its entries, without separators, each with whether it is
    // enabled. sendEvent() does not return while the menu is open, so the reading is queued first
    // and runs inside the menu's own event loop. That is also why the lambda may capture the local
    // list by reference.
    const auto menuStates = [this] {
        std::vector<std::pair<QString, bool>> states;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open the list stays empty and the comparison fails, rather than a null
            // pointer being used.
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    states.emplace_back(action->text(), action->isEnabled());
            // Closing the menu is what lets sendEvent() return; without it the test would hang
            // here.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, pointOf(0), memo->viewport()->mapToGlobal(pointOf(0)));
        QApplication::sendEvent(memo->viewport(), &event);
        return states;
    };
    // Text set by the program leaves nothing to undo. With no selection and an empty clipboard,
    // selecting all is the one thing on offer.
    memo->setPlainText("abc");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(menuStates(), (std::vector<std::pair<QString, bool>>{{"&Undo", false}, {"&Redo", false}, {"Cu&t", false},
                                                                   {"&Copy", false}, {"&Paste", false}, {"&Delete", false},
                                                                   {"Select &All", true}}));
    // Typing gives undo a step, the selection enables cut, copy and delete, and the clipboard text
    // enables paste. Redo stays off because nothing was undone.
    type("d");
    memo->selectAll();
    QGuiApplication::clipboard()->setText("x");
    EXPECT_EQ(menuStates(), (std::vector<std::pair<QString, bool>>{{"&Undo", true}, {"&Redo", false}, {"Cu&t", true},
                                                                   {"&Copy", true}, {"&Paste", true}, {"&Delete", true},
                                                                   {"Select &All", true}}));
    // The selection, the undo step and the clipboard are all still there; read-only alone turns
    // off the entries that would change the text.
    memo->setReadOnly(true);
    EXPECT_EQ(menuStates(), (std::vector<std::pair<QString, bool>>{{"&Undo", false}, {"&Redo", false}, {"Cu&t", false},
                                                                   {"&Copy", true}, {"&Paste", false}, {"&Delete", false},
                                                                   {"Select &All", true}}));
}

namespace {

// Compares channel by channel, because smoothed text seldom has exactly the colour it was drawn
// in. With the default tolerance 0x4D matches red values from 53 to 101.
bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether some pixel of the area has (nearly) the colour.
bool holds(const QImage& image, QRect area, QColor colour, int tolerance = 24)
{
    // Cut to the image, so no pixel outside it is read. An area wholly outside becomes empty, the
    // loops don't run and the answer is false.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

} // namespace

TEST_F(MemoWidget, LinesArePaintedInTheColoursOfTheirStatesWithTheirAnnotations)
{
    QFont big = memo->font();
    big.setPixelSize(20);
    memo->setFont(big);
    memo->setLines({"000000100001 Não Disponível", "000000100002", "000000100003", "000000100004", "000000100005"});
    memo->setLineStates({{0, LineState::Rejected}, {1, LineState::Accepted, 7}, {3, LineState::Accepted, 8},
                         {4, LineState::Shipped, 7}});
    memo->setAnnotation([](LineState state, int tag) {
        if (tag != 7)
            return QString();
        return state == LineState::Shipped ? QStringLiteral("EXPEDIDA") : QStringLiteral("CAIXA PRODUTO 7");
    });
    EXPECT_EQ(memo->lineAnnotation(1), "CAIXA PRODUTO 7");
    EXPECT_EQ(memo->lineAnnotation(4), "EXPEDIDA");
    EXPECT_EQ(memo->lineAnnotation(0), ""); // a rejected line's mark is its text
    memo->setCursorPosition(2, 0);
    // Lets pending events from the font, text and state changes be handled before the picture is
    // taken.
    QApplication::processEvents();
    const QImage image = memo->viewport()->grab().toImage();
    // Where a twelve-digit line ends, with four pixels to spare. It separates the part searched
    // for the line's own colour from the part searched for its annotation.
    const int textEnd = memo->fontMetrics().horizontalAdvance("000000100002") + 4;
    const auto row = [&](int line) { return memo->lineRect(line); };
    // A point near the right edge, clear of the text, used to read a line's background.
    const auto right = [&](int line) { return QPoint(row(line).right() - 3, row(line).center().y()); };
    // The strip beside the number where an annotation is drawn, starting one average character
    // after the text.
    const auto annotationArea = [&](int line) {
        return QRect(textEnd + memo->fontMetrics().averageCharWidth(), row(line).top(), 200, row(line).height());
    };

    // Backgrounds are flat and compared exactly; text is smoothed, so it is searched for with a
    // tolerance instead.
    EXPECT_EQ(image.pixelColor(right(0)), QColor(0xFF, 0xE1, 0xE1)); // the whole width of the line
    EXPECT_TRUE(holds(image, row(0), QColor(0xB0, 0x00, 0x00)));
    EXPECT_EQ(image.pixelColor(right(1)), QColor(0xE6, 0xF4, 0xEA));
    EXPECT_TRUE(holds(image, QRect(0, row(1).top(), textEnd, row(1).height()), QColor(0x0B, 0x66, 0x23)));
    EXPECT_TRUE(holds(image, annotationArea(1), QColor(0x4D, 0x6B, 0x53)));
    // an accepted line whose annotation is empty has none drawn
    EXPECT_FALSE(holds(image, annotationArea(3), QColor(0x4D, 0x6B, 0x53), 60));
    // A line without a state takes its colours from the palette, so the expected values are read
    // from there rather than fixed.
    EXPECT_EQ(image.pixelColor(right(2)), memo->palette().color(QPalette::Base));
    EXPECT_TRUE(holds(image, row(2), memo->palette().color(QPalette::Text)));
    // a shipped line in grey, its annotation still beside it
    EXPECT_EQ(image.pixelColor(right(4)), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_TRUE(holds(image, QRect(0, row(4).top(), textEnd, row(4).height()), QColor(0x55, 0x55, 0x55)));
    EXPECT_TRUE(holds(image, annotationArea(4), QColor(0x4D, 0x6B, 0x53)));

    memo->clearLineStates();
    // Selecting everything shows that once the states are gone the selection is drawn in the
    // palette's highlight colour.
    memo->selectAll();
    QApplication::processEvents();
    const QImage cleared = memo->viewport()->grab().toImage();
    // The selection does not reach the right edge, so the plain background must be back there in
    // place of the rejected line's colour.
    EXPECT_EQ(cleared.pixelColor(right(0)), memo->palette().color(QPalette::Base));
    EXPECT_TRUE(holds(cleared, row(0), memo->palette().color(QPalette::Highlight)));
    // The annotation function is still set; with no state on the line it has nothing to draw. For
    // a colour that must be absent, the wider tolerance of 60 makes the check stricter, since even
    // a faint trace of it would count.
    EXPECT_FALSE(holds(cleared, annotationArea(1), QColor(0x4D, 0x6B, 0x53), 60));
}
