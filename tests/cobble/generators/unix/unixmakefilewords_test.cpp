// The writer of make words, read back by GNU make: each place a name lands
// (an assignment, a rule's target or prerequisite, a word of an sh recipe,
// a recipe the project wrote) gives make back the name, or refuses what the
// place cannot carry. Then projects whose names and values hold such text,
// run through the built cobble, make, the program, make again, install,
// dist, uninstall, clean and distclean, with a marker file that no step may
// make.
#include "unixmakefiletestutil.h"

#include "generators/makefilenames.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using unixmake::Output;

std::string toStd(const ZvString &text)
{
    const ZvByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

ZvString fromStd(const std::string &text)
{
    return ZvString::fromUtf8(text.data(), int(text.size()));
}

// Names that hold what make or sh would read as their own.
const std::vector<std::string> hostileNames = {
    "plain", "a b", "a\tb", "a#b", "#a", "a\\#b", "a\\\\#b", "a$b", "a`id`b", "a;b", "a&b", "a|b", "a'b",
    "a\"b", "a(b)", "a\\b", "a\\ b", "50%", "-opt", "\xc3\xa9\xe2\x82\xac", "a:b", "a=b", "*.h", "~x", "a,b",
};

class MakeWords : public unixmake::UnixMakefileTest
{
protected:
    void SetUp() override
    {
        unixmake::UnixMakefileTest::SetUp();
        zvTakeLineBreakRefusal();
    }

    // A command run in dir (relative to the scratch root) with no path in
    // its text: the programs are in the environment.
    Output sh(const std::string &dir, const std::string &command)
    {
        ::setenv("COBBLE_UNDER_TEST", COBBLE_PROGRAM, 1);
        ::setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        for (const char *name : { "COBBLEFLAGS", "COBBLESPEC", "XCOBBLESPEC", "COBBLEFEATURES" })
            ::unsetenv(name);
        Output result;
        if (::chdir(at(dir).c_str()) != 0)
            return result;
        FILE *pipe = ::popen(("{ " + command + " ; } 2>&1").c_str(), "r");
        if (pipe) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                result.text.append(buffer, n);
            const int status = ::pclose(pipe);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        EXPECT_EQ(::chdir(root.c_str()), 0);
        return result;
    }
    Output cobbleIn(const std::string &dir, const std::string &arguments)
    {
        return sh(dir, "\"$COBBLE_UNDER_TEST\" " + arguments);
    }
    Output make(const std::string &dir, const std::string &arguments = std::string())
    {
        return sh(dir, "timeout 120 make " + arguments);
    }
    std::string file(const std::string &name) const { return filetest::readFile(at(name)); }
    bool exists(const std::string &name) const { return std::filesystem::exists(at(name)); }
};

// An assignment's value comes back from make as the text (its "$" written
// for make), whatever "#", backslashes or shell syntax it holds.
TEST_F(MakeWords, AssignmentValuesReadBack)
{
    std::string makefile;
    std::string expected;
    int i = 0;
    for (const std::string &name : hostileNames) {
        const std::string variable = "V" + std::to_string(i++);
        makefile += variable + " = " + toStd(zvMakeAssignmentValue(zvWithMakeDollarsDoubled(fromStd(name)))) + "\n";
        makefile += "AFTER" + variable + " = after\n";
        expected += name + "|after\n";
    }
    for (const std::string &name : { std::string("trail\\"), std::string("trail\\\\") }) {
        const std::string variable = "V" + std::to_string(i++);
        makefile += variable + " = " + toStd(zvMakeAssignmentValue(fromStd(name))) + "\n";
        makefile += "AFTER" + variable + " = after\n";
        expected += name + "|after\n";
    }
    makefile += "all:\n\t@:";
    for (int j = 0; j < i; ++j)
        makefile += "$(file >>out,$(V" + std::to_string(j) + ")|$(AFTERV" + std::to_string(j) + "))";
    makefile += "\n";
    makeFile("Makefile", makefile);
    const Output run = make("");
    ASSERT_EQ(run.status, 0) << run.text << makefile;
    EXPECT_EQ(file("out"), expected) << makefile;
    EXPECT_FALSE(zvLineBreakRefused());
}

// A name as a rule's target and prerequisite, made by an sh recipe that
// names it as one word: make finds the rule, sh makes the file of that
// name, and a second make has nothing to do.
TEST_F(MakeWords, RuleWordsAndRecipeWordsReadBack)
{
    std::string makefile = "EQ = =\nall:";
    std::string rules;
    // ";" and "|" both become make's "?": one of them is enough here. A
    // rule cannot carry a tab (make reads it as a blank), nor the form of
    // an archive's member, "a(b)": the names that hold them are left out
    // before they reach a rule.
    std::vector<std::string> names = { "a(b" };
    for (const std::string &name : hostileNames) {
        if (name != "a|b" && name != "a\tb" && name != "a(b)")
            names.push_back(name);
    }
    for (const std::string &name : names) {
        makefile += " " + toStd(zvMakeRuleWord(fromStd(name)));
        rules += toStd(zvMakeRuleTarget(fromStd(name))) + ":\n\t@touch ./" + toStd(zvShRecipeWord(fromStd(name)))
                + " && printf '%s\\n' " + toStd(zvShRecipeWord(fromStd(name))) + " >>made\n";
    }
    makefile += "\n" + rules;
    makeDir("w");
    makeFile("w/Makefile", makefile);
    const Output run = make("w");
    ASSERT_EQ(run.status, 0) << run.text << makefile;
    std::string expected;
    for (const std::string &name : names) {
        EXPECT_TRUE(exists("w/" + name)) << name << "\n" << run.text;
        expected += name + "\n";
    }
    EXPECT_EQ(file("w/made"), expected);
    // Every name is found again as the file it made: nothing is remade.
    const Output again = make("w");
    EXPECT_EQ(again.status, 0) << again.text;
    EXPECT_EQ(file("w/made"), expected) << makefile;
    EXPECT_FALSE(zvLineBreakRefused());
}

// What no place can carry is refused at the place: the text given back
// starts no line, and the refusal is recorded for the run's status. A
// recipe keeps a line feed before a tab (its next line).
TEST_F(MakeWords, LineBreaksAreRefusedWhereTheyLand)
{
    struct Case
    {
        const char *what;
        ZvString (*place)(const ZvString &);
        const char *text;
        bool refused;
    };
    const Case cases[] = {
        { "assignment", zvMakeAssignmentValue, "-lm\npwn:;touch PWN\nX=", true },
        { "assignment CR", zvMakeAssignmentValue, "a\rb", true },
        { "rule word", zvMakeRuleWord, "p\nfirst:;touch PWN\nq:", true },
        { "rule target", zvMakeRuleTarget, "t\nx", true },
        { "rule word, trailing backslash", zvMakeRuleWord, "name\\", true },
        { "sh word", zvShRecipeWord, "p\nfirst:;touch PWN", true },
        { "meta-file value", zvMetaFileValue, "1.0\nsystem(touch PWNED)", true },
        { "recipe, line feed and tab", zvMakeRecipeText, "echo one\n\techo two", false },
        { "recipe, lone line feed", zvMakeRecipeText, "echo one\npwn:;touch PWN", true },
        { "recipe, trailing line feed", zvMakeRecipeText, "echo one\n", true },
        { "recipe, CR", zvMakeRecipeText, "echo one\r\techo two", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ZvString written = c.place(ZvString::fromUtf8(c.text));
        EXPECT_EQ(zvTakeLineBreakRefusal(), c.refused);
        if (c.refused) {
            EXPECT_FALSE(written.contains(ZvChar(u'\n')));
            EXPECT_FALSE(written.contains(ZvChar(u'\r')));
        } else {
            EXPECT_EQ(written, ZvString::fromUtf8(c.text));
        }
    }
    EXPECT_EQ(zvTextForMessage(ZvString::fromUtf8("a\nb\rc\td\x1b" "e")), ZvString::fromUtf8("a\\nb\\rc\\td\\x1be"));
}

const char mainSource[] = "#include <cstdio>\nint main() { std::puts(\"ran\"); return 0; }\n";

// A line feed in a value of the project's that a makefile line would carry
// raw: cobble refuses it with the value quoted (its line feeds as "\n"),
// exits with status 3 and leaves the old makefile; nothing runs the command
// the value holds.
TEST_F(MakeWords, LineFeedsInProjectValuesAreRefused)
{
    struct Case
    {
        const char *what;
        const char *project;
        const char *output; // the file that must stay as it was
    };
    const char pwn[] = "\"p$${NL}first:;touch PWN$${NL}q=\"";
    auto line = [&](const char *assignment) { return std::string(assignment) + pwn + "\n"; };
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "LIBS", line("LIBS += ") },
        { "LIBS_PRIVATE", line("LIBS_PRIVATE += ") },
        { "DEFINES", line("DEFINES += ") },
        { "INCLUDEPATH", line("INCLUDEPATH += ") },
        { "COBBLE_CFLAGS", line("COBBLE_CFLAGS += ") },
        { "COBBLE_CXXFLAGS", line("COBBLE_CXXFLAGS += ") },
        { "COBBLE_LFLAGS", line("COBBLE_LFLAGS += ") },
        { "VERSION", line("VERSION = ") },
        { "COBBLE_RPATHDIR", line("COBBLE_RPATHDIR += ") },
        { "TARGET", line("TARGET = ") },
        { "DESTDIR", line("DESTDIR = ") },
        { "OBJECTS_DIR", line("OBJECTS_DIR = ") },
        { "PRE_TARGETDEPS", line("PRE_TARGETDEPS += ") },
        { "target.path", line("INSTALLS += target\ntarget.path = ") },
        { "extra target's name", "x.target = " + std::string(pwn) + "\nx.commands = true\nCOBBLE_EXTRA_TARGETS += x\n" },
        { "extra target's commands", "x.commands = echo$${NL}first:;touch PWN\nCOBBLE_EXTRA_TARGETS += x\n" },
        { "pre-link commands", "COBBLE_PRE_LINK = echo$${NL}first:;touch PWN\n" },
        { "INSTALLS extra", "INSTALLS += e\ne.path = /x\ne.extra = echo$${NL}first:;touch PWN\n" },
    };
    int i = 0;
    for (const auto &[what, assignment] : cases) {
        SCOPED_TRACE(what);
        const std::string dir = "lf" + std::to_string(i++);
        makeDir(dir);
        makeFile(dir + "/main.cpp", mainSource);
        const std::string project =
                "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nNL = $$escape_expand(\\\\n)\n" + assignment;
        makeFile(dir + "/p.pro", project);
        makeFile(dir + "/Makefile", "old:\n\t@echo old\n");
        const Output generated = cobbleIn(dir, "p.pro");
        EXPECT_EQ(generated.status, 3) << generated.text;
        // The message names the line that wrote the line break in.
        const size_t written = project.find("$${NL}");
        const std::string where = at(dir) + "/p.pro:"
                + std::to_string(1 + std::count(project.begin(), project.begin() + long(written), '\n')) + ": ";
        EXPECT_NE(generated.text.find(where), std::string::npos) << where << "\n" << generated.text;
        EXPECT_NE(generated.text.find("holds a line break"), std::string::npos) << generated.text;
        EXPECT_NE(generated.text.find("\\nfirst:;touch PWN"), std::string::npos) << generated.text;
        EXPECT_EQ(generated.text.find("\nfirst:"), std::string::npos) << generated.text;
        EXPECT_EQ(file(dir + "/Makefile"), "old:\n\t@echo old\n");
        make(dir);
        EXPECT_FALSE(exists(dir + "/PWN"));
    }
}

