/*
 * Implements dates as Julian day numbers, times as milliseconds of the day, and date-times as a
 * wall-clock millisecond count with status bits, held either packed in one word or in a
 * reference-counted block. Setters store count and status and settle the validity; for local time
 * that takes a round trip through the C library, which also settles the daylight-saving hint.
 * Conversion to an instant subtracts a fixed offset or asks the C library, with substitute rules
 * before 1970 and after 2037. Writers detach a shared block first, so that other copies keep their
 * value.
 */
#include "zvdatetime.h"

#include "global/zvlogging.h"
#include "io/zvdebug.h"
#include "zvcalendarmath_p.h"
#include "zvdatetime_p.h"
#include "zvgregoriancalendar_p.h"

#include <ctime>
#include <new>
#include <sys/time.h>

namespace {

// The Julian day of 1970-01-01, on which a count of 0 falls.
constexpr zvint64 JULIAN_DAY_FOR_EPOCH = 2440588;
constexpr zvint64 MSECS_PER_DAY = 86400000;
// 2037-12-31 23:59:59 UTC, the last second of the 32-bit time range.
constexpr zvint64 TIME_T_MAX_MSECS = 2145916799000LL;

// Extreme counts would overflow in the offset arithmetic; they saturate
// instead, which leaves them far outside any reading the checks accept.
inline zvint64 addSaturated(zvint64 a, zvint64 b) noexcept
{
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    zvint64 r;
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? LLONG_MIN : LLONG_MAX;
    return r;
}

inline zvint64 subtractSaturated(zvint64 a, zvint64 b) noexcept
{
    // Here the ends are swapped: taking away a negative b can only pass the upper end, a positive
    // one only the lower.
    zvint64 r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? LLONG_MAX : LLONG_MIN;
    return r;
}

// The wall-clock count of a date's start plus a time; false when it does not
// fit in 64 bits.
inline bool countFromParts(zvint64 jd, zvint64 msecsOfDay, zvint64 *count) noexcept
{
    // The product is tested first, so a day whose midnight lies below the range is refused even if
    // the time of day would bring the sum back into it.
    zvint64 dayStart;
    return !__builtin_mul_overflow(jd - JULIAN_DAY_FOR_EPOCH, MSECS_PER_DAY, &dayStart)
        && !__builtin_add_overflow(dayStart, msecsOfDay, count);
}

// Either pointer may be null. Both parts round down: a count of -1 gives day 2440587 (1969-12-31)
// and 86399999 ms, which is 23:59:59.999.
inline void splitCount(zvint64 msecs, ZvDate *date, ZvTime *time) noexcept
{
    // days * MSECS_PER_DAY can leave the count at its lower end: the time of
    // day comes from the remainder instead.
    if (date)
        *date = ZvDate::fromJulianDay(zvFloorDiv(msecs, MSECS_PER_DAY) + JULIAN_DAY_FOR_EPOCH);
    if (time)
        *time = ZvTime::fromMSecsSinceStartOfDay(int(zvFloorMod(msecs, MSECS_PER_DAY)));
}

inline ZvString localAbbreviation(const char *name)
{
    return name ? ZvString::fromLocal8Bit(name) : ZvString();
}

// Date and time from a tm the C library filled or normalised; a leap second
// or an out-of-range field makes the time invalid.
void partsFromTm(const std::tm &local, int msecsPart, ZvDate *date, ZvTime *time)
{
    // A tm counts years from 1900 and months from 0, hence the two corrections below. Either
    // output pointer may be null.
    zvint64 jd;
    if (date) {
        *date = ZvGregorianCalendar::julianFromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, &jd)
            ? ZvDate::fromJulianDay(jd)
            : ZvDate();
    }
    if (time) {
        if (local.tm_hour > 23 || local.tm_hour < 0 || local.tm_min >= 60 || local.tm_min < 0
            || local.tm_sec >= 60 || local.tm_sec < 0 || msecsPart < 0) {
            *time = ZvTime();
        } else {
            *time = ZvTime::fromMSecsSinceStartOfDay(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000
                                                     + msecsPart);
        }
    }
}

// Follows the C convention for tm_isdst: positive is daylight time, 0 is standard time and
// negative is unknown.
ZvDateTimePrivate::DaylightHint hintFromIsDst(int isdst) noexcept
{
    if (isdst > 0)
        return ZvDateTimePrivate::DaylightTime;
    return isdst == 0 ? ZvDateTimePrivate::StandardTime : ZvDateTimePrivate::UnknownDaylightTime;
}

