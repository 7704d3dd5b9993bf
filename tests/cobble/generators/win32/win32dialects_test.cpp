// Golden makefiles of both Windows dialects, written by the built cobble
// with the bundled win32-g++ and win32-msvc specifications
// (VELA_REGENERATE_GOLDEN=1 rewrites them). GNU make reads every MinGW
// makefile; the NMake makefiles go through the NMake form checker.
#include "nmakecheck.h"
#include "win32dialecttest.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// Runs cobble on small projects and compares the makefiles it writes with stored golden texts. The
// fixture table drives the main test: for each dialect a row names, its tree is written, cobble
// runs, the makefiles are joined and compared, and then make -n or the NMake checker reads them
// before the tree is removed. Two more tests on the same class judge builds apart from the sources
// and clashing base names by direct assertions. The last test turns on the checker itself, with
// one sound makefile and broken variants of it.
struct Fixture
{
    // Serves as directory, project file and golden file name: "app" gives app/app.pro and
    // app.mingw.mk. Two rows of one name would share a golden file.
    const char *name;
    // The whole text of the .pro file. A source that a rule depends on must be among the files
    // writeTree() makes, or make -n stops because it has no rule for it.
    const char *project;
    // Which dialects write it: 'm' MinGW, 'n' NMake.
    const char *dialects;
};

