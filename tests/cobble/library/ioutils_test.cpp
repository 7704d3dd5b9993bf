/*
 * Checks the path helpers, the shell quoting and the small file operations of IoUtils. Quoting is
 * tested in three ways: against tables of exact results, by trying single characters to find which
 * ones trigger it, and, for Unix, by letting /bin/sh read the quoted word back. The file
 * operations run on real files, links and a fifo in a temporary directory, including what happens
 * to the output arguments on success and failure.
 */
#include "library/ioutils.h"

#include "dirtestutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the shell gets
// the test's own environment.
extern char **environ;

namespace {

using dirtest::qs;
using dirtest::toStd;

TEST(IoUtils, AbsoluteAndRelative)
{
    EXPECT_TRUE(IoUtils::isAbsolutePath(qs("/")));
    EXPECT_TRUE(IoUtils::isAbsolutePath(qs("/a/b")));
    EXPECT_FALSE(IoUtils::isAbsolutePath(qs("a/b")));
    // A null name counts as relative, so callers cannot take "not absolute" to mean that there is
    // a name.
    EXPECT_FALSE(IoUtils::isAbsolutePath(ZvString()));
    EXPECT_TRUE(IoUtils::isRelativePath(ZvString()));
    EXPECT_TRUE(IoUtils::isRelativePath(qs("./x")));
    EXPECT_FALSE(IoUtils::isRelativePath(qs("/x")));
}

// The cut comes after the last slash and the slash stays with the path, so path plus file gives
// back the name: "/x" splits into "/" and "x", "dir/" into "dir/" and nothing.
TEST(IoUtils, PathNameAndFileName)
{
    struct Case {
        const char *name, *path, *file;
    } cases[] = {
        { "/a/b/c.pro", "/a/b/", "c.pro" },
        { "c.pro", "", "c.pro" },
        { "/", "/", "" },
        { "/x", "/", "x" },
        { "dir/", "dir/", "" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        const ZvString name = qs(c.name);
        EXPECT_EQ(toStd(IoUtils::pathName(name).toString()), c.path) << c.name;
        EXPECT_EQ(toStd(IoUtils::fileName(name).toString()), c.file) << c.name;
    }
}

TEST(IoUtils, ResolvePath)
{
    // An absolute name ignores the base. The result is also cleaned: "/p" with "sub/../x.pro"
    // becomes "/p/sub/../x.pro" and then "/p/x.pro".
    struct Case {
        const char *base, *name, *result;
    } cases[] = {
        { "/p", "sub/../x.pro", "/p/x.pro" },
        { "/p", "/abs//dir/./f", "/abs/dir/f" },
        { "/p/q", "../r", "/p/r" },
        { "/p/", "x", "/p/x" },
        { "", "x", "/x" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(toStd(IoUtils::resolvePath(qs(c.base), qs(c.name))), c.result) << c.name;
    // A null or empty name gives null, not the base directory.
    EXPECT_TRUE(IoUtils::resolvePath(qs("/p"), ZvString()).isNull());
    EXPECT_TRUE(IoUtils::resolvePath(qs("/p"), qs("")).isNull());
}

TEST(IoUtils, UnixQuoting)
{
    // One special character puts the whole word in single quotes. A single quote cannot appear
    // inside those, so it is written as '\'' (close, escaped quote, reopen), which turns it's into
    // 'it'\''s'. An empty word needs '' or the shell would drop the argument.
    struct Case {
        const char *arg, *quoted;
    } cases[] = {
        { "abc", "abc" },
        { "a b", "'a b'" },
        { "it's", "'it'\\''s'" },
        { "a=b", "a=b" },
        { "100%", "100%" },
        { "", "''" },
        { "'", "''\\'''" },
        { "$HOME", "'$HOME'" },
        { "a\tb", "'a\tb'" },
        { "-x+y.z/w:v@u_t,s", "-x+y.z/w:v@u_t,s" },
        { "caf\xe9", "caf\xe9" }, // from code 128 up nothing is special
    };
    for (const Case &c : cases)
        EXPECT_EQ(toStd(IoUtils::quoteForUnixShell(qs(c.arg))), c.quoted) << c.arg;
    // A character beyond the 8-bit range, which must also pass unquoted.
    ZvString euro = qs("x");
    euro.append(ZvChar(ushort(0x20ac)));
    EXPECT_EQ(IoUtils::quoteForUnixShell(euro), euro);
}

TEST(IoUtils, WindowsQuoting)
{
    // Two readers are served at once. The program's argument parser needs \" for a quote and
    // doubled backslashes before one, so a\"b gets three. The command shell ignores those
    // backslashes and flips between inside and outside at each quote, and outside it needs carets.
    // In "a\"b^" the second quote leads outside, so the closing one gets a caret; with two inner
    // quotes the state is back inside and it gets none.
    struct Case {
        const char *arg, *quoted;
    } cases[] = {
        { "abc", "abc" },
        { "", "\"\"" },
        { "a b", "\"a b\"" },
        { "a\"b", "\"a\\\"b^\"" },          // ends outside quotes: a caret
        { "x&y", "\"x&y\"" },               // inside quotes, no caret
        { "a b\\", "\"a b\\\\\"" },         // trailing backslash doubled
        { "a=b", "\"a=b\"" },
        { "a,b", "\"a,b\"" },
        { "a^b", "\"a^b\"" },
        { "a\\\"b", "\"a\\\\\\\"b^\"" },    // backslash before a quote: three
        { "\"a&b\"", "\"\\\"a^&b\\\"\"" },  // outside the escaped quotes: caret
        { "\"x\" & \"y\"", "\"\\\"x\\\" & \\\"y\\\"\"" },
        { "a\"<b", "\"a\\\"^<b^\"" },
        { "a\\b", "a\\b" },                 // backslash alone is plain
        { "%PATH%!", "%PATH%!" },
        { "a\\\\ b", "\"a\\\\ b\"" },       // backslashes not before a quote stay
    };
    for (const Case &c : cases)
        EXPECT_EQ(toStd(IoUtils::quoteForWindowsShell(qs(c.arg))), c.quoted) << c.arg;
}

TEST(IoUtils, QuotingCharacterSets)
{
    const std::string unixSet = " !\"#$&'()*;<>?[\\]`{|}~";
    const std::string windowsSet = " \"&(),;<=>^|";
    for (int c = 0; c < 256; ++c) {
        // The leading letter keeps the word from being empty, which would be quoted whatever the
        // character.
        ZvString arg = qs("a");
        arg.append(ZvChar(ushort(c)));
        // Codes below 32 are quoted for both shells, but 127 is in neither set and stays plain.
        const bool control = c < 32;
        const bool unixQuoted = control || (c < 128 && c && unixSet.find(char(c)) != std::string::npos);
        const bool windowsQuoted = control || (c < 128 && c && windowsSet.find(char(c)) != std::string::npos);
        EXPECT_EQ(IoUtils::quoteForUnixShell(arg) != arg, unixQuoted) << "code " << c;
        EXPECT_EQ(IoUtils::quoteForWindowsShell(arg) != arg, windowsQuoted) << "code " << c;
    }
    // Outside quotes exactly & ( ) < > ^ | get a caret.
    for (int c = 32; c < 128; ++c) {
        // The leading quote is escaped as \" and takes the shell's state outside, so the character
        // after it is where a caret would be needed.
        ZvString arg = qs("\"");
        arg.append(ZvChar(ushort(c)));
        const ZvString quoted = IoUtils::quoteForWindowsShell(arg);
        const bool escaped = std::string("&()<>^|").find(char(c)) != std::string::npos;
        // Looks for a caret directly before the character, not for any caret, since the closing
        // quote can have its own: a letter b gives "\"b^".
        EXPECT_EQ(toStd(quoted).find(std::string("^") + char(c)) != std::string::npos, escaped) << "code " << c;
    }
}

// What /bin/sh makes of a quoted word: printf %s <word>.
std::string shellReadsBack(const std::string &word)
{
    // The child writes to fds[1] as its standard output and the parent reads fds[0].
    int fds[2];
    if (::pipe(fds) != 0)
        return "<pipe failed>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The word goes in as it is, so sh does all the unquoting. printf %s adds no newline and
    // leaves backslashes in its argument alone, so the output can be compared byte by byte.
    const std::string command = "printf %s " + word;
    const char *argv[] = { "/bin/sh", "-c", command.c_str(), nullptr };
    pid_t pid;
    // Returns an error number and does not report through errno. When it is not zero there is no
    // child to read from or wait for.
    const int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end had to be closed first: while it is open, read() would never report
    // the end of the data and the loop would hang.
    std::string out;
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, size_t(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
    } else {
        // A visible text, so that a failed spawn is not mistaken for a word that reads back as
        // empty.
        out = "<spawn failed>";
    }
    ::close(fds[0]);
    return out;
}

TEST(IoUtils, UnixQuotingSurvivesTheShell)
{
    // Covers expansions, globs, operators, quotes, newlines, outer blanks and trailing
    // backslashes. "-n" is harmless here because it follows the %s format.
    const char *words[] = {
        "plain", "a b", "it's", "'", "''", "'\\''", "$HOME", "${x:-y}", "`id`", "$(id)", "a\\b", "a\\", "tab\there",
        "new\nline", "*", "?", "[a]", "{a,b}", "~", "~root", "!x", "a;b", "a|b", "a&b", "(x)", "<in", ">out",
        "\"dq\"", "#c", "100%", "-n", "a=b", "\x01\x1f", "caf\xe9", "  lead", "trail  ", "\\\\\\", "'\"'\"'",
    };
    for (const char *w : words) {
        const std::string quoted = toStd(IoUtils::quoteForUnixShell(qs(w)));
        EXPECT_EQ(shellReadsBack(quoted), w) << "quoted as " << quoted;
    }
    EXPECT_EQ(shellReadsBack(toStd(IoUtils::quoteForUnixShell(ZvString()))), "");
}

class IoUtilsFileTest : public dirtest::TempDirTest
{
};

// Links are followed, so a link has the kind of its target and a dangling one is missing.
// FileMissing also covers things that exist but are neither a regular file nor a directory, such
// as the fifo and /dev/null.
TEST_F(IoUtilsFileTest, FileType)
{
    makeFile("file");
    makeDir("dir");
    makeLink(at("dir"), "dirlink");
    makeLink(at("file"), "filelink");
    makeLink(at("nowhere"), "dangling");
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    struct Case {
        std::string name;
        IoUtils::FileKind kind;
    } cases[] = {
        { at("file"), IoUtils::FileRegular },
        { at("dir"), IoUtils::FileDirectory },
        { at("dirlink"), IoUtils::FileDirectory },
        { at("filelink"), IoUtils::FileRegular },
        { at("dangling"), IoUtils::FileMissing },
        { at("missing"), IoUtils::FileMissing },
        { at("fifo"), IoUtils::FileMissing },
        { "/dev/null", IoUtils::FileMissing },
        { "", IoUtils::FileMissing },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IoUtils::fileType(qs(c.name)), c.kind) << c.name;
}

TEST(IoUtilsDeathTest, FileTypeOfARelativeName)
{
    // The expected text is a regular expression, hence the escaped parentheses and bars. An empty
    // name is allowed by the same condition, as the FileType table shows.
    EXPECT_DEATH(IoUtils::fileType(qs("relative.pro")), "ASSERT: \"fileName.isEmpty\\(\\) \\|\\| isAbsolutePath\\(fileName\\)\"");
}

TEST_F(IoUtilsFileTest, TouchFile)
{
    makeFile("ref");
    makeFile("target");
    // The first entry is the access time, the second the modification time. They differ so that
    // the checks can tell which one was copied.
    struct timespec times[2] = { { 1500000000, 0 }, { 1234567890, 987654321 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, at("ref").c_str(), times, 0), 0);
    const time_t before = ::time(nullptr);

    // On success the error text must be left as it was.
    ZvString error = qs("untouched");
    ASSERT_TRUE(IoUtils::touchFile(qat("target"), qat("ref"), &error));
    EXPECT_EQ(toStd(error), "untouched");
    struct stat st;
    ASSERT_EQ(::stat(at("target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    // The reference's access time, 1500000000, lies far in the past, so reaching the time noted
    // before the call shows that it was not copied.
    EXPECT_GE(st.st_atim.tv_sec, before);
}

TEST_F(IoUtilsFileTest, TouchFileErrors)
{
    makeFile("target");
    // A known old modification time, so that a failed call which still changed the target would
    // show.
    struct timespec times[2] = { { 1000, 0 }, { 2000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, at("target").c_str(), times, 0), 0);

    ZvString error;
    // The %2 in the name must come through to the message unchanged, even though it looks like a
    // format marker.
    EXPECT_FALSE(IoUtils::touchFile(qat("target"), qat("no%2ref"), &error));
    EXPECT_EQ(toStd(error), "Cannot stat() reference file " + at("no%2ref") + ": " + std::strerror(ENOENT) + ".");
    struct stat st;
    ASSERT_EQ(::stat(at("target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 2000);

    makeFile("ref");
    // The reference now exists, so the failure comes from the target. A missing target is an error
    // and is not created, and the new message replaces the earlier one.
    EXPECT_FALSE(IoUtils::touchFile(qat("gone"), qat("ref"), &error));
    EXPECT_EQ(toStd(error), "Cannot touch " + at("gone") + ": " + std::strerror(ENOENT) + ".");
}

TEST_F(IoUtilsFileTest, ReadLinkTarget)
{
    makeFile("file");
    // The target does not exist and is relative: the text of the link is returned as stored,
    // without resolving it, and the byte above 127 must survive.
    makeLink("relative/t\xe9rget", "link");
    // Close to the 4096 bytes Linux allows for a path, so a short fixed buffer would cut it off.
    const std::string longTarget(4000, 'x');
    makeLink(longTarget, "long");

    ZvString target = qs("unchanged");
    ASSERT_TRUE(IoUtils::readLinkTarget(qat("link"), &target));
    EXPECT_EQ(toStd(target), "relative/t\xe9rget");
    ASSERT_TRUE(IoUtils::readLinkTarget(qat("long"), &target));
    EXPECT_EQ(toStd(target), longTarget);

    // Set again because the successful calls replaced it. Neither a regular file nor a missing
    // name may change it.
    target = qs("unchanged");
    EXPECT_FALSE(IoUtils::readLinkTarget(qat("file"), &target));
    EXPECT_FALSE(IoUtils::readLinkTarget(qat("missing"), &target));
    EXPECT_EQ(toStd(target), "unchanged");
}

} // namespace
