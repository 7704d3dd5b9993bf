#include "io/zvreplacingwriter.h"
#include "io/zvsystemcalls_p.h"
#include "kernel/zvsystemerror.h"

#include "dirtestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <grp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

using filetest::readFile;
using VelaPrivate::realSystemCalls;
using VelaPrivate::ZvSystemCalls;

// One injected failure of a call the writer makes; 0 passes calls through.
struct Injected
{
    int renameError = 0;
    int fchownError = 0;
    int fsyncError = 0;
    int unnamedError = 0;   // opening an unnamed temporary (O_TMPFILE)
    int linkatError = 0;    // naming it
    bool appendOnly = false; // the directory's flags say append-only
    // In-place writes: the reservation claims success without reserving
    // anything (as on a file system that must copy what it overwrites),
    // and one ftruncate or one fsync fails (the next ones pass).
    bool fallocateReservesNothing = false;
    int ftruncateOnce = 0;
    int fsyncOnce = 0;
} injected;

const ZvSystemCalls &faultyCalls()
{
    static const ZvSystemCalls calls = [] {
        ZvSystemCalls c = realSystemCalls();
        c.rename = [](const char *a, const char *b) {
            if (injected.renameError) {
                errno = injected.renameError;
                return -1;
            }
            return realSystemCalls().rename(a, b);
        };
        c.fchown = [](int fd, uid_t owner, gid_t group) {
            if (injected.fchownError) {
                errno = injected.fchownError;
                return -1;
            }
            return realSystemCalls().fchown(fd, owner, group);
        };
        c.open = [](const char *path, int flags, mode_t mode) {
            if (injected.unnamedError && (flags & O_TMPFILE) == O_TMPFILE) {
                errno = injected.unnamedError;
                return -1;
            }
            return realSystemCalls().open(path, flags, mode);
        };
        c.linkat = [](int oldDir, const char *oldPath, int newDir, const char *newPath, int flags) {
            if (injected.linkatError) {
                errno = injected.linkatError;
                return -1;
            }
            return realSystemCalls().linkat(oldDir, oldPath, newDir, newPath, flags);
        };
        c.ioctlGetFlags = [](int fd, int *flags) {
            if (injected.appendOnly) {
                *flags = FS_APPEND_FL;
                return 0;
            }
            return realSystemCalls().ioctlGetFlags(fd, flags);
        };
        c.fsync = [](int fd) {
            if (injected.fsyncError || injected.fsyncOnce) {
                errno = injected.fsyncError ? injected.fsyncError : injected.fsyncOnce;
                injected.fsyncOnce = 0;
                return -1;
            }
            return realSystemCalls().fsync(fd);
        };
        c.ftruncate = [](int fd, off_t length) {
            if (injected.ftruncateOnce) {
                errno = injected.ftruncateOnce;
                injected.ftruncateOnce = 0;
                return -1;
            }
            return realSystemCalls().ftruncate(fd, length);
        };
        c.posixFallocate = [](int fd, off_t offset, off_t length) {
            if (injected.fallocateReservesNothing)
                return 0;
            return realSystemCalls().posixFallocate(fd, offset, length);
        };
        return c;
    }();
    return calls;
}

class ReplacingWriterTest : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        injected = Injected();
        VelaPrivate::setSystemCallsForTesting(&faultyCalls());
    }
    void TearDown() override
    {
        VelaPrivate::setSystemCallsForTesting(nullptr);
        TempDirTest::TearDown();
    }

    // Writes through a fresh writer; error holds its text afterwards. With
    // inParts the contents go as three parts: the first byte, nothing, the
    // rest.
    bool write(const std::string &name, const std::string &contents)
    {
        ZvReplacingWriter writer(name.front() == '/' ? filetest::qs(name) : qat(name));
        bool ok;
        if (streamed) {
            ok = stream(writer, name, contents);
        } else if (inParts && !contents.empty()) {
            const ZvByteArray parts[] = { ZvByteArray(contents.data(), 1), ZvByteArray(),
                                          ZvByteArray(contents.data() + 1, zvsizetype(contents.size() - 1)) };
            ok = writer.write(parts, 3);
        } else {
            ok = writer.write(ZvByteArray(contents.data(), zvsizetype(contents.size())));
        }
        error = dirtest::toStd(writer.errorString());
        return ok;
    }

    // Streams contents in pieces (the first byte, nothing, the rest in
    // pieces of 4,099) and commits. Before the commit nothing new is named
    // beside the target, whatever way the writer takes.
    bool stream(ZvReplacingWriter &writer, const std::string &name, const std::string &contents)
    {
        const std::string dir = name.find('/') == std::string::npos ? "." : name.substr(0, name.rfind('/'));
        const bool listed = std::filesystem::is_directory(at(dir));
        const std::vector<std::string> before = listed ? entries(dir) : std::vector<std::string>();
        writer.open();
        bool appended = true;
        size_t done = 0;
        for (size_t piece : { size_t(1), size_t(0) }) {
            piece = std::min(piece, contents.size() - done);
            appended = writer.append(contents.data() + done, zvint64(piece)) && appended;
            done += piece;
        }
        while (done < contents.size()) {
            const size_t piece = std::min(size_t(4099), contents.size() - done);
            appended = writer.append(contents.data() + done, zvint64(piece)) && appended;
            done += piece;
        }
        if (listed) {
            EXPECT_EQ(entries(dir), before) << "named before the commit";
        }
        const bool ok = writer.commit();
        EXPECT_TRUE(appended || !ok) << "a failed append must fail the commit";
        return ok;
    }

    struct stat statOf(const std::string &name) const
    {
        struct stat st = {};
        EXPECT_EQ(::stat(at(name).c_str(), &st), 0) << name;
        return st;
    }

    std::vector<std::string> entries(const std::string &dir = ".") const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(at(dir)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string error;
    bool inParts = false;
    bool streamed = false; // open, append, commit
};

