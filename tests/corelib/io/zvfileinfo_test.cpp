/*
 * Exercises ZvFileInfo against real files, directories and links in a temporary directory,
 * comparing names with root, the absolute path that relative names resolve against. Two questions
 * run through the tests: which answers come from the name alone, and which are read from disk and
 * then kept. Kept answers live in a record that copies share and that setFile() drops, so the
 * order of creating, asking, changing the disk and asking again matters. Where the number of disk
 * queries is the point, a StatusCallCounter is put in place before the first question.
 */
#include "io/zvfileinfo.h"

#include "dirtestutil.h"
#include "io/zvdir.h"
#include "io/zvfile.h"

#include <gtest/gtest.h>

#include <sys/time.h>

namespace {

using dirtest::qs;
using dirtest::StatusCallCounter;
using dirtest::toStd;

class FileInfoTest : public dirtest::TempDirTest
{
};

// Lists what an object without a file must answer. An unset path counts as relative, and a time
// that cannot be told is an invalid date or, in milliseconds, 0.
void expectDefaultAnswers(const ZvFileInfo &info)
{
    EXPECT_FALSE(info.exists());
    EXPECT_FALSE(info.isFile());
    EXPECT_FALSE(info.isDir());
    EXPECT_FALSE(info.isSymLink());
    EXPECT_FALSE(info.isHidden());
    EXPECT_FALSE(info.isReadable());
    EXPECT_FALSE(info.isWritable());
    EXPECT_FALSE(info.isExecutable());
    EXPECT_FALSE(info.isRoot());
    EXPECT_TRUE(info.isRelative());
    EXPECT_EQ(info.permissions().toInt(), 0u);
    EXPECT_EQ(info.size(), 0);
    EXPECT_FALSE(info.lastModified().isValid());
    EXPECT_FALSE(info.fileTime(ZvFileDevice::AccessTime).isValid());
    EXPECT_EQ(info.fileTimeMSecs(ZvFileDevice::ModificationTime), 0);
    const ZvString names[] = { info.filePath(),         info.fileName(),         info.baseName(),
                               info.completeBaseName(), info.suffix(),           info.path(),
                               info.absoluteFilePath(), info.absolutePath(),     info.canonicalFilePath() };
    for (const ZvString &name : names) {
        // Both checks are needed: the names must be empty strings, yet not null ones, so callers
        // that tell the two apart see an empty name.
        EXPECT_TRUE(name.isEmpty());
        EXPECT_FALSE(name.isNull());
    }
}

TEST_F(FileInfoTest, DefaultConstructedAnswersFixedDefaultsAndEqualsOnlyItsCopies)
{
    makeFile("f");
    const ZvFileInfo none;
    const ZvFileInfo empty(qs(""));
    expectDefaultAnswers(none);
    expectDefaultAnswers(empty);
    // Without a file there is no location to compare, so even two objects built from the same
    // empty string differ. Only the copy below is equal, because it stems from the same object.
    EXPECT_FALSE(none == empty);
    EXPECT_FALSE(empty == ZvFileInfo(qs("")));
    EXPECT_FALSE(empty == ZvFileInfo(qs("f")));
    EXPECT_FALSE(ZvFileInfo(qs("f")) == empty);
    const ZvFileInfo copy = empty;
    EXPECT_TRUE(copy == empty);
    EXPECT_FALSE(ZvFileInfo(qs("")).makeAbsolute());
}

struct PathCase
{
    const char *path;
    bool isRoot;
    bool isRelative;
};

TEST_F(FileInfoTest, RootAndRelativeComeFromThePathAlone)
{
    // Only the exact spelling "/" is the root. "//" and "/." lead to the same directory but are
    // not cleaned first, so they answer false.
    const PathCase cases[] = {
        { "/", true, false },   { "//", false, false }, { "/.", false, false },
        { "/a", false, false }, { "a", false, true },   { "./a", false, true },
    };
    StatusCallCounter counter;
    for (const PathCase &c : cases) {
        const ZvFileInfo info(qs(c.path));
        EXPECT_EQ(info.isRoot(), c.isRoot) << c.path;
        EXPECT_EQ(info.isRelative(), c.isRelative) << c.path;
        EXPECT_EQ(ZvDir::isRelativePath(qs(c.path)), c.isRelative) << c.path;
    }
    EXPECT_TRUE(ZvDir::isRelativePath(qs("")));
    // None of the questions above may reach the disk; a status call anywhere in the loop would
    // show up here.
    EXPECT_EQ(counter.calls_made(), 0);
}

TEST_F(FileInfoTest, AbsoluteNamesAreCleanedAgainstTheWorkingDirectory)
{
    const ZvFileInfo info(qs("a/../b"));
    // filePath() keeps the spelling it was given, while the absolute form removes "a/.." as text.
    // No directory "a" exists here, so nothing was looked up on disk.
    EXPECT_EQ(toStd(info.filePath()), "a/../b");
    EXPECT_EQ(toStd(info.absoluteFilePath()), root + "/b");
    EXPECT_EQ(toStd(info.absolutePath()), root);
    // Cleaning drops the "." but keeps the trailing separator.
    EXPECT_EQ(toStd(ZvFileInfo(qs("/x/./y/")).absoluteFilePath()), "/x/y/");
    EXPECT_EQ(toStd(ZvFileInfo(qs("/")).absolutePath()), "/");

    // The pair is computed once: a later change of directory is not seen.
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(toStd(info.absoluteFilePath()), root + "/b");
    // A new object starts from the new working directory "/", so the same relative name now gives
    // "/b" instead of root + "/b".
    EXPECT_EQ(toStd(ZvFileInfo(qs("a/../b")).absoluteFilePath()), "/b");
}

TEST_F(FileInfoTest, CanonicalPathResolvesLinksAndIsEmptyForMissingFiles)
{
    makeDir("d");
    makeFile("d/f");
    makeLink("d", "l");
    // The link l is replaced by its target d, so "l/./f" ends at d/f. This needs the disk, unlike
    // the cleaning done for absolute names.
    EXPECT_EQ(toStd(ZvFileInfo(qs("l/./f")).canonicalFilePath()), root + "/d/f");
    EXPECT_EQ(toStd(ZvFileInfo(qs("d/../d/f")).canonicalFilePath()), root + "/d/f");
    const ZvString missing = ZvFileInfo(qs("nothing")).canonicalFilePath();
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_FALSE(missing.isNull());
}

TEST_F(FileInfoTest, AnAttributeOnceKnownIsNotReadAgain)
{
    makeFile("f", "12345", 0644);
    const ZvFileInfo info(qs("f"));
    // The copy is taken before anything has been asked. That its size costs no further query below
    // shows that both objects use one record, not two that merely started out alike.
    const ZvFileInfo copy = info;
    {
        StatusCallCounter counter;
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(counter.calls_made(), 1);
        // One status query answered the whole group.
        EXPECT_TRUE(info.isFile());
        EXPECT_FALSE(info.isDir());
        EXPECT_EQ(info.size(), 5);
        EXPECT_TRUE(info.lastModified().isValid());
        EXPECT_EQ(copy.size(), 5);
        EXPECT_EQ(counter.calls_made(), 1);
    }
    // With the file gone, a second look at the disk would give other answers, so the checks that
    // follow can only pass from the kept record.
    ASSERT_EQ(::unlink(at("f").c_str()), 0);
    EXPECT_TRUE(info.exists());
    EXPECT_TRUE(copy.isFile());
    EXPECT_EQ(info.size(), 5);
    // A fresh object sees the disk as it is now.
    EXPECT_FALSE(ZvFileInfo(qs("f")).exists());
}

TEST_F(FileInfoTest, AMissingFileIsAskedAgain)
{
    // A negative answer is not kept: the same object reports the file as soon as it exists.
    // Compare the positive answers, which outlive the file they describe.
    const ZvFileInfo info(qs("later"));
    EXPECT_FALSE(info.exists());
    EXPECT_FALSE(info.isFile());
    makeFile("later", "abc");
    EXPECT_TRUE(info.exists());
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 3);
}

