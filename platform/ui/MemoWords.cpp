/*
 * Finds caret stops and word bounds within a single line. Character steps follow Qt's grapheme
 * boundaries, while word steps sort code units into three classes and walk over runs of one class.
 * Given a column within the line, the results stay between 0 and its length, so moving on to a
 * neighbouring line is up to the caller.
 */
#include "MemoWords.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace kavro::ui::memo_words {

namespace {

enum class CharClass { Blank, Word, Other };

CharClass classOf(QChar c)
{
    if (c.isSpace())
        return CharClass::Blank;
    // Marks stay with their letters. Half a surrogate pair does not tell its character, so both
    // halves count as Word and a word step never splits a pair.
    if (c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate())
        return CharClass::Word;
    return CharClass::Other;
}

} // namespace

int nextCharacter(QStringView text, int column)
{
    if (column >= text.size())
        return int(text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(column);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? int(text.size()) : int(next);
}

int previousCharacter(QStringView text, int column)
{
    if (column <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(column);
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : int(previous);
}

int previousCodePoint(QStringView text, int column)
{
    if (column <= 0)
        return 0;
    // Only a complete pair is taken as two units; a lone half goes by itself.
    if (column >= 2 && text[column - 1].isLowSurrogate() && text[column - 2].isHighSurrogate())
        return column - 2;
    return column - 1;
}

int nextWordStart(QStringView text, int column)
{
    const int size = int(text.size());
    int i = column;
    // On a blank only the second loop runs. In "ab, cd" column 0 goes to 2, as the comma is a run
    // of its own, and column 2 goes to 4.
    if (i < size && classOf(text[i]) != CharClass::Blank) {
        const CharClass word = classOf(text[i]);
        while (i < size && classOf(text[i]) == word)
            ++i;
    }
    while (i < size && classOf(text[i]) == CharClass::Blank)
        ++i;
    return i;
}

int previousWordStart(QStringView text, int column)
{
    int i = column;
    // Blanks go first here, the reverse of nextWordStart: in "ab, cd" column 6 goes to 4, and
    // column 4 goes to 2.
    while (i > 0 && classOf(text[i - 1]) == CharClass::Blank)
        --i;
    if (i > 0) {
        const CharClass word = classOf(text[i - 1]);
        while (i > 0 && classOf(text[i - 1]) == word)
            --i;
    }
    return i;
}

std::pair<int, int> wordAt(QStringView text, int column)
{
    const int size = int(text.size());
    if (size == 0)
        return {0, 0};
    column = std::clamp(column, 0, size);
    // the character right of the column, or left of it at the line's end or before a blank
    int at = std::min(column, size - 1);
    // In "ab cd" column 2 is on the blank but touches "ab", so "ab" is chosen. With two blanks
    // between the words, column 3 has a blank on both sides and gives the run of blanks, [2, 4).
    if (at > 0 && (column == size || classOf(text[at]) == CharClass::Blank) && classOf(text[at - 1]) != CharClass::Blank)
        at = column - 1;
    const CharClass word = classOf(text[at]);
    int first = at;
    int last = at + 1;
    while (first > 0 && classOf(text[first - 1]) == word)
        --first;
    while (last < size && classOf(text[last]) == word)
        ++last;
    return {first, last};
}

} // namespace kavro::ui::memo_words
