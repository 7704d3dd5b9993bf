// The merge of fetched messages into an old catalog, its statistics, and the
// same-text and number heuristics over whole catalogs.
#include "../shared/lexicontestutil.h"

#include "catalog.h"
#include "catalogupdate.h"
#include "mergeheuristics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The three heuristics together, without the verbose flag. Merging with this set alone must leave
// the statistics empty; verboseMerge adds the flag that makes them appear and is the default of
// merge() below.
constexpr ExtractorFlags allHeuristics = FlagSameTextHeuristic | FlagSimilarTextHeuristic | FlagNumberHeuristic;
constexpr ExtractorFlags verboseMerge = FlagVerbose | allHeuristics;

// A null translation leaves the translations as makeMessage() set them, while "" stores a list
// holding one empty string. Messages built with the default file and line share the reference
// main.cpp:1, which matters wherever references are matched, so tests of placement or similar text
// pass their own.
CatalogMessage message(const char *source, const char *translation, CatalogMessage::Type type,
                       const char *file = "main.cpp", int line = 1, const char *context = "Ctx")
{
    CatalogMessage m = makeMessage(context, source, "", file, line);
    if (translation)
        m.setTranslations(ZvStringList{ ZvString::fromUtf8(translation) });
    m.setType(type);
    return m;
}

// Stands for what a scanner delivers: source text and location, unfinished and without a
// translation.
CatalogMessage fetchedMessage(const char *source, const char *file = "main.cpp", int line = 1,
                              const char *context = "Ctx")
{
    return message(source, nullptr, CatalogMessage::Unfinished, file, line, context);
}

// Appends in the order given, so the positions used by the tests are those of the initializer
// list.
Catalog catalogOf(std::initializer_list<CatalogMessage> messages)
{
    Catalog catalog;
    for (const CatalogMessage &m : messages)
        catalog.append(m);
    return catalog;
}

// One line per message: "source|translations|type|references".
std::string describe(const Catalog &catalog)
{
    // The type is written as its number. In the expectations below, 0 is unfinished and 1
    // finished; a message gone from the sources shows 2 if it was finished and 3 if it was
    // unfinished.
    std::string text;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &m = catalog.message(i);
        text += str(m.sourceText()) + "|" + str(m.translations().join(ZvChar(','))) + "|"
            + std::to_string(int(m.type())) + "|";
        // A space follows each reference, also the last, so a line with references ends in " \n"
        // and one without ends directly after the bar.
        for (const CatalogMessage::Reference &reference : m.allReferences())
            text += str(reference.fileName) + ":" + std::to_string(reference.lineNumber) + " ";
        text += "\n";
    }
    return text;
}

// Puts the usual flags and an empty supplementary list behind default arguments. When a statistics
// string is passed, it is overwritten even if the merge wrote nothing, so one string can serve
// several merges.
Catalog merge(const Catalog &old, const Catalog &fetched, ExtractorFlags flags = verboseMerge,
              std::string *statistics = nullptr, const ZvList<Catalog> &supplementary = ZvList<Catalog>())
{
    ZvString text;
    Catalog result = mergeCatalogs(old, fetched, supplementary, flags, text);
    if (statistics)
        *statistics = str(text);
    return result;
}

