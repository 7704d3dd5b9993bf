#include "zvgregoriancalendar_p.h"

#include "zvcalendarmath_p.h"
#include "zvdatetime.h"

// The arithmetic below uses floor division: it must round toward minus
// infinity for dates before the epoch of the day count.

ZvGregorianCalendar::ZvGregorianCalendar() : ZvRomanCalendar(ZvString::fromLatin1("Gregorian"), 0)
{
    addAlias(ZvString::fromLatin1("gregory"));
}

ZvGregorianCalendar::~ZvGregorianCalendar() = default;

ZvString ZvGregorianCalendar::name() const
{
    return ZvString::fromLatin1("Gregorian");
}

int ZvGregorianCalendar::calendarSystem() const
{
    return int(ZvCalendar::SystemId::Gregorian);
}

bool ZvGregorianCalendar::isLeapYear(int year) const
{
    return leapTest(year);
}

bool ZvGregorianCalendar::leapTest(int year) noexcept
{
    if (year == ZvCalendar::NoValue)
        return false;
    // No year 0: -1 is the astronomical year 0, and so on.
    if (year < 1)
        ++year;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int ZvGregorianCalendar::monthLength(int month, int year) noexcept
{
    if (month < 1 || month > 12 || year == 0)
        return 0;
    if (month == 2)
        return leapTest(year) ? 29 : 28;
    return 30 + ((month & 1) ^ (month >= 8 ? 1 : 0));
}

bool ZvGregorianCalendar::validParts(int year, int month, int day) noexcept
{
    return year && day > 0 && month > 0 && month <= 12 && day <= monthLength(month, year);
}

bool ZvGregorianCalendar::dateToJulianDay(int year, int month, int day, zvint64 *jd) const
{
    return julianFromParts(year, month, day, jd);
}

ZvCalendar::DateParts ZvGregorianCalendar::julianDayToDate(zvint64 jd) const
{
    return partsFromJulian(jd);
}

bool ZvGregorianCalendar::julianFromParts(int year, int month, int day, zvint64 *jd) noexcept
{
    ZV_ASSERT(jd);
    if (!validParts(year, month, day))
        return false;
    const zvint64 y = zvint64(year) + (year < 0 ? 1 : 0);
    const int a = month < 3 ? 1 : 0;
    const zvint64 Y = y + 4800 - a;
    const int M = month + 12 * a - 3;
    *jd = day + zvFloorDiv(153 * M + 2, 5) - 32045 + 365 * Y + zvFloorDiv(Y, 4) - zvFloorDiv(Y, 100)
        + zvFloorDiv(Y, 400);
    return true;
}

ZvCalendar::DateParts ZvGregorianCalendar::partsFromJulian(zvint64 jd) noexcept
{
    // Days counted from 1 March 1 BC (the Julian day 1721120): leap days end
    // the counted years, and everything fits unsigned 32-bit arithmetic,
    // whose divisions by constants are cheap.
    constexpr zvint64 firstMarch = 1721120;
    if (jd < firstMarch || jd > firstMarch + 0xffffffffLL)
        return partsFromJulianGeneral(jd);
    const zvuint32 z = zvuint32(jd - firstMarch);
    const zvuint32 era = z / 146097;
    const zvuint32 dayOfEra = z - era * 146097;
    const zvuint32 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const zvuint32 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const zvuint32 shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 for March
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    int year = int(yearOfEra + era * 400) + (month <= 2 ? 1 : 0);
    if (year <= 0)
        --year; // no year 0
    return ZvCalendar::DateParts(year, month, day);
}

ZvCalendar::DateParts ZvGregorianCalendar::partsFromJulianGeneral(zvint64 jd) noexcept
{
    // Beyond the dates' range the year leaves int and the terms below leave
    // 64 bits: no parts rather than wrong ones.
    if (jd < ZvDate::minJd() || jd > ZvDate::maxJd())
        return ZvCalendar::DateParts();
    const zvint64 A = jd + 32044;
    const zvint64 B = zvFloorDiv(4 * A + 3, 146097);
    const int C = int(A - zvFloorDiv(146097 * B, 4));
    const int D = int(zvFloorDiv(4 * C + 3, 1461));
    const int E = C - int(zvFloorDiv(1461 * zvint64(D), 4));
    const int M = int(zvFloorDiv(5 * E + 2, 153));

    const int day = E - int(zvFloorDiv(153 * M + 2, 5)) + 1;
    const int month = M + 3 - 12 * int(zvFloorDiv(M, 10));
    int year = int(100 * B + D - 4800 + zvFloorDiv(M, 10));
    if (year <= 0)
        --year;
    return ZvCalendar::DateParts(year, month, day);
}
