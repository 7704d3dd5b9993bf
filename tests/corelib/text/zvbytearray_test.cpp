/*
 * Checks ZvByteArray, the byte reference behind its operator[], and the C string helpers beside
 * it, through GoogleTest cases that mostly walk small tables of input, edit and expected result.
 * The edit tables keep a second array sharing the block, so a case proves both the new content and
 * that the other holder's bytes stayed as they were. Results are read back by explicit size
 * through str(), and arrays that own their bytes are also checked for the closing zero byte.
 * Replace and ordering are additionally compared with std::string over pseudo-random input from
 * fixed seeds, so a failing trial comes back on the next run. Warnings are read from captured
 * stderr, and fatal checks run in death tests, where the process that stops is a child.
 */
#include "text/zvbytearray.h"
#include "tools/zvlist.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies by size() and not up to a zero byte, so embedded zeros survive and a raw array without a
// terminator can be read too.
std::string str(const ZvByteArray &ba)
{
    return std::string(ba.constData(), size_t(ba.size()));
}

// The reverse of str(): the length is passed along, so zero bytes inside the text do not cut it
// short. The size is narrowed to int, which the inputs here stay far below.
ZvByteArray bytes(const std::string &s)
{
    return ZvByteArray(s.data(), int(s.size()));
}

// An owned block ends in a zero byte.
bool isTerminated(const ZvByteArray &ba)
{
    // Reads one byte past the content. For an array made by fromRawData that byte belongs to the
    // caller's buffer or lies beyond it, so ask this only of arrays that are not raw.
    return ba.constData()[ba.size()] == '\0';
}

// The common tail of both ZvByteRef warnings. The tests compare the whole captured output with it,
// so a single changed character here or in the library fails them.
const char kDeprecation[] =
    "The corresponding behavior is deprecated, and will be changed in a future version of Vela.";

// ---- construction and the four kinds of block ----

struct KindCase
{
    const char *name;
    // A factory and not a stored array: a copy taken from the table would share its block with the
    // table, and isDetached() would then be false for every row.
    std::function<ZvByteArray()> make;
    bool isNull;
    std::string content;
    // Compared with isDetached(), so it is also true for a raw array over the caller's bytes:
    // nobody else holds its header.
    bool ownsBlock; // a block of its own (not a static header)
};

// A null pointer gives a null array even with a length of 3, while empty text and a zero or
// negative fill count give an empty array that is not null. The uninitialised array of size 0 is
// the one empty row with a block of its own.
TEST(ZvByteArrayTest, ConstructorsMakeTheSpecifiedKind)
{
    // Static, so the lambdas can use it without a capture and the bytes outlive the arrays
    // pointing at them. The '!' lies just past the three bytes used and would show up if the size
    // were ignored.
    static const char raw[] = { 'r', 'a', 'w', '!' };
    const KindCase cases[] = {
        { "default", [] { return ZvByteArray(); }, true, "", false },
        { "nullptr", [] { return ZvByteArray(nullptr); }, true, "", false },
        { "nullptr with size", [] { return ZvByteArray(nullptr, 3); }, true, "", false },
        { "empty text", [] { return ZvByteArray(""); }, false, "", false },
        { "zero size", [] { return ZvByteArray("abc", 0); }, false, "", false },
        { "zero fill", [] { return ZvByteArray(0, 'x'); }, false, "", false },
        { "negative fill", [] { return ZvByteArray(-3, 'x'); }, false, "", false },
        { "uninitialised 0", [] { return ZvByteArray(0, Vela::Uninitialized); }, false, "", true },
        { "text", [] { return ZvByteArray("abc"); }, false, "abc", true },
        { "text prefix", [] { return ZvByteArray("abc", 2); }, false, "ab", true },
        { "embedded zero", [] { return ZvByteArray("a\0b", 3); }, false, std::string("a\0b", 3), true },
        { "fill", [] { return ZvByteArray(3, 'x'); }, false, "xxx", true },
        { "raw", [] { return ZvByteArray::fromRawData(raw, 3); }, false, "raw", true },
        { "raw null", [] { return ZvByteArray::fromRawData(nullptr, 3); }, true, "", false },
        { "raw empty", [] { return ZvByteArray::fromRawData(raw, 0); }, false, "", false },
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ZvByteArray ba = c.make();
        EXPECT_EQ(ba.isNull(), c.isNull);
        EXPECT_EQ(ba.isEmpty(), c.content.empty());
        EXPECT_EQ(str(ba), c.content);
        // The static headers count as shared: a write detaches from them.
        EXPECT_EQ(ba.isDetached(), c.ownsBlock);
        // Rows whose name starts with "raw" are left out, because the byte after the content may
        // be the caller's: for "raw" it is the '!' at index 3.
        if (std::string(c.name).rfind("raw", 0) != 0) {
            EXPECT_TRUE(isTerminated(ba));
        }
    }
}

TEST(ZvByteArrayTest, OwnedBlocksAreExactAndRawBlocksDoNotCopy)
{
    // Capacity counts the closing zero byte: five letters need 6, and an owned block without
    // content needs 1. The null array reports 0 because it has no block of its own.
    EXPECT_EQ(ZvByteArray("hello").capacity(), 6);
    EXPECT_EQ(ZvByteArray(4, 'z').capacity(), 5);
    EXPECT_EQ(ZvByteArray(0, Vela::Uninitialized).capacity(), 1);
    EXPECT_EQ(ZvByteArray().capacity(), 0);

    static const char raw[] = { 'a', 'b', 'c', 'd' };
    const ZvByteArray ba = ZvByteArray::fromRawData(raw, 4);
    // The same address shows that nothing was copied, and the capacity of 0 says that there is no
    // room here to write into.
    EXPECT_EQ(ba.constData(), raw);
    EXPECT_EQ(ba.capacity(), 0);
}

// Every expected capacity plus 24 is a power of two: 8 + 24 = 32, 40 + 24 = 64, up to 16360 + 24 =
// 16384. The last step is reached because 9000 bytes and the terminator no longer fit in 8168.
TEST(ZvByteArrayTest, AppendingGrowsThroughPowersOfTwoLessTheHeader)
{
    ZvByteArray ba;
    std::vector<int> capacities;
    for (int i = 0; i < 9000; ++i) {
        ba.append(char('a' + i % 26));
        // Records a capacity only when it differs from the last one, so the list holds the growth
        // steps and not 9000 entries.
        if (capacities.empty() || capacities.back() != ba.capacity())
            capacities.push_back(ba.capacity());
    }
    const std::vector<int> expected = { 8, 40, 104, 232, 488, 1000, 2024, 4072, 8168, 16360 };
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(ba.size(), 9000);
    EXPECT_TRUE(isTerminated(ba));
}

TEST(ZvByteArrayTest, ReserveAndSqueeze)
{
    ZvByteArray ba("abc");
    ba.reserve(100);
    EXPECT_EQ(ba.capacity(), 101);
    const char *before = ba.constData();
    // Three bytes plus 97 make exactly the 100 reserved; the terminator takes the last of the 101.
    // One more append would be allowed to move the block.
    for (int i = 0; i < 97; ++i)
        ba.append('x');
    EXPECT_EQ(ba.constData(), before) << "a reserved block takes the appends in place";
    ba.squeeze();
    EXPECT_EQ(ba.capacity(), ba.size() + 1);
    EXPECT_EQ(ba.left(3), "abc");

    // Squeezing must not turn a null array into an empty one, since callers can tell the two apart
    // through isNull().
    ZvByteArray null;
    null.squeeze();
    EXPECT_TRUE(null.isNull());
}

// ---- implicit sharing ----

