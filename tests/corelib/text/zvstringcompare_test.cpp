/*
 * Pins down how strings compare: three-way results, relational operators, Latin-1, UTF-8 and
 * UTF-16 operands, locale-aware order, and strings as sorted keys. The tables mostly state just
 * the sign of a result, because a mismatch may return any difference; a separate test fixes exact
 * values. Null and empty operands have to count as equal, which also decides how many keys a map
 * holds. At the end ucstrncmp is checked against plain loops that serve as its model, on seeded
 * random data.
 */
#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "tools/zvmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Takes the length from the view, so lone surrogates and zeros would reach the string unchanged.
ZvString s16(std::u16string_view s)
{
    return ZvString(reinterpret_cast<const ZvChar *>(s.data()), int(s.size()));
}

const ZvChar *zc(const char16_t *s)
{
    return reinterpret_cast<const ZvChar *>(s);
}

// Reduces a result to -1, 0 or 1, since a comparison may return a unit difference such as 'c' -
// 'e'.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

constexpr Vela::CaseSensitivity CS = Vela::CaseSensitive;
constexpr Vela::CaseSensitivity CI = Vela::CaseInsensitive;

struct CompareCase
{
    std::u16string a;
    std::u16string b;
    Vela::CaseSensitivity cs;
    int expected; // sign
};

TEST(ZvStringCompare, ThreeWayTable)
{
    // U+10400 is the pair D801 DC00, so by units D801 sorts before E000. Against D801 E000 the
    // first units tie and units alone would put DC00 before E000; the folded code point U+10428 is
    // above E000, hence 1. In the STRASSE row the fifth letters decide: 's' is 0x73, below 0xDF.
    const std::vector<CompareCase> cases = {
        {u"abc", u"abd", CS, -1},
        {u"abd", u"abc", CS, 1},
        {u"ab", u"abc", CS, -1},
        {u"abc", u"ab", CS, 1},
        {u"abc", u"abc", CS, 0},
        {u"ABC", u"abc", CS, -1},
        {u"ABC", u"abc", CI, 0},
        {u"abC", u"ABd", CI, -1},
        {u"", u"a", CI, -1},
        {u"a", u"", CI, 1},
        // A supplementary character sorts before U+E000 by units...
        {u"\U00010400", u"\uE000", CS, -1},
        // ...but case-insensitively the folded code point is compared.
        {u"\U00010400", std::u16string{0xD801, 0xE000}, CI, 1},
        {u"STRASSE", u"stra\u00DF", CI, -1}, // U+00DF folds to itself
        {u"\u1E9E", u"\u00DF", CI, 0},
        {u"\u1E9E", u"\u00DF", CS, 1},
        {u"\U00010400", u"\U00010428", CI, 0},
        {u"\U00010400", u"\U00010428", CS, -1},
        {u"\u00B5", u"\u03BC", CI, 0},
        {u"\u0130", u"i", CI, 1}, // folds to itself
        // A low surrogate after a non-surrogate folds by itself.
        {std::u16string{u'a', 0xDC00}, std::u16string{u'A', 0xDC00}, CI, 0},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        const ZvString a = s16(c.a);
        const ZvString b = s16(c.b);
        EXPECT_EQ(sign(a.compare(b, c.cs)), c.expected);
        // Swapping the operands must flip the sign, or sorting would be inconsistent.
        EXPECT_EQ(sign(b.compare(a, c.cs)), -c.expected);
        EXPECT_EQ(sign(ZvString::compare_helper(a.constData(), a.size(), b.constData(), b.size(), c.cs)),
                  c.expected);
        const ZvByteArray utf8 = b.toUtf8();
        // Goes to the next row when b does not survive the trip through UTF-8. Checks that have to
        // hold for every row therefore belong above this point.
        if (ZvString::fromUtf8(utf8) != b)
            continue; // a lone surrogate has no UTF-8 form
        EXPECT_EQ(sign(ZvString::compare_helper(a.constData(), a.size(), utf8.constData(), utf8.size(), c.cs)),
                  c.expected);
        // Length -1 means the bytes run up to the terminating zero; the result must agree with
        // that for the explicit length.
        EXPECT_EQ(sign(ZvString::compare_helper(a.constData(), a.size(), utf8.constData(), -1, c.cs)),
                  c.expected);
    }
}

