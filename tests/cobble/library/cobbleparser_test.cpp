// The parser against the token format: exact units for the reference
// examples, golden dumps for one fixture per grammar feature, a table of
// inputs to messages, and the limits of the format.
#include "library/cobblefilestore.h"
#include "library/cobbleparser.h"
#include "library/protokens.h"

#include "tokendump.h"

#include "dirtestutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using filetest::qs;
using filetest::toStd;

namespace {

// One handler callback, held as standard strings so that it can be compared and printed after the
// parser is gone.
struct Message
{
    // The tables show 0x200 and 0x201 for warnings, which leave the file usable, 0x301 for syntax
    // errors, which do not, and 0x300 for files that cannot be read.
    int type;
    std::string text;
    std::string file;
    int line;
};

// Stores messages in the order they arrive. Tests rely on that order when they check messages[0]
// as the first complaint, or an exact count to prove that follow-up errors were suppressed.
class RecordingHandler : public CobbleParserHandler
{
public:
    void message(int type, const ZvString &text, const ZvString &fileName, int line) override
    {
        messages.push_back({ type, toStd(text), toStd(fileName), line });
    }
    std::vector<Message> messages;
};

// Everything a test wants to know about one parse, gathered before the parsed file is released, so
// that tests need not handle references themselves.
struct Parsed
{
    ZvString tokens;
    bool ok = false;
    bool hostBuild = false;
    std::vector<Message> messages;
};

// Builds a new store, handler and parser for each call, so messages from one input cannot mix with
// those of another. The defaults suit most tests; name matters where messages or $$_FILE_ are
// checked, and line where the first marker is.
Parsed parseWith(const ZvString &text, CobbleParser::ParseGrammar grammar = CobbleParser::Statements,
                 int line = 1, const ZvString &name = qs("test.pro"))
{
    CobbleFileStore store;
    RecordingHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    // The ref is built from the address of text, so text has to stay alive for the whole call. The
    // result is used without a null check: even refused text yields a file object, with isOk()
    // false.
    ProParsedFile *file = parser.parseText(ZvStringRef(&text), 0, name, line, grammar);
    Parsed result;
    result.tokens = file->tokens();
    result.ok = file->isOk();
    result.hostBuild = file->isHostBuild();
    result.messages = handler.messages;
    // The caller must hold the only reference. The deref below then gives up the last one, so
    // every value has to be read from file before that line.
    EXPECT_EQ(file->refCount(), 1);
    file->deref();
    return result;
}

// Shorthand for plain std::string input. It keeps the default name test.pro, which the message
// table compares against.
Parsed parse(const std::string &text, CobbleParser::ParseGrammar grammar = CobbleParser::Statements,
             int line = 1)
{
    return parseWith(qs(text), grammar, line);
}

// "0001 0009 2AD7 'CONFIG' 0003": hexadecimal units, quoted letters.
std::string units(const std::string &spec)
{
    // Builds the same text form that tokendump::hexUnits is compared with: four uppercase
    // hexadecimal digits per unit and one space between units. For example, 0003 'ab' becomes 0003
    // 0061 0062.
    std::string out;
    size_t i = 0;
    auto add = [&out](unsigned value) {
        // A space, four digits and the terminating zero take six bytes, so eight are enough for
        // any 16-bit unit.
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", value);
        out += buf;
    };
    while (i < spec.size()) {
        if (spec[i] == ' ') {
            ++i;
        } else if (spec[i] == '\'') {
            // Each quote must have a closing partner, and a quoted part cannot itself contain a
            // single quote. Blanks inside quotes count as letters, which 'y ' in the value-only
            // test depends on.
            const size_t close = spec.find('\'', i + 1);
            // The cast keeps a byte above 0x7F from turning negative and printing as a longer
            // number.
            for (size_t k = i + 1; k < close; ++k)
                add(static_cast<unsigned char>(spec[k]));
            i = close + 1;
        } else {
            // Exactly four digits are consumed, so units in a spec must be written at full width,
            // with leading zeros.
            add(unsigned(std::stoul(spec.substr(i, 4), nullptr, 16)));
            i += 4;
        }
    }
    return out;
}

// Defines the layout of the golden files: flags first, then messages, then the token dump. Any
// change here, even to spacing, makes every golden file differ and calls for regenerating them
// all.
std::string describe(const Parsed &p)
{
    std::string s = std::string("ok: ") + (p.ok ? "true" : "false") + "\n";
    s += std::string("host_build: ") + (p.hostBuild ? "true" : "false") + "\n";
    s += "messages:\n";
    for (const Message &m : p.messages) {
        char type[8];
        std::snprintf(type, sizeof type, "0x%03x", m.type);
        // A line looks like "  0x301 errors.pro:4: text". The file name is the one given to the
        // parser.
        s += std::string("  ") + type + " " + m.file + ":" + std::to_string(m.line) + ": " + m.text + "\n";
    }
    s += "tokens:\n" + tokendump::dump(p.tokens);
    return s;
}

// Ends in a slash, so fixture and directory names are appended directly.
const std::string dataDir = std::string(VELA_TEST_DATA_DIR) + "/cobble/parser/";

// ---- exact units ----

TEST(CobbleParserTokens, ReferenceExamples)
{
    // The length after a branch counts all units of its block, including the closing 0000. For
    // LIBS += -lm that is four units up to the name length, four letters, the operator and its
    // count unit, two units before the text, three letters, 0007 and 0000: 17, written 0011 0000.
    // The missing else part is a zero length with no block behind it.
    EXPECT_EQ(tokendump::hexUnits(parse("CONFIG += debug\nunix:LIBS += -lm").tokens),
              units("0001 0001 0009 2AD7 0484 0006 'CONFIG' 0003 0000 0208 0005 'debug' 0007 "
                    "0001 0002 0009 C508 0007 0004 'unix' 0010 0018 0011 0000 "
                    "0009 0D73 0005 0004 'LIBS' 0003 0000 0208 0003 '-lm' 0007 0000 0000 0000"));
    // Here both blocks start on lines of their own, so each opens with a line marker, which is
    // part of the counted length. Two marker units plus twelve for the assignment and the block
    // end give 14, written 000E 0000.
    EXPECT_EQ(tokendump::hexUnits(parse("a {\n    X = 1\n} else {\n    X = 2\n}").tokens),
              units("0001 0001 0009 0061 0000 0001 'a' 0010 0018 000E 0000 "
                    "0001 0002 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0007 0000 "
                    "000E 0000 0001 0004 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '2' 0007 0000"));
}

TEST(CobbleParserTokens, UnitTable)
{
    struct Case
    {
        const char *text;
        // Number of the first line of text. It is an int while a marker has a single unit for it,
        // so 65537, which is 0x10001, appears as 0001, and -1 appears as FFFF.
        int line;
        const char *expected;
    };
    // Inputs that must parse without any message. In the row starting at -1, Y gets no marker of
    // its own although it is on a second line. In a { X = 1 } Y = 2 the block has no marker
    // either, because X is on the line already recorded, and its length is 12. In the for(ever)
    // row the list expression is nine units long, and the empty body is a single unit holding its
    // end.
    const Case cases[] = {
        { "", 1, "" },
        { "X =", 1, "0001 0001 0009 0058 0000 0001 'X' 0002 0000 0007" },
        { "X = a b c", 1,
          "0001 0001 0009 0058 0000 0001 'X' 0002 0003 0208 0001 'a' 0208 0001 'b' 0208 0001 'c' 0007" },
        { "X = $$Y b", 1, "0001 0001 0009 0058 0000 0001 'X' 0002 0000 020A 0059 0000 0001 'Y' 0208 0001 'b' 0007" },
        { "X = a", 1, "0001 0001 0009 0058 0000 0001 'X' 0002 0000 0208 0001 'a' 0007" },
        { "X = $$(HOME)", 1, "0001 0001 0009 0058 0000 0001 'X' 0002 0000 020C 0004 'HOME' 0007" },
        { "X = \"a$$(HOME)\" \"$$(HOME)\"", 1,
          "0001 0001 0009 0058 0000 0001 'X' 0002 0002 0208 0001 'a' 010C 0004 'HOME' 030C 0004 'HOME' 0007" },
        { "foo()", 1, "0001 0001 0009 6D5F 0000 0003 'foo' 0011 000F" },
        { "foo(a, b)", 1, "0001 0001 0009 6D5F 0000 0003 'foo' 0011 0208 0001 'a' 000E 0208 0001 'b' 000F" },
        // An empty block holds only its TokEnd.
        { "a {\n}", 1, "0001 0001 0009 0061 0000 0001 'a' 0010 0018 0001 0000 0000 0000 0000" },
        // Only the low 16 bits of a line number are kept.
        { "X = 1", 65537, "0001 0001 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0007" },
        // Command texts start at line -1.
        { "X = 1\nY = 2", -1,
          "0001 FFFF 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0007 "
          "0009 0059 0000 0001 'Y' 0002 0000 0208 0001 '2' 0007" },
        // The first statement after a closing brace gets a marker of its own.
        { "a { X = 1 } Y = 2", 1,
          "0001 0001 0009 0061 0000 0001 'a' 0010 0018 000C 0000 0009 0058 0000 0001 'X' 0002 0000 "
          "0208 0001 '1' 0007 0000 0000 0000 0001 0001 0009 0059 0000 0001 'Y' 0002 0000 0208 0001 '2' 0007" },
        // A reference on a continuation line records its own line.
        { "X = a \\\n  $$b", 1,
          "0001 0001 0009 0058 0000 0001 'X' 0002 0002 0208 0001 'a' 0001 0002 020A 0062 0000 0001 'b' 0007" },
        { "for(ever)", 1, "0001 0001 0019 0000 0000 0000 0009 0000 0009 CCC2 0006 0004 'ever' 0007 0001 0000 0000" },
    };
    for (const Case &c : cases) {
        const Parsed p = parse(c.text, CobbleParser::Statements, c.line);
        EXPECT_EQ(tokendump::hexUnits(p.tokens), units(c.expected)) << c.text;
        EXPECT_TRUE(p.ok) << c.text;
        // Warnings do not clear ok, so this separate check is what catches an unexpected one.
        EXPECT_TRUE(p.messages.empty()) << c.text;
    }
}

TEST(CobbleParserTokens, NamesAboveLatin1)
{
    // The wide letter is appended as a 16-bit unit instead of being put into the literal. It must
    // continue the name and not end it: the expected name has length 2 and contains both 4E2D and
    // the y after it.
    ZvString text = qs("X = $$");
    text += ZvChar(ushort(0x4E2D));
    text += qs("y");
    const Parsed p = parseWith(text);
    EXPECT_EQ(tokendump::hexUnits(p.tokens),
              units("0001 0001 0009 0058 0000 0001 'X' 0002 0000 020A E349 0004 0002 4E2D 0079 0007"));
}

// ---- golden dumps ----

TEST(CobbleParserGolden, Fixtures)
{
    // The extension selects the grammar below: .cond for a lone condition, .value for a lone
    // value, anything else for statements. A new fixture needs an entry here and a .golden file
    // beside it.
    const char *const fixtures[] = {
        "example_branch.pro", "example_else.pro", "assignments.pro", "conditions.pro",
        "scopes.pro",         "references.pro",   "quoting.pro",     "continuation.pro",
        "comments.pro",       "loops.pro",        "functions.pro",   "option.pro",
        "errors.pro",         "crlf.pro",         "condition_only.cond", "value_only.value",
    };
    // Only the presence of the variable counts, so setting it to an empty value or to 0 also
    // rewrites the files.
    const bool regenerate = std::getenv("COBBLE_REGENERATE_GOLDEN") != nullptr;
    for (const char *name : fixtures) {
        const std::string base = name;
        const std::string text = filetest::readFile(dataDir + base);
        // An empty fixture would otherwise yield a trivial dump and prove nothing. ASSERT leaves
        // the whole test, so the fixtures after it do not run either.
        ASSERT_FALSE(text.empty()) << base;
        CobbleParser::ParseGrammar grammar = CobbleParser::Statements;
        // The size check comes first because size() - 5 is unsigned and would wrap around for a
        // shorter name.
        if (base.size() > 5 && base.compare(base.size() - 5, 5, ".cond") == 0)
            grammar = CobbleParser::ConditionOnly;
        else if (base.size() > 6 && base.compare(base.size() - 6, 6, ".value") == 0)
            grammar = CobbleParser::ValueOnly;
        // The bare file name is passed, not the full path, so the golden files do not depend on
        // where the data directory is.
        const std::string actual = describe(parseWith(qs(text), grammar, 1, qs(base)));
        const std::string goldenPath = dataDir + base + ".golden";
        // A regenerating run compares nothing and therefore passes. The rewritten files have to be
        // read through before they are accepted.
        if (regenerate) {
            filetest::writeFile(goldenPath, actual);
            continue;
        }
        EXPECT_EQ(actual, filetest::readFile(goldenPath)) << base << " (set COBBLE_REGENERATE_GOLDEN=1 to rewrite)";
    }
}

// ---- messages ----

TEST(CobbleParserMessages, Table)
{
    struct Case
    {
        const char *text;
        CobbleParser::ParseGrammar grammar;
        int type;
        int line;
        const char *message;
    };
    const auto S = CobbleParser::Statements;
    const Case cases[] = {
        { "X = a\\b", S, 0x201, 1, "Unescaped backslashes are deprecated" },
        { "X = trailing\\\\", S, 0x201, 1, "Unescaped backslashes are deprecated" },
        { "X = $$", S, 0x200, 1, "Missing name in expansion" },
        { "X = $${Y", S, 0x301, 1, "Missing } terminator [found end-of-line]" },
        { "X = $$[Y z", S, 0x301, 1, "Missing ] terminator [found  ]" },
        { "X = $$(Y}", S, 0x301, 1, "Missing ) terminator [found }]" },
        { "X = \"a", S, 0x301, 1, "Missing closing \" quote" },
        { "X = 'a", S, 0x301, 1, "Missing closing ' quote" },
        { "X = \"a # b\"", S, 0x301, 1, "Missing closing \" quote" },
        { "X = $$f(a", S, 0x301, 1, "Missing closing parenthesis in function call" },
        { "f(a", S, 0x301, 1, "Missing closing parenthesis in function call" },
        { "X = {a", S, 0x200, 1, "Possible braces mismatch" },
        { "    X = a \\\nY = c", S, 0x200, 2, "Possible accidental line continuation" },
        { "a b", S, 0x301, 1, "Extra characters after test expression." },
        { "a b(c)", S, 0x301, 1, "Extra characters after test expression." },
        { "(c)", S, 0x301, 1, "Opening parenthesis without prior test name." },
        { ":a", S, 0x301, 1, "AND operator without prior condition." },
        { "|a", S, 0x301, 1, "OR operator without prior condition." },
        { "a\nelse|b", S, 0x301, 2, "OR operator without prior condition." },
        { "a:{\n}", S, 0x200, 1, "Excess colon in front of opening brace." },
        { "a {\n}", CobbleParser::ConditionOnly, 0x301, 1, "Opening scope not permitted in this context." },
        { "}", S, 0x301, 1, "Excess closing brace." },
        { "X = 1", CobbleParser::ConditionOnly, 0x301, 1, "Assignment not permitted in this context." },
        { "a b = c", S, 0x301, 1, "Assignment needs exactly one word on the left hand side." },
        { "= c", S, 0x301, 1, "Assignment needs exactly one word on the left hand side." },
        { "a {\nX = 1\n", S, 0x301, 3, "Missing closing brace(s)." },
        { "else", S, 0x301, 1, "Unexpected 'else'." },
        { "a { }\nX = 1\nelse: Y = 1", S, 0x301, 3, "Unexpected 'else'." },
        { "a:", S, 0x200, 1, "Stray AND operator at end of line." },
        { "a|", S, 0x200, 1, "Stray OR operator at end of line." },
        { "!", S, 0x200, 1, "Stray NOT operator at end of line." },
        { "a: :b", S, 0x200, 1, "Stray AND operator in front of AND operator." },
        { "a| :b", S, 0x200, 1, "Stray OR operator in front of AND operator." },
        { "a: |b", S, 0x200, 1, "Stray AND operator in front of OR operator." },
        { "! |b", S, 0x200, 1, "Stray NOT operator in front of OR operator." },
        { "a|{\n}", S, 0x301, 1, "Unexpected OR operator in front of opening brace." },
        { "! {\n}", S, 0x301, 1, "Unexpected NOT operator in front of opening brace." },
        { "a {\n!}", S, 0x301, 2, "Unexpected NOT operator in front of closing brace." },
        { "a: b| }", S, 0x301, 1, "Unexpected OR operator in front of closing brace." },
        { "a| X = 1", S, 0x301, 1, "Unexpected OR operator in front of assignment." },
        { "!X = 1", S, 0x301, 1, "Unexpected NOT operator in front of assignment." },
        { "a\n!else", S, 0x301, 2, "Unexpected NOT operator in front of else." },
        { "a: else", S, 0x301, 1, "Unexpected AND operator in front of else." },
        { "!for(x, y)", S, 0x301, 1, "Unexpected NOT operator in front of for()." },
        { "a|for(x, y)", S, 0x301, 1, "Unexpected OR operator in front of for()." },
        { "for(a, b, c)", S, 0x301, 1, "Syntax is for(var, list), for(var, forever) or for(ever)." },
        { "for(a b)", S, 0x301, 1, "Syntax is for(var, list), for(var, forever) or for(ever)." },
        { "for(a b, c)", S, 0x301, 1, "Syntax is for(var, list), for(var, forever) or for(ever)." },
        { "!defineTest(x)", S, 0x301, 1, "Unexpected NOT operator in front of function definition." },
        { "defineTest(a, b)", S, 0x301, 1, "defineTest(function) requires one literal argument." },
        { "defineReplace($$x)", S, 0x301, 1, "defineReplace(function) requires one literal argument." },
        { "defineTest(f) {\nbypassNesting(x)\n}", S, 0x301, 2, "bypassNesting() requires zero arguments." },
        { "for(a, b) {\nnext(1)\n}", S, 0x301, 2, "next() requires zero arguments." },
        { "for(a, b) {\nbreak(1)\n}", S, 0x301, 2, "break() requires zero arguments." },
        { "bypassNesting()", S, 0x301, 1, "Unexpected bypassNesting()." },
        { "next()", S, 0x301, 1, "Unexpected next()." },
        { "defineTest(f) {\nbreak()\n}", S, 0x301, 2, "Unexpected break()." },
        { "for(a, b) {\n!break()\n}", S, 0x301, 2, "Unexpected NOT operator in front of break()." },
        { "defineTest(f) {\n!return()\n}", S, 0x301, 2, "Unexpected NOT operator in front of return()." },
        { "defineTest(f) {\n!bypassNesting()\n}", S, 0x301, 2,
          "Unexpected NOT operator in front of bypassNesting()." },
        { "defineTest(f) {\nreturn(a, b)\n}", S, 0x301, 2, "return() requires zero or one argument." },
        { "return(a)", S, 0x301, 1, "Top-level return() requires zero arguments." },
        { "a: option(host_build)", S, 0x301, 1, "option() must appear outside any control structures." },
        { "a {\noption(host_build)\n}", S, 0x301, 2, "option() must appear outside any control structures." },
        { "!option(host_build)", S, 0x301, 1, "option() must appear outside any control structures." },
        { "option(other)", S, 0x301, 1, "Unknown option() other." },
        { "option()", S, 0x301, 1, "option() requires one literal argument." },
        { "option(a, b)", S, 0x301, 1, "option() requires one literal argument." },
    };
    for (const Case &c : cases) {
        const Parsed p = parse(c.text, c.grammar);
        // Stops here when nothing was reported, since messages[0] below would not exist.
        ASSERT_FALSE(p.messages.empty()) << c.text;
        EXPECT_EQ(p.messages[0].text, c.message) << c.text;
        EXPECT_EQ(p.messages[0].type, c.type) << c.text;
        EXPECT_EQ(p.messages[0].line, c.line) << c.text;
        EXPECT_EQ(p.messages[0].file, "test.pro") << c.text;
        // Only syntax errors make the parsed file unusable.
        bool anySyntaxError = false;
        for (const Message &m : p.messages)
            anySyntaxError |= m.type == CobbleParserHandler::ParserSyntaxError;
        EXPECT_EQ(p.ok, !anySyntaxError) << c.text;
        // Whatever the errors, every block and argument list is closed.
        EXPECT_EQ(tokendump::dump(p.tokens).find("!!"), std::string::npos) << c.text;
    }
}

TEST(CobbleParserMessages, UnterminatedReferenceSilencesItsStatementLine)
{
    // The first line holds three mistakes: an unclosed brace, an unclosed quote and a nameless $$.
    // Only the first may be reported, since the others could merely be its consequence. The second
    // line repeats the nameless $$ to show that reporting resumes with the next statement.
    const Parsed p = parse("X = $${Y \"unclosed $$\nZ = $$");
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0].text, "Missing } terminator [found  ]");
    EXPECT_EQ(p.messages[1].text, "Missing name in expansion");
    EXPECT_EQ(p.messages[1].line, 2);
    EXPECT_FALSE(p.ok); // the silenced quote error still counts
    const Parsed eol = parse("X = $${X");
    ASSERT_EQ(eol.messages.size(), 1u);
    EXPECT_EQ(eol.messages[0].text, "Missing } terminator [found end-of-line]");
}

