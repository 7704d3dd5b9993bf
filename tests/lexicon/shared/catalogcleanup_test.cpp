/*
 * Checks the cleanup operations of Catalog: blanking and resizing translations, filtering
 * messages, rewriting references, and merging and reporting duplicates. Small helpers build
 * messages in one fixed context and flatten a catalog into a string, so that a test can compare
 * what is left, and in which order, in one step. Most tests fill a catalog, run one operation in
 * place and look at the result by position. Merging is also run on random catalogs against a plain
 * model, which has to take its copy of the messages before the catalog changes itself.
 */
#include "catalog.h"

#include "conversionoptions.h"
#include "lexicontestutil.h"

#include "io/zvdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

typedef CatalogMessage::Reference Ref;
typedef CatalogMessage::References Refs;

// The context is "c" throughout, so two messages built with the same source have equal content and
// count as duplicates of each other. Without a translations argument the list is empty, which
// differs from a list holding one empty string.
CatalogMessage typed(const char *source, CatalogMessage::Type type, ZvStringList translations = {},
                     bool plural = false)
{
    CatalogMessage m = makeMessage("c", source);
    m.setType(type);
    m.setTranslations(translations);
    m.setPlural(plural);
    return m;
}

// An empty source still adds its separator: "e", "" and "x" give "e", two spaces, "x". A lost or
// surplus empty message therefore shows up in the comparison.
ZvString sources(const Catalog &catalog)
{
    ZvStringList list;
    for (const CatalogMessage &m : catalog.messages())
        list.append(m.sourceText());
    return list.join(ZvChar(' '));
}

TEST(CatalogCleanupTest, DropTranslations)
{
    Catalog catalog;
    // Three plural forms shrink to a single empty string and Finished falls back to Unfinished.
    // The Vanished message below loses its text but keeps its type.
    catalog.append(typed("a", CatalogMessage::Finished, { zs("1"), zs("2"), zs("3") }, true));
    catalog.append(typed("b", CatalogMessage::Vanished, { zs("x") }));
    EXPECT_TRUE(catalog.hasTranslations());
    catalog.dropTranslations();
    EXPECT_FALSE(catalog.hasTranslations());
    EXPECT_EQ(catalog.message(0).type(), CatalogMessage::Unfinished);
    EXPECT_EQ(catalog.message(0).translations(), ZvStringList{ zs("") });
    EXPECT_EQ(catalog.message(1).type(), CatalogMessage::Vanished);
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "b")), 1);
}

TEST(CatalogCleanupTest, NormalizeTranslations)
{
    // Each case has two such messages.
    const ZvString removal = zs("Removed plural forms as the target language has less forms.\n"
                                "If this sounds wrong, possibly the target language is not set or recognized.\n"
                                "2 message(s) lost plural forms.");
    // The expected size depends on language and plural flag: "pl" pads 1 form to 3 without a
    // report, and cuts 4 to 3 with one. A message that isn't plural ends with 1 translation
    // whatever the language, as does a plural one under "" or "xx". Padding is silent; only lost
    // forms are reported.
    const struct
    {
        const char *language;
        int translations;
        bool plural;
        int expected;
        bool reported;
    } cases[] = {
        { "pl", 1, true, 3, false }, { "pl", 4, true, 3, true }, { "pl", 2, false, 1, true },
        { "ja", 2, true, 1, true },  { "", 3, true, 1, true },   { "xx", 0, true, 1, false },
        { "pt_BR", 0, true, 2, false }, { "ar", 6, true, 6, false },
        // More forms than the language's table has: the table's count holds.
        { "ru", 4, true, 3, true },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        catalog.setLanguageCode(zs(c.language));
        // The forms are numbered "0", "1" and so on, so the check on the first one shows that a
        // cut leaves the front of the list alone.
        ZvStringList translations;
        for (int i = 0; i < c.translations; ++i)
            translations.append(ZvString::number(i));
        for (int copies = 0; copies < 2; ++copies)
            catalog.append(typed(copies ? "b" : "a", CatalogMessage::Unfinished, translations, c.plural));
        ConversionOptions options;
        catalog.normalizeTranslations(options);
        EXPECT_EQ(catalog.message(0).translations().size(), c.expected) << c.language << c.translations;
        if (c.translations >= 1) {
            EXPECT_EQ(catalog.message(1).translations().first(), zs("0"));
        }
        EXPECT_EQ(options.errors, c.reported ? ZvStringList{ removal } : ZvStringList()) << c.language;
    }

    // The warning names the catalog and counts only the messages cut.
    Catalog catalog;
    // With no language set, one form is expected. "one" drops from 2 and "three" from 3, while
    // "two" already fits, which makes 2 messages in the warning.
    catalog.append(typed("one", CatalogMessage::Finished, { zs("a"), zs("b") }, true));
    catalog.append(typed("two", CatalogMessage::Finished, { zs("a") }, true));
    catalog.append(typed("three", CatalogMessage::Finished, { zs("a"), zs("b"), zs("c") }, true));
    ConversionOptions options;
    // The name contains "%1" on purpose: it must reach the warning literally and not be taken for
    // a placeholder when the text is put together.
    catalog.normalizeTranslations(options, zs("app_%1.po"));
    ASSERT_EQ(options.errors.size(), 1);
    EXPECT_EQ(str(options.errors.first()),
              "Removed plural forms as the target language has less forms.\n"
              "If this sounds wrong, possibly the target language is not set or recognized.\n"
              "app_%1.po: 2 message(s) lost plural forms.");
}

