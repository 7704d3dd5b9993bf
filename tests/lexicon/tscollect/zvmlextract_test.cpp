// The declarative and script extractor: messages and meta data from small
// documents and scripts, its diagnostics, and the printed form of parse
// errors.
#include "../shared/lexicontestutil.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "parsererrortext.h"
#include "scanners.h"
#include "statementbounds.h"
#include "trfunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ZvmlJS::Diagnostic diagnosticAt(int kind, const char *message, int line, int column)
{
    ZvmlJS::Diagnostic diagnostic;
    diagnostic.kind = kind;
    diagnostic.message = ZvString::fromUtf8(message);
    diagnostic.location = ZvmlJS::SourceLocation(0, 1, std::uint32_t(line), std::uint32_t(column));
    return diagnostic;
}

struct ErrorTextCase
{
    const char *code;
    int kind;
    int line;
    int column;
    const char *expected;
};

TEST(ParserErrorText, Table)
{
    const ErrorTextCase cases[] = {
        // The caret keeps white-space units and blanks the others.
        { "var a = 1;\n\tx y;\n", 2, 2, 4, "f.js:2:4: error: M\n\tx y;\n\t  ^\n" },
        { "abc", 2, 1, 1, "f.js:1:1: error: M\nabc\n^\n" },
        // A column past the line's end stops at the line's length.
        { "ab", 2, 1, 9, "f.js:1:9: error: M\nab\n  ^\n" },
        // Line 0 reads the first line; a column below 1 gives no padding.
        { "first\nsecond", 2, 0, 0, "f.js:0:0: error: M\nfirst\n^\n" },
        // The extra line after the code holds a line feed.
        { "a\n", 2, 3, 1, "f.js:3:1: error: M\n\n\n^\n" },
        // Beyond the lines (and the extra one) the source line is empty.
        { "a", 2, 7, 3, "f.js:7:3: error: M\n\n^\n" },
        // Warnings are left out.
        { "a", 1, 1, 1, "" },
    };
    for (const ErrorTextCase &c : cases) {
        ZvList<ZvmlJS::Diagnostic> diagnostics;
        diagnostics.append(diagnosticAt(c.kind, "M", c.line, c.column));
        EXPECT_EQ(str(parserErrorText(ZvLatin1String("f.js"), ZvString::fromUtf8(c.code), diagnostics)),
                  c.expected)
            << c.code << " " << c.line << ":" << c.column;
    }
}

TEST(ParserErrorText, ErrorsInOrderWithoutWarnings)
{
    ZvList<ZvmlJS::Diagnostic> diagnostics;
    diagnostics.append(diagnosticAt(2, "first", 2, 2));
    diagnostics.append(diagnosticAt(1, "warned", 1, 1));
    diagnostics.append(diagnosticAt(2, "second", 1, 3));
    EXPECT_EQ(str(parserErrorText(ZvLatin1String("u.zvml"), ZvLatin1String("abc\n de"), diagnostics)),
              "u.zvml:2:2: error: first\n de\n ^\nu.zvml:1:3: error: second\nabc\n  ^\n");
}

struct ExtractCase
{
    const char *fileName; // ".zvml" parses as a document, anything else as a script
    std::string code;
    // Per message "context|source|comment|extra|id|line", with "p|" before the
    // line when plural, "F|" for a finished message and "x:key=value|" extras.
    std::string messages;
    std::string err;
};

std::string dumpMessages(const Catalog &catalog)
{
    std::string dump;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &m = catalog.message(i);
        dump += str(m.context()) + "|" + str(m.sourceText()) + "|" + str(m.comment()) + "|" + str(m.extraComment())
            + "|" + str(m.id()) + "|";
        const ZvStringHash extras = m.extras();
        for (auto it = extras.begin(); it != extras.end(); ++it)
            dump += "x:" + str(it.key()) + "=" + str(it.value()) + "|";
        if (m.isPlural())
            dump += "p|";
        if (m.type() == CatalogMessage::Finished)
            dump += "F|";
        dump += std::to_string(m.lineNumber()) + "\n";
    }
    return dump;
}

