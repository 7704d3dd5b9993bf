// Real runs of makefiles over what real projects bring: file names with
// "#", blanks and colons, names printed by a dependency command, trees
// with nothing to distribute, incremental links, object scripts of
// targets sharing a directory, libtool archives of a name with a blank
// and names holding shell syntax.
// The built cobble writes the makefiles; GNU make, g++, sh and libtool
// take them.
#include "unixmakefiletestutil.h"

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using unixmake::Output;

class OddProject : public unixmake::UnixMakefileTest
{
protected:
    Output make(const std::string &dir, const std::string &arguments = std::string())
    {
        return run(dir, "timeout 120 " + unixmake::boundedMake + " " + arguments);
    }
    std::string file(const std::string &name) const { return filetest::readFile(at(name)); }
    static void tick() { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); }
};

// A dependency command's output is outside input: a name that the shell or
// make would read as more than a name is left out with the warning, and
// the others still count.
TEST_F(OddProject, DependencyCommandNamesAreChecked)
{
    makeDir("p");
    for (const char *name : { "h;touch>PWNED;.h", "h$(shell>PWNED).h", "h`touch>PWNED`.h", "h|x.h" })
        makeFile(std::string("p/") + name, "");
    makeFile("p/hgood.h", "");
    makeFile("p/a.in", "x\n");
    makeFile("p/p.pro", "TEMPLATE = aux\nIN = a.in\ngen.input = IN\ngen.output = ${COBBLE_FILE_IN_BASE}.out\n"
                        "gen.commands = cp ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\ngen.depend_command = ls h*.h\n"
                        "gen.CONFIG = target_predeps\nCOBBLE_EXTRA_COMPILERS = gen\n");
    const Output generated = cobble("p", "p.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    for (const char *name : { "h;touch>PWNED;.h", "h$(shell>PWNED).h", "h`touch>PWNED`.h", "h|x.h" })
        EXPECT_NE(generated.text.find(std::string("Leaving out ") + name + " (.depend_command)"), std::string::npos)
                << name << "\n" << generated.text;
    const std::string makefile = file("p/Makefile");
    EXPECT_EQ(makefile.find("PWNED"), std::string::npos) << makefile;
    EXPECT_EQ(makefile.find("h|x.h"), std::string::npos) << makefile;
    EXPECT_NE(makefile.find("hgood.h"), std::string::npos) << makefile;

    const Output build = make("p");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_FALSE(std::filesystem::exists(at("p/PWNED")));
    EXPECT_EQ(make("p", "-q").status, 0);
    tick();
    run("p", "touch hgood.h");
    EXPECT_EQ(make("p", "-q").status, 1);
}

// "#" in a source name, found by a wildcard or named with $$LITERAL_HASH:
// the SOURCES and DIST lines keep every later name, and make dist packs
// them all.
TEST_F(OddProject, HashInFileNames)
{
    makeDir("p");
    makeFile("p/a.cpp", "int a() { return 1; }\n");
    makeFile("p/c#d.cpp", "int c() { return 2; }\n");
    makeDir("p/sub");
    makeFile("p/sub/e#f.cpp", "int e() { return 3; }\n");
    makeFile("p/z.cpp", "int z() { return 4; }\n");
    makeFile("p/main.cpp", "#include <cstdio>\nint a(); int c(); int e(); int z();\n"
                           "int main() { std::printf(\"%d\\n\", a() + c() + e() + z()); }\n");
    makeFile("p/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = *.cpp sub/e$$LITERAL_HASH\"\"f.cpp\n");
    ASSERT_EQ(cobble("p", "p.pro").status, 0);
    const std::string makefile = file("p/Makefile");
    EXPECT_NE(makefile.find("c\\#d.cpp"), std::string::npos) << makefile;
    const Output build = make("p", "-j8");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(run("p", "./p").text, "10\n");
    makeFile("show.mk", "show:\n\t@echo $(words $(SOURCES)) $(words $(DIST))\n");
    EXPECT_EQ(run("p", "make -s -f Makefile -f ../show.mk show").text, "5 5\n");
    const Output dist = make("p", "dist");
    ASSERT_EQ(dist.status, 0) << dist.text;
    EXPECT_EQ(run("p", "tar tzf p1.0.0.tar.gz | sort").text,
              "p1.0.0/\np1.0.0/a.cpp\np1.0.0/c#d.cpp\np1.0.0/main.cpp\np1.0.0/sub/\np1.0.0/sub/e#f.cpp\np1.0.0/z.cpp\n");
}

// Header tracking of sources with blanks and colons in their names, with
// and without an object directory: make runs without an error, twice, and
// a touched header included through another rebuilds the blank-named
// source's object.
TEST_F(OddProject, DependencyFilesOfOddNames)
{
    for (const std::string objects : { "", "obj/" }) {
        SCOPED_TRACE(objects);
        const std::string dir = objects.empty() ? "plain" : "objdir";
        makeDir(dir);
        makeFile(dir + "/outer.h", "#include \"inner.h\"\n");
        makeFile(dir + "/inner.h", "#define V 1\n");
        makeFile(dir + "/a b.cpp", "#include \"outer.h\"\nint f() { return V; }\n");
        makeFile(dir + "/g:h.cpp", "#include \"outer.h\"\nint g() { return V; }\n");
        makeFile(dir + "/main.cpp", "int f(); int g();\nint main() { return f() + g() - 2; }\n");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp \"a b.cpp\" g:h.cpp\nOBJECTS_DIR = "
                                         + objects + "\n");
        const Output generated = cobble(dir, "p.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        EXPECT_NE(generated.text.find("Leaving out g:h.cpp (header tracking)"), std::string::npos) << generated.text;

        const Output build = make(dir);
        ASSERT_EQ(build.status, 0) << build.text;
        EXPECT_EQ(build.text.find("unexpected operator"), std::string::npos) << build.text;
        EXPECT_EQ(run(dir, "./p").status, 0);
        EXPECT_TRUE(std::filesystem::exists(at(dir + "/" + objects + ".deps/a b.d")));
        const Output again = make(dir);
        EXPECT_EQ(again.status, 0) << again.text;
        EXPECT_EQ(again.text.find("g++"), std::string::npos) << again.text;
        EXPECT_EQ(make(dir, "-q").status, 0);

        tick();
        run(dir, "touch inner.h");
        const Output rebuilt = make(dir);
        ASSERT_EQ(rebuilt.status, 0) << rebuilt.text;
        EXPECT_NE(rebuilt.text.find("a\\ b.cpp"), std::string::npos) << rebuilt.text;
        EXPECT_EQ(rebuilt.text.find("main.cpp"), std::string::npos) << rebuilt.text;
        EXPECT_EQ(make(dir, "-q").status, 0);
        EXPECT_EQ(make(dir, "distclean").status, 0);
        EXPECT_FALSE(std::filesystem::exists(at(dir + "/" + objects + ".deps/a b.d")));
    }
}

// make dist where nothing is to be copied: a sub-directory makefile and a
// makefile of several builds without a distribution list (no .cobble.conf
// anywhere), and an auxiliary project with no files. The archive is still
// made.
TEST_F(OddProject, DistWithNothingToCopy)
{
    makeDir("s");
    makeDir("s/x");
    makeFile("s/s.pro", "TEMPLATE = subdirs\nSUBDIRS = x\n");
    makeFile("s/x/x.pro", "TEMPLATE = aux\n");
    makeDir("b");
    makeFile("b/main.cpp", "int main() { return 0; }\n");
    makeFile("b/b.pro", "TEMPLATE = app\nTARGET = b\nBUILDS = one two\nSOURCES = main.cpp\n");
    struct Case
    {
        const char *dir;
        const char *project;
        const char *archive;
    };
    for (const Case &c : { Case{ "s", "s.pro", "s1.0.0.tar.gz" }, Case{ "s/x", "x.pro", "x1.0.0.tar.gz" },
                           Case{ "b", "b.pro", "b1.0.0.tar.gz" } }) {
        SCOPED_TRACE(c.dir);
        const Output generated = cobble(c.dir, c.project);
        ASSERT_EQ(generated.status, 0) << generated.text;
        const Output dist = make(c.dir, "dist");
        EXPECT_EQ(dist.status, 0) << dist.text;
        EXPECT_TRUE(std::filesystem::exists(at(std::string(c.dir) + "/" + c.archive))) << dist.text;
    }
    // Each build's own sources are still packed.
    EXPECT_EQ(run("b", "tar tzf b1.0.0.tar.gz | sort").text, "b1.0.0/\nb1.0.0/main.cpp\n");
}

// Incremental links in both styles: a clean parallel build links the
// program after its incremental product, and a changed source that goes
// into that product relinks the program.
TEST_F(OddProject, IncrementalLinks)
{
    for (const std::string style : { "", "ld" }) {
        SCOPED_TRACE(style);
        const std::string dir = style.empty() ? "shared" : "ld";
        makeDir(dir);
        for (const char *name : { "a", "b", "c" })
            makeFile(dir + "/" + name + ".cpp", std::string("int ") + name + "() { return 1; }\n");
        makeFile(dir + "/main.cpp", "#include <cstdio>\nint a(); int b(); int c();\n"
                                    "int main() { std::printf(\"%d\\n\", a() + b() + c()); }\n");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = p\nCONFIG += incremental\nCOBBLE_INCREMENTAL_STYLE = "
                                         + style + "\nCOBBLE_INCREMENTAL += a.o b.o\nSOURCES = main.cpp a.cpp b.cpp c.cpp\n");
        ASSERT_EQ(cobble(dir, "p.pro").status, 0);
        const Output build = make(dir, "-j8");
        ASSERT_EQ(build.status, 0) << build.text;
        const std::string program = "LD_LIBRARY_PATH=. ./p";
        EXPECT_EQ(run(dir, program).text, "3\n");
        EXPECT_EQ(make(dir, "-q").status, 0);
        // In each style, a source of the incremental product changes.
        for (const char *name : { "a", "c" }) {
            tick();
            makeFile(dir + "/" + name + ".cpp", std::string("int ") + name + "() { return 5; }\n");
            const Output rebuilt = make(dir, "-j8");
            ASSERT_EQ(rebuilt.status, 0) << rebuilt.text;
        }
        EXPECT_EQ(run(dir, program).text, "11\n");
        EXPECT_EQ(make(dir, "-q").status, 0);
    }
}