TEST(CatalogCleanupTest, Filters)
{
    const struct
    {
        const char *name;
        // A member pointer lets one loop run the different filters, each on a freshly built
        // catalog, since a filter changes the catalog in place.
        void (Catalog::*filter)();
        // The sources that survive, in catalog order, separated by single spaces as sources()
        // joins them.
        const char *kept;
    } cases[] = {
        { "obsolete", &Catalog::stripObsoleteMessages, "u f same same2 e empty VELA_LEXICON_INTERNAL_CONTEXT_COMMENT" },
        { "non-plural", &Catalog::stripNonPluralForms, "p" },
        { "finished", &Catalog::stripFinishedMessages, "u v o p same2 e empty VELA_LEXICON_INTERNAL_CONTEXT_COMMENT" },
        { "untranslated", &Catalog::stripUntranslatedMessages, "f v p same same2" },
        { "identical", &Catalog::stripIdenticalSourceTranslations,
          "u f v o p same2 e VELA_LEXICON_INTERNAL_CONTEXT_COMMENT" },
        { "context comments", &Catalog::dropContextCommentEntries, "u f v o p same same2 e empty" },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        catalog.append(typed("u", CatalogMessage::Unfinished));
        catalog.append(typed("f", CatalogMessage::Finished, { zs("F") }));
        catalog.append(typed("v", CatalogMessage::Vanished, { zs("V") }));
        catalog.append(typed("o", CatalogMessage::Obsolete));
        catalog.append(typed("p", CatalogMessage::Obsolete, { zs("P"), zs("Q") }, true));
        catalog.append(typed("same", CatalogMessage::Finished, { zs("same") }));
        // Two translations, both equal to the source. The identical filter drops "same", which has
        // one such translation, but keeps this one.
        catalog.append(typed("same2", CatalogMessage::Unfinished, { zs("same2"), zs("same2") }));
        // One empty translation counts as untranslated, yet it differs from the source "e", so the
        // identical filter leaves it in.
        catalog.append(typed("e", CatalogMessage::Unfinished, { zs("") }));
        catalog.append(typed("", CatalogMessage::Unfinished, { zs("") }));
        // Position 8 is the message just appended, the ninth. Adding or removing an append above
        // means changing this index too.
        catalog.message(8).setSourceText(ZvString()); // an empty source, translated empty
        catalog.message(8).setId(zs("empty"));
        catalog.append(typed("VELA_LEXICON_INTERNAL_CONTEXT_COMMENT", CatalogMessage::Unfinished));
        // "empty" stands for the empty source text.
        ZvString kept = zs(c.kept);
        // Turning the word into nothing leaves its spaces in place: "e empty" becomes "e" plus a
        // trailing space, just what sources() yields for an empty last source. No other source in
        // the list may contain the word "empty".
        kept.replace(zs("empty"), ZvString());
        (catalog.*c.filter)();
        EXPECT_EQ(str(sources(catalog)), str(kept)) << c.name;
    }
}

