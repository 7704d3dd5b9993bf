/*
 * Checks the default behaviour of the abstract file engine through small scripted subclasses, and
 * the native engine against real files, directories, links and a pipe. The fixture gives each of
 * its tests a new directory under /tmp, and afterwards removes it and puts the real system calls
 * back. A test prepares files, calls the engine, and compares the result together with the error
 * code and text the engine keeps. Native opens pass Unbuffered, except in the death test that
 * shows what happens without it. Warnings are read by capturing stderr, and each capture has to
 * end before the next begins.
 */
#include "io/zvabstractfileengine.h"
#include "io/zvabstractfileengine_p.h"
#include "io/zvfsfileengine_p.h"
#include "io/zvsystemcalls_p.h"
#include "kernel/zvsystemerror.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

typedef ZvAbstractFileEngine AFE;
typedef ZvIODevice IO;

using namespace filetest;

class TempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp() writes the unique name over the X's, so the template has to be a writable
        // array and not a literal.
        char templ[] = "/tmp/zvfsengine.XXXXXX";
        // A fatal failure in SetUp() keeps the test body from running, so no test works with an
        // empty dir.
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override
    {
        // Done here for every test, because an ASSERT that fails leaves the test body early and a
        // replaced table would then stay in force for the next test.
        VelaPrivate::setSystemCallsForTesting(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string path(const char *name) const { return dir + "/" + name; }

    std::string dir;
};

// ---- the interface's defaults ----

// An engine whose reads hand out a fixed text byte by byte.
class ScriptedEngine : public ZvAbstractFileEngine
{
public:
    explicit ScriptedEngine(const char *text) : ZvAbstractFileEngine(*new ZvAbstractFileEnginePrivate), text(text) {}
    // Null text makes the read fail with -1 and used-up text gives 0. Otherwise up to maxlen bytes
    // are copied and text moves past them, so the next call continues from there.
    zvint64 read(char *data, zvint64 maxlen) override
    {
        ++reads;
        if (!text || !*text)
            return text ? 0 : -1;
        const zvint64 n = std::min<zvint64>(maxlen, zvint64(std::strlen(text)));
        std::memcpy(data, text, size_t(n));
        text += n;
        return n;
    }
    const char *text;
    // Counts the calls, so a test can show that none was made.
    int reads = 0;
};

// The default readLine() is built on read(). It stops after a newline or after maxlen bytes, and
// gives -1 when the end or a failure comes before the first byte. maxlen counts line bytes only:
// "abcdef" with 4 yields all of "abcd", with no place kept for a terminating zero.
TEST(ZvAbstractFileEngine, DefaultReadLine)
{
    struct Case {
        const char *text; // null: every read fails
        zvint64 maxlen;
        zvint64 result;
        const char *line;
    } cases[] = {
        { "ab\ncd", 10, 3, "ab\n" },
        { "ab\ncd", 0, 0, "" },
        { "ab\ncd", -1, 0, "" },
        { "abcdef", 4, 4, "abcd" },
        { "xyz", 10, 3, "xyz" },
        { "", 10, -1, "" },
        { nullptr, 10, -1, "" },
    };
    for (const Case &c : cases) {
        ScriptedEngine engine(c.text);
        // Zeroed beforehand, so that EXPECT_STREQ finds an end after the line bytes.
        char buffer[16] = {};
        EXPECT_EQ(engine.readLine(buffer, c.maxlen), c.result) << (c.text ? c.text : "(fail)");
        EXPECT_STREQ(buffer, c.line);
        // With no room for a byte the source must not be touched, or data would be lost.
        if (c.maxlen < 1) {
            EXPECT_EQ(engine.reads, 0);
        }
    }
}

// A subclass that overrides only read() gets a refusal for the rest: false, -1, null or an invalid
// value.
TEST(ZvAbstractFileEngine, BaseAnswersNothing)
{
    ScriptedEngine engine("");
    EXPECT_EQ(engine.error(), ZvFileDevice::UnspecifiedError);
    EXPECT_TRUE(engine.errorString().isNull());
    EXPECT_FALSE(engine.open(IO::ReadOnly));
    EXPECT_EQ(engine.write("x", 1), -1);
    EXPECT_EQ(engine.handle(), -1);
    EXPECT_FALSE(engine.fileTime(AFE::ModificationTime).isValid());
    EXPECT_TRUE(engine.fileName(AFE::AbsoluteName).isNull());
    // False even for this empty text, so the default answer cannot be used to detect the end of
    // the data.
    EXPECT_FALSE(engine.atEnd());
    EXPECT_EQ(engine.map(0, 1, ZvFileDevice::NoOptions), nullptr);
    EXPECT_EQ(engine.beginEntryList(0, ZvStringList()), nullptr);
}

// Plays an iterator that stands on one entry, or on none when the name is null. next() and
// hasNext() are there only because the interface asks for them.
class NamedIterator : public ZvAbstractFileEngineIterator
{
public:
    explicit NamedIterator(ZvString name) : ZvAbstractFileEngineIterator(0, ZvStringList()), name(name) {}
    ZvString next() override { return ZvString(); }
    bool hasNext() const override { return false; }
    ZvString currentFileName() const override { return name; }
    ZvString name;
};

// The path and the name are joined with a slash unless the path is empty or already ends in one,
// so "dir" and "dir/" both give "dir/x", and "" gives "x" rather than "/x". Without a current
// entry the result is null, not the bare directory.
TEST(ZvAbstractFileEngineIterator, CurrentFilePath)
{
    struct Case {
        const char *path;
        const char *name; // null: no current entry
        const char *expected;
    } cases[] = {
        { "dir", "x", "dir/x" },
        { "dir/", "x", "dir/x" },
        { "", "x", "x" },
        { "/", "x", "/x" },
        { "dir", nullptr, nullptr },
    };
    for (const Case &c : cases) {
        NamedIterator it(c.name ? qs(c.name) : ZvString());
        it.setPath(qs(c.path));
        const ZvString result = it.currentFilePath();
        if (c.expected)
            EXPECT_EQ(toStd(result), c.expected) << c.path;
        else
            EXPECT_TRUE(result.isNull());
    }
}

TEST(ZvAbstractFileEngine, FactoryMakesNamedNativeEngines)
{
    // Making an engine for an empty name is silent; the complaint comes only when it is opened.
    testing::internal::CaptureStderr();
    AFE *engine = AFE::create(ZvString::fromLatin1(""));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(dynamic_cast<ZvFSFileEngine *>(engine), nullptr);
    EXPECT_TRUE(engine->fileName(AFE::DefaultName).isEmpty());

    testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->open(IO::ReadOnly | IO::Unbuffered));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFSFileEngine::open: No file name specified\n");
    EXPECT_EQ(engine->error(), ZvFileDevice::OpenError);
    EXPECT_EQ(toStd(engine->errorString()), "No file name specified");
    // The caller owns what create() returns and has to delete it, here before the pointer is used
    // again.
    delete engine;

    engine = AFE::create(qs("/some/dir/name.txt"));
    EXPECT_EQ(toStd(engine->fileName(AFE::DefaultName)), "/some/dir/name.txt");
    EXPECT_EQ(toStd(engine->fileName(AFE::BaseName)), "name.txt");
    EXPECT_EQ(toStd(engine->fileName(AFE::PathName)), "/some/dir");
    EXPECT_TRUE(engine->fileName(AFE::BundleName).isNull());
    // A value that matches no kind of name falls back to the default name.
    EXPECT_EQ(toStd(engine->fileName(AFE::FileName(9))), "/some/dir/name.txt");
    EXPECT_FALSE(engine->isRelativePath());
    delete engine;
}

