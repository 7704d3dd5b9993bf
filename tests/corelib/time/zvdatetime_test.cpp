// Date-times in UTC and at fixed offsets: nothing here reads the time zone.
#include "time/zvdatetime.h"
#include "time/zvdatetime_p.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr zvint64 msecsPerDay = 86400000;

// Packs a date into one signed number that reads as its digits. Month and day take the sign of the
// year: -292275056-05-17 gives -2922750560517, where plain addition would give -2922750559483. The
// result is 64 bits wide because large years leave int.
zvint64 ymd(const ZvDate &d)
{
    int y, m, day;
    d.getDate(&y, &m, &day);
    return zvint64(y) * 10000 + (y < 0 ? -1 : 1) * (m * 100 + day);
}

TEST(ZvDateTime, DefaultIsNullInvalidAndEqualToInvalid)
{
    const ZvDateTime null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isValid());
    EXPECT_EQ(null.timeSpec(), Vela::LocalTime);
    EXPECT_TRUE(null.date().isNull());
    EXPECT_FALSE(null.time().isValid());
    EXPECT_EQ(null.offsetFromUtc(), 0);

    const ZvDateTime invalidUtc(ZvDate(), ZvTime(3, 0), Vela::UTC);
    const ZvDateTime invalidFixed(ZvDate(), ZvTime(3, 0), Vela::FixedOffset, 3600);
    // Invalid values are equal to each other whatever their spec, offset or time of day.
    EXPECT_TRUE(null == invalidUtc);
    EXPECT_TRUE(invalidUtc == invalidFixed);
    EXPECT_FALSE(null == ZvDateTime(ZvDate(2000, 1, 1), ZvTime(0, 0), Vela::UTC));
    EXPECT_FALSE(ZvDateTime(ZvDate(2000, 1, 1), ZvTime(0, 0), Vela::UTC) == null);
}

TEST(ZvDateTime, PartValidity)
{
    // A date without a valid time is its midnight.
    const ZvDateTime midnight(ZvDate(2020, 5, 17), ZvTime(), Vela::UTC);
    EXPECT_TRUE(midnight.isValid());
    EXPECT_EQ(midnight.time().msecsSinceStartOfDay(), 0);
    // 2440588 is the Julian day of 1970-01-01, so the difference counts days from the epoch.
    EXPECT_EQ(midnight.toMSecsSinceEpoch(), (ZvDate(2020, 5, 17).toJulianDay() - 2440588) * msecsPerDay);

    // A time without a date keeps only the time.
    const ZvDateTime onlyTime(ZvDate(), ZvTime(13, 14, 15), Vela::UTC);
    EXPECT_FALSE(onlyTime.isNull());
    EXPECT_FALSE(onlyTime.isValid());
    EXPECT_TRUE(onlyTime.date().isNull());
    EXPECT_EQ(onlyTime.time().msecsSinceStartOfDay(), ZvTime(13, 14, 15).msecsSinceStartOfDay());
}

TEST(ZvDateTime, MillisecondsBeforeTheEpochUseFloorDivision)
{
    // Truncating -1 / 86400000 would give day 0 and a time of -1 ms. The floor gives day -1 with
    // 86399999 ms left over, the last millisecond of 1969.
    const ZvDateTime t = [] {
        ZvDateTime v(ZvDate(1970, 1, 1), ZvTime(0, 0), Vela::UTC);
        v.setMSecsSinceEpoch(-1);
        return v;
    }();
    EXPECT_TRUE(t.isValid());
    EXPECT_EQ(ymd(t.date()), 19691231);
    EXPECT_EQ(t.time().msecsSinceStartOfDay(), ZvTime(23, 59, 59, 999).msecsSinceStartOfDay());
    EXPECT_EQ(t.toMSecsSinceEpoch(), -1);
}

