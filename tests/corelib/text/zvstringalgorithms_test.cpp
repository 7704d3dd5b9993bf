/*
 * Checks how strings are trimmed, simplified, split and cut into sections. Rows of literals become
 * strings through s16, the operation runs, and the u16 helpers turn the result into
 * standard-library values that gtest can compare and print. Those helpers lose the difference
 * between a null and an empty string, so null results are checked apart with isNull. Where a
 * result may reuse its source, isSharedWith checks that no copy was made.
 */
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "text/zvstringref.h"
#include "text/zvstringview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string u16(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

std::vector<std::u16string> u16(const ZvStringList &list)
{
    std::vector<std::u16string> out;
    for (const ZvString &s : list)
        out.push_back(u16(s));
    return out;
}

std::vector<std::u16string> u16(const ZvVector<ZvStringRef> &refs)
{
    std::vector<std::u16string> out;
    for (const ZvStringRef &r : refs)
        out.push_back(std::u16string(reinterpret_cast<const char16_t *>(r.unicode()), size_t(r.size())));
    return out;
}

// Takes no length, so the text has to end with a zero unit; the arrays built in the white-space
// test add that 0 by hand.
ZvString s16(const char16_t *s)
{
    return ZvString::fromUtf16(s);
}

// ---- white space ----

// Every unit of the white-space definition, and near misses that are not.
const char16_t spaceUnits[] = {0x0009, 0x000a, 0x000b, 0x000c, 0x000d, 0x0020, 0x0085, 0x00a0,
                               0x1680, 0x2000, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
// Several of these sit right beside a space unit: 0x0008 and 0x000e around the run 0x0009 to
// 0x000d, 0x0084 before 0x0085, 0x200b after 0x200a. A range that is off by one fails here.
const char16_t nonSpaceUnits[] = {0x0008, 0x000e, 0x001c, 0x001f, 0x0084, 0x00ad, 0x180e,
                                  0x200b, 0xfeff, 0xd800, 0xdc00, 0x0041};

TEST(ZvStringTrimTest, WhiteSpaceIsTestedUnitByUnit)
{
    for (char16_t u : spaceUnits) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(u));
        const char16_t text[] = {u, u'x', u, 0};
        EXPECT_EQ(u16(s16(text).trimmed()), u"x");
        const char16_t inner[] = {u'a', u, u'b', 0};
        EXPECT_EQ(u16(s16(inner).simplified()), u"a b");
    }
    for (char16_t u : nonSpaceUnits) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(u));
        const char16_t text[] = {u, u'x', u, 0};
        const ZvString s = s16(text);
        // Sharing is stricter than equal text: when there is nothing to remove, the result has to
        // use the storage of s itself.
        EXPECT_TRUE(s.trimmed().isSharedWith(s));
        EXPECT_TRUE(s.simplified().isSharedWith(s));
    }
}

struct TextCase
{
    const char16_t *input; // nullptr: the null string
    const char16_t *expected; // nullptr: the null string
    // Whether the result must use the input's storage. Rows that expect the null string are not
    // checked for this.
    bool sharesInput;
};

void checkTextCase(const TextCase &c, ZvString (ZvString::*op)() const)
{
    const ZvString input = c.input ? s16(c.input) : ZvString();
    const ZvString out = (input.*op)();
    // Must return here: comparing a text with a null char16_t pointer below would be undefined
    // behaviour.
    if (!c.expected) {
        EXPECT_TRUE(out.isNull());
        return;
    }
    EXPECT_FALSE(out.isNull());
    EXPECT_EQ(u16(out), c.expected);
    EXPECT_EQ(out.isSharedWith(input), c.sharesInput);
}

TEST(ZvStringTrimTest, Trimmed)
{
    // In the first row three units go from the front and two from the back, leaving the three of
    // "a b". The last row loses U+3000 and U+2029 at the ends but keeps U+00A0 in the middle.
    const TextCase cases[] = {
        {u" \t a b \n", u"a b", false},
        {u"ab", u"ab", true},
        {u"   ", u"", false},
        {nullptr, nullptr, true},
        {u"", u"", true},
        {u" a", u"a", false},
        {u"a\r\n", u"a", false},
        {u"\u3000a\u00a0b\u2029", u"a\u00a0b", false},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        checkTextCase(c, &ZvString::trimmed);
    }
}

TEST(ZvStringTrimTest, Simplified)
{
    // "a b" is shared because its one inner space is already U+0020, while a, tab, b has the same
    // shape but needs a rewrite. In the last row space, U+00A0, space counts as one gap and
    // becomes a single space.
    const TextCase cases[] = {
        {u"  a \t\n b  ", u"a b", false},
        {u"a b", u"a b", true},
        {u"a\tb", u"a b", false},
        {u"a  b", u"a b", false},
        {u"a b  c", u"a b c", false},
        {u" a", u"a", false},
        {u"a ", u"a", false},
        {u"   ", u"", false},
        {u"\n", u"", false},
        {nullptr, nullptr, true},
        {u"", u"", true},
        {u"abc", u"abc", true},
        {u"a\u2028\u2029b", u"a b", false},
        {u"x \u00a0 y", u"x y", false},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        checkTextCase(c, &ZvString::simplified);
    }
}

