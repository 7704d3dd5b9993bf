// The writers of the generated file in process: the include block, the C++
// class declaration, the Python imports and class line, and the frame of the
// setup and retranslate functions, each from small forms.
#include "driver.h"
#include "formcompiler.h"
#include "language.h"

#include "io/zvbuffer.h"
#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What one in-process run leaves behind. ok stays false unless the compiler reports success, and
// err holds the warnings as well as the errors, so a run can succeed with err filled.
struct Compiled
{
    bool ok = false;
    std::string code;
    std::string err;
};

// Compiles the form into a string; prepare may change the options first.
Compiled compile(const std::string &form, TargetLanguage target = TargetLanguage::Cpp,
                 const std::function<void(CompilerOptions &)> &prepare = {})
{
    // The target language is held outside the driver, for the whole process. It is set before the
    // driver and the compiler are built and goes back to C++ at the end, so a Python run leaves no
    // trace for whatever comes next.
    language::setTargetLanguage(target);
    ZvBuffer input;
    input.setData(ZvByteArray(form.data(), int(form.size())));
    input.open(ZvIODevice::ReadOnly);
    Driver driver;
    // No file of this name is read, as the form comes from the buffer. The name still matters: it
    // starts the warnings the tests compare, as in "form.ui: Warning: ...". Errors about invalid
    // names start with "formgen:" instead.
    driver.options.inputFile = ZvString::fromLatin1("form.ui");
    driver.options.headerProtection = false;
    // Runs after the defaults above, so a test can override them too. An empty std::function
    // throws when called, hence the condition.
    if (prepare)
        prepare(driver.options);
    // Declared outside the inner block because the stream writes into it by address: the string
    // must outlive the stream and still be there when the result is filled.
    ZvString code;
    Compiled result;
    // gtest allows one stderr capture at a time, and it has to be ended by the matching get call
    // before the next compile. No early return may come between the two.
    testing::internal::CaptureStderr();
    {
        ZvTextStream stream(&code, ZvIODevice::WriteOnly);
        driver.output = &stream;
        FormCompiler compiler(&driver);
        result.ok = compiler.compileDevice(&input);
        // The stream may hold text back; without the flush the string could lack the end of the
        // code.
        stream.flush();
        // The driver lives longer than the stream, so it must not keep a pointer to it past this
        // block.
        driver.output = driver.stdoutStream;
    }
    result.err = testing::internal::GetCapturedStderr();
    result.code = code.toUtf8().constData();
    language::setTargetLanguage(TargetLanguage::Cpp);
    return result;
}

// Content is raw XML and may hold several elements in a row, such as the top widget followed by
// customwidgets, includes or connections. The class name may be qualified, as in ns1::ns2::Dialog.
std::string form(const std::string &content, const std::string &cls = "Form")
{
    return "<ui version=\"4.0\"><class>" + cls + "</class>" + content + "</ui>";
}

// The lines between the banner and the class: the include block.
std::string includeBlock(const std::string &code)
{
    const size_t start = code.find("#include");
    if (start == std::string::npos)
        return std::string();
    // The blank line ends the block. find gives the place of the first of its two newlines, and
    // the + 1 keeps that newline: if the code were "#include <x.h>" and a blank line, the block
    // would start at 0, the pair at 14, and 15 characters would be returned.
    return code.substr(start, code.find("\n\n", start) + 1 - start);
}

struct IncludeCase
{
    const char *what;
    std::string content;
    std::string includes;
    // False stands for the -n option: a class of unknown origin then gets no include, while
    // ZvVariant and ZvApplication stay.
    bool implicitIncludes;
    // A name given here is written with angle brackets after the class includes.
    std::string includeFile;
};

// Angle-bracket lines sort by character code, capitals before small letters, which is why
// VelaWidgets comes before a.h; quoted lines follow. What a class adds can depend on its
// surroundings: ZvLayout is included for a lone ZvToolBox but not for one inside a layout.
TEST(FormgenIncludes, Table)
{
    // These two lines come out for each C++ form in the table, whatever it holds. The row of
    // property kinds can't use the constant, because other includes sort between the two.
    const std::string base = "#include <VelaCore/ZvVariant>\n#include <VelaWidgets/ZvApplication>\n";
    // The location attribute is read differently in two places. On a custom header, Global gives
    // angle brackets and an absent value quotes; in the include list an absent value gives angle
    // brackets, and Global, with its capital, gives quotes. A header guessed from a class name,
    // such as mydial.h for MyDial, is dropped when the list has a file of the same base name, and
    // no guess is made for a custom class declared without a header.
    const IncludeCase cases[] = {
        { "the example", "<widget class=\"ZvWidget\" name=\"Form\"><layout class=\"ZvVBoxLayout\"><item>"
                         "<widget class=\"ZvPushButton\"/></item></layout></widget>",
          base + "#include <VelaWidgets/ZvPushButton>\n#include <VelaWidgets/ZvVBoxLayout>\n#include <VelaWidgets/ZvWidget>\n", true, "" },
        { "an unknown class", "<widget class=\"MyDial\"/>", base + "#include <mydial.h>\n", true, "" },
        { "an unknown class with -n", "<widget class=\"MyDial\"/>", base, false, "" },
        { "a base name already included", "<widget class=\"MyDial\"/><includes><include location=\"local\">x/MyDial.hpp</include></includes>",
          base + "#include \"x/MyDial.hpp\"\n", true, "" },
        { "a namespaced unknown class", "<widget class=\"ns::MyWidget\"/>", base + "#include <mywidget.h>\n", true, "" },
        { "a framework class declared as custom",
          "<widget class=\"ZvLabel\"/><customwidgets><customwidget><class>ZvLabel</class><header>mine.h</header></customwidget></customwidgets>",
          base + "#include <VelaWidgets/ZvLabel>\n", true, "" },
        { "custom header locations",
          "<widget class=\"A\"><widget class=\"B\"/><widget class=\"C\"/></widget><customwidgets>"
          "<customwidget><class>A</class><header location=\"Global\">a.h</header></customwidget>"
          "<customwidget><class>B</class><header>b.h</header></customwidget>"
          "<customwidget><class>C</class></customwidget></customwidgets>",
          "#include <VelaCore/ZvVariant>\n#include <VelaWidgets/ZvApplication>\n#include <a.h>\n#include \"b.h\"\n", true, "" },
        { "include locations", "<widget class=\"ZvWidget\"/><includes><include location=\"Global\">l.h</include>"
                               "<include>g.h</include><include location=\"global\">h.h</include></includes>",
          base + "#include <VelaWidgets/ZvWidget>\n#include <g.h>\n#include <h.h>\n#include \"l.h\"\n", true, "" },
        { "a framework header in the include list", "<widget class=\"ZvFrame\"/><includes><include>zvframe.h</include>"
                                                    "<include location=\"local\">zvframe.h</include></includes>",
          base + "#include <VelaWidgets/ZvFrame>\n#include <VelaWidgets/ZvFrame>\n#include \"VelaWidgets/ZvFrame\"\n", true, "" },
        { "a shared header", "<widget class=\"ZvWidget\"/><includes><include>zvboxlayout.h</include></includes>",
          // sorted by the entry's own text, zvboxlayout.h, after the class includes
          base + "#include <VelaWidgets/ZvWidget>\n#include <VelaWidgets/ZvVBoxLayout>\n", true, "" },
        { "Line and the item views", "<widget class=\"Line\"><widget class=\"ZvTreeWidget\"/></widget>",
          base + "#include <VelaWidgets/ZvFrame>\n#include <VelaWidgets/ZvHeaderView>\n#include <VelaWidgets/ZvTreeWidget>\n", true, "" },
        { "a tool box before any layout", "<widget class=\"ZvToolBox\"/>",
          base + "#include <VelaWidgets/ZvLayout>\n#include <VelaWidgets/ZvToolBox>\n", true, "" },
        { "a tool box after a layout",
          "<widget class=\"ZvWidget\"><layout class=\"ZvVBoxLayout\"><item><widget class=\"ZvToolBox\"/></item></layout></widget>",
          base + "#include <VelaWidgets/ZvToolBox>\n#include <VelaWidgets/ZvVBoxLayout>\n#include <VelaWidgets/ZvWidget>\n", true, "" },
        { "the include option", "<widget class=\"ZvWidget\"/>",
          "#include <VelaCore/ZvVariant>\n#include <VelaWidgets/ZvApplication>\n#include <VelaWidgets/ZvWidget>\n#include <local.h>\n",
          true, "local.h" },
        { "blank and repeated includes", "<widget class=\"ZvWidget\"/><includes><include> </include><include>x.h</include>"
                                         "<include>x.h</include></includes>",
          base + "#include <VelaWidgets/ZvWidget>\n#include <x.h>\n", true, "" },
        { "property kinds, actions and spacers",
          "<widget class=\"ZvWidget\"><property name=\"d\"><date/></property><property name=\"l\"><locale/></property>"
          "<property name=\"i\"><iconset/></property><action/><layout class=\"ZvVBoxLayout\"><item><spacer/></item></layout></widget>"
          "<buttongroups><buttongroup name=\"g\"/></buttongroups>",
          "#include <VelaCore/ZvDate>\n#include <VelaCore/ZvLocale>\n#include <VelaCore/ZvVariant>\n#include <VelaGui/ZvIcon>\n"
          "#include <VelaWidgets/ZvAction>\n#include <VelaWidgets/ZvApplication>\n#include <VelaWidgets/ZvButtonGroup>\n"
          "#include <VelaWidgets/ZvSpacerItem>\n#include <VelaWidgets/ZvVBoxLayout>\n#include <VelaWidgets/ZvWidget>\n", true, "" },
        // A palette's numbers are written through the limits from any group.
        { "a NaN in a palette's disabled group",
          "<widget class=\"ZvWidget\"><property name=\"palette\"><palette><active><colorrole role=\"Window\"><brush>"
          "<color><red>1</red></color></brush></colorrole></active><disabled><colorrole role=\"Text\"/><colorrole role=\"Base\">"
          "<brush brushstyle=\"LinearGradientPattern\"><gradient type=\"LinearGradient\" spread=\"PadSpread\"><gradientstop "
          "position=\"nan\"><color><red>1</red></color></gradientstop></gradient></brush></colorrole></disabled></palette>"
          "</property></widget>",
          base + "#include <VelaWidgets/ZvWidget>\n#include <limits>\n", true, "" },
        { "finite numbers in a palette",
          "<widget class=\"ZvWidget\"><property name=\"palette\"><palette><inactive><colorrole role=\"Base\">"
          "<brush brushstyle=\"RadialGradientPattern\"><gradient type=\"RadialGradient\" spread=\"PadSpread\" radius=\"2\">"
          "<gradientstop position=\"0.5\"><color><red>1</red></color></gradientstop></gradient></brush></colorrole></inactive>"
          "</palette></property></widget>",
          base + "#include <VelaWidgets/ZvWidget>\n", true, "" },
    };
    for (const IncludeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = compile(form(c.content), TargetLanguage::Cpp, [&](CompilerOptions &options) {
            options.implicitIncludes = c.implicitIncludes;
            options.includeFile = ZvString::fromLatin1(c.includeFile.c_str());
        });
        // Ends the whole test, not only this row; the compare below uses EXPECT, so one wrong
        // block doesn't hide the rows after it.
        ASSERT_TRUE(compiled.ok) << compiled.err;
        EXPECT_EQ(includeBlock(compiled.code), c.includes);
    }
}