void runCase(const ExtractCase &c)
{
    Catalog catalog;
    ConversionOptions options;
    const ZvString fileName = ZvLatin1String(c.fileName);
    testing::internal::CaptureStderr();
    zvScanDeclarativeText(catalog, ZvString::fromUtf8(c.code.c_str(), int(c.code.size())), fileName, options,
                          fileName.endsWith(ZvLatin1String(".zvml")));
    const std::string err = testing::internal::GetCapturedStderr();
    // Long generated cases are named by their start.
    const std::string label = c.code.size() > 200 ? c.code.substr(0, 200) + "..." : c.code;
    EXPECT_EQ(dumpMessages(catalog), c.messages) << label;
    EXPECT_EQ(err, c.err) << label;
    EXPECT_TRUE(options.errors.isEmpty()) << label << str(options.errors.join(ZvLatin1String("\n")).left(2000));
}

TEST(DeclarativeExtractor, Calls)
{
    const ExtractCase cases[] = {
        { "Main.zvml", "Item {\n    property string a: zvsTr(\"Hello\")\n}\n", "Main|Hello||||2\n", "" },
        { "dir/Main.ui.zvml", "Item { property string a: zvsTr(\"Hello\") }", "Main.ui|Hello||||1\n", "" },
        // Sums of literals only; an identifier in the sum gives nothing, silently.
        { "Main.zvml", "Item { x: zvsTr(\"a\" + 'b' + \"c\"); y: zvsTr(\"a\" + v) }", "Main|abc||||1\n", "" },
        // A comment that is not a string is empty; a third argument makes it plural.
        { "s.js", "zvsTr(\"t\", v);\nzvsTr(\"u\", \"c\", 3);\nVELA_TR_NOOP(\"m\");", "s|t||||1\ns|u|c|||p|2\ns|m||||3\n",
          "" },
        { "s.js", "zvsTranslate(\"Ctx\", \"a\\tb\", \"c\", n);\nVELA_TRANSLATE_NOOP(\"K\", \"k\");\n",
          "Ctx|a\tb|c|||p|1\nK|k||||2\n", "" },
        // The lexer's value is the text: an escaped backslash stays one backslash.
        { "s.js", "zvsTr(\"a\\\\nb\");\nzvsTr(\"\\\\1\");\nzvsTranslate(\"C\\\\t\", \"\\\\x41\", \"c\\\\n\");",
          "s|a\\nb||||1\ns|\\1||||2\nC\\t|\\x41|c\\n|||3\n", "" },
        // Calls inside template substitutions are found, in source order.
        { "s.js", "var t = `a ${zvsTr(\"inside\")} b ${f(zvsTr(\"second\"))}`;\ntag`${zvsTr(\"tagged\")}`;",
          "s|inside||||1\ns|second||||1\ns|tagged||||2\n", "" },
        // Inner calls are handled before the outer one; a call argument is no comment.
        { "s.js", "zvsTranslate(\"C\", \"outer\", zvsTr(\"inner\"));", "s|inner||||1\nC|outer||||1\n", "" },
        // A member call counts only under a spelling the alias table knows.
        { "s.js", "object.zvsTr(\"no\"); a.b.zvsTrId(\"no\");", "", "" },
        { "s.js", "zvsTrId(\"the-id\", n); VELA_TRID_NOOP(\"other\");", "||||the-id|p|1\n||||other|1\n", "" },
        // The message line is the call's first line; diagnostics name the identifier's.
        { "s.js", "(\nzvsTr)(\"x\");\nobj\n.f(\n);", "", "" },
        { "s.js", "zvsTr(\n\"x\");", "s|x||||1\n", "" },
        // A binding holding a return parses in a document.
        { "Main.zvml", "Item { x: { return zvsTr(\"r\") } }", "Main|r||||1\n", "" },
        // A warning alone fails nothing.
        { "Main.zvml", "Item { component foo: Item { x: zvsTr(\"w\") } }", "Main|w||||1\n", "" },
    };
    for (const ExtractCase &c : cases)
        runCase(c);
}

