// Sub-directory projects: the records from SUBDIRS entries and their
// settings, golden makefiles from a table of entries and flags, the
// multiple-build makefile, and real make runs over a written subdirs
// makefile with small hand-written sub-makefiles.
#include "generatortest.h"
#include "generators/subdirtarget.h"
#include "generators/unix/unixmakefilegenerator.h"
#include "testpaths.h"

#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using generatortest::qs;
using generatortest::toStd;

// The POSIX directory and existence checks that preparation gives a
// generator, and the writers opened up.
class SubdirsGenerator : public generatortest::TestGenerator
{
public:
    SubdirsGenerator()
    {
        // The shell runs mkdir only when the test fails, so a directory that already exists costs
        // no second command and the line still succeeds.
        mkdirCommandTemplate = qs("test -d %1 || mkdir -p %1");
        // This is a prefix and not a whole command: it ends in "||", so whatever is written after
        // it runs only when the file %1 is missing.
        existsCheckTemplate = qs("test -e %1 ||");
    }
    std::string subdirsMakefile()
    {
        ZvByteArray text;
        {
            // The stream writes into memory, and the inner block ends its life before the bytes
            // are copied out, so nothing it might still hold back can be missing from the result.
            ZvTextStream t(&text, ZvIODevice::WriteOnly);
            writeSubdirsMakefile(t);
        }
        return std::string(text.constData(), size_t(text.size()));
    }
};

// The Unix form adds "dist" and "distdir" to the sub-project rules; its
// own preparation gives it the directory and existence checks.
class UnixSubdirsGenerator : public UnixMakefileGenerator
{
public:
    // Works as the method of the same name above does, but the call below starts from the Unix
    // generator, so its distribution rules end up in the text.
    std::string subdirsMakefile()
    {
        ZvByteArray text;
        {
            ZvTextStream t(&text, ZvIODevice::WriteOnly);
            writeSubdirsMakefile(t);
        }
        return std::string(text.constData(), size_t(text.size()));
    }
};

// The search goes on behind the text just put in, so a replacement that contains the searched text
// is not replaced again: "aa" with "a" to "aa" gives "aaaa" and stops. The searched text must not
// be empty, since an empty string is found at every position and the loop would never end.
std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string goldenPath(const std::string &name)
{
    return std::string(COBBLE_TEST_DATA) + "/subdirs/" + name;
}

// The text with the build tree's specification directory as @DATA@, so the
// golden files do not depend on where the tree was built.
std::string withoutDataDir(const std::string &text)
{
    // Where the scratch root and the build tree share an ancestor below "/",
    // the makefiles name the directory relatively: "../" steps up to that
    // ancestor, then the rest of the directory's path.
    std::string result = text;
    const std::string data = COBBLE_DATA_DIR;
    // Each slash below the leading one is tried as the end of the shared ancestor. For
    // "/w/build/data" the cuts are at 2 and 8, which leave "build/data" and then "data" to be
    // looked for behind the "../" steps.
    for (size_t cut = data.find('/', 1); cut != std::string::npos; cut = data.find('/', cut + 1)) {
        // The longest climb goes first because "../data" is also the tail of "../../data": taking
        // the short form first could leave a stray "../" before @DATA@. More than eight steps up
        // are not recognised.
        for (int up = 8; up >= 1; --up) {
            std::string relative;
            for (int i = 0; i < up; ++i)
                relative += "../";
            result = testpaths::replacePath(result, relative + data.substr(cut + 1), "@DATA@");
        }
    }
    // The relative forms are done by now; this takes the places where the directory is named by
    // its absolute path.
    return testpaths::replacePath(result, COBBLE_DATA_DIR, "@DATA@");
}

// The golden file's text; VELA_REGENERATE_GOLDEN=1 rewrites it first.
std::string golden(const std::string &name, const std::string &actual)
{
    // Only the variable's presence counts, so even a value of 0 rewrites the file. The temporary
    // stream is closed at the end of the statement, before the file is read back, so a
    // regenerating run compares the text with itself.
    if (std::getenv("VELA_REGENERATE_GOLDEN"))
        std::ofstream(goldenPath(name), std::ios::binary) << actual;
    return filetest::readFile(goldenPath(name));
}