// The code from "class" up to the setup function, and from the end of the
// class on.
std::string declarationHead(const std::string &code)
{
    // The macro line is preferred, because a class in zvformcraft_internal has both and the macro
    // comes first. Without it the first opened namespace is the start, as for ns1::ns2. A class in
    // the global namespace has neither ahead of it, so that case is tested by direct searches
    // instead.
    const size_t start = code.find("VELA_BEGIN_NAMESPACE") != std::string::npos ? code.find("VELA_BEGIN_NAMESPACE")
                                                                                 : code.find("namespace ");
    return code.substr(start, code.find("    void setupUi") - start);
}

std::string declarationTail(const std::string &code)
{
    // The first "};" followed by a blank line ends the Ui_ class; the short class inside namespace
    // Ui ends in "{};" without one. The 4 skips the brace, the semicolon and both newlines.
    return code.substr(code.find("};\n\n") + 4);
}

TEST(FormgenDeclaration, ClassHeadMembersAndNamespaces)
{
    // The members follow the order of the form, a layout before the widgets in it, and the top
    // widget isn't among them because setupUi receives it.
    const Compiled plain = compile(form(
        "<widget class=\"ZvDialog\" name=\"Dialog\"><layout class=\"ZvVBoxLayout\" name=\"verticalLayout\"><item>"
        "<widget class=\"ZvPushButton\" name=\"okButton\"/></item></layout></widget>", "Dialog"));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(declarationHead(plain.code), "VELA_BEGIN_NAMESPACE\n\nclass Ui_Dialog\n{\npublic:\n"
                                           "    ZvVBoxLayout *verticalLayout;\n    ZvPushButton *okButton;\n\n");
    EXPECT_EQ(declarationTail(plain.code),
              "namespace Ui {\n    class Dialog: public Ui_Dialog {};\n} // namespace Ui\n\nVELA_END_NAMESPACE\n\n");

    // An object without a name is named after its class, without the Zv and with a small first
    // letter: ZvGridLayout becomes gridLayout. Line is declared as ZvFrame. The postfix and the
    // export macro go on both the Ui_ class and the one in namespace Ui.
    const Compiled nested = compile(form("<exportmacro>MYLIB_EXPORT</exportmacro><widget class=\"ZvDialog\">"
                                         "<widget class=\"ZvWidget\"/><widget class=\"Line\" name=\"line\"/><layout class=\"ZvGridLayout\"/></widget>"
                                         "<buttongroups><buttongroup name=\"group\"/></buttongroups>",
                                         "ns1::ns2::Dialog"),
                                    TargetLanguage::Cpp, [](CompilerOptions &o) { o.postfix = ZvString::fromLatin1("X"); });
    ASSERT_TRUE(nested.ok) << nested.err;
    // A qualified class takes its own namespaces in place of the VELA macros. They are closed
    // after the class, innermost first, and opened again around namespace Ui.
    EXPECT_EQ(declarationHead(nested.code), "namespace ns1 {\nnamespace ns2 {\n\nclass MYLIB_EXPORT Ui_DialogX\n{\npublic:\n"
                                            "    ZvWidget *widget;\n    ZvFrame *line;\n    ZvGridLayout *gridLayout;\n"
                                            "    ZvButtonGroup *group;\n\n");
    EXPECT_EQ(declarationTail(nested.code),
              "} // namespace ns2\n} // namespace ns1\n\n"
              "namespace ns1 {\nnamespace ns2 {\nnamespace Ui {\n    class MYLIB_EXPORT DialogX: public Ui_DialogX {};\n"
              "} // namespace Ui\n} // namespace ns2\n} // namespace ns1\n\n");

    // The leading :: asks for the global namespace, so the VELA macros must be absent altogether.
    // With no children the blank line after "public:" still stands.
    const Compiled global = compile(form("<widget class=\"ZvDialog\"/>", "::Dialog"));
    ASSERT_TRUE(global.ok) << global.err;
    EXPECT_EQ(global.code.find("VELA_BEGIN_NAMESPACE"), std::string::npos);
    EXPECT_NE(global.code.find("\n\nclass Ui_Dialog\n{\npublic:\n\n"), std::string::npos);

    // This namespace is an exception among qualified names: it is opened inside the VELA macros,
    // not instead of them.
    const Compiled internal = compile(form("<widget class=\"ZvDialog\"/>", "zvformcraft_internal::Dialog"));
    EXPECT_NE(internal.code.find("VELA_BEGIN_NAMESPACE\n\nnamespace zvformcraft_internal {\n\nclass Ui_Dialog"),
              std::string::npos);
}

// The first string of each database property is the connection name. One table uses (default) and
// the other a named connection, so a single form shows both treatments.
const std::string databaseForm = form(
    "<widget class=\"ZvDialog\" name=\"Dialog\">"
    "<widget class=\"ZvTableView\"><property name=\"database\"><stringlist><string>(default)</string><string>t</string>"
    "<string>f</string></stringlist></property></widget>"
    "<widget class=\"ZvTableView\"><property name=\"database\"><stringlist><string>sales</string><string>t</string>"
    "<string>f</string></stringlist></property></widget></widget>");

TEST(FormgenDeclaration, DatabaseConnections)
{
    const Compiled cpp = compile(databaseForm);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    // The member is the connection's name with Connection added, so sales gives salesConnection,
    // and it is declared ahead of the widgets. The default connection gets no variable.
    EXPECT_NE(cpp.code.find("public:\n    ZvSqlDatabase salesConnection;\n    ZvTableView *tableView;"), std::string::npos);
    EXPECT_EQ(cpp.code.find("(default)Connection"), std::string::npos);
    // The expected text begins with an opening brace, so the connection must be the first thing in
    // its block, before any statement that creates a widget.
    EXPECT_NE(cpp.code.find("    {\n        salesConnection = ZvSqlDatabase::database(\"sales\");\n"), std::string::npos);
    const Compiled python = compile(databaseForm, TargetLanguage::Python);
    EXPECT_NE(python.code.find("        salesConnection = ZvSqlDatabase.database(u\"sales\")\n"), std::string::npos);
}

