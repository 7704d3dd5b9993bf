// UTF-8 decoding into a preallocated UTF-16 buffer against glibc iconv
// (UTF-8 -> UTF-16LE) and, when it is installed, the Unicode library's
// converter, on ASCII-heavy source text and on mixed-script text of 1 KiB,
// 64 KiB and 1 MiB; ZvString::fromUtf8 (allocation included) beside them.
// Each pair is printed with its ratio after the runs.
#include "text/zvstring.h"
#include "text/zvstringconverter_p.h"

#include "benchpairs.h"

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

enum TextKind { AsciiHeavy = 0, Mixed = 1 };

// Source-code-like lines; about one comment line in eight carries a
// non-ASCII character, as real sources with names and arrows in comments do.
std::string makeSourceText(size_t n)
{
    static const char *const tokens[] = { "int", "return", "const", "ZvString", "value", "(", ")", "{", "}",
                                          ";", "=", "+", "->", "if", "for", "size_t", "i", "0", "1", "&&",
                                          "nullptr", "data", "::", "<", ">", "auto", "[", "]", "," };
    static const char *const nonAscii[] = { "\xC3\xA9", "\xE2\x80\x94", "\xE2\x86\x92", "\xC3\xBC", "\xC2\xA9" };
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < n) {
        s.append(size_t(rng() % 3) * 4, ' ');
        if (rng() % 8 == 0) {
            s += "// note ";
            s += nonAscii[rng() % 5];
            s += " see the caller";
        } else {
            const int words = 3 + int(rng() % 8);
            for (int w = 0; w < words; ++w) {
                s += tokens[rng() % (sizeof tokens / sizeof tokens[0])];
                s += ' ';
            }
        }
        s += '\n';
    }
    s.resize(n);
    // Never end inside a sequence: drop a cut-off tail.
    while (!s.empty() && (uchar(s.back()) & 0x80))
        s.pop_back();
    s.resize(n, ' ');
    return s;
}

// Words of several scripts between ASCII spaces and punctuation.
std::string makeMixedText(size_t n)
{
    static const char *const words[] = {
        "Stra\xC3\x9F" "e", "caf\xC3\xA9", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
        "\xCE\xB1\xCE\xB2\xCE\xB3", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xED\x95\x9C\xEA\xB5\xAD",
        "\xF0\x9F\x98\x80", "text", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "na\xC3\xAFve",
        "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80", "2021", "\xE2\x82\xAC" "5",
    };
    std::mt19937 rng(11);
    std::string s;
    while (s.size() < n) {
        s += words[rng() % (sizeof words / sizeof words[0])];
        s += rng() % 6 ? " " : ", ";
    }
    s.resize(n);
    while (!s.empty() && (uchar(s.back()) & 0x80))
        s.pop_back();
    s.resize(n, ' ');
    return s;
}

const std::string &text(int kind, size_t size)
{
    static std::map<std::pair<int, size_t>, std::string> cache;
    std::string &t = cache[{ kind, size }];
    if (t.empty())
        t = kind == AsciiHeavy ? makeSourceText(size) : makeMixedText(size);
    return t;
}

void BM_ZvUtf8ToBuffer(benchmark::State &state)
{
    const std::string &t = text(int(state.range(0)), size_t(state.range(1)));
    std::vector<ZvChar> buffer(t.size());
    for (auto _ : state) {
        ZvChar *end = ZvUtf8::convertToUnicode(buffer.data(), t.data(), int(t.size()));
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size()));
}

void BM_ZvStringFromUtf8(benchmark::State &state)
{
    const std::string &t = text(int(state.range(0)), size_t(state.range(1)));
    for (auto _ : state) {
        ZvString s = ZvString::fromUtf8(t.data(), int(t.size()));
        benchmark::DoNotOptimize(s.constData());
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size()));
}

void BM_Iconv(benchmark::State &state)
{
    const std::string &t = text(int(state.range(0)), size_t(state.range(1)));
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    if (cd == iconv_t(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    std::vector<char> buffer(t.size() * 2 + 16);
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(t.data());
        size_t inLeft = t.size();
        char *out = buffer.data();
        size_t outLeft = buffer.size();
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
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
    std::vector<UChar> buffer(t.size() + 1);
    for (auto _ : state) {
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
                const double *t = reporter.find(name + args);
                return t ? *t : 0.0;
            };
            const double ours = time("BM_ZvUtf8ToBuffer");
            const double string = time("BM_ZvStringFromUtf8");
            const double iconvTime = time("BM_Iconv");
            const double icu = time("BM_IcuFromUtf8");
            if (ours == 0.0)
                continue; // filtered out
            double fastest = iconvTime;
            if (icu > 0.0 && (fastest == 0.0 || icu < fastest))
                fastest = icu;
            const std::string label =
                std::string(kind == AsciiHeavy ? "ASCII-heavy " : "mixed ") + std::to_string(size >> 10) + " KiB";
            std::printf("%-28s %12.1f %12.1f %12.1f %12.1f %9.2f %9.2f %9.2f\n", label.c_str(), ours, string,
                        iconvTime, icu, iconvTime > 0 ? ours / iconvTime : 0.0, icu > 0 ? ours / icu : 0.0,
                        fastest > 0 ? ours / fastest : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
