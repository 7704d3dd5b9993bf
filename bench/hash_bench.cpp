// The hash and the ordered map against their nearest standard equivalents, run
// in pairs; a table of time ratios (ours / standard) is printed at the end.
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvhash.h"
#include "tools/zvmap.h"

#include "benchpairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Distinct keys in a fixed random order, and the same keys shuffled again for lookups.
std::vector<int> intKeys(int n)
{
    // The fixed seed gives the same sequence on each run, and a longer request starts with the
    // keys of a shorter one: intKeys(2000) begins with the 1000 keys of intKeys(1000).
    std::mt19937 rng(42);
    std::set<int> seen;
    std::vector<int> keys;
    while (int(keys.size()) < n) {
        // The mask clears the top bit, so a key is never negative and the conversion to int cannot
        // overflow.
        const int k = int(rng() & 0x7fffffff);
        // A repeated draw is dropped and drawn again, so the result holds n distinct keys in the
        // order they were drawn, not sorted as in the set.
        if (seen.insert(k).second)
            keys.push_back(k);
    }
    return keys;
}

// Taken by value, so the caller's order stays as it was; lookupN still needs that order for
// inserting.
std::vector<int> shuffled(std::vector<int> v)
{
    std::shuffle(v.begin(), v.end(), std::mt19937(7));
    return v;
}

// Identifier-like texts of 8 to 20 characters.
std::string keyText(int k)
{
    // For example 7 gives "item_7_value" and 9, a multiple of 3, gives "item_9". Distinct numbers
    // give distinct texts, so a container of n text keys really has n entries.
    return "item_" + std::to_string(k) + (k % 3 ? "_value" : "");
}

// Turns one id into whichever key type the container under test uses. The choice is made at
// compile time, and a type that matches none of the named ones must be constructible from
// std::string.
template <typename K>
K makeKey(int k)
{
    if constexpr (std::is_same_v<K, int>) {
        return k;
    } else if constexpr (std::is_same_v<K, ZvString>) {
        return ZvString(keyText(k).c_str());
    } else if constexpr (std::is_same_v<K, std::u16string>) {
        const std::string s = keyText(k);
        // Widens char by char, which is correct here because keyText produces ASCII.
        return std::u16string(s.begin(), s.end());
    } else if constexpr (std::is_same_v<K, ZvByteArray>) {
        const std::string s = keyText(k);
        return ZvByteArray(s.c_str(), int(s.size()));
    } else {
        return keyText(k);
    }
}

template <typename K>
std::vector<K> makeKeys(const std::vector<int> &ids)
{
    std::vector<K> out;
    out.reserve(ids.size());
    for (int id : ids)
        out.push_back(makeKey<K>(id));
    return out;
}

// One container interface over ours and the standard ones.
template <typename C>
void put(C &c, const typename C::key_type &k, int v)
{
    // The presence of constFind tells our containers from the standard ones at compile time, so
    // the branch costs nothing in the timed loop.
    if constexpr (requires { c.constFind(k); })
        c.insert(k, v);
    else
        c.insert_or_assign(k, v);
}

template <typename C>
int get(const C &c, const typename C::key_type &k)
{
    if constexpr (requires { c.constFind(k); }) {
        auto it = c.constFind(k);
        // An absent key counts as 0. The first key inserted also has the value 0, so the result
        // cannot tell a hit from a miss; callers merely add it up.
        return it == c.constEnd() ? 0 : it.value();
    } else {
        auto it = c.find(k);
        return it == c.end() ? 0 : it->second;
    }
}

