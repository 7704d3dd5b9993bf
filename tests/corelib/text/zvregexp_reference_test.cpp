// The one-pass search against the reference copy of the matcher that tried
// start positions one by one (refregexp/): position, length and every
// capture, on random patterns with groups, word boundaries, lookaheads,
// carets and dollars, in both case modes and with the minimal flag, over
// short texts and texts of 1 to 64 KB; and the cases that used to give up.
#include "refregexp/zvrefregexp.h"
#include "text/zvregexp.h"
#include "text/zvstringlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// Patterns of the standard syntax; back-references only in the short ones
// (they keep the scan by start positions, on a budget).
class PatternGenerator
{
public:
    PatternGenerator(unsigned seed, bool shortLived) : rng(seed), shortLived(shortLived) {}

    std::string expression(int depth)
    {
        std::string s = term(depth);
        while (pick(4) == 0)
            s += "|" + term(depth);
        return s;
    }

private:
    std::string term(int depth)
    {
        std::string s;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            s += factor(depth);
        return s;
    }
    std::string factor(int depth)
    {
        std::string s = atom(depth);
        switch (pick(9)) {
        case 0: return s + "*";
        case 1: return s + "+";
        case 2: return s + "?";
        case 3: return s + "{" + std::to_string(pick(3)) + "," + std::to_string(2 + pick(2)) + "}";
        case 4: return pick(2) ? s + "{2}" : s;
        default: return s;
        }
    }
    std::string atom(int depth)
    {
        // Short-lived patterns have no atom that passes a "d", so that the
        // reference's cost per start position stays small on long texts.
        const int n = depth > 0 ? (shortLived ? 16 : 17) : 11;
        switch (pick(n)) {
        case 0: return shortLived ? "[abc]" : ".";
        case 1: return pick(2) ? "[ab]" : (shortLived ? "[^ad]" : "[^a]");
        case 2: return "[a-c]";
        case 3: return pick(2) ? "\\b" : "\\B";
        case 4: return pick(4) ? "" : (pick(2) ? "^" : "$");
        case 11:
        case 12: return "(" + expression(depth - 1) + ")";
        case 13: return "(?:" + expression(depth - 1) + ")";
        case 14: return std::string(pick(2) ? "(?=" : "(?!") + expression(depth - 1) + ")";
        case 15: return "(" + expression(depth - 1) + ")";
        case 16: return "\\1"; // keeps the scan by start positions, on its budget
        default: return std::string(1, "abcA "[pick(5)]);
        }
    }
    int pick(int n) { return int(rng() % unsigned(n)); }

    std::mt19937 rng;
    bool shortLived;
};

std::string randomText(std::mt19937 &rng, int length, bool withBreaks)
{
    std::string t;
    t.reserve(size_t(length));
    for (int i = 0; i < length; ++i) {
        if (withBreaks && rng() % 40 == 0)
            t += 'd';
        else
            t += "abcA "[rng() % 5];
    }
    return t;
}

std::string utf8(const ZvString &s)
{
    return std::string(s.toUtf8().constData(), size_t(s.toUtf8().size()));
}

std::string capsOf(const ZvStringList &l)
{
    std::string out;
    for (int i = 0; i < l.size(); ++i)
        out += (l.at(i).isNull() ? std::string("(null)") : "[" + utf8(l.at(i)) + "]") + " ";
    return out;
}

