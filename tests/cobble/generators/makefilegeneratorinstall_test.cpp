// Install rules: golden rules for install sets by key and word, the shared
// directory bookkeeping and uninstall order, the helpers, and real make runs
// that install to a scratch root and uninstall to nothing.
#include "installtest.h"

#include <sys/stat.h>

namespace {

using installtest::InstallGenerator;
using installtest::InstallTest;
using installtest::qs;
using installtest::toStd;

// Sets are written as rules of their own, and the two aggregate rules that collect them come last,
// so a project without INSTALLS still answers make install and make uninstall. The comparison is
// on the complete text, blanks and empty lines included.
TEST_F(InstallTest, NoSetsStillWriteBothAggregateRules)
{
    EXPECT_EQ(rules(""), "install:  FORCE\n\nuninstall:  FORCE\n\n");
    // The extra prerequisites are joined differently in the two rules: "a" follows "install:"
    // directly and leaves two blanks before FORCE, while "b c" gets a blank on either side.
    EXPECT_EQ(rules("INSTALLDEPS = a\nUNINSTALLDEPS = b c\n"), "install:a  FORCE\n\nuninstall: b c FORCE\n\n");
}

TEST_F(InstallTest, PrefixInstallRoot)
{
    // An empty project is enough, since the helper gets both the root and the path as arguments.
    InstallGenerator &g = attach("");
    const struct
    {
        // A path with a drive takes the root after the colon, but a bare "C:" has nothing behind
        // the drive and takes it in front. Trailing backslashes are cut, two of them in the "rel"
        // row, while the trailing slash of "/usr/lib/" stays.
        const char *path, *expected;
    } cases[] = {
        { "/usr/lib/", "$(INSTALL_ROOT)/usr/lib/" },
        { "C:\\dir\\", "C:$(INSTALL_ROOT)\\dir" },
        { "C:", "$(INSTALL_ROOT)C:" },
        // Only a letter before the colon names a drive.
        { "/:x/", "$(INSTALL_ROOT)/:x/" },
        { "1:x", "$(INSTALL_ROOT)1:x" },
        { "rel\\\\", "$(INSTALL_ROOT)rel" },
        { "", "$(INSTALL_ROOT)" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toStd(g.prefixInstallRoot(qs("$(INSTALL_ROOT)"), qs(c.path))), c.expected) << c.path;
}

TEST_F(InstallTest, SedArgumentsAndMetaFileCommands)
{
    // R lists three replacement rules: "all" applies to any file name, "only" is bound to a.pc,
    // and "empty" has a replacement but no match and so adds no expression.
    InstallGenerator &g = attach("R = all only empty\n"
                                 "all.match = /build\nall.replace = /usr\n"
                                 "only.match = x\nonly.replace = \"y z\"\nonly.filename = a.pc\n"
                                 "empty.replace = never\n");
    // Both rules apply to a.pc, in the order of R. The blank in "y z" makes the second expression
    // need shell quotes, which enclose it as a whole.
    EXPECT_EQ(toStd(g.metaFileSedArguments(ProVarName("R"), qs("a.pc"))), " -e s,/build,/usr,g -e 's,x,y z,g'");
    EXPECT_EQ(toStd(g.metaFileSedArguments(ProVarName("R"), qs("b.pc"))), " -e s,/build,/usr,g");
    EXPECT_EQ(toStd(g.metaFileSedArguments(ProVarName("NONE"), qs("a.pc"))), "");
    // Rules bound to a file name never reach meta files.
    EXPECT_EQ(toStd(g.installMetaFileCommands(ProVarName("R"), qs("lib/a.pc"), qs("$(INSTALL_ROOT)/d d/a.pc"))),
              "$(SED)  -e s,/build,/usr,g lib/a.pc > $(INSTALL_ROOT)/d\\ d/a.pc");
    // Without an expression there is nothing for sed to do, and the command falls back to a plain
    // $(INSTALL_FILE) copy.
    EXPECT_EQ(toStd(g.installMetaFileCommands(ProVarName("NONE"), qs("a.la"), qs("/x/a.la"))),
              "$(INSTALL_FILE) a.la /x/a.la");
    // no_sed_meta_install switches the arguments off although the rule is complete. From here on
    // the calls go through the generator member, because g was handed out by the earlier attach.
    attach("R = all\nall.match = a\nall.replace = b\nCONFIG += no_sed_meta_install\n");
    EXPECT_EQ(toStd(generator->metaFileSedArguments(ProVarName("R"), qs(""))), "");

    Option::dirSeparator = qs("\\");
    // The separator is set before this project is attached. The word "path" in p.CONFIG asks for a
    // second expression that matches the same path written with backslashes.
    attach("R = p\np.match = /a\np.replace = /b\np.CONFIG = path\n");
    // With a backslash as separator the quotes are double ones. The eight backslashes of the C++
    // literal are four in the generated text, so the second expression reads s,\\\\a,\\\\b,gi and
    // also ignores case.
    EXPECT_EQ(toStd(generator->metaFileSedArguments(ProVarName("R"), ZvString())),
              " -e \"s,/a,/b,g\" -e \"s,\\\\\\\\a,\\\\\\\\b,gi\"");
}

TEST_F(InstallTest, FilesBelowBaseShareDirectoriesAndUninstallInReverse)
{
    // The nested directories exist on disk because the files are looked up there before their
    // rules are written.
    makeDir("inc");
    makeDir("inc/sub");
    makeDir("inc/sub/deep");
    makeFile("inc/a.h");
    makeFile("inc/sub/b.h");
    makeFile("inc/sub/deep/c.h");
    makeFile("inc/sub/deep/d.h");
    // A file below .base keeps its directory relative to it: inc/sub/deep/c.h with base inc goes
    // to /usr/include/x/sub/deep/c.h. The list names c.h before b.h, so the deeper directory is
    // made first and sub still gets a check of its own.
    const std::string text = rules("INSTALLS = h h2\n"
                                   "h.path = /usr/include/x\nh.base = $$PWD/inc\n"
                                   "h.files = inc/a.h inc/sub/deep/c.h inc/sub/b.h\n"
                                   "h.uninstall = echo bye\n"
                                   "h2.path = /opt/inc\nh2.base = $$PWD/inc\nh2.files = inc/sub/deep/d.h\n");
    // Uninstalling starts with the set's own .uninstall command, then removes files last to first.
    // sub is not removed right after b.h, because deep is still inside it; it waits until c.h and
    // deep are gone. In these texts "@/" marks the scratch root, while an @ right after the tab is
    // make's prefix for not echoing a command, and a leading - lets make go on after an error.
    EXPECT_EQ(text,
              "install_h: first FORCE\n"
              "\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/usr/include/x || $(MKDIR) $(INSTALL_ROOT)/usr/include/x\n"
              "\t$(ZVINSTALL) @/inc/a.h $(INSTALL_ROOT)/usr/include/x/a.h\n"
              "\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/usr/include/x/sub/deep || $(MKDIR) $(INSTALL_ROOT)/usr/include/x/sub/deep\n"
              "\t$(ZVINSTALL) @/inc/sub/deep/c.h $(INSTALL_ROOT)/usr/include/x/sub/deep/c.h\n"
              "\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/usr/include/x/sub || $(MKDIR) $(INSTALL_ROOT)/usr/include/x/sub\n"
              "\t$(ZVINSTALL) @/inc/sub/b.h $(INSTALL_ROOT)/usr/include/x/sub/b.h\n\n"
              "uninstall_h: FORCE\n"
              "\techo bye\n"
              "\t-$(DEL_FILE) -r $(INSTALL_ROOT)/usr/include/x/sub/b.h\n"
              "\t-$(DEL_FILE) -r $(INSTALL_ROOT)/usr/include/x/sub/deep/c.h\n"
              "\t-$(DEL_DIR) $(INSTALL_ROOT)/usr/include/x/sub/deep\n"
              "\t-$(DEL_DIR) $(INSTALL_ROOT)/usr/include/x/sub\n"
              "\t-$(DEL_FILE) -r $(INSTALL_ROOT)/usr/include/x/a.h\n"
              "\t-$(DEL_DIR) $(INSTALL_ROOT)/usr/include/x/ \n\n\n"
              // sub/deep/ was made by the first set: no second creation.
              "install_h2: first FORCE\n"
              "\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/opt/inc || $(MKDIR) $(INSTALL_ROOT)/opt/inc\n"
              "\t$(ZVINSTALL) @/inc/sub/deep/d.h $(INSTALL_ROOT)/opt/inc/sub/deep/d.h\n\n"
              "uninstall_h2: FORCE\n"
              "\t-$(DEL_FILE) -r $(INSTALL_ROOT)/opt/inc/sub/deep/d.h\n"
              "\t-$(DEL_DIR) $(INSTALL_ROOT)/opt/inc/ \n\n\n"
              "install: install_h install_h2  FORCE\n\nuninstall: uninstall_h uninstall_h2  FORCE\n\n");
}

// Rows compare the complete output, so they also fix what is absent: a set without removals gets
// no uninstall rule and is not listed in the aggregate uninstall rule, as the rows with nothing
// but commands show.
TEST_F(InstallTest, KeysAndWords)
{
    makeFile("f.txt");
    // The mode matters: the executable bit is what gets this file $(ZVINSTALL_PROGRAM) and a strip
    // command, while f.txt goes through $(ZVINSTALL).
    makeFile("tool", "#!/bin/sh\n", 0755);
    const struct
    {
        const char *text;
        // When true, the set loses its build prerequisite: "install_s: FORCE" instead of
        // "install_s: first FORCE". The word no_build in s.CONFIG does the same for a single set,
        // and build_all in CONFIG turns "first" into "all".
        bool noBuild;
        // Some rows differ by a single word. no_default_install keeps the install_s rule but takes
        // it out of the aggregate one. debug_info suppresses the strip line even though
        // COBBLE_STRIP is set, and the app row does so for a file that was never created here.
        const char *expected;
    } cases[] = {
        // .extra wins over .commands; a set with commands is no default install.
        { "INSTALLS = s\ns.path = /d\ns.extra = echo a\ns.commands = echo b\n", false,
          "install_s: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n\techo a\n\n\n"
          "install: install_s  FORCE\n\nuninstall:  FORCE\n\n" },
        { "INSTALLS = s\ns.path = /d\ns.commands = echo b\nCONFIG += build_all\n", false,
          "install_s: all FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n\techo b\n\n\n"
          "install: install_s  FORCE\n\nuninstall:  FORCE\n\n" },
        { "INSTALLS = s\ns.path = /d\ns.commands = x\n", true,
          "install_s: FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n\tx\n\n\n"
          "install: install_s  FORCE\n\nuninstall:  FORCE\n\n" },
        { "INSTALLS = s\ns.path = /d\ns.commands = x\ns.CONFIG = no_build no_default_install\n"
          "s.depends = dep other\ndep.target = made by\n", false,
          "install_s: made\\ by other FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n\tx\n\n\n"
          "install:  FORCE\n\nuninstall:  FORCE\n\n" },
        // Nothing to do: no rule; with dummy_install an empty one.
        { "INSTALLS = s\ns.path = /d\n", false, "install:  FORCE\n\nuninstall:  FORCE\n\n" },
        { "INSTALLS = s\ns.CONFIG = dummy_install\n", false,
          "install_s: first FORCE\n\t\n\n\ninstall: install_s  FORCE\n\nuninstall:  FORCE\n\n" },
        // Without a destination: directories of .path still made, files
        // installed below the root, nothing stripped or removed.
        { "INSTALLS = s\ns.path = /d\ns.files = tool\ns.CONFIG = no_path\nCOBBLE_STRIP = strip\n", false,
          "install_s: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n"
          "\t$(ZVINSTALL_PROGRAM) @/tool $(INSTALL_ROOT)/tool\n\n\n"
          "install: install_s  FORCE\n\nuninstall:  FORCE\n\n" },
        // The target set asks the generator, and takes its removals.
        { "INSTALLS = target\ntarget.path = /bin\nTEMPLATE = app\n", false,
          "install_target: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/bin || $(MKDIR) $(INSTALL_ROOT)/bin\n"
          "\t$(ZVINSTALL_PROGRAM) $(COBBLE_TARGET) $(INSTALL_ROOT)/bin/$(COBBLE_TARGET)\n\n"
          "uninstall_target: FORCE\n\t-$(DEL_FILE) $(INSTALL_ROOT)/bin/$(COBBLE_TARGET)\n"
          "\t-$(DEL_DIR) $(INSTALL_ROOT)/bin/ \n\n\n"
          "install: install_target  FORCE\n\nuninstall: uninstall_target  FORCE\n\n" },
        // Executables are installed as programs and stripped, unless nostrip.
        { "INSTALLS = s\ns.path = /d\ns.files = tool f.txt\nCOBBLE_STRIP = strip\n", false,
          "install_s: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n"
          "\t$(ZVINSTALL_PROGRAM) @/tool $(INSTALL_ROOT)/d/tool\n\t-strip $(INSTALL_ROOT)/d/tool\n"
          "\t$(ZVINSTALL) @/f.txt $(INSTALL_ROOT)/d/f.txt\n\n"
          "uninstall_s: FORCE\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/f.txt\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/tool\n"
          "\t-$(DEL_DIR) $(INSTALL_ROOT)/d/ \n\n\n"
          "install: install_s  FORCE\n\nuninstall: uninstall_s  FORCE\n\n" },
        { "INSTALLS = s\ns.path = /d\ns.files = tool\ns.CONFIG = nostrip\nCOBBLE_STRIP = strip\n", false,
          "install_s: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n"
          "\t$(ZVINSTALL_PROGRAM) @/tool $(INSTALL_ROOT)/d/tool\n\n"
          "uninstall_s: FORCE\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/tool\n\t-$(DEL_DIR) $(INSTALL_ROOT)/d/ \n\n\n"
          "install: install_s  FORCE\n\nuninstall: uninstall_s  FORCE\n\n" },
        // The build target is a program before it exists.
        { "INSTALLS = s\ns.path = /d\ns.files = app\nTARGET = app\nCONFIG += debug_info\nCOBBLE_STRIP = strip\n", false,
          "install_s: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n"
          "\t$(ZVINSTALL_PROGRAM) @/app $(INSTALL_ROOT)/d/app\n\n"
          "uninstall_s: FORCE\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/app\n\t-$(DEL_DIR) $(INSTALL_ROOT)/d/ \n\n\n"
          "install: install_s  FORCE\n\nuninstall: uninstall_s  FORCE\n\n" },
        // A rule with .filename rewrites only that file through sed.
        { "INSTALLS = s\ns.path = /d\ns.files = f.txt tool\nCOBBLE_INSTALL_REPLACE = r\n"
          "r.match = a\nr.replace = b\nr.filename = f.txt\n", false,
          "install_s: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n"
          "\t$(SED)  -e s,a,b,g @/f.txt > $(INSTALL_ROOT)/d/f.txt\n\t$(ZVINSTALL_PROGRAM) @/tool $(INSTALL_ROOT)/d/tool\n\n"
          "uninstall_s: FORCE\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/tool\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/f.txt\n"
          "\t-$(DEL_DIR) $(INSTALL_ROOT)/d/ \n\n\n"
          "install: install_s  FORCE\n\nuninstall: uninstall_s  FORCE\n\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(rules(c.text, c.noBuild), c.expected) << c.text;
}

TEST_F(InstallTest, Warnings)
{
    // The directory lies beside the base used further down, not below it.
    makeDir("elsewhere");
    makeFile("elsewhere/x.h");
    // Capturing has to start before the rules are generated, and reading the captured text ends
    // it, so each generation whose warnings are checked has its own pair of calls.
    testing::internal::CaptureStderr();
    // A set without .path is left out altogether: it has no rule and no entry in the aggregate
    // rules.
    EXPECT_EQ(rules("INSTALLS = s\ns.files = a\n"), "install:  FORCE\n\nuninstall:  FORCE\n\n");
    const std::string missing = testing::internal::GetCapturedStderr();
    EXPECT_NE(missing.find("WARNING: s.path is not defined: install target not created\n\n"), std::string::npos)
            << missing;

    testing::internal::CaptureStderr();
    // s.base is given without a trailing slash; the warning shows it with one. The prefix test is
    // thus on whole directory names.
    const std::string text = rules("INSTALLS = s\ns.path = /d\ns.base = inc\ns.files = elsewhere/x.h\n");
    // The warning holds the absolute path of the file, so the scratch root is replaced before
    // comparing.
    const std::string outside = anonymized(testing::internal::GetCapturedStderr());
    EXPECT_NE(outside.find("WARNING: File @/elsewhere/x.h in install rule s does not start with base inc/"),
              std::string::npos)
            << outside;
    // The warning does not drop the file. With no relative directory to keep, it lands directly in
    // the destination as /d/x.h.
    EXPECT_NE(text.find("\t$(ZVINSTALL) @/elsewhere/x.h $(INSTALL_ROOT)/d/x.h\n"), std::string::npos) << text;
}

TEST_F(InstallTest, WildcardsAreSortedCheckedAndQuotedWhenLeftToTheShell)
{
    makeDir("w");
    // b.h is created before a.h, yet the rules must name a.h first, so the output does not hang on
    // the order in which the directory is read.
    makeFile("w/b.h");
    makeFile("w/a.h");
    // A legal file name, but make would expand $(shell true) if it stood in a rule.
    makeFile("w/x$(shell true).h");
    testing::internal::CaptureStderr();
    const std::string text = rules("INSTALLS = s n\ns.path = /d\ns.files = w/*.h\n"
                                   "n.path = /e\nn.files = w/*.in\nn.CONFIG = no_check_exist executable\n");
    const std::string warnings = anonymized(testing::internal::GetCapturedStderr());
    EXPECT_NE(warnings.find("Leaving out w/x$(shell true).h (VPATH wildcard)"), std::string::npos) << warnings;
    // A pattern left as text is put in single quotes in the install and the delete command alike,
    // so the shell passes it on as a literal name. The quotes open after $(INSTALL_ROOT), which
    // stays outside them.
    EXPECT_EQ(text,
              "install_s: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/d || $(MKDIR) $(INSTALL_ROOT)/d\n"
              "\t$(ZVINSTALL) @/w/a.h $(INSTALL_ROOT)/d/a.h\n\t$(ZVINSTALL) @/w/b.h $(INSTALL_ROOT)/d/b.h\n\n"
              "uninstall_s: FORCE\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/b.h\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)/d/a.h\n"
              "\t-$(DEL_DIR) $(INSTALL_ROOT)/d/ \n\n\n"
              "install_n: first FORCE\n\t@$(CHK_DIR_EXISTS) $(INSTALL_ROOT)/e || $(MKDIR) $(INSTALL_ROOT)/e\n"
              "\t$(ZVINSTALL_PROGRAM) '@/w/*.in' $(INSTALL_ROOT)'/e/*.in'\n\n"
              "uninstall_n: FORCE\n\t-$(DEL_FILE) -r $(INSTALL_ROOT)'/e/*.in'\n\t-$(DEL_DIR) $(INSTALL_ROOT)/e/ \n\n\n"
              "install: install_s install_n  FORCE\n\nuninstall: uninstall_s uninstall_n  FORCE\n\n");
}

// Sets without a destination install into the root but never strip or
// remove the project's own files; a quoted pattern removes only its name.
TEST_F(InstallTest, OwnFilesSurviveUninstall)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "make missing";
    makeFile("own", "#!/bin/sh\n", 0755);
    makeDir("src");
    makeDir("dst");
    // Both files match *.in in the destination: a delete command with an unquoted pattern would
    // take them.
    makeFile("dst/keep.in");
    makeFile("dst/other.in");
    // np has no destination, and its uninstall command is the shell's true, which changes nothing.
    // q installs into the scratch directory itself, where the two files lie.
    const std::string text = rules("INSTALLS = np q\nnp.CONFIG = no_path\nnp.files = own\nnp.uninstall = true\n"
                                   "COBBLE_STRIP = strip\n"
                                   "q.path = " + root + "/dst\nq.files = src/*.in\nq.CONFIG = no_check_exist\n");
    // The search covers the whole text: although own is executable and COBBLE_STRIP is set, no
    // strip command may appear, as it would work on the project's own file.
    EXPECT_EQ(text.find("strip"), std::string::npos) << text;
    // A delete command for own would have the project file as its argument once the install root
    // is empty.
    EXPECT_EQ(text.find("-r $(INSTALL_ROOT)@/own"), std::string::npos) << text;
    EXPECT_NE(text.find("-$(DEL_FILE) -r $(INSTALL_ROOT)'@/dst/*.in'"), std::string::npos) << text;
    // make needs raw, because in text the scratch root has been replaced. The empty install root
    // makes the rules point straight at the project's files, the case in which a wrong removal
    // would do damage.
    make(raw, "uninstall", "");
    EXPECT_TRUE(std::filesystem::exists(at("own")));
    EXPECT_TRUE(std::filesystem::exists(at("dst/keep.in")));
    EXPECT_TRUE(std::filesystem::exists(at("dst/other.in")));
    // The literal source name does not exist: the install fails and
    // overwrites nothing.
    EXPECT_NE(make(raw, "install_q", "").status, 0);
    // "x" is the content makeFile wrote when none was given, so the file is unchanged.
    EXPECT_EQ(filetest::readFile(at("dst/keep.in")), "x");
}

TEST_F(InstallTest, MakeInstallsAndUninstallsToNothing)
{
    if (!generatortest::haveTool("make") || !generatortest::haveTool("strip") || !generatortest::haveTool("g++"))
        GTEST_SKIP() << "make, strip or g++ missing";
    makeDir("inc");
    makeDir("inc/sub");
    // The comment line holds the build path that the sed rule has to rewrite during installation.
    makeFile("inc/a.h", "// at /build/tree\n");
    makeFile("inc/sub/b.h");
    makeFile("main.cpp", "int main() { return 0; }\n");
    // Built with -g so that the program carries debugging data for strip to remove. A failure here
    // ends the test, since the bin set needs the file.
    ASSERT_EQ(generatortest::runTool({ "g++", "-g", "-o", "tool", "main.cpp" }, root, root).status, 0);
    const std::string text = rules("INSTALLS = h bin\nh.path = /usr/include/p\nh.base = $$PWD/inc\n"
                                   "h.files = inc/*.h inc/sub/b.h\n"
                                   "COBBLE_INSTALL_REPLACE = r\nr.match = /build/tree\nr.replace = /usr\n"
                                   "r.filename = a.h\n"
                                   "bin.path = /usr/bin\nbin.files = tool\nCOBBLE_STRIP = strip\n");
    const std::string installRoot = at("inst");
    const generatortest::ToolResult installed = make(raw, "install", installRoot);
    ASSERT_EQ(installed.status, 0) << text;
    // "/build/tree" has become "/usr", which shows that make and the shell passed the sed
    // expression on intact.
    EXPECT_EQ(filetest::readFile(installRoot + "/usr/include/p/a.h"), "// at /usr\n");
    EXPECT_TRUE(std::filesystem::exists(installRoot + "/usr/include/p/sub/b.h"));
    struct stat st;
    ASSERT_EQ(::stat((installRoot + "/usr/bin/tool").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // The installed copy must be smaller than the built one, which stays unstripped in the project
    // directory.
    EXPECT_LT(std::filesystem::file_size(installRoot + "/usr/bin/tool"), std::filesystem::file_size(at("tool")));
    ASSERT_EQ(::stat((installRoot + "/usr/include/p/sub/b.h").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // The same install root is passed again, because the generated rules refer to it as a variable
    // and hold no fixed path.
    ASSERT_EQ(make(raw, "uninstall", installRoot).status, 0);
    // The rules remove what they made; the directories above the destinations stay.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(installRoot))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
    // .path directories themselves are removed too, once their files and subdirectories are gone.
    EXPECT_FALSE(std::filesystem::exists(installRoot + "/usr/include/p"));
    EXPECT_FALSE(std::filesystem::exists(installRoot + "/usr/bin"));
}

} // namespace