// A recipe the project wrote keeps its lines: "$$escape_expand(\\n\\t)"
// starts the recipe's next line, as projects rely on.
TEST_F(MakeWords, RecipesKeepTheirLines)
{
    makeDir("r");
    makeFile("r/main.cpp", mainSource);
    makeFile("r/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n"
                        "x.commands = echo one >one.txt$$escape_expand(\\\\n\\\\t)echo two >two.txt\n"
                        "COBBLE_EXTRA_TARGETS += x\n");
    const Output generated = cobbleIn("r", "p.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const Output run = make("r", "x");
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_EQ(file("r/one.txt"), "one\n");
    EXPECT_EQ(file("r/two.txt"), "two\n");
}

// The library meta file is read as project text by every project linking
// the library: a line feed in a value written there as it is would add a
// line of code. It is refused, and no meta file is written.
TEST_F(MakeWords, MetaFileCarriesNoLineOfCode)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "LIBS", "LIBS += -lm$${NL}system(touch${IFS}PWNED)$$LITERAL_HASH\n" },
        { "VERSION", "VERSION = 1.0$$escape_expand(\\\\n)system(touch${IFS}PWNED)\n" },
    };
    int i = 0;
    for (const auto &[what, assignment] : cases) {
        SCOPED_TRACE(what);
        const std::string dir = "prl" + std::to_string(i++);
        makeDir(dir);
        makeFile(dir + "/a.cpp", "int a() { return 1; }\n");
        makeFile(dir + "/l.pro", "TEMPLATE = lib\nTARGET = l\nCONFIG += staticlib create_prl\nSOURCES = a.cpp\n"
                                         "NL = $$escape_expand(\\\\n)\n" + assignment);
        const Output generated = cobbleIn(dir, "l.pro");
        EXPECT_EQ(generated.status, 3) << generated.text;
        EXPECT_NE(generated.text.find(at(dir) + "/l.pro:6: the value \""), std::string::npos) << generated.text;
        EXPECT_NE(generated.text.find("holds a line break, which libl.prl cannot carry there"), std::string::npos)
                << generated.text;
        EXPECT_FALSE(exists(dir + "/libl.prl"));
        EXPECT_FALSE(exists(dir + "/PWNED"));
    }
}

