/*
 * Checks that a date and time survive the trip through a day count, first with the conversion
 * functions alone and then through database columns on each backend. Both tests walk the same
 * table of readings, where an entry carries a day count with the date and time it stands for. Date
 * and time are compared apart from each other, because a QDateTime in local time cannot hold a
 * reading that the zone's clocks skipped.
 */
#include "DbFixture.h"
#include "support/DayCountTable.h"

#include "platform/core/Convert.h"

using namespace kavro;
using kavro::test::DbFixture;
using kavro::test::dayCountReadings;
using kavro::test::sameDayCount;

TEST(DayCount, EveryReadingComesBackAsItWasGiven)
{
    for (const auto& r : dayCountReadings()) {
        const QDateTime back = fromDays(r.days);
        EXPECT_EQ(back.date(), r.date) << r.text().toStdString();
        EXPECT_EQ(back.time(), r.time) << r.text().toStdString();
        EXPECT_TRUE(sameDayCount(r.days, toDays(back))) << r.text().toStdString();
        EXPECT_TRUE(sameDayCount(r.days, toDays(wallClock(r.date, r.time)))) << r.text().toStdString();
        if (r.seenLocally()) {
            EXPECT_EQ(back, QDateTime(r.date, r.time)) << r.text().toStdString() << ": a reading the zone saw is local time";
        }
    }
    // Below zero the fraction still counts forward from midnight: -1.25 is day -1, 29 December,
    // plus a quarter day, 06:00. Plain subtraction would give 28 December, 18:00.
    EXPECT_EQ(fromDays(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(toDays(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // This is about 9 microseconds short of midnight, so the rounding has to carry into the date
    // as well.
    EXPECT_EQ(fromDays(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0))) << "rounds up to the next midnight";
    EXPECT_DOUBLE_EQ(toDays(QDate(2018, 11, 4)), 43408.0);
    EXPECT_FALSE(fromDays(std::numeric_limits<double>::quiet_NaN()).isValid());
}

namespace {
class DayCountColumns : public test::OnEachBackend<DbFixture> {};
} // namespace

KAVRO_ON_EACH_BACKEND(DayCountColumns);

// A date-time column keeps the reading it is given, whether it arrives as a date-time, as the ISO
// text the database keeps, or (on the embedded database) as a day count.
TEST_P(DayCountColumns, GiveBackTheReadingTheyWereGiven)
{
    query(onServer() ? "create table momento(id numeric, contado timestamp(3), escrito timestamp(3))"
                     : "create table momento(id NUMBER, contado DATE, escrito DATE)")
        ->execSQL();
    auto insert = query("insert into momento values(:id, :contado, :escrito)");
    const auto& readings = dayCountReadings();
    // The index is stored as the id, so ordering by it later brings the rows back in step with the
    // readings.
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const auto& r = readings[i];
        insert->setParam("id", double(i));
        insert->setParam("contado", onServer() ? QVariant(fromDays(r.days)) : QVariant(r.days));
        insert->setParam("escrito", r.text());
        insert->execSQL();
    }

    auto read = query("select id, contado, escrito from momento order by id");
    read->open();
    ASSERT_EQ(read->recordCount(), int(readings.size()));
    for (const auto& r : readings) {
        for (const char* column : {"contado", "escrito"}) {
            const db::Field& field = read->fieldByName(column);
            const std::string where = r.text().toStdString() + " in " + column;
            EXPECT_EQ(field.asDateTime().date(), r.date) << where;
            EXPECT_EQ(field.asDateTime().time(), r.time) << where;
            EXPECT_TRUE(sameDayCount(r.days, field.asFloat())) << where;
        }
        read->next();
    }
}
