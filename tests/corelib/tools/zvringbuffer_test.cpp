/*
 * Checks a byte queue made of a list of chunks, both by the bytes it yields and by the blocks that
 * hold them. Bytes enter at the tail through reserve and append; they leave at the head through
 * free, read, readLine, skip and getChar, or at the tail through chop. The helpers build a chosen
 * chunk layout, record the layout a buffer has, and fetch its content through peek, which leaves
 * the buffer as it was. Tables of cases run the same operation over different layouts, and the
 * final test triggers the failing preconditions.
 */
#include "tools/zvringbuffer_p.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The storage block behind a chunk, to tell "extended in place" from "new chunk".
const char *storageOf(const ZvRingChunk &chunk)
{
    // data() points at the first unread byte, head() bytes into the block, so stepping back by
    // head() gives an address that stays the same while bytes are consumed.
    return chunk.data() - chunk.head();
}

// Capacity counts the whole block, including consumed bytes before head: a 4-byte chunk with 2
// bytes freed is { 2, 2, 4 }.
struct ChunkShape
{
    int head;
    int size;
    int capacity;
};

std::vector<ChunkShape> shapeOf(const ZvRingBuffer &buffer)
{
    std::vector<ChunkShape> shape;
    for (const ZvRingChunk &chunk : buffer.chunks())
        shape.push_back({ chunk.head(), chunk.size(), chunk.capacity() });
    return shape;
}

void appendText(ZvRingBuffer &buffer, const std::string &text)
{
    buffer.append(text.data(), zvint64(text.size()));
}

std::string contents(const ZvRingBuffer &buffer)
{
    std::string out(size_t(buffer.size()), '\0');
    // Peeking rather than reading lets a test check the content and go on using the buffer. For an
    // empty buffer this asks for 0 bytes and expects 0.
    EXPECT_EQ(buffer.peek(out.data(), buffer.size(), 0), buffer.size());
    return out;
}

// Queues the bytes in chunks of the given sizes (basic block size 0: one chunk each).
ZvRingBuffer chunkedBuffer(const std::string &text, const std::vector<int> &pieces)
{
    ZvRingBuffer buffer(0);
    size_t at = 0;
    for (int piece : pieces) {
        buffer.append(text.data() + at, piece);
        at += size_t(piece);
    }
    // The piece sizes must add up to the whole text; a smaller sum would leave bytes out of the
    // queue.
    EXPECT_EQ(at, text.size());
    return buffer;
}

} // namespace

// ---- reservation and chunk layout ----

TEST(ZvRingBufferTest, SmallReservationsShareOneBlock)
{
    ZvRingBuffer buffer(16384);
    char *first = buffer.reserve(10);
    std::memcpy(first, "0123456789", 10);
    ASSERT_EQ(buffer.chunks().size(), 1);
    const char *block = storageOf(buffer.chunks().first());
    EXPECT_EQ(buffer.chunks().first().capacity(), 16384);

    char *second = buffer.reserve(10);
    // 10 + 10 fits in 16384, so the second reservation directly follows the first in the same
    // block, and the pointer handed out earlier still lies in it.
    EXPECT_EQ(second, first + 10);
    ASSERT_EQ(buffer.chunks().size(), 1);
    EXPECT_EQ(storageOf(buffer.chunks().first()), block);
    EXPECT_EQ(buffer.chunks().first().head(), 0);
    EXPECT_EQ(buffer.chunks().first().size(), 20);
    EXPECT_EQ(buffer.size(), 20);
}

