// Generator preparation end to end on tiny projects: defaults and paths,
// extra-compiler order and outputs, the scan, objects, DEPENDS (with the
// entry check for listed names), the state without file access, and the
// compile section read by make afterwards.
#include "generatortest.h"

#include "library/cobbleglobals.h"
#include "serialization/zvtextstream.h"

#include <filesystem>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

// The test generator with the base preparation.
class PreparingGenerator : public TestGenerator
{
public:
    // Counts the calls and then runs the real preparation, so a test can tell that attaching a
    // project prepares it exactly once.
    void init() override
    {
        ++initCount;
        MakefileGenerator::init();
    }
    using MakefileGenerator::existsCheckTemplate;
};

class Preparation : public generatortest::GeneratorTest
{
protected:
    // The program's location holds a blank on purpose, so that COBBLE_COBBLE shows whether it gets
    // escaped. The object extension is global state and is set for each test.
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        Option::objExtension = qs(".o");
        globals.ownLocation = qs("/opt/my tools/cobble");
    }
    // Joins the elements with blanks, so one element with a blank in it looks the same as two.
    std::string value(CobbleProject *p, const char *name)
    {
        return toStd(p->values(ProVarName(name)).join(ZvChar(u' ')));
    }
    // Attaching the project runs the whole preparation, so whatever must influence it, such as
    // setNoIO, has to be set on the generator beforehand. Warnings are captured either way and are
    // dropped when err is null.
    CobbleProject *prepare(const std::string &text, PreparingGenerator &generator, std::string *err = nullptr)
    {
        CobbleProject *p = project(text);
        testing::internal::CaptureStderr();
        generator.attachProject(p);
        const std::string captured = testing::internal::GetCapturedStderr();
        if (err)
            *err = captured;
        return p;
    }
};

TEST_F(Preparation, DefaultsAndPaths)
{
    makeFile("main.cpp", "");
    PreparingGenerator generator;
    std::string err;
    CobbleProject *p = prepare("TARGET =\nSOURCES = main.cpp\nCOBBLE_CHK_EXISTS = exists\nINCLUDEPATH = inc\n"
                               "COBBLE_CC_O_FLAG = /Fo\nCOBBLE_BUILTIN_COMPILERS = ASM\n",
                               generator, &err);
    EXPECT_EQ(err, "WARNING: TARGET is empty\n");
    EXPECT_EQ(generator.initCount, 1);
    // The preparation overwrites the compiler list, so the ASM given by the project is gone.
    EXPECT_EQ(value(p, "COBBLE_BUILTIN_COMPILERS"), "C CXX");
    EXPECT_EQ(value(p, "COBBLE_LANGUAGE_OBJCXX"), "objective-c++");
    // Defaults fill gaps only: the flag the project sets stays, while the unset link flag becomes
    // -o with a trailing blank that belongs to the value.
    EXPECT_EQ(value(p, "COBBLE_CC_O_FLAG"), "/Fo");
    EXPECT_EQ(value(p, "COBBLE_LINK_O_FLAG"), "-o ");
    EXPECT_EQ(toStd(generator.mkdirCommandTemplate), "test -d %1 || mkdir -p %1");
    EXPECT_EQ(toStd(generator.existsCheckTemplate), "test -e %1 ||");
    // The current directory in front, made relative like every existing name.
    EXPECT_EQ(value(p, "INCLUDEPATH"), ". inc " + toStd(generator.fixifyPath(p->specDir())));
    EXPECT_EQ(value(p, "OBJECTS"), "main.o");
    EXPECT_EQ(value(p, "COBBLE_COBBLE"), "/opt/my\\ tools/cobble");
}

