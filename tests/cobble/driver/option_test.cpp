/*
 * Tests how the driver takes its settings from the program name, COBBLEFLAGS and the arguments,
 * and how it finds project files, fixes paths, prints messages and clears caches. The results land
 * in static Option members and in the CobbleGlobals behind Option::globals, so the fixture and the
 * loops reset them before a further init. Most checks are tables of input and expected output.
 * Path fixing keeps its results in a cache, which several tests clear on purpose, and its shortcut
 * is compared with a plain model of the steps and with a slower scan.
 */
#include "driver/cobbledriver.h"
#include "driver/option.h"

#include "library/cobbleglobals.h"

#include "io/zvdir.h"

#include "dirtestutil.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using filetest::qs;
using evaltest::joined;
using filetest::toStd;

TEST(CobbleFlags, SplitsIntoWords)
{
    struct Case
    {
        const char *value;
        // The words with "|" between them, so "a|b" stands for two words.
        const char *words;
    };
    // Only spaces separate: a run of them or one at the end adds no word, and a tab stays in its
    // word. Quotes vanish, protect spaces and the other kind of quote, and join with the text
    // beside them, so a'b c'd is the single word "ab cd". A quote left open runs to the end.
    const Case cases[] = {
        { "", "" },
        { "a b", "a|b" },
        { "a'b c'd", "ab cd" },
        { "''", "" },
        { "a  b ", "a|b" },
        { "\"x 'y'\" z", "x 'y'|z" },
        { "a\tb", "a\tb" },
        { "-o 'my file' -d", "-o|my file|-d" },
        { "'unclosed rest", "unclosed rest" },
        { "a''b", "ab" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(joined(splitCobbleFlags(ZvByteArray(c.value))), c.words) << c.value;
}

TEST(Option, DefaultModeForProgram)
{
    struct Case
    {
        const char *name;
        int mode;
    };
    // Only the part after the last slash counts, and its case matters: vela-config/cobble is
    // cobble, while Zezizorir matches nothing and falls back to the makefile mode, as an empty
    // name does.
    const Case cases[] = {
        { "cobble", Option::ModeGenerateMakefile },
        { "zezizorir", Option::ModeGenerateProject },
        { "/usr/bin/zezizorir", Option::ModeGenerateProject },
        { "/opt/vela-config", Option::ModeQueryProperty },
        { "vela-config/cobble", Option::ModeGenerateMakefile },
        { "Zezizorir", Option::ModeGenerateMakefile },
        { "", Option::ModeGenerateMakefile },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Option::defaultModeForProgram(qs(c.name)), c.mode) << c.name;
}

// Option::init over a fresh set of globals in a scratch directory; the
// output of each init is captured.
class OptionTest : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        // The reset leaves Option::globals alone; the loops below rely on that when they reset and
        // call init again without setting it.
        Option::resetForTesting();
        Option::globals = &globals;
        // init looks for a project file in the current directory when none is named, so it has to
        // start in one whose contents the test controls.
        setCurrentWorkingDir(qs(root));
        ::unsetenv("COBBLEFLAGS");
    }
    void TearDown() override
    {
        ::unsetenv("COBBLEFLAGS");
        // Cached paths outlive a test and could answer a later one that asks for the same text.
        clearRegisteredCaches();
        // globals is a member of this fixture, so the static pointer must not outlast it.
        Option::globals = nullptr;
        Option::resetForTesting();
        setCurrentWorkingDir(qs(oldCwd));
        dirtest::TempDirTest::TearDown();
    }

    // args is taken by value because argv needs writable characters. The pointers stay valid only
    // while these strings are neither resized nor moved, so nothing may touch args after the loop.
    int init(std::vector<std::string> args)
    {
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        // argv ends with a null pointer as it does for main; the count passed on is taken from
        // args and leaves it out.
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int r = Option::init(int(args.size()), argv.data());
        // Text still in stdio buffers has to reach the captured streams before they are read, or
        // it would be missing here and turn up later.
        std::fflush(nullptr);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return r;
    }

    CobbleGlobals globals;
    // Output of the latest init only; a further call replaces both.
    std::string out, err;
};

TEST_F(OptionTest, ModesByNameAndFirstWord)
{
    struct Case
    {
        std::vector<std::string> args;
        int mode;
    };
    // A mode word in first place beats the program's name: zezizorir alone makes a project, but
    // zezizorir -makefile x.pro a makefile.
    const Case cases[] = {
        { { "zezizorir" }, Option::ModeGenerateProject },
        { { "/usr/bin/vela-config" }, Option::ModeQueryProperty },
        { { "cobble", "-project" }, Option::ModeGenerateProject },
        { { "cobble", "-prl", "x.pro" }, Option::ModeGeneratePrl },
        { { "cobble", "-set", "a", "b" }, Option::ModeSetProperty },
        { { "cobble", "-unset", "a" }, Option::ModeUnsetProperty },
        { { "zezizorir", "-makefile", "x.pro" }, Option::ModeGenerateMakefile },
        // only the first word selects; -project is then an ignored option
        { { "cobble", "-query", "-project" }, Option::ModeQueryProperty },
    };
    for (const Case &c : cases) {
        Option::resetForTesting();
        EXPECT_EQ(init(c.args), Option::CmdLineSuccess) << c.args.back() << err;
        EXPECT_EQ(Option::mode, c.mode) << c.args.back();
    }
    // Nothing in the table sets these two, so they show the defaults init leaves behind.
    EXPECT_EQ(toStd(Option::proExtension), ".pro");
    EXPECT_EQ(Option::fieldSeparator, ' ');
}

