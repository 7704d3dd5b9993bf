/*
 * Checks the TS writer saveTs and the reader loadTs, mostly by round trip: a catalog is built in
 * memory, written to bytes, compared or searched as text, and loaded into a fresh catalog. Text
 * written through the save helpers must also pass xmllintAccepts. ConversionOptions takes the
 * target directory, drop patterns and sorting into the writer and brings error texts back from
 * both directions, so tests often use separate objects for writing and reading. The last test goes
 * through Catalog's own save and load with a real file.
 */
#include "catalogformats_p.h"
#include "formattestutil.h"

#include "io/zvdir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace {

using formattest::golden;
using formattest::xmllintAccepts;

// The parts joined by the length-variant separator.
ZvString variants(const char *longer, const char *shorter)
{
    ZvString text = zs(longer);
    // U+009C goes between the parts as a single character, so both variants travel in one
    // translation string: "Long" and "Short" give ten characters.
    text += ZvChar(ushort(0x9c));
    text += zs(shorter);
    return text;
}

// Writes the catalog and expects well-formed XML whatever ok says. Tests of refused catalogs
// therefore call saveBytes themselves.
std::string save(const Catalog &catalog, ConversionOptions &options, bool *ok = nullptr)
{
    const std::string out = formattest::saveBytes(saveTs, catalog, options, ok);
    EXPECT_TRUE(xmllintAccepts(out)) << out;
    return out;
}

// Default options: no target directory, no drop patterns, no sorting. Errors are lost with the
// local object, so a test that looks at them passes its own options.
std::string save(const Catalog &catalog)
{
    ConversionOptions options;
    return save(catalog, options);
}

// Fills the catalog in place. After a failure it can still hold the messages completed before the
// error, as ReaderErrors checks.
bool load(Catalog &catalog, const std::string &bytes, ConversionOptions &options)
{
    return formattest::loadBytes(loadTs, catalog, bytes, options);
}

// Wraps the body in the frame the writer produces for a catalog without language attributes, byte
// for byte, so the result serves both as reader input and as expected output. The body brings its
// own final newline.
std::string document(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n" + body + "</TS>\n";
}

// makeMessage leaves the type at unfinished, so a finished message has to be marked explicitly.
CatalogMessage finished(const char *context, const char *source, const char *translation)
{
    CatalogMessage message = makeMessage(context, source);
    message.setType(CatalogMessage::Finished);
    message.setTranslation(zs(translation));
    return message;
}

