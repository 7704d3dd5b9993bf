// The Xcode project of ../shared/bench/synth_project.py's tree (2,001 and
// 20,001 sources; also CONFIG flat, and all sources in one directory),
// one cobble run per iteration. The yardstick is CMake regenerating Unix
// Makefiles and Ninja files for the same tree (its Xcode writer needs the
// Xcode tools); beside it cobble's Unix makefile with -nodepend. Peak
// resident sizes are the "peak_rss_kb" counters, the file sizes "bytes".
// Two more shapes: the 20,001-source project with an extra compiler over
// 2,000 headers and 200 -l words over 20 -L directories (a meta file for a
// tenth), and ten 2,001-source trees under one subdirs project with -r.
// The extra-compiler series: one no_link compiler over 10k, 20k and 40k
// empty inputs, beside the Unix makefile of the same project; time should
// grow with the inputs, not faster.
#include "benchpairs.h"
#include "makerun.h"
#include "synthtree.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Trees by sources and directories (0: the script's default).
const std::string &tree(int sources, int directories)
{
    // The returned path is empty when there is no tree; enter() tests for that. main removes these
    // trees through synthtree::removeTrees().
    return synthtree::tree("vela_xcodeproj_bench", sources, directories);
}

// A file that cannot be opened and an empty file both give an empty string, which writeExtras()
// takes as failure. Binary mode keeps the bytes as they are.
std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces in place, from left to right. The from text must not be empty: an empty one matches
// everywhere and the loop would not end.
void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, because the replacement may contain the pattern:
    // "add_executable(synth" becomes "add_executable(synth3", and starting again at the same place
    // would find it forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// extras.pro beside synth.pro in the 20,001-source tree: the same sources,
// an extra compiler over 2,000 headers, and 200 libraries in 20 directories.
bool writeExtras(const std::string &dir)
{
    // An empty directory name means that the tree could not be made; going on would write to paths
    // under the root directory.
    if (dir.empty())
        return false;
    // The text of synth.pro is read and extended in memory only. synth.pro itself stays as it is,
    // so the plain benchmarks in the same tree are not affected and a second call produces the
    // same extras.pro.
    std::string pro = readText(dir + "/synth.pro");
    if (pro.empty())
        return false;
    pro += "HDRS =";
    // Headers are spread over twenty directories by the remainder: number 45 is inc/h5/hdr45.h.
    // They are only named here, not created.
    for (int i = 0; i < 2000; ++i)
        pro += " \\\n    inc/h" + std::to_string(i % 20) + "/hdr" + std::to_string(i) + ".h";
    // The text ends in an open "LIBS +=", which the loops below continue on the same line, first
    // with the -L words and then with the -l words.
    pro += "\nhc.input = HDRS\nhc.output = gen/${COBBLE_FILE_IN_BASE}.txt\n"
           "hc.commands = cp ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\nhc.CONFIG = no_link\n"
           "COBBLE_EXTRA_COMPILERS += hc\nCONFIG += link_prl\nLIBS +=";
    // The result is not checked, since the directory is already there when the second of the two
    // extras benchmarks calls this function again.
    mkdir((dir + "/libs").c_str(), 0755);
    for (int d = 0; d < 20; ++d) {
        const std::string libDir = dir + "/libs/L" + std::to_string(d);
        mkdir(libDir.c_str(), 0755);
        pro += " -L" + libDir;
        // Library numbers run on across directories: d = 3 and j = 7 give n37 in libs/L3. A search
        // for n199 thus has nineteen directories without it before L19.
        for (int j = 0; j < 10; ++j) {
            const std::string name = "n" + std::to_string(d * 10 + j);
            // The unnamed stream creates an empty file and closes it at the end of the statement.
            // Only the names matter to the project generator's lookup, as nothing is linked here.
            std::ofstream(libDir + "/lib" + name + ".dylib");
            // The first library of each directory gets the meta file, which makes 20 for the 200
            // libraries.
            if (j == 0)
                std::ofstream(libDir + "/lib" + name + ".prl") << "COBBLE_PRL_TARGET = lib" << name << ".dylib\n";
        }
    }
    for (int i = 0; i < 200; ++i)
        pro += " -ln" + std::to_string(i);
    pro += "\n";
    std::ofstream(dir + "/extras.pro") << pro;
    return true;
}

// Ten 2,001-source trees t0 to t9 under top.pro; for CMake one project
// adding the ten directories, each target renamed so that they differ.
std::string subdirsTop;
// Set before the work starts, so that a failed attempt is not repeated by each benchmark that
// asks. subdirsTop then stays empty, which is the sign of failure.
bool subdirsMade = false;

