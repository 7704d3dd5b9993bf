// The fixed text forms of dates and times: tables of readings and writings,
// and a comparison with GNU date under several TZ values.
#include "time/zvdatetime.h"
#include "time/zvdatetime_p.h"

#include "text/zvbytearray.h"
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

namespace {

// The sign in a POSIX TZ string counts westward, so CET-1 lies one hour east of UTC. Daylight time
// runs from the last Sunday of March at 02:00, the default hour, to the last Sunday of October at
// 03:00 daylight time.
const char berlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours west of UTC, with daylight time from the second Sunday of March to the first Sunday
// of November, both changes at the default 02:00 local time.
const char newYork[] = "EST5EDT,M3.2.0,M11.1.0";

// The result has no null state of its own, so where null and empty must be told apart the tests
// call isNull() on the ZvString itself.
std::string str(const ZvString &s)
{
    const ZvByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

ZvString zs(const char *s)
{
    return ZvString::fromUtf8(s);
}

// Puts date, time, spec and offset into one string, so that a single comparison checks them all.
// The spec is the plain enum value: the tables below have 0 for local time, 1 for UTC and 2 for a
// fixed offset. An invalid value gives the bare word "invalid", whatever made it so.
std::string reading(const ZvDateTime &dt)
{
    if (!dt.isValid())
        return "invalid";
    int y, m, d;
    dt.date().getDate(&y, &m, &d);
    const ZvTime t = dt.time();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d.%03d spec=%d off=%d", y, m, d, t.hour(), t.minute(),
                  t.second(), t.msec(), int(dt.timeSpec()), dt.offsetFromUtc());
    return buf;
}

std::string reading(const ZvTime &t)
{
    if (!t.isValid())
        return "invalid";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour(), t.minute(), t.second(), t.msec());
    return buf;
}

// An invalid date gives "null", while the other two overloads give "invalid"; the expected columns
// of the tables depend on that difference.
std::string reading(const ZvDate &date)
{
    if (!date.isValid())
        return "null";
    int y, m, d;
    date.getDate(&y, &m, &d);
    char buf[32];
    // The year is not padded, so 15 March of the year -44 prints as "-44-03-15" and not in the
    // four-digit ISO manner.
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d", y, m, d);
    return buf;
}

