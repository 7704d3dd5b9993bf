// A sweep of hostile names over the places of a project. Each name goes,
// in one tree, into the project's directory, the build directory, a
// source, a header, a distributed file, the target, its directory, the
// object directory, an include directory, a library directory and the
// install path; in a second tree it is the whole of each place (a project
// directory named exactly the name, built in it, TARGET = $$N,
// DESTDIR = $$N, OBJECTS_DIR = $$N, a source $$N.cpp, ...), where a name
// beginning with "-", "#", "*" or "~" stands at the start of a word; in a
// third the name is only in the places the compiler's dependency output
// names (a source, a header, an include directory), the rest plain, so
// that the headers are tracked (a directory make cannot read there leaves
// the other trees untracked). The built cobble writes the makefile; make builds, the program runs, make
// finds nothing more to do, and install, dist, uninstall, clean and
// distclean work; no step runs a command a name holds (a marker file). A
// place that cannot carry a name refuses it: status 3, a message, no
// makefile. The trees run side by side.
#include "unixmakefiletestutil.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using unixmake::Output;

enum Place : unsigned {
    ProjectDir = 1 << 0,
    BuildDir = 1 << 1,
    Source = 1 << 2,
    Header = 1 << 3,
    DistFile = 1 << 4,
    Target = 1 << 5,
    DestDir = 1 << 6,
    ObjectsDir = 1 << 7,
    IncludeDir = 1 << 8,
    LibDir = 1 << 9,
    InstallPath = 1 << 10,
};
constexpr unsigned everyPlace = (1 << 11) - 1;
// The places a value of the project's text fills (the others are
// directories of the file system).
constexpr unsigned valuePlaces = everyPlace & ~(ProjectDir | BuildDir);

const std::vector<std::pair<Place, const char *>> placeNames = {
    { ProjectDir, "project directory" }, { BuildDir, "build directory" }, { Source, "SOURCES" },
    { Header, "HEADERS" }, { DistFile, "DISTFILES" }, { Target, "TARGET" }, { DestDir, "DESTDIR" },
    { ObjectsDir, "OBJECTS_DIR" }, { IncludeDir, "INCLUDEPATH" }, { LibDir, "LIBS" },
    { InstallPath, "install path" },
};

// Inside a longer name (p$$N, obj$$N), built apart; or the whole value, built
// in the project's directory (then named the name).
enum class Layout { Inside, Whole };

struct SweptName
{
    std::string name;
    // Places that refuse the name: status 3, no makefile (per layout).
    unsigned refusedInside = 0;
    unsigned refusedWhole = 0;
    // Places where the name is no name: "$(X)", "${X}" and "$$" in a value
    // are make's references (the writer keeps them make's); a flag's text
    // is the tool's.
    unsigned notAName = 0;
};

const std::string longName(120, 'L');

// What the names hold: blanks, quotes, shell syntax, make syntax, commands
// in the forms the shell and make would run, option-like and pattern-like
// starts, tildes, backslashes, a tab, non-ASCII in several scripts, length.
const std::vector<SweptName> sweptNames = {
    { "plain" }, { "sp ace" }, { "x  y" }, { "q'uote" }, { "d\"q" }, { "x`touch PWN`y" }, { "s;touch PWN;t" },
    { "a&touch PWN&b" }, { "p|q" }, { "h#x" }, { "#x" }, { "e=q" }, { "c:l" }, { ":x" }, { "pc%t" },
    { "%x" }, { "br{x}" }, { "st*r" }, { "*x" }, { "?x" }, { "[ab]" }, { "x$y" }, { "lt<g>t" }, { "pa(r" },
    { "!" }, { "+" }, { "," },
    // "-L=dir" is the linker's: a directory below the system root.
    { "=x", 0, 0, LibDir },
    { "-xy" }, { "@" },
    // make reads a leading "~" of a target or prerequisite as the home
    // directory's.
    { "~", 0, DestDir | ObjectsDir },
    { "x\\y" }, { "a\\ b" }, { "x\\#y" },
    { "xy\\", Target, Target },
    { "t\tb", Target | DestDir | ObjectsDir, Target | DestDir | ObjectsDir },
    { "$(X)", 0, 0, valuePlaces }, { "${X}", 0, 0, valuePlaces }, { "$$", 0, 0, valuePlaces },
    { "x$(touch PWN)y" },
    { "\xc3\xa9\xe2\x82\xac" },                                 // Latin, currency
    { "\xd0\xb6\xd1\x83\xd0\xba" },                             // Cyrillic
    { "\xce\xb1\xce\xb2\xce\xb3" },                             // Greek
    { "\xd7\xa9\xd7\x9d" },                                     // Hebrew
    { "\xe5\x90\x8d\xe5\x89\x8d" },                             // CJK
    { "\xf0\x9f\x98\x80" },                                     // beyond the BMP
    { longName },
};

