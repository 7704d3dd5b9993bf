// Form texts never become code: each form is compiled by formgen, the
// header is built by g++ against the typed stand-ins, which print every text
// they receive, in every language mode that reads literals and comments
// differently (trigraphs on and off), and the program is run; Python module
// names are checked by python3's parser.
#include "typedstandins.h"

#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using toolrun::ScratchDir;

// The environment variable wins over the built-in path, so the same tests can run against another
// formgen. The null test must come first, since a std::string made from a null pointer is
// undefined behaviour.
const std::string program = std::getenv("FORMGEN_INSTALLED") ? std::getenv("FORMGEN_INSTALLED") : FORMGEN_PROGRAM;

// The shell's own lookup decides, through an exit status of 0. The name goes into the command
// unquoted, so pass plain program names only.
bool haveProgram(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// main.cpp includes ui_form.h, which formgen still has to write into the directory before g++
// runs. It also names Ui::Form, so the form's class must stay Form.
void writeRecordingHeaders(const ScratchDir &dir)
{
    typedstandins::write(dir.path);
    dir.write("main.cpp", "#include \"ui_form.h\"\nint main()\n{\n    ZvWidget top;\n    Ui::Form form;\n"
                          "    form.setupUi(&top);\n}\n");
}

// Both arguments are raw XML, already escaped where needed. The two objects are fixed, which is
// why each expected run starts with the lines for Form and label.
std::string labelForm(const std::string &comment, const std::string &properties)
{
    return "<ui version=\"4.0\"><class>Form</class>" + comment
        + "<widget class=\"ZvWidget\" name=\"Form\"><widget class=\"ZvLabel\" name=\"label\">" + properties
        + "</widget></widget></ui>\n";
}

// GCC reads trigraphs in strict C++11, not in C++17 unless -trigraphs asks for it, and not in the
// gnu modes. An entry may hold several options, because it is pasted into the command without
// quotes.
const char *const languageModes[] = { "-std=c++11", "-std=c++17", "-std=c++17 -trigraphs", "-std=gnu++17" };

struct SafetyCase
{
    const char *what;
    std::string comment;    // the form's comment element
    std::string properties; // the label's
    std::string printed;    // what the program prints, in every mode
};

TEST(FormgenSafety, TextsStayTextsInEveryLanguageMode)
{
    if (!haveProgram("g++"))
        GTEST_SKIP() << "no g++";
    // Prints INJECTED where it runs, and comments out the rest of its line.
    const std::string code = "{char m[]={73,78,74,69,67,84,69,68,0};__builtin_puts(m);}//";
    // Runs before the program when it reaches the code.
    const std::string staticCode = "static const int injectedByComment = __builtin_puts(\"INJECTED\");";
    const SafetyCase cases[] = {
        { "a trigraph closing the text", "", "<property name=\"text\"><string>?\?/&quot;, nullptr));" + code + "</string></property>",
          "text [?\?/\", nullptr));" + code + "]\n" },
        { "every trigraph kept", "",
          "<property name=\"text\"><string>Really?\?! a?\?=b?\?(c?\?)d??&lt;e??&gt;f?\?'g?\?-h ??\?/</string></property>",
          "text [Really?\?! a?\?=b?\?(c?\?)d?\?<e?\?>f?\?'g?\?-h ??\?/]\n" },
        { "an untranslated text", "",
          "<property name=\"toolTip\"><string notr=\"true\">?\?/&quot;));" + code + "</string></property>",
          "toolTip [?\?/\"));" + code + "]\n" },
        { "a translation comment", "",
          "<property name=\"text\"><string comment=\"?\?/&quot;));" + code + "\">x</string></property>",
          "comment [?\?/\"));" + code + "]\ntext [x]\n" },
        { "a property name without setter", "",
          "<property name=\"x?\?/&quot;, ZvVariant(ZvString()));" + code + "\" stdset=\"0\">"
          "<string notr=\"true\">v</string></property>",
          "property [x?\?/\", ZvVariant(ZvString()));" + code + "] [v]\n" },
        { "a banner comment spliced by a backslash", "<comment>Banner note *\\\n/ " + staticCode + " /* tail</comment>",
          "", "" },
        { "a banner comment spliced after blanks", "<comment>note *\\  \t\n/ " + staticCode + " /* tail</comment>", "",
          "" },
        { "a banner comment spliced by a trigraph", "<comment>note *?\?/\n/ " + staticCode + " /* tail</comment>", "",
          "" },
    };
    for (const SafetyCase &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        writeRecordingHeaders(dir);
        dir.write("form.ui", labelForm(c.comment, c.properties));
        // One header serves all the modes: formgen isn't told which one will read it, so its
        // spelling has to hold in each.
        const toolrun::Result result = toolrun::run(program, { "-o", "ui_form.h", "form.ui" }, dir.path);
        EXPECT_EQ(result.status, 0) << result.err;
        for (const char *mode : languageModes) {
            SCOPED_TRACE(mode);
            const std::string build = "cd '" + dir.path + "' && g++ " + mode + " -w -I. -o form main.cpp 2> build.txt";
            const bool built = std::system(build.c_str()) == 0;
            EXPECT_TRUE(built) << dir.read("build.txt") << dir.read("ui_form.h");
            // A program built in an earlier mode may still lie in the directory, and running it
            // would say nothing about this one.
            if (!built)
                continue;
            EXPECT_EQ(std::system(("cd '" + dir.path + "' && ./form > run.txt").c_str()), 0);
            // The whole output is compared, so a line printed by text that became code fails the
            // test wherever it appears.
            EXPECT_EQ(dir.read("run.txt"), "object [Form]\nobject [label]\n" + c.printed) << dir.read("ui_form.h");
        }
    }
}

TEST(FormgenSafety, PythonModuleNamesAreDottedIdentifiers)
{
    // The part of a header path before the slash becomes the module of a from-import, so this text
    // would close one import, add a print and open another.
    const std::string injected = "VelaCharts import *\nprint(\"INJECTED-PY\")\nfrom PyStrand2.VelaCharts";
    struct Case
    {
        const char *what;
        std::string header;
        int status;
        std::string err;
    } cases[] = {
        { "a statement before the slash", injected + "/mychart.h", 1,
          "formgen: Invalid header '" + injected + "'\nFile 'form.ui' is not valid\n" },
        { "a blank in the module", "Vela Charts/mychart.h", 1,
          "formgen: Invalid header 'Vela Charts'\nFile 'form.ui' is not valid\n" },
        { "a framework module", "VelaCharts/mychart.h", 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string header = c.header;
        // Terminates because the replacement holds no quote itself.
        for (size_t at; (at = header.find('"')) != std::string::npos;)
            header.replace(at, 1, "&quot;");
        dir.write("form.ui", "<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\">"
                             "<widget class=\"MyChart\" name=\"chart\"/></widget><customwidgets><customwidget>"
                             "<class>MyChart</class><extends>ZvWidget</extends><header>" + header + "</header>"
                             "</customwidget></customwidgets></ui>\n");
        const toolrun::Result result = toolrun::run(program, { "-g", "python", "-o", "form.py", "form.ui" }, dir.path);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        // A rejected header must leave no output file behind.
        EXPECT_EQ(dir.has("form.py"), c.status == 0);
        // The last from-import is the custom widget's, as the binding's own imports come before
        // it; VelaCharts must have gained the PyStrand2 prefix.
        if (c.status == 0 && haveProgram("python3")) {
            // Parsed, and the import names the module and the class only.
            const std::string check = "cd '" + dir.path + "' && python3 -c \"import ast,sys; tree = ast.parse(open('form.py').read());"
                " sys.exit(0 if [n.module for n in tree.body if isinstance(n, ast.ImportFrom)][-1] == 'PyStrand2.VelaCharts' else 1)\"";
            EXPECT_EQ(std::system(check.c_str()), 0) << dir.read("form.py");
        }
    }
}

} // namespace
