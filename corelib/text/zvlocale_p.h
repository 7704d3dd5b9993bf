// The fixed per-locale record behind ZvLocale, its lookup, and the number
// formatting and parsing that take their characters from a record.
#ifndef ZVLOCALE_P_H
#define ZVLOCALE_P_H

#include "global/zvglobal.h"
#include "tools/zvvarlengtharray.h"
#include "zvchar.h"
#include "zvlocale.h"
#include "zvstringview.h"

class ZvString;

// Language, script and country; 0 stands for "any".
struct ZvLocaleId
{
    ushort language_id;
    ushort script_id;
    ushort country_id;

    bool operator==(const ZvLocaleId &other) const noexcept
    {
        return language_id == other.language_id && script_id == other.script_id
            && country_id == other.country_id;
    }
    bool operator!=(const ZvLocaleId &other) const noexcept { return !operator==(other); }
    // Fills what is left open from the likely-subtags pairs.
    ZvLocaleId withLikelySubtagsAdded() const noexcept;
};

class ZvLocaleData
{
public:
    // Layout of a double.
    enum FloatForm {
        DFExponent = 0,         // printf 'e'
        DFDecimal = 1,          // 'f'
        DFSignificantDigits = 2 // 'g'
    };
    // What a precision counts when digits are laid out.
    enum DigitPadding {
        PMDecimalDigits = 1,    // digits after the point
        PMSignificantDigits = 2, // all digits
        PMChopTrailingZeros = 3 // nothing appended
    };
    // Formatting flags of the number formatters.
    enum Flags {
        NoFlags = 0,
        TrailingZeros = 0x01,
        ZeroPad = 0x02,
        LeftAlign = 0x04,
        SpaceBeforePositive = 0x08,
        PlusBeforePositive = 0x10,
        GroupThousands = 0x20,
        UpperCase = 0x40,
        ShowBasePrefix = 0x80,
        UpperCaseBasePrefix = 0x100,
        TwoDigitExponent = 0x200,
        AlwaysShowPoint = 0x400,
        GroupIndian = 0x800
    };
    // Precision standing for the shortest text that reads back exactly.
    enum { FloatingPointShortest = -128 };
    // Floating-point precisions above this count as this. Past the first 999
    // digits the formatter writes only padding zeros, so the text stays
    // exact; a million decimals is far beyond any use, and it keeps the
    // sizes below from overflowing (a precision near INT_MAX would ask for a
    // text of more than 2^31 units).
    enum { MaxFloatPrecision = 1000000 };

    typedef ZvVarLengthArray<char, 256> CharBuff;

    static const ZvLocaleData *c() noexcept;
    static const ZvLocaleData *findLocaleData(ZvLocale::Language language, ZvLocale::Script script,
                                              ZvLocale::Country country);
    // The position of a record in the table.
    static int indexOf(const ZvLocaleData *data) noexcept;

    // ---- formatting with this record's characters ----

    ZvString doubleToString(double d, int precision = -1, FloatForm form = DFSignificantDigits,
                            int width = -1, unsigned flags = NoFlags) const;
    ZvString longLongToString(zvlonglong n, int precision = -1, int base = 10, int width = -1,
                              unsigned flags = NoFlags) const;
    ZvString unsLongLongToString(zvulonglong n, int precision = -1, int base = 10, int width = -1,
                                 unsigned flags = NoFlags) const;

    // The same with the characters given. The integer forms take bases 2 to 36.
    static ZvString doubleToString(ZvChar zero, ZvChar plus, ZvChar minus, ZvChar exponential,
                                   ZvChar group, ZvChar decimal, double d, int precision, FloatForm form,
                                   int width, unsigned flags);
    // The plain decimal of n in the C locale: what longLongToString gives with
    // no precision, width or flags.
    static ZvString decimalToString(zvlonglong n);
    static ZvString longLongToString(ZvChar zero, ZvChar group, ZvChar plus, ZvChar minus, zvlonglong n,
                                     int precision, int base, int width, unsigned flags);
    static ZvString unsLongLongToString(ZvChar zero, ZvChar group, ZvChar plus, zvulonglong n,
                                        int precision, int base, int width, unsigned flags);

    // ---- parsing ----

    // Rewrites s as C-locale bytes (ASCII digits, '.', 'e', no grouping) into
    // result, terminated; false when s is no well-formed number text.
    bool toCLocaleBytes(ZvStringView s, unsigned numberOptions, CharBuff *result) const;
    double stringToDouble(ZvStringView s, bool *ok, unsigned numberOptions) const;
    zvlonglong stringToLongLong(ZvStringView s, int base, bool *ok, unsigned numberOptions) const;
    zvulonglong stringToUnsLongLong(ZvStringView s, int base, bool *ok, unsigned numberOptions) const;

    // A whole zero-terminated text as one integer, white space allowed after it.
    static zvlonglong bytesToLongLong(const char *num, int base, bool *ok);
    static zvulonglong bytesToUnsLongLong(const char *num, int base, bool *ok);

