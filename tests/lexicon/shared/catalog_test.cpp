/*
 * Checks a message catalog's lookups, the positions its inserts choose, and what it keeps or
 * reports when messages are merged. The random tests hold the catalog against a slower, plainer
 * answer: a linear scan, a catalog rebuilt by appends, or the same work done one message at a
 * time. Their few contexts, texts and lines make duplicate keys and broken runs common. Lookups
 * are mixed in between the changes because the indexes come alive with a lookup, so asking only at
 * the end would not show an index that a later change left stale. Small written-out cases pin down
 * exact positions and error texts.
 */
#include "catalog.h"

#include "conversionoptions.h"
#include "lexicontestutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef CatalogMessage::Reference Ref;
typedef CatalogMessage::References Refs;

// Both lookups must answer -1 on a catalog that has never had anything to index.
TEST(CatalogTest, StartsEmptyAndAbsolute)
{
    const Catalog catalog;
    EXPECT_EQ(catalog.messageCount(), 0);
    EXPECT_EQ(catalog.locationMode(), Catalog::Absolute);
    EXPECT_TRUE(catalog.languageCode().isEmpty());
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "s")), -1);
    EXPECT_EQ(catalog.findContextComment(zs("c")), -1);
}

// An id decides before the key does, and the key may stand in only for a message that carries no
// id.
TEST(CatalogTest, FindMessageByIdFirstNeverAnotherId)
{
    Catalog catalog;
    catalog.append(withId(makeMessage("c", "s"), "x"));
    catalog.append(makeMessage("c", "plain"));

    // Found at 0 by id x alone, though context and text both differ.
    EXPECT_EQ(catalog.findMessage(withId(makeMessage("other", "text"), "x")), 0);
    // The key c/s is at 0, but that message has id x, so a search for y must not settle for it.
    EXPECT_EQ(catalog.findMessage(withId(makeMessage("c", "s"), "y")), -1);
    // No message has id y either, but the one at 1 with this key has no id at all and is accepted.
    EXPECT_EQ(catalog.findMessage(withId(makeMessage("c", "plain"), "y")), 1);
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "s")), 0); // without id: by key
    // The comment is part of the key, so the same context and text are not enough.
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "s", "comment")), -1);
}

// The two equal messages sit at 0 and 1, and move to 1 and 2 when a third goes in front, so the
// answer has to go from 1 to 2.
TEST(CatalogTest, LastOfEqualKeysWinsAndInsertionsRebuild)
{
    Catalog catalog;
    catalog.append(makeMessage("c", "s"));
    catalog.append(makeMessage("c", "s"));
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "s")), 1);

    catalog.insert(0, makeMessage("c", "t")); // before the end: indexes go stale
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "t")), 0);
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "s")), 2);
}

// What the lookups answer, by a scan: the last message with the key (or id,
// or context) wins.
int scanFind(const Catalog &catalog, const CatalogMessage &message)
{
    // Both stay -1 until a match and are overwritten by every later one, which makes the last
    // match win.
    int byKey = -1, byId = -1;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &m = catalog.message(i);
        // Without text and id an entry is a context comment, which only findContextComment may
        // return.
        if (m.sourceText().isEmpty() && m.id().isEmpty())
            continue;
        if (m.context() == message.context() && m.sourceText() == message.sourceText()
            && m.comment() == message.comment())
            byKey = i;
        if (!message.id().isEmpty() && m.id() == message.id())
            byId = i;
    }
    // A search without id is settled by the key alone; one with an id that was found never looks
    // at the key.
    if (message.id().isEmpty() || byId >= 0)
        return message.id().isEmpty() ? byKey : byId;
    // Only the last message with the key is considered. With c/s without id at 0 and c/s with id x
    // at 1, a search for c/s with id y gives -1, although the one at 0 would have qualified.
    return byKey >= 0 && catalog.message(byKey).id().isEmpty() ? byKey : -1;
}

// Takes exactly the entries scanFind skips. The comment is not compared, so of two comments for
// one context the later is the answer.
int scanFindContextComment(const Catalog &catalog, const ZvString &context)
{
    int found = -1;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &m = catalog.message(i);
        if (m.sourceText().isEmpty() && m.id().isEmpty() && m.context() == context)
            found = i;
    }
    return found;
}

