/*
 * Checks the XLIFF writer and reader against each other and against exact texts. Write tests build
 * a catalog in memory, save it through a helper that also has xmllint judge the output, compare
 * the bytes and in several cases load them back to compare the messages field by field. Read tests
 * feed hand-written or random documents to the loader and look at its result, its error text and
 * the messages it leaves. ConversionOptions goes along with these calls and gathers errors and
 * warnings. The writer numbers units and placeholders from counters that belong to the process, so
 * in-process comparisons blank the numbers, while the golden test starts the converter anew and
 * compares them as they are.
 */
#include "catalogformats_p.h"
#include "formattestutil.h"

#include "serialization/zvxmlstreamreader.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace {

using formattest::golden;
using formattest::loadBytes;
using formattest::readAll;
using formattest::runProgram;
using formattest::saveBytes;
using formattest::xmllintAccepts;

// The unit and placeholder counters run on for the whole process, so the
// in-process tests compare with their numbers taken out.
std::string withoutCounters(const std::string &xliff)
{
    // Only generated numbers are blanked. An id that a test sets itself, such as "n.1" or "p[0]",
    // stays in the text, so a writer that replaced it with a generated one would still fail the
    // comparison.
    static const std::regex message("_msg[0-9]+");
    static const std::regex placeholder("id=\"ph[0-9]+\"");
    return std::regex_replace(std::regex_replace(xliff, message, "_msgN"), placeholder, "id=\"phN\"");
}

// The options come by value, so warnings gathered here do not reach the caller; a test that has to
// look at them calls saveBytes itself. The checks are EXPECTs, because an ASSERT cannot stand in a
// function that returns a value, and so the text is returned even after a failed save.
std::string saveXliffText(const Catalog &catalog, ConversionOptions options = ConversionOptions())
{
    bool ok = false;
    const std::string out = saveBytes(saveXliff, catalog, options, &ok);
    EXPECT_TRUE(ok) << str(options.errorText());
    EXPECT_TRUE(xmllintAccepts(out)) << out;
    return out;
}

// Passes on the loader's verdict without expecting success, so that documents meant to be refused
// can go through it too. Messages end up in the caller's options.
bool loadXliffText(Catalog &catalog, const std::string &text, ConversionOptions &options)
{
    return loadBytes(loadXliff, catalog, text, options);
}

