// Dependency location: SKIP_DEPENDS, the heuristics switch, the guesses of
// a shadow build, of extra targets and extra compilers, cached answers, and
// the per-file dependency lists.
#include "generatortest.h"

#include <filesystem>
#include <map>
#include <random>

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

// Random requests under names that fix to themselves in one directory and
// not in the other, the directories switching between them: each request
// reaches the list of the name's fixed name as fixing gives it then, one
// list per fixed name across the switches, filled by the first request.
TEST_F(DependencyLocation, RequestsReachTheListOfTheirFixedNameAcrossSwitches)
{
    makeFile("src/main.cpp", "#include \"a.h\"\n");
    makeFile("src/a.h", "#include \"b.h\"\n");
    makeFile("src/b.h", "");
    makeFile("src/other.cpp", "#include \"b.h\"\n");
    makeFile("src/sub/x.cpp", "#include \"../a.h\"\n");
    Option::outputDir = qat("src");
    for (const char *source : { "main.cpp", "other.cpp", "sub/x.cpp" })
        generator.addSourceFile(qs(source), CobbleSourceFileInfo::SEEK_DEPS);
    const char *const names[] = { "main.cpp", "./main.cpp", "sub/../main.cpp", "other.cpp",
                                  "./other.cpp", "sub/x.cpp", "sub/./x.cpp", "../src/main.cpp" };
    const ZvString dirs[] = { qat("src"), qat("build") };
    std::map<std::string, const ZvStringList *> listOf;
    std::mt19937 random(15);
    int dir = 0;
    int switches = 0;
    for (int i = 0; i < 600; ++i) {
        if (random() % 7 == 0) {
            dir = 1 - dir;
            ++switches;
            Option::outputDir = dirs[dir];
        }
        const ZvString name = qs(names[random() % std::size(names)]);
        const ZvString key = generator.fixifyPath(name, MakefileGenerator::PathFixNone, true);
        const ZvStringList *list = &generator.dependenciesOf(name);
        const auto known = listOf.find(toStd(key));
        if (known == listOf.end()) {
            ZvStringList expected = generator.scannedDependencies(name);
            if (key != name)
                expected += generator.scannedDependencies(key);
            EXPECT_EQ(toStd(list->join(ZvChar(u'|'))), toStd(expected.join(ZvChar(u'|')))) << toStd(name);
            for (const auto &other : listOf)
                EXPECT_NE(other.second, list) << toStd(name) << " reached the list of " << other.first;
            listOf.emplace(toStd(key), list);
        } else {
            EXPECT_EQ(known->second, list) << i << ": " << toStd(name) << " in " << toStd(dirs[dir]);
        }
    }
    EXPECT_GT(switches, 50);
    // Both directories made lists of their own.
    EXPECT_GT(listOf.size(), 4u);
}

// Random requests, some of whose askers append to the list handed out, the
// records changing half-way (a header not scanned below its includers is
// scanned as a source of its own): each list handed out is the one first
// found plus what its askers appended, as if every list were held for good.
TEST_F(DependencyLocation, ListsLetGoComeBackAsFirstFoundWithTheirChanges)
{
    makeFile("src/main.cpp", "#include \"a.h\"\n");
    makeFile("src/a.h", "#include \"b.h\"\n");
    makeFile("src/b.h", "");
    makeFile("src/other.cpp", "#include \"b.h\"\n#include \"a.h\"\n");
    makeFile("src/none.cpp", "");
    makeFile("src/sub/x.cpp", "#include \"../a.h\"\n");
    Option::outputDir = qat("src");
    generator.setDependencyMode(CobbleSourceFileInfo::NonRecursive);
    const char *const names[] = { "main.cpp", "other.cpp", "none.cpp", "sub/x.cpp", "unknown.cpp" };
    for (const char *source : names)
        generator.addSourceFile(qs(source), CobbleSourceFileInfo::SEEK_DEPS);
    std::map<std::string, std::string> model;
    std::mt19937 random(87);
    int appended = 0;
    for (int i = 0; i < 500; ++i) {
        if (i == 250)
            generator.addSourceFile(qs("a.h"), CobbleSourceFileInfo::SEEK_DEPS);
        const char *name = names[random() % std::size(names)];
        ZvStringList &list = generator.dependenciesOf(qs(name));
        if (model.find(name) == model.end())
            model.emplace(name, toStd(generator.scannedDependencies(qs(name)).join(ZvChar(u'|'))));
        EXPECT_EQ(toStd(list.join(ZvChar(u'|'))), model[name]) << i << ": " << name;
        if (random() % 9 == 0) {
            const ZvString extra = qs(("x" + std::to_string(i) + ".h").c_str());
            list.append(extra);
            model[name] += (model[name].empty() ? "" : "|") + toStd(extra);
            ++appended;
        }
    }
    EXPECT_GT(appended, 20);
    // The walk reaches b.h below a.h now; the list first found before does not.
    const std::string now = toStd(generator.scannedDependencies(qs("main.cpp")).join(ZvChar(u'|')));
    EXPECT_EQ(now, "a.h|b.h");
    EXPECT_EQ(model["main.cpp"].rfind("a.h", 0), 0u);
    EXPECT_EQ(model["main.cpp"].find("b.h"), std::string::npos) << model["main.cpp"];
}

} // namespace