// Every test that reads local time sets TZ itself.
class TimeZoneTest : public ::testing::Test
{
protected:
    void setZone(const char *tz)
    {
        // setenv() changes only the environment; the tzset() after it makes the C library take up
        // the new rules.
        setenv("TZ", tz, 1);
        tzset();
    }
    void SetUp() override
    {
        const char *old = std::getenv("TZ");
        hadZone = old != nullptr;
        // The text is copied at once, because the pointer from getenv() may no longer lead to the
        // old value after setZone() has changed the variable.
        if (old)
            savedZone = old;
        // Berlin is the zone of a test that sets no other. The December rows that expect spec=0
        // off=3600 rest on it.
        setZone(berlin);
    }
    void TearDown() override
    {
        // An unset TZ and an empty one mean different things to the C library, so an unset
        // variable is removed again rather than set to an empty text.
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone = false;
    std::string savedZone;
};

// ---- writing ----

TEST(DateTextTest, DateWriting)
{
    // The text form leaves the day unpadded ("Dec 5"). The RFC form pads the day ("05 Dec") and
    // brings the year to four digits behind its sign, so -44 becomes -0044. The ISO rows for the
    // years 12345 and -1 expect null, those for 1 and 9999 a text. The format value 3 is written
    // like the text form.
    struct Case
    {
        ZvDate date;
        Vela::DateFormat format;
        const char *expected; // nullptr: the null string
    } cases[] = {
        { ZvDate(2026, 12, 5), Vela::TextDateFormat, "Sat Dec 5 2026" },
        { ZvDate(2026, 12, 5), Vela::DateFormat(3), "Sat Dec 5 2026" },
        { ZvDate(2026, 12, 5), Vela::IsoDateFormat, "2026-12-05" },
        { ZvDate(2026, 12, 5), Vela::IsoDateFormatWithMs, "2026-12-05" },
        { ZvDate(2026, 12, 5), Vela::Rfc2822DateFormat, "05 Dec 2026" },
        { ZvDate(1, 1, 1), Vela::IsoDateFormat, "0001-01-01" },
        { ZvDate(9999, 12, 31), Vela::IsoDateFormat, "9999-12-31" },
        { ZvDate(12345, 1, 1), Vela::IsoDateFormat, nullptr },
        { ZvDate(-1, 1, 1), Vela::IsoDateFormat, nullptr },
        { ZvDate(-44, 3, 15), Vela::TextDateFormat, "Fri Mar 15 -44" },
        { ZvDate(-44, 3, 15), Vela::Rfc2822DateFormat, "15 Mar -0044" },
        { ZvDate(), Vela::TextDateFormat, nullptr },
        { ZvDate(), Vela::IsoDateFormat, nullptr },
    };
    for (const Case &c : cases) {
        const ZvString text = c.date.toString(c.format);
        SCOPED_TRACE(reading(c.date) + " format " + std::to_string(int(c.format)));
        // A null expected pointer must not reach EXPECT_EQ, which would read it as a C string.
        // Those rows ask for isNull() instead, so an empty but non-null text would fail.
        if (c.expected) {
            EXPECT_EQ(str(text), c.expected);
        } else {
            EXPECT_TRUE(text.isNull()) << str(text);
        }
    }
}

TEST(DateTextTest, TimeWriting)
{
    EXPECT_EQ(str(ZvTime(8, 3, 9, 45).toString(Vela::TextDateFormat)), "08:03:09");
    EXPECT_EQ(str(ZvTime(8, 3, 9, 45).toString(Vela::IsoDateFormat)), "08:03:09");
    // 45 milliseconds are padded to three digits, ".045"; the two forms above leave them out.
    EXPECT_EQ(str(ZvTime(8, 3, 9, 45).toString(Vela::IsoDateFormatWithMs)), "08:03:09.045");
    EXPECT_TRUE(ZvTime().toString(Vela::IsoDateFormat).isNull());
}

TEST_F(TimeZoneTest, DateTimeWriting)
{
    // The first three values are one moment: in December 13:45 in Berlin is 12:45 UTC and 13:45 at
    // an offset of 3600. The offsets 19800 (5:30) and -34200 (-9:30) bring in minutes and a
    // negative sign.
    const ZvDate day(2026, 12, 19);
    const ZvTime clock(13, 45, 0, 7);
    const ZvDateTime localValue(day, clock, Vela::LocalTime);
    const ZvDateTime utcValue(day, ZvTime(12, 45, 0, 7), Vela::UTC);
    const ZvDateTime fixedValue(day, clock, Vela::FixedOffset, 3600);
    const ZvDateTime india(day, clock, Vela::FixedOffset, 19800);
    const ZvDateTime west(day, clock, Vela::FixedOffset, -34200);

    // In the text form local time has no zone mark, UTC ends in "GMT" and a fixed offset adds sign
    // and four digits to that.
    EXPECT_EQ(str(localValue.toString(Vela::TextDateFormat)), "Sat Dec 19 13:45:00 2026");
    EXPECT_EQ(str(utcValue.toString(Vela::TextDateFormat)), "Sat Dec 19 12:45:00 2026 GMT");
    EXPECT_EQ(str(fixedValue.toString(Vela::TextDateFormat)), "Sat Dec 19 13:45:00 2026 GMT+0100");
    EXPECT_EQ(str(west.toString(Vela::TextDateFormat)), "Sat Dec 19 13:45:00 2026 GMT-0930");

    // ISO text of a local value carries no suffix, so its offset cannot be learnt from the text.
    // UTC gets "Z", and a fixed offset is written with a colon.
    EXPECT_EQ(str(localValue.toString(Vela::IsoDateFormat)), "2026-12-19T13:45:00");
    EXPECT_EQ(str(utcValue.toString(Vela::IsoDateFormatWithMs)), "2026-12-19T12:45:00.007Z");
    EXPECT_EQ(str(fixedValue.toString(Vela::IsoDateFormatWithMs)), "2026-12-19T13:45:00.007+01:00");
    EXPECT_EQ(str(india.toString(Vela::IsoDateFormat)), "2026-12-19T13:45:00+05:30");

    // The RFC form writes a numeric offset for all three specs, local time and UTC included, and
    // no weekday.
    EXPECT_EQ(str(localValue.toString(Vela::Rfc2822DateFormat)), "19 Dec 2026 13:45:00 +0100");
    EXPECT_EQ(str(utcValue.toString(Vela::Rfc2822DateFormat)), "19 Dec 2026 12:45:00 +0000");
    EXPECT_EQ(str(west.toString(Vela::Rfc2822DateFormat)), "19 Dec 2026 13:45:00 -0930");

    // Dates outside 1..9999 have no ISO text, but keep the other forms.
    const ZvDateTime farFuture(ZvDate(12345, 1, 1), ZvTime(0, 0), Vela::UTC);
    EXPECT_TRUE(farFuture.toString(Vela::IsoDateFormat).isNull());
    EXPECT_EQ(str(farFuture.toString(Vela::TextDateFormat)), "Mon Jan 1 00:00:00 12345 GMT");
    EXPECT_TRUE(ZvDateTime(ZvDate(-1, 6, 1), ZvTime(0, 0), Vela::UTC).toString(Vela::IsoDateFormat).isNull());
    EXPECT_TRUE(ZvDateTime().toString(Vela::TextDateFormat).isNull());

    // The ends of the count.
    EXPECT_EQ(str(ZvDate(-292275056, 5, 17).startOfDay(Vela::UTC).toString(Vela::TextDateFormat)),
              "Mon May 17 00:00:00 -292275056 GMT");
    ZvDateTime lowest(ZvDate(1970, 1, 1), ZvTime(0, 0), Vela::UTC);
    // LLONG_MIN milliseconds is 16:47:04.192 on 16 May, so the midnight of that day lies before
    // the count and 17 May is the first day whose start can be held. The text form drops the 192
    // milliseconds.
    lowest.setMSecsSinceEpoch(LLONG_MIN);
    EXPECT_EQ(str(lowest.toString(Vela::TextDateFormat)), "Sun May 16 16:47:04 -292275056 GMT");
    ZvDateTime highest(ZvDate(1970, 1, 1), ZvTime(0, 0), Vela::UTC);
    highest.setMSecsSinceEpoch(LLONG_MAX);
    EXPECT_EQ(str(highest.toString(Vela::TextDateFormat)), "Sun Aug 17 07:12:55 292278994 GMT");
}

// The three forms are written straight into one buffer; here they are put
// together from the C locale's general formatter, over random days of every
// year length and sign, every time spec and offsets of both signs.
std::string offsetReading(int seconds, bool colon)
{
    // Taking the sign off first keeps the divisions on positive numbers: -34200 gives 34200 / 3600
    // = 9 and 570 % 60 = 30, hence "-0930". Seconds short of a full minute are dropped, so 59
    // gives "+0000" and -86399 gives "-2359".
    const int magnitude = seconds < 0 ? -seconds : seconds;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%c%02d%s%02d", seconds >= 0 ? '+' : '-', magnitude / 3600, colon ? ":" : "",
                  (magnitude / 60) % 60);
    return buf;
}