// Where the new contents go: through a temporary file that replaces the
// target (a new inode), or into the target itself (the same inode). Either
// way the target ends up with the new contents, its mode and nothing else
// in its directory.
TEST_F(ReplacingWriterTest, ReplacesOrWritesInPlace)
{
    struct Case {
        const char *label;
        std::function<void()> setUp; // makes "d/f"
        bool withoutRootRights;
        bool inPlace;
    } cases[] = {
        { "plain file", [] {}, false, false },
        { "plain file, ordinary user", [] {}, true, false },
        { "directory refuses new entries",
          [&] { ASSERT_EQ(::chmod(at("d").c_str(), 0555), 0); }, true, true },
        { "rename refused (EACCES)", [] { injected.renameError = EACCES; }, false, true },
        { "rename refused (EPERM)", [] { injected.renameError = EPERM; }, false, true },
        { "hard link", [&] { ASSERT_EQ(::link(at("d/f").c_str(), at("other").c_str()), 0); },
          false, true },
        { "no unnamed temporary: named one", [] { injected.unnamedError = EOPNOTSUPP; }, false, false },
        { "unnamed temporary cannot be named: named one", [] { injected.linkatError = ENOENT; }, false, false },
        { "unnamed temporary refused", [] { injected.linkatError = EPERM; }, false, true },
        { "append-only directory", [] { injected.appendOnly = true; }, false, true },
    };
    for (int mode = 0; mode < 3; ++mode)
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        inParts = mode == 1;
        streamed = mode == 2;
        SCOPED_TRACE(streamed ? "streamed" : inParts ? "in parts" : "whole");
        std::filesystem::remove_all(at("d"));
        std::filesystem::remove(at("other"));
        makeDir("d");
        makeFile("d/f", "old contents that are longer", 0640);
        injected = Injected();
        c.setUp();
        const struct stat before = statOf("d/f");
        auto check = [&] {
            EXPECT_TRUE(write("d/f", "new")) << error;
            EXPECT_EQ(readFile(at("d/f")), "new");
            return !testing::Test::HasFailure();
        };
        if (c.withoutRootRights)
            runWithoutRootRights([&] { check(); });
        else
            check();
        const struct stat after = statOf("d/f");
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
        EXPECT_EQ(after.st_mode & 07777, mode_t(before.st_mode & 07777));
        EXPECT_EQ(entries("d"), std::vector<std::string>{ "f" });
        if (std::filesystem::exists(at("other"))) {
            EXPECT_EQ(readFile(at("other")), "new"); // both names see it
        }
    }
}

TEST_F(ReplacingWriterTest, NewFilesTakeTheirMode)
{
    for (int mode = 0; mode < 2; ++mode) {
        streamed = mode == 1;
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        std::filesystem::remove(at("plain"));
        std::filesystem::remove(at("chosen"));
        const mode_t oldMask = ::umask(027);
        EXPECT_TRUE(write("plain", "x")) << error;
        {
            ZvReplacingWriter writer(qat("chosen"));
            writer.setNewFilePermissions(ZvFileDevice::ReadOwner | ZvFileDevice::WriteOwner | ZvFileDevice::ReadUser
                                         | ZvFileDevice::WriteUser | ZvFileDevice::ReadOther);
            EXPECT_TRUE(streamed ? stream(writer, "chosen", "y") : writer.write("y"));
        }
        ::umask(oldMask);
        EXPECT_EQ(statOf("plain").st_mode & 07777, mode_t(0640));
        EXPECT_EQ(statOf("chosen").st_mode & 07777, mode_t(0604));
        EXPECT_EQ(readFile(at("chosen")), "y");
        EXPECT_EQ(entries(), (std::vector<std::string>{ "chosen", "plain" }));
    }
}

