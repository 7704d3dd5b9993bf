/*
 * Pins down the byte layout of the bit array and its behaviour at the edges. Construction and
 * resizing are compared both through testBit() and through the raw storage, because stray bits
 * above the size would be invisible to testBit(). Empty arrays and broken preconditions have tests
 * of their own.
 */
#include "tools/zvbitarray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> storageBytes(const ZvBitArray &bits)
{
    std::vector<int> out;
    // Going through uchar keeps 0xff at 255; a signed char would give -1 and miss the tables.
    for (char c : bits.storage())
        out.push_back(int(uchar(c)));
    return out;
}

TEST(ZvBitArrayTest, ConstructorFixesTheLayout)
{
    // The first byte is the total number of storage bits minus the size, and the bits follow from
    // the lowest upwards. Ten bits take 3 bytes in all, so it is 24 - 10 = 14, then 0xff and 0x03.
    struct Case
    {
        int size;
        bool value;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        { 10, true, { 14, 0xff, 0x03 } },
        { 16, false, { 8, 0x00, 0x00 } },
        { 16, true, { 8, 0xff, 0xff } },
        { 1, true, { 15, 0x01 } },
        { 1, false, { 15, 0x00 } },
        { 7, true, { 9, 0x7f } },
        { 8, true, { 8, 0xff } },
        { 9, true, { 15, 0xff, 0x01 } },
        { 17, true, { 15, 0xff, 0xff, 0x01 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.value ? " true" : " false"));
        const ZvBitArray bits(c.size, c.value);
        EXPECT_EQ(storageBytes(bits), c.bytes);
        EXPECT_EQ(bits.size(), c.size);
        for (int i = 0; i < c.size; ++i)
            ASSERT_EQ(bits.testBit(i), c.value) << "bit " << i;
    }
}

TEST(ZvBitArrayTest, EmptyArrayOwnsAnEmptyBlock)
{
    const ZvBitArray zero(0);
    EXPECT_EQ(zero.size(), 0);
    EXPECT_TRUE(zero.storage().isEmpty());
    EXPECT_FALSE(zero.storage().isNull());
    EXPECT_TRUE(zero.storage().isDetached());

    const ZvBitArray zeroSet(0, true);
    EXPECT_EQ(zeroSet.size(), 0);
    EXPECT_FALSE(zeroSet.storage().isNull());

    EXPECT_EQ(ZvBitArray().size(), 0);
}

TEST(ZvBitArray, ResizeKeepsBitsAndClearsNewOnes)
{
    // Growing and shrinking across byte bounds: kept bits stay, every bit
    // past the old size comes clear, the unused high bits stay 0.
    const struct
    {
        int from;
        bool value;
        int to;
    } cases[] = { { 0, false, 5 }, { 0, false, 17 }, { 3, true, 8 }, { 3, true, 20 }, { 13, true, 9 },
                  { 16, true, 3 }, { 9, true, 0 }, { 7, true, 7 } };
    for (const auto &c : cases) {
        ZvBitArray bits(c.from, c.value);
        bits.resize(c.to);
        ASSERT_EQ(bits.size(), c.to) << c.from << " -> " << c.to;
        for (int i = 0; i < c.to; ++i)
            EXPECT_EQ(bits.testBit(i), c.value && i < c.from) << c.from << " -> " << c.to << " bit " << i;
        // For 13 -> 9 the last byte holds just bit 8, so shifting it right by 9 & 7 = 1 must leave
        // 0. A size that is a multiple of 8 has no unused high bits to check.
        if (c.to & 7) {
            const uchar last = uchar(bits.storage().at(bits.storage().size() - 1));
            EXPECT_EQ(last >> (c.to & 7), 0) << c.from << " -> " << c.to;
        }
    }
    ZvBitArray grown;
    grown.resize(10);
    grown.setBit(9);
    grown.setBit(0);
    grown.resize(12);
    EXPECT_TRUE(grown.testBit(0));
    EXPECT_TRUE(grown.testBit(9));
    EXPECT_FALSE(grown.testBit(10));
    EXPECT_FALSE(grown.testBit(11));
}

TEST(ZvBitArrayDeathTest, NegativeSizeIsAPreconditionFailure)
{
    EXPECT_DEATH(ZvBitArray(-1),
                 "ASSERT failure in ZvBitArray::ZvBitArray: \"Size must be greater than or equal to 0\\.\", "
                 "file corelib/tools/zvbitarray\\.cpp, line [0-9]+");
    const ZvBitArray bits(3);
    // The size is 3, so 2 is the last valid index. The unsigned comparison in the condition
    // refuses negative indexes as well.
    EXPECT_DEATH((void)bits.testBit(3), "ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\"");
}

} // namespace