// The steps, run by sh in the tree: each prints its status as
// "status <step> <n>". The names each place gives the file system are in
// files of the tree.
const char steps[] = R"sh(st() { echo "status $1 $2"; }
v() { cat "$T/$1"; }
T=$PWD
# The library the link takes from the library directory.
(cd "./$(v libdir)" && printf 'int b() { return 0; }\n' >b.cpp && g++ -c b.cpp && ar cq libsw.a b.o \
  && rm b.cpp b.o) || exit 91
cd "./$(v build)" || exit 90
"$COBBLE_UNDER_TEST" "$(v pro)" >cobble.out 2>&1; st cobble $?
cat cobble.out
test -f Makefile; st written $?
timeout 120 make >make.out 2>&1; st make $?
cat make.out
test -f "./$(v objects)/main.o"; st built $?
test -f "./$(v objects)/.deps/main.d"; st tracked $?
"./$(v destdir)/$(v target)"; st run $?
timeout 120 make -q; st again $?
timeout 120 make install INSTALL_ROOT=root; st install $?
test -x "root/$(v install)/$(v target)"; st installed $?
timeout 120 make dist; st dist $?
D="$(v target)1.0.0"
mkdir unpacked && (cd unpacked && tar xzf "../$D.tar.gz"); st unpack $?
test -f "unpacked/$D/$(v source).cpp" && test -f "unpacked/$D/$(v dist).txt" \
  && test -f "unpacked/$D/$(v header).h"; st packed $?
timeout 120 make uninstall INSTALL_ROOT=root; st uninstall $?
test ! -e "root/$(v install)/$(v target)"; st uninstalled $?
timeout 120 make clean; st clean $?
test ! -e "./$(v objects)/main.o"; st cleaned $?
timeout 120 make distclean; st distclean $?
test ! -e Makefile && test ! -e "./$(v destdir)/$(v target)"; st distcleaned $?
)sh";

const std::vector<std::string> everyStep = { "cobble", "written", "make", "built", "run", "again",
                                             "install", "installed", "dist", "unpack", "packed",
                                             "uninstall", "uninstalled", "clean", "cleaned", "distclean",
                                             "distcleaned" };

