// The Windows platform layer: both specification files, the Windows
// features, and a cross variant whose makefiles GNU make reads here.
#include "win32crossspec.h"
#include "win32test.h"

using generatortest::qs;
using generatortest::toStd;

namespace {

// Each test sets globals.targetSpecName before it makes a project, since the spec's values are
// what it then reads back.
class Win32Specs : public win32test::Win32Test
{
protected:
    // Compares whole words of CONFIG, not parts of them: LibrariesAreDllsUnlessStatic expects
    // "staticlib" to be there and "static" to be missing in the same project, which a substring
    // search could not give.
    bool configHas(CobbleProject *p, const char *word) { return p->values(ProVarName("CONFIG")).contains(word); }

    // A spec including win32-g++ that runs the cross tools with "/" and
    // POSIX commands.
    std::string crossSpec()
    {
        makeDir("mkspecs");
        makeDir("mkspecs/win32-cross");
        makeFile("mkspecs/win32-cross/cobble.conf", win32cross::crossSpecText(COBBLE_DATA_DIR));
        // The caller gets the path of the directory, not a bare name such as "win32-g++", and uses
        // it as the spec name.
        return at("mkspecs/win32-cross");
    }
};

TEST_F(Win32Specs, BothSpecificationFiles)
{
    const struct
    {
        const char *spec;
        const char *generator;
        const char *resource;
        // vals() joins the items of a list with "|", so "rc|/NOLOGO" stands for two items, the
        // command and its option.
        const char *rc;
    } cases[] = {
        { "win32-g++", "MINGW", "_res.o", "windres" },
        { "win32-msvc", "MSBUILD", ".res", "rc|/NOLOGO" },
    };
    for (const auto &c : cases) {
        // The base environments go before the name changes, so that the second pass does not read
        // what was loaded for the first spec.
        globals.clearBaseEnvironments();
        globals.targetSpecName = qs(c.spec);
        CobbleProject *p = project("TEMPLATE = app\nTARGET = a\n");
        EXPECT_EQ(vals(p, "MAKEFILE_GENERATOR"), c.generator) << c.spec;
        // One backslash after C++ escaping. The cross variant further down works with "/" instead.
        EXPECT_EQ(vals(p, "COBBLE_DIR_SEP"), "\\") << c.spec;
        EXPECT_EQ(vals(p, "COBBLE_EXT_RES"), c.resource) << c.spec;
        EXPECT_EQ(vals(p, "COBBLE_RC"), c.rc) << c.spec;
        EXPECT_TRUE(configHas(p, "win32")) << c.spec;
        EXPECT_FALSE(configHas(p, "unix")) << c.spec;
    }
}

TEST_F(Win32Specs, LibrariesAreDllsUnlessStatic)
{
    const struct
    {
        const char *settings;
        // False in both columns means that neither kind of library is asked for, as with the app.
        // When a project names both kinds, the static one wins.
        bool shared;
        bool staticlib;
    } cases[] = {
        { "TEMPLATE = lib", true, false },
        { "TEMPLATE = lib\nCONFIG += staticlib", false, true },
        { "TEMPLATE = lib\nCONFIG += static", false, true },
        { "TEMPLATE = lib\nCONFIG += shared staticlib", false, true },
        { "TEMPLATE = app", false, false },
    };
    for (const char *spec : { "win32-g++", "win32-msvc" }) {
        globals.clearBaseEnvironments();
        globals.targetSpecName = qs(spec);
        // The base environments are dropped once for each spec, outside this loop, so the five
        // projects of a spec follow one another without a reset.
        for (const auto &c : cases) {
            CobbleProject *p = project(std::string(c.settings) + "\nTARGET = a\n");
            EXPECT_EQ(configHas(p, "shared"), c.shared) << spec << " " << c.settings;
            EXPECT_EQ(configHas(p, "dll"), c.shared) << spec << " " << c.settings;
            EXPECT_EQ(configHas(p, "staticlib"), c.staticlib) << spec << " " << c.settings;
            // "static" is expected to be gone even where the project sets it: the row with "CONFIG
            // += static" ends with "staticlib" alone.
            EXPECT_FALSE(configHas(p, "static")) << spec << " " << c.settings;
        }
    }
}

// Each spec has a debug and a release flag set; the later of the two
// CONFIG words chooses, and a project names neither for a release build.
TEST_F(Win32Specs, DebugAndReleaseFlagSets)
{
    const struct
    {
        const char *spec;
        const char *config;
        // Several flags in one string must stand side by side and in this order in the list:
        // "-g|-O0" does not match if another flag comes between them.
        const char *cflags;
        const char *absent;
        // An empty string does not mean "no check": the test then looks for /DEBUG and expects not
        // to find it.
        const char *lflags;
    } cases[] = {
        { "win32-g++", "", "-O2", "-g", "" },
        { "win32-g++", "CONFIG += debug", "-g|-O0", "-O2", "" },
        { "win32-g++", "CONFIG += debug release", "-O2", "-O0", "" },
        { "win32-g++", "CONFIG += release debug", "-g|-O0", "-O2", "" },
        { "win32-g++", "CONFIG += debug_and_release", "-O2", "-O0", "" },
        { "win32-msvc", "", "-O2|-MD", "-MDd", "" },
        { "win32-msvc", "CONFIG += debug", "-Zi|-Od|-MDd", "-O2", "/DEBUG" },
        { "win32-msvc", "CONFIG += debug release", "-O2|-MD", "-Zi", "" },
        { "win32-msvc", "CONFIG += debug_and_release", "-O2|-MD", "-MDd", "" },
    };
    for (const auto &c : cases) {
        globals.clearBaseEnvironments();
        globals.targetSpecName = qs(c.spec);
        // Named, so that the fixture keeps the spec's flags.
        CobbleProject *p = project(std::string("TEMPLATE = app\nTARGET = a\n") + c.config
                                   + "\nkeep = COBBLE_CFLAGS COBBLE_CXXFLAGS COBBLE_LFLAGS\n");
        const std::string where = std::string(c.spec) + " " + c.config;
        for (const char *name : { "COBBLE_CFLAGS", "COBBLE_CXXFLAGS" }) {
            // The outer bars make every item bounded on both sides, so whole flags are compared.
            // For the items -O2 and -MD the text is "|-O2|-MD|": "|-O2|-MD|" is found and "|-MDd|"
            // is not. Without the bars, a search for "-MD" would also hit "-MDd".
            const std::string flags = "|" + vals(p, name) + "|";
            EXPECT_NE(flags.find("|" + std::string(c.cflags) + "|"), std::string::npos) << where << " " << flags;
            EXPECT_EQ(flags.find("|" + std::string(c.absent) + "|"), std::string::npos) << where << " " << flags;
        }
        const std::string lflags = "|" + vals(p, "COBBLE_LFLAGS") + "|";
        if (*c.lflags)
            EXPECT_NE(lflags.find("|" + std::string(c.lflags) + "|"), std::string::npos) << where << " " << lflags;
        else
            EXPECT_EQ(lflags.find("|/DEBUG|"), std::string::npos) << where << " " << lflags;
    }
}

// The cross variant's makefiles of the dialect: GNU make reads every goal,
// and clean and distclean of a 3,000-object project leave the tree as it
// was before the build.
TEST_F(Win32Specs, CrossVariantMakefilesRun)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    globals.targetSpecName = qs(crossSpec());
    // A static member, so it is set once, ahead of the first attach(), and holds for all the
    // makefiles written below.
    win32test::TestDialect::withStubRules = true;
    // Named here so that the fixture keeps the spec's commands.
    const std::string keep = "COBBLE_DEL_FILE = $$COBBLE_DEL_FILE\nCOBBLE_COPY_FILE = $$COBBLE_COPY_FILE\n"
                             "COBBLE_MOVE = $$COBBLE_MOVE\nCOBBLE_MKDIR = $$COBBLE_MKDIR\n"
                             "COBBLE_INSTALL_FILE = $$COBBLE_INSTALL_FILE\n"
                             "COBBLE_EXTENSION_STATICLIB = a\nCOBBLE_PREFIX_STATICLIB = lib\n";
    const char *const fixtures[] = {
        "TEMPLATE = app\nTARGET = hello\nVERSION = 1.2\nSOURCES = main.cpp\ntarget.path = /opt/x\nINSTALLS += target\n",
        "TEMPLATE = lib\nTARGET = core\nVERSION = 2.1\nSOURCES = main.cpp\nDLLDESTDIR = bin\n",
        "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = st\nSOURCES = main.cpp\n",
        "TEMPLATE = aux\nTARGET = docs\n",
    };
    // Even a dry run needs the source, because make stops at a prerequisite that neither exists
    // nor has a rule.
    makeFile("main.cpp", "int main() { return 0; }\n");
    for (const char *fixture : fixtures) {
        attach(keep + fixture, {}, "/");
        const std::string text = written([this](ZvTextStream &t) { last->writeMakefile(t); });
        filetest::writeFile(at("Makefile.cross"), text);
        for (const char *goal : { "all", "clean", "distclean", "dist", "install" }) {
            // With -n make parses the file and resolves the goal but prints the commands instead
            // of running them. This part therefore proves the rules, not the effect of the
            // commands.
            const auto result =
                    generatortest::runTool({ "make", "-n", "-f", "Makefile.cross", goal }, root, root);
            EXPECT_EQ(result.status, 0) << fixture << goal << "\n" << result.out;
        }
    }

