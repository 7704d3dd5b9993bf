// The project-language parser on a generated 100,000-line project file
// (assignments, conditions with scopes and else branches, function calls),
// file read included, beside GNU make reading a makefile with the same
// assignments and a trivial rule (make -n -r -R -f, started as a process) as
// a scale reference. Both report bytes per second; the pair is printed with
// its ratio after the runs.
#include "benchpairs.h"

#include "library/cobblefilestore.h"
#include "library/cobbleparser.h"

#include "makerun.h"

#include <cstdio>
#include <string>

namespace {

// Must stay a multiple of 10 for the count to be exact: the generator writes projectLines / 10 =
// 10,000 groups of ten lines.
constexpr int projectLines = 100000;

const std::string &benchDir()
{
    static const std::string dir = makerun::makeTempDir("vela_cobbleparser_bench");
    return dir;
}

struct Inputs
{
    std::string project;
    std::string makefile;
    // Both sizes are taken from the finished files and serve for the bytes-per-second figures and
    // the summary line in main.
    long projectBytes = 0;
    long makefileBytes = 0;
};

// Ten-line groups; the makefile gets the same assignments.
const Inputs &inputs()
{
    // Both files are written once, on the first call, and shared by the two benchmarks. Each calls
    // inputs() ahead of its timed work, so generation is not measured.
    static const Inputs in = [] {
        Inputs r;
        r.project = benchDir() + "/bench.pro";
        r.makefile = benchDir() + "/Makefile";
        FILE *pro = std::fopen(r.project.c_str(), "w");
        FILE *mk = std::fopen(r.makefile.c_str(), "w");
        // The number i makes the names differ from group to group. Each group gives ten project
        // lines but six makefile lines, as the conditions, braces and message() call have no
        // counterpart there; the makefile ends up with 60,001 lines including the rule. The two
        // files thus differ in size, and each rate uses its own.
        for (int i = 0; i < projectLines / 10; ++i) {
            std::fprintf(pro, "SOURCES += src/module_%d.cpp src/helper_%d.cpp\n", i, i);
            std::fprintf(pro, "HEADERS += include/module_%d.h\n", i);
            std::fprintf(pro, "DEFINES += FEATURE_%d=1 VERSION=$$VERSION\n", i);
            std::fprintf(pro, "unix:!macx: LIBS += -lm_%d\n", i);
            std::fprintf(pro, "contains(CONFIG, debug_%d) {\n", i);
            std::fprintf(pro, "    DEFINES += DEBUG_%d\n", i);
            std::fprintf(pro, "} else {\n");
            std::fprintf(pro, "    DEFINES += NDEBUG_%d\n", i);
            std::fprintf(pro, "}\n");
            std::fprintf(pro, "message($$join(SOURCES, \" \", \"[\", \"]\") $${VAR_%d})\n", i);

            std::fprintf(mk, "SOURCES += src/module_%d.cpp src/helper_%d.cpp\n", i, i);
            std::fprintf(mk, "HEADERS += include/module_%d.h\n", i);
            std::fprintf(mk, "DEFINES += FEATURE_%d=1 VERSION=$(VERSION)\n", i);
            std::fprintf(mk, "LIBS += -lm_%d\n", i);
            std::fprintf(mk, "DEFINES += DEBUG_%d\n", i);
            std::fprintf(mk, "DEFINES += NDEBUG_%d\n", i);
        }
        // make stops with an error if a makefile has no target. The lone semicolon is an empty
        // recipe, so there is nothing to run for it.
        std::fprintf(mk, "all: ;\n");
        // Closing flushes the buffered text; a size taken before that could come out too small.
        std::fclose(pro);
        std::fclose(mk);
        r.projectBytes = makerun::fileSize(r.project);
        r.makefileBytes = makerun::fileSize(r.makefile);
        return r;
    }();
    return in;
}

void BM_parseProject_ours(benchmark::State &state)
{
    const Inputs &in = inputs();
    CobbleFileStore store;
    // The null first argument means no parse cache is given, so no iteration can take its result
    // from one.
    CobbleParser parser(nullptr, &store, nullptr);
    const ZvString name = ZvString::fromLatin1(in.project.c_str());
    for (auto _ : state) {
        ProParsedFile *file = parser.parseFile(name, 0);
        // Failure shows either as a null pointer or as a file that is not ok, so both are tested
        // before the tokens are touched.
        if (!file || !file->isOk()) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(file->tokens().constData());
        // Gives back the reference held on the parsed file. It comes after the last use of the
        // tokens, and without it each iteration would keep another parsed file in memory.
        file->deref();
    }
    state.SetBytesProcessed(state.iterations() * in.projectBytes);
}

void BM_readMakefile_make(benchmark::State &state)
{
    const Inputs &in = inputs();
    makerun::runMake(state, in.makefile);
    state.SetBytesProcessed(state.iterations() * in.makefileBytes);
}

const benchpairs::NamedPair namedPairs[] = {
    { "parse 100k-line project vs make", "BM_parseProject_ours/real_time", "BM_readMakefile_make/real_time" },
};

} // namespace

BENCHMARK(BM_parseProject_ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readMakefile_make)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        // If a filter skipped both benchmarks, this call is the one that generates the files.
        const Inputs &in = inputs();
        std::printf("\nproject file %ld bytes, makefile %ld bytes\n", in.projectBytes, in.makefileBytes);
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 34, .referenceTitle = "make (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    // rmdir removes only an empty directory, so the two files have to go first.
    std::remove(inputs().project.c_str());
    std::remove(inputs().makefile.c_str());
    rmdir(benchDir().c_str());
    return ok ? 0 : 1;
}
