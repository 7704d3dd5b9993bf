/*
 * Checks ProString, a slice of a ZvString that carries a source file id, and ProStringList, a list
 * of such slices. Results are turned into std::string by the str and strs helpers so that failures
 * print readably, while comparisons of data pointers show whether a text was shared, grown in
 * place or copied. Growing in place needs a value that is alone on a block with spare room, which
 * ownedWithRoom builds; a second holder forces the copying path. Many tests walk a table of cases,
 * and the random ones use fixed seeds, so they see the same input on each run.
 */
#include "library/prostring.h"

#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Fit for Latin-1 text only, since a unit above 0xff has no byte to map to. Passing the size keeps
// zero units inside the text.
std::string str(const ZvString &s)
{
    const ZvByteArray b = s.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

std::string str(const ProString &s)
{
    return str(s.toString());
}

std::vector<std::string> strs(const ProStringList &list)
{
    std::vector<std::string> ret;
    for (const ProString &s : list)
        ret.push_back(str(s));
    return ret;
}

ProStringList makeList(std::initializer_list<const char *> words)
{
    ProStringList list;
    for (const char *w : words)
        list.append(ProString(w));
    return list;
}

// A value alone on its block with room to grow: extensions happen in place.
ProString ownedWithRoom(const char *text, int room, int file)
{
    ZvString s = ZvString::fromLatin1(text);
    // Room has to be reserved before p is built, because p takes hold of the block of s as it
    // stands.
    s.reserve(s.size() + room);
    ProString p(s);
    p.setSource(file);
    return p; // s goes away: p is the only holder
}

// The expected values fit this scheme: shift the hash left by 4, add the unit, fold the top four
// bits back in with a right shift of 23, then clear them. For "abc": 0x61, then 0x610 + 0x62 =
// 0x672, then 0x6720 + 0x63 = 0x6783. Folding first matters at the seventh unit, where 0x6789ABC7
// becomes 0x0789AB07. Names carry their hash inside token streams, so a changed result also
// changes those.
TEST(ProStringHash, KnownValues)
{
    struct Case {
        const char *text;
        uint hash;
    } cases[] = {
        { "", 0 },
        { "a", 0x61 },
        { "abc", 0x6783 },
        // Folding with a shift of 24 would give 0x089ABAA8.
        { "abcdefgh", 0x089AB038 },
    };
    for (const Case &c : cases) {
        const ZvString s = ZvString::fromLatin1(c.text);
        EXPECT_EQ(ProString(s).hash(), c.hash) << c.text;
        EXPECT_EQ(ProVarName(s).hash(), c.hash) << c.text;
        EXPECT_EQ(ProString::hash(s.constData(), s.size()), c.hash) << c.text;
    }
}

// Lengths run from 0 to 199 with units from the whole 16-bit range, so the shifting overflows many
// times and the top four bits still have to come out clear.
TEST(ProStringHash, FitsInTwentyEightBitsAndFollowsTheSlice)
{
    std::mt19937 rng(7);
    for (int n = 0; n < 200; ++n) {
        ZvString s;
        for (int i = 0; i < n; ++i)
            s.append(ZvChar(ushort(rng() & 0xffff)));
        const uint h = ProString(s).hash();
        EXPECT_EQ(h & 0xf0000000u, 0u);
        // The same units as a slice of a longer string hash alike.
        const ZvString padded = ZvString::fromLatin1("xx") + s + ZvString::fromLatin1("yy");
        EXPECT_EQ(ProString(padded, 2, n).hash(), h);
        EXPECT_EQ(ProString(padded).mid(2, n).hash(), h);
    }
}

TEST(ProStringHash, IsRecomputedAfterTheTextChanges)
{
    ProString p("ab");
    // Asking for the hash before the text changes is the point: a value remembered from "ab" would
    // show up in the next check.
    EXPECT_EQ(p.hash(), ProString("ab").hash());
    p.append("c", 1);
    EXPECT_EQ(p.hash(), 0x6783u);
    p.setValue(ZvString::fromLatin1("abcdefgh"));
    EXPECT_EQ(p.hash(), 0x089AB038u);
    ProString q("xabc");
    // The result is dropped on purpose. The call makes sure q has already been hashed, so that mid
    // would be caught passing the hash of "xabc" on to its slice "abc".
    q.hash();
    EXPECT_EQ(q.mid(1).hash(), 0x6783u);
}

// Null and empty are kept apart: a null pointer gives a null value, while "" gives one that is
// empty but not null. Both have size 0, and a value built without a file has id 0.
TEST(ProString, Construction)
{
    const ProString null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.sourceFile(), 0);

    EXPECT_TRUE(ProString(static_cast<const char *>(nullptr)).isNull());
    EXPECT_FALSE(ProString("").isNull());
    EXPECT_TRUE(ProString("").isEmpty());

    // Latin-1: each byte is one unit of the same value.
    const ProString latin1("\xe9t\xe9");
    // The letter t is no hex digit, so the escape before it ends there and the literal holds three
    // bytes.
    ASSERT_EQ(latin1.size(), 3);
    EXPECT_EQ(latin1.at(0).unicode(), 0xe9);

    const ZvString whole = ZvString::fromLatin1("hello world");
    const ProString fromString(whole);
    EXPECT_EQ(fromString.size(), whole.size());
    EXPECT_TRUE(fromString.toString().isSharedWith(whole));

    // Position 6 and length 5 pick units 6 to 10 of "hello world".
    const ZvStringRef ref(&whole, 6, 5);
    const ProString fromRef(ref);
    EXPECT_EQ(str(fromRef), "world");
    EXPECT_EQ(fromRef.constData(), whole.constData() + 6); // no copy
    EXPECT_EQ(fromRef.sourceFile(), 0);
    EXPECT_TRUE(ProString(ZvStringRef()).isEmpty());
}