TEST(ZvByteArrayTest, CopiesShareUntilWritten)
{
    ZvByteArray a("hello");
    ZvByteArray b = a;
    EXPECT_TRUE(a.isSharedWith(b));
    EXPECT_FALSE(a.isDetached());

    // The writable data() has to detach before it hands out the pointer. Otherwise this write
    // would land in the block that the first array still reads.
    b.data()[0] = 'j';
    EXPECT_FALSE(a.isSharedWith(b));
    EXPECT_EQ(a, "hello");
    EXPECT_EQ(b, "jello");

    ZvByteArray c = a;
    c.append('!');
    EXPECT_EQ(a, "hello");
    EXPECT_EQ(c, "hello!");

    ZvByteArray moved = std::move(c);
    EXPECT_TRUE(c.isNull()); // NOLINT: the moved-from state is specified
    EXPECT_EQ(moved, "hello!");

    // By now this array is the only holder of its block, as the others have detached. An
    // assignment that released the old block before taking the new one would free the very text it
    // is about to keep.
    ZvByteArray &self = a;
    a = self;
    EXPECT_EQ(a, "hello");
}

// Both callers go through this one use of the literal, so arrays from separate calls can be
// checked for pointing at the same block.
ZvByteArray makeLiteral()
{
    return ZvByteArrayLiteral("hello");
}

TEST(ZvByteArrayTest, LiteralsUseOneStaticBlock)
{
    ZvByteArray a = makeLiteral();
    const ZvByteArray b = makeLiteral();
    EXPECT_TRUE(a.isSharedWith(b)) << "every use points at the same static block";
    // A static block counts as shared even with a single user, which is what forces a copy before
    // the first write. Its capacity is 0 for the same reason, although its size is 5.
    EXPECT_FALSE(a.isDetached());
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), 5);
    EXPECT_EQ(a.capacity(), 0);
    EXPECT_TRUE(isTerminated(a));

    // The append has to move to a fresh block. Writing into the static one would change the array
    // made earlier and the results of later calls too, which is why makeLiteral() is asked once
    // more below.
    a.append('!');
    EXPECT_TRUE(a.isDetached());
    EXPECT_EQ(a, "hello!");
    EXPECT_EQ(b, "hello");
    EXPECT_EQ(makeLiteral(), "hello");

    const ZvByteArray empty = ZvByteArrayLiteral("");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ZvByteArrayTest, RawArraysCopyOnFirstWrite)
{
    // The 'X' at index 5 is outside the five bytes handed over. It reveals a terminator written
    // behind the content, as the later comparisons with "helloX" would fail.
    char buf[] = { 'h', 'e', 'l', 'l', 'o', 'X' };
    ZvByteArray raw = ZvByteArray::fromRawData(buf, 5);
    EXPECT_EQ(raw, "hello");

    raw.resize(3); // shrinking an unshared raw array writes nothing
    EXPECT_EQ(raw.constData(), buf);
    EXPECT_EQ(raw, "hel");
    // Index 3 is where a terminator for the new size would go; the letter is still there, so the
    // shrink changed only the size.
    EXPECT_EQ(buf[3], 'l');

    // A raw array must be copied to gain its zero byte, whereas an owned one already has it and is
    // simply shared.
    const ZvByteArray copy = raw.terminatedCopy();
    EXPECT_NE(copy.constData(), buf);
    EXPECT_EQ(copy, "hel");
    EXPECT_TRUE(isTerminated(copy));

    const ZvByteArray owned("abc");
    EXPECT_TRUE(owned.terminatedCopy().isSharedWith(owned));

    // First writable access: the three remaining bytes move into an owned, terminated block, and
    // the 'j' goes there instead of into the caller's buffer.
    raw.data()[0] = 'j';
    EXPECT_NE(raw.constData(), buf);
    EXPECT_EQ(raw, "jel");
    EXPECT_TRUE(isTerminated(raw));
    EXPECT_EQ(std::string(buf, 6), "helloX");

    ZvByteArray raw2 = ZvByteArray::fromRawData(buf, 5);
    // Removing at the front shifts the remaining bytes down, so unlike the shrink above it has to
    // write and therefore must copy first.
    raw2.remove(0, 1);
    raw2.append('!');
    EXPECT_EQ(raw2, "ello!");
    EXPECT_EQ(std::string(buf, 6), "helloX");

    // Appending a raw array to an empty one copies its bytes.
    ZvByteArray target;
    const ZvByteArray raw3 = ZvByteArray::fromRawData(buf, 2);
    // With an ordinary array the null target would take over the other's block, as AppendForms
    // shows. That cannot be done here: the byte after "he" is an 'l' of the buffer and not a
    // terminator.
    target.append(raw3);
    EXPECT_FALSE(target.isSharedWith(raw3));
    EXPECT_NE(target.constData(), buf);
    EXPECT_EQ(target, "he");
    EXPECT_TRUE(isTerminated(target));
}

// ---- assignment of a C string ----

TEST(ZvByteArrayTest, AssignTextKindsAndBlockReuse)
{
    ZvByteArray ba("abc");
    // The cast selects the assignment from a C string. A null pointer makes the array null, while
    // the empty text after it makes it empty but not null.
    ba = static_cast<const char *>(nullptr);
    EXPECT_TRUE(ba.isNull());
    ba = "";
    EXPECT_FALSE(ba.isNull());
    EXPECT_TRUE(ba.isEmpty());

    // A much shorter text gets an exact block.
    ZvByteArray big(1000, 'x');
    // Keeping the old block would hold over 1000 bytes for a text that needs 6.
    big = "short";
    EXPECT_EQ(big, "short");
    EXPECT_EQ(big.capacity(), 6);

    // A block that fits and is not mostly wasted is reused.
    ZvByteArray reused;
    // The block has 21 bytes and the new text needs 11 with its terminator, so the assignment may
    // write in place and the address stays.
    reused.reserve(20);
    const char *block = reused.constData();
    reused = "0123456789";
    EXPECT_EQ(reused.constData(), block);
    EXPECT_EQ(reused, "0123456789");

    // A sharer keeps its bytes.
    ZvByteArray a("first");
    const ZvByteArray b = a;
    a = "second";
    EXPECT_EQ(a, "second");
    EXPECT_EQ(b, "first");
}

// The source is the last 100 bytes of the very block being replaced. Shrinking that block to 101
// bytes first would cut off the source at offset 900, so the text has to be moved before the
// memory is given up.
TEST(ZvByteArrayTest, AssignTailOfItself)
{
    std::string expected;
    for (int i = 0; i < 1000; ++i)
        expected += char('a' + i % 23);
    ZvByteArray ba = bytes(expected);
    ba = ba.constData() + 900; // the shrinking reallocation must not lose the text
    EXPECT_EQ(str(ba), expected.substr(900));
    EXPECT_TRUE(isTerminated(ba));
}

// ---- size changes ----

