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
    language::setTargetLanguage(target);
    ZvBuffer input;
    input.setData(ZvByteArray(form.data(), int(form.size())));
    input.open(ZvIODevice::ReadOnly);
    Driver driver;
    driver.options.inputFile = ZvString::fromLatin1("form.ui");
    driver.options.headerProtection = false;
    if (prepare)
        prepare(driver.options);
    ZvString code;
    Compiled result;
    testing::internal::CaptureStderr();
    {
        ZvTextStream stream(&code, ZvIODevice::WriteOnly);
        driver.output = &stream;
        FormCompiler compiler(&driver);
        result.ok = compiler.compileDevice(&input);
        stream.flush();
        driver.output = driver.stdoutStream;
    }
    result.err = testing::internal::GetCapturedStderr();
    result.code = code.toUtf8().constData();
    language::setTargetLanguage(TargetLanguage::Cpp);
    return result;
}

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
    return code.substr(start, code.find("\n\n", start) + 1 - start);
}

struct IncludeCase
{
    const char *what;
    std::string content;
    std::string includes;
    bool implicitIncludes;
    std::string includeFile;
};

TEST(FormgenIncludes, Table)
{
    const std::string base = "#include <VelaCore/ZvVariant>\n#include <VelaWidgets/ZvApplication>\n";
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
        { "a shared header", "<widget/><includes><include>zvboxlayout.h</include></includes>",
          // sorted by the entry's own text, zvboxlayout.h, after the class includes
          "#include <VelaCore/ZvVariant>\n#include <VelaWidgets/ZvApplication>\n#include <VelaWidgets/ZvVBoxLayout>\n", true, "" },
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
    };
    for (const IncludeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = compile(form(c.content), TargetLanguage::Cpp, [&](CompilerOptions &options) {
            options.implicitIncludes = c.implicitIncludes;
            options.includeFile = ZvString::fromLatin1(c.includeFile.c_str());
        });
        ASSERT_TRUE(compiled.ok) << compiled.err;
        EXPECT_EQ(includeBlock(compiled.code), c.includes);
    }
}

// The code from "class" up to the setup function, and from the end of the
// class on.
std::string declarationHead(const std::string &code)
{
    const size_t start = code.find("VELA_BEGIN_NAMESPACE") != std::string::npos ? code.find("VELA_BEGIN_NAMESPACE")
                                                                                 : code.find("namespace ");
    return code.substr(start, code.find("    void setupUi") - start);
}

std::string declarationTail(const std::string &code)
{
    return code.substr(code.find("};\n\n") + 4);
}

TEST(FormgenDeclaration, ClassHeadMembersAndNamespaces)
{
    const Compiled plain = compile(form(
        "<widget class=\"ZvDialog\" name=\"Dialog\"><layout class=\"ZvVBoxLayout\" name=\"verticalLayout\"><item>"
        "<widget class=\"ZvPushButton\" name=\"okButton\"/></item></layout></widget>", "Dialog"));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(declarationHead(plain.code), "VELA_BEGIN_NAMESPACE\n\nclass Ui_Dialog\n{\npublic:\n"
                                           "    ZvVBoxLayout *verticalLayout;\n    ZvPushButton *okButton;\n\n");
    EXPECT_EQ(declarationTail(plain.code),
              "namespace Ui {\n    class Dialog: public Ui_Dialog {};\n} // namespace Ui\n\nVELA_END_NAMESPACE\n\n");

    const Compiled nested = compile(form("<exportmacro>MYLIB_EXPORT</exportmacro><widget class=\"ZvDialog\">"
                                         "<widget/><widget class=\"Line\" name=\"line\"/><layout/></widget>"
                                         "<buttongroups><buttongroup name=\"group\"/></buttongroups>",
                                         "ns1::ns2::Dialog"),
                                    TargetLanguage::Cpp, [](CompilerOptions &o) { o.postfix = ZvString::fromLatin1("X"); });
    ASSERT_TRUE(nested.ok) << nested.err;
    EXPECT_EQ(declarationHead(nested.code), "namespace ns1 {\nnamespace ns2 {\n\nclass MYLIB_EXPORT Ui_DialogX\n{\npublic:\n"
                                            "    ZvWidget *var;\n    ZvFrame *line;\n    ZvLayout *var1;\n"
                                            "    ZvButtonGroup *group;\n\n");
    EXPECT_EQ(declarationTail(nested.code),
              "} // namespace ns2\n} // namespace ns1\n\n"
              "namespace ns1 {\nnamespace ns2 {\nnamespace Ui {\n    class MYLIB_EXPORT DialogX: public Ui_DialogX {};\n"
              "} // namespace Ui\n} // namespace ns2\n} // namespace ns1\n\n");

    const Compiled global = compile(form("<widget class=\"ZvDialog\"/>", "::Dialog"));
    ASSERT_TRUE(global.ok) << global.err;
    EXPECT_EQ(global.code.find("VELA_BEGIN_NAMESPACE"), std::string::npos);
    EXPECT_NE(global.code.find("\n\nclass Ui_Dialog\n{\npublic:\n\n"), std::string::npos);

    const Compiled internal = compile(form("<widget class=\"ZvDialog\"/>", "zvformcraft_internal::Dialog"));
    EXPECT_NE(internal.code.find("VELA_BEGIN_NAMESPACE\n\nnamespace zvformcraft_internal {\n\nclass Ui_Dialog"),
              std::string::npos);
}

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
    EXPECT_NE(cpp.code.find("public:\n    ZvSqlDatabase salesConnection;\n    ZvTableView *tableView;"), std::string::npos);
    EXPECT_EQ(cpp.code.find("(default)Connection"), std::string::npos);
    EXPECT_NE(cpp.code.find("    {\n        salesConnection = ZvSqlDatabase::database(\"sales\");\n"), std::string::npos);
    const Compiled python = compile(databaseForm, TargetLanguage::Python);
    EXPECT_NE(python.code.find("        salesConnection = ZvSqlDatabase.database(u\"sales\")\n"), std::string::npos);
}

