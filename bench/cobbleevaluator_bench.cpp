// The evaluator on a generated 100,000-line project (assignments, appends,
// conditions with else branches, list loops, a user replace function),
// parsed and evaluated in process, beside GNU make reading the equivalent
// makefile (:=, +=, $(if), $(foreach), $(call) and "all: ;") with
// make -s -n -r -R; make's start-up on an empty makefile is reported too.
// The unique-append and remove operators over long lists have no like-for-
// like make form and are reported on their own.
// Files read from each other: fromfile() chains 1,000 to 3,000 files long
// (they end at the nesting bound), 20,000 distinct include()s beside make
// including as many makefiles, the same files read through fromfile() (their
// names merged into the caller's included files), and one "*=" of 100,000
// distinct values beside make's $(sort) of them.
#include "benchpairs.h"

#include "library/cobbleevaluator.h"
#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"

#include "makerun.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Divided by groupLines this gives 10,000 groups, numbered 0 to 9999. BM_evaluateProject_ours
// checks NAME_9999, so that name must follow a change to either constant.
constexpr int projectLines = 100000;
// Must equal the number of lines the generator writes to the project per group, from SOURCES to
// NAME, or the item rates are off.
constexpr int groupLines = 10;

const std::string &benchDir()
{
    // Created on the first call and shared by all generated inputs; main removes it at the end.
    static const std::string dir = makerun::makeTempDir("vela_cobbleevaluator_bench");
    return dir;
}

struct Inputs
{
    std::string project;
    std::string makefile;
    std::string emptyMakefile;
};

const Inputs &inputs()
{
    // Both files come out of one loop, so that they describe the same work. They are written on
    // the first call only, before a timed loop starts.
    static const Inputs in = [] {
        Inputs r;
        r.project = benchDir() + "/bench.pro";
        r.makefile = benchDir() + "/Makefile";
        r.emptyMakefile = benchDir() + "/Empty.mk";
        FILE *pro = std::fopen(r.project.c_str(), "w");
        FILE *mk = std::fopen(r.makefile.c_str(), "w");
        std::fprintf(pro, "CONFIG = unix release\n");
        std::fprintf(pro, "defineReplace(wrap) {\n    return(lib$${1}.so)\n}\n");
        // Defining SOURCES and DEFINES with ":=" first makes the later "+=" lines expand at once.
        // On an undefined variable "+=" acts like "=", and make would put off the $(if) calls and
        // never run them, as no rule uses the result.
        std::fprintf(mk, "CONFIG := unix release\nSOURCES :=\nDEFINES :=\n");
        // A deferred "=" on purpose: $(1) has no value until $(call) supplies it, and ":=" would
        // expand it to nothing here.
        std::fprintf(mk, "wrap = lib$(1).so\n");
        for (int i = 0; i < projectLines / groupLines; ++i) {
            std::fprintf(pro, "SOURCES += src/module_%d.cpp src/helper_%d.cpp\n", i, i);
            std::fprintf(pro, "HEADERS = include/module_%d.h\n", i);
            std::fprintf(pro, "DEFS_%d = A_%d B_%d C_%d\n", i, i, i, i);
            // CONFIG contains unix, so the first branch is taken each time; the else branch is
            // parsed but not run.
            std::fprintf(pro, "unix {\n");
            std::fprintf(pro, "    DEFINES += FEATURE_%d\n", i);
            std::fprintf(pro, "} else {\n");
            std::fprintf(pro, "    DEFINES += OTHER_%d\n", i);
            std::fprintf(pro, "}\n");
            // Builds the flags one by one: for group 7 the loop appends -DA_7, -DB_7 and -DC_7,
            // the list that $(foreach) makes in one step.
            std::fprintf(pro, "for(d, DEFS_%d): FLAGS_%d += -D$$d\n", i, i);
            std::fprintf(pro, "NAME_%d = $$wrap(module_%d)\n", i, i);

            std::fprintf(mk, "SOURCES += src/module_%d.cpp src/helper_%d.cpp\n", i, i);
            std::fprintf(mk, "HEADERS := include/module_%d.h\n", i);
            std::fprintf(mk, "DEFS_%d := A_%d B_%d C_%d\n", i, i, i, i);
            std::fprintf(mk, "DEFINES += $(if $(filter unix,$(CONFIG)),FEATURE_%d,OTHER_%d)\n", i, i);
            std::fprintf(mk, "FLAGS_%d := $(foreach d,$(DEFS_%d),-D$(d))\n", i, i);
            std::fprintf(mk, "NAME_%d := $(call wrap,module_%d)\n", i, i);
        }
        // Gives make a goal with an empty recipe, so that reading the makefile is all it has to
        // do.
        std::fprintf(mk, "all: ;\n");
        std::fclose(pro);
        std::fclose(mk);
        FILE *empty = std::fopen(r.emptyMakefile.c_str(), "w");
        std::fprintf(empty, "all: ;\n");
        std::fclose(empty);
        return r;
    }();
    return in;
}

