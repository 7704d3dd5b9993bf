// Case-insensitive comparison of ZvString beside the Unicode library's
// u_strCaseCompare (information only: the two fold differently at the edges).
#include "text/zvstring.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#ifdef VELA_BENCH_WITH_ICU
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#endif

namespace {

// Two equal texts up to the last unit, differing only in case, so the whole
// text is folded.
std::pair<std::u16string, std::u16string> makeTexts(int length, bool mixed)
{
    std::mt19937 rng{ unsigned(length) };
    std::u16string a, b;
    for (int i = 0; i < length; ++i) {
        char16_t c = char16_t(u'a' + rng() % 26);
        if (mixed && rng() % 8 == 0)
            c = char16_t(0x3b1 + rng() % 17); // Greek alpha to rho
        a += c;
        // Both alphabets put the capital 32 below the small letter.
        b += (rng() % 2) ? c : char16_t(c - 32);
    }
    a.back() = u'x';
    b.back() = u'y';
    return { a, b };
}

void ours(benchmark::State &state)
{
    const auto [a, b] = makeTexts(int(state.range(0)), state.range(1) != 0);
    const ZvString sa = ZvString::fromUtf16(a.data(), int(a.size()));
    const ZvString sb = ZvString::fromUtf16(b.data(), int(b.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(sa.compare(sb, Vela::CaseInsensitive));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ours)->ArgsProduct({ { 16, 256, 4096 }, { 0, 1 } })->ArgNames({ "units", "mixed" });

#ifdef VELA_BENCH_WITH_ICU
void unicodeLibrary(benchmark::State &state)
{
    const auto [a, b] = makeTexts(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(u_strCaseCompare(reinterpret_cast<const UChar *>(a.data()), int32_t(a.size()),
                                                  reinterpret_cast<const UChar *>(b.data()), int32_t(b.size()),
                                                  U_FOLD_CASE_DEFAULT, &status));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(unicodeLibrary)->ArgsProduct({ { 16, 256, 4096 }, { 0, 1 } })->ArgNames({ "units", "mixed" });
#endif

} // namespace