// Each letter in a row's last field calls for one golden file: "pkgconfig" with "m" is compared
// with pkgconfig.mingw.mk alone, while "app" with "mn" needs app.nmake.mk too.
const Fixture fixtures[] = {
    { "app", "TEMPLATE = app\nTARGET = hello\nSOURCES = main.cpp util.cpp\nHEADERS = util.h\nOBJECTS_DIR = obj\n"
             "DEFINES = A B=1\nINCLUDEPATH = inc \"my inc\"\nLIBS = -lkernel32 -Lsdk/lib libz lib/libpng.a\n",
      "mn" },
    { "aux", "TEMPLATE = aux\nTARGET = docs\nDISTFILES = README\n", "mn" },
    { "static", "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = mylib\nSOURCES = a.cpp\nDESTDIR = out/\n"
                "COBBLE_POST_LINK = echo done\n",
      "mn" },
    { "shared", "TEMPLATE = lib\nTARGET = core\nVERSION = 2.1.3\nSOURCES = a.cpp\nDLLDESTDIR = bin\nDESTDIR = lib\n"
                "DEF_FILE = core.def\n",
      "mn" },
    { "plugin", "TEMPLATE = lib\nCONFIG += plugin embed_manifest_dll no_plugin_manifest\nTARGET = plug\n"
                "SOURCES = p.cpp\n",
      "mn" },
    { "icons", "TEMPLATE = app\nTARGET = iconic\nSOURCES = main.cpp\nRC_ICONS = app.ico\nVERSION = 1.2\n"
               "OBJECTS_DIR = obj\n",
      "mn" },
    { "rcfile", "TEMPLATE = app\nTARGET = given\nSOURCES = main.cpp\nRC_FILE = my.rc\nRC_DEFINES = X\n"
                "RC_INCLUDEPATH = . sub /usr/include\n",
      "mn" },
    { "install", "TEMPLATE = lib\nTARGET = core\nSOURCES = a.cpp\nCONFIG += debug_info\ntarget.path = /opt/lib\n"
                 "dlltarget.path = /opt/bin\nheaders.files = util.h\nheaders.path = /opt/include\n"
                 "INSTALLS += target dlltarget headers\n",
      "mn" },
    { "pch_cxx", "TEMPLATE = app\nTARGET = pch\nSOURCES = main.cpp c.c\nPRECOMPILED_HEADER = pch.h\n"
                 "CONFIG += precompile_header\nOBJECTS_DIR = obj\n",
      "mn" },
    { "pch_both", "TEMPLATE = app\nTARGET = pch\nSOURCES = main.cpp c.c\nPRECOMPILED_HEADER = pch.h\n"
                  "CONFIG += precompile_header precompile_header_c\nCOBBLE_CXXFLAGS += -Ifoo-cache\n",
      "n" },
    { "pch_clang", "TEMPLATE = app\nTARGET = pch\nSOURCES = main.cpp c.c\nPRECOMPILED_HEADER = pch.h\n"
                   "CONFIG += precompile_header precompile_header_c clang_cl\n",
      "n" },
    { "objscript", "TEMPLATE = app\nTARGET = many\nCOBBLE_LINK_OBJECT_MAX = 3\n"
                   "SOURCES = main.cpp a.cpp util.cpp\n",
      "m" },
    { "objscript_static", "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = many\nCOBBLE_LINK_OBJECT_MAX = 2\n"
                          "COBBLE_LIB =\nSOURCES = a.cpp util.cpp\n",
      "m" },
    { "debug_info", "TEMPLATE = app\nTARGET = dbg\nSOURCES = main.cpp\nCONFIG += debug debug_info\n"
                    "OBJECTS_DIR = obj\n",
      "n" },
    { "debug_info_static", "TEMPLATE = lib\nTARGET = dbg\nSOURCES = a.cpp\nCONFIG += staticlib debug_info\n", "n" },
    { "no_batch", "TEMPLATE = app\nTARGET = plain\nSOURCES = main.cpp c.c\nCONFIG += no_batch\n", "n" },
    { "manifest11", "TEMPLATE = app\nTARGET = m\nSOURCES = main.cpp\nCONFIG += embed_manifest_exe\nMSVC_VER = 11.0\n",
      "n" },
    { "manifest11_noinc", "TEMPLATE = app\nTARGET = m\nSOURCES = main.cpp\nCONFIG += embed_manifest_exe\n"
                          "MSVC_VER = 11.0\nCOBBLE_LFLAGS += /INCREMENTAL:NO\n",
      "n" },
    { "manifest11_given", "TEMPLATE = lib\nTARGET = m\nSOURCES = a.cpp\nCONFIG += embed_manifest_dll\n"
                          "MSVC_VER = 11.0\nCOBBLE_MANIFEST = my.manifest\n",
      "n" },
    { "manifest12", "TEMPLATE = app\nTARGET = m\nSOURCES = main.cpp\nCONFIG += embed_manifest_exe\nMSVC_VER = 12\n",
      "n" },
    { "manifest_text", "TEMPLATE = app\nTARGET = m\nSOURCES = main.cpp\nCONFIG += embed_manifest_exe\n"
                       "MSVC_VER = new\n",
      "n" },
    { "builds", "TEMPLATE = app\nTARGET = two\nSOURCES = main.cpp\nBUILDS = dbg rel\ndbg.CONFIG = debug\n"
                "dbg.OBJECTS_DIR = dbg\nrel.OBJECTS_DIR = rel\n",
      "mn" },
    { "subdirs", "TEMPLATE = subdirs\nSUBDIRS = one two\ntwo.depends = one\n", "mn" },
    { "renamed", "TEMPLATE = app\nTARGET = r\nSOURCES = main.cpp \"se;mi.cpp\" \"c&d.c\"\nOBJECTS_DIR = obj\n", "n" },
    { "pkgconfig", "TEMPLATE = lib\nCONFIG += staticlib create_pc\nTARGET = pc\nSOURCES = a.cpp\nVERSION = 1.0\n"
                   "target.path = /usr/lib\nINSTALLS = target\n",
      "m" },
};

class Win32DialectGolden : public win32dialect::DialectTest
{
protected:
    // Writes the same set of files for each fixture, whether its project uses them or not, so that
    // a new row usually needs no more than its project text.
    void writeTree(const Fixture &f)
    {
        const std::string dir = f.name;
        makeDir(dir);
        makeFile(dir + "/" + f.name + ".pro", f.project);
        // All four sources define f(), which could not be linked together. That does no harm, as
        // the fixture makefiles are only dry-run or checked as text.
        for (const char *source : { "main.cpp", "a.cpp", "util.cpp", "p.cpp" })
            makeFile(dir + "/" + source, "#include \"util.h\"\nint f() { return 0; }\n");
        makeFile(dir + "/c.c", "int g(void) { return 1; }\n");
        // This name and the next hold characters special to a shell or command line; the "renamed"
        // fixture lists both as sources.
        makeFile(dir + "/se;mi.cpp", "int h() { return 2; }\n");
        makeFile(dir + "/c&d.c", "int i(void) { return 3; }\n");
        makeFile(dir + "/util.h", "int f();\n");
        makeFile(dir + "/pch.h", "#include \"util.h\"\n");
        makeFile(dir + "/core.def", "EXPORTS\n");
        // Empty is enough for the "icons" fixture, because no resource compiler ever reads it.
        makeFile(dir + "/app.ico", "");
        makeFile(dir + "/my.rc", "#include \"my.h\"\n");
        makeFile(dir + "/my.h", "\n");
        makeFile(dir + "/my.manifest", "<assembly/>\n");
        makeFile(dir + "/README", "\n");
        makeDir(dir + "/inc");
        makeDir(dir + "/sub");
        // The children of the "subdirs" fixture. Each needs a project file named after its
        // directory, here one/one.pro and two/two.pro.
        for (const char *child : { "one", "two" }) {
            makeDir(dir + "/" + child);
            makeFile(dir + "/" + child + "/" + child + ".pro", "TEMPLATE = aux\n");
        }
    }

