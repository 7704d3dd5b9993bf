// The evaluator on small texts: scopes, expansion in both modes, calls,
// blocks with s/// and loops, messages and traces, and the nesting limits.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"
#include "library/protokens.h"

#include "evaltest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using evaltest::Evaluation;
using evaltest::joined;
using evaltest::qs;
using evaltest::toStd;

namespace {

// A text, the variable read afterwards, its values, and the message texts.
struct VarCase
{
    const char *text;
    const char *var;
    const char *expected;
    // Empty by default, so a row that names no message also demands that none was printed.
    std::vector<std::string> messages = {};
};

void runCases(const std::vector<VarCase> &cases)
{
    for (const VarCase &c : cases) {
        // A separate evaluator per row keeps variables, functions and messages of one text out of
        // the next.
        Evaluation e;
        e.run(c.text);
        EXPECT_EQ(e.var(c.var), c.expected) << c.text;
        EXPECT_EQ(e.handler.texts(), c.messages) << c.text;
    }
}

const std::string deprecatedIncPath = "Variable INCPATH is deprecated; use INCLUDEPATH instead.";

// A call opens a scope, reads look outward through the scopes of the callers, and writes stay
// inside. For V = a and V += b in a function, the first write copies a inward and appends, so the
// call returns a|b while the outer V remains a. Names made of digits are the call's arguments, so
// an absent argument must read as empty instead of finding the caller's.
TEST(CobbleEvaluatorScopes, Table)
{
    runCases({
        // digit-only names never look outward
        { "1 = outer\ndefineReplace(r) { return($$1) }\nX = $$r()", "X", "" },
        { "1 = outer\nX = $$1", "X", "outer" },
        // dynamic scoping: the callee reads its caller's locals
        { "defineReplace(inner) { return($$LOCAL) }\n"
          "defineReplace(outer) { LOCAL = l\nreturn($$inner()) }\nX = $$outer()",
          "X", "l" },
        { "defineReplace(outer) { LOCAL = l\nreturn() }\nX = $$outer()", "LOCAL", "" },
        // the first write copies the outer value inward; the outer one stays
        { "V = a\ndefineReplace(r) { V += b\nreturn($$V) }\nX = $$r()", "X", "a|b" },
        { "V = a\ndefineReplace(r) { V += b\nreturn($$V) }\nX = $$r()", "V", "a" },
        // "=" never reads the outer value
        { "V = a\ndefineReplace(r) { V = b\nreturn($$V) }\nX = $$r()", "X", "b" },
        // the text _FAKE_ is an ordinary value
        { "V = _FAKE_\ndefineReplace(r) { return($$V) }\nX = $$r()", "X", "_FAKE_" },
        // deprecated names: assignment, reference and loop variable
        { "INCPATH += x", "INCLUDEPATH", "x", { deprecatedIncPath } },
        { "INCLUDEPATH = y\nX = $$INCPATH", "X", "y", { deprecatedIncPath } },
        { "L = a\nfor(INCPATH, L) { X += $$INCLUDEPATH }", "X", "a", { deprecatedIncPath } },
        { "DEPLOYMENT = d", "INSTALLS", "d", { "Variable DEPLOYMENT is deprecated; use INSTALLS instead." } },
    });
}

TEST(CobbleEvaluatorScopes, DeprecationMessageIsLocated)
{
    Evaluation e;
    e.run("\nINCPATH += x");
    ASSERT_EQ(e.handler.messages.size(), 1u);
    EXPECT_EQ(e.handler.messages[0].type, 0x211);
    EXPECT_EQ(e.handler.messages[0].file, "test.pro");
    EXPECT_EQ(e.handler.messages[0].line, 2);
}

TEST(CobbleEvaluatorScopes, HideMarkerByStorage)
{
    Evaluation e;
    e.run("V = a\nW = _FAKE_");
    // The marker is recognised by its shared storage, not by its text. That is why V counts as
    // hidden here while W, which holds the same characters, remains an ordinary value.
    e.values("V") = cobbleStatics.fakeValue;
    EXPECT_EQ(e.var("V"), "");
    EXPECT_EQ(e.eval->findValues(ProVarName("V")), nullptr);
    EXPECT_TRUE(e.eval->firstValue(ProVarName("V")).isEmpty());
    ASSERT_NE(e.eval->findValues(ProVarName("W")), nullptr);
    EXPECT_EQ(e.var("W"), "_FAKE_");
    // A function's first write starts from nothing, not from the hidden value.
    e.run("defineReplace(r) { V += b\nreturn($$V) }\nX = $$r()\nY = $$V");
    // Had += copied the marker inward as a normal value, the result would contain its text before
    // b.
    EXPECT_EQ(e.var("X"), "b");
    EXPECT_EQ(e.var("Y"), "");
    // Writing at the hiding level turns the marker into an empty list.
    EXPECT_TRUE(e.values("V").isEmpty());
    // The first scope is the global one, where the marker was placed; the write access one line up
    // must have replaced it.
    EXPECT_FALSE(isHideMarker(e.eval->scopes().first().value(ProVarName("V"))));
}

TEST(CobbleEvaluatorScopes, ValuesCreatesEntryLookupDoesNot)
{
    Evaluation e;
    EXPECT_TRUE(e.eval->lookupValues(ProVarName("NEVER")).isEmpty());
    EXPECT_FALSE(e.has("NEVER"));
    // values() is the accessor for writing and creates the entry even when nothing is stored, so
    // pure reads should go through lookupValues().
    e.values("READ");
    EXPECT_TRUE(e.has("READ"));
}

// A word is compared with the values of CONFIG and with the name of the spec, which is the last
// part of COBBLESPEC. So linux is active without being in CONFIG, and lin?x matches it when
// wildcards are allowed. Without wildcards debug* is taken literally and matches nothing, and
// letter case counts.
TEST(CobbleEvaluatorScopes, ConfigTest)
{
    struct Case
    {
        const char *word;
        bool wildcards;
        bool expected;
    };
    const Case cases[] = {
        { "true", false, true },       { "false", false, false },     { "host_build", false, false },
        { "debug*", true, true },      { "debug*", false, false },    { "lin?x", true, true },
        { "linux", false, true },      { "release", false, true },    { "Release", false, false },
        { "rel*se", true, true },      { "nomatch*", true, false },   { "debug_and_release", false, true },
    };
    Evaluation e;
    e.run("CONFIG = debug_and_release release\nCOBBLESPEC = /specs/linux");
    EXPECT_EQ(toStd(e.eval->specName()), "linux");
    EXPECT_EQ(toStd(e.eval->specDir()), "/specs/linux");
    for (const Case &c : cases)
        EXPECT_EQ(e.eval->isConfigActive(qs(c.word), c.wildcards), c.expected) << c.word;
    // The word host_build follows this switch, not CONFIG, which is why the same word was inactive
    // in the table.
    e.eval->setHostBuild(true);
    EXPECT_TRUE(e.eval->isConfigActive(qs("host_build")));
    // Blocks allow wildcards.
    e.run("debug*: A = 1\nhost_build: B = 1");
    EXPECT_EQ(e.var("A"), "1");
    EXPECT_EQ(e.var("B"), "1");
}

TEST(CobbleEvaluatorState, BuiltinVariables)
{
    Evaluation e;
    e.globals.arguments = ZvStringList() << qs("a") << qs("b");
    e.globals.configFile = qs("/etc/vela.conf");
    e.globals.ownLocation = qs("/usr/bin/cobble");
    // The globals must be filled before this call, which turns them into variables.
    e.eval->setBuiltinVariables();
    EXPECT_TRUE(e.eval->variablesInitialized());
    EXPECT_EQ(e.var("DIR_SEPARATOR"), "/");
    EXPECT_EQ(e.var("DIRLIST_SEPARATOR"), ":");
    EXPECT_EQ(e.var("COBBLE_ARGS"), "a|b");
    EXPECT_EQ(e.var("COBBLE_VELACONF"), "/etc/vela.conf");
    EXPECT_EQ(e.var("COBBLE_COBBLE"), "/usr/bin/cobble");
    // The number of processors depends on the machine, so just its lower bound can be tested.
    EXPECT_GE(std::stoi(e.var("COBBLE_HOST.cpu_count")), 1);
    EXPECT_EQ(e.var("COBBLE_HOST.os"), "Linux");
    EXPECT_FALSE(e.var("_DATE_").empty());

    Evaluation bare;
    bare.eval->setBuiltinVariables();
    // Settings that were left out must give no variable at all, rather than an empty one.
    EXPECT_FALSE(bare.has("COBBLE_ARGS"));
    EXPECT_FALSE(bare.has("COBBLE_VELACONF"));
    EXPECT_FALSE(bare.has("COBBLE_COBBLE"));
}

// The rules apply while TEMPLATE is assigned. A template given by the user replaces whatever the
// text says; otherwise the first value is kept, or app when there is none. The prefix is added
// unless it is already there: app becomes vcapp, and vcapp stays vcapp.
TEST(CobbleEvaluatorState, TemplateOptions)
{
    struct Case
    {
        const char *userTemplate;
        const char *prefix;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        { "", "", "TEMPLATE = lib app", "lib" },
        { "", "", "TEMPLATE =", "app" },
        { "app", "", "TEMPLATE = lib", "app" },
        { "app", "", "TEMPLATE += subdirs", "app" },
        { "", "vc", "TEMPLATE = app", "vcapp" },
        { "", "vc", "TEMPLATE = vcapp", "vcapp" },
        { "", "vc", "TEMPLATE = vcapp lib", "vcapp" },
    };
    for (const Case &c : cases) {
        Evaluation e;
        e.globals.userTemplate = qs(c.userTemplate);
        e.globals.userTemplatePrefix = qs(c.prefix);
        e.run(c.text);
        EXPECT_EQ(e.var("TEMPLATE"), c.expected) << c.text << " -t " << c.userTemplate << " -tp " << c.prefix;
    }
}

TEST(CobbleEvaluatorState, ProjectVariables)
{
    Evaluation e;
    e.eval->setOutputDir(qs("/build"));
    // Running an empty text sets the file name and the id 5 that setProjectVariables() works from,
    // so it has to come first.
    e.run("", "/nowhere/my.app.pro", 5);
    e.eval->setProjectVariables();
    // The target is the file name up to its first dot, so my.app.pro gives my and not my.app.
    EXPECT_EQ(e.var("TARGET"), "my");
    EXPECT_EQ(e.var("_PRO_FILE_"), "/nowhere/my.app.pro");
    EXPECT_EQ(e.var("OUT_PWD"), "/build");
    EXPECT_EQ(e.var("TEMPLATE"), "app");
    EXPECT_EQ(e.eval->lookupValues(ProVarName("TARGET")).first().sourceFile(), 5);
}

// A new evaluator can start from one that has already run, taking over its variables, functions,
// directory separator and spec.
TEST(CobbleEvaluatorState, InitFrom)
{
    Evaluation base;
    base.run("V = a\ndefineTest(t) { return(true) }\nCOBBLE_DIR_SEP = ;\nCOBBLESPEC = /s/spec");
    Evaluation e;
    e.eval->initFrom(base.eval.get());
    EXPECT_TRUE(e.eval->variablesInitialized());
    EXPECT_EQ(e.var("V"), "a");
    EXPECT_TRUE(e.eval->testFunctions().contains(ProVarName("t")));
    EXPECT_EQ(toStd(e.eval->dirSep().toString()), ";");
    EXPECT_EQ(toStd(e.eval->specName()), "spec");
    // Copies are independent.
    e.run("V += b");
    // A change in the copy must not reach the evaluator it came from, although the lists may share
    // storage until one of them is written.
    EXPECT_EQ(base.var("V"), "a");
    // The call is expected to end the process, so GoogleTest runs it in a child process and
    // matches the text printed there.
    EXPECT_DEATH(e.eval->initFrom(nullptr), "Project not prepared");
}

TEST(CobbleEvaluatorMessages, FormatValue)
{
    struct Case
    {
        std::string value;
        bool force;
        const char *expected;
    };
    // Quotes appear when the value is empty, contains a blank or quoting is forced. Control
    // characters are written as escapes and need no quotes by themselves, so a carriage return
    // with a newline prints as \r\n without any.
    const Case cases[] = {
        { "\ta", false, "\\ta" },       { "", false, "\"\"" },         { "a b", false, "\"a b\"" },
        { "\x01", false, "\\x01" },     { "\x1f", false, "\\x1f" },     { "a", true, "\"a\"" },
        { "\r\n", false, "\\r\\n" },    { "\\\"'", false, "\\\\\\\"\\'" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(toStd(CobbleEvaluator::formatValue(ProString(qs(c.value)), c.force)), c.expected) << c.value;
    const ProStringList list{ ProString("a"), ProString("b c") };
    EXPECT_EQ(toStd(CobbleEvaluator::formatValueList(list)), "a \"b c\"");
    EXPECT_EQ(toStd(CobbleEvaluator::formatValueList(list, true)), "a, \"b c\"");
    ZvList<ProStringList> lists;
    lists << list << ProStringList(ProString("d"));
    // Words within a list are separated by blanks and the lists by commas, which is the form of a
    // call's arguments.
    EXPECT_EQ(toStd(CobbleEvaluator::formatValueListList(lists)), "a \"b c\", d");
}

TEST(CobbleEvaluatorMessages, ReportLocation)
{
    Evaluation e;
    e.run("\n\nX = $$nosuch()");
    ASSERT_EQ(e.handler.messages.size(), 1u);
    EXPECT_EQ(e.handler.messages[0].type, 0x310);
    EXPECT_EQ(e.handler.messages[0].file, "test.pro");
    EXPECT_EQ(e.handler.messages[0].line, 3);

    // A command text runs at the unknown line: the file without a line.
    Evaluation c;
    c.eval->evaluateCommand(qs("X = $$nosuch()"), qs("(command line)"));
    // A text evaluated at line 0 carries no file at all.
    c.eval->evaluateText(qs("nosuch2()"), qs("(text)"), 0);
    ASSERT_EQ(c.handler.messages.size(), 2u);
    EXPECT_EQ(c.handler.messages[0].file, "(command line)");
    EXPECT_EQ(c.handler.messages[0].line, -1);
    EXPECT_EQ(c.handler.messages[1].file, "");
    EXPECT_EQ(c.handler.messages[1].line, 0);
    // Once a text has finished, the previous location is restored, and here there was none.
    EXPECT_EQ(c.eval->currentLocation().pro, nullptr);
}

std::string traceOf(int level, const std::string &text)
{
    // The level is fixed when the evaluator is made, and the capture starts before the run so that
    // the trace of entering the outermost block is included.
    Evaluation e(level);
    testing::internal::CaptureStderr();
    e.run(text);
    return testing::internal::GetCapturedStderr();
}

// Level 1 shows blocks, assignments, calls and loops; level 2 adds the single steps of expanding
// an expression. At level 0 nothing may be written.
TEST(CobbleEvaluatorMessages, TraceLevels)
{
    const std::string once = traceOf(1, "A = 1");
    EXPECT_NE(once.find("DEBUG 1: test.pro: entering block\n"), std::string::npos) << once;
    EXPECT_NE(once.find("DEBUG 1: test.pro:1: A := 1\n"), std::string::npos) << once;
    EXPECT_EQ(once.find("DEBUG 2:"), std::string::npos) << once;
    const std::string twice = traceOf(2, "A = 1");
    EXPECT_NE(twice.find("DEBUG 2: evaluating expression\n"), std::string::npos) << twice;
    EXPECT_NE(twice.find("DEBUG 2: literal \"1\"\n"), std::string::npos) << twice;
    EXPECT_NE(twice.find("DEBUG 2: assigning\n"), std::string::npos) << twice;
    EXPECT_EQ(traceOf(0, "A = 1"), "");

    // A user function keeps its arguments as word lists, so a b prints bare. A built-in receives
    // one text per argument, so x and y are joined by a single blank and the result needs quotes.
    const std::string calls = traceOf(1, "defineTest(t) { return(1) }\nt(a b, c)\nmessage(x  y, z)");
    EXPECT_NE(calls.find("calling t(a b, c)\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("calling built-in message(\"x y\", z)\n"), std::string::npos) << calls;

    // The text takes both outcomes of a condition and runs a loop and a function, so a single
    // trace holds the lines listed below. Their presence is checked, not their order.
    const std::string blocks =
        traceOf(1, "CONFIG = a\na: X = 1\nL = p\nfor(i, L) { }\ndefineTest(t) { return(1) }\nt()\nb: X = 2");
    for (const char *line : { "DEBUG 1: test.pro:2: condition \"a\" is true\n", "taking 'then' branch\n",
                              "entering loop for i over \"L\"\n", "loop iteration \"p\"\n", "done looping\n",
                              "defined test function t\n", "evaluating test function t\n",
                              "flow control statement 'return', aborting block\n", "test function returned true\n",
                              "condition \"b\" is false\n", "taking 'else' branch\n",
                              "leaving block, okey=true\n" })
        EXPECT_NE(blocks.find(line), std::string::npos) << line << blocks;

    // No file has been run here, so the trace line carries no file name.
    Evaluation bare(1);
    testing::internal::CaptureStderr();
    bare.eval->traceMessage("%s", "free");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DEBUG 1: free\n");
}

// Text touching a reference joins its outermost values: with V = x y, pre$${V}post gives prex and
// ypost. Inside quotes the values merge into one, separated by blanks, and an undefined name
// contributes nothing.
TEST(CobbleEvaluatorExpansion, WordMode)
{
    runCases({
        { "X = $$UNDEF", "X", "" },
        { "X = a$$UNDEF", "X", "a" },
        { "V = x y\nX = pre$${V}post", "X", "prex|ypost" },
        { "V = x y\nX = \"pre$${V}post\"", "X", "prex ypost" },
        { "V = x y\nX = $$V", "X", "x|y" },
        { "V = x y\nX = \"$$V\"", "X", "x y" },
        { "V = x\nX = a $$V b", "X", "a|x|b" },
        { "X = $$[COBBLE_MKSPECS]", "X", "" },
    });
}

// Values with an empty first value can only be made from outside.
TEST(CobbleEvaluatorExpansion, References)
{
    Evaluation e;
    e.eval->setSpecSearchPaths(ZvStringList() << qs("/a/specs") << qs("/b/specs"));
    // The blank in the value matters: an environment reference is one value and is not split into
    // words, so with x attached it becomes the single value "e vx".
    setenv("ZV_EVAL_TEST_ENV", "e v", 1);
    e.run("X = $$[COBBLE_MKSPECS] $$[UNKNOWN_PROPERTY]\nY = $$(ZV_EVAL_TEST_ENV)x $$(ZV_EVAL_TEST_UNSET)\n"
          "Z = $$(ZV_EVAL_TEST_ENV)",
          "refs.pro", 3);
    // Removed before the checks so that a failing one cannot leave it behind; the evaluator has
    // already stored the results.
    unsetenv("ZV_EVAL_TEST_ENV");
    EXPECT_EQ(e.var("X"), "/a/specs:/b/specs");
    EXPECT_EQ(e.var("Y"), "e vx");
    // Environment values carry no file id until a literal joins them.
    EXPECT_EQ(e.eval->lookupValues(ProVarName("Z")).first().sourceFile(), 0);
    EXPECT_EQ(e.eval->lookupValues(ProVarName("Y")).first().sourceFile(), 3);
}

// An empty first value takes part in joining but is dropped if nothing joins it. With E holding an
// empty value and b, a$$E attaches the empty one to a and gives a|b, $$E alone gives b, and the
// quoted form keeps both and so begins with a blank.
TEST(CobbleEvaluatorExpansion, EmptyFirstValue)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        { "X = $$E", "b" },
        { "X = a$$E", "a|b" },
        { "X = \"$$E\"", " b" },
        { "X = $$E2", "" },
        { "X = $${E2}c", "c" },
        { "X = a $${E2}c", "a|c" },
    };
    for (const Case &c : cases) {
        Evaluation e;
        // Stored directly, because an assignment in the text would drop the empty value.
        e.values("E") = ProStringList{ ProString(""), ProString("b") };
        e.values("E2") = ProStringList{ ProString("") };
        e.run(c.text);
        EXPECT_EQ(e.var("X"), c.expected) << c.text;
    }
}

// In the first row the loop expression expands to the single text "a b x", which names no
// variable, so the body does not run. In the second, $$N expands to L, and L is then looked up as
// the list.
TEST(CobbleEvaluatorExpansion, JoinedMode)
{
    // Loop expressions are joined: the whole expression is one value.
    runCases({
        { "V = a b\nW = x\nfor(i, $$V $$W) { X += $$i }", "X", "" },
        { "L = 1 2\nN = L\nfor(i, $$N) { X += $$i }", "X", "1|2" },
    });
    Evaluation e;
    e.values("E") = ProStringList{ ProString(""), ProString("b") };
    e.values("E2") = ProStringList{ ProString("") };
    e.values("V") = ProStringList{ ProString("x"), ProString("y") };
    struct Case
    {
        const char *value;
        const char *expected;
    };
    const Case cases[] = {
        { "a b", "a b" },       { "$$V", "x y" },     { "pre$${V}post", "prex ypost" },
        { "$$E", "b" },         { "\"$$E\"", " b" },  { "$$E2 a", "a" },
        { "a $$E2", "a" },      { "", "" },
    };
    for (const Case &c : cases) {
        // "X = value": the value expression starts after the line marker,
        // the hashed name, the operator and its size hint.
        const ZvString text = qs(std::string("X = ") + c.value);
        // The expected number of units before the value holds for exactly this shape of text, so a
        // different name or operator in it calls for counting the offset again.
        ProParsedFile *pro = e.parser->parseText(ZvStringRef(&text), 0, qs("v"), 1);
        ASSERT_TRUE(pro->isOk()) << c.value;
        const ushort *tok = reinterpret_cast<const ushort *>(pro->tokens().constData()) + 9;
        // The empty literal is a single zero unit, which ends the block at once, so no statement
        // of the text runs.
        e.eval->visitProBlock(pro, reinterpret_cast<const ushort *>(u"")); // makes pro current
        ProStringList out;
        EXPECT_EQ(e.eval->expandVariableReferences(tok, 0, &out, true), CobbleEvaluator::ResultTrue);
        // Joined mode gives one value even when the expression is empty, and callers may rely on
        // it.
        ASSERT_EQ(out.size(), 1) << c.value;
        EXPECT_EQ(toStd(out.first().toString()), c.expected) << c.value;
        // Releases the parsed file once the token pointer into it is no longer used.
        pro->deref();
    }
}

TEST(CobbleEvaluatorExpansion, FileIds)
{
    Evaluation e;
    e.run("X = a\nV = $$X b", "ids.pro", 7);
    const ProStringList v = e.eval->lookupValues(ProVarName("V"));
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v.at(0).sourceFile(), 7);
    EXPECT_EQ(v.at(1).sourceFile(), 7);
    // The value claims file 3 although the text below runs as file 9. A reference hands over the
    // value with its old source, so W must still say 3.
    e.values("Z") = ProStringList(ProString("z").setSource(3));
    e.run("W = $$Z", "other.pro", 9);
    EXPECT_EQ(e.eval->lookupValues(ProVarName("W")).first().sourceFile(), 3);
}

// Splitting happens at blanks outside quotes, and quotes and backslashes stay in the pieces. In 'a
// "b' c" the double quote lies inside single quotes and opens nothing, so the blank after b'
// separates two pieces. An escaped quote neither opens nor closes.
TEST(CobbleEvaluatorExpansion, SplitValueList)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        { "a \"b c\" 'd'", "a|\"b c\"|'d'" },
        { "   \t ", "" },
        { "a\\\"b c", "a\\\"b|c" },
        { "'' x", "''|x" },
        { "a\\", "a\\" },
        { "\\x y", "\\x|y" },
        { "'a \"b' c\"", "'a \"b'|c\"" },
        { "\"a\\\" b\" c", "\"a\\\" b\"|c" },
    };
    Evaluation e;
    for (const Case &c : cases)
        EXPECT_EQ(joined(e.eval->splitValueList(qs(c.text))), c.expected) << c.text;
    EXPECT_EQ(e.eval->splitValueList(qs("a"), 4).first().sourceFile(), 4);
}

