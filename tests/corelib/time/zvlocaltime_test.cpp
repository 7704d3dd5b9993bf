// Local time through the C library, under fixed TZ values. POSIX rule
// strings are used so that no time-zone database needs to be installed.
#include "time/zvdatetime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char newYork[] = "EST5EDT,M3.2.0,M11.1.0";
const char berlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";
// Daylight-saving time starts at midnight on the first Sunday of October.
const char midnightGap[] = "<-03>3<-02>,M10.1.0/0,M2.3.0/0";

constexpr zvint64 msecsPerDay = 86400000;

// Works out the count by plain arithmetic, with no zone involved, so it can check the local-time
// code. 2440588 is the Julian day number of 1970-01-01; 2 January 1970 at 00:00 gives 1 *
// 86400000.
zvint64 utcMsecs(int y, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return (ZvDate(y, m, d).toJulianDay() - 2440588) * msecsPerDay + ((h * 60 + min) * 60 + s) * 1000LL + ms;
}

ZvDateTime local(int y, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return ZvDateTime(ZvDate(y, m, d), ZvTime(h, min, s, ms), Vela::LocalTime);
}

// Validity does not show in the result, so the tests check isValid() separately.
std::string reading(const ZvDateTime &dt)
{
    int y, m, d;
    dt.date().getDate(&y, &m, &d);
    const ZvTime t = dt.time();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, t.hour(), t.minute(), t.second(),
                  t.msec());
    return buf;
}