TEST(CobbleParserMessages, NoHandlerStillMarksErrors)
{
    // The handler may be null. Errors then have nowhere to go, so isOk() is the only way for a
    // caller to learn of them.
    CobbleFileStore store;
    CobbleParser parser(nullptr, &store, nullptr);
    // A named variable is needed because ZvStringRef is built from its address.
    const ZvString text = qs("a b");
    ProParsedFile *file = parser.parseText(ZvStringRef(&text), 0, qs("x"), 1, CobbleParser::Statements);
    EXPECT_FALSE(file->isOk());
    file->deref();
}

// ---- the scanner's edge cases ----

TEST(CobbleParserScanner, AccidentalContinuationJoinsTheValue)
{
    // The warning comes from the second line being indented less than the statement it continues.
    // The lines are joined all the same: Y and = become ordinary words, and the unit after the
    // operator is 4 for a, Y, = and c.
    const Parsed p = parse("    X = a \\\nY = c");
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(tokendump::hexUnits(p.tokens),
              units("0001 0001 0009 0058 0000 0001 'X' 0002 0004 0208 0001 'a' 0208 0001 'Y' 0208 0001 '=' "
                    "0208 0001 'c' 0007"));
    // The same text with the indentation the other way round is an intended continuation and stays
    // silent.
    EXPECT_TRUE(parse("X = a \\\n    Y = c").messages.empty());
}

