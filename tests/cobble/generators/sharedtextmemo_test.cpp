// The memo of values by shared text: found through every copy of the text
// it was given, never through a text that is only equal, never through a
// text made later on memory that a dropped key could have left free, and
// all entries still there after the table grew many times.
#include "generators/sharedtextmemo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ZvString text(int i)
{
    return ZvString::fromLatin1("inc/h") + ZvString::number(i) + ZvString::fromLatin1("/hdr.h");
}

TEST(SharedTextMemo, FindsCopiesOfItsKeysOnly)
{
    ZvSharedTextMemo<int> memo;
    const ZvString key = text(1);
    EXPECT_EQ(memo.find(key), nullptr);
    EXPECT_EQ(memo.insert(key, 7), 7);
    const ZvString copy = key;
    ASSERT_NE(memo.find(copy), nullptr);
    EXPECT_EQ(*memo.find(copy), 7);
    // Equal units on a block of their own: not the key.
    const ZvString equal = text(1);
    ASSERT_EQ(equal, key);
    EXPECT_EQ(memo.find(equal), nullptr);
    // A copy changed in place leaves the key's block.
    ZvString changed = key;
    changed[0] = ZvChar(u'X');
    EXPECT_EQ(memo.find(changed), nullptr);
    EXPECT_EQ(*memo.find(key), 7);
}

TEST(SharedTextMemo, KeysOutliveTheirTexts)
{
    ZvSharedTextMemo<int> memo;
    for (int i = 0; i < 64; ++i)
        memo.insert(text(i), i);
    // The texts given are gone; new texts of the same sizes take memory
    // from the same allocator, but never a key's block, which the memo
    // still holds.
    for (int i = 0; i < 4096; ++i)
        EXPECT_EQ(memo.find(text(i % 64)), nullptr) << i;
}

TEST(SharedTextMemo, EveryEntryFoundAfterGrowingAndNoneAfterClear)
{
    ZvSharedTextMemo<ZvString> memo;
    std::vector<ZvString> keys;
    for (int i = 0; i < 20000; ++i) {
        keys.push_back(text(i));
        memo.insert(keys.back(), ZvString::number(i));
    }
    for (int i = 0; i < 20000; ++i) {
        const ZvString *value = memo.find(keys[size_t(i)]);
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, ZvString::number(i));
    }
    memo.clear();
    for (const ZvString &key : keys)
        EXPECT_EQ(memo.find(key), nullptr);
}

TEST(SharedTextMemo, RawAndEmptyTexts)
{
    static const ZvChar units[] = { ZvChar(u'a'), ZvChar(u'/'), ZvChar(u'b') };
    ZvSharedTextMemo<int> memo;
    const ZvString raw = ZvString::fromRawData(units, 3);
    const ZvString empty;
    memo.insert(raw, 1);
    memo.insert(empty, 2);
    const ZvString rawCopy = raw;
    EXPECT_EQ(*memo.find(rawCopy), 1);
    // Another text over the same units is another block.
    EXPECT_EQ(memo.find(ZvString::fromRawData(units, 3)), nullptr);
    EXPECT_EQ(*memo.find(ZvString()), 2);
}

} // namespace