// Option::output is shared by the whole process, so the fixture sets its name before each test and
// clears it afterwards. Tests that point it at another file need no cleanup of their own, since
// TearDown also runs after a failed assertion.
class Subdirs : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        Option::output.setFileName(qs("Makefile"));
    }
    void TearDown() override
    {
        Option::output.setFileName(ZvString());
        generatortest::GeneratorTest::TearDown();
    }
    // The makefile of a subdirs project with this text, the scratch root
    // written as ROOT.
    std::string makefileOf(const std::string &text, const std::string &dir = ".")
    {
        // A new generator for each call keeps the state of one project out of the next one's
        // makefile. The text comes back with only the scratch root replaced; callers that compare
        // with a golden file still pass it through withoutDataDir.
        SubdirsGenerator generator;
        generator.attachProject(project("TEMPLATE = subdirs\n" + text, dir));
        return replaceAll(generator.subdirsMakefile(), root, "ROOT");
    }
};

TEST_F(Subdirs, RecordsOfEntries)
{
    struct Expected
    {
        // The fields are compared as plain strings; depends is the record's list joined with
        // single spaces, so the order of the names counts too.
        const char *name, *sourceDir, *buildDir, *projectFile, *target, *makefile, *depends;
    };
    // The rows show how names are derived. A project file called after its directory keeps
    // "Makefile" (app/app.pro), while another stem becomes a suffix (libs/core/core-static.pro
    // gives Makefile.core-static, top.pro gives Makefile.top). In rule names slashes and dots turn
    // into dashes, so app/app.pro becomes sub-app-app-pro.
    const struct
    {
        const char *text;
        std::vector<Expected> records;
        const char *warning;
    } cases[] = {
        { "SUBDIRS = src tools\n",
          { { "src", "src", "src", "src.pro", "sub-src", "Makefile", "" },
            { "tools", "tools", "tools", "tools.pro", "sub-tools", "Makefile", "" } },
          nullptr },
        { "SUBDIRS = app/app.pro libs/core/core-static.pro libs/core\n",
          { { "app/app.pro", "app", "app", "app.pro", "sub-app-app-pro", "Makefile", "" },
            { "libs/core/core-static.pro", "libs/core", "libs/core", "core-static.pro", "sub-libs-core-core-static-pro",
              "Makefile.core-static", "" },
            { "libs/core", "libs/core", "libs/core", "core.pro", "sub-libs-core", "Makefile", "" } },
          nullptr },
        { "SUBDIRS = top.pro\n", { { "top.pro", "", "", "top.pro", "sub-top-pro", "Makefile.top", "" } }, nullptr },
        // .depends: an entry without .target, one with it, a name of no entry.
        { "SUBDIRS = lib/x.pro named app\nlib-x-pro.file = lib/x.pro\nlib-x-pro.subdir = ignored\nnamed.target = the-named\n"
          "app.depends = lib/x.pro named other.rule\napp.makefile = GNUmakefile\n",
          { { "lib/x.pro", "lib", "lib", "x.pro", "sub-lib-x-pro", "Makefile.x", "" },
            { "named", "named", "named", "named.pro", "the-named", "Makefile", "" },
            { "app", "app", "app", "app.pro", "sub-app", "GNUmakefile", "sub-lib-x-pro the-named other-rule" } },
          "WARNING: Cannot assign both file and subdir for subdir lib/x.pro\n" },
        { "SUBDIRS = a b\na.file = dir/a.pro\nb.subdir = there/b\n",
          { { "a", "dir", "dir", "a.pro", "sub-dir-a-pro", "Makefile.a", "" },
            { "b", "there/b", "there/b", "b.pro", "sub-there-b", "Makefile", "" } },
          nullptr },
        { "SUBDIRS = src\nCONFIG += subdir_first_pro\n", { { "src", "src", "src", "", "sub-src", "Makefile", "" } },
          nullptr },
        { "SUBDIRS = / src\n", { { "src", "src", "src", "src.pro", "sub-src", "Makefile", "" } },
          "WARNING: Ignoring invalid SUBDIRS entry /\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        SubdirsGenerator generator;
        generator.attachProject(project(c.text));
        // Capturing starts after the project is attached, so only what collecting the records
        // prints is compared.
        testing::internal::CaptureStderr();
        ZvList<SubdirTarget *> records = generator.collectSubdirTargets();
        const std::string err = testing::internal::GetCapturedStderr();
        // A row without a warning demands that nothing at all was printed, not merely that no
        // warning was looked for.
        EXPECT_EQ(err, c.warning ? c.warning : "");
        // This must stop the test on a mismatch, because the loop below indexes the records by the
        // expected count.
        ASSERT_EQ(size_t(records.size()), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            const SubdirTarget *st = records.at(int(i));
            const Expected &e = c.records[i];
            EXPECT_EQ(toStd(st->name), e.name);
            EXPECT_EQ(toStd(st->sourceDir), e.sourceDir);
            EXPECT_EQ(toStd(st->buildDir), e.buildDir);
            EXPECT_EQ(toStd(st->projectFile), e.projectFile);
            EXPECT_EQ(toStd(st->target), e.target);
            EXPECT_EQ(toStd(st->makefile), e.makefile);
            EXPECT_EQ(toStd(st->depends.join(ZvChar(u' '))), e.depends);
        }
        // The list holds plain pointers, and whoever collected the records has to delete them.
        for (SubdirTarget *st : records)
            delete st;
    }
}

TEST_F(Subdirs, AbsoluteEntryKeepsItsSourceDirectory)
{
    makeDir("elsewhere");
    SubdirsGenerator generator;
    // The project sits in "top", one level below the scratch root, and the entry is a sibling of
    // it. The source directory stays absolute, while the build directory is expressed from the
    // project's own place, hence "../elsewhere".
    generator.attachProject(project("SUBDIRS = " + at("elsewhere") + "\n", "top"));
    ZvList<SubdirTarget *> records = generator.collectSubdirTargets();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(toStd(records.first()->sourceDir), at("elsewhere"));
    EXPECT_EQ(toStd(records.first()->buildDir), "../elsewhere");
    delete records.first();
}

TEST_F(Subdirs, GoldenMakefiles)
{
    const struct
    {
        const char *golden;
        // Some rows set a variable to nothing on purpose: none.recurse is assigned but empty,
        // whereas docs leaves recurse unset and sel names one entry, so the golden file pins all
        // three cases side by side.
        const char *text;
    } cases[] = {
        { "plain.mk", "SUBDIRS = a b\nb.depends = a\n" },
        { "ordered.mk", "SUBDIRS = a b c/c.pro\nb.depends = a\nCONFIG += ordered\n" },
        { "build_all.mk", "SUBDIRS = a b\nCONFIG += build_all\n" },
        { "dont_recurse.mk", "SUBDIRS = a\nCONFIG += dont_recurse\n" },
        { "defaults.mk", "SUBDIRS = a b\na.CONFIG = no_default_target\nb.CONFIG = no_default_install\n"
                         "CONFIG += subdir_first_pro\nALL_DEPS = extra\nCOBBLE_CLEAN = x.o y.o\n"
                         "COBBLE_DISTCLEAN = junk\nCOBBLE_EXTRA_INCLUDES = common.mk\n" },
        { "extra_targets.mk",
          "SUBDIRS = a b\nb.depends = a\nCOBBLE_EXTRA_TARGETS = docs none sel check\n"
          "docs.CONFIG = recursive phony\ndocs.commands = @echo docs\n"
          "none.CONFIG = recursive\nnone.recurse =\n"
          "sel.CONFIG = recursive\nsel.recurse = b\nsel.recurse_target = selected\nsel.depends = docs\n"
          "check.target = run-check\ncheck.commands = @true\ncheck.depends = none\n" },
        { "extra_targets_ordered.mk",
          "SUBDIRS = a b\nCOBBLE_EXTRA_TARGETS = docs\ndocs.CONFIG = recursive\nCONFIG += ordered\n" },
        { "source_path.mk", "SUBDIRS = src/a\nCOBBLE_ABSOLUTE_SOURCE_PATH = src/\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string text = makefileOf(c.text);
        // The same normalised text is compared and handed to golden(), so a rewritten file holds
        // @DATA@ and never the path of one build tree.
        EXPECT_EQ(withoutDataDir(text), golden(c.golden, withoutDataDir(text))) << "VELA_REGENERATE_GOLDEN=1 rewrites it";
    }
}

TEST_F(Subdirs, UnixDistributionRulesDescend)
{
    // The counterpart of makefileOf for the Unix generator, which is a different class and so
    // cannot go through the fixture's helper.
    const auto unixMakefile = [this](const std::string &text) {
        UnixSubdirsGenerator generator;
        generator.attachProject(project("TEMPLATE = subdirs\n" + text));
        return replaceAll(generator.subdirsMakefile(), root, "ROOT");
    };
    const std::string text =
            unixMakefile("SUBDIRS = a top.pro src/b\nDISTFILES = README notes.txt\nCOBBLE_ABSOLUTE_SOURCE_PATH = src/\n");
    EXPECT_EQ(withoutDataDir(text), golden("unix_dist.mk", withoutDataDir(text)))
            << "VELA_REGENERATE_GOLDEN=1 rewrites it";
    // Even with no sub-projects the distdir rule has to be there. The newlines on both sides pin
    // the whole line, so FORCE must be its only prerequisite.
    EXPECT_NE(unixMakefile("SUBDIRS =\n").find("\ndistdir: FORCE\n"), std::string::npos);
}

TEST_F(Subdirs, StreamEditorOnlyWhereInstallsRunIt)
{
    // An extra target named like an install set's rule counts as one; the
    // real install sets are run through make below.
    const std::string sed = "COBBLE_STREAM_EDITOR = sed\nCOBBLE_EXTRA_TARGETS = t\nt.commands = $(SED) -e s/a/b/ in\n";
    // Both conditions are met here: a replacement rule is set and a rule named like an install
    // uses $(SED). The cases after it each take something away and expect the definition to be
    // gone.
    const std::string with = makefileOf("SUBDIRS = a\nCOBBLE_INSTALL_REPLACE = r\nt.target = install_x\n" + sed);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the makefile begins with the SED line, directly followed by the first rule.
    EXPECT_EQ(with.rfind("SED           = sed\n\nfirst: make_first\n", 0), 0u) << with;
    // The install-like rule still uses $(SED), but without COBBLE_INSTALL_REPLACE no definition is
    // written.
    EXPECT_EQ(makefileOf("SUBDIRS = a\nt.target = install_x\n" + sed).rfind("first: make_first\n", 0), 0u);
    // Another rule's $(SED) is the project's own.
    EXPECT_EQ(makefileOf("SUBDIRS = a\nCOBBLE_INSTALL_REPLACE = r\n" + sed).rfind("first: make_first\n", 0), 0u);
    // Here the replacement rule stands alone, with no rule that would run the editor.
    EXPECT_EQ(makefileOf("SUBDIRS = a\nCOBBLE_INSTALL_REPLACE = r\n").rfind("first: make_first\n", 0), 0u);
}

TEST_F(Subdirs, GoldenBuildsMakefiles)
{
    const struct
    {
        const char *golden;
        const char *text;
    } cases[] = {
        { "builds_all.mk", "BUILDS = A B\nCONFIG += build_all\n" },
        { "builds_first.mk", "BUILDS = A B\n" },
        { "builds_target.mk", "BUILDS = A B\nA.target = alpha\nCONFIG += no_autocobble\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        SubdirsGenerator generator;
        generator.setNoIO(true);
        generator.attachProject(project(c.text));
        const ZvString name = qat("out.mk");
        // The output name has to be set before the file is opened, since openOutputFile takes its
        // target from this shared object.
        Option::output.setFileName(name);
        ASSERT_TRUE(generator.openOutputFile(Option::output, ZvString()));
        ASSERT_TRUE(generator.writeBuildsMakefile());
        // The file is closed before it is read back, so that the comparison sees all of what was
        // written.
        ASSERT_TRUE(MakefileGenerator::closeOutputFile(Option::output, true));
        const std::string text = filetest::readFile(at("out.mk"));
        EXPECT_EQ(withoutDataDir(text), golden(c.golden, withoutDataDir(text))) << "VELA_REGENERATE_GOLDEN=1 rewrites it";
    }
}

// Each sub-makefile appends its directory and goal to a log.
class SubdirsMake : public Subdirs
{
protected:
    // The file name must be the one the top makefile will ask for, such as Makefile.bee for
    // b/bee.pro. Set fails to make the default goal end in an error.
    void subMakefile(const std::string &dir, const std::string &file = "Makefile", bool fails = false)
    {
        std::filesystem::create_directories(at(dir));
        // The log is named by its absolute path because sub-makes may run in their own
        // directories, yet all must append to one file for the order to show.
        const std::string log = at("log");
        // "first" is the first rule and therefore what a make without a goal builds. The echo
        // comes before any failing command, so a directory that fails still leaves its line in the
        // log.
        std::string text = "first all:\n\techo " + dir + " >> " + log + "\n";
        if (fails)
            text += "\tfalse\n";
        // One recipe serves four goals: make itself expands $@, so "clean" in directory c logs
        // "c-clean".
        text += "clean install uninstall distclean:\n\techo " + dir + "-$@ >> " + log + "\n";
        makeFile(dir + "/" + file, text);
    }
    generatortest::ToolResult make(const std::vector<std::string> &args)
    {
        // Variables given on the command line override those set in the makefile. COBBLE=false
        // makes any attempt to run cobble fail, so a test passes only if no makefile had to be
        // regenerated. The caller's options and goals follow these.
        std::vector<std::string> all{ "make", "-s", "COBBLE=false", "DEL_FILE=rm -f" };
        all.insert(all.end(), args.begin(), args.end());
        return generatortest::runTool(all, root, root);
    }
    // The written makefile contains the word ROOT in place of the scratch root, so it suits only
    // tests whose commands need not follow that path. OwnInstallsRewriteThroughSed writes its file
    // itself for this reason.
    void writeTop(const std::string &text)
    {
        std::ofstream(at("Makefile"), std::ios::binary) << makefileOf(text);
    }
};

TEST_F(SubdirsMake, OrderedBuildsInListOrderAndGoalsDescend)
{
    // A machine without make reports the test as skipped and not as failed.
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    subMakefile("c");
    subMakefile("a");
    subMakefile("b", "Makefile.bee");
    // The list order c, a, b is not alphabetical, so a build sorted by name would not pass. The
    // third entry's project file is not named after its directory, which is why its makefile was
    // written as Makefile.bee.
    writeTop("SUBDIRS = c a b/bee.pro\nCONFIG += ordered\n");
    // Four jobs would let the sub-projects run side by side, so the log keeps the list order only
    // if the rules themselves enforce it.
    ASSERT_EQ(make({ "-j4" }).status, 0);
    EXPECT_EQ(filetest::readFile(at("log")), "c\na\nb\n");
    // The log is not removed before this call, so the clean lines are expected behind those of the
    // build.
    ASSERT_EQ(make({ "clean" }).status, 0);
    EXPECT_EQ(filetest::readFile(at("log")), "c\na\nb\nc-clean\na-clean\nb-clean\n");
    // "install" and "uninstall" descend through the sub-projects' rules.
    std::filesystem::remove(at("log"));
    // With a fresh log, the absence of plain "c", "a" and "b" lines also shows that install does
    // not build the sub-projects first.
    ASSERT_EQ(make({ "-j4", "install" }).status, 0);
    EXPECT_EQ(filetest::readFile(at("log")), "c-install\na-install\nb-install\n");
    std::filesystem::remove(at("log"));
    ASSERT_EQ(make({ "-j4", "uninstall" }).status, 0);
    EXPECT_EQ(filetest::readFile(at("log")), "c-uninstall\na-uninstall\nb-uninstall\n");
}

TEST_F(SubdirsMake, DependsOrderTheBuildAndAFailureStopsMake)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    subMakefile("lib");
    subMakefile("app");
    // app is listed before lib, so only the depends setting can bring lib to the front.
    writeTop("SUBDIRS = app lib\napp.depends = lib\n");
    ASSERT_EQ(make({ "-j4" }).status, 0);
    EXPECT_EQ(filetest::readFile(at("log")), "lib\napp\n");

    std::filesystem::remove(at("log"));
    // lib's makefile is replaced by one that logs and then fails. The log must end there: an "app"
    // line would mean that make went on past the failed prerequisite.
    subMakefile("lib", "Makefile", true);
    const generatortest::ToolResult failed = make({ "-j4" });
    EXPECT_NE(failed.status, 0);
    EXPECT_EQ(filetest::readFile(at("log")), "lib\n");

    // A missing makefile is made by cobble first: here a command that fails.
    std::filesystem::remove(at("log"));
    writeTop("SUBDIRS = new\n");
    // The directory exists but holds no makefile, so a missing directory cannot be what makes the
    // run fail.
    std::filesystem::create_directories(at("new"));
    EXPECT_NE(make({}).status, 0);
    // The log was removed above, so its absence shows that no sub-makefile's recipe ran.
    EXPECT_FALSE(std::filesystem::exists(at("log")));
}

// cobble_all runs cobble for every sub-makefile, then cobble_all in it
// unless dont_recurse.
TEST_F(SubdirsMake, CobbleAllRegeneratesEverySubMakefile)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    for (const bool dontRecurse : { false, true }) {
        SCOPED_TRACE(dontRecurse);
        for (const char *dir : { "a", "b" }) {
            std::filesystem::create_directories(at(dir));
            makeFile(std::string(dir) + "/Makefile",
                     std::string("cobble_all:\n\techo ") + dir + "-cobble_all >> " + at("log") + "\n");
        }
        // Recipes only append, so the lines of the first pass would otherwise show up in the
        // second.
        std::filesystem::remove(at("log"));
        writeTop(std::string("SUBDIRS = a b\n") + (dontRecurse ? "CONFIG += dont_recurse\n" : ""));
        // This does not use the make() helper, which would set COBBLE=false. With echo in cobble's
        // place each call succeeds and prints its arguments, which become the output compared
        // below.
        const generatortest::ToolResult r =
                generatortest::runTool({ "make", "-s", "COBBLE=echo regen", "cobble_all" }, root, root);
        ASSERT_EQ(r.status, 0);
        // The written makefile names the scratch root ROOT.
        EXPECT_EQ(r.out, "regen -o Makefile ROOT/a/a.pro\nregen -o Makefile ROOT/b/b.pro\n");
        EXPECT_EQ(filetest::readFile(at("log")), dontRecurse ? "" : "a-cobble_all\nb-cobble_all\n");
    }
}

// The builds makefile forwards to the builds' own makefiles: the first
// build by default, all of them with build_all.
TEST_F(SubdirsMake, BuildsForwardToTheirMakefiles)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    // These makefiles lie in the scratch root itself, one per build and told apart by suffix, so
    // the relative name "log" is enough here.
    for (const char *build : { "A", "B" })
        makeFile(std::string("Makefile.") + build,
                 std::string("first all:\n\techo ") + build + " >> log\ninstall:\n\techo " + build
                         + "-install >> log\n");
    for (const bool all : { false, true }) {
        SCOPED_TRACE(all);
        SubdirsGenerator generator;
        generator.setNoIO(true);
        generator.attachProject(project(std::string("BUILDS = A B\n") + (all ? "CONFIG += build_all\n" : "")));
        Option::output.setFileName(qat("Makefile"));
        ASSERT_TRUE(generator.openOutputFile(Option::output, ZvString()));
        ASSERT_TRUE(generator.writeBuildsMakefile());
        ASSERT_TRUE(MakefileGenerator::closeOutputFile(Option::output, true));
        // Clears what the previous pass logged; within one pass the log is kept across both calls.
        std::filesystem::remove(at("log"));
        // The header that defines MAKEFILE is written by the header writer.
        ASSERT_EQ(make({ "MAKEFILE=Makefile" }).status, 0);
        EXPECT_EQ(filetest::readFile(at("log")), all ? "A\nB\n" : "A\n");
        ASSERT_EQ(make({ "MAKEFILE=Makefile", "install" }).status, 0);
        // The build's lines are still in the log, so without build_all "A" from the first call is
        // followed by "A-install" from this one.
        EXPECT_EQ(filetest::readFile(at("log")), all ? "A\nB\nA-install\nB-install\n" : "A\nA-install\n");
    }
}

