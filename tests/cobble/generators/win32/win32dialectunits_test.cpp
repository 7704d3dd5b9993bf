// The operations of the MinGW and NMake dialects one at a time: library
// flags, quoting, the include path, object scripts, precompiled headers,
// preparation, the compile-command rewriting, the tool version, inline
// response files and the program-database install.
#include "generatortest.h"

#include "driver/option.h"
#include "generators/win32/mingwmakefilegenerator.h"
#include "generators/win32/nmakemakefilegenerator.h"

#include "serialization/zvtextstream.h"

#include <climits>
#include <filesystem>
#include <type_traits>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using generatortest::qs;
using generatortest::toStd;

namespace {

// attach() puts these in front of every project text, so each of the three constants has to end in
// a newline. A setting in a test's own text comes later and wins, as when the object script cases
// turn "TEMPLATE = app" into "TEMPLATE = lib".
const char *const windowsValues =
        "COBBLE_BUILTIN_COMPILERS = C CXX\nCOBBLE_LANGUAGE_C = c\nCOBBLE_LANGUAGE_CXX = c++\n";
// The expected names are built from these parts: prefix "lib", TARGET "core" and extension "a"
// give libcore.a, and the script's base name gives object_script.a for TARGET "a".
const char *const mingwValues = "COBBLE_EXTENSION_STATICLIB = a\nCOBBLE_EXTENSION_SHLIB = dll\n"
                                "COBBLE_PREFIX_STATICLIB = lib\nCOBBLE_EXT_OBJ = .o\nCOBBLE_LINK = g++\n"
                                "COBBLE_LINK_OBJECT_SCRIPT = object_script\n";
// There is no static library prefix here, so the import library of TARGET d is d.lib.
// COBBLE_LINK_O_FLAG is left unset on purpose of NmakePreparation, which expects the dialect to
// fill in "/OUT:".
const char *const nmakeValues = "COBBLE_EXTENSION_STATICLIB = lib\nCOBBLE_EXTENSION_SHLIB = dll\n"
                                "COBBLE_EXT_OBJ = .obj\nCOBBLE_LINK = link\n";

// Builds a project from text, attaches a real generator to it and lets the tests look at the
// result in two ways: vals() reads the variables of the project attached last, written() captures
// what a write method prints. A test may attach several times; earlier generators stay alive until
// TearDown, but vals() no longer sees their projects.
class Win32Dialects : public generatortest::GeneratorTest
{
protected:
    void TearDown() override
    {
        // As members of the derived fixture the generators would otherwise outlive the base
        // class's TearDown. They were handed raw project pointers, so they go first.
        generators.clear();
        generatortest::GeneratorTest::TearDown();
    }

    // The returned pointer is borrowed: the fixture owns the generator, and it stays valid until
    // TearDown. The separator is the backslash of the target by default; tests that look up real
    // files or install paths on this host pass "/".
    template<typename Generator>
    Generator *attach(const std::string &text, const std::string &separator = "\\")
    {
        // Only the exact MinGW type gets the MinGW values; any other generator type would be given
        // the NMake ones.
        const bool mingw = std::is_same<Generator, MingwMakefileGenerator>::value;
        CobbleProject *p = project(std::string(windowsValues) + (mingw ? mingwValues : nmakeValues) + text + "\n");
        // Output goes to the scratch tree, which is where the object script test looks for its
        // files.
        p->values(ProVarName("OUT_PWD")) = ProStringList(ProString(qs(root)));
        // Extensions and separator are static in Option, not held by the generator, so every
        // attach sets them again. Both must be in place before attachProject, whose preparation
        // already forms names such as out\libcore.a.
        Option::readExtensionSettings(p);
        Option::dirSeparator = qs(separator);
        auto generator = std::make_unique<Generator>();
        generator->setNoIO(true);
        // This call also runs the dialect's preparation: several tests read the changed variables
        // straight after attach(), without calling the generator at all.
        generator->attachProject(p);
        // Taken before the move below, which leaves the local unique_ptr null.
        Generator *result = generator.get();
        generators.push_back(std::move(generator));
        current = p;
        return result;
    }

