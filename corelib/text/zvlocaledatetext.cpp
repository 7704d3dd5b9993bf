// The locale's date and time texts: month and day names taken straight from
// the static name pools, and the pattern language of date-time formatting.
#include "zvlocale.h"

#include "time/zvcalendar.h"
#include "time/zvcalendarbackend_p.h"
#include "time/zvdatetime.h"
#include "zvlocale_p.h"
#include "zvstring.h"

namespace {

// Item index of a list whose items each end at ';' (the last one may end at
// the text's end); empty items and items past the end give a null string.
// The result refers to the pool's units without copying them.
ZvString localeListItem(const ushort *text, int length, int index)
{
    // A size of 0 marks a text the record does not have, so it ends here as a null string before
    // the pool is read.
    if (length <= 0 || index < 0)
        return ZvString();
    int start = 0;
    // Walks over one ';' per skipped item. With "a;b;c;" and index 2 it passes two separators and
    // start lands on 'c'.
    for (int skipped = 0; skipped < index; ++skipped) {
        while (start < length && text[start] != ';')
            ++start;
        // The list ran out before the wanted item, so there is no ';' to step over. Stepping
        // anyway would put start beyond length.
        if (start >= length)
            return ZvString();
        ++start; // past the ';'
    }
    int end = start;
    while (end < length && text[end] != ';')
        ++end;
    // An empty item, as between the separators of "a;;c;", comes back null. The standalone lookups
    // test for emptiness to fall back on the ordinary form.
    if (end == start)
        return ZvString();
    // No allocation happens here. The string is a view of the pool, which must outlive it; the
    // pools are constant arrays, so they do.
    return ZvString::fromRawData(reinterpret_cast<const ZvChar *>(text + start), end - start);
}

const ZvLocaleData *localeData(const ZvLocale &locale) noexcept
{
    return ZvLocalePrivate::get(locale)->m_data;
}

// The locale's day list of one form: (start, size) in the day pool.
bool dayList(const ZvLocaleData *data, ZvLocale::FormatType format, bool standalone, ushort *start, ushort *size)
{
    switch (format) {
    case ZvLocale::LongFormat:
        *start = standalone ? data->m_standalone_long_day_names_idx : data->m_long_day_names_idx;
        *size = standalone ? data->m_standalone_long_day_names_size : data->m_long_day_names_size;
        return true;
    case ZvLocale::ShortFormat:
        *start = standalone ? data->m_standalone_short_day_names_idx : data->m_short_day_names_idx;
        *size = standalone ? data->m_standalone_short_day_names_size : data->m_short_day_names_size;
        return true;
    case ZvLocale::NarrowFormat:
        *start = standalone ? data->m_standalone_narrow_day_names_idx : data->m_narrow_day_names_idx;
        *size = standalone ? data->m_standalone_narrow_day_names_size : data->m_narrow_day_names_size;
        return true;
    }
    // For a format outside the three forms, *start and *size are left unset, so a caller may read
    // them only after a true result.
    return false;
}

ZvString dayNameFrom(const ZvLocale &locale, int day, ZvLocale::FormatType format, bool standalone)
{
    if (day < 1 || day > 7)
        return ZvString();
    ushort start, size;
    if (!dayList(localeData(locale), format, standalone, &start, &size))
        return ZvString();
    // Days count from Monday as 1 to Sunday as 7, while the list starts with Sunday. The remainder
    // turns 7 into item 0 and leaves 1 to 6 as they are.
    return localeListItem(days_data + start, size, day % 7);
}

// The (start, length) pair of a month row for one form.
const ushort *monthPair(const ZvCalendarBackend::MonthIndexRow &row, ZvLocale::FormatType format, bool standalone)
{
    switch (format) {
    case ZvLocale::LongFormat:
        return standalone ? row.standaloneLong : row.longNames;
    case ZvLocale::ShortFormat:
        return standalone ? row.standaloneShort : row.shortNames;
    case ZvLocale::NarrowFormat:
        return standalone ? row.standaloneNarrow : row.narrow;
    }
    // Reached only for a value outside the three forms; monthNameFrom turns it into a null string.
    return nullptr;
}

ZvString monthNameFrom(const ZvCalendarBackend *backend, const ZvLocale &locale, int month,
                       ZvLocale::FormatType format, bool standalone)
{
    // The year is not known here, so the bound is the longest year the calendar can have.
    // ZvCalendar::monthName applies the tighter per-year limit first.
    if (month < 1 || month > backend->maximumMonthsInYear())
        return ZvString();
    // The row is picked by the locale's position, so a back-end's month table must keep its rows
    // in the same order as those positions.
    const ZvCalendarBackend::MonthIndexRow &row =
        backend->localeMonthIndexData()[ZvLocalePrivate::get(locale)->m_index];
    const ushort *pair = monthPair(row, format, standalone);
    if (!pair)
        return ZvString();
    // pair[0] counts 16-bit units, so the cast has to come before the addition.
    const ushort *text = reinterpret_cast<const ushort *>(backend->localeMonthData()) + pair[0];
    return localeListItem(text, pair[1], month - 1);
}

// Length of the run of equal units at i.
int repeatCount(ZvStringView s, int i) noexcept
{
    // i must be inside s, as the unit there is read unchecked. The result is therefore at least 1.
    const ZvChar c = s.data()[i];
    int j = i + 1;
    while (j < s.size() && s.data()[j] == c)
        ++j;
    return j - i;
}

// Quoted text at *i (a quote there): appends its literal text and moves *i
// past it.
void readQuoted(ZvStringView format, int *i, ZvString *out)
{
    const int size = int(format.size());
    const ZvChar *f = format.data();
    const ZvChar quote('\'');
    int pos = *i + 1;
    // A lone quote at the end of the format is consumed and yields nothing.
    if (pos == size) {
        *i = size;
        return;
    }
    // Two quotes in a row outside quoted text stand for one literal quote and open nothing. In
    // '''abc' the first two give a quote, and the third then opens abc on the next call.
    if (f[pos] == quote) {
        out->append(quote);
        *i = pos + 1;
        return;
    }
    while (pos < size) {
        if (f[pos] == quote) {
            // A doubled quote inside quoted text is a literal one and does not close it:
            // 'o''clock' gives o'clock. The test must precede the closing case below. Text without
            // a closing quote runs to the end of the format.
            if (pos + 1 < size && f[pos + 1] == quote) {
                out->append(quote);
                pos += 2;
                continue;
            }
            ++pos; // the closing quote
            break;
        }
        out->append(f[pos]);
        ++pos;
    }
    *i = pos;
}

// Whether an 'a' or 'A' stands outside quoted text, making 'h' a 12-hour field.
bool hasAmPm(ZvStringView format)
{
    const int size = int(format.size());
    const ZvChar *f = format.data();
    for (int i = 0; i < size;) {
        if (f[i] == ZvChar('\'')) {
            ZvString ignored;
            // Skipping with the same reader that the formatting loop uses keeps both in agreement
            // on where quoted text ends. It also moves i forward on every call, so the loop ends.
            readQuoted(format, &i, &ignored);
            continue;
        }
        if (f[i] == ZvChar('a') || f[i] == ZvChar('A'))
            return true;
        ++i;
    }
    return false;
}

} // namespace

