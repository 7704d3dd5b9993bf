// ZvChar: one UTF-16 code unit, with the Unicode properties of code points
// (general category, simple case mappings and folding, decimal digit value).
#ifndef ZVCHAR_H
#define ZVCHAR_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"

#include <compare>

class ZvChar
{
public:
    // Numbering shared with the category masks of other components.
    enum Category {
        Mark_NonSpacing,          //   Mn  0
        Mark_SpacingCombining,    //   Mc  1
        Mark_Enclosing,           //   Me  2

        Number_DecimalDigit,      //   Nd  3
        Number_Letter,            //   Nl  4
        Number_Other,             //   No  5

        Separator_Space,          //   Zs  6
        Separator_Line,           //   Zl  7
        Separator_Paragraph,      //   Zp  8

        Other_Control,            //   Cc  9
        Other_Format,             //   Cf 10
        Other_Surrogate,          //   Cs 11
        Other_PrivateUse,         //   Co 12
        Other_NotAssigned,        //   Cn 13

        Letter_Uppercase,         //   Lu 14
        Letter_Lowercase,         //   Ll 15
        Letter_Titlecase,         //   Lt 16
        Letter_Modifier,          //   Lm 17
        Letter_Other,             //   Lo 18

        Punctuation_Connector,    //   Pc 19
        Punctuation_Dash,         //   Pd 20
        Punctuation_Open,         //   Ps 21
        Punctuation_Close,        //   Pe 22
        Punctuation_InitialQuote, //   Pi 23
        Punctuation_FinalQuote,   //   Pf 24
        Punctuation_Other,        //   Po 25

        Symbol_Math,              //   Sm 26
        Symbol_Currency,          //   Sc 27
        Symbol_Modifier,          //   Sk 28
        Symbol_Other              //   So 29
    };

    constexpr ZvChar() noexcept : ucs(0) {}
    constexpr ZvChar(ushort rc) noexcept : ucs(rc) {}
    constexpr ZvChar(char16_t ch) noexcept : ucs(ushort(ch)) {}
    constexpr ZvChar(short rc) noexcept : ucs(ushort(rc)) {}
    // Integers keep their low 16 bits.
    constexpr ZvChar(uint rc) noexcept : ucs(ushort(rc & 0xffff)) {}
    constexpr ZvChar(int rc) noexcept : ucs(ushort(rc & 0xffff)) {}
    // 8-bit characters are Latin-1.
    constexpr ZvChar(char c) noexcept : ucs(uchar(c)) {}
    constexpr ZvChar(uchar c) noexcept : ucs(c) {}

    constexpr ushort unicode() const noexcept { return ucs; }
    ushort &unicode() noexcept { return ucs; }

    // Latin-1 value, 0 for a unit above U+00FF.
    constexpr char toLatin1() const noexcept { return ucs > 0xff ? '\0' : char(ucs); }
    static constexpr ZvChar fromLatin1(char c) noexcept { return ZvChar(uchar(c)); }

    Category category() const noexcept { return ZvChar::category(uint(ucs)); }
    int digitValue() const noexcept { return ZvChar::digitValue(uint(ucs)); }
    ZvChar toLower() const noexcept { return ZvChar(ZvChar::toLower(uint(ucs))); }
    ZvChar toUpper() const noexcept { return ZvChar(ZvChar::toUpper(uint(ucs))); }
    ZvChar toTitleCase() const noexcept { return ZvChar(ZvChar::toTitleCase(uint(ucs))); }
    ZvChar toCaseFolded() const noexcept { return ZvChar(ZvChar::toCaseFolded(uint(ucs))); }

    constexpr bool isNull() const noexcept { return ucs == 0; }
    bool isPrint() const noexcept { return ZvChar::isPrint(uint(ucs)); }
    bool isSpace() const noexcept { return ZvChar::isSpace(uint(ucs)); }
    bool isMark() const noexcept { return ZvChar::isMark(uint(ucs)); }
    bool isPunct() const noexcept { return ZvChar::isPunct(uint(ucs)); }
    bool isLetter() const noexcept { return ZvChar::isLetter(uint(ucs)); }
    bool isNumber() const noexcept { return ZvChar::isNumber(uint(ucs)); }
    bool isLetterOrNumber() const noexcept { return ZvChar::isLetterOrNumber(uint(ucs)); }
    bool isDigit() const noexcept { return ZvChar::isDigit(uint(ucs)); }
    bool isLower() const noexcept { return ZvChar::isLower(uint(ucs)); }
    bool isUpper() const noexcept { return ZvChar::isUpper(uint(ucs)); }
    bool isTitleCase() const noexcept { return ZvChar::isTitleCase(uint(ucs)); }

    constexpr bool isHighSurrogate() const noexcept { return ZvChar::isHighSurrogate(uint(ucs)); }
    constexpr bool isLowSurrogate() const noexcept { return ZvChar::isLowSurrogate(uint(ucs)); }
    constexpr bool isSurrogate() const noexcept { return ZvChar::isSurrogate(uint(ucs)); }

