// The built launcher as its own process: which build it starts for each
// environment and argument 0, the vector, environment and input the build
// gets, and the messages and statuses of each failure.
#include "testpaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <map>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads the whole file as bytes, embedded NULs included. A file that cannot be opened reads as "",
// so an empty result alone does not show that the file exists.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is flushed and closed at the end of the statement, so the chmod, exec or
// read that follows meets the finished file.
void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The mode is set by chmod because a new file gets its mode from the umask and an existing one
// keeps what it had.
bool copyFile(const std::string &from, const std::string &to, mode_t mode)
{
    writeFile(to, readFile(from));
    return ::chmod(to.c_str(), mode) == 0;
}

struct Launch
{
    // Stays -1 when the fork or the wait failed, a value no launcher can return.
    int status = -1;
    std::string out;
    std::string err;
    bool ran = false; // a stub recorded its start
    std::string exe;  // the file the stub ran from
    std::string processors; // those the stub may run on, each followed by a comma
    std::vector<std::string> argv;
    // A variable set to nothing is kept as "", so the tests can tell it from a missing one.
    std::map<std::string, std::string> variables; // "unset" for a missing one
};

// The scratch tree: bin/ and later/ hold copies of the stub under the
// builds' names; the launcher runs with exactly the given environment.
class ArchwrapProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/archwrap-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // mkdtemp makes the directory with mode 0700. It is opened up below because one test runs
        // the launcher as user 65534, who must be able to reach the files in it.
        m_dir = pattern;
        ::chmod(m_dir.c_str(), 0755);
        // Only bin/ is filled here. later/ gets a copy in the one test that needs it and empty/
        // stays bare, so a PATH search can pass through directories without a match.
        for (const char *sub : { "/bin", "/later", "/empty" })
            ASSERT_EQ(::mkdir((m_dir + sub).c_str(), 0755), 0);
        // "tool-", with nothing after the dash, is the build that a set but empty suffix selects.
        for (const char *name : { "tool-64", "tool-32", "tool-arm", "tool-" })
            ASSERT_TRUE(copyFile(ARCHWRAP_STUB, m_dir + "/bin/" + name, 0755));
    }
    // The directory name is quoted as one shell word, since the command goes through a shell.
    void TearDown() override { std::system(("rm -rf " + testpaths::shellWord(m_dir)).c_str()); }

    std::string path(const std::string &name) const { return m_dir + "/" + name; }

    // Runs the launcher with argument vector args (args[0] is argument 0) and
    // environment env (each "NAME=value"); prepare runs in the child first.
    Launch launch(const std::vector<std::string> &args, std::vector<std::string> env,
                  const std::string &input = std::string(), void (*prepare)() = nullptr)
    {
        // The same names serve each launch in a test. The old record must go first: its mere
        // presence is what sets ran, so one left by an earlier launch would count as a start of
        // this one.
        const std::string record = path("record"), out = path("out"), err = path("err"), in = path("in");
        ::unlink(record.c_str());
        writeFile(in, input);
        // Tells the stub where to write. env is a parameter by value, so the caller's list is not
        // changed.
        env.push_back("STUB_RECORD=" + record);
        // argv and envp hold pointers into argStore and envStore. Both stores are complete before
        // the first pointer is taken and must not change until execve has copied the strings.
        std::vector<char *> argv, envp;
        std::vector<std::string> argStore = args, envStore = env;
        for (std::string &arg : argStore)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (std::string &entry : envStore)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        const pid_t pid = ::fork();
        if (pid == 0) {
            // The files are opened before prepare runs, since prepare may switch to a user who
            // cannot write in the tree. O_TRUNC clears what an earlier launch printed, and the
            // chdir gives a relative argument 0 such as "./bin/tool" its meaning.
            const int inFd = ::open(in.c_str(), O_RDONLY);
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (inFd < 0 || outFd < 0 || errFd < 0 || ::chdir(m_dir.c_str()) != 0)
                ::_exit(126);
            ::dup2(inFd, 0);
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            // Runs after the redirection and just before execve, so the user, limits and processor
            // set it chooses carry over into the launcher but leave the test process alone.
            if (prepare)
                prepare();
            ::execve(m_program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        Launch result;
        int status = 0;
        // Above 1000 means that the launcher itself was killed. A signal that ended only the build
        // arrives as a normal exit status: 143 for signal 15, where a launcher killed by 15 would
        // give 1015.
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        result.out = readFile(out);
        result.err = readFile(err);
        struct stat info;
        if (::stat(record.c_str(), &info) == 0) {
            result.ran = true;
            const std::string text = readFile(record);
            // The record holds the arguments, each ended by NUL, then "--\n", then the other
            // entries. For "tool" and "-a" split is 8 and at takes the values 0, 5 and 8. An
            // argument "--" is followed by NUL, not a line feed, so it does not end the list
            // early; no test argument may contain "--\n" itself.
            const size_t split = text.find("--\n");
            for (size_t at = 0; at < split;) {
                const size_t end = text.find('\0', at);
                result.argv.push_back(text.substr(at, end - at));
                at = end + 1;
            }
            // Steps over the three characters of "--\n" to the first named entry.
            size_t at = split + 3;
            while (at < text.size()) {
                const size_t end = text.find('\0', at);
                const std::string entry = text.substr(at, end - at);
                at = end + 1;
                // rfind with position 0 is a prefix test. The two fixed entries are taken out
                // before the general split, so they never land among the variables.
                if (entry.rfind("exe=", 0) == 0) {
                    result.exe = entry.substr(4);
                } else if (entry.rfind("cpus=", 0) == 0) {
                    result.processors = entry.substr(5);
                } else {
                    // The first "=" ends the name, so a value may contain more of them. An entry
                    // without one reads like "BUILDENV unset", and the text before the blank is
                    // the name.
                    const size_t eq = entry.find('=');
                    if (eq == std::string::npos)
                        result.variables[entry.substr(0, entry.find(' '))] = "unset";
                    else
                        result.variables[entry.substr(0, eq)] = entry.substr(eq + 1);
                }
            }
        }
        return result;
    }

    std::string m_dir;
    std::string m_program = ARCHWRAP_PROGRAM; // the launcher run
};

// One start of the launcher and the file it must pick; run() is not involved, the real program
// searches the scratch tree.
struct TargetCase
{
    const char *what;
    std::vector<std::string> env; // PATH is set from pathDirs
    std::string argument0;        // "DIR/" stands for the scratch tree
    const char *pathDirs;         // ':'-separated, relative to the tree
    const char *ranFrom;          // relative to the tree
};

TEST_F(ArchwrapProgram, StartsTheBuildForTheEnvironment)
{
    // The rows fix the precedence: USE_ARCH wins over BUILDENV, and with neither set the suffix is
    // 64. Being set is what counts, not being non-empty, so "USE_ARCH=" beats "BUILDENV=arm" and
    // leads to "tool-". In the last two rows PATH holds only the empty directory, which shows that
    // an argument 0 with a slash is not searched for.
    const TargetCase cases[] = {
        { "neither variable", {}, "tool", "bin", "bin/tool-64" },
        { "USE_ARCH over BUILDENV", { "USE_ARCH=32", "BUILDENV=64" }, "tool", "bin", "bin/tool-32" },
        { "BUILDENV alone", { "BUILDENV=arm" }, "tool", "bin", "bin/tool-arm" },
        { "empty USE_ARCH", { "USE_ARCH=", "BUILDENV=arm" }, "tool", "bin", "bin/tool-" },
        { "empty BUILDENV", { "BUILDENV=" }, "tool", "bin", "bin/tool-" },
        { "a later PATH directory", {}, "tool", "empty:later:bin", "bin/tool-64" },
        { "a path in argument 0", {}, "DIR/bin/tool", "empty", "bin/tool-64" },
        { "a relative path in argument 0", {}, "./bin/tool", "empty", "bin/tool-64" },
    };
    for (const TargetCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = c.env;
        std::string pathValue;
        // Turns "empty:later:bin" into the three absolute directories joined by colons. For the
        // last part colon is npos, so substr takes all that is left and rest becomes empty, which
        // ends the loop.
        for (std::string rest = c.pathDirs; !rest.empty();) {
            const size_t colon = rest.find(':');
            pathValue += (pathValue.empty() ? "" : ":") + path(rest.substr(0, colon));
            rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        }
        env.push_back("PATH=" + pathValue);
        env.push_back("STUB_OTHER=kept");
        std::string argument0 = c.argument0;
        // substr(3) drops "DIR" but keeps the slash, so "DIR/bin/tool" becomes the tree's path
        // followed by "/bin/tool".
        if (argument0.rfind("DIR/", 0) == 0)
            argument0 = m_dir + argument0.substr(3);
        const Launch result = launch({ argument0, "-a", "b" }, env);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        ASSERT_TRUE(result.ran);
        // The stub reads this from /proc/self/exe, so it is an absolute path even when argument 0
        // was relative.
        EXPECT_EQ(result.exe, path(c.ranFrom));
        // The build sees the argument 0 the launcher was given, not the suffixed name of the file
        // that runs.
        EXPECT_EQ(result.argv, (std::vector<std::string>{ argument0, "-a", "b" }));
        EXPECT_EQ(result.variables.at("STUB_OTHER"), "kept");
        for (const char *name : { "USE_ARCH", "BUILDENV" }) {
            // The launcher must hand both selecting variables on as it found them: the value from
            // the case, an empty value as empty, and a missing one still missing.
            std::string expected = "unset";
            for (const std::string &entry : c.env)
                if (entry.rfind(std::string(name) + "=", 0) == 0)
                    expected = entry.substr(strlen(name) + 1);
            EXPECT_EQ(result.variables.at(name), expected) << name;
        }
    }
}

TEST_F(ArchwrapProgram, ArgumentsAndInputReachTheBuildByteForByte)
{
    std::vector<std::string> args = { "tool", "with blank", "", "new\nline", "\xc3\xa9t\xe9\xff", "--", "-" };
    // The length 7 is given because the literal holds a NUL, at which a plain conversion would
    // stop after "in".
    Launch result = launch(args, { "PATH=" + path("bin") }, std::string("in\0put\n", 7));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.argv, args);
    EXPECT_EQ(result.out, std::string("in\0put\n", 7));

    // A vector of 10001 entries, to show that the count is not bounded by some small fixed table.
    std::vector<std::string> many = { "tool" };
    for (int i = 0; i < 10000; ++i)
        many.push_back("argument " + std::to_string(i));
    result = launch(many, { "PATH=" + path("bin") });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.argv, many);
}