// ---- the back-end's shared implementation ----

ZvString ZvCalendarBackend::monthName(const ZvLocale &locale, int month, int, ZvLocale::FormatType format) const
{
    return monthNameFrom(this, locale, month, format, false);
}

ZvString ZvCalendarBackend::standaloneMonthName(const ZvLocale &locale, int month, int year,
                                                ZvLocale::FormatType format) const
{
    const ZvString name = monthNameFrom(this, locale, month, format, true);
    // A locale without a standalone form has an empty item or list there, and the name used inside
    // a date takes its place.
    return name.isEmpty() ? monthName(locale, month, year, format) : name;
}

ZvString ZvCalendarBackend::weekDayName(const ZvLocale &locale, int day, ZvLocale::FormatType format) const
{
    return dayNameFrom(locale, day, format, false);
}

ZvString ZvCalendarBackend::standaloneWeekDayName(const ZvLocale &locale, int day,
                                                  ZvLocale::FormatType format) const
{
    const ZvString name = dayNameFrom(locale, day, format, true);
    return name.isEmpty() ? weekDayName(locale, day, format) : name;
}

ZvString ZvCalendarBackend::dateTimeToString(ZvStringView format, const ZvDateTime &datetime, ZvDate dateOnly,
                                             ZvTime timeOnly, const ZvLocale &locale) const
{
    ZvDate date;
    ZvTime time;
    bool formatDate = false;
    bool formatTime = false;
    // The first valid argument in this order wins and the others are ignored. The two flags then
    // decide which pattern letters are fields at all; with nothing valid the result is null.
    if (datetime.isValid()) {
        date = datetime.date();
        time = datetime.time();
        formatDate = formatTime = true;
    } else if (dateOnly.isValid()) {
        date = dateOnly;
        formatDate = true;
    } else if (timeOnly.isValid()) {
        time = timeOnly;
        formatTime = true;
    } else {
        return ZvString();
    }

    ZvCalendar::DateParts parts;
    if (formatDate) {
        // The day number is split by this back-end, so the fields follow its own calendar. A day
        // it cannot express gives a null string instead of a partial text.
        parts = julianDayToDate(date.toJulianDay());
        if (!parts.isValid())
            return ZvString();
    }

    const ZvLocaleData *data = localeData(locale);
    // Both helpers write numbers through the locale's record, so digits and signs are the locale's
    // own.
    auto plain = [data](zvlonglong n) { return data->longLongToString(n); };
    auto padded = [data](zvlonglong n, int width) {
        return data->longLongToString(n, -1, 10, width, ZvLocaleData::ZeroPad);
    };

    // Settled once for the whole format, because an 'h' usually stands before the marker that
    // changes its meaning, as in "h:mm ap".
    const bool twelveHour = formatTime && hasAmPm(format);
    const int size = int(format.size());
    const ZvChar *f = format.data();
    ZvString result;
    for (int i = 0; i < size;) {
        const ZvChar c = f[i];
        if (c == ZvChar('\'')) {
            readQuoted(format, &i, &result);
            continue;
        }
        const int repeat = repeatCount(format, i);
        // Zero means that no field has claimed the run. The date letters are tried first, then the
        // time letters, and what is left is copied as it stands.
        int used = 0;
        if (formatDate) {
            switch (c.unicode()) {
            case 'd':
                // A field takes at most four letters and the rest starts a new one: "ddddd" on the
                // 5th gives the long day name followed by 5.
                used = repeat < 4 ? repeat : 4;
                if (repeat >= 4 || repeat == 3) {
                    const int dow = dayOfWeek(date.toJulianDay());
                    result.append(ZvCalendar().weekDayName(
                        locale, dow, repeat >= 4 ? ZvLocale::LongFormat : ZvLocale::ShortFormat));
                } else {
                    result.append(repeat == 2 ? padded(parts.day, 2) : plain(parts.day));
                }
                break;
            case 'M':
                used = repeat < 4 ? repeat : 4;
                if (repeat >= 4 || repeat == 3)
                    result.append(monthName(locale, parts.month, parts.year,
                                            repeat >= 4 ? ZvLocale::LongFormat : ZvLocale::ShortFormat));
                else
                    result.append(repeat == 2 ? padded(parts.month, 2) : plain(parts.month));
                break;
            case 'y':
                if (repeat >= 4) {
                    // A negative year gets a fifth place for its minus sign, so that four digits
                    // still follow it.
                    used = 4;
                    result.append(padded(parts.year, parts.year < 0 ? 5 : 4));
                } else if (repeat >= 2) {
                    // Two or three letters give the last two digits, so 2005 becomes 05. Of "yyy"
                    // the third letter is left over and is copied as a plain 'y' by the branch
                    // below.
                    used = 2;
                    result.append(padded(parts.year % 100, 2));
                } else {
                    used = 1;
                    result.append(c);
                }
                break;
            default:
                break;
            }
        }
        if (!used && formatTime) {
            switch (c.unicode()) {
            case 'h': {
                int hour = time.hour();
                if (twelveHour) {
                    // Midnight turns into 12, 13 into 1, and noon stays 12.
                    if (hour == 0)
                        hour = 12;
                    else if (hour > 12)
                        hour -= 12;
                }
                // At most two letters are taken, so "hhh" at five o'clock gives 05 and then 5.
                used = repeat >= 2 ? 2 : 1;
                result.append(repeat >= 2 ? padded(hour, 2) : plain(hour));
                break;
            }
            case 'H':
            case 'm':
            case 's': {
                // 'H' keeps the 24-hour value even when the format has an am/pm marker.
                const int value = c == ZvChar('H') ? time.hour() : c == ZvChar('m') ? time.minute() : time.second();
                used = repeat >= 2 ? 2 : 1;
                result.append(repeat >= 2 ? padded(value, 2) : plain(value));
                break;
            }
            case 'A':
            case 'a': {
                const bool upper = c == ZvChar('A');
                // Noon counts as PM and midnight as AM. The AM and PM texts lie in separate pools,
                // so offset, length and pool must be chosen by the same test.
                const ushort idx = time.hour() < 12 ? data->m_am_idx : data->m_pm_idx;
                const ushort len = time.hour() < 12 ? data->m_am_size : data->m_pm_size;
                const ushort *pool = time.hour() < 12 ? am_data : pm_data;
                const ZvString text = ZvString::fromRawData(reinterpret_cast<const ZvChar *>(pool + idx), len);
                result.append(upper ? text.toUpper() : text.toLower());
                // A following 'p' belongs to the marker only in the same case: "AP" is one field,
                // while "Ap" gives the upper-case text and a literal 'p'. The run length plays no
                // part, so "aa" writes the text twice.
                used = (i + 1 < size && f[i + 1] == ZvChar(upper ? 'P' : 'p')) ? 2 : 1;
                break;
            }
            case 'z': {
                ZvString ms = padded(time.msec(), 3);
                // One or two letters drop up to two trailing zeros, reading the value as a
                // fraction of a second: 500 gives 5, 120 gives 12, 7 gives 007 and 0 gives 0. Just
                // one letter is used up, so "zz" writes the value twice.
                if (repeat < 3) {
                    int keep = ms.size();
                    for (int dropped = 0; dropped < 2 && keep > 1 && ms.at(keep - 1) == ZvChar('0'); ++dropped)
                        --keep;
                    ms.truncate(keep);
                    used = 1;
                } else {
                    used = 3;
                }
                result.append(ms);
                break;
            }
            case 't':
                used = 1;
                // In this branch a date is present only along with a valid datetime, whose zone is
                // used. A time alone has no zone, so the current one stands in.
                result.append(formatDate ? datetime.timeZoneAbbreviation()
                                         : ZvDateTime::currentDateTime().timeZoneAbbreviation());
                break;
            default:
                break;
            }
        }
        // Also catches the letters of a missing half: formatting a date alone leaves "hh:mm" in
        // the text unchanged.
        if (!used) {
            used = repeat;
            for (int k = 0; k < repeat; ++k)
                result.append(c);
        }
        i += used;
    }
    return result;
}