// ---- the native engine ----

ZvString stdText(int code)
{
    // Comparing with the text looked up for the errno keeps the tests independent of the C
    // library's wording.
    return ZvSystemError::stdString(code);
}

// Each case opens a file, writes one "X" and closes. Starting from "12345", the content then shows
// what the open did: "X" means truncated, "X2345" means kept with the position at the start, and
// "12345X" means positioned at the end.
TEST_F(TempDir, OpenModes)
{
    const std::string existing = path("existing");
    const std::string missing = path("missing");
    struct Case {
        const char *label;
        const std::string *file;
        // Append and NewOnly appear without WriteOnly and the write still succeeds, so either one
        // implies writing.
        IO::OpenMode mode;
        bool ok;
        const char *contentAfterWrite; // "X" written when opened; null: not written
    } cases[] = {
        { "write truncates", &existing, IO::WriteOnly, true, "X" },
        { "append keeps and appends", &existing, IO::Append, true, "12345X" },
        { "append creates", &missing, IO::Append, true, "X" },
        { "read-write keeps", &existing, IO::ReadWrite, true, "X2345" },
        { "new-only on existing", &existing, IO::NewOnly, false, nullptr },
        { "new-only creates", &missing, IO::NewOnly, true, "X" },
        { "existing-only on missing", &missing, IO::ExistingOnly | IO::WriteOnly, false, nullptr },
        { "existing-only on existing", &existing, IO::ExistingOnly | IO::WriteOnly, true, "X" },
        { "read of missing", &missing, IO::ReadOnly, false, nullptr },
    };
    for (const Case &c : cases) {
        // Both files are put back for each case, since an earlier one may have truncated or
        // created them.
        writeFile(existing, "12345");
        std::filesystem::remove(missing);
        ZvFSFileEngine engine(qs(*c.file));
        EXPECT_EQ(engine.open(c.mode | IO::Unbuffered), c.ok) << c.label;
        // A refused open has to leave both an error code and a text, and there is nothing to write
        // to.
        if (!c.ok) {
            EXPECT_EQ(engine.error(), ZvFileDevice::OpenError) << c.label;
            EXPECT_FALSE(engine.errorString().isEmpty()) << c.label;
            continue;
        }
        ASSERT_EQ(engine.write("X", 1), 1) << c.label;
        EXPECT_TRUE(engine.close());
        EXPECT_EQ(readFile(*c.file), c.contentAfterWrite) << c.label;
    }
}

