// What the shipped specs write into the Windows makefiles (installs, link
// flags, quoting), and real installs through the cross variant's makefiles.
#include "win32crosstest.h"

#include <cstring>

namespace {

class Win32MakefileText : public win32dialect::DialectTest
{
protected:
    std::string makefileOf(const char *spec, const std::string &project)
    {
        const std::string dir = "p" + std::to_string(m_made++);
        std::filesystem::create_directories(at(dir));
        makeFile(dir + "/p.pro", project);
        makeFile(dir + "/a.cpp", "int f() { return 1; }\n");
        const unixmake::Output r = cobble(dir, std::string("-spec ") + spec + " p.pro");
        EXPECT_EQ(r.status, 0) << r.text;
        m_said = r.text;
        return stable(filetest::readFile(at(dir + "/Makefile")));
    }
    int m_made = 0;
    std::string m_said;
};

// A path that starts with a separator or a drive letter is absolute on a
// Windows target; the destination is made absolute once, and only a
// failed delete is tolerated.
TEST_F(Win32MakefileText, DestinationsAreAbsoluteOnceAndCopiesMayFail)
{
    const struct
    {
        const char *spec;
        const char *settings;
        const char *line;
    } cases[] = {
        { "win32-g++", "TEMPLATE = lib\ntarget.path = /lib",
          "\n\t$(INSTALL_FILE) $(DESTDIR)libfoo.a $(INSTALL_ROOT:@msyshack@%=%)\\lib\\libfoo.a\n" },
        { "win32-g++", "TEMPLATE = lib\ntarget.path = /lib",
          "\n\t$(INSTALL_FILE) $(DESTDIR_TARGET) $(INSTALL_ROOT:@msyshack@%=%)\\lib\\foo.dll\n" },
        { "win32-msvc", "TEMPLATE = lib\ntarget.path = /lib",
          "\n\t$(INSTALL_FILE) $(DESTDIR)foo.lib $(INSTALL_ROOT)\\lib\\foo.lib\n" },
        { "win32-msvc", "TEMPLATE = lib\ntarget.path = \\\\lib",
          "\n\t$(INSTALL_FILE) $(DESTDIR_TARGET) $(INSTALL_ROOT)\\lib\\foo.dll\n" },
        { "win32-msvc", "TEMPLATE = app\ntarget.path = \"C:/Program Files/App\"",
          "\n\t$(INSTALL_FILE) $(DESTDIR_TARGET) \"C:$(INSTALL_ROOT)\\Program Files\\App\\foo.exe\"\n" },
        { "win32-msvc", "TEMPLATE = app\ntarget.path = \"C:/Program Files/App\"",
          "\n\t@if not exist \"C:$(INSTALL_ROOT)\\Program Files\\App\" mkdir" },
        { "win32-g++", "TEMPLATE = app\nTARGET = \"my app\"\ntarget.path = \"/Program Files/App\"",
          "\n\t$(INSTALL_FILE) $(DESTDIR_TARGET) \"$(INSTALL_ROOT:@msyshack@%=%)\\Program Files\\App\\my app.exe\"\n" },
        { "win32-msvc", "TEMPLATE = app\ntarget.path = /bin\nheaders.files = a.cpp\nheaders.path = /opt/include\n"
                        "INSTALLS += headers",
          "\\a.cpp $(INSTALL_ROOT)\\opt\\include\\a.cpp\n" },
        { "win32-g++", "TEMPLATE = app\nTARGET = \"my app\"\ntarget.path = \"/Program Files/App\"",
          "\n\t-$(DEL_FILE) \"$(INSTALL_ROOT:@msyshack@%=%)\\Program Files\\App\\my app.exe\"" },
    };
    for (const auto &c : cases) {
        const std::string text = makefileOf(c.spec, std::string("TARGET = foo\nSOURCES = a.cpp\n") + c.settings
                                                            + "\nINSTALLS += target\n");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.spec << " " << c.settings << "\n" << text;
        // No destination below the install root names the build tree.
        for (size_t at = text.find("$(INSTALL_ROOT"); at != std::string::npos; at = text.find("$(INSTALL_ROOT", at + 1))
            EXPECT_EQ(text.substr(at, text.find('\n', at) - at).find("@ROOT@"), std::string::npos)
                    << c.spec << " " << c.settings;
        EXPECT_EQ(text.find("-$(INSTALL_FILE)"), std::string::npos) << c.spec << " " << c.settings;
    }
}

// Both specs choose the subsystem from CONFIG, console by default.
TEST_F(Win32MakefileText, ConfigChoosesTheSubsystem)
{
    const struct
    {
        const char *spec;
        const char *config;
        const char *flag;
        const char *absent;
    } cases[] = {
        { "win32-msvc", "", "/SUBSYSTEM:CONSOLE", "/SUBSYSTEM:WINDOWS" },
        { "win32-msvc", "CONFIG += windows", "/SUBSYSTEM:WINDOWS", "/SUBSYSTEM:CONSOLE" },
        { "win32-msvc", "CONFIG += windows console", "/SUBSYSTEM:CONSOLE", "/SUBSYSTEM:WINDOWS" },
        { "win32-g++", "CONFIG += windows", "-Wl,-subsystem,windows", "-Wl,-subsystem,console" },
        { "win32-g++", "", "-Wl,-subsystem,console", "-Wl,-subsystem,windows" },
    };
    for (const auto &c : cases) {
        const std::string text = makefileOf(c.spec, std::string("TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n")
                                                            + c.config + "\n");
        const size_t at = text.find("\nLFLAGS ");
        ASSERT_NE(at, std::string::npos) << text;
        const std::string lflags = text.substr(at, text.find('\n', at + 1) - at);
        EXPECT_NE(lflags.find(c.flag), std::string::npos) << c.spec << " " << c.config << lflags;
        EXPECT_EQ(lflags.find(c.absent), std::string::npos) << c.spec << " " << c.config << lflags;
    }
}

// The generated resource script takes versions the resource compiler
// reads, escapes its texts, names the manifest absolutely and only when
// the linker does not embed it.
TEST_F(Win32MakefileText, ResourceScriptVersionsTextsAndManifest)
{
    const struct
    {
        const char *spec;
        const char *settings;
        const char *line;
        const char *absent;
        bool warns;
    } cases[] = {
        { "win32-g++", "VERSION = 1.2.3", "\tFILEVERSION 1,2,3,0\n", "", false },
        { "win32-g++", "VERSION = 1.2.3-rc1", "\tFILEVERSION 1,2,3,0\n", "rc1", true },
        { "win32-g++", "VERSION = 1.2-beta.3", "\tPRODUCTVERSION 1,2,0,0\n", "beta", true },
        { "win32-g++", "VERSION = 1.2.3.4.5", "\tFILEVERSION 1,2,3,4\n", "1.2.3.4.5", true },
        { "win32-g++", "VERSION = 70000.1", "\tFILEVERSION 0,0,0,0\n", "4464", true },
        { "win32-g++", "VERSION = 1.0\nCOBBLE_TARGET_DESCRIPTION = C:\\new\\tools $x",
          "\"FileDescription\", \"C:\\\\new\\\\tools $x\\0\"\n", "", false },
        { "win32-g++", "COBBLE_MANIFEST = app.manifest", " RT_MANIFEST \"@ROOT@", "RT_MANIFEST \"app", false },
        { "win32-msvc", "COBBLE_MANIFEST = app.manifest", " RT_MANIFEST \"@ROOT@", "", false },
        { "win32-msvc", "VERSION = 1.0\nCOBBLE_MANIFEST = app.manifest\nCONFIG += embed_manifest_exe",
          "VS_VERSION_INFO", "RT_MANIFEST", false },
    };
    for (const auto &c : cases) {
        const std::string dir = "p" + std::to_string(m_made);
        const std::string text = makefileOf(c.spec, std::string("TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n")
                                                            + c.settings + "\n");
        const std::string script = stable(filetest::readFile(at(dir + "/foo_resource.rc")));
        const std::string where = std::string(c.spec) + " " + c.settings;
        EXPECT_NE(script.find(c.line), std::string::npos) << where << "\n" << script;
        if (*c.absent) {
            EXPECT_EQ(script.find(c.absent), std::string::npos) << where << "\n" << script;
        }
        EXPECT_EQ(m_said.find("WARNING: VERSION ") != std::string::npos, c.warns) << where << "\n" << m_said;
    }
}

// The NMake batch rules name the objects directory so that the compiler
// keeps its response file, and names that hold NMake's own characters are
// escaped wherever the makefile writes them.
TEST_F(Win32MakefileText, NmakeQuoting)
{
    const struct
    {
        const char *settings;
        const char *line;
        const char *absent;
    } cases[] = {
        { "OBJECTS_DIR = \"obj dir\"", " -Fo\"obj dir\\\\\" @<<\n", "dir\\\" @<<" },
        { "", " $(INCPATH) @<<\n", "-Fo" },
        { "OBJECTS_DIR = obj", " -Foobj\\ @<<\n", "-Fo @<<" },
        { "SOURCES += h$${LITERAL_HASH}sh.cpp", "h^#sh.obj", "h#sh" },
        { "SOURCES += \"d$ll.cpp\"", "d$$ll.cpp", "d$ll" },
        // Between double quotes a caret stands for itself.
        { "SOURCES += \"c^ret.cpp\"", "c^^ret.obj: c^^ret.cpp", "\"c^^ret" },
        { "SOURCES += \"c^ret.cpp\"", " \\\n\t\t\"c^ret.cpp\"", "c^ret.obj:" },
        // In a command "%%" is one "%".
        { "SOURCES += \"p%cent.cpp\"", " \\\n\t\t\"p%%cent.cpp\"", "\"p%cent.cpp\"" },
        { "SOURCES += \"p%cent.cpp\"", "\np%cent.obj: p%cent.cpp", "p%%cent.obj:" },
    };
    for (const auto &c : cases) {
        const std::string dir = "p" + std::to_string(m_made);
        makeDir(dir);
        for (const char *source : { "h#sh.cpp", "d$ll.cpp", "c^ret.cpp", "p%cent.cpp" })
            makeFile(dir + "/" + source, "int x;\n");
        const std::string text = makefileOf("win32-msvc", std::string("TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n")
                                                                + c.settings + "\n");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.settings << "\n" << text;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << c.settings << "\n" << text;
    }
}

// cmd.exe cannot carry a double quote in a name: both dialects refuse it
// and leave the old makefile; a name of other characters cmd.exe acts on
// reaches the link quoted, in place of the list make reads.
TEST_F(Win32MakefileText, NamesForTheWindowsShell)
{
    for (const char *spec : { "win32-g++", "win32-msvc" }) {
        const std::string dir = "q" + std::to_string(m_made++);
        makeDir(dir);
        makeFile(dir + "/a.cpp", "int f() { return 1; }\n");
        makeFile(dir + "/Makefile", "old\n");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = \"a\\\";touch PWN;\\\"b\"\nSOURCES = a.cpp\n");
        const unixmake::Output r = cobble(dir, std::string("-spec ") + spec + " p.pro");
        EXPECT_NE(r.status, 0) << spec << r.text;
        EXPECT_NE(r.text.find(at(dir) + "/p.pro:2: the value \"a\";touch PWN;\"b\" holds a double quote, which "
                              + at(dir) + "/Makefile cannot carry there; the file is not written\n"),
                  std::string::npos)
                << spec << r.text;
        EXPECT_EQ(filetest::readFile(at(dir + "/Makefile")), "old\n") << spec;
    }
    const std::string mingw = makefileOf("win32-g++", "TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n"
                                                      "OBJECTS_DIR = \"o&calc&x\"\n");
    EXPECT_NE(mingw.find("\n\t$(LINKER) $(LFLAGS) -o $(DESTDIR_TARGET) \"o&calc&x\\a.o\"  $(LIBS)\n"),
              std::string::npos)
            << mingw;
    const std::string nmake = makefileOf("win32-msvc", "TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n"
                                                       "OBJECTS_DIR = \"o&calc&x\"\n");
    EXPECT_NE(nmake.find("/OUT:$(DESTDIR_TARGET) @<<\n\"o&calc&x\\a.obj\"\n"), std::string::npos) << nmake;
}

