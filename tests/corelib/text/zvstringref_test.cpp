/*
 * Checks views and references, two light types that point into a string's units without copying
 * them. A view gives a pointer and a length; a reference gives the string's address, a position
 * and a length, so both depend on the string staying alive. The tests compare pointers and
 * positions as well as text, to show that narrowing, trimming and splitting stay within the source
 * string, and they treat null and empty as different results. Conversion back to strings and
 * appending are covered too, including a string appended to itself.
 */
#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "text/zvstringview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string u16(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

std::u16string u16(const ZvStringRef &r)
{
    return std::u16string(reinterpret_cast<const char16_t *>(r.unicode()), size_t(r.size()));
}

std::string bytes(const ZvByteArray &ba)
{
    return std::string(ba.constData(), size_t(ba.size()));
}

// ---- views ----

TEST(ZvStringViewTest, FromStringsKeepNullAndEmptyApart)
{
    const ZvString abc("abc");
    const ZvStringView v(abc);
    EXPECT_EQ(v.size(), 3);
    // The same address shows that the view borrows the units instead of copying them.
    EXPECT_EQ(v.data(), abc.constData());

    const ZvString null;
    EXPECT_EQ(ZvStringView(null).data(), nullptr);
    EXPECT_EQ(ZvStringView(null).size(), 0);

    const ZvString empty("");
    ASSERT_FALSE(empty.isNull());
    EXPECT_NE(ZvStringView(empty).data(), nullptr);
    EXPECT_EQ(ZvStringView(empty).size(), 0);
}

TEST(ZvStringViewTest, FromReferences)
{
    const ZvString s("abcdef");
    const ZvStringView part{ZvStringRef(&s, 2, 3)};
    EXPECT_EQ(part.data(), s.constData() + 2);
    EXPECT_EQ(part.size(), 3);

    // No string, or the null string: a null pointer, even though unicode()
    // of the reference itself never is.
    EXPECT_EQ(ZvStringView(ZvStringRef()).data(), nullptr);
    const ZvString null;
    EXPECT_EQ(ZvStringView(ZvStringRef(&null, 0, 0)).data(), nullptr);

    // An empty range of a real string keeps its pointer.
    const ZvStringView emptyPart{ZvStringRef(&s, 6, 0)};
    EXPECT_EQ(emptyPart.data(), s.constData() + 6);
    EXPECT_EQ(emptyPart.size(), 0);
}

TEST(ZvStringViewDeathTest, RejectsNegativeSizesAndNullUnits)
{
    // With this style the child process runs the test binary again instead of carrying on from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Part of a regular expression: the dot is escaped, and the line number is left open so that
    // edits to the header do not break the match.
    const char *header = " in file corelib/text/zvstringview\\.h, line [0-9]+";
    const ZvString s("abc");
    const ZvString null;
    EXPECT_DEATH(ZvStringView(s.constData(), -1), std::string("ASSERT: \"len >= 0\"") + header);
    EXPECT_DEATH(ZvStringView(nullptr, 2), std::string("ASSERT: \"str \\|\\| !len\"") + header);
    // The reference itself takes the negative size; the check that stops it is in the view's
    // header, as the pattern demands.
    EXPECT_DEATH(ZvStringView(ZvStringRef(&s, 0, -1)), std::string("ASSERT: \"len >= 0\"") + header);
    // A range that claims units of the null string, or of no string at all.
    EXPECT_DEATH(ZvStringView(ZvStringRef(&null, 0, 2)), std::string("ASSERT: \"str \\|\\| !len\"") + header);
    EXPECT_DEATH(ZvStringView(ZvStringRef(nullptr, 0, 1)), std::string("ASSERT: \"str \\|\\| !len\"") + header);
}

// ---- sub-references ----

struct RangeCase
{
    // Becomes the suffix of the test name, so it must be unique and hold just letters, digits or
    // underscores.
    const char *what;
    // A plain function pointer, so the lambdas in the table may not capture.
    ZvStringRef (*take)(const ZvStringRef &);
    // When set, the position and size below are not looked at.
    bool null;
    int position;
    int size;
};

class ZvStringRefRangeTest : public testing::TestWithParam<RangeCase>
{
};

