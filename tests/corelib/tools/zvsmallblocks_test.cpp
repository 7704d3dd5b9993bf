#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvarraydata.h"
#include "tools/zvhash.h"
#include "tools/zvmap.h"
#include "tools/zvsmallblocks_p.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#  include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace VelaPrivate;

#if defined(__GLIBC__)
size_t usableSize(void *block)
{
    return malloc_usable_size(block);
}
#else
size_t usableSize(void *)
{
    return ~size_t(0);
}
#endif

struct Block
{
    unsigned char *memory;
    size_t size;
    unsigned char pattern;
    bool sized = false; // made by zvSmallBlockAllocate(size), never reallocated
};

void fill(const Block &b)
{
    std::memset(b.memory, b.pattern, b.size);
}

bool intact(const Block &b)
{
    for (size_t i = 0; i < b.size; ++i) {
        if (b.memory[i] != b.pattern)
            return false;
    }
    return true;
}

void releaseAll()
{
    zvSmallBlockRelease();
    for (int c = 1; c <= SmallBlockClasses; ++c)
        ASSERT_EQ(zvSmallBlockCachedCount(c), 0);
}

TEST(SmallBlockCache, ClassesCoverEachRequest)
{
    if (!zvSmallBlockCacheEnabled())
        GTEST_SKIP() << "no cache in this build";
    const struct
    {
        size_t size;
        int sizeClass;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 8, 1 }, { 24, 1 }, { 25, 2 }, { 40, 2 }, { 41, 3 },
                  { 120, 7 }, { 121, 8 }, { 136, 8 }, { 137, 9 }, { 264, 16 }, { 265, 0 }, { 4096, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(zvSmallBlockClassOfSize(c.size), c.sizeClass);
    }
}

// Random allocations and frees through the cache (by the block's real size
// or by the size it was asked for) beside the same traffic of plain malloc
// blocks handed to it: every block keeps its bytes while it lives, holds what
// was asked for, and the lists stay within their cap.
TEST(SmallBlockCache, RandomTrafficKeepsBlocksApartAndLarge)
{
    releaseAll();
    std::mt19937 rng(7);
    std::vector<Block> live;
    unsigned char pattern = 0;
    for (int step = 0; step < 200000; ++step) {
        const unsigned op = rng() % 8;
        if (op < 4 || live.empty()) {
            // Sizes on and around every class edge, and beyond the largest.
            const size_t size = rng() % 3 == 0 ? 16 * (rng() % 19) + 8 + (rng() % 3) - 1 : rng() % 320;
            Block b;
            if (op == 3) {
                b.memory = static_cast<unsigned char *>(std::malloc(size ? size : 1));
                b.sized = false;
            } else {
                b.memory = static_cast<unsigned char *>(zvSmallBlockAllocate(size));
                b.sized = true;
            }
            ASSERT_NE(b.memory, nullptr);
            ASSERT_GE(usableSize(b.memory), size);
            b.size = size;
            b.pattern = ++pattern;
            fill(b);
            live.push_back(b);
        } else if (op == 7) {
            // A cached block may be reallocated like any malloc block.
            Block &b = live[rng() % live.size()];
            ASSERT_TRUE(intact(b));
            const size_t size = rng() % 400;
            b.memory = static_cast<unsigned char *>(std::realloc(b.memory, size ? size : 1));
            b.sized = false;
            ASSERT_NE(b.memory, nullptr);
            b.size = size < b.size ? size : b.size;
            ASSERT_TRUE(intact(b));
            b.size = size;
            fill(b);
        } else {
            const size_t i = rng() % live.size();
            ASSERT_TRUE(intact(live[i])) << "step " << step;
            if (live[i].sized && rng() % 2)
                zvSmallBlockFreeSized(live[i].memory, live[i].size);
            else
                zvSmallBlockFree(live[i].memory);
            live[i] = live.back();
            live.pop_back();
        }
        if (step % 1000 == 0) {
            for (int c = 1; c <= SmallBlockClasses; ++c)
                ASSERT_LE(zvSmallBlockCachedCount(c), zvSmallBlockCap(c));
        }
    }
    for (const Block &b : live) {
        ASSERT_TRUE(intact(b));
        zvSmallBlockFree(b.memory);
    }
    zvSmallBlockFree(nullptr);
    releaseAll();
}

