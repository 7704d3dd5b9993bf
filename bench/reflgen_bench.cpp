// reflgen on generated headers. Preprocessing (2,000 guarded headers of
// about 25 KB: macros, #if chains, nested includes): reflgen -E beside
// g++ -E -P and cpp -P with the same predefined macros, once over a header
// that includes all of them and as 200 runs over one header each; reflgen
// without -E beside g++ -fsyntax-only on the same header. Generation (1,000
// annotated headers, one run each writing code, JSON and dependency file)
// beside g++ -fsyntax-only and g++ -E -P, a class of 10,000 strings, and
// canonicalType per call.
// Every process run is timed whole; MB/s counts the bytes of the headers
// read, and peak_rss_kb the largest resident size of a run.
#include "benchpairs.h"
#include "makerun.h"

#include "reflgentypes.h"

#include <dirent.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {

// Headers are numbered 0 to 1999, and the generated directory has to hold that many. oneHeaderRuns
// must divide headerCount evenly: 2000 / 200 gives the step of 10 that oneHeader() and
// bytesOfOneHeaderRuns() both use.
constexpr int headerCount = 2000;
constexpr int oneHeaderRuns = 200;

// The first call makes the directory and runs the generator; later calls return the same path.
// Benchmarks reach it while building the arguments of runAll(), so generation stays outside the
// timed loop. A failed generator is reported on stderr and the path is still returned, which lets
// main() remove the directory.
const std::string &benchDir()
{
    static const std::string dir = [] {
        const std::string d = makerun::makeTempDir("vela_reflgen_bench");
        const char *argv[] = { "python3", REFLGEN_HEADER_GENERATOR, d.c_str(), nullptr };
        pid_t pid;
        // Starting at -1 lets the one check below catch both a python3 that could not be started
        // and one that ended with an error.
        int status = -1;
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char **>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        if (status != 0)
            std::fprintf(stderr, "cannot generate the headers\n");
        return d;
    }();
    return dir;
}

// Sums h0.h to h1999.h once and keeps the result. The including header all.h is not part of the
// sum.
long totalHeaderBytes()
{
    static const long total = [] {
        long sum = 0;
        for (int i = 0; i < headerCount; ++i)
            sum += makerun::fileSize(benchDir() + "/h" + std::to_string(i) + ".h");
        return sum;
    }();
    return total;
}

// The headers of the one-header runs: the last of each ten, so each run
// reads its ten and the ones they reach.
std::string oneHeader(int i)
{
    // Run 0 reads h9.h, run 1 h19.h, and run 199 h1999.h, the last header there is.
    return benchDir() + "/h" + std::to_string(i * (headerCount / oneHeaderRuns) + 9) + ".h";
}

// Bytes a run over one header reads: that header and what it includes.
long bytesOfOneHeaderRuns()
{
    // Walks the includes by number instead of parsing the files, so the two rules below must agree
    // with what the generator writes. Run 3 starts at 39, follows 38 down to 30, and reaches 2, 1
    // and 0 through the division by 16: 13 headers in all.
    static const long total = [] {
        long sum = 0;
        for (int i = 0; i < oneHeaderRuns; ++i) {
            std::vector<int> stack = { i * (headerCount / oneHeaderRuns) + 9 };
            // Fresh for each run, because each run is a new process that reads its headers again.
            // Within a run a guarded header counts once, however many paths lead to it.
            std::vector<bool> seen(headerCount, false);
            while (!stack.empty()) {
                const int n = stack.back();
                stack.pop_back();
                if (n < 0 || seen[size_t(n)])
                    continue;
                seen[size_t(n)] = true;
                sum += makerun::fileSize(benchDir() + "/h" + std::to_string(n) + ".h");
                // The chain goes down by one and stops at a multiple of ten, so it never leaves
                // its group of ten and n - 1 cannot go below 0.
                if (n % 10)
                    stack.push_back(n - 1);
                if (n >= 16)
                    stack.push_back(n / 16);
            }
        }
        return sum;
    }();
    return total;
}

// Flags that give g++ and cpp the same small set of macros. -undef drops the system-specific ones
// and -nostdinc the standard include directories. __cplusplus is undefined first and then defined
// as empty; in the other order it would end up undefined. The two variadic macros make attributes
// and declspecs vanish. No shell is involved, so the parentheses need no quoting.
const std::vector<std::string> predefined = { "-undef", "-nostdinc", "-x", "c++", "-U__cplusplus", "-D__cplusplus=",
                                              "-DZV_REFLGEN_RUN=", "-D__attribute__(...)=", "-D__declspec(...)=" };