TEST_P(ZvStringRefRangeTest, ClampsIntoTheReference)
{
    // The reference (s, 2, 5) into a longer string.
    static const ZvString s("0123456789");
    const RangeCase &c = GetParam();
    // Covers "23456". Expected positions count from the start of the string, not of the reference.
    const ZvStringRef r = c.take(ZvStringRef(&s, 2, 5));
    if (c.null) {
        EXPECT_TRUE(r.isNull());
        EXPECT_EQ(r.string(), nullptr);
        EXPECT_EQ(r.size(), 0);
        return;
    }
    EXPECT_EQ(r.string(), &s);
    EXPECT_EQ(r.position(), c.position);
    EXPECT_EQ(r.size(), c.size);
}

// Results are the requested span cut to the reference: mid(-1, 3) spans -1 to 1, so two units
// remain at position 2, and mid(-3, 2) ends before the start and is null. mid(3, 10) starts at 2 +
// 3 = 5 with 5 - 3 = 2 units left. An empty mid() goes to position 0 of the string, whereas
// left(0) stays at 2 and right(0) at 7. A negative count for left() or right() gives the whole
// reference.
const RangeCase rangeCases[] = {
    {"left3", [](const ZvStringRef &r) { return r.left(3); }, false, 2, 3},
    {"left0", [](const ZvStringRef &r) { return r.left(0); }, false, 2, 0},
    {"leftNegative", [](const ZvStringRef &r) { return r.left(-1); }, false, 2, 5},
    {"leftWhole", [](const ZvStringRef &r) { return r.left(5); }, false, 2, 5},
    {"leftBeyond", [](const ZvStringRef &r) { return r.left(9); }, false, 2, 5},
    {"right2", [](const ZvStringRef &r) { return r.right(2); }, false, 5, 2},
    {"right0", [](const ZvStringRef &r) { return r.right(0); }, false, 7, 0},
    {"rightNegative", [](const ZvStringRef &r) { return r.right(-1); }, false, 2, 5},
    {"rightBeyond", [](const ZvStringRef &r) { return r.right(9); }, false, 2, 5},
    {"midToEnd", [](const ZvStringRef &r) { return r.mid(1, -1); }, false, 3, 4},
    {"midInside", [](const ZvStringRef &r) { return r.mid(1, 2); }, false, 3, 2},
    {"midClampedLength", [](const ZvStringRef &r) { return r.mid(3, 10); }, false, 5, 2},
    {"midPastEnd", [](const ZvStringRef &r) { return r.mid(6, 1); }, true, 0, 0},
    {"midAtEnd", [](const ZvStringRef &r) { return r.mid(5, 1); }, false, 0, 0},
    {"midZeroLength", [](const ZvStringRef &r) { return r.mid(2, 0); }, false, 0, 0},
    {"midWhole", [](const ZvStringRef &r) { return r.mid(0, -1); }, false, 2, 5},
    {"midNegativeStart", [](const ZvStringRef &r) { return r.mid(-1, 3); }, false, 2, 2},
    {"midNegativeStartWhole", [](const ZvStringRef &r) { return r.mid(-1, 9); }, false, 2, 5},
    {"midBeforeStart", [](const ZvStringRef &r) { return r.mid(-3, 2); }, true, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZvStringRefRangeTest, testing::ValuesIn(rangeCases),
                         [](const testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.what); });

TEST(ZvStringRefTest, LeftRefAndMidRefOfAString)
{
    const ZvString s("abcdef");
    // Starting at the very end is still valid: midRef(6) is empty but not null, and midRef(7), one
    // further, is null. midRef(-2, 4) asks for -2 to 1 and keeps units 0 and 1.
    struct Case
    {
        ZvStringRef r;
        bool null;
        int position;
        int size;
    } cases[] = {
        {s.leftRef(3), false, 0, 3},
        {s.leftRef(-1), false, 0, 6},
        {s.leftRef(10), false, 0, 6},
        {s.leftRef(0), false, 0, 0},
        {s.midRef(2), false, 2, 4},
        {s.midRef(2, 2), false, 2, 2},
        {s.midRef(0), false, 0, 6},
        {s.midRef(6), false, 0, 0},
        {s.midRef(7), true, 0, 0},
        {s.midRef(-2, 4), false, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "expected (" << c.position << ", " << c.size << ")");
        EXPECT_EQ(c.r.isNull(), c.null);
        if (!c.null) {
            EXPECT_EQ(c.r.string(), &s);
        }
        EXPECT_EQ(c.r.position(), c.position);
        EXPECT_EQ(c.r.size(), c.size);
    }
}