TEST(ZvStringCompare, ExactResults)
{
    EXPECT_EQ(ZvString("ab").compare(ZvString("abc")), -1);
    EXPECT_EQ(ZvString("abc").compare(ZvString("ab")), 1);
    // Unequal units return their difference, here -2, while a mere difference in length gives -1
    // or 1 in the lines around it.
    EXPECT_EQ(ZvString("abc").compare(ZvString("abe")), 'c' - 'e');
    EXPECT_EQ(ZvString("ab").compare(ZvLatin1String("abc")), -1);
    EXPECT_EQ(ZvString("abc").compare(ZvLatin1String("ab")), 1);

    const char16_t text[] = u"abcde";
    // Same start: no units read, only the lengths count.
    EXPECT_EQ(ZvString::compare_helper(zc(text), 5, zc(text), 3, CI), 2);
    EXPECT_EQ(ZvString::compare_helper(zc(text), 3, zc(text), 5, CI), -2);
    // For the same two lengths the case-sensitive form returns just 1, where the case-insensitive
    // one returns the difference 2.
    EXPECT_EQ(ZvString::compare_helper(zc(text), 5, zc(text), 3, CS), 1);
    EXPECT_EQ(ZvString::compare_helper(zc(text), 3, zc(text), 5, CS), -1);

    // A null UTF-8 pointer gives the first length.
    const ZvString abc("abc");
    // The stated length 5 plays no part once the pointer is null. The cast picks the UTF-8
    // overload, as a bare nullptr would fit more than one.
    EXPECT_EQ(ZvString::compare_helper(abc.constData(), 3, static_cast<const char *>(nullptr), 5), 3);
    EXPECT_EQ(ZvString::compare_helper(abc.constData(), 0, static_cast<const char *>(nullptr), 5), 0);
}

TEST(ZvStringCompare, NullEqualsEmptyEverywhere)
{
    const ZvString null;
    const ZvString empty("");
    ASSERT_TRUE(null.isNull());
    ASSERT_FALSE(empty.isNull());
    for (Vela::CaseSensitivity cs : {CS, CI}) {
        EXPECT_EQ(null.compare(empty, cs), 0);
        EXPECT_EQ(empty.compare(null, cs), 0);
        EXPECT_EQ(null.compare(ZvLatin1String(), cs), 0);
        EXPECT_EQ(null.compare(ZvLatin1String(""), cs), 0);
        EXPECT_EQ(empty.compare(ZvLatin1String(), cs), 0);
        EXPECT_EQ(ZvString::compare_helper(nullptr, 0, static_cast<const ZvChar *>(nullptr), 0, cs), 0);
        EXPECT_EQ(ZvString::compare_helper(nullptr, 0, "", 0, cs), 0);
        EXPECT_EQ(VelaPrivate::compareStrings(ZvLatin1String(), ZvLatin1String(""), cs), 0);
        EXPECT_EQ(VelaPrivate::compareStrings(ZvLatin1String(""), ZvLatin1String(), cs), 0);
    }
    EXPECT_TRUE(null == empty);
    EXPECT_FALSE(null != empty);
    EXPECT_FALSE(null < empty);
    EXPECT_FALSE(empty < null);
    EXPECT_TRUE(null == ZvLatin1String(""));
    EXPECT_TRUE(null == "");
    EXPECT_EQ(null.localeAwareCompare(empty), 0);

    const ZvString s("x");
    // Three kinds of empty reference follow: one without a string, one to the null string, and one
    // of zero units at the end of "x".
    const ZvStringRef nullRef;
    const ZvStringRef toNull(&null);
    const ZvStringRef emptyOfS(&s, 1, 0);
    EXPECT_TRUE(nullRef == toNull);
    EXPECT_TRUE(toNull == emptyOfS);
    EXPECT_TRUE(empty == nullRef);
    EXPECT_TRUE(ZvLatin1String() == emptyOfS);
    EXPECT_FALSE(nullRef < emptyOfS);
}

