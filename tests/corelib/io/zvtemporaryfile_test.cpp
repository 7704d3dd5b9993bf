/*
 * Tests temporary files at three levels: candidate names made from templates, ZvTemporaryFile, and
 * the engine beneath it. A file may be created without a name through O_TMPFILE and linked into
 * the directory later, or created with a name at once, so many tests run in both modes. The
 * fixture gives each test a fresh working directory and checks afterwards that no descriptor is
 * left open. Failures come from a replaced system call table whose functions consult four global
 * Fault records. A test sets the records and installs the table before the call it wants to
 * disturb, and TearDown restores the real calls.
 */
#include "global/zvrandom.h"
#include "io/zvsystemcalls_p.h"
#include "io/zvtemporaryfile.h"
#include "io/zvtemporaryfile_p.h"
#include "kernel/zvsystemerror.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

typedef ZvIODevice IO;
using namespace filetest;
using VelaPrivate::realSystemCalls;
using VelaPrivate::ZvSystemCalls;

// ---- fault injection for the calls that create and name temporary files ----

struct Fault
{
    // Counts the calls that were passed through as well as those that failed, so a test can check
    // the total number of attempts.
    int calls = 0;
    int error = 0;  // errno to fail with; 0 passes the call through
    int failFor = -1; // how many calls fail (-1: all of them)
};

// These are globals because the replacement functions capture nothing and have no other way to
// reach a test's settings. SetUp resets them, as they would otherwise carry over to the next test.
Fault unnamedOpen; // open with O_TMPFILE
Fault namedOpen;   // open with O_EXCL
Fault linkCall;    // linkat
Fault renameCall;  // rename (the replacing rename)

bool inject(Fault &f)
{
    // The call is counted before the decision, so failFor compares with a number that starts at 1.
    // With failFor 2, calls 1 and 2 fail and call 3 goes through. errno is set only when the call
    // is to fail.
    ++f.calls;
    if (f.error == 0 || (f.failFor != -1 && f.calls > f.failFor))
        return false;
    errno = f.error;
    return true;
}

ZvSystemCalls makeCalls()
{
    // Starting from the real table leaves all the calls that are not replaced here working
    // normally.
    ZvSystemCalls c = realSystemCalls();
    c.open = [](const char *path, int flags, mode_t mode) {
        // On Linux O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask must be compared;
        // testing for a nonzero result would also match a plain directory open. Opens without the
        // full mask are counted under namedOpen.
        Fault &f = (flags & O_TMPFILE) == O_TMPFILE ? unnamedOpen : namedOpen;
        return inject(f) ? -1 : realSystemCalls().open(path, flags, mode);
    };
    c.linkat = [](int da, const char *a, int db, const char *b, int flags) {
        return inject(linkCall) ? -1 : realSystemCalls().linkat(da, a, db, b, flags);
    };
    c.rename = [](const char *a, const char *b) {
        return inject(renameCall) ? -1 : realSystemCalls().rename(a, b);
    };
    return c;
}