TEST(DeclarativeExtractor, CallDiagnostics)
{
    const ExtractCase cases[] = {
        { "s.js", "zvsTr();\nzvsTrId();\nVELA_TR_NOOP();", "",
          "s.js:1: zvsTr() requires at least one argument.\ns.js:2: zvsTrId() requires at least one argument.\n"
          "s.js:3: VELA_TR_NOOP() requires at least one argument.\n" },
        { "s.js", "zvsTranslate(\"a\");", "", "s.js:1: zvsTranslate() requires at least two arguments.\n" },
        { "s.js", "zvsTr(`x`);", "", "s.js:1: zvsTr() cannot be used with template literals. Ignoring\n" },
        // The call's own text wins over a pending "//%" text.
        { "s.js", "//% \"pending\"\nzvsTr(\"own\");", "s|own||||2\n",
          "s.js:2: //% cannot be used with zvsTr(). Ignoring\n" },
        // A pending id skips a trId call and waits for the next call.
        { "s.js", "//= first\nvar a = zvsTrId(\"x\"), b = zvsTr(\"t\");", "s|t|||first|2\n",
          "s.js:2: //= cannot be used with zvsTrId(). Ignoring\n" },
    };
    for (const ExtractCase &c : cases)
        runCase(c);
}

TEST(DeclarativeExtractor, MetaComments)
{
    const ExtractCase cases[] = {
        { "s.js", "//: one\n//: two\nzvsTr(\"x\");", "s|x||one two||3\n", "" },
        // A prefix needs a white-space unit after it; one colon alone carries nothing.
        { "s.js", "//:\n//:x\nzvsTr(\"x\");", "s|x||||3\n", "" },
        { "s.js", "//=   an    id  \nzvsTr(\"x\");", "s|x|||an id|2\n", "" },
        { "s.js", "//~ key  some value \n//~ lonely\n//~ key other\nzvsTr(\"x\");", "s|x||||x:key=other|4\n", "" },
        { "s.js", "//% \"Source \" \"text\"\nzvsTrId(\"id\");", "|Source text|||id|2\n", "" },
        { "s.js", "//% \"a\\\"b\"\nzvsTrId(\"id\");", "|a\"b|||id|2\n", "" },
        { "s.js", "//% \"a\" x \"b\"\nzvsTrId(\"id\");", "|a|||id|2\n", "s.js:1: Unexpected character in meta string\n" },
        { "s.js", "//% \"abc\nzvsTrId(\"id\");", "|abc|||id|2\n", "s.js:1: Unterminated meta string\n" },
        { "s.js", "/*% \"a\\\n\"*/\nzvsTrId(\"id\");", "|a\n|||id|3\n",
          "s.js:1: Unterminated meta string\n" },
        { "s.js", "/*: multi\n   line */\nzvsTr(\"x\");", "s|x||multi line||3\n", "" },
        // Meta data before a statement without a call is dropped with a note.
        { "Main.zvml", "Item {\n    //: lost\n    property int\n        c: 4\n    x: zvsTr(\"kept\")\n}",
          "Main|kept||||5\n", "Main.zvml:4: Discarding unconsumed meta data\n" },
        { "s.js", "//: lost\nvar a = 1;\nzvsTr(\"x\");", "s|x||||3\n", "s.js:2: Discarding unconsumed meta data\n" },
        // Comments after the last statement are read, their meta data dropped silently.
        { "s.js", "zvsTr(\"x\");\n//: trailing\n", "s|x||||1\n", "" },
    };
    for (const ExtractCase &c : cases)
        runCase(c);
}

