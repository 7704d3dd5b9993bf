/*
 * Tests ZvHash, ZvSet and the zvHash functions, both by their results and by the state behind
 * them: bucket count, stored seed, reference count and iteration order. TableModel restates the
 * growth, shrinking and ordering rules in simple form, and the random test runs it beside ZvHash
 * and a std::unordered_map. Cases that need an unchosen process-wide seed run in death-test
 * children, because the first table written in a process fixes it. The expected orders of the
 * HashTable tests hold for seed 0, which its SetUp asserts.
 */
#include "tools/zvhash.h"
#include "tools/zvset.h"

#include "text/zvstring.h"

#include "containertesttypes.h"
#include "../threadsatonce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace containertest;

// ---- helpers ----

// Keys made from numbers. The byte-array keys come in groups of 16 whose
// hashes are equal ("Aa" and "BB" hash alike), so chains hold runs of equal
// hashes with different keys.
template <typename K>
struct Key;
template <>
struct Key<int>
{
    static int make(int id) { return id; }
};
template <>
struct Key<ZvString>
{
    static ZvString make(int id) { return ZvString(("key" + std::to_string(id)).c_str()); }
};
template <>
struct Key<ZvByteArray>
{
    // Id 16 becomes "1AaAaAaAa" and id 17 "1BBAaAaAa", which hash alike. The suffix is eight
    // characters for every id, so two ids never give the same key.
    static ZvByteArray make(int id)
    {
        std::string s = std::to_string(id >> 4);
        for (int b = 0; b < 4; ++b)
            s += ((id >> b) & 1) ? "BB" : "Aa";
        return ZvByteArray(s.c_str(), int(s.size()));
    }
};

// Reference containers hash with the function under test: only their
// bookkeeping is borrowed.
struct ZvHasher
{
    template <typename K>
    size_t operator()(const K &k) const
    {
        return zvHash(k, 0);
    }
};

// Both ends are included: range(0, 3) has four values. The result is empty when from is greater
// than to.
std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int v = from; v <= to; ++v)
        out.push_back(v);
    return out;
}

// Walks with const iterators, so listing the keys does not detach a shared table or change what a
// later pointer comparison sees.
template <typename K, typename V>
std::vector<K> keysInOrder(const ZvHash<K, V> &h)
{
    std::vector<K> out;
    for (auto it = h.constBegin(); it != h.constEnd(); ++it)
        out.push_back(it.key());
    return out;
}

// Inserts in the order given, which decides the order within a bucket. A key listed twice stays
// one entry.
template <typename V>
ZvHash<int, V> hashOf(const std::vector<int> &keys)
{
    ZvHash<int, V> h;
    for (int k : keys)
        h.insert(k, Val<V>::make(k));
    return h;
}

// A table whose dataPtr equals this address has no data of its own. The tests use that to tell
// whether an operation detached an empty table.
const ZvHashData *sharedNull()
{
    return &ZvHashData::shared_null;
}

// The table rules in their plainest form: a vector of chains. Appending a
// run of equal hashes to a chain equals appending its nodes one by one, so
// the model moves single nodes.
template <typename K>
struct TableModel
{
    // The hash is kept beside the key so that rehash can redistribute entries without hashing
    // again.
    struct Entry
    {
        uint hash;
        K key;
    };
    // One inner vector per bucket, in chain order. No buckets at all stands for a table that has
    // not been given its first key or a reservation.
    std::vector<std::vector<Entry>> buckets;
    // The size class: countFor(bits) is the bucket count once there are buckets, and 0 means none
    // yet.
    int bits = 0;
    // The floor for shrinking. It starts at 4, the class of 17 buckets, and reserve replaces it.
    int minimumBits = 4;
    int size = 0;

    // Bucket count of a size class, a power of two plus a small offset: class 4 has 16 + 1 = 17
    // buckets, class 5 has 32 + 5 = 37 and class 10 has 1024 + 7 = 1031.
    static int countFor(int b)
    {
        static const int deltas[] = { 0, 0, 1, 3, 1, 5, 3, 3, 1, 9, 7, 5, 3, 17, 27, 3,
                                      1, 29, 3, 21, 7, 17, 15, 9, 43, 35, 15, 0, 0, 0, 0, 0 };
        return (1 << b) + deltas[b];
    }
    int bucketCount() const { return int(buckets.size()); }

    // Moves the entries bucket by bucket and appends each to its new chain. The new order thus
    // depends on the old one, and staying in the same class must leave the order alone, hence the
    // early return.
    void rehash(int newBits)
    {
        if (newBits == bits)
            return;
        std::vector<std::vector<Entry>> old;
        // The swap leaves buckets empty, so the resize creates fresh chains while the old entries
        // stay readable in old.
        old.swap(buckets);
        buckets.resize(size_t(countFor(newBits)));
        bits = newBits;
        for (auto &chain : old)
            for (auto &e : chain)
                buckets[e.hash % buckets.size()].push_back(e);
    }
    // Returns a pointer into a chain, valid until the next change to the model. The empty check
    // also keeps the modulus from dividing by zero.
    Entry *find(const K &k)
    {
        if (buckets.empty())
            return nullptr;
        for (auto &e : buckets[zvHash(k, 0) % buckets.size()])
            if (e.key == k)
                return &e;
        return nullptr;
    }
    // A key already present changes nothing here, because replacing a value affects neither order
    // nor bucket count.
    void insert(const K &k)
    {
        if (find(k))
            return;
        // Growth comes before the new entry is placed: with 17 entries in 17 buckets, the 18th key
        // first moves the table to 37. A model without buckets goes straight to class 4. The
        // bucket index is computed afterwards, as it depends on the new count.
        if (size >= bucketCount())
            rehash(std::max(bits + 1, 4));
        buckets[zvHash(k, 0) % buckets.size()].push_back({ zvHash(k, 0), k });
        ++size;
    }
    // The key must be present, since the search result is erased unchecked. The bucket count stays
    // as it is, which is how ZvHash::erase behaves.
    void unlink(const K &k)
    {
        auto &chain = buckets[zvHash(k, 0) % buckets.size()];
        chain.erase(std::find_if(chain.begin(), chain.end(), [&](const Entry &e) { return e.key == k; }));
        --size;
    }
    void removeByKey(const K &k)
    {
        if (!find(k))
            return;
        unlink(k);
        // Shrinks by two classes, though not below the minimum, once at most an eighth of the
        // buckets is used. With 257 buckets that happens at 32 entries and leads to class 6 with
        // 67; with 67 it happens at 8 and leads to 17.
        if (size <= (bucketCount() >> 3) && bits > minimumBits)
            rehash(std::max(bits - 2, minimumBits));
    }
    void reserve(int n)
    {
        n = std::max(n, 1);
        int b = 0;
        // Finds the largest power of two not above n; the next test then moves up if that class is
        // still too small. For n = 100 this gives b = 6, and since 67 < 100, class 7 with 131
        // buckets. For n = 67 class 6 is enough.
        while ((1 << (b + 1)) <= n)
            ++b;
        if (countFor(b) < n)
            ++b;
        b = std::max(b, 4);
        // Stored before the loop below raises b for the entries already there, so the floor
        // follows the request alone.
        minimumBits = b;
        // Half the entries must fit the bucket count. With 200 entries and reserve(10), b climbs
        // from 4 past 17, 37 and 67 to class 7 with 131.
        while (countFor(b) < (size >> 1))
            ++b;
        rehash(b);
    }
    std::vector<K> order() const
    {
        std::vector<K> out;
        for (auto &chain : buckets)
            for (auto &e : chain)
                out.push_back(e.key);
        return out;
    }
};

