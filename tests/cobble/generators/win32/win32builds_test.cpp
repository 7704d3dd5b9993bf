// Real builds with the MinGW cross tools of what a new user writes first:
// headers found through the include paths, long object lists with a
// quoted destination, and the subsystem that CONFIG asks for. Skipped
// when the cross tools are missing.
#include "win32crosstest.h"

namespace {

class Win32Builds : public win32cross::CrossTest
{
protected:
    void SetUp() override
    {
        win32cross::CrossTest::SetUp();
        if (!IsSkipped())
            writeSpec();
    }
    unixmake::Output generate(const std::string &dir, const std::string &project)
    {
        makeFile(dir + "/p.pro", project);
        return cobble(dir, "-spec " + crossSpec() + " p.pro");
    }
};

// A header found through INCLUDEPATH, and one a resource script finds
// through RC_INCLUDEPATH, are dependencies: touching either rebuilds.
TEST_F(Win32Builds, HeadersThroughIncludePathsAreDependencies)
{
    makeDir("inc d'ir é");
    makeDir("rinc");
    makeDir("app");
    makeFile("inc d'ir é/v.h", "#define V 7\n");
    makeFile("rinc/r.h", "#define TEXT \"seven\"\n");
    makeFile("app/main.cpp", "#include \"v.h\"\nint main() { return V - 7; }\n");
    makeFile("app/app.rc", "#include \"r.h\"\nSTRINGTABLE\nBEGIN\n  1 TEXT\nEND\n");
    ASSERT_EQ(generate("app", "TEMPLATE = app\nTARGET = app\nSOURCES = main.cpp\nINCLUDEPATH += \"../inc d'ir é\"\n"
                              "RC_FILE = app.rc\nRC_INCLUDEPATH += ../rinc\n")
                      .status,
              0);
    const unixmake::Output built = run("app", "make");
    ASSERT_EQ(built.status, 0) << built.text;

    const struct
    {
        const char *touched;
        const char *rebuilds;
    } cases[] = {
        { "\"../inc d'ir é/v.h\"", "-o main.o main.cpp" },
        { "../rinc/r.h", "windres -i app.rc" },
    };
    for (const auto &c : cases) {
        run("app", "sleep 1");
        const unixmake::Output again = run("app", std::string("touch ") + c.touched + " && make");
        EXPECT_EQ(again.status, 0) << again.text;
        EXPECT_NE(again.text.find(c.rebuilds), std::string::npos) << c.touched << "\n" << again.text;
    }
}

// Ten sources reach the object script; the archive's destination holds a
// blank and goes to the archiver quoted.
TEST_F(Win32Builds, ObjectScriptArchiveWithBlanks)
{
    makeDir("st");
    std::string sources;
    for (int i = 0; i < 10; ++i) {
        makeFile("st/s" + std::to_string(i) + ".cpp", "int s" + std::to_string(i) + "() { return 0; }\n");
        sources += " s" + std::to_string(i) + ".cpp";
    }
    ASSERT_EQ(generate("st", "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = st\nDESTDIR = \"out dir\"\nSOURCES ="
                                     + sources + "\n")
                      .status,
              0);
    const unixmake::Output built = run("st", "make");
    EXPECT_EQ(built.status, 0) << built.text;
    const unixmake::Output members = run("st", "x86_64-w64-mingw32-ar t 'out dir/libst.a' | wc -l");
    EXPECT_EQ(members.text, "10\n") << built.text;
}

// CONFIG chooses the subsystem of a program, console by default; the
// later of windows and console wins.
TEST_F(Win32Builds, ConfigChoosesTheSubsystem)
{
    const struct
    {
        const char *config;
        const char *subsystem;
    } cases[] = {
        { "", "(Windows CUI)" },
        { "CONFIG += windows", "(Windows GUI)" },
        { "CONFIG += console", "(Windows CUI)" },
        { "CONFIG += console windows", "(Windows GUI)" },
        { "CONFIG += windows console", "(Windows CUI)" },
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string dir = "gui" + std::to_string(n++);
        makeDir(dir);
        makeFile(dir + "/main.cpp", "#include <windows.h>\nint WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)\n"
                                    "{ return 0; }\n");
        ASSERT_EQ(generate(dir, std::string("TEMPLATE = app\nTARGET = g\nSOURCES = main.cpp\n") + c.config + "\n")
                          .status,
                  0);
        const unixmake::Output built = run(dir, "make");
        ASSERT_EQ(built.status, 0) << c.config << built.text;
        const std::string dump = run(dir, "x86_64-w64-mingw32-objdump -p g.exe | grep '^Subsystem'").text;
        EXPECT_NE(dump.find(c.subsystem), std::string::npos) << c.config << "\n" << dump;
    }
}

// Out of the source tree: a version with a suffix, a description with
// backslashes and a relative manifest reach the program, which runs.
TEST_F(Win32Builds, ResourceScriptOutOfTree)
{
    makeDir("src");
    makeDir("build");
    makeFile("src/main.cpp", "int main() { return 0; }\n");
    makeFile("src/app.manifest",
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
             "<assemblyIdentity version=\"1.0.0.0\" name=\"vela.app\" type=\"win32\"/>\n</assembly>\n");
    makeFile("src/app.pro", "TEMPLATE = app\nTARGET = app\nSOURCES = main.cpp\nVERSION = 1.2.3-rc1\n"
                            "COBBLE_TARGET_DESCRIPTION = C:\\new\\tools\nCOBBLE_MANIFEST = app.manifest\n");
    const unixmake::Output generated = cobble("build", "-spec " + crossSpec() + " ../src/app.pro");
    ASSERT_EQ(generated.status, 0) << generated.text;
    const unixmake::Output built = run("build", "make");
    ASSERT_EQ(built.status, 0) << built.text;
    const std::string strings = run("build", "strings -el app.exe").text;
    EXPECT_NE(strings.find("FileDescription\nC:\\new\\tools\n"), std::string::npos) << strings;
    EXPECT_NE(strings.find("FileVersion\n1.2.3.0\n"), std::string::npos) << strings;
    EXPECT_NE(run("build", "strings app.exe").text.find("vela.app"), std::string::npos);
    const unixmake::Output ran = underWine("build", "app.exe");
    if (ran.status != -1) {
        EXPECT_EQ(ran.status, 0) << ran.text;
    }
}

} // namespace