// Every field TS carries, in two contexts met alternately.
Catalog richCatalog(Catalog::LocationMode mode)
{
    Catalog catalog;
    catalog.setLanguageCode(zs("de_DE"));
    catalog.setSourceLanguageCode(zs("en"));
    catalog.setLocationMode(mode);
    // "a&b" here and "first <one>" below contain characters that XML must escape.
    catalog.setDependencies({ zs("base_de"), zs("a&b") });
    catalog.setExtra(zs("po-header"), zs("dropped"));
    catalog.setExtra(zs("zeta"), zs("last"));
    catalog.setExtra(zs("alpha"), zs("first <one>"));

    CatalogMessage first = makeMessage("Main", "Open \"file\"", "", "/project/src/main.cpp", 10);
    first.addReference(zs("/project/src/main.cpp"), 14);
    first.addReference(zs("/project/src/other.cpp"), 3);
    first.setType(CatalogMessage::Finished);
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // gap, the two f's would become part of the character code.
    first.setTranslation(zs("\xd6""ffnen"));
    first.setExtraComment(zs("shown in the menu"));
    first.setTranslatorComment(zs("keep short"));
    catalog.append(first);

    // The carriage return needs special care, since an XML parser turns a literal one into a line
    // feed. The type is left unset, so this message stays unfinished although it has a
    // translation.
    CatalogMessage second = makeMessage("Dialog", "Line\rbreak\tand\ttab\nnext", "disambiguation",
                                        "/project/src/dialog.cpp", 7);
    second.setOldSourceText(zs("Old text"));
    second.setOldComment(zs("old comment"));
    second.setUserData(zs("user & data"));
    second.setExtra(zs("po-flags"), zs("c-format"));
    second.setExtra(zs("kept"), zs("yes"));
    second.setTranslation(variants("Long", "Short"));
    catalog.append(second);

    CatalogMessage plural = makeMessage("Main", "%n file(s)", "", "/project/src/main.cpp", 5);
    plural.setId(zs("files.count"));
    plural.setPlural(true);
    plural.setType(CatalogMessage::Finished);
    // One string per plural form; the second form carries length variants as well.
    plural.setTranslations({ zs("%n Datei"), variants("%n Dateien", "%n D.") });
    catalog.append(plural);

    CatalogMessage space = makeMessage("Dialog", "No\xa0" "break", "", "/project/lib/x.cpp");
    space.setType(CatalogMessage::Vanished);
    space.setTranslation(zs("Kein\xa0Umbruch"));
    catalog.append(space);

    // Obsolete and without a translation, so the writer leaves it out: six messages go in and five
    // are read back. The next message is obsolete too, but has a translation and stays.
    CatalogMessage gone = makeMessage("Dialog", "Gone", "", "/project/src/dialog.cpp", 2);
    gone.setType(CatalogMessage::Obsolete);
    catalog.append(gone);

    CatalogMessage old = makeMessage("Main", "Old", "", "", -1);
    old.setType(CatalogMessage::Obsolete);
    old.setTranslation(zs("Alt"));
    catalog.append(old);
    return catalog;
}

// The target directory makes /project/src/main.cpp come out as src/main.cpp. The pattern removes
// po-header from the catalog and po-flags from the second message.
ConversionOptions richOptions()
{
    ConversionOptions options;
    options.targetDirectory = ZvDir(zs("/project"));
    options.dropTags = { zs("po-.*") };
    return options;
}

