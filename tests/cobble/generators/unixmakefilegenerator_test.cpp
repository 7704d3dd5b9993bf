// The Unix preparation in process: init's steps, target names and link
// commands, precompiled-header dependencies and the objects section. The
// projects give the values the generic preparation leaves (the built-in
// compilers and their languages), so the Unix steps are seen on their own.
#include "unixtest.h"

#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <filesystem>

namespace {

using generatortest::qs;
using generatortest::toStd;
using unixtest::UnixTestGenerator;

// Adds nothing to UnixTest; the name of its own groups these tests in one suite. GoogleTest builds
// a new fixture object for each TEST_F, so a test may not count on members another one has set.
class UnixPreparation : public unixtest::UnixTest
{
};

TEST_F(UnixPreparation, VersionsKeepTheProjectsValuesFirst)
{
    const struct
    {
        // Project lines added after TEMPLATE and TARGET; the fields below are the expected values,
        // with list entries joined by "|".
        const char *text;
        const char *version, *major, *minor, *patch;
    } cases[] = {
        { "", "1.0.0", "1", "0", "0" },
        { "VER_PAT = 7", "1.0.7", "1", "0", "7|7" },
        { "VERSION = 2", "2", "2", "0", "0" },
        { "VERSION = 1.2.3.4", "1.2.3.4", "1", "2", "3" },
        { "VERSION = 1..3", "1..3", "1", "", "3" },
        { "VER_MAJ = 5\nVERSION = 1.2.3", "1.2.3", "5|1", "2", "3" },
    };
    for (const auto &c : cases) {
        CobbleProject *p = attach(std::string("TEMPLATE = app\nTARGET = app\n") + c.text);
        EXPECT_EQ(vals(p, "VERSION"), c.version) << c.text;
        EXPECT_EQ(vals(p, "VER_MAJ"), c.major) << c.text;
        EXPECT_EQ(vals(p, "VER_MIN"), c.minor) << c.text;
        EXPECT_EQ(vals(p, "VER_PAT"), c.patch) << c.text;
        // Readers that take one value must see the project's own, so "5|1" has to give 5. The
        // substr keeps a single character, which is enough while each row has a one-digit major; a
        // row with major 10 would need another comparison.
        EXPECT_EQ(toStd(p->firstValue(ProVarName("VER_MAJ")).toString()), std::string(c.major).substr(0, 1));
    }
}

// A lib gets dll unless it asks for staticlib, and the row with vela and plugin gets dll beside
// staticlib. An app loses staticlib even when it is listed twice. An aux project keeps one kind,
// and dll wins when both are given.
TEST_F(UnixPreparation, LibraryKindAndTemplateFlags)
{
    const struct
    {
        const char *text;
        bool dll, staticlib;
        const char *appFlag, *libFlag;
    } cases[] = {
        { "TEMPLATE = lib", true, false, "", "1" },
        { "TEMPLATE = lib\nCONFIG += staticlib", false, true, "", "1" },
        { "TEMPLATE = lib\nCONFIG += staticlib vela plugin", true, true, "", "1" },
        { "TEMPLATE = app\nCONFIG += staticlib staticlib", false, false, "1", "" },
        { "TEMPLATE = aux\nCONFIG += dll staticlib", true, false, "", "" },
        { "TEMPLATE = aux\nCONFIG += staticlib", false, true, "", "" },
    };
    for (const auto &c : cases) {
        // Both words are taken out before the row's own text is read, so a word found later comes
        // from the row or from the preparation, not from default settings.
        CobbleProject *p = attach(std::string("TARGET = t\nCONFIG -= dll staticlib\n") + c.text);
        const ProStringList &config = p->values(ProVarName("CONFIG"));
        EXPECT_EQ(config.contains(ProString("dll")), c.dll) << c.text;
        EXPECT_EQ(config.contains(ProString("staticlib")), c.staticlib) << c.text;
        // An unset variable reads as an empty string here, so the aux rows check that neither flag
        // was set.
        EXPECT_EQ(vals(p, "COBBLE_APP_FLAG"), c.appFlag) << c.text;
        EXPECT_EQ(vals(p, "COBBLE_LIB_FLAG"), c.libFlag) << c.text;
    }
}

TEST_F(UnixPreparation, SubdirsStopsAfterTheBasePreparation)
{
    // DESTDIR and RC_FILE are given so that the test can tell which steps ran: RC_FILE must have
    // been copied to ICON, while DESTDIR must not have been recorded.
    CobbleProject *p = attach("TEMPLATE = subdirs\nTARGET = s\nDESTDIR = out/\nRC_FILE = r.rc\n");
    EXPECT_EQ(vals(p, "MAKEFILE"), "Makefile");
    EXPECT_EQ(vals(p, "ICON"), "r.rc");
    EXPECT_EQ(vals(p, "COBBLE_ORIG_TARGET"), "s");
    EXPECT_EQ(vals(p, "VER_MAJ"), "1");
    EXPECT_FALSE(p->values(ProVarName("COBBLE_ORIG_DESTDIR")).contains(ProString("out/")));
    // Library naming and the compile commands belong to the later steps, so both variables must
    // still be empty for a subdirs project.
    EXPECT_EQ(vals(p, "LIB_TARGET"), "");
    EXPECT_EQ(vals(p, "COBBLE_RUN_CXX"), "");
    // The default name Makefile is filled in just where the project has none.
    CobbleProject *own = attach("TEMPLATE = subdirs\nMAKEFILE = GNUmakefile\n");
    EXPECT_EQ(vals(own, "MAKEFILE"), "GNUmakefile");
}

TEST_F(UnixPreparation, LibraryDirectoriesComeBeforeLibraries)
{
    // Each source of directories has a path of its own, so the order in the results shows where an
    // entry came from. The quoted "/a b" is one entry with a blank, and link_prl is taken out so
    // that no meta files are looked up.
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\nLIBS = -lfoo\nCOBBLE_LIBS = -lbar\n"
                              "COBBLE_LIBDIR_FLAGS = -L/flags\nCOBBLE_LIBDIR = /opt/lib \"/a b\"\n"
                              "COBBLE_LIBDIR_POST = /post\nCOBBLE_LFLAGS_RPATH = -Wl,-rpath,\n"
                              "CONFIG += rpath_libdirs\nCONFIG -= link_prl\nCOBBLE_INCDIR = /inc\n"
                              "COBBLE_INCDIR_POST = /inc2\nINCLUDEPATH = mine\n");
    // The ready-made flags come first, then one -L for each COBBLE_LIBDIR entry with its blank
    // escaped, and the project's own -lfoo last. A linker searches -L directories in the order
    // given, so this order decides which copy of a library is found.
    EXPECT_EQ(vals(p, "LIBS"), "-L/flags|-L/opt/lib|-L/a\\ b|-lfoo");
    // The POST directory goes to the front of COBBLE_LIBS and not into LIBS, which keeps it out of
    // the list checked above.
    EXPECT_EQ(vals(p, "COBBLE_LIBS"), "-L/post|-lbar");
    // With rpath_libdirs the directories of both lists also become run-time paths, the POST one
    // last. The directory written inside COBBLE_LIBDIR_FLAGS gets no such flag.
    EXPECT_EQ(vals(p, "COBBLE_LFLAGS"), "-Wl,-rpath,/opt/lib|-Wl,-rpath,/a b|-Wl,-rpath,/post");
    // The generic preparation puts the current directory first and the
    // specification's directory last.
    EXPECT_EQ(vals(p, "INCLUDEPATH").rfind(".|mine|/inc|/inc2|", 0), 0u) << vals(p, "INCLUDEPATH");
    // Framework directories follow the same pattern under mac: the -F flags are kept in a variable
    // of their own and also put in front of LIBS.
    CobbleProject *mac = attach("TEMPLATE = app\nTARGET = a\nCONFIG += mac\nLIBS = -lfoo\n"
                                "COBBLE_FRAMEWORKPATH = /F \"/G H\"\n");
    EXPECT_EQ(vals(mac, "COBBLE_FRAMEWORKPATH_FLAGS"), "-F/F|-F/G\\ H");
    EXPECT_EQ(vals(mac, "LIBS"), "-F/F|-F/G\\ H|-lfoo");
}

