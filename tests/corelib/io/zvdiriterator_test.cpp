/*
 * Walks real directory trees with ZvDirIterator and checks which entries come out, under which
 * paths, and in which state the iterator is before, during and after the walk. A test builds its
 * tree with the fixture's helpers, drains an iterator through walk() or walkSet(), and compares
 * the result with the expected paths. Trees are built and iterated by relative names such as "t",
 * so the working directory has to be the temporary one while a test runs. The locale codec is
 * shared by the whole process, so the test that installs one also takes it away again. The last
 * test drives the file engine's own listing functions.
 */
#include "io/zvdiriterator.h"

#include "codecs/zvtextcodec.h"
#include "dirtestutil.h"
#include "io/zvabstractfileengine.h"
#include "io/zvfsfileengine_p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using dirtest::qs;
using dirtest::toStd;

// Directory order is unspecified, so results are compared sorted. A multiset keeps duplicates, so
// an entry delivered twice makes the comparison fail.
typedef std::multiset<std::string> Names;

// Drains the iterator, leaving it at its end. Along the way it checks that filePath() names the
// entry that next() has just returned.
std::vector<std::string> walk(ZvDirIterator &it)
{
    std::vector<std::string> paths;
    while (it.hasNext()) {
        const ZvString path = it.next();
        EXPECT_EQ(path, it.filePath());
        paths.push_back(toStd(path));
    }
    return paths;
}

// The rvalue reference lets a test pass a temporary iterator. Inside the function the parameter is
// an lvalue, so it can be handed on to walk().
Names walkSet(ZvDirIterator &&it)
{
    const std::vector<std::string> v = walk(it);
    return Names(v.begin(), v.end());
}

ZvStringList list(std::initializer_list<const char *> items)
{
    ZvStringList l;
    for (const char *item : items)
        l.append(qs(item));
    return l;
}

class DirIteratorTest : public dirtest::TempDirTest
{
};

// A pattern has to cover the whole name: "*.cpp" rejects "a.cpp.orig". Case is ignored unless
// CaseSensitive is set, which drops "B.CPP". AllDirs exempts directories from the patterns, so
// ".", ".." and "sub" appear beside the two sources although none of them matches.
TEST_F(DirIteratorTest, NameFiltersMatchWholeNamesCaseInsensitivelyByDefault)
{
    makeDir("t");
    makeFile("t/a.cpp");
    makeFile("t/B.CPP");
    makeFile("t/.hidden");
    makeFile("t/a.cpp.orig");
    makeDir("t/sub");
    struct Case
    {
        ZvStringList nameFilters;
        ZvFlags<ZvDir::Filter> filters;
        Names expected;
    } const cases[] = {
        { list({ "*.cpp" }), ZvDir::AllEntries, { "t/B.CPP", "t/a.cpp" } },
        { list({ "*.cpp" }), ZvDir::AllEntries | ZvDir::CaseSensitive, { "t/a.cpp" } },
        { list({ "*.cpp" }), ZvDir::AllEntries | ZvDir::AllDirs,
          { "t/.", "t/..", "t/B.CPP", "t/a.cpp", "t/sub" } },
        { list({ "*.CPP", "su?" }), ZvDir::AllEntries, { "t/B.CPP", "t/a.cpp", "t/sub" } },
        // "*" among the patterns filters nothing by name.
        { list({ "*.h", "*" }), ZvDir::Files, { "t/B.CPP", "t/a.cpp", "t/a.cpp.orig" } },
        { list({ "*.h", "*" }), ZvDir::Files | ZvDir::Hidden,
          { "t/.hidden", "t/B.CPP", "t/a.cpp", "t/a.cpp.orig" } },
        { list({ "*.cpp" }), ZvDir::NoFilter, { "t/B.CPP", "t/a.cpp" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), c.nameFilters, c.filters)),
                  c.expected)
            << c.filters.toInt();
}