// Builds the trees at the first call and returns the remembered path afterwards. The path is kept
// outside the function so that main can remove the directory without calling this, which would
// build the trees in a run that did not need them.
const std::string &subdirsTree()
{
    std::string &top = subdirsTop;
    if (subdirsMade)
        return top;
    subdirsMade = true;
    const std::string dir = makerun::makeTempDir("vela_xcodeproj_subdirs");
    std::string pro = "TEMPLATE = subdirs\nSUBDIRS =";
    // The top list declares the only project() of the CMake build; the loop takes the call out of
    // the ten lists below it.
    std::string lists = "cmake_minimum_required(VERSION 3.16)\nproject(top CXX)\n";
    for (int i = 0; i < 10; ++i) {
        const std::string name = "t" + std::to_string(i);
        const std::string sub = dir + "/" + name;
        // The array borrows the characters of sub, which lives until the end of the loop body and
        // so past the wait for the child. The null pointer ends the argument list.
        std::vector<const char *> argv = { "python3", synthtree::synthScript(), sub.c_str(), "2000", nullptr };
        pid_t pid;
        // Starts as a failure, so that a spawn that does not succeed is caught by the same test as
        // a script that exits with an error.
        int status = -1;
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char **>(argv.data()), environ) == 0)
            waitpid(pid, &status, 0);
        if (status != 0)
            return top;
        // The script has been waited for, so its CMakeLists.txt is complete. It is changed in
        // memory and then written back over the original.
        std::string cmake = readText(sub + "/CMakeLists.txt");
        replaceAll(cmake, "add_executable(synth", "add_executable(synth" + std::to_string(i));
        // The trailing space in the pattern limits the match to the whole target name, and it is
        // put back after the number: "synth " becomes "synth3 " for the fourth tree. The name has
        // to agree with the one given to add_executable above.
        replaceAll(cmake, "target_include_directories(synth ", "target_include_directories(synth" + std::to_string(i) + " ");
        replaceAll(cmake, "project(synth CXX)\n", "");
        std::ofstream(sub + "/CMakeLists.txt") << cmake;
        pro += " " + name;
        // Each round closes the SUBDIRS line, names the project file and opens the next line. Two
        // rounds give "SUBDIRS = t0", "t0.file = t0/synth.pro", "SUBDIRS += t1", "t1.file =
        // t1/synth.pro" and an empty "SUBDIRS +=", which adds nothing.
        pro += "\n" + name + ".file = " + name + "/synth.pro\nSUBDIRS +=";
        lists += "add_subdirectory(" + name + ")\n";
    }
    pro += "\n";
    std::ofstream(dir + "/top.pro") << pro;
    std::ofstream(dir + "/CMakeLists.txt") << lists;
    // Assigned last: a path that is not empty means that all ten trees and both top files have
    // been gone through.
    top = dir;
    return top;
}

// A directory of N empty inputs and ec.pro, one no_link compiler over them.
std::map<int, std::string> compilerTrees;

// Makes one directory for each input count and remembers it. The returned reference stays valid
// when other counts are added, because a std::map does not move its elements.
const std::string &compilerTree(int inputs)
{
    // Looking up a new count inserts an empty path. It stays empty if the directory cannot be
    // made, so a later call tries again, and main has to skip such entries.
    std::string &dir = compilerTrees[inputs];
    if (!dir.empty())
        return dir;
    const std::string made = makerun::makeTempDir("vela_xcodeproj_compiler");
    if (made.empty() || mkdir((made + "/in").c_str(), 0755) != 0)
        return dir;
    std::string pro = "TEMPLATE = app\nTARGET = ec\nSOURCES = main.cpp\nIN =";
    for (int i = 0; i < inputs; ++i) {
        const std::string name = "in/i" + std::to_string(i) + ".txt";
        // Creates the input as an empty file, so that the series measures the handling of names
        // rather than of contents.
        std::ofstream(made + "/" + name);
        pro += " \\\n    " + name;
    }
    pro += "\nec.input = IN\nec.output = gen/${COBBLE_FILE_IN_BASE}.out\n"
           "ec.commands = cp ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\nec.CONFIG = no_link\nCOBBLE_EXTRA_COMPILERS += ec\n";
    std::ofstream(made + "/main.cpp") << "int main() { return 0; }\n";
    std::ofstream(made + "/ec.pro") << pro;
    // Filled in only after the project is written, since a path that is not empty makes later
    // calls return at once.
    dir = made;
    return dir;
}

