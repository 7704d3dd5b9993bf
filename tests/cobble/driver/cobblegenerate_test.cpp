// The built cobble end to end over scratch trees: -E over the installed-like
// specification tree and over marker trees that show the evaluation order,
// then BUILDS and SUBDIRS through the meta generators (build files, logic
// warnings, factory errors, the recursion's progress lines and refusals).
#include "dirtestutil.h"
#include "programrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class CobbleGenerate : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("home");
        makeDir("w");
        home = at("home");
    }

    // Starts the tool in dir, a path below the scratch tree. The environment is taken by value and
    // filled up with emplace(), which leaves a key alone when it is already there, so whatever the
    // caller passes wins over the defaults below. A test that gives COBBLESPEC = mark keeps it,
    // although a null entry for the same name follows.
    programrun::Result run(const std::vector<std::string> &args, const std::string &dir = "w",
                           std::map<std::string, const char *> env = {})
    {
        env.emplace("HOME", home.c_str());
        env.emplace("XDG_CONFIG_HOME", home.c_str());
        env.emplace("COBBLEFLAGS", nullptr);
        env.emplace("COBBLESPEC", nullptr);
        env.emplace("XCOBBLESPEC", nullptr);
        env.emplace("COBBLEFEATURES", nullptr);
        // The default search path is the data directory fixed at build time; tests with their own
        // specification tree pass COBBLEPATH themselves and so replace it.
        env.emplace("COBBLEPATH", COBBLE_DATA_DIR);
        return programrun::run("cobble", args, at(dir), env, root);
    }
    // A spec tree under name/mkspecs whose every file appends its marker to ORDER.
    void makeMarkerTree(const std::string &name)
    {
        // Parents are made before children, one level per call. The two specifications differ in
        // nothing but their marker, so the ORDER line tells which one was read.
        makeDir(name);
        makeDir(name + "/mkspecs");
        makeDir(name + "/mkspecs/features");
        for (const char *spec : { "mark", "other" }) {
            makeDir(name + "/mkspecs/" + spec);
            makeFile(name + "/mkspecs/" + spec + "/cobble.conf",
                     std::string("ORDER += ") + spec + "\nMAKEFILE_GENERATOR = UNIX\n");
        }
        // The file names matter: one and two are features that a test asks for through CONFIG,
        // while the four pre and post files are named by no project or command line here and must
        // be picked up by the tool itself.
        for (const char *feature : { "spec_pre", "spec_post", "default_pre", "default_post", "one", "two" })
            makeFile(name + "/mkspecs/features/" + feature + ".prf", std::string("ORDER += ") + feature + "\n");
    }
    // Kept as a member because run() puts its c_str() into the environment map, and that pointer
    // has to stay valid until the program has been started.
    std::string home;
};

// The lines of a dump without the ones that change from run to run.
std::vector<std::string> stableLines(const std::string &out)
{
    // Keeps the order of the remaining lines, which the sortedness check on the dump depends on.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // rfind() with position 0 can match at the start alone, so it works as a prefix test. The
        // first pattern includes the " =" and drops one variable; the second ends in a dot and
        // drops the whole family of names below it.
        if (line.rfind("_DATE_ =", 0) == 0 || line.rfind("COBBLE_HOST.", 0) == 0)
            continue;
        lines.push_back(line);
    }
    return lines;
}

// Returns the first whole line that assigns name. The " =" is part of the match, so asking for A
// does not find a line such as "AB = 1", and an empty variable, dumped as "PWD =" without a
// trailing blank, is still found. A missing variable gives "(none)", which then shows up in the
// failure text of the comparison.
std::string lineOf(const std::vector<std::string> &lines, const std::string &name)
{
    for (const std::string &line : lines) {
        if (line.rfind(name + " =", 0) == 0)
            return line;
    }
    return "(none)";
}

