// The standard sections of a Windows makefile, byte for byte, and what GNU
// make reads of them.
#include "../datadirforms.h"
#include "win32test.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

using generatortest::qs;
using generatortest::toStd;

namespace {

// Checks the makefile text written by the Windows generator in three ways: whole sections against
// golden files, single lines searched for in the text, and a dry run of GNU make. The
// Win32Sections cases first call attach(), which points last at a fresh TestDialect; sections(),
// makefileBody() or written() then capture what it writes. Golden text also passes through
// stable(), because it would otherwise hold the directories of one machine. The Win32Factory case
// skips attach() and lets the meta makefile generator create the dialect and write real files.
class Win32Sections : public win32test::Win32Test
{
protected:
    // The sections with the scratch and build directories written as
    // @ROOT@ and @DATA@, in any separator.
    std::string sections() { return stable(written([this](ZvTextStream &t) { last->writeStandardSections(t); })); }

    // The whole makefile from its first section on (the header names the
    // run), made stable the same way.
    std::string makefileBody()
    {
        const std::string text = written([this](ZvTextStream &t) { last->writeMakefile(t); });
        // Without this marker the whole text is returned: substr(npos) would throw, while a golden
        // mismatch shows what was written.
        const size_t start = text.find("####### Compiler, tools and options");
        return stable(start == std::string::npos ? text : text.substr(start));
    }

    std::string stable(std::string text)
    {
        // "/", "\" and the doubled "\\" of the resource script.
        auto replace = [&text](const std::string &path, const char *to) {
            // For c:/a the single form is c:\a and the doubled form c:\\a. Only "/" is converted;
            // a backslash already in the path is copied as it is.
            std::string single;
            std::string doubled;
            for (char c : path) {
                single += c == '/' ? '\\' : c;
                doubled += c == '/' ? std::string("\\\\") : std::string(1, c);
            }
            // The doubled form goes first. For a path such as /tmp the single form \tmp also
            // occurs inside \\tmp, so replacing it earlier could leave a stray backslash.
            for (const std::string &from : { doubled, single, path })
                text = testpaths::replacePath(text, from, to);
        };
        // The data directory is replaced before the root, so that it still gets its own marker
        // when it lies below the scratch directory.
        for (const std::string &form : dataDirForms(COBBLE_DATA_DIR))
            replace(form, "@DATA@");
        replace(root, "@ROOT@");
        return text;
    }

    // Compares with tests/data/cobble/win32/name; VELA_REGENERATE_GOLDEN=1
    // writes the file instead.
    void expectGolden(const std::string &text, const std::string &name)
    {
        const std::string path = std::string(COBBLE_TEST_DATA) + "/win32/" + name;
        // Only the presence of the variable counts, so even an empty value or 0 rewrites the file.
        // Such a run compares nothing.
        if (getenv("VELA_REGENERATE_GOLDEN")) {
            std::filesystem::create_directories(std::string(COBBLE_TEST_DATA) + "/win32");
            filetest::writeFile(path, text);
            return;
        }
        EXPECT_EQ(text, filetest::readFile(path)) << name;
    }

