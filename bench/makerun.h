// What the project-language benchmarks share: a scratch directory for the
// generated inputs, file sizes, and GNU make run on a makefile as the outside
// reference (make -s -n -r -R -f FILE, started as a process, output dropped).
#ifndef VELA_BENCH_MAKERUN_H
#define VELA_BENCH_MAKERUN_H

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace makerun

#endif // VELA_BENCH_MAKERUN_H
