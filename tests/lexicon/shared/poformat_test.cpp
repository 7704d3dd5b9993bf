/*
 * Tests the PO reader and writer from single strings up to whole catalogs. The small tests feed
 * readPoString, splitPoContext, poDecodeUtf8 and writePoString tables of cases or random input.
 * The middle ones load or save complete texts through loadPoText and savePoText and hand much of
 * the written output to msgfmt. The last two take compiled catalogs from the machine through the
 * library and back, and compare the result with msgunfmt and with Python's gettext module. Tests
 * that need an outside tool or a machine catalog skip when it is not there.
 */
#include "catalogformats_p.h"
#include "formattestutil.h"
#include "pluralrules.h"
#include "poformat_p.h"

#include "codecs/zvtextcodec.h"
#include "kernel/zvtranslator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using formattest::golden;
using formattest::loadBytes;
using formattest::readAll;
using formattest::runProgram;
using formattest::saveBytes;
using formattest::writeTemporary;

// The size is passed explicitly, so zero bytes inside the array survive; the reader case with
// "\\0" expects three bytes, the last of them zero.
std::string bytes(const ZvByteArray &array)
{
    return std::string(array.constData(), size_t(array.size()));
}

// Lines as the reader holds them: views into bytes that outlive them.
struct Lines
{
    // Owns the bytes that the views in lines point into. A copy of a Lines object would still view
    // the texts of the original, so pass it by reference and keep it alive while its lines are in
    // use.
    std::vector<std::string> texts;
    std::vector<PoLine> lines;

    explicit Lines(const std::vector<const char *> &source) : texts(source.begin(), source.end())
    {
        // The views are taken once texts is complete. Taken while it was still growing, they could
        // be left pointing at strings that a reallocation had moved.
        for (const std::string &text : texts)
            lines.push_back(PoLine{ text.data(), int(text.size()) });
    }
};

std::string errorText(const ConversionOptions &options)
{
    return str(options.errorText());
}

// msgfmt -c on a PO text: status 0 and no warnings but missing header
// fields and control-character escapes.
void expectMsgfmtAccepts(const std::string &po)
{
    const std::string path = writeTemporary(po, ".po");
    ASSERT_FALSE(path.empty());
    std::string errors;
    const int status = runProgram({ "msgfmt", "-c", "-o", "/dev/null", path }, &errors);
    ::unlink(path.c_str());
    // A status of -1 is taken to mean that msgfmt could not be run. GTEST_SKIP returns from this
    // helper alone: the calling test is marked as skipped but carries on with its next statement,
    // so its other checks still run.
    if (status == -1)
        GTEST_SKIP() << "msgfmt not available";
    EXPECT_EQ(status, 0) << errors << po;
    std::istringstream lines(errors);
    // Each line that msgfmt prints must be one of the tolerated kinds, so a new kind of warning
    // fails the test even when the status is 0.
    for (std::string line; std::getline(lines, line);) {
        const bool missingField = line.find("header field '") != std::string::npos
                                  && line.find("' missing in header") != std::string::npos;
        const bool controlEscape = line.find("escape sequence") != std::string::npos
                                   || line.find("control character") != std::string::npos;
        EXPECT_TRUE(missingField || controlEscape) << line << "\n" << po;
    }
}

bool loadPoText(Catalog &catalog, const std::string &text, ConversionOptions &options)
{
    return loadBytes(loadPo, catalog, text, options);
}

// Saves with fresh options and expects success without a message. A failed expectation does not
// stop the caller, which still gets whatever was written.
std::string savePoText(const Catalog &catalog)
{
    ConversionOptions options;
    bool ok = false;
    const std::string out = saveBytes(savePo, catalog, options, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(options.errors.isEmpty());
    return out;
}

const char header[] = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

TEST(PoStringTest, ReadCases)
{
    // The offset points at the opening quote: 6 after "msgid ", 9 after "#~ msgid ". A numeric
    // escape keeps its low byte, so \\777 (hex 1FF) and \\x1ff both give FF. An invalid escape is
    // reported but stays in the text. An unclosed string empties the whole result, including the
    // lines read before it: "a" followed by an unclosed "b gives nothing.
    const struct
    {
        std::vector<const char *> lines;
        int offset;
        const char *prefix;
        std::string expected;
        const char *error;
        int lastLine;
    } cases[] = {
        { { "msgid \"a\" \"b\"" }, 6, "", "ab", "", 0 },
        { { "msgid \"a\"x" }, 6, "", "a", "PO parsing error: extra characters on line 1.\n", 0 },
        { { "msgid \"a\" word" }, 6, "", "a", "PO parsing error: extra characters on line 1.\n", 0 },
        { { "msgid \"\\101\\x41\"" }, 6, "", "AA", "", 0 },
        { { "msgid \"\\777\\x1ff\\0\"" }, 6, "", std::string("\xff\xff\0", 3), "", 0 },
        { { "msgid \"\\n\\r\\t\\v\\a\\b\\f\\\"\\\\\"" }, 6, "", "\n\r\t\v\a\b\f\"\\", "", 0 },
        { { "msgid \"\\k\"" }, 6, "", "\\k", "PO parsing error: invalid escape '\\k' (line 1).\n", 0 },
        { { "msgid \"\\xg\"" }, 6, "", "\\xg", "PO parsing error: invalid escape '\\x' (line 1).\n", 0 },
        { { "msgid \"abc" }, 6, "", "", "PO parsing error: premature end of line 1.\n", 0 },
        { { "msgid \"abc\\" }, 6, "", "", "PO parsing error: premature end of line 1.\n", 0 },
        { { "msgid \"\"", "\"a\\n\"", "\"b\"", "msgstr \"\"" }, 6, "", "a\nb", "", 2 },
        { { "msgid \"\"", "\"a\"", "", "\"b\"" }, 6, "", "a", "", 1 },
        { { "#~ msgid \"a\"", "#~ \"b\"", "\"c\"" }, 9, "#~ ", "ab", "", 1 },
        { { "msgid \"a\"", "\"b", "\"c\"" }, 6, "", "", "PO parsing error: premature end of line 2.\n", 1 },
    };
    for (const auto &c : cases) {
        const Lines lines(c.lines);
        // Both an input and an output: the index of the line to start on, and afterwards of the
        // last line that belonged to the string. Continuation stops at a blank line, at another
        // keyword and at a line that lacks the prefix.
        int l = 0;
        ConversionOptions options;
        bool quoted = false;
        const ZvByteArray result = readPoString(lines.lines, l, c.offset, c.prefix, options, &quoted);
        EXPECT_EQ(bytes(result), c.expected) << c.lines[0];
        EXPECT_EQ(errorText(options), c.error) << c.lines[0];
        EXPECT_EQ(l, c.lastLine) << c.lines[0];
        EXPECT_TRUE(quoted);
    }

    const Lines unquoted({ "msgid word" });
    int l = 0;
    ConversionOptions options;
    // Starts as true here and as false in the loop above, so both outcomes have to be written by
    // the reader. A word without quotes is no error at this level: the text is empty, no message
    // is added, and the caller learns of it through this flag.
    bool quoted = true;
    EXPECT_EQ(bytes(readPoString(unquoted.lines, l, 6, "", options, &quoted)), "");
    EXPECT_FALSE(quoted);
    EXPECT_EQ(l, 0);
}

// Plain runs are taken eight bytes at a time up to a quote or a backslash:
// random strings of pieces whose meaning is known, with escapes and quotes
// at every offset of those steps, over one or more continuation lines.
TEST(PoStringTest, RandomEscapesAtEveryOffset)
{
    // The last two pieces close the string and open it again on the same line, which adds nothing
    // to the text. The hex escape comes with \\t attached because a hex escape goes on through
    // further hex digits: followed directly by the piece "a", \\x42 would be read as a different
    // number.
    static const struct
    {
        const char *written;
        const char *meant;
    } pieces[] = {
        { "a", "a" }, { "bcdefgh", "bcdefgh" }, { " ", " " }, { "\xd0\xb6", "\xd0\xb6" }, { "\\n", "\n" },
        { "\\\"", "\"" }, { "\\\\", "\\" }, { "\\101", "A" }, { "\\x42\\t", "B\t" }, { "\\t", "\t" }, { "'", "'" },
        { "#", "#" }, { "\"\"", "" }, { "\" \"", "" },
    };
    // A fixed seed makes a failure repeatable. The generator's sequence is set by the C++
    // standard, and taking remainders instead of a library distribution gives the same cases with
    // each standard library.
    std::mt19937 random(8);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> texts;
        std::string expected;
        const int lineCount = 1 + int(random() % 3);
        for (int n = 0; n < lineCount; ++n) {
            std::string line = n == 0 ? "msgid \"" : "\"";
            const int count = int(random() % 12);
            for (int i = 0; i < count; ++i) {
                const auto &piece = pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
                line += piece.written;
                expected += piece.meant;
            }
            texts.push_back(line + "\"");
        }
        // A line that does not continue the string. The reader must stop before it, so with three
        // text lines the index ends at 2, not 3.
        texts.push_back("msgstr \"x\"");
        std::vector<const char *> source;
        // The pointers are collected after texts has stopped growing, as adding a string may move
        // the earlier ones.
        for (const std::string &text : texts)
            source.push_back(text.c_str());
        const Lines lines(source);
        int l = 0;
        ConversionOptions options;
        const ZvByteArray result = readPoString(lines.lines, l, 6, "", options);
        ASSERT_EQ(bytes(result), expected) << texts[0];
        ASSERT_EQ(errorText(options), "") << texts[0];
        ASSERT_EQ(l, lineCount - 1);
    }
}