const ZvSystemCalls &faultyCalls()
{
    // The table's address is handed to setSystemCallsForTesting, so it has to outlive the call.
    // One static table is enough: its functions read the Fault globals on each call, and a test
    // can change the faults while it is installed.
    static const ZvSystemCalls calls = makeCalls();
    return calls;
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// '?' in pattern stands for one random letter.
::testing::AssertionResult matchesPattern(const std::string &actual, const std::string &pattern)
{
    // Equal lengths are required first, so the loop can index both strings with i. It stops at the
    // first mismatch.
    bool ok = actual.size() == pattern.size();
    for (size_t i = 0; ok && i < actual.size(); ++i)
        ok = pattern[i] == '?' ? isLetter(actual[i]) : pattern[i] == actual[i];
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << actual << "\" does not match \"" << pattern << "\"";
}

class TemporaryFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/zvtemp.XXXXXX";
        // mkdtemp replaces the six X in place, which is why the string is not const.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Links in the path are resolved so that dir equals the absolute paths that file names are
        // compared with. A temporary directory reached through a link would otherwise make equal
        // files look different.
        dir = std::filesystem::canonical(pattern).string();
        oldCwd = std::filesystem::current_path().string();
        // Relative templates are resolved against the working directory, so the tests can write
        // short ones such as "subXXXXXX.txt".
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        unnamedOpen = namedOpen = linkCall = renameCall = Fault();
        // The random source keeps its descriptor for the whole process.
        ZvRandomGenerator::global()->generate();
        ZvRandomGenerator64::system()->generate();
        // Taken after the random source has been used, or the descriptor it keeps would look like
        // a leak in TearDown.
        openDescriptors = countDescriptors();
    }
    void TearDown() override
    {
        // The locals of the test body are destroyed before this runs, so its temporary files have
        // already been closed and removed as their settings ask. The real calls come back first,
        // so that no fault reaches the next test.
        VelaPrivate::setSystemCallsForTesting(nullptr);
        // Every descriptor a temporary file held is closed with it.
        EXPECT_EQ(countDescriptors(), openDescriptors);
        // Leave the directory before deleting it, so that the process is not left in one that no
        // longer exists.
        ASSERT_EQ(::chdir(oldCwd.c_str()), 0);
        std::filesystem::remove_all(dir);
    }

    std::string path(const std::string &name) const { return dir + "/" + name; }

    // Lists the names in the test directory, or in sub below it. Directory order is unspecified,
    // so they are sorted to make comparisons stable.
    std::vector<std::string> entries(const std::string &sub = std::string()) const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(sub.empty() ? dir : path(sub)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs body with unnamed files (where the file system makes them) and
    // then with them refused, so that named files are made instead.
    void forBothCreationModes(const std::function<void(bool unnamed)> &body) const
    {
        // The first run needs the real system calls, so do not install faults before this. The
        // refusal set up for the second run stays in force when the function returns, and the
        // bodies end by restoring the real table themselves.
        if (unnamedSupported())
            body(true);
        failUnnamedFiles();
        body(false);
    }

    // Whether this file system creates files without names at all.
    bool unnamedSupported() const
    {
        // Calls the system directly and not through the replaceable table, so an installed fault
        // cannot change the answer.
        const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR, 0600);
        if (fd == -1)
            return false;
        ::close(fd);
        return true;
    }

    void failUnnamedFiles() const
    {
        // EOPNOTSUPP is an error that makes the code turn to named files; most other errors would
        // make open fail, as OpenFailures shows. The fault lasts until unnamedOpen is reset or the
        // real table is restored.
        unnamedOpen.error = EOPNOTSUPP;
        VelaPrivate::setSystemCallsForTesting(&faultyCalls());
    }

    static int countDescriptors()
    {
        // The iterator's own descriptor is counted as well. That happens in both the first and the
        // last count, so it cancels out in the comparison.
        int n = 0;
        for (const auto &e : std::filesystem::directory_iterator("/proc/self/fd")) {
            (void)e;
            ++n;
        }
        return n;
    }

    // Absolute path without links, also the working directory during a test.
    std::string dir;
    std::string oldCwd;
    int openDescriptors = 0;
};

// ---- names from templates ----

TEST_F(TemporaryFileTest, TemplatesGiveCandidateNames)
{
    // The placeholder is a run of at least six X in the last path component. Five are too few, so
    // "XXXXX" gets ".XXXXXX" added, and X in a directory name are left alone. A longer run is used
    // in full, as the rows with lengths 8 and 10 show.
    struct Case {
        const char *templ;
        std::string pattern; // relative to the test directory unless absolute
        int placeholderLength;
    } cases[] = {
        { "out", "out.??????", 6 },
        { "XXXXXXXX.tmp", "????????.tmp", 8 },
        { "XXXXX", "XXXXX.??????", 6 },
        { "XXXXXX/name", "XXXXXX/name.??????", 6 },
        { "", ".??????", 6 },
        { "XXXXXX", "??????", 6 },
        { "aXXXXXXb", "a??????b", 6 },
        { "foo.XXXXXX.XXXXX", "foo.??????.XXXXX", 6 },
        { "fileXXXXXXXXXX", "file??????????", 10 },
        { "a/../b/./cXXXXXX", "b/c??????", 6 },
        { "sub/", "sub/.??????", 6 },
    };
    for (const Case &c : cases) {
        ZvTemporaryFileName names(qs(c.templ));
        const std::string pattern = dir + "/" + c.pattern;
        EXPECT_EQ(names.length, c.placeholderLength) << c.templ;
        // pos is an index into the full absolute path, not into the template, so it is compared
        // with the pattern after dir has been put in front.
        EXPECT_EQ(names.pos, zvint64(pattern.find('?'))) << c.templ;
        const ZvByteArray first = names.generateNext();
        const ZvByteArray second = names.generateNext();
        EXPECT_TRUE(matchesPattern(std::string(first.constData()), pattern)) << c.templ;
        EXPECT_TRUE(matchesPattern(std::string(second.constData()), pattern)) << c.templ;
        // Two draws of six letters are equal about once in 52^6, or some 20 billion, so this does
        // not fail by chance in practice.
        EXPECT_NE(first, second) << c.templ;
    }

    // The path is cleaned as text: the double slash goes, and "tmp/.." cancels out. Nothing is
    // created, so the directory need not exist.
    ZvTemporaryFileName absolute(qs("/var//tmp/../x/vela_temp.XXXXXX"));
    EXPECT_TRUE(matchesPattern(std::string(absolute.generateNext().constData()), "/var/x/vela_temp.??????"));
}