// A library whose directory's name holds what the project language would
// read (an expansion, quotes): the meta file's lines give its users the
// names back, and reading them runs nothing.
TEST_F(MakeWords, MetaFileOfADirectoryNamedWithProjectSyntax)
{
    int i = 0;
    for (const char *name : { "l$$system(touch PWN)", "l\"q", "l'q", "l$${X}q" }) {
        SCOPED_TRACE(name);
        const std::string top = "mq" + std::to_string(i++);
        const std::string lib = top + "/" + name;
        makeDir(top);
        makeDir(lib);
        makeDir(lib + "/dep");
        makeDir(top + "/app");
        makeFile(lib + "/g.cpp", "int g() { return 7; }\n");
        makeFile(lib + "/l.pro", "TEMPLATE = lib\nTARGET = greet\nCONFIG += create_prl staticlib\nSOURCES = g.cpp\n"
                                 "LIBS += -L$$PWD/dep\n");
        ASSERT_EQ(cobbleIn(lib, "l.pro").status, 0);
        ASSERT_EQ(make(lib).status, 0);
        makeFile(top + "/app/m.cpp", "#include <cstdio>\nint g();\nint main() { std::printf(\"%d\\n\", g()); }\n");
        makeFile(top + "/app/libdir.txt", "../" + std::string(name) + "\n");
        makeFile(top + "/app/a.pro", "TEMPLATE = app\nTARGET = a\nCONFIG += link_prl\nSOURCES = m.cpp\n"
                                     "LIBS += -L$$cat(libdir.txt, lines) -lgreet\n");
        const Output generated = cobbleIn(top + "/app", "a.pro");
        EXPECT_EQ(generated.status, 0) << generated.text;
        EXPECT_EQ(generated.text.find("Error processing meta file"), std::string::npos) << generated.text;
        const Output built = make(top + "/app");
        EXPECT_EQ(built.status, 0) << built.text;
        EXPECT_EQ(sh(top + "/app", "./a").text, "7\n");
        // The library's own directory reaches its users.
        EXPECT_NE(file(top + "/app/Makefile").find("/dep"), std::string::npos);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(at(top)))
            EXPECT_NE(entry.path().filename().string(), "PWN") << entry.path();
    }
}

// Object directories that the shell would act on: the commands (link,
// clean) get the objects quoted, the rules get them as make's names, and
// every step runs without running anything the name holds.
TEST_F(MakeWords, ObjectDirectoriesReachCommandsQuoted)
{
    const std::vector<std::string> dirs = { "o`touch PWN1`", "o&touch PWN2&b", "o<b>c", "o(b", "o'b", "o;b",
                                            "o|b", "o b", "o$$b" };
    int i = 0;
    for (const std::string &odir : dirs) {
        SCOPED_TRACE(odir);
        const std::string dir = "od" + std::to_string(i++);
        makeDir(dir);
        makeFile(dir + "/main.cpp", mainSource);
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nOBJECTS_DIR = \"" + odir + "\"\n");
        const Output generated = cobbleIn(dir, "p.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        const Output build = make(dir);
        ASSERT_EQ(build.status, 0) << build.text << file(dir + "/Makefile");
        EXPECT_EQ(sh(dir, "./p").text, "ran\n");
        EXPECT_EQ(make(dir, "-q").status, 0) << file(dir + "/Makefile");
        EXPECT_EQ(make(dir, "clean").status, 0);
        EXPECT_EQ(make(dir, "distclean").status, 0);
        EXPECT_FALSE(exists(dir + "/p"));
        for (const char *marker : { "PWN1", "PWN2", "b", "c" })
            EXPECT_FALSE(exists(dir + "/" + marker)) << marker;
    }
}