// The same month and day in 2037, the last year the C library can be asked
// about; 29 February becomes 28.
ZvDate substituteIn2037(ZvDate date) noexcept
{
    // Callers add the days between the two dates to the result again: 2040-02-29 is looked up as
    // 2037-02-28 and comes back 1,096 days later, on 29 February.
    int month, day;
    date.getDate(nullptr, &month, &day);
    if (month == 2 && day == 29)
        day = 28;
    return ZvDate(2037, month, day);
}

} // namespace

// ---- ZvDate ----

ZvDate::ZvDate(int y, int m, int d) noexcept : jd(nullJd())
{
    // Parts that julianFromParts() refuses leave the date null.
    zvint64 julianDay;
    if (ZvGregorianCalendar::julianFromParts(y, m, d, &julianDay))
        jd = julianDay;
}

void ZvDate::getDate(int *year, int *month, int *day) const noexcept
{
    // An invalid date reports 0 for year, month and day. Each output pointer may be null.
    ZvCalendar::DateParts parts(0, 0, 0);
    if (isValid())
        parts = ZvGregorianCalendar::partsFromJulian(jd);
    if (year)
        *year = parts.year;
    if (month)
        *month = parts.month;
    if (day)
        *day = parts.day;
}

ZvDate ZvDate::addDays(zvint64 days) const noexcept
{
    // A null date stays null, and a sum that leaves the 64-bit range gives a null date instead of
    // wrapping.
    zvint64 sum;
    if (isNull() || __builtin_add_overflow(jd, days, &sum))
        return ZvDate();
    return fromJulianDay(sum);
}

ZvDateTime ZvDate::startOfDay(Vela::TimeSpec spec, int offsetSeconds) const
{
    // The days whose start fits a signed 64-bit millisecond count.
    if (jd < -106749550579LL || jd > 106754431755LL)
        return ZvDateTime();

    switch (spec) {
    case Vela::UTC:
    case Vela::FixedOffset:
        // The offset needs no check here: the constructor drops it for UTC and turns a fixed
        // offset of 0 into UTC.
        return ZvDateTime(*this, ZvTime(0, 0), spec, offsetSeconds);
    case Vela::TimeZone:
        ZvMessageLogger(__FILE__, __LINE__, "ZvDateTime ZvDate::startOfDay(Vela::TimeSpec, int) const", "default")
                .warning()
            << "Called ZvDate::startOfDay(Vela::TimeZone) on" << *this;
        return ZvDateTime();
    case Vela::LocalTime:
        break;
    }

    if (offsetSeconds) {
        ZvMessageLogger(__FILE__, __LINE__, "ZvDateTime ZvDate::startOfDay(Vela::TimeSpec, int) const", "default")
            .warning("Ignoring offset (%d seconds) passed with Vela::LocalTime", offsetSeconds);
    }

    ZvDateTime when(*this, ZvTime(0, 0), Vela::LocalTime);
    if (when.isValid())
        return when;

    // Midnight falls in a gap: find a moment of the day that exists, then
    // the first minute before it that still does.
    const ZvTime probes[] = { ZvTime(2, 0), ZvTime(12, 0), ZvTime(23, 59, 59, 999) };
    // The probes are tried in order, and the first that exists becomes the upper end of the
    // search. If none does, the whole day is missing from local time as far as the probes can
    // tell, and the result is invalid.
    bool found = false;
    for (const ZvTime &probe : probes) {
        when = ZvDateTime(*this, probe, Vela::LocalTime);
        if (when.isValid()) {
            found = true;
            break;
        }
    }
    if (!found)
        return ZvDateTime();

    // Binary search by minutes: low is a minute that does not exist, high one that does. With a
    // gap from 00:00 to 01:00 the probe 02:00 gives high = 120; minute 60 exists and 30, 45, 52,
    // 56, 58 and 59 do not, so the search ends at 60, which is 01:00. It relies on a single change
    // from missing to existing between the two ends.
    int low = 0;
    int high = when.time().msecsSinceStartOfDay() / 60000;
    while (high > low + 1) {
        const int mid = (low + high) / 2;
        const ZvDateTime probe(*this, ZvTime(mid / 60, mid % 60), Vela::LocalTime);
        if (probe.isValid() && probe.date().toJulianDay() == jd) {
            when = probe;
            high = mid;
        } else {
            low = mid;
        }
    }
    return when;
}

// ---- ZvTime ----

bool ZvTime::setHMS(int h, int m, int s, int ms) noexcept
{
    // The casts turn negative values into large ones, so one comparison covers both ends of each
    // range.
    if (uint(h) >= 24 || uint(m) >= 60 || uint(s) >= 60 || uint(ms) >= 1000) {
        mds = NullTime;
        return false;
    }
    mds = ((h * 60 + m) * 60 + s) * 1000 + ms;
    return true;
}

// ---- ZvDateTimePrivate: the two forms ----