// A test function may end without return, and then its last condition is the result. With return,
// true and nonzero numbers count as true, as does an empty return; false and 0 count as false. Any
// other text is reported and counts as false, and the words are matched exactly, so True is
// refused.
TEST(CobbleEvaluatorCalls, TestReturnValues)
{
    struct Case
    {
        const char *body;
        bool expected;
        const char *message;
    };
    const Case cases[] = {
        { "true", true, nullptr },
        { "false", false, nullptr },
        { "return(false)", false, nullptr },
        { "return(0)", false, nullptr },
        { "return(true)", true, nullptr },
        { "return(1)", true, nullptr },
        { "return(-2)", true, nullptr },
        { "return()", true, nullptr },
        { "return(True)", false, "Unexpected return value from test 't': True." },
        { "return(maybe)", false, "Unexpected return value from test 't': maybe." },
        { "return(a b)", false, "Unexpected return value from test 't': a :: b." },
    };
    for (const Case &c : cases) {
        Evaluation e;
        e.run(std::string("CONFIG = true\ndefineTest(t) { ") + c.body + " }\nt(): A = 1");
        EXPECT_EQ(e.var("A"), c.expected ? "1" : "") << c.body;
        EXPECT_EQ(e.handler.texts(),
                  c.message ? std::vector<std::string>{ c.message } : std::vector<std::string>{})
            << c.body;
        // The function's scope must be gone on the failing paths too, leaving the global one.
        EXPECT_EQ(e.eval->scopes().size(), 1);
    }
}

