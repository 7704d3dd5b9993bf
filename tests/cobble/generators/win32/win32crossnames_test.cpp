// Hostile names in every role of a program's project through the cross
// variant of win32-g++, whose makefiles run their commands in a POSIX
// shell: GNU make builds, archives and installs each project, and no name
// runs a command (each that could would leave a file "PWN").
#include "win32crosstest.h"

#include "library/cobbleevaluator.h"

#include <vector>

namespace {

// The name as the project file writes it, so that it reads back unchanged.
std::string inProject(const std::string &name)
{
    const ZvByteArray quoted =
            CobbleEvaluator::quoteForProjectFile(ProString(ZvString::fromLatin1(name.data(), int(name.size()))))
                    .toLatin1();
    return std::string(quoted.constData(), size_t(quoted.size()));
}

// The names: each of the shell's ways to run a command or expand a text,
// and the units that split words or quote. ("$$" and "$(NAME)" are make's
// own in a name, and a "$(" is an environment reference to path fixing.)
const std::vector<std::string> &hostileNames()
{
    static const std::vector<std::string> names = {
        "b`touch PWN`c", "b$(touch PWN)c", "b;touch PWN;c", "b&touch PWN&c", "b|touch PWN|c", "b>PWN",
        "b'touch PWN'c", "b\"touch PWN\"c", "b$HOME c",      "b[bracket]",    "b blank",       "b+plus",
        "b#hash",        "b^caret",        "b(paren)",      "b!bang",        "b*star",        "b?mark",
        "b=equals",      "b~tilde",        "b@at",          "caf\xc3\xa9",   "b,comma",       "b{brace}",
        "b%cent%",
    };
    return names;
}

class Win32CrossNames : public win32cross::CrossTest
{
protected:
    // Whether a file "PWN" is anywhere below the scratch root.
    bool marked()
    {
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().filename() == "PWN")
                return true;
        }
        return false;
    }
};

// One project a name, the name in six roles: the target, its directory, the
// object directory, a source, a header, a file of the dist archive, and an
// include directory and the install directories besides.
TEST_F(Win32CrossNames, NamesInEveryRoleBuildArchiveAndInstall)
{
    writeSpec();
    int made = 0;
    for (const std::string &name : hostileNames()) {
        const std::string dir = "n" + std::to_string(made++);
        makeDir(dir);
        makeDir(dir + "/i" + name);
        makeFile(dir + "/i" + name + "/inc.h", "inline int one() { return 1; }\n");
        makeFile(dir + "/s" + name + ".cpp", "#include \"inc.h\"\nint main() { return one() - 1; }\n");
        makeFile(dir + "/h" + name + ".h", "");
        makeFile(dir + "/f" + name + ".txt", "");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = " + inProject("t" + name) + "\nDESTDIR = "
                                         + inProject("d" + name) + "\nOBJECTS_DIR = " + inProject("o" + name)
                                         + "\nSOURCES = " + inProject("s" + name + ".cpp")
                                         + "\nHEADERS = " + inProject("h" + name + ".h")
                                         + "\nDISTFILES = " + inProject("f" + name + ".txt")
                                         + "\nINCLUDEPATH += " + inProject("i" + name)
                                         + "\ntarget.path = " + inProject("/bin" + name)
                                         + "\nheaders.files = " + inProject("h" + name + ".h")
                                         + "\nheaders.path = " + inProject("/inc" + name)
                                         + "\nINSTALLS += target headers\n");
        const unixmake::Output generated = cobble(dir, "-spec " + crossSpec() + " p.pro");
        ASSERT_EQ(generated.status, 0) << name << "\n" << generated.text;
        const std::string makefile = filetest::readFile(at(dir + "/Makefile"));
        // A source or directory holding "$(" is left out or made by
        // another name: such a build may fail, but runs no command either.
        const bool carried = name.find("$(") == std::string::npos;
        const unixmake::Output built = run(dir, "make");
        if (!carried) {
            run(dir, "make dist; make install INSTALL_ROOT='" + at(dir + "/root") + "'; make distclean");
            EXPECT_FALSE(marked()) << name << "\n" << built.text;
            continue;
        }
        EXPECT_EQ(built.status, 0) << name << "\n" << built.text << makefile;
        EXPECT_TRUE(std::filesystem::exists(at(dir + "/d" + name + "/t" + name + ".exe"))) << name << built.text;
        const unixmake::Output archived = run(dir, "make dist");
        EXPECT_EQ(archived.status, 0) << name << "\n" << archived.text;
        const unixmake::Output installed = run(dir, "make install INSTALL_ROOT='" + at(dir + "/root") + "'");
        EXPECT_EQ(installed.status, 0) << name << "\n" << installed.text;
        EXPECT_TRUE(std::filesystem::exists(at(dir + "/root/bin" + name + "/t" + name + ".exe")))
                << name << installed.text;
        EXPECT_TRUE(std::filesystem::exists(at(dir + "/root/inc" + name + "/h" + name + ".h")))
                << name << installed.text;
        if (name == "b blank") {
            // A program of such a name runs.
            const unixmake::Output ran = underWine(dir + "/d" + name, "'t" + name + ".exe'");
            if (ran.status != -1) {
                EXPECT_EQ(ran.status, 0) << ran.text;
            }
        }
        const unixmake::Output cleaned = run(dir, "make distclean");
        EXPECT_EQ(cleaned.status, 0) << name << "\n" << cleaned.text;
        EXPECT_FALSE(std::filesystem::exists(at(dir + "/d" + name + "/t" + name + ".exe"))) << name << cleaned.text;
        EXPECT_FALSE(marked()) << name << "\n" << built.text << archived.text << installed.text << cleaned.text;
        if (marked())
            break;
    }
}

// The target, its directory and the object directory named like options as
// the whole values: under sh the commands take them as ./-…, so install,
// clean and distclean work on them.
TEST_F(Win32CrossNames, NamesLikeOptionsAsWholeValues)
{
    writeSpec();
    makeDir("opt");
    makeFile("opt/main.cpp", "int main() { return 0; }\n");
    makeFile("opt/p.pro", "TEMPLATE = app\nTARGET = -dash\nDESTDIR = -d\nOBJECTS_DIR = -o\nSOURCES = main.cpp\n"
                          "target.path = /bin\nINSTALLS += target\n");
    const unixmake::Output generated = cobble("opt", "-spec " + crossSpec() + " p.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const unixmake::Output built = run("opt", "make");
    ASSERT_EQ(built.status, 0) << built.text;
    EXPECT_TRUE(std::filesystem::exists(at("opt/-d/-dash.exe")));
    const unixmake::Output installed = run("opt", "make install INSTALL_ROOT='" + at("opt/root") + "'");
    EXPECT_EQ(installed.status, 0) << installed.text;
    EXPECT_TRUE(std::filesystem::exists(at("opt/root/bin/-dash.exe"))) << installed.text;
    const unixmake::Output cleaned = run("opt", "make clean");
    EXPECT_EQ(cleaned.text.find("invalid option"), std::string::npos) << cleaned.text;
    EXPECT_FALSE(std::filesystem::exists(at("opt/-o/main.o")));
    const unixmake::Output distcleaned = run("opt", "make distclean");
    EXPECT_EQ(distcleaned.text.find("invalid option"), std::string::npos) << distcleaned.text;
    EXPECT_FALSE(std::filesystem::exists(at("opt/-d/-dash.exe")));
}

} // namespace