// What a user sees besides the build: the archive of dist named as the
// target is, and two sources that would make one object are named.
TEST_F(Win32MakefileText, DistNameAndSharedObjectNames)
{
    const struct
    {
        const char *settings;
        const char *line;
        const char *said;
    } cases[] = {
        { "TARGET = \"my app\"", "\n\t$(ZIP) \"my app.zip\" $(SOURCES)", "" },
        { "SOURCES += sub/a.cpp", "", "a.cpp conflicts with sub\\a.cpp" },
        { "SOURCES += sub/b.cpp sub2/b.c", "", "sub\\b.cpp conflicts with sub2\\b.c" },
    };
    for (const auto &c : cases) {
        const std::string dir = "p" + std::to_string(m_made);
        for (const char *source : { "sub/a.cpp", "sub/b.cpp", "sub2/b.c" }) {
            std::filesystem::create_directories(std::filesystem::path(at(dir + "/" + source)).parent_path());
            makeFile(dir + "/" + source, "int x;\n");
        }
        const std::string text = makefileOf("win32-g++", std::string("TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n")
                                                               + c.settings + "\n");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.settings << "\n" << text;
        if (*c.said) {
            EXPECT_NE(m_said.find(std::string("WARNING: ") + c.said), std::string::npos) << c.settings << m_said;
        } else {
            EXPECT_EQ(m_said, "") << c.settings;
        }
    }
}

