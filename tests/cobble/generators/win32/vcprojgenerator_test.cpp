// The Visual Studio generator in process, over projects evaluated with the
// win32-msvc specification: the preparation of the variables, the model of
// one build, the GUID and the makefile variables of extra compilers, and a
// written project read back by an independent reader.
#include "jsonquoted.h"
#include "generatortest.h"

#include "generators/win32/vcprojectwriter.h"
#include "generators/win32/vcprojgenerator.h"
#include "generators/xmloutput.h"

#include "serialization/zvtextstream.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

using generatortest::qs;
using generatortest::toStd;

namespace {

// Turns short project texts into prepared generators and compares the variables, model fields and
// XML they lead to. attach() evaluates the text and attaches a generator, which already prepares
// the variables; tests of the model then call initProjectModel() and read singleProject. For GUIDs
// and written projects, Python scripts serve as a second opinion. Separator, debug level and the
// PlatformToolset environment variable are shared by the process, so their values have to be set
// or cleared around the code under test.
class VcprojGen : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        globals.targetSpecName = qs("win32-msvc");
        // A value from the caller's shell would replace the toolset computed from the compiler
        // version.
        unsetenv("PlatformToolset");
    }
    void TearDown() override
    {
        // The generators go first: they are attached to projects that come from the base fixture,
        // which its own TearDown() may release.
        generators.clear();
        unsetenv("PlatformToolset");
        generatortest::GeneratorTest::TearDown();
    }

    // Evaluates text (after the release given) and attaches a generator.
    VcprojGenerator *attach(const std::string &text, const char *version = "9.0")
    {
        // The defaults stand before the text, so a case can assign the same variables again and
        // win.
        CobbleProject *p = project(std::string("MSVC_VER = ") + version
                                   + "\nCOBBLE_EXTENSION_SHLIB = dll\nCOBBLE_EXTENSION_STATICLIB = lib\n" + text + "\n");
        // Both settings must be in place before attachProject(), because it already builds names
        // from them, such as out\app.exe.
        Option::readExtensionSettings(p);
        Option::dirSeparator = qs("\\");
        auto generator = std::make_unique<VcprojGenerator>();
        generator->setNoIO(true);
        generator->attachProject(p);
        // The vector owns the generator. The raw pointer returned stays valid when the vector
        // grows, since only the owning pointers move.
        generators.push_back(std::move(generator));
        return generators.back().get();
    }
    // Joins the values with "|", so a value containing a space can be told from two values. An
    // unset variable gives an empty text.
    static std::string vals(VcprojGenerator *g, const char *name)
    {
        return toStd(g->project()->values(ProVarName(name)).join(ZvChar(u'|')));
    }
    static std::string list(const ZvStringList &l) { return toStd(l.join(ZvChar(u'|'))); }
    // An expected text ending in "*" is a prefix: the specification's own
    // include directory follows the project's.
    static bool matches(const std::string &got, const std::string &expected)
    {
        // For the expected text ".|a|b|*" the first six characters, ".|a|b|", must agree and
        // anything may follow. A shorter result fails.
        if (!expected.empty() && expected.back() == '*')
            return got.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
        return got == expected;
    }

    std::vector<std::unique_ptr<VcprojGenerator>> generators;
};