// The value starts as the slice "bc", at offset 1 with length 2. setValue must drop both numbers,
// or the new text would come out as "yz", but it must leave the file id alone.
TEST(ProString, SetValueKeepsTheFile)
{
    ProString p(ZvString::fromLatin1("abc"), 1, 2, 7);
    p.setValue(ZvString::fromLatin1("xyz"));
    EXPECT_EQ(str(p), "xyz");
    EXPECT_EQ(p.sourceFile(), 7);
}

TEST(ProString, Mid)
{
    const ZvString backing = ZvString::fromLatin1("_abcde_");
    // The underscores around the slice would appear in a result if mid, left or right reached past
    // its limits.
    const ProString slice(backing, 1, 5, 3); // "abcde"
    struct Case {
        int off, len;
        const char *text;
        // Position in backing where the result must start, which also proves that nothing was
        // copied. For { 7, 1 } the offset 7 is cut to the slice's length 5, giving 1 + 5 = 6 and
        // no units; for { 4, 100 } the length is cut to 5 - 4 = 1. Empty results keep a position
        // too.
        int offsetInBacking;
    } cases[] = {
        { 2, -1, "cde", 3 },
        { 7, 1, "", 6 },   // off limited to the length: offset + 5
        { 1, -5, "bcde", 2 }, // any negative len: to the end
        { 0, 2, "ab", 1 },
        { 4, 100, "e", 5 },
        { 5, -1, "", 6 },
        { 0, 0, "", 1 },
    };
    for (const Case &c : cases) {
        const ProString m = slice.mid(c.off, c.len);
        EXPECT_EQ(str(m), c.text) << c.off << "," << c.len;
        EXPECT_EQ(m.constData(), backing.constData() + c.offsetInBacking) << c.off << "," << c.len;
        EXPECT_EQ(m.sourceFile(), 3);
    }
    EXPECT_EQ(str(slice.left(2)), "ab");
    EXPECT_EQ(str(slice.right(2)), "de");
    EXPECT_EQ(str(slice.right(9)), "abcde");
}

TEST(ProStringDeathTest, MidWithNegativeOffset)
{
    const ProString p("abc");
    // The statement runs in a child process and its error output is matched against the pattern,
    // so the test passes only where this check is compiled in.
    EXPECT_DEATH(p.mid(-1), "ASSERT: \"off >= 0\"");
}

