// The common Windows generator's hooks and its variable post-processing.
#include "win32test.h"

using generatortest::qs;
using generatortest::toStd;

namespace {

// Checks the generator's path and library hooks, and the project variables as they stand after the
// Windows post-processing. The Win32Hooks cases attach a minimal project just to have a generator,
// then call the hooks on last. The Win32Normalize cases call no hook: attach() does the work under
// test, and vals() reads the outcome from the returned project. vals() joins a list with "|", so
// "c|ca" means two values in that order, while an empty string can mean no value or one empty
// value.
class Win32Hooks : public win32test::Win32Test
{
};

TEST_F(Win32Hooks, PathEscaping)
{
    attach("TEMPLATE = app\nTARGET = a\n");
    // The two hooks quote for different readers. A "#" starts a comment in a makefile, so only the
    // dependency form quotes it; "|", "<", ">", "^", "%" and parentheses matter to cmd.exe, so
    // only the file form quotes for them. A blank or tab brings quotes in both, even around a name
    // that already has them, and an empty path stays empty.
    const struct
    {
        const char *path;
        const char *file;
        const char *dependency;
    } cases[] = {
        { "", "", "" },
        { "plain\\a.obj", "plain\\a.obj", "plain\\a.obj" },
        { "with blank\\a.obj", "\"with blank\\a.obj\"", "\"with blank\\a.obj\"" },
        { "hash#a.obj", "hash#a.obj", "\"hash#a.obj\"" },
        { "tab\ta.obj", "\"tab\ta.obj\"", "\"tab\ta.obj\"" },
        { "\"quoted name\"", "\"\"quoted name\"\"", "\"\"quoted name\"\"" },
        // What cmd.exe acts on outside double quotes.
        { "a&echo x&b.obj", "\"a&echo x&b.obj\"", "\"a&echo x&b.obj\"" },
        { "p|q.obj", "\"p|q.obj\"", "p|q.obj" },
        { "in<out>.obj", "\"in<out>.obj\"", "in<out>.obj" },
        { "c^d.obj", "\"c^d.obj\"", "c^d.obj" },
        { "copy (1).obj", "\"copy (1).obj\"", "\"copy (1).obj\"" },
        { "(x).obj", "\"(x).obj\"", "(x).obj" },
        { "50%.obj", "\"50%.obj\"", "50%.obj" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toStd(last->escapeFilePath(qs(c.path))), c.file) << c.path;
        EXPECT_EQ(toStd(last->escapeDependencyPath(qs(c.path))), c.dependency) << c.path;
    }
    // Each backslash and inner quote gets a backslash before the whole is quoted. The last
    // backslash must be doubled too, or it would escape the closing quote.
    EXPECT_EQ(toStd(Win32MakefileGenerator::quoteCString(qs("C:\\a \"b\"\\"))), "\"C:\\\\a \\\"b\\\"\\\\\"");
}

TEST_F(Win32Hooks, EscapingReportsAtDebugLevelTwo)
{
    attach("TEMPLATE = app\nTARGET = a\n");
    // The level is a global setting, so it is raised only around the calls and put back to 0 for
    // the tests that follow.
    Option::debugLevel = 2;
    testing::internal::CaptureStderr();
    last->escapeFilePath(qs("a b"));
    last->escapeDependencyPath(qs("c#d"));
    last->escapeFilePath(ZvString());
    const std::string err = testing::internal::GetCapturedStderr();
    Option::debugLevel = 0;
    EXPECT_NE(err.find("EscapeFilePath: a b -> \"a b\""), std::string::npos) << err;
    EXPECT_NE(err.find("EscapeDependencyPath: c#d -> \"c#d\""), std::string::npos) << err;
    // An empty path must report nothing; its message would show two blanks, one on each side of
    // the missing name.
    EXPECT_EQ(err.find("EscapeFilePath:  ->"), std::string::npos) << err;
}

TEST_F(Win32Hooks, LibraryFlags)
{
    attach("TEMPLATE = app\nTARGET = a\n");
    // Kind 0 is a library name, 1 a search directory, 2 a plain file and 3 another flag. "/LIBPAT"
    // lacks the full "/LIBPATH:" prefix, so it is read as "/L" with the directory "IBPAT".
    const struct
    {
        const char *flag;
        int kind;
        const char *argument;
    } kinds[] = {
        { "-Lc:/libs", 1, "c:/libs" },       { "-lfoo", 0, "foo" },
        { "/LIBPATH:c:/libs", 1, "c:/libs" }, { "/Lc:/x", 1, "c:/x" },
        { "/lbar", 0, "bar" },               { "-static", 3, "" },
        { "c:/libs/foo.lib", 2, "" },         { "/LIBPAT", 1, "IBPAT" },
    };
    for (const auto &c : kinds) {
        ProString argument;
        EXPECT_EQ(int(last->classifyLibFlag(ProString(c.flag), &argument)), c.kind) << c.flag;
        // Only names and directories have an argument to compare; the empty strings in the other
        // rows are not checked.
        if (c.kind != 2 && c.kind != 3) {
            EXPECT_EQ(toStd(argument.toString()), c.argument) << c.flag;
        }
    }
    // Paths lose "." parts and double slashes and take the backslash set by attach(). Quotes go
    // around the path alone, so "/LIBPATH:" stays outside them.
    const struct
    {
        const char *flag;
        const char *fixed;
    } fixes[] = {
        { "-lfoo", "foo.lib" },
        { "-lmy lib", "\"my lib.lib\"" },
        { "-Lc:/my libs", "/LIBPATH:\"c:\\my libs\"" },
        { "-Lc:/libs/./x", "/LIBPATH:c:\\libs\\x" },
        { "c:/libs//foo.lib", "c:\\libs\\foo.lib" },
        { "c:/a b/foo.lib", "\"c:\\a b\\foo.lib\"" },
    };
    for (const auto &c : fixes)
        EXPECT_EQ(toStd(last->fixLibFlag(ProString(c.flag)).toString()), c.fixed) << c.flag;
}

// The variables are processed inside attach(), so a project has to be complete when it is passed
// in; only the before callback can still change it in time.
class Win32Normalize : public win32test::Win32Test
{
};

TEST_F(Win32Normalize, VersionParts)
{
    // The extension is the major part alone: 1.2.3 gives 1, and .5, which has no major part, gives
    // an empty one.
    const struct
    {
        const char *version;
        const char *major;
        const char *minor;
        const char *ext;
    } cases[] = {
        { "1.2.3", "1", "2", "1" },
        { "7", "7", "", "7" },
        { "1..3", "1", "", "1" },
        { ".5", "", "5", "" },
    };
    for (const auto &c : cases) {
        CobbleProject *p = attach(std::string("TEMPLATE = app\nTARGET = a\nVERSION = ") + c.version + "\n");
        EXPECT_EQ(vals(p, "VER_MAJ"), c.major) << c.version;
        EXPECT_EQ(vals(p, "VER_MIN"), c.minor) << c.version;
        // The joined text cannot tell a missing minor part from an empty one, but the list size
        // can: "7" leaves no value, "1..3" leaves one empty value.
        EXPECT_EQ(p->values(ProVarName("VER_MIN")).size(), std::string(c.version).find('.') == std::string::npos ? 0 : 1)
                << c.version;
        EXPECT_EQ(vals(p, "TARGET_VERSION_EXT"), c.ext) << c.version;
    }
    // The extension is left alone in two cases: the CONFIG option suppresses it, and a value set
    // by the project is kept.
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\nVERSION = 3.1\nCONFIG += skip_target_version_ext\n");
    EXPECT_EQ(vals(p, "TARGET_VERSION_EXT"), "");
    p = attach("TEMPLATE = app\nTARGET = a\nVERSION = 3.1\nTARGET_VERSION_EXT = x\n");
    EXPECT_EQ(vals(p, "TARGET_VERSION_EXT"), "x");
}

TEST_F(Win32Normalize, NamesDirectoriesAndAux)
{
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = tool\nCOBBLE_INCDIR = c:/inc\nCOBBLE_INCDIR_POST = c:/post\n"
                              "INCLUDEPATH = mine\nCOBBLE_LIBDIR = c:/lib\\\\ \"\" c:/x\nCOBBLE_LIBDIR_POST = c:/y\n"
                              "LIBS = -lone\n");
    EXPECT_EQ(vals(p, "COBBLE_ORIG_TARGET"), "tool");
    EXPECT_EQ(vals(p, "PRL_TARGET"), "tool");
    EXPECT_EQ(vals(p, "COBBLE_PROJECT_NAME"), "tool");
    // Searched for as a run, not compared whole, so other entries may stand around it. The
    // project's own path comes before the two from the settings.
    EXPECT_NE(vals(p, "INCLUDEPATH").find("mine|c:/inc|c:/post"), std::string::npos) << vals(p, "INCLUDEPATH");
    // Here the settings' directories come before the project's own libraries. The trailing
    // backslash is dropped, and the empty entry does not become a bare -L.
    EXPECT_EQ(vals(p, "LIBS"), "-Lc:/lib|-Lc:/x|-Lc:/y|-lone");
    EXPECT_EQ(vals(p, "TARGET_EXT"), ".exe");