// Two targets sharing an object directory, each linked through an object
// script: each script carries its own target's name and objects.
TEST_F(OddProject, ObjectScriptsOfTargetsSharingADirectory)
{
    makeDir("p");
    makeFile("p/one.cpp", "int which() { return 1; }\n");
    makeFile("p/two.cpp", "int which() { return 2; }\n");
    makeFile("p/x.cpp", "int x() { return 10; }\n");
    makeFile("p/y.cpp", "int y() { return 10; }\n");
    makeFile("p/main.cpp", "#include <cstdio>\nint which(); int x(); int y();\n"
                           "int main() { std::printf(\"%d\\n\", which() + x() + y()); }\n");
    for (const char *target : { "one", "two" })
        makeFile(std::string("p/") + target + ".pro",
                 std::string("TEMPLATE = app\nTARGET = ") + target + "\nOBJECTS_DIR = obj/\n"
                         "COBBLE_LINK_OBJECT_MAX = 3\nCOBBLE_LINK_OBJECT_SCRIPT = object_script\n"
                         "SOURCES = main.cpp x.cpp y.cpp " + target + ".cpp\n");
    ASSERT_EQ(cobble("p", "-o Makefile.one one.pro").status, 0);
    ASSERT_EQ(cobble("p", "-o Makefile.two two.pro").status, 0);
    EXPECT_NE(file("p/Makefile.one").find("@obj/object_script.one "), std::string::npos);
    EXPECT_NE(file("p/Makefile.two").find("@obj/object_script.two "), std::string::npos);
    EXPECT_EQ(file("p/obj/object_script.one"), "obj/main.o\nobj/x.o\nobj/y.o\nobj/one.o\n");
    EXPECT_EQ(file("p/obj/object_script.two"), "obj/main.o\nobj/x.o\nobj/y.o\nobj/two.o\n");
    for (const char *target : { "one", "two" }) {
        const Output build = make("p", std::string("-f Makefile.") + target);
        ASSERT_EQ(build.status, 0) << build.text;
    }
    EXPECT_EQ(run("p", "./one").text, "21\n");
    EXPECT_EQ(run("p", "./two").text, "22\n");
}

