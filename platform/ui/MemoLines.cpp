/*
 * Holds the text as a vector of lines without their breaks and converts it from and to plain text
 * and string lists. Reading accepts several kinds of break while writing joins with "\n" alone, so
 * the kind that was read is not kept. Clearing states touches no line: a state counts only while
 * its generation equals the current one.
 */
#include "MemoLines.h"

#include <algorithm>
#include <iterator>

namespace kavro::ui {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

bool holdsLineBreak(QStringView text)
{
    for (const QChar c : text)
        if (isLineBreak(c))
            return true;
    return false;
}

std::vector<MemoLine> linesOf(QStringView text)
{
    qsizetype breaks = 0;
    // A "\r\n" counts twice here, so the reserve may be too large but never too small.
    for (const QChar c : text)
        breaks += isLineBreak(c) ? 1 : 0;
    std::vector<MemoLine> lines;
    lines.reserve(std::size_t(breaks) + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c))
            continue;
        lines.push_back(MemoLine{text.sliced(start, i - start).toString()});
        // Skips the second half of a "\r\n", so "a\r\nb" gives two lines with no empty one between
        // them.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Added even when nothing follows the last break, so the result is never empty: an empty text
    // gives one empty line.
    lines.push_back(MemoLine{text.sliced(start).toString()});
    return lines;
}

MemoLines::MemoLines() : lines_(1) {}

int MemoLines::count() const
{
    // "a\nb" counts 2, "a\n" counts 1, and an empty text counts 0 although its size is 1.
    return lines_.back().text.isEmpty() ? size() - 1 : size();
}

QString MemoLines::text() const
{
    qsizetype length = size() - 1;
    for (const MemoLine& line : lines_)
        length += line.text.size();
    QString text;
    text.reserve(length);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += lines_[i].text;
    }
    return text;
}

QStringList MemoLines::list() const
{
    QStringList list;
    const int lines = count();
    list.reserve(lines);
    for (int i = 0; i < lines; ++i)
        list.append(lines_[std::size_t(i)].text);
    return list;
}

void MemoLines::setText(QStringView text)
{
    lines_ = linesOf(text);
}

void MemoLines::setList(const QStringList& list)
{
    std::vector<MemoLine> lines;
    lines.reserve(std::size_t(list.size()) + 1);
    for (const QString& text : list) {
        if (!holdsLineBreak(text)) {
            lines.push_back(MemoLine{text});
            continue;
        }
        std::vector<MemoLine> parts = linesOf(text);
        std::move(parts.begin(), parts.end(), std::back_inserter(lines));
    }
    // The empty line after the final break. The list "a", "b" therefore reads back as "a\nb\n",
    // and an empty list still leaves one line.
    lines.emplace_back();
    lines_ = std::move(lines);
}

LineState MemoLines::state(int index) const
{
    // The empty line after a final break is not counted, so it reads as Unchecked whatever was set
    // on it.
    if (index < 0 || index >= count())
        return LineState::Unchecked;
    const MemoLine& line = lines_[std::size_t(index)];
    return line.generation == generation_ ? line.state : LineState::Unchecked;
}

int MemoLines::tag(int index) const
{
    // Going through state() also checks the index before the line is touched.
    return state(index) == LineState::Unchecked ? 0 : lines_[std::size_t(index)].tag;
}

void MemoLines::setState(int index, LineState state, int tag)
{
    MemoLine& line = lines_[std::size_t(index)];
    line.state = state;
    line.generation = generation_;
    line.tag = tag;
}

std::vector<MemoLine> MemoLines::splice(int first, int count, std::vector<MemoLine> lines)
{
    // The range must lie within the lines, and at least one line must remain afterwards, because
    // count() reads the last one.
    const auto at = lines_.begin() + first;
    std::vector<MemoLine> removed(std::make_move_iterator(at), std::make_move_iterator(at + count));
    // the lines both have in common are moved in place; only the difference moves the rest
    const int common = std::min(count, int(lines.size()));
    // Putting 3 lines in place of 1 overwrites 1 and inserts 2; putting 1 in place of 3 overwrites
    // 1 and erases 2. Overwriting does not resize the vector, so `at` is still valid for the step
    // after it.
    std::move(lines.begin(), lines.begin() + common, at);
    if (count > common)
        lines_.erase(at + common, at + count);
    else
        lines_.insert(at + common, std::make_move_iterator(lines.begin() + common), std::make_move_iterator(lines.end()));
    return removed;
}

} // namespace kavro::ui