TEST_F(ReplacingWriterTest, SymbolicLinks)
{
    for (int mode = 0; mode < 2; ++mode) {
    streamed = mode == 1;
    SCOPED_TRACE(streamed ? "streamed" : "whole");
    std::filesystem::remove_all(at("real"));
    std::filesystem::remove(at("link"));
    std::filesystem::remove(at("dangling"));
    makeDir("real");
    makeFile("real/target", "old", 0600);
    makeLink(at("real/target"), "link");
    EXPECT_TRUE(write("link", "new")) << error;
    struct stat st;
    ASSERT_EQ(::lstat(at("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(at("real/target")), "new");
    EXPECT_EQ(statOf("real/target").st_mode & 07777, mode_t(0600));
    EXPECT_EQ(entries("real"), std::vector<std::string>{ "target" });

    // A link to nothing is written through: what it points to is made.
    makeLink(at("real/made"), "dangling");
    EXPECT_TRUE(write("dangling", "fresh")) << error;
    ASSERT_EQ(::lstat(at("dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(at("real/made")), "fresh");
    }
}

// Run as root on a user's file, the replaced file is still the user's.
TEST_F(ReplacingWriterTest, RootKeepsTheOwnerGroupAndMode)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to own a file for another user";
    makeFile("settings.conf", "old", 0600);
    ASSERT_EQ(::chown(at("settings.conf").c_str(), filetest::ordinaryUser, filetest::ordinaryUser), 0);
    const struct stat before = statOf("settings.conf");
    EXPECT_TRUE(write("settings.conf", "new")) << error;
    const struct stat after = statOf("settings.conf");
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, filetest::ordinaryUser);
    EXPECT_EQ(after.st_gid, gid_t(filetest::ordinaryUser));
    EXPECT_EQ(after.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(readFile(at("settings.conf")), "new");

    // An owner that cannot be given to the temporary file: in place.
    injected.fchownError = EPERM;
    EXPECT_TRUE(write("settings.conf", "newer")) << error;
    EXPECT_EQ(statOf("settings.conf").st_ino, after.st_ino);
    EXPECT_EQ(statOf("settings.conf").st_uid, filetest::ordinaryUser);
    EXPECT_EQ(readFile(at("settings.conf")), "newer");
    EXPECT_EQ(entries(), std::vector<std::string>{ "settings.conf" });
}

// A shared sticky directory (as /tmp): an ordinary user may write another
// user's file there but neither replace it nor give a new file its owner.
TEST_F(ReplacingWriterTest, StickyDirectoryOfAnotherUser)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to make a directory of another user";
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    makeDir("shared");
    ASSERT_EQ(::chmod(at("shared").c_str(), 01777), 0);
    makeFile("shared/f", "old", 0666);
    const struct stat before = statOf("shared/f");
    EXPECT_TRUE(filetest::runAsOrdinaryUser([&] {
        EXPECT_TRUE(write("shared/f", "new")) << error;
        return !testing::Test::HasFailure();
    }));
    const struct stat after = statOf("shared/f");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, uid_t(0));
    EXPECT_EQ(readFile(at("shared/f")), "new");
    EXPECT_EQ(entries("shared"), std::vector<std::string>{ "f" });
}

// Failures leave the old file whole and no temporary file, with the
// system's reason.
TEST_F(ReplacingWriterTest, FailuresKeepTheOldFile)
{
    struct Case {
        const char *label;
        Injected faults;
        int error;
    } cases[] = {
        { "rename fails", { EIO, 0, 0 }, EIO },
        { "sync fails", { 0, 0, EIO }, EIO },
        { "rename fails, disk full", { ENOSPC, 0, 0 }, ENOSPC },
    };
    for (int mode = 0; mode < 2; ++mode)
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        streamed = mode == 1;
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        makeFile("f", "old contents", 0644);
        injected = c.faults;
        EXPECT_FALSE(write("f", "new contents"));
        injected = Injected();
        EXPECT_EQ(error, dirtest::toStd(ZvSystemError::stdString(c.error)));
        EXPECT_EQ(readFile(at("f")), "old contents");
        EXPECT_EQ(entries(), std::vector<std::string>{ "f" });
    }

    makeDir("adir");
    makeDir("ro");
    ASSERT_EQ(::chmod(at("ro").c_str(), 0555), 0);
    for (int mode = 0; mode < 2; ++mode) {
        streamed = mode == 1;
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        EXPECT_FALSE(write("adir", "x"));
        EXPECT_EQ(error, dirtest::toStd(ZvSystemError::stdString(EISDIR)));

        // Neither a temporary file nor the file itself can be made.
        runWithoutRootRights([&] {
            EXPECT_FALSE(write("ro/new", "x"));
            EXPECT_EQ(error, dirtest::toStd(ZvSystemError::stdString(EACCES)));
        });
        EXPECT_TRUE(entries("ro").empty());
    }
}

// A full file system (a file-size limit in a child): through a temporary
// file the old file stays whole; in place it holds what the write got to.
TEST_F(ReplacingWriterTest, FullFileSystem)
{
    const std::string contents = std::string(10000, 'n');
    for (int mode = 0; mode < 3; ++mode) {
        streamed = mode > 0;
        // Streamed into an unnamed temporary, the write fails there, before
        // the file itself is touched; held (no unnamed files), as a whole.
        const bool unnamed = mode == 1;
        SCOPED_TRACE(mode == 0 ? "whole" : unnamed ? "streamed" : "streamed, held");
        injected = Injected();
        injected.unnamedError = mode == 2 ? EOPNOTSUPP : 0;
        std::filesystem::remove(at("second"));
        makeFile("f", "old contents", 0644);
        makeFile("linked", "old contents", 0644);
        ASSERT_EQ(::link(at("linked").c_str(), at("second").c_str()), 0);
        EXPECT_TRUE(filetest::runWithFileSizeLimit(5000, [&] {
            EXPECT_FALSE(write("f", contents));
            EXPECT_EQ(error, dirtest::toStd(ZvSystemError::stdString(EFBIG)));
            EXPECT_FALSE(write("linked", contents));
            EXPECT_EQ(error, dirtest::toStd(ZvSystemError::stdString(EFBIG)));
            return !testing::Test::HasFailure();
        }));
        EXPECT_EQ(readFile(at("f")), "old contents");
        EXPECT_EQ(readFile(at("second")), "old contents");
        EXPECT_EQ(entries(), (std::vector<std::string>{ "f", "linked", "second" }));
    }
}

// In place, the writes overwrite the old bytes: whatever fails after the
// first of them (a write, the cut to the new length, the sync), the file
// gets its old bytes and length back before the failure is reported.
TEST_F(ReplacingWriterTest, InPlaceFailuresPutTheOldBytesBack)
{
    const std::string old = "old contents, " + std::string(3000, 'o');
    struct Case {
        const char *label;
        std::string contents;
        bool sizeLimit;        // writes past 2,000 bytes fail (EFBIG)
        bool reservesNothing;  // the reservation claims room it did not make
        int ftruncateOnce;
        int fsyncOnce;
        int error;
    } cases[] = {
        { "a write fails part way", std::string(10000, 'n'), true, true, 0, 0, EFBIG },
        { "the reservation fails", std::string(10000, 'n'), true, false, 0, 0, EFBIG },
        { "the cut fails", "short", false, false, EIO, 0, EIO },
        { "the sync fails, longer", std::string(5000, 'n'), false, false, 0, EIO, EIO },
        { "the sync fails, shorter", "short", false, false, 0, ENOSPC, ENOSPC },
    };
    for (int mode = 0; mode < 2; ++mode)
    for (const Case &c : cases) {
        streamed = mode == 1;
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        SCOPED_TRACE(c.label);
        std::filesystem::remove(at("second"));
        makeFile("linked", old, 0644);
        ASSERT_EQ(::link(at("linked").c_str(), at("second").c_str()), 0);
        injected = Injected();
        injected.fallocateReservesNothing = c.reservesNothing;
        injected.ftruncateOnce = c.ftruncateOnce;
        injected.fsyncOnce = c.fsyncOnce;
        const auto attempt = [&] {
            EXPECT_FALSE(write("linked", c.contents));
            EXPECT_EQ(error, dirtest::toStd(ZvSystemError::stdString(c.error)));
            return !testing::Test::HasFailure();
        };
        if (c.sizeLimit)
            EXPECT_TRUE(filetest::runWithFileSizeLimit(2000 + old.size(), attempt));
        else
            attempt();
        injected = Injected();
        EXPECT_EQ(readFile(at("second")), old);
        EXPECT_EQ(statOf("second").st_nlink, nlink_t(2));
        EXPECT_EQ(entries(), (std::vector<std::string>{ "linked", "second" }));
    }
}

// A real full file system: a small tmpfs in a private mount namespace (a
// child, where the system permits one). A catalog-sized file written in
// place, through a second link or in a directory its user cannot write,
// is byte-identical after the failed write; the normal path too.
TEST_F(ReplacingWriterTest, FullTmpfsKeepsTheOldFile)
{
    std::fflush(nullptr);
    const std::string mountPoint = at("small");
    makeDir("small");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            ::_exit(77);
        std::string old;
        for (int i = 0; old.size() < 10600; ++i)
            old += "<message><source>text " + std::to_string(i) + "</source><translation>Text</translation></message>\n";
        const std::string fresh = std::string(30000, 'n');
        const std::string dir = mountPoint + "/";
        filetest::writeFile(dir + "linked.ts", old);
        filetest::writeFile(dir + "plain.ts", old);
        ::link((dir + "linked.ts").c_str(), (dir + "second.ts").c_str());
        ::mkdir((dir + "ro").c_str(), 0755);
        filetest::writeFile(dir + "ro/cat.ts", old);
        // Whatever room is left goes to a filler file.
        {
            const int fd = ::open((dir + "filler").c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string block(512, 'f');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
        }
        bool held = true;
        const auto check = [&](const char *label, const std::string &name, const std::string &reader) {
            ZvReplacingWriter writer(filetest::qs(dir + name));
            const bool wrote = writer.write(ZvByteArray(fresh.data(), zvsizetype(fresh.size())));
            const std::string why = filetest::toStd(writer.errorString());
            const bool same = filetest::readFile(dir + reader) == old;
            if (wrote || why != "No space left on device" || !same) {
                std::fprintf(stderr, "%s: wrote %d, error \"%s\", old bytes kept %d\n", label, int(wrote),
                             why.c_str(), int(same));
                held = false;
            }
        };
        check("second link", "linked.ts", "second.ts");
        check("normal path", "plain.ts", "plain.ts");
        // The reservation alone fails above; here the writes themselves run
        // out of room part way.
        injected.fallocateReservesNothing = true;
        check("second link, writes fail", "linked.ts", "second.ts");
        injected = Injected();
        // A directory the user cannot write: the file is theirs, its
        // directory root's.
        ::chown((dir + "ro/cat.ts").c_str(), filetest::ordinaryUser, filetest::ordinaryUser);
        ::chmod((dir + "ro").c_str(), 0555);
        ::chmod(root.c_str(), 0755);
        if (::geteuid() == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(filetest::ordinaryUser) == 0
            && ::setuid(filetest::ordinaryUser) == 0 && ::access((dir + "ro").c_str(), X_OK) == 0) {
            check("read-only directory", "ro/cat.ts", "ro/cat.ts");
            injected.fallocateReservesNothing = true;
            check("read-only directory, writes fail", "ro/cat.ts", "ro/cat.ts");
        }
        std::fflush(nullptr);
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace with a tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an in-place write on the full file system lost the old bytes";
}

// Names up to the longest one a directory takes: the temporary's name is
// the target's, shortened, plus the random part, unnamed or named alike.
TEST_F(ReplacingWriterTest, LongNames)
{
    const std::string accented = [] {
        std::string s;
        for (int i = 0; i < 125; ++i)
            s += "\xc3\xa9"; // two bytes each: 250 bytes
        return s;
    }();
    const std::string names[] = { std::string(250, 'n'), std::string(255, 'm'), std::string(248, 'k') + ".pro",
                                  accented, "x" + accented + "yz" };
    for (int mode = 0; mode < 4; ++mode)
    for (const std::string &name : names) {
        const bool named = mode & 1;
        streamed = mode & 2;
        SCOPED_TRACE(std::to_string(name.size()) + " bytes" + (named ? ", named temporary" : "")
                     + (streamed ? ", streamed" : ""));
        std::filesystem::remove_all(at("d"));
        makeDir("d");
        injected = Injected();
        injected.unnamedError = named ? EOPNOTSUPP : 0;
        EXPECT_TRUE(write("d/" + name, "first")) << error;
        EXPECT_TRUE(write("d/" + name, "second")) << error;
        EXPECT_EQ(readFile(at("d/" + name)), "second");
        EXPECT_EQ(entries("d"), std::vector<std::string>{ name });
    }
}

// Sets or clears a directory's append-only flag; false where the file
// system or the privileges refuse.
bool setAppendOnly(const std::string &dir, bool on)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd == -1)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// A directory that takes new names but lets none go (chattr +a): the file
// is written in place and nothing else is named there.
TEST_F(ReplacingWriterTest, AppendOnlyDirectory)
{
    makeDir("log");
    makeFile("log/f", "old contents that are longer", 0640);
    if (!setAppendOnly(at("log"), true))
        GTEST_SKIP() << "the file system or the privileges refuse the append-only flag";
    struct Clear
    {
        std::string dir;
        ~Clear() { setAppendOnly(dir, false); }
    } clear{ at("log") };
    const struct stat before = statOf("log/f");
    for (int mode = 0; mode < 4; ++mode) {
        const bool named = mode & 1;
        streamed = mode & 2;
        SCOPED_TRACE(std::string(named ? "named temporary" : "unnamed temporary") + (streamed ? ", streamed" : ""));
        injected.unnamedError = named ? EOPNOTSUPP : 0;
        const std::string text = std::string(named ? "newer" : "new") + (streamed ? " streamed" : "");
        EXPECT_TRUE(write("log/f", text)) << error;
        EXPECT_EQ(readFile(at("log/f")), text);
        EXPECT_EQ(statOf("log/f").st_ino, before.st_ino);
        EXPECT_EQ(entries("log"), std::vector<std::string>{ "f" });
    }
    // A new file is created in place too.
    EXPECT_TRUE(write("log/g", "made")) << error;
    EXPECT_EQ(readFile(at("log/g")), "made");
    EXPECT_EQ(entries("log"), (std::vector<std::string>{ "f", "g" }));
}

// A run ended by the file-size signal in the middle of its write leaves the
// old file whole and no temporary name, where the temporary is unnamed.
TEST_F(ReplacingWriterTest, KilledMidWriteLeavesNothingNamed)
{
    const int probe = ::open(root.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe == -1)
        GTEST_SKIP() << "the file system has no unnamed files";
    ::close(probe);
    for (int mode = 0; mode < 2; ++mode) {
    streamed = mode == 1;
    SCOPED_TRACE(streamed ? "streamed" : "whole");
    makeFile("f", "old contents", 0644);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small;
        if (::getrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(3);
        small.rlim_cur = 5000;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(3);
        write("f", std::string(10000, 'n'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readFile(at("f")), "old contents");
    EXPECT_EQ(entries(), std::vector<std::string>{ "f" });
    }
}

} // namespace

// Several files changed together: every temporary is written and synced
// before any is renamed; a writer given up before its commit leaves its
// old file and no temporary.
TEST_F(ReplacingWriterTest, TwoStepsChangeFilesTogether)
{
    makeFile("a", "old a", 0644);
    makeFile("b", "old b", 0600);
    {
        ZvReplacingWriter a(qat("a"));
        ZvReplacingWriter b(qat("b"));
        b.setSyncLater(true);
        ASSERT_TRUE(a.prepare(ZvByteArray("new a")));
        ASSERT_TRUE(b.prepare(ZvByteArray("new b")));
        EXPECT_TRUE(b.sync());
        EXPECT_FALSE(a.writesInPlace());
        // Nothing visible has changed yet.
        EXPECT_EQ(readFile(at("a")), "old a");
        EXPECT_EQ(readFile(at("b")), "old b");
        EXPECT_TRUE(a.commit());
        EXPECT_TRUE(b.commit());
        EXPECT_FALSE(a.commit()); // once only
    }
    EXPECT_EQ(readFile(at("a")), "new a");
    EXPECT_EQ(readFile(at("b")), "new b");
    EXPECT_EQ(statOf("b").st_mode & 07777, 0600u);
    EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));

    // A failure in the second prepare: the first is dropped unseen.
    {
        ZvReplacingWriter a(qat("a"));
        ZvReplacingWriter c(qat("missing/c"));
        ASSERT_TRUE(a.prepare(ZvByteArray("newer a")));
        EXPECT_FALSE(c.prepare(ZvByteArray("c")));
        EXPECT_EQ(dirtest::toStd(c.errorString()), dirtest::toStd(ZvSystemError::stdString(ENOENT)));
    }
    EXPECT_EQ(readFile(at("a")), "new a");
    EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));

    // A rename that fails at the commit is reported; the old file stays.
    {
        ZvReplacingWriter a(qat("a"));
        ASSERT_TRUE(a.prepare(ZvByteArray("newest a")));
        injected.renameError = EIO;
        EXPECT_FALSE(a.commit());
        injected = Injected();
        EXPECT_EQ(dirtest::toStd(a.errorString()), dirtest::toStd(ZvSystemError::stdString(EIO)));
    }
    EXPECT_EQ(readFile(at("a")), "new a");
    EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));

    // A sync put off until after the writes fails: nothing is renamed and
    // the temporary is gone.
    {
        ZvReplacingWriter a(qat("a"));
        a.setSyncLater(true);
        ASSERT_TRUE(a.prepare(ZvByteArray("unsynced a")));
        injected.fsyncError = EIO;
        EXPECT_FALSE(a.sync());
        injected = Injected();
        EXPECT_FALSE(a.commit());
        EXPECT_EQ(dirtest::toStd(a.errorString()), dirtest::toStd(ZvSystemError::stdString(EIO)));
    }
    EXPECT_EQ(readFile(at("a")), "new a");
    EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));

    // A file with a second link is written in place, at the commit.
    ASSERT_EQ(::link(at("a").c_str(), at("a2").c_str()), 0);
    {
        ZvReplacingWriter a(qat("a"));
        ASSERT_TRUE(a.prepare(ZvByteArray("in place")));
        EXPECT_TRUE(a.writesInPlace());
        EXPECT_EQ(readFile(at("a")), "new a");
        EXPECT_TRUE(a.commit());
    }
    EXPECT_EQ(readFile(at("a2")), "in place");
}

