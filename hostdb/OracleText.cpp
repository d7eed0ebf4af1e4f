/*
 * Pads text and builds or takes apart Oracle-style error messages, working on plain strings with
 * no database handle. The two message builders write the "ORA-nnnnn: " prefix that errorWording
 * later looks for, so both sides have to agree on its shape: five digits, a colon, one space.
 * Lengths in lpad are counted in UTF-8 characters through a table of byte offsets.
 */
#include "OracleText.h"

#include <cctype>
#include <vector>

namespace kavro::hostdb {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Byte offsets where each UTF-8 character starts (a stray continuation byte counts as part of
// the character before it, so no character is ever split).
std::vector<std::size_t> characterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The starts.empty() test makes offset 0 a start even when the text opens with a
        // continuation byte, so a non-empty text has at least one character.
        if (!isContinuation(static_cast<unsigned char>(text[i])) || starts.empty())
            starts.push_back(i);
    }
    return starts;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "ORA-" followed by five digits and a colon at `pos`.
bool isOracleCode(std::string_view text, std::size_t pos)
{
    // pos may equal the text's size, as after a final line break, where substr gives an empty
    // view. The length test keeps the reads up to pos + 9 in range.
    if (text.substr(pos, 4) != "ORA-" || pos + 10 > text.size())
        return false;
    for (std::size_t i = pos + 4; i < pos + 9; ++i) {
        if (!isDigit(text[i]))
            return false;
    }
    return text[pos + 9] == ':';
}

bool isApplicationError(std::string_view text, std::size_t pos)
{
    if (!isOracleCode(text, pos) || text.substr(pos + 4, 2) != "20")
        return false;
    // A letter or digit just before the code means it is the tail of a longer word, as in
    // "XORA-20001:", and does not count.
    return pos == 0 || !std::isalnum(static_cast<unsigned char>(text[pos - 1]));
}

} // namespace

std::optional<std::string> lpad(std::string_view text, long long length, std::string_view pad)
{
    if (text.empty() || pad.empty() || length < 1)
        return std::nullopt;
    const auto n = static_cast<std::size_t>(length);
    const auto starts = characterStarts(text);
    // starts[n] is the byte where the first character to drop begins: "ação" has starts 0, 1, 3,
    // 5, so length 2 keeps 3 bytes, "aç". With equal counts starts[n] would be past the end, hence
    // the separate case.
    if (starts.size() >= n)
        return std::string(text.substr(0, n == starts.size() ? text.size() : starts[n]));

    const auto padStarts = characterStarts(pad);
    std::string result;
    // Whole pads first, then a part of one: "7" to length 6 with "ab" misses 5, giving "ab", "ab",
    // "a" and then "7". The pad is not empty, so each round lowers the count.
    std::size_t missing = n - starts.size();
    while (missing > 0) {
        if (missing >= padStarts.size()) {
            result += pad;
            missing -= padStarts.size();
        } else {
            result += pad.substr(0, padStarts[missing]);
            missing = 0;
        }
    }
    result += text;
    return result;
}

std::string errorWording(std::string_view message)
{
    std::size_t start = std::string_view::npos;
    for (std::size_t i = message.find("ORA-"); i != std::string_view::npos;
         i = message.find("ORA-", i + 1)) {
        if (isApplicationError(message, i)) {
            start = i;
            break;
        }
    }
    if (start == std::string_view::npos)
        return std::string(message);

    // Ten is the length of "ORA-20001:". Just one space after it is dropped; further ones belong
    // to the text.
    std::size_t textStart = start + 10;
    if (textStart < message.size() && message[textStart] == ' ')
        ++textStart;
    // The text runs up to the first following line that opens with an Oracle code: the error
    // stack ("ORA-06512: at line 31" and the like).
    std::size_t end = message.size();
    for (std::size_t nl = message.find('\n', textStart); nl != std::string_view::npos;
         nl = message.find('\n', nl + 1)) {
        if (isOracleCode(message, nl + 1)) {
            end = nl;
            // Drops the carriage return of a CRLF line end. The first test keeps end from falling
            // below textStart, which would wrap the unsigned length below.
            if (end > textStart && message[end - 1] == '\r')
                --end;
            break;
        }
    }
    return std::string(message.substr(textStart, end - textStart));
}

std::string applicationErrorMessage(long long code, std::string_view text)
{
    if (code < -20999 || code > -20000)
        return "ORA-21000: error number argument to raise_application_error of "
               + std::to_string(code) + " is out of range";
    return "ORA-" + std::to_string(-code) + ": " + std::string(text);
}

std::string oracleErrorMessage(long long code, std::string_view text)
{
    // The sign is dropped and short codes are filled with zeros: -54 becomes "00054". Without the
    // five digits isOracleCode would not recognise the message.
    std::string digits = std::to_string(code < 0 ? -code : code);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    return "ORA-" + digits + ": " + std::string(text);
}

} // namespace kavro::hostdb
