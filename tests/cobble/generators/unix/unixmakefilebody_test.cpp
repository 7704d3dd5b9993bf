// Golden makefiles of tiny projects, one per kind of target and rule group,
// written by the built cobble; VELA_REGENERATE_GOLDEN=1 rewrites the golden
// files instead of comparing. Each makefile is also read by GNU make.
#include "unixmakefiletestutil.h"

#include <cstdlib>
#include <fstream>

namespace {

// Ends in a slash, so that a fixture's name and ".mk" can be appended directly.
const std::string goldenDir = std::string(VELA_TEST_DATA_DIR) + "/cobble/unix/";

// One project of the table. Its name serves as the scratch directory, the project file and the
// golden file: "app" stands for app/app.pro and app.mk.
struct Fixture
{
    const char *name;
    const char *project;
};

// Builds the LONG_IN assignment for the "long" compiler of the extras fixture: 120 names, numbered
// 0 to 119, on a single line of about 5000 characters. The files themselves are not created by
// writeTree().
std::string manyInputs()
{
    std::string list = "LONG_IN =";
    for (int i = 0; i < 120; ++i)
        list += " input_file_with_a_rather_long_name_" + std::to_string(i) + ".txt";
    return list + "\n";
}

// The rows do not depend on each other, as each is written into a directory of its own. A new row
// also needs its golden file, which a regenerating run writes.
const Fixture fixtures[] = {
    { "app", "TEMPLATE = app\nTARGET = app\nSOURCES = main.cpp a.cpp\nHEADERS = a.h\nDEFINES += X Y=1\n"
             "PRL_EXPORT_DEFINES = P\nINCLUDEPATH += \"inc dir\" \"\" inc\nDISTFILES = notes.txt\n" },
    { "aux", "TEMPLATE = aux\nTARGET = helper\n" },
    { "static", "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = st\nDESTDIR = lib/\nSOURCES = a.cpp\n"
                "COBBLE_POST_LINK = echo done\n" },
    { "shared", "TEMPLATE = lib\nTARGET = sh\nVERSION = 2.3.4\nCONFIG += create_prl\nSOURCES = a.cpp\n" },
    { "plugin", "TEMPLATE = lib\nCONFIG += plugin\nTARGET = pl\nSOURCES = a.cpp\n" },
    { "unversioned", "TEMPLATE = lib\nCONFIG += unversioned_libname\nTARGET = un\nDESTDIR = out\nSOURCES = a.cpp\n" },
    { "destdir", "TEMPLATE = lib\nTARGET = dd\nDESTDIR = lib\nSOURCES = a.cpp\nOBJECTS_DIR = obj/\n" },
    { "incremental", "TEMPLATE = lib\nTARGET = inc\nCONFIG += incremental\nCOBBLE_INCREMENTAL = *b*\n"
                     "SOURCES = a.cpp b.cpp\n" },
    { "framework", "TEMPLATE = lib\nCONFIG += mac lib_bundle\nTARGET = fw\nSOURCES = a.cpp\n" },
    { "sublibs", "TEMPLATE = app\nTARGET = app\nSOURCES = main.cpp\nSUBLIBS = one two\n"
                 "MAKELIBone = $(MAKE) -C one\nMAKELIBtwo = $(MAKE) -C two\nCONFIG += no_default_goal_deps\n" },
    { "extras", "TEMPLATE = app\nTARGET = app\nSOURCES = main.cpp\nCONFIG += gcc_MD_depends\n"
                "GEN_IN = one.in two.in\n"
                "gen.input = GEN_IN\ngen.output = ${COBBLE_FILE_IN_BASE}_gen.cpp\n"
                "gen.commands = cp ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\ngen.variable_out = GENERATED_SOURCES\n"
                "CAT_IN = one.in two.in\ncat.input = CAT_IN\ncat.output = all.txt\n"
                "cat.commands = cat ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\ncat.CONFIG = combine no_link\n"
                "long.input = LONG_IN\nlong.output = ${COBBLE_FILE_IN_BASE}.out\n"
                "long.commands = touch ${COBBLE_FILE_OUT}\nlong.CONFIG = no_link\n"
                "COBBLE_EXTRA_COMPILERS = gen cat long\n"
                "docs.target = doc/index.html\ndocs.commands = echo docs\ndocs.depends = all.txt\n"
                "check.CONFIG = phony\ncheck.depends = docs\ncheck.commands = true\n"
                "COBBLE_EXTRA_TARGETS = docs check\n" },
};

class UnixMakefileGolden : public unixmake::UnixMakefileTest
{
protected:
    // Lays out one fixture below the scratch root. Every fixture gets the same sources and inputs,
    // whether its project names them or not, which keeps the table down to project texts.
    void writeTree(const Fixture &f)
    {
        makeDir(f.name);
        std::string text = f.project;
        // The name is a character pointer, so it is turned into a string to compare the text and
        // not the address.
        if (std::string(f.name) == "extras")
            text += manyInputs();
        makeFile(std::string(f.name) + "/" + f.name + ".pro", text);
        // Every source defines the same f() and none has a main(). That does no harm, because the
        // test only runs make with -n, which prints the compile and link commands without running
        // them.
        for (const char *source : { "main.cpp", "a.cpp", "b.cpp" })
            makeFile(std::string(f.name) + "/" + source, "#include \"a.h\"\nint f() { return 0; }\n");
        makeFile(std::string(f.name) + "/a.h", "int f();\n");
        for (const char *input : { "one.in", "two.in" })
            makeFile(std::string(f.name) + "/" + input, "int g() { return 1; }\n");
    }
};

TEST_F(UnixMakefileGolden, Fixtures)
{
    // Only the presence of the variable counts, so an empty value or "0" regenerates too.
    const bool regenerate = std::getenv("VELA_REGENERATE_GOLDEN") != nullptr;
    for (const Fixture &f : fixtures) {
        writeTree(f);
        const unixmake::Output r = cobble(f.name, std::string(f.name) + ".pro");
        // Ends the whole test at the first project that cobble refuses, so later fixtures are then
        // neither compared nor rewritten.
        ASSERT_EQ(r.status, 0) << f.name << r.text;
        // The same normalized text is written when regenerating and compared otherwise, so a fresh
        // golden file matches the run that made it.
        const std::string text = normalized(filetest::readFile(at(std::string(f.name) + "/Makefile")));
        const std::string golden = goldenDir + f.name + ".mk";
        if (regenerate) {
            // Binary mode keeps the line ends as they are. The dry run by make is skipped in this
            // mode.
            std::ofstream(golden, std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text, filetest::readFile(golden)) << f.name;
        // make reads it and knows what it would do.
        const unixmake::Output dry = run(f.name, "make -n all >/dev/null");
        EXPECT_EQ(dry.status, 0) << f.name << dry.text;
    }
}

} // namespace