TEST(ZvDateTime, SpecsAreNormalised)
{
    const ZvDate date(2001, 9, 9);
    const ZvTime time(1, 46, 40);
    // An offset of zero is stored as UTC, so code that looks for FixedOffset will not see it here.
    EXPECT_EQ(ZvDateTime(date, time, Vela::FixedOffset, 0).timeSpec(), Vela::UTC);
    // 2001-09-09 01:46:40 UTC is one billion seconds after the epoch.
    EXPECT_EQ(ZvDateTime(date, time, Vela::FixedOffset, 0).toMSecsSinceEpoch(), 1000000000000LL);
    EXPECT_EQ(ZvDateTime(date, time, Vela::TimeZone).timeSpec(), Vela::LocalTime);
    EXPECT_EQ(ZvDateTime(date, time, Vela::UTC, 3600).offsetFromUtc(), 0) << "UTC ignores the offset";

    const ZvDateTime east(date, time, Vela::FixedOffset, 3600);
    EXPECT_EQ(east.timeSpec(), Vela::FixedOffset);
    EXPECT_EQ(east.offsetFromUtc(), 3600);
    // The reading is ahead of UTC by the offset, so the offset is subtracted to get the moment.
    EXPECT_EQ(east.toMSecsSinceEpoch(), 1000000000000LL - 3600000);
}

TEST(ZvDateTime, FixedOffsetConversions)
{
    const ZvDateTime utc(ZvDate(2001, 9, 9), ZvTime(1, 46, 40), Vela::UTC);
    // 19:46:40 at six hours behind UTC is 01:46:40 UTC on the next day, the same moment as the
    // value above.
    ZvDateTime west(ZvDate(2001, 9, 8), ZvTime(19, 46, 40), Vela::FixedOffset, -6 * 3600);
    EXPECT_TRUE(west == utc);
    EXPECT_EQ(utc.msecsTo(west), 0);
    EXPECT_EQ(west.toTimeSpec(Vela::UTC).toMSecsSinceEpoch(), 1000000000000LL);
    EXPECT_EQ(west.toTimeSpec(Vela::UTC).time().hour(), 1);

    // Sets the moment and keeps the offset, so the epoch reads as 18:00 on the day before.
    west.setMSecsSinceEpoch(0);
    EXPECT_EQ(ymd(west.date()), 19691231);
    EXPECT_EQ(west.time().hour(), 18);
    EXPECT_EQ(west.offsetFromUtc(), -6 * 3600);

    // Reinterpreting keeps the reading; the moment moves by the offset.
    ZvDateTime reread = west;
    reread.setTimeSpec(Vela::UTC);
    EXPECT_EQ(reread.time().hour(), 18);
    EXPECT_EQ(reread.toMSecsSinceEpoch(), -6 * 3600000LL);
    // 18:00 at -6 hours is the epoch itself, while 18:00 UTC on that day comes six hours earlier,
    // so the distance is negative.
    EXPECT_EQ(west.msecsTo(reread), -6 * 3600000LL);
}

TEST(ZvDateTime, MsecsToWithInvalidIsZero)
{
    const ZvDateTime a(ZvDate(2000, 1, 1), ZvTime(0, 0), Vela::UTC);
    const ZvDateTime b(ZvDate(2000, 1, 2), ZvTime(0, 0), Vela::UTC);
    EXPECT_EQ(a.msecsTo(b), msecsPerDay);
    EXPECT_EQ(b.msecsTo(a), -msecsPerDay);
    // As with dates, 0 is also the answer when one side is invalid.
    EXPECT_EQ(a.msecsTo(ZvDateTime()), 0);
    EXPECT_EQ(ZvDateTime().msecsTo(a), 0);
}

using P = ZvDateTimePrivate;