    // Takes any callable that accepts a ZvTextStream, so one helper serves the include path, the
    // rules, the response file lines and whole sections.
    template<typename Writer>
    std::string written(Writer writer)
    {
        ZvString text;
        {
            // The inner scope ends the stream before the string is read, so text it might still
            // hold back is not missed.
            ZvTextStream t(&text, ZvIODevice::WriteOnly);
            writer(t);
        }
        return toStd(text);
    }

    // The "|" makes the borders between list entries visible: "a b" is one entry holding a blank,
    // "a|b" is two. An unset variable and an empty list both give "". Needs an earlier attach(),
    // as current is null until then.
    std::string vals(const char *name) { return toStd(current->values(ProVarName(name)).join(ZvChar(u'|'))); }

    std::vector<std::unique_ptr<MakefileGenerator>> generators;
    CobbleProject *current = nullptr;
};

TEST_F(Win32Dialects, MingwLibraryFlagsAndQuoting)
{
    MingwMakefileGenerator *g = attach<MingwMakefileGenerator>("TEMPLATE = app\nTARGET = a\n");
    // Each row is a flag as a project may write it and the form the MinGW link line needs. Slashes
    // turn into backslashes, a bare "libz" becomes "-lz", and a path with a blank is quoted as a
    // whole.
    const struct
    {
        const char *flag;
        const char *fixed;
    } flags[] = {
        { "-lkernel32", "-lkernel32" },  { "-Lc:/sdk/lib", "-Lc:\\sdk\\lib" }, { "libz", "-lz" },
        // A path that begins with "lib" stays a path.
        { "lib/libz.a", "lib\\libz.a" }, { "lib\\libz.a", "lib\\libz.a" },    { "-L\"my dir\"", "-L\"my dir\"" },
        { "x/a b.a", "\"x\\a b.a\"" },   { "/LIBPATH:c:/x", "\\LIBPATH:c:\\x" },
    };
    for (const auto &f : flags)
        EXPECT_EQ(toStd(g->fixLibFlag(ProString(qs(f.flag))).toString()), f.fixed) << f.flag;

    // A word that starts with "/" is a path in this dialect, so neither "/LIBPATH:" nor "/l" is
    // taken for an option. For "-Ldir" the part after the option comes back in argument.
    ProString argument;
    EXPECT_EQ(g->classifyLibFlag(ProString("/LIBPATH:c:/x"), &argument), MakefileGenerator::PlainFile);
    EXPECT_EQ(g->classifyLibFlag(ProString("/lfoo"), &argument), MakefileGenerator::PlainFile);
    EXPECT_EQ(g->classifyLibFlag(ProString("-Ldir"), &argument), MakefileGenerator::LibraryPath);
    EXPECT_EQ(toStd(argument.toString()), "dir");
    EXPECT_EQ(g->classifyLibFlag(ProString("-lfoo"), &argument), MakefileGenerator::LibraryName);

    // Dependency lines are read by GNU make, where a backslash escapes: separators become "/",
    // while blank, ":" and "#" each get a backslash in front. "=" is written through the variable
    // EQ instead.
    EXPECT_EQ(toStd(g->escapeDependencyPath(qs("a\\b c"))), "a/b\\ c");
    EXPECT_EQ(toStd(g->escapeDependencyPath(qs("x\\y:z#w=v"))), "x/y\\:z\\#w$(EQ)v");
    // A substitution reference of GNU make: a word of INSTALL_ROOT that begins with "@msyshack@"
    // loses that beginning, and any other value passes unchanged.
    EXPECT_EQ(toStd(g->installRootPrefix()), "$(INSTALL_ROOT:@msyshack@%=%)");
}

TEST_F(Win32Dialects, MingwIncludePathKeepsEmptyValues)
{
    MingwMakefileGenerator *g = attach<MingwMakefileGenerator>("TEMPLATE = app\nTARGET = a\nCONFIG += no_include_pwd\n");
    current->values(ProVarName("INCLUDEPATH")) =
            ProStringList({ ProString("one\\"), ProString("two\\\\"), ProString("\\"), ProString(""), ProString("a b") });
    EXPECT_EQ(written([g](ZvTextStream &t) { g->writeIncludePath(t); }),
              "INCPATH       = -Ione -Itwo\\ -I -I -I\"a b\" \n");
}

TEST_F(Win32Dialects, MingwObjectScriptFromTheLimitOn)
{
    // The project has three objects, so a limit of 3 already moves them into a script and 4 does
    // not. With no limit set there is no script, but a limit that is no number does produce one.
    // BUILD_NAME and MAKEFILE are appended to the script's name, which keeps the scripts of
    // several makefiles in one directory apart.
    const struct
    {
        const char *settings;
        bool script;
        const char *linkText;
    } cases[] = {
        { "", false, "$(LINKER) $(LFLAGS) -o $(DESTDIR_TARGET) $(OBJECTS)  $(LIBS)" },
        { "COBBLE_LINK_OBJECT_MAX = 3", true, "$(LINKER) $(LFLAGS) -o $(DESTDIR_TARGET) @object_script.a  $(LIBS)" },
        { "COBBLE_LINK_OBJECT_MAX = 4", false, "$(OBJECTS)  $(LIBS)" },
        { "COBBLE_LINK_OBJECT_MAX = many", true, "@object_script.a  $(LIBS)" },
        { "COBBLE_LINK_OBJECT_MAX = 3\nBUILD_NAME = dbg\nMAKEFILE = Makefile.dbg", true,
          "@object_script.a.dbg.Makefile.dbg  $(LIBS)" },
        { "COBBLE_LINK_OBJECT_MAX = 3\nTEMPLATE = lib\nCONFIG += staticlib\nCOBBLE_LIB =", true,
          "\n\tar -rc $(DESTDIR_TARGET) @object_script.liba \n" },
        { "COBBLE_LINK_OBJECT_MAX = 9\nTEMPLATE = lib\nCONFIG += staticlib\nCOBBLE_LIB = ar -rc", false,
          "\n\t$(LIB) $(DESTDIR_TARGET) $(OBJECTS) \n" },
    };
    for (const auto &c : cases) {
        // All names that any case can produce. They are deleted before each case, since a script
        // left by the case before would make the existence check below succeed wrongly; deleting
        // an absent file just fails and is ignored.
        std::vector<std::string> scripts = { "object_script.a", "object_script.liba", "object_script.a.dbg.Makefile.dbg" };
        for (const std::string &s : scripts)
            ::unlink(at(s).c_str());
        // The case's settings come last so that they can replace TEMPLATE.
        MingwMakefileGenerator *g = attach<MingwMakefileGenerator>(std::string("TEMPLATE = app\nTARGET = a\n"
                                                                               "SOURCES = x.cpp y.cpp z.cpp\n")
                                                                   + c.settings);
        // Must come before the file checks: generating the text is what leaves the script on disk.
        const std::string text = written([g](ZvTextStream &t) { g->writeStandardSections(t); });
        EXPECT_NE(text.find(c.linkText), std::string::npos) << c.settings << "\n" << text;
        bool any = false;
        for (const std::string &s : scripts) {
            if (std::filesystem::exists(at(s))) {
                any = true;
                // The script lists one object per line, in the order of SOURCES.
                EXPECT_EQ(filetest::readFile(at(s)), "x.o\ny.o\nz.o\n") << c.settings;
            }
        }
        // Compared after the loop, so a script that should not exist fails the case just as a
        // missing one does.
        EXPECT_EQ(any, c.script) << c.settings;
    }
}

TEST_F(Win32Dialects, MingwPreparation)
{
    // A DLL's import library, first with its directory, also in distclean.
    attach<MingwMakefileGenerator>("TEMPLATE = lib\nCONFIG += dll shared\nTARGET = core\nDESTDIR = out\n"
                                   "DEF_FILE = core.def\nRES_FILE = r_res.o\n");
    EXPECT_EQ(vals("MINGW_IMPORT_LIB"), "out\\libcore.a");
    // The import library option and the definition file are neighbouring entries of their own, in
    // this order.
    EXPECT_NE(vals("COBBLE_LFLAGS").find("-Wl,--out-implib,out\\libcore.a|-Wl,core.def"), std::string::npos)
        << vals("COBBLE_LFLAGS");
    EXPECT_NE(vals("COBBLE_DISTCLEAN").find("out\\libcore.a"), std::string::npos);
    EXPECT_NE(vals("LIBS").find("r_res.o"), std::string::npos);
    // A directory written with its separator gets no second one.
    attach<MingwMakefileGenerator>("TEMPLATE = lib\nCONFIG += dll shared\nTARGET = core\nDESTDIR = out/\n");
    EXPECT_EQ(vals("MINGW_IMPORT_LIB"), "out\\libcore.a");
    attach<MingwMakefileGenerator>("TEMPLATE = lib\nCONFIG += dll shared\nTARGET = core\n");
    EXPECT_EQ(vals("MINGW_IMPORT_LIB"), "libcore.a");
    // Compared whole: with no DESTDIR the import library is the only entry, without any directory
    // in front.
    EXPECT_EQ(vals("COBBLE_DISTCLEAN"), "libcore.a");
    attach<MingwMakefileGenerator>("TEMPLATE = lib\nCONFIG += staticlib\nTARGET = s\n");
    EXPECT_NE(vals("COBBLE_LFLAGS").find("-static"), std::string::npos);

    // Precompiled headers: the four commands, exactly, and two clean entries;
    // without the CONFIG word nothing changes.
    attach<MingwMakefileGenerator>("TEMPLATE = app\nTARGET = a\nPRECOMPILED_HEADER = inc/pch.h\n"
                                   "COBBLE_RUN_CC = keep\n");
    EXPECT_EQ(vals("COBBLE_RUN_CC"), "keep");
    EXPECT_EQ(vals("COBBLE_CLEAN"), "");
    attach<MingwMakefileGenerator>("TEMPLATE = app\nTARGET = a\nPRECOMPILED_HEADER = inc/pch.h\n"
                                   "CONFIG += precompile_header\nPRECOMPILED_DIR = pch\n");
    // The .gch is a directory with one file per language, from which GCC picks the one that fits
    // the compilation. The header's own directory "inc" is dropped: the path is PRECOMPILED_DIR
    // plus the file name.
    EXPECT_EQ(vals("COBBLE_CLEAN"), "pch\\pch.h.gch\\c|pch\\pch.h.gch\\c++");
    // No "|" appears in these four expectations, so each command is stored as a single entry. The
    // plain forms carry $obj and $src for rules that name their files; the _IMP forms use make's
    // $@ and $< for implicit rules.
    EXPECT_EQ(vals("COBBLE_RUN_CC"), "$(CC) -c -include pch\\pch.h $(CFLAGS) $(INCPATH) -o $obj $src");
    EXPECT_EQ(vals("COBBLE_RUN_CC_IMP"), "$(CC)  -c -include pch\\pch.h $(CFLAGS) $(INCPATH) -o $@ $<");
    EXPECT_EQ(vals("COBBLE_RUN_CXX"), "$(CXX) -c -include pch\\pch.h $(CXXFLAGS) $(INCPATH) -o $obj $src");
    EXPECT_EQ(vals("COBBLE_RUN_CXX_IMP"), "$(CXX) -c -include pch\\pch.h $(CXXFLAGS) $(INCPATH) -o $@ $<");
}

TEST_F(Win32Dialects, MingwSourcesDependOnceOnTheirHeaders)
{
    makeFile("f.x", "\n");
    makeFile("g.c", "\n");
    MingwMakefileGenerator *g = attach<MingwMakefileGenerator>(
            "TEMPLATE = app\nTARGET = a\nPRECOMPILED_HEADER = pch.h\nCONFIG += precompile_header\n"
            "COBBLE_EXT_C = .c .x\nCOBBLE_EXT_CPP = .cpp .x\n");
    // The result is dropped on purpose: asking a second time shows that the headers are not added
    // again by each call.
    g->dependenciesOf(qs("f.x"));
    // The extension .x is listed for both C and C++, so f.x depends on both precompiled files,
    // while g.c below gets the C one alone.
    EXPECT_EQ(toStd(g->dependenciesOf(qs("f.x")).join(qs("|"))), "pch.h.gch\\c|pch.h.gch\\c++");
    EXPECT_EQ(toStd(g->dependenciesOf(qs("g.c")).join(qs("|"))), "pch.h.gch\\c");
}

TEST_F(Win32Dialects, MingwMetaFileWithoutTheLibPrefix)
{
    makeDir("libs");
    const std::string meta = "COBBLE_PRL_TARGET = libfoo.a\nCOBBLE_PRL_LIBS = -lfrom_meta\n";
    makeFile("libs/foo.prl", meta);
    MingwMakefileGenerator *g = attach<MingwMakefileGenerator>("TEMPLATE = app\nTARGET = a\n", "/");
    // The last argument of readPrlFile is the index in the base path where the file name starts.
    // "libfoo" and "libbar" have 6 characters and "libnone" has 7, hence the numbers subtracted
    // below.
    const std::string base = at("libs/libfoo");
    ZvString library = qs(at("libs/libfoo.a"));
    // There is no libfoo.prl, only foo.prl, so this succeeds only through a second try without
    // "lib". The libbar case finds its file under the full name, and libnone has neither.
    EXPECT_TRUE(g->readPrlFile(library, qs("libfoo.a"), qs(base), int(base.size()) - 6));
    makeFile("libs/libbar.prl", "COBBLE_PRL_TARGET = libbar.a\n");
    const std::string bar = at("libs/libbar");
    library = qs(at("libs/libbar.a"));
    EXPECT_TRUE(g->readPrlFile(library, qs("libbar.a"), qs(bar), int(bar.size()) - 6));
    library = qs(at("libs/libnone.a"));
    const std::string none = at("libs/libnone");
    EXPECT_FALSE(g->readPrlFile(library, qs("libnone.a"), qs(none), int(none.size()) - 7));
}

TEST_F(Win32Dialects, NmakePreparation)
{
    // Only the first two numbers of VERSION reach the linker, and a single number stays single.
    // VERSION_PE_HEADER takes precedence and is passed on whole.
    const struct
    {
        const char *settings;
        const char *lflags;
    } versions[] = {
        { "VERSION = 1.2.3", "/VERSION:1.2" },
        { "VERSION = 7", "/VERSION:7" },
        { "VERSION = 1.2", "/VERSION:1.2" },
        { "VERSION = 1.2.3\nVERSION_PE_HEADER = 3.4.5", "/VERSION:3.4.5" },
    };
    for (const auto &v : versions) {
        attach<NmakeMakefileGenerator>(std::string("TEMPLATE = app\nTARGET = a\n") + v.settings);
        EXPECT_NE(vals("COBBLE_LFLAGS").find(v.lflags), std::string::npos) << v.settings << " " << vals("COBBLE_LFLAGS");
        EXPECT_EQ(vals("COBBLE_LINK_O_FLAG"), "/OUT:");
    }
    // An output flag set by the project is kept, and without a VERSION nothing is added to the
    // linker flags.
    attach<NmakeMakefileGenerator>("TEMPLATE = app\nTARGET = a\nCOBBLE_LINK_O_FLAG = -out:\n");
    EXPECT_EQ(vals("COBBLE_LINK_O_FLAG"), "-out:");
    EXPECT_EQ(vals("COBBLE_LFLAGS"), "");

    // _WINDLL once, never for an application.
    attach<NmakeMakefileGenerator>("TEMPLATE = lib\nCONFIG += dll shared\nTARGET = d\nDEFINES = _WINDLL X\n");
    EXPECT_EQ(vals("DEFINES"), "_WINDLL|X");
    // The two by-products of a DLL link go to different lists: the export file to clean, the
    // import library to distclean.
    EXPECT_NE(vals("COBBLE_CLEAN").find("./d.exp"), std::string::npos) << vals("COBBLE_CLEAN");
    EXPECT_NE(vals("COBBLE_DISTCLEAN").find("./d.lib"), std::string::npos);
    attach<NmakeMakefileGenerator>("TEMPLATE = lib\nCONFIG += dll shared\nTARGET = d\n");
    EXPECT_EQ(vals("DEFINES"), "_WINDLL");
    attach<NmakeMakefileGenerator>("TEMPLATE = app\nCONFIG += dll\nTARGET = a\n");
    EXPECT_EQ(vals("DEFINES"), "");

    // The compiler's program database: beside a static library, else in
    // the objects directory.
    attach<NmakeMakefileGenerator>("TEMPLATE = lib\nCONFIG += staticlib debug_info\nTARGET = s\nDESTDIR = out\n");
    // (The target's directory is read with this host's separator.)
    EXPECT_NE(vals("COBBLE_CFLAGS").find("/Fd./out\\s.pdb"), std::string::npos) << vals("COBBLE_CFLAGS");
    attach<NmakeMakefileGenerator>("TEMPLATE = app\nCONFIG += debug debug_info\nTARGET = a\nOBJECTS_DIR = obj\n");
    EXPECT_NE(vals("COBBLE_CXXFLAGS").find("/Fdobj\\a.vc.pdb"), std::string::npos) << vals("COBBLE_CXXFLAGS");
    // Two databases are kept apart: the linker's a.pdb is removed by distclean only, the
    // compiler's a.vc.pdb already by clean, together with the .ilk and .idb files.
    EXPECT_EQ(vals("COBBLE_DISTCLEAN"), "./a.pdb");
    EXPECT_NE(vals("COBBLE_CLEAN").find("obj\\a.vc.pdb|./a.ilk|./a.idb"), std::string::npos) << vals("COBBLE_CLEAN");

    // Precompiled objects: in OBJECTS unless clang-cl makes none.
    attach<NmakeMakefileGenerator>("TEMPLATE = app\nTARGET = a\nSOURCES = m.cpp\nPRECOMPILED_HEADER = p.h\n"
                                   "CONFIG += precompile_header\nPRECOMPILED_OBJECT = old\n");
    // The object made with the precompiled header must be linked too, so it is added to OBJECTS.
    // The project's own value "old" of PRECOMPILED_OBJECT is replaced, and the C variant stays
    // empty without its CONFIG word.
    EXPECT_EQ(vals("OBJECTS"), "m.obj|a_pch.obj");
    EXPECT_EQ(vals("PRECOMPILED_OBJECT"), "a_pch.obj");
    EXPECT_EQ(vals("PRECOMPILED_PCH"), "a_pch.pch");
    EXPECT_EQ(vals("PRECOMPILED_OBJECT_C"), "");
    attach<NmakeMakefileGenerator>("TEMPLATE = app\nTARGET = a\nSOURCES = m.cpp\nPRECOMPILED_HEADER = p.h\n"
                                   "CONFIG += precompile_header precompile_header_c clang_cl\n");
    // With clang_cl no extra object is linked, yet both .pch files, C++ and C, are still there to
    // be cleaned.
    EXPECT_EQ(vals("OBJECTS"), "m.obj");
    EXPECT_EQ(vals("COBBLE_CLEAN"), "a_pch.pch|a_pch_c.pch");
}

TEST_F(Win32Dialects, NmakeCompileCommandsGetThePrecompiledHeader)
{
    // Only a word that is exactly "-c" may be extended. "-Ifoo-cache", "-c@" and "x-c" hold the
    // same letters in the middle, at the start and at the end, and must come through untouched; a
    // "-c" that closes the command must not be missed.
    const std::string commands = "COBBLE_RUN_CXX = $(CXX) -c -Ifoo-cache $(CXXFLAGS) -c\n"
                                 "COBBLE_RUN_CXX_IMP_BATCH = -c@ x-c -c\nCOBBLE_RUN_CC = $(CC) -c x.c\n"
                                 "COBBLE_OTHER = -c\n";
    NmakeMakefileGenerator *g = attach<NmakeMakefileGenerator>(
            "TEMPLATE = app\nTARGET = a\nPRECOMPILED_HEADER = p.h\nCONFIG += precompile_header\n" + commands);
    // -FI includes the header by force, -Yu uses the precompiled form up to it, and -Fp names the
    // .pch file.
    const std::string use = "-c -FIp.h -Yup.h -Fpa_pch.pch";
    EXPECT_EQ(toStd(g->joinedValue(ProVarName("COBBLE_RUN_CXX"))), "$(CXX) " + use + " -Ifoo-cache $(CXXFLAGS) " + use);
    EXPECT_EQ(toStd(g->joinedValue(ProVarName("COBBLE_RUN_CXX_IMP_BATCH"))), "-c@ x-c " + use);
    // C is rewritten only with its own CONFIG word; other names never.
    EXPECT_EQ(toStd(g->joinedValue(ProVarName("COBBLE_RUN_CC"))), "$(CC) -c x.c");
    EXPECT_EQ(toStd(g->joinedValue(ProVarName("COBBLE_OTHER"))), "-c");
    // The stored value stays as it was.
    EXPECT_EQ(vals("COBBLE_RUN_CXX"), "$(CXX)|-c|-Ifoo-cache|$(CXXFLAGS)|-c");

    g = attach<NmakeMakefileGenerator>("TEMPLATE = app\nTARGET = a\nPRECOMPILED_HEADER = p.h\n"
                                       "CONFIG += precompile_header_c clang_cl\n" + commands);
    // With only the C word set the roles are swapped: the C command is extended, with a_pch_c.pch
    // and the clang option, and the C++ command stays plain.
    EXPECT_EQ(toStd(g->joinedValue(ProVarName("COBBLE_RUN_CC"))),
              "$(CC) -c -FIp.h -Yup.h -Fpa_pch_c.pch -Xclang -building-pch-with-obj x.c");
    EXPECT_EQ(toStd(g->joinedValue(ProVarName("COBBLE_RUN_CXX"))), "$(CXX) -c -Ifoo-cache $(CXXFLAGS) -c");
    // Only C sources depend on the C object then.
    makeFile("m.cpp", "\n");
    makeFile("c.c", "\n");
    EXPECT_EQ(toStd(g->dependenciesOf(qs("c.c")).join(qs("|"))), "a_pch_c.obj");
    EXPECT_EQ(toStd(g->dependenciesOf(qs("m.cpp")).join(qs("|"))), "");
}

TEST_F(Win32Dialects, NmakeToolVersion)
{
    // The code is the version times 100, so 14.2 gives 1420. Empty, non-numeric, nan and inf
    // values fall back to 800. Huge values are held at the limits of int, because converting a
    // double outside that range is undefined in C++.
    const struct
    {
        const char *value;
        int code;
    } cases[] = {
        { "14.2", 1420 }, { "11", 1100 }, { "12.0", 1200 }, { "8", 800 }, { "", 800 },
        { "new", 800 },   { "1e30", INT_MAX }, { "-1e30", INT_MIN }, { "nan", 800 }, { "inf", 800 },
    };
    for (const auto &c : cases) {
        NmakeMakefileGenerator *g =
                attach<NmakeMakefileGenerator>(std::string("TEMPLATE = app\nTARGET = a\nMSVC_VER = \"") + c.value + "\"\n");
        EXPECT_EQ(g->msvcVersionCode(), c.code) << c.value;
    }
}

TEST_F(Win32Dialects, NmakeResponseFileLines)
{
    NmakeMakefileGenerator *g = attach<NmakeMakefileGenerator>("TEMPLATE = app\nTARGET = a\n");
    ProStringList names;
    // Each name is about 30 characters long, so 300 of them need several lines at the limit of
    // 1000.
    for (int i = 0; i < 300; ++i)
        names.append(ProString(qs("obj\\object_file_number_" + std::to_string(i) + ".obj")));
    // A single name longer than the limit cannot be broken, so it has to stand alone on an
    // overlong line.
    names.append(ProString(qs(std::string(1200, 'x'))));
    names.append(ProString(qs("with blank.obj")));
    const std::string text = written([&](ZvTextStream &t) { g->writeResponseFileObjects(t, names); });
    // An assertion rather than an expectation, as back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream in(text);
    int count = 0;
    std::string previous;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 1000) {
            EXPECT_EQ(line, std::string(1200, 'x'));
        }
        EXPECT_EQ(line.find("  "), std::string::npos);
        // A line is never broken where the next name would still fit.
        if (!previous.empty()) {
            // The first word of this line, with a blank before it, must have pushed the previous
            // line past 1000; otherwise the break came too early. When the line has no blank, find
            // returns npos and substr yields all of it.
            EXPECT_GT(previous.size() + 1 + line.substr(0, line.find(' ')).size(), 1000u) << line;
        }
        previous = line;
        std::istringstream words(line);
        for (std::string word; words >> word;)
            ++count;
    }
    EXPECT_EQ(count, 303); // the quoted name counts as two words
    // The name after one that passed the limit starts a line of its own.
    EXPECT_NE(text.find("x\n\"with blank.obj\"\n"), std::string::npos);
}

