// Helpers of the respack tests: scratch directories, files, and running
// programs with an argument vector and captured output.
#ifndef RESPACKTESTSUPPORT_H
#define RESPACKTESTSUPPORT_H

#include <string>
#include <utility>
#include <vector>

struct ScratchDir
{
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    std::string path;
    std::string operator/(const std::string &name) const { return path + "/" + name; }
};

void writeFile(const std::string &path, const std::string &contents);
std::string readFile(const std::string &path);
bool fileExists(const std::string &path);
std::string sha1Hex(const std::string &bytes);
// n bytes that do not compress, the next ones from the same seed.
std::string noiseBytes(size_t n, unsigned &seed);

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

// Runs argv[0] (a path, or a name looked up in PATH) in dir with the extra
// environment assignments; standard input from stdinPath, else /dev/null;
// standard output to stdoutPath when given, else captured.
RunResult runProgram(const std::vector<std::string> &argv, const std::string &dir,
                     const std::vector<std::pair<std::string, std::string>> &env = {},
                     const std::string &stdinPath = std::string(), const std::string &stdoutPath = std::string());

// Runs respack; the environment always fixes the locale and the time.
RunResult runRespack(const std::vector<std::string> &args, const std::string &dir,
                     const std::vector<std::pair<std::string, std::string>> &env = {},
                     const std::string &stdinPath = std::string(), const std::string &stdoutPath = std::string());

// The number of times needle occurs in haystack.
int countOf(const std::string &haystack, const std::string &needle);

#endif // RESPACKTESTSUPPORT_H
