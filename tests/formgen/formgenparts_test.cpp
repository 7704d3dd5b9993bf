// formgen's parts in process: variable names and header guards, string
// literals and escapes, the enumerator tables, the check of texts taken as
// identifiers, the walk orders, and the keyword lists.
#include "customwidgetsinfo.h"
#include "databaseinfo.h"
#include "driver.h"
#include "formcompiler.h"
#include "formdomtestutil.h"
#include "formtextcheck.h"
#include "language.h"
#include "treewalker.h"
#include "validator.h"

#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds the string from pointer and size, so NUL bytes inside the text survive and a comparison
// sees them. The byte array is a named variable because its data must outlive the call that reads
// it.
std::string utf8(const ZvString &text)
{
    const ZvByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Test data is written as UTF-8 bytes in escapes, so the tests do not depend on the encoding the
// compiler assumes for this source. The text ends at its first NUL.
ZvString qs(const char *text)
{
    return ZvString::fromUtf8(text);
}

// The target language is one setting for the whole process, which the static functions of Driver
// and the writers in language consult. The destructor does not restore the former value but sets
// C++. A Python scope inside a C++ scope therefore ends correctly, while a C++ scope inside a
// Python one would leave C++ behind for the rest of the outer scope.
class LanguageScope
{
public:
    explicit LanguageScope(TargetLanguage language) { language::setTargetLanguage(language); }
    ~LanguageScope() { language::setTargetLanguage(TargetLanguage::Cpp); }
};

// Covers two conversions. identifierFromName makes a usable variable out of a given name and
// depends on the target language through its keywords; objectNameFromClass derives a name for an
// object that has none.
TEST(FormgenNames, IdentifiersAndObjectNames)
{
    LanguageScope cpp(TargetLanguage::Cpp);
    // A character that cannot stand in an identifier becomes one underscore, counted by character
    // and not by byte: the three bytes of the bullet in "a•b" give a single "_". A leading digit
    // gets an underscore before it, a keyword gets one after it, and accented letters stay. The
    // bullet's literal is split in two because "b" is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    const std::pair<const char *, const char *> identifiers[] = {
        { "my label!", "my_label_" }, { "2d", "_2d" },   { "class", "class_" }, { "and_eq", "and_eq_" },
        { "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9" }, { "a\xe2\x80\xa2" "b", "a_b" }, { "pass", "pass" },
    };
    for (const auto &[name, expected] : identifiers)
        EXPECT_EQ(utf8(Driver::identifierFromName(qs(name))), expected) << name;
    {
        // The keyword list changes with the language: "pass" is a word of Python alone, "new" one
        // of C++ alone, and "class" belongs to both. When the block ends the target is C++ again.
        LanguageScope python(TargetLanguage::Python);
        EXPECT_EQ(utf8(Driver::identifierFromName(qs("pass"))), "pass_");
        EXPECT_EQ(utf8(Driver::identifierFromName(qs("class"))), "class_");
        EXPECT_EQ(utf8(Driver::identifierFromName(qs("new"))), "new");
    }
    // A leading "Zv" or "K" is dropped, then the capitals at the start are lowered as a run.
    // ZvLCDNumber becomes LCDNumber and, with L, C, D and N lowered, "lcdnumber", while KDateEdit
    // loses only one capital and gives "dateEdit". A class that is nothing but the prefix leaves
    // an empty name.
    const std::pair<const char *, const char *> objects[] = {
        { "ZvPushButton", "pushButton" }, { "ZvLCDNumber", "lcdnumber" }, { "KDateEdit", "dateEdit" },
        { "MyWidget", "myWidget" },       { "\xc3\x89tat", "\xc3\xa9tat" }, { "Zv", "" },
    };
    for (const auto &[className, expected] : objects)
        EXPECT_EQ(utf8(Driver::objectNameFromClass(qs(className))), expected) << className;
}

// The calls build on each other: the driver remembers each name it hands out, so changing their
// order changes the expected results.
TEST(FormgenNames, UniqueNamesAndWarnings)
{
    LanguageScope cpp(TargetLanguage::Cpp);
    Driver driver;
    // Set because the warning begins with the input file's path. Nothing is opened here, so the
    // file need not exist.
    driver.options.inputFile = qs("forms/main.ui");
    testing::internal::CaptureStderr();
    EXPECT_EQ(utf8(driver.uniqueName(qs("label"), qs("ZvLabel"))), "label");
    // A given name that is taken gets a number, and because a class is passed the driver also
    // warns. This is the one call here that produces a message.
    EXPECT_EQ(utf8(driver.uniqueName(qs("label"), qs("ZvLabel"))), "label1");
    EXPECT_EQ(utf8(driver.uniqueName(qs("label"))), "label2"); // no class: silent
    EXPECT_EQ(utf8(driver.uniqueName(ZvString(), qs("ZvPushButton"))), "pushButton");
    // The name was derived from the class and not chosen by the form, so numbering it is no cause
    // for a warning, even though a class is passed.
    EXPECT_EQ(utf8(driver.uniqueName(ZvString(), qs("ZvPushButton"))), "pushButton1");
    // With neither a name nor a class to go by, the driver falls back to "var" and numbers that
    // like any other name.
    EXPECT_EQ(utf8(driver.uniqueName(ZvString(), ZvString())), "var");
    EXPECT_EQ(utf8(driver.uniqueName(ZvString(), ZvString())), "var1");
    // "var1" was handed out just before. The number is appended to the whole wanted name and
    // starts at 1 again; the digit already there is not counted up, so the result is "var11" and
    // not "var2".
    EXPECT_EQ(utf8(driver.uniqueName(qs("var1"))), "var11");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "forms/main.ui: Warning: The name 'label' (ZvLabel) is already in use, defaulting to 'label1'.\n");

    // Many equal names are numbered in order, each number once.
    for (int i = 3; i < 2000; ++i)
        ASSERT_EQ(utf8(driver.uniqueName(qs("label"))), "label" + std::to_string(i));
}