TEST_F(Win32Dialects, NmakeInferenceRulesByObjectsDirectory)
{
    const struct
    {
        const char *objectsDir;
        const char *header;
        const char *command;
    } cases[] = {
        // No directory: the output option goes, as it would take the next word.
        { "", "{.}.cpp{}.obj::\n", "@<<\n\t$<\n<<\n\n" },
        { "OBJECTS_DIR = .", "{.}.cpp{}.obj::\n", "-Fo.\\ @<<\n\t$<\n<<\n\n" },
        { "OBJECTS_DIR = obj", "{.}.cpp{obj\\}.obj::\n", "-Foobj\\ @<<\n" },
    };
    for (const auto &c : cases) {
        NmakeMakefileGenerator *g = attach<NmakeMakefileGenerator>(
                std::string("TEMPLATE = app\nTARGET = a\nSOURCES = m.cpp\nCOBBLE_EXT_CPP = .cpp\nCOBBLE_EXT_C = .c\n"
                            "COBBLE_RUN_CXX_IMP_BATCH = $(CXX) -c -Fo$@ @<<\nCOBBLE_RUN_CXX = x\nCOBBLE_RUN_CC = y\n")
                + c.objectsDir);
        // Writing the rules also empties the two RUN variables, so they are checked only after
        // this call.
        const std::string text = written([g](ZvTextStream &t) { g->writeImplicitRules(t); });
        // Searching backwards from position 0 can match only there, so this tests how the text
        // begins.
        EXPECT_EQ(text.rfind("####### Implicit rules\n\n.SUFFIXES: .c .cpp\n\n", 0), 0u) << text;
        EXPECT_NE(text.find(std::string(c.header) + "\t$(CXX) -c " + c.command), std::string::npos)
            << c.objectsDir << "\n" << text;
        // The compile section that follows gets rules without commands.
        EXPECT_EQ(vals("COBBLE_RUN_CXX"), "");
        EXPECT_EQ(vals("COBBLE_RUN_CC"), "");
    }
    // no_batch: suffix rules, the commands stay.
    NmakeMakefileGenerator *g = attach<NmakeMakefileGenerator>(
            "TEMPLATE = app\nTARGET = a\nCONFIG += no_batch\nCOBBLE_EXT_CPP = .cpp\nCOBBLE_EXT_C = .c\n"
            "COBBLE_RUN_CXX_IMP = cxx $@ $<\nCOBBLE_RUN_CC_IMP = cc $@ $<\nCOBBLE_RUN_CXX = x\n");
    EXPECT_EQ(written([g](ZvTextStream &t) { g->writeImplicitRules(t); }),
              "####### Implicit rules\n\n.SUFFIXES: .c .cpp\n\n.cpp.obj:\n\tcxx $@ $<\n\n.c.obj:\n\tcc $@ $<\n\n");
    EXPECT_EQ(vals("COBBLE_RUN_CXX"), "x");
}

