// The fixed text forms of dates and times: the text form ("Sat Dec 19
// 13:45:00 2026"), ISO 8601 and RFC 2822, and the zone abbreviation.
#include "zvdatetime.h"

#include "io/zvdebug.h"
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvregexp.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "text/zvstringref.h"
#include "zvcalendar.h"
#include "zvdatetime_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Writes dates, times and moments in a few fixed text forms and reads them back. Writing splits
// the value into calendar parts or clock fields and lets the put helpers fill a stack buffer; each
// helper returns the new end, where the next one starts. A plain date in the text or RFC form
// takes its names from the locale instead. Reading runs from a fromString() to the parser for the
// form, which cuts the text into fields, checks them and gives a null value when one does not fit.
// Apart from constant tables and patterns, the calls share no state.
const char shortMonthNames[12][4] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// Takes n characters starting at from, shortened to what the text holds, so callers may ask for
// more than there is: viewOf("12:3", 3, 2) is "3". A negative n takes the rest, and a start past
// the end gives an empty view. from must not be negative. The view points into the caller's
// characters, which have to outlive it.
inline ZvStringView viewOf(ZvStringView s, int from, int n) noexcept
{
    const int size = int(s.size());
    if (from > size)
        from = size;
    if (n < 0 || n > size - from)
        n = size - from;
    return ZvStringView(s.data() + from, n);
}

// Monday comes first because ZvDateTime::toString() indexes this table with dayOfWeek() - 1.
const char shortDayNames[7][4] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };

// The fixed forms are written into one byte buffer and made a string once.
// Digits of v (not negative) with at least width of them, zero-padded, as
// "%0*d" writes them.
char *putNumber(char *p, unsigned v, int width) noexcept
{
    if (width == 2 && v < 100) {
        p[0] = char('0' + v / 10);
        p[1] = char('0' + v % 10);
        return p + 2;
    }
    // Ten digits hold the largest 32-bit unsigned value, 4294967295. The digits come out lowest
    // first and are copied back in reverse, and the do-while gives 0 its one digit. With v = 7 and
    // width 3 there is one digit and two zeros go before it: "007". A value wider than width is
    // written in full, not cut.
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = n; i < width; ++i)
        *p++ = '0';
    while (n)
        *p++ = digits[--n];
    return p;
}

// "+hh:mm" or "+hhmm".
char *putOffset(char *p, int seconds, bool colon) noexcept
{
    // Negated as unsigned, because the negative of the smallest int does not fit an int. For
    // -19800 the magnitude is 19800, giving 5 hours and 330 % 60 = 30 minutes: "-05:30". Seconds
    // short of a whole minute are dropped.
    const unsigned magnitude = seconds < 0 ? 0u - unsigned(seconds) : unsigned(seconds);
    *p++ = seconds >= 0 ? '+' : '-';
    p = putNumber(p, magnitude / 3600, 2);
    if (colon)
        *p++ = ':';
    return putNumber(p, (magnitude / 60) % 60, 2);
}

// "hh:mm:ss", with ".zzz" when asked.
char *putClock(char *p, ZvTime time, bool withMs) noexcept
{
    // The time must be valid: an invalid one reports -1 for its fields, which as unsigned becomes
    // a ten-digit number and would overrun the callers' small buffers.
    p = putNumber(p, unsigned(time.hour()), 2);
    *p++ = ':';
    p = putNumber(p, unsigned(time.minute()), 2);
    *p++ = ':';
    p = putNumber(p, unsigned(time.second()), 2);
    if (withMs) {
        *p++ = '.';
        p = putNumber(p, unsigned(time.msec()), 3);
    }
    return p;
}

// Writes no terminator. The returned pointer alone marks where the text ends, so n must leave out
// the literal's closing zero.
inline char *putText(char *p, const char *text, int n) noexcept
{
    std::memcpy(p, text, size_t(n));
    return p + n;
}

inline ZvString latin1Text(const char *buf, const char *end)
{
    return ZvString::fromLatin1(buf, int(end - buf));
}

inline bool isIsoFormat(Vela::DateFormat format) noexcept
{
    return format == Vela::IsoDateFormat || format == Vela::IsoDateFormatWithMs;
}

// "yyyy-MM-dd", for a year of 0 to 9999.
char *putIsoDate(char *p, const ZvCalendar::DateParts &parts) noexcept
{
    p = putNumber(p, unsigned(parts.year), 4);
    *p++ = '-';
    p = putNumber(p, unsigned(parts.month), 2);
    *p++ = '-';
    return putNumber(p, unsigned(parts.day), 2);
}