TEST_F(TemporaryFileTest, CandidatesUseEveryLetter)
{
    ZvTemporaryFileName names(qs("XXXXXX"));
    std::set<char> seen;
    // 2000 names with 6 letters make 12000 draws, about 230 for each of the 52 letters, so a
    // missing letter points to the generator and not to bad luck.
    for (int i = 0; i < 2000; ++i) {
        const ZvByteArray name = names.generateNext();
        for (zvint64 j = names.pos; j < names.pos + names.length; ++j) {
            ASSERT_TRUE(isLetter(name.at(int(j)))) << name.constData();
            seen.insert(name.at(int(j)));
        }
    }
    EXPECT_EQ(seen.size(), 52u);
}

TEST_F(TemporaryFileTest, GeneratingWithoutPlaceholderStops)
{
    ZvTemporaryFileName names(qs("x"));
    // The constructor has added a placeholder to "x", so the length is 6 here and must be cleared
    // by hand to reach the assertion.
    names.length = 0;
    EXPECT_DEATH(names.generateNext(), "length != 0");
}

// ---- creating files ----

TEST_F(TemporaryFileTest, OpenCreatesDistinctPrivateFiles)
{
    forBothCreationModes([&](bool unnamed) {
        std::set<std::string> names;
        // Automatic removal is switched off for each file, so the earlier ones are still on disk
        // when the next is made and all five must have different names.
        for (int i = 0; i < 5; ++i) {
            ZvTemporaryFile file(qs("subXXXXXX.txt"));
            ASSERT_TRUE(file.open(IO::WriteOnly)) << unnamed;
            EXPECT_TRUE(file.isWritable());
            // Asking for the name must come before stat, because an unnamed file has no directory
            // entry until then.
            const std::string name = toStd(file.fileName());
            EXPECT_TRUE(matchesPattern(name, dir + "/sub??????.txt")) << name;
            struct stat st;
            ASSERT_EQ(::stat(name.c_str(), &st), 0) << name;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
            names.insert(name);
            file.setAutoRemove(false);
        }
        EXPECT_EQ(names.size(), 5u);
        // Deleted by hand, as the files were told to stay.
        for (const std::string &name : names)
            std::filesystem::remove(name);
        VelaPrivate::setSystemCallsForTesting(nullptr);
    });
}

TEST_F(TemporaryFileTest, UnnamedFileGetsItsNameOnlyWhenAsked)
{
    if (!unnamedSupported())
        GTEST_SKIP() << "no unnamed files on this file system";
    {
        ZvTemporaryFile file(qs("keepXXXXXX"));
        ASSERT_TRUE(file.open(IO::ReadWrite));
        EXPECT_EQ(file.write("data"), 4);
        // Flushed so that the four bytes leave the object's buffer. The size below then belongs to
        // a file that exists without a directory entry.
        EXPECT_TRUE(file.flush());
        EXPECT_TRUE(entries().empty());
        EXPECT_EQ(file.size(), 4);
    }
    EXPECT_TRUE(entries().empty()); // never named, nothing to remove

    ZvTemporaryFile file(qs("keepXXXXXX"));
    ASSERT_TRUE(file.open(IO::ReadWrite));
    EXPECT_EQ(file.write("data"), 4);
    EXPECT_TRUE(file.flush());
    // This call links the file into the directory. Its data is already there, and the same name
    // must come back when it is asked for again.
    const ZvString name = file.fileName();
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_TRUE(matchesPattern(entries()[0], "keep??????"));
    EXPECT_EQ(toStd(name), path(entries()[0]));
    EXPECT_EQ(file.fileName(), name); // named once
    EXPECT_EQ(readFile(toStd(name)), "data");
}

