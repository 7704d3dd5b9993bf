// Precompiled headers for real: the built cobble writes the makefile of a
// project with a precompiled header, g++ builds the header's ".gch"
// directory before the object and really uses it, a newer header rebuilds
// both, and "clean" removes the precompiled files.
#include "unixmakefiletestutil.h"

#include <filesystem>
#include <string>

namespace {

using unixmake::Output;

class PrecompiledRun : public unixmake::UnixMakefileTest
{
};

TEST_F(PrecompiledRun, GnuHeaderBuiltFirstUsedAndRebuilt)
{
    makeFile("stable.h", "#include <vector>\n");
    makeFile("main.cpp", "#include \"stable.h\"\nint main() { std::vector<int> v; return int(v.size()); }\n");
    makeFile("p.pro", "TEMPLATE = app\nTARGET = p\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\n"
                      "PRECOMPILED_DIR = pch\nSOURCES = main.cpp\nHEADERS = stable.h\n");
    const Output written = cobble(".");
    ASSERT_EQ(written.status, 0) << written.text;

    // -H names every header read; "!" marks a precompiled one that was used.
    const std::string flags = "CXXFLAGS='-H -pipe -O2 -fPIE'";
    const Output build = run(".", "make -j8 " + flags);
    ASSERT_EQ(build.status, 0) << build.text;
    const size_t precompile = build.text.find("-o pch/p.gch/c++");
    const size_t compile = build.text.find("-o main.o main.cpp");
    ASSERT_NE(precompile, std::string::npos) << build.text;
    ASSERT_NE(compile, std::string::npos) << build.text;
    EXPECT_LT(precompile, compile) << build.text;
    EXPECT_NE(build.text.find("! ./pch/p.gch/c++\n", compile), std::string::npos) << build.text;
    EXPECT_TRUE(std::filesystem::exists(at("pch/p.gch/c++")));
    EXPECT_EQ(run(".", "./p").status, 0);
    EXPECT_EQ(run(".", "make -q " + flags).status, 0);

    // Both made files older than the header: both are made again.
    run(".", "touch -d 2000-01-01 pch/p.gch/c++ main.o p");
    const Output again = run(".", "make " + flags);
    ASSERT_EQ(again.status, 0) << again.text;
    EXPECT_NE(again.text.find("-o pch/p.gch/c++"), std::string::npos) << again.text;
    EXPECT_NE(again.text.find("-o main.o main.cpp"), std::string::npos) << again.text;

    const Output clean = run(".", "make clean");
    ASSERT_EQ(clean.status, 0) << clean.text;
    EXPECT_FALSE(std::filesystem::exists(at("pch/p.gch/c++")));
    EXPECT_FALSE(std::filesystem::exists(at("main.o")));
}

// Built apart (sources in w/real/a, build in w/b/c/a) beside an unrelated
// real/a/stable.h one level above w, which the build's name for the header
// would name when read again from the source directory: the header
// compiled is the project's own, so the build passes.
TEST_F(PrecompiledRun, HeaderBuiltApartIsTheProjectsOwn)
{
    std::filesystem::create_directories(at("real/a"));
    std::filesystem::create_directories(at("w/real/a"));
    std::filesystem::create_directories(at("w/b/c/a"));
    makeFile("real/a/stable.h", "#error the unrelated header\n");
    makeFile("w/real/a/stable.h", "#define OWN 0\n");
    makeFile("w/real/a/main.cpp", "int main() { return OWN; }\n");
    makeFile("w/real/a/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nCONFIG += precompile_header\n"
                               "PRECOMPILED_HEADER = stable.h\n");
    const Output generated = cobble("w/b/c/a", "../../../real/a/p.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const std::string makefile = filetest::readFile(at("w/b/c/a/Makefile"));
    EXPECT_NE(makefile.find(" ../../../real/a/stable.h "), std::string::npos) << makefile;
    const Output built = run("w/b/c/a", "make");
    EXPECT_EQ(built.status, 0) << built.text;
    EXPECT_EQ(run("w/b/c/a", "./p").status, 0);
}

} // namespace