// Python is chosen because members there carry the "self." prefix, which makes the difference
// between the root widget and the rest visible. Every record is asked for its name through the
// driver, which gives it a name on the first request and repeats that name afterwards.
TEST(FormgenNames, RecordNamesAndFinding)
{
    LanguageScope python(TargetLanguage::Python);
    const formtest::ReadResult read = formtest::readForm(formtest::ui(
        "<widget class=\"ZvDialog\" name=\"Form\"><widget class=\"ZvLabel\" name=\"same\"/>"
        "<widget class=\"ZvLabel\" name=\"same\"/><layout class=\"ZvVBoxLayout\"><item><spacer/></item></layout>"
        "<action name=\"quit\"/><actiongroup name=\"g\"/></widget>"));
    // An assertion, because the lines below follow pointers into the form that was read and would
    // make no sense after a failed read.
    ASSERT_EQ(read.error, "");
    Driver driver;
    const DomWidget *root = read.ui->elemWidget();
    // The second "same" draws a warning that is not the subject here. It is captured to keep the
    // test output quiet and dropped further down.
    testing::internal::CaptureStderr();
    // The root has to be asked first, since being first is what leaves its name without a prefix.
    EXPECT_EQ(utf8(driver.nameForWidget(root)), "Form"); // the first widget has no member prefix
    const DomWidget *first = root->elemWidget().at(0);
    const DomWidget *second = root->elemWidget().at(1);
    EXPECT_EQ(utf8(driver.nameForWidget(first)), "self.same");
    EXPECT_EQ(utf8(driver.nameForWidget(second)), "self.same1");
    EXPECT_EQ(utf8(driver.nameForWidget(first)), "self.same"); // asked again: no new number
    const DomLayout *layout = root->elemLayout().first();
    // The layout has no name, so one is derived from its class: ZvVBoxLayout loses "Zv", and the
    // run V, B is lowered, giving "vboxLayout". The spacer has neither name nor class and takes
    // the fixed name "spacerItem".
    EXPECT_EQ(utf8(driver.nameForLayout(layout)), "self.vboxLayout");
    EXPECT_EQ(utf8(driver.nameForLayoutItem(layout->elemItem().first())), "self.spacerItem");
    EXPECT_EQ(utf8(driver.nameForAction(root->elemAction().first())), "self.quit");
    EXPECT_EQ(utf8(driver.nameForActionGroup(root->elemActiongroup().first())), "self.g");
    // Ends the capture started above. GoogleTest allows one capture of a stream at a time, so it
    // must not be left open.
    testing::internal::GetCapturedStderr();
    // The search goes by the name written in the form, not by the variable. Two widgets are called
    // "same", and the first of them is found, hence the variable without a number. A name nobody
    // bears gives a null pointer, which callers have to expect.
    EXPECT_EQ(driver.findWidgetByName(qs("same")), first);
    EXPECT_EQ(utf8(driver.variableOfWidgetNamed(qs("same"))), "self.same");
    EXPECT_EQ(driver.findWidgetByName(qs("none")), nullptr);
    EXPECT_EQ(driver.findActionByName(qs("quit")), root->elemAction().first());
    EXPECT_EQ(driver.findActionGroupByName(qs("g")), root->elemActiongroup().first());
}

// Shows how a file name turns into a macro name, first for given names and then for the name the
// driver picks from its options.
TEST(FormgenNames, HeaderGuards)
{
    // The directory and everything from the first dot on are dropped, so "a.b.h" gives "A_H". A
    // character that does not fit is replaced by its code in hexadecimal between underscores: "-"
    // gives "_2D_" and a space "_20_". In "été.h" each é gives "_E9_", the T stands between them,
    // and "_H" follows, which makes "_E9_T_E9__H" with two underscores before the H. An empty name
    // gives "NONAME_H".
    const std::pair<const char *, const char *> cases[] = {
        { "", "NONAME_H" },          { "1form.h", "_1FORM_H" },        { "a.b.h", "A_H" },
        { "ui_main-window.h", "UI_MAIN_2D_WINDOW_H" }, { "dir/x y.h", "X_20_Y_H" },
        { "\xc3\xa9t\xc3\xa9.h", "_E9_T_E9__H" },  { "\xd9\xa3x.h", "_\xd9\xa3X_H" },
    };
    for (const auto &[file, guard] : cases)
        EXPECT_EQ(utf8(Driver::headerGuardName(qs(file))), guard) << file;
    // Without an output file the guard comes from the input file. An input with a directory gives
    // the plain base name, "MAIN_H", while a bare "main.ui" gives "UI_MAIN_H".
    Driver driver;
    driver.options.inputFile = qs("forms/main.ui");
    EXPECT_EQ(utf8(driver.headerGuard()), "MAIN_H");
    driver.options.inputFile = qs("main.ui");
    EXPECT_EQ(utf8(driver.headerGuard()), "UI_MAIN_H");
    driver.options.outputFile = qs("out/ui_main.h");
    EXPECT_EQ(utf8(driver.headerGuard()), "UI_MAIN_H");
}

// Writes one literal for one language and returns it. The language is set for this call alone and
// is C++ again afterwards. The two spaces are the indentation passed to the writer, which shows up
// when a literal is split. With wrap set, C++ encloses the literal in a conversion to ZvString.
std::string literal(TargetLanguage target, const ZvString &text, bool wrap = false)
{
    LanguageScope scope(target);
    ZvString out;
    {
        // The stream lives in a block of its own, so it has written everything into "out" by the
        // time "out" is read.
        ZvTextStream stream(&out, ZvIODevice::WriteOnly);
        language::writeStringLiteral(stream, text, qs("  "), wrap);
    }
    return utf8(out);
}