TEST_F(TimeZoneTest, WritingMatchesTheLocaleFormatter)
{
    const ZvLocale c(ZvLocale::C);
    // The seed is fixed, so a failing round comes up again when the same build is run again.
    std::mt19937_64 rng(2822);
    // The years lie on both sides of a change in the number of digits, such as 99 and 100 or 9999
    // and 10000, with both signs, and around 1970 and 2037, where the handling of local time
    // changes.
    const int years[] = { -100000, -10000, -9999, -1000, -999, -100, -99, -10, -9, -2, -1, 1, 2, 9, 10, 99, 100,
                          999, 1000, 1969, 1970, 2037, 2038, 9999, 10000, 99999, 100000, 123456789 };
    const int offsets[] = { 0, 1, 59, 60, 3600, -3600, 19800, -34200, 50400, -50400, 86399, -86399 };
    for (int i = 0; i < 6000; ++i) {
        // The remainder picks the source of the year and the spec together. Rounds with i % 3 == 0
        // draw a year from -10000 to 10000 and build UTC values; the others take a year from the
        // table and build fixed-offset or local ones.
        const int year = i % 3 ? years[rng() % (sizeof years / sizeof *years)]
                               : int(rng() % 20001) - 10000;
        // There is no year 0 in this calendar: the year -1 is followed by 1.
        if (year == 0)
            continue;
        // Days stop at 28, so the date exists in every month and year.
        const ZvDate day(year, 1 + int(rng() % 12), 1 + int(rng() % 28));
        const ZvTime clock = ZvTime::fromMSecsSinceStartOfDay(int(rng() % 86400000));
        ZvDateTime dt;
        switch (i % 3) {
        case 0: dt = ZvDateTime(day, clock, Vela::UTC); break;
        case 1: dt = ZvDateTime(day, clock, Vela::FixedOffset, offsets[rng() % (sizeof offsets / sizeof *offsets)]); break;
        default: dt = ZvDateTime(day, clock, Vela::LocalTime); break;
        }
        // A random local reading can fall into Berlin's spring gap, where there is no moment to
        // write.
        if (!dt.isValid())
            continue;
        SCOPED_TRACE(reading(dt));
        // Spec and offset are read back from the finished value and not derived from i: a fixed
        // offset of zero may count as UTC, and the local offset depends on the date.
        const Vela::TimeSpec spec = dt.timeSpec();
        const int offset = dt.offsetFromUtc();
        int y, m, d;
        dt.date().getDate(&y, &m, &d);

        EXPECT_EQ(str(dt.toString(Vela::Rfc2822DateFormat)),
                  str(c.toString(dt, zs("dd MMM yyyy hh:mm:ss "))) + offsetReading(offset, false));

        // The year is added with to_string and not by the pattern, because the text form writes it
        // unpadded: the year 99 is "99" here, but four digits wide under yyyy.
        std::string text = str(c.toString(dt, zs("ddd MMM d hh:mm:ss "))) + std::to_string(y);
        if (spec != Vela::LocalTime)
            text += " GMT" + (spec == Vela::FixedOffset ? offsetReading(offset, false) : std::string());
        EXPECT_EQ(str(dt.toString(Vela::TextDateFormat)), text);

        for (Vela::DateFormat iso : { Vela::IsoDateFormat, Vela::IsoDateFormatWithMs }) {
            const ZvString written = dt.toString(iso);
            // This continue goes on to the other ISO form, not to the next round, so the checks
            // after the inner loop still run for years without ISO text.
            if (y < 1 || y > 9999) {
                EXPECT_TRUE(written.isNull()) << str(written);
                continue;
            }
            std::string expected =
                str(c.toString(dt, zs(iso == Vela::IsoDateFormat ? "yyyy-MM-ddThh:mm:ss" : "yyyy-MM-ddThh:mm:ss.zzz")));
            // A local value passes both branches and keeps the bare reading.
            if (spec == Vela::UTC)
                expected += 'Z';
            else if (spec == Vela::FixedOffset)
                expected += offsetReading(offset, true);
            EXPECT_EQ(str(written), expected);
        }
        if (spec == Vela::FixedOffset) {
            EXPECT_EQ(str(dt.timeZoneAbbreviation()), "UTC" + offsetReading(offset, true));
        }
        // The time alone has ISO text in any year, so this check also covers rounds in which the
        // full ISO text was null.
        EXPECT_EQ(str(dt.time().toString(Vela::IsoDateFormatWithMs)), str(c.toString(dt, zs("hh:mm:ss.zzz"))));
        // EXPECT does not leave the loop by itself. Ending after the first bad round keeps one
        // fault from being reported thousands of times.
        if (HasFailure())
            return;
    }
}