// Serves both ways: write tests expect exactly these bytes at the start of the output, and read
// tests use them as the head of their input. It is two lines long, and the error positions
// expected further down count on that.
const char prologue[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<xliff version=\"1.2\" "
                        "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" "
                        "xmlns:stoneweave=\"urn:stoneweave:names:ts:document:1.0\">\n";

std::string inFile(const std::string &body, const char *file = "f.cpp")
{
    return std::string(prologue) + "  <file original=\"" + file
           + "\" datatype=\"cpp\" source-language=\"en\" target-language=\"de-DE\"><body>\n" + body
           + "  </body></file>\n</xliff>\n";
}

// The language is what makes the writer put out target-language="de-DE", the value inFile() has
// built in. The underscore of the catalog's code becomes a hyphen in the file and turns back on
// loading.
Catalog oneMessage(const CatalogMessage &message)
{
    Catalog catalog;
    catalog.setLanguageCode(zs("de_DE"));
    catalog.append(message);
    return catalog;
}

TEST(XliffWriteTest, EmptyCatalog)
{
    // Without messages no file element is written, only the catalog's own extras, directly under
    // the root. The po-msgid_plural key is held back by the writer although no drop pattern names
    // it.
    Catalog catalog;
    catalog.setExtra(zs("kept"), zs("a<b"));
    catalog.setExtra(zs("po-msgid_plural"), zs("dropped"));
    EXPECT_EQ(saveXliffText(catalog),
              std::string(prologue) + "  <stoneweave:kept>a&lt;b</stoneweave:kept>\n</xliff>\n");
}

TEST(XliffWriteTest, UnitsAndReadBack)
{
    const auto finished = [] {
        CatalogMessage m = makeMessage("", "Open", "", "f.cpp", 4);
        m.setTranslation(zs("Auf"));
        m.setType(CatalogMessage::Finished);
        m.addReference(zs("g.cpp"), 9);
        m.addReference(zs("f.cpp"), 5);
        return m;
    }();
    // The translation belongs to the old source text, so it is written inside alt-trans with a
    // needs-review state, and the unit itself gets no target. The loader must still hand "Neu"
    // back as the message's translation.
    const auto withOld = [] {
        CatalogMessage m = makeMessage("", "New", "", "f.cpp", 1);
        m.setOldSourceText(zs("Old"));
        m.setTranslation(zs("Neu"));
        return m;
    }();
    // With an old source but no translation, alt-trans gets a dummy target. Reading it back must
    // give an empty translation list, not one empty translation. The message's own id also takes
    // the place of the generated one here.
    const auto oldOnly = [] {
        CatalogMessage m = makeMessage("", "New", "", "f.cpp", 1);
        m.setOldSourceText(zs("Old"));
        m.setId(zs("n.1"));
        return m;
    }();
    // A plural message becomes a group with one unit per form, numbered p[0] to p[2], and the
    // location is written once, on the group. The loader has to join the three units into one
    // message with the id "p" and three translations.
    const auto plural = [] {
        CatalogMessage m = makeMessage("", "%n file", "", "f.cpp", 2);
        m.setId(zs("p"));
        m.setPlural(true);
        m.setTranslations({ zs("a"), zs("b"), zs("c") });
        m.setType(CatalogMessage::Finished);
        return m;
    }();
    const struct
    {
        CatalogMessage message;
        std::string body;
    } cases[] = {
        { finished,
          "    <trans-unit id=\"_msgN\" approved=\"yes\">\n"
          "      <source xml:space=\"preserve\">Open</source>\n"
          "      <target xml:space=\"preserve\">Auf</target>\n"
          "      <context-group purpose=\"location\"><context context-type=\"linenumber\">4</context></context-group>\n"
          "      <context-group purpose=\"location\"><context context-type=\"sourcefile\">g.cpp</context><context "
          "context-type=\"linenumber\">9</context></context-group>\n"
          "      <context-group purpose=\"location\"><context context-type=\"linenumber\">5</context></context-group>\n"
          "    </trans-unit>\n" },
        { withOld,
          "    <trans-unit id=\"_msgN\">\n"
          "      <source xml:space=\"preserve\">New</source>\n"
          "      <alt-trans>\n"
          "        <source xml:space=\"preserve\">Old</source>\n"
          "        <target xml:space=\"preserve\" state=\"needs-review-translation\">Neu</target>\n"
          "      </alt-trans>\n"
          "      <context-group purpose=\"location\"><context context-type=\"linenumber\">1</context></context-group>\n"
          "    </trans-unit>\n" },
        { oldOnly,
          "    <trans-unit id=\"n.1\">\n"
          "      <source xml:space=\"preserve\">New</source>\n"
          "      <alt-trans>\n"
          "        <source xml:space=\"preserve\">Old</source>\n"
          "        <target restype=\"x-dummy\"/>\n"
          "      </alt-trans>\n"
          "      <context-group purpose=\"location\"><context context-type=\"linenumber\">1</context></context-group>\n"
          "    </trans-unit>\n" },
        { plural,
          "    <group restype=\"x-gettext-plurals\" id=\"p\">\n"
          "      <context-group purpose=\"location\"><context context-type=\"linenumber\">2</context></context-group>\n"
          "      <trans-unit id=\"p[0]\" approved=\"yes\">\n"
          "        <source xml:space=\"preserve\">%n file</source>\n"
          "        <target xml:space=\"preserve\">a</target>\n"
          "      </trans-unit>\n"
          "      <trans-unit id=\"p[1]\" approved=\"yes\">\n"
          "        <source xml:space=\"preserve\">%n file</source>\n"
          "        <target xml:space=\"preserve\">b</target>\n"
          "      </trans-unit>\n"
          "      <trans-unit id=\"p[2]\" approved=\"yes\">\n"
          "        <source xml:space=\"preserve\">%n file</source>\n"
          "        <target xml:space=\"preserve\">c</target>\n"
          "      </trans-unit>\n"
          "    </group>\n" },
    };
    for (const auto &c : cases) {
        const std::string out = saveXliffText(oneMessage(c.message));
        EXPECT_EQ(withoutCounters(out), inFile(c.body)) << str(c.message.sourceText());

        // The text loaded is the real output with its counters, not the blanked one. For a message
        // without an id the comparison therefore also shows that a generated "_msg" number is not
        // taken for an id on the way back.
        Catalog back;
        ConversionOptions options;
        ASSERT_TRUE(loadXliffText(back, out, options)) << str(options.errorText());
        ASSERT_EQ(back.messageCount(), 1);
        const CatalogMessage &m = back.message(0);
        EXPECT_EQ(m.sourceText(), c.message.sourceText());
        EXPECT_EQ(m.oldSourceText(), c.message.oldSourceText());
        EXPECT_EQ(m.translations(), c.message.translations());
        EXPECT_EQ(m.type(), c.message.type());
        EXPECT_EQ(m.isPlural(), c.message.isPlural());
        EXPECT_EQ(m.id(), c.message.id());
        EXPECT_EQ(m.allReferences(), c.message.allReferences());
        // The plural units repeat the same source, so no separate plural source may appear. The
        // loader sets this extra when the second unit's source differs, as "one" and "many" do in
        // the ExtrasPluralsAndPlaceholders test.
        EXPECT_FALSE(m.hasExtra(zs("po-msgid_plural")));
        EXPECT_EQ(str(back.languageCode()), "de_DE");
        // The catalog has no source language, yet the file says "en". Loading "en" must leave the
        // code empty again, or a round trip would add a language the catalog never had.
        EXPECT_EQ(str(back.sourceLanguageCode()), "");
    }
}

TEST(XliffWriteTest, FilesContextsAndDataTypes)
{
    // The data type follows the suffix after the last dot of the file name proper, and case
    // counts: a.CPP is plaintext where a.cpp is cpp. In "x.y/abcd" the dot lies in the directory,
    // so the name has no suffix and falls back to plaintext.
    const struct
    {
        const char *file;
        const char *type;
    } cases[] = {
        { "a.c", "c" },          { "a.h", "c" },     { "a.cc", "c" },     { "a.ch", "c" }, { "a.hh", "c" },
        { "a.ui", "x-stoneweave-formcraft-ui" },     { "a.c++", "cpp" },  { "a.cpp", "cpp" }, { "a.cxx", "cpp" },
        { "a.h++", "cpp" },      { "a.hpp", "cpp" }, { "a.hxx", "cpp" },  { "a.java", "plaintext" },
        { "a.CPP", "plaintext" }, { "noext", "plaintext" }, { "x.y/abcd", "plaintext" }, { "", "plaintext" },
    };
    for (const auto &c : cases) {
        CatalogMessage m = makeMessage("", "s", "", c.file, -1);
        // The case without a file name uses a vanished message, which goes under original="". An
        // obsolete message without one goes under "Obsolete_PO_entries" instead, as the second
        // half of this test shows.
        m.setType(c.file[0] ? CatalogMessage::Unfinished : CatalogMessage::Vanished);
        const std::string out = saveXliffText(oneMessage(m));
        EXPECT_NE(out.find(std::string("<file original=\"") + c.file + "\" datatype=\"" + c.type + "\""),
                  std::string::npos)
            << c.file;
    }

    // Files and contexts come out in the order of their first appearance, not sorted. Message 4
    // moves ahead of 3 to join 1 in context B of one.cpp, and 3, which has no context, follows
    // without a group around it. So saving can reorder a catalog whose messages are not already
    // grouped.
    Catalog catalog;
    // A source language of "C" is written as "en", and a catalog without a target language still
    // gets the attribute, with an empty value. Both are checked at the end of the test.
    catalog.setSourceLanguageCode(zs("C"));
    catalog.append(makeMessage("B", "1", "", "one.cpp", 1));
    catalog.append(makeMessage("A", "2", "", "two.cpp", 1));
    catalog.append(makeMessage("", "3", "", "one.cpp", 1));
    catalog.append(makeMessage("B", "4", "", "one.cpp", 1));
    CatalogMessage obsolete = makeMessage("A", "5");
    obsolete.setType(CatalogMessage::Obsolete);
    catalog.append(obsolete);
    const std::string out = saveXliffText(catalog);
    // Picks out file elements, context groups and source texts in document order, one per line, so
    // the comparison shows grouping and order and leaves the rest of the markup aside.
    const std::regex structure("<(file original=\"[^\"]*\"|group restype=\"x-stoneweave-lexicon-context\" "
                               "resname=\"[^\"]*\"|source xml:space=\"preserve\">[^<]*)");
    std::string order;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), structure); it != std::sregex_iterator(); ++it)
        order += (*it)[1].str() + "\n";
    EXPECT_EQ(order, "file original=\"one.cpp\"\n"
                     "group restype=\"x-stoneweave-lexicon-context\" resname=\"B\"\n"
                     "source xml:space=\"preserve\">1\nsource xml:space=\"preserve\">4\n"
                     "source xml:space=\"preserve\">3\n"
                     "file original=\"two.cpp\"\n"
                     "group restype=\"x-stoneweave-lexicon-context\" resname=\"A\"\n"
                     "source xml:space=\"preserve\">2\n"
                     "file original=\"Obsolete_PO_entries\"\n"
                     "group restype=\"x-stoneweave-lexicon-context\" resname=\"A\"\n"
                     "source xml:space=\"preserve\">5\n");
    EXPECT_NE(out.find("source-language=\"en\" target-language=\"\""), std::string::npos);
    EXPECT_NE(out.find("<trans-unit id=\"_msg"), std::string::npos);
}