TEST_F(Preparation, ExtraCompilerOrderAndOutputs)
{
    makeFile("x.in", "");
    makeFile("y.in", "");
    PreparingGenerator generator;
    CobbleProject *p = prepare(
            "TARGET = t\nCOBBLE_EXTRA_COMPILERS = first gen objs nolink plain comb\n"
            "first.input = GEN_OUT\nfirst.output = ${COBBLE_FILE_BASE}.first\n"
            "gen.input = GEN_IN\nGEN_IN = x.in\ngen.output = ${COBBLE_FILE_BASE}.cpp\n"
            "gen.variable_out = SOURCES GEN_OUT\n"
            "objs.input = GEN_IN\nobjs.output = ${COBBLE_FILE_BASE}.obj\nobjs.variable_out = OBJECTS\n"
            "objs.CONFIG = target_predeps\n"
            "nolink.input = GEN_IN\nnolink.output = ${COBBLE_FILE_BASE}.res\nnolink.CONFIG = no_link target_predeps\n"
            "plain.input = Y_IN\nY_IN = y.in\nplain.output = ${COBBLE_FILE_BASE}.o2\n"
            "comb.input = Y_IN\ncomb.output = all_${COBBLE_FILE_BASE}\ncomb.CONFIG = combine\n",
            generator);
    // gen feeds first, so it moves in front of it.
    EXPECT_EQ(value(p, "COBBLE_EXTRA_COMPILERS"), "gen first objs nolink plain comb");
    // The output of gen is meant for SOURCES but is listed under GENERATED_SOURCES. GEN_OUT takes
    // it directly, which gives first its input.
    EXPECT_EQ(value(p, "GENERATED_SOURCES"), "x.cpp");
    EXPECT_EQ(value(p, "GEN_OUT"), "x.cpp");
    // With no_link the output goes to UNUSED_SOURCES instead of the objects. Both nolink and objs
    // ask for target_predeps, but x.obj is already an object and is not listed in PRE_TARGETDEPS
    // as well.
    EXPECT_EQ(value(p, "UNUSED_SOURCES"), "x.res");
    EXPECT_EQ(value(p, "PRE_TARGETDEPS"), "x.res");
    // Outputs without a variable_out count as objects, except those of no_link and combine
    // entries, so all_y is absent. The object compiled from the generated x.cpp comes last.
    EXPECT_EQ(value(p, "OBJECTS"), "x.first x.obj y.o2 x.o");

    // Compilers feeding each other: ordering stops.
    PreparingGenerator cycle;
    // Each of the two writes the variable the other reads, so no order can satisfy both. The test
    // needs the preparation to end with both entries kept, and leaves their order open.
    CobbleProject *c = prepare("TARGET = t\nCOBBLE_EXTRA_COMPILERS = a b\na.input = A_IN\na.output = o\n"
                               "a.variable_out = B_IN\nb.input = B_IN\nb.output = o\nb.variable_out = A_IN\n",
                               cycle);
    EXPECT_EQ(c->values(ProVarName("COBBLE_EXTRA_COMPILERS")).size(), 2);
}

TEST_F(Preparation, ScanObjectsAndDepends)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "make is not installed";
    makeDir("inc");
    makeFile("h.h", "");
    makeFile("inc/a.h", "");
    makeFile("inc/b.h", "");
    makeFile("inc/bad;name.h", "");
    makeFile("extra.h", "");
    // main.cpp includes inc.cpp, which is listed as a source too. It must then drop out of
    // SOURCES, or its code would be compiled twice.
    makeFile("main.cpp", "#include \"h.h\"\n#include \"inc.cpp\"\n");
    makeFile("inc.cpp", "");
    PreparingGenerator generator;
    std::string err;
    // Both spellings, file and files, name the source that gets the extra dependencies. The
    // compile command merely touches the object, so no compiler is needed.
    CobbleProject *p = prepare("TARGET = t\nSOURCES = main.cpp inc.cpp\nDEPENDS = d e\nd.file = main.cpp\n"
                               "d.depends = extra.h inc/*.h\ne.files = main.cpp\ne.depends = none/*.h\n"
                               "COBBLE_EXT_CPP = .cpp\nCOBBLE_RUN_CXX = touch $obj\n",
                               generator, &err);
    EXPECT_EQ(err, "WARNING: Leaving out inc/bad;name.h (DEPENDS): the name holds a character that build files "
                   "cannot carry\nWARNING: Dependency for [main.cpp]: Not found none/*.h\n");
    EXPECT_EQ(value(p, "SOURCES"), "main.cpp");
    EXPECT_EQ(value(p, "OBJECTS"), "main.o");
    // Scanned dependencies come first, then those from DEPENDS, with the wildcard replaced by the
    // headers it matches.
    EXPECT_EQ(toStd(generator.dependenciesOf(qs("main.cpp")).join(ZvChar(u' '))),
              "h.h inc.cpp extra.h inc/a.h inc/b.h");

    ZvString rules;
    {
        ZvTextStream t(&rules, ZvIODevice::WriteOnly);
        generator.writeObjectRules(t, ProVarName("SOURCES"));
    }
    // The all target stands in front of the written rules because make builds the first target by
    // default.
    makeFile("Makefile", "EQ = =\nall: main.o\n\n" + toStd(rules));
    ASSERT_EQ(generatortest::runTool({ "make", "-s" }, root, root).status, 0);
    // With -q make runs nothing and answers by its exit status: 0 when all is up to date, 1 when
    // something has to be rebuilt.
    EXPECT_EQ(generatortest::runTool({ "make", "-q" }, root, root).status, 0);
    for (const char *touched : { "inc/a.h", "h.h" }) {
        ::sleep(1);
        // Make compares file times, so the second of waiting ensures that the header is newer than
        // the object.
        makeFile(touched, "changed");
        EXPECT_EQ(generatortest::runTool({ "make", "-q" }, root, root).status, 1) << touched;
        // Rebuilds the object, so the next header starts from an up-to-date state and its own
        // change is what shows.
        ASSERT_EQ(generatortest::runTool({ "make", "-s" }, root, root).status, 0);
    }
    // The refused name never reaches make: touching it changes nothing.
    ::sleep(1);
    makeFile("inc/bad;name.h", "changed");
    EXPECT_EQ(generatortest::runTool({ "make", "-q" }, root, root).status, 0);
}