// Arguments are split at commas, each keeping its words: r(x y, z) has ARGC 2, $$1 is x y, $$2 is
// z, and ARGS is all three words. r(,) passes two empty arguments and therefore still counts 2. An
// unknown test function is false, and an unknown replace function expands to nothing.
TEST(CobbleEvaluatorCalls, Table)
{
    runCases({
        { "defineReplace(r) { return($$ARGC - $$1 - $$2 - $$ARGS) }\nX = $$r(x y, z)", "X",
          "2|-|x|y|-|z|-|x|y|z" },
        { "defineReplace(r) { return($$ARGC) }\nX = $$r()", "X", "0" },
        { "defineReplace(r) { return($$ARGC $$1) }\nX = $$r(,)", "X", "2" },
        // built-ins first: the user function is defined but never called
        { "defineTest(exists) { return(true) }\nexists(x): A = 1", "A", "" },
        { "nosuch(a, $$f(b)): A = 1\nelse: A = 2", "A", "2", { "'nosuch' is not a recognized test function." } },
        { "X = a $$nosuch(b) c", "X", "a|c", { "'nosuch' is not a recognized replace function." } },
        // definitions outlive the block and the call that made them
        { "defineTest(make) { defineReplace(made) { return(m) } }\nmake()\nX = $$made()", "X", "m" },
        // a function that redefines itself keeps running the old body
        { "defineReplace(r) { defineReplace(r) { return(new) }\nreturn(old) }\nX = $$r() $$r()", "X", "old|new" },
        // the return value is cleared after each call
        { "defineReplace(r) { return(v) }\ndefineReplace(n) { }\nX = $$r() $$n()", "X", "v" },
    });
}