// Year 1 to 9999 only: ISO 8601 has no plain form for the others.
ZvString isoDateText(ZvDate date)
{
    const ZvCalendar::DateParts parts = ZvCalendar().dateParts(date);
    // A valid date outside these years gives a null string, so callers must not take an empty
    // result as proof of an invalid date.
    if (!parts.isValid() || parts.year < 0 || parts.year > 9999)
        return ZvString();
    char buf[16];
    return latin1Text(buf, putIsoDate(buf, parts));
}

ZvString textFormDate(ZvDate date)
{
    const ZvCalendar cal;
    const ZvCalendar::DateParts parts = cal.dateParts(date);
    if (!date.isValid() || !parts.isValid())
        return ZvString();
    // The names come from the locale here, while ZvDateTime::toString() takes them from the tables
    // above. Both leave the day and the year unpadded.
    const ZvLocale locale = ZvLocalePrivate::dateTextLocale();
    ZvString text = locale.dayName(cal.dayOfWeek(date), ZvLocale::ShortFormat);
    text += ZvChar(' ');
    text += cal.monthName(locale, parts.month, parts.year, ZvLocale::ShortFormat);
    text += ZvChar(' ');
    text += ZvString::number(parts.day);
    text += ZvChar(' ');
    text += ZvString::number(parts.year);
    return text;
}


int cLocaleInt(ZvStringView text, bool *ok)
{
    return ZvDateTimePrivate::readTextNumber(text, ok);
}

// Up to nine ASCII digits (they cannot leave int): their value, or -1.
inline int plainDigits(ZvStringView text) noexcept
{
    const int size = int(text.size());
    // Nine digits reach at most 999999999, below the largest int, so the loop needs no overflow
    // check.
    if (size <= 0 || size > 9)
        return -1;
    const ZvChar *t = text.data();
    int value = 0;
    for (int i = 0; i < size; ++i) {
        // The unsigned subtraction wraps for characters below '0', so one comparison refuses both
        // sides of the digit range: '+' is 43, and 43 - 48 becomes a huge number.
        const unsigned digit = unsigned(t[i].unicode()) - '0';
        if (digit > 9)
            return -1;
        value = value * 10 + int(digit);
    }
    return value;
}

// A whole decimal number with no white space anywhere in it.
int readWholeNumber(ZvStringView text, bool *ok)
{
    const int plain = plainDigits(text);
    if (plain >= 0) {
        *ok = true;
        return plain;
    }
    // Only text that plainDigits() refused gets here, such as a signed or empty field. White space
    // is turned down before the locale reads the text, so the result does not depend on how the
    // locale treats spaces.
    for (const ZvChar c : text) {
        if (c.isSpace()) {
            *ok = false;
            return 0;
        }
    }
    return cLocaleInt(text, ok);
}

// Gives 1 to 12, or -1 for an unknown name. The match is exact, letter case included. The English
// three-letter names are found in the table; other names are compared with those of the locale.
int monthFromShortName(ZvStringView name, int year)
{
    if (name.size() == 3) {
        for (int m = 0; m < 12; ++m) {
            if (name.data()[0] == ZvChar(shortMonthNames[m][0]) && name.data()[1] == ZvChar(shortMonthNames[m][1])
                && name.data()[2] == ZvChar(shortMonthNames[m][2]))
                return m + 1;
        }
    }
    const ZvCalendar cal;
    const ZvLocale locale = ZvLocalePrivate::dateTextLocale();
    for (int m = 1; m <= 12; ++m) {
        const ZvString candidate = cal.monthName(locale, m, year, ZvLocale::ShortFormat);
        // The sizes must be equal before std::equal runs, since it reads as many characters from
        // the candidate as the name has.
        if (candidate.size() == name.size()
            && std::equal(name.begin(), name.end(), candidate.constData()))
            return m;
    }
    return -1;
}

// Turns an offset such as "+5", "+0530" or "-05:30" into seconds. "+0530" splits into 5 and 30, so
// (5 * 60 + 30) * 60 = 19800; "-05:30" gives -19800. *ok stays false on the early returns, and the
// 0 returned with it is then not an offset.
int parseOffsetText(ZvStringView text, bool *ok)
{
    *ok = false;
    const int size = int(text.size());
    if (size < 2 || size > 6)
        return 0;
    int sign;
    if (text.data()[0] == ZvChar('+'))
        sign = 1;
    else if (text.data()[0] == ZvChar('-'))
        sign = -1;
    else
        return 0;

    const ZvStringView rest = viewOf(text, 1, -1);
    int colon = -1;
    for (int i = 0; i < int(rest.size()); ++i) {
        if (rest.data()[i] == ZvChar(':')) {
            colon = i;
            break;
        }
    }
    // Without a colon the hours are the first two characters and the minutes whatever follows. A
    // colon also allows a single hour digit, as in "+5:30". An empty minutes part counts as 0.
    const ZvStringView hoursText = colon >= 0 ? viewOf(rest, 0, colon) : viewOf(rest, 0, 2);
    const ZvStringView minutesText = colon >= 0 ? viewOf(rest, colon + 1, -1) : viewOf(rest, 2, -1);

    bool valid = false;
    const int hours = cLocaleInt(hoursText, &valid);
    if (!valid || hours > 23)
        return 0;
    int minutes = 0;
    if (!minutesText.isEmpty()) {
        minutes = cLocaleInt(minutesText, &valid);
        if (!valid || minutes < 0 || minutes > 59)
            return 0;
    }
    *ok = true;
    return sign * (hours * 60 + minutes) * 60;
}

