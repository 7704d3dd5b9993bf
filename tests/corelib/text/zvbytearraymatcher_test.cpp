#include "text/zvbytearraymatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Bytes in a heap block of exactly their size, so that the sanitizers see any
// read before or after them.
class ExactBuffer
{
public:
    explicit ExactBuffer(const std::string &s) : n(int(s.size())), p(new char[s.size()])
    {
        if (!s.empty())
            std::memcpy(p.get(), s.data(), s.size());
    }
    const char *data() const { return p.get(); }
    int size() const { return n; }
    ZvByteArray raw() const { return ZvByteArray::fromRawData(p.get(), n); }

private:
    int n;
    std::unique_ptr<char[]> p;
};

int naiveFind(const std::string &h, const std::string &n, int start)
{
    if (start < 0)
        start = 0;
    for (zvint64 pos = start; pos + zvint64(n.size()) <= zvint64(h.size()); ++pos) {
        if (std::memcmp(h.data() + pos, n.data(), n.size()) == 0)
            return int(pos);
    }
    return -1;
}

// The start rules of each entry point, over the naive search.
int expectedFind(const std::string &h, int from, const std::string &n)
{
    const int l = int(h.size());
    const int sl = int(n.size());
    if (from < 0)
        from += l;
    if (zvuint32(zvint64(from) + sl) > zvuint32(l))
        return -1;
    if (sl == 0)
        return from;
    if (l == 0)
        return -1;
    if (sl == 1 && from < 0)
        from = from + l > 0 ? from + l : 0;
    return naiveFind(h, n, from);
}

int expectedIndexIn(const std::string &h, const std::string &n, int from)
{
    if (from < 0)
        from = 0;
    if (n.empty())
        return from <= int(h.size()) ? from : -1;
    return naiveFind(h, n, from);
}

int expectedIndexOf(const std::string &h, const std::string &n, int from)
{
    const int l = int(h.size());
    if (n.size() == 1) {
        if (from < 0)
            from = l + from > 0 ? l + from : 0;
        return naiveFind(h, n, from);
    }
    if (from > l || zvint64(from) + zvint64(n.size()) > l)
        return -1;
    return expectedFind(h, from, n);
}

TEST(ZvByteArrayMatcherTest, EmptyPatternIsFoundAtTheClampedStart)
{
    const ZvByteArrayMatcher matcher("", 0);
    const ZvByteArray abc("abc");
    EXPECT_EQ(matcher.indexIn(abc, 0), 0);
    EXPECT_EQ(matcher.indexIn(abc, -5), 0);
    EXPECT_EQ(matcher.indexIn(abc, 3), 3);
    EXPECT_EQ(matcher.indexIn(abc, 4), -1);
    EXPECT_EQ(matcher.indexIn(ZvByteArray(), 0), 0);
}

TEST(ZvByteArrayMatcherTest, OwnedAndBorrowedPatterns)
{
    const ZvByteArray hay("the cat sat on the mat");
    ZvByteArray pattern("at");
    const ZvByteArrayMatcher owned(pattern);
    pattern = "xx"; // the matcher keeps its own copy
    EXPECT_EQ(owned.indexIn(hay), 5);
    EXPECT_EQ(owned.indexIn(hay, 6), 9);
    EXPECT_EQ(owned.indexIn(hay, 21), -1);

    const char text[] = "mat";
    const ZvByteArrayMatcher borrowed(text, 3);
    const ZvByteArrayMatcher copy = borrowed;
    EXPECT_EQ(copy.indexIn(hay), 19);
    EXPECT_EQ(borrowed.indexIn(hay, 20), -1);
}

