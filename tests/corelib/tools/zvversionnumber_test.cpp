#include "tools/zvversionnumber.h"

#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<int> segmentsOf(const ZvVersionNumber &v)
{
    std::vector<int> out;
    const ZvVector<int> s = v.segments();
    for (int i = 0; i < s.size(); ++i)
        out.push_back(s.at(i));
    EXPECT_EQ(int(out.size()), v.segmentCount());
    for (int i = 0; i < v.segmentCount(); ++i)
        EXPECT_EQ(v.segmentAt(i), out[size_t(i)]);
    return out;
}

TEST(ZvVersionNumberTest, FromString)
{
    struct Case
    {
        const char16_t *text;
        std::vector<int> segments;
        int suffixIndex;
        bool isInline;
    };
    const Case cases[] = {
        { u"2.14.7", { 2, 14, 7 }, 6, true },
        { u"5.4.0-rc1", { 5, 4, 0 }, 5, true },
        { u"1.2.", { 1, 2 }, 3, true },
        { u"abc", {}, 0, true },
        { u"", {}, 0, true },
        { u"-1", {}, 0, true },
        { u"1.-2", { 1 }, 1, true },
        { u" 1. 2", { 1, 2 }, 5, true },
        { u"+3.+4", { 3, 4 }, 5, true },
        { u"1..2", { 1 }, 1, true },
        { u"1.2.3.4.5.6.7", { 1, 2, 3, 4, 5, 6, 7 }, 13, true },
        { u"1.2.3.4.5.6.7.8", { 1, 2, 3, 4, 5, 6, 7, 8 }, 15, false },
        { u"1.127", { 1, 127 }, 5, true },
        { u"1.128", { 1, 128 }, 5, false },
        { u"1.200", { 1, 200 }, 5, false },
        { u"2147483647.1", { 2147483647, 1 }, 12, false },
        { u"1.2147483648", { 1 }, 1, true },
        { u"4294967296.1", {}, 0, true },
        { u"99999999999999999999999.1", {}, 0, true },
        { u"1.2\u20ac3", { 1, 2 }, 3, true },  // '?' ends the text
        { u"1.2\u01013", { 1, 2 }, 3, true },
        { u"0x10", { 0 }, 1, true },
        { u"007.08", { 7, 8 }, 6, true },
    };
    for (const Case &c : cases) {
        const ZvString text = ZvString::fromUtf16(c.text);
        SCOPED_TRACE(text.toUtf8().constData());
        int suffix = -1;
        const ZvVersionNumber v = ZvVersionNumber::fromString(text, &suffix);
        EXPECT_EQ(segmentsOf(v), c.segments);
        EXPECT_EQ(suffix, c.suffixIndex);
        EXPECT_EQ(v.isInline(), c.isInline);
        // The view form and a null suffix pointer give the same.
        EXPECT_EQ(ZvVersionNumber::compare(ZvVersionNumber::fromString(ZvStringView(text)), v), 0);
    }
    // A zero unit ends the text.
    const char16_t withZero[] = { '1', '.', '2', 0, '.', '3' };
    int suffix = -1;
    const ZvVersionNumber z = ZvVersionNumber::fromString(ZvStringView(reinterpret_cast<const ZvChar *>(withZero), 6), &suffix);
    EXPECT_EQ(segmentsOf(z), (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(suffix, 3);
    EXPECT_TRUE(ZvVersionNumber::fromString(ZvString()).isNull());
}

TEST(ZvVersionNumberTest, InlineAndHeapForms)
{
    const ZvVersionNumber empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_TRUE(empty.isInline());
    EXPECT_EQ(empty.segmentAt(0), 0);

    const ZvVersionNumber small{ -128, 127, 0 };
    EXPECT_TRUE(small.isInline());
    EXPECT_EQ(segmentsOf(small), (std::vector<int>{ -128, 127, 0 }));

    const ZvVersionNumber negative{ -129 };
    EXPECT_FALSE(negative.isInline());
    EXPECT_EQ(segmentsOf(negative), (std::vector<int>{ -129 }));

    ZvVersionNumber heap{ 1, 2, 3, 4, 5, 6, 7, 8 };
    EXPECT_FALSE(heap.isInline());
    EXPECT_EQ(heap.segmentAt(7), 8);
    EXPECT_EQ(heap.segmentAt(8), 0);
    EXPECT_EQ(heap.segmentAt(-1), 0);

    // Copies own their vectors.
    ZvVersionNumber copy = heap;
    EXPECT_EQ(ZvVersionNumber::compare(copy, heap), 0);
    heap = small;
    EXPECT_TRUE(heap.isInline());
    EXPECT_EQ(segmentsOf(copy), (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
    ZvVersionNumber moved = std::move(copy);
    EXPECT_EQ(moved.segmentCount(), 8);
    EXPECT_TRUE(copy.isNull());
    copy = moved;
    moved = ZvVersionNumber{ 9 };
    EXPECT_EQ(copy.segmentCount(), 8);
    EXPECT_EQ(segmentsOf(moved), (std::vector<int>{ 9 }));

    ZvVector<int> segments;
    segments.append(3);
    segments.append(1000);
    EXPECT_FALSE(ZvVersionNumber(segments).isInline());
    EXPECT_EQ(segmentsOf(ZvVersionNumber(segments)), (std::vector<int>{ 3, 1000 }));
}

TEST(ZvVersionNumberTest, Compare)
{
    struct Case
    {
        const char *left;
        const char *right;
        int sign;
    };
    const Case cases[] = {
        { "1.2", "1.2.0", -1 },
        { "1.2.0", "1.2", 1 },
        { "1.2.5", "1.2", 1 },
        { "1.10", "1.9", 1 },
        { "1.9", "1.10", -1 },
        { "1.2", "1.2", 0 },
        { "", "", 0 },
        { "", "0", -1 },
        { "2", "10", -1 },
        { "1.200", "1.200", 0 },          // two heap forms
        { "1.200", "1.199.9", 1 },
        { "2147483647", "0", 1 },
        { "0", "2147483647", -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
        const ZvVersionNumber l = ZvVersionNumber::fromString(ZvString::fromLatin1(c.left));
        const ZvVersionNumber r = ZvVersionNumber::fromString(ZvString::fromLatin1(c.right));
        const int result = ZvVersionNumber::compare(l, r);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        EXPECT_EQ(l < r, c.sign < 0);
        EXPECT_EQ(l == r, c.sign == 0);
        EXPECT_EQ(l >= r, c.sign >= 0);
    }
    // The result is the difference where it can be.
    EXPECT_EQ(ZvVersionNumber::compare(ZvVersionNumber{ 1, 10 }, ZvVersionNumber{ 1, 7 }), 3);
    EXPECT_EQ(ZvVersionNumber::compare(ZvVersionNumber{ 1, 5 }, ZvVersionNumber{ 1 }), 5);
    EXPECT_EQ(ZvVersionNumber::compare(ZvVersionNumber{ 1 }, ZvVersionNumber{ 1, 5 }), -5);

    // Inline and heap versions with the same segments are equal.
    ZvVector<int> seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(i);
    const ZvVersionNumber inlined(seven);
    const ZvVersionNumber viaHeap = ZvVersionNumber::fromString(ZvString::fromLatin1("1.2.3.4.5.6.7.0"));
    EXPECT_TRUE(inlined.isInline());
    EXPECT_FALSE(viaHeap.isInline());
    EXPECT_LT(ZvVersionNumber::compare(inlined, viaHeap), 0); // the extra 0 still counts
    const ZvVersionNumber big{ 300 };
    EXPECT_EQ(ZvVersionNumber::compare(big, ZvVersionNumber::fromString(ZvString::fromLatin1("300"))), 0);
    EXPECT_EQ(ZvVersionNumber::compare(ZvVersionNumber{ 1, 2 }, ZvVersionNumber{ 1, 2, 7, 8, 9, 10, 11, 12 }), -7);

    // Segments far apart do not overflow the result.
    EXPECT_GT(ZvVersionNumber::compare(ZvVersionNumber{ INT_MAX }, ZvVersionNumber{ INT_MIN }), 0);
    EXPECT_LT(ZvVersionNumber::compare(ZvVersionNumber{ INT_MIN }, ZvVersionNumber{ INT_MAX }), 0);
    EXPECT_GT(ZvVersionNumber::compare(ZvVersionNumber{ 1 }, ZvVersionNumber{ 1, INT_MIN }), 0);
}

} // namespace