TEST(ProString, EqualityWithLatin1)
{
    // The unit after the slice is an x, so the comparison with "abcx" would wrongly succeed if it
    // read past the slice's end.
    const ZvString backing = ZvString::fromLatin1("xabcx");
    const ProString abc(backing, 1, 3);
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE(abc == ZvLatin1String("abc"));
    EXPECT_FALSE(abc == "ab");
    EXPECT_FALSE(abc == "abcx");
    EXPECT_FALSE(abc == "ABC");
    EXPECT_TRUE(ProString() == static_cast<const char *>(nullptr));
    EXPECT_TRUE(ProString("") == static_cast<const char *>(nullptr));
    EXPECT_FALSE(abc == static_cast<const char *>(nullptr));
    // With a signed char the byte 0xe9 is negative; it has to be widened as unsigned to equal the
    // unit 0xe9.
    EXPECT_TRUE(ProString("\xe9") == "\xe9"); // compared as unsigned units
    EXPECT_TRUE(abc == ProString("abc"));
    EXPECT_TRUE(abc == ZvString::fromLatin1("abc"));
}

// Either side may be a slice, a whole string, a Latin-1 literal or a null pointer, which counts as
// empty text. Only the two units of the slice may be taken over, never the dashes around it.
TEST(ProString, ConcatenationIntoStrings)
{
    const ZvString backing = ZvString::fromLatin1("-ab-");
    const ProString ab(backing, 1, 2);
    const ProString empty;
    EXPECT_EQ(str(ab + ProString("cd")), "abcd");
    EXPECT_EQ(str(ab + empty), "ab");
    EXPECT_EQ(str(empty + ab), "ab");
    EXPECT_EQ(str(ab + "cd"), "abcd");
    EXPECT_EQ(str("cd" + ab), "cdab");
    EXPECT_EQ(str(ab + static_cast<const char *>(nullptr)), "ab");
    EXPECT_EQ(str(static_cast<const char *>(nullptr) + ab), "ab");
    EXPECT_EQ(str(ZvString::fromLatin1("x") + ab), "xab");
    // The whole string is shared when one side is empty.
    const ZvString whole = ZvString::fromLatin1("whole");
    EXPECT_TRUE((ProString(whole) + empty).isSharedWith(whole));
}

// The flag tells append whether the separating blank has already been dealt with. If it is false
// and both texts have content, a blank goes between them; once something was appended the flag is
// true, so "a" and "b" give "a b" first and "ab" with the flag set. An empty argument changes
// neither text nor flag, and without a flag the texts are joined directly.
TEST(ProString, AppendValueWithPending)
{
    struct Case {
        const char *label;
        const char *self;
        const char *other;
        int pendingState; // -1 none, 0 false, 1 true
        const char *text;
        int pendingAfter;
    } cases[] = {
        { "blank between words", "a", "b", 0, "a b", 1 },
        { "empty other leaves pending", "a", "", 0, "a", 0 },
        { "empty self takes other", "", "b", 0, "b", 1 },
        { "pending already set", "a", "b", 1, "ab", 1 },
        { "no pending flag", "a", "b", -1, "ab", -1 },
        { "both empty", "", "", 0, "", 0 },
    };
    for (const Case &c : cases) {
        ProString self(c.self);
        bool pending = c.pendingState == 1;
        self.append(ProString(c.other), c.pendingState < 0 ? nullptr : &pending);
        EXPECT_EQ(str(self), c.text) << c.label;
        // Without a flag there is nothing to compare; -1 in the table marks those rows.
        if (c.pendingState >= 0) {
            EXPECT_EQ(pending, c.pendingAfter == 1) << c.label;
        }
    }
}

// The appended value's id wins unless it is 0, and this holds on both paths: growth in place for a
// and c, and a new block for shared.
TEST(ProString, AppendValueFileIds)
{
    ProString a = ownedWithRoom("a", 16, 7);
    ProString b("b");
    b.setSource(9);
    a.append(b);
    EXPECT_EQ(a.sourceFile(), 9);

    ProString c = ownedWithRoom("c", 16, 7);
    c.append(ProString("d")); // id 0 does not override
    EXPECT_EQ(c.sourceFile(), 7);

    ProString shared("e");
    shared.setSource(7);
    const ProString keep = shared; // forces the copying path
    shared.append(b);
    EXPECT_EQ(shared.sourceFile(), 9);
    EXPECT_EQ(str(keep), "e");
}

