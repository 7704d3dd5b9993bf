/*
 * Tests the static file system functions of ZvFileSystemEngine, and the directory iterator, on
 * real files while watching the system calls they make. The fixture installs a table of wrappers
 * in place of the real calls; each wrapper counts in faults and either fails with a chosen errno
 * or forwards to the real function. A test prepares files with direct calls, which are not
 * counted, arms a fault with failWith(), runs an operation and checks the result, the disk and the
 * counters. Faults and counts stay until reset, so tests with several stages clear them between
 * stages.
 */
#include "io/zvfilesystemengine_p.h"
#include "io/zvfilesystemiterator_p.h"
#include "io/zvsystemcalls_p.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

typedef ZvFileSystemMetaData MD;
using VelaPrivate::realSystemCalls;
using VelaPrivate::ZvSystemCalls;

ZvString latin1(const std::string &text)
{
    return ZvString::fromLatin1(text.c_str(), int(text.size()));
}

// Takes the length from the byte array instead of looking for a terminating zero, so a zero byte
// inside a name would not cut the text short.
std::string toStd(const ZvString &s)
{
    const ZvByteArray bytes = s.toLocal8Bit();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

ZvFileSystemEntry entryOf(const std::string &path)
{
    return ZvFileSystemEntry(latin1(path));
}

// ---- fault injection: every call is counted and may be made to fail ----

enum Call {
    // Each value is the index of its call in faults, so CallCount has to stay last: it gives the
    // array its size. A new call needs a value here and a wrapper in makeCountingCalls().
    Statx, Stat, Lstat, Fstat, Access, Readlink, Realpath, Mkdir, Rmdir, Symlink, Link, Unlink, Rename,
    Renameat2, Chmod, Fchmod, Ficlone, Sendfile, Ftruncate, Lseek, Getpwuid, Getcwd, Chdir, Opendir, Readdir,
    CallCount
};

struct Fault
{
    // Counts failed calls as well as forwarded ones.
    int calls = 0;
    int failOn = 0; // the call (counted from 1) that fails; -1 every call; 0 none
    // The errno left behind by the failing call. It may be 0, for calls that report "nothing
    // found" by a null result alone.
    int error = 0;
};

// The wrappers are lambdas without captures, so their counters have to live outside the fixture
// object. SetUp() clears them, since they would otherwise carry over from one test to the next.
Fault faults[CallCount];

// Counts the call and decides whether it fails. The count goes up before the comparison, so failOn
// 1 means the very next call after a reset. With failOn 2 the first call is forwarded, the second
// fails and the third is forwarded again. errno is touched only on failure.
template <Call C>
bool injected()
{
    Fault &f = faults[C];
    ++f.calls;
    if (f.failOn == -1 || (f.failOn != 0 && f.failOn == f.calls)) {
        errno = f.error;
        return true;
    }
    return false;
}

// The wrappers forward through this table and not through the installed one, which would lead them
// back to themselves.
const ZvSystemCalls &real()
{
    return realSystemCalls();
}

// Starts from a copy of the real table, so an entry without a wrapper would still work, only
// uncounted. Each wrapper returns the failure value of its own call, -1 or null, when a fault is
// due.
ZvSystemCalls makeCountingCalls()
{
    ZvSystemCalls c = real();
    c.statx = [](int d, const char *p, int f, unsigned int m, struct statx *b) {
        return injected<Statx>() ? -1 : real().statx(d, p, f, m, b);
    };
    c.stat = [](const char *p, struct stat *b) { return injected<Stat>() ? -1 : real().stat(p, b); };
    c.lstat = [](const char *p, struct stat *b) { return injected<Lstat>() ? -1 : real().lstat(p, b); };
    c.fstat = [](int fd, struct stat *b) { return injected<Fstat>() ? -1 : real().fstat(fd, b); };
    c.access = [](const char *p, int m) { return injected<Access>() ? -1 : real().access(p, m); };
    c.readlink = [](const char *p, char *b, size_t s) {
        return injected<Readlink>() ? ssize_t(-1) : real().readlink(p, b, s);
    };
    c.realpath = [](const char *p, char *r) { return injected<Realpath>() ? nullptr : real().realpath(p, r); };
    c.mkdir = [](const char *p, mode_t m) { return injected<Mkdir>() ? -1 : real().mkdir(p, m); };
    c.rmdir = [](const char *p) { return injected<Rmdir>() ? -1 : real().rmdir(p); };
    c.symlink = [](const char *a, const char *b) { return injected<Symlink>() ? -1 : real().symlink(a, b); };
    c.link = [](const char *a, const char *b) { return injected<Link>() ? -1 : real().link(a, b); };
    c.unlink = [](const char *p) { return injected<Unlink>() ? -1 : real().unlink(p); };
    c.rename = [](const char *a, const char *b) { return injected<Rename>() ? -1 : real().rename(a, b); };
    c.renameat2 = [](int da, const char *a, int db, const char *b, unsigned int f) {
        return injected<Renameat2>() ? -1 : real().renameat2(da, a, db, b, f);
    };
    c.chmod = [](const char *p, mode_t m) { return injected<Chmod>() ? -1 : real().chmod(p, m); };
    c.fchmod = [](int fd, mode_t m) { return injected<Fchmod>() ? -1 : real().fchmod(fd, m); };
    c.ioctlFiclone = [](int t, int s) { return injected<Ficlone>() ? -1 : real().ioctlFiclone(t, s); };
    c.sendfile = [](int o, int i, off_t *off, size_t n) {
        return injected<Sendfile>() ? ssize_t(-1) : real().sendfile(o, i, off, n);
    };
    c.ftruncate = [](int fd, off_t l) { return injected<Ftruncate>() ? -1 : real().ftruncate(fd, l); };
    c.lseek = [](int fd, off_t o, int w) { return injected<Lseek>() ? off_t(-1) : real().lseek(fd, o, w); };
    c.getpwuid = [](uid_t u) { return injected<Getpwuid>() ? nullptr : real().getpwuid(u); };
    c.getcwd = [](char *b, size_t s) { return injected<Getcwd>() ? nullptr : real().getcwd(b, s); };
    c.chdir = [](const char *p) { return injected<Chdir>() ? -1 : real().chdir(p); };
    c.opendir = [](const char *p) { return injected<Opendir>() ? nullptr : real().opendir(p); };
    c.readdir = [](DIR *d) { return injected<Readdir>() ? nullptr : real().readdir(d); };
    return c;
}

// Sums over the calls in the enum; tests use it to show that an operation never reached the
// system.
int totalCalls()
{
    int n = 0;
    for (const Fault &f : faults)
        n += f.calls;
    return n;
}

// Arms a fault without clearing the count so far. If the call has already been made twice, on = 1
// can no longer match; reset the Fault first in that case. By default the call fails each time.
void failWith(Call call, int error, int on = -1)
{
    faults[call].failOn = on;
    faults[call].error = error;
}

// A fresh directory under the system temporary directory with the counting
// system calls installed; both go away after each test.
class FileSystemEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/zvfsengine.XXXXXX";
        // mkdtemp() replaces the six X characters in place, so pattern holds the real name
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The temporary directory may itself be reached through a link. With the resolved form,
        // root can be compared directly with canonical names and with what getcwd() reports.
        char *resolved = ::realpath(pattern.c_str(), nullptr);
        root = resolved;
        std::free(resolved);
        for (Fault &f : faults)
            f = Fault();
        // The engine is given the address of the member, not a copy. Tests rely on this when they
        // replace a single entry of calls after SetUp() has run.
        calls = makeCountingCalls();
        VelaPrivate::setSystemCallsForTesting(&calls);
    }

    void TearDown() override
    {
        // Has to happen before the fixture is destroyed, because the installed table is one of its
        // members.
        VelaPrivate::setSystemCallsForTesting(nullptr);
        std::error_code ec;
        // A directory without permissions for its owner could not be emptied, so access is
        // restored before the removal. Links are skipped because chmod() would follow them to
        // their targets.
        for (const auto &e : std::filesystem::recursive_directory_iterator(root, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec))
                ::chmod(e.path().c_str(), 0700);
        std::filesystem::remove_all(root, ec);
    }

    std::string at(const std::string &name) const { return root + "/" + name; }

    void makeFile(const std::string &name, const std::string &contents = "x", mode_t mode = 0644)
    {
        // The mode given to open() is reduced by the umask of the process; the chmod() at the end
        // sets exactly the requested bits. A failing ASSERT in this helper leaves only the helper,
        // and the test goes on.
        const int fd = ::open(at(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, contents.data(), contents.size()), ssize_t(contents.size()));
        ::close(fd);
        ::chmod(at(name).c_str(), mode);
    }

    void makeDir(const std::string &name) { ASSERT_EQ(::mkdir(at(name).c_str(), 0755), 0); }
    // The first argument is stored in the link as it stands. A relative one is resolved from the
    // directory of the link, not from root: "t" in "d/l" means d/t.
    void makeLink(const std::string &contents, const std::string &name)
    {
        ASSERT_EQ(::symlink(contents.c_str(), at(name).c_str()), 0);
    }

    bool present(const std::string &name) const
    {
        struct stat st;
        // lstat() looks at the entry itself, so a dangling link counts as present.
        return ::lstat(at(name).c_str(), &st) == 0;
    }

    std::string contentsOf(const std::string &name) const
    {
        std::string s;
        const int fd = ::open(at(name).c_str(), O_RDONLY);
        // Opening follows links, so a dangling link also reads as "<missing>". Use present() to
        // tell it from a name that is not there.
        if (fd < 0)
            return "<missing>";
        char buf[256];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            s.append(buf, size_t(n));
        ::close(fd);
        return s;
    }

    std::string root;
    // The installed table. Assigning to an entry changes what the engine calls from then on; such
    // a replacement has to do its own counting.
    ZvSystemCalls calls;
};