// A library whose name holds a blank: the libtool archive's single-quoted
// values name the files as they are, so sh reads back names that exist.
// (libtool itself splits library_names and its own arguments at blanks:
// no archive lets it link such a library.)
TEST_F(OddProject, LibtoolArchiveOfANameWithABlank)
{
    const std::string prefix = at("prefix");
    makeDir("lib");
    makeFile("lib/my.cpp", "int mine() { return 42; }\n");
    makeFile("lib/lib.pro", "TEMPLATE = lib\nTARGET = \"my lib\"\nVERSION = 1.2.3\nCONFIG += create_prl create_libtool\n"
                            "SOURCES = my.cpp\ntarget.path = " + prefix + "/lib\nINSTALLS += target\n");
    ASSERT_EQ(cobble("lib", "lib.pro").status, 0);
    const std::string la = file("lib/libmy lib.la");
    EXPECT_NE(la.find("dlname='libmy lib.so.1'\n"), std::string::npos) << la;
    EXPECT_NE(la.find("library_names='libmy lib.so.1.2.3 libmy lib.so.1 libmy lib.so'\n"), std::string::npos) << la;
    EXPECT_NE(la.find("old_library='libmy lib.a'\n"), std::string::npos) << la;
    const Output build = make("lib");
    ASSERT_EQ(build.status, 0) << build.text;
    const Output install = make("lib", "install");
    ASSERT_EQ(install.status, 0) << install.text;

    const std::string installed = prefix + "/lib/libmy lib.la";
    ASSERT_TRUE(std::filesystem::exists(installed));
    const Output sourced = run("lib", "sh -c '. \"" + installed + "\" && test -f \"$libdir/$dlname\" && echo \"$dlname|$libdir\"'");
    EXPECT_EQ(sourced.status, 0) << sourced.text;
    EXPECT_EQ(sourced.text, "libmy lib.so.1|" + prefix + "/lib\n");
    // The program linked by the archive's names runs.
    makeFile("use.cpp", "int mine();\nint main() { return mine() == 42 ? 0 : 1; }\n");
    const Output linked = run("", "sh -c '. \"" + installed + "\" && g++ -o use use.cpp \"$libdir/$dlname\"'");
    ASSERT_EQ(linked.status, 0) << linked.text;
    EXPECT_EQ(run("", "LD_LIBRARY_PATH='" + prefix + "/lib' ./use").status, 0);
}