TEST(ZvStringCompare, Latin1AgainstLatin1)
{
    struct Case
    {
        ZvLatin1String a, b;
        Vela::CaseSensitivity cs;
        int expected;
    };
    // The first two rows hold the same bytes: the case-insensitive comparison goes on past the
    // zero and finds 'b' before 'c'. The length 3 is given by hand so that the zero counts as part
    // of the text.
    const Case cases[] = {
        // The C library's bounded comparison stops at a zero byte in both.
        {ZvLatin1String("a\0b", 3), ZvLatin1String("a\0c", 3), CS, 0},
        {ZvLatin1String("a\0b", 3), ZvLatin1String("a\0c", 3), CI, -1},
        {ZvLatin1String("abc"), ZvLatin1String("abd"), CS, -1},
        {ZvLatin1String("ab"), ZvLatin1String("abc"), CS, -1},
        {ZvLatin1String("abc"), ZvLatin1String("ab"), CS, 1},
        {ZvLatin1String("ABC"), ZvLatin1String("abc"), CI, 0},
        {ZvLatin1String("\xC0"), ZvLatin1String("\xE0"), CI, 0},
        {ZvLatin1String("\xE0"), ZvLatin1String("a"), CS, 1}, // bytes are unsigned
        {ZvLatin1String(""), ZvLatin1String("a"), CS, -1},
        {ZvLatin1String("a"), ZvLatin1String(), CS, 1},
        {ZvLatin1String("a"), ZvLatin1String(), CI, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(sign(VelaPrivate::compareStrings(c.a, c.b, c.cs)), c.expected);
    }
}

TEST(ZvStringCompare, Utf16AgainstLatin1)
{
    // Each byte is the code point of its value, folded on its own.
    EXPECT_EQ(ZvString(u'\u03BC').compare(ZvLatin1String("\xB5"), CI), 0);
    EXPECT_NE(ZvString(u'\u03BC').compare(ZvLatin1String("\xB5"), CS), 0);
    EXPECT_EQ(ZvString(u'\u00E0').compare(ZvLatin1String("\xC0"), CI), 0);
    EXPECT_EQ(ZvString(u'\u00C0').compare(ZvLatin1String("\xC0"), CS), 0);
    // The unit must not be narrowed to a byte first: 0x100 cut to 8 bits would be 0 and sort
    // before 0xFF. The exact result is 0x100 - 0xFF = 1.
    EXPECT_EQ(s16(u"\u0100").compare(ZvLatin1String("\xFF"), CS), 1);
    EXPECT_EQ(sign(s16(u"ab").compare(ZvLatin1String("AB"), CI)), 0);
    EXPECT_EQ(s16(u"ab").compare(ZvLatin1String("ABC"), CI), -1);
    EXPECT_EQ(s16(u"abc").compare(ZvLatin1String("AB"), CI), 1);
    EXPECT_TRUE(ZvString("abc") == ZvLatin1String("abc"));
    EXPECT_FALSE(ZvString("abc") == ZvLatin1String("abd"));
    EXPECT_TRUE(ZvString("abc") < ZvLatin1String("abd"));
    EXPECT_TRUE(ZvLatin1String("abc") < ZvString("abd"));
}

TEST(ZvStringCompare, Utf8Operand)
{
    const ZvString s = s16(u"caf\u00E9");
    EXPECT_EQ(s.compare(ZvString("caf\xC3\xA9")), 0);
    EXPECT_TRUE(s == "caf\xC3\xA9");
    EXPECT_TRUE("caf\xC3\xA9" == s);
    EXPECT_TRUE(s != "cafe");
    EXPECT_TRUE(s > "cafe");
    EXPECT_TRUE("cafe" < s);
    // Invalid bytes decode to U+FFFD, a leading byte-order mark is dropped.
    EXPECT_EQ(ZvString::compare_helper(zc(u"a\uFFFD"), 2, "a\xFF", -1), 0);
    // The literal is in two pieces because a and b are hex digits and would otherwise be read as
    // part of the last escape.
    EXPECT_EQ(ZvString::compare_helper(zc(u"ab"), 2, "\xEF\xBB\xBF" "ab", -1), 0);
    // Longer than the in-place scratch buffer.
    const std::string longText(1000, 'x');
    const ZvString longString = ZvString::fromLatin1(longText.c_str());
    EXPECT_TRUE(longString == longText.c_str());
    // The first x matches X by folding; the result then comes from the lengths, 1000 against 1.
    EXPECT_EQ(ZvString::compare_helper(longString.constData(), longString.size(), "X", -1, CI), 1);
}

TEST(ZvStringCompare, EqualityAndSharing)
{
    const ZvString a("hello");
    const ZvString b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.compare(b), 0);
    EXPECT_TRUE(ZvString("hello") == ZvString("hello"));
    EXPECT_FALSE(ZvString("hello") == ZvString("hellO"));
    EXPECT_FALSE(ZvString("hello") == ZvString("hell"));

    // r1 and r2 are the two separate copies of "abc", at 1 and 4, so they are equal by content and
    // not by address; r3 is the prefix "ab".
    const ZvString text("xabcabc");
    const ZvStringRef r1(&text, 1, 3);
    const ZvStringRef r2(&text, 4, 3);
    const ZvStringRef r3(&text, 1, 2);
    EXPECT_TRUE(r1 == r2);
    EXPECT_FALSE(r1 == r3);
    EXPECT_TRUE(ZvString("abc") == r1);
    EXPECT_TRUE(r2 == ZvString("abc"));
    EXPECT_TRUE(ZvLatin1String("abc") == r1);
    EXPECT_TRUE(r1 != ZvLatin1String("abd"));
    EXPECT_TRUE(r3 < r1);
    EXPECT_FALSE(r1 < r2);
    EXPECT_TRUE(r1 < ZvStringRef(&text, 0, 1));

}