// ---- hash functions ----

enum Fruit { Apple = 7 };
enum class Colour : unsigned { Red = 0x80000001u };

// A hash's bucket comes from a reciprocal by two multiplications instead of a
// division: against the remainder for every small count, every size class's
// neighbourhood up to 2^30, random counts below 2^31, and hashes at both ends of their
// range and around multiples of the count.
TEST(ZvHashDataTest, BucketOfMatchesTheRemainder)
{
    std::vector<uint> counts;
    for (uint n = 1; n <= 5000; ++n)
        counts.push_back(n);
    for (int bits = 12; bits <= 30; ++bits) {
        // The largest offset in the size-class table is 43, so -3 to 60 covers each of these
        // classes and the counts around it.
        for (int delta = -3; delta <= 60; ++delta)
            counts.push_back(uint((zvint64(1) << bits) + delta));
    }
    std::mt19937 rng(459);
    // Gives 1 to 0x7fffffff: never zero, and small enough for the int bucketCount below.
    for (int i = 0; i < 2000; ++i)
        counts.push_back(uint(1 + rng() % 0x7fffffffu));
    for (uint n : counts) {
        // A bare header is enough for bucketOf here: it gets its count and reciprocal, and no
        // bucket array.
        ZvHashData d{};
        d.bucketCount = int(n);
        d.bucketReciprocal = ZvHashData::reciprocalOf(n);
        // n - 1 falls in the last bucket, while n and 2 * n wrap to bucket 0. As n stays below
        // 2^31, 2 * n still fits 32 bits; 0xffffffff - n cannot go below zero either.
        const uint hashes[] = { 0u, 1u, n - 1, n, n + 1, 2 * n - 1, 2 * n, 0xffffffffu, 0xffffffffu - n,
                                0xfffffffeu, 0x80000000u, uint(rng()), uint(rng()), uint(rng()) };
        for (uint h : hashes)
            ASSERT_EQ(d.bucketOf(h), h % n) << "count " << n << " hash " << h;
        for (int k = 0; k < 40; ++k) {
            const uint h = uint(rng());
            ASSERT_EQ(d.bucketOf(h), h % n) << "count " << n << " hash " << h;
        }
    }
    // A count of 0, as in a table without buckets, must give 0 rather than divide by zero.
    EXPECT_EQ(ZvHashData::reciprocalOf(0), 0u);
}

