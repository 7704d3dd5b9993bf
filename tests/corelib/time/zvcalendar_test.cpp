/*
 * Checks the proleptic Gregorian conversions, the calendar handle and the registry behind it.
 * Dates go through the back-end's static and virtual methods, and the results are compared with
 * fixed examples or with the independent day-count helpers below, which number years
 * astronomically and so need a shift for years before 1. TestCalendar stands in as a second kind
 * of back-end for the name lookups. The registry is shared by the whole process and keeps what is
 * entered, so the tests that need a first use or a destruction run in a process of their own.
 */
#include "time/zvcalendar.h"
#include "time/zvcalendarbackend_p.h"
#include "time/zvdatetime.h"
#include "time/zvgregoriancalendar_p.h"

#include "text/zvstring.h"
#include "../threadsatonce.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// An independent computation of the proleptic Gregorian day count (days
// from 1970-01-01, astronomical years), in the era-based form.
zvint64 daysFromCivil(zvint64 y, int m, int d)
{
    // The year is counted from March, so that a leap day is the last day of its year and January
    // and February belong to the year before. For 1970-01-01 this gives y = 1969.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted by 399 to get the floor. Year
    // -1 must fall in era -1, not in era 0.
    const zvint64 era = (y >= 0 ? y : y - 399) / 400;
    const zvint64 yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before month n counted from March: 0 for March, 31
    // for April, 306 for January.
    const zvint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const zvint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01.
    // For 1970-01-01: era 4 gives 584388, doe is 135080, the sum is 719468 and the result 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, with the same March-based year and the same floor for negative
// days; the year it stores is astronomical, so 0 stands for 1 BC.
void civilFromDays(zvint64 z, zvint64 *y, int *m, int *d)
{
    z += 719468;
    const zvint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const zvint64 doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. The last term matters only on the final
    // day of an era: 146096 - 100 + 4 is 146000, which would give year 400, and taking away 1
    // keeps it at 399.
    const zvint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const zvint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Turns the day of the year into the month counted from March, 0 to 11; values of 10 and 11
    // are January and February of the next civil year.
    const zvint64 mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}

// Julian day number of 1970-01-01, which joins the helpers' day count to the library's.
constexpr zvint64 epochJd = 2440588;

// The handle is a temporary, so the reference depends on the back-end outliving it.
const ZvCalendarBackend &gregorian()
{
    return *ZvCalendar().backend();
}

TEST(ZvGregorianCalendar, LeapYears)
{
    // There is no year 0, so a negative year is moved up by one before the leap rule applies: -1
    // counts as 0 and -5 as -4, both leap, while -4 counts as -3 and is not. Likewise -401 counts
    // as -400 and is leap, and -101 counts as -100 and is not.
    const struct
    {
        int year;
        bool leap;
    } cases[] = { { 2000, true }, { 2024, true }, { 1900, false }, { 2023, false }, { 1600, true },
                  { 2100, false }, { 4, true },   { 1, false },    { -1, true },    { -5, true },
                  { -2, false },  { -4, false },  { -401, true },  { -101, false }, { ZvCalendar::NoValue, false },
                  { INT_MAX, false }, { INT_MIN + 1, false } };
    for (const auto &c : cases) {
        EXPECT_EQ(ZvGregorianCalendar::leapTest(c.year), c.leap) << c.year;
        EXPECT_EQ(gregorian().isLeapYear(c.year), c.leap) << c.year;
    }
}

TEST(ZvGregorianCalendar, MonthAndYearLengths)
{
    // A month outside 1 to 12 has length 0, and so has February of year 0. February of -1 has 29
    // days by the shifted leap rule.
    const struct
    {
        int month, year, days;
    } cases[] = { { 2, 0, 0 },     { 13, 2020, 0 }, { 0, 2020, 0 },  { 2, -1, 29 },  { 2, 2023, 28 },
                  { 2, 2024, 29 }, { 1, 2023, 31 }, { 4, 2023, 30 }, { 6, 2023, 30 }, { 7, 2023, 31 },
                  { 8, 2023, 31 }, { 9, 2023, 30 }, { 10, 2023, 31 }, { 11, 2023, 30 }, { 12, 2023, 31 },
                  { 3, -7, 31 },   { -1, 2023, 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(gregorian().daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;

    EXPECT_EQ(gregorian().daysInYear(2024), 366);
    EXPECT_EQ(gregorian().daysInYear(2023), 365);
    EXPECT_EQ(gregorian().daysInYear(-1), 366);
    // Year 0 does not exist, so it has neither days nor months.
    EXPECT_EQ(gregorian().daysInYear(0), 0);
    EXPECT_EQ(gregorian().monthsInYear(0), 0);
    EXPECT_EQ(gregorian().monthsInYear(-3), 12);
    EXPECT_EQ(gregorian().monthsInYear(3), 12);
    EXPECT_TRUE(gregorian().isDateValid(2024, 2, 29));
    EXPECT_FALSE(gregorian().isDateValid(2023, 2, 29));
    EXPECT_FALSE(gregorian().isDateValid(2023, 1, 0));
}

TEST(ZvGregorianCalendar, Properties)
{
    const ZvCalendarBackend &g = gregorian();
    EXPECT_EQ(std::string(g.name().toUtf8().constData()), "Gregorian");
    EXPECT_EQ(g.calendarSystem(), 0);
    EXPECT_FALSE(g.isLunar());
    EXPECT_FALSE(g.isLuniSolar());
    EXPECT_TRUE(g.isSolar());
    EXPECT_TRUE(g.isProleptic());
    EXPECT_FALSE(g.hasYearZero());
    EXPECT_EQ(g.maximumDaysInMonth(), 31);
    EXPECT_EQ(g.minimumDaysInMonth(), 28);
    EXPECT_EQ(g.maximumMonthsInYear(), 12);
}

TEST(ZvGregorianCalendar, JulianDayExamples)
{
    // The dates include both sides of the step from -1 to 1 and both ends of the int years. Day 0
    // is 24 November -4714 in this calendar.
    const struct
    {
        int y, m, d;
        zvint64 jd;
    } cases[] = { { -4714, 11, 24, 0 },      { 1970, 1, 1, 2440588 }, { 1, 1, 1, 1721426 },
                  { -1, 12, 31, 1721425 },   { 1582, 10, 15, 2299161 }, { 2000, 1, 1, 2451545 },
                  { INT_MIN, 1, 1, -784350574879LL }, { INT_MAX, 12, 31, 784354017364LL } };
    for (const auto &c : cases) {
        // Starts from a value that no case expects; with 0 the first case would pass even if
        // nothing were stored.
        zvint64 jd = -42;
        ASSERT_TRUE(gregorian().dateToJulianDay(c.y, c.m, c.d, &jd)) << c.y;
        EXPECT_EQ(jd, c.jd) << c.y << "-" << c.m << "-" << c.d;
        // Converts the expected number, not the computed one, so the two directions are checked
        // separately.
        const ZvCalendar::DateParts parts = gregorian().julianDayToDate(c.jd);
        EXPECT_EQ(parts.year, c.y);
        EXPECT_EQ(parts.month, c.m);
        EXPECT_EQ(parts.day, c.d);
    }
}

TEST(ZvGregorianCalendar, InvalidDatesLeaveTheOutputAlone)
{
    const struct
    {
        int y, m, d;
    } cases[] = { { 0, 1, 1 }, { 2023, 2, 29 }, { 2023, 0, 1 }, { 2023, 13, 1 }, { 2023, 1, 0 },
                  { 2023, 4, 31 }, { 2023, 1, -1 }, { 1900, 2, 29 } };
    for (const auto &c : cases) {
        // A marker value: a failed conversion must return false and leave the caller's variable as
        // it was.
        zvint64 jd = 77;
        EXPECT_FALSE(gregorian().dateToJulianDay(c.y, c.m, c.d, &jd)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(jd, 77);
    }
    zvint64 jd = 0;
    EXPECT_TRUE(gregorian().dateToJulianDay(2024, 2, 29, &jd));
}

// Every day of 10,001 years around year 1, through both conversions,
// against the independent computation.
TEST(ZvGregorianCalendar, RoundTripsEveryDayOverTenThousandYears)
{
    zvint64 previous = 0;
    bool first = true;
    int failures = 0;
    // The limit on failures keeps a broken conversion from flooding the log. It is tested once a
    // year, so the year in progress still runs to its end.
    for (int year = -5000; year <= 5000 && failures < 10; ++year) {
        if (year == 0)
            continue;
        // The helper counts 1 BC as year 0 where the library says -1, so negative years move up by
        // one.
        const zvint64 astronomical = year < 0 ? year + 1 : year;
        for (int month = 1; month <= 12; ++month) {
            // The length comes from the library itself. A length that is too short shows up as a
            // gap before the next month, one that is too long as a failed conversion or a
            // mismatch.
            const int length = ZvGregorianCalendar::monthLength(month, year);
            for (int day = 1; day <= length; ++day) {
                zvint64 jd = 0;
                if (!ZvGregorianCalendar::julianFromParts(year, month, day, &jd)) {
                    ADD_FAILURE() << year << "-" << month << "-" << day;
                    ++failures;
                    continue;
                }
                if (jd != daysFromCivil(astronomical, month, day) + epochJd) {
                    ADD_FAILURE() << "jd of " << year << "-" << month << "-" << day << " is " << jd;
                    ++failures;
                }
                // Successive dates must have successive numbers, also over the skipped year 0: 31
                // December -1 is 1721425 and 1 January 1 is 1721426.
                if (!first && jd != previous + 1) {
                    ADD_FAILURE() << "gap before " << year << "-" << month << "-" << day;
                    ++failures;
                }
                const ZvCalendar::DateParts p = ZvGregorianCalendar::partsFromJulian(jd);
                if (p.year != year || p.month != month || p.day != day) {
                    ADD_FAILURE() << "back from " << jd << ": " << p.year << "-" << p.month << "-" << p.day;
                    ++failures;
                }
                previous = jd;
                first = false;
            }
        }
    }
}

// Random days over the whole date range, and the ends of the range.
TEST(ZvGregorianCalendar, RoundTripsOverTheWholeRange)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937_64 rng(20240229);
    std::uniform_int_distribution<zvint64> dist(ZvDate::minJd(), ZvDate::maxJd());
    // Besides the ends of the range, the list holds the days around the start of year 1 and around
    // day 0, where signs change.
    std::vector<zvint64> jds = { ZvDate::minJd(), ZvDate::minJd() + 1, ZvDate::maxJd(), ZvDate::maxJd() - 1,
                                1721425, 1721426, 0, -1 };
    for (int i = 0; i < 100000; ++i)
        jds.push_back(dist(rng));
    for (zvint64 jd : jds) {
        zvint64 y;
        int m, d;
        civilFromDays(jd - epochJd, &y, &m, &d);
        // Back from astronomical years to years without a zero: 0 becomes -1 and -1 becomes -2,
        // while positive years stay.
        const zvint64 year = y <= 0 ? y - 1 : y;
        const ZvCalendar::DateParts p = ZvGregorianCalendar::partsFromJulian(jd);
        // Assertions rather than expectations: the first wrong day ends the test instead of
        // logging up to 100,000 of them.
        ASSERT_EQ(p.year, year) << jd;
        ASSERT_EQ(p.month, m) << jd;
        ASSERT_EQ(p.day, d) << jd;
        zvint64 back = 0;
        ASSERT_TRUE(ZvGregorianCalendar::julianFromParts(p.year, p.month, p.day, &back)) << jd;
        ASSERT_EQ(back, jd);
    }
}

// The short road for days from 1 March 1 BC on, against the general form:
// every day around both ends of its range and around era, century and leap
// boundaries, and random days on both sides.
TEST(ZvGregorianCalendar, ShortConversionMatchesTheGeneralOne)
{
    constexpr zvint64 firstShort = 1721120; // 1 March 1 BC
    // The distance from firstShort fills exactly 32 unsigned bits, so lastShort + 1 is the first
    // day past them.
    constexpr zvint64 lastShort = firstShort + 0xffffffffLL;
    std::vector<zvint64> jds;
    // The offsets from firstShort are the lengths of an era, a century, four years and one year,
    // where the divisions of the conversion step over. The margin of 1500 days reaches a little
    // more than four years to each side.
    for (zvint64 centre : { firstShort, lastShort + 1, firstShort + 146097, firstShort + 36524,
                            firstShort + 1460, firstShort + 365, zvint64(2440588), zvint64(2451545) }) {
        for (zvint64 jd = centre - 1500; jd <= centre + 1500; ++jd)
            jds.push_back(jd);
    }
    std::mt19937_64 rng(1729);
    // The margin of 2,000,000 days puts some draws just outside either end, so both forms are met
    // near the limits.
    std::uniform_int_distribution<zvint64> near(firstShort - 2000000, lastShort + 2000000);
    std::uniform_int_distribution<zvint64> anywhere(ZvDate::minJd(), ZvDate::maxJd());
    // Three of four draws come from the narrow range. The short range holds about 4.3 billion of
    // some 1.57 trillion days, so uniform draws over everything would hit it only about once in
    // 365.
    for (int i = 0; i < 200000; ++i)
        jds.push_back(i % 4 ? near(rng) : anywhere(rng));
    for (zvint64 jd : jds) {
        const ZvCalendar::DateParts fast = ZvGregorianCalendar::partsFromJulian(jd);
        const ZvCalendar::DateParts general = ZvGregorianCalendar::partsFromJulianGeneral(jd);
        // Without this, two invalid results could agree with each other and pass.
        ASSERT_TRUE(general.isValid()) << jd;
        ASSERT_EQ(fast.year, general.year) << jd;
        ASSERT_EQ(fast.month, general.month) << jd;
        ASSERT_EQ(fast.day, general.day) << jd;
    }
}

// Outside the dates' range the year would leave int and the terms 64 bits.
TEST(ZvGregorianCalendar, DaysBeyondTheRangeHaveNoParts)
{
    // The first day past each end, then the extreme inputs, which must be refused before any
    // arithmetic on them can overflow.
    for (zvint64 jd : { ZvDate::minJd() - 1, ZvDate::maxJd() + 1, zvint64(LLONG_MIN), zvint64(LLONG_MAX) }) {
        SCOPED_TRACE(jd);
        EXPECT_FALSE(ZvGregorianCalendar::partsFromJulian(jd).isValid());
    }
}

TEST(ZvGregorianCalendar, YearOneFollowsMinusOne)
{
    zvint64 last = 0, first = 0;
    ASSERT_TRUE(ZvGregorianCalendar::julianFromParts(-1, 12, 31, &last));
    ASSERT_TRUE(ZvGregorianCalendar::julianFromParts(1, 1, 1, &first));
    EXPECT_EQ(first - last, 1);
}

TEST(ZvGregorianCalendar, DayOfWeek)
{
    // Days run from 1 for Monday to 7 for Sunday. Day 0 is a Monday, and 2440588 leaves 3 when
    // divided by 7, which makes Thursday, 4.
    EXPECT_EQ(gregorian().dayOfWeek(2440588), 4);
    EXPECT_EQ(gregorian().dayOfWeek(0), 1);
    // Negative days need a floored remainder: -1 % 7 is -1 in C++, and adding 1 would give 0
    // instead of 7.
    EXPECT_EQ(gregorian().dayOfWeek(-1), 7);
    EXPECT_EQ(gregorian().dayOfWeek(-7), 1);
    EXPECT_EQ(gregorian().dayOfWeek(6), 7);
    EXPECT_EQ(ZvCalendar().dayOfWeek(ZvDate(2024, 2, 29)), 4);
    // A null date has no weekday and gives 0, which is outside 1 to 7.
    EXPECT_EQ(ZvCalendar().dayOfWeek(ZvDate()), 0);
}

TEST(ZvCalendar, HandleQueries)
{
    const ZvCalendar cal;
    ASSERT_NE(cal.backend(), nullptr);
    EXPECT_EQ(ZvCalendar().backend(), cal.backend());
    // An unspecified year is not the same as a missing one: it gets the usual 12 months, whereas
    // year 0 gets none.
    EXPECT_EQ(cal.monthsInYear(ZvCalendar::NoValue), 12);
    EXPECT_EQ(cal.monthsInYear(0), 0);
    EXPECT_EQ(cal.monthsInYear(2023), 12);

    const ZvCalendar::DateParts parts = cal.dateParts(ZvDate(-44, 3, 15));
    EXPECT_TRUE(parts.isValid());
    EXPECT_EQ(parts.year, -44);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 15);

    const ZvCalendar::DateParts none = cal.dateParts(ZvDate());
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.year, ZvCalendar::NoValue);
    EXPECT_EQ(none.month, ZvCalendar::NoValue);
    EXPECT_EQ(none.day, ZvCalendar::NoValue);
    // Parts may lack a year and still be valid, but not a day.
    EXPECT_TRUE(ZvCalendar::DateParts(ZvCalendar::NoValue, 1, 1).isValid());
    EXPECT_FALSE(ZvCalendar::DateParts(2000, 1, ZvCalendar::NoValue).isValid());
}

// The C row of the month-name table slices the text into the twelve names.
TEST(ZvRomanCalendar, MonthNameTableOfTheCLocale)
{
    // The C locale is expected in the first row of the index.
    const ZvCalendarBackend::MonthIndexRow &row = gregorian().localeMonthIndexData()[0];
    const std::u16string text(gregorian().localeMonthData());
    EXPECT_EQ(row.languageId, 1);
    EXPECT_EQ(row.scriptId, 0);
    EXPECT_EQ(row.territoryId, 0);
    // The four different lists have 48, 86, 24 and 29 characters, 187 in all, so the standalone
    // short and long names must share the text of the ordinary ones.
    EXPECT_EQ(text.size(), 187u);

    // Each pair in a row is an offset into the text followed by a length, not an end position.
    auto slice = [&](const ushort *pair) { return text.substr(pair[0], pair[1]); };
    EXPECT_EQ(slice(row.shortNames), u"Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec;");
    EXPECT_EQ(slice(row.standaloneShort), slice(row.shortNames));
    EXPECT_EQ(slice(row.longNames),
              u"January;February;March;April;May;June;July;August;September;October;November;December;");
    EXPECT_EQ(slice(row.standaloneLong), slice(row.longNames));
    EXPECT_EQ(slice(row.standaloneNarrow), u"J;F;M;A;M;J;J;A;S;O;N;D;");
    // The narrow names are numbers up to 13 and end without a separator, unlike the other lists.
    // They start at 158, after 48 + 86 + 24 characters, and run for 29 to the end of the text.
    EXPECT_EQ(slice(row.narrow), u"1;2;3;4;5;6;7;8;9;10;11;12;13");
    EXPECT_EQ(row.narrow[0], 158);
    EXPECT_EQ(row.narrow[1], 29);
}

// A back-end without a reserved identifier, to exercise the registry.
class TestCalendar : public ZvRomanCalendar
{
public:
    // The name given here goes to the base constructor; the tests below rely on it being taken in
    // the registry from then on.
    explicit TestCalendar(const char *name) : ZvRomanCalendar(ZvString::fromLatin1(name), -1) {}
    using ZvCalendarBackend::addAlias;
    // The same for each instance and not the name it was registered under, so it cannot be used to
    // tell two of them apart.
    ZvString name() const override { return ZvString::fromLatin1("Test"); }
    bool isLeapYear(int year) const override { return ZvGregorianCalendar::leapTest(year); }
    bool dateToJulianDay(int y, int m, int d, zvint64 *jd) const override
    {
        return ZvGregorianCalendar::julianFromParts(y, m, d, jd);
    }
    ZvCalendar::DateParts julianDayToDate(zvint64 jd) const override
    {
        return ZvGregorianCalendar::partsFromJulian(jd);
    }
};

TEST(ZvCalendarRegistry, NamesCompareWithoutCase)
{
    (void)ZvCalendar();
    // The registry owns registered back-ends: they are never deleted here.
    auto *first = new TestCalendar("RegistryTestOne");
    auto *second = new TestCalendar("RegistryTestTwo");

    // The names differ only in the case of letters, including one outside ASCII, so folding only A
    // to Z would not be enough. Adding a name the back-end already holds succeeds.
    EXPECT_TRUE(first->addAlias(ZvString::fromUtf8("ÄliasOne")));
    EXPECT_TRUE(first->addAlias(ZvString::fromUtf8("äliasone"))) << "same name, same back-end";
    EXPECT_TRUE(first->addAlias(ZvString::fromLatin1("REGISTRYTESTONE")));
    EXPECT_FALSE(second->addAlias(ZvString::fromUtf8("äLIASONE")));
    EXPECT_FALSE(second->addAlias(ZvString::fromLatin1("registrytestone"))) << "taken by another back-end";
    // These names belong to the Gregorian back-end, which the handle made at the start of the test
    // has brought into being.
    EXPECT_FALSE(second->addAlias(ZvString::fromLatin1("GREGORY")));
    EXPECT_FALSE(second->addAlias(ZvString::fromLatin1("gregorian")));
    EXPECT_FALSE(second->addAlias(ZvString())) << "empty name";
    // A free name is still accepted after the refusals.
    EXPECT_TRUE(second->addAlias(ZvString::fromLatin1("AliasTwo")));
}

// A second Gregorian back-end finds its name taken: it is not entered, and
// handles keep finding the first.
TEST(ZvCalendarRegistry, SecondGregorianIsNotEntered)
{
    const ZvCalendarBackend *registered = ZvCalendar().backend();
    {
        // The inner scope destroys the second back-end while the first stays registered; the check
        // after it shows that this does not remove the first one's entry.
        ZvGregorianCalendar second;
        EXPECT_EQ(ZvCalendar().backend(), registered);
    }
    EXPECT_EQ(ZvCalendar().backend(), registered);
}

void useRegistryAfterDestruction()
{
    // Runs after the registry's destructor: it was registered earlier.
    std::fprintf(stderr, "handle %s\n", ZvCalendar().backend() ? "live" : "empty");
    // Gets the line out before the next statement ends the process; the expected output needs both
    // this line and the assertion's.
    std::fflush(stderr);
    // Asking for a handle after destruction only yields an empty one, but making a back-end needs
    // the registry and is fatal.
    new TestCalendar("AfterExit");
}

TEST(ZvCalendarRegistryDeathTest, UseAfterDestructionIsFatal)
{
    // This style starts the program afresh for the child, so no earlier test has made the registry
    // there. Exit handlers run in reverse order: the function is registered before the first
    // handle makes the registry, and therefore runs after its destructor.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::atexit(useRegistryAfterDestruction);
            (void)ZvCalendar();
            std::exit(0);
        },
        "handle empty\n.*ASSERT failure in ZV_GLOBAL_STATIC: \"The global static was used after being destroyed\"");
}