inline bool isFractionMark(ZvChar c) noexcept
{
    return c == ZvChar(',') || c == ZvChar('.');
}

// Rounds halves up, as the millisecond fields want.
inline int roundHalfUp(double v) noexcept
{
    return int(std::floor(v + 0.5));
}

// Reads "hh:mm", optionally followed by seconds or by a decimal fraction. Hour 24 is reported
// through *midnight24 together with the time 00:00; moving on to the next day is left to the
// caller, since no date is known here.
ZvTime parseIsoTime(ZvStringView text, Vela::DateFormat format, bool *midnight24)
{
    *midnight24 = false;
    const int size = int(text.size());
    const ZvChar *t = text.data();
    // The length test has to come first, as the characters at 2 to 4 are read without further
    // checks.
    if (size < 5 || t[2] != ZvChar(':'))
        return ZvTime();

    bool ok = false;
    const int hour = readWholeNumber(viewOf(text, 0, 2), &ok);
    if (!ok)
        return ZvTime();
    const int minute = readWholeNumber(viewOf(text, 3, 2), &ok);
    if (!ok)
        return ZvTime();

    int second = 0;
    int msec = 0;
    if (size == 5) {
        // hh:mm
    } else if (isFractionMark(t[5])) {
        // A decimal fraction of the minute.
        if (format == Vela::TextDateFormat)
            return ZvTime();
        // Up to five digits count, and their number sets the divisor: "12:30.25" gives 25 * 60 /
        // 100 = 15 seconds.
        const ZvStringView digits = viewOf(text, 6, 5);
        const int value = readWholeNumber(digits, &ok);
        if (!ok)
            return ZvTime();
        const float secondWithMs = float(double(value) * 60 / std::pow(10.0, double(digits.size())));
        second = int(std::floor(secondWithMs));
        const float fraction = secondWithMs - float(second);
        msec = roundHalfUp(double(fraction) * 1000.0);
        // Rounding must not produce a thousandth millisecond, because nothing is carried into the
        // second. "12:30.01666" is 1666 * 60 / 100000 = 0.9996 s, which rounds to 1000 ms and is
        // held at 999.
        if (msec > 999)
            msec = 999;
    } else if (t[5] == ZvChar(':')) {
        second = readWholeNumber(viewOf(text, 6, 2), &ok);
        if (!ok)
            return ZvTime();
        if (size > 8 && isFractionMark(t[8])) {
            // Four digits are enough to round to a millisecond: ".1239" is 123.9 ms and becomes
            // 124. Digits after the fourth are ignored.
            const ZvStringView fractionText = viewOf(text, 9, 4);
            if (!fractionText.isEmpty() && !fractionText.data()[0].isDigit())
                return ZvTime();
            // Trim white space off both ends.
            int from = 0;
            int to = int(fractionText.size());
            while (from < to && fractionText.data()[from].isSpace())
                ++from;
            while (to > from && fractionText.data()[to - 1].isSpace())
                --to;
            const ZvStringView trimmed = viewOf(fractionText, from, to - from);
            if (!trimmed.isEmpty()) {
                const int v = cLocaleInt(trimmed, &ok);
                if (!ok)
                    return ZvTime();
                // Dividing by the digit count's power of ten makes ".5" 500 ms and ".05" 50 ms.
                // ".9999" would round to 1000 and is held at 999.
                msec = roundHalfUp(double(v) / std::pow(10.0, double(trimmed.size())) * 1000);
                if (msec > 999)
                    msec = 999;
            }
        }
    } else {
        return ZvTime();
    }

    // Must come before the range check below, which refuses hour 24. Only a full 24:00:00.000 is
    // accepted, and only in the ISO forms.
    if (isIsoFormat(format) && hour == 24) {
        if (minute != 0 || second != 0 || msec != 0)
            return ZvTime();
        *midnight24 = true;
        return ZvTime(0, 0);
    }
    // Two characters can spell values up to 99, and fromMSecsSinceStartOfDay() stores its argument
    // unchecked, so the ranges are enforced here. 13:45:07.250 becomes ((13 * 60 + 45) * 60 + 7) *
    // 1000 + 250 = 49507250.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return ZvTime();
    return ZvTime::fromMSecsSinceStartOfDay(((hour * 60 + minute) * 60 + second) * 1000 + msec);
}

