// Parsed files shared through the parse cache: sharing, cached failures,
// discarding, and the token readers over a parsed file.
#include "library/cobblefilestore.h"
#include "library/cobbleparser.h"
#include "library/proparsecache.h"
#include "library/protokens.h"

#include "dirtestutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using filetest::qs;
using filetest::toStd;

namespace {

// Keeps the text of each message in arrival order and drops the other arguments, so a test can
// tell from the vector's size whether a failure was reported once or again.
class CountingHandler : public CobbleParserHandler
{
public:
    void message(int, const ZvString &text, const ZvString &, int) override { messages.push_back(toStd(text)); }
    std::vector<std::string> messages;
};

class ProParseCacheTest : public dirtest::TempDirTest
{
protected:
    ZvString path(const std::string &name) const { return qat(name); }
    void write(const std::string &name, const std::string &text) const { filetest::writeFile(at(name), text); }

    CobbleFileStore store;
    ProParseCache cache;
    CountingHandler handler;
    // Declared last because it is given the addresses of the three members above: they are
    // constructed before it and destroyed after it.
    CobbleParser parser{ &cache, &store, &handler };
};

TEST_F(ProParseCacheTest, SameFileIsSharedAndSqueezed)
{
    write("a.pro", "X = 1\n");
    ProParsedFile *first = parser.parseFile(path("a.pro"), CobbleParser::CachedParse);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->refCount(), 2); // the caller's and the cache's
    // Changes on disk are not seen while the entry stays.
    write("a.pro", "Y = 2\n");
    // Comparing pointers shows that the very same object is handed out, not an equal one. The
    // second call adds a reference that the caller must give back: 2 becomes 3 here.
    ProParsedFile *second = parser.parseFile(path("a.pro"), CobbleParser::CachedParse);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->refCount(), 3);
    EXPECT_EQ(first->tokens().capacity(), first->tokens().size());
    EXPECT_EQ(toStd(first->directory()), root); // the fixture path is already canonical
    second->deref();
    EXPECT_EQ(first->refCount(), 2);
    first->deref(); // the cache's reference remains
}

TEST_F(ProParseCacheTest, FailedReadIsRemembered)
{
    EXPECT_EQ(parser.parseFile(path("missing.pro"), CobbleParser::CachedParse | CobbleParser::ComplainIfMissing),
              nullptr);
    ASSERT_EQ(handler.messages.size(), 1u);
    write("missing.pro", "X = 1\n");
    // Neither read nor reported again.
    EXPECT_EQ(parser.parseFile(path("missing.pro"), CobbleParser::CachedParse | CobbleParser::ComplainIfMissing),
              nullptr);
    EXPECT_EQ(handler.messages.size(), 1u);
    // Discarding the failure lets the file be read.
    parser.discardFileFromCache(CobbleFileStore::idForFile(path("missing.pro"), CobbleFileStore::LookupOnly));
    ProParsedFile *file = parser.parseFile(path("missing.pro"), CobbleParser::CachedParse);
    ASSERT_NE(file, nullptr);
    file->deref();
}

TEST_F(ProParseCacheTest, DiscardReadsAgainAndOldHoldersKeepTheirCopy)
{
    write("a.pro", "X = 1\n");
    ProParsedFile *old = parser.parseFile(path("a.pro"), CobbleParser::CachedParse);
    ASSERT_NE(old, nullptr);
    const ZvString oldTokens = old->tokens();
    write("a.pro", "LONGER_NAME = 2\n");
    // The cache gives up its reference, so the count goes from 2 to 1. The object lives on because
    // this test still holds it.
    cache.discardFile(old->id());
    EXPECT_EQ(old->refCount(), 1);
    EXPECT_EQ(old->tokens(), oldTokens);

    ProParsedFile *fresh = parser.parseFile(path("a.pro"), CobbleParser::CachedParse);
    ASSERT_NE(fresh, nullptr);
    // old is still held at this point, so its address cannot have been reused and the pointers
    // really tell two objects apart.
    EXPECT_NE(fresh, old);
    // The id goes with the path, not with one parse of it.
    EXPECT_EQ(fresh->id(), old->id());
    EXPECT_NE(fresh->tokens(), oldTokens);
    old->deref();
    fresh->deref();
    cache.discardFile(12345); // no entry: nothing happens
}

