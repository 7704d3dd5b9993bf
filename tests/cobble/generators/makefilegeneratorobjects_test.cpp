// The output side: output directories, object names, compile rules read
// by GNU make, and sources that other sources include.
#include "generatortest.h"

#include "generators/fileinfocache.h"
#include "serialization/zvtextstream.h"
#include "tools/zvset.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

// Extends the common fixture with a fixed object extension, so that expected names such as
// "obj/x.o" are the same on any platform.
class ObjectFiles : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the extension assigned after it is the one in force when
        // a test starts.
        generatortest::GeneratorTest::SetUp();
        Option::objExtension = qs(".o");
    }
    // Joins the values with blanks; a variable without values reads as an empty string.
    std::string value(CobbleProject *p, const char *name)
    {
        return toStd(p->values(ProVarName(name)).join(ZvChar(u' ')));
    }
};

TEST_F(ObjectFiles, OutputDirectories)
{
    makeFile("form.ui", "");
    // The directory to make for an extra compiler is the part of its .output before the file name,
    // here gen. SUBLIBS_DIR is given as an absolute path below the output directory and should
    // come back relative.
    CobbleProject *p = project("OBJECTS_DIR = obj\nDESTDIR = bin\nSUBLIBS_DIR = " + root + "/sub\n"
                               "COBBLE_EXTRA_COMPILERS = ui odd\nui.output = gen/${COBBLE_FILE_BASE}.cpp\n"
                               "ui.input = FORMS\nFORMS = form.ui\nodd.output = ${OUT}/x.cpp\nodd.input = FORMS\n");
    // Overwrites whatever reading the project made of ${OUT}, so that the directory part is
    // certain to hold a literal variable reference.
    p->values(ProVarName("odd.output")) = ProStringList(ProString("${OUT}/x.cpp"));
    TestGenerator generator;
    generator.attachProject(p);
    generator.prepareOutputDirectories();
    // Values end in a slash afterwards, so a file name can be appended directly.
    EXPECT_EQ(value(p, "OBJECTS_DIR"), "obj/");
    // The project does not set PRECOMPILED_DIR; it takes over the value of OBJECTS_DIR.
    EXPECT_EQ(value(p, "PRECOMPILED_DIR"), "obj/");
    EXPECT_EQ(value(p, "DESTDIR"), "bin/");
    EXPECT_EQ(value(p, "SUBLIBS_DIR"), "sub/");
    for (const char *dir : { "obj", "bin", "sub", "gen" })
        EXPECT_TRUE(std::filesystem::is_directory(at(dir))) << dir;
    // A directory whose name still holds a variable is not known yet, so none may be made under
    // the literal name.
    EXPECT_FALSE(std::filesystem::exists(at("${OUT}")));

    // A destination that is the output directory is dropped; without file
    // access or for subdirs only the values are fixed, but extra-compiler
    // directories are still made.
    CobbleProject *same = project("DESTDIR = .\nOBJECTS_DIR = o2\nCOBBLE_EXTRA_COMPILERS = ui\n"
                                  "ui.output = gen2/${COBBLE_FILE_BASE}.cpp\nui.input = FORMS\nFORMS = form.ui\n");
    TestGenerator quiet;
    quiet.setNoIO(true);
    quiet.attachProject(same);
    quiet.prepareOutputDirectories();
    // "." would name the output directory itself, so the variable is emptied and not turned into
    // "./".
    EXPECT_TRUE(same->isEmpty(ProVarName("DESTDIR")));
    EXPECT_EQ(value(same, "OBJECTS_DIR"), "o2/");
    EXPECT_FALSE(std::filesystem::exists(at("o2")));
    EXPECT_TRUE(std::filesystem::is_directory(at("gen2")));
    CobbleProject *subdirs = project("TEMPLATE = subdirs\nOBJECTS_DIR = o3\n");
    TestGenerator sub;
    sub.attachProject(subdirs);
    sub.prepareOutputDirectories();
    EXPECT_EQ(value(subdirs, "OBJECTS_DIR"), "o3/");
    EXPECT_FALSE(std::filesystem::exists(at("o3")));

    // A plain file stands where a directory is needed, so making blocker/obj fails whatever the
    // user's permissions are.
    makeFile("blocker", "");
    CobbleProject *blocked = project("OBJECTS_DIR = blocker/obj\n");
    TestGenerator warned;
    warned.attachProject(blocked);
    testing::internal::CaptureStderr();
    warned.prepareOutputDirectories();
    // There are two warnings for one path, because PRECOMPILED_DIR inherits the value and is tried
    // as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: OBJECTS_DIR: Cannot access directory 'blocker/obj'\n"
              "WARNING: PRECOMPILED_DIR: Cannot access directory 'blocker/obj'\n");
}