TEST(ZvStringTrimTest, TrimmedView)
{
    const ZvString s = s16(u" \tab c\n");
    const ZvStringView v = VelaPrivate::trimmed(ZvStringView(s));
    // The view points into s: of the 7 units, 2 are skipped at the front and 1 at the back, so it
    // starts at offset 2 with length 4.
    EXPECT_EQ(v.data(), s.constData() + 2);
    EXPECT_EQ(v.size(), 4);

    const ZvString blanks("  ");
    EXPECT_EQ(VelaPrivate::trimmed(ZvStringView(blanks)).size(), 0);
    EXPECT_EQ(VelaPrivate::trimmed(ZvStringView()).size(), 0);
    EXPECT_TRUE(VelaPrivate::trimmed(ZvStringView()).isNull());
}

// ---- split ----

struct SplitCase
{
    const char16_t *input;
    // May be empty; the text is then cut before, between and after its units.
    const char16_t *sep;
    bool skipEmpty;
    Vela::CaseSensitivity cs;
    std::vector<std::u16string> expected;
};

class ZvStringSplitTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(ZvStringSplitTest, StringCharAndReferenceFormsAgree)
{
    const SplitCase &c = GetParam();
    const ZvString input = s16(c.input);
    const ZvString sep = s16(c.sep);
    const ZvFlags<Vela::SplitBehaviorFlags> behavior = c.skipEmpty ? Vela::SkipEmptyParts : Vela::KeepEmptyParts;

    EXPECT_EQ(u16(input.split(sep, behavior, c.cs)), c.expected);
    const ZvStringRef whole(&input);
    EXPECT_EQ(u16(whole.split(sep, behavior, c.cs)), c.expected);
    // The single-character overloads can express a row only when the separator is exactly one
    // unit; with an empty one, at(0) would have nothing to read.
    if (sep.size() == 1) {
        EXPECT_EQ(u16(input.split(sep.at(0), behavior, c.cs)), c.expected);
        EXPECT_EQ(u16(input.splitRef(sep.at(0), behavior, c.cs)), c.expected);
        EXPECT_EQ(u16(whole.split(sep.at(0), behavior, c.cs)), c.expected);
    }
}

