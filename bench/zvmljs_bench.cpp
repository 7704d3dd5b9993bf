// The declarative lexer, in script mode, over the machine's script files
// beside acorn's tokenizer over the same files, timed inside one node run
// without its start-up; then the parser over the files it accepts beside
// acorn's parse of the same files, with `node --check` over them as the
// whole-process reference. All as MB/s; the ratios are our time over acorn's.
#include "lexer.h"
#include "parsecontext.h"
#include "parser.h"

#include "io/zvfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Spliced unquoted into shell commands, so the blank separates two directory arguments. The
// lexer's file list and the acorn tokenizer command both use it, which keeps the two on the same
// trees.
const char *const roots = "/usr/lib/node_modules /usr/share/nodejs";

struct Corpus
{
    // codes and names run in parallel: index i means the same file in both, and parsedCorpus()
    // copies entries by that index. Add to both or to neither.
    std::vector<ZvString> codes;
    std::vector<std::string> names;
    double bytes = 0;
};

// Runs command through the shell and returns its standard output. A failed start and a non-zero
// exit status both give an empty string, so callers need only test empty().
std::string commandOutput(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        // Output of a command that failed midway is dropped, so a partial result is never parsed
        // as numbers. For a pipeline the shell reports the last command's status: in corpus() that
        // is sort's, so a root that find cannot open does not empty the list.
        if (pclose(p) != 0)
            out.clear();
    }
    return out;
}

const Corpus &corpus()
{
    // Built on the first call and shared afterwards. The benchmarks fetch it before their timing
    // loop, which keeps disk reads out of the measurement.
    static const Corpus c = [] {
        Corpus result;
        const std::string list =
            commandOutput(std::string("find ") + roots + " -name '*.js' -type f 2>/dev/null | sort");
        size_t from = 0;
        while (from < list.size()) {
            const size_t end = list.find('\n', from);
            const std::string name = list.substr(from, end - from);
            // A last line without a newline gives npos, and from then jumps to the end. With
            // "a.js\nb.js", from goes 0, 5, 9 and the loop stops after two names.
            from = end == std::string::npos ? list.size() : end + 1;
            ZvFile file(ZvString::fromUtf8(name.c_str()));
            // An unreadable file is skipped before any field changes, so the vectors stay aligned
            // and bytes covers just the files held.
            if (!file.open(ZvIODevice::ReadOnly))
                continue;
            const ZvByteArray bytes = file.readAll();
            result.bytes += bytes.size();
            result.codes.push_back(ZvString::fromUtf8(bytes));
            result.names.push_back(name);
        }
        return result;
    }();
    return c;
}

// Builds a fresh context, lexer and parser for each call, so no state passes from one file to the
// next. The parser is given only the context, not the lexer, and both must be set up with the code
// before parseScript() runs.
bool parses(const ZvString &code)
{
    ZvmlJS::ParseContext context;
    context.setCode(code);
    ZvmlJS::Lexer lexer(&context);
    lexer.setCode(code, 1, false);
    ZvmlJS::Parser parser(&context);
    return parser.parseScript();
}

// The files the parser accepts, and their list for node.
const Corpus &parsedCorpus()
{
    static const Corpus c = [] {
        Corpus result;
        const Corpus &all = corpus();
        std::string list;
        for (size_t i = 0; i < all.codes.size(); ++i) {
            // The filter is the same function that BM_ZvmlParser times, so the timed loop sees
            // only input that parses to the end.
            if (!parses(all.codes[i]))
                continue;
            result.codes.push_back(all.codes[i]);
            result.names.push_back(all.names[i]);
            // Corpus keeps no size per file, so the size is taken by encoding the text again.
            result.bytes += all.codes[i].toUtf8().size();
            list += all.names[i] + "\n";
        }
        // Written once per process, one name per line. The acorn parse and node check commands
        // read it, so parsedCorpus() must have run before either starts.
        if (FILE *f = std::fopen("/tmp/zvmljs_bench_parsed.txt", "w")) {
            std::fputs(list.c_str(), f);
            std::fclose(f);
        }
        return result;
    }();
    return c;
}

// Seconds per iteration, filled in by Reporter while the benchmarks run. Zero means that the
// benchmark was filtered out or failed, and main() then leaves out the rows that need it.
double oursSeconds = 0;
double acornSeconds = 0;
double oursParseSeconds = 0;
double acornParseSeconds = 0;
double nodeCheckSeconds = 0;

void BM_ZvmlLexer(benchmark::State &state)
{
    const Corpus &c = corpus();
    if (c.codes.empty()) {
        state.SkipWithError("no script files");
        return;
    }
    for (auto _ : state) {
        long tokens = 0;
        for (const ZvString &code : c.codes) {
            ZvmlJS::ParseContext context;
            ZvmlJS::Lexer lexer(&context);
            lexer.setCode(code, 1, false);
            // Error ends the loop as well as EndOfFile, so a file the lexer rejects cannot keep it
            // running. Neither closing kind is counted.
            for (int kind = lexer.lex(); kind != ZvmlJS::EndOfFile && kind != ZvmlJS::Error; kind = lexer.lex())
                ++tokens;
        }
        // Makes the count observable, so the compiler cannot discard the lexing as unused work.
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * c.bytes));
}