TEST(ZvByteArrayTest, ResizeTruncateChopExpandClearFill)
{
    // Resizing to 0 is not a no-op on a null array: it ends up empty, not null, and owning one
    // byte for the terminator.
    ZvByteArray null;
    null.resize(0);
    EXPECT_FALSE(null.isNull());
    EXPECT_TRUE(null.isDetached()) << "resizing a static empty block allocates its own";
    EXPECT_EQ(null.capacity(), 1);

    ZvByteArray fresh;
    fresh.resize(5);
    EXPECT_EQ(fresh.size(), 5);
    EXPECT_EQ(fresh.capacity(), 6) << "exact block for the first resize";
    EXPECT_TRUE(isTerminated(fresh));

    struct Case
    {
        const char *name;
        std::function<void(ZvByteArray &)> edit;
        const char *expected;
    };
    // Sizes and counts out of range are clamped: a negative size means 0, truncating beyond the
    // end or chopping zero or fewer bytes changes nothing, and chopping more than there is empties
    // the array. fill() keeps the size unless it is given one.
    const Case cases[] = {
        { "shrink", [](ZvByteArray &b) { b.resize(2); }, "he" },
        { "negative", [](ZvByteArray &b) { b.resize(-1); }, "" },
        { "truncate beyond", [](ZvByteArray &b) { b.truncate(10); }, "hello" },
        { "truncate", [](ZvByteArray &b) { b.truncate(2); }, "he" },
        { "chop", [](ZvByteArray &b) { b.chop(2); }, "hel" },
        { "chop zero", [](ZvByteArray &b) { b.chop(0); }, "hello" },
        { "chop negative", [](ZvByteArray &b) { b.chop(-1); }, "hello" },
        { "chop all", [](ZvByteArray &b) { b.chop(10); }, "" },
        { "fill", [](ZvByteArray &b) { b.fill('z'); }, "zzzzz" },
        { "fill resized", [](ZvByteArray &b) { b.fill('y', 2); }, "yy" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvByteArray ba("hello");
        // Makes the block shared, so each edit starts on a block it may not write to. Shortening
        // in place, for example, would put a terminator into the middle of this array's text.
        const ZvByteArray sharer = ba;
        c.edit(ba);
        EXPECT_EQ(str(ba), c.expected);
        EXPECT_TRUE(isTerminated(ba));
        EXPECT_EQ(sharer, "hello");
    }

    ZvByteArray grow("hello");
    // Six bytes and the terminator need 7, one more than the exact block of 6 has. The next size
    // in the growing sequence is 32 - 24 = 8, whereas the first resize of a null array above got
    // exactly 6.
    grow.resize(6);
    EXPECT_EQ(grow.capacity(), 8) << "growing uses the growing block size";

    ZvByteArray cleared("abc");
    cleared.clear();
    EXPECT_TRUE(cleared.isNull());
}

// ---- editing ----

TEST(ZvByteArrayTest, AppendForms)
{
    ZvByteArray null;
    const ZvByteArray empty("");
    // Nothing is copied here: the null array takes over the other's block. That is how appending
    // no bytes at all can still change isNull().
    null.append(empty);
    EXPECT_FALSE(null.isNull()) << "a null array appended with an empty one becomes that empty array";
    EXPECT_TRUE(null.isSharedWith(empty));

    ZvByteArray shares;
    const ZvByteArray abc("abc");
    shares.append(abc);
    EXPECT_TRUE(shares.isSharedWith(abc));

    struct Case
    {
        const char *name;
        std::function<void(ZvByteArray &)> edit;
        const char *expected;
    };
    // A length of -1 means up to the terminator, 0 appends nothing, and a null text is ignored
    // even with a length of 3. In the "self" row the source changes size during the call, so its
    // old length has to be used.
    const Case cases[] = {
        { "array", [](ZvByteArray &b) { b.append(ZvByteArray("cd")); }, "abcd" },
        { "empty array", [](ZvByteArray &b) { b.append(ZvByteArray()); }, "ab" },
        { "text", [](ZvByteArray &b) { b.append("cd"); }, "abcd" },
        { "null text", [](ZvByteArray &b) { b.append(static_cast<const char *>(nullptr)); }, "ab" },
        { "text -1", [](ZvByteArray &b) { b.append("xyz", -1); }, "abxyz" },
        { "text 0", [](ZvByteArray &b) { b.append("xyz", 0); }, "ab" },
        { "text 2", [](ZvByteArray &b) { b.append("xyz", 2); }, "abxy" },
        { "null text 3", [](ZvByteArray &b) { b.append(nullptr, 3); }, "ab" },
        { "char", [](ZvByteArray &b) { b.append('c'); }, "abc" },
        { "self", [](ZvByteArray &b) { b.append(b); }, "abab" },
        { "operator+=", [](ZvByteArray &b) { b += "c"; b += 'd'; b += ZvByteArray("e"); }, "abcde" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs each edit twice, once on a block with a single holder, which may be changed in
        // place, and once on a shared block, which must be left alone.
        for (bool shared : { false, true }) {
            ZvByteArray ba("ab");
            const ZvByteArray sharer = shared ? ba : ZvByteArray();
            c.edit(ba);
            EXPECT_EQ(str(ba), c.expected);
            EXPECT_TRUE(isTerminated(ba));
            if (shared) {
                EXPECT_EQ(sharer, "ab");
            }
        }
    }
}

TEST(ZvByteArrayTest, AppendPartOfItselfWhileGrowing)
{
    ZvByteArray ba("abcdef"); // exact block: the append must reallocate
    // The block holds 7 bytes and the result needs 11, so it is reallocated while the source
    // pointer still refers to the old one. The four bytes must be copied from the old block before
    // it goes, or the pointer must be moved along.
    ba.append(ba.constData() + 2, 4);
    EXPECT_EQ(ba, "abcdefcdef");
    // No length is given, so it is measured up to the terminator at index 10. The first new byte
    // goes to that same place, so the length must be known before anything is written.
    ba.append(ba.constData() + 8);
    EXPECT_EQ(ba, "abcdefcdefef");
}

TEST(ZvByteArrayTest, PrependInsertRemove)
{
    struct Case
    {
        const char *name;
        const char *input; // null: a null array
        std::function<void(ZvByteArray &)> edit;
        const char *expected;
    };
    // Inserting beyond the end fills the gap with spaces: in "abc" position 5 leaves indexes 3 and
    // 4 blank. remove() cuts a length that runs past the end, and does nothing for a position
    // outside the content or a length of zero or less.
    const Case cases[] = {
        { "prepend", "bc", [](ZvByteArray &b) { b.prepend('a'); }, "abc" },
        { "prepend null", nullptr, [](ZvByteArray &b) { b.prepend('a'); }, "a" },
        { "insert middle", "abc", [](ZvByteArray &b) { b.insert(1, 'X'); }, "aXbc" },
        { "insert front", "abc", [](ZvByteArray &b) { b.insert(0, 'X'); }, "Xabc" },
        { "insert end", "abc", [](ZvByteArray &b) { b.insert(3, 'X'); }, "abcX" },
        { "insert beyond pads with spaces", "abc", [](ZvByteArray &b) { b.insert(5, 'X'); }, "abc  X" },
        { "insert into null", nullptr, [](ZvByteArray &b) { b.insert(0, 'X'); }, "X" },
        { "insert beyond null", nullptr, [](ZvByteArray &b) { b.insert(2, 'X'); }, "  X" },
        { "remove middle", "hello", [](ZvByteArray &b) { b.remove(1, 2); }, "hlo" },
        { "remove tail", "hello", [](ZvByteArray &b) { b.remove(3, 10); }, "hel" },
        { "remove exact tail", "hello", [](ZvByteArray &b) { b.remove(3, 2); }, "hel" },
        { "remove all", "hello", [](ZvByteArray &b) { b.remove(0, 5); }, "" },
        { "remove negative pos", "hello", [](ZvByteArray &b) { b.remove(-1, 2); }, "hello" },
        { "remove at size", "hello", [](ZvByteArray &b) { b.remove(5, 1); }, "hello" },
        { "remove nothing", "hello", [](ZvByteArray &b) { b.remove(0, 0); }, "hello" },
        { "remove negative len", "hello", [](ZvByteArray &b) { b.remove(1, -2); }, "hello" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A null input pointer makes a null array, so these rows also show that the edits work
        // without an owned block to start from.
        ZvByteArray ba(c.input);
        const ZvByteArray sharer = ba;
        c.edit(ba);
        EXPECT_EQ(str(ba), c.expected);
        EXPECT_TRUE(isTerminated(ba));
        EXPECT_EQ(str(sharer), c.input ? c.input : "");
    }
}

// ---- replace ----

// Left-to-right, non-overlapping; an empty pattern matches before every byte and at the end.
std::string naiveReplace(const std::string &s, const std::string &before, const std::string &after)
{
    std::string out;
    // Handled apart because find() with an empty pattern matches at the position it starts from.
    // The loop below would then stand still and never end. For "ab" and "-" this gives "-a-b-".
    if (before.empty()) {
        for (char c : s) {
            out += after;
            out += c;
        }
        return out + after;
    }
    size_t pos = 0;
    for (;;) {
        const size_t hit = s.find(before, pos);
        if (hit == std::string::npos)
            break;
        out.append(s, pos, hit - pos);
        out += after;
        // Goes on behind the match in the input, so neither overlapping matches nor the inserted
        // text are searched. In "banana" the match of "ana" at 1 continues at 4 and passes over
        // the one at 3.
        pos = hit + before.size();
    }
    return out + s.substr(pos);
}

TEST(ZvByteArrayTest, ReplaceCases)
{
    struct Case
    {
        const char *input;
        const char *before;
        const char *after;
        const char *expected;
    };
    // Covers replacements that are longer, shorter and of equal size. "aaaa" with "aa" to "aaa"
    // gives six letters, not more, because inserted text is not searched again. An empty pattern
    // with an empty replacement leaves the text as it was.
    const Case cases[] = {
        { "banana", "a", "xyz", "bxyznxyznxyz" },
        { "banana", "an", "", "ba" },
        { "ab", "", "-", "-a-b-" },
        { "", "", "-", "-" },
        { "banana", "a", "b", "bbnbnb" },
        { "banana", "ana", "X", "bXna" },
        { "aaa", "aa", "b", "ba" },
        { "aaaa", "aa", "aaa", "aaaaaa" },
        { "banana", "x", "yy", "banana" },
        { "banana", "x", "", "banana" },
        { "banana", "banana", "", "" },
        { "abc", "", "", "abc" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.input) + " / " + c.before + " / " + c.after);
        ZvByteArray ba(c.input);
        const ZvByteArray sharer = ba;
        // The lengths are passed explicitly, so this goes through the form of replace() that does
        // not rely on terminators.
        ba.replace(c.before, int(strlen(c.before)), c.after, int(strlen(c.after)));
        EXPECT_EQ(str(ba), c.expected);
        EXPECT_TRUE(isTerminated(ba));
        EXPECT_EQ(str(sharer), c.input);
    }

    ZvByteArray null;
    // A null array stays null here, although an empty one gains the replacement in the same
    // situation, as the row with "" and "-" shows.
    null.replace("", 0, "x", 1);
    EXPECT_TRUE(null.isNull());
}

TEST(ZvByteArrayTest, ReplaceWithTextsInsideItself)
{
    ZvByteArray a("hello world");
    // The replacement is "world" at 6 to 10, and the second match, at 7, lies inside it. Without a
    // copy taken beforehand, moving or overwriting those bytes would change what gets inserted.
    a.replace("o", 1, a.constData() + 6, 5);
    EXPECT_EQ(a, "hellworld wworldrld");

    ZvByteArray b("hahah");
    // The pattern is the array's own first byte, which the first replacement turns into 'X'. Read
    // again after that, it would no longer match the other two letters.
    b.replace(b.constData(), 1, "X", 1);
    EXPECT_EQ(b, "XaXaX");

    ZvByteArray c("abcabc");
    // Both texts lie in the block, and writing the first "b" to index 0 already spoils the pattern
    // "abc" for the second match.
    c.replace(c.constData(), 3, c.constData() + 1, 1); // shrinking
    EXPECT_EQ(c, "bb");
}

TEST(ZvByteArrayTest, ReplaceAgreesWithNaiveReplaceOverBatches)
{
    // More than one batch of 4095 positions in the growing case.
    std::string input;
    // Gives 16666 bytes with 6666 letters 'a', so replacing "a" needs a second batch. The empty
    // pattern has 16667 positions and needs a fifth.
    for (int i = 0; i < 10000; ++i)
        input += (i % 3) ? "ab" : "b";
    for (const auto &[before, after] : std::vector<std::pair<std::string, std::string>> {
             { "a", "xyz" }, { "", "-" }, { "ab", "q" }, { "ba", "ab" }, { "b", "" } }) {
        SCOPED_TRACE(before + " -> " + after);
        ZvByteArray ba = bytes(input);
        ba.replace(before.data(), int(before.size()), after.data(), int(after.size()));
        EXPECT_EQ(str(ba), naiveReplace(input, before, after));
    }

    // The fixed seed makes the trials repeatable. The pattern may be empty, since randomText()
    // includes length 0, and the byte 0x80 is negative where char is signed, which would expose a
    // signed index or comparison.
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 2000; ++trial) {
        auto randomText = [&](int maxLen) {
            std::string s(size_t(rng() % (maxLen + 1)), ' ');
            for (char &ch : s)
                ch = "ab\x80"[rng() % 3];
            return s;
        };
        const std::string input2 = randomText(40);
        const std::string before = randomText(3);
        const std::string after = randomText(4);
        ZvByteArray ba = bytes(input2);
        ba.replace(before.data(), int(before.size()), after.data(), int(after.size()));
        ASSERT_EQ(str(ba), naiveReplace(input2, before, after))
            << "input " << input2 << " before " << before << " after " << after;
    }
}

// Same-size replacements of up to eight bytes scan for the first byte, longer
// ones go through the matcher: both against the naive loop, with needle sizes
// on both sides of the switch, haystacks shorter and longer than the needle,
// overlapping candidates ("aa" in "aaa") and bytes above 0x7f.
TEST(ZvByteArrayTest, SameSizeReplaceAgreesWithNaiveReplace)
{
    std::mt19937 rng(818);
    for (int trial = 0; trial < 20000; ++trial) {
        auto randomText = [&](int len) {
            // The letter 'a' is drawn two times in five, which makes repeated letters, and so
            // overlapping candidates, common.
            std::string s(size_t(len), ' ');
            for (char &ch : s)
                ch = "aab\x80\xff"[rng() % 5];
            return s;
        };
        // Sizes run from 1 to 12, so they fall on both sides of the switch at eight.
        const int size = 1 + int(rng() % 12);
        // About one trial in three takes a length from 0 to size + 1, which gives inputs shorter
        // than the pattern, exactly as long, and one byte longer. The others range from 0 to 59.
        const int length = int(rng() % 3 ? rng() % 60 : rng() % (size + 2));
        std::string input = randomText(length);
        const std::string before = randomText(size);
        // Plant the text a few times, sometimes overlapping itself.
        for (int k = 0; k < 3 && length >= size; ++k)
            input.replace(rng() % unsigned(length - size + 1), size_t(size), before);
        const std::string after = randomText(size);
        ZvByteArray ba = bytes(input);
        ba.replace(before.data(), size, after.data(), size);
        ASSERT_EQ(str(ba), naiveReplace(input, before, after))
            << "input " << input << " before " << before << " after " << after;
    }
}

// ---- search ----

TEST(ZvByteArrayTest, IndexOfAndLastIndexOf)
{
    const ZvByteArray ten("0123456789");
    // An empty text matches at any position up to and including the end, so 10 is found and 11 is
    // not. A null text behaves like an empty one.
    EXPECT_EQ(ten.indexOf("", 3), 3);
    EXPECT_EQ(ten.indexOf("", 10), 10);
    EXPECT_EQ(ten.indexOf("", 11), -1);
    EXPECT_EQ(ten.indexOf(static_cast<const char *>(nullptr), 0), 0);
    // An empty text counts a negative start from the end like any other text.
    EXPECT_EQ(ten.indexOf("", -3), 7);
    // Here -11 would mean position -1, and the empty text is not found. Searching for a character
    // is more lenient: a start that far back begins at 0, as the rows with -100 show.
    EXPECT_EQ(ten.indexOf("", -11), -1);
    EXPECT_EQ(ten.indexOf("89"), 8);
    EXPECT_EQ(ten.indexOf("89", 9), -1);
    EXPECT_EQ(ten.indexOf("9a"), -1);
    EXPECT_EQ(ten.indexOf(ZvByteArray("34")), 3);

    const ZvByteArray banana("banana");
    struct CharCase
    {
        char ch;
        int from;
        int first;
        int last;
    };
    // In "banana" the 'a' is at 1, 3 and 5. A start of -2 means index 4, so forwards finds 5 and
    // backwards finds 3. A start before the front searches everything forwards but nothing
    // backwards; one past the end does the opposite.
    const CharCase charCases[] = {
        { 'a', 0, 1, -1 },  { 'a', -2, 5, 3 }, { 'a', -100, 1, -1 }, { 'a', 6, -1, 5 },
        { 'a', 100, -1, 5 }, { 'a', -3, 3, 3 }, { 'a', -7, 1, -1 },   { 'b', 0, 0, 0 },
        { 'z', 0, -1, -1 },  { 'n', 3, 4, 2 },
    };
    for (const CharCase &c : charCases) {
        SCOPED_TRACE(std::string(1, c.ch) + " from " + std::to_string(c.from));
        EXPECT_EQ(banana.indexOf(c.ch, c.from), c.first);
        EXPECT_EQ(banana.lastIndexOf(c.ch, c.from), c.last);
    }
    EXPECT_EQ(banana.lastIndexOf('a'), 5);
    EXPECT_EQ(banana.count('a'), 3);
    EXPECT_TRUE(banana.contains('n'));
    EXPECT_TRUE(banana.contains("nan"));
    EXPECT_FALSE(banana.contains("nab"));
    EXPECT_EQ(ZvByteArray().lastIndexOf('a'), -1);
    EXPECT_EQ(ZvByteArray().indexOf('a'), -1);
}

TEST(ZvByteArrayTest, SplitKeepsEmptyParts)
{
    const struct
    {
        const char *text;
        int parts;
        const char *first;
        const char *last;
    } cases[] = {
        { "", 1, "", "" },          { "a", 1, "a", "a" },     { "a\nb", 2, "a", "b" },
        { "\n", 2, "", "" },        { "\na\n\n", 4, "", "" }, { "ab\n\ncd", 3, "ab", "cd" },
    };
    for (const auto &c : cases) {
        const ZvList<ZvByteArray> parts = ZvByteArray(c.text).split('\n');
        ASSERT_EQ(parts.size(), c.parts) << c.text;
        EXPECT_EQ(parts.first(), ZvByteArray(c.first)) << c.text;
        EXPECT_EQ(parts.last(), ZvByteArray(c.last)) << c.text;
    }
    // The table looks only at the first and last part, so the empty one between two separators is
    // checked here.
    EXPECT_EQ(ZvByteArray("a\n\nb").split('\n').at(1), ZvByteArray(""));
}

TEST(ZvByteArrayTest, StartsWithByteArray)
{
    const ZvByteArray ba("msgstr[0]");
    EXPECT_TRUE(ba.startsWith(ZvByteArray("msgstr")));
    // A null prefix counts as empty, and an empty prefix matches any array, including a null one.
    EXPECT_TRUE(ba.startsWith(ZvByteArray()));
    EXPECT_TRUE(ba.startsWith(ba));
    EXPECT_FALSE(ba.startsWith(ZvByteArray("msgstr[0]x")));
    EXPECT_FALSE(ba.startsWith(ZvByteArray("msgid")));
    EXPECT_TRUE(ZvByteArray().startsWith(ZvByteArray("")));
    // Both sides contain a zero byte, so the comparison has to go by size; one that stopped at the
    // zero would not look at the second byte of the prefix.
    EXPECT_TRUE(ZvByteArray::fromRawData("a\0b", 3).startsWith(ZvByteArray("a\0", 2)));
}

TEST(ZvByteArrayTest, StartsWithEndsWith)
{
    const ZvByteArray ba("hello");
    EXPECT_TRUE(ba.startsWith("he"));
    EXPECT_TRUE(ba.startsWith(""));
    EXPECT_TRUE(ba.startsWith(static_cast<const char *>(nullptr)));
    EXPECT_FALSE(ba.startsWith("hello!"));
    EXPECT_FALSE(ba.startsWith("el"));
    EXPECT_TRUE(ba.startsWith('h'));
    EXPECT_FALSE(ba.startsWith('e'));
    EXPECT_TRUE(ba.endsWith("llo"));
    EXPECT_FALSE(ba.endsWith("xhello"));
    EXPECT_TRUE(ba.endsWith('o'));
    // There is no first or last byte to compare in an empty or null array, so a character does not
    // match, whereas an empty text does.
    EXPECT_FALSE(ZvByteArray().startsWith('a'));
    EXPECT_FALSE(ZvByteArray("").endsWith('a'));
    EXPECT_TRUE(ZvByteArray().startsWith(""));
}

// ---- cutting ----

TEST(ZvByteArrayTest, LeftRightMid)
{
    const ZvByteArray hello("hello");
    const ZvByteArray null;
    EXPECT_EQ(hello.left(2), "he");
    // A cut that keeps everything hands back the same block. That also explains null.left(5)
    // below, which stays null, while a negative length makes a new empty array that is not null,
    // even from a null one.
    EXPECT_TRUE(hello.left(5).isSharedWith(hello));
    EXPECT_TRUE(hello.left(-1).isEmpty());
    EXPECT_FALSE(hello.left(-1).isNull());
    EXPECT_FALSE(null.left(-1).isNull());
    EXPECT_TRUE(null.left(5).isNull());
    EXPECT_EQ(hello.right(3), "llo");
    EXPECT_TRUE(hello.right(9).isSharedWith(hello));
    EXPECT_FALSE(hello.right(-1).isNull());

    struct MidCase
    {
        int pos;
        int len;
        const char *expected; // null: a null result
        bool shares;
    };
    // The range is cut to the content. From -2, a length of 4 leaves "ab", 7 covers all five bytes
    // and shares the block, and 2 ends at index 0 and gives null. Position 5, the end, gives an
    // empty array, but 6 lies beyond it and gives null.
    const MidCase cases[] = {
        { 6, 1, nullptr, false }, { 5, 3, "", false },      { 2, -1, "cde", false },
        { 0, -1, "abcde", true }, { -2, 4, "ab", false },   { -2, 2, nullptr, false },
        { -2, 7, "abcde", true }, { 0, 0, "", false },      { 1, 2, "bc", false },
    };
    const ZvByteArray abcde("abcde");
    for (const MidCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.pos) + "," + std::to_string(c.len));
        const ZvByteArray m = abcde.mid(c.pos, c.len);
        EXPECT_EQ(m.isNull(), c.expected == nullptr);
        EXPECT_EQ(str(m), c.expected ? c.expected : "");
        EXPECT_EQ(m.isSharedWith(abcde), c.shares);
    }
    EXPECT_TRUE(null.mid(0, 0).isNull());
}