TEST(CatalogCleanupTest, FiltersMarkIndexesStale)
{
    Catalog catalog;
    catalog.append(typed("a", CatalogMessage::Obsolete));
    catalog.append(typed("b", CatalogMessage::Unfinished));
    catalog.stripFinishedMessages(); // nothing goes
    // This lookup before the strip matters: if the catalog kept an index from it, "b" would still
    // be found at 1 afterwards. Once "a" is gone the answer must be 0, and "a" itself must give
    // -1.
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "b")), 1);
    catalog.stripObsoleteMessages();
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "b")), 0);
    EXPECT_EQ(catalog.findMessage(makeMessage("c", "a")), -1);
    // Filtering a catalog without messages must leave it empty.
    Catalog empty;
    empty.stripObsoleteMessages();
    EXPECT_EQ(empty.messageCount(), 0);
}

TEST(CatalogCleanupTest, References)
{
    Catalog catalog;
    CatalogMessage m = makeMessage("c", "s", "", "form.ui", 10);
    m.addReference(zs("/abs/main.cpp"), 5);
    m.addReference(zs("form.ui"), 20);
    m.addReference(zs("sub/x.jui"), 3);
    m.addReference(zs("main.cpp"), 7);
    catalog.append(m);
    // Copied before the lines are dropped, so the second half still starts from the real line
    // numbers.
    Catalog absolute = catalog;

    // Lines go for .ui and .jui files only. form.ui 10 and form.ui 20 both turn into form.ui -1
    // and collapse into one, so five references become four.
    catalog.dropUiLines();
    EXPECT_EQ(catalog.message(0).allReferences(),
              (Refs{ Ref{ zs("form.ui"), -1 }, Ref{ zs("/abs/main.cpp"), 5 }, Ref{ zs("sub/x.jui"), -1 },
                     Ref{ zs("main.cpp"), 7 } }));

    // Relative names get the base directory in front, while /abs/main.cpp stays as it is. Both
    // form.ui entries remain here because their lines, 10 and 20, still differ.
    absolute.makeReferencesAbsolute(ZvDir(zs("/base")));
    EXPECT_EQ(absolute.message(0).allReferences(),
              (Refs{ Ref{ zs("/base/form.ui"), 10 }, Ref{ zs("/abs/main.cpp"), 5 }, Ref{ zs("/base/form.ui"), 20 },
                     Ref{ zs("/base/sub/x.jui"), 3 }, Ref{ zs("/base/main.cpp"), 7 } }));
}

