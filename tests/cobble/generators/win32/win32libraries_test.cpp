// Windows library search over temporary library and meta files.
#include "win32test.h"

using generatortest::qs;
using generatortest::toStd;

namespace {

class Win32Libraries : public win32test::Win32Test
{
protected:
    // Attaches with linkPrl as given by CONFIG; the search runs on attach.
    CobbleProject *run(const std::string &text) { return attach(text, {}, "/"); }
};

TEST_F(Win32Libraries, DefaultAndQualifiedDirectories)
{
    makeDir("d");
    makeDir("e");
    makeFile("d/foo.lib", "");
    makeFile("e/bar.lib", "");
    makeFile("d/ver5.lib", "");
    const std::string d = at("d");
    const std::string e = at("e");
    CobbleProject *p = run("TEMPLATE = app\nTARGET = a\nCOBBLE_DEFAULT_LIBDIRS = " + d + "\nLIBS = -lfoo -L" + e +
                           " -lbar -lnone\nCOBBLE_VER_VERSION_OVERRIDE = 5\nCOBBLE_LIBS = -lver -L" + e + "\n");
    EXPECT_EQ(vals(p, "LIBS"), "foo.lib|-L" + e + "|" + e + "/bar.lib|-lnone");
    // The insertion index is shared: the second -L of the same directory goes.
    EXPECT_EQ(vals(p, "COBBLE_LIBS"), "ver5.lib");

    // A default directory given again with -L is a new, qualified entry.
    p = run("TEMPLATE = app\nTARGET = a\nCOBBLE_DEFAULT_LIBDIRS = " + d + "\nLIBS = -L" + d + " -lfoo -L" + d + "\n");
    EXPECT_EQ(vals(p, "LIBS"), "-L" + d + "|" + d + "/foo.lib");
}

TEST_F(Win32Libraries, ExtensionsAndMerge)
{
    makeDir("d");
    makeFile("d/foo.a", "");
    makeFile("d/foo.lib", "");
    const std::string d = at("d");
    CobbleProject *p = run("TEMPLATE = app\nTARGET = a\nCOBBLE_DEFAULT_LIBDIRS = " + d +
                           "\nCOBBLE_LIB_EXTENSIONS = a lib\nLIBS = -lfoo\n");
    EXPECT_EQ(vals(p, "LIBS"), "foo.a");
    p = run("TEMPLATE = app\nTARGET = a\nCOBBLE_DEFAULT_LIBDIRS = " + d + "\nLIBS = -lfoo\n");
    EXPECT_EQ(vals(p, "LIBS"), "foo.lib");

    p = run("TEMPLATE = app\nTARGET = a\nLIBS = -la -Lx -lb -Ly -la -Lx\n");
    EXPECT_EQ(vals(p, "LIBS"), "-Lx|-lb|-Ly|-la");
    p = run("TEMPLATE = app\nTARGET = a\nCONFIG += no_smart_library_merge\nLIBS = -la -lb -la\n");
    EXPECT_EQ(vals(p, "LIBS"), "-la|-lb|-la");
}

TEST_F(Win32Libraries, MetaFilesInsertTheirLibraries)
{
    makeDir("d");
    makeFile("d/foo.lib", "");
    makeFile("d/foo.prl", "COBBLE_PRL_TARGET = foo.lib\nCOBBLE_PRL_LIBS = -lbar -lfoo\n");
    makeFile("d/bar.lib", "");
    const std::string d = at("d");
    CobbleProject *p = run("TEMPLATE = app\nTARGET = a\nCONFIG += link_prl no_smart_library_merge\nLIBS = -L" + d +
                           " -lfoo\n");
    // The listed libraries follow and are not walked again.
    EXPECT_EQ(vals(p, "LIBS"), "-L" + d + "|" + d + "/foo.lib|-lbar|-lfoo");
    EXPECT_EQ(vals(p, "COBBLE_CURRENT_PRL_LIBS"), "");
}

TEST_F(Win32Libraries, VersionedMetaFile)
{
    makeDir("d");
    makeFile("d/foo.prl", "COBBLE_PRL_TARGET = foo5.lib\n");
    // What a cut at the directory would read.
    makeFile("d/.prl", "COBBLE_PRL_TARGET = 123.lib\n");
    attach("TEMPLATE = app\nTARGET = a\n", {}, "/");
    const ZvString dir = qs(at("d") + "/");
    const int offset = dir.length();
    ZvString library = dir + qs("foo5.lib");
    EXPECT_TRUE(last->readPrlFile(library, qs("foo5.lib"), dir + qs("foo5"), offset));
    library = dir + qs("123.lib");
    // Only digits after the directory: no second try.
    EXPECT_FALSE(last->readPrlFile(library, qs("123.lib"), dir + qs("123"), offset));
    library = dir + qs("foox.lib");
    EXPECT_FALSE(last->readPrlFile(library, qs("foox.lib"), dir + qs("foox"), offset));
}

} // namespace
