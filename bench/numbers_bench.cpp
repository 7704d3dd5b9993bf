// Number reading and writing against the C library and the standard library:
// vela_asciiToDouble against sscanf("%lf%n"), the double formatters against
// snprintf("%.17g"), zvstrtoll against strtoll. ZvString's conversions and
// std::to_chars/from_chars run alongside for information. Each pair is
// printed with its ratio after the runs.
#include "text/zvlocale_p.h"
#include "text/zvlocaletools_p.h"
#include "text/zvstring.h"

#include "benchpairs.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Every benchmark here walks a whole array of this size per iteration, so a reported time covers
// 1024 values. The table title in main spells the number out and has to change with it.
constexpr int kCount = 1024; // values per iteration

// Doubles of every magnitude that people write: a mix of short decimals and
// full-precision values.
std::vector<double> makeDoubles()
{
    // The fixed seed gives the same values on every run, and also on every call within a run,
    // which makeDoubleTexts relies on.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> v;
    for (int i = 0; i < kCount; ++i) {
        // Magnitudes run from 1e-30 up to just under 1e31.
        double d = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (i % 2)
            d = double(zvint64(d * 1000)) / 1000; // short texts too
        // Indexes divisible by 3 (0, 3, 6 and so on) are negated, so about a third of the values
        // carry a minus sign.
        v.push_back(i % 3 ? d : -d);
    }
    return v;
}

// Calls makeDoubles again rather than doubles(). The fixed seed makes both lists equal, so text i
// is the written form of value i in the writing benchmarks.
std::vector<std::string> makeDoubleTexts()
{
    std::vector<std::string> texts;
    char buf[64];
    for (double d : makeDoubles()) {
        // Seventeen significant digits are enough to bring any IEEE double back exactly. The
        // longest result, with sign, point and a two-digit exponent, is 23 characters, well within
        // the buffer.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        texts.push_back(buf);
    }
    return texts;
}

std::vector<std::string> makeIntegerTexts()
{
    std::mt19937_64 rng(11);
    std::vector<std::string> texts;
    for (int i = 0; i < kCount; ++i) {
        // The random shift of 0 to 59 bits varies the length of the numbers: a shift of 59 leaves
        // 5 bits, so at most 31, while a small shift leaves numbers of up to 19 digits. A uniform
        // 64-bit value alone would nearly always be long.
        const zvint64 v = zvint64(rng() >> (rng() % 60));
        texts.push_back(std::to_string(i % 2 ? v : -v));
    }
    return texts;
}

// This accessor and the two below build their list once, on first use. The benchmarks take the
// reference before their loop, so generating the data stays out of the timing.
const std::vector<double> &doubles()
{
    static const std::vector<double> v = makeDoubles();
    return v;
}
const std::vector<std::string> &doubleTexts()
{
    static const std::vector<std::string> v = makeDoubleTexts();
    return v;
}
const std::vector<std::string> &integerTexts()
{
    static const std::vector<std::string> v = makeIntegerTexts();
    return v;
}

// ---- reading doubles ----

void BM_velaAsciiToDouble(benchmark::State &state)
{
    const auto &texts = doubleTexts();
    for (auto _ : state) {
        for (const std::string &t : texts) {
            bool ok;
            int processed;
            // The length is passed explicitly. ok and processed are filled in by the call, and
            // processed is the counterpart of the %n count in the sscanf benchmark.
            benchmark::DoNotOptimize(vela_asciiToDouble(t.data(), int(t.size()), ok, processed, TrailingJunkRejected));
        }
    }
    // The time is per pass over the array, while the items rate counts single values, hence the
    // factor kCount.
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_velaAsciiToDouble);

