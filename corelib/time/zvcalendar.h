// ZvCalendar: a small handle on a calendar back-end (only the proleptic
// Gregorian one exists), found through the process-wide calendar registry.
#ifndef ZVCALENDAR_H
#define ZVCALENDAR_H

#include "global/zvglobal.h"
#include "text/zvlocale.h"

#include <climits>

class ZvCalendarBackend;
class ZvDate;
class ZvDateTime;
class ZvString;
class ZvTime;

class ZvCalendar
{
public:
    // Marks a date part that is unknown.
    enum : int { NoValue = INT_MIN };

    // Identifiers 0 to 11 are reserved slots of the registry; -1 is a
    // calendar without one.
    enum class SystemId : int { Gregorian = 0, User = -1, Last = 11 };

    struct DateParts
    {
        constexpr DateParts() noexcept = default;
        constexpr DateParts(int y, int m, int d) noexcept : year(y), month(m), day(d) {}
        // The year is not checked: every year has a meaning.
        constexpr bool isValid() const noexcept { return month != NoValue && day != NoValue; }

        int year = NoValue;
        int month = NoValue;
        int day = NoValue;
    };

    // The Gregorian back-end, created on first use; none once the registry
    // has been destroyed at exit.
    ZvCalendar();

    int monthsInYear(int year) const;
    DateParts dateParts(ZvDate date) const;
    int dayOfWeek(ZvDate date) const;

    // Month and week-day names and format-string output, from the locale's
    // date texts (zvlocaledatetext.cpp); empty without a back-end.
    ZvString monthName(const ZvLocale &locale, int month, int year = NoValue,
                       ZvLocale::FormatType format = ZvLocale::LongFormat) const;
    ZvString weekDayName(const ZvLocale &locale, int day, ZvLocale::FormatType format = ZvLocale::LongFormat) const;
    ZvString dateTimeToString(ZvStringView format, const ZvDateTime &datetime, ZvDate dateOnly, ZvTime timeOnly,
                              const ZvLocale &locale) const;

    // Direct access for code that needs the back-end's own operations.
    const ZvCalendarBackend *backend() const noexcept { return d; }

private:
    const ZvCalendarBackend *d;
};

#endif // ZVCALENDAR_H