// ---- the name check ----

TEST_F(FileSystemEngineTest, NameCheckRefusesEmptyAndBrokenNames)
{
    const ZvFileSystemEntry empty;
    // The explicit length 3 keeps the zero byte inside the name; as a plain C string it would end
    // after "a".
    const ZvFileSystemEntry broken(ZvByteArray("a\0b", 3), ZvFileSystemEntry::FromNativePath());
    const ZvFileSystemEntry good = entryOf(at("f"));
    ZvFileSystemMetaData data;

    // Each operation is reduced to one bool in which false means refused, so a single loop can
    // check them. Functions taking two names appear twice, with the bad name in either position.
    const std::function<bool(const ZvFileSystemEntry &)> operations[] = {
        [&](const ZvFileSystemEntry &e) { return ZvFileSystemEngine::fillMetaData(e, data, MD::Exists); },
        [&](const ZvFileSystemEntry &e) { return !ZvFileSystemEngine::id(e).isNull(); },
        [&](const ZvFileSystemEntry &e) { return ZvFileSystemEngine::removeDirectory(e, true); },
        [&](const ZvFileSystemEntry &e) { ZvSystemError er; return ZvFileSystemEngine::removeFile(e, er); },
        [&](const ZvFileSystemEntry &e) {
            ZvSystemError er;
            return ZvFileSystemEngine::setPermissions(e, MD::ReadOwner, er);
        },
        [&](const ZvFileSystemEntry &e) { ZvSystemError er; return ZvFileSystemEngine::createLink(e, good, er); },
        [&](const ZvFileSystemEntry &e) { ZvSystemError er; return ZvFileSystemEngine::createLink(good, e, er); },
        [&](const ZvFileSystemEntry &e) { ZvSystemError er; return ZvFileSystemEngine::renameFile(e, good, er); },
        [&](const ZvFileSystemEntry &e) { ZvSystemError er; return ZvFileSystemEngine::renameFile(good, e, er); },
        [&](const ZvFileSystemEntry &e) {
            ZvSystemError er;
            return ZvFileSystemEngine::renameOverwriteFile(good, e, er);
        },
        // The entry-returning operations hand back the entry they were given.
        [&](const ZvFileSystemEntry &e) {
            return ZvFileSystemEngine::canonicalName(e, data).nativeFilePath() != e.nativeFilePath();
        },
        [&](const ZvFileSystemEntry &e) {
            return ZvFileSystemEngine::absoluteName(e).nativeFilePath() != e.nativeFilePath();
        },
        [&](const ZvFileSystemEntry &e) {
            return ZvFileSystemEngine::getLinkTarget(e, data).nativeFilePath() != e.nativeFilePath();
        },
    };
    const struct {
        const ZvFileSystemEntry *entry;
        const char *warning;
    } names[] = { { &empty, "Empty filename passed to function\n" },
                  { &broken, "Broken filename passed to function\n" } };
    for (const auto &name : names) {
        int index = 0;
        for (const auto &operation : operations) {
            // Cleared for each operation, so that EINVAL must come from this one and not from the
            // one before.
            errno = 0;
            testing::internal::CaptureStderr();
            const bool result = operation(*name.entry);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), name.warning) << index;
            EXPECT_FALSE(result) << index;
            EXPECT_EQ(errno, EINVAL) << index;
            ++index;
        }
    }
    // The refusal comes before the system is asked, including for the good second name.
    EXPECT_EQ(totalCalls(), 0);
}

TEST_F(FileSystemEngineTest, CreateDirectoryChecksTheStringForm)
{
    ZvString withZero = latin1(at("a"));
    // The entry is built from the string form with a zero character at its end. Passed on as a C
    // string it would look like the valid path ".../a", so the check has to see the zero before
    // mkdir() does.
    withZero.append(ZvChar(u'\0'));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ZvFileSystemEngine::createDirectory(ZvFileSystemEntry(withZero), true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Broken filename passed to function\n");
    EXPECT_EQ(errno, EINVAL);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ZvFileSystemEngine::createDirectory(ZvFileSystemEntry(), false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Empty filename passed to function\n");
    EXPECT_EQ(faults[Mkdir].calls, 0);
}

// ---- metadata ----

TEST_F(FileSystemEngineTest, HiddenAloneMakesNoSystemCall)
{
    ZvFileSystemMetaData data;
    // The path does not exist, yet the request succeeds: a leading dot in the last component
    // settles the answer.
    EXPECT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf("/nowhere/.profile"), data, MD::IsHidden));
    EXPECT_TRUE(data.hasFlags(MD::IsHidden));
    EXPECT_TRUE(data.isHidden());
    EXPECT_EQ(totalCalls(), 0);

    ZvFileSystemMetaData plain;
    // The dot in "x.d" belongs to a parent directory and is not at its start, so it has no effect.
    EXPECT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf("/x.d/profile"), plain, MD::IsHidden));
    EXPECT_TRUE(plain.hasFlags(MD::IsHidden));
    EXPECT_FALSE(plain.isHidden());
}