// These are refused for the flags themselves, with a fixed text that goes to stderr with a line
// end and into errorString() without one. ExistingOnly says nothing about reading or writing,
// unlike NewOnly, so it needs a partner.
TEST_F(TempDir, OpenModeConflictsWarn)
{
    struct Case {
        IO::OpenMode mode;
        const char *text;
    } cases[] = {
        { IO::NewOnly | IO::ExistingOnly | IO::WriteOnly, "NewOnly and ExistingOnly are mutually exclusive" },
        { IO::ExistingOnly, "ExistingOnly must be specified alongside ReadOnly, WriteOnly, or ReadWrite" },
    };
    for (const Case &c : cases) {
        ZvFSFileEngine engine(qs(path("f")));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(engine.open(c.mode | IO::Unbuffered));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.text) + "\n");
        EXPECT_EQ(engine.error(), ZvFileDevice::OpenError);
        EXPECT_EQ(toStd(engine.errorString()), c.text);
    }
}

// The system lets a directory be opened for reading, so the engine has to notice it and uses a
// text of its own. For writing, the system call itself fails with EISDIR and that text is passed
// on.
TEST_F(TempDir, DirectoriesAreRefused)
{
    ZvFSFileEngine engine(qs(dir));
    EXPECT_FALSE(engine.open(IO::ReadOnly | IO::Unbuffered));
    EXPECT_EQ(engine.error(), ZvFileDevice::OpenError);
    EXPECT_EQ(toStd(engine.errorString()), "file to open is a directory");
    // A refused open must not leave a descriptor behind in the engine.
    EXPECT_EQ(engine.handle(), -1);

    EXPECT_FALSE(engine.open(IO::WriteOnly | IO::Unbuffered));
    EXPECT_EQ(engine.error(), ZvFileDevice::OpenError);
    EXPECT_EQ(engine.errorString(), stdText(EISDIR));
}

// Leaving out Unbuffered ends the process instead of returning false. EXPECT_DEATH runs the call
// in a child process, so the test program lives on.
TEST(ZvFSFileEngineDeath, BufferedOpenIsAProgrammingError)
{
    ZvFSFileEngine engine(qs("/tmp/whatever"));
    EXPECT_DEATH(engine.open(IO::ReadOnly),
                 "ZvFSFileEngine no longer supports buffered mode; upper layer must buffer");
}

TEST_F(TempDir, ReadWriteEdges)
{
    writeFile(path("f"), "abc");
    ZvFSFileEngine engine(qs(path("f")));
    ASSERT_TRUE(engine.open(IO::ReadWrite | IO::Unbuffered));
    char buffer[8];
    EXPECT_EQ(engine.read(buffer, 8), 3);
    // The end of the file is 0; -1 is kept for errors such as the negative size below.
    EXPECT_EQ(engine.read(buffer, 8), 0);
    EXPECT_EQ(engine.write(buffer, 0), 0);
    // A negative size is answered with EINVAL, and the error code names the operation: ReadError
    // here, WriteError for the write that follows.
    EXPECT_EQ(engine.read(buffer, -1), -1);
    EXPECT_EQ(engine.error(), ZvFileDevice::ReadError);
    EXPECT_EQ(engine.errorString(), stdText(EINVAL));
    EXPECT_EQ(engine.write(buffer, -1), -1);
    EXPECT_EQ(engine.error(), ZvFileDevice::WriteError);
    EXPECT_EQ(engine.size(), 3);
    EXPECT_TRUE(engine.seek(1));
    EXPECT_EQ(engine.pos(), 1);
    EXPECT_FALSE(engine.seek(-1));
    EXPECT_FALSE(engine.isSequential());
    EXPECT_TRUE(engine.close());
    // Nothing is open any more, so a second close reports failure.
    EXPECT_FALSE(engine.close());
}

