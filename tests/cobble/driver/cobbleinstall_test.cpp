/*
 * Checks the installing of files, links and directory trees against what the system's install and
 * cp tools make of the same source, or against known values. The fixture makes one source file
 * with a fixed mode and time, calls the install functions in process with stderr captured, and
 * keeps that text for the test to look at. statOf reads a path without following links, and
 * expectSame compares two such readings. The last test runs the built program instead, so its
 * command line and exit status are covered too.
 */
#include "driver/cobbleinstall.h"

#include "dirtestutil.h"
#include "programrun.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using filetest::qs;

// When ok is false the other fields are just defaults, so check ok before comparing them.
struct Stat
{
    bool ok = false;
    mode_t mode = 0;
    struct timespec mtime = {};
    bool link = false;
    std::string linkText;
    std::string contents;
};

Stat statOf(const std::string &path)
{
    Stat s;
    struct stat st;
    // lstat describes the link itself; stat would follow it, and a dangling link would then count
    // as missing.
    if (::lstat(path.c_str(), &st) != 0)
        return s;
    s.ok = true;
    // The mask drops the file type, so the value compares directly with a plain mode such as 0644.
    s.mode = st.st_mode & 07777;
    s.mtime = st.st_mtim;
    s.link = S_ISLNK(st.st_mode);
    if (s.link) {
        char buffer[4096];
        // readlink adds no terminating zero, so its return value bounds the text; a failure
        // returns -1 and gives an empty text.
        const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
        s.linkText.assign(buffer, size_t(n > 0 ? n : 0));
    } else if (S_ISREG(st.st_mode)) {
        s.contents = filetest::readFile(path);
    }
    return s;
}

// Same kind, mode, contents, link text and (for files) time to the nanosecond.
void expectSame(const std::string &ours, const std::string &reference)
{
    const Stat a = statOf(ours);
    const Stat b = statOf(reference);
    // These two checks keep a pair of missing paths from passing as equal. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_TRUE(a.ok) << ours;
    ASSERT_TRUE(b.ok) << reference;
    EXPECT_EQ(a.link, b.link) << ours;
    EXPECT_EQ(a.linkText, b.linkText) << ours;
    EXPECT_EQ(a.contents, b.contents) << ours;
    if (!a.link) {
        EXPECT_EQ(a.mode, b.mode) << std::oct << ours;
        if (S_ISREG(a.mode) || !a.contents.empty()) {
            EXPECT_EQ(a.mtime.tv_sec, b.mtime.tv_sec) << ours;
            EXPECT_EQ(a.mtime.tv_nsec, b.mtime.tv_nsec) << ours;
        }
    }
}

class Install : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        // Mode 0600 differs from both 0644 and 0755, so a target that merely kept the source's
        // mode would show.
        makeFile("src.txt", "contents\n", 0600);
        // UTIME_OMIT leaves the access time alone. The odd nanoseconds expose a copy that rounds:
        // whole microseconds would give 123456000.
        struct timespec times[2] = { { 0, UTIME_OMIT }, { 1500000000, 123456789 } };
        ::utimensat(AT_FDCWD, at("src.txt").c_str(), times, 0);
    }
    int install(const std::string &source, const std::string &target, bool exe = false)
    {
        testing::internal::CaptureStderr();
        const int status = exe ? installFile(qs(source), qs(target), true, false)
                               : installFileOrDirectory(qs(source), qs(target), false);
        // gtest allows one stderr capture at a time, so it ends here before the next call starts
        // another; err holds the last call's text only.
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    std::string err;
};

TEST_F(Install, FilesMatchTheInstallTool)
{
    // Neither out nor out/deep exists yet, so the call has to create both.
    ASSERT_EQ(install(at("src.txt"), at("out/deep/plain.txt")), 0) << err;
    ASSERT_EQ(programrun::runTool({ "install", "-D", "-p", "-m644", at("src.txt"), at("ref/plain.txt") }), 0);
    expectSame(at("out/deep/plain.txt"), at("ref/plain.txt"));

    ASSERT_EQ(install(at("src.txt"), at("out/exe"), true), 0) << err;
    // There is no -D here, because the first tool run already made ref.
    ASSERT_EQ(programrun::runTool({ "install", "-p", "-m755", at("src.txt"), at("ref/exe") }), 0);
    expectSame(at("out/exe"), at("ref/exe"));
    EXPECT_EQ(statOf(at("out/exe")).mode, mode_t(0755));
}

