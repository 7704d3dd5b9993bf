// Builds apart from the sources, run for real: the built cobble writes the
// makefiles in build directories of a scratch tree, GNU make builds there,
// and a second make (and make -q) must find nothing to do.
#include "unixmakefiletestutil.h"

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using unixmake::Output;

class ShadowBuild : public unixmake::UnixMakefileTest
{
protected:
    // make with a time limit: a makefile that regenerates itself for ever
    // must fail the test, not hang it.
    Output make(const std::string &dir, const std::string &arguments = std::string())
    {
        return run(dir, "timeout 60 " + unixmake::boundedMake + " " + arguments);
    }

    // The bundled example's sources below dir; built files of an earlier
    // run in the checkout stay behind.
    void copyExample(const std::string &dir)
    {
        const std::filesystem::path source = std::filesystem::path(VELA_SOURCE_DIR) / "examples";
        for (const auto &e : std::filesystem::recursive_directory_iterator(source)) {
            const std::string ext = e.path().extension().string();
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || !(ext == ".pro" || ext == ".cpp" || ext == ".h" || name == ".cobble.conf"))
                continue;
            const std::filesystem::path target = std::filesystem::path(at(dir)) / e.path().lexically_relative(source);
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(e.path(), target);
        }
    }

    static void tick() { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); }

    // The built cobble with the specification copied into the scratch tree,
    // so that the tree's files lie near the build directory.
    Output cobbleWithLocalSpec(const std::string &dir, const std::string &arguments)
    {
        return unixmake::shell(at(dir), "env -u COBBLEFLAGS -u COBBLESPEC -u XCOBBLESPEC -u COBBLEFEATURES HOME='" + root
                             + "' XDG_CONFIG_HOME='" + root + "' COBBLEPATH='" + at("spec") + "' '" COBBLE_PROGRAM
                             "' " + arguments);
    }
};

// One shadow layout: the files of the tree, where cobble runs and with what.
struct ShadowLayout
{
    const char *name;
    std::vector<std::pair<const char *, const char *>> files;
    const char *buildDir;
    const char *arguments;
    bool localSpec;
};

const char appProject[] = "TEMPLATE = app\nSOURCES = main.cpp\n";
const char mainSource[] = "int main() { return 0; }\n";

// Built apart from the sources, whatever path names the project: the first
// make builds, the second finds nothing to do and never runs cobble.
TEST_F(ShadowBuild, SecondMakeRunsNoCobble)
{
    const std::vector<ShadowLayout> layouts = {
        { "relative", { { "src/a/app.pro", appProject }, { "src/a/main.cpp", mainSource } }, "build",
          "../src/a/app.pro", false },
        { "dotted", { { "src/a/app.pro", appProject }, { "src/a/main.cpp", mainSource } }, "build",
          "../src/../src/a/./app.pro", false },
        { "absolute", { { "src/a/app.pro", appProject }, { "src/a/main.cpp", mainSource } }, "build",
          "@ROOT@/src/a/app.pro", false },
        { "deep build", { { "src/app.pro", appProject }, { "src/main.cpp", mainSource } }, "out/x/y",
          "../../../src/app.pro", false },
        { "spec beside", { { "src/a/app.pro", appProject }, { "src/a/main.cpp", mainSource } }, "build",
          "../src/a/app.pro", true },
        { "subdirs", { { "src/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a\n" }, { "src/a/a.pro", appProject },
                       { "src/a/main.cpp", mainSource } },
          "build", "-r ../src/top.pro", false },
        { "subdirs, spec beside",
          { { "src/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a\n" }, { "src/a/a.pro", appProject },
            { "src/a/main.cpp", mainSource } },
          "build", "-r ../src/top.pro", true },
    };
    for (const ShadowLayout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::filesystem::remove_all(at("src"));
        std::filesystem::remove_all(at("build"));
        std::filesystem::remove_all(at("out"));
        std::filesystem::remove_all(at("spec"));
        if (layout.localSpec)
            std::filesystem::copy(COBBLE_DATA_DIR, at("spec"), std::filesystem::copy_options::recursive);
        for (const auto &[name, text] : layout.files) {
            std::filesystem::create_directories(std::filesystem::path(at(name)).parent_path());
            makeFile(name, text);
        }
        std::filesystem::create_directories(at(layout.buildDir));
        std::string arguments = layout.arguments;
        unixmake::replaceAll(arguments, "@ROOT@", root);
        const Output generated = layout.localSpec ? cobbleWithLocalSpec(layout.buildDir, arguments)
                                                  : cobble(layout.buildDir, arguments);
        ASSERT_EQ(generated.status, 0) << generated.text;
        const Output first = run(layout.buildDir, "timeout 30 make");
        ASSERT_EQ(first.status, 0) << first.text;
        const Output again = run(layout.buildDir, "timeout 30 make");
        ASSERT_EQ(again.status, 0) << again.text;
        EXPECT_EQ(("\n" + again.text).find("\n" COBBLE_PROGRAM), std::string::npos) << again.text;
        EXPECT_EQ(again.text.find("g++"), std::string::npos) << again.text;
    }
}