zvuint32 ZvDateTimePrivate::status(const ZvDateTime &dt) noexcept
{
    // In the short form the low 8 bits of the word are the status and the upper 56 the count;
    // otherwise the word is a pointer to the block.
    const bool b = isShort(dt);
    if (b)
        return zvuint32(dt.d & 0xFF);
    const ZvDateTimePrivate *d = longData(dt);
    ZV_ASSERT(b || (d->m_status & ZvDateTimePrivate::ShortData) == 0);
    return d->m_status;
}

zvint64 ZvDateTimePrivate::count(const ZvDateTime &dt) noexcept
{
    // The cast to a signed type comes before the shift, so that counts before 1970 keep their
    // sign.
    return isShort(dt) ? zvint64(dt.d) >> 8 : longData(dt)->msecs;
}

ZvDateTimePrivate::DaylightHint ZvDateTimePrivate::hint(zvuint32 status) noexcept
{
    if (status & KnownDaylightTime)
        return DaylightTime;
    if (status & KnownStandardTime)
        return StandardTime;
    return UnknownDaylightTime;
}

zvuint32 ZvDateTimePrivate::withHint(zvuint32 status, DaylightHint hint) noexcept
{
    // Both bits are cleared first, so at most one is set afterwards; an unknown hint leaves both
    // clear.
    status &= ~zvuint32(DaylightMask);
    if (hint == DaylightTime)
        status |= KnownDaylightTime;
    else if (hint == StandardTime)
        status |= KnownStandardTime;
    return status;
}

// Gives a block that this value alone holds and may write to. A short value is unpacked into a new
// block; a shared block is copied.
ZvDateTimePrivate *ZvDateTimePrivate::detach(ZvDateTime &dt)
{
    if (isShort(dt)) {
        ZvDateTimePrivate *p = new (std::nothrow) ZvDateTimePrivate;
        ZV_CHECK_PTR(p);
        // Status and count must be read out of the word before the pointer replaces it.
        p->m_status = zvuint32(dt.d & 0xFF) & ~zvuint32(ShortData);
        p->msecs = zvint64(dt.d) >> 8;
        dt.d = reinterpret_cast<zvuintptr>(p);
        return p;
    }
    ZvDateTimePrivate *p = longData(dt);
    if (p->ref > 1) {
        ZvDateTimePrivate *copy = new (std::nothrow) ZvDateTimePrivate(*p);
        ZV_CHECK_PTR(copy);
        copy->ref = 1;
        // The old block had more than one holder, so the count cannot drop to 0 here and nothing
        // needs deleting.
        --p->ref;
        dt.d = reinterpret_cast<zvuintptr>(copy);
        return copy;
    }
    return p;
}

void ZvDateTimePrivate::setStatus(ZvDateTime &dt, zvuint32 status) noexcept
{
    // The short form replaces only the low byte and keeps the count above it. The ShortData bit
    // tells the two forms apart, so it is forced on in the word and kept out of the block.
    if (isShort(dt))
        dt.d = (dt.d & ~zvuintptr(0xFF)) | zvuintptr(status & 0xFF) | ShortData;
    else
        detach(dt)->m_status = status & ~zvuint32(ShortData);
}

// Changes the spec and keeps the wall-clock count. Full validity and the daylight hint are dropped
// because they belong to the old spec, so callers must go on to setDateAndTime(),
// setMSecsSinceEpoch() or checkValidity().
void ZvDateTimePrivate::applyTimeSpec(ZvDateTime &dt, Vela::TimeSpec spec, int offsetSeconds)
{
    zvuint32 st = status(dt) & (ShortData | DateIsValid | TimeIsValid);
    switch (spec) {
    case Vela::FixedOffset:
        // A fixed offset of 0 is stored as UTC, so a value that still says FixedOffset has a block
        // with a nonzero offset.
        if (offsetSeconds == 0)
            spec = Vela::UTC;
        break;
    case Vela::TimeZone:
        spec = Vela::LocalTime;
        offsetSeconds = 0;
        break;
    case Vela::UTC:
    case Vela::LocalTime:
        offsetSeconds = 0;
        break;
    }
    st |= zvuint32(spec) << SpecShift;
    // The word has no room for an offset, so a nonzero one forces the long form. A value already
    // in the long form stays there.
    if (isShort(dt) && offsetSeconds == 0) {
        setStatus(dt, st);
    } else {
        ZvDateTimePrivate *p = detach(dt);
        p->m_status = st & ~zvuint32(ShortData);
        p->offsetFromUtc = offsetSeconds;
    }
}

