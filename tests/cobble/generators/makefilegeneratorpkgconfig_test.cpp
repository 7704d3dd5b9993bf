// pkg-config files: the line table, prefix substitution, link and compile
// options, the file and package names, and a write that cannot happen.
#include "installtest.h"

namespace {

using installtest::InstallGenerator;
using installtest::InstallTest;
using installtest::qs;
using installtest::toStd;

// Writes pkg-config files from small project texts and compares the result with the expected text.
// Each test attaches a project to an install generator, lets it write the file and reads it back
// from the test directory. The tests go from the whole text, over the framework form of the
// options and the choice of the file name, to the lists that a successful write fills and a failed
// one leaves empty.
class PkgConfig : public InstallTest
{
protected:
    // The file written for the project, and its name.
    std::string written(const std::string &text, std::string *name = nullptr)
    {
        // The write has to come before the read below. The name is asked for with true, the form
        // that includes DESTDIR, because that is where the file lies.
        InstallGenerator &g = attach(text);
        EXPECT_TRUE(g.writePkgConfigFile());
        const std::string file = toStd(g.pkgConfigFileName(true));
        if (name)
            *name = file;
        return filetest::readFile(at(file));
    }
};

TEST_F(PkgConfig, Lines)
{
    const struct
    {
        const char *text;
        // The whole file, blanks before line ends included. In the first case -lmyLib.1 is
        // COBBLE_ORIG_TARGET plus TARGET_VERSION_EXT, not TARGET. A value given by v.value is
        // written as it stands, while one taken from a variable gets the prefix replaced:
        // /usr/local/a becomes ${prefix}/a. The entry e has neither, so it gets no line.
        const char *expected;
    } cases[] = {
        { "TEMPLATE = lib\nTARGET = libmy.so.1.0.0\nCOBBLE_ORIG_TARGET = myLib\nCOBBLE_PKGCONFIG_PREFIX = /usr/local\n"
          "COBBLE_PKGCONFIG_INCDIR = /opt/inc\nVERSION = 1.2.3\nCONFIG += shared\nTARGET_VERSION_EXT = .1\n"
          "PRL_EXPORT_DEFINES = A B=1\nPRL_EXPORT_CXXFLAGS = -pthread\nCOBBLE_PKGCONFIG_CFLAGS = -Dc\n"
          "COBBLE_PKGCONFIG_REQUIRES = zlib bzip2\nCOBBLE_PKGCONFIG_VARIABLES = v w e\n"
          "v.name = plugindir\nv.value = /usr/local/lib/plugins\n"
          "w.name = paths\nw.variable = P\nP = /usr/local/a /b\ne.name = empty\n",
          "prefix=/usr/local\nexec_prefix=${prefix}\nlibdir=${prefix}/lib\nincludedir=/opt/inc\n\n"
          "plugindir=/usr/local/lib/plugins\npaths=${prefix}/a /b\n\n"
          "Name: Mylib\nDescription: Mylib Library\nVersion: 1.2.3\nLibs: -L${libdir} -lmyLib.1 \n"
          "Cflags: -DA -DB=1 -pthread -Dc -I${includedir}\nRequires: zlib bzip2\n\n" },
        // Default directories need no options; a static library lists its
        // own libraries privately, one blank per variable.
        { "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = libs.a\nCOBBLE_ORIG_TARGET = s\nCOBBLE_PKGCONFIG_PREFIX = /usr\n"
          "COBBLE_DEFAULT_LIBDIRS = /usr/lib\nCOBBLE_DEFAULT_INCDIRS = /usr/include\nLIBS = -lz\nCOBBLE_LIBS = -lm -ldl\n"
          "COBBLE_PKGCONFIG_NAME = S\nCOBBLE_PKGCONFIG_DESCRIPTION = the s library\n",
          "prefix=/usr\nexec_prefix=${prefix}\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\n\n"
          "Name: S\nDescription: the s library\nLibs: -ls \nLibs.private: -lz  -lm -ldl  \nCflags: \n\n" },
        // An empty prefix substitutes nothing; an application has no Libs.
        { "TEMPLATE = app\nCOBBLE_ORIG_TARGET = tool\nCOBBLE_PKGCONFIG_LIBDIR = /l\n",
          "prefix=\nexec_prefix=${prefix}\nlibdir=/l\nincludedir=/include\n\n\n"
          "Name: Tool\nDescription: Tool Application\nCflags: -I${includedir}\n\n" },
        { "TEMPLATE = lib\nCONFIG += plugin\nCOBBLE_PKGCONFIG_PREFIX = /p\nTARGET = x\n",
          "prefix=/p\nexec_prefix=${prefix}\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\n\n"
          "Name: \nDescription:  Plugin\nLibs: -L${libdir} -l \nCflags: -I${includedir}\n\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(written(c.text), c.expected) << c.text;
}

TEST_F(PkgConfig, FrameworkLinkOptions)
{
    InstallGenerator &g = attach("TEMPLATE = lib\nCONFIG += mac lib_bundle\nCOBBLE_PKGCONFIG_PREFIX = /p\n"
                                 "COBBLE_FRAMEWORK_BUNDLE_NAME = My Kit.framework\nCOBBLE_ORIG_TARGET = k\nTARGET = k\n");
    // The -F and -framework forms checked below belong to this mode, so the test stops here if the
    // CONFIG values did not select it.
    ASSERT_EQ(g.targetMode, InstallGenerator::TargetMac);
    ASSERT_TRUE(g.writePkgConfigFile());
    const std::string text = filetest::readFile(at("k.pc"));
    // The searched text spans two lines, so it also shows that nothing follows the framework name
    // and that Cflags comes directly after Libs. Of "My Kit.framework" only the part before the
    // blank reaches the option. The -F flag stands in both lines, in place of -L in the first and
    // after -I in the second.
    EXPECT_NE(text.find("Libs: -F${libdir} -framework My \nCflags: -I${includedir} -F${libdir}\n"), std::string::npos)
            << text;
}

TEST_F(PkgConfig, FileNames)
{
    const struct
    {
        const char *text;
        // Passed to pkgConfigFileName: true puts DESTDIR in front, false leaves it out. With out/
        // and pkgconfig, libfoo.so.1 gives pkgconfig/foo.pc for false and out/pkgconfig/foo.pc for
        // true, with or without a slash after pkgconfig. An absolute COBBLE_PKGCONFIG_FILE stays
        // as it is even for true. Only a lower-case "lib" is dropped from the front, so Lib.so
        // keeps its name.
        bool fixed;
        const char *expected;
    } cases[] = {
        { "TARGET = sub/libfoo.so\n", false, "foo.pc" },
        { "TARGET = libfoo.so.1\nDESTDIR = out/\nCOBBLE_PKGCONFIG_DESTDIR = pkgconfig\n", false, "pkgconfig/foo.pc" },
        { "TARGET = libfoo.so.1\nDESTDIR = out/\nCOBBLE_PKGCONFIG_DESTDIR = pkgconfig/\n", true, "out/pkgconfig/foo.pc" },
        { "COBBLE_PKGCONFIG_FILE = /abs/x\nDESTDIR = out/\n", true, "/abs/x.pc" },
        { "TARGET = Lib.so\n", false, "Lib.pc" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toStd(attach(c.text).pkgConfigFileName(c.fixed)), c.expected) << c.text;
}

TEST_F(PkgConfig, WrittenFileIsListedAndAFailureReported)
{
    InstallGenerator &g = attach("TEMPLATE = lib\nTARGET = libq.so\nDESTDIR = out/\n");
    ASSERT_TRUE(g.writePkgConfigFile());
    // Joined with blanks, the list equals the path only if it has no other entry. Both lists hold
    // the path with DESTDIR.
    EXPECT_EQ(toStd(g.project()->lookupValues(ProVarName("ALL_DEPS")).join(ZvChar(u' '))), "out/q.pc");
    EXPECT_EQ(toStd(g.project()->lookupValues(ProVarName("COBBLE_DISTCLEAN")).join(ZvChar(u' '))), "out/q.pc");

    // A directory in the file's place cannot be replaced.
    makeDir("blocked.pc");
    InstallGenerator &h = attach("TEMPLATE = lib\nTARGET = libblocked.so\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(h.writePkgConfigFile());
    const std::string error = anonymized(testing::internal::GetCapturedStderr());
    // Only the start of the message is compared; the reason after the last colon is left open.
    EXPECT_NE(error.find("Failure to write file: blocked.pc: "), std::string::npos) << error;
    // A file that could not be written must not become a dependency, since the makefile would then
    // name something that was never made.
    EXPECT_TRUE(h.project()->lookupValues(ProVarName("ALL_DEPS")).isEmpty());
}

} // namespace