// Absolute paths pass through, and relative ones are joined to the base. With ". lib" and the base
// $ORIGIN, "." stands for the base itself and "lib" becomes $ORIGIN/lib; "-z origin" is added
// once, ahead of the first relative path, not once per path.
TEST_F(UnixPreparation, RunTimeSearchPaths)
{
    const struct
    {
        // An empty dirs does not mean an empty list: that row gets its three entries from the
        // callback below. An empty base means that relative paths cannot be resolved.
        const char *dirs, *base;
        const char *flags;
        // True where a relative path has no base. In that row "lib" is reported and dropped, while
        // "/abs" beside it still gets its flag.
        bool error;
    } cases[] = {
        { "/abs \"/with blank\"", "", "-R/abs|-R/with\\ blank", false },
        // "$(" is taken unchanged, with or without a base; a lone "$" is relative.
        { "", "/base", "-R\\$$ORIGIN/lib|-R$(PREFIX)/lib|-z origin|-R'/base/$$'", false },
        { "$(PREFIX)/lib", "", "-R$(PREFIX)/lib", false },
        { "@loader_path/x", "", "-R@loader_path/x", false },
        { ". lib", "$ORIGIN", "-z origin|-R\\$$ORIGIN|-R\\$$ORIGIN/lib", false },
        { "lib /abs", "", "-R/abs", true },
    };
    for (const auto &c : cases) {
        // The message is printed while attach prepares the project, so the capture must start
        // before it. GoogleTest allows one stderr capture at a time, so it also has to be ended
        // before the next row.
        testing::internal::CaptureStderr();
        CobbleProject *p = attach(std::string("TEMPLATE = app\nTARGET = a\nCOBBLE_LFLAGS_RPATH = -R\n"
                                              "COBBLE_LFLAGS_REL_RPATH = \"-z origin\" \"\"\nCOBBLE_RPATHDIR = ")
                                  + c.dirs + "\nCOBBLE_REL_RPATH_BASE = " + c.base + "\n",
                                  [&](CobbleProject *q) {
                                      // The entries are set as finished list values, so
                                      // "$ORIGIN/lib", "$(PREFIX)/lib" and the lone "$" do not
                                      // pass through the project text. The lone "$" is joined to
                                      // /base and comes out as '/base/$$': quoted for the shell
                                      // and doubled for make.
                                      if (!*c.dirs)
                                          q->values(ProVarName("COBBLE_RPATHDIR")) = ProStringList(
                                                  { ProString("$ORIGIN/lib"), ProString("$(PREFIX)/lib"), ProString("$") });
                                  });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(vals(p, "COBBLE_LFLAGS"), c.flags) << c.dirs;
        // Comparing the search result with the flag checks both ways: the message must appear in
        // the failing row and must be absent in the others.
        EXPECT_EQ(err.find("Error: This platform does not support relative paths in COBBLE_RPATHDIR (lib)\n")
                          != std::string::npos,
                  c.error)
                << err;
    }
    // No rpath option: nothing at all; link-time paths are made absolute.
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\nCOBBLE_RPATHDIR = /x\n"
                              "COBBLE_RPATHLINKDIR = rel\nCOBBLE_LFLAGS_RPATHLINK = -Wl,-rpath-link,\n");
    // The one flag left is the link-time one, with rel resolved against the test's root directory.
    // /x leaves no trace because COBBLE_LFLAGS_RPATH is not set.
    EXPECT_EQ(vals(p, "COBBLE_LFLAGS"), "-Wl,-rpath-link," + root + "/rel");
}