// Inserts keep the indexes current: after any mix of inserts and appends
// (duplicate keys and ids among them), every lookup answers what a catalog built afresh from the
// same messages answers.
TEST(CatalogTest, IndexesAfterInsertsMatchARebuild)
{
    // A fixed seed repeats the same sequence in every run, so a failing round can be run again.
    // The unsigned product wraps by definition, and the upper bits are used because the low bits
    // of such a generator repeat quickly. `range` must be above 0.
    unsigned seed = 7;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(range));
    };
    const char *contexts[] = { "a", "b", "c" };
    const char *sources[] = { "", "s", "t", "u" };
    // The empty id stands twice so that half of the 3 * 4 * 4 = 48 pool messages have none. Six of
    // them have no text either and act as context comments.
    const char *ids[] = { "", "", "x", "y" };
    std::vector<CatalogMessage> pool;
    for (const char *context : contexts)
        for (const char *source : sources)
            for (const char *id : ids)
                pool.push_back(withId(makeMessage(context, source, "", "f.cpp", next(9) + 1), id));

    for (int round = 0; round < 20; ++round) {
        Catalog catalog;
        for (int step = 0; step < 60; ++step) {
            const CatalogMessage &message = pool[size_t(next(int(pool.size())))];
            switch (next(3)) {
            case 0:
                catalog.append(message);
                break;
            case 1:
                // One more than the count, so that the end is a possible position and an empty
                // catalog gives a range of 1, not 0.
                catalog.insert(next(catalog.messageCount() + 1), message);
                break;
            default:
                catalog.insertByLocation(message);
                break;
            }
            // The last lookup comes at step 56, so the changes of steps 57 to 59 are still unseen
            // by the indexes when the full check begins.
            if (step % 7 == 0) { // a lookup now and then, so the indexes are live
                // Appends since the last lookup are indexed by this one.
                const CatalogMessage &probe = pool[size_t(next(int(pool.size())))];
                ASSERT_EQ(catalog.findMessage(probe), scanFind(catalog, probe)) << "round " << round;
                ASSERT_EQ(catalog.findContextComment(probe.context()),
                          scanFindContextComment(catalog, probe.context()));
            }
        }
        for (const CatalogMessage &message : pool)
            ASSERT_EQ(catalog.findMessage(message), scanFind(catalog, message)) << "round " << round;
        // Built by appends alone in the final order, so nothing in its indexes was ever shifted by
        // an insert.
        Catalog rebuilt;
        for (int i = 0; i < catalog.messageCount(); ++i)
            rebuilt.append(catalog.message(i));
        for (const CatalogMessage &message : pool) {
            ASSERT_EQ(catalog.findMessage(message), rebuilt.findMessage(message)) << "round " << round;
            ASSERT_EQ(catalog.findContextComment(message.context()), rebuilt.findContextComment(message.context()));
        }
    }
}

// The batch form places every message where one replaceSorted after the
// other (and so the plain scan of insertByLocation) would.
TEST(CatalogTest, BatchReplaceSortedMatchesOneByOne)
{
    // Each test owns its generator state; drawing from a shared one would change this test's data
    // whenever another test drew more.
    unsigned seed = 11;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(range));
    };
    const char *contexts[] = { "a", "b" };
    const char *files[] = { "f.cpp", "g.cpp", "" };
    const auto randomMessage = [&] {
        // 30 texts in 2 contexts give 60 keys for at most 24 messages a side, so some of `other`
        // replace a message and some are new.
        const std::string source = "s" + std::to_string(next(30));
        // One in five has no line; the rest lie between 0 and 39.
        const int line = next(5) == 0 ? -1 : next(40);
        CatalogMessage message = makeMessage(contexts[next(2)], source.c_str(), "", files[next(3)], line);
        // The number tells messages with equal keys apart, so the comparison shows which of them
        // was kept.
        message.setTranslation(ZvString::number(next(1000)));
        return message;
    };
    for (int round = 0; round < 40; ++round) {
        Catalog base;
        // The count is drawn once, in the initialiser, and can be 0, so empty catalogs take part
        // on both sides.
        for (int i = next(25); i > 0; --i)
            base.append(randomMessage());
        Catalog other;
        for (int i = next(25); i > 0; --i)
            other.append(randomMessage());

        Catalog oneByOne = base;
        // Every step sees the result of the one before: two messages in `other` with the same key
        // replace each other in turn, and the batch must end the same way.
        for (int i = 0; i < other.messageCount(); ++i)
            oneByOne.replaceSorted(other.message(i));
        Catalog batch = base;
        batch.replaceSorted(other);

        // Asserted first, because the loop reads both catalogs at the same positions.
        ASSERT_EQ(batch.messageCount(), oneByOne.messageCount()) << "round " << round;
        for (int i = 0; i < batch.messageCount(); ++i) {
            const CatalogMessage &a = batch.message(i);
            const CatalogMessage &b = oneByOne.message(i);
            ASSERT_TRUE(a.context() == b.context() && a.sourceText() == b.sourceText()
                        && a.fileName() == b.fileName() && a.lineNumber() == b.lineNumber()
                        && a.translation() == b.translation())
                << "round " << round << " position " << i;
        }
        // Equal order does not prove the indexes right, so the lookups are compared as well.
        for (int i = 0; i < other.messageCount(); ++i)
            ASSERT_EQ(batch.findMessage(other.message(i)), oneByOne.findMessage(other.message(i)));
    }
}