// The image version of an NMake link takes the leading numbers of
// VERSION only, as the linker rejects anything else.
TEST_F(Win32MakefileText, NmakeImageVersionIsNumeric)
{
    const struct
    {
        const char *version;
        const char *lflag;
    } cases[] = {
        { "1.2.3", " /VERSION:1.2" },
        { "1.2-beta.3", " /VERSION:1.2\n" },
        { "1.2.3-rc1", " /VERSION:1.2\n" },
        { "7rc", " /VERSION:7\n" },
        { "beta", "" },
    };
    for (const auto &c : cases) {
        const std::string text = makefileOf("win32-msvc", std::string("TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n"
                                                                      "VERSION = ")
                                                                  + c.version + "\n");
        const size_t at = text.find("\nLFLAGS ");
        ASSERT_NE(at, std::string::npos) << text;
        const std::string lflags = text.substr(at, text.find('\n', at + 1) - at + 1);
        if (*c.lflag) {
            EXPECT_NE(lflags.find(c.lflag), std::string::npos) << c.version << lflags;
        } else {
            EXPECT_EQ(lflags.find("/VERSION:"), std::string::npos) << c.version << lflags;
        }
    }
}

// NMake reads a ";" on a dependency line as the start of its command, and
// GNU make expands a lone "$" in any line of the MinGW makefile: the names
// carry both through.
TEST_F(Win32MakefileText, SemicolonsAndDollarsInNames)
{
    const struct
    {
        const char *spec;
        const char *line;
        const char *absent;
    } cases[] = {
        { "win32-msvc", "\nmain.obj: \"s;x\\main.cpp\"", "main.obj: s;x" },
        { "win32-msvc", "\n{\"s;x\"}.cpp{}.obj::\n", "{s;x}" },
        { "win32-g++", " -Ii$$x ", " -Ii$x " },
        { "win32-g++", "\n\t\t\"s;x\\b$$x.cpp\"", "s;x\\b$x" },
        { "win32-g++", "\n\t$(CXX) -c $(CXXFLAGS) $(INCPATH) -o main.o \"s;x\\main.cpp\"\n", "o main.o s;x" },
    };
    for (const auto &c : cases) {
        const std::string dir = "p" + std::to_string(m_made);
        makeDir(dir);
        makeDir(dir + "/s;x");
        for (const char *source : { "s;x/main.cpp", "s;x/b$x.cpp" })
            makeFile(dir + "/" + source, "int x;\n");
        const std::string text = makefileOf(c.spec, "TEMPLATE = app\nTARGET = foo\nSOURCES = \"s;x/main.cpp\" "
                                                    "\"s;x/b$x.cpp\"\nINCLUDEPATH += \"i$x\"\n");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.spec << " " << c.line << "\n" << text;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << c.spec << " " << c.absent << "\n" << text;
    }
}

