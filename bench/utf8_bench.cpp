// UTF-8 decoding into a preallocated UTF-16 buffer against glibc iconv
// (UTF-8 -> UTF-16LE) and, when it is installed, the Unicode library's
// converter, on ASCII-heavy source text and on mixed-script text of 1 KiB,
// 64 KiB and 1 MiB; ZvString::fromUtf8 (allocation included) beside them.
// Each pair is printed with its ratio after the runs.
#include "text/zvstring.h"
#include "text/zvstringconverter_p.h"

#include "benchpairs.h"
#include "benchtext.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#ifdef VELA_BENCH_WITH_ICU
#include <unicode/ustring.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Times several UTF-8 to UTF-16 converters on the same cached inputs and compares their real
// times. The benchmarks take a text kind and a size as arguments and fetch their input before the
// timed loop, so generating text is not measured. main runs them through a reporter, then finds
// each time again by benchmark name, and these enum values are part of that name. The printed
// ratios divide the time of the buffer decoder by that of a competitor, so a figure below 1 means
// the decoder here was faster.
enum TextKind { AsciiHeavy = 0, Mixed = 1 };

// The returned reference stays valid while later calls add texts, because std::map does not move
// its elements on insertion.
const std::string &text(int kind, size_t size)
{
    static std::map<std::pair<int, size_t>, std::string> cache;
    // operator[] inserts an empty string for a new key, so emptiness marks a text that still has
    // to be generated.
    std::string &t = cache[{ kind, size }];
    if (t.empty())
        t = kind == AsciiHeavy ? benchtext::makeSourceText(size) : benchtext::makeMixedText(size);
    return t;
}

void BM_ZvUtf8ToBuffer(benchmark::State &state)
{
    const std::string &t = text(int(state.range(0)), size_t(state.range(1)));
    // One UTF-16 unit per input byte is enough for valid text: sequences of one to three bytes
    // give one unit, and four bytes give a surrogate pair.
    std::vector<ZvChar> buffer(t.size());
    for (auto _ : state) {
        ZvChar *end = ZvUtf8::convertToUnicode(buffer.data(), t.data(), int(t.size()));
        // Exposing the end pointer and clobbering memory keep the compiler from dropping the
        // writes to the buffer as unused.
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    // Throughput counts UTF-8 input bytes in all the benchmarks, so their rates compare directly.
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size()));
}

void BM_ZvStringFromUtf8(benchmark::State &state)
{
    const std::string &t = text(int(state.range(0)), size_t(state.range(1)));
    for (auto _ : state) {
        // The string is built and destroyed inside the loop, so both costs are timed.
        ZvString s = ZvString::fromUtf8(t.data(), int(t.size()));
        benchmark::DoNotOptimize(s.constData());
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size()));
}

void BM_Iconv(benchmark::State &state)
{
    const std::string &t = text(int(state.range(0)), size_t(state.range(1)));
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    // iconv_open signals failure with -1 cast to iconv_t, not with a null descriptor.
    if (cd == iconv_t(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    // Two output bytes per input byte cover the worst case, ASCII: 1,024 bytes become 2,048, and
    // the buffer holds 2,064.
    std::vector<char> buffer(t.size() * 2 + 16);
    for (auto _ : state) {
        // A call with null buffers puts the descriptor back in its initial state, so no iteration
        // inherits state from the one before.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv advances these pointers and counts, so they are set again for each pass; otherwise
        // the second pass would find no input left.
        char *in = const_cast<char *>(t.data());
        size_t inLeft = t.size();
        char *out = buffer.data();
        size_t outLeft = buffer.size();
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        // Leftover input shows that the conversion stopped before the end. Leaving by break still
        // reaches iconv_close below.
        if (inLeft) {
            state.SkipWithError("iconv stopped early");
            break;
        }
    }
    iconv_close(cd);
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size()));
}

#ifdef VELA_BENCH_WITH_ICU
void BM_IcuFromUtf8(benchmark::State &state)
{
    const std::string &t = text(int(state.range(0)), size_t(state.range(1)));
    // The extra unit leaves room for the terminating NUL that ICU writes when it fits.
    std::vector<UChar> buffer(t.size() + 1);
    for (auto _ : state) {
        // ICU functions return at once if the code passed in already holds a failure, so it starts
        // clean in each iteration.
        UErrorCode error = U_ZERO_ERROR;
        int32_t length = 0;
        // Invalid input becomes U+FFFD, as in our decoder.
        u_strFromUTF8WithSub(buffer.data(), int32_t(buffer.size()), &length, t.data(), int32_t(t.size()), 0xFFFD,
                             nullptr, &error);
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
        if (U_FAILURE(error)) {
            state.SkipWithError("u_strFromUTF8WithSub failed");
            break;
        }
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size()));
}
#endif

// Registers six kind and size pairs, giving names such as BM_Iconv/1/65536. main rebuilds these
// names from the same lists, so both places must change together.
void textArgs(benchmark::internal::Benchmark *b)
{
    for (int kind : { AsciiHeavy, Mixed }) {
        for (int size : { 1 << 10, 1 << 16, 1 << 20 })
            b->Args({ kind, size });
    }
}

BENCHMARK(BM_ZvUtf8ToBuffer)->Apply(textArgs);
BENCHMARK(BM_ZvStringFromUtf8)->Apply(textArgs);
BENCHMARK(BM_Iconv)->Apply(textArgs);
#ifdef VELA_BENCH_WITH_ICU
BENCHMARK(BM_IcuFromUtf8)->Apply(textArgs);
#endif

} // namespace

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%-28s %12s %12s %12s %12s %9s %9s %9s\n", "text (ns per conversion)", "ours", "fromUtf8",
                "iconv", "unicode lib", "/iconv", "/unicode", "/fastest");
    for (int kind : { AsciiHeavy, Mixed }) {
        for (int size : { 1 << 10, 1 << 16, 1 << 20 }) {
            const std::string args = "/" + std::to_string(kind) + "/" + std::to_string(size);
            auto time = [&](const char *name) {
                // A benchmark that has no result, for example because it was filtered out or not
                // built in, counts as 0.0, which the code below treats as absent.
                const double *t = reporter.find(name + args);
                return t ? *t : 0.0;
            };
            const double ours = time("BM_ZvUtf8ToBuffer");
            const double string = time("BM_ZvStringFromUtf8");
            const double iconvTime = time("BM_Iconv");
            const double icu = time("BM_IcuFromUtf8");
            if (ours == 0.0)
                continue; // filtered out
            // Takes the quicker competitor that has a time. With 300 ns here, 900 for iconv and
            // 600 for the Unicode library, the ratios are 0.33, 0.50 and 0.50.
            double fastest = iconvTime;
            if (icu > 0.0 && (fastest == 0.0 || icu < fastest))
                fastest = icu;
            const std::string label =
                std::string(kind == AsciiHeavy ? "ASCII-heavy " : "mixed ") + std::to_string(size >> 10) + " KiB";
            // An absent competitor prints a ratio of 0.00 instead of dividing by zero.
            std::printf("%-28s %12.1f %12.1f %12.1f %12.1f %9.2f %9.2f %9.2f\n", label.c_str(), ours, string,
                        iconvTime, icu, iconvTime > 0 ? ours / iconvTime : 0.0, icu > 0 ? ours / icu : 0.0,
                        fastest > 0 ? ours / fastest : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