TEST(TsFormatTest, GoldenFilesInThreeModes)
{
    const struct
    {
        Catalog::LocationMode mode;
        const char *file;
    } cases[] = {
        { Catalog::Absolute, "rich-absolute.ts" },
        { Catalog::Relative, "rich-relative.ts" },
        { Catalog::None, "rich-none.ts" },
    };
    for (const auto &c : cases) {
        ConversionOptions options = richOptions();
        bool ok = false;
        const std::string out = save(richCatalog(c.mode), options, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(options.errors.isEmpty());
        // golden() is given the output as well, so that it can rewrite the stored file when
        // regeneration is asked for.
        EXPECT_EQ(out, golden(c.file, out)) << c.file << " (VELA_REGENERATE_GOLDEN=1 rewrites it)";

        // Read back and written again: the same bytes.
        Catalog reread;
        ConversionOptions readOptions;
        ASSERT_TRUE(load(reread, out, readOptions)) << str(readOptions.errorText());
        EXPECT_EQ(reread.locationMode(), c.mode);
        // Default options are enough for the second write: the paths are already relative and the
        // dropped extras are gone, so nothing is left for richOptions() to change.
        ConversionOptions again;
        EXPECT_EQ(save(reread, again), out) << c.file;
    }
}

TEST(TsFormatTest, RichCatalogReadsBack)
{
    ConversionOptions options = richOptions();
    Catalog catalog;
    ConversionOptions readOptions;
    ASSERT_TRUE(load(catalog, save(richCatalog(Catalog::Relative), options), readOptions));
    EXPECT_EQ(catalog.languageCode(), zs("de_DE"));
    EXPECT_EQ(catalog.sourceLanguageCode(), zs("en"));
    EXPECT_EQ(catalog.dependencies(), (ZvStringList{ zs("base_de"), zs("a&b") }));
    EXPECT_FALSE(catalog.hasExtra(zs("po-header")));
    EXPECT_EQ(catalog.extra(zs("alpha")), zs("first <one>"));
    // Grouped by context; the obsolete message without translation is gone.
    ASSERT_EQ(catalog.messageCount(), 5);
    const CatalogMessage &first = catalog.message(0);
    EXPECT_EQ(first.context(), zs("Main"));
    EXPECT_EQ(first.translation(), zs("\xd6""ffnen"));
    const CatalogMessage::References refs = first.allReferences();
    // Ends the test here if references are missing, because the lines below index into the list.
    ASSERT_EQ(refs.size(), 3);
    EXPECT_EQ(refs.at(0).fileName, zs("src/main.cpp"));
    EXPECT_EQ(refs.at(1).lineNumber, 14);
    EXPECT_EQ(refs.at(2).fileName, zs("src/other.cpp"));
    EXPECT_EQ(refs.at(2).lineNumber, 3);
    const CatalogMessage &plural = catalog.message(1);
    EXPECT_TRUE(plural.isPlural());
    EXPECT_EQ(plural.id(), zs("files.count"));
    EXPECT_EQ(plural.translations().at(1), variants("%n Dateien", "%n D."));
    EXPECT_EQ(plural.lineNumber(), 5);
    // This is "Old", appended last but moved up to the other Main messages. The Dialog messages
    // follow from index 3.
    EXPECT_EQ(catalog.message(2).type(), CatalogMessage::Obsolete);
    const CatalogMessage &second = catalog.message(3);
    EXPECT_EQ(second.sourceText(), zs("Line\rbreak\tand\ttab\nnext"));
    EXPECT_EQ(second.comment(), zs("disambiguation"));
    EXPECT_EQ(second.oldSourceText(), zs("Old text"));
    EXPECT_EQ(second.oldComment(), zs("old comment"));
    EXPECT_EQ(second.userData(), zs("user & data"));
    EXPECT_EQ(second.extra(zs("kept")), zs("yes"));
    EXPECT_FALSE(second.hasExtra(zs("po-flags")));
    EXPECT_EQ(second.type(), CatalogMessage::Unfinished);
    EXPECT_EQ(catalog.message(4).sourceText(), zs("No\xa0" "break"));
    EXPECT_EQ(catalog.message(4).type(), CatalogMessage::Vanished);
}

TEST(TsFormatTest, Escaping)
{
    // Control characters other than tab and line feed, lone surrogates, U+FFFE and U+FFFF become
    // byte elements with a hex value, since XML text cannot hold them or, for the carriage return,
    // would not preserve it. U+0085, U+00A0 and U+2003 are written as character references. A
    // proper surrogate pair, as in the last row, stays plain UTF-8.
    const struct
    {
        ZvString source;
        const char *written;
    } cases[] = {
        { zs("a\rb"), "a<byte value=\"xd\"/>b" },
        { zs("\x01\x1f"), "<byte value=\"x1\"/><byte value=\"x1f\"/>" },
        { zs("tab\tlf\n"), "tab\tlf\n" },
        { zs("<&>\"'"), "&lt;&amp;&gt;&quot;&apos;" },
        { zs("nb\xa0sp"), "nb&#xa0;sp" },
        { ZvString(ZvChar(ushort(0x2003))), "&#x2003;" },
        { ZvString(ZvChar(ushort(0x85))), "&#x85;" },
        { ZvString(ZvChar(ushort(0xd800))), "<byte value=\"xd800\"/>" },
        { ZvString(ZvChar(ushort(0xdc00))), "<byte value=\"xdc00\"/>" },
        { ZvString(ZvChar(ushort(0xffff))), "<byte value=\"xffff\"/>" },
        { ZvString(ZvChar(ushort(0xfffe))), "<byte value=\"xfffe\"/>" },
        { ZvString::fromUtf8("\xf0\x9f\x98\x80"), "\xf0\x9f\x98\x80" },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        catalog.setLocationMode(Catalog::None);
        catalog.append(finished("", "x", ""));
        // finished() takes C strings, which cannot express a lone surrogate through zs(), so the
        // real source text replaces the "x" afterwards.
        catalog.message(0).setSourceText(c.source);
        const std::string out = save(catalog);
        // Indentation and both tags are part of the search text, so nothing extra can slip in
        // around the escaped characters.
        const std::string expected = std::string("        <source>") + c.written + "</source>\n";
        EXPECT_NE(out.find(expected), std::string::npos) << out;
        Catalog reread;
        ConversionOptions options;
        ASSERT_TRUE(load(reread, out, options)) << str(options.errorText());
        EXPECT_EQ(reread.message(0).sourceText(), c.source) << c.written;
    }
}

// Context names are escaped like any text, so they read back the same way.
TEST(TsFormatTest, ContextNamesWithBytes)
{
    Catalog catalog;
    catalog.setLocationMode(Catalog::None);
    catalog.append(finished("a\x03\rb", "s", "t"));
    const std::string out = save(catalog);
    EXPECT_NE(out.find("<name>a<byte value=\"x3\"/><byte value=\"xd\"/>b</name>"), std::string::npos) << out;
    Catalog reread;
    ConversionOptions options;
    ASSERT_TRUE(load(reread, out, options)) << str(options.errorText());
    EXPECT_EQ(reread.message(0).context(), zs("a\x03\rb"));
}

TEST(TsFormatTest, ExactDocument)
{
    Catalog catalog;
    // The language code "C" is written as no attribute at all, which is why the result can match
    // the bare TS tag from document().
    catalog.setLanguageCode(zs("C"));
    // Absolute describes the line numbers, not the paths: with target directory /p, the file
    // /p/a.cpp is still written as a.cpp.
    catalog.setLocationMode(Catalog::Absolute);
    CatalogMessage message = finished("Ctx", "Hello", "Hallo");
    message.setFileName(zs("/p/a.cpp"));
    message.setLineNumber(3);
    catalog.append(message);
    // No line number is passed, so the location has no line attribute. The empty translation is
    // still written, marked as unfinished.
    CatalogMessage lineless = makeMessage("Ctx", "Bye", "", "/p/b.cpp");
    catalog.append(lineless);
    ConversionOptions options;
    options.targetDirectory = ZvDir(zs("/p"));
    EXPECT_EQ(save(catalog, options),
              document("<context>\n"
                       "    <name>Ctx</name>\n"
                       "    <message>\n"
                       "        <location filename=\"a.cpp\" line=\"3\"/>\n"
                       "        <source>Hello</source>\n"
                       "        <translation>Hallo</translation>\n"
                       "    </message>\n"
                       "    <message>\n"
                       "        <location filename=\"b.cpp\"/>\n"
                       "        <source>Bye</source>\n"
                       "        <translation type=\"unfinished\"></translation>\n"
                       "    </message>\n"
                       "</context>\n"));
}

TEST(TsFormatTest, RelativeLinesAcrossMessagesAndContexts)
{
    Catalog catalog;
    catalog.setLocationMode(Catalog::Relative);
    catalog.append(makeMessage("A", "one", "", "/p/a.cpp", 10));
    catalog.append(makeMessage("A", "two", "", "/p/a.cpp", 14));
    catalog.append(makeMessage("B", "three", "", "/p/a.cpp", 4));
    CatalogMessage four = makeMessage("B", "four", "", "/p/b.cpp", 20);
    four.addReference(zs("/p/a.cpp"), 30);
    catalog.append(four);
    catalog.append(makeMessage("B", "five", "", "/p/a.cpp", 31));
    ConversionOptions options;
    options.targetDirectory = ZvDir(zs("/p"));
    const std::string out = save(catalog, options);
    // Every fragment runs on into the source text, which ties the locations to their message.
    // "two" and "three" omit the file name, while "five" repeats it although the location just
    // before it is in a.cpp too.
    const char *expected[] = {
        "<location filename=\"a.cpp\" line=\"+10\"/>\n        <source>one",
        "<location line=\"+4\"/>\n        <source>two",
        "<location line=\"-10\"/>\n        <source>three",
        "<location filename=\"b.cpp\" line=\"+20\"/>\n        <location filename=\"a.cpp\" line=\"+26\"/>\n"
        "        <source>four",
        "<location filename=\"a.cpp\" line=\"+1\"/>\n        <source>five",
    };
    for (const char *e : expected)
        EXPECT_NE(out.find(e), std::string::npos) << e << "\n" << out;

    Catalog reread;
    ConversionOptions readOptions;
    ASSERT_TRUE(load(reread, out, readOptions));
    EXPECT_EQ(reread.locationMode(), Catalog::Relative);
    // The absolute numbers come back by adding up in reading order: 10, 10+4=14, 14-10=4, then
    // 4+26=30 for the second reference of "four" and 30+1=31 for "five".
    const int lines[] = { 10, 14, 4, 20, 31 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reread.message(i).lineNumber(), lines[i]) << i;
    EXPECT_EQ(reread.message(3).allReferences().at(1).lineNumber, 30);
    EXPECT_EQ(reread.message(3).allReferences().at(1).fileName, zs("a.cpp"));
}

TEST(TsFormatTest, ReadLocations)
{
    const struct
    {
        const char *locations;
        std::vector<std::pair<const char *, int>> references;
        Catalog::LocationMode mode;
    } cases[] = {
        { "", {}, Catalog::None },
        { "<location filename=\"a\" line=\"5\"/>", { { "a", 5 } }, Catalog::Absolute },
        { "<location filename=\"a\"/>", { { "a", -1 } }, Catalog::Absolute },
        { "<location filename=\"a\" line=\"x\"/>", {}, Catalog::Absolute },
        { "<location filename=\"a\" line=\"+5\"/><location line=\"-2\"/>", { { "a", 5 }, { "a", 3 } },
          Catalog::Relative },
        // A sum outside 32 bits adds nothing, like an unreadable number.
        { "<location filename=\"a\" line=\"+2147483647\"/><location line=\"+1\"/>", { { "a", 2147483647 } },
          Catalog::Relative },
        { "<location filename=\"a\" line=\"99999999999\"/>", {}, Catalog::Absolute },
        // Numbers as the general parser reads them: leading zeros, the most
        // digits, spaces around.
        { "<location filename=\"a\" line=\"007\"/>", { { "a", 7 } }, Catalog::Absolute },
        { "<location filename=\"a\" line=\"2147483647\"/><location filename=\"a\" line=\"2147483648\"/>",
          { { "a", 2147483647 } }, Catalog::Absolute },
        { "<location filename=\"a\" line=\" 5 \"/>", { { "a", 5 } }, Catalog::Absolute },
        // Further references of one message, and a file name shared with the last.
        { "<location filename=\"a\" line=\"1\"/><location filename=\"b\" line=\"2\"/><location line=\"x\"/>"
          "<location filename=\"a\" line=\"3\"/>",
          { { "a", 1 }, { "b", 2 }, { "a", 3 } }, Catalog::Relative },
        // Without a file name first, the message has no references.
        { "<location filename=\"\" line=\"4\"/>", {}, Catalog::Relative },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        const std::string body = std::string("<context><name>c</name><message>") + c.locations
            + "<source>s</source><translation>t</translation></message></context>\n";
        // A bad location never fails the load; it merely adds no reference.
        ASSERT_TRUE(load(catalog, document(body), options)) << c.locations << str(options.errorText());
        ASSERT_EQ(catalog.messageCount(), 1);
        const CatalogMessage::References refs = catalog.message(0).allReferences();
        // Must stop the case on a mismatch, since the loop uses the same index for both lists.
        ASSERT_EQ(size_t(refs.size()), c.references.size()) << c.locations;
        for (int i = 0; i < refs.size(); ++i) {
            EXPECT_EQ(refs.at(i).fileName, zs(c.references[size_t(i)].first)) << c.locations;
            EXPECT_EQ(refs.at(i).lineNumber, c.references[size_t(i)].second) << c.locations;
        }
        EXPECT_EQ(catalog.locationMode(), c.mode) << c.locations;
    }
}

TEST(TsFormatTest, ReaderTolerancesAndWarnings)
{
    Catalog catalog;
    ConversionOptions options;
    // Puts several oddities into one document that still has to load. Decimal 41 is a closing
    // parenthesis, so the second plural form becomes "x)"; read as hex it would have been "xA".
    const std::string body = "<defaultcodec>UTF-8</defaultcodec>\n"
                             "<dependencies><dependency catalog=\"one\"/>\n<dependency catalog=\"two\"/>"
                             "</dependencies>\n"
                             "<context><name>c</name>\n"
                             "<message numerus=\"yes\"><source>s</source><translation type=\"bogus\">"
                             "<numerusform variants=\"yes\"><lengthvariant></lengthvariant>"
                             "<lengthvariant>B</lengthvariant></numerusform>"
                             "<numerusform>x<byte value=\"41\"/><byte value=\"x0\"/><byte value=\"q\"/></numerusform>"
                             "</translation></message></context>\n";
    ASSERT_TRUE(load(catalog, document(body), options)) << str(options.errorText());
    // The warning lands in the same list as errors although the load succeeds, so a list that is
    // not empty does not mean failure.
    EXPECT_EQ(options.errors, ZvStringList{ zs("Warning: ignoring <defaultcodec> element") });
    EXPECT_EQ(catalog.dependencies(), (ZvStringList{ zs("one"), zs("two") }));
    ASSERT_EQ(catalog.messageCount(), 1);
    // The unknown type "bogus" is treated like a missing one and reads as finished.
    EXPECT_EQ(catalog.message(0).type(), CatalogMessage::Finished);
    // The leading empty variant is lost; "41" is decimal; 0 and non-numbers add nothing.
    EXPECT_EQ(catalog.message(0).translations(), (ZvStringList{ zs("B"), zs("x)") }));
}

TEST(TsFormatTest, ReaderErrors)
{
    // The column counts the characters up to the end of the offending token: <other/> is 8 long
    // and gives 1:8. For text it is one more, as in 4 + 36 + 1 = 41 for the long string. Quoted
    // text is cut after 30 characters. The last field shows that a message completed before the
    // error is kept, while one still open is not.
    const struct
    {
        const char *input;
        const char *error;
        int messages;
    } cases[] = {
        { "<TS><context><message><source>s</source><foo/></message></context></TS>",
          "Unexpected tag <foo> at f.ts:1:46", 0 },
        { "<TS><context><name>c</name><message><source>s</source></message>text</context></TS>",
          "Unexpected characters 'text' at f.ts:1:69", 1 },
        { "<TS>abcdefghijklmnopqrstuvwxyz0123456789</TS>",
          "Unexpected characters 'abcdefghijklmnopqrstuvwxyz0123[...]' at f.ts:1:41", 0 },
        { "<TS><?pi x?></TS>", "Unexpected processing instruction at f.ts:1:12", 0 },
        { "<other/>", "Unexpected tag <other> at f.ts:1:8", 0 },
        { "<TS><context>", "Parse error at f.ts:1:13: Premature end of document.", 0 },
        { "<TS><context><name><b/></name></context></TS>", "Unexpected tag <b> at f.ts:1:23", 0 },
        // The first end element met ends the dependency list.
        { "<TS><dependencies><other/><dependency catalog=\"x\"/></dependencies></TS>",
          "Unexpected tag <dependency> at f.ts:1:51", 0 },
        { "<TS><context><message><source>a<!-- c -->b</source></message></context></TS>",
          "Unexpected characters 'b' at f.ts:1:43", 0 },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        // This name, not a real file, appears in the reported positions.
        options.sourceFileName = zs("f.ts");
        EXPECT_FALSE(load(catalog, c.input, options)) << c.input;
        EXPECT_EQ(str(options.errorText()), std::string(c.error) + "\n") << c.input;
        EXPECT_EQ(catalog.messageCount(), c.messages) << c.input;
    }
}

TEST(TsFormatTest, WriterChoices)
{
    Catalog catalog;
    catalog.setLocationMode(Catalog::None);
    // "Zed" goes in before "Alpha", so sorted and unsorted output differ.
    catalog.append(finished("Zed", "z", "Z"));
    catalog.append(finished("Alpha", "a", "A"));
    catalog.message(1).setExtra(zs("po-x"), zs("1"));
    // The pattern po-.* also occurs inside this key. That the key survives shows that a pattern
    // has to match the whole name.
    catalog.message(1).setExtra(zs("xpo-x"), zs("2"));
    ConversionOptions options;
    options.sortContexts = true;
    options.dropTags = { zs("po-.*"), zs("nothing") };
    const std::string out = save(catalog, options);
    EXPECT_LT(out.find("<name>Alpha"), out.find("<name>Zed"));
    EXPECT_EQ(out.find("<extra-po-x>"), std::string::npos);
    EXPECT_NE(out.find("        <extra-xpo-x>2</extra-xpo-x>\n"), std::string::npos);
    ConversionOptions unsorted;
    const std::string plain = save(catalog, unsorted);
    EXPECT_GT(plain.find("<name>Alpha"), plain.find("<name>Zed"));
    // An empty drop pattern drops nothing.
    EXPECT_NE(plain.find("<extra-po-x>1</extra-po-x>"), std::string::npos);
}

TEST(TsFormatTest, AttributesAndUnwritableText)
{
    Catalog catalog;
    catalog.setLocationMode(Catalog::Absolute);
    CatalogMessage message = finished("c", "s", "t");
    // A parser turns literal tabs and line breaks in an attribute into spaces, so the writer uses
    // character references; otherwise the id would not read back unchanged.
    message.setId(zs("a\tb\nc\rd\"&"));
    catalog.append(message);
    const std::string out = save(catalog);
    EXPECT_NE(out.find("<message id=\"a&#9;b&#10;c&#13;d&quot;&amp;\">"), std::string::npos) << out;
    Catalog reread;
    ConversionOptions options;
    ASSERT_TRUE(load(reread, out, options));
    EXPECT_EQ(reread.message(0).id(), zs("a\tb\nc\rd\"&"));

    // Attributes have no counterpart to the byte element, so a character that is fine in source
    // text, such as U+0001, makes the whole save fail in an id or a language code. An extra key
    // becomes part of an element name, which rules out the space and the colon.
    const struct
    {
        ZvString id;
        ZvString language;
        ZvString extraKey;
        const char *error;
    } cases[] = {
        { zs("x\x01"), ZvString(), ZvString(), "Character U+0001 cannot be written in XML: message 'c//s'" },
        { ZvString(ZvChar(ushort(0xdbff))), ZvString(), ZvString(),
          "Character U+DBFF cannot be written in XML: message 'c//s'" },
        { ZvString(), ZvString(ZvChar(ushort(0xfffe))), ZvString(),
          "Character U+FFFE cannot be written in XML: catalog" },
        { ZvString(), ZvString(), zs("a b"), "Extra key 'a b' cannot be written in XML" },
        { ZvString(), ZvString(), zs("a:b"), "Extra key 'a:b' cannot be written in XML" },
    };
    for (const auto &c : cases) {
        Catalog bad;
        bad.setLanguageCode(c.language);
        CatalogMessage m = finished("c", "s", "t");
        m.setId(c.id);
        // A null key means that the case has no extra, so the writer gets no key to check.
        if (!c.extraKey.isNull())
            m.setExtra(c.extraKey, zs("v"));
        bad.append(m);
        ConversionOptions badOptions;
        // Starts as true, so that the false expected below must come from the writer.
        bool ok = true;
        formattest::saveBytes(saveTs, bad, badOptions, &ok);
        EXPECT_FALSE(ok) << c.error;
        EXPECT_EQ(str(badOptions.errorText()), std::string(c.error) + "\n");
    }
}

TEST(TsFormatTest, LargeDocumentsComeWhole)
{
    // Far more than the writer holds at once: every message arrives, in
    // order, in a document xmllint accepts.
    Catalog catalog;
    // Padding that pushes the document over the size checked below: 3 * 256 * 1024 is 786432
    // bytes, so the 3000 messages must average more than 262 bytes.
    const std::string tail(150, 'x');
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        // The context changes with every message, so the writer has to gather each group from all
        // over the catalog.
        catalog.append(finished(i % 2 ? "Zweite \xc3\x9c" : "Erste", ("Quelle \"" + n + "\" <&> \xe2\x82\xac").c_str(),
                                ("\xc3\xbc" + n + tail).c_str()));
    }
    const std::string out = save(catalog);
    ASSERT_GT(out.size(), 3 * 256 * 1024u);
    Catalog reread;
    ConversionOptions options;
    ASSERT_TRUE(load(reread, out, options)) << str(options.errorText());
    ASSERT_EQ(reread.messageCount(), 3000);
    // The writer groups by context: the first context's messages come first.
    for (int i = 0; i < 3000; ++i) {
        // Even numbers went to the first context and odd ones to the second: position 1 holds
        // message 2, position 1500 message 1 and position 1501 message 3.
        const int original = i < 1500 ? 2 * i : 2 * (i - 1500) + 1;
        EXPECT_EQ(reread.message(i).sourceText(), catalog.message(original).sourceText()) << i;
        EXPECT_EQ(reread.message(i).translation(), catalog.message(original).translation()) << i;
    }
}