TEST_F(FileSystemEngineTest, OneStatusQueryAnswersAllStatFlags)
{
    makeFile("f", "hello", 0640);
    ZvFileSystemMetaData data;
    // Only the size is requested, but the query returns the rest of the status too, and the whole
    // group becomes known. IsLink is not in that group and stays unknown.
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("f")), data, MD::Size));
    EXPECT_EQ(faults[Statx].calls, 1);
    EXPECT_TRUE(data.hasFlags(MD::StatFlags));
    EXPECT_TRUE(data.hasFlags(MD::Exists));
    EXPECT_FALSE(data.hasFlags(MD::IsLink));
    EXPECT_TRUE(data.isFile());
    EXPECT_FALSE(data.isDirectory());
    EXPECT_FALSE(data.isSequential());
    EXPECT_TRUE(data.exists());
    EXPECT_EQ(data.size(), 5);
    // 0640 gives exactly these three flags. The permissions of the current user are absent, since
    // they are not derived from the mode here.
    EXPECT_EQ(data.permissions().toInt(), (MD::ReadOwner | MD::WriteOwner | MD::ReadGroup).toInt());
    EXPECT_EQ(data.userId(), uint(::geteuid()));
    struct stat st;
    ASSERT_EQ(::stat(at("f").c_str(), &st), 0);
    // Nanoseconds are cut down to whole milliseconds, not rounded: 999999999 ns counts as 999 ms.
    EXPECT_EQ(data.modificationTimeMSecs(), zvint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    EXPECT_EQ(data.fileTimeMSecs(MD::ModificationTime), data.modificationTimeMSecs());
}

TEST_F(FileSystemEngineTest, DanglingLinkIsALinkAndFails)
{
    makeLink("missing-target", "dangling");
    ZvFileSystemMetaData data;
    // Two facts are asked for and only one can be had. The link itself can be read, so IsLink is
    // known although the call fails; its target cannot, so IsFile stays unknown.
    EXPECT_FALSE(ZvFileSystemEngine::fillMetaData(entryOf(at("dangling")), data, MD::MetaDataFlags(MD::IsLink) | MD::IsFile));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(data.hasFlags(MD::IsLink));
    EXPECT_TRUE(data.isLink());
    EXPECT_FALSE(data.hasFlags(MD::IsFile));
}

TEST_F(FileSystemEngineTest, MissingPathForgetsExists)
{
    ZvFileSystemMetaData data;
    EXPECT_FALSE(ZvFileSystemEngine::fillMetaData(entryOf(at("missing")), data, MD::Exists));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(data.hasFlags(MD::Exists));
    // With everything asked for, only IsLink stays known.
    EXPECT_FALSE(ZvFileSystemEngine::fillMetaData(entryOf(at("missing")), data, MD::AllMetaDataFlags));
    EXPECT_EQ(data.knownFlags().toInt(), uint(MD::IsLink));
    EXPECT_FALSE(data.isLink());
}

TEST_F(FileSystemEngineTest, LinkToFileAndDirectory)
{
    makeFile("f");
    makeDir("d");
    makeLink("f", "lf");
    makeLink("d", "ld");
    // IsLink concerns the entry itself, the other flags what it leads to. Asking for both is what
    // makes a link cost two queries.
    const MD::MetaDataFlags what = MD::MetaDataFlags(MD::IsLink) | MD::IsFile | MD::IsDirectory | MD::Exists;
    ZvFileSystemMetaData file;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("lf")), file, what));
    EXPECT_TRUE(file.isLink());
    EXPECT_TRUE(file.isFile());
    EXPECT_TRUE(file.exists());
    ZvFileSystemMetaData dir;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("ld")), dir, what));
    EXPECT_TRUE(dir.isLink());
    EXPECT_TRUE(dir.isDirectory());
    ZvFileSystemMetaData plain;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("d")), plain, what));
    EXPECT_FALSE(plain.isLink());
    EXPECT_TRUE(plain.isDirectory());
    // Two queries each for lf and ld, one for the link and one for its target, and one for d: 2 +
    // 2 + 1.
    EXPECT_EQ(faults[Statx].calls, 5); // the plain directory needs no second query
}

TEST_F(FileSystemEngineTest, UserPermissionsComeFromAccess)
{
    makeFile("ro", "x", 0400);
    makeFile("rx", "x", 0500);
    const MD::MetaDataFlags what = MD::MetaDataFlags(MD::ReadUser) | MD::WriteUser | MD::ExeUser;
    ZvFileSystemMetaData ro;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("ro")), ro, what));
    // Exists was not requested, but it is known as well, because a granted access proves that the
    // file is there.
    EXPECT_TRUE(ro.hasFlags(what | MD::Exists));
    EXPECT_TRUE(ro.entryFlags().testFlag(MD::ReadUser));
    EXPECT_TRUE(ro.exists());
    ZvFileSystemMetaData rx;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("rx")), rx, what));
    EXPECT_TRUE(rx.entryFlags().testFlag(MD::ExeUser));
    if (::geteuid() != 0) { // the superuser may write anything
        EXPECT_FALSE(ro.entryFlags().testFlag(MD::WriteUser));
        EXPECT_FALSE(ro.entryFlags().testFlag(MD::ExeUser));
        EXPECT_FALSE(rx.entryFlags().testFlag(MD::WriteUser));
    }
}

TEST_F(FileSystemEngineTest, AccessRefusalsAreNoErrorsButOthersAre)
{
    makeFile("f");
    // Read refused: Exists then comes from the F_OK test.
    failWith(Access, EROFS, 1);
    ZvFileSystemMetaData data;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("f")), data, MD::ReadUser));
    EXPECT_FALSE(data.entryFlags().testFlag(MD::ReadUser));
    EXPECT_TRUE(data.hasFlags(MD::MetaDataFlags(MD::ReadUser) | MD::Exists));
    EXPECT_TRUE(data.exists());
    // The refused read test and the existence test that follows it. The refusal is a valid answer,
    // so the operation succeeds.
    EXPECT_EQ(faults[Access].calls, 2);

    // The count stands at 2 by now. Without this reset a fault on call 1 would never trigger.
    faults[Access] = Fault();
    failWith(Access, EIO, 1);
    ZvFileSystemMetaData failed;
    EXPECT_FALSE(ZvFileSystemEngine::fillMetaData(entryOf(at("f")), failed,
                                                  MD::MetaDataFlags(MD::ReadUser) | MD::WriteUser));
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(faults[Access].calls, 1); // the stage ends at the first real error
    // An error other than a refusal leaves the question open, so ReadUser must not be marked as
    // known.
    EXPECT_FALSE(failed.hasFlags(MD::ReadUser));
}

TEST_F(FileSystemEngineTest, StatxWithoutKernelSupportFallsBack)
{
    makeFile("f", "abc");
    makeLink("f", "l");
    failWith(Statx, ENOSYS);
    ZvFileSystemMetaData data;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("l")), data, MD::AllMetaDataFlags));
    // lstat() describes the link and stat() its target, which together replace the two statx()
    // queries. The size 3 is that of the target.
    EXPECT_EQ(faults[Lstat].calls, 1);
    EXPECT_EQ(faults[Stat].calls, 1);
    EXPECT_TRUE(data.isLink());
    EXPECT_TRUE(data.isFile());
    EXPECT_EQ(data.size(), 3);
    // struct stat carries no time of creation, so the fallback leaves it at 0.
    EXPECT_EQ(data.birthTimeMSecs(), 0);

    const int fd = ::open(at("f").c_str(), O_RDONLY);
    ZvFileSystemMetaData byFd;
    // With a descriptor there is no link to consider, and a single fstat() takes the place of
    // statx().
    EXPECT_TRUE(ZvFileSystemEngine::fillMetaData(fd, byFd));
    EXPECT_EQ(faults[Fstat].calls, 1);
    EXPECT_EQ(byFd.size(), 3);
    EXPECT_TRUE(byFd.hasFlags(MD::StatFlags));
    ::close(fd);
}