// Runs through empty text, characters outside ASCII, line ends, quotes, question marks and
// overlong text. The expected values are escaped once more by this source, so "\\n" below stands
// for the two characters backslash and n in the generated code.
TEST(FormgenLanguage, StringLiterals)
{
    EXPECT_EQ(literal(TargetLanguage::Cpp, ZvString()), "\"\"");
    EXPECT_EQ(literal(TargetLanguage::Cpp, ZvString(), true), "ZvString::fromUtf8(\"\")");
    // Python strings are Unicode already, so wrap makes no difference there and the plain literal
    // comes out.
    EXPECT_EQ(literal(TargetLanguage::Python, ZvString(), true), "u\"\"");
    // C++ gets the bytes of the UTF-8 form in octal, here C3 A9 as \303\251. An octal escape ends
    // after three digits at the latest, so a digit that follows in the text cannot be drawn into
    // it. Python gets the code point instead.
    EXPECT_EQ(literal(TargetLanguage::Cpp, qs("\xc3\xa9")), "\"\\303\\251\"");
    EXPECT_EQ(literal(TargetLanguage::Python, qs("\xc3\xa9")), "u\"\\u00e9\"");
    // The carriage return is dropped and the line feed written as an escape. The literal is closed
    // after it and the rest opened on a new line; both languages join adjacent literals, so the
    // value remains one text.
    EXPECT_EQ(literal(TargetLanguage::Cpp, qs("a\r\nb")), "\"a\\n\"\n\"b\"");
    EXPECT_EQ(literal(TargetLanguage::Python, qs("a\"b\\c")), "u\"a\\\"b\\\\c\"");
    EXPECT_EQ(literal(TargetLanguage::Python, qs("\xf0\x9f\x98\x80")), "u\"\\U0001f600\"");
    EXPECT_EQ(literal(TargetLanguage::Cpp, qs("\xf0\x9f\x98\x80")), "\"\\360\\237\\230\\200\"");
    // The second of two question marks is escaped in C++, which reads
    // trigraphs before literals; Python has none.
    const struct
    {
        // The three members hold the input and the code expected for it in each language. The
        // question marks are escaped in this source as well, so that no trigraph arises here
        // either.
        const char *text, *cpp, *python;
    } questionMarks[] = {
        { "Really?\?!", "\"Really?\\?!\"", "u\"Really?\?!\"" },
        { "?\?/\"", "\"?\\?/\\\"\"", "u\"?\?/\\\"\"" },
        { "a???b", "\"a?\\?\\?b\"", "u\"a???b\"" },
        { "? ?", "\"? ?\"", "u\"? ?\"" },
    };
    for (const auto &c : questionMarks) {
        EXPECT_EQ(literal(TargetLanguage::Cpp, qs(c.text)), c.cpp) << c.text;
        EXPECT_EQ(literal(TargetLanguage::Cpp, qs(c.text), true), "ZvString::fromUtf8(" + std::string(c.cpp) + ")") << c.text;
        EXPECT_EQ(literal(TargetLanguage::Python, qs(c.text)), c.python) << c.text;
    }
    // A piece holds up to 1025 characters here. Text of exactly that length stays whole, and one
    // more character moves to a second literal on its own line, four spaces in where the writer
    // was given two. In Python the "u" stands before the first piece only.
    for (TargetLanguage target : { TargetLanguage::Cpp, TargetLanguage::Python }) {
        const std::string prefix = target == TargetLanguage::Python ? "u\"" : "\"";
        const std::string exact(1025, 'x');
        EXPECT_EQ(literal(target, qs(exact.c_str())), prefix + exact + "\"");
        const std::string longer(1026, 'x');
        EXPECT_EQ(literal(target, qs(longer.c_str())), prefix + exact + "\"\n    \"x\"");
    }
}

// writeEscape has to switch the stream to another base and pad with zeros, and both settings would
// otherwise stick to whatever the caller writes next.
TEST(FormgenLanguage, EscapesRestoreTheStream)
{
    ZvString out;
    ZvTextStream stream(&out, ZvIODevice::WriteOnly);
    stream.setFieldWidth(0);
    stream.setIntegerBase(10);
    EXPECT_EQ(language::writeEscape(stream, 0xe9, 16, 4, 'u'), 6);
    EXPECT_EQ(language::writeEscape(stream, 7, 8, 3), 4);
    // Shows that the base is back at 10. If octal had stayed in force, 42 would come out as 52 and
    // the comparison below would fail.
    stream << 42;
    // The stream is still open when "out" is read, so its buffer has to be emptied by hand.
    stream.flush();
    EXPECT_EQ(utf8(out), "\\u00e9\\00742");
}

// The tables turn a number from a form into the enumerator's name. The first half demands that
// known values pass in silence, the second that an unknown value yields a fallback name and one
// warning, never a null pointer.
TEST(FormgenLanguage, EnumeratorTables)
{
    testing::internal::CaptureStderr();
    EXPECT_STREQ(language::toolBarAreaName(4), "TopToolBarArea");
    EXPECT_STREQ(language::toolBarAreaName(15), "AllToolBarAreas");
    EXPECT_STREQ(language::dockWidgetAreaName(8), "BottomDockWidgetArea");
    EXPECT_STREQ(language::sizePolicyName(13), "Ignored");
    EXPECT_STREQ(language::paletteRoleName(20), "PlaceholderText");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_STREQ(language::sizePolicyName(2), "Preferred");
    // Values are looked up whole and not taken apart into bits: 15 has an entry of its own, while
    // 3 has none and falls back to the table's default.
    EXPECT_STREQ(language::toolBarAreaName(3), "NoToolBarArea");
    EXPECT_STREQ(language::paletteRoleName(99), "WindowText");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "formgen: Warning: Invalid enumeration value 2, defaulting to Preferred\n"
              "formgen: Warning: Invalid enumeration value 3, defaulting to NoToolBarArea\n"
              "formgen: Warning: Invalid enumeration value 99, defaulting to WindowText\n");
}

