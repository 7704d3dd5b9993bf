// Parsing a generated ~50 MB JSON document held in memory, against python3's
// json.loads on the same bytes (timed inside python, without start-up and file
// reading) and, when installed, `jq empty` on the file as a whole-process
// reference. The pairs are printed with their ratio after the runs.
#include "benchjson.h"
#include "serialization/zvjsondocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

const std::string &document()
{
    return benchJsonDocument();
}

void BM_ZvJsonDocumentFromJson(benchmark::State &state)
{
    const std::string &doc = document();
    // The length is passed as an int, so the document has to stay below 2 GB.
    const ZvByteArray bytes = ZvByteArray::fromRawData(doc.data(), int(doc.size()));
    for (auto _ : state) {
        ZvJsonParseError error;
        // The parsed document dies at the end of the iteration, so releasing it is part of the
        // measured time.
        ZvJsonDocument d = ZvJsonDocument::fromJson(bytes, &error);
        if (error.error != ZvJsonParseError::NoError)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(d.array().size());
    }
    // Bytes per iteration times iterations lets the library report throughput; the python and jq
    // runs count the same document size.
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(doc.size()));
}

// Writes the document to disk on the first call and returns the same path afterwards. An empty
// result means failure, and since path then stays empty, the next call tries again.
std::string writeTempFile()
{
    static std::string path;
    if (path.empty()) {
        // mkstemp replaces the X characters in place, so this must be a writable array and is read
        // again only after the call.
        char name[] = "/tmp/json_bench_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return std::string();
        const std::string &doc = document();
        // A short write counts as failure, because a truncated document would not be valid input
        // for the other parsers.
        const bool ok = write(fd, doc.data(), doc.size()) == ssize_t(doc.size());
        close(fd);
        if (!ok)
            return std::string();
        path = name;
        // The static path was constructed before this handler is registered, so at exit the
        // handler runs before the string is destroyed.
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

// Runs a shell command and returns what it printed. A failed start, a non-zero exit status and a
// silent command all give an empty string, which callers take as failure.
std::string commandOutput(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        // Output printed before a command failed is discarded, so a partial result is never read
        // as a time.
        if (pclose(p) != 0)
            out.clear();
    }
    return out;
}

// Each iteration is one json.loads over the bytes already in memory.
void BM_PythonJsonLoads(benchmark::State &state)
{
    const std::string path = writeTempFile();
    // The script stands between double quotes on the shell command line, so it uses single quotes
    // for its own strings. The file is read before the clock starts, and the elapsed seconds are
    // the sole output.
    const std::string script = "import json,sys,time\n"
                               "d=open(sys.argv[1],'rb').read()\n"
                               "t=time.perf_counter(); v=json.loads(d); print(time.perf_counter()-t)\n";
    const std::string command = "python3 -c \"" + script + "\" " + path + " 2>/dev/null";
    for (auto _ : state) {
        // Each iteration starts a new python, but just the number it prints is recorded: "0.532"
        // becomes an iteration time of 0.532 s.
        const std::string out = commandOutput(command);
        if (out.empty()) {
            state.SkipWithError("python3 not available");
            break;
        }
        state.SetIterationTime(std::strtod(out.c_str(), nullptr));
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(document().size()));
}

// The whole process: start-up, reading the file and parsing.
void BM_JqEmpty(benchmark::State &state)
{
    if (commandOutput("command -v jq").empty()) {
        state.SkipWithError("jq not installed");
        return;
    }
    // jq empty prints nothing even on success, so the echo after && supplies the output that tells
    // commandOutput's caller it worked.
    const std::string command = "jq empty " + writeTempFile() + " >/dev/null 2>&1 && echo ok";
    for (auto _ : state) {
        // The clock runs around the whole command, so the shell that popen starts is counted too.
        const auto start = std::chrono::steady_clock::now();
        const std::string out = commandOutput(command);
        const auto stop = std::chrono::steady_clock::now();
        if (out.empty()) {
            state.SkipWithError("jq failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(document().size()));
}

// The fixed iteration count and the manual timing become part of the benchmark's name, as in
// "/iterations:5/manual_time". main looks the results up by these names, so a change here must be
// repeated there.
BENCHMARK(BM_ZvJsonDocumentFromJson)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PythonJsonLoads)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_JqEmpty)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Prints the usual console output and also keeps the time of each successful run by name, for main
// to form the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // Skipped runs and aggregates are left out. The time is in the run's own unit,
            // milliseconds for the three benchmarks registered above.
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("document: %zu bytes\n", document().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must equal the registered name with its suffix, or the lookup below finds nothing.
    const char *ours = "BM_ZvJsonDocumentFromJson/iterations:5";
    const struct
    {
        const char *label;
        const char *reference;
    } pairs[] = { { "fromJson / python json.loads", "BM_PythonJsonLoads/iterations:5/manual_time" },
                  { "fromJson / jq empty (whole process)", "BM_JqEmpty/iterations:3/manual_time" } };
    std::printf("\n%-40s %12s %14s %8s\n", "pair (ours / reference)", "ours (ms)", "reference (ms)", "ratio");
    for (const auto &p : pairs) {
        const auto o = reporter.times.find(ours);
        const auto r = reporter.times.find(p.reference);
        // A benchmark that was filtered out or skipped has no entry, so its pair is left out of
        // the table.
        if (o == reporter.times.end() || r == reporter.times.end())
            continue;
        // A ratio below 1 means ours took less time: 200 ms against 800 ms prints 0.25.
        std::printf("%-40s %12.1f %14.1f %8.2f\n", p.label, o->second, r->second, o->second / r->second);
    }
    benchmark::Shutdown();
    return 0;
}