// Compares one search (and the exact match) of both engines.
void compare(const std::string &pattern, const std::string &text, bool caseless, bool minimal, int offset,
             ZvRegExp::CaretRule caret)
{
    const Vela::CaseSensitivity cs = caseless ? Vela::CaseInsensitive : Vela::CaseSensitive;
    const ZvString p = ZvString::fromLatin1(pattern.c_str());
    const ZvString t = ZvString::fromLatin1(text.c_str(), int(text.size()));
    ZvRegExp rx(p, cs);
    ZvRefRegExp ref(p, cs);
    rx.setMinimal(minimal);
    ref.setMinimal(minimal);
    ASSERT_EQ(rx.isValid(), ref.isValid()) << pattern;
    const std::string what = "pattern " + pattern + " text length " + std::to_string(text.size())
            + (text.size() < 200 ? " text " + text : std::string()) + (caseless ? " caseless" : "")
            + (minimal ? " minimal" : "") + " offset " + std::to_string(offset) + " caret "
            + std::to_string(int(caret));
    const int got = rx.indexIn(t, offset, caret);
    const int expected = ref.indexIn(t, offset, ZvRefRegExp::CaretRule(int(caret)));
    ASSERT_EQ(got, expected) << what;
    ASSERT_EQ(rx.matchedLength(), ref.matchedLength()) << what;
    ASSERT_EQ(capsOf(rx.capturedTexts()), capsOf(ref.capturedTexts())) << what;
    if (text.size() < 2000) {
        ASSERT_EQ(rx.exactMatch(t), ref.exactMatch(t)) << what;
        ASSERT_EQ(rx.matchedLength(), ref.matchedLength()) << what;
        ASSERT_EQ(capsOf(rx.capturedTexts()), capsOf(ref.capturedTexts())) << what;
    }
}

TEST(ZvRegExpReference, ShortTexts)
{
    PatternGenerator gen(2718, false);
    std::mt19937 rng(31415);
    for (int iter = 0; iter < 6000; ++iter) {
        const std::string pattern = gen.expression(2);
        for (int k = 0; k < 3; ++k) {
            const std::string text = randomText(rng, int(rng() % 14), false);
            const int offset = int(rng() % 3);
            compare(pattern, text, rng() % 4 == 0, rng() % 3 == 0, offset, ZvRegExp::CaretRule(rng() % 3));
            if (HasFatalFailure())
                return;
        }
    }
}

// Texts of 1 to 64 KB, their lengths spread evenly over the powers of two.
TEST(ZvRegExpReference, LongTexts)
{
    PatternGenerator gen(1618, true);
    std::mt19937 rng(2024);
    for (int iter = 0; iter < 120; ++iter) {
        const std::string pattern = gen.expression(2);
        const int length = int(1024.0 * std::pow(2.0, double(rng() % 6001) / 1000.0));
        std::string text = randomText(rng, length, true);
        compare(pattern, text, rng() % 4 == 0, rng() % 3 == 0, 0, ZvRegExp::CaretAtStringStart);
        if (HasFatalFailure())
            return;
        // The same with the only possible match at the very end.
        text.back() = 'd';
        compare(pattern + "d$", text, false, false, int(rng() % 100), ZvRegExp::CaretAtStringStart);
        if (HasFatalFailure())
            return;
    }
}

// Patterns whose paths live across the whole text, where the one-by-one
// scan costs the square of the length (kept to a few KB for the reference).
TEST(ZvRegExpReference, LongLivedPaths)
{
    struct Case
    {
        const char *pattern;
        const char *unit;
        int count;
        const char *tail;
    };
    const Case cases[] = {
        { "a+b", "a", 1293, "cab" },
        { "a+b", "a", 5000, "cab" },
        { "[ ]+$", " ", 3000, "x  " },
        { "[a-z]*\\.o", "q", 8000, "!x.o" },
        { "(a|b)*c", "ab", 2000, "xbc" },
        { "([a-z]+,)*z", "abc,", 1000, "!y,z" },
        { "(w+ ?)*$", "ww ", 1500, "!" },
        { "(a+)(b?)(?=c)", "a", 3000, "dac" },
        { "\\b(a+)\\b", "a", 3000, "-a" },
    };
    for (const Case &c : cases) {
        std::string text;
        for (int i = 0; i < c.count; ++i)
            text += c.unit;
        text += c.tail;
        for (int minimal = 0; minimal < 2; ++minimal) {
            compare(c.pattern, text, false, minimal != 0, 0, ZvRegExp::CaretAtStringStart);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