TEST(CatalogCleanupTest, ResolveDuplicatesCases)
{
    {
        Catalog catalog;
        // Equal content with an id on one side only is a content duplicate. The kept first message
        // takes over the id "x", and the last lookup finds it by that id although context and
        // source differ.
        catalog.append(makeMessage("c", "s"));
        catalog.append(withId(makeMessage("c", "s"), "x"));
        const DuplicateSets sets = catalog.resolveDuplicates();
        ASSERT_EQ(catalog.messageCount(), 1);
        EXPECT_EQ(catalog.message(0).id(), zs("x"));
        EXPECT_TRUE(sets.contentDuplicates.contains(0));
        EXPECT_TRUE(sets.idDuplicates.isEmpty());
        EXPECT_EQ(catalog.findMessage(withId(makeMessage("o", "o"), "x")), 0);
    }
    {
        Catalog catalog;
        // Two different ids keep messages apart even when their content is equal.
        catalog.append(withId(makeMessage("c", "s"), "x"));
        catalog.append(withId(makeMessage("c", "s"), "y"));
        EXPECT_TRUE(catalog.resolveDuplicates().contentDuplicates.isEmpty());
        EXPECT_EQ(catalog.messageCount(), 2);
    }
    {
        Catalog catalog; // context comment entries: comments not compared
        // With an empty source, "one" and "two" merge despite their comments. With source "t" the
        // comment counts, so both stay and four messages become three.
        catalog.append(makeMessage("c", "", "one"));
        catalog.append(makeMessage("c", "", "two"));
        catalog.append(makeMessage("c", "t", "one"));
        catalog.append(makeMessage("c", "t", "two"));
        const DuplicateSets sets = catalog.resolveDuplicates();
        EXPECT_EQ(catalog.messageCount(), 3);
        EXPECT_EQ(sets.contentDuplicates.size(), 1);
    }
    {
        Catalog catalog; // translations pass to an untranslated partner only
        // The first "a" is untranslated and receives "A"; the first "b" keeps "B" and "other" is
        // lost. "d" and "e" share an id, so they merge although their sources differ. The reported
        // position is 2, where "d" stands after the removals, not 4, where it was appended.
        catalog.append(typed("a", CatalogMessage::Unfinished, { zs("") }));
        catalog.append(typed("a", CatalogMessage::Unfinished, { zs("A") }));
        catalog.append(typed("b", CatalogMessage::Unfinished, { zs("B") }));
        catalog.append(typed("b", CatalogMessage::Unfinished, { zs("other") }));
        catalog.append(withId(typed("d", CatalogMessage::Unfinished), "i"));
        catalog.append(withId(typed("e", CatalogMessage::Unfinished), "i"));
        const DuplicateSets sets = catalog.resolveDuplicates();
        EXPECT_EQ(sources(catalog), zs("a b d"));
        EXPECT_EQ(catalog.message(0).translation(), zs("A"));
        EXPECT_EQ(catalog.message(1).translation(), zs("B"));
        EXPECT_EQ(sets.idDuplicates.values(), ZvList<int>{ 2 });
    }
}

// The algorithm as written, one removal at a time, against the compacting pass.
struct ModelResult
{
    // One row() per message that is left, in catalog order.
    std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>> messages;
    // Positions of the kept messages, not of the removed ones. Sets make the order of reporting
    // irrelevant, and a message that absorbs several duplicates appears once.
    std::set<int> ids, contents;
};

// Type, plural flag and references are left out, so the model comparison says nothing about them.
auto row(const CatalogMessage &m)
{
    return std::make_tuple(str(m.id()), str(m.context()), str(m.sourceText()), str(m.comment()),
                           str(m.translations().join(ZvChar('|'))));
}

// Takes the list by value because it edits and shortens it. Both tables hold positions below i,
// and removals happen at i, so stored positions stay valid throughout.
ModelResult model(ZvList<CatalogMessage> list)
{
    ModelResult result;
    std::map<std::string, int> idTable;
    std::map<std::tuple<std::string, std::string, std::string>, int> contentTable;
    // An empty source blanks the comment in the key, so context comment entries match on context
    // alone.
    auto contentOf = [](const CatalogMessage &m) {
        return std::make_tuple(str(m.context()), str(m.sourceText()),
                               m.sourceText().isEmpty() ? std::string() : str(m.comment()));
    };
    int i = 0;
    while (i < list.size()) {
        CatalogMessage m = list.at(i);
        const std::string id = str(m.id());
        int o = -1;
        std::set<int> *target = nullptr;
        // The id is tried first and settles the matter without a look at the content. A message
        // dropped this way never enters the content table.
        if (!id.empty() && idTable.count(id)) {
            o = idTable[id];
            target = &result.ids;
        } else if (contentTable.count(contentOf(m))) {
            const int other = contentTable[contentOf(m)];
            // If both sides have an id, they differ here, since a known id was caught above. The
            // message is then kept and replaces the older one in the content table: after (s, x)
            // and (s, y), an s without id merges into position 1, not 0.
            if (id.empty() || list.at(other).id().isEmpty()) {
                // The kept message inherits the id, and the table must learn it at once so that a
                // later message with this id finds it.
                if (!id.empty()) {
                    list[other].setId(m.id());
                    idTable[id] = other;
                }
                o = other;
                target = &result.contents;
            }
        }
        if (o < 0) {
            if (!id.empty())
                idTable[id] = i;
            contentTable[contentOf(m)] = i;
            ++i;
            continue;
        }
        target->insert(o);
        // The kept message's own translation wins; the duplicate's is used only to fill a gap.
        if (!list.at(o).isTranslated() && m.isTranslated())
            list[o].setTranslations(m.translations());
        // i stays put, because the next message has just moved into this position.
        list.removeAt(i);
    }
    for (const CatalogMessage &m : list)
        result.messages.push_back(row(m));
    return result;
}

