// The memo's lines, states and undo history, without a widget.
#include "platform/ui/MemoDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kavro::ui;

namespace {

// States as letters, one per counted line: u(nchecked), a(ccepted), r(ejected).
std::string statesOf(const MemoLines& lines)
{
    // count() leaves out the empty line that follows a final break, so "a\n" gives one letter and
    // an empty text gives none.
    std::string states;
    // The state's numeric value is the index into "uar", so this relies on the enumerators being
    // 0, 1 and 2 in the order unchecked, accepted, rejected. Reordering them would silently change
    // what every expected string below means.
    for (int i = 0; i < lines.count(); ++i)
        states += "uar"[int(lines.state(i))];
    return states;
}

std::vector<int> tagsOf(const MemoLines& lines)
{
    std::vector<int> tags;
    for (int i = 0; i < lines.count(); ++i)
        tags.push_back(lines.tag(i));
    return tags;
}

// A document with a text whose lines got states from a check: an accepted line i has tag 10 + i.
struct Memo {
    explicit Memo(const QString& text, std::string_view states = {})
    {
        // The text goes in first because the state changes address its lines by index.
        document.setText(text);
        std::vector<CxMemo::LineStateChange> changes;
        for (std::size_t i = 0; i < states.size(); ++i) {
            const int line = int(i);
            if (states[i] == 'a')
                changes.push_back({line, LineState::Accepted, 10 + line});
            else if (states[i] == 'r')
                changes.push_back({line, LineState::Rejected, 0});
        }
        document.setLineStates(changes);
    }
    // Returns the position behind the inserted text. Passing that back as the next `at` keeps a
    // run of typing contiguous, which is what lets the characters join into one undo step.
    MemoPosition type(MemoPosition at, const QString& text)
    {
        return document.replace(at, at, text, MemoDocument::Edit::Typing, {at, at});
    }
    MemoPosition replace(MemoPosition from, MemoPosition to, const QString& text)
    {
        return document.replace(from, to, text, MemoDocument::Edit::Step, {from, to});
    }
    // Counts by undoing, so it uses the history up: afterwards the document holds its oldest
    // remembered text. The loop ends when undo() returns an empty optional.
    int undoSteps()
    {
        int steps = 0;
        while (document.undo())
            ++steps;
        return steps;
    }
    QString text() const { return document.lines().text(); }
    std::string states() const { return statesOf(document.lines()); }

    MemoDocument document;
};

} // namespace

TEST(MemoLines, CountLinesAsThePlatformDoes)
{
    struct Case {
        QString text;
        QStringList lines;
        std::string ended; // y when a line break follows the counted line
    };
    const std::vector<Case> cases = {
        {"", {}, ""},
        {"\n", {""}, "y"},
        {"a", {"a"}, "n"},
        {"a\n", {"a"}, "y"},
        {"a\nb", {"a", "b"}, "yn"},
        {"a\nb\n", {"a", "b"}, "yy"},
        {"\n\n", {"", ""}, "yy"},
        {"a\r\nb\rc\u2028d\u2029e\n", {"a", "b", "c", "d", "e"}, "yyyyy"},
        {"a\r\r\nb", {"a", "", "b"}, "yyn"},
    };
    for (const Case& c : cases) {
        MemoLines lines;
        lines.setText(c.text);
        const std::string what = c.text.toStdString();
        EXPECT_EQ(lines.count(), c.lines.size()) << what;
        EXPECT_EQ(lines.list(), c.lines) << what;
        std::string ended;
        for (int i = 0; i < lines.count(); ++i)
            ended += lines.ended(i) ? 'y' : 'n';
        EXPECT_EQ(ended, c.ended) << what;
        // size() also counts the line behind a final break, which count() omits: "a\n" has one
        // counted line, and that one is ended, yet the last stored line is not. The last stored
        // line has no break after it in any case here.
        EXPECT_FALSE(lines.ended(lines.size() - 1)) << what;
        // Whatever breaks came in, they go out as '\n', so "a\r\r\nb" reads back as "a\n\nb". A
        // final break is written only when the last counted line was ended.
        EXPECT_EQ(lines.text(), c.lines.join('\n') + (c.ended.ends_with('y') ? "\n" : "")) << what;
    }
}

TEST(MemoLines, AListOfLinesEndsEachOneAndSharesTheirText)
{
    struct Case {
        QStringList given;
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {{}, "", {}},
        {{""}, "\n", {""}},
        {{"a", "b"}, "a\nb\n", {"a", "b"}},
        {{"a\r\nb", "c"}, "a\nb\nc\n", {"a", "b", "c"}}, // a line holding a break is two
    };
    for (const Case& c : cases) {
        MemoLines lines;
        lines.setList(c.given);
        EXPECT_EQ(lines.text(), c.text) << c.given.join('|').toStdString();
        EXPECT_EQ(lines.list(), c.lines) << c.given.join('|').toStdString();
    }

    // neither taking the lines in nor handing them out copies a text
    const QStringList given{"000000100001", "000000100002"};
    // QString shares its buffer between copies until one is changed, so isSharedWith tells a
    // shared text from an equal but copied one, which comparing the values could not.
    MemoLines lines;
    lines.setList(given);
    EXPECT_TRUE(lines[1].text.isSharedWith(given[1]));
    EXPECT_TRUE(lines.list()[0].isSharedWith(given[0]));
}