// The ways streamed contents reach the target.
struct StreamWay
{
    const char *label;
    Injected faults;
    bool link;    // the target has a second name: written in place
    bool inPlace; // the same inode afterwards
};

const StreamWay streamWays[] = {
    { "unnamed, renamed into place", {}, false, false },
    { "no unnamed temporary: held", { 0, 0, 0, EOPNOTSUPP }, false, false },
    { "unnamed cannot be named: copied to a named one", { 0, 0, 0, 0, ENOENT }, false, false },
    { "hard link: copied in place", {}, true, true },
    { "rename refused: copied in place", { EACCES }, false, true },
};

// Streamed contents of sizes about the writer's part and copy sizes, in
// random pieces, end up as the same bytes as the held ways give, whether
// the unnamed temporary is renamed into place, copied into a named one,
// copied into the file itself, or never made.
TEST_F(ReplacingWriterTest, StreamedAndHeldGiveTheSameBytes)
{
    const size_t sizes[] = { 0, 1, 65535, 65536, 65537, (1u << 20) - 1, 1u << 20, (3u << 20) + 5 };
    unsigned seed = 72;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const StreamWay &way : streamWays)
    for (size_t size : sizes) {
        SCOPED_TRACE(std::string(way.label) + ", " + std::to_string(size) + " bytes");
        std::string contents(size, '\0');
        for (char &c : contents)
            c = char(next() >> 16);
        injected = Injected();
        std::filesystem::remove(at("other"));
        makeFile("held", "old", 0640);
        ASSERT_TRUE(write("held", contents)) << error;
        makeFile("f", "old contents", 0640);
        if (way.link) {
            ASSERT_EQ(::link(at("f").c_str(), at("other").c_str()), 0);
        }
        const ino_t before = statOf("f").st_ino;
        injected = way.faults;
        {
            ZvReplacingWriter writer(qat("f"));
            writer.open();
            size_t done = 0;
            while (done < size) {
                const size_t piece = std::min(size - done, size_t(next() >> 8) % 200000);
                ASSERT_TRUE(writer.append(contents.data() + done, zvint64(piece)));
                done += piece;
            }
            EXPECT_TRUE(writer.commit()) << dirtest::toStd(writer.errorString());
        }
        injected = Injected();
        EXPECT_TRUE(readFile(at("f")) == contents);
        EXPECT_TRUE(readFile(at("held")) == contents);
        EXPECT_EQ(statOf("f").st_ino == before, way.inPlace);
        EXPECT_EQ(statOf("f").st_mode & 07777, mode_t(0640));
        EXPECT_EQ(entries(), way.link ? (std::vector<std::string>{ "f", "held", "other" })
                                      : (std::vector<std::string>{ "f", "held" }));
    }
}

