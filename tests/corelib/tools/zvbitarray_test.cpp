#include "tools/zvbitarray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> storageBytes(const ZvBitArray &bits)
{
    std::vector<int> out;
    for (char c : bits.storage())
        out.push_back(int(uchar(c)));
    return out;
}

TEST(ZvBitArrayTest, ConstructorFixesTheLayout)
{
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

TEST(ZvBitArrayDeathTest, NegativeSizeIsAPreconditionFailure)
{
    EXPECT_DEATH(ZvBitArray(-1),
                 "ASSERT failure in ZvBitArray::ZvBitArray: \"Size must be greater than or equal to 0\\.\", "
                 "file corelib/tools/zvbitarray\\.cpp, line [0-9]+");
    const ZvBitArray bits(3);
    EXPECT_DEATH((void)bits.testBit(3), "ASSERT: \"uint\\(i\\) < uint\\(size\\(\\)\\)\"");
}

} // namespace