TEST(MemoDocument, ReplacesTextWithinAndAcrossLines)
{
    struct Case {
        const char* what;
        QString text;
        MemoPosition from, to;
        QString inserted;
        QString result;
        MemoPosition end;
    };
    // Positions are {line, column}. Inserting "1\n2\n3" at {0, 1} of "abc" splits it into "a" and
    // "bc": the first inserted line joins the head, the last joins the tail, and the returned end
    // {2, 1} lies just behind the "3". In the clamped case both {0, 9} and {7, 0} become {0, 3},
    // the end of "abc".
    const std::vector<Case> cases = {
        {"insert in a line", "abc\n", {0, 1}, {0, 1}, "XY", "aXYbc\n", {0, 3}},
        {"insert lines", "abc\n", {0, 1}, {0, 1}, "1\n2\n3", "a1\n2\n3bc\n", {2, 1}},
        {"join two lines", "abc\ndef\n", {0, 2}, {1, 1}, "", "abef\n", {0, 2}},
        {"replace across three lines", "abc\ndef\nghi", {0, 1}, {2, 2}, "X\r\nY", "aX\nYi", {1, 1}},
        {"positions in either order", "abc\ndef", {1, 1}, {0, 2}, "-", "ab-ef", {0, 3}},
        {"break at the very end", "abc", {0, 3}, {0, 3}, "\n", "abc\n", {1, 0}},
        {"positions past the text are clamped", "abc", {0, 9}, {7, 0}, "!", "abc!", {0, 4}},
    };
    for (const Case& c : cases) {
        Memo memo(c.text);
        EXPECT_EQ(memo.replace(c.from, c.to, c.inserted), c.end) << c.what;
        EXPECT_EQ(memo.text(), c.result) << c.what;
    }
}

TEST(MemoDocument, ALineKeepsItsStateExactlyWhileItsTextIsUnchanged)
{
    struct Case {
        const char* what;
        QString text;
        std::string states;
        MemoPosition from, to;
        QString inserted;
        QString result;
        std::string after;
    };
    // What counts is whether a line's resulting text equals one that was there, not whether the
    // edit touched it. Deleting from {1, 0} to {2, 0} joins "" and "def" into "def", which keeps
    // the rejection of "def" rather than the state of the empty line. Deleting from {0, 1} to {1,
    // 1} makes "aef", a new text, so it is unchecked while "ghi" below stays accepted.
    const std::vector<Case> cases = {
        {"Enter at a line's end", "abc\ndef\n", "ar", {0, 3}, {0, 3}, "\n", "abc\n\ndef\n", "aur"},
        {"Enter at a line's start", "abc\ndef\n", "ar", {1, 0}, {1, 0}, "\n", "abc\n\ndef\n", "aur"},
        {"Enter inside a line", "abc\ndef\n", "ar", {0, 1}, {0, 1}, "\n", "a\nbc\ndef\n", "uur"},
        {"a character typed", "abc\ndef\n", "ar", {1, 3}, {1, 3}, "g", "abc\ndefg\n", "au"},
        {"a character typed over itself", "abc\ndef\n", "ar", {1, 2}, {1, 3}, "f", "abc\ndef\n", "ar"},
        {"Delete joining an empty line", "abc\n\ndef\n", "aur", {0, 3}, {1, 0}, "", "abc\ndef\n", "ar"},
        {"Backspace joining an empty line", "abc\n\ndef\n", "aur", {1, 0}, {2, 0}, "", "abc\ndef\n", "ar"},
        {"a join of two texts", "abc\ndef\n", "ar", {0, 3}, {1, 0}, "", "abcdef\n", "u"},
        {"lines pasted before a line", "abc\ndef\n", "ar", {1, 0}, {1, 0}, "x\ny\n", "abc\nx\ny\ndef\n", "auur"},
        {"a selection over lines deleted", "abc\ndef\nghi\n", "ara", {0, 1}, {1, 1}, "", "aef\nghi\n", "ua"},
    };
    for (const Case& c : cases) {
        Memo memo(c.text, c.states);
        memo.replace(c.from, c.to, c.inserted);
        EXPECT_EQ(memo.text(), c.result) << c.what;
        EXPECT_EQ(memo.states(), c.after) << c.what;
    }

    // the state moves with its line, and so does its tag
    Memo memo("abc\ndef\n", "aa");
    // The break at {0, 0} puts an empty, unchecked line with tag 0 on top and pushes the lines
    // tagged 10 and 11 down by one.
    memo.type({0, 0}, "\n");
    EXPECT_EQ(tagsOf(memo.document.lines()), (std::vector<int>{0, 10, 11}));
}