TEST(MergeCatalogs, OldMessagesFoundAgainOrGone)
{
    // One old message for each way through the merge: found again while active, gone while
    // finished or unfinished, found again after being vanished or obsolete, and obsolete without
    // coming back.
    const Catalog old = catalogOf({
        message("Kept", "Behalten", CatalogMessage::Finished, "old.cpp", 3),
        message("GoneFinished", "Weg", CatalogMessage::Finished, "old.cpp", 4),
        message("GoneUnfinished", "", CatalogMessage::Unfinished, "old.cpp", 5),
        message("Back", "Zurück", CatalogMessage::Vanished),
        message("BackObsolete", "", CatalogMessage::Obsolete),
        message("StillGone", "", CatalogMessage::Obsolete),
    });
    CatalogMessage kept = fetchedMessage("Kept", "new.cpp", 30);
    // A second location, to show that the fetched references replace the old list as a whole:
    // old.cpp:3 is gone from the result.
    kept.addReference(zs("other.cpp"), 7);
    const Catalog fetched = catalogOf({ kept, fetchedMessage("Back", "main.cpp", 2),
                                        fetchedMessage("BackObsolete", "main.cpp", 3) });
    std::string statistics;
    const Catalog result = merge(old, fetched, verboseMerge, &statistics);
    // A returning message gets its state from its translation: "Back" has one and becomes
    // finished, "BackObsolete" has none and becomes unfinished.
    EXPECT_EQ(describe(result), "Kept|Behalten|1|new.cpp:30 other.cpp:7 \n"
                                "GoneFinished|Weg|2|\n"
                                "GoneUnfinished||3|\n"
                                "Back|Zurück|1|main.cpp:2 \n"
                                "BackObsolete||0|main.cpp:3 \n"
                                "StillGone||3|\n");
    // Of the three fetched texts, "Kept" alone was active before; the two that return from
    // vanished and obsolete count as new. The obsolete count covers the two messages that went
    // away in this merge, not "StillGone", which was obsolete before.
    EXPECT_EQ(statistics, "    Found 3 source text(s) (2 new and 1 already existing)\n"
                          "    Kept 2 obsolete entries\n");
    std::string removedWording;
    // The resulting catalog is ignored here; the flag is checked for its effect on the wording of
    // the statistics.
    merge(old, fetched, verboseMerge | FlagNoObsolete, &removedWording);
    EXPECT_NE(removedWording.find("    Removed 2 obsolete entries\n"), std::string::npos) << removedWording;
    // Silent merges write no statistics.
    std::string silent = "x";
    // The string starts as "x", so finding it empty proves that the merge result was copied into
    // it.
    merge(old, fetched, allHeuristics, &silent);
    EXPECT_EQ(silent, "");
}

TEST(MergeCatalogs, PluralFlagIdsAndComments)
{
    // The same text turns plural: the translation is kept, but a finished message must go back to
    // unfinished because its plural forms have not been confirmed.
    CatalogMessage pluralOld = message("%n files", "%n Dateien", CatalogMessage::Finished);
    CatalogMessage pluralNew = fetchedMessage("%n files");
    pluralNew.setPlural(true);

    CatalogMessage idOld = withId(message("Old text", "Alter Text", CatalogMessage::Finished), "msg.id");
    idOld.setExtra(zs("po-msgid_plural"), zs("Old texts"));
    // The source texts differ, so the id is what links this message to its old entry.
    CatalogMessage idNew = withId(fetchedMessage("New text", "main.cpp", 9), "msg.id");
    idNew.setExtraComment(zs("extra"));

    // The text stays equal and the comment changes. That is enough to make the message unfinished,
    // but no old source text is recorded, since the source text itself did not change.
    CatalogMessage commentOld = withId(message("Same", "Gleich", CatalogMessage::Finished), "c.id");
    commentOld.setComment(zs("old comment"));
    CatalogMessage commentNew = withId(fetchedMessage("Same"), "c.id");
    commentNew.setComment(zs("new comment"));

    const Catalog result
        = merge(catalogOf({ pluralOld, idOld, commentOld }), catalogOf({ pluralNew, idNew, commentNew }));
    // An assertion, because the checks below index positions 0 to 2. It also shows that each pair
    // was joined and no old entry was left beside its fetched twin.
    ASSERT_EQ(result.messageCount(), 3);
    EXPECT_EQ(result.message(0).type(), CatalogMessage::Unfinished);
    EXPECT_TRUE(result.message(0).isPlural());
    EXPECT_EQ(str(result.message(0).translation()), "%n Dateien");

    const CatalogMessage &moved = result.message(1);
    EXPECT_EQ(str(moved.sourceText()), "New text");
    EXPECT_EQ(str(moved.oldSourceText()), "Old text");
    EXPECT_EQ(moved.type(), CatalogMessage::Unfinished);
    EXPECT_EQ(str(moved.translation()), "Alter Text");
    EXPECT_EQ(str(moved.extraComment()), "extra");
    EXPECT_EQ(moved.lineNumber(), 9);
    // The fetched extras, with the old plural text beside them.
    EXPECT_EQ(str(moved.extra(zs("po-old_msgid_plural"))), "Old texts");
    // The old plural text must move to the other key and not be copied, or it would pass for the
    // plural of the new source text.
    EXPECT_FALSE(moved.hasExtra(zs("po-msgid_plural")));

    EXPECT_EQ(str(result.message(2).comment()), "new comment");
    EXPECT_TRUE(result.message(2).oldSourceText().isEmpty());
    EXPECT_EQ(result.message(2).type(), CatalogMessage::Unfinished);
}

