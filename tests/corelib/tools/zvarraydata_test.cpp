/*
 * Checks the allocation layer beneath the containers: static empty headers, block size arithmetic,
 * allocating, reallocating and freeing, range clamping and aligned memory. Capacities expected
 * from allocate() rest on a 24-byte header with the elements behind it. Blocks are released with
 * the object size and alignment they were made with. Forbidden calls are tested as deaths in a
 * child process, so the parent's blocks stay as they were.
 */
#include "tools/zvarraydata.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using VelaPrivate::ZvContainerImplHelper;

// Every bit set: the table below expects it in all three results when a request cannot be met.
constexpr size_t kFail = ~size_t(0);

TEST(ArrayDataStaticHeaders, NullAndEmptyAreDistinctStaticBlocks)
{
    // A reference count of -1 marks a static header: it counts as shared and is not mutable. The
    // unsharable header further down has count 0 instead, and that is neither sharable nor shared.
    for (ZvArrayData *d : { ZvArrayData::sharedNull(), ZvArrayData::sharedEmpty() }) {
        EXPECT_EQ(d->ref.load(), -1);
        EXPECT_EQ(d->size, 0);
        EXPECT_EQ(d->alloc, 0u);
        EXPECT_EQ(d->capacityReserved, 0u);
        EXPECT_EQ(d->offset, zvptrdiff(sizeof(ZvArrayData)));
        EXPECT_TRUE(d->ref.isStatic());
        EXPECT_TRUE(d->ref.isShared());
        EXPECT_FALSE(d->isMutable());
        EXPECT_EQ(*static_cast<const char *>(d->data()), '\0'); // reads as an empty C string
    }
    EXPECT_NE(ZvArrayData::sharedNull(), ZvArrayData::sharedEmpty());
    ZvArrayData *unsharable = ZvArrayData::unsharableEmpty();
    EXPECT_EQ(unsharable->ref.load(), 0);
    EXPECT_FALSE(unsharable->ref.isSharable());
    EXPECT_FALSE(unsharable->ref.isShared());
}

TEST(ArrayDataAllocate, ZeroCapacityAllocatesNothing)
{
    // Capacity 0 gives the same static header whatever the object size or alignment, so nothing is
    // deallocated here; sharedEmpty() would even trip the assertion in deallocate().
    for (size_t objectSize : { 1, 2, 8, 24 }) {
        for (size_t alignment : { 8, 16, 64 }) {
            EXPECT_EQ(ZvArrayData::allocate(objectSize, alignment, 0), ZvArrayData::sharedEmpty());
            EXPECT_EQ(ZvArrayData::allocate(objectSize, alignment, 0, ZvArrayData::Unsharable),
                      ZvArrayData::unsharableEmpty());
        }
    }
}

TEST(ArrayDataAllocate, RawDataWithZeroCapacityIsAHeaderOnly)
{
    ZvArrayData *d = ZvArrayData::allocate(1, 8, 0, ZvArrayData::RawData);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, ZvArrayData::sharedEmpty());
    EXPECT_EQ(d->alloc, 0u);
    EXPECT_EQ(d->ref.load(), 1);
    EXPECT_EQ(d->size, 0);
    ZvArrayData::deallocate(d, 1, 8);
}

TEST(ArrayDataAllocate, FieldsAndAlignment)
{
    // ref and reserved follow from the options: Unsharable turns the starting count from 1 to 0,
    // and CapacityReserved sets the flag to 1.
    struct Case
    {
        size_t objectSize, alignment, capacity;
        ZvArrayData::AllocationOptions options;
        int ref;
        uint reserved;
    };
    const Case cases[] = {
        { 1, 8, 10, ZvArrayData::Default, 1, 0 },
        { 2, 8, 5, ZvArrayData::CapacityReserved, 1, 1 },
        { 8, 16, 3, ZvArrayData::Unsharable, 0, 0 },
        { 4, 64, 7, ZvArrayData::CapacityReserved | ZvArrayData::Unsharable, 0, 1 },
    };
    for (const Case &c : cases) {
        ZvArrayData *d = ZvArrayData::allocate(c.objectSize, c.alignment, c.capacity, c.options);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ref.load(), c.ref);
        EXPECT_EQ(d->size, 0);
        EXPECT_EQ(d->alloc, c.capacity);
        EXPECT_EQ(d->capacityReserved, c.reserved);
        // The promise is about the element address, not the header. A larger alignment may need
        // padding between the two, so the offset is compared exactly just for the header's own
        // alignment.
        EXPECT_EQ(reinterpret_cast<zvuintptr>(d->data()) % c.alignment, 0u);
        EXPECT_GE(d->offset, zvptrdiff(sizeof(ZvArrayData)));
        if (c.alignment == alignof(ZvArrayData)) {
            EXPECT_EQ(d->offset, zvptrdiff(sizeof(ZvArrayData)));
        }
        // The whole element area is usable.
        std::memset(d->data(), 0xab, c.objectSize * c.capacity);
        ZvArrayData::deallocate(d, c.objectSize, c.alignment);
    }
}