// Elements are joined with single blanks, while the blank before the first one depends on the
// flag: "a" with { "x", "y" } gives "a x y" when it is false, but "ax y" when it is true or
// absent. Empty elements still get their blanks, so "a" with { "", "x" } has two in a row.
// Skipping an empty first element takes effect only while the flag is false; if nothing is left
// after it, the flag stays false.
TEST(ProString, AppendList)
{
    struct Case {
        const char *label;
        const char *self;
        std::vector<const char *> list;
        int pendingState; // -1 none, 0 false, 1 true
        bool skipEmptyFirst;
        const char *text;
        int pendingAfter;
    } cases[] = {
        { "skipped empty first", "", { "", "x" }, 0, true, "x", 1 },
        { "only an empty word", "", { "" }, 0, true, "", 0 },
        { "onto a value", "a", { "x", "y" }, 0, false, "a x y", 1 },
        { "onto empty", "", { "x", "y" }, 0, false, "x y", 1 },
        { "no pending flag", "a", { "x", "y" }, -1, false, "ax y", -1 },
        { "pending set", "a", { "x", "y" }, 1, false, "ax y", 1 },
        { "empty list", "a", {}, 0, false, "a", 0 },
        { "skip onto a value", "a", { "", "x" }, 0, true, "a x", 1 },
        { "empty first kept", "a", { "", "x" }, 0, false, "a  x", 1 },
        { "skip needs pending false", "", { "", "x" }, 1, true, " x", 1 },
        { "single word onto empty", "", { "x" }, 0, false, "x", 1 },
    };
    for (const Case &c : cases) {
        ProString self(c.self);
        ProStringList list;
        for (const char *w : c.list)
            list.append(ProString(w));
        bool pending = c.pendingState == 1;
        self.append(list, c.pendingState < 0 ? nullptr : &pending, c.skipEmptyFirst);
        EXPECT_EQ(str(self), c.text) << c.label;
        if (c.pendingState >= 0) {
            EXPECT_EQ(pending, c.pendingAfter == 1) << c.label;
        }
    }
}

TEST(ProString, AppendListFileIds)
{
    ProString x("x");
    x.setSource(4);
    ProString y("y");
    y.setSource(5);

    ProString a = ownedWithRoom("a", 16, 7);
    a.append(ProStringList{ x, y });
    EXPECT_EQ(a.sourceFile(), 5); // the last element's id

    ProString b = ownedWithRoom("b", 16, 7);
    b.append(ProStringList{ y, ProString("z") });
    // Only the last element's id is looked at: y has 5, but z comes last with 0, so b keeps 7
    // rather than taking 5.
    EXPECT_EQ(b.sourceFile(), 7); // last has none: kept

    ProString empty;
    empty.append(ProStringList{ x });
    EXPECT_EQ(empty.sourceFile(), 4); // became a copy of the element
}

// Unlike append, prepend gives different ids on its two paths. Growing in place keeps an id that
// is already set, 7 here, and fills in the other's only when there is none; building a new block
// takes the other's 9. Code that relies on the id after a prepend must allow for both.
TEST(ProString, PrependFileIdDependsOnGrowth)
{
    ProString other("xy");
    other.setSource(9);

    ProString inPlace = ownedWithRoom("abc", 16, 7);
    const ZvChar *before = inPlace.constData();
    inPlace.prepend(other);
    EXPECT_EQ(str(inPlace), "xyabc");
    EXPECT_EQ(inPlace.sourceFile(), 7);
    EXPECT_EQ(inPlace.constData(), before); // no new block

    ProString copied("abc");
    copied.setSource(7);
    // The second holder forces prepend into a new block, and the last check on holder shows that
    // its text was not touched.
    const ProString holder = copied;
    copied.prepend(other);
    EXPECT_EQ(str(copied), "xyabc");
    EXPECT_EQ(copied.sourceFile(), 9);
    EXPECT_EQ(str(holder), "abc");

    ProString noId = ownedWithRoom("abc", 16, 0);
    noId.prepend(other);
    EXPECT_EQ(noId.sourceFile(), 9);

    ProString empty;
    empty.prepend(other);
    EXPECT_EQ(str(empty), "xy");
    EXPECT_EQ(empty.sourceFile(), 9);

    ProString unchanged("abc");
    unchanged.prepend(ProString());
    EXPECT_EQ(str(unchanged), "abc");
}

