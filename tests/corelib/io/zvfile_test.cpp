/*
 * Exercises ZvFile on real files: opening, write buffering, error reporting, renaming, copying,
 * mapping, and working on C streams. FileTest gives each test a fresh directory and removes it
 * afterwards. Failures are provoked by swapping entries in a table of system calls, by lowering
 * the file size limit, or by writing to a device that is always full. The code under test reaches
 * the table through a pointer, so the replacement tables are static. The table, the environment,
 * the working directory and the resource limits belong to the whole process, so they have to be
 * put back before later tests run.
 */
#include "io/zvabstractfileengine.h"
#include "io/zvfile.h"
#include "io/zvsystemcalls_p.h"
#include "kernel/zvsystemerror.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

typedef ZvIODevice IO;

using namespace filetest;

// Asks the file system and not the ZvFile, so bytes still in the write buffer are not counted. A
// result of -1 tells a missing file from an empty one.
zvint64 diskSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? zvint64(st.st_size) : -1;
}

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp() writes the generated name over the X characters, so this has to be a
        // modifiable array.
        char templ[] = "/tmp/zvfile.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override
    {
        // This also runs after a fatal failure in the test body, so a test that stops early cannot
        // leave its replacement calls to the next one.
        VelaPrivate::setSystemCallsForTesting(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string path(const char *name) const { return dir + "/" + name; }

    std::string dir;
};

// Each row starts with no file or with the five bytes "12345". Append therefore starts at position
// 5 on the existing file and at 0 on one it creates, and it implies write access.
TEST_F(FileTest, OpenModes)
{
    struct Case {
        const char *label;
        bool existing;
        IO::OpenMode mode;
        bool ok;
        ZvFileDevice::FileError error;
        zvint64 pos;
        bool writable;
    } cases[] = {
        { "read", true, IO::ReadOnly, true, ZvFileDevice::NoError, 0, false },
        { "append", true, IO::Append, true, ZvFileDevice::NoError, 5, true },
        { "append creates", false, IO::Append, true, ZvFileDevice::NoError, 0, true },
        { "new-only existing", true, IO::NewOnly, false, ZvFileDevice::OpenError, 0, false },
        { "new-only", false, IO::NewOnly, true, ZvFileDevice::NoError, 0, true },
        { "existing-only missing", false, IO::ExistingOnly | IO::ReadWrite, false, ZvFileDevice::OpenError, 0,
          false },
        { "truncate", true, IO::ReadWrite | IO::Truncate, true, ZvFileDevice::NoError, 0, true },
        { "missing read", false, IO::ReadOnly, false, ZvFileDevice::OpenError, 0, false },
    };
    for (const Case &c : cases) {
        // Earlier rows may have created the file, so it is removed before the row sets up its own
        // starting state.
        std::filesystem::remove(path("f"));
        if (c.existing)
            writeFile(path("f"), "12345");
        ZvFile file(qs(path("f")));
        EXPECT_EQ(file.open(c.mode), c.ok) << c.label;
        EXPECT_EQ(file.error(), c.error) << c.label;
        EXPECT_EQ(file.isOpen(), c.ok) << c.label;
        if (!c.ok) {
            // "Unknown error" is the text of a file without an error, as the successful rows below
            // show. A failed open has to replace it with a reason.
            EXPECT_NE(toStd(file.errorString()), "Unknown error") << c.label;
            continue;
        }
        EXPECT_EQ(file.pos(), c.pos) << c.label;
        EXPECT_EQ(file.isWritable(), c.writable) << c.label;
        EXPECT_EQ(toStd(file.errorString()), "Unknown error") << c.label;
    }
}

TEST_F(FileTest, OpenMisuseWarns)
{
    writeFile(path("f"), "x");
    ZvFile file(qs(path("f")));
    testing::internal::CaptureStderr();
    // Text says nothing about reading or writing, so the open is refused.
    EXPECT_FALSE(file.open(IO::Text));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvIODevice::open: File access not specified\n");

    ASSERT_TRUE(file.open(IO::ReadOnly));
    testing::internal::CaptureStderr();
    // The refused second open must leave the first one in effect.
    EXPECT_FALSE(file.open(IO::ReadOnly));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFile::open: File (" + path("f") + ") already open\n");
    EXPECT_TRUE(file.isOpen());

    testing::internal::CaptureStderr();
    // Renaming an open file object warns, but still closes the file and takes the new name.
    file.setFileName(qs(path("g")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZvFile::setFileName: File (" + path("f") + ") already open\n");
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(toStd(file.fileName()), path("g"));

    ZvFile stream;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(stream.open(stdin, IO::Text));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFile::open: File access not specified\n");

    // Opening a directory fails through the error state, with its own text.
    ZvFile directory(qs(dir));
    EXPECT_FALSE(directory.open(IO::ReadOnly));
    EXPECT_EQ(directory.error(), ZvFileDevice::OpenError);
    EXPECT_EQ(toStd(directory.errorString()), "file to open is a directory");
}

// Follows pending bytes by comparing the size on disk with what was written. Reads, seeks, size
// queries and close() each have to push the buffer out first, or the caller would see stale data.
TEST_F(FileTest, WriteBuffer)
{
    ZvFile file(qs(path("f")));
    ASSERT_TRUE(file.open(IO::ReadWrite));
    ASSERT_EQ(file.write("0123456789", 10), 10);
    EXPECT_EQ(diskSize(path("f")), 0); // still buffered
    ASSERT_TRUE(file.seek(0));         // the seek flushes first
    char buffer[16] = {};
    // Sixteen bytes are asked for and ten exist. The zeroed array ends the string after them.
    EXPECT_EQ(file.read(buffer, 16), 10);
    EXPECT_EQ(std::string(buffer), "0123456789");

    // Writing after a read, then reading again, flushes again.
    ASSERT_EQ(file.write("ab", 2), 2);
    // The read left the position at 10, so "ab" went to the end: 10 + 2 = 12.
    EXPECT_EQ(file.size(), 12); // the size query flushes the pending bytes
    EXPECT_EQ(diskSize(path("f")), 12);
    file.close();

    // A read right after a write flushes first, without any seek.
    ZvFile plain(qs(path("plain")));
    ASSERT_TRUE(plain.open(IO::ReadWrite));
    ASSERT_EQ(plain.write("0123456789", 10), 10);
    // The position is behind the ten written bytes, so there is nothing to read. The flush still
    // happens, as the size on disk shows.
    EXPECT_EQ(plain.read(buffer, 4), 0);
    EXPECT_EQ(diskSize(path("plain")), 10);
    plain.close();

    ZvFile big(qs(path("big")));
    ASSERT_TRUE(big.open(IO::WriteOnly));
    const std::string hundred(100, 'h');
    ASSERT_EQ(big.write(hundred.data(), 100), 100);
    EXPECT_EQ(diskSize(path("big")), 0);
    const std::string large(20000, 'L');
    ASSERT_EQ(big.write(large.data(), zvint64(large.size())), 20000);
    // The 20000 bytes exceed the buffer. The 100 waiting bytes have to go out first to keep the
    // order, which gives 100 + 20000 = 20100.
    EXPECT_EQ(diskSize(path("big")), 20100); // flushed, then written directly
    EXPECT_EQ(big.bytesToWrite(), 0);

    // Exactly 16384 more bytes fit the buffer; one more does not.
    const std::string chunk(16384, 'c');
    ASSERT_EQ(big.write(chunk.data(), 16384), 16384);
    EXPECT_EQ(big.bytesToWrite(), 16384);
    ASSERT_EQ(big.write("x", 1), 1);
    // The extra byte finds the buffer full, so the 16384 bytes are written out: 20100 + 16384 =
    // 36484. The "x" itself waits until close(), which makes it 36485.
    EXPECT_EQ(diskSize(path("big")), 20100 + 16384);
    big.close();
    EXPECT_EQ(diskSize(path("big")), 20100 + 16385);
}

TEST_F(FileTest, UnbufferedWritesGoStraightThrough)
{
    ZvFile file(qs(path("f")));
    ASSERT_TRUE(file.open(IO::WriteOnly | IO::Unbuffered));
    ASSERT_EQ(file.write("abc", 3), 3);
    // Checked before the file is closed, so the bytes cannot have come from a final flush.
    EXPECT_EQ(diskSize(path("f")), 3);
}

// /dev/full can be opened, but writes to it fail with ENOSPC. With buffering the error appears at
// the flush and not at write(), and close() must not wipe it out. Without buffering write() itself
// returns -1.
TEST_F(FileTest, FailingFlushKeepsItsError)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    ZvFile file(qs("/dev/full"));
    ASSERT_TRUE(file.open(IO::WriteOnly));
    ASSERT_EQ(file.write("0123456789", 10), 10); // buffered: no error yet
    EXPECT_EQ(file.error(), ZvFileDevice::NoError);
    EXPECT_FALSE(file.flush());
    EXPECT_EQ(file.error(), ZvFileDevice::ResourceError);
    EXPECT_EQ(file.errorString(), ZvSystemError::stdString(ENOSPC));
    file.close();
    EXPECT_EQ(file.error(), ZvFileDevice::ResourceError);

    ZvFile direct(qs("/dev/full"));
    ASSERT_TRUE(direct.open(IO::WriteOnly | IO::Unbuffered));
    EXPECT_EQ(direct.write("x", 1), -1);
    EXPECT_EQ(direct.error(), ZvFileDevice::ResourceError);
}

// Both calls fail with a warning and do not crash. The two lines are expected in call order.
TEST_F(FileTest, FlushAndSeekWithoutEngineOrOpen)
{
    ZvFile file;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.flush());
    EXPECT_FALSE(file.seek(0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZvFileDevice::flush: No file engine. Is IODevice open?\n"
              "ZvFileDevice::seek: IODevice is not open\n");
}

TEST_F(FileTest, ExistsRemoveResizePermissions)
{
    ZvFile file(qs(path("f")));
    // The same object is asked before and after the file appears, so a remembered answer would
    // fail the later check.
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(ZvFile::exists(qs(path("f"))));
    writeFile(path("f"), "hello");
    EXPECT_TRUE(file.exists()); // asks afresh
    EXPECT_TRUE(ZvFile::exists(qs(path("f"))));

    EXPECT_TRUE(file.resize(2));
    EXPECT_EQ(file.size(), 2);
    // The parent directory does not exist, so resize() has no file to work on.
    EXPECT_FALSE(ZvFile(qs(path("nodir/x"))).resize(1));

    EXPECT_TRUE(ZvFile::setPermissions(qs(path("f")), ZvFileDevice::ReadOwner | ZvFileDevice::WriteOwner));
    // The file's own record is not updated by a change of permissions.
    EXPECT_EQ(ZvFile(qs(path("f"))).permissions() & (ZvFileDevice::ReadOwner | ZvFileDevice::WriteOwner | ZvFileDevice::ExeOwner
                                    | ZvFileDevice::ReadGroup | ZvFileDevice::ReadOther),
              ZvFileDevice::ReadOwner | ZvFileDevice::WriteOwner);
    ZvFile missing(qs(path("missing")));
    EXPECT_FALSE(missing.setPermissions(ZvFileDevice::ReadOwner));
    EXPECT_EQ(missing.error(), ZvFileDevice::PermissionsError);

    EXPECT_TRUE(file.remove());
    EXPECT_FALSE(std::filesystem::exists(path("f")));
    // The file is already gone, so the second removal has to fail and record RemoveError.
    EXPECT_FALSE(file.remove());
    EXPECT_EQ(file.error(), ZvFileDevice::RemoveError);
    EXPECT_FALSE(ZvFile::remove(qs(path("f"))));

    ZvFile unnamed;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unnamed.remove());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFile::remove: Empty or null file name\n");
}

// These refusals happen before anything is moved. The order of the checks shows in the first row:
// "a" also exists as a destination, but the more exact text about the same file wins.
TEST_F(FileTest, RenameErrors)
{
    writeFile(path("a"), "A");
    writeFile(path("b"), "B");
    struct Case {
        const char *from;
        const char *to;
        const char *text;
    } cases[] = {
        { "a", "a", "Destination file is the same file." },
        { "missing", "c", "Source file does not exist." },
        { "a", "b", "Destination file exists" },
    };
    for (const Case &c : cases) {
        ZvFile file(qs(path(c.from)));
        EXPECT_FALSE(file.rename(qs(path(c.to))));
        EXPECT_EQ(file.error(), ZvFileDevice::RenameError);
        EXPECT_EQ(toStd(file.errorString()), c.text);
    }
    EXPECT_EQ(readFile(path("a")), "A");
    EXPECT_EQ(readFile(path("b")), "B");

    ZvFile unnamed;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unnamed.rename(qs(path("x"))));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFile::rename: Empty or null file name\n");
}

