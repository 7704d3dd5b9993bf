// Builds apart from the sources, run for real: the built cobble writes the
// makefiles in build directories of a scratch tree, GNU make builds there,
// and a second make (and make -q) must find nothing to do.
#include "unixmakefiletestutil.h"

#include <filesystem>
#include <string>
#include <thread>

namespace {

using unixmake::Output;

class ShadowBuild : public unixmake::UnixMakefileTest
{
protected:
    // make with a time limit: a makefile that regenerates itself for ever
    // must fail the test, not hang it.
    Output make(const std::string &dir, const std::string &arguments = std::string())
    {
        return run(dir, "timeout 120 make " + arguments);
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
};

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

} // namespace
