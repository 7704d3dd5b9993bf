/*
 * Tests the store that numbers file names and reads, probes and writes the files behind those
 * numbers. The id tests show that the tables are shared by all store objects and last as long as
 * one holder remains. The fixture tests work in a temporary directory and turn a name into an id
 * before each read or write, while existence checks take the path itself. The write tests tell a
 * skipped write, a replaced file and a file written in place apart by time stamp, inode,
 * permissions and number of directory entries. Some failures are forced by swapping the system
 * call table, which must be put back afterwards.
 */
#include "library/cobblefilestore.h"

#include "dirtestutil.h"
#include "io/zvsystemcalls_p.h"
#include "kernel/zvsystemerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using dirtest::qs;
using dirtest::toStd;

TEST(CobbleFileStoreIds, NumberingAndLookup)
{
    {
        // The inner scope ends both store objects before the numbering is tried again below. Ids
        // count up from 1, which leaves 0 free to mean that there is no such file.
        CobbleFileStore store;
        EXPECT_EQ(store.idForFile(qs("/p/a.pro")), 1);
        EXPECT_EQ(store.idForFile(qs("/p/b.pro")), 2);
        EXPECT_EQ(store.idForFile(qs("/p/a.pro")), 1);
        EXPECT_EQ(store.idForFile(qs("/p/A.pro")), 3); // names compare exactly
        EXPECT_EQ(store.idForFile(qs("/p/new.pro"), CobbleFileStore::LookupOnly), 0);
        EXPECT_EQ(store.idForFile(qs("/p/b.pro"), CobbleFileStore::LookupOnly), 2);
        EXPECT_EQ(store.idForFile(qs("/p/c.pro")), 4); // the lookup created nothing

        EXPECT_EQ(toStd(store.fileForId(2)), "/p/b.pro");
        EXPECT_TRUE(store.fileForId(0).isEmpty());
        EXPECT_TRUE(store.fileForId(99).isEmpty());
        EXPECT_TRUE(store.fileForId(-1).isEmpty());

        // Another store object sees the same tables.
        CobbleFileStore other;
        EXPECT_EQ(other.idForFile(qs("/p/b.pro")), 2);
    }
    // The last holder is gone: ids start over.
    CobbleFileStore store;
    // This name had id 2 before; getting 1 now shows that the old tables were dropped.
    EXPECT_EQ(store.idForFile(qs("/p/b.pro")), 1);
    EXPECT_TRUE(store.fileForId(2).isEmpty());
}

TEST(CobbleFileStoreIds, AcquireKeepsTheTablesAlive)
{
    // Counts as a holder without a store object, so the ids outlive the store in the inner scope.
    // The matching release() drops the last hold and with it the tables.
    CobbleFileStore::acquire();
    {
        CobbleFileStore store;
        EXPECT_EQ(store.idForFile(qs("/q/one")), 1);
        EXPECT_EQ(store.idForFile(qs("/q/two")), 2);
    }
    EXPECT_EQ(CobbleFileStore::idForFile(qs("/q/two"), CobbleFileStore::LookupOnly), 2);
    CobbleFileStore::release();
    EXPECT_EQ(CobbleFileStore::idForFile(qs("/q/two"), CobbleFileStore::LookupOnly), 0);
}

class CobbleFileStoreTest : public dirtest::TempDirTest
{
protected:
    void TearDown() override
    {
        // A test that returns early on a failed assertion may leave its own table installed. Null
        // brings the real calls back before the base class cleans up.
        VelaPrivate::setSystemCallsForTesting(nullptr);
        TempDirTest::TearDown();
    }

    // Gives an unseen name a new id, so it also serves for files that do not exist yet.
    int id(const std::string &name) { return store.idForFile(qat(name)); }

    bool write(const std::string &name, const ZvString &contents, int flags = 0,
               ZvIODevice::OpenMode mode = ZvIODevice::WriteOnly | ZvIODevice::Truncate)
    {
        // Emptied first, so that a message found afterwards belongs to this write.
        error = ZvString();
        return store.writeFile(id(name), mode, flags, contents, &error);
    }

