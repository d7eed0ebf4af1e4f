// Where the memo's caret goes by character and by word.
#include "platform/ui/MemoWords.h"

#include <QString>
#include <gtest/gtest.h>

using namespace kavro::ui;

TEST(MemoWords, ACharacterIsWhatTheReaderSeesAsOne)
{
    // "e" with a combining acute, a letter outside the BMP (a surrogate pair), "x"
    const QString text = QStringLiteral("e\u0301\U0001D400x");
    struct Case {
        int column;
        int next, previous, previousCodePoint;
    };
    const std::vector<Case> cases = {
        {0, 2, 0, 0},
        {2, 4, 0, 1}, // Backspace takes the accent off alone
        {4, 5, 2, 2}, // a surrogate pair goes whole
        {5, 5, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memo_words::nextCharacter(text, c.column), c.next) << c.column;
        EXPECT_EQ(memo_words::previousCharacter(text, c.column), c.previous) << c.column;
        EXPECT_EQ(memo_words::previousCodePoint(text, c.column), c.previousCodePoint) << c.column;
    }
}

TEST(MemoWords, WordsAreRunsOfLettersDigitsOrPunctuation)
{
    const QString text = QStringLiteral("  000001 Não-Disponível  x");
    struct Case {
        int column;
        int next, previous;
        std::pair<int, int> word;
    };
    const std::vector<Case> cases = {
        {0, 2, 0, {0, 2}},     // leading blanks
        {2, 9, 0, {2, 8}},     // at a word's start: past it and its blank
        {5, 9, 2, {2, 8}},     // inside a word
        {8, 9, 2, {2, 8}},     // right after a word: that word
        {9, 12, 2, {9, 12}},   // accented letters are letters
        {12, 13, 9, {12, 13}}, // punctuation is a word of its own
        {13, 25, 12, {13, 23}},
        {26, 26, 25, {25, 26}}, // the line's end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memo_words::nextWordStart(text, c.column), c.next) << c.column;
        EXPECT_EQ(memo_words::previousWordStart(text, c.column), c.previous) << c.column;
        EXPECT_EQ(memo_words::wordAt(text, c.column), c.word) << c.column;
    }
    EXPECT_EQ(memo_words::wordAt(u"", 0), std::make_pair(0, 0));
}
