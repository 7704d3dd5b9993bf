// The Xcode generator's helper makefiles and phases, libraries, bundle
// files and subdirs projects, proved with the programs that consume them:
// GNU make and sh run the helpers and scripts, plistlib and xmllint read
// the bundle files, and an independent reader reads every project.
#include "../datadirforms.h"
#include "unixtest.h"

#include "generators/mac/projectbuildermakefilegenerator.h"
#include "programrun.h"
#include "testpaths.h"

#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utime.h>

namespace {

using generatortest::qs;
using generatortest::toStd;

size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A word quoted for sh.
std::string shq(const std::string &word)
{
    return "'" + replaced(word, "'", "'\\''") + "'";
}

class PbxBuilt : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("scratch");
        makeDir("w");
    }
    programrun::Result run(const std::vector<std::string> &args, const std::string &dir = "w",
                           std::map<std::string, const char *> env = {})
    {
        env["COBBLEPATH"] = dataDir.c_str();
        return programrun::runProgram(program, program, args, at(dir), env, at("scratch"));
    }
    // Runs from here on take a copy of cobble and its specification tree
    // in the scratch tree, which the ordinary user of runWithoutRootRights
    // reaches wherever the build lies.
    void runCopies()
    {
        makeDir("tool");
        makeDir("tool/bin");
        ASSERT_TRUE(testpaths::copyForOtherUsers(COBBLE_PROGRAM, at("tool/bin/cobble")));
        ASSERT_TRUE(testpaths::copyForOtherUsers(COBBLE_DATA_DIR, at("tool/lib64")));
        program = at("tool/bin/cobble");
        dataDir = at("tool/lib64");
    }
    std::string program = COBBLE_PROGRAM;
    std::string dataDir = COBBLE_DATA_DIR;
    // The reader's verdict on each file; 77 when it is not installed.
    int check(const std::vector<std::string> &files)
    {
        std::vector<std::string> args = { "/usr/bin/python3", CHECK_PBXPROJ };
        for (const std::string &f : files)
            args.push_back(f.rfind("--", 0) == 0 ? f : at(f));
        return programrun::runTool(args);
    }
    int sh(const std::string &script) { return programrun::runTool({ "/bin/sh", "-c", script }); }
    int tool(const std::vector<std::string> &args)
    {
        std::vector<std::string> all = { "/usr/bin/python3", PBX_TOOLS };
        all.insert(all.end(), args.begin(), args.end());
        return programrun::runTool(all);
    }
    // The shellScript of a phase as the reader parses it.
    std::string script(const std::string &pbxproj, const std::string &phase)
    {
        const int status = tool({ "script", at(pbxproj), phase, at("scratch/script") });
        if (status == 77)
            return std::string();
        EXPECT_EQ(status, 0) << phase;
        return filetest::readFile(at("scratch/script"));
    }
    // Makes a file older, so that make sees what depends on it as newer.
    void age(const std::string &name, int seconds)
    {
        struct stat st;
        ASSERT_EQ(::stat(at(name).c_str(), &st), 0) << name;
        struct utimbuf times = { st.st_mtime - seconds, st.st_mtime - seconds };
        ASSERT_EQ(::utime(at(name).c_str(), &times), 0);
    }
    static bool haveReader()
    {
        return programrun::runTool({ "/usr/bin/python3", "-c", "import openstep_plist" }) == 0;
    }
};