// Renaming an open file closes it first. On success the object carries the new name.
TEST_F(FileTest, RenameInPlace)
{
    writeFile(path("a"), "A");
    ZvFile file(qs(path("a")));
    ASSERT_TRUE(file.open(IO::ReadOnly));
    EXPECT_TRUE(file.rename(qs(path("b"))));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(toStd(file.fileName()), path("b"));
    EXPECT_EQ(file.error(), ZvFileDevice::NoError);
    EXPECT_EQ(readFile(path("b")), "A");
}

// Declared here because a rename test uses it before its definition further down.
std::string bigContent(size_t size);

// Makes every native rename fail as if the target were on another device.
VelaPrivate::ZvSystemCalls crossDeviceCalls()
{
    // Starting from the real table keeps the other calls working, so the copy that replaces the
    // rename runs against the real file system.
    VelaPrivate::ZvSystemCalls calls = VelaPrivate::realSystemCalls();
    // EXDEV is what the system reports for a rename between file systems. Both rename calls are
    // replaced, so neither can succeed as a fallback for the other.
    calls.renameat2 = [](int, const char *, int, const char *, unsigned int) {
        errno = EXDEV;
        return -1;
    };
    calls.rename = [](const char *, const char *) {
        errno = EXDEV;
        return -1;
    };
    return calls;
}

