/*
 * Checks that a hash with several values per key keeps them grouped newest first, through growth,
 * copying, removal and replacement. Values are compared in order for one key, but sorted when
 * taken over all keys, so no test depends on the order of the keys.
 */
#include "tools/zvmultihash.h"

#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int> sorted(const ZvList<int> &list)
{
    std::vector<int> v(list.begin(), list.end());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(ZvMultiHashTest, KeepsEveryValueOfAKeyNewestFirst)
{
    ZvMultiHash<ZvString, int> hash;
    const ZvString a = ZvString::fromLatin1("a");
    hash.insert(a, 1);
    hash.insert(ZvString::fromLatin1("b"), 10);
    hash.insert(a, 2);
    hash.insert(a, 2);
    EXPECT_EQ(hash.size(), 4);
    EXPECT_EQ(hash.values(a), (ZvList<int>{ 2, 2, 1 }));
    EXPECT_EQ(hash.count(a), 3);
    EXPECT_EQ(hash.values(ZvString::fromLatin1("none")), ZvList<int>());
    EXPECT_EQ(sorted(hash.values()), (std::vector<int>{ 1, 2, 2, 10 }));
    EXPECT_EQ(hash.value(a), 2);

    EXPECT_EQ(hash.remove(a), 3);
    EXPECT_EQ(hash.size(), 1);
    EXPECT_FALSE(hash.contains(a));
}

TEST(ZvMultiHashTest, ValuesStayTogetherThroughGrowthAndCopies)
{
    ZvMultiHash<int, int> hash;
    for (int i = 0; i < 2000; ++i)
        hash.insert(i % 37, i);
    const ZvMultiHash<int, int> copy = hash;
    hash.insert(5, -1);
    for (int k = 0; k < 37; ++k) {
        const ZvList<int> values = copy.values(k);
        // 2000 = 54 * 37 + 2, so keys 0 and 1 hold 55 values and the others 54; the -1 added after
        // the copy must not count.
        ASSERT_EQ(values.size(), k < 2000 % 37 ? 2000 / 37 + 1 : 2000 / 37) << k;
        for (int j = 0; j < values.size(); ++j)
            EXPECT_EQ(values.at(j) % 37, k);
        // Newest first.
        for (int j = 1; j < values.size(); ++j)
            EXPECT_GT(values.at(j - 1), values.at(j));
    }
    EXPECT_EQ(hash.values(5).first(), -1);
    // The largest i below 2000 with i % 37 == 5: 1999 - 33 = 1966.
    EXPECT_EQ(copy.values(5).first(), 1999 - (1999 - 5) % 37);
}

TEST(ZvMultiHashTest, ReplaceChangesTheNewestValueOnly)
{
    ZvMultiHash<int, int> hash;
    hash.replace(1, 1);
    hash.insert(1, 2);
    // Overwrites the 2; the first replace found no key and inserted.
    hash.replace(1, 3);
    EXPECT_EQ(hash.values(1), (ZvList<int>{ 3, 1 }));
}

} // namespace
