// Real builds with the MinGW cross tools from what the built cobble writes:
// a "subdirs" tree of a static library (through an object script), a DLL
// (version, module-definition file, copy beside the program) and a program
// with an icon and a precompiled header that links both through their
// library meta files. The program runs under wine when it is installed.
// Skipped when the cross compiler is missing.
#include "win32crosstest.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// A 1x1 icon: the directory, one entry and a 32-bit bitmap with its mask.
std::string tinyIcon()
{
    auto u16 = [](std::string &s, unsigned v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    };
    auto u32 = [&](std::string &s, unsigned v) {
        u16(s, v & 0xffff);
        u16(s, v >> 16);
    };
    std::string s;
    u16(s, 0);
    u16(s, 1);
    u16(s, 1);
    s += char(1);
    s += char(1);
    s += char(0);
    s += char(0);
    u16(s, 1);
    u16(s, 32);
    u32(s, 48);
    u32(s, 22);
    u32(s, 40);
    u32(s, 1);
    u32(s, 2);
    u16(s, 1);
    u16(s, 32);
    u32(s, 0);
    u32(s, 8);
    for (int i = 0; i < 4; ++i)
        u32(s, 0);
    u32(s, 0xff0000ffu);
    u32(s, 0);
    return s;
}

class Win32CrossBuild : public win32cross::CrossTest
{
protected:
    void writeTree()
    {
        makeDir("src");
        makeFile("src/src.pro", "TEMPLATE = subdirs\nSUBDIRS = stat dll app\napp.depends = stat dll\n");
        makeDir("src/stat");
        makeFile("src/stat/stat.pro", "TEMPLATE = lib\nCONFIG += staticlib create_prl\nTARGET = stat\n"
                                      "SOURCES = s1.cpp s2.cpp s3.cpp\nCOBBLE_LINK_OBJECT_MAX = 2\n");
        for (int i = 1; i <= 3; ++i)
            makeFile("src/stat/s" + std::to_string(i) + ".cpp",
                     "int s" + std::to_string(i) + "() { return " + std::to_string(i) + "; }\n");
        makeDir("src/dll");
        makeFile("src/dll/dll.pro", "TEMPLATE = lib\nTARGET = greet\nVERSION = 1.2.3\nCONFIG += create_prl\n"
                                    "DEF_FILE = greet.def\nDLLDESTDIR = ../app\nSOURCES = greet.cpp\n"
                                    "target.path = /lib\ndlltarget.path = /bin\nINSTALLS += target dlltarget\n");
        makeFile("src/dll/greet.cpp", "const char *greeting() { return \"hello from the library\"; }\n");
        makeFile("src/dll/greet.def", "EXPORTS\n    _Z8greetingv\n");
        makeDir("src/app");
        makeFile("src/app/app.pro", "TEMPLATE = app\nTARGET = hello\nVERSION = 3.4\n"
                                    "CONFIG += link_prl precompile_header\nPRECOMPILED_HEADER = pch.h\n"
                                    "SOURCES = main.cpp\nRC_ICONS = app.ico\n"
                                    "LIBS += -L../stat -lstat -L../dll -lgreet\n"
                                    "target.path = /bin\nINSTALLS += target\n");
        makeFile("src/app/pch.h", "#include <cstdio>\n");
        makeFile("src/app/main.cpp", "#include <cstdio>\nconst char *greeting();\nint s1();\nint s2();\nint s3();\n"
                                     "int main() { std::printf(\"%s %d\\n\", greeting(), s1() + s2() + s3()); }\n");
        filetest::writeFile(at("src/app/app.ico"), tinyIcon());
    }
};