TEST_F(FileSystemEngineTest, StatFailureResetsTheNumbers)
{
    makeFile("f");
    failWith(Statx, EACCES);
    ZvFileSystemMetaData data;
    EXPECT_FALSE(ZvFileSystemEngine::fillMetaData(entryOf(at("f")), data, MD::Size));
    EXPECT_EQ(data.size(), 0);
    // After a failure the ids take a fixed value of their own instead of 0, which would be the
    // superuser.
    EXPECT_EQ(data.userId(), 0xFFFFFFFEu);
    EXPECT_EQ(data.groupId(), 0xFFFFFFFEu);
    EXPECT_FALSE(data.hasFlags(MD::Size));
    EXPECT_EQ(faults[Stat].calls, 0); // only ENOSYS falls back

    ZvFileSystemMetaData byFd;
    EXPECT_FALSE(ZvFileSystemEngine::fillMetaData(-1, byFd));
    // This differs from the path form above: after a failure there Size is unknown, while the
    // descriptor form leaves the group marked as known.
    EXPECT_TRUE(byFd.hasFlags(MD::StatFlags)); // they stay marked known
}

// Nothing retries on EINTR: one call, and the operation fails with it.
TEST_F(FileSystemEngineTest, InterruptedCallsFail)
{
    makeFile("f");
    makeFile("g");
    makeDir("d");
    const struct {
        Call call;
        // Returns false only for the expected outcome. Where an error object is available, any
        // error but EINTR turns the result into true, so a failure for another reason is caught
        // too.
        std::function<bool()> operation;
    } cases[] = {
        { Statx, [&] { ZvFileSystemMetaData m; return ZvFileSystemEngine::fillMetaData(entryOf(at("f")), m, MD::IsLink); } },
        { Access, [&] { ZvFileSystemMetaData m; return ZvFileSystemEngine::fillMetaData(entryOf(at("f")), m, MD::Exists); } },
        { Mkdir, [&] { return ZvFileSystemEngine::createDirectory(entryOf(at("n/m")), true); } },
        { Rmdir, [&] { return ZvFileSystemEngine::removeDirectory(entryOf(at("d")), false); } },
        { Renameat2, [&] { ZvSystemError e; return ZvFileSystemEngine::renameFile(entryOf(at("f")), entryOf(at("h")), e) || e.error() != EINTR; } },
        { Rename, [&] { ZvSystemError e; return ZvFileSystemEngine::renameOverwriteFile(entryOf(at("f")), entryOf(at("g")), e) || e.error() != EINTR; } },
        { Unlink, [&] { ZvSystemError e; return ZvFileSystemEngine::removeFile(entryOf(at("g")), e) || e.error() != EINTR; } },
        { Chmod, [&] { ZvSystemError e; return ZvFileSystemEngine::setPermissions(entryOf(at("g")), MD::ReadOwner, e) || e.error() != EINTR; } },
        { Symlink, [&] { ZvSystemError e; return ZvFileSystemEngine::createLink(entryOf("f"), entryOf(at("s")), e) || e.error() != EINTR; } },
        { Chdir, [&] { return ZvFileSystemEngine::setCurrentPath(entryOf(root)); } },
        { Realpath, [&] { ZvFileSystemMetaData m; return ZvFileSystemEngine::canonicalName(entryOf(at("f")), m).filePath() != latin1(at("f")); } },
    };
    for (const auto &c : cases) {
        // Clears the fault of the previous case; otherwise it would still be armed, and the count
        // of exactly one call would not hold.
        for (Fault &f : faults)
            f = Fault();
        failWith(c.call, EINTR);
        EXPECT_FALSE(c.operation()) << c.call;
        EXPECT_EQ(faults[c.call].calls, 1) << c.call;
    }
    // The rename, the overwrite and the removal above failed in turn, so both files must still
    // have their old contents.
    EXPECT_EQ(contentsOf("f"), "x");
    EXPECT_EQ(contentsOf("g"), "x");
}

// ---- names ----

TEST_F(FileSystemEngineTest, LinkTargetIsAbsoluteAndClean)
{
    makeDir("d");
    makeFile("d/t");
    makeLink("t", "d/l");
    makeDir("d/td");
    makeLink("./td/", "d/ldir");
    makeLink("/usr/../etc//", "abs");
    ZvFileSystemMetaData data;
    // The link holds just "t", which is completed with the directory of the link, giving d/t.
    EXPECT_EQ(toStd(ZvFileSystemEngine::getLinkTarget(entryOf(at("d/l")), data).filePath()), at("d/t"));
    // The lookup also reports whether the target is a directory: false here, true for d/ldir
    // below.
    EXPECT_TRUE(data.hasFlags(MD::IsDirectory));
    EXPECT_FALSE(data.isDirectory());
    ZvFileSystemMetaData dirData;
    // "./td/" loses both the "." and the trailing separator.
    EXPECT_EQ(toStd(ZvFileSystemEngine::getLinkTarget(entryOf(at("d/ldir")), dirData).filePath()), at("d/td"));
    EXPECT_TRUE(dirData.isDirectory());
    ZvFileSystemMetaData absData;
    // The ".." is removed as text: "/usr/../etc//" becomes "/etc" without /usr being consulted.
    EXPECT_EQ(toStd(ZvFileSystemEngine::getLinkTarget(entryOf(at("abs")), absData).filePath()), "/etc");

    // Not a link: nothing to read.
    ZvFileSystemMetaData plain;
    EXPECT_TRUE(ZvFileSystemEngine::getLinkTarget(entryOf(at("d/t")), plain).isEmpty());
}

TEST_F(FileSystemEngineTest, LinkTargetLengthLimit)
{
    // Static because the lambda below captures nothing and still needs the value.
    static int targetLength;
    calls.readlink = [](const char *, char *buffer, size_t size) {
        ++faults[Readlink].calls;
        // Mimics readlink(): at most size bytes are delivered, and nothing says that the rest was
        // cut off. A full buffer may therefore mean a truncated target, and the caller has to try
        // a larger one.
        const size_t n = std::min(size, size_t(targetLength));
        std::memset(buffer, 'a', n);
        // An absolute target needs no directory in front of it, so the length of the result is
        // that of the target.
        buffer[0] = '/';
        return ssize_t(n);
    };
    ZvFileSystemMetaData data;
    targetLength = 4095;
    EXPECT_EQ(ZvFileSystemEngine::getLinkTarget(entryOf(at("l")), data).filePath().size(), 4095);
    // 4095 bytes fill the buffers up to 2048 and leave one byte free in the last, which proves
    // that the target is complete.
    EXPECT_EQ(faults[Readlink].calls, 5); // 256, 512, 1024, 2048, 4096
    faults[Readlink] = Fault();
    // One byte more fills the largest buffer too. No larger one is tried; the result is empty and
    // errno tells why.
    targetLength = 4096;
    errno = 0;
    EXPECT_TRUE(ZvFileSystemEngine::getLinkTarget(entryOf(at("l")), data).isEmpty());
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(faults[Readlink].calls, 5);
}