// Counts beyond 56 bits and fixed offsets need the shared long form; copies
// share it and separate on change.
TEST(ZvDateTime, LongFormSharingAndCopyOnWrite)
{
    // Year 3,000,000 lies about 9.5e16 ms after the epoch, past the short form's limit of 2^55,
    // about 3.6e16, but well inside 64 bits.
    const ZvDate farDate(3000000, 1, 1);
    ZvDateTime far(farDate, ZvTime(12, 0), Vela::UTC);
    ASSERT_TRUE(far.isValid());
    EXPECT_FALSE(P::isShort(far));
    EXPECT_EQ(ymd(far.date()), 30000000101LL);
    EXPECT_EQ(far.toMSecsSinceEpoch(), (farDate.toJulianDay() - 2440588) * msecsPerDay + 12 * 3600000LL);

    ZvDateTime shared = far;
    EXPECT_EQ(P::longData(far), P::longData(shared));
    // The copy adds a reference and does not duplicate the data. These checks read the count
    // directly, so an additional copy of far before this line would change it.
    EXPECT_EQ(P::longData(far)->ref, 2);
    shared.setMSecsSinceEpoch(0);
    // The changed copy may take either form, but it must no longer point at the data of the
    // original.
    EXPECT_TRUE(P::isShort(shared) || P::longData(shared) != P::longData(far));
    // Detaching has to give back the copy's reference; the original's date is then checked to be
    // untouched.
    EXPECT_EQ(P::longData(far)->ref, 1);
    EXPECT_EQ(ymd(far.date()), 30000000101LL);
    EXPECT_EQ(shared.toMSecsSinceEpoch(), 0);

    // The count is small here; it is the offset alone that forces the long form.
    const ZvDateTime fixed(ZvDate(2000, 1, 1), ZvTime(0, 0), Vela::FixedOffset, 60);
    EXPECT_FALSE(P::isShort(fixed));
    ZvDateTime fixedCopy = fixed;
    EXPECT_EQ(P::longData(fixed), P::longData(fixedCopy));
    // Changing the spec separates the copy but leaves it in the long form for now, which the
    // comparison of the long data relies on.
    fixedCopy.setTimeSpec(Vela::UTC);
    EXPECT_NE(P::longData(fixed), P::longData(fixedCopy));
    EXPECT_EQ(fixed.timeSpec(), Vela::FixedOffset);
    EXPECT_EQ(fixed.offsetFromUtc(), 60);

    // A long UTC value whose count fits shrinks back into the word on copy.
    const ZvDateTime shrunk = fixedCopy;
    EXPECT_TRUE(P::isShort(shrunk));
    EXPECT_TRUE(shrunk == fixedCopy);

    ZvDateTime moved = std::move(fixedCopy);
    EXPECT_EQ(moved.timeSpec(), Vela::UTC);
    ZvDateTime assigned;
    // Assigns a long value over a short one, a change of form within the same object.
    assigned = far;
    EXPECT_TRUE(assigned == far);
}

TEST(ZvDateTime, ShortFormForLocalAndUtc)
{
    EXPECT_TRUE(P::isShort(ZvDateTime(ZvDate(2000, 1, 1), ZvTime(0, 0), Vela::UTC)));
    EXPECT_TRUE(P::isShort(ZvDateTime()));
    // The short form holds a signed 56-bit count, from -2^55 to 2^55 - 1; each end is tried
    // together with its neighbour outside.
    EXPECT_TRUE(P::fitsShort((zvint64(1) << 55) - 1));
    EXPECT_TRUE(P::fitsShort(-(zvint64(1) << 55)));
    EXPECT_FALSE(P::fitsShort(zvint64(1) << 55));
    EXPECT_FALSE(P::fitsShort(-(zvint64(1) << 55) - 1));
}

// Dates whose start does not fit a 64-bit millisecond count make an
// invalid date-time instead of an overflowing count.
TEST(ZvDateTime, DatesBeyondTheCountAreInvalid)
{
    // The last valid date is about 784 billion days from the epoch, or 6.8e19 ms, while a 64-bit
    // count ends near 9.2e18.
    const ZvDateTime last(ZvDate(INT_MAX, 12, 31), ZvTime(0, 0), Vela::UTC);
    EXPECT_FALSE(last.isValid());
    const ZvDateTime first(ZvDate(INT_MIN, 1, 1), ZvTime(0, 0), Vela::UTC);
    EXPECT_FALSE(first.isValid());
    // The last day whose midnight still fits the count; it starts 25,975,807 ms before LLONG_MAX.
    const ZvDateTime fits(ZvDate::fromJulianDay(106754431755LL), ZvTime(0, 0), Vela::UTC);
    EXPECT_TRUE(fits.isValid());
}