TEST(ProString, GrowsInPlaceOnlyWhenAlone)
{
    // A slice at an offset, alone on a roomy block: moved to the front.
    ZvString s = ZvString::fromLatin1("__abc__");
    s.reserve(64);
    // Taken after reserve, which may move the text to another block.
    const ZvChar *block = s.constData();
    ProString slice(s, 2, 3);
    // Drops the other holder of the block. Without this the slice would not be alone, and append
    // would have to copy instead of moving the text to the front.
    s = ZvString();
    slice.append("de", 2);
    EXPECT_EQ(str(slice), "abcde");
    EXPECT_EQ(slice.constData(), block);

    // Slices that share a string never write into it.
    const ZvString text = ZvString::fromLatin1("one two");
    // The slices are separated by one blank unit. Writing "!" behind the first or "#" before the
    // second in place would change that blank, and with it the text they share.
    ProString one(text, 0, 3);
    ProString two(text, 4, 3);
    one.append(ProString("!"));
    two.prepend(ProString("#"));
    EXPECT_EQ(str(one), "one!");
    EXPECT_EQ(str(two), "#two");
    EXPECT_EQ(str(text), "one two");

    // A literal (static) string is never written.
    ProString lit(ZvStringLiteral(u"lit"));
    lit.append("!", 1);
    EXPECT_EQ(str(lit), "lit!");

    // No room: a new block of exactly the new length.
    ProString tight("ab");
    tight.append("c", 1);
    EXPECT_EQ(str(tight), "abc");
}

// The argument is the very object being changed, so its text and length must be taken before they
// are altered. For a, two units become four; if the length were read again after growing, more
// would be copied than there is. Spare room makes these calls take the in-place path, where source
// and target share one block.
TEST(ProString, AppendAndPrependItself)
{
    ProString a = ownedWithRoom("ab", 16, 1);
    a.append(a);
    EXPECT_EQ(str(a), "abab");
    ProString b = ownedWithRoom("ab", 16, 1);
    bool pending = false;
    b.append(b, &pending);
    EXPECT_EQ(str(b), "ab ab");
    ProString c = ownedWithRoom("xy", 16, 1);
    c.prepend(c);
    EXPECT_EQ(str(c), "xyxy");
}

TEST(ProString, AppendLatin1)
{
    ProString p("a");
    // The byte 0xe9 must become the unit 0xe9 and not be sign-extended. The length is given by the
    // caller, so a length of 0 appends nothing whatever the pointer refers to.
    p.append("\xe9z", 2);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p.at(1).unicode(), 0xe9);
    p.append("q", 0);
    EXPECT_EQ(p.size(), 3);
}

TEST(ProString, RawStringAndStream)
{
    const ZvString backing = ZvString::fromLatin1("[slice]");
    const ProString slice(backing, 1, 5);
    // Receives a view of the slice: its data pointer lies inside backing, one unit in, so backing
    // has to stay alive and unchanged while raw is used.
    ZvString scratch;
    const ZvString &raw = slice.toRawString(scratch);
    EXPECT_EQ(&raw, &scratch);
    EXPECT_EQ(str(raw), "slice");
    EXPECT_EQ(raw.constData(), backing.constData() + 1);

    ZvString out;
    {
        // The stream ends with this block, so its output is complete before out is compared.
        ZvTextStream stream(&out, ZvIODevice::WriteOnly);
        // Five units in a field of 7 are padded with two blanks on the left, so the slice is
        // written as one field.
        stream.setFieldWidth(7);
        stream << slice;
    }
    EXPECT_EQ(str(out), "  slice");
}

// A null string turns into an empty element that keeps its place. It therefore adds a separator to
// the joined text: "a", "--", "", "--", "b" gives "a----b". Separators go between elements only,
// so one element has none and an empty list joins to empty text.
TEST(ProStringList, ConversionAndJoin)
{
    ZvStringList strings;
    strings.append(ZvString::fromLatin1("a"));
    strings.append(ZvString());
    strings.append(ZvString::fromLatin1("b"));
    const ProStringList list(strings);
    EXPECT_EQ(strs(list), (std::vector<std::string>{ "a", "", "b" }));
    const ZvStringList back = list.toStringList();
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(str(back.at(2)), "b");

    EXPECT_EQ(str(list.join(ZvChar(u','))), "a,,b");
    EXPECT_EQ(str(list.join(ProString("--"))), "a----b");
    EXPECT_EQ(str(list.join(ZvString::fromLatin1(" "))), "a  b");
    EXPECT_TRUE(ProStringList().join(ZvChar(u',')).isEmpty());
    EXPECT_EQ(str(makeList({ "only" }).join(ZvChar(u','))), "only");
}

