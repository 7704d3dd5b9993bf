// The install step of cobble's makefiles: one-file installs by the program
// beside "install -p -m644" (both keep the time), over an existing target
// and onto a new one (replacing by rename costs the file system more than
// removing and creating), a tree beside
// "cp -R --preserve=mode,timestamps", and the path-fixing cache on a hit and
// a miss. Every process run is one iteration.
#include "benchpairs.h"

#include "driver/option.h"

#include "makerun.h"

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Split evenly by tree(): even numbers go to the top directory and odd ones to sub, 100 files
// each.
constexpr int treeFiles = 200;

// The directory is made on the first call and shared by all helpers below, so main has a single
// path to remove at the end.
const std::string &benchDir()
{
    static const std::string dir = makerun::makeTempDir("vela_cobbleinstall_bench");
    return dir;
}

void writeFile(const std::string &path, const std::string &contents)
{
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
}

const std::string &source()
{
    // The initializer runs once, so both programs install the same 4096-byte file. It is evaluated
    // while the argument list is built, before runEach starts.
    static const std::string path = [] {
        const std::string p = benchDir() + "/src.txt";
        writeFile(p, std::string(4096, 'x'));
        return p;
    }();
    return path;
}

const std::string &tree()
{
    static const std::string path = [] {
        const std::string t = benchDir() + "/tree";
        mkdir(t.c_str(), 0755);
        mkdir((t + "/sub").c_str(), 0755);
        // Both directories must exist by now, since writeFile does not create them and silently
        // skips a file it cannot open. For i = 27 the file is /sub/f27, filled with 1024 times 'b'
        // (27 % 26 = 1).
        for (int i = 0; i < treeFiles; ++i)
            writeFile(t + (i % 2 ? "/sub/f" : "/f") + std::to_string(i), std::string(1024, char('a' + i % 26)));
        return t;
    }();
    return path;
}

using makerun::runEach;

void BM_installFile_ours(benchmark::State &state)
{
    // Nothing here removes ours.txt between runs, so from the second run on the target already
    // exists.
    runEach(state, COBBLE_PROGRAM, { "cobble", "-install", "zvinstall", source(), benchDir() + "/ours.txt" });
}

void BM_installFile_tool(benchmark::State &state)
{
    runEach(state, "install", { "install", "-p", "-m644", source(), benchDir() + "/tool.txt" });
}

void BM_installNewFile_ours(benchmark::State &state)
{
    const std::string target = benchDir() + "/ours-new.txt";
    // The target is handed over twice: inside the argument list for the program, and as the last
    // argument so that runEach itself knows the file. The overwriting benchmarks leave that
    // argument out.
    runEach(state, COBBLE_PROGRAM, { "cobble", "-install", "zvinstall", source(), target }, target);
}

void BM_installNewFile_tool(benchmark::State &state)
{
    const std::string target = benchDir() + "/tool-new.txt";
    runEach(state, "install", { "install", "-p", "-m644", source(), target }, target);
}

void BM_installTree_ours(benchmark::State &state)
{
    runEach(state, COBBLE_PROGRAM, { "cobble", "-install", "zvinstall", tree(), benchDir() + "/ours-tree" });
}

void BM_installTree_cp(benchmark::State &state)
{
    // With -T, cp takes cp-tree as the destination itself. Without it, the second run would find
    // the directory there and copy into cp-tree/tree instead of over the first copy.
    runEach(state, "cp", { "cp", "-R", "--preserve=mode,timestamps", "-T", tree(), benchDir() + "/cp-tree" });
}

const ZvString fixText = ZvString::fromLatin1("$(HOME)/src/../build//lib/\"x\"");
constexpr unsigned char fixFlags = Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToNormalSeparators;

void BM_fixPathString_hit(benchmark::State &state)
{
    // This untimed call puts the result in the cache, so that the first timed call is already a
    // hit.
    Option::fixPathString(fixText, fixFlags);
    for (auto _ : state)
        benchmark::DoNotOptimize(Option::fixPathString(fixText, fixFlags));
    clearRegisteredCaches();
}

void BM_fixPathString_miss(benchmark::State &state)
{
    // The appended number makes 4096 different texts, built before timing starts, so no text
    // repeats within one pass.
    std::vector<ZvString> texts;
    for (int i = 0; i < 4096; ++i)
        texts.push_back(fixText + ZvString::number(i));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Option::fixPathString(texts[i], fixFlags));
        // After text 4095 the index reaches 4096 and the pass is over. The cache is emptied before
        // going back to text 0, which would otherwise be a hit, and the clock stands still
        // meanwhile.
        if (++i == texts.size()) {
            state.PauseTiming();
            clearRegisteredCaches();
            i = 0;
            state.ResumeTiming();
        }
    }
    clearRegisteredCaches();
}

// These strings must equal the names the benchmark library builds from the registrations below:
// Iterations(1000) adds "/iterations:1000" and UseRealTime() adds "/real_time". Changing a
// registration means changing its name here.
const benchpairs::NamedPair namedPairs[] = {
    { "one file: cobble vs install -p -m644", "BM_installFile_ours/iterations:1000/real_time",
      "BM_installFile_tool/iterations:1000/real_time" },
    { "new file: cobble vs install -p -m644", "BM_installNewFile_ours/iterations:1000/real_time",
      "BM_installNewFile_tool/iterations:1000/real_time" },
    { "200-file tree: cobble vs cp -R", "BM_installTree_ours/real_time", "BM_installTree_cp/real_time" },
    { "fixPathString: hit vs miss", "BM_fixPathString_hit", "BM_fixPathString_miss" },
};

} // namespace

BENCHMARK(BM_installFile_ours)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_installFile_tool)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_installNewFile_ours)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_installNewFile_tool)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_installTree_ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_installTree_cp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fixPathString_hit);
BENCHMARK(BM_fixPathString_miss);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 38, .referenceTitle = "other (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    // Reached after a failed run too, so the scratch directory goes away in both cases.
    const std::string dir = benchDir();
    makerun::removeTree(dir);
    return ok ? 0 : 1;
}