TEST(ZvByteArrayTest, ToLowerAndTrimmedShareWhenNothingChanges)
{
    const ZvByteArray lower("abc 123");
    EXPECT_TRUE(lower.toLower().isSharedWith(lower));
    // 0xC0 and 0xDE are Latin-1 capitals and gain 0x20. 0xD7, the multiplication sign, lies
    // between them but is no letter, so folding the whole range would wrongly turn it into 0xF7.
    // 0xDF is a small letter already.
    const ZvByteArray latin1("ABC\xC0\xD7\xDE\xDFz");
    const ZvByteArray folded = latin1.toLower();
    EXPECT_EQ(str(folded), "abc\xE0\xD7\xFE\xDFz");
    EXPECT_EQ(str(latin1), "ABC\xC0\xD7\xDE\xDFz");
    EXPECT_TRUE(isTerminated(folded));
    EXPECT_TRUE(ZvByteArray().toLower().isNull());

    struct TrimCase
    {
        const char *input;
        const char *expected;
    };
    // Vertical tab, form feed and carriage return are trimmed, while 0x0E, one above the carriage
    // return, stays. The Latin-1 no-break space 0xA0 stays too, so trimming covers ASCII blanks
    // only.
    const TrimCase cases[] = {
        { "  a b \t\n", "a b" }, { "\v\f\rx\x0e", "x\x0e" }, { "abc", "abc" }, { "   ", "" }, { "", "" },
        { "\xa0x", "\xa0x" },
    };
    for (const TrimCase &c : cases) {
        SCOPED_TRACE(c.input);
        const ZvByteArray in(c.input);
        const ZvByteArray out = in.trimmed();
        EXPECT_EQ(str(out), c.expected);
        // Text made only of blanks becomes empty but not null; only a null array trims to null, as
        // checked below.
        EXPECT_FALSE(out.isNull());
        if (strcmp(c.input, c.expected) == 0) {
            EXPECT_TRUE(out.isSharedWith(in));
        }
    }
    EXPECT_TRUE(ZvByteArray().trimmed().isNull());
}