// An element has to match as a whole: "debu" is not found although "debug" begins with it. Looking
// for empty text succeeds only if the list holds an empty element, as the last two checks show.
TEST(ProStringList, Contains)
{
    const ProStringList list = makeList({ "debug", "", "x" });
    EXPECT_TRUE(list.contains(ProString("Debug"), Vela::CaseInsensitive));
    EXPECT_FALSE(list.contains(ProString("Debug"), Vela::CaseSensitive));
    EXPECT_TRUE(list.contains(ZvString::fromLatin1("DEBUG"), Vela::CaseInsensitive));
    EXPECT_TRUE(list.contains("debug"));
    EXPECT_FALSE(list.contains("debu"));
    const ZvString text = ZvString::fromLatin1("xdebugx");
    EXPECT_TRUE(list.contains(ZvStringRef(&text, 1, 5)));
    // A null reference or pointer is the empty text.
    EXPECT_TRUE(list.contains(ZvStringRef()));
    EXPECT_TRUE(list.contains(static_cast<const char *>(nullptr)));
    EXPECT_FALSE(makeList({ "a" }).contains(static_cast<const char *>(nullptr)));
}

// The case-sensitive search compares lengths and bytes only: over needles of
// every length up to 40, equal to an entry, one unit off at each position,
// or one unit shorter or longer, and over entries that are slices of longer
// texts, each form of the search agrees with a unit-by-unit reference.
TEST(ProStringList, ContainsMatchesTheReference)
{
    // Pairs that differ only in case, inside and outside ASCII, next to units with no case. The
    // two surrogate halves are drawn separately, so unpaired ones occur as well.
    const char16_t units[] = u"aAbB/.\u00e9\u00c9\u4e2d\xd83d\xde00";
    std::mt19937 random(3);
    auto text = [&](int length) {
        std::u16string t;
        // The array size includes the terminating zero, which the - 1 keeps out of the draw.
        for (int i = 0; i < length; ++i)
            t += units[random() % (sizeof(units) / sizeof(units[0]) - 1)];
        return t;
    };
    auto zv = [](const std::u16string &t) { return ZvString(reinterpret_cast<const ZvChar *>(t.data()), int(t.size())); };
    for (int length = 0; length <= 40; ++length) {
        const std::u16string entry = text(length);
        // The entry is a slice: the bytes around it must not count.
        const ZvString whole = zv(text(3) + entry + text(3));
        ProStringList list;
        list.append(ProString(zv(text(length + 1))));
        list.append(ProString(whole).mid(3, length));
        // The entry itself, one unit longer and one unit shorter. For an empty entry the shorter
        // form is the empty text again.
        std::vector<std::u16string> needles = { entry, entry + u'a', entry.substr(0, entry.empty() ? 0 : entry.size() - 1) };
        for (int at = 0; at < length; ++at) {
            std::u16string changed = entry;
            // Guarantees a difference at this position: "a" becomes "A", which also tests case,
            // and any other unit becomes "a".
            changed[size_t(at)] = changed[size_t(at)] == u'a' ? u'A' : u'a';
            needles.push_back(changed);
        }
        for (const std::u16string &needle : needles) {
            bool expected = false;
            // Both list elements are compared, because a needle may happen to equal the random
            // first one too.
            for (const ProString &value : list) {
                const std::u16string held(reinterpret_cast<const char16_t *>(value.constData()), size_t(value.size()));
                expected = expected || held == needle;
            }
            const ZvString n = zv(needle);
            const ZvString padded = zv(u"<" + needle + u">");
            EXPECT_EQ(list.contains(ProString(n)), expected) << length;
            EXPECT_EQ(list.contains(n), expected) << length;
            EXPECT_EQ(list.contains(ZvStringRef(&padded, 1, int(needle.size()))), expected) << length;
            // The case-insensitive search is measured against compare_helper, as plain unit
            // comparison cannot fold case.
            bool folded = false;
            for (const ProString &value : list)
                folded = folded || ZvString::compare_helper(value.constData(), value.size(), n.constData(), n.size(),
                                                            Vela::CaseInsensitive) == 0;
            EXPECT_EQ(list.contains(ProString(n), Vela::CaseInsensitive), folded) << length;
        }
    }
}