TEST_F(ArchwrapProgram, PassesTheExitStatusOrTheSignalOn)
{
    // A build ended by a signal is reported as 128 plus its number: 128 + 15 = 143 and 128 + 9 =
    // 137.
    const std::pair<const char *, int> cases[] = {
        { "STUB_STATUS=0", 0 },
        { "STUB_STATUS=3", 3 },
        { "STUB_STATUS=255", 255 },
        { "STUB_SIGNAL=15", 143 },
        { "STUB_SIGNAL=9", 137 },
    };
    for (const auto &[variable, status] : cases) {
        const Launch result = launch({ "tool" }, { "PATH=" + path("bin"), variable });
        EXPECT_EQ(result.status, status) << variable;
        EXPECT_EQ(result.err, "") << variable;
        EXPECT_TRUE(result.ran) << variable;
    }
}

TEST_F(ArchwrapProgram, ATargetThatCannotStartIsNamedOnce)
{
    // A name without a slash is reported as the bare suffixed name, without a PATH directory; the
    // next case has a slash and is reported with its whole path.
    Launch result = launch({ "tool" }, { "PATH=" + path("empty") });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tool-64: No such file or directory\n");
    EXPECT_EQ(result.out, "");

    result = launch({ path("bin/tool") }, { "PATH=" + path("bin"), "USE_ARCH=none" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, path("bin/tool-none") + ": No such file or directory\n");

    // The only match on PATH has no execute bit. The error then has to be "Permission denied" and
    // not "No such file", and this holds for root too, who also needs at least one execute bit.
    ASSERT_TRUE(copyFile(ARCHWRAP_STUB, path("later/tool-64"), 0644));
    result = launch({ "tool" }, { "PATH=" + path("later") });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tool-64: Permission denied\n");
    EXPECT_FALSE(result.ran);
}

TEST_F(ArchwrapProgram, AFileWithoutAnInterpreterLineRunsThroughTheShell)
{
    // The kernel refuses a text file without "#!" with ENOEXEC, so a shell has to be given the
    // file. The expected output shows "$0" as the path found on PATH and the arguments unexpanded:
    // "$c;`d`" comes out as typed.
    writeFile(path("bin/script-64"), "echo ran \"$0\" \"$@\"\n");
    ASSERT_EQ(::chmod(path("bin/script-64").c_str(), 0755), 0);
    const Launch result = launch({ "script", "a b", "$c;`d`" }, { "PATH=" + path("bin") });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "ran " + path("bin/script-64") + " a b $c;`d`\n");
}

