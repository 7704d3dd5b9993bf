/*
 * Checks dates and times of day as plain values: building them from parts, reading the parts back,
 * and stepping and measuring in days. Both kinds mark an invalid value by a number outside their
 * range, LLONG_MIN for a date and -1 for a failed time, and the tests look at that stored number
 * as well as at the validity queries. The cases gather around the ends of the ranges, the missing
 * year 0 and arguments large enough to overflow.
 */
#include "time/zvdatetime.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ZvDate, ConstructionAndJulianDay)
{
    EXPECT_EQ(ZvDate(1970, 1, 1).toJulianDay(), 2440588);
    EXPECT_EQ(ZvDate(1, 1, 1).toJulianDay(), 1721426);
    EXPECT_EQ(ZvDate(-1, 12, 31).toJulianDay(), 1721425);
    EXPECT_TRUE(ZvDate(2024, 2, 29).isValid());

    const struct
    {
        int y, m, d;
    } invalid[] = { { 2023, 2, 29 }, { 0, 6, 1 }, { 2023, 13, 1 }, { 2023, 6, 31 }, { 2023, 6, 0 } };
    for (const auto &c : invalid) {
        const ZvDate date(c.y, c.m, c.d);
        EXPECT_TRUE(date.isNull()) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_FALSE(date.isValid());
        // An invalid date keeps nothing of the parts it was given; it is the same null value as a
        // default one.
        EXPECT_EQ(date.toJulianDay(), LLONG_MIN);
    }
    EXPECT_TRUE(ZvDate().isNull());
    EXPECT_EQ(ZvDate().toJulianDay(), LLONG_MIN);
}

TEST(ZvDate, RangeEnds)
{
    const ZvDate first(INT_MIN, 1, 1);
    const ZvDate last(INT_MAX, 12, 31);
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(first.toJulianDay(), ZvDate::minJd());
    EXPECT_EQ(last.toJulianDay(), ZvDate::maxJd());
    // Stepping past either end gives a null date, with no clamping to the end.
    EXPECT_TRUE(last.addDays(1).isNull());
    EXPECT_TRUE(first.addDays(-1).isNull());
    EXPECT_TRUE(ZvDate::fromJulianDay(ZvDate::maxJd() + 1).isNull());
    EXPECT_TRUE(ZvDate::fromJulianDay(ZvDate::minJd() - 1).isNull());
    // The whole range spans about 1.57 trillion days, so the distance between two valid dates fits
    // 64 bits.
    EXPECT_EQ(first.daysTo(last), ZvDate::maxJd() - ZvDate::minJd());
}

TEST(ZvDate, AddDaysAndDaysTo)
{
    const ZvDate d(2024, 2, 28);
    int y, m, day;
    d.addDays(1).getDate(&y, &m, &day);
    // Packs the three parts into one readable number, so that a failure shows the whole date.
    EXPECT_EQ(y * 10000 + m * 100 + day, 20240229);
    d.addDays(2).getDate(&y, &m, &day);
    EXPECT_EQ(y * 10000 + m * 100 + day, 20240301);
    EXPECT_EQ(ZvDate(1, 1, 1).addDays(-1).toJulianDay(), ZvDate(-1, 12, 31).toJulianDay());
    // The span contains 29 February 2024, hence 366 days and not 365.
    EXPECT_EQ(d.daysTo(ZvDate(2025, 2, 28)), 366);
    EXPECT_EQ(ZvDate(2025, 2, 28).daysTo(d), -366);
    // A distance to or from a null date is 0, so a result of 0 does not prove the dates equal.
    EXPECT_EQ(d.daysTo(ZvDate()), 0);
    EXPECT_EQ(ZvDate().daysTo(d), 0);
    EXPECT_TRUE(ZvDate().addDays(1).isNull());
    // The day number is positive, so this sum would overflow 64 bits and has to be caught before
    // adding. The two sums after it fit 64 bits but land far below the first valid day.
    EXPECT_TRUE(d.addDays(LLONG_MAX).isNull());
    EXPECT_TRUE(d.addDays(LLONG_MIN).isNull());
    EXPECT_TRUE(ZvDate(-1, 1, 1).addDays(LLONG_MIN + 1).isNull());
}

TEST(ZvDate, GetDate)
{
    // Starting from 1 shows that a null date really stores zeros.
    int y = 1, m = 1, d = 1;
    ZvDate().getDate(&y, &m, &d);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 0);
    ZvDate(-753, 4, 21).getDate(&y, &m, &d);
    EXPECT_EQ(y, -753);
    EXPECT_EQ(m, 4);
    EXPECT_EQ(d, 21);
    ZvDate(2000, 1, 2).getDate(nullptr, nullptr, &d); // outputs are optional
    EXPECT_EQ(d, 2);
}

TEST(ZvTime, PartsAndValidity)
{
    // 3723004 is 3600000 + 2 * 60000 + 3 * 1000 + 4, that is 01:02:03.004. The valid counts are 0
    // to 86399999, and outside them each part reads -1.
    const struct
    {
        int msecs;
        bool valid;
        int h, m, s, ms;
    } cases[] = {
        { 0, true, 0, 0, 0, 0 },
        { 86399999, true, 23, 59, 59, 999 },
        { 3723004, true, 1, 2, 3, 4 },
        { -1, false, -1, -1, -1, -1 },
        { 86400000, false, -1, -1, -1, -1 },
        { INT_MIN, false, -1, -1, -1, -1 },
    };
    for (const auto &c : cases) {
        const ZvTime t = ZvTime::fromMSecsSinceStartOfDay(c.msecs);
        EXPECT_EQ(t.isValid(), c.valid) << c.msecs;
        EXPECT_EQ(t.hour(), c.h) << c.msecs;
        EXPECT_EQ(t.minute(), c.m) << c.msecs;
        EXPECT_EQ(t.second(), c.s) << c.msecs;
        EXPECT_EQ(t.msec(), c.ms) << c.msecs;
    }
    EXPECT_FALSE(ZvTime().isValid());
    EXPECT_TRUE(ZvTime().isNull());
}

TEST(ZvTime, SetHMS)
{
    ZvTime t;
    EXPECT_TRUE(t.setHMS(23, 59, 59, 999));
    EXPECT_EQ(t.msecsSinceStartOfDay(), 86399999);
    // Each row breaks one part only, by one step past its upper or lower limit.
    const struct
    {
        int h, m, s, ms;
    } invalid[] = { { 24, 0, 0, 0 }, { 0, 60, 0, 0 }, { 0, 0, 60, 0 }, { 0, 0, 0, 1000 },
                    { -1, 0, 0, 0 }, { 0, -1, 0, 0 }, { 0, 0, -1, 0 }, { 0, 0, 0, -1 } };
    for (const auto &c : invalid) {
        // Starts from a valid time, to show that a refused set does not keep the earlier value.
        ZvTime u(1, 2, 3, 4);
        EXPECT_FALSE(u.setHMS(c.h, c.m, c.s, c.ms)) << c.h << ":" << c.m << ":" << c.s << "." << c.ms;
        EXPECT_FALSE(u.isValid());
        EXPECT_TRUE(u.isNull()) << "a failed set stores -1";
    }
}

} // namespace