// All three paths report the first position; each case is run through every
// entry point.
TEST(ZvByteArrayMatcherTest, PathsAgreeOnTheFirstPosition)
{
    std::string longHay(1000, 'x');
    longHay.replace(100, 5, "needl");  // a partial copy first
    longHay.replace(300, 6, "Needle"); // differs in the first byte only
    longHay.replace(600, 6, "needle");
    longHay.replace(800, 6, "needle");

    std::string longNeedle;
    for (int i = 0; i < 300; ++i)
        longNeedle += char('a' + (i * 7) % 26);
    std::string skipHay(3000, '#');
    skipHay.replace(1000, 299, longNeedle.substr(1)); // without its first byte
    skipHay.replace(2500, 300, longNeedle);

    struct Case
    {
        const char *name;
        std::string haystack;
        std::string needle;
        int from;
        int expected;
    };
    const Case cases[] = {
        { "rolling hash", "aaab", "aab", 0, 1 },
        { "boyer-moore", longHay, "needle", 0, 600 },
        { "boyer-moore from after the first", longHay, "needle", 601, 800 },
        { "boyer-moore at 0", "needle" + std::string(600, '.'), "needle", 0, 0 },
        { "boyer-moore at the end", std::string(600, '.') + "needle", "needle", 0, 600 },
        { "pattern longer than the skip table", skipHay, longNeedle, 0, 2500 },
        { "high bytes", "a\x80\xfe\x80\xff", "\x80\xff", 0, 3 },
        { "high bytes boyer-moore", std::string(700, '\x80') + "\xff\x80\xff\x80\xff\x80", "\xff\x80\xff\x80\xff\x80", 0, 700 },
        { "not found", longHay, "needlf", 0, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ExactBuffer hay(c.haystack);
        const ExactBuffer needle(c.needle);
        EXPECT_EQ(zvFindByteArray(hay.data(), hay.size(), c.from, needle.data(), needle.size()), c.expected);
        EXPECT_EQ(ZvByteArrayMatcher(needle.data(), needle.size()).indexIn(hay.raw(), c.from), c.expected);
        EXPECT_EQ(hay.raw().indexOf(needle.raw(), c.from), c.expected);
    }
}

TEST(ZvByteArrayMatcherTest, StartRulesOfTheOneShotSearch)
{
    const ExactBuffer ten("aaaaaaaaaa");
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, -3, "aa", 2), 7);
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, -3, "a", 1), 7);
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, -3, "", 0), 7);
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, -11, "a", 1), 9) << "a start still negative is counted from the end again";
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, -11, "aa", 2), 0);
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, -13, "aa", 2), -1);
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, 10, "", 0), 10);
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, 11, "", 0), -1);
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, 7, "aaaa", 4), -1) << "longer than the rest";
    // A negative start makes the search start at 0 with room for fewer bytes
    // than the needle: nothing is read past the haystack.
    EXPECT_EQ(zvFindByteArray(ten.data(), 10, -1, "aaaaaaaaaaa", 11), -1);
    EXPECT_EQ(zvFindByteArray(ten.data(), 0, 0, "a", 1), -1);
    EXPECT_EQ(zvFindByteArray(ten.data(), 0, 0, "", 0), 0);
}