// ---- numbers ----

TEST(ZvByteArrayTest, IntegerConversions)
{
    struct Case
    {
        const char *text;
        int base;
        bool ok;
        zvlonglong value;
    };
    // 4294967296 is 2^32, whose low 32 bits are zero, so only the flag tells a rejected value from
    // a cut one. Base 0 goes by the prefix: "077" is octal, 7 * 8 + 7 = 63. Base 16 accepts "0x"
    // too, and base 1 is refused.
    const Case intCases[] = {
        { "  12  ", 10, true, 12 },          { "12x", 10, false, 0 },
        { "4294967296", 10, false, 0 },      { "2147483647", 10, true, INT_MAX },
        { "-2147483648", 10, true, INT_MIN }, { "2147483648", 10, false, 0 },
        { "0x1f", 16, true, 31 },            { "0x1f", 0, true, 31 },
        { "077", 0, true, 63 },              { "+5", 10, true, 5 },
        { "- 5", 10, false, 0 },             { "", 10, false, 0 },
        { "   ", 10, false, 0 },             { "z", 36, true, 35 },
        { "12", 1, false, 0 },
    };
    for (const Case &c : intCases) {
        SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
        // Starts as the opposite of what is expected, so a conversion that forgets to set the flag
        // fails the row.
        bool ok = !c.ok;
        EXPECT_EQ(ZvByteArray(c.text).toInt(&ok, c.base), c.value);
        EXPECT_EQ(ok, c.ok);
    }

    bool ok = true;
    EXPECT_EQ(ZvByteArray().toInt(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvByteArray("9223372036854775807").toLongLong(&ok), LLONG_MAX);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvByteArray("-9223372036854775808").toLongLong(&ok), LLONG_MIN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvByteArray("9223372036854775808").toLongLong(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvByteArray("18446744073709551615").toULongLong(&ok), ~0ULL);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvByteArray("0").toULongLong(&ok), 0u);
    EXPECT_TRUE(ok);
    // A minus sign makes the unsigned conversion fail. The C function strtoull would accept it and
    // wrap to the largest value.
    EXPECT_EQ(ZvByteArray("-1").toULongLong(&ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvByteArray("18446744073709551616").toULongLong(&ok), 0u);
    EXPECT_FALSE(ok);

    // A raw array is read up to its size only.
    static const char digits[] = { '1', '2', '3', '4', '5', '6' };
    // The digits run on after the third one and no terminator follows, so a parser that looked for
    // the end itself would read on past 123.
    EXPECT_EQ(ZvByteArray::fromRawData(digits, 3).toInt(&ok), 123);
    EXPECT_TRUE(ok);
}

TEST(ZvByteArrayTest, FloatingPointConversions)
{
    struct Case
    {
        const char *text;
        bool ok;
        double value; // NaN: expect NaN
    };
    const double inf = HUGE_VAL;
    // Overflow returns infinity with the flag false, while a spelled-out "inf" returns the same
    // value with the flag true. Likewise 1e-999 is too small and fails, but 0e-999 is exactly zero
    // and succeeds.
    const Case doubleCases[] = {
        { "1.5", true, 1.5 },      { " 1.5 \t", true, 1.5 }, { "1.5x", false, 0 },
        { "", false, 0 },          { "   ", false, 0 },      { "nan", true, NAN },
        { "inf", true, inf },      { "-inf", true, -inf },   { "1e999", false, inf },
        { "1e-999", false, 0 },    { "0e-999", true, 0 },    { "-2.5e3", true, -2500 },
    };
    for (const Case &c : doubleCases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        const double v = ZvByteArray(c.text).toDouble(&ok);
        EXPECT_EQ(ok, c.ok);
        // NaN compares unequal even to itself, so the equality check in the other branch could not
        // pass for it.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(v));
        }
        else
            EXPECT_EQ(v, c.value);
    }

    struct FloatCase
    {
        const char *text;
        bool ok;
        float value;
    };
    const float finf = HUGE_VALF;
    // 1e39 and 1e-50 are ordinary doubles but lie outside the range of float, so the limits must
    // be checked again after narrowing. 1e38 still fits, below the float maximum of about 3.4e38.
    const FloatCase floatCases[] = {
        { "1e39", false, finf }, { "-1e39", false, -finf }, { "1e-50", false, 0.0f },
        { "inf", true, finf },   { "3.5", true, 3.5f },     { "1e38", true, 1e38f },
    };
    for (const FloatCase &c : floatCases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(ZvByteArray(c.text).toFloat(&ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(ZvByteArrayTest, SetNumAndNumber)
{
    ZvByteArray ba("old content");
    // Outside base 10 a negative number is written as its unsigned bit pattern, here 2^64 - 255,
    // and in base 10 with a sign. The old content has to be replaced and not appended to.
    EXPECT_EQ(ba.setNum(zvlonglong(-255), 16), "ffffffffffffff01");
    EXPECT_EQ(ba.setNum(zvlonglong(-255), 10), "-255");
    EXPECT_EQ(ba.setNum(zvulonglong(255), 2), "11111111");
    // A plain int goes through the 64-bit form; only number(int) keeps 32 bits.
    EXPECT_EQ(ba.setNum(-255, 16), "ffffffffffffff01");
    EXPECT_EQ(ba.setNum(-255, 10), "-255");
    EXPECT_EQ(ba.setNum(-1, 16), "ffffffffffffffff");
    // INT_MIN has no positive counterpart in int, so the digits cannot be had by just negating it
    // in that type. The LLONG_MIN row below tests the same limit in 64 bits.
    EXPECT_EQ(ba.setNum(INT_MIN, 10), "-2147483648");
    // An unsigned argument is widened with zeros, giving eight digits, where the int -1 above
    // gives sixteen.
    EXPECT_EQ(ba.setNum(4294967295u, 16), "ffffffff");

    struct Case
    {
        ZvByteArray actual;
        const char *expected;
    };
    // The same -1 gives eight digits as an int and sixteen as a zvlonglong, so the overload chosen
    // decides the width. In base 10 the width makes no difference.
    const Case cases[] = {
        { ZvByteArray::number(-1, 16), "ffffffff" },
        { ZvByteArray::number(-255, 16), "ffffff01" },
        { ZvByteArray::number(INT_MIN, 10), "-2147483648" },
        { ZvByteArray::number(-255), "-255" },
        { ZvByteArray::number(0), "0" },
        { ZvByteArray::number(0, 36), "0" },
        { ZvByteArray::number(35, 36), "z" },
        { ZvByteArray::number(4294967295u, 16), "ffffffff" },
        { ZvByteArray::number(zvlonglong(LLONG_MIN)), "-9223372036854775808" },
        { ZvByteArray::number(zvlonglong(-1), 16), "ffffffffffffffff" },
        { ZvByteArray::number(zvulonglong(~0ULL), 36), "3w5e11264sgsf" },
        { ZvByteArray::number(zvulonglong(~0ULL), 10), "18446744073709551615" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(str(c.actual), c.expected);
        EXPECT_TRUE(isTerminated(c.actual));
    }
}

TEST(ZvByteArrayTest, ToHex)
{
    // The size is passed because the third byte is zero; without it the array would end after two
    // bytes.
    const ZvByteArray ba("\x01\xab\x00\xff", 4);
    // The separator stands only between pairs, so n bytes give 3n - 1 characters: 11 for these
    // four, and none added for a single byte.
    EXPECT_EQ(ba.toHex(':'), "01:ab:00:ff");
    EXPECT_EQ(ba.toHex(), "01ab00ff");
    EXPECT_EQ(ZvByteArray("\x7f").toHex(','), "7f");
    // Empty input gives a null result, even though the input itself is not null.
    EXPECT_TRUE(ZvByteArray("").toHex().isNull());
    EXPECT_TRUE(ZvByteArray("").toHex(':').isNull());
    EXPECT_TRUE(ZvByteArray().toHex(':').isNull());
}

// ---- comparison ----

// Ordering compares the first eight bytes inline as one number, then up to
// two words, then the rest byte by byte or through memcmp: against
// std::string's ordering over pairs sharing a prefix of every length around
// those boundaries, with bytes above 0x7f (which order unsigned) at the first
// difference, over blocks of their own and over the caller's bytes.
TEST(ZvByteArrayTest, OrderingMatchesByteOrder)
{
    std::mt19937_64 rng(808);
    // No terminator is added to this list, so sizeof counts exactly the seven entries. The zero
    // byte would end a C string comparison early, and 0x80 and 0xFF would sort first if compared
    // as signed char.
    const char alphabet[] = { 'a', 'b', '\0', '\x7f', '\x80', '\xff', '0' };
    for (int i = 0; i < 200000; ++i) {
        // From 0 to 33 common bytes, which covers both sides of the 8-byte start and of the two
        // words after it.
        const int common = int(rng() % 34);
        std::string prefix;
        for (int k = 0; k < common; ++k)
            prefix += alphabet[rng() % sizeof alphabet];
        std::string a = prefix, b = prefix;
        // Tails of 0 to 3 bytes make one text a prefix of the other, or both equal, often enough
        // to test that the length decides when the bytes do not.
        const int tailA = int(rng() % 4), tailB = int(rng() % 4);
        for (int k = 0; k < tailA; ++k)
            a += alphabet[rng() % sizeof alphabet];
        for (int k = 0; k < tailB; ++k)
            b += alphabet[rng() % sizeof alphabet];
        const ZvByteArray x = bytes(a), y = bytes(b);
        // std::string orders by unsigned bytes, then by length.
        ASSERT_EQ(x < y, a < b) << i;
        ASSERT_EQ(y < x, b < a) << i;
        ASSERT_FALSE(x < x) << i;
        // Points straight into the std::string, so its address and the bytes behind it differ from
        // those of an owned block. The string outlives the array within the iteration.
        const ZvByteArray rawB = ZvByteArray::fromRawData(b.data(), int(b.size()));
        ASSERT_EQ(x < rawB, a < b) << i;
        ASSERT_EQ(rawB < x, b < a) << i;
    }
}

TEST(ZvByteArrayTest, ComparisonOperators)
{
    const ZvByteArray null;
    const ZvByteArray empty("");
    const ZvByteArray abc("abc");
    const ZvByteArray withZero("a\0", 2);
    // Equality looks at the content alone, so null and empty arrays are equal although isNull()
    // tells them apart. A null C string counts as empty as well.
    EXPECT_TRUE(null == empty);
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE("abc" == abc);
    EXPECT_TRUE(abc == ZvByteArray("abc"));
    EXPECT_TRUE(null == static_cast<const char *>(nullptr));
    EXPECT_FALSE(abc == static_cast<const char *>(nullptr));
    // The array has two bytes, the second of them zero. A comparison that stopped at the zero
    // would call it equal to "a".
    EXPECT_TRUE(withZero != "a");
    EXPECT_TRUE(withZero != ZvByteArray("a"));
    EXPECT_TRUE(abc != "abd");
    EXPECT_TRUE(ZvByteArray("ab") < abc);
    EXPECT_TRUE(abc < "abd");
    EXPECT_TRUE("abb" < abc);
    EXPECT_FALSE(abc < abc);
    EXPECT_TRUE(ZvByteArray("\x01") < ZvByteArray("\xff")) << "bytes compare unsigned";
    EXPECT_TRUE(ZvByteArray("a") < "\xe4");
    EXPECT_EQ(ZvByteArray("ab") + "cd", "abcd");
    EXPECT_EQ("ab" + ZvByteArray("cd"), "abcd");
    // Evaluated from the left: the character is joined to the array first, and the result is then
    // joined to 'z'.
    EXPECT_EQ('x' + ZvByteArray("y") + 'z', "xyz");
    EXPECT_EQ(ZvByteArray("a") + ZvByteArray("b"), "ab");
}

TEST(ZvByteArrayTest, CStringHelpers)
{
    struct Case
    {
        const char *a;
        const char *b;
        int sign;
    };
    // A null pointer sorts before an empty text, and two null pointers are equal.
    const Case cmpCases[] = {
        { nullptr, "", -1 }, { "", nullptr, 1 }, { nullptr, nullptr, 0 }, { "a", "b", -1 },
        { "b", "a", 1 },     { "abc", "abc", 0 },
    };
    // Reduces a result to -1, 0 or 1, because as with strcmp only the sign is relied on here. The
    // tables below compare exact values instead.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case &c : cmpCases)
        EXPECT_EQ(sign(zvstrcmp(c.a, c.b)), c.sign) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");

    struct ExactCase
    {
        const char *a;
        const char *b;
        int result;
    };
    // The result is the difference of the first two bytes that differ after folding, taken as
    // unsigned. When one text ends first its terminator takes part, so "a" against "ab" gives 0 -
    // 'b'.
    const ExactCase icmpCases[] = {
        { "\xC4\x42", "\xE4\x62", 0 },
        { "abc", "ABD", 'c' - 'd' },
        { "\xD7", "\xF7", 0xD7 - 0xF7 }, // the multiplication sign has no small form
        { "\xDF", "\xFF", 0xDF - 0xFF },
        { "a", "ab", -'b' },
        { "ab", "a", 'b' },
        { nullptr, "a", -1 },
        { "a", nullptr, 1 },
        { nullptr, nullptr, 0 },
    };
    for (const ExactCase &c : icmpCases)
        EXPECT_EQ(zvstricmp(c.a, c.b), c.result) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");

    struct NCase
    {
        const char *a;
        int lenA;
        const char *b;
        int lenB;
        int result;
    };
    // A second length of -1 means up to the terminator. Unlike in zvstricmp(), running out of
    // bytes gives just -1 or 1, while a differing byte still gives the difference. Bytes beyond
    // the given lengths do not count, so "abX" and "abY" are equal over two.
    const NCase ncmpCases[] = {
        { "abc", 3, "ABC", -1, 0 },  { "abc", 2, "ABC", -1, -1 }, { "abc", 3, "AB", -1, 1 },
        { "abc", 3, nullptr, -1, 1 }, { "", 0, nullptr, -1, 0 },   { "abc", 3, "ABd", 3, 'c' - 'd' },
        { "ab", 2, "abc", 3, -1 },   { "abc", 3, "ab", 2, 1 },    { "abX", 2, "abY", 2, 0 },
        { "\xC0", 1, "\xE0", 1, 0 }, { "aB", 2, "Ab", -1, 0 },    { "a", 1, "b", -1, 'a' - 'b' },
    };
    for (const NCase &c : ncmpCases)
        EXPECT_EQ(zvstrnicmp(c.a, c.lenA, c.b, c.lenB), c.result)
            << c.a << "/" << c.lenA << " " << (c.b ? c.b : "null") << "/" << c.lenB;

    struct BaCase
    {
        ZvByteArray a;
        const char *b;
        int result;
    };
    // A null text equals an empty or null array. The array's own size counts, so "a", zero, "b" is
    // greater than "a", and 0xFF against 0x01 gives 254 because the bytes are unsigned.
    const BaCase baCases[] = {
        { ZvByteArray("abc"), nullptr, 1 }, { ZvByteArray(""), nullptr, 0 },   { ZvByteArray(), nullptr, 0 },
        { ZvByteArray("abc"), "abc", 0 },   { ZvByteArray("ab"), "abc", -1 },  { ZvByteArray("abc"), "ab", 1 },
        { ZvByteArray("a\xff"), "a\x01", 0xff - 0x01 }, { ZvByteArray("a\0b", 3), "a", 1 },
        { ZvByteArray(), "a", -1 },
    };
    for (const BaCase &c : baCases)
        EXPECT_EQ(zvstrcmp(c.a, c.b), c.result) << str(c.a) << " " << (c.b ? c.b : "null");

    EXPECT_EQ(zvstrdup(nullptr), nullptr);
    const char source[] = "copy me";
    char *copy = zvstrdup(source);
    // Stops the test here on a null result, since the lines below read through the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy, source);
    // The copy belongs to the caller and is released as an array, matching how it has to be
    // allocated.
    delete[] copy;
}

// ---- the writable byte reference ----

TEST(ZvByteArrayTest, ByteRefWarnsPastTheEndAndOnSharedArrays)
{
    ZvByteArray grown("abc");
    testing::internal::CaptureStderr();
    // Index 10 is past the end, so the write warns, grows the array to 11 bytes and then stores.
    // The bytes in the gap are not checked, only the old three, the new one and the terminator.
    grown[10] = 'x';
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, std::string("Using ZvByteRef with an index pointing outside the valid range of a ZvByteArray. ")
                       + kDeprecation + "\n");
    EXPECT_EQ(grown.size(), 11);
    EXPECT_EQ(grown.at(10), 'x');
    EXPECT_EQ(grown.left(3), "abc");
    EXPECT_TRUE(isTerminated(grown));

    ZvByteArray shared("abc");
    const ZvByteArray other = shared;
    testing::internal::CaptureStderr();
    // The index is valid, so only the warning about the shared block may appear. The write still
    // detaches, and the other array keeps its text.
    shared[1] = 'X';
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, std::string("Using ZvByteRef on a ZvByteArray that is not already detached. ") + kDeprecation
                       + "\n");
    EXPECT_EQ(shared, "aXc");
    EXPECT_EQ(other, "abc");

    // Reading, or writing into an array of one's own, is silent.
    ZvByteArray own("abc");
    testing::internal::CaptureStderr();
    // The array is not const, so even this read goes through the byte reference; the warning must
    // therefore depend on writing and not on creating the reference.
    const char read = own[1];
    own[2] = 'Z';
    ZvByteArray copy = own;
    // Read while the block is shared with the array it was copied from, which must be as silent as
    // reading an unshared one.
    const char readShared = copy[0];
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(read, 'b');
    EXPECT_EQ(readShared, 'a');
    EXPECT_EQ(own, "abZ");

    // A raw array is not shared, but its bytes are the caller's: copied, no warning.
    char buf[] = { 'r', 'a', 'w' };
    ZvByteArray raw = ZvByteArray::fromRawData(buf, 3);
    testing::internal::CaptureStderr();
    raw[0] = 'R';
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(raw, "Raw");
    EXPECT_EQ(buf[0], 'r');
}

TEST(ZvByteArrayDeathTest, ByteRefWarningCarriesItsContext)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process reads the pattern anew
    // The statement runs in a child process, so the pattern set there does not reach the other
    // tests. The bad write only warns, and the explicit exit with 0 shows that the program goes on
    // after it.
    EXPECT_EXIT(
        {
            setenv("VELA_MESSAGE_PATTERN", "%{type}|%{file}|%{function}|%{message}", 1);
            ZvByteArray ba("ab");
            ba[5] = 'x';
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "^warning\\|corelib/text/zvbytearray\\.cpp\\|VelaPrivate::DeprecatedRefClassBehavior::warn\\|"
        "Using ZvByteRef with an index pointing outside");
}

// ---- precondition failures ----

TEST(ZvByteArrayDeathTest, AssertionsNameTheirConditions)
{
    // Accepts the header or the source file and any line number, so moving code inside them does
    // not break the patterns.
    const char *file = "in file corelib/text/zvbytearray(\\.h|\\.cpp), line [0-9]+";
    // The null first text is refused even with a length of 0, unlike a null second text, which the
    // table in CStringHelpers allows.
    EXPECT_DEATH(zvstrnicmp(nullptr, 0, "a"), std::string("ASSERT: \"str1\" ") + file);
    EXPECT_DEATH(zvstrnicmp("a", -1, "a"), std::string("ASSERT: \"len1 >= 0\" ") + file);
    EXPECT_DEATH(zvstrnicmp("a", 1, "a", -2), std::string("ASSERT: \"len2 >= -1\" ") + file);
    EXPECT_DEATH(ZvByteArray("abc").insert(-1, 'x'), std::string("ASSERT: \"pos >= 0\" ") + file);
    EXPECT_DEATH(ZvByteArray("abc").at(3), std::string("ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\" ") + file);
    // On a const array the index operator checks its range and stops, while on a writable one it
    // yields the reference that only warns. Converting to unsigned turns -1 into a huge value, so
    // one comparison catches both ends.
    const ZvByteArray ba("abc");
    EXPECT_DEATH((void)ba[-1], std::string("ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\" ") + file);
    EXPECT_DEATH(ZvByteArray::number(5, 1), std::string("ASSERT: \"base >= 2 && base <= 36\" ") + file);
}

TEST(ZvByteArrayDeathTest, ImpossibleSizesStopAsOutOfMemory)
{
    // INT_MAX bytes and the terminator are one more than an int can count, so the size must be
    // checked before the addition.
    EXPECT_DEATH(ZvByteArray(INT_MAX, Vela::Uninitialized), "Out of memory  in corelib/text/zvbytearray\\.cpp, line [0-9]+");
    // One batch of 4095 positions growing by 600000 bytes each passes 2^31.
    ZvByteArray ba(4095, 'x');
    // Replacing all 4095 bytes would give 4095 * 600000 = 2457000000 bytes, more than the
    // 2147483647 an int can hold. The total must be caught before it is used as a size.
    const std::string after(600000, 'y');
    EXPECT_DEATH(ba.replace("x", 1, after.data(), int(after.size())),
                 "Out of memory  in corelib/text/zvbytearray\\.cpp");
}

} // namespace