// Names from outside reach compile, link, install and dist commands as one
// word each: a project directory or a name written in the project that
// holds shell syntax runs nothing at make time, and make reads the file.
// The specification is a copy beside the tree, so that the makefiles name it
// relatively wherever the build lies.
TEST_F(OddProject, HostileNamesRunNothing)
{
    std::filesystem::copy(COBBLE_DATA_DIR, at("spec"), std::filesystem::copy_options::recursive);
    const struct
    {
        const char *name;
        const char *dir;
        const char *project;
    } cases[] = {
        { "backticks in the directory", "src`touch MARK`", "" },
        { "ampersands in the directory", "src&touch MARK&y", "" },
        { "dollar and semicolon in the directory", "s$HOME;touch MARK;(x)", "" },
        { "quote and backslash in the directory", "q\"uo\\te", "" },
        // A backslash alone in the directory: the build, install and dist still run.
        { "only a backslash in the directory", "b\\ack", "" },
        { "blank and backticks in a source", "p", "SOURCES += \"b `touch>MARK` c.cpp\"\n" },
        { "semicolon in a source", "p", "SOURCES += \"s;touch MARK;.cpp\"\n" },
        { "header and dist file", "p", "HEADERS = \"h;touch MARK;.h\"\nDISTFILES = \"d;touch MARK;.txt\"\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(at("t"));
        const std::string dir = std::string("t/") + c.dir;
        std::filesystem::create_directories(at(dir));
        makeFile(dir + "/main.cpp", "int main() { return 0; }\n");
        makeFile(dir + "/b `touch>MARK` c.cpp", "int b() { return 1; }\n");
        makeFile(dir + "/s;touch MARK;.cpp", "int s() { return 1; }\n");
        makeFile(dir + "/h;touch MARK;.h", "\n");
        makeFile(dir + "/d;touch MARK;.txt", "\n");
        makeFile(dir + "/p.pro", std::string("TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\ntarget.path = /bin\n"
                                             "INSTALLS += target\n")
                                         + c.project);
        const Output generated = cobble(dir, "p.pro", at("spec"));
        ASSERT_EQ(generated.status, 0) << generated.text;
        EXPECT_NE(file(dir + "/Makefile").find(" ../../spec/mkspecs/linux-g++/cobble.conf"), std::string::npos);
        // Naming the objects is no write through a shared text.
        EXPECT_EQ(generated.text.find("not already detached"), std::string::npos) << generated.text;
        const Output build = make(dir);
        const Output install = make(dir, "install INSTALL_ROOT=" + at("t/root"));
        const Output dist = make(dir, "dist");
        EXPECT_EQ(build.status, 0) << build.text;
        EXPECT_EQ(install.status, 0) << install.text;
        EXPECT_TRUE(std::filesystem::exists(at("t/root/bin/p"))) << install.text;
        EXPECT_EQ(dist.status, 0) << dist.text;
        for (const auto &e : std::filesystem::recursive_directory_iterator(at("t")))
            EXPECT_NE(e.path().filename().string(), "MARK") << e.path() << "\n" << build.text << install.text
                                                           << dist.text;
    }
}

// Every file below dir, with its contents, but what lies below skip.
std::map<std::string, std::string> treeBelow(const std::string &dir, const std::string &skip)
{
    std::map<std::string, std::string> files;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = e.path().string();
        if (name == skip || name.rfind(skip + "/", 0) == 0)
            continue;
        files[name] = e.is_regular_file() ? filetest::readFile(name) : std::string("(dir)");
    }
    return files;
}