TEST_F(FileTest, RenameAcrossDevicesCopiesBlocks)
{
    std::string content;
    // The text is 13890 bytes long: 10890 digits and 3000 commas. That makes three full 4096-byte
    // blocks and a shorter last one.
    for (int i = 0; i < 3000; ++i)
        content += std::to_string(i) + ",";
    static const VelaPrivate::ZvSystemCalls calls = crossDeviceCalls();
    // The copy keeps the source's mode, whatever the creation mask allows,
    // the set-user-ID, set-group-ID and sticky bits included (the owner and
    // group are the mover's on both sides).
    for (mode_t mode : { mode_t(0755), mode_t(0600), mode_t(0640), mode_t(04755), mode_t(02750), mode_t(01755),
                         mode_t(06711) }) {
        SCOPED_TRACE(mode);
        writeFile(path("src"), content); // several 4096-byte blocks
        // The mode is set after writing, because the creation mask can cut the mode of a new file
        // and a write can clear the set-ID bits.
        ASSERT_EQ(::chmod(path("src").c_str(), mode), 0);
        VelaPrivate::setSystemCallsForTesting(&calls);
        ZvFile file(qs(path("src")));
        EXPECT_TRUE(file.rename(qs(path("dst"))));
        // The real calls are back before the checks, so these look at the disk without any
        // replacement.
        VelaPrivate::setSystemCallsForTesting(nullptr);
        EXPECT_EQ(file.error(), ZvFileDevice::NoError);
        EXPECT_EQ(toStd(file.fileName()), path("dst"));
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(std::filesystem::exists(path("src")));
        EXPECT_EQ(readFile(path("dst")), content);
        struct stat st;
        ASSERT_EQ(::stat(path("dst").c_str(), &st), 0);
        // 07777 covers the set-user-ID, set-group-ID and sticky bits as well as the nine
        // permission bits.
        EXPECT_EQ(st.st_mode & 07777, mode);
        // The next round needs a free name, since rename() refuses an existing destination.
        std::filesystem::remove(path("dst"));
    }
}

