// The built cobble writing Visual Studio projects with the win32-msvc
// specification: golden files (VELA_REGENERATE_GOLDEN=1 rewrites them),
// every file through xmllint, and the statuses and messages of merged
// builds, conflicts, unmet requirements and characters XML cannot hold.
#include "datadirforms.h"
#include "dirtestutil.h"
#include "programrun.h"
#include "specflagsets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs the built cobble as a child process in a scratch directory and checks the exit status, the
// messages and the files left behind. Each test writes small project texts below w, calls run(),
// and then compares the output with golden text, an outside script's reading of it, or expected
// fragments. SetUp() has to make w and home first, because run() uses them as working and home
// directory. The tests of solutions further down build on the same fixture, and the masking
// functions below exist so that golden files do not depend on where the tests run.
class VcprojCli : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("w");
        makeDir("home");
    }
    // Puts the fixed arguments first and the caller's after them, so a test can give
    // MAKEFILE_GENERATOR or VCPROJ_EXTENSION again with another value, as the .vcxproj runs do.
    // The environment works the other way round: emplace() does not overwrite, so a variable the
    // caller has put in env wins over the default set here. A toolset case relies on this for
    // PlatformToolset.
    programrun::Result run(const std::vector<std::string> &args, std::map<std::string, const char *> env = {})
    {
        // The older format is asked for: the specification writes MSBuild projects.
        std::vector<std::string> all = { "-spec", "win32-msvc", "-tp", "vc", "MAKEFILE_GENERATOR=MSVC.NET",
                                         "VCPROJ_EXTENSION=.vcproj" };
        all.insert(all.end(), args.begin(), args.end());
        zvClearSpecFlagSets(all);
        env.emplace("COBBLEPATH", COBBLE_DATA_DIR);
        // The map holds bare pointers, so the string behind this one must live until the child has
        // been started. The c_str() of a temporary at("home") would dangle as soon as this
        // statement ended.
        env.emplace("HOME", home().c_str());
        env.emplace("COBBLEFLAGS", nullptr);
        env.emplace("COBBLESPEC", nullptr);
        env.emplace("XCOBBLESPEC", nullptr);
        env.emplace("PlatformToolset", nullptr);
        return programrun::run(COBBLE_PROGRAM, all, at("w"), env, at("home"));
    }
    // Returns a reference to a static string, which outlives the call and keeps the pointer in
    // run()'s environment valid. The string is assigned anew on each call because the scratch
    // directory can change between tests; an earlier c_str() should not be kept across a later
    // call.
    const std::string &home()
    {
        static std::string h;
        h = at("home");
        return h;
    }
    // Reads in binary mode so that comparisons see the exact bytes, line ends included. A file
    // that cannot be opened gives an empty string rather than an error, so tests that need the
    // file to exist check that separately.
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Checks that the file is well-formed XML by the tool's exit status; --noout suppresses the
    // parsed copy. A failure is recorded under the file's name and the test goes on.
    void xmllint(const std::string &file)
    {
        EXPECT_EQ(programrun::runTool({ "xmllint", "--noout", file }), 0) << file;
    }
};