TEST(TsFormatTest, LanguageAttributes)
{
    Catalog catalog;
    catalog.setLanguageCode(zs("C"));
    catalog.setSourceLanguageCode(zs("C"));
    EXPECT_EQ(save(catalog), document(""));
    Catalog reread;
    // Set beforehand to show that loading a document without a language attribute clears the old
    // code instead of keeping it.
    reread.setLanguageCode(zs("fr"));
    ConversionOptions options;
    ASSERT_TRUE(load(reread, document(""), options));
    EXPECT_TRUE(reread.languageCode().isEmpty());
    EXPECT_EQ(reread.locationMode(), Catalog::None);
    // A TS element without any child token keeps the location mode.
    Catalog empty;
    empty.setLocationMode(Catalog::Relative);
    ASSERT_TRUE(load(empty, "<TS/>", options));
    EXPECT_EQ(empty.locationMode(), Catalog::Relative);
}

TEST(TsFormatTest, LoadAndSaveThroughTheRegistry)
{
    // mkdtemp fills in the X characters in place, so dir must be a writable array and is used for
    // the path only afterwards.
    char dir[] = "/tmp/lexicon-ts-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const ZvString path = zs(dir) + zs("/x.ts");
    Catalog catalog = richCatalog(Catalog::Absolute);
    ConversionOptions options;
    // "auto" leaves the choice of format to the catalog code, both here and for the load below. No
    // target directory or drop pattern is set this time.
    ASSERT_TRUE(catalog.save(path, options, zs("auto"))) << str(options.errorText());
    Catalog reread;
    ASSERT_TRUE(reread.load(path, options, zs("auto"))) << str(options.errorText());
    // One fewer than the six appended: the obsolete message without a translation is left out on
    // this route too.
    EXPECT_EQ(reread.messageCount(), 5);
    EXPECT_EQ(reread.message(0).translation(), zs("\xd6""ffnen"));
    ::unlink(path.toLocal8Bit().constData());
    ::rmdir(dir);
}

} // namespace