// Global because prepare is a plain function pointer and cannot capture anything. The forked child
// reads its own copy of the value set just before launch().
cpu_set_t launcherProcessors;

// Process 0 means the caller. The set survives execve and is inherited over fork, so it reaches
// the build unless something on the way changes it.
void runOnLauncherProcessors()
{
    if (::sched_setaffinity(0, sizeof launcherProcessors, &launcherProcessors) != 0)
        ::_exit(124);
}

// Writes the set in the form the stub records, in rising order with a comma after each: processors
// 0 and 3 give "0,3,".
std::string processorList(const cpu_set_t &processors)
{
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &processors))
            list += std::to_string(cpu) + ",";
    }
    return list;
}

TEST_F(ArchwrapProgram, TheBuildMayRunOnTheLauncherProcessors)
{
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    // Finds the lowest and highest processor this process may use, since a restricted machine or
    // container need not offer processor 0.
    int first = -1, last = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            first = first < 0 ? cpu : first;
            last = cpu;
        }
    }
    // ends leaves a gap when more than two processors are usable, and one pins the launcher to a
    // single processor. With only one usable processor the three sets are the same.
    cpu_set_t ends, one;
    CPU_ZERO(&ends);
    CPU_SET(first, &ends);
    CPU_SET(last, &ends);
    CPU_ZERO(&one);
    CPU_SET(last, &one);
    for (const cpu_set_t *processors : { &all, &ends, &one }) {
        launcherProcessors = *processors;
        for (int run = 0; run < 3; ++run) {
            const Launch result = launch({ "tool" }, { "PATH=" + path("bin") }, std::string(), runOnLauncherProcessors);
            ASSERT_TRUE(result.ran);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.processors, processorList(*processors));
        }
    }
}

