// The source dependency scanner over a generated tree: 10,000 sources and a
// pool of 500 headers in two directories, five quoted includes per source
// and one per header. Beside it makedepend (which scans without
// compiling) and one gcc -MM run over all sources (full preprocessing, one
// compiler process per source). Each program's sets are checked equal to
// the scanner's once; the counters give files per second, the scanner's
// stat calls and the peak resident sizes.
#include "benchpairs.h"
#include "makerun.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"
#include "generators/cobblesourcefileinfo.h"
#include "generators/cobblesourcefileinfo_p.h"
#include "library/prostring.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Builds one tree of C sources and headers on first use, then times several ways of finding the
// headers that each source depends on. enterTree makes that tree the working directory, so the
// relative names from sourceNames mean the same to the in-process scanner and to the spawned
// programs. The makefile rules those programs print go through parseRules into DependencySets and
// must equal ourSets, which comes from one untimed scan. main runs the benchmarks, prints the
// ratio table and removes the tree.
constexpr int sourceCount = 10000;
constexpr int headerCount = 500;

// Maps a source's canonical path to the canonical paths of its dependencies. Sets drop order and
// repeats, so == compares two programs however each of them prints its rules.
typedef std::map<std::string, std::set<std::string>> DependencySets;

void writeFile(const std::string &path, const std::string &contents)
{
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
}

// Odd numbers go to inc and even ones to src: 7 gives inc/h7.h and 8 gives src/h8.h. A number
// exists in one directory only, so an include names one file whatever the search order.
std::string headerPath(int i)
{
    return (i % 2 ? std::string("inc/h") : std::string("src/h")) + std::to_string(i) + ".h";
}

// The local static is built by the first call and later calls return the same path. enterTree
// calls this before any timed loop, so generating the files is not measured.
const std::string &tree()
{
    static const std::string dir = [] {
        const std::string d = makerun::makeTempDir("vela_sourcescan_bench");
        mkdir((d + "/src").c_str(), 0755);
        mkdir((d + "/inc").c_str(), 0755);
        // The fixed seed gives the same include graph in each run, which keeps times from separate
        // runs comparable.
        unsigned seed = 7;
        auto next = [&seed]() {
            // A linear congruential step that relies on unsigned wrap-around. The low bits of such
            // a generator repeat quickly, so the value is taken from bit 16 up and lies between 0
            // and 32767.
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        for (int i = 0; i < headerCount; ++i) {
            // Headers include only later ones: no guards, no conditions.
            std::string text = "/* header " + std::to_string(i) + " */\nstruct S" + std::to_string(i) + ";\n";
            // One include each: without guards, more would multiply the
            // compiler's work with the depth.
            const int j = i + 1 + int(next() % 40);
            // j lies 1 to 40 past i, so header 10 includes one of h11 to h50 and no cycle can
            // form. Near the end j may reach 500 and the header then includes nothing; header 499
            // always ends its chain.
            if (j < headerCount)
                text += "#include \"h" + std::to_string(j) + ".h\"\n";
            writeFile(d + "/" + headerPath(i), text);
        }
        for (int i = 0; i < sourceCount; ++i) {
            std::string text = "// source " + std::to_string(i) + "\n";
            // The same header can be drawn twice for one source. That still compiles without
            // guards, since a header declares only an incomplete struct, which may be repeated.
            for (int k = 0; k < 5; ++k)
                text += "#include \"h" + std::to_string(next() % headerCount) + ".h\"\n";
            text += "int f" + std::to_string(i) + "(void) { return " + std::to_string(i) + "; }\n";
            writeFile(d + "/src/s" + std::to_string(i) + ".c", text);
        }
        return d;
    }();
    return dir;
}

std::vector<std::string> sourceNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < sourceCount; ++i)
        names.push_back("src/s" + std::to_string(i) + ".c");
    return names;
}

// The path must be relative to the tree. weakly_canonical resolves links and dot segments, so
// src/../inc/h1.h and inc/h1.h become the same string.
std::string canonical(const std::string &path)
{
    return std::filesystem::weakly_canonical(tree() + "/" + path).string();
}