TEST(DeclarativeExtractor, TranslatorComments)
{
    const ExtractCase cases[] = {
        { "Main.zvml", "Item {\n x: zvsTr(\"a\")\n // TRANSLATOR Dialog\n y: zvsTr(\"b\")\n}",
          "Main|a||||2\nDialog|b||||4\n", "" },
        // With words after the context a finished context comment is appended.
        { "s.js", "//: for the dialog\n//~ k v\n/* TRANSLATOR  Dialog  the   main dialog */\nzvsTr(\"b\");",
          "Dialog||the main dialog|for the dialog||F|3\nDialog|b||||4\n", "" },
        // An empty context is a context too.
        { "s.js", "// TRANSLATOR\nzvsTr(\"b\");", "|b||||2\n", "" },
    };
    for (const ExtractCase &c : cases)
        runCase(c);

    Catalog catalog;
    ConversionOptions options;
    testing::internal::CaptureStderr();
    zvScanDeclarativeText(catalog, ZvLatin1String("//~ k v\n// TRANSLATOR C words\n"), ZvLatin1String("s.js"),
                          options, false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(str(catalog.extras().value(ZvLatin1String("k"))), "v");
}

TEST(DeclarativeExtractor, Aliases)
{
    ZvString message;
    ASSERT_TRUE(zvApplyTrFunctionAliases(trFunctionAliases, ZvLatin1String("zvsTr+=object.zvsTr,zvsTrId=tid"),
                                         &message));
    runCase({ "s.js", "object.zvsTr(\"yes\"); zvsTrId(\"no\"); tid(\"id\");", "s|yes||||1\n||||id|1\n", "" });
    trFunctionAliases = TrFunctionAliasTable();
}

TEST(DeclarativeExtractor, FailedParse)
{
    Catalog catalog;
    ConversionOptions options;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zvScanDeclarativeText(catalog, ZvLatin1String("zvsTr(\"a\");\n\tvar = 3;\n"),
                                       ZvLatin1String("bad.js"), options, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(catalog.messageCount(), 0);
    ASSERT_EQ(options.errors.size(), 1);
    EXPECT_EQ(str(options.errors.at(0)), "bad.js:2:6: error: Expected token `identifier'\n\tvar = 3;\n\t    ^\n");
}

TEST(DeclarativeExtractor, DeepTreesAndLongSums)
{
    // A sum of many literals is one text, taken without deep recursion.
    std::string sum = "zvsTr(\"a\"";
    for (int i = 0; i < 100000; ++i)
        sum += "+\"b\"";
    sum += ");";
    Catalog catalog;
    ConversionOptions options;
    testing::internal::CaptureStderr();
    const bool parsed = zvScanDeclarativeText(catalog, ZvString::fromUtf8(sum.c_str(), int(sum.size())),
                                              ZvLatin1String("s.js"), options, false);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(parsed) << str(options.errors.join(ZvLatin1String("\n")));
    // The walk gives up below the guard: each skipped node says so on its own line.
    EXPECT_NE(err.find("s.js: Maximum statement or expression depth exceeded\n"), std::string::npos);
    EXPECT_EQ(err.find("exceededs.js"), std::string::npos);

    // Nested calls below the guard are still found.
    std::string nested;
    for (int i = 0; i < 1000; ++i)
        nested += "f(";
    nested += "zvsTr(\"deep\")";
    for (int i = 0; i < 1000; ++i)
        nested += ")";
    runCase({ "s.js", nested, "s|deep||||1\n", "" });
}

// Nesting n levels deep, around inner.
std::string nestedIn(const std::string &open, const std::string &inner, const std::string &close, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < n; ++i)
        text += close;
    return text;
}

TEST(DeclarativeExtractor, DeepStatementsKeepTheRest)
{
    // A statement too deep for the parser is left out with its line; the
    // statements around it keep their texts.
    const std::string parens = nestedIn("(", "zvsTr(\"lost\")", ")", 9999);
    const std::string note = ": Maximum statement or expression depth exceeded\n";
    const ExtractCase cases[] = {
        { "s.js", "var k = zvsTr(\"keep\");\nvar d = " + parens + ";\nzvsTr(\"after\");",
          "s|keep||||1\ns|after||||3\n", "s.js:2" + note },
        // Without semicolons, inside a function, and twice in one file.
        { "s.js", "(function () {\n  zvsTr(\"keep\")\n  var d = " + parens + "\n  zvsTr(\"after\")\n})();\n" + parens
              + "\nzvsTr(\"last\")",
          "s|keep||||2\ns|after||||4\ns|last||||7\n", "s.js:3" + note + "s.js:6" + note },
        // Depth without brackets, and blocks nested too deep.
        { "s.js", "zvsTr(\"keep\");\nx = " + nestedIn("!", "a", "", 20000) + ";\nzvsTr(\"after\");",
          "s|keep||||1\ns|after||||3\n", "s.js:2" + note },
        { "s.js", "zvsTr(\"keep\");\n" + nestedIn("{", "a;", "}", 20000) + "\nzvsTr(\"after\");",
          "s|keep||||1\ns|after||||3\n", "s.js:2" + note },
        // A binding of a document.
        { "Main.zvml", "Item {\n  x: zvsTr(\"keep\")\n  y: " + parens + "\n  z: zvsTr(\"after\")\n}",
          "Main|keep||||2\nMain|after||||4\n", "Main.zvml:3" + note },
    };
    for (const ExtractCase &c : cases)
        runCase(c);
}

struct RunScan
{
    std::string messages;
    std::string err;
    std::string errors;
    bool parsed = false;
};

RunScan scanWithRunLength(const std::string &code, int runLength)
{
    Catalog catalog;
    ConversionOptions options;
    testing::internal::CaptureStderr();
    RunScan scan;
    scan.parsed = zvScanDeclarativeText(catalog, ZvString::fromUtf8(code.c_str(), int(code.size())),
                                        ZvLatin1String("s.js"), options, false, runLength);
    scan.err = testing::internal::GetCapturedStderr();
    scan.messages = dumpMessages(catalog);
    scan.errors = str(options.errors.join(ZvLatin1String("\n")));
    return scan;
}

TEST(DeclarativeExtractor, LongScriptsReadInRunsGiveWhatOneParseGives)
{
    // Statements of every kind the cuts must respect: meta data and
    // translator comments before a cut, statements without semicolons,
    // literals, regular expressions and templates holding brackets, a
    // statement left out for its depth, CR LF line ends.
    std::string code;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        code += "//: note " + n + "\n";
        code += "var a" + n + " = zvsTr(\"text " + n + "\")\n";
        code += "function f" + n + "(x) {\n  if (/[}{;]/.test(x)) return `${zvsTr(\"in " + n + "\")} }`;\n"
                "  return x.replace(/\\//g, \"}\");\n}\r\n";
        if (i % 7 == 3)
            code += "// TRANSLATOR Ctx" + n + " words for " + n + "\n";
        if (i % 9 == 4)
            code += "var deep = " + nestedIn("(", "1", ")", 9999) + ";\n";
        code += "obj\n  .chain" + n + "()\n";
    }
    code += "//: trailing\n";
    ASSERT_GT(zvTopLevelRuns(ZvString::fromUtf8(code.c_str(), int(code.size())), 64).size(), 30u);
    const RunScan whole = scanWithRunLength(code, 1 << 30);
    ASSERT_TRUE(whole.parsed) << whole.errors;
    EXPECT_NE(whole.err.find("s.js:40: Maximum statement or expression depth exceeded\n"), std::string::npos)
        << whole.err;
    for (int runLength : { 1, 64, 1000 }) {
        const RunScan runs = scanWithRunLength(code, runLength);
        EXPECT_TRUE(runs.parsed) << runLength;
        EXPECT_EQ(runs.messages, whole.messages) << runLength;
        EXPECT_EQ(runs.err, whole.err) << runLength;
    }

    // A script that does not parse contributes nothing, read in runs or not.
    const std::string bad = code + "var = 3;\n" + code;
    const RunScan failedWhole = scanWithRunLength(bad, 1 << 30);
    const RunScan failedRuns = scanWithRunLength(bad, 64);
    EXPECT_FALSE(failedRuns.parsed);
    EXPECT_EQ(failedRuns.messages, "");
    EXPECT_EQ(failedRuns.errors, failedWhole.errors);
    EXPECT_NE(failedRuns.errors.find(": error: Expected token `identifier'"), std::string::npos) << failedRuns.errors;
}

} // namespace