TEST_F(VcprojGen, InitSteps)
{
    // Rules behind the rows: the linker version keeps two components at most, so 1.2.3 gives 1.2,
    // and VERSION_PE_HEADER goes before VERSION. A resource file joins LIBS only for a static
    // library. A copy destination without spaces gets a trailing backslash, and one with a space
    // gets quotes instead. The precompiled header joins HEADERS only when the feature is on and
    // the list lacks it.
    const struct
    {
        const char *text;
        const char *variable;
        const char *expected;
    } cases[] = {
        { "TEMPLATE = vcapp\nVERSION = 1.2.3", "COBBLE_LFLAGS", "/VERSION:1.2" },
        { "TEMPLATE = vcapp\nVERSION = 4.5", "COBBLE_LFLAGS", "/VERSION:4.5" },
        { "TEMPLATE = vcapp\nVERSION = 7", "COBBLE_LFLAGS", "/VERSION:7" },
        { "TEMPLATE = vcapp\nVERSION = 1.2.3\nVERSION_PE_HEADER = 3.4", "COBBLE_LFLAGS", "/VERSION:3.4" },
        { "TEMPLATE = vcapp", "COBBLE_LFLAGS", "" },
        { "TEMPLATE = vcapp", "COBBLE_APP_FLAG", "1" },
        { "TEMPLATE = vclib", "COBBLE_LIB_FLAG", "1" },
        { "TEMPLATE = vcapp\nINCLUDEPATH = a \"b c\"", "MSVCPROJ_INCPATH", "-I.|-Ia|-I\"b c\"|*" },
        { "TEMPLATE = vcapp\nTARGET = out/app", "MSVCPROJ_TARGET", "out\\app.exe" },
        { "TEMPLATE = vclib\nTARGET = l\nDLLDESTDIR = d1 \"d 2\"", "MSVCPROJ_COPY_DLL",
          "copy \"$(TargetPath)\" d1\\ && copy \"$(TargetPath)\" \"d 2\"" },
        { "TEMPLATE = vclib\nTARGET = l\nDLLDESTDIR = d1 \"d 2\"", "MSVCPROJ_COPY_DLL_DESC", "Copy l.dll to d1\\, d 2" },
        { "TEMPLATE = vclib\nCONFIG += staticlib\nDLLDESTDIR = d1", "MSVCPROJ_COPY_DLL", "" },
        { "TEMPLATE = vclib\nCONFIG += staticlib\nRES_FILE = r.res\nLIBS = x.lib", "LIBS", "x.lib|r.res" },
        { "TEMPLATE = vclib\nRES_FILE = r.res\nLIBS = x.lib", "LIBS", "x.lib" },
        { "TEMPLATE = vcapp\nTARGET = t\nCONFIG += precompile_header autogen_precompile_source\n"
          "PRECOMPILED_HEADER = stable.h\nCOBBLE_EXT_CPP =",
          "GENERATED_SOURCES", "stable.h.cpp" },
        { "TEMPLATE = vcapp\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\nHEADERS = stable.h",
          "HEADERS", "stable.h" },
        { "TEMPLATE = vcapp\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\nHEADERS = a.h",
          "HEADERS", "a.h|stable.h" },
        { "TEMPLATE = vcapp\nPRECOMPILED_HEADER = stable.h\nHEADERS = a.h", "HEADERS", "a.h" },
        { "TEMPLATE = vcapp\nTARGET = t\nCONFIG += precompile_header\nPRECOMPILED_HEADER = inc\\\\stable.h\n"
          "PRECOMPILED_SOURCE = s.cpp\nSOURCES = m.cpp",
          "SOURCES", "m.cpp|s.cpp" },
        { "TEMPLATE = vcapp\nTARGET = t\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h",
          "PRECOMPILED_PCH", "t.pch" },
        { "TEMPLATE = vcapp\nTARGET = t\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h",
          "PRECOMPILED_OBJECT", "t.obj" },
        { "TEMPLATE = vcsubdirs\nVERSION = 1.2.3", "COBBLE_LFLAGS", "" },
    };
    for (const auto &c : cases)
        EXPECT_PRED2(matches, vals(attach(c.text), c.variable), c.expected) << c.text;

    // Without an assignment the specification's x86_64 applies, hence true in the first row. The
    // comparison is case-sensitive, so "X86_64" counts as 32-bit, as does an empty value. "static"
    // makes a static library just as "staticlib" does.
    const struct
    {
        const char *text;
        bool is64;
        int kind;
    } kinds[] = {
        { "TEMPLATE = vcapp", true, VcprojGenerator::TargetApplication },
        { "TEMPLATE = vclib\nCOBBLE_TARGET.arch = X86_64", false, VcprojGenerator::TargetSharedLibrary },
        { "TEMPLATE = vclib\nCONFIG += staticlib\nCOBBLE_TARGET.arch = i386", false,
          VcprojGenerator::TargetStaticLibrary },
        { "TEMPLATE = vclib\nCONFIG += static\nCOBBLE_TARGET.arch =", false, VcprojGenerator::TargetStaticLibrary },
    };
    for (const auto &k : kinds) {
        VcprojGenerator *g = attach(k.text);
        EXPECT_EQ(g->targetIs64Bit, k.is64) << k.text;
        EXPECT_EQ(g->targetKind, k.kind) << k.text;
        EXPECT_NE(g->projectWriter, nullptr);
    }
    // The header name loses its directory, while the source keeps the name the project gave, since
    // nothing asks for a generated one.
    VcprojGenerator *pch = attach("TEMPLATE = vcapp\nTARGET = t\nCONFIG += precompile_header\n"
                                  "PRECOMPILED_HEADER = inc\\\\stable.h\nPRECOMPILED_SOURCE = s.cpp");
    EXPECT_TRUE(pch->pchEnabled);
    EXPECT_FALSE(pch->pchSourceGenerated);
    EXPECT_EQ(toStd(pch->pchHeaderName), "stable.h");
    EXPECT_EQ(toStd(pch->pchSource), "s.cpp");
    // The C variant alone is enough to switch precompiled headers on, and the generated source
    // then ends in .c instead of .cpp.
    VcprojGenerator *forC = attach("TEMPLATE = vcapp\nCONFIG += precompile_header_c autogen_precompile_source\n"
                                   "PRECOMPILED_HEADER = stable.h");
    EXPECT_TRUE(forC->pchEnabled && forC->pchForC && forC->pchSourceGenerated);
    EXPECT_EQ(toStd(forC->pchSource), "stable.h.c");
}

TEST_F(VcprojGen, PlatformLayer)
{
    // The text sets none of the variables checked next, so their values come from the
    // specification.
    VcprojGenerator *g = attach("TEMPLATE = vclib");
    // The specification writes MSBuild projects by default.
    for (const auto &[name, value] : { std::pair{ "VCPROJ_EXTENSION", ".vcxproj" },
                                       std::pair{ "MAKEFILE_GENERATOR", "MSBUILD" },
                                       std::pair{ "VCSOLUTION_EXTENSION", ".sln" },
                                       std::pair{ "VCPROJ_KEYWORD", "VelaProject" },
                                       std::pair{ "COBBLE_TARGET.arch", "x86_64" } })
        EXPECT_EQ(vals(g, name), value) << name;
    // A vclib has the words of a lib: a DLL unless it asks to be static.
    const auto config = [](VcprojGenerator *generator, const char *word) {
        return generator->project()->values(ProVarName("CONFIG")).contains(word);
    };
    // A shared library carries both "shared" and "dll". The static spellings below have to remove
    // both, because later steps ask for either word.
    EXPECT_TRUE(config(g, "shared") && config(g, "dll") && !config(g, "staticlib"));
    for (const char *text : { "TEMPLATE = vclib\nCONFIG += staticlib", "TEMPLATE = vclib\nCONFIG += static" }) {
        VcprojGenerator *st = attach(text);
        EXPECT_TRUE(config(st, "staticlib") && !config(st, "shared") && !config(st, "dll")) << text;
    }
    EXPECT_FALSE(config(attach("TEMPLATE = vcapp"), "dll"));
}