TEST_F(TemporaryFileTest, NoFileNameBeforeOpen)
{
    ZvTemporaryFile file(qs("aXXXXXX"));
    EXPECT_TRUE(file.fileName().isNull());
    EXPECT_TRUE(entries().empty());
}

TEST_F(TemporaryFileTest, AutoRemove)
{
    forBothCreationModes([&](bool unnamed) {
        for (bool autoRemove : { true, false }) {
            std::string name;
            {
                ZvTemporaryFile file(qs("autoXXXXXX"));
                file.setAutoRemove(autoRemove);
                ASSERT_TRUE(file.open(IO::ReadWrite));
                // An unnamed file must be given its name here. Without one nothing would exist
                // after the block, and the case with automatic removal off could not pass.
                name = toStd(file.fileName());
                EXPECT_TRUE(std::filesystem::exists(name));
            }
            EXPECT_EQ(std::filesystem::exists(name), !autoRemove) << unnamed << autoRemove;
            // Clears the file that was kept. Where it has already gone, removing a missing path is
            // not an error.
            std::filesystem::remove(name);
        }
        VelaPrivate::setSystemCallsForTesting(nullptr);
    });
}

TEST_F(TemporaryFileTest, WithoutUnnamedFilesNamedFilesAreCreated)
{
    // These are the two errors taken to mean that unnamed files are not available: the file system
    // refuses them, or the kernel does not know the flag and sees an attempt to write to a
    // directory.
    for (int error : { EOPNOTSUPP, EISDIR }) {
        unnamedOpen = namedOpen = Fault();
        unnamedOpen.error = error;
        VelaPrivate::setSystemCallsForTesting(&faultyCalls());
        ZvTemporaryFile file(qs("fbXXXXXX"));
        ASSERT_TRUE(file.open(IO::ReadWrite)) << error;
        // One refusal is enough: the unnamed way is tried once, then a single named open succeeds.
        EXPECT_EQ(unnamedOpen.calls, 1);
        EXPECT_EQ(namedOpen.calls, 1);
        ASSERT_EQ(entries().size(), 1u); // named at once
        EXPECT_TRUE(matchesPattern(entries()[0], "fb??????"));
        EXPECT_EQ(toStd(file.fileName()), path(entries()[0]));
        // Removed at once so that the next round again finds exactly one entry.
        file.remove();
    }
}

TEST_F(TemporaryFileTest, OpenFailures)
{
    struct Case {
        const char *label;
        // The initialisers below fill calls, error and failFor in that order, so { 0, EACCES, -1 }
        // fails each call with EACCES. Empty braces let calls through.
        Fault unnamed;
        Fault named;
        std::string text;
        // Zero shows that the error ended the attempt without trying a named file; EINVAL is such
        // an error as well. Collisions are given up after 16 names, and the text is then "No
        // error" although open returns false.
        int namedCalls;
    } cases[] = {
        { "unnamed fails otherwise", { 0, EACCES, -1 }, {}, "Permission denied", 0 },
        { "unnamed fails with EINVAL", { 0, EINVAL, -1 }, {}, toStd(ZvSystemError::stdString(EINVAL)), 0 },
        { "named fails", { 0, EOPNOTSUPP, -1 }, { 0, EMFILE, -1 }, "Too many open files", 1 },
        { "sixteen collisions", { 0, EOPNOTSUPP, -1 }, { 0, EEXIST, -1 }, "No error", 16 },
        { "no space", { 0, ENOSPC, -1 }, {}, "No space left on device", 0 },
    };
    for (const Case &c : cases) {
        // Copying the records also sets the call counts back to zero for this row.
        unnamedOpen = c.unnamed;
        namedOpen = c.named;
        VelaPrivate::setSystemCallsForTesting(&faultyCalls());
        ZvTemporaryFile file(qs("failXXXXXX"));
        EXPECT_FALSE(file.open(IO::ReadWrite)) << c.label;
        EXPECT_FALSE(file.isOpen()) << c.label;
        EXPECT_EQ(file.error(), ZvFileDevice::OpenError) << c.label;
        EXPECT_EQ(toStd(file.errorString()), c.text) << c.label;
        EXPECT_EQ(namedOpen.calls, c.namedCalls) << c.label;
        // After a failed open no name may be reported, and no partly created file may be left
        // behind.
        EXPECT_TRUE(file.fileName().isNull()) << c.label;
        EXPECT_TRUE(entries().empty()) << c.label;
    }
}