TEST_F(TimeZoneTest, Abbreviations)
{
    const ZvDate winter(2026, 12, 19);
    const ZvDate summer(2026, 7, 1);
    EXPECT_EQ(str(ZvDateTime(winter, ZvTime(12, 0), Vela::LocalTime).timeZoneAbbreviation()), "CET");
    EXPECT_EQ(str(ZvDateTime(summer, ZvTime(12, 0), Vela::LocalTime).timeZoneAbbreviation()), "CEST");
    EXPECT_EQ(str(ZvDateTime(winter, ZvTime(12, 0), Vela::UTC).timeZoneAbbreviation()), "UTC");
    // A fixed offset has no zone name, so the abbreviation is built from the offset, with a colon
    // as in ISO text.
    EXPECT_EQ(str(ZvDateTime(winter, ZvTime(12, 0), Vela::FixedOffset, 19800).timeZoneAbbreviation()),
              "UTC+05:30");
    EXPECT_EQ(str(ZvDateTime(winter, ZvTime(12, 0), Vela::FixedOffset, -3600).timeZoneAbbreviation()),
              "UTC-01:00");
    // Outside the C library's range: the standard name before 1970, the rules
    // of 2037 after it.
    EXPECT_EQ(str(ZvDateTime(ZvDate(1960, 7, 1), ZvTime(12, 0), Vela::LocalTime).timeZoneAbbreviation()), "CET");
    EXPECT_EQ(str(ZvDateTime(ZvDate(2100, 7, 1), ZvTime(12, 0), Vela::LocalTime).timeZoneAbbreviation()), "CEST");
    EXPECT_TRUE(ZvDateTime().timeZoneAbbreviation().isNull());
    // A reading inside the spring gap is not valid and has no abbreviation.
    EXPECT_TRUE(ZvDateTime(ZvDate(2026, 3, 29), ZvTime(2, 30), Vela::LocalTime).timeZoneAbbreviation().isNull());
}

// ---- reading ----

// Numbers of the text forms: plain digits are read without the locale; both
// must agree with the C locale's reading for every text, around the nine
// digits of the short road and with every kind of character that stops it.
TEST(DateTextTest, NumbersReadAsTheCLocaleReadsThem)
{
    const ZvLocale c = ZvLocalePrivate::dateTextLocale();
    // The first seven entries must stay plain digits, because the digits-only rounds draw from
    // just those. The last three look like digits but lie outside 0 to 9: the Arabic-Indic three,
    // the fullwidth three and the superscript one.
    const char16_t alphabet[] = { u'0', u'1', u'5', u'9', u'0', u'7', u'3', u' ', u'+', u'-', u',', u'.', u'/',
                                  u':', u'a', u'e', u'\t', u'\x0663', u'\xff13', u'\x00b9' };
    std::mt19937_64 rng(99);
    for (int i = 0; i < 200000; ++i) {
        // Lengths from 0 to 12 take in the empty text and both sides of nine digits. Nine digits
        // reach at most 999999999 and fit an int; ten can pass 2147483647, so overflow is compared
        // as well.
        const int length = int(rng() % 13);
        // Half the texts are digits only, since a draw from the whole alphabet would seldom give
        // an unbroken run of nine or more.
        const bool digitsOnly = rng() % 2;
        std::u16string text;
        for (int k = 0; k < length; ++k)
            text += alphabet[rng() % (digitsOnly ? 7 : sizeof alphabet / sizeof *alphabet)];
        const ZvString s(reinterpret_cast<const ZvChar *>(text.data()), int(text.size()));
        // The flags start at opposite values, so they could not agree if neither call wrote its
        // flag.
        bool ok = false, expectedOk = true;
        const int value = ZvDateTimePrivate::readTextNumber(s, &ok);
        const int expected = c.toInt(s, &expectedOk);
        ASSERT_EQ(ok, expectedOk) << str(s);
        ASSERT_EQ(value, expected) << str(s);
        // The flag pointer may be null, and the value must not depend on whether it is given.
        ASSERT_EQ(ZvDateTimePrivate::readTextNumber(s, nullptr), expected) << str(s);
    }
}

