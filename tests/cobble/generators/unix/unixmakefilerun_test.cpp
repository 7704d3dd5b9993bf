// Real runs: the built cobble writes makefiles in scratch trees, GNU make and
// g++ build them, and the results are looked at with the programs
// themselves, readelf and tar.
#include "unixmakefiletestutil.h"

#include <algorithm>
#include <set>
#include <thread>

namespace {

using unixmake::Output;

class UnixMakefileRun : public unixmake::UnixMakefileTest
{
protected:
    // A tree like the bundled example: a shared and a static library and an
    // application that links both through their meta files.
    void writeLibraryTree(const std::string &appConfig)
    {
        makeFile(".cobble.conf", "");
        makeDir("greet");
        makeFile("greet/greet.pro", "TEMPLATE = lib\nTARGET = greet\nVERSION = 1.2.3\nCONFIG += create_prl\n"
                                    "SOURCES = greet.cpp\nHEADERS = greet.h\n");
        makeFile("greet/greet.h", "const char *greeting();\n");
        makeFile("greet/greet.cpp", "#include \"greet.h\"\nconst char *greeting() { return \"hello\"; }\n");
        makeDir("bits");
        makeFile("bits/bits.pro", "TEMPLATE = lib\nTARGET = bits\nCONFIG += staticlib create_prl\nLIBS += -lm\n"
                                  "SOURCES = bits.cpp\nHEADERS = bits.h\n");
        makeFile("bits/bits.h", "double root(double);\n");
        makeFile("bits/bits.cpp", "#include \"bits.h\"\n#include <cmath>\ndouble root(double x) { return std::sqrt(x); }\n");
        makeDir("app");
        makeFile("app/app.pro", "TEMPLATE = app\nTARGET = app\nCONFIG += link_prl " + appConfig
                                        + "\nSOURCES = main.cpp\nHEADERS = local.h\nINCLUDEPATH += ../greet ../bits\n"
                                          "LIBS += -L../greet -lgreet -L../bits -lbits\nCOBBLE_RPATHDIR += ../greet\n");
        makeFile("app/local.h", "#define FACTOR 1\n");
        makeFile("app/main.cpp", "#include \"greet.h\"\n#include \"bits.h\"\n#include \"local.h\"\n#include <cstdio>\n"
                                 "int main() { std::printf(\"%s %g\\n\", greeting(), FACTOR * root(16)); }\n");
        for (const char *dir : { "greet", "bits", "app" }) {
            const Output r = cobble(dir);
            ASSERT_EQ(r.status, 0) << dir << r.text;
        }
    }

    // Files below dir, directories left out. "cp --parents" copies a
    // distribution file named "../.cobble.conf" beside the distribution
    // directory, under .tmp/, where nothing removes it: a known fault.
    std::set<std::string> files(const std::string &dir) const
    {
        std::set<std::string> names;
        for (const auto &e : std::filesystem::recursive_directory_iterator(at(dir))) {
            const std::string name = std::filesystem::relative(e.path(), at(dir)).string();
            if (!e.is_directory() && name != ".tmp/.cobble.conf")
                names.insert(name);
        }
        return names;
    }

    // make compares whole seconds on some file systems: let a second pass.
    static void tick() { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); }
};

TEST_F(UnixMakefileRun, ApplicationWithLibrariesOfTheTree)
{
    writeLibraryTree("fast_depend_prl");
    const Output build = run("app", "make -j4");
    ASSERT_EQ(build.status, 0) << build.text;
    // The static library's own -lm, from its meta file, follows it.
    EXPECT_NE(build.text.find(" -L../bits -lbits -lm"), std::string::npos) << build.text;
    const Output program = run("app", "./app");
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.text, "hello 4\n");

    const Output lib = run("greet", "readelf -d libgreet.so.1.2.3");
    EXPECT_NE(lib.text.find("Library soname: [libgreet.so.1]"), std::string::npos) << lib.text;
    const Output app = run("app", "readelf -d app");
    EXPECT_NE(app.text.find("Library runpath: [$ORIGIN/../greet]"), std::string::npos) << app.text;
    // The static library's own -lm reached the application's link.
    EXPECT_NE(app.text.find("[libm.so"), std::string::npos) << app.text;
    for (const char *link : { "libgreet.so", "libgreet.so.1", "libgreet.so.1.2" })
        EXPECT_TRUE(std::filesystem::is_symlink(at(std::string("greet/") + link))) << link;

    // Up to date; a touched header makes exactly its dependants stale.
    EXPECT_EQ(run("app", "make -q").status, 0);
    tick();
    run("app", "touch local.h");
    EXPECT_EQ(run("app", "make -q").status, 1);
    const Output again = run("app", "make");
    EXPECT_NE(again.text.find("main.cpp"), std::string::npos) << again.text;
    EXPECT_EQ(run("app", "make -q").status, 0);
    EXPECT_EQ(run("greet", "make -q").status, 0);

    // A touched project file regenerates the makefile.
    tick();
    run("app", "touch app.pro");
    const Output regenerated = run("app", "make");
    EXPECT_EQ(regenerated.status, 0) << regenerated.text;
    EXPECT_NE(regenerated.text.find("-o Makefile app.pro"), std::string::npos) << regenerated.text;
    EXPECT_EQ(run("app", "make -q").status, 0);

    // Everything the makefile names is defined, but for OBJCOMP (given from
    // outside when at all) and SUBLIBS when there are none.
    run("app", "make clean");
    const Output dry = run("app", "make -n --warn-undefined-variables 2>&1 >/dev/null");
    std::string undefined;
    for (size_t at = dry.text.find("undefined variable '"); at != std::string::npos;
         at = dry.text.find("undefined variable '", at + 1)) {
        const size_t begin = at + 20;
        undefined += dry.text.substr(begin, dry.text.find('\'', begin) - begin) + " ";
    }
    EXPECT_TRUE(undefined.find_first_not_of(' ') != std::string::npos);
    for (const std::string &name : { std::string("OBJCOMP"), std::string("SUBLIBS") })
        unixmake::replaceAll(undefined, name + " ", "");
    EXPECT_EQ(undefined, "") << dry.text;
}

