/*
 * Runs word lists through the command line parse of CobbleGlobals and checks the result code, the
 * stop position, the rewritten words and the phase texts. Parse keeps globals, state and words
 * together, because a test that reads phase texts or spec names must first commit that same state
 * into those same globals. Where the environment matters, useEnvironment follows the commit. The
 * remaining tests call the path, spec and environment helpers directly. Environment variables
 * belong to the whole process, so tests that set them also unset them.
 */
#include "library/cobbleglobals.h"

#include "dirtestutil.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using filetest::qs;
using evaltest::joined;
using filetest::toStd;

ZvStringList words(const std::vector<std::string> &list)
{
    ZvStringList out;
    for (const std::string &w : list)
        out << qs(w);
    return out;
}

std::string phaseText(const CobbleGlobals &g, int phase)
{
    return toStd(g.extraCommands[phase]);
}

// Runs the globals' parse from 0 over args and commits the state.
struct Parse
{
    // Members are initialized before this body runs, so pos enters the call as 0 and comes back as
    // the stop position. Committing is a separate call, since some tests check only what the parse
    // itself sets. Relative paths in the words resolve against start.
    explicit Parse(const std::vector<std::string> &list, const std::string &start = "/start") : state(qs(start))
    {
        args = words(list);
        result = globals.addCommandLineArguments(state, args, &pos);
    }
    CobbleGlobals globals;
    CobbleCmdLineState state;
    // The parse may change this list: path values are rewritten in place, and everything from a --
    // word on is removed.
    ZvStringList args;
    int pos = 0;
    int result = 0;
};

TEST(CobbleGlobals, PhasesAndConfigGroups)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string early, before, after, late;
    };
    // Words before any phase switch belong to the before phase. Each phase gathers its -config
    // values into one CONFIG line placed after its assignments, so A=1, -config c, B=2 gives A=1,
    // B=2, CONFIG += c.
    const Case cases[] = {
        { { "-config", "debug", "-after", "-config", "release" }, "", "CONFIG += debug", "CONFIG += release", "" },
        { { "A=1", "-early", "B=2", "-before", "C=3" }, "B=2", "A=1\nC=3", "", "" },
        { { "-late", "L=1", "-config", "x", "-config", "y" }, "", "", "", "L=1\nCONFIG += x y" },
        { { "A=1", "-config", "c", "B=2" }, "", "A=1\nB=2\nCONFIG += c", "", "" },
        // a value after -config is taken even when it looks like an option
        { { "-config", "-after", "X=1" }, "", "X=1\nCONFIG += -after", "", "" },
    };
    for (const Case &c : cases) {
        Parse p(c.args);
        EXPECT_EQ(p.result, CobbleGlobals::ArgumentsOk);
        p.globals.commitCommandLineArguments(p.state);
        EXPECT_EQ(phaseText(p.globals, PhaseEarly), c.early) << c.args[0];
        EXPECT_EQ(phaseText(p.globals, PhaseBefore), c.before) << c.args[0];
        EXPECT_EQ(phaseText(p.globals, PhaseAfter), c.after) << c.args[0];
        EXPECT_EQ(phaseText(p.globals, PhaseLate), c.late) << c.args[0];
        EXPECT_EQ(p.args.size(), int(c.args.size())); // consumed words stay
    }
}