// Every assignment of the MinGW makefiles as GNU make reads it back: a "#"
// of a value is no comment, a closing backslash continues no line, with
// the shipped spec (cmd.exe quoting) and the cross variant (sh quoting).
TEST_F(Win32MakefileText, MingwAssignmentsKeepHashesAndClosingBackslashes)
{
    makeDir("mkspecs");
    makeDir("mkspecs/win32-cross");
    makeFile("mkspecs/win32-cross/cobble.conf", win32cross::crossSpecText(COBBLE_DATA_DIR));
    const struct
    {
        const char *settings;
        const char *variable;
        const char *value; // a part of the value make expands
    } cases[] = {
        { "DEFINES += \"D=1$${LITERAL_HASH}2\" E=3", "DEFINES", "-DD=1#2 -DE=3" },
        { "DEFINES += \"A=b\\\\\"", "DEFINES", "-DA=b\\]" },
        // The line after a closing backslash is still its own.
        { "DEFINES += \"A=b\\\\\"", "CFLAGS", "-DA=b\\]" },
        { "DEFINES += \"A=b\\\\\\\\\"", "DEFINES", "-DA=b\\\\]" },
        { "LIBS += \"-Lz$${LITERAL_HASH}q\" -lm", "LIBS", "-Lz#q -lm" },
        { "LIBS_PRIVATE += \"-Ly$${LITERAL_HASH}r\" -lk", "LIBS", "-Ly#r -lk" },
        { "COBBLE_CXXFLAGS += \"-DC=x$${LITERAL_HASH}y\" -DF=1", "CXXFLAGS", "-DC=x#y -DF=1" },
        { "COBBLE_CFLAGS += \"-DC=x\\\\$${LITERAL_HASH}y\"", "CFLAGS", "-DC=x\\#y" },
        { "COBBLE_LFLAGS += \"-Wl,x$${LITERAL_HASH}y\" -Wl,z", "LFLAGS", "[-Wl,x#y -Wl,z" },
        { "DEF_FILE = \"d$${LITERAL_HASH}f.def\"", "LFLAGS", "-Wl,d#f.def]" },
        { "DEF_FILE = \"d$${LITERAL_HASH}f.def\"", "DEF_FILE", "[d#f.def]" },
        { "RC_FILE = \"r$${LITERAL_HASH}c.rc\"", "LIBS", "r#c_res.o" },
        { "RC_FILE = \"r$${LITERAL_HASH}c.rc\"", "RES_FILE", "[r#c_res.o]" },
        { "SOURCES += \"h$${LITERAL_HASH}b.cpp\"", "SOURCES", "h#b.cpp" },
        { "COBBLE_CXX = \"g++ -DX=$${LITERAL_HASH}\"", "CXX", "[g++ -DX=#]" },
        { "COBBLE_ZIP = \"zip -z\\\\\"", "ZIP", "[zip -z\\]" },
    };
    for (const char *spec : { "win32-g++", "cross" }) {
        for (const auto &c : cases) {
            const std::string dir = "h" + std::to_string(m_made++);
            makeDir(dir);
            for (const char *file : { "a.cpp", "h#b.cpp", "d#f.def", "r#c.rc" })
                makeFile(dir + "/" + file, "\n");
            makeFile(dir + "/p.pro", std::string("TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n") + c.settings + "\n");
            const std::string specPath = std::string(spec) == "cross" ? at("mkspecs/win32-cross") : spec;
            const unixmake::Output generated = cobble(dir, "-spec '" + specPath + "' p.pro");
            EXPECT_EQ(generated.status, 0) << spec << " " << c.settings << "\n" << generated.text;
            if (generated.status != 0)
                continue;
            makeFile(dir + "/probe.mk", std::string("$(info [$(") + c.variable + ")])\nprobe: ; @:\n");
            const unixmake::Output read = run(dir, "make -s -f Makefile -f probe.mk probe");
            EXPECT_EQ(read.status, 0) << spec << " " << c.settings << "\n" << read.text;
            EXPECT_NE(read.text.find(c.value), std::string::npos)
                    << spec << " " << c.settings << "\n" << read.text << filetest::readFile(at(dir + "/Makefile"));
        }
    }
}

