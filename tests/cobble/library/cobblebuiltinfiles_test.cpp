// The built-in replace functions over files, commands, paths and the
// environment, in scratch trees with hostile names and a link loop; the
// built program for what ends or reads the process (signals, prompt).
#include "library/cobbleevaluator.h"

#include "builtincases.h"
#include "dirtestutil.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using builtincases::Case;
using evaltest::Evaluation;

namespace {

// Evaluates short project texts as if they stood in p.pro in a scratch directory, so relative
// names in them resolve against files the test has just made. Most tests hand a table to
// runCases(), which checks one variable and the complete list of messages per row; results in
// directory order go through sortedVar() instead. What would end the test process or read its
// standard input runs in a child started by runCobble(), and the tests judge it by the ProgramEnd
// it returns. Files, links and environment variables have to be in place before the evaluation or
// the child starts.
class BuiltinFiles : public dirtest::TempDirTest
{
protected:
    // A row that lists no messages demands that none appear, so an unexpected warning fails it
    // even if the value is right.
    void runCases(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            // A new evaluator for each row, so no variable or message carries over to the next.
            Evaluation e;
            e.run(c.text, at("p.pro"));
            EXPECT_EQ(e.var(c.variable.c_str()), c.expected) << c.text;
            EXPECT_EQ(e.handler.texts(), c.messages) << c.text;
        }
    }
    // The values as a sorted list: directory order is the system's.
    static std::string sortedVar(Evaluation &e, const char *name)
    {
        ProStringList values = e.eval->lookupValues(ProVarName(name));
        std::sort(values.begin(), values.end());
        return evaltest::joined(values);
    }
};

TEST_F(BuiltinFiles, CatModes)
{
    makeFile("t.txt", "a b\nc\n");
    // Quotes, doubled blanks, a carriage return and a two-byte UTF-8 character: by default cat
    // keeps the quoted part as one value with its quotes, drops the surrounding white space and
    // decodes the two bytes to one character, shown here as \xe9.
    makeFile("u.txt", "  'x y'  z \r\n\xc3\xa9\n");
    // The mode decides how the text is cut: words by default or with true, one value per line with
    // LINES, words with each line feed as a value of its own with false, and the whole text as one
    // value with blob. A missing file adds nothing and gives no message.
    runCases({
        { "R = $$cat(t.txt)", "R", "a|b|c" },
        { "R = $$cat(t.txt, true)", "R", "a|b|c" },
        { "R = $$cat(t.txt, LINES)", "R", "a b|c" },
        { "R = $$cat(t.txt, false)", "R", "a|b|\n|c|\n" },
        { "R = $$cat(t.txt, blob)", "R", "a b\nc\n" },
        { "R = $$cat(u.txt)", "R", "'x y'|z|\xe9" },
        { "R = x $$cat(missing.txt)", "R", "x" },
    });
}

TEST_F(BuiltinFiles, SystemModesAndStatus)
{
    makeFile("marker");
    // The commands sit in script files, so their backslashes reach the shell without passing
    // through the project parser.
    makeFile("words.sh", "printf 'a b\\nc\\td\\n'\n");
    makeFile("unended.sh", "printf 'a b\\nc'\n");
    makeFile("tab.sh", "printf 'a\\tb\\n'\n");
    makeFile("latin.sh", "printf '\\303\\251'\n");
    // With false, system cuts at the blank but leaves a line feed inside its value, so "a b\nc"
    // gives a and "b\nc", where cat makes the line feed a separate value. The third argument names
    // the variable for the exit status; a command killed by a signal stores -1. The C++ text
    // \\$\\$ reaches the shell as $$, its own process id, so the command kills itself.
    runCases({
        { "R = $$system(sh words.sh)", "R", "a|b|c|d" },
        { "R = $$system(sh words.sh, lines)", "R", "a b|c\td" },
        { "R = $$system(sh unended.sh, false)", "R", "a|b\nc" },
        { "R = $$system(sh tab.sh, blob)", "R", "a\tb\n" },
        // Runs in the project's directory.
        { "R = $$system(ls marker)", "R", "marker" },
        // Latin-1 by default, UTF-8 for lines.
        { "R = $$system(sh latin.sh)", "R", "\xc3\xa9" },
        { "R = $$system(sh latin.sh, lines)", "R", "\xe9" },
        { "R = $$system(exit 3, , S)", "S", "3" },
        { "R = $$system(kill -9 \\$\\$, , S)", "S", "-1" },
        { "system(true): R = yes", "R", "yes" },
        { "system(exit 1): R = yes\nelse: R = no", "R", "no" },
        { "system(kill -9 \\$\\$): R = yes\nelse: R = no", "R", "no" },
    });
}

