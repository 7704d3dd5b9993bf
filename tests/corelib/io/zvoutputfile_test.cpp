#include "io/zvoutputfile.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace filetest;

class OutputFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/zvoutputfile.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char *name) const { return dir + "/" + name; }

    std::string dir;
};

// A regular file, a link to one and a new name are opened at their end and
// keep what they hold; nothing warns.
TEST_F(OutputFileTest, RegularOutputsKeepTheirContents)
{
    writeFile(path("old"), "old contents");
    writeFile(path("target"), "target contents");
    ASSERT_EQ(symlink("target", path("link").c_str()), 0);
    ASSERT_EQ(symlink("made", path("dangling").c_str()), 0);
    struct Case { const char *name; const char *checked; const char *contents; };
    const Case cases[] = {
        { "old", "old", "old contents" },
        { "link", "target", "target contents" },
        { "new", "new", "" },
        { "dangling", "made", "" },
    };
    for (const Case &c : cases) {
        ZvFile file(qs(path(c.name)));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(zvOpenOutputFile(file, ZvIODevice::WriteOnly | ZvIODevice::Text)) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_TRUE(file.openMode() & ZvIODevice::Append) << c.name;
        EXPECT_EQ(file.pos(), zvint64(std::string(c.contents).size())) << c.name;
        file.close();
        EXPECT_EQ(readFile(path(c.checked)), c.contents) << c.name;
    }
}

// Outputs that cannot seek are opened for plain writing: no seek, no
// warning, and the bytes go where the name leads. A FIFO is only checked:
// an open and a close would hand its reader an end of file before the
// output comes.
TEST_F(OutputFileTest, OutputsThatCannotSeekOpenWithoutAppend)
{
    ASSERT_EQ(symlink("/dev/null", path("null-link").c_str()), 0);
    for (const std::string &name : { std::string("/dev/null"), path("null-link") }) {
        ZvFile file(qs(name));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(zvOpenOutputFile(file, ZvIODevice::WriteOnly)) << name;
        EXPECT_EQ(file.write("abc", 3), 3) << name;
        file.close();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    }
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    ZvFile fifo(qs(path("fifo")));
    EXPECT_TRUE(zvOpenOutputFile(fifo, ZvIODevice::WriteOnly));
    EXPECT_FALSE(fifo.isOpen());
    ASSERT_EQ(mkfifo(path("closed-fifo").c_str(), 0400), 0);
    if (::geteuid() != 0) {
        ZvFile refused(qs(path("closed-fifo")));
        EXPECT_FALSE(zvOpenOutputFile(refused, ZvIODevice::WriteOnly));
    }
}

// After a failed run only what the run created goes: a regular file where
// nothing stood before. Whatever stood there, and anything that is not a
// regular file of the run's own, stays.
TEST_F(OutputFileTest, FailedOutputsGoOnlyWhereTheRunMadeThem)
{
    writeFile(path("precious"), "precious");
    ASSERT_EQ(symlink("precious", path("link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", path("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    writeFile(path("old"), "old");
    struct Case { const char *name; bool taken; };
    const Case cases[] = { { "link", true }, { "dangling", true }, { "fifo", true }, { "old", true },
                           { "precious", true }, { "new", false } };
    for (const Case &c : cases)
        EXPECT_EQ(zvOutputNameTaken(qs(path(c.name))), c.taken) << c.name;

    writeFile(path("new"), "made by the run");
    for (const Case &c : cases)
        zvRemoveFailedOutput(qs(path(c.name)), c.taken);
    EXPECT_FALSE(std::filesystem::exists(path("new")));
    EXPECT_EQ(readFile(path("precious")), "precious");
    EXPECT_EQ(readFile(path("old")), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(path("link")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("fifo")));

    // A link put where the run's output was to be is not followed.
    ASSERT_EQ(symlink("precious", path("late-link").c_str()), 0);
    zvRemoveFailedOutput(qs(path("late-link")), false);
    EXPECT_TRUE(std::filesystem::is_symlink(path("late-link")));
    EXPECT_EQ(readFile(path("precious")), "precious");
    // Descriptor names stand for somebody's open file.
    zvRemoveFailedOutput(ZvString::fromUtf8("/dev/stdout"), zvOutputNameTaken(ZvString::fromUtf8("/dev/stdout")));
    EXPECT_TRUE(std::filesystem::exists("/dev/stdout"));
}

// The open's own refusals stay.
TEST_F(OutputFileTest, RefusalsOfTheOpenStay)
{
    ZvFile missingDir(qs(path("no/such/file")));
    EXPECT_FALSE(zvOpenOutputFile(missingDir, ZvIODevice::WriteOnly));
    EXPECT_EQ(missingDir.error(), ZvFileDevice::OpenError);
    ZvFile directory(qs(dir));
    EXPECT_FALSE(zvOpenOutputFile(directory, ZvIODevice::WriteOnly));
    EXPECT_EQ(directory.error(), ZvFileDevice::OpenError);
}

} // namespace