TEST(FormgenSetup, FrameOfTheTwoFunctions)
{
    const std::string root = "<widget class=\"ZvDialog\" name=\"Dialog\"/>";
    Compiled cpp = compile(form(root));
    EXPECT_NE(cpp.code.find("    void setupUi(ZvDialog *Dialog)\n    {\n        if (Dialog->objectName().isEmpty())\n"
                            "            Dialog->setObjectName(ZvString::fromUtf8(\"Dialog\"));\n\n        retranslateUi(Dialog);\n\n"
                            "        ZvMetaObject::connectSlotsByName(Dialog);\n    } // setupUi\n\n"
                            "    void retranslateUi(ZvDialog *Dialog)\n    {\n        (void)Dialog;\n    } // retranslateUi\n\n};"),
              std::string::npos)
        << cpp.code;
    cpp = compile(form(root), TargetLanguage::Cpp, [](CompilerOptions &o) { o.autoConnection = false; });
    EXPECT_EQ(cpp.code.find("connectSlotsByName"), std::string::npos);
    for (const char *value : { "false", "True", "" }) {
        cpp = compile("<ui version=\"4.0\" connectslotsbyname=\"" + std::string(value) + "\"><class>F</class>" + root + "</ui>");
        EXPECT_EQ(cpp.code.find("connectSlotsByName"), std::string::npos) << value;
    }
    const Compiled python = compile(form(root), TargetLanguage::Python);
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
    const size_t start = compiled.code.find("from PyStrand2.VelaCore");
    EXPECT_EQ(compiled.code.substr(start, compiled.code.find("class Ui_") - start),
              binding
                  + "from mywidget import MyWidget\nfrom PyStrand2.VelaCharts import MyChart\n\n"
                    "from PyStrand2.VelaAxContainer import Ax\n\nfrom PyStrand2.VelaAxContainer import SubAx\n\n"
                    "from widgets.fancy import Fancy\nimport Plain\n\nimport icons_rc\nimport other.rc\n\n");
    EXPECT_NE(compiled.code.find("class Ui_ns_Dialog(object):\n"), std::string::npos);

    const Compiled relative = compile(form("<widget class=\"ZvDialog\"/><resources><include location=\"icons.zvrc\"/></resources>"),
                                      TargetLanguage::Python, [](CompilerOptions &o) { o.fromImports = true; });
    EXPECT_NE(relative.code.find("\nfrom  . import icons_rc\n\n"), std::string::npos);
}

TEST(FormgenTextCheck, NamesOfFilesAndPythonModules)
{
    struct Case
    {
        const char *content;
        TargetLanguage target;
        const char *message;
    };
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
        { "<resources><include location=\"my-icons.zvrc\"/></resources>", TargetLanguage::Python,
          "formgen: Invalid resource 'my-icons_rc'\n" },
        { "<resources><include location=\"my-icons.zvrc\"/></resources>", TargetLanguage::Cpp, "" },
    };
    for (const Case &c : cases) {
        const Compiled compiled = compile(form("<widget class=\"ZvDialog\"/>" + std::string(c.content)), c.target);
        EXPECT_EQ(compiled.err, c.message) << c.content;
        EXPECT_EQ(compiled.ok, std::string(c.message).empty()) << c.content;
    }
}

} // namespace