// What an RFC text yielded. The date and the time start out null and stay so when the text does
// not supply them; the offset is in seconds.
struct RfcParts
{
    ZvDate date;
    ZvTime time;
    int offset = 0;
};

// Tries the RFC order first (day, month, year, clock, offset) and then the order of the text form
// with a leading week day and the year after the clock. The result is filled field by field, so a
// text may yield a date and no time.
RfcParts parseRfcDateTime(const ZvString &text)
{
    static const ZvString rfcPattern = ZvString::fromLatin1(
        "^[ \\t]*(?:[A-Z][a-z]+,)?[ \\t]*(\\d{1,2})[ \\t]+([A-Z][a-z]+)[ \\t]+(\\d\\d\\d\\d)"
        "(?:[ \\t]+(\\d\\d):(\\d\\d)(?::(\\d\\d))?)?[ \\t]*(?:([+-])(\\d\\d)(\\d\\d))?");
    static const ZvString permissivePattern = ZvString::fromLatin1(
        "^[ \\t]*[A-Z][a-z]+[ \\t]+([A-Z][a-z]+)[ \\t]+(\\d\\d)(?:[ \\t]+(\\d\\d):(\\d\\d):(\\d\\d))?"
        "[ \\t]+(\\d\\d\\d\\d)[ \\t]*(?:([+-])(\\d\\d)(\\d\\d))?");

    RfcParts result;
    // Capture numbers of day, month name, year, hour, minute, second and the
    // offset's sign, hours and minutes.
    int order[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    ZvRegExp rx(rfcPattern);
    // The match has to start at the first character. Neither pattern is tied to the end, so text
    // after the matched part is ignored.
    if (rx.indexIn(text) != 0) {
        rx = ZvRegExp(permissivePattern);
        if (rx.indexIn(text) != 0)
            return result;
        // Maps each field to its capture in the second pattern. In "Sat Dec 19 13:45:00 2026
        // +0100" the month is capture 1, the day 2, the clock 3 to 5 and the year 6, so field 0,
        // the day, looks up capture 2. The code below then serves both patterns.
        const int permissive[9] = { 2, 1, 6, 3, 4, 5, 7, 8, 9 };
        for (int i = 0; i < 9; ++i)
            order[i] = permissive[i];
    }
    const ZvStringList caps = rx.capturedTexts();
    auto cap = [&](int field) { return caps.value(order[field]); };
    auto number = [&](int field) { return cap(field).toInt(nullptr, 10); };

    const ZvString monthName = cap(1);
    int month = -1;
    if (monthName.size() == 3) {
        for (int m = 0; m < 12; ++m) {
            if (monthName == ZvLatin1String(shortMonthNames[m]))
                month = m + 1;
        }
    }
    result.date = ZvDate(number(2), month, number(0));

    // The clock is optional in both patterns. Without it, or with a field out of range, the time
    // stays null: ZvDate::fromString() can still use the date, while ZvDateTime::fromString()
    // refuses the text.
    if (!cap(3).isEmpty()) {
        const int hour = number(3);
        const int minute = number(4);
        const int second = number(5);
        if (hour <= 23 && minute <= 59 && second <= 59)
            result.time = ZvTime(hour, minute, second);
    }

    // "+0130" gives (1 * 60 + 30) * 60 = 5400, and "-0130" gives -5400.
    const int offset = (number(7) * 60 + number(8)) * 60;
    result.offset = cap(6) == ZvLatin1String("+") ? offset : -offset;
    return result;
}

// The index of a month name ending at part `last` of the text form: the
// part itself, then extended leftwards by whole parts, never taking in part
// 0 (the week-day name).
int monthEndingAt(const ZvStringList &parts, int last, int year)
{
    // Allows for month names that contain spaces. For the parts "Sat", "x", "y", "19", "2026" with
    // last = 2 it tries "y" and then "x y", and gives up there because only part 0 is left. last
    // must be at least 1.
    ZvString candidate = parts.at(last);
    for (int first = last;; --first) {
        const int month = monthFromShortName(candidate, year);
        if (month != -1 || first <= 1)
            return month;
        candidate = parts.at(first - 1) + ZvChar(' ') + candidate;
    }
}

ZvDate dateFromTextForm(const ZvString &text)
{
    // The fields are found from the end, since a month name may take up several parts. The first
    // part, the week day, is skipped without being compared with the date.
    const ZvStringList parts = text.split(ZvChar(' '), Vela::SkipEmptyParts);
    const int n = parts.size();
    if (n < 4)
        return ZvDate();
    bool ok = false;
    const int year = parts.at(n - 1).toInt(&ok);
    if (!ok || year == 0)
        return ZvDate();
    const int day = parts.at(n - 2).toInt(&ok);
    if (!ok || day == 0)
        return ZvDate();
    const int month = monthEndingAt(parts, n - 3, year);
    if (month == -1)
        return ZvDate();
    return ZvDate(year, month, day);
}

// "yyyy-MM-dd" with any punctuation between the fields, and no digit after.
ZvDate isoDateFromText(ZvStringView text)
{
    const int size = int(text.size());
    const ZvChar *t = text.data();
    // '-' first: the usual separator needs no table look-up.
    auto separator = [](ZvChar c) { return c == ZvChar('-') || c.isPunct(); };
    // The length is tested first so that t[4] and t[7] exist. "2026/12/19" passes as well as
    // "2026-12-19".
    if (size < 10 || !separator(t[4]) || !separator(t[7]) || (size > 10 && t[10].isDigit()))
        return ZvDate();
    bool ok = false;
    const int year = readWholeNumber(viewOf(text, 0, 4), &ok);
    if (!ok || year < 1 || year > 9999)
        return ZvDate();
    const int month = readWholeNumber(viewOf(text, 5, 2), &ok);
    if (!ok)
        return ZvDate();
    const int day = readWholeNumber(viewOf(text, 8, 2), &ok);
    if (!ok)
        return ZvDate();
    return ZvDate(year, month, day);
}

// Peels the text from both ends: the date takes the first ten characters, then a closing "Z" or
// offset is cut off, and what remains is the clock. With neither ending the moment is in local
// time.
ZvDateTime dateTimeFromIso(const ZvString &text, Vela::DateFormat format)
{
    const int size = text.size();
    if (size < 10)
        return ZvDateTime();
    ZvDate date = isoDateFromText(viewOf(text, 0, 10));
    if (!date.isValid())
        return ZvDateTime();
    // A date alone stands for the start of that day in local time, which startOfDay() works out,
    // rather than for a fixed 00:00.
    if (size == 10)
        return date.startOfDay(Vela::LocalTime, 0);
    // A separator with nothing after it is refused. This also ensures that rest below has a last
    // character to look at.
    if (size == 11)
        return ZvDateTime();
    const ZvChar sep = text.at(10);
    if (sep != ZvChar('T') && sep != ZvChar('t') && sep != ZvChar(' '))
        return ZvDateTime();

    ZvStringView rest = viewOf(text, 11, -1);
    Vela::TimeSpec spec = Vela::LocalTime;
    int offset = 0;
    const ZvChar lastUnit = rest.data()[rest.size() - 1];
    if (lastUnit == ZvChar('Z') || lastUnit == ZvChar('z')) {
        spec = Vela::UTC;
        rest = viewOf(rest, 0, int(rest.size()) - 1);
    } else {
        // Searches the clock part only, so the dashes of the date cannot be taken for a sign. In
        // "13:45:00+05:30" the sign is at 8, the offset becomes 19800 and "13:45:00" is left for
        // parseIsoTime().
        for (int i = int(rest.size()) - 1; i >= 0; --i) {
            const ZvChar c = rest.data()[i];
            if (c == ZvChar('+') || c == ZvChar('-')) {
                bool ok = false;
                offset = parseOffsetText(viewOf(rest, i, -1), &ok);
                if (!ok)
                    return ZvDateTime();
                spec = Vela::FixedOffset;
                rest = viewOf(rest, 0, i);
                break;
            }
        }
    }

    bool midnight24 = false;
    const ZvTime time = parseIsoTime(rest, format, &midnight24);
    if (!time.isValid())
        return ZvDateTime();
    // "2026-12-19T24:00" means 00:00 on 20 December; the time is already 00:00, so only the day
    // moves.
    if (midnight24)
        date = date.addDays(1);
    return ZvDateTime(date, time, spec, offset);
}

// Reads the week day, month and day, then the clock and the year in either order, and an optional
// "GMT" part with or without an offset. Positions are counted back from the end because the month
// may span several parts. The week day is not checked against the date.
ZvDateTime dateTimeFromTextForm(const ZvString &text)
{
    const ZvStringList parts = text.split(ZvChar(' '), Vela::SkipEmptyParts);
    const int n = parts.size();
    if (n < 5)
        return ZvDateTime();

    const bool hasZone = parts.at(n - 1).startsWith(ZvLatin1String("GMT"), Vela::CaseInsensitive);
    // g is the last part before the zone, so the clock and the year are at g and g - 1. For "Sat
    // Dec 19 13:45:07 2026" g is 4, the clock is part 3, the year part 4 and the day part 2.
    const int g = hasZone ? n - 2 : n - 1;

    int timeIndex, yearIndex;
    if (parts.at(g).contains(ZvChar(':'))) {
        timeIndex = g;
        yearIndex = g - 1;
    } else if (parts.at(g - 1).contains(ZvChar(':'))) {
        timeIndex = g - 1;
        yearIndex = g;
    } else {
        return ZvDateTime();
    }

    // A day may be marked by a trailing "." and then come before the month.
    int dayIndex = -1;
    // The search ends at g - 3 so that at least one part, g - 2, is left for the month name. In
    // "Sat 19. Dec 13:45:07 2026" part 1 is the marked day and part 2 the month. A dotted day at g
    // - 2 is handled as an unmarked one, and its dot is removed below.
    for (int i = 1; i <= g - 3; ++i) {
        if (parts.at(i).endsWith(ZvChar('.'))) {
            dayIndex = i;
            break;
        }
    }
    const bool dayMarked = dayIndex != -1;
    if (!dayMarked)
        dayIndex = g - 2;

    bool ok = false;
    const int year = parts.at(yearIndex).toInt(&ok);
    if (!ok || year == 0)
        return ZvDateTime();
    ZvString dayText = parts.at(dayIndex);
    if (dayText.endsWith(ZvChar('.')))
        dayText.chop(1);
    const int day = dayText.toInt(&ok);
    if (!ok || day == 0)
        return ZvDateTime();

    int month = -1;
    if (dayMarked) {
        ZvString name;
        for (int i = dayIndex + 1; i <= g - 2; ++i) {
            if (!name.isEmpty())
                name += ZvChar(' ');
            name += parts.at(i);
        }
        // With a marked day, everything between it and the clock and year is the month name, put
        // back together with single spaces.
        month = monthFromShortName(name, year);
    } else if (dayIndex > 1) {
        // Needs a part between the week day and the day; if there is none, month stays -1 and the
        // text is refused.
        month = monthEndingAt(parts, dayIndex - 1, year);
    }
    if (month == -1)
        return ZvDateTime();

    const ZvDate date(year, month, day);
    if (!date.isValid())
        return ZvDateTime();

    const ZvStringList timeParts = parts.at(timeIndex).split(ZvChar(':'));
    if (timeParts.size() < 2 || timeParts.size() > 3)
        return ZvDateTime();
    const int hour = timeParts.at(0).toInt(&ok);
    if (!ok)
        return ZvDateTime();
    const int minute = timeParts.at(1).toInt(&ok);
    if (!ok)
        return ZvDateTime();
    int second = 0;
    int msec = 0;
    if (timeParts.size() == 3) {
        // "07.5" is therefore 7 s and 5 ms here, whereas the ISO parser reads the same digits as
        // 500 ms.
        const ZvStringList secondParts = timeParts.at(2).split(ZvChar('.'));
        if (secondParts.size() > 2)
            return ZvDateTime();
        second = secondParts.at(0).toInt(&ok);
        if (!ok)
            return ZvDateTime();
        if (secondParts.size() == 2) {
            // The plain integer of the piece, not a decimal fraction.
            msec = secondParts.at(1).toInt(&ok);
            if (!ok)
                return ZvDateTime();
        }
    }
    ZvTime time;
    // The pieces have only been read as numbers so far; whether they form a time of day is decided
    // by the result of setHMS().
    if (!time.setHMS(hour, minute, second, msec))
        return ZvDateTime();

    if (!hasZone)
        return ZvDateTime(date, time, Vela::LocalTime);
    const ZvString &zone = parts.at(n - 1);
    // Exactly "GMT" is UTC. A longer part must hold an offset from its fourth character on, as in
    // "GMT+0100".
    if (zone.size() == 3)
        return ZvDateTime(date, time, Vela::UTC);
    const int offset = parseOffsetText(viewOf(zone, 3, -1), &ok);
    if (!ok)
        return ZvDateTime();
    // A zero offset, as in "GMT+0000", becomes UTC rather than a fixed offset of 0.
    return ZvDateTime(date, time, offset ? Vela::FixedOffset : Vela::UTC, offset);
}

} // namespace