    // With no MAKEFILE given, this project takes its project name for it; the next one shows that
    // a given name is kept.
    p = attach("TEMPLATE = vcapp\nTARGET = tool\nCOBBLE_PROJECT_NAME = named\n");
    EXPECT_EQ(vals(p, "MAKEFILE"), "named");
    p = attach("TEMPLATE = app\nTARGET = tool\nCOBBLE_PROJECT_NAME = named\nMAKEFILE = Makefile\n");
    EXPECT_EQ(vals(p, "MAKEFILE"), "Makefile");

    // An aux project skips this processing, so its VERSION and COBBLE_LIBDIR leave no trace in the
    // variables below.
    p = attach("TEMPLATE = aux\nTARGET = tool\nVERSION = 1.2\nCOBBLE_LIBDIR = c:/lib\n");
    EXPECT_EQ(vals(p, "COBBLE_ORIG_TARGET"), "");
    EXPECT_EQ(vals(p, "VER_MAJ"), "");
    EXPECT_EQ(vals(p, "LIBS"), "");
    EXPECT_EQ(vals(p, "TARGET_EXT"), "");
}

TEST_F(Win32Normalize, FlagsByTemplate)
{
    const char *flags = "COBBLE_CFLAGS = c\nCOBBLE_LFLAGS = l\nCOBBLE_CFLAGS_APP = ca\nCOBBLE_LFLAGS_APP = la\n"
                        "COBBLE_CFLAGS_SHLIB = cs\nCOBBLE_LFLAGS_SHLIB = ls\nCOBBLE_CFLAGS_PLUGIN = cp\n"
                        "COBBLE_LFLAGS_PLUGIN = lp\n";
    // The flags of the template follow the general ones. A plugin adds its compiler flags to those
    // of a shared library, unless the CONFIG option drops the latter, but its linker flags replace
    // the shared library's.
    const struct
    {
        const char *settings;
        const char *cflags;
        const char *lflags;
    } cases[] = {
        { "TEMPLATE = app", "c|ca", "l|la" },
        { "TEMPLATE = lib\nCONFIG += dll", "c|cs", "l|ls" },
        { "TEMPLATE = lib\nCONFIG += dll plugin", "c|cs|cp", "l|lp" },
        { "TEMPLATE = lib\nCONFIG += dll plugin plugin_no_share_shlib_cflags", "c|cp", "l|lp" },
        { "TEMPLATE = lib\nCONFIG -= dll", "c", "l" },
    };
    for (const auto &c : cases) {
        CobbleProject *p = attach(std::string(c.settings) + "\nTARGET = t\n" + flags);
        EXPECT_EQ(vals(p, "COBBLE_CFLAGS"), c.cflags) << c.settings;
        EXPECT_EQ(vals(p, "COBBLE_LFLAGS"), c.lflags) << c.settings;
    }
    // Any value of TEMPLATE counts.
    CobbleProject *p = attach(std::string("TEMPLATE = app\nTARGET = t\n") + flags, [](CobbleProject *p) {
        // TestDialect::init() looks only at the first value, "odd", and so sets no app flag. The
        // app flags still arrive, so the choice must look through the whole list.
        p->values(ProVarName("TEMPLATE")) = ProStringList({ ProString("odd"), ProString("app") });
    });
    EXPECT_EQ(vals(p, "COBBLE_CFLAGS"), "c|ca");
}

