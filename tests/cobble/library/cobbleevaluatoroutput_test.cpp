/*
 * Checks three things the evaluator hands to the outside world: values quoted for a project file,
 * shell commands run for their output, and files written to disk. Quoted text is compared with
 * exact strings and is then parsed and evaluated again, so both the spelling and the round trip
 * are covered. The fixture tests first evaluate a small file inside a temporary directory, because
 * commands run in the directory of the file being evaluated.
 */
#include "library/cobbleevaluator.h"
#include "library/ioutils.h"
#include "library/proparsecache.h"

#include "dirtestutil.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using evaltest::Evaluation;
using filetest::qs;
using filetest::toStd;

std::string quoted(const std::string &value)
{
    return toStd(CobbleEvaluator::quoteForProjectFile(ProString(qs(value))));
}

TEST(QuoteForProjectFile, Forms)
{
    struct Case
    {
        std::string value, expected;
    };
    // Blanks, an empty value or a trailing backslash bring surrounding quotes. Neighbouring
    // control characters share one call: carriage return plus tab gives $$escape_expand(\\r\\t),
    // with the doubled backslashes as they stand in the project file.
    const Case cases[] = {
        { "plain", "plain" },
        { "a b", "\"a b\"" },
        { "", "\"\"" },
        { "a#b", "a$${LITERAL_HASH}b" },
        { "a$b", "a\\$b" },
        { "say \"hi\"", "\"say \\\"hi\\\"\"" },
        { "it's", "it\\'s" },
        { "c:\\dir", "c:\\\\dir" },
        { "a\nb", "a$$escape_expand(\\\\n)b" },
        { "\r\t", "$$escape_expand(\\\\r\\\\t)" },
        { "x\x1by", "x$$escape_expand(\\\\x1b)y" },
        { std::string("\x01\x02", 2) + "z", "$$escape_expand(\\\\x01\\\\x02)z" },
        // braces would open or close a scope when read back
        { "a}b", "a\\}b" },
        { "{", "\\{" },
        // a trailing backslash would continue the line into the next record
        { "dir\\", "\"dir\\\\\"" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(quoted(c.value), c.expected) << c.value;
}

// A quoted value written as a record, followed by a second record, reads
// back as the value itself and leaves the second record intact.
TEST(QuoteForProjectFile, ReadsBackThroughParserAndEvaluator)
{
    const std::string values[] = {
        "plain", "two words", "  lead and trail ", "say \"hi\" 'there'", "a#b#", "$$V $(HOME) ${X}", "back\\slash",
        "trailing\\", "\\", "a}b", "}", "{", "{{x}", "mixed ' \" # $ \\ { }",
    };
    for (const std::string &value : values) {
        // A fresh evaluation for each value keeps variables and messages of the previous round out
        // of the checks.
        Evaluation e;
        const std::string text = "V = " + quoted(value) + "\nW = after\n";
        e.run(text);
        EXPECT_EQ(e.var("W"), "after") << text;
        // Blanks must not split the value: "two words" has to come back as one list element, not
        // two.
        EXPECT_EQ(e.eval->lookupValues(ProVarName("V")).size(), 1) << text;
        EXPECT_EQ(e.var("V"), value) << text;
        // The message text is streamed only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(e.handler.messages.empty()) << text << e.handler.messages.front().text;
    }
}

class EvaluatorOutput : public dirtest::TempDirTest
{
protected:
    // A parsed file in dir makes dir the evaluator's current directory.
    void enterDirectory(Evaluation &e, const std::string &dir)
    {
        e.run("X = 1\n", dir + "/p.pro");
    }
};

TEST_F(EvaluatorOutput, RunsCommandsInTheCurrentDirectory)
{
    const std::string names[] = { "with blank", "it's", "say \"x\"", "dollar$HOME", "back`tick`", "new\nline" };
    for (const std::string &name : names) {
        makeDir(name);
        Evaluation e;
        enterDirectory(e, at(name));
        // Starts at a value no command here returns, so a status left unset is noticed.
        int status = 99;
        const ZvByteArray out = e.eval->runCommandForOutput(qs("pwd"), &status);
        EXPECT_EQ(std::string(out.constData(), size_t(out.size())), at(name) + "\n") << name;
        EXPECT_EQ(status, 0);
    }
}

TEST_F(EvaluatorOutput, CommandStatusAndLongOutput)
{
    Evaluation e;
    enterDirectory(e, root);
    int status = 99;
    const ZvByteArray big = e.eval->runCommandForOutput(qs("head -c 30000 /dev/zero | tr '\\0' x"), &status);
    EXPECT_EQ(big.size(), 30000);
    EXPECT_EQ(status, 0);
    e.eval->runCommandForOutput(qs("exit 7"), &status);
    EXPECT_EQ(status, 7);
    // The shell expands $$ to its own process id and kills itself. A death by signal leaves no
    // exit code, which is reported as -1.
    e.eval->runCommandForOutput(qs("kill -9 $$"), &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(toStd(e.eval->commandInCurrentDirectory(qs("ls"))), "cd " + root + " && ls");
}

TEST_F(EvaluatorOutput, WritesFilesAndDropsTheirCachedParse)
{
    ProParseCache cache;
    Evaluation e;
    // The cache is declared before the evaluation and so outlives the parser that points to it.
    // The parser is replaced first because the new evaluator takes its pointer.
    e.parser = std::make_unique<CobbleParser>(&cache, &e.store, &e.handler);
    e.eval = std::make_unique<CobbleEvaluator>(&e.globals, e.parser.get(), &e.store, &e.handler);
    enterDirectory(e, root);
    const ZvString path = qat("new/dir/inc.pri");
    ASSERT_TRUE(e.eval->writeOutputFile(ZvString(), path, ZvIODevice::WriteOnly | ZvIODevice::Truncate, 0,
                                        qs("A = 1\n")));
    EXPECT_EQ(filetest::readFile(at("new/dir/inc.pri")), "A = 1\n");

    // This reference is held until after the second parse. Were it dropped earlier, the new object
    // could land at the same address and the pointer comparison would prove nothing.
    ProParsedFile *first = e.parser->parseFile(path, CobbleParser::CachedParse);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(e.eval->writeOutputFile(ZvString(), path, ZvIODevice::WriteOnly | ZvIODevice::Truncate, 0,
                                        qs("A = 2\n")));
    ProParsedFile *second = e.parser->parseFile(path, CobbleParser::CachedParse);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second); // the new contents are parsed again
    first->deref();
    second->deref();

    makeFile("blocker");
    // A regular file stands where a directory is needed, so the write fails. The first argument,
    // with its trailing blank, goes into the message before the path.
    EXPECT_FALSE(e.eval->writeOutputFile(qs("cache "), qat("blocker/x"), ZvIODevice::WriteOnly, 0, qs("x")));
    ASSERT_EQ(e.handler.messages.size(), 1u);
    EXPECT_EQ(e.handler.messages[0].type, CobbleHandler::EvalError);
    // Searching backwards from position 0 tests for a prefix; the reason after the colon is left
    // open.
    EXPECT_EQ(e.handler.messages[0].text.rfind("Cannot write cache file " + at("blocker/x") + ": ", 0), 0u)
            << e.handler.messages[0].text;
}

} // namespace