TEST(CobbleParserScanner, CommentsAndBlankLinesInContinuations)
{
    // All three variants must give the same units: a comment line within the continuation, a
    // comment after the backslash, and one directly against it. A comment therefore neither ends
    // the statement nor adds a word.
    const std::string ab = units("0001 0001 0009 0058 0000 0001 'X' 0002 0002 0208 0001 'a' 0208 0001 'b' 0007");
    EXPECT_EQ(tokendump::hexUnits(parse("X = a \\\n# note\n  b").tokens), ab);
    EXPECT_EQ(tokendump::hexUnits(parse("X = a \\ # note\n  b").tokens), ab);
    EXPECT_EQ(tokendump::hexUnits(parse("X = a \\# note\n  b").tokens), ab);
    // A blank line ends the statement: b is a condition of its own, on line 3.
    EXPECT_EQ(tokendump::hexUnits(parse("X = a \\\n\nb").tokens),
              units("0001 0001 0009 0058 0000 0001 'X' 0002 0000 0208 0001 'a' 0007 "
                    "0001 0003 0009 0062 0000 0001 'b' 0010"));
    // The marker skips comment lines before a statement.
    EXPECT_EQ(tokendump::hexUnits(parse("# one\n# two\nb").tokens), units("0001 0003 0009 0062 0000 0001 'b' 0010"));
}

