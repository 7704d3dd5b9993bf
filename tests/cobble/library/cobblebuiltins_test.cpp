// The built-in registry: table sizes, one usage message per branch of the
// message grammar, the argument count, and the shared argument helpers.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "evaltest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using evaltest::Evaluation;
using evaltest::qs;
using evaltest::toStd;

namespace {

// Checks the layer between a call in project text and the body of a built-in: lookup by name, the
// argument count with its usage message, and the helpers that read truth values, ranges and paths
// from arguments. Count checks are driven through evaluated text, since message and line number
// belong to the result. The helpers are called directly on an evaluator, which lets a test choose
// the list length or current directory they work with.
TEST(CobbleBuiltins, Registries)
{
    Evaluation e;
    EXPECT_EQ(cobbleStatics.builtinTestFunctions.size(), 35);
    // Both sizes are exact, so adding or removing a built-in means changing the number here.
    EXPECT_EQ(cobbleStatics.builtinReplaceFunctions.size(), 48);
    const BuiltinFunctionInfo *files = CobbleEvaluator::builtinReplaceFunction(ProVarName("files"));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->code, 31);
    const BuiltinFunctionInfo *valEscape = CobbleEvaluator::builtinReplaceFunction(ProVarName("val_escape"));
    ASSERT_NE(valEscape, nullptr);
    EXPECT_EQ(valEscape->code, 34);
    const BuiltinFunctionInfo *strMember = CobbleEvaluator::builtinReplaceFunction(ProVarName("str_member"));
    ASSERT_NE(strMember, nullptr);
    // Zero although the usage text asks for one to three arguments; UsageMessages relies on this
    // when it accepts a bare $$str_member().
    EXPECT_EQ(strMember->minArgs, 0);
    // Names are case-sensitive: Exists finds nothing.
    EXPECT_EQ(CobbleEvaluator::builtinTestFunction(ProVarName("Exists")), nullptr);
    EXPECT_EQ(CobbleEvaluator::builtinTestFunction(ProVarName("isEqual"))->code, 4);
}

TEST(CobbleBuiltins, UsageMessages)
{
    struct Case
    {
        const char *text;
        const char *message; // null: the count is accepted
    };
    // The wording follows from the minimum and maximum: equal values give "one argument" or "two
    // arguments", a difference of one gives "no or one" or "one or two", a wider range "one to
    // three", and an open end "at least one". An undefined variable expands to nothing, so
    // $$size($$UNDEF) counts as no argument.
    const Case cases[] = {
        // no or one (difference 1)
        { "error(a, b)", "error(message) requires no or one arguments." },
        { "error()", nullptr },
        { "error(a)", nullptr },
        // exactly none
        { "reload_properties(x)", "reload_properties() requires no arguments." },
        { "reload_properties()", nullptr },
        { "X = $$enumerate_vars(a)", "enumerate_vars() requires no arguments." },
        // exactly one (an empty argument counts as none)
        { "X = $$size()", "size(var) requires one argument." },
        { "X = $$size($$UNDEF)", "size(var) requires one argument." },
        { "X = $$size(a, b)", "size(var) requires one argument." },
        // two, the same as the minimum
        { "debug(1)", "debug(level, message) requires two arguments." },
        // a range of more than one
        { "X = $$member()", "member(var, [start, [end]]) requires one to three arguments." },
        { "cache(a, b, c, d)",
          "cache([var], [set|add|sub] [transient] [super|stash], [srcvar]) requires no to three arguments." },
        { "X = $$str_member(a, b, c, d)", "str_member(str, [start, [end]]) requires one to three arguments." },
        { "X = $$str_member()", nullptr },
        { "X = $$str_size()", nullptr },
        // at least one
        { "X = $$sprintf()", "sprintf(format, ...) requires at least one argument." },
        { "X = $$sprintf(a, b, c, d, e, f, g)", nullptr },
        // any number
        { "X = $$list()", nullptr },
        { "requires(a, b, c, d, e, f, g)", nullptr },
        // two or three, with the quoted words of defined()
        { "defined(a, b, c)", "defined(object, [\"test\"|\"replace\"|\"var\"]) requires one or two arguments." },
        // a row without a body
        { "X = $$read_registry(a, b)", "Function 'read_registry' is not implemented." },
    };
    for (const Case &c : cases) {
        Evaluation e;
        e.run(std::string("CONFIG = true\n") + c.text);
        // The bodies' own output (error(a) prints its text) is not the count check's.
        std::erase_if(e.handler.messages, [](const evaltest::Message &m) { return m.file.empty() && !m.line; });
        EXPECT_EQ(e.handler.texts(),
                  c.message ? std::vector<std::string>{ c.message } : std::vector<std::string>{})
            << c.text;
        if (c.message) {
            // Asserted before the first message is read by index.
            ASSERT_EQ(e.handler.messages.size(), 1u);
            EXPECT_EQ(e.handler.messages[0].type, 0x310);
            EXPECT_EQ(e.handler.messages[0].line, 2);
        }
    }
}

TEST(CobbleBuiltins, CountFailureResults)
{
    Evaluation e;
    // A refused test is false; a refused replace yields nothing and goes on.
    e.run("reload_properties(x) { A = 1 } else { A = 2 }\nX = a $$size() b");
    // The else branch shows that the refused test counted as false and did not stop the project.
    EXPECT_EQ(e.var("A"), "2");
    EXPECT_EQ(e.var("X"), "a|b");
}