TEST(SmallBlockCache, ListsStopAtTheirCap)
{
    if (!zvSmallBlockCacheEnabled())
        GTEST_SKIP() << "no cache in this build";
    releaseAll();
    for (int c = 1; c <= SmallBlockClasses; ++c) {
        SCOPED_TRACE(c);
        const size_t size = size_t(16 * c + 8);
        const int cap = zvSmallBlockCap(c);
        std::vector<void *> blocks;
        for (int i = 0; i < cap + 50; ++i)
            blocks.push_back(zvSmallBlockAllocate(size));
        // malloc may hand out a larger block than asked for: that one joins
        // the class its real size allows.
        int expected[SmallBlockClasses + 1] = {};
        void *last[SmallBlockClasses + 1] = {};
        for (int k = 1; k <= SmallBlockClasses; ++k)
            expected[k] = zvSmallBlockCachedCount(k);
        for (void *block : blocks) {
            const size_t usable = usableSize(block);
            const int k = usable < size_t(SmallBlockLargest) + 16 ? int((usable - 8) / 16) : 0;
            ASSERT_TRUE(k == 0 || k >= c) << usable;
            zvSmallBlockFree(block);
            if (k && expected[k] < zvSmallBlockCap(k)) {
                ++expected[k];
                last[k] = block;
            }
            for (int j = 1; j <= SmallBlockClasses; ++j)
                ASSERT_EQ(zvSmallBlockCachedCount(j), expected[j]);
        }
        EXPECT_EQ(zvSmallBlockCachedCount(c), cap);
        // The last block in is the first out.
        void *again = zvSmallBlockAllocate(size - 1);
        EXPECT_EQ(again, last[c]);
        EXPECT_EQ(zvSmallBlockCachedCount(c), cap - 1);
        zvSmallBlockFree(again);
        releaseAll();
    }
    // A block beyond the largest class is never cached.
    zvSmallBlockFree(zvSmallBlockAllocate(SmallBlockLargest + 1));
    zvSmallBlockFree(std::malloc(4096));
    for (int c = 1; c <= SmallBlockClasses; ++c)
        EXPECT_EQ(zvSmallBlockCachedCount(c), 0);
    releaseAll();
}

// Blocks made on one thread and freed on another join the freeing thread's
// lists; each thread's lists go back to malloc when it ends.
TEST(SmallBlockCache, CrossThreadFrees)
{
    releaseAll();
    constexpr int kThreads = 4;
    constexpr int kBlocks = 3000;
    std::vector<std::vector<Block>> made(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        std::thread maker([&made, t] {
            std::mt19937 rng { unsigned(t) };
            for (int i = 0; i < kBlocks; ++i) {
                const size_t size = rng() % 300;
                Block b { static_cast<unsigned char *>(zvSmallBlockAllocate(size)), size,
                          static_cast<unsigned char>(t * 16 + i % 16) };
                fill(b);
                made[size_t(t)].push_back(b);
            }
        });
        maker.join();
    }
    std::vector<std::thread> freers;
    std::vector<int> cached(kThreads, -1);
    std::vector<int> damaged(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        freers.emplace_back([&, t] {
            // Each frees the blocks of the next thread, and reuses some.
            std::vector<Block> &blocks = made[size_t((t + 1) % kThreads)];
            for (size_t i = 0; i < blocks.size(); ++i) {
                if (!intact(blocks[i]))
                    ++damaged[size_t(t)];
                zvSmallBlockFree(blocks[i].memory);
                if (i % 3 == 0) {
                    void *p = zvSmallBlockAllocate(i % 150);
                    std::memset(p, 0xee, i % 150);
                    zvSmallBlockFree(p);
                }
            }
            int total = 0;
            for (int c = 1; c <= SmallBlockClasses; ++c)
                total += zvSmallBlockCachedCount(c);
            cached[size_t(t)] = total;
            // A string made and dropped on this thread after its lists are
            // full still comes and goes.
            ZvString s = ZvString::number(t);
            s += ZvString(40, ZvChar('x'));
            EXPECT_EQ(s.size(), 41);
        });
    }
    for (std::thread &f : freers)
        f.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(damaged[size_t(t)], 0);
        if (zvSmallBlockCacheEnabled()) {
            EXPECT_GT(cached[size_t(t)], 0);
            EXPECT_LE(cached[size_t(t)], SmallBlockClasses * zvSmallBlockCap(1));
        } else {
            EXPECT_EQ(cached[size_t(t)], 0);
        }
    }
    // Nothing moved into this thread's lists.
    for (int c = 1; c <= SmallBlockClasses; ++c)
        EXPECT_EQ(zvSmallBlockCachedCount(c), 0);
}