TEST(CobbleEvaluatorCalls, RecursionLimit)
{
    Evaluation e;
    // The error travels out through all the calls and ends the file, so A is not assigned. The
    // message must appear once, not once per level.
    EXPECT_EQ(e.run("N = 0\ndefineTest(f) { N += x\nf() }\nf()\nA = 1"), CobbleEvaluator::ResultError);
    EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ "Ran into infinite recursion (depth > 100)." });
    EXPECT_EQ(e.var("A"), "");
    EXPECT_EQ(e.eval->scopes().size(), 1);

}

// The loop fixes its list at the start, then shortens the function's own copy of LEVELS, which the
// nested call sees through dynamic scoping. With two levels the first call leaves 1, the second
// removes it, finds the list empty and returns bottom, so the number of values equals the number
// of nested calls.
TEST(CobbleEvaluatorCalls, NinetyNineNestedCalls)
{
    // A counter in the loop variable of the global scope: each call runs one
    // level deeper until the loop list is used up.
    std::string text = "defineReplace(r) {\n"
                       "  for(i, LEVELS) { LEVELS -= $$i\n"
                       "    isEmpty(LEVELS): return(bottom)\n"
                       "    return($$r()) } }\n";
    auto run = [&](int levels) {
        Evaluation e;
        ProStringList list;
        for (int i = 0; i < levels; ++i)
            list << ProString(ZvString::number(i));
        // Distinct numbers are needed because -= removes every equal value, and repeated ones
        // would end the recursion early.
        e.values("LEVELS") = list;
        e.run(text + "X = $$r()");
        if (e.handler.messages.empty()) {
            EXPECT_EQ(e.var("X"), "bottom");
        }
        return e.handler.texts();
    };
    // One call per level: the last one finds LEVELS empty and returns.
    EXPECT_TRUE(run(99).empty());
    // The global scope counts towards the limit of 100, so 99 calls fit and the hundredth is
    // refused.
    EXPECT_EQ(run(100), std::vector<std::string>{ "Ran into infinite recursion (depth > 100)." });
}

