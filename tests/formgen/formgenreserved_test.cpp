// Names the target languages reserve, in one table over both languages: an
// object's name is renamed (a member or the form's parameter), a name the
// code takes as it stands (classes, modules, enumerators, page ids, signals,
// methods) is refused with its file and line. Each output is built by g++
// against the typed stand-ins and run, or run by python3 under the
// call-recording binding.
#include "formelementclasstable.h"
#include "typedstandins.h"

#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using toolrun::ScratchDir;

// Set while the program's globals are initialised, before any test runs. FORMGEN_INSTALLED, if
// present in the environment, wins over the path compiled in, so the same tests can be pointed at
// another binary without a rebuild.
const std::string program = std::getenv("FORMGEN_INSTALLED") ? std::getenv("FORMGEN_INSTALLED") : FORMGEN_PROGRAM;
const std::string sourceDir = FORMGEN_TEST_SOURCE_DIR;

// The shell's `command -v` exits with 0 only when it finds the name, and both its streams are
// discarded to keep the test log quiet.
bool haveProgram(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Gives the text of classes.txt, which both tests hand to fake_binding.py: one line per table row,
// the module, a blank and the class name. It is built from FormElementClassTable, so a class added
// there reaches the binding without a second list.
std::string classList()
{
    std::string classes;
    // The byte arrays from toUtf8() are temporaries that last until the end of the statement, so
    // constData() stays valid while its text is appended.
    for (const FormElementClassRow &row : FormElementClassTable::rows())
        classes += std::string(row.module.toUtf8().constData()) + " " + row.className.toUtf8().constData() + "\n";
    return classes;
}

// What one run of the generator for one language must give. The initialisers in the tables leave
// out `runs` when the output is to be built and run, and set it to false through `written` and
// refused().
struct Outcome
{
    // The exit status. Any value but 0 also means that no output file may exist, and `lines` and
    // `runs` are then not looked at.
    int status;
    // The whole of the error stream, compared exactly, so an empty string demands that not even a
    // warning is printed.
    std::string err;
    std::vector<std::string> lines; // of the output
    bool runs = true;               // built and run; else only written
};

// One form with its expectation for each language, since the same name can be refused in one and
// kept or renamed in the other.
struct ReservedCase
{
    const char *what;
    std::string form;
    Outcome cpp;
    Outcome python;
};

// Line 1 the root, 2 the class, 3 the top-level widget, 4 on its content;
// what follows the top-level widget after that.
std::string form(const std::string &content, const std::string &after = "", const std::string &formClass = "Form",
                 const std::string &rootName = "Form", const std::string &rootClass = "ZvWidget")
{
    return "<ui version=\"4.0\">\n<class>" + formClass + "</class>\n<widget class=\"" + rootClass + "\" name=\"" + rootName
        + "\">\n" + content + "</widget>\n" + after + "</ui>\n";
}

// A custom widget on line 4; its declaration from line 7 on, the header on 10.
std::string customForm(const std::string &className, const std::string &header, const std::string &more = "")
{
    return form("<widget class=\"" + className + "\" name=\"chart\"/>\n",
                "<customwidgets>\n<customwidget>\n<class>" + className + "</class>\n<extends>ZvWidget</extends>\n<header>"
                    + header + "</header>\n" + more + "</customwidget>\n</customwidgets>\n");
}

// Builds the complete message for a name that is refused. `text` is the value as the form has it
// and `word` the part that is reserved: refused(10, "header", "charts/None.h", "None") expects
// "form.ui:10: Error: Invalid header 'charts/None.h': 'None' is a reserved word." and then the
// closing line about the file.
Outcome refused(int line, const std::string &what, const std::string &text, const std::string &word)
{
    return { 1, "form.ui:" + std::to_string(line) + ": Error: Invalid " + what + " '" + text + "': '" + word
                    + "' is a reserved word.\nFile 'form.ui' is not valid\n", {}, false };
}

// For the language in which the name is no obstacle: the generator must succeed silently and leave
// a file, but the code in it is neither compared nor built.
const Outcome written{ 0, "", {}, false };

// Runs the generator twice for each case, first for C++ and then for Python. The checks go step by
// step: status and message, presence of the output, expected lines, then a build or a run. A
// refused form stops after the second step and a `written` one after the third.
TEST(FormgenReservedNames, OneTableOverBothLanguages)
{
    // Ends inside the name attribute, so each use has to supply the name, the closing quote and
    // the end of the tag.
    const std::string label = "<widget class=\"ZvLabel\" name=\"";
    // An infinite maximum makes the Python module call float("inf"). That call is what a form
    // named `float` would hide if its parameter kept the name, hence float_ in that case.
    const std::string infinite = "<widget class=\"ZvDoubleSpinBox\" name=\"spin\"><property name=\"maximum\"><double>inf"
                                 "</double></property></widget>\n";
    // Objects are judged by the language being written: `int` becomes int_ in C++ and stays int in
    // Python, `None` goes the other way, and `class` is renamed in both. Superscript two and one
    // half are numbers to Unicode but not decimal digits, so they give way to "_": the two names
    // come out as x_ and _half. A form class `int` is refused in C++ only, as Python puts it
    // behind a prefix, giving Ui_int.
    const ReservedCase cases[] = {
        // Objects: renamed with "_", keywords in their language, the
        // framework's names in both.
        { "keywords as objects", form(label + "None\"/>\n" + label + "int\"/>\n" + label + "class\"/>\n"),
          { 0, "", { "    ZvLabel *None;", "    ZvLabel *int_;", "    ZvLabel *class_;" } },
          { 0, "", { "        self.None_ = ZvLabel(Form)", "        self.int = ZvLabel(Form)", "        self.class_ = ZvLabel(Form)" } } },
        { "framework names as objects",
          form(label + "ZvLabel\"/>\n" + label + "VELA_BEGIN_NAMESPACE\"/>\n" + label + "VELA_VERSION\"/>\n" + label
               + "std\"/>\n" + infinite),
          { 0, "", { "    ZvLabel *ZvLabel_;", "    ZvLabel *VELA_BEGIN_NAMESPACE_;", "    ZvLabel *VELA_VERSION_;", "    ZvLabel *std_;" } },
          { 0, "", { "        self.ZvLabel_ = ZvLabel(Form)", "        self.VELA_VERSION_ = ZvLabel(Form)", "        self.std_ = ZvLabel(Form)" } } },
        { "the framework's namespace as the form",
          form("<layout class=\"ZvVBoxLayout\" name=\"box\"><item alignment=\"Vela::AlignTop\">" + label + "x\"/></item></layout>\n",
               "", "Form", "Vela"),
          { 0, "", { "    void setupUi(ZvWidget *Vela_)", "        box->addWidget(x, 0, Vela::AlignTop);" } },
          { 0, "", { "    def setupUi(self, Vela_):", "        self.box.addWidget(self.x, 0, Vela.AlignTop)" } } },
        { "a framework class as the form",
          form(label + "x\"><property name=\"text\"><string>Hi</string></property></widget>\n", "", "Form", "ZvCoreApplication"),
          { 0, "", { "    void setupUi(ZvWidget *ZvCoreApplication_)" } },
          { 0, "", { "    def setupUi(self, ZvCoreApplication_):",
                     "        self.x.setText(ZvCoreApplication.translate(\"Form\", u\"Hi\", None))" } } },
        { "a builtin the module calls as the form", form(infinite, "", "Form", "float"),
          { 0, "", { "    void setupUi(ZvWidget *float_)" } },
          { 0, "", { "    def setupUi(self, float_):", "        self.spin.setMaximum(float(\"inf\"))" } } },
        { "other numbers in objects", form(label + "x\xc2\xb2\"/>\n" + label + "\xc2\xbdhalf\"/>\n"),
          { 0, "", { "    ZvLabel *x_;", "    ZvLabel *_half;" } },
          { 0, "", { "        self.x_ = ZvLabel(Form)", "        self._half = ZvLabel(Form)" } } },
        { "objects one in Python's compatibility form", form(label + "\xef\xac\x81le\"/>\n" + label + "file\"/>\n"),
          { 0, "", { "    ZvLabel *\xef\xac\x81le;", "    ZvLabel *file;" } },
          { 0, "form.ui: Warning: The name '\xef\xac\x81le' (ZvLabel) is already in use, defaulting to 'file1'.\n",
            { "        self.file = ZvLabel(Form)", "        self.file1 = ZvLabel(Form)" } } },
        // Names the code takes as they stand: refused.
        { "a keyword as a module", customForm("MyChart", "class.h"), written,
          refused(10, "header", "class.h", "class") },
        { "a keyword in a module's path", customForm("MyChart", "charts/None.h"), written,
          refused(10, "header", "charts/None.h", "None") },
        { "a keyword as a package", customForm("MyChart", "lambda/x.h"), written,
          refused(10, "header", "lambda/x.h", "lambda") },
        { "a keyword as an enumerator",
          form(label + "x\"><property name=\"mode\"><enum>ZvLabel::None</enum></property></widget>\n"), written,
          refused(4, "enumerator", "ZvLabel::None", "None") },
        { "a keyword among flags", form(label + "x\"><property name=\"mode\"><set>Mode::A|Mode::True</set></property></widget>\n"),
          written, refused(4, "set", "Mode::A|Mode::True", "True") },
        { "a keyword of both as a page id",
          form("<widget class=\"ZvWizardPage\" name=\"intro\"><attribute name=\"pageId\"><string notr=\"true\">class</string>"
               "</attribute></widget>\n", "", "Form", "Form", "ZvWizard"),
          refused(4, "page id", "class", "class"), refused(4, "page id", "class", "class") },
        { "a keyword in a page id",
          form("<widget class=\"ZvWizardPage\" name=\"intro\"><attribute name=\"pageId\"><string notr=\"true\">A::None</string>"
               "</attribute></widget>\n", "", "Form", "Form", "ZvWizard"),
          written, refused(4, "page id", "A::None", "None") },
        { "a page id in the global scope",
          form("<widget class=\"ZvWizardPage\" name=\"intro\"><attribute name=\"pageId\"><string notr=\"true\">::A</string>"
               "</attribute></widget>\n", "", "Form", "Form", "ZvWizard"),
          written, { 1, "form.ui:4: Error: Invalid page id '::A': Python has no global scope.\nFile 'form.ui' is not valid\n", {}, false } },
        { "a keyword as a signal",
          form("", "<connections>\n<connection>\n<sender>Form</sender>\n<signal>class()</signal>\n<receiver>Form</receiver>\n"
                   "<slot>close()</slot>\n</connection>\n</connections>\n"),
          written, refused(8, "signature", "class()", "class") },
        { "a keyword as a slot",
          form("", "<connections>\n<connection>\n<sender>Form</sender>\n<signal>clicked(bool)</signal>\n<receiver>Form</receiver>\n"
                   "<slot>def(bool)</slot>\n</connection>\n</connections>\n"),
          written, refused(10, "signature", "def(bool)", "def") },
        { "a Python keyword as an add-page method", customForm("MyBook", "mybook.h", "<addpagemethod>def</addpagemethod>\n"),
          written, refused(11, "add page method", "def", "def") },
        { "a C++ keyword as an add-page method", customForm("MyBook", "mybook.h", "<addpagemethod>int</addpagemethod>\n"),
          refused(11, "add page method", "int", "int"), written },
        { "a Python keyword as a custom class", customForm("def", "mychart.h"), written,
          refused(4, "custom widget class", "def", "def") },
        { "a Python constant as a custom class", customForm("None", "mychart.h"), written,
          refused(4, "custom widget class", "None", "None") },
        { "a C++ keyword as a custom class", customForm("int", "mychart.h"),
          refused(4, "custom widget class", "int", "int"), written },
        { "a framework macro as a custom class", customForm("VELA_VERSION", "mychart.h"),
          refused(4, "custom widget class", "VELA_VERSION", "VELA_VERSION"), written },
        { "a keyword as the pixmap function", form("", "<pixmapfunction>def</pixmapfunction>\n"), written,
          refused(5, "pixmap function", "def", "def") },
        { "a constant as the pixmap function", form("", "<pixmapfunction>None</pixmapfunction>\n"), written,
          refused(5, "pixmap function", "None", "None") },
        { "a C++ keyword as the form's class", form("", "", "int"), refused(2, "class", "int", "int"),
          { 0, "", { "class Ui_int(object):" } } },
        { "an alternative token in the form's class", form("", "", "ns::and"), refused(2, "class", "ns::and", "and"),
          refused(2, "class", "ns::and", "and") },
    };
    // Looked up once for the whole table. Without a tool its build or run is left out, while the
    // checks on status, messages and generated text still apply.
    const bool cxx = haveProgram("g++");
    const bool python = haveProgram("python3");
    for (const ReservedCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own directory, so an output left by an earlier case can't satisfy the
        // has() check below. The two languages share it, which works because their output names
        // differ.
        ScratchDir dir;
        dir.write("form.ui", c.form);
        dir.write("classes.txt", classList());
        typedstandins::write(dir.path);
        for (const bool toPython : { false, true }) {
            SCOPED_TRACE(toPython ? "Python" : "C++");
            const Outcome &expected = toPython ? c.python : c.cpp;
            const std::string output = toPython ? "form.py" : "ui_form.h";
            // The form is given as a bare name and the program runs in the directory, so messages
            // start with "form.ui" and can be compared without a path that changes from run to
            // run.
            std::vector<std::string> arguments = { "-o", output, "form.ui" };
            // C++ is what the generator writes when no -g is given, so only Python needs the
            // option.
            if (toPython)
                arguments.insert(arguments.begin(), { "-g", "python" });
            const toolrun::Result result = toolrun::run(program, arguments, dir.path);
            EXPECT_EQ(result.status, expected.status);
            EXPECT_EQ(result.err, expected.err);
            // Works both ways: a success must leave the file, and a refusal must leave none, not
            // even a partly written one.
            EXPECT_EQ(dir.has(output), expected.status == 0);
            // Depends on the expected status, not the actual one, so a form that is wrongly
            // accepted is reported by the checks above and its code isn't examined further.
            if (expected.status != 0)
                continue;
            const std::string code = dir.read(output);
            // The added line break ties the match to the end of a line, so "ZvLabel *None;" can't
            // be satisfied by a longer line that merely begins the same way. The indentation is
            // part of the expected text too.
            for (const std::string &line : expected.lines)
                EXPECT_NE(code.find(line + "\n"), std::string::npos) << line << "\nin\n" << code;
            if (!expected.runs)
                continue;
            if (toPython && python) {
                // Both streams go to run.txt, so a Python traceback shows up in the failure
                // message.
                const std::string command = "cd '" + dir.path + "' && python3 '" + sourceDir
                    + "/fake_binding.py' classes.txt form.py > run.txt 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("run.txt") << code;
            }
            if (!toPython && cxx) {
                // The program names Ui::Form, so a case whose C++ output is to be built has to
                // keep the default form class. Another class needs `written` or a refusal for C++.
                dir.write("main.cpp", "#include \"ui_form.h\"\nint main()\n{\n    ZvWidget top;\n    Ui::Form form;\n"
                                      "    form.setupUi(&top);\n}\n");
                const std::string build = "cd '" + dir.path
                    + "' && g++ -std=c++17 -Wall -Wno-unused -Werror -I. -o form main.cpp 2> build.txt && ./form > run.txt";
                EXPECT_EQ(std::system(build.c_str()), 0) << dir.read("build.txt") << code;
            }
        }
    }
}

// One set of objects whose names meet once Python has normalised them, with the attribute and the
// object name kept apart because only the attribute may be renamed for that reason.
struct CompatibilityCase
{
    const char *what;
    std::string content; // of the top-level widget
    // Python attribute and object name of each object, in walking order; the
    // object names are those the C++ code gives.
    std::vector<std::pair<std::string, std::string>> objects;
    // The exact error stream of the Python run, in the order the messages are printed. The C++
    // run's messages are not compared with it.
    std::string warnings;
    std::string root = "Form"; // the top-level widget's name
};

// Takes its list by value, so the caller's order is untouched. Joining the lines gives a readable
// difference on failure, and as duplicates are kept, an object reported twice doesn't pass for
// one.
std::string sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// Splits at line breaks and keeps blank lines: "a\n\nb\n" gives "a", "" and "b". Text after the
// last break is dropped, so "a\nb" gives only "a", and an empty text gives no lines.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Python reads identifiers in their compatibility form, so names the form
// keeps apart can meet there. The object whose own name is that identifier
// keeps it, in either order of the form; the one that only becomes it is
// numbered with the warning. The object names set at run time stay those the
// form gives, as in C++.
TEST(FormgenReservedNames, PythonCompatibilityFormKeepsTheFormsNames)
{
    // Kept as a literal of its own because a hex escape takes in all the hex digits that follow
    // it: a letter from a to f written straight after \x81 would become part of the escape.
    const std::string fi = "\xef\xac\x81"; // the "fi" ligature
    const std::string wideFile = "\xef\xbd\x86\xef\xbd\x89\xef\xbd\x8c\xef\xbd\x85"; // fullwidth "file"
    // This becomes a keyword only after normalising, so the steps follow one another: the wide
    // letters turn into def, the keyword rule makes that def_, and as another label owns def_, the
    // result is def_1.
    const std::string wideDef = "\xef\xbd\x84\xef\xbd\x85\xef\xbd\x86"; // fullwidth "def"
    const auto label = [](const std::string &name) { return "<widget class=\"ZvLabel\" name=\"" + name + "\"/>\n"; };
    const auto box = [](const std::string &name, const std::string &items) {
        return "<layout class=\"ZvVBoxLayout\" name=\"" + name + "\">" + items + "</layout>\n";
    };
    const auto item = [&](const std::string &name) { return "<item>" + label(name) + "</item>"; };
    // Names ZvLabel as the class, so the cases where a layout or the top-level widget is renamed
    // spell out their message themselves.
    const auto renamed = [](const std::string &name, const std::string &to) {
        return "form.ui: Warning: The name '" + name + "' (ZvLabel) is already in use, defaulting to '" + to + "'.\n";
    };
    // A number is skipped if the form uses it: with labels ligature-le, file1 and file, the first
    // wants file, finds file1 owned as well and becomes file2. Real duplicates are settled before
    // normalised ones, so in "a plain name twice and a ligature" the second file takes file1 and
    // its warning comes first, though the ligature stands earlier in the form. A blank, a quote
    // and an apostrophe each become "_", while the warning quotes the name as the form has it.
    const CompatibilityCase cases[] = {
        { "a ligature alone", label(fi + "le"), { { "file", fi + "le" } }, "" },
        { "a ligature before the plain name", label(fi + "le") + label("file"),
          { { "file1", fi + "le" }, { "file", "file" } }, renamed(fi + "le", "file1") },
        { "a ligature after the plain name", label("file") + label(fi + "le"),
          { { "file", "file" }, { "file1", fi + "le" } }, renamed(fi + "le", "file1") },
        { "fullwidth letters before the plain name", label(wideFile) + label("file"),
          { { "file1", wideFile }, { "file", "file" } }, renamed(wideFile, "file1") },
        { "a ligature and fullwidth letters around the plain name", label(fi + "le") + label("file") + label(wideFile),
          { { "file1", fi + "le" }, { "file", "file" }, { "file2", wideFile } },
          renamed(fi + "le", "file1") + renamed(wideFile, "file2") },
        { "the numbered name taken by the form as well", label(fi + "le") + label("file1") + label("file"),
          { { "file2", fi + "le" }, { "file1", "file1" }, { "file", "file" } }, renamed(fi + "le", "file2") },
        { "one ligature name twice", label(fi + "le") + label(fi + "le"),
          { { "file", fi + "le" }, { "file1", fi + "le1" } }, renamed(fi + "le", "file1") },
        { "a plain name twice and a ligature", label("file") + label(fi + "le") + label("file"),
          { { "file", "file" }, { "file2", fi + "le" }, { "file1", "file1" } },
          renamed("file", "file1") + renamed(fi + "le", "file2") },
        { "a layout that only becomes a label's name", box(fi + "le", item("file")),
          { { "file1", fi + "le" }, { "file", "file" } },
          "form.ui: Warning: The name '" + fi + "le' (ZvVBoxLayout) is already in use, defaulting to 'file1'.\n" },
        { "a keyword in fullwidth letters", label(wideDef) + label("def_"), { { "def_1", wideDef }, { "def_", "def_" } },
          renamed(wideDef, "def_1") },
        { "blanks and quotes around a ligature", label("my &quot;" + fi + "le&apos;s") + label("my &quot;file's"),
          { { "my__file_s1", "my__" + fi + "le_s" }, { "my__file_s", "my__file_s" } },
          renamed("my \"" + fi + "le's", "my__file_s1") },
        { "the top-level widget only becoming a child's name", label("file"), { { "file", "file" } },
          "form.ui: Warning: The name '" + fi + "le' (ZvWidget) is already in use, defaulting to 'file1'.\n", fi + "le" },
    };
    const bool cxx = haveProgram("g++");
    const bool python = haveProgram("python3");
    for (const CompatibilityCase &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("form.ui", form(c.content, "", "Form", c.root));
        dir.write("classes.txt", classList());
        typedstandins::write(dir.path);
        // The lines that fake_binding.py prints with --objects: the top-level widget under
        // "(form)", then attribute and object name. A lone ligature label in the default form
        // gives "(form) Form" and "file" followed by the ligature name.
        std::vector<std::string> pairs = { "(form) " + c.root };
        // The same object names in the shape the built C++ program prints them. Attributes are
        // absent here, as the C++ members may be spelled differently.
        std::vector<std::string> objectNames = { "object [" + c.root + "]" };
        for (const auto &[attribute, objectName] : c.objects) {
            pairs.push_back(attribute + " " + objectName);
            objectNames.push_back("object [" + objectName + "]");
        }

        const toolrun::Result py = toolrun::run(program, { "-g", "python", "-o", "form.py", "form.ui" }, dir.path);
        // A rename is only a warning, so the status stays 0 in these cases.
        EXPECT_EQ(py.status, 0);
        EXPECT_EQ(py.err, c.warnings);
        const std::string module = dir.read("form.py");
        // Stops at the opening quote of the argument: this proves that the attribute exists, and
        // the object name itself is compared from the run below.
        for (const auto &[attribute, objectName] : c.objects)
            EXPECT_NE(module.find("        self." + attribute + ".setObjectName(u\""), std::string::npos)
                << attribute << "\nin\n" << module;
        if (python) {
            const std::string command = "cd '" + dir.path + "' && python3 '" + sourceDir
                + "/fake_binding.py' --objects classes.txt form.py > run.txt 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("run.txt") << module;
            // The whole output is compared, the error stream included, so an additional object or
            // a stray message fails as surely as a missing one. Sorting makes the order of
            // creation irrelevant.
            EXPECT_EQ(sorted(linesOf(dir.read("run.txt"))), sorted(pairs)) << module;
        }

        // C++ keeps the names apart and sets the same object names.
        const toolrun::Result header = toolrun::run(program, { "-o", "ui_form.h", "form.ui" }, dir.path);
        EXPECT_EQ(header.status, 0);
        if (cxx) {
            dir.write("main.cpp", "#include \"ui_form.h\"\nint main()\n{\n    ZvWidget top;\n    Ui::Form form;\n"
                                  "    form.setupUi(&top);\n}\n");
            const std::string build = "cd '" + dir.path
                + "' && g++ -std=c++17 -Wall -Wno-unused -Werror -I. -o form main.cpp 2> build.txt && ./form > run.txt";
            EXPECT_EQ(std::system(build.c_str()), 0) << dir.read("build.txt") << dir.read("ui_form.h");
            std::vector<std::string> printed;
            // Only lines that begin with "object [" count, so other output of the program doesn't
            // disturb the comparison. rfind with position 0 tests for a prefix without searching
            // the rest of the line.
            for (const std::string &line : linesOf(dir.read("run.txt"))) {
                if (line.rfind("object [", 0) == 0)
                    printed.push_back(line);
            }
            EXPECT_EQ(sorted(printed), sorted(objectNames)) << dir.read("ui_form.h");
        }
    }
}

} // namespace