TEST_F(FileSystemEngineTest, CanonicalName)
{
    makeDir("d");
    makeFile("d/f");
    makeLink("d", "ld");
    ZvFileSystemMetaData data;
    // Resolves the link and the "." together, and notes in the metadata that the file exists.
    const ZvFileSystemEntry canonical = ZvFileSystemEngine::canonicalName(entryOf(at("ld/./f")), data);
    EXPECT_EQ(toStd(canonical.filePath()), at("d/f"));
    EXPECT_TRUE(data.hasFlags(MD::Exists));
    EXPECT_TRUE(data.exists());

    ZvFileSystemMetaData missing;
    EXPECT_TRUE(ZvFileSystemEngine::canonicalName(entryOf(at("nothing")), missing).isEmpty());
    // Known and false, which is different from unknown: a missing file is a definite answer.
    EXPECT_TRUE(missing.hasFlags(MD::Exists));
    EXPECT_FALSE(missing.exists());
    ZvFileSystemMetaData notDir;
    // Here a component in the middle is a regular file, so the path cannot exist; this is treated
    // like a missing file.
    EXPECT_TRUE(ZvFileSystemEngine::canonicalName(entryOf(at("d/f/x")), notDir).isEmpty());
    EXPECT_FALSE(notDir.exists());

    failWith(Realpath, EACCES);
    ZvFileSystemMetaData refused;
    // With any other failure nothing was learned about the file. The entry comes back as it was
    // given, and Exists stays unknown.
    EXPECT_EQ(toStd(ZvFileSystemEngine::canonicalName(entryOf(at("ld/./f")), refused).filePath()), at("ld/./f"));
    EXPECT_FALSE(refused.hasFlags(MD::Exists));
}

TEST_F(FileSystemEngineTest, AbsoluteName)
{
    // Fixes the working directory, so the expected results can be written out. It counts by hand
    // because it takes the place of the counting wrapper.
    calls.getcwd = [](char *buffer, size_t size) {
        ++faults[Getcwd].calls;
        std::snprintf(buffer, size, "/home/u");
        return buffer;
    };
    const struct {
        const char *path;
        const char *absolute;
    } cases[] = {
        { "/a/./b", "/a/b" }, { "/a/b", "/a/b" },   { "a/../b", "/home/u/b" }, { "dir/", "/home/u/dir/" },
        { ".", "/home/u" },   { "./", "/home/u/" }, { "/", "/" },            { "/x/../", "/" },
        { "//", "/" },        { "../..", "/" },     { "/a//b/", "/a/b/" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toStd(ZvFileSystemEngine::absoluteName(entryOf(c.path)).filePath()), c.absolute) << c.path;
    EXPECT_EQ(faults[Getcwd].calls, 5); // only for the relative ones

    // An absolute, clean entry comes back as it is, native form included.
    const ZvFileSystemEntry clean(ZvByteArray("/a/b"), ZvFileSystemEntry::FromNativePath());
    const ZvFileSystemEntry same = ZvFileSystemEngine::absoluteName(clean);
    // Compares addresses, not text. A name that had been converted and converted back could have
    // equal bytes and would still fail here.
    EXPECT_EQ(same.nativeFilePath().constData(), clean.nativeFilePath().constData());
}

TEST_F(FileSystemEngineTest, IdentityOfFiles)
{
    makeFile("f");
    makeLink("f", "l");
    const ZvByteArray id = ZvFileSystemEngine::id(entryOf(at("f")));
    struct stat st;
    ASSERT_EQ(::stat(at("f").c_str(), &st), 0);
    char expected[64];
    // The identity is the device number in hexadecimal, a colon and the inode number in decimal.
    std::snprintf(expected, sizeof expected, "%llx:%llu", (unsigned long long)st.st_dev,
                  (unsigned long long)st.st_ino);
    EXPECT_EQ(id, ZvByteArray(expected));
    // The link is followed, so both names have the same identity.
    EXPECT_EQ(ZvFileSystemEngine::id(entryOf(at("l"))), id);
    const int fd = ::open(at("f").c_str(), O_RDONLY);
    EXPECT_EQ(ZvFileSystemEngine::id(fd), id);
    ::close(fd);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(ZvFileSystemEngine::id(entryOf(at("missing"))).isNull());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // a missing file is no surprise

    failWith(Stat, EACCES);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ZvFileSystemEngine::id(entryOf(at("f"))).isNull());
    // An unexpected failure is reported with the path and the text for errno, whereas the missing
    // file above stays silent.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "stat() failed for '" + at("f") + "' (Permission denied)\n");

    testing::internal::CaptureStderr();
    // The fault on stat() is still armed but plays no part: the descriptor form uses fstat(),
    // which really fails for -1.
    EXPECT_TRUE(ZvFileSystemEngine::id(-1).isNull());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fstat() failed for fd -1 (Bad file descriptor)\n");
}

TEST_F(FileSystemEngineTest, UserAndGroupNames)
{
    const struct passwd *pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(ZvFileSystemEngine::resolveUserName(::geteuid()), ZvString::fromLocal8Bit(pw->pw_name));
    const struct group *gr = ::getgrgid(0);
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(ZvFileSystemEngine::resolveGroupName(0), ZvString::fromLocal8Bit(gr->gr_name));
    // A null result with errno 0 is how getpwuid() says that there is no such user; the name is
    // then a null string.
    failWith(Getpwuid, 0);
    EXPECT_TRUE(ZvFileSystemEngine::resolveUserName(::geteuid()).isNull());
}

// ---- directories ----

TEST_F(FileSystemEngineTest, CreateDirectory)
{
    makeDir("a");
    makeFile("file");
    // Neither b nor c exists, so both are made, and the trailing separator does not ask for a
    // further level.
    ASSERT_TRUE(ZvFileSystemEngine::createDirectory(entryOf(at("a/b/c/")), true));
    EXPECT_TRUE(std::filesystem::is_directory(at("a/b/c")));
    EXPECT_TRUE(ZvFileSystemEngine::createDirectory(entryOf(at("a/b")), true));   // exists: created
    EXPECT_FALSE(ZvFileSystemEngine::createDirectory(entryOf(at("a/b")), false)); // exists: fails
    EXPECT_FALSE(ZvFileSystemEngine::createDirectory(entryOf(at("file")), true)); // a file: fails
    // Going up from file/x/y ends at a regular file, below which nothing can be created.
    EXPECT_FALSE(ZvFileSystemEngine::createDirectory(entryOf(at("file/x/y")), true));
    EXPECT_FALSE(ZvFileSystemEngine::createDirectory(entryOf(at("p/q")), false));
    // Without permission to create parents, the failed attempt must not leave p behind.
    EXPECT_FALSE(present("p"));
    // The doubled separator does not count as a level with an empty name.
    EXPECT_TRUE(ZvFileSystemEngine::createDirectory(entryOf(at("p//q")), true));
    EXPECT_TRUE(std::filesystem::is_directory(at("p/q")));
    // An existing parent counts as created on the way up.
    EXPECT_TRUE(ZvFileSystemEngine::createDirectory(entryOf(at("a/b/x/y")), true));
    EXPECT_TRUE(std::filesystem::is_directory(at("a/b/x/y")));

    // A parent that is reported as existing but is no directory stops the walk.
    faults[Mkdir] = Fault();
    // The first mkdir(), for a/n/m, really fails because a/n is missing. The second, for a/n, is
    // told that the name exists although it does not. The engine finds no directory there and
    // gives up instead of trying a/n/m again, hence two calls.
    failWith(Mkdir, EEXIST, 2);
    EXPECT_FALSE(ZvFileSystemEngine::createDirectory(entryOf(at("a/n/m")), true));
    EXPECT_FALSE(present("a/n"));
    EXPECT_EQ(faults[Mkdir].calls, 2);
}