TEST_F(UnixPreparation, CompileCommandsAndPrecompiledHeaders)
{
    // The quotes keep the blank at the end of "-o ", which is needed because the output name is
    // put directly behind the flag.
    const std::string common = "TEMPLATE = app\nTARGET = app\nCOBBLE_CC_O_FLAG = \"-o \"\n";
    CobbleProject *p = attach(common + "COBBLE_RUN_CXX = mine\n");
    // $obj and $src are placeholders for one object and its source. The _IMP form is for implicit
    // rules and uses make's own $@ and $<, in quotes so that the shell sees one word for each.
    EXPECT_EQ(vals(p, "COBBLE_RUN_CC"), "$(CC) -c $(CFLAGS) $(INCPATH) -o $obj $src");
    EXPECT_EQ(vals(p, "COBBLE_RUN_CC_IMP"), "$(CC) -c $(CFLAGS) $(INCPATH) -o \"$@\" \"$<\"");
    // A command given by the project is kept as it is. The implicit form is a separate variable,
    // so it is still filled in with the default.
    EXPECT_EQ(vals(p, "COBBLE_RUN_CXX"), "mine");
    EXPECT_EQ(vals(p, "COBBLE_RUN_CXX_IMP"), "$(CXX) -c $(CXXFLAGS) $(INCPATH) -o \"$@\" \"$<\"");
    EXPECT_EQ(vals(p, "COBBLE_RUN_OBJC"), "");
    CobbleProject *objc = attach(common + "CONFIG += objective_c\nCOBBLE_COMPILE_FLAG = -c -pipe\n");
    // COBBLE_COMPILE_FLAG replaces the default -c rather than adding to it, so a project that sets
    // it has to repeat -c itself.
    EXPECT_EQ(vals(objc, "COBBLE_RUN_OBJC"), "$(CC) -c -pipe $(CFLAGS) $(INCPATH) -o $obj $src");
    EXPECT_EQ(vals(objc, "COBBLE_RUN_OBJCXX"), "$(CXX) -c -pipe $(CXXFLAGS) $(INCPATH) -o $obj $src");

    // The use flags hold three placeholders, so the finished command shows the base name, the
    // input and the output at once. The header's name has a blank to show that the input is
    // escaped when it is put in.
    const std::string pch = common + "CONFIG += precompile_header\nPRECOMPILED_HEADER = \"my pch.h\"\n"
                                     "PRECOMPILED_DIR = tmp\nCOBBLE_PCH_OUTPUT_EXT = .gch\n"
                                     // C without a use flag, whatever the specification directory says.
                                     "COBBLE_CFLAGS_USE_PRECOMPILE =\n"
                                     "COBBLE_CXXFLAGS_USE_PRECOMPILE = -include ${COBBLE_PCH_OUTPUT_BASE} "
                                     "-in ${COBBLE_PCH_INPUT} -out ${COBBLE_PCH_OUTPUT}\n";
    // The output depends on the compiler style. By default tmp/app.gch is a directory with one
    // file per language, here c++; clang style adds .gch to that file; icc style makes tmp/app.gch
    // the file itself. The base tmp/app is the same in the three.
    const struct
    {
        const char *style, *cxx;
    } styles[] = {
        { "", "$(CXX) -c -include tmp/app -in my\\ pch.h -out tmp/app.gch/c++ $(CXXFLAGS)" },
        { "CONFIG += clang_pch_style", "$(CXX) -c -include tmp/app -in my\\ pch.h -out tmp/app.gch/c++.gch $(CXXFLAGS)" },
        { "CONFIG += icc_pch_style", "$(CXX) -c -include tmp/app -in my\\ pch.h -out tmp/app.gch $(CXXFLAGS)" },
    };
    for (const auto &s : styles) {
        CobbleProject *q = attach(pch + s.style + "\n");
        EXPECT_EQ(vals(q, "COBBLE_RUN_CXX"), std::string(s.cxx) + " $(INCPATH) -o $obj $src") << s.style;
        // With precompiled headers on but no use flag for C, the C command must equal the plain
        // one, without a stray blank or placeholder.
        EXPECT_EQ(vals(q, "COBBLE_RUN_CC"), "$(CC) -c $(CFLAGS) $(INCPATH) -o $obj $src") << s.style;
    }
    // Per-architecture outputs; clang drops the extension of the per-arch files.
    CobbleProject *arch = attach(pch + "CONFIG += clang_pch_style\nCOBBLE_PCH_ARCHS = x86_64 arm64\n"
                                       "COBBLE_CXXFLAGS_USE_PRECOMPILE = ${COBBLE_PCH_OUTPUT_x86_64} "
                                       "${COBBLE_PCH_OUTPUT_arm64}\n");
    // Both architectures give the same path because this COBBLE_PCH_OUTPUT_EXT has no
    // ${COBBLE_PCH_ARCH} in it. PrecompiledHeaderDependencies has a row where the extension does
    // tell them apart.
    EXPECT_EQ(vals(arch, "COBBLE_RUN_CXX"), "$(CXX) -c tmp/app.gch/c++ tmp/app.gch/c++ $(CXXFLAGS) $(INCPATH) -o $obj $src");
}