TEST(CobbleParserScanner, ElseAndKeywordCase)
{
    const std::string expected = units("0001 0001 0009 0061 0000 0001 'a' 0010 0018 0000 0000 000E 0000 "
                                       "0001 0002 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0007 0000");
    for (const char *word : { "else", "Else", "ELSE" })
        EXPECT_EQ(tokendump::hexUnits(parse(std::string("a\n") + word + ": X = 1").tokens), expected) << word;
    // Unlike else, for is recognized only in lower case. For(x, y) must come out as a plain
    // function call, with no loop and no body.
    const Parsed p = parse("For(x, y)");
    EXPECT_EQ(tokendump::hexUnits(p.tokens),
              units("0001 0001 0009 4D62 0000 0003 'For' 0011 0208 0001 'x' 000E 0208 0001 'y' 000F"));
}

TEST(CobbleParserScanner, OperatorsAndInversion)
{
    // Both conditions are tested before the one branch. The block of 12 units has no marker,
    // because it is on the same line as the conditions.
    EXPECT_EQ(tokendump::hexUnits(parse("cond1 | cond2: X = 1").tokens),
              units("0001 0001 0009 6471 006A 0005 'cond1' 0010 0017 0009 6472 006A 0005 'cond2' 0010 "
                    "0018 000C 0000 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0007 0000 0000 0000"));
    // Two NOT operators cancel out, so !!a gives the same units as a alone. With a single one, a
    // 0015 unit stands before the name.
    EXPECT_EQ(tokendump::hexUnits(parse("!!a").tokens), units("0001 0001 0009 0061 0000 0001 'a' 0010"));
    EXPECT_EQ(tokendump::hexUnits(parse("!a").tokens), units("0001 0001 0015 0009 0061 0000 0001 'a' 0010"));
    // Quotes do not protect the operator: a leading ! is taken as NOT inside them too.
    EXPECT_EQ(tokendump::hexUnits(parse("\"!a\"").tokens), units("0001 0001 0015 0009 0061 0000 0001 'a' 0010"));
}

