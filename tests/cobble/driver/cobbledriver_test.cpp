/*
 * Runs the cobble command line and checks its exit statuses, its two output streams and what it
 * leaves on disk. CobbleProgram goes through programrun::run with its own argument 0, directory
 * and environment for each call, and state passes between calls only through files in the scratch
 * tree. CobbleDriverInProcess calls runCobble() directly, so that a test can read Option's statics
 * afterwards or replace a system call. Those statics and the working directory outlast a call, so
 * that fixture resets both before each run and again at the end.
 */
#include "driver/cobbledriver.h"
#include "driver/option.h"

#include "io/zvsystemcalls_p.h"

#include "dirtestutil.h"
#include "programrun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using filetest::qs;
using filetest::toStd;

// The expected usage texts are kept as data files and compared whole, so a change to the usage
// output needs the matching file changed too.
std::string golden(const char *name)
{
    return filetest::readFile(std::string(VELA_TEST_DATA_DIR) + "/cobble/driver/" + name);
}

// A scratch tree with a fake home and settings location, so that property
// requests never touch the real home.
class CobbleProgram : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("home");
        makeDir("xdg");
        home = at("home");
        xdg = at("xdg");
        makeDir("work");
        // The name with a leading dot is there to be left out of the dump. The lone brace in
        // bad.pro makes that project fail to evaluate.
        makeFile("work/good.pro", "A = 1\nB = x y\n.HIDDEN = h\n");
        makeFile("work/bad.pro", "A = 1\n}\n");
        // x.pro lies two levels down and c.pro in the start directory, so a run over both has to
        // change directory and come back.
        makeDir("work/a");
        makeDir("work/a/b");
        makeFile("work/a/b/x.pro", "X = in_ab\n");
        makeFile("work/c.pro", "C = in_start\n");
    }

    // flags becomes COBBLEFLAGS, and dir is taken relative to the scratch tree. The home and
    // settings paths are members, so the pointers handed over stay valid for the whole call.
    programrun::Result run(const std::vector<std::string> &args, const char *flags = nullptr,
                           const std::string &argv0 = "cobble", const std::string &dir = "work")
    {
        return programrun::run(argv0, args, at(dir),
                               { { "HOME", home.c_str() },
                                 { "XDG_CONFIG_HOME", xdg.c_str() },
                                 { "COBBLEFLAGS", flags },
                                 { "COBBLEPATH", COBBLE_DATA_DIR } },
                               root);
    }
    std::string home, xdg;
};

