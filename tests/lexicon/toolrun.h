// Runs a built translation tool as its own process in a scratch directory:
// arguments, environment changes, standard input from a file, an optional
// file-size limit; collects status, standard output and standard error.
#ifndef TOOLRUN_H
#define TOOLRUN_H

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace toolrun {

struct Result
{
    int status = -1; // the exit code, or 128 plus the signal
    std::string out;
    std::string err;
};

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline bool exists(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

struct Options
{
    std::map<std::string, std::string> env; // set in the child
    std::string stdinFile = "/dev/null"; // empty: standard input closed
    std::string stdoutFile; // standard output goes there instead of into Result::out
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// fork and exec, so that the child can take a file-size limit first.
inline Result run(const std::string &program, const std::vector<std::string> &args, const std::string &cwd,
                  const Options &options = Options())
{
    const std::string outFile = cwd + "/.run.out";
    const std::string errFile = cwd + "/.run.err";
    std::vector<std::string> strings{ program };
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        const bool closeIn = options.stdinFile.empty();
        const int in = closeIn ? 0 : ::open(options.stdinFile.c_str(), O_RDONLY);
        const std::string &outTarget = options.stdoutFile.empty() ? outFile : options.stdoutFile;
        const int out = ::open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(126);
        if (closeIn)
            ::close(0);
        else
            ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto &[name, value] : options.env)
            ::setenv(name.c_str(), value.c_str(), 1);
        if (options.fileSizeLimit != RLIM_INFINITY) {
            // A write beyond the limit then fails with EFBIG instead of a signal.
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = { options.fileSizeLimit, options.fileSizeLimit };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Result result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    ::unlink(outFile.c_str());
    ::unlink(errFile.c_str());
    return result;
}

// Runs an outside program found on PATH; its exit status, -1 when it could
// not be started.
inline int runTool(const std::string &commandLine)
{
    const int status = std::system(commandLine.c_str());
    return status == -1 ? -1 : WEXITSTATUS(status);
}

struct ScratchDir
{
    ScratchDir()
    {
        char pattern[] = "/tmp/lexicon-tool-XXXXXX";
        const char *made = ::mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~ScratchDir() { std::system(("chmod -R u+w '" + path + "' 2>/dev/null; rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string &name) const { return path + "/" + name; }
    void write(const std::string &name, const std::string &content) const { writeFile(file(name), content); }
    std::string read(const std::string &name) const { return readFile(file(name)); }
    bool has(const std::string &name) const { return exists(file(name)); }
    std::string path;
};

// A small TS catalog: "Hello" finished, "Open" unfinished without a
// translation; language as given ("" leaves the attribute out).
inline std::string tsCatalog(const std::string &language, const std::string &helloTranslation = "Hallo",
                             const std::string &extraMessages = "")
{
    std::string ts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\"";
    if (!language.empty())
        ts += " language=\"" + language + "\"";
    ts += ">\n<context>\n    <name>Ctx</name>\n"
          "    <message>\n        <location filename=\"main.cpp\" line=\"3\"/>\n"
          "        <source>Hello</source>\n        <translation>"
        + helloTranslation
        + "</translation>\n    </message>\n"
          "    <message>\n        <source>Open</source>\n"
          "        <translation type=\"unfinished\"></translation>\n    </message>\n"
        + extraMessages + "</context>\n</TS>\n";
    return ts;
}

} // namespace toolrun

#endif // TOOLRUN_H