TEST(HashFunctions, IntegersCharactersAndEnumerations)
{
    struct Case
    {
        const char *what;
        uint actual;
        uint expected;
    };
    // Values up to 32 bits are combined with the seed by exclusive or: 5 ^ 3 = 6. Wider ones are
    // folded first, the value shifted right by 31 against its low half: 2^32 gives 2 ^ 0 = 2, the
    // same as the plain number 2, and all ones cancel to 0.
    const Case cases[] = {
        { "int", zvHash(5), 5u },
        { "int with seed", zvHash(5, 3), 6u },
        { "negative int", zvHash(-1), 0xffffffffu },
        { "uint", zvHash(0x80000000u, 1), 0x80000001u },
        { "char", zvHash('a'), 97u },
        { "negative char extends its sign", zvHash(char(-1)), 0xffffffffu },
        { "uchar", zvHash(uchar(255)), 255u },
        { "short", zvHash(short(-2)), 0xfffffffeu },
        { "ushort", zvHash(ushort(0xffff), 0xf0000), 0xfffffu },
        { "char16_t", zvHash(u'\x263a'), 0x263au },
        { "ZvChar", zvHash(ZvChar(ushort(0x263a)), 0x10000), 0x1263au },
        { "enumeration", zvHash(Apple, 1), 6u },
        { "scoped enumeration", zvHash(Colour::Red), 0x80000001u },
        { "64-bit", zvHash(zvuint64(0x123456789abcdef0ull)), 0xbed47201u },
        { "64-bit 2^32 folds onto 2", zvHash(zvuint64(1) << 32), 2u },
        { "64-bit 2", zvHash(zvint64(2)), 2u },
        { "64-bit all ones", zvHash(~zvuint64(0)), 0u },
        { "64-bit negative", zvHash(zvint64(-2)), 1u },
        { "long long with seed", zvHash(1ll << 32, 5), 7u },
        { "unsigned long long", zvHash(1ull << 32), 2u },
        { "pointer", zvHash(reinterpret_cast<const void *>(zvuintptr(1) << 32)), 2u },
        { "null pointer", zvHash(static_cast<const int *>(nullptr), 9), 9u },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(HashFunctions, StringsAndBytes)
{
    struct Case
    {
        const char *what;
        uint actual;
        uint expected;
    };
    const ZvChar smiley[] = { ZvChar(ushort(0x263a)) };
    // Each unit takes the hash h to 31 * h + unit, starting from the seed. "ab" gives 97 * 31 + 98
    // = 3105, and with seed 1 (31 + 97) * 31 + 98 = 4066. "Aa" is 65 * 31 + 97 and "BB" is 66 * 31
    // + 66, both 2112. Without units the seed comes back unchanged.
    const Case cases[] = {
        { "empty bytes give the seed", zvHash(ZvByteArray(""), 9), 9u },
        { "null byte array gives the seed", zvHash(ZvByteArray(), 9), 9u },
        { "ab", zvHash(ZvByteArray("ab")), 31u * 97u + 98u },
        { "ab with seed 1", zvHash(ZvByteArray("ab"), 1), 4066u },
        { "bytes are unsigned", zvHash("\xff", 1, 0), 255u },
        { "Aa", zvHash(ZvByteArray("Aa")), 2112u },
        { "BB collides with Aa", zvHash(ZvByteArray("BB")), 2112u },
        { "byte range", zvHash("abc", 2, 0), 3105u },
        { "string ab", zvHash(ZvString("ab")), 3105u },
        { "null string gives the seed", zvHash(ZvString(), 7), 7u },
        { "empty string gives the seed", zvHash(ZvString(""), 7), 7u },
        { "UTF-16 units", zvHash(smiley, 1, 0), 0x263au },
        { "string over units above 255", zvHash(ZvString(smiley, 1), 1), 31u + 0x263au },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(HashFunctions, LongInputsFollowTheRecurrence)
{
    std::mt19937 rng(7);
    // Starts at length 0, where the result must be the seed itself, and runs through 39 to cover
    // short and longer inputs alike.
    for (int n = 0; n < 40; ++n) {
        std::string bytes;
        std::vector<ZvChar> units;
        for (int i = 0; i < n; ++i) {
            bytes += char(rng());
            units.push_back(ZvChar(ushort(rng())));
        }
        const uint seed = uint(rng());
        uint hb = seed;
        uint hu = seed;
        for (int i = 0; i < n; ++i) {
            // The cast makes a byte count as 0 to 255 even where char is signed. The uint
            // arithmetic wraps modulo 2^32, so the expected value is defined for any length.
            hb = 31u * hb + uchar(bytes[size_t(i)]);
            hu = 31u * hu + units[size_t(i)].unicode();
        }
        EXPECT_EQ(zvHash(bytes.data(), n, seed), hb) << n;
        EXPECT_EQ(zvHash(ZvByteArray(bytes.data(), n), seed), hb) << n;
        EXPECT_EQ(zvHash(units.data(), n, seed), hu) << n;
        EXPECT_EQ(zvHash(ZvString(units.data(), n), seed), hu) << n;
    }
}

// ---- the process-wide seed (each case in a fresh process) ----

const char seedMessage[] = "zvSetGlobalZvHashSeed: forced seed value is not 0, cannot guarantee that the hashing "
                           "functions will produce a stable value.";

class HashSeedDeathTest : public ::testing::Test
{
public:
    // In this style the child runs the test binary afresh instead of continuing a fork, so it
    // starts with the seed unchosen whatever the parent has already hashed.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Null removes the variable, while an empty string leaves it set to nothing. The two differ:
    // the table in SettingTheSeed expects an empty value to block a new seed.
    static void setEnvironment(const char *value)
    {
        if (value)
            setenv("VELA_HASH_SEED", value, 1);
        else
            unsetenv("VELA_HASH_SEED");
    }
    // Ends the child: 0 when every check held, else the number of the first failed one.
    [[noreturn]] static void finish(std::initializer_list<bool> checks)
    {
        // Counts from 1 so that 0 remains free for success; exit code 2 means that the second
        // check in the list failed.
        int n = 1;
        for (bool ok : checks) {
            if (!ok)
                std::exit(n);
            ++n;
        }
        std::exit(0);
    }
};

struct SeedCase
{
    const char *environment; // null: VELA_HASH_SEED unset
    int newSeed;
    bool message;
    int seedAfter; // -1: still unchosen
};

// Runs in the child. The environment must be set before anything asks for the seed, and the seed
// must be read before the insert, because the first table written turns -1 into 0.
void setSeedInChild(const SeedCase &c)
{
    HashSeedDeathTest::setEnvironment(c.environment);
    const bool unchosenAtStart = VelaPrivate::globalZvHashSeed() == -1;
    zvSetGlobalZvHashSeed(c.newSeed);
    const bool seedAsExpected = VelaPrivate::globalZvHashSeed() == c.seedAfter;
    ZvHash<int, int> h;
    h.insert(1, 1);
    // An unchosen seed becomes 0 at the first table.
    const bool tableSeed = h.dataPtr()->seed == uint(c.seedAfter == -1 ? 0 : c.seedAfter);
    HashSeedDeathTest::finish({ unchosenAtStart, seedAsExpected, tableSeed });
}

TEST_F(HashSeedDeathTest, SettingTheSeed)
{
    // Without the variable, the sign bit is dropped: -5 becomes 0x7ffffffb and INT_MIN + 5 becomes
    // 5. -1 selects 0 and, like 0 itself, prints nothing. With the variable set, even to nothing,
    // the call has no effect: the seed is still -1 and the first table takes 0.
    const SeedCase cases[] = {
        { nullptr, 5, true, 5 },
        { nullptr, 0, false, 0 },
        { nullptr, -1, false, 0 },
        { nullptr, -5, true, 0x7ffffffb },
        { nullptr, INT_MIN + 5, true, 5 },
        { "", 5, false, -1 },
        { "", -1, false, -1 },
        { "0", 0, false, -1 },
        { "17", 5, false, -1 },
    };
    for (const SeedCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "VELA_HASH_SEED " << (c.environment ? c.environment : "(unset)")
                                        << ", new seed " << c.newSeed);
        const std::string expectedStderr = c.message ? seedMessage : "";
        // Eq compares the child's whole stderr, so a missing message fails as much as an
        // additional one.
        EXPECT_EXIT(setSeedInChild(c), testing::ExitedWithCode(0), testing::Eq(expectedStderr));
    }
}

void readEmptyTablesInChild()
{
    HashSeedDeathTest::setEnvironment(nullptr);
    ZvHash<int, int> h;
    ZvSet<int> s;
    const ZvHash<int, int> &c = h;
    // remove and take are among the reads here: on an empty table they find nothing and must
    // neither detach it nor choose a seed.
    const bool reads = h.value(1) == 0 && !h.contains(1) && c.constFind(1) == c.constEnd() && h.remove(1) == 0
        && h.take(1) == 0 && h.keys().isEmpty() && h == ZvHash<int, int>() && !s.contains(1) && !s.remove(1);
    // Has to be evaluated before the insert below, which gives the table its own data and fixes
    // the seed.
    const bool stillUnchosen = VelaPrivate::globalZvHashSeed() == -1 && h.dataPtr() == sharedNull();
    h.insert(1, 1);
    // The last two checks are evaluated after the insert and expect the seed it chose, 0, both
    // globally and in the table.
    HashSeedDeathTest::finish({ reads, stillUnchosen, VelaPrivate::globalZvHashSeed() == 0, h.dataPtr()->seed == 0 });
}

TEST_F(HashSeedDeathTest, SeedIsChosenAtTheFirstWriteOnly)
{
    EXPECT_EXIT(readEmptyTablesInChild(), testing::ExitedWithCode(0), testing::Eq(std::string()));
}

// Threads released together make the process's first tables: the seed is
// chosen once, as 0, for all of them.
void firstTablesAtOnceInChild()
{
    HashSeedDeathTest::setEnvironment(nullptr);
    constexpr int threadCount = 8;
    // Each thread writes its own preallocated element, so the results need no lock.
    std::vector<uint> seeds(threadCount);
    threadtest::runOnThreadsAtOnce(threadCount, [&seeds](int t) {
        ZvHash<int, int> h;
        h.insert(t, t);
        seeds[size_t(t)] = h.dataPtr()->seed;
    });
    const bool allZero = std::all_of(seeds.begin(), seeds.end(), [](uint seed) { return seed == 0; });
    HashSeedDeathTest::finish({ allZero, VelaPrivate::globalZvHashSeed() == 0 });
}

TEST_F(HashSeedDeathTest, FirstTablesOnThreadsAtOnceShareTheSeed)
{
    EXPECT_EXIT(firstTablesAtOnceInChild(), testing::ExitedWithCode(0), testing::Eq(std::string()));
}

// Changes the seed while a table exists. Stored hashes depend on the seed, so a table must go on
// using the one in its header, and a detached copy must take that one over instead of the new
// global value.
void changeSeedBetweenTablesInChild()
{
    HashSeedDeathTest::setEnvironment(nullptr);
    ZvHash<int, int> before = hashOf<int>({ 0, 1, 2, 3 });
    zvSetGlobalZvHashSeed(7);
    ZvHash<int, int> after = hashOf<int>({ 0, 1, 2, 3 });
    ZvHash<int, int> copy = before;
    copy.insert(4, 4); // detached: still hashes like its source
    ZvHash<int, int> empty;
    // Reserving on an unwritten table creates its header, which takes the seed in force now, 7.
    empty.reserve(10);
    // Under seed 7 the keys 3, 2, 1 and 0 hash to 4, 5, 6 and 7 and lie in those buckets of 17,
    // which reverses their order.
    HashSeedDeathTest::finish({ before.dataPtr()->seed == 0, after.dataPtr()->seed == 7,
                                copy.dataPtr()->seed == 0, empty.dataPtr()->seed == 7,
                                keysInOrder(before) == range(0, 3),
                                keysInOrder(after) == std::vector<int>{ 3, 2, 1, 0 }, // k ^ 7 runs backwards
                                keysInOrder(copy) == range(0, 4), after.value(2) == 2 && !after.contains(5) });
}

TEST_F(HashSeedDeathTest, TablesKeepTheSeedTheyWereMadeWith)
{
    EXPECT_EXIT(changeSeedBetweenTablesInChild(), testing::ExitedWithCode(0),
                testing::Eq(std::string(seedMessage)));
}

// ---- bucket counts, growth, reservation, shrinking ----

class HashTable : public ElementLifetime
{
protected:
    void SetUp() override
    {
        ElementLifetime::SetUp();
        // The insert is needed because an unwritten table still uses the shared header, which
        // would not show the seed of this process.
        ZvHash<int, int> probe;
        probe.insert(0, 0);
        // Iteration orders below are those of seed 0, the seed of every test process.
        ASSERT_EQ(probe.dataPtr()->seed, 0u);
    }
};

TEST_F(HashTable, BucketCountsFollowTheSizeClasses)
{
    struct Step
    {
        int keys;
        int bucketCount;
        int bucketBits;
    };
    // Each class is left when one more key arrives than it has buckets: 17 keys fit 17 buckets,
    // the 18th needs 37; 67 keys fit 67, the 68th needs 131.
    const Step steps[] = { { 1, 17, 4 },   { 17, 17, 4 },   { 18, 37, 5 },   { 37, 37, 5 },
                           { 38, 67, 6 },  { 67, 67, 6 },   { 68, 131, 7 },  { 132, 257, 8 },
                           { 258, 521, 9 }, { 522, 1031, 10 }, { 1032, 2053, 11 } };
    ZvHash<int, int> h;
    EXPECT_EQ(h.capacity(), 0);
    int inserted = 0;
    for (const Step &s : steps) {
        // The table and the counter carry over from step to step, so the classes are reached by
        // growth of a single table.
        while (inserted < s.keys) {
            h.insert(inserted, inserted);
            ++inserted;
        }
        EXPECT_EQ(h.capacity(), s.bucketCount) << s.keys << " keys";
        EXPECT_EQ(h.dataPtr()->bucketBits, s.bucketBits) << s.keys << " keys";
        EXPECT_EQ(h.dataPtr()->minimumBits, 4);
        EXPECT_EQ(h.size(), s.keys);
    }
}

TEST_F(HashTable, FirstWriteMakesAHeaderWithoutBuckets)
{
    ZvHash<int, int> h;
    EXPECT_EQ(h.dataPtr(), sharedNull());
    // The non-const find has to return an iterator that allows writing, so it gives the table a
    // header of its own even though the key is absent.
    h.find(1); // a mutable lookup detaches
    ASSERT_NE(h.dataPtr(), sharedNull());
    EXPECT_EQ(h.capacity(), 0);
    EXPECT_EQ(h.dataPtr()->buckets, nullptr);
    EXPECT_EQ(h.dataPtr()->ref.load(), 1);
    EXPECT_EQ(h.dataPtr()->nodeSize, int(sizeof(ZvHashNode<int, int>)));
    EXPECT_EQ(h.dataPtr()->sharable, 1u);
    EXPECT_EQ(h.dataPtr()->alignedNodes, 0u);
    EXPECT_FALSE(h.contains(1));
    EXPECT_EQ(h.value(1, 5), 5);
    EXPECT_EQ(h.remove(1), 0);
    EXPECT_EQ(h.begin(), h.end());
    h.insert(1, 1);
    // Buckets arrive with the first key, in the smallest class.
    EXPECT_EQ(h.capacity(), 17);
}

TEST_F(HashTable, ReserveSetsTheMinimum)
{
    struct Case
    {
        int reserve;
        int bucketCount;
        int minimumBits;
    };
    // 17 still fits the first class while 18 needs 37, and 67 against 68 shows the same edge
    // higher up. Requests of 0 and -5 count as 1.
    const Case cases[] = { { 32, 37, 5 }, { 100, 131, 7 }, { 17, 17, 4 }, { 18, 37, 5 }, { 0, 17, 4 },
                           { -5, 17, 4 }, { 1, 17, 4 },    { 67, 67, 6 },  { 68, 131, 7 }, { 1031, 1031, 10 } };
    for (const Case &c : cases) {
        ZvHash<int, int> h;
        h.reserve(c.reserve);
        EXPECT_EQ(h.capacity(), c.bucketCount) << "reserve(" << c.reserve << ")";
        EXPECT_EQ(h.dataPtr()->minimumBits, c.minimumBits) << "reserve(" << c.reserve << ")";
        // Filling up to the bucket count needs no growth.
        for (int k = 0; k < c.bucketCount; ++k)
            h.insert(k, k);
        EXPECT_EQ(h.capacity(), c.bucketCount) << "reserve(" << c.reserve << ")";
    }
}

TEST_F(HashTable, ReserveBelowTheSizeKeepsRoomForHalfTheEntries)
{
    ZvHash<int, int> h = hashOf<int>(range(0, 199));
    // 200 keys have outgrown 131 buckets and sit in the next class, 257.
    EXPECT_EQ(h.capacity(), 257);
    h.reserve(10); // minimum 4 bits, but 131 is the first class >= 200 / 2
    EXPECT_EQ(h.capacity(), 131);
    EXPECT_EQ(h.dataPtr()->minimumBits, 4);
    h = hashOf<int>(range(0, 199));
    // Squeezing ends in the same class as reserve(10): 67 buckets are fewer than half of 200
    // entries, 131 are enough. With the ten entries below, the smallest class remains.
    h.squeeze();
    EXPECT_EQ(h.capacity(), 131);
    h = hashOf<int>(range(0, 9));
    h.squeeze();
    EXPECT_EQ(h.capacity(), 17);
    EXPECT_EQ(keysInOrder(h), range(0, 9));
}

TEST_F(HashTable, InsertingAnExistingKeyReplacesTheValueInPlace)
{
    ZvHash<int, Shared> h;
    for (int k = 0; k < 17; ++k)
        h.insert(k, Shared(k));
    ASSERT_EQ(h.capacity(), 17); // full: one more key would grow it
    // Remembers the node's address, as replacing a value must reuse the node and not unlink it and
    // make a new one.
    const ZvHashData::Node *node = h.constFind(5).i;
    // The table is full, so this fails if growth is decided before the key has been looked up.
    auto it = h.insert(5, Shared(50));
    EXPECT_EQ(it.i, node);
    EXPECT_EQ(h.value(5).value(), 50);
    h[6] = Shared(60);
    EXPECT_EQ(h.constFind(6).value().value(), 60);
    EXPECT_EQ(h.size(), 17);
    EXPECT_EQ(h.capacity(), 17);
    // operator[] on an absent key inserts a default value. This is the 18th entry, so the table
    // grows although nothing is assigned.
    h[17];
    EXPECT_EQ(h.capacity(), 37);
    EXPECT_EQ(h.value(17).value(), 0);
}

// How the bucket count changes while keys are removed one by one.
TEST_F(HashTable, RemovalsShrinkAndErasuresNever)
{
    enum Method { Remove, Take, Erase };
    struct Transition
    {
        int size;
        int bucketCount;
        // The comparison of the two vectors at the end of the test needs this operator.
        bool operator==(const Transition &) const = default;
    };
    struct Case
    {
        const char *what;
        int reserve; // 0: none
        int fill;
        Method method;
        int filledBuckets;
        std::vector<Transition> transitions;
    };
    // reserve(100) sets the floor at 131 buckets and reserve(32) at 37, so those tables never
    // shrink. reserve(40) sets it at 67: the first shrink from 257 lands there and no second one
    // follows.
    const Case cases[] = {
        { "remove from 37 buckets", 0, 37, Remove, 37, { { 4, 17 } } },
        { "take from 37 buckets", 0, 37, Take, 37, { { 4, 17 } } },
        { "erase from 37 buckets", 0, 37, Erase, 37, {} },
        { "remove from 257 buckets", 0, 200, Remove, 257, { { 32, 67 }, { 8, 17 } } },
        { "erase from 257 buckets", 0, 200, Erase, 257, {} },
        { "remove after reserve(100)", 100, 100, Remove, 131, {} },
        { "remove after reserve(32)", 32, 37, Remove, 37, {} },
        { "remove after reserve(40)", 40, 200, Remove, 257, { { 32, 67 } } },
    };
    for (const Case &c : cases) {
        ZvHash<int, int> h;
        if (c.reserve)
            h.reserve(c.reserve);
        for (int k = 0; k < c.fill; ++k)
            h.insert(k, k);
        EXPECT_EQ(h.capacity(), c.filledBuckets) << c.what;
        std::vector<Transition> seen;
        for (int k = 0; k < c.fill; ++k) {
            const int before = h.capacity();
            switch (c.method) {
            case Remove:
                EXPECT_EQ(h.remove(k), 1);
                break;
            case Take:
                EXPECT_EQ(h.take(k), k);
                break;
            case Erase:
                h.erase(h.constFind(k));
                break;
            }
            // Records the size after the removal that changed the bucket count, so { 4, 17 } means
            // that the drop to 4 entries led to 17 buckets.
            if (h.capacity() != before)
                seen.push_back({ h.size(), h.capacity() });
        }
        EXPECT_TRUE(h.isEmpty());
        EXPECT_EQ(seen, c.transitions) << c.what;
    }
}

TEST_F(HashTable, RemovingAnAbsentKey)
{
    ZvHash<int, int> h;
    EXPECT_EQ(h.remove(3), 0);
    EXPECT_EQ(h.dataPtr(), sharedNull()) << "an empty table is not detached";
    h = hashOf<int>({ 1, 2 });
    // The copy keeps the old data alive, so a detach of h shows as a different pointer.
    ZvHash<int, int> copy = h;
    EXPECT_EQ(h.remove(3), 0);
    EXPECT_NE(h.dataPtr(), copy.dataPtr()) << "a non-empty table is detached even so";
    EXPECT_TRUE(h.isDetached());
    EXPECT_EQ(keysInOrder(h), keysInOrder(copy));
}

// ---- iteration order with seed 0 ----

TEST_F(HashTable, IterationOrderOfIntegerKeys)
{
    struct Case
    {
        std::vector<int> inserted;
        std::vector<int> order;
        int bucketCount;
    };
    // These 17 keys exactly fill 17 buckets. 38 % 17 is 4, and 38 is inserted before 4, so it
    // comes first in that bucket.
    std::vector<int> beforeGrowth = { 38, 1 };
    for (int k = 2; k <= 16; ++k)
        beforeGrowth.push_back(k);
    std::vector<int> afterGrowth = beforeGrowth;
    afterGrowth.push_back(100);
    std::vector<int> orderBefore = { 1, 2, 3, 38 };
    for (int k = 4; k <= 16; ++k)
        orderBefore.push_back(k);
    // In 37 buckets 38 moves to bucket 1 behind key 1, while 2 to 16 keep buckets of their own.
    // The 18th key, 100, falls in bucket 26 and ends the list.
    std::vector<int> orderAfter = { 1, 38 };
    for (int k = 2; k <= 16; ++k)
        orderAfter.push_back(k);
    orderAfter.push_back(100);

    const Case cases[] = {
        // by bucket (key % 17), then in insertion order within a bucket
        { { 17, 0, 34, 1, 18 }, { 17, 0, 34, 1, 18 }, 17 },
        { { 5, 3, 20, 1 }, { 1, 3, 20, 5 }, 17 },
        { { 16, 33, -1 }, { -1, 16, 33 }, 17 }, // -1 hashes to 0xffffffff, a multiple of 17
        { beforeGrowth, orderBefore, 17 },
        // growing visits the old buckets in order: 1 (bucket 1) comes before 38 (old bucket 4)
        { afterGrowth, orderAfter, 37 },
    };
    for (const Case &c : cases) {
        ZvHash<int, int> h = hashOf<int>(c.inserted);
        EXPECT_EQ(keysInOrder(h), c.order);
        EXPECT_EQ(h.capacity(), c.bucketCount);
        std::vector<int> values;
        for (int v : h) // range-for yields the values in the same order
            values.push_back(v);
        EXPECT_EQ(values, c.order);
        // hashOf stores each key's number as its value, so both lists must agree element by
        // element, in content and in order.
        EXPECT_EQ(h.keys(), ZvList<int>(h.values()));
    }
}

TEST_F(HashTable, IterationOrderOfStringAndWideKeys)
{
    ZvHash<ZvString, int> strings;
    for (const char *s : { "a", "b", "ab", "ba", "" })
        strings.insert(ZvString(s), 0);
    // hashes 97, 98, 3105, 3135, 0: buckets 12, 13, 11, 7, 0
    const std::vector<ZvString> stringOrder = { ZvString(""), ZvString("ba"), ZvString("ab"), ZvString("a"),
                                                ZvString("b") };
    EXPECT_EQ(keysInOrder(strings), stringOrder);

    ZvHash<ZvByteArray, int> collisions;
    for (const char *s : { "d", "BB", "C#", "Aa" })
        collisions.insert(ZvByteArray(s), 0);
    // "BB", "C#" and "Aa" all hash to 2112 (bucket 4); "d" is bucket 15
    const std::vector<ZvByteArray> collisionOrder = { ZvByteArray("BB"), ZvByteArray("C#"), ZvByteArray("Aa"),
                                                      ZvByteArray("d") };
    EXPECT_EQ(keysInOrder(collisions), collisionOrder);
    EXPECT_TRUE(collisions.contains(ZvByteArray("C#")));
    EXPECT_FALSE(collisions.contains(ZvByteArray("D\x02"))); // same hash, another key

    ZvHash<zvint64, int> wide;
    // 2^32 and 2 both hash to 2 and share a bucket, where the first inserted comes first; key 1
    // lies in the bucket before them.
    for (zvint64 k : { zvint64(1) << 32, zvint64(2), zvint64(1) })
        wide.insert(k, 0);
    EXPECT_EQ(keysInOrder(wide), (std::vector<zvint64>{ 1, zvint64(1) << 32, 2 }));
}

TEST_F(HashTable, CopiesAndTwinsIterateAlike)
{
    std::mt19937 rng(3);
    std::vector<int> keys;
    for (int i = 0; i < 300; ++i)
        keys.push_back(int(rng() % 5000));
    // Same keys, same insertion order, same seed: the two tables own separate data and still must
    // iterate alike.
    ZvHash<int, int> a = hashOf<int>(keys);
    ZvHash<int, int> b = hashOf<int>(keys);
    EXPECT_NE(a.dataPtr(), b.dataPtr());
    EXPECT_EQ(keysInOrder(a), keysInOrder(b));
    ZvHash<int, int> copy = a;
    EXPECT_EQ(copy.dataPtr(), a.dataPtr());
    // Detaching copies the nodes into the same layout. Order, bucket count and the reserved
    // minimum all have to survive it.
    copy.detach();
    EXPECT_NE(copy.dataPtr(), a.dataPtr());
    EXPECT_EQ(keysInOrder(copy), keysInOrder(a));
    EXPECT_EQ(copy.capacity(), a.capacity());
    EXPECT_EQ(copy.dataPtr()->minimumBits, a.dataPtr()->minimumBits);
    EXPECT_TRUE(copy == a);
}

// ---- hashing and comparing only when needed ----

struct CountedKey
{
    int v;
    // Both counters are shared by all keys and grow with each call, so a test resets them before
    // it counts.
    static inline int hashes = 0;
    static inline int comparisons = 0;
    bool operator==(const CountedKey &o) const
    {
        ++comparisons;
        return v == o.v;
    }
};
// Lies in the namespace of CountedKey, so the hash template finds it by argument-dependent lookup.
uint zvHash(const CountedKey &k, uint seed)
{
    ++CountedKey::hashes;
    return uint(k.v) ^ seed;
}

TEST_F(HashTable, HashesAreStoredAndKeysComparedOnlyOnEqualHashes)
{
    CountedKey::hashes = 0;
    ZvHash<CountedKey, int> h;
    EXPECT_EQ(h.value({ 1 }), 0);
    EXPECT_FALSE(h.contains({ 1 }));
    EXPECT_EQ(h.constFind({ 1 }), h.constEnd());
    EXPECT_EQ(h.remove({ 1 }), 0);
    EXPECT_EQ(CountedKey::hashes, 0) << "reads of an empty table never hash";
    EXPECT_EQ(h.dataPtr(), sharedNull()) << "nor detach";
    // Creates buckets although there are no entries. From here a lookup has to hash the key, which
    // makes the first call counted below.
    h.reserve(0);
    EXPECT_FALSE(h.contains({ 1 }));
    EXPECT_EQ(CountedKey::hashes, 1);
    // Drops the buckets again; the find that follows creates a header without any, and neither
    // lookup may hash.
    h.clear();
    h.find({ 1 }); // detached, no buckets
    EXPECT_FALSE(h.contains({ 1 }));
    EXPECT_EQ(CountedKey::hashes, 1) << "a table without buckets needs no hash";

    // One hash for each of the 200 insertions brings the count from 1 to 201, although the table
    // grows several times on the way.
    for (int k = 0; k < 200; ++k)
        h.insert({ k }, k);
    EXPECT_EQ(CountedKey::hashes, 201) << "growing rehashes from the stored values";
    ZvHash<CountedKey, int> copy = h;
    // Detaches a shared table and replaces the value of an existing key: one more hash for the key
    // looked up, none for the nodes copied.
    copy.insert({ 3 }, 30);
    EXPECT_EQ(CountedKey::hashes, 202) << "a copy keeps the stored values";

    ZvHash<CountedKey, int> chain;
    for (int k : { 0, 17, 34 }) // one bucket, three hashes
        chain.insert({ k }, k);
    // 34 is compared with its own entry alone, as 0 and 17 have other hashes. 51 falls in the same
    // bucket 0 but matches no stored hash, so the total stays at 1.
    CountedKey::comparisons = 0;
    EXPECT_TRUE(chain.contains({ 34 }));
    EXPECT_FALSE(chain.contains({ 51 }));
    EXPECT_EQ(CountedKey::comparisons, 1);
}

// ---- erase, take, find and sharing ----

TEST_F(HashTable, EraseRemovesTheDesignatedNodeSharedOrNot)
{
    std::vector<int> keys;
    // 101 is prime, so the 40 products give 40 different keys.
    for (int k = 0; k < 40; ++k)
        keys.push_back((k * 37) % 101); // several nodes per chain
    const ZvHash<int, Shared> source = hashOf<Shared>(keys);
    const std::vector<int> order = keysInOrder(source);
    for (size_t pos = 0; pos < order.size(); ++pos) {
        for (bool shared : { false, true }) {
            // Copying shares the data. Unless detached here, the table has to be copied inside
            // erase, which must then find the matching node in the copy, since the iterator still
            // points into the shared one.
            ZvHash<int, Shared> h = source;
            if (!shared)
                h.detach();
            auto it = h.constBegin();
            for (size_t i = 0; i < pos; ++i)
                ++it;
            auto next = h.erase(it);
            std::vector<int> expected = order;
            expected.erase(expected.begin() + long(pos));
            EXPECT_EQ(keysInOrder(h), expected) << "position " << pos << (shared ? ", shared" : "");
            // erase returns the position after the removed node, which may be in a later bucket;
            // for the last node it is the end.
            if (pos + 1 < order.size())
                EXPECT_EQ(next.key(), order[pos + 1]);
            else
                EXPECT_EQ(next, h.end());
            EXPECT_EQ(keysInOrder(source), order) << "the other owner keeps everything";
        }
    }
}

TEST_F(HashTable, EraseOfTheEndChangesNothing)
{
    ZvHash<int, int> h = hashOf<int>({ 1, 2 });
    ZvHash<int, int> copy = h;
    auto it = h.erase(h.constEnd());
    EXPECT_EQ(it, h.constEnd());
    EXPECT_EQ(h.dataPtr(), copy.dataPtr()) << "erasing the end does not detach";
    EXPECT_EQ(h.size(), 2);
}

TEST_F(HashTable, LookupsTakeAndWrites)
{
    ZvHash<ZvString, Shared> h;
    h.insert(ZvString("one"), Shared(1));
    h.insert(ZvString("two"), Shared(2));
    h[ZvString("three")] = Shared(3);
    // The const reference selects the const operator[], which returns a default value for an
    // absent key instead of inserting it.
    const ZvHash<ZvString, Shared> &c = h;
    EXPECT_EQ(c[ZvString("two")].value(), 2);
    EXPECT_EQ(c[ZvString("four")].value(), 0);
    EXPECT_EQ(c.size(), 3) << "the const operator[] inserts nothing";
    EXPECT_EQ(h.value(ZvString("four"), Shared(9)).value(), 9);

    // Shares the data, so that the writes through h that follow would show in copy if they failed
    // to detach.
    ZvHash<ZvString, Shared> copy = h;
    h.find(ZvString("one")).value() = Shared(10);
    EXPECT_EQ(h.value(ZvString("one")).value(), 10);
    EXPECT_EQ(copy.value(ZvString("one")).value(), 1) << "find detaches before handing out a writable iterator";
    EXPECT_EQ(h.find(ZvString("none")), h.end());

    EXPECT_EQ(h.take(ZvString("two")).value(), 2);
    // The key is already gone, so take returns a default-constructed value, 0.
    EXPECT_EQ(h.take(ZvString("two")).value(), 0);
    EXPECT_FALSE(h.contains(ZvString("two")));
    EXPECT_TRUE(copy.contains(ZvString("two")));
    EXPECT_EQ(h.size(), 2);

    // A key that is the node's own key outlives nothing it needs.
    EXPECT_EQ(h.remove(h.constBegin().key()), 1);
    EXPECT_EQ(h.size(), 1);
}

TEST_F(HashTable, EqualityIgnoresOrderAndLayout)
{
    ZvHash<int, int> a = hashOf<int>({ 1, 2, 3 });
    ZvHash<int, int> b;
    // Gives b 1031 buckets against 17 in a, and the keys go in by another order, so equality
    // cannot rest on walking both tables in step.
    b.reserve(1000);
    for (int k : { 3, 1, 2 })
        b.insert(k, k);
    EXPECT_TRUE(a == b);
    b[2] = 20;
    EXPECT_FALSE(a == b);
    b[2] = 2;
    b.insert(4, 4);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE((ZvHash<int, int>() == ZvHash<int, int>()));
    b.remove(4);
    b.remove(3);
    // Key 5 gets the value 3, the one that a stores under key 3. Sizes and values agree, so the
    // key alone must make the difference.
    b.insert(5, 3);
    EXPECT_FALSE(a == b) << "same size, a different key";
}

TEST_F(HashTable, CopyMoveAndClear)
{
    ZvHash<int, Shared> a = hashOf<Shared>({ 1, 2, 3 });
    ZvHash<int, Shared> b = a;
    EXPECT_EQ(b.dataPtr(), a.dataPtr());
    EXPECT_EQ(a.dataPtr()->ref.load(), 2);
    // The move passes on b's reference without taking another, and b falls back to the shared
    // empty header.
    ZvHash<int, Shared> c = std::move(b);
    EXPECT_EQ(b.dataPtr(), sharedNull());
    EXPECT_EQ(c.dataPtr(), a.dataPtr());
    ZvHash<int, Shared> &self = c;
    // Assigning a table to itself must not release the data before taking it again.
    c = self;
    EXPECT_EQ(c.size(), 3);
    // The data is shared with a, so clear gives up one reference and leaves the entries to a,
    // whose count returns to 1.
    c.clear();
    EXPECT_EQ(c.dataPtr(), sharedNull());
    EXPECT_EQ(a.dataPtr()->ref.load(), 1);
    EXPECT_EQ(a.size(), 3);
    b = a;
    b.insert(4, Shared(4));
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(b.size(), 4);
}

TEST_F(HashTable, OverAlignedNodes)
{
    ZvHash<int, Wide> h;
    for (int k = 0; k < 100; ++k)
        h.insert(k, Wide(k));
    EXPECT_EQ(h.dataPtr()->alignedNodes, 1u);
    // The address of each value must be a multiple of 32, which an ordinary allocation does not
    // guarantee.
    for (auto it = h.constBegin(); it != h.constEnd(); ++it)
        EXPECT_EQ(reinterpret_cast<zvuintptr>(&it.value()) % 32, 0u);
    ZvHash<int, Wide> copy = h;
    // Writing to the shared copy allocates a new header and new nodes, which must take over the
    // alignment flag.
    copy.insert(1000, Wide(1));
    EXPECT_EQ(copy.dataPtr()->alignedNodes, 1u);
    for (int k = 0; k < 100; k += 2)
        h.remove(k);
    EXPECT_EQ(h.value(51).v, 51);
}

// ---- sets ----

TEST_F(HashTable, SetsStoreKeysOnlyAndIterateLikeHashes)
{
    ZvSet<int> s;
    ZvHash<int, int> h;
    // 40, 6, 23 and 57 all fall in bucket 6 of 17, and 1 and 18 in bucket 1, so the order within
    // chains is tested too.
    for (int k : { 40, 6, 23, 57, 1, 18 }) {
        EXPECT_EQ(*s.insert(k), k);
        h.insert(k, 0);
    }
    // Inserting a present key returns its position and leaves the size at 6.
    EXPECT_EQ(*s.insert(6), 6);
    EXPECT_EQ(s.size(), 6);
    std::vector<int> setOrder;
    for (int k : s)
        setOrder.push_back(k);
    EXPECT_EQ(setOrder, keysInOrder(h));
    EXPECT_TRUE(s.contains(23));
    EXPECT_TRUE(s.remove(23));
    EXPECT_FALSE(s.remove(23));
    EXPECT_FALSE(s.contains(23));

    ZvSet<int> copy = s;
    auto next = copy.erase(copy.constFind(40)); // shared: detaches
    EXPECT_TRUE(s.contains(40));
    EXPECT_FALSE(copy.contains(40));
    EXPECT_EQ(next, copy.find(6)); // bucket 6 holds 40, 6, 57 in that order
    EXPECT_FALSE(copy == s);
    copy.insert(40);
    EXPECT_TRUE(copy == s);
    EXPECT_EQ(s.values().size(), 5);

    ZvSet<zvint64> wideSet;
    wideSet.insert(1);
    ZvHash<zvint64, zvint64> wideHash;
    wideHash.insert(1, 1);
    // A set's node holds the links and the key and spends no room on a value; the hash with the
    // same key type needs eight bytes more per node.
    EXPECT_EQ(wideSet.dataPtr()->nodeSize, int(sizeof(ZvHashData::Node) + sizeof(zvint64)));
    EXPECT_EQ(wideHash.dataPtr()->nodeSize, int(sizeof(ZvHashData::Node) + 2 * sizeof(zvint64)));

    s.reserve(100);
    EXPECT_EQ(s.capacity(), 131);
    // Clearing also gives up the 131 reserved buckets: the set is back on the shared empty header.
    s.clear();
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.dataPtr(), sharedNull());
}

// ---- against std::unordered_map, and against the table rules ----

template <typename K, typename V>
struct Config
{
    typedef K KeyType;
    typedef V ValueType;
};

template <typename C>
class HashDifferential : public HashTable
{
};
// The three pairs vary what can go wrong: counted values, string keys, and byte-array keys with
// many equal hashes together with over-aligned values.
typedef ::testing::Types<Config<int, Shared>, Config<ZvString, int>, Config<ZvByteArray, Wide>> DifferentialConfigs;
TYPED_TEST_SUITE(HashDifferential, DifferentialConfigs);

TYPED_TEST(HashDifferential, RandomOperations)
{
    typedef typename TypeParam::KeyType K;
    typedef typename TypeParam::ValueType V;
    typedef std::unordered_map<K, int, ZvHasher> Reference;

    // Applies the same random operation to ZvHash, to the reference map and to the model. The map
    // checks contents, the model checks order, bucket count and reserved minimum. Fixed seeds make
    // a failing step repeatable.
    for (unsigned seed : { 1u, 2u, 3u }) {
        std::mt19937 rng(seed);
        ZvHash<K, V> h;
        Reference ref;
        TableModel<K> model;
        ZvHash<K, V> snapshot;
        Reference snapshotRef;
        std::vector<K> snapshotOrder;

        auto check = [&](int step) {
            ASSERT_EQ(h.size(), int(ref.size())) << "step " << step;
            int n = 0;
            // Each key found must exist in the reference, and the number of steps must equal the
            // size, so a lost or repeated node shows up.
            for (auto it = h.constBegin(); it != h.constEnd(); ++it, ++n) {
                auto r = ref.find(it.key());
                ASSERT_NE(r, ref.end()) << "step " << step;
                EXPECT_EQ(Val<V>::value(it.value()), r->second) << "step " << step;
            }
            EXPECT_EQ(n, h.size()) << "step " << step;
            EXPECT_EQ(keysInOrder(h), model.order()) << "step " << step;
            EXPECT_EQ(h.capacity(), model.bucketCount()) << "step " << step;
            EXPECT_EQ(h.dataPtr()->minimumBits, model.minimumBits) << "step " << step;
            // A copy taken earlier never sees later writes.
            ASSERT_EQ(snapshot.size(), int(snapshotRef.size())) << "step " << step;
            for (const auto &[k, v] : snapshotRef)
                EXPECT_EQ(Val<V>::value(snapshot.value(k)), v) << "step " << step;
            EXPECT_EQ(keysInOrder(snapshot), snapshotOrder) << "step " << step;
        };
        // The snapshot shares its data with h, so the next write to h has to detach; the reference
        // and the order are real copies for later comparison.
        auto takeSnapshot = [&] {
            snapshot = h;
            snapshotRef = ref;
            snapshotOrder = keysInOrder(h);
        };

        for (int step = 0; step < 6000; ++step) {
            // Phases of growth and decay, so that tables both grow and shrink.
            const bool growing = (step / 700) % 2 == 0;
            // The key range widens from 40 to 640 over the run. Small ranges hit existing keys
            // often, larger ones make the table grow further.
            const int keyRange = 40 + (step / 1400) * 150;
            const K key = Key<K>::make(int(rng() % unsigned(keyRange)));
            const int value = int(rng() % 1000);
            const unsigned op = rng() % 100;
            if (op < (growing ? 45u : 20u)) {
                h.insert(key, Val<V>::make(value));
                ref[key] = value;
                model.insert(key);
            } else if (op < 55) {
                h[key] = Val<V>::make(value);
                ref[key] = value;
                model.insert(key);
            } else if (op < 72) {
                // The reference reports 0 or 1 removed entries, which is what remove must return.
                const int expected = int(ref.erase(key));
                EXPECT_EQ(h.remove(key), expected) << "step " << step;
                model.removeByKey(key);
            } else if (op < 82) {
                auto r = ref.find(key);
                // For an absent key take returns a default value, which reads as 0.
                const int expected = r == ref.end() ? 0 : r->second;
                EXPECT_EQ(Val<V>::value(h.take(key)), expected) << "step " << step;
                if (r != ref.end()) {
                    ref.erase(r);
                    model.removeByKey(key);
                }
            } else if (op < 94) {
                // An empty table has no position to erase, and the modulus below would divide by
                // zero.
                if (h.isEmpty())
                    continue;
                if (rng() % 2)
                    takeSnapshot(); // erase on a shared table
                // Listed before the erase, since it supplies both the position to hit and the key
                // expected next.
                const std::vector<K> order = keysInOrder(h);
                const size_t pos = rng() % order.size();
                auto it = h.constBegin();
                for (size_t i = 0; i < pos; ++i)
                    ++it;
                auto next = h.erase(it);
                if (pos + 1 < order.size())
                    EXPECT_TRUE(next.key() == order[pos + 1]) << "step " << step;
                else
                    EXPECT_TRUE(next == h.end()) << "step " << step;
                ref.erase(order[pos]);
                // unlink rather than removeByKey, because erasing through an iterator never
                // changes the bucket count.
                model.unlink(order[pos]);
            } else if (op < 97) {
                takeSnapshot();
            } else if (op < 99) {
                const int n = int(rng() % 300);
                h.reserve(n);
                model.reserve(n);
            } else if (rng() % 4 == 0) {
                h.clear();
                ref.clear();
                // A fresh model also forgets the reserved minimum, as clear does.
                model = TableModel<K>();
            }
            if (step % 50 == 0) {
                check(step);
                // A failed ASSERT inside the lambda returns from the lambda alone, so the test
                // itself has to stop here.
                if (this->HasFatalFailure())
                    return;
            }
        }
        check(-1);
    }
}

// ---- misuse ----

using HashDeathTest = ::testing::Test;

TEST_F(HashDeathTest, ForeignIteratorsAndSteppingPastTheEnd)
{
    ZvHash<int, int> h = hashOf<int>({ 1, 2, 3 });
    // Holds equal keys in nodes of its own. An iterator is judged by the table it belongs to, not
    // by the key it points at.
    ZvHash<int, int> other = hashOf<int>({ 1, 2, 3 });
    EXPECT_DEATH(h.erase(other.constFind(2)),
                 assertFailure("ZvHash::erase", "The specified iterator argument 'it' is invalid",
                               "corelib/tools/zvhash.h"));
    // The end of another table is rejected as well, whereas erasing a table's own end does
    // nothing.
    EXPECT_DEATH(h.erase(other.constEnd()),
                 assertFailure("ZvHash::erase", "The specified iterator argument 'it' is invalid",
                               "corelib/tools/zvhash.h"));
    auto end = h.constEnd();
    EXPECT_DEATH(++end, assertFailure("ZvHash", "Iterating beyond end()", "corelib/tools/zvhash.cpp"));
    auto nullEnd = ZvHash<int, int>().constEnd();
    EXPECT_DEATH(nullEnd++, assertFailure("ZvHash", "Iterating beyond end()", "corelib/tools/zvhash.cpp"));
}

TEST(ZvHashFunctionsTest, NameHashAndViewHash)
{
    const ZvChar ab[] = { ZvChar('A'), ZvChar('B') };
    EXPECT_EQ(zvNameHash(ab, 0, 0), 0u);
    EXPECT_EQ(zvNameHash(ab, 1, 0), 0x41u);
    // Each unit shifts the hash by four bits before it is added: 0x41 * 16 + 0x42 = 0x452.
    EXPECT_EQ(zvNameHash(ab, 2, 0), 0x452u);
    // From the eighth unit on, bits 28-31 come back at 5-8 (shift 23) and the
    // top is cleared at every unit, so names that share their last eight
    // units still differ.
    const struct
    {
        const char *name;
        uint hash;
    } longNames[] = {
        { "abcdefgh", 0x89ab038u },
        { "file_icon.png", 0x4643d07u },
        { "main_icon.png", 0x161dd07u },
        { "icons/app_icon.png", 0xac60907u },
    };
    // For "abcdefgh" the last unit turns 0x789ab07 into 0x789ab070 + 0x68 = 0x789ab0d8. Its top
    // digit 7 comes back as 0xe0, changing 0xd8 to 0x38, and is then cleared, which leaves
    // 0x89ab038.
    for (const auto &c : longNames) {
        const ZvString name = ZvString::fromLatin1(c.name);
        EXPECT_EQ(zvNameHash(name.unicode(), size_t(name.size()), 0), c.hash) << c.name;
    }

    EXPECT_EQ(zvHash(ZvStringView(), 1234u), 1234u);
    const ZvString s = ZvString::fromLatin1("xyz");
    EXPECT_EQ(zvHash(ZvStringView(s), 7u), ((7u * 31u + 'x') * 31u + 'y') * 31u + 'z');
    // A view and the string it covers must hash alike, also with a seed.
    EXPECT_EQ(zvHash(ZvStringView(s), 7u), zvHash(s, 7u));
}

TEST(ZvHashFunctionsTest, GlobalSeedIsFixedAtZeroByFirstUse)
{
    // The test environment never forces a seed.
    EXPECT_EQ(zvGlobalZvHashSeed(), 0);
    // Comes after the public call above, which settles the seed; read before any choice, this
    // function would give -1.
    EXPECT_EQ(VelaPrivate::globalZvHashSeed(), 0);
}

} // namespace

// unite puts the other hash's entries before equal keys: a look-up then
// finds the other hash's value, and nothing of this hash is lost.
TEST(HashUniteTest, OtherEntriesComeFirst)
{
    ZvHash<ZvByteArray, ZvByteArray> gadgets;
    gadgets.insert("Point", "app::Point");
    gadgets.insert("Shared", "gadget::Shared");
    ZvHash<ZvByteArray, ZvByteArray> objects;
    objects.insert("Shared", "object::Shared");
    objects.insert("Widget", "app::Widget");
    // A hundred more entries make the table grow during the union, so the two "Shared" entries
    // must also keep their order when nodes move.
    for (int i = 0; i < 100; ++i)
        objects.insert(ZvByteArray::number(i), ZvByteArray::number(i * 2));
    // Shares the data of gadgets, so unite has to detach before it adds anything.
    const ZvHash<ZvByteArray, ZvByteArray> before = gadgets;
    gadgets.unite(objects);
    // "Shared" is counted twice: 2 entries here and 102 from objects give 104, not 103.
    EXPECT_EQ(gadgets.size(), 2 + 102);
    EXPECT_EQ(gadgets.value("Shared"), ZvByteArray("object::Shared"));
    EXPECT_EQ(gadgets.value("Point"), ZvByteArray("app::Point"));
    EXPECT_EQ(gadgets.value("57"), ZvByteArray("114"));
    EXPECT_EQ(before.size(), 2); // the copy was not touched
    int shared = 0;
    for (auto it = gadgets.constBegin(); it != gadgets.constEnd(); ++it)
        shared += it.key() == "Shared";
    EXPECT_EQ(shared, 2);
    // remove takes out every entry with the key and returns how many there were.
    EXPECT_EQ(gadgets.remove("Shared"), 2);

    // With itself: every entry twice.
    ZvHash<int, int> self;
    self.insert(1, 10);
    self.insert(2, 20);
    // Source and target are the same table here, so the entries being added must not be visited
    // again, or the size would pass 4.
    self.unite(self);
    EXPECT_EQ(self.size(), 4);
    EXPECT_EQ(self.value(2), 20);
    ZvHash<int, int> empty;
    EXPECT_EQ(empty.unite(ZvHash<int, int>()).size(), 0);
}
