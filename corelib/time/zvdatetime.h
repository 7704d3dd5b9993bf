// ZvDate, ZvTime and ZvDateTime: a calendar day as a Julian day number, a time
// of day in milliseconds, and a moment read in local time, in UTC or at a fixed
// offset. Local time comes from the C library's time-zone functions.
#ifndef ZVDATETIME_H
#define ZVDATETIME_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"

#include <climits>

namespace Vela {
// How a ZvDateTime reads its count. TimeZone is accepted but always read as
// LocalTime: there is no time-zone database.
enum TimeSpec { LocalTime = 0, UTC = 1, FixedOffset = 2, TimeZone = 3 };
// The fixed text forms of dates and times (zvdatetimetext.cpp). Values 2 to
// 7 have no form of their own.
enum DateFormat { TextDateFormat = 0, IsoDateFormat = 1, Rfc2822DateFormat = 8, IsoDateFormatWithMs = 9 };
} // namespace Vela

class ZvString;

class ZvDateTime;
class ZvDateTimePrivate;

// The debug forms of the three types come with the debug stream.

class ZvDate
{
public:
    constexpr ZvDate() noexcept : jd(nullJd()) {}
    ZvDate(int y, int m, int d) noexcept;

    constexpr bool isNull() const noexcept { return !isValid(); }
    constexpr bool isValid() const noexcept { return jd >= minJd() && jd <= maxJd(); }

    // The Gregorian parts, or 0, 0, 0 for an invalid date; each output may be null.
    void getDate(int *year, int *month, int *day) const noexcept;

    ZvDate addDays(zvint64 days) const noexcept;
    zvint64 daysTo(ZvDate other) const noexcept { return isValid() && other.isValid() ? other.jd - jd : 0; }

    ZvDateTime startOfDay(Vela::TimeSpec spec = Vela::LocalTime, int offsetSeconds = 0) const;

    static constexpr ZvDate fromJulianDay(zvint64 julianDay) noexcept
    {
        return julianDay >= minJd() && julianDay <= maxJd() ? ZvDate(julianDay) : ZvDate();
    }
    constexpr zvint64 toJulianDay() const noexcept { return jd; }

    // Text forms (zvdatetimetext.cpp).
    ZvString toString(Vela::DateFormat format = Vela::TextDateFormat) const;
    static ZvDate fromString(const ZvString &text, Vela::DateFormat format = Vela::TextDateFormat);

    // 1 January -2147483648 to 31 December 2147483647.
    static constexpr zvint64 nullJd() noexcept { return LLONG_MIN; }
    static constexpr zvint64 minJd() noexcept { return -784350574879LL; }
    static constexpr zvint64 maxJd() noexcept { return 784354017364LL; }

private:
    explicit constexpr ZvDate(zvint64 julianDay) noexcept : jd(julianDay) {}

    zvint64 jd;
};
ZV_DECLARE_TYPEINFO(ZvDate, ZV_PRIMITIVE_TYPE);

class ZvTime
{
public:
    constexpr ZvTime() noexcept : mds(NullTime) {}
    ZvTime(int h, int m, int s = 0, int ms = 0) noexcept : mds(NullTime) { setHMS(h, m, s, ms); }

    constexpr bool isNull() const noexcept { return mds == NullTime; }
    constexpr bool isValid() const noexcept { return uint(mds) < uint(MSECS_PER_DAY); }

    int hour() const noexcept { return isValid() ? mds / MSECS_PER_HOUR : -1; }
    int minute() const noexcept { return isValid() ? (mds % MSECS_PER_HOUR) / MSECS_PER_MIN : -1; }
    int second() const noexcept { return isValid() ? (mds / 1000) % 60 : -1; }
    int msec() const noexcept { return isValid() ? mds % 1000 : -1; }

    bool setHMS(int h, int m, int s, int ms = 0) noexcept;

    static constexpr ZvTime fromMSecsSinceStartOfDay(int msecs) noexcept { return ZvTime(msecs); }
    constexpr int msecsSinceStartOfDay() const noexcept { return isValid() ? mds : 0; }

    // Text forms (zvdatetimetext.cpp).
    ZvString toString(Vela::DateFormat format = Vela::TextDateFormat) const;
    static ZvTime fromString(const ZvString &text, Vela::DateFormat format = Vela::TextDateFormat);

private:
    enum : int { NullTime = -1, MSECS_PER_DAY = 86400000, MSECS_PER_HOUR = 3600000, MSECS_PER_MIN = 60000 };
    explicit constexpr ZvTime(int ms) noexcept : mds(ms) {}

    int mds;
};
ZV_DECLARE_TYPEINFO(ZvTime, ZV_PRIMITIVE_TYPE);

// One machine word: either the short form (status byte and a 56-bit count in
// the word itself) or a pointer to shared private data.
class ZvDateTime
{
public:
    ZvDateTime() noexcept;
    ZvDateTime(const ZvDate &date, const ZvTime &time, Vela::TimeSpec spec = Vela::LocalTime,
               int offsetSeconds = 0);
    ZvDateTime(const ZvDateTime &other) noexcept;
    ZvDateTime(ZvDateTime &&other) noexcept : d(other.d) { other.d = zvuintptr(1); }
    ~ZvDateTime();

    ZvDateTime &operator=(const ZvDateTime &other) noexcept;
    ZvDateTime &operator=(ZvDateTime &&other) noexcept
    {
        swap(other);
        return *this;
    }
    void swap(ZvDateTime &other) noexcept
    {
        const zvuintptr t = d;
        d = other.d;
        other.d = t;
    }

    bool isNull() const noexcept;
    bool isValid() const noexcept;

    ZvDate date() const noexcept;
    ZvTime time() const noexcept;
    Vela::TimeSpec timeSpec() const noexcept;
    int offsetFromUtc() const;

    void setTimeSpec(Vela::TimeSpec spec);
    zvint64 toMSecsSinceEpoch() const;
    void setMSecsSinceEpoch(zvint64 msecs);
    zvint64 msecsTo(const ZvDateTime &other) const;
    ZvDateTime toTimeSpec(Vela::TimeSpec spec) const;

    bool operator==(const ZvDateTime &other) const;
    bool operator!=(const ZvDateTime &other) const { return !(*this == other); }

    static ZvDateTime currentDateTime();
    static ZvDateTime fromMSecsSinceEpoch(zvint64 msecs);

    // Text forms and the zone's abbreviation (zvdatetimetext.cpp).
    ZvString toString(Vela::DateFormat format = Vela::TextDateFormat) const;
    static ZvDateTime fromString(const ZvString &text, Vela::DateFormat format = Vela::TextDateFormat);
    ZvString timeZoneAbbreviation() const;

private:
    friend class ZvDateTimePrivate;

    zvuintptr d;
};
ZV_DECLARE_SHARED(ZvDateTime);

// Debug forms: "ZvDate(" ... ")" and so on, "Invalid" for invalid values.
class ZvDebug;
ZvDebug operator<<(ZvDebug dbg, const ZvDate &date);
ZvDebug operator<<(ZvDebug dbg, const ZvTime &time);
ZvDebug operator<<(ZvDebug dbg, const ZvDateTime &dateTime);

#endif // ZVDATETIME_H