TEST_F(FileInfoTest, SetFileDropsEveryCachedAnswer)
{
    makeFile("f");
    ZvFileInfo info(qs("f"));
    const ZvFileInfo copy = info;
    ASSERT_TRUE(info.exists());
    ASSERT_EQ(toStd(info.canonicalFilePath()), root + "/f");
    // The canonical path was filled in just before, so this shows that setFile() clears the cached
    // names along with the attributes. "g" does not exist, hence the empty canonical path.
    info.setFile(qs("g"));
    EXPECT_FALSE(info.exists());
    EXPECT_TRUE(info.canonicalFilePath().isEmpty());
    EXPECT_EQ(toStd(info.absoluteFilePath()), root + "/g");
    EXPECT_TRUE(copy.exists()); // the copy keeps the old record
    info.setFile(ZvDir(qs("sub")), qs("x"));
    EXPECT_EQ(toStd(info.filePath()), "sub/x");
}

TEST_F(FileInfoTest, TypesPermissionsAndTimes)
{
    makeDir("d");
    makeFile(".h", "", 0600);
    makeFile("x", "", 0751);
    makeLink("x", "lx");
    makeLink("missing", "broken");

    const ZvFileInfo dir(qs("d"));
    EXPECT_TRUE(dir.isDir());
    EXPECT_FALSE(dir.isFile());
    EXPECT_FALSE(dir.isSymLink());

    const ZvFileInfo hidden(qs(".h"));
    EXPECT_TRUE(hidden.isHidden());
    EXPECT_FALSE(ZvFileInfo(qs("x")).isHidden());
    // The mask picks three hex digits, which repeat the octal digits of the mode: 0600 reads as
    // 0x6000 and, further down, 0751 as 0x7051. The digit under 0x0700 is left out of the
    // comparison.
    EXPECT_EQ(hidden.permissions().toInt() & 0x7077u, 0x6000u);
    EXPECT_TRUE(hidden.isReadable());
    EXPECT_FALSE(hidden.isExecutable());

    const ZvFileInfo exe(qs("x"));
    EXPECT_EQ(exe.permissions().toInt() & 0x7077u, 0x7051u);
    EXPECT_TRUE(exe.isExecutable());

    const ZvFileInfo link(qs("lx"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_TRUE(link.isFile()); // the target's type
    EXPECT_TRUE(link.exists());

    const ZvFileInfo broken(qs("broken"));
    EXPECT_TRUE(broken.isSymLink());
    // The link itself is there, but existence is asked of its target, so a dangling link is a link
    // that does not exist.
    EXPECT_FALSE(broken.exists());
    EXPECT_FALSE(broken.isFile());
    EXPECT_FALSE(ZvFileInfo::exists(qs("broken")));

    // utimes() takes the access time first, then the modification time, each as seconds and
    // microseconds. 1500000000 s and 250000 us make 1500000000250 ms. The times are set before the
    // object timed is created, so it cannot hold older ones.
    struct timeval times[2] = { { 1000000000, 0 }, { 1500000000, 250000 } };
    ASSERT_EQ(::utimes(at("x").c_str(), times), 0);
    const ZvFileInfo timed(qs("x"));
    EXPECT_EQ(timed.lastModified().toMSecsSinceEpoch(), 1500000000250LL);
    EXPECT_EQ(timed.fileTime(ZvFileDevice::AccessTime).toMSecsSinceEpoch(), 1000000000000LL);
    EXPECT_EQ(timed.lastModified().timeSpec(), Vela::LocalTime);
    EXPECT_FALSE(timed.fileTime(ZvFileDevice::FileTime(7)).isValid());
    EXPECT_FALSE(ZvFileInfo(qs("missing")).lastModified().isValid());
    // The numbers alone, without the local time.
    EXPECT_EQ(timed.fileTimeMSecs(ZvFileDevice::ModificationTime), 1500000000250LL);
    EXPECT_EQ(timed.fileTimeMSecs(ZvFileDevice::AccessTime), 1000000000000LL);
    EXPECT_EQ(timed.fileTimeMSecs(ZvFileDevice::FileTime(7)), 0);
    EXPECT_EQ(ZvFileInfo(qs("missing")).fileTimeMSecs(ZvFileDevice::ModificationTime), 0);
}

TEST_F(FileInfoTest, StaticExistsAndTheFileExistenceTestAgree)
{
    makeFile("f");
    makeDir("d");
    makeLink("f", "lf");
    makeLink("none", "broken");
    struct Case
    {
        const char *name;
        bool exists;
    } const cases[] = { { "f", true }, { "d", true }, { "lf", true }, { "broken", false }, { "none", false },
                        { "", false } };
    // Three ways to ask must agree for each name: both static functions and a fresh object. The
    // dangling link and the empty name count as not existing.
    for (const Case &c : cases) {
        EXPECT_EQ(ZvFileInfo::exists(qs(c.name)), c.exists) << c.name;
        EXPECT_EQ(ZvFile::exists(qs(c.name)), c.exists) << c.name;
        EXPECT_EQ(ZvFileInfo(qs(c.name)).exists(), c.exists) << c.name;
    }
}

TEST_F(FileInfoTest, MakeAbsolute)
{
    ZvFileInfo absolute(qs("/usr"));
    // The result tells whether the path was changed, not whether it is absolute now: "/usr"
    // already was, so the answer is false.
    EXPECT_FALSE(absolute.makeAbsolute());
    EXPECT_EQ(toStd(absolute.filePath()), "/usr");
    ZvFileInfo relative(qs("a"));
    EXPECT_TRUE(relative.makeAbsolute());
    EXPECT_EQ(toStd(relative.filePath()), root + "/a");
    EXPECT_FALSE(relative.isRelative());
}

struct EqualCase
{
    const char *a;
    const char *b;
    bool equal;
};

TEST_F(FileInfoTest, ComparisonIsBySameLocation)
{
    makeFile("a");
    makeDir("d");
    makeLink("a", "la");
    const EqualCase cases[] = {
        { "a", "a", true },
        { "a", "./a", true },       // through the canonical paths
        { "a", "d/../a", true },
        { "la", "a", true },        // a link and its target
        { "a", "d", false },
        // Where nothing exists the absolute cleaned paths decide, so two
        // missing files on different paths are different locations ...
        { "x1", "x2", false },
        { "x1", "d/x1", false },
        { "a", "x1", false },
        // ... and two spellings of one missing path are one.
        { "x1", "./x1", true },
        { "x1", "d/../x1", true },
    };
    for (const EqualCase &c : cases) {
        // Each pair is compared in both directions, and != must be the exact opposite of ==, so an
        // answer that depends on the order of the operands is caught.
        EXPECT_EQ(ZvFileInfo(qs(c.a)) == ZvFileInfo(qs(c.b)), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(ZvFileInfo(qs(c.b)) == ZvFileInfo(qs(c.a)), c.equal) << c.b << " vs " << c.a;
        EXPECT_EQ(ZvFileInfo(qs(c.a)) != ZvFileInfo(qs(c.b)), !c.equal) << c.a << " vs " << c.b;
    }
}

TEST_F(FileInfoTest, FromAFileAndADirectory)
{
    makeDir("d");
    makeFile("d/f", "xyz");
    const ZvFile file(qs("d/f"));
    const ZvFileInfo fromFile(file);
    EXPECT_EQ(toStd(fromFile.filePath()), "d/f");
    EXPECT_EQ(fromFile.size(), 3);
    const ZvFileInfo fromDir(ZvDir(qs("d")), qs("f"));
    // One path came from a file object and the other was joined from "d" and "f"; they are equal
    // because they name the same file.
    EXPECT_TRUE(fromDir == fromFile);
    EXPECT_EQ(toStd(fromDir.dir().path()), "d");
    EXPECT_EQ(toStd(fromDir.absoluteDir().path()), root + "/d");
    // An absolute name wins over the directory it is combined with, so "d" disappears from the
    // result.
    EXPECT_EQ(toStd(ZvFileInfo(ZvDir(qs("d")), qs("/abs")).filePath()), "/abs");
}

} // namespace