// The lowest and highest counts still split into a date and a time; a
// value whose parts or instant do not fit is invalid, never a wrong reading.
TEST(ZvDateTime, EndsOfTheCount)
{
    // The first day whose midnight fits. The lowest count falls on the day before it, so that day
    // is reachable only in its later part.
    const ZvDate firstDay = ZvDate::fromJulianDay(-106749550579LL);
    ASSERT_EQ(ymd(firstDay), -2922750560517LL);
    EXPECT_EQ(ZvDate(-292275056, 5, 17).toJulianDay(), firstDay.toJulianDay());
    const ZvDate lastDay = ZvDate::fromJulianDay(106754431755LL);

    const ZvDateTime start = ZvDate(-292275056, 5, 17).startOfDay(Vela::UTC);
    ASSERT_TRUE(start.isValid());
    EXPECT_EQ(start.date().toJulianDay(), firstDay.toJulianDay());
    EXPECT_EQ(start.time().msecsSinceStartOfDay(), 0);
    EXPECT_EQ(start.toMSecsSinceEpoch(), (firstDay.toJulianDay() - 2440588) * msecsPerDay);

    // Sets the count directly, because the day holding the lowest count has no representable
    // midnight to build from.
    const auto utcAt = [](zvint64 msecs) {
        ZvDateTime v(ZvDate(1970, 1, 1), ZvTime(0, 0), Vela::UTC);
        v.setMSecsSinceEpoch(msecs);
        return v;
    };
    struct Case
    {
        zvint64 msecs;
        zvint64 date;
        ZvTime time;
    };
    // LLONG_MIN lies 25,975,808 ms before the midnight of 17 May, which leaves 60,424,192 ms of
    // the 16th, or 16:47:04.192. Splitting it must not go through that day's start, which would
    // overflow.
    const Case cases[] = {
        { LLONG_MIN, -2922750560516LL, ZvTime(16, 47, 4, 192) },
        { LLONG_MIN + 1, -2922750560516LL, ZvTime(16, 47, 4, 193) },
        { LLONG_MIN + 86399999, -2922750560517LL, ZvTime(16, 47, 4, 191) },
        { (firstDay.toJulianDay() - 2440588) * msecsPerDay - 1, -2922750560516LL, ZvTime(23, 59, 59, 999) },
        { LLONG_MAX, 2922789940817LL, ZvTime(7, 12, 55, 807) },
        { LLONG_MAX - 86399999, 2922789940816LL, ZvTime(7, 12, 55, 808) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.msecs);
        const ZvDateTime v = utcAt(c.msecs);
        ASSERT_TRUE(v.isValid());
        EXPECT_EQ(ymd(v.date()), c.date);
        EXPECT_EQ(v.time().msecsSinceStartOfDay(), c.time.msecsSinceStartOfDay());
        EXPECT_EQ(v.toMSecsSinceEpoch(), c.msecs);
    }
    EXPECT_EQ(utcAt(LLONG_MAX).date().toJulianDay(), lastDay.toJulianDay());
    EXPECT_EQ(utcAt(LLONG_MIN).msecsTo(utcAt(LLONG_MIN + 5)), 5);
    // The distance between the ends does not fit: it saturates.
    EXPECT_EQ(utcAt(LLONG_MIN).msecsTo(utcAt(LLONG_MAX)), LLONG_MAX);
    // The same in the other direction: the distance is held at the lowest value and does not wrap
    // round to a small one.
    EXPECT_EQ(utcAt(LLONG_MAX).msecsTo(utcAt(LLONG_MIN)), LLONG_MIN);

    // A fixed offset whose instant would leave the count makes the value invalid.
    // The first day starts 25,975,808 ms above the lowest count.
    EXPECT_FALSE(ZvDateTime(firstDay, ZvTime(0, 0), Vela::FixedOffset, 14 * 3600).isValid());
    // A positive offset moves the instant down. 14 hours are 50,400,000 ms, more than the
    // 25,975,808 available; the 7 hours below are 25,200,000 and just fit.
    EXPECT_FALSE(firstDay.startOfDay(Vela::FixedOffset, 14 * 3600).isValid());
    EXPECT_TRUE(firstDay.startOfDay(Vela::FixedOffset, 7 * 3600).isValid());
    // A negative offset moves the instant up, away from the lower end, so the same midnight is
    // valid and lies one hour after the UTC one.
    const ZvDateTime west(firstDay, ZvTime(0, 0), Vela::FixedOffset, -3600);
    ASSERT_TRUE(west.isValid());
    EXPECT_EQ(west.toMSecsSinceEpoch(), start.toMSecsSinceEpoch() + 3600000);
    // At 07:00 on the last day only 775,807 ms remain, so an hour added for the western offset
    // does not fit; the eastern one below subtracts an hour and does.
    EXPECT_FALSE(ZvDateTime(lastDay, ZvTime(7, 0), Vela::FixedOffset, -3600).isValid());
    EXPECT_TRUE(ZvDateTime(lastDay, ZvTime(7, 0), Vela::FixedOffset, 3600).isValid());
}

