// Target installation: the command table by product kind, the run-time
// path fix, the uninstall entries, and the meta files installed beside a
// library.
#include "../installtest.h"

namespace {

using installtest::InstallGenerator;
using installtest::InstallTest;
using installtest::qs;
using installtest::toStd;

// What one call of install() yields, flattened to plain strings so that a table row can hold both
// expectations as literals.
struct Installed
{
    std::string commands;
    // The uninstall values as one string with a bar between neighbouring entries. The line breaks
    // between commands are entries of their own, so two deletions read "first|\n\t|second".
    std::string uninstall;
};

// Runs a project text through the in-process generator and collects both what it returns and what
// it leaves in the project. No make is run here, and make variables such as $(TARGET) stay
// unexpanded in the results.
class TargetInstall : public InstallTest
{
protected:
    // Loads the text as a project, asks for the install commands of the given set, then reads that
    // set's ".uninstall" variable back from the project. None of the project texts here assigns
    // that variable, so what is found there is the generator's doing. The order matters: the
    // lookup has to follow targetInstallCommands().
    Installed install(const std::string &text, const char *set = "target")
    {
        InstallGenerator &g = attach(text);
        Installed result;
        result.commands = anonymized(toStd(g.targetInstallCommands(qs(set))));
        const ProStringList entries = g.project()->lookupValues(ProVarName((std::string(set) + ".uninstall").c_str()));
        // The bar makes entry boundaries visible, which a plain join would hide. The plain shared
        // library gives seven entries, four deletions and three "\n\t" separators, and so six
        // bars. An empty list leaves the string empty.
        for (int i = 0; i < entries.size(); ++i)
            result.uninstall += (i ? "|" : "") + toStd(entries.at(i).toString());
        return result;
    }
};

// Each row is a complete project with the exact recipe it must give. The first command carries no
// tab and each further one follows "\n\t". A leading "-" lets make go on when a command fails, as
// for links and stripping, while the copy of the product has none, so that a failed copy stops the
// install.
TEST_F(TargetInstall, CommandsByProduct)
{
    // The common start of most library rows. With nothing added it is the versioned shared
    // library, whose real file is joined by links for TARGET0, TARGET1 and TARGET2. Rows that
    // append to it wrap it in std::string, since two character pointers cannot be added.
    const char *lib = "TEMPLATE = lib\ntarget.path = /usr/lib\n";
    const struct
    {
        std::string text;
        const char *commands;
        // Joined in the way install() does it. Every path that the commands create has its
        // deletion here, except that a solid bundle needs just one recursive deletion for the
        // whole directory.
        const char *uninstall;
    } cases[] = {
        { lib,
          "$(ZVINSTALL_PROGRAM) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)\n"
          "\t-$(SYMLINK) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET0)\n"
          "\t-$(SYMLINK) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET1)\n"
          "\t-$(SYMLINK) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET2)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)|\n\t|-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET0)|\n\t|"
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET1)|\n\t|-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET2)" },
        { std::string(lib) + "DESTDIR = lib\nCOBBLE_HPUX_SHLIB = 1\nCOBBLE_STRIP = strip\nCOBBLE_STRIPFLAGS_LIB = -x\n",
          "$(ZVINSTALL_PROGRAM) lib/$(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)\n"
          "\t-$(STRIP) -x $(INSTALL_ROOT)/usr/lib/$(TARGET)\n"
          "\t-$(SYMLINK) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET0)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)|\n\t|-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET0)" },
        { std::string(lib) + "CONFIG += plugin\nCOBBLE_STRIP = strip\n",
          "$(ZVINSTALL_PROGRAM) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)\n\t-$(STRIP) $(INSTALL_ROOT)/usr/lib/$(TARGET)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)" },
        { std::string(lib) + "CONFIG += staticlib\nCOBBLE_STRIP = strip\nCOBBLE_RANLIB = ranlib\n",
          "$(ZVINSTALL) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)\n\t$(RANLIB) $(INSTALL_ROOT)/usr/lib/$(TARGET)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)" },
        { std::string(lib) + "CONFIG += staticlib\n", "$(ZVINSTALL) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)" },
        { "TEMPLATE = app\ntarget.path = \"/opt/my bin\"\nDESTDIR = bin/\nCOBBLE_STRIP = strip\n"
          "COBBLE_STRIPFLAGS_APP = -s\nCOBBLE_STRIPFLAGS_LIB = -x\ntarget.targets = extra/a.txt\n",
          "$(ZVINSTALL) extra/a.txt $(INSTALL_ROOT)/opt/my\\ bin/a.txt\n"
          "\t$(ZVINSTALL_PROGRAM) bin/$(COBBLE_TARGET) $(INSTALL_ROOT)/opt/my\\ bin/$(COBBLE_TARGET)\n"
          "\t-$(STRIP) -s $(INSTALL_ROOT)/opt/my\\ bin/$(COBBLE_TARGET)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/opt/my\\ bin/a.txt|\n\t|-$(DEL_FILE) $(INSTALL_ROOT)/opt/my\\ bin/$(COBBLE_TARGET)" },
        { "TEMPLATE = app\ntarget.path = /bin\nCONFIG += debug_info\nCOBBLE_STRIP = strip\n",
          "$(ZVINSTALL_PROGRAM) $(COBBLE_TARGET) $(INSTALL_ROOT)/bin/$(COBBLE_TARGET)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/bin/$(COBBLE_TARGET)" },
        // Run-time path fix: by the fixing tool, by a re-link that may not
        // fail quietly, or by a plain copy.
        { std::string(lib) + "CONFIG += unversioned_libname\ntarget.CONFIG = fix_rpath\nCOBBLE_FIX_RPATH = fixer -r\n",
          "$(ZVINSTALL_PROGRAM) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)\n"
          "\t-fixer -r $(INSTALL_ROOT)/usr/lib/$(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)" },
        { std::string(lib) + "CONFIG += unversioned_libname\ntarget.CONFIG = fix_rpath\nCOBBLE_LFLAGS_RPATH = -Wl,-rpath,\n",
          "$(LINK) $(LFLAGS) -Wl,-rpath,/usr/lib/ -o $(INSTALL_ROOT)/usr/lib/$(TARGET) $(OBJECTS) $(LIBS) $(OBJCOMP)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)" },
        { std::string(lib) + "CONFIG += unversioned_libname\ntarget.CONFIG = fix_rpath\n",
          "$(ZVINSTALL_PROGRAM) $(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)" },
        // Bundles: solid ones are copied whole, sliced ones file by file.
        { "TEMPLATE = app\ntarget.path = /Applications\nCOBBLE_BUNDLE = \"My App.app\"\nCOBBLE_BUNDLE_LOCATION = Contents/MacOS\n"
          "COBBLE_STRIP = strip\n",
          "$(DEL_FILE) -r $(INSTALL_ROOT)/Applications/My\\ App.app\n"
          "\t$(ZVINSTALL) My\\ App.app $(INSTALL_ROOT)/Applications/My\\ App.app\n"
          "\t-$(STRIP) $(INSTALL_ROOT)/Applications/My\\ App.app/Contents/MacOS/$(COBBLE_TARGET)",
          "-$(DEL_FILE) -r $(INSTALL_ROOT)/Applications/My\\ App.app" },
        { "TEMPLATE = lib\ntarget.path = /Library/Frameworks\nCOBBLE_BUNDLE = F.framework\nCOBBLE_FRAMEWORK_VERSION = 5\n"
          "CONFIG += sliced_bundle\nDESTDIR = out\nCOBBLE_BUNDLED_FILES = out/F.framework/Versions/5/Resources/Info.plist\n",
          "@$(CHK_DIR_EXISTS) \"`dirname $(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/$(TARGET)`\" || "
          "$(MKDIR) \"`dirname $(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/$(TARGET)`\"\n"
          "\t$(ZVINSTALL_PROGRAM) out/F.framework/Versions/5/$(TARGET) "
          "$(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/$(TARGET)\n"
          "\t@$(CHK_DIR_EXISTS) \"`dirname $(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/Resources/Info.plist`\" || "
          "$(MKDIR) \"`dirname $(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/Resources/Info.plist`\"\n"
          "\t-$(DEL_FILE) $(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/Resources/Info.plist\n"
          "\t$(ZVINSTALL) out/F.framework/Versions/5/Resources/Info.plist "
          "$(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/Resources/Info.plist",
          "-$(DEL_FILE) $(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/$(TARGET)|\n\t|"
          "-$(DEL_FILE) $(INSTALL_ROOT)/Library/Frameworks/F.framework/Versions/5/Resources/Info.plist" },
        // aux: only further files and meta files.
        { "TEMPLATE = aux\ntarget.path = /usr/lib\nCONFIG += create_pc\nTARGET = sub/libfoo.so\n"
          "COBBLE_PKGCONFIG_DESTDIR = pkgconfig\nCOBBLE_PKGCONFIG_INSTALL_REPLACE = r\nr.match = /b\nr.replace = /u\n",
          "@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/usr/lib/pkgconfig || $(MKDIR) $(INSTALL_ROOT)/usr/lib/pkgconfig\n"
          "\t$(SED)  -e s,/b,/u,g pkgconfig/foo.pc > $(INSTALL_ROOT)/usr/lib/pkgconfig/foo.pc",
          "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/pkgconfig/foo.pc" },
    };
    for (const auto &c : cases) {
        const Installed got = install(c.text);
        // A mismatch does not end the loop, so one run reports every failing row, and the printed
        // project text tells which row it was.
        EXPECT_EQ(got.commands, c.commands) << c.text;
        EXPECT_EQ(got.uninstall, c.uninstall) << c.text;
    }
}