// Builds a container of n entries from nothing, once per iteration.
template <typename C>
void insertN(benchmark::State &state)
{
    typedef typename C::key_type K;
    const int n = int(state.range(0));
    // Built ahead of the timed loop, so making the key texts is not measured, while storing them
    // in the container is.
    const std::vector<K> keys = makeKeys<K>(intKeys(n));
    for (auto _ : state) {
        // Declared inside the loop, so the time of an iteration covers filling the container and
        // destroying it again.
        C c;
        int v = 0;
        for (const K &k : keys)
            put(c, k, v++);
        // Exposing the address and then clobbering memory keeps the optimiser from dropping the
        // insertions into a container that is never read.
        benchmark::DoNotOptimize(&c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Looks every key of a built container up, in another order than inserted.
template <typename C>
void lookupN(benchmark::State &state)
{
    typedef typename C::key_type K;
    const int n = int(state.range(0));
    const std::vector<int> ids = intKeys(n);
    const std::vector<K> keys = makeKeys<K>(ids);
    // The probes are built anew from the ids, so a text probe is a separate object from the stored
    // key and has to be found by its content.
    const std::vector<K> probes = makeKeys<K>(shuffled(ids));
    C c;
    int v = 0;
    for (const K &k : keys)
        put(c, k, v++);
    for (auto _ : state) {
        long sum = 0;
        for (const K &k : probes)
            sum += get(c, k);
        // The sum has no meaning of its own; consuming it keeps the lookups from being optimised
        // away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Looks up keys that are absent.
template <typename C>
void missN(benchmark::State &state)
{
    typedef typename C::key_type K;
    const int n = int(state.range(0));
    // Twice as many distinct ids as needed: with n = 1000 the first 1000 are inserted and the
    // other 1000 are probed, so no probe can hit.
    const std::vector<int> ids = intKeys(2 * n);
    const std::vector<K> keys = makeKeys<K>(std::vector<int>(ids.begin(), ids.begin() + n));
    const std::vector<K> probes = makeKeys<K>(std::vector<int>(ids.begin() + n, ids.end()));
    C c;
    int v = 0;
    for (const K &k : keys)
        put(c, k, v++);
    for (auto _ : state) {
        long sum = 0;
        for (const K &k : probes)
            sum += get(c, k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Ours and the standard type are paired by kind of key; makeKey picks the key form from key_type,
// so both sides get keys made from the same ids.
typedef ZvHash<int, int> IntHash;
typedef std::unordered_map<int, int> StdIntHash;
typedef ZvHash<ZvString, int> StringHash;
typedef std::unordered_map<std::u16string, int> StdStringHash;
typedef ZvMap<int, int> IntMap;
typedef std::map<int, int> StdIntMap;
typedef ZvMap<ZvByteArray, int> BytesMap;
typedef std::map<std::string, int> StdBytesMap;

const std::vector<benchpairs::SizedPair> &pairs()
{
    // An entry is the label, our benchmark, the standard one and the container sizes. Our function
    // comes first, in the same order as the label names them.
    static const std::vector<benchpairs::SizedPair> all = {
        { "insert ZvHash<int> vs unordered_map<int>", insertN<IntHash>, insertN<StdIntHash>, { 1000, 100000 } },
        { "lookup ZvHash<int> vs unordered_map<int>", lookupN<IntHash>, lookupN<StdIntHash>, { 1000, 100000 } },
        { "miss ZvHash<int> vs unordered_map<int>", missN<IntHash>, missN<StdIntHash>, { 1000, 100000 } },
        { "insert ZvHash<ZvString> vs unordered_map<u16string>", insertN<StringHash>, insertN<StdStringHash>,
          { 1000, 100000 } },
        { "lookup ZvHash<ZvString> vs unordered_map<u16string>", lookupN<StringHash>, lookupN<StdStringHash>,
          { 1000, 100000 } },
        { "miss ZvHash<ZvString> vs unordered_map<u16string>", missN<StringHash>, missN<StdStringHash>,
          { 1000, 100000 } },
        { "insert ZvMap<int> vs map<int>", insertN<IntMap>, insertN<StdIntMap>, { 1000, 100000 } },
        { "lookup ZvMap<int> vs map<int>", lookupN<IntMap>, lookupN<StdIntMap>, { 1000, 100000 } },
        { "insert ZvMap<ZvByteArray> vs map<string>", insertN<BytesMap>, insertN<StdBytesMap>, { 1000, 100000 } },
        { "lookup ZvMap<ZvByteArray> vs map<string>", lookupN<BytesMap>, lookupN<StdBytesMap>, { 1000, 100000 } },
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before any benchmark fills a hash, so that the whole run works with one fixed seed.
    zvSetGlobalZvHashSeed(0);
    // Registration has to precede the run, and printPairs below gets the same list, so the table
    // matches what was registered.
    benchpairs::registerPairs(pairs());
    benchpairs::Reporter reporter(benchpairs::Clock::Cpu);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    const benchpairs::PairTable table{ .labelTitle = "pair", .labelWidth = 56, .referenceTitle = "std (ns)",
                                       .timeWidth = 12, .decimals = 0, .ratioWidth = 7, .sizeWidth = 8 };
    benchpairs::printPairs(reporter, table, pairs());
    benchmark::Shutdown();
    return 0;
}
