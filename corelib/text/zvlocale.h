// ZvLocale: the implicitly shared locale object. Number and date texts take
// their characters from its record, and "L" placeholders ask it for digit
// grouping. Named locales (de_DE) carry their language and country for
// resource bundles and catalogs; their characters are the C locale's.
#ifndef ZVLOCALE_H
#define ZVLOCALE_H

#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "zvchar.h"
#include "zvstringview.h"

class ZvLocalePrivate;
class ZvCalendar;
class ZvDate;
class ZvDebug;
class ZvDateTime;
class ZvString;
class ZvTime;

class ZvLocale
{
public:
    // Only the values the code refers to are named; the others are valid
    // identifiers of the lookup all the same.
    enum Language : ushort {
        AnyLanguage = 0,
        C = 1,
        LastLanguage = 370
    };
    enum Script : ushort {
        AnyScript = 0,
        LastScript = 141
    };
    enum Country : ushort {
        AnyCountry = 0,
        India = 100,
        LastCountry = 261
    };

    enum NumberOption {
        DefaultNumberOptions = 0x00,
        OmitGroupSeparator = 0x01,
        RejectGroupSeparator = 0x02,
        OmitLeadingZeroInExponent = 0x04,
        RejectLeadingZeroInExponent = 0x08,
        IncludeTrailingZeroesAfterDot = 0x10,
        RejectTrailingZeroesAfterDot = 0x20
    };
    typedef ZvFlags<NumberOption> NumberOptions;

    // Forms of month and day names.
    enum FormatType { LongFormat = 0, ShortFormat = 1, NarrowFormat = 2 };

    // The default locale: the C data without the C locale's number options.
    ZvLocale();
    ZvLocale(Language language, Country country = AnyCountry);
    // The locale of a name such as de_DE or zh_Hans_CN.UTF-8; "C" and names
    // of no known language give the C locale.
    explicit ZvLocale(const ZvString &name);
    ZvLocale(const ZvLocale &other) noexcept;
    ZvLocale &operator=(const ZvLocale &other) noexcept;
    ~ZvLocale();

    void swap(ZvLocale &other) noexcept
    {
        ZvLocalePrivate *t = d;
        d = other.d;
        other.d = t;
    }

    bool operator==(const ZvLocale &other) const noexcept;
    bool operator!=(const ZvLocale &other) const noexcept { return !operator==(other); }

    // The locale of the environment: the first non-empty of LC_ALL,
    // LC_MESSAGES and LANG; none, "C" or "POSIX" give the C locale.
    static ZvLocale system();

    // The values of the record found, not of the name parsed.
    Language language() const noexcept;
    Country country() const noexcept;
    // Language code, "_" and country code (de_DE), or "C".
    ZvString name() const;

    // English names ("German", "Germany"); "Default" for the any values,
    // "Unknown" beyond the tables.
    static ZvString languageToString(Language language);
    static ZvString countryToString(Country country);

    NumberOptions numberOptions() const noexcept;
    // This locale's options alone change (copy on write).
    void setNumberOptions(NumberOptions options);
    ZvChar negativeSign() const noexcept;
    ZvChar positiveSign() const noexcept;

    // Decimal text in this locale's characters; outside the 32-bit range the
    // result is 0 with ok false.
    int toInt(ZvStringView s, bool *ok = nullptr) const;
    // A double in form 'e', 'f' or 'g' (upper case for capital letters) with
    // this locale's characters and number options.
    ZvString toString(double f, char format = 'g', int precision = 6) const;

    // ---- date and time texts (zvlocaledatetext.cpp) ----
    // Pattern texts such as "yyyy-MM-dd hh:mm:ss"; a null string for an
    // invalid value.
    ZvString toString(const ZvDate &date, const ZvString &format) const;
    ZvString toString(const ZvDate &date, const ZvString &format, ZvCalendar calendar) const;
    ZvString toString(const ZvTime &time, const ZvString &format) const;
    ZvString toString(const ZvDateTime &dateTime, const ZvString &format) const;
    // Day 1 is Monday, 7 Sunday.
    ZvString dayName(int day, FormatType format = LongFormat) const;

private:
    friend class ZvLocalePrivate;
    explicit ZvLocale(ZvLocalePrivate &dd) noexcept;

    ZvLocalePrivate *d;
};

ZV_DECLARE_SHARED(ZvLocale);

// Debug output (zvlocaledebug.cpp): "ZvLocale(language, script, country)".
ZvDebug operator<<(ZvDebug dbg, const ZvLocale &locale);

#endif // ZVLOCALE_H