TEST_F(TemporaryFileTest, CollisionsAndInterruptionsAreRetried)
{
    unnamedOpen.error = EINTR;
    unnamedOpen.failFor = 2; // interrupted twice, then the real call
    // Matters only where the file system has no unnamed files. The third unnamed open then really
    // fails, and the file has to get through 15 name collisions instead.
    namedOpen.error = EEXIST;
    namedOpen.failFor = 15;
    VelaPrivate::setSystemCallsForTesting(&faultyCalls());
    ZvTemporaryFile file(qs("retryXXXXXX"));
    ASSERT_TRUE(file.open(IO::ReadWrite));
    EXPECT_EQ(unnamedOpen.calls, 3);

    // Without unnamed files the 16th named attempt wins.
    ZvTemporaryFile other(qs("retryXXXXXX"));
    // The faulty table is still installed, so resetting the records is enough to start new counts
    // for the second file.
    unnamedOpen = Fault();
    unnamedOpen.error = EISDIR;
    namedOpen = Fault();
    namedOpen.error = EEXIST;
    namedOpen.failFor = 15;
    ASSERT_TRUE(other.open(IO::ReadWrite));
    EXPECT_EQ(namedOpen.calls, 16);
    EXPECT_TRUE(std::filesystem::exists(toStd(other.fileName())));
}

TEST_F(TemporaryFileTest, MissingDirectory)
{
    // The order matters: the refusal of unnamed files is not undone inside the loop, so that mode
    // comes second. A missing directory must give the same error and text both ways.
    for (bool unnamed : { true, false }) {
        if (!unnamed)
            failUnnamedFiles();
        ZvTemporaryFile file(qs("missing/fileXXXXXX"));
        EXPECT_FALSE(file.open(IO::ReadWrite));
        EXPECT_EQ(file.error(), ZvFileDevice::OpenError);
        EXPECT_EQ(toStd(file.errorString()), "No such file or directory");
    }
}

TEST_F(TemporaryFileTest, TemplateChangesTakeEffectAtNextCreation)
{
    // With named files the name is fixed during open, which makes it visible that the template set
    // last was used and not the one from the constructor.
    failUnnamedFiles();
    std::filesystem::create_directory(path("other"));
    ZvTemporaryFile file(qs("firstXXXXXX"));
    file.setFileTemplate(qs("other/secondXXXXXX"));
    ASSERT_TRUE(file.open(IO::ReadWrite));
    EXPECT_TRUE(matchesPattern(toStd(file.fileName()), path("other/second??????")));
}

// ---- closing, reopening, removing ----

TEST_F(TemporaryFileTest, CloseKeepsTheFileForReopening)
{
    forBothCreationModes([&](bool unnamed) {
        ZvTemporaryFile file(qs("reXXXXXX"));
        ASSERT_TRUE(file.open(IO::ReadWrite));
        EXPECT_EQ(file.write("kept"), 4);
        // Closing must keep the underlying descriptor for an unnamed file, because its data would
        // vanish with the last descriptor.
        file.close();
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.error(), ZvFileDevice::NoError);
        ASSERT_TRUE(file.open(IO::ReadOnly));
        // The new mode is reported as asked for, even though the file was first opened for reading
        // and writing. Reading starts at 0 again, not behind the four bytes written.
        EXPECT_EQ(file.openMode(), IO::OpenMode(IO::ReadOnly));
        EXPECT_EQ(file.pos(), 0);
        EXPECT_EQ(file.readAll(), ZvByteArray("kept")) << unnamed;
        file.close();
        // Reopening does not name the file: an unnamed one still has no entry, while a named one
        // has kept its single entry.
        EXPECT_EQ(entries().size(), unnamed ? 0u : 1u);
        VelaPrivate::setSystemCallsForTesting(nullptr);
    });
}

TEST_F(TemporaryFileTest, RemoveThenOpen)
{
    // A named file comes back, empty, under the same name.
    {
        failUnnamedFiles();
        ZvTemporaryFile file(qs("rmXXXXXX"));
        ASSERT_TRUE(file.open(IO::ReadWrite));
        file.write("old");
        const ZvString name = file.fileName();
        // The object remembers the name after removal, and for that reason the next open uses it
        // again instead of drawing a new one from the template.
        EXPECT_TRUE(file.remove());
        EXPECT_TRUE(entries().empty());
        ASSERT_TRUE(file.open(IO::ReadWrite));
        EXPECT_EQ(file.fileName(), name);
        EXPECT_EQ(file.size(), 0);
        EXPECT_EQ(entries().size(), 1u);
        VelaPrivate::setSystemCallsForTesting(nullptr);
    }
    // The file that came back is still removed automatically with its object.
    EXPECT_TRUE(entries().empty());

    if (!unnamedSupported())
        return;
    // A never named unnamed file gives way to a new file from the template.
    ZvTemporaryFile file(qs("rmXXXXXX"));
    ASSERT_TRUE(file.open(IO::ReadWrite));
    file.write("old");
    // There is no entry to delete here, so removal means giving up the open file and its data.
    // With no name to remember, the next open starts from the template again.
    EXPECT_TRUE(file.remove());
    EXPECT_TRUE(file.fileName().isNull());
    ASSERT_TRUE(file.open(IO::ReadWrite));
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(matchesPattern(toStd(file.fileName()), path("rm??????")));
    EXPECT_EQ(entries().size(), 1u);
}