// The three helpers and their phases under a directory whose name holds a
// blank and a quote: make reads each helper, each phase's script runs
// from elsewhere, and the preprocess helper really runs its compilers.
TEST_F(PbxBuilt, HelpersRunUnderAwkwardPaths)
{
    if (!haveReader())
        GTEST_SKIP() << "the property-list reader is not installed";
    const std::string dir = "w/p q'r";
    makeDir(dir);
    std::string txt;
    for (const char *n : { "a", "b", "c", "d", "e", "f", "g" }) {
        makeFile(dir + "/" + n + ".txt", std::string("text ") + n + "\n");
        txt += std::string(" ") + n + ".txt";
    }
    makeFile(dir + "/main.cpp", "");
    makeFile(dir + "/demo.pro",
             "TEMPLATE = app\nTARGET = demo\nSOURCES = main.cpp\nTXT =" + txt + "\n"
             "up.input = TXT\nup.output = ${COBBLE_FILE_IN_BASE}.up\n"
             "up.commands = tr a-z A-Z < ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\nup.CONFIG = no_link\n"
             "up.variable_out = UPPED\n"
             "low.input = UPPED\nlow.output = ${COBBLE_FILE_IN_BASE}.low\n"
             "low.commands = tr A-Z a-z < ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\nlow.CONFIG = no_link\n"
             "COBBLE_EXTRA_COMPILERS += up low\n"
             "SUBLIBS = a b\nMAKELIBa = touch tmp/liba.a\nMAKELIBb = touch tmp/libb.a\n"
             "DESTDIR = \"out dir\"\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "demo.pro" }, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bundle = dir + "/demo.xcodeproj";
    ASSERT_EQ(check({ bundle + "/project.pbxproj" }), 0);
    const std::string pre = filetest::readFile(at(bundle + "/vela_preprocess.mak"));
    EXPECT_EQ(count(pre, "\nINCPATH       ="), 1u) << pre;
    // Seven inputs: three, a continuation, three, a continuation, one.
    EXPECT_EQ(count(pre, "compilers: a.up b.up c.up\\\n\t d.up e.up f.up\\\n\t g.up a.low b.low c.low\\\n"), 1u)
            << pre;
    const std::string sub = filetest::readFile(at(bundle + "/vela_sublibs.mak"));
    EXPECT_EQ(count(sub, "\nSUBLIBS= tmp/liba.a tmp/libb.a \n"), 1u) << sub;
    EXPECT_EQ(count(sub, "tmp/liba.a:\n\ttouch tmp/liba.a\n"), 1u) << sub;

    for (const char *mak : { "vela_makecobble.mak", "vela_preprocess.mak", "vela_sublibs.mak" })
        EXPECT_EQ(sh("make -s -n -C " + shq(at(dir)) + " -f " + shq("demo.xcodeproj/" + std::string(mak))
                     + " >/dev/null"),
                  0)
                << mak;
    // Each phase's script as Xcode would run it, from another directory.
    for (const char *phase : { "Vela Cobble", "Vela Preprocessors", "Vela Sublibs" }) {
        const std::string s = script(bundle + "/project.pbxproj", phase);
        EXPECT_EQ(s.rfind("make -C ", 0), 0u) << s;
        EXPECT_EQ(sh("cd / && MAKEFLAGS=n sh -c " + shq(s) + " >/dev/null"), 0) << phase << ": " << s;
    }
    // The one compiler's outputs feed the other: outputs, not inputs.
    ASSERT_EQ(tool({ "paths", at(bundle + "/project.pbxproj"), "Vela Preprocessors", at("scratch/paths") }), 0);
    const std::string paths = filetest::readFile(at("scratch/paths"));
    EXPECT_EQ(count(paths, "out a.up\n"), 1u) << paths;
    EXPECT_EQ(count(paths, "in a.up\n"), 0u) << paths;
    EXPECT_EQ(count(paths, "out g.low\n"), 1u) << paths;
    EXPECT_EQ(count(paths, "in "), 7u) << paths;

    // The preprocess makefile for real: outputs made, then cleaned away.
    const std::string make = "make -s -C " + shq(at(dir)) + " -f demo.xcodeproj/vela_preprocess.mak";
    ASSERT_EQ(sh(make + " >/dev/null"), 0);
    EXPECT_EQ(filetest::readFile(at(dir + "/a.up")), "TEXT A\n");
    EXPECT_EQ(filetest::readFile(at(dir + "/g.low")), "text g\n");
    ASSERT_EQ(sh(make + " clean >/dev/null"), 0);
    EXPECT_FALSE(std::filesystem::exists(at(dir + "/a.up")));
    EXPECT_FALSE(std::filesystem::exists(at(dir + "/g.low")));

    // "Project Copy" with blanks in both variables.
    const std::string copy = script(bundle + "/project.pbxproj", "Project Copy");
    std::filesystem::create_directories(at(dir + "/out dir"));
    makeDir("built products");
    makeDir("built products/my demo.app");
    makeFile("built products/my demo.app/inside", "x");
    EXPECT_EQ(sh("BUILT_PRODUCTS_DIR=" + shq(at("built products")) + " FULL_PRODUCT_NAME='my demo.app' sh -c "
                 + shq(copy)),
              0)
            << copy;
    EXPECT_TRUE(std::filesystem::exists(at(dir + "/out dir/my demo.app/inside"))) << copy;
}

// Without extra compilers the preprocess phase still names a rule.
TEST_F(PbxBuilt, PreprocessWithoutCompilersAndNoAutocobble)
{
    makeFile("w/main.cpp", "");
    makeFile("w/demo.pro", "TEMPLATE = app\nTARGET = demo\nSOURCES = main.cpp\nCONFIG += no_autocobble\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "demo.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(at("w/demo.xcodeproj/vela_makecobble.mak")));
    EXPECT_FALSE(std::filesystem::exists(at("w/demo.xcodeproj/vela_sublibs.mak")));
    const std::string text = filetest::readFile(at("w/demo.xcodeproj/project.pbxproj"));
    EXPECT_EQ(count(text, "Vela Cobble"), 0u);
    EXPECT_EQ(count(text, "name = \"Vela Preprocessors\";"), 1u);
    EXPECT_EQ(count(text, "inputPaths = (\n\t\t\t\t);"), 1u) << text;
    EXPECT_EQ(sh("make -s -C " + shq(at("w")) + " -f demo.xcodeproj/vela_preprocess.mak >/dev/null"), 0);
    EXPECT_EQ(sh("make -s -C " + shq(at("w")) + " -f demo.xcodeproj/vela_preprocess.mak clean >/dev/null"), 0);
    EXPECT_EQ(check({ "w/demo.xcodeproj/project.pbxproj" }) % 77, 0);
}

// The regeneration helper re-runs cobble once a project file changes; for
// a library with a meta file too, whose meta-file rule comes first.
TEST_F(PbxBuilt, RegenerationHelperRerunsCobble)
{
    makeFile("w/main.cpp", "");
    const struct
    {
        const char *name;
        const char *text;
    } cases[] = {
        { "app", "TEMPLATE = app\nTARGET = app\nSOURCES = main.cpp\n" },
        { "core", "TEMPLATE = lib\nTARGET = core\nCONFIG += create_prl\nSOURCES = main.cpp\n" },
    };
    for (const auto &c : cases) {
        const std::string pro = std::string(c.name) + ".pro";
        makeFile("w/" + pro, c.text);
        age("w/" + pro, 100);
        const programrun::Result r = run({ "-spec", "darwin-xcode", pro });
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string make = "COBBLEPATH=" + shq(COBBLE_DATA_DIR) + " make -s -C " + shq(at("w")) + " -f "
                + c.name + ".xcodeproj/vela_makecobble.mak";
        EXPECT_EQ(sh(make + " -q"), 0) << c.name;
        const std::string before = filetest::readFile(at("w/" + std::string(c.name) + ".xcodeproj/project.pbxproj"));
        age("w/" + std::string(c.name) + ".xcodeproj/project.pbxproj", 200);
        EXPECT_EQ(sh(make + " -q"), 1) << c.name;
        EXPECT_EQ(sh(make + " >/dev/null"), 0) << c.name;
        EXPECT_EQ(sh(make + " -q"), 0) << c.name;
        EXPECT_EQ(filetest::readFile(at("w/" + std::string(c.name) + ".xcodeproj/project.pbxproj")), before);
        EXPECT_EQ(check({ "w/" + std::string(c.name) + ".xcodeproj/project.pbxproj" }) % 77, 0) << c.name;
    }
}

// Targets the shell or make would read as syntax: the regeneration helper
// reads, reruns cobble for each and makes nothing else.
TEST_F(PbxBuilt, RegenerationHelperQuotesItsNames)
{
    makeFile("w/main.cpp", "");
    for (const std::string target : { "Bob's App", "x;y", "a&>PWNED&b", "t `touch TICK`" }) {
        SCOPED_TRACE(target);
        makeFile("w/t.pro", "TEMPLATE = app\nTARGET = \"" + target + "\"\nSOURCES = main.cpp\n");
        age("w/t.pro", 100);
        const programrun::Result r = run({ "-spec", "darwin-xcode", "t.pro" });
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bundle = target + ".xcodeproj";
        ASSERT_TRUE(std::filesystem::exists(at("w/" + bundle + "/vela_makecobble.mak"))) << bundle;
        const std::string make = "COBBLEPATH=" + shq(COBBLE_DATA_DIR) + " make -s -C " + shq(at("w")) + " -f "
                + shq(bundle + "/vela_makecobble.mak");
        EXPECT_EQ(sh(make + " -q"), 0);
        age("w/" + bundle + "/project.pbxproj", 200);
        EXPECT_EQ(sh(make + " >/dev/null"), 0);
        EXPECT_EQ(sh(make + " -q"), 0);
        for (const char *marker : { "w/PWNED", "PWNED", "w/TICK", "TICK", "w/b", "w/y" })
            EXPECT_FALSE(std::filesystem::exists(at(marker))) << marker;
    }
}

// A helper that cannot be written fails the run and keeps the old project.
TEST_F(PbxBuilt, UnwritableHelperFails)
{
    makeFile("w/demo.pro", "TEMPLATE = app\nTARGET = demo\n");
    // A directory where the helper makefile goes.
    makeDir("w/x.xcodeproj");
    makeDir("w/x.xcodeproj/vela_makecobble.mak");
    makeFile("w/x.xcodeproj/project.pbxproj", "old\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "-o", "x.xcodeproj", "demo.pro" });
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_NE(r.err.find("Cannot write file " + at("w/x.xcodeproj/vela_makecobble.mak") + ": "), std::string::npos)
            << r.err;
    EXPECT_EQ(filetest::readFile(at("w/x.xcodeproj/project.pbxproj")), "old\n");
}

// Every file of the tree below dir (directories end with "/"), each with
// its contents.
std::map<std::string, std::string> treeOf(const std::string &dir)
{
    std::map<std::string, std::string> tree;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(e.path(), dir).string();
        if (e.is_directory())
            tree[name + "/"] = "";
        else
            tree[name] = filetest::readFile(e.path().string());
    }
    return tree;
}

// A value refused for its place (status 3) replaces no file and leaves
// nothing new: not the Info.plist beside the project, not the helpers or
// the project of an existing bundle, and no bundle directory the run would
// have made, however deep. A sound run after it writes them all.
TEST_F(PbxBuilt, RefusedRunWritesNothing)
{
    const std::string nl = "NL = $$escape_expand(\\\\n)\n";
    const struct
    {
        const char *name;
        std::string text;
        std::vector<std::string> options;
        bool bundleBefore;
        std::string bundle;
    } cases[] = {
        { "DEFINES", nl + "DEFINES += \"X$${NL}pwn:;touch PWN$${NL}Y=\"\n", {}, false, "p.xcodeproj" },
        { "TARGET", nl + "TARGET = \"a 'b$${NL}pwn:;touch PWN$${NL}c\"\n", {}, false, "p.xcodeproj" },
        { "INCLUDEPATH", nl + "INCLUDEPATH += \"in c$${NL}pwn:;touch PWN$${NL}Y=\"\n", {}, false, "p.xcodeproj" },
        { "LIBS", nl + "LIBS += \"-lm$${NL}pwn:;touch PWN$${NL}X=\"\n", {}, false, "p.xcodeproj" },
        { "SUBLIBS", nl + "SUBLIBS = \"s$${NL}t\"\n", {}, false, "p.xcodeproj" },
        { "existing bundle", nl + "DEFINES += \"X$${NL}pwn:;touch PWN$${NL}Y=\"\n", {}, true, "p.xcodeproj" },
        { "nested output", nl + "LIBS += \"-lm$${NL}pwn:;touch PWN$${NL}X=\"\n",
          { "-o", "o u$t/n 'e\"w/q.xcodeproj" }, false, "o u$t" },
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A project directory whose name the shell and make would misread.
        const std::string dir = "w/" + std::to_string(i++) + " $x 'q\" ;#`";
        makeDir(dir);
        makeFile(dir + "/main.cpp", "int main() { return 0; }\n");
        makeFile(dir + "/Info.plist", "old\n");
        if (c.bundleBefore) {
            makeDir(dir + "/" + c.bundle);
            for (const char *f : { "project.pbxproj", "vela_preprocess.mak", "vela_makecobble.mak" })
                makeFile(dir + "/" + c.bundle + "/" + f, std::string("old ") + f + "\n");
        }
        makeFile(dir + "/p.pro", "TEMPLATE = app\nSOURCES = main.cpp\n" + c.text);
        const std::map<std::string, std::string> before = treeOf(at(dir));
        std::vector<std::string> args = { "-spec", "darwin-xcode" };
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("p.pro");
        const programrun::Result r = run(args, dir);
        EXPECT_EQ(r.status, 3) << r.err;
        // Named where the project wrote the value.
        EXPECT_NE(r.err.find(at(dir) + "/p.pro:4: the value \""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("cannot carry there; the file is not written"), std::string::npos) << r.err;
        EXPECT_EQ(treeOf(at(dir)), before);

        // The same project without the refused value.
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = \"R&D 'x' $y\"\nSOURCES = main.cpp\n");
        const programrun::Result good = run(args, dir);
        ASSERT_EQ(good.status, 0) << good.err;
        const std::string plist = dir + (c.options.empty() ? "" : "/o u$t/n 'e\"w") + "/Info.plist";
        EXPECT_EQ(tool({ "plist", at(plist), "CFBundleExecutable=R&D 'x' $y" }) % 77, 0);
        const std::string bundle = dir + "/" + (c.options.empty() ? "R&D 'x' $y.xcodeproj" : c.options[1]);
        for (const char *f : { "project.pbxproj", "vela_preprocess.mak", "vela_makecobble.mak",
                               "xcshareddata/xcschemes/R&D 'x' $y.xcscheme" })
            EXPECT_TRUE(std::filesystem::is_regular_file(at(bundle + "/" + f))) << f;
        EXPECT_EQ(check({ bundle + "/project.pbxproj" }) % 77, 0);
        EXPECT_FALSE(std::filesystem::exists(at(dir + "/PWN")));
    }
}

// Written to standard output there is no bundle: no file goes beside the
// text, and the phases name the bundle an unnamed output would get.
TEST_F(PbxBuilt, StandardOutputWritesNoBundleFiles)
{
    makeFile("w/demo.pro", "TEMPLATE = app\nTARGET = demo\nCONFIG -= app_bundle\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "-o", "-", "demo.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("// !$*UTF8*$!\n", 0), 0u);
    EXPECT_NE(r.out.find("shellScript = \"make -C " + at("w") + " -f demo.xcodeproj/vela_preprocess.mak\";"),
              std::string::npos)
            << r.out;
    std::vector<std::string> files;
    for (const auto &e : std::filesystem::recursive_directory_iterator(at("w")))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{ "demo.pro" });
    makeFile("scratch/stdout.pbxproj", r.out);
    EXPECT_EQ(check({ "scratch/stdout.pbxproj" }) % 77, 0);
}