// Differential test: the three entry points against a naive search over
// random haystacks and needles of every length around the switch points.
TEST(ZvByteArrayMatcherTest, AgreesWithNaiveSearch)
{
    std::mt19937 rng(20240611);
    const std::vector<std::string> alphabets = { "ab", std::string("a\x80\xff"), std::string("ab\0", 3) };
    const int needleLengths[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 31, 32, 33, 64, 254, 255, 256, 257, 300 };
    const int haystackLengths[] = { 0, 1, 2, 5, 6, 7, 40, 499, 500, 501, 502, 777, 2048, 4400, 9000 };
    int searches = 0;
    int found = 0;

    for (const std::string &alphabet : alphabets) {
        auto randomText = [&](int len) {
            std::string s(size_t(len), ' ');
            for (char &c : s)
                c = alphabet[rng() % alphabet.size()];
            return s;
        };
        for (int hl : haystackLengths) {
            for (int nl : needleLengths) {
                for (int trial = 0; trial < 12; ++trial) {
                    std::string hay = randomText(hl);
                    std::string needle;
                    switch (trial % 3) {
                    case 0: // taken from the haystack: a match exists
                        if (nl <= hl) {
                            needle = hay.substr(rng() % (hl - nl + 1), size_t(nl));
                            break;
                        }
                        [[fallthrough]];
                    case 1:
                        needle = randomText(nl);
                        break;
                    case 2: // a near miss: one byte changed, then planted late
                        needle = randomText(nl);
                        if (nl && nl <= hl) {
                            std::string miss = needle;
                            miss[rng() % nl] ^= 1;
                            hay.replace(rng() % (hl - nl + 1), size_t(nl), miss);
                            hay.replace(size_t(hl - nl), size_t(nl), needle);
                        }
                        break;
                    }
                    const ExactBuffer h(hay);
                    const ExactBuffer n(needle);
                    const ZvByteArrayMatcher matcher(n.data(), n.size());
                    const ZvByteArray rawHay = h.raw();
                    const ZvByteArray rawNeedle = n.raw();
                    const bool hasZero = needle.find('\0') != std::string::npos;

                    for (int f = 0; f < 6; ++f) {
                        int from;
                        switch (f) {
                        case 0: from = 0; break;
                        case 1: from = -1; break;
                        default: from = int(rng() % (2 * (hl + nl) + 7)) - (hl + nl + 3); break;
                        }
                        SCOPED_TRACE(testing::Message() << "haystack " << hl << " needle " << nl << " from "
                                                        << from << " trial " << trial);
                        const int expected = expectedFind(hay, from, needle);
                        ASSERT_EQ(zvFindByteArray(h.data(), h.size(), from, n.data(), n.size()), expected);
                        ASSERT_EQ(matcher.indexIn(rawHay, from), expectedIndexIn(hay, needle, from));
                        const int expectedOf = expectedIndexOf(hay, needle, from);
                        // An empty byte-array needle gives from unchanged; the C-string
                        // form keeps the search's rule.
                        ASSERT_EQ(rawHay.indexOf(rawNeedle, from), needle.empty() ? from : expectedOf);
                        if (!hasZero) {
                            const std::string terminated = needle;
                            ASSERT_EQ(rawHay.indexOf(terminated.c_str(), from), expectedOf);
                        }
                        ++searches;
                        found += expected >= 0;
                    }
                }
            }
        }
    }
    // The tables above must really exercise matches, not only misses.
    EXPECT_GT(found, searches / 4);
}

// Long searches run four scans over consecutive parts of the haystack; a match
// on either side of a part's edge, or matches in several parts, still give the
// first position.
TEST(ZvByteArrayMatcherTest, LongSearchesFindTheFirstMatchAcrossTheirParts)
{
    const std::string needle = "0123456789abcdefXYZ";
    const int pl = int(needle.size());
    const int n = 20000;
    for (int from : { 0, 3, 777 }) {
        // The candidate ends from + pl - 1 ... n - 1 are cut into quarters.
        const int first = from + pl - 1;
        const int quarter = (n - first) / 4;
        for (int part = 1; part <= 3; ++part) {
            const int edge = first + part * quarter; // first candidate end of the part
            for (int shift = -pl - 1; shift <= pl + 1; ++shift) {
                std::string hay(size_t(n), '-');
                const int start = edge - (pl - 1) + shift;
                hay.replace(size_t(start), size_t(pl), needle);
                // A later match that a later part finds sooner.
                hay.replace(size_t(n - pl), size_t(pl), needle);
                SCOPED_TRACE(testing::Message() << "from " << from << " part " << part << " shift " << shift);
                const ExactBuffer h(hay);
                const int expected = start >= from ? start : n - pl;
                ASSERT_EQ(zvFindByteArray(h.data(), n, from, needle.data(), pl), expected);
                ASSERT_EQ(ZvByteArrayMatcher(needle.data(), pl).indexIn(h.raw(), from), expected);
            }
        }
    }

    // Matches in parts 2 and 3 only, and none at all.
    std::string hay(size_t(n), '-');
    hay.replace(15000, size_t(pl), needle);
    hay.replace(11000, size_t(pl), needle);
    const ExactBuffer h(hay);
    EXPECT_EQ(zvFindByteArray(h.data(), n, 0, needle.data(), pl), 11000);
    EXPECT_EQ(zvFindByteArray(h.data(), n, 11001, needle.data(), pl), 15000);
    EXPECT_EQ(zvFindByteArray(h.data(), n, 15001, needle.data(), pl), -1);
}

} // namespace
