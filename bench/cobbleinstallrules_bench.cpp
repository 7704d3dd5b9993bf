// Install rules and library meta files of the synthetic tree (2,000 and
// 20,000 sources, a quarter as many headers in 20 directories) whose project
// also installs its headers by wildcard and writes its pkg-config file and
// libtool archive. Beside it CMake regenerating the same tree with the same
// installs (install(TARGETS), install(FILES), a configured .pc), which
// writes its whole build system: until the makefile body exists, the
// comparison shows what the install part costs against a complete peer run.
#include "benchpairs.h"
#include "makerun.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/unix/unixmakefilegenerator.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/proparsecache.h"

#include "serialization/zvtextstream.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The writers' view of a prepared library: the preparation steps that
// would resolve the libraries are not part of this measurement.
class BenchGenerator : public UnixMakefileGenerator
{
public:
    // Stands in for the base set-up and sets just the directory command. %1 occurs twice because
    // the same directory is first tested and then, if the test fails, created.
    void init() override { mkdirCommandTemplate = ZvString::fromLatin1("$(CHK_DIR_EXISTS) %1 || $(MKDIR) %1"); }
    // Reports success without looking anything up, so the library lists stay as the project gives
    // them.
    bool resolveLibraries(bool, bool) override { return true; }
    ProString fixLibFlag(const ProString &flag) override { return flag; }
    using MakefileGenerator::writeInstallRules;
};

// Appended to the generated project file. The text has to end with a newline, because tree()
// writes the "headers.files =" line directly behind it.
const char projectInstalls[] = "TEMPLATE = lib\nCONFIG += create_pc create_libtool shared\n"
                               "TARGET = libsynth.so.1.0.0\nCOBBLE_ORIG_TARGET = synth\nVERSION = 1.0.0\n"
                               "DESTDIR = lib/\nCOBBLE_PKGCONFIG_PREFIX = /usr\n"
                               "INSTALLS += headers target\ntarget.path = /usr/lib\n"
                               "headers.path = /usr/include/synth\nheaders.base = $$PWD/inc\n";

// Two levels of escaping meet here: "\\n" reaches CMake as \n, and "\\${prefix}" as \${prefix},
// which CMake writes out literally instead of expanding. @ONLY then makes configure_file replace
// @CMAKE_INSTALL_PREFIX@ and leave ${prefix} for pkg-config to resolve.
const char cmakeInstalls[] = "file(GLOB_RECURSE SYNTH_HEADERS inc/*.h)\n"
                             "install(TARGETS synth DESTINATION lib)\n"
                             "install(FILES ${SYNTH_HEADERS} DESTINATION include/synth)\n"
                             "file(WRITE ${CMAKE_BINARY_DIR}/synth.pc.in \"prefix=@CMAKE_INSTALL_PREFIX@\\n"
                             "Name: Synth\\nVersion: 1.0.0\\nLibs: -L\\${prefix}/lib -lsynth\\n\")\n"
                             "configure_file(${CMAKE_BINARY_DIR}/synth.pc.in ${CMAKE_BINARY_DIR}/synth.pc @ONLY)\n"
                             "install(FILES ${CMAKE_BINARY_DIR}/synth.pc DESTINATION lib/pkgconfig)\n";

const std::string &scratch()
{
    static const std::string dir = makerun::makeTempDir("vela_cobbleinstallrules_bench");
    return dir;
}

// The tree of n sources, made once.
const std::string &tree(int n)
{
    // Keyed by source count, so the cobble and CMake benchmarks of one size work on the same tree.
    // References into a std::map stay valid when another size is added later.
    static std::map<int, std::string> trees;
    auto it = trees.find(n);
    if (it != trees.end())
        return it->second;
    const std::string dir = scratch() + "/t" + std::to_string(n);
    const std::string command = "python3 " SYNTH_PROJECT " " + dir + " " + std::to_string(n) + " >/dev/null";
    // Without the tree there is nothing to measure, so a failing script ends the whole program.
    if (std::system(command.c_str()) != 0)
        std::abort();
    {
        // Append mode keeps the generated project and adds the install part at its end. The block
        // closes the file before the function goes on.
        std::ofstream pro(dir + "/synth.pro", std::ios::app);
        pro << projectInstalls << "headers.files =";
        for (int i = 0; i < 20; ++i)
            pro << " inc/h" << i << "/*.h";
        pro << "\n";
    }
    {
        // The executable becomes a shared library, as in the project.
        std::ifstream in(dir + "/CMakeLists.txt");
        // The whole text is read before the file is opened for writing further down, since that
        // opening truncates it.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "add_executable(synth";
        // Turns "add_executable(synth" into "add_library(synth SHARED" and keeps what follows it.
        // The generated file must contain that text: if find() returns npos, replace() throws
        // std::out_of_range.
        text.replace(text.find(from), from.size(), "add_library(synth SHARED");
        std::ofstream out(dir + "/CMakeLists.txt");
        out << text << cmakeInstalls;
    }
    // Entered only once both files are complete, so a later call never finds a half-made tree.
    return trees[n] = dir;
}