TEST_F(CobbleProgram, StatusesAndMessages)
{
    const std::string usage = golden("usage-cobble.txt");
    struct Case
    {
        std::vector<std::string> args;
        const char *flags;
        int status;
        std::string out;
        std::string err;
    };
    // The statuses fall into groups: 1 for a bad command line, with the usage on standard output
    // and the reason on standard error; 2 for a project file that is not found; 3 for a failed
    // evaluation or a bad -install request; 101 for a property request that fails. A query with
    // one name prints the bare value, with several "NAME:value" lines.
    const Case cases[] = {
        { { "-h" }, nullptr, 0, usage, "" },
        { { "--help" }, nullptr, 0, usage, "" },
        { { "-bogus" }, nullptr, 1, usage, "***Unknown option -bogus\n" },
        { { "good.pro", "-o" }, nullptr, 1, usage, "***Option -o requires a parameter\n" },
        { { "-spec" }, nullptr, 1, usage, "***Option -spec requires a parameter\n" },
        { { "good.pro", "-install" }, nullptr, 1, usage, "***Unknown option -install\n" },
        { { "-install" }, nullptr, 3, "", "Error: -install requires further arguments\n" },
        { { "-install", "other" }, nullptr, 3, "", "Error: unrecognized -install subcommand 'other'\n" },
        { { "-install", "zvinstall", "one" }, nullptr, 3, "", "Error: usage: [-exe] source target\n" },
        { { "-install", "zvinstall", "-exe", "a", "b", "c" }, nullptr, 3, "", "Error: usage: [-exe] source target\n" },
        { { "-install", "zvinstall", "-nox", "a", "b" }, nullptr, 3, "", "Error: usage: [-exe] source target\n" },
        { { "-query", "VELA_VERSION" }, nullptr, 0, "5.15.8\n", "" },
        { { "-query", "NOPE" }, nullptr, 101, "**Unknown**\n", "" },
        { { "-query", "NOPE", "COBBLE_VERSION" }, nullptr, 101, "NOPE:**Unknown**\nCOBBLE_VERSION:3.1\n", "" },
        { { "-set", "A" }, nullptr, 101, "", "" },
        { { "-set", ".x", "1" }, nullptr, 0, "", "" },
        { { "-E", "missing.pro" }, nullptr, 2, "", "Cannot find file: missing.pro.\n" },
        { { "-E", "good.pro" }, nullptr, 0, "", "" },
        { { "good.pro" }, nullptr, 0, "", "" },
        { { "-E", "bad.pro" }, nullptr, 3, "", "" },
        // COBBLEFLAGS errors are printed and not fatal
        { { "-E", "good.pro" }, "-bogus", 0, "", "***Unknown option -bogus\n" },
        { { "-E", "good.pro" }, "-h", 0, "", "" },
    };
    for (const Case &c : cases) {
        const programrun::Result r = run(c.args, c.flags);
        const std::string what = c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(r.status, c.status) << what << r.err;
        // A successful -E prints the whole variable dump, so the empty out in those rows is not an
        // expectation. The dump is checked in DumpsAndTheProjectLoop.
        if (c.args[0] != "-E" || c.status != 0) {
            EXPECT_EQ(r.out, c.out) << what;
        }
        // For bad.pro only the status is checked here; the empty err in its row is not compared.
        if (c.args[0] != "-E" || c.status != 3) {
            EXPECT_EQ(r.err, c.err) << what;
        }
    }
}

TEST_F(CobbleProgram, VersionAndProgramNames)
{
    const programrun::Result version = run({ "-v" });
    EXPECT_EQ(version.status, 0);
    // Only the beginning is fixed, as the library path after "in /" depends on the machine.
    EXPECT_EQ(version.out.rfind("Cobble version 3.1\nUsing Vela version 5.15.8 in /", 0), 0u) << version.out;
    // The first line fills positions 0 to 18 with its line feed, so the search from 19 finds the
    // end of the second line. That must be the last character: two lines and nothing more.
    EXPECT_EQ(version.out.find('\n', 19), version.out.size() - 1);
    EXPECT_EQ(version.err, "");

    // The program's name, without its directory, decides which usage text is shown.
    const programrun::Result zz = run({ "-h" }, nullptr, "/usr/bin/zezizorir");
    EXPECT_EQ(zz.out, golden("usage-zezizorir.txt"));
    EXPECT_EQ(run({}, nullptr, "zezizorir").status, 0); // project mode: one generator, nothing written yet

    // Under this name the arguments are taken as property names without a -query before them.
    const programrun::Result query = run({ "COBBLE_VERSION" }, nullptr, "/opt/bin/vela-config");
    EXPECT_EQ(query.status, 0);
    EXPECT_EQ(query.out, "3.1\n");
}

