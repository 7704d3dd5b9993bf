// What the message handler writes to standard error, and how the process ends,
// checked on a child process with its own environment.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of environ to the program that uses it. runChild walks it as an
// array of NAME=VALUE strings that ends with a null pointer.
extern char **environ;

namespace {

// How one child ended. The defaults mean "did not end normally": a child killed by a signal other
// than SIGABRT leaves aborted false and exitCode -1, so it fails both kinds of expectation in
// MessageOutput.
struct ChildResult
{
    std::string err;
    bool aborted = false;
    int exitCode = -1;
};

// Runs the message child with env (NAME=VALUE entries) added to a clean environment.
ChildResult runChild(const std::vector<std::string> &env, const std::vector<std::string> &args)
{
    std::vector<std::string> envStore;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        // Settings starting with VELA_ in the environment of the test run would change what the
        // child prints, so they are dropped. rfind with position 0 matches only at the start,
        // which keeps an entry such as PATH=/x/VELA_y.
        if (entry.rfind("VELA_", 0) != 0)
            envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), env.begin(), env.end());
    // The pointers refer to the characters held by envStore, so they are collected only after its
    // last insertion. Adding a string later could move the storage and leave them dangling. argv
    // below depends on argStore in the same way.
    std::vector<char *> envp;
    for (std::string &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The first entry is both the program that is started and its argv[0]. posix_spawn does not
    // search PATH, so VELA_LOGGING_CHILD has to be a usable path.
    std::vector<std::string> argStore{ VELA_LOGGING_CHILD };
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 2 is redirected into the pipe. Anything the child writes to standard output
    // goes where the test's own output goes and is not compared.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end before reading. While it stays open,
    // read never reports end of file and the loop below would hang after the child has ended.
    close(fds[1]);
    ChildResult result;
    // When the spawn fails there is no child and pid holds nothing usable, so the function returns
    // before waitpid, with the default result.
    if (rc != 0) {
        close(fds[0]);
        ADD_FAILURE() << "cannot start " << argv[0];
        return result;
    }
    char buffer[4096];
    ssize_t n;
    // The pipe is drained before waitpid is called. In the other order, a child that writes more
    // than the pipe can hold would block on its write while the parent waits for it to end.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.err.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // WTERMSIG and WEXITSTATUS have a meaning only after the matching test on status, hence the
    // two branches. An abort is recognised by its signal, and exitCode then stays at -1.
    if (WIFSIGNALED(status))
        result.aborted = WTERMSIG(status) == SIGABRT;
    else if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

// One run of the child and its outcome. The arguments come in pairs of a message kind and its
// text, so { "warning", "a", "debug", "b" } logs two messages in one process, which is what the
// report-once and counter cases rely on.
struct OutputCase
{
    const char *name;
    std::vector<std::string> env;
    std::vector<std::string> args;
    const char *expected; // exact standard error
    bool aborts;
};

class MessageOutput : public ::testing::TestWithParam<OutputCase>
{
};

// The exit code is compared only when no abort is expected, because a child ended by a signal has
// none.
TEST_P(MessageOutput, WritesExactlyAndEndsAsExpected)
{
    const OutputCase &c = GetParam();
    const ChildResult r = runChild(c.env, c.args);
    EXPECT_EQ(r.err, c.expected);
    EXPECT_EQ(r.aborted, c.aborts);
    if (!c.aborts) {
        EXPECT_EQ(r.exitCode, 0);
    }
}

// Puts a bar between the fields, so an empty or misplaced context value shows up in the exact
// comparison.
const char *const kFunctionPattern = "VELA_MESSAGE_PATTERN=%{type}|%{file}|%{line}|%{function}|%{message}";

// Errors in a pattern are written once, before the first message: with %{foo}x and two messages
// the result is one error line and then x twice. A message whose conditional leaves nothing prints
// no line at all, while an empty message under the default pattern still prints its newline. In
// the Latin-1 case U+00E9 becomes the single byte E9, and U+20AC, which Latin-1 lacks, becomes a
// question mark.
INSTANTIATE_TEST_SUITE_P(
    Patterns, MessageOutput,
    ::testing::Values(
        OutputCase{ "DefaultCategory", {}, { "warning", "hello" }, "hello\n", false },
        OutputCase{ "OtherCategory", {}, { "net", "hello" }, "net: hello\n", false },
        OutputCase{ "NullCategory", {}, { "nocategory", "hello" }, "hello\n", false },
        OutputCase{ "EmptyPatternIsDefault", { "VELA_MESSAGE_PATTERN=" }, { "net", "x" }, "net: x\n", false },
        OutputCase{ "LibraryWarningContext",
                    { kFunctionPattern },
                    { "argwarning", "missing" },
                    "warning|corelib/text/zvstring.cpp|1234|ZvString::arg|missing\n",
                    false },
        OutputCase{ "ErrnoWarningHasNoContext",
                    { kFunctionPattern },
                    { "errno", "open" },
                    "critical|unknown|0|unknown|open (No such file or directory)\n",
                    false },
        OutputCase{ "PidPrintsItself", { "VELA_MESSAGE_PATTERN=%{pid} %{message}" }, { "warning", "m" },
                    "%{pid} m\n", false },
        OutputCase{ "TimeKeepsOnlyItsName", { "VELA_MESSAGE_PATTERN=%{time yyyy} %{message}" },
                    { "warning", "m" }, "%{time m\n", false },
        OutputCase{ "UnknownPlaceholderReportedOnce",
                    { "VELA_MESSAGE_PATTERN=%{foo}x" },
                    { "warning", "a", "warning", "b" },
                    "VELA_MESSAGE_PATTERN: Unknown placeholder %{foo}\nx\nx\n",
                    false },
        OutputCase{ "BacktraceUnsupported",
                    { "VELA_MESSAGE_PATTERN=%{backtrace depth=3}%{message}" },
                    { "warning", "a" },
                    "VELA_MESSAGE_PATTERN: %{backtrace} is not supported by this Vela build\na\n",
                    false },
        OutputCase{ "IfWarningPrefixesWarningsOnly",
                    { "VELA_MESSAGE_PATTERN=%{if-warning}W:%{endif}%{message}" },
                    { "warning", "a", "debug", "b" },
                    "W:a\nb\n",
                    false },
        OutputCase{ "SkippedMessagePrintsNothing",
                    { "VELA_MESSAGE_PATTERN=%{if-warning}%{message}%{endif}" },
                    { "debug", "gone", "warning", "kept" },
                    "kept\n",
                    false },
        OutputCase{ "EmptyMessageIsAnEmptyLine", {}, { "warning", "" }, "\n", false },
        // UTF-8 messages reach standard error as Latin-1 in the compiled-in core.
        OutputCase{ "MessagesAreWrittenAsLatin1", {}, { "warning", "\xc3\xa9\xe2\x82\xac" }, "\xe9?\n", false },
        OutputCase{ "NestedConditionals",
                    { "VELA_MESSAGE_PATTERN=%{if-debug}%{if-warning}x%{endif}" },
                    { "debug", "d" },
                    "VELA_MESSAGE_PATTERN: %{if-*} cannot be nested\n",
                    false },
        OutputCase{ "EndifWithoutIf", { "VELA_MESSAGE_PATTERN=%{endif}%{message}" }, { "warning", "m" },
                    "VELA_MESSAGE_PATTERN: %{endif} without an %{if-*}\nm\n", false },
        OutputCase{ "MissingEndif", { "VELA_MESSAGE_PATTERN=%{if-fatal}x" }, { "warning", "m" },
                    "VELA_MESSAGE_PATTERN: missing %{endif}\n", false },
        OutputCase{ "UnterminatedPlaceholdersAreText", { "VELA_MESSAGE_PATTERN=50%{ 100% %{message" },
                    { "warning", "m" }, "50%{ 100% %{message\n", false }),
    [](const ::testing::TestParamInfo<OutputCase> &info) { return std::string(info.param.name); });

// The message that reaches the limit is written before the abort: with a limit of 2 the child
// prints 1 and 2 and never gets to 3. Zero or an empty value turns the counter off, other text
// that is no number acts as 1, and hexadecimal is accepted. The errno kind counts as a critical
// message, and a fatal message aborts whatever the counters say.
INSTANTIATE_TEST_SUITE_P(
    FatalCounters, MessageOutput,
    ::testing::Values(
        OutputCase{ "SecondWarningAborts", { "VELA_FATAL_WARNINGS=2" },
                    { "warning", "1", "warning", "2", "warning", "3" }, "1\n2\n", true },
        OutputCase{ "NonNumberCountsAsOne", { "VELA_FATAL_WARNINGS=yes" }, { "warning", "1", "warning", "2" },
                    "1\n", true },
        OutputCase{ "ZeroNeverAborts", { "VELA_FATAL_WARNINGS=0" }, { "warning", "1", "warning", "2" },
                    "1\n2\n", false },
        OutputCase{ "EmptyNeverAborts", { "VELA_FATAL_WARNINGS=" }, { "warning", "1", "warning", "2" },
                    "1\n2\n", false },
        OutputCase{ "HexCount", { "VELA_FATAL_WARNINGS=0x2" }, { "warning", "1", "warning", "2", "warning", "3" },
                    "1\n2\n", true },
        OutputCase{ "CriticalsCountErrnoWarnings", { "VELA_FATAL_CRITICALS=1" },
                    { "warning", "w", "errno", "e", "warning", "after" },
                    "w\ne (No such file or directory)\n", true },
        OutputCase{ "WarningsDoNotCountAgainstCriticals", { "VELA_FATAL_CRITICALS=2" },
                    { "warning", "w", "warning", "w", "critical", "c", "warning", "x" }, "w\nw\nc\nx\n", false },
        OutputCase{ "DebugAndInfoNeverCount", { "VELA_FATAL_WARNINGS=1", "VELA_FATAL_CRITICALS=1" },
                    { "debug", "d", "info", "i" }, "d\ni\n", false },
        OutputCase{ "FatalAlwaysAborts", { "VELA_FATAL_WARNINGS=0" }, { "fatal", "bye", "warning", "never" },
                    "bye\n", true }),
    [](const ::testing::TestParamInfo<OutputCase> &info) { return std::string(info.param.name); });

// regex_match has to cover the whole output, so any extra line fails the test. The line number is
// left open so that edits to the child's source do not break it.
TEST(MessageOutputStops, AssertionReportsAndAborts)
{
    const ChildResult r = runChild({}, { "assert", "x" });
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(std::regex_match(
        r.err, std::regex("ASSERT: \"text == nullptr\" in file tests/corelib/global/logging_child.cpp, line [0-9]+\n")))
        << r.err;
}

TEST(MessageOutputStops, AssertionWithLocationReportsAndAborts)
{
    const ChildResult r = runChild({}, { "assert_x", "broken" });
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(std::regex_match(
        r.err, std::regex("ASSERT failure in Where::here: \"broken\", file tests/corelib/global/logging_child.cpp, "
                          "line [0-9]+\n")))
        << r.err;
}

// Zero switches both counters off, as in ZeroNeverAborts, yet a failed assertion still has to end
// the process.
TEST(MessageOutputStops, AssertionIgnoresTheFatalCounters)
{
    const ChildResult r = runChild({ "VELA_FATAL_WARNINGS=0", "VELA_FATAL_CRITICALS=0" }, { "assert", "x" });
    EXPECT_TRUE(r.aborted);
}

// The two spaces after "memory" belong to the expected text.
TEST(MessageOutputStops, OutOfMemoryWritesOneLineAndTerminates)
{
    const ChildResult r = runChild({}, { "oom", "x" });
    EXPECT_TRUE(r.aborted);
    // The runtime's termination handler may add lines of its own after ours.
    EXPECT_TRUE(std::regex_search(
        r.err, std::regex("^Out of memory  in tests/corelib/global/logging_child.cpp, line [0-9]+\n")))
        << r.err;
}

// The reported location is in the library's own source, not in the child, because the check sits
// inside ZvArrayData::deallocate.
TEST(MessageOutputStops, FreeingStaticDataIsAnAssertion)
{
    const ChildResult r = runChild({}, { "static_free", "x" });
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(std::regex_match(r.err, std::regex("ASSERT failure in ZvArrayData::deallocate: \"Static data cannot be "
                                                   "deleted\", file corelib/tools/zvarraydata.cpp, line [0-9]+\n")))
        << r.err;
}

} // namespace