TEST_F(UnixPreparation, MacBundles)
{
    // For an application bundle TARGET itself becomes the path of the binary inside the bundle, so
    // rules that build TARGET write to the right place.
    CobbleProject *app = attach("TEMPLATE = app\nTARGET = Viewer\nCONFIG += mac app_bundle\n");
    EXPECT_EQ(vals(app, "COBBLE_BUNDLE"), "Viewer.app");
    EXPECT_EQ(vals(app, "COBBLE_BUNDLE_LOCATION"), "Contents/MacOS");
    EXPECT_EQ(vals(app, "COBBLE_PKGINFO"), "Viewer.app/Contents/PkgInfo");
    EXPECT_EQ(vals(app, "TARGET"), "Viewer.app/Contents/MacOS/Viewer");
    // BUILDS names two builds here, and then no bundle is set up. The project presets both
    // variables so that the test can see them emptied and not merely left unset.
    CobbleProject *outside = attach("TEMPLATE = app\nTARGET = V\nCONFIG += mac app_bundle\nBUILDS = a b\n"
                                    "COBBLE_BUNDLE = stale\nCOBBLE_BUNDLE_LOCATION = x\n");
    EXPECT_EQ(vals(outside, "COBBLE_BUNDLE"), "");
    EXPECT_EQ(vals(outside, "COBBLE_BUNDLE_LOCATION"), "");
    // COBBLE_FRAMEWORK_VERSION names the directory below Versions, so A appears there although
    // VERSION is 1.0.
    CobbleProject *framework = attach("TEMPLATE = lib\nTARGET = Foo\nCONFIG += mac lib_bundle\nVERSION = 1.0\n"
                                      "COBBLE_FRAMEWORK_VERSION = A\nCOBBLE_LFLAGS_SONAME = -install_name\n");
    EXPECT_EQ(vals(framework, "COBBLE_BUNDLE"), "Foo.framework");
    EXPECT_EQ(vals(framework, "TARGET_"), "Foo.framework/Foo");
    EXPECT_EQ(vals(framework, "TARGET_x.y"), "Foo.framework/Versions/A/Foo");
    EXPECT_EQ(vals(framework, "PRL_TARGET"), "Foo.framework/Versions/A/Resources/Foo");
    // Unlike the application bundle, a framework keeps the bare name in TARGET; the paths are in
    // the TARGET_ variables.
    EXPECT_EQ(vals(framework, "TARGET"), "Foo");
    // The name is put straight behind the flag with no blank between them. A flag that needs a
    // separator has to bring it along, as "-Wl,-soname," does with its comma.
    EXPECT_EQ(vals(framework, "COBBLE_LFLAGS_SONAME"), "-install_nameFoo.framework/Versions/A/Foo");
    CobbleProject *plugin = attach("TEMPLATE = lib\nTARGET = P\nCONFIG += mac plugin plugin_bundle\n");
    EXPECT_EQ(vals(plugin, "COBBLE_BUNDLE"), "P.plugin");
    EXPECT_EQ(vals(plugin, "COBBLE_BUNDLE_LOCATION"), "Contents/MacOS");
}

