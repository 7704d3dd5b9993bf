// Locale names: codes to enumeration values and back, the splitting of names
// such as zh_Hans_CN.UTF-8, the environment's locale and the English names.
#include "global/zvenvironment.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvlocalenames_p.h"
#include "text/zvstring.h"

#include <cstring>

namespace {

using VelaPrivate::localeCountryCodes;
using VelaPrivate::localeCountryCodeWidth;
using VelaPrivate::localeLanguageCodes;
using VelaPrivate::localeLanguageCodeWidth;
using VelaPrivate::localeScriptCodes;
using VelaPrivate::localeScriptCodeWidth;

// A unit outside Latin-1 equals no byte of a cell, and a zero unit none of
// the zero bytes that end short codes.
constexpr int NoByte = -1;

int asciiLower(ushort c) noexcept
{
    if (c == 0 || c > 0xff)
        return NoByte;
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int asciiUpper(ushort c) noexcept
{
    if (c == 0 || c > 0xff)
        return NoByte;
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

// Fills a cell-sized key from code; cells of 2-letter codes end in a zero byte.
template <int Width>
void makeKey(ZvStringView code, int (&key)[Width], int (*fold)(ushort) noexcept) noexcept
{
    for (int i = 0; i < Width; ++i)
        key[i] = i < code.size() ? fold(code.utf16()[i]) : 0;
}

template <int Width>
bool cellEquals(const char *cell, const int (&key)[Width]) noexcept
{
    for (int i = 0; i < Width; ++i) {
        if (uchar(cell[i]) != key[i])
            return false;
    }
    return true;
}

// The position of the equal cell among the cells from position first up to
// the ending zero cell, or -1.
template <int Width>
int findCell(const char *table, int first, const int (&key)[Width]) noexcept
{
    for (int i = first; table[i * Width]; ++i) {
        if (cellEquals(table + i * Width, key))
            return i;
    }
    return -1;
}

// A table's code of a value, without the zero byte of short cells.
ZvString cellText(const char *table, int width, int position)
{
    const char *cell = table + position * width;
    int size = 0;
    while (size < width && cell[size])
        ++size;
    return ZvString::fromLatin1(cell, size);
}

// The tables hold a cell for every value up to the last (their test counts
// them); constants, so that no lookup waits for a static initialiser.
constexpr int languageCodeCount = ZvLocale::LastLanguage + 1;
constexpr int countryCodeCount = ZvLocale::LastCountry + 1;
constexpr int scriptCodeCount = ZvLocale::LastScript + 1;

bool isSeparator(ushort c) noexcept
{
    return c == '_' || c == '-' || c == '.' || c == '@';
}

bool isAsciiLetterOrDigit(ushort c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A 4-character tag is a script when its first occurrence in the script text
// is a whole cell (case-sensitively).
bool isScriptTag(const ZvChar *tag) noexcept
{
    const int textSize = scriptCodeCount * localeScriptCodeWidth;
    for (int at = 0; at + 4 <= textSize; ++at) {
        int i = 0;
        while (i < 4 && uchar(localeScriptCodes[at + i]) == tag[i].unicode())
            ++i;
        if (i == 4)
            return at % localeScriptCodeWidth == 0;
    }
    return false;
}

enum { NotFound = -1, NotACode = -2 };

// The position of a 2- or 3-character code, folded into key, among the 3-byte
// cells of a language or country table from position first on.
int findShortCode(ZvStringView code, const char *table, int first, int (*fold)(ushort) noexcept,
                  int (&key)[3]) noexcept
{
    if (code.size() != 2 && code.size() != 3)
        return NotACode;
    makeKey(code, key, fold);
    return findCell(table, first, key);
}

} // namespace

ZvLocale::Language ZvLocalePrivate::codeToLanguage(ZvStringView code) noexcept
{
    int key[localeLanguageCodeWidth];
    // Positions 0 and 1 (any language, C) have no code.
    const int found = findShortCode(code, localeLanguageCodes, 2, asciiLower, key);
    if (found >= 0)
        return ZvLocale::Language(found);
    if (found == NotACode || code.size() == 3)
        return ZvLocale::C;

    // Retired two-letter codes name their successors.
    static const struct
    {
        char code[3];
        ushort language;
    } obsolete[] = {
        { "no", 85 }, { "tl", 166 }, { "sh", 100 }, { "mo", 95 }, { "iw", 48 }, { "in", 52 }, { "ji", 137 },
    };
    for (const auto &o : obsolete) {
        if (key[0] == o.code[0] && key[1] == o.code[1])
            return ZvLocale::Language(o.language);
    }
    return ZvLocale::C;
}

ZvLocale::Script ZvLocalePrivate::codeToScript(ZvStringView code) noexcept
{
    if (code.size() != localeScriptCodeWidth)
        return ZvLocale::AnyScript;
    int key[localeScriptCodeWidth];
    makeKey(code, key, asciiLower);
    key[0] = asciiUpper(code.utf16()[0]);
    for (int i = 0; i < scriptCodeCount; ++i) {
        if (cellEquals(localeScriptCodes + i * localeScriptCodeWidth, key))
            return ZvLocale::Script(i);
    }
    return ZvLocale::AnyScript;
}

ZvLocale::Country ZvLocalePrivate::codeToCountry(ZvStringView code) noexcept
{
    int key[localeCountryCodeWidth];
    const int found = findShortCode(code, localeCountryCodes, 0, asciiUpper, key);
    return found >= 0 ? ZvLocale::Country(found) : ZvLocale::AnyCountry;
}

ZvString ZvLocalePrivate::languageToCode(ZvLocale::Language language)
{
    if (language <= ZvLocale::C || language >= languageCodeCount)
        return ZvString();
    return cellText(localeLanguageCodes, localeLanguageCodeWidth, language);
}

ZvString ZvLocalePrivate::countryToCode(ZvLocale::Country country)
{
    if (country == ZvLocale::AnyCountry || country >= countryCodeCount)
        return ZvString();
    return cellText(localeCountryCodes, localeCountryCodeWidth, country);
}

bool splitLocaleName(const ZvString &name, ZvString &lang, ZvString &script, ZvString &cntry)
{
    lang.clear();
    script.clear();
    cntry.clear();

    const int size = name.size();
    if (size == 0)
        return false;
    const ZvChar *const units = name.unicode();

    enum { LangState, ScriptState, CountryState, DoneState } state = LangState;
    constexpr int maxTagSize = 8;
    int pos = 0;
    while (state != DoneState && pos < size) {
        const int start = pos;
        while (pos < size && pos - start < maxTagSize && !isSeparator(units[pos].unicode())) {
            if (!isAsciiLetterOrDigit(units[pos].unicode()))
                return lang.size() == 2 || lang.size() == 3;
            ++pos;
        }
        const int tagSize = pos - start;
        if (tagSize == 0)
            break;
        // Only a tag cut at the length limit is followed by a non-separator.
        const bool cut = pos < size && !isSeparator(units[pos].unicode());
        const bool last = pos == size;
        if (!last)
            ++pos;

        switch (state) {
        case LangState:
            if (cut)
                return false;
            lang = name.mid(start, tagSize);
            state = last ? DoneState : ScriptState;
            break;
        case ScriptState:
            if (tagSize == localeScriptCodeWidth && isScriptTag(units + start)) {
                script = name.mid(start, tagSize);
                state = CountryState;
            } else {
                cntry = name.mid(start, tagSize);
                state = DoneState;
            }
            break;
        case CountryState:
            cntry = name.mid(start, tagSize);
            state = DoneState;
            break;
        case DoneState:
            break;
        }
    }
    return lang.size() == 2 || lang.size() == 3;
}

void ZvLocalePrivate::getLangAndCountry(const ZvString &name, ZvLocale::Language &lang, ZvLocale::Script &script,
                                        ZvLocale::Country &cntry)
{
    lang = ZvLocale::C;
    script = ZvLocale::AnyScript;
    cntry = ZvLocale::AnyCountry;

    ZvString langCode, scriptCode, countryCode;
    if (!splitLocaleName(name, langCode, scriptCode, countryCode))
        return;
    lang = codeToLanguage(langCode);
    if (lang == ZvLocale::C)
        return;
    script = codeToScript(scriptCode);
    cntry = codeToCountry(countryCode);
}

ZvLocale ZvLocale::system()
{
    for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const ZvByteArray value = zvgetenv(variable);
        if (value.isEmpty())
            continue;
        if (value == "C" || value == "POSIX")
            break;
        return ZvLocale(ZvString::fromLatin1(value));
    }
    return ZvLocale(ZvLocale::C);
}

ZvString ZvLocale::name() const
{
    const Language lang = language();
    if (lang == C)
        return ZvString(ZvLatin1String("C"));
    ZvString result = ZvLocalePrivate::languageToCode(lang);
    const ZvString countryCode = ZvLocalePrivate::countryToCode(country());
    if (!countryCode.isEmpty()) {
        result.append(ZvChar(u'_'));
        result.append(countryCode);
    }
    return result;
}

ZvString ZvLocale::languageToString(Language language)
{
    return ZvString::fromUtf8(VelaPrivate::localeLanguageName(language));
}

ZvString ZvLocale::countryToString(Country country)
{
    return ZvString::fromUtf8(VelaPrivate::localeCountryName(country));
}