    mode_t modeOf(const std::string &name)
    {
        struct stat st;
        EXPECT_EQ(::stat(at(name).c_str(), &st), 0) << name;
        // The mask drops the file type and keeps the permission, set-id and sticky bits.
        return st.st_mode & 07777;
    }

    struct stat statOf(const std::string &name)
    {
        struct stat st = {};
        EXPECT_EQ(::stat(at(name).c_str(), &st), 0) << name;
        return st;
    }

    void setOldTime(const std::string &name)
    {
        // The second entry is the modification time. Its odd nanosecond part makes a rewrite
        // visible even to a check of the nanoseconds alone.
        struct timespec times[2] = { { 1000000000, 0 }, { 1000000000, 123456789 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, at(name).c_str(), times, 0), 0);
    }

    int entryCount(const std::string &dir)
    {
        // The iterator leaves out "." and ".." but counts hidden files, so a leftover temporary
        // file shows up.
        int n = 0;
        for (const auto &e : std::filesystem::directory_iterator(at(dir))) {
            ZV_UNUSED(e);
            ++n;
        }
        return n;
    }

    CobbleFileStore store;
    ZvString error;
};

TEST_F(CobbleFileStoreTest, Reads)
{
    // Each byte becomes one 16-bit unit, so c3 a9 gives two units and is not joined into one
    // character as UTF-8 would do. Strings with embedded zeros need an explicit length, or they
    // would end at the zero before reaching the file.
    struct Case {
        const char *label;
        std::string bytes;
        std::vector<ushort> units;
    } cases[] = {
        { "cut at the first zero", std::string("a\0b", 3), { 'a' } },
        { "bytes are Latin-1", "\xc3\xa9", { 0xc3, 0xa9 } },
        { "plain text", "x = 1\n", { 'x', ' ', '=', ' ', '1', '\n' } },
        { "empty file", "", {} },
        { "leading zero", std::string("\0abc", 4), {} },
        { "BOM later on is data", "a\xef\xbb\xbf", { 'a', 0xef, 0xbb, 0xbf } },
    };
    for (const Case &c : cases) {
        makeFile("f", c.bytes);
        // A non-empty start value proves that reading an empty file really clears the string.
        ZvString contents = qs("unset");
        ZvString errorText;
        ASSERT_EQ(store.readFile(id("f"), &contents, &errorText), CobbleFileStore::ReadSuccess) << c.label;
        // Stops here on a wrong size, which keeps the index into the expected units in range
        // below.
        ASSERT_EQ(contents.size(), int(c.units.size())) << c.label;
        for (int i = 0; i < contents.size(); ++i)
            EXPECT_EQ(contents.at(i).unicode(), c.units[size_t(i)]) << c.label << " unit " << i;
    }
}

TEST_F(CobbleFileStoreTest, ReadFailures)
{
    makeFile("bom", "\xef\xbb\xbfTEMPLATE = app\n");
    ZvString contents = qs("kept");
    ZvString errorText;
    // A byte order mark at the very start is refused, and a failed read leaves the caller's string
    // as it was.
    EXPECT_EQ(store.readFile(id("bom"), &contents, &errorText), CobbleFileStore::ReadFailed);
    EXPECT_EQ(toStd(errorText), "Unexpected UTF-8 BOM");
    EXPECT_EQ(toStd(contents), "kept");

    EXPECT_EQ(store.readFile(id("missing"), &contents, &errorText), CobbleFileStore::ReadMissing);
    EXPECT_EQ(toStd(errorText), "No such file or directory");
    // Id 0 stands for no file and gets the same answer as a name that is not on disk.
    EXPECT_EQ(store.readFile(0, &contents, &errorText), CobbleFileStore::ReadMissing);

    makeFile("locked", "secret", 0);
    // Root may read a file of mode 0, so the check is meaningful only without those rights.
    runWithoutRootRights([&] {
        errorText = ZvString();
        EXPECT_EQ(store.readFile(id("locked"), &contents, &errorText), CobbleFileStore::ReadFailed);
        EXPECT_EQ(toStd(errorText), toStd(ZvSystemError::stdString(EACCES)));
    });
}