TEST_F(VcprojGen, VersionsAndToolsets)
{
    // 8.0 and 9.0 are written with a comma, the others with a point. A toolset is computed from
    // 11.0 on. An unknown version falls back to 7.00 with a warning, and that includes a bare
    // "14", because the text must match exactly. The toolset numbers 14.1, 14.2 and 14.3 mean the
    // same as 15.0, 16.0 and 17.0.
    const struct
    {
        const char *msvc;
        const char *version;
        const char *toolset;
        bool warns;
    } cases[] = {
        { "7.0", "7.00", "", false },  { "7.1", "7.10", "", false },       { "8.0", "8,00", "", false },
        { "9.0", "9,00", "", false },  { "10.0", "10.00", "", false },     { "11.0", "11.00", "v110", false },
        { "12.0", "12.00", "v120", false }, { "14.0", "14.00", "v140", false }, { "15.0", "15.00", "v141", false },
        { "16.0", "16.00", "v142", false }, { "17.0", "17.00", "v143", false }, { "13.0", "7.00", "", true },
        { "7.5", "7.00", "", true },   { "14", "7.00", "", true },    { "14.1", "15.00", "v141", false },
        { "14.2", "16.00", "v142", false }, { "14.3", "17.00", "v143", false },
    };
    for (const auto &c : cases) {
        VcprojGenerator *g = attach("TEMPLATE = vcapp", c.msvc);
        // Capturing starts after attach(), so messages from evaluating the project are not mixed
        // in. A known version must print nothing at all.
        testing::internal::CaptureStderr();
        g->initProjectModel();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(toStd(g->singleProject.Version), c.version) << c.msvc;
        EXPECT_EQ(toStd(g->singleProject.Configuration.PlatformToolset), c.toolset) << c.msvc;
        EXPECT_EQ(err, c.warns ? "WARNING: Generator: MSVC.NET: Unknown version (0) of MSVC detected for .vcproj\n"
                               : "")
                << c.msvc;
    }
    // The environment wins when it says something; 9.0 computes no toolset.
    setenv("PlatformToolset", "mine", 1);
    // 10.0 computes no toolset of its own but still takes the one from the environment; 12.0 would
    // compute v120 and gives way to it.
    for (const char *msvc : { "10.0", "12.0" }) {
        VcprojGenerator *g = attach("TEMPLATE = vcapp", msvc);
        g->initProjectModel();
        EXPECT_EQ(toStd(g->singleProject.Configuration.PlatformToolset), "mine");
    }
    // At 9.0 the variable has no effect, and the primary output stays empty too; both are filled
    // from 10.0 on.
    VcprojGenerator *old = attach("TEMPLATE = vcapp", "9.0");
    old->initProjectModel();
    EXPECT_EQ(toStd(old->singleProject.Configuration.PlatformToolset), "");
    EXPECT_EQ(toStd(old->singleProject.Configuration.PrimaryOutput), "");
    // A variable that is set but empty counts as not set, so the computed toolset returns.
    setenv("PlatformToolset", "", 1);
    VcprojGenerator *empty = attach("TEMPLATE = vcapp", "12.0");
    empty->initProjectModel();
    EXPECT_EQ(toStd(empty->singleProject.Configuration.PlatformToolset), "v120");
}