TEST(ZvRingBufferTest, ReservationLayouts)
{
    struct Case
    {
        const char *name;
        int basicBlockSize;
        std::vector<zvint64> reservations;
        std::vector<ChunkShape> expected;
    };
    // A reservation is never split over two chunks. With blocks of 16, 10 + 10 does not fit, so
    // the second 10 opens a new block and 6 bytes stay unused. 10 + 6 fills the block exactly, and
    // only the next single byte needs another. 40 exceeds the block size and gets a chunk of
    // exactly 40.
    const Case cases[] = {
        { "large reservation gets a chunk of its own size", 16384, { 20000 }, { { 0, 20000, 20000 } } },
        { "block size 0: one exact chunk per reservation", 0, { 10, 10, 5 },
          { { 0, 10, 10 }, { 0, 10, 10 }, { 0, 5, 5 } } },
        { "full block gets a successor", 16, { 10, 10 }, { { 0, 10, 16 }, { 0, 10, 16 } } },
        { "exact fit extends in place", 16, { 10, 6, 1 }, { { 0, 16, 16 }, { 0, 1, 16 } } },
        { "large after small appends", 16, { 4, 40 }, { { 0, 4, 16 }, { 0, 40, 40 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvRingBuffer buffer(c.basicBlockSize);
        zvint64 total = 0;
        for (zvint64 bytes : c.reservations) {
            // The reserved bytes count towards size() as soon as reserve returns, so they are
            // filled at once.
            std::memset(buffer.reserve(bytes), 'x', size_t(bytes));
            total += bytes;
        }
        EXPECT_EQ(buffer.size(), total);
        const std::vector<ChunkShape> shape = shapeOf(buffer);
        // Stops the test on a different chunk count, since the loop below indexes both vectors
        // with the same i.
        ASSERT_EQ(shape.size(), c.expected.size());
        for (size_t i = 0; i < shape.size(); ++i) {
            EXPECT_EQ(shape[i].head, c.expected[i].head) << "chunk " << i;
            EXPECT_EQ(shape[i].size, c.expected[i].size) << "chunk " << i;
            EXPECT_EQ(shape[i].capacity, c.expected[i].capacity) << "chunk " << i;
        }
    }
}

TEST(ZvRingBufferTest, DrainingKeepsOnlyABlockOfTheUsualSize)
{
    struct Case
    {
        zvint64 bytes;
        bool kept;
    };
    // 10 and 16384 both fit a block of the basic size, which survives draining. 20000 got a block
    // of its own size, which is given up.
    for (const Case c : { Case { 10, true }, Case { 16384, true }, Case { 20000, false } }) {
        SCOPED_TRACE(c.bytes);
        for (bool viaChop : { false, true }) {
            ZvRingBuffer buffer(16384);
            std::memset(buffer.reserve(c.bytes), 'x', size_t(c.bytes));
            const char *block = storageOf(buffer.chunks().first());
            if (viaChop)
                buffer.chop(c.bytes);
            else
                buffer.free(c.bytes);
            EXPECT_TRUE(buffer.isEmpty());
            // Draining leaves one chunk entry even when its block is gone; a capacity of 0 marks
            // that state.
            ASSERT_EQ(buffer.chunks().size(), 1);
            const ZvRingChunk &chunk = buffer.chunks().first();
            EXPECT_EQ(chunk.head(), 0);
            EXPECT_EQ(chunk.size(), 0);
            if (c.kept) {
                EXPECT_EQ(chunk.capacity(), 16384);
                // The next use reuses the block instead of allocating.
                buffer.reserve(100);
                EXPECT_EQ(storageOf(buffer.chunks().first()), block);
            } else {
                EXPECT_EQ(chunk.capacity(), 0);
            }
        }
    }
}

TEST(ZvRingBufferTest, FreeAndChopAcrossChunkBoundaries)
{
    const std::string text = "abcdefghij";
    struct Case
    {
        const char *name;
        bool fromHead;
        zvint64 bytes;
        const char *rest;
        std::vector<ChunkShape> expected;
    };
    // The text is queued as abcd, efg, hij. Freeing moves the head of the first remaining chunk: 5
    // bytes drop abcd and e, leaving fg as { 1, 2, 3 }. Chopping leaves heads alone and shortens
    // the last remaining chunk: 4 bytes drop hij and g, leaving ef as { 0, 2, 3 }. A chunk that is
    // used up entirely leaves the list while others remain.
    const Case cases[] = {
        { "free inside the first chunk", true, 2, "cdefghij", { { 2, 2, 4 }, { 0, 3, 3 }, { 0, 3, 3 } } },
        { "free the whole first chunk", true, 4, "efghij", { { 0, 3, 3 }, { 0, 3, 3 } } },
        { "free across a boundary", true, 5, "fghij", { { 1, 2, 3 }, { 0, 3, 3 } } },
        { "free up to the last chunk", true, 8, "ij", { { 1, 2, 3 } } },
        { "free nothing", true, 0, "abcdefghij", { { 0, 4, 4 }, { 0, 3, 3 }, { 0, 3, 3 } } },
        { "chop inside the last chunk", false, 1, "abcdefghi", { { 0, 4, 4 }, { 0, 3, 3 }, { 0, 2, 3 } } },
        { "chop the whole last chunk", false, 3, "abcdefg", { { 0, 4, 4 }, { 0, 3, 3 } } },
        { "chop across a boundary", false, 4, "abcdef", { { 0, 4, 4 }, { 0, 2, 3 } } },
        { "chop down to the first chunk", false, 9, "a", { { 0, 1, 4 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvRingBuffer buffer = chunkedBuffer(text, { 4, 3, 3 });
        if (c.fromHead)
            buffer.free(c.bytes);
        else
            buffer.chop(c.bytes);
        EXPECT_EQ(contents(buffer), c.rest);
        EXPECT_EQ(buffer.size(), zvint64(std::strlen(c.rest)));
        const std::vector<ChunkShape> shape = shapeOf(buffer);
        ASSERT_EQ(shape.size(), c.expected.size());
        for (size_t i = 0; i < shape.size(); ++i) {
            EXPECT_EQ(shape[i].head, c.expected[i].head) << "chunk " << i;
            EXPECT_EQ(shape[i].size, c.expected[i].size) << "chunk " << i;
        }
    }
}

TEST(ZvRingBufferTest, ClearReleasesAllStorage)
{
    ZvRingBuffer buffer = chunkedBuffer("abcdefghij", { 4, 3, 3 });
    buffer.clear();
    EXPECT_TRUE(buffer.isEmpty());
    ASSERT_EQ(buffer.chunks().size(), 1);
    EXPECT_EQ(buffer.chunks().first().capacity(), 0);
    EXPECT_EQ(buffer.nextDataBlockSize(), 0);
    // A cleared buffer can be filled again.
    appendText(buffer, "xyz");
    EXPECT_EQ(contents(buffer), "xyz");

    // A buffer that never held data has an empty chunk list, unlike a cleared one, which keeps an
    // entry without storage.
    ZvRingBuffer empty;
    empty.clear(); // no chunk at all: nothing to do
    EXPECT_TRUE(empty.chunks().isEmpty());
    EXPECT_EQ(empty.readPointer(), nullptr);
}

// A copy shares the chunk storage; neither side may see the other's writes.
TEST(ZvRingBufferTest, SharedStorageIsNeverWrittenInPlace)
{
    // "abc" leaves 13 of the 16 bytes unused, so only the sharing, not a lack of room, forces
    // "def" into a second chunk.
    ZvRingBuffer original(16);
    appendText(original, "abc");
    ZvRingBuffer copy = original;

    appendText(original, "def"); // the last chunk is shared: a new chunk follows
    EXPECT_EQ(contents(original), "abcdef");
    EXPECT_EQ(original.chunks().size(), 2);
    EXPECT_EQ(contents(copy), "abc");

    // Draining a shared block releases it instead of keeping it for reuse.
    copy.free(3);
    // An unshared block of this size would be kept with capacity 16, as in the draining test.
    EXPECT_EQ(copy.chunks().first().capacity(), 0);
    EXPECT_EQ(contents(original), "abcdef");

    // A copy taken after consuming keeps its own view of the shared block.
    ZvRingBuffer a(16);
    appendText(a, "xyz");
    a.free(1);
    ZvRingBuffer b = a;
    // Both buffers view "yz" from offset 1 of the block. The new byte belongs to a alone, so b
    // must still end after z.
    char *p = a.reserve(1);
    *p = '!';
    EXPECT_EQ(contents(a), "yz!");
    EXPECT_EQ(contents(b), "yz");
}

// ---- reading ----

TEST(ZvRingBufferTest, ReadMovesBytesOutChunkByChunk)
{
    ZvRingBuffer buffer = chunkedBuffer("abcdefghij", { 4, 3, 3 });
    char out[16] = {};
    // Takes all of abcd and ef from the second chunk, leaving g and hij, 4 bytes.
    EXPECT_EQ(buffer.read(out, 6), 6);
    EXPECT_EQ(std::string(out, 6), "abcdef");
    EXPECT_EQ(buffer.size(), 4);

    // A null target only drops the bytes.
    EXPECT_EQ(buffer.read(nullptr, 3), 3);
    EXPECT_EQ(contents(buffer), "j");

    // A request for more than is queued is cut to what is there; an empty buffer or a negative
    // length gives 0 instead of failing.
    EXPECT_EQ(buffer.read(out, 10), 1);
    EXPECT_EQ(out[0], 'j');
    EXPECT_EQ(buffer.read(out, 10), 0);
    EXPECT_EQ(buffer.read(out, -1), 0);
}

TEST(ZvRingBufferTest, PeekCopiesWithoutConsuming)
{
    const std::string text = "abcdefghij";
    struct Case
    {
        zvint64 maxLength;
        zvint64 pos;
        const char *expected;
    };
    // The length is cut at the end of the data: 5 bytes from position 6 give the 4 bytes ghij. A
    // position at or past the end, 10 or 50, gives none. 3 bytes from position 3 join d from the
    // first chunk with ef from the second.
    const Case cases[] = {
        { 10, 0, "abcdefghij" }, { 3, 0, "abc" },  { 3, 3, "def" }, { 5, 6, "ghij" },
        { 100, 9, "j" },         { 4, 10, "" },    { 4, 50, "" },   { 0, 2, "" },
    };
    const ZvRingBuffer buffer = chunkedBuffer(text, { 4, 3, 3 });
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "maxLength " << c.maxLength << " pos " << c.pos);
        char out[16] = {};
        const zvint64 n = buffer.peek(out, c.maxLength, c.pos);
        EXPECT_EQ(std::string(out, size_t(n)), c.expected);
    }
    EXPECT_EQ(buffer.size(), 10);
    ZvRingBuffer empty;
    char out[4];
    EXPECT_EQ(empty.peek(out, 4, 0), 0);
}

TEST(ZvRingBufferTest, IndexOfSearchesTheWindowAfterPos)
{
    struct Case
    {
        std::vector<int> pieces;
        char c;
        zvint64 maxLength;
        zvint64 pos;
        zvint64 expected;
    };
    // a b LF c d LF e f, laid out in one chunk and across chunk boundaries.
    const std::string text = "ab\ncd\nef";
    // The window runs from pos up to, but not including, pos + maxLength, and the result counts
    // from the start of the buffer, not from pos. Length 5 at position 3 covers 3 to 7 and finds
    // the line feed at 5; length 2 covers only 3 and 4 and gives -1. The same searches must give
    // the same answers however the text is chunked.
    const Case cases[] = {
        { { 8 }, '\n', 5, 3, 5 },
        { { 8 }, '\n', 2, 3, -1 },
        { { 8 }, '\n', 8, 0, 2 },
        { { 8 }, '\n', 2, 0, -1 },
        { { 8 }, '\n', 3, 0, 2 },
        { { 8 }, '\n', 0, 0, -1 },
        { { 8 }, 'f', 100, 0, 7 },
        { { 8 }, 'z', 100, 0, -1 },
        { { 8 }, 'a', 5, 8, -1 },
        { { 2, 3, 3 }, '\n', 5, 3, 5 },
        { { 2, 3, 3 }, '\n', 2, 3, -1 },
        { { 2, 3, 3 }, '\n', 8, 0, 2 },
        { { 1, 1, 1, 1, 1, 1, 1, 1 }, '\n', 5, 3, 5 },
        { { 1, 1, 1, 1, 1, 1, 1, 1 }, 'e', 3, 4, 6 },
        { { 4, 4 }, 'e', 1, 6, 6 },
        { { 4, 4 }, 'd', 1, 5, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pieces.size() << " chunks, maxLength " << c.maxLength
                                        << " pos " << c.pos << " char " << int(c.c));
        const ZvRingBuffer buffer = chunkedBuffer(text, c.pieces);
        EXPECT_EQ(buffer.indexOf(c.c, c.maxLength, c.pos), c.expected);
    }
}

TEST(ZvRingBufferTest, ReadLineTakesUpToAndIncludingTheLineFeed)
{
    struct Case
    {
        const char *queued;
        zvint64 maxLength;
        const char *line;
        const char *rest;
    };
    // maxLength includes the terminating null, so at most maxLength - 1 bytes are taken: 4 yields
    // "abc" and leaves "def\n" queued. A line feed ends the line earlier, and data without one is
    // returned as far as it goes.
    const Case cases[] = {
        { "abcdef\n", 4, "abc", "def\n" },
        { "a\nb", 4, "a\n", "b" },
        { "a\r\nb", 10, "a\r\n", "b" }, // a carriage return stays
        { "\n", 2, "\n", "" },
        { "abc", 2, "a", "bc" },
        { "abc", 100, "abc", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queued);
        for (bool oneByteChunks : { false, true }) {
            // Block size 0 puts each appended byte in its own chunk, so the line crosses chunk
            // boundaries; 16384 keeps it all in one.
            ZvRingBuffer buffer(oneByteChunks ? 0 : 16384);
            for (const char *p = c.queued; *p; ++p)
                buffer.append(p, 1);
            char out[128];
            // The filler makes the check of out[n] meaningful: a null there can only have been
            // written by readLine.
            std::memset(out, 'X', sizeof out);
            const zvint64 n = buffer.readLine(out, c.maxLength);
            ASSERT_EQ(n, zvint64(std::strlen(c.line)));
            EXPECT_EQ(std::string(out, size_t(n)), c.line);
            EXPECT_EQ(out[n], '\0');
            EXPECT_EQ(contents(buffer), c.rest);
        }
    }
}

TEST(ZvRingBufferTest, SkipAndGetChar)
{
    // The literal is split because b and c are hex digits and would otherwise be read as part of
    // the \xff escape.
    ZvRingBuffer buffer = chunkedBuffer("a\xff" "bc", { 1, 3 });
    EXPECT_EQ(buffer.getChar(), 'a');
    // 0xff must come back as 255, since -1 is the result for an empty buffer.
    EXPECT_EQ(buffer.getChar(), 0xff); // bytes come back unsigned
    EXPECT_EQ(buffer.skip(10), 2);
    EXPECT_EQ(buffer.getChar(), -1);
    EXPECT_EQ(buffer.skip(5), 0);
}

TEST(ZvRingBufferTest, AppendCopiesTheBytes)
{
    ZvRingBuffer buffer(4);
    buffer.append("x", 1);
    // A null pointer is accepted here along with size 0, and adds nothing.
    buffer.append(nullptr, 0);
    buffer.append("yzuvw", 5);
    EXPECT_EQ(contents(buffer), "xyzuvw");
    // The 5 bytes do not fit in the 3 left after x and are not split, so they go into a second
    // chunk and the first still offers just 1 byte.
    EXPECT_EQ(buffer.nextDataBlockSize(), 1);
    EXPECT_EQ(std::string(buffer.readPointer(), 1), "x");
}

// ---- programming errors ----

TEST(ZvRingBufferDeathTest, PreconditionsNameTheirConditions)
{
    // This is part of a regular expression, hence the escaped dot. Any line number matches, so
    // moving code within that source file does not break the test, while rewording an asserted
    // condition does.
    const std::string where = " in file corelib/tools/zvringbuffer\\.cpp, line [0-9]+";
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            buffer.reserve(0);
        },
        "ASSERT: \"bytes > 0 && bytes < MaxByteArraySize\"" + where);
    // Breaks the upper bound of the same condition; the case above breaks the lower one, as 0
    // bytes cannot be reserved.
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            buffer.reserve(2147483622);
        },
        "ASSERT: \"bytes > 0 && bytes < MaxByteArraySize\"" + where);
    // free and chop demand that the bytes exist, here 3 of 2, whereas read and skip cut the
    // request down.
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            buffer.append("ab", 2);
            buffer.free(3);
        },
        "ASSERT: \"bytes <= bufferSize\"" + where);
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            buffer.chop(1);
        },
        "ASSERT: \"bytes <= bufferSize\"" + where);
    // A negative length is a programming error for peek, although read answers it with 0.
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            char c;
            buffer.peek(&c, -1, 0);
        },
        "ASSERT: \"maxLength >= 0 && pos >= 0\"" + where);
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            buffer.indexOf('x', 1, -1);
        },
        "ASSERT: \"maxLength >= 0 && pos >= 0\"" + where);
    // A length of 1 has room only for the terminating null, so 2 is the smallest accepted.
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            char c[2];
            buffer.readLine(c, 1);
        },
        "ASSERT: \"data != nullptr && maxLength > 1\"" + where);
    EXPECT_DEATH(
        {
            ZvRingBuffer buffer;
            buffer.append("x", -1);
        },
        "ASSERT: \"size >= 0\"" + where);
}
