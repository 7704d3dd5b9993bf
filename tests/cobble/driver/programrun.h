// Runs the built cobble as a separate process: chosen argument 0, working
// directory and environment changes; collects status, standard output and
// standard error.
#ifndef PROGRAMRUN_H
#define PROGRAMRUN_H

#include "filetestutil.h"

#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace programrun {

struct Result
{
    int status = -1;
    std::string out;
    std::string err;
};

// env: a value replaces the variable, a missing optional (nullptr) removes it.
// program is the file run (a copy of cobble, say, that another user can reach).
inline Result runProgram(const std::string &program, const std::string &argv0, const std::vector<std::string> &args,
                         const std::string &cwd, const std::map<std::string, const char *> &env,
                         const std::string &scratch)
{
    std::vector<std::string> envStrings;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (env.count(entry.substr(0, entry.find('='))) == 0)
            envStrings.push_back(entry);
    }
    for (const auto &[name, value] : env)
        if (value)
            envStrings.push_back(name + "=" + value);
    std::vector<char *> envp;
    for (std::string &s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{ argv0 };
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    const std::string outFile = scratch + "/.run.out";
    const std::string errFile = scratch + "/.run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    Result result;
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = filetest::readFile(outFile);
    result.err = filetest::readFile(errFile);
    ::unlink(outFile.c_str());
    ::unlink(errFile.c_str());
    return result;
}

// The built cobble.
inline Result run(const std::string &argv0, const std::vector<std::string> &args, const std::string &cwd,
                  const std::map<std::string, const char *> &env, const std::string &scratch)
{
    return runProgram(COBBLE_PROGRAM, argv0, args, cwd, env, scratch);
}

// Runs an outside program found on PATH; its exit status, -1 when it could
// not be started or did not exit.
inline int runTool(const std::vector<std::string> &args)
{
    std::vector<std::string> copy = args;
    std::vector<char *> argv;
    for (std::string &s : copy)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace programrun

#endif // PROGRAMRUN_H