TEST_F(CobbleProgram, DumpsAndTheProjectLoop)
{
    const programrun::Result good = run({ "-E", "good.pro" });
    // Position 0 means that nothing is printed ahead of the first variable.
    EXPECT_EQ(good.out.rfind("A = 1\n", 0), 0u) << good.out;
    EXPECT_NE(good.out.find("\nB = x y\n"), std::string::npos);
    EXPECT_EQ(good.out.find(".HIDDEN"), std::string::npos);

    // a/b/x.pro is read in a/b, c.pro back in the start directory
    const programrun::Result loop = run({ "-d", "-E", "a/b/x.pro", "c.pro" });
    EXPECT_EQ(loop.status, 0) << loop.err;
    EXPECT_LT(loop.out.find("X = in_ab"), loop.out.find("C = in_start"));
    EXPECT_NE(loop.err.find("DEBUG 1: Changing dir to: a/b\n"), std::string::npos) << loop.err;
    EXPECT_NE(loop.err.find("DEBUG 1: Resetting dir to: " + at("work") + "\n"), std::string::npos);

    // the last failure decides; later files are still generated
    const programrun::Result mixed = run({ "-E", "missing.pro", "good.pro" });
    // The good project after the missing one is still dumped, but its success does not clear the
    // earlier status 2.
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.out.find("A = 1"), std::string::npos);
    const programrun::Result lastWins = run({ "-E", "bad.pro", "missing.pro" });
    // bad.pro alone would give 3; the later missing.pro replaces that with 2.
    EXPECT_EQ(lastWins.status, 2);
    EXPECT_NE(lastWins.err.find("Error processing project file: bad.pro\n"), std::string::npos) << lastWins.err;

    // a directory without a project file stays a name and fails to evaluate
    makeDir("work/empty");
    EXPECT_EQ(run({ "-E", "empty" }).status, 3);
    // no file named and none found
    makeDir("work/two");
    // Two project files in the directory and none named on the command line: neither is picked,
    // and the run ends with the usage text and status 1.
    makeFile("work/two/a.pro");
    makeFile("work/two/b.pro");
    const programrun::Result none = run({}, nullptr, "cobble", "work/two");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, golden("usage-cobble.txt"));
}

TEST_F(CobbleProgram, AssignmentsAndFlagsReachTheProject)
{
    // The quotes in COBBLEFLAGS keep "my file" together as the one parameter of -o, and the -d
    // after it still takes effect, as the debug line on standard error shows.
    const programrun::Result r = run({ "-E", "good.pro", "A=1", "--", "x y" }, "-o 'my file' -d");
    EXPECT_EQ(r.status, 0) << r.err;
    // file names and what follows "--" are not arguments
    EXPECT_NE(r.out.find("\nCOBBLE_ARGS = -E A=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("DEBUG 1: Resetting dir to"), std::string::npos);
}

TEST_F(CobbleProgram, PropertiesPersistInTheFakeHome)
{
    // One -set takes several name and value pairs. Each later query is a separate run, so what it
    // finds must have come from the settings file.
    EXPECT_EQ(run({ "-set", "FOO", "bar", "VELA_VERSION", "9" }).status, 0);
    EXPECT_EQ(run({ "-query", "FOO" }).out, "bar\n");
    // A built-in property wins over a stored one of the same name. The 9 is nevertheless saved, as
    // the last check reads it from the file.
    EXPECT_EQ(run({ "-query", "VELA_VERSION" }).out, "5.15.8\n");
    const programrun::Result all = run({ "-query" });
    EXPECT_EQ(all.out.rfind("FOO:bar\n", 0), 0u) << all.out;
    EXPECT_EQ(run({ "-unset", "FOO" }).status, 0);
    EXPECT_EQ(run({ "-query", "FOO" }).status, 101);
    EXPECT_NE(filetest::readFile(at("xdg/VelaProject/Cobble.conf")).find("VELA_VERSION=9"), std::string::npos);
}

// The driver in this process, for what only its statics show.
class CobbleDriverInProcess : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since root is used right after it. COBBLEFLAGS is then
        // removed so that options from the caller's environment cannot slip into a run.
        dirtest::TempDirTest::SetUp();
        Option::resetForTesting();
        setCurrentWorkingDir(qs(root));
        ::unsetenv("COBBLEFLAGS");
        cobblePath = std::make_unique<filetest::ScopedEnv>("COBBLEPATH", COBBLE_DATA_DIR);
        makeFile("p.pro", "P = 1\n");
    }
    void TearDown() override
    {
        // The real system calls are put back before the directory change below, which must not
        // meet a replaced chdir if a test stopped early. The process leaves the scratch tree
        // before the base class tears down.
        cobblePath.reset();
        VelaPrivate::setSystemCallsForTesting(nullptr);
        Option::resetForTesting();
        setCurrentWorkingDir(qs(oldCwd));
        dirtest::TempDirTest::TearDown();
    }
    // Resets the driver before the call and not after it, so the statics of the latest run remain
    // for the test to inspect, while out and err hold what that run printed.
    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "cobble");
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        Option::resetForTesting();
        setCurrentWorkingDir(qs(root));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = runCobble(int(args.size()), argv.data());
        // Flushes all C output streams while the capture is still in place, so that buffered text
        // counts towards this run.
        std::fflush(nullptr);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    std::string out, err;
    std::unique_ptr<filetest::ScopedEnv> cobblePath;
};