// ---- renaming ----

TEST_F(TemporaryFileTest, RenameKeepsAutoRemove)
{
    forBothCreationModes([&](bool unnamed) {
        for (bool keep : { false, true }) {
            const std::string target = path(keep ? "kept" : "dropped");
            {
                ZvTemporaryFile file(qs("mvXXXXXX"));
                // Set before the rename to show that the setting follows the file to its new name.
                file.setAutoRemove(!keep);
                ASSERT_TRUE(file.open(IO::ReadWrite));
                EXPECT_EQ(file.write("moved"), 5);
                // A successful rename also closes the file, so the four letters of the old name
                // are gone, the buffered data is on disk, and readFile can see it at once.
                EXPECT_TRUE(file.rename(qs(target))) << toStd(file.errorString());
                EXPECT_EQ(file.error(), ZvFileDevice::NoError);
                EXPECT_FALSE(file.isOpen());
                EXPECT_EQ(toStd(file.fileName()), target);
                EXPECT_EQ(readFile(target), "moved");
                EXPECT_EQ(entries(), std::vector<std::string>{ keep ? "kept" : "dropped" });
            }
            // Checked after the object is gone: the target is removed with it unless keep is set.
            EXPECT_EQ(std::filesystem::exists(target), keep) << unnamed;
        }
        // The second mode uses the same target name and would be refused if this file were still
        // there.
        std::filesystem::remove(path("kept"));
        VelaPrivate::setSystemCallsForTesting(nullptr);
    });
}

TEST_F(TemporaryFileTest, RenameNeverReplaces)
{
    forBothCreationModes([&](bool) {
        writeFile(path("target"), "precious");
        ZvTemporaryFile file(qs("mvXXXXXX"));
        ASSERT_TRUE(file.open(IO::ReadWrite));
        file.write("new");
        // The target must keep its contents. The error is the system's text for EEXIST in both
        // modes, although an unnamed file is linked and a named one is renamed.
        EXPECT_FALSE(file.rename(qs(path("target"))));
        EXPECT_EQ(file.error(), ZvFileDevice::RenameError);
        EXPECT_EQ(file.errorString(), ZvSystemError::stdString(EEXIST));
        EXPECT_EQ(readFile(path("target")), "precious");
        std::filesystem::remove(path("target"));
        VelaPrivate::setSystemCallsForTesting(nullptr);
    });
}