TEST_F(VcprojGen, VariablesToFields)
{
    using Check = std::function<std::string(VcprojGenerator *)>;
    // The written return type matters: without the reference the lambda would return a copy of the
    // configuration at each call.
    const auto conf = [](VcprojGenerator *g) -> VCConfiguration & { return g->singleProject.Configuration; };
    // Each row evaluates a text for one release, fills the model and renders the interesting
    // fields as one string. Some rules the rows fix: an empty DESTDIR becomes ".\", and a target
    // extension is recorded only when it differs from the usual one. So .EXE, compared without
    // regard to case, leaves it empty, while .node is kept.
    const struct
    {
        const char *text;
        const char *version;
        Check check;
        const char *expected;
    } cases[] = {
        { "TEMPLATE = vcapp\nCONFIG += debug\nCONFIG -= release", "9.0",
          [&](VcprojGenerator *g) { return toStd(conf(g).Name + qs(" ") + conf(g).ConfigurationName); },
          "Debug|x64 Debug" },
        { "TEMPLATE = vcapp\nCONFIG -= debug\nVCPROJ_ARCH = ARM64", "9.0",
          [&](VcprojGenerator *g) { return toStd(conf(g).Name + qs(" ") + g->singleProject.PlatformName); },
          "Release|ARM64 ARM64" },
        { "TEMPLATE = vcapp\nCOBBLE_TARGET.arch = x86", "9.0",
          [&](VcprojGenerator *g) { return toStd(conf(g).Name + qs(" ") + g->singleProject.PlatformName); },
          "Release|Win32 Win32" },
        { "TEMPLATE = vcapp", "9.0", [&](VcprojGenerator *g) { return toStd(conf(g).OutputDirectory); }, ".\\" },
        { "TEMPLATE = vcapp\nDESTDIR = bin/", "9.0", [&](VcprojGenerator *g) { return toStd(conf(g).OutputDirectory); },
          "bin\\" },
        { "TEMPLATE = vcapp\nTARGET = app", "9.0", [&](VcprojGenerator *g) { return vals(g, "DEST_TARGET"); },
          "/app.exe" },
        { "TEMPLATE = vcapp\nTARGET = app\nDESTDIR = out", "9.0",
          [&](VcprojGenerator *g) { return vals(g, "DEST_TARGET"); }, "out\\/app.exe" },
        { "TEMPLATE = vcapp\nTARGET = app\nTARGET_EXT = .EXE", "10.0",
          [&](VcprojGenerator *g) { return toStd(conf(g).PrimaryOutput + qs("|") + conf(g).PrimaryOutputExtension); },
          "app|" },
        { "TEMPLATE = vclib\nTARGET = addon\nTARGET_EXT = .node", "10.0",
          [&](VcprojGenerator *g) { return toStd(conf(g).PrimaryOutput + qs("|") + conf(g).PrimaryOutputExtension); },
          "addon|.node" },
        { "TEMPLATE = vclib\nTARGET = out\\\\x.y\\\\lib\nCONFIG += staticlib", "10.0",
          [&](VcprojGenerator *g) { return toStd(conf(g).PrimaryOutput + qs("|") + conf(g).PrimaryOutputExtension); },
          "lib|" },
        // Defaults first, so flags win; of the C flags only the standard.
        { "TEMPLATE = vcapp\nCOBBLE_CXXFLAGS = -EHsc -Od\nCOBBLE_CXXFLAGS_RELEASE =", "10.0",
          [&](VcprojGenerator *g) {
              // -EHsc sets exception handling to 1 and -Od sets optimization to 0. The release
              // flags are emptied in the text so that they cannot override -Od.
              return std::to_string(conf(g).compiler.ExceptionHandling) + " "
                      + std::to_string(conf(g).compiler.Optimization);
          },
          "1 0" },
        { "TEMPLATE = vcapp\nCOBBLE_CXXFLAGS = -O2", "10.0",
          [&](VcprojGenerator *g) { return std::to_string(conf(g).compiler.Optimization); }, "2" },
        { "TEMPLATE = vcapp\nCOBBLE_CFLAGS = -O2 -std:c11", "10.0",
          [&](VcprojGenerator *g) {
              // The -O2 stands in the C flags and must not reach the optimization, which stays 0;
              // only the language standard is taken from there.
              return std::to_string(conf(g).compiler.Optimization) + " " + toStd(conf(g).compiler.LanguageStandard_C);
          },
          "0 stdc11" },
        { "TEMPLATE = vcapp\nDEFINES = A B\nPRL_EXPORT_DEFINES = E\nCONFIG += console", "9.0",
          [&](VcprojGenerator *g) { return list(conf(g).compiler.PreprocessorDefinitions); }, "_CONSOLE|A|B|E" },
        { "TEMPLATE = vcapp\nCONFIG += windows console", "9.0",
          [&](VcprojGenerator *g) { return list(conf(g).compiler.PreprocessorDefinitions); }, "_WINDOWS" },
        { "TEMPLATE = vcapp\nINCLUDEPATH = a b", "9.0",
          [&](VcprojGenerator *g) { return list(conf(g).compiler.AdditionalIncludeDirectories); }, ".|a|b|*" },
        { "TEMPLATE = vcapp\nLIBS = -Lc:/x -lfoo bar.lib", "9.0",
          [&](VcprojGenerator *g) {
              // -L loses its prefix and gets the target's separators. -lfoo becomes foo.lib and
              // keeps its place before bar.lib.
              return list(conf(g).linker.AdditionalLibraryDirectories) + " "
                      + list(conf(g).linker.AdditionalDependencies);
          },
          "c:\\x foo.lib|bar.lib" },
        { "TEMPLATE = vcapp\nTARGET = t\nCONFIG += debug_info\nDEF_FILE = t.def", "9.0",
          [&](VcprojGenerator *g) {
              // The output file is given relative to $(OutDir), which the build expands, and
              // debug_info switches the linker's debug information to 1.
              return toStd(conf(g).linker.OutputFile + qs(" ") + conf(g).linker.ModuleDefinitionFile) + " "
                      + std::to_string(conf(g).linker.GenerateDebugInformation);
          },
          "$(OutDir)\\t.exe t.def 1" },
        { "TEMPLATE = vclib\nTARGET = s\nCONFIG += staticlib\nCOBBLE_LIBFLAGS = /X", "9.0",
          [&](VcprojGenerator *g) {
              // Type 4 is the static library. The librarian takes the output file and the options,
              // and the linker's output stays empty, so in the expected text the resource file
              // follows the last space directly.
              return std::to_string(conf(g).ConfigurationType) + " " + toStd(conf(g).librarian.OutputFile) + " "
                      + list(conf(g).librarian.AdditionalOptions) + " " + toStd(conf(g).linker.OutputFile)
                      + toStd(conf(g).resourceCompiler.ResourceOutputFileName);
          },
          "4 $(OutDir)\\s.lib /X $(OutDir)\\$(InputName).res" },
        { "TEMPLATE = vclib", "9.0", [&](VcprojGenerator *g) { return std::to_string(conf(g).ConfigurationType); },
          "2" },
        { "TEMPLATE = vcapp\nRC_INCLUDEPATH = . sub /abs\nCONFIG += debug", "9.0",
          [&](VcprojGenerator *g) {
              // A relative directory is put below $(ProjectDir), and "." becomes $(ProjectDir)
              // itself. An absolute path only has its separators changed. _DEBUG comes from the
              // debug configuration, not from a define in the text.
              return list(conf(g).resourceCompiler.AdditionalIncludeDirectories) + " "
                      + list(conf(g).resourceCompiler.PreprocessorDefinitions);
          },
          "$(ProjectDir)|$(ProjectDir)\\sub|\\abs _DEBUG" },
        { "TEMPLATE = vcapp\nRC_DEFINES = R\nDEFINES = D", "9.0",
          [&](VcprojGenerator *g) { return list(conf(g).resourceCompiler.PreprocessorDefinitions); }, "R" },
        { "TEMPLATE = vcapp\nCOBBLE_POST_LINK = \"copy a b\"", "9.0",
          [&](VcprojGenerator *g) {
              // The command doubles as its own description, and 0 shows that the event takes part
              // in the build.
              return list(conf(g).postBuildEvent.CommandLine) + "#" + toStd(conf(g).postBuildEvent.Description) + "#"
                      + std::to_string(conf(g).postBuildEvent.ExcludedFromBuild);
          },
          "copy a b#copy a b#0" },
        { "TEMPLATE = vclib\nTARGET = l\nDLLDESTDIR = d\nCOBBLE_POST_LINK = post", "9.0",
          [&](VcprojGenerator *g) {
              // The project's own command comes first and the DLL copy second. Their descriptions
              // are joined with nothing in between, hence "postCopy".
              return list(conf(g).postBuildEvent.CommandLine) + "#" + toStd(conf(g).postBuildEvent.Description);
          },
          "post|copy \"$(TargetPath)\" d\\#postCopy l.dll to d\\" },
        { "TEMPLATE = vcapp\nCOBBLE_PRE_LINK = pre", "9.0",
          [&](VcprojGenerator *g) { return list(conf(g).preLinkEvent.CommandLine); }, "pre" },
        { "TEMPLATE = vcapp\nCharacterSet = 2\nBuildBrowserInformation = x\nUseOfMfc = 1\nUseOfATL = 70000", "9.0",
          [&](VcprojGenerator *g) {
              // Text that is no number reads as 0. So does 70000, which does not fit in 16 bits;
              // cutting it down would have left 4464 instead.
              return std::to_string(conf(g).CharacterSet) + " " + std::to_string(conf(g).BuildBrowserInformation)
                      + " " + std::to_string(conf(g).UseOfMfc) + " " + std::to_string(conf(g).UseOfATL);
          },
          "2 0 1 0" },
        { "TEMPLATE = vcapp\nCONFIG += winrt", "11.0",
          [&](VcprojGenerator *g) {
              // The last three fields were unset before, and the winrt setting turns them to 0
              // explicitly. The next row shows that at release 10.0 the word has no effect.
              return std::to_string(conf(g).WinRT) + " " + std::to_string(conf(g).CharacterSet) + " "
                      + std::to_string(conf(g).compiler.UsePrecompiledHeader) + " "
                      + std::to_string(conf(g).compiler.CompileAsWinRT) + " "
                      + std::to_string(conf(g).linker.GenerateWindowsMetadata);
          },
          "1 1 0 0 0" },
        { "TEMPLATE = vcapp\nCONFIG += winrt", "10.0",
          [&](VcprojGenerator *g) { return std::to_string(conf(g).WinRT); }, "0" },
        { "TEMPLATE = vcapp\nCONFIG += embed_manifest_exe", "9.0",
          [&](VcprojGenerator *g) { return std::to_string(conf(g).manifest.EmbedManifest); }, "-1" },
        { "TEMPLATE = vcapp", "9.0", [&](VcprojGenerator *g) { return std::to_string(conf(g).manifest.EmbedManifest); },
          "0" },
        { "TEMPLATE = vcapp\nTARGET = t\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h", "9.0",
          [&](VcprojGenerator *g) {
              // 3 is the project-wide value for using the header. The source that builds it gets 1
              // from adjustForPrecompiledHeader() on its own file.
              return std::to_string(conf(g).compiler.UsePrecompiledHeader) + " "
                      + toStd(conf(g).compiler.PrecompiledHeaderFile) + " "
                      + list(conf(g).compiler.ForcedIncludeFiles);
          },
          "3 $(IntDir)\\t.pch stable.h" },
    };
    for (const auto &c : cases) {
        VcprojGenerator *g = attach(c.text, c.version);
        // Some settings may print warnings; they are swallowed here because only the fields are
        // compared.
        testing::internal::CaptureStderr();
        g->initProjectModel();
        testing::internal::GetCapturedStderr();
        EXPECT_PRED2(matches, c.check(g), c.expected) << c.text;
    }
}