// ---- the calendar handle ----

ZvString ZvCalendar::monthName(const ZvLocale &locale, int month, int year, ZvLocale::FormatType format) const
{
    if (!d)
        return ZvString();
    // Without a year the longest possible year sets the limit; with one, a month which that year
    // lacks gives a null string.
    const int count = year == NoValue ? d->maximumMonthsInYear() : d->monthsInYear(year);
    if (month < 1 || month > count)
        return ZvString();
    return d->monthName(locale, month, year, format);
}

ZvString ZvCalendar::weekDayName(const ZvLocale &locale, int day, ZvLocale::FormatType format) const
{
    // The day's range is not checked here; the shared back-end code answers null outside 1 to 7.
    return d ? d->weekDayName(locale, day, format) : ZvString();
}

ZvString ZvCalendar::dateTimeToString(ZvStringView format, const ZvDateTime &datetime, ZvDate dateOnly,
                                      ZvTime timeOnly, const ZvLocale &locale) const
{
    return d ? d->dateTimeToString(format, datetime, dateOnly, timeOnly, locale) : ZvString();
}

// ---- the locale's entry points ----

ZvString ZvLocale::toString(const ZvDate &date, const ZvString &format) const
{
    // The default-constructed datetime and time are invalid, which is what steers the back-end to
    // the date. An invalid date thus leaves nothing to format and gives a null string.
    return ZvCalendar().dateTimeToString(format, ZvDateTime(), date, ZvTime(), *this);
}

ZvString ZvLocale::toString(const ZvDate &date, const ZvString &format, ZvCalendar calendar) const
{
    return calendar.dateTimeToString(format, ZvDateTime(), date, ZvTime(), *this);
}

ZvString ZvLocale::toString(const ZvTime &time, const ZvString &format) const
{
    return ZvCalendar().dateTimeToString(format, ZvDateTime(), ZvDate(), time, *this);
}

ZvString ZvLocale::toString(const ZvDateTime &dateTime, const ZvString &format) const
{
    // An invalid dateTime is not replaced by a date or time, since both are passed invalid, so the
    // result is null.
    return ZvCalendar().dateTimeToString(format, dateTime, ZvDate(), ZvTime(), *this);
}

ZvString ZvLocale::dayName(int day, FormatType format) const
{
    return ZvCalendar().weekDayName(*this, day, format);
}