TEST(FormgenSetup, FrameOfTheTwoFunctions)
{
    const std::string root = "<widget class=\"ZvDialog\" name=\"Dialog\"/>";
    Compiled cpp = compile(form(root));
    // retranslateUi runs inside setupUi, and the connections by name come last, after the names
    // have been set. A name given by the caller is kept, because the form's own is written only
    // when the object has none. The (void) cast keeps the unused parameter from raising a warning.
    EXPECT_NE(cpp.code.find("    void setupUi(ZvDialog *Dialog)\n    {\n        if (Dialog->objectName().isEmpty())\n"
                            "            Dialog->setObjectName(ZvString::fromUtf8(\"Dialog\"));\n\n        retranslateUi(Dialog);\n\n"
                            "        ZvMetaObject::connectSlotsByName(Dialog);\n    } // setupUi\n\n"
                            "    void retranslateUi(ZvDialog *Dialog)\n    {\n        (void)Dialog;\n    } // retranslateUi\n\n};"),
              std::string::npos)
        << cpp.code;
    cpp = compile(form(root), TargetLanguage::Cpp, [](CompilerOptions &o) { o.autoConnection = false; });
    EXPECT_EQ(cpp.code.find("connectSlotsByName"), std::string::npos);
    // Without the attribute the connections are written, as the first check shows; each of these
    // values, even True with a capital, turns them off.
    for (const char *value : { "false", "True", "" }) {
        cpp = compile("<ui version=\"4.0\" connectslotsbyname=\"" + std::string(value) + "\"><class>F</class>" + root + "</ui>");
        EXPECT_EQ(cpp.code.find("connectSlotsByName"), std::string::npos) << value;
    }
    const Compiled python = compile(form(root), TargetLanguage::Python);
    // A Python function needs a body, so pass stands where C++ has the cast.
    EXPECT_NE(python.code.find("class Ui_Form(object):\n    def setupUi(self, Dialog):\n        if not Dialog.objectName():\n"
                               "            Dialog.setObjectName(u\"Dialog\")\n\n        self.retranslateUi(Dialog)\n\n"
                               "        ZvMetaObject.connectSlotsByName(Dialog)\n    # setupUi\n\n"
                               "    def retranslateUi(self, Dialog):\n        pass\n    # retranslateUi\n\n"),
              std::string::npos)
        << python.code;
}

TEST(FormgenPython, Imports)
{
    const std::string binding = "from PyStrand2.VelaCore import *  # type: ignore\nfrom PyStrand2.VelaGui import *  # type: ignore\n"
                                "from PyStrand2.VelaWidgets import *  # type: ignore\n\n";
    // The custom widgets cover the ways to a module. A plain header gives its base name and a path
    // becomes dotted, widgets/fancy.h giving widgets.fancy, while a framework directory alone is
    // the module. Extending ZvAxWidget, even through another custom class as SubAx does, leads to
    // VelaAxContainer and outweighs the header. Without a header the class is imported as its own
    // module. A namespaced or nameless class writes nothing. Of a resource only the file name
    // counts, and an empty entry is skipped.
    const Compiled compiled = compile(
        form("<widget class=\"ZvDialog\"/><customwidgets>"
             "<customwidget><class>MyWidget</class><header>mywidget.h</header></customwidget>"
             "<customwidget><class>MyChart</class><header>VelaCharts/mychart.h</header></customwidget>"
             "<customwidget><class>Ax</class><extends>ZvAxWidget</extends><header>ax.h</header></customwidget>"
             "<customwidget><class>SubAx</class><extends>Ax</extends></customwidget>"
             "<customwidget><class>Fancy</class><header>widgets/fancy.h</header></customwidget>"
             "<customwidget><class>Plain</class></customwidget>"
             "<customwidget><class>ns::Hidden</class><header>hidden.h</header></customwidget>"
             "<customwidget><header>VelaCharts/empty.h</header></customwidget>"
             "</customwidgets><resources><include location=\"images/icons.zvrc\"/><include/><include location=\"other.rc\"/>"
             "</resources>",
             "ns::Dialog"),
        TargetLanguage::Python);
    ASSERT_TRUE(compiled.ok) << compiled.err;
    // Cut from the first binding import to the class line, so the compare covers the blank lines
    // between the groups and would catch an import too many.
    const size_t start = compiled.code.find("from PyStrand2.VelaCore");
    EXPECT_EQ(compiled.code.substr(start, compiled.code.find("class Ui_") - start),
              binding
                  + "from mywidget import MyWidget\nfrom PyStrand2.VelaCharts import MyChart\n\n"
                    "from PyStrand2.VelaAxContainer import Ax\n\nfrom PyStrand2.VelaAxContainer import SubAx\n\n"
                    "from widgets.fancy import Fancy\nimport Plain\n\nimport icons_rc\nimport other.rc\n\n");
    EXPECT_NE(compiled.code.find("class Ui_ns_Dialog(object):\n"), std::string::npos);

    const Compiled relative = compile(form("<widget class=\"ZvDialog\"/><resources><include location=\"icons.zvrc\"/></resources>"),
                                      TargetLanguage::Python, [](CompilerOptions &o) { o.fromImports = true; });
    // Two blanks after "from" are what the writer emits; Python accepts them, and the text is
    // compared as written.
    EXPECT_NE(relative.code.find("\nfrom  . import icons_rc\n\n"), std::string::npos);
}

// A name is checked for the place it will be written to, which is why the same form may pass in
// one language and fail in the other. In C++ a > ends a name in angle brackets but is an ordinary
// character in quotes. In Python a module must be identifiers joined by dots, so my-widget fails
// and Vela.Charts passes.
TEST(FormgenTextCheck, NamesOfFilesAndPythonModules)
{
    struct Case
    {
        const char *content;
        TargetLanguage target;
        // Empty means the form must compile without a word on stderr.
        const char *message;
    };
    // For Python the message shows the module built from the name, not the name itself:
    // my-widget.h is reported as my-widget, and my-icons.zvrc as my-icons_rc.
    const Case cases[] = {
        { "<includes><include location=\"local\">a\"b.h</include></includes>", TargetLanguage::Cpp,
          "formgen: Invalid include 'a\"b.h'\n" },
        { "<includes><include>a&gt;b.h</include></includes>", TargetLanguage::Cpp, "formgen: Invalid include 'a>b.h'\n" },
        { "<includes><include location=\"local\">a&gt;b.h</include></includes>", TargetLanguage::Cpp, "" },
        { "<includes><include>a&#10;b.h</include></includes>", TargetLanguage::Cpp, "formgen: Invalid include 'a\nb.h'\n" },
        { "<customwidgets><customwidget><class>C</class><header>c\".h</header></customwidget></customwidgets>",
          TargetLanguage::Cpp, "formgen: Invalid header 'c\".h'\n" },
        { "<customwidgets><customwidget><class>C</class><header>my-widget.h</header></customwidget></customwidgets>",
          TargetLanguage::Python, "formgen: Invalid header 'my-widget'\n" },
        { "<customwidgets><customwidget><class>C</class><header>my-widget.h</header></customwidget></customwidgets>",
          TargetLanguage::Cpp, "" },
        { "<customwidgets><customwidget><class>C</class><header>VelaCharts;x/c.h</header></customwidget></customwidgets>",
          TargetLanguage::Python, "formgen: Invalid header 'VelaCharts;x'\n" },
        { "<customwidgets><customwidget><class>C</class><header>Vela.Charts/c.h</header></customwidget></customwidgets>",
          TargetLanguage::Python, "" },
        { "<customwidgets><customwidget><class>C</class><header>VelaCharts;x/c.h</header></customwidget></customwidgets>",
          TargetLanguage::Cpp, "" },
        { "<resources><include location=\"my-icons.zvrc\"/></resources>", TargetLanguage::Python,
          "formgen: Invalid resource 'my-icons_rc'\n" },
        { "<resources><include location=\"my-icons.zvrc\"/></resources>", TargetLanguage::Cpp, "" },
    };
    for (const Case &c : cases) {
        const Compiled compiled = compile(form("<widget class=\"ZvDialog\"/>" + std::string(c.content)), c.target);
        // The full text is compared, so an extra warning fails too. Success has to agree with it:
        // a failure without a message, or a message with success, is wrong for these rows.
        EXPECT_EQ(compiled.err, c.message) << c.content;
        EXPECT_EQ(compiled.ok, std::string(c.message).empty()) << c.content;
    }
}

} // namespace

namespace {

// The body of the setup or retranslate function of the compiled code.
std::string functionBody(const std::string &code, const char *name)
{
    // The Python writer is recognised by its own function keyword, so callers needn't pass the
    // language.
    const bool python = code.find("def setupUi") != std::string::npos;
    // The keyword in front tells the definition from the call of retranslateUi inside setupUi,
    // which would otherwise be found first.
    const std::string head = python ? std::string("def ") + name : std::string("void ") + name;
    const std::string end = python ? std::string("# ") + name : std::string("} // ") + name;
    const size_t start = code.find(head);
    if (start == std::string::npos)
        return std::string();
    // Starts on the line after the signature, so in C++ the body still holds the opening brace. A
    // function that isn't there gives an empty string, which makes a search for an expected text
    // fail without an exception.
    const size_t body = code.find('\n', start) + 1;
    return code.substr(body, code.find(end, body) - body);
}

// A dialog whose child "w" of the class carries the given properties.
std::string childForm(const std::string &cls, const std::string &properties, const std::string &extra = "")
{
    // The form class Dialog is also the context in the expected translate calls, and w is the
    // variable that the expected texts use.
    return form("<widget class=\"ZvDialog\" name=\"Dialog\"><widget class=\"" + cls + "\" name=\"w\">" + properties
                    + "</widget></widget>" + extra,
                "Dialog");
}

// One property list, compiled for both languages and looked up in four function bodies. An
// expected text may run over several lines; those after the first have to carry their indentation,
// which ties the statements to each other in order.
struct PropertyCase
{
    const char *what;
    std::string cls;
    std::string properties;
    // Texts each output holds (empty: not checked); absent must be in
    // neither function.
    std::string cppSetup, cppRetranslate, pythonSetup, pythonRetranslate, absent;
};

} // namespace

