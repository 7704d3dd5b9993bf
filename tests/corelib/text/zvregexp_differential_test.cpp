// Whole-match position and length against the C library's POSIX matcher
// (leftmost-longest too) on random patterns of the subset both read alike,
// and wildcards against fnmatch.
#include "text/zvregexp.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <regex.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// No back-references, \b \B \d \s \w, lookaheads, bracket backslashes or
// [:..:], a**, () or counts above 1024.
class PatternGenerator
{
public:
    explicit PatternGenerator(unsigned seed) : rng(seed) {}

    std::string expression(int depth)
    {
        std::string s = term(depth);
        while (pick(5) == 0)
            s += "|" + term(depth);
        return s;
    }

private:
    // One to three factors make a term, so no alternative is ever empty and neither "()" nor
    // "a||b" can come out.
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
        switch (pick(8)) {
        case 0: return s + "*";
        case 1: return s + "+";
        case 2: return s + "?";
        case 3: return s + "{" + std::to_string(pick(3)) + "," + std::to_string(2 + pick(2)) + "}";
        default: return s;
        }
    }
    std::string atom(int depth)
    {
        // Groups sit at 7 and 8, out of reach at depth 0, where pick(7) stops at 6; with depth - 1
        // passed down, this is what ends the recursion. Values 3 to 6 give a single letter.
        switch (pick(depth > 0 ? 9 : 7)) {
        case 0: return ".";
        case 1: return pick(2) ? "[ab]" : "[^a]";
        case 2: return "[a-c]";
        case 7:
        case 8: return "(" + expression(depth - 1) + ")";
        default: return std::string(1, "abc"[pick(3)]);
        }
    }
    int pick(int n) { return int(rng() % unsigned(n)); }

    std::mt19937 rng;
};

// Zero to eleven characters. No pattern names d, which just "." and "[^a]" accept, so it breaks up
// runs of the other letters.
std::string randomText(std::mt19937 &rng)
{
    std::string t;
    const int n = int(rng() % 12);
    for (int i = 0; i < n; ++i)
        t += "abcd"[rng() % 4];
    return t;
}

TEST(ZvRegExpDifferential, AgainstRegexec)
{
    PatternGenerator gen(12345);
    std::mt19937 rng(678);
    int compared = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        // Anchors only where both read them alike: at the ends.
        std::string pattern = gen.expression(2);
        // The parentheses make the anchor hold for each alternative: "a|b" becomes "^(a|b)", where
        // "^a|b" would tie down a alone. At multiples of 35 both anchors are added.
        if (iter % 5 == 0)
            pattern = "^(" + pattern + ")";
        if (iter % 7 == 0)
            pattern = "(" + pattern + ")$";
        regex_t posix;
        if (regcomp(&posix, pattern.c_str(), REG_EXTENDED) != 0)
            continue;
        const ZvRegExp rx(ZvString::fromLatin1(pattern.c_str()), Vela::CaseSensitive, ZvRegExp::GreedyRegExp);
        ASSERT_TRUE(rx.isValid()) << pattern;
        for (int k = 0; k < 4; ++k) {
            const std::string text = randomText(rng);
            regmatch_t m[1];
            // m[0] is filled on a match alone, so its offsets are read under found; rm_eo is one
            // past the end, so offsets 2 and 5 mean length 3.
            const bool found = regexec(&posix, text.c_str(), 1, m, 0) == 0;
            const int pos = rx.indexIn(ZvString::fromLatin1(text.c_str()));
            ASSERT_EQ(pos, found ? int(m[0].rm_so) : -1) << "pattern " << pattern << " text " << text;
            if (found) {
                ASSERT_EQ(rx.matchedLength(), int(m[0].rm_eo - m[0].rm_so)) << "pattern " << pattern << " text " << text;
            }
            ++compared;
        }
        regfree(&posix);
    }
    // Skipped patterns must not hollow out the test: with four texts each, at least 1251 of the
    // 3000 patterns have to compile.
    EXPECT_GT(compared, 5000);
}

// Texts of 1 to 64 KB (their lengths spread evenly over the powers of two):
// existence and position only, as POSIX lengths and captures follow rules of
// their own on long texts too; half the texts hold the only possible match
// at their very end.
TEST(ZvRegExpDifferential, LongTextsAgainstRegexec)
{
    PatternGenerator gen(9876);
    std::mt19937 rng(5432);
    int compared = 0;
    for (int iter = 0; iter < 300; ++iter) {
        std::string pattern = gen.expression(2);
        // The random text holds no x, so the x appended to pattern and text in the odd rounds
        // leaves the last character as the one place a match can end.
        const bool atEnd = iter % 2 == 1;
        if (atEnd)
            pattern = "(" + pattern + ")x";
        regex_t posix;
        if (regcomp(&posix, pattern.c_str(), REG_EXTENDED) != 0)
            continue;
        const ZvRegExp rx(ZvString::fromLatin1(pattern.c_str()), Vela::CaseSensitive, ZvRegExp::GreedyRegExp);
        ASSERT_TRUE(rx.isValid()) << pattern;
        // The exponent runs from 0 to 6 in steps of a thousandth: 0 gives 1024 characters, 3 gives
        // 8192 and 6 gives 65536.
        const int length = int(1024.0 * std::pow(2.0, double(rng() % 6001) / 1000.0));
        std::string text;
        for (int i = 0; i < length; ++i)
            text += "abcd"[rng() % 4];
        if (atEnd)
            text += 'x';
        regmatch_t m[1];
        const bool found = regexec(&posix, text.c_str(), 1, m, 0) == 0;
        const int pos = rx.indexIn(ZvString::fromLatin1(text.c_str(), int(text.size())));
        ASSERT_EQ(pos, found ? int(m[0].rm_so) : -1) << "pattern " << pattern << " text length " << text.size();
        regfree(&posix);
        ++compared;
    }
    EXPECT_GT(compared, 250);
}

TEST(ZvRegExpDifferential, WildcardsAgainstFnmatch)
{
    std::mt19937 rng(4321);
    // A piece such as "[!a]" cannot join this list, as the two sides read it differently: fnmatch
    // negates the set, while PlainWildcard takes ! as a member. Here +, (, $ and ^ must come out
    // as literal characters.
    const char *pieces[] = { "*", "?", "a", "b", ".", "[ab]", "[a-c]", "[]a]", "x", "+", "(", "$", "^" };
    for (int iter = 0; iter < 3000; ++iter) {
        std::string pattern;
        const int n = 1 + int(rng() % 5);
        for (int i = 0; i < n; ++i)
            pattern += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
        ZvRegExp rx(ZvString::fromLatin1(pattern.c_str()), Vela::CaseSensitive, ZvRegExp::PlainWildcard);
        ASSERT_TRUE(rx.isValid()) << pattern;
        for (int k = 0; k < 4; ++k) {
            std::string text;
            const int tn = int(rng() % 8);
            for (int i = 0; i < tn; ++i)
                text += "abx.]+($^"[rng() % 9];
            // Without flags fnmatch tests the whole string and gives slash and a leading dot no
            // special role, hence exactMatch on the other side.
            const bool expected = fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
            ASSERT_EQ(rx.exactMatch(ZvString::fromLatin1(text.c_str())), expected)
                    << "wildcard " << pattern << " text " << text;
        }
    }
}

} // namespace