TEST_F(CobbleFileStoreTest, FilesTooLargeForAStringAreRefusedUnread)
{
    // Sparse files: no disk space and, since they are refused by size, no memory.
    for (const off_t size : { off_t(CobbleFileStore::MaxReadableFileSize) + 1, off_t(3) << 30 }) {
        makeFile("huge", "");
        ASSERT_EQ(::truncate(at("huge").c_str(), size), 0);
        ZvString contents = qs("kept");
        ZvString errorText;
        EXPECT_EQ(store.readFile(id("huge"), &contents, &errorText), CobbleFileStore::ReadFailed) << size;
        EXPECT_EQ(toStd(errorText), "File too large");
        EXPECT_EQ(toStd(contents), "kept");
    }
}

TEST_F(CobbleFileStoreTest, Exists)
{
    makeFile("file");
    makeDir("dir");
    makeLink(at("file"), "link");
    // Links are followed and only regular files count, so a directory or a device gives false
    // although the path is there.
    EXPECT_TRUE(store.exists(qat("file")));
    EXPECT_TRUE(store.exists(qat("link")));
    EXPECT_FALSE(store.exists(qat("dir")));
    EXPECT_FALSE(store.exists(qat("missing")));
    EXPECT_FALSE(store.exists(ZvString()));
    EXPECT_FALSE(store.exists(qs("/dev/null")));
}

TEST_F(CobbleFileStoreTest, WritesLatin1)
{
    // Units up to 0xff are written as one byte. 0x100, the first one beyond, and 0x20ac each
    // become a question mark.
    ZvString text = qs("caf\xe9 ");
    text.append(ZvChar(ushort(0x20ac)));
    text.append(ZvChar(ushort(0x100)));
    text.append(ZvChar(ushort(0xff)));
    ASSERT_TRUE(write("out", text)) << toStd(error);
    EXPECT_EQ(filetest::readFile(at("out")), "caf\xe9 ??\xff");
}

TEST_F(CobbleFileStoreTest, UnchangedContentsAreNotRewritten)
{
    makeFile("same", "TARGET = x\n", 0755);
    setOldTime("same");
    const struct stat before = statOf("same");

    ASSERT_TRUE(write("same", qs("TARGET = x\n")));
    struct stat after = statOf("same");
    // The time and inode prove that the file was neither rewritten nor replaced. The permissions
    // can still be adjusted, because chmod does not touch the modification time.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(modeOf("same"), mode_t(0644)); // execute bits removed

    ASSERT_TRUE(write("same", qs("TARGET = x\n"), CobbleFileStore::StoreExecutable));
    after = statOf("same");
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(modeOf("same"), mode_t(0755)); // and added back
}

TEST_F(CobbleFileStoreTest, ChangedContentsKeepThePermissions)
{
    makeFile("changed", "old", 0640);
    ASSERT_TRUE(write("changed", qs("new")));
    EXPECT_EQ(filetest::readFile(at("changed")), "new");
    EXPECT_EQ(modeOf("changed"), mode_t(0640));

    ASSERT_TRUE(write("changed", qs("newer"), CobbleFileStore::StoreExecutable));
    // The flag adds all three execute bits to what is there: 0640 | 0111 = 0751.
    EXPECT_EQ(modeOf("changed"), mode_t(0751));

    // Without the flag, a changed file keeps what it has.
    ASSERT_TRUE(write("changed", qs("newest")));
    // This differs from a write with unchanged contents, which removes the execute bits when the
    // flag is absent.
    EXPECT_EQ(modeOf("changed"), mode_t(0751));
    EXPECT_EQ(entryCount("."), 1); // no temporary file left behind
}

TEST_F(CobbleFileStoreTest, NewFilesFollowTheUmask)
{
    // A plain file gets 0666 & ~027 = 0640. The executable one gets 0111 on top, giving 0751, so
    // the others' execute bit is set although the mask would clear it.
    const mode_t old = ::umask(027);
    const bool plain = write("plain", qs("x"));
    const bool exe = write("exe", qs("x"), CobbleFileStore::StoreExecutable);
    ::umask(old);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(exe);
    EXPECT_EQ(modeOf("plain"), mode_t(0640));
    EXPECT_EQ(modeOf("exe"), mode_t(0751));
}