TEST(CobbleParserScanner, ParseTimeNames)
{
    const Parsed p = parse("\n\n\n\n\n\nX = $$_LINE_ \"$$_LINE_\"");
    EXPECT_EQ(tokendump::hexUnits(p.tokens),
              units("0001 0007 0009 0058 0000 0001 'X' 0002 0002 0208 0001 '7' 0208 0001 '7' 0007"));
    // The four expansions follow each other without blanks and form one word. Only the first piece
    // is written as 0208; the following ones are 0008, which adds them to the same word. The last
    // one is a tab, unit 0009.
    const Parsed names = parseWith(qs("X = $$_FILE_$$LITERAL_HASH$$LITERAL_DOLLAR$$LITERAL_WHITESPACE"),
                                   CobbleParser::Statements, 1, qs("/p/a.pro"));
    EXPECT_EQ(tokendump::hexUnits(names.tokens),
              units("0001 0001 0009 0058 0000 0001 'X' 0002 0000 0208 0008 '/p/a.pro' 0008 0001 '#' "
                    "0008 0001 '$' 0008 0001 0009 0007"));
    // Exact case only: anything else is an ordinary variable.
    EXPECT_EQ(tokendump::hexUnits(parse("X = $$_line_").tokens),
              units("0001 0001 0009 0058 0000 0001 'X' 0002 0000 020A 04AF 0663 0006 '_line_' 0007"));
    // A parse-time name never opens an argument list.
    EXPECT_EQ(tokendump::hexUnits(parse("X = $$_LINE_(a)").tokens),
              units("0001 0001 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0008 0003 '(a)' 0007"));
}