TEST_F(UnixPreparation, TargetNames)
{
    // The shared start of the rows. A row's text comes after it, so a row may assign a variable
    // again: COBBLE_EXTENSION_SHLIB = dylib replaces so.
    const std::string lib = "TEMPLATE = lib\nTARGET = foo\nVERSION = 1.2.3\nDESTDIR = out/\n"
                            "COBBLE_EXTENSION_SHLIB = so\nCOBBLE_EXTENSION_STATICLIB = a\nCOBBLE_PREFIX_STATICLIB = lib\n"
                            "COBBLE_LFLAGS_SONAME = -Wl,-soname,\n";
    const struct
    {
        // Plain names grow from left to right: libfoo.so, then .1, .1.2 and .1.2.3. With
        // lib_version_first the version goes before the extension, as in libfoo.1.2.dylib. The
        // HP-UX rows stop at the major version, and plugins have no TARGET_ and no TARGET_x.y.
        const char *text;
        // The soname normally carries the major version, as TARGET_x does; unversioned_soname and
        // plugins use the plain name. A static library has none, so the flag stays bare. A prefix
        // is cleaned before it is joined, so "/opt/a//lib/" gives /opt/a/lib/libfoo.so.1, and
        // absolute_library_soname without a prefix takes target.path.
        const char *target, *t_, *tx, *txy, *txyz, *prl, *soname;
    } cases[] = {
        { "", "libfoo.so.1.2.3", "libfoo.so", "libfoo.so.1", "libfoo.so.1.2", "libfoo.so.1.2.3", "libfoo",
          "-Wl,-soname,libfoo.so.1" },
        { "COBBLE_EXTENSION_SHLIB = dylib\nCONFIG += lib_version_first", "libfoo.1.2.3.dylib", "libfoo.dylib",
          "libfoo.1.dylib", "libfoo.1.2.dylib", "libfoo.1.2.3.dylib", "libfoo", "-Wl,-soname,libfoo.1.dylib" },
        { "CONFIG += unversioned_libname unversioned_soname", "libfoo.so", "libfoo.so", "libfoo.so.1",
          "libfoo.so.1.2", "libfoo.so.1.2.3", "libfoo", "-Wl,-soname,libfoo.so" },
        { "COBBLE_HPUX_SHLIB = 1", "libfoo.1", "libfoo.sl", "libfoo.1", "", "", "libfoo", "-Wl,-soname,libfoo.1" },
        { "COBBLE_HPUX_SHLIB = 1\nCONFIG += lib_version_first", "lib1.foo", "libfoo.sl", "lib1.foo", "", "",
          "libfoo", "-Wl,-soname,lib1.foo" },
        { "COBBLE_AIX_SHLIB = 1\nCONFIG += unversioned_libname", "libfoo.so.1.2.3", "libfoo.a", "libfoo.so.1",
          "libfoo.so.1.2", "libfoo.so.1.2.3", "libfoo", "-Wl,-soname,libfoo.so.1" },
        { "CONFIG += plugin\nCOBBLE_EXTENSION_PLUGIN = so", "libfoo.so", "", "libfoo.so.1", "", "libfoo.so",
          "libfoo", "-Wl,-soname,libfoo.so" },
        { "CONFIG += plugin no_plugin_name_prefix lib_version_first", "foo.so", "", "foo.1.so", "", "foo.so", "foo",
          "-Wl,-soname,foo.so" },
        { "CONFIG += staticlib", "libfoo.a", "", "", "", "", "libfoo", "-Wl,-soname," },
        { "COBBLE_SONAME_PREFIX = @rpath", "libfoo.so.1.2.3", "libfoo.so", "libfoo.so.1", "libfoo.so.1.2",
          "libfoo.so.1.2.3", "libfoo", "-Wl,-soname,@rpath/libfoo.so.1" },
        { "COBBLE_SONAME_PREFIX = /opt/a//lib/\nCONFIG += absolute_library_soname", "libfoo.so.1.2.3", "libfoo.so",
          "libfoo.so.1", "libfoo.so.1.2", "libfoo.so.1.2.3", "libfoo", "-Wl,-soname,/opt/a/lib/libfoo.so.1" },
        { "CONFIG += absolute_library_soname\nINSTALLS = target\ntarget.path = \"/usr/my lib\"", "libfoo.so.1.2.3",
          "libfoo.so", "libfoo.so.1", "libfoo.so.1.2", "libfoo.so.1.2.3", "libfoo",
          "-Wl,-soname,/usr/my\\ lib/libfoo.so.1" },
    };
    for (const auto &c : cases) {
        CobbleProject *p = attach(lib + c.text + "\n");
        EXPECT_EQ(vals(p, "TARGET"), c.target) << c.text;
        EXPECT_EQ(vals(p, "TARGET_"), c.t_) << c.text;
        EXPECT_EQ(vals(p, "TARGET_x"), c.tx) << c.text;
        EXPECT_EQ(vals(p, "TARGET_x.y"), c.txy) << c.text;
        EXPECT_EQ(vals(p, "TARGET_x.y.z"), c.txyz) << c.text;
        EXPECT_EQ(vals(p, "PRL_TARGET"), c.prl) << c.text;
        EXPECT_EQ(vals(p, "COBBLE_LFLAGS_SONAME"), c.soname) << c.text;
        EXPECT_EQ(vals(p, "LIB_TARGET"), c.target) << c.text;
    }
    // A shared library project can also be built as an archive. Its name goes to TARGETA, which
    // includes DESTDIR, while TARGET stays the shared library.
    CobbleProject *shared = attach(lib);
    EXPECT_EQ(vals(shared, "TARGETA"), "out/libfoo.a");
    EXPECT_EQ(vals(shared, "COBBLE_AR_CMD"), "$(AR) $(TARGETA) $(OBJECTS)");
    EXPECT_EQ(vals(shared, "COBBLE_LINK_SHLIB_CMD"), "$(LINK) $(LFLAGS) -o $(TARGET) $(OBJECTS) $(LIBS) $(OBJCOMP)");
    CobbleProject *given = attach(lib + "COBBLE_AR_CMD = \"ar cqs $(TARGET) $(TARGET) $(OBJECTS)\" ranlib\nCOBBLE_LINK_O_FLAG = \"-o \"\n");
    // Both uses of $(TARGET) in the project's own archive command are changed to $(TARGETA);
    // otherwise the archive would be written over the shared library. The second entry, ranlib, is
    // left as it was.
    EXPECT_EQ(vals(given, "COBBLE_AR_CMD"), "ar cqs $(TARGETA) $(TARGETA) $(OBJECTS)|ranlib");
    EXPECT_EQ(vals(given, "COBBLE_LINK_SHLIB_CMD"), "$(LINK) $(LFLAGS) -o $(TARGET) $(OBJECTS) $(LIBS) $(OBJCOMP)");
    CobbleProject *archive = attach(lib + "CONFIG += staticlib\n");
    // Here TARGET is the archive already, so the command uses it with DESTDIR in front and TARGETA
    // is not set.
    EXPECT_EQ(vals(archive, "COBBLE_AR_CMD"), "$(AR) $(DESTDIR)$(TARGET) $(OBJECTS)");
    EXPECT_EQ(vals(archive, "TARGETA"), "");
    // The base has already warned about an empty TARGET; nothing is edited.
    CobbleProject *unnamed = attach("TEMPLATE = lib\nCONFIG += staticlib\nTARGET =\n");
    EXPECT_EQ(vals(unnamed, "TARGET"), "");
    EXPECT_EQ(vals(unnamed, "PRL_TARGET"), "");
    CobbleProject *app = attach("TEMPLATE = app\nTARGET = app\nDESTDIR = bin/\n");
    EXPECT_EQ(vals(app, "TARGET"), "bin/app");
    // An application's TARGET takes in DESTDIR, whereas LIB_TARGET keeps the name without a
    // directory.
    EXPECT_EQ(vals(app, "LIB_TARGET"), "app");
    CobbleProject *aux = attach("TEMPLATE = aux\nTARGET = x\nCOBBLE_PREFIX_STATICLIB = lib\n");
    // For aux the library prefix goes to the meta file's name and leaves TARGET alone.
    EXPECT_EQ(vals(aux, "PRL_TARGET"), "libx");
    EXPECT_EQ(vals(aux, "TARGET"), "x");
}