// Placing appended messages puts each where insertByLocation one after the
// other does, over random catalogs: few groups and lines so that
// runs break, lines go down, groups interleave and messages without a line
// (or with line 0) come up; duplicate keys so that the lookups after the
// batch must answer as the one-by-one indexes do. The later rounds keep most
// messages in one group with more lines, so that long runs grow, split by
// the other groups and by lines going down, and new ones land inside them.
TEST(CatalogTest, PlaceByLocationMatchesInsertByLocationOneByOne)
{
    unsigned seed = 29;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(range));
    };
    const char *contexts[] = { "a", "b", "c" };
    const char *files[] = { "f.cpp", "g.cpp", "" };
    // The message maker captures this by reference, so setting it in the round loop changes what
    // the maker draws from then on.
    bool focused = false;
    const auto randomMessage = [&] {
        const std::string source = "s" + std::to_string(next(focused ? 400 : 40));
        // Unfocused, one in 6 has no line and the others lie in 0 to 24; focused, one in 30 and 0
        // to 199, which lets a run grow long before its lines go down.
        const int line = next(focused ? 30 : 6) == 0 ? -1 : next(focused ? 200 : 25);
        // Seven in eight go to a/f.cpp when focused; the eighth draws freely and can cut a run in
        // two.
        const bool inGroup = focused && next(8) != 0;
        CatalogMessage message = makeMessage(inGroup ? "a" : contexts[next(3)], source.c_str(), "",
                                             inGroup ? "f.cpp" : files[next(3)], line);
        message.setTranslation(ZvString::number(next(1000)));
        return message;
    };
    // Rounds 0 to 99 use at most 3 messages plus 5 new ones, rounds 100 to 299 at most 39 plus 59,
    // and from 300 on up to 149 of each. The tiny ones reach the empty and one-message cases
    // often.
    for (int round = 0; round < 500; ++round) {
        focused = round >= 300;
        Catalog base;
        for (int i = next(round < 100 ? 4 : focused ? 150 : 40); i > 0; --i) {
            // A third placed by location gives the base sorted runs, the plain appends break them.
            if (next(3) == 0)
                base.insertByLocation(randomMessage());
            else
                base.append(randomMessage());
        }
        // The answer does not matter; the call is there to build the indexes. The other rounds
        // enter the batch without this lookup.
        if (next(2) == 0)
            base.findMessage(makeMessage("a", "s1")); // live indexes before the batch
        ZvList<CatalogMessage> added;
        for (int i = next(round < 100 ? 6 : focused ? 150 : 60); i > 0; --i)
            added.append(randomMessage());

        Catalog oneByOne = base;
        for (const CatalogMessage &message : added)
            oneByOne.insertByLocation(message);
        Catalog batch = base;
        // Everything from this position on is the batch. With nothing added it equals the count,
        // and placeByLocation must then leave the catalog as it is.
        const int first = batch.messageCount();
        for (const CatalogMessage &message : added)
            batch.append(message);
        // Here the indexes already hold the new messages at their appended positions, which the
        // move makes wrong.
        if (next(3) == 0)
            batch.findMessage(makeMessage("b", "s2")); // the appended ones indexed before the move
        batch.placeByLocation(first);

        ASSERT_EQ(batch.messageCount(), oneByOne.messageCount()) << "round " << round;
        for (int i = 0; i < batch.messageCount(); ++i) {
            const CatalogMessage &a = batch.message(i);
            const CatalogMessage &b = oneByOne.message(i);
            ASSERT_TRUE(a.context() == b.context() && a.sourceText() == b.sourceText()
                        && a.fileName() == b.fileName() && a.lineNumber() == b.lineNumber()
                        && a.translation() == b.translation())
                << "round " << round << " position " << i;
        }
        // Asks for the moved messages by key, where an index still holding an old position would
        // answer differently.
        for (const CatalogMessage &message : added)
            ASSERT_EQ(batch.findMessage(message), oneByOne.findMessage(message)) << "round " << round;
    }
}