// Info.plist, the scheme and the workspace settings, read by plistlib and
// xmllint, with names that XML must escape.
TEST_F(PbxBuilt, BundleFilesReadBack)
{
    makeFile("w/main.cpp", "");
    makeDir("w/res");
    makeFile("w/res/app.icns", "");
    // A UTF-8 project file's bytes are held one unit each and written
    // back as the same UTF-8 text.
    const std::string odd = "R&D <\"x\"> caf\xc3\xa9";
    const std::string oddInProject = "R&D <\\\"x\\\"> caf\xc3\xa9";
    makeFile("w/demo.pro", "TEMPLATE = app\nTARGET = \"" + oddInProject + "\"\nSOURCES = main.cpp\n"
                           "VERSION = 2.5.1\nICON = res/app.icns\nCOBBLE_PKGINFO_TYPEINFO = ABCDEFG\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "-o", "demo.xcodeproj", "demo.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tool({ "plist", at("w/Info.plist"), "CFBundleExecutable=" + odd, "CFBundleIconFile=app.icns",
                     "CFBundleShortVersionString=2.5", "CFBundleSignature=ABCD",
                     "CFBundleIdentifier=org.vela.${PRODUCT_NAME:rfc1034identifier}" }),
              0);
    const std::string text = filetest::readFile(at("w/demo.xcodeproj/project.pbxproj"));
    EXPECT_EQ(count(text, "INFOPLIST_FILE = \"Info.plist\";"), 2u) << text;
    // File names are the project's bytes.
    const std::string scheme = "w/demo.xcodeproj/xcshareddata/xcschemes/R&D <\"x\"> caf\xc3\xa9.xcscheme";
    ASSERT_TRUE(std::filesystem::exists(at(scheme)));
    EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", at(scheme) }), 0);
    EXPECT_NE(filetest::readFile(at(scheme)).find("container:demo.xcodeproj"), std::string::npos);
    const std::string settings = "w/demo.xcodeproj/project.xcworkspace/xcshareddata/WorkspaceSettings.xcsettings";
    EXPECT_EQ(tool({ "plist", at(settings), "IDEWorkspaceSharedSettings_AutocreateContextsIfNeeded=False" }), 0);
    // The workspace settings are the user's once copied.
    makeFile(settings, "mine\n");
    ASSERT_EQ(run({ "-spec", "darwin-xcode", "-o", "demo.xcodeproj", "demo.pro" }).status, 0);
    EXPECT_EQ(filetest::readFile(at(settings)), "mine\n");
    EXPECT_EQ(check({ "w/demo.xcodeproj/project.pbxproj" }) % 77, 0);
}