TEST(XliffWriteTest, SeparatorsPlaceholdersAndExtras)
{
    // The bell and backspace in the source cannot stand in XML as they are, so they go out as ph
    // elements holding their C escapes. The separator in the translation goes out as U+2762. The
    // line number of -1 keeps location groups out of the expected text.
    CatalogMessage m = makeMessage("Ctx", "ring\abell\b", "cm", "f.cpp", -1);
    m.setTranslation(zs("long\x9cshort"));
    m.setType(CatalogMessage::Finished);
    m.setExtra(zs("secret-one"), zs("dropped too"));
    m.setExtra(zs("kept"), zs("v\f"));
    m.setExtraComment(zs("dev"));
    m.setTranslatorComment(zs("tr"));
    m.setOldComment(zs("ocm"));
    ConversionOptions options;
    // Extras whose key matches a pattern in dropTags are left out on saving: "secret-one" matches
    // "secret-.*" and goes, "kept" does not and stays.
    options.dropTags.append(zs("secret-.*"));
    const std::string out = saveXliffText(oneMessage(m), options);
    EXPECT_EQ(withoutCounters(out),
              inFile("    <group restype=\"x-stoneweave-lexicon-context\" resname=\"Ctx\">\n"
                     "      <trans-unit id=\"_msgN\" approved=\"yes\">\n"
                     "        <source xml:space=\"preserve\">ring<ph id=\"phN\" ctype=\"x-ch-bel\">\\a</ph>bell<ph "
                     "id=\"phN\" ctype=\"x-ch-bs\">\\b</ph></source>\n"
                     "        <target xml:space=\"preserve\">long\xe2\x9d\xa2short</target>\n"
                     "        <context-group><context context-type=\"x-gettext-msgctxt\">cm</context></context-group>\n"
                     "        <context-group><context context-type=\"x-gettext-previous-msgctxt\">ocm</context>"
                     "</context-group>\n"
                     "        <stoneweave:kept>v<ph id=\"phN\" ctype=\"x-ch-ff\">\\f</ph></stoneweave:kept>\n"
                     "        <note annotates=\"source\" from=\"developer\">dev</note>\n"
                     "        <note from=\"translator\">tr</note>\n"
                     "      </trans-unit>\n"
                     "    </group>\n"));

    Catalog back;
    ASSERT_TRUE(loadXliffText(back, out, options)) << str(options.errorText());
    ASSERT_EQ(back.messageCount(), 1);
    const CatalogMessage &r = back.message(0);
    EXPECT_EQ(r.sourceText(), zs("ring\abell\b"));
    EXPECT_EQ(r.translation(), zs("long\x9cshort"));
    EXPECT_EQ(r.context(), zs("Ctx"));
    EXPECT_EQ(r.comment(), zs("cm"));
    EXPECT_EQ(r.oldComment(), zs("ocm"));
    EXPECT_EQ(r.extraComment(), zs("dev"));
    EXPECT_EQ(r.translatorComment(), zs("tr"));
    // The whole table is compared, not just the one key, so a dropped extra that came back or an
    // element wrongly read as an extra would show.
    ZvStringHash extras;
    extras.insert(zs("kept"), zs("v\f"));
    EXPECT_EQ(r.extras(), extras);
}