// Counts messages instead of printing them. The count is not reset, so with one handler for all
// iterations a single message fails that evaluation and the ones after it.
class NullHandler : public CobbleHandler
{
public:
    void message(int, const ZvString &, const ZvString &, int) override { ++count; }
    void fileMessage(int, const ZvString &) override { ++count; }
    void evaluationStarting(ProParsedFile *, ProParsedFile *, EvalFileKind) override {}
    void evaluationFinished(ProParsedFile *) override {}
    int count = 0;
};

// Parses the file, evaluates it in a fresh evaluator and returns the
// evaluator's result; "check" names a variable that must have values.
bool evaluateFile(CobbleParser &parser, CobbleGlobals &globals, CobbleFileStore &store, NullHandler &handler,
                  const ZvString &name, const char *check)
{
    // Called anew for each evaluation, so what parsing costs belongs to the measured time.
    ProParsedFile *file = parser.parseFile(name, 0);
    if (!file)
        return false;
    bool ok = file->isOk();
    if (ok) {
        // Lives inside this block, so the evaluator is gone before the file's reference is dropped
        // below.
        CobbleEvaluator eval(&globals, &parser, &store, &handler);
        eval.enterFile(file);
        // Success alone is not enough: the named variable must also have values, which shows that
        // the evaluation got as far as its assignment.
        ok = eval.visitProBlock(file, reinterpret_cast<const ushort *>(file->tokens().constData()))
                 == CobbleEvaluator::ResultTrue
            && !eval.lookupValues(ProVarName(check)).isEmpty();
        eval.leaveFile();
    }
    file->deref();
    return ok && handler.count == 0;
}

