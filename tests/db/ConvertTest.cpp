/*
 * Pins down the conversions between date-times, numbers and text through plain function calls,
 * with no database: day counts start at 30 December 1899, text uses the decimal comma, and
 * unreadable numbers raise EConvertError.
 */
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace kavro;

TEST(Convert, DayCountsMatchTheModulesCalendar)
{
    EXPECT_DOUBLE_EQ(toDays(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // The whole part counts days from 30 December 1899 and the fraction is the share of the day
    // gone by: 1 January 1900 is day 2, and noon adds 0.5.
    EXPECT_DOUBLE_EQ(toDays(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_DOUBLE_EQ(toDays(QDateTime(QDate(2025, 3, 10), QTime(3, 0))), 45726.125);
    EXPECT_EQ(fromDays(45726.125), QDateTime(QDate(2025, 3, 10), QTime(3, 0)));
    // 23:59:59 is 86399/86400 of a day, which no double holds exactly, so fromDays must round to
    // get the same second back.
    EXPECT_EQ(fromDays(toDays(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)))),
              QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
}

TEST(Convert, FormatsDatesAndNumbersTheModulesWay)
{
    EXPECT_EQ(formatShortDate(QDate(2025, 3, 1)), "01/03/2025");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2025, 3, 1), QTime(0, 0))), "01/03/2025");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2025, 3, 1), QTime(8, 5, 9))), "01/03/2025 08:05:09");
    EXPECT_EQ(formatFloat(1001.0), "1001");
    EXPECT_EQ(formatFloat(-3.0), "-3");
    EXPECT_EQ(formatFloat(12.5), "12,5");
}

TEST(Convert, ReadsNumbersAndRefusesTheRest)
{
    EXPECT_DOUBLE_EQ(strToFloat(" 1001 "), 1001.0);
    EXPECT_DOUBLE_EQ(strToFloat("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(strToFloat("12.5"), 12.5);
    for (const char* bad : {"", "abc", "12a", "1,2,3"})
        EXPECT_THROW(strToFloat(QString::fromUtf8(bad)), EConvertError) << bad;
    EXPECT_EQ(strToInt("42"), 42);
    EXPECT_THROW(strToInt("4.2"), EConvertError);
    try {
        strToFloat("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'abc' não é um valor de ponto flutuante válido");
    }
}

TEST(Convert, CaseChangesOnlyTheLettersAToZ)
{
    EXPECT_EQ(asciiUpper(QStringLiteral("frigorífico são joão ltda")), QStringLiteral("FRIGORíFICO SãO JOãO LTDA"));
    EXPECT_EQ(asciiLower(QStringLiteral("ÁGUA Clara")), QStringLiteral("Água clara"));
}

TEST(Convert, DisplayPatternsUseTheModulesSeparators)
{
    struct Case { const char* pattern; double value; const char* text; };
    // In a pattern the comma asks for grouping and the point marks the decimals, while the output
    // swaps them: 1234.5 with ,0.00 gives 1.234,50. A # digit is dropped when not needed, so 2
    // with 0.## shows no separator.
    for (const Case& c : {Case{"Total:,0", 0, "Total:0"}, Case{"Total:,0", 1234, "Total:1.234"},
                          Case{"Total:,0", 1234567, "Total:1.234.567"}, Case{",0.00", 1234.5, "1.234,50"},
                          Case{"0.##", 2.5, "2,5"}, Case{"0.##", 2, "2"}, Case{",0.000", -12.3456, "-12,346"},
                          Case{"#,##0.00 kg", 0.456, "0,46 kg"}})
        EXPECT_EQ(formatFloatPattern(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text)) << c.pattern;
}