// Bytes already streamed are replaced in place (the first ones, across the
// held parts' boundary and past the first writeback, the last ones), on
// every way to the target; a range outside what was appended is refused and
// leaves the writer as it was.
TEST_F(ReplacingWriterTest, StreamedBytesCanBeOverwritten)
{
    const size_t part = 1u << 20;
    struct Patch {
        size_t at;
        const char *bytes;
    };
    const size_t sizes[] = { 7, part + 5, 9 * part + 3 };
    for (const StreamWay &way : streamWays)
    for (size_t size : sizes) {
        SCOPED_TRACE(std::string(way.label) + ", " + std::to_string(size) + " bytes");
        std::string contents(size, '\0');
        for (size_t i = 0; i < size; ++i)
            contents[i] = char('a' + i % 23);
        std::vector<Patch> patches = { { 0, "HEAD" }, { size - 3, "END" } };
        if (size > part)
            patches.push_back({ part - 2, "SPAN" });
        if (size > 5 * part)
            patches.push_back({ 5 * part, "LATE" });
        injected = Injected();
        std::filesystem::remove(at("other"));
        makeFile("f", "old contents", 0640);
        if (way.link) {
            ASSERT_EQ(::link(at("f").c_str(), at("other").c_str()), 0);
        }
        injected = way.faults;
        std::string expected = contents;
        {
            ZvReplacingWriter writer(qat("f"));
            writer.open();
            for (size_t done = 0; done < size; done += std::min(size - done, size_t(300000)))
                ASSERT_TRUE(writer.append(contents.data() + done, zvint64(std::min(size - done, size_t(300000)))));
            for (const Patch &p : patches) {
                const size_t n = std::strlen(p.bytes);
                ASSERT_TRUE(writer.overwrite(zvint64(p.at), p.bytes, zvint64(n)));
                expected.replace(p.at, n, p.bytes);
            }
            EXPECT_FALSE(writer.overwrite(zvint64(size) - 1, "xy", 2));
            EXPECT_FALSE(writer.overwrite(-1, "x", 1));
            EXPECT_TRUE(writer.overwrite(zvint64(size), "", 0));
            EXPECT_TRUE(writer.commit()) << dirtest::toStd(writer.errorString());
            EXPECT_FALSE(writer.overwrite(0, "x", 1)); // committed: nothing open to change
        }
        injected = Injected();
        EXPECT_TRUE(readFile(at("f")) == expected);
        EXPECT_EQ(entries(), way.link ? (std::vector<std::string>{ "f", "other" }) : (std::vector<std::string>{ "f" }));
    }
}