TEST(ArrayDataAllocate, GrowStoresWhatFits)
{
    ZvArrayData *d = ZvArrayData::allocate(1, 8, 2, ZvArrayData::Grow);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->alloc, 8u); // 24 + 2 bytes round up to a 32-byte block
    ZvArrayData::deallocate(d, 1, 8);

    // 24 + 2 * 100 is 224 bytes, which rounds up to 256; the 232 bytes behind the header hold 116
    // elements.
    d = ZvArrayData::allocate(2, 8, 100, ZvArrayData::Grow);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->alloc, (256u - 24u) / 2u);
    ZvArrayData::deallocate(d, 2, 8);
}

TEST(ArrayDataAllocate, OversizeRequestsGiveNull)
{
    // Blocks end at 2^31 - 1 bytes. The first request is over that even without its header, the
    // second is 16 * 2^28 = 2^32, the third has a count beyond 32 bits, and the last shows that
    // Grow does not lift the limit.
    EXPECT_EQ(ZvArrayData::allocate(1, 8, size_t(1) << 31), nullptr);
    EXPECT_EQ(ZvArrayData::allocate(16, 8, size_t(1) << 28), nullptr);
    EXPECT_EQ(ZvArrayData::allocate(1, 8, size_t(1) << 33), nullptr);
    EXPECT_EQ(ZvArrayData::allocate(8, 8, size_t(1) << 29, ZvArrayData::Grow), nullptr);
}

// exact includes the header; the two grown values describe the block and the element count that
// growing makes of the same request.
struct BlockSizeCase
{
    size_t count, elementSize, header;
    size_t exact;
    size_t grownBytes, grownCount;
};

class BlockSizes : public ::testing::TestWithParam<BlockSizeCase>
{
};

TEST_P(BlockSizes, ExactAndGrowing)
{
    const BlockSizeCase &c = GetParam();
    EXPECT_EQ(zvCalculateBlockSize(c.count, c.elementSize, c.header), c.exact);
    const CalculateGrowingBlockSizeResult grown = zvCalculateGrowingBlockSize(c.count, c.elementSize, c.header);
    EXPECT_EQ(grown.size, c.grownBytes);
    EXPECT_EQ(grown.elementCount, c.grownCount);
}

// For 2^30 + 1 bytes the next power of two, 2^31, is over the limit, so growth covers half the
// remaining distance: 1073741825 + 536870911 = 1610612736.
constexpr size_t kHalfWay = (size_t(1) << 30) + 1 + ((size_t(1) << 31) - ((size_t(1) << 30) + 1)) / 2;

// Growing takes the next power of two above the exact size, then drops bytes that do not fill an
// element. Three 3-byte elements behind 24 bytes need 33; a block of 64 leaves 40, room for 13
// elements, so the result is 24 + 39 = 63. At 0x7fffffff nothing is left to grow into and the
// request comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, BlockSizes,
    ::testing::Values(
        BlockSizeCase{ 0, 1, 0, 0, 1, 1 },
        BlockSizeCase{ 2, 1, 24, 26, 32, 8 },
        BlockSizeCase{ 8, 1, 24, 32, 64, 40 },      // exactly a power of two doubles
        BlockSizeCase{ 9, 1, 24, 33, 64, 40 },
        BlockSizeCase{ 1, 8, 16, 24, 32, 2 },       // list blocks: 2, 6, 14, ...
        BlockSizeCase{ 3, 8, 16, 40, 64, 6 },
        BlockSizeCase{ 7, 8, 16, 72, 128, 14 },
        BlockSizeCase{ 3, 3, 24, 33, 63, 13 },      // whole elements only
        BlockSizeCase{ (size_t(1) << 30) + 1 - 24, 1, 24, (size_t(1) << 30) + 1, kHalfWay, kHalfWay - 24 },
        BlockSizeCase{ 0x7fffffffu - 24, 1, 24, 0x7fffffffu, 0x7fffffffu, 0x7fffffffu - 24 },
        BlockSizeCase{ 0x7fffffffu - 23, 1, 24, kFail, kFail, kFail },    // beyond 2^31 - 1
        BlockSizeCase{ size_t(1) << 32, 1, 0, kFail, kFail, kFail },      // count beyond 32 bits
        BlockSizeCase{ size_t(1) << 31, 2, 0, kFail, kFail, kFail },      // product overflows
        BlockSizeCase{ 0xffffffffu - 10, 1, 24, kFail, kFail, kFail }));  // sum overflows