TEST_F(VcprojGen, GuidsAgainstPython)
{
    // The third path holds a character outside ASCII, so the hash must be taken over the UTF-8
    // bytes to agree with Python.
    const char *paths[] = { "abc", "C:\\work\\app.vcproj", "/tmp/x/caf\xc3\xa9.vcproj", "a/b/c" };
    for (const char *path : paths) {
        VcprojGenerator *g = attach("TEMPLATE = vcapp");
        const std::string mine = toStd(g->projectGuid(ZvString::fromUtf8(path)).toString().toUpper());
        // Python hashes the path as fixed for the target: "\" separators.
        std::string fixed = path;
        // Repeats in the test what the generator does to the path before hashing, so that both
        // sides hash the same text.
        for (char &c : fixed)
            if (c == '/')
                c = '\\';
        // The GUID is made of the first 16 of the 20 hash bytes. bytes_le reads the first three
        // groups in little-endian order, and version=3 overwrites the version bits, which is why
        // the third group starts with 3.
        makeFile("guid.py", "import hashlib, sys, uuid\n"
                            "d = hashlib.sha1(sys.argv[1].encode()).digest()\n"
                            "print('{' + str(uuid.UUID(bytes_le=d[:16], version=3)).upper() + '}')\n");
        const generatortest::ToolResult r = generatortest::runTool({ "python3", at("guid.py"), fixed }, root, root);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(mine + "\n", r.out) << path;
        // projectGuid() also stores its result in the GUID variable, in upper case and with
        // braces.
        EXPECT_EQ(vals(g, "GUID"), mine);
    }
    VcprojGenerator *g = attach("TEMPLATE = vcapp");
    // A fixed value in addition to the comparison, so that a change made to both computations
    // alike is still noticed.
    EXPECT_EQ(toStd(g->projectGuid(qs("abc")).toString().toUpper()), "{363E99A9-0647-3A81-BA3E-25717850C26C}");
    // Separators do not change it.
    EXPECT_EQ(g->projectGuid(qs("a/b\\c")), g->projectGuid(qs("a\\b/c")));

    // A valid GUID stays without a file name, in upper case; a file name
    // always derives; a malformed one derives quietly.
    VcprojGenerator *given = attach("TEMPLATE = vcapp\nGUID = 12345678-9abc-def0-1234-56789abcdef0");
    // With an empty file name the project's own GUID is used, and it may be given without braces.
    EXPECT_EQ(toStd(given->projectGuid(ZvString()).toString().toUpper()), "{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    EXPECT_EQ(vals(given, "GUID"), "{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    // Passing a file name derives a new GUID even though the project has a valid one.
    EXPECT_EQ(toStd(given->projectGuid(qs("abc")).toString().toUpper()), "{363E99A9-0647-3A81-BA3E-25717850C26C}");
    // The malformed value is dropped and, with no file name passed, COBBLE_MAKEFILE supplies the
    // text to hash. "abc" therefore leads to the same GUID as above.
    VcprojGenerator *bad = attach("TEMPLATE = vcapp\nGUID = nonsense\nCOBBLE_MAKEFILE = abc");
    testing::internal::CaptureStderr();
    EXPECT_EQ(toStd(bad->projectGuid(ZvString()).toString().toUpper()), "{363E99A9-0647-3A81-BA3E-25717850C26C}");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(VcprojGen, MakefileVariablesInExtraCompilerCommands)
{
    // Each define brings its own leading space, so "cc $(DEFINES) x" ends up with two spaces after
    // cc. Defines exported for dependents come before the project's own. A ready-made
    // VCPROJ_MAKEFILE_ value replaces the computed one, and a name in lower case is left
    // unexpanded.
    const struct
    {
        const char *text;
        const char *command;
        const char *expected;
    } cases[] = {
        { "DEFINES = A B", "cc $(DEFINES) x", "cc  -DA -DB x" },
        { "DEFINES = A\nPRL_EXPORT_DEFINES = E", "$(DEFINES)", " -DE -DA" },
        { "", "[$(DEFINES)]", "[]" },
        { "INCLUDEPATH = a b", "cc $(INCPATH)", "cc -I. -Ia -Ib -I*" },
        { "VCPROJ_MAKEFILE_INCPATH = mine\nINCLUDEPATH = a", "$(INCPATH) $(DEFINES)", "mine " },
        { "VCPROJ_MAKEFILE_DEFINES = -DX\nDEFINES = A", "$(DEFINES)$(defines)", "-DX$(defines)" },
    };
    for (const auto &c : cases) {
        VcprojGenerator *g = attach(std::string("TEMPLATE = vcapp\n") + c.text);
        EXPECT_PRED2(matches,
                     toStd(g->expandExtraCompilerVariables(qs(c.command), ZvStringList(), ZvStringList(), QuoteNone)),
                     c.expected)
                << c.text;
    }
    // The first expansion's text is kept.
    VcprojGenerator *g = attach("TEMPLATE = vcapp\nDEFINES = A");
    // The result is dropped on purpose: this call only fixes the text. DEFINES is then changed,
    // and the next expansion must still give " -DA", so the variables have to be final before the
    // first expansion.
    g->expandExtraCompilerVariables(qs("$(DEFINES)"), ZvStringList(), ZvStringList(), QuoteNone);
    g->project()->values(ProVarName("DEFINES")) = ProStringList(ProString("B"));
    EXPECT_EQ(toStd(g->expandExtraCompilerVariables(qs("$(DEFINES)"), ZvStringList(), ZvStringList(), QuoteNone)),
              " -DA");
}

TEST_F(VcprojGen, MergeRefusalsAndModes)
{
    VcprojGenerator *glue = attach("TEMPLATE = vcapp");
    testing::internal::CaptureStderr();
    // A missing generator and a generator without a project are refused with the same message, so
    // it appears twice in the expected text.
    EXPECT_FALSE(glue->mergeBuild(nullptr));
    generatortest::TestGenerator plain;
    EXPECT_FALSE(glue->mergeBuild(&plain));
    CobbleProject *unix = project("MAKEFILE_GENERATOR = UNIX\n");
    plain.attachProject(unix);
    EXPECT_FALSE(glue->mergeBuild(&plain));
    // Nothing has been merged at this point, so there is no configuration to write.
    EXPECT_FALSE(glue->writeBuildsMakefile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: VcprojGenerator: Cannot merge null project.\n"
              "WARNING: VcprojGenerator: Cannot merge null project.\n"
              "WARNING: VcprojGenerator: Cannot merge other types of projects! (ignored)\n"
              "WARNING: Generator: MSVC.NET: no single configuration created, cannot output project!\n");
    // Refused builds leave no trace in the list, which is checked before the first valid one is
    // added.
    EXPECT_TRUE(glue->mergedBuilds.isEmpty());
    VcprojGenerator *pass = attach("TEMPLATE = vcapp");
    EXPECT_TRUE(glue->mergeBuild(pass));
    EXPECT_EQ(glue->mergedBuilds.size(), 1);
    EXPECT_FALSE(glue->wantsDependencies());
    EXPECT_TRUE(glue->supportsMergedBuilds() && glue->supportsMultipleBuilds());
    EXPECT_EQ(toStd(glue->targetVariable().toString()), "DEST_TARGET");

    // In a build pass the model is filled and nothing written; another
    // template succeeds only there.
    const struct
    {
        const char *text;
        bool result;
        bool writes;
    } cases[] = {
        { "TEMPLATE = vcapp\nCONFIG += build_pass", true, false },
        { "TEMPLATE = vcapp", true, true },
        { "TEMPLATE = app", false, false },
        { "TEMPLATE = app\nCONFIG += build_pass", true, false },
        { "TEMPLATE = vcsubdirs", true, true },
        { "TEMPLATE = vcsubdirs\nCONFIG += build_pass", true, false },
    };
    std::string debugLines;
    for (const auto &c : cases) {
        VcprojGenerator *g = attach(std::string("TARGET = named\n") + c.text);
        // Raised only after attach(), so that the evaluation's own debug output is not collected,
        // and reset right after the call because the level is global.
        Option::debugLevel = 1;
        ZvString text;
        bool result;
        {
            // The stream ends with this block, so text is complete when its length is checked.
            ZvTextStream t(&text, ZvIODevice::WriteOnly);
            testing::internal::CaptureStderr();
            result = g->writeMakefile(t);
            // Output is gathered over all rows. Just three of them print at this level: the
            // written vcapp, the written vcsubdirs and the vcsubdirs in a build pass.
            debugLines += testing::internal::GetCapturedStderr();
        }
        Option::debugLevel = 0;
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(!text.isEmpty(), c.writes) << c.text;
        // The model's name is filled in a build pass as well, since the merged project later takes
        // its configurations from there.
        if (g->project()->firstValue(ProVarName("TEMPLATE")) == "vcapp") {
            EXPECT_EQ(toStd(g->singleProject.Name), "named") << c.text;
        }
    }
    EXPECT_EQ(debugLines, "DEBUG 1: Generator: MSVC.NET: Writing single configuration project file\n"
                          "DEBUG 1: Generator: MSVC.NET: Writing solution file\n"
                          "DEBUG 1: Generator: MSVC.NET: Not writing solution file for build_pass configs\n");
}

// The model's settings in the reader's terms: absent as null, yes/no as
// booleans, lists and commands as arrays.
class ModelDump
{
public:
    // Each call first writes the brackets that close what came before, with the counters telling
    // whether there was anything. The "}}" closes the last element and its configuration together,
    // so a configuration needs at least one element before the next begin() or finish().
    void begin(const ZvString &config)
    {
        m_out << (m_configs++ ? "}},\n" : "{\n") << quoted(config) << ": {";
        m_elements = 0;
    }
    // Closes the previous element if there is one and starts counting attributes again, so that
    // the first one gets no comma.
    void element(const char *name)
    {
        m_out << (m_elements++ ? "}, " : "") << quoted(qs(name)) << ": {";
        m_attributes = 0;
    }
    // An empty text stands for an attribute that is not written, so it is dumped as null and not
    // as "".
    void text(const char *name, const ZvString &value) { put(name, value.isEmpty() ? "null" : quoted(value)); }
    // The value that means "not written" differs between fields, so the caller passes it. 5 stands
    // for an unset optimization, for example, and -1000 is used where the number should appear
    // whatever it is.
    void number(const char *name, int value, int unset)
    {
        put(name, value == unset ? "null" : quoted(ZvString::number(value)));
    }
    // Three states: -1 is unset and becomes null, 1 is true, and any other value is false.
    void flag(const char *name, int value) { put(name, value == -1 ? "null" : value == 1 ? "true" : "false"); }
    // An empty list is dumped as null for the same reason as an empty text; otherwise the items
    // keep their order.
    void strings(const char *name, const ZvStringList &values)
    {
        if (values.isEmpty()) {
            put(name, "null");
            return;
        }
        std::string array = "[";
        for (int i = 0; i < values.size(); ++i)
            array += (i ? ", " : "") + quoted(values.at(i));
        put(name, array + "]");
    }
    // Closes what is still open. With no configuration begun the result is an empty object, which
    // is still valid JSON.
    std::string finish() { return m_out.str() + (m_configs ? "}}\n}\n" : "{}\n"); }

private:
    // Only the name is quoted here. The value has to be finished JSON already, such as null, true
    // or a quoted text.
    void put(const char *name, const std::string &value)
    {
        m_out << (m_attributes++ ? ", " : "") << quoted(qs(name)) << ": " << value;
    }
    static std::string quoted(const ZvString &s) { return zvJsonQuoted(s); }
    std::ostringstream m_out;
    int m_configs = 0;
    int m_elements = 0;
    int m_attributes = 0;
};

void dumpConfiguration(ModelDump &d, const VCConfiguration &c)
{
    d.begin(c.Name);
    d.element("Configuration");
    d.text("OutputDirectory", c.OutputDirectory);
    d.number("ConfigurationType", c.ConfigurationType, -1000);
    d.number("CharacterSet", c.CharacterSet, 0);
    d.text("IntermediateDirectory", c.IntermediateDirectory);
    d.text("PrimaryOutput", c.PrimaryOutput);
    d.flag("ATLMinimizesCRunTimeLibraryUsage", c.ATLMinimizesCRunTimeLibraryUsage);
    d.element("VCCLCompilerTool");
    d.strings("AdditionalIncludeDirectories", c.compiler.AdditionalIncludeDirectories);
    d.strings("AdditionalOptions", c.compiler.AdditionalOptions);
    d.strings("PreprocessorDefinitions", c.compiler.PreprocessorDefinitions);
    d.strings("ForcedIncludeFiles", c.compiler.ForcedIncludeFiles);
    d.text("ObjectFile", c.compiler.ObjectFile);
    d.number("Optimization", c.compiler.Optimization, 5);
    d.number("RuntimeLibrary", c.compiler.RuntimeLibrary, -1);
    d.flag("BufferSecurityCheck", c.compiler.BufferSecurityCheck);
    d.flag("RuntimeTypeInfo", c.compiler.RuntimeTypeInfo);
    d.text("PrecompiledHeaderThrough", c.compiler.PrecompiledHeaderThrough);
    // Type 4, a static library, has a librarian tool in place of the linker, so the dump must name
    // the same tool that the project file contains.
    if (c.ConfigurationType == 4) {
        d.element("VCLibrarianTool");
        d.text("OutputFile", c.librarian.OutputFile);
        d.strings("AdditionalOptions", c.librarian.AdditionalOptions);
    } else {
        d.element("VCLinkerTool");
        d.strings("AdditionalDependencies", c.linker.AdditionalDependencies);
        d.strings("AdditionalLibraryDirectories", c.linker.AdditionalLibraryDirectories);
        d.strings("AdditionalOptions", c.linker.AdditionalOptions);
        d.text("OutputFile", c.linker.OutputFile);
        d.text("Version", c.linker.Version);
        d.flag("GenerateDebugInformation", c.linker.GenerateDebugInformation);
        d.number("SubSystem", c.linker.SubSystem, -1000);
    }
    d.element("VCPostBuildEventTool");
    d.strings("CommandLine", c.postBuildEvent.CommandLine);
    d.text("Description", c.postBuildEvent.Description);
    d.flag("ExcludedFromBuild", c.postBuildEvent.ExcludedFromBuild);
    d.element("VCResourceCompilerTool");
    d.strings("PreprocessorDefinitions", c.resourceCompiler.PreprocessorDefinitions);
    d.strings("AdditionalIncludeDirectories", c.resourceCompiler.AdditionalIncludeDirectories);
}

TEST_F(VcprojGen, ReadBackByAnIndependentReader)
{
    // The texts bring in what is easily lost on the way through XML: characters outside ASCII in
    // the target and in a define, "&&" in a command, unknown options, and paths that need new
    // separators.
    const char *projects[] = {
        "TEMPLATE = vcapp\nTARGET = caf\xc3\xa9\nDEFINES = \"N=\xe2\x82\xac\" PLAIN\nINCLUDEPATH = inc\n"
        "COBBLE_CXXFLAGS = -O2 -GR -GS- -Zz\nLIBS = -Lc:/lib -lone two.lib\nCOBBLE_LFLAGS = /FOO /DEBUG\n"
        "CONFIG += console\nVERSION = 2.5.1\nCOBBLE_POST_LINK = \"echo a\" \"&&\" \"echo b\"",
        "TEMPLATE = vclib\nTARGET = l\nCONFIG += debug\nDLLDESTDIR = d1 d2\nRC_INCLUDEPATH = . sub\n"
        "COBBLE_POST_LINK = \"echo post\"\n"
        "OBJECTS_DIR = obj\nCharacterSet = 1\nATLMinimizesCRunTimeLibraryUsage = yes",
        "TEMPLATE = vclib\nTARGET = s\nCONFIG += staticlib precompile_header\nPRECOMPILED_HEADER = pch.h\n"
        "COBBLE_LIBFLAGS = /A /B",
    };
    int n = 0;
    for (const char *text : projects) {
        // Three releases for each of the three texts give nine pairs of files, read0 to read8,
        // numbered so that none overwrites another.
        for (const char *version : { "7.1", "9.0", "14.0" }) {
            VcprojGenerator *g = attach(text, version);
            testing::internal::CaptureStderr();
            g->initProjectModel();
            ZvString written;
            {
                // The writer and the stream are finished at the end of this block, before the text
                // goes to a file. The error state has to be asked inside it, while the writer
                // still exists.
                ZvTextStream t(&written, ZvIODevice::WriteOnly);
                XmlOutput xml(t, XmlOutput::XmlEscape);
                g->projectWriter->write(xml, g->singleProject);
                EXPECT_FALSE(xml.hasError());
            }
            testing::internal::GetCapturedStderr();
            ModelDump dump;
            // Taken from the same model that was just written, so a difference found later lies in
            // the writing and not in the settings.
            dumpConfiguration(dump, g->singleProject.Configuration);
            const std::string name = "read" + std::to_string(n++);
            makeFile(name + ".vcproj", toStd(written));
            makeFile(name + ".json", dump.finish());
            // Text that is not well-formed would make the comparison meaningless, so the test
            // stops here instead of going on.
            ASSERT_EQ(generatortest::runTool({ "xmllint", "--noout", at(name + ".vcproj") }, root, root).status, 0)
                    << text;
            // The reader parses the project file by itself and compares it with the dump. Its
            // output is added to the failure message to name the difference.
            const generatortest::ToolResult r = generatortest::runTool(
                    { "python3", VCPROJ_READER, at(name + ".vcproj"), at(name + ".json") }, root, root);
            EXPECT_EQ(r.status, 0) << text << " " << version << "\n" << r.out;
        }
    }
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text does not loop. An empty from would match without end and must not be passed.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(VcprojGen, Deployment)
{
    // Two library directories; the plugin beside the second only.
    for (const char *dir : { "lib1", "lib2", "plugins", "plugins/platforms", "data", "data/a" })
        makeDir(dir);
    // The files are empty because only their presence counts. FwCore.dll is in both directories
    // and the other two only in lib2, which makes the search order visible.
    makeFile("lib1/FwCore.dll", "");
    makeFile("lib2/FwCore.dll", "");
    makeFile("lib2/FwGuid.dll", "");
    makeFile("lib2/FwGui.dll", "");
    makeFile("plugins/platforms/zvwindowsd.dll", "");
    makeFile("plugins/platforms/zvwindows.dll", "");
    makeFile("data/a/b.txt", "");
    // The second directory is given with a trailing slash, which the expected entries no longer
    // have.
    const std::string paths = "COBBLE_DLL_PATHS = " + at("lib1") + " " + at("lib2") + "/\n";
    const std::string r = root;
    const struct
    {
        std::string text;
        std::string remote;
        // One entry per file, in the form name|source directory|target directory|0; with a
        // semicolon at the end. A library such as c:\fw\lib\FwCore.lib is reduced to its name,
        // turned into FwCore.dll and looked for in the DLL directories; Missing.lib is not found
        // and gives no entry.
        std::string files;
    } cases[] = {
        { "TARGET = app", "%CSIDL_PROGRAM_FILES%\\app", "" },
        { "TARGET = app\ndeploy.path = \"d:\\\\dev\\\\\"", "d:\\dev", "" },
        // Found in the first directory that has it; /LIBPATH: ignored.
        { paths + "TARGET = app\nLIBS = c:\\\\fw\\\\lib\\\\FwCore.lib /LIBPATH:" + r + "/lib2 Missing.lib",
          "%CSIDL_PROGRAM_FILES%\\app", "FwCore.dll|" + r + "/lib1|%CSIDL_PROGRAM_FILES%\\app|0;" },
        // "Guid" brings the debug plugin, once; "Gui" alone the other.
        { paths + "TARGET = app\nLIBS = FwGuid.lib FwGui.lib",
          "%CSIDL_PROGRAM_FILES%\\app",
          "FwGuid.dll|" + r + "/lib2|%CSIDL_PROGRAM_FILES%\\app|0;zvwindowsd.dll|" + r
                  + "/plugins/platforms|%CSIDL_PROGRAM_FILES%\\app\\platforms|0;FwGui.dll|" + r
                  + "/lib2|%CSIDL_PROGRAM_FILES%\\app|0;" },
        { paths + "TARGET = app\nLIBS = FwGui.lib",
          "%CSIDL_PROGRAM_FILES%\\app",
          "FwGui.dll|" + r + "/lib2|%CSIDL_PROGRAM_FILES%\\app|0;zvwindows.dll|" + r
                  + "/plugins/platforms|%CSIDL_PROGRAM_FILES%\\app\\platforms|0;" },
        // Install sets: a directory walked with its sub-paths, relative,
        // absolute and environment paths.
        { "TARGET = app\nINSTALLS = d e f\nd.path = data\nd.files = data\ne.path = %OTHER%\\\\x\ne.files = data/a/b.txt\n"
          "f.files = data/a/*.txt",
          "%CSIDL_PROGRAM_FILES%\\app",
          "b.txt|@A@|%CSIDL_PROGRAM_FILES%\\app\\data\\data\\a|0;"
          "b.txt|@A@|%OTHER%\\x|0;b.txt|@A@|%CSIDL_PROGRAM_FILES%\\app|0;" },
    };
    // The paths of install sets are written with backslashes, unlike those of the DLL entries, so
    // the root is needed in that form as well.
    std::string targetRoot = r;
    for (char &c : targetRoot)
        if (c == '/')
            c = '\\';
    for (const auto &c : cases) {
        VcprojGenerator *g = attach(c.text);
        g->initProjectModel();
        const VCConfiguration &conf = g->singleProject.Configuration;
        EXPECT_EQ(toStd(conf.deployment.RemoteDirectory), c.remote) << c.text;
        std::string files = toStd(conf.deployment.AdditionalFiles);
        // Shortens the long source directory of the install sets to the mark used in the table.
        files = replaced(files, targetRoot + "\\data\\a", "@A@");
        EXPECT_EQ(files, c.files) << c.text;
        // The deployment step stays out of the build unless CONFIG asks for windeployvela, as the
        // last part of this test does.
        EXPECT_TRUE(conf.windeploy.ExcludedFromBuild);
    }

    // WinRT: the files in the deployment filter; none at "14.0".
    for (const char *version : { "11.0", "14.0" }) {
        // The same DLL as in the table, but the WinRT project lists it as a file of the filter,
        // and the text for additional files stays empty at both releases.
        VcprojGenerator *g = attach(paths + "TARGET = app\nCONFIG += winrt\nLIBS = FwCore.lib", version);
        g->initProjectModel();
        const VCFilter &filter = g->singleProject.deploymentFilter;
        EXPECT_EQ(toStd(filter.Name), "Deployment Files");
        EXPECT_EQ(toStd(filter.Guid), "{D9D6E243-F8AF-46E4-B9FD-80ECBC20BA3E}");
        EXPECT_EQ(filter.Files.size(), std::string(version) == "14.0" ? 0 : 1) << version;
        EXPECT_EQ(toStd(g->singleProject.Configuration.deployment.AdditionalFiles), "");
    }

    // The windeployvela step.
    VcprojGenerator *g = attach("TARGET = app\nCONFIG += windeployvela\nCOBBLE_WINDEPLOYVELA = /fw/bin/windeployvela\n"
                                "WINDEPLOYVELA_OPTIONS = -a -b");
    g->initProjectModel();
    const VCWinDeployVelaTool &tool = g->singleProject.Configuration.windeploy;
    EXPECT_FALSE(tool.ExcludedFromBuild);
    // The back pointer, null in a new configuration, is set once the step is in use.
    EXPECT_EQ(tool.config, &g->singleProject.Configuration);
    // The macros are left for the build to expand, so each platform and configuration gets a list
    // file of its own.
    EXPECT_EQ(toStd(tool.ListFile), "$(TargetName).windeployvela.$(Platform).$(Configuration)");
    // The options stand between the program and the fixed arguments. The redirection goes to the
    // same name as ListFile, so the two have to change together.
    EXPECT_EQ(toStd(tool.CommandLine),
              "/fw/bin/windeployvela -a -b -list relative -dir \"$(MSBuildProjectDirectory)\" "
              "\"$(OutDir)\\$(TargetFileName)\" > \"$(TargetName).windeployvela.$(Platform).$(Configuration)\"");
}

} // namespace