TEST(DateTextTest, IsoTimeReading)
{
    // A fraction after the minutes is a part of a minute: "12:34,5" is 0.5 * 60 = 30 seconds and
    // ".25" is 15. That holds for ISO only; the same text fails as TextDateFormat. Fractions of a
    // second are cut after three digits, so ".9999" stays 999 milliseconds and never carries into
    // the next second.
    struct Case
    {
        const char *text;
        Vela::DateFormat format;
        // "24:00" reads as midnight when all that follows is zero, and a ZvTime cannot show the
        // day that this adds. Hours and minutes need two digits each, while the seconds may have
        // one, and letters after the seconds are passed over.
        const char *expected;
    } cases[] = {
        { "12:34", Vela::IsoDateFormat, "12:34:00.000" },
        { "12:34,5", Vela::IsoDateFormat, "12:34:30.000" },
        { "12:34.25", Vela::IsoDateFormat, "12:34:15.000" },
        { "12:34,5", Vela::TextDateFormat, "invalid" },
        { "12:34,", Vela::IsoDateFormat, "invalid" },
        { "12:34:56.7891", Vela::IsoDateFormat, "12:34:56.789" },
        { "12:34:56.9999", Vela::IsoDateFormat, "12:34:56.999" },
        { "12:34:56,5", Vela::IsoDateFormat, "12:34:56.500" },
        { "12:34:56.", Vela::IsoDateFormat, "12:34:56.000" },
        { "12:34:56.5 ", Vela::IsoDateFormat, "12:34:56.500" },
        { "12:34:56. 5", Vela::IsoDateFormat, "invalid" },
        { "12:34:56.x", Vela::IsoDateFormat, "invalid" },
        { "12:34:56abc", Vela::IsoDateFormat, "12:34:56.000" },
        { "12:34:5", Vela::IsoDateFormat, "12:34:05.000" },
        { "1 :34:56", Vela::IsoDateFormat, "invalid" },
        { "12:3 :56", Vela::IsoDateFormat, "invalid" },
        { "12:34x56", Vela::IsoDateFormat, "invalid" },
        { "1234", Vela::IsoDateFormat, "invalid" },
        { "12-34", Vela::IsoDateFormat, "invalid" },
        { "24:00", Vela::IsoDateFormat, "00:00:00.000" },
        { "24:00:00.000", Vela::IsoDateFormatWithMs, "00:00:00.000" },
        { "24:00:01", Vela::IsoDateFormat, "invalid" },
        { "24:00", Vela::TextDateFormat, "invalid" },
        { "23:60", Vela::IsoDateFormat, "invalid" },
        { "23:59:60", Vela::IsoDateFormat, "invalid" },
        { "-1:00", Vela::IsoDateFormat, "invalid" },
        { "", Vela::IsoDateFormat, "invalid" },
        { "12:34:56", Vela::Rfc2822DateFormat, "invalid" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reading(ZvTime::fromString(zs(c.text), c.format)), c.expected);
    }
}

TEST(DateTextTest, DateReading)
{
    // An ISO date may be followed by other text, as in "2026-12-19T10:00", but not by a further
    // digit, which would leave the length of the day unclear. Month names must match in case, so
    // "dec" fails. IsoDateFormatWithMs reads a date in the text form, although writing with it
    // gives ISO.
    struct Case
    {
        const char *text;
        Vela::DateFormat format;
        const char *expected;
    } cases[] = {
        { "2026-12-19", Vela::IsoDateFormat, "2026-12-19" },
        { "2026/12/19", Vela::IsoDateFormat, "2026-12-19" },
        { "20261219", Vela::IsoDateFormat, "null" },
        { "2026-12-191", Vela::IsoDateFormat, "null" },
        { "2026-12-19T10:00", Vela::IsoDateFormat, "2026-12-19" },
        { "2026-02-30", Vela::IsoDateFormat, "null" },
        { "0000-01-01", Vela::IsoDateFormat, "null" },
        { "202 -12-19", Vela::IsoDateFormat, "null" },
        { "2026-12-1", Vela::IsoDateFormat, "null" },
        { "", Vela::IsoDateFormat, "null" },
        { "Sat Dec 19 2026", Vela::TextDateFormat, "2026-12-19" },
        { "Sat  Dec   5  2026", Vela::TextDateFormat, "2026-12-05" },
        { "Fri Mar 15 -44", Vela::TextDateFormat, "-44-03-15" },
        { "Sat Dec 19 0", Vela::TextDateFormat, "null" },
        { "Sat Dec 0 2026", Vela::TextDateFormat, "null" },
        { "Sat dec 19 2026", Vela::TextDateFormat, "null" },
        { "Dec 19 2026", Vela::TextDateFormat, "null" },
        { "Sat Dec 19 2026", Vela::IsoDateFormatWithMs, "2026-12-19" },
        { "Sat, 19 Dec 2026", Vela::Rfc2822DateFormat, "2026-12-19" },
        { "19 Dec 2026 13:45 +0100", Vela::Rfc2822DateFormat, "2026-12-19" },
        { "Sat, 19 dec 2026", Vela::Rfc2822DateFormat, "null" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reading(ZvDate::fromString(zs(c.text), c.format)), c.expected);
    }
}

