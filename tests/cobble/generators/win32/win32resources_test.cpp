// The generated resource script, its compile rule and the default install
// commands.
#include "win32test.h"

#include <sys/stat.h>
#include <unistd.h>

using generatortest::qs;
using generatortest::toStd;

namespace {

class Win32Resources : public win32test::Win32Test
{
protected:
    // The script is named after TARGET, without the version: "core" with VERSION 2.1 still gives
    // core_resource.rc.
    std::string script(const std::string &target) { return filetest::readFile(at(target + "_resource.rc")); }
};

// The full text expected for the library "core" with VERSION 2.1. The version is filled up to four
// parts, the major number goes into the file name (core2.dll), and the product name falls back to
// the target. In the block name "040904b0" the first half is the language 0x0409 and the second is
// 1200 in hexadecimal, the same pair as in the Translation line.
const char *const defaultScript =
        "#include <windows.h>\n\n"
        "VS_VERSION_INFO VERSIONINFO\n"
        "\tFILEVERSION 2,1,0,0\n"
        "\tPRODUCTVERSION 2,1,0,0\n"
        "\tFILEFLAGSMASK 0x3fL\n#ifdef _DEBUG\n\tFILEFLAGS VS_FF_DEBUG\n#else\n\tFILEFLAGS 0x0L\n#endif\n"
        "\tFILEOS VOS__WINDOWS32\n"
        "\tFILETYPE VFT_DLL\n"
        "\tFILESUBTYPE 0x0L\n"
        "\tBEGIN\n\t\tBLOCK \"StringFileInfo\"\n\t\tBEGIN\n"
        "\t\t\tBLOCK \"040904b0\"\n"
        "\t\t\tBEGIN\n"
        "\t\t\t\tVALUE \"CompanyName\", \"\\0\"\n"
        "\t\t\t\tVALUE \"FileDescription\", \"\\0\"\n"
        "\t\t\t\tVALUE \"FileVersion\", \"2.1.0.0\\0\"\n"
        "\t\t\t\tVALUE \"LegalCopyright\", \"\\0\"\n"
        "\t\t\t\tVALUE \"OriginalFilename\", \"core2.dll\\0\"\n"
        "\t\t\t\tVALUE \"ProductName\", \"core\\0\"\n"
        "\t\t\t\tVALUE \"ProductVersion\", \"2.1.0.0\\0\"\n"
        "\t\t\tEND\n\t\tEND\n\t\tBLOCK \"VarFileInfo\"\n\t\tBEGIN\n"
        "\t\t\tVALUE \"Translation\", 0x0409, 1200\n"
        "\t\tEND\n\tEND\n/* End of Version info */\n\n";

TEST_F(Win32Resources, SharedLibraryScript)
{
    CobbleProject *p = attach("TEMPLATE = lib\nCONFIG += shared\nTARGET = core\nVERSION = 2.1\nOBJECTS_DIR = obj\n"
                              "COBBLE_EXT_RES = .res\n");
    EXPECT_EQ(script("core"), defaultScript);
    EXPECT_EQ(vals(p, "RC_FILE"), at("core_resource.rc"));
    // The compiled resource goes to OBJECTS_DIR, while the script itself stays in the output
    // directory.
    EXPECT_EQ(vals(p, "RES_FILE"), "obj\\core_resource.res");
    // As a dependency of the target, the compiled resource is brought up to date before the link.
    EXPECT_EQ(vals(p, "POST_TARGETDEPS"), "obj\\core_resource.res");
    EXPECT_NE(vals(p, "CLEAN_FILES").find("obj\\core_resource.res"), std::string::npos);

    const std::string rule = written([this](ZvTextStream &t) { last->writeResourceRules(t); });
    // COBBLE_RC is not set in this project, so the command is empty and just the blank after it
    // remains. The rule names the script relative to the build directory, although RC_FILE holds
    // the full path.
    EXPECT_EQ(rule, "obj\\core_resource.res: core_resource.rc\n\t $(DEFINES) -fo obj\\core_resource.res core_resource.rc\n\n");

    // Unchanged settings leave the file alone, time stamp and all.
    struct stat before;
    ASSERT_EQ(::stat(at("core_resource.rc").c_str(), &before), 0);
    ::chmod(at("core_resource.rc").c_str(), 0444);
    // The file is read-only by now, and COBBLE_EXT_RES is left out because it does not enter the
    // script's text.
    attach("TEMPLATE = lib\nCONFIG += shared\nTARGET = core\nVERSION = 2.1\nOBJECTS_DIR = obj\n");
    // -1 is the value before any failure is reported; the failure cases below see 1.
    EXPECT_EQ(exitStatus(), -1);
    struct stat after;
    ASSERT_EQ(::stat(at("core_resource.rc").c_str(), &after), 0);
    // A new file put in the old one's place would show as another inode, and a rewrite in place as
    // another time stamp.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

TEST_F(Win32Resources, ScriptSettings)
{
    // Empty files will do, as this test reads the script as text and does not compile it.
    makeFile("a.ico", "");
    makeFile("b b.ico", "");
    // After C++ escaping the project file holds \"hi\", whose backslashes keep the quotes as part
    // of the value. The plain quotes around "b b.ico" only hold the name together as one list
    // item.
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = tool\nRC_ICONS = a.ico \"b b.ico\"\nRC_LANG = 0x0407\n"
                              "RC_CODEPAGE = 65001\nCOBBLE_TARGET_DESCRIPTION = Say \\\"hi\\\"\n"
                              "COBBLE_TARGET_COMPANY = Two words\nCOBBLE_MANIFEST = app.manifest\nVERSION = 1.2.3.4.5\n");
    const std::string text = script("tool");
    std::string abs = at("");
    // Paths in the script stand inside strings, where a backslash is written twice. Each "/" grows
    // to two characters, so the search goes on two further: in "/t/" the slash at 0 is replaced
    // and the next one is found at 3. The index hides the fixture's at() within the loop, which is
    // why the root path is fetched before it.
    for (size_t at = abs.find('/'); at != std::string::npos; at = abs.find('/', at + 2))
        abs.replace(at, 1, "\\\\");
    EXPECT_NE(text.find("IDI_ICON1\tICON\tDISCARDABLE\t\"" + abs + "a.ico\"\nIDI_ICON2\tICON\tDISCARDABLE\t\"" + abs +
                        "b b.ico\"\n\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"" + abs + "app.manifest\"\n"),
              std::string::npos)
            << text;
    // The resource compiler takes four parts at the most.
    EXPECT_NE(text.find("\tFILEVERSION 1,2,3,4\n"), std::string::npos);
    EXPECT_NE(text.find("\tFILETYPE VFT_APP\n"), std::string::npos);
    // 65001 is 0xfde9, so language and code page give "0407fde9". The Translation line must carry
    // the same pair, there with the code page in decimal.
    EXPECT_NE(text.find("BLOCK \"0407fde9\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"Translation\", 0x0407, 65001\n"), std::string::npos);
    // A double quote of the text is doubled, so the string does not end there.
    EXPECT_NE(text.find("VALUE \"FileDescription\", \"Say \"\"hi\"\"\\0\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("VALUE \"CompanyName\", \"Two words\\0\"\n"), std::string::npos);
    // An application's file name carries no major version, unlike core2.dll above.
    EXPECT_NE(text.find("VALUE \"OriginalFilename\", \"tool.exe\\0\"\n"), std::string::npos);
    EXPECT_EQ(vals(p, "RC_FILE"), at("tool_resource.rc"));

    // "german" is not a number, so the language falls back to 0x0409, and the one-part version is
    // filled up with zeros.
    attach("TEMPLATE = app\nTARGET = t2\nVERSION = 1\nRC_LANG = german\n");
    EXPECT_NE(script("t2").find("BLOCK \"040904b0\"\n"), std::string::npos);
    EXPECT_NE(script("t2").find("\tFILEVERSION 1,0,0,0\n"), std::string::npos);
}

TEST_F(Win32Resources, WhenAScriptIsWritten)
{
    CobbleProject *p = attach("TEMPLATE = lib\nCONFIG += staticlib\nCONFIG -= shared\nTARGET = st\nVERSION = 1.0\n");
    EXPECT_FALSE(std::filesystem::exists(at("st_resource.rc")));
    EXPECT_EQ(vals(p, "RC_FILE"), "");
    p = attach("TEMPLATE = lib\nCONFIG += staticlib\nCONFIG -= shared\nTARGET = st\nVERSION = 1.0\n"
               "COBBLE_WRITE_DEFAULT_RC = 1\n");
    EXPECT_TRUE(std::filesystem::exists(at("st_resource.rc")));
    // The variable asks for the file alone: RC_FILE stays empty, so the script is written but not
    // taken into the build.
    EXPECT_EQ(vals(p, "RC_FILE"), "");
    p = attach("TEMPLATE = app\nTARGET = ng\nVERSION = 1.0\nCONFIG += no_generated_target_info\n");
    EXPECT_FALSE(std::filesystem::exists(at("ng_resource.rc")));
    // With this mode even a given RC_FILE leads to no RES_FILE.
    Option::mode = Option::ModeNothing;
    p = attach("TEMPLATE = app\nTARGET = none\nVERSION = 1.0\nRC_FILE = x.rc\n");
    EXPECT_FALSE(std::filesystem::exists(at("none_resource.rc")));
    EXPECT_EQ(vals(p, "RES_FILE"), "");
    // The mode is global and must be put back for later tests. The checks above are EXPECT, not
    // ASSERT, so a failed one still reaches this line.
    Option::mode = Option::ModeGenerateMakefile;
}

TEST_F(Win32Resources, GivenScriptAndRule)
{
    CobbleProject *p = attach("TEMPLATE = lib\nCONFIG += staticlib\nTARGET = st\nDESTDIR = out\nRC_FILE = res/my.rc\n"
                              "RC_DEFINES = A B\nRC_INCLUDEPATH = inc \"my inc\"\nCOBBLE_RC = rc /nologo\n"
                              "CONFIG += debug\n");
    // Only the base name of the script is kept: res/ is dropped and the result goes to DESTDIR.
    EXPECT_EQ(vals(p, "RES_FILE"), "out\\my.res");
    const std::string rule = written([this](ZvTextStream &t) { last->writeResourceRules(t); });
    // RC_DEFINES takes the place of $(DEFINES), and -D_DEBUG comes from the debug configuration.
    // Of the include paths, just the one with a space is quoted.
    EXPECT_EQ(rule, "out\\my.res: res\\my.rc\n\trc /nologo -D_DEBUG -DA -DB /i inc /i \"my inc\" -fo out\\my.res "
                    "res\\my.rc\n\n");
}

TEST_F(Win32Resources, Failures)
{
    testing::internal::CaptureStderr();
    attach("TEMPLATE = app\nTARGET = both\nRC_FILE = a.rc\nRES_FILE = a.res\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Both rc and res file specified.\nPlease specify one of them, not both.");
    EXPECT_EQ(exitStatus(), 1);

    // A script that cannot be replaced: the old one stays, status 1.
    makeDir("ro");
    makeFile("ro/locked_resource.rc", "old\n");
    // Root may write in spite of the permission bits, so the failure would not occur with its
    // rights.
    runWithoutRootRights([&] {
        ::chmod(at("ro/locked_resource.rc").c_str(), 0444);
        ::chmod(at("ro").c_str(), 0555);
        // The case before left 1 here; without the reset the check below would pass even if
        // nothing failed.
        exitStatus() = -1;
        testing::internal::CaptureStderr();
        // OUT_PWD sends the script into the read-only directory. The directory is closed as well
        // as the file, so that the script can be neither rewritten nor replaced by a new file.
        attach("TEMPLATE = app\nTARGET = locked\nVERSION = 1.0\n",
               [&](CobbleProject *p) { p->values(ProVarName("OUT_PWD")) = ProStringList(ProString(qs(at("ro")))); });
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Cannot open for writing: " + at("ro/locked_resource.rc") + "\n");
        EXPECT_EQ(exitStatus(), 1);
        EXPECT_EQ(filetest::readFile(at("ro/locked_resource.rc")), "old\n");
        ::chmod(at("ro").c_str(), 0755);
    });

    makeFile("full_resource.rc", "old\n");
    // Room for the project file, not for the script.
    const bool held = filetest::runWithFileSizeLimit(600, [&] {
        exitStatus() = -1;
        testing::internal::CaptureStderr();
        attach("TEMPLATE = app\nTARGET = full\nVERSION = 1.0\n");
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string kept = filetest::readFile(at("full_resource.rc"));
        // Just a bool leaves this function, so the details are printed here while they are still
        // known.
        if (exitStatus() != 1 || kept != "old\n")
            fprintf(stderr, "status %d, file %s, error %s\n", exitStatus(), kept.c_str(), err.c_str());
        return exitStatus() == 1 && kept == "old\n";
    });
    EXPECT_TRUE(held);
}

TEST_F(Win32Resources, InstallCommands)
{
    // The copies fail the run when they fail; the file names the target
    // itself, as $(TARGET) is quoted already.
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = tool\ntarget.path = /apps\n", {}, "/");
    EXPECT_EQ(toStd(last->targetInstallCommands(qs("target"))),
              "$(INSTALL_FILE) $(DESTDIR_TARGET) $(INSTALL_ROOT)/apps/tool.exe");
    // The leading "-" lets an uninstall go on when the file is already gone.
    EXPECT_EQ(vals(p, "target.uninstall"), "-$(DEL_FILE) $(INSTALL_ROOT)/apps/tool.exe");
    EXPECT_EQ(toStd(last->targetInstallCommands(qs("dlltarget"))), "");
    EXPECT_EQ(toStd(last->targetInstallCommands(qs("docs"))), "");

    // "no_dll" drops the copy of the target itself and leaves the extra files. The readme is
    // installed under its base name, and the slash at the end of the path is not doubled.
    p = attach("TEMPLATE = app\nTARGET = tool\ntarget.path = /apps/\ntarget.CONFIG = no_dll\n"
               "target.targets = extra/readme.txt\n",
               {}, "/");
    EXPECT_EQ(toStd(last->targetInstallCommands(qs("target"))),
              "$(ZVINSTALL) extra/readme.txt $(INSTALL_ROOT)/apps/readme.txt");

    p = attach("TEMPLATE = lib\nCONFIG += shared\nTARGET = core\ntarget.path = /opt/lib\ndlltarget.path = /opt/bin\n"
               "dlltarget.CONFIG = no_dll\n",
               {}, "/");
    // A shared library installs its import library first and then the DLL. The line break and tab
    // between them start a new command in the makefile. Without a VERSION the name is core.dll,
    // with no number.
    EXPECT_EQ(toStd(last->targetInstallCommands(qs("target"))),
              "$(INSTALL_FILE) $(DESTDIR)core.lib $(INSTALL_ROOT)/opt/lib/core.lib\n\t"
              "$(INSTALL_FILE) $(DESTDIR_TARGET) $(INSTALL_ROOT)/opt/lib/core.dll");
    // The separator is a list item of its own here, hence the bars on both sides of it.
    EXPECT_EQ(vals(p, "target.uninstall"), "-$(DEL_FILE) $(INSTALL_ROOT)/opt/lib/core.lib|\n\t|"
                                           "-$(DEL_FILE) $(INSTALL_ROOT)/opt/lib/core.dll");
    // "no_dll" does not hold for the set "dlltarget".
    EXPECT_EQ(toStd(last->targetInstallCommands(qs("dlltarget"))),
              "$(INSTALL_FILE) $(DESTDIR_TARGET) $(INSTALL_ROOT)/opt/bin/core.dll");

    attach("TEMPLATE = aux\ntarget.path = /x\n");
    EXPECT_EQ(toStd(last->targetInstallCommands(qs("target"))), "");
}

} // namespace

