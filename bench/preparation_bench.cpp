// Generator preparation over the synthetic project of
// ../shared/bench/synth_project.py with 2,000 and 20,000 sources: attach
// and prepare (scan, dependency lists, object rules) with dependency
// scanning and with -nodepend (which still reads every source). The
// project is evaluated before the clock starts. Beside it CMake
// regenerating Unix Makefiles for the same tree, the yardstick of the
// whole-run targets: a budget, not a like-for-like ratio (CMake does the
// whole configure and generate step, the scanner's work is only part of
// cobble's run). The Windows generator, through a small dialect over its
// common base, and the Unix generator write the whole makefile of the tree
// with -nodepend beside the same CMake run.
#include "benchpairs.h"
#include "makerun.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilegenerator.h"
#include "generators/unix/unixmakefilegenerator.h"
#include "generators/win32/win32makefilegenerator.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/proparsecache.h"
#include "serialization/zvtextstream.h"

#include <map>
#include <memory>
#include <string>

namespace {

const char *const synthScript = VELA_SOURCE_DIR "/../shared/bench/synth_project.py";

// A Unix-escaping generator running the base preparation.
class BenchGenerator : public MakefileGenerator
{
public:
    ZvString escapeFilePath(const ZvString &path) const override
    {
        ZvString escaped;
        for (int i = 0; i < path.length(); ++i) {
            if (path.at(i) == ZvChar(u' ') || path.at(i) == ZvChar(u'\t'))
                escaped += ZvChar(u'\\');
            escaped += path.at(i);
        }
        return escaped;
    }
};

// The Windows base as a dialect drives it: app flag, variable
// post-processing, base preparation; the standard sections and the base body.
class BenchWindowsDialect : public Win32MakefileGenerator
{
public:
    void init() override
    {
        // The flag is appended before the variables are normalized, and the base preparation runs
        // last, on the finished values.
        if (project()->firstValue(ProVarName("TEMPLATE")) == "app")
            project()->values(ProVarName("COBBLE_APP_FLAG")).append(ProString("1"));
        normalizeVariables();
        // Names MakefileGenerator directly, so the preparation of the common base runs without any
        // step a class in between might add. writeMakefile below does the same for the body.
        MakefileGenerator::init();
    }
    bool writeMakefile(ZvTextStream &t) override
    {
        writeStandardSections(t);
        return MakefileGenerator::writeMakefile(t);
    }
};

// Makes the tree for a given size on the first request and remembers its path. A failure is
// remembered too, as an empty string, so it is not tried again and callers must test for empty.
// The returned reference stays valid when other sizes are added, because std::map does not move
// its elements.
const std::string &tree(int sources)
{
    static std::map<int, std::string> trees;
    auto it = trees.find(sources);
    if (it == trees.end()) {
        const std::string dir = makerun::makeTempDir("vela_preparation_bench");
        const std::string count = std::to_string(sources);
        const char *argv[] = { "python3", synthScript, dir.c_str(), count.c_str(), nullptr };
        pid_t pid;
        // Starts at -1 so that a script that cannot be started counts as a failure. waitpid leaves
        // 0 only for a normal exit with code 0.
        int status = -1;
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char **>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        it = trees.emplace(sources, status == 0 ? dir : std::string()).first;
    }
    return it->second;
}

// Sets up the process-wide Option state and owns the objects it points to. An instance must
// therefore live as long as anything uses Option, which is why the functions below hold it as a
// static.
struct Services
{
    Services()
    {
        // The reset comes first so that it cannot undo the settings that follow.
        Option::resetForTesting();
        Option::mode = Option::ModeGenerateMakefile;
        Option::proExtension = ZvString::fromLatin1(".pro");
        Option::dirSeparator = ZvString::fromLatin1("/");
        Option::objExtension = ZvString::fromLatin1(".o");
        Option::warnLevel = Option::WarnNone;
        // The last argument makes this replace a value already in the environment, so the caller's
        // own setting does not change the result.
        setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
        globals.targetSpecName = ZvString::fromLatin1("linux-g++");
        parser = std::make_unique<CobbleParser>(&cache, &store, &Option::evalHandler);
        Option::globals = &globals;
        Option::fileStore = &store;
        Option::parser = parser.get();
    }
    CobbleGlobals globals;
    CobbleFileStore store;
    ProParseCache cache;
    // Declared last, so it is destroyed first, while the cache and store whose addresses it was
    // given still exist.
    std::unique_ptr<CobbleParser> parser;
};

void prepare(benchmark::State &state, bool withDependencies)
{
    const int sources = int(state.range(0));
    const std::string &dir = tree(sources);
    // The project is read by the relative name "synth.pro", so the process has to stand inside the
    // tree.
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot make the tree");
        return;
    }
    // Built once for all sizes. writeWhole has its own instance per generator type, and each
    // constructor points Option at its own members; being static, the earlier ones stay alive
    // until the process exits.
    static Services services;
    setCurrentWorkingDir(ZvString::fromLatin1(dir.c_str()));
    Option::outputDir = ZvString::fromLatin1(dir.c_str());
    Option::doDeps = withDependencies;
    long ruleBytes = 0;
    for (auto _ : state) {
        // Evaluating the project is set-up, so the clock stops here and starts again just before
        // the generator is built.
        state.PauseTiming();
        auto project = std::make_unique<CobbleProject>();
        if (!project->read(ZvString::fromLatin1("synth.pro"), CobbleEvaluator::LoadComplete)) {
            state.SkipWithError("the project does not evaluate");
            break;
        }
        state.ResumeTiming();
        {
            // The generator holds a plain pointer to the project. This block destroys it before
            // the project is reset, and its destruction is part of the timed work.
            BenchGenerator generator;
            generator.attachProject(project.get());
            ZvString rules;
            {
                // The stream has a block of its own so that it is destroyed, and its pending text
                // written, before the length of rules is read.
                ZvTextStream t(&rules, ZvIODevice::WriteOnly);
                generator.writeObjectRules(t, ProVarName("SOURCES"));
            }
            ruleBytes = rules.length();
        }
        // Drops what this pass has cached, so the next one reads the sources afresh; otherwise
        // later iterations would be cheaper than the first.
        clearRegisteredCaches();
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["rule_chars"] = double(ruleBytes);
    // The flag multiplies the value by the iteration count and divides by the elapsed time, so
    // 2,000 sources at 0.5 s per iteration show as 4,000 files per second.
    state.counters["files_per_s"] = benchmark::Counter(double(sources), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_prepare_scan(benchmark::State &state)
{
    prepare(state, true);
}

void BM_prepare_nodepend(benchmark::State &state)
{
    prepare(state, false);
}

// The whole makefile written with -nodepend into memory.
template<typename Generator>
void writeWhole(benchmark::State &state)
{
    // Follows the same steps as prepare, but writes the complete makefile with the given generator
    // and leaves dependency scanning off.
    const int sources = int(state.range(0));
    const std::string &dir = tree(sources);
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot make the tree");
        return;
    }
    static Services services;
    setCurrentWorkingDir(ZvString::fromLatin1(dir.c_str()));
    Option::outputDir = ZvString::fromLatin1(dir.c_str());
    Option::doDeps = false;
    long bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<CobbleProject>();
        if (!project->read(ZvString::fromLatin1("synth.pro"), CobbleEvaluator::LoadComplete)) {
            state.SkipWithError("the project does not evaluate");
            break;
        }
        state.ResumeTiming();
        {
            Generator generator;
            generator.attachProject(project.get());
            ZvString text;
            {
                ZvTextStream t(&text, ZvIODevice::WriteOnly);
                generator.writeMakefile(t);
            }
            // Counts the characters of the string, not encoded bytes, and the last iteration's
            // value is the one reported.
            bytes = text.length();
        }
        clearRegisteredCaches();
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["makefile_chars"] = double(bytes);
}

void BM_windows_write_nodepend(benchmark::State &state)
{
    writeWhole<BenchWindowsDialect>(state);
}

void BM_unix_write_nodepend(benchmark::State &state)
{
    writeWhole<UnixMakefileGenerator>(state);
}

void BM_cmake_regenerate(benchmark::State &state)
{
    const std::string &dir = tree(int(state.range(0)));
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot make the tree");
        return;
    }
    // The first configure (compiler checks) is not counted.
    const std::vector<std::string> args{ "cmake", "-S", ".", "-B", "build-cmake", "-G", "Unix Makefiles" };
    // Fills build-cmake, so the timed runs regenerate an existing build directory. The result of
    // this call is not looked at; a configure that keeps failing shows up in runEach, which checks
    // each exit status. Both commands use relative paths and depend on the chdir above.
    makerun::runOnce("cmake", args);
    makerun::runEach(state, "cmake", args);
}

// The library composes each name from the function, the argument, a fixed iteration count if set,
// and the real-time suffix, in that order. A change to the registrations below therefore has to be
// repeated here. The four rows for 20,000 sources share one CMake result.
const benchpairs::NamedPair namedPairs[] = {
    { "2,000 sources: prepare vs cmake", "BM_prepare_scan/2000/real_time", "BM_cmake_regenerate/2000/iterations:3/real_time" },
    { "20,000 sources: prepare vs cmake", "BM_prepare_scan/20000/real_time",
      "BM_cmake_regenerate/20000/iterations:3/real_time" },
    { "20,000, -nodepend: prepare vs cmake", "BM_prepare_nodepend/20000/real_time",
      "BM_cmake_regenerate/20000/iterations:3/real_time" },
    { "20,000, -nodepend: Windows vs cmake", "BM_windows_write_nodepend/20000/real_time",
      "BM_cmake_regenerate/20000/iterations:3/real_time" },
    { "20,000, -nodepend: Unix vs cmake", "BM_unix_write_nodepend/20000/real_time",
      "BM_cmake_regenerate/20000/iterations:3/real_time" },
};

} // namespace

BENCHMARK(BM_prepare_scan)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_prepare_nodepend)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_windows_write_nodepend)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unix_write_nodepend)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
// The count is fixed at three because a run at this size is slow, and it adds "/iterations:3" to
// the name.
BENCHMARK(BM_cmake_regenerate)->Arg(2000)->Arg(20000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    // The result is kept instead of returning at once, so the generated trees are removed after a
    // failed run as well.
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair (a budget, not like for like)", .labelWidth = 40,
                                           .referenceTitle = "cmake (ns)", .timeWidth = 14, .decimals = 0,
                                           .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    for (int sources : { 2000, 20000 })
        if (!tree(sources).empty())
            makerun::removeTree(tree(sources));
    return ok ? 0 : 1;
}