TEST(ZvStringCompare, OrderingForSortedContainers)
{
    // Sorting goes by unit value, so capitals (from 0x41) come before small letters (from 0x61).
    std::vector<ZvString> v = {ZvString("b"), ZvString("A"), ZvString("a"), ZvString("B")};
    std::sort(v.begin(), v.end());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], ZvString("A"));
    EXPECT_EQ(v[1], ZvString("B"));
    EXPECT_EQ(v[2], ZvString("a"));
    EXPECT_EQ(v[3], ZvString("b"));

    ZvMap<ZvString, int> map;
    map.insert(ZvString("b"), 1);
    map.insert(ZvString("ab"), 2);
    map.insert(ZvString("a"), 3);
    map.insert(ZvString(), 4);
    map.insert(ZvString(""), 5); // the same key as the null string
    const ZvList<ZvString> keys = map.keys();
    ASSERT_EQ(keys.size(), 4);
    // isEmpty holds for both candidates, so the check does not depend on which of the two key
    // objects the map kept.
    EXPECT_TRUE(keys.at(0).isEmpty());
    EXPECT_EQ(keys.at(1), ZvString("a"));
    EXPECT_EQ(keys.at(2), ZvString("ab"));
    EXPECT_EQ(keys.at(3), ZvString("b"));
    // The later insert replaced the value 4 stored under the null string.
    EXPECT_EQ(map.value(ZvString()), 5);

    EXPECT_TRUE(ZvString("a") <= ZvString("a"));
    EXPECT_TRUE(ZvString("b") >= ZvString("a"));
    EXPECT_TRUE(ZvString("b") > ZvString("a"));
}

// The test sets no locale itself, so the orders below rely on the collation the process runs with.
TEST(ZvStringCompare, LocaleAwareCompare)
{
    // Both compose to U+00E9 and the tie-break finds them equal.
    EXPECT_EQ(s16(u"e\u0301").localeAwareCompare(s16(u"\u00E9")), 0);
    // Both become "?" in Latin-1; the unit order decides.
    EXPECT_LT(s16(u"\u03B1").localeAwareCompare(s16(u"\u03B2")), 0);
    EXPECT_GT(s16(u"\u03B2").localeAwareCompare(s16(u"\u03B1")), 0);
    EXPECT_LT(ZvString("a").localeAwareCompare(ZvString("b")), 0);
    EXPECT_LT(ZvString().localeAwareCompare(ZvString("a")), 0);
    EXPECT_GT(ZvString("a").localeAwareCompare(ZvString("")), 0);
    // The default collation orders by unsigned bytes: U+00E9 after 'z'.
    EXPECT_GT(s16(u"\u00E9").localeAwareCompare(ZvString("z")), 0);
}