void ZvDateTimePrivate::setDateAndTime(ZvDateTime &dt, ZvDate date, ZvTime time)
{
    // A valid date without a valid time means midnight. A valid time without a date is kept by
    // itself, counted from 0.
    if (date.isValid() && !time.isValid())
        time = ZvTime(0, 0);

    zvuint32 newStatus = 0;
    // Stays 0 when the date is refused below, so the count then holds the time of day alone.
    zvint64 msecs = 0;
    // A date whose start does not fit the count is treated as invalid.
    if (date.isValid() && countFromParts(date.toJulianDay(), 0, &msecs))
        newStatus |= DateIsValid;
    if (time.isValid()) {
        if (!__builtin_add_overflow(msecs, zvint64(time.msecsSinceStartOfDay()), &msecs)) {
            newStatus |= TimeIsValid;
        } else {
            // The start of the last day fits but this time on it does not: neither part is kept,
            // and the count goes back to 0.
            newStatus &= ~zvuint32(DateIsValid);
            msecs = 0;
        }
    }

    // The spec and the form survive. The old hint does not, since it described another moment.
    const zvuint32 kept = status(dt) & ~zvuint32(ValidityMask | DaylightMask);
    if (isShort(dt) && fitsShort(msecs)) {
        dt.d = (zvuintptr(zvuint64(msecs) << 8)) | zvuintptr(kept | newStatus) | ShortData;
    } else {
        // The offset in the block is left alone, because checkValidity() reads it for a fixed
        // offset.
        ZvDateTimePrivate *p = detach(dt);
        p->m_status = (kept | newStatus) & ~zvuint32(ShortData);
        p->msecs = msecs;
    }
    checkValidity(dt);
}

void ZvDateTimePrivate::checkValidity(ZvDateTime &dt)
{
    const zvuint32 st = status(dt);
    switch (spec(st)) {
    case Vela::UTC:
    case Vela::FixedOffset: {
        // At a fixed offset the instant must fit the count too.
        zvint64 instant;
        // A short value has no offset, so its count is already the instant and only the two parts
        // need checking.
        const bool valid = (st & (DateIsValid | TimeIsValid)) == (DateIsValid | TimeIsValid)
            && (isShort(dt)
                || !__builtin_sub_overflow(count(dt), zvint64(longData(dt)->offsetFromUtc) * 1000, &instant));
        setStatus(dt, valid ? (st | DateTimeIsValid) : (st & ~zvuint32(DateTimeIsValid)));
        break;
    }
    case Vela::TimeZone:
    case Vela::LocalTime:
        refreshLocalTime(dt);
        break;
    }
}

// Settles validity, daylight hint and, in the long form, the cached offset from the stored
// wall-clock count.
void ZvDateTimePrivate::refreshLocalTime(ZvDateTime &dt)
{
    zvuint32 st = status(dt);
    const Vela::TimeSpec spec = ZvDateTimePrivate::spec(st);
    ZV_ASSERT(spec == Vela::TimeZone || spec == Vela::LocalTime);

    if ((st & (DateIsValid | TimeIsValid)) != (DateIsValid | TimeIsValid)) {
        setStatus(dt, st & ~zvuint32(DateTimeIsValid));
        if (!isShort(dt))
            longData(dt)->offsetFromUtc = 0;
        return;
    }

    const zvint64 msecs = count(dt);
    // Goes in as the wish for an hour that occurs twice and comes back as what the C library
    // settled on.
    DaylightHint dst = hint(st);
    ZvDate localDate;
    ZvTime localTime;
    const zvint64 epochMSecs = localToEpochMSecs(msecs, dst, &localDate, &localTime);
    st = withHint(st, dst);

    // The local time exists when the C library gave the same wall-clock
    // reading back; one inside a daylight-saving gap comes back changed.
    zvint64 roundTrip;
    // If clocks jump from 02:00 to 03:00, a reading of 02:30 comes back moved out of the gap, so
    // the counts differ and the value is invalid.
    const bool valid = localDate.isValid()
        && countFromParts(localDate.toJulianDay(), localTime.isValid() ? localTime.msecsSinceStartOfDay() : 0,
                          &roundTrip)
        && roundTrip == msecs;
    st = valid ? (st | DateTimeIsValid) : (st & ~zvuint32(DateTimeIsValid));
    // This must precede the write of the offset: for a long value setStatus() detaches, so the
    // offset goes into a block that no other copy shares.
    setStatus(dt, st);
    if (!isShort(dt))
        longData(dt)->offsetFromUtc = valid ? int((msecs - epochMSecs) / 1000) : 0;
}

// ---- local time through the C library ----