// A negative start counts from the end: -2 in a list of 4 starts at index 2 and finds "a" there,
// while -1 sees only "c". A start before the front, such as -100, is raised to 0, and one past the
// end finds nothing.
TEST(ProStringList, IndexOf)
{
    const ProStringList list = makeList({ "a", "b", "a", "c" });
    struct Case {
        const char *value;
        int from;
        int index;
    } cases[] = {
        { "a", 0, 0 }, { "a", 1, 2 }, { "a", 3, -1 }, { "c", -1, 3 },
        { "a", -1, -1 }, // only the last element
        { "a", -2, 2 }, { "a", -100, 0 }, { "a", 4, -1 }, { "A", 0, -1 }, { "z", 0, -1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(list.indexOf(ProString(c.value), c.from), c.index) << c.value << " from " << c.from;
}

TEST(ProStringList, Removal)
{
    ProStringList list = makeList({ "a", "A", "", "b", "a", "" });
    list.removeAll(ProString("a"));
    EXPECT_EQ(strs(list), (std::vector<std::string>{ "A", "", "b", "" }));
    list.removeAll("b");
    EXPECT_EQ(strs(list), (std::vector<std::string>{ "A", "", "" }));
    list.removeEmpty();
    EXPECT_EQ(strs(list), (std::vector<std::string>{ "A" }));

    // The value to remove may be one of the list's own elements.
    ProStringList own = makeList({ "a", "b", "b", "c", "b" });
    // The argument refers to an element that the removal itself overwrites or shifts. If it were
    // read again after that, the later "b" entries would be compared with another text.
    own.removeAll(own.at(1));
    EXPECT_EQ(strs(own), (std::vector<std::string>{ "a", "c" }));

    ProStringList each = makeList({ "a", "", "b", "a" });
    // The empty text in the argument is passed over: both "a" entries go, but the empty element
    // stays. removeEmpty is the call that takes those out.
    each.removeEach(makeList({ "", "a" }));
    EXPECT_EQ(strs(each), (std::vector<std::string>{ "", "b" }));

    ProStringList self = makeList({ "a", "b" });
    self.removeEach(self);
    EXPECT_TRUE(self.isEmpty());
}

// Each candidate is checked against the list as it grows, so the second "b" is refused because the
// first has just been added. Empty text is not inserted, and "B" counts as different from "b".
// Inserting a list into itself finds nothing new and leaves the size at 3.
TEST(ProStringList, InsertUnique)
{
    ProStringList list = makeList({ "a" });
    list.insertUnique(makeList({ "b", "", "a", "B", "b" }));
    EXPECT_EQ(strs(list), (std::vector<std::string>{ "a", "b", "B" }));
    list.insertUnique(list);
    EXPECT_EQ(list.size(), 3);
}

// The first occurrence of each text stays where it is and the others go, so the order of the
// survivors does not change. Empty text is treated like any other here.
TEST(ProStringList, RemoveDuplicates)
{
    struct Case {
        std::vector<const char *> in;
        std::vector<std::string> out;
    } cases[] = {
        { { "a", "b", "a", "c", "b" }, { "a", "b", "c" } },
        { {}, {} },
        { { "x", "x", "x" }, { "x" } },
        { { "", "a", "", "A" }, { "", "a", "A" } },
        { { "a", "b" }, { "a", "b" } },
    };
    for (const Case &c : cases) {
        ProStringList list;
        for (const char *w : c.in)
            list.append(ProString(w));
        list.removeDuplicates();
        EXPECT_EQ(strs(list), c.out);
    }
}

TEST(ProStringList, RemoveDuplicatesAgreesWithAReference)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        ProStringList list;
        std::vector<std::string> expected;
        std::set<std::string> seen;
        const int n = int(rng() % 300);
        for (int i = 0; i < n; ++i) {
            // Fifty possible words for up to 299 elements make repeats common.
            const std::string w = "w" + std::to_string(rng() % 50);
            // Slices of a longer string, so equal words sit at other offsets.
            const ZvString backing = ZvString::fromLatin1(("<" + w + ">").c_str());
            list.append(ProString(backing, 1, int(w.size())));
            // insert reports true only for a word not seen before, so expected collects first
            // occurrences in order.
            if (seen.insert(w).second)
                expected.push_back(w);
        }
        list.removeDuplicates();
        EXPECT_EQ(strs(list), expected);
    }
}

} // namespace