// Each template picks its own group of flags, and aux is treated like app. A plugin adds its flags
// to the shared library ones unless plugin_no_share_shlib_cflags is set, gets no version flags,
// and gets a soname just with plugin_with_soname. A static library takes none of the groups.
TEST_F(UnixPreparation, TemplateFlags)
{
    // Each flag has a value that tells its origin. With VERSION 3.4.5 the compatibility version
    // defaults to major and minor, 3.4, unless COMPAT_VERSION is given, and the soname uses the
    // major version 3.
    const std::string flags = "COBBLE_CFLAGS_APP = capp\nCOBBLE_CXXFLAGS_APP = cxxapp\nCOBBLE_LFLAGS_APP = lapp\n"
                              "COBBLE_CFLAGS_SHLIB = -fPIC\nCOBBLE_CXXFLAGS_SHLIB = -fPIC\nCOBBLE_LFLAGS_SHLIB = -shared\n"
                              "COBBLE_CFLAGS_PLUGIN = cplug\nCOBBLE_CXXFLAGS_PLUGIN = cxxplug\nCOBBLE_LFLAGS_PLUGIN = lplug\n"
                              "COBBLE_LFLAGS_SONAME = -soname=\nCOBBLE_LFLAGS_VERSION = -cur=\n"
                              "COBBLE_LFLAGS_COMPAT_VERSION = -compat=\nVERSION = 3.4.5\nTARGET = t\n"
                              "COBBLE_EXTENSION_SHLIB = so\nCOBBLE_CFLAGS_DEPS = -M\nCONFIG += GNUmake gcc_MD_depends\n";
    const struct
    {
        const char *text, *cflags, *lflags;
    } cases[] = {
        { "TEMPLATE = app", "capp|-MD", "lapp" },
        { "TEMPLATE = aux", "capp|-MD", "lapp" },
        { "TEMPLATE = lib", "-fPIC|-MD", "-shared|-compat=3.4|-cur=3.4.5|-soname=libt.so.3" },
        { "TEMPLATE = lib\nCOMPAT_VERSION = 2.0", "-fPIC|-MD", "-shared|-compat=2.0|-cur=3.4.5|-soname=libt.so.3" },
        { "TEMPLATE = lib\nCONFIG += plugin plugin_no_share_shlib_cflags plugin_with_soname", "cplug|-MD",
          "lplug|-soname=libt.so" },
        { "TEMPLATE = lib\nCONFIG += plugin", "-fPIC|cplug|-MD", "lplug" },
        { "TEMPLATE = lib\nCONFIG += staticlib", "-MD", "" },
    };
    for (const auto &c : cases) {
        CobbleProject *p = attach(flags + c.text + "\n");
        EXPECT_EQ(vals(p, "COBBLE_CFLAGS"), c.cflags) << c.text;
        EXPECT_EQ(vals(p, "COBBLE_LFLAGS"), c.lflags) << c.text;
    }
    // Taking out GNUmake alone removes -MD, although gcc_MD_depends is still in CONFIG. This is
    // also the one check of the C++ flags.
    CobbleProject *noDeps = attach(flags + "TEMPLATE = app\nCONFIG -= GNUmake\n");
    EXPECT_EQ(vals(noDeps, "COBBLE_CXXFLAGS"), "cxxapp");
}

