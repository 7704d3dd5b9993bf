// The built cobble writing the MinGW and the NMake makefile of the synthetic
// project of ../shared/bench/synth_project.py (20,000 sources and a main),
// with header scanning and with -nodepend, beside CMake regenerating the
// same tree's Unix Makefiles (with a MinGW cross toolchain file when the
// cross compiler is installed) and its Ninja files, both configured before
// the clock starts. The Unix makefile of -spec linux-g++ runs too, so each
// Windows figure is printed beside the Unix one of the same run. Peak
// memory ("peak_rss_kb") and the bytes of all build files written
// ("written_bytes") are counters of every run. The Windows specifications
// run through variants with "/" separators: backslash paths name no file on
// this host, so the sources would not be found. GNU make then plans the
// whole build (-n) from the MinGW makefiles with and without the scanned
// headers, the least a null make of the tree costs.
//   VELA_BENCH_SYNTH  the tree generator, where the checkout has no ../shared
#include "benchpairs.h"
#include "makerun.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const int sourceCount = 20000;

std::string synthScript()
{
    const char *given = std::getenv("VELA_BENCH_SYNTH");
    return given ? std::string(given) : std::string(VELA_SOURCE_DIR "/../shared/bench/synth_project.py");
}

bool haveProgram(const char *name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs argv in dir, output dropped; true when it ends with status 0.
bool runQuietly(const std::string &dir, std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string old = std::filesystem::current_path().string();
    int status = -1;
    if (chdir(dir.c_str()) == 0) {
        pid_t pid;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            waitpid(pid, &status, 0);
        if (chdir(old.c_str()) != 0)
            status = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The tree, the "/" variants of the Windows specifications and the two
// configured CMake build directories, made once.
struct Tree
{
    std::string dir;
    bool crossToolchain = false;
    bool ninja = false;
};

bool treeMade = false;

const Tree &tree()
{
    static Tree t;
    if (treeMade)
        return t;
    treeMade = true;
    const std::string dir = makerun::makeTempDir("vela_win32makefile_bench");
    if (!runQuietly(dir, { "python3", synthScript(), dir, std::to_string(sourceCount) }))
        return t;
    for (const char *spec : { "win32-g++", "win32-msvc" }) {
        const std::string variant = dir + "/specs/" + spec + "-slash";
        std::filesystem::create_directories(variant);
        std::ofstream(variant + "/cobble.conf")
                << "include(" COBBLE_DATA_DIR "/mkspecs/" << spec << "/cobble.conf)\nCOBBLE_DIR_SEP = /\n";
    }
    t.crossToolchain = haveProgram("x86_64-w64-mingw32-g++");
    if (t.crossToolchain) {
        std::ofstream(dir + "/mingw.cmake") << "set(CMAKE_SYSTEM_NAME Windows)\n"
                                               "set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)\n"
                                               "set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)\n"
                                               "set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)\n";
    }
    std::vector<std::string> unixArgs = { "cmake", "-S", ".", "-B", "build-unix", "-G", "Unix Makefiles" };
    if (t.crossToolchain)
        unixArgs.push_back("-DCMAKE_TOOLCHAIN_FILE=" + dir + "/mingw.cmake");
    if (!runQuietly(dir, unixArgs))
        return t;
    t.ninja = haveProgram("ninja") && runQuietly(dir, { "cmake", "-S", ".", "-B", "build-ninja", "-G", "Ninja" });
    t.dir = dir;
    return t;
}

long bytesOfFiles(const std::string &dir, bool (*counts)(const std::filesystem::path &))
{
    long total = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            break;
        if (it->is_regular_file() && counts(it->path()))
            total += long(it->file_size());
    }
    return total;
}

bool isCmakeOutput(const std::filesystem::path &path)
{
    const std::string name = path.filename().string();
    const std::string ext = path.extension().string();
    return name == "Makefile" || ext == ".make" || ext == ".cmake" || ext == ".txt" || ext == ".ninja"
           || ext == ".marks" || ext == ".ts";
}

// One cobble run per iteration writing Makefile.<spec>[-nodepend] in the
// tree (and, for MinGW, the object script beside it).
void runCobble(benchmark::State &state, const std::string &spec, bool nodepend)
{
    const Tree &t = tree();
    if (t.dir.empty() || chdir(t.dir.c_str()) != 0) {
        state.SkipWithError("cannot make the tree");
        return;
    }
    const std::string specPath = spec == "linux-g++" ? spec : t.dir + "/specs/" + spec + "-slash";
    const std::string makefile = "Makefile." + spec + (nodepend ? "-nodepend" : "");
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    unsetenv("COBBLEFLAGS");
    std::vector<std::string> args = { COBBLE_PROGRAM, "-spec", specPath };
    if (nodepend)
        args.push_back("-nodepend");
    args.insert(args.end(), { "-o", makefile, "synth.pro" });
    makerun::runEach(state, COBBLE_PROGRAM, args);
    long bytes = makerun::fileSize(t.dir + "/" + makefile);
    if (spec == "win32-g++")
        bytes += makerun::fileSize(t.dir + "/object_script.synth");
    state.counters["written_bytes"] = double(bytes);
}

void runCmake(benchmark::State &state, const char *buildDir, const char *generator)
{
    const Tree &t = tree();
    const bool ready = !t.dir.empty() && (std::string(generator) != "Ninja" || t.ninja);
    if (!ready || chdir(t.dir.c_str()) != 0) {
        state.SkipWithError("no configured CMake build");
        return;
    }
    std::vector<std::string> args = { "cmake", "-S", ".", "-B", buildDir, "-G", generator };
    if (std::string(generator) != "Ninja" && t.crossToolchain)
        args.push_back("-DCMAKE_TOOLCHAIN_FILE=" + t.dir + "/mingw.cmake");
    makerun::runEach(state, "cmake", args);
    state.counters["written_bytes"] = double(bytesOfFiles(t.dir + "/" + buildDir, isCmakeOutput));
    state.SetLabel(std::string(generator) != "Ninja" && t.crossToolchain ? "MinGW cross toolchain" : "");
}

// GNU make reading a makefile that a run above wrote and planning the
// whole build (-n): the time a null make of the tree costs at least, with
// the scanned headers and without them. (Under -n the Unix makefile would
// have the compiler write every dependency file first.)
void runDryMake(benchmark::State &state, const std::string &makefileName)
{
    const Tree &t = tree();
    const std::string makefile = t.dir + "/" + makefileName;
    if (t.dir.empty() || chdir(t.dir.c_str()) != 0 || makerun::fileSize(makefile) == 0) {
        state.SkipWithError("no makefile written");
        return;
    }
    makerun::runMake(state, makefile);
    state.counters["makefile_bytes"] = double(makerun::fileSize(makefile));
}

void BM_mingw_scan(benchmark::State &state) { runCobble(state, "win32-g++", false); }
void BM_mingw_nodepend(benchmark::State &state) { runCobble(state, "win32-g++", true); }
void BM_nmake_scan(benchmark::State &state) { runCobble(state, "win32-msvc", false); }
void BM_nmake_nodepend(benchmark::State &state) { runCobble(state, "win32-msvc", true); }
void BM_unix_scan(benchmark::State &state) { runCobble(state, "linux-g++", false); }
void BM_unix_nodepend(benchmark::State &state) { runCobble(state, "linux-g++", true); }
void BM_mingw_make_dry(benchmark::State &state) { runDryMake(state, "Makefile.win32-g++"); }
void BM_mingw_nodepend_make_dry(benchmark::State &state) { runDryMake(state, "Makefile.win32-g++-nodepend"); }
void BM_cmake_unix_regenerate(benchmark::State &state) { runCmake(state, "build-unix", "Unix Makefiles"); }
void BM_cmake_ninja_regenerate(benchmark::State &state) { runCmake(state, "build-ninja", "Ninja"); }

#define COBBLE_RUN(name) BENCHMARK(name)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond)
COBBLE_RUN(BM_mingw_scan);
COBBLE_RUN(BM_mingw_nodepend);
COBBLE_RUN(BM_nmake_scan);
COBBLE_RUN(BM_nmake_nodepend);
COBBLE_RUN(BM_unix_scan);
COBBLE_RUN(BM_unix_nodepend);
COBBLE_RUN(BM_mingw_make_dry);
COBBLE_RUN(BM_mingw_nodepend_make_dry);
COBBLE_RUN(BM_cmake_unix_regenerate);
COBBLE_RUN(BM_cmake_ninja_regenerate);

#define RUN_NAME(name) #name "/iterations:3/real_time"
const benchpairs::NamedPair namedPairs[] = {
    { "MinGW, scanning vs cmake Unix (<= 1.0)", RUN_NAME(BM_mingw_scan), RUN_NAME(BM_cmake_unix_regenerate) },
    { "MinGW, -nodepend vs cmake Unix (<= 0.15)", RUN_NAME(BM_mingw_nodepend), RUN_NAME(BM_cmake_unix_regenerate) },
    { "NMake, scanning vs cmake Unix (<= 1.0)", RUN_NAME(BM_nmake_scan), RUN_NAME(BM_cmake_unix_regenerate) },
    { "NMake, -nodepend vs cmake Unix (<= 0.15)", RUN_NAME(BM_nmake_nodepend), RUN_NAME(BM_cmake_unix_regenerate) },
    { "MinGW, scanning vs cmake Ninja", RUN_NAME(BM_mingw_scan), RUN_NAME(BM_cmake_ninja_regenerate) },
    { "MinGW, -nodepend vs cmake Ninja", RUN_NAME(BM_mingw_nodepend), RUN_NAME(BM_cmake_ninja_regenerate) },
    { "NMake, scanning vs cmake Ninja", RUN_NAME(BM_nmake_scan), RUN_NAME(BM_cmake_ninja_regenerate) },
    { "NMake, -nodepend vs cmake Ninja", RUN_NAME(BM_nmake_nodepend), RUN_NAME(BM_cmake_ninja_regenerate) },
    { "Unix, scanning vs cmake Unix", RUN_NAME(BM_unix_scan), RUN_NAME(BM_cmake_unix_regenerate) },
    { "Unix, -nodepend vs cmake Unix", RUN_NAME(BM_unix_nodepend), RUN_NAME(BM_cmake_unix_regenerate) },
    { "MinGW vs linux-g++, scanning", RUN_NAME(BM_mingw_scan), RUN_NAME(BM_unix_scan) },
    { "MinGW vs linux-g++, -nodepend", RUN_NAME(BM_mingw_nodepend), RUN_NAME(BM_unix_nodepend) },
    { "NMake vs linux-g++, scanning", RUN_NAME(BM_nmake_scan), RUN_NAME(BM_unix_scan) },
    { "NMake vs linux-g++, -nodepend", RUN_NAME(BM_nmake_nodepend), RUN_NAME(BM_unix_nodepend) },
    { "MinGW, scanning vs -nodepend", RUN_NAME(BM_mingw_scan), RUN_NAME(BM_mingw_nodepend) },
    { "MinGW make -n, scanning vs -nodepend", RUN_NAME(BM_mingw_make_dry), RUN_NAME(BM_mingw_nodepend_make_dry) },
};

} // namespace

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair (target)", .labelWidth = 44,
                                           .referenceTitle = "reference (ns)", .timeWidth = 14, .decimals = 0,
                                           .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    if (treeMade && !tree().dir.empty())
        makerun::removeTree(tree().dir);
    return ok ? 0 : 1;
}
