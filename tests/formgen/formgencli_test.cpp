// formgen as a process: options, inputs and outputs, statuses and messages,
// the banners and guards, and every way the output can fail.
#include "../lexicon/toolrun.h"
#include "testpaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

using toolrun::ScratchDir;

// The built program, or the installed one when the run names it.
const std::string program = std::getenv("FORMGEN_INSTALLED") ? std::getenv("FORMGEN_INSTALLED") : FORMGEN_PROGRAM;
const std::string goldenDir = std::string(VELA_TEST_DATA_DIR) + "/formgen";

// Most cases share this form, so that their outputs differ by the options alone. It is also
// compared byte for byte where a run must leave its input as it was.
const std::string simpleForm = "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/></ui>\n";

// Compares with tests/data/formgen/golden/NAME; FORMGEN_UPDATE_GOLDENS=1
// rewrites the file instead.
void expectGolden(const std::string &name, const std::string &actual)
{
    const std::string path = goldenDir + "/golden/" + name;
    // The variable only has to exist; even an empty value switches to rewriting. Nothing is
    // compared then, and where several cases share a golden the last one written stays, so a plain
    // run afterwards is what shows whether they agree.
    if (std::getenv("FORMGEN_UPDATE_GOLDENS")) {
        toolrun::writeFile(path, actual);
        return;
    }
    EXPECT_EQ(actual, toolrun::readFile(path)) << "golden " << name;
}

// Messages begin with the path the program was started by, which depends on the build. Each
// occurrence becomes the bare word, so "/some/dir/formgen: Invalid class" reads "formgen: Invalid
// class". The search restarts at the front after each replacement, so the path must not be
// contained in that word, or the loop would not end.
std::string withoutProgramPath(std::string text)
{
    for (size_t at; (at = text.find(program)) != std::string::npos;)
        text.replace(at, program.size(), "formgen");
    return text;
}

// One run of the program and all that is checked of it. An out that starts with @ names a golden
// file, so "@simple.h" stands for golden/simple.h; err is compared after the program's path has
// been shortened.
struct CliCase
{
    const char *what;
    std::vector<std::string> args;
    std::string form;        // written as form.ui, and given on stdin
    int status;
    std::string out;         // exact, or "*" for any
    std::string err;
    bool outputFileExists;   // out.h after the run
};

