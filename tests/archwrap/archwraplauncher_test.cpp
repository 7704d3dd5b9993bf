// The launcher's steps through a fake process layer, so that each service can
// fail on demand: the suffix rules, the name's allocation, the start of the
// child and the wait, and what is reported and released on each path.
#include "archwraplauncher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The upper half is what a test sets and the lower half is what the fakes record. With the
// defaults each service succeeds and the child exits with 0, so a test sets only what it wants to
// differ.
struct FakeState
{
    std::map<std::string, std::string> environment;
    bool allocationFails = false;
    ZvArchwrapStart startResult = ZvArchwrapStart::Started;
    int startErrno = 0;
    pid_t waitResult = 4242; // the child's id by default
    int waitErrno = 0;
    int waitStatus = 0;

    std::string startedFile;
    std::vector<std::string> startedArgs;
    std::vector<std::string> errors; // text given to reportError, with strerror(errno)
    std::string texts;
    int starts = 0;
    int waits = 0;
    int allocations = 0;
    int releases = 0;
};

// The process layer is a table of plain functions without a context argument, so they reach the
// test's state through this pointer. It must be set before any of them is called.
FakeState *fake = nullptr;

// Like getenv, null for a missing name and "" for an empty value. The pointer leads into the map
// and holds until the environment is replaced.
char *fakeEnvironmentValue(const char *name)
{
    auto found = fake->environment.find(name);
    return found == fake->environment.end() ? nullptr : found->second.data();
}

// Only a successful allocation is counted, so a failed one needs no release to keep the two
// counters equal. asprintf allocates with malloc, which is why fakeRelease uses free.
int fakeFormatTarget(char **target, const char *name, const char *suffix)
{
    if (fake->allocationFails) {
        errno = ENOMEM;
        return -1;
    }
    ++fake->allocations;
    return asprintf(target, "%s-%s", name, suffix);
}

void fakeRelease(void *memory)
{
    ++fake->releases;
    std::free(memory);
}

ZvArchwrapStart fakeStartChild(pid_t *child, const char *file, char *const argv[])
{
    ++fake->starts;
    fake->startedFile = file;
    for (int i = 0; argv[i]; ++i)
        fake->startedArgs.push_back(argv[i]);
    // Set last, since the containers above may allocate and change errno on the way. The child's
    // id is written only for Started.
    errno = fake->startErrno;
    if (fake->startResult == ZvArchwrapStart::Started)
        *child = 4242;
    return fake->startResult;
}

// Ignores which child is asked for and returns the preset id, so a test can play a failed wait
// (-1) or an id that is not the child's.
pid_t fakeWaitForChild(pid_t, int *status, int)
{
    ++fake->waits;
    *status = fake->waitStatus;
    errno = fake->waitErrno;
    return fake->waitResult;
}

void fakeReportError(const char *text)
{
    // errno is read at the moment of the call, so the recorded text proves which error the
    // launcher had in place when it reported.
    fake->errors.push_back(std::string(text) + ": " + std::strerror(errno));
}

void fakeReportText(const char *text)
{
    fake->texts += text;
}

// The entries are matched by position, so they must keep the order of the members of
// ZvArchwrapProcess.
const ZvArchwrapProcess fakeProcess = {
    fakeEnvironmentValue, fakeFormatTarget, fakeRelease, fakeStartChild, fakeWaitForChild, fakeReportError, fakeReportText,
};

class ArchwrapLauncher : public ::testing::Test
{
protected:
    void SetUp() override { fake = &state; }
    void TearDown() override { fake = nullptr; }

    // args is a copy whose strings stay alive through the call, as argv points into them. The
    // count leaves out the closing null.
    int run(std::vector<std::string> args)
    {
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        return zvRunArchwrap(int(args.size()), argv.data(), &fakeProcess);
    }

    FakeState state;
};

struct SuffixCase
{
    std::map<std::string, std::string> environment;
    const char *suffix;
};

TEST_F(ArchwrapLauncher, SuffixComesFromUseArchThenBuildEnvThenDefault)
{
    // A variable that is set wins even when empty: USE_ARCH="" with BUILDENV=arm gives "" and
    // neither "arm" nor "64".
    const SuffixCase cases[] = {
        { {}, "64" },
        { { { "USE_ARCH", "32" }, { "BUILDENV", "64" } }, "32" },
        { { { "BUILDENV", "arm" } }, "arm" },
        { { { "USE_ARCH", "" }, { "BUILDENV", "arm" } }, "" },
        { { { "BUILDENV", "" } }, "" },
        { { { "OTHER", "x" } }, "64" },
    };
    for (const SuffixCase &c : cases) {
        state.environment = c.environment;
        EXPECT_STREQ(zvArchwrapSuffix(&fakeProcess), c.suffix);
    }
}

