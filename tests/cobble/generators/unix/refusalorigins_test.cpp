// A value of the project's that a build file cannot carry is refused with a
// message that names where the project wrote it, "file:line:", as every
// other evaluation error does, and which file is not written. Real runs of
// the built cobble, one per place a value is refused: the Unix, MinGW and
// NMake makefiles, the Xcode project and its helper makefile, the library
// meta files.
#include "unixmakefiletestutil.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using unixmake::Output;

class RefusalOrigins : public unixmake::UnixMakefileTest
{
};

struct Case
{
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // the first is the project
    std::string arguments;                                    // before the project's name
    // Lines the run must print, "@D@" standing for the case's directory.
    std::vector<std::string> lines;
    const char *absent = nullptr; // a file the refused run must not write
};

const char app[] = "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nNL = $$escape_expand(\\\\n)\n";
const char lib[] = "TEMPLATE = lib\nTARGET = l\nSOURCES = main.cpp\nNL = $$escape_expand(\\\\n)\n";
const char pwn[] = "\"-lm$${NL}pwn:;touch PWN$${NL}X=\"";
const char shownPwn[] = "\"-lm\\npwn:;touch PWN\\nX=\"";

std::string refusal(const std::string &where, const std::string &value, const std::string &file)
{
    return where + ": the value " + value + " holds a line break, which " + file
            + " cannot carry there; the file is not written";
}

std::vector<Case> cases()
{
    const std::string atLibs = "@D@/p.pro:5";
    return {
        // The line of LIBS, not the one of NL that the line break came from.
        { "LIBS through NL", { { "p.pro", std::string(app) + "LIBS += " + pwn + "\n" } }, "",
          { refusal(atLibs, shownPwn, "@D@/Makefile"), "Unable to generate makefile for: p.pro" }, "Makefile" },
        // Where the text was made, not where a later line copied it.
        { "a value copied",
          { { "p.pro", std::string(app) + "L = " + pwn + "\nLIBS += $$L\nCOPY = $$LIBS\n" } }, "",
          { refusal(atLibs, shownPwn, "@D@/Makefile") } },
        // The value as the makefile holds it, "-D" before it.
        { "DEFINES in an included file",
          { { "p.pro", std::string(app) + "include(more.pri)\n" },
            { "more.pri", "# settings\nDEFINES += \"X$${NL}pwn:;touch PWN$${NL}Y=\"\n" } },
          "", { refusal("@D@/more.pri:2", "\"-DX\\npwn:;touch PWN\\nY=\"", "@D@/Makefile") } },
        { "TARGET from a function",
          { { "p.pro", std::string(app) + "defineReplace(named) {\n    return(t$${NL}u)\n}\n"
                                          "\nTARGET = $$named()\n" } },
          "", { "@D@/p.pro:9: the value \"t\\nu\" holds a line break" } },
        { "a recipe",
          { { "p.pro", std::string(app) + "x.commands = echo$${NL}first:;touch PWN\nCOBBLE_EXTRA_TARGETS += x\n" } },
          "", { refusal(atLibs, "\"echo\\nfirst:;touch PWN\"", "@D@/Makefile") } },
        { "a value of the command line",
          { { "p.pro", app } }, "'NL = $$escape_expand(\\\\n)' 'LIBS += -lm$${NL}x'",
          { refusal("(command line)", "\"-lm\\nx\"", "@D@/Makefile") } },
        // The makefile's value is not the one written ("-l" taken away):
        // the line that made the text around the line breaks is named.
        { "standard output", { { "p.pro", std::string(app) + "LIBS += " + pwn + "\n" } }, "-o -",
          { refusal(atLibs, shownPwn, "the build file") } },
        { "MinGW", { { "p.pro", std::string(app) + "LIBS += " + pwn + "\n" } }, "-spec win32-g++",
          { refusal(atLibs, "\"m\\npwn:;touch PWN\\nX=\"", "@D@/Makefile") }, "Makefile" },
        { "NMake", { { "p.pro", std::string(app) + "DEFINES += \"X$${NL}Y\"\n" } }, "-spec win32-msvc",
          { "@D@/p.pro:5: the value \"-DX\\nY\" holds a line break, which @D@/Makefile" } },
        { "Xcode project", { { "p.pro", std::string(app) + "LIBS += " + pwn + "\n" } }, "-spec darwin-xcode",
          { atLibs + ": the value \"-lm\\npwn:;touch PWN\\nX=\" holds a line break, which "
                     "@D@/p.xcodeproj/project.pbxproj cannot carry there" } },
        { "Xcode helper makefile",
          { { "p.pro", std::string(app) + "DEFINES += \"X$${NL}pwn:;touch PWN$${NL}Y=\"\n" } }, "-spec darwin-xcode",
          { refusal(atLibs, "\"-DX\\npwn:;touch PWN\\nY=\"", "@D@/p.xcodeproj/vela_preprocess.mak") } },
        { "library meta file",
          { { "p.pro", std::string(lib) + "CONFIG += staticlib create_prl\n"
                                          "VERSION = 1.0$$escape_expand(\\\\n)system(touch${IFS}PWNED)\n" } },
          "", { refusal("@D@/p.pro:6", "\"1.0\\nsystem(touch${IFS}PWNED)\"", "libl.prl") }, "libl.prl" },
        { "pkg-config file",
          { { "p.pro", std::string(lib) + "CONFIG += create_prl create_pc\n"
                                          "COBBLE_PKGCONFIG_DESCRIPTION = \"x$${NL}Cflags: -include /etc/hostname\"\n" } },
          "", { "@D@/p.pro:6: the description holds a line break, which l.pc cannot carry; the file is not written" },
          "l.pc" },
        { "libtool archive",
          { { "p.pro", std::string(lib) + "CONFIG += create_prl create_libtool\nTARGET = $$escape_expand(foo\\\\nid;)\n" } },
          "", { "@D@/p.pro:6: the library's name holds a line break, which libfoo\\nid;.la cannot carry; the file is "
                         "not written" } },
        // A double quote, which cmd.exe cannot carry in a name.
        { "a double quote for cmd.exe",
          { { "p.pro", "TEMPLATE = app\nSOURCES = main.cpp\n\nTARGET = \"a\\\";touch PWN;\\\"b\"\n" } },
          "-spec win32-g++",
          { "@D@/p.pro:4: the value \"a\";touch PWN;\"b\" holds a double quote, which @D@/Makefile cannot carry "
            "there; the file is not written" } },
        { "a tab in a target",
          { { "p.pro", "TEMPLATE = app\nSOURCES = main.cpp\nTAB = $$escape_expand(\\\\t)\nTARGET = \"t$${TAB}x\"\n" } },
          "", { "@D@/p.pro:4: the value \"t\\tx\" holds a tab" } },
    };
}