TEST(CobbleParserScanner, FileNameExpansionGrowsTheBuffer)
{
    // Each expansion is far longer than the seven units per input unit
    // reserved at the start.
    const std::string longName(3000, 'n');
    // The input is 384 units long, so seven per unit reserve 2688, while the forty expansions
    // alone need 120000. A buffer that did not grow would be overrun within the first name.
    std::string text = "X =";
    for (int i = 0; i < 40; ++i)
        text += " $$_FILE_";
    // The open braces come after the expansions, so the units that close their blocks at the end
    // of the text also have to fit into the grown buffer.
    text += "\na{a{a{a{a{a{a{a{a{a{";
    const Parsed p = parseWith(qs(text), CobbleParser::Statements, 1, qs(longName));
    const std::string dump = tokendump::dump(p.tokens);
    EXPECT_EQ(dump.find("!!"), std::string::npos);
    size_t count = 0;
    // Advancing by one position counts a run of exactly 3000 letters once and a longer run several
    // times. A total of 40 thus shows that no name was lost, cut short or joined to another.
    for (size_t at = dump.find(longName); at != std::string::npos; at = dump.find(longName, at + 1))
        ++count;
    EXPECT_EQ(count, 40u);
    EXPECT_FALSE(p.ok); // the ten open braces
}

TEST(CobbleParserScanner, FileNameExpansionOnTheLeftSide)
{
    // Left-hand words collect in the scratch buffer, which the growth must
    // count as well as the token text.
    const std::string longName(2000, 'n');
    // Thirty names of 2000 letters form one word of 60000, which is still below the limit of 65535
    // for a word. A larger count would end in the length error and no longer exercise the growth.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "$$_FILE_";
    text += "a{a{a{a{a{";
    const Parsed p = parseWith(qs(text), CobbleParser::Statements, 1, qs(longName));
    EXPECT_EQ(tokendump::dump(p.tokens).find("!!"), std::string::npos);
}