TEST_F(ObjectFiles, ObjectNames)
{
    CobbleProject *p = project("OBJECTS_DIR = obj/\n");
    TestGenerator generator;
    generator.attachProject(p);
    // The list covers a name with two dots, the same base name in two directories and a name
    // without an extension.
    const ProStringList sources{ ProString("lib.test.cpp"), ProString("a/x.cpp"), ProString("b/x.cpp"),
                                 ProString("noext") };
    // Just the last extension is cut, so lib.test.cpp gives lib.test.o. The directory of the
    // source is dropped, and a/x.cpp and b/x.cpp give the same name twice: the list keeps one
    // entry per source and does not make names unique.
    EXPECT_EQ(toStd(generator.objectFileNames(sources).join(ZvChar(u' '))),
              "obj/lib.test.o obj/x.o obj/x.o obj/noext.o");
    // CONFIG is read on each call, so the word takes effect on a generator that is already
    // attached.
    p->values(ProVarName("CONFIG")).append(ProString("object_parallel_to_source"));
    EXPECT_EQ(toStd(generator.objectFileNames(sources).join(ZvChar(u' '))),
              "obj/lib.test.o obj/a/x.o obj/b/x.o obj/noext.o");
    // Asking for the names also creates the directories, since the compile commands will write
    // into them.
    EXPECT_TRUE(std::filesystem::is_directory(at("obj/a")));
    EXPECT_TRUE(std::filesystem::is_directory(at("obj/b")));
    // An absolute source keeps its full path below the object directory, and the slashes between
    // the two parts are not doubled.
    EXPECT_EQ(toStd(generator.objectFileNames(ProStringList{ ProString("/usr/src/y.cpp") }).join(ZvChar(u' '))),
              "obj/usr/src/y.o");
}