// "#" in the values of assignments: the target, its directory, the object
// directory, an include directory and a library directory keep it, so the
// program is linked under its name and a second make has nothing to do.
TEST_F(MakeWords, HashKeptInAssignments)
{
    makeDir("h");
    makeDir("h/inc#b");
    makeFile("h/inc#b/h.h", "#define V 0\n");
    makeFile("h/main.cpp", "#include \"h.h\"\n#include <cstdio>\nint main() { std::puts(\"ran\"); return V; }\n");
    makeFile("h/p.pro", "TEMPLATE = app\nH = $$LITERAL_HASH\nTARGET = a$${H}b\nDESTDIR = d$${H}e\n"
                        "OBJECTS_DIR = o$${H}p\nINCLUDEPATH += inc$${H}b\nLIBS += -Llib$${H}x\nSOURCES = main.cpp\n"
                        "DEFINES += W=\\\\\\\"x$${H}y\\\\\\\"\n");
    const Output generated = cobbleIn("h", "p.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const Output build = make("h");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(sh("h", "'d#e/a#b'").text, "ran\n");
    EXPECT_TRUE(exists("h/o#p/main.o"));
    EXPECT_EQ(make("h", "-q").status, 0) << file("h/Makefile");
    EXPECT_EQ(make("h", "distclean").status, 0);
    EXPECT_FALSE(exists("h/d#e/a#b"));
}

// A target named with "%" is linked by a rule of its own, not a pattern
// rule; one ending in a backslash, which would escape its rule's colon, is
// refused.
TEST_F(MakeWords, PercentAndTrailingBackslashInTargets)
{
    makeDir("pc");
    makeFile("pc/main.cpp", mainSource);
    makeFile("pc/p.pro", "TEMPLATE = app\nTARGET = 50%\nSOURCES = main.cpp\n");
    ASSERT_EQ(cobbleIn("pc", "p.pro").status, 0);
    const Output build = make("pc");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(sh("pc", "./50%").text, "ran\n");
    EXPECT_EQ(make("pc", "-q").status, 0);

    makeDir("bs");
    makeFile("bs/main.cpp", mainSource);
    makeFile("bs/p.pro", "TEMPLATE = app\nTARGET = \"t\\\\\"\nSOURCES = main.cpp\n");
    const Output refused = cobbleIn("bs", "p.pro");
    EXPECT_EQ(refused.status, 3) << refused.text;
    EXPECT_FALSE(exists("bs/Makefile"));
}

// Names that look like options reach the commands as "./-...": a
// distributed file and a sub-directory.
TEST_F(MakeWords, NamesLikeOptions)
{
    makeDir("o");
    makeFile("o/main.cpp", mainSource);
    makeFile("o/-oX.txt", "x\n");
    makeFile("o/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nDISTFILES = -oX.txt\n");
    ASSERT_EQ(cobbleIn("o", "p.pro").status, 0);
    const Output dist = make("o", "dist");
    ASSERT_EQ(dist.status, 0) << dist.text;
    EXPECT_NE(sh("o", "tar tzf p1.0.0.tar.gz").text.find("p1.0.0/-oX.txt"), std::string::npos);

    // A pattern the shell expands at dist time, to a name like an option.
    makeDir("g");
    makeFile("g/main.cpp", mainSource);
    makeFile("g/a.h", "\n");
    makeFile("g/-h.h", "\n");
    makeFile("g/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nHEADERS = *.h\n");
    ASSERT_EQ(cobbleIn("g", "p.pro").status, 0);
    const Output globbed = make("g", "dist");
    ASSERT_EQ(globbed.status, 0) << globbed.text;
    const std::string listed = sh("g", "tar tzf p1.0.0.tar.gz").text;
    EXPECT_NE(listed.find("p1.0.0/-h.h"), std::string::npos) << listed;
    EXPECT_NE(listed.find("p1.0.0/a.h"), std::string::npos) << listed;
    // The same built apart: the pattern is named from the build directory.
    makeDir("g/b");
    ASSERT_EQ(cobbleIn("g/b", "../p.pro").status, 0);
    const Output apart = make("g/b", "dist");
    ASSERT_EQ(apart.status, 0) << apart.text;
    const std::string listedApart = sh("g/b", "tar tzf p1.0.0.tar.gz").text;
    EXPECT_NE(listedApart.find("p1.0.0/-h.h"), std::string::npos) << listedApart;
    EXPECT_NE(listedApart.find("p1.0.0/a.h"), std::string::npos) << listedApart;

    makeDir("s");
    makeDir("s/-dash");
    makeFile("s/-dash/main.cpp", mainSource);
    makeFile("s/-dash/-dash.pro", "TEMPLATE = app\nTARGET = d\nSOURCES = main.cpp\n");
    makeFile("s/s.pro", "TEMPLATE = subdirs\nSUBDIRS = -dash\n");
    const Output generated = cobbleIn("s", "s.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const Output build = make("s");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(sh("s", "./-dash/d").text, "ran\n");
    // The distribution gathers the sub-directory's files from inside it.
    const Output subdirsDist = make("s", "dist");
    EXPECT_EQ(subdirsDist.status, 0) << subdirsDist.text;
    EXPECT_NE(sh("s", "tar tzf s1.0.0.tar.gz").text.find("s1.0.0/-dash/main.cpp"), std::string::npos);
    EXPECT_EQ(make("s", "distclean").status, 0);
}

// The target, its directory and the object directory named as the whole
// value with what a command could take for an option, a pattern, a
// reference make leaves alone or a backslash that is part of the name: every
// step works on the names as written, and touches nothing else (a bystander
// file a pattern would match stays, no directory of another name is made).
TEST_F(MakeWords, OutputNamesThroughEveryStep)
{
    struct Case
    {
        std::string project; // the lines naming the outputs
        std::string program; // the program as sh names it
        std::string distName;
        std::string strayName; // what must not appear in the project's directory
        std::string installed;  // the program below the install root
    };
    const std::vector<Case> cases = {
        { "TARGET = -xy", "./-xy", "-xy1.0.0", "", "-xy" },
        { "TARGET = p\nOBJECTS_DIR = -xy", "./p", "p1.0.0", "", "p" },
        { "TARGET = p\nDESTDIR = -dd", "./-dd/p", "p1.0.0", "", "p" },
        { "TARGET = -xy\nDESTDIR = -dd\nOBJECTS_DIR = -oo", "./-dd/-xy", "-xy1.0.0", "", "-xy" },
        { "TARGET = \"x\\\\y\"", "'./x\\y'", "x\\y1.0.0", "x", "x\\y" },
        { "TARGET = st*r", "'./st*r'", "st*r1.0.0", "", "st*r" },
        // Backslashes before what tar would read as escapes.
        { "TARGET = \"a\\\\b\"", "'./a\\b'", "a\\b1.0.0", "", "a\\b" },
        { "TARGET = \"x\\\\ny\\\\101\"", "'./x\\ny\\101'", "x\\ny\\1011.0.0", "", "x\\ny\\101" },
        { "TARGET = p\nOBJECTS_DIR = \"x$(touch PWN)y\"", "./p", "p1.0.0", "xy", "p" },
        { "TARGET = p\nDESTDIR = \"d$(touch PWN)e\"", "'./d$(touch PWN)e/p'", "p1.0.0", "de", "p" },
        { "TARGET = p\nDESTDIR = \"d${touch PWN}e\"", "'./d${touch PWN}e/p'", "p1.0.0", "de", "p" },
    };
    int i = 0;
    // One case a call: a failed step ends its case only.
    auto check = [this](const Case &c, const std::string &dir) {
        makeDir(dir);
        makeFile(dir + "/main.cpp", mainSource);
        // A file a pattern in the target's name matches.
        makeFile(dir + "/stabr", "keep\n");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nSOURCES = main.cpp\ntarget.path = /inst\nINSTALLS += target\n"
                                         + c.project + "\n");
        const Output generated = cobbleIn(dir, "p.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        if (!c.strayName.empty()) {
            EXPECT_FALSE(exists(dir + "/" + c.strayName)) << "made by cobble";
        }
        const Output build = make(dir);
        ASSERT_EQ(build.status, 0) << build.text << file(dir + "/Makefile");
        EXPECT_EQ(sh(dir, c.program).text, "ran\n");
        // make reads a pattern in a rule's name as its own (no escape keeps
        // it from matching the bystander): only the commands are asked.
        if (c.program.find('*') == std::string::npos) {
            EXPECT_EQ(make(dir, "-q").status, 0) << file(dir + "/Makefile");
        }
        const Output install = make(dir, "install INSTALL_ROOT=root");
        EXPECT_EQ(install.status, 0) << install.text;
        EXPECT_EQ(sh(dir, "root/inst/" + testpaths::shellWord(c.installed)).text, "ran\n");
        const Output uninstall = make(dir, "uninstall INSTALL_ROOT=root");
        EXPECT_EQ(uninstall.status, 0) << uninstall.text;
        EXPECT_FALSE(exists(dir + "/root/inst/" + c.installed));
        const Output dist = make(dir, "dist");
        EXPECT_EQ(dist.status, 0) << dist.text << file(dir + "/Makefile");
        const std::string listed =
                sh(dir, "tar --quoting-style=literal -tzf ./" + testpaths::shellWord(c.distName + ".tar.gz")).text;
        EXPECT_NE(listed.find(c.distName + "/main.cpp\n"), std::string::npos) << listed;
        const Output clean = make(dir, "clean");
        EXPECT_EQ(clean.status, 0) << clean.text;
        EXPECT_EQ(clean.text.find("invalid option"), std::string::npos) << clean.text;
        const Output distclean = make(dir, "distclean");
        EXPECT_EQ(distclean.status, 0) << distclean.text;
        EXPECT_EQ(distclean.text.find("invalid option"), std::string::npos) << distclean.text;
        EXPECT_NE(sh(dir, c.program + " 2>/dev/null").text, "ran\n") << "left after distclean";
        EXPECT_EQ(file(dir + "/stabr"), "keep\n");
        if (!c.strayName.empty()) {
            EXPECT_FALSE(exists(dir + "/" + c.strayName));
        }
        EXPECT_FALSE(exists(dir + "/PWN"));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.project);
        check(c, "on" + std::to_string(i++));
    }
}