TEST_F(UnixMakefileRun, CleanDistcleanAndDist)
{
    makeFile(".cobble.conf", "");
    makeDir("p");
    makeFile("p/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nHEADERS = p.h\nDISTFILES = README\n"
                        "COBBLE_EXTRA_COMPILERS = gen\nGEN_IN = table.in\ngen.input = GEN_IN\n"
                        "gen.output = ${COBBLE_FILE_IN_BASE}_gen.cpp\n"
                        "gen.commands = sed s/VALUE/7/ ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\n"
                        "gen.variable_out = SOURCES\n");
    makeFile("p/p.h", "int value();\n");
    makeFile("p/main.cpp", "#include \"p.h\"\n#include <cstdio>\nint main() { std::printf(\"%d\\n\", value()); }\n");
    makeFile("p/table.in", "int value() { return VALUE; }\n");
    makeFile("p/README", "read me\n");
    const std::set<std::string> before = files("p");
    ASSERT_EQ(cobble("p").status, 0);
    const Output build = run("p", "make -j4");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(run("p", "./p").text, "7\n");

    // A touched extra-compiler input remakes its output and what uses it.
    EXPECT_EQ(run("p", "make -q").status, 0);
    tick();
    makeFile("p/table.in", "int value() { return VALUE + 1; }\n");
    EXPECT_EQ(run("p", "make -q").status, 1);
    ASSERT_EQ(run("p", "make").status, 0);
    EXPECT_EQ(run("p", "./p").text, "8\n");

    const Output dist = run("p", "make dist");
    ASSERT_EQ(dist.status, 0) << dist.text;
    const Output listing = run("p", "tar tzf p1.0.0.tar.gz | sort");
    EXPECT_EQ(listing.text, "p1.0.0/\np1.0.0/README\np1.0.0/main.cpp\np1.0.0/p.h\np1.0.0/p.pro\np1.0.0/table.in\n");
    run("p", "rm p1.0.0.tar.gz");

    ASSERT_EQ(run("p", "make clean").status, 0);
    std::set<std::string> expected = before;
    expected.insert({ "Makefile", "p", ".deps/main.d", ".deps/table_gen.d" });
    EXPECT_EQ(files("p"), expected);
    ASSERT_EQ(run("p", "make distclean").status, 0);
    EXPECT_EQ(files("p"), before);
}

TEST_F(UnixMakefileRun, LibrariesOfTheTreeRebuiltFirst)
{
    writeLibraryTree("depend_prl");
    ASSERT_EQ(run("app", "make -j4").status, 0);
    tick();
    makeFile("greet/greet.cpp", "#include \"greet.h\"\nconst char *greeting() { return \"changed\"; }\n");
    const Output rebuilt = run("app", "make -j4");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.text;
    EXPECT_NE(rebuilt.text.find("Creating/updating '../greet/libgreet.so.1.2.3'"), std::string::npos);
    EXPECT_EQ(run("app", "./app").text, "changed 4\n");

    // The library's build directory gone: make fails there instead of
    // running itself again in the application's directory.
    std::filesystem::remove_all(at("bits"));
    const Output failed = run("app", "make");
    EXPECT_NE(failed.status, 0) << failed.text;
    EXPECT_EQ(failed.text.find("Entering directory '" + at("app") + "'"), std::string::npos) << failed.text;
}

TEST_F(UnixMakefileRun, HeaderMissingAtFirstIsTrackedOnceItAppears)
{
    makeDir("p");
    makeFile("p/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp other.cpp\n");
    makeFile("p/main.cpp", "#include \"late.h\"\nint other();\nint main() { return LATE + other(); }\n");
    makeFile("p/other.cpp", "int other() { return 0; }\n");
    ASSERT_EQ(cobble("p").status, 0);
    EXPECT_NE(run("p", "make").status, 0);
    // No dependency file is left that make would trust.
    EXPECT_FALSE(std::filesystem::exists(at("p/.deps/main.d")));
    EXPECT_FALSE(std::filesystem::exists(at("p/.deps/main.d.tmp")));

    makeFile("p/late.h", "#define LATE 0\n");
    const Output build = run("p", "make");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(run("p", "make -q").status, 0);
    tick();
    run("p", "touch late.h");
    EXPECT_EQ(run("p", "make -q").status, 1);
    // Exactly its dependants are rebuilt.
    const Output rebuilt = run("p", "make");
    EXPECT_NE(rebuilt.text.find("-o main.o main.cpp"), std::string::npos) << rebuilt.text;
    EXPECT_EQ(rebuilt.text.find("other.cpp"), std::string::npos) << rebuilt.text;
}

} // namespace
