#pragma once
// Wall-clock readings from 1899 to 2099 with their day counts worked out by hand, for the tests
// of every path a date-time takes through the module's day count. In America/Sao_Paulo they
// cross 1899's local mean time (-3:06:28), the end of it in 1914, Brazil's first daylight-saving
// change (1931-10-03 11:00 became 12:00), readings the zone skipped (midnight became 01:00 on
// 1985-11-02 and 2018-11-04) and one it saw twice (2019-02-16 23:30, when 2019-02-17 00:00 went
// back to 23:00). The suite runs in UTC and in America/Sao_Paulo.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace kavro::test {

struct DayCountReading {
    QDate date;
    QTime time;
    double days;
    // The local zone saw this reading (in some zone it may not have: a skipped hour).
    bool seenLocally() const { return QDateTime(date, time).isValid(); }
    QString text() const { return date.toString(Qt::ISODate) + u' ' + time.toString(QStringLiteral("HH:mm:ss.zzz")); }
};

inline const std::vector<DayCountReading>& dayCountReadings()
{
    static const std::vector<DayCountReading> readings = {
        {QDate(1899, 12, 30), QTime(0, 0), 0.0},
        {QDate(1899, 12, 30), QTime(12, 0), 0.5},
        {QDate(1899, 12, 31), QTime(6, 0), 1.25},
        {QDate(1913, 12, 31), QTime(23, 0), 5114 + 23.0 / 24},
        {QDate(1914, 1, 1), QTime(0, 0), 5115.0},
        {QDate(1931, 10, 3), QTime(11, 30), 11599 + 11.5 / 24},
        {QDate(1931, 10, 3), QTime(12, 0), 11599.5},
        {QDate(1985, 11, 2), QTime(0, 0), 31353.0},
        {QDate(1985, 11, 2), QTime(0, 30), 31353 + 0.5 / 24},
        {QDate(2018, 11, 4), QTime(0, 0), 43408.0},
        {QDate(2018, 11, 4), QTime(0, 45, 30), 43408 + 2730.0 / 86400},
        {QDate(2018, 11, 4), QTime(1, 0), 43408 + 1.0 / 24},
        {QDate(2019, 2, 16), QTime(23, 30), 43512 + 23.5 / 24},
        {QDate(2023, 3, 15), QTime(12, 0), 45000.5},
        {QDate(2025, 1, 1), QTime(8, 30, 15, 250), 45658 + (8 * 3600 + 30 * 60 + 15.25) / 86400},
        {QDate(2099, 12, 31), QTime(23, 59, 59, 999), 73050 + 86399.999 / 86400},
    };
    return readings;
}

// A day count as exactly as the module keeps one: to the millisecond.
inline ::testing::AssertionResult sameDayCount(double expected, double actual)
{
    if (std::abs(expected - actual) * 86400000.0 < 0.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "day count " << QString::number(actual, 'f', 9).toStdString() << ", expected "
                                         << QString::number(expected, 'f', 9).toStdString() << " ("
                                         << std::abs(expected - actual) * 86400.0 << " s apart)";
}

} // namespace kavro::test
