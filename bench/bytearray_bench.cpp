// Byte-array search, append and replace against their nearest standard
// equivalents: glibc memmem, std::string::append and a std::string
// find/replace loop. Each pair is printed with its ratio after the runs.
#include "text/zvbytearray.h"
#include "text/zvbytearraymatcher.h"

#include "benchpairs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Word-like text: letters and spaces, the kind of bytes the tools search.
std::string makeText(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, ' ');
    for (char &c : s) {
        const unsigned r = rng() % 32;
        c = r < 26 ? char('a' + r) : ' ';
    }
    return s;
}

// Uniformly random bytes except the needles' first byte 0x01.
std::string makeBinary(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, ' ');
    for (char &c : s) {
        c = char(rng() & 0xff);
        if (c == '\x01')
            c = '\x02';
    }
    return s;
}

// A haystack with the needle only at its very end: the search reads it all.
struct SearchCase
{
    std::string haystack;
    std::string needle;
};

SearchCase makeCase(bool binary, size_t haystackSize, size_t needleSize)
{
    SearchCase c;
    c.haystack = binary ? makeBinary(haystackSize, 1) : makeText(haystackSize, 1);
    c.needle = binary ? makeBinary(needleSize, 2) : makeText(needleSize, 2);
    c.needle[0] = '\x01'; // occurs nowhere else
    c.haystack.replace(haystackSize - needleSize, needleSize, c.needle);
    return c;
}

const SearchCase &searchCase(int id)
{
    static const std::vector<SearchCase> cases = {
        makeCase(false, 1 << 20, 1),  // 0: one-byte scan
        makeCase(false, 1 << 20, 16), // 1: Boyer-Moore, text
        makeCase(false, 1 << 20, 64), // 2: Boyer-Moore, long needle
        makeCase(true, 1 << 20, 16),  // 3: Boyer-Moore, binary
        makeCase(false, 1 << 20, 4),  // 4: rolling hash, short needle
        makeCase(false, 500, 16),     // 5: rolling hash, short haystack
    };
    return cases[size_t(id)];
}

void BM_zvFindByteArray(benchmark::State &state)
{
    const SearchCase &c = searchCase(int(state.range(0)));
    for (auto _ : state) {
        const int r = zvFindByteArray(c.haystack.data(), int(c.haystack.size()), 0, c.needle.data(),
                                      int(c.needle.size()));
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(c.haystack.size()));
}

void BM_ByteArrayIndexOf(benchmark::State &state)
{
    const SearchCase &c = searchCase(int(state.range(0)));
    const ZvByteArray hay = ZvByteArray::fromRawData(c.haystack.data(), int(c.haystack.size()));
    const ZvByteArray needle = ZvByteArray::fromRawData(c.needle.data(), int(c.needle.size()));
    for (auto _ : state) {
        const int r = hay.indexOf(needle);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(c.haystack.size()));
}

void BM_MatcherIndexIn(benchmark::State &state)
{
    const SearchCase &c = searchCase(int(state.range(0)));
    const ZvByteArray hay = ZvByteArray::fromRawData(c.haystack.data(), int(c.haystack.size()));
    const ZvByteArrayMatcher matcher(c.needle.data(), int(c.needle.size()));
    for (auto _ : state) {
        const int r = matcher.indexIn(hay);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(c.haystack.size()));
}

void BM_memmem(benchmark::State &state)
{
    const SearchCase &c = searchCase(int(state.range(0)));
    for (auto _ : state) {
        const void *r = memmem(c.haystack.data(), c.haystack.size(), c.needle.data(), c.needle.size());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(c.haystack.size()));
}

BENCHMARK(BM_zvFindByteArray)->DenseRange(0, 5);
BENCHMARK(BM_ByteArrayIndexOf)->DenseRange(0, 5);
BENCHMARK(BM_MatcherIndexIn)->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_memmem)->DenseRange(0, 5);

// ---- append ----

const char kChunk[] = "0123456789abcdef"; // 16 bytes

void BM_ByteArrayAppendChunk(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        ZvByteArray ba;
        for (int i = 0; i < count; ++i)
            ba.append(kChunk, 16);
        benchmark::DoNotOptimize(ba.constData());
    }
}

void BM_StdStringAppendChunk(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s.append(kChunk, 16);
        benchmark::DoNotOptimize(s.data());
    }
}

void BM_ByteArrayAppendChar(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        ZvByteArray ba;
        for (int i = 0; i < count; ++i)
            ba.append(char('a' + (i & 15)));
        benchmark::DoNotOptimize(ba.constData());
    }
}

void BM_StdStringAppendChar(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s.push_back(char('a' + (i & 15)));
        benchmark::DoNotOptimize(s.data());
    }
}

