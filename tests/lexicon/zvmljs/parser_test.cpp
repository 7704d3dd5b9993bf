/*
 * Runs the parser on short texts, on extreme nesting and on fixture files, and compares what comes
 * out as text. Most tests go through one helper that sets up context, lexer and parser, parses
 * from a given start symbol and returns plain strings and flags. Two tables drive the edge cases,
 * one for messages and one for tree shapes. Tests that count node kinds build the same chain
 * themselves, because they need the root while the context is still alive. The golden test also
 * proves that its fixtures together produce the expected set of node kinds.
 */
#include "lexer.h"
#include "parsecontext.h"
#include "parser.h"
#include "treedump.h"

#include "io/zvfile.h"
#include "io/zvdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ZvmlJS;

namespace {

std::string str(const ZvString &text)
{
    // The byte array is kept in a local so that constData() stays valid while the string is built
    // from it; passing the size keeps embedded zero bytes.
    const ZvByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

// What is left of a parse once its context, lexer and parser, all locals of parseText, are gone.
// Everything here is a copy, so no test can reach a node through it.
struct Outcome
{
    bool ok = false;
    std::string diagnostics; // "kind line:column message" lines
    std::string tree;
    // Newline-separated findings of the location check. It stays empty when the parse fails or
    // yields no root, so an empty value says something only about an accepted tree.
    std::string badLocations;
    int capacity = 0;
    bool hasRoot = false;
};

// Parses text from the given start symbol. The parser is handed nothing but the context, so the
// lexer has to be attached to that same context and given its code before parse() runs.
Outcome parseText(int start, const std::string &text)
{
    // Only a pointer is passed, without a length, so the input ends at its first zero byte.
    const ZvString code = ZvString::fromUtf8(text.c_str());
    ParseContext context;
    context.setCode(code);
    Lexer lexer(&context);
    // Lines count from 1, as the expected positions do. The last argument is true for the two UI
    // entries and false for scripts, modules, single statements and expressions.
    lexer.setCode(code, 1, start == StartUiProgram || start == StartUiObjectMember);
    Parser parser(&context);
    Outcome outcome;
    outcome.ok = parser.parse(start);
    // Messages are collected whether or not the parse succeeded, since kind 1 accompanies accepted
    // input: "Item { a.b[c]: 1 }" parses and still reports an ignored annotation.
    for (const Diagnostic &d : parser.diagnostics()) {
        outcome.diagnostics += std::to_string(d.kind) + " " + std::to_string(d.location.startLine) + ":"
            + std::to_string(d.location.startColumn) + " " + str(d.message) + "\n";
    }
    outcome.capacity = parser.stackCapacity();
    outcome.hasRoot = parser.root() != nullptr;
    // Success alone does not promise a tree: an empty script is accepted with a null root.
    if (outcome.ok && parser.root()) {
        outcome.tree = str(ZvmlTreeDump::dump(parser.root()));
        outcome.badLocations = str(ZvmlTreeDump::badLocations(parser.root(), code.size()).join(ZvChar('\n')));
    }
    return outcome;
}

// Returns the raw bytes, or an empty string if the file cannot be opened. Callers can't tell that
// from an empty file, so a fixture must not be empty, and an absent golden shows up as a mismatch.
std::string readFile(const ZvString &path)
{
    ZvFile file(path);
    if (!file.open(ZvIODevice::ReadOnly))
        return std::string();
    const ZvByteArray data = file.readAll();
    return std::string(data.constData(), std::size_t(data.size()));
}

// Inputs and the diagnostics they give; an empty expectation means accepted
// with no message at all.
struct DiagnosticCase
{
    int start;
    const char *input;
    // Compared as a whole, so the number and order of the messages matter and each one ends in a
    // newline.
    const char *diagnostics;
};

// Columns count characters from 1. In "x = 1 y = 2" the y is the seventh, giving 1:7, while a line
// break in the same place lets the semicolon be inserted silently. An input that stops too early
// is reported one past its end: "x = (1" has six characters and also gives 1:7. The two escaped
// bytes before "rger" form one upper-case letter; a hex digit right after them would be read as
// part of the escape.
const DiagnosticCase diagnosticCases[] = {
    // Semicolon insertion and recovery.
    { StartScript, "", "" },
    { StartScript, "x = 1\ny = 2", "" },
    { StartScript, "x = 1 y = 2", "2 1:7 Expected token `;'\n" },
    { StartScript, "do ; while (0) x", "" },
    { StartScript, "f(1 2)", "2 1:5 Unexpected token `numeric literal'\n" },
    { StartScript, "x . . y", "2 1:5 Unexpected token `.'\n" },
    { StartScript, "x = (1", "2 1:7 Expected token `,'\n" },
    { StartScript, "{ x = 1", "2 1:8 Expected token `;'\n" },
    { StartUiProgram, "Item { width: 1 }", "" },
    { StartUiProgram, "Item { a: 1 b: 2 }", "2 1:13 Expected token `;'\n" },
    { StartUiProgram, "Item { a: 1\n b: 2 }", "" },
    { StartUiProgram, "Item { a: (on on) }", "2 1:15 Unexpected token `'\n" },
    // UI documents.
    { StartUiProgram, "import this\nItem {}", "2 1:1 Expected a qualified name id or a string literal\n" },
    { StartUiProgram, "Item { a.b[c]: 1 }", "1 1:11 Ignored annotation\n" },
    { StartUiProgram, "Item { a[b][c]: 1 }", "1 1:12 Ignored annotation\n2 1:8 Expected a qualified name id\n" },
    { StartUiProgram, "Item { component item: Rectangle {} }", "1 1:18 Type name must be upper case\n" },
    { StartUiProgram, "Item { component \xc3\x84rger: Rectangle {} }", "" },
    { StartUiProgram, "Item { function f(a: int): string { return a } }", "" },
    // An annotation before a required declaration lands on that member.
    { StartUiProgram, "Item { @A {} required x }", "" },
    { StartUiProgram, "Item { x: return 1 }", "2 1:11 Unexpected token `return'\n" },
    { StartUiProgram, "Item { x: { return 1 } }", "2 1:13 Return statement not allowed outside of Function declaration.\n" },
    // Expressions and patterns.
    { StartScript, "a ?? b || c", "2 1:8 Right-hand side may not contain || or &&\n" },
    { StartScript, "a ?? (b || c)", "" },
    { StartScript, "a || b ?? c", "2 1:3 Left-hand side may not contain || or &&\n" },
    { StartScript, "(a, b) => a", "" },
    { StartScript, "(a, b)", "" },
    { StartScript, "(a, ...b)", "2 1:5 Expected token ')'.\n" },
    { StartScript, "()", "2 1:2 Expected token ')'.\n" },
    { StartScript, "(a + 1) => 0", "2 1:1 Invalid Arrow parameter list.\n" },
    { StartScript, "[a, b] = [1, 2]", "" },
    { StartScript, "[a + 1] = x", "2 1:4 Invalid assignment operation in destructuring expression\n" },
    { StartScript, "`${a in b}`", "2 1:6 Expected token `,'\n" },
    { StartScript, "`${(a in b)}`", "" },
    { StartScript, "-2 ** 2", "2 1:4 Expected token `,'\n" },
    { StartScript, "x = /ab", "2 1:5 Unterminated regular expression literal\n" },
    // Texts left open to a line end or to the end of the input say so.
    { StartScript, "x = \"ab\ny", "2 1:5 Stray newline in string literal\n" },
    { StartScript, "x = 'ab", "2 1:5 Unclosed string at end of line\n" },
    { StartScript, "x = 'a\\\nb", "2 1:5 Unclosed string at end of line\n" },
    { StartScript, "x = `a${b}c", "2 1:10 Unclosed string at end of line\n" },
    { StartScript, "/* open", "2 1:1 Unclosed comment at end of file\n" },
    { StartScript, "x = 1\n  /* open\n more", "2 2:3 Unclosed comment at end of file\n" },
    { StartScript, "x = 1 /* open", "2 1:7 Unclosed comment at end of file\n" },
    { StartUiProgram, "Item { /* open", "2 1:8 Unclosed comment at end of file\n" },
    { StartScript, "x = 1 /* closed */ / 2", "" },
    { StartScript, "o.default = o.class", "" },
    // Statements and functions.
    { StartScript, "function f() {} g()", "" },
    { StartScript, "return 1", "2 1:1 Return statement not allowed outside of Function declaration.\n" },
    { StartScript, "function f() { return 1 }", "" },
    { StartScript, "x => { return 1 }", "" },
    { StartScript, "var a: int = 1", "2 1:6 Type annotations are not permitted in variable declarations\n" },
    { StartScript, "for (let a: int of b) ;", "2 1:11 Type annotations are not permitted in variable declarations\n" },
    { StartScript, "function f(a: int) {}",
      "2 1:13 Type annotations are not permitted in function parameters in JavaScript functions\n" },
    { StartScript, "function f(): int {}",
      "2 1:13 Type annotations are not permitted for the return value of JavaScript functions\n" },
    { StartScript, "L: function f() {}", "2 1:4 FunctionDeclarations are not allowed after a label.\n" },
    { StartScript, "L: { }", "" },
    // Classes and modules.
    { StartScript, "class C { static static() {} }", "" },
    { StartModule, "", "" },
    { StartModule, "import a, { b as c, d } from \"m\"\nexport default x => x\n", "" },
    // The other entries.
    { StartExpression, "a + b", "" },
    { StartExpression, "a in b", "2 1:3 Syntax error\n" },
    { StartStatement, "if (a) b(); else c()", "" },
    { StartUiObjectMember, "property int x: 1", "" },
};

TEST(ZvmlParser, DiagnosticsOfTheEdgeCases)
{
    for (const DiagnosticCase &c : diagnosticCases) {
        SCOPED_TRACE(c.input);
        const Outcome outcome = parseText(c.start, c.input);
        EXPECT_EQ(outcome.diagnostics, c.diagnostics);
        // The added newline lets one search find an error on the first line as well as on later
        // ones. "1 1:12 ...\n2 1:8 ..." counts as an error through its second line; a text with
        // kind 1 alone does not.
        const std::string expected = std::string("\n") + c.diagnostics;
        const bool hasError = expected.find("\n2 ") != std::string::npos;
        EXPECT_EQ(outcome.ok, !hasError);
        // Has an effect for accepted inputs only, as a failed parse leaves this string empty.
        EXPECT_EQ(outcome.badLocations, "");
    }
}

// Inputs whose trees must hold these lines (each a substring of one line of
// the dump, in order).
struct TreeCase
{
    int start;
    const char *input;
    // An empty list marks an input that the parser must refuse; there is then no tree to search.
    std::vector<const char *> lines;
};

TEST(ZvmlParser, TreesOfTheEdgeCases)
{
    // The brackets hold first and last position, both inclusive: "Item {}" spans 1:1 to 1:7. A
    // fragment cut off at "[" proves that no further attribute is printed, so "FunctionExpression
    // [" means the function got no name. In "{ A, B = 5, C }" the member C continues from B and
    // gets 6. With "if (a) if (b) x(); else y();" the inner statement runs from 1:8 to 1:28, which
    // shows that the else belongs to it.
    const TreeCase cases[] = {
        { StartUiProgram, "Item {}", { "UiProgram [1:1 1:7]", "  UiObjectMemberList", "    UiObjectDefinition" } },
        { StartUiProgram, "import \"lib\" as Lib\nItem {}", { "UiImport fileName=\"lib\" importId=\"Lib\"" } },
        { StartUiProgram, "import Foo.Bar 2.15 as B\nItem {}",
          { "UiImport importId=\"B\"", "UiQualifiedId name=\"Foo\" | name=\"Bar\"" } },
        { StartUiProgram, "Item { enum E { A, B = 5, C } }",
          { "UiEnumDeclaration name=\"E\"", "UiEnumMemberList member=\"A\" | member=\"B\" value=5 | member=\"C\" value=6 [" } },
        { StartUiProgram, "Item { onClicked: function() {} }",
          { "UiScriptBinding", "ExpressionStatement", "FunctionExpression" } },
        { StartUiProgram, "Item { x: { \"a\": 1 } }",
          { "UiScriptBinding", "ExpressionStatement", "ObjectPattern", "StringLiteralPropertyName id=\"a\"" } },
        { StartUiProgram, "Item { x: { a: 1 } }", { "UiScriptBinding", "Block", "LabelledStatement label=\"a\"" } },
        { StartUiProgram, "Item { Behavior on width { } }",
          { "UiObjectBinding hasOnToken", "UiQualifiedId name=\"width\"", "UiQualifiedId name=\"Behavior\"" } },
        { StartUiProgram, "Item { required on x {} }", { "UiObjectBinding hasOnToken", "name=\"required\"" } },
        { StartUiProgram, "Item { @A {} required x }", { "UiRequired name=\"x\"", "UiAnnotationList", "UiAnnotation" } },
        { StartUiProgram, "Item { required default property int x }",
          { "UiPublicMember memberKind=1 name=\"x\" isDefault isRequired [1:17 " } },
        { StartUiProgram, "Item { default required property int x }",
          { "UiPublicMember memberKind=1 name=\"x\" isDefault isRequired [1:8 " } },
        { StartScript, "for (var i = 0, j = 1; i < j; i++) x()",
          { "ForStatement", "VariableDeclarationList |", "PatternElement bindingIdentifier=\"i\" type=5 scope=1",
            "PatternElement bindingIdentifier=\"j\" type=5 scope=1" } },
        { StartScript, "for (let [a, b] of list) x()",
          { "ForEachStatement type=1", "PatternElement type=5 scope=2 isForDeclaration" } },
        { StartScript, "for (x in y) ;", { "ForEachStatement [" } },
        { StartScript, "for ([a, b] of y) ;", { "ForEachStatement type=1", "ArrayPattern", "PatternElement bindingIdentifier=\"a\" type=5" } },
        { StartScript, "if (a) if (b) x(); else y();", { "IfStatement [1:1 1:28]", "  IfStatement [1:8 1:28]" } },
        { StartScript, "switch (x) { case 1: a(); default: b(); case 2: c() }",
          { "CaseBlock", "CaseClauses", "CaseClause", "DefaultClause", "CaseClauses", "CaseClause" } },
        { StartScript, "try {} catch (e) {}", { "Catch", "PatternElement bindingIdentifier=\"e\" type=5 scope=2" } },
        { StartScript, "x => x * 2", { "FunctionExpression isArrowFunction [1:1 1:10]", "ReturnStatement [1:6 1:10]" } },
        { StartScript, "f = function() {}", { "BinaryExpression op=3", "FunctionExpression name=\"f\"" } },
        { StartScript, "o.f = function() {}", { "BinaryExpression op=3", "FunctionExpression [" } },
        { StartScript, "x = { f: function() {}, c: class {} }",
          { "FunctionExpression [", "ClassExpression name=\"c\"" } },
        { StartScript, "2 ** 3 ** 2", { "BinaryExpression op=11 [1:1 1:11]", "NumericLiteral value=2",
                                         "BinaryExpression op=11 [1:6 1:11]" } },
        { StartScript, "new.target", { "FieldMemberExpression name=\"target\"", "IdentifierExpression name=\"new\"" } },
        { StartScript, "class C { static m() {} n() {} ; }",
          { "ClassDeclaration name=\"C\"", "ClassElementList isStatic | [", "IdentifierPropertyName id=\"m\"",
            "IdentifierPropertyName id=\"n\"" } },
        { StartModule, "export default function () {}", { "ExportDeclaration exportDefault", "FunctionDeclaration name=\"default\"" } },
        { StartModule, "export default class {}", { "ExportDeclaration exportDefault", "ClassDeclaration name=\"default\"" } },
        { StartModule, "export default function f() {}", { "FunctionDeclaration name=\"f\"" } },
        { StartModule, "export default x => x", { "FunctionExpression name=\"default\" isArrowFunction" } },
        { StartModule, "import a, { b as c, d } from \"m\"",
          { "ImportDeclaration", "ImportClause importedDefaultBinding=\"a\"", "NamedImports", "ImportsList",
            "ImportSpecifier identifier=\"b\" importedBinding=\"c\"", "ImportSpecifier importedBinding=\"d\"" } },
        { StartModule, "", { "ESModule" } },
        { StartScript, "let t: Map<string> = 1", {} },
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome outcome = parseText(c.start, c.input);
        if (c.lines.empty()) {
            EXPECT_FALSE(outcome.ok);
            continue;
        }
        // A fatal assertion leaves the whole test, so the cases after a refused one are not run.
        ASSERT_TRUE(outcome.ok) << outcome.diagnostics;
        size_t at = 0;
        for (const char *line : c.lines) {
            const size_t found = outcome.tree.find(line, at);
            EXPECT_NE(found, std::string::npos) << "missing: " << line << "\n" << outcome.tree;
            // Moving on by one character enforces the order and keeps a fragment from matching the
            // same spot twice: after "CaseClauses", a search from the same position would find
            // "CaseClause" inside it again. A missing fragment leaves the position alone, so the
            // remaining ones are still looked for.
            if (found != std::string::npos)
                at = found + 1;
        }
        EXPECT_EQ(outcome.badLocations, "");
    }
}

TEST(ZvmlParser, EmptyScriptHasNoTree)
{
    const Outcome outcome = parseText(StartScript, "");
    EXPECT_TRUE(outcome.ok);
    // Differs from an empty module, which does get an ESModule node.
    EXPECT_FALSE(outcome.hasRoot);
    EXPECT_EQ(outcome.diagnostics, "");
}

// The type argument of a single-argument generic is kept.
TEST(ZvmlParser, GenericTypeKeepsItsArgument)
{
    const Outcome outcome = parseText(StartScript, "x = y as Map<Item>");
    ASSERT_TRUE(outcome.ok) << outcome.diagnostics;
    // The assignment is a BinaryExpression too, so the search names the operator number as well as
    // the class.
    EXPECT_NE(outcome.tree.find("BinaryExpression op=37"), std::string::npos) << outcome.tree;
}

TEST(ZvmlParser, DeepNestingGrowsTheStacks)
{
    const std::string parens = std::string(300, '(') + "1" + std::string(300, ')');
    const Outcome outcome = parseText(StartScript, parens);
    EXPECT_TRUE(outcome.ok) << outcome.diagnostics;
    // With 300 parentheses open at once, 256 slots would be too few and 512 are enough.
    EXPECT_EQ(outcome.capacity, 512);
    // Holds when the first NestedExpression in the dump has two spaces before it, that is, when it
    // sits below another node. It fails as well if there is none, because npos + 2 wraps round to
    // 1.
    EXPECT_EQ(outcome.tree.find("NestedExpression"), outcome.tree.find("  NestedExpression") + 2);
}

TEST(ZvmlParser, DepthBoundEndsTheParse)
{
    // Far deeper than the parser admits. It has to give up with an ordinary error, and the
    // capacity checked below shows that its stacks stopped growing well before 100,000 entries.
    const std::string brackets = "x = " + std::string(100000, '[') + std::string(100000, ']');
    const Outcome outcome = parseText(StartScript, brackets);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.diagnostics.find("2 1:"), std::string::npos);
    EXPECT_NE(outcome.diagnostics.find("Maximum statement or expression depth exceeded"), std::string::npos);
    EXPECT_LE(outcome.capacity, 16384);
}

TEST(ZvmlParser, LongSumParsesAndWalks)
{
    std::string sum = "x = 1";
    sum.reserve(4000000);
    // Adds 999,999 terms. Addition groups to the left, so the result is a tree nearly a million
    // levels deep, although the text has no nesting at all.
    for (int i = 1; i < 1000000; ++i)
        sum += " + 1";
    const ZvString code = ZvString::fromUtf8(sum.c_str());
    ParseContext context;
    context.setCode(code);
    Lexer lexer(&context);
    lexer.setCode(code, 1, false);
    Parser parser(&context);
    ASSERT_TRUE(parser.parse(StartScript));
    ASSERT_NE(parser.root(), nullptr);
    // The walk stops at its depth guard instead of running out of stack.
    static int counts[128];
    ZvmlTreeDump::countKinds(parser.root(), counts, 128);
    // Close to a million such nodes exist; a count between 4,000 and 4,200 shows that the walk
    // went deep and then stopped. Changing the guard's depth means changing these two bounds.
    EXPECT_GT(counts[AST::Kind_BinaryExpression], 4000);
    EXPECT_LT(counts[AST::Kind_BinaryExpression], 4200);
    // Each sum is reduced before the next operator is taken in, so the stacks stay small however
    // long the text is. The depth lies in the tree, not in the parser.
    EXPECT_LT(parser.stackCapacity(), 1024);
}

// The goldens: a few documents and scripts that together build every node
// class. ZVML_UPDATE_GOLDENS=1 rewrites them.
TEST(ZvmlParser, TreeGoldensCoverEveryClass)
{
    // In the bytes the file system holds, whatever the build's path.
    const ZvString dir = ZvString::fromLocal8Bit(ZVML_PARSER_FIXTURES);
    // Only the presence of the variable counts, so setting it to 0 rewrites the goldens too.
    const bool update = std::getenv("ZVML_UPDATE_GOLDENS") != nullptr;
    const char *inputs[] = { "document.zvml", "members.zvml", "expressions.js", "statements.js", "module.mjs" };
    // Cleared once, outside the loop, because the counts have to add up over all five inputs for
    // the coverage check at the end.
    int counts[128] = {};
    for (const char *name : inputs) {
        SCOPED_TRACE(name);
        const ZvString path = dir + ZvChar('/') + ZvString::fromLatin1(name);
        const std::string text = readFile(path);
        // Stops here when a fixture can't be read; otherwise the empty text would be parsed in its
        // place.
        ASSERT_FALSE(text.empty());
        const std::string file(name);
        const int start = file.find(".zvml") != std::string::npos ? StartUiProgram
            : file.find(".mjs") != std::string::npos             ? StartModule
                                                                  : StartScript;
        const ZvString code = ZvString::fromUtf8(text.c_str());
        ParseContext context;
        context.setCode(code);
        Lexer lexer(&context);
        lexer.setCode(code, 1, start == StartUiProgram);
        Parser parser(&context);
        ASSERT_TRUE(parser.parse(start));
        // The newline is part of the golden file, and the comparison below is byte for byte.
        const std::string tree = str(ZvmlTreeDump::dump(parser.root())) + "\n";
        EXPECT_EQ(str(ZvmlTreeDump::badLocations(parser.root(), code.size()).join(ZvChar('\n'))), "");
        ZvmlTreeDump::countKinds(parser.root(), counts, 128);
        const ZvString goldenPath = path + ZvString::fromLatin1(".tree");
        // An updating run compares nothing with the goldens, yet it still checks locations and,
        // after the loop, the coverage of node kinds.
        if (update) {
            ZvFile golden(goldenPath);
            ASSERT_TRUE(golden.open(ZvIODevice::WriteOnly | ZvIODevice::Truncate));
            golden.write(tree.data(), zvint64(tree.size()));
        } else {
            EXPECT_EQ(readFile(goldenPath), tree);
        }
    }
    int classes = 0;
    std::string missing;
    for (int kind = 1; kind < 128; ++kind) {
        if (counts[kind])
            ++classes;
    }
    // The kinds that must occur: 1 to 121 without 18, 30, 65 to 68 and 85. Listing them by number
    // lets a failure name the absent ones. A new node class needs an entry here, a fixture that
    // builds it and a higher total below.
    for (int kind : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                      28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                      53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
                      81, 82, 83, 84, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103,
                      104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121 }) {
        if (!counts[kind])
            missing += " " + std::to_string(kind);
    }
    EXPECT_EQ(missing, "");
    // The list has 114 entries, so with none missing an equal total also proves that no unlisted
    // kind turned up.
    EXPECT_EQ(classes, 114);
}

} // namespace

