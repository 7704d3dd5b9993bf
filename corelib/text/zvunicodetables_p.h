// The Unicode character data of the core library (UCD 13.0.0): per-code-point
// property records, the special-case table of full case mappings, and the
// decomposition and composition tables used by normalisation. The data live in
// the generated zvunicodetables.cpp (tools/unicode/generate_unicode_tables.py).
#ifndef ZVUNICODETABLES_P_H
#define ZVUNICODETABLES_P_H

#include "global/zvglobal.h"

namespace ZvUnicodeTables {

// One record per distinct combination of properties, ten 16-bit words.
struct Properties
{
    zvuint16 categoryAndDirection;   // bits 0-7 general category, 8-15 bidirectional class
    zvuint16 combiningClassAndDigit; // bits 0-7 combining class, 8-10 joining type, 11-15 digit
    zvuint16 mirrorDifference;
    zvuint16 versionAndQuickCheck;   // bits 0-7 version, 8-15 quick-check values
    zvuint16 caseMappings[4];        // indexed by CaseMapping
    zvuint16 segmentation;
    zvuint16 script;

    int category() const noexcept { return categoryAndDirection & 0xff; }
    int combiningClass() const noexcept { return combiningClassAndDigit & 0xff; }
    // Signed 5 bits on top of the word: -1 for none.
    int digitValue() const noexcept { return zvint8(combiningClassAndDigit >> 8) >> 3; }
    int unicodeVersion() const noexcept { return versionAndQuickCheck & 0xff; }
    // form: 0 D, 1 C, 2 KD, 3 KC; result: QuickCheckYes, QuickCheckNo or QuickCheckMaybe.
    int quickCheck(int form) const noexcept { return (versionAndQuickCheck >> (8 + 2 * form)) & 3; }
    // Even: twice the difference to the mapped code point; odd: a special-case index.
    zvint16 caseMapping(int which) const noexcept { return zvint16(caseMappings[which]); }
};

enum CaseMapping { LowerCase = 0, UpperCase = 1, TitleCase = 2, CaseFold = 3 };
enum QuickCheck { QuickCheckYes = 0, QuickCheckNo = 1, QuickCheckMaybe = 3 };
enum NormalizationForm { FormD = 0, FormC = 1, FormKD = 2, FormKC = 3 };
enum DecompositionTag { Canonical = 1 };

extern const Properties propertyRecords[];
extern const int propertyRecordCount;
extern const zvuint16 propertyTrie[];
extern const int propertyTrieSize;
extern const zvuint16 specialCaseMap[];
extern const int specialCaseMapSize;
extern const zvuint16 decompositionTrie[];
extern const int decompositionTrieSize;
extern const zvuint16 decompositionMap[];
extern const int decompositionMapSize;
extern const zvuint16 compositionTrie[];
extern const int compositionTrieSize;
extern const zvuint16 compositionMap[];
extern const int compositionMapSize;

constexpr char32_t LastValidCodePoint = 0x10ffff;
constexpr zvuint16 NoEntry = 0xffff;

// Property trie: 2176 (0x880) first-level entries for the 32-unit blocks below
// U+11000, then 4,080 for the 256-unit blocks of the rest, then the blocks.
constexpr char32_t PropertySmallLimit = 0x11000;

// The record of c (two trie reads); c must not exceed U+10FFFF.
inline const Properties *unicodeProperties(char32_t c) noexcept
{
    if (c < PropertySmallLimit)
        return propertyRecords + propertyTrie[propertyTrie[c >> 5] + (c & 31)];
    return propertyRecords + propertyTrie[propertyTrie[2176 + (c >> 8) - 272] + (c & 255)];
}

// A special-case entry: entry[0] is the length n (1 to 3), entry[1..n] the units.
inline const zvuint16 *specialCaseEntry(int index) noexcept
{
    return specialCaseMap + index;
}

// The simple mapping of c by one mapping word: the code point plus the
// difference, or the unit of a one-unit special-case entry; c itself when the
// entry is longer (those full mappings are for string conversion).
inline char32_t simpleCaseMapping(char32_t c, int which) noexcept
{
    if (c > LastValidCodePoint)
        return c;
    const zvint16 word = unicodeProperties(c)->caseMapping(which);
    if ((word & 1) == 0)
        return char32_t(zvint32(c) + (word >> 1));
    const zvuint16 *entry = specialCaseEntry(word >> 1);
    return entry[0] == 1 ? char32_t(entry[1]) : c;
}

// Decomposition of c from the tables (Hangul syllables are computed, not
// listed; 832 first-level entries for the 16-unit blocks below U+3400, then 716
// for the 256-unit blocks up to U+2FFFF): the map entry, whose first word holds the tag (bits 0-7) and the
// length in units (bits 8-15), followed by the units; nullptr for none.
inline const zvuint16 *decompositionEntry(char32_t c) noexcept
{
    zvuint16 index;
    if (c < 0x3400)
        index = decompositionTrie[decompositionTrie[c >> 4] + (c & 15)];
    else if (c < 0x30000)
        index = decompositionTrie[decompositionTrie[832 + ((c - 0x3400) >> 8)] + (c & 255)];
    else
        return nullptr;
    return index == NoEntry ? nullptr : decompositionMap + index;
}

// The canonical composition of the pair (first, second) from the tables, 0 for
// none; the trie is indexed by the second character (392 first-level entries for
// the 32-unit blocks up to U+30FF, then 239 for the 256-unit blocks up to
// U+11FFF). Hangul is composed arithmetically by the caller.
char32_t composition(char32_t first, char32_t second) noexcept;

} // namespace ZvUnicodeTables

#endif // ZVUNICODETABLES_P_H
