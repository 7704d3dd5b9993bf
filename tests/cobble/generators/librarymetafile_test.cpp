// Library meta files: when they are written and what they hold, the values
// read back unchanged, the reader's errors and records, a failed write, and
// the round trip into a program that g++ links with the resolved libraries.
#include "unixtest.h"

#include "driver/cobblemetainfo.h"

#include <filesystem>

namespace {

using generatortest::qs;
using generatortest::toStd;

// Exercises both directions of the meta file: in ModeGeneratePrl the generator's write() produces
// libfoo.prl in Option::outputDir, and processPrlFileFor or the resolving of LIBS takes such files
// in again. writeFor covers the writing side and returns the file's text, while read and values
// look at a file through CobbleMetaInfo. attach leaves its generator in last, so a check through
// last concerns the most recent attach. Tests that write set Option::outputDir, and the mode,
// before they attach.
class LibraryMetaFile : public unixtest::UnixTest
{
protected:
    // Writes the meta file of a library project in dir; its text, or "-"
    // when none was written.
    std::string writeFor(const std::string &text, const std::string &dir = "lib")
    {
        std::filesystem::create_directories(at(dir));
        Option::outputDir = qat(dir);
        // Only the mode is put back at the end; Option::outputDir stays at dir for the rest of the
        // test.
        const int mode = Option::mode;
        Option::mode = Option::ModeGeneratePrl;
        // The caller's text comes after these defaults, so an assignment in it overrides them. The
        // extensions and the prefix have to be given here because the fixture clears the
        // specification's values for them.
        attach("TARGET = foo\nCOBBLE_EXTENSION_SHLIB = so\nCOBBLE_EXTENSION_STATICLIB = a\n"
               "COBBLE_PREFIX_STATICLIB = lib\nVERSION = 1.2.3\n" + text + "\n", {}, dir);
        // Calls within one test share dir, so a file left by an earlier call would otherwise hide
        // that this one wrote nothing. A missing file is no error here, nor is declining to write:
        // write() must succeed even where "-" is returned.
        std::filesystem::remove(at(dir + "/libfoo.prl"));
        EXPECT_TRUE(last->write());
        Option::mode = mode;
        const std::string file = at(dir + "/libfoo.prl");
        return std::filesystem::exists(file) ? filetest::readFile(file) : std::string("-");
    }

    CobbleMetaInfo read(const std::string &file)
    {
        CobbleMetaInfo info;
        EXPECT_TRUE(info.readMetaFile(qat(file))) << file;
        return info;
    }