// The distribution of a subdirs tree whose sub-directories (and the
// tree's own directory) hold what sh acts on: each sub-make gets the
// directory to copy into as a word of its commands, so nothing runs and
// every file arrives, also a level further down.
TEST_F(MakeWords, SubdirsDistCarriesEveryName)
{
    const std::string top = "sdist/top dir;x";
    makeDir("sdist");
    makeDir(top);
    const std::vector<std::string> subs = { "s;touch PWN;t", "s p", "q'x", "n(e", "b`touch PWN`c", "d$x" };
    std::string subdirs;
    for (const std::string &name : subs) {
        makeDir(top + "/" + name);
        makeFile(top + "/" + name + "/main.cpp", mainSource);
        makeFile(top + "/" + name + "/" + name + ".pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n");
    }
    makeDir(top + "/nest");
    makeDir(top + "/nest/in;ner");
    makeFile(top + "/nest/in;ner/main.cpp", mainSource);
    makeFile(top + "/nest/in;ner/in;ner.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n");
    makeFile(top + "/nest/nest.pro", "TEMPLATE = subdirs\nSUBDIRS = \"in;ner\"\n");
    makeFile(top + "/names.txt", "s;touch PWN;t\ns p\nq'x\nn(e\nb`touch PWN`c\nd$x\nnest\n");
    makeFile(top + "/top.pro", "TEMPLATE = subdirs\nSUBDIRS = $$cat(names.txt, lines)\n");
    const Output generated = cobbleIn(top, "top.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const Output dist = make(top, "dist");
    EXPECT_EQ(dist.status, 0) << dist.text;
    const std::string listed = sh(top, "tar tzf top1.0.0.tar.gz").text;
    for (const std::string &name : subs)
        EXPECT_NE(listed.find("top1.0.0/" + name + "/main.cpp\n"), std::string::npos) << name << "\n" << listed;
    EXPECT_NE(listed.find("top1.0.0/nest/in;ner/main.cpp\n"), std::string::npos) << listed;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(at("sdist")))
        EXPECT_NE(entry.path().filename().string(), "PWN") << entry.path();
}

// A SUBDIRS entry whose makefile is the subdirs project's own (its own
// directory, or an entry that names no directory): it is left out with a
// warning, instead of a make that runs itself without end.
TEST_F(MakeWords, SubdirsNamingTheirOwnMakefile)
{
    int i = 0;
    // "@" stands for the project's directory.
    for (std::string entry : { ".", "../@", "./", "\"$$LITERAL_DOLLAR(X)\"" }) {
        SCOPED_TRACE(entry);
        const std::string dir = "self" + std::to_string(i++);
        unixmake::replaceAll(entry, "@", dir);
        makeDir(dir);
        makeDir(dir + "/sub");
        makeFile(dir + "/sub/main.cpp", mainSource);
        makeFile(dir + "/sub/sub.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n");
        makeFile(dir + "/" + dir + ".pro", std::string("TEMPLATE = subdirs\nSUBDIRS = ") + entry + " sub\n");
        const Output generated = cobbleIn(dir, dir + ".pro");
        EXPECT_EQ(generated.status, 0) << generated.text;
        EXPECT_NE(generated.text.find("its makefile is this project's own"), std::string::npos) << generated.text;
        const Output built = sh(dir, "ulimit -u 400; timeout 60 make");
        EXPECT_EQ(built.status, 0) << built.text;
        EXPECT_EQ(sh(dir, "./sub/p").text, "ran\n");
    }
}