// A tree with every kind of entry the filters tell apart.
class FilterTest : public DirIteratorTest
{
protected:
    // The base class has to run first, because it provides the directory that the helpers write
    // into. Link targets are relative to the link's own directory, so "file" in t/linkfile means
    // t/file.
    void SetUp() override
    {
        DirIteratorTest::SetUp();
        makeDir("t");
        makeFile("t/file", "x", 0644);
        makeFile("t/exe", "x", 0755);
        makeFile("t/.hiddenfile");
        makeDir("t/dir");
        makeDir("t/.hiddendir");
        makeLink("file", "t/linkfile");
        makeLink("dir", "t/linkdir");
        makeLink("nowhere", "t/broken");
        // A fatal failure in SetUp() keeps the test body from running, so no test sees a tree
        // without its pipe.
        ASSERT_EQ(::mkfifo(at("t/fifo").c_str(), 0644), 0);
    }
};

// Links are judged by their target: t/linkfile counts as a file and t/linkdir as a directory.
// Hidden names need Hidden, and default-constructed flags select no entry at all.
TEST_F(FilterTest, TypeHiddenSystemAndLinkFilters)
{
    const Names regular = { "t/file", "t/exe", "t/linkfile" };
    struct Case
    {
        ZvFlags<ZvDir::Filter> filters;
        Names expected;
    } const cases[] = {
        { ZvDir::Files, regular },
        { ZvDir::Dirs, { "t/.", "t/..", "t/dir", "t/linkdir" } },
        { ZvDir::Dirs | ZvDir::NoDot | ZvDir::NoDotDot, { "t/dir", "t/linkdir" } },
        { ZvDir::Dirs | ZvDir::NoDot, { "t/..", "t/dir", "t/linkdir" } },
        { ZvDir::AllDirs | ZvDir::NoDot | ZvDir::NoDotDot, { "t/dir", "t/linkdir" } },
        { ZvDir::Files | ZvDir::Hidden, { "t/file", "t/exe", "t/linkfile", "t/.hiddenfile" } },
        { ZvDir::Dirs | ZvDir::Hidden | ZvDir::NoDot | ZvDir::NoDotDot, { "t/dir", "t/linkdir", "t/.hiddendir" } },
        // System adds the broken link and the pipe (neither file, directory nor link).
        { ZvDir::Files | ZvDir::System, { "t/file", "t/exe", "t/linkfile", "t/broken", "t/fifo" } },
        { ZvDir::Files | ZvDir::NoSymLinks, { "t/file", "t/exe" } },
        // With System a broken link still passes NoSymLinks.
        { ZvDir::Files | ZvDir::NoSymLinks | ZvDir::System, { "t/file", "t/exe", "t/broken", "t/fifo" } },
        { ZvDir::Files | ZvDir::Executable, { "t/exe" } },
        // All three permission bits mean no permission filtering.
        { ZvDir::Files | ZvDir::Readable | ZvDir::Writable | ZvDir::Executable, regular },
        { ZvFlags<ZvDir::Filter>(), {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), c.filters)), c.expected)
            << std::hex << c.filters.toInt();
}

// Mode 0200 lets the owner write but not read t/file; 0500 lets the owner read and execute t/exe
// but not write it. Root passes such checks whatever the mode bits say, so the walks run without
// root's rights.
TEST_F(FilterTest, ReadableAndWritableAskTheUsersRights)
{
    ASSERT_EQ(::chmod(at("t/file").c_str(), 0200), 0);
    ASSERT_EQ(::chmod(at("t/exe").c_str(), 0500), 0);
    runWithoutRootRights([&] {
        EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), ZvDir::Files | ZvDir::Readable)), Names({ "t/exe" }));
        // The link answers for the file it names.
        EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), ZvDir::Files | ZvDir::Writable)), Names({ "t/file", "t/linkfile" }));
    });
}