bool ZvDateTimePrivate::localTimeFromEpoch(zvint64 msecs, ZvDate *localDate, ZvTime *localTime,
                                           DaylightHint *dst)
{
    // Division and remainder round toward zero, so msecs must not be negative; epochToLocal()
    // passes only counts from 1970 on.
    const std::time_t secs = std::time_t(msecs / 1000);
    // Picks up the current time zone setting before the conversion.
    tzset();
    std::tm local;
    // The C library's buffer is shared: copy it before anything else runs.
    if (const std::tm *res = std::localtime(&secs)) {
        local = *res;
    } else {
        *localDate = ZvDate();
        *localTime = ZvTime();
        *dst = UnknownDaylightTime;
        return false;
    }
    partsFromTm(local, int(msecs % 1000), localDate, localTime);
    *dst = hintFromIsDst(local.tm_isdst);
    return true;
}

void ZvDateTimePrivate::epochToLocal(zvint64 msecs, ZvDate *localDate, ZvTime *localTime, DaylightHint *dst)
{
    if (msecs < 0) {
        // Before 1970 the C library is not trusted: standard time only.
        tzset();
        // The C library's timezone is in seconds west of UTC, hence the minus sign: at UTC+1 it is
        // -3600, and 3600000 ms are added.
        splitCount(addSaturated(msecs, -zvint64(timezone) * 1000), localDate, localTime);
        *dst = StandardTime;
        return;
    }
    if (msecs > TIME_T_MAX_MSECS) {
        // After 2037: the rules of the same day in 2037, moved back to the year.
        ZvDate utcDate;
        ZvTime utcTime;
        splitCount(msecs, &utcDate, &utcTime);
        // Take 2050-07-01 23:30 UTC at UTC+1 without daylight time: 2037-07-01 23:30 is converted
        // to 2037-07-02 00:30, and adding the days between the two UTC dates gives 2050-07-02. The
        // step over midnight is kept.
        const ZvDate fakeDate = substituteIn2037(utcDate);
        const zvint64 fakeMsecs = ZvDateTime(fakeDate, utcTime, Vela::UTC).toMSecsSinceEpoch();
        localTimeFromEpoch(fakeMsecs, localDate, localTime, dst);
        *localDate = localDate->addDays(fakeDate.daysTo(utcDate));
        return;
    }
    localTimeFromEpoch(msecs, localDate, localTime, dst);
}

// Converts one local reading with mktime(). The hint is both input and output; outDate and outTime
// receive the reading as mktime() normalised it, which is how callers notice a gap.
zvint64 ZvDateTimePrivate::epochFromLocalParts(ZvDate date, ZvTime time, DaylightHint &dst, ZvDate *outDate,
                                              ZvTime *outTime, ZvString *abbreviation, bool *ok)
{
    const int msecsPart = time.msec();
    int year, month, day;
    date.getDate(&year, &month, &day);

    std::tm local {};
    local.tm_sec = time.second();
    local.tm_min = time.minute();
    local.tm_hour = time.hour();
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    // The hint is handed over as a number, so its enumerators must keep to the tm_isdst convention
    // that hintFromIsDst() reads.
    local.tm_isdst = int(dst);

    const std::time_t secs = std::mktime(&local);
    // mktime() returns -1 for failure and also for the last second before 1970; both count as
    // failure here. Near the epoch the caller then falls back to the standard offset.
    if (secs == std::time_t(-1)) {
        if (outDate)
            *outDate = ZvDate();
        if (outTime)
            *outTime = ZvTime();
        dst = UnknownDaylightTime;
        if (abbreviation)
            *abbreviation = ZvString();
        if (ok)
            *ok = false;
    } else {
        partsFromTm(local, msecsPart, outDate, outTime);
        dst = hintFromIsDst(local.tm_isdst);
        // tzname holds the standard abbreviation at 0 and the daylight one at 1.
        if (abbreviation)
            *abbreviation = localAbbreviation(tzname[local.tm_isdst > 0 ? 1 : 0]);
        if (ok)
            *ok = true;
    }
    return zvint64(secs) * 1000 + msecsPart;
}