// The compile rules take the object names that the preparation made for
// SOURCES while nothing they come from changed since; a changed source
// list, object list, object directory or extension gives the names made
// anew. The rules are read back for their targets.
TEST_F(Preparation, CompileRulesFollowChangesAfterPreparation)
{
    for (const char *name : { "a.cpp", "b.cpp", "c.cpp", "d.cpp" })
        makeFile(name, "");
    // Collects the target of each rule: recipe lines start with a tab and are skipped, and other
    // lines are cut at the colon, so a.o: a.cpp gives a.o and a blank.
    const auto targets = [](PreparingGenerator &generator) {
        ZvString rules;
        {
            ZvTextStream t(&rules, ZvIODevice::WriteOnly);
            generator.writeObjectRules(t, ProVarName("SOURCES"));
        }
        std::string found;
        for (const ZvString &line : rules.split(ZvChar(u'\n'))) {
            if (!line.isEmpty() && !line.startsWith(ZvChar(u'\t')))
                found += toStd(line.left(line.indexOf(ZvChar(u':')))) + " ";
        }
        return found;
    };
    const std::string text = "TARGET = t\nSOURCES = a.cpp b.cpp c.cpp\nCOBBLE_EXT_CPP = .cpp\n";
    // In the objects case the list is changed to hold other.o, yet the rules keep b.o: the names
    // are made from the sources again, not read from OBJECTS.
    const struct
    {
        const char *change;
        std::string expected;
    } cases[] = {
        { "", "a.o b.o c.o " },
        { "sources", "a.o d.o c.o " },
        { "objects", "a.o b.o c.o " },
        { "directory", "obj/a.o obj/b.o obj/c.o " },
        { "extension", "a.obj b.obj c.obj " },
    };
    for (const auto &c : cases) {
        // The last case changes this global, and the preparation reads it, so it is reset before
        // each project is attached.
        Option::objExtension = qs(".o");
        PreparingGenerator generator;
        CobbleProject *p = prepare(text, generator);
        ASSERT_EQ(value(p, "OBJECTS"), "a.o b.o c.o");
        const std::string change = c.change;
        // One element is replaced in place, so the list keeps its length and a comparison of sizes
        // alone would miss the change.
        if (change == "sources")
            p->values(ProVarName("SOURCES"))[1] = ProString("d.cpp");
        else if (change == "objects")
            p->values(ProVarName("OBJECTS"))[1] = ProString("other.o");
        else if (change == "directory")
            p->values(ProVarName("OBJECTS_DIR")) = ProStringList(ProString("obj/"));
        else if (change == "extension")
            Option::objExtension = qs(".obj");
        EXPECT_EQ(targets(generator), c.expected) << change;
        // Asked again, the names are made anew and agree.
        EXPECT_EQ(targets(generator), c.expected) << change << " again";
    }
    Option::objExtension = qs(".o");
}

TEST_F(Preparation, WithoutFileAccess)
{
    makeFile("x.in", "");
    makeFile("main.cpp", "#include \"h.h\"\n");
    makeFile("h.h", "");
    PreparingGenerator generator;
    // Has to come before prepare, since attaching the project already does the work that this
    // switch limits.
    generator.setNoIO(true);
    CobbleProject *p = prepare("TARGET = t\nSOURCES = main.cpp gone.cpp\nCOBBLE_EXTRA_COMPILERS = gen\n"
                               "gen.input = GEN_IN\nGEN_IN = x.in\ngen.output = ${COBBLE_FILE_BASE}.cpp\n"
                               "gen.variable_out = SOURCES\nPRE_TARGETDEPS = a\\\\b\n",
                               generator);
    // gone.cpp does not exist but stays listed and gets an object name, because names are worked
    // out without looking at the disk.
    EXPECT_EQ(value(p, "SOURCES"), "main.cpp gone.cpp");
    // Extra compilers add no outputs in this state, although x.in is there.
    EXPECT_EQ(value(p, "GENERATED_SOURCES"), "");
    EXPECT_EQ(value(p, "OBJECTS"), "main.o gone.o");
    // h.h exists and is included, but main.cpp is not read, so the list stays empty.
    EXPECT_TRUE(generator.dependenciesOf(qs("main.cpp")).isEmpty());
    EXPECT_EQ(value(p, "COBBLE_COBBLE"), "/opt/my\\ tools/cobble");
}

} // namespace