namespace {

// A 1x1 icon: the directory, one entry and a 32-bit bitmap with its mask.
std::string tinyIcon()
{
    // Low byte first, as the icon format wants it; the value must fit in 16 bits. u32 builds on
    // this and writes the low half first, so 48 becomes the bytes 48, 0, 0, 0.
    auto u16 = [](std::string &s, unsigned v) { s += char(v & 0xff); s += char(v >> 8); };
    auto u32 = [&](std::string &s, unsigned v) { u16(s, v & 0xffff); u16(s, v >> 16); };
    std::string s;
    u16(s, 0); u16(s, 1); u16(s, 1);
    s += char(1); s += char(1); s += char(0); s += char(0);
    // 48 is the size of the image: a header of 40 bytes, one pixel of 4 and a mask row of 4. 22 is
    // where it starts, after the directory of 6 bytes and this entry of 16. Both must change if
    // the bitmap does.
    u16(s, 1); u16(s, 32); u32(s, 48); u32(s, 22);
    // The height is 2 for a picture one pixel high, since an icon's bitmap header counts the
    // colour rows and the mask rows together. The last 8 is the size of those two without the
    // header.
    u32(s, 40); u32(s, 1); u32(s, 2); u16(s, 1); u16(s, 32); u32(s, 0); u32(s, 8);
    u32(s, 0); u32(s, 0); u32(s, 0); u32(s, 0);
    // Stored as ff 00 00 ff, that is blue, green, red and alpha: one opaque blue pixel.
    u32(s, 0xff0000ffu);
    // A mask row is padded to 4 bytes, so even a single pixel takes a full 32-bit value.
    u32(s, 0);
    return s;
}

class Win32ResourceCompiler : public win32test::Win32Test
{
};

// The resource compiler reads every script: it compiles one with an icon
// and a manifest, and gives back the version block as written.
TEST_F(Win32ResourceCompiler, WindresReadsTheScript)
{
    const std::string windres = "x86_64-w64-mingw32-windres";
    // windres runs the C compiler as its preprocessor, which the #include and #ifdef lines of the
    // script need, so both tools must be there.
    if (!generatortest::haveTool(windres) || !generatortest::haveTool("x86_64-w64-mingw32-gcc"))
        GTEST_SKIP() << "no cross resource compiler";
    filetest::writeFile(at("app.ico"), tinyIcon());
    makeFile("app.manifest", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"/>\n");
    attach("TEMPLATE = lib\nCONFIG += shared\nTARGET = core\nVERSION = 2.1\nRC_ICONS = app.ico\n"
           "COBBLE_MANIFEST = app.manifest\nCOBBLE_TARGET_DESCRIPTION = Say \\\"hi\\\" twice\n"
           "COBBLE_TARGET_COMPANY = Vela\nCOBBLE_TARGET_COPYRIGHT = (c) 2026\nCOBBLE_TARGET_PRODUCT = Core\n",
           {}, "/");
    auto compiled = generatortest::runTool({ windres, "-i", "core_resource.rc", "-o", "core_res.o" }, root, root);
    EXPECT_EQ(compiled.status, 0);
    EXPECT_TRUE(std::filesystem::exists(at("core_res.o")));
    // Without -o the script read back goes to standard output, where the loop below searches it.
    auto back = generatortest::runTool({ windres, "-i", "core_resource.rc", "-O", "rc" }, root, root);
    ASSERT_EQ(back.status, 0);
    // These are in the spelling of windres, not of the generated script: it puts blanks after the
    // commas and writes 0x409 for 0x0409. For that reason single pieces are looked up instead of
    // comparing the whole text.
    for (const char *expected : { "FILEVERSION 2, 1, 0, 0", "PRODUCTVERSION 2, 1, 0, 0", "\"CompanyName\", \"Vela\"",
                                  "\"FileDescription\", \"Say \"\"hi\"\" twice\"", "\"FileVersion\", \"2.1.0.0\"",
                                  "\"LegalCopyright\", \"(c) 2026\"", "\"OriginalFilename\", \"core2.dll\"",
                                  "\"ProductName\", \"Core\"", "\"ProductVersion\", \"2.1.0.0\"", "0x409", "1200" }) {
        EXPECT_NE(back.out.find(expected), std::string::npos) << expected << "\n" << back.out;
    }
}

} // namespace