// Keeps the TZ of the caller and puts it back, but sets no zone itself: a test has to call
// useZone() before it relies on local time.
class LocalTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *old = std::getenv("TZ");
        hadTz = old != nullptr;
        // Copied now, since later setenv() calls may change what the pointer leads to.
        if (old)
            oldTz = old;
    }
    void TearDown() override
    {
        if (hadTz)
            setenv("TZ", oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void useZone(const char *tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }

    bool hadTz = false;
    std::string oldTz;
};

TEST_F(LocalTime, OffsetsInStandardAndDaylightTime)
{
    const struct
    {
        const char *tz;
        int y, m, d, h;
        int offset;
    } cases[] = {
        { "UTC0", 2021, 7, 1, 12, 0 },           { newYork, 2021, 1, 15, 12, -18000 },
        { newYork, 2021, 7, 1, 12, -14400 },     { berlin, 2021, 1, 15, 12, 3600 },
        { berlin, 2021, 7, 1, 12, 7200 },        { "<+0530>-5:30", 2021, 7, 1, 12, 19800 },
        { newYork, 1970, 1, 1, 0, -18000 },      { berlin, 1970, 1, 1, 0, 3600 },
        { newYork, 2037, 12, 31, 18, -18000 },
    };
    for (const auto &c : cases) {
        useZone(c.tz);
        const ZvDateTime dt = local(c.y, c.m, c.d, c.h, 0);
        ASSERT_TRUE(dt.isValid()) << c.tz << " " << c.y;
        EXPECT_EQ(dt.offsetFromUtc(), c.offset) << c.tz << " " << c.y << "-" << c.m;
        // The moment is the reading taken as UTC less the offset: 12:00 in New York in July is
        // 12:00 + 4 h = 16:00 UTC.
        EXPECT_EQ(dt.toMSecsSinceEpoch(), utcMsecs(c.y, c.m, c.d, c.h, 0) - c.offset * 1000LL) << c.tz;
        const ZvDateTime back = ZvDateTime::fromMSecsSinceEpoch(dt.toMSecsSinceEpoch());
        EXPECT_EQ(reading(back), reading(dt)) << c.tz;
        EXPECT_TRUE(back == dt);
    }
}

// When the clock jumps from 02:00 to 03:00, the readings 02:00 to 02:59 do not occur, while 01:59
// and 03:00 do. With midnightGap the missing hour is 00:00 to 00:59.
TEST_F(LocalTime, ReadingsInTheSpringGapAreInvalid)
{
    const struct
    {
        const char *tz;
        int y, m, d, h, min;
        bool valid;
    } cases[] = {
        { newYork, 2021, 3, 14, 1, 59, true }, { newYork, 2021, 3, 14, 2, 0, false },
        { newYork, 2021, 3, 14, 2, 30, false }, { newYork, 2021, 3, 14, 2, 59, false },
        { newYork, 2021, 3, 14, 3, 0, true },  { berlin, 2021, 3, 28, 2, 30, false },
        { berlin, 2021, 3, 28, 3, 0, true },   { midnightGap, 2021, 10, 3, 0, 0, false },
        { midnightGap, 2021, 10, 3, 0, 59, false }, { midnightGap, 2021, 10, 3, 1, 0, true },
    };
    for (const auto &c : cases) {
        useZone(c.tz);
        const ZvDateTime dt = local(c.y, c.m, c.d, c.h, c.min);
        EXPECT_EQ(dt.isValid(), c.valid) << c.tz << " " << c.h << ":" << c.min;
        // Such a value still is not null, though it has offset 0 and compares equal to a default
        // ZvDateTime.
        EXPECT_FALSE(dt.isNull());
        if (!c.valid) {
            EXPECT_EQ(dt.offsetFromUtc(), 0);
            EXPECT_TRUE(dt == ZvDateTime());
        }
    }
}

// In the autumn overlap one reading stands for two moments; the daylight
// hint learnt from the C library keeps them apart.
TEST_F(LocalTime, AutumnOverlapKeepsBothMoments)
{
    useZone(newYork);
    // 05:30 UTC less four hours and 06:30 UTC less five hours both read 01:30, so the reading
    // alone cannot tell the two apart.
    const zvint64 daylight = utcMsecs(2021, 11, 7, 5, 30);
    const zvint64 standard = utcMsecs(2021, 11, 7, 6, 30);
    const ZvDateTime first = ZvDateTime::fromMSecsSinceEpoch(daylight);
    const ZvDateTime second = ZvDateTime::fromMSecsSinceEpoch(standard);
    EXPECT_EQ(reading(first), "2021-11-07 01:30:00.000");
    EXPECT_EQ(reading(second), "2021-11-07 01:30:00.000");
    EXPECT_TRUE(first.isValid());
    EXPECT_TRUE(second.isValid());
    EXPECT_EQ(first.toMSecsSinceEpoch(), daylight);
    EXPECT_EQ(second.toMSecsSinceEpoch(), standard);
    EXPECT_EQ(first.offsetFromUtc(), -14400);
    EXPECT_EQ(second.offsetFromUtc(), -18000);
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first.msecsTo(second), 3600000);

    // A copy keeps its moment.
    const ZvDateTime copy = second;
    EXPECT_EQ(copy.toMSecsSinceEpoch(), standard);
    EXPECT_TRUE(copy == second);
}

TEST_F(LocalTime, StartOfDay)
{
    useZone(midnightGap);
    const ZvDateTime gapDay = ZvDate(2021, 10, 3).startOfDay();
    ASSERT_TRUE(gapDay.isValid());
    EXPECT_EQ(reading(gapDay), "2021-10-03 01:00:00.000");
    // The day has no 00:00. Its first reading is 01:00, already in daylight time two hours west of
    // UTC, so it starts at 03:00 UTC.
    EXPECT_EQ(gapDay.toMSecsSinceEpoch(), utcMsecs(2021, 10, 3, 3, 0));

    const ZvDateTime ordinary = ZvDate(2021, 10, 4).startOfDay();
    EXPECT_EQ(reading(ordinary), "2021-10-04 00:00:00.000");
    EXPECT_EQ(gapDay.msecsTo(ordinary), 23 * 3600000LL);

    useZone(newYork);
    const ZvDateTime springDay = ZvDate(2021, 3, 14).startOfDay();
    EXPECT_EQ(reading(springDay), "2021-03-14 00:00:00.000");
    EXPECT_EQ(springDay.offsetFromUtc(), -18000);
    // Midnight to midnight is 23 hours here, because the offset goes from -18000 to -14400 within
    // the day.
    EXPECT_EQ(springDay.msecsTo(ZvDate(2021, 3, 15).startOfDay()), 23 * 3600000LL);
}

