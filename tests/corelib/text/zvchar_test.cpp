// ZvChar and the Unicode property tables, checked against the UCD 13.0.0
// extracts in tests/data/unicode/ and the edge cases of the character data.
#include "text/zvchar.h"
#include "text/zvunicodetables_p.h"

#include "unicode_test_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace UnicodeTestData;

namespace {

// Highest code point Unicode allows. Loops over c <= LastValid end normally because LastValid + 1
// still fits in a uint.
constexpr uint LastValid = 0x10ffff;

// Pads to at least four digits, so 0x41 prints as U+0041. The longest result, U+FFFFFFFF, takes
// ten characters and a terminator, which fits in the 16 bytes.
std::string hex(uint c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", c);
    return buffer;
}

TEST(ZvCharCategory, EdgeCases)
{
    // Expected categories are bare numbers, so a reordering of the enumeration shows up here
    // instead of changing both sides of the comparison at once.
    const struct {
        uint c;
        int category;
    } cases[] = {
        {0x0041, 14},     // Lu
        {0x0300, 0},      // Mn
        {0xffff, 13},     // noncharacter: Cn
        {0x110000, 13},   // beyond the code space
        {0xffffffff, 13},
        {0x30000, 18},    // Lo, assigned in 13.0
        {0x061d, 13},     // assigned only in 14.0
        {0x0009, 9},      // Cc
        {0xd800, 11},     // lone surrogate: Cs
        {0xe000, 12},     // Co
        {0x10ffff, 13},   // last code point, noncharacter
        {0x10fffd, 12},   // plane 16 private use
        {0x10fff, 13},    // last code point of the 32-unit blocks
        {0x11000, 1},     // first code point of the 256-unit blocks (Mc)
        {0x1f600, 29},    // So
        {0x2028, 7},      // Zl
        {0x01c5, 16},     // Lt
    };
    for (const auto &t : cases)
        EXPECT_EQ(ZvChar::category(t.c), t.category) << hex(t.c);
    // Checks the member form and, with the two lines below, ties numbers from the table to
    // enumerator names: 14 is Letter_Uppercase, 29 Symbol_Other and 13 Other_NotAssigned.
    EXPECT_EQ(ZvChar(ushort(0x41)).category(), ZvChar::Letter_Uppercase);
    EXPECT_EQ(int(ZvChar::Symbol_Other), 29);
    EXPECT_EQ(int(ZvChar::Other_NotAssigned), 13);
}

// Every code point against the derived property files of the database (a second
// reading of the data, independent of the UnicodeData fields the tables use).
TEST(ZvCharCategory, EveryCodePointMatchesTheDatabase)
{
    const auto records = readRecords("code_point_properties.txt");
    // Stops the test at once if the data could not be read. With no records the loop below would
    // compare nothing, and only the coverage check at the end would notice.
    ASSERT_GT(records.size(), 1000u) << "cannot read " << path("code_point_properties.txt");
    // Start that the next range must have. The ranges have to join without gap or overlap: after
    // one that ends at 0x1F, the next must begin at 0x20. Together with the final check against
    // LastValid + 1, this proves that the loop visits each code point exactly once.
    uint expectedNext = 0;
    int failures = 0;
    for (const auto &r : records) {
        ASSERT_EQ(r.size(), 6u);
        const uint first = codePoint(r[0]);
        const uint last = codePoint(r[1]);
        ASSERT_EQ(first, expectedNext);
        expectedNext = last + 1;
        const int category = std::stoi(r[2]);
        const int combiningClass = std::stoi(r[3]);
        const int digit = std::stoi(r[4]);
        const int version = std::stoi(r[5]);
        for (uint c = first; c <= last; ++c) {
            // Category and digit value are compared through ZvChar, combining class and version
            // straight from the property record, so one pass covers both the accessors and the
            // table behind them.
            const auto *p = ZvUnicodeTables::unicodeProperties(c);
            if (ZvChar::category(c) != category || p->combiningClass() != combiningClass
                || ZvChar::digitValue(c) != digit || p->unicodeVersion() != version) {
                // Every mismatch is counted but only the first ten are printed. A shifted table
                // could otherwise produce more than a million messages.
                if (++failures <= 10)
                    ADD_FAILURE() << hex(c) << ": category " << ZvChar::category(c) << " (" << category
                                  << "), class " << p->combiningClass() << " (" << combiningClass
                                  << "), digit " << ZvChar::digitValue(c) << " (" << digit
                                  << "), version " << p->unicodeVersion() << " (" << version << ")";
            }
        }
    }
    EXPECT_EQ(expectedNext, LastValid + 1);
    EXPECT_EQ(failures, 0);
}

// An unassigned code point still gets a record that can be read, so callers need no null check for
// these values. Its fields are neutral: no digit value, class 0, and mapping words of 0, whose
// clear low bit means that they do not refer to the special-case table.
TEST(ZvCharCategory, UnassignedCodePointsHaveEmptyRecords)
{
    // Mixes gaps inside assigned blocks (U+061D, U+0378), noncharacters (U+FDD0, U+2FFFE,
    // U+10FFFF) and an unassigned code point of plane 14.
    for (uint c : {0x061du, 0x0378u, 0xfdd0u, 0x2fffeu, 0xe0000u, 0x10ffffu}) {
        const auto *p = ZvUnicodeTables::unicodeProperties(c);
        EXPECT_EQ(p->category(), 13) << hex(c);
        EXPECT_EQ(p->combiningClass(), 0) << hex(c);
        EXPECT_EQ(p->digitValue(), -1) << hex(c);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(p->caseMapping(m), 0) << hex(c);
    }
    // Versions are stored as small ordinals, not as version numbers: 0 for unassigned, 1 for 1.1
    // and 23 for 13.0.
    EXPECT_EQ(ZvUnicodeTables::unicodeProperties(0x061d)->unicodeVersion(), 0);
    EXPECT_EQ(ZvUnicodeTables::unicodeProperties(0x30000)->unicodeVersion(), 23); // 13.0
    EXPECT_EQ(ZvUnicodeTables::unicodeProperties(0x0041)->unicodeVersion(), 1);   // 1.1
}

// The predicates are exact functions of the category, on every code point and
// beyond the code space.
TEST(ZvCharPredicates, FollowTheCategoryEverywhere)
{
    // Membership test for the expected sets. The value -1, used below for input beyond the code
    // space, is in none of them.
    auto in = [](int category, std::initializer_list<int> set) {
        for (int c : set)
            if (c == category)
                return true;
        return false;
    };
    int failures = 0;
    // Runs two rounds past the last code point to reach invalid input: 0x110000 is tested as
    // itself, and 0x110001 is replaced by 0xffffffff on the next line.
    for (uint c = 0; c <= LastValid + 2; ++c) {
        const uint ucs4 = c <= LastValid ? c : (c == LastValid + 1 ? 0x110000u : 0xffffffffu);
        // Invalid input gets -1 here, although category() reports 13 for it. Each predicate is
        // expected to be false for such input; the isPrint rows need their cat >= 0 test for that,
        // since -1 is also missing from the set they exclude.
        const int cat = ucs4 <= LastValid ? ZvChar::category(ucs4) : -1;
        const bool letter = in(cat, {14, 15, 16, 17, 18});
        const bool number = in(cat, {3, 4, 5});
        const bool separator = in(cat, {6, 7, 8});
        // What isSpace accepts besides the separator categories. U+0020 and U+00A0 are separators
        // anyway; the others, U+0009 to U+000D and U+0085, are controls. So for U+0085
        // isSpace_helper must give false and isSpace true.
        const bool addedSpace = ucs4 == 0x20 || (ucs4 >= 0x09 && ucs4 <= 0x0d) || ucs4 == 0x85 || ucs4 == 0xa0;
        // Each row holds the actual result, then the expected one. Failure messages name only the
        // row index, counted from 0, so index 3 is isSpace; inserting a row shifts the later
        // numbers.
        const bool checks[][2] = {
            {ZvChar::isPrint_helper(ucs4), cat >= 0 && !in(cat, {9, 10, 11, 12, 13})},
            {ZvChar::isPrint(ucs4), cat >= 0 && !in(cat, {9, 10, 11, 12, 13})},
            {ZvChar::isSpace_helper(ucs4), separator},
            {ZvChar::isSpace(ucs4), separator || addedSpace},
            {ZvChar::isMark(ucs4), in(cat, {0, 1, 2})},
            {ZvChar::isPunct(ucs4), in(cat, {19, 20, 21, 22, 23, 24, 25})},
            {ZvChar::isLetter_helper(ucs4), letter},
            {ZvChar::isLetter(ucs4), letter},
            {ZvChar::isLetterOrNumber_helper(ucs4), letter || number},
            {ZvChar::isLetterOrNumber(ucs4), letter || number},
            {ZvChar::isNumber(ucs4), number},
            {ZvChar::isDigit(ucs4), cat == 3},
            {ZvChar::isUpper(ucs4), cat == 14},
            {ZvChar::isLower(ucs4), cat == 15},
            {ZvChar::isTitleCase(ucs4), cat == 16},
        };
        for (size_t i = 0; i < sizeof checks / sizeof checks[0]; ++i) {
            // The counter goes up only on a mismatch, because && skips the increment when the two
            // values agree. Swapping the operands would count every comparison.
            if (checks[i][0] != checks[i][1] && ++failures <= 10)
                ADD_FAILURE() << "predicate " << i << " wrong for " << hex(ucs4);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ZvCharPredicates, EdgeCases)
{
    EXPECT_TRUE(ZvChar::isSpace_helper(0x1680)); // Zs
    EXPECT_FALSE(ZvChar::isSpace_helper(0x0009)); // Cc: callers add the tab themselves
    EXPECT_TRUE(ZvChar::isSpace(0x0009));
    EXPECT_TRUE(ZvChar(ushort(0x0085)).isSpace());
    EXPECT_FALSE(ZvChar::isPrint_helper(0xe000)); // Co
    EXPECT_TRUE(ZvChar::isPrint_helper(0x0041));
    EXPECT_FALSE(ZvChar(ushort(0x00ad)).isPrint()); // soft hyphen, Cf
    EXPECT_TRUE(ZvChar(ushort(0x0301)).isMark());
    EXPECT_TRUE(ZvChar('!').isPunct());
    EXPECT_TRUE(ZvChar(ushort(0x0663)).isDigit());
    EXPECT_TRUE(ZvChar(ushort(0x00bd)).isNumber()); // No
    // isDigit takes category 3 alone, so the fraction one half is a number without being a digit.
    EXPECT_FALSE(ZvChar(ushort(0x00bd)).isDigit());
    EXPECT_TRUE(ZvChar(ushort(0x01c5)).isTitleCase());
}

TEST(ZvCharDigitValue, EdgeCases)
{
    // The result for anything but a decimal digit is -1, not 0, which keeps a letter distinct from
    // the real zeros in the table, '0' and U+1D7CE.
    const struct {
        uint c;
        int digit;
    } cases[] = {
        {'7', 7},
        {0x0663, 3},     // Arabic-Indic three
        {'A', -1},
        {'0', 0},
        {'9', 9},
        {0x1d7ce, 0},    // mathematical bold zero, above the BMP
        {0x00b2, -1},    // superscript two: a digit, but no decimal digit
        {0x2460, -1},    // circled one
        {0x110000, -1},
    };
    for (const auto &t : cases)
        EXPECT_EQ(ZvChar::digitValue(t.c), t.digit) << hex(t.c);
    EXPECT_EQ(ZvChar('5').digitValue(), 5);
}

// The order matters: Lower, Upper and Title (0, 1, 2) also index the vectors built by
// specialCasings() and by the database test below. Fold (3) has no element there and must not be
// used as an index.
enum Mapping { Lower, Upper, Title, Fold };

uint map(Mapping m, uint c)
{
    switch (m) {
    case Lower: return ZvChar::toLower(c);
    case Upper: return ZvChar::toUpper(c);
    case Title: return ZvChar::toTitleCase(c);
    case Fold: return ZvChar::toCaseFolded(c);
    }
    // Reached only for a value that is none of the four enumerators; it keeps the function from
    // running off its end.
    return c;
}

TEST(ZvCharCaseMapping, EdgeCases)
{
    // The Cherokee row shows why a special case can be one unit long: 0xab70 - 0x13a0 is 38864,
    // more than a signed 16-bit mapping word can hold. The rows beyond the code space must come
    // back unchanged; 0x110041, for instance, must not be cut to 0x41 and folded to 0x61.
    const struct {
        Mapping mapping;
        uint c;
        uint expected;
    } cases[] = {
        {Upper, 0x0061, 0x0041},
        {Upper, 0x00df, 0x00df},   // full mapping "SS" only in string conversion
        {Upper, 0x0131, 0x0049},
        {Lower, 0x0130, 0x0130},   // full mapping U+0069 U+0307
        {Lower, 0x13a0, 0xab70},   // one-unit special case: difference too large
        {Lower, 0x1e9e, 0x00df},
        {Lower, 0x10400, 0x10428}, // above the BMP
        {Title, 0x01c6, 0x01c5},
        {Fold, 0x1e9e, 0x00df},
        {Fold, 0x00df, 0x00df},
        {Upper, 0xab70, 0x13a0},
        {Fold, 0xab70, 0x13a0},    // Cherokee folds to upper case
        {Fold, 0x00b5, 0x03bc},
        {Upper, 0x1f80, 0x1f80},   // full mapping U+1F08 U+0399 only
        {Title, 0x1f80, 0x1f88},
        {Lower, 0x0041, 0x0061},
        {Lower, 0x0061, 0x0061},
        {Upper, 0x0265, 0xa78d},   // difference beyond a mapping word
        {Lower, 0xa78d, 0x0265},
        {Upper, 0x1e943, 0x1e921}, // Adlam
        {Lower, 0x110000, 0x110000},
        {Upper, 0xffffffff, 0xffffffff},
        {Fold, 0x110041, 0x110041},
        {Lower, 0xd800, 0xd800},
    };
    for (const auto &t : cases)
        EXPECT_EQ(map(t.mapping, t.c), t.expected) << "mapping " << t.mapping << " of " << hex(t.c);

    EXPECT_EQ(ZvChar('a').toUpper(), ZvChar('A'));
    EXPECT_EQ(ZvChar(ushort(0x13a0)).toLower().unicode(), 0xab70);
    EXPECT_EQ(ZvChar(ushort(0x01c6)).toTitleCase().unicode(), 0x01c5);
    // foldCase accepts a bare UTF-16 unit as well as a ZvChar. Both forms use the simple folding,
    // so U+00DF stays one unit instead of becoming "ss".
    EXPECT_EQ(foldCase(char16_t(0x1e9e)), char16_t(0x00df));
    EXPECT_EQ(foldCase(char16_t(0x00df)), char16_t(0x00df));
    EXPECT_EQ(foldCase(ZvChar('Q')), ZvChar('q'));
}

// Full mappings of the unconditional special casings, by code point.
std::map<uint, std::vector<std::vector<char32_t>>> specialCasings()
{
    std::map<uint, std::vector<std::vector<char32_t>>> result;
    // If the file cannot be read the result is an empty map, so callers check the size before they
    // rely on it.
    for (const auto &r : readRecords("special_casing.txt")) {
        // A record with a further field carries a condition, such as a language or a context, and
        // is left out. The file lists lower, title, upper; fields 3 and 2 are swapped here so that
        // the vector follows the order of Mapping.
        if (r.size() == 4)
            result[codePoint(r[0])] = {codePoints(r[1]), codePoints(r[3]), codePoints(r[2])};
    }
    return result; // lower, upper, title
}

// The simple mappings of every code point: the database's simple mapping,
// except where an unconditional special casing is longer than one unit (then
// the character maps to itself outside string conversion).
TEST(ZvCharCaseMapping, EveryCodePointMatchesTheDatabase)
{
    const auto records = readRecords("case_mappings.txt");
    ASSERT_GT(records.size(), 1000u) << "cannot read " << path("case_mappings.txt");
    const auto special = specialCasings();
    // Pins the number of unconditional records in this data, so a parsing change that drops or
    // adds some is noticed before the comparison starts.
    ASSERT_EQ(special.size(), 103u);

    std::map<uint, std::vector<uint>> simple; // lower, upper, title
    for (const auto &r : records) {
        ASSERT_EQ(r.size(), 4u);
        const uint c = codePoint(r[0]);
        // An empty field means that the character maps to itself.
        auto field = [&](const std::string &f) { return f.empty() ? c : uint(codePoint(f)); };
        const uint upper = field(r[2]);
        // An empty title field takes the upper case mapping, not the character itself: a record
        // with upper 0041 and no title gives title 0041.
        simple[c] = {field(r[1]), upper, r[3].empty() ? upper : field(r[3])};
    }

    int failures = 0;
    for (uint c = 0; c <= LastValid; ++c) {
        // Fold is left out: it has its own data file and test, and it would index past the three
        // stored mappings.
        for (Mapping m : {Lower, Upper, Title}) {
            uint expected = c;
            if (auto it = simple.find(c); it != simple.end())
                expected = it->second[m];
            // Has to come after the simple lookup, because it overrides it. U+1F80 has the simple
            // upper case U+1F88, but its special casing U+1F08 U+0399 is two units, so it is
            // expected to stay U+1F80. Its special title case is the single unit U+1F88, so there
            // the simple mapping stands.
            if (auto it = special.find(c); it != special.end() && utf16(it->second[m]).size() > 1)
                expected = c;
            if (map(m, c) != expected && ++failures <= 10)
                ADD_FAILURE() << "mapping " << m << " of " << hex(c) << " gives " << hex(map(m, c))
                              << ", expected " << hex(expected);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ZvCharCaseMapping, EveryFoldingMatchesCaseFolding)
{
    const auto records = readRecords("case_folding.txt");
    ASSERT_GT(records.size(), 1000u) << "cannot read " << path("case_folding.txt");
    std::map<uint, uint> folding;
    for (const auto &r : records) {
        ASSERT_EQ(r.size(), 3u);
        // Only common (C) and simple (S) entries may occur. Each gives one code point, which is
        // all the map can store for a key; a full folding can give several.
        ASSERT_TRUE(r[1] == "C" || r[1] == "S");
        folding[codePoint(r[0])] = codePoint(r[2]);
    }
    EXPECT_EQ(folding.count(0x1e9e), 1u); // the S entry, not the full "ss"

    int failures = 0;
    for (uint c = 0; c <= LastValid; ++c) {
        auto it = folding.find(c);
        // A code point that is not listed folds to itself.
        const uint expected = it == folding.end() ? c : it->second;
        if (ZvChar::toCaseFolded(c) != expected && ++failures <= 10)
            ADD_FAILURE() << "folding of " << hex(c) << " gives " << hex(ZvChar::toCaseFolded(c))
                          << ", expected " << hex(expected);
        // Limited to the BMP because the cast to char16_t drops the upper bits: 0x10400 would be
        // tested as 0x0400. The counter is shared with the check above, so ten messages is the
        // limit for both together.
        if (c < 0x10000 && foldCase(char16_t(c)) != char16_t(expected) && ++failures <= 10)
            ADD_FAILURE() << "foldCase(unit) of " << hex(c);
    }
    EXPECT_EQ(failures, 0);
}

// The special-case table holds the full mappings that string conversion uses.
TEST(ZvCharCaseMapping, SpecialCaseTableHoldsTheFullMappings)
{
    const auto special = specialCasings();
    ASSERT_FALSE(special.empty());
    // Same order as the sequences from specialCasings(), so that m selects matching elements in
    // both arrays.
    const ZvUnicodeTables::CaseMapping kinds[] = {ZvUnicodeTables::LowerCase, ZvUnicodeTables::UpperCase,
                                                  ZvUnicodeTables::TitleCase};
    int multiUnit = 0;
    for (const auto &[c, sequences] : special) {
        for (int m = 0; m < 3; ++m) {
            const std::u16string units = utf16(sequences[m]);
            // Results of a single unit may be stored as an ordinary mapping word, so nothing is
            // required of the special-case table for them.
            if (units.size() < 2)
                continue;
            ++multiUnit;
            // A set low bit marks a special case, and the remaining bits are an offset into the
            // table. The entry there begins with its length in UTF-16 units, followed by the
            // units: upper case of U+00DF is 2, 'S', 'S'. Both checks are ASSERTs because a word
            // without the mark is no offset, and a wrong length would make the string read past
            // the entry.
            const zvint16 word = ZvUnicodeTables::unicodeProperties(c)->caseMapping(kinds[m]);
            ASSERT_EQ(word & 1, 1) << hex(c);
            const zvuint16 *entry = ZvUnicodeTables::specialCaseEntry(word >> 1);
            ASSERT_EQ(entry[0], units.size()) << hex(c);
            EXPECT_EQ(std::u16string(entry + 1, entry + 1 + entry[0]), units) << hex(c);
        }
    }
    // Guards against a pass in which nearly every sequence was skipped as too short and little was
    // compared.
    EXPECT_GT(multiUnit, 100);

    // Spelled out by hand, so independent of the data file. U+13A0 belongs here because its entry
    // holds just one unit, a case the loop above skips.
    const struct {
        uint c;
        ZvUnicodeTables::CaseMapping kind;
        std::u16string units;
    } named[] = {
        {0x00df, ZvUnicodeTables::UpperCase, u"SS"},
        {0x00df, ZvUnicodeTables::TitleCase, u"Ss"},
        {0x0130, ZvUnicodeTables::LowerCase, u"i\u0307"},
        {0x0149, ZvUnicodeTables::UpperCase, u"\u02bcN"},
        {0x13a0, ZvUnicodeTables::LowerCase, u"\uab70"},
        {0x0390, ZvUnicodeTables::UpperCase, u"\u0399\u0308\u0301"},
    };
    for (const auto &t : named) {
        const zvint16 word = ZvUnicodeTables::unicodeProperties(t.c)->caseMapping(t.kind);
        ASSERT_EQ(word & 1, 1) << hex(t.c);
        const zvuint16 *entry = ZvUnicodeTables::specialCaseEntry(word >> 1);
        EXPECT_EQ(std::u16string(entry + 1, entry + 1 + entry[0]), t.units) << hex(t.c);
    }
    // Read as an entry, offset 0 has length 0, so no mapping with any units can begin there.
    EXPECT_EQ(ZvUnicodeTables::specialCaseMap[0], 0);
}

// Mappings above the BMP stay in their block of 1,024, so string conversion can
// rewrite only the low surrogate.
TEST(ZvCharCaseMapping, SupplementaryMappingsKeepTheHighSurrogate)
{
    // U+10400 and U+10428 share the high surrogate D801 and differ only in the low one, DC00
    // against DC28. A mapping that crossed into another block would need both units rewritten.
    for (uint c = 0x10000; c <= LastValid; ++c) {
        for (Mapping m : {Lower, Upper, Title, Fold})
            ASSERT_EQ(ZvChar::highSurrogate(map(m, c)), ZvChar::highSurrogate(c)) << hex(c);
    }
}

TEST(ZvCharSurrogates, Helpers)
{
    EXPECT_TRUE(ZvChar::isHighSurrogate(0xd800));
    EXPECT_TRUE(ZvChar::isHighSurrogate(0xdbff));
    EXPECT_FALSE(ZvChar::isHighSurrogate(0xdc00));
    EXPECT_TRUE(ZvChar::isLowSurrogate(0xdc00));
    EXPECT_TRUE(ZvChar::isLowSurrogate(0xdfff));
    EXPECT_FALSE(ZvChar::isLowSurrogate(0xe000));
    EXPECT_FALSE(ZvChar::isSurrogate(0xd7ff));
    EXPECT_TRUE(ZvChar::isSurrogate(0xdfff));
    // The low 16 bits of 0x1d800 are 0xd800, so the test must look at the whole value and not at a
    // truncated one.
    EXPECT_FALSE(ZvChar::isSurrogate(0x1d800));
    EXPECT_FALSE(ZvChar::requiresSurrogates(0xffff));
    EXPECT_TRUE(ZvChar::requiresSurrogates(0x10000));
    // Splits and rejoins code points that include both ends of the supplementary range, where an
    // error in the 0x10000 offset would show.
    for (uint c : {0x10000u, 0x10400u, 0x1f600u, 0x10ffffu}) {
        const ushort high = ZvChar::highSurrogate(c);
        const ushort low = ZvChar::lowSurrogate(c);
        EXPECT_TRUE(ZvChar::isHighSurrogate(high)) << hex(c);
        EXPECT_TRUE(ZvChar::isLowSurrogate(low)) << hex(c);
        EXPECT_EQ(ZvChar::surrogateToUcs4(high, low), c);
        EXPECT_EQ(ZvChar::surrogateToUcs4(ZvChar(high), ZvChar(low)), c);
    }
    // 0x10400 - 0x10000 is 0x400. Its upper part, 0x400 >> 10 = 1, gives D801, and its low ten
    // bits, 0, give DC00.
    EXPECT_EQ(ZvChar::highSurrogate(0x10400), 0xd801);
    EXPECT_EQ(ZvChar::lowSurrogate(0x10400), 0xdc00);
    EXPECT_TRUE(ZvChar(ushort(0xd801)).isHighSurrogate());
    EXPECT_TRUE(ZvChar(ushort(0xdc00)).isLowSurrogate());
}

// Folding a low surrogate looks back for its high surrogate, never before the
// start of the text.
TEST(ZvCharSurrogates, FoldCaseOfPairs)
{
    const std::u16string text = u"\U00010400\U00010428a\xdc00";
    const char16_t *start = text.data();
    EXPECT_EQ(foldCase(start + 0, start), char16_t(0xd801)); // high surrogate: itself
    EXPECT_EQ(foldCase(start + 1, start), char16_t(0xdc28)); // U+10400 folds to U+10428
    EXPECT_EQ(foldCase(start + 3, start), char16_t(0xdc28));
    EXPECT_EQ(foldCase(start + 4, start), char16_t('a'));
    // The unit before it is 'a', no high surrogate, so there is no pair to fold.
    EXPECT_EQ(foldCase(start + 5, start), char16_t(0xdc00)); // lone low surrogate
    // Starting the text at the low surrogate leaves it alone.
    EXPECT_EQ(foldCase(start + 1, start + 1), char16_t(0xdc00));
}

TEST(ZvCharValue, ConstructionAndConversion)
{
    EXPECT_EQ(ZvChar().unicode(), 0);
    EXPECT_TRUE(ZvChar().isNull());
    EXPECT_EQ(ZvChar(ushort(0x20ac)).unicode(), 0x20ac);
    EXPECT_EQ(ZvChar(u'\u00e9').unicode(), 0xe9);
    EXPECT_EQ(ZvChar(char(0xe9)).unicode(), 0xe9); // Latin-1, not sign-extended
    // 0x1f600 & 0xffff is 0xf600: a supplementary code point does not survive in a single ZvChar
    // and has to be split into surrogates first.
    EXPECT_EQ(ZvChar(0x1f600).unicode(), 0xf600);   // integers keep their low 16 bits
    EXPECT_EQ(ZvChar('A').toLatin1(), 'A');
    EXPECT_EQ(ZvChar(char(0xff)).toLatin1(), char(0xff));
    // A character above U+00FF has no Latin-1 form and gives a null character, which cannot be
    // told apart from a real U+0000.
    EXPECT_EQ(ZvChar(ushort(0x100)).toLatin1(), '\0');
    EXPECT_EQ(ZvChar::fromLatin1(char(0xc4)).unicode(), 0xc4);

    ZvChar c('x');
    // On a non-const object unicode() returns a reference, so the value can be assigned through
    // it.
    c.unicode() = 0x41;
    EXPECT_EQ(c, ZvChar('A'));
    EXPECT_NE(c, ZvChar('B'));
    EXPECT_LT(ZvChar('A'), ZvChar('B'));
    // Ordering goes by code unit, not by alphabet: U+00E9 sorts after 'z' (U+007A).
    EXPECT_GT(ZvChar(ushort(0xe9)), ZvChar('z'));
    EXPECT_LE(ZvChar('A'), ZvChar('A'));

    // Compile-time checks, so a violation stops the build. The size of two bytes lets an array of
    // UTF-16 units be viewed as an array of ZvChar, as the locale tests do.
    static_assert(sizeof(ZvChar) == 2);
    static_assert(!ZvTypeInfo<ZvChar>::isComplex);
    static_assert(ZvTypeInfo<ZvChar>::isRelocatable);
    static_assert(!ZvTypeInfo<ZvChar>::isStatic);
}

} // namespace