BENCHMARK(BM_ByteArrayAppendChunk)->Arg(64)->Arg(65536);
BENCHMARK(BM_StdStringAppendChunk)->Arg(64)->Arg(65536);
BENCHMARK(BM_ByteArrayAppendChar)->Arg(1 << 20);
BENCHMARK(BM_StdStringAppendChar)->Arg(1 << 20);

// ---- replace all ----

struct ReplaceCase
{
    const char *before;
    const char *after;
};
const ReplaceCase kReplaceCases[] = {
    { "the", "THE" },  // same size: in place
    { "the", "a" },    // shrinking: one compacting pass
    { "the", "those" }, // growing: batches from the back
};

const std::string &replaceText()
{
    // About one "the" per 40 bytes.
    static const std::string text = [] {
        std::string s = makeText(1 << 16, 3);
        for (size_t pos = 17; pos + 3 < s.size(); pos += 40)
            s.replace(pos, 3, "the");
        return s;
    }();
    return text;
}

void BM_ByteArrayReplaceAll(benchmark::State &state)
{
    const ReplaceCase &c = kReplaceCases[state.range(0)];
    const std::string &text = replaceText();
    const int bsize = int(strlen(c.before));
    const int asize = int(strlen(c.after));
    for (auto _ : state) {
        state.PauseTiming();
        ZvByteArray ba(text.data(), int(text.size()));
        state.ResumeTiming();
        ba.replace(c.before, bsize, c.after, asize);
        benchmark::DoNotOptimize(ba.constData());
    }
}

void BM_StdStringReplaceAll(benchmark::State &state)
{
    const ReplaceCase &c = kReplaceCases[state.range(0)];
    const std::string &text = replaceText();
    const size_t bsize = strlen(c.before);
    const size_t asize = strlen(c.after);
    for (auto _ : state) {
        state.PauseTiming();
        std::string s = text;
        state.ResumeTiming();
        for (size_t pos = s.find(c.before, 0, bsize); pos != std::string::npos;
             pos = s.find(c.before, pos + asize, bsize))
            s.replace(pos, bsize, c.after, asize);
        benchmark::DoNotOptimize(s.data());
    }
}

BENCHMARK(BM_ByteArrayReplaceAll)->DenseRange(0, 2);
BENCHMARK(BM_StdStringReplaceAll)->DenseRange(0, 2);

} // namespace

int main(int argc, char **argv)
{
    // Freeing one large block raises glibc's mmap threshold; after that the
    // growing blocks of every benchmark come from the heap alike, whatever
    // ran before them.
    void *volatile block = std::malloc(size_t(16) << 20);
    std::free(block);

    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;

    const benchpairs::NamedPair pairs[] = {
        { "one-byte scan (1 MiB)", "BM_zvFindByteArray/0", "BM_memmem/0" },
        { "one-byte scan via indexOf", "BM_ByteArrayIndexOf/0", "BM_memmem/0" },
        { "Boyer-Moore, 16-byte needle, text", "BM_zvFindByteArray/1", "BM_memmem/1" },
        { "Boyer-Moore via indexOf", "BM_ByteArrayIndexOf/1", "BM_memmem/1" },
        { "Boyer-Moore via matcher", "BM_MatcherIndexIn/1", "BM_memmem/1" },
        { "Boyer-Moore, 64-byte needle, text", "BM_zvFindByteArray/2", "BM_memmem/2" },
        { "Boyer-Moore, 16-byte needle, binary", "BM_zvFindByteArray/3", "BM_memmem/3" },
        { "rolling hash, 4-byte needle (1 MiB)", "BM_zvFindByteArray/4", "BM_memmem/4" },
        { "rolling hash, 500-byte haystack", "BM_zvFindByteArray/5", "BM_memmem/5" },
        { "append 16 bytes x 64", "BM_ByteArrayAppendChunk/64", "BM_StdStringAppendChunk/64" },
        { "append 16 bytes x 65536", "BM_ByteArrayAppendChunk/65536", "BM_StdStringAppendChunk/65536" },
        { "append one byte x 2^20", "BM_ByteArrayAppendChar/1048576", "BM_StdStringAppendChar/1048576" },
        { "replace all, same size", "BM_ByteArrayReplaceAll/0", "BM_StdStringReplaceAll/0" },
        { "replace all, shrinking", "BM_ByteArrayReplaceAll/1", "BM_StdStringReplaceAll/1" },
        { "replace all, growing", "BM_ByteArrayReplaceAll/2", "BM_StdStringReplaceAll/2" },
    };
    const benchpairs::PairTable table{ .labelTitle = "pair (ours / reference)", .labelWidth = 40,
                                       .referenceTitle = "reference (ns)", .timeWidth = 14, .decimals = 1,
                                       .ratioWidth = 8 };
    benchpairs::printPairs(reporter, table, pairs);
    benchmark::Shutdown();
    return 0;
}