// name becomes argv[0]. The header has to come last, since -x c++ applies to the input files that
// follow it.
std::vector<std::string> cppArgs(const char *name, std::vector<std::string> first, const std::string &header)
{
    std::vector<std::string> args = { name };
    args.insert(args.end(), first.begin(), first.end());
    args.insert(args.end(), predefined.begin(), predefined.end());
    args.push_back(header);
    return args;
}

// Runs each argument vector once per iteration, in order, output dropped.
void runAll(benchmark::State &state, const char *program, const std::vector<std::vector<std::string>> &runs,
            long bytesPerIteration)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error of the child go to /dev/null, so terminal or pipe speed
    // does not enter the timing. Error messages of a failing program are dropped too; just its
    // exit status is looked at.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    long peak = 0;
    // posix_spawnp takes non-const char pointers, so the strings are copied into a mutable set,
    // once and before timing starts. The pointers in argv stay valid because the copies are not
    // changed afterwards.
    std::vector<std::vector<std::string>> copies = runs;
    for (auto _ : state) {
        for (std::vector<std::string> &args : copies) {
            std::vector<char *> argv;
            for (std::string &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid;
            // A program name without a slash, such as g++ or cpp, is looked up in PATH.
            if (posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ) != 0) {
                // SkipWithError does not leave the loop by itself, hence the return.
                state.SkipWithError("cannot start the program");
                return;
            }
            int status = 0;
            struct rusage usage = {};
            // wait4 reports the usage of this one child. On Linux that takes in the descendants it
            // waited for, so the figure for g++ covers the compiler process its driver starts, and
            // ru_maxrss is in kilobytes.
            wait4(pid, &status, 0, &usage);
            peak = std::max(peak, long(usage.ru_maxrss));
            // A signal or a non-zero exit ends the benchmark with an error, so the time of a run
            // that stopped early is not reported as a result.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                state.SkipWithError("the program failed");
                return;
            }
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    // bytesPerIteration must cover all the runs of one iteration together, not a single process.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytesPerIteration);
    state.counters["peak_rss_kb"] = double(peak);
}

std::string allHeader()
{
    return benchDir() + "/all.h";
}

void BM_all_reflgen(benchmark::State &state)
{
    runAll(state, REFLGEN_PROGRAM, { { "reflgen", "-E", allHeader() } }, totalHeaderBytes());
}

void BM_all_gxx(benchmark::State &state)
{
    runAll(state, "g++", { cppArgs("g++", { "-E", "-P" }, allHeader()) }, totalHeaderBytes());
}

void BM_all_cpp(benchmark::State &state)
{
    runAll(state, "cpp", { cppArgs("cpp", { "-P" }, allHeader()) }, totalHeaderBytes());
}

// prefix starts with the program name and must not be empty. With compilerFlags, the shared macro
// flags go between the prefix and the header: g++ -E -P, the flags, then h9.h. Without it the
// header directly follows the prefix.
std::vector<std::vector<std::string>> oneHeaderRunsOf(const std::vector<std::string> &prefix, bool compilerFlags)
{
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < oneHeaderRuns; ++i) {
        if (compilerFlags) {
            std::vector<std::string> first(prefix.begin() + 1, prefix.end());
            runs.push_back(cppArgs(prefix[0].c_str(), first, oneHeader(i)));
        } else {
            std::vector<std::string> args = prefix;
            args.push_back(oneHeader(i));
            runs.push_back(args);
        }
    }
    return runs;
}

void BM_one_reflgen(benchmark::State &state)
{
    runAll(state, REFLGEN_PROGRAM, oneHeaderRunsOf({ "reflgen", "-E" }, false), bytesOfOneHeaderRuns());
}

void BM_one_gxx(benchmark::State &state)
{
    runAll(state, "g++", oneHeaderRunsOf({ "g++", "-E", "-P" }, true), bytesOfOneHeaderRuns());
}

void BM_one_cpp(benchmark::State &state)
{
    runAll(state, "cpp", oneHeaderRunsOf({ "cpp", "-P" }, true), bytesOfOneHeaderRuns());
}