TEST_F(CobbleFileStoreTest, AppendNeverCompares)
{
    // The file already holds exactly what is appended. A comparison as for plain writes would find
    // them equal and skip the write, leaving "x" instead of "xx".
    makeFile("log", "x");
    setOldTime("log");
    ASSERT_TRUE(write("log", qs("x"), 0, ZvIODevice::Append));
    EXPECT_EQ(filetest::readFile(at("log")), "xx");
    EXPECT_NE(statOf("log").st_mtim.tv_sec, 1000000000);
    ASSERT_TRUE(write("fresh", qs("y"), CobbleFileStore::StoreExecutable, ZvIODevice::Append));
    EXPECT_EQ(filetest::readFile(at("fresh")), "y");
    // Only the execute bits are compared, since the others depend on the umask of the test run.
    EXPECT_EQ(modeOf("fresh") & 0111, mode_t(0111));
}

TEST_F(CobbleFileStoreTest, CreatesTheDirectoryChain)
{
    ASSERT_TRUE(write("a/b/c/.cobble.cache", qs("x = 1\n"))) << toStd(error);
    EXPECT_EQ(filetest::readFile(at("a/b/c/.cobble.cache")), "x = 1\n");

    // A relative name is made against the current directory.
    ZvString errorText;
    // Passes only while the current directory is the fixture's root, as the check below looks for
    // the file there.
    ASSERT_TRUE(store.writeFile(store.idForFile(qs("rel/dir/f")), ZvIODevice::WriteOnly, 0, qs("r"), &errorText));
    EXPECT_EQ(filetest::readFile(at("rel/dir/f")), "r");

    makeFile("blocker", "keep");
    // A regular file in the middle of the path cannot become a directory. The write must fail
    // without removing or changing that file.
    EXPECT_FALSE(write("blocker/sub/f", qs("x")));
    EXPECT_EQ(toStd(error), "Cannot create parent directory");
    EXPECT_EQ(filetest::readFile(at("blocker")), "keep");
}

