// What the project-language benchmarks share: a scratch directory for the
// generated inputs, file sizes, and GNU make run on a makefile as the outside
// reference (make -s -n -r -R -f FILE, started as a process, output dropped).
#ifndef VELA_BENCH_MAKERUN_H
#define VELA_BENCH_MAKERUN_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace makerun {

// A fresh directory under /tmp named after the benchmark, made once.
inline std::string makeTempDir(const char *name)
{
    std::string templ = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(templ.data()))
        std::abort();
    return templ;
}

// Removes a scratch tree made by makeTempDir.
inline void removeTree(const std::string &dir)
{
    const char *argv[] = { "rm", "-rf", dir.c_str(), nullptr };
    pid_t pid;
    if (posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char **>(argv), environ) == 0)
        waitpid(pid, nullptr, 0);
}

inline long fileSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : 0;
}

// One make run per iteration; the benchmark fails when make cannot start or fails.
inline void runMake(benchmark::State &state, const std::string &makefile)
{
    const char *argv[] = { "make", "-s", "-n", "-r", "-R", "-f", makefile.c_str(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawnp(&pid, "make", &actions, nullptr, const_cast<char **>(argv), environ) != 0) {
            state.SkipWithError("make cannot be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("make failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// args as a null-terminated argument vector pointing into args.
inline std::vector<char *> argvOf(std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs argv once, untimed, in the current directory with its standard output
// dropped (a warm-up such as a first configure); its status is not looked at.
inline void runOnce(const char *program, std::vector<std::string> args)
{
    std::vector<char *> argv = argvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

// Runs argv once per iteration in the current directory with its output
// dropped; with removeFirst that file is removed (untimed) before each run.
// The largest peak resident size of the runs, in KiB, goes to the counter
// "peak_rss_kb".
inline void runEach(benchmark::State &state, const char *program, std::vector<std::string> args,
                    const std::string &removeFirst = std::string())
{
    std::vector<char *> argv = argvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    long peak = 0;
    for (auto _ : state) {
        if (!removeFirst.empty()) {
            state.PauseTiming();
            std::remove(removeFirst.c_str());
            state.ResumeTiming();
        }
        pid_t pid;
        if (posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        struct rusage usage = {};
        wait4(pid, &status, 0, &usage);
        peak = std::max(peak, long(usage.ru_maxrss));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["peak_rss_kb"] = double(peak);
}

} // namespace makerun

#endif // VELA_BENCH_MAKERUN_H
