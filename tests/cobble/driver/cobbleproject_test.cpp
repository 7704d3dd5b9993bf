// The project object, library meta files and the builds meta generator in
// process, over the built specification tree: reads, emptiness, expansion,
// calls by name, the dump, the meta cache, and a fake generator whose
// failing build file is deleted.
#include "driver/cobbledriver.h"
#include "driver/cobblemetainfo.h"
#include "driver/cobbleproject.h"
#include "driver/metamakefile.h"
#include "driver/option.h"
#include "generators/makefilegenerator.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/proparsecache.h"

#include "dirtestutil.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using evaltest::joined;
using filetest::qs;
using filetest::toStd;

// Points the static Option members at objects this fixture owns, so projects are read in process
// against the built data directory. TearDown must take the pointers back before those objects go.
class ProjectObject : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        // Option's members are static, so values from an earlier test would otherwise still be set
        // here.
        Option::resetForTesting();
        Option::mode = Option::ModeGenerateMakefile;
        Option::proExtension = qs(".pro");
        Option::dirSeparator = qs("/");
        cobblePath = std::make_unique<filetest::ScopedEnv>("COBBLEPATH", COBBLE_DATA_DIR);
        globals.targetSpecName = qs("linux-g++");
        parser = std::make_unique<CobbleParser>(&cache, &store, &Option::evalHandler);
        Option::globals = &globals;
        Option::fileStore = &store;
        Option::parser = parser.get();
        setCurrentWorkingDir(qs(root));
        Option::outputDir = qs(root);
    }
    void TearDown() override
    {
        // The factory is static as well; clearing it here keeps the fake generator out of later
        // tests even if the test that set it fails.
        MetaMakefileGenerator::setGeneratorFactoryForTesting(nullptr);
        globals.clearBaseEnvironments();
        Option::parser = nullptr;
        Option::globals = nullptr;
        Option::fileStore = nullptr;
        parser.reset();
        cobblePath.reset();
        Option::resetForTesting();
        // Leaves the scratch directory before the base class tears it down.
        setCurrentWorkingDir(qs(oldCwd));
        dirtest::TempDirTest::TearDown();
    }

    CobbleGlobals globals;
    CobbleFileStore store;
    ProParseCache cache;
    // Built with pointers to cache and store, which are declared before it and therefore outlive
    // it.
    std::unique_ptr<CobbleParser> parser;
    std::unique_ptr<filetest::ScopedEnv> cobblePath;
};

TEST_F(ProjectObject, ReadSetsNamesAndEvaluatesWithTheSpecification)
{
    makeDir("d");
    makeFile("d/p.pro", "A = 1\nEMPTY =\n");
    CobbleProject project;
    ASSERT_TRUE(project.read(qs("d/p.pro"), CobbleEvaluator::LoadComplete));
    EXPECT_EQ(toStd(project.projectFile), "d/p.pro");
    EXPECT_EQ(toStd(project.projectDirectory), at("d"));
    // p.pro does not set this variable, so a value shows that the linux-g++ specification was
    // evaluated too.
    EXPECT_EQ(toStd(project.firstValue(ProVarName("MAKEFILE_GENERATOR")).toString()), "UNIX");
    EXPECT_FALSE(project.isEmpty(ProVarName("A")));
    // A variable assigned nothing and one never assigned both count as empty.
    EXPECT_TRUE(project.isEmpty(ProVarName("EMPTY")));
    EXPECT_TRUE(project.isEmpty(ProVarName("UNKNOWN")));

    // A second read replaces the first one's state.
    makeFile("q.pro", "B = 2\n");
    ASSERT_TRUE(project.read(qs("q.pro"), CobbleEvaluator::LoadComplete));
    EXPECT_TRUE(project.isEmpty(ProVarName("A")));
    EXPECT_EQ(toStd(project.projectDirectory), root);

    testing::internal::CaptureStderr();
    // The name "-" stands for standard input. The read fails, yet the project directory has
    // already become "." by then.
    EXPECT_FALSE(project.read(qs("-"), CobbleEvaluator::LoadComplete));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(toStd(project.projectDirectory), ".");
    EXPECT_NE(err.find("(stdin)"), std::string::npos) << err;
}

