/*
 * Exercises ZvString from construction through editing to conversion, checking the text and also
 * which block holds it. Many tests run a table of cases, compare UTF-16 units as hex and keep a
 * second holder of the same block, so that a write leaking through sharing shows up in the other
 * string. isSharedWith, isDetached, capacity and the address from constData are the probes for
 * block identity. The local 8-bit tests share one global codec registration and leave it empty,
 * because one of them asserts that no codec is installed. Death tests run their statement in a
 * child process and match what it prints to stderr.
 */
#include "codecs/zvtextcodec.h"
#include "text/zvstring.h"
#include "text/zvstringiterator_p.h"

#include "unicode_test_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies by size, not up to a zero, so embedded zeros stay in the result and it outlives the
// string. Reading through constData() matters: data() on a writable string would detach it and
// spoil the sharing checks that follow.
std::u16string u16(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

// Takes the length from the array, so zero bytes inside the data are compared too.
std::string str(const ZvByteArray &ba)
{
    return std::string(ba.constData(), size_t(ba.size()));
}

// Only changes the pointer type; nothing is copied. Where the result goes into raw data, the array
// behind it has to outlive the string that reads it.
const ZvChar *zc(const char16_t *s)
{
    return reinterpret_cast<const ZvChar *>(s);
}

// Passes an explicit size, so lone surrogates and embedded zeros get in unchanged, which the UTF-8
// constructor could not offer. Empty input gives an empty string, not a null one, because data()
// is never null.
ZvString S(const std::u16string &s)
{
    return ZvString(zc(s.data()), int(s.size()));
}

std::string hex(const std::u16string &units)
{
    std::string out;
    // Four digits, a blank and the final zero take six bytes; a char16_t never needs more than
    // four hex digits.
    char buf[8];
    for (char16_t c : units) {
        std::snprintf(buf, sizeof buf, "%04X ", unsigned(c));
        out += buf;
    }
    return out;
}

// An owned block ends in a zero unit.
bool isTerminated(const ZvString &s)
{
    // Reads one unit past the size, so it may be called only where that place exists. A raw string
    // over an array that ends at its size does not qualify.
    return s.constData()[s.size()] == ZvChar(0);
}

// Common tail of both character reference warnings; the tests put the specific sentence in front
// and the newline behind.
const char kDeprecation[] =
    "The corresponding behavior is deprecated, and will be changed in a future version of Vela.";

// ---- construction: the kinds of block ----

struct KindCase
{
    const char *name;
    // Called once for a case, and the lambda keeps no copy, so the returned string is the only
    // counted holder when isDetached() is asked.
    std::function<ZvString()> make;
    bool isNull;
    std::u16string content;
    bool ownsBlock;  // a heap block of its own (not a static header)
    int capacity;    // -1: not checked
};

TEST(ZvStringTest, ConstructorsMakeTheSpecifiedKind)
{
    // Static storage lets the lambdas below use both arrays without a capture.
    static const char16_t units[] = u"abc";
    // A size of -1 reads up to the first zero. Here that is the first unit, so the result has size
    // 0, yet it is not null because the pointer was not.
    static const char16_t leadingZero[] = { 0, 'x', 0 };
    // Whether a string is null depends on the source, not on the length: a null pointer with size
    // 3 gives null, while valid units with size 0 or a fill count of -2 give empty. The
    // uninitialised case with size 0 differs from the other empty ones in that it owns a block,
    // with capacity 0.
    const KindCase cases[] = {
        { "default", [] { return ZvString(); }, true, u"", false, 0 },
        { "null units with a size", [] { return ZvString(static_cast<const ZvChar *>(nullptr), 3); }, true, u"", false, 0 },
        { "units, size 0", [] { return ZvString(zc(units), 0); }, false, u"", false, 0 },
        { "units, leading zero", [] { return ZvString(zc(leadingZero), -1); }, false, u"", false, 0 },
        { "units to the zero", [] { return ZvString(zc(units)); }, false, u"abc", true, 3 },
        { "units, prefix", [] { return ZvString(zc(units), 2); }, false, u"ab", true, 2 },
        { "fill 0", [] { return ZvString(0, ZvChar('x')); }, false, u"", false, 0 },
        { "fill negative", [] { return ZvString(-2, ZvChar('x')); }, false, u"", false, 0 },
        { "fill", [] { return ZvString(3, ZvChar('x')); }, false, u"xxx", true, 3 },
        { "uninitialised 0", [] { return ZvString(0, Vela::Uninitialized); }, false, u"", true, 0 },
        { "one character", [] { return ZvString(ZvChar(0xE9)); }, false, u"\u00E9", true, 1 },
        { "8-bit text is UTF-8", [] { return ZvString("\xC3\xA9t\xC3\xA9"); }, false, u"\u00E9t\u00E9", true, -1 },
        { "null 8-bit text", [] { return ZvString(static_cast<const char *>(nullptr)); }, true, u"", false, 0 },
        { "null byte array", [] { return ZvString(ZvByteArray()); }, true, u"", false, 0 },
        { "Latin-1 view", [] { return ZvString(ZvLatin1String("\xE9t\xE9")); }, false, u"\u00E9t\u00E9", true, 3 },
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ZvString s = c.make();
        EXPECT_EQ(s.isNull(), c.isNull);
        EXPECT_EQ(s.isEmpty(), c.content.empty());
        EXPECT_EQ(hex(u16(s)), hex(c.content));
        EXPECT_EQ(s.isDetached(), c.ownsBlock); // static headers count as shared
        EXPECT_TRUE(isTerminated(s));
        // The UTF-8 case opts out with -1: its five bytes decode to three units, and the room left
        // over is not fixed by this test.
        if (c.capacity >= 0) {
            EXPECT_EQ(s.capacity(), c.capacity);
        }
    }
}

// ---- static literals ----

ZvString literal()
{
    // The macro is expanded in one place, so repeated calls evaluate the same expression and their
    // block addresses can be compared.
    return ZvStringLiteral(u"'%1' is not a recognized replace function.");
}

TEST(ZvStringTest, LiteralsAreStaticBlocks)
{
    const ZvString a = literal();
    const ZvString b = literal();
    EXPECT_EQ(a.size(), 42);
    // A static block reports no capacity although it holds 42 units. A writer that checks the
    // capacity therefore finds no room and has to allocate.
    EXPECT_EQ(a.capacity(), 0);
    EXPECT_TRUE(isTerminated(a));
    EXPECT_EQ(a, ZvString("'%1' is not a recognized replace function."));
    // Every evaluation points at the one static block; nothing is counted.
    EXPECT_TRUE(a.isSharedWith(b));
    // This holds for any number of holders, so a literal must never be written in place.
    EXPECT_FALSE(a.isDetached());

    ZvString copy = a;
    EXPECT_TRUE(copy.isSharedWith(a));
    // The append moves copy to a block of its own with 42 + 1 units. The literal and the string a
    // still point at the static units, which the checks below confirm by size and address.
    copy.append(ZvChar('!'));
    EXPECT_FALSE(copy.isSharedWith(a));
    EXPECT_TRUE(copy.isDetached());
    EXPECT_EQ(copy.size(), 43);
    EXPECT_EQ(literal().size(), 42);
    EXPECT_EQ(literal().constData(), a.constData());

    // An empty literal still counts as a string that was set, so it must not turn into the null
    // string.
    const ZvString empty = ZvStringLiteral(u"");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
}

// ---- sharing rules ----

TEST(ZvStringTest, CopiesShareUntilOneWrites)
{
    ZvString a("hello");
    ZvString b = a;
    EXPECT_TRUE(a.isSharedWith(b));
    EXPECT_FALSE(a.isDetached());

    // The non-const data() detaches before it hands out the pointer, so the write lands in b's own
    // copy. That leaves a as the sole holder of the first block, which is why both report being
    // detached afterwards.
    b.data()[0] = ZvChar('J');
    EXPECT_FALSE(a.isSharedWith(b));
    EXPECT_EQ(a, ZvString("hello"));
    EXPECT_EQ(b, ZvString("Jello"));
    EXPECT_TRUE(a.isDetached());
    EXPECT_TRUE(b.isDetached());

    // Assignment to itself keeps the text.
    ZvString &alias = a;
    a = alias;
    EXPECT_EQ(a, ZvString("hello"));

    // A moved-from string is null; the target owns the block without counting.
    const ZvChar *units = a.constData();
    // The address of the units is compared to show that the block itself changes hands; equal text
    // alone would also result from a copy. Reading the moved-from string is part of the test,
    // since its null state is a guarantee.
    ZvString moved = std::move(a);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(moved.constData(), units);
    EXPECT_TRUE(moved.isDetached());
    ZvString target("x");
    // The target already owns "x", so this covers a move onto a string that has a block to give
    // up.
    target = std::move(moved);
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(target.constData(), units);

    // Copies of the null string are null and share its header.
    const ZvString null;
    const ZvString nullCopy = null;
    EXPECT_TRUE(nullCopy.isNull());
    EXPECT_TRUE(nullCopy.isSharedWith(null));
}

TEST(ZvStringTest, ReadingDoesNotDetach)
{
    const ZvString a("abc");
    ZvString b = a;
    // The cast selects the const overloads, which return a plain ZvChar. Without it, indexing a
    // writable string goes through the character reference instead.
    EXPECT_EQ(static_cast<const ZvString &>(b).at(1), ZvChar('b'));
    EXPECT_EQ(static_cast<const ZvString &>(b)[2], ZvChar('c'));
    EXPECT_EQ(b.utf16()[0], 'a');
    EXPECT_EQ(*b.constBegin(), ZvChar('a'));
    // This index takes the non-const operator. Converting its result to ZvChar is a read, so it
    // must not detach either; only an assignment through the reference may.
    const ZvChar read = b[0];
    EXPECT_EQ(read, ZvChar('a'));
    EXPECT_TRUE(a.isSharedWith(b));
}

// ---- external data ----

TEST(ZvStringTest, RawDataIsReadInPlaceAndCopiedOnWrite)
{
    // The fourth unit is a sentinel. An append that wrote in place would overwrite 'Q' at index 3,
    // and a reader that ignored the size would pick it up.
    const char16_t external[] = { 'x', 'y', 'z', 'Q' }; // not terminated after three
    ZvString raw = ZvString::fromRawData(zc(external), 3);
    EXPECT_EQ(raw.constData(), zc(external));
    EXPECT_EQ(raw.size(), 3);
    // Being detached does not mean that the units may be written. Raw data held alone is detached
    // with capacity 0, and it is the capacity that forces a copy before text is added.
    EXPECT_TRUE(raw.isDetached());
    EXPECT_EQ(raw.capacity(), 0);

    // Shrinking an external string held alone only changes its size.
    raw.truncate(2);
    EXPECT_EQ(raw.constData(), zc(external));
    EXPECT_EQ(u16(raw), u"xy");

    raw = ZvString::fromRawData(zc(external), 3);
    raw.append(ZvChar('!'));
    EXPECT_NE(raw.constData(), zc(external));
    EXPECT_EQ(u16(raw), u"xyz!");
    EXPECT_TRUE(isTerminated(raw));
    EXPECT_EQ(std::u16string(external, 4), std::u16string(u"xyzQ"));

    // utf16() of an external string gives a terminated copy, even when const.
    const ZvString constRaw = ZvString::fromRawData(zc(external), 3);
    // External index 3 holds 'Q', so finding 0 there proves that the units come from a terminated
    // copy and not from the array.
    const ushort *units = constRaw.utf16();
    EXPECT_NE(reinterpret_cast<const void *>(units), static_cast<const void *>(external));
    EXPECT_EQ(units[3], 0);
    EXPECT_EQ(u16(constRaw), u"xyz");

    // The rule of the constructors applies here too: a null pointer gives the null string whatever
    // the size, a valid pointer with size 0 an empty one.
    EXPECT_TRUE(ZvString::fromRawData(nullptr, 3).isNull());
    const ZvString emptyRaw = ZvString::fromRawData(zc(external), 0);
    EXPECT_TRUE(emptyRaw.isEmpty());
    EXPECT_FALSE(emptyRaw.isNull());
}

TEST(ZvStringTest, SetRawDataReusesAnExternalHeader)
{
    const char16_t first[] = u"one";
    const char16_t second[] = u"second";
    // No copy is made of either array, so both must stay alive while s points at them.
    ZvString s = ZvString::fromRawData(zc(first), 3);
    s.setRawData(zc(second), 6);
    EXPECT_EQ(s.constData(), zc(second));
    EXPECT_EQ(u16(s), u"second");

    // Back to no units: empty, not null, and writable afterwards.
    s.setRawData(nullptr, 0);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(s.isNull());
    EXPECT_TRUE(isTerminated(s));
    // The string is back on no units of its own, so this append has to allocate; nothing may be
    // written into the array last set.
    s.append(ZvLatin1String("ok"));
    EXPECT_EQ(u16(s), u"ok");

    // A string with a block of its own, or a shared one, becomes external.
    ZvString owned("owned");
    const ZvString keep = owned;
    // The block is shared with keep at this point. Switching to external units gives up one
    // reference only, so keep must still read "owned".
    owned.setRawData(zc(first), 3);
    EXPECT_EQ(owned.constData(), zc(first));
    EXPECT_EQ(u16(keep), u"owned");
    ZvString own("mine");
    own.setRawData(zc(second), 6);
    EXPECT_EQ(own.constData(), zc(second));
}

// ---- resizing and capacity ----

TEST(ZvStringTest, ResizeTruncateAndChop)
{
    ZvString null;
    // Resizing a null string to 0 is a visible change: it becomes empty with a block of its own.
    // Compare squeeze(), which leaves a null string null.
    null.resize(0);
    EXPECT_FALSE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_TRUE(null.isDetached());

    struct Case
    {
        const char *name;
        std::function<void(ZvString &)> edit;
        std::u16string expected;
    };
    // Negative arguments do not all mean the same. truncate(-5) and resize(-1) act like 0 and
    // empty the string, while chop(-1) removes nothing. chop(100) exceeds the size and also
    // empties it. fill() without a size keeps the three units, and resize() uses its fill
    // character only for units it adds.
    const Case cases[] = {
        { "truncate(-5)", [](ZvString &s) { s.truncate(-5); }, u"" },
        { "truncate(1)", [](ZvString &s) { s.truncate(1); }, u"a" },
        { "truncate(5)", [](ZvString &s) { s.truncate(5); }, u"abc" },
        { "chop(100)", [](ZvString &s) { s.chop(100); }, u"" },
        { "chop(1)", [](ZvString &s) { s.chop(1); }, u"ab" },
        { "chop(-1)", [](ZvString &s) { s.chop(-1); }, u"abc" },
        { "resize(-1)", [](ZvString &s) { s.resize(-1); }, u"" },
        { "resize(5, '-')", [](ZvString &s) { s.resize(5, ZvChar('-')); }, u"abc--" },
        { "resize(2, '-')", [](ZvString &s) { s.resize(2, ZvChar('-')); }, u"ab" },
        { "fill('z')", [](ZvString &s) { s.fill(ZvChar('z')); }, u"zzz" },
        { "fill('z', 5)", [](ZvString &s) { s.fill(ZvChar('z'), 5); }, u"zzzzz" },
        { "setUnicode", [](ZvString &s) { s.setUnicode(zc(u"xy"), 2); }, u"xy" },
        { "clear", [](ZvString &s) { s.clear(); }, u"" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvString s("abc");
        // Sharing the block before the edit forces every case through the detaching path; an edit
        // in place would change other as well.
        const ZvString other = s;
        c.edit(s);
        EXPECT_EQ(hex(u16(s)), hex(c.expected));
        EXPECT_TRUE(isTerminated(s));
        EXPECT_EQ(u16(other), u"abc");
    }

    // truncate beyond the size changes nothing and keeps the sharing.
    ZvString a("abc");
    const ZvString b = a;
    a.truncate(3);
    a.chop(0);
    EXPECT_TRUE(a.isSharedWith(b));
}

TEST(ZvStringTest, CapacityReserveAndSqueeze)
{
    ZvString s("abc");
    s.reserve(100);
    EXPECT_EQ(s.capacity(), 100);
    const ZvChar *units = s.constData();
    // 3 + 97 = 100 units use the reservation up completely, so an unchanged address also proves
    // that the zero at the end has a place beyond the capacity.
    for (int i = 0; i < 97; ++i)
        s.append(ZvChar('x'));
    EXPECT_EQ(s.constData(), units); // the reservation was room enough
    EXPECT_EQ(s.size(), 100);

    // A reservation below the size keeps the text; on a shared string it
    // detaches with exactly the room asked for.
    ZvString t("abcdef");
    const ZvString shared = t;
    t.reserve(2);
    EXPECT_FALSE(t.isSharedWith(shared));
    EXPECT_EQ(t.capacity(), 6);
    EXPECT_EQ(u16(t), u"abcdef");
    // The string is now the only holder, so a reservation below its size has nothing to do and the
    // capacity stays at 6.
    t.reserve(-1);
    EXPECT_EQ(t.capacity(), 6);

    // Appending grows geometrically: one append to an exact block leaves room.
    ZvString grown("abc");
    EXPECT_EQ(grown.capacity(), 3);
    grown.append(ZvChar('d'));
    // Only a lower bound is checked, so the growth policy can change without breaking the test as
    // long as it leaves spare room.
    EXPECT_GT(grown.capacity(), 4);

    // Gives the spare room back, leaving exactly the four units of "abcd".
    grown.squeeze();
    EXPECT_EQ(grown.capacity(), 4);
    EXPECT_EQ(u16(grown), u"abcd");

    ZvString null;
    null.squeeze();
    EXPECT_TRUE(null.isNull());
}

// ---- assignment of characters and Latin-1 text ----

TEST(ZvStringTest, AssigningACharacterOrLatin1TextReusesAnOwnBlock)
{
    ZvString s("hello");
    const ZvChar *units = s.constData();
    // The block still has room for five units, so it is reused. The terminator check that follows
    // looks at index 1, where the 'e' of "hello" stood, and fails if the new zero was not written.
    s = ZvChar('x');
    EXPECT_EQ(s.constData(), units);
    EXPECT_EQ(u16(s), u"x");
    EXPECT_TRUE(isTerminated(s));

    // Latin-1 maps one byte to one unit, so three units go into room for five and the address
    // stays the same.
    s = ZvLatin1String("\xE9t\xE9");
    EXPECT_EQ(s.constData(), units);
    EXPECT_EQ(u16(s), u"\u00E9t\u00E9");
    // 21 units do not fit into the block, so only the text is checked here and not the address.
    s = ZvLatin1String("much longer than five");
    EXPECT_EQ(u16(s), u"much longer than five");

    // A shared string gets a new block; the other holder keeps its text.
    ZvString a("abc");
    const ZvString b = a;
    a = ZvChar('z');
    EXPECT_EQ(u16(a), u"z");
    EXPECT_EQ(u16(b), u"abc");
    ZvString c("abc");
    const ZvString d = c;
    c = ZvLatin1String("q");
    EXPECT_EQ(u16(c), u"q");
    EXPECT_EQ(u16(d), u"abc");

    // An owned block without room, and external units, are never written.
    ZvString tight(0, Vela::Uninitialized);
    tight = ZvChar('y');
    EXPECT_EQ(u16(tight), u"y");
    const char16_t external[] = u"ext";
    ZvString raw = ZvString::fromRawData(zc(external), 3);
    // Even an empty assignment could do harm: writing just the terminator in place would put a
    // zero at external[0] and cut "ext" to nothing.
    raw = ZvLatin1String("");
    EXPECT_TRUE(raw.isEmpty());
    EXPECT_EQ(std::u16string(external), u"ext");
    raw = ZvString::fromRawData(zc(external), 3);
    raw = ZvChar('!');
    EXPECT_EQ(std::u16string(external), u"ext");

    // A null Latin-1 view gives the null string when the block is not reused.
    ZvString fromNull = ZvString();
    fromNull = ZvLatin1String();
    EXPECT_TRUE(fromNull.isNull());
}

// ---- appending ----

TEST(ZvStringTest, AppendFollowsTheNullAndEmptyRules)
{
    ZvString abc("abc");
    const ZvString keep = abc;
    abc.append(ZvString());
    EXPECT_EQ(u16(abc), u"abc");
    EXPECT_TRUE(abc.isSharedWith(keep)); // nothing appended, nothing detached

    ZvString null;
    null.append(ZvString());
    EXPECT_TRUE(null.isNull());
    // Null plus null stays null, but appending an empty string that is not null makes the result
    // empty. Callers that tell "not set" from "set to nothing" depend on this.
    null.append(ZvString(""));
    EXPECT_FALSE(null.isNull());
    EXPECT_TRUE(null.isEmpty());

    ZvString takes;
    const ZvString xy("xy");
    // With nothing in front, the appended string's block can be taken over as it is, without
    // copying its units.
    takes.append(xy);
    EXPECT_TRUE(takes.isSharedWith(xy));

    ZvString self("ab");
    // Source and target are the same block, and growing may move it. The units to append have to
    // stay readable until they are copied: "ab" becomes "abab", then "abababab".
    self.append(self);
    EXPECT_EQ(u16(self), u"abab");
    self += self;
    EXPECT_EQ(u16(self), u"abababab");

    ZvString latin;
    latin.append(ZvLatin1String());
    EXPECT_TRUE(latin.isNull());
    latin.append(ZvLatin1String(""));
    EXPECT_FALSE(latin.isNull());
    EXPECT_TRUE(latin.isEmpty());
    latin.append(ZvLatin1String("\xFF!"));
    EXPECT_EQ(u16(latin), u"\u00FF!");

    ZvString units("a");
    // A null pointer, a size of 0 and a size of -1 are all ignored. Unlike in the constructor, -1
    // does not mean "up to the zero" here.
    units.append(static_cast<const ZvChar *>(nullptr), 3);
    units.append(zc(u"bc"), 0);
    units.append(zc(u"bc"), -1);
    EXPECT_EQ(u16(units), u"a");
    units.append(zc(u"bc"), 2);
    units.append(ZvChar(0x20AC));
    // The type of the operand decides the decoding: a Latin-1 view turns each byte into one unit,
    // while a plain char pointer is read as UTF-8, so the two bytes on the next line become the
    // single unit U+00E9.
    units += ZvLatin1String("l");
    units += "\xC3\xA9";
    units += ZvChar('.');
    EXPECT_EQ(u16(units), u"abc\u20ACl\u00E9.");
    EXPECT_TRUE(isTerminated(units));

    // Appending to a shared string leaves the other holder alone.
    ZvString a("base");
    const ZvString b = a;
    a.append(ZvLatin1String("+"));
    EXPECT_EQ(u16(b), u"base");
    EXPECT_EQ(u16(a), u"base+");
}

TEST(ZvStringTest, ConcatenationOperators)
{
    const ZvString a("ab");
    EXPECT_EQ(u16(a + ZvString("cd")), u"abcd");
    EXPECT_EQ(u16(a + ZvChar('c')), u"abc");
    EXPECT_EQ(u16(ZvChar('_') + a), u"_ab");
    // One byte becomes one unit for a Latin-1 view. The plain literal two lines below is UTF-8,
    // where three bytes make up U+20AC.
    EXPECT_EQ(u16(a + ZvLatin1String("\xE9")), u"ab\u00E9");
    EXPECT_EQ(u16(ZvLatin1String("<") + a), u"<ab");
    EXPECT_EQ(u16(a + "\xE2\x82\xAC"), u"ab\u20AC");
    EXPECT_EQ(u16("x" + a), u"xab");
    EXPECT_EQ(u16(ZvString("1") + a + ZvString("2")), u"1ab2");
    // None of the operators may write into its left operand, although a builds up the result from
    // its text.
    EXPECT_EQ(u16(a), u"ab");
    EXPECT_TRUE((ZvString() + ZvString()).isNull());
}

// ---- inserting ----

TEST(ZvStringTest, InsertPadsRejectsAndCopiesItsOwnUnits)
{
    struct Case
    {
        const char *name;
        std::function<void(ZvString &)> edit;
        std::u16string expected;
    };
    // Negative positions count from the end for a single character only: -1 in "abc" means index 2
    // and gives "abxc", and -4 falls before the start and is rejected. The Latin-1 and unit forms
    // reject all negative positions. Positions past the end pad with blanks, so index 5 adds
    // blanks at 3 and 4. A Latin-1 view whose first byte is zero inserts nothing, even with size
    // 2.
    const Case cases[] = {
        { "Latin-1 past the end pads with blanks", [](ZvString &s) { s.insert(5, ZvLatin1String("xy")); }, u"abc  xy" },
        { "Latin-1 inside", [](ZvString &s) { s.insert(1, ZvLatin1String("\xE9")); }, u"a\u00E9bc" },
        { "Latin-1 at the end", [](ZvString &s) { s.insert(3, ZvLatin1String("!")); }, u"abc!" },
        { "Latin-1 negative", [](ZvString &s) { s.insert(-1, ZvLatin1String("x")); }, u"abc" },
        { "Latin-1 empty", [](ZvString &s) { s.insert(1, ZvLatin1String("")); }, u"abc" },
        { "Latin-1 null", [](ZvString &s) { s.insert(1, ZvLatin1String()); }, u"abc" },
        { "Latin-1 zero first byte", [](ZvString &s) { s.insert(1, ZvLatin1String("\0x", 2)); }, u"abc" },
        { "char at -1 counts from the end", [](ZvString &s) { s.insert(-1, ZvChar('x')); }, u"abxc" },
        { "char at -3", [](ZvString &s) { s.insert(-3, ZvChar('x')); }, u"xabc" },
        { "char at -4 is rejected", [](ZvString &s) { s.insert(-4, ZvChar('x')); }, u"abc" },
        { "char at the end", [](ZvString &s) { s.insert(3, ZvChar('x')); }, u"abcx" },
        { "char past the end", [](ZvString &s) { s.insert(5, ZvChar('x')); }, u"abc  x" },
        { "units", [](ZvString &s) { s.insert(0, zc(u"<>"), 2); }, u"<>abc" },
        { "units past the end", [](ZvString &s) { s.insert(4, zc(u"<>"), 2); }, u"abc <>" },
        { "units, none", [](ZvString &s) { s.insert(1, zc(u"<>"), 0); }, u"abc" },
        { "units, negative position", [](ZvString &s) { s.insert(-1, zc(u"<>"), 2); }, u"abc" },
        { "its own units", [](ZvString &s) { s.insert(1, s.constData(), s.size()); }, u"aabcbc" },
        { "its own tail", [](ZvString &s) { s.insert(0, s.constData() + 1, 2); }, u"bcabc" },
        { "a string", [](ZvString &s) { s.insert(2, ZvString("--")); }, u"ab--c" },
        { "itself", [](ZvString &s) { s.insert(3, s); }, u"abcabc" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvString s("abc");
        // With no spare room, the cases that insert the string's own units would read a block that
        // has been moved, unless the insert keeps the source. Inserting "abc" into itself at 1 has
        // to give "a" + "abc" + "bc".
        s.reserve(3); // exact room: a growing insert has to move the block
        c.edit(s);
        EXPECT_EQ(hex(u16(s)), hex(c.expected));
        EXPECT_TRUE(isTerminated(s));
    }

    // Units shared with another holder: the other keeps its text.
    ZvString a("abc");
    const ZvString b = a;
    // The source lies in the block that a is about to leave. It stays valid because b still holds
    // that block.
    a.insert(1, b.constData(), 3);
    EXPECT_EQ(u16(a), u"aabcbc");
    EXPECT_EQ(u16(b), u"abc");

    // A rejected insert does not detach.
    ZvString c("abc");
    const ZvString d = c;
    // Position -7 is beyond the start even when counted from the end, and the Latin-1 form takes
    // no negative position. Both must be turned down before any detach.
    c.insert(-7, ZvChar('x'));
    c.insert(-1, ZvLatin1String("x"));
    EXPECT_TRUE(c.isSharedWith(d));
}

// ---- removing ----

TEST(ZvStringTest, RemoveByPosition)
{
    struct Case
    {
        int pos;
        int len;
        std::u16string expected;
    };
    // Negative positions count from the end: -2 in "abcde" is index 3 and removes 'd', -5 is index
    // 0, and -6 is out of range. A length beyond the end is cut, so (1, 99) leaves "a". A position
    // equal to the size, a length of 0 and a negative length remove nothing.
    const Case cases[] = {
        { -2, 1, u"abce" }, { 5, 1, u"abcde" }, { 1, 0, u"abcde" }, { 1, 99, u"a" },
        { 1, 2, u"ade" },   { 0, 5, u"" },      { -6, 1, u"abcde" }, { 4, 1, u"abcd" },
        { 0, 1, u"bcde" },  { 1, -1, u"abcde" }, { -5, 2, u"cde" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "remove(" << c.pos << ", " << c.len << ")");
        ZvString s("abcde");
        const ZvString other = s;
        s.remove(c.pos, c.len);
        EXPECT_EQ(hex(u16(s)), hex(c.expected));
        EXPECT_TRUE(isTerminated(s));
        EXPECT_EQ(u16(other), u"abcde");
        // The cases without effect are recognised by their expected text, so a new one added to
        // the table gets the sharing check too.
        if (c.expected == u"abcde") {
            EXPECT_TRUE(s.isSharedWith(other)); // nothing removed, nothing detached
        }
    }
}

// ---- replacing ----

TEST(ZvStringTest, ReplaceByPosition)
{
    struct Case
    {
        const char *name;
        std::function<void(ZvString &)> edit;
        std::u16string expected;
    };
    // Unlike remove(), a negative position is rejected here. A position equal to the size is
    // allowed: (4, 9) has its length cut to 0 and appends "!", while position 5 does nothing. In
    // the last two cases the new text overlaps the replaced range. Replacing 'a' by the whole
    // string gives "abcd" + "bcd", and replacing "abc" by its own 'c' gives "cd".
    const Case cases[] = {
        { "grow", [](ZvString &s) { s.replace(1, 2, ZvString("XYZ")); }, u"aXYZd" },
        { "at the end, length cut", [](ZvString &s) { s.replace(4, 9, ZvString("!")); }, u"abcd!" },
        { "past the end", [](ZvString &s) { s.replace(5, 1, ZvString("!")); }, u"abcd" },
        { "negative position", [](ZvString &s) { s.replace(-1, 1, ZvString("!")); }, u"abcd" },
        { "same length", [](ZvString &s) { s.replace(1, 2, ZvString("XY")); }, u"aXYd" },
        { "shrink", [](ZvString &s) { s.replace(1, 2, ZvString("Z")); }, u"aZd" },
        { "by nothing", [](ZvString &s) { s.replace(0, 4, ZvString()); }, u"" },
        { "insert at the front", [](ZvString &s) { s.replace(0, 0, ZvString("pre")); }, u"preabcd" },
        { "a character", [](ZvString &s) { s.replace(1, 1, ZvChar('Q')); }, u"aQcd" },
        { "a character for two", [](ZvString &s) { s.replace(1, 2, ZvChar('Q')); }, u"aQd" },
        { "units", [](ZvString &s) { s.replace(3, 1, zc(u"\u20AC\u20AC"), 2); }, u"abc\u20AC\u20AC" },
        { "itself, growing", [](ZvString &s) { s.replace(0, 1, s); }, u"abcdbcd" },
        { "its own units, shrinking", [](ZvString &s) { s.replace(0, 3, s.constData() + 2, 1); }, u"cd" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvString s("abcd");
        // The second holder makes the first write detach, so a replacement done in the shared
        // block would show up in other.
        const ZvString other = s;
        c.edit(s);
        EXPECT_EQ(hex(u16(s)), hex(c.expected));
        EXPECT_TRUE(isTerminated(s));
        EXPECT_EQ(u16(other), u"abcd");
    }
}

TEST(ZvStringTest, ReplaceAtManyPositionsInOnePass)
{
    struct Case
    {
        const char *name;
        // Ascending indices into the original text, not into the partly edited one. Ranges may
        // touch but do not overlap, as in { 0, 1, 2 } with length 1.
        std::vector<uint> positions;
        // Number of units replaced at each position; 0 turns the replacement into an insertion.
        int blen;
        std::u16string after;
        std::u16string expected;
    };
    // The text is "a-b-c-d"; the dashes sit at 1, 3 and 5.
    const Case cases[] = {
        { "same length", { 1, 3, 5 }, 1, u"+", u"a+b+c+d" },
        { "shrinking to nothing", { 1, 3, 5 }, 1, u"", u"abcd" },
        { "shrinking two to one", { 0, 4 }, 2, u"#", u"#b-#d" },
        { "growing", { 1, 3, 5 }, 1, u"<=>", u"a<=>b<=>c<=>d" },
        { "growing from empty ranges", { 0, 7 }, 0, u"|", u"|a-b-c-d|" },
        { "one position", { 6 }, 1, u"DD", u"a-b-c-DD" },
        { "adjacent ranges", { 0, 1, 2 }, 1, u"xy", u"xyxyxy-c-d" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvString s("a-b-c-d");
        const ZvString other = s;
        s.replaceAtPositions(c.positions.data(), int(c.positions.size()), c.blen, zc(c.after.c_str()),
                             int(c.after.size()));
        EXPECT_EQ(hex(u16(s)), hex(c.expected));
        EXPECT_TRUE(isTerminated(s));
        EXPECT_EQ(u16(other), u"a-b-c-d");
    }

    // The replacement text may be the string's own units.
    ZvString s("ab-cd-ef");
    const uint positions[] = { 2, 5 };
    // The source "cd" starts at index 3, between the two dashes, so it shifts as soon as the first
    // one grows to two units. The original units must be used for both places: "ab" + "cd" + "cd"
    // + "cd" + "ef".
    s.replaceAtPositions(positions, 2, 1, s.constData() + 3, 2);
    EXPECT_EQ(u16(s), u"abcdcdcdef");
}

// ---- substrings ----

TEST(ZvStringTest, MidLeftRight)
{
    struct Case
    {
        const char *name;
        std::function<ZvString(const ZvString &)> take;
        std::u16string expected;
        bool isNull;
        bool shares; // the whole string, shared
    };
    // A start equal to the size gives an empty string, a start beyond it the null string. A
    // negative start is clipped together with the length: (-1, 2) covers index -1 and 0 and leaves
    // "a", whereas (-1, 1) ends before the text and is null. Negative counts in left() and right()
    // mean the whole string. Results that cover everything share the block instead of copying it.
    const Case cases[] = {
        { "mid(1)", [](const ZvString &s) { return s.mid(1); }, u"bc", false, false },
        { "mid(3)", [](const ZvString &s) { return s.mid(3); }, u"", false, false },
        { "mid(4)", [](const ZvString &s) { return s.mid(4); }, u"", true, false },
        { "mid(-1, 2)", [](const ZvString &s) { return s.mid(-1, 2); }, u"a", false, false },
        { "mid(-1, 1)", [](const ZvString &s) { return s.mid(-1, 1); }, u"", true, false },
        { "mid(0)", [](const ZvString &s) { return s.mid(0); }, u"abc", false, true },
        { "mid(-5, 10)", [](const ZvString &s) { return s.mid(-5, 10); }, u"abc", false, true },
        { "mid(1, 1)", [](const ZvString &s) { return s.mid(1, 1); }, u"b", false, false },
        { "mid(1, 0)", [](const ZvString &s) { return s.mid(1, 0); }, u"", false, false },
        { "left(-1)", [](const ZvString &s) { return s.left(-1); }, u"abc", false, true },
        { "left(3)", [](const ZvString &s) { return s.left(3); }, u"abc", false, true },
        { "left(9)", [](const ZvString &s) { return s.left(9); }, u"abc", false, true },
        { "left(2)", [](const ZvString &s) { return s.left(2); }, u"ab", false, false },
        { "left(0)", [](const ZvString &s) { return s.left(0); }, u"", false, false },
        { "right(2)", [](const ZvString &s) { return s.right(2); }, u"bc", false, false },
        { "right(-1)", [](const ZvString &s) { return s.right(-1); }, u"abc", false, true },
        { "right(0)", [](const ZvString &s) { return s.right(0); }, u"", false, false },
    };
    const ZvString s("abc");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ZvString part = c.take(s);
        EXPECT_EQ(hex(u16(part)), hex(c.expected));
        EXPECT_EQ(part.isNull(), c.isNull);
        EXPECT_EQ(part.isSharedWith(s), c.shares);
        EXPECT_TRUE(isTerminated(part));
    }
    // The null state wins over the rule for a start equal to the size, which would otherwise make
    // mid(0) empty. An empty string that is not null stays so.
    EXPECT_TRUE(ZvString().mid(0).isNull());
    EXPECT_TRUE(ZvString().left(2).isNull());
    EXPECT_FALSE(ZvString("").right(0).isNull());
}

TEST(ZvStringTest, Justification)
{
    struct Case
    {
        const char *name;
        std::function<ZvString(const ZvString &)> pad;
        std::u16string expected;
        bool shares;
    };
    // The width is a minimum unless truncation is asked for. Truncation keeps the left part even
    // in rightJustified(), so "abc" cut to 2 is "ab" both ways. When no unit has to be added or
    // dropped the source is returned shared, and a negative width with truncation also returns it
    // whole.
    const Case cases[] = {
        { "left 5", [](const ZvString &s) { return s.leftJustified(5, ZvChar('.'), false); }, u"abc..", false },
        { "right 5", [](const ZvString &s) { return s.rightJustified(5, ZvChar('.')); }, u"..abc", false },
        { "left 2 truncated", [](const ZvString &s) { return s.leftJustified(2, ZvChar('.'), true); }, u"ab", false },
        { "right 2 truncated keeps the left", [](const ZvString &s) { return s.rightJustified(2, ZvChar('.'), true); }, u"ab", false },
        { "left 2", [](const ZvString &s) { return s.leftJustified(2, ZvChar('.'), false); }, u"abc", true },
        { "right 2", [](const ZvString &s) { return s.rightJustified(2, ZvChar('.'), false); }, u"abc", true },
        { "left 3 truncated", [](const ZvString &s) { return s.leftJustified(3, ZvChar('.'), true); }, u"abc", true },
        { "negative width truncated", [](const ZvString &s) { return s.leftJustified(-1, ZvChar('.'), true); }, u"abc", true },
        { "default fill", [](const ZvString &s) { return s.leftJustified(4); }, u"abc ", false },
    };
    const ZvString s("abc");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ZvString padded = c.pad(s);
        EXPECT_EQ(hex(u16(padded)), hex(c.expected));
        EXPECT_EQ(padded.isSharedWith(s), c.shares);
        EXPECT_TRUE(isTerminated(padded));
    }
    // A null string is padded like an empty one, so the result consists of fill characters alone.
    EXPECT_EQ(u16(ZvString().rightJustified(2, ZvChar('*'))), u"**");
}

// ---- case conversion ----

TEST(ZvStringTest, CaseConversionUsesTheFullMappings)
{
    struct Case
    {
        const char *name;
        std::u16string input;
        bool upper;
        std::u16string expected;
    };
    const Case cases[] = {
        { "sharp s grows", u"stra\u00DFe", true, u"STRASSE" },
        { "two sharp s", u"\u00DF\u00DF", true, u"SSSS" },
        { "dotted capital I", u"\u0130", false, u"i\u0307" },
        { "n after apostrophe", u"\u0149a", true, u"\u02BCNA" },
        { "three units", u"x\uFB03y", true, u"XFFIY" },
        { "special one-unit mapping", u"\u13A0", false, u"\uAB70" },
        { "capital sharp s", u"\u1E9E", false, u"\u00DF" },
        { "Latin-1 letters", u"\u00C0\u00C9z", false, u"\u00E0\u00E9z" },
        { "supplementary upper", u"\U00010428", true, u"\U00010400" },
        { "supplementary lower", u"a\U00010400b", false, u"a\U00010428b" },
        { "high surrogate at the end kept", std::u16string{ u'a', 0xD801 }, true, std::u16string{ u'A', 0xD801 } },
        { "two highs at the end kept", std::u16string{ u'a', 0xD801, 0xD801 }, true, std::u16string{ u'A', 0xD801, 0xD801 } },
        { "lone high inside", std::u16string{ 0xD801, u'a' }, true, std::u16string{ 0xD801, u'A' } },
        { "lone low", std::u16string{ 0xDC28, u'a' }, true, std::u16string{ 0xDC28, u'A' } },
        { "mixed", u"Gr\u00FC\u00DFe aus K\u00F6ln", true, u"GR\u00DCSSE AUS K\u00D6LN" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ZvString s = S(c.input);
        const ZvString converted = c.upper ? s.toUpper() : s.toLower();
        EXPECT_EQ(hex(u16(converted)), hex(c.expected));
        EXPECT_EQ(hex(u16(s)), hex(c.input)) << "the source changed";
        EXPECT_TRUE(isTerminated(converted));
        // Runs the same input through the overload for discarded strings. Two sharp s fill a block
        // of capacity 2 but need four units, so the conversion must be able to leave the block in
        // the middle of its work.
        ZvString discard = S(c.input);
        const ZvString inPlace = c.upper ? std::move(discard).toUpper() : std::move(discard).toLower();
        EXPECT_EQ(hex(u16(inPlace)), hex(c.expected));
        EXPECT_TRUE(discard.isNull());
    }
}

TEST(ZvStringTest, CaseConversionWithoutChangesSharesTheBlock)
{
    const ZvString s("ABC 123");
    // When no character changes, the result is the source itself with one more holder, not a copy.
    const ZvString upper = s.toUpper();
    EXPECT_TRUE(upper.isSharedWith(s));
    // The temporary gives up its block to the result. If that were only shared instead of handed
    // over, isDetached() could still be true once the temporary is gone, but not at this point,
    // where it is alive.
    EXPECT_TRUE(ZvString("abc 123").toLower().isDetached());

    ZvString discard("ABC 123");
    const ZvChar *units = discard.constData();
    const ZvString moved = std::move(discard).toUpper();
    EXPECT_EQ(moved.constData(), units);
    EXPECT_TRUE(discard.isNull());

    // A changing in-place conversion of a string held alone keeps its block.
    ZvString alone("abc");
    const ZvChar *aloneUnits = alone.constData();
    // Upper case needs as many units as lower case for these letters, and there is no other
    // holder, so the block can be rewritten where it is.
    const ZvString up = std::move(alone).toUpper();
    EXPECT_EQ(up.constData(), aloneUnits);
    EXPECT_EQ(u16(up), u"ABC");

    // Null and empty strings stay what they are.
    EXPECT_TRUE(ZvString().toUpper().isNull());
    EXPECT_FALSE(ZvString("").toLower().isNull());

    // A literal is converted into a new block and stays as it was.
    const ZvString lit = ZvStringLiteral(u"mixed Case");
    EXPECT_EQ(u16(lit.toUpper()), u"MIXED CASE");
    EXPECT_EQ(u16(lit), u"mixed Case");
}

TEST(ZvStringTest, CaseConversionAgreesWithTheDatabase)
{
    using namespace UnicodeTestData;
    // Field 0 holds the code point, field 1 the full lower case mapping and field 3 the full upper
    // case one. A mapping may list several code points.
    const auto special = readRecords("special_casing.txt");
    // Stops the test if the table could not be read. With no records the loop would not run and
    // the test would pass without having checked anything.
    ASSERT_GT(special.size(), 90u) << "cannot read " << path("special_casing.txt");
    // One flag for each code point from 0 to 0x10FFFF.
    std::vector<bool> hasSpecial(0x110000);
    for (const auto &r : special) {
        const char32_t c = codePoint(r[0]);
        hasSpecial[c] = true;
        const ZvString s = S(utf16({ c }));
        EXPECT_EQ(hex(u16(s.toLower())), hex(utf16(codePoints(r[1])))) << "lower " << r[0];
        EXPECT_EQ(hex(u16(s.toUpper())), hex(utf16(codePoints(r[3])))) << "upper " << r[0];
    }
    const auto simple = readRecords("case_mappings.txt");
    ASSERT_GT(simple.size(), 1000u) << "cannot read " << path("case_mappings.txt");
    // The columns differ from the first table: lower case is field 1, upper case field 2, and an
    // empty field means that the character maps to itself.
    for (const auto &r : simple) {
        const char32_t c = codePoint(r[0]);
        // The full mapping takes precedence. U+00DF, for instance, has no simple upper case
        // mapping but converts to "SS", so the simple table would contradict the result.
        if (hasSpecial[c])
            continue;
        const ZvString s = S(utf16({ c }));
        const char32_t lower = r[1].empty() ? c : codePoint(r[1]);
        const char32_t upper = r[2].empty() ? c : codePoint(r[2]);
        EXPECT_EQ(hex(u16(s.toLower())), hex(utf16({ lower }))) << "lower " << r[0];
        EXPECT_EQ(hex(u16(s.toUpper())), hex(utf16({ upper }))) << "upper " << r[0];
    }
}

// ---- normalisation ----

TEST(ZvStringTest, NormalisationRewritesOnlyWhatNeedsIt)
{
    struct Case
    {
        const char *name;
        std::u16string input;
        // The cases show the meaning of the numbers: 0 decomposes, 1 composes, and 2 decomposes
        // with compatibility mappings, which is what splits U+FB01 into "fi".
        int form;
        std::u16string expected;
    };
    // Composing first sorts marks by combining class: U+0316 goes before U+0301, which still
    // combines with 'a', giving U+00E1 U+0316. U+1100 U+1161 U+11A8 form the syllable U+AC01.
    // U+212B is no composition result and turns into U+00C5. A lone surrogate stays, and the text
    // after it is still composed.
    const Case cases[] = {
        { "compose e acute", u"e\u0301", 1, u"\u00E9" },
        { "Hangul", u"\u1100\u1161\u11A8", 1, u"\uAC01" },
        { "reorder then compose", u"a\u0301\u0316", 1, u"\u00E1\u0316" },
        { "Angstrom sign", u"\u212B", 1, u"\u00C5" },
        { "lone surrogate kept", std::u16string{ 0xD800, u'e', 0x0301 }, 1, std::u16string{ 0xD800, 0x00E9 } },
        { "ascii prefix kept", u"abce\u0301x", 1, u"abc\u00E9x" },
        { "decompose", u"\u00C5", 0, u"A\u030A" },
        { "decompose Hangul", u"\uAC01", 0, u"\u1100\u1161\u11A8" },
        { "compatibility", u"\uFB01", 2, u"fi" },
        { "canonical leaves ligatures", u"\uFB01", 0, u"\uFB01" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvString s = S(c.input);
        // The copy shares the block, so normalising must detach before it rewrites; the last check
        // of the loop compares it with the input.
        const ZvString before = s;
        vela_string_normalize(&s, c.form);
        EXPECT_EQ(hex(u16(s)), hex(c.expected));
        EXPECT_TRUE(isTerminated(s));
        EXPECT_EQ(hex(u16(before)), hex(c.input));
    }

    // Text already in the form is not detached.
    const char16_t *untouched[] = { u"\u00E9", u"plain ascii", u"", u"\u00E9t\u00E9 \U0001F600" };
    // These cover an already composed character, plain ASCII, the empty string and a surrogate
    // pair. Keeping the sharing shows that the text is checked before it is touched.
    for (const char16_t *text : untouched) {
        ZvString s = S(text);
        const ZvString copy = s;
        vela_string_normalize(&s, 1);
        EXPECT_TRUE(s.isSharedWith(copy)) << hex(text);
    }
    ZvString null;
    vela_string_normalize(&null, 1);
    EXPECT_TRUE(null.isNull());

    // Work starts no earlier than the given position.
    ZvString from = S(u"e\u0301e\u0301");
    // The start is an index in units. The first pair at 0 and 1 stays decomposed, and only the one
    // at 2 and 3 becomes U+00E9.
    vela_string_normalize(&from, 1, 2);
    EXPECT_EQ(hex(u16(from)), hex(u"e\u0301\u00E9"));
}

// ---- the writable character reference ----

TEST(ZvStringTest, CharRefWarnsPastTheEndAndOnSharedStrings)
{
    ZvString grown("abc");
    testing::internal::CaptureStderr();
    // Writing at index 6 grows the string from 3 to 7 units and fills 3, 4 and 5 with blanks. The
    // string is held alone, so the out-of-range warning is the only one to expect.
    grown[6] = ZvChar('x');
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, std::string("Using ZvCharRef with an index pointing outside the valid range of a ZvString. ")
                       + kDeprecation + "\n");
    EXPECT_EQ(u16(grown), u"abc   x");
    EXPECT_TRUE(isTerminated(grown));

    ZvString shared("abc");
    const ZvString other = shared;
    testing::internal::CaptureStderr();
    // The index is valid, so this time the warning is about sharing. The write still takes effect,
    // in a copy that leaves other alone.
    shared[1] = ZvChar('X');
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, std::string("Using ZvCharRef on a ZvString that is not already detached. ") + kDeprecation + "\n");
    EXPECT_EQ(u16(shared), u"aXc");
    EXPECT_EQ(u16(other), u"abc");

    // A literal is shared too.
    ZvString lit = ZvStringLiteral(u"lit");
    testing::internal::CaptureStderr();
    lit[0] = ZvChar('L');
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, std::string("Using ZvCharRef on a ZvString that is not already detached. ") + kDeprecation + "\n");
    EXPECT_EQ(u16(lit), u"Lit");

    // Reading, or writing into a string of one's own, is silent; so is writing
    // into external units, which are copied first.
    ZvString own("abc");
    const char16_t external[] = u"raw";
    ZvString raw = ZvString::fromRawData(zc(external), 3);
    testing::internal::CaptureStderr();
    const ZvChar read = own[1];
    // Reading past the end through the writable operator yields a zero character and leaves the
    // size as it is. The const operator asserts on such an index instead.
    const ZvChar pastEnd = own[10];
    own[2] = ZvChar('Z');
    // Assigning one reference to another copies the character; it does not make the left one refer
    // to another place. After the line above, index 2 holds 'Z', so "abZ" becomes "ZbZ".
    own[0] = own[2];
    raw[0] = ZvChar('R');
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(read, ZvChar('b'));
    EXPECT_EQ(pastEnd, ZvChar(0));
    EXPECT_EQ(u16(own), u"ZbZ");
    EXPECT_EQ(u16(raw), u"Raw");
    EXPECT_EQ(std::u16string(external), u"raw");
    EXPECT_TRUE(own[0] == ZvChar('Z'));
}

TEST(ZvStringDeathTest, CharRefWarningCarriesItsContext)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process reads the pattern anew
    // The statement ends with exit code 0, which EXPECT_DEATH would not accept. The variable is
    // set in the child process, so the pattern does not affect other tests. The file and function
    // expected below belong to the shared warning helper, not to the string or to the line that
    // caused the warning.
    EXPECT_EXIT(
        {
            setenv("VELA_MESSAGE_PATTERN", "%{type}|%{file}|%{function}|%{message}", 1);
            ZvString s("ab");
            const ZvString copy = s;
            s[0] = ZvChar('x');
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^warning\\|corelib/text/zvbytearray\\.cpp\\|VelaPrivate::DeprecatedRefClassBehavior::warn\\|"
        "Using ZvCharRef on a ZvString that is not already detached");
}

// ---- equality ----

TEST(ZvStringTest, EqualityComparesUnits)
{
    // Equality looks at the units alone, so null and empty are equal and only isNull() can tell
    // them apart.
    EXPECT_TRUE(ZvString() == ZvString(""));
    EXPECT_TRUE(ZvString("abc") == ZvString("abc"));
    EXPECT_FALSE(ZvString("abc") == ZvString("abd"));
    EXPECT_FALSE(ZvString("abc") == ZvString("ab"));
    EXPECT_TRUE(ZvString("abc") != ZvString("abcd"));
    EXPECT_TRUE(ZvString("ab") == "ab");

    EXPECT_TRUE(ZvString() == ZvLatin1String());
    EXPECT_TRUE(ZvString("") == ZvLatin1String(""));
    EXPECT_TRUE(ZvString("\xC3\xA9") == ZvLatin1String("\xE9"));
    EXPECT_TRUE(ZvLatin1String("\xE9") == ZvString("\xC3\xA9"));
    // U+0100 has a low byte of 0. A comparison that narrowed the unit to a byte would call the two
    // equal.
    EXPECT_FALSE(ZvString("\xC4\x80") == ZvLatin1String("\x00", 1)); // U+0100 is not byte 0
    EXPECT_TRUE(ZvString("a") != ZvLatin1String("b"));
    EXPECT_TRUE(ZvLatin1String("ab") != ZvString("a"));
}

// ---- conversions from bytes ----

TEST(ZvStringTest, FromLatin1)
{
    EXPECT_TRUE(ZvString::fromLatin1(nullptr).isNull());
    EXPECT_TRUE(ZvString::fromLatin1(nullptr, 3).isNull());
    const ZvString empty = ZvString::fromLatin1("");
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(empty.isDetached()); // the shared empty string
    EXPECT_FALSE(ZvString::fromLatin1("abc", 0).isDetached());

    // An explicit length is taken literally: the third byte is the zero that ends the literal, and
    // it becomes an ordinary unit with another zero behind it.
    const ZvString withZero = ZvString::fromLatin1("ab", 3);
    EXPECT_EQ(hex(u16(withZero)), hex(std::u16string(u"ab\0", 3)));
    EXPECT_EQ(withZero.capacity(), 3);
    EXPECT_TRUE(isTerminated(withZero));

    std::string all;
    std::u16string expected;
    // Starts at 1 because the overload without a length stops at the first zero byte. The values
    // above 0x7F show that bytes are not sign-extended when char is signed.
    for (int c = 1; c < 256; ++c) {
        all.push_back(char(c));
        expected.push_back(char16_t(c));
    }
    EXPECT_EQ(hex(u16(ZvString::fromLatin1(all.c_str()))), hex(expected));
    EXPECT_EQ(hex(u16(ZvString::fromLatin1(ZvByteArray(all.data(), int(all.size()))))), hex(expected));
    EXPECT_TRUE(ZvString::fromLatin1(ZvByteArray()).isNull());
}

TEST(ZvStringTest, FromUtf8AndFromAscii)
{
    EXPECT_TRUE(ZvString::fromUtf8(nullptr).isNull());
    EXPECT_TRUE(ZvString::fromUtf8(nullptr, 4).isNull());
    EXPECT_TRUE(ZvString::fromUtf8(ZvByteArray()).isNull());
    const ZvString empty = ZvString::fromUtf8("");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(ZvString::fromUtf8(ZvByteArray("")).isNull());

    // The byte order mark is dropped. The literal is split because a hex escape takes as many
    // digits as it can, and the 'c', 'a' and 'f' that follow are hex digits.
    EXPECT_EQ(u16(ZvString::fromUtf8("\xEF\xBB\xBF" "caf\xC3\xA9")), u"caf\u00E9");
    // Length 4 cuts the two-byte sequence after 0xC3, and the incomplete rest becomes U+FFFD
    // instead of being dropped.
    EXPECT_EQ(u16(ZvString::fromUtf8("caf\xC3\xA9", 4)), u"caf\uFFFD");
    EXPECT_EQ(hex(u16(ZvString::fromUtf8("a\0b", 3))), hex(std::u16string(u"a\0b", 3)));
    EXPECT_EQ(u16(ZvString::fromUtf8(ZvByteArray("\xE2\x82\xAC"))), u"\u20AC");
    // Despite the name the input is decoded as UTF-8, so four bytes turn into two letters with
    // accents.
    EXPECT_EQ(u16(ZvString::fromAscii("\xC3\xA9t\xC3\xA9")), u"\u00E9t\u00E9");
    EXPECT_TRUE(ZvString::fromAscii(nullptr).isNull());
}

TEST(ZvStringTest, FromUtf16HandlesByteOrderMarks)
{
    const ushort marked[] = { 0xFEFF, 0x0041, 0 };
    // A first unit of 0xFFFE marks text in the opposite byte order, so 0x4100 is read as 0x0041.
    // The array holds unit values, which makes the test independent of the machine's own order.
    const ushort swapped[] = { 0xFFFE, 0x4100, 0x4200, 0 };
    const ushort plain[] = { 0x0041, 0x0042, 0 };
    EXPECT_EQ(u16(ZvString::fromUtf16(marked)), u"A");
    EXPECT_EQ(u16(ZvString::fromUtf16(swapped)), u"AB");
    EXPECT_EQ(u16(ZvString::fromUtf16(plain)), u"AB");
    EXPECT_EQ(u16(ZvString::fromUtf16(plain, 1)), u"A");
    EXPECT_EQ(u16(ZvString::fromUtf16(u"\U0001F600")), u"\U0001F600");
    // A bare nullptr would fit both the ushort and the char16_t overload, so the cast picks one.
    EXPECT_TRUE(ZvString::fromUtf16(static_cast<const ushort *>(nullptr)).isNull());
    const ZvString empty = ZvString::fromUtf16(plain, 0);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

// ---- conversions to bytes ----

TEST(ZvStringTest, ToLatin1AndToUtf8)
{
    EXPECT_EQ(str(S(u"a\u20ACb").toLatin1()), "a?b");
    // U+00FF is the last character with a Latin-1 byte and U+0100 the first without one, so the
    // latter becomes '?'.
    EXPECT_EQ(str(S(u"\u00E9\u00FF\u0100").toLatin1()), "\xE9\xFF?");
    EXPECT_TRUE(ZvString().toLatin1().isNull());
    const ZvByteArray empty = ZvString("").toLatin1();
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());

    EXPECT_EQ(str(S(u"caf\u00E9 \U0001F600").toUtf8()), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    // A lone surrogate has no UTF-8 form and is replaced by a single '?'; the 'A' after it is
    // kept.
    EXPECT_EQ(str(S(std::u16string{ 0xD800, u'A' }).toUtf8()), "?A");
    EXPECT_TRUE(ZvString().toUtf8().isNull());
    EXPECT_FALSE(ZvString("").toUtf8().isNull());
    EXPECT_TRUE(ZvString("").toUtf8().isEmpty());
}

TEST(ZvStringTest, InPlaceToLatin1ReusesTheBlockOfADiscardedString)
{
    ZvString alone = S(u"a\u20ACb");
    // Capacity and address have to be read before the move, which leaves the string null.
    const int capacity = alone.capacity();
    const void *block = alone.constData();
    const ZvByteArray bytes = std::move(alone).toLatin1();
    EXPECT_EQ(static_cast<const void *>(bytes.constData()), block);
    // The string has room for 3 units plus the zero, and each takes two bytes, so the array can
    // use 2 * 4 = 8 bytes.
    EXPECT_EQ(bytes.capacity(), 2 * (capacity + 1)); // bytes, the zero's place included
    EXPECT_EQ(str(bytes), "a?b");
    EXPECT_EQ(bytes.constData()[3], '\0');
    EXPECT_TRUE(alone.isNull());

    // The array owns the block from now on: it grows and frees it as its own.
    ZvByteArray grown = bytes;
    grown.append(std::string(100, 'x').c_str());
    EXPECT_EQ(grown.size(), 103);

    // Long text, through the block paths, narrowed over itself.
    std::u16string longText;
    // Every seventh unit lies at or above 0x0100 and must turn into '?'. The others range from
    // 0x20 to 0xFE, since i % 0xDF is at most 0xDE, so they fit in a byte and none is zero.
    for (int i = 0; i < 1000; ++i)
        longText.push_back(char16_t(i % 7 == 0 ? 0x0100 + i : 0x20 + i % 0xDF));
    ZvString big = S(longText);
    // The ordinary conversion has to come first, since the in-place one consumes the string. It
    // then serves as the reference result.
    const ZvByteArray copied = big.toLatin1();
    const ZvByteArray inPlace = std::move(big).toLatin1();
    EXPECT_EQ(str(inPlace), str(copied));

    // Shared, external and literal strings are converted into a new array and
    // left as they were.
    ZvString shared("shared");
    const ZvString other = shared;
    // std::move only offers the block. As other still holds it, the conversion must refuse the
    // offer, and shared keeps its text instead of becoming null.
    const ZvByteArray fromShared = std::move(shared).toLatin1();
    EXPECT_EQ(str(fromShared), "shared");
    EXPECT_FALSE(shared.isNull());
    EXPECT_EQ(u16(shared), u"shared");

    const char16_t external[] = u"ext";
    ZvString raw = ZvString::fromRawData(zc(external), 3);
    const ZvByteArray fromRaw = std::move(raw).toLatin1();
    EXPECT_EQ(str(fromRaw), "ext");
    EXPECT_NE(static_cast<const void *>(fromRaw.constData()), static_cast<const void *>(external));
    EXPECT_EQ(u16(raw), u"ext");

    ZvString lit = ZvStringLiteral(u"lit");
    EXPECT_EQ(str(std::move(lit).toLatin1()), "lit");
    EXPECT_EQ(u16(lit), u"lit");

    ZvString null;
    EXPECT_TRUE(std::move(null).toLatin1().isNull());
}

// ---- local 8-bit text ----

// Records what it was given and answers with marked results.
class RecordingCodec : public ZvTextCodec
{
public:
    ZvByteArray name() const override { return ZvByteArray("RECORDING"); }
    int mibEnum() const override { return -1; }
    ZvString convertToUnicode(const char *in, int length, ConverterState *state) const override
    {
        // Copies the bytes with their length, because the input need not live longer than the
        // call. The fixed result below can't be mistaken for a Latin-1 decoding of the input.
        lastBytes.assign(in, size_t(length));
        sawState = state != nullptr;
        return ZvString("decoded");
    }
    ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const override
    {
        // The units are recorded as they arrive, so a test can see that no character was replaced
        // before the codec got them.
        lastUnits.assign(reinterpret_cast<const char16_t *>(in), size_t(length));
        sawState = state != nullptr;
        return ZvByteArray("encoded");
    }

    // The conversion functions are const overrides, so what they record has to be mutable.
    mutable std::string lastBytes;
    mutable std::u16string lastUnits;
    // Starts as true, so that finding it false proves both that a conversion ran and that it
    // received no state.
    mutable bool sawState = true;
};

TEST(ZvStringTest, LocalEightBitIsLatin1WithoutACodec)
{
    // The fallback to Latin-1 can be seen only while no codec is registered, so a registration
    // left over from another test ends this one at once.
    ASSERT_EQ(ZvTextCodec::installedLocaleCodec(), nullptr);
    EXPECT_EQ(u16(ZvString::fromLocal8Bit("caf\xE9")), u"caf\u00E9");
    EXPECT_EQ(u16(ZvString::fromLocal8Bit("ab", 1)), u"a");
    EXPECT_TRUE(ZvString::fromLocal8Bit(nullptr).isNull());
    EXPECT_TRUE(ZvString::fromLocal8Bit(ZvByteArray()).isNull());
    const ZvString empty = ZvString::fromLocal8Bit("");
    EXPECT_FALSE(empty.isNull());
    // As with fromLatin1(), empty input gives the static empty string and allocates nothing.
    EXPECT_FALSE(empty.isDetached());
    EXPECT_EQ(str(S(u"a\u20AC\u00E9").toLocal8Bit()), "a?\xE9");
    EXPECT_TRUE(ZvString().toLocal8Bit().isNull());
    EXPECT_FALSE(ZvString("").toLocal8Bit().isNull());
}

TEST(ZvStringTest, LocalEightBitGoesThroughTheInstalledCodec)
{
    // Created with new because the test itself destroys it further down, to see what happens to
    // the registration.
    RecordingCodec *codec = new RecordingCodec;
    ZvTextCodec::installLocaleCodec(codec);
    EXPECT_EQ(ZvTextCodec::installedLocaleCodec(), codec);

    EXPECT_EQ(u16(ZvString::fromLocal8Bit("bytes\xE9")), u"decoded");
    EXPECT_EQ(codec->lastBytes, "bytes\xE9");
    EXPECT_FALSE(codec->sawState);
    // Set back to true, since the first conversion left it false and the next check would
    // otherwise pass without a call.
    codec->sawState = true;
    EXPECT_EQ(str(S(u"units\u20AC").toLocal8Bit()), "encoded");
    EXPECT_EQ(codec->lastUnits, u"units\u20AC");
    EXPECT_FALSE(codec->sawState);

    // Null and empty input never reach the codec.
    codec->lastBytes = "untouched";
    EXPECT_TRUE(ZvString::fromLocal8Bit(nullptr).isNull());
    EXPECT_TRUE(ZvString::fromLocal8Bit("").isEmpty());
    EXPECT_EQ(codec->lastBytes, "untouched");
    EXPECT_TRUE(ZvString().toLocal8Bit().isNull());

    EXPECT_TRUE(codec->aliases().isEmpty());

    // A codec that goes away takes its registration with it.
    delete codec;
    // The destructor must clear the registration; a stale pointer would be used by the next
    // conversion. The line after this shows that Latin-1 is in effect again.
    EXPECT_EQ(ZvTextCodec::installedLocaleCodec(), nullptr);
    EXPECT_EQ(u16(ZvString::fromLocal8Bit("\xE9")), u"\u00E9");

    RecordingCodec other;
    ZvTextCodec::installLocaleCodec(&other);
    // Installing null ends the registration without deleting the codec, which has automatic
    // storage here and is destroyed at the end of the test.
    ZvTextCodec::installLocaleCodec(nullptr);
    EXPECT_EQ(ZvTextCodec::installedLocaleCodec(), nullptr);
}

TEST(ZvStringTest, ConverterStateStartsEmptyAndFreesItsStorage)
{
    ZvTextCodec::ConverterState state;
    EXPECT_FALSE(state.flags);
    EXPECT_EQ(state.pendingCount, 0);
    EXPECT_EQ(state.invalidCount, 0);
    // Joining the three words with OR gives 0 only if all of them are 0.
    EXPECT_EQ(state.stateData[0] | state.stateData[1] | state.stateData[2], 0u);
    EXPECT_EQ(state.privateData, nullptr);
    state.privateData = std::malloc(16); // released by the destructor (the leak checker watches)

    // Flags passed to the constructor are kept, whereas the default state above has none set.
    const ZvTextCodec::ConverterState done(ZvTextCodec::HeaderDone);
    EXPECT_TRUE(done.flags & ZvTextCodec::HeaderDone);
}

// ---- programming errors ----

TEST(ZvStringDeathTest, AssertionsNameTheirConditions)
{
    // Regular expression for the end of the message. The line number stays open, so that edits to
    // the header do not break the test.
    const char *header = " in file corelib/text/zvstring\\.h, line [0-9]+";
    const ZvString s("abc");
    // The unsigned comparison covers both ends at once: -1 converts to the largest uint and fails
    // the same condition as 3, which is why the next line expects the same text.
    EXPECT_DEATH((void)s.at(3), std::string("ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\"") + header);
    EXPECT_DEATH((void)s.at(-1), std::string("ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\"") + header);
    EXPECT_DEATH((void)s[3], std::string("ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\"") + header);
    ZvString w("abc");
    // The writable operator does not assert on an index past the end, as it can grow the string;
    // only a negative index is an error there.
    EXPECT_DEATH(w[-1] = ZvChar('x'), std::string("ASSERT: \"i >= 0\"") + header);

    // The second placement new constructs a string in the very storage of its own argument, so the
    // source and the new object have the same address.
    EXPECT_DEATH(
        {
            alignas(ZvString) unsigned char storage[sizeof(ZvString)];
            ZvString *p = new (storage) ZvString("abc");
            new (storage) ZvString(*p);
        },
        "ASSERT: \"&other != this\" in file corelib/text/zvstring\\.cpp, line [0-9]+");
}

TEST(ZvStringDeathTest, IteratorStopsAtBothEnds)
{
    const ZvChar units[] = { ZvChar('a') };
    // The first call reads the only unit and reaches the end. The second must stop there, since
    // "unchecked" does not lift the requirement that hasNext() is true.
    EXPECT_DEATH(
        {
            ZvStringIterator it(units, units + 1);
            it.nextUnchecked();
            it.nextUnchecked();
        },
        "ASSERT failure in uint ZvStringIterator::nextUnchecked\\(\\): \"iterator hasn't a next item\", "
        "file corelib/text/zvstringiterator_p\\.h");
    // A new iterator stands at the start, so the first step back already fails.
    EXPECT_DEATH(
        {
            ZvStringIterator it(units, units + 1);
            it.recedeUnchecked();
        },
        "ASSERT failure in void ZvStringIterator::recedeUnchecked\\(\\): \"iterator hasn't a previous item\", "
        "file corelib/text/zvstringiterator_p\\.h");
}

TEST(ZvStringTest, IteratorWalksCodePoints)
{
    // Holds a valid pair at index 1 and 2, then a low surrogate without a high one, a high one
    // before a letter, and a high one at the very end.
    const std::u16string text = { u'a', 0xD83D, 0xDE00, 0xDC00, 0xD800, u'b', 0xD800 };
    const ZvChar *begin = zc(text.data());
    ZvStringIterator it(begin, begin + text.size());
    std::vector<uint> forward;
    while (it.hasNext())
        forward.push_back(it.nextUnchecked());
    // D83D DE00 combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Unpaired surrogates are
    // returned as they are, so seven units give six values.
    EXPECT_EQ(forward, (std::vector<uint>{ 'a', 0x1F600, 0xDC00, 0xD800, 'b', 0xD800 }));
    std::vector<int> back;
    while (it.hasPrevious()) {
        // The first loop left the iterator at the end, so it walks back from there. index() counts
        // units: the pair is crossed in one step and goes from 3 to 1, never stopping at 2.
        it.recedeUnchecked();
        back.push_back(it.index());
    }
    EXPECT_EQ(back, (std::vector<int>{ 6, 5, 4, 3, 1, 0 }));
}

TEST(ZvStringDeathTest, ImpossibleSizesStopAsOutOfMemory)
{
    const char *where = "Out of memory  in corelib/text/zvstring\\.cpp, line [0-9]+";
    // The size must be refused before it is used in int arithmetic. With INT_MAX units, just
    // adding the place for the zero would already overflow.
    EXPECT_DEATH(ZvString(INT_MAX, Vela::Uninitialized), where);
    EXPECT_DEATH(ZvString(INT_MAX, ZvChar('x')), where);
    // Padding up to the position and adding one character would need INT_MAX + 1 units, so the
    // insert must notice the overflow before it moves any text.
    EXPECT_DEATH(
        {
            ZvString s("ab");
            s.insert(INT_MAX, ZvChar('x'));
        },
        where);
    EXPECT_DEATH(
        {
            ZvString s("ab");
            s.resize(INT_MAX);
        },
        where);
}

TEST(ZvStringUcs4Test, FromUcs4)
{
    EXPECT_TRUE(ZvString::fromUcs4(nullptr, 3).isNull());
    const uint bom[] = { 0xfeff };
    // A byte order mark alone is consumed and leaves no text.
    EXPECT_TRUE(ZvString::fromUcs4(bom, 1).isEmpty());
    const uint smile[] = { 0x1f600, 0 };
    // Size -1 reads up to the zero. 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give
    // D83D and whose lower ten bits 0x200 give DE00.
    const ZvString s = ZvString::fromUcs4(smile, -1);
    // Ends the test on a wrong size, because at() asserts that its index is in range.
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s.at(0).unicode(), 0xd83d);
    EXPECT_EQ(s.at(1).unicode(), 0xde00);
    const uint mixed[] = { 'a', 0xe9, 'b', 0 };
    // An explicit size stops after two values although more follow; the call below, without a
    // size, reads on to the zero. Its expected literal is split because 'b' would otherwise count
    // as part of the hex escape.
    EXPECT_EQ(ZvString::fromUcs4(mixed, 2), ZvString::fromLatin1("a\xe9"));
    EXPECT_EQ(ZvString::fromUcs4(mixed), ZvString::fromLatin1("a\xe9" "b"));
}

} // namespace