// Streamed in two steps beside a held companion; a streamed writer given up
// before its commit leaves the old file and nothing else; appends after a
// failed write are refused and the failure is what prepare reports.
TEST_F(ReplacingWriterTest, StreamedInTwoSteps)
{
    makeFile("a", "old a", 0644);
    makeFile("b", "old b", 0600);
    {
        ZvReplacingWriter a(qat("a"));
        ZvReplacingWriter b(qat("b"));
        a.open();
        ASSERT_TRUE(a.append("new ", 4));
        ASSERT_TRUE(b.prepare(ZvByteArray("new b")));
        ASSERT_TRUE(a.append("a", 1));
        ASSERT_TRUE(a.prepare());
        EXPECT_FALSE(a.prepare()); // once only
        EXPECT_EQ(readFile(at("a")), "old a");
        EXPECT_TRUE(a.commit());
        EXPECT_TRUE(b.commit());
    }
    EXPECT_EQ(readFile(at("a")), "new a");
    EXPECT_EQ(readFile(at("b")), "new b");
    EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));

    for (int named = 0; named < 2; ++named) {
        SCOPED_TRACE(named ? "held" : "unnamed");
        injected.unnamedError = named ? EOPNOTSUPP : 0;
        {
            ZvReplacingWriter a(qat("a"));
            a.open();
            ASSERT_TRUE(a.append("given up", 8));
        }
        {
            ZvReplacingWriter a(qat("a"));
            a.open();
            ASSERT_TRUE(a.append("prepared, given up", 18));
            ASSERT_TRUE(a.prepare());
        }
        EXPECT_EQ(readFile(at("a")), "new a");
        EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));
    }
    injected = Injected();

    EXPECT_TRUE(filetest::runWithFileSizeLimit(5000, [&] {
        ZvReplacingWriter a(qat("a"));
        a.open();
        EXPECT_TRUE(a.append(std::string(4000, 'x').data(), 4000));
        EXPECT_FALSE(a.append(std::string(4000, 'y').data(), 4000));
        EXPECT_FALSE(a.append("z", 1));
        EXPECT_FALSE(a.prepare());
        EXPECT_EQ(dirtest::toStd(a.errorString()), dirtest::toStd(ZvSystemError::stdString(EFBIG)));
        EXPECT_FALSE(a.commit());
        return !testing::Test::HasFailure();
    }));
    EXPECT_EQ(readFile(at("a")), "new a");
    EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));

    // Not opened: nothing to append or prepare.
    ZvReplacingWriter c(qat("c"));
    EXPECT_FALSE(c.append("c", 1));
    EXPECT_FALSE(c.prepare());
    EXPECT_FALSE(c.commit());
    EXPECT_EQ(entries(), (std::vector<std::string>{ "a", "b" }));
}