// The placeholder counter is shared by all texts and saves of the process.
TEST(XliffWriteTest, PlaceholderIdsKeepCounting)
{
    // Two bells give two placeholders per save, so two saves give four ids. Only the steps between
    // them are checked, because tests run earlier in the process may already have moved the
    // counter on.
    const CatalogMessage m = makeMessage("", "\a\a", "", "f.cpp", -1);
    const std::regex id("id=\"ph([0-9]+)\"");
    std::vector<int> ids;
    for (int save = 0; save < 2; ++save) {
        const std::string out = saveXliffText(oneMessage(m));
        for (auto it = std::sregex_iterator(out.begin(), out.end(), id); it != std::sregex_iterator(); ++it)
            ids.push_back(std::stoi((*it)[1].str()));
    }
    ASSERT_EQ(ids.size(), 4u);
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], ids[i - 1] + 1);
}

// What XML cannot hold fails the save instead of writing a broken file.
// A message with a text XML cannot hold is left out with a warning naming
// it and the file, and the rest is saved; a catalog's own text, or a key no
// element can be named after, still fails the save.
TEST(XliffWriteTest, RefusesWhatXmlCannotHold)
{
    // Whether a control character can be written depends on where it stands. A bell in a source
    // text becomes a placeholder, but in a context or a comment it cannot be written, and U+0001
    // cannot even in the source. The warnings name a message as context//source, with //comment
    // added if there is one: an empty context and the source "a" give '//a', the context "C\a"
    // gives 'C\x7//a'.
    const struct
    {
        CatalogMessage message;
        const char *extraKey;
        bool saved;
        const char *error;
    } cases[] = {
        { makeMessage("", "a\x01", "", "f.cpp"), nullptr, true,
          "Warning: the character U+0001 cannot be written in XML: message '//a\\x1' is left out of out.xlf" },
        { makeMessage("C\a", "a", "", "f.cpp"), nullptr, true,
          "Warning: the character U+0007 cannot be written in XML: message 'C\\x7//a' is left out of out.xlf" },
        { makeMessage("", "a", "c\a", "f.cpp"), nullptr, true,
          "Warning: the character U+0007 cannot be written in XML: message '//a//c\\x7' is left out of out.xlf" },
        { makeMessage("", "a", "", "f\x1b.cpp"), nullptr, true,
          "Warning: the character U+001B cannot be written in XML: message '//a' is left out of out.xlf" },
        { makeMessage("", "a", "", "f.cpp"), "ns:key", false, "Extra key 'ns:key' cannot be written in XML" },
        { makeMessage("", "a", "", "f.cpp"), "1st", false, "Extra key '1st' cannot be written in XML" },
    };
    for (const auto &c : cases) {
        CatalogMessage message = c.message;
        if (c.extraKey)
            message.setExtra(zs(c.extraKey), zs("v"));
        Catalog catalog = oneMessage(message);
        // This second message shares the file with the refused one. It has to be the only one in
        // the result, which shows that one bad message does not take its neighbours along.
        catalog.append(makeMessage("", "kept", "", "f.cpp"));
        ConversionOptions options;
        options.targetFileName = zs("out.xlf");
        // Starts as the opposite of the expected result, so the check below passes only if the
        // save really reports its outcome.
        bool ok = !c.saved;
        const std::string out = saveBytes(saveXliff, catalog, options, &ok);
        EXPECT_EQ(ok, c.saved) << c.error;
        ASSERT_EQ(options.errors.size(), 1) << c.error;
        // Only the beginning is compared, up to the length of the expected text; whatever follows
        // it is left open.
        EXPECT_EQ(str(options.errors.first()).substr(0, std::string(c.error).size()), c.error);
        if (!c.saved)
            continue;
        EXPECT_TRUE(xmllintAccepts(out)) << out;
        Catalog back;
        ASSERT_TRUE(loadXliffText(back, out, options)) << out;
        ASSERT_EQ(back.messageCount(), 1) << out;
        EXPECT_EQ(str(back.message(0).sourceText()), "kept");
    }
    Catalog catalog = oneMessage(makeMessage("", "a", "", "f.cpp"));
    // The source text of a message may cost just that message, but the catalog's own extras belong
    // to none, so there is nothing to leave out and the save fails as a whole. The error names the
    // catalog instead of a message.
    catalog.setExtra(zs("note"), zs("x\x01"));
    ConversionOptions options;
    bool ok = true;
    saveBytes(saveXliff, catalog, options, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(str(options.errorText()), "Character U+0001 cannot be written in XML: catalog\n");
}

// Tab, line feed and carriage return inside attribute values go out as
// character references, since a reader turns raw ones into blanks; so file
// names, ids and context names come back whole, also by way of TS.
TEST(XliffWriteTest, ControlCharactersInAttributes)
{
    Catalog catalog;
    catalog.setLanguageCode(zs("de"));
    // The two messages share file and context, so grouping on save keeps their order and the later
    // comparisons can go by index. Between them the ids hold all three characters, and the file
    // name holds them too.
    CatalogMessage single = withId(makeMessage("C\tx\ny", "One", "", "a\tb\nc\rd.cpp", 3), "x\ty");
    single.setTranslations({ zs("Eins") });
    single.setType(CatalogMessage::Finished);
    CatalogMessage plural = withId(makeMessage("C\tx\ny", "%n items", "", "a\tb\nc\rd.cpp", 9), "p\r\nq");
    plural.setPlural(true);
    plural.setTranslations({ zs("ein"), zs("viele") });
    plural.setType(CatalogMessage::Finished);
    catalog.append(single);
    catalog.append(plural);

    const std::string out = saveXliffText(catalog);
    // The last two parts show the plural's id twice, once for the group and once with the form
    // number added for a unit, so the references have to be right in both places.
    for (const char *part : { "<file original=\"a&#9;b&#10;c&#13;d.cpp\"", "resname=\"C&#9;x&#10;y\"",
                              "<trans-unit id=\"x&#9;y\"", "id=\"p&#13;&#10;q\"", "<trans-unit id=\"p&#13;&#10;q[1]\"" })
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;

    // Compares one stage's result with the original catalog, not with the stage before, so losses
    // cannot cancel out. An ASSERT in here leaves only the lambda; the test itself carries on with
    // its next stage.
    auto expectWhole = [&](const Catalog &back, const std::string &how) {
        ASSERT_EQ(back.messageCount(), 2) << how;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(back.message(i).fileName(), zs("a\tb\nc\rd.cpp")) << how << i;
            EXPECT_EQ(back.message(i).context(), zs("C\tx\ny")) << how << i;
            EXPECT_EQ(back.message(i).id(), catalog.message(i).id()) << how << i;
            EXPECT_EQ(back.message(i).translations(), catalog.message(i).translations()) << how << i;
        }
    };
    ConversionOptions options;
    Catalog fromXliff;
    ASSERT_TRUE(loadXliffText(fromXliff, out, options)) << str(options.errorText());
    expectWhole(fromXliff, "XLIFF");
    // PO keeps an id on one comment line: one with a line feed is refused,
    // not written as a broken file.
    ConversionOptions poOptions;
    // The PO attempt has its own options so that its one expected error does not mix with those of
    // the conversions around it. The line feed in the plural's id "p\r\nq" is what makes the save
    // fail.
    bool poSaved = true;
    saveBytes(savePo, fromXliff, poOptions, &poSaved);
    EXPECT_FALSE(poSaved);
    ASSERT_EQ(poOptions.errors.size(), 1);
    EXPECT_TRUE(poOptions.errors.first().startsWith(zs("A line break cannot be written in a PO comment line: ")))
        << str(poOptions.errorText());

    // XLIFF, TS, XLIFF, TS.
    bool ok = false;
    // From here on each stage takes the previous stage's catalog as its input, so a character lost
    // once would be missing in all later comparisons.
    const std::string ts = saveBytes(saveTs, fromXliff, options, &ok);
    ASSERT_TRUE(ok) << str(options.errorText());
    Catalog fromTs;
    ASSERT_TRUE(loadBytes(loadTs, fromTs, ts, options)) << str(options.errorText()) << ts;
    expectWhole(fromTs, "TS");
    Catalog again;
    ASSERT_TRUE(loadXliffText(again, saveXliffText(fromTs), options)) << str(options.errorText());
    expectWhole(again, "XLIFF again");
    Catalog last;
    ASSERT_TRUE(loadBytes(loadTs, last, saveBytes(saveTs, again, options, &ok), options)) << str(options.errorText());
    expectWhole(last, "TS again");
}