TEST(PoStringTest, SplitContext)
{
    // The split is at the last bar that is not escaped; "~|" stands for a bar and "~~" for a
    // tilde. In "a~|b|c~~" the first bar is escaped, so the second one splits: the context is
    // "a|b" and the rest becomes "c~". Without a splitting bar the context stays as it was, and a
    // single tilde at the end is kept.
    const struct
    {
        const char *msgctxt;
        const char *expectedMsgctxt;
        const char *expectedContext;
    } cases[] = {
        { "a|b", "b", "a" },       { "x~|y", "x|y", "kept" }, { "a|b|c", "c", "a|b" },
        { "~~|z", "z", "~" },      { "end~", "end~", "kept" }, { "|", "", "" },
        { "plain", "plain", "kept" }, { "a~|b|c~~", "c~", "a|b" },
    };
    for (const auto &c : cases) {
        ZvByteArray msgctxt(c.msgctxt);
        ZvByteArray context("kept");
        splitPoContext(msgctxt, context);
        EXPECT_EQ(bytes(msgctxt), c.expectedMsgctxt) << c.msgctxt;
        EXPECT_EQ(bytes(context), c.expectedContext) << c.msgctxt;
    }
}

TEST(PoStringTest, WriteCases)
{
    const std::string hundred(100, 'x');
    const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    // The space for text beside the keyword is 77 less the prefix and the keyword. A string of
    // that length or more moves to lines of its own: 72 characters after "msgid" wrap, 71 do not.
    // On its own line the text of 60 + 1 + 14 + 2 = 77 characters still fits without a prefix, but
    // with "#~ " it breaks after the 61st. A word longer than the limit stays whole, and noWrap
    // leaves just the breaks at line feeds.
    const struct
    {
        const char *prefix;
        const char *keyword;
        bool noWrap;
        std::string text;
        std::string expected;
    } cases[] = {
        { "", "msgid", false, "", "msgid \"\"\n" },
        { "#~ ", "msgstr", false, "a\"b\\c", "#~ msgstr \"a\\\"b\\\\c\"\n" },
        { "", "msgid", false, "\r\t\v\a\b\f", "msgid \"\\r\\t\\v\\a\\b\\f\"\n" },
        { "", "msgid", false, "\x01" "a\x02g\x1f" "F", "msgid \"\\x1\"\"a\\x2g\\x1f\"\"F\"\n" },
        { "", "msgstr", false, hundred, "msgstr \"\"\n\"" + hundred + "\"\n" },
        { "", "msgid", false, "a\nb", "msgid \"\"\n\"a\\n\"\n\"b\"\n" },
        // The break after the last line feed gives an empty last line.
        { "", "msgid", false, "a\n", "msgid \"\"\n\"a\\n\"\n\"\"\n" },
        { "", "msgid", true, "a\n", "msgid \"\"\n\"a\\n\"\n\"\"\n" },
        { "", "msgid", true, "a\nb", "msgid \"\"\n\"a\\n\"\n\"b\"\n" },
        { "", "msgid", true, hundred, "msgid \"" + hundred + "\"\n" },
        { "", "msgid", false, words,
          "msgid \"\"\n\"one two three four five six seven eight nine ten eleven twelve thirteen \"\n"
          "\"fourteen\"\n" },
        { "#~ ", "msgid", false, words,
          "#~ msgid \"\"\n#~ \"one two three four five six seven eight nine ten eleven twelve thirteen \"\n"
          "#~ \"fourteen\"\n" },
        { "#~ ", "msgid", false, words + " and more",
          "#~ msgid \"\"\n#~ \"one two three four five six seven eight nine ten eleven twelve thirteen \"\n"
          "#~ \"fourteen and more\"\n" },
        { "", "msgid", false, std::string(60, 'a') + " " + std::string(14, 'b') + " c",
          "msgid \"\"\n\"" + std::string(60, 'a') + " " + std::string(14, 'b') + " c\"\n" },
        { "#~ ", "msgid", false, std::string(60, 'a') + " " + std::string(14, 'b') + " c",
          "#~ msgid \"\"\n#~ \"" + std::string(60, 'a') + " \"\n#~ \"" + std::string(14, 'b') + " c\"\n" },
        // Exactly at the limit of 77 - 0 - 5: wrapped though it would fit.
        { "", "msgid", false, std::string(72, 'y'), "msgid \"\"\n\"" + std::string(72, 'y') + "\"\n" },
        { "", "msgid", false, std::string(71, 'y'), "msgid \"" + std::string(71, 'y') + "\"\n" },
        { "", "msgid", false, std::string(80, 'z') + " tail", "msgid \"\"\n\"" + std::string(80, 'z') + " \"\n\"tail\"\n" },
    };
    for (const auto &c : cases) {
        // In the control-character case the writer closes and reopens the string after \\x1 and
        // \\x1f, because the "a" and "F" that follow are hex digits and would be read as part of
        // the escape. After \\x2 comes "g", which needs no such gap.
        const ZvString out = writePoString(zs(c.prefix), zs(c.keyword), c.noWrap, ZvString::fromUtf8(c.text.c_str()));
        EXPECT_EQ(str(out), c.expected) << c.text;
    }
}

