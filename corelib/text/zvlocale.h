// ZvLocale: the implicitly shared locale object. Every locale the system makes
// is the C locale; the object exists so that number and date texts take their
// characters from one place, and so that "L" placeholders can ask for digit
// grouping.
#ifndef ZVLOCALE_H
#define ZVLOCALE_H

#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "zvchar.h"
#include "zvstringview.h"

class ZvLocalePrivate;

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

    // The default locale: the C data without the C locale's number options.
    ZvLocale();
    ZvLocale(Language language, Country country = AnyCountry);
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

    NumberOptions numberOptions() const noexcept;
    ZvChar negativeSign() const noexcept;
    ZvChar positiveSign() const noexcept;

    // Decimal text in this locale's characters; outside the 32-bit range the
    // result is 0 with ok false.
    int toInt(ZvStringView s, bool *ok = nullptr) const;

private:
    friend class ZvLocalePrivate;
    explicit ZvLocale(ZvLocalePrivate &dd) noexcept;

    ZvLocalePrivate *d;
};

ZV_DECLARE_SHARED(ZvLocale);

#endif // ZVLOCALE_H