    // The cases append this to their project text, so that text has to end with a newline;
    // otherwise COBBLE_CC would become part of its last line.
    std::string tools = "COBBLE_CC = cc\nCOBBLE_CXX = c++\nCOBBLE_LINK = link\nCOBBLE_LIB = lib /NOLOGO\n"
                        "COBBLE_LFLAGS = /NOLOGO\nCOBBLE_CFLAGS = -O2\nCOBBLE_CXXFLAGS = -O2 -EHsc\n"
                        "COBBLE_DEL_FILE = del\nCOBBLE_COPY_FILE = copy /y\nCOBBLE_MOVE = move\n"
                        "COBBLE_ZIP = zip -r -9\nCOBBLE_RC = rc\nCOBBLE_EXT_OBJ = .obj\nCOBBLE_EXT_RES = .res\n";
};

TEST_F(Win32Sections, GoldenFixtures)
{
    const struct
    {
        const char *name;
        const char *project;
    } cases[] = {
        { "app.mk", "TEMPLATE = app\nTARGET = hello\nSOURCES = main.cpp util.cpp\nHEADERS = util.h\n"
                    "OBJECTS_DIR = obj\nDEFINES = A B=1\nINCLUDEPATH = inc \"c:/my inc\"\nLIBS = -lkernel -Lc:/sdk\n" },
        { "aux.mk", "TEMPLATE = aux\nTARGET = docs\nDISTFILES = README\n" },
        { "static.mk", "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = mylib\nSOURCES = a.cpp\nDESTDIR = out/\n" },
        { "shared.mk", "TEMPLATE = lib\nCONFIG += shared\nTARGET = core\nSOURCES = a.cpp\nDLLDESTDIR = bin c:/other\n"
                       "DESTDIR = lib\n" },
        { "plugin.mk", "TEMPLATE = lib\nCONFIG += shared plugin\nTARGET = plug\nSOURCES = p.cpp\n" },
        { "destdir.mk", "TEMPLATE = app\nTARGET = tool\nSOURCES = \"my main.cpp\"\nDESTDIR = \"c:/out dir/\"\n" },
    };
    for (const auto &c : cases) {
        // Each attach() replaces last, so sections() must run before the next case is attached.
        // The earlier dialects stay alive in generators until TearDown.
        attach(std::string(c.project) + tools);
        expectGolden(sections(), c.name);
    }

    // Windows fixtures: whole bodies, with the compile and install rules.
    makeFile("app.ico", "");
    // The icon, script and header exist before the loop below attaches the projects that name
    // them.
    makeFile("my.rc", "#include \"my.h\"\n");
    makeFile("my.h", "\n");
    const struct
    {
        const char *name;
        const char *project;
    } windows[] = {
        { "icons.mk", "TEMPLATE = app\nTARGET = iconic\nSOURCES = main.cpp\nRC_ICONS = app.ico\nVERSION = 1.2\n"
                      "OBJECTS_DIR = obj\n" },
        { "rcfile.mk", "TEMPLATE = app\nTARGET = given\nSOURCES = main.cpp\nRC_FILE = my.rc\nRC_DEFINES = X\n" },
        { "install.mk", "TEMPLATE = lib\nCONFIG += shared\nTARGET = core\nSOURCES = a.cpp\ntarget.path = /opt/lib\n"
                        "dlltarget.path = /opt/bin\nheaders.files = a.h\nheaders.path = /opt/include\n"
                        "INSTALLS += target dlltarget headers\n" },
    };
    for (const auto &c : windows) {
        attach(std::string(c.project) + tools);
        expectGolden(makefileBody(), c.name);
    }
    // The icons.mk case leaves this script behind, named after its TARGET iconic, so the check has
    // to follow the loop.
    expectGolden(stable(filetest::readFile(at("iconic_resource.rc"))), "iconic_resource.rc");

    // 3,000 objects: the batched clean lines.
    std::string many = "TEMPLATE = app\nTARGET = big\nSOURCES =";
    for (int i = 0; i < 3000; ++i)
        many += " src/file" + std::to_string(i) + ".cpp";
    // The SOURCES line was built without an end, so the newline here keeps the tool settings out
    // of the source list.
    attach(many + "\n" + tools);
    expectGolden(sections(), "objects3000.mk");
}

TEST_F(Win32Sections, ExactLines)
{
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = hello\n" + tools);
    const std::string text = sections();
    EXPECT_NE(text.find("\nOBJECTS_DIR   = . \n"), std::string::npos);
    // DESTDIR is empty here, but a directory ending in a backslash would make the next makefile
    // line part of the value; the trailing comment prevents that.
    EXPECT_NE(text.find("\nDESTDIR        =  #avoid trailing-slash linebreak\n"), std::string::npos);
    EXPECT_NE(text.find("\nTARGET         = hello.exe\n"), std::string::npos);
    EXPECT_NE(text.find("\nDESTDIR_TARGET = hello.exe\n"), std::string::npos);
    // The base's tool lines end with MOVE, and the Windows lines repeat it.
    size_t first = text.find("\nMOVE          = move\n");
    // Has to be fatal: npos + 1 wraps to 0, so the second search would start over at the
    // beginning.
    ASSERT_NE(first, std::string::npos);
    // Starting one past the first hit still finds a line that follows directly, because the
    // newline that ends the first match begins the second.
    EXPECT_NE(text.find("\nMOVE          = move\n", first + 1), std::string::npos);
    EXPECT_NE(text.find("\nCOMREG        = comreg\nIDL           = midl\n"), std::string::npos);
    EXPECT_EQ(vals(p, "DEST_TARGET"), "hello.exe");

    // attach() moves last to the static library, so sections() now describes this project and no
    // longer hello.
    p = attach("TEMPLATE = lib\nCONFIG += staticlib\nTARGET = s\n" + tools);
    const std::string lib = sections();
    EXPECT_NE(lib.find("\nLIBAPP        = lib /NOLOGO\nLIBFLAGS      = \n"), std::string::npos);
    // A static library gets the LIBAPP lines in place of the linker lines; the newline and the
    // blank limit the search to a variable named exactly LINKER.
    EXPECT_EQ(lib.find("\nLINKER "), std::string::npos);
}

TEST_F(Win32Sections, CleanCommandsAreBatched)
{
    std::string objects = "OBJECTS =";
    for (int i = 0; i < 3000; ++i)
        objects += " obj\\\\object_number_" + std::to_string(i) + ".obj";
    attach("TEMPLATE = app\nTARGET = big\n" + tools, [&](CobbleProject *p) {
        (void)p;
    });
    CobbleProject *p = last->project();
    // The objects are added after attach(), so the preparation of the project does not touch them
    // and the clean rules get exactly these 3,000 names.
    ProStringList &list = p->values(ProVarName("OBJECTS"));
    for (int i = 0; i < 3000; ++i)
        list.append(ProString(qs("obj\\object_number_" + std::to_string(i) + ".obj")));
    const std::string text = written([this](ZvTextStream &t) { last->writeCleanRules(t); });
    std::istringstream lines(text);
    std::string line;
    int commands = 0;
    size_t files = 0;
    while (std::getline(lines, line)) {
        // Holds for the rule lines as well as the delete commands.
        EXPECT_LE(line.size(), 2048u);
        if (line.rfind("\t-$(DEL_FILE) obj", 0) == 0) {
            ++commands;
            // A batch holds many names, so they are counted within the line; at + 1 steps past the
            // current hit.
            for (size_t at = line.find("object_number_"); at != std::string::npos; at = line.find("object_number_", at + 1))
                ++files;
        }
    }
    // A loose floor: the names and their blanks come to about 80,000 characters, which at 2,048 a
    // line takes some 40 commands.
    EXPECT_GT(commands, 10);
    // A name lost or repeated where one batch ends and the next begins would change this count.
    EXPECT_EQ(files, 3000u);
    EXPECT_EQ(text.rfind("clean: compiler_clean ", 0), 0u);
    EXPECT_NE(text.find("\n\ndistclean: clean \n\t-$(DEL_FILE) $(DESTDIR_TARGET)\n"), std::string::npos);

    // The same generator writes the rules again, so the option has to be read from CONFIG at
    // writing time. It turns batching off: one command for each object.
    p->values(ProVarName("CONFIG")).append(ProString("no_delete_multiple_files"));
    const std::string single = written([this](ZvTextStream &t) { last->writeCleanRules(t); });
    size_t singleCommands = 0;
    for (size_t at = single.find("\t-$(DEL_FILE) obj"); at != std::string::npos;
         at = single.find("\t-$(DEL_FILE) obj", at + 1))
        ++singleCommands;
    EXPECT_EQ(singleCommands, 3000u);
}

// GNU make reads what the dialect writes with POSIX tools and "/".
TEST_F(Win32Sections, MakeReadsTheSections)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    makeFile("main.cpp", "int main() { return 0; }\n");
    // The shared tool lines are left out because they name Windows commands. The "/" argument sets
    // the generator's separator, which attach() would otherwise make a backslash.
    attach("TEMPLATE = app\nTARGET = hello\nSOURCES = main.cpp\nOBJECTS_DIR = obj\nCOBBLE_DEL_FILE = rm -f\n"
           "COBBLE_ZIP = true\nCOBBLE_COPY_FILE = cp -f\nCOBBLE_DIR_SEP = /\nDLLDESTDIR = bin\n",
           {}, "/");
    const std::string text = written([this](ZvTextStream &t) { last->writeMakefile(t); });
    filetest::writeFile(at("Makefile.test"), text);
    for (const char *goal : { "clean", "distclean", "dist" }) {
        // With -n make parses the file and resolves the goal but only prints the commands, so
        // nothing is deleted or packed. A syntax error or a prerequisite without a rule still
        // gives a status other than 0.
        const auto result = generatortest::runTool({ "make", "-n", "-f", "Makefile.test", goal }, root, root);
        EXPECT_EQ(result.status, 0) << goal << "\n" << result.out;
    }
}

} // namespace