TEST_F(UnixPreparation, DistfilesNeedARoot)
{
    // This project has to be attached before .cobble.conf exists, since that file is what makes
    // the directory a root in the second half.
    CobbleProject *bare = attach("TEMPLATE = app\nTARGET = a\n");
    EXPECT_EQ(vals(bare, "DISTFILES"), "");
    makeFile(".cobble.conf", "");
    // The last argument names the project file, which is why rooted.pro is looked for below. The
    // project's own DISTFILES entry must stay ahead of what the preparation adds.
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\nDISTFILES = mine\n", {}, ".", "rooted");
    const ProStringList &dist = p->values(ProVarName("DISTFILES"));
    EXPECT_EQ(toStd(dist.first().toString()), "mine");
    EXPECT_TRUE(dist.contains(ProString("rooted.pro"))) << vals(p, "DISTFILES");
    // Files from the tool's own data directory do not belong in a project's distribution, so no
    // entry may have that path in it.
    for (const ProString &file : dist)
        EXPECT_EQ(toStd(file.toString()).find(COBBLE_DATA_DIR), std::string::npos) << vals(p, "DISTFILES");
}

TEST_F(UnixPreparation, PrecompiledHeaderDependencies)
{
    const std::string pch = "TEMPLATE = app\nTARGET = app\nCONFIG += precompile_header\nPRECOMPILED_HEADER = p.h\n"
                            "PRECOMPILED_DIR = tmp/\nCOBBLE_PCH_OUTPUT_EXT = .gch\nCOBBLE_CXXFLAGS_PRECOMPILE = -x\n"
                            // C precompiles only where a case asks.
                            "COBBLE_CFLAGS_PRECOMPILE =\n";
    const struct
    {
        // The row's text follows the common settings; file is the source whose dependencies are
        // asked for. Its extension decides the language, and thereby which output it depends on.
        const char *text, *file;
        // Results of two calls in a row on one generator. They are kept apart because they can
        // differ: the icc_pch_style row for main.cpp expects one entry and then two.
        const char *first, *second;
    } cases[] = {
        { "", "main.cpp", "tmp/app.gch/c++", "tmp/app.gch/c++" },
        { "", "main.c", "", "" },
        { "COBBLE_PRECOMP_PREFIX = pre_\nCONFIG += clang_pch_style", "m.cc", "tmp/app.gch/pre_c++.gch",
          "tmp/app.gch/pre_c++.gch" },
        { "COBBLE_CFLAGS_PRECOMPILE = -y", "main.c", "tmp/app.gch/c", "tmp/app.gch/c" },
        { "COBBLE_PCH_OUTPUT_EXT = .${COBBLE_PCH_ARCH}.gch\nCOBBLE_PCH_ARCHS = x86_64 arm64", "main.cpp",
          "tmp/app.x86_64.gch/c++|tmp/app.arm64.gch/c++", "tmp/app.x86_64.gch/c++|tmp/app.arm64.gch/c++" },
        { "CONFIG += icc_pch_style", "main.cpp", "tmp/app.gch", "tmp/app.gch|tmp/app.gch" },
        { "CONFIG += icc_pch_style", "main.c", "", "" },
        { "CONFIG -= precompile_header", "main.cpp", "", "" },
    };
    for (const auto &c : cases) {
        // The generator is made by hand here, not through attach(). The order is project,
        // extension settings, setNoIO, then attachProject, and both objects are new for each row,
        // so repeated calls do not affect the next row.
        CobbleProject *p = project(pch + c.text + "\n" + unixtest::genericResults);
        Option::readExtensionSettings(p);
        UnixTestGenerator generator;
        generator.setNoIO(true);
        generator.attachProject(p);
        auto joined = [](const ZvStringList &list) { return toStd(list.join(ZvChar(u'|'))); };
        EXPECT_EQ(joined(generator.dependenciesOf(qs(c.file))), c.first) << c.text << c.file;
        EXPECT_EQ(joined(generator.dependenciesOf(qs(c.file))), c.second) << c.text << c.file;
    }
    // A backslash at the end of a makefile line would join the next line to it, so a name that
    // ends in one gets a second. A name with another ending is returned unchanged.
    EXPECT_EQ(toStd(appendBackslashAfterTrailingBackslash(qs("dir\\"))), "dir\\\\");
    EXPECT_EQ(toStd(appendBackslashAfterTrailingBackslash(qs("dir/"))), "dir/");
}