TEST_F(CobbleFileStoreTest, WritesThroughSymbolicLinks)
{
    makeDir("real");
    makeFile("real/target", "old", 0600);
    makeLink(at("real/target"), "link");
    ASSERT_TRUE(write("link", qs("new"))) << toStd(error);
    struct stat st;
    // lstat() looks at the link itself, whereas statOf() would follow it and could not tell
    // whether the link was replaced by a file.
    ASSERT_EQ(::lstat(at("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(filetest::readFile(at("real/target")), "new");
    EXPECT_EQ(modeOf("real/target"), mode_t(0600));
}

TEST_F(CobbleFileStoreTest, DevicesAreWrittenInPlace)
{
    ZvString errorText;
    // A device must not be swapped for a new file: in a run as root, a rename over the path would
    // leave a regular file in its place.
    EXPECT_TRUE(store.writeFile(store.idForFile(qs("/dev/null")), ZvIODevice::WriteOnly, 0, qs("x"), &errorText))
        << toStd(errorText);
}

// A writable file whose directory takes no new entries is written in place;
// a new file there cannot be made.
TEST_F(CobbleFileStoreTest, ReadOnlyDirectoryWritesTheFileInPlace)
{
    makeDir("ro");
    makeFile("ro/Makefile", "old contents", 0644);
    ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
    // The inode is kept for later: the same number after the write shows that the contents went
    // into the existing file.
    const ino_t inode = statOf("ro/Makefile").st_ino;
    runWithoutRootRights([&] {
        EXPECT_TRUE(write("ro/Makefile", qs("new contents"))) << toStd(error);
        EXPECT_FALSE(write("ro/new", qs("x")));
        EXPECT_EQ(toStd(error), toStd(ZvSystemError::stdString(EACCES)));
    });
    EXPECT_EQ(filetest::readFile(at("ro/Makefile")), "new contents");
    EXPECT_EQ(statOf("ro/Makefile").st_ino, inode);
    EXPECT_EQ(entryCount("ro"), 1);
}

// Replacing never cuts a hard link off, and root leaves a user's file the user's.
TEST_F(CobbleFileStoreTest, ChangedContentsKeepLinksAndOwner)
{
    makeFile("Makefile", "old contents", 0644);
    // Both names share one inode. Renaming a new file over the first name would leave the second
    // with the old contents.
    ASSERT_EQ(::link(at("Makefile").c_str(), at("other").c_str()), 0);
    ASSERT_TRUE(write("Makefile", qs("new contents"))) << toStd(error);
    EXPECT_EQ(filetest::readFile(at("other")), "new contents");

    if (!isRoot())
        return; // only root can hand a file to another user
    makeFile("user.pro", "old", 0600);
    ASSERT_EQ(::chown(at("user.pro").c_str(), filetest::ordinaryUser, filetest::ordinaryUser), 0);
    // A replacement made by root would belong to root unless the owner were carried over, and with
    // mode 0600 the user could then no longer open it.
    ASSERT_TRUE(write("user.pro", qs("new"))) << toStd(error);
    const struct stat st = statOf("user.pro");
    EXPECT_EQ(st.st_uid, filetest::ordinaryUser);
    EXPECT_EQ(st.st_gid, gid_t(filetest::ordinaryUser));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
}

TEST_F(CobbleFileStoreTest, ReadOnlyFileIsNotReplaced)
{
    // The directory itself is writable, so a rename would succeed even over a read-only file. The
    // store has to respect the file's own permissions and refuse.
    makeFile("locked", "old contents", 0444);
    runWithoutRootRights([&] {
        EXPECT_FALSE(write("locked", qs("new contents")));
        EXPECT_EQ(toStd(error), toStd(ZvSystemError::stdString(EACCES)));
    });
    EXPECT_EQ(filetest::readFile(at("locked")), "old contents");
}

TEST_F(CobbleFileStoreTest, FailedRenameKeepsTheOldFile)
{
    makeDir("d");
    makeFile("d/Makefile", "old contents", 0644);
    static VelaPrivate::ZvSystemCalls calls;
    // Starts from a copy of the real table, so everything except rename() works as usual and the
    // write gets as far as its last step.
    calls = VelaPrivate::realSystemCalls();
    calls.rename = [](const char *, const char *) {
        errno = EIO;
        return -1;
    };
    VelaPrivate::setSystemCallsForTesting(&calls);
    const bool ok = write("d/Makefile", qs("new contents"));
    // Put back before the checks, so that these run on the real calls.
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(toStd(error), toStd(ZvSystemError::stdString(EIO)));
    EXPECT_EQ(filetest::readFile(at("d/Makefile")), "old contents");
    EXPECT_EQ(entryCount("d"), 1); // the temporary file is gone again
}

TEST_F(CobbleFileStoreTest, FailedTemporaryFileKeepsTheOldFile)
{
    // As in a directory the user may not write to, even as root.
    makeFile("Makefile", "old contents", 0644);
    static VelaPrivate::ZvSystemCalls calls;
    calls = VelaPrivate::realSystemCalls();
    calls.open = [](const char *path, int flags, mode_t mode) {
        // O_TMPFILE shares a bit with O_DIRECTORY, so all its bits are compared; a simple bit test
        // would also catch opening a directory. Both ways of making a new file fail here, while
        // other opens go through.
        if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EACCES;
            return -1;
        }
        return VelaPrivate::realSystemCalls().open(path, flags, mode);
    };
    VelaPrivate::setSystemCallsForTesting(&calls);
    const bool ok = write("Makefile", qs("new contents"));
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(toStd(error), toStd(ZvSystemError::stdString(EACCES)));
    EXPECT_EQ(filetest::readFile(at("Makefile")), "old contents");
    EXPECT_EQ(entryCount("."), 1);
}

TEST_F(CobbleFileStoreTest, UnknownIdFailsQuietly)
{
    ZvString errorText;
    // Id 0 has no name and therefore no directory to create, so the error is the one for a failed
    // parent directory and nothing appears on disk.
    EXPECT_FALSE(store.writeFile(0, ZvIODevice::WriteOnly, 0, qs("x"), &errorText));
    EXPECT_EQ(toStd(errorText), "Cannot create parent directory");
    EXPECT_EQ(entryCount("."), 0);
}

TEST_F(CobbleFileStoreTest, OpenFailureReportsTheDeviceError)
{
    makeDir("adir");
    EXPECT_FALSE(write("adir", qs("x")));
    // Only the presence of a message is checked, not its wording. The directory in the way must
    // survive the attempt.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(std::filesystem::is_directory(at("adir")));
}

} // namespace