TEST_F(Win32CrossBuild, SubdirsTreeBuildsRunsInstallsAndCleans)
{
    writeSpec();
    writeTree();
    const std::set<std::string> initial = entries("src");

    const unixmake::Output generated = cobble("src", "-r -spec " + at("mkspecs/win32-cross") + " src.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const unixmake::Output built = run("src", "make -j8");
    ASSERT_EQ(built.status, 0) << built.text;

    // The archive came from its object script and holds every object.
    EXPECT_TRUE(std::filesystem::exists(at("src/stat/object_script.libstat")));
    const unixmake::Output members = run("src/stat", "x86_64-w64-mingw32-ar t libstat.a");
    EXPECT_EQ(members.text, "s1.o\ns2.o\ns3.o\n");

    // What file and objdump say of the program and the DLL.
    EXPECT_NE(run("src", "file app/hello.exe").text.find("PE32+ executable (console) x86-64"), std::string::npos);
    EXPECT_NE(run("src", "file dll/greet1.dll").text.find("PE32+ executable (DLL)"), std::string::npos);
    EXPECT_NE(run("src", "x86_64-w64-mingw32-objdump -p dll/greet1.dll").text.find("] _Z8greetingv"),
              std::string::npos);
    EXPECT_NE(run("src", "x86_64-w64-mingw32-objdump -p app/hello.exe").text.find("DLL Name: greet1.dll"),
              std::string::npos);
    // The generated resource scripts carry the versions.
    const std::string dllStrings = run("src", "strings -el dll/greet1.dll").text;
    EXPECT_NE(dllStrings.find("FileVersion\n1.2.3.0\n"), std::string::npos) << dllStrings;
    EXPECT_NE(dllStrings.find("OriginalFilename\ngreet1.dll\n"), std::string::npos);
    EXPECT_NE(run("src", "strings -el app/hello.exe").text.find("FileVersion\n3.4.0.0\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(at("src/app/greet1.dll")));

    // The program reads its precompiled header; touching the header makes
    // it again and then the object.
    const unixmake::Output marked = run("src/app", "touch main.cpp && make CXX='x86_64-w64-mingw32-g++ -H' main.o");
    EXPECT_EQ(marked.status, 0) << marked.text;
    EXPECT_NE(marked.text.find("! ./pch.h.gch/c++"), std::string::npos) << marked.text;
    const unixmake::Output rebuilt = run("src/app", "touch pch.h && make");
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.text;
    const size_t header = rebuilt.text.find("-o pch.h.gch/c++ pch.h");
    const size_t object = rebuilt.text.find("-o main.o main.cpp");
    EXPECT_NE(header, std::string::npos) << rebuilt.text;
    EXPECT_NE(object, std::string::npos) << rebuilt.text;
    EXPECT_LT(header, object);

    const unixmake::Output ran = underWine("src/app", "hello.exe");
    if (ran.status != -1) {
        EXPECT_EQ(ran.status, 0) << ran.text;
        EXPECT_NE(ran.text.find("hello from the library 6"), std::string::npos) << ran.text;
    }

    // Install and uninstall under an install root leave nothing behind.
    makeDir("root");
    const unixmake::Output installed = run("src", "make install INSTALL_ROOT='" + at("root") + "'");
    EXPECT_EQ(installed.status, 0) << installed.text;
    const std::set<std::string> placed = entries("root");
    for (const char *file : { "bin/hello.exe", "bin/greet1.dll", "lib/libgreet1.a", "lib/greet1.dll" })
        EXPECT_TRUE(placed.count(file)) << file;
    const unixmake::Output removed = run("src", "make uninstall INSTALL_ROOT='" + at("root") + "'");
    EXPECT_EQ(removed.status, 0) << removed.text;
    EXPECT_EQ(entries("root"), std::set<std::string>());

    // distclean takes back all the build wrote, the copy of the DLL beside
    // the program and the emptied header directory too.
    const unixmake::Output cleaned = run("src", "make clean && make distclean");
    EXPECT_EQ(cleaned.status, 0) << cleaned.text;
    EXPECT_EQ(entries("src"), initial);
}

// Sub-projects under a directory with a non-ASCII name, and with such names
// themselves (SUBDIRS = ü, s.subdir = dö): every dialect's subdirs makefile
// names them in the bytes the file system holds (UTF-8), so the Unix and
// the MinGW makefiles build them under make and the NMake one names files
// that exist.
TEST_F(Win32CrossBuild, SubdirsUnderANonAsciiDirectoryInEveryDialect)
{
    writeSpec();
    const struct
    {
        const char *name;
        std::string spec;
        const char *program; // built in each sub-project, or empty: not run
    } dialects[] = {
        { "unix", "", "p" },
        { "mingw", "-spec " + crossSpec(), "p.exe" },
        { "nmake", "-spec win32-msvc", "" },
    };
    for (const auto &d : dialects) {
        SCOPED_TRACE(d.name);
        std::filesystem::remove_all(at("\xc3\xa9"));
        makeDir("\xc3\xa9");
        makeFile("\xc3\xa9/top.pro", "TEMPLATE = subdirs\nSUBDIRS = sub \xc3\xbc s\ns.subdir = d\xc3\xb6\n");
        for (const char *sub : { "sub", "\xc3\xbc", "d\xc3\xb6" }) {
            const std::string dir = std::string("\xc3\xa9/") + sub;
            makeDir(dir);
            makeFile(dir + "/" + sub + ".pro",
                     "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n");
            makeFile(dir + "/main.cpp", "int main() { return 0; }\n");
        }
        const unixmake::Output generated = cobble("\xc3\xa9", d.spec + " top.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        const std::string makefile = filetest::readFile(at("\xc3\xa9/Makefile"));
        // No name went out one byte a unit (Latin-1).
        for (const char *latin1 : { "\xe9", "\xfc", "\xf6" })
            EXPECT_EQ(makefile.find(std::string(latin1) + "/"), std::string::npos) << makefile;
        if (*d.program) {
            const unixmake::Output built = run("\xc3\xa9", "timeout 300 make");
            ASSERT_EQ(built.status, 0) << built.text;
            for (const char *sub : { "sub", "\xc3\xbc", "d\xc3\xb6" })
                EXPECT_TRUE(std::filesystem::exists(at(std::string("\xc3\xa9/") + sub + "/" + d.program))) << sub;
        } else {
            for (const char *sub : { "sub", "\xc3\xbc", "d\xc3\xb6" })
                EXPECT_NE(makefile.find(std::string("\xc3\xa9\\") + sub + "\\" + sub + ".pro"), std::string::npos)
                        << sub << "\n" << makefile;
        }
    }
}

// Built apart from the sources (b/x beside src): the header an include
// directory holds is a prerequisite of the object, so touching it builds
// again, and windres finds the resource script's include through
// RC_INCLUDEPATH named from the build directory. NMake's makefile names
// the same header and directory.
TEST_F(Win32CrossBuild, BuiltApartKeepsHeadersAndResourcePaths)
{
    writeSpec();
    makeDir("src");
    makeDir("src/inc");
    makeDir("src/res");
    makeFile("src/main.cpp", "#include \"v.h\"\nint main() { return V; }\n");
    makeFile("src/inc/v.h", "#define V 0\n");
    makeFile("src/app.rc", "#include \"r.h\"\n1 VERSIONINFO FILEVERSION R_VERSION\nBEGIN\nEND\n");
    makeFile("src/res/r.h", "#define R_VERSION 1,2,3,4\n");
    makeFile("src/t.pro", "TEMPLATE = app\nTARGET = t\nSOURCES = main.cpp\nINCLUDEPATH = inc\nRC_FILE = app.rc\n"
                          "RC_INCLUDEPATH = res\n");
    makeDir("b");
    makeDir("b/x");
    const unixmake::Output generated = cobble("b/x", "-spec " + crossSpec() + " ../../src/t.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const std::string makefile = filetest::readFile(at("b/x/Makefile"));
    EXPECT_NE(makefile.find("main.o: ../../src/main.cpp ../../src/inc/v.h"), std::string::npos) << makefile;
    const unixmake::Output built = run("b/x", "make");
    ASSERT_EQ(built.status, 0) << built.text;
    EXPECT_TRUE(std::filesystem::exists(at("b/x/t.exe")));
    EXPECT_EQ(run("b/x", "make -q").status, 0);
    run("src", "sleep 1 && touch inc/v.h");
    EXPECT_EQ(run("b/x", "make -q").status, 1);

    const unixmake::Output nmake = cobble("b/x", "-spec win32-msvc ../../src/t.pro");
    ASSERT_EQ(nmake.status, 0) << nmake.text;
    const std::string nmakefile = filetest::readFile(at("b/x/Makefile"));
    EXPECT_NE(nmakefile.find("main.obj: ..\\..\\src\\main.cpp ..\\..\\src\\inc\\v.h"), std::string::npos) << nmakefile;
    EXPECT_NE(nmakefile.find(" /i ..\\..\\src\\res "), std::string::npos) << nmakefile;
}

} // namespace