// What the catalog holds beyond the scanners' reach survives the merge:
// its dependencies and extras (a PO header), and each message's extras
// (flags, plural text, extra tags) where the fetched twin gives none.
TEST(MergeCatalogs, KeepsTheCatalogsOwnData)
{
    Catalog old;
    // Quotes, a dollar sign, a semicolon and backticks are included so that the names are seen to
    // come through unchanged.
    old.setDependencies({ zs("base \"$x\".ts"), zs("more;`y`.ts") });
    old.setExtra(zs("po-header-project_id_version"), zs("demo 1.0"));
    old.setExtra(zs("po-headers"), zs("Project-Id-Version,MIME-Version"));
    old.setExtra(zs("custom"), ZvString::fromUtf8("wert ä"));

    CatalogMessage plural = message("%d file", "%d Datei", CatalogMessage::Finished);
    plural.setPlural(true);
    // Replaces the single translation given above with two forms; both must still be there after
    // the merge.
    plural.setTranslations({ zs("%d Datei"), zs("%d Dateien") });
    plural.setExtra(zs("po-msgid_plural"), zs("%d files"));
    plural.setExtra(zs("po-flags"), zs("c-format, no-wrap"));
    CatalogMessage tagged = message("Tagged", "Markiert", CatalogMessage::Finished);
    // Two extras on one message separate the two rules: "note" also exists on the fetched side,
    // whose value wins, while "kept" exists in the old message alone and is carried over.
    tagged.setExtra(zs("note"), zs("old note"));
    tagged.setExtra(zs("kept"), zs("old only"));
    // Matched by id with a changed text, so its plural text becomes the old one while its flags
    // stay under their own key.
    CatalogMessage edited = withId(message("Before", "Vorher", CatalogMessage::Finished), "edited.id");
    edited.setPlural(true);
    edited.setExtra(zs("po-msgid_plural"), zs("Befores"));
    edited.setExtra(zs("po-flags"), zs("c-format"));
    for (const CatalogMessage &m : { plural, tagged, edited })
        old.append(m);

    // Carries the plural flag but no extras, so any "po-" key found on the result can only come
    // from the old message. The flag agrees with the old one, which is why this message stays
    // finished.
    CatalogMessage fetchedPlural = fetchedMessage("%d file");
    fetchedPlural.setPlural(true);
    CatalogMessage fetchedTagged = fetchedMessage("Tagged");
    fetchedTagged.setExtra(zs("note"), zs("new note"));
    CatalogMessage fetchedEdited = withId(fetchedMessage("After"), "edited.id");
    fetchedEdited.setPlural(true);
    const Catalog result = merge(old, catalogOf({ fetchedPlural, fetchedTagged, fetchedEdited }));

    EXPECT_EQ(result.dependencies(), old.dependencies());
    EXPECT_EQ(result.extras(), old.extras());
    ASSERT_EQ(result.messageCount(), 3);
    // Each row checks one key of one merged message; the positions follow the order in which the
    // old messages were appended.
    const struct
    {
        int position;
        const char *key;
        const char *value; // nullptr: absent
    } rows[] = {
        { 0, "po-msgid_plural", "%d files" },
        { 0, "po-flags", "c-format, no-wrap" },
        { 1, "note", "new note" },
        { 1, "kept", "old only" },
        // A changed source text leaves its old plural text behind as the old one.
        { 2, "po-msgid_plural", nullptr },
        { 2, "po-old_msgid_plural", "Befores" },
        { 2, "po-flags", "c-format" },
    };
    for (const auto &row : rows) {
        const CatalogMessage &m = result.message(row.position);
        // Presence is compared first: a null value demands that the key is absent, which reading
        // the value alone might not tell from an empty one.
        EXPECT_EQ(m.hasExtra(zs(row.key)), row.value != nullptr) << row.position << " " << row.key;
        if (row.value) {
            EXPECT_EQ(str(m.extra(zs(row.key))), row.value) << row.position << " " << row.key;
        }
    }
    EXPECT_EQ(result.message(0).translations().size(), 2);
    EXPECT_EQ(result.message(0).type(), CatalogMessage::Finished);
}