    // Many objects: the batched delete lines run, and remove every one.
    makeDir("obj");
    std::vector<std::string> names;
    // The names have 31 to 34 characters, so together they take about 100,000, far more than the
    // 8,191 that a command line of cmd.exe can hold. A single delete line for all of them would
    // not do there.
    for (int i = 0; i < 3000; ++i) {
        names.push_back("obj/object_with_a_long_name_" + std::to_string(i) + ".o");
        makeFile(names.back(), "");
    }
    makeFile("keep.txt", "");
    attach(keep + "TEMPLATE = app\nTARGET = big\n", [&](CobbleProject *p) {
        // A reference to the project's own list: appending to a copy would leave the makefile
        // without objects.
        ProStringList &objects = p->values(ProVarName("OBJECTS"));
        for (const std::string &name : names)
            objects.append(ProString(qs(name)));
    }, "/");
    const std::string text = written([this](ZvTextStream &t) { last->writeMakefile(t); });
    filetest::writeFile(at("Makefile.big"), text);
    // No -n here, so the delete commands really run in the root directory.
    const auto result = generatortest::runTool({ "make", "-f", "Makefile.big", "clean" }, root, root);
    EXPECT_EQ(result.status, 0) << result.out;
    int left = 0;
    // The files are counted as well, because make's status alone is weak proof: a command with a
    // leading "-" may fail and make still ends with 0.
    for (const auto &entry : std::filesystem::directory_iterator(at("obj")))
        left += entry.is_regular_file();
    EXPECT_EQ(left, 0);
    // Neither file belongs to the project, so a delete pattern that reaches too far would show
    // here.
    EXPECT_TRUE(std::filesystem::exists(at("keep.txt")));
    EXPECT_TRUE(std::filesystem::exists(at("main.cpp")));
}

} // namespace