void BM_sscanfDouble(benchmark::State &state)
{
    const auto &texts = doubleTexts();
    for (auto _ : state) {
        for (const std::string &t : texts) {
            double d = 0;
            int n = 0;
            // %n stores how many characters were consumed, so both sides report the value and
            // where reading stopped. sscanf needs a terminated string, hence c_str().
            benchmark::DoNotOptimize(std::sscanf(t.c_str(), "%lf%n", &d, &n));
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_sscanfDouble);

void BM_ZvStringToDouble(benchmark::State &state)
{
    std::vector<ZvString> strings;
    for (const std::string &t : doubleTexts())
        strings.push_back(ZvString::fromLatin1(t.c_str()));
    for (auto _ : state) {
        for (const ZvString &s : strings)
            benchmark::DoNotOptimize(s.toDouble());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ZvStringToDouble);

void BM_stdFromCharsDouble(benchmark::State &state)
{
    const auto &texts = doubleTexts();
    for (auto _ : state) {
        for (const std::string &t : texts) {
            double d = 0;
            // from_chars takes a plain range and ignores the C locale, unlike sscanf, so this row
            // is not bound by the same rules as its reference.
            benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), d));
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_stdFromCharsDouble);

// ---- writing doubles ----

void BM_velaDoubleToAscii(benchmark::State &state)
{
    const auto &values = doubles();
    for (auto _ : state) {
        for (double d : values) {
            char buf[32];
            bool sign;
            int length, decpt;
            // The sign, the length and decpt come back in separate variables next to the digits,
            // whereas snprintf writes one finished text. The pair therefore compares slightly
            // different amounts of work.
            vela_doubleToAscii(d, ZvLocaleData::DFSignificantDigits, 17, buf, int(sizeof buf), sign, length, decpt);
            // Marks the buffer as used, so the compiler cannot drop the writes into it.
            benchmark::DoNotOptimize(buf);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_velaDoubleToAscii);

void BM_doubleToString(benchmark::State &state)
{
    const auto &values = doubles();
    // Fetched once outside the loop, so the lookup is not part of the measured time. The calls
    // below pass FloatingPointShortest where the other writers pass 17 digits, and they return a
    // string object instead of filling a stack buffer.
    const ZvLocaleData *c = ZvLocaleData::c();
    for (auto _ : state) {
        for (double d : values)
            benchmark::DoNotOptimize(c->doubleToString(d, ZvLocaleData::FloatingPointShortest,
                                                       ZvLocaleData::DFSignificantDigits));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_doubleToString);

void BM_snprintfDouble(benchmark::State &state)
{
    const auto &values = doubles();
    for (auto _ : state) {
        for (double d : values) {
            char buf[32];
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.17g", d));
            benchmark::DoNotOptimize(buf);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_snprintfDouble);

void BM_ZvStringNumberDouble(benchmark::State &state)
{
    const auto &values = doubles();
    for (auto _ : state) {
        // The same format letter and precision as "%.17g", plus the cost of building the returned
        // string.
        for (double d : values)
            benchmark::DoNotOptimize(ZvString::number(d, 'g', 17));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ZvStringNumberDouble);

void BM_stdToCharsDouble(benchmark::State &state)
{
    const auto &values = doubles();
    for (auto _ : state) {
        for (double d : values) {
            char buf[32];
            // The general format with precision 17 is defined to give what printf's "%.17g" gives
            // in the C locale. to_chars adds no terminating zero.
            benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 17));
            benchmark::DoNotOptimize(buf);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_stdToCharsDouble);

// ---- integers ----

void BM_zvstrtoll(benchmark::State &state)
{
    const auto &texts = integerTexts();
    for (auto _ : state) {
        for (const std::string &t : texts) {
            // Written by the call, as strtoll does with its own end pointer, so both sides also
            // report where the number ended.
            const char *end;
            benchmark::DoNotOptimize(zvstrtoll(t.c_str(), &end, 10));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_zvstrtoll);

void BM_strtoll(benchmark::State &state)
{
    const auto &texts = integerTexts();
    for (auto _ : state) {
        for (const std::string &t : texts) {
            char *end;
            benchmark::DoNotOptimize(std::strtoll(t.c_str(), &end, 10));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_strtoll);

void BM_stdFromCharsInteger(benchmark::State &state)
{
    const auto &texts = integerTexts();
    for (auto _ : state) {
        for (const std::string &t : texts) {
            long long v = 0;
            // Gives no end pointer argument; the position comes back inside the returned result,
            // which is kept alive together with v.
            benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), v));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_stdFromCharsInteger);

void BM_ZvStringNumberInteger(benchmark::State &state)
{
    // The texts are parsed back into integers before the timed loop, so the integer writers work
    // on the same values that the integer readers parse.
    std::vector<zvlonglong> values;
    for (const std::string &t : integerTexts())
        values.push_back(std::strtoll(t.c_str(), nullptr, 10));
    for (auto _ : state) {
        for (zvlonglong v : values)
            benchmark::DoNotOptimize(ZvString::number(v));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ZvStringNumberInteger);

void BM_stdToCharsInteger(benchmark::State &state)
{
    std::vector<zvlonglong> values;
    for (const std::string &t : integerTexts())
        values.push_back(std::strtoll(t.c_str(), nullptr, 10));
    for (auto _ : state) {
        for (zvlonglong v : values) {
            // The longest 64-bit decimal is 20 characters with its sign, so to_chars cannot run
            // out of room here.
            char buf[24];
            benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, v));
            benchmark::DoNotOptimize(buf);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_stdToCharsInteger);

} // namespace

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;

    // The first name supplies the measured side and the second the reference, and both must equal
    // the registered function names. In the rows marked (info) for from_chars and to_chars, the
    // standard library stands on the measured side. The last row is set against to_chars, since no
    // C library writer of integers is measured.
    const benchpairs::NamedPair pairs[] = {
        { "read double: asciiToDouble / sscanf", "BM_velaAsciiToDouble", "BM_sscanfDouble" },
        { "read double: asciiToDouble / from_chars", "BM_velaAsciiToDouble", "BM_stdFromCharsDouble" },
        { "write double: doubleToAscii / snprintf", "BM_velaDoubleToAscii", "BM_snprintfDouble" },
        { "write double: doubleToString / snprintf", "BM_doubleToString", "BM_snprintfDouble" },
        { "read integer: zvstrtoll / strtoll", "BM_zvstrtoll", "BM_strtoll" },
        { "(info) ZvString::toDouble / sscanf", "BM_ZvStringToDouble", "BM_sscanfDouble" },
        { "(info) from_chars double / sscanf", "BM_stdFromCharsDouble", "BM_sscanfDouble" },
        { "(info) ZvString::number(d) / snprintf", "BM_ZvStringNumberDouble", "BM_snprintfDouble" },
        { "(info) to_chars double / snprintf", "BM_stdToCharsDouble", "BM_snprintfDouble" },
        { "(info) from_chars integer / strtoll", "BM_stdFromCharsInteger", "BM_strtoll" },
        { "(info) ZvString::number(ll) / to_chars", "BM_ZvStringNumberInteger", "BM_stdToCharsInteger" },
    };
    // Designated initializers must keep the order in which PairTable declares its fields. The
    // label width of 44 leaves room for the 40-character title and for labels of up to 39
    // characters.
    const benchpairs::PairTable table{ .labelTitle = "pair (ours / reference), per 1024 values", .labelWidth = 44,
                                       .referenceTitle = "reference (ns)", .timeWidth = 14, .decimals = 1,
                                       .ratioWidth = 8 };
    benchpairs::printPairs(reporter, table, pairs);
    benchmark::Shutdown();
    return 0;
}