// Every field of a message, for comparing two catalogs message by message.
std::string describe(const CatalogMessage &m)
{
    // Flattened to one string so that a failed comparison prints both messages in full and shows
    // the field that differs.
    std::string d = str(m.id()) + "|" + str(m.context()) + "|" + str(m.sourceText()) + "|" + str(m.oldSourceText())
        + "|" + str(m.comment()) + "|" + str(m.oldComment()) + "|" + str(m.userData()) + "|" + str(m.extraComment())
        + "|" + str(m.translatorComment()) + "|" + std::to_string(m.type()) + (m.isPlural() ? "p" : "s");
    // The count and the colon are separate facts: the count is what the message reports, the colon
    // tells whether it really holds a list.
    d += "|" + std::to_string(m.translationCount()) + (m.translations().isEmpty() ? "" : ":");
    // A null and an empty translation would print alike, so the null one gets an N.
    for (const ZvString &t : m.translations())
        d += str(t) + (t.isNull() ? "N" : "") + ";";
    for (const CatalogMessage::Reference &r : m.allReferences())
        d += "@" + str(r.fileName) + ":" + std::to_string(r.lineNumber);
    for (const ZvString &key : m.extras().keys())
        d += "#" + str(key) + "=" + str(m.extra(key));
    return d;
}

// The moving append, and a default message appended and then filled in
// place, leave a catalog as the copying one does: the same messages in the
// same order, the same lookups while appending (the indexes live between
// appends, inserts in the middle among them), and the message taken left
// empty.
TEST(CatalogTest, MovingAppendMatchesCopyingAppend)
{
    unsigned seed = 13;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(range));
    };
    // The last text has bytes outside ASCII. Contexts and comments draw from the first three only,
    // so that keys repeat often.
    const char *texts[] = { "", "s", "t", "u", "\xe4\xf6" };
    const auto pick = [&] { return zs(texts[next(5)]); };
    const auto randomMessage = [&] {
        CatalogMessage m = makeMessage(texts[next(3)], texts[next(5)], texts[next(3)], next(3) ? "f.cpp" : "",
                                       next(4) - 1);
        if (next(3) == 0)
            m.setId(zs(next(2) ? "x" : "y"));
        m.setOldSourceText(pick());
        m.setOldComment(pick());
        m.setUserData(pick());
        m.setExtraComment(pick());
        m.setTranslatorComment(pick());
        m.setType(CatalogMessage::Type(next(4)));
        m.setPlural(next(2) == 0);
        // One third sets no translation at all, and the list form ends in a null string, so unset,
        // empty and null must each survive the move.
        switch (next(3)) {
        case 0: m.setTranslation(pick()); break;
        case 1: m.setTranslations(ZvStringList{ pick(), pick(), ZvString() }); break;
        default: break;
        }
        for (int i = next(3); i > 0; --i)
            m.addReference(pick(), next(9));
        if (next(4) == 0)
            m.setExtra(zs("po-flags"), pick());
        return m;
    };
    for (int round = 0; round < 60; ++round) {
        Catalog copied;
        Catalog moved;
        Catalog filled;   // by a default message appended and filled in place
        std::vector<CatalogMessage> seen;
        for (int step = next(80); step > 0; --step) {
            CatalogMessage message = randomMessage();
            seen.push_back(message);
            // About one step in six inserts, at a position drawn once and used for all three
            // catalogs, which keeps them comparable.
            if (next(6) == 0) {
                const int at = next(copied.messageCount() + 1);
                copied.insert(at, message);
                moved.insert(at, message);
                filled.insert(at, message);
            } else {
                copied.append(message);
                // A separate copy is given away, because `message` itself is still needed for the
                // third catalog.
                CatalogMessage taken = message;
                moved.append(std::move(taken));
                // Reading a moved-from object is meaningful here because the append promises to
                // leave it equal to a default message in every field.
                ASSERT_EQ(describe(taken), describe(CatalogMessage())) << "round " << round;
                // The reference is used at once, before anything else is added to `filled` that
                // could move its messages.
                CatalogMessage &slot = filled.appendDefault();
                ASSERT_EQ(describe(slot), describe(CatalogMessage())) << "round " << round;
                // Filled before the next lookup, so the entry is indexed with its final texts.
                // Indexed while empty, it would count as a comment for the empty context.
                slot = message;
            }
            if (next(4) == 0) {
                // `seen` got this step's message above, so the range is at least 1.
                const CatalogMessage &probe = seen[size_t(next(int(seen.size())))];
                ASSERT_EQ(moved.findMessage(probe), copied.findMessage(probe)) << "round " << round;
                ASSERT_EQ(moved.findContextComment(probe.context()), copied.findContextComment(probe.context()));
                ASSERT_EQ(filled.findMessage(probe), copied.findMessage(probe)) << "round " << round;
            }
        }
        ASSERT_EQ(moved.messageCount(), copied.messageCount());
        ASSERT_EQ(filled.messageCount(), copied.messageCount());
        for (int i = 0; i < copied.messageCount(); ++i) {
            ASSERT_EQ(describe(moved.message(i)), describe(copied.message(i))) << "round " << round << " at " << i;
            ASSERT_EQ(describe(filled.message(i)), describe(copied.message(i))) << "round " << round << " at " << i;
        }
        for (const CatalogMessage &probe : seen) {
            ASSERT_EQ(moved.findMessage(probe), copied.findMessage(probe)) << "round " << round;
            // The scan guards against all three catalogs agreeing on the same wrong answer.
            ASSERT_EQ(moved.findMessage(probe), scanFind(moved, probe)) << "round " << round;
            ASSERT_EQ(filled.findMessage(probe), copied.findMessage(probe)) << "round " << round;
        }
    }
}