// The names of many sources share one text; each still behaves as a value
// of its own: compared, hashed, grown or replaced without touching the
// others, whichever of them is left last.
TEST_F(ObjectFiles, ObjectNamesAreIndependentValues)
{
    CobbleProject *p = project("OBJECTS_DIR = obj/\n");
    TestGenerator generator;
    generator.attachProject(p);
    ProStringList sources;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        // The index makes the base names distinct, and i % 7 spreads the sources over seven
        // directories that must not show in the result: d4/f123.cpp becomes obj/f123.o.
        sources.append(ProString(qs("d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".cpp")));
        expected.push_back("obj/f" + std::to_string(i) + ".o");
    }
    // All names come from a single call, which is what lets them share one text.
    ProStringList objects = generator.objectFileNames(sources);
    ASSERT_EQ(objects.size(), 300);
    ZvSet<ProString> seen;
    for (int i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(toStd(objects.at(i).toString()), expected[size_t(i)]) << i;
        // The hash must depend on the characters alone and not on where they lie in the shared
        // text; otherwise a lookup with a separately built string, as below, would miss.
        EXPECT_EQ(objects.at(i).hash(), ProString(qs(expected[size_t(i)])).hash()) << i;
        seen.insert(objects.at(i));
    }
    EXPECT_TRUE(seen.contains(ProString("obj/f123.o")));
    // Entries 10 to 12 are grown at the end, grown at the front and replaced. Their neighbours 9
    // and 13 are checked afterwards, as writing in place into the shared text would show there.
    objects[10].append(ProString("x"));
    objects[11].prepend(ProString("y/"));
    objects[12] = ProString("z.o");
    EXPECT_EQ(toStd(objects.at(9).toString()), "obj/f9.o");
    EXPECT_EQ(toStd(objects.at(10).toString()), "obj/f10.ox");
    EXPECT_EQ(toStd(objects.at(11).toString()), "y/obj/f11.o");
    EXPECT_EQ(toStd(objects.at(13).toString()), "obj/f13.o");
    // The last one left owns the text alone and may grow it in place.
    ProString last = objects.at(299);
    // Releases the other 299 names while the copy in last keeps its text alive.
    objects.clear();
    last.append("_tail", 5);
    last.prepend(ProString("p/"));
    EXPECT_EQ(toStd(last.toString()), "p/obj/f299.o_tail");

    // Names with no units at all keep their places among the others.
    Option::objExtension = ZvString();
    // With an empty extension and no object directory, ".c" has nothing before its dot and gives a
    // name of length zero. SetUp sets the extension again for the next test of this fixture.
    CobbleProject *bare = project("");
    TestGenerator plain;
    plain.attachProject(bare);
    const ProStringList odd = plain.objectFileNames(
            ProStringList{ ProString("a.c"), ProString(".c"), ProString("b.c"), ProString(".c"), ProString("c") });
    ASSERT_EQ(odd.size(), 5);
    // The separator makes the empty names visible, so a lost or shifted entry would change the
    // text.
    EXPECT_EQ(toStd(odd.join(ZvChar(u'|'))), "a||b||c");
    EXPECT_TRUE(odd.at(1).isEmpty());
    EXPECT_TRUE(odd.at(3).isEmpty());
}

// Object names take the base name from the source's name without asking the
// file information cache; over random names (dots, separators of both kinds,
// "..", variables, existing files) both record forms of the cache still give
// the same base names as the names read off.
TEST_F(ObjectFiles, ObjectBaseNamesAgreeWithTheCache)
{
    makeDir("d.x");
    makeFile("d.x/.hid", "");
    makeFile("a.b.c", "");
    // Defines the variable that two of the pieces refer to; its value contains a dot, so expansion
    // has to come before the extension is cut.
    filetest::ScopedEnv var("ZVOBJTEST", "v.w");
    const char *pieces[] = { "a", "b.c", ".", "..", "/", "\\", "d.x", ".hid", "$(ZVOBJTEST)", "${ZVOBJTEST}",
                             "a.b.c", "~", " ", "x." };
    // The fixed seed gives the same names on each run, so a failure can be repeated.
    std::mt19937 random(72);
    for (const bool compact : { true, false }) {
        // The record form is a static setting that outlives the test, hence the reset at the end.
        FileInfoCache::setCompactRecords(compact);
        CobbleProject *p = project("");
        TestGenerator generator;
        generator.attachProject(p);
        ProStringList sources;
        for (int i = 0; i < 400; ++i) {
            std::string name;
            // Zero to four pieces are joined, so the empty name occurs as well.
            const int n = int(random() % 5);
            for (int j = 0; j < n; ++j)
                name += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
            sources.append(ProString(qs(name)));
        }
        // Asked twice: the second time the cache answers from what it kept.
        for (int round = 0; round < 2; ++round) {
            const ProStringList objects = generator.objectFileNames(sources);
            ASSERT_EQ(objects.size(), sources.size());
            for (int i = 0; i < sources.size(); ++i) {
                // The expected name takes the long way round: variables are expanded, the path is
                // canonicalized with forward slashes, and the cache is then asked for the base
                // name.
                const ZvString normal = Option::fixPathString(sources.at(i).toString(),
                                                              Option::FixEnvVars | Option::FixPathCanonicalize
                                                                      | Option::FixPathToNormalSeparators);
                const ZvString expected = FileInfoCache::fileInfo(normal).completeBaseName() + qs(".o");
                EXPECT_EQ(toStd(objects.at(i).toString()), toStd(expected))
                        << compact << " [" << toStd(sources.at(i).toString()) << "]";
            }
        }
    }
    FileInfoCache::setCompactRecords(true);
}

// The compile section as make reads it: up to date after a build, out of
// date after a scanned header changes.
TEST_F(ObjectFiles, CompileRulesReadByMake)
{
    // The rules are run by the real tool; without it the test is skipped and does not fail.
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "make is not installed";
    makeFile("h.h", "");
    makeFile("main.cpp", "#include \"h.h\"\n");
    makeFile("util.c", "");
    makeFile("odd.s", "");
    CobbleProject *p = project("SOURCES = main.cpp util.c odd.s\nCOBBLE_BUILTIN_COMPILERS = C CXX\n"
                               "COBBLE_EXT_C = .c\nCOBBLE_EXT_CPP = .cpp .cc\n"
                               "COBBLE_RUN_CXX = cp $src $obj\nCOBBLE_RUN_CC = touch $obj\n");
    TestGenerator generator;
    generator.attachProject(p);
    // SEEK_DEPS has the sources scanned for includes; this is how h.h gets into the rule for
    // main.o.
    generator.addSourceFiles(p->values(ProVarName("SOURCES")), CobbleSourceFileInfo::SEEK_DEPS);
    ZvString rules;
    {
        // The inner block ends the stream before rules is read, so that no text is left in its
        // buffer.
        ZvTextStream t(&rules, ZvIODevice::WriteOnly);
        MakefileGenerator &base = generator;
        // The qualified name calls the base class's own version and bypasses any override in
        // TestGenerator.
        base.MakefileGenerator::writeMakefile(t);
    }
    EXPECT_EQ(toStd(rules), "####### Compile\n\n"
                            "main.o: main.cpp h.h\n\tcp main.cpp main.o\n\n"
                            "util.o: util.c \n\ttouch util.o\n\n"
                            "odd.o: odd.s \n\ttouch odd.o\n\n"
                            "####### Install\n\ninstall:  FORCE\n\nuninstall:  FORCE\n\nFORCE:\n\n");
    // "all" comes before the generated rules, so it is the default target when make is run without
    // a name.
    makeFile("Makefile", "EQ = =\nall: main.o util.o odd.o\n\n" + toStd(rules));
    ASSERT_EQ(generatortest::runTool({ "make", "-s" }, root, root).status, 0);
    // With -q make runs nothing and reports by its status: 0 for up to date, 1 for work to do.
    EXPECT_EQ(generatortest::runTool({ "make", "-q" }, root, root).status, 0);
    ::sleep(1);
    // The pause before this write gives the header a later time than the objects, even on a file
    // system that keeps whole seconds.
    makeFile("h.h", "changed");
    // util.c does not include the header, so its object stays up to date while main.o does not.
    EXPECT_EQ(generatortest::runTool({ "make", "-q", "util.o" }, root, root).status, 0);
    EXPECT_EQ(generatortest::runTool({ "make", "-q", "main.o" }, root, root).status, 1);

    // Without a command for the source there is no command line.
    p->values(ProVarName("COBBLE_RUN_CC")).clear();
    // Leaves the one source that depends on the C command just cleared; its rule keeps the target
    // and prerequisites.
    p->values(ProVarName("SOURCES")) = ProStringList(ProString("odd.s"));
    ZvString bare;
    {
        ZvTextStream t(&bare, ZvIODevice::WriteOnly);
        generator.writeObjectRules(t, ProVarName("SOURCES"));
    }
    EXPECT_EQ(toStd(bare), "odd.o: odd.s \n\n");
}

// Included sources leave SOURCES, also one included exactly 256 times
// (an 8-bit count would read 0 there).
TEST_F(ObjectFiles, IncludedSourcesAreFilteredOut)
{
    std::string many;
    // The same line is repeated because the count is of include lines and not of including files.
    for (int i = 0; i < 256; ++i)
        many += "#include \"inc.cpp\"\n";
    makeFile("main.cpp", many);
    makeFile("inc.cpp", "");
    makeFile("other.cpp", "");
    // inc.cpp is listed in both variables, and filtering has to remove it from each.
    CobbleProject *p = project("SOURCES = main.cpp inc.cpp other.cpp\nGENERATED_SOURCES = inc.cpp\n");
    TestGenerator generator;
    generator.attachProject(p);
    generator.addSourceFiles(p->values(ProVarName("SOURCES")), CobbleSourceFileInfo::SEEK_DEPS);
    EXPECT_EQ(generator.includedCount(qs("inc.cpp")), 256);
    // This case comes first, because filtering changes the lists: with the word set the call must
    // leave them as they are, and the same generator can then filter for real.
    p->values(ProVarName("CONFIG")).append(ProString("compile_included_sources"));
    generator.filterIncludedSources();
    EXPECT_EQ(value(p, "SOURCES"), "main.cpp inc.cpp other.cpp");
    p->values(ProVarName("CONFIG")).removeAll("compile_included_sources");
    generator.filterIncludedSources();
    EXPECT_EQ(value(p, "SOURCES"), "main.cpp other.cpp");
    EXPECT_EQ(value(p, "GENERATED_SOURCES"), "");
}

} // namespace