int ZvDateTimePrivate::readTextNumber(ZvStringView text, bool *ok)
{
    const int plain = plainDigits(text);
    if (plain >= 0) {
        // ok may be null here, unlike in the local helpers, which write to it without asking.
        if (ok)
            *ok = true;
        return plain;
    }
    return ZvLocalePrivate::dateTextLocale().toInt(text, ok);
}

// ---- ZvDate ----

ZvString ZvDate::toString(Vela::DateFormat format) const
{
    if (!isValid())
        return ZvString();
    switch (format) {
    case Vela::Rfc2822DateFormat:
        return ZvLocalePrivate::dateTextLocale().toString(*this, ZvString::fromLatin1("dd MMM yyyy"));
    case Vela::IsoDateFormat:
    case Vela::IsoDateFormatWithMs:
        return isoDateText(*this);
    // Formats without a form of their own are written in the text form.
    default:
        return textFormDate(*this);
    }
}

ZvDate ZvDate::fromString(const ZvString &text, Vela::DateFormat format)
{
    if (text.isEmpty())
        return ZvDate();
    switch (format) {
    case Vela::IsoDateFormat:
        return isoDateFromText(text);
    case Vela::Rfc2822DateFormat:
        return parseRfcDateTime(text).date;
    default:
        return dateFromTextForm(text);
    }
}