TEST_F(Install, ReplacesAnExistingTarget)
{
    makeFile("old.txt", "old contents\n", 0700);
    ASSERT_EQ(install(at("src.txt"), at("old.txt")), 0) << err;
    EXPECT_EQ(filetest::readFile(at("old.txt")), "contents\n");
    EXPECT_EQ(statOf(at("old.txt")).mode, mode_t(0644));
    // nothing is left beside it
    int entries = 0;
    for (const auto &e : std::filesystem::directory_iterator(root))
        entries += e.path().filename().string().find(".install.") != std::string::npos;
    EXPECT_EQ(entries, 0);
}

TEST_F(Install, FailedCopyKeepsTheOldTarget)
{
    makeFile("keep.txt", "old\n", 0640);
    EXPECT_EQ(install(at("missing.txt"), at("keep.txt")), 3);
    // rfind from position 0 can match only at the start, so 0 means that err begins with this
    // text; the system's reason after the colon is left open.
    EXPECT_EQ(err.rfind("Error copying " + at("missing.txt") + " to " + at("keep.txt") + ": ", 0), 0u) << err;
    EXPECT_EQ(filetest::readFile(at("keep.txt")), "old\n");
    EXPECT_EQ(statOf(at("keep.txt")).mode, mode_t(0640));

    // a target directory that takes no new file
    makeDir("locked");
    makeFile("locked/t.txt", "old\n");
    // Root may create entries even in a directory of mode 0555, so with its rights the failure
    // would not happen.
    runWithoutRootRights([&] {
        ASSERT_EQ(::chmod(at("locked").c_str(), 0555), 0);
        EXPECT_EQ(install(at("src.txt"), at("locked/t.txt")), 3);
        EXPECT_NE(err.find(at("locked/t.txt")), std::string::npos) << err;
        EXPECT_EQ(err.find(".install."), std::string::npos) << err;
        EXPECT_EQ(filetest::readFile(at("locked/t.txt")), "old\n");
        ::chmod(at("locked").c_str(), 0755);
    });
}

TEST_F(Install, TreesMatchACopyKeepingModesAndTimes)
{
    makeDir("tree");
    makeDir("tree/sub");
    makeFile("tree/a.sh", "#!/bin/sh\n", 0750);
    makeFile("tree/.hidden", "h", 0600);
    makeFile("tree/sub/b.txt", "b", 0444);
    makeLink("a.sh", "tree/rel-link");
    makeLink("/nonexistent/target", "tree/sub/dangling");
    struct timespec times[2] = { { 0, UTIME_OMIT }, { 1400000000, 987654321 } };
    ::utimensat(AT_FDCWD, at("tree/sub/b.txt").c_str(), times, 0);

    ASSERT_EQ(install(at("tree"), at("copy")), 0) << err;
    // ref must not exist yet: cp would otherwise put the tree inside it, as ref/tree.
    ASSERT_EQ(programrun::runTool({ "cp", "-R", "--preserve=mode,timestamps", at("tree"), at("ref") }), 0);
    for (const char *entry : { "a.sh", ".hidden", "sub/b.txt", "rel-link", "sub/dangling" })
        expectSame(at(std::string("copy/") + entry), at(std::string("ref/") + entry));
    EXPECT_EQ(statOf(at("copy/rel-link")).linkText, "a.sh");

    // a link at the top level is copied as its text too
    ASSERT_EQ(install(at("tree/rel-link"), at("top-link")), 0) << err;
    EXPECT_EQ(statOf(at("top-link")).linkText, "a.sh");
    // and replaces what was there
    ASSERT_EQ(install(at("tree/sub/dangling"), at("top-link")), 0) << err;
    EXPECT_EQ(statOf(at("top-link")).linkText, "/nonexistent/target");
}

TEST_F(Install, TheProgramInstalls)
{
    const programrun::Result plain = programrun::run("cobble", { "-install", "zvinstall", "src.txt", "p/x.txt" },
                                                     root, {}, root);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(statOf(at("p/x.txt")).mode, mode_t(0644));
    // The target is still there with mode 0644 from the first run, so 0755 below can come only
    // from -exe.
    const programrun::Result exe = programrun::run(
            "cobble", { "-install", "zvinstall", "-exe", "src.txt", "p/x.txt" }, root, {}, root);
    EXPECT_EQ(exe.status, 0) << exe.err;
    EXPECT_EQ(statOf(at("p/x.txt")).mode, mode_t(0755));
    EXPECT_EQ(statOf(at("p/x.txt")).mtime.tv_nsec, 123456789);
    const programrun::Result missing =
            programrun::run("cobble", { "-install", "zvinstall", "nope", "p/y" }, root, {}, root);
    EXPECT_EQ(missing.status, 3);
    // The message repeats the names as typed, not their absolute forms.
    EXPECT_EQ(missing.err.rfind("Error copying nope to p/y: ", 0), 0u) << missing.err;
}

} // namespace
