// The declarative lexer, in script mode, over the machine's script files
// beside acorn's tokenizer over the same files, timed inside one node run
// without its start-up. Both as MB/s; the ratio is our time over acorn's.
#include "lexer.h"
#include "parsecontext.h"

#include "io/zvfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const roots = "/usr/lib/node_modules /usr/share/nodejs";

struct Corpus
{
    std::vector<ZvString> codes;
    double bytes = 0;
};

std::string commandOutput(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        if (pclose(p) != 0)
            out.clear();
    }
    return out;
}

const Corpus &corpus()
{
    static const Corpus c = [] {
        Corpus result;
        const std::string list =
            commandOutput(std::string("find ") + roots + " -name '*.js' -type f 2>/dev/null | sort");
        size_t from = 0;
        while (from < list.size()) {
            const size_t end = list.find('\n', from);
            const std::string name = list.substr(from, end - from);
            from = end == std::string::npos ? list.size() : end + 1;
            ZvFile file(ZvString::fromUtf8(name.c_str()));
            if (!file.open(ZvIODevice::ReadOnly))
                continue;
            const ZvByteArray bytes = file.readAll();
            result.bytes += bytes.size();
            result.codes.push_back(ZvString::fromUtf8(bytes));
        }
        return result;
    }();
    return c;
}

double oursSeconds = 0;
double acornSeconds = 0;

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
            for (int kind = lexer.lex(); kind != ZvmlJS::EndOfFile && kind != ZvmlJS::Error; kind = lexer.lex())
                ++tokens;
        }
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
        const double seconds = std::strtod(out.c_str(), &end);
        bytes = std::strtod(end, nullptr);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            if (name.rfind("BM_ZvmlLexer", 0) == 0)
                oursSeconds = seconds;
            else if (name.rfind("BM_AcornTokenizer", 0) == 0)
                acornSeconds = seconds;
        }
    }
};

} // namespace

BENCHMARK(BM_ZvmlLexer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AcornTokenizer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Corpus &c = corpus();
    std::printf("\n%zu files, %.1f MB\n", c.codes.size(), c.bytes / 1e6);
    if (oursSeconds > 0 && acornSeconds > 0) {
        std::printf("%-28s %10s %10s\n", "tokenizing", "ms", "MB/s");
        std::printf("%-28s %10.1f %10.1f\n", "ours (zvmljs lexer)", oursSeconds * 1e3, c.bytes / 1e6 / oursSeconds);
        std::printf("%-28s %10.1f %10.1f\n", "acorn tokenizer", acornSeconds * 1e3,
                    c.bytes / 1e6 / acornSeconds);
        std::printf("ratio (our time / acorn's): %.2f (target <= 1.0)\n", oursSeconds / acornSeconds);
    }
    benchmark::Shutdown();
    return 0;
}
