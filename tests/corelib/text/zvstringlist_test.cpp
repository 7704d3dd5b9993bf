/*
 * Checks a string list's lookup, joining, sorting and duplicate removal by comparing the results
 * as plain std::u16string values. Lists are built from literals by listOf(), go through one
 * operation, and come back through the two u16() overloads. Null and empty are told apart with
 * isNull(), because u16() gives the same empty text for both. Copies taken before an in-place
 * operation show that a shared block does not pass changes on to its other owner.
 */
#include "text/zvstring.h"
#include "text/zvstringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length comes from size(), not from a terminator, so a null or empty string gives an empty
// result and the null state is lost here.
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

ZvStringList listOf(std::initializer_list<const char16_t *> items)
{
    ZvStringList list;
    for (const char16_t *s : items)
        list.append(ZvString::fromUtf16(s));
    return list;
}

// ---- contains ----

TEST(ZvStringListTest, Contains)
{
    const ZvStringList lower = listOf({u"abc"});
    EXPECT_FALSE(lower.contains(ZvString("ABC")));
    EXPECT_TRUE(lower.contains(ZvString("ABC"), Vela::CaseInsensitive));
    EXPECT_TRUE(lower.contains(ZvString("abc")));
    EXPECT_FALSE(lower.contains(ZvString("ab"), Vela::CaseInsensitive));
    EXPECT_FALSE(lower.contains(ZvString("abcd"), Vela::CaseInsensitive));

    const ZvStringList ab = listOf({u"a", u"b"});
    EXPECT_TRUE(ab.contains(ZvLatin1String("b")));
    EXPECT_FALSE(ab.contains(ZvLatin1String("B")));
    EXPECT_TRUE(ab.contains(ZvLatin1String("B"), Vela::CaseInsensitive));
    EXPECT_FALSE(ab.contains(ZvLatin1String("ab")));

    // Latin-1 bytes above 0x7f are the characters of the same value.
    const ZvStringList accented = listOf({u"\u00e9t\u00e9"});
    EXPECT_TRUE(accented.contains(ZvLatin1String("\xc9T\xc9"), Vela::CaseInsensitive));
    EXPECT_FALSE(accented.contains(ZvLatin1String("\xc9T\xc9")));

    // The null and the empty string are equal texts.
    EXPECT_TRUE(listOf({u""}).contains(ZvString()));
    EXPECT_FALSE(ZvStringList().contains(ZvString()));
    EXPECT_FALSE(ZvStringList().contains(ZvLatin1String("")));
}

// ---- join ----

TEST(ZvStringListTest, JoinOfNothingIsNullOrEmpty)
{
    const ZvStringList none;
    EXPECT_TRUE(none.join(ZvString(",")).isNull());
    EXPECT_TRUE(none.join(ZvChar(',')).isNull());
    EXPECT_TRUE(none.join(ZvLatin1String(",")).isNull());

    // One empty string: null with a UTF-16 separator, empty with a Latin-1 one.
    const ZvStringList oneEmpty = listOf({u""});
    EXPECT_TRUE(oneEmpty.join(ZvString(",")).isNull());
    EXPECT_TRUE(oneEmpty.join(ZvChar(',')).isNull());
    const ZvString latin = oneEmpty.join(ZvLatin1String(","));
    EXPECT_TRUE(latin.isEmpty());
    EXPECT_FALSE(latin.isNull());

    // Two elements put one separator between them even when both are empty, so "," alone comes out
    // below. An empty separator leaves no text, and the null rule of a single empty element
    // applies again.
    const ZvStringList twoEmpty = listOf({u"", u""});
    EXPECT_TRUE(twoEmpty.join(ZvString()).isNull());
    EXPECT_FALSE(twoEmpty.join(ZvLatin1String("")).isNull());
    EXPECT_EQ(u16(twoEmpty.join(ZvString(","))), u",");
}

TEST(ZvStringListTest, JoinPutsTheSeparatorBetweenElements)
{
    const ZvStringList list = listOf({u"a", u"", u"b"});
    EXPECT_EQ(u16(list.join(ZvString(", "))), u"a, , b");
    EXPECT_EQ(u16(list.join(ZvLatin1String(", "))), u"a, , b");
    EXPECT_EQ(u16(list.join(ZvChar('/'))), u"a//b");
    EXPECT_EQ(u16(list.join(ZvString())), u"ab");
    // With one element the separator is not used, so a Latin-1 separator must leave the euro sign,
    // which Latin-1 lacks, unharmed. The next line shows byte 0xe9 widened to U+00E9.
    EXPECT_EQ(u16(listOf({u"x\u20ac"}).join(ZvLatin1String("\xe9"))), u"x\u20ac");
    EXPECT_EQ(u16(listOf({u"x", u"y"}).join(ZvLatin1String("\xe9"))), u"x\u00e9y");

    // The result is allocated once, at exactly its length.
    const ZvString joined = listOf({u"abc", u"de", u"f"}).join(ZvString("--"));
    EXPECT_EQ(u16(joined), u"abc--de--f");
    // 3 + 2 + 1 units of text plus two separators of 2 units make 10.
    EXPECT_EQ(joined.capacity(), 10);
    const ZvString joinedLatin = listOf({u"abc", u"de", u"f"}).join(ZvLatin1String("--"));
    EXPECT_EQ(joinedLatin.capacity(), 10);
}