TEST_F(BuiltinFiles, FilesListsAndSkipsHostileNames)
{
    makeDir("src");
    makeDir("src/sub");
    makeFile("src/a.cpp");
    makeFile("src/b.h");
    makeFile("src/sub/c.cpp");
    makeFile("src/.hidden.cpp");
    makeFile("src/x$(shell touch pwned).cpp");
    makeFile("src/semi;colon.cpp");
    makeFile("src/new\nline.cpp");
    makeFile("src/sp ace.cpp");
    {
        Evaluation e;
        e.run("R = $$files(src/*.cpp)", at("p.pro"));
        // A blank in a name is accepted, the file with a leading dot is passed over without a
        // message, and sub is not entered without the second argument.
        EXPECT_EQ(sortedVar(e, "R"), "src/a.cpp|src/sp ace.cpp");
        std::vector<std::string> texts = e.handler.texts();
        ASSERT_EQ(texts.size(), 3u);
        // Directory order is the system's, so the messages are sorted before they are told apart
        // by name: new, semi, x.
        std::sort(texts.begin(), texts.end());
        // Escaped: a line feed in a name cannot break the message line.
        EXPECT_NE(texts[0].find("src/new\\nline.cpp"), std::string::npos) << texts[0];
        EXPECT_NE(texts[1].find("src/semi;colon.cpp"), std::string::npos) << texts[1];
        EXPECT_NE(texts[2].find("src/x$(shell touch pwned).cpp"), std::string::npos) << texts[2];
        // Logic warnings, which a default run shows.
        for (const evaltest::Message &m : e.handler.messages)
            EXPECT_EQ(m.type, 0x212);
    }
    {
        Evaluation e;
        // Names come back in the form of the pattern: relative to the project for a relative one,
        // absolute for an absolute one. The recursive *.h finds src/b.h although the project's own
        // directory holds no header.
        e.run("R = $$files(src/*.cpp, true)\nH = $$files(*.h, true)\nA = $$files(" + at("src") + "/*.h)",
              at("p.pro"));
        EXPECT_EQ(sortedVar(e, "R"), "src/a.cpp|src/sp ace.cpp|src/sub/c.cpp");
        EXPECT_EQ(sortedVar(e, "H"), "src/b.h");
        EXPECT_EQ(sortedVar(e, "A"), at("src/b.h"));
    }
}

TEST_F(BuiltinFiles, FilesDoesNotFollowALinkLoop)
{
    makeDir("t");
    makeDir("t/d");
    makeFile("t/d/f.cpp");
    makeLink("..", "t/d/up");      // back to an ancestor
    makeLink("../e", "t/d/toE");   // into a sibling that links back
    makeDir("t/e");
    makeFile("t/e/g.cpp");
    makeLink("../d", "t/e/toD");
    makeDir("t/other");
    makeLink("../d", "t/other/sameD"); // a second way into d, no loop
    Evaluation e;
    e.run("R = $$files(t/*.cpp, true)", at("p.pro"));
    const ProStringList names = e.eval->lookupValues(ProVarName("R"));
    // Each file through every loop-free route, never round a loop.
    std::vector<std::string> got;
    for (const ProString &n : names)
        got.push_back(evaltest::toStd(n.toString()));
    std::sort(got.begin(), got.end());
    // What ends a route is a directory already on that same route, not one seen before. From t/d,
    // toE leads to g.cpp, but toD inside it would return to d and is not entered; t/other/sameD
    // still lists d again under its own name. The entries are in byte order, as got has been
    // sorted.
    const std::vector<std::string> expected = {
        "t/d/f.cpp",         "t/d/toE/g.cpp",      "t/e/g.cpp",
        "t/e/toD/f.cpp",     "t/other/sameD/f.cpp", "t/other/sameD/toE/g.cpp",
    };
    EXPECT_EQ(got, expected);
}