TEST(ArrayDataReallocate, KeepsElementsAndOptions)
{
    ZvArrayData *d = ZvArrayData::allocate(1, 8, 4);
    ASSERT_NE(d, nullptr);
    d->size = 3;
    std::memcpy(d->data(), "abc", 4);
    ZvArrayData *r = ZvArrayData::reallocateUnaligned(d, 1, 100, ZvArrayData::CapacityReserved);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->alloc, 100u);
    EXPECT_EQ(r->capacityReserved, 1u);
    EXPECT_EQ(r->size, 3);
    EXPECT_EQ(r->ref.load(), 1);
    EXPECT_STREQ(static_cast<char *>(r->data()), "abc");

    // The options come from this call, not from the old block, so leaving out CapacityReserved
    // clears the flag. 24 + 100 = 124 bytes grow to 128, which leaves 104 for elements.
    r = ZvArrayData::reallocateUnaligned(r, 1, 100, ZvArrayData::Grow);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->alloc, 104u);
    EXPECT_EQ(r->capacityReserved, 0u);
    ZvArrayData::deallocate(r, 1, 8);
}

TEST(ArrayDataReallocate, FailureLeavesTheOldBlock)
{
    ZvArrayData *d = ZvArrayData::allocate(1, 8, 4);
    ASSERT_NE(d, nullptr);
    d->size = 3;
    std::memcpy(d->data(), "xyz", 4);
    // Null means the block was not replaced: d still belongs to the caller and is freed below.
    // Assigning the result to d would leak it.
    EXPECT_EQ(ZvArrayData::reallocateUnaligned(d, 1, size_t(1) << 31), nullptr);
    EXPECT_EQ(d->alloc, 4u);
    EXPECT_EQ(d->size, 3);
    EXPECT_STREQ(static_cast<char *>(d->data()), "xyz");
    ZvArrayData::deallocate(d, 1, 8);
}

TEST(ArrayDataDeallocate, NullAndUnsharableEmptyAreIgnored)
{
    ZvArrayData::deallocate(nullptr, 1, 8);
    ZvArrayData::deallocate(ZvArrayData::unsharableEmpty(), 1, 8);
    EXPECT_EQ(ZvArrayData::unsharableEmpty()->ref.load(), 0);
}

TEST(ArrayDataDeathTest, PreconditionTexts)
{
    EXPECT_DEATH(ZvArrayData::deallocate(ZvArrayData::sharedEmpty(), 1, 8),
                 "ASSERT failure in ZvArrayData::deallocate: \"Static data cannot be deleted\"");
    // 12 is large enough but no power of two: 12 & 11 is 8, so the second half of the condition
    // fails.
    EXPECT_DEATH((void)ZvArrayData::allocate(1, 12, 4),
                 "alignment >= ZV_ALIGNOF\\(ZvArrayData\\) && !\\(alignment & \\(alignment - 1\\)\\)");
    EXPECT_DEATH((void)ZvArrayData::reallocateUnaligned(nullptr, 1, 4), "ASSERT: \"data\"");
    EXPECT_DEATH((void)ZvArrayData::reallocateUnaligned(ZvArrayData::sharedEmpty(), 1, 4),
                 "ASSERT: \"data->isMutable\\(\\)\"");
    EXPECT_DEATH((void)zvCalculateBlockSize(1, 0, 0), "ASSERT: \"elementSize\"");
    EXPECT_DEATH((void)zvCalculateBlockSize(1, size_t(1) << 32, 0), "ASSERT: \"size == elementSize\"");
    EXPECT_DEATH((void)zvCalculateBlockSize(1, 1, size_t(1) << 32), "ASSERT: \"header == headerSize\"");
}

