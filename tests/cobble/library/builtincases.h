// A case table for the built-in functions: each text runs in a fresh
// evaluation, then one variable and the evaluator's messages are compared.
#ifndef BUILTINCASES_H
#define BUILTINCASES_H

#include "dirtestutil.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace builtincases {

struct Case
{
    std::string text;
    std::string variable; // printed as "a|b|c"
    std::string expected;
    std::vector<std::string> messages = {};
};

inline void runCases(const std::vector<Case> &cases, const std::string &fileName = "test.pro")
{
    for (const Case &c : cases) {
        evaltest::Evaluation e;
        e.run(c.text, fileName);
        EXPECT_EQ(e.var(c.variable.c_str()), c.expected) << c.text;
        EXPECT_EQ(e.handler.texts(), c.messages) << c.text;
    }
}

// A scratch tree with a minimal specification, for what needs a complete
// load: include() with a prefix, cache(), whole project files.
class SpecTreeTest : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("mkspecs");
        makeDir("mkspecs/features");
        makeDir("mkspecs/testspec");
        makeFile("mkspecs/testspec/cobble.conf", "SPEC_VALUE = conf\n");
        for (const char *name : { "spec_pre", "spec_post", "default_pre", "default_post" })
            makeFile(std::string("mkspecs/features/") + name + ".prf", "\n");
        cobblePath = std::make_unique<filetest::ScopedEnv>("COBBLEPATH", root.c_str());
        noFeatures = std::make_unique<filetest::ScopedEnv>("COBBLEFEATURES", nullptr);
    }
    void TearDown() override
    {
        cobblePath.reset();
        noFeatures.reset();
        dirtest::TempDirTest::TearDown();
    }
    // An evaluation whose complete loads use the test specification.
    std::unique_ptr<evaltest::Evaluation> evaluation(const std::string &outputDir = "")
    {
        auto e = std::make_unique<evaltest::Evaluation>();
        e->globals.targetSpecName = evaltest::qs("testspec");
        e->eval->setOutputDir(qat(outputDir));
        return e;
    }
    std::unique_ptr<filetest::ScopedEnv> cobblePath, noFeatures;
};

} // namespace builtincases

#endif // BUILTINCASES_H
