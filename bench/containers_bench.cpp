// The sequence containers against their nearest standard equivalents, run in
// pairs; a table of time ratios (ours / standard) is printed at the end.
#include "tools/zvlist.h"
#include "tools/zvvector.h"

#include "benchpairs.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The inner loops of both sides of a pair are otherwise placed wherever they
// fall; a loop that straddles a fetch boundary runs up to twice as slowly,
// which would measure the code layout instead of the containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("align-loops=32")
#endif

namespace {

// Turns an index into a distinct element. Pointers are made up from multiples of 8 (index 3 gives
// address 24) and must never be dereferenced. Strings hold the decimal digits, so with n = 100000
// they have at most five characters, short enough for the common standard libraries to store
// without a heap allocation.
template <typename T>
T makeValue(int i)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(std::intptr_t(i) * 8);
    else if constexpr (std::is_same_v<T, std::string>)
        return std::to_string(i);
    else
        return T(i);
}

// Reduces an element to an integer that iterateN can add up, which forces a read of each one. For
// a string this is the length, so its characters are not touched.
template <typename T>
std::uintptr_t weigh(const T &t)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::uintptr_t>(t);
    else if constexpr (std::is_same_v<T, std::string>)
        return t.size();
    else
        return std::uintptr_t(t);
}

// Builds a container of n elements from nothing, once per iteration.
template <typename C>
void appendN(benchmark::State &state)
{
    typedef typename C::value_type T;
    const int n = int(state.range(0));
    // The elements are prepared ahead of the timed loop, so both sides of a pair are charged for
    // copying them but not for makeValue, which formats a number for strings.
    std::vector<T> values;
    for (int i = 0; i < n; ++i)
        values.push_back(makeValue<T>(i));
    for (auto _ : state) {
        // Construction, growth without a reserve, and destruction all fall inside the iteration
        // and count towards the time.
        C c;
        for (const T &v : values)
            c.push_back(v);
        // Letting the address escape and then clobbering memory makes the compiler assume the
        // contents are read; otherwise it could drop the stores.
        benchmark::DoNotOptimize(&c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Reads every element of a built container.
template <typename C>
void iterateN(benchmark::State &state)
{
    typedef typename C::value_type T;
    const int n = int(state.range(0));
    C c;
    for (int i = 0; i < n; ++i)
        c.push_back(makeValue<T>(i));
    for (auto _ : state) {
        std::uintptr_t sum = 0;
        for (const T &v : c)
            sum += weigh(v);
        // Using the sum keeps the loop above from being removed as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Puts 0 to n-1 in front one at a time, so n = 3 ends as 2, 1, 0. The standard types are matched
// exactly as containers of int; any other type falls through to prepend() and must have it.
template <typename C>
void prependN(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        C c;
        for (int i = 0; i < n; ++i) {
            // Each insertion shifts everything already stored: 10,000 elements cost about 50
            // million moves, which grows with the square of n. The vector pair therefore stops at
            // 10,000 while the list pair goes on to 100,000.
            if constexpr (std::is_same_v<C, std::vector<int>>)
                c.insert(c.begin(), i);
            else if constexpr (std::is_same_v<C, std::deque<int>>)
                c.push_front(i);
            else
                c.prepend(i);
        }
        benchmark::DoNotOptimize(&c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// One list serves both registration and printing in main, so the table looks up the same labels
// and sizes that were run.
const std::vector<benchpairs::SizedPair> &pairs()
{
    static const std::vector<benchpairs::SizedPair> all = {
        { "append ZvVector<int> vs std::vector<int>", appendN<ZvVector<int>>, appendN<std::vector<int>>, { 1000, 100000 } },
        { "append ZvVector<std::string> vs std::vector<std::string>", appendN<ZvVector<std::string>>,
          appendN<std::vector<std::string>>, { 1000, 100000 } },
        { "iterate ZvVector<int> vs std::vector<int>", iterateN<ZvVector<int>>, iterateN<std::vector<int>>, { 1000, 100000 } },
        { "iterate ZvVector<std::string> vs std::vector<std::string>", iterateN<ZvVector<std::string>>,
          iterateN<std::vector<std::string>>, { 1000, 100000 } },
        { "append ZvList<int> vs std::deque<int>", appendN<ZvList<int>>, appendN<std::deque<int>>, { 1000, 100000 } },
        { "append ZvList<void*> vs std::deque<void*>", appendN<ZvList<void *>>, appendN<std::deque<void *>>, { 1000, 100000 } },
        { "iterate ZvList<int> vs std::deque<int>", iterateN<ZvList<int>>, iterateN<std::deque<int>>, { 1000, 100000 } },
        { "iterate ZvList<void*> vs std::deque<void*>", iterateN<ZvList<void *>>, iterateN<std::deque<void *>>, { 1000, 100000 } },
        { "prepend ZvVector<int> vs std::vector<int>::insert(begin)", prependN<ZvVector<int>>, prependN<std::vector<int>>,
          { 1000, 10000 } },
        { "prepend ZvList<int> vs std::deque<int>::push_front", prependN<ZvList<int>>, prependN<std::deque<int>>,
          { 1000, 100000 } },
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    // The pairs have to be registered before runBenchmarks, since there are no BENCHMARK macros
    // here to do it during static initialisation.
    benchpairs::registerPairs(pairs());
    benchpairs::Reporter reporter(benchpairs::Clock::Cpu);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    const benchpairs::PairTable table{ .labelTitle = "pair", .labelWidth = 62, .referenceTitle = "std (ns)",
                                       .timeWidth = 12, .decimals = 0, .ratioWidth = 7, .sizeWidth = 8 };
    benchpairs::printPairs(reporter, table, pairs());
    benchmark::Shutdown();
    return 0;
}