// Each lambda writes one construct without knowing the language. Running the same lambda under
// both targets shows that a caller needs no branch of its own.
TEST(FormgenLanguage, ConstructsOfBothLanguages)
{
    // Takes any callable that accepts a stream. The inner block ends the stream before its text is
    // read, and the scope sets the language back to C++ afterwards.
    auto written = [](TargetLanguage target, auto write) {
        LanguageScope scope(target);
        ZvString out;
        {
            ZvTextStream stream(&out, ZvIODevice::WriteOnly);
            write(stream);
        }
        return utf8(out);
    };
    // C++ keeps both signatures, parameter types included, inside the SIGNAL and SLOT macros.
    // Python addresses the members by name, so everything from the parenthesis on is cut:
    // "clicked(bool)" becomes button.clicked.
    auto connect = [](ZvTextStream &s) {
        language::writeConnect(s, { qs("button"), qs("clicked(bool)") }, { qs("Form"), qs("accept()") });
    };
    EXPECT_EQ(written(TargetLanguage::Cpp, connect),
              "ZvObject::connect(button, SIGNAL(clicked(bool)), Form, SLOT(accept()))");
    EXPECT_EQ(written(TargetLanguage::Python, connect), "button.clicked.connect(Form.accept)");
    // A type that ends in "*" is joined to the parameter name without a space, and any other type
    // gets one. Python writes neither the type nor the indentation, so both heads look alike
    // there. In C++ the indentation goes before the opening brace only; indenting the first line
    // is left to the caller.
    auto head = [](ZvTextStream &s) {
        language::FunctionHead head;
        head.name = "setupUi";
        head.parameterType = qs("ZvDialog *");
        head.parameterName = qs("Dialog");
        head.indent = qs("    ");
        language::writeFunctionStart(s, head);
        head.parameterType = qs("ZvDialog");
        language::writeFunctionStart(s, head);
        language::writeFunctionEnd(s, "setupUi");
    };
    EXPECT_EQ(written(TargetLanguage::Cpp, head),
              "void setupUi(ZvDialog *Dialog)\n    {\nvoid setupUi(ZvDialog Dialog)\n    {\n} // setupUi\n\n");
    EXPECT_EQ(written(TargetLanguage::Python, head),
              "def setupUi(self, Dialog):\ndef setupUi(self, Dialog):\n# setupUi\n\n");
    // The flag tells whether arguments follow. If so, the parenthesis stays open and the caller
    // must write the arguments and close it. If not, C++ gets no parentheses at all, because
    // "ZvLabel label()" would declare a function, while Python needs "()" to create the object.
    // The bar merely separates the two results.
    auto construct = [](ZvTextStream &s) {
        language::writeConstruction(s, qs("ZvLabel"), qs("label"), true);
        s << '|';
        language::writeConstruction(s, qs("ZvLabel"), qs("label"), false);
    };
    EXPECT_EQ(written(TargetLanguage::Cpp, construct), "ZvLabel label(|ZvLabel label");
    EXPECT_EQ(written(TargetLanguage::Python, construct), "label = ZvLabel(|label = ZvLabel()");
    // An empty name in the list is skipped when opening and when closing, so the braces stay
    // balanced. Closing goes through the list backwards, the innermost namespace first.
    auto namespaces = [](ZvTextStream &s) {
        const ZvStringList names = { qs("a"), ZvString(), qs("b") };
        language::writeNamespaceOpen(s, names);
        language::writeNamespaceClose(s, names);
    };
    EXPECT_EQ(written(TargetLanguage::Cpp, namespaces),
              "namespace a {\nnamespace b {\n} // namespace b\n} // namespace a\n");
    {
        // Two ways to deal with "::", which Python lacks: flattenScope makes a single identifier
        // out of the path, scopeToDot keeps it as a path of attributes. Under C++ flattenScope
        // leaves the text as it is, as the check after this block shows.
        LanguageScope python(TargetLanguage::Python);
        EXPECT_EQ(utf8(language::flattenScope(qs("a::b::C"))), "a_b_C");
        EXPECT_EQ(utf8(language::scopeToDot(qs("a::b::C"))), "a.b.C");
        EXPECT_EQ(utf8(language::boolLiteral(true)), "True");
    }
    EXPECT_EQ(utf8(language::flattenScope(qs("a::b"))), "a::b");
    EXPECT_EQ(utf8(language::boolLiteral(false)), "false");
}

TEST(FormgenTextCheck, IdentifiersAndQualifiedNames)
{
    // A digit may stand anywhere but at the front, and that goes for digits of other scripts too,
    // such as the Arabic one in the last entry of the second row. Empty text is no identifier.
    const std::pair<const char *, bool> identifiers[] = {
        { "Dialog", true }, { "_x9", true }, { "\xc3\xa9t\xc3\xa9", true }, { "9x", false },
        { "a b", false },   { "a;b", false }, { "", false },                 { "x\xd9\xa3", true },
        // Letter numbers are parts of identifiers, other numbers are not.
        { "x\xe2\x85\xa0", true }, { "x\xc2\xb2", false }, { "\xc2\xbdhalf", false },
    };
    for (const auto &[text, valid] : identifiers)
        EXPECT_EQ(isFormIdentifier(qs(text)), valid) << text;
    // Each part between the "::" must be an identifier in its own right. Only a leading "::" may
    // stand without a part before it, as it names the global scope. "a:::b" fails because a lone
    // colon is left over.
    const std::pair<const char *, bool> qualified[] = {
        { "ns::Dialog", true }, { "::Dialog", true }, { "a::b::C", true }, { "a::", false },
        { "a:::b", false },     { "::", false },      { "a::b c", false }, { "Dialog", true },
    };
    for (const auto &[text, valid] : qualified)
        EXPECT_EQ(isFormQualifiedName(qs(text)), valid) << text;
}