// Must run before makerun::runEach(), which names ec.pro without a directory. On failure the
// benchmark is marked as skipped and the caller has to return.
bool enterCompilerTree(benchmark::State &state)
{
    const std::string &dir = compilerTree(int(state.range(0)));
    // The last argument overwrites a value inherited from the shell, so the runs use the data
    // directory given at build time.
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    if (!dir.empty() && chdir(dir.c_str()) == 0)
        return true;
    state.SkipWithError("cannot make the inputs");
    return false;
}

void BM_xcode_compiler(benchmark::State &state)
{
    if (!enterCompilerTree(state))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-spec", "darwin-xcode", "ec.pro" });
}

void BM_unix_compiler(benchmark::State &state)
{
    if (!enterCompilerTree(state))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "ec.pro" });
}

// Changes the working directory of the whole process. Each benchmark therefore enters its own tree
// first, and the tree paths must be absolute to be reachable from whichever tree was entered
// before.
bool enter(benchmark::State &state, int sources, int directories)
{
    const std::string &dir = tree(sources, directories);
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    if (!dir.empty() && chdir(dir.c_str()) == 0)
        return true;
    state.SkipWithError("cannot make the tree");
    return false;
}

// range(0): sources; range(1): 0 nested, 1 flat, 2 one directory.
void BM_xcode(benchmark::State &state)
{
    const int variant = int(state.range(1));
    // Only variant 2 asks for a single directory. The flat variant uses the same nested tree as
    // variant 0 and differs in the command line alone.
    if (!enter(state, int(state.range(0)), variant == 2 ? 1 : 0))
        return;
    std::vector<std::string> args = { "cobble", "-spec", "darwin-xcode", "synth.pro" };
    // Index 3 is the place of synth.pro, so the command becomes cobble -spec darwin-xcode
    // CONFIG+=flat synth.pro.
    if (variant == 1)
        args.insert(args.begin() + 3, "CONFIG+=flat");
    makerun::runEach(state, COBBLE_PROGRAM, args);
    // Read after the runs and relative to the tree entered above, so it is the size of the file
    // that the last run left.
    state.counters["bytes"] = double(makerun::fileSize("synth.xcodeproj/project.pbxproj"));
}

void BM_unix_nodepend(benchmark::State &state)
{
    if (!enter(state, int(state.range(0)), 0))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-nodepend", "synth.pro" });
    state.counters["bytes"] = double(makerun::fileSize("Makefile"));
}

// The 20,001-source project with the extra compiler and the libraries.
void BM_xcode_extras(benchmark::State &state)
{
    if (!enter(state, 20000, 0))
        return;
    // The library calls a benchmark function several times while it settles the iteration count.
    // The static writes the project once for all these calls, outside the measured runs, and also
    // remembers a failure.
    static const bool written = writeExtras(tree(20000, 0));
    if (!written) {
        state.SkipWithError("cannot write extras.pro");
        return;
    }
    // The -o name keeps this output apart from synth.xcodeproj, which BM_xcode writes and measures
    // in the same directory.
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-spec", "darwin-xcode", "-o", "extras.xcodeproj", "extras.pro" });
    state.counters["bytes"] = double(makerun::fileSize("extras.xcodeproj/project.pbxproj"));
}

void BM_unix_nodepend_extras(benchmark::State &state)
{
    if (!enter(state, 20000, 0))
        return;
    // This function has its own static, so extras.pro is written a second time when both extras
    // benchmarks run. The text is the same, whichever comes first.
    static const bool written = writeExtras(tree(20000, 0));
    if (!written) {
        state.SkipWithError("cannot write extras.pro");
        return;
    }
    // Makefile.extras leaves the Makefile of BM_unix_nodepend in the same directory alone.
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-nodepend", "-o", "Makefile.extras", "extras.pro" });
}

bool enterSubdirs(benchmark::State &state)
{
    const std::string &dir = subdirsTree();
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    if (!dir.empty() && chdir(dir.c_str()) == 0)
        return true;
    state.SkipWithError("cannot make the trees");
    return false;
}

void BM_xcode_subdirs(benchmark::State &state)
{
    if (!enterSubdirs(state))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-spec", "darwin-xcode", "-r", "top.pro" });
    // Counts the project file of top.pro alone.
    state.counters["bytes"] = double(makerun::fileSize("top.xcodeproj/project.pbxproj"));
}

void BM_unix_nodepend_subdirs(benchmark::State &state)
{
    if (!enterSubdirs(state))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-r", "-nodepend", "top.pro" });
}