void BM_parse_reflgen(benchmark::State &state)
{
    runAll(state, REFLGEN_PROGRAM, { { "reflgen", allHeader() } }, totalHeaderBytes());
}

void BM_parse_gxx(benchmark::State &state)
{
    // Here g++ keeps its own predefined macros; the shared list is used for the preprocessing runs
    // alone.
    runAll(state, "g++", { { "g++", "-fsyntax-only", "-x", "c++", allHeader() } }, totalHeaderBytes());
}

// Annotated headers: whole runs as builds make them, one process per
// header writing the code, the JSON description and the dependency file,
// beside g++ -fsyntax-only (and g++ -E -P) of the same header over the
// stand-in framework header.
constexpr int annotatedCount = 1000;

// Works like benchDir(), with a directory of its own. Generated code is written here as well, so
// removing the directory clears the output too.
const std::string &annotatedDir()
{
    static const std::string dir = [] {
        const std::string d = makerun::makeTempDir("vela_reflgen_annotated");
        const char *argv[] = { "python3", REFLGEN_ANNOTATED_GENERATOR, d.c_str(), nullptr };
        pid_t pid;
        int status = -1;
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char **>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        if (status != 0)
            std::fprintf(stderr, "cannot generate the annotated headers\n");
        return d;
    }();
    return dir;
}

std::string annotated(int i)
{
    return annotatedDir() + "/a" + std::to_string(i) + ".h";
}

long annotatedBytes()
{
    static const long total = [] {
        // markers.h is counted once per run, 1000 times in all, since every header is handled by a
        // separate process. Files under REFLGEN_STUB_DIR are not counted, so the g++ runs are
        // rated on the same bytes as reflgen.
        long sum = makerun::fileSize(annotatedDir() + "/markers.h") * annotatedCount;
        for (int i = 0; i < annotatedCount; ++i)
            sum += makerun::fileSize(annotated(i));
        return sum;
    }();
    return total;
}

// With output set, each run gets its own target: the third becomes the prefix, -o out2.cpp, a2.h.
// The next iteration writes over the same files.
std::vector<std::vector<std::string>> annotatedRuns(const std::vector<std::string> &prefix, bool output)
{
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < annotatedCount; ++i) {
        std::vector<std::string> args = prefix;
        if (output) {
            args.push_back("-o");
            args.push_back(annotatedDir() + "/out" + std::to_string(i) + ".cpp");
        }
        args.push_back(annotated(i));
        runs.push_back(args);
    }
    return runs;
}

void BM_annotated_reflgen(benchmark::State &state)
{
    runAll(state, REFLGEN_PROGRAM, annotatedRuns({ "reflgen", "--output-json", "--output-dep-file" }, true),
           annotatedBytes());
}

void BM_annotated_gxx(benchmark::State &state)
{
    runAll(state, "g++", annotatedRuns({ "g++", "-std=c++17", "-fsyntax-only", "-I", REFLGEN_STUB_DIR }, false),
           annotatedBytes());
}

void BM_annotated_gxx_E(benchmark::State &state)
{
    runAll(state, "g++", annotatedRuns({ "g++", "-std=c++17", "-E", "-P", "-I", REFLGEN_STUB_DIR }, false),
           annotatedBytes());
}

// One class of 10,000 strings (5,000 class infos of two texts each).
void BM_strings_reflgen(benchmark::State &state)
{
    const std::string header = annotatedDir() + "/tenthousand.h";
    runAll(state, REFLGEN_PROGRAM, { { "reflgen", "-o", annotatedDir() + "/tenthousand.cpp", header } },
           makerun::fileSize(header));
}

void BM_strings_gxx(benchmark::State &state)
{
    const std::string header = annotatedDir() + "/tenthousand.h";
    runAll(state, "g++", { { "g++", "-std=c++17", "-fsyntax-only", "-I", REFLGEN_STUB_DIR, header } },
           makerun::fileSize(header));
}

