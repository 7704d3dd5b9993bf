// A sweep of hostile names over the places of a project: each name is the
// project's directory, the build directory apart from the sources (inside
// the project's: a path holding "=" on the command line is an assignment),
// a source, a header, a distributed file, the target, its directory, the
// object directory, an include directory, a library directory and the
// install path, all in one tree. The built cobble writes the makefile; make
// builds, the program runs, make finds nothing more to do, and install,
// dist, uninstall, clean and distclean work; no step runs a command a name
// holds (a marker file). The trees run side by side.
#include "unixmakefiletestutil.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using unixmake::Output;

// What the names hold: blanks, quotes, shell syntax, make syntax, commands
// in the forms the shell and make would run, non-ASCII. ("$$" in a value is
// make's own, as "\$$ORIGIN" asks; a backslash in a directory is a name of
// the path fixing's.)
const std::vector<std::string> sweptNames = {
    "plain", "sp ace", "q'uote", "d\"q", "x`touch PWN`y", "s;touch PWN;t", "a&touch PWN&b", "p|q", "h#x",
    "\xc3\xa9\xe2\x82\xac", "e=q", "c:l", "pc%t", "br{x}", "st*r", "x$y", "lt<g>t", "pa(r",
};

// The steps, run by sh in the tree: each prints its status as
// "status <step> <n>".
const char steps[] = R"(N=$(cat name.txt)
st() { echo "status $1 $2"; }
cd "src$N/b$N" || exit 90
"$COBBLE_UNDER_TEST" ../p.pro; st cobble $?
timeout 120 make >make.out 2>&1; st make $?
"./dest$N/p$N"; st run $?
timeout 120 make -q; st again $?
timeout 120 make install INSTALL_ROOT=root; st install $?
test -x "root/inst$N/p$N"; st installed $?
timeout 120 make dist; st dist $?
tar tzf "./p${N}1.0.0.tar.gz" >dist.list; st list $?
grep -qxF "p${N}1.0.0/a$N.cpp" dist.list && grep -qxF "p${N}1.0.0/d$N.txt" dist.list \
  && grep -qxF "p${N}1.0.0/h$N.h" dist.list; st packed $?
timeout 120 make uninstall INSTALL_ROOT=root; st uninstall $?
test ! -e "root/inst$N/p$N"; st uninstalled $?
timeout 120 make clean; st clean $?
test ! -e "obj$N/main.o"; st cleaned $?
timeout 120 make distclean; st distclean $?
test ! -e Makefile && test ! -e "dest$N/p$N"; st distcleaned $?
)";

class NameSweep : public unixmake::UnixMakefileTest
{
protected:
    // The tree of one name below t<index>.
    void makeTree(int index, const std::string &name)
    {
        const std::string t = "t" + std::to_string(index);
        const std::string src = t + "/src" + name;
        makeDir(t);
        makeFile(t + "/name.txt", name + "\n");
        makeFile(t + "/steps.sh", steps);
        makeDir(src);
        makeDir(src + "/b" + name);
        makeDir(src + "/inc" + name);
        makeDir(src + "/lib" + name);
        makeFile(src + "/inc" + name + "/i.h", "#define TWO 2\n");
        makeFile(src + "/main.cpp", "#include \"i.h\"\n#include <cstdio>\nint a();\n"
                                    "int main() { std::printf(\"ran %d\\n\", a() + TWO); return 0; }\n");
        makeFile(src + "/a" + name + ".cpp", "int a() { return 1; }\n");
        makeFile(src + "/h" + name + ".h", "\n");
        makeFile(src + "/d" + name + ".txt", "d\n");
        // The name comes from a file, as it is; a non-ASCII one is written
        // in the project (the file is read in the local 8-bit encoding).
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
        makeFile(src + "/p.pro", "TEMPLATE = app\nN = " + (ascii ? std::string("$$cat($$PWD/../name.txt, lines)") : name)
                                         + "\nTARGET = p$$N\n"
                                 "DESTDIR = dest$$N\nOBJECTS_DIR = obj$$N\nSOURCES = main.cpp a$${N}.cpp\n"
                                 "HEADERS = h$${N}.h\nDISTFILES = d$${N}.txt\nINCLUDEPATH += inc$$N\n"
                                 "LIBS += -L$$PWD/lib$$N\ntarget.path = /inst$$N\nINSTALLS += target\n");
    }
};

TEST_F(NameSweep, EveryPlaceOfAProject)
{
    ::setenv("COBBLE_UNDER_TEST", COBBLE_PROGRAM, 1);
    ::setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    ::setenv("SWEEP_ROOT", root.c_str(), 1);
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    for (const char *name : { "COBBLEFLAGS", "COBBLESPEC", "XCOBBLESPEC", "COBBLEFEATURES" })
        ::unsetenv(name);
    for (size_t i = 0; i < sweptNames.size(); ++i)
        makeTree(int(i), sweptNames[i]);
    std::vector<Output> outputs(sweptNames.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < sweptNames.size(); ++i) {
        threads.emplace_back([i, &outputs] {
            // No path in the command's text: the root is in the environment.
            outputs[i] = unixmake::shell(".", "cd \"$SWEEP_ROOT/t" + std::to_string(i) + "\" && sh ./steps.sh");
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const std::vector<std::string> expected = { "cobble", "make", "run", "again", "install", "installed",
                                                "dist", "list", "packed", "uninstall", "uninstalled",
                                                "clean", "cleaned", "distclean", "distcleaned" };
    for (size_t i = 0; i < sweptNames.size(); ++i) {
        SCOPED_TRACE(sweptNames[i]);
        const std::string &text = outputs[i].text;
        EXPECT_NE(text.find("ran 3\n"), std::string::npos) << text;
        for (const std::string &step : expected)
            EXPECT_NE(text.find("status " + step + " 0\n"), std::string::npos) << step << "\n" << text;
    }
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        EXPECT_NE(entry.path().filename().string(), "PWN") << entry.path();
}

// A line feed in the name: no makefile can carry it; cobble says so, with
// the name's line feed written "\n", and writes no makefile.
TEST_F(NameSweep, LineFeedInTheNames)
{
    ::setenv("COBBLE_UNDER_TEST", COBBLE_PROGRAM, 1);
    ::setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    ::setenv("SWEEP_ROOT", root.c_str(), 1);
    makeTree(0, "l\nfirst:;touch PWN\nq:");
    const Output out = unixmake::shell(".", "cd \"$SWEEP_ROOT/t0\" && N=$(cat name.txt) && cd \"src$N/b$N\" && "
                                            "\"$COBBLE_UNDER_TEST\" ../p.pro; echo \"status cobble $?\"");
    EXPECT_NE(out.text.find("status cobble 3\n"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("\\nfirst:;touch PWN\\nq:"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("\nfirst:;touch PWN"), std::string::npos) << out.text;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        EXPECT_NE(entry.path().filename().string(), "PWN") << entry.path();
        EXPECT_NE(entry.path().filename().string(), "Makefile") << entry.path();
    }
}

} // namespace