// With an empty separator "abc" gives five parts: an empty one, the three units, and another empty
// one. Matches do not overlap: in "a:::b" the first "::" is taken at index 1 and the search goes
// on at index 3, leaving ":b".
const SplitCase splitCases[] = {
    {u"a,,b", u",", false, Vela::CaseSensitive, {u"a", u"", u"b"}},
    {u"a,,b", u",", true, Vela::CaseSensitive, {u"a", u"b"}},
    {u",a,", u",", false, Vela::CaseSensitive, {u"", u"a", u""}},
    {u",a,", u",", true, Vela::CaseSensitive, {u"a"}},
    {u"", u",", false, Vela::CaseSensitive, {u""}},
    {u"", u",", true, Vela::CaseSensitive, {}},
    {u",", u",", false, Vela::CaseSensitive, {u"", u""}},
    {u",", u",", true, Vela::CaseSensitive, {}},
    {u"abc", u"", false, Vela::CaseSensitive, {u"", u"a", u"b", u"c", u""}},
    {u"abc", u"", true, Vela::CaseSensitive, {u"a", u"b", u"c"}},
    {u"", u"", false, Vela::CaseSensitive, {u"", u""}},
    {u"abc", u",", false, Vela::CaseSensitive, {u"abc"}},
    {u"abc", u"abcd", false, Vela::CaseSensitive, {u"abc"}},
    {u"abc", u"abc", false, Vela::CaseSensitive, {u"", u""}},
    {u"a::b::", u"::", false, Vela::CaseSensitive, {u"a", u"b", u""}},
    {u"a:::b", u"::", false, Vela::CaseSensitive, {u"a", u":b"}},
    {u"aXbxc", u"x", false, Vela::CaseSensitive, {u"aXb", u"c"}},
    {u"aXbxc", u"x", false, Vela::CaseInsensitive, {u"a", u"b", u"c"}},
    {u"oneANDtwoandthree", u"And", false, Vela::CaseInsensitive, {u"one", u"two", u"three"}},
    {u"1\u00c42\u00e43", u"\u00e4", false, Vela::CaseInsensitive, {u"1", u"2", u"3"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZvStringSplitTest, testing::ValuesIn(splitCases));

TEST(ZvStringSplitNullTest, PartsKeepTheNullAndEmptyRules)
{
    // Splitting the null string keeps it null; the empty string stays empty.
    const ZvStringList fromNull = ZvString().split(ZvChar(','));
    // Stops the test on failure, so that at(0) below is not reached with an empty list.
    ASSERT_EQ(fromNull.size(), 1);
    EXPECT_TRUE(fromNull.at(0).isNull());
    EXPECT_TRUE(ZvString().split(ZvChar(','), Vela::SkipEmptyParts).isEmpty());

    const ZvStringList fromEmpty = ZvString("").split(ZvString(","));
    ASSERT_EQ(fromEmpty.size(), 1);
    EXPECT_FALSE(fromEmpty.at(0).isNull());

    // An empty part in the middle is an empty, non-null string.
    const ZvStringList parts = ZvString("a,,b").split(ZvChar(','));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_FALSE(parts.at(1).isNull());

    // No separator found: the one part shares the source.
    const ZvString abc("abc");
    const ZvStringList one = abc.split(ZvChar(','));
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one.at(0).isSharedWith(abc));
}

// ---- section ----

struct SectionCase
{
    const char16_t *input;
    const char16_t *sep;
    // Field index from 0; a negative one counts from the end, with -1 as the last field.
    int start;
    // Inclusive. An index past the last field is cut back to it: 2 to 10 of a four-field record
    // gives fields 2 and 3.
    int end;
    int flags;
    const char16_t *expected; // nullptr: the null string
};

class ZvStringSectionTest : public testing::TestWithParam<SectionCase>
{
};

TEST_P(ZvStringSectionTest, Section)
{
    const SectionCase &c = GetParam();
    const ZvString out = s16(c.input).section(s16(c.sep), c.start, c.end,
                                              ZvFlags<ZvString::SectionFlag>::fromInt(c.flags));
    if (!c.expected) {
        EXPECT_TRUE(out.isNull()) << "got \"" << ZvString(out).toUtf8().constData() << "\"";
        return;
    }
    EXPECT_FALSE(out.isNull());
    EXPECT_EQ(u16(out), c.expected);
}

// Plain int copies of the flags, so that rows can join them with | and store the result in an int;
// the test turns it back with fromInt.
constexpr int Skip = ZvString::SectionSkipEmpty;
constexpr int Leading = ZvString::SectionIncludeLeadingSep;
constexpr int Trailing = ZvString::SectionIncludeTrailingSep;
constexpr int Folded = ZvString::SectionCaseInsensitiveSeps;
const char16_t record[] = u"forename,middlename,surname,phone";

// ",,a,,b," has six fields: empty, empty, a, empty, b, empty. So 5 to 7 gives the last one, empty
// but not null, while 6 to 7 starts past the end and gives null. With Skip, a is field 0 and b is
// field -1. In the Folded | Leading row the text holds "X", but the result begins with the "x"
// passed as separator.
const SectionCase sectionCases[] = {
    {record, u",", 2, 2, 0, u"surname"},
    {record, u",", -3, -2, 0, u"middlename,surname"},
    {record, u",", 1, 1, Leading, u",middlename"},
    {record, u",", 1, 1, Trailing, u"middlename,"},
    {record, u",", 1, 2, Leading | Trailing, u",middlename,surname,"},
    {record, u",", 0, 0, Leading, u"forename"},
    {record, u",", 3, 3, Trailing, u"phone"},
    {record, u",", 3, -1, 0, u"phone"},
    {record, u",", 2, 10, 0, u"surname,phone"},
    {record, u",", -10, 0, 0, u"forename"},
    {record, u",", 4, 4, 0, nullptr},
    {record, u",", 2, 1, 0, nullptr},
    {record, u",", 0, -10, 0, nullptr},
    {u",,a,,b,", u",", 0, 0, Skip, u"a"},
    // Skipping only changes the counting: the empty field between a and b stays.
    {u"a,,b", u",", 0, 1, Skip, u"a,,b"},
    {u",,a,,b,", u",", 0, 0, Skip | Leading, u",a"},
    {u",,a,,b,", u",", 0, 0, Skip | Trailing, u"a,"},
    {u",,a,,b,", u",", -1, -1, Skip, u"b"},
    {u",,a,,b,", u",", 6, 7, 0, nullptr},
    {u",,a,,b,", u",", 5, 7, 0, u""},
    {u",,a,,b,", u",", 2, 2, 0, u"a"},
    {u"a::b::c", u"::", 1, 2, 0, u"b::c"},
    {u"a::b::c", u"::", 0, 1, Trailing, u"a::b::"},
    {u"aXbxc", u"x", 1, 1, 0, u"c"},
    {u"aXbxc", u"x", 1, 1, Folded, u"b"},
    {u"aXbxc", u"x", 1, 1, Folded | Leading, u"xb"},
    {u"abc", u",", 0, 0, 0, u"abc"},
    {u"", u",", 0, 0, 0, u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZvStringSectionTest, testing::ValuesIn(sectionCases));

// Field 0 of an empty string is empty but not null, as the last table row shows; of the null
// string it is null.
TEST(ZvStringSectionNullTest, OfTheNullString)
{
    EXPECT_TRUE(ZvString().section(ZvString(","), 0, 0).isNull());
    EXPECT_TRUE(ZvString().section(ZvString(","), 1, 1).isNull());
}

} // namespace