TEST(ArrayDataDeathTest, SharedBlockCannotBeReallocated)
{
    ZvArrayData *d = ZvArrayData::allocate(1, 8, 4);
    // Raises the count to 2, which makes the block shared. The death happens in the child, so the
    // parent still holds both references and drops one before freeing.
    d->ref.ref();
    EXPECT_DEATH((void)ZvArrayData::reallocateUnaligned(d, 1, 8), "ASSERT: \"!data->ref.isShared\\(\\)\"");
    d->ref.deref();
    ZvArrayData::deallocate(d, 1, 8);
}

TEST(ArrayDataDeathTest, ElementsInsideTheHeaderAreRefused)
{
    // Count 1, size 1 and offset 8: once there is an element, the offset must reach past the
    // header, and 8 still lies inside it.
    ZvArrayData header = { { 1 }, 1, 0, 0, 8 };
    EXPECT_DEATH((void)header.data(), "size == 0 \\|\\| offset < 0 \\|\\| size_t\\(offset\\) >= sizeof\\(ZvArrayData\\)");
}

struct MidCase
{
    int n, p, l;
    ZvContainerImplHelper::CutResult outcome;
    int pAfter, lAfter;
};

class ContainerMid : public ::testing::TestWithParam<MidCase>
{
};

TEST_P(ContainerMid, ClampsAndClassifies)
{
    // A copy, because mid() may rewrite p and l through the pointers. The rows with outcome Null
    // expect both unchanged.
    MidCase c = GetParam();
    EXPECT_EQ(ZvContainerImplHelper::mid(c.n, &c.p, &c.l), c.outcome);
    EXPECT_EQ(c.p, c.pAfter);
    EXPECT_EQ(c.l, c.lAfter);
}

// The row 5, -2, 4 covers -2 to 1, of which 0 and 1 lie inside the five elements, so 0 and 2 come
// back. The rows with 2147483647 guard the arithmetic: 1 + 2147483647 does not fit an int, yet the
// result must be clamped to 4.
INSTANTIATE_TEST_SUITE_P(Table, ContainerMid,
                         ::testing::Values(MidCase{ 5, 6, 1, ZvContainerImplHelper::Null, 6, 1 },
                                           MidCase{ 5, 5, 3, ZvContainerImplHelper::Empty, 5, 0 },
                                           MidCase{ 5, 2, -1, ZvContainerImplHelper::Subset, 2, 3 },
                                           MidCase{ 5, 0, -1, ZvContainerImplHelper::Full, 0, 5 },
                                           MidCase{ 5, -2, 4, ZvContainerImplHelper::Subset, 0, 2 },
                                           MidCase{ 5, -2, 2, ZvContainerImplHelper::Null, -2, 2 },
                                           MidCase{ 5, -2, 7, ZvContainerImplHelper::Full, -2, 7 },
                                           MidCase{ 5, 0, 0, ZvContainerImplHelper::Empty, 0, 0 },
                                           MidCase{ 0, 0, 0, ZvContainerImplHelper::Full, 0, 0 },
                                           MidCase{ 0, 0, -3, ZvContainerImplHelper::Full, 0, 0 },
                                           MidCase{ 5, 1, 2147483647, ZvContainerImplHelper::Subset, 1, 4 },
                                           MidCase{ 5, -2147483647 - 1, 2147483647, ZvContainerImplHelper::Null,
                                                    -2147483647 - 1, 2147483647 }));

TEST(AlignedAllocation, SmallAlignmentIsOnePointerPastTheBlock)
{
    void *p = zvMallocAligned(10, 4);
    ASSERT_NE(p, nullptr);
    // The word before the returned address holds the start of the real block. That start differs
    // from p, so p must go to zvFreeAligned() and not to free().
    void *block = static_cast<void **>(p)[-1];
    EXPECT_EQ(static_cast<char *>(p), static_cast<char *>(block) + sizeof(void *));
    zvFreeAligned(p);
}

TEST(AlignedAllocation, LargeAlignmentIsHonoured)
{
    for (size_t alignment : { 16, 32, 64, 128, 4096 }) {
        void *p = zvMallocAligned(100, alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<zvuintptr>(p) % alignment, 0u);
        std::memset(p, 1, 100);
        zvFreeAligned(p);
    }
    zvFreeAligned(nullptr);
}

} // namespace
