#pragma once
// Where the caret goes within one line of the memo: by character (a letter with its accents, a
// pair of surrogates, stays whole) and by word.

#include <QStringView>

#include <utility>

namespace kavro::ui::memo_words {

// The column after / before the character at the column (the column itself at the line's end / start).
int nextCharacter(QStringView text, int column);
int previousCharacter(QStringView text, int column);
// The column before the last code point ahead of the column: Backspace takes an accent off
// alone, a pair of surrogates whole.
int previousCodePoint(QStringView text, int column);
// The start of the next word (past the word the column is in and the blanks after it), or the
// start of the word the column is in or follows (past the blanks before it).
int nextWordStart(QStringView text, int column);
int previousWordStart(QStringView text, int column);
// The word (or run of blanks, or of punctuation) at the column, as [first, last).
std::pair<int, int> wordAt(QStringView text, int column);

} // namespace kavro::ui::memo_words