TEST(XliffReadTest, Documents)
{
    // The message count is checked after failed loads too. In the fifth case the first unit is
    // complete before the parser meets the mismatched tag, so one message is in the catalog
    // although the load returns false. A null error text means only the beginning of the message
    // is compared. The first and the last case are used again by index below, so new cases belong
    // at the end.
    const struct
    {
        std::string document;
        bool ok;
        const char *errors;
        int messages;
    } cases[] = {
        { inFile("<trans-unit id=\"_msg7\" translate=\"no\"><source>s</source>"
                 "<context-group purpose=\"location\"><context context-type=\"linenumber\">3</context>"
                 "</context-group></trans-unit>",
                 "Obsolete_PO_entries"),
          true, "", 1 },
        { inFile("<trans-unit id=\"u\"><target>t</target></trans-unit>"), false,
          "XLIFF syntax error: Message without source string.\n"
          "XML error: Parse error at line 4, column 50 (Element processing failed).\n\n",
          0 },
        { "<xliff version=\"1.2\"><file/></xliff>", false,
          "XML error: Parse error at line 1, column 21 (Unknown namespace in the XLIFF file).\n\n", 0 },
        { inFile("<x:e xmlns:x=\"urn:other\"/>"), false,
          "XML error: Parse error at line 4, column 26 (Unknown namespace in the XLIFF file).\n\n", 0 },
        { inFile("<trans-unit id=\"a\"><source>s</source></trans-unit><trans-unit>"), false, nullptr, 1 },
        { std::string(prologue).replace(std::string(prologue).find("1.2\" xmlns:"), 3, "1.1") +
              "<file original=\"f\" source-language=\"fr-CA\"><body><trans-unit id=\"x\" approved=\"no\">"
              "<source>s</source><target>t</target></trans-unit></body></file></xliff>",
          true, "", 1 },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        EXPECT_EQ(loadXliffText(catalog, c.document, options), c.ok) << c.document;
        if (c.errors)
            EXPECT_EQ(str(options.errorText()), c.errors) << c.document;
        else
            EXPECT_EQ(str(options.errorText()).rfind("XML error: Parse error at line ", 0), 0u) << c.document;
        EXPECT_EQ(catalog.messageCount(), c.messages) << c.document;
    }

    Catalog obsolete;
    ConversionOptions options;
    ASSERT_TRUE(loadXliffText(obsolete, cases[0].document, options));
    EXPECT_TRUE(obsolete.message(0).allReferences().isEmpty());
    EXPECT_TRUE(obsolete.message(0).id().isEmpty());
    EXPECT_EQ(obsolete.message(0).type(), CatalogMessage::Obsolete);

    // This document differs in its namespace, which ends in 1.1. The search for 1.2" xmlns:
    // includes the colon and so skips the version attribute, which is followed by xmlns= instead.
    // A unit marked approved="no" stays unfinished even with a target, and the missing
    // target-language leaves the language code empty.
    Catalog older;
    ASSERT_TRUE(loadXliffText(older, cases[5].document, options));
    EXPECT_EQ(older.message(0).type(), CatalogMessage::Unfinished);
    EXPECT_EQ(str(older.message(0).id()), "x");
    EXPECT_EQ(str(older.sourceLanguageCode()), "fr_CA");
    EXPECT_EQ(str(older.languageCode()), "");
}