TEST_F(Win32Normalize, TargetNaming)
{
    // TARGET takes the prefix but not the extension. For a shared library the version goes into
    // both names: foo with 1 gives foo plus 1.dll, and the import library foo1.lib, which uses the
    // static library's prefix and extension.
    const struct
    {
        const char *settings;
        const char *target;
        const char *ext;
        const char *libTarget;
    } cases[] = {
        { "TEMPLATE = app\nTARGET = foo", "foo", ".exe", "" },
        { "TEMPLATE = lib\nCONFIG += shared\nTARGET = foo\nTARGET_VERSION_EXT = 1", "foo", "1.dll", "foo1.lib" },
        { "TEMPLATE = lib\nCONFIG += shared\nTARGET = foo\nCOBBLE_PREFIX_SHLIB = lib\nCOBBLE_PREFIX_STATICLIB = lib\n"
          "COBBLE_EXTENSION_STATICLIB = a",
          "libfoo", ".dll", "libfoo.a" },
        { "TEMPLATE = lib\nCONFIG -= shared\nTARGET = foo", "foo", ".lib", "foo.lib" },
        { "TEMPLATE = lib\nCONFIG -= shared\nTARGET = foo\nCOBBLE_PREFIX_STATICLIB = lib", "libfoo", ".lib",
          "libfoo.lib" },
        // A library without a name gets only its extension.
        { "TEMPLATE = lib\nCONFIG += shared\nTARGET =", "", ".dll", "" },
        { "TEMPLATE = lib\nCONFIG -= shared\nTARGET =", "", ".lib", "" },
    };
    for (const auto &c : cases) {
        // attach() adds the final newline, so the settings can end without one, even at an empty
        // "TARGET =".
        CobbleProject *p = attach(c.settings);
        EXPECT_EQ(vals(p, "TARGET"), c.target) << c.settings;
        EXPECT_EQ(vals(p, "TARGET_EXT"), c.ext) << c.settings;
        EXPECT_EQ(vals(p, "LIB_TARGET"), c.libTarget) << c.settings;
    }
}

} // namespace
