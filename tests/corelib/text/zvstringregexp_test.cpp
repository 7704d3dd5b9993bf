/*
 * Runs a regular expression through the string operations that accept one, namely search, replace,
 * split, section and list filtering, and compares the outcomes with literal expectations. Small
 * helpers build patterns from UTF-8 and turn results back into std::string, so a failed comparison
 * prints readable text. The replacement tests also ask for the resulting length first and hold it
 * against the text that is then produced.
 */
#include "text/zvregexp.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const ZvString &s)
{
    // The array is named so that its buffer outlives the copy below; the explicit size keeps a
    // zero byte inside the text from ending that copy early.
    const ZvByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

std::vector<std::string> texts(const ZvStringList &l)
{
    std::vector<std::string> out;
    for (int i = 0; i < l.size(); ++i)
        out.push_back(utf8(l.at(i)));
    return out;
}

ZvRegExp rx(const char *p)
{
    return ZvRegExp(ZvString::fromUtf8(p));
}

TEST(ZvStringRegExp, IndexOfConstLeavesCaptures)
{
    const ZvString s = ZvString::fromUtf8("xaby");
    ZvRegExp e = rx("(a)(b)");
    EXPECT_EQ(e.indexIn(ZvString::fromUtf8("zab")), 1);
    // Through a const reference the search has no way to store its result in the expression, so
    // the match last made by indexIn() must still be readable below.
    const ZvRegExp &ce = e;
    EXPECT_EQ(s.indexOf(ce), 1);
    EXPECT_EQ(e.indexIn(ZvString::fromUtf8("zzab")), 2);
    EXPECT_EQ(s.indexOf(ce, 0), 1);
    EXPECT_EQ(utf8(e.cap(0)), "ab");
    EXPECT_EQ(e.matchedLength(), 2);
    // A non-const expression does receive the result: in "abbb" the run of b starts at 1 and is
    // three units long, which matchedLength() then reports.
    ZvRegExp other = rx("b+");
    EXPECT_EQ(ZvString::fromUtf8("abbb").indexOf(other, 0), 1);
    EXPECT_EQ(other.matchedLength(), 3);
    EXPECT_TRUE(s.contains(rx("a.y")));
    EXPECT_FALSE(s.contains(rx("^a")));
}

TEST(ZvStringRegExp, Replace)
{
    struct Case { const char *text; const char *pattern; const char *after; const char *result; };
    // "(a)(b)" has two groups, so "\\3" stays as literal text, and so does "\\0". Where x* finds
    // no x it still matches the empty text, at 0, 1, 2 and 3 of "abc", hence four dashes.
    const Case cases[] = {
        { "xaby", "(a)(b)", "[\\2\\1]", "x[ba]y" },
        { "xaby", "(a)(b)", "\\3", "x\\3y" },
        { "abc", "x*", "-", "-a-b-c-" },
        { "", "x*", "-", "-" },
        { "", "x", "-", "" },
        { "aaa", "^a", "b", "baa" },
        { "abab", "(a)", "<\\1\\1>", "<aa>b<aa>b" },
        { "abab", "(a)", "\\0", "\\0b\\0b" },
        { "a.b.c", "\\.", "::", "a::b::c" },
    };
    for (const Case &c : cases) {
        ZvString s = ZvString::fromUtf8(c.text);
        // The length is known before the text is built.
        const zvint64 length = s.replacedLength(rx(c.pattern), ZvString::fromUtf8(c.after));
        // This edits s in place, so the length has to be asked for first; afterwards the pattern
        // would run over the new text.
        s.replace(rx(c.pattern), ZvString::fromUtf8(c.after));
        EXPECT_EQ(utf8(s), c.result) << c.text << " / " << c.pattern;
        EXPECT_EQ(length, s.size()) << c.text << " / " << c.pattern;
    }
    ZvString twelve = ZvString::fromUtf8("abcdefghijkl");
    // With twelve groups "\\12" is l and "\\1" is a. Read as group 1 followed by a digit 2, the
    // result would be "a2a", three units instead of two.
    ZvRegExp groups = rx("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)");
    EXPECT_EQ(twelve.replacedLength(groups, ZvString::fromUtf8("\\12\\1")), 2);
    twelve.replace(groups, ZvString::fromUtf8("\\12\\1"));
    EXPECT_EQ(utf8(twelve), "la");
    // Past the range of int: counted in 64 bits.
    ZvString wide(1 << 16, ZvChar(u'x'));
    // 65536 matches of 65536 units each make 2^32. The length alone is asked for, and the text is
    // not built.
    EXPECT_EQ(wide.replacedLength(rx("x"), wide), zvint64(1) << 32);
}

TEST(ZvStringRegExp, ReplaceInBatchesMatchesOneByOne)
{
    // 5000 matches: three batches of 2047; the caret holds only in the first.
    ZvString base;
    for (int i = 0; i < 5000; ++i)
        base += ZvString::fromUtf8("ab");
    ZvString longer = base, shorter = base, expectedLonger, expectedShorter;
    for (int i = 0; i < 5000; ++i) {
        expectedLonger += ZvString::fromUtf8("xyzb");
        expectedShorter += ZvString::fromUtf8("b");
    }
    EXPECT_EQ(longer.replacedLength(rx("a"), ZvString::fromUtf8("xyz")), 4 * 5000);
    longer.replace(rx("a"), ZvString::fromUtf8("xyz"));
    shorter.replace(rx("a"), ZvString());
    EXPECT_TRUE(longer == expectedLonger);
    EXPECT_TRUE(shorter == expectedShorter);

    ZvString carets = base;
    // The first a and the 5000 b's match, one unit for one, so the size stays 10000. "abab" turns
    // into "--a-" because the second a is not at the start of the text.
    EXPECT_EQ(carets.replacedLength(rx("^a|b"), ZvString::fromUtf8("-")), 2 * 5000);
    carets.replace(rx("^a|b"), ZvString::fromUtf8("-"));
    EXPECT_EQ(carets.size(), 2 * 5000);
    EXPECT_EQ(utf8(carets.left(4)), "--a-");

    // Back-references over as many matches, each found in the text as it
    // was: "\\b" sees the unit before the match there, not the replacement's.
    ZvString swapped = base;
    swapped.replace(rx("(a)(b)"), ZvString::fromUtf8("\\2\\1"));
    ZvString expectedSwapped;
    for (int i = 0; i < 5000; ++i)
        expectedSwapped += ZvString::fromUtf8("ba");
    EXPECT_TRUE(swapped == expectedSwapped);
    ZvString words = ZvString::fromUtf8("a.a.a");
    words.replace(rx("\\ba"), ZvString::fromUtf8("xa"));
    EXPECT_EQ(utf8(words), "xa.xa.xa");

    // The replacement may be the string itself.
    ZvString self = ZvString::fromUtf8("ab");
    // The argument has to count as "ab" throughout the edit: "a" followed by "ab" gives "aab".
    self.replace(rx("b"), self);
    EXPECT_EQ(utf8(self), "aab");
}

TEST(ZvStringRegExp, Split)
{
    // The empty matches at both ends of "abc" produce an empty first and last part; SkipEmptyParts
    // drops those two.
    EXPECT_EQ(texts(ZvString::fromUtf8("abc").split(rx("x*"))),
              (std::vector<std::string> { "", "a", "b", "c", "" }));
    EXPECT_EQ(texts(ZvString::fromUtf8("abc").split(rx("x*"), Vela::SkipEmptyParts)),
              (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_EQ(texts(ZvString::fromUtf8("a, b,,c").split(rx(", *"))),
              (std::vector<std::string> { "a", "b", "", "c" }));
    // Splitting a null string gives one part that is itself null, not an empty list.
    const ZvStringList none = ZvString().split(rx(","));
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none.at(0).isNull());
}

TEST(ZvStringRegExp, Section)
{
    // The fields are a, b and c, the separators "1" and "22". The include flags add the
    // neighbouring separator exactly as it was matched, so field 1 with its trailing one is "b22".
    const ZvString s = ZvString::fromUtf8("a1b22c");
    EXPECT_EQ(utf8(s.section(rx("[0-9]+"), 1, 2)), "b22c");
    EXPECT_EQ(utf8(s.section(rx("[0-9]+"), 1, 1, ZvString::SectionIncludeLeadingSep)), "1b");
    EXPECT_EQ(utf8(s.section(rx("[0-9]+"), 1, 1, ZvString::SectionIncludeTrailingSep)), "b22");
    EXPECT_EQ(utf8(s.section(rx("[0-9]+"), -1)), "c");
    EXPECT_TRUE(s.section(rx("[0-9]+"), 5, 7).isNull());
    const ZvString csv = ZvString::fromUtf8(",,a,,b,");
    // Empty fields are not counted here, so field 0 is "a". Its leading separator is the one comma
    // directly before it, although two precede it.
    EXPECT_EQ(utf8(csv.section(rx(","), 0, 0, ZvString::SectionSkipEmpty)), "a");
    EXPECT_EQ(utf8(csv.section(rx(","), 0, 0, ZvString::SectionSkipEmpty | ZvString::SectionIncludeLeadingSep)),
              ",a");
    const ZvString mixed = ZvString::fromUtf8("aXbxc");
    // The flag lets x match X too, giving a, b, c. Without it field 0 is "aXb" and field 1 is c.
    EXPECT_EQ(utf8(mixed.section(rx("x"), 1, 1, ZvString::SectionCaseInsensitiveSeps)), "b");
    EXPECT_EQ(utf8(mixed.section(rx("x"), 1, 1)), "c");
}

TEST(ZvStringRegExp, ListFilter)
{
    const ZvStringList list { ZvString::fromUtf8("apple"), ZvString::fromUtf8("banana"), ZvString::fromUtf8("cherry") };
    ZvRegExp an = rx("an");
    EXPECT_EQ(an.indexIn(ZvString::fromUtf8("xan")), 1);
    EXPECT_EQ(texts(list.filter(an)), (std::vector<std::string> { "banana" }));
    EXPECT_EQ(an.matchedLength(), 2);
    EXPECT_EQ(utf8(an.cap(0)), "an");
    EXPECT_EQ(texts(list.filter(rx("^[ac]"))), (std::vector<std::string> { "apple", "cherry" }));
}

} // namespace