// Inputs that once failed under the fuzzer, decoded as the fuzzer does: the
// first byte picks grammar, first line and file name.
TEST(CobbleParserScanner, FuzzRegressions)
{
    // Any file placed in this directory is picked up without a change here.
    const std::string dir = dataDir + "regressions";
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        const std::string bytes = filetest::readFile(entry.path().string());
        // The first byte is read and cut off below, which needs at least one byte.
        ASSERT_FALSE(bytes.empty());
        // Chosen by bits 2 and 3 of the first byte. Together with the name bit and the remainder
        // below, this must stay the same as in the fuzzer, or the stored inputs would be decoded
        // into different cases.
        static const int lines[] = { 1, -1, 65535, 7 };
        const unsigned char first = static_cast<unsigned char>(bytes[0]);
        const ZvString name = (first & 0x10) ? ZvString(700, ZvChar('n')) : qs("fuzz.pro");
        // The remainder yields 0, 1 or 2 as the grammar. A first byte of 0x16, which is 22, gives
        // grammar 1, line -1 and the name of 700 letters.
        const Parsed p = parseWith(qs(bytes.substr(1)), CobbleParser::ParseGrammar(first % 3), lines[(first >> 2) & 3],
                                   name);
        EXPECT_EQ(tokendump::dump(p.tokens).find("!!"), std::string::npos) << entry.path();
        ++count;
    }
    // Without this, an empty directory would let the test pass without having parsed anything.
    EXPECT_GT(count, 0);
}

TEST(CobbleParserScanner, OptionHostBuild)
{
    const Parsed p = parse("option(host_build)\nX = 1");
    EXPECT_TRUE(p.hostBuild);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(tokendump::hexUnits(p.tokens), units("0001 0002 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0007"));
    // The rejected call must not set the flag, even though its argument is a valid option.
    const Parsed rejected = parse("a: option(host_build)");
    EXPECT_FALSE(rejected.hostBuild);
    EXPECT_FALSE(rejected.ok);
}

TEST(CobbleParserScanner, ValueOnlyGrammar)
{
    // In this grammar the text is a single value: there is no marker or assignment before it,
    // blanks do not split it, and # starts no comment. All seven characters therefore end up in
    // one literal.
    const Parsed p = parse("a b # c", CobbleParser::ValueOnly);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(tokendump::hexUnits(p.tokens), units("0208 0007 'a b # c' 0007"));
    // Line feeds are ordinary characters too; only leading blanks go.
    EXPECT_EQ(tokendump::hexUnits(parse("  x\ny $$z", CobbleParser::ValueOnly).tokens),
              units("0208 0004 'x' 000A 'y ' 000A 007A 0000 0001 'z' 0007"));
}

TEST(CobbleParserScanner, OpenBraceAtEndStillClosesEveryBlock)
{
    // Two blocks are open at the end, but a single message covers both.
    const Parsed p = parse("a {\n  b {\n    X = 1\n");
    EXPECT_FALSE(p.ok);
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].text, "Missing closing brace(s).");
    EXPECT_EQ(tokendump::dump(p.tokens).find("!!"), std::string::npos);
}

TEST(CobbleParserScanner, ImplicitBlocksCloseAtEndOfText)
{
    // No final line feed: blocks without braces are not missing braces.
    for (const char *text : { "a\nelse: X = 1", "for(x, l): X = 1", "for(ever): break()",
                              "defineTest(f): return(1)", "a: b: X = 1\nelse: Y = 2" }) {
        // Every text here ends inside a block opened by a colon. These blocks also have to be
        // closed by the end of the text, without the message about missing braces.
        const Parsed p = parse(text);
        EXPECT_TRUE(p.ok) << text;
        EXPECT_TRUE(p.messages.empty()) << text;
    }
}

TEST(CobbleParserScanner, RecoveryClosesOpenArgumentLists)
{
    const Parsed p = parse("X = $$f(a, $$g(b\nY = 1");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(tokendump::hexUnits(p.tokens),
              units("0001 0001 0009 0058 0000 0001 'X' 0002 0000 020D 0066 0000 0001 'f' 0208 0001 'a' 000E "
                    "020D 0067 0000 0001 'g' 0208 0001 'b' 000F 000F 0007 "
                    "0001 0002 0009 0059 0000 0001 'Y' 0002 0000 0208 0001 '1' 0007"));
}

// ---- limits ----

TEST(CobbleParserLimits, LongestWordsAreKeptWhole)
{
    // 65535 is 0xFFFF, the largest length a single unit can hold. The limit is tried as a value,
    // as an assigned name, as a variable reference and as an environment reference.
    const std::string word(65535, 'w');
    for (const std::string &text : { "X = " + word, word + " = 1", "X = $$" + word, "X = $$(" + word + ")" }) {
        const Parsed p = parse(text);
        EXPECT_TRUE(p.ok);
        EXPECT_TRUE(p.messages.empty());
        EXPECT_NE(tokendump::dump(p.tokens).find(word), std::string::npos);
    }
}