TEST_F(OptionTest, OptionsOfOption)
{
    EXPECT_EQ(init({ "cobble", "-d", "-d", "-Wnone", "-Wlogic", "-r", "-nodepend", "-E", "-o", "out/Makefile",
                     "A=1", "x.pro", "y.pro" }),
              Option::CmdLineSuccess)
            << err;
    // Each -d adds one, so two give level 2, and the globals carry the same number for the
    // library.
    EXPECT_EQ(Option::debugLevel, 2);
    EXPECT_EQ(globals.debugLevel, 2);
    // -Wnone drops the default warnings and -Wlogic then adds one back, so exactly that flag is
    // left; in the other order nothing would be.
    EXPECT_EQ(Option::warnLevel, int(Option::WarnLogic));
    EXPECT_TRUE(Option::recursive);
    EXPECT_FALSE(Option::doDeps);
    EXPECT_TRUE(Option::doPreprocess);
    EXPECT_EQ(toStd(Option::output.fileName()), "out/Makefile");
    EXPECT_EQ(joined(Option::projectFiles), "x.pro|y.pro");
    // kept options and assignments are the arguments; -r and -o are gone
    EXPECT_EQ(joined(globals.arguments), "-d|-d|-Wnone|-Wlogic|-nodepend|-E|A=1");
    // An assignment with no phase option ahead of it belongs to the phase before the project is
    // read.
    EXPECT_EQ(toStd(globals.extraCommands[PhaseBefore]), "A=1");
}

TEST_F(OptionTest, ErrorsAndBails)
{
    struct Case
    {
        std::vector<std::string> args;
        // In this table 5 goes with an unknown option or a missing parameter, 1 with help, 2 with
        // the version, 4 with no project file found and 0 with success.
        int result;
        const char *err;
        // Whether the usage text goes to stdout; the error line goes to stderr and is compared
        // whole.
        bool usage;
    };
    // Which options exist depends on the mode: -nodepend is fine for cobble but unknown to
    // zezizorir, and -query lets even -bogus pass.
    const Case cases[] = {
        { { "cobble", "-bogus", "x.pro" }, 5, "***Unknown option -bogus\n", true },
        { { "cobble", "x.pro", "-o" }, 5, "***Option -o requires a parameter\n", true },
        { { "cobble", "-spec" }, 5, "***Option -spec requires a parameter\n", true },
        { { "cobble", "-X=1" }, 5, "***Unknown option -X=1\n", true },
        { { "cobble", "-install" }, 5, "***Unknown option -install\n", true },
        { { "cobble", "-nopwd", "x.pro" }, 5, "***Unknown option -nopwd\n", true },
        { { "zezizorir", "-nodepend" }, 5, "***Unknown option -nodepend\n", true },
        { { "cobble", "-h" }, 1, "", true },
        { { "cobble", "-v" }, 2, "", false },
        { { "cobble" }, 4, "", true }, // no project file here
        { { "cobble", "-query", "-bogus", "NAME" }, 0, "", false },
    };
    for (const Case &c : cases) {
        Option::resetForTesting();
        EXPECT_EQ(init(c.args), c.result) << c.args[1];
        EXPECT_EQ(err, c.err) << c.args[1];
        EXPECT_EQ(out.rfind("Usage: cobble [mode]", 0) == 0 || out.rfind("Usage: zezizorir", 0) == 0, c.usage)
                << c.args[1] << out;
    }
    Option::resetForTesting();
    // The table only checks that -v prints no usage; this run checks the version text itself, up
    // to the path that differs between machines.
    init({ "cobble", "-v" });
    EXPECT_EQ(out.rfind("Cobble version 3.1\nUsing Vela version 5.15.8 in ", 0), 0u) << out;
}

TEST_F(OptionTest, CobbleFlagsComeFirst)
{
    ::setenv("COBBLEFLAGS", "-o 'my file' -d -late L=1 env.pro", 1);
    // The words of COBBLEFLAGS are handled as if they stood before the arguments, so env.pro comes
    // ahead of cmd.pro.
    EXPECT_EQ(init({ "cobble", "A=1", "cmd.pro" }), Option::CmdLineSuccess) << err;
    EXPECT_EQ(toStd(Option::output.fileName()), "my file");
    EXPECT_EQ(Option::debugLevel, 1);
    EXPECT_EQ(joined(Option::projectFiles), "env.pro|cmd.pro");
    // the phase chosen in COBBLEFLAGS does not carry over
    EXPECT_EQ(toStd(globals.extraCommands[PhaseLate]), "L=1");
    // -late was given in COBBLEFLAGS, but A=1 from the command line still goes to the default
    // phase.
    EXPECT_EQ(toStd(globals.extraCommands[PhaseBefore]), "A=1");
    // Only words from the command line are recorded here; -d and L=1 took effect without being
    // listed.
    EXPECT_EQ(joined(globals.arguments), "A=1");
}