TEST(MemoDocument, UndoAndRedoGiveBackTheTextAndTheStatesOfEachKindOfStep)
{
    struct Case {
        const char* what;
        std::function<void(Memo&)> edit;
        QString result;
    };
    // Each edit must amount to exactly one undo step, since a single undo() has to empty the
    // history. The three typed characters qualify because each starts where the previous one
    // ended: {1, 3}, {1, 4}, {1, 5}.
    const std::vector<Case> cases = {
        {"characters typed on a line",
         [](Memo& m) {
             MemoPosition at{1, 3};
             for (const char* c : {"1", "2", "3"})
                 at = m.type(at, c);
         },
         "abc\ndef123\nghi\n"},
        {"a line break typed", [](Memo& m) { m.type({0, 1}, "\n"); }, "a\nbc\ndef\nghi\n"},
        {"a paste", [](Memo& m) { m.replace({0, 2}, {2, 1}, "1\n2"); }, "ab1\n2hi\n"},
        {"a selection deleted", [](Memo& m) { m.replace({0, 0}, {3, 0}, ""); }, ""},
        {"a line replaced", [](Memo& m) { m.document.replaceLine(1, u"xyz", {}); }, "abc\nxyz\nghi\n"},
        {"marks", [](Memo& m) { m.document.markLines({{0, " Duplicado"}, {2, " Não Disponível"}}, {}); },
         "abc Duplicado\ndef\nghi Não Disponível\n"},
    };
    for (const Case& c : cases) {
        Memo memo("abc\ndef\nghi\n", "ara");
        const std::string before = memo.states();
        const std::vector<int> tagsBefore = tagsOf(memo.document.lines());
        c.edit(memo);
        ASSERT_EQ(memo.text(), c.result) << c.what;
        // Taken from the document rather than written into the table, because redo must restore
        // whatever states the edit itself produced.
        const std::string after = memo.states();

        ASSERT_TRUE(memo.document.undo()) << c.what;
        // This also shows that giving states to lines, as the constructor did, adds no undo step
        // of its own.
        EXPECT_FALSE(memo.document.canUndo()) << c.what << ": one step";
        EXPECT_EQ(memo.text(), "abc\ndef\nghi\n") << c.what;
        EXPECT_EQ(memo.states(), before) << c.what;
        EXPECT_EQ(tagsOf(memo.document.lines()), tagsBefore) << c.what;

        ASSERT_TRUE(memo.document.redo()) << c.what;
        EXPECT_FALSE(memo.document.canRedo()) << c.what;
        EXPECT_EQ(memo.text(), c.result) << c.what;
        EXPECT_EQ(memo.states(), after) << c.what;
    }
}

TEST(MemoDocument, TypedCharactersJoinOneStepUntilALineBreakOrAMoveOfTheCaret)
{
    Memo memo("");
    MemoPosition at = memo.type({0, 0}, "a");
    at = memo.type(at, "b");
    at = memo.type(at, "\n"); // a step of its own
    at = memo.type(at, "c");
    at = memo.type(at, "d");
    // Without this call "e" would continue at the very position where "d" ended and join the step
    // of "cd".
    memo.document.endTyping(); // the caret moved away and back
    at = memo.type(at, "e");
    memo.type({0, 0}, "f"); // typed elsewhere
    EXPECT_EQ(memo.text(), "fab\ncde");
    // The steps, oldest first, are "ab", the line break, "cd", "e" and "f".
    EXPECT_EQ(memo.undoSteps(), 5);
    EXPECT_EQ(memo.text(), "");

    // an edit that is not typing joins nothing, and nothing joins it
    Memo other("x");
    // All three insertions are contiguous, so only the differing kind of edit keeps them apart.
    other.type({0, 1}, "1");
    other.document.replace({0, 2}, {0, 2}, u"2", MemoDocument::Edit::Step, {});
    other.type({0, 3}, "3");
    EXPECT_EQ(other.undoSteps(), 3);
}

TEST(MemoDocument, UndoGivesBackTheCursorBeforeTheStepAndRedoTheOneAfter)
{
    Memo memo("abc\ndef\n");
    // The selection runs backwards, from {1, 2} to {0, 1}. start() and end() put it in order for
    // the edit, but undo must hand back the original direction, so the selection is passed along
    // unsorted as well.
    const MemoSelection selected{{1, 2}, {0, 1}};
    memo.document.replace(selected.start(), selected.end(), u"X\nY", MemoDocument::Edit::Step, selected);
    EXPECT_EQ(memo.document.undo(), selected);
    // The replacement leaves "aX\nYf", and the cursor after it is an empty selection behind the
    // "Y".
    EXPECT_EQ(memo.document.redo(), (MemoSelection{{1, 1}, {1, 1}}));
    EXPECT_EQ(memo.document.redo(), std::nullopt);
}