    // Properties of a code point; every predicate is false and every mapping
    // returns its argument above U+10FFFF.
    static Category category(uint ucs4) noexcept;
    static int digitValue(uint ucs4) noexcept;
    static uint toLower(uint ucs4) noexcept;
    static uint toUpper(uint ucs4) noexcept;
    static uint toTitleCase(uint ucs4) noexcept;
    static uint toCaseFolded(uint ucs4) noexcept;
    static bool isMark(uint ucs4) noexcept;
    static bool isPunct(uint ucs4) noexcept;

    static bool isPrint(uint ucs4) noexcept
    {
        if (ucs4 < 0x80)
            return ucs4 >= 0x20 && ucs4 != 0x7f;
        return isPrint_helper(ucs4);
    }
    // U+0009 to U+000D, U+0020, U+0085, U+00A0 and the separators Zs, Zl, Zp.
    static bool isSpace(uint ucs4) noexcept
    {
        return ucs4 == 0x20 || (ucs4 - 0x09) < 5 || ucs4 == 0x85 || ucs4 == 0xa0
            || (ucs4 > 0xa0 && isSpace_helper(ucs4));
    }
    static bool isLetter(uint ucs4) noexcept
    {
        if (ucs4 < 0x80)
            return ((ucs4 | 0x20) - 'a') < 26;
        return isLetter_helper(ucs4);
    }
    static bool isNumber(uint ucs4) noexcept
    {
        if (ucs4 < 0x80)
            return (ucs4 - '0') < 10;
        return uint(category(ucs4) - Number_DecimalDigit) < 3;
    }
    static bool isLetterOrNumber(uint ucs4) noexcept
    {
        if (ucs4 < 0x80)
            return ((ucs4 | 0x20) - 'a') < 26 || (ucs4 - '0') < 10;
        return isLetterOrNumber_helper(ucs4);
    }
    static bool isDigit(uint ucs4) noexcept
    {
        if (ucs4 < 0x80)
            return (ucs4 - '0') < 10;
        return category(ucs4) == Number_DecimalDigit;
    }
    static bool isLower(uint ucs4) noexcept
    {
        if (ucs4 < 0x80)
            return (ucs4 - 'a') < 26;
        return category(ucs4) == Letter_Lowercase;
    }
    static bool isUpper(uint ucs4) noexcept
    {
        if (ucs4 < 0x80)
            return (ucs4 - 'A') < 26;
        return category(ucs4) == Letter_Uppercase;
    }
    static bool isTitleCase(uint ucs4) noexcept
    {
        return ucs4 >= 0x80 && category(ucs4) == Letter_Titlecase;
    }

    static constexpr bool isHighSurrogate(uint ucs4) noexcept { return (ucs4 & 0xfffffc00) == 0xd800; }
    static constexpr bool isLowSurrogate(uint ucs4) noexcept { return (ucs4 & 0xfffffc00) == 0xdc00; }
    static constexpr bool isSurrogate(uint ucs4) noexcept { return (ucs4 - 0xd800u) < 2048u; }
    static constexpr bool requiresSurrogates(uint ucs4) noexcept { return ucs4 >= 0x10000; }
    static constexpr uint surrogateToUcs4(ushort high, ushort low) noexcept
    {
        return (uint(high) << 10) + low - 0x35fdc00;
    }
    static constexpr uint surrogateToUcs4(ZvChar high, ZvChar low) noexcept
    {
        return surrogateToUcs4(high.ucs, low.ucs);
    }
    static constexpr ushort highSurrogate(uint ucs4) noexcept { return ushort((ucs4 >> 10) + 0xd7c0); }
    static constexpr ushort lowSurrogate(uint ucs4) noexcept { return ushort(ucs4 % 0x400 + 0xdc00); }

    // Table tests behind the inline fast paths (exact functions of the category).
    static bool isPrint_helper(uint ucs4) noexcept;
    static bool isSpace_helper(uint ucs4) noexcept;
    static bool isLetter_helper(uint ucs4) noexcept;
    static bool isLetterOrNumber_helper(uint ucs4) noexcept;

    friend constexpr bool operator==(ZvChar a, ZvChar b) noexcept { return a.ucs == b.ucs; }
    friend constexpr std::strong_ordering operator<=>(ZvChar a, ZvChar b) noexcept
    {
        return a.ucs <=> b.ucs;
    }

private:
    ushort ucs;
};

ZV_DECLARE_TYPEINFO(ZvChar, ZV_PRIMITIVE_TYPE);

// Simple case folding of one UTF-16 unit (a surrogate unit folds to itself).
inline char16_t foldCase(char16_t unit) noexcept
{
    return char16_t(ZvChar::toCaseFolded(uint(unit)));
}
inline ZvChar foldCase(ZvChar ch) noexcept
{
    return ch.toCaseFolded();
}
// The folded unit at ch, folding a low surrogate together with the high
// surrogate before it (not before start) as one code point. Folding never leaves
// a block of 1,024 code points, so the pair keeps its high surrogate and only
// the low one is returned.
inline char16_t foldCase(const char16_t *ch, const char16_t *start) noexcept
{
    if (ZvChar::isLowSurrogate(*ch) && ch > start && ZvChar::isHighSurrogate(ch[-1])) {
        const uint folded = ZvChar::toCaseFolded(ZvChar::surrogateToUcs4(ch[-1], *ch));
        return char16_t(ZvChar::lowSurrogate(folded));
    }
    return foldCase(*ch);
}

#endif // ZVCHAR_H