// ---- ZvTime ----

ZvString ZvTime::toString(Vela::DateFormat format) const
{
    if (!isValid())
        return ZvString();
    // The longest result, "hh:mm:ss.zzz", takes 12 of the 16 bytes. Only IsoDateFormatWithMs adds
    // the milliseconds; the other formats share "hh:mm:ss".
    char buf[16];
    return latin1Text(buf, putClock(buf, *this, format == Vela::IsoDateFormatWithMs));
}

ZvTime ZvTime::fromString(const ZvString &text, Vela::DateFormat format)
{
    if (text.isEmpty())
        return ZvTime();
    if (format == Vela::Rfc2822DateFormat)
        return parseRfcDateTime(text).time;
    bool midnight24 = false;
    // The flag is dropped because a lone time has no day to move, so an ISO "24:00" reads as
    // 00:00.
    return parseIsoTime(text, format, &midnight24);
}

// ---- ZvDateTime ----

ZvString ZvDateTime::toString(Vela::DateFormat format) const
{
    if (!isValid())
        return ZvString();
    const ZvDate day = date();
    const ZvTime clock = time();
    const Vela::TimeSpec spec = timeSpec();
    const ZvCalendar cal;
    const ZvCalendar::DateParts parts = cal.dateParts(day);
    // Room for the longest: a week day, a month, a ten-digit year and sign, the
    // clock and " GMT+hhhhhhh:mm".
    char buf[80];
    char *p = buf;
    switch (format) {
    case Vela::Rfc2822DateFormat: {
        if (!parts.isValid() || parts.year < 0 || parts.year > 9999 || !clock.isValid()) {
            // Years that need a sign or more digits: the locale's own rules.
            ZvString text = ZvLocalePrivate::dateTextLocale().toString(
                *this, ZvString::fromLatin1("dd MMM yyyy hh:mm:ss "));
            // buf is still empty on this path, so it serves for the offset alone, which is then
            // appended to the locale's text.
            p = putOffset(p, offsetFromUtc(), false);
            text += latin1Text(buf, p);
            return text;
        }
        p = putNumber(p, unsigned(parts.day), 2);
        *p++ = ' ';
        p = putText(p, shortMonthNames[parts.month - 1], 3);
        *p++ = ' ';
        p = putNumber(p, unsigned(parts.year), 4);
        *p++ = ' ';
        p = putClock(p, clock, false);
        *p++ = ' ';
        // The offset is written for every time spec, local time included, so the text fixes the
        // moment wherever it is read.
        p = putOffset(p, offsetFromUtc(), false);
        return latin1Text(buf, p);
    }
    case Vela::IsoDateFormat:
    case Vela::IsoDateFormatWithMs: {
        if (!parts.isValid() || parts.year < 0 || parts.year > 9999)
            return ZvString();
        p = putIsoDate(p, parts);
        *p++ = 'T';
        if (clock.isValid())
            p = putClock(p, clock, format == Vela::IsoDateFormatWithMs);
        // Local time gets no suffix, which is also how dateTimeFromIso() recognises it.
        if (spec == Vela::UTC)
            *p++ = 'Z';
        else if (spec == Vela::FixedOffset)
            p = putOffset(p, offsetFromUtc(), true);
        return latin1Text(buf, p);
    }
    default: {
        // "Sat Dec 19 13:45:07 2026", then the zone.
        if (!day.isValid() || !parts.isValid())
            return ZvString();
        p = putText(p, shortDayNames[cal.dayOfWeek(day) - 1], 3);
        *p++ = ' ';
        p = putText(p, shortMonthNames[parts.month - 1], 3);
        *p++ = ' ';
        // A width of 1 writes the day without padding, "Dec 5" and not "Dec 05".
        p = putNumber(p, unsigned(parts.day), 1);
        *p++ = ' ';
        p = putClock(p, clock, false);
        *p++ = ' ';
        if (parts.year < 0)
            *p++ = '-';
        // The sign is already written, so only the magnitude follows. Unsigned negation also copes
        // with year -2147483648, the earliest a ZvDate can hold.
        p = putNumber(p, parts.year < 0 ? 0u - unsigned(parts.year) : unsigned(parts.year), 1);
        // UTC ends in a bare " GMT", a fixed offset in one such as " GMT+0100", and local time in
        // nothing. dateTimeFromTextForm() tells the three apart by exactly these endings.
        if (spec != Vela::LocalTime) {
            p = putText(p, " GMT", 4);
            if (spec == Vela::FixedOffset)
                p = putOffset(p, offsetFromUtc(), false);
        }
        return latin1Text(buf, p);
    }
    }
}