// Array data goes back by its capacity alone, so every block, fresh or
// reallocated, must hold the full class of its header and capacity: random
// allocations, growth and shrinking across the class edges, checked against
// the block's real size, then freed into the lists and taken again.
TEST(SmallBlockCache, ArrayDataBlocksHoldTheirClass)
{
    if (!zvSmallBlockCacheEnabled())
        GTEST_SKIP() << "no cache in this build";
    releaseAll();
    std::mt19937 rng(11);
    const size_t objectSizes[] = { 1, 2, 4, 8, 12 };
    std::vector<std::pair<ZvArrayData *, size_t>> live;
    auto check = [](ZvArrayData *d, size_t objectSize) {
        const size_t bytes = sizeof(ZvArrayData) + size_t(d->alloc) * objectSize;
        const int c = zvSmallBlockClassOfSize(bytes);
        if (c)
            EXPECT_GE(usableSize(d), size_t(16 * c + 8)) << bytes;
        else
            EXPECT_GE(usableSize(d), bytes);
    };
    for (int step = 0; step < 100000; ++step) {
        const unsigned op = rng() % 4;
        if (op == 0 || live.empty()) {
            const size_t objectSize = objectSizes[rng() % 5];
            const size_t capacity = 1 + rng() % 140;
            const ZvArrayData::AllocationOptions options[] = { ZvArrayData::Default, ZvArrayData::Grow,
                                                               ZvArrayData::CapacityReserved };
            ZvArrayData *d = ZvArrayData::allocate(objectSize, alignof(ZvArrayData), capacity, options[rng() % 3]);
            ASSERT_NE(d, nullptr);
            check(d, objectSize);
            live.emplace_back(d, objectSize);
        } else if (op == 1) {
            auto &[d, objectSize] = live[rng() % live.size()];
            const size_t capacity = 1 + rng() % 140;
            ZvArrayData *x = ZvArrayData::reallocateUnaligned(d, objectSize, capacity,
                                                              rng() % 2 ? ZvArrayData::Grow : ZvArrayData::Default);
            ASSERT_NE(x, nullptr);
            d = x;
            check(d, objectSize);
        } else {
            const size_t i = rng() % live.size();
            check(live[i].first, live[i].second);
            ZvArrayData::deallocate(live[i].first, live[i].second, alignof(ZvArrayData));
            live[i] = live.back();
            live.pop_back();
        }
    }
    for (auto &[d, objectSize] : live)
        ZvArrayData::deallocate(d, objectSize, alignof(ZvArrayData));
    releaseAll();
}

// The containers over the cache beside the standard ones: strings and byte
// arrays growing, shrinking and reallocating across the class edges, map and
// hash nodes coming and going.
TEST(SmallBlockCache, ContainersOverTheCacheMatchStandardOnes)
{
    std::mt19937 rng(3);
    std::vector<std::pair<ZvByteArray, std::string>> arrays(64);
    ZvHash<int, int> hash;
    ZvMap<ZvByteArray, int> map;
    std::map<std::string, int> stdMap;
    std::map<int, int> stdHash;
    for (int step = 0; step < 50000; ++step) {
        auto &[ours, theirs] = arrays[rng() % arrays.size()];
        switch (rng() % 7) {
        case 0: {
            const int n = int(rng() % 140);
            const char c = char('a' + rng() % 26);
            ours.append(ZvByteArray(n, c));
            theirs.append(size_t(n), c);
            break;
        }
        case 1: {
            const int n = int(rng() % 140);
            ours.truncate(n);
            if (size_t(n) < theirs.size())
                theirs.resize(size_t(n));
            break;
        }
        case 2:
            ours.squeeze();
            break;
        case 3: {
            // Through a string and back, which hands the string's block on.
            ours = ZvString::fromLatin1(ours).toLatin1();
            break;
        }
        case 4: {
            const int key = int(rng() % 500);
            if (rng() % 2) {
                hash.insert(key, step);
                stdHash[key] = step;
                map.insert(ZvByteArray::number(key), step);
                stdMap[std::to_string(key)] = step;
            } else {
                hash.remove(key);
                stdHash.erase(key);
                map.remove(ZvByteArray::number(key));
                stdMap.erase(std::to_string(key));
            }
            break;
        }
        case 5:
            ours = ZvByteArray::number(zvlonglong(rng()));
            theirs = std::string(ours.constData());
            break;
        default: {
            ZvByteArray copy = ours;
            copy.append('!');
            EXPECT_EQ(std::string(copy.constData(), size_t(copy.size())), theirs + "!");
            break;
        }
        }
        ASSERT_EQ(std::string(ours.constData(), size_t(ours.size())), theirs) << "step " << step;
        ASSERT_EQ(ours.constData()[ours.size()], '\0');
    }
    ASSERT_EQ(hash.size(), int(stdHash.size()));
    for (const auto &[k, v] : stdHash)
        EXPECT_EQ(hash.value(k, -1), v);
    ASSERT_EQ(map.size(), int(stdMap.size()));
    for (const auto &[k, v] : stdMap)
        EXPECT_EQ(map.value(ZvByteArray(k.c_str()), -1), v);
}

} // namespace