// A refused rename leaves the written file where it was, unnamed or named,
// so that another rename, or asking for its name, still finds the data.
TEST_F(TemporaryFileTest, FailedRenameKeepsTheFile)
{
    forBothCreationModes([&](bool unnamed) {
        struct Case {
            const char *label;
            int injectedLinkError; // 0: the target exists
            bool thenAskName;      // after the failure: name it, or rename again
        } cases[] = {
            { "existing target, renamed again", 0, false },
            { "existing target, then named", 0, true },
            { "other file system, renamed again", EXDEV, false },
            { "other file system, then named", EXDEV, true },
        };
        for (const Case &c : cases) {
            if (c.injectedLinkError && !unnamed)
                continue; // only an unnamed file is named through linkat
            SCOPED_TRACE(std::string(c.label) + (unnamed ? ", unnamed" : ", named"));
            writeFile(path("target"), "precious");
            std::filesystem::remove(path("second"));
            linkCall = Fault();
            if (c.injectedLinkError) {
                linkCall.error = c.injectedLinkError;
                // Only the first linkat fails, the one made by the rename below. The later request
                // for a name or the second rename then gets through.
                linkCall.failFor = 1;
                VelaPrivate::setSystemCallsForTesting(&faultyCalls());
            }
            ZvTemporaryFile file(qs("mvXXXXXX"));
            ASSERT_TRUE(file.open(IO::ReadWrite));
            EXPECT_EQ(file.write("kept data"), 9);
            EXPECT_FALSE(file.rename(qs(path("target"))));
            EXPECT_EQ(file.error(), ZvFileDevice::RenameError);
            EXPECT_EQ(file.errorString(), ZvSystemError::stdString(c.injectedLinkError ? c.injectedLinkError : EEXIST));
            EXPECT_EQ(readFile(path("target")), "precious");
            if (c.thenAskName) {
                // An unnamed file is given a name from its template at this point, while a named
                // one still has the name it was created with. In both cases the nine bytes must be
                // found there.
                const ZvString name = file.fileName();
                ASSERT_FALSE(name.isEmpty());
                EXPECT_EQ(readFile(toStd(name)), "kept data");
            } else {
                EXPECT_TRUE(file.rename(qs(path("second")))) << toStd(file.errorString());
                EXPECT_EQ(toStd(file.fileName()), path("second"));
                EXPECT_EQ(readFile(path("second")), "kept data");
            }
        }
        // Every temporary file removed itself: only the targets are left.
        std::filesystem::remove(path("second"));
        EXPECT_EQ(entries(), std::vector<std::string>{ "target" });
        std::filesystem::remove(path("target"));
        VelaPrivate::setSystemCallsForTesting(nullptr);
    });
}

// The engine alone, as a replacing writer uses it.
class TemporaryEngineTest : public TemporaryFileTest
{
protected:
    void SetUp() override
    {
        // The base class creates the directory that path() needs, so it has to run before the
        // template is built.
        TemporaryFileTest::SetUp();
        templ = qs(path("engXXXXXX"));
    }
    // The engines receive a pointer to this string. As a member of the fixture it outlives the
    // engines, which are locals of the tests.
    ZvString templ;
};

TEST_F(TemporaryEngineTest, RenameOverwriteOfAnUnnamedFile)
{
    if (!unnamedSupported())
        GTEST_SKIP() << "no unnamed files on this file system";
    struct Case {
        const char *label;
        bool targetExists;
    } cases[] = { { "new target", false }, { "existing target, through a stand-in name", true } };
    // A link can be made straight to a new target but cannot replace an existing one. For the
    // second case the engine links the file under a name from the template and then renames that
    // over the target.
    for (const Case &c : cases) {
        std::filesystem::remove(path("target"));
        if (c.targetExists)
            writeFile(path("target"), "old contents");
        ZvTemporaryFileEngine engine(&templ);
        ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
        EXPECT_TRUE(engine.isUnnamedFile());
        EXPECT_TRUE(engine.fileName(ZvAbstractFileEngine::LinkName).isNull());
        // Asking for the link target names nothing.
        EXPECT_EQ(entries().size(), c.targetExists ? 1u : 0u);
        EXPECT_EQ(engine.write("fresh", 5), 5);
        EXPECT_TRUE(engine.renameOverwrite(qs(path("target")))) << c.label;
        // Success closes the file and leaves it with the target's name. The entries below show
        // that the name used in between is gone.
        EXPECT_FALSE(engine.isReallyOpen());
        EXPECT_FALSE(engine.isUnnamedFile());
        EXPECT_EQ(toStd(engine.fileName(ZvAbstractFileEngine::DefaultName)), path("target")) << c.label;
        EXPECT_EQ(readFile(path("target")), "fresh") << c.label;
        EXPECT_EQ(entries(), std::vector<std::string>{ "target" }) << c.label;
    }
}