// Where a text lands depends on translation: a translatable one goes to retranslateUi, so it can
// be set again when the language changes, and one marked notr goes to setupUi. currentIndex is
// written after the retranslateUi call, out of the usual order.
TEST(FormgenProperties, Table)
{
    const std::string tip = "<property name=\"toolTip\"><string>Hint</string></property>";
    // Two spellings are easy to mix up: a bool given as True is false, while notr also counts as
    // TRUE. A float prints 8 decimals and a double 15. A margin number for the left side becomes
    // setContentsMargins with -1 for the other three. The orientation of a Line becomes a frame
    // shape, with a sunken shadow only if the form hasn't set one before it.
    const PropertyCase cases[] = {
        { "child geometry is a rectangle", "ZvLabel",
          "<property name=\"geometry\"><rect><x>1</x><y>2</y><width>3</width><height>4</height></rect></property>",
          "w->setGeometry(ZvRect(1, 2, 3, 4));\n", "", "self.w.setGeometry(ZvRect(1, 2, 3, 4))\n", "", "resize(" },
        { "only the exact text true is true", "ZvCheckBox", "<property name=\"checked\"><bool>True</bool></property>",
          "w->setChecked(false);\n", "", "self.w.setChecked(False)\n", "", "" },
        { "float and double digits", "ZvDoubleSpinBox",
          "<property name=\"singleStep\"><float>1.5</float></property><property name=\"value\"><double>1.5</double></property>",
          "w->setSingleStep(1.50000000);\n        w->setValue(1.500000000000000);\n", "",
          "self.w.setSingleStep(1.50000000)\n", "", "" },
        { "without stdset an enum goes through the variant", "ZvLabel",
          "<property name=\"focusPolicy\" stdset=\"0\"><enum>Vela::StrongFocus</enum></property>"
          "<property name=\"level\" stdset=\"0\"><number>2</number></property>",
          "w->setProperty(\"focusPolicy\", ZvVariant::fromValue(Vela::StrongFocus));\n"
          "        w->setProperty(\"level\", ZvVariant(2));\n",
          "", "self.w.setProperty(\"focusPolicy\", Vela.StrongFocus)\n        self.w.setProperty(\"level\", 2)\n", "", "" },
        { "an unscoped enum takes the class", "ZvLineEdit", "<property name=\"echoMode\"><enum>Password</enum></property>",
          "w->setEchoMode(ZvLineEdit::Password);\n", "", "self.w.setEchoMode(ZvLineEdit.Password)\n", "", "" },
        { "a cursor shape without stdset targets the viewport", "ZvTextEdit",
          "<property name=\"cursor\" stdset=\"0\"><cursorShape>IBeamCursor</cursorShape></property>",
          "w->viewport()->setProperty(\"cursor\", ZvVariant(ZvCursor(Vela::IBeamCursor)));\n", "",
          "self.w.viewport().setProperty(\"cursor\", ZvCursor(Vela.IBeamCursor))\n", "", "" },
        { "a numbered cursor is a shape in Python", "ZvLabel", "<property name=\"cursor\"><cursor>3</cursor></property>",
          "w->setCursor(ZvCursor(static_cast<Vela::CursorShape>(3)));\n", "",
          "self.w.setCursor(ZvCursor(Vela.CursorShape(3)))\n", "", "" },
        { "wide and unsigned integers are plain in Python", "ZvLabel",
          "<property name=\"big\"><longlong>-7</longlong></property><property name=\"count\"><UInt>5</UInt></property>"
          "<property name=\"huge\"><ULongLong>9</ULongLong></property>",
          "w->setBig(ZV_INT64_C(-7));\n        w->setCount(5u);\n        w->setHuge(ZV_UINT64_C(9));\n", "",
          "self.w.setBig(-7)\n        self.w.setCount(5)\n        self.w.setHuge(9)\n", "", "" },
        { "a translatable tool tip is guarded in the retranslate function", "ZvLabel", tip, "",
          "#if VELA_CONFIG(tooltip)\n        w->setToolTip(ZvCoreApplication::translate(\"Dialog\", \"Hint\", nullptr));\n"
          "#endif // VELA_CONFIG(tooltip)\n",
          "", "        self.w.setToolTip(ZvCoreApplication.translate(\"Dialog\", u\"Hint\", None))\n", "" },
        { "an untranslated tool tip is guarded in the setup function", "ZvLabel",
          "<property name=\"toolTip\"><string notr=\"TRUE\">Hint</string></property>",
          "#if VELA_CONFIG(tooltip)\n        w->setToolTip(ZvString::fromUtf8(\"Hint\"));\n#endif // VELA_CONFIG(tooltip)\n",
          "", "        self.w.setToolTip(u\"Hint\")\n", "", "translate(" },
        { "one side margin", "ZvWidget", "<property name=\"leftMargin\"><number>5</number></property>",
          "w->setContentsMargins(5, -1, -1, -1);\n", "", "self.w.setContentsMargins(5, -1, -1, -1)\n", "",
          "setLeftMargin" },
        { "a margin of another kind is ordinary", "ZvWidget", "<property name=\"leftMargin\"><string>5</string></property>",
          "", "w->setLeftMargin(", "", "", "setContentsMargins" },
        { "a vertical line is sunken unless a shadow came first", "Line",
          "<property name=\"orientation\"><enum>Vela::Vertical</enum></property>",
          "w->setFrameShape(ZvFrame::VLine);\n        w->setFrameShadow(ZvFrame::Sunken);\n", "",
          "self.w.setFrameShape(ZvFrame.VLine)\n        self.w.setFrameShadow(ZvFrame.Sunken)\n", "", "setOrientation" },
        { "a shadow first keeps the line's own", "Line",
          "<property name=\"frameShadow\"><enum>ZvFrame::Raised</enum></property>"
          "<property name=\"orientation\"><enum>Horizontal</enum></property>",
          "w->setFrameShadow(ZvFrame::Raised);\n        w->setFrameShape(ZvFrame::HLine);\n", "", "", "", "Sunken" },
        { "late properties", "ZvTabWidget", "<property name=\"currentIndex\"><number>2</number></property>",
          "retranslateUi(Dialog);\n\n        w->setCurrentIndex(2);\n", "", "", "", "" },
        { "an empty set and an unknown kind write nothing", "ZvLabel",
          "<property name=\"alignment\"><set></set></property><property name=\"odd\"/>", "", "", "", "",
          "setAlignment" },
        { "values of the small kinds", "ZvLabel",
          "<property name=\"at\"><point><x>1</x><y>2</y></point></property>"
          "<property name=\"when\"><datetime><hour>1</hour><minute>2</minute><second>3</second><year>2020</year>"
          "<month>4</month><day>5</day></datetime></property>"
          "<property name=\"letter\"><char><unicode>65</unicode></char></property>"
          "<property name=\"link\"><url><string>http://x/</string></url></property>"
          "<property name=\"size\"><sizef><width>1.25</width><height>2</height></sizef></property>"
          "<property name=\"items\"><stringlist notr=\"true\"><string>a</string><string>b</string></stringlist></property>",
          "w->setAt(ZvPoint(1, 2));\n        w->setWhen(ZvDateTime(ZvDate(2020, 4, 5), ZvTime(1, 2, 3)));\n"
          "        w->setLetter(ZvChar(65));\n        w->setLink(ZvUrl(ZvString::fromUtf8(\"http://x/\")));\n"
          "        w->setSize(ZvSizeF(1.25, 2));\n"
          "        w->setItems(ZvStringList() << ZvString::fromUtf8(\"a\") << ZvString::fromUtf8(\"b\"));\n",
          "", "self.w.setLink(ZvUrl(u\"http://x/\"))\n", "", "" },
        { "a translatable string list", "ZvLabel",
          "<property name=\"items\"><stringlist comment=\"c\"><string>a</string></stringlist></property>", "",
          "w->setItems(ZvStringList()\n            << ZvCoreApplication::translate(\"Dialog\", \"a\", \"c\"));\n", "", "", "" },
    };
    for (const PropertyCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled cpp = compile(childForm(c.cls, c.properties));
        ASSERT_TRUE(cpp.ok) << cpp.err;
        const Compiled python = compile(childForm(c.cls, c.properties), TargetLanguage::Python);
        ASSERT_TRUE(python.ok) << python.err;
        // Pairs each expected text with the one body it belongs in, so a statement written into
        // the wrong function is reported and not overlooked. The pointers refer to the row, which
        // outlives the array.
        const std::pair<const std::string *, std::string> checks[] = {
            { &c.cppSetup, functionBody(cpp.code, "setupUi") },
            { &c.cppRetranslate, functionBody(cpp.code, "retranslateUi") },
            { &c.pythonSetup, functionBody(python.code, "setupUi") },
            { &c.pythonRetranslate, functionBody(python.code, "retranslateUi") },
        };
        for (const auto &[expected, body] : checks) {
            if (!expected->empty()) {
                EXPECT_NE(body.find(*expected), std::string::npos) << *expected << "\nin\n" << body;
            }
        }
        // Preprocessor lines are C++ only.
        EXPECT_EQ(python.code.find("#if"), std::string::npos) << python.code;
        // The searches below would fail for an empty text, as find returns 0 for it. C++ is
        // searched in the two bodies only, Python in the whole file, so a word used elsewhere in
        // the C++ class doesn't count.
        if (!c.absent.empty()) {
            EXPECT_EQ(functionBody(cpp.code, "setupUi").find(c.absent), std::string::npos) << cpp.code;
            EXPECT_EQ(functionBody(cpp.code, "retranslateUi").find(c.absent), std::string::npos) << cpp.code;
            EXPECT_EQ(python.code.find(c.absent), std::string::npos) << python.code;
        }
    }
}