TEST(CobbleBuiltins, ValueIsTrue)
{
    struct Case
    {
        const char *value;
        bool expected;
    };
    // True is the word true in the letter cases shown, or a whole number other than zero. The
    // entire text has to be the number, so 1x is false, and on has no special meaning.
    const Case cases[] = {
        { "TRUE", true }, { "True", true }, { "true", true }, { "1", true },  { "-3", true },
        { "on", false },  { "", false },    { "0", false },   { "false", false }, { "1x", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(valueIsTrue(ProString(c.value)), c.expected) << c.value;
}

TEST(CobbleBuiltins, MemberRange)
{
    struct Case
    {
        std::vector<const char *> args;
        bool ok;
        int start;
        int end;
        const char *message;
    };
    // The list length is 3 throughout, and a negative index counts from the end: -1 becomes 3 - 1
    // = 2, while -4 becomes -1 and is refused. An index out of range fails without a message but
    // is still stored; text that is no index fails with one. A start behind the end, as in 2..1,
    // is allowed, and a range in the second argument excludes a third.
    const Case cases[] = {
        { { "L" }, true, 0, 0, nullptr },
        { { "L", "1..2" }, true, 1, 2, nullptr },
        { { "L", "-1" }, true, 2, 2, nullptr },
        { { "L", "2..1" }, true, 2, 1, nullptr },
        { { "L", "0", "-1" }, true, 0, 2, nullptr },
        { { "L", "5" }, false, 5, 5, nullptr },
        { { "L", "-4" }, false, -1, -1, nullptr },
        { { "L", "x" }, false, 0, 0, "member() argument 2 (start) 'x' invalid." },
        { { "L", "1.." }, false, 0, 0, "member() argument 2 (start) '1..' invalid." },
        { { "L", "..1" }, false, 0, 0, "member() argument 2 (start) '..1' invalid." },
        { { "L", "0..1", "2" }, false, 0, 0, "member() argument 2 (start) '0..1' invalid." },
        { { "L", "0", "y" }, false, 0, 0, "member() argument 3 (end) 'y' invalid." },
    };
    for (const Case &c : cases) {
        Evaluation e;
        ProStringList args;
        for (const char *a : c.args)
            args << ProString(a);
        // Values that no row expects, so a call that returns without storing a range is noticed.
        int start = -99, end = -99;
        EXPECT_EQ(e.eval->memberRange(ProString("member"), 3, args, start, end), c.ok) << toStd(args.join(ZvChar(0x20)));
        // For rows with a message only the result and the text are compared; their zeros for start
        // and end have no meaning.
        if (!c.message) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        }
        EXPECT_EQ(e.handler.texts(), c.message ? std::vector<std::string>{ c.message } : std::vector<std::string>{});
    }
    Evaluation e;
    int start, end;
    // With an empty list even the default index 0 is out of range.
    EXPECT_FALSE(e.eval->memberRange(ProString("member"), 0, ProStringList(ProString("L")), start, end));
}

TEST(CobbleBuiltins, PathArguments)
{
    Evaluation e;
    // The empty text has nothing to evaluate; the file name alone makes /tmp the current
    // directory.
    e.run("", "/tmp/project.pro");
    EXPECT_EQ(toStd(e.eval->currentDirectory()), "/tmp");
    EXPECT_EQ(toStd(e.eval->pathInCurrentDirectory(qs("/abs/./x"))), "/abs/x");
    EXPECT_EQ(toStd(e.eval->pathArgument(ProStringList(ProString("sub/../a")))), "/tmp/a");
    setenv("ZV_EVAL_TEST_DIR", "/opt/z", 1);
    // The variable is replaced before the path is made absolute, so a value starting with a slash
    // is not put below /tmp. The unset one below becomes empty text, leaves b and gives /tmp/b.
    EXPECT_EQ(toStd(e.eval->expandedPathArgument(ProStringList(ProString("$(ZV_EVAL_TEST_DIR)/b")))), "/opt/z/b");
    EXPECT_EQ(toStd(e.eval->expandedPathArgument(ProStringList(ProString("$(ZV_EVAL_TEST_UNSET)b")))), "/tmp/b");
    // Removed again because the environment is shared by all tests in this process.
    unsetenv("ZV_EVAL_TEST_DIR");
}

TEST(CobbleGlobals, ExpandEnvironment)
{
    setenv("ZV_EVAL_TEST_HOME", "/home/u", 1);
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // Only a closed $(NAME) is replaced; a lone dollar sign, $x and an unclosed $(B stay as they
    // are, and an unset name becomes empty text.
    const Case cases[] = {
        { "$(ZV_EVAL_TEST_HOME)/x$", "/home/u/x$" },
        { "$(ZV_EVAL_TEST_UNSET)", "" },
        { "$x", "$x" },
        { "a$(B", "a$(B" },
        { "$(ZV_EVAL_TEST_HOME)$(ZV_EVAL_TEST_HOME)", "/home/u/home/u" },
    };
    CobbleGlobals globals;
    for (const Case &c : cases)
        EXPECT_EQ(toStd(globals.expandEnvironment(qs(c.text))), c.expected) << c.text;
    // The direct lookup gives a null string for an unset variable, which distinguishes it from one
    // set to empty text.
    EXPECT_TRUE(globals.environmentValue(qs("ZV_EVAL_TEST_UNSET")).isNull());
    unsetenv("ZV_EVAL_TEST_HOME");
}

} // namespace