TEST_F(FileSystemEngineTest, RemoveDirectoryWithParents)
{
    makeDir("x");
    makeDir("x/y");
    makeDir("x/y/z");
    makeFile("x/other");
    // z goes first, then y, and x stays because of the file in it. A parent that cannot be removed
    // does not spoil the result once the named directory is gone.
    EXPECT_TRUE(ZvFileSystemEngine::removeDirectory(entryOf(at("x/y/z")), true));
    EXPECT_FALSE(present("x/y"));
    EXPECT_TRUE(present("x/other"));

    makeDir("x/full");
    makeFile("x/full/f");
    EXPECT_FALSE(ZvFileSystemEngine::removeDirectory(entryOf(at("x/full")), true)); // none removed
    // A regular file is refused, not removed.
    EXPECT_FALSE(ZvFileSystemEngine::removeDirectory(entryOf(at("x/other")), true));
    EXPECT_FALSE(ZvFileSystemEngine::removeDirectory(entryOf(at("missing")), true));
    EXPECT_FALSE(ZvFileSystemEngine::removeDirectory(entryOf(at("x/full")), false));
    makeDir("x/e");
    EXPECT_TRUE(ZvFileSystemEngine::removeDirectory(entryOf(at("x/e")), false));
    // Without the parents option only the named directory goes.
    EXPECT_TRUE(present("x"));

    // The root is never a candidate: the walk stops at the separator at index 0.
    faults[Rmdir] = Fault();
    // From here on every path is a directory and each removal succeeds, so nothing but the walk
    // itself can end the loop. It removes /p/q and /p and then stops: two calls. The fakes also
    // keep the test away from the real root.
    calls.stat = [](const char *, struct stat *st) {
        ++faults[Stat].calls;
        std::memset(st, 0, sizeof *st);
        st->st_mode = S_IFDIR | 0755;
        return 0;
    };
    calls.rmdir = [](const char *) { ++faults[Rmdir].calls; return 0; };
    EXPECT_TRUE(ZvFileSystemEngine::removeDirectory(entryOf("/p/q/"), true));
    EXPECT_EQ(faults[Rmdir].calls, 2);
}

TEST_F(FileSystemEngineTest, DirectoryReading)
{
    makeDir("empty");
    std::multiset<std::string> names;
    {
        ZvFileSystemIterator it(entryOf(at("empty")));
        ZvFileSystemEntry e;
        ZvFileSystemMetaData m;
        // "." and ".." are delivered like other entries, so an empty directory yields two names.
        while (it.advance(e, m)) {
            names.insert(toStd(e.fileName()));
            EXPECT_EQ(toStd(e.path()), at("empty"));
            EXPECT_TRUE(m.isDirectory());
        }
        EXPECT_EQ(it.lastError(), 0);
    }
    // A multiset also shows an entry that is delivered twice.
    EXPECT_EQ(names, (std::multiset<std::string>{ ".", ".." }));

    makeDir("full");
    makeFile("full/f");
    makeDir("full/d");
    makeLink("f", "full/l");
    ASSERT_EQ(::mkfifo(at("full/p").c_str(), 0600), 0);
    ZvFileSystemIterator it(entryOf(at("full/")));
    ZvFileSystemEntry e;
    ZvFileSystemMetaData m;
    int seen = 0;
    while (it.advance(e, m)) {
        const std::string name = toStd(e.fileName());
        EXPECT_EQ(toStd(e.filePath()), at("full/" + name)); // one separator, not two
        if (name == "f") {
            // The type recorded in the directory entry settles these five questions at once, the
            // negative ones included.
            EXPECT_TRUE(m.hasFlags(MD::MetaDataFlags(MD::IsLink) | MD::IsFile | MD::IsDirectory | MD::IsSequential | MD::Exists));
            EXPECT_EQ(m.entryFlags().toInt(), (MD::IsFile | MD::Exists).toInt());
        } else if (name == "l") {
            // For a link the entry does not tell what the target is or whether it exists, so only
            // IsLink is known and the rest is left for a later query.
            EXPECT_EQ(m.knownFlags().toInt(), uint(MD::IsLink));
            EXPECT_EQ(m.entryFlags().toInt(), uint(MD::IsLink));
        } else if (name == "p") {
            EXPECT_EQ(m.entryFlags().toInt(), (MD::IsSequential | MD::Exists).toInt());
        } else if (name == "d") {
            EXPECT_EQ(m.entryFlags().toInt(), (MD::IsDirectory | MD::Exists).toInt());
        }
        ++seen;
    }
    // The four entries made above plus "." and "..".
    EXPECT_EQ(seen, 6);
    // The types came from reading the directory alone. This needs a file system that stores them
    // in its entries.
    EXPECT_EQ(faults[Statx].calls + faults[Stat].calls + faults[Lstat].calls, 0);
}

TEST_F(FileSystemEngineTest, DirectoryReadingFailures)
{
    ZvFileSystemEntry e;
    ZvFileSystemMetaData m;
    ZvFileSystemIterator missing(entryOf(at("missing")));
    // The directory is opened on construction, so the error can be read before the first
    // advance(). That then fails without trying to read.
    EXPECT_EQ(missing.lastError(), ENOENT);
    EXPECT_FALSE(missing.advance(e, m));
    EXPECT_EQ(faults[Readdir].calls, 0);

    makeDir("d");
    // readdir() returns null both at the end and on an error. The first entry arrives, the second
    // call fails, and only lastError() separates this from a normal end.
    failWith(Readdir, EIO, 2);
    ZvFileSystemIterator broken(entryOf(at("d")));
    EXPECT_TRUE(broken.advance(e, m));
    EXPECT_FALSE(broken.advance(e, m));
    EXPECT_EQ(broken.lastError(), EIO);
}

// ---- links, renames, removal ----

TEST_F(FileSystemEngineTest, CreateLinkAndCopyFile)
{
    makeFile("f", "data");
    ZvSystemError error;
    // The source "f" is written into the link unchanged. It works because f lies beside the link;
    // the working directory plays no part.
    ASSERT_TRUE(ZvFileSystemEngine::createLink(entryOf("f"), entryOf(at("l")), error));
    EXPECT_EQ(contentsOf("l"), "data");
    EXPECT_FALSE(ZvFileSystemEngine::createLink(entryOf("f"), entryOf(at("l")), error));
    EXPECT_EQ(error.error(), EEXIST);
    EXPECT_EQ(error.scope(), ZvSystemError::StandardLibraryError);

    ZvSystemError copyError;
    EXPECT_FALSE(ZvFileSystemEngine::copyFile(entryOf(at("f")), entryOf(at("g")), copyError));
    EXPECT_EQ(copyError.error(), ENOSYS);
    EXPECT_EQ(copyError.scope(), ZvSystemError::StandardLibraryError);
    // The copy is reported as not available, and the target must not have been created on the way.
    EXPECT_FALSE(present("g"));
}

TEST_F(FileSystemEngineTest, RenameNeverReplaces)
{
    makeFile("a", "A");
    makeFile("b", "B");
    ZvSystemError error;
    EXPECT_FALSE(ZvFileSystemEngine::renameFile(entryOf(at("a")), entryOf(at("b")), error));
    EXPECT_EQ(error.error(), EEXIST);
    EXPECT_EQ(contentsOf("a"), "A");
    EXPECT_EQ(contentsOf("b"), "B");
    EXPECT_TRUE(ZvFileSystemEngine::renameFile(entryOf(at("a")), entryOf(at("c")), error));
    EXPECT_FALSE(present("a"));
    EXPECT_EQ(contentsOf("c"), "A");
}

