/*
 * Checks the storage that parsing rests on, through its counters, pointers and returned text. The
 * first three tests drive a bare pool and read its chunk index, chunk size and table size between
 * requests, so their results depend on the order and sizes of the allocations. The others fill a
 * context with strings, comments or source code and read them back.
 */
#include "parsecontext.h"

#include <gtest/gtest.h>

using namespace ZvmlJS;

TEST(NodePool, ChunksDoublePastTheRequestAndTheTableDoubles)
{
    NodePool pool;
    // No chunk exists before the first request, hence -1 rather than 0.
    EXPECT_EQ(pool.currentChunk(), -1);
    char *first = static_cast<char *>(pool.allocate(56));
    EXPECT_EQ(pool.currentChunkSize(), 8192u);
    EXPECT_EQ(pool.usedInCurrentChunk(), 56u);
    EXPECT_EQ(pool.chunkTableSize(), 8);
    char *second = static_cast<char *>(pool.allocate(8));
    EXPECT_EQ(second, first + 56);

    // A large request opens a chunk doubled past it; the next small one is
    // served from that chunk.
    char *big = static_cast<char *>(pool.allocate(9000));
    EXPECT_EQ(pool.currentChunk(), 1);
    EXPECT_EQ(pool.currentChunkSize(), 16384u);
    char *after = static_cast<char *>(pool.allocate(16));
    EXPECT_EQ(after, big + 9000);

    // Exactly 8,192 bytes also gets 16,384.
    pool.allocate(8192);
    // With 9,016 of 16,384 bytes used, 7,368 were left, so this request had to open a chunk of its
    // own.
    EXPECT_EQ(pool.currentChunkSize(), 16384u);
}

TEST(NodePool, ARequestEndingAtTheLimitOpensTheNextChunk)
{
    NodePool pool;
    pool.allocate(8);
    pool.allocate(8192 - 16); // leaves exactly 8 bytes
    EXPECT_EQ(pool.currentChunk(), 0);
    pool.allocate(8); // would end exactly at the limit
    EXPECT_EQ(pool.currentChunk(), 1);
    EXPECT_EQ(pool.usedInCurrentChunk(), 8u);
}

TEST(NodePool, TableHasSixteenEntriesAfterTheNinthChunk)
{
    NodePool pool;
    // Each request leaves 8,192 bytes free in its 16,384-byte chunk, and the next would end
    // exactly at the limit, so eight requests open chunks 0 to 7.
    for (int i = 0; i < 8; ++i)
        pool.allocate(8192);
    EXPECT_EQ(pool.chunkTableSize(), 8);
    pool.allocate(8192);
    EXPECT_EQ(pool.currentChunk(), 8);
    EXPECT_EQ(pool.chunkTableSize(), 16);
}

TEST(ParseContext, StringReferencesSurviveLaterAppends)
{
    ParseContext context;
    const ZvStringRef first = context.newStringRef(ZvString::fromLatin1("first"));
    ZvStringRef last;
    // About 54,000 units follow the first five; a reference tied to the buffer's old address would
    // not survive its growth.
    for (int i = 0; i < 2000; ++i)
        last = context.newStringRef(ZvString::fromLatin1("more text to move the units"));
    EXPECT_EQ(first.toString(), ZvString::fromLatin1("first"));
    EXPECT_EQ(first.position(), 0);
    EXPECT_EQ(last.toString(), ZvString::fromLatin1("more text to move the units"));
    const ZvStringRef empty = context.newStringRef(ZvString());
    EXPECT_EQ(empty.size(), 0);
}

TEST(ParseContext, CommentsOfLengthZeroAreDroppedAndTheListIsACopy)
{
    ParseContext context;
    context.addComment(2, 0, 1, 3);
    context.addComment(2, -1, 1, 3);
    EXPECT_TRUE(context.comments().isEmpty());
    context.addComment(2, 1, 1, 3);
    const ZvList<SourceLocation> copy = context.comments();
    context.addComment(10, 4, 2, 3);
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(copy.at(0), SourceLocation(2, 1, 1, 3));
    EXPECT_EQ(context.comments().size(), 2);
}

TEST(ParseContext, CodeAndReferencesIntoIt)
{
    ParseContext context;
    EXPECT_TRUE(context.code().isEmpty());
    EXPECT_EQ(context.lexer(), nullptr);
    EXPECT_EQ(context.directives(), nullptr);
    context.setCode(ZvString::fromLatin1("abc def"));
    EXPECT_EQ(context.midRef(4, 3).toString(), ZvString::fromLatin1("def"));
}
