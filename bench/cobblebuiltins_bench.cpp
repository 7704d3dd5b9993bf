// Built-in functions beside outside programs doing the same work:
// resolve_depends on a generated 20,000-item graph (the call alone, and with
// its .depends assignments parsed and run) beside tsort on the same edges;
// files(*.cpp, true) on a tree without links beside find -name '*.cpp'; and
// sorted after unique on 100,000 values beside make's $(sort). The outside
// programs' start-up (a run on empty input) is measured too and subtracted
// in the table; their input parsing stays in.
#include "benchpairs.h"
#include "makerun.h"

#include "library/cobbleevaluator.h"
#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"

#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Drops messages and notifications, so no output is written while the clock runs.
class QuietHandler : public CobbleHandler
{
public:
    void message(int, const ZvString &, const ZvString &, int) override {}
    void fileMessage(int, const ZvString &) override {}
    void evaluationStarting(ProParsedFile *, ProParsedFile *, EvalFileKind) override {}
    void evaluationFinished(ProParsedFile *) override {}
};

// One evaluator with a parsed file made current in dir.
struct Bench
{
    // The file is empty and exists only as text in memory. Its name is what counts, as it places
    // the evaluator in dir, and BM_files_recursive relies on that for its relative pattern.
    explicit Bench(const std::string &dir)
        : parser(nullptr, &store, &handler), eval(&globals, &parser, &store, &handler)
    {
        const ZvString empty;
        current = parser.parseText(ZvStringRef(&empty), 0, ZvString::fromLatin1((dir + "/b.pro").c_str()), 1);
        eval.enterFile(current);
    }
    ~Bench()
    {
        // The evaluator leaves the file before the reference that keeps it is given up.
        eval.leaveFile();
        current->deref();
    }
    CobbleEvaluator::EvalResult run(const ZvString &text)
    {
        // Parses on each call, so a benchmark that calls run in its loop times the parsing too.
        // Variables stay in eval between calls, which lets one call set L and a later one use it.
        ProParsedFile *pro = parser.parseText(ZvStringRef(&text), 0, ZvString::fromLatin1("bench.pro"), 1);
        const CobbleEvaluator::EvalResult r =
            eval.visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
        // Only after the visit, which reads the tokens straight from the parsed file.
        pro->deref();
        return r;
    }
    // The parser and the evaluator receive pointers to the members above them, and members are
    // built in declaration order and destroyed in reverse. Moving globals, store or handler below
    // would hand out pointers to objects not yet built.
    CobbleGlobals globals;
    CobbleFileStore store;
    QuietHandler handler;
    CobbleParser parser;
    CobbleEvaluator eval;
    ProParsedFile *current;
};

void writeFile(const std::string &path, const std::string &contents)
{
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
}

constexpr int graphItems = 20000;
// 400 directories of 50 files make the 20,000 files named in the table. Every second one is a
// .cpp, so a search should find 10,000.
constexpr int treeDirs = 400;
constexpr int filesPerDir = 50;
constexpr int sortValues = 100000;

struct Inputs
{
    std::string dir;
    std::string dependsText; // the .depends assignments and the list L
    // A path, like sortMakefile, since outside programs read it; dependsText and sortText hold the
    // text itself.
    std::string edges;       // tsort's input
    std::string sortMakefile;
    std::string sortText;    // V = the values
};

const Inputs &inputs()
{
    // Built on the first call. The benchmarks call inputs() before their loops or as an argument
    // to runEach, so the generation is not timed with the programs.
    static const Inputs in = [] {
        Inputs r;
        r.dir = makerun::makeTempDir("vela_cobblebuiltins_bench");
        // A fixed seed gives the same graph and values in each run. The sort values are drawn from
        // the same generator after the graph, so a change to the graph changes them too.
        std::mt19937 rng(5158);
        std::string edges, list = "L =";
        for (int i = 0; i < graphItems; ++i) {
            const std::string name = "m" + std::to_string(i);
            // Every tenth item goes into L, which gives resolve_depends 2,000 starting points.
            if (i % 10 == 0)
                list += " " + name;
            // tsort reads a pair of equal names as "this item exists" with no ordering, so items
            // without edges take part as well.
            edges += name + " " + name + "\n";
            std::string deps;
            const int n = int(rng() % 4);
            for (int k = 0; k < n && i + 1 < graphItems; ++k) {
                // Targets lie after i and at most 100 further on, so the graph can't have a cycle.
                // Near the end the range shrinks: i = 19990 leaves 9 choices, m19991 to m19999.
                // The loop's i + 1 < graphItems keeps the last item from dividing by zero.
                const int to = i + 1 + int(rng() % unsigned(std::min(graphItems - i - 1, 100)));
                deps += " m" + std::to_string(to);
                edges += name + " m" + std::to_string(to) + "\n";
            }
            if (!deps.empty())
                r.dependsText += name + ".depends =" + deps + "\n";
        }
        r.dependsText += list + "\n";
        r.edges = r.dir + "/edges";
        writeFile(r.edges, edges);
        writeFile(r.dir + "/empty", "");

        mkdir((r.dir + "/tree").c_str(), 0755);
        for (int d = 0; d < treeDirs; ++d) {
            std::string sub = r.dir + "/tree/d" + std::to_string(d % 20);
            // The 400 directories sit in 20 parents, so this call fails harmlessly for a parent
            // that is already there.
            mkdir(sub.c_str(), 0755);
            sub += "/e" + std::to_string(d);
            mkdir(sub.c_str(), 0755);
            for (int f = 0; f < filesPerDir; ++f)
                writeFile(sub + "/f" + std::to_string(f) + (f % 2 ? ".cpp" : ".h"), "");
        }
        mkdir((r.dir + "/emptytree").c_str(), 0755);

        std::string values;
        for (int i = 0; i < sortValues; ++i)
            values += " v" + std::to_string(rng() % 50000);
        r.sortText = "V =" + values + "\n";
        r.sortMakefile = r.dir + "/sort.mk";
        // ":=" makes make run $(sort) while reading the file, although nothing uses Y. That
        // function also drops duplicates, hence the comparison with sorted after unique. The
        // recipe does nothing.
        writeFile(r.sortMakefile, "X :=" + values + "\nY := $(sort $(X))\nall: ; @:\n");
        writeFile(r.dir + "/nosort.mk", "all: ; @:\n");
        return r;
    }();
    return in;
}