TEST_F(OptionTest, CobbleFlagsErrorsAreNotFatal)
{
    struct Case
    {
        const char *flags;
        const char *err;
        bool version;
    };
    const Case cases[] = {
        { "-bogus -d", "***Unknown option -bogus\n", false },
        { "-d -cache", "***Option -cache requires a parameter\n", false },
        { "-h -d", "", false },
        { "-v", "", true },
    };
    for (const Case &c : cases) {
        Option::resetForTesting();
        ::setenv("COBBLEFLAGS", c.flags, 1);
        // An error, -h or -v in COBBLEFLAGS does not stop the run: init still succeeds and takes
        // x.pro, though the same words among the arguments would end it.
        EXPECT_EQ(init({ "cobble", "x.pro" }), Option::CmdLineSuccess) << c.flags;
        EXPECT_EQ(err, c.err) << c.flags;
        EXPECT_EQ(out.rfind("Cobble version 3.1\n", 0) == 0, c.version) << c.flags << out;
        // -h prints no usage when it comes from the environment, while -v does print the version.
        EXPECT_EQ(out.find("Usage:"), std::string::npos) << c.flags;
        EXPECT_EQ(joined(Option::projectFiles), "x.pro");
    }
    // the flags are parsed under the mode of the program name
    Option::resetForTesting();
    ::setenv("COBBLEFLAGS", "NAME", 1);
    EXPECT_EQ(init({ "cobble", "-query" }), Option::CmdLineSuccess);
    // With -query in force NAME would be a property, but COBBLEFLAGS is read before that word,
    // while the mode is still cobble's own, so NAME counts as a project file.
    EXPECT_EQ(joined(Option::properties), "");
    EXPECT_EQ(joined(Option::projectFiles), "NAME");
}

TEST_F(OptionTest, ExtraArguments)
{
    EXPECT_EQ(init({ "cobble", "x.pro", "--", "a b", "-d" }), Option::CmdLineSuccess);
    EXPECT_EQ(joined(globals.extraArguments), "a b|-d");
    EXPECT_EQ(joined(globals.arguments), "");
    // After "--" words are no longer options, so this -d leaves the debug level at 0.
    EXPECT_EQ(Option::debugLevel, 0);
    // The words are also handed to the project as an assignment; "a b" gets quotes so that it
    // stays one value.
    EXPECT_EQ(toStd(globals.extraCommands[PhaseBefore]), "COBBLE_EXTRA_ARGS = \"a b\" -d");
}

TEST_F(OptionTest, ProjectFileSearch)
{
    makeDir("app");
    makeFile("app/other.pro");
    // A directory's only project file is taken whatever its name.
    EXPECT_EQ(toStd(Option::findProjectFile(qat("app"))), at("app/other.pro"));
    makeFile("app/app.pro");
    // With two files present, the one named like its directory wins.
    EXPECT_EQ(toStd(Option::findProjectFile(qat("app"))), at("app/app.pro"));
    makeDir("two");
    makeFile("two/a.pro");
    makeFile("two/b.pro");
    // Two files and neither called two.pro: there is no way to choose, so the result is null, as
    // for a directory without any.
    EXPECT_TRUE(Option::findProjectFile(qat("two")).isNull());
    makeDir("none");
    EXPECT_TRUE(Option::findProjectFile(qat("none")).isNull());

    // directory arguments are replaced by their project file, or kept
    EXPECT_EQ(init({ "cobble", "app", "none" }), Option::CmdLineSuccess);
    EXPECT_EQ(joined(Option::projectFiles), "app/app.pro|none");

    Option::resetForTesting();
    setCurrentWorkingDir(qat("two"));
    // Without arguments the same search runs on the current directory, and an unclear choice
    // becomes an error.
    EXPECT_EQ(init({ "cobble" }), Option::CmdLineError);
    Option::resetForTesting();
    setCurrentWorkingDir(qat("app"));
    EXPECT_EQ(init({ "cobble" }), Option::CmdLineSuccess);
    // A file found this way is listed with its absolute path, whereas app above stayed relative.
    EXPECT_EQ(joined(Option::projectFiles), at("app/app.pro"));
}

TEST_F(OptionTest, OwnLocation)
{
    makeDir("bin");
    makeFile("bin/tool", "", 0755);
    // An absolute program path is used as given, except that the ".." part is cleaned away.
    init({ at("bin/../bin/tool"), "x.pro" });
    EXPECT_EQ(toStd(globals.ownLocation), at("bin/tool"));
    Option::resetForTesting();
    // A relative name with a slash is taken from the current directory, not looked up in PATH.
    init({ "bin/tool", "x.pro" });
    EXPECT_EQ(toStd(globals.ownLocation), at("bin/tool"));
    {
        // A bare name is searched for in PATH. The two empty entries and the missing directory
        // must be passed over before bin gives the match.
        const filetest::ScopedEnv path("PATH", ("::/nonexistent:" + at("bin")).c_str());
        Option::resetForTesting();
        init({ "tool", "x.pro" });
        EXPECT_EQ(toStd(globals.ownLocation), at("bin/tool"));
    }

    // PATH has its old value again here, so this answer rests on the location init stored and not
    // on a new search.
    EXPECT_EQ(toStd(Option::ownAbsoluteLocation()), at("bin/tool"));
    // With no file named by the user, the configuration is expected beside the program; the last
    // check shows a given name winning.
    EXPECT_EQ(toStd(Option::configFileForLibraryInfo()), at("bin/vela.conf"));

    // A directory named in non-ASCII letters: the program's path keeps the
    // bytes the file system holds, as every other name read does, so the
    // makefiles name a program that exists.
    makeDir("bin/jos\xc3\xa9");
    makeFile("bin/jos\xc3\xa9/tool", "", 0755);
    Option::resetForTesting();
    init({ at("bin/jos\xc3\xa9/tool"), "x.pro" });
    EXPECT_EQ(toStd(globals.ownLocation), at("bin/jos\xc3\xa9/tool"));
    EXPECT_EQ(toStd(Option::ownAbsoluteLocation()), at("bin/jos\xc3\xa9/tool"));
    globals.configFile = qs("/given/vela.conf");
    EXPECT_EQ(toStd(Option::configFileForLibraryInfo()), "/given/vela.conf");
}