// Names beyond ASCII in a UTF-8 directory and project (one beyond the
// basic plane too): every reference names a file that exists, the phases
// enter the real directory, Info.plist and the scheme say the target's own
// name. A byte that is not UTF-8 refuses the run and keeps the old files.
TEST_F(PbxBuilt, NonAsciiNamesNameTheirFiles)
{
    if (!haveReader())
        GTEST_SKIP() << "the property-list reader is not installed";
    const std::string dir = "w/Proj Jos\xc3\xa9";
    const std::string target = "app\xc3\xa9";
    const std::string smile = "\xf0\x9f\x98\x80.cpp";
    makeDir(dir);
    for (const std::string &f : { std::string("main.cpp"), std::string("\xc3\xa9.cpp"), smile })
        makeFile(dir + "/" + f, "");
    makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = " + target + "\nSOURCES = main.cpp \xc3\xa9.cpp " + smile + "\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "p.pro" }, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pbxproj = dir + "/" + target + ".xcodeproj/project.pbxproj";
    ASSERT_EQ(check({ pbxproj }), 0);
    EXPECT_EQ(tool({ "refs", at(pbxproj), "main.cpp", "\xc3\xa9.cpp", smile, "p.pro" }), 0);
    const std::string text = filetest::readFile(at(pbxproj));
    EXPECT_EQ(count(text, "Jos\\U00e9"), count(text, "Jos\\U00"));
    EXPECT_NE(text.find("\\Ud83d\\Ude00.cpp"), std::string::npos);
    for (const char *phase : { "Vela Cobble", "Vela Preprocessors" }) {
        const std::string s = script(pbxproj, phase);
        EXPECT_EQ(sh("cd / && MAKEFLAGS=n sh -c " + shq(s) + " >/dev/null"), 0) << phase << ": " << s;
    }
    EXPECT_EQ(tool({ "plist", at(dir + "/Info.plist"), "CFBundleExecutable=" + target }), 0);
    const std::string scheme = dir + "/" + target + ".xcodeproj/xcshareddata/xcschemes/" + target + ".xcscheme";
    ASSERT_TRUE(std::filesystem::exists(at(scheme)));
    EXPECT_NE(filetest::readFile(at(scheme)).find("\"" + target + "\""), std::string::npos);

    // A Latin-1 name: refused, the old project kept.
    const std::string before = filetest::readFile(at(pbxproj));
    makeFile(dir + "/caf\xe9.cpp", "");
    makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = " + target + "\nSOURCES = main.cpp caf\xe9.cpp\n");
    const programrun::Result refused = run({ "-spec", "darwin-xcode", "p.pro" }, dir);
    EXPECT_EQ(refused.status, 5);
    EXPECT_NE(refused.err.find("\"caf\\xe9.cpp\" is not valid UTF-8"), std::string::npos) << refused.err;
    EXPECT_EQ(filetest::readFile(at(pbxproj)), before);
}

// A target named with a directory: the scheme is named by the target's own
// name inside the bundle, and no warning says it failed.
TEST_F(PbxBuilt, SchemeOfATargetWithADirectory)
{
    makeDir("w/sub");
    makeFile("w/sub/main.cpp", "");
    makeFile("w/sub/p.pro", "TEMPLATE = app\nTARGET = ../bin/foo\nSOURCES = main.cpp\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "p.pro" }, "w/sub");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Failed to generate schemes"), std::string::npos) << r.err;
    const std::string schemes = "w/sub/../bin/foo.xcodeproj/xcshareddata/xcschemes/";
    ASSERT_TRUE(std::filesystem::exists(at(schemes + "foo.xcscheme"))) << r.err;
    EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", at(schemes + "foo.xcscheme") }), 0);
    EXPECT_FALSE(std::filesystem::exists(at("w/sub/../bin/foo.xcodeproj/xcshareddata/bin")));
}