// t/a/x, t/a/b/y, t/.h/z, t/c -> a (a link to an ancestor), t/e -> a/b
class TreeTest : public DirIteratorTest
{
protected:
    // The link t/a/up resolves to t, its own ancestor, so a walk that followed it blindly would
    // never end. The link t/e gives t/a/b a second path.
    void SetUp() override
    {
        DirIteratorTest::SetUp();
        makeDir("t");
        makeDir("t/a");
        makeFile("t/a/x");
        makeDir("t/a/b");
        makeFile("t/a/b/y");
        makeDir("t/.h");
        makeFile("t/.h/z");
        makeLink("..", "t/a/up");
        makeLink("a/b", "t/e");
    }
};

// Files lists no directory, yet t/a and t/a/b are still entered to reach x and y. The filters
// decide what is reported, not where the walk goes, except that t/.h stays closed without Hidden
// or AllDirs.
TEST_F(TreeTest, RecursionDescendsWhateverTheListingFilters)
{
    EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), ZvDir::Files, ZvDirIterator::Subdirectories)),
              Names({ "t/a/x", "t/a/b/y" }));
    // A link to a directory is listed but not entered.
    EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), ZvDir::AllEntries | ZvDir::NoDot | ZvDir::NoDotDot,
                                    ZvDirIterator::Subdirectories)),
              Names({ "t/a", "t/a/x", "t/a/b", "t/a/b/y", "t/a/up", "t/e" }));
}

TEST_F(TreeTest, HiddenDirectoriesAreEnteredOnlyWithHiddenOrAllDirs)
{
    EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), ZvDir::Files | ZvDir::Hidden, ZvDirIterator::Subdirectories)),
              Names({ "t/a/x", "t/a/b/y", "t/.h/z" }));
    // Entered, but not listed.
    EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), ZvDir::Files | ZvDir::AllDirs | ZvDir::NoDot | ZvDir::NoDotDot,
                                    ZvDirIterator::Subdirectories)),
              Names({ "t/a", "t/a/x", "t/a/b", "t/a/b/y", "t/.h/z", "t/a/up", "t/e" }));
}

// Each directory has to be recognised by its identity and not by its path, since one directory can
// be reached through several paths here.
TEST_F(TreeTest, FollowingLinksEntersEachRealDirectoryOnce)
{
    const Names found = walkSet(ZvDirIterator(qs("t"), ZvDir::Files | ZvDir::Dirs | ZvDir::NoDot | ZvDir::NoDotDot,
                                              ZvFlags<ZvDirIterator::IteratorFlag>(ZvDirIterator::Subdirectories)
                                                  | ZvDirIterator::FollowSymlinks));
    // The loop t/a/up -> t is listed, never entered; a/b is reached either
    // as t/a/b or through t/e, but read only once.
    EXPECT_EQ(found.count("t/a/up"), 1u);
    // An entry below t/a/up would mean that t had been entered a second time.
    EXPECT_EQ(found.count("t/a/up/a"), 0u);
    // Which of the two paths wins depends on the order in which the entries of t are read, so the
    // sum is checked and not one fixed path.
    EXPECT_EQ(found.count("t/a/b/y") + found.count("t/e/y"), 1u);
    EXPECT_EQ(found.count("t/a/x"), 1u);
    EXPECT_EQ(found.size(), 6u) << found.size();
}

// The directory t/a/b holds nothing but y, so the entry right after t/a/b is known even though the
// order of its siblings is not.
TEST_F(TreeTest, EntriesOfASubdirectoryFollowItsOwnEntry)
{
    ZvDirIterator it(qs("t/a"), ZvDir::AllEntries | ZvDir::NoDot | ZvDir::NoDotDot, ZvDirIterator::Subdirectories);
    const std::vector<std::string> paths = walk(it);
    const auto b = std::find(paths.begin(), paths.end(), "t/a/b");
    // This has to come before b + 1 is formed, which is undefined for the end iterator.
    ASSERT_NE(b, paths.end());
    ASSERT_NE(b + 1, paths.end());
    EXPECT_EQ(*(b + 1), "t/a/b/y");
}