TEST(FormgenCli, Table)
{
    // Near misses stand beside the accepted spelling: just the exact python selects the other
    // generator, while Python and py fall back to C++. Columns in the XML errors count to the end
    // of the tag that was read last: 18 characters of <ui version="4.0"> and 8 of <widget> give
    // 26, and the second root ends at 85, after 80 characters of complete form. In the -d row a
    // repeated include is listed twice, an empty one gives no line, and the custom widget's header
    // comes last.
    const CliCase cases[] = {
        { "C++ to standard output", { "form.ui" }, simpleForm, 0, "@simple.h", "", false },
        { "python", { "-g", "python", "form.ui" }, simpleForm, 0, "@simple.py", "", false },
        { "Python is C++", { "-g", "Python", "form.ui" }, simpleForm, 0, "@simple.h", "", false },
        { "py is C++", { "--generator", "py", "form.ui" }, simpleForm, 0, "@simple.h", "", false },
        { "-p drops the guard", { "-p", "form.ui" }, simpleForm, 0, "@simple_unguarded.h", "", false },
        { "-s is only a notice", { "-s", "form.ui" }, simpleForm, 0, "@simple.h",
          "The -s, --no-stringliteral option is deprecated and it won't take any effect.\n", false },
        { "stdin has no guard even with -o", { "-o", "out.h" }, simpleForm, 0, "", "", true },
        { "a second input is ignored", { "form.ui", "missing.ui" }, simpleForm, 0, "@simple.h", "", false },
        { "-o writes the file", { "-o", "out.h", "form.ui" }, simpleForm, 0, "", "", true },
        { "-d ignores -o", { "-d", "-o", "out.h", "form.ui" },
          "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/><includes><include>a.h</include>"
          "<include/><include>a.h</include></includes>"
          "<customwidgets><customwidget><class>C</class><header>c.h</header></customwidget></customwidgets></ui>",
          0, "a.h\na.h\nc.h\n", "", false },
        { "-d refuses what the compile refuses", { "-d", "form.ui" },
          "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/>"
          "<customwidgets><customwidget><class>C</class><header>a&#10;b&#10;c.h</header></customwidget></customwidgets></ui>",
          1, "", "formgen: Invalid header 'a\nb\nc.h'\nFile 'form.ui' is not valid\n", false },
        { "-d refuses a form without a widget", { "-d", "form.ui" },
          "<ui version=\"4.0\"><includes><include>a.h</include></includes></ui>", 1, "",
          "form.ui:1: Error: The form has no widget.\nFile 'form.ui' is not valid\n", false },
        { "-d on a missing input", { "-d", "missing.ui" }, simpleForm, 1, "",
          "formgen: Could not open 'missing.ui': No such file or directory\nFile 'missing.ui' is not valid\n", false },
        { "missing input", { "-o", "out.h", "missing.ui" }, simpleForm, 1, "",
          "formgen: Could not open 'missing.ui': No such file or directory\nFile 'missing.ui' is not valid\n", false },
        { "too old while reading", { "form.ui" }, "<ui version=\"3.9\"><widget/></ui>", 1, "",
          "formgen: File generated with too old version of Vela Formcraft (3.9)\nFile 'form.ui' is not valid\n", false },
        { "no version", { "form.ui" }, "<ui><widget/></ui>", 1, "",
          "formgen: File generated with too old version of Vela Formcraft\nFile 'form.ui' is not valid\n", false },
        { "another language", { "-g", "python", "form.ui" }, "<ui version=\"4.0\" language=\"python\"><widget/></ui>", 1,
          "", "formgen: File is not a \"c++\" ui file, language=python\nFile 'form.ui' is not valid\n", false },
        { "C++ in capitals", { "-p", "form.ui" },
          "<UI version=\"4.0\" language=\"C++\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/></UI>", 0,
          "@simple_unguarded.h", "", false },
        { "no widget", { "-o", "out.h", "form.ui" }, "<ui version=\"4.0\"/>", 1, "",
          "form.ui:1: Error: The form has no widget.\nFile 'form.ui' is not valid\n", false },
        // Values of the command line that go into the code as they stand.
        { "a translate function that is code", { "--tr", "zvtr(0));puts(\"INJECTED-TR\");(zvtr", "form.ui" }, simpleForm,
          1, "", "formgen: Invalid translate function 'zvtr(0));puts(\"INJECTED-TR\");(zvtr': it is no name\n", false },
        { "a translate function that is a keyword", { "-g", "python", "--tr", "lambda", "form.ui" }, simpleForm, 1, "",
          "formgen: Invalid translate function 'lambda': it holds a reserved word\n", false },
        { "a qualified translate function", { "--tr", "ns::tr", "-o", "out.h", "form.ui" }, simpleForm, 0, "", "", true },
        { "an include that adds a line", { "--include", "x.h>\n<code>", "-o", "out.h", "form.ui" }, simpleForm, 1, "",
          "formgen: Invalid include 'x.h>\n<code>': it is no header name\n", false },
        { "a postfix that is code", { "--postfix", "X {}; int y", "-o", "out.h", "form.ui" }, simpleForm, 1, "",
          "formgen: Invalid postfix 'X {}; int y': it does not continue a class name\n", false },
        { "a qualified postfix", { "--postfix", "X::Y", "-o", "out.h", "form.ui" }, simpleForm, 0, "", "", true },
        { "a dotted resource imported from the package", { "-g", "python", "--from-imports", "-o", "out.h", "form.ui" },
          "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/><resources>"
          "<include location=\"icons.v2.zvrc\"/></resources></ui>",
          1, "", "formgen: Invalid resource 'icons.v2_rc'\nFile 'form.ui' is not valid\n", false },
        { "bad XML", { "form.ui" }, "<ui version=\"4.0\"><widget>", 1, "",
          "formgen: Error in line 1, column 26 : Premature end of document.\nFile 'form.ui' is not valid\n", false },
        { "a second root", { "form.ui" }, "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/></ui><ui/>", 1, "",
          "formgen: Error in line 1, column 85 : Extra content at end of document.\nFile 'form.ui' is not valid\n", false },
        { "stdin failure names <stdin>", {}, "<ui/>", 1, "",
          "formgen: File generated with too old version of Vela Formcraft\nFile '<stdin>' is not valid\n", false },
        { "a hostile class", { "form.ui" }, "<ui version=\"4.0\"><class>F{}; int x</class><widget/></ui>", 1, "",
          "formgen: Invalid class 'F{}; int x'\nFile 'form.ui' is not valid\n", false },
        { "obsolete pixmap function", { "-p", "form.ui" },
          "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/>"
          "<pixmapfunction>zvPixmapFromMimeSource</pixmapfunction></ui>",
          0, "@simple_unguarded.h",
          "form.ui: Warning: Obsolete pixmap function 'zvPixmapFromMimeSource' specified in the UI file.\n", false },
        { "unknown option", { "--bogus", "form.ui" }, simpleForm, 1, "", "*", false },
    };
    for (const CliCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each row keeps an out.h written by one row from being found by the
        // check at the end of the next.
        ScratchDir dir;
        dir.write("form.ui", c.form);
        toolrun::Options options;
        // The form is offered as a file and on standard input alike, so a row chooses between them
        // simply by naming an input or not.
        options.stdinFile = dir.file("form.ui");
        const toolrun::Result result = toolrun::run(program, c.args, dir.path, options);
        EXPECT_EQ(result.status, c.status);
        // rfind with position 0 can match at the very start only, which makes it a prefix test.
        if (c.out.rfind("@", 0) == 0) {
            expectGolden(c.out.substr(1), result.out);
        } else if (c.out != "*") {
            EXPECT_EQ(result.out, c.out);
        }
        if (c.err != "*") {
            EXPECT_EQ(withoutProgramPath(result.err), c.err);
        }
        // Checked for rows without -o too, where it shows that no file appears unasked, and for
        // failing rows, where none may be left behind.
        EXPECT_EQ(dir.has("out.h"), c.outputFileExists);
    }
}