// Two ways to get nothing at all: a set whose name differs from "target" only in its capital
// letter, and the right name in a subdirs project. A path is set in both, so a missing path cannot
// be the reason for the empty result.
TEST_F(TargetInstall, OnlyTheTargetSetOutsideSubdirs)
{
    // std::pair deduces const char * for both members whatever the length of the literals, which
    // gives the two elements the one type a braced list needs.
    for (const auto &[text, set] : { std::pair{ "TEMPLATE = app\ntarget.path = /bin\n", "Target" },
                                     std::pair{ "TEMPLATE = subdirs\ntarget.path = /bin\n", "target" } }) {
        const Installed got = install(text, set);
        EXPECT_EQ(got.commands, "") << text;
        EXPECT_EQ(got.uninstall, "") << text;
    }
}

// The meta files of a library, in the order prl, libtool, pkg-config, each
// rewritten by its own rules.
TEST_F(TargetInstall, MetaFilesOfALibrary)
{
    // Replacement rules are given for the libtool file alone, which shows that each kind looks up
    // its own: match x and replace y become "s,x,y,g" for libfoo.la, while the other two files are
    // copied unchanged. The pkg-config file drops the "lib" of the target and is called foo.pc.
    const Installed got = install("TEMPLATE = lib\ntarget.path = /usr/lib\nCONFIG += staticlib create_prl create_libtool "
                                  "create_pc\nDESTDIR = out\nTARGET = libfoo.a\nPRL_TARGET = libfoo\n"
                                  "COBBLE_INTERNAL_PRL_FILE = out/libfoo.prl\n"
                                  "COBBLE_LIBTOOL_INSTALL_REPLACE = l\nl.match = x\nl.replace = y\n");
    // The directory check is repeated before each meta file although all three go to the same
    // place here. Each file brings its own check, as its directory may differ: the aux row above
    // installs into a pkgconfig subdirectory.
    EXPECT_EQ(got.commands, "$(ZVINSTALL) out/$(TARGET) $(INSTALL_ROOT)/usr/lib/$(TARGET)\n"
                            "\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/usr/lib || $(MKDIR) $(INSTALL_ROOT)/usr/lib\n"
                            "\t$(INSTALL_FILE) out/libfoo.prl $(INSTALL_ROOT)/usr/lib/libfoo.prl\n"
                            "\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/usr/lib || $(MKDIR) $(INSTALL_ROOT)/usr/lib\n"
                            "\t$(SED)  -e s,x,y,g out/libfoo.la > $(INSTALL_ROOT)/usr/lib/libfoo.la\n"
                            "\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/usr/lib || $(MKDIR) $(INSTALL_ROOT)/usr/lib\n"
                            "\t$(INSTALL_FILE) out/foo.pc $(INSTALL_ROOT)/usr/lib/foo.pc");
    // The deletions follow the order of installation, the library first and then its three meta
    // files.
    EXPECT_EQ(got.uninstall, "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/$(TARGET)|\n\t|"
                             "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/libfoo.prl|\n\t|"
                             "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/libfoo.la|\n\t|"
                             "-$(DEL_FILE) $(INSTALL_ROOT)/usr/lib/foo.pc");
}

} // namespace