// A second file system for renames that really cross devices; empty when
// there is none beside the test directory's.
std::string otherFileSystemDir(const std::string &dir)
{
    // Two paths are on the same file system when their st_dev values are equal. In that case, or
    // when the second place is missing or not writable, the result is empty.
    struct stat here;
    struct stat there;
    if (::stat(dir.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        return std::string();
    std::string pattern = "/dev/shm/zvfile.XXXXXX";
    // mkdtemp() completes the name inside the string, so the pattern then holds the real path. The
    // caller has to remove that directory.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// A real move onto another file system keeps a set-user-ID mode.
TEST_F(FileTest, RenameAcrossFileSystemsKeepsTheSetIdBits)
{
    // No call is replaced here: the two directories differ in st_dev, so the native rename fails
    // by itself.
    const std::string other = otherFileSystemDir(dir);
    if (other.empty())
        GTEST_SKIP() << "no second writable file system";
    writeFile(other + "/prog", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((other + "/prog").c_str(), 04755), 0);
    ZvFile file(qs(other + "/prog"));
    EXPECT_TRUE(file.rename(qs(path("prog"))));
    struct stat st;
    ASSERT_EQ(::stat(path("prog").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(04755));
    EXPECT_FALSE(std::filesystem::exists(other + "/prog"));
    std::filesystem::remove_all(other);
}

// A copy that runs out of room fails as a whole: the source stays, the
// partial destination goes, and the error is the system's reason.
TEST_F(FileTest, RenameAcrossDevicesOntoAFullFileSystem)
{
    const std::string other = otherFileSystemDir(dir);
    // The injected rows stay in the test directory and need this table. The other rows rely on a
    // real second file system.
    static const VelaPrivate::ZvSystemCalls calls = crossDeviceCalls();
    struct Case {
        const char *label;
        bool realDevice;
        size_t size; // within the write buffer, or beyond it
    } cases[] = {
        { "injected, buffered", false, 10000 },
        { "injected, beyond the buffer", false, 40000 },
        { "other file system, buffered", true, 10000 },
        { "other file system, beyond the buffer", true, 40000 },
    };
    // A row that cannot run is passed over singly. The skip is reported after the loop, so the
    // injected rows still count and the cleanup is not missed.
    bool skipped = false;
    for (const Case &c : cases) {
        if (c.realDevice && other.empty()) {
            skipped = true;
            continue;
        }
        const std::string content = bigContent(c.size);
        writeFile(path("src"), content);
        const std::string target = (c.realDevice ? other : dir) + "/dst";
        // Both sizes exceed the limit of 5000. The 10000 bytes fit the 16384-byte write buffer, so
        // their failure shows only at a flush, while 40000 bytes overflow the buffer during the
        // copy. The source is written beforehand, outside the limit.
        EXPECT_TRUE(runWithFileSizeLimit(5000, [&] {
            if (!c.realDevice)
                VelaPrivate::setSystemCallsForTesting(&calls);
            ZvFile file(qs(path("src")));
            EXPECT_FALSE(file.rename(qs(target))) << c.label;
            VelaPrivate::setSystemCallsForTesting(nullptr);
            EXPECT_EQ(file.error(), ZvFileDevice::RenameError) << c.label;
            EXPECT_EQ(toStd(file.errorString()), toStd(ZvSystemError::stdString(EFBIG))) << c.label;
            EXPECT_FALSE(file.isOpen()) << c.label;
            EXPECT_EQ(toStd(file.fileName()), path("src")) << c.label;
            // Passes the outcome of the checks above to the enclosing EXPECT_TRUE.
            return !testing::Test::HasFailure();
        })) << c.label;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to 40000 bytes.
        EXPECT_TRUE(readFile(path("src")) == content) << c.label;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.label;
        std::filesystem::remove(target);
    }
    if (!other.empty())
        std::filesystem::remove_all(other);
    if (skipped)
        GTEST_SKIP() << "no second file system beside " << dir;
}

// A check that follows the link finds no file at dst, so the destination looks free. Creating it
// must still fail with EEXIST: otherwise the content would land in "elsewhere", a place the caller
// never named.
TEST_F(FileTest, RenameAcrossDevicesNeverWritesThroughADanglingLink)
{
    writeFile(path("src"), "secret");
    ASSERT_EQ(symlink(path("elsewhere").c_str(), path("dst").c_str()), 0);
    static const VelaPrivate::ZvSystemCalls calls = crossDeviceCalls();
    VelaPrivate::setSystemCallsForTesting(&calls);

    ZvFile file(qs(path("src")));
    EXPECT_FALSE(file.rename(qs(path("dst"))));
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_EQ(file.error(), ZvFileDevice::RenameError);
    EXPECT_EQ(toStd(file.errorString()), "Cannot open destination file: " + toStd(ZvSystemError::stdString(EEXIST)));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readFile(path("src")), "secret");
    EXPECT_FALSE(std::filesystem::exists(path("elsewhere")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("dst")));
}

TEST_F(FileTest, RenameOfASequentialFileIsNotCopied)
{
    // Copying a pipe would drain its data and not move the pipe itself. Once the native rename
    // fails, refusing is the only sound result.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    static const VelaPrivate::ZvSystemCalls calls = crossDeviceCalls();
    VelaPrivate::setSystemCallsForTesting(&calls);
    ZvFile file(qs(path("fifo")));
    ASSERT_TRUE(file.exists());
    // Opening a fifo read-write does not block; it makes the engine know it is sequential.
    ASSERT_TRUE(file.open(IO::ReadWrite));
    file.close();
    EXPECT_FALSE(file.rename(qs(path("dst"))));
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_EQ(toStd(file.errorString()), "Will not rename sequential file using block copy");
}

// An existing destination is refused and both files keep their content. A source that cannot be
// opened is named in the error text, and a file without a name gives a warning.
TEST_F(FileTest, CopyChecks)
{
    writeFile(path("a"), "A");
    writeFile(path("b"), "B");
    ZvFile file(qs(path("a")));
    EXPECT_FALSE(file.copy(qs(path("b"))));
    EXPECT_EQ(file.error(), ZvFileDevice::CopyError);
    EXPECT_EQ(toStd(file.errorString()), "Destination file exists");
    EXPECT_EQ(readFile(path("a")), "A");
    EXPECT_EQ(readFile(path("b")), "B");

    ZvFile missing(qs(path("missing")));
    EXPECT_FALSE(missing.copy(qs(path("c"))));
    EXPECT_EQ(missing.error(), ZvFileDevice::CopyError);
    EXPECT_EQ(toStd(missing.errorString()), "Cannot open " + path("missing") + " for input");

    ZvFile unnamed;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unnamed.copy(qs(path("c"))));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFile::copy: Empty or null file name\n");
}

// ---- copying through a temporary file ----

// Makes whole-file cloning fail so that copies go block by block.
VelaPrivate::ZvSystemCalls noCloneCalls()
{
    VelaPrivate::ZvSystemCalls calls = VelaPrivate::realSystemCalls();
    // Cloning and sendfile() are shortcuts that let the kernel copy the data. With both refused,
    // the copy has to read and write the blocks itself.
    calls.ioctlFiclone = [](int, int) {
        errno = EOPNOTSUPP;
        return -1;
    };
    calls.sendfile = [](int, int, off_t *, size_t) {
        errno = EINVAL;
        return ssize_t(-1);
    };
    return calls;
}

// Sorted, because a directory iterator promises no order and the callers compare whole lists.
std::vector<std::string> dirEntries(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Running numbers make the blocks differ from each other, so a lost, repeated or swapped block
// changes the content. The last number may be cut to reach the exact size, and size 0 gives an
// empty string.
std::string bigContent(size_t size)
{
    std::string content;
    for (size_t i = 0; content.size() < size; ++i)
        content += std::to_string(i) + ",";
    content.resize(size);
    return content;
}

// Points the system temporary directory elsewhere for one test.
class TempDirOverride
{
public:
    explicit TempDirOverride(const std::string &dir)
    {
        // The old value is copied before setenv() runs, as that call may invalidate the pointer
        // from getenv(). The flag tells an unset variable from an empty one.
        const char *old = std::getenv("TMPDIR");
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    // Puts back the old value, or removes the variable if there was none, also when a failed check
    // leaves the scope early.
    ~TempDirOverride()
    {
        if (hadOld)
            ::setenv("TMPDIR", oldValue.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    bool hadOld = false;
    std::string oldValue;
};

// The sizes cover a partial last block (10000), a length that ends on a block boundary (3 * 4096 =
// 12288), more than the 16384-byte write buffer (40000) and nothing at all. The modes differ so
// that a fixed default mode would be noticed.
TEST_F(FileTest, CopyThroughATemporaryFile)
{
    static const VelaPrivate::ZvSystemCalls blockCalls = noCloneCalls();
    struct Case {
        const char *label;
        bool clone;
        size_t size;
        mode_t mode;
    } cases[] = {
        { "cloned", true, 10000, 0640 },
        { "blocks", false, 10000, 0604 },
        { "exact blocks", false, 3 * 4096, 0600 },
        { "beyond the write buffer", false, 40000, 0644 },
        { "empty", false, 0, 0751 },
        { "empty cloned", true, 0, 0700 },
    };
    for (const Case &c : cases) {
        const std::string content = bigContent(c.size);
        writeFile(path("src"), content);
        ASSERT_EQ(::chmod(path("src").c_str(), c.mode), 0);
        // A null pointer selects the real calls, which leaves the shortcuts available.
        VelaPrivate::setSystemCallsForTesting(c.clone ? nullptr : &blockCalls);
        ZvFile file(qs(path("src")));
        EXPECT_TRUE(file.copy(qs(path("dst")))) << c.label << ": " << toStd(file.errorString());
        VelaPrivate::setSystemCallsForTesting(nullptr);
        EXPECT_EQ(file.error(), ZvFileDevice::NoError) << c.label;
        EXPECT_FALSE(file.isOpen()) << c.label;
        EXPECT_EQ(readFile(path("dst")), content) << c.label;
        struct stat st;
        ASSERT_EQ(::stat(path("dst").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.label;
        // With exactly these two names left, the temporary file has become the target or is gone.
        EXPECT_EQ(dirEntries(dir), (std::vector<std::string>{ "dst", "src" })) << c.label;
        std::filesystem::remove(path("dst"));
    }
    // The static form, with a relative target beside the working directory.
    writeFile(path("src"), "abc");
    const std::string oldCwd = std::filesystem::current_path().string();
    // The target "rel" has no directory part, so the temporary file and the final name have to
    // resolve against the working directory. That directory is shared by the process and is
    // restored right after the copy.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    EXPECT_TRUE(ZvFile::copy(qs("src"), qs("rel")));
    ASSERT_EQ(::chdir(oldCwd.c_str()), 0);
    EXPECT_EQ(readFile(path("rel")), "abc");
    EXPECT_EQ(dirEntries(dir), (std::vector<std::string>{ "rel", "src" }));
}

TEST_F(FileTest, FailedCopiesLeaveNoTemporaryFile)
{
    writeFile(path("src"), "content");
    std::filesystem::create_directory(path("tmp"));

    // The target's directory is missing: the copy is made in the system
    // temporary directory and cannot be moved into place.
    {
        // With the system temporary directory inside the test's own one, a leftover file would
        // show in the listing below.
        TempDirOverride tmp(path("tmp"));
        ZvFile file(qs(path("src")));
        EXPECT_FALSE(file.copy(qs(path("missing/dst"))));
        EXPECT_EQ(file.error(), ZvFileDevice::CopyError);
        EXPECT_EQ(toStd(file.errorString()), "Cannot create " + path("missing/dst") + " for output");
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(dirEntries(path("tmp")).empty());
    }
    // Neither directory can take a temporary file.
    {
        writeFile(path("notadir"), "");
        // A regular file stands in for the directory, so creating anything below it fails with
        // ENOTDIR, and that reason has to reach the error text.
        TempDirOverride tmp(path("notadir"));
        ZvFile file(qs(path("src")));
        EXPECT_FALSE(file.copy(qs(path("missing/dst"))));
        EXPECT_EQ(file.error(), ZvFileDevice::CopyError);
        EXPECT_EQ(toStd(file.errorString()), "Cannot open for output: " + toStd(ZvSystemError::stdString(ENOTDIR)));
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(dirEntries(dir), (std::vector<std::string>{ "notadir", "src", "tmp" }));
    EXPECT_TRUE(dirEntries(path("tmp")).empty());
}

TEST_F(FileTest, CopyWhoseWritesFailLeavesNothing)
{
    const std::string content = bigContent(40000);
    writeFile(path("src"), content);
    static const VelaPrivate::ZvSystemCalls blockCalls = noCloneCalls();

    // With 0 not even the first byte can be written, and 5000 stops within the first buffer. 20000
    // lets a full 16384-byte buffer through before a later write fails, so there is partial data
    // to clean up.
    for (size_t limit : { size_t(0), size_t(5000), size_t(20000) }) {
        // Writes beyond the limit fail with EFBIG once the signal is ignored.
        struct rlimit old;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default this signal ends the process. Once it is ignored, the write returns an error
        // that the copy can handle.
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard limit keeps its value, so the old soft limit
        // can be set again without special rights.
        small.rlim_cur = rlim_t(limit);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        VelaPrivate::setSystemCallsForTesting(&blockCalls);
        ZvFile file(qs(path("src")));
        // The result is kept and checked later, after the limit, the signal handler and the system
        // calls are restored. Output from a failing check is then not cut by the limit.
        const bool copied = file.copy(qs(path("dst")));
        VelaPrivate::setSystemCallsForTesting(nullptr);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(copied) << limit;
        EXPECT_EQ(file.error(), ZvFileDevice::CopyError) << limit;
        EXPECT_EQ(toStd(file.errorString()), "Failure to write block") << limit;
        EXPECT_FALSE(file.isOpen()) << limit;
        EXPECT_EQ(dirEntries(dir), std::vector<std::string>{ "src" }) << limit;
    }
}

// A source that ends before its size says (it shrank while being copied):
// the copy fails, the source is closed and nothing is left behind.
TEST_F(FileTest, CopyOfASourceThatEndsEarly)
{
    writeFile(path("src"), bigContent(10000));
    // The lambda is called on the spot, so the table is built once and stays constant afterwards.
    static const VelaPrivate::ZvSystemCalls calls = [] {
        VelaPrivate::ZvSystemCalls c = noCloneCalls();
        c.statx = [](int d, const char *p, int f, unsigned int m, struct statx *b) {
            const int result = VelaPrivate::realSystemCalls().statx(d, p, f, m, b);
            // The change is limited to regular files of exactly 10000 bytes, the size of the
            // source written above. The copy is told 10100 bytes, reads 10000 and then finds the
            // end too early.
            if (result == 0 && (b->stx_mode & S_IFMT) == S_IFREG && b->stx_size == 10000)
                b->stx_size += 100;
            return result;
        };
        return c;
    }();
    VelaPrivate::setSystemCallsForTesting(&calls);
    ZvFile file(qs(path("src")));
    EXPECT_FALSE(file.copy(qs(path("dst"))));
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.error(), ZvFileDevice::CopyError);
    EXPECT_EQ(toStd(file.errorString()), "Failure to read block");
    EXPECT_EQ(dirEntries(dir), std::vector<std::string>{ "src" });
}

// ---- renames that only change letter case ----

// Renames through the table, counted; chosen calls fail. A target listed in
// sameFileAs stands for a case-insensitive file system, on which the target
// names the source itself and so disappears when the source moves away.
struct CaseRenameFaults
{
    // Counts renames from 1. The replacement function cannot capture anything, since it is stored
    // in the table of plain calls, so its state lives in this global object.
    int calls = 0;
    // Each slot pairs a call number with the errno at the same index in failError. A value of -1
    // fails each call, and 0 matches none because the count is at least 1 when compared.
    int failCall[4] = {};
    int failError[4] = {};
    // Full path of the target, or empty when the file system should behave as it is.
    std::string sameFileAs;
} caseFaults;

VelaPrivate::ZvSystemCalls caseRenameCalls()
{
    VelaPrivate::ZvSystemCalls calls = VelaPrivate::realSystemCalls();
    calls.renameat2 = [](int da, const char *a, int db, const char *b, unsigned int flags) {
        // Counted before the comparison, so failed attempts are included in the total.
        ++caseFaults.calls;
        for (int i = 0; i < 4; ++i) {
            if (caseFaults.failCall[i] == caseFaults.calls || caseFaults.failCall[i] == -1) {
                errno = caseFaults.failError[i];
                return -1;
            }
        }
        // Removing the second link just before the real rename frees the target name. The first
        // step, to the temporary name, has a different target and does not trigger this.
        if (!caseFaults.sameFileAs.empty() && caseFaults.sameFileAs == b)
            ::unlink(b);
        return VelaPrivate::realSystemCalls().renameat2(da, a, db, b, flags);
    };
    return calls;
}

TEST_F(FileTest, CaseOnlyRenameGoesThroughATemporaryName)
{
    static const VelaPrivate::ZvSystemCalls calls = caseRenameCalls();
    writeFile(path("name"), "content");
    // A hard link gives both spellings the same inode, which is how one file looks under two
    // spellings on a case-insensitive file system.
    ASSERT_EQ(::link(path("name").c_str(), path("Name").c_str()), 0);
    // Clears the counter and the faults that an earlier test may have left in the global object.
    caseFaults = CaseRenameFaults();
    caseFaults.sameFileAs = path("Name");
    VelaPrivate::setSystemCallsForTesting(&calls);

    ZvFile file(qs(path("name")));
    ASSERT_TRUE(file.open(IO::ReadOnly));
    EXPECT_TRUE(file.rename(qs(path("Name")))) << toStd(file.errorString());
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_EQ(caseFaults.calls, 2); // source to temporary, temporary to target
    EXPECT_EQ(file.error(), ZvFileDevice::NoError);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(toStd(file.fileName()), path("Name"));
    EXPECT_EQ(dirEntries(dir), std::vector<std::string>{ "Name" });
    // Opening again without a new setFileName() shows that the object now refers to the target.
    ASSERT_TRUE(file.open(IO::ReadOnly));
    EXPECT_EQ(file.readAll(), ZvByteArray("content"));
}

// With no injected fault, three renames take place: to the temporary name, the failed move to the
// target, and the way back. When each attempt at a temporary name fails, the code gives up after
// 16. When the way back fails too, the content stays under the temporary name, and the error has
// to tell the user where.
TEST_F(FileTest, CaseOnlyRenameFailures)
{
    static const VelaPrivate::ZvSystemCalls calls = caseRenameCalls();
    struct Case {
        const char *label;
        int failCall[2];
        int failError[2];
        int renames;
        std::string text; // with @ for the temporary path
        bool temporaryLeft;
    } cases[] = {
        // On a case-sensitive file system the second name is another link:
        // moving onto it fails, and the source is put back.
        { "target still there", { 0, 0 }, { 0, 0 }, 3, "Error while renaming: File exists", false },
        { "no temporary name", { -1, 0 }, { EACCES, 0 }, 16, "Error while renaming: Permission denied", false },
        { "restore fails", { 2, 3 }, { EACCES, EPERM }, 3,
          "Error while renaming: Permission denied\nUnable to restore from @: Operation not permitted", true },
    };
    for (const Case &c : cases) {
        // A row can leave a temporary file behind, so the next one starts from an empty directory.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        writeFile(path("name"), "content");
        ASSERT_EQ(::link(path("name").c_str(), path("Name").c_str()), 0);
        caseFaults = CaseRenameFaults();
        // Fills two of the four slots. The others stay 0 and match no call.
        for (int i = 0; i < 2; ++i) {
            caseFaults.failCall[i] = c.failCall[i];
            caseFaults.failError[i] = c.failError[i];
        }
        VelaPrivate::setSystemCallsForTesting(&calls);
        ZvFile file(qs(path("name")));
        EXPECT_FALSE(file.rename(qs(path("Name")))) << c.label;
        VelaPrivate::setSystemCallsForTesting(nullptr);
        EXPECT_EQ(caseFaults.calls, c.renames) << c.label;
        EXPECT_EQ(file.error(), ZvFileDevice::RenameError) << c.label;
        EXPECT_EQ(toStd(file.fileName()), path("name")) << c.label;

        std::vector<std::string> names = dirEntries(dir);
        std::string text = c.text;
        if (c.temporaryLeft) {
            ASSERT_EQ(names.size(), 2u) << c.label;
            // Upper case sorts before lower case in byte order, so "Name" comes first in the list.
            EXPECT_EQ(names[0], "Name");
            EXPECT_EQ(names[1].rfind("name.", 0), 0u) << names[1];
            // Five characters of "name." and six generated ones make 11.
            EXPECT_EQ(names[1].size(), 11u) << names[1];
            EXPECT_EQ(readFile(path(names[1].c_str())), "content");
            // The generated name is known only now, so it is put into the expected text here.
            text.replace(text.find('@'), 1, path(names[1].c_str()));
        } else {
            EXPECT_EQ(names, (std::vector<std::string>{ "Name", "name" })) << c.label;
            EXPECT_EQ(readFile(path("name")), "content");
        }
        EXPECT_EQ(toStd(file.errorString()), text) << c.label;
    }
}

TEST_F(FileTest, Map)
{
    writeFile(path("f"), "mapped content");
    ZvFile file(qs(path("f")));
    // Mapping needs an open file; before that it returns null and records PermissionsError.
    EXPECT_EQ(file.map(0, 6), nullptr);
    EXPECT_EQ(file.error(), ZvFileDevice::PermissionsError);
    ASSERT_TRUE(file.open(IO::ReadOnly));
    // "mapped " takes seven bytes, so "content" starts at offset 7. The system maps from page
    // boundaries only, so the returned address has to be adjusted to the requested byte.
    uchar *address = file.map(7, 7);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(file.error(), ZvFileDevice::NoError);
    // The length is given because mapped data has no terminating zero to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(address), 7), "content");
}

TEST_F(FileTest, LinesAndAtEnd)
{
    writeFile(path("f"), "one\ntwo\nlast");
    ZvFile file(qs(path("f")));
    ASSERT_TRUE(file.open(IO::ReadOnly));
    EXPECT_EQ(toStd(ZvString::fromLatin1(file.readLine())), "one\n");
    EXPECT_EQ(toStd(ZvString::fromLatin1(file.readLine())), "two\n");
    // The last line has no newline. It still counts as unread data here, and is then returned as
    // it stands.
    EXPECT_FALSE(file.atEnd());
    EXPECT_EQ(toStd(ZvString::fromLatin1(file.readLine())), "last");
    EXPECT_TRUE(file.atEnd());
}

// ---- C streams and pipes ----

TEST(ZvFileStream, ReadsAPipeAsItFills)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE *in = fdopen(fds[0], "r");
    ASSERT_NE(in, nullptr);
    {
        ZvFile file;
        ASSERT_TRUE(file.open(in, IO::ReadOnly));
        EXPECT_TRUE(file.isSequential());
        std::thread writer([&] {
            // The delay lets the reader arrive at an empty pipe first, so the blocking path is
            // likely to be taken.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_EQ(write(fds[1], "first", 5), 5);
        });
        char buffer[64];
        // Blocks for the first byte, then takes what is waiting without
        // waiting for all 64.
        const zvint64 n = file.read(buffer, 64);
        // Joined before the next ASSERT, which may return from the test: destroying a thread that
        // is still joinable ends the program.
        writer.join();
        ASSERT_GE(n, 1);
        std::string got(buffer, size_t(n));
        // The first read may return fewer than five bytes, so the rest is collected until the word
        // is complete.
        while (got.size() < 5) {
            const zvint64 more = file.read(buffer, 64);
            ASSERT_GT(more, 0);
            got.append(buffer, size_t(more));
        }
        EXPECT_EQ(got, "first");
        // With the last write end closed, a read returns 0 at once and does not wait, and this is
        // what marks the end.
        close(fds[1]);
        EXPECT_EQ(file.read(buffer, 64), 0);
        EXPECT_TRUE(file.atEnd());
    }
    // The stream was not ours to close.
    EXPECT_NE(fcntl(fds[0], F_GETFD), -1);
    fclose(in);
}

TEST(ZvFileStream, WritesAPipe)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE *out = fdopen(fds[1], "w");
    ASSERT_NE(out, nullptr);
    {
        ZvFile file;
        ASSERT_TRUE(file.open(out, IO::WriteOnly));
        ASSERT_EQ(file.write("through", 7), 7);
    } // closing flushes the device and the C stream
    char buffer[16] = {};
    // The bytes must be in the pipe by now. The stream is still open, so if they were left in a
    // buffer, this read would wait forever.
    EXPECT_EQ(read(fds[0], buffer, sizeof(buffer)), 7);
    EXPECT_EQ(std::string(buffer), "through");
    fclose(out);
    close(fds[0]);
}

TEST_F(FileTest, StreamPositionIsTakenOver)
{
    writeFile(path("f"), "0123456789");
    FILE *fh = fopen(path("f").c_str(), "r");
    ASSERT_NE(fh, nullptr);
    ASSERT_EQ(fseek(fh, 4, SEEK_SET), 0);
    {
        ZvFile file;
        // The file has to start at the stream's logical position. The descriptor's own offset may
        // be elsewhere, because the C library reads ahead into its buffer.
        ASSERT_TRUE(file.open(fh, IO::ReadOnly));
        EXPECT_FALSE(file.isSequential());
        EXPECT_EQ(file.pos(), 4);
        char buffer[8] = {};
        // From position 4 the next three bytes of "0123456789" are "456".
        EXPECT_EQ(file.read(buffer, 3), 3);
        EXPECT_EQ(std::string(buffer), "456");
    }
    fclose(fh);
}

} // namespace