TEST(ZvDate, StartOfDayInUtcAndFixedOffset)
{
    const ZvDate day(2012, 12, 21);
    const ZvDateTime utc = day.startOfDay(Vela::UTC);
    EXPECT_TRUE(utc.isValid());
    EXPECT_EQ(utc.timeSpec(), Vela::UTC);
    EXPECT_EQ(utc.toMSecsSinceEpoch(), (day.toJulianDay() - 2440588) * msecsPerDay);
    const ZvDateTime fixed = day.startOfDay(Vela::FixedOffset, -3600);
    EXPECT_EQ(fixed.offsetFromUtc(), -3600);
    EXPECT_EQ(fixed.time().msecsSinceStartOfDay(), 0);
    // Midnight one hour west of UTC comes an hour after midnight UTC.
    EXPECT_EQ(utc.msecsTo(fixed), 3600000);

    EXPECT_FALSE(ZvDate().startOfDay(Vela::UTC).isValid());
    EXPECT_TRUE(ZvDate::fromJulianDay(-106749550579LL).startOfDay(Vela::UTC).isValid());
    EXPECT_TRUE(ZvDate::fromJulianDay(106754431755LL).startOfDay(Vela::UTC).isValid());
    // One day beyond each end: part of these days can be counted, but their start or their whole
    // length lies outside, so no start of day exists.
    EXPECT_FALSE(ZvDate::fromJulianDay(-106749550580LL).startOfDay(Vela::UTC).isValid());
    EXPECT_FALSE(ZvDate::fromJulianDay(106754431756LL).startOfDay(Vela::UTC).isValid());
    // Unlike the constructor, which turns this spec into LocalTime, startOfDay gives an invalid
    // value for it.
    EXPECT_FALSE(day.startOfDay(Vela::TimeZone).isValid());
}

TEST(ZvDateTime, CurrentDateTimeIsNow)
{
    const ZvDateTime now = ZvDateTime::currentDateTime();
    EXPECT_TRUE(now.isValid());
    EXPECT_EQ(now.timeSpec(), Vela::LocalTime);
    const zvint64 ms = now.toMSecsSinceEpoch();
    // Wide bounds, from 2020 to 2096, which catch a wrong unit such as seconds without depending
    // on the exact time of the run.
    EXPECT_GT(ms, 1600000000000LL);
    EXPECT_LT(ms, 4000000000000LL);
    // Changing the spec by conversion keeps the moment; only the reading may differ.
    EXPECT_EQ(now.toTimeSpec(Vela::UTC).toMSecsSinceEpoch(), ms);
}

} // namespace