bool isAscii(const std::string &name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

// The backslash of a directory the makefile creates (the target's, the
// objects', the install path) is a separator to the path fixing; in the
// names of files found it is a character.
std::string asFixed(std::string name, Place place)
{
    if (place == DestDir || place == ObjectsDir || place == InstallPath)
        std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

void writeFile(const std::filesystem::path &path, const std::string &text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class NameSweep : public unixmake::UnixMakefileTest
{
protected:
    void SetUp() override
    {
        unixmake::UnixMakefileTest::SetUp();
        ::setenv("COBBLE_UNDER_TEST", COBBLE_PROGRAM, 1);
        ::setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
        ::setenv("SWEEP_ROOT", root.c_str(), 1);
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        for (const char *name : { "COBBLEFLAGS", "COBBLESPEC", "XCOBBLESPEC", "COBBLEFEATURES", "X" })
            ::unsetenv(name);
    }

    // The tree t<index>: the name in the places of mask, a plain word in the
    // others.
    void makeTree(int index, const std::string &name, Layout layout, unsigned mask)
    {
        const std::filesystem::path t = std::filesystem::path(root) / ("t" + std::to_string(index));
        const bool inside = layout == Layout::Inside;
        // The word a place holds, as the project writes it.
        auto word = [&](Place place, const char *prefix) {
            const std::string filler = inside ? "" : "w";
            return (inside ? std::string(prefix) : std::string()) + ((mask & place) ? name : filler);
        };
        // ... and as the file system has it.
        auto file = [&](Place place, const char *prefix) { return asFixed(word(place, prefix), place); };
        const std::string project = word(ProjectDir, "src");
        const std::string build = inside ? project + "/" + word(BuildDir, "b") : project;
        const std::filesystem::path p = t / project;
        const std::string include = inside ? file(IncludeDir, "inc") : file(IncludeDir, "") + ".i";
        const std::string lib = inside ? file(LibDir, "lib") : file(LibDir, "") + ".l";
        writeFile(t / build / ".keep", "");
        writeFile(p / include / "i.h", "#define TWO 2\n");
        std::filesystem::create_directories(p / lib);
        writeFile(p / "main.cpp", "#include \"i.h\"\n#include <cstdio>\nint a();\n"
                                  "int b();\nint main() { std::printf(\"ran %d\\n\", a() + b() + TWO); return 0; }\n");
        writeFile(p / (file(Source, "a") + ".cpp"), "int a() { return 1; }\n");
        writeFile(p / (file(Header, "h") + ".h"), "\n");
        writeFile(p / (file(DistFile, "d") + ".txt"), "d\n");
        // The values come from files, as they are; a non-ASCII one is
        // written in the project (a file is read in the local 8-bit
        // encoding).
        // Each value is a variable of its own: a name with blanks is one
        // value.
        std::string pro = "TEMPLATE = app\n";
        auto value = [&](Place place, const char *prefix, const char *key) {
            const std::string text = word(place, prefix);
            if (!isAscii(text)) {
                pro += "V_" + std::string(key) + " = " + text + "\n";
            } else {
                writeFile(t / "v" / key, text + "\n");
                pro += "V_" + std::string(key) + " = $$cat(../v/" + key + ", lines)\n";
            }
            return "$${V_" + std::string(key) + "}";
        };
        const std::string target = value(Target, "p", "target");
        const std::string destdir = value(DestDir, "dest", "destdir");
        const std::string objects = value(ObjectsDir, "obj", "objects");
        const std::string source = value(Source, "a", "source");
        const std::string header = value(Header, "h", "header");
        const std::string dist = value(DistFile, "d", "dist");
        const std::string includeDir = value(IncludeDir, "inc", "include");
        const std::string libDir = value(LibDir, "lib", "lib");
        const std::string install = value(InstallPath, "inst", "install");
        pro += "TARGET = " + target + "\nDESTDIR = " + destdir + "\nOBJECTS_DIR = " + objects
                + "\nSOURCES = main.cpp " + source + ".cpp\nHEADERS = " + header + ".h\nDISTFILES = " + dist
                + ".txt\nINCLUDEPATH += " + includeDir + (inside ? "" : ".i") + "\nLIBS += -L"
                + (inside ? "$$PWD/" : "") + libDir + (inside ? "" : ".l") + " -lsw\ntarget.path = /" + install
                + "\nINSTALLS += target\n";
        writeFile(p / "p.pro", pro);
        // What the steps look for.
        writeFile(t / "build", build);
        writeFile(t / "libdir", project + "/" + lib);
        writeFile(t / "pro", inside ? "../p.pro" : "p.pro");
        writeFile(t / "target", file(Target, "p"));
        writeFile(t / "destdir", file(DestDir, "dest"));
        writeFile(t / "objects", file(ObjectsDir, "obj"));
        writeFile(t / "source", file(Source, "a"));
        writeFile(t / "header", file(Header, "h"));
        writeFile(t / "dist", file(DistFile, "d"));
        writeFile(t / "install", file(InstallPath, "inst"));
        writeFile(t / "steps.sh", steps);
    }

    // The steps of every tree, side by side, a few at a time.
    std::vector<Output> runTrees(size_t count)
    {
        std::vector<Output> outputs(count);
        std::atomic<size_t> next{ 0 };
        std::vector<std::thread> threads;
        const unsigned width = std::max(2u, std::min(12u, std::thread::hardware_concurrency()));
        for (unsigned w = 0; w < width; ++w) {
            threads.emplace_back([&] {
                for (size_t i = next++; i < count; i = next++) {
                    // No path in the command's text: the root is in the
                    // environment.
                    outputs[i] = unixmake::shell(".", "cd \"$SWEEP_ROOT/t" + std::to_string(i) + "\" && sh ./steps.sh");
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        return outputs;
    }

    void expectNoMarker()
    {
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
            EXPECT_NE(entry.path().filename().string(), "PWN") << entry.path();
    }

    // Every name in every place that carries it, each step working.
    void sweepCarried()
    {
        struct Case
        {
            std::string name;
            Layout layout;
            unsigned mask;
            const char *label;
        };
        std::vector<Case> cases;
        for (const SweptName &swept : sweptNames) {
            const unsigned carried = ~swept.notAName;
            cases.push_back({ swept.name, Layout::Inside, everyPlace & ~swept.refusedInside & carried, "inside" });
            cases.push_back({ swept.name, Layout::Whole, everyPlace & ~swept.refusedWhole & carried, "whole" });
            cases.push_back({ swept.name, Layout::Whole, (Source | Header | IncludeDir) & ~swept.refusedWhole & carried,
                              "tracked" });
        }
        for (size_t i = 0; i < cases.size(); ++i)
            makeTree(int(i), cases[i].name, cases[i].layout, cases[i].mask);
        const std::vector<Output> outputs = runTrees(cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "name \"" << cases[i].name << "\", " << cases[i].label << ", t" << i);
            const std::string &text = outputs[i].text;
            EXPECT_NE(text.find("ran 3\n"), std::string::npos) << text;
            if (cases[i].label == std::string("tracked")) {
                EXPECT_NE(text.find("status tracked 0\n"), std::string::npos) << text;
            }
            for (const std::string &step : everyStep)
                EXPECT_NE(text.find("status " + step + " 0\n"), std::string::npos) << step << "\n" << text;
        }
        expectNoMarker();
    }
};

TEST_F(NameSweep, EveryPlaceOfAProject)
{
    sweepCarried();
}

// A name a place cannot carry: cobble says so and writes no makefile, with
// status 3; nothing runs.
TEST_F(NameSweep, RefusedWhereTheyCannotBeCarried)
{
    struct Case
    {
        std::string name;
        Layout layout;
        Place place;
    };
    std::vector<Case> cases;
    for (const SweptName &swept : sweptNames) {
        for (const Layout layout : { Layout::Inside, Layout::Whole }) {
            const unsigned refused = layout == Layout::Inside ? swept.refusedInside : swept.refusedWhole;
            for (const auto &[place, placeName] : placeNames)
                if (refused & place)
                    cases.push_back({ swept.name, layout, place });
        }
    }
    ASSERT_FALSE(cases.empty());
    for (size_t i = 0; i < cases.size(); ++i)
        makeTree(int(i), cases[i].name, cases[i].layout, cases[i].place);
    const std::vector<Output> outputs = runTrees(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto place = std::find_if(placeNames.begin(), placeNames.end(),
                                        [&](const auto &entry) { return entry.first == cases[i].place; });
        SCOPED_TRACE(testing::Message() << "name \"" << cases[i].name << "\" refused in " << place->second
                                        << (cases[i].layout == Layout::Inside ? ", inside" : ", whole"));
        const std::string &text = outputs[i].text;
        EXPECT_NE(text.find("status cobble 3\n"), std::string::npos) << text;
        EXPECT_NE(text.find("status written 1\n"), std::string::npos) << text;
        EXPECT_NE(text.find("the file is not written"), std::string::npos) << text;
    }
    expectNoMarker();
}

// A line feed in the name: no makefile can carry it; cobble says so, with
// the name's line feed written "\n", and writes no makefile.
TEST_F(NameSweep, LineFeedInTheNames)
{
    makeTree(0, "l\nfirst:;touch PWN\nq:", Layout::Inside, everyPlace);
    const Output out = unixmake::shell(".", "cd \"$SWEEP_ROOT/t0\" && cd \"./$(cat build)\" && "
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