TEST(FormgenCli, OutputFileContents)
{
    ScratchDir dir;
    dir.write("form.ui", simpleForm);
    // The reads below need the file, so a failed run ends the test here.
    ASSERT_EQ(toolrun::run(program, { "-o", "ui_form.h", "form.ui" }, dir.path).status, 0);
    const std::string header = dir.read("ui_form.h");
    EXPECT_NE(header.find("#ifndef UI_FORM_H\n#define UI_FORM_H\n\n#include"), std::string::npos);
    // The last 20 characters are exactly the closing line with its line feed, so nothing may
    // follow the guard. The guard's name comes from the output file: ui_form.h gives UI_FORM_H.
    EXPECT_EQ(header.substr(header.size() - 20), "#endif // UI_FORM_H\n");
    // From standard input the guard is left out even with -o.
    toolrun::Options options;
    options.stdinFile = dir.file("form.ui");
    ASSERT_EQ(toolrun::run(program, { "-o", "stdin.h" }, dir.path, options).status, 0);
    EXPECT_EQ(dir.read("stdin.h").find("#ifndef"), std::string::npos);
    // The banner of a form read from standard input has an empty file name, unlike the failure
    // messages, which say <stdin>.
    EXPECT_NE(dir.read("stdin.h").find("reading UI file ''"), std::string::npos);
}