TEST_F(RefusalOrigins, RefusalsNameTheProjectLine)
{
    int i = 0;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string dir = "c" + std::to_string(i++);
        makeDir(dir);
        makeFile(dir + "/main.cpp", "int main() { return 0; }\n");
        for (const auto &[name, text] : c.files)
            makeFile(dir + "/" + name, text);
        const Output r = cobble(dir, c.arguments + " p.pro");
        EXPECT_EQ(r.status, 3) << r.text;
        for (std::string line : c.lines) {
            unixmake::replaceAll(line, "@D@", at(dir));
            EXPECT_NE(("\n" + r.text).find("\n" + line), std::string::npos) << line << "\n" << r.text;
        }
        if (c.absent) {
            EXPECT_FALSE(std::filesystem::exists(at(dir + "/" + c.absent)));
        }
        EXPECT_EQ(r.text.find("\npwn:"), std::string::npos) << r.text;
    }
}

// What is not a value written on a line: the project file's own name, a
// line break typed on the command line, a directory named on the command
// line. They are named through escapes, never printed raw.
TEST_F(RefusalOrigins, NamesWithoutALineAreEscaped)
{
    makeDir("d");
    makeFile("d/main.cpp", "int main() { return 0; }\n");
    makeFile("d/a\nb.pro", app);
    const Output named = cobble("d", "\"$(printf 'a\\nb.pro')\"");
    EXPECT_EQ(named.status, 3) << named.text;
    EXPECT_NE(named.text.find(at("d") + "/a\\nb.pro: the project file's name holds a line break, which " + at("d")
                              + "/Makefile cannot carry; the file is not written\n"),
              std::string::npos)
            << named.text;
    EXPECT_NE(named.text.find("Unable to generate makefile for: a\\nb.pro\n"), std::string::npos) << named.text;

    makeFile("d/p.pro", app);
    const Output typed = cobble("d", "\"$(printf 'DEFINES += a\\nDEFINES += b')\" p.pro");
    EXPECT_EQ(typed.status, 3) << typed.text;
    EXPECT_NE(typed.text.find("(command line): the command line holds a line break, which " + at("d")
                              + "/Makefile cannot carry; the file is not written\n"),
              std::string::npos)
            << typed.text;

    makeDir("k\nforged");
    makeFile("k\nforged/main.cpp", "int main() { return 0; }\n");
    makeFile("k\nforged/p.pro", std::string(app) + "LIBS += " + pwn + "\n");
    const Output directory = cobble("", "\"$(printf 'k\\nforged/p.pro')\"");
    EXPECT_EQ(directory.status, 3) << directory.text;
    EXPECT_NE(directory.text.find("\nUnable to generate makefile for: k\\nforged/p.pro\n"), std::string::npos)
            << directory.text;
    EXPECT_EQ(directory.text.find("\nforged"), std::string::npos) << directory.text;
}

} // namespace

namespace {

// A solution reads its sub-projects one after the other: a value refused
// after that is never named by the last one read (here b.pro, which wrote
// nothing refused).
TEST_F(RefusalOrigins, ALaterSubProjectIsNotNamed)
{
    makeDir("s");
    makeDir("s/a");
    makeDir("s/b");
    makeFile("s/s.pro", "TEMPLATE = subdirs\nSUBDIRS = a b\n");
    makeFile("s/a/a.pro", "TEMPLATE = app\nSOURCES = m.cpp\n\nTARGET = \"q\\\"x\"\n");
    makeFile("s/b/b.pro", "TEMPLATE = app\nSOURCES = m.cpp\n");
    makeFile("s/a/m.cpp", "int main() { return 0; }\n");
    makeFile("s/b/m.cpp", "int main() { return 0; }\n");
    const Output r = cobble("s", "-spec win32-msvc -tp vc -r s.pro");
    EXPECT_EQ(r.status, 3) << r.text;
    EXPECT_NE(r.text.find(": the value \"q\"x\" holds a double quote, which " + at("s") + "/s.sln cannot carry"),
              std::string::npos)
            << r.text;
    EXPECT_EQ(r.text.find("b.pro:"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("b.pro: the value"), std::string::npos) << r.text;
}

} // namespace