TEST_F(TimeZoneTest, IsoDateTimeReading)
{
    // A text without a suffix is local time, hence spec=0 and Berlin's 3600. An offset may be
    // hours alone, "-08" being -8 * 3600 = -28800. A zero offset yields UTC, and 24 hours or 60
    // minutes are refused. "T24:00" moves the date on to the 20th.
    struct Case
    {
        const char *text;
        const char *expected;
    } cases[] = {
        { "2026-12-19", "2026-12-19 00:00:00.000 spec=0 off=3600" },
        { "2026-12-19T", "invalid" },
        { "2026-12-19T13:45:00", "2026-12-19 13:45:00.000 spec=0 off=3600" },
        { "2026-12-19t13:45:00z", "2026-12-19 13:45:00.000 spec=1 off=0" },
        { "2026-12-19 13:45:00Z", "2026-12-19 13:45:00.000 spec=1 off=0" },
        { "2026-12-19x13:45:00", "invalid" },
        { "2026-12-19T13:45:00.250+05:30", "2026-12-19 13:45:00.250 spec=2 off=19800" },
        { "2026-12-19T13:45:00-08", "2026-12-19 13:45:00.000 spec=2 off=-28800" },
        { "2026-12-19T13:45:00+00:00", "2026-12-19 13:45:00.000 spec=1 off=0" },
        { "2026-12-19T13:45:00+24", "invalid" },
        { "2026-12-19T13:45:00+0560", "invalid" },
        { "2026-12-19T13:45:00+", "invalid" },
        { "2026-12-19T24:00", "2026-12-20 00:00:00.000 spec=0 off=3600" },
        { "2026-12-19T24:00:01", "invalid" },
        { "2026-12-19T13:4", "invalid" },
        { "2026-12", "invalid" },
        // Inside the spring gap the value is built, but it is not valid.
        { "2026-03-29T02:30:00", "invalid" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reading(ZvDateTime::fromString(zs(c.text), Vela::IsoDateFormat)), c.expected);
    }
}

