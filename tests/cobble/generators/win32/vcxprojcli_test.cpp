// The built cobble writing MSBuild projects with the win32-msvc
// specification: golden projects and companions (VELA_REGENERATE_GOLDEN=1
// rewrites them), both through xmllint, and a companion that cannot be put
// in place leaving both old files.
#include "datadirforms.h"
#include "dirtestutil.h"
#include "programrun.h"
#include "specflagsets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class VcxprojCli : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("w");
        makeDir("home");
    }
    programrun::Result run(const std::vector<std::string> &args, const char *platformToolset = nullptr)
    {
        std::vector<std::string> all = { "-spec", "win32-msvc", "-tp", "vc", "MAKEFILE_GENERATOR=MSBUILD",
                                         "VCPROJ_EXTENSION=.vcxproj" };
        all.insert(all.end(), args.begin(), args.end());
        zvClearSpecFlagSets(all);
        // Set before its text is lent to the environment.
        m_home = at("home");
        std::map<std::string, const char *> env;
        env.emplace("COBBLEPATH", COBBLE_DATA_DIR);
        env.emplace("HOME", m_home.c_str());
        env.emplace("COBBLEFLAGS", nullptr);
        env.emplace("COBBLESPEC", nullptr);
        env.emplace("XCOBBLESPEC", nullptr);
        env.emplace("PlatformToolset", platformToolset);
        return programrun::run(COBBLE_PROGRAM, all, at("w"), env, at("home"));
    }
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Stand-in props and targets files in vct whose one target prints the
    // messages given, for MSBuild's engine to evaluate a project with.
    void makeStandInTargets(const std::vector<std::string> &messages)
    {
        makeDir("vct");
        for (const char *file : { "vct/Microsoft.Cpp.Default.props", "vct/Microsoft.Cpp.props" })
            makeFile(file, "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"/>\n");
        std::string targets = "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
                              "  <Target Name=\"Build\">\n";
        for (const std::string &message : messages)
            targets += "    <Message Importance=\"high\" Text=\"" + message + "\" />\n";
        makeFile("vct/Microsoft.Cpp.targets", targets + "  </Target>\n</Project>\n");
    }
    std::string m_home;
};

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string backslashed(std::string text)
{
    for (char &c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// The specification's and the scratch directory's paths differ from run to run.
std::string masked(std::string text, const std::string &root)
{
    for (const std::string &form : dataDirForms(std::string(COBBLE_DATA_DIR) + "/mkspecs/win32-msvc"))
        text = testpaths::replacePath(text, backslashed(form), "@SPEC@");
    // A deployed file's folders above the scratch directory vary with it.
    for (size_t slash = root.rfind('/'); slash != std::string::npos && slash > 0; slash = root.rfind('/', slash - 1))
        text = replaced(text, "  <ItemGroup>\n    <Filter Include=\"Deployment Files" + backslashed(root.substr(0, slash)) +
                                      "\" />\n  </ItemGroup>\n",
                        "");
    text = replaced(text, backslashed(root), "@ROOT@");
    return replaced(text, root, "@ROOT@");
}

TEST_F(VcxprojCli, GoldenProjectsAndCompanions)
{
    const struct
    {
        const char *name;
        const char *version;
        const char *text;
    } cases[] = {
        { "single", "14.0", "TEMPLATE = vcapp\nTARGET = single\nSOURCES = main.cpp\nHEADERS = a.h\nDEFINES += V=\\\\\\\"1\\\\\\\"\n" },
        { "merged", "14.0",
          "TEMPLATE = vcapp\nTARGET = merged\nBUILDS = Debug Release\nDebug.CONFIG = debug\nRelease.CONFIG = release\n"
          "CONFIG -= debug release\nGUID = {01234567-89ab-cdef-0123-456789abcdef}\nSOURCES = main.cpp\n"
          "Debug:SOURCES += trace.cpp\nWINDOWS_TARGET_PLATFORM_VERSION = 10.0.1\n" },
        { "static", "14.0",
          "TEMPLATE = vclib\nTARGET = st\nCONFIG += staticlib\nBUILDS = Debug Release\nSOURCES = main.cpp\n"
          "GUID = {01234567-89ab-cdef-0123-456789abcdef}\n" },
        { "tree", "14.0",
          "TEMPLATE = vcapp\nTARGET = tree\nSOURCES = src/core/a.cpp src/b.cpp main.cpp\nHEADERS = src/core/a.h\n"
          "FORMS = ui/f.ui\nTRANSLATIONS = t_de.ts\nRC_FILE = tree.rc\nDISTFILES = README\nGENERATED_FILES = gen.h\n" },
        { "flat", "14.0", "TEMPLATE = vcapp\nTARGET = flat\nCONFIG += flat\nSOURCES = x/main.cpp y/main.cpp b/a.cpp\n" },
        { "pch", "14.0",
          "TEMPLATE = vcapp\nTARGET = pch\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\n"
          "PRECOMPILED_SOURCE = stable.cpp\nSOURCES = main.cpp old.c\n" },
        { "windeploy", "14.0",
          "TEMPLATE = vcapp\nTARGET = wd\nBUILDS = Debug Release\nCONFIG += windeployvela\nSOURCES = main.cpp\n"
          "GUID = {01234567-89ab-cdef-0123-456789abcdef}\nCOBBLE_WINDEPLOYVELA = /fw/bin/windeployvela\n" },
        { "winrt", "14.0",
          "TEMPLATE = vcapp\nTARGET = rt\nBUILDS = Debug Release\nCONFIG += winrt\nSOURCES = main.cpp\n"
          "GUID = {01234567-89ab-cdef-0123-456789abcdef}\n" },
        { "extra", "14.0",
          "TEMPLATE = vcapp\nTARGET = ex\nBUILDS = Debug Release\nDebug.CONFIG = debug\nRelease.CONFIG = release\n"
          "CONFIG -= debug release\nGUID = {01234567-89ab-cdef-0123-456789abcdef}\nSOURCES = main.cpp\nXS = a.x\n"
          "gen.input = XS\ngen.output = ${COBBLE_FILE_IN_BASE}.gen\n"
          "gen.commands = tools/genx.exe -o ${COBBLE_FILE_OUT} ${COBBLE_FILE_IN}\n"
          "gen.depends = common.h\ngen.depend_command = ./count.sh ${COBBLE_FILE_IN_BASE}\n"
          "gen.CONFIG = dep_lines\nCOBBLE_EXTRA_COMPILERS += gen\n"
          "two.input = XS\ntwo.output = ${COBBLE_FILE_IN_BASE}.two\n"
          "two.commands = first $$escape_expand(\\\\r\\\\n)   second $$escape_expand(\\\\n\\\\t)third\n"
          "COBBLE_EXTRA_COMPILERS += two\n" },
        // Deployment content: a library found on the DLL paths, with the
        // manifest below naming an image twice.
        { "deploy", "15.0",
          "TEMPLATE = vcapp\nTARGET = dp\nBUILDS = Debug Release\nCONFIG += winrt\nSOURCES = main.cpp\n"
          "GUID = {01234567-89ab-cdef-0123-456789abcdef}\nCOBBLE_DLL_PATHS = $$PWD/dlls\nLIBS += Core.lib\n" },
        { "msvc100", "10.0", "TEMPLATE = vcapp\nTARGET = v100\nSOURCES = main.cpp\n" },
        { "msvc110", "11.0", "TEMPLATE = vcapp\nTARGET = v110\nSOURCES = main.cpp\n" },
        { "msvc120", "12.0", "TEMPLATE = vcapp\nTARGET = v120\nSOURCES = main.cpp\n" },
        { "msvc170", "17.0", "TEMPLATE = vcapp\nTARGET = v170\nSOURCES = main.cpp\n" },
    };
    for (const char *file : { "w/main.cpp", "w/trace.cpp", "w/a.h", "w/src/core/a.cpp", "w/src/b.cpp",
                              "w/src/core/a.h", "w/x/main.cpp", "w/y/main.cpp", "w/b/a.cpp", "w/stable.h",
                              "w/stable.cpp", "w/old.c", "w/ui/f.ui", "w/a.x", "w/dlls/Core.dll" }) {
        std::filesystem::create_directories(std::filesystem::path(at(file)).parent_path());
        makeFile(file, "");
    }
    makeFile("w/count.sh", "#!/bin/sh\necho dep_$1.h\n", 0755);
    // A manifest naming one image twice.
    makeFile("w/Package.appxmanifest", "<Logo>Assets\\logo.png</Logo><S>Assets\\logo.png</S><W>Assets/wide.jpg</W>");
    const bool regenerate = std::getenv("VELA_REGENERATE_GOLDEN") != nullptr;
    const std::string goldenDir = std::string(COBBLE_TEST_DATA) + "/msbuild/";
    const std::string root = at("").substr(0, at("").size() - 1);
    for (const auto &c : cases) {
        makeFile(std::string("w/") + c.name + ".pro", c.text);
        const programrun::Result r =
                run({ std::string("MSVC_VER=") + c.version, "BUILDS=Release",
                      "GUID={01234567-89ab-cdef-0123-456789abcdef}", "COBBLE_CFLAGS=", "COBBLE_CXXFLAGS=", "COBBLE_LFLAGS=", "COBBLE_LFLAGS_SHLIB=", "COBBLE_LFLAGS_PLUGIN=", "COBBLE_LIBFLAGS=", "-o",
                      std::string(c.name) + ".vcxproj", std::string(c.name) + ".pro" });
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        for (const char *suffix : { ".vcxproj", ".vcxproj.filters" }) {
            const std::string file = at(std::string("w/") + c.name + suffix);
            EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", file }), 0) << file;
            const std::string text = masked(read(file), root);
            const std::string golden = goldenDir + c.name + suffix;
            if (regenerate)
                std::ofstream(golden, std::ios::binary) << text;
            EXPECT_EQ(text, read(golden)) << c.name << suffix << ": VELA_REGENERATE_GOLDEN=1 rewrites it";
        }
    }
}

TEST_F(VcxprojCli, CompanionThatCannotBeWrittenKeepsBothOldFiles)
{
    for (const char *builds : { "", "BUILDS = Debug Release\n" }) {
        makeFile("w/x.pro", std::string("TEMPLATE = vcapp\nTARGET = x\nSOURCES = a.cpp\n") + builds);
        ASSERT_EQ(run({ "x.pro" }).status, 0);
        const std::string project = read(at("w/x.vcxproj"));
        const std::string companion = read(at("w/x.vcxproj.filters"));
        ASSERT_NE(companion.find("a.cpp"), std::string::npos);
        // The companion's place taken by a directory: neither file changes.
        makeFile("w/x.pro", std::string("TEMPLATE = vcapp\nTARGET = x\nSOURCES = b.cpp\n") + builds);
        std::filesystem::rename(at("w/x.vcxproj.filters"), at("w/keep"));
        makeDir("w/x.vcxproj.filters");
        const programrun::Result r = run({ "x.pro" });
        EXPECT_NE(r.status, 0) << builds;
        EXPECT_NE(r.err.find("Failure to write file: " + at("w/x.vcxproj.filters") + ": "), std::string::npos) << r.err;
        EXPECT_EQ(read(at("w/x.vcxproj")), project) << builds;
        std::filesystem::remove(at("w/x.vcxproj.filters"));
        std::filesystem::rename(at("w/keep"), at("w/x.vcxproj.filters"));
        // A path XML must escape stays well-formed in both files.
        makeFile("w/x.pro", std::string("TEMPLATE = vcapp\nTARGET = x\nSOURCES = \"a&b<'c.cpp\"\n") + builds);
        ASSERT_EQ(run({ "x.pro" }).status, 0);
        EXPECT_NE(read(at("w/x.vcxproj.filters")).find("Include=\"a&amp;b&lt;%27c.cpp\""), std::string::npos)
                << read(at("w/x.vcxproj.filters"));
        EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", at("w/x.vcxproj"), at("w/x.vcxproj.filters") }), 0);
    }
}

// However many builds a project names, in the file or on the command line,
// and in either project format, the run ends with a whole project (read by
// xmllint, one configuration per build) or a failure: never an empty file
// with status 0, nor a companion left from an older project.
TEST_F(VcxprojCli, EveryBuildCountGivesAWholeProject)
{
    const struct
    {
        const char *name;
        const char *builds;
        std::vector<std::string> arguments;
        int configurations;
    } counts[] = {
        { "none", "", {}, 2 },
        { "one", "BUILDS = Release\n", {}, 1 },
        { "given", "", { "BUILDS=Release" }, 1 },
        { "two", "BUILDS = Debug Release\n", {}, 2 },
    };
    const struct
    {
        const char *extension;
        std::vector<std::string> arguments;
        const char *configuration;
    } forms[] = {
        { ".vcxproj", {}, "<ProjectConfiguration Include=" },
        { ".vcproj", { "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj" }, "<Configuration\n" },
    };
    makeFile("w/main.cpp", "");
    makeFile("w/new file.cpp", "");
    for (const auto &form : forms) {
        for (const auto &count : counts) {
            const std::string file = at(std::string("w/") + count.name + form.extension);
            makeFile(std::string("w/") + count.name + ".pro",
                     std::string("TEMPLATE = app\nSOURCES = main.cpp\n") + count.builds);
            std::vector<std::string> args = form.arguments;
            args.insert(args.end(), count.arguments.begin(), count.arguments.end());
            args.push_back(std::string(count.name) + ".pro");
            ASSERT_EQ(run(args).status, 0) << count.name << form.extension;
            // A second run with another source replaces both files.
            makeFile(std::string("w/") + count.name + ".pro",
                     std::string("TEMPLATE = app\nSOURCES = \"new file.cpp\"\n") + count.builds);
            const programrun::Result r = run(args);
            const std::string text = read(file);
            const std::string what = std::string(count.name) + form.extension + "\n" + r.err + text;
            if (r.status != 0) {
                EXPECT_NE(text.size(), 0u) << what;
                continue;
            }
            EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", file }), 0) << what;
            EXPECT_NE(text.find("new file.cpp"), std::string::npos) << what;
            int configurations = 0;
            for (size_t at = text.find(form.configuration); at != std::string::npos;
                 at = text.find(form.configuration, at + 1))
                ++configurations;
            EXPECT_EQ(configurations, count.configurations) << what;
            if (std::string(form.extension) == ".vcxproj") {
                const std::string companion = read(file + ".filters");
                EXPECT_NE(companion.find("new file.cpp"), std::string::npos) << what << companion;
                EXPECT_EQ(companion.find("main.cpp"), std::string::npos) << what << companion;
            }
        }
    }
}

// A Visual Studio project that names no builds has a debug and a release
// configuration with the specification's flag sets; the NMake makefile of
// the same project stays one release build.
TEST_F(VcxprojCli, DefaultBuildsAreDebugAndRelease)
{
    makeFile("w/d.pro", "TEMPLATE = app\nSOURCES = main.cpp\n");
    makeFile("w/main.cpp", "");
    ASSERT_EQ(run({ "d.pro" }).status, 0);
    const std::string text = read(at("w/d.vcxproj"));
    const auto group = [&](const std::string &configuration) {
        const size_t from = text.find("<ItemDefinitionGroup Condition=\"&apos;$(Configuration)|$(Platform)&apos;==&apos;"
                                      + configuration + "|x64&apos;\">");
        return from == std::string::npos ? std::string() : text.substr(from, text.find("</ItemDefinitionGroup>", from) - from);
    };
    const struct
    {
        const char *configuration;
        std::vector<std::string> settings;
    } cases[] = {
        { "Debug",
          { "<Optimization>Disabled</Optimization>", "<RuntimeLibrary>MultiThreadedDebugDLL</RuntimeLibrary>",
            "<DebugInformationFormat>ProgramDatabase</DebugInformationFormat>",
            "<GenerateDebugInformation>true</GenerateDebugInformation>" } },
        { "Release",
          { "<Optimization>MaxSpeed</Optimization>", "<RuntimeLibrary>MultiThreadedDLL</RuntimeLibrary>",
            "<GenerateDebugInformation>false</GenerateDebugInformation>" } },
    };
    for (const auto &c : cases) {
        const std::string settings = group(c.configuration);
        ASSERT_FALSE(settings.empty()) << c.configuration << "\n" << text;
        for (const std::string &setting : c.settings)
            EXPECT_NE(settings.find(setting), std::string::npos) << c.configuration << ": " << setting << "\n" << settings;
    }
    makeFile("w/n.pro", "TEMPLATE = app\nSOURCES = main.cpp\n");
    const programrun::Result r = programrun::run(COBBLE_PROGRAM, { "-spec", "win32-msvc", "n.pro" }, at("w"),
                                                 { { "COBBLEPATH", COBBLE_DATA_DIR }, { "HOME", m_home.c_str() } },
                                                 at("home"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string makefile = read(at("w/Makefile"));
    EXPECT_NE(makefile.find("-O2 -MD"), std::string::npos) << makefile;
    EXPECT_EQ(makefile.find("-MDd"), std::string::npos) << makefile;
    EXPECT_FALSE(std::filesystem::exists(at("w/Makefile.Debug")));
}

// What the specification and the project ask for reaches the project file:
// the Visual Studio release MSVC_VER names, the generated source that
// creates a precompiled header, a static library's librarian.
TEST_F(VcxprojCli, SettingsReachTheProject)
{
    const struct
    {
        const char *name;
        const char *text;
        std::vector<std::string> arguments;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        { "spec", "TEMPLATE = app\nSOURCES = main.cpp\n", {}, { "<PlatformToolset>v142</PlatformToolset>" }, {} },
        { "v2017", "TEMPLATE = app\nSOURCES = main.cpp\n", { "MSVC_VER=14.1" },
          { "<PlatformToolset>v141</PlatformToolset>" }, {} },
        { "v2022", "TEMPLATE = app\nSOURCES = main.cpp\n", { "MSVC_VER=14.3" },
          { "<PlatformToolset>v143</PlatformToolset>" }, {} },
        { "v2015", "TEMPLATE = app\nSOURCES = main.cpp\n", { "MSVC_VER=14.0" },
          { "<PlatformToolset>v140</PlatformToolset>" }, {} },
        { "pch", "TEMPLATE = app\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\nSOURCES = main.cpp\n",
          {},
          { "<ClCompile Include=\"stable.h.cpp\">",
            "<PrecompiledHeader Condition=\"&apos;$(Configuration)|$(Platform)&apos;==&apos;Release|x64&apos;\">Create<",
            "<PrecompiledHeader>Use</PrecompiledHeader>" },
          {} },
        { "st", "TEMPLATE = lib\nCONFIG += staticlib\nCOBBLE_LIBFLAGS += /LTCG\nSOURCES = main.cpp\n",
          { "BUILDS=Release" },
          { "<Lib>\n      <AdditionalOptions>/NOLOGO /LTCG %(AdditionalOptions)</AdditionalOptions>\n"
            "      <OutputFile>$(OutDir)\\st.lib</OutputFile>" },
          { "<Link>" } },
    };
    makeFile("w/main.cpp", "");
    makeFile("w/stable.h", "");
    for (const auto &c : cases) {
        makeFile(std::string("w/") + c.name + ".pro", c.text);
        std::vector<std::string> args = c.arguments;
        args.push_back(std::string(c.name) + ".pro");
        const programrun::Result r = run(args);
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const std::string text = read(at(std::string("w/") + c.name + ".vcxproj"));
        for (const std::string &present : c.present)
            EXPECT_NE(text.find(present), std::string::npos) << c.name << ": " << present << "\n" << text;
        for (const std::string &absent : c.absent)
            EXPECT_EQ(text.find(absent), std::string::npos) << c.name << ": " << absent << "\n" << text;
    }
}

// MSBuild's own engine reads what we write: stand-in props and targets
// files whose one target prints the items and key properties of the
// configuration asked for. (This engine leaves item definition groups out
// of item metadata, so the tool settings are read back by the goldens.)
TEST_F(VcxprojCli, EvaluatedByMsbuildEngine)
{
    if (programrun::runTool({ "sh", "-c", "command -v xbuild >/dev/null" }) != 0)
        GTEST_SKIP() << "xbuild is not installed (scripts/bootstrap.sh installs it)";
    makeStandInTargets({ "CL @(ClCompile)", "EX %(ClCompile.Identity)=%(ClCompile.ExcludedFromBuild)", "INC @(ClInclude)",
                         "RC @(ResourceCompile)", "NONE @(None)", "TYPE $(ConfigurationType) NAME $(TargetName)" });
    for (const char *file : { "w/main.cpp", "w/trace.cpp", "w/src/a.cpp", "w/a.h" }) {
        std::filesystem::create_directories(std::filesystem::path(at(file)).parent_path());
        makeFile(file, "");
    }
    makeFile("w/e.pro", "TEMPLATE = vcapp\nTARGET = e\nBUILDS = Debug Release\nDebug.CONFIG = debug\n"
                        "Release.CONFIG = release\nCONFIG -= debug release\nSOURCES = main.cpp src/a.cpp\n"
                        "Debug:SOURCES += trace.cpp\nHEADERS = a.h\nRC_FILE = e.rc\nDISTFILES = README\n"
                        "DEFINES = ONE\n");
    makeFile("w/e.rc", "");
    ASSERT_EQ(run({ "MSVC_VER=14.0", "COBBLE_CFLAGS=", "COBBLE_CXXFLAGS=", "e.pro" }).status, 0);
    const struct
    {
        const char *configuration;
        std::vector<std::string> lines;
    } cases[] = {
        { "Debug",
          { "CL src/a.cpp;main.cpp;trace.cpp", "EX src/a.cpp=", "EX main.cpp=", "EX trace.cpp=",
            "INC a.h", "RC e.rc", "NONE README", "TYPE Application NAME e" } },
        { "Release",
          { "CL src/a.cpp;main.cpp;trace.cpp", "EX trace.cpp=true", "INC a.h", "RC e.rc", "TYPE Application NAME e" } },
    };
    for (const auto &c : cases) {
        programrun::Result r;
        r.status = programrun::runTool({ "sh", "-c", "cd \"$0\" && xbuild /nologo /v:minimal \"/p:VCTargetsPath=$1/\" "
                                               "\"/p:Configuration=$2\" /p:Platform=x64 e.vcxproj > xbuild.txt 2>&1",
                                         at("w"), at("vct"), c.configuration });
        r.out = read(at("w/xbuild.txt"));
        EXPECT_EQ(r.status, 0) << r.out;
        for (const std::string &expected : c.lines)
            EXPECT_NE(r.out.find("\t" + expected + "\n"), std::string::npos) << c.configuration << ": " << expected
                                                                            << "\n" << r.out;
    }
}

// Names holding what MSBuild reads as lists, properties, item lists,
// escapes and wildcards, and what XML reads as references, come back as
// they were written in the project file, from an independent reader of
// MSBuild's items and from MSBuild's engine; so do their twins in the
// companion, and the definitions keep their own entries. (This engine
// decodes an escape twice and splits at an escaped ';': it is not asked
// about the names holding those.)
TEST_F(VcxprojCli, HostileNamesReadBackByMsbuildEngine)
{
    if (programrun::runTool({ "sh", "-c", "command -v xbuild >/dev/null" }) != 0)
        GTEST_SKIP() << "xbuild is not installed (scripts/bootstrap.sh installs it)";
    makeStandInTargets({ "ITEM [%(ClCompile.Identity)]", "ITEM [%(ClInclude.Identity)]" });
    const struct
    {
        const char *variable;
        const char *written;
        const char *file;
        bool engine;
    } names[] = {
        { "SOURCES", "a;b.cpp", "a;b.cpp", false },
        { "SOURCES", "p%41.cpp", "p%41.cpp", false },
        { "HEADERS", "d$${LITERAL_DOLLAR}x.h", "d$x.h", true },
        { "SOURCES", "at@(ClCompile).cpp", "at@(ClCompile).cpp", true },
        { "SOURCES", "amp&$${LITERAL_HASH}x0041;.cpp", "amp&#x0041;.cpp", false },
        { "SOURCES", "q'uote.cpp", "q'uote.cpp", true },
        { "SOURCES", "star*.cpp", "star*.cpp", true },
        { "SOURCES", "blank name?.cpp", "blank name?.cpp", true },
    };
    std::string text = "TEMPLATE = app\nBUILDS = Release\nDEFINES += \"LIST=x;y\" \"NL=a&$${LITERAL_HASH}x000D;b\"\n";
    for (const auto &n : names) {
        makeFile(std::string("w/") + n.file, "");
        text += std::string(n.variable) + " += \"" + n.written + "\"\n";
    }
    makeFile("w/h.pro", text);
    const programrun::Result r = run({ "h.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", at("w/h.vcxproj"), at("w/h.vcxproj.filters") }), 0);
    const std::string project = read(at("w/h.vcxproj"));
    for (const char *tool : { "<ClCompile>", "<ResourceCompile>" }) {
        const size_t at = project.find(tool);
        EXPECT_EQ(project.find("<PreprocessorDefinitions>LIST=x%3By;NL=a&amp;#x000D%3Bb;", at),
                  project.find("<PreprocessorDefinitions>", at))
                << tool << "\n" << project;
    }
    EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" \"$2\" | grep -q '^ok '", TWINS_READER,
                                    at("w/h.vcxproj"), at("w/h.vcxproj.filters") }),
              0);
    EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" \"$2\" > \"$3\" 2>&1", ITEMS_READER,
                                    at("w/h.vcxproj"), at("w/h.vcxproj.filters"), at("w/items.txt") }),
              0)
            << read(at("w/items.txt"));
    std::multiset<std::string> items, expected;
    {
        std::istringstream lines(read(at("w/items.txt")));
        for (std::string line; std::getline(lines, line);)
            items.insert(line);
    }
    for (const auto &n : names)
        expected.insert({ n.file, n.file });
    EXPECT_EQ(items, expected) << read(at("w/items.txt"));
    const int status = programrun::runTool(
            { "sh", "-c",
              "cd \"$0\" && xbuild /nologo /v:minimal \"/p:VCTargetsPath=$1/\" /p:Configuration=Release /p:Platform=x64 "
              "h.vcxproj > xbuild.txt 2>&1",
              at("w"), at("vct") });
    const std::string out = read(at("w/xbuild.txt"));
    EXPECT_EQ(status, 0) << out;
    for (const auto &n : names) {
        if (n.engine) {
            EXPECT_NE(out.find(std::string("\tITEM [") + n.file + "]\n"), std::string::npos) << n.file << "\n" << out;
        }
    }
}