// With no text and no id, the entry is visible to the context lookup and hidden from findMessage.
TEST(CatalogTest, ContextCommentEntries)
{
    Catalog catalog;
    const CatalogMessage entry = makeMessage("Ctx", "", "about Ctx");
    catalog.append(entry);
    EXPECT_EQ(catalog.findContextComment(zs("Ctx")), 0);
    EXPECT_EQ(catalog.findMessage(entry), -1);

    ConversionOptions options;
    // Absorbing finds no message to merge with, so the entry is appended a second time and the
    // later one, at 1, becomes the answer.
    catalog.absorbMessage(entry, options);
    EXPECT_EQ(catalog.messageCount(), 2);
    EXPECT_EQ(catalog.findContextComment(zs("Ctx")), 1);
}

// A match is overwritten where it stands, even though its file and line change; only a message
// without a match gets a position chosen for it.
TEST(CatalogTest, ReplaceSorted)
{
    Catalog catalog;
    catalog.append(withId(makeMessage("c", "s", "", "a.cpp", 1), "x"));
    CatalogMessage replacement = withId(makeMessage("c", "s", "", "b.cpp", 9), "x");
    replacement.setTranslation(zs("t"));
    catalog.replaceSorted(replacement);
    ASSERT_EQ(catalog.messageCount(), 1);
    EXPECT_EQ(catalog.message(0).fileName(), zs("b.cpp"));
    EXPECT_EQ(catalog.message(0).translation(), zs("t"));

    // The one message now belongs to b.cpp, so a.cpp has no run to join and the new one goes to
    // the end.
    catalog.replaceSorted(makeMessage("c", "new", "", "a.cpp", 5));
    EXPECT_EQ(catalog.messageCount(), 2);
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "new")), 1);
}