// The makefile's own name, as the regeneration and clean rules use it, is
// read back whole.
TEST_F(Win32MakefileText, MingwMakefileNameKeepsItsHash)
{
    makeDir("mkspecs");
    makeDir("mkspecs/win32-cross");
    makeFile("mkspecs/win32-cross/cobble.conf", win32cross::crossSpecText(COBBLE_DATA_DIR));
    for (const std::string &spec : { std::string("win32-g++"), at("mkspecs/win32-cross") }) {
        const std::string dir = "m" + std::to_string(m_made++);
        makeDir(dir);
        makeFile(dir + "/a.cpp", "\n");
        makeFile(dir + "/p.pro", "TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n");
        const unixmake::Output generated = cobble(dir, "-spec '" + spec + "' -o 'M#f' p.pro");
        ASSERT_EQ(generated.status, 0) << spec << generated.text;
        makeFile(dir + "/probe.mk", "$(info [$(MAKEFILE)])\nprobe: ; @:\n");
        const unixmake::Output read = run(dir, "make -s -f 'M#f' -f probe.mk probe");
        EXPECT_NE(read.text.find("[M#f]"), std::string::npos) << spec << "\n" << read.text;
    }
}

// Ordinary values are written as they were: a separator closing the
// destination is followed by the comment, not by an escape.
TEST_F(Win32MakefileText, MingwPlainAssignmentsUnchanged)
{
    const std::string text = makefileOf("win32-g++", "TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\nDESTDIR = out/\n");
    EXPECT_NE(text.find("\nDESTDIR        = out\\ #avoid trailing-slash linebreak\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("$()"), std::string::npos) << text;
}

// The NMake makefiles' assignments: a "#" of a value as "^#" and a closing
// backslash as "^\", so that NMake reads neither as a comment or a
// continued line; a name escaped already, and NMake's own escape written
// in a value, are not escaped twice.
TEST_F(Win32MakefileText, NmakeAssignmentsKeepHashesAndClosingBackslashes)
{
    const struct
    {
        const char *settings;
        const char *line;
        const char *absent;
    } cases[] = {
        { "DEFINES += \"D=1$${LITERAL_HASH}2\" E=3", " -DD=1^#2 -DE=3", "1#2" },
        { "DEFINES += \"A=b\\\\\"", " -DA=b^\\\nCFLAGS ", "-DA=b\\\n" },
        { "DEFINES += \"A=b\\\\\\\\\"", " -DA=b\\^\\\nCFLAGS ", "-DA=b\\\\\n" },
        { "DEFINES += \"X=^$${LITERAL_HASH}\"", " -DX=^#", "^^#" },
        { "COBBLE_CXXFLAGS += \"-DC=x$${LITERAL_HASH}y\"", " -DC=x^#y ", "x#y" },
        { "COBBLE_CFLAGS += \"-DC=x$${LITERAL_HASH}y\"", " -DC=x^#y ", "x#y" },
        { "COBBLE_LFLAGS += \"/X:a$${LITERAL_HASH}b\"", " /X:a^#b ", "a#b" },
        { "LIBS += \"-Lz$${LITERAL_HASH}q\"", " /LIBPATH:z^#q ", "^^#" },
        { "DEF_FILE = \"d$${LITERAL_HASH}f.def\"", " /DEF:d^#f.def", "^^#" },
        { "OBJECTS_DIR = \"o$${LITERAL_HASH}b\"\nCONFIG += debug_info", " /Fdo^#b\\foo.vc.pdb ", "^^#" },
        { "COBBLE_ZIP = \"zip -z\\\\\"", "\nZIP           = zip -z^\\\nDEF_FILE ", "zip -z\\\n" },
        { "COBBLE_COPY = \"copy $${LITERAL_HASH}\"", "\nCOPY          = copy ^#\n", "\\#" },
        { "COBBLE_CXX = \"cl -DX=$${LITERAL_HASH}\"", "\nCXX           = cl -DX=^#\n", "X=#" },
    };
    for (const auto &c : cases) {
        const std::string text = makefileOf("win32-msvc", std::string("TEMPLATE = app\nTARGET = foo\nSOURCES = a.cpp\n")
                                                                + c.settings + "\n");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.settings << "\n" << text;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << c.settings << "\n" << text;
    }
}

class Win32CrossInstall : public win32cross::CrossTest
{
};

// Through the cross variant, a "#" in a definition, a compiler flag and a
// library directory reaches the compiler and the linker whole.
TEST_F(Win32CrossInstall, HashesReachTheCompilerAndTheLinker)
{
    writeSpec();
    makeDir("w");
    makeDir("w/l#b");
    makeFile("w/l#b/sw.cpp", "int sw() { return 7; }\n");
    ASSERT_EQ(run("w/l#b", "x86_64-w64-mingw32-g++ -c sw.cpp -o sw.o && x86_64-w64-mingw32-ar rc libsw.a sw.o").status,
              0);
    makeFile("w/main.cpp", "#define S(x) #x\n#define X(x) S(x)\nint sw();\n"
                           "static_assert(sizeof(X(D)) == 4, \"D whole\");\nstatic_assert(E == 3, \"E\");\n"
                           "static_assert(sizeof(X(C)) == 4, \"C whole\");\n"
                           "int main() { return sw() - 7; }\n");
    makeFile("w/w.pro", "TEMPLATE = app\nTARGET = w\nSOURCES = main.cpp\n"
                        "DEFINES += \"D=1$${LITERAL_HASH}2\" E=3\nCOBBLE_CXXFLAGS += \"-DC=x$${LITERAL_HASH}y\"\n"
                        "LIBS += \"-L$$PWD/l$${LITERAL_HASH}b\" -lsw\n");
    ASSERT_EQ(cobble("w", "-spec " + crossSpec() + " w.pro").status, 0);
    const unixmake::Output built = run("w", "make");
    EXPECT_EQ(built.status, 0) << built.text;
    EXPECT_TRUE(std::filesystem::exists(at("w/w.exe"))) << built.text;
}

// A source directory holding ";" and an include path holding "$" through
// the cross variant: GNU make builds the program and runs nothing else, and
// hands the include path on as it was written.
TEST_F(Win32CrossInstall, SemicolonDirectoryAndDollarIncludePath)
{
    writeSpec();
    makeDir("w");
    makeDir("w/s;x");
    makeDir("w/t;touch MARK;y");
    makeFile("w/s;x/main.cpp", "int main() { return 0; }\n");
    makeFile("w/t;touch MARK;y/f.cpp", "int f() { return 1; }\n");
    makeFile("w/w.pro", "TEMPLATE = app\nTARGET = w\nSOURCES = \"s;x/main.cpp\" \"t;touch MARK;y/f.cpp\"\n"
                        "INCLUDEPATH += \"i$x\"\n");
    ASSERT_EQ(cobble("w", "-spec " + crossSpec() + " w.pro").status, 0);
    const unixmake::Output built = run("w", "make");
    EXPECT_EQ(built.status, 0) << built.text;
    EXPECT_TRUE(std::filesystem::exists(at("w/w.exe"))) << built.text;
    EXPECT_FALSE(std::filesystem::exists(at("w/MARK"))) << built.text;
    const unixmake::Output planned = run("w", "make -n -B");
    // Quoted for the POSIX shell the cross makefiles run their commands in.
    EXPECT_NE(planned.text.find(" -I'i$x' "), std::string::npos) << planned.text;
}

// Through the cross variant: a copy that fails fails the run, and a target
// with blanks in its name and its path is installed and uninstalled.
TEST_F(Win32CrossInstall, FailedInstallsFailAndBlanksInstall)
{
    writeSpec();
    makeDir("w");
    makeFile("w/main.cpp", "int main() { return 0; }\n");
    makeFile("w/w.pro", "TEMPLATE = app\nTARGET = \"my app\"\nSOURCES = main.cpp\n"
                        "target.path = \"/Program Files/App\"\nINSTALLS += target\n");
    ASSERT_EQ(cobble("w", "-spec " + crossSpec() + " w.pro").status, 0);
    ASSERT_EQ(run("w", "make").status, 0);

    makeDir("root");
    const unixmake::Output installed = run("w", "make install INSTALL_ROOT='" + at("root") + "'");
    EXPECT_EQ(installed.status, 0) << installed.text;
    EXPECT_TRUE(std::filesystem::exists(at("root/Program Files/App/my app.exe"))) << installed.text;
    const unixmake::Output removed = run("w", "make uninstall INSTALL_ROOT='" + at("root") + "'");
    EXPECT_EQ(removed.status, 0) << removed.text;
    EXPECT_FALSE(std::filesystem::exists(at("root/Program Files/App/my app.exe"))) << removed.text;

    // No directory can be made below /proc/self: the copy fails the run.
    makeFile("w/w.pro", "TEMPLATE = app\nTARGET = \"my app\"\nSOURCES = main.cpp\n"
                        "target.path = /fdinfo\nINSTALLS += target\n");
    ASSERT_EQ(cobble("w", "-spec " + crossSpec() + " w.pro").status, 0);
    const unixmake::Output failed = run("w", "make install INSTALL_ROOT=/proc/self");
    EXPECT_NE(failed.status, 0) << failed.text;
    EXPECT_EQ(failed.text.find("(ignored)"), std::string::npos) << failed.text;
}

// The module-definition file is an input of the DLL's link: an export
// taken out of it is gone after the next make. NMake's DLL rule names it
// too.
TEST_F(Win32CrossInstall, ChangedDefinitionFileLinksAgain)
{
    writeSpec();
    makeDir("w");
    makeFile("w/l.cpp", "extern \"C\" int one() { return 1; }\nextern \"C\" int two() { return 2; }\n");
    makeFile("w/l.def", "EXPORTS\n    one\n    two\n");
    makeFile("w/w.pro", "TEMPLATE = lib\nTARGET = l\nDEF_FILE = l.def\nSOURCES = l.cpp\n");
    ASSERT_EQ(cobble("w", "-spec " + crossSpec() + " w.pro").status, 0);
    ASSERT_EQ(run("w", "make").status, 0);
    EXPECT_NE(run("w", "x86_64-w64-mingw32-objdump -p l.dll").text.find("] two"), std::string::npos);
    // Later than the DLL, whatever the file system's time resolution.
    makeFile("w/l.def", "EXPORTS\n    one\n");
    ASSERT_EQ(run("w", "touch -d '+2 seconds' l.def").status, 0);
    const unixmake::Output rebuilt = run("w", "make");
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.text;
    EXPECT_EQ(rebuilt.text.find("Nothing to be done"), std::string::npos) << rebuilt.text;
    const std::string exports = run("w", "x86_64-w64-mingw32-objdump -p l.dll").text;
    EXPECT_EQ(exports.find("] two"), std::string::npos) << exports;
    EXPECT_NE(exports.find("] one"), std::string::npos) << exports;
}

// The icon of the resource script cobble writes is an input of the
// compiled resource: a changed icon compiles it again.
TEST_F(Win32CrossInstall, ChangedIconCompilesTheResourceAgain)
{
    writeSpec();
    makeDir("w");
    makeFile("w/main.cpp", "int main() { return 0; }\n");
    makeFile("w/w.pro", "TEMPLATE = app\nTARGET = w\nSOURCES = main.cpp\nRC_ICONS = app.ico\n");
    std::string icon(22, '\0');
    icon[2] = 1; // an icon directory of no images
    filetest::writeFile(at("w/app.ico"), icon);
    ASSERT_EQ(cobble("w", "-spec " + crossSpec() + " w.pro").status, 0);
    const unixmake::Output built = run("w", "make");
    ASSERT_EQ(built.status, 0) << built.text;
    ASSERT_EQ(run("w", "touch -d '+2 seconds' app.ico").status, 0);
    const unixmake::Output again = run("w", "make");
    EXPECT_EQ(again.status, 0) << again.text;
    EXPECT_NE(again.text.find("windres -i w_resource.rc"), std::string::npos) << again.text;
}

TEST_F(Win32MakefileText, DefinitionFileIsAPrerequisiteOfTheDll)
{
    for (const char *spec : { "win32-msvc", "win32-g++" }) {
        const std::string text = makefileOf(spec, "TEMPLATE = lib\nTARGET = foo\nDEF_FILE = l.def\nSOURCES = a.cpp\n");
        EXPECT_NE(text.find(":  $(OBJECTS) l.def"), std::string::npos) << spec << "\n" << text;
        // A static library links nothing.
        const std::string stat = makefileOf(spec, "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = foo\n"
                                                  "DEF_FILE = l.def\nSOURCES = a.cpp\n");
        EXPECT_EQ(stat.find("$(OBJECTS) l.def"), std::string::npos) << spec << "\n" << stat;
    }
}

} // namespace