// Measures a repeated configure and generate in a build directory that already has its cache. The
// generators need separate build directories, since CMake refuses to reuse one with a different
// generator.
void cmakeRegenerate(benchmark::State &state, const char *generator, const char *buildDir)
{
    // An argument of 0 selects the ten trees, any other value a single tree with that many
    // sources. Either way a failed entry has already marked the benchmark as skipped.
    if (state.range(0) == 0 ? !enterSubdirs(state) : !enter(state, int(state.range(0)), 0))
        return;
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

// Each row gives a label, the measured benchmark and its reference. The names must match the
// registrations below to the letter: function, arguments, then "iterations:3" where the count is
// fixed, then "real_time". The flat and one-directory rows use the CMake time of the nested tree,
// as cmakeRegenerate() makes no other.
const benchpairs::NamedPair namedPairs[] = {
    { "2,001 sources: xcode vs cmake make", "BM_xcode/2000/0/real_time", "BM_cmake_make/2000/iterations:3/real_time" },
    { "20,001 sources: xcode vs cmake make", "BM_xcode/20000/0/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 flat: xcode vs cmake make", "BM_xcode/20000/1/real_time", "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001, D = 1: xcode vs cmake make", "BM_xcode/20000/2/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 sources: xcode vs cmake ninja", "BM_xcode/20000/0/real_time",
      "BM_cmake_ninja/20000/iterations:3/real_time" },
    { "20,001: xcode vs unix -nodepend", "BM_xcode/20000/0/real_time", "BM_unix_nodepend/20000/real_time" },
    { "20,001 + extras: xcode vs cmake make", "BM_xcode_extras/real_time",
      "BM_cmake_make/20000/iterations:3/real_time" },
    { "20,001 + extras: xcode vs unix -nodepend", "BM_xcode_extras/real_time", "BM_unix_nodepend_extras/real_time" },
    { "10 x 2,001 -r: xcode vs cmake make", "BM_xcode_subdirs/real_time", "BM_cmake_make/0/iterations:3/real_time" },
    { "10 x 2,001 -r: xcode vs cmake ninja", "BM_xcode_subdirs/real_time", "BM_cmake_ninja/0/iterations:3/real_time" },
    { "10 x 2,001 -r: xcode vs unix -nodepend", "BM_xcode_subdirs/real_time", "BM_unix_nodepend_subdirs/real_time" },
    { "compiler over 10k: xcode vs unix", "BM_xcode_compiler/10000/real_time", "BM_unix_compiler/10000/real_time" },
    { "compiler over 20k: xcode vs unix", "BM_xcode_compiler/20000/real_time", "BM_unix_compiler/20000/real_time" },
    { "compiler over 40k: xcode vs unix", "BM_xcode_compiler/40000/real_time", "BM_unix_compiler/40000/real_time" },
    // Linear time gives 4.
    { "xcode compiler: 40k vs 10k", "BM_xcode_compiler/40000/real_time", "BM_xcode_compiler/10000/real_time" },
    { "unix compiler: 40k vs 10k", "BM_unix_compiler/40000/real_time", "BM_unix_compiler/10000/real_time" },
};

} // namespace

// The arguments are the source count and the variant. Real time is needed because the work is done
// in child processes, whose CPU time is not that of the benchmark's own thread.
BENCHMARK(BM_xcode)->Args({ 2000, 0 })->Args({ 20000, 0 })->Args({ 20000, 1 })->Args({ 20000, 2 })->UseRealTime()->Unit(
        benchmark::kMillisecond);
BENCHMARK(BM_unix_nodepend)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xcode_extras)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unix_nodepend_extras)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xcode_subdirs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xcode_compiler)->Arg(10000)->Arg(20000)->Arg(40000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unix_compiler)->Arg(10000)->Arg(20000)->Arg(40000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unix_nodepend_subdirs)->UseRealTime()->Unit(benchmark::kMillisecond);
// Argument 0: the ten trees of the subdirs project.
BENCHMARK(BM_cmake_make)->Arg(2000)->Arg(20000)->Arg(0)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
// The fixed count of three becomes part of the name, as "iterations:3", and the pairs rely on it.
BENCHMARK(BM_cmake_ninja)->Arg(20000)->Arg(0)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The real clock matches UseRealTime() in the registrations.
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    // The table needs a completed run, but the trees are removed in both cases.
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 40, .referenceTitle = "reference (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    synthtree::removeTrees();
    // Empty when no benchmark asked for the ten trees or when they could not be made.
    if (!subdirsTop.empty())
        makerun::removeTree(subdirsTop);
    for (const auto &made : compilerTrees) {
        if (!made.second.empty())
            makerun::removeTree(made.second);
    }
    return ok ? 0 : 1;
}