// Names of the process's own descriptors (a shell's redirection handed to a
// tool as /dev/stdout, say) are written through the descriptor: at its
// offset, appending where it was opened to append, with nothing renamed over
// the file behind it, so that what the shell wrote before and after stays.
TEST_F(ReplacingWriterTest, DescriptorNamesAreWrittenThrough)
{
    struct Case
    {
        const char *what;
        bool append;
        std::string (*name)(int fd);
    };
    const Case cases[] = {
        { "/dev/fd/N, appending", true, [](int fd) { return "/dev/fd/" + std::to_string(fd); } },
        { "/dev/fd/N, at its offset", false, [](int fd) { return "/dev/fd/" + std::to_string(fd); } },
        { "/proc/self/fd/N", false, [](int fd) { return "/proc/self/fd/" + std::to_string(fd); } },
        { "/dev/stdout", true, [](int) { return std::string("/dev/stdout"); } },
        { "a link to /dev/fd/N", true, [](int) { return std::string("fdlink"); } },
    };
    for (int mode = 0; mode < 3; ++mode) {
        streamed = mode == 1;
        inParts = mode == 2;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (streamed ? ", streamed" : inParts ? ", in parts" : ", whole"));
            std::filesystem::remove(at("shell.out"));
            std::filesystem::remove(at("fdlink"));
            makeFile("shell.out", "old\n", 0644);
            const int fd = ::open(at("shell.out").c_str(), O_WRONLY | (c.append ? O_APPEND : O_TRUNC));
            ASSERT_NE(fd, -1);
            ASSERT_EQ(::write(fd, "head\n", 5), 5);
            const ino_t inode = statOf("shell.out").st_ino;
            makeLink("/dev/fd/" + std::to_string(fd), "fdlink");
            const std::string name = c.name(fd);
            const int savedStdout = ::dup(1);
            if (name == "/dev/stdout")
                ::dup2(fd, 1);
            const bool ok = write(name, "body\n");
            if (name == "/dev/stdout") {
                ::dup2(savedStdout, 1);
            }
            ::close(savedStdout);
            EXPECT_TRUE(ok) << error;
            ASSERT_EQ(::write(fd, "foot\n", 5), 5);
            ::close(fd);
            EXPECT_EQ(readFile(at("shell.out")), std::string(c.append ? "old\n" : "") + "head\nbody\nfoot\n");
            EXPECT_EQ(statOf("shell.out").st_ino, inode) << "replaced behind the descriptor";
            EXPECT_EQ(entries(), (std::vector<std::string>{ "fdlink", "shell.out" }));
        }
    }
}

// A FIFO is written through and its reader gets every byte; the writer
// waits for the reader rather than losing the bytes at its close.
TEST_F(ReplacingWriterTest, FifoReaderGetsEveryByte)
{
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    const std::string contents(200000, 'x');
    for (int mode = 0; mode < 2; ++mode) {
        streamed = mode == 1;
        std::string got;
        std::thread reader([&] {
            // Opened once the writer is under way: nothing may be lost before.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int fd = ::open(at("fifo").c_str(), O_RDONLY);
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                got.append(buffer, size_t(n));
            ::close(fd);
        });
        EXPECT_TRUE(write("fifo", contents)) << error;
        reader.join();
        EXPECT_EQ(got.size(), contents.size());
        struct stat st;
        ASSERT_EQ(::lstat(at("fifo").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}