TEST_F(TemporaryEngineTest, NamingFailures)
{
    if (!unnamedSupported())
        GTEST_SKIP() << "no unnamed files on this file system";
    VelaPrivate::setSystemCallsForTesting(&faultyCalls());

    // Every template candidate fails to link: no name, RenameError.
    {
        linkCall = Fault();
        linkCall.error = EACCES;
        ZvTemporaryFileEngine engine(&templ);
        ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
        EXPECT_TRUE(engine.fileName(ZvAbstractFileEngine::DefaultName).isEmpty());
        // The error does not end the attempts early: each of the 16 candidates is tried before
        // naming is given up. The file itself stays open and unnamed, so its data is not lost.
        EXPECT_EQ(linkCall.calls, 16);
        EXPECT_EQ(engine.error(), ZvFileDevice::RenameError);
        EXPECT_EQ(toStd(engine.errorString()), "Permission denied");
        EXPECT_TRUE(engine.isUnnamedFile());
        // A later attempt may succeed.
        linkCall = Fault();
        EXPECT_TRUE(matchesPattern(toStd(engine.fileName(ZvAbstractFileEngine::DefaultName)), path("eng??????")));
        EXPECT_FALSE(engine.isUnnamedFile());
        EXPECT_TRUE(engine.remove()); // the engine alone never removes on destruction
    }
    // Template candidates that collide are tried again.
    {
        linkCall = Fault();
        linkCall.error = EEXIST;
        linkCall.failFor = 15;
        ZvTemporaryFileEngine engine(&templ);
        ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
        // Asking for the base name also forces the file to be named, after 15 collisions.
        EXPECT_FALSE(engine.fileName(ZvAbstractFileEngine::BaseName).isEmpty());
        EXPECT_EQ(linkCall.calls, 16);
        EXPECT_TRUE(engine.remove());
    }
    // Replacing when even the stand-in name cannot be made: false, no text.
    {
        writeFile(path("target"), "old");
        linkCall = Fault();
        linkCall.error = EEXIST;
        ZvTemporaryFileEngine engine(&templ);
        ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
        EXPECT_FALSE(engine.renameOverwrite(qs(path("target"))));
        EXPECT_EQ(linkCall.calls, 17);
        EXPECT_TRUE(engine.errorString().isEmpty());
        EXPECT_EQ(readFile(path("target")), "old");
    }
    // The replacing rename of the stand-in name is refused: the file keeps
    // the stand-in name and stays open, and a later attempt works.
    {
        linkCall = Fault();
        renameCall = Fault();
        renameCall.error = EACCES;
        renameCall.failFor = 1;
        ZvTemporaryFileEngine engine(&templ);
        ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
        EXPECT_EQ(engine.write("fresh", 5), 5);
        EXPECT_FALSE(engine.renameOverwrite(qs(path("target"))));
        EXPECT_EQ(engine.error(), ZvFileDevice::RenameError);
        EXPECT_EQ(toStd(engine.errorString()), "Permission denied");
        EXPECT_TRUE(engine.isReallyOpen());
        EXPECT_FALSE(engine.isUnnamedFile());
        const std::string standIn = toStd(engine.fileName(ZvAbstractFileEngine::DefaultName));
        EXPECT_TRUE(matchesPattern(standIn, path("eng??????")));
        EXPECT_EQ(readFile(standIn), "fresh");
        EXPECT_EQ(readFile(path("target")), "old");
        // The file now has a name, so this attempt can rename it over the target directly and
        // needs no further link.
        EXPECT_TRUE(engine.renameOverwrite(qs(path("target")))) << toStd(engine.errorString());
        EXPECT_EQ(readFile(path("target")), "fresh");
        EXPECT_EQ(entries(), std::vector<std::string>{ "target" });
        writeFile(path("target"), "old");
    }
    // Plain rename onto an existing name: RenameError with the system text.
    {
        linkCall = Fault();
        ZvTemporaryFileEngine engine(&templ);
        ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
        EXPECT_FALSE(engine.rename(qs(path("target"))));
        EXPECT_EQ(engine.error(), ZvFileDevice::RenameError);
        EXPECT_EQ(engine.errorString(), ZvSystemError::stdString(EEXIST));
    }
    EXPECT_EQ(entries(), std::vector<std::string>{ "target" });
}

TEST_F(TemporaryEngineTest, CloseOnlyRewinds)
{
    ZvTemporaryFileEngine engine(&templ);
    ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
    EXPECT_EQ(engine.write("abc", 3), 3);
    // Closing the engine moves back to the start and keeps the descriptor, which is what lets a
    // closed temporary file be opened again with its data. The read below works without another
    // open.
    EXPECT_TRUE(engine.close());
    EXPECT_TRUE(engine.isReallyOpen());
    EXPECT_EQ(engine.pos(), 0);
    EXPECT_EQ(engine.error(), ZvFileDevice::UnspecifiedError);
    EXPECT_TRUE(engine.errorString().isEmpty());
    // One byte more than is read, all zero, so the three bytes form a terminated string.
    char buffer[4] = {};
    EXPECT_EQ(engine.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    // The engine still counts as open after close, so opening it again breaks its precondition and
    // stops the program. The death check runs in a child process and leaves this engine untouched.
    EXPECT_DEATH(engine.open(IO::ReadWrite | IO::Unbuffered), "!isReallyOpen\\(\\)");
}

} // namespace