TEST_F(ProjectObject, ExpansionAndCallsByName)
{
    // loop calls itself without end, which the nesting limit check at the end of the test needs.
    makeFile("p.pro", "A = x y\ndefineTest(loop) {\n    loop()\n}\n");
    CobbleProject project;
    ASSERT_TRUE(project.read(qs("p.pro"), CobbleEvaluator::LoadFileOnly));
    struct Case
    {
        const char *text;
        // In pre$${A}post, A holds x and y: the prefix joins the first and the suffix the last,
        // giving prex and ypost with a space between.
        const char *value;
    };
    // One expression, values joined: only separate words make more values.
    const Case cases[] = {
        { "$$A", "x y" }, { "$$NONE", "" }, { "pre$${A}post", "prex ypost" }, { "one two", "one two" }, { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(toStd(project.expandText(qs(c.text), qs("(expand)"), 1).toString()), c.value) << c.text;

    testing::internal::CaptureStderr();
    // Unknown names are not fatal: the test call gives false, the replace call an empty list, and
    // both print a message.
    EXPECT_FALSE(project.callTestFunction(ProVarName("nope"), {}));
    EXPECT_TRUE(project.callReplaceFunction(ProVarName("nope"), {}).isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "'nope' is not a recognized test function.\n'nope' is not a recognized replace function.\n");

    // An evaluation error (here the nesting limit) ends the process.
    EXPECT_EXIT(project.callTestFunction(ProVarName("loop"), {}), testing::ExitedWithCode(3), "");
}

TEST_F(ProjectObject, DumpSortsAndLeavesOutDotNames)
{
    makeFile("p.pro", "B = x\nA =\n.H = hidden\n");
    CobbleProject project;
    ASSERT_TRUE(project.read(qs("p.pro"), CobbleEvaluator::LoadFileOnly));
    testing::internal::CaptureStdout();
    project.dump();
    const std::string out = testing::internal::GetCapturedStdout();
    // The 12 characters are "A =" and "B = x" with their newlines (4 + 6) and the first two of the
    // next name. The file sets B before A, so this order comes from sorting.
    EXPECT_EQ(out.substr(0, 12), "A =\nB = x\nCO") << out;
    // Values hold the temporary directory's random name: look at names only.
    EXPECT_EQ(out.find("\n.H = "), std::string::npos) << out;
    // The search above needs a newline before the name and would miss it on the very first line,
    // where "." would sort ahead of "A".
    EXPECT_NE(out.substr(0, 4), ".H =");
}

TEST_F(ProjectObject, MetaFilesAreReadOncePerName)
{
    makeFile("lib.prl", "LIB_FLAGS = $$(META_VALUE)\n");
    makeFile("empty.prl", "");
    const filetest::ScopedEnv dir("META_DIR", root.c_str());
    auto value = std::make_unique<filetest::ScopedEnv>("META_VALUE", "-la");
    EXPECT_EQ(toStd(CobbleMetaInfo::findMetaFile(qs("lib.prl"))), "lib.prl");
    EXPECT_TRUE(CobbleMetaInfo::findMetaFile(qs("none.prl")).isNull());

    CobbleMetaInfo first;
    // The result is stored under the name as written, with $(META_DIR) unexpanded, and holds the
    // value META_VALUE has now.
    ASSERT_TRUE(first.readMetaFile(qs("$(META_DIR)/lib.prl")));
    EXPECT_EQ(joined(first.variables.value(ProVarName("LIB_FLAGS"))), "-la");
    // The old setting must end first. Assignment alone would build the new one and then destroy
    // the old, whose restoring would undo "-lb".
    value.reset();
    value = std::make_unique<filetest::ScopedEnv>("META_VALUE", "-lb");
    CobbleMetaInfo again;
    ASSERT_TRUE(again.readMetaFile(qs("$(META_DIR)/lib.prl")));
    // The environment says "-lb" by now, so "-la" can come only from the stored entry.
    EXPECT_EQ(joined(again.variables.value(ProVarName("LIB_FLAGS"))), "-la");
    // Another text for the same file is another entry.
    CobbleMetaInfo other;
    ASSERT_TRUE(other.readMetaFile(qat("lib.prl")));
    EXPECT_EQ(joined(other.variables.value(ProVarName("LIB_FLAGS"))), "-lb");

    CobbleMetaInfo empty;
    ASSERT_TRUE(empty.readMetaFile(qs("empty.prl")));
    EXPECT_EQ(joined(empty.variables.value(ProVarName("DIR_SEPARATOR"))), "/");

    testing::internal::CaptureStderr();
    CobbleMetaInfo missing;
    EXPECT_FALSE(missing.readMetaFile(qs("none.prl")));
    // Asked twice, so that a first failure may not leave an entry that lets the second read
    // succeed.
    EXPECT_FALSE(missing.readMetaFile(qs("none.prl")));
    EXPECT_TRUE(missing.variables.isEmpty());
    testing::internal::GetCapturedStderr();
}

// Writes the pass variables and CONFIG, or fails for the pass named "bad".
class FakeGenerator : public MakefileGenerator
{
public:
    // Puts the pass, its name and CONFIG on one line with "|" between them, so a test can pick the
    // parts out of the file.
    bool write() override
    {
        CobbleProject *p = project();
        if (p->firstValue(ProVarName("BUILD_PASS")) == ProString("bad"))
            return false;
        return writeText(qs(toStd(p->values(ProVarName("BUILD_PASS")).join(ZvChar(u' '))) + "|" +
                            toStd(p->values(ProVarName("BUILD_NAME")).join(ZvChar(u' '))) + "|" +
                            toStd(p->values(ProVarName("CONFIG")).join(ZvChar(u' '))) + "\n"));
    }

    ZvString escapeFilePath(const ZvString &path) const override { return path; }
};

TEST_F(ProjectObject, FailedBuildFileIsDeleted)
{
    // The lambda knows only the name FAKE, which p.pro selects through MAKEFILE_GENERATOR.
    MetaMakefileGenerator::setGeneratorFactoryForTesting(
            [](const ZvString &name) -> MakefileGenerator * { return name == qs("FAKE") ? new FakeGenerator : nullptr; });
    makeFile("p.pro", "MAKEFILE_GENERATOR = FAKE\nBUILDS = good bad\ngood.name = Good One\ngood.CONFIG = x1 x2\n");
    CobbleProject project;
    ASSERT_TRUE(project.read(qs("p.pro"), CobbleEvaluator::LoadComplete));
    bool success = false;
    std::unique_ptr<MetaMakefileGenerator> meta(
            MetaMakefileGenerator::createForProject(&project, ZvString(), false, &success));
    EXPECT_TRUE(success);
    EXPECT_EQ(meta->kind(), 1);
    EXPECT_FALSE(meta->init());
    EXPECT_FALSE(meta->write());
    // The run failed as a whole, but the file of the pass that succeeded stays.
    const std::string good = filetest::readFile(at("Makefile.good"));
    // Searching from index 5 skips the bar at index 4 and finds the one at 13, so 14 characters
    // are compared: "good|Good One|".
    EXPECT_EQ(good.substr(0, good.find("|", 5) + 1), "good|Good One|") << good;
    // The pass's words follow the specification's and come before the project's.
    EXPECT_NE(good.find("posix x1 x2 good build_pass"), std::string::npos) << good;
    EXPECT_FALSE(std::filesystem::exists(at("Makefile.bad")));
    EXPECT_FALSE(std::filesystem::exists(at("Makefile")));
}

} // namespace