// A failed run leaves no output of its own; a file that was there before
// is somebody's and stays as it was.
TEST(FormgenCli, AFailedRunLeavesNoOutput)
{
    ScratchDir dir;
    // The form is well-formed XML of an accepted version and fails for want of a widget, so the
    // run gets past reading before it gives up.
    dir.write("bad.ui", "<ui version=\"4.0\"/>");
    dir.write("out.h", "old header\n");
    EXPECT_EQ(toolrun::run(program, { "-o", "new.h", "bad.ui" }, dir.path).status, 1);
    EXPECT_FALSE(dir.has("new.h"));
    EXPECT_EQ(toolrun::run(program, { "-o", "out.h", "bad.ui" }, dir.path).status, 1);
    // The old bytes are compared, not just the file's presence: opening the output for writing too
    // early would empty it.
    EXPECT_EQ(dir.read("out.h"), "old header\n");
}

TEST(FormgenCli, OutputThatCannotBeWritten)
{
    ScratchDir dir;
    dir.write("form.ui", simpleForm);
    // The output naming the input is refused before the form is touched.
    toolrun::Result result = toolrun::run(program, { "-o", "form.ui", "form.ui" }, dir.path);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Could not create output file 'form.ui': it is the input file\n");
    EXPECT_EQ(dir.read("form.ui"), simpleForm);
    // The link has another name but leads to the input, so comparing the two names would not be
    // enough to refuse it. Its target is relative and resolves in the scratch directory.
    ASSERT_EQ(::symlink("form.ui", dir.file("link.h").c_str()), 0);
    result = toolrun::run(program, { "-o", "link.h", "form.ui" }, dir.path);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("form.ui"), simpleForm);

    // A device that refuses every write, made here so that a fault can
    // only harm the copy: it is written to, reported, and never removed.
    if (::mknod(dir.file("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    // This device can be opened, and the failure comes with the data. The message therefore speaks
    // of writing, where an output that cannot be opened is reported as one that could not be
    // created.
    result = toolrun::run(program, { "-o", "full", "form.ui" }, dir.path);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "formgen: Could not write output file 'full': No space left on device\n");
    struct stat info;
    // lstat looks at the entry itself. That it is still a character device shows that the failed
    // run neither removed it nor put a regular file in its place.
    ASSERT_EQ(::lstat(dir.file("full").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    // Here the shell opens the device as the program's standard output, so the error can show up
    // only when the program writes. The cd lets the relative names resolve in the scratch
    // directory.
    const std::string command = testpaths::shellWord(program) + " form.ui > full 2> err.txt";
    const int status = std::system(("cd " + testpaths::shellWord(dir.path) + " && " + command).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(dir.read("err.txt"), "formgen: Could not write to standard output: No space left on device\n");
    ASSERT_EQ(::lstat(dir.file("full").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(FormgenCli, ReadOnlyDirectory)
{
    ScratchDir dir;
    dir.write("form.ui", simpleForm);
    // Mode 0555 allows listing and entering the directory but not creating anything in it.
    ASSERT_EQ(::mkdir(dir.file("locked").c_str(), 0555), 0);
    const std::vector<std::string> args = { "-o", "locked/out.h", "form.ui" };
    toolrun::Result result;
    if (::geteuid() == 0) {
        // File modes do not bind root: an ordinary user runs a copy of the
        // program that it can reach wherever the build lies.
        ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
        // The other user must be able to read the form; otherwise the run would fail on its input
        // and not on the locked directory.
        ASSERT_EQ(::chmod(dir.file("form.ui").c_str(), 0644), 0);
        const std::string copy = testpaths::copyProgramForOtherUsers(program, dir.file("bin"));
        ASSERT_FALSE(copy.empty()) << "cannot copy " << program;
        // setpriv switches user and group, drops the supplementary groups inherited from root and
        // then replaces itself with the program, so the status and messages checked below are the
        // program's own.
        std::vector<std::string> asUser = { "--reuid=65534", "--regid=65534", "--clear-groups", copy };
        asUser.insert(asUser.end(), args.begin(), args.end());
        toolrun::Options options;
        // Makes the loader look for shared libraries beside the copy, as the build directory may
        // be closed to the other user.
        options.env["LD_LIBRARY_PATH"] = dir.file("bin");
        result = toolrun::run("/usr/bin/setpriv", asUser, dir.path, options);
    } else {
        result = toolrun::run(program, args, dir.path);
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Could not create output file 'locked/out.h': Permission denied\n");
    EXPECT_FALSE(dir.has("locked/out.h"));
}

TEST(FormgenCli, StandardOutputIsUtf8WhateverTheLocale)
{
    ScratchDir dir;
    // The label's name lies outside ASCII and is spelled as UTF-8 bytes, so any conversion to the
    // locale's encoding would alter or lose it.
    dir.write("form.ui", "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\">"
                         "<widget class=\"ZvLabel\" name=\"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\"/></widget></ui>\n");
    for (const char *generator : { "cpp", "python" }) {
        SCOPED_TRACE(generator);
        for (const char *locale : { "C", "POSIX", "en_US.ISO-8859-1" }) {
            SCOPED_TRACE(locale);
            toolrun::Options options;
            // LC_ALL overrides LANG and the single categories, so the outcome does not depend on
            // the environment the tests are started in.
            options.env = { { "LC_ALL", locale }, { "LANG", locale } };
            // With -p there is no include guard, so the file and the printed text can be compared
            // byte for byte.
            const toolrun::Result written = toolrun::run(program, { "-p", "-g", generator, "-o", "out.h", "form.ui" }, dir.path, options);
            const toolrun::Result printed = toolrun::run(program, { "-p", "-g", generator, "form.ui" }, dir.path, options);
            EXPECT_EQ(written.status, 0);
            EXPECT_EQ(printed.status, 0);
            EXPECT_EQ(printed.out, dir.read("out.h"));
            // The comparison above would also hold if both outputs were wrong in the same way, so
            // the name itself is looked for as well.
            EXPECT_NE(printed.out.find("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"), std::string::npos) << printed.out;
        }
    }
}

TEST(FormgenCli, DependenciesAreUtf8WhateverTheLocale)
{
    ScratchDir dir;
    dir.write("form.ui", "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/>"
                         "<includes><include>\xe6\x97\xa5\xe6\x9c\xac.h</include></includes><customwidgets><customwidget>"
                         "<class>Card</class><header>k\xc3\xa4rtchen.h</header></customwidget></customwidgets></ui>\n");
    // Includes come first and custom widget headers after them, one to a line. A hex escape takes
    // in all hex digits that follow, so \xa4 ends here because r is not one; a letter from a to f
    // in that place would be swallowed.
    const std::string listed = "\xe6\x97\xa5\xe6\x9c\xac.h\nk\xc3\xa4rtchen.h\n";
    for (const char *locale : { "C", "en_US.ISO-8859-1" }) {
        SCOPED_TRACE(locale);
        toolrun::Options options;
        options.env = { { "LC_ALL", locale }, { "LANG", locale } };
        const toolrun::Result result = toolrun::run(program, { "-d", "form.ui" }, dir.path, options);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, listed);
    }
    // No locale at all.
    std::string quoted = program;
    // Inside single quotes the shell has no escape, so a quote is written as close, escaped quote,
    // reopen: a'b becomes a'\''b. The step of 4 passes over the inserted text, whose own quotes
    // would otherwise be found again.
    for (size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 4)
        quoted.replace(at, 1, "'\\''");
    // env -i starts the program with an empty environment, which leaves it not even a default
    // locale variable. The redirection belongs to the shell, so list.txt lands in the scratch
    // directory.
    const std::string command = "cd '" + dir.path + "' && env -i '" + quoted + "' -d form.ui > list.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.read("list.txt"), listed);
    // The header says the same.
    ASSERT_EQ(toolrun::run(program, { "-o", "ui_form.h", "form.ui" }, dir.path).status, 0);
    // The header keeps the same UTF-8 bytes in its include line, so the listed dependency and the
    // included name agree.
    EXPECT_NE(dir.read("ui_form.h").find("#include \"k\xc3\xa4rtchen.h\"\n"), std::string::npos);
}

TEST(FormgenCli, QualifiedTranslateFunctionInPython)
{
    ScratchDir dir;
    dir.write("form.ui", "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\">"
                         "<property name=\"windowTitle\"><string>Hi</string></property></widget></ui>\n");
    toolrun::Result result = toolrun::run(program, { "-g", "python", "--tr", "ns::tr", "form.ui" }, dir.path);
    EXPECT_EQ(result.status, 0) << result.err;
    // The C++ spelling is accepted and translated: ns::tr is called as ns.tr in the generated
    // Python.
    EXPECT_NE(result.out.find("Form.setWindowTitle(ns.tr(u\"Hi\", None))\n"), std::string::npos) << result.out;
    result = toolrun::run(program, { "-g", "python", "--tr", "::tr", "form.ui" }, dir.path);
    EXPECT_EQ(result.status, 1);
    // With a leading :: there is no name to put before the dot, so this spelling is refused for
    // Python and not rewritten.
    EXPECT_EQ(result.err, "formgen: Invalid translate function '::tr': Python has no global scope\n");
}

TEST(FormgenCli, HelpGolden)
{
    ScratchDir dir;
    const toolrun::Result result = toolrun::run(program, { "--help" }, dir.path);
    EXPECT_EQ(result.status, 0);
    // Read directly and not through expectGolden(), so the update variable does not rewrite
    // help.txt; a change to the help has to be copied there by hand.
    EXPECT_EQ(withoutProgramPath(result.out), toolrun::readFile(goldenDir + "/help.txt"));
    const toolrun::Result version = toolrun::run(program, { "-v" }, dir.path);
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("5.15.8"), std::string::npos);
}

TEST(FormgenCli, BannersEscapeWhatTheyCopy)
{
    ScratchDir dir;
    // The carriage return is given as a character reference because an XML parser turns a literal
    // one into a line feed; this way it reaches the banner.
    dir.write("form.ui", "<ui version=\"4.0\"><comment>ends */ here&#13;/** framed\nplain\n# hash</comment><class>Form</class><widget class=\"ZvWidget\"/></ui>");
    toolrun::Result result = toolrun::run(program, { "-p", "form.ui" }, dir.path);
    EXPECT_EQ(result.status, 0);
    // A blank goes between * and / so that the copied text cannot close the C++ comment early. The
    // carriage return stays as it is.
    EXPECT_EQ(result.out.rfind("/*\nends * / here\r/** framed\nplain\n# hash\n*/\n\n/***", 0), 0u) << result.out;
    result = toolrun::run(program, { "-g", "python", "form.ui" }, dir.path);
    EXPECT_EQ(result.out.rfind("# -*- coding: utf-8 -*-\n\n# ends */ here\n### framed\n# plain\n# hash\n\n#########", 0), 0u)
        << result.out;
    // No comment line ends in a backslash or its trigraph, blanks after it
    // included: the compiler would join it to the next line.
    const std::pair<const char *, const char *> splices[] = {
        { "a *\\\n/ b", "a *\\.\n/ b" },
        { "a *\\ \t\n/ b", "a *\\ \t.\n/ b" },
        { "a *?\?/\n/ b", "a *?\?/.\n/ b" },
        { "a\\&#13;b\\", "a\\.\rb\\." },
        { "a \\ b ?\?/ c", "a \\ b ?\?/ c" },
    };
    for (const auto &[comment, written] : splices) {
        // The comment is pasted into the XML unescaped, so a row may use character references but
        // must not contain a bare < or &.
        dir.write("form.ui", std::string("<ui version=\"4.0\"><comment>") + comment + "</comment><class>Form</class><widget class=\"ZvWidget\"/></ui>");
        result = toolrun::run(program, { "-p", "form.ui" }, dir.path);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out.rfind(std::string("/*\n") + written + "\n*/\n\n/***", 0), 0u) << result.out;
    }
    dir.write("line\nbreak.ui", "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\"/></ui>");
    result = toolrun::run(program, { "-p", "line\nbreak.ui" }, dir.path);
    EXPECT_EQ(result.status, 0);
    // The line feed in the file name is shown as ?, which keeps the name on its one banner line.
    EXPECT_NE(result.out.find("UI file 'line?break.ui'\n"), std::string::npos);
}

} // namespace
