/*
 * Tests the directory class in two groups. The first works on path text alone and needs no files;
 * the second derives from a fixture whose temporary directory, root, is the working directory, so
 * relative names refer to entries inside it. Listing tests add a fixed tree "t" with known names,
 * sizes and times, from which the expected orders follow. Results are turned into standard strings
 * and vectors before they are compared. Tests that alter HOME or TMPDIR put the old value back
 * themselves.
 */
#include "io/zvdir.h"

#include "dirtestutil.h"
#include "io/zvdiriterator.h"
#include "io/zvfileinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/time.h>
#include <vector>

namespace {

using dirtest::qs;
using dirtest::toStd;

std::vector<std::string> toVector(const ZvStringList &l)
{
    std::vector<std::string> v;
    for (const ZvString &s : l)
        v.push_back(toStd(s));
    return v;
}

typedef std::vector<std::string> Names;

struct RelativeCase
{
    const char *file;
    const char *relative;
};

TEST(DirRelativeFilePath, FromAnAbsoluteDirectory)
{
    // Whole components are compared, with regard to case: "/a/bc" shares only "/a" with "/a/b" and
    // gives "../bc". A pure ancestor keeps its trailing slash, as in "../". A path that is already
    // relative is only cleaned, so "x/../y" becomes "y".
    const RelativeCase cases[] = {
        { "/a/b/c/d", "c/d" }, { "/a/b", "." },          { "/a", "../" },     { "/", "../../" },
        { "/a/x/y", "../x/y" }, { "/A/b", "../../A/b" }, { "x/y", "x/y" },    { "x/../y", "y" },
        { "", "" },             { "/a/b/", "." },         { "/a//b/./c", "c" }, { "/a/bc", "../bc" },
    };
    const ZvDir dir(qs("/a/b"));
    for (const RelativeCase &c : cases)
        EXPECT_EQ(toStd(dir.relativeFilePath(qs(c.file))), c.relative) << c.file;
    EXPECT_EQ(toStd(ZvDir(qs("/")).relativeFilePath(qs("/a/b"))), "a/b");
}

struct JoinCase
{
    const char *dir;
    const char *file;
    const char *filePath;
};

TEST(DirPaths, FilePathJoinsWithoutCleaning)
{
    // An absolute file name replaces the directory and stays as given, dots included. An empty
    // directory stands for ".", hence "./x", and a slash already at the end is not doubled.
    const JoinCase cases[] = {
        { "a", "x", "a/x" },       { "a/", "x", "a/x" },        { "/", "x", "/x" },  { "a", "/abs/../y", "/abs/../y" },
        { "a", "", "a" },          { "a/./b", "../x", "a/./b/../x" }, { "", "x", "./x" },
    };
    for (const JoinCase &c : cases)
        EXPECT_EQ(toStd(ZvDir(qs(c.dir)).filePath(qs(c.file))), c.filePath) << c.dir << " + " << c.file;
}

struct PathCase
{
    const char *given;
    const char *path;
    const char *dirName;
    bool isRoot;
};

TEST(DirPaths, PathAsSet)
{
    // One trailing slash is removed and nothing else is cleaned: "a//" becomes "a/", and since
    // nothing follows its last slash, dirName is empty.
    const PathCase cases[] = {
        { "", ".", ".", false },         { "/", "/", "", true },          { "a/b/", "a/b", "b", false },
        { "a//", "a/", "", false },      { "a/./b", "a/./b", "b", false }, { "//", "/", "", true },
    };
    for (const PathCase &c : cases) {
        const ZvDir dir(qs(c.given));
        EXPECT_EQ(toStd(dir.path()), c.path) << c.given;
        EXPECT_EQ(toStd(dir.dirName()), c.dirName) << c.given;
        EXPECT_EQ(dir.isRoot(), c.isRoot) << c.given;
    }
}

struct NameFilterCase
{
    const char *text;
    Names patterns;
};

TEST(DirNameFilters, SplitAtSemicolonOrBlank)
{
    // A semicolon anywhere takes precedence, so "a b;c" splits into "a b" and "c"; blanks separate
    // only when there is none. Parts are trimmed, but empty ones are kept, which is why "" yields
    // one empty pattern.
    const NameFilterCase cases[] = {
        { "*.cpp;*.h", { "*.cpp", "*.h" } }, { "*.cpp *.h", { "*.cpp", "*.h" } }, { "a;;b", { "a", "", "b" } },
        { " x ; y ", { "x", "y" } },         { "abc", { "abc" } },                { "a b;c", { "a b", "c" } },
        { "", { "" } },
    };
    for (const NameFilterCase &c : cases)
        EXPECT_EQ(toVector(ZvDir::nameFiltersFromString(qs(c.text))), c.patterns) << c.text;
}

TEST(DirStatics, SeparatorsAndStandardDirectories)
{
    // On this platform the backslash is an ordinary character of a name, so both conversions must
    // return the path unchanged.
    const ZvString path = qs("a\\b/c");
    EXPECT_EQ(ZvDir::toNativeSeparators(path), path);
    EXPECT_EQ(ZvDir::fromNativeSeparators(path), path);
    EXPECT_EQ(ZvDir::separator(), ZvChar(u'/'));
    EXPECT_EQ(toStd(ZvDir::rootPath()), "/");

    const char *oldHome = std::getenv("HOME");
    // The value is copied because the pointer from getenv may no longer be valid after setenv.
    // Whether the variable existed is remembered through oldHome, so an unset HOME is unset again
    // instead of becoming empty.
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/x//y/", 1);
    EXPECT_EQ(toStd(ZvDir::homePath()), "/x/y");
    ::setenv("HOME", "", 1);
    EXPECT_EQ(toStd(ZvDir::homePath()), "/");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

class DirTest : public dirtest::TempDirTest
{
};

TEST_F(DirTest, CurrentAndTemporaryDirectories)
{
    EXPECT_EQ(toStd(ZvDir::currentPath()), root);
    makeDir("d");
    EXPECT_TRUE(ZvDir::setCurrent(qs("d")));
    EXPECT_EQ(toStd(ZvDir::currentPath()), root + "/d");
    // A failed change must leave the working directory where it was, which the next check
    // confirms.
    EXPECT_FALSE(ZvDir::setCurrent(qs("missing")));
    EXPECT_EQ(toStd(ZvDir::currentPath()), root + "/d");

    const char *oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    // The link and the trailing slash in TMPDIR show that tempPath returns the resolved directory,
    // not the text of the variable.
    makeLink(root + "/d", "tmplink");
    ::setenv("TMPDIR", (root + "/tmplink/").c_str(), 1);
    EXPECT_EQ(toStd(ZvDir::tempPath()), root + "/d");
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(DirTest, AbsoluteAndCanonicalPaths)
{
    makeDir("a");
    makeDir("a/b");
    makeLink("a/b", "l");
    // The path keeps its "./" as given, while absolutePath cleans it. Asking for the absolute path
    // here, before the working directory changes, is what the last checks of this test depend on.
    const ZvDir dir(qs("a/./b"));
    EXPECT_EQ(toStd(dir.path()), "a/./b");
    EXPECT_EQ(toStd(dir.absolutePath()), root + "/a/b");
    EXPECT_EQ(toStd(dir.absoluteFilePath(qs("x"))), root + "/a/b/x");
    // An absolute file name is returned untouched, without cleaning, and the directory plays no
    // part.
    EXPECT_EQ(toStd(dir.absoluteFilePath(qs("/abs/./x"))), "/abs/./x");
    EXPECT_EQ(toStd(dir.absoluteFilePath(qs(""))), root + "/a/b");
    EXPECT_EQ(toStd(ZvDir(qs("/")).absoluteFilePath(qs("x"))), "/x");
    // canonicalPath follows links, so "l" turns into the directory it points to; a path that does
    // not exist gives an empty string.
    EXPECT_EQ(toStd(ZvDir(qs("l")).canonicalPath()), root + "/a/b");
    EXPECT_TRUE(ZvDir(qs("missing")).canonicalPath().isEmpty());

    // Resolved once, against the working directory of that moment.
    ASSERT_EQ(::chdir("a"), 0);
    EXPECT_EQ(toStd(dir.absolutePath()), root + "/a/b");
    // A new object resolves "b" against the changed working directory, root + "/a", and so arrives
    // at the same place as dir.
    EXPECT_EQ(toStd(ZvDir(qs("b")).absolutePath()), root + "/a/b");
}

TEST_F(DirTest, ChangingDirectory)
{
    makeDir("a");
    makeDir("a/x");
    makeFile("a/f");

    ZvDir dir(qs("a"));
    EXPECT_TRUE(dir.cd(qs("x")));
    EXPECT_EQ(toStd(dir.path()), "a/x"); // joined, not cleaned
    // A step with ".." does get cleaned: "a/x" and ".." give "a", not "a/x/..".
    EXPECT_TRUE(dir.cd(qs("..")));
    EXPECT_EQ(toStd(dir.path()), "a");
    EXPECT_TRUE(dir.cd(qs("")));
    EXPECT_TRUE(dir.cd(qs(".")));
    EXPECT_EQ(toStd(dir.path()), "a");
    EXPECT_TRUE(dir.cd(qs("./x/..")));
    EXPECT_EQ(toStd(dir.path()), "a");

    // Into a file or a missing directory: false, nothing changes.
    const ZvDir copy = dir;
    EXPECT_FALSE(dir.cd(qs("f")));
    EXPECT_FALSE(dir.cd(qs("nothing")));
    EXPECT_EQ(toStd(dir.path()), "a");

    EXPECT_TRUE(dir.cd(qat("a/x/../x")));
    EXPECT_EQ(toStd(dir.path()), root + "/a/x");
    EXPECT_EQ(toStd(copy.path()), "a"); // the copy kept its record

    ZvDir top(qs("/"));
    // Nothing lies above the root, so both ways of going up report failure and the path stays "/".
    EXPECT_FALSE(top.cd(qs("..")));
    EXPECT_FALSE(top.cdUp());
    EXPECT_EQ(toStd(top.path()), "/");

    // Climbing above a relative start gives an absolute path.
    ASSERT_EQ(::chdir("a/x"), 0);
    ZvDir here(qs("."));
    EXPECT_TRUE(here.cdUp());
    EXPECT_EQ(toStd(here.path()), root + "/a");
    // The name is not resolved at construction. By the time cd runs, the working directory is root
    // + "/a", so "x" means root + "/a/x" and two steps up end at root. Resolved earlier, it would
    // have stood for root + "/a/x/x".
    ZvDir relative(qs("x"));
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_TRUE(relative.cd(qs("../..")));
    EXPECT_EQ(toStd(relative.path()), root);
}

TEST_F(DirTest, ExistenceAndPathCreation)
{
    makeDir("d");
    makeFile("d/f");
    EXPECT_TRUE(ZvDir(qs("d")).exists());
    // A directory object on a regular file does not exist as a directory, whereas exists with a
    // name, below, accepts files too.
    EXPECT_FALSE(ZvDir(qs("d/f")).exists());
    EXPECT_FALSE(ZvDir(qs("none")).exists());
    const ZvDir dir(qs("d"));
    EXPECT_TRUE(dir.exists(qs("f")));
    EXPECT_FALSE(dir.exists(qs("g")));
    // An absolute name is looked up as it stands, not below "d".
    EXPECT_TRUE(dir.exists(qat("d")));

    // exists() asks the disk on every call.
    const ZvDir later(qs("later"));
    EXPECT_FALSE(later.exists());
    makeDir("later");
    EXPECT_TRUE(later.exists());

    EXPECT_TRUE(dir.mkpath(qs("p/q/r")));
    EXPECT_TRUE(ZvFileInfo(qs("d/p/q/r")).isDir());
    EXPECT_TRUE(dir.mkpath(qs("p/q"))); // already there
    // "f" is a regular file, so no directory can be created beneath it.
    EXPECT_FALSE(dir.mkpath(qs("f/x")));

    // Both warnings are gathered in one capture and searched for separately, so other text around
    // them does not matter.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dir.exists(qs("")));
    EXPECT_FALSE(dir.mkpath(qs("")));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ZvDir::exists: Empty or null file name"), std::string::npos) << err;
    EXPECT_NE(err.find("ZvDir::mkpath: Empty or null file name"), std::string::npos) << err;
}

// Entries of known sizes and times: "b" 3 bytes oldest, "C" 1 byte, "a.txt"
// 5 bytes newest, directories "Dir" and "e.dir", a hidden file and a broken link.
class DirListTest : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, as the names below are relative to the temporary
        // directory it prepares.
        TempDirTest::SetUp();
        makeDir("t");
        makeFile("t/b", "bbb");
        makeFile("t/C", "c");
        makeFile("t/a.txt", "aaaaa");
        makeFile("t/x.TXT", "xx");
        makeDir("t/Dir");
        makeDir("t/e.dir");
        makeFile("t/.hidden");
        makeLink("none", "t/broken");
        // Times are set once all files are written, because writing sets the modification time to
        // the present. The link gets none: utimes follows links, and its target does not exist.
        setTime("t/b", 1000);
        setTime("t/C", 2000);
        setTime("t/x.TXT", 2500);
        setTime("t/a.txt", 3000);
        setTime("t/Dir", 1500);
        setTime("t/e.dir", 500);
    }
    void setTime(const std::string &name, long seconds)
    {
        // The first element is the access time and the second the modification time; both get the
        // same value.
        struct timeval tv[2] = { { seconds, 0 }, { seconds, 0 } };
        ASSERT_EQ(::utimes(at(name).c_str(), tv), 0);
    }
};

TEST_F(DirListTest, FreshDirectoryListsDotsAndVisibleEntriesByLowerCasedName)
{
    const ZvDir dir(qs("t"));
    // The hidden file and the broken link are left out, whereas "." and ".." are listed. With
    // lower-cased names "C" falls between "b" and "Dir"; by plain character codes it would come
    // before "a.txt".
    const Names expected = { ".", "..", "a.txt", "b", "C", "Dir", "e.dir", "x.TXT" };
    EXPECT_EQ(toVector(dir.entryList()), expected);
    EXPECT_EQ(dir.count(), expected.size());
    EXPECT_EQ(toStd(dir[2]), "a.txt");
    const ZvList<ZvFileInfo> infos = dir.entryInfoList();
    ASSERT_EQ(infos.size(), int(expected.size()));
    // Entry paths start with the directory's path as it was given, so they are relative here.
    EXPECT_EQ(toStd(infos.at(5).filePath()), "t/Dir");
    EXPECT_TRUE(infos.at(5).isDir());
}

struct SortCase
{
    ZvFlags<ZvDir::SortFlag> sort;
    Names expected;
};

TEST_F(DirListTest, SortOrders)
{
    // Leaves six entries: no dots, no hidden file and no broken link.
    const ZvFlags<ZvDir::Filter> filters = ZvDir::AllEntries | ZvDir::NoDot | ZvDir::NoDotDot;
    // Time puts the newest first (3000, 2500, 2000, 1000 for the files) and Size the largest first
    // (5, 3, 2, 1 bytes). Where the key ties, the name decides, and Reversed turns that too.
    // Without IgnoreCase capitals come first, for suffixes as well: "TXT" sorts before "dir" and
    // "dir" before "txt". If both grouping flags are set, DirsFirst wins.
    const SortCase cases[] = {
        { ZvDir::Name, { "C", "Dir", "a.txt", "b", "e.dir", "x.TXT" } },
        { ZvDir::Name | ZvDir::IgnoreCase, { "a.txt", "b", "C", "Dir", "e.dir", "x.TXT" } },
        { ZvDir::Name | ZvDir::Reversed, { "x.TXT", "e.dir", "b", "a.txt", "Dir", "C" } },
        { ZvDir::Name | ZvDir::DirsFirst, { "Dir", "e.dir", "C", "a.txt", "b", "x.TXT" } },
        { ZvDir::Name | ZvDir::DirsLast, { "C", "a.txt", "b", "x.TXT", "Dir", "e.dir" } },
        { ZvDir::Name | ZvDir::DirsFirst | ZvDir::DirsLast, { "Dir", "e.dir", "C", "a.txt", "b", "x.TXT" } },
        // Reversed turns the key, not the grouping.
        { ZvDir::Name | ZvDir::DirsFirst | ZvDir::Reversed, { "e.dir", "Dir", "x.TXT", "b", "a.txt", "C" } },
        { ZvDir::Time | ZvDir::DirsFirst, { "Dir", "e.dir", "a.txt", "x.TXT", "C", "b" } },
        { ZvDir::Time | ZvDir::DirsFirst | ZvDir::Reversed, { "e.dir", "Dir", "b", "C", "x.TXT", "a.txt" } },
        { ZvDir::Size | ZvDir::DirsLast, { "a.txt", "b", "x.TXT", "C", "Dir", "e.dir" } },
        { ZvDir::Size | ZvDir::DirsLast | ZvDir::Reversed, { "C", "x.TXT", "b", "a.txt", "e.dir", "Dir" } },
        // By suffix, then by name: "", "", "", "dir", "txt", "txt" lower-cased.
        { ZvDir::Type | ZvDir::IgnoreCase, { "b", "C", "Dir", "e.dir", "a.txt", "x.TXT" } },
        { ZvDir::Type, { "C", "Dir", "b", "x.TXT", "e.dir", "a.txt" } },
        // Type with Size selects no key: by name alone.
        { ZvDir::Type | ZvDir::Size | ZvDir::IgnoreCase, { "a.txt", "b", "C", "Dir", "e.dir", "x.TXT" } },
    };
    const ZvDir dir(qs("t"));
    for (const SortCase &c : cases) {
        EXPECT_EQ(toVector(dir.entryList(filters, c.sort)), c.expected) << std::hex << c.sort.toInt();
        // Both kinds of listing must give the same order for the same settings.
        const ZvList<ZvFileInfo> infos = dir.entryInfoList(filters, c.sort);
        ASSERT_EQ(infos.size(), int(c.expected.size()));
        for (int i = 0; i < infos.size(); ++i)
            EXPECT_EQ(toStd(infos.at(i).fileName()), c.expected[size_t(i)]);
    }
}

TEST_F(DirListTest, TimeSortWithInvalidTimesKeepsEveryEntry)
{
    // Files dated 0 have no valid time: they tie with every other time and
    // their names decide, which makes the order cyclic (a<c by time, c<b and
    // b<a by name). The list must still hold each entry exactly once.
    makeDir("many");
    Names expected;
    for (int i = 0; i < 300; ++i) {
        // The appended number keeps the names unique, while the letter jumps by seven so that name
        // order differs from creation order: i = 1 gives "h1" and i = 4 gives "c4".
        const std::string name = "many/" + std::string(1, char('a' + (i * 7) % 26)) + std::to_string(i);
        makeFile(name);
        // Every third file has no valid time. The others are dated between 95001 and 100000, for
        // example 99963 for i = 1.
        setTime(name, i % 3 == 0 ? 0 : 100000 - (i * 37) % 5000);
        expected.push_back(name.substr(5));
    }
    // Both lists are sorted before the comparison: a cyclic order has no single right sequence, so
    // only a lost or doubled entry can fail here.
    std::sort(expected.begin(), expected.end());
    for (const ZvFlags<ZvDir::SortFlag> sort : { ZvFlags<ZvDir::SortFlag>(ZvDir::Time), ZvDir::Time | ZvDir::Reversed }) {
        Names listed = toVector(ZvDir(qs("many")).entryList(ZvDir::Files, sort));
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(DirListTest, UnsortedKeepsTheIterationOrderEvenWithDirsFirst)
{
    // The iterator and the listing get the same filters, and the directory is not changed in
    // between, so the two walks can be compared entry by entry.
    const ZvFlags<ZvDir::Filter> filters = ZvDir::AllEntries | ZvDir::Hidden | ZvDir::System;
    Names iterated;
    ZvDirIterator it(qs("t"), filters);
    while (it.hasNext()) {
        it.next();
        iterated.push_back(toStd(it.fileName()));
    }
    const ZvDir dir(qs("t"));
    EXPECT_EQ(toVector(dir.entryList(filters, ZvDir::Unsorted | ZvDir::DirsFirst)), iterated);
    EXPECT_EQ(toVector(dir.entryList(filters, ZvDir::Unsorted | ZvDir::Type)), iterated);
}

TEST_F(DirListTest, NameFiltersAndFilters)
{
    const ZvDir dir(qs("t"));
    // Patterns ignore case by default, so "*.txt" also finds "x.TXT"; with CaseSensitive in the
    // next check it is dropped.
    EXPECT_EQ(toVector(dir.entryList(ZvDir::nameFiltersFromString(qs("*.txt")), ZvDir::Files)),
              Names({ "a.txt", "x.TXT" }));
    EXPECT_EQ(toVector(dir.entryList(ZvDir::nameFiltersFromString(qs("*.txt;*.dir")),
                                     ZvDir::AllEntries | ZvDir::CaseSensitive, ZvDir::Name)),
              Names({ "a.txt", "e.dir" }));
    EXPECT_EQ(toVector(dir.entryList(ZvDir::Dirs | ZvDir::NoDot | ZvDir::NoDotDot)), Names({ "Dir", "e.dir" }));
    // Hidden admits ".hidden" and System admits the broken link, which is listed although it has
    // no target.
    EXPECT_EQ(toVector(dir.entryList(ZvDir::Files | ZvDir::Hidden | ZvDir::System)),
              Names({ ".hidden", "a.txt", "b", "broken", "C", "x.TXT" }));
    EXPECT_TRUE(ZvDir(qs("missing")).entryList().isEmpty());
}

TEST_F(DirListTest, OwnListingIsCachedUntilThePathIsSetAgain)
{
    ZvDir dir(qs("t"));
    // Copied before anything was listed, yet it later returns the same cached names: the copies
    // share one record, whichever of them reads the directory.
    const ZvDir copy = dir;
    const ZvStringList first = dir.entryList();
    // The new file is what a fresh read would reveal. Listings with the directory's own settings
    // keep the old eight entries, while the Files listing below counts five: "a.txt", "b", "C",
    // "new" and "x.TXT".
    makeFile("t/new");
    EXPECT_EQ(dir.entryList(), first);
    EXPECT_EQ(copy.entryList(), first);
    EXPECT_EQ(copy.count(), unsigned(first.size()));
    EXPECT_EQ(dir.entryInfoList().size(), first.size());
    // Other settings read the directory afresh.
    EXPECT_EQ(dir.entryList(ZvDir::Files, ZvDir::Name).size(), 5);
    // Setting the same path again is enough to drop the cached listing, so the next one has nine
    // entries.
    dir.setPath(qs("t"));
    EXPECT_EQ(dir.entryList().size(), first.size() + 1);
    EXPECT_EQ(copy.entryList(), first); // the copy keeps its record
}

} // namespace
