// Extra compilers: the expansion table, the entry check, applicability with
// its three verifications (real shell commands for "verify"), the
// dependency command, and the variable sections of 6.113's writers.
#include "generatortest.h"

#include "serialization/zvtextstream.h"

#include <filesystem>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

// Each test attaches a small project to one generator and calls single steps of it. The project
// stays reachable through p, so a test can change variables after attaching, or read back what a
// step wrote into them.
class ExtraCompilers : public generatortest::GeneratorTest
{
protected:
    // Sets p as well as attaching, because the tests edit and check project variables through it.
    void attach(const std::string &text)
    {
        p = project(text);
        generator.attachProject(p);
    }
    // Takes plain strings for both file lists. Unless a case asks for quoting, the text comes back
    // with QuoteNone, so names show up unescaped.
    std::string expand(const std::string &text, std::vector<std::string> inputs, std::vector<std::string> outputs,
                       ExpandQuoting quoting = QuoteNone)
    {
        ZvStringList in, out;
        for (const std::string &s : inputs)
            in << qs(s);
        for (const std::string &s : outputs)
            out << qs(s);
        return toStd(generator.expandExtraCompilerVariables(qs(text), in, out, quoting));
    }
    CobbleProject *p = nullptr;
    TestGenerator generator;
};

TEST_F(ExtraCompilers, Expansion)
{
    attach("LIST = a b\nX = one two\nY = y1\nFIRST_Y = fy\nZ =\nSPACED = \"a b.c\"\n"
           "defineReplace(tag) { return(got_$$1) }\n");
    // Set past the project parser: REC must hold the placeholder text itself, and SPACED one
    // single element that contains a blank.
    p->values(ProVarName("REC")) = ProStringList(ProString("${COBBLE_VAR_LIST}"));
    p->values(ProVarName("SPACED")) = ProStringList(ProString("a b.c"));
    const std::vector<std::string> archive{ "src/archive.tar.gz" };
    // The base name ends at the last dot, so archive.tar.gz splits into archive.tar and .gz, and
    // noext has an empty extension. Placeholders that find nothing stay in the text as written:
    // unknown names, file names without a list, and the empty Z. The FIRST_ form differs, since an
    // empty Z gives empty text there.
    const struct
    {
        // A variable really called FIRST_Y wins over the first value of Y, hence fy and not y1.
        // Replaced text is not expanded a second time, so REC ends as ${COBBLE_VAR_LIST}.
        std::string text;
        std::vector<std::string> inputs, outputs;
        // Quoting touches file names and not variable values: with QuoteForHostShell the input a
        // b.c gains quotes, while the same text from SPACED stays bare.
        ExpandQuoting quoting;
        std::string expected;
    } cases[] = {
        { "${COBBLE_FILE_BASE}|${COBBLE_FILE_EXT}|${COBBLE_FILE_IN_NAME}|${COBBLE_FILE_PATH}|${COBBLE_FILE_IN}",
          archive, {}, QuoteNone, "archive.tar|.gz|archive.tar.gz|src|src/archive.tar.gz" },
        { "${COBBLE_FILE_IN_BASE}${COBBLE_FILE_IN_EXT}", { "noext" }, {}, QuoteNone, "noext" },
        { "${COBBLE_FILE_OUT_BASE}.o ${COBBLE_FILE_OUT_PATH} ${COBBLE_FILE_OUT}", {}, { "obj/x.cpp" }, QuoteNone,
          "x.o obj obj/x.cpp" },
        { "${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}", {}, {}, QuoteNone, "${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}" },
        { "${UNKNOWN} ${A${B}} ${", { "a.c" }, {}, QuoteNone, "${UNKNOWN} ${A${B}} ${" },
        { "[${COBBLE_VAR_FIRST_X}][${COBBLE_VAR_FIRST_Y}][${COBBLE_VAR_FIRST_Z}]", {}, {}, QuoteNone, "[one][fy][]" },
        { "${COBBLE_VAR_LIST}-${COBBLE_VAR_Z}", {}, {}, QuoteNone, "a b-${COBBLE_VAR_Z}" },
        { "${COBBLE_VAR_REC}", {}, {}, QuoteNone, "${COBBLE_VAR_LIST}" },
        { "${COBBLE_FILE_IN}", { "a.c", "b.c" }, {}, QuoteNone, "a.c b.c" },
        { "${COBBLE_FILE_IN}", { "a b.c", "x//y.c" }, {}, QuoteForHostShell, "'a b.c' x/y.c" },
        { "${COBBLE_VAR_SPACED}", { "a.c" }, {}, QuoteForHostShell, "a b.c" },
        { "${COBBLE_FILE_IN}", { "a b.c" }, {}, QuoteForBuildFile, "a\\ b.c" },
        { "${COBBLE_FUNC_FILE_IN_tag}", { "a.c" }, {}, QuoteNone, "got_a.c" },
        { "${COBBLE_FUNC_tag}", { "a.c" }, { "o" }, QuoteNone, "got_a.c" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(expand(c.text, c.inputs, c.outputs, c.quoting), c.expected) << c.text;

    // Cached by sorted lists and the current directory.
    EXPECT_EQ(expand("${COBBLE_VAR_LIST}", { "b", "a" }, {}), "a b");
    // The call before stored its answer for inputs b, a. The next one asks with a, b, which sorts
    // to the same key, so it still gets the old text although LIST has changed.
    p->values(ProVarName("LIST")) = ProStringList(ProString("changed"));
    EXPECT_EQ(expand("${COBBLE_VAR_LIST}", { "a", "b" }, {}), "a b");
    makeDir("src");
    // A new current directory makes a new key, so the text is expanded afresh and the changed LIST
    // shows. The directory has to exist before the switch.
    ASSERT_TRUE(setCurrentWorkingDir(qat("src")));
    EXPECT_EQ(expand("${COBBLE_VAR_LIST}", { "a", "b" }, {}), "changed");
}

// Entry a has no output, but its output_function is turned into one, and its missing input draws
// no warning. Entry b lacks an output and c an input, so both are dropped with a warning.
TEST_F(ExtraCompilers, EntryCheck)
{
    attach("COBBLE_EXTRA_COMPILERS = a b c d\na.output_function = f\nb.input = X\nc.output = c.o\n"
           "d.output = d.o\nd.input = X\n");
    testing::internal::CaptureStderr();
    generator.checkExtraCompilers();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Compiler: b: No output file specified\nWARNING: Compiler: c: No input variable specified\n");
    // The check edits the project's own list, so later steps see just the entries that passed, in
    // their old order.
    EXPECT_EQ(toStd(p->values(ProVarName("COBBLE_EXTRA_COMPILERS")).join(ZvChar(u' '))), "a d");
    EXPECT_EQ(toStd(p->values(ProVarName("a.output")).join(ZvChar(u' '))), "${COBBLE_FUNC_FILE_IN_f}");
}

TEST_F(ExtraCompilers, Applicability)
{
    // The files 1 and 0 serve as their own verdicts: byname returns its second argument, the file
    // name, which then reads as true or false.
    makeFile("marked.h", "class A {\n ZV_OBJECT\n};\n");
    makeFile("plain.h", "class B {};\n");
    makeFile("1", "");
    makeFile("0", "");
    makeFile("full.c", "x");
    makeFile("empty.c", "");
    attach("refl.CONFIG = reflgen_verify\nrefl.output = r.cpp\n"
           "fn.CONFIG = function_verify\nfn.output = ${COBBLE_FILE_IN_NAME}\nfn.input = FNIN\nFNIN = 1 0\n"
           "fn.verify_function = byname\n"
           "inv.CONFIG = function_verify\ninv.output = x\ninv.input = FNIN\ninv.verify_function = !byname\n"
           "cmb.CONFIG = function_verify combine\ncmb.output = out\ncmb.verify_function = yes\n"
           "none.CONFIG = function_verify\nnone.output = x\n"
           "ver.CONFIG = verify\nver.output = o\nver.input = VERIN\nVERIN = full.c empty.c\n"
           "ver.commands = test -s ${COBBLE_FILE_IN}\n"
           "good.CONFIG = verify combine\ngood.output = o\ngood.commands = exit 0\n"
           "bad.CONFIG = verify combine\nbad.output = o\nbad.commands = exit 3\n"
           "first.CONFIG = function_verify reflgen_verify\nfirst.output = o\nfirst.verify_function = yes\n"
           "defineTest(byname) { return($$2) }\ndefineTest(yes) { return(true) }\n");
    // A leading ! turns the function's verdict round, and function_verify without a function
    // refuses. For verify, exit status 0 means the compiler applies, so test -s accepts full.c and
    // refuses empty.c. When function_verify and reflgen_verify are both set, a yes from the
    // function is not enough: plain.h has no ZV_OBJECT and is refused. An entry without CONFIG
    // applies to whatever it is asked about.
    const struct
    {
        const char *compiler;
        const char *file;
        bool applies;
    } cases[] = {
        { "refl", "marked.h", true },   { "refl", "plain.h", false }, { "fn", "1", true },
        { "fn", "0", false },           { "inv", "0", true },         { "inv", "1", false },
        { "cmb", "anything", true },    { "none", "1", false },       { "ver", "full.c", true },
        { "ver", "empty.c", false },    { "good", "x", true },        { "bad", "x", false },
        { "first", "plain.h", false },  { "other", "x", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(generator.checkExtraCompilerApplies(ProString(c.compiler), qs(c.file)), c.applies)
                << c.compiler << " " << c.file;
    // A null file name passes the reflgen_verify check, but it leaves no entry behind in
    // REFLGENABLES.
    EXPECT_TRUE(generator.checkExtraCompilerApplies(ProString("refl"), ZvString()));
    // The check has a side effect: the header that passed is recorded in the project, the refused
    // plain.h is not.
    EXPECT_EQ(toStd(p->values(ProVarName("REFLGENABLES")).join(ZvChar(u' '))), "marked.h");

    // Without file access even the entry that needs no verification is refused. The switch is set
    // before the project is attached.
    TestGenerator closed;
    closed.setNoIO(true);
    closed.attachProject(p);
    EXPECT_FALSE(closed.checkExtraCompilerApplies(ProString("other"), qs("x")));
}

TEST_F(ExtraCompilers, DependCommand)
{
    makeDir("inc");
    makeFile("inc/x.h", "");
    makeFile("a.h", "");
    attach("");
    ZvVector<LocalFileName> paths;
    // x.h exists just in inc, so it can be found only through this path, and the answer must name
    // it inc/x.h.
    paths << LocalFileName(qat("inc"));
    generator.setDependencyPaths(paths);
    const ProString entry("dc");
    // The doubled backslashes leave the escapes for printf to turn into line ends, so the command
    // prints several lines, one of them empty and one ending in a carriage return.
    const ZvString printer = qs("printf 'a.h\\n\\nb.h\\r\\nx.h\\n'");
    ZvStringList lines;
    // The command's output is outside input: a name with a control
    // character is left out, with the warning.
    testing::internal::CaptureStderr();
    generator.runDependCommand(entry, printer, qs("in.c"), qs("out.o"), true, lines, false, false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Leaving out b.h\\r (.depend_command)"), std::string::npos);
    // The list keeps an empty entry between the two names, so whoever uses it must cope with empty
    // strings.
    EXPECT_EQ(toStd(lines.join(ZvChar(u'|'))), "a.h||inc/x.h");
    ZvStringList words;
    generator.runDependCommand(entry, printer, qs("in.c"), qs("out.o"), false, words, true, false);
    EXPECT_EQ(toStd(words.join(ZvChar(u'|'))), "a.h||inc/x.h");
    ZvStringList expanded;
    // Placeholders in the command are replaced before the shell runs it: input a makes the command
    // echo a.h.
    generator.runDependCommand(entry, qs("echo ${COBBLE_FILE_IN}.h"), qs("a"), qs("o"), false, expanded, false, false);
    EXPECT_EQ(toStd(expanded.join(ZvChar(u'|'))), "a.h");
    ZvStringList none;
    // Neither a tool that cannot be found nor a command that prints nothing may add an entry, not
    // even an empty one.
    generator.runDependCommand(entry, qs("./nosuchtool x"), qs("a"), qs("o"), false, none, false, true);
    generator.runDependCommand(entry, qs("true"), qs("a"), qs("o"), false, none, false, false);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ExtraCompilers, VariableSections)
{
    attach("COBBLE_DEL_FILE = rm -f\nCOBBLE_COBBLE = /usr/bin/cobble\n"
           "COBBLE_EXTRA_COMPILERS = a b\nb.variables = DEFS NONE\nDEFS = -Da -Db\n"
           "COBBLE_EXPORTED_VARIABLES = e1 e2\ne1.name = FOO\ne1.value = bar\ne2.name = EMPTY\n"
           "COBBLE_EXTRA_VARIABLES = MYV* nomatch\nMYVAR_ONE = 1 2\nmyvar_two = x\n");
    // The four writers share one stream, so their sections stand in the text in the order of these
    // calls. The inner block ends the stream before the text is read.
    ZvString text;
    {
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        generator.writeToolVariables(t);
        generator.writeExtraCompilerVariables(t);
        generator.writeExportedVariables(t);
        generator.writeExtraVariables(t);
    }
    const std::string out = toStd(text);
    // Tools the project does not set still get an assignment, with an empty value. The two install
    // commands are built from COBBLE_COBBLE.
    EXPECT_EQ(out.substr(0, out.find("\n\n####### Custom Compiler")),
              "COBBLE         = /usr/bin/cobble\nDEL_FILE      = rm -f\nCHK_DIR_EXISTS= \nMKDIR         = \n"
              "COPY          = \nCOPY_FILE     = \nCOPY_DIR      = \nINSTALL_FILE  = \nINSTALL_PROGRAM = \n"
              "INSTALL_DIR   = \nZVINSTALL      = /usr/bin/cobble -install zvinstall\n"
              "ZVINSTALL_PROGRAM = /usr/bin/cobble -install zvinstall -exe\nDEL_FILE      = rm -f\n"
              "SYMLINK       = \nDEL_DIR       = \nMOVE          = ");
    // The search finds the first of two line breaks; the + 1 skips it, so the rest starts with one
    // break, as head does.
    const std::string rest = out.substr(out.find("\n\n####### Custom Compiler") + 1);
    // MYV* matches myvar_two too, so patterns ignore case while the exported name keeps its own.
    // The order of the matches is left open, hence two accepted texts; nomatch adds nothing.
    const std::string exportsA = "EXPORT_MYVAR_ONE = 1 2\nEXPORT_myvar_two = x";
    const std::string exportsB = "EXPORT_myvar_two = x\nEXPORT_MYVAR_ONE = 1 2";
    const std::string head = "\n####### Custom Compiler Variables\nCOBBLE_COMP_DEFS = -Da \\\n\t\t-Db\nCOBBLE_COMP_NONE = \n\n"
                             "FOO = bar\nEMPTY =\n\n\n####### Custom Variables\n";
    EXPECT_TRUE(rest == head + exportsA + "\n\n" || rest == head + exportsB + "\n\n") << rest;

    // Nothing to write: no section at all, but the leading line break.
    TestGenerator bare;
    bare.attachProject(project("COBBLE_EXTRA_COMPILERS = a\n"));
    ZvString none;
    {
        ZvTextStream t(&none, ZvIODevice::WriteOnly);
        bare.writeExtraCompilerVariables(t);
        bare.writeExportedVariables(t);
        bare.writeExtraVariables(t);
    }
    EXPECT_EQ(toStd(none), "\n");
}

// Variables of a chain of prefixed includes, from a directory with a hostile
// name, reach the makefile under their whole prefix: GNU make reads them back.
TEST_F(ExtraCompilers, ExtraVariablesOfPrefixedIncludes)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    // Blank, dollar, semicolon, quote and backquote each mean something to make or the shell, and
    // the last two bytes are one UTF-8 letter.
    const std::string dir = "d $x;'q` \xc3\xa9";
    makeDir(dir);
    // XS is set again after the include, and the later value must win.
    makeFile(dir + "/f1.pri", "X1 = v1\nXS = early\ninclude(f2.pri, P2, true)\nXS = late\n");
    // The += reaches the variable of the inner include by its prefix, so X3 ends as v3 more.
    makeFile(dir + "/f2.pri", "X2 = v2 w2\ninclude(f3.pri, P3, true)\nP3.X3 += more\n");
    makeFile(dir + "/f3.pri", "X3 = v3\n");
    // The patterns are given before the includes create the variables, so they are matched on
    // writing. Each level needs its own pattern, since P1.X* does not fit P1.P2.X2.
    p = project("COBBLE_EXTRA_VARIABLES = P1.X* P1.P2.X* P1.P2.P3.X*\ninclude(f1.pri, P1, true)\n", dir);
    generator.attachProject(p);
    ZvString text;
    {
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        generator.writeExtraVariables(t);
    }
    // Make replaces the references before the shell sees the line, and the single quotes then keep
    // the shell from touching the values.
    filetest::writeFile(at(dir) + "/Makefile",
                        toStd(text) + "show:\n\t@echo '[$(EXPORT_P1.X1)][$(EXPORT_P1.XS)][$(EXPORT_P1.P2.X2)]"
                                      "[$(EXPORT_P1.P2.P3.X3)]'\n");
    const generatortest::ToolResult make = generatortest::runTool({ "make", "-s", "show" }, at(dir), root);
    EXPECT_EQ(make.status, 0) << toStd(text);
    EXPECT_EQ(make.out, "[v1][late][v2 w2][v3 more]\n") << toStd(text);
}

} // namespace