// Texts from the form end up in generated code as identifiers, so anything that could end a
// statement or open another must be refused. Each case is read as a form, its database connections
// are collected, and the check is then run on both.
TEST(FormgenTextCheck, HostileFormTexts)
{
    struct Case
    {
        const char *content;
        // The whole expected error output, where an empty string means that the form is accepted.
        // A case holds at most one message because the check stops at the first text it refuses.
        const char *message;
    };
    // How strict the check is depends on how a text is used. A property name must be an identifier
    // because it becomes part of a setter's name; with stdset="0", on the property or as the
    // form's default, it is only quoted inside a string, so "x y" passes. A connection named
    // "(default)" is accepted although it is no identifier. In a stretch list empty entries and
    // negative numbers pass, so "1,,-2" is fine and "x" is not.
    const Case cases[] = {
        { "<class>Form</class><exportmacro>EXPORT</exportmacro><widget class=\"ns::Base\"/>", "" },
        { "<class>Form; int x</class><widget/>", "formgen: Invalid class 'Form; int x'\n" },
        { "<exportmacro>A B</exportmacro><widget/>", "formgen: Invalid export macro 'A B'\n" },
        { "<widget class=\"ZvLabel\"><widget class=\"X(); y\"/></widget>", "formgen: Invalid widget class 'X(); y'\n" },
        { "<widget><layout class=\"L*\"/></widget>", "formgen: Invalid layout class 'L*'\n" },
        { "<widget><layout class=\"ZvVBoxLayout\"/><layout class=\"Z&quot;\"/></widget>",
          "formgen: Invalid layout class 'Z\"'\n" },
        { "<widget/><pixmapfunction>f()</pixmapfunction>", "formgen: Invalid pixmap function 'f()'\n" },
        { "<widget/><layoutfunction spacing=\"s\" margin=\"m-1\"/>", "formgen: Invalid layout function 'm-1'\n" },
        { "<widget/><customwidgets><customwidget><class>C</class><extends>B{</extends></customwidget></customwidgets>",
          "formgen: Invalid base class 'B{'\n" },
        { "<widget/><customwidgets><customwidget><class>C</class><addpagemethod>a::b</addpagemethod></customwidget>"
          "</customwidgets>",
          "formgen: Invalid add page method 'a::b'\n" },
        { "<widget><property name=\"database\"><stringlist><string>db-1</string></stringlist></property></widget>",
          "formgen: Invalid database connection 'db-1'\n" },
        { "<widget><property name=\"database\"><stringlist><string>(default)</string><string>t</string>"
          "<string>f</string></stringlist></property></widget>",
          "" },
        // Property texts the setup writers copy into code.
        { "<widget><property name=\"a;b\"><bool>true</bool></property></widget>", "formgen: Invalid property name 'a;b'\n" },
        { "<widget><property name=\"a&quot;b\" stdset=\"0\"><bool>true</bool></property></widget>", "" },
        { "@ stdSetDef=\"0\"<widget><property name=\"x y\"><bool>true</bool></property></widget>", "" },
        { "<widget><property name=\"e\"><enum>Vela::AlignLeft | Vela::AlignTop|4</enum></property></widget>", "" },
        { "<widget><property name=\"e\"><enum>a);b(</enum></property></widget>", "formgen: Invalid enumerator 'a);b('\n" },
        { "<widget><property name=\"s\"><set>A||B</set></property></widget>", "formgen: Invalid set 'A||B'\n" },
        { "<widget><property name=\"c\"><cursorShape>Arrow)</cursorShape></property></widget>",
          "formgen: Invalid cursor shape 'Arrow)'\n" },
        { "<widget><property name=\"l\"><locale language=\"C\" country=\"x.y\"/></property></widget>",
          "formgen: Invalid locale 'x.y'\n" },
        { "<widget><property name=\"f\"><font><stylestrategy>A,B</stylestrategy></font></property></widget>",
          "formgen: Invalid style strategy 'A,B'\n" },
        { "<widget><property name=\"p\"><sizepolicy hsizetype=\"Fixed)\" vsizetype=\"Fixed\"/></property></widget>",
          "formgen: Invalid size type 'Fixed)'\n" },
        { "<widget><property name=\"b\"><brush brushstyle=\"Solid Pattern\"/></property></widget>",
          "formgen: Invalid brush style 'Solid Pattern'\n" },
        { "<widget><property name=\"b\"><brush brushstyle=\"LinearGradientPattern\"><gradient spread=\"P-S\"/></brush>"
          "</property></widget>",
          "formgen: Invalid gradient spread 'P-S'\n" },
        { "<widget><property name=\"p\"><palette><active><colorrole role=\"Window;\"><brush/></colorrole></active></palette>"
          "</property></widget>",
          "formgen: Invalid colour role 'Window;'\n" },
        // Every group of a palette, up to the first refusal.
        { "<widget><property name=\"p\"><palette><active><colorrole role=\"Window\"><brush/></colorrole></active><disabled>"
          "<colorrole role=\"Base\"><brush brushstyle=\"Solid Pattern\"/></colorrole><colorrole role=\"Text!\"/></disabled>"
          "</palette></property></widget>",
          "formgen: Invalid brush style 'Solid Pattern'\n" },
        { "<widget><property name=\"p\"><palette><inactive><colorrole role=\"Base\"><brush brushstyle=\"LinearGradientPattern\">"
          "<gradient spread=\"Pad\" coordinatemode=\"Logical-Mode\"/></brush></colorrole></inactive></palette></property></widget>",
          "formgen: Invalid gradient coordinate mode 'Logical-Mode'\n" },
        { "<widget><widget><attribute name=\"pageId\"><string>1; x</string></attribute></widget></widget>",
          "formgen: Invalid page id '1; x'\n" },
        { "<widget><widget><attribute name=\"toolBarArea\"><enum>Top Area</enum></attribute></widget></widget>",
          "formgen: Invalid enumerator 'Top Area'\n" },
        { "<widget><layout rowstretch=\"1,,-2\" stretch=\"1,x\"/></widget>", "formgen: Invalid stretch 'x'\n" },
        { "<widget><layout><item alignment=\"Vela::AlignTop;\"><widget/></item></layout></widget>",
          "formgen: Invalid alignment 'Vela::AlignTop;'\n" },
        { "<widget><item><property name=\"t(\"><string>x</string></property></item></widget>",
          "formgen: Invalid property name 't('\n" },
        { "<widget/><buttongroups><buttongroup name=\"g\"><property name=\"-x\"><bool>true</bool></property>"
          "</buttongroup></buttongroups>",
          "formgen: Invalid property name '-x'\n" },
        // Item flags and check states are enumerators too, in columns and rows as well.
        { "<widget><item><property name=\"flags\"><set>ItemIsEnabled|ItemIsSelectable</set></property>"
          "<property name=\"checkState\"><enum>Checked</enum></property></item></widget>",
          "" },
        { "<widget><item><item><property name=\"flags\"><set>A);x(</set></property></item></item></widget>",
          "formgen: Invalid set 'A);x('\n" },
        { "<widget><column><property name=\"checkState\"><enum>Checked;</enum></property></column></widget>",
          "formgen: Invalid enumerator 'Checked;'\n" },
        { "<widget><row><property name=\"textAlignment\"><set>AlignLeft\"</set></property></row></widget>",
          "formgen: Invalid set 'AlignLeft\"'\n" },
    };
    for (const Case &c : cases) {
        // "@" and attributes up to the first element: attributes of the form.
        std::string content = c.content;
        std::string attributes;
        // The attributes are taken out first, since the next statement cuts them off. For the
        // content that starts with @ stdSetDef="0" the first "<" is at index 15, so 14 characters
        // from index 1 are taken, among them the space that separates them from what precedes.
        if (content.rfind("@", 0) == 0) {
            attributes = content.substr(1, content.find('<') - 1);
            content = content.substr(content.find('<'));
        }
        const formtest::ReadResult read = formtest::readForm(formtest::ui(content, attributes));
        // The case must be well-formed XML. A refusal by the reader would say nothing about the
        // check under test, so the test stops there.
        ASSERT_EQ(read.error, "") << c.content;
        DatabaseInfo databases;
        // checkFormTexts is handed the collected connections, so the walk has to come before it.
        databases.walkUi(read.ui.get());
        testing::internal::CaptureStderr();
        const bool valid = checkFormTexts(read.ui.get(), databases);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.content;
        // Return value and output have to agree: the check fails exactly when it has printed
        // something.
        EXPECT_EQ(valid, std::string(c.message).empty()) << c.content;
    }
}