// "target: prerequisites" lines with continuations; the first prerequisite
// is the source itself for gcc, not for makedepend.
DependencySets parseRules(const std::string &text, bool sourceFirst)
{
    std::string flat = text;
    // Joins each continued rule into a single line, so that one getline below reads a whole rule.
    for (size_t at; (at = flat.find("\\\n")) != std::string::npos;)
        flat.replace(at, 2, " ");
    DependencySets sets;
    std::istringstream lines(flat);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string target;
        words >> target;
        // Cutting at the last dot removes the colon as well: "src/s12.o:" becomes src/s12.c.
        std::string source = target.substr(0, target.rfind('.')) + ".c";
        std::string word;
        if (sourceFirst) {
            // gcc names the target without its directory, as in "s12.o:", so the name derived
            // above would miss src. The first prerequisite replaces it, and reading it here also
            // keeps the source out of its own set.
            words >> source;
        }
        // makedepend may write several rules for one target. operator[] returns the set already
        // there, so their prerequisites add up.
        std::set<std::string> &deps = sets[canonical(source)];
        while (words >> word)
            deps.insert(canonical(word));
    }
    return sets;
}

// Counts the scanner's stat calls.
class CountingScanner : public CobbleSourceFileInfo
{
public:
    long stats = 0;

protected:
    // Counts and then passes the call on, so the scan gives the same result as with the plain
    // scanner.
    ZvFileInfo statFile(const LocalFileName &file) override
    {
        ++stats;
        return CobbleSourceFileInfo::statFile(file);
    }
};

// Needs the tree as working directory, because the source names are relative; runAndCompare enters
// it before ourSets is first used. stats must not be null.
DependencySets scanOnce(long *stats)
{
    CountingScanner scanner;
    ZvVector<LocalFileName> paths;
    paths << LocalFileName(ZvString::fromLatin1((tree() + "/inc").c_str()))
          << LocalFileName(ZvString::fromLatin1((tree() + "/src").c_str()));
    scanner.setDependencyPaths(paths);
    DependencySets sets;
    for (const std::string &source : sourceNames()) {
        const ZvString name = ZvString::fromLatin1(source.c_str());
        scanner.addSourceFile(name, CobbleSourceFileInfo::SEEK_DEPS);
        std::set<std::string> &deps = sets[canonical(source)];
        // canonical() is not used here because it would put the tree's path in front of a name
        // that may already carry it. weakly_canonical resolves relative names against the working
        // directory instead.
        for (const ZvString &dep : scanner.dependenciesOf(name))
            deps.insert(std::filesystem::weakly_canonical(dep.toLatin1().constData()).string());
    }
    clearRegisteredCaches();
    *stats = scanner.stats;
    return sets;
}

// Scans once, at the first comparison, and serves both the makedepend and the gcc check from that
// result.
const DependencySets &ourSets()
{
    static const DependencySets sets = [] {
        long stats = 0;
        return scanOnce(&stats);
    }();
    return sets;
}

// The first source whose sets differ, on standard error.
void reportDifference(const DependencySets &theirs)
{
    for (const auto &[source, ours] : ourSets()) {
        const auto it = theirs.find(source);
        const std::set<std::string> none;
        // A source missing from theirs is treated as having no dependencies. Both operands are
        // const lvalues, so the reference binds without copying a set.
        const std::set<std::string> &other = it == theirs.end() ? none : it->second;
        if (ours == other)
            continue;
        std::fprintf(stderr, "%s: %zu ours, %zu theirs\n", source.c_str(), ours.size(), other.size());
        for (const std::string &dep : ours)
            if (!other.count(dep))
                std::fprintf(stderr, "  only ours: %s\n", dep.c_str());
        for (const std::string &dep : other)
            if (!ours.count(dep))
                std::fprintf(stderr, "  only theirs: %s\n", dep.c_str());
        return;
    }
    // Reached when no source of ours has a differing set, for example when theirs holds additional
    // sources. The two sizes then show the difference.
    std::fprintf(stderr, "%zu sources ours, %zu theirs\n", ourSets().size(), theirs.size());
}