TEST_F(TempDir, SeekFailureWarns)
{
    writeFile(path("f"), "abc");
    // Static, so that the table outlives the test body for as long as its address may be
    // registered.
    static VelaPrivate::ZvSystemCalls calls;
    // Starting from the real calls leaves everything but lseek working.
    calls = VelaPrivate::realSystemCalls();
    // Without captures the lambda converts to a plain function pointer. It sets errno because the
    // error text checked below is derived from it.
    calls.lseek = [](int, off_t, int) -> off_t {
        errno = EINVAL;
        return -1;
    };
    ZvFSFileEngine engine(qs(path("f")));
    ASSERT_TRUE(engine.open(IO::ReadOnly | IO::Unbuffered));
    // Installed only after open(), which therefore runs on the real calls.
    VelaPrivate::setSystemCallsForTesting(&calls);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(engine.seek(5));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFile::at: Cannot set file position 5\n");
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_EQ(engine.error(), ZvFileDevice::PositionError);
    EXPECT_EQ(engine.errorString(), stdText(EINVAL));
}

TEST_F(TempDir, FlagsOfFilesDirectoriesAndDanglingLinks)
{
    writeFile(path("file"), "x");
    // Set explicitly, so that the permissions do not depend on the umask. 0640 lets the owner read
    // and write and the group read, so of the six permissions asked for below, ExeOwner,
    // WriteGroup and ReadOther must be absent.
    chmod(path("file").c_str(), 0640);
    ASSERT_EQ(symlink(path("nowhere").c_str(), path("dangling").c_str()), 0);
    ASSERT_EQ(symlink(path("file").c_str(), path("link").c_str()), 0);
    const AFE::FileFlags all = AFE::FileFlags(AFE::PermsMask | AFE::TypesMask | AFE::FlagsMask);
    // A dangling link exists because the link itself counts, but with no target it has neither a
    // file type nor permissions. A link to a file reports both LinkType and FileType.
    // LocalDiskFlag comes back even for a missing name, yet not when only types or permissions are
    // requested.
    struct Case {
        const char *name;
        AFE::FileFlags request;
        AFE::FileFlags expected;
    } cases[] = {
        { "file", AFE::FileFlags(AFE::TypesMask | AFE::FlagsMask),
          AFE::FileType | AFE::ExistsFlag | AFE::LocalDiskFlag },
        { "file", AFE::FileFlags(AFE::ReadOwner | AFE::WriteOwner | AFE::ExeOwner | AFE::ReadGroup
                                 | AFE::WriteGroup | AFE::ReadOther),
          AFE::ReadOwner | AFE::WriteOwner | AFE::ReadGroup },
        { "link", AFE::FileFlags(AFE::TypesMask), AFE::LinkType | AFE::FileType },
        { "dangling", AFE::FileFlags(AFE::ExistsFlag), AFE::ExistsFlag | AFE::LocalDiskFlag },
        { "dangling", all, AFE::ExistsFlag | AFE::LocalDiskFlag | AFE::LinkType },
        { "missing", all, AFE::FileFlags(AFE::LocalDiskFlag) },
        { ".hidden", AFE::FileFlags(AFE::FlagsMask), AFE::FileFlags(AFE::LocalDiskFlag) },
    };
    for (const Case &c : cases) {
        ZvFSFileEngine engine(qs(path(c.name)));
        // The whole sets are compared, so a flag too many fails just like a missing one.
        EXPECT_EQ(engine.fileFlags(c.request).toInt(), c.expected.toInt()) << c.name;
    }
    // In the table this name gave no HiddenFlag because the file did not exist yet; the leading
    // dot alone is not enough.
    writeFile(path(".hidden"), "");
    ZvFSFileEngine hidden(qs(path(".hidden")));
    EXPECT_TRUE(hidden.fileFlags(AFE::FileFlags(AFE::FlagsMask)).testFlag(AFE::HiddenFlag));
    ZvFSFileEngine root(qs("/"));
    // The mask leaves out flags of the root directory that may differ between systems, such as its
    // permissions.
    EXPECT_EQ(root.fileFlags(all) & (AFE::RootFlag | AFE::DirectoryType | AFE::ExistsFlag),
              AFE::RootFlag | AFE::DirectoryType | AFE::ExistsFlag);

    ZvFSFileEngine link(qs(path("link")));
    EXPECT_EQ(toStd(link.fileName(AFE::LinkName)), path("file"));
    ZvFSFileEngine plain(qs(path("file")));
    // Null tells a file that is not a link from a link, whose name is its target.
    EXPECT_TRUE(plain.fileName(AFE::LinkName).isNull());
}

