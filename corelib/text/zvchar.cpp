// Code-point properties of ZvChar, read from the property records: one trie
// lookup per query, no search.
#include "zvchar.h"

#include "zvunicodetables_p.h"

using ZvUnicodeTables::unicodeProperties;

namespace {

// The categories run from 0 to 29, so each has its own bit in a 32-bit uint and a set of them can
// be tested with one AND.
constexpr uint categoryBit(ZvChar::Category category)
{
    return 1u << category;
}

// The category of a valid code point as its mask bit; 0 above U+10FFFF, so that
// every predicate built on a mask is false there.
inline uint categoryMask(uint ucs4) noexcept
{
    if (ucs4 > ZvUnicodeTables::LastValidCodePoint)
        return 0;
    // Nonzero for every valid code point, even an unassigned one, which gets bit 13.
    return 1u << unicodeProperties(ucs4)->category();
}

constexpr uint LetterMask = categoryBit(ZvChar::Letter_Uppercase) | categoryBit(ZvChar::Letter_Lowercase)
    | categoryBit(ZvChar::Letter_Titlecase) | categoryBit(ZvChar::Letter_Modifier)
    | categoryBit(ZvChar::Letter_Other);
constexpr uint NumberMask = categoryBit(ZvChar::Number_DecimalDigit) | categoryBit(ZvChar::Number_Letter)
    | categoryBit(ZvChar::Number_Other);
constexpr uint MarkMask = categoryBit(ZvChar::Mark_NonSpacing) | categoryBit(ZvChar::Mark_SpacingCombining)
    | categoryBit(ZvChar::Mark_Enclosing);
constexpr uint SpaceMask = categoryBit(ZvChar::Separator_Space) | categoryBit(ZvChar::Separator_Line)
    | categoryBit(ZvChar::Separator_Paragraph);
constexpr uint PunctMask = categoryBit(ZvChar::Punctuation_Connector) | categoryBit(ZvChar::Punctuation_Dash)
    | categoryBit(ZvChar::Punctuation_Open) | categoryBit(ZvChar::Punctuation_Close)
    | categoryBit(ZvChar::Punctuation_InitialQuote) | categoryBit(ZvChar::Punctuation_FinalQuote)
    | categoryBit(ZvChar::Punctuation_Other);
// Line and paragraph separators are not in this set, so they count as printable.
constexpr uint NonPrintMask = categoryBit(ZvChar::Other_Control) | categoryBit(ZvChar::Other_Format)
    | categoryBit(ZvChar::Other_Surrogate) | categoryBit(ZvChar::Other_PrivateUse)
    | categoryBit(ZvChar::Other_NotAssigned);

} // namespace

ZvChar::Category ZvChar::category(uint ucs4) noexcept
{
    // Checked before the lookup, since the records cover valid code points only. Out of range
    // reads as unassigned here, whereas categoryMask gives 0.
    if (ucs4 > ZvUnicodeTables::LastValidCodePoint)
        return Other_NotAssigned;
    return Category(unicodeProperties(ucs4)->category());
}

int ZvChar::digitValue(uint ucs4) noexcept
{
    if (ucs4 > ZvUnicodeTables::LastValidCodePoint)
        return -1;
    return unicodeProperties(ucs4)->digitValue();
}

uint ZvChar::toLower(uint ucs4) noexcept
{
    // No range check on this side: simpleCaseMapping receives any uint, and the header's promise
    // that values above U+10FFFF come back unchanged rests on it. The other three mappings work
    // alike.
    return ZvUnicodeTables::simpleCaseMapping(ucs4, ZvUnicodeTables::LowerCase);
}

uint ZvChar::toUpper(uint ucs4) noexcept
{
    return ZvUnicodeTables::simpleCaseMapping(ucs4, ZvUnicodeTables::UpperCase);
}

uint ZvChar::toTitleCase(uint ucs4) noexcept
{
    return ZvUnicodeTables::simpleCaseMapping(ucs4, ZvUnicodeTables::TitleCase);
}

uint ZvChar::toCaseFolded(uint ucs4) noexcept
{
    return ZvUnicodeTables::simpleCaseMapping(ucs4, ZvUnicodeTables::CaseFold);
}

bool ZvChar::isMark(uint ucs4) noexcept
{
    return categoryMask(ucs4) & MarkMask;
}

bool ZvChar::isPunct(uint ucs4) noexcept
{
    // Symbols are separate categories, so '+' (Sm) and '$' (Sc) are not punctuation.
    return categoryMask(ucs4) & PunctMask;
}

bool ZvChar::isPrint_helper(uint ucs4) noexcept
{
    const uint mask = categoryMask(ucs4);
    // The zero test is needed because this is the one predicate that negates a mask: without it, a
    // value above U+10FFFF would pass as printable. U+2028 has bit 8 and passes; U+00AD, a format
    // character with bit 10, does not.
    return mask != 0 && !(mask & NonPrintMask);
}

bool ZvChar::isSpace_helper(uint ucs4) noexcept
{
    // Tab, line feed and U+0085 are control characters and give false here; isSpace accepts them
    // itself and calls this only above U+00A0.
    return categoryMask(ucs4) & SpaceMask;
}

bool ZvChar::isLetter_helper(uint ucs4) noexcept
{
    return categoryMask(ucs4) & LetterMask;
}

bool ZvChar::isLetterOrNumber_helper(uint ucs4) noexcept
{
    // Joining the masks answers both questions with one lookup: U+00B2 is Number_Other, bit 5, and
    // so passes.
    return categoryMask(ucs4) & (LetterMask | NumberMask);
}