TEST_F(BuiltinFiles, FromfileAndPaths)
{
    makeFile("v.pri", "V = a b\nW = $$V c\n");
    // Files that fail: nothing comes back, and the caller goes on.
    makeFile("err.pri", "W = a\nerror(stop here)\nW = b\n");
    // The error is one include deeper here, yet it ends this file too: W = c does not come back,
    // and the message appears once.
    makeFile("inner.pri", "include(err.pri)\nW = c\n");
    // Both objects have to live until the end of the test, since the getenv rows depend on them.
    const filetest::ScopedEnv env("ZV_BUILTIN_FILES_VAR", "value here");
    const filetest::ScopedEnv unset("ZV_BUILTIN_FILES_UNSET", nullptr);
    // Without a second argument the path functions use the project's directory as base, so
    // $$absolute_path() is root itself and $$relative_path of root is a single dot. Four
    // backslashes in the C++ text are two in the project and one in the value, which system_path
    // and shell_path turn into a slash.
    runCases({
        { "R = $$fromfile(v.pri, W)", "R", "a|b|c" },
        { "R = x $$fromfile(missing.pri, W)", "R", "x", { "Cannot read " + at("missing.pri") + ": No such file or directory" } },
        { "R = x $$fromfile(err.pri, W)\nR += y", "R", "x|y", { "Project ERROR: stop here" } },
        { "R = x $$fromfile(inner.pri, W)\nR += y", "R", "x|y", { "Project ERROR: stop here" } },
        { "R = $$absolute_path(a/../b)", "R", at("b") },
        { "R = $$absolute_path(x, /base)", "R", "/base/x" },
        { "R = $$absolute_path(, /base/./y)", "R", "/base/y" },
        { "R = $$absolute_path()", "R", root },
        { "R = $$relative_path(" + at("q/r") + ")", "R", "q/r" },
        { "R = $$relative_path(/a/b, /a/c)", "R", "../b" },
        { "R = $$relative_path(" + root + ")", "R", "." },
        { "R = $$clean_path(a//b/./c/../d)", "R", "a/b/d" },
        { "R = $$system_path(a\\\\b/c)", "R", "a/b/c" },
        { "R = $$shell_path(a\\\\b/c)", "R", "a/b/c" },
        { "R = $$system_quote(\"a b\")", "R", "'a b'" },
        { "R = $$shell_quote(\"a b\")", "R", "'a b'" },
        { "R = $$getenv(ZV_BUILTIN_FILES_VAR)", "R", "value here" },
        { "R = [$$getenv(ZV_BUILTIN_FILES_UNSET)]", "R", "[]" },
    });
}

TEST_F(BuiltinFiles, ShellFormsFollowTheSeparator)
{
    Evaluation e;
    // The separator is looked up at each call: R, computed before the assignment, has slashes and
    // single quotes, and W, after it, backslashes and double quotes. The extra value x in the list
    // does not disturb this.
    e.run("R = $$shell_path(a/b\\\\c) $$shell_quote(\"a b\")\nCOBBLE_DIR_SEP = \\\\ x\n"
          "W = $$shell_path(a/b\\\\c) $$shell_quote(\"a b\")",
          at("p.pro"));
    EXPECT_EQ(e.var("R"), "a/b/c|'a b'");
    EXPECT_EQ(e.var("W"), "a\\b\\c|\"a b\"");
}

TEST_F(BuiltinFiles, ShadowedMapsIntoTheBuildTree)
{
    makeDir("src");
    makeDir("build");
    Evaluation e;
    // Has to precede the run, because shadowed swaps the source directory for the build directory.
    // From src/p.pro, x/y.cpp means src/x/y.cpp and becomes build/x/y.cpp; a path outside src
    // gives nothing.
    e.globals.setDirectories(qat("src"), qat("build"));
    e.run("R = $$shadowed(x/y.cpp)\nO = [$$shadowed(/elsewhere)]", at("src/p.pro"));
    EXPECT_EQ(e.var("R"), at("build/x/y.cpp"));
    EXPECT_EQ(e.var("O"), "[]");
}

