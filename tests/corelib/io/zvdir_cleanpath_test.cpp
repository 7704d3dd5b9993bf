/*
 * Checks path normalisation, which works on the text alone and needs no files on disk. A table
 * fixes the result and the success flag for chosen paths, and separate tests look at data sharing,
 * long input and all short paths over a small alphabet. The table runs both entry points,
 * vela_cleanPath with its flag and ZvDir::cleanPath without.
 */
#include "io/zvdir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

struct CleanCase
{
    const char *path;
    const char *cleaned;
    // False for the empty path and for absolute paths that climb above the root: "/a/b/../../.."
    // leaves one ".." too many and comes out as "/..". A relative path may keep leading ".." parts
    // and still succeeds.
    bool ok;
};

class CleanPath : public testing::TestWithParam<CleanCase>
{
};

TEST_P(CleanPath, Normalises)
{
    const CleanCase &c = GetParam();
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched fails
    // the test.
    bool ok = !c.ok;
    EXPECT_EQ(vela_cleanPath(latin1(c.path), &ok), latin1(c.cleaned)) << c.path;
    EXPECT_EQ(ok, c.ok) << c.path;
    EXPECT_EQ(ZvDir::cleanPath(latin1(c.path)), latin1(c.cleaned)) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CleanPath,
    testing::Values(CleanCase{ "", "", false }, CleanCase{ "/", "/", true }, CleanCase{ "//", "/", true },
                    CleanCase{ "///", "/", true }, CleanCase{ ".", ".", true }, CleanCase{ "./", ".", true },
                    CleanCase{ "..", "..", true }, CleanCase{ "../", "..", true }, CleanCase{ "a/", "a", true },
                    CleanCase{ "a//b", "a/b", true }, CleanCase{ "a/./b", "a/b", true },
                    CleanCase{ "a/../b", "b", true }, CleanCase{ "a/..", ".", true },
                    CleanCase{ "a/../..", "..", true }, CleanCase{ "a/b/../../../c", "../c", true },
                    CleanCase{ "../a/../b", "../b", true }, CleanCase{ "/a/b/..", "/a", true },
                    CleanCase{ "/x/..", "/", true }, CleanCase{ "/a/./b/.", "/a/b", true },
                    CleanCase{ "/a//b//", "/a/b", true }, CleanCase{ "/..", "/..", false },
                    CleanCase{ "/../a", "/../a", false }, CleanCase{ "/a/b/../../..", "/..", false },
                    CleanCase{ ".a", ".a", true }, CleanCase{ "...", "...", true },
                    CleanCase{ "a/...", "a/...", true }, CleanCase{ "..a/b", "..a/b", true },
                    CleanCase{ "a..", "a..", true }, CleanCase{ "a/..//", ".", true },
                    CleanCase{ "C:/x/../y", "C:/y", true }, CleanCase{ "a\\b/..", ".", true },
                    CleanCase{ "../..", "../..", true }, CleanCase{ "/./", "/", true },
                    CleanCase{ "a/b/../c/./d/", "a/c/d", true }));

TEST(CleanPathSharing, UnchangedPathKeepsItsData)
{
    const ZvString path = latin1("/usr/lib/x");
    // Equal data pointers show that a path already clean is returned without copying its
    // characters.
    EXPECT_EQ(ZvDir::cleanPath(path).constData(), path.constData());
    const ZvString changed = latin1("/usr//lib");
    EXPECT_NE(ZvDir::cleanPath(changed).constData(), changed.constData());
}

TEST(CleanPathSharing, LongPathsLeaveTheStackBuffer)
{
    // Past 256 units the normaliser works on the heap; the result must not change.
    std::string longPath;
    // 100 times six units plus the nine of the tail make 609, well past the limit of 256.
    for (int i = 0; i < 100; ++i)
        longPath += "dir/./";
    longPath += "x/../file";
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "dir/";
    expected += "file";
    EXPECT_EQ(ZvDir::cleanPath(latin1(longPath.c_str())), latin1(expected.c_str()));
}

// Every path of up to six units over '/', '.' and 'a': cleaning is idempotent
// and (under the sanitizers) never writes outside its buffer.
TEST(CleanPathSharing, ExhaustiveShortPathsAreStable)
{
    const char alphabet[] = { '/', '.', 'a' };
    for (int length = 1; length <= 6; ++length) {
        int total = 1;
        for (int i = 0; i < length; ++i)
            total *= 3;
        for (int n = 0; n < total; ++n) {
            std::string path;
            // The digits of n in base 3 choose the characters, lowest digit first: for length 2, n
            // = 5 has the digits 2 and 1 and gives "a.". Counting to 3^length reaches each path
            // once.
            for (int i = 0, v = n; i < length; ++i, v /= 3)
                path += alphabet[v % 3];
            const ZvString once = ZvDir::cleanPath(latin1(path.c_str()));
            ASSERT_FALSE(once.isEmpty()) << path;
            ASSERT_EQ(ZvDir::cleanPath(once), once) << path;
            // Only the root itself may end in a slash.
            ASSERT_TRUE(once.size() == 1 || !once.endsWith(ZvChar(u'/'))) << path;
        }
    }
}

} // namespace