// Names in the properties (the target's name and directory, include
// directories, libraries, the output file) read back as they were written
// from an independent reader of MSBuild's properties, which expands none of
// their "$(" references.
TEST_F(VcxprojCli, PropertyNamesReadBackAsWritten)
{
    makeFile("w/a.cpp", "");
    makeFile("w/n.pro", "TEMPLATE = app\nBUILDS = Release\nTARGET = \"t%41;x\"\nDESTDIR = \"o%25d\"\nSOURCES = a.cpp\n"
                        "INCLUDEPATH += \"inc;dir\" \"i$${LITERAL_DOLLAR}(HOME)c\"\n"
                        "LIBS += \"l;x.lib\" \"$${LITERAL_DOLLAR}(HOME).lib\"\n");
    const programrun::Result r = run({ "n.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(at("w/t%41;x.vcxproj")));
    EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" TargetName OutDir AdditionalIncludeDirectories "
                                                "AdditionalDependencies OutputFile > \"$2\" 2>&1",
                                    PROPS_READER, at("w/t%41;x.vcxproj"), at("w/props.txt") }),
              0)
            << read(at("w/props.txt"));
    const std::string props = read(at("w/props.txt"));
    for (const char *line : { "TargetName t%41;x\n", "OutDir o%25d\\\n", "AdditionalIncludeDirectories inc;dir\n",
                              "AdditionalIncludeDirectories i$(HOME)c\n",
                              "AdditionalDependencies l;x.lib\n", "AdditionalDependencies $(HOME).lib\n",
                              "OutputFile $(OutDir)\\t%41;x.exe\n" })
        EXPECT_NE(props.find(line), std::string::npos) << line << props;

    // A reference in the target's name is part of the name, never this
    // machine's environment. (MSBuild's engine here decodes an escape
    // twice: it is not asked.)
    makeFile("w/n.pro", "TEMPLATE = app\nBUILDS = Release\nTARGET = \"q$${LITERAL_DOLLAR}(HOME)x\"\nSOURCES = a.cpp\n");
    ASSERT_EQ(run({ "n.pro" }).status, 0);
    EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" TargetName OutputFile > \"$2\" 2>&1",
                                    PROPS_READER, at("w/q$(HOME)x.vcxproj"), at("w/props.txt") }),
              0)
            << read(at("w/props.txt"));
    EXPECT_EQ(read(at("w/props.txt")), "TargetName q$(HOME)x\nOutputFile $(OutDir)\\q$(HOME)x.exe\n");
}