// Groups and group id are given up before the user id, because after setuid the process has no
// right left to change them. Exit status 125 marks a failure here, apart from anything the
// launcher returns in this test.
void forbidNewProcesses()
{
    // Root is not bound by the process limit: become an ordinary user first.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(125);
    // Soft and hard limit are both 0. The limit refuses fork with EAGAIN but not execve, which
    // creates no process, so the launcher still starts and then fails to make its child.
    struct rlimit none = { 0, 0 };
    if (::setrlimit(RLIMIT_NPROC, &none) != 0)
        ::_exit(125);
}

TEST_F(ArchwrapProgram, AChildThatCannotBeCreatedNamesArgumentZero)
{
    // The ordinary user runs a copy in the scratch tree, which it reaches
    // wherever the build lies.
    ASSERT_TRUE(copyFile(ARCHWRAP_PROGRAM, path("archwrap"), 0755));
    m_program = path("archwrap");
    // The leak checker of a sanitized build needs a thread at exit, which the
    // limit refuses too.
    const Launch result = launch({ "tool", "x" }, { "PATH=" + path("bin"), "ASAN_OPTIONS=detect_leaks=0" }, std::string(),
                                 forbidNewProcesses);
    // Checked first, since with 125 the launcher never ran and the checks below would say nothing
    // about it.
    ASSERT_NE(result.status, 125) << "could not drop to an ordinary user";
    EXPECT_EQ(result.status, 1);
    // The message names argument 0 and not "tool-64", because the failure is the launcher's own
    // and no build was tried.
    EXPECT_EQ(result.err, "tool: Resource temporarily unavailable\n");
    EXPECT_FALSE(result.ran);
}

TEST(ArchwrapLinkage, NeedsNoSharedLibrary)
{
    if (ARCHWRAP_SANITIZED)
        GTEST_SKIP() << "the sanitizers bring their own run-time libraries";
    // The C library is linked in: nothing is loaded before the launcher runs.
    FILE *pipe = ::popen(("readelf -d -l " + testpaths::shellWord(ARCHWRAP_PROGRAM)).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string headers;
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        headers.append(buffer, got);
    // A readelf that is missing or fails gives a non-zero status here.
    ASSERT_EQ(::pclose(pipe), 0);
    // Shows that program headers really were listed; without it, empty output would pass the two
    // checks for absent entries below.
    ASSERT_NE(headers.find("LOAD"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("(NEEDED)"), std::string::npos) << headers;
    // No INTERP header means that the kernel starts the program directly, without a dynamic
    // loader.
    EXPECT_EQ(headers.find("INTERP"), std::string::npos) << headers;
}

} // namespace