// A "$(" in the target's name is part of the name: the bundle, its scheme
// and its workspace settings are named with it, and nothing is made by
// this machine's environment.
TEST_F(PbxBuilt, TargetHoldingAReference)
{
    makeFile("w/main.cpp", "");
    makeFile("w/p.pro", "TEMPLATE = app\nTARGET = \"q$${LITERAL_DOLLAR}(HOME)x\"\nSOURCES = main.cpp\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "p.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string bundle = "w/q$(HOME)x.xcodeproj/";
    EXPECT_TRUE(std::filesystem::exists(at(bundle + "project.pbxproj")));
    EXPECT_TRUE(std::filesystem::exists(at(bundle + "xcshareddata/xcschemes/q$(HOME)x.xcscheme")));
    EXPECT_TRUE(std::filesystem::exists(at(bundle + "project.xcworkspace/xcshareddata/WorkspaceSettings.xcsettings")));
    EXPECT_FALSE(std::filesystem::exists(at("w/q")));
}

// Built apart from its sources: the icon is the project directory's, and
// the project file has one reference, to itself.
TEST_F(PbxBuilt, ShadowBuildFindsItsIcon)
{
    if (!haveReader())
        GTEST_SKIP() << "the property-list reader is not installed";
    makeDir("w/src");
    makeDir("w/src/res");
    makeDir("w/build");
    makeFile("w/src/main.cpp", "");
    makeFile("w/src/res/app.icns", "");
    makeFile("w/src/c.pro", "TEMPLATE = app\nTARGET = c\nSOURCES = main.cpp\nICON = res/app.icns\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "../src/c.pro" }, "w/build");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pbxproj = "w/build/c.xcodeproj/project.pbxproj";
    ASSERT_EQ(check({ pbxproj }), 0);
    EXPECT_EQ(tool({ "refs", at(pbxproj), "main.cpp", "app.icns", "c.pro" }), 0);
    const std::string text = filetest::readFile(at(pbxproj));
    EXPECT_EQ(count(text, "c.pro\";"), 2u) << text; // its path and its name
    EXPECT_EQ(count(text, "path = \"" + at("w/src/res/app.icns") + "\";"), 1u) << text;
    const size_t resources = text.find("name = \"Copy Bundle Resources\";");
    ASSERT_NE(resources, std::string::npos);
    const size_t phase = text.rfind("isa = PBXResourcesBuildPhase;", resources);
    EXPECT_EQ(text.substr(phase, resources - phase).find("files = (\n\t\t\t\t);"), std::string::npos)
            << "no icon among the bundle's resources";
}

// A file that two uses name (a source that is also linked; two compilers
// over one input variable) is one object in one group; the other use
// refers to it.
TEST_F(PbxBuilt, ObjectsAndGroupsStayUnique)
{
    for (const char *f : { "w/m.cpp", "w/libx.a", "w/a.txt", "w/b.txt" })
        makeFile(f, "");
    std::string compilers;
    for (const char *c : { "c1", "c2" })
        compilers += std::string(c) + ".input = TXT\n" + c + ".output = ${COBBLE_FILE_IN_BASE}." + c + "\n" + c
                     + ".commands = cp ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\n" + c + ".CONFIG = no_link\n";
    makeFile("w/u.pro", "TEMPLATE = app\nTARGET = u\nSOURCES = m.cpp libx.a\nLIBS += $$PWD/libx.a\nTXT = a.txt b.txt\n"
                        + compilers + "COBBLE_EXTRA_COMPILERS += c1 c2\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "CONFIG+=no_pb_munge_key", "u.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pbxproj = "w/u.xcodeproj/project.pbxproj";
    EXPECT_EQ(check({ "--unmunged", pbxproj }) % 77, 0);
    const std::string text = filetest::readFile(at(pbxproj));
    const std::string lib = at("w/libx.a");
    EXPECT_EQ(count(text, "\t\t" + lib + " = {"), 1u) << text;
    EXPECT_EQ(count(text, "\t\t" + lib + ".BUILDABLE = {"), 1u) << text;
    // A list entry: a group's child or a phase's file.
    EXPECT_EQ(count(text, "\t\t\t\t\"" + lib + "\""), 1u) << text;
    EXPECT_EQ(count(text, "\t\t\t\t\"" + lib + ".BUILDABLE\""), 1u) << text;
    for (const char *f : { "w/a.txt", "w/b.txt" })
        EXPECT_EQ(count(text, "\t\t\t\t\"" + at(f) + "\""), 1u) << f << "\n" << text;
    // The preprocess phase lists each input once.
    ASSERT_EQ(tool({ "paths", at(pbxproj), "Vela Preprocessors", at("scratch/paths") }), 0);
    const std::string paths = filetest::readFile(at("scratch/paths"));
    EXPECT_EQ(count(paths, "in a.txt\n"), 1u) << paths;
    EXPECT_EQ(count(paths, "out a.c2\n"), 1u) << paths;
}

TEST_F(PbxBuilt, InfoPlistChoices)
{
    makeFile("w/mine.plist", "<plist/>\n");
    const struct
    {
        const char *text;
        const char *setting;
        bool generated;
        size_t warnings;
    } cases[] = {
        { "TEMPLATE = app\nTARGET = a\nCOBBLE_INFO_PLIST = mine.plist", "INFOPLIST_FILE = \"mine.plist\";", false, 0 },
        { "TEMPLATE = app\nTARGET = a\nCOBBLE_INFO_PLIST = gone.plist", nullptr, false, 2 },
        { "TEMPLATE = app\nTARGET = a\nCONFIG -= app_bundle", nullptr, false, 0 },
        { "TEMPLATE = lib\nTARGET = a\nCONFIG += staticlib lib_bundle", nullptr, false, 0 },
        { "TEMPLATE = lib\nTARGET = a\nCONFIG += lib_bundle", "INFOPLIST_FILE = \"Info.plist\";", true, 0 },
    };
    for (const auto &c : cases) {
        std::filesystem::remove(at("w/Info.plist"));
        makeFile("w/a.pro", c.text);
        const programrun::Result r = run({ "-spec", "darwin-xcode", "a.pro" });
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(count(r.err, "WARNING: Could not resolve Info.plist: 'gone.plist'. Check if COBBLE_INFO_PLIST "
                               "points to a valid file.\n"),
                  c.warnings)
                << r.err;
        const std::string text = filetest::readFile(at("w/a.xcodeproj/project.pbxproj"));
        EXPECT_EQ(count(text, "INFOPLIST_FILE"), c.setting ? 2u : 0u) << c.text;
        if (c.setting) {
            EXPECT_EQ(count(text, c.setting), 2u) << c.text;
        }
        EXPECT_EQ(std::filesystem::exists(at("w/Info.plist")), c.generated) << c.text;
        // Nothing for Xcode to compile: no "Compile Sources", yet a link phase.
        EXPECT_EQ(count(text, "name = \"Compile Sources\";"), 0u) << c.text;
        EXPECT_EQ(count(text, "name = \"Link Binary With Libraries\";"), 1u) << c.text;
        EXPECT_EQ(check({ "w/a.xcodeproj/project.pbxproj" }) % 77, 0) << c.text;
    }
    // The framework's name replaces @LIBRARY@; the version the Unix
    // preparation gives every library fills @SHORT_VERSION@.
    const std::string plist = filetest::readFile(at("w/Info.plist"));
    EXPECT_EQ(count(plist, "<string>1.0</string>"), 1u) << plist;
    EXPECT_EQ(count(plist, "<string>a</string>"), 1u) << plist;
    EXPECT_EQ(count(plist, "<string>?\?\?\?</string>"), 1u) << plist;
}

// An Info.plist that cannot be written: the warning for each configuration
// and no INFOPLIST_FILE; the project itself is written.
TEST_F(PbxBuilt, InfoPlistNotWritable)
{
    makeDir("w/Info.plist");
    makeFile("w/a.pro", "TEMPLATE = app\nTARGET = a\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "a.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.err, "WARNING: Could not write Info.plist: '" + at("w/Info.plist") + "'.\n"), 2u) << r.err;
    EXPECT_EQ(count(filetest::readFile(at("w/a.xcodeproj/project.pbxproj")), "INFOPLIST_FILE"), 0u);
    EXPECT_EQ(check({ "w/a.xcodeproj/project.pbxproj" }) % 77, 0);
}

// The same for a user who may not write the file or its directory (the
// file is put in place only at the end of the run, so this is known when
// the setting is written); the old file stays as it was.
TEST_F(PbxBuilt, InfoPlistNotWritableByTheUser)
{
    const struct
    {
        const char *name;
        const char *dir;
        mode_t dirMode;
        bool oldFile;
    } cases[] = {
        { "read-only output directory", "w/ro dir $x", 0555, false },
        { "read-only file", "w/ro file 'q'", 0755, true },
    };
    runCopies();
    for (const auto &c : cases) {
        makeDir(c.dir);
        makeFile(std::string(c.dir) + "/a.pro", "TEMPLATE = app\nTARGET = a\n");
        // The bundle exists: only Info.plist is in the way.
        makeDir(std::string(c.dir) + "/a.xcodeproj");
        if (c.oldFile)
            makeFile(std::string(c.dir) + "/Info.plist", "old\n", 0444);
    }
    for (const auto &c : cases)
        ASSERT_EQ(::chmod(at(c.dir).c_str(), c.dirMode), 0);
    runWithoutRootRights([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const std::string plist = std::string(c.dir) + "/Info.plist";
            const programrun::Result r = run({ "-spec", "darwin-xcode", "a.pro" }, c.dir);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(count(r.err, "WARNING: Could not write Info.plist: '" + at(plist) + "'.\n"), 2u) << r.err;
            const std::string pbxproj = std::string(c.dir) + "/a.xcodeproj/project.pbxproj";
            EXPECT_EQ(count(filetest::readFile(at(pbxproj)), "INFOPLIST_FILE"), 0u);
            if (c.oldFile)
                EXPECT_EQ(filetest::readFile(at(plist)), "old\n");
            else
                EXPECT_FALSE(std::filesystem::exists(at(plist)));
        }
    });
    // The reader runs from the source tree, which the other user may not
    // reach (a clone in root's home): it reads the projects back afterwards.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check({ std::string(c.dir) + "/a.xcodeproj/project.pbxproj" }) % 77, 0);
    }
    for (const auto &c : cases)
        ::chmod(at(c.dir).c_str(), 0755);
}

