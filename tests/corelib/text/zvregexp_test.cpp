/*
 * Holds ZvRegExp to fixed results: how wildcards are converted, which patterns are refused and
 * with what message, where matches lie and what they capture, how copies and shared engines
 * behave, and how large patterns and long texts are kept in bounds. Most tests walk a table of C
 * strings, which zs and utf8 carry to and from ZvString. A search leaves its result in the object,
 * so indexIn or exactMatch has to run before matchedLength or the captures are read. One test does
 * its work in child processes, where eight threads make the first objects together.
 */
#include "text/zvregexp.h"
#include "text/zvregexp_p.h"
#include "text/zvstringlist.h"
#include "../threadsatonce.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

std::string utf8(const ZvString &s)
{
    // A temporary returned by toUtf8 lives to the end of the full expression, so the pointer stays
    // valid while the bytes are copied. Passing the size keeps zero bytes inside the text.
    return std::string(s.toUtf8().constData(), size_t(s.toUtf8().size()));
}

// The tables write non-ASCII text as UTF-8 bytes: "\xce\xb1" must become one character, or the
// IsGreek row of the match table would not get length 1.
ZvString zs(const char *s)
{
    return ZvString::fromUtf8(s);
}

// "(null)" marks a null capture, so null and empty are told apart.
std::vector<std::string> caps(const ZvRegExp &rx)
{
    std::vector<std::string> out;
    const ZvStringList l = rx.capturedTexts();
    for (int i = 0; i < l.size(); ++i)
        out.push_back(l.at(i).isNull() ? std::string("(null)") : utf8(l.at(i)));
    return out;
}

struct WildcardCase
{
    const char *wildcard;
    bool escaping;
    const char *regexp;
};

TEST(ZvRegExpSyntax, WildcardConversion)
{
    // Both columns are C++ literals, so backslashes count double: "a\\\\\\\\b" is a, four
    // backslashes and b, an expression that matches two backslashes. WildcardMatching checks that
    // same pair from the matching side.
    const WildcardCase cases[] = {
        { "*.cpp", false, ".*\\.cpp" },
        { "a?c", false, "a.c" },
        { "[!a]", false, "[!a]" },
        { "[]x]", false, "[]x]" },
        { "[^]x]", false, "[^]x]" },
        { "a\\b", false, "a\\\\\\\\b" },
        { "\\*", false, "\\\\\\*" },
        { "a\\b", true, "a\\\\b" },
        { "\\*", true, "\\*" },
        { "a\\", true, "a\\\\" },
        { "\\\\", true, "\\\\\\\\" },
        { "[a\\b]", false, "[a\\\\b]" },
        { "[abc", false, "[abc" },
        { "a(b)+c", false, "a\\(b\\)\\+c" },
        { "x$^{|}", false, "x\\$\\^\\{\\|\\}" },
        { "a\\.", false, "a\\\\\\\\\\." },
        // A run of stars is one star; an escaped star ends the run.
        { "a**b", false, "a.*b" },
        { "***", true, ".*" },
        { "\\**", true, "\\*.*" },
        { "\\**", false, "\\\\\\*.*" },
        { "*\\**", true, ".*\\*.*" },
    };
    for (const WildcardCase &c : cases) {
        EXPECT_EQ(utf8(VelaPrivate::wildcardToRegExp(zs(c.wildcard), c.escaping)), c.regexp)
                << c.wildcard << " escaping " << c.escaping;
    }
}

TEST(ZvRegExpSyntax, WildcardMatching)
{
    struct Case { const char *pattern; ZvRegExp::PatternSyntax syntax; const char *text; bool match; };
    // The same pattern text is read by the rules of its syntax: "\\*" asks for a backslash and a
    // star as PlainWildcard, but for a lone star as EscapingWildcard. LiteralText gives neither
    // the dot nor the star a meaning.
    const Case cases[] = {
        { "a\\b", ZvRegExp::PlainWildcard, "a\\\\b", true },
        { "a\\b", ZvRegExp::PlainWildcard, "a\\b", false },
        { "\\*", ZvRegExp::PlainWildcard, "\\*", true },
        { "\\*", ZvRegExp::EscapingWildcard, "*", true },
        { "\\*", ZvRegExp::EscapingWildcard, "x", false },
        { "a\\b", ZvRegExp::EscapingWildcard, "a\\b", true },
        { "a\\", ZvRegExp::EscapingWildcard, "a\\", true },
        { "[!a]", ZvRegExp::PlainWildcard, "!", true },
        { "[!a]", ZvRegExp::PlainWildcard, "b", false },
        { "*.cpp", ZvRegExp::PlainWildcard, "main.cpp", true },
        { "*.cpp", ZvRegExp::PlainWildcard, "main.cxx", false },
        { "a.b*", ZvRegExp::LiteralText, "a.b*", true },
        { "a.b*", ZvRegExp::LiteralText, "axbb", false },
    };
    for (const Case &c : cases) {
        ZvRegExp rx(zs(c.pattern), Vela::CaseSensitive, c.syntax);
        EXPECT_EQ(rx.exactMatch(zs(c.text)), c.match) << c.pattern << " on " << c.text;
    }
}