// A sub-project in a directory named with "=", built apart: the subdirs
// makefile runs cobble on its project file by that name, which is the file,
// not an assignment.
TEST_F(MakeWords, SubdirsBuiltApartWithAnEqualsSign)
{
    makeDir("eq");
    makeDir("eq/src");
    makeDir("eq/src/a=b");
    makeDir("eq/build");
    makeFile("eq/src/a=b/main.cpp", mainSource);
    makeFile("eq/src/a=b/a=b.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n");
    makeFile("eq/src/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a=b\n");
    ASSERT_EQ(cobbleIn("eq/build", "../src/top.pro").status, 0);
    const Output built = make("eq/build");
    EXPECT_EQ(built.status, 0) << built.text;
    EXPECT_EQ(sh("eq/build", "./a=b/p").text, "ran\n");
    // An assignment on the command line is one still.
    makeFile("eq/src/v.pro", "TEMPLATE = app\nSOURCES = a=b/main.cpp\nmessage(V is $$V)\n");
    const Output assigned = cobbleIn("eq/build", "../src/v.pro V=w");
    EXPECT_NE(assigned.text.find("V is w"), std::string::npos) << assigned.text;
}

// A project whose requirements fail gets a makefile that only says so: the
// requirement's text is echoed as it is, none of it run by the shell or
// expanded by make.
TEST_F(MakeWords, FailedRequirementsAreEchoedAsText)
{
    makeDir("rq");
    makeFile("rq/p.pro", "TEMPLATE = app\nrequires(exists(\"a`touch PWN`$$LITERAL_DOLLAR(shell touch PWN)\\\\\\\"b\"))\n");
    ASSERT_EQ(cobbleIn("rq", "p.pro").status, 0);
    const Output said = make("rq");
    EXPECT_EQ(said.status, 0) << said.text << file("rq/Makefile");
    EXPECT_NE(said.text.find("Some of the required modules (exists(a`touch PWN`$(shell touch PWN)\\\"b)) are not "
                             "available."),
              std::string::npos)
            << said.text;
    EXPECT_FALSE(exists("rq/PWN"));
}

// Messages that quote a name never print its control characters raw: an
// INSTALLS wildcard's refused name and the pkg-config file's refusal name
// them with "\n".
TEST_F(MakeWords, MessagesWriteControlCharactersAsEscapes)
{
    makeDir("m");
    makeDir("m/doc");
    makeFile("m/doc/a\nforged line.txt", "x\n");
    makeFile("m/doc/b.txt", "x\n");
    makeFile("m/main.cpp", mainSource);
    makeFile("m/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\ndocs.files = doc/*.txt\ndocs.path = /d\n"
                        "INSTALLS += docs\n");
    const Output installs = cobbleIn("m", "p.pro");
    EXPECT_EQ(installs.status, 0) << installs.text;
    EXPECT_NE(installs.text.find("Leaving out doc/a\\nforged line.txt ("), std::string::npos) << installs.text;
    EXPECT_EQ(installs.text.find("\nforged line"), std::string::npos) << installs.text;

    makeDir("k\nforged");
    makeFile("k\nforged/a.cpp", "int a() { return 1; }\n");
    makeFile("k\nforged/l.pro", "TEMPLATE = lib\nTARGET = l\nCONFIG += create_pc\nSOURCES = a.cpp\n"
                                "COBBLE_PKGCONFIG_DESTDIR = pc\nCOBBLE_PKGCONFIG_PREFIX = $$PWD\n");
    const Output pc = cobbleIn("k\nforged", "l.pro");
    EXPECT_EQ(pc.status, 3) << pc.text;
    EXPECT_NE(pc.text.find("k\\nforged"), std::string::npos) << pc.text;
    EXPECT_EQ(pc.text.find("\nforged"), std::string::npos) << pc.text;
}

// Values refused in the Windows makefiles and the Xcode helpers too: a line
// feed in LIBS or DEFINES starts no line of theirs.
TEST_F(MakeWords, LineFeedsRefusedInOtherMakefiles)
{
    int i = 0;
    for (const char *spec : { "win32-g++", "win32-msvc", "darwin-xcode" }) {
        for (const char *assignment : { "LIBS += \"-lm$${NL}first:;touch PWN$${NL}X=\"\n",
                                        "DEFINES += \"X$${NL}first:;touch PWN$${NL}Y=\"\n" }) {
            SCOPED_TRACE(std::string(spec) + " " + assignment);
            const std::string dir = "w" + std::to_string(i++);
            makeDir(dir);
            makeFile(dir + "/main.cpp", mainSource);
            makeFile(dir + "/p.pro", std::string("TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n"
                                                 "NL = $$escape_expand(\\\\n)\n") + assignment);
            const Output generated = cobbleIn(dir, std::string("-spec ") + spec + " p.pro");
            EXPECT_EQ(generated.status, 3) << generated.text;
            EXPECT_NE(generated.text.find(at(dir) + "/p.pro:5: the value \""), std::string::npos) << generated.text;
            EXPECT_NE(generated.text.find("holds a line break"), std::string::npos) << generated.text;
            for (const auto &entry : std::filesystem::recursive_directory_iterator(at(dir))) {
                if (!entry.is_regular_file())
                    continue;
                const std::string text = filetest::readFile(entry.path().string());
                EXPECT_EQ(text.find("\nfirst:;touch PWN"), std::string::npos) << entry.path();
            }
        }
    }
}