// Phases and bundle data, as golden files, with the helpers beside them.
TEST_F(PbxBuilt, GoldenHelpersAndPhases)
{
    makeFile("w/main.cpp", "");
    makeFile("w/icon.icns", "");
    makeDir("w/data");
    for (const char *f : { "w/data/r.txt", "w/data/libx.dylib", "w/data/P.framework", "w/data/plug.so" })
        makeFile(f, "");
    makeFile("w/in.txt", "");
    const struct
    {
        const char *name;
        const char *text;
    } fixtures[] = {
        { "phases",
          "TEMPLATE = app\nTARGET = ph\nSOURCES = main.cpp\nICON = icon.icns\nDESTDIR = bin\n"
          "COBBLE_PRE_LINK = echo pre\nCOBBLE_POST_LINK = echo post\nCOBBLE_XCODE_ARCHS = x86_64 arm64\n"
          "res.path = Contents/Resources\nres.files = data/r.txt\nfw.path = Contents/Frameworks\n"
          "fw.files = data/P.framework\npl.path = Contents/PlugIns\npl.files = data/plug.so\n"
          "img.path = Contents/PlugIns/imageformats\nimg.files = data/plug.so\n"
          "other.path = Contents/Other\nother.files = data/libx.dylib data/r.txt data/r.txt\n"
          "COBBLE_BUNDLE_DATA += res fw pl img other other\n" },
        { "libphases",
          "TEMPLATE = lib\nTARGET = lp\nSOURCES = main.cpp\nfw.path = Contents/Frameworks\nfw.files = data/P.framework\n"
          "COBBLE_BUNDLE_DATA += fw\n" },
        { "helpers",
          "TEMPLATE = lib\nTARGET = hp\nCONFIG += create_prl\nSOURCES = main.cpp\nINCLUDEPATH += inc\n"
          "DEFINES += A=1\nPRL_EXPORT_DEFINES += B\nTXT = in.txt\nup.input = TXT\n"
          "up.output = ${COBBLE_FILE_IN_BASE}.up\nup.commands = tr a-z A-Z < ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\n"
          "up.CONFIG = no_link\nCOBBLE_EXTRA_COMPILERS += up\nSUBLIBS = s\nMAKELIBs = touch tmp/libs.a\n" },
    };
    const bool regenerate = std::getenv("VELA_REGENERATE_GOLDEN") != nullptr;
    const std::string goldenDir = std::string(COBBLE_TEST_DATA) + "/xcode/";
    for (const auto &f : fixtures) {
        const std::string pro = std::string(f.name) + ".pro";
        makeFile("w/" + pro, f.text);
        const programrun::Result r = run({ "-spec", "darwin-xcode", "CONFIG+=no_pb_munge_key", "-o",
                                           std::string(f.name) + ".xcodeproj", pro },
                                         "w",
                                         { { "PATH", "/nonexistent" }, { "HOME", at("scratch").c_str() } });
        ASSERT_EQ(r.status, 0) << f.name << r.err;
        const std::string bundle = "w/" + std::string(f.name) + ".xcodeproj/";
        ASSERT_EQ(check({ "--unmunged", bundle + "project.pbxproj" }) % 77, 0) << f.name;
        for (const char *file : { "project.pbxproj", "vela_preprocess.mak", "vela_makecobble.mak", "vela_sublibs.mak" }) {
            if (!std::filesystem::exists(at(bundle + file)))
                continue;
            std::string text = filetest::readFile(at(bundle + file));
            // The project file quotes its strings whatever they hold.
            const bool quotesGoWithPath = std::string(file) != "project.pbxproj";
            for (const std::string &form : dataDirForms(COBBLE_DATA_DIR)) {
                // The project file writes letters beyond ASCII as "\\U" escapes.
                text = testpaths::replacePath(text, testpaths::nonAsciiEscaped(form, "\\U", "", false), "@DATA@",
                                              quotesGoWithPath);
                text = testpaths::replacePath(text, form, "@DATA@", quotesGoWithPath);
            }
            text = testpaths::replacePath(text, COBBLE_PROGRAM, "@COBBLE@", quotesGoWithPath);
            text = replaced(text, at(""), "@ROOT@/");
            const std::string golden = goldenDir + f.name + "." + file;
            if (regenerate) {
                std::ofstream(golden, std::ios::binary) << text;
                continue;
            }
            EXPECT_EQ(text, filetest::readFile(golden)) << f.name << " " << file;
        }
    }
}

// Libraries found on disk become references and leave their variable;
// what is not found stays for the linker flags.
class PbxLibraries : public unixtest::UnixTest
{
protected:
    void TearDown() override
    {
        pbx.clear();
        unixtest::UnixTest::TearDown();
    }
    std::vector<std::unique_ptr<ProjectBuilderMakefileGenerator>> pbx;
};

class PbxLibraryGenerator : public ProjectBuilderMakefileGenerator
{
public:
    using ProjectBuilderMakefileGenerator::libraryFromMetaFile;
};

