// The proleptic Gregorian calendar, without a year 0. Dates call the two
// static conversions directly, without going through the registry.
#ifndef ZVGREGORIANCALENDAR_P_H
#define ZVGREGORIANCALENDAR_P_H

#include "zvcalendarbackend_p.h"

class ZvGregorianCalendar : public ZvRomanCalendar
{
public:
    ZvGregorianCalendar();
    ~ZvGregorianCalendar() override;

    ZvString name() const override;
    int calendarSystem() const override;
    bool isLeapYear(int year) const override;
    bool dateToJulianDay(int year, int month, int day, zvint64 *jd) const override;
    ZvCalendar::DateParts julianDayToDate(zvint64 jd) const override;

    static bool leapTest(int year) noexcept;
    static int monthLength(int month, int year) noexcept;
    static bool validParts(int year, int month, int day) noexcept;
    static bool julianFromParts(int year, int month, int day, zvint64 *jd) noexcept;
    static ZvCalendar::DateParts partsFromJulian(zvint64 jd) noexcept;
    // The form for any day; partsFromJulian takes a shorter road from
    // 1 March 1 BC on for about eleven million years.
    static ZvCalendar::DateParts partsFromJulianGeneral(zvint64 jd) noexcept;
};

#endif // ZVGREGORIANCALENDAR_P_H
