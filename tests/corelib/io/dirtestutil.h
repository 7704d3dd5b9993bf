// Fixtures for the directory and file-information tests: a fresh temporary
// directory (made the working directory for the test) with helpers to fill
// it, and a counter of the status queries the file layer makes.
#ifndef DIRTESTUTIL_H
#define DIRTESTUTIL_H

#include "filetestutil.h"
#include "io/zvsystemcalls_p.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dirtest {

using filetest::qs;
using filetest::toStd;

class TempDirTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *tmp = std::getenv("TMPDIR");
        // An empty TMPDIR is treated like an unset one.
        std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/zvdirtest.XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The temporary path may itself contain symbolic links. Resolving them makes root equal to
        // what getcwd and canonical paths report. With a null second argument realpath allocates
        // the result, which is released with free.
        char *resolved = ::realpath(pattern.c_str(), nullptr);
        root = resolved;
        std::free(resolved);
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        ASSERT_EQ(::chdir(root.c_str()), 0);
    }

    void TearDown() override
    {
        // Leaves the directory before it is deleted, so the process does not stay in one that no
        // longer exists.
        ASSERT_EQ(::chdir(oldCwd.c_str()), 0);
        std::error_code ec;
        // Tests may take away rights on directories, and remove_all could not empty those. Each
        // directory gets them back before the iterator steps into it. Links are skipped because
        // chmod would follow them, possibly out of the tree.
        for (const auto &e : std::filesystem::recursive_directory_iterator(root, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec))
                ::chmod(e.path().c_str(), 0700);
        std::filesystem::remove_all(root, ec);
    }

    std::string at(const std::string &name) const { return root + "/" + name; }
    ZvString qat(const std::string &name) const { return qs(at(name)); }

    void makeFile(const std::string &name, const std::string &contents = "x", mode_t mode = 0644)
    {
        filetest::writeFile(at(name), contents);
        // The explicit chmod gives the exact mode whatever the umask is, and it comes after the
        // write so that a read-only mode does not prevent the contents from being written.
        ASSERT_EQ(::chmod(at(name).c_str(), mode), 0);
    }
    void makeDir(const std::string &name) { ASSERT_EQ(::mkdir(at(name).c_str(), 0755), 0) << name; }
    void makeLink(const std::string &target, const std::string &name)
    {
        // The target is stored as given and need not exist, so dangling and relative links can be
        // made.
        ASSERT_EQ(::symlink(target.c_str(), at(name).c_str()), 0) << name;
    }

    static bool isRoot() { return ::geteuid() == 0; }

    // Permission checks run as an ordinary user who owns the fixture tree; the
    // child's failures are printed there and fail the test here.
    void runWithoutRootRights(const std::function<void()> &body)
    {
        // Root passes most permission checks regardless of the mode bits, so the body runs
        // directly only for other users.
        if (!isRoot()) {
            body();
            return;
        }
        setTreeOwner(filetest::ordinaryUser);
        const bool held = filetest::runAsOrdinaryUser([&] {
            body();
            // Failures recorded in the child do not reach this process, so the outcome is passed
            // back as a return value.
            return !testing::Test::HasFailure();
        });
        setTreeOwner(0);
        EXPECT_TRUE(held) << "the check failed as an ordinary user";
    }

    // lchown changes a link itself and not what it points to. The same number serves as user and
    // group.
    void setTreeOwner(uid_t user)
    {
        std::error_code ec;
        ::lchown(root.c_str(), user, user);
        for (const auto &e : std::filesystem::recursive_directory_iterator(root, ec))
            ::lchown(e.path().c_str(), user, user);
    }

    std::string root;
    std::string oldCwd;
};

// Counts statx, stat, lstat, access and realpath calls while it lives.
class StatusCallCounter
{
public:
    StatusCallCounter()
    {
        // The count is shared by all instances and starts again here, so two counters must not
        // live at the same time.
        count() = 0;
        calls = VelaPrivate::realSystemCalls();
        calls.statx = [](int d, const char *p, int f, unsigned int m, struct statx *b) {
            ++count();
            // Forwards to the real table and not to calls, whose entry is this very function and
            // would recurse.
            return VelaPrivate::realSystemCalls().statx(d, p, f, m, b);
        };
        calls.stat = [](const char *p, struct stat *b) {
            ++count();
            return VelaPrivate::realSystemCalls().stat(p, b);
        };
        calls.lstat = [](const char *p, struct stat *b) {
            ++count();
            return VelaPrivate::realSystemCalls().lstat(p, b);
        };
        calls.access = [](const char *p, int m) {
            ++count();
            return VelaPrivate::realSystemCalls().access(p, m);
        };
        calls.realpath = [](const char *p, char *r) {
            ++count();
            return VelaPrivate::realSystemCalls().realpath(p, r);
        };
        VelaPrivate::setSystemCallsForTesting(&calls);
    }
    ~StatusCallCounter() { VelaPrivate::setSystemCallsForTesting(nullptr); }
    StatusCallCounter(const StatusCallCounter &) = delete;
    StatusCallCounter &operator=(const StatusCallCounter &) = delete;

    int calls_made() const { return count(); }
    static int &count()
    {
        // The replacement functions capture nothing and so cannot reach the object; they find the
        // count through this static.
        static int n = 0;
        return n;
    }

private:
    VelaPrivate::ZvSystemCalls calls;
};

} // namespace dirtest

#endif // DIRTESTUTIL_H