// Refresh has to discard what the first question left in the engine, so that a file created since
// then is seen.
TEST_F(TempDir, Refresh)
{
    ZvFSFileEngine engine(qs(path("later")));
    EXPECT_FALSE(engine.fileFlags(AFE::FileFlags(AFE::ExistsFlag)).testFlag(AFE::ExistsFlag));
    writeFile(path("later"), "x");
    EXPECT_TRUE(engine.fileFlags(AFE::ExistsFlag | AFE::Refresh).testFlag(AFE::ExistsFlag));
}

TEST_F(TempDir, MapAndUnmap)
{
    const int page = getpagesize();
    // Three full pages and 4 bytes let one mapping begin inside the second page and another in the
    // last, partly filled page.
    writeFile(path("f"), std::string(size_t(page) * 3, 'a') + "tail");
    ZvFSFileEngine engine(qs(path("f")));
    // A closed engine has no descriptor to map, which is reported as EACCES.
    EXPECT_EQ(engine.map(0, 4, ZvFileDevice::NoOptions), nullptr);
    EXPECT_EQ(engine.error(), ZvFileDevice::PermissionsError);
    EXPECT_EQ(engine.errorString(), stdText(EACCES));

    ASSERT_TRUE(engine.open(IO::ReadOnly | IO::Unbuffered));
    EXPECT_EQ(engine.map(-1, 4, ZvFileDevice::NoOptions), nullptr);
    EXPECT_EQ(engine.error(), ZvFileDevice::UnspecifiedError);
    EXPECT_EQ(engine.errorString(), stdText(EINVAL));

    const zvint64 offset = zvint64(page) + 904; // from the second page
    uchar *address = engine.map(offset, 10, ZvFileDevice::NoOptions);
    ASSERT_NE(address, nullptr);
    // mmap() accepts only offsets that are multiples of the page size, so the mapping starts at
    // the second page and the returned address lies 904 bytes into it. That is the remainder seen
    // here.
    EXPECT_EQ(reinterpret_cast<zvuintptr>(address) % zvuintptr(page), 904u);
    EXPECT_EQ(address[0], 'a');

    uchar *tail = engine.map(zvint64(page) * 3, 4, ZvFileDevice::NoOptions);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(tail), 4), "tail");

    testing::internal::CaptureStderr();
    // Four pages reach past a file of three pages and 4 bytes. The engine warns about this but
    // still maps.
    uchar *beyond = engine.map(0, zvint64(page) * 4, ZvFileDevice::NoOptions);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZvFSFileEngine::map: Mapping a file beyond its size is not portable\n");
    EXPECT_NE(beyond, nullptr);

    EXPECT_TRUE(engine.unmap(address));
    // Once released, the address is no longer one the engine handed out, so it is refused.
    EXPECT_FALSE(engine.unmap(address));
    EXPECT_EQ(engine.error(), ZvFileDevice::PermissionsError);
    // tail and beyond stay mapped: the engine's destructor releases them.
}