TEST(XliffReadTest, ExtrasPluralsAndPlaceholders)
{
    // An extra goes to whatever encloses it: "top" stands in the body and belongs to the catalog,
    // "inner" stands in the group and belongs to the plural message. The old source carries
    // stoneweave:plural="yes", so it must end up as the old plural source and not as the old
    // source text.
    const std::string document = inFile(
        "<stoneweave:top>T</stoneweave:top>\n"
        "<group restype=\"x-gettext-plurals\" id=\"_msg5\" translate=\"no\">\n"
        "<stoneweave:inner>I</stoneweave:inner>\n"
        "<trans-unit id=\"q[0]\" approved=\"yes\"><source>one</source><alt-trans><source stoneweave:plural=\"yes\">"
        "old</source><target restype=\"x-dummy\"/></alt-trans><target>eins</target></trans-unit>\n"
        "<trans-unit id=\"q[1]\" approved=\"yes\"><source>many</source><target>viele</target></trans-unit>\n"
        "</group>\n"
        "<trans-unit id=\"b\"><source>C:\\<ph id=\"ph1\">\\v</ph>x\r\ny<ph>\\z\\\xc4\x80</ph></source></trans-unit>\n");
    Catalog catalog;
    ConversionOptions options;
    ASSERT_TRUE(loadXliffText(catalog, document, options)) << str(options.errorText());
    EXPECT_EQ(str(catalog.extra(zs("top"))), "T");
    ASSERT_EQ(catalog.messageCount(), 2);
    const CatalogMessage &plural = catalog.message(0);
    EXPECT_TRUE(plural.isPlural());
    // The group's id is kept even though it looks like a generated one, unlike the id "_msg7" of a
    // single unit in the Documents test. The units' own ids, q[0] and q[1], are not used for the
    // message.
    EXPECT_EQ(str(plural.id()), "_msg5");
    EXPECT_EQ(plural.type(), CatalogMessage::Vanished);
    EXPECT_EQ(plural.translations(), (ZvStringList{ zs("eins"), zs("viele") }));
    EXPECT_EQ(str(plural.extra(zs("inner"))), "I");
    EXPECT_EQ(str(plural.extra(zs("po-msgid_plural"))), "many");
    EXPECT_EQ(str(plural.oldSourceText()), "");
    EXPECT_EQ(str(plural.extra(zs("po-old_msgid_plural"))), "old");
    EXPECT_FALSE(catalog.hasExtra(zs("inner")));
    // The backslash before a placeholder is taken by its escape.
    ZvString expected = ZvString::fromUtf8("C:\vx\nyz");
    // Inside a placeholder an unknown escape gives the character itself, so \z becomes z, while
    // the escaped U+0100 comes out as a zero unit. The zero is appended by hand because fromUtf8
    // is given a plain C string, which would end there.
    expected += ZvChar(ushort(0));
    EXPECT_EQ(catalog.message(1).sourceText(), expected);
}

// Element names and namespaces are told apart by their units: a name or a
// namespace one unit off (same length) is not taken for the real one.
TEST(XliffReadTest, NearMissNamesAndNamespaces)
{
    // What a wrong name costs depends on where it stands. A misspelt source leaves the unit
    // without one, and the load fails; a misspelt unit, target or note is passed over and the load
    // succeeds. An unknown namespace fails at once, while the 1.1 namespace of XLIFF is taken
    // under any prefix, here x.
    const struct
    {
        const char *body;
        int messages;   // -1: the load fails
        const char *source;
    } cases[] = {
        { "<trans-unit id=\"a\"><source>s</source></trans-unit>", 1, "s" },
        { "<trans-unit id=\"a\"><sourcE>s</sourcE></trans-unit>", -1, nullptr },
        { "<trans-unit id=\"a\"><tource>s</tource></trans-unit>", -1, nullptr },
        { "<trans-unit id=\"a\"><source>s</source><targeT>t</targeT></trans-unit>", 1, "s" },
        { "<trans-unitx id=\"a\"><source>s</source></trans-unitx>", 0, nullptr },
        { "<trans-uniT id=\"a\"><source>s</source></trans-uniT>", 0, nullptr },
        // Not a placeholder: an unknown element, whose start clears the text.
        { "<trans-unit id=\"a\"><source>s<pH>\\n</pH></source></trans-unit>", 1, "\\n" },
        { "<trans-unit id=\"a\"><source>s<ph>\\n</ph></source></trans-unit>", 1, "s\n" },
        { "<trans-unit id=\"a\"><source>s</source><notE>n</notE></trans-unit>", 1, "s" },
        { "<x:trans-unit xmlns:x=\"urn:oasis:names:tc:xliff:document:1.3\" id=\"a\"/>", -1, nullptr },
        { "<x:trans-unit xmlns:x=\"urn:oasis:names:tc:xliff:document:1.1\" id=\"a\"><x:source>s</x:source>"
          "</x:trans-unit>",
          1, "s" },
        { "<x:e xmlns:x=\"urn:stoneweave:names:ts:document:1.1\"/>", -1, nullptr },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        EXPECT_EQ(loadXliffText(catalog, inFile(c.body), options), c.messages >= 0) << c.body;
        if (c.messages < 0)
            continue;
        ASSERT_EQ(catalog.messageCount(), c.messages) << c.body;
        if (c.messages > 0) {
            EXPECT_EQ(str(catalog.message(0).sourceText()), c.source) << c.body;
            // None of the cases that load has a properly named target, so the text of "targeT"
            // must not show up as a translation.
            EXPECT_TRUE(catalog.message(0).translations().isEmpty()) << c.body;
        }
    }
}