// A refused run leaves the tree as it found it, whatever the spec: no new
// directory (the output's, the target's or the objects'), the old library
// meta file and makefile kept, written to a file or to standard output.
TEST_F(MakeWords, RefusedRunsLeaveTheTreeAsItWas)
{
    // Every entry below dir with its contents ("/" for a directory).
    auto snapshot = [this](const std::string &dir) {
        std::map<std::string, std::string> entries;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(at(dir))) {
            const std::string name = entry.path().lexically_relative(at(dir)).string();
            entries[name] = entry.is_directory() ? "/" : filetest::readFile(entry.path().string());
        }
        return entries;
    };
    const std::vector<std::string> refusals = {
        "DEFINES += \"X$${NL}first:;touch PWN$${NL}Y=\"",
        "DESTDIR = \"d$${NL}e\"",
        "OBJECTS_DIR = \"o$${NL}p\"",
        "DESTDIR = new dest\nLIBS += \"-lm$${NL}x\"",
    };
    int i = 0;
    for (const char *spec : { "linux-g++", "win32-g++", "win32-msvc" }) {
        for (const std::string &refusal : refusals) {
            for (const char *output : { "-o \"n w/s'b/Makefile\"", "-o Makefile", "-o -" }) {
                SCOPED_TRACE(std::string(spec) + " " + output + "\n" + refusal);
                const std::string dir = "rf" + std::to_string(i++);
                makeDir(dir);
                makeFile(dir + "/f.cpp", "int f() { return 1; }\n");
                makeFile(dir + "/l.pro", "TEMPLATE = lib\nCONFIG += create_prl staticlib\nTARGET = l\n"
                                         "SOURCES = f.cpp\nNL = $$escape_expand(\\\\n)\n" + refusal + "\n");
                makeFile(dir + "/libl.prl", "old meta file\n");
                makeFile(dir + "/l.prl", "old meta file\n");
                makeFile(dir + "/Makefile", "old makefile\n");
                const auto before = snapshot(dir);
                const Output generated = cobbleIn(dir, std::string("-spec ") + spec + " " + output + " l.pro >/dev/null");
                EXPECT_EQ(generated.status, 3) << generated.text;
                EXPECT_NE(generated.text.find("holds a line break"), std::string::npos) << generated.text;
                EXPECT_EQ(snapshot(dir), before);
            }
        }
    }
}

// Headers found in include directories holding ";", "|" or ":" are taken
// out of the compiler's rules, with the warning: make builds, twice, and
// headers elsewhere are still tracked.
TEST_F(MakeWords, IncludeDirectoriesTheDependencyRulesCannotCarry)
{
    int i = 0;
    // The compiler writes a blank of a name as "\ ": the whole word goes,
    // no piece of it stays behind as a name of its own.
    for (const char *dir : { "i;x", "i|x", "i:x", "a b;x", "a;b c", "l b:c d", "w x\\#y", "s;t\\#u v" }) {
        SCOPED_TRACE(dir);
        const std::string p = "inc" + std::to_string(i++);
        makeDir(p);
        makeDir(p + "/" + dir);
        makeFile(p + "/" + dir + "/h.h", "#define V 0\n");
        makeFile(p + "/g.h", "#define W 0\n");
        makeFile(p + "/main.cpp", "#include \"h.h\"\n#include \"g.h\"\nint main() { return V + W; }\n");
        makeFile(p + "/name.txt", std::string(dir) + "\n");
        makeFile(p + "/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nINCLUDEPATH += $$cat(name.txt, lines)\n");
        const Output generated = cobbleIn(p, "p.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        EXPECT_NE(generated.text.find(std::string("Leaving out ") + dir + " (header tracking)"), std::string::npos)
                << generated.text;
        const Output build = make(p);
        ASSERT_EQ(build.status, 0) << build.text;
        const Output again = make(p);
        EXPECT_EQ(again.status, 0) << again.text;
        EXPECT_EQ(again.text.find("g++"), std::string::npos) << again.text;
        // Everything older, the header newer: no clock is waited for.
        sh(p, "find . -exec touch -h -d 2000-01-01 {} + && touch g.h");
        EXPECT_EQ(make(p, "-q").status, 1);
    }
}

// Header tracking from a project directory with a blank, built apart, and
// of sources whose names sed or make read as their own: the dependency file
// is made, and once a header is touched make has work to do and makes the
// object again.
TEST_F(MakeWords, HeaderTrackingOfOddNames)
{
    struct Case
    {
        const char *projectDir; // below the case's tree, with "inc/i.h" in it
        const char *buildDir;   // below the case's tree
        const char *projectFile; // from the build directory
        const char *source;     // a name as the project file lists it, ".cpp" after it
        const char *objectsDir;
    };
    const Case cases[] = {
        { "sp ace", "sp ace/b", "../p.pro", "main", "" },
        { "sp ace", "sp ace/b", "../p.pro", "main", "o/" },
        { "sp ace", "b", "../sp ace/p.pro", "main", "" },
        { "My Projects", "My Projects/x/build", "../../p.pro", "main", "o/" },
        // What sed reads in the object's name, what the compiler escapes in
        // it, and "%", which make would read as a pattern rule's.
        { "src", "src", "p.pro", "a,b", "" },
        { "src", "src/b", "../p.pro", "a,b", "o/" },
        { "src", "b", "../src/p.pro", "g%h", "" },
        { "src", "src/b", "../p.pro", "g%h", "o/" },
        { "src", "src", "p.pro", "a.b", "o/" },
        { "src", "src/b", "../p.pro", "^a[b]*c", "o/" },
        { "src", "src", "p.pro", "a#b", "o/" },
        { "sp ace", "b", "../sp ace/p.pro", "a,b.c[d]*e^f#g%h", "o/" },
        { "src", "src/b", "../p.pro", "x^ [y]*", "o/" },
        { "src", "src/b", "../p.pro", "a b,c#d%e", "o/" },
        { "src", "src", "p.pro", "x%y/a b", "o/" },
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.projectDir) + " | " + c.buildDir + " | " + c.source + " | " + c.objectsDir);
        const std::string tree = "track" + std::to_string(i++);
        makeDir(tree);
        const std::string project = tree + "/" + c.projectDir;
        std::filesystem::create_directories(at(project + "/inc"));
        std::filesystem::create_directories(at(tree + "/" + c.buildDir));
        const std::string source = std::string(c.source) + ".cpp";
        std::filesystem::create_directories(std::filesystem::path(at(project + "/" + source)).parent_path());
        makeFile(project + "/inc/i.h", "#define V 0\n");
        makeFile(project + "/" + source, "#include \"i.h\"\nint main() { return V; }\n");
        makeFile(project + "/name.txt", source + "\n");
        makeFile(project + "/p.pro", std::string("TEMPLATE = app\nTARGET = p\nSOURCES = $$cat(name.txt, lines)\n"
                                                 "INCLUDEPATH += inc\nOBJECTS_DIR = \"")
                                             + c.objectsDir + "\"\n");
        const std::string build = tree + "/" + c.buildDir;
        const Output generated = cobbleIn(build, std::string("'") + c.projectFile + "'");
        ASSERT_EQ(generated.status, 0) << generated.text;
        EXPECT_EQ(generated.text.find("Leaving out"), std::string::npos) << generated.text;
        const Output built = make(build);
        ASSERT_EQ(built.status, 0) << built.text;
        EXPECT_EQ(built.text.find("error"), std::string::npos) << built.text;
        EXPECT_EQ(make(build, "-q").status, 0);
        // Everything made before the header, with no clock in between.
        ASSERT_EQ(sh(tree, "find . -exec touch -h -d 2000-01-01T00:00:00 {} + && touch " + std::string("'")
                           + c.projectDir + "/inc/i.h'").status, 0);
        EXPECT_EQ(make(build, "-q").status, 1);
        const Output again = make(build);
        EXPECT_EQ(again.status, 0) << again.text;
        EXPECT_NE(again.text.find(" -c "), std::string::npos) << again.text;
        EXPECT_EQ(make(build, "-q").status, 0);
    }
}

