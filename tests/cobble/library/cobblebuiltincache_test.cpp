// cache(): its options and messages, the records it appends, the notices,
// the base-environment update, and a round trip of hostile values through
// the cache file into a new evaluation.
#include "library/cobbleevaluator.h"
#include "library/cobbleglobals.h"

#include "builtincases.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using evaltest::Evaluation;

namespace {

class BuiltinCache : public builtincases::SpecTreeTest
{
protected:
    // Evaluates p/<name> completely, with p as the output directory; the
    // standard output (the notices) is returned in *out.
    std::unique_ptr<Evaluation> project(const std::string &name, const std::string &text, std::string *out = nullptr)
    {
        makeFile("p/" + name, text);
        auto e = evaluation("p");
        testing::internal::CaptureStdout();
        result = e->eval->evaluateFile(qat("p/" + name), FileKindProject, CobbleEvaluator::LoadComplete);
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out)
            *out = printed;
        return e;
    }
    void SetUp() override
    {
        builtincases::SpecTreeTest::SetUp();
        makeDir("p");
    }
    CobbleEvaluator::EvalResult result = CobbleEvaluator::ResultFalse;
};

TEST_F(BuiltinCache, CreatesTheFileAndWritesRecords)
{
    std::string out;
    auto e = project("a.pro",
                     "cache(): R = created\ncache(): R += again\n"
                     "X = a b\ncache(X): R += x\n"
                     "cache(X): R += unchanged\n"
                     "Y = c\ncache(X, add, Y): R += added\n"
                     "cache(X, sub, Y): R += removed\n"
                     "Z = \"one value\"\ncache(Z, set): R += z\n"
                     "T = t\ncache(T, transient): R += transient\n"
                     "E =\ncache(E): R += empty\n",
                     &out);
    ASSERT_EQ(result, CobbleEvaluator::ResultTrue) << evaltest::joined(e->eval->lookupValues(ProVarName("R")));
    EXPECT_EQ(e->var("R"), "created|again|x|unchanged|added|removed|z|transient|empty");
    EXPECT_EQ(out, "Info: creating cache file " + at("p/.cobble.cache") + "\n");
    EXPECT_EQ(e->var("_COBBLE_CACHE_"), at("p/.cobble.cache"));
    // The change is written, not the resulting value; no record without one.
    EXPECT_EQ(filetest::readFile(at("p/.cobble.cache")),
              "X = \\\n    a \\\n    b\n"
              "X += c\n"
              "X -= c\n"
              "Z = \"one value\"\n");
    EXPECT_TRUE(e->handler.messages.empty()) << e->handler.messages.front().text;
}

TEST_F(BuiltinCache, OptionMessages)
{
    auto e = project("a.pro",
                     "X = 1\n"
                     "cache(X, bogus): R = 1\n"
                     "cache(X, add): R += 2\n"
                     "cache(UNDEFINED_NAME): R += 3\n"
                     "cache(X, add, UNDEFINED_SOURCE): R += 4\n"
                     "R += end\n");
    EXPECT_EQ(e->var("R"), "end");
    EXPECT_EQ(e->handler.texts(), (std::vector<std::string>{
                                      "cache(): invalid flag bogus.",
                                      "cache(): modes other than 'set' require a source variable.",
                                      "Variable UNDEFINED_NAME is not defined.",
                                      "Variable UNDEFINED_SOURCE is not defined.",
                                  }));
    EXPECT_NE(::access(at("p/.cobble.cache").c_str(), F_OK), 0);
}