TEST_F(Win32Dialects, NmakeInstallsTheProgramDatabase)
{
    // no_dll on "target" leaves the database out along with the DLL, but the "dlltarget" set
    // installs it in spite of that word.
    const struct
    {
        const char *settings;
        const char *set;
        bool pdb;
    } cases[] = {
        { "target.path = /opt/lib\nINSTALLS = target", "target", true },
        { "target.path = /opt/lib\ntarget.CONFIG = no_dll\nINSTALLS = target", "target", false },
        { "dlltarget.path = /opt/bin\ndlltarget.CONFIG = no_dll\nINSTALLS = dlltarget", "dlltarget", true },
    };
    for (const auto &c : cases) {
        NmakeMakefileGenerator *g = attach<NmakeMakefileGenerator>(
                std::string("TEMPLATE = lib\nCONFIG += dll shared debug_info\nTARGET = core\n") + c.settings, "/");
        const std::string commands = toStd(g->targetInstallCommands(qs(c.set)));
        // The leading "-" tells NMake to carry on when the command fails, so a database that was
        // never written does not stop the install.
        EXPECT_EQ(commands.find("-$(INSTALL_FILE) $(DESTDIR)core.pdb $(INSTALL_ROOT)") != std::string::npos, c.pdb)
            << c.settings << "\n" << commands;
        // The delete commands are not part of the returned text; they are kept in the set's
        // .uninstall variable, which must agree with the install side.
        const std::string uninstall = vals((std::string(c.set) + ".uninstall").c_str());
        EXPECT_EQ(uninstall.find("core.pdb") != std::string::npos, c.pdb) << uninstall;
    }
    // Without debug information nothing is added.
    NmakeMakefileGenerator *g = attach<NmakeMakefileGenerator>(
            "TEMPLATE = lib\nCONFIG += dll shared\nTARGET = core\ntarget.path = /opt/lib\nINSTALLS = target", "/");
    EXPECT_EQ(toStd(g->targetInstallCommands(qs("target"))).find(".pdb"), std::string::npos);
}

} // namespace