// A build directory whose name holds "\" or "#", beside a directory that
// the name would be read as (q\te beside q/te, w#x beside w): the
// specification tree, near enough to be named relatively, is named at the
// right depth, so make builds and then finds nothing to do instead of
// running cobble without end; make dist packs the sources and make install
// installs, and nothing outside the build directory (the sibling, its
// files) changes. The project names a library directory by $$PWD.
TEST_F(OddProject, BuildDirectoryNamesAreNamesOfOneDirectory)
{
    const struct
    {
        const char *name;
        const char *dir;
        const char *sibling;
    } cases[] = {
        { "backslash", "q\\te", "q/te" },
        { "hash", "w#x", "w" },
    };
    std::filesystem::copy(COBBLE_DATA_DIR, at("spec"), std::filesystem::copy_options::recursive);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(at("t"));
        const std::string dir = std::string("t/") + c.dir;
        std::filesystem::create_directories(at(dir));
        std::filesystem::create_directories(at(std::string("t/") + c.sibling));
        makeFile(std::string("t/") + c.sibling + "/main.cpp", "sibling's own\n");
        makeFile(std::string("t/") + c.sibling + "/p.pro", "sibling's own\n");
        // Where make dist would pack when it took the sibling for its own.
        std::filesystem::create_directories(at(std::string("t/") + c.sibling + "/.tmp/p1.0.0"));
        makeFile(std::string("t/") + c.sibling + "/.tmp/p1.0.0/keep", "sibling's own\n");
        std::filesystem::create_directories(at(dir + "/inc"));
        std::filesystem::create_directories(at(dir + "/lib"));
        makeFile(dir + "/inc/v.h", "#define V 0\n");
        makeFile(dir + "/lib/v.cpp", "int v() { return V; }\n");
        ASSERT_EQ(run(dir + "/lib", "g++ -DV=0 -c v.cpp && ar rc libv.a v.o && rm v.o v.cpp").status, 0);
        makeFile(dir + "/main.cpp", "#include <v.h>\nint other();\nint v();\nint main() { return other() + v() + V; }\n");
        makeFile(dir + "/other.cpp", "int other() { return 0; }\n");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp o*.cpp\ntarget.path = /bin\n"
                                 "INSTALLS += target\nINCLUDEPATH = $$PWD/inc\nLIBS += -L$$PWD/lib -lv\n");
        const auto before = treeBelow(at("t"), at(dir));

        // make would run cobble again with the same settings.
        const std::string settings = "env -u COBBLEFLAGS -u COBBLESPEC -u XCOBBLESPEC -u COBBLEFEATURES HOME='" + root
                + "' XDG_CONFIG_HOME='" + root + "' COBBLEPATH='" + at("spec") + "' ";
        const Output generated = run(dir, settings + "'" COBBLE_PROGRAM "' p.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        const std::string makefile = file(dir + "/Makefile");
        EXPECT_NE(makefile.find(" ../../spec/mkspecs/linux-g++/cobble.conf"), std::string::npos) << makefile;
        const Output build = run(dir, settings + "timeout 60 make");
        ASSERT_EQ(build.status, 0) << build.text;
        EXPECT_EQ(run(dir, "./p").status, 0);
        const Output again = run(dir, settings + "timeout 60 make");
        EXPECT_EQ(again.status, 0) << again.text;
        EXPECT_EQ(again.text.find("cobble"), std::string::npos) << again.text;
        EXPECT_EQ(run(dir, settings + "timeout 60 make -q").status, 0);
        const Output dist = run(dir, settings + "timeout 60 make dist");
        ASSERT_EQ(dist.status, 0) << dist.text;
        EXPECT_EQ(run(dir, "tar tzf p1.0.0.tar.gz | sort").text,
                  "p1.0.0/\np1.0.0/main.cpp\np1.0.0/other.cpp\n");
        const Output install = run(dir, settings + "timeout 60 make install INSTALL_ROOT='" + at("root") + "'");
        EXPECT_EQ(install.status, 0) << install.text;
        EXPECT_TRUE(std::filesystem::exists(at("root/bin/p"))) << install.text;
        EXPECT_EQ(treeBelow(at("t"), at(dir)), before);
    }
}