TEST_F(OptionTest, FixPathString)
{
    ::setenv("FP_HOME", "/h", 1);
    ::unsetenv("FP_UNSET");
    ::setenv("FP_OUTER", "$(FP_HOME)/in", 1);
    // A separator other than "/" makes the target form differ from the normal one: a/b\c becomes
    // a\b\c, while a\b becomes a/b.
    Option::dirSeparator = qs("\\");
    struct Case
    {
        const char *text;
        unsigned char flags;
        const char *expected;
    };
    // A reference that is never closed stays as text, and an unset variable leaves nothing. Quotes
    // go only when the first and last characters are the same quote; a lone one is both at once,
    // so nothing remains.
    const Case cases[] = {
        { "$(FP_HOME)/x", Option::FixEnvVars, "/h/x" },
        { "a$(FP_UNSET)b", Option::FixEnvVars, "ab" },
        { "a$(b", Option::FixEnvVars, "a$(b" },
        { "$(FP_OUTER)/x", Option::FixEnvVars, "/h/in/x" }, // inserted references expand too
        { "$(FP_HOME)/x", 0, "$(FP_HOME)/x" },
        { "a//b/../c", Option::FixPathCanonicalize, "a/c" },
        { "\"/p q\"", 0, "/p q" },
        { "'x'", 0, "x" },
        { "\"", 0, "" },
        { "\"x", 0, "\"x" },
        { "a/b\\c", Option::FixPathToTargetSeparators, "a\\b\\c" },
        { "a\\b", Option::FixPathToNormalSeparators, "a/b" },
        { "a\\b", Option::FixPathToLocalSeparators, "a/b" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(toStd(Option::fixPathString(qs(c.text), c.flags)), c.expected) << c.text;
    // The next call repeats a text and flags from the table under another separator, so the
    // earlier results are dropped first.
    clearRegisteredCaches();
    Option::dirSeparator = qs("/");
    EXPECT_EQ(toStd(Option::fixPathString(qs("a/b\\c"), Option::FixPathToTargetSeparators)), "a/b/c");
    ::unsetenv("FP_HOME");
    ::unsetenv("FP_OUTER");
}

// On a target that separates with "/", a "\" in a name the file system
// holds as it is (a directory, a file) is a character of it, from the
// current or the output directory or absolute; one written for a
// separator, naming nothing as it is, turns into "/" as before. A Windows
// target turns every one.
TEST_F(OptionTest, BackslashOfAnExistingNameStays)
{
    // In C++ source "\\" is one backslash, so this makes a single directory whose name contains
    // that character, not te inside q.
    makeDir("q\\te");
    makeFile("q\\te/m.cpp", "");
    makeDir("q\\te/sub");
    makeDir("out");
    makeDir("out/b\\ack");
    makeDir("src");
    makeFile("src/x.cpp", "");
    // b\ack exists only below out, so its row passes only if names are looked up from the output
    // directory too.
    Option::outputDir = qs(at("out"));
    struct Case
    {
        std::string text;
        unsigned char flags;
        std::string expected;
    };
    const unsigned char target = Option::FixPathToTargetSeparators | Option::FixPathCanonicalize;
    const unsigned char normal = Option::FixPathToNormalSeparators | Option::FixPathCanonicalize;
    // In q\te\m.cpp the first backslash stays because q\te exists under that name, while the
    // second turns because no such name contains it: the result is q\te/m.cpp.
    const Case cases[] = {
        { at("q\\te") + "/.tmp/p1.0.0", target, at("q\\te") + "/.tmp/p1.0.0" },
        { at("q\\te"), normal, at("q\\te") },
        { "q\\te/m.cpp", target, "q\\te/m.cpp" },
        { "q\\te\\m.cpp", target, "q\\te/m.cpp" },
        { "../q\\te/m.cpp", Option::FixPathToLocalSeparators, "../q\\te/m.cpp" },
        { "b\\ack/n.cpp", target, "b\\ack/n.cpp" }, // from the output directory
        { "src\\x.cpp", target, "src/x.cpp" },
        { at("src") + "\\x.cpp", normal, at("src") + "/x.cpp" },
        { "q\\nothing\\m.cpp", target, "q/nothing/m.cpp" },
        { at("q\\te") + "\\sub\\y.cpp", normal, at("q\\te") + "/sub/y.cpp" }, // $$PWD\\sub\\y.cpp
    };
    Option::dirSeparator = qs("/");
    for (const Case &c : cases)
        EXPECT_EQ(toStd(Option::fixPathString(qs(c.text), c.flags)), c.expected) << c.text;
    // Many "\\" below an existing directory: each turns, after a few looks
    // (a name longer than an entry may be is not asked about).
    std::string many = at("q\\te");
    // At 200000 characters, asking the file system about a longer prefix at every backslash would
    // take quadratic time.
    for (int i = 0; i < 100000; ++i)
        many += "\\x";
    std::string turned = many.substr(0, at("q\\te").size());
    for (int i = 0; i < 100000; ++i)
        turned += "/x";
    EXPECT_EQ(toStd(Option::fixPathString(qs(many), target)), turned);
    // The same for "\\" in a row, as an environment value may expand to.
    const std::string row(20000, '\\');
    // The flags include cleaning, yet all 20000 slashes remain: cleaning comes before the turning
    // and does not see backslashes as separators.
    EXPECT_EQ(toStd(Option::fixPathString(qs(at("q\\te") + row + "x"), normal)),
              at("q\\te") + std::string(20000, '/') + "x");
    // A separator not set yet behaves like "/", so the backslash of an existing name still stays.
    Option::dirSeparator = ZvString();
    EXPECT_EQ(toStd(Option::fixPathString(qs("q\\te/m.cpp"), normal)), "q\\te/m.cpp");
    Option::dirSeparator = qs("\\");
    // With "\" as the separator, names on disk no longer matter: the target form has only
    // backslashes, and the normal form below only slashes.
    EXPECT_EQ(toStd(Option::fixPathString(qs("q\\te/m.cpp"), target)), "q\\te\\m.cpp");
    EXPECT_EQ(toStd(Option::fixPathString(qs("q\\te/m.cpp"), normal)), "q/te/m.cpp");
    Option::dirSeparator = qs("/");
}

// The clean-path test that lets path fixing skip cleaning, against
// cleaning itself: every text of up to nine characters over "a", "." and
// "/", and random longer ones with backslashes and other letters. A text
// it calls clean must come back unchanged; over "a" and "/" alone (no dot
// segments) it must also find every clean one.
TEST(CleanPathTest, AgreesWithCleaning)
{
    int clean = 0;
    // The claim is always tested one way: what is called clean must come back unchanged. With
    // complete set the reverse is required as well, so an unchanged text may not be called
    // unclean.
    auto check = [&](const std::string &text, bool complete) {
        const ZvString path = qs(text);
        const bool said = zvIsCleanPath(path);
        const bool unchanged = ZvDir::cleanPath(path) == path;
        if (said) {
            ++clean;
            EXPECT_TRUE(unchanged) << "'" << text << "'";
        } else if (complete) {
            // The empty text is left out, as either answer is accepted for it.
            EXPECT_FALSE(unchanged && !text.empty()) << "'" << text << "'";
        }
    };
    const char alphabet[] = { 'a', '.', '/' };
    // Lengths 0 to 9 over three characters make 1 + 3 + ... + 19683 = 29524 texts.
    for (int length = 0; length <= 9; ++length) {
        int count = 1;
        for (int i = 0; i < length; ++i)
            count *= 3;
        for (int n = 0; n < count; ++n) {
            std::string text;
            bool dotted = false;
            // n is read as a number in base 3, lowest digit first. For length 2 and n = 5 the
            // digits are 2 and 1, which gives "/.".
            for (int i = 0, v = n; i < length; ++i, v /= 3) {
                text += alphabet[v % 3];
                // Digit 1 is the dot in alphabet; a text containing one is checked in one
                // direction only.
                dotted |= v % 3 == 1;
            }
            check(text, !dotted);
        }
    }
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(5);
    const char wide[] = { 'a', 'b', '.', '/', '\\', ' ', ':' };
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = int(random() % 48);
        for (int i = 0; i < length; ++i)
            text += wide[random() % sizeof(wide)];
        check(text, false);
    }
    // For texts with dots, a function that hardly ever said clean would pass unnoticed; this floor
    // rules that out.
    EXPECT_GT(clean, 5000);
}

// Path fixing, with its shortcut for texts it leaves alone, against the
// steps as defined, done here the plain way: every text of up to five
// characters over "a", ".", "/", backslash, "$", "(", ")" and a quote, and
// random longer ones, under every allowed flag set and both separators.
// The referenced variables are unset, so an expansion removes them.
TEST(FixPathShortcut, AgreesWithTheSteps)
{
    // A plain model of the steps in their required order: expand references, clean, turn
    // separators, strip quotes. Cleaning first means a backslash is still an ordinary character to
    // it.
    auto steps = [](std::string text, unsigned char flags, const std::string &separator) {
        if (flags & Option::FixEnvVars) {
            // A reference names a variable of letters, digits and "_";
            // any other "$(" is text.
            size_t from = 0;
            for (;;) {
                const size_t p = text.find("$(", from);
                if (p == std::string::npos)
                    break;
                size_t n = p + 2;
                while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '_'))
                    ++n;
                // No name, no closing bracket or another character inside it: the "$(" is kept as
                // text and the search goes on after it.
                if (n == p + 2 || n >= text.size() || text[n] != ')') {
                    from = p + 2;
                    continue;
                }
                text.replace(p, n - p + 1, "");
                // Going on from the gap finds a reference that moved up, as in $(a)$(b), but does
                // not look back: $$(a)(b) becomes $(b), which stays.
                from = p;
            }
        }
        if (flags & Option::FixPathCanonicalize)
            text = toStd(ZvDir::cleanPath(qs(text)));
        std::string turned;
        for (char c : text) {
            // The local and normal forms change only backslashes; the target form replaces both
            // characters by the given separator.
            if (c == '\\' && (flags & (Option::FixPathToLocalSeparators | Option::FixPathToNormalSeparators)))
                turned += '/';
            else if ((c == '\\' || c == '/') && (flags & Option::FixPathToTargetSeparators))
                turned += separator;
            else
                turned += c;
        }
        // A lone quote both starts and ends the text.
        if (!turned.empty() && (turned[0] == '"' || turned[0] == '\'') && turned.back() == turned[0])
            turned = turned.size() > 1 ? turned.substr(1, turned.size() - 2) : std::string();
        return turned;
    };
    std::vector<std::string> texts;
    const std::string alphabet = "a./\\$()\"";
    texts.push_back("");
    // The list grows while it is walked, so it is indexed, since push_back may move the elements.
    // Texts come in order of length, so the first of length 5 ends the loop with 8^0 + ... + 8^5 =
    // 37449 of them.
    for (size_t from = 0; from < texts.size() && texts[from].size() < 5; ++from) {
        for (char c : alphabet)
            texts.push_back(texts[from] + c);
    }
    std::mt19937 random(11);
    const std::string wide = "ab./\\$()\"' :";
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        const int length = 5 + int(random() % 40);
        for (int i = 0; i < length; ++i)
            text += wide[random() % wide.size()];
        texts.push_back(text);
    }
    // No separator flag or one of them, as two together stop the program.
    const unsigned char separators[] = { 0, Option::FixPathToLocalSeparators, Option::FixPathToTargetSeparators,
                                         Option::FixPathToNormalSeparators };
    int failures = 0;
    for (const char *separator : { "/", "\\" }) {
        clearRegisteredCaches();
        Option::dirSeparator = qs(separator);
        // 0 to 3 covers the combinations of the two lowest flag bits, and one separator choice is
        // added to each. With both separators, 42449 texts under 16 flag sets make 1358368
        // comparisons.
        for (unsigned char base = 0; base < 4; ++base) {
            for (unsigned char turn : separators) {
                const unsigned char flags = base | turn;
                for (const std::string &text : texts) {
                    const std::string got = toStd(Option::fixPathString(qs(text), flags));
                    // The count goes up for every mismatch, but only the first nine are printed,
                    // so a broken step does not flood the output.
                    if (got != steps(text, flags, separator) && ++failures < 10)
                        ADD_FAILURE() << "'" << text << "' flags " << int(flags) << " separator " << separator
                                      << ": " << got;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    clearRegisteredCaches();
    Option::dirSeparator = qs("/");
}

// The scan that tells a text fixing leaves alone looks at eight units at a
// time; it must agree with the one-unit-at-a-time scan on every text,
// whatever falls on either side of an eight-unit boundary, and what it
// keeps must come back from the whole way unchanged. Path fixing also takes
// a name kept in the normal form as kept in the target's form under "/".
TEST(FixPathShortcut, WideScanAgreesWithOneByOne)
{
    // Units that matter and some that only look alike in one byte.
    const char16_t special[] = { u'/', u'\\', u'$', u'(', u'.', u'"', u'\'', u'\0',
                                 u'\u012f', u'\u2f00', u'\u5c24', u'\u2400', u'\u015c' };
    const char16_t plain[] = { u'a', u'Z', u'0', u'_', u'-', u'\u00e9', u'~' };
    std::mt19937 random(2026);
    // Returns 0 to n - 1, so n must be greater than zero.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const unsigned char separators[] = { 0, Option::FixPathToLocalSeparators, Option::FixPathToTargetSeparators,
                                         Option::FixPathToNormalSeparators };
    const unsigned char normal = Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToNormalSeparators;
    int disagreements = 0;
    int unsound = 0;
    int kept = 0;
    for (const char *separator : { "/", "\\" }) {
        clearRegisteredCaches();
        Option::dirSeparator = qs(separator);
        for (int n = 0; n < 6000; ++n) {
            std::u16string text;
            // 0 to 40 units, up to five blocks of eight; other lengths leave a rest that is
            // shorter than a block.
            const int length = pick(41);
            // Specials few or many, often right at a block's edge.
            const int density = 1 + pick(12);
            for (int i = 0; i < length; ++i) {
                // Indices 7 and 8 lie on the two sides of a boundary, where a block scan could
                // lose a pair such as "$(".
                const bool edge = i % 8 == 7 || i % 8 == 0;
                const bool special_ = pick(density) == 0 || (edge && pick(3) == 0);
                // One lookalike is U+012F: its low byte is 0x2F, the code of "/", so a scan
                // comparing bytes instead of whole units would stop at it.
                text += special_ ? special[pick(int(std::size(special)))] : plain[pick(int(std::size(plain)))];
            }
            // Besides adding a parent step, the three units in front shift the rest against the
            // block boundaries.
            if (pick(4) == 0)
                text = u"../" + text;
            // The length is passed because the text may contain a zero unit, which would otherwise
            // end it early.
            const ZvString value(reinterpret_cast<const ZvChar *>(text.data()), int(text.size()));
            for (unsigned char base = 0; base < 4; ++base) {
                for (unsigned char turn : separators) {
                    const unsigned char flags = base | turn;
                    const bool wide = zvFixingKeepsText(value, flags, true);
                    // The last argument selects the scan: true for the wide one, false for unit by
                    // unit. Both must give the same answer for the same flags.
                    if (wide != zvFixingKeepsText(value, flags, false) && ++disagreements < 10)
                        ADD_FAILURE() << value.toUtf8().constData() << " flags " << int(flags) << ": wide says " << wide;
                    if (wide) {
                        ++kept;
                        // A wrong "kept" would let fixing skip work the text needs, so the full
                        // result is compared with the text itself.
                        if (Option::fixPathString(value, flags) != value && ++unsound < 10)
                            ADD_FAILURE() << value.toUtf8().constData() << " flags " << int(flags) << " kept, fixed differs";
                    }
                }
            }
            if (std::string(separator) == "/" && zvFixingKeepsText(value, normal)) {
                // The casts give both entries one type, which a braced list in a range loop needs.
                for (const unsigned char target : { (unsigned char)Option::FixPathToTargetSeparators,
                                                    (unsigned char)(Option::FixPathToTargetSeparators | Option::FixPathCanonicalize) }) {
                    if (Option::fixPathString(value, target) != value && ++unsound < 10)
                        ADD_FAILURE() << value.toUtf8().constData() << ": kept normal, not target " << int(target);
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_EQ(unsound, 0);
    // The texts reach both answers often.
    EXPECT_GT(kept, 20000);
    clearRegisteredCaches();
    Option::dirSeparator = qs("/");
}

TEST(OptionDeathTest, TwoSeparatorFlagsStop)
{
    // Two separator flags would ask for two different forms of one text, so a check that at most
    // one is set ends the program; the pattern matches the text of that check.
    EXPECT_DEATH(Option::fixPathString(qs("a/b"), Option::FixPathToLocalSeparators | Option::FixPathToTargetSeparators),
                 "\\(\\(flags & Option::FixPathToLocalSeparators\\) != 0\\) \\+ .* <= 1");
}

TEST_F(OptionTest, FixPathCacheKeysOnDirectoryAndEnds)
{
    makeDir("a");
    makeDir("b");
    ::setenv("FP_VALUE", "one", 1);
    setCurrentWorkingDir(qat("a"));
    EXPECT_EQ(toStd(Option::fixPathString(qs("$(FP_VALUE)"), Option::FixEnvVars)), "one");
    ::setenv("FP_VALUE", "two", 1);
    // the same text, flags and directory: the cached result
    EXPECT_EQ(toStd(Option::fixPathString(qs("$(FP_VALUE)"), Option::FixEnvVars)), "one");
    setCurrentWorkingDir(qat("b"));
    // The directory is part of the key, so the same text is expanded afresh in b and sees the new
    // value.
    EXPECT_EQ(toStd(Option::fixPathString(qs("$(FP_VALUE)"), Option::FixEnvVars)), "two");
    clearRegisteredCaches();
    setCurrentWorkingDir(qat("a"));
    // Back in a, the old entry for "one" would still answer if the caches had not been cleared
    // just before.
    EXPECT_EQ(toStd(Option::fixPathString(qs("$(FP_VALUE)"), Option::FixEnvVars)), "two");
    ::unsetenv("FP_VALUE");
}

TEST_F(OptionTest, SelfReferenceEndsWithOneWarning)
{
    struct Case
    {
        const char *name, *value;
    };
    const Case cases[] = {
        { "FP_SELF", "x$(FP_SELF)" },     // grows
        { "FP_LOOP", "$(FP_LOOP)" },      // stays the same
        { "FP_DOUBLE", "$(FP_DOUBLE)$(FP_DOUBLE)" }, // doubles
    };
    for (const Case &c : cases) {
        ::setenv(c.name, c.value, 1);
        testing::internal::CaptureStderr();
        const ZvString result = Option::fixPathString(qs(std::string("$(") + c.name + ")"), Option::FixEnvVars);
        const std::string warning = testing::internal::GetCapturedStderr();
        // Expansion has to end at a length limit as well as on repetition: the doubling value
        // would otherwise fill memory.
        EXPECT_LE(result.length(), int(Option::MaxFixedPathLength)) << c.name;
        // The reference is still in the result, so expansion stopped part way and did not drop it.
        EXPECT_TRUE(result.contains(qs(std::string("$(") + c.name + ")"))) << c.name;
        EXPECT_EQ(warning.rfind("WARNING: ", 0), 0u) << c.name;
        // The first newline is also the last character, so exactly one line was printed.
        EXPECT_EQ(warning.find('\n'), warning.size() - 1) << warning;
        ::unsetenv(c.name);
    }
}

TEST_F(OptionTest, Messages)
{
    struct Case
    {
        int warnLevel;
        int type;
        // A positive line prints file and line, -1 only the file, and 0 the bare text.
        int line;
        const char *printed;
    };
    const int defaults = Option::WarnLogic | Option::WarnDeprecated;
    // A warning needs its flag in warnLevel, while errors and information print even at level 0.
    // EvalWarnDeprecated goes by WarnParser: it stays hidden when only WarnDeprecated is set.
    const Case cases[] = {
        { defaults, CobbleParserHandler::ParserWarning, 3, "" },
        { Option::WarnParser, CobbleParserHandler::ParserWarning, 3, "WARNING: f.pro:3: text\n" },
        { Option::WarnAll, CobbleParserHandler::ParserDeprecation, 3, "WARNING: f.pro:3: text\n" },
        { Option::WarnDeprecated, CobbleHandler::EvalWarnDeprecated, 3, "" },
        { Option::WarnParser, CobbleHandler::EvalWarnDeprecated, 2, "WARNING: f.pro:2: text\n" },
        { defaults, CobbleHandler::EvalWarnLanguage, 1, "" },
        { defaults, CobbleHandler::EvalError, 0, "text\n" },
        { defaults, CobbleHandler::EvalError, -1, "f.pro: text\n" },
        { 0, CobbleParserHandler::ParserSyntaxError, 7, "f.pro:7: text\n" },
        { 0, CobbleParserHandler::CategoryInfo, 0, "text\n" },
    };
    for (const Case &c : cases) {
        Option::warnLevel = c.warnLevel;
        testing::internal::CaptureStderr();
        Option::evalHandler.message(c.type, qs("text"), qs("f.pro"), c.line);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.type << " " << c.line;
    }
    testing::internal::CaptureStderr();
    Option::evalHandler.fileMessage(CobbleHandler::EvalError, qs("Project ERROR: x"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Project ERROR: x\n");

    Option::warnLevel = defaults;
    Option::debugLevel = 1;
    testing::internal::CaptureStderr();
    // Of these four calls two print: the warning whose flag is set and the debug text whose level
    // does not exceed debugLevel.
    warnMessage(Option::WarnLogic, "w %d", 1);
    warnMessage(Option::WarnParser, "hidden");
    debugMessage(1, "d %s", "x");
    debugMessage(2, "hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: w 1\nDEBUG 1: d x\n");
    Option::warnLevel = Option::WarnNone;
    testing::internal::CaptureStderr();
    warnMessage(Option::WarnLogic, "silenced");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

int clearedCount = 0;
// Adds the number its cache points to; with 1, 10 and 100 the sum tells which caches were cleared
// and whether one was cleared twice.
void countClear(void *p)
{
    clearedCount += *static_cast<int *>(p);
}

TEST(CacheRegistry, ClearsInOrderAndNullsTheSlots)
{
    // Empties what earlier tests registered, so that only the slots below are counted.
    clearRegisteredCaches();
    int one = 1, ten = 10;
    void *a = &one;
    void *b = &ten;
    // The address of the pointer is registered, not the pointer, so that clearing can also set the
    // slot to null.
    registerCacheClear(countClear, &a);
    registerCacheClear(countClear, &b);
    clearRegisteredCaches();
    EXPECT_EQ(clearedCount, 11);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    clearRegisteredCaches(); // an empty registry
    EXPECT_EQ(clearedCount, 11);

    // Parked at the end of a run: the slots empty at once, the caches are
    // freed by the next clearing, with those registered since.
    int hundred = 100;
    a = &one;
    b = &ten;
    void *c = &hundred;
    registerCacheClear(countClear, &a);
    registerCacheClear(countClear, &b);
    parkRegisteredCaches();
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(clearedCount, 11);
    registerCacheClear(countClear, &c);
    // A second parking adds to what is already parked and must not drop or free the first two.
    parkRegisteredCaches();
    parkRegisteredCaches(); // nothing registered
    EXPECT_EQ(clearedCount, 11);
    clearRegisteredCaches();
    // 11 from before plus 1 + 10 + 100 makes 122, so both parkings were freed, each cache once.
    EXPECT_EQ(clearedCount, 122);
    clearRegisteredCaches();
    EXPECT_EQ(clearedCount, 122);
}

TEST_F(OptionTest, ExtensionSettingsAndProjectDirectories)
{
    evaltest::Evaluation e;
    e.run("COBBLE_EXT_CPP = .cpp .cc\nCOBBLE_EXT_OBJ = .o .obj\nCOBBLE_MOD_LEX = _lex\n");
    EXPECT_TRUE(Option::readExtensionSettings(e.eval.get()));
    EXPECT_EQ(joined(Option::cppExtensions), ".cpp|.cc");
    // The list of C++ extensions keeps both words, but the object extension takes only the first
    // of .o and .obj.
    EXPECT_EQ(toStd(Option::objExtension), ".o");
    EXPECT_EQ(toStd(Option::lexModifier), "_lex");
    EXPECT_TRUE(Option::hExtensions.isEmpty());
    EXPECT_TRUE(Option::yaccExtension.isEmpty());
    EXPECT_EQ(Option::cacheFileDepth, -1);

    makeDir("src");
    makeDir("src/sub");
    makeDir("build");
    makeDir("build/sub");
    makeLink("src/sub", "linked");
    Option::outputDir = qat("build/sub");
    Option::setProjectDirectories(qs("linked/p.pro"));
    // linked resolves to src/sub, which ends in the same part as build/sub; dropping that shared
    // part leaves src and build. Taken by its own name, the link would share nothing with the
    // build path.
    EXPECT_EQ(toStd(globals.sourceRoot), root + "/src");
    EXPECT_EQ(toStd(globals.buildRoot), root + "/build");
}

} // namespace