// Turns a wall-clock count into an instant in one of three ranges: up to a day after the epoch,
// from a day before the end of 2037, and the span between, which goes straight to the C library.
// The output pointers may be null.
zvint64 ZvDateTimePrivate::localToEpochMSecs(zvint64 localMsecs, DaylightHint &dst, ZvDate *localDate,
                                            ZvTime *localTime, ZvString *abbreviation)
{
    ZvDate date;
    ZvTime time;
    splitCount(localMsecs, &date, &time);

    // The margin of a day allows for the zone offset, since the local count and the instant can
    // lie on different sides of the epoch.
    if (localMsecs <= MSECS_PER_DAY) {
        // Around and before the epoch: ask the C library only within a day
        // of it, otherwise use the standard offset.
        if (localMsecs >= -MSECS_PER_DAY) {
            bool ok = false;
            DaylightHint tried = dst;
            ZvDate outDate;
            ZvTime outTime;
            ZvString outAbbreviation;
            const zvint64 r = epochFromLocalParts(date, time, tried, &outDate, &outTime, &outAbbreviation, &ok);
            // Only instants from 1970 on are accepted. At UTC+1 a local 00:30 on 1970-01-01 is
            // 1800000, whose instant is -1800000; it is left to the standard offset below, which
            // gives the same number.
            if (ok && r >= 0) {
                dst = tried;
                if (localDate)
                    *localDate = outDate;
                if (localTime)
                    *localTime = outTime;
                if (abbreviation)
                    *abbreviation = outAbbreviation;
                return r;
            }
        }
        tzset();
        // The reading is handed back unchanged, so the round trip in refreshLocalTime() finds no
        // gaps in this range.
        if (localDate)
            *localDate = date;
        if (localTime)
            *localTime = time;
        dst = StandardTime;
        if (abbreviation)
            *abbreviation = localAbbreviation(tzname[0]);
        // The opposite sign to epochToLocal(): going from local time to UTC adds the seconds west.
        return addSaturated(localMsecs, zvint64(timezone) * 1000);
    }

    if (localMsecs >= TIME_T_MAX_MSECS - MSECS_PER_DAY) {
        if (localMsecs <= TIME_T_MAX_MSECS + MSECS_PER_DAY) {
            bool ok = false;
            // Works on a copy, so that a rejected attempt leaves the caller's hint as it was for
            // the lookup in 2037.
            DaylightHint tried = dst;
            ZvDate outDate;
            ZvTime outTime;
            ZvString outAbbreviation;
            const zvint64 r = epochFromLocalParts(date, time, tried, &outDate, &outTime, &outAbbreviation, &ok);
            if (ok && r <= TIME_T_MAX_MSECS) {
                dst = tried;
                if (localDate)
                    *localDate = outDate;
                if (localTime)
                    *localTime = outTime;
                if (abbreviation)
                    *abbreviation = outAbbreviation;
                return r;
            }
        }
        // After 2037: the rules of the same day in 2037, moved to the real year.
        const ZvDate fakeDate = substituteIn2037(date);
        // Whole days between the substitute and the real date, added both to the local date and to
        // the instant. It is 0 for a date in 2037 itself.
        const zvint64 diff = fakeDate.daysTo(date);
        ZvDate outDate;
        ZvTime outTime;
        const zvint64 r = epochFromLocalParts(fakeDate, time, dst, &outDate, &outTime, abbreviation, nullptr);
        if (localDate)
            *localDate = outDate.addDays(diff);
        if (localTime)
            *localTime = outTime;
        zvint64 utc;
        // The shift is made on the day number and the time of day is added afterwards, so one
        // overflow check covers the result; a count that does not fit saturates.
        if (!countFromParts(zvFloorDiv(r, MSECS_PER_DAY) + diff + JULIAN_DAY_FOR_EPOCH, zvFloorMod(r, MSECS_PER_DAY),
                            &utc)) {
            utc = diff < 0 ? LLONG_MIN : LLONG_MAX;
        }
        return utc;
    }

    return epochFromLocalParts(date, time, dst, localDate, localTime, abbreviation, nullptr);
}

// ---- ZvDateTime ----

ZvDateTime::ZvDateTime() noexcept : d(zvuintptr(Vela::LocalTime) << ZvDateTimePrivate::SpecShift | ZvDateTimePrivate::ShortData)
{
}

ZvDateTime::ZvDateTime(const ZvDate &date, const ZvTime &time, Vela::TimeSpec spec, int offsetSeconds)
{
    // The word must hold a proper form before applyTimeSpec() reads its status. The other specs
    // start with a block, where an offset has its place.
    if (spec == Vela::LocalTime || spec == Vela::UTC) {
        d = (zvuintptr(spec) << ZvDateTimePrivate::SpecShift) | ZvDateTimePrivate::ShortData;
    } else {
        ZvDateTimePrivate *p = new (std::nothrow) ZvDateTimePrivate;
        ZV_CHECK_PTR(p);
        p->m_status = zvuint32(spec) << ZvDateTimePrivate::SpecShift;
        d = reinterpret_cast<zvuintptr>(p);
    }
    // The spec and offset must be set first, because setDateAndTime() ends with a validity check
    // that depends on them.
    ZvDateTimePrivate::applyTimeSpec(*this, spec, offsetSeconds);
    ZvDateTimePrivate::setDateAndTime(*this, date, time);
}