// In a fresh process: threads released together make the first handles, so
// the Gregorian back-end is made while they all ask for it. Ends with 0 when
// all found the same one, entered in the registry.
[[noreturn]] void firstHandlesAtOnce()
{
    constexpr int threadCount = 8;
    std::vector<const ZvCalendarBackend *> found(threadCount);
    // Each thread writes only its own element and the vector keeps its size, so no lock is needed;
    // the joins make the results visible to this thread.
    threadtest::runOnThreadsAtOnce(threadCount, [&found](int t) { found[size_t(t)] = ZvCalendar().backend(); });
    for (const ZvCalendarBackend *backend : found) {
        // Exit code 1 means that some thread got no back-end or a different one.
        if (!backend || backend != found[0])
            std::exit(1);
    }
    // Code 2 means that the threads agreed with each other but a later handle finds another
    // back-end.
    std::exit(ZvCalendar().backend() == found[0] ? 0 : 2);
}

TEST(ZvCalendarRegistryDeathTest, FirstHandlesFromThreadsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A first use happens once per process and a race shows only at some timings, so the child is
    // started 40 times.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The pattern demands empty error output as well as code 0, so a message printed on the
        // way also fails the round.
        EXPECT_EXIT(firstHandlesAtOnce(), ::testing::ExitedWithCode(0), "^$");
    }
}

} // namespace