TEST(PoStringTest, CommentLines)
{
    // An empty line gives the bare prefix without a trailing space. A text of a single line feed
    // gives one such line, whereas "x\\n" gives two, the text and an empty line after it.
    const struct
    {
        const char *prefix;
        const char *text;
        const char *expected;
    } cases[] = {
        { "#", "a", "# a\n" },
        { "#", "\n", "#\n" },
        { "#", "a\n\nb", "# a\n#\n# b\n" },
        { "#.", "x\n", "#. x\n#.\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(writeCommentLines(zs(c.prefix), zs(c.text))), c.expected) << c.text;
}

TEST(PoReadTest, CommentRules)
{
    // One entry with the comment kinds the reader takes apart, some of them repeated, so that the
    // way repeated lines are joined can be seen in the fields below.
    const std::string po = std::string(header)
                           + "# a\n#\n# b\n#. first\n#. second\n#. ts-id the.id\n#. ts-context Ctx\n"
                             "#: f.cpp:3 g.cpp:4\n#: weird odd:x:1 h.cpp:x\n#, fuzzy, c-format\n#, vela-format no-wrap\n"
                             "#| msgctxt \"oc\"\n#| msgid \"old\"\n#| msgid_plural \"olds\"\n"
                             "msgctxt \"cm\"\nmsgid \"src\"\nmsgid_plural \"srcs\"\nmsgstr[0] \"t0\"\nmsgstr[1] \"t1\"\n";
    Catalog catalog;
    ConversionOptions options;
    ASSERT_TRUE(loadPoText(catalog, po, options)) << errorText(options);
    ASSERT_EQ(catalog.messageCount(), 1);
    const CatalogMessage &m = catalog.message(0);
    // Translator lines are joined with line feeds, and the bare "#" stays as an empty line between
    // them.
    EXPECT_EQ(str(m.translatorComment()), "a\n\nb");
    // Extracted comments are joined with nothing in between. The ts-id and ts-context lines look
    // the same but are taken out and fill the id and the context instead.
    EXPECT_EQ(str(m.extraComment()), "firstsecond");
    EXPECT_EQ(str(m.id()), "the.id");
    EXPECT_EQ(str(m.context()), "Ctx");
    EXPECT_EQ(str(m.comment()), "cm");
    EXPECT_EQ(str(m.oldComment()), "oc");
    EXPECT_EQ(str(m.oldSourceText()), "old");
    EXPECT_EQ(str(m.sourceText()), "src");
    // The first reference in the file is the message's own position, and the next one goes to the
    // extra references.
    EXPECT_EQ(m.fileName(), zs("f.cpp"));
    EXPECT_EQ(m.lineNumber(), 3);
    ASSERT_EQ(m.extraReferences().size(), 1);
    EXPECT_EQ(m.extraReferences().first().fileName, zs("g.cpp"));
    // What cannot be read as a file name with a line number is kept as text, joined with spaces
    // across lines, so that the writer can put it back.
    EXPECT_EQ(str(m.extra(zs("po-references"))), "weird odd:x:1 h.cpp:x");
    // The flags of both lines become one list. Two are left out of it: fuzzy is expressed by the
    // type, and vela-format is worked out again from the source text when the file is saved.
    EXPECT_EQ(str(m.extra(zs("po-flags"))), "c-format, no-wrap");
    EXPECT_EQ(str(m.extra(zs("po-msgid_plural"))), "srcs");
    EXPECT_EQ(str(m.extra(zs("po-old_msgid_plural"))), "olds");
    EXPECT_TRUE(m.isPlural());
    EXPECT_EQ(m.translations(), (ZvStringList{ zs("t0"), zs("t1") }));
    // Both forms are translated, so it is the fuzzy flag that makes the message unfinished.
    EXPECT_EQ(m.type(), CatalogMessage::Unfinished);
}

TEST(PoReadTest, TypesFromFuzzyAndObsolete)
{
    // A live entry is Finished when it has a translation and is not fuzzy, otherwise Unfinished.
    // An entry marked "#~" is Vanished under the same condition, otherwise Obsolete. The writer
    // relies on this pairing when it puts a fuzzy flag on an obsolete message that still has a
    // translation.
    const struct
    {
        const char *entry;
        CatalogMessage::Type type;
    } cases[] = {
        { "msgid \"a\"\nmsgstr \"b\"\n", CatalogMessage::Finished },
        { "msgid \"a\"\nmsgstr \"\"\n", CatalogMessage::Unfinished },
        { "#, fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n", CatalogMessage::Unfinished },
        { "#~ msgid \"a\"\n#~ msgstr \"b\"\n", CatalogMessage::Vanished },
        { "#~ msgid \"a\"\n#~ msgstr \"\"\n", CatalogMessage::Obsolete },
        { "#, fuzzy\n#~ msgid \"a\"\n#~ msgstr \"b\"\n", CatalogMessage::Obsolete },
        { "#~ msgctxt \"c\"\n#~ msgid \"a\"\n#~ msgid_plural \"as\"\n#~ msgstr[0] \"b\"\n", CatalogMessage::Vanished },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        ASSERT_TRUE(loadPoText(catalog, std::string(header) + c.entry, options)) << c.entry << errorText(options);
        ASSERT_EQ(catalog.messageCount(), 1) << c.entry;
        EXPECT_EQ(catalog.message(0).type(), c.type) << c.entry;
    }
}

TEST(PoReadTest, HeaderCases)
{
    // A header problem makes the load fail, but most cases still read the entries after it, so
    // several messages can be reported at once. The transfer encoding is the exception: "base64"
    // ends the load with no message read. Lines that are no valid PO are named in the error and
    // skipped, and the entry behind them is still counted.
    const struct
    {
        const char *po;
        bool ok;
        const char *errors;
        const char *language;
        const char *headers; // "po-headers" or "-" for none
        int messages;
    } cases[] = {
        { "msgid \"\"\nmsgstr \"MIME-Version: 1.0\\nContent-Type: text/plain; charset=UTF-8\\n"
          "Content-Transfer-Encoding: 8bit\\nX-Language: de\\n\"\n",
          true, "", "de", "-", 0 },
        { "msgid \"\"\nmsgstr \"Project-Id-Version: p 1\\nContent-Type: text/plain; charset=UTF-8\\n\"\n", true, "",
          "", "Project-Id-Version,Content-Type", 0 },
        { "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n\nmsgid \"a\"\nmsgstr \"\xe9\"\n",
          false, "Unsupported codec 'CHARSET'\n", "", "-", 1 },
        { "msgid \"\"\nmsgstr \"Content-Type: text/html\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n", false,
          "Unexpected Content-Type header 'text/html'\n", "", "-", 1 },
        { "msgid \"\"\nmsgstr \"Content-Transfer-Encoding: base64\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n", false,
          "Unexpected Content-Transfer-Encoding 'base64'\n", "", "-", 0 },
        { "msgid \"\"\nmsgstr \"X-Language: fr\\nno colon\\nX-Source-Language: en\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n",
          false, "Unexpected PO header format 'no colon'\n", "fr", "-", 1 },
        { "msgid word\nmsgid \"a\"\nmsgstr \"b\"\n", false, "PO-format error in line 1: 'msgid word'\n", "", "-", 1 },
        { "bogus line\nmsgid \"a\"\nmsgstr \"b\"\n", false, "PO-format error in line 1: 'bogus line'\n", "", "-", 1 },
        { "#= odd\nmsgid \"a\"\nmsgstr \"b\"\n", false, "PO-format parse error in line 1: '#= odd'\n", "", "-", 1 },
        { "#| other\n#~ other\nmsgid \"a\"\nmsgstr \"b\"\n", false,
          "PO-format parse error in line 1: '#| other'\nPO-format parse error in line 2: '#~ other'\n", "", "-", 1 },
        // gettext's own field names the language when X-Language does not;
        // X-Language wins wherever it stands.
        { "msgid \"\"\nmsgstr \"Language: de\\nContent-Type: text/plain; charset=UTF-8\\n\"\n", true, "", "de",
          "Language,Content-Type", 0 },
        { "msgid \"\"\nmsgstr \"Language: ru\\nX-Language: uk\\n\"\n", true, "", "uk", "Language,X-Language", 0 },
        { "msgid \"\"\nmsgstr \"X-Language: uk\\nLanguage: ru\\n\"\n", true, "", "uk", "X-Language,Language", 0 },
        { "msgid \"\"\nmsgstr \"Language: \\nX-Source-Language: en\\n\"\n", true, "", "", "Language,X-Source-Language",
          0 },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        EXPECT_EQ(loadPoText(catalog, c.po, options), c.ok) << c.po;
        EXPECT_EQ(errorText(options), c.errors) << c.po;
        EXPECT_EQ(str(catalog.languageCode()), c.language) << c.po;
        // The extra is the list of header names in file order. In the first case the fields are
        // those the writer would produce itself, so nothing is recorded. The dash keeps a missing
        // extra apart from one that is present but empty.
        const std::string headers = catalog.hasExtra(zs("po-headers")) ? str(catalog.extra(zs("po-headers"))) : "-";
        EXPECT_EQ(headers, c.headers) << c.po;
        EXPECT_EQ(catalog.messageCount(), c.messages) << c.po;
    }
}

TEST(PoReadTest, HeaderExtrasAndCodec)
{
    // The bytes are Latin-1, as the header says, so FC, E4 and F6 are one character each. The same
    // charset applies to the header's own values, which is why the translator's name comes out
    // right below.
    const std::string po = "# top comment\n#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: p 1\\n\"\n"
                           "\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\"Plural-Forms: nplurals=2; plural=n>1;\\n\"\n"
                           "\"Last-Translator: J\xfcrgen\\n\"\n\nmsgid \"\xe4\"\nmsgstr \"\xf6\xe2\x9d\xa2\"\n";
    Catalog catalog;
    ConversionOptions options;
    ASSERT_TRUE(loadPoText(catalog, po, options)) << errorText(options);
    // A header field is stored under its name in lower case with hyphens turned into underscores.
    EXPECT_EQ(str(catalog.extra(zs("po-header-project_id_version"))), "p 1");
    EXPECT_EQ(str(catalog.extra(zs("po-header-last_translator"))), "J\xc3\xbcrgen");
    EXPECT_EQ(str(catalog.extra(zs("po-header-plural_forms"))), "nplurals=2; plural=n>1;");
    // Comment lines above the header are kept with their markers, the fuzzy flag included; they do
    // not turn the header into a message.
    EXPECT_EQ(str(catalog.extra(zs("po-header_comment"))), "# top comment\n#, fuzzy");
    ASSERT_EQ(catalog.messageCount(), 1);
    EXPECT_EQ(str(catalog.message(0).sourceText()), "\xc3\xa4");
    // Latin-1 reads U+2762's bytes as three characters; only UTF-8 gives U+009C.
    EXPECT_EQ(catalog.message(0).translation().size(), 4);

    Catalog utf8;
    ASSERT_TRUE(loadPoText(utf8, std::string(header) + "msgid \"a\"\nmsgstr \"x\xe2\x9d\xa2y\"\n", options));
    // The three bytes between x and y are read as the one character U+009C, so the result has
    // three characters.
    EXPECT_EQ(utf8.message(0).translation(), zs("x\x9cy"));
    // U+FEFF at the start of a text is part of it, not a byte-order mark.
    Catalog mark;
    // The literal is split before "a" because a hex escape in C++ takes in the hex digits that
    // follow it.
    ASSERT_TRUE(loadPoText(mark, std::string(header) + "msgid \"\xef\xbb\xbf" "a\"\nmsgstr \"\xef\xbb\xbf\"\n", options));
    EXPECT_EQ(mark.message(0).sourceText(), ZvString(ZvChar(ushort(0xfeff))) + zs("a"));
    EXPECT_EQ(mark.message(0).translation().size(), 1);

    Catalog withLanguage;
    ASSERT_TRUE(loadPoText(withLanguage,
                           "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=1; plural=0;\\nX-Language: ja\\n\"\n", options));
    // The file's rule is kept, also where the table knows the language: the
    // forms are in its order.
    EXPECT_EQ(withLanguage.extra(zs("po-header-plural_forms")), zs("nplurals=1; plural=0;"));

    // Language gives the catalog its language and stays a header of its own.
    Catalog fromLanguage;
    ASSERT_TRUE(loadPoText(fromLanguage,
                           "msgid \"\"\nmsgstr \"Language: pt_BR\\nPlural-Forms: nplurals=2; plural=(n > 1);\\n\"\n",
                           options));
    EXPECT_EQ(fromLanguage.languageCode(), zs("pt_BR"));
    EXPECT_EQ(fromLanguage.extra(zs("po-header-plural_forms")), zs("nplurals=2; plural=(n > 1);"));
    EXPECT_EQ(fromLanguage.extra(zs("po-header-language")), zs("pt_BR"));
    // After loading a file that states just Language, the writer puts out that field and
    // X-Language with the same value.
    const std::string written = savePoText(fromLanguage);
    EXPECT_NE(written.find("\"Language: pt_BR\\n\"\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"X-Language: pt_BR\\n\"\n"), std::string::npos) << written;

    // A language the plural-rules table lacks: the writer cannot make the
    // field again from the table, so the file's own is kept and written.
    for (const char *field : { "Language: an", "X-Language: an" }) {
        Catalog unknown;
        ASSERT_TRUE(loadPoText(unknown,
                               std::string("msgid \"\"\nmsgstr \"") + field
                                   + "\\nPlural-Forms: nplurals=2; plural=(n != 1);\\n\"\n",
                               options));
        EXPECT_EQ(unknown.languageCode(), zs("an")) << field;
        EXPECT_EQ(unknown.extra(zs("po-header-plural_forms")), zs("nplurals=2; plural=(n != 1);")) << field;
        const std::string out = savePoText(unknown);
        EXPECT_NE(out.find("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"), std::string::npos) << out;
    }
}

// The reader's exact-size decoding of well-formed UTF-8 agrees with the
// codec wherever it decodes, and leaves to the codec every text the codec
// finds ill-formed or cut: random texts from code points at the edges of
// each sequence length and from broken sequences of every kind.
TEST(PoReadTest, ExactUtf8DecodingAgreesWithTheCodec)
{
    static const char *const pieces[] = {
        "a", "\x7f", "\0", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80",
        "\xef\xbb\xbf", "\xef\xbf\xbd", "\xef\xbf\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf",
        "\xd0\xb6", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
        // Ill-formed: continuation bytes alone, leads too long or past the
        // range, surrogates, too long forms, and cut sequences.
        "\x80", "\xbf", "\xc0\x80", "\xc1\xbf", "\xf5\x80\x80\x80", "\xff", "\xed\xa0\x80", "\xed\xbf\xbf",
        "\xe0\x80\x80", "\xe0\x9f\xbf", "\xf0\x80\x80\x80", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80",
        "\xe2\x82", "\xf0\x9f\x98", "\xc3", "\xc3(", "\xe2(\xac",
    };
    // The first 16 pieces are the well-formed ones. A piece added to that group has to raise this
    // number, otherwise the clean rounds would not pick from the right range.
    const int valid = 16;
    const int count = int(sizeof(pieces) / sizeof(pieces[0]));
    ZvTextCodec *codec = ZvTextCodec::codecForName("UTF-8");
    ASSERT_NE(codec, nullptr);
    std::mt19937 random(1227);
    int decoded = 0, refused = 0;
    for (int round = 0; round < 20000; ++round) {
        // ASCII before the pieces moves them across the eight-byte steps,
        // and now and then across the length that is decoded on the stack.
        std::string bytes(round % 4 == 0 ? 490 + random() % 40 : random() % 12, 'x');
        const int length = int(random() % 8);
        // About half the rounds draw from the well-formed pieces alone. With up to seven pieces
        // from the full list, few texts would come out well-formed and the decoding side would
        // hardly be tested.
        const bool clean = random() % 2 == 0;
        for (int i = 0; i < length; ++i) {
            const char *piece = pieces[random() % uint(clean ? valid : count)];
            // The piece "\\0" is a single zero byte, which strlen would count as empty, so its
            // length is given as 1.
            bytes.append(piece, *piece ? std::strlen(piece) : 1);
        }
        // A new state for each round, so that invalid or pending bytes of an earlier text are not
        // counted again.
        ZvTextCodec::ConverterState state(ZvTextCodec::HeaderDone);
        const ZvString expected = codec->convertToUnicode(bytes.data(), int(bytes.size()), &state);
        // The codec's verdict is used, not the choice of pieces, because broken pieces can join
        // into something valid: the cut E2 82 followed by a lone 80 is a complete character. A
        // pending count above zero means that the text ends in the middle of a sequence.
        const bool wellFormed = state.invalidCount == 0 && state.pendingCount == 0;
        // A refused text must leave the output as it was, and this value makes a partial write
        // visible.
        ZvString text(ZvLatin1String("untouched"));
        const bool ok = poDecodeUtf8(bytes.data(), int(bytes.size()), &text);
        ASSERT_EQ(ok, wellFormed) << testing::PrintToString(bytes);
        if (ok) {
            ASSERT_EQ(text, expected) << testing::PrintToString(bytes);
            // Some rounds produce no bytes at all. They must give an empty string and not a null
            // one.
            ASSERT_FALSE(text.isNull());
            ++decoded;
        } else {
            ASSERT_EQ(text, zs("untouched"));
            ++refused;
        }
    }
    // Guards against a change to the pieces or the seed that would leave one of the two outcomes
    // almost untested.
    EXPECT_GT(decoded, 5000);
    EXPECT_GT(refused, 5000);
}

// Under UTF-8 a text that is no UTF-8 fails the load, naming the line that
// holds the bad bytes (or the entry's first line when escapes make them);
// everything around it is still read.
TEST(PoReadTest, InvalidUtf8)
{
    const std::string latin1Header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n";
    const struct
    {
        std::string po;
        const char *errors;
        int messages;
    } cases[] = {
        { std::string(header) + "msgid \"bad \xff\xfe utf8\"\nmsgstr \"x\"\n",
          "PO-format error in line 5: invalid UTF-8 sequence\n", 1 },
        { std::string(header) + "msgid \"a\"\nmsgstr \"\"\n\"ok\"\n\"\xc3(\"\n\nmsgid \"b\"\nmsgstr \"c\"\n",
          "PO-format error in line 8: invalid UTF-8 sequence\n", 2 },
        { std::string(header) + "# note \xe4\nmsgid \"a\"\nmsgstr \"b\"\n",
          "PO-format error in line 5: invalid UTF-8 sequence\n", 1 },
        { std::string(header) + "#: f\xff.cpp:3\nmsgid \"a\"\nmsgstr \"b\"\n",
          "PO-format error in line 5: invalid UTF-8 sequence\n", 1 },
        // Made by escapes: the entry's first line.
        { std::string(header) + "#. auto\nmsgid \"a\\xff\"\nmsgstr \"b\"\n",
          "PO-format error in line 5: invalid UTF-8 sequence\n", 1 },
        // A sequence cut off at the end of its text.
        { std::string(header) + "msgid \"a\"\nmsgstr \"b\\303\"\n", "PO-format error in line 5: invalid UTF-8 sequence\n",
          1 },
        { "msgid \"\"\nmsgstr \"Last-Translator: J\xfcrgen\\n\"\n", "PO-format error in line 2: invalid UTF-8 sequence\n",
          0 },
        { std::string(header) + "msgid \"a\"\nmsgid_plural \"\xff\"\nmsgstr[0] \"b\"\nmsgstr[1] \"c\"\n",
          "PO-format error in line 6: invalid UTF-8 sequence\n", 1 },
        // Valid: a sequence split over two continuation lines, and Latin-1.
        { std::string(header) + "msgid \"a\"\nmsgstr \"\xc3\"\n\"\xa4\"\n", "", 1 },
        { latin1Header + "# J\xfcrgen\nmsgid \"\xff\"\nmsgstr \"\xe4\"\n", "", 1 },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        // The load has to succeed exactly when no error text is expected.
        EXPECT_EQ(loadPoText(catalog, c.po, options), *c.errors == '\0') << c.po;
        EXPECT_EQ(errorText(options), c.errors) << c.po;
        EXPECT_EQ(catalog.messageCount(), c.messages) << c.po;
    }

    Catalog split;
    ConversionOptions options;
    ASSERT_TRUE(loadPoText(split, std::string(header) + "msgid \"a\"\nmsgstr \"\xc3\"\n\"\xa4\"\n", options));
    // The continuation lines are joined as bytes before decoding: C3 from one line and A4 from the
    // next make one character.
    EXPECT_EQ(str(split.message(0).translation()), "\xc3\xa4");
}

TEST(PoReadTest, Contexts)
{
    // The context is split off the msgctxt only when the header says X-Vela-Contexts: true. Then
    // the tilde escapes are also undone in a text without a splitting bar, so "x~|y" becomes
    // "x|y". With "false" or without the field the msgctxt is taken as it stands.
    const struct
    {
        const char *contextsHeader;
        const char *msgctxt;
        const char *context;
        const char *comment;
    } cases[] = {
        { "", "a|b", "", "a|b" },
        { "X-Vela-Contexts: true\\n", "a|b", "a", "b" },
        { "X-Vela-Contexts: true\\n", "x~|y", "", "x|y" },
        { "X-Vela-Contexts: false\\n", "x~|y", "", "x~|y" },
    };
    for (const auto &c : cases) {
        const std::string po = std::string("msgid \"\"\nmsgstr \"") + c.contextsHeader + "\"\n\nmsgctxt \"" + c.msgctxt
                               + "\"\nmsgid \"s\"\nmsgstr \"t\"\n";
        Catalog catalog;
        ConversionOptions options;
        ASSERT_TRUE(loadPoText(catalog, po, options)) << po << errorText(options);
        ASSERT_EQ(catalog.messageCount(), 1);
        EXPECT_EQ(str(catalog.message(0).context()), c.context) << po;
        EXPECT_EQ(str(catalog.message(0).comment()), c.comment) << po;
    }
}

// Only the lines of this load count: an earlier warning must not fail it.
TEST(PoReadTest, EarlierErrorsDoNotFailTheLoad)
{
    Catalog catalog;
    ConversionOptions options;
    options.appendError(zs("Warning: ignoring <defaultcodec> element"));
    EXPECT_TRUE(loadPoText(catalog, std::string(header) + "msgid \"a\"\nmsgstr \"b\"\n", options));
    // The earlier line is still there and nothing was added to it, so callers can collect the
    // messages of several steps in one options object.
    EXPECT_EQ(options.errors.size(), 1);
}

TEST(PoWriteTest, HeaderAndEntries)
{
    Catalog catalog;
    catalog.setLanguageCode(zs("ru_RU"));
    catalog.setSourceLanguageCode(zs("en"));
    CatalogMessage finished = makeMessage("C", "Open %1", "D|E", "a.cpp", 3);
    finished.setTranslation(zs("Open"));
    finished.setType(CatalogMessage::Finished);
    catalog.append(finished);
    CatalogMessage unfinished = makeMessage("", "plain");
    // The message keeps its unfinished type although it has a translation, and that combination is
    // what gives the fuzzy flag in the output.
    unfinished.setTranslation(zs("x"));
    unfinished.setComment(zs("c~m"));
    catalog.append(unfinished);
    CatalogMessage empty = makeMessage("", "untranslated");
    empty.setExtra(zs("po-flags"), zs("c-format, no-wrap"));
    catalog.append(empty);
    const std::string out = savePoText(catalog);
    // The language brings its plural rule from the table. The context C and the comment D|E are
    // joined with a bare bar, and the bar inside the comment is escaped, giving "C|D~|E". The
    // message without a context gets its escapes too, "c~~m", because the reader undoes them
    // throughout a file that has the X-Vela-Contexts field.
    EXPECT_EQ(out, "msgid \"\"\nmsgstr \"\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                   "\"Content-Transfer-Encoding: 8bit\\n\"\n"
                   "\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                   "(n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n"
                   "\"X-Language: ru_RU\\n\"\n\"X-Source-Language: en\\n\"\n\"X-Vela-Contexts: true\\n\"\n\"\"\n"
                   "\n#: a.cpp:3\n#, vela-format\nmsgctxt \"C|D~|E\"\nmsgid \"Open %1\"\nmsgstr \"Open\"\n"
                   "\n#, fuzzy\nmsgctxt \"c~~m\"\nmsgid \"plain\"\nmsgstr \"x\"\n"
                   "\n#, c-format, no-wrap\nmsgid \"untranslated\"\nmsgstr \"\"\n");
    expectMsgfmtAccepts(out);

    // Reading the text back shows that the escapes are undone and that fuzzy turns into Unfinished
    // again.
    Catalog back;
    ConversionOptions options;
    ASSERT_TRUE(loadPoText(back, out, options)) << errorText(options);
    ASSERT_EQ(back.messageCount(), 3);
    EXPECT_EQ(str(back.message(0).context()), "C");
    EXPECT_EQ(str(back.message(0).comment()), "D|E");
    EXPECT_EQ(str(back.message(1).comment()), "c~m");
    EXPECT_EQ(back.message(1).type(), CatalogMessage::Unfinished);
    EXPECT_EQ(str(back.languageCode()), "ru_RU");
}

TEST(PoWriteTest, FlagsReferencesAndPrevious)
{
    // The vela-format flag is added for a place marker such as %1 or %n, also with a digit outside
    // ASCII (D9 A3 is U+0663), but not for a bare percent sign. A format flag that is already
    // stored replaces it. The obsolete message with a translation is written as fuzzy, since
    // without the flag it would be read back as Vanished.
    const struct
    {
        const char *source;
        const char *flags; // "po-flags" or null
        CatalogMessage::Type type;
        const char *translation;
        const char *expectedFlags; // the "#, " line or ""
    } cases[] = {
        { "%1 x", nullptr, CatalogMessage::Unfinished, "", "#, vela-format\n" },
        { "%n x", nullptr, CatalogMessage::Unfinished, "t", "#, fuzzy, vela-format\n" },
        { "%\xd9\xa3 x", nullptr, CatalogMessage::Finished, "t", "#, vela-format\n" },
        { "%1 x", "c-format", CatalogMessage::Finished, "t", "#, c-format\n" },
        { "100%", nullptr, CatalogMessage::Obsolete, "t", "#, fuzzy\n" },
        { "x", nullptr, CatalogMessage::Vanished, "t", "" },
        { "x", "range: 0..9", CatalogMessage::Finished, "t", "#, range: 0..9\n" },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        CatalogMessage message(ZvString(), ZvString::fromUtf8(c.source), ZvString(), ZvString(), ZvString(), -1,
                               ZvStringList{ zs(c.translation) }, c.type);
        if (c.flags)
            message.setExtra(zs("po-flags"), zs(c.flags));
        catalog.append(message);
        const std::string out = savePoText(catalog);
        const size_t flags = out.find("\n#, ");
        // The search finds the line feed before the flags line. The piece starts one behind it,
        // and the length, counted from that line feed, takes in the one that ends the line.
        const std::string flagsLine = flags == std::string::npos ? "" : out.substr(flags + 1, out.find('\n', flags + 1) - flags);
        EXPECT_EQ(flagsLine, c.expectedFlags) << c.source;
        if (c.type != CatalogMessage::Obsolete && c.type != CatalogMessage::Vanished)
            expectMsgfmtAccepts(out);
    }

    Catalog catalog;
    CatalogMessage message = makeMessage("", "new", "", "src/a-rather-long-directory-name/file.cpp", 1);
    for (int line = 2; line <= 6; ++line)
        message.addReference(zs("src/a-rather-long-directory-name/file.cpp"), line * 100);
    // Follows the last reference on its line, as there is still room for it. References that could
    // not be read on loading come back this way.
    message.setExtra(zs("po-references"), zs("odd"));
    message.setOldSourceText(zs("old"));
    message.setOldComment(zs("old|c"));
    message.setExtra(zs("po-old_msgid_plural"), zs("olds"));
    message.setTranslatorComment(zs("t1\nt2"));
    message.setExtraComment(zs("e"));
    message.setId(zs("my.id"));
    catalog.append(message);
    // For a vanished message the previous source text gets the prefix "#~|", and the entry itself
    // "#~ ".
    CatalogMessage gone = makeMessage("", "gone");
    gone.setOldSourceText(zs("was"));
    gone.setTranslation(zs("weg"));
    gone.setType(CatalogMessage::Vanished);
    catalog.append(gone);
    // A reference longer than the line width is not broken, since half a file name could not be
    // read back.
    CatalogMessage longName = makeMessage("", "n", "", (std::string(90, 'd') + ".cpp").c_str(), 7);
    catalog.append(longName);
    const std::string out = savePoText(catalog);
    const std::string expected =
        "\n\n# t1\n# t2\n#. e\n#. ts-id my.id\n"
        "#: src/a-rather-long-directory-name/file.cpp:1\n"
        "#: src/a-rather-long-directory-name/file.cpp:200\n"
        "#: src/a-rather-long-directory-name/file.cpp:300\n"
        "#: src/a-rather-long-directory-name/file.cpp:400\n"
        "#: src/a-rather-long-directory-name/file.cpp:500\n"
        "#: src/a-rather-long-directory-name/file.cpp:600 odd\n"
        "#| msgctxt \"old|c\"\n#| msgid \"old\"\n#| msgid_plural \"olds\"\nmsgid \"new\"\nmsgstr \"\"\n"
        "\n#~| msgid \"was\"\n#~ msgid \"gone\"\n#~ msgstr \"weg\"\n"
        "\n#: " + std::string(90, 'd') + ".cpp:7\nmsgid \"n\"\nmsgstr \"\"\n";
    // The comparison starts at the first blank line, which leaves the header out; other tests
    // cover it.
    EXPECT_EQ(out.substr(out.find("\n\n")), expected);
    expectMsgfmtAccepts(out);
}

TEST(PoWriteTest, PluralFormsKeptFromTheExtras)
{
    Catalog catalog;
    ConversionOptions options;
    const std::string po = "msgid \"\"\nmsgstr \"\"\n\"MIME-Version: 1.0\\n\"\n"
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n"
                           "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\"\"\n\n"
                           "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"eins\"\nmsgstr[1] \"viele\"\n";
    ASSERT_TRUE(loadPoText(catalog, po, options)) << errorText(options);
    // The fields stand as the writer would order them, so no list of names is recorded, and the
    // plural rule alone is kept as an extra. No language is set, so the table cannot supply a rule
    // here.
    EXPECT_FALSE(catalog.hasExtra(zs("po-headers")));
    const std::string out = savePoText(catalog);
    EXPECT_EQ(out, po);
    expectMsgfmtAccepts(out);

    // Any spelling of the field counts as listed.
    Catalog lower;
    ASSERT_TRUE(loadPoText(lower, "msgid \"\"\nmsgstr \"Project-Id-Version: x\\nplural-forms: nplurals=1; plural=0;\\n\"\n",
                           options));
    const std::string lowerOut = savePoText(lower);
    // The field was given in lower case. The writer must recognise it as the plural rule and not
    // add a second one in its own spelling.
    EXPECT_EQ(lowerOut.find("Plural-Forms"), std::string::npos) << lowerOut;
    EXPECT_NE(lowerOut.find("\"plural-forms: nplurals=1; plural=0;\\n\""), std::string::npos) << lowerOut;

    // A plural message without translations still gets its msgstr[0].
    Catalog bare;
    CatalogMessage plural = makeMessage("", "%n one");
    plural.setPlural(true);
    bare.append(plural);
    const std::string bareOut = savePoText(bare);
    // Nothing gave this message a separate plural text, so the source text is written for
    // msgid_plural as well.
    EXPECT_NE(bareOut.find("msgid_plural \"%n one\"\nmsgstr[0] \"\"\n"), std::string::npos);
    Catalog back;
    ASSERT_TRUE(loadPoText(back, bareOut, options));
    EXPECT_EQ(back.messageCount(), 1);
}

// An id or flags value with a line feed would put a line of its own into the
// file: the save is refused instead.
TEST(PoWriteTest, LineBreakInCommentLineRefused)
{
    // Two cases hold a line feed, in the id and in the flags. The third holds a carriage return,
    // which does not end a PO line and is accepted.
    const struct
    {
        const char *id;
        const char *flags;
    } cases[] = { { "a\nmsgid \"x\"", nullptr }, { "", "c-format\nmsgid \"x\"" }, { "a\rb", nullptr } };
    for (const auto &c : cases) {
        Catalog catalog;
        CatalogMessage message = makeMessage("", "src");
        if (*c.id)
            message.setId(zs(c.id));
        if (c.flags)
            message.setExtra(zs("po-flags"), zs(c.flags));
        catalog.append(message);
        ConversionOptions options;
        bool ok = false;
        const std::string out = saveBytes(savePo, catalog, options, &ok);
        // Flags are given in a single case, and that one has a line feed, so testing the pointer
        // is enough.
        const bool hasLineFeed = std::string(c.id).find('\n') != std::string::npos || c.flags;
        EXPECT_EQ(ok, !hasLineFeed) << c.id;
        if (hasLineFeed)
            EXPECT_NE(errorText(options).find("A line break cannot be written in a PO comment line: message '"),
                      std::string::npos)
                << errorText(options);
        else
            expectMsgfmtAccepts(out);
    }
}

TEST(PoWriteTest, TemplateDropsTranslations)
{
    Catalog catalog;
    CatalogMessage message = makeMessage("", "a");
    message.setTranslation(zs("b"));
    message.setType(CatalogMessage::Finished);
    catalog.append(message);
    // Has a translation but stays unfinished, which would be written as fuzzy in a PO file. The
    // template must drop the flag along with the text.
    CatalogMessage fuzzy = makeMessage("", "c");
    fuzzy.setTranslation(zs("d"));
    catalog.append(fuzzy);
    ConversionOptions options;
    bool ok = false;
    const std::string pot = saveBytes(savePot, catalog, options, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(pot.find("fuzzy"), std::string::npos);
    EXPECT_EQ(pot.substr(pot.find("\n\n")), "\n\nmsgid \"a\"\nmsgstr \"\"\n\nmsgid \"c\"\nmsgstr \"\"\n");
    // Saving a template works from a const catalog, and the translations in it are still there
    // afterwards.
    EXPECT_EQ(catalog.message(0).translation(), zs("b"));
    expectMsgfmtAccepts(pot);
}

// The TS fixture as PO and POT; what is written reads back to the same PO.
TEST(PoGoldenTest, RichCatalog)
{
    ConversionOptions options;
    Catalog catalog;
    ASSERT_TRUE(loadBytes(loadTs, catalog, readAll(formattest::goldenPath("rich-absolute.ts")), options));
    const std::string po = savePoText(catalog);
    EXPECT_EQ(po, golden("rich.po", po));
    expectMsgfmtAccepts(po);
    bool ok = false;
    const std::string pot = saveBytes(savePot, catalog, options, &ok);
    EXPECT_EQ(pot, golden("rich.pot", pot));
    expectMsgfmtAccepts(pot);

    Catalog back;
    ASSERT_TRUE(loadPoText(back, po, options)) << errorText(options);
    // Writing, reading and writing again must give the same text, so a loaded file does not drift
    // when it is saved without changes.
    EXPECT_EQ(savePoText(back), po);
}

// A hand-written PO with what only PO has (header order and comment, flags,
// odd references, obsolete entries) is written back byte for byte.
TEST(PoGoldenTest, PoOnlyFeaturesSurvive)
{
    const std::string input = readAll(formattest::goldenPath("gettext-input.po"));
    ASSERT_FALSE(input.empty());
    Catalog catalog;
    ConversionOptions options;
    ASSERT_TRUE(loadPoText(catalog, input, options)) << errorText(options);
    const std::string out = savePoText(catalog);
    EXPECT_EQ(out, golden("gettext-output.po", out));
    expectMsgfmtAccepts(out);

    // PO -> TS -> PO keeps all but the header fields and flags TS cannot hold.
    bool ok = false;
    const std::string ts = saveBytes(saveTs, catalog, options, &ok);
    ASSERT_TRUE(ok) << errorText(options);
    Catalog fromTs;
    ASSERT_TRUE(loadBytes(loadTs, fromTs, ts, options)) << errorText(options);
    // The loop below reads both catalogs with one index, so the counts have to be equal first.
    ASSERT_EQ(fromTs.messageCount(), catalog.messageCount());
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &a = catalog.message(i);
        const CatalogMessage &b = fromTs.message(i);
        EXPECT_EQ(a.sourceText(), b.sourceText()) << i;
        EXPECT_EQ(a.context(), b.context()) << i;
        EXPECT_EQ(a.comment(), b.comment()) << i;
        EXPECT_EQ(a.translations(), b.translations()) << i;
        // Extras carry what PO has and the message has no field for, such as flags and unread
        // references. Comparing them shows that TS passes them through.
        EXPECT_EQ(a.extras(), b.extras()) << i;
        EXPECT_EQ(a.isPlural(), b.isPlural()) << i;
        EXPECT_EQ(a.allReferences(), b.allReferences()) << i;
        // TS leaves out obsolete messages without translation.
        EXPECT_EQ(a.type(), b.type()) << i;
    }
    const std::string again = savePoText(fromTs);
    // The entries are compared from the first blank line on, because the header fields are not
    // fully kept in TS.
    EXPECT_EQ(again.substr(again.find("\n\n")), out.substr(out.find("\n\n")));
}

} // namespace

namespace {

// The header fields of a PO text written by msgunfmt, one "name: value"
// each, and the entries after the header as they are.
void splitUnpacked(const std::string &po, std::vector<std::string> *fields, std::string *entries)
{
    // The first blank line ends the header entry. The entries keep that line break at their start,
    // and a text that is just a header gives no entries.
    const size_t end = po.find("\n\n");
    const std::string header = po.substr(0, end);
    *entries = end == std::string::npos ? std::string() : po.substr(end);
    std::string joined;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) {
        // Takes the continuation lines, without their quotes. The lines that begin with msgid or
        // msgstr do not start with a quote and drop out.
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            joined += line.substr(1, line.size() - 2);
    }
    for (size_t at = 0; at < joined.size();) {
        // Looks for the two characters backslash and n, as the header is still in its escaped
        // form. From "A: 1\\nB: 2\\n" come the fields "A: 1" and "B: 2"; skipping both characters
        // each time lands exactly on the end, so no empty field follows.
        const size_t next = joined.find("\\n", at);
        fields->push_back(joined.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next == std::string::npos ? joined.size() : next + 2;
    }
}

// The machine's compiled catalogs, sorted by path.
std::vector<std::string> machineCatalogs()
{
    std::vector<std::string> files;
    std::error_code error;
    // The error code takes the place of exceptions: if the directory is missing, the loop does not
    // start and the list is empty, which makes the callers skip.
    for (std::filesystem::recursive_directory_iterator it("/usr/share/locale", error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".mo")
            files.push_back(it->path().string());
    }
    // Directory order is not specified. Sorting makes the sample the same from run to run on one
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

// msgunfmt, the PO loader and writer, msgfmt and msgunfmt again give the
// entries byte for byte and the header fields of the original (the entries
// only where the language's table has the file's number of forms).
TEST(PoDifferentialTest, MachineCatalogs)
{
    // With this variable set the whole machine is checked instead of the first few catalogs. The
    // sample counts catalogs that were unpacked and are UTF-8, including those whose header is
    // then refused.
    const bool all = std::getenv("VELA_PO_DIFFERENTIAL_ALL") != nullptr;
    const size_t sample = 12;
    // Apart per process: the on-demand run may go beside the suite.
    const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "-";
    const std::string unpacked = dir + "po-diff-a.po";
    const std::string rewritten = dir + "po-diff-b.po";
    const std::string packed = dir + "po-diff-b.mo";
    const std::string again = dir + "po-diff-c.po";
    size_t checked = 0;
    size_t refused = 0;
    size_t reshapedCount = 0;
    size_t reshapedRefused = 0;
    for (const std::string &mo : machineCatalogs()) {
        if (!all && checked == sample)
            break;
        // If msgunfmt is missing, this fails for each catalog, none is counted, and the test ends
        // as skipped.
        if (runProgram({ "msgunfmt", "-o", unpacked, mo }) != 0)
            continue;
        const std::string original = readAll(unpacked);
        if (original.find("charset=UTF-8\\n") == std::string::npos)
            continue;
        ++checked;
        Catalog catalog;
        ConversionOptions options;
        if (!loadPoText(catalog, original, options)) {
            // Merged headers hold lines without a colon, which the reader refuses.
            // and a transfer encoding other than "8bit" ends the load.
            bool headerOnly = true;
            for (const ZvString &error : options.errors)
                headerOnly = headerOnly
                             && (error.startsWith(zs("Unexpected PO header format '"))
                                 || error.startsWith(zs("Unexpected Content-Transfer-Encoding '")));
            if (headerOnly) {
                ++refused;
                continue;
            }
            ADD_FAILURE() << mo << "\n" << errorText(options);
            continue;
        }
        // As the programs do: where the language's table counts other forms
        // than the file, the table's count holds, and the entries change.
        Catalog normalized = catalog;
        ConversionOptions normalizeOptions;
        normalized.normalizeTranslations(normalizeOptions);
        bool reshaped = false;
        // One message with a different number of forms marks the whole catalog as reshaped. The
        // comparison needs the untouched catalog, which is why the normalising is done on a copy.
        for (int i = 0; i < catalog.messageCount(); ++i)
            reshaped = reshaped || normalized.message(i).translations().size() != catalog.message(i).translations().size();
        reshapedCount += reshaped;
        const std::string po = savePoText(normalized);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before msgfmt opens it.
        std::ofstream(rewritten, std::ios::binary) << po;
        std::string errors;
        // Checked as strictly as the original passes: some ship with too few plural forms.
        // Forms cut or added to the table's count need not pass the checks
        // the file's own did (a language the table lacks keeps one form, an
        // added empty form lacks the msgid's closing line feed).
        const bool strict = !reshaped && runProgram({ "msgfmt", "-c", "-o", "/dev/null", unpacked }) == 0;
        // Without the strict checks msgfmt still has to parse and pack the file. The second
        // command runs only if the first succeeded, so a packed file left from the catalog before
        // is not unpacked by mistake.
        if (runProgram({ "msgfmt", strict ? "-c" : "-v", "-o", packed, rewritten }, &errors) != 0
            || runProgram({ "msgunfmt", "-o", again, packed }) != 0) {
            if (reshaped) {
                ++reshapedRefused;
                continue;
            }
            ADD_FAILURE() << mo << "\n" << errors;
            continue;
        }

        std::vector<std::string> originalFields, finalFields;
        std::string originalEntries, finalEntries;
        splitUnpacked(original, &originalFields, &originalEntries);
        splitUnpacked(readAll(again), &finalFields, &finalEntries);
        // Reshaped entries differ from the original by design, so just the header is compared for
        // them.
        if (!reshaped) {
            EXPECT_EQ(finalEntries, originalEntries) << mo;
        }
        // A name given twice keeps its last value: the catalog holds one.
        const auto byName = [](const std::vector<std::string> &fields) {
            std::map<std::string, std::string> result;
            for (const std::string &field : fields) {
                const size_t colon = field.find(':');
                if (colon == std::string::npos)
                    continue;
                // The reader trims names and values; msgfmt leaves out the
                // template's date.
                const auto trimmed = [](std::string text) {
                    // Works for a blank text too: nothing is found, so the first erase removes the
                    // rest of the string, and in the second the "not found" value plus one wraps
                    // to 0.
                    text.erase(0, text.find_first_not_of(" \t"));
                    text.erase(text.find_last_not_of(" \t") + 1);
                    return text;
                };
                const std::string name = trimmed(field.substr(0, colon));
                if (name != "POT-Creation-Date")
                    result[name] = trimmed(field.substr(colon + 1));
            }
            return result;
        };
        const std::map<std::string, std::string> before = byName(originalFields);
        const std::map<std::string, std::string> after = byName(finalFields);
        // The language: X-Language, or gettext's Language without it.
        const bool hasLanguage = before.count("X-Language") || (before.count("Language") && !before.at("Language").empty());
        // First direction: a field of the original must come back with the same value, apart from
        // the plural rule in the cases named below.
        for (const auto &[name, value] : before) {
            // The file's plural rule is kept as it is, but where the forms
            // do not follow it: no language (one form is kept) or a value
            // that counts no forms (the table's count holds).
            if (ZvString::fromUtf8(name.c_str()).toLower() == zs("plural-forms")
                && (!hasLanguage || pluralFormCount(ZvString::fromUtf8(value.c_str())) < 0))
                continue;
            const auto it = after.find(name);
            EXPECT_TRUE(it != after.end() && it->second == value) << mo << ": " << name << ": " << value;
        }
        // Other direction: a field that the original did not have must be one that the writer adds
        // on its own.
        for (const auto &[name, value] : after) {
            // A known language brings its plural rule along; one named by
            // Language only is written as X-Language too.
            const bool added = name == "MIME-Version" || name == "Content-Type" || name == "Content-Transfer-Encoding"
                               || (name == "Plural-Forms" && hasLanguage) || (name == "X-Language" && hasLanguage);
            EXPECT_TRUE(added || before.count(name)) << mo << ": " << name << ": " << value;
        }
    }
    for (const std::string &file : { unpacked, rewritten, packed, again })
        ::unlink(file.c_str());
    // A machine without such catalogs, or without msgunfmt, says nothing about the code, so the
    // test is skipped and not failed.
    if (checked == 0)
        GTEST_SKIP() << "no UTF-8 catalogs under /usr/share/locale";
    std::printf("%zu UTF-8 catalogs checked, %zu with merged headers refused, %zu with the forms of the language's "
                "table (%zu of them refused by msgfmt)\n",
                checked, refused, reshapedCount, reshapedRefused);
}

// Every plural lookup of n = 0 to 200 in the compact catalog made from a
// machine catalog (msgunfmt, the PO loader, the programs' normalising and
// the ZVM writer, read by the run-time translator) gives the form Python's
// gettext module gives from the catalog itself. Where the table's rule
// cannot place a message's forms (with a warning) or msgfmt kept an empty
// form, the lookup may give the source text instead, never another form.
TEST(ZvmDifferentialTest, MachinePluralLookups)
{
    const bool all = std::getenv("VELA_PO_DIFFERENTIAL_ALL") != nullptr;
    const size_t sample = 40;
    const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "-";
    const std::string unpacked = dir + "zvm-diff.po";
    const std::string zvm = dir + "zvm-diff.zvm";
    const std::string lookups = dir + "zvm-diff.txt";
    const std::string script = dir + "zvm-diff.py";
    // The script reads one lookup per line: comment, source, unplaced mark, n and result. Texts
    // are hex with an "x" in front, so an empty one is still a field when the line is split, and
    // "-" stands for a null result. It builds the key as gettext does, with \\x04 between context
    // and source. A difference is excused when the source text or nothing was returned and the
    // message was unplaced or its expected form is empty. Up to five differences are printed, and
    // the exit status tells whether there were any.
    std::ofstream(script) << "import gettext, sys\n"
                             "t = gettext.GNUTranslations(open(sys.argv[1], 'rb'))\n"
                             "bad = 0\n"
                             "for line in open(sys.argv[2]):\n"
                             "    comment, source, unplaced, n, value = line.split()\n"
                             "    comment = bytes.fromhex(comment[1:]).decode()\n"
                             "    source = bytes.fromhex(source[1:]).decode()\n"
                             "    n = int(n)\n"
                             "    key = comment + '\\x04' + source if comment else source\n"
                             // Python's module leaves out the texts with system-dependent
                             // directives (%<PRIuMAX>) that C's gettext expands.
                             "    if (key, 0) not in t._catalog:\n"
                             "        continue\n"
                             "    expected = t._catalog.get((key, t.plural(n)))\n"
                             "    ours = None if value == '-' else bytes.fromhex(value[1:]).decode()\n"
                             "    fallback = ours is None or ours == source\n"
                             "    if ours != expected and not (fallback and (unplaced == '1' or expected == '')):\n"
                             "        bad += 1\n"
                             "        if bad <= 5:\n"
                             "            print('%r n=%d: %r, not %r' % (key, n, ours, expected), file=sys.stderr)\n"
                             "sys.exit(1 if bad else 0)\n";
    size_t checked = 0;
    size_t messages = 0;
    size_t unplacedMessages = 0;
    size_t withoutRule = 0;
    for (const std::string &mo : machineCatalogs()) {
        if (!all && checked == sample)
            break;
        if (runProgram({ "msgunfmt", "-o", unpacked, mo }) != 0)
            continue;
        const std::string original = readAll(unpacked);
        // A catalog without a second plural form has nothing to compare here and does not use up
        // the sample.
        if (original.find("charset=UTF-8\\n") == std::string::npos || original.find("msgstr[1]") == std::string::npos)
            continue;
        Catalog catalog;
        ConversionOptions options;
        if (!loadPoText(catalog, original, options))
            continue; // refused headers: the PO differential above tells them apart
        // A language the table lacks, counted as no row counts: the compact
        // catalog has no rule to pick its forms by.
        ZvLocale::Language language;
        ZvLocale::Country country;
        Catalog::languageAndCountry(catalog.languageCode(), &language, &country);
        // Just receives the converted rule; what matters is whether the conversion works. A
        // catalog is left out when it names no language, or when the table has no row for the
        // language and the rule stated in the file cannot be turned into byte code.
        ZvByteArray code;
        // No language at all: the programs keep one form, and say so.
        if (catalog.languageCode().isEmpty()
            || ((language == ZvLocale::C || !lookupPluralRules(language, country))
                && !byteCodeForGettextRule(catalog.statedPluralRule(), &code))) {
            ++withoutRule;
            continue;
        }
        // Counted after the checks above, so the sample of 40 consists of catalogs that are really
        // compared.
        ++checked;
        catalog.normalizeTranslations(options);
        ConversionOptions saveOptions;
        ASSERT_TRUE(catalog.save(ZvString::fromLocal8Bit(zvm.c_str()), saveOptions, zs("zvm"))) << mo;
        // The table's forms are adopted on a second copy, just to learn which messages lose their
        // Finished type by it. Those are the ones whose forms could not be placed; the saved file
        // comes from the other catalog.
        Catalog placed = catalog;
        ConversionOptions placeOptions;
        placed.adoptTablePluralForms(placeOptions);

        ZvTranslator translator;
        ASSERT_TRUE(translator.load(ZvString::fromLocal8Bit(zvm.c_str()))) << mo;
        // Lower-case digits without spaces, as bytes.fromhex takes them. Reading the bytes as
        // unsigned keeps the shifted value between 0 and 15, inside the digit table.
        const auto hex = [](const std::string &bytes) {
            static const char digits[] = "0123456789abcdef";
            std::string out;
            for (unsigned char c : bytes) {
                out += digits[c >> 4];
                out += digits[c & 15];
            }
            return out;
        };
        std::ofstream out(lookups, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < catalog.messageCount(); ++i) {
            const CatalogMessage &message = catalog.message(i);
            // Unfinished messages are left out, so the comparison covers just what the catalog
            // offers as a final translation.
            if (!message.isPlural() || message.type() != CatalogMessage::Finished)
                continue;
            ++messages;
            const bool unplaced = placed.message(i).type() != CatalogMessage::Finished;
            unplacedMessages += unplaced;
            const std::string source = str(message.sourceText());
            const std::string comment = str(message.comment());
            // Going past 100 shows whether rules that use n%100 repeat correctly: 111 must be
            // treated like 11, not like 1.
            for (int n = 0; n <= 200; ++n) {
                const ZvString found = translator.translate("", source.c_str(), comment.c_str(), n);
                // For an empty comment, the source "a", n=2 and the result "b", the line reads "x
                // x61 0 2 x62".
                out << "x" + hex(comment) << " x" + hex(source) << (unplaced ? " 1 " : " 0 ") << n << " "
                    << (found.isNull() ? std::string("-") : "x" + hex(str(found))) << "\n";
            }
        }
        // The script opens this file next, so the buffered lines must be on disk by then.
        out.close();
        std::string report;
        const int status = runProgram({ "/usr/bin/python3", script, mo, lookups }, &report);
        EXPECT_EQ(status, 0) << mo << "\n" << report;
    }
    for (const std::string &file : { unpacked, zvm, lookups, script })
        ::unlink(file.c_str());
    if (checked == 0)
        GTEST_SKIP() << "no UTF-8 catalogs with plural forms under /usr/share/locale";
    std::printf("%zu catalogs, %zu plural messages compared for n = 0..200; %zu left unfinished for forms "
                "their rule could not place; %zu catalogs without a language or a rule of the table left out\n",
                checked, messages, unplacedMessages, withoutRule);
}

} // namespace