TEST_F(TimeZoneTest, RfcDateTimeReading)
{
    const ZvDateTime dt = ZvDateTime::fromString(zs("Sat, 19 Dec 2026 13:45:00 +0100"), Vela::Rfc2822DateFormat);
    EXPECT_EQ(reading(dt), "2026-12-19 13:45:00.000 spec=2 off=3600");
    // 13:45 at one hour east of UTC is the moment 12:45 UTC.
    EXPECT_EQ(reading(dt.toTimeSpec(Vela::UTC)), "2026-12-19 12:45:00.000 spec=1 off=0");

    // An RFC text without an offset is taken as UTC, not as local time. A two-digit "+01" does not
    // count as an offset, so that row also comes out as UTC. The weekday may be missing, and the
    // order month, day, time, year is read too, but a date without a time is invalid, and so is
    // hour 24, unlike in ISO.
    struct Case
    {
        const char *text;
        const char *expected;
    } cases[] = {
        { "19 Dec 2026 13:45 -0930", "2026-12-19 13:45:00.000 spec=2 off=-34200" },
        { "  Sat,19 Dec 2026 13:45:07", "2026-12-19 13:45:07.000 spec=1 off=0" },
        { "Sat, 19 Dec 2026 13:45:00 +0000", "2026-12-19 13:45:00.000 spec=1 off=0" },
        { "Sat Dec 19 13:45:00 2026 +0100", "2026-12-19 13:45:00.000 spec=2 off=3600" },
        { "Sat Dec 19 2026", "invalid" },
        { "Sat, 19 Dec 2026", "invalid" },
        { "Sat, 19 dec 2026 13:45:00 +0100", "invalid" },
        { "Sat Dec 19 13:45:00 2026", "2026-12-19 13:45:00.000 spec=1 off=0" },
        { "Sat, 19 Dec 2026 24:00:00", "invalid" },
        { "Sat, 31 Feb 2026 10:00:00", "invalid" },
        { "Sat, 19 Dec 2026 13:45:00 +01", "2026-12-19 13:45:00.000 spec=1 off=0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reading(ZvDateTime::fromString(zs(c.text), Vela::Rfc2822DateFormat)), c.expected);
    }
    // In the RFC form a time is read out of a full date and time; a bare "12:34:56" is refused in
    // the table of IsoTimeReading.
    EXPECT_EQ(reading(ZvTime::fromString(zs("Sat, 19 Dec 2026 13:45:07"), Vela::Rfc2822DateFormat)),
              "13:45:07.000");
    EXPECT_EQ(reading(ZvTime::fromString(zs("Sat, 19 Dec 2026"), Vela::Rfc2822DateFormat)), "invalid");
}

TEST_F(TimeZoneTest, TextDateTimeReading)
{
    // The year may stand before or after the time, the day before or after the month, and the day
    // may end in a point. "GMT" is matched in either case and may carry an offset with or without
    // a colon; without it the reading is local.
    struct Case
    {
        const char *text;
        // Offsets count at the limits. 07:12 at +0712 (25920 seconds) is midnight UTC on 17 May
        // and is accepted, while 00:00 at +1400 is 10:00 UTC on the 16th and is not. At the upper
        // end -0100 pushes the last second an hour past the count.
        const char *expected;
    } cases[] = {
        { "Sat Dec 5 08:03:09 2026", "2026-12-05 08:03:09.000 spec=0 off=3600" },
        { "Sat Dec 5 2026 08:03:09", "2026-12-05 08:03:09.000 spec=0 off=3600" },
        { "Sat 5. Dec 2026 08:03:09", "2026-12-05 08:03:09.000 spec=0 off=3600" },
        { "Sat Dec 5. 08:03:09 2026", "2026-12-05 08:03:09.000 spec=0 off=3600" },
        { "Sat Dec 19 12:45:00 2026 GMT", "2026-12-19 12:45:00.000 spec=1 off=0" },
        { "Sat Dec 19 13:45:00 2026 gmt+0100", "2026-12-19 13:45:00.000 spec=2 off=3600" },
        { "Sat Dec 19 13:45:00 2026 GMT+05:30", "2026-12-19 13:45:00.000 spec=2 off=19800" },
        { "Sat Dec 19 13:45:00 2026 GMT+0000", "2026-12-19 13:45:00.000 spec=1 off=0" },
        { "Sat Dec 19 13:45:00 2026 GMTx", "invalid" },
        { "Sat Dec 19 13:45 2026", "2026-12-19 13:45:00.000 spec=0 off=3600" },
        // The milliseconds are the plain integer after the point.
        { "Sat Dec 19 13:45:00.5 2026", "2026-12-19 13:45:00.005 spec=0 off=3600" },
        { "Sat Dec 19 13:45:00.5.1 2026", "invalid" },
        { "Sat Dec 19 13 2026 x", "invalid" },
        { "Sat Dec 19 13:45:00:01 2026", "invalid" },
        { "Sat Dec 19 25:00:00 2026", "invalid" },
        { "Sat Dec 0 13:45:00 2026", "invalid" },
        { "Sat Dec 19 13:45:00 0", "invalid" },
        { "Sat Foo 19 13:45:00 2026", "invalid" },
        { "Sat 19 13:45:00 2026 GMT", "invalid" },
        { "Dec 19 13:45:00 2026", "invalid" },
        { "Sat Dec 19 13:45:00", "invalid" },
        // The first day whose start fits the count, and what lies before it.
        { "Mon May 17 00:00:00 -292275056 GMT", "-292275056-05-17 00:00:00.000 spec=1 off=0" },
        { "Mon May 17 07:12:00 -292275056 GMT+0712", "-292275056-05-17 07:12:00.000 spec=2 off=25920" },
        { "Mon May 17 00:00:00 -292275056 GMT+1400", "invalid" },
        { "Sun May 16 23:59:59 -292275056 GMT", "invalid" },
        { "Sun Aug 17 07:12:55 292278994 GMT", "292278994-08-17 07:12:55.000 spec=1 off=0" },
        { "Sun Aug 17 07:12:55 292278994 GMT-0100", "invalid" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reading(ZvDateTime::fromString(zs(c.text), Vela::TextDateFormat)), c.expected);
    }
    // The format value 3 writes a date but is refused when a date and time is read.
    EXPECT_FALSE(ZvDateTime::fromString(zs("Sat Dec 5 08:03:09 2026"), Vela::DateFormat(3)).isValid());
    EXPECT_FALSE(ZvDateTime::fromString(ZvString(), Vela::TextDateFormat).isValid());
}

TEST_F(TimeZoneTest, RoundTrips)
{
    // The values have whole seconds and offsets of whole minutes, because the three forms used
    // below write nothing finer. The local value comes back from text and ISO only while TZ stays
    // the same.
    const ZvDateTime values[] = {
        ZvDateTime(ZvDate(2026, 12, 5), ZvTime(8, 3, 9), Vela::LocalTime),
        ZvDateTime(ZvDate(2026, 7, 1), ZvTime(23, 59, 59), Vela::UTC),
        ZvDateTime(ZvDate(1999, 1, 31), ZvTime(0, 0, 1), Vela::FixedOffset, -34200),
        ZvDateTime(ZvDate(2024, 2, 29), ZvTime(12, 0), Vela::FixedOffset, 19800),
    };
    for (const ZvDateTime &dt : values) {
        for (Vela::DateFormat format : { Vela::TextDateFormat, Vela::IsoDateFormat, Vela::Rfc2822DateFormat }) {
            const ZvString text = dt.toString(format);
            SCOPED_TRACE(str(text));
            const ZvDateTime back = ZvDateTime::fromString(text, format);
            // Moment and offset are compared but not the spec: a local value written in the RFC
            // form comes back with a fixed offset.
            EXPECT_EQ(back.toMSecsSinceEpoch(), dt.toMSecsSinceEpoch());
            EXPECT_EQ(back.offsetFromUtc(), dt.offsetFromUtc());
        }
    }
}

// ---- GNU date ----

bool haveGnuDate()
{
    FILE *p = popen("date --version 2>/dev/null", "r");
    if (!p)
        return false;
    char buf[128];
    // Only the first line of the output is looked at, which is where GNU date names itself. A date
    // without --version prints nothing there, and the answer is false.
    const bool gnu = std::fgets(buf, sizeof buf, p) && std::string(buf).find("GNU") != std::string::npos;
    pclose(p);
    return gnu;
}

// Returns what date prints for the moment, without the final newline, or an empty string if the
// command could not be started. Zone and format are put between single quotes, so neither may
// contain one.
std::string gnuDate(const char *tz, long long seconds, const char *format)
{
    char command[256];
    std::snprintf(command, sizeof command, "TZ='%s' date -d @%lld '%s' 2>/dev/null", tz, seconds, format);
    FILE *p = popen(command, "r");
    if (!p)
        return std::string();
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST_F(TimeZoneTest, AgreesWithGnuDate)
{
    if (!haveGnuDate())
        GTEST_SKIP() << "GNU date is not available";
    // The four zones are UTC itself, one east and one west with daylight time, and one with a
    // half-hour offset.
    const char *zones[] = { "UTC0", berlin, newYork, "IST-5:30" };
    // 2026-03-08 06:59:59 and 07:00:00 UTC straddle New York's spring gap;
    // 05:30 and 06:30 on 2026-11-01 are both 01:30 there (the overlap);
    // 2026-03-29 00:59:59 and 01:00:00 straddle Berlin's gap.
    const long long seconds[] = { 0,          1,          951782400,  1772953199, 1772953200, 1793511000,
                                  1793514600, 1774745999, 1774746000, 1798638300, 2145916799, 1709596089 };
    for (const char *tz : zones) {
        // The zone is set in this process as well as passed to each date command, so both sides
        // work by the same rules.
        setZone(tz);
        for (long long s : seconds) {
            SCOPED_TRACE(std::string(tz) + " @" + std::to_string(s));
            const ZvDateTime localValue = ZvDateTime::fromMSecsSinceEpoch(s * 1000);
            const ZvDateTime utcValue = localValue.toTimeSpec(Vela::UTC);
            EXPECT_EQ(str(localValue.toString(Vela::Rfc2822DateFormat)), gnuDate(tz, s, "+%d %b %Y %H:%M:%S %z"));
            EXPECT_EQ(str(localValue.toString(Vela::IsoDateFormat)), gnuDate(tz, s, "+%Y-%m-%dT%H:%M:%S"));
            EXPECT_EQ(str(utcValue.toString(Vela::IsoDateFormat)), gnuDate("UTC0", s, "+%Y-%m-%dT%H:%M:%SZ"));
            // "%-d" writes the day without padding, as the text form does.
            EXPECT_EQ(str(localValue.toString(Vela::TextDateFormat)), gnuDate(tz, s, "+%a %b %-d %H:%M:%S %Y"));
            EXPECT_EQ(str(localValue.timeZoneAbbreviation()), gnuDate(tz, s, "+%Z"));

            // What date writes in the RFC 2822 and ISO forms reads back to
            // the same moment.
            const ZvDateTime rfc = ZvDateTime::fromString(
                ZvString::fromUtf8(gnuDate(tz, s, "+%a, %d %b %Y %H:%M:%S %z").c_str()), Vela::Rfc2822DateFormat);
            EXPECT_EQ(rfc.toMSecsSinceEpoch(), s * 1000);
            // "%:z" gives the offset with a colon. With an offset in the text, the two moments
            // that read 01:30 in New York's overlap come back as different values.
            const ZvDateTime iso = ZvDateTime::fromString(
                ZvString::fromUtf8(gnuDate(tz, s, "+%Y-%m-%dT%H:%M:%S%:z").c_str()), Vela::IsoDateFormat);
            EXPECT_EQ(iso.toMSecsSinceEpoch(), s * 1000);
        }
    }
}

} // namespace