TEST(CobbleParserLimits, TooLongWordsAreRefused)
{
    // One letter more would wrap a 16-bit length to 0. The cases cover each place where a word is
    // written with a length: values, quoted text, every form of reference, function names and
    // arguments.
    const std::string word(65536, 'w');
    const std::string cases[] = {
        "X = " + word, word + " = 1", "X = \"" + word + "\"", "X = $$" + word, "X = $${" + word + "}",
        "X = $$(" + word + ")", "X = $$[" + word + "]", "X = $$" + word + "(a)", "f(" + word + ")",
    };
    for (const std::string &text : cases) {
        const Parsed p = parse(text);
        EXPECT_FALSE(p.ok);
        // The refusal must not set off follow-up errors, such as one about a missing word or an
        // unclosed list.
        ASSERT_EQ(p.messages.size(), 1u);
        EXPECT_EQ(p.messages[0].text, "Word longer than 65535 characters.");
        EXPECT_EQ(p.messages[0].type, 0x301);
        // Never a truncated length: no part of the word is written.
        const std::string dump = tokendump::dump(p.tokens);
        EXPECT_EQ(dump.find("wwww"), std::string::npos);
        EXPECT_EQ(dump.find("!!"), std::string::npos);
    }
    // The limit holds for expanded text too: the source is short, and only the file name put in
    // for $$_FILE_ is too long.
    const Parsed file = parseWith(qs("X = $$_FILE_"), CobbleParser::Statements, 1, qs(word));
    EXPECT_FALSE(file.ok);
    EXPECT_EQ(tokendump::dump(file.tokens).find("wwww"), std::string::npos);
}

TEST(CobbleParserLimits, TooLargeTextIsRefusedBeforeReserving)
{
    // A view longer than the limit over a small buffer: nothing may be read
    // or reserved.
    static const ZvChar units[4] = { ZvChar('a'), ZvChar('b'), ZvChar('c'), ZvChar('d') };
    const ZvString raw = ZvString::fromRawData(units, 4);
    // Claims one unit more than the limit while only four exist, so a parser that looked at the
    // text before checking its length would read far outside the array.
    const ZvStringRef huge(&raw, 0, CobbleParser::MaxTextLength + 1);
    CobbleFileStore store;
    RecordingHandler handler;
    CobbleParser parser(nullptr, &store, &handler);
    // A refusal still returns a file object with no tokens, not null, and the caller has to
    // release it as usual.
    ProParsedFile *file = parser.parseText(huge, 0, qs("big.pro"), 1, CobbleParser::Statements);
    EXPECT_FALSE(file->isOk());
    EXPECT_TRUE(file->tokens().isEmpty());
    ASSERT_EQ(handler.messages.size(), 1u);
    EXPECT_EQ(handler.messages[0].text, "Text too large to parse.");
    EXPECT_EQ(handler.messages[0].type, 0x301);
    file->deref();
}

// ---- reading files ----

class CobbleParserFiles : public dirtest::TempDirTest
{
};

TEST_F(CobbleParserFiles, ReadErrors)
{
    // The escape \xBF ends before X because X is not a hexadecimal digit. A letter from A to F
    // there would be taken as part of it.
    filetest::writeFile(root + "/bom.pro", "\xEF\xBB\xBFX = 1\n");
    filetest::writeFile(root + "/good.pro", "X = 1\n");
    CobbleFileStore store;
    RecordingHandler handler;
    CobbleParser parser(nullptr, &store, &handler);

    EXPECT_EQ(parser.parseFile(qs(root + "/missing.pro"), 0), nullptr);
    EXPECT_TRUE(handler.messages.empty()); // missing files are quiet unless asked
    EXPECT_EQ(parser.parseFile(qs(root + "/missing.pro"), CobbleParser::ComplainIfMissing), nullptr);
    ASSERT_EQ(handler.messages.size(), 1u);
    EXPECT_EQ(handler.messages[0].text, "Cannot read " + root + "/missing.pro: No such file or directory");
    EXPECT_EQ(handler.messages[0].type, 0x300);
    // No text was parsed, so there is no position to report: the file is empty, the line is 0, and
    // the path appears only in the message.
    EXPECT_EQ(handler.messages[0].file, "");
    EXPECT_EQ(handler.messages[0].line, 0);

    // The flags are 0 here, yet the message comes: only a missing file is passed over quietly, not
    // one that exists and cannot be used.
    EXPECT_EQ(parser.parseFile(qs(root + "/bom.pro"), 0), nullptr);
    ASSERT_EQ(handler.messages.size(), 2u);
    EXPECT_EQ(handler.messages[1].text, "Cannot read " + root + "/bom.pro: Unexpected UTF-8 BOM");

    ProParsedFile *good = parser.parseFile(qs(root + "/good.pro"), 0);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->isOk());
    EXPECT_EQ(good->id(), CobbleFileStore::idForFile(qs(root + "/good.pro"), CobbleFileStore::LookupOnly));
    // Needed besides the comparison above, which would also hold if both ids were 0.
    EXPECT_NE(good->id(), 0);
    EXPECT_EQ(toStd(good->fileName()), root + "/good.pro");
    EXPECT_EQ(tokendump::hexUnits(good->tokens()), units("0001 0001 0009 0058 0000 0001 'X' 0002 0000 0208 0001 '1' 0007"));
    // A successful parseFile hands over a reference that must be given back. The failed calls
    // returned null and leave nothing to release.
    good->deref();
}

} // namespace