// The subdirs project's own install set with a replacement rule: the
// makefile defines SED, and make install rewrites the file on its way while
// descending too.
TEST_F(SubdirsMake, OwnInstallsRewriteThroughSed)
{
    if (!generatortest::haveTool("make") || !generatortest::haveTool("sed"))
        GTEST_SKIP() << "no make or sed";
    subMakefile("a");
    // The letter x occurs once in this text, so the rule that turns x into y changes exactly one
    // place: "made in x" arrives as "made in y".
    makeFile("notes.txt", "made in x\n");
    // Written as is: the install commands name the file by its real path.
    SubdirsGenerator generator;
    generator.attachProject(project("TEMPLATE = subdirs\nSUBDIRS = a\nINSTALLS = notes\nnotes.files = notes.txt\n"
                                    "notes.path = /doc\nCOBBLE_INSTALL_REPLACE = r\nr.match = x\nr.replace = y\n"
                                    "COBBLE_STREAM_EDITOR = sed\n"));
    const std::string text = generator.subdirsMakefile();
    EXPECT_EQ(text.rfind("SED           = sed\n\nfirst: make_first\n", 0), 0u) << text;
    std::ofstream(at("Makefile"), std::ios::binary) << text;
    // INSTALL_ROOT is put in front of the set's path, so /doc ends up as dest/doc below the
    // scratch root and the real /doc is left alone.
    const generatortest::ToolResult r = make({ "install", "INSTALL_ROOT=" + at("dest") });
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(filetest::readFile(at("dest/doc/notes.txt")), "made in y\n");
    // The sub-project's line shows that installing the project's own files does not replace the
    // descent into SUBDIRS.
    EXPECT_EQ(filetest::readFile(at("log")), "a-install\n");
}

} // namespace