// A signature is copied into the SIGNAL and SLOT macros, so it must not be able to close them. The
// list also fixes that nested template arguments pass, that a bare name without parentheses is
// enough, and that nothing may follow the closing parenthesis.
TEST(FormgenTextCheck, SignalAndSlotSignatures)
{
    const std::pair<const char *, bool> signatures[] = {
        { "clicked()", true },
        { "toggled(bool)", true },
        { "valueChanged(const ZvMap<int, ZvString> &)", true },
        { "close", true },
        { "", false },
        { "(int)", false },
        { "a b()", false },
        { "clicked())); evil((", false },
        { "clicked(\")", false },
        { "clicked(')", false },
        { "clicked(\\)", false },
        { "clicked(int;)", false },
        { "clicked({)", false },
        { "clicked(int\n)", false },
        { "clicked(int", false },
        { "clicked()x", false },
    };
    for (const auto &[text, valid] : signatures)
        EXPECT_EQ(isFormSignature(qs(text)), valid) << text;
    // The same rule applied through a whole form. In the code, the slot "x()); y(" would close the
    // macro and the connect call and begin a statement of its own. Sender, signal and receiver are
    // valid, so the message can only come from the slot.
    const std::string connection = "<widget name=\"a\"/><connections><connection><sender>a</sender>"
                                   "<signal>clicked()</signal><receiver>a</receiver><slot>x()); y(</slot>"
                                   "</connection></connections>";
    const formtest::ReadResult read = formtest::readForm(formtest::ui(connection, ""));
    ASSERT_EQ(read.error, "");
    DatabaseInfo databases;
    databases.walkUi(read.ui.get());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(checkFormTexts(read.ui.get(), databases));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "formgen: Invalid signature 'x()); y('\n");
}

// Records every visit by kind and name attribute.
class RecordingWalker : public TreeWalker
{
public:
    // The mark is added before the base class descends, so a parent stands ahead of its contents
    // in the trace. Without the call to the base class the walk would end at this widget.
    void walkWidget(DomWidget *widget) override
    {
        m_trace += "W:" + utf8(widget->attrName()) + " ";
        TreeWalker::walkWidget(widget);
    }
    void walkLayout(DomLayout *layout) override
    {
        m_trace += "L:" + utf8(layout->attrName()) + " ";
        TreeWalker::walkLayout(layout);
    }
    void walkSpacer(DomSpacer *spacer) override
    {
        m_trace += "S:" + utf8(spacer->attrName()) + " ";
        TreeWalker::walkSpacer(spacer);
    }
    // Records the property and stops there; its value is of no interest for the order. Actions,
    // references, button groups, tab stops and hints end the walk in the same way.
    void walkProperty(DomProperty *property) override { m_trace += "P:" + utf8(property->attrName()) + " "; }
    void walkAction(DomAction *action) override { m_trace += "A:" + utf8(action->attrName()) + " "; }
    // Groups can hold actions and further groups, so unlike a single action this visit has to pass
    // on to the base class.
    void walkActionGroup(DomActionGroup *group) override
    {
        m_trace += "G:" + utf8(group->attrName()) + " ";
        TreeWalker::walkActionGroup(group);
    }
    void walkActionRef(DomActionRef *reference) override { m_trace += "R:" + utf8(reference->attrName()) + " "; }
    void walkButtonGroup(DomButtonGroup *group) override { m_trace += "B:" + utf8(group->attrName()) + " "; }
    // Tab stops and hints carry no name, so a fixed letter marks the visit.
    void walkTabStops(DomTabStops *) override { m_trace += "T "; }
    void walkConnectionHints(DomConnectionHints *) override { m_trace += "H "; }

    // One mark for each visit, in order and each followed by a space, so the expected trace ends
    // in a space too.
    std::string m_trace;
};

