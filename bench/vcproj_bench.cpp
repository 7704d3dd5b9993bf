// The Visual Studio project of ../shared/bench/synth_project.py's tree
// (20,001 sources; one build, and Debug and Release merged into one file),
// one cobble run per iteration. No Visual Studio writer of CMake runs on
// this host, so the yardstick is CMake regenerating Unix Makefiles and
// Ninja files for the same tree; beside it cobble's Unix makefile with
// -nodepend. An extra compiler over 2,000 inputs in two configurations
// counts its depend command's runs.
#include "benchpairs.h"
#include "makerun.h"
#include "synthtree.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Trees by sources and directories (0: the script's default).
const std::string &tree(int sources, int directories)
{
    return synthtree::tree("vela_vcproj_bench", sources, directories);
}

// Moves the whole process into the tree, which is why the callers can use relative names such as
// synth.pro and read output sizes without a path. On false the benchmark is already marked as
// skipped, and the caller must return without running anything.
bool enter(benchmark::State &state, int sources, int directories)
{
    const std::string &dir = tree(sources, directories);
    // The last argument makes this replace a COBBLEPATH inherited from the environment.
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    if (!dir.empty() && chdir(dir.c_str()) == 0)
        return true;
    state.SkipWithError("cannot make the tree");
    return false;
}

// range(0): sources; range(1): 0 one build, 1 Debug and Release merged,
// 2 one build as a flat list.
void BM_vcproj(benchmark::State &state)
{
    if (!enter(state, int(state.range(0)), 0))
        return;
    // The first element is the program's own name, argv[0]. The build choice is inserted at index
    // 8, directly before "-o", so that "-o" stays next to its file name.
    std::vector<std::string> args = { "cobble", "-spec", "win32-msvc", "-tp", "vc", "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj", "MSVC_VER=9.0", "-o",
                                      "synth.vcproj", "synth.pro" };
    // A Visual Studio project names one build to get one.
    args.insert(args.begin() + 8, state.range(1) == 1 ? "BUILDS=Debug Release" : "BUILDS=Release");
    // Only value 1 selects two builds, so the flat run also uses BUILDS=Release. Inserting at
    // index 8 again moves BUILDS to index 9, and both settings still come before "-o".
    if (state.range(1) == 2)
        args.insert(args.begin() + 8, "CONFIG+=flat");
    makerun::runEach(state, COBBLE_PROGRAM, args);
    // Read once after the timed runs, so it gives the size of the file as the last run left it.
    state.counters["bytes"] = double(makerun::fileSize("synth.vcproj"));
}

// The same tree as an MSBuild project and its companion; range(1) as above.
void BM_vcxproj(benchmark::State &state)
{
    if (!enter(state, int(state.range(0)), 0))
        return;
    std::vector<std::string> args = { "cobble", "-spec", "win32-msvc", "-tp", "vc", "MSVC_VER=14.0", "-o",
                                      "synth.vcxproj", "synth.pro" };
    // This list has two settings fewer than the one in BM_vcproj, so "-o" sits at index 6 and the
    // insertions go there. An option added before "-o" shifts this index.
    args.insert(args.begin() + 6, state.range(1) == 1 ? "BUILDS=Debug Release" : "BUILDS=Release");
    if (state.range(1) == 2)
        args.insert(args.begin() + 6, "CONFIG+=flat");
    makerun::runEach(state, COBBLE_PROGRAM, args);
    // The output is split over two files, so their sizes are added.
    state.counters["bytes"] = double(makerun::fileSize("synth.vcxproj") + makerun::fileSize("synth.vcxproj.filters"));
}

// 2,000 inputs of one per-file extra compiler in Debug and Release; the
// depend command appends a line per run.
void BM_vcproj_depend_command(benchmark::State &state)
{
    // Being static, the directory and its input files are made on the first call and used again if
    // the benchmark is repeated in the same process.
    static std::string dir;
    if (dir.empty()) {
        dir = makerun::makeTempDir("vela_vcproj_depend_bench");
        std::string inputs;
        // The input files are empty; they only have to exist. Each name is added with a leading
        // space, so the project line becomes "XS = in0.x in1.x" and so on.
        for (int i = 0; i < 2000; ++i) {
            const std::string name = "in" + std::to_string(i) + ".x";
            FILE *f = std::fopen((dir + "/" + name).c_str(), "w");
            if (f)
                std::fclose(f);
            inputs += " " + name;
        }
        FILE *script = std::fopen((dir + "/count.sh").c_str(), "w");
        if (script) {
            // Each call appends "run" and a newline, four bytes, to runs.txt and prints dep.h as
            // the dependency found. The depend_runs counter relies on that length when it divides
            // the file size by 4.
            std::fputs("#!/bin/sh\necho run >> runs.txt\necho dep.h\n", script);
            std::fclose(script);
        }
        chmod((dir + "/count.sh").c_str(), 0755);
        FILE *pro = std::fopen((dir + "/x.pro").c_str(), "w");
        if (pro) {
            // The list of inputs fills the single %s; the ${...} parts reach the project file
            // unchanged. With two builds and 2,000 inputs, a command run once per input gives
            // 2,000 runs, and one repeated for each build gives 4,000.
            std::fprintf(pro,
                         "TEMPLATE = vcapp\nTARGET = x\nBUILDS = Debug Release\nXS =%s\ngen.input = XS\n"
                         "gen.output = ${COBBLE_FILE_IN_BASE}.gen\ngen.commands = genx ${COBBLE_FILE_IN}\n"
                         "gen.depend_command = ./count.sh ${COBBLE_FILE_IN}\nCOBBLE_EXTRA_COMPILERS += gen\n",
                         inputs.c_str());
            std::fclose(pro);
        }
    }
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot make the tree");
        return;
    }
    // The script appends, so lines from an earlier call would be counted again. Starting without
    // the file, 2,000 runs leave 8,000 bytes, and 8,000 / 4 over one iteration reports 2,000.
    std::remove("runs.txt");
    makerun::runEach(state, COBBLE_PROGRAM,
                     { "cobble", "-spec", "win32-msvc", "-tp", "vc", "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj", "MSVC_VER=9.0", "-o", "x.vcproj", "x.pro" });
    // Runs of the last cobble run.
    state.counters["depend_runs"] = double(makerun::fileSize("runs.txt") / 4) / double(state.iterations());
    state.counters["bytes"] = double(makerun::fileSize("x.vcproj"));
}