TEST_F(PbxLibraries, Table)
{
    for (const char *d : { "L1", "L2", "L3", "FW", "FW/Cocoa.framework" })
        makeDir(d);
    for (const char *f : { "L1/libfoo.dylib", "L1/libfoo.a", "L2/libbaz.so", "L2/libbaz.a", "L2/libqux.a", "plain.a",
                           "L3/libfoo_debug.dylib", "L3/libfoo.dylib" })
        makeFile(f, "");
    makeFile("L3/libfoo.prl", "COBBLE_PRL_TARGET = libfoo_debug.dylib\n");
    makeFile("L2/libqux.prl", "COBBLE_PRL_TARGET = libqux.a\n");
    const std::string L1 = at("L1"), L2 = at("L2"), L3 = at("L3"), FW = at("FW");
    const struct
    {
        std::string text;
        std::string libs;
        std::string libpaths;
        std::vector<std::pair<std::string, size_t>> expect;
    } cases[] = {
        { "LIBS = -L" + L1 + " -lfoo -lbar", "-L" + L1 + "|-lbar", L1,
          { { "name = \"foo\";", 1 }, { "path = \"" + L1 + "/libfoo.dylib\";", 1 }, { "libfoo.a", 0 } } },
        { "LIBS = -L" + L2 + " -lbaz", "-L" + L2, L2, { { "path = \"" + L2 + "/libbaz.so\";", 1 } } },
        // The same library twice: one reference, both entries gone.
        { "LIBS = -L" + L1 + " -lfoo\nCOBBLE_LIBS = -lfoo", "-L" + L1, L1,
          { { "isa = PBXFileReference;\n\t\t\tname = \"foo\";", 1 } } },
        { "LIBS = -F" + FW + " -framework Cocoa -lm", "-F" + FW + "|-lm", FW,
          { { "name = \"Cocoa.framework\";", 1 }, { "lastKnownFileType = \"wrapper.framework\";", 1 } } },
        { "LIBS = -F " + FW + " -framework", "-F|" + FW + "|-framework", "", { { "PBXFileReference;\n\t\t\tname", 0 } } },
        { "LIBS = " + at("plain.a") + " missing.a", "missing.a", root,
          { { "name = \"plain.a\";", 1 }, { "path = \"" + at("plain.a") + "\";", 1 } } },
        // A meta file names the real file; the suffix becomes a setting.
        { "CONFIG += link_prl xcode_dynamic_library_suffix\nCOBBLE_XCODE_LIBRARY_SUFFIX = _debug\n"
          "COBBLE_XCODE_LIBRARY_SUFFIX_SETTING = LIB_SUFFIX\nLIBS = -L" + L1 + " -L" + L3 + " -lfoo",
          "-L" + L1 + "|-L" + L3, L1 + "|" + L3,
          { { "path = \"" + L3 + "/libfoo$(LIB_SUFFIX).dylib\";", 1 }, { "name = \"foo\";", 1 } } },
        { "CONFIG += xcode_dynamic_library_suffix\nCOBBLE_XCODE_LIBRARY_SUFFIX = _debug\n"
          "COBBLE_XCODE_LIBRARY_SUFFIX_SETTING = LIB_SUFFIX\nLIBS = -L" + L2 + " -lqux",
          "-L" + L2, L2, { { "path = \"" + L2 + "/libqux.a\";", 1 } } },
        { "CONFIG += staticlib\nLIBS = -L" + L1 + " -lfoo", "-L" + L1 + "|-lfoo", "", { { "name = \"Frameworks\";", 0 } } },
    };
    for (const auto &c : cases) {
        CobbleProject *p = project("TEMPLATE = lib\n" + c.text + "\n" + unixtest::genericResults);
        Option::readExtensionSettings(p);
        Option::dirSeparator = qs("/");
        Option::fieldSeparator = ' ';
        auto generator = std::make_unique<PbxLibraryGenerator>();
        generator->setNoIO(true);
        generator->attachProject(p);
        ZvByteArray bytes;
        {
            ZvTextStream t(&bytes, ZvIODevice::WriteOnly);
            EXPECT_TRUE(generator->writeProjectFile(t));
            t.flush();
        }
        const std::string text(bytes.constData(), size_t(bytes.size()));
        EXPECT_EQ(vals(p, "LIBS"), c.libs) << c.text;
        EXPECT_EQ(vals(p, "COBBLE_PBX_LIBPATHS"), c.libpaths) << c.text;
        EXPECT_EQ(vals(p, "COBBLE_LIBS"), "") << c.text;
        for (const auto &[what, n] : c.expect)
            EXPECT_EQ(count(text, what), n) << c.text << " / " << what << "\n" << text;
        pbx.push_back(std::move(generator));
    }
}