// A slash is added only where the starting path lacks one, so "a" and "a/" both give "a/x".
// Nothing else is tidied: "./a/../a" keeps its detour in the result.
TEST_F(DirIteratorTest, PathsJoinTheStartingPathUncleaned)
{
    makeDir("a");
    makeFile("a/x");
    const ZvFlags<ZvDir::Filter> files(ZvDir::Files);
    EXPECT_EQ(walkSet(ZvDirIterator(qs("a"), files)), Names({ "a/x" }));
    EXPECT_EQ(walkSet(ZvDirIterator(qs("a/"), files)), Names({ "a/x" }));
    EXPECT_EQ(walkSet(ZvDirIterator(qs("./a/../a"), files)), Names({ "./a/../a/x" }));
    EXPECT_EQ(walkSet(ZvDirIterator(qat("a"), files)), Names({ at("a/x") }));
    ZvDirIterator top(qs("/"), ZvDir::AllEntries | ZvDir::NoDot | ZvDir::NoDotDot);
    ASSERT_TRUE(top.hasNext());
    const std::string first = toStd(top.next());
    // The last slash being at position 0 means it is the sole one: "/name" passes, "//name" does
    // not.
    EXPECT_EQ(first.rfind('/'), 0u) << first;
}

TEST_F(DirIteratorTest, NamesInvalidInTheLocaleCodecAreSkipped)
{
    makeFile("ok");
    // These bytes are valid UTF-8 for one accented letter, and two characters in Latin-1. The byte
    // FF in the next name never occurs in UTF-8.
    makeFile("caf\xC3\xA9");
    makeFile("bad\xFF");
    const auto count = [this] {
        // A new iterator is made for each count, so the names are judged by the codec installed at
        // that moment.
        ZvDirIterator it(qat(""), ZvDir::Files);
        return walk(it).size();
    };
    struct Case
    {
        const char *codec; // null: none installed
        size_t listed;
    } const cases[] = {
        { nullptr, 3 },
        { "UTF-8", 2 },       // "bad\xFF" is no UTF-8
        { "ISO-8859-1", 3 },  // every name is Latin-1
        { "x-strict-ascii", 1 }, // any other codec decides by decoding
    };
    // Decodes ASCII only, counting every other byte; writes Latin-1.
    class StrictAsciiCodec : public ZvTextCodec
    {
    public:
        ZvByteArray name() const override { return ZvByteArray("x-strict-ascii"); }
        int mibEnum() const override { return -5; }
        ZvString convertToUnicode(const char *in, int length, ConverterState *state) const override
        {
            // Without a state there is nowhere to count, so the loop is skipped. Otherwise each
            // byte from 0x80 up adds one: "caf\xC3\xA9" gives 2, "bad\xFF" gives 1 and "ok" gives
            // 0, which leaves one listed name.
            for (int i = 0; state && i < length; ++i)
                state->invalidCount += uchar(in[i]) >= 0x80;
            return ZvString::fromLatin1(in, length);
        }
        ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *) const override
        {
            return ZvString(in, length).toLatin1();
        }
    };
    // The object has to exist before the loop, where codecForName() looks it up by its name.
    StrictAsciiCodec strict;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codec ? c.codec : "none");
        ZvTextCodec::installLocaleCodec(c.codec ? ZvTextCodec::codecForName(ZvByteArray(c.codec)) : nullptr);
        EXPECT_EQ(count(), c.listed);
    }
    // The local codec dies at the end of this test, so it must not stay installed for later ones.
    ZvTextCodec::installLocaleCodec(nullptr);
}

// Without a current entry the accessors return empty values. That holds before the first next(),
// in an empty directory, and after a next() past the end, which also clears the entry "one".
TEST_F(DirIteratorTest, CurrentEntryBeforeTheFirstAndAfterTheLast)
{
    makeDir("empty");
    ZvDirIterator none(qs("empty"), ZvDir::AllEntries | ZvDir::NoDot | ZvDir::NoDotDot);
    EXPECT_FALSE(none.hasNext());
    EXPECT_TRUE(none.fileName().isEmpty());

    makeFile("one");
    ZvDirIterator it(qs("."), ZvDir::Files);
    EXPECT_TRUE(it.filePath().isEmpty());
    ASSERT_TRUE(it.hasNext());
    EXPECT_EQ(toStd(it.next()), "./one");
    EXPECT_EQ(toStd(it.fileName()), "one");
    EXPECT_TRUE(it.fileInfo().isFile());
    EXPECT_FALSE(it.hasNext());
    EXPECT_TRUE(it.next().isEmpty());
    EXPECT_TRUE(it.fileInfo().filePath().isEmpty());

    // A missing directory and a plain file both act like an empty listing.
    EXPECT_FALSE(ZvDirIterator(qs("missing"), ZvDir::AllEntries).hasNext());
    EXPECT_FALSE(ZvDirIterator(qs("one"), ZvDir::AllEntries).hasNext());
}