TEST(MergeCatalogs, SimilarTextRescuesEditedTexts)
{
    // Old and fetched text differ by the final full stop and share the reference main.cpp:10. Both
    // the likeness and the common reference are needed for a rescue.
    const Catalog old = catalogOf({ message("Could not open the file", "Konnte die Datei nicht öffnen",
                                            CatalogMessage::Finished, "main.cpp", 10) });
    const Catalog fetched = catalogOf({ fetchedMessage("Could not open the file.", "main.cpp", 10) });

    std::string statistics;
    const Catalog rescued = merge(old, fetched, verboseMerge, &statistics);
    // One message, not two: the old entry is taken over by the new text and does not stay behind
    // as vanished.
    ASSERT_EQ(rescued.messageCount(), 1);
    EXPECT_EQ(str(rescued.message(0).sourceText()), "Could not open the file.");
    EXPECT_EQ(str(rescued.message(0).oldSourceText()), "Could not open the file");
    EXPECT_EQ(str(rescued.message(0).translation()), "Konnte die Datei nicht öffnen");
    EXPECT_EQ(rescued.message(0).type(), CatalogMessage::Unfinished);
    // A rescued text still counts as new, and no line about obsolete entries appears because the
    // old entry was used up.
    EXPECT_EQ(statistics, "    Found 1 source text(s) (1 new and 0 already existing)\n"
                          "    Similar-text heuristic provided 1 translation(s)\n");

    // Clears just this heuristic. The old entry then stays as vanished with its translation, and
    // the new text starts untranslated.
    const Catalog plain = merge(old, fetched, verboseMerge & ~ExtractorFlags(FlagSimilarTextHeuristic));
    EXPECT_EQ(describe(plain), "Could not open the file|Konnte die Datei nicht öffnen|2|\n"
                               "Could not open the file.||0|main.cpp:10 \n");

    // Without a shared reference, or too different, nothing is rescued.
    const Catalog elsewhere = catalogOf({ fetchedMessage("Could not open the file.", "main.cpp", 11) });
    EXPECT_EQ(merge(old, elsewhere).messageCount(), 2);
    const Catalog different = catalogOf({ fetchedMessage("Quit", "main.cpp", 10) });
    // The reverse case: the reference is the same, but "Quit" has too little in common with the
    // old text.
    EXPECT_EQ(merge(old, different).messageCount(), 2);
}

TEST(MergeCatalogs, ContextCommentsLocationsAndOrder)
{
    // Messages with an empty source text hold the comment of a context. They follow rules of their
    // own: a fetched one replaces the comment, and one that is not fetched stays finished instead
    // of becoming obsolete.
    CatalogMessage comment = makeMessage("Ctx", "", "old comment");
    CatalogMessage goneComment = makeMessage("Gone", "", "stays");
    CatalogMessage fetchedComment = makeMessage("Ctx", "", "new comment");
    const Catalog old = catalogOf({ comment, goneComment, message("A", "a", CatalogMessage::Finished, "f.cpp", 10),
                                    message("C", "c", CatalogMessage::Finished, "f.cpp", 30) });
    const Catalog fetched = catalogOf({ fetchedComment, fetchedMessage("C", "f.cpp", 30),
                                        fetchedMessage("B", "f.cpp", 20), fetchedMessage("A", "f.cpp", 10),
                                        fetchedMessage("Z", "g.cpp", 1) });
    const Catalog placed = merge(old, fetched);
    ASSERT_EQ(placed.messageCount(), 6);
    EXPECT_EQ(str(placed.message(0).comment()), "new comment");
    EXPECT_EQ(placed.message(0).type(), CatalogMessage::Finished);
    EXPECT_EQ(str(placed.message(1).comment()), "stays");
    EXPECT_EQ(placed.message(1).type(), CatalogMessage::Finished);
    EXPECT_EQ(str(placed.message(3).sourceText()), "B"); // between its neighbours by line
    EXPECT_EQ(str(placed.message(5).sourceText()), "Z");

    // Without locations, new messages go behind the old ones in fetched order: the context
    // comments, A, C, then B at position 4 and Z at 5.
    const Catalog appended = merge(old, fetched, verboseMerge | FlagNoLocations);
    EXPECT_EQ(str(appended.message(4).sourceText()), "B");
    EXPECT_EQ(str(appended.message(5).sourceText()), "Z");
}