    // A directory that is not there is no error, as remove_all() then removes nothing; the first
    // round of the test for builds apart relies on this.
    void removeTree(const std::string &dir) { std::filesystem::remove_all(at(dir)); }

    // Names of the makefiles, object scripts and pkg-config files a run wrote in dir.
    std::vector<std::string> makefilesIn(const std::string &dir)
    {
        std::vector<std::string> names;
        // Looks at dir itself and not below it, so makefiles in the children of "subdirs" stay out
        // of the golden text.
        for (const auto &entry : std::filesystem::directory_iterator(at(dir))) {
            const std::string name = entry.path().filename().string();
            // rfind() with position 0 tests for a prefix, so Makefile.dbg counts as well as
            // Makefile. The size test must come before compare(): for a name of two characters,
            // size() - 3 would wrap round and compare() would throw.
            if (name.rfind("Makefile", 0) == 0 || name.rfind("object_script.", 0) == 0
                || (name.size() > 3 && name.compare(name.size() - 3, 3, ".pc") == 0))
                names.push_back(name);
        }
        // Directory iteration has no fixed order; without the sort the joined golden text could
        // differ from run to run.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Goes through the whole table once per dialect, always in the order write, generate, compare,
// check, remove. A failed cobble run ends the test at once, while later mismatches are collected
// over all fixtures.
TEST_F(Win32DialectGolden, Fixtures)
{
    const struct
    {
        // Looked up in Fixture::dialects; a row without this letter is skipped for the dialect.
        char key;
        const char *spec;
        const char *suffix;
    } dialects[] = { { 'm', "win32-g++", "mingw" }, { 'n', "win32-msvc", "nmake" } };
    for (const auto &dialect : dialects) {
        for (const Fixture &f : fixtures) {
            if (!std::strchr(f.dialects, dialect.key))
                continue;
            const std::string where = std::string(f.name) + " " + dialect.spec;
            writeTree(f);
            const unixmake::Output r = cobble(f.name, std::string("-spec ") + dialect.spec + " " + f.name + ".pro");
            ASSERT_EQ(r.status, 0) << where << r.text;
            std::string text;
            for (const std::string &makefile : makefilesIn(f.name)) {
                // The separator goes only between files, so a fixture with a single makefile has a
                // golden text without any header line.
                if (text.size())
                    text += "\n####### next file: " + makefile + "\n";
                text += filetest::readFile(at(std::string(f.name) + "/" + makefile));
            }
            expectGolden(stable(text), std::string(f.name) + "." + dialect.suffix + ".mk");
            if (dialect.key == 'm') {
                // GNU make reads all three goals; the only variable it
                // finds unset is the install root.
                for (const char *goal : { "all", "clean", "install" }) {
                    // Make runs a recipe line that contains $(MAKE) even under -n. SHELL=true
                    // hands such a line to the program "true", which does nothing and succeeds, so
                    // the children are not entered.
                    const std::string shell = std::string(f.name) == "subdirs" ? " SHELL=true" : "";
                    const unixmake::Output dry =
                            run(f.name, std::string("make -n --warn-undefined-variables") + shell + " " + goal);
                    EXPECT_EQ(dry.status, 0) << where << " " << goal << dry.text;
                    // The output holds both the printed commands and make's warnings, so it is
                    // searched line by line and other lines are ignored.
                    std::istringstream lines(dry.text);
                    std::string line;
                    while (std::getline(lines, line)) {
                        if (line.find("warning: undefined variable") != std::string::npos) {
                            // The quotes belong to the match: 'INSTALL_ROOT' passes, while a
                            // longer name that merely contains it would fail.
                            EXPECT_NE(line.find("'INSTALL_ROOT'"), std::string::npos) << where << " " << goal << line;
                        }
                    }
                }
            } else {
                for (const std::string &makefile : makefilesIn(f.name)) {
                    // makefilesIn() also returns object scripts and .pc files, which are not in
                    // makefile form and so are not for the checker.
                    if (makefile.rfind("Makefile", 0) != 0)
                        continue;
                    // The checker is given the fixture directory's files so that it can tell a
                    // prerequisite that exists as a file from one that is missing.
                    nmakecheck::Checker checker(nmakecheck::filesIn(at(f.name)));
                    const std::vector<std::string> problems =
                            checker.check(filetest::readFile(at(std::string(f.name) + "/" + makefile)));
                    std::string all;
                    for (const std::string &problem : problems)
                        all += problem + "\n";
                    EXPECT_TRUE(problems.empty()) << where << " " << makefile << "\n" << all;
                }
            }
            // Both dialects use the same directory name. A makefile left by the MinGW round, such
            // as an object script or a .pc file, would otherwise be picked up in the NMake round.
            removeTree(f.name);
        }
    }
}

// Two sources of one base name turn the batch rules off, with one warning
// per clash and one in all; the clash inside one directory is reported in
// the order of the listing, so the pair counts as a set there.
// Built apart from the sources (b beside src, with -r), both dialects leave
// the source tree as it was: the library's meta files go to its build
// directory as an in-source run puts them beside its makefile, and a
// source directory reached two ways is no clash with itself.
TEST_F(Win32DialectGolden, BuiltApartWritesOnlyTheBuildDirectory)
{
    for (const char *spec : { "win32-msvc", "win32-g++" }) {
        SCOPED_TRACE(spec);
        // Both trees start afresh for each specification. A greet.prl left in b by the first round
        // would otherwise satisfy the check in the second.
        removeTree("src");
        removeTree("b");
        makeDir("src");
        makeDir("src/greet");
        makeDir("src/hello");
        makeFile("src/src.pro", "TEMPLATE = subdirs\nSUBDIRS = greet hello\nhello.depends = greet\n");
        makeFile("src/greet/greet.pro", "TEMPLATE = lib\nTARGET = greet\nCONFIG += staticlib create_prl create_pc\n"
                                        "SOURCES = greet.cpp\nHEADERS = greet.h\n");
        makeFile("src/greet/greet.cpp", "#include \"greet.h\"\nint greet() { return 1; }\n");
        makeFile("src/greet/greet.h", "int greet();\n");
        makeFile("src/hello/hello.pro", "TEMPLATE = app\nTARGET = hello\nSOURCES = main.cpp\n");
        makeFile("src/hello/main.cpp", "int main() { return 0; }\n");
        // A snapshot of the paths below src, taken before b is made and cobble runs; any file
        // added to or lost from the source tree makes the two sets differ.
        std::set<std::string> before;
        for (const auto &e : std::filesystem::recursive_directory_iterator(at("src")))
            before.insert(e.path().string());
        makeDir("b");
        // Runs inside b, so the project path is relative to b and the output for src/greet belongs
        // in b/greet.
        const unixmake::Output r = cobble("b", std::string("-spec ") + spec + " -r ../src/src.pro");
        ASSERT_EQ(r.status, 0) << r.text;
        EXPECT_EQ(r.text.find("conflicts with"), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find("turning off"), std::string::npos) << r.text;
        std::set<std::string> after;
        for (const auto &e : std::filesystem::recursive_directory_iterator(at("src")))
            after.insert(e.path().string());
        EXPECT_EQ(after, before);
        EXPECT_TRUE(std::filesystem::exists(at("b/greet/greet.prl")));
        // The .pc file is looked for with win32-g++ only, whereas the .prl file is expected from
        // both specifications.
        if (std::string(spec) == "win32-g++") {
            EXPECT_TRUE(std::filesystem::exists(at("b/greet/greet.pc")));
        }
    }
    // A real clash built apart is still found.
    makeDir("src/hello/sub");
    // Builds on the src and b trees that the last round of the loop left behind, so this part has
    // to follow it.
    makeDir("src/hello/sub2");
    makeFile("src/hello/sub/x.cpp", "int a() { return 0; }\n");
    makeFile("src/hello/sub2/x.cpp", "int b() { return 0; }\n");
    // Replaces the earlier hello.pro. Both x.cpp files share the base name x, and so would share
    // one object name.
    makeFile("src/hello/hello.pro", "TEMPLATE = app\nTARGET = hello\nSOURCES = main.cpp sub/x.cpp sub2/x.cpp\n");
    const unixmake::Output clash = cobble("b", "-spec win32-msvc -r ../src/src.pro");
    EXPECT_EQ(clash.status, 0) << clash.text;
    // The later source is reported against the earlier one, and the latter appears with its full
    // path. The clash is a warning, so the exit status above stays 0.
    EXPECT_NE(clash.text.find("src/hello/sub2/x.cpp conflicts with " + at("src/hello/sub/x.cpp")), std::string::npos)
            << clash.text;
}

// Checks the warnings first and then the makefile they lead to, repeats the run with warnings off,
// and ends with a project without a clash as the counterpart.
TEST_F(Win32DialectGolden, BaseNameClashTurnsBatchRulesOff)
{
    makeDir("clash");
    makeDir("clash/x");
    makeDir("clash/y");
    // Backslash paths name no file here: the other directories come in as
    // the form directories, which the scan also walks.
    makeFile("clash/clash.pro", "TEMPLATE = app\nTARGET = c\nSOURCES = a.c a.cpp\nUI_DIR = x\nUI_SOURCES_DIR = y\n");
    // Three base names occur twice: a within one directory, b and extra across x and y. That makes
    // three clash warnings and the closing one, the 4 lines expected below.
    for (const char *file : { "a.c", "a.cpp", "x/b.cpp", "y/b.c", "x/extra.c", "y/extra.cpp" })
        makeFile(std::string("clash/") + file, "int x;\n");
    const unixmake::Output r = cobble("clash", "-spec win32-msvc clash.pro");
    ASSERT_EQ(r.status, 0) << r.text;
    std::vector<std::string> lines;
    std::istringstream in(r.text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Must end the test on failure, since back() on an empty vector is undefined.
    ASSERT_EQ(lines.size(), 4u) << r.text;
    EXPECT_EQ(lines.back(), "WARNING: Automatically turning off nmake's inference rules. (CONFIG += no_batch)");
    const std::string dir = at("clash");
    // Either file may be listed first, so both wordings are accepted, though only one of them may
    // appear.
    const std::set<std::string> sameDir = { "WARNING: " + dir + "/a.c conflicts with " + dir + "/a.cpp",
                                            "WARNING: " + dir + "/a.cpp conflicts with " + dir + "/a.c" };
    int inSameDir = 0;
    int across = 0;
    // The bound leaves out the closing warning: with 4 lines, i takes the values 0, 1 and 2.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (sameDir.count(lines[i]))
            ++inSameDir;
        else if (lines[i].find(" conflicts with ") != std::string::npos && lines[i].find("/b.c") != std::string::npos)
            ++across;
    }
    EXPECT_EQ(inSameDir, 1) << r.text;
    // "/b.c" is also the start of "/b.cpp", so the pair counts in either order. The warning for
    // extra is in neither count and is covered by the number of lines.
    EXPECT_EQ(across, 1) << r.text;
    const std::string makefile = filetest::readFile(at("clash/Makefile"));
    // The plain suffix rule has to be there, and "}.cpp{" must not, as that piece occurs in batch
    // rules such as {.}.cpp{}.obj:: only.
    EXPECT_NE(makefile.find("\n.cpp.obj:\n\t"), std::string::npos);
    EXPECT_EQ(makefile.find("}.cpp{"), std::string::npos);

    // Warnings off: the same makefile, nothing said.
    const unixmake::Output quiet = cobble("clash", "-Wnone -spec win32-msvc clash.pro");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.text, "");

    // A form directory that is not there is scanned as empty, silently; the
    // batch rules stay, one set per directory of the set.
    makeDir("lone");
    makeFile("lone/a.c", "int x;\n");
    makeFile("lone/lone.pro", "TEMPLATE = app\nTARGET = c\nSOURCES = a.c\nUI_DIR = nowhere\n");
    const unixmake::Output missing = cobble("lone", "-spec win32-msvc lone.pro");
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.text, "");
    const std::string batch = filetest::readFile(at("lone/Makefile"));
    EXPECT_NE(batch.find("\n{.}.cpp{}.obj::\n"), std::string::npos) << batch;
    // The directory does not exist, yet it gets its rules like any other.
    EXPECT_NE(batch.find("\n{nowhere}.c{}.obj::\n"), std::string::npos) << batch;
}