void BM_installrules_cobble(benchmark::State &state)
{
    const std::string dir = tree(int(state.range(0)));
    // Option is state shared by the whole process, so each run starts from a reset and then sets
    // what it needs. The reset has to come first, ahead of these assignments.
    Option::resetForTesting();
    Option::mode = Option::ModeGenerateMakefile;
    Option::proExtension = ZvString::fromLatin1(".pro");
    Option::dirSeparator = ZvString::fromLatin1("/");
    Option::pkgconfigExtension = ZvString::fromLatin1(".pc");
    Option::libtoolExtension = ZvString::fromLatin1(".la");
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    // Option gets plain pointers to globals, store and parser, which live on this function's
    // stack. The cache and the store are declared before the parser that takes their addresses, so
    // they also outlive it.
    CobbleGlobals globals;
    globals.targetSpecName = ZvString::fromLatin1("linux-g++");
    CobbleFileStore store;
    ProParseCache cache;
    CobbleParser parser(&cache, &store, &Option::evalHandler);
    Option::globals = &globals;
    Option::fileStore = &store;
    Option::parser = &parser;
    const ZvString root = ZvString::fromLatin1(dir.c_str());
    setCurrentWorkingDir(root);
    Option::outputDir = root;
    // The project is read by its relative name, so the process directory is moved to the tree as
    // well as the library's own notion of it.
    if (::chdir(dir.c_str()) != 0)
        std::abort();
    size_t written = 0;
    for (auto _ : state) {
        // Project and generator are new in each iteration, and reading the project is timed
        // together with the writing.
        CobbleProject project;
        if (!project.read(ZvString::fromLatin1("synth.pro"), CobbleEvaluator::LoadComplete)) {
            state.SkipWithError("the project does not evaluate");
            break;
        }
        BenchGenerator generator;
        generator.attachProject(&project);
        generator.writePkgConfigFile();
        generator.writeLibtoolFile();
        ZvString out;
        {
            // The inner block ends the stream before the size of out is read, so no text can still
            // be waiting in the stream at that point.
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            generator.writeInstallRules(t, false);
        }
        written = size_t(out.size());
        // Runs inside the timed loop, so that the next iteration does not profit from entries this
        // one left in the registered caches.
        clearRegisteredCaches();
    }
    // Length of the install rules from the last finished iteration, or 0 if the project could not
    // be read.
    state.counters["rules_chars"] = double(written);
    // The objects behind these pointers die when the function returns, so the pointers are cleared
    // first.
    Option::parser = nullptr;
    Option::globals = nullptr;
    Option::fileStore = nullptr;
    Option::resetForTesting();
}

void BM_installrules_cmake(benchmark::State &state)
{
    const std::string dir = tree(int(state.range(0)));
    const std::string build = dir + "/cmake-build";
    // Each run deletes the build directory first, since CMake would otherwise reuse its
    // CMakeCache.txt and do less work. The deletion is done by the same shell and so counts in the
    // measured time.
    makerun::runEach(state, "sh",
                     { "sh", "-c", "rm -rf '" + build + "' && cmake -S '" + dir + "' -B '" + build + "' -G 'Unix Makefiles'" });
}

// The name parts come in the library's order: argument, then fixed iterations, then real_time. The
// cobble runs have no iterations part because their count is left to the library.
const benchpairs::NamedPair namedPairs[] = {
    { "2,000 sources: install part vs cmake", "BM_installrules_cobble/2000/real_time",
      "BM_installrules_cmake/2000/iterations:3/real_time" },
    { "20,000 sources: install part vs cmake", "BM_installrules_cobble/20000/real_time",
      "BM_installrules_cmake/20000/iterations:1/real_time" },
};

} // namespace

BENCHMARK(BM_installrules_cobble)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
// Registered once per size because the iteration counts differ: 3 for the small tree and 1 for the
// large one.
BENCHMARK(BM_installrules_cmake)->Arg(2000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_installrules_cmake)->Arg(20000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 40, .referenceTitle = "peer (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    // Takes both trees along with their CMake build directories, which lie inside them.
    makerun::removeTree(scratch());
    return ok ? 0 : 1;
}
