/*
 * Builds the array's text in two passes: the first adds up the exact length, the second fills a
 * buffer allocated once at that length. Both passes rely on the same needsEscape test, so the
 * sizing and the writing have to change together.
 */
#include "TextList.h"

namespace kavro::db {

namespace {
constexpr bool needsEscape(char16_t c)
{
    return c == u'"' || c == u'\\' || c < 0x20;
}

// Writes `text` as a JSON string at `out`; returns the end of what it wrote.
QChar* writeJsonString(QChar* out, QStringView text)
{
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    *out++ = u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!needsEscape(u)) {
            *out++ = c;
        } else if (u == u'"' || u == u'\\') {
            *out++ = u'\\';
            *out++ = c;
        } else {
            // control characters are written as escapes, as JSON requires
            for (const char16_t e : {u'\\', u'u', u'0', u'0', kHex[u >> 4], kHex[u & 0xf]})
                *out++ = e;
        }
    }
    *out++ = u'"';
    return out;
}

// Escaping adds 5 units for a control character (one becomes six) and 1 for a quote or backslash.
// The three characters a, quote, newline take 3 + 2 + 1 + 5 = 11.
qsizetype jsonStringSize(QStringView text)
{
    qsizetype size = text.size() + 2;
    for (const QChar c : text)
        if (needsEscape(c.unicode()))
            size += c.unicode() < 0x20 ? 5 : 1;
    return size;
}
} // namespace

QString jsonTextArray(std::span<const QStringView> texts)
{
    // Two brackets and the commas between; without the empty case the comma count would be -1, one
    // unit short for "[]".
    qsizetype size = 2 + (texts.empty() ? 0 : qsizetype(texts.size()) - 1);
    for (const QStringView text : texts)
        size += jsonStringSize(text);
    QString json(size, Qt::Uninitialized);
    QChar* out = json.data();
    *out++ = u'[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i)
            *out++ = u',';
        out = writeJsonString(out, texts[i]);
    }
    *out++ = u']';
    Q_ASSERT(out == json.data() + json.size());
    return json;
}

} // namespace kavro::db
