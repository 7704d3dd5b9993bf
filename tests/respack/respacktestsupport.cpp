/*
 * Gives tests a throwaway directory, whole-file reads and writes, repeatable noise, and child
 * processes whose results come back as plain values. runRespack puts the program and a fixed
 * environment in front of the caller's arguments and hands over to runProgram, which forks,
 * redirects, waits, and collects output through temporary files read with readFile.
 */
#include "respacktestsupport.h"

#include "text/zvbytearray.h"
#include "tools/zvcryptographichash.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

ScratchDir::ScratchDir()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/respack-test-XXXXXX";
    // mkdtemp fills in the X's inside pattern itself; on failure path stays empty, which the
    // destructor takes as nothing to remove.
    path = mkdtemp(pattern.data()) ? pattern : std::string();
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path.empty())
        std::filesystem::remove_all(path, ec);
}

void writeFile(const std::string &path, const std::string &contents)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

std::string noiseBytes(size_t n, unsigned &seed)
{
    std::string b(n, '\0');
    // The seed wraps modulo 2^32, and bits 16 to 23 are taken because the low bits of such a
    // generator repeat quickly. Seed 1 becomes 1103527590, giving byte 0xC6.
    for (char &c : b)
        c = char((seed = seed * 1103515245u + 12345u) >> 16);
    return b;
}

std::string sha1Hex(const std::string &bytes)
{
    const ZvByteArray digest = ZvCryptographicHash::hash(ZvByteArray(bytes.data(), int(bytes.size())),
                                                         ZvCryptographicHash::Sha1);
    const ZvByteArray hex = digest.toHex();
    return std::string(hex.constData(), size_t(hex.size()));
}

RunResult runProgram(const std::vector<std::string> &argv, const std::string &dir,
                     const std::vector<std::pair<std::string, std::string>> &env, const std::string &stdinPath,
                     const std::string &stdoutPath)
{
    RunResult result;
    char outName[] = "/tmp/respack-out-XXXXXX";
    char errName[] = "/tmp/respack-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    const pid_t pid = fork();
    if (pid == 0) {
        // Comes before the opens below, so relative stdinPath and stdoutPath are resolved in dir.
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(126);
        for (const auto &[name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        const int in = open(stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY);
        dup2(in, 0);
        if (!stdoutPath.empty()) {
            const int o = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
        } else {
            // A file, unlike a pipe, needs no reader while the child runs, so large output cannot
            // block it.
            dup2(outFd, 1);
        }
        dup2(errFd, 2);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as in shells: signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(outFd);
    close(errFd);
    // Empty when stdoutPath was given, as nothing was then written to this file.
    result.out = readFile(outName);
    result.err = readFile(errName);
    unlink(outName);
    unlink(errName);
    return result;
}

RunResult runRespack(const std::vector<std::string> &args, const std::string &dir,
                     const std::vector<std::pair<std::string, std::string>> &env, const std::string &stdinPath,
                     const std::string &stdoutPath)
{
    std::vector<std::string> argv{ RESPACK_PROGRAM };
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::pair<std::string, std::string>> fullEnv{ { "LC_ALL", "C.UTF-8" },
                                                              { "SOURCE_DATE_EPOCH", "1700000000" } };
    // Appended last, so a caller's LC_ALL replaces the default: runProgram sets the pairs in
    // order, overwriting.
    fullEnv.insert(fullEnv.end(), env.begin(), env.end());
    return runProgram(argv, dir, fullEnv, stdinPath, stdoutPath);
}

int countOf(const std::string &haystack, const std::string &needle)
{
    int n = 0;
    // Advancing by one counts overlapping matches: "aa" occurs three times in "aaaa".
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}