// ':' means and, '|' means or, and evaluation stops as soon as the outcome is known. With CONFIG =
// b, !a:b is true; with a b the negation already fails. An else belongs to the whole chain before
// it, so for a:b with just a set the else branch runs.
TEST(CobbleEvaluatorBlocks, Conditions)
{
    struct Case
    {
        const char *config;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        { "a", "a|b { X = 1 }", "1" },
        { "b", "a|b { X = 1 }", "1" },
        { "", "a|b { X = 1 }", "" },
        { "b", "!a:b { X = 1 }", "1" },
        { "a b", "!a:b { X = 1 }", "" },
        { "", "!a:b { X = 1 }", "" },
        { "a", "a:b { X = 1 } else { X = 2 }", "2" },
        { "a b", "a:b { X = 1 } else { X = 2 }", "1" },
        { "a", "a { X = 1 } else: b { X = 2 } else { X = 3 }", "1" },
        { "b", "a { X = 1 } else: b { X = 2 } else { X = 3 }", "2" },
        { "", "a { X = 1 } else: b { X = 2 } else { X = 3 }", "3" },
        { "a", "!!a: X = 1", "1" },
        // a skipped test call does not run
        { "a", "a|nosuch() { X = 1 }", "1" },
        { "", "a:nosuch() { X = 1 }", "" },
    };
    for (const Case &c : cases) {
        Evaluation e;
        e.run(std::string("CONFIG = ") + c.config + "\n" + c.text);
        EXPECT_EQ(e.var("X"), c.expected) << c.config << " / " << c.text;
        // A call to nosuch() that was not skipped would report an unknown function, so silence
        // proves that it was skipped.
        EXPECT_TRUE(e.handler.texts().empty()) << c.text;
    }
}