TEST(MergeCatalogs, SupplementaryCatalogs)
{
    // "Known" has no translation to lose, while "Done" is finished and must keep "Fertig" against
    // the "Anders" offered below.
    const Catalog old = catalogOf({ message("Known", "", CatalogMessage::Unfinished),
                                    message("Done", "Fertig", CatalogMessage::Finished) });
    const Catalog fetched = catalogOf({ fetchedMessage("Known"), fetchedMessage("Done"), fetchedMessage("Fresh") });
    // Each entry meets a different situation: an old message to fill, one already translated, a
    // newly fetched one, two found nowhere else (one finished, one not), and one with nothing to
    // offer.
    const Catalog extra = catalogOf({
        message("Known", "Bekannt", CatalogMessage::Finished),
        message("Done", "Anders", CatalogMessage::Finished),
        message("Fresh", "Frisch", CatalogMessage::Unfinished),
        message("OnlyHere", "Nur hier", CatalogMessage::Finished),
        message("OnlyHereToo", "Auch", CatalogMessage::Unfinished),
        message("Untranslated", "", CatalogMessage::Finished),
    });
    std::string statistics;
    const Catalog result = merge(old, fetched, verboseMerge, &statistics, ZvList<Catalog>{ extra });
    // A translation taken from here leaves the message unfinished, even if it was finished in the
    // supplementary catalog. Messages found nowhere else are added as gone: "OnlyHere" as 2
    // because it was finished, "OnlyHereToo" as 3. "Untranslated" is dropped.
    EXPECT_EQ(describe(result), "Known|Bekannt|0|main.cpp:1 \n"
                                "Done|Fertig|1|main.cpp:1 \n"
                                "Fresh|Frisch|0|main.cpp:1 \n"
                                "OnlyHere|Nur hier|2|\n"
                                "OnlyHereToo|Auch|3|\n");
    // Known and Done were known; Fresh moves from new to known; the two
    // added ones count as known and obsoleted. The filled Known, counted as
    // known already, moves nothing.
    EXPECT_EQ(statistics, "    Found 5 source text(s) (0 new and 5 already existing)\n"
                          "    Kept 2 obsolete entries\n");
}

TEST(MergeCatalogs, EmptyFetchedCatalog)
{
    // With nothing fetched, no old message may be lost: both stay, marked as gone, and both enter
    // the obsolete count.
    const Catalog old = catalogOf({ message("A", "a", CatalogMessage::Finished),
                                    message("B", "", CatalogMessage::Unfinished) });
    std::string statistics;
    const Catalog result = merge(old, Catalog(), verboseMerge, &statistics);
    EXPECT_EQ(describe(result), "A|a|2|\nB||3|\n");
    EXPECT_EQ(statistics, "    Found 0 source text(s) (0 new and 0 already existing)\n"
                          "    Kept 2 obsolete entries\n");
}

TEST(MergeCatalogs, HeuristicsAndTheirStatistics)
{
    // Both old messages are found again, so the two extra fetched ones depend on the heuristics.
    // Their references in b.cpp do not occur in the old catalog, which keeps the similar-text
    // heuristic out of the counts.
    const Catalog old = catalogOf({ message("File 7", "Datei 7", CatalogMessage::Finished, "a.cpp", 1),
                                    message("Open", "Öffnen", CatalogMessage::Finished, "a.cpp", 2) });
    const Catalog fetched = catalogOf({ fetchedMessage("File 7", "a.cpp", 1), fetchedMessage("Open", "a.cpp", 2),
                                        fetchedMessage("File 8", "b.cpp", 1),
                                        fetchedMessage("Open", "b.cpp", 2, "Other") });
    std::string statistics;
    const Catalog result = merge(old, fetched, verboseMerge, &statistics);
    // "File 8" equals "File 7" apart from its number, so "Datei 7" is reused with the 7 replaced
    // by 8. "Open" in the other context takes the translation of the equal text. Both results stay
    // unfinished.
    EXPECT_EQ(describe(result), "File 7|Datei 7|1|a.cpp:1 \nOpen|Öffnen|1|a.cpp:2 \n"
                                "File 8|Datei 8|0|b.cpp:1 \nOpen|Öffnen|0|b.cpp:2 \n");
    // Messages filled by a heuristic remain among the new ones; the heuristic lines are extra
    // information and do not shift the first counts.
    EXPECT_EQ(statistics, "    Found 4 source text(s) (2 new and 2 already existing)\n"
                          "    Number heuristic provided 1 translation(s)\n"
                          "    Same-text heuristic provided 1 translation(s)\n");
    // The same merge without heuristics leaves both messages empty, which proves that the
    // translations above came from them and not from the ordinary matching.
    const Catalog none = merge(old, fetched, FlagVerbose, &statistics);
    EXPECT_EQ(str(none.message(2).translation()), "");
    EXPECT_EQ(str(none.message(3).translation()), "");
}