    ZvChar decimalPoint() const noexcept { return ZvChar(m_decimal); }
    ZvChar groupSeparator() const noexcept { return ZvChar(m_group); }
    ZvChar listSeparator() const noexcept { return ZvChar(m_list); }
    ZvChar percentSign() const noexcept { return ZvChar(m_percent); }
    ZvChar zeroDigit() const noexcept { return ZvChar(m_zero); }
    ZvChar minusSign() const noexcept { return ZvChar(m_minus); }
    ZvChar plusSign() const noexcept { return ZvChar(m_plus); }
    ZvChar exponential() const noexcept { return ZvChar(m_exponential); }

public:
    // The record: plain data in the table order, so the table can be a
    // constant array.
    ushort m_language_id, m_script_id, m_country_id;
    ushort m_decimal, m_group, m_list, m_percent, m_zero, m_minus, m_plus, m_exponential;
    ushort m_quotation_start, m_quotation_end;
    ushort m_alternate_quotation_start, m_alternate_quotation_end;

    // Texts: offset and length in units in a pool.
    ushort m_list_pattern_part_start_idx, m_list_pattern_part_start_size;
    ushort m_list_pattern_part_mid_idx, m_list_pattern_part_mid_size;
    ushort m_list_pattern_part_end_idx, m_list_pattern_part_end_size;
    ushort m_list_pattern_part_two_idx, m_list_pattern_part_two_size;
    ushort m_short_date_format_idx, m_short_date_format_size;
    ushort m_long_date_format_idx, m_long_date_format_size;
    ushort m_short_time_format_idx, m_short_time_format_size;
    ushort m_long_time_format_idx, m_long_time_format_size;
    // Day names in the day-name pool, seven items closed by ';', Sunday first.
    ushort m_standalone_short_day_names_idx, m_standalone_short_day_names_size;
    ushort m_standalone_long_day_names_idx, m_standalone_long_day_names_size;
    ushort m_standalone_narrow_day_names_idx, m_standalone_narrow_day_names_size;
    ushort m_short_day_names_idx, m_short_day_names_size;
    ushort m_long_day_names_idx, m_long_day_names_size;
    ushort m_narrow_day_names_idx, m_narrow_day_names_size;
    ushort m_am_idx, m_am_size; // in the AM pool
    ushort m_pm_idx, m_pm_size; // in the PM pool
    ushort m_byte_idx, m_byte_size;
    ushort m_byte_si_quantified_idx, m_byte_si_quantified_size;
    ushort m_byte_iec_quantified_idx, m_byte_iec_quantified_size;
    char m_currency_iso_code[3];
    ushort m_currency_symbol_idx, m_currency_symbol_size;
    ushort m_currency_display_name_idx, m_currency_display_name_size;
    uchar m_currency_format_idx, m_currency_format_size;
    uchar m_currency_negative_format_idx, m_currency_negative_format_size;
    ushort m_language_endonym_idx, m_language_endonym_size;
    ushort m_country_endonym_idx, m_country_endonym_size;
    // Currency digits (2 bits), rounding (3), first day of week (3), weekend
    // start (3) and end (3), from the least significant bit.
    ushort m_calendar_bits;
};

// The text pools the records point into.
extern const ushort locale_text_data[];
extern const ushort days_data[];
extern const ushort am_data[];
extern const ushort pm_data[];

// The first record of the database: the C locale's.
extern const ZvLocaleData *const cLocaleData;

namespace VelaPrivate {
// The database (zvlocaledata.cpp, generated): records grouped by language,
// the position of each language's first record, and the likely-subtags pairs
// sorted by their partial identifier.
extern const ZvLocaleData localeData[];
extern const int localeDataCount;
extern const ushort localeIndex[ZvLocale::LastLanguage + 1];
extern const ZvLocaleId likelySubtags[][2];
extern const int likelySubtagsCount;

// The code tables (zvlocalecodes.cpp): fixed-width ASCII cells whose
// positions are the enumeration values.
inline constexpr int localeLanguageCodeWidth = 3;
inline constexpr int localeScriptCodeWidth = 4;
inline constexpr int localeCountryCodeWidth = 3;
extern const char localeLanguageCodes[];
extern const char localeScriptCodes[];
extern const char localeCountryCodes[];
} // namespace VelaPrivate

// Splits a locale name such as zh_Hans_CN or en_US.UTF-8 into its language,
// script and country parts; a code set or modifier after them is ignored.
// True when the language part has 2 or 3 characters.
bool splitLocaleName(const ZvString &name, ZvString &lang, ZvString &script, ZvString &cntry);

class ZvLocalePrivate
{
public:
    const ZvLocaleData *m_data;
    int ref; // plain count: a locale is used by one thread at a time
    int m_index;
    unsigned m_numberOptions;

    static ZvLocalePrivate *get(const ZvLocale &l) noexcept { return l.d; }
    // The shared locale used by the date and time texts.
    static ZvLocale dateTextLocale();

    // Codes to enumeration values: C for an unknown language code (obsolete
    // two-letter codes give their successors), 0 for an unknown script or
    // country code. Letter case does not matter.
    static ZvLocale::Language codeToLanguage(ZvStringView code) noexcept;
    static ZvLocale::Script codeToScript(ZvStringView code) noexcept;
    static ZvLocale::Country codeToCountry(ZvStringView code) noexcept;
    // The codes of values as the tables spell them; empty beyond a table or
    // for the values without a code (any language, C).
    static ZvString languageToCode(ZvLocale::Language language);
    static ZvString countryToCode(ZvLocale::Country country);

    // The three values of a locale name; script and country stay 0 unless
    // the language is known.
    static void getLangAndCountry(const ZvString &name, ZvLocale::Language &lang, ZvLocale::Script &script,
                                  ZvLocale::Country &cntry);
};

#endif // ZVLOCALE_P_H