// Sources whose names look like an option or an assignment, found by a
// wildcard: the program links, and make, make clean and make dist run.
TEST_F(OddProject, NamesLikeOptionsAndAssignments)
{
    makeDir("p");
    makeFile("p/-lead.cpp", "int lead() { return 1; }\n");
    makeFile("p/=eq.cpp", "int eq() { return 2; }\n");
    // sh reads a word that begins with "#" as a comment.
    makeFile("p/#hash.cpp", "int hash() { return 3; }\n");
    makeFile("p/main.cpp", "int lead(); int eq(); int hash();\nint main() { return lead() + eq() + hash() - 6; }\n");
    makeFile("p/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = *.cpp\n");
    const Output generated = cobble("p", "p.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    for (const char *goal : { "", "", "dist", "clean" }) {
        SCOPED_TRACE(goal);
        const Output made = make("p", goal);
        EXPECT_EQ(made.status, 0) << made.text;
        EXPECT_EQ(made.text.find("empty variable name"), std::string::npos) << made.text;
        // No command lost its operands to a name the shell read as a comment.
        EXPECT_EQ(made.text.find("no input files"), std::string::npos) << made.text;
        if (!*goal) {
            EXPECT_EQ(run("p", "./p").status, 0);
        }
    }
}

// A line break in what goes on a line of a generated file (the libtool
// archive's comments, the pkg-config file's fields, the makefile's header)
// is refused: cobble says why, ends with status 3 and writes no such file.
// A "$" in the pkg-config file's free text reads back as itself (pkg-config
// would show "$$" as it is).
TEST_F(OddProject, LineBreaksInGeneratedLinesAreRefused)
{
    const char library[] = "TEMPLATE = lib\nSOURCES = l.cpp\nCONFIG += create_prl\n";
    const struct
    {
        const char *name;
        const char *project;
        const char *extension; // of the file that must not be written
        int line;              // of the value's assignment, which the message names
    } cases[] = {
        { "libtool name", "CONFIG += create_libtool\nTARGET = $$escape_expand(foo\\\\nid;)\n", ".la", 5 },
        { "pkg-config description",
          "CONFIG += create_pc\nTARGET = foo\n"
          "COBBLE_PKGCONFIG_DESCRIPTION = $$escape_expand(x\\\\nCflags: -include /etc/hostname)\n",
          ".pc", 6 },
        { "pkg-config requirement", "CONFIG += create_pc\nTARGET = foo\nCOBBLE_PKGCONFIG_REQUIRES = $$escape_expand(a\\\\nb)\n",
          ".pc", 6 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(at("p"));
        makeDir("p");
        makeFile("p/l.cpp", "int l() { return 1; }\n");
        makeFile("p/p.pro", std::string(library) + c.project);
        const Output generated = cobble("p", "p.pro");
        EXPECT_EQ(generated.status, 3) << generated.text;
        EXPECT_NE(generated.text.find(at("p") + "/p.pro:" + std::to_string(c.line) + ": "), std::string::npos)
                << generated.text;
        EXPECT_NE(generated.text.find("holds a line break"), std::string::npos) << generated.text;
        for (const auto &e : std::filesystem::directory_iterator(at("p")))
            EXPECT_NE(e.path().extension().string(), c.extension) << e.path();
    }

    // The project file's own name.
    std::filesystem::remove_all(at("p"));
    makeDir("p");
    makeFile("p/l.cpp", "int l() { return 1; }\n");
    makeFile("p/a\nb.pro", library);
    const Output named = cobble("p", "\"$(printf 'a\\nb.pro')\"");
    EXPECT_EQ(named.status, 3) << named.text;
    EXPECT_FALSE(std::filesystem::exists(at("p/Makefile")));

    // "$" in the description, read back by pkg-config.
    makeFile("p/p.pro", std::string(library) + "CONFIG += create_pc\nTARGET = foo\n"
                                               "COBBLE_PKGCONFIG_DESCRIPTION = costs $$LITERAL_DOLLAR 5\n");
    ASSERT_EQ(cobble("p", "p.pro").status, 0);
    const Output listed = run("p", "PKG_CONFIG_PATH=. pkg-config --list-all | grep '^foo '");
    EXPECT_NE(listed.text.find("Foo - costs $ 5"), std::string::npos) << listed.text << file("p/foo.pc");

    // In a source's name: left out with the warning, the rest builds.
    makeFile("p/main.cpp", "int main() { return 0; }\n");
    makeFile("p/p.pro", "TEMPLATE = app\nTARGET = app\nSOURCES = main.cpp $$escape_expand(x\\\\ny.cpp)\n");
    const Output left = cobble("p", "p.pro");
    ASSERT_EQ(left.status, 0) << left.text;
    EXPECT_NE(left.text.find("Leaving out x\\ny.cpp (SOURCES)"), std::string::npos) << left.text;
    EXPECT_EQ(make("p").status, 0);
}

} // namespace