// ---- sort ----

TEST(ZvStringListTest, SortCaseSensitivelyByUnits)
{
    // U+10000 is stored as the surrogate pair D800 DC00, so its first unit is below FFFF and it
    // sorts before U+FFFF, although its code point is higher.
    ZvStringList list = listOf({u"b", u"A", u"a", u"B", u"\uffff", u"\U00010000", u"ab", u""});
    const ZvStringList before = list;
    list.sort();
    EXPECT_EQ(u16(list), (std::vector<std::u16string> {u"", u"A", u"B", u"a", u"ab", u"b", u"\U00010000", u"\uffff"}));
    // The copy that shared the block is untouched.
    EXPECT_EQ(u16(before)[0], u"b");
}

TEST(ZvStringListTest, SortCaseInsensitivelyKeepsEqualTextsTogether)
{
    ZvStringList list = listOf({u"b", u"A", u"a", u"B", u"c"});
    list.sort(Vela::CaseInsensitive);
    ASSERT_EQ(list.size(), 5);
    // Which of "a" and "A" comes first is left open, so each pair is tested as a set: both places
    // hold the letter in either case, and the two differ, which shows that neither was lost or
    // doubled.
    const std::vector<std::u16string> out = u16(list);
    for (int i : {0, 1})
        EXPECT_TRUE(out[i] == u"a" || out[i] == u"A") << i;
    EXPECT_NE(out[0], out[1]);
    for (int i : {2, 3})
        EXPECT_TRUE(out[i] == u"b" || out[i] == u"B") << i;
    EXPECT_NE(out[2], out[3]);
    EXPECT_EQ(out[4], u"c");
}

// ---- removeDuplicates ----

TEST(ZvStringListTest, RemoveDuplicatesKeepsFirstOccurrences)
{
    struct Case
    {
        // The arrays behind these lists live as long as the cases array, because the braces
        // initialise it in place; a Case copied out of this test would be left with dangling
        // lists.
        std::initializer_list<const char16_t *> input;
        std::vector<std::u16string> kept;
        int removed;
    } cases[] = {
        {{u"a", u"b", u"a", u"c", u"b"}, {u"a", u"b", u"c"}, 2},
        {{u"a", u"A"}, {u"a", u"A"}, 0},
        {{}, {}, 0},
        {{u"x", u"x", u"x"}, {u"x"}, 2},
        {{u"", u"z", u""}, {u"", u"z"}, 1},
        {{u"c", u"b", u"a"}, {u"c", u"b", u"a"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ZvStringList list = listOf(c.input);
        EXPECT_EQ(list.removeDuplicates(), c.removed);
        EXPECT_EQ(u16(list), c.kept);
    }
}

TEST(ZvStringListTest, RemoveDuplicatesMovesTheStringsThemselves)
{
    const ZvString a("alpha");
    const ZvString b("beta");
    ZvStringList list;
    list.append(a);
    list.append(a);
    list.append(b);
    // Shares the list's block, so the removal has to detach first; this size must still be 3
    // afterwards.
    const ZvStringList copy = list;
    EXPECT_EQ(list.removeDuplicates(), 1);
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list.at(0).isSharedWith(a));
    EXPECT_TRUE(list.at(1).isSharedWith(b));
    EXPECT_EQ(copy.size(), 3);
}

TEST(ZvStringListTest, IndexOfAndSplitRoundTrip)
{
    const ZvStringList list = ZvString("a,b,,c").split(ZvChar(','));
    // The text splits into "a", "b", "" and "c", so "c" is at 3 and the null string finds the
    // empty part at 2.
    EXPECT_EQ(list.indexOf(ZvString("c")), 3);
    EXPECT_EQ(list.indexOf(ZvString()), 2);
    EXPECT_EQ(list.indexOf(ZvString("d")), -1);
    EXPECT_EQ(u16(list.join(ZvChar(','))), u"a,b,,c");
}

} // namespace