TEST_F(LocalTime, StartOfDayIgnoresAnOffsetWithAWarning)
{
    useZone(berlin);
    const ZvDate day(2021, 6, 1);
    testing::internal::CaptureStderr();
    const ZvDateTime withOffset = day.startOfDay(Vela::LocalTime, 3600);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Ignoring offset (3600 seconds) passed with Vela::LocalTime\n");
    EXPECT_TRUE(withOffset == day.startOfDay());
    // The offset passed in leaves no trace: June in Berlin gives 7200 and not 3600. An offset of
    // 0, tried below, brings no warning.
    EXPECT_EQ(withOffset.offsetFromUtc(), 7200);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(day.startOfDay(Vela::LocalTime, 0) == ZvDateTime());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Before 1970 the C library is not asked: the standard offset only, even
// where the zone's rules would give daylight-saving time.
TEST_F(LocalTime, BeforeNineteenSeventyStandardOffsetOnly)
{
    useZone(newYork);
    const ZvDateTime summer1960 = local(1960, 7, 1, 12, 0);
    EXPECT_TRUE(summer1960.isValid());
    // Noon plus the five hours of standard time is 17:00 UTC; under daylight time it would be
    // 16:00.
    EXPECT_EQ(summer1960.toMSecsSinceEpoch(), utcMsecs(1960, 7, 1, 17, 0));
    EXPECT_EQ(summer1960.offsetFromUtc(), -18000);
    EXPECT_EQ(reading(ZvDateTime::fromMSecsSinceEpoch(utcMsecs(1960, 7, 1, 17, 0))), "1960-07-01 12:00:00.000");

    // No gap either: the reading that would be in 1960's spring gap exists.
    EXPECT_TRUE(local(1960, 3, 13, 2, 30).isValid());

    // One millisecond before the epoch must round down to the day before. Division towards zero
    // would put it on the wrong day.
    EXPECT_EQ(reading(ZvDateTime::fromMSecsSinceEpoch(-1)), "1969-12-31 18:59:59.999");
    const ZvDateTime ancient = local(-5000, 7, 1, 12, 0);
    EXPECT_TRUE(ancient.isValid());
    EXPECT_EQ(ancient.offsetFromUtc(), -18000);
    EXPECT_EQ(reading(ZvDateTime::fromMSecsSinceEpoch(ancient.toMSecsSinceEpoch())), "-5000-07-01 12:00:00.000");

    // East of UTC the first local hour of 1970 lies before the epoch.
    useZone(berlin);
    // 00:30 at one hour east of UTC is 23:30 UTC on 31 December 1969, that is -1800 seconds.
    const ZvDateTime early = local(1970, 1, 1, 0, 30);
    EXPECT_TRUE(early.isValid());
    EXPECT_EQ(early.toMSecsSinceEpoch(), -1800000);
    EXPECT_EQ(reading(ZvDateTime::fromMSecsSinceEpoch(-1800000)), "1970-01-01 00:30:00.000");
    EXPECT_EQ(local(1969, 7, 1, 12, 0).offsetFromUtc(), 3600);
}

// After 2037 each reading follows the rules of the same month and day in
// 2037. In 2050 the second Sunday of March is the 13th, in 2037 the 8th.
TEST_F(LocalTime, AfterTwentyThirtySevenTheRulesOf2037)
{
    useZone(newYork);
    // The row for 13 March 2050 at 02:30 is valid, although that is the second Sunday of March in
    // 2050 itself: the gap stays on the 8th, as in 2037.
    const struct
    {
        int y, m, d, h, min;
        bool valid;
        int offset;
    } cases[] = {
        { 2050, 3, 10, 12, 0, true, -14400 },  // daylight by 2037's calendar
        { 2050, 3, 8, 2, 30, false, 0 },       // 2037's gap
        { 2050, 3, 13, 2, 30, true, -14400 },
        { 2050, 3, 7, 12, 0, true, -18000 },
        { 2040, 2, 29, 12, 0, true, -18000 },  // 29 February read as the 28th
        { 2100000, 7, 1, 12, 0, true, -14400 },
        { 2100000, 12, 1, 12, 0, true, -18000 },
        { 2038, 1, 1, 0, 0, true, -18000 },
    };
    for (const auto &c : cases) {
        const ZvDateTime dt = local(c.y, c.m, c.d, c.h, c.min);
        const std::string what = reading(local(c.y, c.m, c.d, c.h, c.min));
        EXPECT_EQ(dt.isValid(), c.valid) << what;
        if (!c.valid)
            continue;
        EXPECT_EQ(dt.offsetFromUtc(), c.offset) << what;
        const zvint64 utc = utcMsecs(c.y, c.m, c.d, c.h, c.min) - c.offset * 1000LL;
        EXPECT_EQ(dt.toMSecsSinceEpoch(), utc) << what;
        // The way back from the moment must pick the same offset as the way there, or the reading
        // would shift by an hour.
        const ZvDateTime back = ZvDateTime::fromMSecsSinceEpoch(utc);
        EXPECT_EQ(reading(back), what);
        EXPECT_TRUE(back.isValid()) << what;
        EXPECT_EQ(back.offsetFromUtc(), c.offset) << what;
    }
}

TEST_F(LocalTime, SetTimeSpecKeepsTheReadingToTimeSpecTheMoment)
{
    useZone(newYork);
    const ZvDateTime summer = local(2021, 7, 1, 12, 0);

    // setTimeSpec() leaves 12:00 standing and so moves to another moment, while toTimeSpec() below
    // keeps the moment and changes the reading to 16:00.
    ZvDateTime reread = summer;
    reread.setTimeSpec(Vela::UTC);
    EXPECT_EQ(reading(reread), "2021-07-01 12:00:00.000");
    EXPECT_EQ(reread.toMSecsSinceEpoch(), utcMsecs(2021, 7, 1, 12, 0));

    const ZvDateTime converted = summer.toTimeSpec(Vela::UTC);
    EXPECT_EQ(reading(converted), "2021-07-01 16:00:00.000");
    EXPECT_TRUE(converted == summer);
    EXPECT_EQ(converted.toTimeSpec(Vela::LocalTime).offsetFromUtc(), -14400);
    EXPECT_EQ(reading(converted.toTimeSpec(Vela::LocalTime)), "2021-07-01 12:00:00.000");

    const ZvDateTime fixed = summer.toTimeSpec(Vela::FixedOffset);
    EXPECT_EQ(fixed.timeSpec(), Vela::UTC) << "a zero fixed offset is UTC";

    // Back to local time, the reading is checked against the local clock again.
    ZvDateTime gap(ZvDate(2021, 3, 14), ZvTime(2, 30), Vela::UTC);
    EXPECT_TRUE(gap.isValid());
    gap.setTimeSpec(Vela::LocalTime);
    EXPECT_FALSE(gap.isValid());
}

// The C library reads TZ again before every use: a change within the
// process is seen at once.
TEST_F(LocalTime, ChangingTzIsSeen)
{
    // Built under whatever zone the test run has, then turned into UTC, so the later changes of TZ
    // do not touch its reading.
    const ZvDateTime instant = ZvDateTime::fromMSecsSinceEpoch(utcMsecs(2021, 7, 1, 12, 0)).toTimeSpec(Vela::UTC);
    useZone(newYork);
    EXPECT_EQ(reading(instant.toTimeSpec(Vela::LocalTime)), "2021-07-01 08:00:00.000");
    setenv("TZ", berlin, 1); // without calling tzset here
    EXPECT_EQ(reading(instant.toTimeSpec(Vela::LocalTime)), "2021-07-01 14:00:00.000");
}

// Within 1970-2037 the readings agree with GNU date, around the transitions
// of three zones and at a spread of other moments.
TEST_F(LocalTime, AgreesWithGnuDate)
{
    // The status is that of grep, the last command of the pipe, so it is 0 only if the output
    // names GNU.
    if (std::system("date --version 2>/dev/null | grep -q GNU") != 0)
        GTEST_SKIP() << "GNU date not available";

    std::vector<zvint64> seconds;
    // The moments are the two changes of New York, Berlin and midnightGap, in that order. The last
    // is midnight at two hours west of UTC, hence 02:00 UTC.
    const zvint64 around[] = { utcMsecs(2021, 3, 14, 7, 0) / 1000, utcMsecs(2021, 11, 7, 6, 0) / 1000,
                              utcMsecs(2021, 3, 28, 1, 0) / 1000, utcMsecs(2021, 10, 31, 1, 0) / 1000,
                              utcMsecs(2021, 10, 3, 3, 0) / 1000, utcMsecs(2022, 2, 20, 2, 0) / 1000 };
    // Seventeen moments each, two hours to either side in steps of 15 minutes, so both edges of
    // the gap and the overlap are hit exactly.
    for (zvint64 t : around) {
        for (zvint64 delta = -7200; delta <= 7200; delta += 900)
            seconds.push_back(t + delta);
    }
    // The step is 90 days and 1777 seconds, so the time of day shifts along with the date. The
    // upper bound is the start of 2038 in UTC; its last second is added below because the steps
    // miss it.
    for (zvint64 t = 0; t < 2145916800LL; t += 7777777)
        seconds.push_back(t);
    seconds.push_back(2145916799LL);

    // mkstemp() writes the final name into this array, so it must be writable and not a pointer to
    // a literal.
    char path[] = "/tmp/zvdate_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        // The inner block closes the stream, and with it writes out the buffer, before date opens
        // the file.
        std::ofstream out(path);
        for (zvint64 t : seconds)
            out << "@" << t << "\n";
    }

    for (const char *tz : { newYork, berlin, midnightGap }) {
        useZone(tz);
        // One date process per zone reads the whole list and prints one line for each entry. The
        // quotes keep the shell from taking the angle brackets of midnightGap as redirections.
        const std::string command =
            std::string("TZ='") + tz + "' date -f " + path + " '+%Y-%m-%d %H:%M:%S.000 %z'";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[128];
        size_t i = 0;
        // Lines are matched to moments by position alone, so the file and the vector must have the
        // same order.
        while (std::fgets(line, sizeof line, pipe) && i < seconds.size()) {
            std::string expected(line);
            expected.pop_back();
            const ZvDateTime dt = ZvDateTime::fromMSecsSinceEpoch(seconds[i] * 1000);
            const int offset = dt.offsetFromUtc();
            char zone[16];
            // The sign is written apart from the size: -18000 gives '-', 18000 / 3600 = 5 and 300
            // % 60 = 0, so " -0500" as with %z.
            std::snprintf(zone, sizeof zone, " %c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 3600,
                          std::abs(offset) / 60 % 60);
            EXPECT_EQ(reading(dt) + zone, expected) << tz << " @" << seconds[i];
            // And back from the reading to the moment.
            EXPECT_EQ(dt.toMSecsSinceEpoch(), seconds[i] * 1000) << tz << " @" << seconds[i];
            ++i;
        }
        pclose(pipe);
        // If date prints too few lines the loop ends early without a failed comparison; the count
        // shows it.
        EXPECT_EQ(i, seconds.size());
    }
    std::remove(path);
}

} // namespace