TEST(ZvRegExpSyntax, Escape)
{
    EXPECT_EQ(utf8(ZvRegExp::escape(zs("a.b*c"))), "a\\.b\\*c");
    // The hyphen stays as it is, so escaped text is meant for use outside brackets; placed inside
    // them, "a-b" would still be read as a range.
    EXPECT_EQ(utf8(ZvRegExp::escape(zs("a-b/#"))), "a-b/#");
    EXPECT_EQ(utf8(ZvRegExp::escape(zs("$()*+.?[\\]^{|}"))), "\\$\\(\\)\\*\\+\\.\\?\\[\\\\\\]\\^\\{\\|\\}");
}

struct ErrorCase
{
    const char *pattern;
    ZvRegExp::PatternSyntax syntax;
    const char *error; // nullptr: valid
};

TEST(ZvRegExpSyntax, ErrorMessages)
{
    // Limits are tested on both sides: 1024 repeats pass and 1025 fail, "\\0377" is 255 and passes
    // while "\\0400" is 256 and fails, "\\14" passes and "\\15" does not. "\\p{L}" fails in the
    // standard syntax because \p is just the letter p there, which leaves {L} as a malformed
    // interval.
    const ErrorCase cases[] = {
        { "", ZvRegExp::StandardRegExp, nullptr },
        { "a{3,2}", ZvRegExp::StandardRegExp, "invalid interval" },
        { "a{1025}", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        { "a{1024}", ZvRegExp::StandardRegExp, nullptr },
        { "a{2,}", ZvRegExp::StandardRegExp, nullptr },
        { "a{,2}", ZvRegExp::StandardRegExp, nullptr },
        { "a{}", ZvRegExp::StandardRegExp, nullptr },
        { "a{2", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        { "(?i)", ZvRegExp::StandardRegExp, "bad lookahead syntax" },
        { "(?", ZvRegExp::StandardRegExp, "bad lookahead syntax" },
        { "(?<=a)", ZvRegExp::StandardRegExp, "lookbehinds not supported, see VELABUG-2371" },
        { "(?:a)", ZvRegExp::StandardRegExp, nullptr },
        { "]", ZvRegExp::StandardRegExp, "missing left delim" },
        { "}", ZvRegExp::StandardRegExp, "missing left delim" },
        { "a)b", ZvRegExp::StandardRegExp, "missing left delim" },
        { "(a", ZvRegExp::StandardRegExp, "unexpected end" },
        { "[\\b]", ZvRegExp::StandardRegExp, "bad char class syntax" },
        { "[\\B]", ZvRegExp::StandardRegExp, "bad char class syntax" },
        { "[\\1]", ZvRegExp::StandardRegExp, "bad char class syntax" },
        { "[abc", ZvRegExp::StandardRegExp, "unexpected end" },
        { "[a-", ZvRegExp::StandardRegExp, "unexpected end" },
        { "\\", ZvRegExp::StandardRegExp, "unexpected end" },
        { "\\0400", ZvRegExp::StandardRegExp, "invalid octal value" },
        { "\\0377", ZvRegExp::StandardRegExp, nullptr },
        { "a**", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        { "a*?", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        { "+a", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        { "(*)", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        { "a|*", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        { "\\1", ZvRegExp::StandardRegExp, nullptr },
        { "\\14", ZvRegExp::StandardRegExp, nullptr },
        { "\\15", ZvRegExp::StandardRegExp, "met internal limit" },
        { "(?=a", ZvRegExp::StandardRegExp, "bad lookahead syntax" },
        { "(?=a{3,2})", ZvRegExp::StandardRegExp, "bad lookahead syntax" },
        { "\\p{Lu}", ZvRegExp::XmlSchemaRegExp, nullptr },
        { "\\p{Xy}", ZvRegExp::XmlSchemaRegExp, "invalid category" },
        { "\\p{IsNoSuchBlock}", ZvRegExp::XmlSchemaRegExp, "invalid category" },
        { "\\p{Abc}", ZvRegExp::XmlSchemaRegExp, "invalid category" },
        { "\\pL", ZvRegExp::XmlSchemaRegExp, "bad char class syntax" },
        { "\\p{L", ZvRegExp::XmlSchemaRegExp, "unexpected end" },
        { "\\p{L}", ZvRegExp::StandardRegExp, "bad repetition syntax" },
        // The first error wins.
        { "a{3,2}(", ZvRegExp::StandardRegExp, "invalid interval" },
        { "[abc", ZvRegExp::PlainWildcard, "unexpected end" },
    };
    for (const ErrorCase &c : cases) {
        ZvRegExp rx(zs(c.pattern), Vela::CaseSensitive, c.syntax);
        EXPECT_EQ(rx.isValid(), c.error == nullptr) << c.pattern;
        if (c.error)
            EXPECT_EQ(utf8(rx.errorString()), c.error) << c.pattern;
        else
            EXPECT_TRUE(rx.errorString().isNull()) << c.pattern;
    }
}

TEST(ZvRegExpSyntax, LookaheadLimit)
{
    // Thirteen lookaheads are accepted and the fourteenth is refused, although they stand side by
    // side: the limit counts them over the whole pattern, not by nesting.
    ZvString thirteen, fourteen;
    for (int i = 0; i < 13; ++i)
        thirteen += zs("(?=a)");
    fourteen = thirteen + zs("(?=a)");
    EXPECT_TRUE(ZvRegExp(thirteen).isValid());
    ZvRegExp rx(fourteen);
    EXPECT_FALSE(rx.isValid());
    EXPECT_EQ(utf8(rx.errorString()), "met internal limit");
}

// A row states one indexIn call from offset and its outcome; pos and len are both -1 when nothing
// matches. In caps the whole match comes first, then the groups in order. The defaults of the last
// two members let most rows leave them out.
struct MatchCase
{
    const char *pattern;
    const char *text;
    int offset;
    int pos;
    int len;
    std::vector<std::string> caps; // empty: not checked
    ZvRegExp::PatternSyntax syntax = ZvRegExp::StandardRegExp;
    Vela::CaseSensitivity cs = Vela::CaseSensitive;
};

TEST(ZvRegExpMatch, Table)
{
    using S = ZvRegExp::PatternSyntax;
    // The leftmost start wins first, then the longest match: "b|abc" gives all of "abc". Where
    // several splits have the same length, the row fixes one: "(a|ab)(c|bcd)(d*)" could take a,
    // bcd and nothing, but must take ab, c, d. A group that matched no characters reports null, as
    // in "(x*)y" on "y", and a group not used in the last round of a loop is null again, as in
    // "((a)|b)*" on "ab". An empty pattern matches at the end of the text, offset 3 of "abc", but
    // not past it.
    const MatchCase cases[] = {
        { "a+", "aaa", 0, 0, 3, { "aaa" } },
        { "b", "abc", 2, -1, -1, { "(null)" } },
        { "", "abc", 3, 3, 0, { "" } },
        { "", "abc", 4, -1, -1, { "(null)" } },
        { "a{0}", "abc", 0, 0, 0, {} },
        { "a{}b", "ab", 0, 1, 1, {} },
        { "\\bfoo\\b", "a foo b", 0, 2, 3, {} },
        { "\\bfoo\\b", "afoo", 0, -1, -1, {} },
        { "foo\\b", "foo", 0, 0, 3, {} },
        { "\\b", "", 0, -1, -1, {} },
        { "\\B", "", 0, 0, 0, {} },
        { "a(?=b)", "ab", 0, 0, 1, {} },
        { "a(?!b)", "ab", 0, -1, -1, {} },
        { "a(?!b)", "ac", 0, 0, 1, {} },
        { "(a+)b\\1", "aabaa", 0, 0, 5, { "aabaa", "aa" } },
        { "(x)?y", "y", 0, 0, 1, { "y", "(null)" } },
        { "(x*)y", "y", 0, 0, 1, { "y", "(null)" } },
        { "(a){3}", "aaa", 0, 0, 3, { "aaa", "a" } },
        { "(a|ab)(c|bcd)(d*)", "abcd", 0, 0, 4, { "abcd", "ab", "c", "d" } },
        { "b|abc", "abc", 0, 0, 3, {} },
        { "bc|a", "abc", 0, 0, 1, {} },
        { "$", "abc", 0, 3, 0, {} },
        { "a$", "aba", 0, 2, 1, {} },
        { ".", "\n", 0, 0, 1, {} },
        { "\\s", "\n", 0, 0, 1, {} },
        { "a\\0", "a", 0, -1, -1, {} },
        { "\\1", "abc", 0, 0, 0, {} },
        { "\\x41", "zA", 0, 1, 1, {} },
        { "\\0101", "zA", 0, 1, 1, {} },
        { "\\y", "xy", 0, 1, 1, {} },
        { "[]a]+", "x]a]", 0, 1, 3, {} },
        { "[a-]+", "x-a", 0, 1, 2, {} },
        { "[-a]+", "x-a", 0, 1, 2, {} },
        { "[z-a]+", "9az", 0, 1, 2, {} },
        { "[a-\\d]+", "x-a5", 0, 1, 3, {} },
        { "[\\d\\s]+", "x1 2", 0, 1, 3, {} },
        { "\\W+", "ab,;c", 0, 2, 2, {} },
        { "\\S+", " ab ", 0, 1, 2, {} },
        { "\\i", "i", 0, 0, 1, {} },
        { "\\i\\c*", "-9_a-b", 0, 1, 5, {}, S::XmlSchemaRegExp },
        { "\\p{Lu}+", "abCDe", 0, 2, 2, {}, S::XmlSchemaRegExp },
        { "\\P{L}+", "ab12c", 0, 2, 2, {}, S::XmlSchemaRegExp },
        { "\\p{IsGreek}", "a\xce\xb1", 0, 1, 1, {}, S::XmlSchemaRegExp },
        { "\\p{IsGothic}", "abc", 0, -1, -1, {}, S::XmlSchemaRegExp },
        { "(a)\\1", "aA", 0, 0, 2, {}, S::StandardRegExp, Vela::CaseInsensitive },
        { "[^a]", "A", 0, -1, -1, {}, S::StandardRegExp, Vela::CaseInsensitive },
        { "[a]", "A", 0, 0, 1, {}, S::StandardRegExp, Vela::CaseInsensitive },
        { "ABC", "xabc", 0, 1, 3, {}, S::StandardRegExp, Vela::CaseInsensitive },
        { "x*yz", "aaxxyz", 0, 2, 4, {} },
        { "(a*)*b", "aab", 0, 0, 3, {} },
        { "(a)*", "aaa", 0, 0, 3, { "aaa", "a" } },
        { "((a)|b)*", "ab", 0, 0, 2, { "ab", "b", "(null)" } },
        { "(a*)(a*)", "aa", 0, 0, 2, { "aa", "aa", "(null)" } },
        { "^b", "ab", 1, -1, -1, {} },
        { "^abc|x", "zzx", 0, 2, 1, {} },
        { "(^a|^b)c", "bc", 0, 0, 2, {} },
        { "a\\.b", "axb a.b", 0, 4, 3, {} },
    };
    for (const MatchCase &c : cases) {
        ZvRegExp rx(zs(c.pattern), c.cs, c.syntax);
        EXPECT_TRUE(rx.isValid()) << c.pattern << ": " << utf8(rx.errorString());
        EXPECT_EQ(rx.indexIn(zs(c.text), c.offset), c.pos) << c.pattern << " on " << c.text;
        EXPECT_EQ(rx.matchedLength(), c.len) << c.pattern << " on " << c.text;
        if (!c.caps.empty()) {
            EXPECT_EQ(caps(rx), c.caps) << c.pattern << " on " << c.text;
        }
    }
}

TEST(ZvRegExpMatch, CaretRules)
{
    // The b stands at index 1, where the search starts. By the string start rule a caret holds at
    // index 0 alone, so it fails there; by the search offset rule index 1 itself counts as the
    // start.
    ZvRegExp rx(zs("^b"));
    EXPECT_EQ(rx.indexIn(zs("ab"), 1, ZvRegExp::CaretAtStringStart), -1);
    EXPECT_EQ(rx.indexIn(zs("ab"), 1, ZvRegExp::CaretAtSearchOffset), 1);
    EXPECT_EQ(rx.indexIn(zs("ab"), 1, ZvRegExp::CaretMatchesNowhere), -1);
    EXPECT_EQ(rx.indexIn(zs("b"), 0, ZvRegExp::CaretMatchesNowhere), -1);
    // A value outside the three named rules must not act like CaretAtSearchOffset, which would
    // find the b at 1.
    EXPECT_EQ(rx.indexIn(zs("ab"), 1, ZvRegExp::CaretRule(7)), -1);
}

TEST(ZvRegExpMatch, NegativeOffsets)
{
    // A negative offset counts from the end: -1 on three characters becomes 2, where c is found,
    // while -5 becomes -2, still before the text, and finds nothing.
    ZvRegExp nonTrivial(zs("c|x"));
    EXPECT_EQ(nonTrivial.indexIn(zs("abc"), -1), 2);
    EXPECT_EQ(nonTrivial.indexIn(zs("abc"), -5), -1);
    // The text search counts a negative start from the end once more.
    ZvRegExp trivial(zs("b"));
    // Here -5 becomes -2 as above, then the text search adds the length again and starts at 1,
    // right on the b.
    EXPECT_EQ(trivial.indexIn(zs("abc"), -5), 1);
}

TEST(ZvRegExpMatch, MinimalAndExact)
{
    ZvRegExp rx(zs("a+"));
    rx.setMinimal(true);
    EXPECT_EQ(rx.indexIn(zs("aaa")), 0);
    EXPECT_EQ(rx.matchedLength(), 1);
    // With the minimal flag the match ends after the first a, so it does not cover the whole text
    // and the exact match fails.
    EXPECT_FALSE(rx.exactMatch(zs("aaa")));
    rx.setMinimal(false);
    EXPECT_TRUE(rx.exactMatch(zs("aaa")));

    ZvRegExp abc(zs("abc"));
    EXPECT_EQ(abc.matchedLength(), -1);
    EXPECT_FALSE(abc.exactMatch(zs("abd")));
    // After a failed exact match the length tells how far the text agreed: "ab" of "abd" makes 2.
    // Before any search it is -1.
    EXPECT_EQ(abc.matchedLength(), 2);
    EXPECT_TRUE(abc.exactMatch(zs("abc")));
    EXPECT_FALSE(abc.exactMatch(zs("abcd")));
}

TEST(ZvRegExpMatch, FoldedTextSearchForTrivialPatterns)
{
    // Trivial patterns use the folded text search, others the lower-case
    // mappings: final sigma and sigma fold together but do not lower together.
    const ZvString finalSigma = zs("\xcf\x82"), sigma = zs("\xcf\x83");
    EXPECT_EQ(ZvRegExp(sigma, Vela::CaseInsensitive).indexIn(finalSigma), 0);
    // The extra alternative x cannot match the text; it just makes the pattern non-trivial, which
    // moves the comparison to the lower-case mappings.
    EXPECT_EQ(ZvRegExp(sigma + zs("|x"), Vela::CaseInsensitive).indexIn(finalSigma), -1);
}

TEST(ZvRegExpObject, CapturesNullAndEmpty)
{
    ZvRegExp rx(zs("(a)(b)?"));
    EXPECT_EQ(rx.indexIn(zs("zz")), -1);
    // A failed search still yields one entry for the whole match and one for each group, all of
    // them null.
    EXPECT_EQ(caps(rx), (std::vector<std::string> { "(null)", "(null)", "(null)" }));
    EXPECT_TRUE(rx.cap(-1).isNull());
    EXPECT_TRUE(rx.cap(rx.captureCount() + 1).isNull());
    EXPECT_EQ(rx.indexIn(zs("xa")), 1);
    EXPECT_EQ(utf8(rx.cap(1)), "a");
    EXPECT_TRUE(rx.cap(2).isNull());

    // Braces are needed: with parentheses the line would declare a function that returns a
    // ZvRegExp.
    ZvRegExp empty{ ZvString() };
    EXPECT_EQ(empty.indexIn(zs("abc")), 0);
    EXPECT_FALSE(empty.cap(0).isNull());
    EXPECT_TRUE(empty.cap(0).isEmpty());
}

TEST(ZvRegExpObject, CopiesKeepResults)
{
    // The source lives on the heap so that it can be deleted before the copies are read. Its
    // failed search in between would show up in them if they shared its match state.
    ZvRegExp *src = new ZvRegExp(zs("(b+)"));
    EXPECT_EQ(src->indexIn(zs("abbc")), 1);
    ZvRegExp copy(*src);
    ZvRegExp assigned;
    assigned = *src;
    EXPECT_EQ(src->indexIn(zs("zzzz")), -1);
    delete src;
    for (const ZvRegExp *rx : { &copy, &assigned }) {
        EXPECT_EQ(rx->matchedLength(), 2);
        EXPECT_EQ(caps(*rx), (std::vector<std::string> { "bb", "bb" }));
    }
}

TEST(ZvRegExpObject, EqualityAndSetters)
{
    ZvRegExp a(zs("x")), b(zs("x"));
    EXPECT_TRUE(a == b);
    b.setMinimal(true);
    EXPECT_FALSE(a == b);
    b.setMinimal(false);
    // Another non-zero value changes nothing, not even the stored value.
    b.setCaseSensitivity(Vela::CaseSensitivity(2));
    EXPECT_TRUE(a == b);
    b.setCaseSensitivity(Vela::CaseInsensitive);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(b.indexIn(zs("aX")), 1);
    b.setPattern(zs("y"));
    // Changing the pattern keeps the case mode set before, so y still finds the Y.
    EXPECT_EQ(b.indexIn(zs("aY")), 1);
    EXPECT_TRUE(ZvRegExp().isEmpty());
    EXPECT_FALSE(a.isEmpty());
}

// The store is observed through the engines themselves: objects with one key
// hold one engine, and a released short pattern comes back from the idle pool.
struct EngineProbe
{
    // Reads the first pointer inside the object, then the first pointer in what that points to,
    // and takes it for the engine. This holds while ZvRegExp begins with the pointer to its data
    // and that data begins with the engine pointer; moving either member breaks the probe, not the
    // class. The result serves for comparing addresses and is not to be dereferenced.
    static const void *engineOf(const ZvRegExp &rx)
    {
        return *reinterpret_cast<void *const *>(*reinterpret_cast<void *const *>(&rx));
    }
};

TEST(ZvRegExpObject, EngineStoreSharing)
{
    const ZvString pattern = zs("sh(a)red[0-9]");
    // Outlives the objects of the block below, so that the address can be compared once they have
    // released the engine.
    const void *first;
    {
        ZvRegExp a(pattern), b(pattern);
        first = EngineProbe::engineOf(a);
        EXPECT_EQ(first, EngineProbe::engineOf(b));
        ZvRegExp c(pattern, Vela::CaseInsensitive);
        EXPECT_NE(first, EngineProbe::engineOf(c));
        // The syntax is part of the key as well, even for a pattern text that is the same in both.
        ZvRegExp d(pattern, Vela::CaseSensitive, ZvRegExp::GreedyRegExp);
        EXPECT_NE(first, EngineProbe::engineOf(d));
    }
    ZvRegExp again(pattern);
    EXPECT_EQ(first, EngineProbe::engineOf(again));

    // Engines of patterns of 388 units or more are not kept when idle: the
    // next object compiles a fresh one (its address may repeat, its state is
    // checked through a working match).
    const ZvString longPattern = ZvString(400, ZvChar('q'));
    {
        ZvRegExp l(longPattern);
        EXPECT_EQ(l.indexIn(ZvString(401, ZvChar('q'))), 0);
    }
    ZvRegExp l2(longPattern);
    EXPECT_EQ(l2.indexIn(zs("q") + longPattern), 0);
}

// In a fresh process: threads released together make the first objects, so
// the engine store is made while they all ask for it; then they share, keep
// idle and take back the same engines. Ends with 0 when every match held.
[[noreturn]] void objectsOnThreadsAtOnce()
{
    struct Case
    {
        const char *pattern;
        const char *text;
        int at;
    } const cases[] = {
        { "sh(a)red[0-9]", "a shared7 engine", 2 },
        { "(\\w+)@(\\w+)", "mail: someone@example", 6 },
        { "x*y", "xxxy", 0 },
        { "[^;]+;", "one;two", 0 },
    };
    constexpr int caseCount = int(std::size(cases));
    std::atomic<int> wrong { 0 };
    threadtest::runOnThreadsAtOnce(8, [&](int t) {
        for (int i = 0; i < 300; ++i) {
            // Adding the thread number staggers the four patterns, so at any given i two of the
            // eight threads are due the same pattern and the others different ones. The lambda
            // uses cases and wrong by reference, so both must outlive the threads.
            const Case &c = cases[(t + i) % caseCount];
            ZvRegExp rx(zs(c.pattern));
            // Copied before any search, so both objects search on their own; both go away at the
            // end of the round, which hands the engine back to the store.
            const ZvRegExp copy = rx;
            if (rx.indexIn(zs(c.text)) != c.at || copy.indexIn(zs(c.text)) != c.at)
                wrong.fetch_add(1);
        }
    });
    // A failed expectation in the child would not reach the parent's results, so the exit code
    // carries the outcome.
    std::exit(wrong.load() == 0 ? 0 : 1);
}

TEST(ZvRegExpObjectDeathTest, ObjectsOnThreadsAtOnceShareTheStore)
{
    // In this style googletest runs the test binary anew for the child, so no earlier test has
    // made the engine store there. Each of the 20 rounds thus gets one more chance at the race on
    // first use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The last argument is matched against what the child writes to stderr: it must stay
        // silent, warnings included.
        EXPECT_EXIT(objectsOnThreadsAtOnce(), ::testing::ExitedWithCode(0), "^$");
    }
}

TEST(ZvRegExpLimits, PathologicalPatterns)
{
    const ZvString as(5000, ZvChar('a'));
    ZvRegExp rx(zs("(a*)*b"));
    EXPECT_TRUE(rx.exactMatch(as + zs("b")));
    EXPECT_FALSE(rx.exactMatch(as));
    EXPECT_EQ(rx.indexIn(as), -1);

    // 300 levels of plain groups, and of lookaheads further down, must end in an error message
    // instead of exhausting the stack.
    ZvString deep;
    for (int i = 0; i < 300; ++i)
        deep += zs("(");
    deep += zs("a");
    for (int i = 0; i < 300; ++i)
        deep += zs(")");
    ZvRegExp nested(deep);
    EXPECT_FALSE(nested.isValid());
    EXPECT_EQ(utf8(nested.errorString()), "met internal limit");

    ZvString deepLookahead;
    for (int i = 0; i < 300; ++i)
        deepLookahead += zs("(?=");
    for (int i = 0; i < 300; ++i)
        deepLookahead += zs(")");
    ZvRegExp nestedLookahead(deepLookahead);
    EXPECT_EQ(utf8(nestedLookahead.errorString()), "met internal limit");

    // Each count is within the 1024 allowed, but nested counts multiply: "(a{1000}){1000}" stands
    // for a million copies of a. Repeated empty groups are refused too, though they match no
    // characters.
    const char *tooBig[] = { "(a{1000}){1000}", "((a{100}){100}){100}", "((){1000}){1000}",
                             "(((?:){1000}){1000}){1000}", "(a?){1000}(b?){1000}(c?){1000}" };
    for (const char *p : tooBig) {
        ZvRegExp big(zs(p));
        EXPECT_FALSE(big.isValid()) << p;
        EXPECT_EQ(utf8(big.errorString()), "met internal limit") << p;
    }
    // The product here is 10,000, which the limit still lets through, and the match needs exactly
    // that many characters.
    ZvRegExp fine(zs("(a{100}){100}"));
    EXPECT_TRUE(fine.isValid());
    EXPECT_TRUE(fine.exactMatch(ZvString(10000, ZvChar('a'))));
    EXPECT_EQ(utf8(ZvRegExp(zs("a{1025}")).errorString()), "bad repetition syntax");

    // Failing nested lookaheads do not compile their tails again and again.
    ZvString brokenLookaheads;
    // If each level compiled its tail twice on failure, 60 levels would mean about 2^60 passes and
    // the test would not end.
    for (int i = 0; i < 60; ++i)
        brokenLookaheads += zs("(?=");
    brokenLookaheads += zs("[");
    EXPECT_FALSE(ZvRegExp(brokenLookaheads).isValid());
}

ZvString repeated(const char *piece, int times)
{
    ZvString out;
    for (int i = 0; i < times; ++i)
        out += zs(piece);
    return out;
}

// Small valid patterns that used to run for minutes, or to give up on
// ordinary texts of a few KB: each now ends at once with its result; only a
// back-reference may still end as no match with one warning naming the
// pattern (where its step budget is spent). The whole table runs in milliseconds; the limit is generous
// so that a loaded machine or a sanitizer build cannot fail it.
TEST(ZvRegExpLimits, MatchingTimeIsBounded)
{
    using S = ZvRegExp::PatternSyntax;
    struct Case
    {
        const char *name;
        ZvString pattern;
        S syntax;
        ZvString text;
        bool exact;     // exactMatch instead of indexIn
        int result;     // indexIn's position, or exactMatch's 0 or 1
        int length;     // matchedLength afterwards
        bool givesUp;   // the warning is expected
    };
    const ZvString as200(200, ZvChar('a'));
    const ZvString as1000(1000, ZvChar('a'));
    const ZvString as3000(3000, ZvChar('a'));
    const ZvString qs(100000, ZvChar('q'));
    const ZvString as4000(4000, ZvChar('a'));
    // Positions follow from the text: 1293 a and "cab" put the c at 1293, so "a+b" matches at 1294
    // with length 2. "(w+ ?)*$" finds nothing before the end of its 6001 characters but the empty
    // match there. In an exact row, result is 0 or 1, and length after a failure is how far the
    // text agreed, 4000 for the stars.
    const Case cases[] = {
        // Repeating a loop that may match nothing matches what the loop does.
        { "(?:a*){1000}b", zs("(?:a*){1000}b"), S::StandardRegExp, as200, false, -1, -1, false },
        { "(?:a*){1000}b, found", zs("(?:a*){1000}b"), S::StandardRegExp, as200 + zs("b"), false, 0, 201, false },
        // No b anywhere: one pass over the text says so.
        { "(a*) x100 then b", repeated("(a*)", 100) + zs("b"), S::StandardRegExp, as1000, false, -1, -1, false },
        { "(.*)*x", zs("(.*)*x"), S::StandardRegExp, qs, false, -1, -1, false },
        { "(.*)*x, found", zs("(.*)*x"), S::StandardRegExp, qs + zs("x"), false, 0, 100001, false },
        // Paths that live across the text: every start is carried in one pass.
        { "a+b on 1,293 a", zs("a+b"), S::StandardRegExp, ZvString(1293, ZvChar('a')) + zs("cab"), false, 1294, 2,
          false },
        { "a+b on 5,000 a", zs("a+b"), S::StandardRegExp, ZvString(5000, ZvChar('a')) + zs("cab"), false, 5001, 2,
          false },
        { "[ ]+$", zs("[ ]+$"), S::StandardRegExp, ZvString(3000, ZvChar(' ')) + zs("x  "), false, 3001, 2, false },
        { "[a-z]*\\.o", zs("[a-z]*\\.o"), S::StandardRegExp, ZvString(8000, ZvChar('q')) + zs("!x.o"), false, 8001,
          3, false },
        { "(a|b)*c", zs("(a|b)*c"), S::StandardRegExp, repeated("ab", 2000) + zs("xbc"), false, 4001, 2, false },
        { "([a-z]+,)*z", zs("([a-z]+,)*z"), S::StandardRegExp, repeated("abc,", 1000) + zs("!y,z"), false, 4001, 3,
          false },
        { "(w+ ?)*$", zs("(w+ ?)*$"), S::StandardRegExp, repeated("ww ", 2000) + zs("!"), false, 6001, 0, false },
        { "(?=a*b) on 100,000 a", zs("a(?=a*b)"), S::StandardRegExp, ZvString(100000, ZvChar('a')), false, -1, -1,
          false },
        { "(?=a*b) on 100,000 a, found", zs("a(?=a*b)"), S::StandardRegExp, ZvString(100000, ZvChar('a')) + zs("b"),
          false, 0, 1, false },
        // A back-reference needs the scan by start positions: its budget ends it.
        { "(a*)*\\1b", zs("(a*)*\\1b"), S::StandardRegExp, as3000, false, -1, -1, true },
        { "(a*)*\\1b, short", zs("(a*)*\\1b"), S::StandardRegExp, zs("aab"), false, 0, 3, false },
        // ... also when it is reached through a lookahead.
        { "(?=(a*)*\\1b)", zs("(?=(a*)*\\1b)"), S::StandardRegExp, as3000, false, -1, -1, true },
        // A run of stars is one star.
        { "1,400 stars then b", repeated("*", 1400) + zs("b"), S::PlainWildcard, as4000, true, 0, 4000, false },
        { "1,400 stars then b, found", repeated("*", 1400) + zs("b"), S::EscapingWildcard, as4000 + zs("b"), true,
          1, 4001, false },
    };
    for (const Case &c : cases) {
        ZvRegExp rx(c.pattern, Vela::CaseSensitive, c.syntax);
        ASSERT_TRUE(rx.isValid()) << c.name;
        const auto start = std::chrono::steady_clock::now();
        // Capture starts after the pattern is compiled, so it holds just what matching prints.
        // googletest allows one stderr capture at a time; nothing may leave the loop body before
        // it is collected below.
        testing::internal::CaptureStderr();
        const int result = c.exact ? int(rx.exactMatch(c.text)) : rx.indexIn(c.text);
        const std::string err = testing::internal::GetCapturedStderr();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(rx.matchedLength(), c.length) << c.name;
        EXPECT_LT(seconds, 10.0) << c.name;
        // The warning shows at most 100 characters of the pattern, followed by dots when it is
        // longer.
        const std::string shown = utf8(c.pattern.left(100)) + (c.pattern.length() > 100 ? "..." : "");
        const std::string warning = "ZvRegExp: matching gave up (met internal limit) on the pattern \"" + shown + "\"\n";
        // Rows not expected to give up must print nothing at all, so a search that ran out of
        // budget cannot pass as a plain "no match".
        EXPECT_EQ(err, c.givesUp ? warning : std::string()) << c.name;
    }
}

// Collapsing a repeated loop keeps the captures around it.
TEST(ZvRegExpLimits, CollapsedLoopsKeepCaptures)
{
    // From index 1 the first group takes both a, which leaves the second with nothing and so null.
    // The b loops then take two of the three b, as the last group needs one.
    ZvRegExp rx(zs("((?:a*){3})(a*)(?:(?:b*)+)(b)"));
    ASSERT_EQ(rx.indexIn(zs("xaabbb")), 1);
    EXPECT_EQ(caps(rx), (std::vector<std::string> { "aabbb", "aa", "(null)", "b" }));
    // Thirty loops of five rounds can share out three x in a great many ways, yet the match must
    // simply span all four characters.
    ZvRegExp longPattern(repeated("(?:x*){5}", 30) + zs("y"));
    EXPECT_EQ(longPattern.indexIn(zs("xxxy")), 0);
    EXPECT_EQ(longPattern.matchedLength(), 4);
}

} // namespace
