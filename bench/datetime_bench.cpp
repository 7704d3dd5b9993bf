// Date formatting and parsing per call against strftime/strptime, and SHA-1
// of a large buffer against sha1sum on a page-cached file. A table of time
// ratios (ours / reference) is printed at the end.
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "time/zvdatetime.h"
#include "tools/zvcryptographichash.h"

#include "benchpairs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// 2026-12-19 13:45:07 UTC.
constexpr long long sampleSeconds = 1797687907LL;

// gmtime_r splits the time in UTC whatever the TZ setting, and also fills in the weekday that %a
// needs.
std::tm sampleTm()
{
    const time_t t = time_t(sampleSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

ZvDateTime sampleValue()
{
    // The factor 1000 turns seconds into milliseconds; the result, 1797687907000, does not fit in
    // 32 bits, hence the long long constant.
    return ZvDateTime::fromMSecsSinceEpoch(sampleSeconds * 1000).toTimeSpec(Vela::UTC);
}

void formatOurs(benchmark::State &state, Vela::DateFormat format)
{
    const ZvDateTime dt = sampleValue();
    for (auto _ : state) {
        ZvString s = dt.toString(format);
        benchmark::DoNotOptimize(s);
    }
}

void formatStd(benchmark::State &state, const char *format)
{
    const std::tm tm = sampleTm();
    // The longest output is the text form, 28 characters plus the terminator, so strftime has room
    // for each format registered in main.
    char buf[64];
    for (auto _ : state) {
        const size_t n = std::strftime(buf, sizeof buf, format, &tm);
        benchmark::DoNotOptimize(n);
        // The count alone would not oblige the compiler to keep the characters, so the buffer is
        // marked as used too.
        benchmark::DoNotOptimize(buf);
    }
}

void parseOurs(benchmark::State &state, const char *text, Vela::DateFormat format)
{
    // Converted once outside the loop, so that only the parsing is timed.
    const ZvString s = ZvString::fromLatin1(text);
    for (auto _ : state) {
        ZvDateTime dt = ZvDateTime::fromString(s, format);
        benchmark::DoNotOptimize(dt);
    }
}

void parseStd(benchmark::State &state, const char *text, const char *format)
{
    for (auto _ : state) {
        // strptime stores just the fields its format names, so the struct is cleared for every run
        // to start from the same state.
        std::tm tm{};
        const char *end = strptime(text, format, &tm);
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(tm);
    }
}

// The three texts spell the same instant as sampleSeconds, and each is given to both sides of its
// parse pair.
const char isoText[] = "2026-12-19T13:45:07Z";
const char rfcText[] = "Sat, 19 Dec 2026 13:45:07 +0000";
const char textText[] = "Sat Dec 19 13:45:07 2026 GMT";

// SHA-1 over a buffer of this many bytes (the third argument of the run).
constexpr long long shaBytes = 256LL << 20;

const ZvByteArray &shaBuffer()
{
    static const ZvByteArray data = [] {
        ZvByteArray b(int(shaBytes), Vela::Uninitialized);
        // A linear congruential generator that relies on unsigned wraparound modulo 2^32. The top
        // byte is taken because the low bits of such a generator repeat after short periods. The
        // fixed seed gives the same data on each run: the first x is 3554416254, whose top byte is
        // 211.
        unsigned x = 12345;
        for (int i = 0; i < b.size(); ++i) {
            x = x * 1103515245u + 12345u;
            b.data()[i] = char(x >> 24);
        }
        return b;
    }();
    return data;
}

void shaOurs(benchmark::State &state)
{
    const ZvByteArray &data = shaBuffer();
    for (auto _ : state) {
        ZvByteArray digest = ZvCryptographicHash::hash(data, ZvCryptographicHash::Sha1);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * shaBytes);
}

// The same bytes in a file read once before timing, so sha1sum reads from
// the page cache; includes starting the process.
std::string shaFile()
{
    static std::string path;
    // The path stays empty until the whole file has been written, so a failed attempt is repeated
    // on the next call and the caller can test for empty.
    if (path.empty()) {
        char name[] = "/tmp/vela_sha_bench_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return std::string();
        const ZvByteArray &data = shaBuffer();
        const ssize_t written = write(fd, data.constData(), size_t(data.size()));
        close(fd);
        if (written != data.size())
            return std::string();
        path = name;
        // The handler is registered after path was constructed, so at exit it runs before path is
        // destroyed and can still read it.
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

// The tool text is pasted unquoted in front of the path, so it may carry arguments, as the openssl
// command does.
void runTool(benchmark::State &state, const char *tool)
{
    const std::string path = shaFile();
    const std::string command = std::string(tool) + " '" + path + "' >/dev/null 2>&1";
    // An empty path is tested first, so no command runs without a file. The trial run then shows
    // whether the tool works, as the shell returns non-zero for a missing one, and reads the file
    // into the page cache before timing starts.
    if (path.empty() || std::system(command.c_str()) != 0) {
        state.SkipWithError("tool not available");
        return;
    }
    for (auto _ : state) {
        const int rc = std::system(command.c_str());
        benchmark::DoNotOptimize(rc);
    }
    state.SetBytesProcessed(state.iterations() * shaBytes);
}

void shaSum(benchmark::State &state)
{
    runTool(state, "sha1sum");
}

void shaOpenssl(benchmark::State &state)
{
    runTool(state, "openssl dgst -sha1");
}

// The names must equal the strings registered in main. Only the sha1 runs carry the /real_time
// suffix, because only they use UseRealTime. The one "sha1 [ours]" run is compared in two rows.
const benchpairs::NamedPair namedPairs[] = {
    { "format text", "format text [ours]", "format text [strftime]" },
    { "format ISO 8601", "format iso [ours]", "format iso [strftime]" },
    { "format RFC 2822", "format rfc [ours]", "format rfc [strftime]" },
    { "parse text", "parse text [ours]", "parse text [strptime]" },
    { "parse ISO 8601", "parse iso [ours]", "parse iso [strptime]" },
    { "parse RFC 2822", "parse rfc [ours]", "parse rfc [strptime]" },
    { "SHA-1 256 MiB vs sha1sum", "sha1 [ours]/real_time", "sha1 [sha1sum]/real_time" },
    { "SHA-1 256 MiB vs openssl (ceiling)", "sha1 [ours]/real_time", "sha1 [openssl]/real_time" },
};

} // namespace

int main(int argc, char **argv)
{
    // Fixes the zone to UTC with offset 0 before any date code runs; tzset makes the C library
    // take up the new value.
    setenv("TZ", "UTC0", 1);
    tzset();
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("format text [ours]", formatOurs, Vela::TextDateFormat);
    // GMT is literal text in this format, as is the Z in the ISO one; strftime does not work out a
    // zone name for either.
    RegisterBenchmark("format text [strftime]", formatStd, "%a %b %e %H:%M:%S %Y GMT");
    RegisterBenchmark("format iso [ours]", formatOurs, Vela::IsoDateFormat);
    RegisterBenchmark("format iso [strftime]", formatStd, "%Y-%m-%dT%H:%M:%SZ");
    RegisterBenchmark("format rfc [ours]", formatOurs, Vela::Rfc2822DateFormat);
    RegisterBenchmark("format rfc [strftime]", formatStd, "%d %b %Y %H:%M:%S %z");
    RegisterBenchmark("parse text [ours]", parseOurs, textText, Vela::TextDateFormat);
    RegisterBenchmark("parse text [strptime]", parseStd, textText, "%a %b %d %H:%M:%S %Y GMT");
    RegisterBenchmark("parse iso [ours]", parseOurs, isoText, Vela::IsoDateFormat);
    RegisterBenchmark("parse iso [strptime]", parseStd, isoText, "%Y-%m-%dT%H:%M:%SZ");
    RegisterBenchmark("parse rfc [ours]", parseOurs, rfcText, Vela::Rfc2822DateFormat);
    RegisterBenchmark("parse rfc [strptime]", parseStd, rfcText, "%a, %d %b %Y %H:%M:%S %z");
    RegisterBenchmark("sha1 [ours]", shaOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    // The hashing happens in a child process, whose CPU time is not charged to this one, so wall
    // time is used here and for the run it is compared with.
    RegisterBenchmark("sha1 [sha1sum]", shaSum)->Unit(benchmark::kMillisecond)->UseRealTime();
    RegisterBenchmark("sha1 [openssl]", shaOpenssl)->Unit(benchmark::kMillisecond)->UseRealTime();

    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    const benchpairs::PairTable table{ .labelTitle = "pair", .labelWidth = 36, .referenceTitle = "ref (ns)",
                                       .timeWidth = 14, .decimals = 1, .ratioWidth = 7 };
    benchpairs::printPairs(reporter, table, namedPairs);
    return 0;
}
