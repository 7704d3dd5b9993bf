// Bundle rules as golden text: PkgInfo, resource file, Info.plist with its
// sed arguments and identifier, icon, data files and version links.
#include "../installtest.h"
#include "testpaths.h"

namespace {

using installtest::InstallGenerator;
using installtest::InstallTest;
using installtest::qs;
using installtest::toStd;

// Each test writes a project as text, has the generator turn it into bundle rules and compares the
// result with golden text. Paths pass through anonymized() on both sides, so the expected strings
// do not depend on where the test directory lies.
class BundleRules : public InstallTest
{
protected:
    // Attaches the project text first, so the generator reads these variables and not those of an
    // earlier call. A test may call this several times; each call returns only the rules of its
    // own project, as out starts empty.
    std::string bundle(const std::string &text)
    {
        InstallGenerator &g = attach(text);
        ZvString out;
        {
            // The inner block ends the stream's life before out is read, so the text is complete
            // even if the stream buffers what it is given.
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            g.writeBundleRules(t);
        }
        return anonymized(toStd(out));
    }
    // Reads the variable as the generator left it, so it is meaningful only after bundle() and
    // shows the project attached last. Values are joined with "|", which makes both their order
    // and their number part of the comparison; an unset variable gives an empty string.
    std::string listed(const char *variable)
    {
        return anonymized(toStd(generator->project()->lookupValues(ProVarName(variable)).join(ZvChar(u'|'))));
    }
};

TEST_F(BundleRules, ApplicationBundle)
{
    makeFile("app.icns");
    // The type info is six characters long on purpose: only the first four are used, so "abcdef"
    // becomes "APPLabcd" in PkgInfo and "abcd" in the sed arguments. The short version 1.2 leaves
    // out the patch number that VERSION carries.
    const std::string text = bundle("TEMPLATE = app\nCOBBLE_BUNDLE = App.app\nVERSION = 1.2.3\nVER_MAJ = 1\nVER_MIN = 2\n"
                                    "VER_PAT = 3\nCOBBLE_PKGINFO = App.app/Contents/PkgInfo\nCOBBLE_PKGINFO_TYPEINFO = abcdef\n"
                                    "COBBLE_BUNDLE_RESOURCE_FILE = App.app/Contents/Resources/empty.lproj\n"
                                    "COBBLE_ORIG_TARGET = App\nICON = app.icns\nCOBBLE_MACOSX_DEPLOYMENT_TARGET = 10.13\n");
    // Known only once bundle() has attached a project. With no COBBLE_INFO_PLIST set, the template
    // is Info.plist.app from this directory.
    const std::string spec = toStd(generator->specDirectory());
    const std::string mk = "@$(CHK_DIR_EXISTS) ";
    // The dollar signs are escaped for three readers. The C++ text \\$${X} is \$${X} in the
    // makefile, make hands the shell \${X}, and inside double quotes the shell gives sed the
    // literal ${X}. Deployment targets that the project does not set are still replaced, by
    // nothing. The comparison is exact, so the type info pair that comes twice has to stay twice.
    EXPECT_EQ(text,
              "App.app/Contents/PkgInfo: \n\t" + mk + "App.app/Contents || $(MKDIR) App.app/Contents\n"
              "\t@$(DEL_FILE) App.app/Contents/PkgInfo\n\t@echo \"APPLabcd\" > App.app/Contents/PkgInfo\n"
              "App.app/Contents/Resources/empty.lproj: \n\t" + mk
              + "App.app/Contents/Resources || $(MKDIR) App.app/Contents/Resources\n"
              "\t@touch App.app/Contents/Resources/empty.lproj\n\t\n"
              "App.app/Contents/Info.plist: \n\t" + mk + "App.app/Contents || $(MKDIR) App.app/Contents\n"
              "\t@$(DEL_FILE) App.app/Contents/Info.plist\n"
              "\t@sed -e \"s,@SHORT_VERSION@,1.2,g\" -e \"s,\\$${COBBLE_SHORT_VERSION},1.2,g\" "
              "-e \"s,@FULL_VERSION@,1.2.3,g\" -e \"s,\\$${COBBLE_FULL_VERSION},1.2.3,g\" "
              "-e \"s,@TYPEINFO@,abcd,g\" -e \"s,\\$${COBBLE_PKGINFO_TYPEINFO},abcd,g\" "
              "-e \"s,@BUNDLEIDENTIFIER@,org.vela.App,g\" -e \"s,\\$${PRODUCT_BUNDLE_IDENTIFIER},org.vela.App,g\" "
              "-e \"s,\\$${MACOSX_DEPLOYMENT_TARGET},10.13,g\" -e \"s,\\$${IPHONEOS_DEPLOYMENT_TARGET},,g\" "
              "-e \"s,\\$${TVOS_DEPLOYMENT_TARGET},,g\" -e \"s,\\$${WATCHOS_DEPLOYMENT_TARGET},,g\" "
              "-e \"s,@ICON@,app.icns,g\" -e \"s,\\$${ASSETCATALOG_COMPILER_APPICON_NAME},app.icns,g\" "
              "-e \"s,@EXECUTABLE@,App,g\" -e \"s,@LIBRARY@,App,g\" -e \"s,\\$${EXECUTABLE_NAME},App,g\" "
              "-e \"s,@TYPEINFO@,abcd,g\" -e \"s,\\$${COBBLE_PKGINFO_TYPEINFO},abcd,g\" "
              + testpaths::blanksEscaped(anonymized(spec)) + "/Info.plist.app >App.app/Contents/Info.plist\n"
              "App.app/Contents/Resources/app.icns: app.icns\n\t" + mk
              + "App.app/Contents/Resources/ || $(MKDIR) App.app/Contents/Resources/\n"
              "\t@$(DEL_FILE) App.app/Contents/Resources/app.icns\n"
              "\t@$(COPY_FILE) app.icns App.app/Contents/Resources/app.icns\n");
    // Every target written above, in the order of its rules. The same list has to reach ALL_DEPS.
    const char *files = "App.app/Contents/PkgInfo|App.app/Contents/Resources/empty.lproj|App.app/Contents/Info.plist|"
                        "App.app/Contents/Resources/app.icns";
    EXPECT_EQ(listed("COBBLE_BUNDLED_FILES"), files);
    EXPECT_EQ(listed("ALL_DEPS"), files);
}

TEST_F(BundleRules, Identifier)
{
    const std::string text = bundle("TEMPLATE = app\nCOBBLE_BUNDLE = \"My App.app\"\nCOBBLE_TARGET_BUNDLE_PREFIX = a.b.\n"
                                    "COBBLE_PLUGIN_BUNDLE_NAME = plug\nCOBBLE_ORIG_TARGET = app\n");
    // The .app ending is dropped, the blank becomes a dash, and the prefix's own final dot is not
    // doubled: "a.b." and "My App.app" give a.b.My-App.
    EXPECT_NE(text.find("-e \"s,@BUNDLEIDENTIFIER@,a.b.My-App,g\" "), std::string::npos) << text;
    EXPECT_NE(text.find("-e \"s,@EXECUTABLE@,app,g\" -e \"s,@LIBRARY@,plug,g\" -e \"s,\\$${EXECUTABLE_NAME},app,g\" "),
              std::string::npos)
            << text;
    EXPECT_EQ(text.find("TYPEINFO@,????"), text.find("TYPEINFO@,"));
    // The other side of the same choices: a prefix without a final dot gets one, an ending other
    // than .app stays in the identifier, and for a plugin the executable name is the plugin bundle
    // name, where the application above kept its own target.
    const std::string plugin = bundle("TEMPLATE = lib\nCONFIG += plugin\nCOBBLE_BUNDLE = P.plugin\n"
                                      "COBBLE_TARGET_BUNDLE_PREFIX = x\nCOBBLE_PLUGIN_BUNDLE_NAME = plug\n"
                                      "COBBLE_ORIG_TARGET = p\n");
    EXPECT_NE(plugin.find("s,@BUNDLEIDENTIFIER@,x.P.plugin,g"), std::string::npos) << plugin;
    EXPECT_NE(plugin.find("-e \"s,\\$${EXECUTABLE_NAME},plug,g\" "), std::string::npos) << plugin;
}

TEST_F(BundleRules, FrameworkWithDataAndLinks)
{
    // The data entries have to exist as what they are: the file is copied with COPY_FILE, the
    // directory with COPY_DIR after a recursive delete.
    makeDir("img");
    makeFile("img/a.png");
    makeDir("docs");
    // my.plist does not exist yet, so no Info.plist rule may appear. The same project is run again
    // below once the file is there.
    const std::string text = bundle("TEMPLATE = lib\nCONFIG += lib_bundle\nCOBBLE_BUNDLE = F.framework\nDESTDIR = out/\n"
                                    "COBBLE_FRAMEWORK_VERSION = 5\nCOBBLE_ORIG_TARGET = F\nCOBBLE_INFO_PLIST = my.plist\n"
                                    "COBBLE_BUNDLE_DATA = d\nd.files = img/a.png docs\nd.path = Resources/img\n"
                                    "d.version = Versions\n");
    EXPECT_EQ(text.find("Info.plist"), std::string::npos) << text;
    makeFile("my.plist");
    const std::string mk = "@$(CHK_DIR_EXISTS) ";
    // The data path is built from DESTDIR, the bundle, Versions/5 and d.path, and the source's own
    // directory is dropped: img/a.png lands in Resources/img/a.png. Two links make the version
    // reachable: Resources points through Versions/Current, and Current points to 5. Current
    // depends on the makefile, so it is made again when the makefile changes.
    EXPECT_EQ(bundle("TEMPLATE = lib\nCONFIG += lib_bundle\nCOBBLE_BUNDLE = F.framework\nDESTDIR = out/\n"
                     "COBBLE_FRAMEWORK_VERSION = 5\nCOBBLE_ORIG_TARGET = F\nCOBBLE_INFO_PLIST = my.plist\n"
                     "COBBLE_BUNDLE_DATA = d\nd.files = img/a.png docs\nd.path = Resources/img\nd.version = Versions\n"),
              "out/F.framework/Versions/5/Resources/Info.plist: \n\t" + mk
              + "out/F.framework/Versions/5/Resources || $(MKDIR) out/F.framework/Versions/5/Resources\n"
              "\t@$(DEL_FILE) out/F.framework/Versions/5/Resources/Info.plist\n"
              "\t@sed -e \"s,@TYPEINFO@,????,g\" -e \"s,\\$${COBBLE_PKGINFO_TYPEINFO},????,g\" "
              "-e \"s,@BUNDLEIDENTIFIER@,org.vela.F,g\" -e \"s,\\$${PRODUCT_BUNDLE_IDENTIFIER},org.vela.F,g\" "
              "-e \"s,\\$${MACOSX_DEPLOYMENT_TARGET},,g\" -e \"s,\\$${IPHONEOS_DEPLOYMENT_TARGET},,g\" "
              "-e \"s,\\$${TVOS_DEPLOYMENT_TARGET},,g\" -e \"s,\\$${WATCHOS_DEPLOYMENT_TARGET},,g\" "
              "-e \"s,@LIBRARY@,F,g\" -e \"s,\\$${EXECUTABLE_NAME},F,g\" -e \"s,@TYPEINFO@,????,g\" "
              "-e \"s,\\$${COBBLE_PKGINFO_TYPEINFO},????,g\" my.plist >out/F.framework/Versions/5/Resources/Info.plist\n"
              "out/F.framework/Versions/5/Resources/img/a.png: img/a.png\n\t" + mk
              + "out/F.framework/Versions/5/Resources/img || $(MKDIR) out/F.framework/Versions/5/Resources/img\n"
              "\t@$(DEL_FILE) out/F.framework/Versions/5/Resources/img/a.png\n"
              "\t@$(COPY_FILE) img/a.png out/F.framework/Versions/5/Resources/img/a.png\n"
              "out/F.framework/Versions/5/Resources/img/docs: docs\n\t" + mk
              + "out/F.framework/Versions/5/Resources/img || $(MKDIR) out/F.framework/Versions/5/Resources/img\n"
              "\t@$(DEL_FILE) -r out/F.framework/Versions/5/Resources/img/docs\n"
              "\t@$(COPY_DIR) docs out/F.framework/Versions/5/Resources/img/docs\n"
              "out/F.framework/Resources:\n\t" + mk + "out/F.framework/ || $(MKDIR) out/F.framework/\n"
              "\t@$(SYMLINK) Versions/Current/Resources out/F.framework/\n"
              "out/F.framework/Versions/Current: $(MAKEFILE)\n\t" + mk
              + "out/F.framework/Versions || $(MKDIR) out/F.framework/Versions\n"
              "\t@-$(DEL_FILE) out/F.framework/Versions/Current\n"
              "\t@$(SYMLINK) 5 out/F.framework/Versions/Current\n");
}

TEST_F(BundleRules, ShallowNoPlistAndMissingTemplate)
{
    // A shallow bundle has no version directories: Info.plist lies directly in the framework, no
    // links are made, and d.version has no effect on where the data goes.
    const std::string shallow = bundle("TEMPLATE = lib\nCONFIG += lib_bundle shallow_bundle\nCOBBLE_BUNDLE = F.framework\n"
                                       "COBBLE_BUNDLE_DATA = d\nd.files = x\nd.path = R\nd.version = Versions\n");
    EXPECT_EQ(shallow.find("F.framework/Info.plist: \n\t@$(CHK_DIR_EXISTS) F.framework ||"), 0u) << shallow;
    EXPECT_EQ(shallow.find("SYMLINK"), std::string::npos) << shallow;
    EXPECT_NE(shallow.find("F.framework/R/x: "), std::string::npos) << shallow;

    // Neither project may produce any rule: no_plist drops the icon along with the plist, and
    // without COBBLE_BUNDLE there is nothing to build into.
    EXPECT_EQ(bundle("TEMPLATE = app\nCONFIG += no_plist\nCOBBLE_BUNDLE = A.app\nICON = i.icns\n"), "");
    EXPECT_EQ(bundle("TEMPLATE = app\n"), "");

    // Capturing has to start before bundle() runs, since the warning is printed while the rules
    // are written.
    testing::internal::CaptureStderr();
    EXPECT_EQ(bundle("TEMPLATE = app\nCOBBLE_BUNDLE = A.app\nCOBBLE_INFO_PLIST = none.plist\nICON = i.icns\n"), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                      "WARNING: Could not resolve Info.plist: 'none.plist'. Check if COBBLE_INFO_PLIST points to a valid file."),
              std::string::npos);
    // The icon's rule is skipped together with the plist's, so it must not be listed as a bundled
    // file either.
    EXPECT_EQ(listed("COBBLE_BUNDLED_FILES"), "");
}

} // namespace