// On false the error is already recorded in state, and the callers return before their timed loop.
bool enterTree(benchmark::State &state)
{
    // The specification would set the separator; Unix makefiles use "/".
    Option::dirSeparator = ZvString::fromLatin1("/");
    if (chdir(tree().c_str()) == 0) {
        // chdir serves the spawned programs and std::filesystem; the scanner's library is told the
        // same path separately.
        setCurrentWorkingDir(ZvString::fromLatin1(tree().c_str()));
        return true;
    }
    state.SkipWithError("cannot enter the tree");
    return false;
}

void BM_scan_cobble(benchmark::State &state)
{
    if (!enterTree(state))
        return;
    long stats = 0;
    for (auto _ : state) {
        // A new scanner per iteration, so nothing held in the object carries over from the
        // previous pass.
        CountingScanner scanner;
        ZvVector<LocalFileName> paths;
        paths << LocalFileName(ZvString::fromLatin1((tree() + "/inc").c_str()))
          << LocalFileName(ZvString::fromLatin1((tree() + "/src").c_str()));
        scanner.setDependencyPaths(paths);
        for (int i = 0; i < sourceCount; ++i) {
            const ZvString name = ZvString::fromLatin1(("src/s" + std::to_string(i) + ".c").c_str());
            scanner.addSourceFile(name, CobbleSourceFileInfo::SEEK_DEPS);
            benchmark::DoNotOptimize(scanner.dependenciesOf(name));
        }
        // Inside the timed loop, so its cost counts as part of a scan.
        clearRegisteredCaches();
        // Overwritten rather than summed, so the counter shows the stat calls of one pass.
        stats = scanner.stats;
    }
    struct rusage usage = {};
    // This peak covers the whole process since its start, not this benchmark alone. The peaks of
    // the other programs come from wait4 and belong to the child.
    getrusage(RUSAGE_SELF, &usage);
    // The library multiplies the value by the iterations and divides by the time: 3 iterations in
    // 6 seconds give 10,000 * 3 / 6 = 5,000 files per second.
    state.counters["files_per_s"] = benchmark::Counter(double(sourceCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["stat_calls"] = double(stats);
    state.counters["peak_rss_kb"] = double(usage.ru_maxrss);
}

// The sources handed over as one list, the way the generator does, with the
// scanner's workers as the argument says (0: none, -1: as many as it
// chooses), one level deep like the generator's make mode.
void BM_scan_cobble_list(benchmark::State &state)
{
    if (!enterTree(state))
        return;
    ProStringList list;
    // Built before the timed loop, whereas BM_scan_cobble makes its names inside it.
    for (int i = 0; i < sourceCount; ++i)
        list.append(ProString(ZvString::fromLatin1(("src/s" + std::to_string(i) + ".c").c_str())));
    zvSetScannerWorkers(int(state.range(0)));
    for (auto _ : state) {
        CountingScanner scanner;
        ZvVector<LocalFileName> paths;
        paths << LocalFileName(ZvString::fromLatin1((tree() + "/inc").c_str()))
              << LocalFileName(ZvString::fromLatin1((tree() + "/src").c_str()));
        scanner.setDependencyPaths(paths);
        // Only the sources' own includes are followed, which is less work than BM_scan_cobble
        // does. That is why namedPairs sets this benchmark only against itself.
        scanner.setDependencyMode(CobbleSourceFileInfo::NonRecursive);
        scanner.addSourceFiles(list, CobbleSourceFileInfo::SEEK_DEPS);
        benchmark::DoNotOptimize(scanner.includedCount(ZvString::fromLatin1("inc/h1.h")));
        clearRegisteredCaches();
    }
    // The worker count is not tied to a scanner object, so it is put back for whatever runs next.
    zvSetScannerWorkers(-1);
    state.counters["files_per_s"] = benchmark::Counter(double(sourceCount), benchmark::Counter::kIsIterationInvariantRate);
}

// Runs the commands one after the other once per iteration, their output
// kept in one file, then checks the last output's sets against the
// scanner's.
void runAndCompare(benchmark::State &state, const std::vector<std::vector<std::string>> &commands, bool sourceFirst)
{
    if (!enterTree(state))
        return;
    const std::string out = tree() + "/.out";
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The commands append to the file, so output left from the previous iteration would be
        // mixed into this one.
        std::remove(out.c_str());
        state.ResumeTiming();
        for (const std::vector<std::string> &args : commands) {
            // posix_spawnp wants writable char pointers. copy owns the strings that argv points
            // into and has to live until the program is started.
            std::vector<std::string> copy = args;
            std::vector<char *> argv;
            for (std::string &a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // O_APPEND lets several commands of one iteration collect their rules in the same
            // file, as the makedepend batches do.
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid;
            const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
            // Destroyed before the result is looked at, so both paths release it.
            posix_spawn_file_actions_destroy(&actions);
            if (!started) {
                state.SkipWithError("cannot start the program");
                return;
            }
            int status = 0;
            struct rusage usage = {};
            // wait4 returns the usage of this one child, so peak becomes the largest among the
            // commands rather than their sum.
            wait4(pid, &status, 0, &usage);
            peak = std::max(peak, long(usage.ru_maxrss));
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                // Static, so the text outlives this return. It shows the raw wait status, in which
                // exit code 1 appears as 256.
                static std::string failure;
                failure = args[0] + " failed with status " + std::to_string(status);
                state.SkipWithError(failure.c_str());
                return;
            }
        }
    }
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DependencySets theirs = parseRules(text, sourceFirst);
    // The file holds the last iteration's output only. The first use of ourSets scans here, after
    // the timing has ended.
    if (theirs != ourSets()) {
        reportDifference(theirs);
        state.SkipWithError("the dependency sets differ from the scanner's");
    }
    state.counters["files_per_s"] = benchmark::Counter(double(sourceCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_kb"] = double(peak);
}

// makedepend holds at most 2048 files (sources and headers) per run.
void BM_scan_makedepend(benchmark::State &state)
{
    std::vector<std::vector<std::string>> commands;
    const std::vector<std::string> sources = sourceNames();
    // 1,000 sources and at most 500 headers make 1,500 files, which stays under the limit. 10,000
    // sources give ten commands.
    for (size_t at = 0; at < sources.size(); at += 1000) {
        // "-f -" writes the rules to standard output. The two "--" enclose an empty list of
        // compiler options.
        std::vector<std::string> args{ "makedepend", "-f", "-", "-Iinc", "-Isrc", "--", "--" };
        for (size_t i = at; i < std::min(sources.size(), at + 1000); ++i)
            args.push_back(sources[i]);
        commands.push_back(args);
    }
    runAndCompare(state, commands, false);
}

void BM_scan_gcc(benchmark::State &state)
{
    std::vector<std::string> args{ "gcc", "-MM", "-Iinc", "-Isrc" };
    for (const std::string &source : sourceNames())
        args.push_back(source);
    runAndCompare(state, { args }, true);
}

// These strings must match the names the library builds: Arg adds "/-1", Iterations adds
// "/iterations:3" and UseRealTime adds "/real_time". Changing a registration below means changing
// its name here.
const benchpairs::NamedPair namedPairs[] = {
    { "10,000 sources: scanner vs makedepend", "BM_scan_cobble/real_time", "BM_scan_makedepend/iterations:3/real_time" },
    { "10,000 sources: scanner vs gcc -MM", "BM_scan_cobble/real_time", "BM_scan_gcc/iterations:1/real_time" },
    { "10,000 sources, one list: workers vs serial", "BM_scan_cobble_list/-1/real_time",
      "BM_scan_cobble_list/0/real_time" },
};

} // namespace

// Real time, because the work of child processes and other threads does not show in this thread's
// CPU time.
BENCHMARK(BM_scan_cobble)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scan_cobble_list)->Arg(0)->Arg(-1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scan_makedepend)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scan_gcc)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 40, .referenceTitle = "peer (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    // Runs after a failed run too, so the scratch tree does not stay behind.
    makerun::removeTree(tree());
    return ok ? 0 : 1;
}