TEST(FormgenWalks, BaseWalkOrder)
{
    // The children of the root are deliberately out of walk order, so the trace shows the walker's
    // order and not the document's. The layout called "second" comes first in the document and is
    // the one visited; nothing inside "first" may show up, neither its spacer nor the widget
    // "deep".
    const formtest::ReadResult read = formtest::readForm(formtest::ui(
        "<widget name=\"root\"><layout name=\"second\"/><property name=\"p\"/><widget name=\"child\"/>"
        "<addaction name=\"r\"/><actiongroup name=\"g\"><actiongroup name=\"inner\"/><action name=\"ga\"/></actiongroup>"
        "<action name=\"a\"/><layout name=\"first\"><property name=\"lp\"/><item><spacer name=\"s\"/></item><item/>"
        "<item><layout name=\"nested\"><item><widget name=\"deep\"/></item></layout></item></layout></widget>"
        "<tabstops/><buttongroups><buttongroup name=\"bg\"/></buttongroups>"
        "<connections><connection><hints/></connection><connection/></connections>"));
    ASSERT_EQ(read.error, "");
    RecordingWalker walker;
    walker.walkUi(read.ui.get());
    // Actions, groups (their actions before nested groups), references,
    // properties, child widgets, then the first layout only; button groups,
    // then tab stops. Connections are not part of the root walk.
    EXPECT_EQ(walker.m_trace, "W:root A:a G:g A:ga G:inner R:r P:p W:child L:second B:bg T ");
    // A fresh walker, so the trace starts empty. The form has two connections but only one has
    // hints, hence a single mark.
    RecordingWalker connections;
    connections.walkConnections(read.ui->elemConnections());
    EXPECT_EQ(connections.m_trace, "H ");
}

// Nothing below the root has a name, so the names given to the two sorts of label show the order
// in which the validator reached them.
TEST(FormgenWalks, ValidatorNamesInWalkOrder)
{
    LanguageScope cpp(TargetLanguage::Cpp);
    const formtest::ReadResult read = formtest::readForm(formtest::ui(
        "<widget class=\"ZvDialog\" name=\"Form\"><layout class=\"ZvGridLayout\"><item><widget class=\"ZvLabel\"/></item>"
        "<item><spacer/></item><item><widget class=\"ZvLabel\"/></item></layout>"
        "<widget class=\"ZvLabel\"/><action/><actiongroup/></widget>"));
    ASSERT_EQ(read.error, "");
    Driver driver;
    FormCompiler compiler(&driver);
    // The validator gets at the driver through the compiler, so all names given during the walk
    // land in the driver that is asked below.
    Validator validator(&compiler);
    validator.walkUi(read.ui.get());
    const DomWidget *root = read.ui->elemWidget();
    const DomLayout *grid = root->elemLayout().first();
    EXPECT_EQ(utf8(driver.nameForWidget(root)), "Form");
    EXPECT_EQ(utf8(driver.nameForAction(root->elemAction().first())), "action");
    EXPECT_EQ(utf8(driver.nameForActionGroup(root->elemActiongroup().first())), "actionGroup");
    EXPECT_EQ(utf8(driver.nameForWidget(root->elemWidget().first())), "label"); // before the layout's widgets
    EXPECT_EQ(utf8(driver.nameForLayout(grid)), "gridLayout");
    // The plain "label" went to the root's own child, so the widgets in the grid take the numbers
    // from 1 on, in the order of their items.
    EXPECT_EQ(utf8(driver.nameForWidget(grid->elemItem().at(0)->elemWidget())), "label1");
    EXPECT_EQ(utf8(driver.nameForSpacer(grid->elemItem().at(1)->elemSpacer())), "spacerItem");
    EXPECT_EQ(utf8(driver.nameForWidget(grid->elemItem().at(2)->elemWidget())), "label2");
}