ZvDateTime ZvDateTime::fromString(const ZvString &text, Vela::DateFormat format)
{
    if (text.isEmpty())
        return ZvDateTime();
    switch (format) {
    case Vela::Rfc2822DateFormat: {
        const RfcParts parts = parseRfcDateTime(text);
        // Both halves are required, so an RFC text with a date but no clock gives a null value.
        if (!parts.date.isValid() || !parts.time.isValid())
            return ZvDateTime();
        ZvDateTime dt(parts.date, parts.time, Vela::UTC);
        ZvDateTimePrivate::applyTimeSpec(dt, Vela::FixedOffset, parts.offset);
        ZvDateTimePrivate::checkValidity(dt);
        return dt;
    }
    case Vela::IsoDateFormat:
    case Vela::IsoDateFormatWithMs:
        return dateTimeFromIso(text, format);
    case Vela::TextDateFormat:
        return dateTimeFromTextForm(text);
    // Formats without a form of their own are refused here, although toString() writes them in the
    // text form.
    default:
        return ZvDateTime();
    }
}

ZvString ZvDateTime::timeZoneAbbreviation() const
{
    if (!isValid())
        return ZvString();
    switch (timeSpec()) {
    case Vela::UTC:
        return ZvString::fromLatin1("UTC");
    case Vela::FixedOffset:
    {
        char buf[24];
        // A fixed offset has no name and is spelled out, as in "UTC+05:30".
        char *p = putText(buf, "UTC", 3);
        return latin1Text(buf, putOffset(p, offsetFromUtc(), true));
    }
    default: {
        // A local copy, because localToEpochMSecs() writes back the hint it settled on and this
        // value must stay unchanged.
        ZvDateTimePrivate::DaylightHint hint = ZvDateTimePrivate::hint(ZvDateTimePrivate::status(*this));
        ZvString abbreviation;
        // Called only for the abbreviation; the converted count is dropped and the date and time
        // outputs are passed as null.
        ZvDateTimePrivate::localToEpochMSecs(ZvDateTimePrivate::count(*this), hint, nullptr, nullptr, &abbreviation);
        return abbreviation;
    }
    }
}

