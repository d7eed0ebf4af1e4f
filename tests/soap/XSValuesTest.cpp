// Decimals and date-times in XML Schema's lexical forms: what is taken, how it is written back,
// and what is refused.

#include <platform/soap/SoapError.h>
#include <platform/soap/XSValues.h>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kavro::soap;

// Each text is parsed and written back, and the canonical form keeps the value but not its
// spelling. It drops a plus sign, outer blanks, needless zeros, a bare point and the sign of zero:
// "007.0100" comes back as "7.01".
TEST(TXSDecimal, WritesTheCanonicalFormOfEveryLexicalForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12.50", "12.5"},
        {"+7", "7"},
        {"-0.000", "0"},
        {".5", "0.5"},
        {"007.0100", "7.01"},
        {" 3.14 ", "3.14"},
        {"-12345678901234567890.123456789", "-12345678901234567890.123456789"},
        {"5.", "5"},
    };
    for (const auto& [text, canonical] : cases)
        EXPECT_EQ(TXSDecimal(QString::fromLatin1(text)).NativeToXS(), canonical) << text;
    EXPECT_EQ(TXSDecimal().NativeToXS(), "0");
    // Equality goes by value, so a trailing zero does not make two decimals differ.
    EXPECT_EQ(TXSDecimal(u"1.10"), TXSDecimal(u"1.1"));
}

TEST(TXSDecimal, RefusesWhatIsNotADecimal)
{
    // A lone point has no digit. Exponents and the names INF and NaN belong to xs:double, not to
    // xs:decimal.
    for (const char* text : {"", ".", "1e5", "1,5", "--1", "12a", "INF", "NaN", "1 000"})
        EXPECT_THROW(TXSDecimal(QString::fromLatin1(text)), ESOAPError) << text;
    EXPECT_THROW(TXSDecimal(QString(65, u'9')), ESOAPError) << "more digits than a decimal holds";
}

TEST(TXSDateTime, WritesBackWhatItReads)
{
    // Fractions keep seven digits but lose trailing zeros, a zero offset is written as Z, and
    // 24:00:00 becomes midnight of the next day, which here also changes the year.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-05-01T10:20:30", "2024-05-01T10:20:30"},
        {"2024-05-01T10:20:30Z", "2024-05-01T10:20:30Z"},
        {"2024-05-01T10:20:30.1234567-03:00", "2024-05-01T10:20:30.1234567-03:00"},
        {"2024-05-01T10:20:30.500+00:00", "2024-05-01T10:20:30.5Z"},
        {"2024-12-31T24:00:00", "2025-01-01T00:00:00"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(TXSDateTime(QString::fromLatin1(text)).NativeToXS(), written) << text;
    EXPECT_EQ(TXSDateTime().NativeToXS(), "0001-01-01T00:00:00");
}

TEST(TXSDateTime, RefusesWhatIsNotADateTime)
{
    // Hour 24 is taken only as 24:00:00, so 24:00:01 is refused. February 30 has the right form
    // but is no calendar day.
    for (const char* text :
         {"2024-02-30T10:00:00", "2024-05-01", "2024-05-01 10:20:30", "2024-05-01T25:00:00", "2024-05-01T10:60:00",
          "2024-05-01T10:20:30+15:00", "2024-05-01T10:20:30-03:5", "2024-05-01T24:00:01", "24-05-01T10:20:30", ""})
        EXPECT_THROW(TXSDateTime(QString::fromLatin1(text)), ESOAPError) << text;
}

TEST(TXSDateTime, ConvertsToAndFromQtDateTimes)
{
    const TXSDateTime brasilia(u"2024-05-01T10:20:30.25-03:00");
    EXPECT_EQ(brasilia.offsetSeconds(), -3 * 3600);
    // 10:20:30.25 at three hours behind UTC is 13:20:30.250 in UTC.
    EXPECT_EQ(brasilia.toDateTime().toUTC(), QDateTime(QDate(2024, 5, 1), QTime(13, 20, 30, 250), Qt::UTC));
    EXPECT_EQ(TXSDateTime::fromDateTime(brasilia.toDateTime()).NativeToXS(), "2024-05-01T10:20:30.25-03:00");
    // A QDateTime built without a zone is in local time; it must be written with no suffix, not
    // with the machine's offset.
    const TXSDateTime local = TXSDateTime::fromDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    EXPECT_EQ(local.NativeToXS(), "2024-05-01T08:00:00");
    EXPECT_FALSE(local.offsetSeconds());
}