// Type texts as headers write them: plain, qualified, templates, const in
// both places, unsigned forms, declarators.
const std::vector<ZvByteArray> &typeTexts()
{
    static const std::vector<ZvByteArray> texts = [] {
        std::vector<ZvByteArray> t;
        const char *bases[] = { "int", "ZvString", "unsigned int", "unsigned long long", "ns::Inner::Type",
                                "ZvList<ZvString>", "ZvMap<ZvString, ZvVariant>", "ZvHash<int, ZvList<ZvPair<int, bool> > >",
                                "unsigned short", "long double" };
        for (const char *base : bases) {
            // The conversion is needed for the concatenations below: adding two plain char
            // pointers would not compile. Ten bases in five forms give the 50 texts named in the
            // label of typePairs; for int they are "int", "const int &", "int const *", "int
            // *const *" and "volatile int &&".
            const ZvByteArray b(base);
            t.push_back(b);
            t.push_back("const " + b + " &");
            t.push_back(b + " const *");
            t.push_back(b + " *const *");
            t.push_back("volatile " + b + " &&");
        }
        return t;
    }();
    return texts;
}

void BM_canonicalType(benchmark::State &state)
{
    const std::vector<ZvByteArray> &texts = typeTexts();
    for (auto _ : state) {
        for (const ZvByteArray &text : texts)
            benchmark::DoNotOptimize(canonicalType(text));
    }
    // The reported time is for a pass over all the texts, while the item rate is per call.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}

// The peer: one pass over the same texts into new arrays, the least any
// normalisation costs.
void BM_toLower(benchmark::State &state)
{
    const std::vector<ZvByteArray> &texts = typeTexts();
    for (auto _ : state) {
        for (const ZvByteArray &text : texts)
            benchmark::DoNotOptimize(text.toLower());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}

// The strings repeat the names the library builds at registration: Iterations(5) adds
// "/iterations:5" and UseRealTime() adds "/real_time". Changing a count below means changing it
// here too.
const benchpairs::NamedPair namedPairs[] = {
    { "1000 annotated runs vs g++ -fsyntax-only", "BM_annotated_reflgen/iterations:2/real_time",
      "BM_annotated_gxx/iterations:2/real_time" },
    { "1000 annotated runs vs g++ -E -P", "BM_annotated_reflgen/iterations:2/real_time",
      "BM_annotated_gxx_E/iterations:2/real_time" },
    { "10,000 strings vs g++ -fsyntax-only", "BM_strings_reflgen/iterations:5/real_time",
      "BM_strings_gxx/iterations:5/real_time" },
    { "all headers: -E vs g++ -E -P", "BM_all_reflgen/iterations:5/real_time", "BM_all_gxx/iterations:5/real_time" },
    { "all headers: -E vs cpp -P", "BM_all_reflgen/iterations:5/real_time", "BM_all_cpp/iterations:5/real_time" },
    { "200 single runs: -E vs g++ -E -P", "BM_one_reflgen/iterations:2/real_time",
      "BM_one_gxx/iterations:2/real_time" },
    { "200 single runs: -E vs cpp -P", "BM_one_reflgen/iterations:2/real_time", "BM_one_cpp/iterations:2/real_time" },
    { "all headers: run vs g++ -fsyntax-only", "BM_parse_reflgen/iterations:2/real_time",
      "BM_parse_gxx/iterations:2/real_time" },
};

// canonicalType per call (50 texts per iteration) beside lower-casing the
// same texts.
const benchpairs::NamedPair typePairs[] = {
    { "canonicalType vs toLower (50 texts)", "BM_canonicalType", "BM_toLower" },
};

} // namespace

// Real time is needed because the work happens in child processes, which the CPU time of this
// process does not include. The iteration count is fixed and small since one iteration can mean
// many processes: each annotated benchmark starts 2,000 in its two iterations.
BENCHMARK(BM_all_reflgen)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_all_gxx)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_all_cpp)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_one_reflgen)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_one_gxx)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_one_cpp)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_parse_reflgen)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_parse_gxx)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_annotated_reflgen)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_annotated_gxx)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_annotated_gxx_E)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strings_reflgen)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strings_gxx)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
// No count is fixed for these in-process loops, so the library picks one and the names stay
// without a suffix, as typePairs has them.
BENCHMARK(BM_canonicalType);
BENCHMARK(BM_toLower);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        // Both tables share this layout. The longest label, "1000 annotated runs vs g++
        // -fsyntax-only", is exactly 40 characters wide.
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 40, .referenceTitle = "other (ns)",
                                           .timeWidth = 16, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
        benchpairs::printPairs(reporter, named, typePairs);
    }
    // The directories are shared by several benchmarks, so they can go only after the last one has
    // run. They are removed after a failed run too, before the exit code reports it.
    makerun::removeTree(benchDir());
    makerun::removeTree(annotatedDir());
    return ok ? 0 : 1;
}