ZvDateTime::ZvDateTime(const ZvDateTime &other) noexcept : d(other.d)
{
    if (ZvDateTimePrivate::isShort(other))
        return;
    ZvDateTimePrivate *p = ZvDateTimePrivate::longData(other);
    // A fixed offset has no room in the word, so such a value shares its block, as does a count
    // too large for the short form.
    const Vela::TimeSpec spec = ZvDateTimePrivate::spec(p->m_status);
    if ((spec == Vela::LocalTime || spec == Vela::UTC) && ZvDateTimePrivate::fitsShort(p->msecs)) {
        // Shareable values shrink back into the word; the cached local
        // offset is recomputed on demand.
        d = zvuintptr(zvuint64(p->msecs) << 8) | zvuintptr(p->m_status & 0xFF) | ZvDateTimePrivate::ShortData;
    } else {
        ++p->ref;
    }
}

ZvDateTime::~ZvDateTime()
{
    if (!ZvDateTimePrivate::isShort(*this)) {
        ZvDateTimePrivate *p = ZvDateTimePrivate::longData(*this);
        if (--p->ref == 0)
            delete p;
    }
}

ZvDateTime &ZvDateTime::operator=(const ZvDateTime &other) noexcept
{
    if (this != &other) {
        // The copy takes its share before the old value is given up; after the swap its destructor
        // releases the old block.
        ZvDateTime copy(other);
        swap(copy);
    }
    return *this;
}

bool ZvDateTime::isNull() const noexcept
{
    // A value with only a time is invalid but not null.
    const zvuint32 st = ZvDateTimePrivate::status(*this);
    return !(st & ZvDateTimePrivate::DateIsValid) && !(st & ZvDateTimePrivate::TimeIsValid);
}

bool ZvDateTime::isValid() const noexcept
{
    return ZvDateTimePrivate::status(*this) & ZvDateTimePrivate::DateTimeIsValid;
}

ZvDate ZvDateTime::date() const noexcept
{
    // The bit must be tested first: without a date the count holds the time alone and would read
    // as a day in 1970.
    if (!(ZvDateTimePrivate::status(*this) & ZvDateTimePrivate::DateIsValid))
        return ZvDate();
    ZvDate result;
    splitCount(ZvDateTimePrivate::count(*this), &result, nullptr);
    return result;
}

ZvTime ZvDateTime::time() const noexcept
{
    // Without this test a count of 0 left by an invalid time would read as midnight.
    if (!(ZvDateTimePrivate::status(*this) & ZvDateTimePrivate::TimeIsValid))
        return ZvTime();
    ZvTime result;
    splitCount(ZvDateTimePrivate::count(*this), nullptr, &result);
    return result;
}

Vela::TimeSpec ZvDateTime::timeSpec() const noexcept
{
    return ZvDateTimePrivate::spec(ZvDateTimePrivate::status(*this));
}

int ZvDateTime::offsetFromUtc() const
{
    // The long form has the offset stored. The short form has to work it out for local time, and
    // for UTC it is 0.
    if (!ZvDateTimePrivate::isShort(*this))
        return ZvDateTimePrivate::longData(*this)->offsetFromUtc;
    const zvuint32 st = ZvDateTimePrivate::status(*this);
    if (!(st & ZvDateTimePrivate::DateTimeIsValid))
        return 0;
    // Wall clock minus instant: at UTC+1 the difference is 3600000 ms, which gives 3600 seconds.
    if (ZvDateTimePrivate::spec(st) == Vela::LocalTime)
        return int((ZvDateTimePrivate::count(*this) - toMSecsSinceEpoch()) / 1000);
    return 0;
}

// Keeps the wall-clock reading and not the instant: 12:00 UTC becomes 12:00 local time.
// toTimeSpec() does the reverse for valid values.
void ZvDateTime::setTimeSpec(Vela::TimeSpec spec)
{
    ZvDateTimePrivate::applyTimeSpec(*this, spec, 0);
    ZvDateTimePrivate::checkValidity(*this);
}

// Validity is not checked here, so callers that need a meaningful instant must test isValid()
// themselves.
zvint64 ZvDateTime::toMSecsSinceEpoch() const
{
    const zvuint32 st = ZvDateTimePrivate::status(*this);
    const zvint64 msecs = ZvDateTimePrivate::count(*this);
    switch (ZvDateTimePrivate::spec(st)) {
    case Vela::UTC:
        return msecs;
    case Vela::FixedOffset:
        return addSaturated(msecs, -zvint64(ZvDateTimePrivate::longData(*this)->offsetFromUtc) * 1000);
    case Vela::TimeZone:
        return 0;
    case Vela::LocalTime: {
        // A local copy: the hint the conversion finds is not stored in this const value.
        ZvDateTimePrivate::DaylightHint dst = ZvDateTimePrivate::hint(st);
        return ZvDateTimePrivate::localToEpochMSecs(msecs, dst);
    }
    }
    return 0;
}