TEST(MemoDocument, RedoGivesBackTheStatesTheLinesHadWhenTheStepWasUndone)
{
    Memo memo("abc\ndef\n", "ua");
    memo.type({0, 3}, "4");
    // The check arrives after the typing and is no step itself. The undo below therefore has to
    // remember the acceptance and tag 7 as it leaves "abc4", or redo would bring back the
    // unchecked line the typing had made.
    memo.document.setLineStates({{0, LineState::Accepted, 7}}); // the edited line checked
    memo.document.undo();
    EXPECT_EQ(memo.states(), "ua");
    memo.document.redo();
    EXPECT_EQ(memo.states(), "aa");
    EXPECT_EQ(memo.document.lines().tag(0), 7);
}

TEST(MemoDocument, ClearedStatesStayClearedWhenUndoOrRedoBringsTheirLinesBack)
{
    Memo memo("abc\ndef\n", "ar");
    memo.type({0, 3}, "4");
    memo.document.markLines({{1, " Duplicado"}}, {});
    EXPECT_EQ(memo.states(), "ur");
    // Clearing adds no step, so the two undos below still reach the typing and the mark. It must
    // also invalidate the states remembered inside those steps, or undo would revive them.
    memo.document.clearLineStates();
    EXPECT_EQ(memo.states(), "uu");
    EXPECT_EQ(memo.document.lines().tag(0), 0);

    memo.document.undo(); // the mark comes off: the line's old rejection is of before the clearing
    memo.document.undo(); // "abc" is back, its acceptance too old to hold
    EXPECT_EQ(memo.text(), "abc\ndef\n");
    EXPECT_EQ(memo.states(), "uu");
    memo.document.redo();
    memo.document.redo();
    EXPECT_EQ(memo.text(), "abc4\ndef Duplicado\n");
    EXPECT_EQ(memo.states(), "uu");

    // a state given after the clearing holds
    memo.document.setLineStates({{0, LineState::Accepted, 3}, {1, LineState::Rejected}, {5, LineState::Accepted}});
    EXPECT_EQ(memo.states(), "ar");
}

TEST(MemoDocument, MarksAreAppendedAsOneStepWhoseUndoTakesThemOff)
{
    Memo memo("000000100001\n123\n000000100006\n", "aua");
    // Lines -1 and 3 are out of range and skipped; 3 is the empty line behind the last break. Two
    // marks for the same line are appended in the order given.
    memo.document.markLines({{-1, " x"}, {1, " Não Disponível"}, {2, " Pertence a Empresa 2"}, {2, " Duplicado"}, {3, " y"}}, {});
    EXPECT_EQ(memo.document.lines().list(),
              (QStringList{"000000100001", "123 Não Disponível", "000000100006 Pertence a Empresa 2 Duplicado"}));
    EXPECT_EQ(memo.states(), "arr");

    memo.document.undo();
    EXPECT_EQ(memo.text(), "000000100001\n123\n000000100006\n");
    EXPECT_EQ(memo.states(), "aua");
    EXPECT_EQ(tagsOf(memo.document.lines()), (std::vector<int>{10, 0, 12}));
    memo.document.redo();
    EXPECT_EQ(memo.document.lines()[2].text, "000000100006 Pertence a Empresa 2 Duplicado");
    EXPECT_EQ(memo.states(), "arr");

    // marks of lines that do not exist make no step (the empty line after the last break is none)
    Memo none("a\n");
    none.document.markLines({{1, " x"}, {-2, " y"}}, {});
    EXPECT_FALSE(none.document.canUndo());
    EXPECT_EQ(none.text(), "a\n");
}

TEST(MemoDocument, ANewTextForgetsTheHistoryAndANewStepWhatWasUndone)
{
    Memo memo("abc");
    memo.type({0, 3}, "d");
    memo.document.undo();
    EXPECT_TRUE(memo.document.canRedo());
    // Typing somewhere else than the undone step still discards it, since redo would apply to a
    // text that no longer exists.
    memo.type({0, 0}, "x");
    EXPECT_FALSE(memo.document.canRedo());

    // The "x" step could still be undone at this point, so the next check shows that setList drops
    // it. The new lines start unchecked.
    memo.document.setList({"a", "b"});
    EXPECT_FALSE(memo.document.canUndo());
    EXPECT_FALSE(memo.document.canRedo());
    EXPECT_EQ(memo.states(), "uu");
}