TEST_F(UnixPreparation, ObjectsSection)
{
    // Nine objects under a limit of 10 stay in $(OBJECTS), while two under a limit of 2 go to a
    // script; a limit that is no number gives a script even for an empty list.
    const struct
    {
        const char *text;
        bool incremental;
        const char *written, *link;
        // True when COBBLE_INCREMENTAL matches some of the objects but not all. With zz* nothing
        // matches and with *.o everything does, so both leave a single OBJECTS list; lib/ takes
        // two of three into INCREMENTAL_OBJECTS.
        bool split;
    } cases[] = {
        { "COBBLE_LINK_OBJECT_MAX = 10\nOBJECTS = 1 2 3 4 5 6 7 8 9", false,
          "OBJECTS       = 1 \\\n\t\t2 \\\n\t\t3 \\\n\t\t4 \\\n\t\t5 \\\n\t\t6 \\\n\t\t7 \\\n\t\t8 \\\n\t\t9\n",
          "$(OBJECTS)", false },
        { "COBBLE_LINK_OBJECT_MAX = 2\nOBJECTS = \"a b.o\" c.o\nCOBBLE_LINK_OBJECT_SCRIPT = script\n"
          "TARGET = app",
          false, "OBJECTS       = a\\ b.o \\\n\t\tc.o\n", "@script.app", false },
        { "COBBLE_LINK_OBJECT_MAX = many\nCOBBLE_LINK_OBJECT_SCRIPT = s\nTARGET = t", false,
          "OBJECTS       = \n", "@s.t", false },
        { "", false, "OBJECTS       = \n", "$(OBJECTS)", false },
        { "OBJECTS = a.o \"b c.o\"\nCOBBLE_INCREMENTAL = zz*", true, "OBJECTS       = \\\n\t\ta.o\\\n\t\tb c.o\n", "",
          false },
        { "OBJECTS = a.o \"b c.o\"\nCOBBLE_INCREMENTAL = *.o", true, "OBJECTS       = a.o \\\n\t\tb\\ c.o\n", "",
          false },
        { "OBJECTS = lib/x.o main.o \"lib/y z.o\"\nCOBBLE_INCREMENTAL = lib/", true,
          "OBJECTS       = \\\n\t\tmain.o\nINCREMENTAL_OBJECTS = lib/x.o \\\n\t\tlib/y\\ z.o\n", "", true },
    };
    for (const auto &c : cases) {
        CobbleProject *p = attach(std::string("TEMPLATE = app\nTARGET = a\n") + c.text + "\n");
        UnixTestGenerator &generator = *last;
        ZvByteArray out;
        UnixMakefileGenerator::ObjectsSection section;
        {
            // The inner block ends the stream before out is read, so text the stream may still
            // hold has reached the array by then.
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            section = generator.writeObjectsSection(t, c.incremental);
        }
        EXPECT_EQ(std::string(out.constData(), size_t(out.size())), c.written) << c.text;
        EXPECT_EQ(toStd(section.objectsLinkText), c.link) << c.text;
        EXPECT_EQ(section.srcIncremental, c.split) << c.text;
        (void)p;
    }
    // Left behind by the second row: the configured name, a dot and TARGET. The script has one
    // object per line, with blanks escaped as in the makefile.
    EXPECT_EQ(readFile("script.app"), "a\\ b.o\nc.o\n");
    EXPECT_EQ(readFile("s.t"), "");

    // The script's name keeps builds and makefiles apart.
    CobbleProject *named = attach("TEMPLATE = app\nTARGET = a\nCOBBLE_LINK_OBJECT_MAX = 1\nOBJECTS_DIR = obj/\n"
                                  "COBBLE_LINK_OBJECT_SCRIPT = object_script\nTARGET = app\n"
                                  "BUILD_NAME = release\nMAKEFILE = Makefile.Release\n");
    // The list is set after attach, so the backslashes, quotes and tab reach the script writer
    // exactly as written here. Two objects against a limit of 1 make sure that a script is used.
    named->values(ProVarName("OBJECTS")) = ProStringList({ ProString("C:\\dir\\x 'y' \"q\".o"), ProString("t\tu.o") });
    // Writing the script does not create OBJECTS_DIR, as the failing call at the end shows, so the
    // directory has to exist first.
    std::filesystem::create_directories(at("obj"));
    ZvByteArray out;
    ZvTextStream t(&out, ZvIODevice::WriteOnly);
    EXPECT_EQ(toStd(last->writeObjectsSection(t, false).objectsLinkText), "@obj/object_script.app.release.Makefile.Release");
    // Backslashes of the path become slashes first, and then blanks, tabs and quotes get a
    // backslash in front. The other order would turn the escaping backslashes into slashes too.
    EXPECT_EQ(readFile("obj/object_script.app.release.Makefile.Release"), "C:/dir/x\\ \\'y\\'\\ \\\"q\\\".o\nt\\\tu.o\n");
    // Checked while writes still succeed, so that the failure at the end can be put down to the
    // missing directory.
    EXPECT_FALSE(last->failed());
    // A second write replaces the first.
    EXPECT_TRUE(last->writeObjectScript(qs("obj/again"), ProStringList({ ProString("one.o"), ProString("two.o") })));
    // The second list is shorter on purpose: if the file were added to or not cut off, one.o or
    // two.o would still be in it.
    EXPECT_TRUE(last->writeObjectScript(qs("obj/again"), ProStringList({ ProString("three.o") })));
    EXPECT_EQ(readFile("obj/again"), "three.o\n");
    // A script that cannot be written fails the generator.
    std::filesystem::remove_all(at("obj"));
    testing::internal::CaptureStderr();
    // The same project and stream as before; the missing obj directory is the one thing that
    // changed. The error is both printed and kept in failed(), so a caller can notice it after the
    // section has been written.
    last->writeObjectsSection(t, false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot write object script"), std::string::npos);
    EXPECT_TRUE(last->failed());
}

} // namespace