TEST_F(DirIteratorTest, EntriesArriveWithTheirTypeKnown)
{
    makeDir("t");
    makeDir("t/d");
    makeFile("t/f");
    ZvDirIterator it(qs("t"), ZvDir::AllEntries | ZvDir::NoDot | ZvDir::NoDotDot);
    std::vector<ZvFileInfo> infos;
    while (it.hasNext()) {
        it.next();
        infos.push_back(it.fileInfo());
    }
    ASSERT_EQ(infos.size(), 2u);
    // Counting starts after the walk, so only the queries below are measured. Zero calls means
    // they are answered from what the iteration already recorded.
    dirtest::StatusCallCounter counter;
    for (const ZvFileInfo &info : infos) {
        // Unequal results mean that exactly one of the two is true.
        EXPECT_NE(info.isDir(), info.isFile());
        EXPECT_FALSE(info.isSymLink());
        EXPECT_TRUE(info.exists());
    }
    EXPECT_EQ(counter.calls_made(), 0);
}

// The closed directory is reported by its parent, and failing to open it just ends that branch.
// Root could read it and would list x as well, hence the dropped rights.
TEST_F(DirIteratorTest, UnreadableSubdirectoryIsSkippedAfterItsOwnEntry)
{
    makeDir("t");
    makeDir("t/closed");
    makeFile("t/closed/x");
    ASSERT_EQ(::chmod(at("t/closed").c_str(), 0), 0);
    runWithoutRootRights([&] {
        EXPECT_EQ(walkSet(ZvDirIterator(qs("t"), ZvDir::AllEntries | ZvDir::NoDot | ZvDir::NoDotDot,
                                        ZvDirIterator::Subdirectories)),
                  Names({ "t/closed" }));
    });
}

TEST_F(DirIteratorTest, EngineListingsGoThroughTheSameEntries)
{
    makeDir("t");
    makeFile("t/a.cpp");
    makeFile("t/b.h");
    makeDir("t/d");

    std::unique_ptr<ZvAbstractFileEngine> engine(ZvAbstractFileEngine::create(qs("t")));
    const ZvStringList names = engine->entryList(ZvDir::Files, list({ "*.cpp" }));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(toStd(names.at(0)), "a.cpp");
    const ZvStringList all = engine->entryList(ZvDir::AllEntries, ZvStringList());
    // The five are ".", "..", "a.cpp", "b.h" and "d".
    EXPECT_EQ(all.size(), 5);

    // The native iterator yields everything, "." and ".." included.
    std::unique_ptr<ZvAbstractFileEngineIterator> it(engine->beginEntryList(ZvDir::Files, ZvStringList()));
    ASSERT_TRUE(it);
    EXPECT_EQ(engine->endEntryList(), nullptr);
    // The path has to be set before the walk, as the entries' full paths are built from it. The
    // Files filter passed above does not narrow what this iterator yields.
    it->setPath(qs("t"));
    Names seen;
    while (it->hasNext()) {
        const ZvString path = it->next();
        EXPECT_EQ(path, it->currentFilePath());
        EXPECT_EQ(it->currentFileInfo().filePath(), path);
        seen.insert(toStd(it->currentFileName()));
    }
    EXPECT_EQ(seen, Names({ ".", "..", "a.cpp", "b.h", "d" }));
    EXPECT_TRUE(it->next().isNull());
}

} // namespace