TEST(FormgenProperties, TranslationCalls)
{
    const std::string text = "<property name=\"text\"><string comment=\"note\" id=\"greet.id\">Hi</string></property>";
    // Two switches make a call id-based, and they differ: the form's own attribute takes the id of
    // the string, greet.id, while the option alone passes the text itself, Hi. A translate
    // function replaces the name of the call in both modes. The context is dropped with it, and
    // the comment is passed only when no id is in use.
    struct Case
    {
        const char *what;
        bool idBasedForm;
        const char *translateFunction;
        bool idBasedOption;
        const char *call;
    } cases[] = {
        { "default", false, "", false, "ZvCoreApplication::translate(\"Dialog\", \"Hi\", \"note\")" },
        { "translate function", false, "tr", false, "tr(\"Hi\", \"note\")" },
        { "translate function, id option", false, "tr", true, "tr(\"Hi\")" },
        { "translate function, id-based form", true, "tr", false, "tr(\"greet.id\")" },
        { "id-based form", true, "", false, "velaTrId(\"greet.id\")" },
        { "id option", false, "", true, "velaTrId(\"Hi\")" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string source = childForm("ZvLabel", text);
        // form() starts with exactly this text, so its length is the range to replace and the rest
        // of the form stays.
        if (c.idBasedForm)
            source.replace(0, std::string("<ui version=\"4.0\"").size(), "<ui version=\"4.0\" idbasedtr=\"true\"");
        const Compiled cpp = compile(source, TargetLanguage::Cpp, [&](CompilerOptions &o) {
            o.translateFunction = ZvString::fromLatin1(c.translateFunction);
            o.idBased = c.idBasedOption;
        });
        EXPECT_NE(functionBody(cpp.code, "retranslateUi").find(std::string("w->setText(") + c.call + ");"),
                  std::string::npos)
            << cpp.code;
    }
}

// In a form without layout defaults, a margin of 9 on a top-level layout is wrapped in the guard,
// and so is a spacing of 6 beside a margin property; a margin of 4, or a spacing of 6 alone, is
// written plainly. Form defaults fill what the layout leaves out, except the margin of a nested
// layout.
TEST(FormgenLayouts, MarginsByKindAndDefaults)
{
    struct Case
    {
        const char *what;
        // With both a default and a layout function, a margin of 7 equal to the default of 7 is
        // written as a call of mg, and the absent spacing, filled in as 3, as a call of sp.
        std::string defaults;
        std::string layoutProperties;
        bool nested;
        // Must follow the creation line directly. Some rows end in the start of the setObjectName
        // call to prove that nothing else was written before it, neither the end of a guard nor a
        // margin.
        std::string expected; // the statements after the layout's creation
    } cases[] = {
        { "old top-level margin 9 without defaults is guarded", "", "<property name=\"margin\"><number>9</number></property>",
          false, "#ifndef ZV_OS_MAC\n        l->setContentsMargins(9, 9, 9, 9);\n#endif\n" },
        { "another top-level margin is plain", "", "<property name=\"margin\"><number>4</number></property>", false,
          "        l->setContentsMargins(4, 4, 4, 4);\n        l->setObjectName" },
        { "spacing 6 with a margin is guarded", "",
          "<property name=\"spacing\"><number>6</number></property><property name=\"margin\"><number>1</number></property>",
          false, "#ifndef ZV_OS_MAC\n        l->setSpacing(6);\n#endif\n        l->setContentsMargins(1, 1, 1, 1);\n" },
        { "without a margin property spacing is plain", "", "<property name=\"spacing\"><number>6</number></property>",
          false, "        l->setSpacing(6);\n        l->setObjectName" },
        { "form defaults fill absent values", "<layoutdefault spacing=\"3\" margin=\"7\"/>", "", false,
          "        l->setSpacing(3);\n        l->setContentsMargins(7, 7, 7, 7);\n" },
        { "a value equal to a default that also has a function calls the function",
          "<layoutdefault spacing=\"3\" margin=\"7\"/><layoutfunction spacing=\"sp\" margin=\"mg\"/>",
          "<property name=\"margin\"><number>7</number></property>", false,
          "        l->setSpacing(sp());\n        l->setMargin(mg());\n" },
        { "a nested layout takes no default margin", "<layoutdefault spacing=\"3\" margin=\"7\"/>", "", true,
          "        l->setSpacing(3);\n        l->setObjectName" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string inner = "<layout class=\"ZvHBoxLayout\" name=\"l\">" + c.layoutProperties + "</layout>";
        const std::string layout = c.nested ? "<layout class=\"ZvVBoxLayout\" name=\"outer\"><item>" + inner + "</item></layout>"
                                            : inner;
        const Compiled cpp = compile(form("<widget class=\"ZvDialog\" name=\"Dialog\">" + layout + "</widget>" + c.defaults, "Dialog"));
        ASSERT_TRUE(cpp.ok) << cpp.err;
        // A top layout is created with the dialog as its parent and a nested one without, so
        // finding the line also proves where the layout went.
        const std::string creation = c.nested ? "l = new ZvHBoxLayout();\n" : "l = new ZvHBoxLayout(Dialog);\n";
        const size_t at = cpp.code.find(creation);
        ASSERT_NE(at, std::string::npos) << cpp.code;
        // compare looks at this one place, unlike find, which would accept the statements anywhere
        // in the code.
        EXPECT_EQ(cpp.code.compare(at + creation.size(), c.expected.size(), c.expected), 0) << cpp.code;
        const Compiled python = compile(form("<widget class=\"ZvDialog\" name=\"Dialog\">" + layout + "</widget>" + c.defaults, "Dialog"),
                                        TargetLanguage::Python);
        // Python has no preprocessor: a guard line would count as a comment there and go unnoticed
        // when the module runs.
        EXPECT_EQ(python.code.find("#ifndef"), std::string::npos) << python.code;
        EXPECT_EQ(python.code.find("#endif"), std::string::npos) << python.code;
    }
}

TEST(FormgenLayouts, ItemsStretchesAndSpacers)
{
    // The list "1,0,2" is read by position: row 0 gets 1, row 2 gets 2, and the 0 for row 1 writes
    // nothing. An empty entry, as in "1,,2", still takes up its place, so the last 2 belongs to
    // column 2. An item without row and column in the grid falls back to 0, 0 with spans of 1.
    const std::string source = form(
        "<widget class=\"ZvDialog\" name=\"Dialog\"><layout class=\"ZvGridLayout\" name=\"grid\" rowstretch=\"1,0,2\" "
        "columnstretch=\"1,,2\">"
        "<item row=\"1\" column=\"2\" alignment=\"Vela::AlignTop\"><widget class=\"ZvLabel\" name=\"a\"/></item>"
        "<item row=\"0\" column=\"0\" rowspan=\"2\" colspan=\"3\"><spacer name=\"s\"><property name=\"orientation\">"
        "<enum>Vertical</enum></property><property name=\"sizeType\"><enum>Fixed</enum></property><property name=\"sizeHint\">"
        "<size><width>5</width><height>6</height></size></property></spacer></item>"
        "<item><layout class=\"ZvFormLayout\" name=\"f\"><item row=\"0\" column=\"1\" colspan=\"2\"><widget class=\"ZvLabel\" name=\"b\"/></item>"
        "<item row=\"1\" column=\"1\"><widget class=\"ZvLabel\" name=\"c\"/></item></layout></item>"
        "</layout></widget>",
        "Dialog");
    const Compiled cpp = compile(source);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    // The spacer's size type applies along its orientation, here the vertical one, and the other
    // direction gets Minimum. In a form layout a span of 2 columns becomes SpanningRole and column
    // 1 alone FieldRole.
    for (const char *expected : {
             "grid->addWidget(a, 1, 2, 1, 1, Vela::AlignTop);\n",
             "s = new ZvSpacerItem(5, 6, ZvSizePolicy::Minimum, ZvSizePolicy::Fixed);\n",
             "grid->addItem(s, 0, 0, 2, 3);\n",
             "f->setWidget(0, ZvFormLayout::SpanningRole, b);\n",
             "f->setWidget(1, ZvFormLayout::FieldRole, c);\n",
             "grid->addLayout(f, 0, 0, 1, 1);\n",
             "grid->setRowStretch(0, 1);\n        grid->setRowStretch(2, 2);\n",
             "grid->setColumnStretch(0, 1);\n        grid->setColumnStretch(2, 2);\n",
         })
        EXPECT_NE(cpp.code.find(expected), std::string::npos) << expected << "\n" << cpp.code;
    EXPECT_EQ(cpp.code.find("setRowStretch(1"), std::string::npos);
    EXPECT_EQ(cpp.code.find("setColumnStretch(1"), std::string::npos);
    const Compiled python = compile(source, TargetLanguage::Python);
    EXPECT_NE(python.code.find("self.s = ZvSpacerItem(5, 6, ZvSizePolicy.Minimum, ZvSizePolicy.Fixed)\n"), std::string::npos)
        << python.code;
    EXPECT_NE(python.code.find("self.f.setWidget(0, ZvFormLayout.SpanningRole, self.b)\n"), std::string::npos);
}

TEST(FormgenValues, SharedVariables)
{
    const std::string bold = "<property name=\"font\"><font><family>Sans</family><pointsize>12</pointsize><bold>true</bold></font></property>";
    const std::string plain = "<property name=\"font\"><font><family>Sans</family><pointsize>12</pointsize></font></property>";
    // The argument is the attribute text inside the color tag, with its leading blank, so a form
    // can leave alpha out or give it a value.
    auto brush = [](const std::string &color) {
        return "<property name=\"b\"><brush brushstyle=\"SolidPattern\"><color" + color
            + "><red>1</red><green>2</green><blue>3</blue></color></brush></property>";
    };
    // Equal values share a variable. The first two labels have the same bold font and use font;
    // the third lacks the bold element, so it needs font1. The same holds for the brushes: an
    // absent alpha counts as 255, which makes the first two equal, and only the alpha of 0 gives
    // brush1.
    const std::string source = form("<widget class=\"ZvDialog\" name=\"Dialog\">"
                                    "<widget class=\"ZvLabel\" name=\"a\">" + bold + brush("") + "</widget>"
                                    "<widget class=\"ZvLabel\" name=\"b\">" + bold + brush(" alpha=\"255\"") + "</widget>"
                                    "<widget class=\"ZvLabel\" name=\"c\">" + plain + brush(" alpha=\"0\"") + "</widget>"
                                    "</widget>",
                                    "Dialog");
    const Compiled cpp = compile(source);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    for (const char *expected : { "a->setFont(font);", "b->setFont(font);", "c->setFont(font1);", "a->setB(brush);",
                                  "b->setB(brush);", "c->setB(brush1);", "ZvBrush brush1(ZvColor(1, 2, 3, 0));" })
        EXPECT_NE(cpp.code.find(expected), std::string::npos) << expected << "\n" << cpp.code;
    // A third font variable would mean that an equal font was written twice.
    EXPECT_EQ(cpp.code.find("ZvFont font2"), std::string::npos);
}

TEST(FormgenValues, IncompleteRecordsAndGroups)
{
    // Each record here lacks a part. An icon without a text still adds the combo item, with an
    // empty string in its place; a brush without its gradient is written as a default brush, with
    // a warning; a colour role without a brush, or a brush without a role, is left out of the
    // palette.
    const std::string source = form(
        "<widget class=\"ZvDialog\" name=\"Dialog\">"
        "<widget class=\"ZvComboBox\" name=\"combo\"><item><property name=\"icon\"><iconset>a.png</iconset></property></item></widget>"
        "<widget class=\"ZvLabel\" name=\"l\"><property name=\"b\"><brush brushstyle=\"LinearGradientPattern\"/></property>"
        "<property name=\"p\"><palette><active><colorrole role=\"Window\"/><colorrole><brush/></colorrole></active></palette></property></widget>"
        "<widget class=\"ZvRadioButton\" name=\"r1\"><attribute name=\"buttonGroup\"><string>loose</string></attribute></widget>"
        "<widget class=\"ZvRadioButton\" name=\"r2\"><attribute name=\"buttonGroup\"><string>loose</string></attribute></widget>"
        "</widget>",
        "Dialog");
    const Compiled cpp = compile(source);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    for (const char *expected : { "combo->addItem(icon, ZvString());", "ZvBrush brush;\n", "l->setB(brush);",
                                  "ZvButtonGroup *loose = new ZvButtonGroup(Dialog);", "loose->addButton(r1);",
                                  "loose->addButton(r2);" })
        EXPECT_NE(cpp.code.find(expected), std::string::npos) << expected << "\n" << cpp.code;
    EXPECT_EQ(cpp.code.find("setBrush("), std::string::npos) << cpp.code;
    EXPECT_NE(cpp.err.find("form.ui: Warning: Brush without its LinearGradientPattern element.\n"), std::string::npos)
        << cpp.err;
    // The group made for the first button is found by name for the second:
    // both buttons share it, with one warning.
    const std::string warning = "form.ui: Warning: Creating button group `loose'\n";
    EXPECT_NE(cpp.err.find(warning), std::string::npos) << cpp.err;
    // Searching again from one past the first hit finds a second copy. If there was no first hit,
    // npos + 1 wraps to 0 and the search merely starts over, so only the check above fails.
    EXPECT_EQ(cpp.err.find(warning, cpp.err.find(warning) + 1), std::string::npos) << cpp.err;
    EXPECT_EQ(cpp.code.find("new ZvButtonGroup", cpp.code.find("new ZvButtonGroup") + 1), std::string::npos);
}

TEST(FormgenValues, IconAndSizePolicyCaches)
{
    auto label = [](const char *name, const std::string &properties) {
        return std::string("<widget class=\"ZvLabel\" name=\"") + name + "\">" + properties + "</widget>";
    };
    // What counts as equal decides the number of variables. The first two icons name the same file
    // under different resource files, and the resource isn't compared, so they share one. The size
    // policies all differ: the second gives no stretch and the third a stretch of 0, so they get
    // sizePolicy1 and sizePolicy2.
    const std::string source = form(
        "<widget class=\"ZvDialog\" name=\"Dialog\">"
        + label("a", "<property name=\"windowIcon\"><iconset resource=\"one.zvrc\"><normaloff resource=\"x\">n.png</normaloff></iconset></property>"
                     "<property name=\"sizePolicy\"><sizepolicy hsizetype=\"Fixed\" vsizetype=\"Minimum\"/></property>")
        + label("b", "<property name=\"windowIcon\"><iconset resource=\"two.zvrc\"><normaloff>n.png</normaloff></iconset></property>"
                     "<property name=\"sizePolicy\"><sizepolicy/></property>")
        + label("c", "<property name=\"windowIcon\"><iconset theme=\"t\"/></property>"
                     "<property name=\"sizePolicy\"><sizepolicy><horstretch>0</horstretch></sizepolicy></property>")
        + "</widget>",
        "Dialog");
    const Compiled cpp = compile(source);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    for (const char *expected : {
             "ZvIcon icon;\n        icon.addFile(ZvString::fromUtf8(\"n.png\"), ZvSize(), ZvIcon::Normal, ZvIcon::Off);\n",
             "a->setWindowIcon(icon);", "b->setWindowIcon(icon);",
             "ZvIcon icon1(ZvIcon::fromTheme(ZvString::fromUtf8(\"t\")));", "c->setWindowIcon(icon1);",
             "ZvSizePolicy sizePolicy(ZvSizePolicy::Fixed, ZvSizePolicy::Minimum);\n",
             "ZvSizePolicy sizePolicy1;\n        sizePolicy1.setHorizontalStretch(0);\n        sizePolicy1.setVerticalStretch(0);\n",
             // An absent stretch differs from a stretch of 0.
             "ZvSizePolicy sizePolicy2;\n", "c->setSizePolicy(sizePolicy2);" })
        EXPECT_NE(cpp.code.find(expected), std::string::npos) << expected << "\n" << cpp.code;
    EXPECT_EQ(cpp.code.find("iconThemeName"), std::string::npos);
    const Compiled python = compile(source, TargetLanguage::Python);
    EXPECT_NE(python.code.find("sizePolicy1 = ZvSizePolicy()\n"), std::string::npos) << python.code;
    EXPECT_NE(python.code.find("icon1 = ZvIcon(ZvIcon.fromTheme(u\"t\"))\n"), std::string::npos) << python.code;
}

namespace {

// The class is the caller's, so lists and tables go through here as well as trees.
std::string treeForm(const std::string &cls, const std::string &content)
{
    return childForm(cls, content);
}

// Like the property rows, but absent is searched here in the whole code of both languages, member
// declarations included.
struct ItemCase
{
    const char *what;
    std::string cls;
    std::string content;
    // Texts each output holds in order (empty: not checked); absent in neither function.
    std::string cppSetup, cppRetranslate, pythonSetup, pythonRetranslate, absent;
};

// notr decides which function the text is expected in: setupUi when it is set, retranslateUi
// otherwise. The value goes in as raw XML.
std::string text(const char *value, bool notr = false)
{
    return std::string("<property name=\"text\"><string") + (notr ? " notr=\"true\"" : "") + ">" + value
        + "</string></property>";
}

} // namespace

// Items are built in setupUi and fetched again in retranslateUi, and the variable names keep the
// two apart: two leading underscores for a new item, three for a fetched one. A second variable of
// the same name gets the suffix 1. An item gets a variable only if a statement or a child needs
// it; otherwise the bare constructor call is enough, as the parent argument ties it to the widget.
TEST(FormgenItems, Table)
{
    // Both kinds of tool tip are needed because the guard falls in different places: the one
    // marked notr guards the item's construction, the translatable one its fetching.
    const std::string tipNotr = "<property name=\"toolTip\"><string notr=\"true\">t</string></property>";
    const std::string tip = "<property name=\"toolTip\"><string>t</string></property>";
    // In a tree item each text opens the next column, so a and b get 0 and 1, and the statements
    // come out newest first. A property ahead of the first text has no column, which is why
    // setCheckState has a single argument there. An empty table column still counts: three column
    // elements need a count of 3, though index 1 gets no header item.
    const ItemCase cases[] = {
        { "columns of a tree item, newest first", "ZvTreeWidget", "<item>" + text("a") + text("b") + "</item>", "",
          "___zvtreewidgetitem = w->topLevelItem(0);\n"
          "        ___zvtreewidgetitem->setText(1, ZvCoreApplication::translate(\"Dialog\", \"b\", nullptr));\n"
          "        ___zvtreewidgetitem->setText(0, ZvCoreApplication::translate(\"Dialog\", \"a\", nullptr));\n",
          "", "___zvtreewidgetitem = self.w.topLevelItem(0)\n", "" },
        { "a tool tip alone frames the variable and the statement", "ZvListWidget", "<item>" + tip + "</item>",
          "        new ZvListWidgetItem(w);\n",
          "#if VELA_CONFIG(tooltip)\n        ZvListWidgetItem *___zvlistwidgetitem = w->item(0);\n#endif\n"
          "#if VELA_CONFIG(tooltip)\n        ___zvlistwidgetitem->setToolTip(",
          "        ZvListWidgetItem(self.w)\n", "        ___zvlistwidgetitem = self.w.item(0)\n        ___zvlistwidgetitem.setToolTip(", "" },
        { "an untranslated tool tip guards the construction, built once in Python", "ZvListWidget",
          "<item>" + tipNotr + "</item>",
          "#if VELA_CONFIG(tooltip)\n        ZvListWidgetItem *__zvlistwidgetitem = new ZvListWidgetItem(w);\n#else\n"
          "        new ZvListWidgetItem(w);\n#endif\n#if VELA_CONFIG(tooltip)\n"
          "        __zvlistwidgetitem->setToolTip(ZvString::fromUtf8(\"t\"));\n#endif // VELA_CONFIG(tooltip)\n",
          "", "        __zvlistwidgetitem = ZvListWidgetItem(self.w)\n        __zvlistwidgetitem.setToolTip(u\"t\");\n", "",
          "" },
        { "a parent without statements gets a variable for its child", "ZvTreeWidget",
          "<item><item>" + text("c", true) + "</item></item>",
          "ZvTreeWidgetItem *__zvtreewidgetitem = new ZvTreeWidgetItem(w);\n"
          "        ZvTreeWidgetItem *__zvtreewidgetitem1 = new ZvTreeWidgetItem(__zvtreewidgetitem);\n"
          "        __zvtreewidgetitem1->setText(0, ZvString::fromUtf8(\"c\"));\n",
          "", "__zvtreewidgetitem1 = ZvTreeWidgetItem(__zvtreewidgetitem)\n", "", "" },
        { "an empty list item is constructed bare", "ZvListWidget", "<item/>", "        new ZvListWidgetItem(w);\n", "",
          "        ZvListWidgetItem(self.w)\n", "", "__zvlistwidgetitem" },
        { "unguarded setup statements come before guarded ones, each guard its own pair", "ZvTableWidget",
          "<item row=\"0\" column=\"0\">" + tipNotr + text("x", true)
              + "<property name=\"statusTip\"><string notr=\"true\">s</string></property></item>",
          "__zvtablewidgetitem->setText(ZvString::fromUtf8(\"x\"));\n#if VELA_CONFIG(statustip)\n"
          "        __zvtablewidgetitem->setStatusTip(ZvString::fromUtf8(\"s\"));\n#endif // VELA_CONFIG(statustip)\n"
          "#if VELA_CONFIG(tooltip)\n        __zvtablewidgetitem->setToolTip(",
          "", "", "", "" },
        { "properties before the first text have no column; flags only from the last group", "ZvTreeWidget",
          "<item><property name=\"checkState\"><enum>Checked</enum></property>"
          "<property name=\"flags\"><set>ItemIsEnabled</set></property>" + text("a", true) + text("b", true)
              + "<property name=\"flags\"><set>ItemIsSelectable|ItemIsEnabled</set></property></item>",
          "->setCheckState(Vela::Checked);\n", "", ".setFlags(Vela.ItemIsSelectable|Vela.ItemIsEnabled);\n", "",
          "setFlags(Vela::ItemIsEnabled)" },
        { "a tree header: an empty column text, the header item, retranslated texts", "ZvTreeWidget",
          "<column>" + text("") + "</column><column>" + text("N", true) + "</column><column>" + text("T") + "</column>",
          "        w->headerItem()->setText(0, ZvString());\n"
          "        ZvTreeWidgetItem *__zvtreewidgetitem = new ZvTreeWidgetItem();\n"
          "        __zvtreewidgetitem->setText(1, ZvString::fromUtf8(\"N\"));\n        w->setHeaderItem(__zvtreewidgetitem);\n",
          "ZvTreeWidgetItem *___zvtreewidgetitem = w->headerItem();\n        ___zvtreewidgetitem->setText(2, ",
          "        self.w.headerItem().setText(0, \"\")\n", "", "__sortingEnabled" },
        { "a tree header of translated texts only has no setup item", "ZvTreeWidget",
          "<column>" + text("T") + "</column>", "", "w->headerItem();\n", "", "", "setHeaderItem" },
        { "a table's middle column without properties keeps its place", "ZvTableWidget",
          "<column>" + text("a", true) + "</column><column/><column>" + text("c", true) + "</column>",
          "        if (w->columnCount() < 3)\n            w->setColumnCount(3);\n",
          "", "        if (self.w.columnCount() < 3):\n            self.w.setColumnCount(3)\n", "",
          "setHorizontalHeaderItem(1" },
        { "table cells need row, column and properties", "ZvTableWidget",
          "<item row=\"1\" column=\"2\">" + text("x", true) + "</item><item row=\"0\">" + text("y", true)
              + "</item><item row=\"0\" column=\"0\"/>",
          "        w->setItem(1, 2, __zvtablewidgetitem);\n", "", "        self.w.setItem(1, 2, __zvtablewidgetitem)\n",
          "", "setItem(0" },
        { "the sorting guard frames the retranslated items", "ZvListWidget", "<item>" + text("a") + "</item>", "",
          "\n        const bool __sortingEnabled = w->isSortingEnabled();\n        w->setSortingEnabled(false);\n"
          "        ZvListWidgetItem *___zvlistwidgetitem = w->item(0);\n",
          "", "\n        __sortingEnabled = self.w.isSortingEnabled()\n        self.w.setSortingEnabled(False)\n", "" },
        { "a font that is not one sets nothing", "ZvListWidget",
          "<item><property name=\"font\"><string>Sans</string></property></item>", "        new ZvListWidgetItem(w);\n", "",
          "", "", "setFont" },
        { "item values in the common order", "ZvListWidget",
          "<item>" + text("t", true)
              + "<property name=\"background\"><color><red>1</red><green>2</green><blue>3</blue></color></property>"
                "<property name=\"icon\"><iconset>i.png</iconset></property>"
                "<property name=\"font\"><font><bold>true</bold></font></property>"
                "<property name=\"textAlignment\"><set>AlignLeft|AlignTop</set></property></item>",
          "__zvlistwidgetitem->setText(ZvString::fromUtf8(\"t\"));\n"
          "        __zvlistwidgetitem->setTextAlignment(Vela::AlignLeft|Vela::AlignTop);\n"
          "        __zvlistwidgetitem->setFont(font);\n        __zvlistwidgetitem->setBackground(ZvColor(1, 2, 3));\n"
          "        __zvlistwidgetitem->setIcon(icon);\n",
          "", "", "", "" },
    };
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled cpp = compile(treeForm(c.cls, c.content));
        ASSERT_TRUE(cpp.ok) << cpp.err;
        const Compiled python = compile(treeForm(c.cls, c.content), TargetLanguage::Python);
        ASSERT_TRUE(python.ok) << python.err;
        const std::pair<const std::string *, std::string> checks[] = {
            { &c.cppSetup, functionBody(cpp.code, "setupUi") },
            { &c.cppRetranslate, functionBody(cpp.code, "retranslateUi") },
            { &c.pythonSetup, functionBody(python.code, "setupUi") },
            { &c.pythonRetranslate, functionBody(python.code, "retranslateUi") },
        };
        for (const auto &[expected, body] : checks) {
            if (!expected->empty()) {
                EXPECT_NE(body.find(*expected), std::string::npos) << *expected << "\nin\n" << body;
            }
        }
        // In Python the two branches of a guarded construction become one; writing both would
        // create the item twice.
        EXPECT_EQ(python.code.find("#if"), std::string::npos) << python.code;
        // The text __zvlistwidgetitem also occurs inside the name with three underscores, so the
        // row that uses it rules out the variables of both functions.
        if (!c.absent.empty()) {
            EXPECT_EQ(cpp.code.find(c.absent), std::string::npos) << cpp.code;
            EXPECT_EQ(python.code.find(c.absent), std::string::npos) << python.code;
        }
    }
}

TEST(FormgenItems, GuardsOfNestedItemsJoin)
{
    // The parent's guards are those of its descendants: one "#if" joining them.
    const std::string content = "<item>" + text("p", true)
        + "<item><property name=\"toolTip\"><string notr=\"true\">t</string></property></item>"
          "<item><property name=\"whatsThis\"><string>w</string></property>"
          "<property name=\"statusTip\"><string>s</string></property></item></item>";
    // In the setup function only the first child has something guarded, its tool tip; the second
    // child's two properties are translatable and so count for the retranslate function alone. The
    // parent's own text is marked notr and asks for nothing there.
    const Compiled cpp = compile(childForm("ZvTreeWidget", content));
    ASSERT_TRUE(cpp.ok) << cpp.err;
    const std::string retranslate = functionBody(cpp.code, "retranslateUi");
    // The parent is fetched only to reach the second child, so its variable is needed exactly when
    // one of that child's two properties is. The names are joined in alphabetical order, although
    // the form has whatsThis first. Both declarations need the same guard, or the child's line
    // could use a parent variable that isn't declared.
    EXPECT_NE(retranslate.find("#if VELA_CONFIG(statustip) || VELA_CONFIG(whatsthis)\n"
                               "        ZvTreeWidgetItem *___zvtreewidgetitem = w->topLevelItem(0);\n#endif\n"
                               "#if VELA_CONFIG(statustip) || VELA_CONFIG(whatsthis)\n"
                               "        ZvTreeWidgetItem *___zvtreewidgetitem1 = ___zvtreewidgetitem->child(1);\n#endif\n"),
              std::string::npos)
        << retranslate;
    // The first child has nothing to translate, so it isn't fetched; the second keeps its index,
    // 1, all the same.
    EXPECT_EQ(retranslate.find("child(0)"), std::string::npos) << retranslate;
    const std::string setup = functionBody(cpp.code, "setupUi");
    // The first child needs a variable only for its tool tip. With tool tips configured out the
    // #else branch still has to build the item, or the second child would move from index 1 to 0
    // and be missed by the retranslate function.
    EXPECT_NE(setup.find("#if VELA_CONFIG(tooltip)\n        ZvTreeWidgetItem *__zvtreewidgetitem1 = new "
                         "ZvTreeWidgetItem(__zvtreewidgetitem);\n#else\n"),
              std::string::npos)
        << setup;
}

TEST(FormgenActions, ReferencesConnectionsAndTabStops)
{
    // The button group and the actions are declared after the widgets that name them, so
    // references must be resolved by name and not by order. The name separator is reserved and an
    // empty name is passed over; the action group is known, so it brings no warning, yet it is not
    // added to the menu.
    const std::string source = form(
        "<widget class=\"ZvMainWindow\" name=\"Main\">"
        "<widget class=\"ZvPushButton\" name=\"b1\"><attribute name=\"buttonGroup\"><string>g</string></attribute></widget>"
        "<widget class=\"ZvLineEdit\" name=\"e1\"/><widget class=\"ZvLineEdit\" name=\"e2\"/>"
        "<widget class=\"ZvMenuBar\" name=\"bar\"><widget class=\"ZvMenu\" name=\"m\"><addaction name=\"a\"/>"
        "<addaction name=\"separator\"/><addaction name=\"grp\"/><addaction name=\"nothing\"/><addaction name=\"\"/>"
        "</widget><addaction name=\"m\"/></widget>"
        "<action name=\"a\"/><action name=\"mAction\" menu=\"m\"/>"
        "<actiongroup name=\"grp\"><action name=\"inner\"/><actiongroup name=\"sub\"><action name=\"deep\"/></actiongroup></actiongroup>"
        "</widget><buttongroups><buttongroup name=\"g\"/></buttongroups>"
        "<tabstops><tabstop>e1</tabstop><tabstop>zz</tabstop><tabstop>e2</tabstop><tabstop>b1</tabstop></tabstops>"
        "<connections>"
        "<connection><sender>a</sender><signal>triggered()</signal><receiver>e1</receiver><slot>clear()</slot></connection>"
        "<connection><sender>g</sender><signal>idClicked(int)</signal><receiver>Main</receiver><slot>close()</slot></connection>"
        "<connection><sender>e1</sender><signal>textChanged(ZvString)</signal><receiver>nobody</receiver><slot>x()</slot></connection>"
        "</connections>",
        "Main");
    const Compiled cpp = compile(source);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    // A menu's action comes from the menu itself, so mAction is fetched and not built. Actions in
    // a group take the group as their parent, at both levels. The menu bar is filled before the
    // menu. The invalid tab stop in the middle, zz, is skipped and the chain runs on from e1 to
    // e2.
    for (const char *expected : {
             "a = new ZvAction(Main);\n", "grp = new ZvActionGroup(Main);\n", "inner = new ZvAction(grp);\n",
             "sub = new ZvActionGroup(grp);\n", "deep = new ZvAction(sub);\n", "mAction = m->menuAction();\n",
             "ZvWidget::setTabOrder(e1, e2);\n        ZvWidget::setTabOrder(e2, b1);\n",
             "        bar->addAction(m->menuAction());\n        m->addAction(a);\n        m->addSeparator();\n",
             "ZvObject::connect(a, SIGNAL(triggered()), e1, SLOT(clear()));\n",
             "ZvObject::connect(g, SIGNAL(idClicked(int)), Main, SLOT(close()));\n" })
        EXPECT_NE(cpp.code.find(expected), std::string::npos) << expected << "\n" << cpp.code;
    // textChanged occurs only in the connection with the unknown receiver, so finding it would
    // mean that the connection was written.
    for (const char *absent : { "mAction = new", "addAction(grp", "nobody", "textChanged" })
        EXPECT_EQ(cpp.code.find(absent), std::string::npos) << absent << "\n" << cpp.code;
    // Equality fixes the order of the warnings as well: actions, tab stops, connections. It also
    // proves silence about the empty action name and the action group.
    EXPECT_EQ(cpp.err, "form.ui: Warning: action `nothing' not declared\n"
                       "form.ui: Warning: Tab-stop assignment: 'zz' is not a valid widget.\n"
                       "form.ui: Warning: Invalid signal/slot connection: \"e1\" -> \"nobody\".\n");
    const Compiled python = compile(source, TargetLanguage::Python);
    ASSERT_TRUE(python.ok) << python.err;
    // The signal loses its argument list in Python, idClicked(int) becoming idClicked, and the top
    // widget is named without self because it is a parameter of setupUi.
    for (const char *expected : { "self.mAction = self.m.menuAction()\n", "ZvWidget.setTabOrder(self.e1, self.e2)\n",
                                  "self.a.triggered.connect(self.e1.clear)\n", "self.g.idClicked.connect(Main.close)\n",
                                  "self.inner = ZvAction(self.grp)\n" })
        EXPECT_NE(python.code.find(expected), std::string::npos) << expected << "\n" << python.code;
}

TEST(FormgenActions, AnInvalidFirstTabStopSilencesTheList)
{
    // An invalid stop at the head ends the list: a and b are valid, yet no order is written
    // between them and a single warning is given. In the middle of a list, as in the test above, a
    // bad stop only drops out of the chain.
    const std::string source = form("<widget class=\"ZvWidget\" name=\"W\"><widget class=\"ZvLineEdit\" name=\"a\"/>"
                                    "<widget class=\"ZvLineEdit\" name=\"b\"/></widget>"
                                    "<tabstops><tabstop>x</tabstop><tabstop>a</tabstop><tabstop>b</tabstop></tabstops>",
                                    "W");
    const Compiled cpp = compile(source);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    EXPECT_EQ(cpp.code.find("setTabOrder"), std::string::npos) << cpp.code;
    EXPECT_EQ(cpp.err, "form.ui: Warning: Tab-stop assignment: 'x' is not a valid widget.\n");
}

TEST(FormgenActions, AnUndeclaredGroupIsSharedByNameAndConnectable)
{
    // No buttongroups element declares loose. The first button that names it causes the group to
    // be made, the second finds it, and the connection can use it as a sender, so the group must
    // be registered like a declared one by the time connections are written.
    const std::string source = form(
        "<widget class=\"ZvDialog\" name=\"D\">"
        "<widget class=\"ZvRadioButton\" name=\"r1\"><attribute name=\"buttonGroup\"><string>loose</string></attribute></widget>"
        "<widget class=\"ZvRadioButton\" name=\"r2\"><attribute name=\"buttonGroup\"><string>loose</string></attribute></widget>"
        "</widget><connections><connection><sender>loose</sender><signal>idClicked(int)</signal><receiver>D</receiver>"
        "<slot>close()</slot></connection></connections>",
        "D");
    const Compiled cpp = compile(source);
    ASSERT_TRUE(cpp.ok) << cpp.err;
    EXPECT_NE(cpp.code.find("ZvObject::connect(loose, SIGNAL(idClicked(int)), D, SLOT(close()));"), std::string::npos)
        << cpp.code;
    EXPECT_EQ(cpp.err, "form.ui: Warning: Creating button group `loose'\n");
    const Compiled python = compile(source, TargetLanguage::Python);
    // In Python the group is an attribute reached through self, while C++ declares its pointer
    // inside the setup code.
    EXPECT_NE(python.code.find("self.loose.idClicked.connect(D.close)"), std::string::npos) << python.code;
}