// ---- debug forms ----

ZvDebug operator<<(ZvDebug dbg, const ZvDate &date)
{
    ZvDebugStateSaver saver(dbg);
    dbg.nospace() << "ZvDate(";
    if (date.isValid())
        dbg << date.toString(Vela::IsoDateFormat);
    else
        dbg << "Invalid";
    dbg << ")";
    return dbg;
}

ZvDebug operator<<(ZvDebug dbg, const ZvTime &time)
{
    ZvDebugStateSaver saver(dbg);
    dbg.nospace() << "ZvTime(";
    if (time.isValid())
        dbg << ZvLocale(ZvLocale::C).toString(time, ZvString::fromLatin1("HH:mm:ss.zzz"));
    else
        dbg << "Invalid";
    dbg << ")";
    return dbg;
}

ZvDebug operator<<(ZvDebug dbg, const ZvDateTime &dateTime)
{
    ZvDebugStateSaver saver(dbg);
    dbg.nospace() << "ZvDateTime(";
    if (dateTime.isValid()) {
        const Vela::TimeSpec spec = dateTime.timeSpec();
        dbg.noquote() << ZvLocale(ZvLocale::C).toString(dateTime, ZvString::fromLatin1("yyyy-MM-dd HH:mm:ss.zzz t"))
                      << " " << int(spec);
        // The time spec is shown as its enum number. Only a fixed offset adds its seconds, so a
        // value at +05:30 ends in "2 19800 s ".
        if (spec == Vela::FixedOffset)
            dbg << " " << dateTime.offsetFromUtc() << " s ";
    } else {
        dbg << "Invalid";
    }
    dbg << ")";
    return dbg;
}
