// Unicode normalisation against the UCD 13.0.0 conformance data
// (tests/data/unicode/normalization_test.txt) and the edge cases of the
// quick check, decomposition, reordering and composition.
#include "text/zvnormalization_p.h"

#include "unicode_test_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace UnicodeTestData;

namespace {

const char *const formNames[] = {"NFD", "NFC", "NFKD", "NFKC"};

std::u16string normalized(std::u16string units, int form)
{
    vela_normalize_units(units, form, 0);
    return units;
}

std::string dump(const std::u16string &units)
{
    std::string result;
    char buffer[8];
    for (char16_t u : units) {
        std::snprintf(buffer, sizeof buffer, "%s%04X", result.empty() ? "" : " ", unsigned(u));
        result += buffer;
    }
    return "[" + result + "]";
}

struct ConformanceLine
{
    int part;
    std::u16string c[5]; // source, NFC, NFD, NFKC, NFKD
};

std::vector<ConformanceLine> conformanceLines()
{
    std::vector<ConformanceLine> lines;
    std::ifstream in(path("normalization_test.txt"));
    std::string text;
    int part = -1;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        if (text.rfind("@Part", 0) == 0) {
            part = std::stoi(text.substr(5));
            continue;
        }
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            const size_t end = text.find(';', start);
            fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (fields.size() != 5)
            return {}; // malformed: the caller's count check fails
        ConformanceLine line{part, {}};
        for (int i = 0; i < 5; ++i) {
            // Empty: as the field before; one digit: as that column.
            if (i > 0 && fields[i].empty())
                line.c[i] = line.c[i - 1];
            else if (fields[i].size() == 1)
                line.c[i] = line.c[fields[i][0] - '1'];
            else
                line.c[i] = utf16(codePoints(fields[i]));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The conformance rules of the test file, for every line:
//   c2 == NFC(c1) == NFC(c2) == NFC(c3),   c4 == NFC(c4) == NFC(c5)
//   c3 == NFD(c1) == NFD(c2) == NFD(c3),   c5 == NFD(c4) == NFD(c5)
//   c4 == NFKC(c1..c5),                    c5 == NFKD(c1..c5)
TEST(ZvNormalization, ConformanceData)
{
    const auto lines = conformanceLines();
    ASSERT_EQ(lines.size(), 18853u) << "cannot read " << path("normalization_test.txt");

    const struct {
        int form;
        int expected[5]; // column index of the expected result for c1..c5
    } rules[] = {
        {ZvNormalizationForm_C, {1, 1, 1, 3, 3}},
        {ZvNormalizationForm_D, {2, 2, 2, 4, 4}},
        {ZvNormalizationForm_KC, {3, 3, 3, 3, 3}},
        {ZvNormalizationForm_KD, {4, 4, 4, 4, 4}},
    };
    int failures = 0;
    std::set<int> parts;
    for (const auto &line : lines) {
        parts.insert(line.part);
        for (const auto &rule : rules) {
            for (int i = 0; i < 5; ++i) {
                const std::u16string result = normalized(line.c[i], rule.form);
                if (result != line.c[rule.expected[i]] && ++failures <= 20)
                    ADD_FAILURE() << formNames[rule.form] << "(c" << i + 1 << " = " << dump(line.c[i])
                                  << ") gives " << dump(result) << ", expected "
                                  << dump(line.c[rule.expected[i]]);
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(parts, (std::set<int>{0, 1, 2, 3}));
}

// Every code point that part 1 of the test file does not list is unchanged by
// all four forms.
TEST(ZvNormalization, UnlistedCodePointsAreStable)
{
    const auto lines = conformanceLines();
    ASSERT_FALSE(lines.empty());
    std::set<char32_t> listed;
    for (const auto &line : lines) {
        if (line.part == 1) {
            const std::u16string &s = line.c[0];
            listed.insert(s.size() == 1 ? char32_t(s[0]) : char32_t((s[0] - 0xd7c0) << 10) + (s[1] - 0xdc00));
        }
    }
    ASSERT_GT(listed.size(), 10000u);
    int failures = 0;
    for (char32_t c = 0; c <= 0x10ffff; ++c) {
        if ((c >= 0xd800 && c <= 0xdfff) || listed.count(c))
            continue;
        const std::u16string units = utf16({c});
        for (int form = 0; form < 4; ++form) {
            std::u16string copy = units;
            vela_normalize_units(copy, form, 0);
            if (copy != units && ++failures <= 10)
                ADD_FAILURE() << formNames[form] << " changes " << dump(units) << " to " << dump(copy);
        }
    }
    EXPECT_EQ(failures, 0);
}

// When the quick check finds nothing to do, the text is indeed normalised; when it
// names a stable position, everything before it is left as it was.
TEST(ZvNormalization, QuickCheckAgreesWithTheResult)
{
    const auto lines = conformanceLines();
    ASSERT_FALSE(lines.empty());
    int failures = 0;
    for (const auto &line : lines) {
        for (int i = 0; i < 5; ++i) {
            const std::u16string &units = line.c[i];
            for (int form = 0; form < 4; ++form) {
                const int stable = vela_normalization_quick_check_start(units.data(), int(units.size()), form, 0);
                const std::u16string result = normalized(units, form);
                const bool ok = stable < 0 ? result == units
                                           : stable < int(units.size())
                                                 && result.compare(0, stable, units, 0, stable) == 0;
                if (!ok && ++failures <= 10)
                    ADD_FAILURE() << formNames[form] << " quick check of " << dump(units) << " gives " << stable;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ZvNormalization, EdgeCases)
{
    const struct {
        int form;
        std::u16string input;
        std::u16string expected;
        bool rewritten; // whether the quick check finds work
    } cases[] = {
        {ZvNormalizationForm_C, u"e\u0301", u"\u00e9", true},
        {ZvNormalizationForm_C, u"\u00e9", u"\u00e9", false},
        {ZvNormalizationForm_C, u"\u1100\u1161\u11a8", u"\uac01", true},
        {ZvNormalizationForm_C, u"a\u0301\u0316", u"\u00e1\u0316", true},
        {ZvNormalizationForm_C, u"\u212b", u"\u00c5", true}, // Angstrom sign
        {ZvNormalizationForm_C, u"\xd800" u"e\u0301", u"\xd800\u00e9", true},
        {ZvNormalizationForm_D, u"\u00c5", u"A\u030a", true},
        {ZvNormalizationForm_D, u"\uac01", u"\u1100\u1161\u11a8", true},
        {ZvNormalizationForm_KD, u"\ufb01", u"fi", true},
        {ZvNormalizationForm_D, u"\ufb01", u"\ufb01", false},
        // ASCII is returned at once.
        {ZvNormalizationForm_C, u"plain text", u"plain text", false},
        {ZvNormalizationForm_KD, u"", u"", false},
        // Hangul: LV + T, L + V without T, and a syllable that is not LV.
        {ZvNormalizationForm_C, u"\uac00\u11a8", u"\uac01", true},
        {ZvNormalizationForm_C, u"\u1100\u1161", u"\uac00", true},
        {ZvNormalizationForm_C, u"\uac01\u11a8", u"\uac01\u11a8", true},
        {ZvNormalizationForm_D, u"\uac00", u"\u1100\u1161", true},
        // Decompositions decompose in turn.
        {ZvNormalizationForm_D, u"\u1e69", u"s\u0323\u0307", true},
        {ZvNormalizationForm_D, u"\u01d5", u"U\u0308\u0304", true},
        {ZvNormalizationForm_KC, u"\u1e9b\u0323", u"\u1e69", true},
        {ZvNormalizationForm_C, u"\u1e9b\u0323", u"\u1e9b\u0323", true},
        // Canonical order keeps equal classes in their order.
        {ZvNormalizationForm_D, u"a\u0301\u0317\u0316", u"a\u0317\u0316\u0301", true},
        // A second mark of the same class is blocked.
        {ZvNormalizationForm_C, u"a\u0301\u0301", u"\u00e1\u0301", true},
        // Blocked by a starter between.
        {ZvNormalizationForm_C, u"e\u0041\u0301", u"e\u00c1", true},
        // Compositions above the BMP.
        {ZvNormalizationForm_C, u"\U00011099\U000110ba", u"\U0001109a", true},
        {ZvNormalizationForm_D, u"\U0001109a", u"\U00011099\U000110ba", true},
        {ZvNormalizationForm_C, u"a\U0001d165\u0301", u"\u00e1\U0001d165", true},
        // Lone surrogates are stable units and never combine.
        {ZvNormalizationForm_C, u"\u00e9\xd800", u"\u00e9\xd800", false},
        {ZvNormalizationForm_C, u"e\u0301\xd800", u"\u00e9\xd800", true},
        {ZvNormalizationForm_C, u"\xd800\u0301", u"\xd800\u0301", true},
        {ZvNormalizationForm_C, u"\xdc00" u"e\u0301\xdbff", u"\xdc00\u00e9\xdbff", true},
        {ZvNormalizationForm_D, u"\xd800\xd800", u"\xd800\xd800", false},
        // Composition exclusions stay decomposed.
        {ZvNormalizationForm_C, u"\u0958", u"\u0915\u093c", true},
        {ZvNormalizationForm_C, u"\u0915\u093c", u"\u0915\u093c", true}, // U+093C may combine
    };
    for (const auto &t : cases) {
        std::u16string units = t.input;
        EXPECT_EQ(vela_normalize_units(units, t.form, 0), t.rewritten) << formNames[t.form] << dump(t.input);
        EXPECT_EQ(units, t.expected) << formNames[t.form] << dump(t.input) << " gives " << dump(units);
    }
}

TEST(ZvNormalization, QuickCheckReportsTheLastStablePosition)
{
    const struct {
        int form;
        std::u16string input;
        int from;
        int expected;
    } cases[] = {
        {ZvNormalizationForm_C, u"abc", 0, -1},
        {ZvNormalizationForm_C, u"e\u0301", 0, 0},
        {ZvNormalizationForm_C, u"xyz\u00e9e\u0301", 0, 4},
        {ZvNormalizationForm_D, u"xyz\u00e9e\u0301", 0, 2},
        {ZvNormalizationForm_D, u"a\u0316\u0301", 0, -1},
        {ZvNormalizationForm_D, u"a\u0301\u0316", 0, 0}, // classes out of order
        {ZvNormalizationForm_C, u"\u00e9\u0316\u0316", 0, -1},
        {ZvNormalizationForm_C, u"\xd800", 0, -1},       // only a trailing high surrogate
        {ZvNormalizationForm_C, u"\u00e9\xd800\xd800", 0, -1},
        {ZvNormalizationForm_C, u"\xd800\u0301", 0, 0},   // the surrogate is the stable unit
        {ZvNormalizationForm_C, u"\U0001d15e", 0, 0},     // excluded from composition
        {ZvNormalizationForm_C, u"e\u0301xy\u00e9", 2, -1}, // from skips the start
        {ZvNormalizationForm_C, u"ab\u0301\u0301", 2, 2},  // but never looks before from
    };
    for (const auto &t : cases)
        EXPECT_EQ(vela_normalization_quick_check_start(t.input.data(), int(t.input.size()), t.form, t.from),
                  t.expected)
            << formNames[t.form] << dump(t.input) << " from " << t.from;
}

// Only the part from the stable position on is rewritten; text before `from` is
// not looked at.
TEST(ZvNormalization, FromLeavesTheStartAlone)
{
    std::u16string units = u"e\u0301 and e\u0301";
    EXPECT_TRUE(vela_normalize_units(units, ZvNormalizationForm_C, 2));
    EXPECT_EQ(units, u"e\u0301 and \u00e9");

    units = u"e\u0301 and e\u0301";
    EXPECT_FALSE(vela_normalize_units(units, ZvNormalizationForm_D, 2));

    units = u"\u00c5\u00c5";
    vela_normalize_from(units, ZvNormalizationForm_D, 1);
    EXPECT_EQ(units, u"\u00c5A\u030a");
}

// Long texts: many decompositions and compositions in one string.
TEST(ZvNormalization, LongTexts)
{
    std::u16string decomposed;
    std::u16string composed;
    for (int i = 0; i < 20000; ++i) {
        decomposed += u"e\u0301\u1100\u1161\u11a8x";
        composed += u"\u00e9\uac01x";
    }
    EXPECT_EQ(normalized(decomposed, ZvNormalizationForm_C), composed);
    EXPECT_EQ(normalized(composed, ZvNormalizationForm_D), decomposed);

    // A long run of marks in reverse class order is sorted.
    std::u16string marks = u"a";
    std::u16string sorted = u"a";
    for (int i = 0; i < 5000; ++i) {
        marks += u"\u0301\u0316";
        sorted += u"\u0316";
    }
    for (int i = 0; i < 5000; ++i)
        sorted += u"\u0301";
    EXPECT_EQ(normalized(marks, ZvNormalizationForm_D), sorted);
}

} // namespace