// Keeps the spec and works out the wall-clock count that shows the given instant under it.
void ZvDateTime::setMSecsSinceEpoch(zvint64 msecs)
{
    using P = ZvDateTimePrivate;
    zvuint32 st = P::status(*this);
    const Vela::TimeSpec spec = P::spec(st);
    zvint64 count = msecs;
    st &= ~zvuint32(P::ValidityMask);

    switch (spec) {
    case Vela::UTC:
        st |= P::DateIsValid | P::TimeIsValid | P::DateTimeIsValid;
        break;
    case Vela::FixedOffset: {
        // Reading the block without a check relies on FixedOffset values being long. If the sum
        // does not fit, the count becomes 0 and no part is marked valid.
        const zvint64 offset = zvint64(P::longData(*this)->offsetFromUtc) * 1000;
        if (!__builtin_add_overflow(msecs, offset, &count))
            st |= P::DateIsValid | P::TimeIsValid | P::DateTimeIsValid;
        else
            count = 0;
        break;
    }
    case Vela::TimeZone:
        break;
    case Vela::LocalTime: {
        ZvDate localDate;
        ZvTime localTime;
        P::DaylightHint dst;
        P::epochToLocal(msecs, &localDate, &localTime, &dst);
        P::setDateAndTime(*this, localDate, localTime);
        // setDateAndTime() may have changed the form, the count and the status, so both are read
        // back from the value.
        count = P::count(*this);
        // The hint tells apart the two passes through an hour that is repeated when daylight time
        // ends; without it the way back could land on the other pass.
        st = P::withHint(P::status(*this), dst);
        break;
    }
    }

    // Once long, a value stays long here even if the new count would fit the word.
    if (P::isShort(*this) && P::fitsShort(count)) {
        d = zvuintptr(zvuint64(count) << 8) | zvuintptr(st & 0xFF) | P::ShortData;
    } else {
        P *p = P::detach(*this);
        p->m_status = st & ~zvuint32(P::ShortData);
        p->msecs = count;
    }

    // Runs last, since it needs the stored count and hint to settle validity and the cached
    // offset.
    if (spec == Vela::LocalTime)
        P::refreshLocalTime(*this);
}

zvint64 ZvDateTime::msecsTo(const ZvDateTime &other) const
{
    // Positive when other is the later one; 0 also stands for a distance that an invalid value
    // leaves undefined.
    if (!isValid() || !other.isValid())
        return 0;
    // The distance between the two ends of the count does not fit: saturate.
    return subtractSaturated(other.toMSecsSinceEpoch(), toMSecsSinceEpoch());
}

ZvDateTime ZvDateTime::toTimeSpec(Vela::TimeSpec spec) const
{
    const Vela::TimeSpec own = timeSpec();
    // FixedOffset is left out because this function applies an offset of 0, so a value with
    // another offset must still be converted, and ends up as UTC.
    if (own == spec && (spec == Vela::LocalTime || spec == Vela::UTC))
        return *this;
    // An invalid value has no instant to carry over, so only the spec changes and the stored parts
    // stay.
    if (!isValid()) {
        ZvDateTime result(*this);
        result.setTimeSpec(spec);
        return result;
    }
    ZvDateTime result;
    // The spec must be in place before the instant is set, because it decides how the count is
    // formed.
    ZvDateTimePrivate::applyTimeSpec(result, spec, 0);
    result.setMSecsSinceEpoch(toMSecsSinceEpoch());
    return result;
}

bool ZvDateTime::operator==(const ZvDateTime &other) const
{
    // Two invalid values are equal, whatever parts they hold.
    if (!isValid())
        return !other.isValid();
    if (!other.isValid())
        return false;
    const zvuint32 st = ZvDateTimePrivate::status(*this);
    // With the same status, daylight hint included, equal local readings mean equal instants, so
    // the counts decide without a call to the C library. Other pairs compare by instant, so one
    // moment in UTC and in local time is equal.
    if (ZvDateTimePrivate::spec(st) == Vela::LocalTime && st == ZvDateTimePrivate::status(other)
        && ZvDateTimePrivate::isShort(*this) == ZvDateTimePrivate::isShort(other)) {
        return ZvDateTimePrivate::count(*this) == ZvDateTimePrivate::count(other);
    }
    return toMSecsSinceEpoch() == other.toMSecsSinceEpoch();
}

ZvDateTime ZvDateTime::currentDateTime()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // Microseconds are cut down to whole milliseconds: 1999 becomes 1.
    return fromMSecsSinceEpoch(zvint64(tv.tv_sec) * 1000 + tv.tv_usec / 1000);
}

ZvDateTime ZvDateTime::fromMSecsSinceEpoch(zvint64 msecs)
{
    // A default value has the local-time spec, so the result shows the instant in local time.
    ZvDateTime result;
    result.setMSecsSinceEpoch(msecs);
    return result;
}