TEST(ZvStringRefTest, NullReferencePointsAtAZeroUnit)
{
    const ZvStringRef r;
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(r.isEmpty());
    // A caller may read one unit through a null reference and finds zero there; begin() and end()
    // agree, so a loop over it does nothing.
    ASSERT_NE(r.unicode(), nullptr);
    EXPECT_EQ(r.unicode()->unicode(), 0);
    EXPECT_EQ(r.begin(), r.end());

    const ZvString s("xyz");
    const ZvStringRef whole(&s);
    EXPECT_EQ(whole.position(), 0);
    EXPECT_EQ(whole.size(), 3);
    EXPECT_EQ(whole.at(2), ZvChar('z'));
}

TEST(ZvStringRefDeathTest, AtChecksTheIndex)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ZvString s("abcdef");
    // Covers "bc". Index 2 is 'd' in the string but outside the reference, so the limit is the
    // reference's size. -1 turns into a huge unsigned number, so the single comparison in the
    // assertion catches it too.
    const ZvStringRef r(&s, 1, 2);
    const std::string text = "ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\" in file corelib/text/zvstringref\\.h";
    EXPECT_DEATH((void)r.at(2), text);
    EXPECT_DEATH((void)r[-1], text);
}

// ---- conversions ----

TEST(ZvStringRefTest, ToStringSharesAWholeStringAndCopiesParts)
{
    const ZvString abc("abc");
    const ZvString whole = ZvStringRef(&abc).toString();
    EXPECT_TRUE(whole.isSharedWith(abc));

    const ZvString part = ZvStringRef(&abc, 1, 2).toString();
    EXPECT_EQ(u16(part), u"bc");
    EXPECT_FALSE(part.isSharedWith(abc));

    EXPECT_TRUE(ZvStringRef().toString().isNull());

    const ZvString none = ZvStringRef(&abc, 1, 0).toString();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull());

    const ZvString null;
    // The reference has a string, although that string is null, and this is enough to make the
    // result empty instead of null.
    const ZvString fromNull = ZvStringRef(&null, 0, 0).toString();
    EXPECT_TRUE(fromNull.isEmpty());
    EXPECT_FALSE(fromNull.isNull());

    // A whole empty string is not shared but still empty.
    const ZvString empty("");
    EXPECT_FALSE(ZvStringRef(&empty).toString().isNull());
}

TEST(ZvStringRefTest, ToLatin1AndLocal8Bit)
{
    // The x at either end lies outside the reference and must not show up. The euro sign has no
    // Latin-1 byte and becomes '?', while U+00E9 is byte 0xe9.
    const ZvString s = ZvString::fromUtf16(u"xa\u00e9\u20acbx");
    const ZvStringRef r(&s, 1, 4);
    EXPECT_EQ(bytes(r.toLatin1()), "a\xe9?b");
    EXPECT_EQ(bytes(r.toLocal8Bit()), "a\xe9?b");

    const ZvString null;
    EXPECT_TRUE(ZvStringRef().toLatin1().isNull());
    EXPECT_TRUE(ZvStringRef().toLocal8Bit().isNull());
    // Here the null string behind the reference does count and gives a null array, unlike
    // toString(), which gives an empty string.
    EXPECT_TRUE(ZvStringRef(&null, 0, 0).toLatin1().isNull());
    EXPECT_TRUE(ZvStringRef(&null, 0, 0).toLocal8Bit().isNull());

    const ZvByteArray nothing = ZvStringRef(&s, 2, 0).toLatin1();
    EXPECT_TRUE(nothing.isEmpty());
    EXPECT_FALSE(nothing.isNull());
}

// ---- trimming ----

