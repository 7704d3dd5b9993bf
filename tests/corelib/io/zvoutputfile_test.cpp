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
// warning, and the bytes go where the name leads.
TEST_F(OutputFileTest, OutputsThatCannotSeekOpenWithoutAppend)
{
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // A reader, so that opening the FIFO for writing does not wait.
    const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(reader, -1);
    ASSERT_EQ(symlink("/dev/null", path("null-link").c_str()), 0);
    for (const std::string &name : { std::string("/dev/null"), path("fifo"), path("null-link") }) {
        ZvFile file(qs(name));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(zvOpenOutputFile(file, ZvIODevice::WriteOnly)) << name;
        EXPECT_EQ(file.write("abc", 3), 3) << name;
        file.close();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    }
    char buffer[8] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    ::close(reader);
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