namespace {

// The deepest nesting the bound admits still converts (the assignment turns
// the nested literals into patterns, one level of recursion each) and walks.
TEST(ZvmlParser, DeepestAdmittedTreeConvertsAndWalks)
{
    int deepest = 0;
    // Searches upwards in steps of 1,000 for the last depth that is accepted, without fixing the
    // exact bound. parseText also dumps each accepted tree and checks its locations, so those
    // walks are exercised at every step. If even 10,000 is accepted, that depth is used.
    for (int depth = 2000; depth <= 10000; depth += 1000) {
        const std::string text = std::string(depth, '[') + std::string(depth, ']') + " = x";
        const Outcome outcome = parseText(StartScript, text);
        if (!outcome.ok) {
            // The depth bound is the one permitted reason for a refusal; another message would
            // mean that the conversion to patterns failed.
            EXPECT_NE(outcome.diagnostics.find("Maximum statement or expression depth exceeded"), std::string::npos);
            break;
        }
        deepest = depth;
    }
    // Fails if the very first depth was refused, in which case deepest is still 0 and the text
    // below would have no brackets.
    EXPECT_GE(deepest, 2000);
    const std::string text = std::string(deepest, '[') + std::string(deepest, ']') + " = x";
    const ZvString code = ZvString::fromUtf8(text.c_str());
    ParseContext context;
    context.setCode(code);
    Lexer lexer(&context);
    lexer.setCode(code, 1, false);
    Parser parser(&context);
    ASSERT_TRUE(parser.parse(StartScript));
    static int counts[128];
    ZvmlTreeDump::countKinds(parser.root(), counts, 128);
    // At least 2,000 nested patterns are expected in the tree, but the walk has a depth guard of
    // its own, so a lower limit is checked instead of the exact number.
    EXPECT_GT(counts[AST::Kind_ArrayPattern], 1000);
}

} // namespace