// The built program: status, or the signal that ended it (as 128 + n).
struct ProgramEnd
{
    // Stays -1 if the program was ended by a signal.
    int status = -1;
    // The signal's own number, comparable with SIGINT; 0 if the program exited by itself.
    int signal = 0;
    std::string err;
};

ProgramEnd runCobble(const std::string &dir, const std::vector<std::string> &args)
{
    const std::string errFile = dir + "/.err";
    std::vector<std::string> argStrings{ "cobble" };
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // These pointers refer into argStrings, which must not change from here until the child has
    // called execv.
    std::vector<char *> argv;
    for (std::string &s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    ProgramEnd end;
    const pid_t pid = ::fork();
    // The child leaves through _exit so that it neither flushes the parent's buffered output nor
    // runs its exit handlers. Status 126 means the set-up failed and 127 that the program could
    // not be started.
    if (pid == 0) {
        // Standard input at its end; no core files from the quit signal.
        const int in = ::open("/dev/null", O_RDONLY);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int out = ::open("/dev/null", O_WRONLY);
        if (in < 0 || err < 0 || out < 0 || ::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        const struct rlimit noCore = { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        // An ignored signal stays ignored across execv, so the defaults are restored in case the
        // test process was started with these two ignored.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGQUIT, SIG_DFL);
        ::setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
        ::setenv("HOME", dir.c_str(), 1);
        ::execv(COBBLE_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        end.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    // Read only after waitpid, when the child has finished writing.
    end.err = filetest::readFile(errFile);
    return end;
}

TEST_F(BuiltinFiles, InterruptedCommandEndsTheProgramBySignal)
{
    makeFile("int.pro", "system(kill -INT \\$\\$)\nmessage(still running)\n");
    makeFile("quit.pro", "system(kill -QUIT \\$\\$)\nmessage(still running)\n");
    makeFile("term.pro", "system(kill -TERM \\$\\$): message(true)\nelse: message(false)\n");
    const ProgramEnd interrupted = runCobble(root, { "-E", "int.pro" });
    // The kill hits the command's shell, not the program; the program then ends by the same signal
    // and never gets to the message.
    EXPECT_EQ(interrupted.signal, SIGINT) << interrupted.err;
    EXPECT_EQ(interrupted.err.find("still running"), std::string::npos);
    const ProgramEnd quit = runCobble(root, { "-E", "quit.pro" });
    EXPECT_EQ(quit.signal, SIGQUIT) << quit.err;
    // Other signals are just a false condition.
    const ProgramEnd terminated = runCobble(root, { "-E", "term.pro" });
    EXPECT_EQ(terminated.signal, 0);
    EXPECT_EQ(terminated.status, 0) << terminated.err;
    EXPECT_NE(terminated.err.find("Project MESSAGE: false"), std::string::npos) << terminated.err;
}

TEST_F(BuiltinFiles, PromptAtEndOfInputIsAnError)
{
    makeFile("ask.pro", "A = $$prompt(name)\nmessage(after)\n");
    makeFile("plain.pro", "A = $$prompt(\"Say: \", false)\n");
    const ProgramEnd asked = runCobble(root, { "-E", "ask.pro" });
    EXPECT_EQ(asked.status, 3);
    // rfind with position 0 matches only at the start. The default prompt adds a prefix and a
    // question mark, whereas false, in plain.pro, prints the text as it stands.
    EXPECT_EQ(asked.err.rfind("Project PROMPT: name? \n", 0), 0u) << asked.err;
    EXPECT_NE(asked.err.find("Unexpected EOF."), std::string::npos) << asked.err;
    EXPECT_EQ(asked.err.find("after"), std::string::npos) << asked.err;
    const ProgramEnd plain = runCobble(root, { "-E", "plain.pro" });
    EXPECT_EQ(plain.err.rfind("Say: \n", 0), 0u) << plain.err;
}

} // namespace