TEST_F(CobbleDriverInProcess, OutputRebasing)
{
    makeDir("out");
    // The bundle exists as a directory here, so the cases show that it is treated as an output
    // name even then.
    makeDir("out/App.xcodeproj");
    struct Case
    {
        const char *output;
        std::string dir;
        const char *name;
    };
    // The part before the last slash becomes the output directory and the rest the name:
    // "sub/dir/Makefile" gives "/sub/dir" and "Makefile". An existing plain directory such as
    // "out" leaves the name empty. A path inside an .xcodeproj is split before the bundle, so
    // "out/App.xcodeproj/project.pbxproj" gives "/out", and "-" stays as it is.
    const Case cases[] = {
        { "sub/dir/Makefile", "/sub/dir", "Makefile" },
        { "App.xcodeproj", "", "App.xcodeproj" },
        { "out/App.xcodeproj", "/out", "App.xcodeproj" },
        { "out/App.xcodeproj/project.pbxproj", "/out", "App.xcodeproj/project.pbxproj" },
        { "out", "/out", "" },
        { "-", "", "-" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run({ "-E", "-o", c.output, "p.pro" }), 0) << c.output << err;
        EXPECT_EQ(toStd(Option::outputDir), root + c.dir) << c.output;
        EXPECT_EQ(toStd(Option::output.fileName()), c.name) << c.output;
        // The project must see the same directory that the statics hold.
        EXPECT_NE(out.find("OUT_PWD = " + root + c.dir + "\n"), std::string::npos) << out;
    }
}

TEST_F(CobbleDriverInProcess, DirectoryThatCannotBeEnteredIsSkipped)
{
    makeDir("d");
    // Both files have the same name on purpose. A driver that went on after the failed directory
    // change would read p.pro from the start directory and dump WRONG.
    makeFile("d/p.pro", "RIGHT = 1\n");
    makeFile("p.pro", "WRONG = 1\n");
    // Static, so that the table is still there for as long as the driver may hold the pointer to
    // it.
    static VelaPrivate::ZvSystemCalls calls;
    calls = VelaPrivate::realSystemCalls();
    // Refuses a path that is "d" or ends in "/d" with EACCES and passes others to the real call,
    // so the relative and the absolute spelling both fail. The lambda captures nothing, which lets
    // it stand as a plain function pointer.
    calls.chdir = [](const char *path) {
        const size_t n = std::strlen(path);
        if (n >= 2 && std::strcmp(path + n - 2, "/d") == 0) {
            errno = EACCES;
            return -1;
        }
        return (n == 1 && path[0] == 'd') ? (errno = EACCES, -1) : VelaPrivate::realSystemCalls().chdir(path);
    };
    VelaPrivate::setSystemCallsForTesting(&calls);
    const int status = run({ "-E", "d/p.pro" });
    // Put back before the checks, so that nothing after the run depends on the replaced call.
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err, "Cannot find directory: d\n");
    EXPECT_EQ(out.find("WRONG"), std::string::npos) << out;
}

} // namespace
