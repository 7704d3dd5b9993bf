// Making a locale from a name: ZvLocale(name), which splits the name, finds
// the codes and completes them from the likely-subtags pairs, beside the
// Unicode library's likely-subtags completion plus canonical locale. Both
// take the same 100,000 names: full, partial and unknown tags.
#include "benchpairs.h"

#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvstring.h"

#ifdef VELA_BENCH_WITH_ICU
#include <unicode/locid.h>
#include <unicode/uloc.h>
#endif

#include <string>
#include <vector>

namespace {

// Each table packs its codes into cells of a fixed width with no separators, so position counts
// cells, not bytes: with width 3, position 5 starts at byte 15. A code shorter than its cell ends
// at a zero byte, while one that fills the cell has no terminator, so the width bound must stay in
// the loop.
std::string code(const char *table, int width, int position)
{
    const char *cell = table + position * width;
    std::string s;
    for (int i = 0; i < width && cell[i]; ++i)
        s += cell[i];
    return s;
}

// The names made from the database's records, cycled to 100,000: one in four
// full (language_Script_COUNTRY.UTF-8), two partial (language, language_COUNTRY),
// one unknown (made-up codes, a nine-letter tag).
const std::vector<std::string> &names()
{
    // Built on the first call and shared afterwards. Both benchmarks call names() before their
    // loop, so building the list is not timed.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        const char *const unknown[] = { "xx_YY", "qq", "abcdefghi_DE", "zz_Latn", "x1" };
        int n = 0;
        while (out.size() < 100000) {
            // Record 0 is skipped. n keeps counting across passes over the table, so the
            // one-in-four pattern does not restart with each pass, and the inner size test stops
            // in mid-pass at exactly 100,000 names. The table needs at least two records, or the
            // outer loop would never end.
            for (int i = 1; i < VelaPrivate::localeDataCount && out.size() < 100000; ++i, ++n) {
                const ZvLocaleData &r = VelaPrivate::localeData[i];
                const std::string lang = code(VelaPrivate::localeLanguageCodes, 3, r.m_language_id);
                const std::string country = code(VelaPrivate::localeCountryCodes, 3, r.m_country_id);
                const std::string script = code(VelaPrivate::localeScriptCodes, 4, r.m_script_id);
                switch (n % 4) {
                case 0: out.push_back(lang + "_" + script + "_" + country + ".UTF-8"); break;
                case 1: out.push_back(lang); break;
                case 2: out.push_back(lang + "_" + country); break;
                // Here n is 3, 7, 11 and so on, so n / 4 counts the unknown names made so far and
                // % 5 cycles through the array: n = 3 takes "xx_YY", n = 7 takes "qq", n = 23
                // starts again at "xx_YY".
                default: out.push_back(unknown[(n / 4) % 5]); break;
                }
            }
        }
        return out;
    }();
    return list;
}

void BM_ZvLocaleFromName(benchmark::State &state)
{
    const std::vector<std::string> &list = names();
    size_t i = 0;
    for (auto _ : state) {
        const std::string &name = list[i];
        // Turning the Latin-1 bytes into a ZvString happens inside the timed loop, so it counts
        // towards this side's time.
        const ZvLocale locale(ZvString::fromLatin1(name.data(), int(name.size())));
        benchmark::DoNotOptimize(locale.language());
        benchmark::DoNotOptimize(locale.country());
        // One iteration handles one name, so the time per iteration is already the time per name.
        if (++i == list.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZvLocaleFromName);

#ifdef VELA_BENCH_WITH_ICU
void BM_IcuLikelySubtags(benchmark::State &state)
{
    const std::vector<std::string> &list = names();
    size_t i = 0;
    char buffer[ULOC_FULLNAME_CAPACITY];
    for (auto _ : state) {
        // Reset for every name, because ICU calls return at once when they are handed a status
        // that already holds a failure.
        UErrorCode status = U_ZERO_ERROR;
        uloc_addLikelySubtags(list[i].c_str(), buffer, sizeof buffer, &status);
        // When completion fails, the name itself is canonicalized, so every iteration still builds
        // a locale.
        const icu::Locale locale = icu::Locale::createCanonical(U_SUCCESS(status) ? buffer : list[i].c_str());
        benchmark::DoNotOptimize(locale.getLanguage());
        benchmark::DoNotOptimize(locale.getCountry());
        if (++i == list.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IcuLikelySubtags);
#endif

} // namespace

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Cpu);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    const benchpairs::PairTable table = { "locale from a name", 32, "unicode lib", 12, 1, 8 };
    // These strings must match the registered function names. Without VELA_BENCH_WITH_ICU the
    // second benchmark is not registered and the pair has no reference result.
    const benchpairs::NamedPair pairs[] = {
        { "100,000 names (ns per name)", "BM_ZvLocaleFromName", "BM_IcuLikelySubtags" },
    };
    benchpairs::printPairs(reporter, table, pairs);
    benchmark::Shutdown();
    return 0;
}
