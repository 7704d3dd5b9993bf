// zvCompress against zlib's compress2 called directly on the same 100 MB
// (text-like and random), and the whole gzip -6 process as a reference.
#include "benchpairs.h"
#include "tools/zvcompress.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// 104,857,600 bytes, which still fits the int length that BM_zvCompress passes on.
constexpr size_t Size = 100u << 20;

const std::vector<uchar> &textLike()
{
    // Built on the first call and then kept, so all three benchmarks compress identical bytes.
    // They call input() ahead of their timed loops, which keeps the generation out of the figures.
    static std::vector<uchar> data = [] {
        static const char *words[] = { "resource", "file", "alias=", "\"icon.png\"", "<resource>", "lang", "prefix",
                                       "compress", "threshold", "\n", "  ", "images/", "data", "=", "/>" };
        std::mt19937 rng(11);
        std::vector<uchar> v;
        v.reserve(Size);
        while (v.size() < Size) {
            // The 15 must equal the number of strings in words; a larger value would index past
            // the end of the array.
            const char *w = words[rng() % 15];
            // Testing the size for each character cuts the last word short if need be, so the data
            // ends at exactly Size bytes and stays within the reserved block.
            for (const char *c = w; *c && v.size() < Size; ++c)
                v.push_back(uchar(*c));
        }
        return v;
    }();
    return data;
}

const std::vector<uchar> &random()
{
    static std::vector<uchar> data = [] {
        std::mt19937 rng(12);
        std::vector<uchar> v(Size);
        for (uchar &b : v)
            b = uchar(rng());
        return v;
    }();
    return data;
}

const std::vector<uchar> &input(int which)
{
    return which == 0 ? textLike() : random();
}

void BM_zvCompress(benchmark::State &state)
{
    const std::vector<uchar> &in = input(int(state.range(0)));
    // The level -1 is the value of Z_DEFAULT_COMPRESSION, which BM_compress2 passes to zlib.
    for (auto _ : state)
        benchmark::DoNotOptimize(zvCompress(in.data(), int(in.size()), -1));
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(in.size()));
}

void BM_compress2(benchmark::State &state)
{
    const std::vector<uchar> &in = input(int(state.range(0)));
    for (auto _ : state) {
        // compress2 overwrites length with the compressed size, so it has to be reset to the full
        // capacity for each run. Allocating the output is part of the timed work.
        uLongf length = compressBound(uLong(in.size()));
        std::vector<Bytef> out(length);
        benchmark::DoNotOptimize(::compress2(out.data(), &length, in.data(), uLong(in.size()), Z_DEFAULT_COMPRESSION));
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(in.size()));
}

// The whole process, reading the same bytes from a file; reference only.
void BM_gzip6(benchmark::State &state)
{
    const std::vector<uchar> &in = input(int(state.range(0)));
    char path[] = "/tmp/compress_benchXXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0 || ::write(fd, in.data(), in.size()) != ssize_t(in.size())) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    ::close(fd);
    const std::string command = std::string("gzip -6 -c ") + path + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            // Leaving by break rather than return lets the unlink below still remove the input
            // file.
            state.SkipWithError("gzip failed");
            break;
        }
    }
    ::unlink(path);
}

// The names must match the registered ones exactly: the function, then the Arg value (0 text-like,
// 1 random), then the suffix that UseRealTime adds.
const benchpairs::NamedPair pairs[] = {
    { "text-like 100 MB vs compress2", "BM_zvCompress/0/real_time", "BM_compress2/0/real_time" },
    { "random 100 MB vs compress2", "BM_zvCompress/1/real_time", "BM_compress2/1/real_time" },
    { "text-like 100 MB vs gzip -6", "BM_zvCompress/0/real_time", "BM_gzip6/0/real_time" },
    { "random 100 MB vs gzip -6", "BM_zvCompress/1/real_time", "BM_gzip6/1/real_time" },
};

} // namespace

BENCHMARK(BM_zvCompress)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_compress2)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// gzip does its work in a child process, so wall time is needed to see its cost; the other two use
// it as well to stay comparable.
BENCHMARK(BM_gzip6)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable table{ .labelTitle = "pair", .labelWidth = 32, .referenceTitle = "ref (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, table, pairs);
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