TEST_F(TempDir, TimesOwnersAndNames)
{
    writeFile(path("f"), "x");
    ZvFSFileEngine engine(qs(path("f")));
    EXPECT_TRUE(engine.fileTime(AFE::ModificationTime).isValid());
    // An unknown kind of time gives an invalid value.
    EXPECT_FALSE(engine.fileTime(AFE::FileTime(7)).isValid());
    EXPECT_EQ(engine.ownerId(AFE::OwnerUser), uint(getuid()));
    EXPECT_EQ(engine.ownerId(AFE::OwnerGroup), uint(getgid()));
    // Setting a time needs a file that is open for writing, so it fails here while closed and
    // again below when opened read-only.
    EXPECT_FALSE(engine.setFileTime(ZvDateTime::currentDateTime(), AFE::ModificationTime));
    EXPECT_EQ(engine.error(), ZvFileDevice::PermissionsError);
    EXPECT_EQ(engine.errorString(), stdText(EACCES));
    ASSERT_TRUE(engine.open(IO::ReadOnly | IO::Unbuffered));
    EXPECT_FALSE(engine.setFileTime(ZvDateTime::currentDateTime(), AFE::ModificationTime));
    EXPECT_EQ(engine.error(), ZvFileDevice::PermissionsError);

    ZvFSFileEngine missing(qs(path("missing")));
    // The answer when there is no file to examine. 0 would be misleading, as it is the id of root.
    EXPECT_EQ(missing.ownerId(AFE::OwnerUser), 0xFFFFFFFEu);
    EXPECT_FALSE(missing.fileTime(AFE::BirthTime).isValid());
    EXPECT_EQ(missing.size(), 0);
}

// The engine is never opened here; these operations work on the file name.
TEST_F(TempDir, RemoveRenameLinkAndResize)
{
    writeFile(path("f"), "hello");
    ZvFSFileEngine engine(qs(path("f")));
    EXPECT_TRUE(engine.setSize(2));
    EXPECT_EQ(readFile(path("f")), "he");
    EXPECT_TRUE(engine.link(qs(path("l"))));
    EXPECT_TRUE(std::filesystem::is_symlink(path("l")));
    // The native engine does not copy, and says so with ENOSYS.
    EXPECT_FALSE(engine.copy(qs(path("c"))));
    EXPECT_EQ(engine.error(), ZvFileDevice::CopyError);
    EXPECT_EQ(engine.errorString(), stdText(ENOSYS));
    EXPECT_TRUE(engine.rename(qs(path("g"))));
    EXPECT_EQ(toStd(engine.fileName(AFE::DefaultName)), path("f")); // the device renames the engine
    // The engine still holds the old name, so remove() aims at "f", which is gone, until
    // setFileName() points it at "g".
    EXPECT_FALSE(engine.remove());
    EXPECT_EQ(engine.error(), ZvFileDevice::RemoveError);
    engine.setFileName(qs(path("g")));
    EXPECT_TRUE(engine.remove());
    EXPECT_FALSE(std::filesystem::exists(path("g")));
    EXPECT_FALSE(engine.setSize(1));
    EXPECT_EQ(engine.error(), ZvFileDevice::ResizeError);
}

TEST(ZvFSFileEngine, StreamsAreSequentialAndReadNonBlocking)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The stream takes over the read end. With AutoCloseHandle the engine's close() closes the
    // stream as well, so the test does not do it.
    FILE *in = fdopen(fds[0], "r");
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(write(fds[1], "abc\nde", 6), 6);

    ZvFSFileEngine engine;
    ASSERT_TRUE(engine.open(IO::ReadOnly | IO::Unbuffered, in, ZvFileDevice::AutoCloseHandle));
    EXPECT_TRUE(engine.isSequential());
    EXPECT_TRUE(engine.supportsExtension(AFE::AtEndExtension));
    EXPECT_TRUE(engine.supportsExtension(AFE::FastReadLineExtension));
    EXPECT_EQ(engine.handle(), fds[0]);
    char buffer[32] = {};
    // Only what is waiting comes back; the stream does not wait for 32 bytes.
    EXPECT_EQ(engine.readLine(buffer, 31), 4);
    EXPECT_STREQ(buffer, "abc\n");
    // The line reader stopped at the newline, so 2 of the 6 bytes are left, and they come back at
    // once although the write end is still open.
    EXPECT_EQ(engine.read(buffer, 32), 2);
    EXPECT_EQ(std::string(buffer, 2), "de");
    EXPECT_EQ(fcntl(fds[0], F_GETFL) & O_NONBLOCK, 0); // blocking mode restored
    // With the write end closed, an empty pipe means the end of the data instead of a wait, so the
    // read gives 0 and atEnd() turns true.
    close(fds[1]);
    EXPECT_EQ(engine.read(buffer, 32), 0);
    EXPECT_TRUE(engine.atEnd());
    EXPECT_TRUE(engine.close());
}

} // namespace