void BM_AcornTokenizer(benchmark::State &state)
{
    const std::string command = std::string("node ") + VELA_ACORN_SCRIPT + " /usr/share/nodejs/acorn " + roots
        + " 2>/dev/null";
    double bytes = 0;
    for (auto _ : state) {
        const std::string out = commandOutput(command);
        if (out.empty()) {
            state.SkipWithError("node or acorn not available");
            return;
        }
        char *end = nullptr;
        // The script prints seconds, then bytes. The first strtod leaves end just behind the first
        // number and the second continues there: "0.25 3000000" gives 0.25 and 3000000.
        const double seconds = std::strtod(out.c_str(), &end);
        bytes = std::strtod(end, nullptr);
        // Reports node's own measurement in place of the time around popen, which would include
        // process start-up. It takes effect only because the registration asks for
        // UseManualTime().
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

void BM_ZvmlParser(benchmark::State &state)
{
    // The first call parses the whole corpus to filter it, so it has to stay ahead of the timing
    // loop.
    const Corpus &c = parsedCorpus();
    if (c.codes.empty()) {
        state.SkipWithError("no script files that parse");
        return;
    }
    for (auto _ : state) {
        int accepted = 0;
        for (const ZvString &code : c.codes)
            accepted += parses(code);
        benchmark::DoNotOptimize(accepted);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * c.bytes));
}

void BM_AcornParse(benchmark::State &state)
{
    // Called for its side effect: it writes the list that the command below reads.
    parsedCorpus();
    const std::string command = std::string("node ") + VELA_ACORN_SCRIPT
        + " /usr/share/nodejs/acorn --parse /tmp/zvmljs_bench_parsed.txt 2>/dev/null";
    double bytes = 0;
    for (auto _ : state) {
        const std::string out = commandOutput(command);
        if (out.empty()) {
            state.SkipWithError("node or acorn not available");
            return;
        }
        char *end = nullptr;
        const double seconds = std::strtod(out.c_str(), &end);
        bytes = std::strtod(end, nullptr);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

// One `node --check` process per file: start-up included.
void BM_NodeCheck(benchmark::State &state)
{
    parsedCorpus();
    // Splitting on newlines alone keeps a name with blanks or quotes as one argument. The closing
    // echo sets the exit status to zero, so a file that node rejects does not make commandOutput()
    // return an empty string.
    const std::string command =
        "xargs -d '\\n' -n 1 node --check < /tmp/zvmljs_bench_parsed.txt > /dev/null 2>&1; echo done";
    for (auto _ : state) {
        if (commandOutput(command).empty()) {
            state.SkipWithError("node not available");
            return;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * parsedCorpus().bytes));
}

// Prints the usual console table and also copies each benchmark's time into the globals above,
// from which main() builds its comparison.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // The adjusted time is per iteration in the run's own unit, and the multiplier is that
            // unit's count per second: 250 ms / 1000 = 0.25 s.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            // rfind with position 0 is a prefix test. It is needed because the library appends
            // settings to the name, as in "BM_ZvmlLexer/iterations:5".
            if (name.rfind("BM_ZvmlLexer", 0) == 0)
                oursSeconds = seconds;
            else if (name.rfind("BM_AcornTokenizer", 0) == 0)
                acornSeconds = seconds;
            else if (name.rfind("BM_ZvmlParser", 0) == 0)
                oursParseSeconds = seconds;
            else if (name.rfind("BM_AcornParse", 0) == 0)
                acornParseSeconds = seconds;
            else if (name.rfind("BM_NodeCheck", 0) == 0)
                nodeCheckSeconds = seconds;
        }
    }
};

} // namespace

// Iteration counts are fixed, so the library does not pick its own. The acorn pair uses the time
// node reports, and the node check runs once because one pass already starts a process per file.
BENCHMARK(BM_ZvmlLexer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AcornTokenizer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ZvmlParser)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AcornParse)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_NodeCheck)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // Initialize() removes the flags it knows from argv, so whatever remains is reported as
    // unrecognized and ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Corpus &c = corpus();
    std::printf("\n%zu files, %.1f MB\n", c.codes.size(), c.bytes / 1e6);
    // Both times must be present: a filtered-out or failed benchmark would otherwise lead to a
    // division by zero.
    if (oursSeconds > 0 && acornSeconds > 0) {
        std::printf("%-28s %10s %10s\n", "tokenizing", "ms", "MB/s");
        // Throughput is bytes / 1e6 / seconds: 3,000,000 bytes in 0.25 s print as 250.0 ms and
        // 12.0 MB/s.
        std::printf("%-28s %10.1f %10.1f\n", "ours (zvmljs lexer)", oursSeconds * 1e3, c.bytes / 1e6 / oursSeconds);
        std::printf("%-28s %10.1f %10.1f\n", "acorn tokenizer", acornSeconds * 1e3,
                    c.bytes / 1e6 / acornSeconds);
        std::printf("ratio (our time / acorn's): %.2f (target <= 1.0)\n", oursSeconds / acornSeconds);
    }
    // If no parse benchmark ran, this call does the parsing and writes the list now, just for the
    // totals.
    const Corpus &p = parsedCorpus();
    std::printf("\n%zu files parse, %.1f MB\n", p.codes.size(), p.bytes / 1e6);
    if (oursParseSeconds > 0 && acornParseSeconds > 0) {
        std::printf("%-28s %10s %10s\n", "parsing", "ms", "MB/s");
        std::printf("%-28s %10.1f %10.1f\n", "ours (zvmljs parser)", oursParseSeconds * 1e3,
                    p.bytes / 1e6 / oursParseSeconds);
        std::printf("%-28s %10.1f %10.1f\n", "acorn parse", acornParseSeconds * 1e3,
                    p.bytes / 1e6 / acornParseSeconds);
        if (nodeCheckSeconds > 0)
            std::printf("%-28s %10.1f %10.1f\n", "node --check (processes)", nodeCheckSeconds * 1e3,
                        p.bytes / 1e6 / nodeCheckSeconds);
        std::printf("ratio (our time / acorn's): %.2f (target <= 1.0)\n", oursParseSeconds / acornParseSeconds);
    }
    benchmark::Shutdown();
    return 0;
}