// The reference b.cpp:7 belongs to two messages, as a second reference of "two" and as the only
// one of "three"; the context decides between them.
TEST(CatalogTest, FindByReferences)
{
    Catalog catalog;
    catalog.append(makeMessage("c", "one", "", "a.cpp", 1));
    CatalogMessage two = makeMessage("c", "two", "", "a.cpp", 2);
    two.addReference(zs("b.cpp"), 7);
    catalog.append(two);
    catalog.append(makeMessage("d", "three", "", "b.cpp", 7));

    EXPECT_EQ(catalog.findByReferences(zs("c"), zs(""), Refs{ Ref{ zs("b.cpp"), 7 } }), 1);
    EXPECT_EQ(catalog.findByReferences(zs("d"), zs(""), Refs{ Ref{ zs("b.cpp"), 7 } }), 2);
    // The remaining three each break one condition: another comment, another line, and no
    // references to match at all.
    EXPECT_EQ(catalog.findByReferences(zs("c"), zs("x"), Refs{ Ref{ zs("b.cpp"), 7 } }), -1);
    EXPECT_EQ(catalog.findByReferences(zs("c"), zs(""), Refs{ Ref{ zs("b.cpp"), 8 } }), -1);
    EXPECT_EQ(catalog.findByReferences(zs("c"), zs(""), Refs()), -1);
}

// Lines of the messages of file f, context c after inserting one at `line`.
struct LocationCase
{
    const char *name;
    // Appended in this order, so a position in the list is a position in the catalog.
    std::vector<std::pair<const char *, int>> existing; // (file, line), context "c"
    const char *file;
    int line;
    // Counted after the insertion, with the new message included.
    int expectedPosition;
};

TEST(CatalogTest, InsertByLocation)
{
    const LocationCase cases[] = {
        { "between", { { "f", 10 }, { "f", 20 } }, "f", 15, 1 },
        { "after the last", { { "f", 10 }, { "f", 20 } }, "f", 25, 2 },
        { "before the first", { { "f", 10 }, { "f", 20 } }, "f", 5, 0 },
        { "after the run, not at the end", { { "f", 10 }, { "f", 20 }, { "g", 1 } }, "f", 25, 2 },
        { "another file", { { "f", 10 }, { "f", 20 } }, "g", 15, 2 },
        { "no line", { { "f", 10 }, { "f", 20 } }, "f", -1, 2 },
        { "empty catalog", {}, "f", 3, 0 },
        // Two runs of the same file: inside the longer run wins over the edge.
        { "inside beats edge", { { "f", 30 }, { "g", 1 }, { "f", 10 }, { "f", 20 } }, "f", 15, 3 },
        // Equal score and size: the earlier run wins.
        { "earlier run on ties", { { "f", 10 }, { "f", 20 }, { "g", 1 }, { "f", 10 }, { "f", 20 } }, "f", 15, 1 },
        // A longer run wins at equal score.
        { "longer run", { { "f", 10 }, { "f", 20 }, { "g", 1 }, { "f", 10 }, { "f", 12 }, { "f", 20 } }, "f", 15, 5 },
        // Lines going down start a new run within the same group.
        { "line goes down", { { "f", 10 }, { "f", 20 }, { "f", 5 }, { "f", 8 } }, "f", 6, 3 },
    };
    for (const LocationCase &c : cases) {
        Catalog catalog;
        // All share the text "s", so they differ by place alone and "added" has a key of its own
        // to be found by.
        for (const auto &[file, line] : c.existing)
            catalog.append(makeMessage("c", "s", "", file, line));
        CatalogMessage added = makeMessage("c", "added", "", c.file, c.line);
        catalog.insertByLocation(added);
        // Checked before message() is called with a position that exists only if the insert took
        // place.
        ASSERT_EQ(catalog.messageCount(), int(c.existing.size()) + 1) << c.name;
        // The index and the list are asked separately, since either could be right without the
        // other.
        EXPECT_EQ(catalog.findMessage(added), c.expectedPosition) << c.name;
        EXPECT_EQ(catalog.message(c.expectedPosition).sourceText(), zs("added")) << c.name;
    }
}

TEST(CatalogTest, InsertByLocationIgnoresOtherContexts)
{
    Catalog catalog;
    catalog.append(makeMessage("other", "s", "", "f", 10));
    catalog.append(makeMessage("other", "t", "", "f", 20));
    catalog.insertByLocation(makeMessage("c", "added", "", "f", 15));
    EXPECT_EQ(catalog.message(2).sourceText(), zs("added"));
}