// Names beyond ASCII in a UTF-8 project file read back the same from the
// project, its companion, the older format and the solution; a byte that
// is no UTF-8 is refused with the file and the text named, the old files
// kept; a toolset from the environment is written as it is.
TEST_F(VcxprojCli, NamesInOneEncoding)
{
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = u\n");
    makeDir("w/u");
    makeFile("w/u/u.pro", "TEMPLATE = app\nTARGET = pr\xc3\xbc" "f\nSOURCES = \xc3\xb6.cpp \xe6\x97\xa5\xe6\x9c\xac.cpp\n"
                          "HEADERS = \xf0\x9f\x98\x80.h\n");
    for (const char *file : { "w/u/\xc3\xb6.cpp", "w/u/\xe6\x97\xa5\xe6\x9c\xac.cpp", "w/u/\xf0\x9f\x98\x80.h" })
        makeFile(file, "");
    // Every file's names, as an XML reader decodes them.
    makeFile("w/names.py",
             "import sys, xml.etree.ElementTree as ET\n"
             "for path in sys.argv[1:]:\n"
             "    names = []\n"
             "    for e in ET.parse(path).iter():\n"
             "        for key in ('Include', 'RelativePath', 'Name'):\n"
             "            if e.get(key): names.append(e.get(key))\n"
             "        if e.tag.endswith('RootNamespace'): names.append(e.text)\n"
             "    print(path.rsplit('/', 1)[1], sorted(set(n for n in names if any(ord(c) > 127 for c in n))))\n");
    const auto names = [&](const std::vector<std::string> &files) {
        const std::string script = "cd \"" + at("w") + "\" && PYTHONIOENCODING=utf-8 python3 names.py";
        std::string quoted;
        for (const std::string &file : files)
            quoted += " \"u/" + file + "\"";
        EXPECT_EQ(programrun::runTool({ "sh", "-c", script + quoted + " > names.txt 2>&1" }), 0) << read(at("w/names.txt"));
        return read(at("w/names.txt"));
    };
    const std::string expected = "['pr\xc3\xbc" "f', '\xc3\xb6.cpp', '\xe6\x97\xa5\xe6\x9c\xac.cpp', '\xf0\x9f\x98\x80.h']\n";
    programrun::Result r = run({ "-r", "top.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names({ "pr\xc3\xbc" "f.vcxproj", "pr\xc3\xbc" "f.vcxproj.filters" }),
              "pr\xc3\xbc" "f.vcxproj " + expected + "pr\xc3\xbc" "f.vcxproj.filters "
                      + "['\xc3\xb6.cpp', '\xe6\x97\xa5\xe6\x9c\xac.cpp', '\xf0\x9f\x98\x80.h']\n");
    EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" > \"$2\" 2>&1", SLNREAD, at("w/top.sln"),
                                    at("w/sln.json") }),
              0)
            << read(at("w/sln.json"));
    EXPECT_NE(read(at("w/sln.json")).find("\"file\": \"u\\\\pr\\u00fcf.vcxproj\", \"guid\": \"path\", \"name\": \"pr\\u00fcf\""),
              std::string::npos)
            << read(at("w/sln.json"));
    r = run({ "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj", "u/u.pro", "-o", "u/pr\xc3\xbc" "f.vcproj" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names({ "pr\xc3\xbc" "f.vcproj" }), "pr\xc3\xbc" "f.vcproj " + expected);

    // A Latin-1 byte: refused, the files of the good run kept.
    makeFile("w/l.pro", "TEMPLATE = app\nBUILDS = Release\nSOURCES = cafe.cpp\n");
    ASSERT_EQ(run({ "l.pro" }).status, 0);
    const std::string project = read(at("w/l.vcxproj")), companion = read(at("w/l.vcxproj.filters"));
    makeFile("w/l.pro", "TEMPLATE = app\nBUILDS = Release\nSOURCES = caf\xe9.cpp\n");
    r = run({ "l.pro" });
    EXPECT_EQ(r.status, 5);
    EXPECT_NE(r.err.find("Cannot write " + at("w/l.vcxproj") + ": \"caf\\xE9.cpp\" in <"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("> is not UTF-8\n"), std::string::npos) << r.err;
    EXPECT_EQ(read(at("w/l.vcxproj")), project);
    EXPECT_EQ(read(at("w/l.vcxproj.filters")), companion);

    // A toolset from the environment is text already.
    r = run({ "l.pro" }, "t\xc3\xb6\xc3\xb6l");
    makeFile("w/l.pro", "TEMPLATE = app\nBUILDS = Release\nSOURCES = cafe.cpp\n");
    r = run({ "l.pro" }, "t\xc3\xb6\xc3\xb6l");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(read(at("w/l.vcxproj")).find("<PlatformToolset>t\xc3\xb6\xc3\xb6l</PlatformToolset>"), std::string::npos);
    EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", at("w/l.vcxproj") }), 0);
}

// A name a solution's Project line cannot quote is refused as any value of
// the project's a place cannot carry: the message naming the line that
// wrote it and the solution, status 3, with -r or without, the old solution
// kept; two projects of one name are named in a warning.
TEST_F(VcxprojCli, NamesASolutionCanCarry)
{
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a b\n");
    makeDir("w/a");
    makeDir("w/b");
    makeFile("w/a/a.pro", "TEMPLATE = app\nTARGET = same\nSOURCES = a.cpp\n");
    makeFile("w/b/b.pro", "TEMPLATE = app\nTARGET = same\nSOURCES = b.cpp\n");
    programrun::Result r = run({ "-r", "top.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("WARNING: Two projects of the solution are named same\n"), std::string::npos) << r.err;
    const std::string solution = read(at("w/top.sln"));
    const struct
    {
        const char *target;
        const char *refusal;
    } refused[] = {
        { "\"x\\\"y\"", ": the value \"x\"y\" holds a double quote, which " },
        { "x$$escape_expand(\\\\n)y", ": the value \"x\\ny\" holds a line break, which " },
    };
    for (const auto &c : refused) {
        makeFile("w/a/a.pro", std::string("TEMPLATE = app\nTARGET = ") + c.target + "\nSOURCES = a.cpp\n");
        for (const std::vector<std::string> &args : { std::vector<std::string>{ "-r", "top.pro" },
                                                      std::vector<std::string>{ "top.pro" } }) {
            r = run(args);
            EXPECT_EQ(r.status, 3) << c.target << " " << args.size() << "\n" << r.err;
            EXPECT_NE(r.err.find(at("w/a/a.pro") + ":2" + c.refusal + at("w/top.sln") + " cannot carry there"),
                      std::string::npos)
                    << r.err;
            EXPECT_EQ(r.err.find("vcxproj\" holds"), std::string::npos) << r.err;
            EXPECT_EQ(read(at("w/top.sln")), solution) << c.target;
        }
    }
}

// A project whose requirements are not met is not generated, as the
// message says: the old project and its companion stay byte for byte
// (status 0), and where there was none no empty file appears. The same for
// a solution.
TEST_F(VcxprojCli, UnmetRequirementsKeepTheOldFiles)
{
    for (const char *builds : { "", "BUILDS = Debug Release\n" }) {
        SCOPED_TRACE(builds);
        const std::string text = std::string("TEMPLATE = app\nTARGET = r\nSOURCES = main.cpp\n") + builds;
        makeFile("w/main.cpp", "int main() { return 0; }\n");
        makeFile("w/r.pro", text);
        ASSERT_EQ(run({ "r.pro" }).status, 0);
        const std::string project = read(at("w/r.vcxproj"));
        const std::string filters = read(at("w/r.vcxproj.filters"));
        ASSERT_NE(project.find("main.cpp"), std::string::npos);
        makeFile("w/r.pro", text + "requires(false)\n");
        const programrun::Result r = run({ "r.pro" });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("Project file not generated because all requirements not met"), std::string::npos)
                << r.err;
        EXPECT_EQ(read(at("w/r.vcxproj")), project);
        EXPECT_EQ(read(at("w/r.vcxproj.filters")), filters);
        makeFile("w/n.pro", text + "requires(false)\n");
        EXPECT_EQ(run({ "n.pro" }).status, 0);
        EXPECT_FALSE(std::filesystem::exists(at("w/n.vcxproj")));
    }
    makeFile("w/r.pro", "TEMPLATE = app\nTARGET = r\nSOURCES = main.cpp\n");
    ASSERT_EQ(run({ "r.pro" }).status, 0);
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = r.pro\n");
    ASSERT_EQ(run({ "top.pro" }).status, 0);
    const std::string solution = read(at("w/top.sln"));
    ASSERT_NE(solution.find("r.vcxproj"), std::string::npos) << solution;
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = r.pro\nrequires(false)\n");
    EXPECT_EQ(run({ "top.pro" }).status, 0);
    EXPECT_EQ(read(at("w/top.sln")), solution);
}

// Under -r, a sub-project that fails (a name its project cannot carry)
// fails the run, and the old solution stays instead of one without it.
TEST_F(VcxprojCli, FailedSubProjectKeepsTheOldSolution)
{
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a b\n");
    makeDir("w/a");
    makeDir("w/b");
    makeFile("w/a/a.pro", "TEMPLATE = app\nTARGET = a\nSOURCES = a.cpp\n");
    makeFile("w/b/b.pro", "TEMPLATE = app\nTARGET = b\nSOURCES = b.cpp\n");
    programrun::Result r = run({ "-r", "top.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string solution = read(at("w/top.sln"));
    ASSERT_NE(solution.find("b.vcxproj"), std::string::npos) << solution;
    // b's project refused (a source name that is not UTF-8) with no file of
    // its own on the disk: a solution collected now would drop it.
    std::filesystem::remove(at("w/b/b.vcxproj"));
    makeFile("w/b/b.pro", "TEMPLATE = app\nTARGET = b\nSOURCES = b\xff.cpp\n");
    r = run({ "-r", "top.pro" });
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(read(at("w/top.sln")), solution);
}

// A value of the project's that its place cannot carry (a line break in an
// include directory), in every build or in one of them: status 3 and the
// old project and companion kept byte for byte, alone or as a sub-project
// under -r with the old solution.
TEST_F(VcxprojCli, RefusedValueKeepsTheOldFiles)
{
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a\n");
    makeDir("w/a");
    const std::string good = "TEMPLATE = app\nTARGET = a\nSOURCES = a.cpp\n";
    makeFile("w/a/a.pro", good);
    ASSERT_EQ(run({ "-r", "top.pro" }).status, 0);
    const std::string solution = read(at("w/top.sln"));
    const std::string project = read(at("w/a/a.vcxproj")), companion = read(at("w/a/a.vcxproj.filters"));
    for (const char *scope : { "", "CONFIG(debug, debug|release): ", "BUILDS = Release\n" }) {
        makeFile("w/a/a.pro", good + scope + "INCLUDEPATH += \"x$$escape_expand(\\\\n)y\"\n");
        for (const std::vector<std::string> &args : { std::vector<std::string>{ "a/a.pro", "-o", "a/" },
                                                      std::vector<std::string>{ "-r", "top.pro" } }) {
            const programrun::Result r = run(args);
            EXPECT_EQ(r.status, 3) << scope << args[0] << "\n" << r.err;
            EXPECT_NE(r.err.find(": the value \"x\\ny\" holds a line break, which "), std::string::npos) << r.err;
            EXPECT_TRUE(read(at("w/a/a.vcxproj")) == project) << scope << args[0];
            EXPECT_TRUE(read(at("w/a/a.vcxproj.filters")) == companion) << scope << args[0];
            EXPECT_TRUE(read(at("w/top.sln")) == solution) << scope << args[0];
        }
    }
}

// Built apart from its sources (b/deep), the inputs of the tools are named
// from the project file's directory: the module-definition file, the
// source that creates the precompiled header, the IDL, resource, lex and
// yacc files. MSBuild's engine finds every item named (a stand-in target
// says which it misses), and the linker's definition file exists.
TEST_F(VcxprojCli, BuildApartNamesTheToolsInputs)
{
    makeDir("src");
    for (const char *file : { "main.cpp", "x.def", "stable.h", "pre.cpp", "i.idl", "l.l", "y.y", "r.zvrc", "app.res" })
        makeFile(std::string("src/") + file, "\n");
    makeFile("src/p.pro", "TEMPLATE = app\nTARGET = p\nBUILDS = Release\nSOURCES = main.cpp\nDEF_FILE = x.def\n"
                          "CONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\nPRECOMPILED_SOURCE = pre.cpp\n"
                          "IDLSOURCES = i.idl\nLEXSOURCES = l.l\nYACCSOURCES = y.y\nRESOURCES = r.zvrc\n"
                          "RES_FILE = app.res\n");
    makeDir("b");
    makeDir("b/deep");
    std::vector<std::string> args = { "-o", "../b/deep/", "../src/p.pro" };
    ASSERT_EQ(run(args).status, 0);
    const std::string project = read(at("b/deep/p.vcxproj"));
    const std::string open = "<ModuleDefinitionFile>";
    const size_t def = project.find(open);
    ASSERT_NE(def, std::string::npos) << project;
    std::string defFile = project.substr(def + open.size(), project.find('<', def + open.size()) - def - open.size());
    EXPECT_EQ(defFile, "..\\..\\src\\x.def");
    EXPECT_NE(project.find("<ClCompile Include=\"..\\..\\src\\pre.cpp\">"), std::string::npos) << project;
    for (const char *name : { "i.idl", "l.l", "y.y", "r.zvrc", "app.res" })
        EXPECT_NE(project.find(std::string("Include=\"..\\..\\src\\") + name + "\""), std::string::npos) << name;

    if (programrun::runTool({ "sh", "-c", "command -v xbuild >/dev/null" }) != 0)
        GTEST_SKIP() << "xbuild is not installed (scripts/bootstrap.sh installs it)";
    makeDir("vct");
    for (const char *file : { "vct/Microsoft.Cpp.Default.props", "vct/Microsoft.Cpp.props" })
        makeFile(file, "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"/>\n");
    std::string targets = "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
                          "  <Target Name=\"Build\">\n";
    for (const char *item : { "ClCompile", "CustomBuild", "None" }) {
        const std::string identity = std::string("%(") + item + ".Identity)";
        targets += "    <Message Importance=\"high\" Text=\"SEEN " + identity + "\" />\n";
        targets += "    <Message Importance=\"high\" Condition=\"!Exists('" + identity + "')\" Text=\"MISSING " +
                   identity + "\" />\n";
    }
    makeFile("vct/Microsoft.Cpp.targets", targets + "  </Target>\n</Project>\n");
    const int status = programrun::runTool({ "sh", "-c", "cd \"$0\" && xbuild /nologo /v:minimal \"/p:VCTargetsPath=$1/\" "
                                                         "/p:Configuration=Release /p:Platform=x64 p.vcxproj > xbuild.txt 2>&1",
                                             at("b/deep"), at("vct") });
    const std::string out = read(at("b/deep/xbuild.txt"));
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("SEEN ../../src/pre.cpp"), std::string::npos) << out;
    EXPECT_NE(out.find("SEEN ../../src/i.idl"), std::string::npos) << out;
    EXPECT_EQ(out.find("MISSING"), std::string::npos) << out;
}

// Built apart from its sources, a project names every file from its own
// directory, in both files and both formats.
TEST_F(VcxprojCli, BuildApartFromTheSources)
{
    for (const char *file : { "w/src $dir/main.cpp", "w/src $dir/a.h", "w/src $dir/ui/f.ui", "w/src $dir/t_de.ts",
                              "w/src $dir/README", "w/src $dir/app.rc" }) {
        std::filesystem::create_directories(std::filesystem::path(at(file)).parent_path());
        makeFile(file, "");
    }
    makeFile("w/src $dir/sh.pro", "TEMPLATE = app\nBUILDS = Release\nSOURCES = main.cpp\nHEADERS = a.h\nFORMS = ui/f.ui\n"
                                  "TRANSLATIONS = t_de.ts\nDISTFILES = README\nRC_FILE = app.rc\n");
    makeDir("w/build");
    const struct
    {
        std::vector<std::string> form;
        const char *file;
        const char *attribute;
        std::string dir;
    } forms[] = {
        { {}, "w/build/sh.vcxproj", " Include=\"", "..\\src %24dir\\" },
        { {}, "w/build/sh.vcxproj.filters", " Include=\"", "..\\src %24dir\\" },
        { { "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj" }, "w/build/sh.vcproj", "RelativePath=\"",
          "..\\src $dir\\" },
    };
    for (const auto &f : forms) {
        std::vector<std::string> args = f.form;
        const std::string file = f.file;
        args.insert(args.end(), { "-o", file.substr(2, file.find(".filters") == std::string::npos ? std::string::npos
                                                                                                   : file.size() - 10),
                                  "src $dir/sh.pro" });
        const programrun::Result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = read(at(f.file));
        std::vector<std::string> files;
        for (size_t at = text.find(f.attribute); at != std::string::npos; at = text.find(f.attribute, at + 1)) {
            const size_t from = at + std::strlen(f.attribute);
            const std::string name = text.substr(from, text.find('"', from) - from);
            if (name.rfind("..", 0) == 0)
                files.push_back(name);
        }
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        std::vector<std::string> expected;
        for (const char *name : { "README", "a.h", "app.rc", "main.cpp", "t_de.ts", "ui\\f.ui" })
            expected.push_back(f.dir + name);
        EXPECT_EQ(files, expected) << f.file << "\n" << text;
    }
}

// The command texts of the custom build steps read back from the project
// equal those the older project format writes for the same project, line
// by line, error checks aside.
TEST_F(VcxprojCli, StepCommandsMatchTheOlderFormat)
{
    makeFile("w/a.x", "");
    makeFile("w/b.x", "");
    makeFile("w/count.sh", "#!/bin/sh\necho dep_$1.h\n", 0755);
    makeFile("w/ec.pro",
             "TEMPLATE = vcapp\nTARGET = ec\nBUILDS = Debug Release\nDebug.CONFIG = debug\nRelease.CONFIG = release\n"
             "CONFIG -= debug release\nSOURCES = main.cpp\nXS = a.x b.x\n"
             "gen.input = XS\ngen.output = ${COBBLE_FILE_IN_BASE}.gen\n"
             "gen.commands = tools/genx.exe -o ${COBBLE_FILE_OUT} ${COBBLE_FILE_IN}\n"
             "gen.depend_command = ./count.sh ${COBBLE_FILE_IN_BASE}\ngen.CONFIG = dep_lines\n"
             "COBBLE_EXTRA_COMPILERS += gen\n"
             "all.input = XS\nall.output = all.cpp\nall.commands = packer ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\n"
             "all.CONFIG = combine\nCOBBLE_EXTRA_COMPILERS += all\n"
             "two.input = XS\ntwo.output = ${COBBLE_FILE_IN_BASE}.two\n"
             "two.commands = first $$escape_expand(\\\\r\\\\n)   second $$escape_expand(\\\\n\\\\t)third\n"
             "COBBLE_EXTRA_COMPILERS += two\n");
    makeFile("w/main.cpp", "");
    ASSERT_EQ(run({ "MSVC_VER=14.0", "ec.pro" }).status, 0);
    const programrun::Result older =
            run({ "MSVC_VER=14.0", "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj", "ec.pro" });
    ASSERT_EQ(older.status, 0) << older.err;
    ASSERT_TRUE(std::filesystem::exists(at("w/ec.vcproj")));
    EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" \"$2\" > \"$3\" 2>&1", STEPS_READER,
                                    at("w/ec.vcxproj"), at("w/ec.vcproj"), at("w/steps.txt") }),
              0)
            << read(at("w/steps.txt"));
    EXPECT_EQ(read(at("w/steps.txt")).rfind("ok ", 0), 0u) << read(at("w/steps.txt"));
}

// An extra compiler whose output is a header that another list takes (its
// variable_out): the input carries the step in both formats, and the
// header is listed as a header.
TEST_F(VcxprojCli, StepOfACompilerWritingAHeader)
{
    makeDir("w/in");
    makeFile("w/in/t.json", "{}\n");
    makeFile("w/main.cpp", "");
    for (const char *variableOut : { "HEADERS", "SOURCES", "GENERATED_SOURCES" }) {
        makeFile("w/j.pro", std::string("TEMPLATE = vcapp\nTARGET = j\nBUILDS = Release\nSOURCES = main.cpp\n"
                                        "JS = in/t.json\nj.input = JS\nj.output = ${COBBLE_FILE_IN_BASE}_gen.h\n"
                                        "j.commands = tools/jgen.exe ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\n"
                                        "j.variable_out = ")
                                    + variableOut + "\nCOBBLE_EXTRA_COMPILERS += j\n");
        const programrun::Result r = run({ "MSVC_VER=14.0", "j.pro" });
        ASSERT_EQ(r.status, 0) << variableOut << r.err;
        const programrun::Result older =
                run({ "MSVC_VER=14.0", "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj", "j.pro" });
        ASSERT_EQ(older.status, 0) << variableOut << older.err;
        const std::string project = read(at("w/j.vcxproj"));
        const size_t step = project.find("<CustomBuild Include=\"in\\t.json\">");
        ASSERT_NE(step, std::string::npos) << variableOut << "\n" << project;
        EXPECT_NE(project.find(">tools/jgen.exe in\\t.json t_gen.h</Command>", step), std::string::npos)
                << variableOut << "\n" << project;
        EXPECT_NE(project.find(">t_gen.h;%(Outputs)</Outputs>", step),
                  std::string::npos)
                << variableOut << "\n" << project;
        EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", at("w/j.vcxproj"), at("w/j.vcxproj.filters"),
                                        at("w/j.vcproj") }),
                  0);
        // The older format's step is the same one.
        EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" \"$2\" > \"$3\" 2>&1", STEPS_READER,
                                        at("w/j.vcxproj"), at("w/j.vcproj"), at("w/steps.txt") }),
                  0)
                << variableOut << read(at("w/steps.txt"));
        EXPECT_EQ(read(at("w/steps.txt")), "ok 1\n") << variableOut;
    }
}