// The paths after renameat2 answers EINVAL (no RENAME_NOREPLACE on this file system).
TEST_F(FileSystemEngineTest, RenameFallbacks)
{
    struct Case
    {
        const char *what;
        // When set, the target is a regular file containing "T".
        bool targetExists;
        // When set, the target is a link to a name that does not exist, which still occupies the
        // path.
        bool targetIsDanglingLink;
        int linkError;   // 0: link works
        int unlinkError; // of the source after the link
        int lstatError;  // of the target, when link fails otherwise
        // The return value expected from renameFile(); error is the code that goes with it, 0 on
        // success.
        bool result;
        int error;
        const char *sourceAfter; // "<missing>" when gone
        const char *targetAfter;
        // How often plain rename() may run. It replaces an existing target, so it is allowed only
        // after the target was found to be absent.
        int renameCalls;
    };
    // The replacement makes a hard link under the new name and then removes the old name. EXDEV
    // and EEXIST from link() end it at once. EPERM and EMLINK lead to a look at the target:
    // present means EEXIST, absent means a plain rename(), and a failed look passes its own error
    // on.
    const Case cases[] = {
        { "hard link", false, false, 0, 0, 0, true, 0, "<missing>", "S", 0 },
        { "source not removable", false, false, 0, EPERM, 0, false, EPERM, "S", "<missing>", 0 },
        { "listed link error", false, false, EXDEV, 0, 0, false, EXDEV, "S", "<missing>", 0 },
        { "listed link error EEXIST", true, false, EEXIST, 0, 0, false, EEXIST, "S", "T", 0 },
        { "no hard links, target absent", false, false, EPERM, 0, 0, true, 0, "<missing>", "S", 1 },
        { "no hard links, target present", true, false, EPERM, 0, 0, false, EEXIST, "S", "T", 0 },
        { "no hard links, dangling target", false, true, EMLINK, 0, 0, false, EEXIST, "S", "<missing>", 0 },
        { "no hard links, target unknown", false, false, EPERM, 0, EACCES, false, EACCES, "S", "<missing>", 0 },
    };
    for (const Case &c : cases) {
        // Removes what the previous case left. These calls bypass the table, so faults still armed
        // do not affect them, and a missing file is no error.
        std::filesystem::remove(at("s"));
        std::filesystem::remove(at("t"));
        makeFile("s", "S");
        if (c.targetExists)
            makeFile("t", "T");
        if (c.targetIsDanglingLink)
            makeLink("gone", "t");
        for (Fault &f : faults)
            f = Fault();
        failWith(Renameat2, EINVAL);
        if (c.linkError)
            failWith(Link, c.linkError);
        // Only the first unlink(), that of the source, fails. The second has to work, because the
        // engine uses it to take back the new link; the table expects the target to be missing
        // again.
        if (c.unlinkError)
            failWith(Unlink, c.unlinkError, 1);
        if (c.lstatError)
            failWith(Lstat, c.lstatError);
        ZvSystemError error;
        EXPECT_EQ(ZvFileSystemEngine::renameFile(entryOf(at("s")), entryOf(at("t")), error), c.result) << c.what;
        EXPECT_EQ(error.error(), c.error) << c.what;
        EXPECT_EQ(contentsOf("s"), c.sourceAfter) << c.what;
        // contentsOf() would follow the link and find nothing, so it could not show that the link
        // survived.
        if (c.targetIsDanglingLink) {
            EXPECT_TRUE(present("t")) << c.what;
        } else {
            EXPECT_EQ(contentsOf("t"), c.targetAfter) << c.what;
        }
        // Counts rename() by itself; the renameat2() attempt before it has a counter of its own.
        EXPECT_EQ(faults[Rename].calls, c.renameCalls) << c.what;
    }
}

TEST_F(FileSystemEngineTest, RenameOverwriteAndRemove)
{
    makeFile("a", "A");
    makeFile("b", "B");
    ZvSystemError error;
    EXPECT_TRUE(ZvFileSystemEngine::renameOverwriteFile(entryOf(at("a")), entryOf(at("b")), error));
    EXPECT_EQ(contentsOf("b"), "A");
    // a was moved by the call before, so now the source is missing and b must keep its contents.
    EXPECT_FALSE(ZvFileSystemEngine::renameOverwriteFile(entryOf(at("a")), entryOf(at("b")), error));
    EXPECT_EQ(error.error(), ENOENT);
    EXPECT_TRUE(ZvFileSystemEngine::removeFile(entryOf(at("b")), error));
    EXPECT_FALSE(present("b"));
    EXPECT_FALSE(ZvFileSystemEngine::removeFile(entryOf(at("b")), error));
    EXPECT_EQ(error.error(), ENOENT);
}

// ---- copies between descriptors ----