// The id joins the two although one has no text yet. The missing text is filled in, and the new
// reference goes after the old one.
TEST(CatalogTest, AbsorbFillsSourceAndMergesReferences)
{
    Catalog catalog;
    ConversionOptions options;
    catalog.append(withId(makeMessage("c", "", "", "a.cpp", 1), "x"));
    catalog.absorbMessage(withId(makeMessage("c", "text", "", "b.cpp", 2), "x"), options);
    ASSERT_EQ(catalog.messageCount(), 1);
    EXPECT_EQ(catalog.message(0).sourceText(), zs("text"));
    EXPECT_EQ(catalog.message(0).allReferences(), (Refs{ Ref{ zs("a.cpp"), 1 }, Ref{ zs("b.cpp"), 2 } }));
    // The text came in through a merge and not an append, so the key index must have learnt it
    // too.
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "text")), 0);
    EXPECT_TRUE(options.errors.isEmpty());
}

// A text absorbed many times keeps each reference once, in the order first
// met, as one addReferenceUnique after another gives them: also after the
// message's references were changed in place (same number, other ones) and
// after it moved to another position.
TEST(CatalogTest, AbsorbManyReferencesKeepsEachOnce)
{
    // 3 files with 80 lines each give 240 possible references for 3000 rounds, so most absorbs
    // bring one that is already there.
    unsigned seed = 5;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(range));
    };
    Catalog catalog;
    ConversionOptions options;
    CatalogMessage expected = makeMessage("c", "s");
    const CatalogMessage key = makeMessage("c", "s");
    for (int round = 0; round < 3000; ++round) {
        const std::string file = "f" + std::to_string(next(3)) + ".cpp";
        const int line = next(80);
        catalog.absorbMessage(makeMessage("c", "s", "", file.c_str(), line), options);
        expected.addReferenceUnique(zs(file.c_str()), line);
        // True at rounds 350, 1050, 1750 and 2450.
        if (round % 700 == 350) {
            const Refs now = catalog.message(catalog.findMessage(key)).allReferences();
            // Reversed, and with one line raised by 1000, beyond the 0 to 79 that are drawn. The
            // count stays the same, so a remembered set that is checked by size alone would go
            // unnoticed as stale, and the reference that vanished must be accepted again.
            Refs changed;
            for (int i = now.size() - 1; i >= 0; --i)
                changed.append(now.at(i));
            changed[0].lineNumber += 1000;
            catalog.message(catalog.findMessage(key)).setReferences(changed);
            expected.setReferences(changed);
        }
        // Moves the message from 0 to 1, so anything remembered for it by position now points at
        // another message.
        if (round == 1500)
            catalog.insert(0, makeMessage("c", "other", "", "z.cpp", 1));
        if (round % 600 == 0) {
            const Refs got = catalog.message(catalog.findMessage(key)).allReferences();
            ASSERT_EQ(got, expected.allReferences()) << "round " << round;
        }
    }
    EXPECT_EQ(catalog.message(catalog.findMessage(key)).allReferences(), expected.allReferences());
    // Makes sure the run really built up a long list; with a handful of references the test would
    // prove little.
    EXPECT_GT(expected.allReferences().size(), 200);
}

TEST(CatalogTest, AbsorbTwiceAndExtraComments)
{
    Catalog catalog;
    ConversionOptions options;
    CatalogMessage m = makeMessage("c", "s", "", "a.cpp", 1);
    m.setExtraComment(zs("first"));
    catalog.absorbMessage(m, options);
    // An exact repeat adds neither a reference nor a second copy of the extra comment.
    catalog.absorbMessage(m, options);
    EXPECT_EQ(catalog.message(0).allReferences().size(), 1);
    EXPECT_EQ(catalog.message(0).extraComment(), zs("first"));

    CatalogMessage elsewhere = makeMessage("c", "s", "", "b.cpp", 5);
    elsewhere.setExtraComment(zs("second"));
    catalog.absorbMessage(elsewhere, options);
    // By now the stored comment is the joined text, so the repeat must be recognised as one part
    // of it; comparing the whole would append "second" again.
    catalog.absorbMessage(elsewhere, options);
    m.setExtraComment(zs("first"));
    // The same for the first part, after the second has been joined on.
    catalog.absorbMessage(m, options);
    EXPECT_EQ(catalog.message(0).allReferences().size(), 2);
    EXPECT_EQ(catalog.message(0).extraComment(), zs("first\n----------\nsecond"));
    EXPECT_EQ(catalog.messageCount(), 1);
    EXPECT_TRUE(options.errors.isEmpty());
}

