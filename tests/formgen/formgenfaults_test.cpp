// Faults real forms hit: each form is compiled to C++ and to Python; the
// header is built by g++ against the typed stand-ins under two language
// versions and run, and the module is run by python3 under the
// call-recording binding. A form formgen cannot write is refused with the
// line of the element at fault.
#include "formelementclasstable.h"
#include "typedstandins.h"

#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using toolrun::ScratchDir;

// The environment is read while static objects are set up, before main, so a test that sets
// FORMGEN_INSTALLED later changes nothing. The variable is tested before it is used because a
// std::string must not be built from a null pointer. Once set, it wins over the path compiled in
// as FORMGEN_PROGRAM, even when it is empty.
const std::string program = std::getenv("FORMGEN_INSTALLED") ? std::getenv("FORMGEN_INSTALLED") : FORMGEN_PROGRAM;
// The build has to define this macro as a string. The Python step finds fake_binding.py through
// it, because that step changes into the scratch directory first and a path relative to the
// sources would no longer fit.
const std::string sourceDir = FORMGEN_TEST_SOURCE_DIR;

// Lets the shell look the name up on PATH and takes exit status 0 as found, with all output thrown
// away. The name goes into the command unquoted, so callers pass plain words such as "g++".
bool haveProgram(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The temporary byte array lives until the end of the return expression, long enough for
// std::string to copy from it. The copy stops at the first NUL byte, which suits module and class
// names.
std::string text(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

// Writes one "module class" line for each row of the class table. The result becomes classes.txt,
// the first file handed to fake_binding.py, so the binding's classes come from the same table and
// not from a second list kept by hand.
std::string classList()
{
    std::string classes;
    for (const FormElementClassRow &row : FormElementClassTable::rows())
        classes += text(row.module) + " " + text(row.className) + "\n";
    return classes;
}

// The rows of the table fill this struct by position, so a field added in the middle shifts the
// values of every row. pythonRuns stands last with a default so that most rows can leave it out.
struct FaultCase
{
    const char *what;
    // Becomes the type of the variable "top" in the generated main.cpp, so it has to agree with
    // the class of the form's root widget. A refused form never gets that far.
    const char *rootClass;
    std::string form;
    // Exit status expected from both language runs. Anything but 0 also means that no output file
    // may be left behind and that the fields from cpp onward are not looked at.
    int status;
    // The whole of the expected messages, not an excerpt, and the same for C++ and Python. An
    // empty string therefore demands a run without a single warning.
    std::string err;
    // Each entry is searched for together with a newline, so it must reach the end of a line of
    // the output. Its start is not anchored, and the leading spaces count only because they are
    // written in the entry.
    std::vector<std::string> cpp;    // lines of the header
    std::vector<std::string> python; // lines of the module
    // Compared as a whole with the output of the program built from the header, once for each
    // language version. The Python run is not compared with it.
    std::string printed;             // what the C++ program prints
    bool pythonRuns = true;          // else only parsed and imported
};

std::string form(const std::string &rootClass, const std::string &content, const std::string &rootName = "Form")
{
    return "<ui version=\"4.0\">\n<class>Form</class>\n<widget class=\"" + rootClass + "\" name=\"" + rootName + "\">\n"
        + content + "</widget>\n</ui>\n";
}

// Runs each form through formgen twice, first for C++ and then for Python, and checks status,
// messages and selected lines. After that the C++ output is built and run, and the Python output
// is handed to the binding, as far as the tools are installed. The checks are expectations, not
// assertions, so one bad form does not hide the results of the others.
TEST(FormgenFaults, RealForms)
{
    // A number is read in the type of its element before it is written. The float 1e39 lies beyond
    // the float range and becomes infinity, and the float 3.4028235e38, widened to double, prints
    // as 3.4028234663852886e+38. The least int is written in C++ as (-2147483647 - 1), because
    // -2147483648 there is a minus applied to 2147483648, which does not fit an int; Python takes
    // it as it stands. Rows that need a missing form class or a root widget without a class spell
    // out the whole document instead of calling form().
    const FaultCase cases[] = {
        { "wizard page ids are scoped for Python", "ZvWizard",
          form("ZvWizard", "<widget class=\"ZvWizardPage\" name=\"intro\"><attribute name=\"pageId\">"
                           "<string notr=\"true\">SetupWizard::Page_Intro</string></attribute></widget>\n"
                           "<widget class=\"ZvWizardPage\" name=\"done\"/>\n"),
          0, "", { "        Form->setPage(SetupWizard::Page_Intro, intro);" },
          { "        Form.setPage(SetupWizard.Page_Intro, self.intro)" },
          "object [Form]\nobject [intro]\npage [3]\nobject [done]\npage\n",
          // The ids' class is the application's, which the module cannot know.
          false },
        { "generated names are reserved", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvLabel\" name=\"setupUi\"/><widget class=\"ZvLabel\" name=\"retranslateUi\"/>"
                           "<widget class=\"ZvLabel\" name=\"NULL\"/><widget class=\"ZvLabel\" name=\"Ui_Form\"/>\n",
               "self"),
          0, "", { "    ZvLabel *setupUi_;", "    ZvLabel *retranslateUi_;", "    ZvLabel *NULL_;", "    ZvLabel *Ui_Form_;" },
          { "    def setupUi(self, self_):", "        self.setupUi_ = ZvLabel(self_)", "        self.Ui_Form_ = ZvLabel(self_)" },
          "object [self_]\nobject [setupUi_]\nobject [retranslateUi_]\nobject [NULL_]\nobject [Ui_Form_]\n" },
        { "a split Python literal keeps its statement", "ZvWidget",
          form("ZvWidget", "<property name=\"windowIcon\"><iconset theme=\"first&#10;second\"><normaloff>n.png</normaloff>"
                           "</iconset></property>\n"),
          0, "", {}, { "        iconThemeName = (u\"first\\n\"", "\"second\")" },
          "object [Form]\ntheme [first\nsecond]\nfile [n.png]\n" },
        { "numbers keep their values", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvDoubleSpinBox\" name=\"spin\"><property name=\"maximum\"><double>inf</double>"
                           "</property><property name=\"minimum\"><double>-inf</double></property>"
                           "<property name=\"value\"><double>1e-300</double></property>"
                           "<property name=\"singleStep\"><float>1e39</float></property></widget>\n"
                           "<widget class=\"ZvLabel\" name=\"label\"><property name=\"extent\"><sizef><width>nan</width>"
                           "<height>inf</height></sizef></property></widget>\n"),
          0, "", { "#include <limits>", "        spin->setMaximum(std::numeric_limits<double>::infinity());",
                   "        spin->setMinimum(-std::numeric_limits<double>::infinity());",
                   "        spin->setSingleStep(std::numeric_limits<float>::infinity());" },
          { "        self.spin.setMaximum(float(\"inf\"))", "        self.spin.setMinimum(float(\"-inf\"))",
            "        self.label.setExtent(ZvSizeF(float(\"nan\"), float(\"inf\")))" },
          "object [Form]\nobject [spin]\nmaximum [inf]\nminimum [-inf]\nvalue [1e-300]\nstep [inf]\n"
          "object [label]\nsizef [nan] [inf]\n" },
        { "a database connection's variable clashes with no object", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvLabel\" name=\"salesConnection\"><property name=\"database\"><stringlist>"
                           "<string>sales</string><string>orders</string></stringlist></property></widget>\n"),
          0, "", { "    ZvSqlDatabase salesConnection1;", "    ZvLabel *salesConnection;",
                   "        salesConnection1 = ZvSqlDatabase::database(\"sales\");" },
          { "        salesConnection1 = ZvSqlDatabase.database(u\"sales\")" },
          "database [sales]\nobject [Form]\nobject [salesConnection]\n",
          // The connection's class is in none of the modules the module imports.
          false },
        { "a database connection's variable clashes with no form", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvLabel\" name=\"label\"><property name=\"database\"><stringlist>"
                           "<string>sales</string><string>orders</string></stringlist></property></widget>\n",
               "salesConnection"),
          0, "", { "    void setupUi(ZvWidget *salesConnection)", "        salesConnection1 = ZvSqlDatabase::database(\"sales\");" },
          { "        salesConnection1 = ZvSqlDatabase.database(u\"sales\")" },
          "database [sales]\nobject [salesConnection]\nobject [label]\n", false },
        { "numbers at their limits keep their values", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvDoubleSpinBox\" name=\"spin\"><property name=\"maximum\"><float>3.4028235e38"
                           "</float></property><property name=\"minimum\"><float>-3.4028235e38</float></property>"
                           "<property name=\"value\"><double>-0.0</double></property>"
                           "<property name=\"singleStep\"><float>-0</float></property></widget>\n"
                           "<widget class=\"ZvLabel\" name=\"label\"><property name=\"extent\"><sizef><width>123456789.5"
                           "</width><height>-0.0</height></sizef></property>"
                           "<property name=\"least\" stdset=\"0\"><number>-2147483648</number></property>"
                           "<property name=\"longLeast\" stdset=\"0\"><longlong>-9223372036854775808</longlong></property>"
                           "<property name=\"most\" stdset=\"0\"><ulonglong>18446744073709551615</ulonglong></property>"
                           "</widget>\n"),
          0, "", { "        spin->setMaximum(340282346638528859811704183484516925440.00000000);",
                   "        label->setExtent(ZvSizeF(123456789.5, -0.0));",
                   "        label->setProperty(\"least\", ZvVariant((-2147483647 - 1)));" },
          { "        self.spin.setMinimum(-340282346638528859811704183484516925440.00000000)",
            "        self.spin.setValue(-0.000000000000000)", "        self.label.setExtent(ZvSizeF(123456789.5, -0.0))",
            "        self.label.setProperty(\"least\", -2147483648)",
            "        self.label.setProperty(\"longLeast\", -9223372036854775808)" },
          "object [Form]\nobject [spin]\nmaximum [3.4028234663852886e+38]\nminimum [-3.4028234663852886e+38]\n"
          "value [-0]\nstep [-0]\nobject [label]\nsizef [123456789.5] [-0]\nproperty [least] [int -2147483648]\n"
          "property [longLeast] [longlong -9223372036854775808]\nproperty [most] [ulonglong 18446744073709551615]\n" },
        { "unreadable numbers are reported", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvLabel\" name=\"label\">\n"
                           "<property name=\"a\" stdset=\"0\"><number>12abc</number></property>\n"
                           "<property name=\"b\" stdset=\"0\"><number>99999999999999999999</number></property>\n"
                           "<property name=\"c\" stdset=\"0\"><bool>maybe</bool></property>\n"
                           "<property name=\"d\" stdset=\"0\"><double>1.5.2</double></property>\n"
                           "</widget>\n<layout class=\"ZvVBoxLayout\" name=\"box\">\n"
                           "<item row=\"x\" column=\"1\"><spacer name=\"gap\"/></item></layout>\n"),
          0, "form.ui:5: Warning: Invalid number '12abc', read as 0.\n"
             "form.ui:6: Warning: Invalid number '99999999999999999999', read as 0.\n"
             "form.ui:7: Warning: Invalid bool 'maybe', read as false.\n"
             "form.ui:8: Warning: Invalid double '1.5.2', read as 0.\n"
             "form.ui:11: Warning: Invalid row 'x', read as 0.\n",
          {}, {},
          "object [Form]\nobject [label]\nproperty [a] [int 0]\nproperty [b] [int 0]\nproperty [c] [bool false]\n"
          "property [d] [double 0]\nobject [box]\nitem\n" },
        { "a gradient keeps its numbers", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvLabel\" name=\"label\"><property name=\"backdrop\"><brush "
                           "brushstyle=\"LinearGradientPattern\"><gradient type=\"LinearGradient\" spread=\"PadSpread\" "
                           "startx=\"0.123456789\" starty=\"-0.0\" endx=\"1e-7\" endy=\"inf\"><gradientstop "
                           "position=\"0.3333333333\"><color alpha=\"255\"><red>1</red><green>2</green><blue>3</blue>"
                           "</color></gradientstop></gradient></brush></property></widget>\n"),
          0, "", { "#include <limits>",
                   "        ZvLinearGradient gradient(0.123456789, -0.0, 1e-07, std::numeric_limits<double>::infinity());",
                   "        gradient.setColorAt(0.3333333333, ZvColor(1, 2, 3, 255));" },
          { "        gradient = ZvLinearGradient(0.123456789, -0.0, 1e-07, float(\"inf\"))" },
          "object [Form]\nobject [label]\nlinear [0.123456789] [-0] [9.9999999999999995e-08] [inf]\nstop [0.33333333329999998]\n" },
        { "unreadable numbers of every record are reported", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvLabel\" name=\"label\">\n"
                           "<property name=\"extent\"><sizef><width>abc</width><height>2</height></sizef></property>\n"
                           "<property name=\"backdrop\"><brush brushstyle=\"SolidPattern\"><color alpha=\"x\"><red>1</red>"
                           "<green>2.5</green><blue>3</blue></color></brush></property>\n"
                           "<property name=\"most\" stdset=\"0\"><ulonglong>-1</ulonglong></property>\n</widget>\n"),
          0, "form.ui:5: Warning: Invalid width 'abc', read as 0.\nform.ui:6: Warning: Invalid alpha 'x', read as 0.\n"
             "form.ui:6: Warning: Invalid green '2.5', read as 0.\nform.ui:7: Warning: Invalid ulonglong '-1', read as 0.\n",
          { "        label->setExtent(ZvSizeF(0, 2));", "        ZvBrush brush(ZvColor(1, 0, 3, 0));" }, {},
          "object [Form]\nobject [label]\nsizef [0] [2]\nproperty [most] [ulonglong 0]\n" },
        { "an unknown gradient leaves its brush out", "ZvWidget",
          form("ZvWidget", "<widget class=\"ZvLabel\" name=\"label\"><property name=\"backdrop\"><brush "
                           "brushstyle=\"LinearGradientPattern\"><gradient type=\"Bogus\" spread=\"PadSpread\"/></brush>"
                           "</property></widget>\n"),
          0, "form.ui: Warning: Unknown gradient type 'Bogus', the brush is left out.\n", {}, {},
          "object [Form]\nobject [label]\n" },
        { "box layouts align widgets only", "ZvWidget",
          form("ZvWidget", "<layout class=\"ZvVBoxLayout\" name=\"box\"><item alignment=\"Vela::AlignTop\">"
                           "<widget class=\"ZvLabel\" name=\"label\"/></item><item alignment=\"Vela::AlignTop\">"
                           "<spacer name=\"gap\"/></item><item alignment=\"Vela::AlignLeft|Vela::AlignTop\">"
                           "<layout class=\"ZvHBoxLayout\" name=\"row\"/></item></layout>\n"),
          0, "", { "        box->addWidget(label, 0, Vela::AlignTop);", "        box->addItem(gap);", "        box->addLayout(row);" },
          { "        self.box.addItem(self.gap)", "        self.box.addLayout(self.row)" },
          "object [Form]\nobject [box]\nobject [label]\nwidget [0] [32]\nitem\nobject [row]\nlayout [0]\n" },
        { "a form without a class", "ZvWidget",
          "<ui version=\"4.0\">\n\n<widget class=\"ZvWidget\" name=\"Form\"/>\n</ui>\n", 1,
          "form.ui:1: Error: The form names no class.\nFile 'form.ui' is not valid\n", {}, {}, "" },
        { "a widget without a class", "ZvWidget", form("ZvWidget", "<widget name=\"child\"/>\n"), 1,
          "form.ui:4: Error: A widget names no class.\nFile 'form.ui' is not valid\n", {}, {}, "" },
        { "a widget in a layout with an empty class", "ZvWidget",
          form("ZvWidget", "<layout class=\"ZvVBoxLayout\">\n<item>\n<widget class=\"\"/></item></layout>\n"), 1,
          "form.ui:6: Error: A widget names no class.\nFile 'form.ui' is not valid\n", {}, {}, "" },
        { "a layout without a class", "ZvWidget",
          form("ZvWidget", "<layout name=\"lay\"><item><widget class=\"ZvLabel\" name=\"x\"/></item></layout>\n"), 1,
          "form.ui:4: Error: A layout names no class.\nFile 'form.ui' is not valid\n", {}, {}, "" },
        { "a nested layout without a class", "ZvWidget",
          form("ZvWidget", "<layout class=\"ZvVBoxLayout\" name=\"box\">\n<item>\n<layout class=\"\"><item>"
                           "<widget class=\"ZvLabel\" name=\"x\"/></item></layout></item></layout>\n"), 1,
          "form.ui:6: Error: A layout names no class.\nFile 'form.ui' is not valid\n", {}, {}, "" },
        { "the theme name's local clashes with no child", "ZvWidget",
          form("ZvWidget", "<property name=\"windowIcon\"><iconset theme=\"app\"><normaloff>n.png</normaloff></iconset>"
                           "</property>\n<widget class=\"ZvLabel\" name=\"iconThemeName\"/>\n"),
          0, "", { "        ZvString iconThemeName1 = ZvString::fromUtf8(\"app\");", "    ZvLabel *iconThemeName;" },
          { "        iconThemeName1 = u\"app\"" }, "object [Form]\ntheme [app]\nfile [n.png]\nobject [iconThemeName]\n" },
        { "the theme name's local clashes with no form", "ZvWidget",
          form("ZvWidget", "<property name=\"windowIcon\"><iconset theme=\"app\"><normaloff>n.png</normaloff></iconset>"
                           "</property>\n", "iconThemeName"),
          0, "", { "        ZvString iconThemeName1 = ZvString::fromUtf8(\"app\");" },
          { "        iconThemeName1 = u\"app\"", "        if ZvIcon.hasThemeIcon(iconThemeName1):" },
          "object [iconThemeName]\ntheme [app]\nfile [n.png]\n" },
        { "a top-level widget without a class", "ZvWidget",
          "<ui version=\"4.0\"><class>Form</class>\n<widget name=\"Form\"/>\n</ui>\n", 1,
          "form.ui:2: Error: A widget names no class.\nFile 'form.ui' is not valid\n", {}, {}, "" },
    };
    // Looked up once, as each lookup starts a shell. Without a tool its build or run step is left
    // out silently, while status, messages and expected lines are still checked.
    const bool cxx = haveProgram("g++");
    const bool python = haveProgram("python3");
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so no output of an earlier form can satisfy the check for the
        // output file. Both language runs share it, which works because their output names differ.
        ScratchDir dir;
        // The name is part of the expected messages, such as "form.ui:5: Warning: ...". formgen is
        // started inside the scratch directory with this bare name, so no path appears in them.
        dir.write("form.ui", c.form);
        dir.write("classes.txt", classList());
        // main.cpp includes typedstandins.h and g++ searches the scratch directory through "-I.",
        // so this has to happen before the build.
        typedstandins::write(dir.path);
        for (const bool toPython : { false, true }) {
            SCOPED_TRACE(toPython ? "Python" : "C++");
            const std::string output = toPython ? "form.py" : "ui_form.h";
            // C++ needs no option, being what formgen writes when none is given. For Python the
            // list becomes: -g python -o form.py form.ui.
            std::vector<std::string> arguments = { "-o", output, "form.ui" };
            if (toPython)
                arguments.insert(arguments.begin(), { "-g", "python" });
            const toolrun::Result result = toolrun::run(program, arguments, dir.path);
            EXPECT_EQ(result.status, c.status);
            EXPECT_EQ(result.err, c.err);
            // Ties the file to the expected status in both directions: a form that is accepted
            // must leave an output, and one that is refused must leave none.
            EXPECT_EQ(dir.has(output), c.status == 0);
            // A refused form has no code to examine. The loop still goes on to the other language,
            // so the refusal is checked for both.
            if (c.status != 0)
                continue;
            const std::string code = dir.read(output);
            // The newline guards against a match on a longer line: "box->addItem(gap);" is not
            // found if more follows the semicolon. Both vectors are members of the same constant
            // case, so the choice between them copies nothing.
            for (const std::string &line : toPython ? c.python : c.cpp)
                EXPECT_NE(code.find(line + "\n"), std::string::npos) << line << "\nin\n" << code;
            if (toPython && python) {
                // The option has to precede the two file names. It is given for modules that name
                // a class the binding cannot supply, such as SetupWizard, where running setupUi
                // would fail for a reason that has nothing to do with formgen. The paths stand in
                // single quotes, so they may hold spaces but no single quote.
                const std::string command = "cd '" + dir.path + "' && python3 '" + sourceDir + "/fake_binding.py' "
                    + (c.pythonRuns ? "" : "--import-only ") + "classes.txt form.py > run.txt 2>&1";
                // Here the exit status alone decides. What the binding printed, errors included,
                // sits in run.txt and is shown when the run fails.
                EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("run.txt") << code;
            }
            if (!toPython && cxx) {
                dir.write("main.cpp", std::string("#include \"typedstandins.h\"\n"
                                                  "class SetupWizard : public ZvWizard { public: enum { Page_Intro = 3 }; };\n"
                                                  "#include \"ui_form.h\"\nint main()\n{\n    ")
                                          + c.rootClass + " top;\n    Ui::Form form;\n    form.setupUi(&top);\n}\n");
                // The same header must build and behave alike under both versions, so the expected
                // output is the same for each. The second build replaces the first program.
                for (const char *mode : { "-std=c++11", "-std=c++17" }) {
                    SCOPED_TRACE(mode);
                    // With -Werror any warning the generated header draws fails the case, apart
                    // from those on unused names, which -Wno-unused turns off. The program is
                    // started only after a successful build, and its exit status then becomes that
                    // of the whole command.
                    const std::string build = "cd '" + dir.path + "' && g++ " + mode
                        + " -Wall -Wno-unused -Werror -I. -o form main.cpp 2> build.txt && ./form > run.txt";
                    EXPECT_EQ(std::system(build.c_str()), 0) << dir.read("build.txt") << code;
                    EXPECT_EQ(dir.read("run.txt"), c.printed);
                }
            }
        }
    }
}

} // namespace
