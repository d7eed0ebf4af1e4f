/*
 * Checks how ParamList reads NAME=value lines, looks them up, changes them and writes them back as
 * text.
 */
#include "platform/db/ParamList.h"

#include <gtest/gtest.h>

using kavro::db::ParamList;

TEST(ParamList, LooksUpNamesWithoutRegardToCaseAndFirstWins)
{
    const auto params = ParamList::fromText(QStringLiteral("USER NAME=kavro\r\nLanguage=3\r\nLANGUAGE=2\r\nEMPTY=\r\nBARE\r\n"));
    EXPECT_EQ(params.lines().size(), 4 + 1);
    EXPECT_EQ(params.value("user name"), "kavro");
    EXPECT_EQ(params.value("LANGUAGE"), "3");
    // Only find tells a name with an empty value from an absent one; value gives an empty string
    // for both.
    ASSERT_TRUE(params.find("empty").has_value());
    EXPECT_EQ(*params.find("empty"), "");
    ASSERT_TRUE(params.find("bare").has_value());
    EXPECT_FALSE(params.find("missing").has_value());
    EXPECT_EQ(params.value("missing"), "");
}

TEST(ParamList, ValueKeepsEverythingAfterTheFirstEqualsSign)
{
    const auto params = ParamList::fromText(QStringLiteral("PASSWORD=a=b= c\n"));
    EXPECT_EQ(params.value("PASSWORD"), "a=b= c");
}

TEST(ParamList, TextRoundTripsWithCrLf)
{
    const auto params = ParamList::fromText(QStringLiteral("A=1\nB=2"));
    // LF input comes out as CR LF, and the last line gains the ending it lacked.
    EXPECT_EQ(params.text(), "A=1\r\nB=2\r\n");
    EXPECT_TRUE(ParamList::fromText(QString()).isEmpty());
    EXPECT_EQ(ParamList::fromText(QString()).text(), "");
}

TEST(ParamList, SetValueReplacesTheFirstOrAppends)
{
    auto params = ParamList::fromText(QStringLiteral("A=1\na=2\n"));
    params.setValue("A", "9");
    params.setValue("B", "3");
    // The line a=2 stays as it was, though a lookup stops at A=9 before it.
    EXPECT_EQ(params.text(), "A=9\r\na=2\r\nB=3\r\n");
}