TEST(MergeHeuristics, SameText)
{
    // Three groups of equal texts. "Clash" has two different translations, so neither is chosen.
    // "FromObsolete" shows that an obsolete message may provide. "Agree" has two providers with
    // the same translation, which is no conflict.
    Catalog catalog = catalogOf({
        message("Clash", "Eins", CatalogMessage::Finished),
        message("Clash", "Zwei", CatalogMessage::Finished, "b.cpp"),
        message("Clash", "", CatalogMessage::Unfinished, "c.cpp"),
        message("FromObsolete", "Alt", CatalogMessage::Obsolete),
        message("FromObsolete", "", CatalogMessage::Unfinished, "d.cpp"),
        message("Agree", "Ja", CatalogMessage::Finished),
        message("Agree", "Ja", CatalogMessage::Vanished, "e.cpp"),
        message("Agree", "", CatalogMessage::Unfinished, "f.cpp"),
        message("Agree", "", CatalogMessage::Obsolete, "g.cpp"),
    });
    // The two are positions 4 and 7, one from "FromObsolete" and one from "Agree".
    EXPECT_EQ(applySameTextHeuristic(catalog), 2);
    EXPECT_EQ(str(catalog.message(2).translation()), "");
    EXPECT_EQ(str(catalog.message(4).translation()), "Alt");
    // The provided text is a suggestion, so the type must not change to finished.
    EXPECT_EQ(catalog.message(4).type(), CatalogMessage::Unfinished);
    EXPECT_EQ(str(catalog.message(7).translation()), "Ja");
    EXPECT_EQ(str(catalog.message(8).translation()), ""); // only unfinished ones receive
}

TEST(MergeHeuristics, NumberHeuristicProvidersAndBound)
{
    // A message with two translations gives nothing, although "%n of 4" differs from it only in
    // the number.
    CatalogMessage plural = message("%n of 3", "", CatalogMessage::Finished);
    plural.setTranslations(ZvStringList{ zs("%n von 3"), zs("%n von 3 (viele)") });
    // 65 numbers give nothing and get nothing; 64 still do.
    std::string many65, many64, many64b, translated64;
    // Each round adds one number to a text. many64b differs from many64 in its last number alone,
    // so all 64 numbers have to be looked at to get it right. The translation uses "b" for "a" to
    // tell it from the source.
    for (int i = 0; i < 65; ++i) {
        many65 += "1 a ";
        if (i < 64) {
            many64 += "1 a ";
            many64b += i == 63 ? "2 a " : "1 a ";
            translated64 += "1 b ";
        }
    }
    std::string other65 = many65;
    // The text with 65 numbers differs from its provider in the first number, so it would be a
    // candidate if the bound did not rule it out.
    other65[0] = '2';
    Catalog catalog = catalogOf({
        plural,
        message("%n of 4", "", CatalogMessage::Unfinished),
        message("Same 5", "Gleich 5", CatalogMessage::Finished),
        message("Same 5", "", CatalogMessage::Unfinished, "x.cpp"),
        message("Draft 1", "Entwurf 1", CatalogMessage::Unfinished),
        message("Draft 2", "", CatalogMessage::Unfinished),
        message(many65.c_str(), many65.c_str(), CatalogMessage::Finished),
        message(other65.c_str(), "", CatalogMessage::Unfinished),
        message(many64.c_str(), translated64.c_str(), CatalogMessage::Finished),
        message(many64b.c_str(), "", CatalogMessage::Unfinished),
    });
    // The single hit is position 9, the text with exactly 64 numbers; the checks that follow show
    // that the other receivers stay empty.
    EXPECT_EQ(applyNumberHeuristic(catalog), 1);
    EXPECT_EQ(str(catalog.message(1).translation()), "");
    EXPECT_EQ(str(catalog.message(3).translation()), ""); // equal source: the same-text heuristic's case
    EXPECT_EQ(str(catalog.message(5).translation()), ""); // an unfinished message provides nothing
    EXPECT_EQ(str(catalog.message(7).translation()), "");
    EXPECT_FALSE(catalog.message(9).translation().isEmpty());
}