TEST_F(ArchwrapLauncher, StartsTheTargetWithTheVectorUnchangedAndWaitsForIt)
{
    state.environment = { { "USE_ARCH", "32" } };
    // A wait status as the system would deliver it, with exit code 7 in the high byte.
    state.waitStatus = W_EXITCODE(7, 0);
    EXPECT_EQ(run({ "/opt/tools/bin/tool", "-a", "b" }), 7);
    // The suffix goes after the whole of argument 0, directory included, while the child's own
    // argument 0 stays as given.
    EXPECT_EQ(state.startedFile, "/opt/tools/bin/tool-32");
    EXPECT_EQ(state.startedArgs, (std::vector<std::string>{ "/opt/tools/bin/tool", "-a", "b" }));
    EXPECT_TRUE(state.errors.empty());
    EXPECT_EQ(state.starts, 1);
    EXPECT_EQ(state.waits, 1);
    EXPECT_EQ(state.releases, 1);
}

// The services' results for one run, then the exit status and the single error line they must lead
// to.
struct FailureCase
{
    const char *what;
    bool allocationFails;
    ZvArchwrapStart startResult;
    int startErrno;
    pid_t waitResult;
    int waitErrno;
    int status;
    const char *error;
};

TEST_F(ArchwrapLauncher, FailuresNameTheirSubjectAndEndWithTheirStatus)
{
    const ZvArchwrapStart started = ZvArchwrapStart::Started;
    // The subject tells who failed: "tool" for the launcher's own steps, "tool-64" for the target.
    // A failed allocation ends with 255, the others with 1. An interrupted wait is reported, not
    // repeated. In the last row the fake leaves errno at 0, so "No child processes" can only come
    // from the launcher setting ECHILD itself.
    const FailureCase cases[] = {
        { "allocation", true, started, 0, 4242, 0, 255, "tool: Cannot allocate memory" },
        { "no process", false, ZvArchwrapStart::NoProcess, EAGAIN, 4242, 0, 1, "tool: Resource temporarily unavailable" },
        { "no program", false, ZvArchwrapStart::NoProgram, ENOENT, 4242, 0, 1, "tool-64: No such file or directory" },
        { "not executable", false, ZvArchwrapStart::NoProgram, EACCES, 4242, 0, 1, "tool-64: Permission denied" },
        { "failed wait", false, started, 0, -1, EINTR, 1, "tool: Interrupted system call" },
        { "foreign wait", false, started, 0, 777, 0, 1, "tool: No child processes" },
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Assigns into the same object, so fake still points at it while counters and lists start
        // afresh for the row.
        state = FakeState();
        state.allocationFails = c.allocationFails;
        state.startResult = c.startResult;
        state.startErrno = c.startErrno;
        state.waitResult = c.waitResult;
        state.waitErrno = c.waitErrno;
        EXPECT_EQ(run({ "tool", "x" }), c.status);
        EXPECT_EQ(state.errors, (std::vector<std::string>{ c.error }));
        EXPECT_EQ(state.releases, state.allocations); // the name never outlives the run
        EXPECT_EQ(state.starts, c.allocationFails ? 0 : 1); // started once at most, no retry
        EXPECT_LE(state.waits, c.startResult == started ? 1 : 0); // waited once at most, only for a started child
    }
}

TEST_F(ArchwrapLauncher, ExitCodeOrSignalOfTheChild)
{
    // For a child killed by a signal the raw status is the signal number itself, so SIGTERM (15)
    // stands for such a death and must come back as 143.
    const std::pair<int, int> cases[] = {
        { W_EXITCODE(0, 0), 0 },
        { W_EXITCODE(3, 0), 3 },
        { W_EXITCODE(255, 0), 255 },
        { SIGTERM, 128 + SIGTERM },
        { SIGKILL, 128 + SIGKILL },
    };
    for (const auto &[waitStatus, status] : cases) {
        state = FakeState();
        state.waitStatus = waitStatus;
        EXPECT_EQ(run({ "tool" }), status) << waitStatus;
        EXPECT_TRUE(state.errors.empty());
        EXPECT_EQ(state.waits, 1);
        EXPECT_EQ(state.releases, 1);
    }
}

TEST_F(ArchwrapLauncher, EmptyArgumentVectorStartsNothing)
{
    // With no argument 0 there is no name to build or report under. The message therefore goes
    // through the plain text service, and nothing is allocated or waited for.
    char *argv[] = { nullptr };
    EXPECT_EQ(zvRunArchwrap(0, argv, &fakeProcess), 1);
    EXPECT_EQ(state.texts, "archwrap: empty argument vector\n");
    EXPECT_EQ(state.allocations, 0);
    EXPECT_EQ(state.waits, 0);
}

} // namespace