TEST_F(FileSystemEngineTest, CloneFile)
{
    // Long enough that a copy in pieces of 4096 bytes, as forced further down, cannot finish in
    // one call.
    std::string big(100000, 'q');
    makeFile("src", big);
    // Opens both files anew for each attempt, with dst emptied, and reads the positions before
    // closing. The direct lseek() calls are not counted.
    const auto cloneWith = [&](const ZvFileSystemMetaData &known) {
        const int in = ::open(at("src").c_str(), O_RDONLY);
        const int out = ::open(at("dst").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        const bool ok = ZvFileSystemEngine::cloneFile(in, out, known);
        const off_t inPos = ::lseek(in, 0, SEEK_CUR);
        const off_t outPos = ::lseek(out, 0, SEEK_CUR);
        ::close(in);
        ::close(out);
        return std::make_tuple(ok, inPos, outPos);
    };
    const ZvFileSystemMetaData unknown;
    EXPECT_TRUE(std::get<0>(cloneWith(unknown)));
    EXPECT_EQ(contentsOf("dst"), big);

    // Without block sharing: sendfile in the kernel.
    for (Fault &f : faults)
        f = Fault();
    failWith(Ficlone, EOPNOTSUPP);
    EXPECT_TRUE(std::get<0>(cloneWith(unknown)));
    EXPECT_EQ(contentsOf("dst"), big);
    EXPECT_GE(faults[Sendfile].calls, 2); // the last one reads the end

    // The first sendfile fails: nothing was touched.
    faults[Sendfile] = Fault();
    failWith(Sendfile, EINVAL, 1);
    auto [ok1, in1, out1] = cloneWith(unknown);
    EXPECT_FALSE(ok1);
    // With no byte written there is nothing to cut off, so the target is not truncated.
    EXPECT_EQ(faults[Ftruncate].calls, 0);
    EXPECT_EQ(contentsOf("dst"), "");

    // A later one fails: the partial copy is undone and both positions reset.
    faults[Sendfile] = Fault();
    // Each call copies at most 4096 bytes, and the second one fails. So 4096 of the 100000 bytes
    // are already in dst when the error arrives. The count is kept by hand, as the wrapper is
    // replaced.
    calls.sendfile = [](int o, int i, off_t *off, size_t) {
        ++faults[Sendfile].calls;
        if (faults[Sendfile].calls == 2) {
            errno = EIO;
            return ssize_t(-1);
        }
        return real().sendfile(o, i, off, 4096);
    };
    auto [ok2, in2, out2] = cloneWith(unknown);
    EXPECT_FALSE(ok2);
    EXPECT_EQ(in2, 0);
    EXPECT_EQ(out2, 0);
    EXPECT_EQ(contentsOf("dst"), "");

    // Known metadata spares the fstat; a directory is refused at once.
    ZvFileSystemMetaData dir;
    makeDir("d");
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(entryOf(at("d")), dir, MD::IsDirectory));
    faults[Fstat] = Fault();
    // This counter was not reset, so the check below compares it with its value before the call.
    const int clonesBefore = faults[Ficlone].calls;
    // The descriptors belong to regular files; only the metadata passed in says directory. The
    // refusal shows that known metadata is believed and the files are not examined again.
    EXPECT_FALSE(std::get<0>(cloneWith(dir)));
    EXPECT_EQ(faults[Fstat].calls, 0);
    EXPECT_EQ(faults[Ficlone].calls, clonesBefore);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int out = ::open(at("dst").c_str(), O_RDWR);
    // A pipe as the source is refused too, this time without known metadata.
    EXPECT_FALSE(ZvFileSystemEngine::cloneFile(pipeFds[0], out, unknown));
    ::close(out);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

// ---- permissions and times ----

TEST_F(FileSystemEngineTest, SetPermissions)
{
    makeFile("f", "x", 0600);
    ZvSystemError error;
    ZvFileSystemMetaData data;
    const uint permissions = (MD::ReadUser | MD::WriteOwner | MD::ReadGroup | MD::ExeOther).toInt();
    ASSERT_TRUE(ZvFileSystemEngine::setPermissions(entryOf(at("f")), permissions, error, &data));
    struct stat st;
    ASSERT_EQ(::stat(at("f").c_str(), &st), 0);
    // The flags for the current user and for the owner both land in the owner bits: ReadUser 0400
    // and WriteOwner 0200, with ReadGroup 0040 and ExeOther 0001, make 0641.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0641));
    EXPECT_TRUE(data.hasFlags(MD::Permissions));
    // The metadata keeps the flags as they were passed, ReadUser included, and not a set worked
    // out from the resulting mode.
    EXPECT_EQ(data.permissions().toInt(), permissions);

    const int fd = ::open(at("f").c_str(), O_RDONLY);
    ASSERT_TRUE(ZvFileSystemEngine::setPermissions(fd, (MD::ReadOwner | MD::ExeUser | MD::WriteGroup).toInt(), error));
    ASSERT_EQ(::fstat(fd, &st), 0);
    // ReadOwner 0400, ExeUser 0100 and WriteGroup 0020 make 0520; the earlier 0641 is replaced,
    // not added to.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0520));
    ::close(fd);

    EXPECT_FALSE(ZvFileSystemEngine::setPermissions(entryOf(at("missing")), MD::ReadOwner, error, &data));
    EXPECT_EQ(error.error(), ENOENT);
    EXPECT_FALSE(ZvFileSystemEngine::setPermissions(-1, MD::ReadOwner, error));
    EXPECT_EQ(error.error(), EBADF);
}

TEST_F(FileSystemEngineTest, SetFileTimeIsUnavailable)
{
    const ZvDateTime valid = ZvDateTime::fromMSecsSinceEpoch(1000000);
    const ZvDateTime invalid;
    const struct {
        ZvDateTime value;
        MD::FileTime kind;
        int error;
    } cases[] = {
        { valid, MD::AccessTime, ENOSYS },        { valid, MD::ModificationTime, ENOSYS },
        { valid, MD::BirthTime, EINVAL },         { valid, MD::MetadataChangeTime, EINVAL },
        { invalid, MD::ModificationTime, EINVAL },
    };
    for (const auto &c : cases) {
        ZvSystemError error;
        EXPECT_FALSE(ZvFileSystemEngine::setFileTime(0, c.value, c.kind, error));
        EXPECT_EQ(error.error(), c.error) << c.kind;
        EXPECT_EQ(error.scope(), ZvSystemError::StandardLibraryError);
    }
}

// ---- directories of the process ----

class EnvironmentGuard
{
public:
    // Remembers a variable of the environment and puts it back at the end of the scope, also when
    // an ASSERT leaves the test early. The value is copied, because a later setenv() may
    // invalidate the pointer from getenv().
    explicit EnvironmentGuard(const char *name) : variable(name)
    {
        const char *value = std::getenv(name);
        wasSet = value != nullptr;
        if (wasSet)
            saved = value;
    }
    ~EnvironmentGuard()
    {
        // An unset variable and an empty one are different states, and the tests below use both,
        // so an unset one has to be removed again and not set to "".
        if (wasSet)
            ::setenv(variable, saved.c_str(), 1);
        else
            ::unsetenv(variable);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char *variable;
    bool wasSet = false;
    std::string saved;
};

TEST_F(FileSystemEngineTest, HomeAndRootPaths)
{
    EnvironmentGuard guard("HOME");
    ::setenv("HOME", "/home//u/", 1);
    // Doubled and trailing separators are cleaned away. An empty HOME is treated like a missing
    // one, and both give the root.
    EXPECT_EQ(toStd(ZvFileSystemEngine::homePath()), "/home/u");
    ::setenv("HOME", "", 1);
    EXPECT_EQ(toStd(ZvFileSystemEngine::homePath()), "/");
    ::unsetenv("HOME");
    EXPECT_EQ(toStd(ZvFileSystemEngine::homePath()), "/");
    EXPECT_EQ(toStd(ZvFileSystemEngine::rootPath()), "/");
}

TEST_F(FileSystemEngineTest, TempPath)
{
    EnvironmentGuard guard("TMPDIR");
    // /tmp may itself be a link, so the expected value is resolved in the same way as the answer.
    char *canonicalTmp = ::realpath("/tmp", nullptr);
    ::setenv("TMPDIR", "/tmp//", 1);
    EXPECT_EQ(toStd(ZvFileSystemEngine::tempPath()), canonicalTmp);
    ::unsetenv("TMPDIR");
    EXPECT_EQ(toStd(ZvFileSystemEngine::tempPath()), canonicalTmp);
    std::free(canonicalTmp);

    makeDir("real");
    makeLink("real", "link");
    ::setenv("TMPDIR", (at("link") + "/").c_str(), 1);
    // The result is canonical: the link is replaced by the directory behind it, and the trailing
    // separator is gone.
    EXPECT_EQ(toStd(ZvFileSystemEngine::tempPath()), at("real"));
    ::setenv("TMPDIR", at("missing").c_str(), 1);
    // A directory that does not exist has no canonical name, so the answer is empty; there is no
    // fallback to /tmp.
    EXPECT_TRUE(ZvFileSystemEngine::tempPath().isEmpty());
}

TEST_F(FileSystemEngineTest, CurrentPath)
{
    // The working directory belongs to the whole process. It is noted here and restored below,
    // since root is deleted after the test.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(toStd(ZvFileSystemEngine::currentPath().filePath()), cwd);

    ASSERT_TRUE(ZvFileSystemEngine::setCurrentPath(entryOf(root)));
    EXPECT_EQ(toStd(ZvFileSystemEngine::currentPath().filePath()), root);
    // A failed change leaves the working directory where it was.
    EXPECT_FALSE(ZvFileSystemEngine::setCurrentPath(entryOf(at("missing"))));
    ASSERT_TRUE(ZvFileSystemEngine::setCurrentPath(entryOf(cwd)));

    failWith(Getcwd, ERANGE);
    testing::internal::CaptureStderr();
    // When the directory cannot be read, the entry is empty and a warning is printed.
    EXPECT_TRUE(ZvFileSystemEngine::currentPath().isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvFileSystemEngine::currentPath: getcwd() failed\n");
}

} // namespace