TEST(ZvStringCompareDeathTest, HelperArgumentChecks)
{
    const ZvChar c('a');
    // The expected message is a regular expression, so the bars of || have to be escaped further
    // down. A null pointer is refused together with a nonzero length; null with length 0 is a
    // valid empty operand, as used in the test of null and empty strings.
    EXPECT_DEATH(ZvString::compare_helper(&c, -1, &c, 1), "ASSERT: \"length1 >= 0\"");
    EXPECT_DEATH(ZvString::compare_helper(&c, 1, &c, -1), "ASSERT: \"length2 >= 0\"");
    EXPECT_DEATH(ZvString::compare_helper(nullptr, 1, &c, 1), "ASSERT: \"data1 \\|\\| length1 == 0\"");
    EXPECT_DEATH(ZvString::compare_helper(&c, 1, static_cast<const ZvChar *>(nullptr), 1),
                 "ASSERT: \"data2 \\|\\| length2 == 0\"");
    EXPECT_DEATH(ZvString::compare_helper(nullptr, 1, ZvLatin1String("a")), "ASSERT: \"data1 \\|\\| length1 == 0\"");
    EXPECT_DEATH(ZvString::compare_helper(&c, -2, "a", 1), "ASSERT: \"length1 >= 0\"");
    EXPECT_DEATH(ZvString::localeAwareCompare_helper(&c, 1, nullptr, 2), "ASSERT: \"data2 \\|\\| length2 == 0\"");
}

// ---- the vector comparisons give exactly the unit-by-unit result ----

int naiveUcstrncmp(const ushort *a, const ushort *b, size_t l)
{
    // Returns the difference at the first mismatch, not just its sign, and 0 when l is 0;
    // ucstrncmp must match the exact number.
    for (size_t i = 0; i < l; ++i) {
        if (a[i] != b[i])
            return int(a[i]) - int(b[i]);
    }
    return 0;
}

// uchar keeps bytes from 0x80 up positive, so 0xE0 compares as 224.
int naiveUcstrncmp(const ushort *a, const uchar *b, size_t l)
{
    for (size_t i = 0; i < l; ++i) {
        if (a[i] != b[i])
            return int(a[i]) - int(b[i]);
    }
    return 0;
}

TEST(ZvStringCompare, VectorisedUnitCompareMatchesUnitByUnit)
{
    std::mt19937 rng(1234);
    // The highest index used is 8 + 68 = 76, well inside the 200 elements.
    std::vector<ushort> a(200), b(200);
    std::vector<uchar> c(200);
    for (int round = 0; round < 20000; ++round) {
        const size_t len = rng() % 70;
        const size_t offA = rng() % 9;
        const size_t offB = rng() % 9;
        for (size_t i = 0; i < len; ++i) {
            // The three arrays get the same values, which fit in a byte, so the texts are equal
            // until a difference is planted.
            c[offB + i] = uchar(rng() % 3 ? 'a' + rng() % 3 : rng() % 256);
            a[offA + i] = c[offB + i];
            b[offB + i] = c[offB + i];
        }
        // About half of the non-empty rounds stay equal, to cover the result 0.
        if (len && rng() % 2) {
            // One difference at a random place, so that every width finds one.
            const size_t at = rng() % len;
            switch (rng() % 3) {
            // The XOR mask is 1 to 0xffff and so cannot leave the unit as it was. This case and
            // the next change b alone; a and c still match.
            case 0: b[offB + at] ^= ushort(1 + rng() % 0xffff); break;
            case 1: b[offB + at] ^= 0x100; break; // only the high byte differs
            // Changes a, so both comparisons below meet the difference. The sum is at most 255 +
            // 512 = 767, so it cannot wrap back to the old value.
            default: a[offA + at] = ushort(a[offA + at] + 1 + rng() % 0x200); break;
            }
        }
        const ZvChar *pa = reinterpret_cast<const ZvChar *>(a.data() + offA);
        const ZvChar *pb = reinterpret_cast<const ZvChar *>(b.data() + offB);
        ASSERT_EQ(ucstrncmp(pa, pb, len), naiveUcstrncmp(a.data() + offA, b.data() + offB, len))
            << "len " << len << " offsets " << offA << "," << offB;
        ASSERT_EQ(ucstrncmp(pa, c.data() + offB, len), naiveUcstrncmp(a.data() + offA, c.data() + offB, len))
            << "len " << len << " offsets " << offA << "," << offB;
    }
}

} // namespace