TEST_F(BuiltinCache, SuperAndStashNotices)
{
    std::string out;
    auto e = project("a.pro", "S = s\ncache(S, super)\ncache(S, super stash)\nS = s2\ncache(S, super)\n"
                              "T = t\ncache(T, stash)\nT = t2\ncache(T, stash)\n",
                     &out);
    EXPECT_EQ(out, "Info: creating super cache file " + at("p/.cobble.super") + "\n" +
                       "Info: creating stash file " + at("p/.cobble.stash") + "\n");
    EXPECT_EQ(filetest::readFile(at("p/.cobble.super")), "S = s\nS = s2\n");
    // The later word wins (stash), and S is unchanged there: no record.
    // Without a stash file of its own the evaluator's base environments
    // keep the old value, so the second stash write is also a change.
    EXPECT_EQ(filetest::readFile(at("p/.cobble.stash")), "T = t\nT = t2\n");
}

TEST_F(BuiltinCache, SuperCacheUpdatesTheBaseEnvironment)
{
    makeDir("extra");
    makeDir("extra/mkspecs");
    makeDir("extra/mkspecs/features");
    makeFile("extra/mkspecs/features/late.prf", "LATE = yes\n");
    auto e = project("a.pro", "load(late, true)\nCOBBLEPATH = " + at("extra") +
                                  "\ncache(COBBLEPATH, super)\nload(late): R = loaded\n");
    EXPECT_EQ(e->var("R"), "loaded");
    EXPECT_EQ(e->var("LATE"), "yes");
    // The base environment holds the value for the next project of the run.
    const BaseEnvironmentKey key{ e->eval->buildRoot(), e->eval->stashFile(), false };
    const BaseEnvironment base = e->globals.baseEnvironments.value(key);
    ASSERT_NE(base.evaluator, nullptr);
    EXPECT_EQ(evaltest::joined(base.evaluator->lookupValues(ProVarName("COBBLEPATH"))), at("extra"));
}

TEST_F(BuiltinCache, SuperCacheFeatureDirectories)
{
    makeDir("feat");
    makeFile("feat/other.prf", "OTHER = yes\n");
    auto e = project("a.pro", "load(other, true)\nCOBBLEFEATURES = " + at("feat") +
                                  "\ncache(COBBLEFEATURES, super)\nload(other): R = loaded\n");
    EXPECT_EQ(e->var("R"), "loaded");
    EXPECT_EQ(e->var("OTHER"), "yes");
    EXPECT_EQ(filetest::readFile(at("p/.cobble.super")), "COBBLEFEATURES = " + at("feat") + "\n");
}

TEST_F(BuiltinCache, HostileValuesReadBack)
{
    // One value per line, every control but the line feed inside one; the
    // line feed through a blob of its own.
    std::string lines = "with blank\n\"quoted\" 'single'\nhash # here\ndollar $$ $(X) ${Y}\n"
                        "{braces} }\ntrailing\\\n\\\\\n";
    for (int c = 1; c < 32; ++c) {
        if (c != '\n')
            lines += std::string("c") + char(c) + "c\n";
    }
    makeFile("p/values.txt", lines);
    makeFile("p/newline.txt", "a\nb");
    std::string out;
    auto first = project("a.pro", "V = $$cat(values.txt, lines) $$cat(newline.txt, blob)\n"
                                  "W = $$V\ncache(V)\ncache(W, set)\n",
                         &out);
    ASSERT_EQ(result, CobbleEvaluator::ResultTrue);
    const ProStringList written = first->eval->lookupValues(ProVarName("V"));
    ASSERT_EQ(written.size(), 7 + 30 + 1);
    // A new evaluation of the same build directory reads the file at start.
    auto second = project("b.pro", "R = $$V\n");
    ASSERT_EQ(result, CobbleEvaluator::ResultTrue);
    const ProStringList read = second->eval->lookupValues(ProVarName("R"));
    ASSERT_EQ(read.size(), written.size()) << filetest::readFile(at("p/.cobble.cache"));
    for (int i = 0; i < read.size(); ++i)
        EXPECT_EQ(evaltest::toStd(read.at(i).toString()), evaltest::toStd(written.at(i).toString())) << i;
    EXPECT_EQ(second->var("W"), first->var("V"));
    EXPECT_TRUE(second->handler.messages.empty()) << second->handler.messages.front().text;
}

} // namespace
