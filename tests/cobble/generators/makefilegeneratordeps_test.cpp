// Dependency location: SKIP_DEPENDS, the heuristics switch, the guesses of
// a shadow build, of extra targets and extra compilers, cached answers, and
// the per-file dependency lists.
#include "generatortest.h"

#include <filesystem>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

class DependencyLocation : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        std::filesystem::create_directories(at("build/sub"));
        std::filesystem::create_directories(at("src/sub"));
        p = project("COBBLE_EXTRA_TARGETS = gen\ngen.target = gen/version.h\n"
                    "COBBLE_EXTRA_COMPILERS = ui\nui.output = ui_form.h\nui.input = FORMS\nFORMS = form.ui\n",
                    "src");
        Option::outputDir = qat("build");
        generator.attachProject(p);
        ZvVector<LocalFileName> paths;
        paths << LocalFileName(qat("src/sub"));
        generator.setDependencyPaths(paths);
    }
    std::string locate(const char *include)
    {
        const LocalFileName found = generator.locate(LocalFileName(qs(include)), LocalFileName(qs("main.cpp")));
        return found.isNull() ? "(null)" : toStd(found.givenName());
    }

    class Generator : public TestGenerator
    {
    public:
        LocalFileName locate(const LocalFileName &dependency, const LocalFileName &includer)
        {
            return locateDependencyFile(dependency, includer);
        }
        int cached() const { return dependencyLookupCache.size(); }
    };
    CobbleProject *p = nullptr;
    Generator generator;
};

TEST_F(DependencyLocation, Lookups)
{
    makeFile("build/sub/h.h", "");
    const struct
    {
        const char *include;
        const char *expected;
    } cases[] = {
        // A directory below the current one, taken from the build directory.
        { "h.h", "../build/sub/h.h" },
        // Extra target: by its whole name or its base name; it need not exist yet.
        { "gen/version.h", "gen/version.h" },
        { "other/version.h", "gen/version.h" },
        // Extra compiler output for one of its inputs.
        { "ui_form.h", "../build/ui_form.h" },
        { "nothere.h", "(null)" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(locate(c.include), c.expected) << c.include;
    EXPECT_EQ(generator.cached(), 5);

    // Answers stay, null ones too.
    makeFile("build/sub/nothere.h", "");
    EXPECT_EQ(locate("nothere.h"), "(null)");

    // SKIP_DEPENDS drops a match before any guess, uncached.
    p->values(ProVarName("SKIP_DEPENDS")) = ProStringList(ProString("^sub/|ver"));
    EXPECT_EQ(locate("sub/x.h"), "(null)");
    EXPECT_EQ(locate("version.h"), "(null)");
    EXPECT_EQ(generator.cached(), 5);
    p->values(ProVarName("SKIP_DEPENDS")).clear();
    Option::doDepHeuristics = false;
    EXPECT_EQ(locate("h.h"), "(null)");
}

TEST_F(DependencyLocation, InSourceBuildSkipsTheBuildDirectoryGuess)
{
    makeFile("src/sub/h.h", "");
    Option::outputDir = qat("src");
    EXPECT_EQ(locate("h.h"), "(null)");
    EXPECT_EQ(locate("version.h"), "gen/version.h");
}

// Through the scanner: a generated header that does not exist yet is a
// dependency; the lists are kept per fixed path.
TEST_F(DependencyLocation, GeneratedHeadersReachTheDependencyLists)
{
    Option::outputDir = qat("src");
    makeFile("src/main.cpp", "#include \"version.h\"\n#include \"ui_form.h\"\n#include \"missing.h\"\n");
    generator.addSourceFile(qs("main.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    ZvStringList &deps = generator.dependenciesOf(qs("main.cpp"));
    EXPECT_EQ(toStd(deps.join(ZvChar(u' '))), "gen/version.h ui_form.h");
    EXPECT_EQ(&generator.dependenciesOf(qs("./main.cpp")), &deps);
    EXPECT_EQ(&generator.dependenciesOf(qs("main.cpp")), &deps);
}

// A name asked again reaches the list of its fixed name as fixing gives it
// now: another output directory makes another fixed name, and while fixing
// prints debug lines, each request prints its own.
TEST_F(DependencyLocation, RepeatedRequestsFollowTheFixedName)
{
    Option::outputDir = qat("src");
    makeFile("src/main.cpp", "#include \"version.h\"\n");
    generator.addSourceFile(qs("main.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    ZvStringList &inSource = generator.dependenciesOf(qs("main.cpp"));
    EXPECT_EQ(&generator.dependenciesOf(qs("main.cpp")), &inSource);
    Option::outputDir = qat("build");
    ZvStringList &shadow = generator.dependenciesOf(qs("main.cpp"));
    EXPECT_NE(&shadow, &inSource);
    EXPECT_EQ(&generator.dependenciesOf(qs("main.cpp")), &shadow);
    Option::outputDir = qat("src");
    EXPECT_EQ(&generator.dependenciesOf(qs("main.cpp")), &inSource);

    Option::debugLevel = 3;
    testing::internal::CaptureStderr();
    generator.dependenciesOf(qs("main.cpp"));
    generator.dependenciesOf(qs("main.cpp"));
    const std::string err = testing::internal::GetCapturedStderr();
    Option::debugLevel = 0;
    size_t lines = 0;
    for (size_t at = err.find("Fixed["); at != std::string::npos; at = err.find("Fixed[", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << err;
}

} // namespace
