// archwrap's cost per launch: a build that ends at once started 2,000 times
// each way, interleaved so that all three see the same machine: through
// archwrap (started as t, running t-64), through `env t-64` (one exec more
// than a direct start, no fork) and directly. Prints microseconds per launch
// and the ratios.
#include "makerun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

enum Way { ThroughArchwrap, ThroughEnv, Direct, WayCount };
const char *const wayNames[WayCount] = { "archwrap t", "env t-64", "t-64" };
double totalSeconds[WayCount];
long launches = 0;

bool launch(const char *program, bool searchPath, std::vector<const char *> argv, char **envp)
{
    argv.push_back(nullptr);
    pid_t pid;
    const int started = searchPath
        ? posix_spawnp(&pid, program, nullptr, nullptr, const_cast<char **>(argv.data()), envp)
        : posix_spawn(&pid, program, nullptr, nullptr, const_cast<char **>(argv.data()), envp);
    if (started != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Launch(benchmark::State &state)
{
    const std::string dir = makerun::makeTempDir("archwrap_bench");
    const std::string stub = dir + "/t-64";
    {
        const char *cp[] = { "cp", ARCHWRAP_EXIT_STUB, stub.c_str(), nullptr };
        if (!launch("cp", true, { cp[0], cp[1], cp[2] }, environ)) {
            state.SkipWithError("cannot copy the stub");
            return;
        }
    }
    // The stub's directory first, so that archwrap and env find it at once.
    std::string pathEntry = "PATH=" + dir + ":/usr/bin:/bin";
    char *envp[] = { pathEntry.data(), nullptr };
    for (auto _ : state) {
        for (int way = 0; way < WayCount; ++way) {
            const auto start = std::chrono::steady_clock::now();
            bool ok = false;
            if (way == ThroughArchwrap)
                ok = launch(ARCHWRAP_PROGRAM, false, { "t" }, envp);
            else if (way == ThroughEnv)
                ok = launch("/usr/bin/env", false, { "env", "t-64" }, envp);
            else
                ok = launch(stub.c_str(), false, { "t-64" }, envp);
            totalSeconds[way] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!ok) {
                state.SkipWithError("a launch failed");
                makerun::removeTree(dir);
                return;
            }
        }
        ++launches;
    }
    makerun::removeTree(dir);
}

BENCHMARK(BM_Launch)->Iterations(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (launches > 0) {
        std::printf("\n%-12s %14s %10s\n", "way", "us per launch", "ratio");
        const double envMicros = totalSeconds[ThroughEnv] * 1e6 / double(launches);
        for (int way = 0; way < WayCount; ++way) {
            const double micros = totalSeconds[way] * 1e6 / double(launches);
            std::printf("%-12s %14.1f %10.2f\n", wayNames[way], micros, micros / envMicros);
        }
        std::printf("archwrap / env: %.2f (ratios against env)\n", totalSeconds[ThroughArchwrap] / totalSeconds[ThroughEnv]);
    }
    benchmark::Shutdown();
    return 0;
}