    static std::string values(const CobbleMetaInfo &info, const char *name)
    {
        // Joining with "|" keeps the borders between list elements visible, so a value that fell
        // apart at a blank shows up as two.
        return toStd(info.variables.value(ProVarName(name)).join(ZvChar(u'|')));
    }
};

TEST_F(LibraryMetaFile, WhenAndWhat)
{
    const struct
    {
        const char *text;
        // libs tells whether the file lists the libraries to link, which the rows expect for
        // staticlib and explicitlib but not for a plain library.
        bool written, libs;
    } cases[] = {
        { "TEMPLATE = lib\nCONFIG += create_prl", true, false },
        { "TEMPLATE = lib\nCONFIG += create_prl explicitlib", true, true },
        { "TEMPLATE = lib\nCONFIG += create_prl staticlib", true, true },
        { "TEMPLATE = lib", false, false },
        { "TEMPLATE = lib\nCONFIG += create_prl plugin", false, false },
        { "TEMPLATE = lib\nCONFIG += create_prl plugin static", true, false },
        { "TEMPLATE = lib\nCONFIG += create_prl\nCOBBLE_FAILED_REQUIREMENTS = x", false, false },
        { "TEMPLATE = aux\nCONFIG += create_prl", true, false },
        { "TEMPLATE = vclib\nCONFIG += create_prl", true, false },
        { "TEMPLATE = app\nCONFIG += create_prl", false, false },
    };
    for (const auto &c : cases) {
        // explicitlib is removed and then added again only where the row names it, so the libs
        // column depends on the row and not on what the specification's CONFIG holds.
        const std::string text = writeFor(std::string("PRL_TARGET = libfoo\n") + c.text + "\nCONFIG -= explicitlib\n"
                                          + (std::string(c.text).find("explicitlib") != std::string::npos
                                                     ? "CONFIG += explicitlib\n"
                                                     : ""));
        EXPECT_EQ(text != "-", c.written) << c.text;
        // The " =" belongs to the search: without it, COBBLE_PRL_LIBS would also be found in
        // COBBLE_PRL_LIBS_FOR_CMAKE.
        EXPECT_EQ(text.find("COBBLE_PRL_LIBS =") != std::string::npos, c.libs) << c.text;
        EXPECT_EQ(text.find("COBBLE_PRL_LIBS_FOR_CMAKE = ") != std::string::npos, c.libs) << c.text;
    }
    const std::string text = writeFor("TEMPLATE = lib\nCONFIG += create_prl staticlib\nTARGET_VERSION_EXT = 9\n"
                                      "LIBS = -L/x -lz\nLIBS_PRIVATE = -lp\nCOBBLE_LIBS = C:\\\\lib\\\\w.lib\n"
                                      "COBBLE_ABSOLUTE_SOURCE_PATH = /src\nPRL_EXPORT_CXXFLAGS = -fx\n");
    EXPECT_EQ(text.substr(0, text.find('\n')), "COBBLE_PRL_BUILD_DIR = " + root + "/lib");
    // Only the "p" of the generated project name is compared, as its number depends on how many
    // projects were made before.
    EXPECT_NE(text.find("\nCOBBLE_PRO_INPUT = p"), std::string::npos) << text;
    // One string across three lines, so their order and the absence of anything between them are
    // checked as well.
    EXPECT_NE(text.find("\nCOBBLE_PRL_SOURCE_DIR = /src\nCOBBLE_PRL_TARGET = libfoo.a\nCOBBLE_PRL_CXXFLAGS = -fx\n"),
              std::string::npos)
            << text;
    // TARGET_VERSION_EXT wins over the VERSION = 1.2.3 that writeFor sets.
    EXPECT_NE(text.find("\nCOBBLE_PRL_VERSION = 9\n"), std::string::npos) << text;
    // LIBS come first, then LIBS_PRIVATE, then COBBLE_LIBS, each entry closed by ";", the last one
    // included. Four backslashes in the C++ text are two in the file.
    EXPECT_NE(text.find("\nCOBBLE_PRL_LIBS_FOR_CMAKE = -L/x;-lz;-lp;C:\\\\lib\\\\w.lib;\n"), std::string::npos)
            << text;
    // No PRL_EXPORT_DEFINES was set, so the line is left out rather than written empty.
    EXPECT_EQ(text.find("COBBLE_PRL_DEFINES"), std::string::npos);
    // The writer records its file for the makefile.
    EXPECT_EQ(vals(projects.back().get(), "COBBLE_INTERNAL_PRL_FILE"), "libfoo.prl");
    EXPECT_EQ(vals(projects.back().get(), "COBBLE_DISTCLEAN"), "libfoo.prl");
}

TEST_F(LibraryMetaFile, ValuesReadBackUnchanged)
{
    const std::vector<std::string> tricky = { "with blank", "hash#here", "dollar$x", "dq\"q", "sq'q", "back\\slash",
                                              "{braces}", "$$(ENV)", "(paren) = x" };
    CobbleProject *p = project("TEMPLATE = lib\n");
    (void)p;
    std::filesystem::create_directories(at("lib"));
    Option::outputDir = qat("lib");
    Option::mode = Option::ModeGeneratePrl;
    attach("TEMPLATE = lib\nTARGET = foo\nCONFIG += create_prl staticlib\nCOBBLE_EXTENSION_STATICLIB = a\n"
           "COBBLE_PREFIX_STATICLIB = lib\n",
           [&](CobbleProject *q) {
               // The lists are put into the project directly, bypassing the project file's own
               // quoting rules. What is tested is therefore the writer's quoting against the
               // reader's. None of the values contains "|", which keeps the joined comparison
               // below unambiguous.
               ProStringList list;
               for (const std::string &value : tricky)
                   list.append(ProString(qs(value)));
               q->values(ProVarName("PRL_EXPORT_DEFINES")) = list;
               q->values(ProVarName("LIBS")) = list;
           },
           "lib");
    ASSERT_TRUE(last->write());
    const CobbleMetaInfo info = read("lib/libfoo.prl");
    std::string expected;
    for (const std::string &value : tricky)
        expected += (expected.empty() ? "" : "|") + value;
    EXPECT_EQ(values(info, "COBBLE_PRL_DEFINES"), expected);
    EXPECT_EQ(values(info, "COBBLE_PRL_LIBS"), expected);
    EXPECT_EQ(values(info, "COBBLE_PRL_TARGET"), "libfoo.a");
    // The project sets no VERSION, and 1.0.0 is what gets recorded then.
    EXPECT_EQ(values(info, "COBBLE_PRL_VERSION"), "1.0.0");
}

TEST_F(LibraryMetaFile, ReaderErrorsAndRecords)
{
    std::filesystem::create_directories(at("m"));
    makeFile("m/libnone.prl", "COBBLE_PRL_LIBS = -lx\n");
    makeFile("m/libnoext.prl", "COBBLE_PRL_TARGET = libnoext\n");
    // Like libnoext, this target has no extension; lib_bundle in its configuration is what makes
    // that acceptable.
    makeFile("m/Bundle.prl", "COBBLE_PRL_TARGET = Bundle\nCOBBLE_PRL_CONFIG = lib_bundle\n");
    makeFile("m/libbad.prl", "COBBLE_PRL_TARGET = libbad.so\nfoo(\n");
    makeFile("m/libgood.prl", "COBBLE_PRL_TARGET = libgood.so.1\nCOBBLE_PRL_LIBS = -la -lb\n"
                              "COBBLE_PRL_DEFINES = WANTED OTHER MINE\n");
    makeFile("m/libmatch.so.prl", "COBBLE_PRL_TARGET = libmatch.so.1\n");
    makeFile("m/libsecond.prl", "COBBLE_PRL_TARGET = libsecond.so\nCOBBLE_PRL_LIBS = -lc\n");
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\nPRL_EXPORT_DEFINES = WANTED MINE\nDEFINES = MINE\n");
    const struct
    {
        const char *reference;
        bool applied;
        // after is the reference once the call returns. Applying a file replaces the last path
        // component by the recorded target and keeps the directory: "m/libsecond" becomes
        // "m/libsecond.so". When nothing is applied the reference must come back as it was.
        const char *after, *error;
    } cases[] = {
        { "m/libnone.prl", false, "m/libnone.prl", "Error: m/libnone.prl does not define COBBLE_PRL_TARGET\n" },
        { "m/libnoext.prl", false, "m/libnoext.prl", "Error: m/libnoext.prl defines COBBLE_PRL_TARGET without extension\n" },
        { "m/libbad.prl", false, "m/libbad.prl", "Error processing meta file m/libbad.prl\n" },
        { "m/Bundle.prl", true, "m/Bundle", "" },
        { "m/missing.prl", false, "m/missing.prl", "" },
        { "m/libgood.prl", true, "m/libgood.so.1", "" },
        { "m/libgood.so.1", false, "m/libgood.so.1", "" },
        { "m/libmatch.so.1", true, "m/libmatch.so.1", "" },
        { "m/libmatch.so.2", false, "m/libmatch.so.2", "" },
        { "m/libsecond", true, "m/libsecond.so", "" },
    };
    // All rows run against one generator and one project, so their order counts: the checks after
    // the loop look at what the rows have left behind together.
    for (const auto &c : cases) {
        ZvString reference = qs(c.reference);
        testing::internal::CaptureStderr();
        EXPECT_EQ(last->processPrlFileFor(reference, false), c.applied) << c.reference;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(toStd(reference), c.after) << c.reference;
        // An empty error means that standard error is not looked at, not that it must be empty.
        if (*c.error) {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
        }
    }
    // The last file applied leaves its libraries; each file is recorded once;
    // defines come over only when the linking project exports them too.
    EXPECT_EQ(vals(p, "COBBLE_CURRENT_PRL_LIBS"), "-lc");
    // Holds the applied files in the order of the rows; those that failed or were missing leave no
    // entry.
    EXPECT_EQ(vals(p, "COBBLE_PRL_INTERNAL_FILES"), "m/Bundle.prl|m/libgood.prl|m/libmatch.so.prl|m/libsecond.prl");
    // libgood offers WANTED, OTHER and MINE. OTHER is dropped because the project does not export
    // it, and MINE is already in DEFINES and is not added twice, which leaves MINE and then
    // WANTED.
    EXPECT_EQ(vals(p, "DEFINES"), "MINE|WANTED");
    const ProStringList &included = p->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES"));
    // Absolute there: the regeneration rule fixes each included file for
    // the makefile.
    const ProString absolute(qs(root + "/m/libgood.prl"));
    // The second search starts just behind the first hit, so -1 there proves a single entry.
    const int once = included.indexOf(absolute);
    EXPECT_GE(once, 0);
    EXPECT_EQ(included.indexOf(absolute, once + 1), -1);
    EXPECT_EQ(included.indexOf(ProString("m/libgood.prl")), -1);

    // The same libgood.prl was applied above; with no_read_prl_cobble it is neither applied nor
    // recorded. From here on last is the new project's generator.
    CobbleProject *ignoring = attach("TEMPLATE = app\nTARGET = a\nCONFIG += no_read_prl_cobble\n");
    ZvString reference = qs("m/libgood.prl");
    EXPECT_FALSE(last->processPrlFileFor(reference, false));
    EXPECT_EQ(toStd(reference), "m/libgood.prl");
    EXPECT_EQ(vals(ignoring, "COBBLE_PRL_INTERNAL_FILES"), "");
}

TEST_F(LibraryMetaFile, AFailedWriteFailsTheRun)
{
    // A directory under the meta file's name makes opening it for writing fail for every user,
    // root included, which file permissions would not. writeFor is no use here: it expects success
    // and its remove() would delete the empty directory.
    std::filesystem::create_directories(at("lib/libfoo.prl"));
    Option::outputDir = qat("lib");
    Option::mode = Option::ModeGeneratePrl;
    attach("TEMPLATE = lib\nTARGET = foo\nCONFIG += create_prl\n", {}, "lib");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(last->write());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot write meta file libfoo.prl"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(at("lib/libfoo.prl")));
}

TEST_F(LibraryMetaFile, RoundTripLinksAProgram)
{
    // ar is needed as well as g++, for the two static libraries.
    if (!generatortest::haveTool("g++") || !generatortest::haveTool("ar"))
        GTEST_SKIP() << "no g++";
    std::filesystem::create_directories(at("lib"));
    std::filesystem::create_directories(at("app"));
    makeFile("lib/bar.cpp", "int bar() { return 40; }\n");
    makeFile("lib/foo.cpp", "int bar();\nint foo() { return bar() + 2; }\n");
    makeFile("app/main.cpp", "#include <cstdio>\nint foo();\nint main() { std::printf(\"%d\\n\", foo()); }\n");
    const std::string lib = at("lib");
    for (const char *name : { "bar", "foo" }) {
        // ASSERT stops the test at the first tool that fails, since each later step needs the
        // files made by the earlier ones.
        ASSERT_EQ(generatortest::runTool({ "g++", "-c", std::string(name) + ".cpp" }, lib, root).status, 0);
        ASSERT_EQ(generatortest::runTool({ "ar", "rcs", std::string("lib") + name + ".a", std::string(name) + ".o" },
                                         lib, root).status, 0);
    }
    // The static library foo records that it needs bar.
    Option::outputDir = qat("lib");
    Option::mode = Option::ModeGeneratePrl;
    attach("TEMPLATE = lib\nTARGET = foo\nCONFIG += create_prl staticlib\nCOBBLE_EXTENSION_STATICLIB = a\n"
           "COBBLE_PREFIX_STATICLIB = lib\nLIBS = -L" + lib + " -lbar\n",
           {}, "lib");
    ASSERT_TRUE(last->write());
    // The program names foo alone; resolution brings bar after it.
    Option::outputDir = qat("app");
    Option::mode = Option::ModeGenerateMakefile;
    CobbleProject *app = attach("TEMPLATE = app\nTARGET = app\nCONFIG += link_prl\nCOBBLE_EXTENSION_SHLIB = so\n"
                                "COBBLE_PREFIX_SHLIB = lib\nLIBS = -L" + lib + " -lfoo\n",
                                {}, "app");
    // The meta file lists -L and -lbar, but the -L that the program already has is not repeated.
    // bar must follow foo: a linker going through archives from left to right takes from libbar.a
    // only what is still undefined at that point, and bar() is first wanted by foo.
    EXPECT_EQ(vals(app, "LIBS"), "-L" + lib + "|-lfoo|-lbar");
    std::vector<std::string> command = { "g++", "-o", "app", "main.cpp" };
    // Each list element becomes one argument with no shell between, so a blank in the scratch path
    // does no harm.
    for (const ProString &word : app->values(ProVarName("LIBS")))
        command.push_back(toStd(word.toString()));
    ASSERT_EQ(generatortest::runTool(command, at("app"), root).status, 0);
    // bar() gives 40 and foo() adds 2, so 42 shows that code from both libraries was linked in and
    // run.
    EXPECT_EQ(generatortest::runTool({ "./app" }, at("app"), root).out, "42\n");
}

} // namespace