TEST_F(CobbleGenerate, DumpOverTheOwnSpecificationTree)
{
    makeFile("w/p.pro", "A = 1\nCONFIG += mine\n");
    const programrun::Result r = run({ "-E", "p.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = stableLines(r.out);
    std::set<std::string> names;
    // The text before " =" is the variable's name; insert() reports false in .second when that
    // name was seen before, so a variable dumped twice fails here with its line shown.
    for (const std::string &line : lines)
        EXPECT_TRUE(names.insert(line.substr(0, line.find(" ="))).second) << "twice: " << line;
    // Whole lines are compared byte by byte, not just names.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    const std::string mkspecs = std::string(COBBLE_DATA_DIR) + "/mkspecs";
    EXPECT_EQ(lineOf(lines, "MAKEFILE_GENERATOR"), "MAKEFILE_GENERATOR = UNIX");
    EXPECT_EQ(lineOf(lines, "COBBLE_DIR_SEP"), "COBBLE_DIR_SEP = /");
    EXPECT_EQ(lineOf(lines, "COBBLE_EXT_PRL"), "COBBLE_EXT_PRL = .prl");
    // A value holding a blank (the build's path may) is dumped in quotes.
    const std::string spec = mkspecs + "/linux-g++";
    EXPECT_EQ(lineOf(lines, "COBBLESPEC"),
              "COBBLESPEC = " + (spec.find(' ') == std::string::npos ? spec : "\"" + spec + "\""));
    EXPECT_EQ(lineOf(lines, "A"), "A = 1");
    // PWD has to be listed, but with no value: a dump without the line would give "(none)"
    // instead.
    EXPECT_EQ(lineOf(lines, "PWD"), "PWD =");
    // The list must contain the specification's configuration file and end with the project file,
    // hence a search for the first and a comparison of the line's tail for the second.
    const std::string files = lineOf(lines, "COBBLE_INTERNAL_INCLUDED_FILES");
    EXPECT_NE(files.find(mkspecs + "/linux-g++/cobble.conf"), std::string::npos) << files;
    EXPECT_EQ(files.substr(files.size() - at("w/p.pro").size()), at("w/p.pro"));
}

// Each file and each command-line phase appends its own word to ORDER, so the one dumped line is a
// trace of the whole evaluation. Moving a phase, skipping it or running it twice changes that
// line.
TEST_F(CobbleGenerate, DumpShowsTheEvaluationOrder)
{
    makeMarkerTree("t");
    // The feature one is asked for twice, here as ONE and in the -before phase as one, yet the
    // expected order holds it once. The word two stands last in CONFIG and its feature comes
    // first, so the order also pins that features are not taken in the order they were added.
    makeFile("w/p.pro", "ORDER += project\nCONFIG += ONE two\n");
    const std::string tree = at("t");
    // Each phase option applies to the assignments that follow it. The string is later cut at
    // blanks into separate arguments, so no single argument in it may contain one.
    const std::string phases = "-early ORDER+=early -before ORDER+=before CONFIG+=one -after ORDER+=after "
                               "-late ORDER+=late";
    struct Case
    {
        std::vector<std::string> args;
        std::map<std::string, const char *> env;
        std::string order;
    };
    // The bars are placeholders for blanks; the specification's own marker is missing because it
    // differs from case to case and is put in by marked().
    const std::string common = "spec_pre|spec_post|early|default_pre|before|project|after|default_post|late|two|one";
    // Builds the full expected line for one specification. For "mark", the name goes in front of
    // spec_post and the bars become blanks: "ORDER = spec_pre mark spec_post early default_pre
    // before project after default_post late two one".
    const auto marked = [&](const char *spec) {
        std::string order = "ORDER = " + common;
        order.insert(order.find("spec_post"), std::string(spec) + " ");
        std::replace(order.begin(), order.end(), '|', ' ');
        return order;
    };
    // Five ways to choose a specification: by name, by a path with a "./" step and a trailing
    // slash, by -xspec, and by the two environment variables. With other chosen, the marker of
    // mark must not appear, so just one configuration file may be evaluated.
    const Case cases[] = {
        { { "-spec", "mark" }, {}, marked("mark") },
        { { "-spec", tree + "/mkspecs/./mark/" }, {}, marked("mark") },
        { { "-xspec", "other" }, {}, marked("other") },
        { {}, { { "COBBLESPEC", "mark" } }, marked("mark") },
        { {}, { { "XCOBBLESPEC", "other" } }, marked("other") },
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = { "-E" };
        // The case's own options go ahead of the phase options, and the project file comes last.
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::istringstream words(phases);
        for (std::string w; words >> w;)
            args.push_back(w);
        args.push_back("p.pro");
        std::map<std::string, const char *> env = c.env;
        // Added to a copy since the table is const. Being set before run() is called, it keeps
        // run() from putting in the default search path.
        env.emplace("COBBLEPATH", tree.c_str());
        const programrun::Result r = run(args, "w", env);
        ASSERT_EQ(r.status, 0) << r.err;
        // args[1] labels the case: the option that chose the specification, or "-early" for the
        // cases that use the environment.
        EXPECT_EQ(lineOf(stableLines(r.out), "ORDER"), c.order) << args[1];
    }

    // The two failure texts of the specification.
    const std::string cobblePath = tree;
    // No directory of that name exists in the tree, so the lookup itself fails. The whole error
    // text is compared, which means nothing else may be printed on that stream.
    const programrun::Result unknown = run({ "-E", "-spec", "nope", "p.pro" }, "w", { { "COBBLEPATH", cobblePath.c_str() } });
    EXPECT_EQ(unknown.status, 3);
    EXPECT_EQ(unknown.err, "Could not find cobble spec 'nope'.\nError processing project file: p.pro\n");
    // Here the directory exists but holds no cobble.conf: the lookup succeeds and the read fails,
    // which must give the other message, with the full path of the file, and the same status.
    makeDir("t/mkspecs/empty");
    const programrun::Result unreadable = run({ "-E", "-spec", "empty", "p.pro" }, "w", { { "COBBLEPATH", cobblePath.c_str() } });
    EXPECT_EQ(unreadable.status, 3);
    EXPECT_NE(unreadable.err.find("Could not read cobble configuration file " + tree + "/mkspecs/empty/cobble.conf.\n"),
              std::string::npos)
        << unreadable.err;
}

TEST_F(CobbleGenerate, BuildsWriteOneFilePerPassAndTheGlue)
{
    makeFile("w/p.pro", "BUILDS = a b\n");
    // The -d switch is what makes the parsing line checked below appear on the error stream.
    const programrun::Result r = run({ "-d", "p.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("DEBUG 1: Meta Generator: Parsing 'p.pro' for build [a].\n"), std::string::npos);
    const std::string first = filetest::readFile(at("w/Makefile.a"));
    EXPECT_EQ(first.rfind("#############################################################################\n"
                          "# Makefile for building: p\n", 0), 0u) << first;
    // The build's makefile must name itself with its suffix, not as plain Makefile, since this is
    // the variable its own rules can refer to.
    EXPECT_NE(first.find("\nMAKEFILE      = Makefile.a\n"), std::string::npos) << first;
    EXPECT_TRUE(std::filesystem::exists(at("w/Makefile.b")));
    // The glue forwards to the builds' makefiles and remakes them with itself.
    const std::string glue = filetest::readFile(at("w/Makefile"));
    EXPECT_EQ(glue.rfind("#############################################################################\n"
                         "# Makefile for building: p\n", 0), 0u) << glue;
    // The unsuffixed targets lead to a, the first entry of BUILDS; b does not appear among them.
    EXPECT_NE(glue.find("\nEQ            = =\n\nfirst: a\ninstall: a-install\nuninstall: a-uninstall\n"),
              std::string::npos) << glue;
    EXPECT_NE(glue.find("\n$(MAKEFILE).a: Makefile\n$(MAKEFILE).b: Makefile\n"), std::string::npos) << glue;

    makeDir("one");
    // With a single entry in BUILDS there is nothing to forward to, so the build writes straight
    // to Makefile, without suffix and without glue.
    makeFile("one/p.pro", "BUILDS = a\n");
    ASSERT_EQ(run({ "p.pro" }, "one").status, 0);
    EXPECT_TRUE(std::filesystem::exists(at("one/Makefile")));
    EXPECT_FALSE(std::filesystem::exists(at("one/Makefile.a")));

    // Project mode writes one project file, named after the directory.
    makeDir("proj");
    makeFile("proj/a.cpp", "");
    const programrun::Result project = run({ "-project" }, "proj");
    EXPECT_EQ(project.status, 0) << project.err;
    // Two directory entries are the source and the new project file; a count of three would mean
    // that a makefile or some other file was written as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(at("proj")), std::filesystem::directory_iterator()), 2);
    EXPECT_TRUE(std::filesystem::exists(at("proj/proj.pro")));
}

// A libtool archive or pkg-config file (written with the meta file) that
// cannot be written fails the run as a lost meta file does, and the makefile
// is not written.
TEST_F(CobbleGenerate, UnwritableLibraryFilesFailTheRun)
{
    for (const char *kind : { "create_libtool", "create_pc" }) {
        SCOPED_TRACE(kind);
        const std::string dir = kind;
        makeDir(dir);
        makeFile(dir + "/x.pro", std::string("TEMPLATE = lib\nTARGET = x\nCONFIG += create_prl ") + kind + "\nSOURCES = x.cpp\n");
        makeFile(dir + "/x.cpp", "");
        // A directory sitting at the output file's name makes opening it for writing fail whatever
        // the user's rights, so the test also holds when run as root, where permission bits would
        // not stop the write. TARGET = x leads to x.pc for one kind and libx.la for the other.
        makeDir(dir + "/" + (dir == "create_pc" ? "x.pc" : "libx.la"));
        const programrun::Result failed = run({ "x.pro" }, dir);
        EXPECT_EQ(failed.status, 5) << failed.err;
        EXPECT_NE(failed.err.find("Unable to generate makefile for: x.pro\n"), std::string::npos) << failed.err;
        EXPECT_FALSE(std::filesystem::exists(at(dir + "/Makefile")));
    }
    // The counterpart without blocking directories: both kinds at once must succeed, which shows
    // that the failures above come from the blocked names and not from the project text.
    makeFile("w/y.pro", "TEMPLATE = lib\nTARGET = y\nCONFIG += create_prl create_libtool create_pc\nSOURCES = x.cpp\n");
    makeFile("w/x.cpp", "");
    const programrun::Result written = run({ "y.pro" });
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(std::filesystem::exists(at("w/liby.la")));
    EXPECT_TRUE(std::filesystem::exists(at("w/y.pc")));
    EXPECT_TRUE(std::filesystem::exists(at("w/Makefile")));
}

TEST_F(CobbleGenerate, LogicWarningsAndFactoryErrors)
{
    makeFile("w/two.pro", "BUILDS = a b\n");
    makeFile("w/xcode.pro", "BUILDS = a b\nMAKEFILE_GENERATOR = XCODE\n");
    makeFile("w/clash.pro", "BUILDS = a b c\nCONFIG += build_all\n");
    makeFile("w/unset.pro", "MAKEFILE_GENERATOR =\n");
    makeFile("w/bogus.pro", "MAKEFILE_GENERATOR = BOGUS\n");
    // A plain file, used below as if it were a directory, so that no makefile can be created
    // beneath it.
    makeFile("w/blocker", "");
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string err;
        std::string out;
    };
    // The error text is compared in full, so a case also fails on an extra message. In clash.pro
    // all three builds keep the default target name, yet one warning is expected, for a and b.
    // Warnings leave the status at 0; a missing or unknown generator gives 3, and an output file
    // that cannot be opened gives 5.
    const Case cases[] = {
        { { "-o", "-", "two.pro" }, 0, "WARNING: Cannot direct to stdout when using multiple BUILDS.\n",
          "#############################################################################\n"
          "# Makefile for building: two\n" },
        // This specification has no Xcode templates: Xcode makes its schemes.
        { { "xcode.pro" }, 0,
          "WARNING: COBBLESPEC does not support multiple BUILDS.\nWARNING: Failed to generate schemes in '"
                  + at("w/xcode.xcodeproj/xcshareddata/xcschemes") + "', falling back to Xcode auto-generated schemes\n",
          "" },
        { { "-Wnone", "xcode.pro" }, 0, "", "" },
        { { "clash.pro" }, 0, "WARNING: Targets of builds 'a' and 'b' conflict: clash.\n", "" },
        { { "unset.pro" }, 3,
          "MAKEFILE_GENERATOR variable not set as a result of parsing : unset.pro. Possibly cobble was not able to "
          "find files included using \"include(..)\" - enable cobble debugging to investigate more.\n",
          "" },
        { { "bogus.pro" }, 3, "Unknown generator specified: BOGUS\n", "" },
        { { "-o", "blocker/Makefile", "two.pro" }, 5,
          "Failure to open file: " + at("w/blocker/Makefile.a") + "\nUnable to generate makefile for: two.pro\n", "" },
    };
    for (const Case &c : cases) {
        const programrun::Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        EXPECT_EQ(r.err, c.err) << c.args.back();
        // A makefile's first lines are enough to tell whose it is.
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.args.back();
        // For a case with empty expected output the prefix comparison above holds for anything, so
        // this line is what demands that nothing was printed.
        EXPECT_EQ(r.out.empty(), c.out.empty()) << c.args.back();
    }
    // The factory's choice shows in the placeholder's first words, or in a
    // line only that dialect's makefile has; a makefile dialect writes
    // nothing for a template it does not know.
    const struct
    {
        // One row per generator and template. A row sets format for a project file or line for a
        // text found in that dialect's makefile; with both null the tool must warn and write no
        // file, as for "Vcapp", which differs from the accepted "vcapp" in one capital letter.
        const char *generator;
        const char *templ;
        const char *format;
        const char *line;
    } kinds[] = {
        { "MINGW", "app", nullptr, "\nLINKER      =        " },
        { "MSVC.NET", "app", nullptr, "\n.SUFFIXES:" },
        { "MSVC.NET", "vcapp", "Visual Studio project", nullptr },
        { "MSVC.NET", "Vcapp", nullptr, nullptr },
        { "MSBUILD", "vclib", "MSBuild project", nullptr },
        { "MSBUILD", "lib", nullptr, "\n.SUFFIXES:" },
    };
    for (const auto &k : kinds) {
        // All rows share one project file and one output name, so the old Makefile is removed
        // first. Otherwise the "Vcapp" row would find the project that the row before it wrote and
        // its check for a missing file would fail.
        makeFile("w/kind.pro", std::string("MAKEFILE_GENERATOR = ") + k.generator + "\nTEMPLATE = " + k.templ + "\n");
        ::unlink(at("w/Makefile").c_str());
        const programrun::Result r = run({ "kind.pro" });
        // This holds for the unknown template too: it is reported as a warning, not as a failed
        // run.
        ASSERT_EQ(r.status, 0) << k.generator;
        const std::string text = filetest::readFile(at("w/Makefile"));
        // Wrapped in std::string because == on two char pointers would compare addresses, not
        // text.
        if (k.format && std::string(k.format) == "Visual Studio project") {
            // The Visual Studio generator writes its project (no extension
            // is set outside its specification).
            const std::string expected("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<VisualStudioProject\n");
            EXPECT_EQ(text.substr(0, expected.size()), expected) << k.generator << " " << k.templ;
        } else if (k.format && std::string(k.format) == "MSBuild project") {
            const std::string expected("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project DefaultTargets=\"Build\"");
            EXPECT_EQ(text.substr(0, expected.size()), expected) << k.generator << " " << k.templ;
        } else if (k.format) {
            EXPECT_EQ(text, std::string("# ") + k.format + " build file of kind.pro (not written yet)\n")
                << k.generator << " " << k.templ;
        } else if (k.line) {
            EXPECT_EQ(text.rfind("#############################################################################\n"
                                 "# Makefile for building: ",
                                 0),
                      0u)
                << k.generator << " " << k.templ;
            EXPECT_NE(text.find(k.line), std::string::npos) << k.generator << " " << k.templ << text;
        } else {
            EXPECT_EQ(r.err, "WARNING: Unable to generate output for: " + at("w/Makefile") + " [TEMPLATE " + k.templ
                                     + "]\n")
                << k.generator;
            EXPECT_FALSE(std::filesystem::exists(at("w/Makefile"))) << k.generator << " " << k.templ;
        }
    }
    // Both names of the Xcode generator write a project bundle.
    for (const char *generator : { "PROJECTBUILDER", "XCODE" }) {
        // The bundle takes its name from the project file, kind.pro giving kind.xcodeproj, and not
        // from Makefile as in the rows above.
        makeFile("w/kind.pro", std::string("MAKEFILE_GENERATOR = ") + generator + "\nTEMPLATE = app\n");
        ASSERT_EQ(run({ "kind.pro" }).status, 0) << generator;
        // The expected opening is 16 characters long: 13 for the comment and one each for the line
        // feed, the brace and the second line feed.
        EXPECT_EQ(filetest::readFile(at("w/kind.xcodeproj/project.pbxproj")).substr(0, 16), "// !$*UTF8*$!\n{\n")
            << generator;
    }
    // Several BUILDS do not stop this generator: after the warning, silenced here, it still writes
    // one project.
    ASSERT_EQ(run({ "-Wnone", "xcode.pro" }).status, 0);
    EXPECT_EQ(filetest::readFile(at("w/xcode.xcodeproj/project.pbxproj")).substr(0, 16), "// !$*UTF8*$!\n{\n");
}

// The first run into an output directory that does not exist yet writes
// what the second run writes, byte for byte, in every format: the output
// directory on the include path is named "." both times, not by its
// absolute name the first time. The same for a -r shadow tree.
TEST_F(CobbleGenerate, FirstRunIntoANewOutputDirectoryWritesWhatTheSecondWrites)
{
    makeDir("w/s");
    makeFile("w/s/main.cpp", "int main() { return 0; }\n");
    makeFile("w/s/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\n");
    const struct
    {
        const char *name;
        std::vector<std::string> args;
        // The file to compare, relative to the output directory; the generators choose different
        // names for the same project.
        const char *file;
    } forms[] = {
        { "unix", {}, "Makefile" },
        { "nmake", { "-spec", "win32-msvc" }, "Makefile" },
        { "msbuild", { "-spec", "win32-msvc", "-tp", "vc" }, "p.vcxproj" },
        { "xcode", { "-spec", "darwin-xcode" }, "p.xcodeproj/project.pbxproj" },
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.name);
        // Each format starts without the output directory, which is the state the first run has to
        // cope with; leftovers from the previous format would hide a difference.
        std::filesystem::remove_all(at("w/out"));
        std::vector<std::string> args = f.args;
        // The trailing slash gives -o as a directory, and the generator picks the file name in it.
        args.insert(args.end(), { "s/p.pro", "-o", "out/" });
        ASSERT_EQ(run(args).status, 0);
        const std::string first = filetest::readFile(at(std::string("w/out/") + f.file));
        // Same arguments again, now with the directory in place.
        ASSERT_EQ(run(args).status, 0);
        EXPECT_EQ(filetest::readFile(at(std::string("w/out/") + f.file)), first);
    }

    makeFile("w/t.pro", "TEMPLATE = subdirs\nSUBDIRS = s/p.pro\n");
    // Just the top of the shadow tree exists; b/s is created by the first run, so that run again
    // meets a missing output directory, this time for a sub-project.
    makeDir("b");
    ASSERT_EQ(run({ "-r", "../w/t.pro" }, "b").status, 0);
    const std::string first = filetest::readFile(at("b/s/Makefile"));
    ASSERT_EQ(run({ "-r", "../w/t.pro" }, "b").status, 0);
    EXPECT_EQ(filetest::readFile(at("b/s/Makefile")), first);
}

TEST_F(CobbleGenerate, SubdirsRecurseWithProgressLines)
{
    // Three kinds of entry: a directory, whose project file carries the directory's name; a
    // project file named outright; and a directory whose project turns the recursion down.
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = sub x/y.pro skipped\n");
    makeDir("w/sub");
    makeFile("w/sub/sub.pro", "TEMPLATE = subdirs\nSUBDIRS = inner\n");
    makeDir("w/sub/inner");
    makeFile("w/sub/inner/inner.pro", "I = 1\n");
    makeDir("w/x");
    makeFile("w/x/y.pro", "Y = 1\n");
    makeDir("w/skipped");
    makeFile("w/skipped/skipped.pro", "REQUIRES = false\n");

    const programrun::Result r = run({ "-r", "top.pro" });
    EXPECT_EQ(r.status, 0) << r.err;
    // A line is indented by one blank per level of nesting, so inner, reached through sub, has
    // one. The project that is turned down is announced too, because its requirements are known
    // only after it has been read.
    EXPECT_EQ(r.out, "Reading " + at("w/sub/sub.pro") + "\n Reading " + at("w/sub/inner/inner.pro") + "\nReading " +
                             at("w/x/y.pro") + "\nReading " + at("w/skipped/skipped.pro") + "\n");
    EXPECT_EQ(r.err, "Project file(skipped.pro) not recursed because all requirements not met:\n\tfalse\n");
    // y.pro is not named after its directory x, and its makefile gets the suffix: x/Makefile.y.
    // The others match their directory and get plain Makefile.
    for (const char *file : { "w/Makefile", "w/sub/Makefile", "w/sub/inner/Makefile", "w/x/Makefile.y" })
        EXPECT_TRUE(std::filesystem::exists(at(file))) << file;
    // Unmet requirements mean no makefile for that project, while the run as a whole still ends
    // with status 0.
    EXPECT_FALSE(std::filesystem::exists(at("w/skipped/Makefile")));

    // Another output directory: the sub-projects' build files go below it.
    const programrun::Result shadow = run({ "-r", "-o", "../out/Makefile", "top.pro" });
    EXPECT_EQ(shadow.status, 0) << shadow.err;
    // When output goes elsewhere, the progress line adds the output directory in brackets. The
    // first line is enough to show this.
    EXPECT_EQ(shadow.out.substr(0, shadow.out.find('\n')),
              "Reading " + at("w/sub/sub.pro") + " [" + at("out/sub") + "]");
    EXPECT_TRUE(std::filesystem::exists(at("out/x/Makefile.y")));
    EXPECT_TRUE(std::filesystem::exists(at("out/Makefile")));

    // Without -r, or with dont_recurse, only the subdirs file itself.
    makeDir("quiet");
    makeFile("quiet/top.pro", "TEMPLATE = subdirs\nSUBDIRS = ../w/sub\n");
    // Empty output means no "Reading" line, so the sub-project was not entered.
    EXPECT_EQ(run({ "top.pro" }, "quiet").out, "");
    EXPECT_EQ(run({ "-r", "CONFIG+=dont_recurse", "top.pro" }, "quiet").out, "");
    EXPECT_TRUE(std::filesystem::exists(at("quiet/Makefile")));
}

TEST_F(CobbleGenerate, SubdirFailuresAreCountedAndCyclesRefused)
{
    // A sub-project whose generator cannot be made fails the run; the
    // others are still written.
    makeFile("w/top.pro", "TEMPLATE = subdirs\nSUBDIRS = a b\n");
    makeDir("w/a");
    makeFile("w/a/a.pro", "MAKEFILE_GENERATOR =\n");
    makeDir("w/b");
    makeFile("w/b/b.pro", "B = 1\n");
    const programrun::Result failed = run({ "-r", "top.pro" });
    EXPECT_EQ(failed.status, 3);
    EXPECT_NE(failed.err.find("MAKEFILE_GENERATOR variable not set as a result of parsing : a.pro."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(at("w/b/Makefile")));
    // The failure in a is remembered for the exit status but stops neither the next sub-project
    // nor the makefile of the parent.
    EXPECT_TRUE(std::filesystem::exists(at("w/Makefile")));

    makeDir("c");
    makeDir("c/a");
    makeDir("c/b");
    makeFile("c/a/a.pro", "TEMPLATE = subdirs\nSUBDIRS = ../b\n");
    makeFile("c/b/b.pro", "TEMPLATE = subdirs\nSUBDIRS = ../a\n");
    // The path is a, then b, then a again. The starting project has no progress line and the
    // second visit is refused before one is printed, so b is the single project announced. Status
    // 3 makes the refusal an error, unlike unmet requirements.
    const programrun::Result cycle = run({ "-r", "a.pro" }, "c/a");
    EXPECT_EQ(cycle.status, 3);
    EXPECT_EQ(cycle.out, "Reading " + at("c/b/b.pro") + "\n");
    EXPECT_EQ(cycle.err, "Project file(" + at("c/a/a.pro") + ") not recursed: already being read\n");
    // The project whose entry was refused still gets its own makefile.
    EXPECT_TRUE(std::filesystem::exists(at("c/b/Makefile")));

    // 70 levels of d/d/...: the 65th is refused.
    std::string dir = "deep";
    makeDir(dir);
    makeFile(dir + "/deep.pro", "TEMPLATE = subdirs\nSUBDIRS = d\n");
    // Goes five levels past the refused one, so the stop must come from the limit and not from
    // running out of directories.
    for (int i = 0; i < 70; ++i) {
        dir += "/d";
        makeDir(dir);
        makeFile(dir + "/d.pro", "TEMPLATE = subdirs\nSUBDIRS = d\n");
    }
    const programrun::Result deep = run({ "-r", "deep.pro" }, "deep");
    EXPECT_EQ(deep.status, 3);
    std::string refused = at("deep");
    // deep.pro is the start and each "/d" is one level down; 64 of them are read and the path with
    // 65 is the one refused.
    for (int i = 0; i < 65; ++i)
        refused += "/d";
    EXPECT_EQ(deep.err, "Project file(" + refused + "/d.pro) not recursed: nested more than 64 levels\n");
    // One progress line per level that was read, and none for the refused one.
    EXPECT_EQ(std::count(deep.out.begin(), deep.out.end(), '\n'), 64);
}

// Projects that nest or grow without end stop with an evaluation error
// (status 3), never with a crash or an exhausted memory.
TEST_F(CobbleGenerate, RunawayProjectsEndWithAnEvaluationError)
{
    // A chain of 5000 files, each read from the one before through fromfile().
    makeDir("chain");
    // File i asks for X from file i + 1, so every read begins while the ones before it are still
    // unfinished and the nesting grows by one per file. The limit of 1000 must end this long
    // before f5000.pri is reached.
    for (int i = 1; i < 5000; ++i)
        makeFile("chain/f" + std::to_string(i) + ".pri", "X = $$fromfile(f" + std::to_string(i + 1) + ".pri, X)\n");
    makeFile("chain/f5000.pri", "X = end\n");
    makeFile("chain/p.pro", "X = $$fromfile(f1.pri, X)\nmessage(reached)\n");
    makeDir("double");
    // The text doubles in each round and passes through 2^28 = 268435456 characters after 28
    // rounds, still as one entry, so the limit on size is the one that ends it.
    makeFile("double/p.pro", "A = x\nfor(ever): A = $$A$$A\n");
    makeDir("append");
    // Here the number of entries doubles instead: 24 rounds give 2^24 = 16777216 one-letter
    // entries, so the limit on entries is reached while the text is still small.
    makeFile("append/p.pro", "A = x\nfor(ever): A += $$A\n");
    // Values built by the built-ins and by "~=": each squares its text, or
    // splits, reads or runs something without end.
    const struct
    {
        const char *dir;
        const char *text;
    } grown[] = {
        { "replace", "A = xx\nfor(ever): A = $$replace(A, x, $$A)\n" },
        { "substitute", "A = xx\nfor(ever): A ~= s/x/$$A/g\n" },
        { "split", "A = x\nfor(i, 1..24): A = $$A$$A\nB = $$split(A, \"\")\n" },
        { "cat", "B = $$cat(/dev/zero, blob)\n" },
        { "system", "B = $$system(yes, blob)\n" },
    };
    for (const auto &g : grown) {
        makeDir(g.dir);
        // The message follows the runaway line; if it shows up in the output, evaluation went on
        // after the error.
        makeFile(std::string(g.dir) + "/p.pro", std::string(g.text) + "message(reached)\n");
    }
    const struct
    {
        const char *dir;
        // The text that must occur in the error output. For chain it starts at the extension,
        // because the test leaves open in which file of the chain the limit is hit; the others
        // name file, line and variable.
        std::string error;
    } cases[] = {
        { "chain", ".pri:1: Evaluation nested too deeply (more than 1000 levels).\n" },
        { "double", at("double/p.pro") + ":2: Value of A too large (more than 268435456 units).\n" },
        { "append", at("append/p.pro") + ":2: Value of A too long (more than 16777216 entries).\n" },
        { "replace", at("replace/p.pro") + ":2: Value of A too large (more than 268435456 units).\n" },
        { "substitute", at("substitute/p.pro") + ":2: Value of A too large (more than 268435456 units).\n" },
        { "split", at("split/p.pro") + ":3: Value of B too long (more than 16777216 entries).\n" },
        { "cat", at("cat/p.pro") + ":1: Value of B too large (more than 268435456 units).\n" },
        { "system", at("system/p.pro") + ":1: Value of B too large (more than 268435456 units).\n" },
    };
    for (const auto &c : cases) {
        const programrun::Result r = run({ "p.pro" }, c.dir);
        EXPECT_EQ(r.status, 3) << c.dir << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.dir << r.err;
        EXPECT_EQ(r.err.find("reached"), std::string::npos) << c.dir;
        // An evaluation error must leave no half-made result behind.
        EXPECT_FALSE(std::filesystem::exists(at(std::string(c.dir) + "/Makefile"))) << c.dir;
    }
}

// A name that files() leaves out is a logic warning: shown by default,
// with its line feed written as an escape, and gone with -Wnone.
TEST_F(CobbleGenerate, FilesReportsTheNamesItSkips)
{
    // The one name that may end up in the list; the next three match the pattern too but hold a
    // semicolon, a make expression or a line feed.
    makeFile("w/a.cpp", "");
    makeFile("w/semi;.cpp", "");
    makeFile("w/x$(shell id).cpp", "");
    makeFile("w/new\nline.cpp", "");
    // Names the pattern does not match are not said to be skipped.
    makeFile("w/semi;.h", "");
    // Begins with the full name of a skipped file, so the check further down searches for its
    // ending, which the skipped name does not have.
    makeFile("w/x$(shell id).cpp.txt", "");
    makeFile("w/p.pro", "F = $$files(*.cpp)\nmessage(F: $$F)\n");
    const programrun::Result shown = run({ "-E", "p.pro" });
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string tail = ": the name holds a character that build files cannot carry.\n";
    // The doubled backslash stands for two characters in the output, a backslash and an n; the raw
    // line feed is ruled out separately below. As tail begins with a colon, the reported name must
    // end right where the file's name does.
    for (const char *name : { "semi;.cpp", "x$(shell id).cpp", "new\\nline.cpp" })
        EXPECT_NE(shown.err.find("WARNING: " + at("w/p.pro") + ":1: files(): skipped " + name + tail),
                  std::string::npos) << name << shown.err;
    EXPECT_EQ(shown.err.find("new\nline"), std::string::npos) << shown.err;
    for (const char *name : { "semi;.h", "id).cpp.txt" })
        EXPECT_EQ(shown.err.find(name), std::string::npos) << name << shown.err;
    // The line feed directly after a.cpp shows that no other name reached the variable.
    EXPECT_NE(shown.err.find("Project MESSAGE: F: a.cpp\n"), std::string::npos) << shown.err;
    const programrun::Result quiet = run({ "-Wnone", "-E", "p.pro" });
    EXPECT_EQ(quiet.err.find("WARNING"), std::string::npos) << quiet.err;
}

// Each build pass's extra CONFIG words reach the project file once when no
// -before text is given.
TEST_F(CobbleGenerate, BuildPassesSeeTheirConfigWordsOnce)
{
    // The message prints CONFIG as each pass sees it, with the pass name in front so the two lines
    // can be told apart.
    makeFile("w/p.pro", "BUILDS = a b\nmessage(pass $$BUILD_PASS: $$CONFIG)\n");
    const programrun::Result r = run({ "p.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char *pass : { "a", "b" }) {
        const std::string start = std::string("Project MESSAGE: pass ") + pass + ": ";
        const size_t at = r.err.find(start);
        ASSERT_NE(at, std::string::npos) << r.err;
        // From here on just this pass's line is examined, without its line feed. The local at
        // hides the fixture's function of the same name inside the loop.
        const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
        const std::string words = std::string(" ") + pass + " build_pass";
        // The distance from the last match to the end equals the length of the words, so they
        // close the line. Without a match, rfind() returns npos and the unsigned subtraction gives
        // the line's length plus one, which fails as well.
        EXPECT_EQ(line.size() - line.rfind(words), words.size()) << line;
        // First and last match at the same place means a single occurrence; words added twice
        // would make the two positions differ.
        EXPECT_EQ(line.find(words), line.rfind(words)) << line;
    }
}

} // namespace