void BM_evaluateProject_ours(benchmark::State &state)
{
    const Inputs &in = inputs();
    CobbleGlobals globals;
    CobbleFileStore store;
    NullHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    const ZvString name = ZvString::fromLatin1(in.project.c_str());
    for (auto _ : state) {
        // The last variable that the last group sets, so it has a value only if evaluation reached
        // the end of the file.
        if (!evaluateFile(parser, globals, store, handler, name, "NAME_9999")) {
            state.SkipWithError("evaluation failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * projectLines);
}

void BM_evaluateProject_make(benchmark::State &state)
{
    makerun::runMake(state, inputs().makefile);
    // Counted in project lines here too, although the makefile needs fewer, so both rates refer to
    // the same work.
    state.SetItemsProcessed(state.iterations() * projectLines);
}

void BM_startup_make(benchmark::State &state)
{
    makerun::runMake(state, inputs().emptyMakefile);
}

// "*=" and "-=" over a list of state.range(0) values, one statement per value.
void listOperator(benchmark::State &state, const char *op)
{
    const int n = int(state.range(0));
    std::string text = "L =";
    for (int i = 0; i < n; ++i)
        text += " v" + std::to_string(i);
    text += "\n";
    // Every tenth value gets a statement naming one value in the list and one that isn't. With n =
    // 1000 that makes 100 statements: "*=" adds only the w values and ends at 1100, "-=" removes
    // only the v values and ends at 900.
    for (int i = 0; i < n; i += 10)
        text += std::string("L ") + op + " v" + std::to_string(i) + " w" + std::to_string(i) + "\n";
    const ZvString source = ZvString::fromLatin1(text.c_str());
    CobbleGlobals globals;
    CobbleFileStore store;
    NullHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    // Parsed once before the loop, so unlike the project benchmark this one times evaluation
    // alone.
    ProParsedFile *file = parser.parseText(ZvStringRef(&source), 0, ZvString::fromLatin1("list.pro"), 1);
    for (auto _ : state) {
        CobbleEvaluator eval(&globals, &parser, &store, &handler);
        eval.visitProBlock(file, reinterpret_cast<const ushort *>(file->tokens().constData()));
        benchmark::DoNotOptimize(eval.lookupValues(ProVarName("L")).size());
    }
    file->deref();
}

void BM_addUnique_ours(benchmark::State &state) { listOperator(state, "*="); }
void BM_remove_ours(benchmark::State &state) { listOperator(state, "-="); }

void writeText(const std::string &path, const std::string &text)
{
    FILE *f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// A directory of generated files, written once per run.
std::string fileSet(const std::string &name, void (*write)(const std::string &dir))
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count, and several benchmarks share the "includes" set. Remembering the names keeps the
    // 40,000 small files from being written again each time.
    static std::set<std::string> written;
    const std::string dir = benchDir() + "/" + name;
    if (written.insert(dir).second) {
        std::filesystem::create_directory(dir);
        write(dir);
    }
    return dir;
}

// The length is a template argument because fileSet takes a plain function pointer, which can't
// carry a value along.
template <int N>
void writeChain(const std::string &dir)
{
    // Files 1 to N - 1 each read X from the next one, and file N holds the plain value. Evaluating
    // f1.pri therefore needs all N files open in one another.
    for (int i = 1; i < N; ++i)
        writeText(dir + "/f" + std::to_string(i) + ".pri", "X = $$fromfile(f" + std::to_string(i + 1) + ".pri, X)\n");
    writeText(dir + "/f" + std::to_string(N) + ".pri", "X = end\n");
}

constexpr int includeCount = 20000;

void writeIncludes(const std::string &dir)
{
    std::string pro, mk;
    for (int i = 0; i < includeCount; ++i) {
        const std::string n = std::to_string(i);
        writeText(dir + "/i" + n + ".pri", "V" + n + " = " + n + "\n");
        writeText(dir + "/i" + n + ".mk", "V" + n + " := " + n + "\n");
        pro += "include(i" + n + ".pri)\n";
        // The full path, because make looks up include names from its working directory and not
        // from the makefile's.
        mk += "include " + dir + "/i" + n + ".mk\n";
    }
    writeText(dir + "/all.pri", pro);
    writeText(dir + "/Makefile", mk + "all: ;\n");
    // Asks for a single variable, but all.pri has to be evaluated in full to get it, with its
    // 20,000 includes.
    writeText(dir + "/wide.pri", "X = $$fromfile(all.pri, V7)\n");
}

constexpr int uniqueCount = 100000;

void writeUnique(const std::string &dir)
{
    std::string words;
    for (int i = 0; i < uniqueCount; ++i)
        words += " v" + std::to_string(i);
    // v7 is in the list already, so B brings one value that must be dropped and A ends with
    // 100,000 values, not 100,001.
    writeText(dir + "/unique.pri", "B =" + words + "\nA = v7\nA *= $$B\n");
    // The sort merges the extra v7 in the same way, and ":=" makes it happen while the makefile is
    // read.
    writeText(dir + "/Makefile", "B :=" + words + "\nA := $(sort v7 $(B))\nall: ;\n");
}

// A fresh evaluator reads the file by itself; the result goes to the state
// (the chains end in the nesting bound's error).
void evaluateNamed(benchmark::State &state, const std::string &path, bool errorExpected)
{
    CobbleGlobals globals;
    CobbleFileStore store;
    NullHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    const ZvString name = ZvString::fromLatin1(path.c_str());
    for (auto _ : state) {
        // Only the evaluator is new in each iteration; globals, store and parser carry over from
        // the one before.
        CobbleEvaluator eval(&globals, &parser, &store, &handler);
        const CobbleEvaluator::EvalResult r =
            eval.evaluateFile(name, FileKindInclude, CobbleEvaluator::LoadFileOnly);
        // Shows up as a column in the output, 1 for an error. It is overwritten each time, so the
        // last iteration's result is reported.
        state.counters["error"] = r == CobbleEvaluator::ResultError;
        // A result other than true stops the benchmark, except for the chains, where it is the
        // expected end.
        if (r != CobbleEvaluator::ResultTrue && !errorExpected) {
            state.SkipWithError("evaluation failed");
            break;
        }
    }
}

template <int N>
void BM_fromfileChain_ours(benchmark::State &state)
{
    // The length is part of the directory name, so chains of different lengths don't share files.
    // The files are written before evaluateNamed starts its loop.
    evaluateNamed(state, fileSet("chain" + std::to_string(N), writeChain<N>) + "/f1.pri", true);
}

void BM_include20k_ours(benchmark::State &state)
{
    evaluateNamed(state, fileSet("includes", writeIncludes) + "/all.pri", false);
}

void BM_include20k_make(benchmark::State &state)
{
    makerun::runMake(state, fileSet("includes", writeIncludes) + "/Makefile");
}

void BM_fromfile20kIncluded_ours(benchmark::State &state)
{
    evaluateNamed(state, fileSet("includes", writeIncludes) + "/wide.pri", false);
}

void BM_addUnique100k_ours(benchmark::State &state)
{
    evaluateNamed(state, fileSet("unique", writeUnique) + "/unique.pri", false);
}

void BM_addUnique100k_make(benchmark::State &state)
{
    makerun::runMake(state, fileSet("unique", writeUnique) + "/Makefile");
}

// The names carry the "/real_time" suffix that UseRealTime adds below. The fromfile and list
// operator benchmarks have no make counterpart, so they are missing here.
const benchpairs::NamedPair namedPairs[] = {
    { "evaluate 100k-line project vs make", "BM_evaluateProject_ours/real_time",
      "BM_evaluateProject_make/real_time" },
    { "20,000 include()s vs make include", "BM_include20k_ours/real_time", "BM_include20k_make/real_time" },
    { "*= of 100,000 values vs make $(sort)", "BM_addUnique100k_ours/real_time",
      "BM_addUnique100k_make/real_time" },
};

} // namespace

// Real time is needed for the comparison, since make runs as a child process whose CPU time is not
// counted in this one's.
BENCHMARK(BM_evaluateProject_ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_evaluateProject_make)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_startup_make)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_addUnique_ours)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_remove_ours)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fromfileChain_ours<1000>)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fromfileChain_ours<2000>)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fromfileChain_ours<3000>)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_include20k_ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_include20k_make)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fromfile20kIncluded_ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_addUnique100k_ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_addUnique100k_make)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        // Writes the project and the makefile now if a filter kept the benchmarks that use them
        // from running.
        const Inputs &in = inputs();
        std::printf("\nproject file %ld bytes, makefile %ld bytes\n", makerun::fileSize(in.project),
                    makerun::fileSize(in.makefile));
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 36, .referenceTitle = "make (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
        // Null when a filter left this benchmark out; the line is then not printed.
        if (const double *startup = reporter.find("BM_startup_make/real_time"))
            std::printf("make start-up (empty makefile): %.0f ns\n", *startup);
    }
    std::error_code ignored;
    // The overload with an error code doesn't throw, so a directory that can't be removed leaves
    // the exit status as the benchmarks set it.
    std::filesystem::remove_all(benchDir(), ignored);
    return ok ? 0 : 1;
}
