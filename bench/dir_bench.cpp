// Walking a large directory tree (/usr/include, or a generated tree when it
// is missing) with ZvDirIterator against std::filesystem's recursive
// iterator and against find(1) run as a process, page cache warm. The entry
// counts must agree before any time is taken; the pairs are printed with
// their ratio after the runs.
#include "benchpairs.h"

#include "io/zvdiriterator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

std::string generatedRoot;

// 20 directories of 20 directories holding 25 files each: 10 420 entries.
std::string makeTree()
{
    char templ[] = "/tmp/vela_dir_bench.XXXXXX";
    if (!mkdtemp(templ))
        std::abort();
    const std::string root = templ;
    for (int i = 0; i < 20; ++i) {
        const std::string a = root + "/d" + std::to_string(i);
        mkdir(a.c_str(), 0755);
        for (int j = 0; j < 20; ++j) {
            const std::string b = a + "/s" + std::to_string(j);
            mkdir(b.c_str(), 0755);
            for (int k = 0; k < 25; ++k) {
                FILE *f = std::fopen((b + "/f" + std::to_string(k) + ".h").c_str(), "w");
                if (f)
                    std::fclose(f);
            }
        }
    }
    return root;
}

const std::string &treeRoot()
{
    static const std::string root = [] {
        struct stat st;
        if (::stat("/usr/include", &st) == 0 && S_ISDIR(st.st_mode))
            return std::string("/usr/include");
        generatedRoot = makeTree();
        return generatedRoot;
    }();
    return root;
}

const ZvFlags<ZvDir::Filter> walkFilters =
    ZvDir::AllEntries | ZvDir::Hidden | ZvDir::System | ZvDir::NoDot | ZvDir::NoDotDot;

long countOurs()
{
    long n = 0;
    ZvDirIterator it(ZvString::fromLatin1(treeRoot().c_str()), walkFilters, ZvDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

long countStd()
{
    long n = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(treeRoot(), ec), end; it != end; it.increment(ec))
        ++n;
    return n;
}

// Runs find with the given -printf format; with a pipe, counts the bytes it
// writes (one per entry, the starting directory included).
long runFind(const char *format, bool count)
{
    int fds[2] = { -1, -1 };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (count) {
        if (pipe(fds) != 0)
            std::abort();
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    }
    const std::string root = treeRoot();
    char *const argv[] = { const_cast<char *>("find"), const_cast<char *>(root.c_str()),
                           const_cast<char *>("-printf"), const_cast<char *>(format), nullptr };
    pid_t pid;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    long n = 0;
    if (count) {
        close(fds[1]);
        char buffer[4096];
        ssize_t r;
        while ((r = read(fds[0], buffer, sizeof buffer)) > 0)
            n += r;
        close(fds[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return n;
}

void BM_walk_ours(benchmark::State &state)
{
    long n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = countOurs());
    state.counters["entries"] = double(n);
}

void BM_walk_std(benchmark::State &state)
{
    long n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = countStd());
    state.counters["entries"] = double(n);
}

void BM_walk_find(benchmark::State &state)
{
    for (auto _ : state)
        runFind("", false);
}

const benchpairs::NamedPair namedPairs[] = {
    { "ZvDirIterator vs std::filesystem", "BM_walk_ours/real_time", "BM_walk_std/real_time" },
    { "ZvDirIterator vs find -printf ''", "BM_walk_ours/real_time", "BM_walk_find/real_time" },
};

} // namespace

BENCHMARK(BM_walk_ours)->UseRealTime();
BENCHMARK(BM_walk_std)->UseRealTime();
BENCHMARK(BM_walk_find)->UseRealTime();

int main(int argc, char **argv)
{
    // Equal counts first (this also warms the cache); find lists the
    // starting directory too.
    const long ours = countOurs();
    const long standard = countStd();
    const long found = runFind(".", true) - 1;
    std::printf("tree %s: %ld entries (ours), %ld (std::filesystem), %ld (find)\n", treeRoot().c_str(), ours,
                standard, found);
    if (ours != standard || ours != found) {
        std::fprintf(stderr, "entry counts differ\n");
        return 1;
    }

    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 34, .referenceTitle = "ref (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    if (!generatedRoot.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(generatedRoot, ec);
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