// The handler gathers a unit's texts in a block of its own and skips the
// search for carriage returns when the reader says there are none: random
// units (texts of plain runs, raw and referenced carriage returns, entities,
// CDATA, the length-variant separator; empty, null and missing elements;
// white space of every kind between the tags) load to the texts the reader's
// own events give, gathered the general way: the carriage returns of
// character references kept (the reader has already turned raw ones into
// line feeds), the null text where no characters came.
TEST(XliffReadTest, TextsMatchTheReaderEvents)
{
    // The seed is fixed, so running the same build again gives the same documents and a failing
    // round can be repeated.
    std::mt19937 random(72);
    // Gives a number from 0 to n - 1; n must not be 0.
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    // Pieces are joined at random, so neighbours can combine: a raw carriage return followed by a
    // line feed piece is a single line end to the reader. The reference below reads the same
    // document and sees the same thing. The names cr and crt are entities that the document type
    // of each round declares.
    static const char *const pieces[] = { "a", "b c", " ", "\n", "\r", "\r\n", "&#13;", "&#xD;", "&#10;", "&amp;",
                                          "&lt;", "&cr;", "&crt;", "\xc3\xa9", "\xe2\x9d\xa2", "<![CDATA[p\rq]]>",
                                          "<![CDATA[]]>", "some plain words", "\\", "x" };
    const int pieceCount = int(sizeof pieces / sizeof *pieces);
    static const char *const blanks[] = { "", " ", "\n    ", "\r\n  ", "\r", "\t\n" };
    auto blank = [&] { return std::string(blanks[below(int(sizeof blanks / sizeof *blanks))]); };
    // Joins 0 to 4 pieces: if below(5) gives 3, n runs through 2, 1 and 0. A result of 0 gives an
    // empty text, which leaves the element without content even in the default branch of
    // element().
    auto textOf = [&] {
        std::string t;
        for (int n = below(5) - 1; n >= 0; --n)
            t += pieces[below(pieceCount)];
        return t;
    };
    auto element = [&](const char *name, const char *attributes) {
        switch (below(5)) {
        case 0:
            return "<" + std::string(name) + attributes + "/>";
        case 1:
            return "<" + std::string(name) + attributes + "></" + name + ">";
        default:
            return "<" + std::string(name) + attributes + ">" + textOf() + "</" + name + ">";
        }
    };
    for (int round = 0; round < 300; ++round) {
        std::string body;
        // Gives 1 to 12 units, counted down to u0. The source element is there in each of them,
        // though it may be empty, because a unit without one makes the load fail; target and note
        // are left out at random.
        for (int unit = below(12); unit >= 0; --unit) {
            body += blank() + "<trans-unit id=\"u" + std::to_string(unit) + "\">" + blank();
            body += element("source", below(2) ? " xml:space=\"preserve\"" : "") + blank();
            if (below(4) != 0)
                body += element("target", "") + blank();
            if (below(3) == 0)
                body += element("note", "") + blank();
            body += "</trans-unit>" + blank();
        }
        // The head is rebuilt because the document type has to stand between the XML declaration
        // and the root element. About half of the rounds declare entities that contain a carriage
        // return and the others do not, so carriage returns also reach the texts through entities
        // and not just through direct references.
        const std::string document =
            std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n")
            + (below(2) ? "<!DOCTYPE xliff [<!ENTITY cr '&#13;'><!ENTITY crt 'a&#13;b'>]>\n"
                        : "<!DOCTYPE xliff [<!ENTITY cr 'c'><!ENTITY crt 'ct'>]>\n")
            + std::string(prologue).substr(std::string(prologue).find("<xliff"))
            + "<file original=\"f\" datatype=\"plaintext\" source-language=\"en\"><body>" + body
            + "</body></file></xliff>\n";

        // The reference: the reader's events, gathered per element.
        struct Texts
        {
            ZvString source, target, note;
            bool hasTarget = false;
        };
        std::vector<Texts> expected;
        {
            ZvXmlStreamReader reader(ZvString::fromUtf8(document.data(), int(document.size())));
            ZvString gathered;
            while (!reader.atEnd()) {
                const ZvXmlStreamReader::TokenType token = reader.readNext();
                const ZvString name = reader.name().toString();
                if (token == ZvXmlStreamReader::TokenElementStart) {
                    // Text is dropped at each start tag, so the white space between the tags never
                    // gets into a unit's texts.
                    gathered = ZvString();
                    if (name == zs("trans-unit"))
                        expected.emplace_back();
                } else if (token == ZvXmlStreamReader::TokenCharacters) {
                    const ZvString t = reader.text().toString();
                    gathered = gathered.isNull() ? t : gathered + t;
                    // Characters did arrive here, even if their text is null, so the result
                    // becomes empty but not null. Null is thereby kept for elements without any
                    // characters event.
                    if (gathered.isNull())
                        gathered = zs("");
                } else if (token == ZvXmlStreamReader::TokenElementEnd && !expected.empty()) {
                    if (name == zs("source"))
                        expected.back().source = gathered;
                    if (name == zs("target")) {
                        expected.back().target = gathered;
                        // Only a target has U+2762 turned back into the separator; in a source or
                        // a note the character stays as it is.
                        expected.back().target.replace(ZvChar(ushort(0x2762)), ZvChar(lengthVariantSeparator));
                        expected.back().hasTarget = true;
                    }
                    if (name == zs("note"))
                        expected.back().note = gathered;
                }
            }
            // If the reader itself stopped early, the expected texts would be incomplete and the
            // comparison would mean nothing.
            ASSERT_EQ(reader.error(), ZvXmlStreamReader::ErrorNone) << document;
        }

        Catalog catalog;
        ConversionOptions options;
        ASSERT_TRUE(loadXliffText(catalog, document, options)) << str(options.errorText()) << document;
        ASSERT_EQ(catalog.messageCount(), int(expected.size())) << document;
        for (int i = 0; i < catalog.messageCount(); ++i) {
            const CatalogMessage &m = catalog.message(i);
            const Texts &e = expected[size_t(i)];
            EXPECT_EQ(m.sourceText(), e.source) << document << "\nunit " << i;
            // Null is checked in addition to the text, because it tells an element without
            // characters from one whose characters came to nothing.
            EXPECT_EQ(m.sourceText().isNull(), e.source.isNull()) << document << "\nunit " << i;
            ASSERT_EQ(m.translationCount(), e.hasTarget ? 1 : 0) << document << "\nunit " << i;
            if (e.hasTarget) {
                EXPECT_EQ(m.translationAt(0), e.target) << document << "\nunit " << i;
                EXPECT_EQ(m.translationAt(0).isNull(), e.target.isNull()) << document << "\nunit " << i;
            }
            EXPECT_EQ(m.translatorComment(), e.note) << document << "\nunit " << i;
            EXPECT_EQ(m.translatorComment().isNull(), e.note.isNull()) << document << "\nunit " << i;
        }
    }
}