// Replaces from left to right and resumes the search behind the inserted text, so a replacement
// that contains the searched text is not replaced again: "a" by "aa" turns "ba" into "baa" and
// stops.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // An empty search text matches at every position, so without this return the loop below would
    // never end.
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The specification directory as the project file names it (target
// separators, absolute or relative), which differs from build tree to
// build tree.
std::string masked(std::string text)
{
    // The loop variable is a copy, since the next lines rewrite its separators. Each form is tried
    // in turn, and whichever one the project file uses becomes the same @SPEC@ mark.
    for (std::string form : dataDirForms(std::string(COBBLE_DATA_DIR) + "/mkspecs/win32-msvc")) {
        for (char &c : form)
            if (c == '/')
                c = '\\';
        // Letters beyond ASCII as character references, or as they are.
        text = testpaths::replacePath(text, testpaths::nonAsciiEscaped(form, "&#x", ";", true), "@SPEC@");
        // The unescaped form needs its own pass, because a path may also stand in the file with
        // its letters written directly.
        text = testpaths::replacePath(text, form, "@SPEC@");
    }
    return text;
}

// The scratch directory, as the file trees show it: the path in the
// target's separators and its last component as a sub-filter's name.
std::string maskedRoot(std::string text, const std::string &root)
{
    // The path is searched for in two spellings: a root of /tmp/t is looked for as \tmp\t and as
    // /tmp/t. The argument must have no trailing slash, or the last component taken below would be
    // empty and the final replacement would hit filters whose name is empty.
    std::string backslashed = root;
    for (char &c : backslashed)
        if (c == '/')
            c = '\\';
    text = replaced(text, backslashed, "@ROOT@");
    text = replaced(text, root, "@ROOT@");
    // For /tmp/t this yields "t". If there is no slash at all, rfind() gives npos, adding one
    // wraps to 0, and the whole string is taken.
    const std::string last = root.substr(root.rfind('/') + 1);
    // The component may be a short, common word, so it is replaced only as a complete Name
    // attribute and not wherever the letters occur.
    return replaced(text, "Name=\"" + last + "\"", "Name=\"@ROOTNAME@\"");
}

// Writes one project per table row, masks what depends on the machine and compares the rest byte
// for byte with the stored file of the same name. All rows share one scratch directory, so the
// source files are laid down once before the loop and each row needs a name of its own.
TEST_F(VcprojCli, GoldenProjects)
{
    // The name gives the .pro file, the output and the golden file; the version goes to MSVC_VER.
    // A null toolset leaves the environment map empty, so run() puts in its own null entry for
    // PlatformToolset; the "toolset" row shows what a set variable does to the output.
    const struct
    {
        const char *name;
        const char *version;
        const char *text;
        const char *toolset;
    } cases[] = {
        { "app", "9.0", "TEMPLATE = vcapp\nTARGET = app\nSOURCES = main.cpp\nDEFINES += A B\nINCLUDEPATH += inc\n"
                        "VERSION = 1.2.3\nCONFIG += console\n", nullptr },
        { "dll", "9.0", "TEMPLATE = vclib\nTARGET = dll\nDLLDESTDIR = bin \"other bin\"\nDESTDIR = out\n"
                        "COBBLE_POST_LINK = \"echo linked\"\nLIBS = -Lc:/sdk/lib -lsdk user32.lib\n", nullptr },
        { "static", "9.0", "TEMPLATE = vclib\nTARGET = st\nCONFIG += staticlib\nCOBBLE_LIBFLAGS = /LTCG\n"
                           "RES_FILE = st.res\n", nullptr },
        { "merged", "9.0", "TEMPLATE = vcapp\nTARGET = two\nBUILDS = Debug Release\nDebug.CONFIG = debug\n"
                           "Release.CONFIG = release\nCONFIG -= debug release\nGUID = {01234567-89ab-cdef-0123-456789abcdef}\n"
                           "DEFINES = M\n", nullptr },
        { "msvc71", "7.1", "TEMPLATE = vcapp\nTARGET = v71\nCOBBLE_CXXFLAGS = -EHsc -Yustable.h\n", nullptr },
        { "msvc80", "8.0", "TEMPLATE = vcapp\nTARGET = v80\nCOBBLE_CXXFLAGS = -EHsc -Yustable.h\n", nullptr },
        { "msvc90", "9.0", "TEMPLATE = vcapp\nTARGET = v90\nCOBBLE_CXXFLAGS = -EHsc\n", nullptr },
        { "msvc100", "10.0", "TEMPLATE = vclib\nTARGET = v100\nTARGET_EXT = .node\n", nullptr },
        { "msvc110winrt", "11.0", "TEMPLATE = vcapp\nTARGET = v110\nCONFIG += winrt\n", nullptr },
        { "unknown", "13.0", "TEMPLATE = vcapp\nTARGET = unknown\n", nullptr },
        { "flags", "14.0",
          "TEMPLATE = vcapp\nTARGET = flags\nCOBBLE_CFLAGS = -std:c11 -O1\n"
          "COBBLE_CXXFLAGS = -O2 -MD -GR -W4 -Zi -std:c++17 -wd4100 -Zunknown\n"
          "COBBLE_LFLAGS = /SUBSYSTEM:WINDOWS /DEBUG /INCREMENTAL:NO /NOSUCH\nCONFIG += suppress_vcproj_warnings\n",
          nullptr },
        { "toolset", "14.0", "TEMPLATE = vcapp\nTARGET = toolset\n", "v999_own" },
        // The files: every fixed filter, nested directories, then a flat list.
        { "tree", "9.0",
          "TEMPLATE = vcapp\nTARGET = tree\nSOURCES = src/core/a.cpp src/b.cpp main.cpp src/core/z/deep.cpp\n"
          "HEADERS = src/core/a.h B.h\nFORMS = ui/f.ui\nLEXSOURCES = l.l\nYACCSOURCES = y.y\nTRANSLATIONS = t_de.ts\n"
          "EXTRA_TRANSLATIONS = x.xlf\nRESOURCES = r.zvrc\nDISTFILES = README\nRC_FILE = tree.rc\n"
          "GENERATED_FILES = gen.h\nIDLSOURCES = i.idl\n", nullptr },
        { "flat", "9.0",
          "TEMPLATE = vcapp\nTARGET = flat\nCONFIG += flat\nSOURCES = x/main.cpp y/main.cpp b/a.cpp a/b.cpp\n",
          nullptr },
        // A file of one build only, and one configuration lacking it.
        { "debugonly", "9.0",
          "TEMPLATE = vcapp\nTARGET = debugonly\nBUILDS = Debug Release\nDebug.CONFIG = debug\n"
          "Release.CONFIG = release\nCONFIG -= debug release\nSOURCES = both.cpp\nDebug:SOURCES += trace.cpp\n"
          "GUID = {01234567-89ab-cdef-0123-456789abcdef}\n", nullptr },
        // Precompiled headers: a generated source, then a given one and a
        // C file that must not use the header.
        { "pchgen", "9.0",
          "TEMPLATE = vcapp\nTARGET = pchgen\nCONFIG += precompile_header autogen_precompile_source\n"
          "PRECOMPILED_HEADER = stable.h\nSOURCES = main.cpp\n", nullptr },
        // Deployment over two library directories and an install tree.
        { "deploy", "9.0",
          "TEMPLATE = vcapp\nTARGET = dep\nCOBBLE_DLL_PATHS = $$PWD/lib1 $$PWD/lib2\nLIBS = FwGui.lib FwCore.lib\n"
          "INSTALLS = docs\ndocs.path = doc\ndocs.files = docs\n", nullptr },
        { "pchgiven", "10.0",
          "TEMPLATE = vcapp\nTARGET = pchgiven\nCONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\n"
          "PRECOMPILED_SOURCE = stable.cpp\nSOURCES = main.cpp old.c\n", nullptr },
    };
    // Empty files suffice, since the projects refer to them by name and nothing is compiled. They
    // cover the rows with directory trees, equal file names in different directories, precompiled
    // headers and deployment.
    for (const char *file : { "w/src/core/a.cpp", "w/src/b.cpp", "w/main.cpp", "w/src/core/z/deep.cpp",
                              "w/src/core/a.h", "w/B.h", "w/x/main.cpp", "w/y/main.cpp", "w/b/a.cpp", "w/a/b.cpp",
                              "w/both.cpp", "w/trace.cpp", "w/stable.h", "w/stable.cpp", "w/old.c",
                              "w/lib1/FwCore.dll", "w/lib2/FwGui.dll", "w/plugins/platforms/zvwindows.dll",
                              "w/docs/sub/guide.txt" }) {
        // Several files share a parent; create_directories() accepts one that already exists, so
        // the order of the list does not matter.
        std::filesystem::create_directories(std::filesystem::path(at(file)).parent_path());
        makeFile(file, "");
    }
    // Only the presence of the variable counts, not its value: VELA_REGENERATE_GOLDEN=0 rewrites
    // the files just as 1 does.
    const bool regenerate = std::getenv("VELA_REGENERATE_GOLDEN") != nullptr;
    const std::string goldenDir = std::string(COBBLE_TEST_DATA) + "/vcproj/";
    for (const auto &c : cases) {
        makeFile(std::string("w/") + c.name + ".pro", c.text);
        // Made anew for each row, so the toolset of one row cannot leak into the next.
        std::map<std::string, const char *> env;
        if (c.toolset)
            env["PlatformToolset"] = c.toolset;
        // The files show the project's own flags: the specification's
        // default flags are cleared before the project is read. A file
        // naming no builds is written as the one build of its own, with a
        // GUID that does not follow the scratch directory.
        const programrun::Result r =
                run({ std::string("MSVC_VER=") + c.version, "BUILDS=Release",
                      "GUID={01234567-89ab-cdef-0123-456789abcdef}", "COBBLE_CFLAGS=", "COBBLE_CXXFLAGS=", "COBBLE_LFLAGS=",
                      "COBBLE_LFLAGS_SHLIB=", "COBBLE_LFLAGS_PLUGIN=", "COBBLE_LIBFLAGS=", "-o",
                      std::string(c.name) + ".vcproj", std::string(c.name) + ".pro" },
                    env);
        // Without a successful run there is no file to compare, so this ends the whole test and
        // not just the row. A mere difference in text, further down, is recorded and the remaining
        // rows still run.
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const std::string file = at(std::string("w/") + c.name + ".vcproj");
        xmllint(file);
        // The path of the scratch directory ends in a separator, which substr() cuts off because
        // maskedRoot() takes the last component: "/tmp/t/" is passed as "/tmp/t". The masked text
        // is both what gets compared and what gets stored, so golden files hold the marks and no
        // real path.
        const std::string text = maskedRoot(masked(read(file)), at("").substr(0, at("").size() - 1));
        const std::string golden = goldenDir + c.name + ".vcproj";
        if (regenerate) {
            // The stream is a temporary, destroyed at the end of this statement, which flushes and
            // closes it. The comparison below then reads the finished file, so a rewriting run
            // also checks that the text reached the disk.
            std::ofstream(golden, std::ios::binary) << text;
        }
        EXPECT_EQ(text, read(golden)) << c.name << ": VELA_REGENERATE_GOLDEN=1 rewrites it";
    }
}

// Hands each project to a Python script that reads it without any of cobble's code, so that a
// misunderstanding shared by writer and golden file still shows. The script gets the expected
// files as JSON and reports through its exit status.
TEST_F(VcprojCli, FilesReadBackByAnIndependentReader)
{
    const struct
    {
        const char *name;
        const char *text;
        // One JSON entry per file: the chain of filters from the outside in, the path, and the
        // settings particular to a configuration, with {} where there are none. Backslashes are
        // escaped twice, for C++ and for JSON: s\\\\c\\\\a.cpp here is s\\c\\a.cpp in the JSON
        // file and s\c\a.cpp once read.
        const char *expected;
    } cases[] = {
        { "tree",
          "TEMPLATE = vcapp\nTARGET = tree\nSOURCES = s/c/a.cpp s/b.cpp m.cpp\nHEADERS = s/c/a.h\nFORMS = f.ui\n",
          "[{\"filters\": [\"Source Files\", \"s\", \"c\"], \"path\": \"s\\\\c\\\\a.cpp\", \"configs\": {}},"
          " {\"filters\": [\"Source Files\", \"s\"], \"path\": \"s\\\\b.cpp\", \"configs\": {}},"
          " {\"filters\": [\"Source Files\"], \"path\": \"m.cpp\", \"configs\": {}},"
          " {\"filters\": [\"Header Files\", \"s\", \"c\"], \"path\": \"s\\\\c\\\\a.h\", \"configs\": {}},"
          " {\"filters\": [\"Form Files\"], \"path\": \"f.ui\", \"configs\": {}}]" },
        { "debugonly",
          "TEMPLATE = vcapp\nTARGET = d\nBUILDS = Debug Release\nDebug.CONFIG = debug\nRelease.CONFIG = release\n"
          "CONFIG -= debug release\nSOURCES = both.cpp\nRelease:SOURCES += fast.cpp\n",
          "[{\"filters\": [\"Source Files\"], \"path\": \"both.cpp\", \"configs\": {}},"
          " {\"filters\": [\"Source Files\"], \"path\": \"fast.cpp\","
          "  \"configs\": {\"Debug|x64\": {\"ExcludedFromBuild\": true}}}]" },
        { "pch",
          "TEMPLATE = vcapp\nTARGET = p\nCONFIG += precompile_header autogen_precompile_source\n"
          "PRECOMPILED_HEADER = p.h\nSOURCES = m.c\n",
          "[{\"filters\": [\"Source Files\"], \"path\": \"m.c\", \"configs\": {\"Release|x64\": {\"VCCLCompilerTool\":"
          "   {\"ForcedIncludeFiles\": [\"$(NOINHERIT)\"], \"PrecompiledHeaderThrough\": \"$(NOINHERIT)\","
          "    \"UsePrecompiledHeader\": \"0\"}}}},"
          " {\"filters\": [\"Header Files\"], \"path\": \"p.h\", \"configs\": {\"Release|x64\": {\"VCCustomBuildTool\":"
          "   {\"Description\": \"Generating precompiled header source file 'p.h.cpp' ...\", \"Outputs\": \"p.h.cpp\","
          "    \"CommandLine\": [\"echo /*-------------------------------------------------------------------- >p.h.cpp\","
          "     \"echo * Precompiled header source file used by Visual Studio.NET to generate>>p.h.cpp\","
          "     \"echo * the .pch file.>>p.h.cpp\", \"echo *>>p.h.cpp\","
          "     \"echo * Due to issues with the dependencies checker within the IDE, it>>p.h.cpp\","
          "     \"echo * sometimes fails to recompile the PCH file, if we force the IDE to>>p.h.cpp\","
          "     \"echo * create the PCH file directly from the header file.>>p.h.cpp\", \"echo *>>p.h.cpp\","
          "     \"echo * This file is auto-generated by cobble since no PRECOMPILED_SOURCE was>>p.h.cpp\","
          "     \"echo * specified, and is used as the common stdafx.cpp. The file is only>>p.h.cpp\","
          "     \"echo * generated when creating .vcproj project files, and is not used for>>p.h.cpp\","
          "     \"echo * command line compilations by nmake.>>p.h.cpp\", \"echo *>>p.h.cpp\","
          "     \"echo * WARNING: All changes made in this file will be lost.>>p.h.cpp\","
          "     \"echo --------------------------------------------------------------------*/>>p.h.cpp\","
          "     \"echo #include \\\"p.h\\\">>p.h.cpp\"]}}}},"
          " {\"filters\": [\"Generated Files\"], \"path\": \"p.h.cpp\", \"configs\": {\"Release|x64\": {\"VCCLCompilerTool\":"
          "   {\"ForcedIncludeFiles\": [\"$(NOINHERIT)\"], \"PrecompiledHeaderThrough\": \"p.h\","
          "    \"UsePrecompiledHeader\": \"1\"}}}}]" },
    };
    for (const auto &c : cases) {
        makeFile(std::string("w/") + c.name + ".pro", c.text);
        makeFile(std::string("w/") + c.name + ".json", c.expected);
        // BUILDS is given before the project is read, so it holds for the rows that name no
        // builds, hence the lone "Release|x64" in the "pch" row. The "debugonly" row assigns its
        // own BUILDS and gets both configurations.
        const programrun::Result r =
                run({ "MSVC_VER=9.0", "BUILDS=Release", "-o", std::string(c.name) + ".vcproj",
                      std::string(c.name) + ".pro" });
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const std::string file = at("w/" + std::string(c.name) + ".vcproj");
        xmllint(file);
        // The actual file goes first and the expectation second; a status other than 0 means that
        // they differ or that the script failed.
        EXPECT_EQ(programrun::runTool(
                          { "python3", VCPROJ_READER, "--files", file, at("w/" + std::string(c.name) + ".json") }),
                  0)
                << c.name;
    }
}

// Takes one scratch directory through a series of runs, and later steps use what earlier ones
// left: a.pro is run again with -o and with a single build, and the merged m.vcproj supplies the
// text for the order, GUID and repeat checks. Steps can therefore not be moved freely.
TEST_F(VcprojCli, FileNamesAndMessages)
{
    // Unnamed: MAKEFILE, else TARGET, with the extension as given.
    makeFile("w/a.pro", "TEMPLATE = vcapp\nTARGET = tgt\n");
    // No MAKEFILE is set, so the name is built from TARGET and the extension run() passes: tgt and
    // .vcproj.
    ASSERT_EQ(run({ "MSVC_VER=9.0", "a.pro" }).status, 0);
    EXPECT_TRUE(std::filesystem::exists(at("w/tgt.vcproj")));
    makeFile("w/b.pro", "TEMPLATE = vcapp\nTARGET = tgt2\nMAKEFILE = mk\nVCPROJ_EXTENSION = _x\n");
    // MAKEFILE goes before TARGET here, and the project's own VCPROJ_EXTENSION replaces the one
    // from the command line. It is appended without a dot being added, which gives mk_x.
    ASSERT_EQ(run({ "MSVC_VER=9.0", "b.pro" }).status, 0);
    EXPECT_TRUE(std::filesystem::exists(at("w/mk_x")));
    ASSERT_EQ(run({ "MSVC_VER=9.0", "-o", "given.vcproj", "a.pro" }).status, 0);
    EXPECT_TRUE(std::filesystem::exists(at("w/given.vcproj")));
    for (const char *file : { "w/tgt.vcproj", "w/mk_x", "w/given.vcproj" })
        xmllint(at(file));
    // A name given with -o is taken whole; this would exist if the extension were appended to it
    // once more.
    EXPECT_FALSE(std::filesystem::exists(at("w/given.vcproj.vcproj")));

    // Merged builds: one file, the passes' suffix dropped, the debug lines.
    makeFile("w/m.pro", "TEMPLATE = vcapp\nTARGET = m\nBUILDS = Debug Release\n");
    // The -d option makes cobble report its steps, which is how the test sees how often the
    // generator was set up and how often it wrote.
    programrun::Result r = run({ "-d", "MSVC_VER=9.0", "m.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    std::string lines;
    // Collects what follows each marker up to the end of its line, joined with "|". The 30 is the
    // length of the marker text, so the two must be changed together. Inside this loop the name at
    // is a position and hides the fixture's at() function.
    for (size_t at = r.err.find("DEBUG 1: Generator: MSVC.NET: "); at != std::string::npos;
         at = r.err.find("DEBUG 1: Generator: MSVC.NET: ", at + 1))
        lines += r.err.substr(at + 30, r.err.find('\n', at) - at - 30) + "|";
    // Two builds lead to three initialisations but a single write, and the write comes last: the
    // configurations are gathered first and then go into one file.
    EXPECT_EQ(lines, "Initializing variables|Initializing variables|Initializing variables|Writing project file|");
    EXPECT_TRUE(std::filesystem::exists(at("w/m.vcproj")));
    // These are the names that would appear if a pass wrote a file of its own, or if a plain
    // makefile were written.
    for (const char *stray : { "w/m.vcproj.Debug", "w/m.vcproj.Release", "w/Makefile", "w/Makefile.Debug" })
        EXPECT_FALSE(std::filesystem::exists(at(stray))) << stray;
    const std::string merged = read(at("w/m.vcproj"));
    EXPECT_NE(merged.find("Name=\"Debug|x64\""), std::string::npos);
    // The configurations keep the order of BUILDS, Debug before Release.
    EXPECT_LT(merged.find("Name=\"Debug|x64\""), merged.find("Name=\"Release|x64\""));
    xmllint(at("w/m.vcproj"));
    // With a single build the message is a different one, so this shows that the merged path is
    // not taken for it.
    r = run({ "-d", "MSVC_VER=9.0", "BUILDS=Release", "a.pro" });
    EXPECT_NE(r.err.find("DEBUG 1: Generator: MSVC.NET: Writing single configuration project file\n"),
              std::string::npos);

    // The generated GUID is the output file's own, and stable.
    const std::string guidOf = [&] {
        // Skips the 13 characters of ProjectGUID=" and takes 38: the 36 of a GUID in text form and
        // its two braces. If the attribute is absent the result is empty, and the comparison below
        // fails instead of substr() throwing.
        const size_t at = merged.find("ProjectGUID=\"");
        return at == std::string::npos ? std::string() : merged.substr(at + 13, 38);
    }();
    // Works the GUID out a second time without cobble: SHA-1 over the output path with
    // backslashes, the first 16 bytes of the digest read in little-endian GUID layout, marked as
    // version 3, in upper case and braces. The four backslashes are two in the script, which
    // Python reads as one.
    makeFile("w/guid.py", "import hashlib, sys, uuid\n"
                          "d = hashlib.sha1(sys.argv[1].replace('/', '\\\\').encode()).digest()\n"
                          "print('{' + str(uuid.UUID(bytes_le=d[:16], version=3)).upper() + '}')\n");
    // The script's output is needed as well as its status, so a shell redirects it into a file.
    // The paths are passed as $0, $1 and $2 and quoted there, so a space in the scratch path does
    // no harm.
    ASSERT_EQ(programrun::runTool({ "sh", "-c", "python3 \"$0\" \"$1\" > \"$2\"", at("w/guid.py"), at("w/m.vcproj"),
                                    at("w/guid.txt") }),
              0);
    // Python's print() ends its output with a newline, which the attribute value does not have.
    EXPECT_EQ(guidOf + "\n", read(at("w/guid.txt")));
    // Running over an existing file must give the same bytes, so the output may depend neither on
    // the old file nor on anything that changes from run to run.
    ASSERT_EQ(run({ "MSVC_VER=9.0", "m.pro" }).status, 0);
    EXPECT_EQ(read(at("w/m.vcproj")), merged);
    makeFile("w/u.pro", "TEMPLATE = vcapp\nTARGET = u\nBUILDS = Debug Release\nCOBBLE_UUID = MINE-1\n");
    // A value given by COBBLE_UUID is used as it stands, even one like MINE-1 that does not have
    // the form of a GUID.
    ASSERT_EQ(run({ "MSVC_VER=9.0", "u.pro" }).status, 0);
    EXPECT_NE(read(at("w/u.vcproj")).find("ProjectGUID=\"MINE-1\""), std::string::npos);

    // The passes write without a file of their own: nothing reaches a
    // closed device, for either Visual Studio generator.
    makeFile("w/mb.pro", "MAKEFILE_GENERATOR = MSBUILD\nTEMPLATE = vclib\nTARGET = mb\nBUILDS = Debug Release\n");
    // The compiler flags are cleared so that no message about them is printed; the test asks for a
    // completely empty error output.
    r = run({ "MSVC_VER=9.0", "COBBLE_CFLAGS=", "COBBLE_CXXFLAGS=", "mb.pro" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    // Conflicting targets warn and still write (the specification's flags,
    // which old versions cannot parse, cleared so that only this warning shows).
    makeFile("w/c.pro", "TEMPLATE = vcapp\nTARGET = c\nBUILDS = a b c\nCONFIG += build_all\n");
    r = run({ "MSVC_VER=9.0", "COBBLE_CFLAGS=", "COBBLE_CXXFLAGS=", "c.pro" });
    EXPECT_EQ(r.status, 0);
    // Three builds share the one target, yet a single warning is expected, naming the first two.
    // The whole error output is compared, so a second warning for c would fail here.
    EXPECT_EQ(r.err, "WARNING: Targets of builds 'a' and 'b' conflict: /c.exe.\n");

    // Unmet requirements: the message, an empty file, status 0.
    makeFile("w/q.pro", "TEMPLATE = vcapp\nTARGET = q\nBUILDS = Debug Release\nREQUIRES = false\n");
    r = run({ "MSVC_VER=9.0", "q.pro" });
    EXPECT_EQ(r.status, 0);
    // The flags are not cleared in this run, so other messages may surround this one and it is
    // searched for instead of compared whole.
    EXPECT_NE(r.err.find("Project file not generated because all requirements not met:\n\tfalse\n"), std::string::npos)
            << r.err;
    EXPECT_EQ(read(at("w/q.vcproj")), "");
}

// Writes a valid project, then puts a control character into a define and runs again. The second
// run has to fail and leave the first file as it was, so the text must be found unwritable before
// the old file is touched.
TEST_F(VcprojCli, RefusedCharacterKeepsTheOldFile)
{
    // The empty string leaves BUILDS to its default and the other names two builds, so that the
    // refusal is tested with and without builds named by the project.
    for (const char *builds : { "", "BUILDS = Debug Release\n" }) {
        makeFile("w/x.pro", std::string("TEMPLATE = vcapp\nTARGET = x\n") + builds);
        ASSERT_EQ(run({ "MSVC_VER=9.0", "x.pro" }).status, 0);
        const std::string old = read(at("w/x.vcproj"));
        // read() also returns an empty string for a missing file, so without this the final
        // comparison could hold between two files that were never written.
        ASSERT_FALSE(old.empty());
        // The literal is split because a hexadecimal escape takes in all the hex digits that
        // follow: "\x01B" would be the one character 0x1B, not U+0001 followed by B.
        makeFile("w/x.pro", std::string("TEMPLATE = vcapp\nTARGET = x\nDEFINES = \"A\x01" "B\"\n") + builds);
        const programrun::Result r = run({ "MSVC_VER=9.0", "x.pro" });
        EXPECT_EQ(r.status, 5) << builds;
        // The message has to name the file, the character and the place it was found, so that a
        // user can trace it back to a variable in the project.
        EXPECT_NE(r.err.find("Cannot write " + at("w/x.vcproj")
                             + ": character U+0001 in <PreprocessorDefinitions> has no XML form\n"),
                  std::string::npos)
                << r.err;
        EXPECT_EQ(read(at("w/x.vcproj")), old) << builds;
    }
}

} // namespace

namespace {

class VcprojSolution : public VcprojCli
{
protected:
    // The solution as the independent reader sees it, the scratch
    // directory masked; the reader's faults fail the test.
    std::string readSolution(const std::string &file)
    {
        // The output is placed below w, which listing() covers as well. It is therefore removed
        // again before returning, so that it cannot turn up as a change made by cobble.
        const std::string out = at("w/sln.json");
        const int status = programrun::runTool(
                { "sh", "-c", "python3 \"$0\" \"$1\" \"$2\" > \"$3\"", SLNREAD, file, at("w"), out });
        EXPECT_EQ(status, 0) << file;
        std::string text = read(out);
        std::filesystem::remove(out);
        return text;
    }
    // Takes pairs of a path relative to w and the file's contents, and creates the parent
    // directories. A file named again is written again, which the loops over cases use to change a
    // project between runs.
    void tree(const std::vector<std::pair<std::string, std::string>> &files)
    {
        for (const auto &f : files) {
            std::filesystem::create_directories(std::filesystem::path(at("w/" + f.first)).parent_path());
            makeFile("w/" + f.first, f.second);
        }
    }
    // Every file below w with its contents, to see what a run changed.
    std::map<std::string, std::string> listing()
    {
        // Keyed by full path, with "(dir)" for directories, so that a new empty directory counts
        // as a difference too. Contents are compared but not times: a file rewritten with the same
        // bytes looks unchanged.
        std::map<std::string, std::string> files;
        for (const auto &e : std::filesystem::recursive_directory_iterator(at("w")))
            files[e.path().string()] = e.is_regular_file() ? read(e.path().string()) : "(dir)";
        return files;
    }
};

// The lines of a project that has Debug and Release for x64: for each configuration one that
// selects it and one that builds it, two times two. The spacing is that of the reader's JSON,
// since the result is compared as text.
const char *const configLines4 = "[\"Debug|x64.ActiveCfg = Debug|x64\", \"Debug|x64.Build.0 = Debug|x64\", "
                                 "\"Release|x64.ActiveCfg = Release|x64\", \"Release|x64.Build.0 = Release|x64\"]";

// Follows one tree through three runs: a recursive one that writes projects and solutions, a
// second that may change nothing, and a third with a project file missing. Each step starts from
// the files the one before it left.
TEST_F(VcprojSolution, ProjectsThenTheSolution)
{
    // Each sub-project has its own role: b depends on a by declaration and on foo by library name,
    // off is kept out of the default target, and n is a nested solution whose projects must appear
    // in the outer one. The pack step of a makes a dummy file, which matters further down.
    tree({ { "top.pro", "TEMPLATE = subdirs\nSUBDIRS = a b n off\nb.depends = a\noff.CONFIG = no_default_target\n" },
           { "a/a.pro", "TEMPLATE = lib\nTARGET = a\nCONFIG += dll\nSOURCES = a.cpp\nXS = a.cpp\npack.input = XS\n"
                        "pack.output = packed.cpp\npack.commands = packer\npack.CONFIG = combine\n"
                        "COBBLE_EXTRA_COMPILERS += pack\n" },
           { "a/a.cpp", "" },
           { "b/b.pro", "TEMPLATE = app\nTARGET = b\nSOURCES = b.cpp\nLIBS += -lfoo -lkernel32 -lc\n" },
           { "b/b.cpp", "" },
           { "n/n.pro", "TEMPLATE = subdirs\nSUBDIRS = c foo\n" },
           { "n/c/c.pro", "TEMPLATE = app\nTARGET = c\nSOURCES = c.cpp\nCOBBLE_UUID = {C0C0C0C0-0000-0000-0000-000000000001}\n" },
           { "n/c/c.cpp", "" },
           { "n/foo/foo.pro", "TEMPLATE = lib\nTARGET = foo\nCONFIG += dll zvaxserver\nSOURCES = f.cpp\n" },
           { "n/foo/f.cpp", "" },
           { "off/off.pro", "TEMPLATE = app\nTARGET = off\n" } });
    // With -r the sub-projects are written along with the solutions, including n.sln for the
    // nested level.
    const programrun::Result r = run({ "-r", "MSVC_VER=16.0", "top.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char *file : { "w/a/a.vcproj", "w/b/b.vcproj", "w/n/c/c.vcproj", "w/n/foo/foo.vcproj", "w/n/n.sln",
                              "w/top.sln" })
        EXPECT_TRUE(std::filesystem::exists(at(file))) << file;
    // The reader prints "path" as the GUID of projects that set none, so the scratch directory
    // does not enter the text; c has its own COBBLE_UUID and is shown with it. The project off is
    // absent, and n contributes c and foo rather than an entry of its own.
    const std::string expected =
            std::string("{\"configurations\": {\"a\": ") + configLines4 + ", \"b\": " + configLines4
            + ", \"c\": " + configLines4 + ", \"foo\": " + configLines4
            + "}, \"header\": [\"Microsoft Visual Studio Solution File, Format Version 12.00\", \"# Visual Studio "
              "Version 16\"], \"platforms\": [\"Debug|x64 = Debug|x64\", \"Release|x64 = Release|x64\"], "
              "\"projects\": ["
              "{\"depends\": [], \"file\": \"a\\\\a.vcproj\", \"guid\": \"path\", \"name\": \"a\"}, "
              // b: a by its .depends, foo by -lfoo (known only after the
              // collection); kernel32 is a system library, c a program.
              "{\"depends\": [\"a\", \"foo\"], \"file\": \"b\\\\b.vcproj\", \"guid\": \"path\", \"name\": \"b\"}, "
              "{\"depends\": [], \"file\": \"n\\\\c\\\\c.vcproj\", \"guid\": "
              "\"{C0C0C0C0-0000-0000-0000-000000000001}\", \"name\": \"c\"}, "
              "{\"depends\": [], \"file\": \"n\\\\foo\\\\foo.vcproj\", \"guid\": \"path\", \"name\": \"foo\"}], "
              "\"sections\": [\"GlobalSection(SolutionConfigurationPlatforms) = preSolution\", "
              "\"GlobalSection(ProjectConfigurationPlatforms) = postSolution\", "
              "\"GlobalSection(ExtensibilityGlobals) = postSolution\", "
              "\"GlobalSection(ExtensibilityAddIns) = postSolution\"]}\n";
    EXPECT_EQ(readSolution(at("w/top.sln")), expected);

    // The project files an earlier run wrote are only read: a second run
    // without recursion changes nothing, the solution coming out the same;
    // an entry naming nothing is skipped without a word; a project file
    // gone is named and left out.
    const std::string first = read(at("w/top.sln"));
    // Reading a sub-project for the solution makes no dummy file.
    ASSERT_TRUE(std::filesystem::remove(at("w/a/packed.cpp.cbt")));
    // The edit is made before the snapshot, so that the changed top.pro does not itself count as a
    // difference. The removal above is also part of that snapshot: a run that recreated the dummy
    // file would be noticed.
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a b n off gone\nb.depends = a\noff.CONFIG = no_default_target\n"
                          "gone.subdir = nowhere\n");
    auto before = listing();
    // Without -r the projects already on disk are read for the solution and not written.
    programrun::Result again = run({ "MSVC_VER=16.0", "top.pro" });
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(read(at("w/top.sln")), first);
    std::filesystem::remove(at("w/a/a.vcproj"));
    // A new snapshot is needed because the test itself has just deleted a.vcproj. If the run
    // brought it back, the comparison at the end would show it.
    before = listing();
    again = run({ "MSVC_VER=16.0", "top.pro" });
    ASSERT_EQ(again.status, 0) << again.err;
    // The expected path mixes separators: the directory in the host's form, then a backslash
    // before the file name.
    EXPECT_NE(again.err.find("WARNING: Ignored (not found) '" + at("w/a") + "\\a.vcproj'"), std::string::npos)
            << again.err;
    const std::string withoutA = read(at("w/top.sln"));
    EXPECT_EQ(withoutA.find("\"a\""), std::string::npos);
    // The solution is meant to change, as it loses a project, so it is taken out of both
    // snapshots; everything else must be identical.
    before.erase(at("w/top.sln"));
    auto after = listing();
    after.erase(at("w/top.sln"));
    EXPECT_EQ(after, before);
}

// Checks the head of the solution file and the mapping of configurations over several versions and
// architectures. The sub-project is always written for 9.0 and only the solution uses the version
// of the case, so differences between cases come from the solution writer.
TEST_F(VcprojSolution, PlatformsVersionsAndWinRT)
{
    const struct
    {
        const char *version;
        const char *extra;
        // The expected beginning of the file. Where it runs straight on to "Project(", it also
        // states that no comment line with a product name stands between the two.
        const char *header;
        const char *firstConfig;
        // Two configurations with a selecting and a building line each give 4; winrt adds a
        // deployment line to each, which gives 6.
        size_t configLines;
    } cases[] = {
        { "9.0", "", "Microsoft Visual Studio Solution File, Format Version 10.00\n# Visual Studio 2008\n",
          "Debug|x64.ActiveCfg = Debug|x64", 4 },
        { "7.1", "", "Microsoft Visual Studio Solution File, Format Version 8.00\nProject(",
          "Debug|x64.ActiveCfg = Debug|x64", 4 },
        { "13.0", "", "Microsoft Visual Studio Solution File, Format Version 7.00\nProject(",
          "Debug|x64.ActiveCfg = Debug|x64", 4 },
        { "9.0", "VCPROJ_ARCH = ARM64\n", "Microsoft Visual Studio Solution File, Format Version 10.00\n",
          "Debug|ARM64.ActiveCfg = Debug|ARM64", 4 },
        // A host build is mapped to the platform its project file has.
        { "9.0", "option(host_build)\nVCPROJ_ARCH = ARM64\n",
          "Microsoft Visual Studio Solution File, Format Version 10.00\n", "Debug|ARM64.ActiveCfg = Debug|ARM64", 4 },
        { "14.0", "CONFIG += winrt\n", "Microsoft Visual Studio Solution File, Format Version 12.00\n# Visual Studio 2015\n",
          "Debug|x64.ActiveCfg = Debug|x64", 6 },
    };
    for (const auto &c : cases) {
        // The sub-project is written with the same architecture.
        tree({ { "a/a.pro", std::string(c.extra) + "TEMPLATE = app\nTARGET = a\n" } });
        // The solution reads this file to learn which configurations and platform the project has,
        // so it must exist before s.pro is run. The -o option puts it next to a.pro.
        ASSERT_EQ(run({ "MSVC_VER=9.0", "a/a.pro", "-o", "a/a.vcproj" }).status, 0);
        makeFile("w/s.pro", std::string(c.extra) + "TEMPLATE = subdirs\nSUBDIRS = a\n");
        const programrun::Result r = run({ std::string("MSVC_VER=") + c.version, "s.pro" });
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = read(at("w/s.sln"));
        // Compares the start of the file and not just any occurrence, so nothing may stand before
        // the header.
        EXPECT_EQ(text.substr(0, std::string(c.header).size()), c.header) << c.version << c.extra;
        const std::string json = readSolution(at("w/s.sln"));
        EXPECT_NE(json.find(std::string("\"a\": [\"") + c.firstConfig + "\""), std::string::npos) << json;
        size_t lines = 0;
        // Counts the lines of the form {GUID}.Debug|x64.ActiveCfg by their "}.". The search starts
        // at the first "postSolution", which opens the section holding these lines.
        for (size_t at = text.find("}.", text.find("postSolution")); at != std::string::npos; at = text.find("}.", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.configLines) << c.version << c.extra;
        // A version that is not known is no error: the run still succeeds and writes the oldest
        // format in the table, 7.00, but it has to say so.
        if (std::string(c.version) == "13.0") {
            EXPECT_NE(r.err.find("WARNING: Generator: MSVC.NET: Unknown version (0) of MSVC detected for .sln"),
                      std::string::npos)
                    << r.err;
        }
    }
    // winrt: the deployment line after the build line of each configuration.
    const std::string text = read(at("w/s.sln"));
    // The s.sln on disk is still the one of the last case in the table, so the winrt case has to
    // stay last for these checks to have deployment lines to find.
    EXPECT_LT(text.find(".Debug|x64.Build.0"), text.find(".Debug|x64.Deploy.0"));
    EXPECT_LT(text.find(".Debug|x64.Deploy.0"), text.find(".Release|x64.ActiveCfg"));
}

// Sub-projects of one build, of a build named otherwise, on another
// platform and with the user's GUID, in both project formats: the reader
// checks every mapped configuration against the project file, and that
// file's identifier against the solution's; the solution offers every
// configuration some project has.
TEST_F(VcprojSolution, ConfigurationsAndIdentifiersMatchTheProjects)
{
    // The projects differ on purpose: one lacks Debug, prof has a build called p that is shown as
    // Profile, arm is for another platform and mine brings a GUID in lower case. No two therefore
    // have the same set of configurations, and the solution must combine them.
    tree({ { "top.pro", "TEMPLATE = subdirs\nSUBDIRS = one prof arm mine\n" },
           { "one/one.pro", "TEMPLATE = app\nSOURCES = main.cpp\nBUILDS = Release\n" },
           { "prof/prof.pro", "TEMPLATE = app\nSOURCES = main.cpp\nBUILDS = p\np.name = Profile\n" },
           { "arm/arm.pro", "TEMPLATE = app\nSOURCES = main.cpp\nVCPROJ_ARCH = ARM64\nBUILDS = Debug Release\n"
                            "Debug.CONFIG = debug\n" },
           { "mine/mine.pro", "TEMPLATE = lib\nCONFIG += staticlib\nSOURCES = main.cpp\n"
                              "GUID = {01234567-89ab-cdef-0123-456789abcdef}\n" } });
    for (const char *extension : { ".vcproj", ".vcxproj" }) {
        // The older format needs nothing extra, as run() already asks for it. The other one
        // repeats both assignments, which come after those of run() and so take their place.
        const std::vector<std::string> form = std::string(extension) == ".vcxproj"
                ? std::vector<std::string>{ "MAKEFILE_GENERATOR=MSBUILD", "VCPROJ_EXTENSION=.vcxproj" }
                : std::vector<std::string>{};
        std::vector<std::string> args = form;
        args.insert(args.end(), { "-r", "MSVC_VER=14.0", "top.pro" });
        const programrun::Result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string json = readSolution(at("w/top.sln"));
        // The GUID is expected in upper case although the project gives it in lower case. For prof
        // the solution's Release selects Profile, the one configuration it has, but without a
        // Build.0 line, so it is not built there; Profile itself gets both lines. That last string
        // stops before the end of the list, since other configurations may follow.
        for (const std::string &expected :
             { std::string("\"guid\": \"{01234567-89AB-CDEF-0123-456789ABCDEF}\", \"name\": \"mine\""),
               std::string("\"file\": \"one\\\\one") + extension + "\"", std::string("\"Release|x64 = Release|x64\""),
               std::string("\"Profile|x64 = Profile|x64\""), std::string("\"Debug|ARM64 = Debug|ARM64\""),
               std::string("\"prof\": [\"Release|x64.ActiveCfg = Profile|x64\", \"Profile|x64.ActiveCfg = Profile|x64\", "
                           "\"Profile|x64.Build.0 = Profile|x64\"") })
            EXPECT_NE(json.find(expected), std::string::npos) << extension << ": " << expected << "\n" << json;
    }
}

// Covers the two ways in which nested solutions could keep the reader going: a loop back to a file
// already being read, and a chain that is merely very long. Both must end with status 3 and leave
// no file behind.
TEST_F(VcprojSolution, CyclesAndDepthEndTheRun)
{
    // A nested solution naming its ancestor, and one of 70 levels.
    tree({ { "top.pro", "TEMPLATE = subdirs\nSUBDIRS = n\n" },
           { "n/n.pro", "TEMPLATE = subdirs\nSUBDIRS = back\nback.file = ../top.pro\n" } });
    tree({ { "deep.pro", "TEMPLATE = subdirs\nSUBDIRS = first\nfirst.file = deep/0.pro\n" } });
    // Each level names the next relative to its own directory.
    std::string dir = "deep";
    // Level i lies i directories below deep and names the next one: deep/0.pro names next/1.pro,
    // which is deep/next/1.pro. With 70 levels the chain is longer than the 64 the message speaks
    // of.
    for (int i = 0; i < 70; ++i) {
        tree({ { dir + "/" + std::to_string(i) + ".pro",
                 "TEMPLATE = subdirs\nSUBDIRS = next\nnext.file = next/" + std::to_string(i + 1) + ".pro\n" } });
        dir += "/next";
    }
    // The chain ends in a real project, so that the run fails because of the depth and not because
    // a file is missing.
    tree({ { dir + "/70.pro", "TEMPLATE = app\nTARGET = leaf\n" } });
    const struct
    {
        const char *pro;
        // A std::string, unlike the fields of the other tables, because the first message is put
        // together with the scratch path at run time.
        std::string message;
    } cases[] = {
        { "top.pro", "Project file(" + at("w/top.pro") + ") not recursed: already being read\n" },
        { "deep.pro", ") not recursed: nested more than 64 levels\n" },
    };
    for (const auto &c : cases) {
        const auto before = listing();
        const programrun::Result r = run({ "MSVC_VER=9.0", c.pro });
        EXPECT_EQ(r.status, 3) << c.pro;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The refusal must come before anything is written, so not even a partial solution may
        // remain.
        EXPECT_EQ(listing(), before) << c.pro;
    }
}

} // namespace

namespace {

// Covers steps that a project defines for itself, in two parts. The first compares a merged
// project with a golden file and counts how often a depend command is run; the second looks at the
// dummy files such steps hang on, when one cannot be created and when one already exists.
TEST_F(VcprojCli, ExtraCompilerSteps)
{
    // A per-file compiler with a counting depend command, a combined one
    // whose output a built-in tool compiles and one of several command
    // lines; two configurations. The golden file holds one dummy file.
    makeFile("w/a.x", "");
    makeFile("w/b.x", "");
    makeFile("w/in.idl", "");
    // Each call appends a line to runs.txt, which makes the number of calls visible afterwards,
    // and prints one dependency named after its argument. It is started as ./count.sh, so it needs
    // the execute bits of mode 0755.
    makeFile("w/count.sh", "#!/bin/sh\necho run >> runs.txt\necho dep_$1.h\n", 0755);
    // The text contains awkward input on purpose: common.h is listed twice, gen names its own
    // output among its dependencies, and the three commands of two are separated by different line
    // ends and stray blanks. The golden file records what becomes of them.
    makeFile("w/ec.pro",
             "TEMPLATE = vcapp\nTARGET = ec\nBUILDS = Debug Release\nDebug.CONFIG = debug\nRelease.CONFIG = release\n"
             "CONFIG -= debug release\nGUID = {01234567-89ab-cdef-0123-456789abcdef}\nXS = a.x b.x\n"
             "gen.input = XS\ngen.output = ${COBBLE_FILE_IN_BASE}.gen\n"
             "gen.commands = tools/genx.exe -o ${COBBLE_FILE_OUT} ${COBBLE_FILE_IN}\n"
             "gen.depends = common.h common.h ${COBBLE_FILE_OUT}\ngen.depend_command = ./count.sh ${COBBLE_FILE_IN_BASE}\n"
             "gen.CONFIG = dep_lines\nCOBBLE_EXTRA_COMPILERS += gen\n"
             "all.input = XS\nall.output = all.cpp\nall.commands = packer ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\n"
             "all.name = Packing\nall.CONFIG = combine\nCOBBLE_EXTRA_COMPILERS += all\n"
             "two.input = XS\ntwo.output = ${COBBLE_FILE_IN_BASE}.two\n"
             "two.commands = first $$escape_expand(\\\\r\\\\n)   second $$escape_expand(\\\\n\\\\t)third\n"
             "COBBLE_EXTRA_COMPILERS += two\n");
    // As for the other golden files: the specification's flags cleared,
    // its directory and the scratch directory masked.
    const programrun::Result r =
            run({ "MSVC_VER=9.0", "COBBLE_CFLAGS=", "COBBLE_CXXFLAGS=", "COBBLE_LFLAGS=", "COBBLE_LFLAGS_SHLIB=",
                  "COBBLE_LFLAGS_PLUGIN=", "COBBLE_LIBFLAGS=", "ec.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    xmllint(at("w/ec.vcproj"));
    const std::string text = maskedRoot(masked(read(at("w/ec.vcproj"))), at("").substr(0, at("").size() - 1));
    const std::string golden = std::string(COBBLE_TEST_DATA) + "/vcproj/extra.vcproj";
    // Written and closed within this statement, so the comparison that follows already reads the
    // new file.
    if (std::getenv("VELA_REGENERATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, read(golden)) << "VELA_REGENERATE_GOLDEN=1 rewrites it";
    // Once per input, not per configuration.
    EXPECT_EQ(read(at("w/runs.txt")), "run\nrun\n");
    // The output of all is a .cpp file, which a built-in tool compiles, so the step is attached to
    // this extra file instead. It is named after the output with .cbt appended.
    EXPECT_EQ(read(at("w/all.cpp.cbt")), "This is a dummy file needed to create all.cpp\n");

    // A dummy file that cannot be made is named; the project still names
    // it. An existing one is kept; the step of a file a built-in tool
    // compiles hangs on a dummy file named after its output.
    makeFile("w/notadir", "");
    // Its contents differ from the text cobble would write, so the check at the end can tell a
    // kept file from a rewritten one.
    makeFile("w/in_i.h.cbt", "kept\n");
    makeFile("w/c.pro", "TEMPLATE = vcapp\nTARGET = c\nXS = a.x\nall.input = XS\nall.output = notadir/all.cpp\n"
                        "all.commands = packer\nall.CONFIG = combine\nCOBBLE_EXTRA_COMPILERS += all\n"
                        "IDLS = in.idl\nmidlx.input = IDLS\nmidlx.output = ${COBBLE_FILE_IN_BASE}_i.h\n"
                        "midlx.commands = midlx ${COBBLE_FILE_IN}\nCOBBLE_EXTRA_COMPILERS += midlx\n");
    const programrun::Result c =
            run({ "MSVC_VER=9.0", "BUILDS=Release", "COBBLE_CFLAGS=", "COBBLE_CXXFLAGS=", "c.pro" });
    EXPECT_EQ(c.status, 0);
    // The failure is a warning and the status stays 0. Comparing the whole output also shows that
    // the existing in_i.h.cbt causes no message.
    EXPECT_EQ(c.err, "WARNING: Cannot create '" + at("w/notadir/all.cpp.cbt") + "'.\n");
    const std::string withDummies = read(at("w/c.vcproj"));
    EXPECT_NE(withDummies.find("RelativePath=\"notadir\\all.cpp.cbt\""), std::string::npos);
    // The closing bracket belongs to the search text: the path is the last attribute, and the
    // element stays open for the build step inside it.
    EXPECT_NE(withDummies.find("RelativePath=\"in_i.h.cbt\">"), std::string::npos);
    // Matches the attributes with their exact order, line breaks and tabs. The step depends on
    // in.idl and produces in_i.h, not the dummy file, which merely carries it. No midlx.name is
    // set, unlike the name "Packing" in the first part, and the description reads midlx.
    EXPECT_NE(withDummies.find("AdditionalDependencies=\"in.idl\"\n\t\t\t\t\t\tCommandLine=\"midlx in.idl\"\n"
                               "\t\t\t\t\t\tDescription=\"midlx\"\n\t\t\t\t\t\tOutputs=\"in_i.h\""),
              std::string::npos)
            << withDummies;
    // The file standing in the way must come through the failed attempt unharmed, still empty.
    EXPECT_EQ(read(at("w/notadir")), "");
    EXPECT_EQ(read(at("w/in_i.h.cbt")), "kept\n");
    xmllint(at("w/c.vcproj"));
}

} // namespace