// A contradiction is reported and the message already held stays as it was.
TEST(CatalogTest, AbsorbReportsContradictions)
{
    Catalog catalog;
    ConversionOptions options;
    catalog.append(withId(makeMessage("c", "one", "", "a.cpp", 1), "x"));
    // Same id, other text: the error leaves out the whole message, so b.cpp:2 is not added as a
    // reference either.
    catalog.absorbMessage(withId(makeMessage("c", "two", "", "b.cpp", 2), "x"), options);
    EXPECT_EQ(options.errors, ZvStringList{ zs("Contradicting source strings for message with id 'x'.") });
    EXPECT_EQ(catalog.message(0).sourceText(), zs("one"));
    EXPECT_EQ(catalog.message(0).allReferences().size(), 1);

    // Cleared so that the next comparison sees only the errors of its own step.
    options.clearErrors();
    CatalogMessage tagged = withId(makeMessage("c", "one"), "x");
    tagged.setExtra(zs("k"), zs("1"));
    catalog.absorbMessage(tagged, options); // takes the extras
    tagged.setExtra(zs("k"), zs("2"));
    catalog.absorbMessage(tagged, options);
    EXPECT_EQ(options.errors, ZvStringList{ zs("Contradicting meta data for for message with id 'x'.") });
    EXPECT_EQ(catalog.message(0).extra(zs("k")), zs("1"));

    options.clearErrors();
    // Both are just too long to be quoted whole. The source is cut to 95 characters plus the five
    // of "[...]", 100 in all, and the comment to 25 plus five, 30 in all.
    const ZvString longSource(110, ZvChar('s'));
    const ZvString longComment(31, ZvChar('m'));
    // Without an id, so the error has to name the message by context, text and comment.
    CatalogMessage plain(zs("ctx"), longSource, longComment, ZvString(), zs("a.cpp"), 1, ZvStringList());
    plain.setExtra(zs("k"), zs("1"));
    catalog.append(plain);
    // The catalog took a message with k = 1; the same object then goes in again with k = 2 to
    // cause the conflict.
    plain.setExtra(zs("k"), zs("2"));
    catalog.absorbMessage(plain, options);
    const ZvString expected = zs("Contradicting meta data for for message 'ctx//") + ZvString(95, ZvChar('s'))
        + zs("[...]//") + ZvString(25, ZvChar('m')) + zs("[...]'.");
    // Asserted, since first() on an empty list is not allowed.
    ASSERT_EQ(options.errors.size(), 1);
    EXPECT_EQ(str(options.errors.first()), str(expected));
}

// A bare language gets its country, so "de" gives de_DE, while pt_BR is taken as it stands. The
// code may follow an underscore or a dot, may be the whole name before the extension, and is found
// without an extension too. A name with no code gives an empty string.
TEST(CatalogTest, GuessLanguageCodeFromFileName)
{
    const struct
    {
        const char *fileName;
        const char *expected;
    } cases[] = {
        { "app_de.ts", "de_DE" },
        { "app.de.po", "de_DE" },
        { "app.ts", "" },
        { "de.ts", "de_DE" },
        { "dir/app_pt_BR.po", "pt_BR" },
        { "", "" },
        { "ts", "" },
        { "app_de", "de_DE" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(Catalog::guessLanguageCodeFromFileName(zs(c.fileName))), c.expected) << c.fileName;
}

TEST(CatalogTest, LanguageAndCountry)
{
    // Left unset on purpose: the function has to write both on every call.
    ZvLocale::Language language;
    ZvLocale::Country country;
    Catalog::languageAndCountry(zs("pt_BR"), &language, &country);
    EXPECT_EQ(ZvLocale::languageToString(language), zs("Portuguese"));
    EXPECT_EQ(ZvLocale::countryToString(country), zs("Brazil"));
    // The variables still hold Portuguese and Brazil when this starts, so a failed parse must
    // overwrite both. "_DE" has a country but no language, and the country is then dropped as
    // well.
    for (const char *code : { "", "xx", "C", "_DE" }) {
        Catalog::languageAndCountry(zs(code), &language, &country);
        EXPECT_EQ(language, ZvLocale::C) << code;
        EXPECT_EQ(country, ZvLocale::AnyCountry) << code;
    }
}

} // namespace