void BM_resolve_depends_call(benchmark::State &state)
{
    Bench b(inputs().dir);
    // Sets L and the .depends variables once; the loop then repeats only the one-line call.
    b.run(ZvString::fromLatin1(inputs().dependsText.c_str()));
    const ZvString call = ZvString::fromLatin1("R = $$resolve_depends(L)");
    for (auto _ : state)
        b.run(call);
    state.counters["items"] = double(b.eval.lookupValues(ProVarName("R")).size());
}

void BM_resolve_depends_parsed(benchmark::State &state)
{
    const ZvString text = ZvString::fromLatin1((inputs().dependsText + "R = $$resolve_depends(L)\n").c_str());
    for (auto _ : state) {
        // A fresh evaluator each time, so no variable from the previous iteration is left. Its
        // construction is part of the measured time.
        Bench b(inputs().dir);
        b.run(text);
    }
}

void BM_tsort(benchmark::State &state) { makerun::runEach(state, "tsort", { "tsort", inputs().edges }); }
void BM_tsort_start(benchmark::State &state)
{
    makerun::runEach(state, "tsort", { "tsort", inputs().dir + "/empty" });
}

void BM_files_recursive(benchmark::State &state)
{
    // The evaluator stands in the tree itself, which makes the bare *.cpp cover the files that
    // find searches.
    Bench b(inputs().dir + "/tree");
    const ZvString call = ZvString::fromLatin1("R = $$files(*.cpp, true)");
    for (auto _ : state)
        b.run(call);
    state.counters["files"] = double(b.eval.lookupValues(ProVarName("R")).size());
}

void BM_find(benchmark::State &state)
{
    makerun::runEach(state, "find", { "find", inputs().dir + "/tree", "-name", "*.cpp" });
}
void BM_find_start(benchmark::State &state)
{
    makerun::runEach(state, "find", { "find", inputs().dir + "/emptytree", "-name", "*.cpp" });
}

void BM_sorted_unique(benchmark::State &state)
{
    Bench b(inputs().dir);
    b.run(ZvString::fromLatin1(inputs().sortText.c_str()));
    // The functions take a variable's name, not its values, so the result of unique has to go
    // through U.
    const ZvString call = ZvString::fromLatin1("U = $$unique(V)\nR = $$sorted(U)");
    for (auto _ : state)
        b.run(call);
}

void BM_make_sort(benchmark::State &state)
{
    // -r and -R switch off make's built-in rules and variables. BM_make_start passes the same
    // options, so the subtraction removes like from like.
    makerun::runEach(state, "make", { "make", "-s", "-r", "-R", "-f", inputs().sortMakefile });
}
void BM_make_start(benchmark::State &state)
{
    makerun::runEach(state, "make", { "make", "-s", "-r", "-R", "-f", inputs().dir + "/nosort.mk" });
}

// ours / (reference - its start-up)
void printRow(const benchpairs::Reporter &reporter, const char *label, const char *ours, const char *reference,
              const char *start)
{
    // A benchmark left out by a filter has no result, and then the whole row is skipped.
    const double *o = reporter.find(ours);
    const double *r = reporter.find(reference);
    const double *s = reporter.find(start);
    if (!o || !r || !s)
        return;
    // With 12 ms for the reference, 2 ms for its start-up and 5 ms for ours, the work is 10 ms and
    // the ratio 0.50. If the start-up measures as long as the whole run, the ratio prints as 0.
    const double work = *r - *s;
    std::printf("%-44s %12.2f %12.2f %12.2f %7.2f\n", label, *o / 1e6, *r / 1e6, work / 1e6,
                work > 0 ? *o / work : 0.0);
}

} // namespace

// Wall-clock time throughout, because the CPU time of a child process such as tsort is not part of
// this process's own. The suffix "/real_time" in the names below comes from this setting.
BENCHMARK(BM_resolve_depends_call)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resolve_depends_parsed)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tsort)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tsort_start)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_files_recursive)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_find)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_find_start)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sorted_unique)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_make_sort)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_make_start)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        std::printf("\n%-44s %12s %12s %12s %7s\n", "pair (ms)", "ours", "outside", "less start", "ratio");
        printRow(reporter, "resolve_depends, 20000 items vs tsort", "BM_resolve_depends_call/real_time",
                 "BM_tsort/real_time", "BM_tsort_start/real_time");
        printRow(reporter, "same, .depends parsed and run vs tsort", "BM_resolve_depends_parsed/real_time",
                 "BM_tsort/real_time", "BM_tsort_start/real_time");
        printRow(reporter, "files(*.cpp, true), 20000 files vs find", "BM_files_recursive/real_time",
                 "BM_find/real_time", "BM_find_start/real_time");
        printRow(reporter, "sorted(unique), 100000 values vs $(sort)", "BM_sorted_unique/real_time",
                 "BM_make_sort/real_time", "BM_make_start/real_time");
    }
    // Done on failure too, and after the table, so no generated files stay behind.
    makerun::removeTree(inputs().dir);
    return ok ? 0 : 1;
}