TEST_F(ProParseCacheTest, UncachedParseMakesNoEntry)
{
    write("a.pro", "X = 1\n");
    ProParsedFile *plain = parser.parseFile(path("a.pro"), 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->refCount(), 1);
    EXPECT_GT(plain->tokens().capacity(), plain->tokens().size()); // keeps its reservation

    write("a.pro", "LONGER_NAME = 2\n");
    ProParsedFile *cached = parser.parseFile(path("a.pro"), CobbleParser::CachedParse);
    ASSERT_NE(cached, nullptr);
    EXPECT_NE(cached->tokens(), plain->tokens()); // read again: there was no entry
    plain->deref();
    cached->deref();
}

TEST_F(ProParseCacheTest, CacheOutlivedByItsFiles)
{
    write("a.pro", "X = 1\n");
    // Declared outside the block so that the pointer outlives the cache, whose destruction takes
    // one reference away: 2 inside, 1 after.
    ProParsedFile *held;
    {
        ProParseCache local;
        CobbleParser localParser(&local, &store, nullptr);
        held = localParser.parseFile(path("a.pro"), CobbleParser::CachedParse);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->refCount(), 2);
    }
    EXPECT_EQ(held->refCount(), 1);
    EXPECT_FALSE(held->tokens().isEmpty());
    held->deref();
}

TEST(ProParsedFile, Directories)
{
    struct Case
    {
        const char *name;
        const char *directory;
    };
    const Case cases[] = {
        { "(command line)", "" },
        { "(eval)/x", "" },
        { "/", "" },               // left of the only '/' is empty
        { "/tmp/../tmp/x.pro", "/tmp" }, // canonical, whether or not the file exists
        { "/no/such/dir/x.pro", "" },
    };
    for (const Case &c : cases) {
        ProParsedFile *file = new ProParsedFile(0, qs(c.name));
        // /tmp may itself be a link, so the expected text is resolved the same way. realpath
        // returns null for an empty path, in which case the table's text stands, and free accepts
        // that null.
        char *real = realpath(c.directory, nullptr);
        const std::string expected = *c.directory && real ? real : c.directory;
        std::free(real);
        EXPECT_EQ(toStd(file->directory()), expected) << c.name;
        EXPECT_TRUE(file->isOk());
        EXPECT_FALSE(file->isHostBuild());
        EXPECT_EQ(file->refCount(), 1);
        file->deref();
    }
}

TEST(ProParsedFile, TokenReaders)
{
    CobbleFileStore store;
    CobbleParser parser(nullptr, &store, nullptr);
    const ZvString text = qs("NAME = value");
    ProParsedFile *file = parser.parseText(ZvStringRef(&text), 7, qs("t.pro"), 1, CobbleParser::Statements);
    // The checks below must follow stream order: the test steps over plain token units with ++,
    // and each reader starts right behind its token and leaves pos behind the last unit it
    // consumed. The first two units come before the name and are skipped.
    const ushort *pos = reinterpret_cast<const ushort *>(file->tokens().constData()) + 2;
    ASSERT_EQ(*pos++, TokHashedText);
    const ProVarName name = readHashedNameToken(file, pos);
    EXPECT_EQ(toStd(name.toString()), "NAME");
    // The hash stored in the stream has to equal the one computed from the text; 4 is the length
    // of NAME.
    EXPECT_EQ(name.hash(), ProString::hash(qs("NAME").constData(), 4));
    EXPECT_EQ(name.sourceFile(), 0);
    ASSERT_EQ(*pos++, TokSetOp);
    ++pos; // size hint
    ASSERT_EQ(*pos++, TokText | TokWordStart);
    // The text is five units long and the reader leaves pos just past them, so pos - 5 is where it
    // starts. The pointer check below turns that into an offset in the token string.
    const ProString value = readStringToken(file, pos);
    EXPECT_EQ(toStd(value.toString()), "value");
    EXPECT_EQ(value.sourceFile(), 7);
    // Slices of the token text, not copies.
    EXPECT_EQ(value.constData(), file->tokens().constData() + (pos - 5 - reinterpret_cast<const ushort *>(file->tokens().constData())));
    EXPECT_EQ(*pos, TokValueEnd);
    file->deref();
}

TEST(ProParseCacheTables, CacheHoldsTheFileStoreTables)
{
    ProParseCache cache;
    int id;
    {
        CobbleFileStore store;
        // The store is destroyed at the end of this block. The id must still resolve while only
        // the cache is alive, through tables that static functions reach without a store object.
        id = CobbleFileStore::idForFile(qs("/some/file.pro"), 0);
    }
    EXPECT_EQ(toStd(CobbleFileStore::fileForId(id)), "/some/file.pro");
}

} // namespace