// One form serves two walkers that collect facts before code is written: the database connections
// in use, and the declarations of custom widgets. It includes repeated, circular and
// self-referring entries on purpose.
TEST(FormgenWalks, InformationWalkers)
{
    const formtest::ReadResult read = formtest::readForm(formtest::ui(
        "<widget class=\"ZvDialog\">"
        "<widget><property name=\"database\"><stringlist><string>main</string></stringlist></property>"
        "<widget><property name=\"database\"><stringlist><string>hidden</string></stringlist></property></widget></widget>"
        "<widget><property name=\"frameworkCode\"><bool>False</bool></property>"
        "<widget><property name=\"database\"><stringlist><string>never</string></stringlist></property></widget></widget>"
        "<widget><property name=\"frameworkCode\"><bool>TRUE</bool></property>"
        "<property name=\"database\"><stringlist><string>other</string><string>t</string><string>f</string></stringlist></property>"
        "<widget><property name=\"database\"><stringlist><string>main</string></stringlist></property></widget></widget>"
        "</widget>"
        "<customwidgets>"
        "<customwidget><class>Area</class><extends>ZvMdiArea</extends><container>0</container></customwidget>"
        "<customwidget><class>Bar</class><extends>ZvToolBar</extends></customwidget>"
        "<customwidget><class>SubBar</class><extends>Bar</extends><container>1</container><addpagemethod>addThing</addpagemethod></customwidget>"
        "<customwidget><class>Self</class><extends>Self</extends></customwidget>"
        "<customwidget><class>Loop1</class><extends>Loop2</extends></customwidget>"
        "<customwidget><class>Loop2</class><extends>Loop1</extends></customwidget>"
        "<customwidget><class>Area</class><extends>ZvScrollArea</extends><container>2</container></customwidget>"
        "</customwidgets>"));
    ASSERT_EQ(read.error, "");
    DatabaseInfo databases;
    databases.walkUi(read.ui.get());
    // "hidden" and "never" are missing: one lies below a widget that has a connection but no
    // frameworkCode, the other below a widget whose frameworkCode is False. Below the widget
    // marked TRUE the walk goes on, and case does not matter in that word. It meets "main" a
    // second time there, but the name is listed once.
    EXPECT_EQ(databases.connections(), (ZvStringList{ qs("main"), qs("other") }));

    CustomWidgetsInfo info;
    info.walkUi(read.ui.get());
    EXPECT_TRUE(info.inheritsClass(qs("ZvLabel"), qs("ZvLabel")));
    // Only declarations in the form itself are followed. The library's own hierarchy is not known
    // here, so callers must ask for the exact built-in class they mean.
    EXPECT_FALSE(info.inheritsClass(qs("ZvStackedWidget"), qs("ZvWidget")));
    // Found in two steps, from SubBar to Bar and from Bar to ZvToolBar.
    EXPECT_TRUE(info.inheritsClass(qs("SubBar"), qs("ZvToolBar")));
    // A class that names itself as its base must not send the search round forever. It still
    // counts as inheriting from itself, as any class does.
    EXPECT_FALSE(info.inheritsClass(qs("Self"), qs("ZvWidget")));
    EXPECT_TRUE(info.inheritsClass(qs("Self"), qs("Self")));
    EXPECT_FALSE(info.inheritsClass(qs("Loop1"), qs("ZvWidget"))); // ends
    EXPECT_TRUE(info.inheritsClass(qs("Loop1"), qs("Loop2")));
    // One match in the list is enough; SubBar is no ZvMenu but does reach ZvToolBar.
    EXPECT_TRUE(info.inheritsOneOf(qs("SubBar"), { qs("ZvMenu"), qs("ZvToolBar") }));
    // The later declaration of Area counts.
    EXPECT_EQ(utf8(info.builtinAddPageMethod(qs("Area"))), "setWidget");
    // This too comes from the later declaration, whose container value is 2; the earlier one says
    // 0. Any number other than 0 seems to do, as SubBar with 1 shows for the entry's form.
    EXPECT_TRUE(info.isCustomContainer(qs("Area")));
    // Derived from the built-in base that SubBar reaches, ZvToolBar. The method the form declares
    // for the class is kept apart and is returned by customAddPageMethod. A class without a way to
    // add pages gives an empty text.
    EXPECT_EQ(utf8(info.builtinAddPageMethod(qs("SubBar"))), "addWidget");
    EXPECT_EQ(utf8(info.builtinAddPageMethod(qs("ZvMdiArea"))), "addSubWindow");
    EXPECT_EQ(utf8(info.builtinAddPageMethod(qs("ZvLabel"))), "");
    EXPECT_EQ(utf8(info.customAddPageMethod(qs("SubBar"))), "addThing");
    // Bar is declared but says nothing about being a container, and ZvWidget is not declared at
    // all; both count as no container.
    EXPECT_FALSE(info.isCustomContainer(qs("Bar")));
    EXPECT_FALSE(info.isCustomContainer(qs("ZvWidget")));
    // "Line" is a name used in forms and not a class, so it has to be replaced before code is
    // written. The match is exact, and "ZvLine" is left alone.
    EXPECT_EQ(utf8(CustomWidgetsInfo::effectiveClassName(qs("Line"))), "ZvFrame");
    EXPECT_EQ(utf8(CustomWidgetsInfo::effectiveClassName(qs("ZvLine"))), "ZvLine");
}

// A twin of the helper in the faults test. Both sit in unnamed namespaces, so they do not clash if
// the tests are linked into one program.
bool haveProgram(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Compares with the keyword list of the python3 installed on the machine, words and order alike.
// An interpreter with a different set of keywords therefore makes this test fail.
TEST(FormgenKeywords, PythonListIsThePythonKeywordList)
{
    if (!haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    int count = 0;
    // The array comes with its length in "count" and is read by index, without relying on an end
    // mark.
    const char *const *words = language::pythonKeywords(&count);
    std::string ours;
    for (int i = 0; i < count; ++i)
        ours += std::string(i ? " " : "") + words[i];
    // Python joins the words with single spaces, as the loop above does, and print adds the
    // newline that is appended to "ours" in the comparison.
    FILE *pipe = popen("python3 -c 'import keyword; print(\" \".join(keyword.kwlist))'", "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096] = {};
    // Reads until the end of the output or until 4095 bytes are in. A longer list would be cut off
    // and the comparison would fail. The pipe is closed only after the read, so Python can finish
    // writing.
    const size_t got = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    EXPECT_EQ(ours + "\n", std::string(buffer, got));
}

// Tests the keyword list against the compiler in two directions: each listed word must be unusable
// as a variable name, and the name made from it must be usable.
TEST(FormgenKeywords, EveryCppWordIsRefusedAndItsSanitisedFormAccepted)
{
    if (!haveProgram("g++"))
        GTEST_SKIP() << "g++ is not installed";
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char scratch[] = "/tmp/formgenkeywords-XXXXXX";
    const std::string dir = ::mkdtemp(scratch);
    int count = 0;
    const char *const *words = language::cppKeywords(&count);
    LanguageScope cpp(TargetLanguage::Cpp);
    // Each word overwrites the same file twice and starts g++ twice. The checks are expectations,
    // so the loop runs to its end and the directory is removed even after a failure.
    for (int i = 0; i < count; ++i) {
        const std::string word = words[i];
        const std::string file = dir + "/k.cpp";
        formtest::writeTextFile(file, "int " + word + ";\n");
        // For "class" the file reads "int class;" and must be rejected. C++20 is chosen so that
        // the newer words in the list are keywords as well. The compiler's errors are expected
        // here and thrown away.
        EXPECT_NE(std::system(("g++ -std=c++20 -fsyntax-only '" + file + "' 2>/dev/null").c_str()), 0) << word;
        formtest::writeTextFile(file, "int " + utf8(Driver::identifierFromName(qs(word.c_str()))) + ";\n");
        // Now the file reads "int class_;" and must pass. Errors are left visible this time, as
        // they would explain a failure.
        EXPECT_EQ(std::system(("g++ -std=c++20 -fsyntax-only '" + file + "'").c_str()), 0) << word;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
