#include "zvcalendarbackend_p.h"

namespace VelaPrivate {

// Every locale's row (romanMonthIndexData, generated with the locale
// database) points at the C locale's names: short names at 0 (48 units), long
// names at 48 (86), stand-alone narrow names at 134 (24) and the narrow names,
// the month numbers, at 158 (29).
const char16_t romanMonthData[] =
    u"Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec;"
    u"January;February;March;April;May;June;July;August;September;October;November;December;"
    u"J;F;M;A;M;J;J;A;S;O;N;D;"
    u"1;2;3;4;5;6;7;8;9;10;11;12;13";

const int romanMonthDataLength = int(sizeof(romanMonthData) / sizeof(romanMonthData[0])) - 1;

} // namespace VelaPrivate

bool ZvRomanCalendar::isLunar() const
{
    return false;
}

bool ZvRomanCalendar::isLuniSolar() const
{
    return false;
}

bool ZvRomanCalendar::isSolar() const
{
    return true;
}

int ZvRomanCalendar::daysInMonth(int month, int year) const
{
    if (month < 1 || month > 12 || year == 0)
        return 0;
    if (month == 2)
        return isLeapYear(year) ? 29 : 28;
    // 31 for January to July when odd, from August on when even.
    return 30 + ((month & 1) ^ (month >= 8 ? 1 : 0));
}

int ZvRomanCalendar::minimumDaysInMonth() const
{
    return 28;
}

const ZvCalendarBackend::MonthIndexRow *ZvRomanCalendar::localeMonthIndexData() const
{
    return VelaPrivate::romanMonthIndexData;
}

const char16_t *ZvRomanCalendar::localeMonthData() const
{
    return VelaPrivate::romanMonthData;
}