// No "-o" is given here, and the size is taken from the file named Makefile in the tree.
void BM_unix_nodepend(benchmark::State &state)
{
    if (!enter(state, int(state.range(0)), 0))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-nodepend", "synth.pro" });
    state.counters["bytes"] = double(makerun::fileSize("Makefile"));
}

// Counterpart of the merged project runs: the same two builds, written as Unix makefiles, so the
// ratio compares equal numbers of configurations.
void BM_unix_builds(benchmark::State &state)
{
    if (!enter(state, int(state.range(0)), 0))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-nodepend", "BUILDS=Debug Release", "synth.pro" });
}

// Each generator needs its own build directory, because CMake refuses to reuse one that was
// configured with a different generator.
void cmakeRegenerate(benchmark::State &state, const char *generator, const char *buildDir)
{
    if (!enter(state, int(state.range(0)), 0))
        return;
    // The same arguments serve the uncounted first run and the timed ones, so the timed runs find
    // the cache that the first one left in buildDir.
    const std::vector<std::string> args{ "cmake", "-S", ".", "-B", buildDir, "-G", generator };
    // The first configure (compiler checks) is not counted.
    makerun::runOnce("cmake", args);
    makerun::runEach(state, "cmake", args);
}

void BM_cmake_make(benchmark::State &state)
{
    cmakeRegenerate(state, "Unix Makefiles", "build-make");
}

void BM_cmake_ninja(benchmark::State &state)
{
    cmakeRegenerate(state, "Ninja", "build-ninja");
}

// These strings must equal the names the benchmark library composes: function, arguments, then
// "iterations:3" where the count is fixed, then "real_time" from UseRealTime. Changing a
// registration below means changing its names here too. The labels say 20,001 because the tree has
// a main file besides the 20,000 sources asked for.
const benchpairs::NamedPair namedPairs[] = {
    { "20,001 sources: vcproj vs cmake make", "BM_vcproj/20000/0/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 merged: vcproj vs cmake make", "BM_vcproj/20000/1/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 sources: vcproj vs cmake ninja", "BM_vcproj/20000/0/real_time",
      "BM_cmake_ninja/20000/iterations:3/real_time" },
    { "20,001 flat: vcproj vs cmake make", "BM_vcproj/20000/2/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001: vcproj vs unix -nodepend", "BM_vcproj/20000/0/real_time", "BM_unix_nodepend/20000/real_time" },
    { "20,001: merged vs unix -nodepend BUILDS", "BM_vcproj/20000/1/real_time",
      "BM_unix_builds/20000/real_time" },
    { "20,001 sources: vcxproj vs cmake make", "BM_vcxproj/20000/0/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 merged: vcxproj vs cmake make", "BM_vcxproj/20000/1/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 flat: vcxproj vs cmake make", "BM_vcxproj/20000/2/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 sources: vcxproj vs cmake ninja", "BM_vcxproj/20000/0/real_time",
      "BM_cmake_ninja/20000/iterations:3/real_time" },
    { "20,001: vcxproj vs unix -nodepend", "BM_vcxproj/20000/0/real_time", "BM_unix_nodepend/20000/real_time" },
    { "20,001: vcxproj merged vs unix BUILDS", "BM_vcxproj/20000/1/real_time", "BM_unix_builds/20000/real_time" },
};


} // namespace

// Real time is used because the work happens in child processes, which this process's own CPU time
// would not show. The second argument takes the values 0, 1 and 2 described above BM_vcproj.
BENCHMARK(BM_vcproj)->Args({ 20000, 0 })->Args({ 20000, 1 })->Args({ 20000, 2 })->UseRealTime()->Unit(
        benchmark::kMillisecond);
BENCHMARK(BM_vcxproj)->Args({ 20000, 0 })->Args({ 20000, 1 })->Args({ 20000, 2 })->UseRealTime()->Unit(
        benchmark::kMillisecond);
// A single iteration is one cobble run, so depend_runs is the count for that run.
BENCHMARK(BM_vcproj_depend_command)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unix_nodepend)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unix_builds)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
// Fixing the count at 3 also adds "/iterations:3" to the name, which the pairs above spell out.
BENCHMARK(BM_cmake_make)->Arg(20000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cmake_ninja)->Arg(20000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    // The result is kept rather than returned at once, so the trees are removed below even when
    // the run fails.
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 40, .referenceTitle = "reference (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    synthtree::removeTrees();
    return ok ? 0 : 1;
}