TEST(CobbleGlobals, ResultsAndPositions)
{
    struct Case
    {
        std::vector<std::string> args;
        int result;
        int pos;
    };
    // On success pos equals the word count. An unknown word leaves pos on that word, while an
    // option without its value leaves pos where the value was expected, so a lone -cache gives 1.
    const Case cases[] = {
        { { "A=1", "-d" }, CobbleGlobals::ArgumentUnknown, 1 },
        { { "file.pro" }, CobbleGlobals::ArgumentUnknown, 0 },
        { { "-A=1" }, CobbleGlobals::ArgumentUnknown, 0 },
        { { "-cache" }, CobbleGlobals::ArgumentMalformed, 1 },
        { { "-nocache", "-spec" }, CobbleGlobals::ArgumentMalformed, 2 },
        { { "-t", "lib", "-tp", "vc" }, CobbleGlobals::ArgumentsOk, 4 },
        { {}, CobbleGlobals::ArgumentsOk, 0 },
    };
    for (const Case &c : cases) {
        Parse p(c.args);
        // The empty row has no args[0], so the label needs this guard.
        EXPECT_EQ(p.result, c.result) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(p.pos, c.pos) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(CobbleGlobals, SwitchesAndValues)
{
    // Paths are made absolute and cleaned: ../c/.cache from /start becomes /c/.cache. The values
    // sit at indexes 7 and 9 of this list, which the checks on args below depend on.
    Parse p({ "-nocache", "-win32", "-t", "lib", "-template_prefix", "vc", "-cache", "../c/.cache", "-velaconf",
              "conf/vela.conf" });
    EXPECT_EQ(p.result, CobbleGlobals::ArgumentsOk);
    EXPECT_FALSE(p.globals.doCache);
    EXPECT_EQ(toStd(p.globals.dirSeparator), "\\");
    EXPECT_EQ(toStd(p.globals.userTemplate), "lib");
    EXPECT_EQ(toStd(p.globals.userTemplatePrefix), "vc");
    EXPECT_EQ(toStd(p.globals.cacheFile), "/c/.cache");
    EXPECT_EQ(toStd(p.globals.configFile), "/start/conf/vela.conf");
    // the absolute forms replace their words, so COBBLE_ARGS shows them
    EXPECT_EQ(toStd(p.args.at(7)), "/c/.cache");
    EXPECT_EQ(toStd(p.args.at(9)), "/start/conf/vela.conf");
    // When both switches appear, the later one decides the separator.
    Parse unix({ "-win32", "-unix" });
    EXPECT_EQ(toStd(unix.globals.dirSeparator), "/");
}

TEST(CobbleGlobals, ExtraArgumentsAfterDoubleDash)
{
    // After -- nothing is interpreted, so -d, elsewhere an unknown argument, is accepted here.
    // Only the word with a space gets quotes in the committed text.
    Parse p({ "A=1", "--", "two words", "-d" });
    EXPECT_EQ(p.result, CobbleGlobals::ArgumentsOk);
    EXPECT_EQ(joined(p.args), "A=1");
    EXPECT_EQ(joined(p.state.extraArguments), "two words|-d");
    p.globals.commitCommandLineArguments(p.state);
    EXPECT_EQ(phaseText(p.globals, PhaseBefore), "A=1\nCOBBLE_EXTRA_ARGS = \"two words\" -d");
}

TEST(CobbleGlobals, SpecificationNames)
{
    {
        Parse p({ "-spec", "a" });
        p.globals.commitCommandLineArguments(p.state);
        EXPECT_EQ(toStd(p.globals.specName), "a");
        EXPECT_EQ(toStd(p.globals.targetSpecName), "a");
    }
    {
        ::setenv("COBBLESPEC", "hostenv", 1);
        ::setenv("XCOBBLESPEC", "targetenv", 1);
        // The command line wins over the environment: -xspec sets the target although XCOBBLESPEC
        // is set, while the host name, not given here, comes from COBBLESPEC.
        Parse p({ "-xspec", "b" });
        p.globals.commitCommandLineArguments(p.state);
        p.globals.useEnvironment();
        EXPECT_EQ(toStd(p.globals.specName), "hostenv");
        EXPECT_EQ(toStd(p.globals.targetSpecName), "b");
        Parse none({});
        none.globals.commitCommandLineArguments(none.state);
        none.globals.useEnvironment();
        EXPECT_EQ(toStd(none.globals.specName), "hostenv");
        EXPECT_EQ(toStd(none.globals.targetSpecName), "targetenv");
        ::unsetenv("XCOBBLESPEC");
        // With XCOBBLESPEC gone and no option given, the target falls back to the host name.
        Parse host({});
        host.globals.commitCommandLineArguments(host.state);
        host.globals.useEnvironment();
        EXPECT_EQ(toStd(host.globals.targetSpecName), "hostenv");
        ::unsetenv("COBBLESPEC");
    }
}

class CobbleGlobalsFiles : public dirtest::TempDirTest
{
};

TEST_F(CobbleGlobalsFiles, CleanSpecification)
{
    CobbleGlobals g;
    const CobbleCmdLineState state(qs(root));
    EXPECT_EQ(toStd(g.cleanSpecification(state, qs("name"))), "name");
    // While the directory does not exist, the path is only cleaned and stays relative. Once it has
    // been made below, the same input becomes absolute under root.
    EXPECT_EQ(toStd(g.cleanSpecification(state, qs("./specs/../specs/my"))), "specs/my");
    makeDir("specs");
    makeDir("specs/my");
    EXPECT_EQ(toStd(g.cleanSpecification(state, qs("./specs/../specs/my"))), root + "/specs/my");
}

TEST(CobbleGlobals, ShadowRootsAndBuildPaths)
{
    struct Case
    {
        const char *source, *build, *sourceRoot, *buildRoot;
    };
    // Equal trailing path components are stripped from both directories, but only whole ones: xsub
    // and ysub share the letters sub and still keep their last component. A trailing slash on the
    // build directory does not disturb the match.
    const Case cases[] = {
        { "/home/u/proj/sub", "/home/u/build/sub", "/home/u/proj", "/home/u/build" },
        { "/a/xsub", "/b/ysub", "/a/xsub", "/b/ysub" },
        { "/s/a/b", "/t/a/b/", "/s", "/t" },
        { "/same/dir", "/other/dir", "/same", "/other" },
    };
    for (const Case &c : cases) {
        CobbleGlobals g;
        g.setDirectories(qs(c.source), qs(c.build));
        EXPECT_EQ(toStd(g.sourceRoot), c.sourceRoot) << c.source;
        EXPECT_EQ(toStd(g.buildRoot), c.buildRoot) << c.source;
    }
    CobbleGlobals g;
    g.setDirectories(qs("/x/p"), qs("/y/q"));
    g.setDirectories(qs("/same"), qs("/same")); // equal: the earlier roots stay
    // A null build directory also leaves the earlier roots in place.
    g.setDirectories(qs("/other"), ZvString());
    EXPECT_EQ(toStd(g.sourceRoot), "/x/p");

    CobbleGlobals m;
    EXPECT_EQ(toStd(m.buildPathFor(qs("/s/x"))), "/s/x"); // no shadow build
    m.sourceRoot = qs("/s");
    m.buildRoot = qs("/b");
    EXPECT_EQ(toStd(m.buildPathFor(qs("/s/x"))), "/b/x");
    EXPECT_EQ(toStd(m.buildPathFor(qs("/s"))), "/b");
    // The source root must match up to a component boundary, so /sx is not below /s. Paths outside
    // the source root give a null string, unlike the case without roots, which returns the path
    // itself.
    EXPECT_TRUE(m.buildPathFor(qs("/sx")).isNull());
    EXPECT_TRUE(m.buildPathFor(qs("/t/x")).isNull());
}

TEST(CobbleGlobals, EnvironmentExpansionDoesNotRescan)
{
    ::setenv("CG_HOME", "/h", 1);
    ::setenv("CG_SELF", "$(CG_SELF)", 1);
    ::unsetenv("CG_UNSET");
    CobbleGlobals g;
    struct Case
    {
        const char *text, *expected;
    };
    // Inserted values are not expanded again; otherwise CG_SELF, whose value refers to itself,
    // would never finish. An unclosed reference and a dollar without a parenthesis stay as they
    // are.
    const Case cases[] = {
        { "$(CG_HOME)/x$", "/h/x$" },
        { "a$(CG_UNSET)b", "ab" },
        { "$x", "$x" },
        { "a$(B", "a$(B" },
        { "$(CG_SELF)!", "$(CG_SELF)!" },
        { "$$(CG_HOME)", "$/h" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(toStd(g.expandEnvironment(qs(c.text))), c.expected) << c.text;
    EXPECT_TRUE(g.environmentValue(qs("CG_UNSET")).isNull());
    ::unsetenv("CG_HOME");
    ::unsetenv("CG_SELF");
}

TEST_F(CobbleGlobalsFiles, PathLists)
{
    CobbleGlobals g;
    EXPECT_TRUE(g.splitPathList(ZvString()).isEmpty());
    // Empty entries are dropped, the others are cleaned, and relative ones are placed under root.
    EXPECT_EQ(joined(g.splitPathList(qs("/a/../b::rel:"))), "/b|" + root + "/rel");
    ::setenv("CG_PATHS", "x:/y", 1);
    // A colon always separates here, so x:/y is two entries and not one path with a drive letter.
    EXPECT_EQ(joined(g.pathListFromEnvironment(qs("CG_PATHS"))), root + "/x|/y");
    ::unsetenv("CG_PATHS");
}

} // namespace
