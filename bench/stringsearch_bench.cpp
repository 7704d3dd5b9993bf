// ZvString::indexOf against std::u16string_view::find and the standard
// Boyer-Moore-Horspool searcher, with haystack and needle sizes on both sides of
// the points where indexOf switches algorithm (needles of 5 units, haystacks of
// 500). A table of time ratios (ours / standard) is printed at the end.
#include "text/zvstring.h"

#include "benchpairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Times three ways of finding a needle that sits at the end of a generated haystack, for a fixed
// list of shapes. main registers one benchmark per shape and Kind, and run builds the input,
// searches in the timed loop and checks the position found. benchName gives each pair its name
// both for registering and for looking up its time afterwards, so the closing table depends on it.
struct Shape
{
    int haystack;
    int needle;
};

const std::vector<Shape> &shapes()
{
    // main walks this list twice, once to register and once to print, so the table has the order
    // of the runs.
    static const std::vector<Shape> all = {
        {400, 4},    {400, 5},    {400, 6},    {400, 16},   {501, 5},     {501, 6},
        {4000, 5},   {4000, 6},   {4000, 16},  {4000, 64},  {100000, 5},  {100000, 6},
        {100000, 16}, {100000, 64}, {100000, 300},
    };
    return all;
}

// Lower-case letters with English-like frequencies; the needle sits at the
// very end, so every search reads the whole haystack.
struct Input
{
    std::u16string haystack;
    std::u16string needle;
};

Input makeInput(const Shape &shape)
{
    // A letter's share is the number of times it is repeated here. The sizeof - 1 below leaves out
    // the terminating zero.
    static const char letters[] = "eeeeeeetttttaaaaooooiiiinnnnsssshhhrrrddllcumwfgypbvk ";
    // The seed depends on the shape alone, so all three kinds search identical text.
    std::mt19937 rng(unsigned(shape.haystack * 31 + shape.needle));
    Input in;
    for (int i = 0; i < shape.needle; ++i)
        in.needle += char16_t(letters[rng() % (sizeof(letters) - 1)]);
    // For the shape {400, 5} this fills 395 units and the needle follows at 395. '#' is not among
    // the letters, so putting it over the last unit breaks a match that has just formed.
    while (int(in.haystack.size()) < shape.haystack - shape.needle) {
        in.haystack += char16_t(letters[rng() % (sizeof(letters) - 1)]);
        // Keep accidental early matches out.
        if (in.haystack.size() >= in.needle.size()
            && in.haystack.compare(in.haystack.size() - in.needle.size(), in.needle.size(), in.needle) == 0)
            in.haystack.back() = u'#';
    }
    in.haystack += in.needle;
    return in;
}

enum Kind { Ours, Find, Horspool };
// Indexed by Kind, so the order must follow the enum.
const char *const kindNames[] = {"ours", "u16string_view::find", "boyer_moore_horspool"};

void run(benchmark::State &state, Shape shape, Kind kind)
{
    const Input in = makeInput(shape);
    const ZvString hay(reinterpret_cast<const ZvChar *>(in.haystack.data()), int(in.haystack.size()));
    const ZvString needle(reinterpret_cast<const ZvChar *>(in.needle.data()), int(in.needle.size()));
    // The views point into in, which has to stay alive and unchanged through the loops.
    const std::u16string_view hayView(in.haystack);
    const std::u16string_view needleView(in.needle);
    const zvint64 expected = zvint64(in.haystack.size() - in.needle.size());
    zvint64 found = -1;
    switch (kind) {
    case Ours:
        for (auto _ : state) {
            found = hay.indexOf(needle);
            benchmark::DoNotOptimize(found);
        }
        break;
    case Find:
        for (auto _ : state) {
            found = zvint64(hayView.find(needleView));
            benchmark::DoNotOptimize(found);
        }
        break;
    case Horspool:
        for (auto _ : state) {
            // The searcher's setup is part of one search, as the table is for indexOf.
            const std::boyer_moore_horspool_searcher searcher(needleView.begin(), needleView.end());
            const auto it = std::search(hayView.begin(), hayView.end(), searcher);
            found = zvint64(it - hayView.begin());
            benchmark::DoNotOptimize(found);
        }
        break;
    }
    // Checked once after the loop, on the last result. found starts at -1, which no expected
    // position equals.
    if (found != expected)
        state.SkipWithError("wrong position");
    // Times 2 because a UTF-16 unit takes two bytes.
    state.SetBytesProcessed(state.iterations() * zvint64(in.haystack.size()) * 2);
}

std::string benchName(const Shape &s, Kind kind)
{
    // For example "indexOf/ours/haystack:400/needle:5".
    return std::string("indexOf/") + kindNames[kind] + "/haystack:" + std::to_string(s.haystack)
        + "/needle:" + std::to_string(s.needle);
}

// Only a label for the table. It repeats the switching points of indexOf and has to be changed
// with them: {501, 5} and {400, 6} give "hash", {501, 6} gives "Boyer-Moore".
const char *pathName(const Shape &s)
{
    if (s.needle == 1)
        return "scan";
    return s.haystack > 500 && s.needle > 5 ? "Boyer-Moore" : "hash";
}

} // namespace

int main(int argc, char **argv)
{
    for (const Shape &s : shapes()) {
        for (Kind kind : {Ours, Find, Horspool})
            benchmark::RegisterBenchmark(benchName(s, kind).c_str(), run, s, kind);
    }
    benchpairs::Reporter reporter(benchpairs::Clock::Cpu);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%8s %6s %-12s %12s %12s %12s %9s %9s\n", "haystack", "needle", "path", "ours (ns)",
                "find (ns)", "bmh (ns)", "ours/find", "ours/bmh");
    for (const Shape &s : shapes()) {
        const double *ours = reporter.find(benchName(s, Ours));
        const double *find = reporter.find(benchName(s, Find));
        const double *bmh = reporter.find(benchName(s, Horspool));
        // A benchmark that did not run, for instance because of a filter, has no time; its row is
        // left out.
        if (!ours || !find || !bmh)
            continue;
        std::printf("%8d %6d %-12s %12.0f %12.0f %12.0f %9.2f %9.2f\n", s.haystack, s.needle, pathName(s), *ours,
                    *find, *bmh, *ours / *find, *ours / *bmh);
    }
    benchmark::Shutdown();
    return 0;
}