// Every golden project and companion against a schema of the elements
// they hold, in their order: the engine's installed Microsoft.Build.xsd
// when libxml2 can compile it (it cannot read the engine's common types,
// "Duplicate attribute use 'Include'"), else ours, which stands alone
// since the installed core schema's root takes no ToolsVersion. The schema
// has to reject a golden altered in one place.
TEST_F(VcxprojCli, GoldensValidateAgainstTheSchema)
{
    if (programrun::runTool({ "sh", "-c", "command -v xmllint >/dev/null" }) != 0)
        GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
    const std::string dir = std::string(COBBLE_TEST_DATA) + "/msbuild/";
    std::string schema = dir + "vcxproj.xsd";
    makeFile("probe.xml", "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"/>\n");
    for (const char *installed : { "/usr/lib/mono/xbuild/14.0/bin/Microsoft.Build.xsd",
                                   "/usr/lib/mono/xbuild/12.0/bin/Microsoft.Build.xsd", "/usr/lib/mono/4.5/Microsoft.Build.xsd" }) {
        if (!std::filesystem::exists(installed))
            continue;
        // The probe validates (0) or not (3) once the schema compiles.
        const int status = programrun::runTool({ "sh", "-c", "xmllint --noout --schema \"$0\" \"$1\" > \"$2\" 2>&1",
                                                 installed, at("probe.xml"), at("lint.txt") });
        if (status == 0 || status == 3) {
            schema = installed;
            break;
        }
    }
    std::cout << "schema: " << schema << "\n";
    std::vector<std::string> files;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 8 && (name.substr(name.size() - 8) == ".vcxproj" || name.substr(name.size() - 8) == ".filters"))
            files.push_back(e.path().string());
    }
    ASSERT_GE(files.size(), 28u);
    for (const std::string &file : files)
        EXPECT_EQ(programrun::runTool({ "sh", "-c", "xmllint --noout --schema \"$0\" \"$1\" > \"$2\" 2>&1", schema, file,
                                        at("lint.txt") }),
                  0)
                << file << "\n" << read(at("lint.txt"));
    if (schema != dir + "vcxproj.xsd")
        return;
    const std::string golden = read(dir + "merged.vcxproj");
    const struct
    {
        const char *from;
        const char *to;
    } alterations[] = {
        // Two tool settings swapped.
        { "      <Optimization>Disabled</Optimization>\n      <PreprocessToFile>false</PreprocessToFile>\n",
          "      <PreprocessToFile>false</PreprocessToFile>\n      <Optimization>Disabled</Optimization>\n" },
        { "<Optimization>Disabled</Optimization>", "<Optimization>None</Optimization>" },
        { ";%(PreprocessorDefinitions)</", "</" },
        { "<Midl>", "<Midl><Unknown>1</Unknown>" },
        { "&apos;$(Configuration)|$(Platform)&apos;==&apos;Release", "&apos;$(Configuration)&apos;==&apos;Release" },
        { "  <Import Project=\"$(VCTargetsPath)\\Microsoft.Cpp.targets\" />\n", "" },
        { "<ClCompile Include=\"main.cpp\"", "<ClCompile" },
    };
    for (const auto &a : alterations) {
        std::string altered = golden;
        const size_t at = altered.find(a.from);
        ASSERT_NE(at, std::string::npos) << a.from << "\n" << golden;
        altered.replace(at, std::strlen(a.from), a.to);
        makeFile("altered.vcxproj", altered);
        EXPECT_EQ(programrun::runTool({ "sh", "-c", "xmllint --noout --schema \"$0\" \"$1\" > \"$2\" 2>&1", schema,
                                        this->at("altered.vcxproj"), this->at("lint.txt") }),
                  3)
                << a.from;
    }
}