// The reference index answers as the catalog's own scan does.
TEST(ReferenceIndex, AgreesWithTheScan)
{
    // The fixed seed makes a failure repeat in the same build. No expected positions are written
    // down: the plain search of the catalog serves as the reference for the index.
    std::mt19937 random(53);
    for (int round = 0; round < 20; ++round) {
        Catalog catalog;
        const int count = 1 + int(random() % 60);
        // Few contexts, two files and lines from -1 to 3 make shared references frequent, so that
        // several messages compete for one query. The source texts are all different. Messages
        // with no reference occur too.
        for (int i = 0; i < count; ++i) {
            const std::string context = "c" + std::to_string(random() % 3);
            const std::string comment = random() % 4 == 0 ? "note" : "";
            CatalogMessage m = makeMessage(context.c_str(), ("s" + std::to_string(i)).c_str(), comment.c_str());
            const int references = int(random() % 3);
            for (int r = 0; r < references; ++r)
                m.addReference(zs(random() % 2 ? "a.cpp" : "b.cpp"), int(random() % 5) - 1);
            catalog.append(m);
        }
        // Built once the catalog is complete; the catalog does not change while the queries run.
        const ZvReferenceIndex index(catalog);
        for (int q = 0; q < 50; ++q) {
            const std::string context = "c" + std::to_string(random() % 3);
            const ZvString comment = random() % 4 == 0 ? zs("note") : zs("");
            CatalogMessage::References references;
            // Queries draw from the same small ranges as the messages, so hits and misses both
            // come up, and a third of the queries on average has no references at all.
            const int n = int(random() % 3);
            for (int r = 0; r < n; ++r)
                references.append(CatalogMessage::Reference{ zs(random() % 2 ? "a.cpp" : "b.cpp"),
                                                             int(random() % 5) - 1 });
            // The comparison covers whatever is returned, so both must also agree on which of
            // several matches wins and on the answer when there is none.
            EXPECT_EQ(index.findByReferences(zs(context.c_str()), comment, references),
                      catalog.findByReferences(zs(context.c_str()), comment, references))
                << round << "/" << q;
        }
    }
}

// The placer puts every message where the catalog's own scan does.
TEST(LocationPlacer, AgreesWithInsertByLocation)
{
    std::mt19937 random(5353);
    for (int round = 0; round < 40; ++round) {
        // Both catalogs receive the same messages in the same order, one through its own methods
        // and the other through the placer.
        Catalog plain;
        Catalog placed;
        // Can be 0, so the placer also has to start from an empty catalog.
        const int start = int(random() % 30);
        // Each draw is a statement of its own, which fixes the order in which random numbers are
        // used. Lines run from -1 to 10, so equal lines in one file are common.
        auto randomMessage = [&](int i) {
            const std::string context = "c" + std::to_string(random() % 2);
            const std::string file = random() % 3 ? "a.cpp" : "b.cpp";
            const int line = int(random() % 12) - 1;
            return makeMessage(context.c_str(), ("s" + std::to_string(i)).c_str(), "", file.c_str(), line);
        };
        for (int i = 0; i < start; ++i) {
            const CatalogMessage m = randomMessage(i);
            plain.append(m);
            placed.append(m);
        }
        // Created when the catalog already has its starting messages. From here on the test
        // changes this catalog through the placer alone, so that whatever the placer has worked
        // out stays in step with it.
        ZvLocationPlacer placer(placed);
        for (int i = start; i < start + 40; ++i) {
            const CatalogMessage m = randomMessage(i);
            // About one message in five is appended without regard to its location. This mixes
            // both operations and leaves lines out of order, where a shortcut that expects sorted
            // lines would go astray.
            if (random() % 5 == 0) {
                plain.append(m);
                placer.append(m);
            } else {
                plain.insertByLocation(m);
                placer.insertByLocation(m);
            }
        }
        // The source texts are unique within a round, so a message in the wrong place changes the
        // description. The first differing round ends the test.
        ASSERT_EQ(describe(placed), describe(plain)) << round;
    }
}

} // namespace