// A condition, a test name or the left side of an assignment must expand to one word. Two words
// and none are equally wrong: the condition then counts as false and takes the else branch, the
// assignment is skipped, and evaluation goes on with the next line.
TEST(CobbleEvaluatorBlocks, WordCountErrors)
{
    runCases({
        { "V = a b\n$$V { X = 1 } else { X = 2 }", "X", "2", { "Conditional must expand to exactly one word." } },
        { "$$UNDEF { X = 1 } else { X = 2 }", "X", "2", { "Conditional must expand to exactly one word." } },
        { "V = a b\n$${V}x() { X = 1 } else { X = 2 }", "X", "2", { "Test name must expand to exactly one word." } },
        { "V = a b\n$$V = 1\nX = 2", "X", "2", { "Left hand side of assignment must expand to exactly one word." } },
    });
}

// *= also drops repetitions within its own right side, so a b with a c c becomes a b c. -= removes
// all occurrences, so a b a c without a leaves b c. Undefined references add no empty value to any
// of the operators.
TEST(CobbleEvaluatorBlocks, Assignments)
{
    runCases({
        { "X = $$UNDEF a $$UNDEF", "X", "a" },
        { "X = a b\nX += $$UNDEF c", "X", "a|b|c" },
        { "X = a b\nX *= a $$UNDEF c c", "X", "a|b|c" },
        { "X = a b a c\nX -= a $$UNDEF", "X", "b|c" },
        { "X = a\nX -= a b", "X", "" },
        { "N = X\n$${N} = v", "X", "v" },
        { "N = X\n$${N}_S = v", "X_S", "v" },
        { "COBBLE_DIR_SEP = / x", "COBBLE_DIR_SEP", "/|x" },
    });
}

// Without g the substitution stops after the first value that matches. With the fourth field
// absent, as in s/x/y, letter case is ignored and X1 changes; an empty fourth field, as in s/x/y/,
// makes case count and x2 changes instead. The flag q takes the pattern literally, so a.c no
// longer matches abc.
TEST(CobbleEvaluatorBlocks, Substitution)
{
    struct Case
    {
        const char *values;
        const char *op;
        const char *expected;
        const char *message;
    };
    const Case cases[] = {
        { "X1 x2 X3", "s/x/y", "y1|x2|X3", nullptr },
        { "X1 x2 X3", "s/x/y/", "X1|y2|X3", nullptr },
        { "x1 X2 x3", "s/x/y/g", "y1|X2|y3", nullptr },
        { "x1 X2 x3", "s/x/y/gi", "y1|y2|y3", nullptr },
        { "a.c abc", "s,a.c,X,q", "X|abc", nullptr },
        { "abc a.c", "s,a.c,X,", "X|a.c", nullptr },
        { "keep drop keep", "s/drop//", "keep|keep", nullptr },
        { "ab ab", "s/(a)(b)/\\\\2\\\\1/", "ba|ab", nullptr },
        { "a", "s/a/b/c/d", "a", "The s/// function expects 3 or 4 arguments." },
        { "a", "s/a", "a", "The ~= operator can handle only the s/// function." },
        { "a", "x/a/b", "a", "The ~= operator can handle only the s/// function." },
    };
    for (const Case &c : cases) {
        Evaluation e;
        // The character after s is the separator, so s,a.c,X,q works as well. A refused expression
        // leaves the values as they were, and a value that becomes empty is dropped from the list.
        e.run(std::string("V = ") + c.values + "\nV ~= " + c.op);
        EXPECT_EQ(e.var("V"), c.expected) << c.op;
        EXPECT_EQ(e.handler.texts(), c.message ? std::vector<std::string>{ c.message } : std::vector<std::string>{})
            << c.op;
    }
    Evaluation e;
    e.values("V") = ProStringList(ProString("ax").setSource(4));
    e.run("V ~= s/x/y/");
    // A changed value still belongs to the file that its original came from.
    EXPECT_EQ(e.eval->lookupValues(ProVarName("V")).first().sourceFile(), 4);
}

// The loop expression is first taken as a variable name, then as a range, which may count down. A
// variable named 1..2 therefore wins over the range. Incomplete or non-numeric ranges simply give
// no turns, and the loop variable gets its earlier value back afterwards, in the global scope and
// in a function alike.
TEST(CobbleEvaluatorBlocks, Loops)
{
    runCases({
        { "for(i, 3..1) { L += $$i }", "L", "3|2|1" },
        { "for(i, 1..1) { L += $$i }", "L", "1" },
        { "for(i, -1..1) { L += $$i }", "L", "-1|0|1" },
        { "for(i, a..b) { L += $$i }", "L", "" },
        { "for(i, 1..) { L += $$i }", "L", "" },
        { "V = a b c\nfor(i, V) { L += $$i }", "L", "a|b|c" },
        { "V = 1..2\nfor(i, $$V) { L += $$i }", "L", "1|2" },
        // a variable of the name wins over the range
        { "1..2 = x\nfor(i, 1..2) { L += $$i }", "L", "x" },
        { "CONFIG = b\nV = a b c\nfor(i, V) { L += $$i\n$$i: break() }", "L", "a|b" },
        { "CONFIG = b\nV = a b c\nfor(i, V) { $$i: next()\nL += $$i }", "L", "a|c" },
        { "i = keep\nV = a b\nfor(i, V) { }", "i", "keep" },
        { "for(notever) { L = x }", "L", "", { "Invalid loop expression." } },
        { "for(x, ever) { L = x }", "L", "" },
        { "CONFIG = c\nfor(i, forever) { L = $$i\nc: break() }", "L", "0" },
        { "defineReplace(r) { for(i, L) { return(got $$i) } }\nL = a b\nX = $$r()", "X", "got|a" },
        { "defineReplace(r) { i = inner\nfor(i, L) { }\nreturn($$i) }\nL = a\nX = $$r()", "X", "inner" },
    });
}