// A meta file as cobble writes it names the versioned file, which the
// reference then points at; without link_prl the .dylib found is used and
// its meta file, beside it, names the same file.
TEST_F(PbxLibraries, MetaFileWrittenByCobble)
{
    makeDir("P");
    makeDir("scratch");
    makeFile("P/foo.pro", "TEMPLATE = lib\nTARGET = foo\nCONFIG += create_prl\nVERSION = 1.2.3\n");
    const programrun::Result r = programrun::run(COBBLE_PROGRAM, { "-prl", "-spec", "darwin-xcode", "foo.pro" }, at("P"),
                                                 { { "COBBLEPATH", COBBLE_DATA_DIR } }, at("scratch"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(filetest::readFile(at("P/libfoo.prl")).find("COBBLE_PRL_TARGET = libfoo.dylib.1.2.3"), std::string::npos);
    makeFile("P/libfoo.dylib.1.2.3", "");
    makeFile("P/libfoo.dylib", "");
    for (const char *config : { "CONFIG += link_prl", "CONFIG -= link_prl" }) {
        CobbleProject *p = project("TEMPLATE = lib\n" + std::string(config) + "\nLIBS = -L" + at("P") + " -lfoo\n"
                                   + unixtest::genericResults);
        Option::readExtensionSettings(p);
        Option::dirSeparator = qs("/");
        auto generator = std::make_unique<PbxLibraryGenerator>();
        generator->setNoIO(true);
        generator->attachProject(p);
        ZvByteArray bytes;
        {
            ZvTextStream t(&bytes, ZvIODevice::WriteOnly);
            EXPECT_TRUE(generator->writeProjectFile(t));
            t.flush();
        }
        const std::string text(bytes.constData(), size_t(bytes.size()));
        EXPECT_EQ(count(text, "path = \"" + at("P/libfoo.dylib.1.2.3") + "\";"), 1u) << config << "\n" << text;
        EXPECT_EQ(count(text, "name = \"foo\";"), 1u) << config;
        EXPECT_EQ(vals(p, "LIBS"), "-L" + at("P")) << config;
        pbx.push_back(std::move(generator));
    }
}

TEST_F(PbxLibraries, MissingSuffixWarns)
{
    makeDir("L");
    makeFile("L/libfoo.prl", "COBBLE_PRL_TARGET = libfoo.dylib\n");
    CobbleProject *p = project(std::string("TEMPLATE = lib\nCONFIG += xcode_dynamic_library_suffix\n"
                                           "COBBLE_XCODE_LIBRARY_SUFFIX = _d\nCOBBLE_XCODE_LIBRARY_SUFFIX_SETTING = S\n")
                               + unixtest::genericResults);
    Option::dirSeparator = qs("/");
    auto generator = std::make_unique<PbxLibraryGenerator>();
    generator->setNoIO(true);
    generator->attachProject(p);
    ZvString name = qs("foo");
    ZvString library;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(generator->libraryFromMetaFile(qat("L/libfoo.prl"), ProString(qs("-lfoo")), name, library));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(toStd(library), at("L/libfoo.dylib"));
    EXPECT_EQ(err, "WARNING: Failed to find expected suffix '_d' for library '" + at("L/libfoo.dylib") + "'.\n");
    EXPECT_FALSE(generator->libraryFromMetaFile(ZvString(), ProString(qs("-lfoo")), name, library));
    pbx.push_back(std::move(generator));
}

// Subdirs projects: references to the sub-projects' bundles in groups after
// their directories.
class PbxSubdirs : public PbxBuilt
{
protected:
    void SetUp() override
    {
        PbxBuilt::SetUp();
        for (const char *d : { "w/app", "w/lib", "w/x", "w/x/y", "w/x/z", "w/nested", "w/nested/inner", "w/my.tools" })
            makeDir(d);
        makeFile("w/app/app.pro", "TEMPLATE = app\nTARGET = app\n");
        makeFile("w/lib/lib.pro", "TEMPLATE = lib\nTARGET = lib\n");
        makeFile("w/x/y/y.pro", "TEMPLATE = app\nTARGET = y\n");
        makeFile("w/x/z/z.pro", "TEMPLATE = app\nTARGET = z\n");
        makeFile("w/nested/nested.pro", "TEMPLATE = subdirs\nSUBDIRS = inner\n");
        makeFile("w/nested/inner/inner.pro", "TEMPLATE = app\nTARGET = inner\n");
        makeFile("w/my.tools/my.tools.pro", "TEMPLATE = app\nTARGET = tools\n");
    }
    std::string top(const std::string &text, const std::vector<std::string> &extra = {})
    {
        makeFile("w/top.pro", "TEMPLATE = subdirs\n" + text);
        std::vector<std::string> args = { "-spec", "darwin-xcode", "CONFIG+=no_pb_munge_key" };
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("top.pro");
        last = run(args);
        EXPECT_EQ(last.status, 0) << last.err;
        EXPECT_EQ(check({ "--unmunged", "w/top.xcodeproj/project.pbxproj" }) % 77, 0);
        return filetest::readFile(at("w/top.xcodeproj/project.pbxproj"));
    }
    programrun::Result last;
};

TEST_F(PbxSubdirs, RecursiveRunWritesBundlesFirst)
{
    const std::string text = top("SUBDIRS = app lib x/y x/z nested app my.tools\n", { "-r" });
    // A dotted directory is read by its whole name, as the driver read it.
    EXPECT_EQ(count(last.err, "Cannot read"), 0u) << last.err;
    for (const char *b : { "app/app", "lib/lib", "x/y/y", "x/z/z", "nested/inner/inner", "my.tools/tools" })
        EXPECT_EQ(count(text, "path = \"" + at("w/" + std::string(b) + ".xcodeproj") + "\";"), 1u) << b << "\n" << text;
    // x holds y and z; y and z hold their references; x once in the root.
    const std::string heir = "COBBLE_SUBDIR_PBX_HEIR_GROUP/x";
    EXPECT_EQ(count(text, "\t\t" + heir + " = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t\t\"" + heir
                                  + "/y\",\n\t\t\t\t\"" + heir + "/z\");\n\t\t\tname = \"x\";"),
              1u)
            << text;
    EXPECT_EQ(count(text, "\"" + heir + "\""), 1u) << text;
    EXPECT_EQ(count(text, "isa = PBXReferenceProxy;"), 6u);
    EXPECT_EQ(count(text, "\t\t\t\t{\n"), 6u);
    EXPECT_EQ(count(text, "fileType = \"compiled.mach-o.dylib\";"), 1u);
    EXPECT_EQ(count(text, "defaultConfigurationName = Release;"), 1u);
    // With flat every reference is a root child and no group is written.
    const std::string flat = top("SUBDIRS = app x/y x/z\nCONFIG += flat\n");
    EXPECT_EQ(count(flat, "COBBLE_SUBDIR_PBX_HEIR_GROUP"), 0u) << flat;
}

TEST_F(PbxSubdirs, MissingBundlesAndDirectories)
{
    makeDir("w/app/app.xcodeproj");
    makeDir("w/my.tools/tools.xcodeproj");
    makeDir("w/other");
    makeFile("w/other/named.pro", "TEMPLATE = app\nTARGET = named\n");
    makeDir("w/other/named.xcodeproj");
    // A directory reads the project named by its whole last name; .file
    // names the project itself.
    const std::string text = top("SUBDIRS = app lib none my.tools o\no.file = other/named.pro\n");
    EXPECT_EQ(count(last.err, "WARNING: Ignored (not found) '" + at("w/lib/lib.xcodeproj") + "'\n"), 1u) << last.err;
    EXPECT_EQ(count(text, "\t\t\t\t{\n"), 3u) << text;
    EXPECT_EQ(count(text, "path = \"" + at("w/my.tools/tools.xcodeproj") + "\";"), 1u) << text;
    EXPECT_EQ(count(text, "path = \"" + at("w/other/named.xcodeproj") + "\";"), 1u) << text;
    EXPECT_EQ(count(text, "lib.xcodeproj"), 0u);
}

TEST_F(PbxSubdirs, CycleEndsTheRun)
{
    makeDir("w/c1");
    makeDir("w/c2");
    makeFile("w/c1/c1.pro", "TEMPLATE = subdirs\nSUBDIRS = ../c2\n");
    makeFile("w/c2/c2.pro", "TEMPLATE = subdirs\nSUBDIRS = ../c1\n");
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = c1\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "top.pro" });
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "Project file(" + at("w/c1/c1.pro") + ") not recursed: already being read\n");
}

// A chain of "subdirs" projects deeper than the recursion limit ends the
// run as a cycle does.
TEST_F(PbxSubdirs, TooDeepEndsTheRun)
{
    std::string dir = "w";
    for (int i = 0; i < 70; ++i) {
        const std::string name = "d" + std::to_string(i);
        if (i > 0) {
            dir += "/" + name;
            makeDir(dir);
        }
        makeFile(dir + "/" + (i == 0 ? std::string("top") : name) + ".pro",
                 "TEMPLATE = subdirs\nSUBDIRS = d" + std::to_string(i + 1) + "\n");
    }
    makeDir(dir + "/d70");
    makeFile(dir + "/d70/d70.pro", "TEMPLATE = app\nTARGET = leaf\n");
    const programrun::Result r = run({ "-spec", "darwin-xcode", "top.pro" });
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(") not recursed: nested more than 64 levels\n"), std::string::npos) << r.err;
}

// A directory that cannot be entered: its project is not read, and the
// project of the same name beside it is not read instead.
TEST_F(PbxSubdirs, UnenterableDirectorySkipped)
{
    makeDir("w/locked");
    makeFile("w/locked.pro", "TEMPLATE = app\nTARGET = wrong\n");
    makeDir("w/wrong.xcodeproj");
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = locked\n");
    runCopies();
    ASSERT_EQ(::chmod(at("w/locked").c_str(), 0), 0);
    runWithoutRootRights([&] {
        const programrun::Result r = run({ "-spec", "darwin-xcode", "top.pro" });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "Cannot find directory: locked\n");
        EXPECT_EQ(count(filetest::readFile(at("w/top.xcodeproj/project.pbxproj")), "wrong"), 0u);
    });
    ::chmod(at("w/locked").c_str(), 0755);
}

TEST_F(PbxSubdirs, GoldenProject)
{
    top("SUBDIRS = app lib x/y nested\nCONFIG += debug sdk\nCOBBLE_MAC_XCODE_SETTINGS = o\no.name = OTHER_FLAGS\n"
        "o.value = -x -y\no.build = release\n",
        { "-r" });
    std::string text = filetest::readFile(at("w/top.xcodeproj/project.pbxproj"));
    text = replaced(text, at(""), "@ROOT@/");
    const std::string golden = std::string(COBBLE_TEST_DATA) + "/xcode/subdirs.pbxproj";
    if (std::getenv("VELA_REGENERATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, filetest::readFile(golden));
}

} // namespace