TEST(CatalogCleanupTest, ResolveDuplicatesMatchesTheModel)
{
    // A fixed seed repeats the same rounds on each run of a build, so a reported round number can
    // be reproduced.
    std::mt19937 random(37);
    const char *const words[] = { "", "a", "b" };
    // Later rounds: more texts and longer catalogs, so that the first
    // duplicate comes late or never.
    const char *const texts[] = { "", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k" };
    for (int round = 0; round < 400; ++round) {
        Catalog catalog;
        const bool wide = round >= 300;
        // Gives 0 to 11 messages, or 0 to 39 in the last hundred rounds; 0 covers the empty
        // catalog.
        const int count = int(random() % (wide ? 40 : 12));
        for (int k = 0; k < count; ++k) {
            CatalogMessage m = wide ? makeMessage(texts[random() % 12], texts[random() % 12], words[random() % 3])
                                    : makeMessage(words[random() % 3], words[random() % 3], words[random() % 3]);
            // About a third of the messages get an id. The index starts at 1 to skip the empty
            // string, which would mean no id.
            if (random() % 3 == 0)
                m.setId(zs(wide ? texts[1 + random() % 11] : words[1 + random() % 2]));
            // The empty word is one of the three choices, so untranslated messages occur and
            // translations get passed on.
            m.setTranslation(zs(words[random() % 3]));
            catalog.append(m);
        }
        // Must run before resolveDuplicates(), which changes the catalog itself.
        const ModelResult expected = model(catalog.messages());
        const DuplicateSets sets = catalog.resolveDuplicates();
        ModelResult actual;
        for (const CatalogMessage &m : catalog.messages())
            actual.messages.push_back(row(m));
        for (int p : sets.idDuplicates)
            actual.ids.insert(p);
        for (int p : sets.contentDuplicates)
            actual.contents.insert(p);
        ASSERT_EQ(actual.messages, expected.messages) << "round " << round;
        ASSERT_EQ(actual.ids, expected.ids) << "round " << round;
        ASSERT_EQ(actual.contents, expected.contents) << "round " << round;
        // Reported positions must be valid in the shortened catalog, since callers use them to
        // look up the kept messages.
        for (int p : actual.ids)
            ASSERT_LT(p, catalog.messageCount());
    }
}

TEST(CatalogCleanupTest, ReportDuplicates)
{
    Catalog catalog;
    catalog.append(withId(makeMessage("C", "S"), "x"));
    catalog.append(makeMessage("C", "T", "note"));
    // With both sets empty nothing is printed, even in verbose mode.
    DuplicateSets none;
    testing::internal::CaptureStderr();
    catalog.reportDuplicates(none, zs("f.ts"), true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    DuplicateSets sets;
    // The sets are filled by hand with positions in the catalog; nothing has been merged here.
    // Without verbose only the summary and the hint appear.
    sets.idDuplicates.insert(0);
    testing::internal::CaptureStderr();
    catalog.reportDuplicates(sets, zs("f.ts"), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: dropping duplicate messages in 'f.ts'\n(try -verbose for more info).\n");

    // Verbose output lists the id duplicate by its id alone, then the content duplicate by
    // context, source and comment, and closes with an empty line.
    sets.contentDuplicates.insert(1);
    testing::internal::CaptureStderr();
    catalog.reportDuplicates(sets, zs("f.ts"), true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: dropping duplicate messages in 'f.ts':\n"
              "\n* ID: x\n"
              "\n* Context: C\n* Source: T\n* Comment: note\n"
              "\n");
}

} // namespace