// Unlike endless recursion, an endless loop is cut off with a message and the file continues,
// which A shows.
TEST(CobbleEvaluatorBlocks, InfiniteLoopRunsThousandTimes)
{
    Evaluation e;
    e.run("for(ever) { L += x }\nA = after");
    EXPECT_EQ(e.eval->lookupValues(ProVarName("L")).size(), 1000);
    EXPECT_EQ(e.var("A"), "after");
    EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ "Ran into infinite loop (> 1000 iterations)." });
}

TEST(CobbleEvaluatorBlocks, HugeRangeIsCounted)
{
    Evaluation e;
    // The first range would need two billion values if it were built as a list, so it has to be
    // counted. The second starts at the largest 32-bit integer and counts down, so working out its
    // number of turns must not step past that limit.
    EXPECT_EQ(e.run("for(i, 0..2000000000) { N = $$i\nbreak() }\nfor(j, 2147483647..2147483646) { M += $$j }"),
              CobbleEvaluator::ResultTrue);
    EXPECT_EQ(e.var("N"), "0");
    EXPECT_EQ(e.var("M"), "2147483647|2147483646");
}

// bypassNesting runs its block in the global scope: G survives the call, L does not, and W reads
// the outer V instead of the function's own.
TEST(CobbleEvaluatorBlocks, FlowControlAndSpecialNames)
{
    // Every assignment to REQUIRES checks the whole list again and appends the failures. With
    // CONFIG = a, adding b records b, and adding c then records b and c, which gives b|b|c. A
    // return() at the top level ends the file.
    runCases({
        { "defineTest(t) { bypassNesting() { G = 1 }\nL = 2 }\nt()", "G", "1" },
        { "defineTest(t) { bypassNesting() { G = 1 }\nL = 2 }\nt()", "L", "" },
        { "V = outer\ndefineReplace(r) { V = local\nbypassNesting() { W = $$V }\nreturn($$V) }\nX = $$r()", "W",
          "outer" },
        { "CONFIG = a\nREQUIRES += a\nREQUIRES += b\nREQUIRES += c", "COBBLE_FAILED_REQUIREMENTS", "b|b|c" },
        { "REQUIRES += a\nREQUIRES += b", "COBBLE_FAILED_REQUIREMENTS", "a|a|b" },
        { "REQUIRES = \"!c\" \"a|d\"\n", "COBBLE_FAILED_REQUIREMENTS", "a|d" },
        { "A = 1\nreturn()\nA = 2", "A", "1" },
    });
    Evaluation e;
    e.run("COBBLE_DIR_SEP = ; x");
    EXPECT_EQ(toStd(e.eval->dirSep().toString()), ";");
    e.run("COBBLESPEC = relative/spec");
    // A relative spec path is not adopted as the spec, so the name remains empty.
    EXPECT_EQ(toStd(e.eval->specName()), "");
}

TEST(CobbleEvaluatorBlocks, Texts)
{
    Evaluation e;
    e.run("CONFIG = on");
    EXPECT_EQ(e.eval->evaluateText(qs("on"), qs("(t)"), 1), CobbleEvaluator::ResultTrue);
    EXPECT_EQ(e.eval->evaluateText(qs("!on"), qs("(t)"), 1), CobbleEvaluator::ResultFalse);
    // A text that does not parse under the test grammar is false.
    EXPECT_EQ(e.eval->evaluateText(qs("X = 1"), qs("(t)"), 1), CobbleEvaluator::ResultFalse);
    EXPECT_EQ(e.var("X"), "");
    // The text that could not be parsed may have left messages, which would spoil the final check
    // for silence.
    e.handler.messages.clear();
    e.eval->extraConfigs() << ProString("x1") << ProString("x2");
    // The extra values are stored separately at first and reach CONFIG with this call, after the
    // ones already there.
    e.eval->applyExtraConfigs();
    EXPECT_EQ(e.var("CONFIG"), "on|x1|x2");
    e.eval->evaluateCommand(qs(""), qs("(empty)"));
    EXPECT_TRUE(e.handler.messages.empty());
}

// Deep input must end in an evaluation error, never in a stack overflow.
TEST(CobbleEvaluatorLimits, Nesting)
{
    const std::string nested = "Evaluation nested too deeply (more than 1000 levels).";
    // Builds blocks inside blocks. The tests use 900 levels, just under the bound of 1000, and
    // 5000, well past it.
    auto blocks = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "true {\n";
        text += "X = 1\n";
        for (int i = 0; i < depth; ++i)
            text += "}\n";
        return text;
    };
    auto nestedList = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "$$list(";
        text += "a";
        for (int i = 0; i < depth; ++i)
            text += ")";
        return text;
    };
    // The second line shows whether the file went on after the first: Y stays empty when the
    // expansion was refused.
    auto calls = [&](int depth) { return "X = " + nestedList(depth) + "\nY = 1"; };
    {
        Evaluation e;
        EXPECT_EQ(e.run(blocks(900)), CobbleEvaluator::ResultTrue);
        EXPECT_EQ(e.var("X"), "1");
    }
    {
        Evaluation e;
        EXPECT_EQ(e.run(blocks(5000)), CobbleEvaluator::ResultError);
        EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ nested });
    }
    {
        Evaluation e;
        EXPECT_EQ(e.run(calls(900)), CobbleEvaluator::ResultTrue);
        EXPECT_TRUE(e.handler.texts().empty());
    }
    {
        Evaluation e;
        EXPECT_EQ(e.run(calls(5000)), CobbleEvaluator::ResultError);
        EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ nested });
        EXPECT_EQ(e.var("Y"), "");
    }
    {
        // Skipped deep calls cost no stack either.
        Evaluation e;
        // Neither call evaluates its arguments: the first is skipped because its condition is
        // false, the second because the function is unknown. Depth 20000 would otherwise exceed
        // the bound, and its message would show up in the list.
        const std::string deep = nestedList(20000);
        EXPECT_EQ(e.run("false:t(" + deep + ")\nnosuch(" + deep + ")"), CobbleEvaluator::ResultFalse);
        EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ "'nosuch' is not a recognized test function." });
    }
    {
        // bypassNesting resets the scope count, so only the nesting bound
        // stops this recursion.
        Evaluation e;
        EXPECT_EQ(e.run("defineTest(f) { bypassNesting() { f() } }\nf()"), CobbleEvaluator::ResultError);
        EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ nested });
        // Leaving through the error must also restore the scopes that bypassNesting had set aside.
        EXPECT_EQ(e.eval->scopes().size(), 1);
    }
}

