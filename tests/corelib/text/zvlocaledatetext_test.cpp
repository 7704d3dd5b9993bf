// The C locale's month and day names and the date-time pattern language.
#include "text/zvlocale.h"

#include "text/zvbytearray.h"
#include "text/zvlocale_p.h"
#include "text/zvstring.h"
#include "time/zvcalendar.h"
#include "time/zvcalendarbackend_p.h"
#include "time/zvdatetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Goes through UTF-8 so that results compare with plain literals; the explicit size keeps any zero
// byte inside the text.
std::string str(const ZvString &s)
{
    const ZvByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

ZvString zs(const char *s)
{
    return ZvString::fromUtf8(s);
}

// Days count from 1 for Monday to 7 for Sunday. A day outside that range, or a format value
// without a name list, gives a null string instead of a neighbouring name.
TEST(LocaleDateText, DayNames)
{
    const ZvLocale c(ZvLocale::C);
    const ZvCalendarBackend *backend = ZvCalendar().backend();
    EXPECT_EQ(str(c.dayName(7)), "Sunday");
    EXPECT_EQ(str(c.dayName(1, ZvLocale::ShortFormat)), "Mon");
    EXPECT_EQ(str(c.dayName(6, ZvLocale::LongFormat)), "Saturday");
    EXPECT_TRUE(c.dayName(0).isNull());
    EXPECT_TRUE(c.dayName(8).isNull());
    EXPECT_TRUE(c.dayName(1, ZvLocale::FormatType(3)).isNull());
    // The narrow day names are digits; the stand-alone ones letters.
    EXPECT_EQ(str(c.dayName(1, ZvLocale::NarrowFormat)), "1");
    EXPECT_EQ(str(c.dayName(7, ZvLocale::NarrowFormat)), "7");
    EXPECT_EQ(str(backend->standaloneWeekDayName(c, 1, ZvLocale::NarrowFormat)), "M");
    EXPECT_EQ(str(backend->standaloneWeekDayName(c, 7, ZvLocale::LongFormat)), "Sunday");
    // Names are not copied out of their pool.
    const ZvString name = c.dayName(3, ZvLocale::ShortFormat);
    // Compares addresses, not letters: the short name of day 3 has to point 12 units into
    // days_data, so a copy with the same text would fail here.
    EXPECT_EQ(reinterpret_cast<const ushort *>(name.constData()), days_data + 12);
}

TEST(LocaleDateText, MonthNames)
{
    const ZvLocale c(ZvLocale::C);
    const ZvCalendar cal;
    const ZvCalendarBackend *backend = cal.backend();
    EXPECT_EQ(str(cal.monthName(c, 1)), "January");
    EXPECT_EQ(str(cal.monthName(c, 12, 2026, ZvLocale::ShortFormat)), "Dec");
    EXPECT_EQ(str(cal.monthName(c, 12, 2026, ZvLocale::NarrowFormat)), "12");
    EXPECT_EQ(str(backend->standaloneMonthName(c, 12, 2026, ZvLocale::NarrowFormat)), "D");
    EXPECT_EQ(str(backend->standaloneMonthName(c, 5, 2026, ZvLocale::LongFormat)), "May");
    EXPECT_TRUE(cal.monthName(c, 0).isNull());
    EXPECT_TRUE(cal.monthName(c, 13).isNull());
    EXPECT_TRUE(cal.monthName(c, 1, 0).isNull()); // no year 0
    EXPECT_TRUE(cal.monthName(c, 1, 2026, ZvLocale::FormatType(5)).isNull());
    // The back-end itself gives nothing outside the months, even though its
    // narrow list carries a 13th entry.
    EXPECT_TRUE(backend->monthName(c, 13, 2026, ZvLocale::NarrowFormat).isNull());
    EXPECT_TRUE(backend->monthName(c, 0, 2026, ZvLocale::LongFormat).isNull());
}

TEST(LocaleDateText, NamedLocalesUseTheCNames)
{
    // A named locale's record index selects its own row of the month-name
    // table, which carries the C names; the last record reads its row too.
    const ZvDate date(2024, 3, 5);
    for (const char *name : { "de_DE", "zh_TW", "pcm" }) {
        SCOPED_TRACE(name);
        const ZvLocale locale(zs(name));
        // Record 0 is the C locale. A name that failed to resolve would land there and still pass
        // the text checks below, since the names are the same.
        EXPECT_NE(ZvLocalePrivate::get(locale)->m_index, 0);
        EXPECT_EQ(str(locale.toString(date, zs("dddd, d MMMM yyyy, MMM"))), "Tuesday, 5 March 2024, Mar");
        EXPECT_EQ(str(locale.dayName(7, ZvLocale::ShortFormat)), "Sun");
    }
    const ZvCalendar gregorian;
    EXPECT_EQ(str(gregorian.monthName(ZvLocale(zs("pcm")), 12)), "December");
    // A record's index is used in both tables, so row i must carry the same language, script and
    // territory in each. A record added to one table alone would shift the rows after it.
    for (int i = 0; i < VelaPrivate::localeDataCount; ++i) {
        const ZvCalendarBackend::MonthIndexRow &row = VelaPrivate::romanMonthIndexData[i];
        const ZvLocaleData &data = VelaPrivate::localeData[i];
        EXPECT_EQ(row.languageId, data.m_language_id) << i;
        EXPECT_EQ(row.scriptId, data.m_script_id) << i;
        EXPECT_EQ(row.territoryId, data.m_country_id) << i;
    }
}

TEST(LocaleDateText, Patterns)
{
    const ZvLocale c(ZvLocale::C);
    const ZvDateTime dt(ZvDate(2024, 3, 5), ZvTime(7, 8, 9, 10), Vela::UTC);
    const ZvDate date(2024, 3, 5);
    // A run of letters longer than a known pattern is split from the left: ddddd is dddd plus d,
    // giving Tuesday5, while yyyyy is yyyy plus a lone y, which is copied as it stands. A doubled
    // quote gives one quote, inside or outside quoted text, and an unclosed quote runs to the end.
    struct Case
    {
        const char *format;
        const char *expected;
    } dateTimeCases[] = {
        { "yyyy-MM-dd hh:mm:ss.zzz", "2024-03-05 07:08:09.010" },
        { "d.M.yy", "5.3.24" },
        { "dddd, MMMM d", "Tuesday, March 5" },
        { "ddddd MMMMM", "Tuesday5 March3" },
        { "ddd MMM", "Tue Mar" },
        { "yyy", "24y" },
        { "y", "y" },
        { "yyyyy", "2024y" },
        { "H:m:s", "7:8:9" },
        { "'at' hh", "at 07" },
        { "''hh''", "'07'" },
        { "'it''s' h", "it's 7" },
        { "'open", "open" },
        { "hh'", "07" },
        { "t", "UTC" },
        { "xx qq", "xx qq" },
        { "", "" },
    };
    for (const Case &k : dateTimeCases) {
        SCOPED_TRACE(k.format);
        EXPECT_EQ(str(c.toString(dt, zs(k.format))), k.expected);
    }

    // An unquoted a or A after the hour switches h to the 12-hour clock: 13:05 gives 1 with it and
    // 13 without, and 0:30 becomes 12:30 AM. A single z drops trailing zeros of the three-digit
    // fraction, so 20 ms gives 02, and zz is z twice, so 200 ms gives 22.
    struct TimeCase
    {
        ZvTime time;
        const char *format;
        const char *expected;
    } timeCases[] = {
        { ZvTime(0, 30), "h:mm AP", "12:30 AM" },
        { ZvTime(13, 5), "h:mm AP", "1:05 PM" },
        { ZvTime(13, 5), "h:mm ap", "1:05 pm" },
        { ZvTime(12, 0), "hh a", "12 pm" },
        { ZvTime(13, 5), "H", "13" },
        { ZvTime(13, 5), "h", "13" },
        { ZvTime(13, 5), "h 'a'", "13 a" },
        { ZvTime(13, 5), "hA", "1PM" },
        { ZvTime(0, 0, 0, 200), "z", "2" },
        { ZvTime(0, 0, 0, 20), "z", "02" },
        { ZvTime(0, 0, 0, 0), "z", "0" },
        { ZvTime(0, 0, 0, 200), "zzz", "200" },
        { ZvTime(0, 0, 0, 20), "zzz", "020" },
        { ZvTime(0, 0, 0, 200), "zz", "22" },
        { ZvTime(7, 8), "yyyy hh", "yyyy 07" },
    };
    for (const TimeCase &k : timeCases) {
        SCOPED_TRACE(k.format);
        EXPECT_EQ(str(c.toString(k.time, zs(k.format))), k.expected);
    }

    EXPECT_EQ(str(c.toString(date, zs("hh dd"))), "hh 05");
    // The minus sign comes on top of the padded width, so year -44 takes five characters for yyyy.
    EXPECT_EQ(str(c.toString(ZvDate(-44, 3, 15), zs("yyyy yy"))), "-0044 -44");
    EXPECT_EQ(str(c.toString(ZvDate(7, 1, 2), zs("yyyy yy"))), "0007 07");
    EXPECT_EQ(str(c.toString(date, zs("dd"), ZvCalendar())), "05");
    // Invalid values give a null string, not the pattern's literal text.
    EXPECT_TRUE(c.toString(ZvDate(), zs("yyyy")).isNull());
    EXPECT_TRUE(c.toString(ZvTime(), zs("hh")).isNull());
    EXPECT_TRUE(c.toString(ZvDateTime(), zs("hh")).isNull());
}

TEST(LocaleDateText, LocalAbbreviationInPattern)
{
    const char *old = std::getenv("TZ");
    // The text is copied because the setenv call below may invalidate the pointer from getenv;
    // afterwards old only tells whether TZ was set at all.
    const std::string saved = old ? old : "";
    // POSIX counts offsets westward, so CET-1 is one hour ahead of UTC. CEST runs from the last
    // Sunday in March to the last Sunday in October, which puts 1 July in summer time.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const ZvLocale c(ZvLocale::C);
    EXPECT_EQ(str(c.toString(ZvDateTime(ZvDate(2026, 7, 1), ZvTime(12, 0)), zs("HH:mm t"))), "12:00 CEST");
    EXPECT_EQ(str(c.toString(ZvDateTime(ZvDate(2026, 1, 1), ZvTime(12, 0), Vela::FixedOffset, 3600), zs("t"))),
              "UTC+01:00");
    // EXPECT failures do not leave the function, so the old zone is put back after them too; tzset
    // then has to run again for the C library to notice.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
