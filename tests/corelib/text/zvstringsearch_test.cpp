/*
 * Checks substring search, prefix and suffix tests and replacement on strings, string references
 * and prebuilt matchers. Hand-written tables pin the edge rules, such as negative starts, null
 * against empty and overlapping matches, while randomised tests give the same input to slow plain
 * loops and demand the same answer. The generators have fixed seeds, so a failing trial comes back
 * on the next run; adding or reordering a random draw changes the inputs after it. Text passes
 * between the two sides as raw UTF-16 units, which lets broken surrogate pairs take part.
 */
#include "text/zvstring.h"
#include "text/zvstringmatcher.h"
#include "text/zvstringref.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Reads char16_t units as ZvChar units, which relies on both having the same size and layout. The
// length is passed along, so zero units do not end the text.
ZvString s16(std::u16string_view s)
{
    return ZvString(reinterpret_cast<const ZvChar *>(s.data()), int(s.size()));
}

// Copies units without decoding them, so a lone surrogate comes back as it was and can be
// compared.
std::u16string u16(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

const ZvChar *zc(const char16_t *s)
{
    return reinterpret_cast<const ZvChar *>(s);
}

constexpr Vela::CaseSensitivity CS = Vela::CaseSensitive;
constexpr Vela::CaseSensitivity CI = Vela::CaseInsensitive;

// ---- the independent oracle: plain loops over code points ----

uint foldedAt(const std::u16string_view s, size_t i)
{
    const char16_t c = s[i];
    // A low surrogate is folded together with the high one before it, as a whole code point.
    // U+10400 and U+10428 share the high unit D801 and differ in the low unit, so folding units
    // one by one would not make them equal.
    if (ZvChar::isLowSurrogate(c) && i > 0 && ZvChar::isHighSurrogate(s[i - 1]))
        return ZvChar::toCaseFolded(ZvChar::surrogateToUcs4(s[i - 1], c));
    return ZvChar::toCaseFolded(c);
}

bool naiveEqualAt(std::u16string_view hay, size_t pos, std::u16string_view needle, Vela::CaseSensitivity cs)
{
    // The window is cut to the needle's length before folding, so a low surrogate at its first
    // unit is folded alone, without looking at the unit before the window. The caller must keep
    // pos within hay, or substr() throws.
    const std::u16string_view window = hay.substr(pos, needle.size());
    if (cs == CS)
        return window == needle;
    for (size_t i = 0; i < needle.size(); ++i) {
        if (foldedAt(window, i) != foldedAt(needle, i))
            return false;
    }
    return true;
}

// Defines the expected forward result: the first match at or after from, where a negative from
// counts back from the end of the text.
int naiveIndexOf(std::u16string_view hay, int from, std::u16string_view needle, Vela::CaseSensitivity cs)
{
    const int l = int(hay.size());
    const int n = int(needle.size());
    if (from < 0)
        from += l;
    // A start before the text is accepted while from + n still reaches 0. With "bc" in "abc", -4
    // becomes -1 and -1 + 2 is 1, so the search goes on; -6 becomes -3 and gives -1.
    if (from + n < 0 || from + n > l)
        return -1;
    // The check above has left from between 0 and the length here, so the empty needle matches
    // right there, the end of the text included.
    if (n == 0)
        return from;
    // A start still negative at this point is moved to 0, since it must not be used as an index.
    for (int pos = from < 0 ? 0 : from; pos + n <= l; ++pos) {
        if (n == 1 ? (cs == CS ? hay[pos] == needle[0] : foldCase(hay[pos]) == foldCase(needle[0]))
                   : naiveEqualAt(hay, size_t(pos), needle, cs))
            return pos;
    }
    return -1;
}

// Defines the expected backward result: the last match that begins at or before from. Unlike the
// forward rule, a start that is still negative after adding the length finds nothing.
int naiveLastIndexOf(std::u16string_view hay, int from, std::u16string_view needle, Vela::CaseSensitivity cs)
{
    const int h = int(hay.size());
    const int n = int(needle.size());
    // This has to precede the range check, which refuses from == h. The end of the text is a valid
    // position for the empty needle alone, so "" in "abc" from 3 gives 3 while "c" from 3 gives
    // -1.
    if (from >= 0 && from == h && n == 0)
        return h;
    if (from < 0)
        from += h;
    if (from < 0 || from >= h || h < n)
        return -1;
    // The start is pulled back to the last place where the needle fits: "bc" in "abcabc" from 5
    // begins at min(5, 6 - 2), which is 4, and matches there.
    for (int pos = std::min(from, h - n); pos >= 0; --pos) {
        if (n == 1 ? (cs == CS ? hay[pos] == needle[0] : foldCase(hay[pos]) == foldCase(needle[0]))
                   : naiveEqualAt(hay, size_t(pos), needle, cs))
            return pos;
    }
    return -1;
}

// Builds the expected replacement from left to right. Inserted text goes straight to the output
// and is not searched again, so a replacement that contains the needle cannot loop.
std::u16string naiveReplace(std::u16string_view s, std::u16string_view before, std::u16string_view after,
                            Vela::CaseSensitivity cs)
{
    std::u16string out;
    // An empty needle matches before each unit and once at the end: "ab" with "-" gives "-a-b-",
    // and the empty text gives a single "-".
    if (before.empty()) {
        for (char16_t c : s) {
            out += after;
            out += c;
        }
        out += after;
        return out;
    }
    size_t i = 0;
    while (i < s.size()) {
        if (i + before.size() <= s.size() && naiveEqualAt(s, i, before, cs)) {
            out += after;
            // Skipping the whole match keeps matches from overlapping: "aaaa" with "aa" replaced
            // by "a" has matches at 0 and 2 and gives "aa".
            i += before.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Text from a small alphabet with case variants, letters whose folding is
// special (sharp s, Kelvin sign, micro sign) and supplementary case pairs.
class RandomText
{
public:
    explicit RandomText(unsigned seed) : rng(seed) {}

    std::u16string text(int units)
    {
        static const std::u16string_view pieces[] = {
            u"a", u"A", u"b", u"B", u"a", u"b", u"k", u"K", u"\u212A", u"\u00DF", u"\u1E9E",
            u"\u00B5", u"\u03BC", u"\U00010400", u"\U00010428", u"\U00010401",
        };
        std::u16string s;
        // A piece may be two units long, so the loop can overshoot by one unit; the resize below
        // cuts that off.
        while (int(s.size()) < units)
            s += pieces[rng() % std::size(pieces)];
        s.resize(size_t(units)); // may end on a lone high surrogate
        return s;
    }

    // n units of hay from a code-point boundary, with the case of ASCII
    // letters flipped at random; or fresh random text.
    std::u16string needle(const std::u16string &hay, int n)
    {
        // About a quarter of the needles are fresh text, which may well not occur in hay. The size
        // test comes first because the subtraction below would wrap around for a hay shorter than
        // n.
        if (hay.size() < size_t(n) || rng() % 4 == 0)
            return text(n);
        size_t start = rng() % (hay.size() - size_t(n) + 1);
        // Steps back from the middle of a pair to its high surrogate. With n == 0 start may equal
        // the size, where reading a std::u16string gives a zero unit.
        while (start > 0 && ZvChar::isLowSurrogate(hay[start]))
            --start;
        if (start + size_t(n) > hay.size())
            return text(n);
        std::u16string s = hay.substr(start, size_t(n));
        for (char16_t &c : s) {
            // Or-ing 0x20 maps an ASCII capital to its small letter for the range test, and the
            // xor then switches the case: 'A' (0x41) becomes 'a' (0x61) and back. Other units stay
            // as they are.
            if (rng() % 3 == 0 && c < 0x80 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
                c ^= 0x20;
        }
        return s;
    }

    // Both ends can be drawn: between(-4, 4) takes a remainder of 9, so 0 to 8 is added to -4. It
    // needs lo <= hi.
    int between(int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); }

private:
    std::mt19937 rng;
};

// ---- edge cases ----

TEST(ZvStringSearch, IndexOfTable)
{
    struct Case
    {
        const char *hay;
        const char *needle;
        int from;
        int expected;
    };
    const Case cases[] = {
        {"abc", "", 0, 0},  {"abc", "", 3, 3},    {"abc", "", 4, -1},     {"abc", "", -1, 2},
        {"abc", "", -4, -1}, {"abcabc", "c", -1, 5}, {"abc", "bc", -4, 1}, {"abc", "bc", -6, -1},
        {"abc", "bc", 2, -1}, {"", "a", 0, -1},    {"", "", 0, 0},         {"abcabc", "abc", 1, 3},
        {"aaa", "aa", 1, 1},  {"abc", "abcd", 0, -1}, {"abcabc", "c", 6, -1}, {"abcabc", "c", -7, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hay << " / " << c.needle << " from " << c.from);
        const ZvString hay(c.hay);
        EXPECT_EQ(hay.indexOf(ZvString(c.needle), c.from), c.expected);
        EXPECT_EQ(hay.indexOf(ZvLatin1String(c.needle), c.from), c.expected);
        // One-unit needles go through the character overload too. The rows with such needles keep
        // their starts in the range where both overloads agree, for example -7 for "abcabc", which
        // is one unit before the text.
        if (std::strlen(c.needle) == 1) {
            EXPECT_EQ(hay.indexOf(ZvChar(c.needle[0]), c.from), c.expected);
        }
    }
    // The character search: an empty text has nothing, even from before it.
    EXPECT_EQ(ZvString().indexOf(ZvChar('a'), -5), -1);
    // The character search takes a start far before the text as 0. For a one-unit string needle
    // the rule differs: -9 + 3 is -6, and -6 + 1 is still negative, so the result would be -1.
    EXPECT_EQ(ZvString("abc").indexOf(ZvChar('a'), -9), 0);
    EXPECT_EQ(ZvString("ABC").indexOf(ZvChar('b'), 0, CI), 1);
    EXPECT_EQ(ZvString().indexOf(ZvString()), 0);
}

TEST(ZvStringSearch, LastIndexOfTable)
{
    struct Case
    {
        const char *hay;
        const char *needle;
        int from;
        int expected;
    };
    // A start equal to the length finds "c" no more, but still finds the empty needle. In the
    // empty text 0 is such an end position, while -1 stays negative and gives -1.
    const Case cases[] = {
        {"abc", "c", 3, -1},  {"abc", "c", 2, 2},   {"abc", "c", -1, 2},   {"abc", "", 3, 3},
        {"abc", "", -1, 2},   {"", "", -1, -1},     {"", "", 0, 0},        {"abcabc", "abc", -1, 3},
        {"abcabc", "abc", 2, 0}, {"abcabc", "bc", 5, 4}, {"abc", "abcd", -1, -1}, {"abc", "ab", -4, -1},
        {"abc", "c", -4, -1}, {"aaaa", "aa", -1, 2}, {"abc", "", 4, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hay << " / " << c.needle << " from " << c.from);
        const ZvString hay(c.hay);
        EXPECT_EQ(hay.lastIndexOf(ZvString(c.needle), c.from), c.expected);
        const ZvStringRef ref(&hay);
        EXPECT_EQ(ref.lastIndexOf(ZvLatin1String(c.needle), c.from), c.expected);
        if (std::strlen(c.needle) == 1) {
            EXPECT_EQ(hay.lastIndexOf(ZvChar(c.needle[0]), c.from), c.expected);
        }
    }
    // The units A, b at 1 and a, b at 3 both fold to the needle; the later one wins.
    EXPECT_EQ(ZvString("xAbab").lastIndexOf(ZvString("AB"), -1, CI), 3);
    EXPECT_EQ(ZvStringRef().lastIndexOf(ZvChar('a')), -1);
    EXPECT_EQ(ZvStringRef().lastIndexOf(ZvString()), -1);
}

TEST(ZvStringSearch, CaseFoldingInSearch)
{
    // The pair takes units 2 and 3, and results are counted in units, not code points.
    const ZvString text = s16(u"xx\U00010400yy");
    EXPECT_EQ(text.indexOf(s16(u"\U00010428"), 0, CI), 2);
    EXPECT_EQ(text.indexOf(s16(u"\U00010428"), 0, CS), -1);
    EXPECT_EQ(text.lastIndexOf(s16(u"\U00010428"), -1, CI), 2);
    EXPECT_TRUE(text.contains(s16(u"\U00010428Y"), CI));
    // Long haystack: the Boyer-Moore path folds pairs the same way.
    const ZvString longText = ZvString(600, ZvChar('z')) + text;
    // 600 units of filler plus the two x's put the pair at 602. The needle also differs from the
    // text in the case of its last letter.
    EXPECT_EQ(longText.indexOf(s16(u"\U00010428yY"), 0, CI), 602);
    EXPECT_EQ(longText.indexOf(s16(u"\U00010428yY"), 0, CS), -1);
    // The micro sign and mu fold together, sharp s to itself.
    EXPECT_EQ(s16(u"a\u03BC").indexOf(ZvChar(u'\u00B5'), 0, CI), 1);
    // Folding maps one character to one character, so sharp s does not expand to "ss" and cannot
    // match inside "strasse".
    EXPECT_EQ(s16(u"strasse").indexOf(s16(u"\u00DF"), 0, CI), -1);
    // The capital sharp s U+1E9E folds to U+00DF, so the two match when case is ignored.
    EXPECT_EQ(s16(u"x\u00DF").indexOf(s16(u"\u1E9E"), 0, CI), 1);
    EXPECT_EQ(ZvString("HeLLo").count(ZvChar('l'), CI), 2);
    EXPECT_EQ(ZvString("HeLLo").count(ZvChar('l'), CS), 0);
    EXPECT_EQ(ZvString().count(ZvChar('l')), 0);
}

TEST(ZvStringSearch, LongNeedlesAndSwitchPoints)
{
    // A 300-unit needle: the skip table covers only its last 255 units.
    std::u16string needle;
    // 7 and 26 share no factor, so the letters run through the whole alphabet before they repeat,
    // 26 units later.
    for (int i = 0; i < 300; ++i)
        needle += char16_t(u'a' + (i * 7) % 26);
    // The filler is the needle's first letter, so false starts are plentiful, but the needle's
    // second unit is 'h', which no window outside the planted text can supply in the right place.
    // Both directions therefore have a single answer.
    std::u16string hay(5000, u'a');
    hay.replace(3210, 300, needle);
    EXPECT_EQ(s16(hay).indexOf(s16(needle)), 3210);
    EXPECT_EQ(s16(hay).lastIndexOf(s16(needle)), 3210);
    // 600-unit haystack: 6 units (Boyer-Moore) and 5 units (hash) against a scan.
    RandomText random(7);
    const std::u16string text = random.text(600);
    for (int n : {5, 6}) {
        for (int trial = 0; trial < 50; ++trial) {
            // Most of these needles are cut from the text itself with some letters' case flipped,
            // so ignoring case usually finds a match where an exact search may not.
            const std::u16string nd = random.needle(text, n);
            for (Vela::CaseSensitivity cs : {CS, CI})
                ASSERT_EQ(s16(text).indexOf(s16(nd), 0, cs), naiveIndexOf(text, 0, nd, cs));
        }
    }
}

TEST(ZvStringSearch, PrefixAndSuffix)
{
    // Null and empty are told apart on one side only: a null text starts with a null needle but
    // not with an empty one, whereas an empty text accepts both.
    const ZvString null;
    const ZvString empty("");
    const ZvString abc("abc");
    EXPECT_TRUE(null.startsWith(null));
    EXPECT_FALSE(null.startsWith(empty));
    EXPECT_TRUE(empty.startsWith(null));
    EXPECT_TRUE(empty.startsWith(empty));
    EXPECT_TRUE(abc.startsWith(empty));
    EXPECT_TRUE(abc.startsWith(null));
    EXPECT_TRUE(abc.endsWith(ZvString("bc")));
    EXPECT_FALSE(ZvString("b").endsWith(ZvString("ab")));
    EXPECT_TRUE(abc.startsWith(ZvString("AB"), CI));
    EXPECT_FALSE(abc.startsWith(ZvString("AB"), CS));
    EXPECT_TRUE(abc.endsWith(ZvLatin1String("BC"), CI));
    EXPECT_TRUE(abc.startsWith(ZvLatin1String("ab")));
    // A Latin-1 view of "" is empty but not null, so a null text refuses it, while the
    // default-constructed view below is null and is accepted.
    EXPECT_FALSE(null.startsWith(ZvLatin1String("")));
    EXPECT_TRUE(null.endsWith(ZvLatin1String()));
    EXPECT_TRUE(abc.startsWith(ZvChar('a')));
    EXPECT_TRUE(abc.endsWith(ZvChar('C'), CI));
    EXPECT_FALSE(abc.endsWith(ZvChar('C'), CS));
    // The terminating zero is not part of the text, so an empty string does not start with a zero
    // character.
    EXPECT_FALSE(empty.startsWith(ZvChar('\0')));
    EXPECT_FALSE(null.endsWith(ZvChar('a')));

    // References: positions and ends are the reference's own.
    const ZvString text("xxabcyy");
    // The reference covers "abc", units 2 to 4 of the text. The y after it must not complete "cy",
    // and the x before it must not be found; c is reported at 2, not at its place 4 in the whole
    // string.
    const ZvStringRef ref(&text, 2, 3);
    EXPECT_TRUE(ref.startsWith(ZvString("ab")));
    EXPECT_TRUE(ref.endsWith(ZvString("bc")));
    EXPECT_FALSE(ref.endsWith(ZvString("cy")));
    EXPECT_TRUE(ref.endsWith(ZvStringRef(&text, 3, 2)));
    EXPECT_TRUE(ref.startsWith(ZvChar('A'), CI));
    EXPECT_TRUE(ref.endsWith(ZvLatin1String("C"), CI));
    EXPECT_EQ(ref.indexOf(ZvChar('c')), 2);
    EXPECT_EQ(ref.indexOf(ZvChar('y')), -1);
    EXPECT_EQ(ref.indexOf(ZvString("bc")), 1);
    EXPECT_EQ(ref.indexOf(ZvLatin1String("cy")), -1);
    EXPECT_EQ(ref.lastIndexOf(ZvChar('x')), -1);
    EXPECT_TRUE(ref.contains(ZvLatin1String("B"), CI));
    EXPECT_TRUE(ZvStringRef().startsWith(ZvString()));
    EXPECT_FALSE(ZvStringRef().startsWith(ZvString("")));
    EXPECT_TRUE(ZvStringRef(&null).startsWith(ZvString()));
}

TEST(ZvStringSearch, MatcherIndexIn)
{
    const ZvString text("abcABCabc");
    const ZvStringMatcher m(zc(u"abc"), 3);
    EXPECT_EQ(m.indexIn(text.constData(), text.size()), 0);
    EXPECT_EQ(m.indexIn(text.constData(), text.size(), 1), 6);
    // A negative start means 0 for the matcher and is not counted from the end. By the string's
    // rule -5 would be 4 in this nine-unit text, and the answer would be 6.
    EXPECT_EQ(m.indexIn(text.constData(), text.size(), -5), 0);
    EXPECT_EQ(m.indexIn(text.constData(), text.size(), 7), -1);
    const ZvStringMatcher ci(zc(u"abc"), 3, CI);
    EXPECT_EQ(ci.indexIn(text.constData(), text.size(), 1), 3);
    // The copy must carry both the pattern and the case setting: from 4 it passes over "BC" and
    // finds "abc" at 6.
    const ZvStringMatcher copy = ci;
    EXPECT_EQ(copy.indexIn(text.constData(), text.size(), 4), 6);
    EXPECT_EQ(copy.caseSensitivity(), CI);
    const ZvStringMatcher emptyPattern(zc(u""), 0);
    // An empty pattern matches at the start position itself, up to and including the end at 9; 10
    // lies beyond it.
    EXPECT_EQ(emptyPattern.indexIn(text.constData(), text.size(), 9), 9);
    EXPECT_EQ(emptyPattern.indexIn(text.constData(), text.size(), 10), -1);
    EXPECT_EQ(emptyPattern.indexIn(text.constData(), text.size(), -3), 0);
}

// ---- differential: every path against the plain loops ----

TEST(ZvStringSearch, ForwardSearchMatchesNaive)
{
    RandomText random(42);
    // The lengths crowd around 500 units of text and around 5, 64 and 255 units of needle, so a
    // bound that is off by one shows up on one side of it.
    const int hayLengths[] = {0, 1, 3, 6, 20, 120, 499, 500, 501, 502, 700, 1500};
    const int needleLengths[] = {0, 1, 2, 4, 5, 6, 7, 12, 64, 65, 254, 255, 256, 300};
    for (int l : hayLengths) {
        const std::u16string hay = random.text(l);
        const ZvString zhay = s16(hay);
        for (int n : needleLengths) {
            // Needles up to two units longer than the text still run, to check that they are
            // refused; longer ones would add nothing new.
            if (n > l + 2)
                continue;
            for (int trial = 0; trial < 12; ++trial) {
                const std::u16string needle = random.needle(hay, n);
                const ZvString zneedle = s16(needle);
                // The first trial starts at -1 and the second at 0. The others draw from four
                // units before the text to four beyond its end, where from + l can still be
                // negative.
                const int from = trial < 2 ? (trial ? 0 : -1) : random.between(-l - 4, l + 4);
                for (Vela::CaseSensitivity cs : {CS, CI}) {
                    SCOPED_TRACE(testing::Message() << "l " << l << " n " << n << " from " << from << " cs " << cs);
                    const int expected = naiveIndexOf(hay, from, needle, cs);
                    ASSERT_EQ(zhay.indexOf(zneedle, from, cs), expected);
                    if (n == 1) {
                        // The character search starts at 0 from anywhere before the text.
                        ASSERT_EQ(zhay.indexOf(ZvChar(needle[0]), from, cs),
                                  naiveIndexOf(hay, from < -l ? -l : from, needle, cs));
                    }
                    // The function on views is called directly as well, and has to treat negative
                    // and too large starts just as indexOf() does.
                    ASSERT_EQ(VelaPrivate::findString(ZvStringView(zhay), from, ZvStringView(zneedle), cs),
                              expected);
                    // The matcher is compared for starts inside the text alone, because it reads a
                    // negative start as 0 while the plain loop counts it from the end.
                    if (n > 0 && from >= 0 && from <= l) {
                        const ZvStringMatcher matcher(zneedle.constData(), n, cs);
                        ASSERT_EQ(matcher.indexIn(zhay.constData(), l, from), naiveIndexOf(hay, from, needle, cs))
                            << "matcher";
                    }
                }
            }
        }
    }
}

// Short case-sensitive searches test eight window starts at once on their
// first and last units: every haystack length around those blocks and around
// the switch to Boyer-Moore, needles of two to seven units that often match
// at both ends but not in between, units with the high bit set, every start.
TEST(ZvStringSearch, ShortSensitiveSearchMatchesNaive)
{
    std::mt19937 rng(4006);
    // 'a' stands twice to be drawn more often. With so few different units, short needles
    // frequently agree with a window at some of their units by chance.
    const char16_t alphabet[] = { u'a', u'b', u'a', u'\xffff', u'\x8000', u'\xd800' };
    auto randomText = [&](int n) {
        std::u16string s;
        for (int i = 0; i < n; ++i)
            s += alphabet[rng() % std::size(alphabet)];
        return s;
    };
    std::vector<int> hayLengths;
    for (int l = 0; l <= 40; ++l)
        hayLengths.push_back(l);
    for (int l = 495; l <= 505; ++l)
        hayLengths.push_back(l);
    hayLengths.push_back(4000);
    for (int l : hayLengths) {
        // The needle must fit, since the planting below takes a remainder of l - n + 1. Texts of 0
        // and 1 unit therefore run no trial.
        for (int n = 2; n <= 7 && n <= l; ++n) {
            for (int trial = 0; trial < 6; ++trial) {
                std::u16string hay = randomText(l);
                std::u16string needle = randomText(n);
                if (trial % 2) {
                    // Planted once at a random place, after near misses.
                    std::u16string miss = needle;
                    // Flipping the lowest bit of one unit gives a text that differs from the
                    // needle in exactly that place: 'a' (0x61) turns into 0x60.
                    miss[rng() % unsigned(n)] ^= 1;
                    for (int k = 0; k < 3; ++k)
                        hay.replace(rng() % unsigned(l - n + 1), size_t(n), miss);
                    // Written last, so a near miss cannot overwrite it and at least one true match
                    // exists. It may itself cover parts of the near misses.
                    hay.replace(rng() % unsigned(l - n + 1), size_t(n), needle);
                }
                const ZvString zhay = s16(hay);
                const ZvString zneedle = s16(needle);
                // Long texts are sampled at starts 37 apart to bound the run time; up to 100
                // units, each start from -2 to l + 1 is tried.
                const int step = l > 100 ? 37 : 1;
                for (int from = -2; from <= l + 1; from += step) {
                    ASSERT_EQ(zhay.indexOf(zneedle, from), naiveIndexOf(hay, from, needle, CS))
                        << "l " << l << " n " << n << " from " << from;
                }
            }
        }
    }
}

TEST(ZvStringSearch, BackwardSearchMatchesNaive)
{
    RandomText random(99);
    const int hayLengths[] = {0, 1, 3, 6, 20, 120, 501, 1200};
    const int needleLengths[] = {0, 1, 2, 5, 6, 63, 64, 65, 66, 100};
    for (int l : hayLengths) {
        const std::u16string hay = random.text(l);
        const ZvString zhay = s16(hay);
        for (int n : needleLengths) {
            if (n > l + 2)
                continue;
            for (int trial = 0; trial < 12; ++trial) {
                const std::u16string needle = random.needle(hay, n);
                // The second trial starts at the length itself, which the empty needle alone may
                // match; the first starts at -1, the last unit.
                const int from = trial < 2 ? (trial ? l : -1) : random.between(-l - 4, l + 4);
                for (Vela::CaseSensitivity cs : {CS, CI}) {
                    SCOPED_TRACE(testing::Message() << "l " << l << " n " << n << " from " << from << " cs " << cs);
                    const int expected = naiveLastIndexOf(hay, from, needle, cs);
                    ASSERT_EQ(zhay.lastIndexOf(s16(needle), from, cs), expected);
                    if (n == 1) {
                        // The backward character search needs no adjusted start, unlike the
                        // forward one: before the text both kinds of needle give -1.
                        ASSERT_EQ(zhay.lastIndexOf(ZvChar(needle[0]), from, cs), expected);
                    }
                }
            }
        }
    }
    // A Latin-1 needle goes through the same reverse hash, byte against unit.
    const std::u16string hay = u"xaB\u00E0Ab\u00C0ab\u0100";
    const ZvStringRef ref(nullptr);
    const ZvString zhay = s16(hay);
    const ZvStringRef whole(&zhay);
    // "\xC0" and "ab" are separate literals because a hex escape takes in the digits that follow,
    // and a and b are hex digits. Joined by the compiler afterwards, they form the intended three
    // bytes.
    for (const char *needle : {"ab", "AB", "\xC0" "ab", "\xE0", "b\xC0", "zz"}) {
        // The plain loop works on UTF-16 units, so it gets the needle widened, while the search
        // under test receives the bytes. "\xE0" from the end is found at 3 with exact case and at
        // 6, where its capital stands, when case is ignored.
        const std::u16string wide = u16(ZvString::fromLatin1(needle));
        for (Vela::CaseSensitivity cs : {CS, CI}) {
            for (int from : {-1, 3, 6, 9, 10}) {
                EXPECT_EQ(whole.lastIndexOf(ZvLatin1String(needle), from, cs), naiveLastIndexOf(hay, from, wide, cs))
                    << needle << " " << from << " " << cs;
                EXPECT_EQ(whole.indexOf(ZvLatin1String(needle), from, cs), naiveIndexOf(hay, from, wide, cs))
                    << needle << " " << from << " " << cs;
            }
        }
    }
    EXPECT_EQ(ref.indexOf(ZvLatin1String("a")), -1);
}

// ---- replacement ----

TEST(ZvStringReplace, Table)
{
    struct Case
    {
        const char *s;
        const char *before;
        const char *after;
        Vela::CaseSensitivity cs;
        const char *expected;
    };
    // Rows cover results that shrink, grow and keep their size. "abab" with "ab" replaced by
    // "abab" gives eight units, which shows that inserted text is not matched again.
    const Case cases[] = {
        {"a.b.c", ".", "::", CS, "a::b::c"},
        {"aaaa", "aa", "a", CS, "aa"},
        {"ab", "", "-", CS, "-a-b-"},
        {"", "", "-", CS, "-"},
        {"", "a", "b", CS, ""},
        {"abc", "", "", CS, "abc"},
        {"aXbxc", "x", "", CI, "abc"},
        {"aXbxc", "x", "", CS, "aXbc"},
        {"abcabc", "abc", "abc", CS, "abcabc"},
        {"abcABC", "abc", "x", CI, "xx"},
        {"abab", "ab", "abab", CS, "abababab"},
        {"xyz", "xyzw", "q", CS, "xyz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.before << " -> " << c.after);
        ZvString s(c.s);
        EXPECT_EQ(s.replace(ZvString(c.before), ZvString(c.after), c.cs), ZvString(c.expected));
        // Each overload edits its string in place, so each one starts from a fresh copy of the
        // row's text.
        ZvString l1(c.s);
        EXPECT_EQ(l1.replace(ZvLatin1String(c.before), ZvLatin1String(c.after), c.cs), ZvString(c.expected));
        ZvString l2(c.s);
        EXPECT_EQ(l2.replace(ZvLatin1String(c.before), ZvString(c.after), c.cs), ZvString(c.expected));
        ZvString l3(c.s);
        EXPECT_EQ(l3.replace(ZvString(c.before), ZvLatin1String(c.after), c.cs), ZvString(c.expected));
        if (std::strlen(c.before) == 1) {
            ZvString ch(c.s);
            EXPECT_EQ(ch.replace(ZvChar(c.before[0]), ZvLatin1String(c.after), c.cs), ZvString(c.expected));
            ZvString ch2(c.s);
            EXPECT_EQ(ch2.replace(ZvChar(c.before[0]), ZvString(c.after), c.cs), ZvString(c.expected));
        }
    }
    // A Latin-1 argument longer than the in-place widening buffer.
    const std::string longBefore(300, 'q');
    // The text holds 300 q's on either side of the x, so the needle fits exactly twice and "yxy"
    // is left.
    ZvString s = ZvString::fromLatin1((longBefore + "x" + longBefore).c_str());
    s.replace(ZvLatin1String(longBefore.c_str()), ZvLatin1String("y"));
    EXPECT_EQ(s, ZvString("yxy"));
}

TEST(ZvStringReplace, CharacterForms)
{
    ZvString s("aAbBaA");
    EXPECT_EQ(s.replace(ZvChar('a'), ZvChar('z'), CI), ZvString("zzbBzz"));
    ZvString t("aAbBaA");
    EXPECT_EQ(t.replace(ZvChar('a'), ZvChar('z'), CS), ZvString("zAbBzA"));
    ZvString r("aAbBaA");
    EXPECT_EQ(r.remove(ZvChar('A'), CI), ZvString("bB"));
    ZvString r2("aAbBaA");
    EXPECT_EQ(r2.remove(ZvChar('A'), CS), ZvString("abBa"));
    ZvString r3("aaa");
    // Removing each unit leaves an empty string, which is compared with "" here; whether the
    // result is null is not checked.
    EXPECT_EQ(r3.remove(ZvChar('a')), ZvString(""));
    ZvString e;
    // With no character to replace, a null string stays null and does not turn into an empty one.
    EXPECT_TRUE(e.replace(ZvChar('a'), ZvString("xy")).isNull());
    // The Kelvin sign U+212A folds to k like the capital K, so the three units each become "<>".
    ZvString k = s16(u"K\u212Ak");
    EXPECT_EQ(k.replace(ZvChar('k'), ZvString("<>"), CI), ZvString("<><><>"));
}

TEST(ZvStringReplace, NothingToChangeKeepsSharing)
{
    const ZvString original("hello world");
    ZvString a = original;
    // A call that finds nothing must leave the data shared with the original; copying before a
    // first match is known would fail these checks.
    a.replace(ZvChar('z'), ZvChar('y'));
    EXPECT_TRUE(a.isSharedWith(original));
    a.remove(ZvChar('z'));
    EXPECT_TRUE(a.isSharedWith(original));
    a.replace(ZvChar('z'), ZvString("long"));
    EXPECT_TRUE(a.isSharedWith(original));
    a.replace(ZvString("zz"), ZvString("y"));
    EXPECT_TRUE(a.isSharedWith(original));
    // Two o's are found, so the string has to take its own copy before writing. The original must
    // keep its text.
    a.replace(ZvChar('o'), ZvChar('0'));
    EXPECT_FALSE(a.isSharedWith(original));
    EXPECT_EQ(original, ZvString("hello world"));
    EXPECT_EQ(a, ZvString("hell0 w0rld"));
}

TEST(ZvStringReplace, ManyMatchesInBatches)
{
    // 3000 matches: three batches of positions.
    std::u16string base;
    for (int i = 0; i < 3000; ++i)
        base += u"ab-";
    // "b-a" has matches that touch: the first takes units 1 to 3, the next starts at 4. "AB"
    // matches only when case is ignored, so its exact runs must leave the text alone.
    for (const char16_t *before : {u"ab", u"-", u"b-a", u"AB"}) {
        // Against these needles the replacements are shorter, equal or longer, so the text has to
        // shrink, stay the same size or grow across batches.
        for (const char16_t *after : {u"", u"x", u"xyz", u"long replacement"}) {
            for (Vela::CaseSensitivity cs : {CS, CI}) {
                ZvString s = s16(base);
                s.replace(s16(before), s16(after), cs);
                ASSERT_EQ(u16(s), naiveReplace(base, before, after, cs))
                    << "before " << u16(s16(before)).size() << " after " << std::u16string(after).size();
            }
        }
    }
    // The empty text before every unit of a long string.
    ZvString s = s16(base);
    // A null needle acts as the empty one, giving one insertion before each of the 9000 units and
    // one at the end.
    s.replace(ZvString(), ZvString("<>"));
    EXPECT_EQ(u16(s), naiveReplace(base, u"", u"<>", CS));
    // Character replacement in batches.
    ZvString c = s16(base);
    c.replace(ZvChar('-'), ZvString("=="));
    EXPECT_EQ(u16(c), naiveReplace(base, u"-", u"==", CS));
}

TEST(ZvStringReplace, ArgumentsInsideTheString)
{
    // The whole text replaced inside itself.
    ZvString s("hello");
    // The needle is the string being edited, so it must keep its old content until the match has
    // been found and written.
    s.replace(s, ZvString("x"));
    EXPECT_EQ(s, ZvString("x"));

    ZvString t("abc");
    // "b" gives way to the text as it was before the call: "a", "abc", "c".
    t.replace(ZvString("b"), t);
    EXPECT_EQ(t, ZvString("aabcc"));

    // Raw pointers into the string over several batches: the engine copies
    // them before the string changes.
    std::u16string base;
    for (int i = 0; i < 2500; ++i)
        base += u"ab.";
    for (int alen : {1, 2, 3, 5}) {
        ZvString u = s16(base);
        // The pointer refers to the string's own data and is used only for the one call below,
        // since the edit may move or overwrite that data.
        const ZvChar *p = u.constData();
        // The needle is units 0 and 1, and the replacement starts at unit 1, so they overlap:
        // lengths 1, 2, 3 and 5 mean "b", "b.", "b.a" and "b.ab.". The text shrinks, keeps its
        // size and then grows.
        u.replace(p, 2, p + 1, alen); // "ab" -> units 1.. of the string itself
        EXPECT_EQ(u16(u), naiveReplace(base, u"ab", std::u16string_view(base).substr(1, size_t(alen)), CS))
            << "alen " << alen;
    }
    // The string itself as the replacement, over more than one batch.
    std::u16string small;
    for (int i = 0; i < 1100; ++i)
        small += u"ab.";
    ZvString big = s16(small);
    // Computed from the separate std::u16string, so the edits below cannot affect it. Each of the
    // 1100 dots becomes 3300 units, which with the 2200 letters makes 3632200 units.
    const std::u16string expected = naiveReplace(small, u".", small, CS);
    big.replace(ZvString("."), big);
    EXPECT_EQ(u16(big), expected);

    // The character form with the string itself as the replacement.
    ZvString self = s16(small);
    self.replace(ZvChar('.'), self);
    EXPECT_EQ(u16(self), expected);

    // A shared copy is not disturbed.
    const ZvString original = s16(base);
    // Two handles on one text: the edit through the copy has to leave the original as it was.
    ZvString copy = original;
    copy.replace(ZvString("ab"), ZvString("x"));
    EXPECT_EQ(u16(original), base);
}

TEST(ZvStringReplace, RandomAgainstNaive)
{
    std::mt19937 rng(5);
    const char16_t alphabet[] = u"aAbB";
    auto randomText = [&](int n) {
        std::u16string s;
        // The remainder is 4 although the array has five elements, because the literal ends in a
        // zero unit that must not be drawn.
        for (int i = 0; i < n; ++i)
            s += alphabet[rng() % 4];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        // One round in ten uses up to 4999 units, enough for many matches; the rest stay under 40
        // and hit the edges more often.
        const int len = round % 10 == 0 ? int(rng() % 5000) : int(rng() % 40);
        const std::u16string s = randomText(len);
        // Needles have 0 to 3 units and replacements 0 to 4, so the empty needle and plain removal
        // both come up.
        const std::u16string before = randomText(int(rng() % 4));
        const std::u16string after = randomText(int(rng() % 5));
        const Vela::CaseSensitivity cs = rng() % 2 ? CS : CI;
        ZvString z = s16(s);
        z.replace(s16(before), s16(after), cs);
        ASSERT_EQ(u16(z), naiveReplace(s, before, after, cs)) << "round " << round;
        // A one-unit needle also allows the character overload, which must agree with the same
        // plain loop.
        if (before.size() == 1) {
            ZvString c = s16(s);
            c.replace(ZvChar(before[0]), s16(after), cs);
            ASSERT_EQ(u16(c), naiveReplace(s, before, after, cs)) << "char round " << round;
        }
    }
}

} // namespace