// Growth past the bounds is an evaluation error, refused before the text is
// built; the large doubling loops run end to end in the driver's tests.
TEST(CobbleEvaluatorLimits, Growth)
{
    // With 2^20 values of one unit and 1048575 gaps of 257, the joined text would have 270532351
    // units, just over the bound of 268435456.
    const std::string glue(257, '-');
    // Each turn doubles the list, so twenty turns make 1048576 values from a handful of steps.
    const std::string doubled = "A = x\nfor(i, 1..20): A += $$A\n";
    // A hundred references to one argument: G has 3145726 units with the two-character glue and
    // fits, but a hundred copies make 314572600 and do not.
    std::string percents;
    for (int i = 0; i < 100; ++i)
        percents += "%1";
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        { doubled + "B = $$join(A, " + glue + ")\nC = 1", "Value of B too large (more than 268435456 units)." },
        { doubled + "isEmpty($$join(A, " + glue + "))\nC = 1", "Value of join too large (more than 268435456 units)." },
        { doubled + "F = " + percents + "\nG = $$join(A, " + glue.substr(0, 2) + ")\nB = $$sprintf($$F, $$G)\nC = 1",
          "Value of B too large (more than 268435456 units)." },
    };
    for (const auto &c : cases) {
        Evaluation e;
        // The message names the variable being assigned, or the function when its result goes
        // straight into a test's arguments.
        EXPECT_EQ(e.run(c.text), CobbleEvaluator::ResultError) << c.text;
        EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ c.message }) << c.text;
        EXPECT_EQ(e.var("C"), "");
    }
}

// "*=" one value at a time to a long list: whatever changes the list between
// two statements (removal, substitution, a copy growing apart, a new value,
// a function's own scope) is seen by the next one.
TEST(CobbleEvaluatorBlocks, AppendUniqueInALoopSeesEveryChange)
{
    // The second line offers values that are already present, so the list must still have 400
    // entries. This leaves a long list that has just been searched, the state in which any
    // remembered lookup would become stale.
    const std::string loop = "for(i, 1..400): A *= v$$i\nA *= v3 v400 v3\n";
    // In the copy rows A and B start equal and then grow apart: a word added to one must not count
    // as present in the other, so B ends with b and a at 402 values while A ends with a at 401.
    // After -= v7 the value is missing and *= puts it back at the end, which keeps the size at
    // 400.
    const struct
    {
        std::string text;
        const char *var;
        int size;
        std::string tail; // the last values, joined
    } cases[] = {
        { loop, "A", 400, "v399|v400" },
        { loop + "A -= v7\nA *= v7 v8", "A", 400, "v400|v7" },
        { loop + "A ~= s/^v9$/w/\nA *= v9 w", "A", 401, "v400|v9" },
        { loop + "B = $$A\nB *= b\nA *= a\nB *= a", "B", 402, "b|a" },
        { loop + "B = $$A\nB *= b\nA *= a\nB *= a", "A", 401, "v400|a" },
        { loop + "A = $$A\nA += v1\nA *= v1 x", "A", 402, "v1|x" },
        { loop + "unset(A)\nA *= v1\nA *= v1", "A", 1, "v1" },
        { loop + "defineTest(f) { A *= v1 f\nexport(A) }\nf()\nA *= f g", "A", 402, "f|g" },
        { "for(i, 1..300): A += v$$i\nfor(i, 1..600): A *= v$$i\nA *= v1", "A", 600, "v599|v600" },
    };
    for (const auto &c : cases) {
        Evaluation e;
        ASSERT_EQ(e.run(c.text), CobbleEvaluator::ResultTrue) << c.text;
        const ProStringList list = e.eval->lookupValues(ProVarName(c.var));
        EXPECT_EQ(list.size(), c.size) << c.text;
        // The number of bars plus one is the number of values to compare.
        const int n = int(std::count(c.tail.begin(), c.tail.end(), '|')) + 1;
        ProStringList last;
        // The lower limit of 0 covers a list shorter than the expected tail.
        for (int i = std::max(0, list.size() - n); i < list.size(); ++i)
            last.append(list.at(i));
        EXPECT_EQ(joined(last), c.tail) << c.text;
    }
}

// "*=" over many values keeps the first of each, in order.
TEST(CobbleEvaluatorBlocks, AppendUniqueOverManyValues)
{
    Evaluation e;
    // A starts with v5 and w, and of the hundred thousand values all but v5 are new, which makes
    // 100001. The repetitions at the end of B and the last line add nothing.
    EXPECT_EQ(e.run("for(i, 1..100000): B += v$$i\nB += v2 v1 v100000\nA = v5 w\nA *= $$B\nA *= w v7"),
              CobbleEvaluator::ResultTrue);
    const ProStringList a = e.eval->lookupValues(ProVarName("A"));
    ASSERT_EQ(a.size(), 100001);
    // v1 to v4 follow w at positions 2 to 5, and v5 is skipped because it already leads the list,
    // so v6 takes position 6 and v7 position 7.
    EXPECT_EQ(evaltest::joined(ProStringList{ a.at(0), a.at(1), a.at(2), a.at(3), a.at(4), a.at(7) }),
              "v5|w|v1|v2|v3|v7");
    EXPECT_EQ(evaltest::toStd(a.last().toString()), "v100000");
}

} // namespace