// A solution over a library, a second library using it and a program
// using both, built through MSBuild's engine with stand-in targets that
// print each project's name: every project is reached once, dependencies
// first. The solution names each dependency once, though both .depends and
// a library name it.
TEST_F(VcxprojCli, SolutionBuildsDependenciesFirst)
{
    if (programrun::runTool({ "sh", "-c", "command -v xbuild >/dev/null" }) != 0)
        GTEST_SKIP() << "xbuild is not installed (scripts/bootstrap.sh installs it)";
    for (const char *dir : { "w/a", "w/b", "w/c", "vct" })
        makeDir(dir);
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = c b a\nb.depends = a\nc.depends = a b\n");
    makeFile("w/a/a.pro", "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = a\nSOURCES = a.cpp\n");
    makeFile("w/b/b.pro", "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = b\nSOURCES = b.cpp\nLIBS += -la\n");
    makeFile("w/c/c.pro", "TEMPLATE = app\nTARGET = c\nSOURCES = c.cpp\nLIBS += -la -lb\n");
    for (const char *file : { "w/a/a.cpp", "w/b/b.cpp", "w/c/c.cpp" })
        makeFile(file, "");
    const programrun::Result r = run({ "-r", "MSVC_VER=14.0", "top.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string solution = read(at("w/top.sln"));
    const auto guidOf = [&](const std::string &name) {
        const size_t line = solution.find("\") = \"" + name + "\", ");
        const size_t end = line == std::string::npos ? line : solution.find('\n', line);
        return end == std::string::npos ? std::string() : solution.substr(end - 39, 38);
    };
    const std::string a = guidOf("a"), b = guidOf("b");
    ASSERT_EQ(a.size(), 38u) << solution;
    const auto count = [&](const std::string &what) {
        int n = 0;
        for (size_t at = solution.find(what); at != std::string::npos; at = solution.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\n\t\t" + a + " = " + a), 2) << solution;
    EXPECT_EQ(count("\n\t\t" + b + " = " + b), 1) << solution;
    // The independent reader finds the solution well formed, the
    // dependencies named once each.
    EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" > \"$2\" 2>&1", SLNREAD, at("w/top.sln"),
                                    at("w/sln.json") }),
              0)
            << read(at("w/sln.json"));
    EXPECT_NE(read(at("w/sln.json")).find("{\"depends\": [\"a\", \"b\"], \"file\": \"c\\\\c.vcxproj\""),
              std::string::npos)
            << read(at("w/sln.json"));

    makeFile("vct/Microsoft.Cpp.Default.props",
             "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"/>\n");
    makeFile("vct/Microsoft.Cpp.props", "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"/>\n");
    makeFile("vct/Microsoft.Cpp.targets",
             "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
             "  <Target Name=\"Build\">\n"
             "    <Message Importance=\"high\" Text=\"BUILT $(RootNamespace) $(Configuration)\" />\n"
             "  </Target>\n</Project>\n");
    // This engine skips solution entries of the C++ project type without
    // reading them, so the copy names the same project files under the
    // generic project type it does build; nothing else changes.
    const std::string cxxType = "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\")";
    ASSERT_EQ(count(cxxType), 3) << solution;
    makeFile("w/generic.sln", replaced(solution, cxxType, "Project(\"{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}\")"));
    const int status = programrun::runTool(
            { "sh", "-c", "cd \"$0\" && xbuild /nologo /v:minimal \"/p:VCTargetsPath=$1/\" generic.sln > xbuild.txt 2>&1",
              at("w"), at("vct") });
    const std::string out = read(at("w/xbuild.txt"));
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> built;
    for (size_t at = out.find("BUILT "); at != std::string::npos; at = out.find("BUILT ", at + 1))
        built.push_back(out.substr(at + 6, out.find('\n', at) - at - 6));
    EXPECT_EQ(built, (std::vector<std::string>{ "a Debug", "b Debug", "c Debug" })) << out;
}

// An independent reader pairs every project item with its companion twin,
// over each golden pair (which the golden test holds to what cobble writes).
TEST(VcxprojTwins, EveryItemHasItsTwinInADeclaredFilter)
{
    for (const char *name : { "single", "merged", "static", "tree", "flat", "pch", "windeploy", "winrt", "extra", "deploy",
                              "msvc100" }) {
        const std::string base = std::string(COBBLE_TEST_DATA) + "/msbuild/" + name + ".vcxproj";
        EXPECT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" \"$2\" | grep -q '^ok '", TWINS_READER, base,
                                        base + ".filters" }),
                  0)
                << name;
    }
}

} // namespace