// The Windows makefiles of a build apart from the sources name the project
// file from the build directory, in the regeneration rule and the dist list.
TEST_F(ShadowBuild, WindowsMakefilesNameTheProjectFromTheBuild)
{
    makeDir("src");
    makeDir("src/a");
    makeDir("build");
    makeFile("src/a/app.pro", appProject);
    makeFile("src/a/main.cpp", mainSource);
    for (const char *spec : { "win32-g++", "win32-msvc" }) {
        SCOPED_TRACE(spec);
        const Output generated = cobble("build", std::string("-spec ") + spec + " -o M ../src/a/app.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        std::string makefile = filetest::readFile(at("build/M"));
        unixmake::replaceAll(makefile, "\\", "/");
        EXPECT_EQ(makefile.find("src/src"), std::string::npos) << makefile;
        const size_t dist = makefile.find("\ndist:");
        ASSERT_NE(dist, std::string::npos) << makefile;
        EXPECT_NE(makefile.find(" ../src/a/app.pro ", dist), std::string::npos) << makefile.substr(dist, 400);
        EXPECT_NE(makefile.find("M: ../src/a/app.pro "), std::string::npos) << makefile;
    }
}

// The meta file's rule runs cobble on the project that wrote it, named from
// the build directory: a missing meta file is made again there.
TEST_F(ShadowBuild, MissingMetaFileIsMadeAgain)
{
    const char library[] = "TEMPLATE = lib\nTARGET = l\nCONFIG += create_prl\nSOURCES = l.cpp\n";
    const struct
    {
        const char *name;
        const char *arguments;
        const char *libraryDir; // below build/
    } cases[] = {
        { "relative", "../src/lib/lib.pro", "" },
        { "dotted", "../src/./lib/../lib/lib.pro", "" },
        { "recursive", "-r ../src/top.pro", "lib" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(at("src"));
        std::filesystem::remove_all(at("build"));
        std::filesystem::create_directories(at("src/lib"));
        std::filesystem::create_directories(at("build"));
        makeFile("src/top.pro", "TEMPLATE = subdirs\nSUBDIRS = lib\n");
        makeFile("src/lib/lib.pro", library);
        makeFile("src/lib/l.cpp", "int l() { return 3; }\n");
        const Output generated = cobble("build", c.arguments);
        ASSERT_EQ(generated.status, 0) << generated.text;
        const std::string dir = std::string("build/") + c.libraryDir;
        ASSERT_EQ(make(dir).status, 0);
        ASSERT_TRUE(std::filesystem::exists(at(dir + "/libl.prl")));
        std::filesystem::remove(at(dir + "/libl.prl"));
        const Output remade = make(dir, "libl.prl");
        EXPECT_EQ(remade.status, 0) << remade.text;
        EXPECT_TRUE(std::filesystem::exists(at(dir + "/libl.prl"))) << remade.text;
    }
}

// A library with a meta file and an application linking it through the
// meta file, each built in its own directory of build/: the makefile's
// regeneration rule names the meta file where it is, so make does not run
// cobble again and again; with depend_prl the same-tree rule reads the
// meta file where it is and rebuilds the library first.
TEST_F(ShadowBuild, MetaFileOfALibraryBuiltApart)
{
    makeFile(".cobble.conf", "");
    for (const char *dir : { "src", "build", "src/lib", "src/app", "build/lib", "build/app", "build/app2" })
        makeDir(dir);
    makeFile("src/lib/lib.pro", "TEMPLATE = lib\nTARGET = l\nCONFIG += create_prl\nSOURCES = l.cpp\n");
    makeFile("src/lib/l.cpp", "int l() { return 3; }\n");
    makeFile("src/app/app.pro", "TEMPLATE = app\nTARGET = app\nCONFIG += link_prl\nSOURCES = main.cpp\n"
                                "LIBS += -L../lib -ll\nCOBBLE_RPATHDIR += ../lib\n");
    makeFile("src/app/main.cpp", "#include <cstdio>\nint l();\nint main() { std::printf(\"%d\\n\", l()); }\n");
    ASSERT_EQ(cobble("build/lib", "../../src/lib/lib.pro").status, 0);
    ASSERT_EQ(make("build/lib").status, 0);
    for (const char *dir : { "build/app", "build/app2" }) {
        const Output generated = cobble(dir, std::string("../../src/app/app.pro")
                                                     + (dir == std::string("build/app2") ? " CONFIG+=depend_prl" : ""));
        ASSERT_EQ(generated.status, 0) << generated.text;
        EXPECT_EQ(generated.text.find("Cannot read"), std::string::npos) << generated.text;
        const std::string makefile = filetest::readFile(at(std::string(dir) + "/Makefile"));
        EXPECT_NE(makefile.find("../lib/libl.prl"), std::string::npos) << makefile;
        EXPECT_EQ(makefile.find("src/lib/libl.prl"), std::string::npos) << makefile;
    }

    const Output build = make("build/app");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(run("build/app", "./app").text, "3\n");
    EXPECT_EQ(make("build/app", "-q").status, 0);
    EXPECT_EQ(make("build/lib", "-q").status, 0);
    // A changed meta file regenerates the makefile once.
    tick();
    run("build/lib", "touch libl.prl");
    const Output regenerated = make("build/app");
    ASSERT_EQ(regenerated.status, 0) << regenerated.text;
    EXPECT_NE(regenerated.text.find("-o Makefile ../../src/app/app.pro"), std::string::npos) << regenerated.text;
    EXPECT_EQ(make("build/app", "-q").status, 0);

    // The same-tree rule: the library is rebuilt from the application's
    // side.
    ASSERT_EQ(make("build/app2").status, 0);
    tick();
    makeFile("src/lib/l.cpp", "int l() { return 4; }\n");
    const Output rebuilt = make("build/app2");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.text;
    EXPECT_NE(rebuilt.text.find("Creating/updating '../lib/libl.so.1.0.0'"), std::string::npos) << rebuilt.text;
    EXPECT_EQ(rebuilt.text.find("Cannot read"), std::string::npos) << rebuilt.text;
    EXPECT_EQ(run("build/app2", "./app").text, "4\n");
    // Up to date but for the rule that always descends into the library.
    EXPECT_EQ(make("build/app2", "-q -o ../lib/libl.so.1.0.0").status, 0);
}

// The bundled example built out of its tree with one recursive cobble run.
TEST_F(ShadowBuild, BundledExampleOutOfTree)
{
    copyExample("examples");
    makeDir("b");
    const Output generated = cobble("b", "-r ../examples/examples.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const Output build = make("b", "-j8");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(build.text.find("Cannot read"), std::string::npos) << build.text;
    EXPECT_EQ(run("b/hello", "./hello").status, 0);

    const Output again = make("b");
    ASSERT_EQ(again.status, 0) << again.text;
    // Nothing is compiled, linked or regenerated the second time.
    for (const char *word : { "g++", "\n" COBBLE_PROGRAM, "ar cq" })
        EXPECT_EQ(again.text.find(word), std::string::npos) << word << "\n" << again.text;
    EXPECT_EQ(make("b/greet", "-q").status, 0);
    EXPECT_EQ(make("b/mathbits", "-q").status, 0);
    // The application's depend_prl rules always descend into the
    // libraries; everything else is up to date.
    EXPECT_EQ(make("b/hello", "-q -o ../greet/libgreet.so.1.2.3 -o ../mathbits/libmathbits.a").status, 0);
    // Nothing was written into the sources.
    for (const char *dir : { "examples/greet", "examples/mathbits", "examples/hello" }) {
        for (const auto &e : std::filesystem::directory_iterator(at(dir))) {
            const std::string ext = e.path().extension().string();
            EXPECT_TRUE(ext == ".pro" || ext == ".cpp" || ext == ".h") << e.path();
        }
    }
}

// depend_prl between two projects of one directory under a subdirs project:
// the application's same-tree rule runs the library's own makefile, not the
// directory's default one (the subdirs makefile, which would make the
// application again, deeper and deeper).
TEST_F(ShadowBuild, SameTreeLibraryOfOneDirectory)
{
    makeDir("src");
    makeDir("build");
    makeFile("src/top.pro", "TEMPLATE = subdirs\nSUBDIRS = lib app\nlib.file = lib.pro\napp.file = app.pro\n"
                            "app.depends = lib\n");
    makeFile("src/lib.pro", "TEMPLATE = lib\nTARGET = l\nCONFIG += create_prl\nSOURCES = l.cpp\n");
    makeFile("src/l.cpp", "int l() { return 3; }\n");
    makeFile("src/app.pro", "TEMPLATE = app\nTARGET = app\nCONFIG += link_prl depend_prl\nSOURCES = main.cpp\n"
                            "LIBS += -L. -ll\n");
    makeFile("src/main.cpp", "int l();\nint main() { return l() - 3; }\n");
    const Output generated = cobble("build", "-r ../src/top.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    // Short: the fault forks a make per level.
    const Output build = run("build", "timeout 10 make");
    ASSERT_EQ(build.status, 0) << build.text.substr(0, 4000);
    EXPECT_EQ(run("build", "LD_LIBRARY_PATH=. ./app").status, 0);
    const Output again = run("build", "timeout 10 make");
    ASSERT_EQ(again.status, 0) << again.text.substr(0, 4000);
}

// make dist in a build apart from the sources: the archive holds the
// sources, headers and extra files at their paths in the project's
// directory.
TEST_F(ShadowBuild, DistributionOfABuildApart)
{
    makeDir("src");
    makeDir("b");
    makeFile("src/a.pro", "TEMPLATE = app\nTARGET = a\nSOURCES = main.cpp\nHEADERS = greet.h\nDISTFILES = notes.txt\n"
                          "TRANSLATIONS = a_de.ts\ngen.input = GEN_IN\ngen.output = ${COBBLE_FILE_IN_BASE}.txt\n"
                          "gen.commands = cp ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\nGEN_IN = data.in\n"
                          "COBBLE_EXTRA_COMPILERS += gen\n");
    makeFile("src/main.cpp", "#include \"greet.h\"\nint main() { return greet(); }\n");
    makeFile("src/greet.h", "inline int greet() { return 0; }\n");
    makeFile("src/notes.txt", "notes\n");
    makeFile("src/a_de.ts", "\n");
    makeFile("src/data.in", "\n");
    ASSERT_EQ(cobble("b", "../src/a.pro").status, 0);
    ASSERT_EQ(make("b").status, 0);
    const Output dist = make("b", "dist");
    ASSERT_EQ(dist.status, 0) << dist.text;
    EXPECT_EQ(run("b", "tar tzf a1.0.0.tar.gz | sort").text,
              "a1.0.0/\na1.0.0/a_de.ts\na1.0.0/data.in\na1.0.0/greet.h\na1.0.0/main.cpp\na1.0.0/notes.txt\n");
    EXPECT_FALSE(std::filesystem::exists(at("src/.tmp")));
}

// A file above the project's directory cannot go into its archive: cp
// --parents would copy it out of the distribution directory, two levels up
// over a file of the build directory of the same name. make dist leaves it
// out and says so; the files below the project's directory are packed.
TEST_F(ShadowBuild, DistributionLeavesOutFilesAboveTheProject)
{
    const struct
    {
        const char *name;
        const char *buildDir;
        const char *arguments;
    } cases[] = {
        { "in source", "t/a/p", "p.pro" },
        { "apart", "t/a/p/b", "../p.pro" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(at("t"));
        std::filesystem::create_directories(at("t/a/p/b"));
        makeDir("t/a/p/sub");
        makeFile("t/a/p/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp ../../up.cpp\n"
                                "HEADERS = sub/s.h\nDISTFILES = ../../notes.txt\n");
        makeFile("t/a/p/main.cpp", "int up();\nint main() { return up(); }\n");
        makeFile("t/a/p/sub/s.h", "\n");
        makeFile("t/up.cpp", "int up() { return 0; }\n");
        makeFile("t/notes.txt", "the tree's notes\n");
        // Files of the build directory with the names that would be hit.
        makeFile(std::string(c.buildDir) + "/up.cpp", "mine\n");
        makeFile(std::string(c.buildDir) + "/notes.txt", "mine\n");
        ASSERT_EQ(cobble(c.buildDir, c.arguments).status, 0);
        const Output dist = make(c.buildDir, "dist");
        ASSERT_EQ(dist.status, 0) << dist.text;
        EXPECT_EQ(run(c.buildDir, "tar tzf p1.0.0.tar.gz | sort").text,
                  "p1.0.0/\np1.0.0/main.cpp\np1.0.0/sub/\np1.0.0/sub/s.h\n");
        EXPECT_EQ(run(c.buildDir, "cat up.cpp notes.txt").text, "mine\nmine\n");
        EXPECT_NE(dist.text.find("../../up.cpp"), std::string::npos) << dist.text;
        EXPECT_NE(dist.text.find("../../notes.txt"), std::string::npos) << dist.text;
        EXPECT_TRUE(std::filesystem::is_empty(at(std::string(c.buildDir) + "/.tmp"))) << dist.text;
    }
}

// Under -r, each sub-project's Windows makefile lists its own project file
// for dist, named from its build directory.
TEST_F(ShadowBuild, WindowsSubMakefilesNameTheirOwnProject)
{
    makeDir("src");
    makeDir("src/lib");
    makeDir("build");
    makeFile("src/top.pro", "TEMPLATE = subdirs\nSUBDIRS = lib\n");
    makeFile("src/lib/lib.pro", "TEMPLATE = lib\nTARGET = l\nSOURCES = l.cpp\n");
    makeFile("src/lib/l.cpp", "int l() { return 3; }\n");
    for (const char *spec : { "win32-g++", "win32-msvc" }) {
        SCOPED_TRACE(spec);
        std::filesystem::remove_all(at("build"));
        makeDir("build");
        const Output generated = cobble("build", std::string("-spec ") + spec + " -r ../src/top.pro");
        ASSERT_EQ(generated.status, 0) << generated.text;
        std::string makefile = filetest::readFile(at("build/lib/Makefile"));
        unixmake::replaceAll(makefile, "\\", "/");
        const size_t dist = makefile.find("\ndist:");
        ASSERT_NE(dist, std::string::npos) << makefile;
        const std::string line = makefile.substr(dist, makefile.find('\n', dist + 7) - dist);
        EXPECT_NE(line.find(" ../../src/lib/lib.pro "), std::string::npos) << line;
        EXPECT_EQ(line.find("top.pro"), std::string::npos) << line;
    }
}

} // namespace