// An object directory holding "%" would make the dependency rules' targets
// patterns of two stems: it is left out of header tracking with the
// warning, and the project still builds.
TEST_F(MakeWords, PercentInTheObjectDirectoryLeftOutOfHeaderTracking)
{
    makeDir("pc");
    makeFile("pc/main.cpp", mainSource);
    makeFile("pc/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nOBJECTS_DIR = o%p/\n");
    const Output generated = cobbleIn("pc", "p.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    EXPECT_NE(generated.text.find("Leaving out o%p/ (header tracking)"), std::string::npos) << generated.text;
    const Output built = make("pc");
    EXPECT_EQ(built.status, 0) << built.text;
    EXPECT_EQ(make("pc", "-q").status, 0);
}

// An Xcode project named with "%": the helper's regeneration rule is no
// pattern rule, and its default goal, so the phase regenerates the project.
TEST_F(MakeWords, PercentInAnXcodeTarget)
{
    makeDir("x");
    makeFile("x/main.cpp", mainSource);
    makeFile("x/p.pro", "TEMPLATE = app\nTARGET = \"50%\"\nSOURCES = main.cpp\n");
    ASSERT_EQ(cobbleIn("x", "-spec darwin-xcode p.pro").status, 0);
    sh("x", "find . -exec touch -h -d 2000-01-01 {} + && touch p.pro");
    const Output phase = make("x", "-f 50%.xcodeproj/vela_makecobble.mak");
    EXPECT_EQ(phase.status, 0) << phase.text;
    EXPECT_NE(phase.text.find("regenerated"), std::string::npos) << phase.text;
}

// A project's directory named with what make reads as a reference ("$(X)",
// "${X}", "$$"): the install commands name its files as they are.
TEST_F(MakeWords, MakeReferencesInTheProjectDirectory)
{
    int i = 0;
    for (const char *name : { "a$(X)b", "a${X}b", "a$$b" }) {
        SCOPED_TRACE(name);
        const std::string dir = "ref" + std::to_string(i++) + "/" + name;
        makeDir("ref" + std::to_string(i - 1));
        makeDir(dir);
        makeFile(dir + "/main.cpp", mainSource);
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\ntarget.path = /inst\n"
                                 "doc.files = main.cpp\ndoc.path = /doc\nINSTALLS += target doc\n");
        ASSERT_EQ(cobbleIn(dir, "p.pro").status, 0);
        ASSERT_EQ(make(dir).status, 0);
        const Output install = make(dir, "install INSTALL_ROOT=root");
        EXPECT_EQ(install.status, 0) << install.text;
        EXPECT_TRUE(exists(dir + "/root/doc/main.cpp"));
        EXPECT_TRUE(exists(dir + "/root/inst/p"));
        EXPECT_EQ(make(dir, "uninstall INSTALL_ROOT=root").status, 0);
        EXPECT_FALSE(exists(dir + "/root/doc/main.cpp"));
        const Output dist = make(dir, "dist");
        EXPECT_EQ(dist.status, 0) << dist.text;
        EXPECT_EQ(make(dir, "distclean").status, 0);
    }
}

// The same directories with the build apart, beside them: the makefile
// names the sources and the project relatively, through the directory, and
// make reads those names as they are too (it builds, finds nothing more to
// do, regenerates nothing, installs and distributes).
TEST_F(MakeWords, MakeReferencesInTheProjectDirectoryBuiltApart)
{
    ::setenv("X", "elsewhere", 1);
    int i = 0;
    for (const char *name : { "a$(X)b", "a${X}b", "a$$b" }) {
        SCOPED_TRACE(name);
        const std::string top = "apart" + std::to_string(i++);
        const std::string dir = top + "/" + name;
        makeDir(top);
        makeDir(dir);
        makeDir(top + "/build");
        makeFile(dir + "/main.cpp", mainSource);
        makeFile(dir + "/h.h", "\n");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nHEADERS = h.h\n"
                                 "INCLUDEPATH += .\ntarget.path = /inst\nINSTALLS += target\n"
                                 "doc.files = h.h\ndoc.path = $$PWD/doc\nINSTALLS += doc\n");
        const std::string build = top + "/build";
        const Output generated = cobbleIn(build, testpaths::shellWord(std::string("../") + name + "/p.pro"));
        ASSERT_EQ(generated.status, 0) << generated.text;
        const Output built = make(build);
        ASSERT_EQ(built.status, 0) << built.text << file(build + "/Makefile");
        EXPECT_EQ(sh(build, "./p").text, "ran\n");
        EXPECT_EQ(make(build, "-q").status, 0) << file(build + "/Makefile");
        const Output again = make(build);
        EXPECT_EQ(again.text.find("cobble"), std::string::npos) << again.text;
        const Output install = make(build, "install INSTALL_ROOT=root");
        EXPECT_EQ(install.status, 0) << install.text;
        EXPECT_TRUE(exists(build + "/root/inst/p"));
        // An install path below the project's directory, by its name.
        EXPECT_TRUE(exists(build + "/root" + at(dir) + "/doc/h.h")) << install.text;
        const Output dist = make(build, "dist");
        EXPECT_EQ(dist.status, 0) << dist.text;
        const std::string listed = sh(build, "tar tzf p1.0.0.tar.gz").text;
        EXPECT_NE(listed.find("p1.0.0/main.cpp"), std::string::npos) << listed;
        EXPECT_NE(listed.find("p1.0.0/h.h"), std::string::npos) << listed;
        EXPECT_EQ(make(build, "distclean").status, 0);
        EXPECT_FALSE(exists(build + "/Makefile"));
    }
    ::unsetenv("X");
}

} // namespace
