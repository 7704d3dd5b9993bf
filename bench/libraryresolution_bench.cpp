// Unix and Windows library resolution over a generated tree: 20 "-L"
// directories, a library for every "-l" word (spread over the directories)
// and a meta file for every tenth, each listing two further libraries.
// 2,000 and 20,000 words are resolved and merged; no outside tool does
// this, so the pairs compare the two sizes (ten times the words should take
// at most about ten times as long; a quadratic merge would take a hundred)
// and the Windows search beside the Unix one.
#include "benchpairs.h"
#include "makerun.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/unix/unixmakefilegenerator.h"
#include "generators/win32/win32makefilegenerator.h"
#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/proparsecache.h"

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int directories = 20;
// The tree always has this many libraries, 1000 in each directory, even when 2000 words are
// resolved. Both sizes thus search equally full directories.
constexpr int maxWords = 20000;

void writeFile(const std::string &path, const std::string &contents)
{
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
}

std::string dirOf(const std::string &root, int i)
{
    // Spreads the libraries in turn: number 45 goes to d5, since 45 % 20 = 5. For i below 20 it is
    // simply the i-th directory.
    return root + "/d" + std::to_string(i % directories);
}

// The first call creates the whole tree and later calls return the same path. The static
// initialiser guarantees a single build, and main removes the directory at the end.
const std::string &tree()
{
    static const std::string dir = [] {
        const std::string d = makerun::makeTempDir("vela_libraryresolution_bench");
        for (int i = 0; i < directories; ++i)
            mkdir(dirOf(d, i).c_str(), 0755);
        for (int i = 0; i < maxWords; ++i) {
            const std::string base = dirOf(d, i) + "/libl" + std::to_string(i);
            writeFile(base + ".so", "");
            // Library 10 gets a meta file naming "-ll11" and "-lm". Since 1990 leads to 1991 and
            // 19990 to 19991, the libraries named this way are already among the words at both
            // sizes, and only "-lm" is new. The tree has no file for it.
            if (i % 10 == 0)
                writeFile(base + ".prl", "COBBLE_PRL_TARGET = libl" + std::to_string(i) + ".so\nCOBBLE_PRL_LIBS = -ll"
                                                 + std::to_string((i + 1) % maxWords) + " -lm\n");
            // The Windows names: no prefix, ".lib".
            const std::string windowsBase = dirOf(d, i) + "/l" + std::to_string(i);
            writeFile(windowsBase + ".lib", "");
            if (i % 10 == 0)
                writeFile(windowsBase + ".prl", "COBBLE_PRL_TARGET = l" + std::to_string(i) + ".lib\nCOBBLE_PRL_LIBS = -ll"
                                                        + std::to_string((i + 1) % maxWords) + " -lm\n");
        }
        writeFile(d + "/p.pro", "TEMPLATE = app\nTARGET = app\nCONFIG = link_prl\nCOBBLE_EXTENSION_SHLIB = so\n"
                                "COBBLE_PREFIX_SHLIB = lib\nCOBBLE_EXTENSION_STATICLIB = lib\n");
        return d;
    }();
    return dir;
}

// Sets up the global Option state that the project and the generators work with. Option keeps
// plain pointers to the members, so an instance must outlive its use; resolveWith holds it in a
// static.
struct Services
{
    Services()
    {
        // Comes first, so that the reset cannot undo the settings made below.
        Option::resetForTesting();
        Option::mode = Option::ModeGenerateMakefile;
        Option::proExtension = ZvString::fromLatin1(".pro");
        Option::prlExtension = ZvString::fromLatin1(".prl");
        Option::dirSeparator = ZvString::fromLatin1("/");
        parser = std::make_unique<CobbleParser>(&cache, &store, &Option::evalHandler);
        Option::globals = &globals;
        Option::fileStore = &store;
        Option::parser = parser.get();
        const ZvString root = ZvString::fromUtf8(tree().c_str());
        setCurrentWorkingDir(root);
        // The process directory is changed as well as the library's own notion of it, so that
        // relative names mean the tree in both.
        chdir(tree().c_str());
        Option::outputDir = root;
    }

    CobbleGlobals globals;
    CobbleFileStore store;
    ProParseCache cache;
    // Declared after the cache and the store whose addresses it receives, so it is built after
    // them and destroyed before them.
    std::unique_ptr<CobbleParser> parser;
};

// Shared by both generators, so the Unix and the Windows runs get the same words and differ just
// in the generator type.
template<typename Generator>
void resolveWith(benchmark::State &state)
{
    // A static in a template exists once per Generator, so the first Windows run constructs its
    // own Services and points Option at that one. It must come before the project is read, as it
    // sets the parser and the working directory.
    static Services services;
    const int words = int(state.range(0));
    ProStringList libs;
    // The directories precede the words, as on a linker command line.
    for (int i = 0; i < directories; ++i)
        libs.append(ProString(ZvString::fromUtf8(("-L" + dirOf(tree(), i)).c_str())));
    for (int i = 0; i < words; ++i)
        libs.append(ProString(ZvString::fromLatin1(("-ll" + std::to_string(i)).c_str())));
    CobbleProject project;
    // The relative name is found because Services has made the tree the current directory.
    if (!project.read(ZvString::fromLatin1("p.pro"), CobbleEvaluator::LoadFileOnly)) {
        state.SkipWithError("project not read");
        return;
    }
    Generator generator;
    generator.setNoIO(true);
    generator.attachProject(&project);
    for (auto _ : state) {
        state.PauseTiming();
        // The resolved list ends up in LIBS, so the variable is refilled before each iteration;
        // otherwise the second would start from the first one's result. The timer is paused to
        // leave this copy out.
        project.values(ProVarName("LIBS")) = libs;
        state.ResumeTiming();
        generator.resolveLibraries(true, true);
        benchmark::DoNotOptimize(project.values(ProVarName("LIBS")).size());
    }
    // Taken from the last iteration; it shows how many words remain after resolving and merging.
    state.counters["words_out"] = double(project.values(ProVarName("LIBS")).size());
}

void BM_resolve(benchmark::State &state)
{
    resolveWith<UnixMakefileGenerator>(state);
}

void BM_resolveWindows(benchmark::State &state)
{
    resolveWith<Win32MakefileGenerator>(state);
}

// The printed ratio is the first name's time over the second's. The names consist of the function,
// the argument and the "/real_time" suffix from UseRealTime, and must match the registrations
// below.
const benchpairs::NamedPair namedPairs[] = {
    { "20,000 vs 2,000 -l words", "BM_resolve/20000/real_time", "BM_resolve/2000/real_time" },
    { "Windows 20,000 vs 2,000", "BM_resolveWindows/20000/real_time", "BM_resolveWindows/2000/real_time" },
    { "Windows vs Unix, 2,000", "BM_resolveWindows/2000/real_time", "BM_resolve/2000/real_time" },
    { "Windows vs Unix, 20,000", "BM_resolveWindows/20000/real_time", "BM_resolve/20000/real_time" },
};

} // namespace

BENCHMARK(BM_resolve)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resolveWindows)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 30, .referenceTitle = "reference (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    // Done whether or not the run succeeded, and after the table is printed, so the 20,000
    // libraries do not stay in the temporary directory.
    makerun::removeTree(tree());
    return ok ? 0 : 1;
}
