// Calendar back-ends: the abstract base, which registers every back-end by
// name and identifier, and the common part of the twelve-month calendars.
#ifndef ZVCALENDARBACKEND_P_H
#define ZVCALENDARBACKEND_P_H

#include "global/zvglobal.h"
#include "text/zvstring.h"
#include "zvcalendar.h"

class ZvCalendarBackend
{
    ZV_DISABLE_COPY(ZvCalendarBackend)
public:
    virtual ~ZvCalendarBackend();
    virtual ZvString name() const = 0;
    virtual int calendarSystem() const;

    virtual int daysInMonth(int month, int year = ZvCalendar::NoValue) const = 0;
    virtual int daysInYear(int year) const;
    virtual int monthsInYear(int year) const;
    virtual bool isDateValid(int year, int month, int day) const;

    virtual bool isLeapYear(int year) const = 0;
    virtual bool isLunar() const = 0;
    virtual bool isLuniSolar() const = 0;
    virtual bool isSolar() const = 0;
    virtual bool isProleptic() const;
    virtual bool hasYearZero() const;
    virtual int maximumDaysInMonth() const;
    virtual int minimumDaysInMonth() const;
    virtual int maximumMonthsInYear() const;

    virtual bool dateToJulianDay(int year, int month, int day, zvint64 *jd) const = 0;
    virtual ZvCalendar::DateParts julianDayToDate(zvint64 jd) const = 0;
    // 1 is Monday, 7 is Sunday; Julian day 0 was a Monday.
    virtual int dayOfWeek(zvint64 jd) const;

    // The locale's month and week-day names and format-string output
    // (zvlocaledatetext.cpp). Day 1 is Monday; a name form outside the
    // locale's three gives a null string.
    virtual ZvString monthName(const ZvLocale &locale, int month, int year, ZvLocale::FormatType format) const;
    virtual ZvString standaloneMonthName(const ZvLocale &locale, int month, int year,
                                         ZvLocale::FormatType format) const;
    virtual ZvString weekDayName(const ZvLocale &locale, int day, ZvLocale::FormatType format) const;
    virtual ZvString standaloneWeekDayName(const ZvLocale &locale, int day, ZvLocale::FormatType format) const;
    virtual ZvString dateTimeToString(ZvStringView format, const ZvDateTime &datetime, ZvDate dateOnly,
                                      ZvTime timeOnly, const ZvLocale &locale) const;

    // The month-name table of the locale records: one row per record, and the
    // UTF-16 text its (start, length) pairs point into.
    struct MonthIndexRow
    {
        ushort languageId;
        ushort scriptId;
        ushort territoryId;
        ushort standaloneShort[2];
        ushort standaloneLong[2];
        ushort standaloneNarrow[2];
        ushort shortNames[2];
        ushort longNames[2];
        ushort narrow[2];
    };
    virtual const MonthIndexRow *localeMonthIndexData() const = 0;
    virtual const char16_t *localeMonthData() const = 0;

protected:
    // Registers the back-end under its primary name and identifier (-1 for
    // none); after the registry's destruction this is fatal.
    ZvCalendarBackend(const ZvString &name, int id = -1);
    bool addAlias(const ZvString &name);
};

class ZvRomanCalendar : public ZvCalendarBackend
{
public:
    bool isLunar() const override;
    bool isLuniSolar() const override;
    bool isSolar() const override;
    int daysInMonth(int month, int year = ZvCalendar::NoValue) const override;
    int minimumDaysInMonth() const override;

    const MonthIndexRow *localeMonthIndexData() const override;
    const char16_t *localeMonthData() const override;

protected:
    ZvRomanCalendar(const ZvString &name, int id = -1) : ZvCalendarBackend(name, id) {}
};

// The month-name table has one row per locale record, in record order (the
// rows are generated with the locale database); every row names the C
// locale's months.
namespace VelaPrivate {
extern const ZvCalendarBackend::MonthIndexRow romanMonthIndexData[];
extern const char16_t romanMonthData[];
extern const int romanMonthDataLength;
} // namespace VelaPrivate

#endif // ZVCALENDARBACKEND_P_H