TEST(ZvStringRefTest, TrimmedNarrowsTheRange)
{
    const ZvString s = ZvString::fromUtf16(u"x \t a b \ny");
    // Units 1 to 8 hold "a b" and the blanks around it: three are cut in front and two behind, and
    // the one inside stays.
    const ZvStringRef inner = ZvStringRef(&s, 1, 8).trimmed();
    EXPECT_EQ(inner.string(), &s);
    EXPECT_EQ(inner.position(), 4);
    EXPECT_EQ(inner.size(), 3);
    EXPECT_EQ(u16(inner), u"a b");

    // Nothing to trim: the same reference.
    const ZvStringRef same = ZvStringRef(&s, 4, 3).trimmed();
    EXPECT_EQ(same.position(), 4);
    EXPECT_EQ(same.size(), 3);

    // White space only: nothing left, at the reference's own position.
    const ZvString blanks("x   y");
    const ZvStringRef none = ZvStringRef(&blanks, 1, 3).trimmed();
    EXPECT_EQ(none.string(), &blanks);
    EXPECT_EQ(none.position(), 1);
    EXPECT_EQ(none.size(), 0);

    EXPECT_TRUE(ZvStringRef().trimmed().isNull());
}

// ---- splitting references ----

TEST(ZvStringRefTest, SplitGivesReferencesIntoTheSource)
{
    const ZvString s("[a,,b]");
    // The reference leaves out the brackets. 'a' is at 1 and 'b' at 4 of the string, and the parts
    // keep these positions rather than counting from the reference.
    const ZvVector<ZvStringRef> parts = ZvStringRef(&s, 1, 4).split(ZvChar(','));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.at(0).position(), 1);
    EXPECT_EQ(parts.at(0).size(), 1);
    // An empty part is the empty range (string, 0, 0), as mid() gives it.
    EXPECT_EQ(parts.at(1).string(), &s);
    EXPECT_EQ(parts.at(1).position(), 0);
    EXPECT_EQ(parts.at(1).size(), 0);
    EXPECT_EQ(parts.at(2).position(), 4);
    EXPECT_EQ(u16(parts.at(2)), u"b");

    const ZvVector<ZvStringRef> skipped = ZvStringRef(&s, 1, 4).split(ZvString(","), Vela::SkipEmptyParts);
    ASSERT_EQ(skipped.size(), 2);
    EXPECT_EQ(u16(skipped.at(0)), u"a");
    EXPECT_EQ(u16(skipped.at(1)), u"b");

    const ZvString t("aXbxc");
    // Folding makes both X and x separators, so "b" is a part of its own at position 2.
    const ZvVector<ZvStringRef> folded = t.splitRef(ZvChar('x'), Vela::KeepEmptyParts, Vela::CaseInsensitive);
    ASSERT_EQ(folded.size(), 3);
    EXPECT_EQ(folded.at(1).position(), 2);
    EXPECT_EQ(u16(folded.at(2)), u"c");

    // A part that is the whole reference is the reference itself.
    const ZvVector<ZvStringRef> one = t.splitRef(ZvChar(','));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.at(0).position(), 0);
    EXPECT_EQ(one.at(0).size(), 5);
}

// ---- appending a reference ----

TEST(ZvStringRefTest, AppendCopiesTheReferencedUnits)
{
    const ZvString other("0123");
    ZvString s("ab");
    s.append(ZvStringRef(&other, 1, 2));
    EXPECT_EQ(u16(s), u"ab12");

    // A part of the string itself, also the whole of it.
    s.append(s.midRef(1, 2));
    // Units 1 and 2 of "ab12" are "b1". The reference points into the very string being grown, so
    // append() must still find these units if growing moves them.
    EXPECT_EQ(u16(s), u"ab12b1");
    ZvString t("xy");
    t.append(ZvStringRef(&t));
    EXPECT_EQ(u16(t), u"xyxy");

    // A shared target detaches; the other owner is untouched.
    ZvString shared = other;
    shared.append(ZvStringRef(&other, 0, 1));
    EXPECT_EQ(u16(shared), u"01230");
    EXPECT_EQ(u16(other), u"0123");
}

TEST(ZvStringRefTest, AppendOfNothing)
{
    const ZvString null;
    const ZvString abc("abc");
    // One target runs through three appends and its null state carries over: the first two must
    // leave it null, or the last checks could not show that the third made the change.
    ZvString s;
    s.append(ZvStringRef());
    EXPECT_TRUE(s.isNull());
    s.append(ZvStringRef(&null, 0, 0));
    EXPECT_TRUE(s.isNull());
    // An empty range of a real string still makes the target non-null.
    s.append(ZvStringRef(&abc, 1, 0));
    EXPECT_FALSE(s.isNull());
    EXPECT_TRUE(s.isEmpty());
}

} // namespace