// Written by a fresh process each, so that the counters start at 1.
std::string xliffOfFile(const std::string &input)
{
    const std::string output = ::testing::TempDir() + "xliff-golden-out.xlf";
    std::string errors;
    EXPECT_EQ(runProgram({ VELA_CATALOGIO, input, output }, &errors), 0) << errors;
    const std::string result = readAll(output);
    ::unlink(output.c_str());
    return result;
}

TEST(XliffGoldenTest, RichCatalogInAFreshProcess)
{
    // The numbers are part of the golden text here, so the result is compared without
    // withoutCounters().
    const std::string xliff = xliffOfFile(formattest::goldenPath("rich-absolute.ts"));
    EXPECT_EQ(xliff, golden("rich.xlf", xliff));
    EXPECT_TRUE(xmllintAccepts(xliff));

    const std::string fromPo = xliffOfFile(formattest::goldenPath("gettext-input.po"));
    EXPECT_EQ(fromPo, golden("gettext.xlf", fromPo));
    EXPECT_TRUE(xmllintAccepts(fromPo));

    // TS -> XLIFF -> TS: what XLIFF has no place for goes, the rest stays.
    Catalog original;
    ConversionOptions options;
    ASSERT_TRUE(loadBytes(loadTs, original, readAll(formattest::goldenPath("rich-absolute.ts")), options));
    Catalog back;
    ASSERT_TRUE(loadXliffText(back, xliff, options)) << str(options.errorText());
    // The loop below goes by index and needs equal counts. It also needs the messages in the same
    // order, which holds as long as those in the golden TS file already stand together by file and
    // context, since the writer groups them that way.
    ASSERT_EQ(back.messageCount(), original.messageCount());
    for (int i = 0; i < original.messageCount(); ++i) {
        const CatalogMessage &a = original.message(i);
        const CatalogMessage &b = back.message(i);
        EXPECT_EQ(a.context(), b.context()) << i;
        EXPECT_EQ(a.comment(), b.comment()) << i;
        EXPECT_EQ(a.oldComment(), b.oldComment()) << i;
        EXPECT_EQ(a.oldSourceText(), b.oldSourceText()) << i;
        EXPECT_EQ(a.translations(), b.translations()) << i;
        EXPECT_EQ(a.type(), b.type()) << i;
        EXPECT_EQ(a.isPlural(), b.isPlural()) << i;
        EXPECT_EQ(a.id(), b.id()) << i;
        EXPECT_EQ(a.extras(), b.extras()) << i;
        EXPECT_EQ(a.extraComment(), b.extraComment()) << i;
        EXPECT_EQ(a.translatorComment(), b.translatorComment()) << i;
        // A carriage return goes as a character reference and comes back.
        EXPECT_EQ(a.sourceText(), b.sourceText()) << i;
        // Locations are written only for messages with a line number.
        if (a.lineNumber() != -1) {
            EXPECT_EQ(a.allReferences(), b.allReferences()) << i;
        }
    }
    EXPECT_EQ(original.extras(), back.extras());
    EXPECT_EQ(original.languageCode(), back.languageCode());
}

} // namespace