// The checker itself: each kind of fault in an otherwise sound makefile.
TEST(NmakeChecker, FindsEachKindOfFault)
{
    // Sound but awkward on purpose: a continued line, batch and plain inference rules, a condition
    // inside an inline file, and DEL_FILE defined only after the rule that uses it. Each "from"
    // text below must keep matching when this string is edited.
    const std::string sound = "# comment\nCC = cl\nOBJECTS = a.obj \\\n\t\tb.obj\n.SUFFIXES: .c .cpp\n\n"
                              "{.}.cpp{}.obj::\n\t$(CC) -c @<<\n\t$<\n<<\n\n.c.obj:\n\t$(CC) -c $<\n\n"
                              "all: app.exe\n\napp.exe: $(OBJECTS)\n\tlink @<<\n$(OBJECTS)\n!IF EXIST(x.res)\nx.res\n"
                              "!ENDIF\n<<\n\na.obj: a.cpp\n\nb.obj: b.cpp FORCE\n\nclean:\n\t-$(DEL_FILE) a.obj\n"
                              "DEL_FILE = del\nFORCE:\n";
    // Only the two sources exist as files, so any other prerequisite, such as a.obj or FORCE, has
    // to be a target.
    const auto exists = [](const std::string &name) { return name == "a.cpp" || name == "b.cpp"; };
    // The baseline must give no problem at all; otherwise a message found below might come from
    // the sound text and not from the fault put in.
    EXPECT_EQ(nmakecheck::Checker(exists).check(sound), std::vector<std::string>());

    const struct
    {
        // Only the first match is replaced. The text "\t$(CC) -c $<\n" first matches in the .c.obj
        // rule, because the batch rule has "-c @<<" instead.
        const char *from;
        const char *to;
        const char *problem;
    } faults[] = {
        { "CC = cl\n", "CC cl\n", "line 2: not a makefile line: CC cl" },
        { "\t$(CC) -c $<\n", "\t$(CXX) -c $<\n", "undefined macro $(CXX)" },
        { "all: app.exe\n", "all: app.exe missing.h\n", "prerequisite is no target and no file: missing.h" },
        { "\n!ENDIF\n<<\n", "\n<<\n", "!IF without !ENDIF" },
        { "x.res\n!ENDIF\n", "x.res\n!ENDIF\n!ENDIF\n", "!ENDIF without !IF" },
        { "$(OBJECTS)\n!IF", "$(OBJECTS)\nnext.obj: a.cpp\n!IF", "rule inside the inline file" },
        { "FORCE:\n", "FORCE:\n\tlink @<<\n", "inline file not closed" },
        { "# comment\n", "\tstray\n", "line 1: command without a rule" },
        { "\n\nclean:", "\n!IF 1\nclean:", "condition outside an inline file" },
    };
    for (const auto &fault : faults) {
        std::string broken = sound;
        const size_t at = broken.find(fault.from);
        // Stops here if the sound text no longer holds the piece, as replace() at npos would
        // throw.
        ASSERT_NE(at, std::string::npos) << fault.from;
        broken.replace(at, std::strlen(fault.from), fault.to);
        const std::vector<std::string> problems = nmakecheck::Checker(exists).check(broken);
        std::string all;
        for (const std::string &problem : problems)
            all += problem + "\n";
        // Looks for the expected message among all of them, since one fault may cause several: "CC
        // cl" is no makefile line and also leaves $(CC) undefined.
        EXPECT_NE(all.find(fault.problem), std::string::npos) << fault.problem << "\n" << all;
    }
}

} // namespace