namespace {

// No case here calls attach(), so last stays null and the helpers that write through it do not
// apply.
class Win32Factory : public win32test::Win32Test
{
};

// The driver's own path: the factory hands out the test dialect, which
// prepares the project and writes the whole makefile.
TEST_F(Win32Factory, DriverWritesTheDialectsMakefile)
{
    // The lambda ignores the generator name it is given, so whichever one the project asks for,
    // the test dialect is created.
    MetaMakefileGenerator::setGeneratorFactoryForTesting(
            [](const ZvString &) -> MakefileGenerator * { return new win32test::TestDialect; });
    // The Windows values are put in front by hand, which attach() does for the other cases.
    CobbleProject *p = project(std::string(win32test::windowsValues) + "TEMPLATE = app\nTARGET = hello\n"
                               "SOURCES = main.cpp\nVERSION = 1.0\n");
    makeFile("main.cpp", "int main() { return 0; }\n");
    Option::output.setFileName(ZvString());
    std::unique_ptr<MetaMakefileGenerator> meta(MetaMakefileGenerator::createForProject(p, ZvString(), false));
    // Fatal, because the checks below read the file that this call writes.
    ASSERT_TRUE(meta->write());
    const std::string text = filetest::readFile(at("Makefile"));
    EXPECT_NE(text.find("####### Compiler, tools and options\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDESTDIR_TARGET = hello.exe\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n####### Compile\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("hello_resource.rc"), std::string::npos) << text;
    // The project names no resource file; its VERSION is enough for one to be generated. The
    // makefile must mention it and it must be on disk.
    EXPECT_TRUE(std::filesystem::exists(at("hello_resource.rc")));
}

} // namespace
