// Generated code read by the programs that consume it: each fixture form is
// compiled to C++ and to Python (compared with its golden output), the C++
// is checked by g++ against stub framework headers made from the class table
// (included twice, the form class built and both functions called), and the
// Python is parsed, imported and run by python3 against a fake binding.
#include "formelementclasstable.h"

#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using toolrun::ScratchDir;

// The built program, or the installed one when the run names it.
const std::string program = std::getenv("FORMGEN_INSTALLED") ? std::getenv("FORMGEN_INSTALLED") : FORMGEN_PROGRAM;
// Both the forms/ inputs and the golden/ outputs are found below this directory, and the goldens
// are written back there in update mode.
const std::string dataDir = std::string(VELA_TEST_DATA_DIR) + "/formgen";
const std::string sourceDir = FORMGEN_TEST_SOURCE_DIR;

// The shell's own lookup decides, so a program counts as present when it is on the PATH of the
// test run. The name is pasted into the command unquoted and has to be a plain word.
bool haveProgram(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Creates the directories above the last slash and leaves the last component alone, as it is the
// file to be written: "/tmp/s/widgets/fancy.h" makes /tmp, /tmp/s and /tmp/s/widgets.
void makeDirectories(const std::string &path)
{
    // The search starts at index 1 so that the leading slash of an absolute path does not give an
    // empty name. The result of mkdir is ignored because most of these directories exist already.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0755);
}

// Table strings become UTF-8 std::string here, so that they can serve as map keys, file names and
// pieces of stub source.
std::string text(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

// The calls and enumerators the setup writers themselves write.
const char *const writtenMethods[] = {
    "setObjectName", "objectName", "isEmpty", "resize", "setCurrentRow", "setCurrentIndex", "layout", "setSpacing",
    "setFrameShape", "setFrameShadow", "setContentsMargins", "setProperty", "viewport", "setHeightForWidth",
    "sizePolicy", "hasHeightForWidth", "addItem", "setItemText", "addButton", "setControl", "setBuddy", "setMenuBar",
    "addToolBar", "insertToolBarBreak", "addDockWidget", "setStatusBar", "setCentralWidget", "addWidget", "setWidget",
    "addSubWindow", "setPage", "addPage", "setItemToolTip", "addTab", "setTabText", "setTabToolTip",
    "setTabWhatsThis", "indexOf", "header", "horizontalHeader", "verticalHeader", "raise", "menuAction", "addLayout",
    "setStretch", "setRowStretch", "setColumnStretch", "setColumnMinimumWidth", "setRowMinimumHeight", "setMargin",
    "setFamily", "setPointSize", "setBold", "setItalic", "setUnderline", "setWeight", "setStrikeOut", "setKerning",
    "setStyleStrategy", "setHorizontalStretch", "setVerticalStretch", "addPixmap", "addFile", "setSpread",
    "setCoordinateMode", "setColorAt", "setStyle", "setColor", "setBrush", "setVisible", "setCascadingSectionResizes",
    "setMinimumSectionSize", "setDefaultSectionSize", "setHighlightSections", "setShowSortIndicator",
    "setStretchLastSection", "addAction", "addSeparator", "setHeaderItem", "headerItem", "setText", "setItem",
    "setHorizontalHeaderItem", "setVerticalHeaderItem", "horizontalHeaderItem", "verticalHeaderItem", "item",
    "topLevelItem", "child", "columnCount", "rowCount", "setColumnCount", "setRowCount", "isSortingEnabled",
    "setSortingEnabled", "setIcon", "setForeground", "setBackground", "setFont", "setTextAlignment",
    "setCheckState", "setToolTip", "setWhatsThis", "setStatusTip", "setFlags",
};
// Each name becomes an int constant in the common stub base, next to the methods. A name must not
// stand in both lists, since a class cannot have a constant and a function of the same name.
const char *const writtenEnumerators[] = {
    "Normal", "Disabled", "Active", "Selected", "Off", "On", "HLine", "VLine", "Sunken", "LabelRole", "FieldRole",
    "SpanningRole", "Fixed", "Minimum", "Maximum", "Preferred", "MinimumExpanding", "Expanding", "Ignored",
    "NoToolBarArea", "LeftToolBarArea", "RightToolBarArea", "TopToolBarArea", "BottomToolBarArea", "AllToolBarAreas",
    "NoDockWidgetArea", "LeftDockWidgetArea", "RightDockWidgetArea", "TopDockWidgetArea", "BottomDockWidgetArea",
    "AllDockWidgetAreas", "Inactive", "PreferDefault", "NoAntialias", "WindowText", "Button", "Light", "Midlight",
    "Dark", "Mid", "Text", "BrightText", "ButtonText", "Base", "Window", "Shadow", "Highlight", "HighlightedText",
    "Link", "LinkVisited", "AlternateBase", "NoRole", "ToolTipBase", "ToolTipText", "PlaceholderText",
};

// These are declared in vela_stub.h itself. writeStubTree tests the class table against this list
// so that no other header declares them a second time.
const char *const valueClasses[] = {
    "Vela", "ZvString", "ZvStringList", "ZvByteArray", "ZvVariant", "ZvCoreApplication", "ZvSizePolicy", "ZvFont",
    "ZvIcon", "ZvPixmap", "ZvColor", "ZvBrush", "ZvPalette", "ZvGradient", "ZvLinearGradient", "ZvRadialGradient",
    "ZvConicalGradient", "ZvCursor", "ZvSize", "ZvSizeF", "ZvRect", "ZvRectF", "ZvPoint", "ZvPointF", "ZvLocale",
    "ZvDate", "ZvTime", "ZvDateTime", "ZvChar", "ZvUrl", "ZvObject", "ZvActionGroup",
};

// The setters of the fixtures' properties and their scoped enumerators and
// cursor shapes, read from the forms.
void collectFormNames(const std::string &formText, std::set<std::string> &methods, std::set<std::string> &enumerators)
{
    static const std::regex property("<property name=\"([A-Za-z_][A-Za-z0-9_]*)\"");
    // Runs over the whole form text, not just enum elements, and keeps the part after the "::". A
    // set written as "Vela::AlignLeft|Vela::AlignTop" gives two matches, AlignLeft and AlignTop.
    static const std::regex scoped("[A-Za-z_][A-Za-z0-9_]*::([A-Za-z_][A-Za-z0-9_]*)");
    static const std::regex shape("<cursorShape>([A-Za-z_][A-Za-z0-9_]*)</cursorShape>");
    static const std::regex role("role=\"([A-Za-z_][A-Za-z0-9_]*)\"");
    static const std::regex locale("(?:language|country)=\"([A-Za-z_][A-Za-z0-9_]*)\"");
    static const std::regex gradient("(?:spread|coordinatemode|brushstyle)=\"([A-Za-z_][A-Za-z0-9_]*)\"");
    // Item flags, alignments and check states name their enumerators bare.
    static const std::regex bare("<(?:set|enum)>(?:[A-Za-z_][A-Za-z0-9_]*\\|)*([A-Za-z_][A-Za-z0-9_]*)</");
    // Splits a match of the pattern above into its words. A repeated group remembers only its last
    // repetition, so the pattern above alone would yield just the final flag of a set.
    static const std::regex barePart("([A-Za-z_][A-Za-z0-9_]*)");
    // The form names this method in full, so it goes into the methods as it stands, without the
    // "set" prefix that properties get.
    static const std::regex addPage("<addpagemethod>([A-Za-z_][A-Za-z0-9_]*)</addpagemethod>");
    for (std::sregex_iterator at(formText.begin(), formText.end(), addPage), end; at != end; ++at)
        methods.insert((*at)[1]);
    for (std::sregex_iterator at(formText.begin(), formText.end(), property), end; at != end; ++at) {
        // A property is reached through its setter: windowTitle becomes WindowTitle and then
        // setWindowTitle. The pattern guarantees at least one character, so name[0] exists.
        std::string name = (*at)[1];
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        methods.insert("set" + name);
    }
    // Group 1 is the enumerator in all five patterns; a pattern added to this list has to keep to
    // that.
    for (const std::regex *pattern : { &scoped, &shape, &role, &locale, &gradient })
        for (std::sregex_iterator at(formText.begin(), formText.end(), *pattern), end; at != end; ++at)
            enumerators.insert((*at)[1]);
    for (std::sregex_iterator at(formText.begin(), formText.end(), bare), end; at != end; ++at) {
        // The match includes the opening tag: "<set>ItemIsEnabled|ItemIsSelectable</" splits into
        // set, ItemIsEnabled and ItemIsSelectable. The tag's own word is therefore dropped below.
        const std::string whole = (*at)[0];
        for (std::sregex_iterator part(whole.begin(), whole.end(), barePart), none; part != none; ++part)
            if ((*part)[1] != "set" && (*part)[1] != "enum")
                enumerators.insert((*part)[1]);
    }
}

// What the generated code relies on, and one stub class per table row.
void writeStubTree(const std::string &dir, std::set<std::string> methods, std::set<std::string> enumerators)
{
    // The sets were passed by value, so these additions stay local. Being sets, they also merge
    // names found both here and in the forms; a constant or a function of the same signature
    // declared twice would not compile.
    for (const char *name : writtenMethods)
        methods.insert(name);
    for (const char *name : writtenEnumerators)
        enumerators.insert(name);
    // The value classes every widget header brings along.
    std::string baseClasses;
    // Only the macro calls are collected here. They have to be placed in vela_stub.h after
    // ZvStubBase and after the macro's definition.
    for (const char *name : valueClasses)
        baseClasses += std::string("VELA_STUB_CLASS(") + name + ")\n";
    // A property's setter takes its value alone; the calls the writers make
    // take their own counts, where one count serves every class.
    std::map<std::string, int> arity = {
        { "setObjectName", 1 }, { "objectName", 0 }, { "isEmpty", 0 }, { "resize", 2 }, { "setCurrentRow", 1 },
        { "setCurrentIndex", 1 }, { "layout", 0 }, { "setSpacing", 1 }, { "setFrameShape", 1 },
        { "setFrameShadow", 1 }, { "setContentsMargins", 4 }, { "setProperty", 2 }, { "viewport", 0 },
        { "setHeightForWidth", 1 }, { "sizePolicy", 0 }, { "hasHeightForWidth", 0 }, { "setItemText", 2 },
        { "addButton", 1 }, { "setControl", 1 }, { "setBuddy", 1 }, { "setMenuBar", 1 }, { "insertToolBarBreak", 1 },
        { "setStatusBar", 1 }, { "setCentralWidget", 1 }, { "addSubWindow", 1 }, { "setPage", 2 }, { "addPage", 1 },
        { "setItemToolTip", 2 }, { "setTabText", 2 }, { "setTabToolTip", 2 }, { "setTabWhatsThis", 2 },
        { "indexOf", 1 }, { "header", 0 }, { "horizontalHeader", 0 }, { "verticalHeader", 0 }, { "raise", 0 },
        { "menuAction", 0 }, { "setStretch", 2 }, { "setRowStretch", 2 }, { "setColumnStretch", 2 },
        { "setColumnMinimumWidth", 2 }, { "setRowMinimumHeight", 2 }, { "setMargin", 1 }, { "setFamily", 1 },
        { "setPointSize", 1 }, { "setBold", 1 }, { "setItalic", 1 }, { "setUnderline", 1 }, { "setWeight", 1 },
        { "setStrikeOut", 1 }, { "setKerning", 1 }, { "setStyleStrategy", 1 }, { "setHorizontalStretch", 1 },
        { "setVerticalStretch", 1 }, { "addFile", 4 }, { "addPixmap", 3 }, { "setSpread", 1 },
        { "setCoordinateMode", 1 }, { "setColorAt", 2 }, { "setStyle", 1 }, { "setColor", 3 }, { "setBrush", 3 },
        { "addSeparator", 0 }, { "setHeaderItem", 1 }, { "headerItem", 0 }, { "setItem", 3 },
        { "setHorizontalHeaderItem", 2 }, { "setVerticalHeaderItem", 2 }, { "horizontalHeaderItem", 1 },
        { "verticalHeaderItem", 1 }, { "topLevelItem", 1 }, { "child", 1 }, { "columnCount", 0 }, { "rowCount", 0 },
        { "setColumnCount", 1 }, { "setRowCount", 1 }, { "isSortingEnabled", 0 }, { "setSortingEnabled", 1 },
    };
    // Tells a call that the writers make with varying argument counts from a plain property
    // setter; neither of the two has an entry in the arity map.
    const std::set<std::string> writerCalls(std::begin(writtenMethods), std::end(writtenMethods));
    std::string members;
    for (const std::string &name : methods) {
        // Three cases: setPage is in the map and takes exactly 2 arguments; addWidget is a writer
        // call without an entry, so -1 makes it variadic; a setter known only from a form, such as
        // setWindowTitle, takes 1. A fixed count is what makes g++ reject generated code that
        // passes too many or too few arguments.
        const auto fixed = arity.find(name);
        const int count = fixed != arity.end() ? fixed->second : writerCalls.count(name) ? -1 : 1;
        if (count < 0) {
            members += "    template <typename... A> ZvStubBase &" + name + "(A &&...) { return *this; }\n";
            continue;
        }
        // For a count of 2, types becomes "typename A0, typename A1" and parameters becomes "A0
        // &&, A1 &&". The parameters stay unnamed since the stub bodies do not use them.
        std::string types, parameters;
        for (int i = 0; i < count; ++i) {
            types += std::string(i ? ", " : "") + "typename A" + std::to_string(i);
            parameters += std::string(i ? ", " : "") + "A" + std::to_string(i) + " &&";
        }
        // A count of 0 gives a plain member function, because a member cannot be declared with an
        // empty template parameter list. Returning ZvStubBase & lets chained calls compile, as its
        // operator-> leads back to the same stub.
        members += (count ? "    template <" + types + "> " : std::string("    ")) + "ZvStubBase &" + name + "("
            + parameters + ") { return *this; }\n";
    }
    // All constants sit in the base class, so each stub class inherits each of them and any
    // Class::Name pair from the lists resolves. They need no definition outside the class, because
    // the units are only syntax-checked and never linked.
    for (const std::string &name : enumerators)
        members += "    static constexpr int " + name + " = 1;\n";
    ::mkdir(dir.c_str(), 0755);
    // The raw string is interrupted twice, to put the members inside ZvStubBase and the value
    // classes after the macro that declares them. VELA_CONFIG divides by the feature's value: 1 /
    // 1 == 1 is true and 1 / -1 == 1 is false, while an undefined feature divides by zero and
    // stops the preprocessor. A misspelt feature name in the generated code therefore shows up as
    // an error.
    toolrun::writeFile(dir + "/vela_stub.h", R"(#pragma once
#include <cstddef>
#define VELA_BEGIN_NAMESPACE
#define VELA_END_NAMESPACE
#define VELA_CONFIG(feature) (1 / VELA_FEATURE_##feature == 1)
#define VELA_VERSION_CHECK(major, minor, patch) ((major << 16) | (minor << 8) | (patch))
#define VELA_VERSION VELA_VERSION_CHECK(5, 15, 8)
#define ZV_INT64_C(c) static_cast<long long>(c##LL)
#define ZV_UINT64_C(c) static_cast<unsigned long long>(c##ULL)
#define SIGNAL(s) "2" #s
#define SLOT(s) "1" #s
// Every framework class: constructible from anything, with every call and
// enumerator the generated code names.
class ZvStubBase
{
public:
    template <typename... Arguments> ZvStubBase(Arguments &&...) {}
    ZvStubBase(const ZvStubBase &) = default;
    ZvStubBase &operator=(const ZvStubBase &) = default;
    ZvStubBase *operator->() { return this; }
    operator bool() const { return false; }
    // Items and menu actions are reached through calls.
    template <typename T> operator T *() const { return nullptr; }
    bool operator<(int) const { return false; }
    template <typename... A> static void setTabOrder(A &&...) {}
    template <typename... A> static bool connect(A &&...) { return true; }
    using CursorShape = int;
    template <typename... A> static ZvStubBase fromUtf8(A &&...) { return ZvStubBase(); }
    template <typename... A> static ZvStubBase translate(A &&...) { return ZvStubBase(); }
    template <typename... A> static ZvStubBase fromTheme(A &&...) { return ZvStubBase(); }
    template <typename... A> static bool hasThemeIcon(A &&...) { return true; }
    template <typename... A> static ZvStubBase fromValue(A &&...) { return ZvStubBase(); }
)" + members + R"(};
template <typename... A> ZvStubBase velaTrId(A &&...) { return ZvStubBase(); }
#define VELA_STUB_CLASS(name) class name : public ZvStubBase { public: using ZvStubBase::ZvStubBase; name(const ZvStubBase &) {} };
)" + baseClasses + R"(
class ZvMetaObject
{
public:
    static void connectSlotsByName(const void *) {}
};
class ZvSqlDatabase
{
public:
    static ZvSqlDatabase database(const char *) { return ZvSqlDatabase(); }
};
)");
    // A header declares every class of its row group, as one header file
    // brings its item classes along with the view.
    std::map<std::string, std::set<std::string>> byHeader;
    // This pass has to finish before any file is written, since a class's header declares its
    // whole group, including classes from later rows. Names with a scope are kept out; they are
    // declared inside their namespace further down.
    for (const FormElementClassRow &row : FormElementClassTable::rows()) {
        const std::string className = text(row.className);
        if (className.find("::") == std::string::npos)
            byHeader[text(row.module) + "/" + text(row.header)].insert(className);
    }
    // Several rows can lead to the same path. The first one writes the file and the others are
    // passed over.
    std::set<std::string> written;
    for (const FormElementClassRow &row : FormElementClassTable::rows()) {
        const std::string className = text(row.className);
        // These two have fixed definitions of their own in vela_stub.h, with just the static
        // function that is called on them.
        if (className == "ZvMetaObject" || className == "ZvSqlDatabase")
            continue;
        bool valueClass = false;
        for (const char *name : valueClasses)
            valueClass = valueClass || className == name;
        // A plain class gets a header named after the class, in its module's directory. A scoped
        // one goes to the row's header name instead: for N::C the file holds "namespace N {
        // VELA_STUB_CLASS(C) }".
        const size_t scope = className.find("::");
        const std::string file = scope == std::string::npos ? text(row.module) + "/" + className
                                                            : text(row.module) + "/" + text(row.header);
        if (!written.insert(file).second)
            continue;
        makeDirectories(dir + "/" + file);
        std::string content = "#pragma once\n#include \"vela_stub.h\"\n";
        // The empty statement is intended: including vela_stub.h already declares a value class,
        // so its header needs nothing more.
        if (valueClass)
            ;
        else if (scope == std::string::npos) {
            // The row's class is already in its group from the first pass. The group is copied, so
            // the map is left unchanged for the other rows.
            std::set<std::string> classes = byHeader[text(row.module) + "/" + text(row.header)];
            classes.insert(className);
            for (const std::string &declared : classes) {
                bool value = false;
                for (const char *name : valueClasses)
                    value = value || declared == name;
                if (!value && declared != "ZvMetaObject" && declared != "ZvSqlDatabase")
                    content += "#ifndef VELA_STUB_" + declared + "\n#define VELA_STUB_" + declared
                        + "\nVELA_STUB_CLASS(" + declared + ")\n#endif\n";
            }
        }
        else
            content += "namespace " + className.substr(0, scope) + " { VELA_STUB_CLASS(" + className.substr(scope + 2)
                + ") }\n";
        toolrun::writeFile(dir + "/" + file, content);
    }
}

// One row drives both the C++ and the Python checks. The rows below fill the fields by position,
// so a new field has to be matched in every row unless it is added at the end.
struct Fixture
{
    // Also names the outputs and the goldens: "dialog" gives ui_dialog.h, dialog_form.py and the
    // goldens dialog.h and dialog.py. It has to be unique, even where two rows share a form.
    const char *name;
    const char *uiClass;      // the derived class to build, with its namespaces
    // Type of the object whose address is passed to setupUi and retranslateUi in the compiled
    // unit.
    const char *rootClass;
    const char *declarations; // what the form uses without a header
    // Handed to fake_binding.py after the generated module, in this order.
    std::vector<std::string> customModules; // fake Python modules "dotted:Class,…"
    bool pythonRuns;                        // setupUi and retranslateUi are run
    // The list is expected from the C++ and the Python generator alike, complete and in this
    // order. A text that begins with ":" brings its own line number and the word Warning.
    std::vector<std::string> warnings;      // after the form's name and ": Warning: "
    std::vector<std::string> expectations;  // what the Python run counts, "KEY=N"
    std::vector<std::string> options;       // formgen's options beyond the output and the generator
    // Lets rows with different options read one form: translation_tr and translation_idbased both
    // use translation.ui, yet keep goldens of their own.
    const char *form;                       // the form file's base name, when not the fixture's name
};

// The three rows that read translation.ui expect the same 10 translation calls, each under a
// different function: translate, myTr or velaTrId. A text added to that form changes all three
// counts.
const Fixture fixtures[] = {
    { "dialog", "Ui::Dialog", "ZvDialog", "", {}, true, {}, {}, {}, nullptr },
    { "namespaced", "app::pages::Ui::Settings", "ZvWidget", "", {}, true, {}, {}, {}, nullptr },
    { "customwidgets", "Ui::Custom", "ZvMainWindow", "#include \"vela_stub.h\"\nVELA_STUB_CLASS(Plain)\n",
      { "colourwell:ColourWell", "widgets.fancy:FancyView", "mylabel:ZvLabel", "PyStrand2.VelaExtras:ToolPanel", "Plain:" },
      true, {}, {}, {}, nullptr },
    // The connections' class comes from none of the three modules the
    // generated module imports, so only its import is run.
    { "database", "Ui::Records", "ZvDialog", "", { "icons_rc:" }, false, {}, {}, {}, nullptr },
    // "True" is no boolean of the form: read as false, with a warning.
    { "settings", "Ui::SettingsDialog", "ZvDialog", "", {}, true, { ":82: Warning: Invalid bool 'True', read as false." },
      { "ZvComboBox.addItem=3", "ZvComboBox.setItemText=4", "ZvButtonGroup.addButton=2" }, {}, nullptr },
    { "mainwindow", "Ui::MainWindow", "ZvMainWindow", "", {}, true, {},
      { "ZvPalette.setBrush=5", "ZvPalette.setColor=0", "ZvLinearGradient.setColorAt=2", "ZvLabel.setPalette=1" }, {},
      nullptr },
    { "editor", "Ui::EditorWindow", "ZvMainWindow", "", {}, true,
      { "action `actionPrintPreview' not declared", "Tab-stop assignment: 'replaceEdit' is not a valid widget.",
        "Invalid signal/slot connection: \"searchEdit\" -> \"findPanel\".",
        "Invalid signal/slot connection: \"ghost\" -> \"EditorWindow\"." },
      { "ZvWidget.setTabOrder=3", "connect=4", "ZvMenuBar.addAction=2", "ZvMenu.addAction=10", "ZvMenu.addSeparator=2",
        "ZvToolBar.addAction=3", "ZvToolBar.addSeparator=1", "ZvMenu.menuAction=4", "ZvAction.setObjectName=9",
        "ZvActionGroup.setObjectName=3", "ZvButtonGroup.addButton=2" }, {}, nullptr },
    { "itemviews", "Ui::Catalogue", "ZvWidget", "", {}, true,
      { "Tab-stop assignment: 'missingField' is not a valid widget." },
      { "items:shelfList=5", "items:shelfTree=7", "items:loanTable=7", "ZvWidget.setTabOrder=0",
        "ZvListWidget.setSortingEnabled=5", "ZvTreeWidget.setSortingEnabled=5", "ZvTableWidget.setSortingEnabled=4",
        "ZvTreeWidget.setHeaderItem=1", "ZvTableWidget.setHorizontalHeaderItem=2",
        "ZvTableWidget.setVerticalHeaderItem=2", "ZvTableWidget.setItem=3" }, {}, nullptr },
    // The fake top-level widget stands for the root, whatever its class.
    { "containers", "Ui::SetupWizard", "ZvWizard", "", { "panelstack:PanelStack" }, true, {},
      { "ZvWidget.setPage=1", "ZvWidget.addPage=2", "PanelStack.addPanel=2", "ZvDockWidget.setWidget=1" }, {}, nullptr },
    { "translation", "Ui::Greeting", "ZvDialog", "", {}, true, {}, { "ZvCoreApplication.translate=10" }, {}, nullptr },
    { "translation_tr", "Ui::Greeting", "ZvDialog",
      "#include \"vela_stub.h\"\ntemplate <typename... A> ZvStubBase myTr(A &&...) { return ZvStubBase(); }\n", {},
      true, {}, { "myTr=10" }, { "-tr", "myTr" }, "translation" },
    { "translation_idbased", "Ui::Greeting", "ZvDialog", "", {}, true, {}, { "velaTrId=10" }, { "--idbased" },
      "translation" },
    { "translation_ids", "Ui::GreetingIds", "ZvDialog", "", {}, true, {}, { "velaTrId=10" }, {}, nullptr },
};

// The headers the fixtures name that are not the framework's.
void writeFixtureHeaders(const std::string &dir)
{
    // Gives each header a bare version and creates the directories widgets and VelaExtras on the
    // way. extra.h stays like this; the others are written again below with their class.
    for (const char *file : { "colourwell.h", "widgets/fancy.h", "VelaExtras/toolpanel.h", "extra.h" }) {
        makeDirectories(dir + "/" + file);
        toolrun::writeFile(dir + "/" + file, "#pragma once\n#include \"vela_stub.h\"\n");
    }
    toolrun::writeFile(dir + "/colourwell.h", "#pragma once\n#include \"vela_stub.h\"\nVELA_STUB_CLASS(ColourWell)\n");
    toolrun::writeFile(dir + "/widgets/fancy.h", "#pragma once\n#include \"vela_stub.h\"\nVELA_STUB_CLASS(FancyView)\n");
    // Not part of the loop because it lies directly in the stub directory, which exists by now.
    toolrun::writeFile(dir + "/panelstack.h", "#pragma once\n#include \"vela_stub.h\"\nVELA_STUB_CLASS(PanelStack)\n");
    toolrun::writeFile(dir + "/VelaExtras/toolpanel.h",
                       "#pragma once\n#include \"vela_stub.h\"\nVELA_STUB_CLASS(ToolPanel)\n");
}

// Compares one output with its stored copy, or replaces the copy in update mode.
void expectGolden(const std::string &name, const std::string &actual)
{
    const std::string path = dataDir + "/golden/" + name;
    // Only the variable's presence counts, so an empty value switches to updating as well. In that
    // mode nothing is compared, and the goldens must be read through before they are kept.
    if (std::getenv("FORMGEN_UPDATE_GOLDENS")) {
        toolrun::writeFile(path, actual);
        return;
    }
    // A mismatch is recorded without leaving the test, so the compilers still run on the output
    // and the remaining fixtures are still compared.
    EXPECT_EQ(actual, toolrun::readFile(path)) << "golden " << name;
}

// All forms are read first to build one stub tree, which every fixture then shares. Each fixture
// is generated twice, compared with its goldens, and then given to whichever of g++ and python3
// the machine has; without them only the comparisons are made.
TEST(FormgenGenerated, GoldensAndCompilers)
{
    ScratchDir dir;
    const std::string stubs = dir.file("stubs");
    std::set<std::string> methods;
    std::set<std::string> enumerators;
    // Names are gathered over all fixtures, so a new row brings its properties and enumerators
    // into the stubs by itself. A call that a writer makes on its own still has to be added to
    // writtenMethods.
    for (const Fixture &fixture : fixtures)
        collectFormNames(toolrun::readFile(dataDir + "/forms/" + (fixture.form ? fixture.form : fixture.name) + ".ui"),
                         methods, enumerators);
    writeStubTree(stubs, methods, enumerators);
    writeFixtureHeaders(stubs);
    // One "module class" line per table row, which tells the fake binding where each class
    // belongs.
    std::string classes;
    for (const FormElementClassRow &row : FormElementClassTable::rows())
        classes += text(row.module) + " " + text(row.className) + "\n";
    dir.write("classes.txt", classes);
    const bool cxx = haveProgram("g++");
    const bool python = haveProgram("python3");
    for (const Fixture &fixture : fixtures) {
        // Adds the fixture's name to each failure message in this pass of the loop.
        SCOPED_TRACE(fixture.name);
        const std::string form = dataDir + "/forms/" + (fixture.form ? fixture.form : fixture.name) + ".ui";
        const std::string header = dir.file(std::string("ui_") + fixture.name + ".h");
        std::vector<std::string> arguments = fixture.options;
        for (const std::string &argument : { std::string("-o"), header, form })
            arguments.push_back(argument);
        toolrun::Result result = toolrun::run(program, arguments, dir.path);
        // A failed run leaves the whole test here, unlike the EXPECT checks, since there would be
        // no output to compare or compile.
        ASSERT_EQ(result.status, 0) << result.err;
        // Builds the exact error output. ":82: Warning: Invalid bool" follows the form's path
        // directly, while a text without a leading colon gets ": Warning: " put between. A fixture
        // without warnings leaves this empty, so any message at all fails the comparison.
        std::string warnings;
        // A warning that names its line starts with it.
        for (const std::string &warning : fixture.warnings)
            warnings += form + (warning.rfind(":", 0) == 0 ? "" : ": Warning: ") + warning + "\n";
        EXPECT_EQ(result.err, warnings);
        std::string code = dir.read(std::string("ui_") + fixture.name + ".h");
        expectGolden(std::string(fixture.name) + ".h", code);
        const std::string module = dir.file(std::string(fixture.name) + "_form.py");
        // Starts again from the fixture's options, because the list still holds the arguments of
        // the C++ run.
        arguments = fixture.options;
        for (const std::string &argument : { std::string("-g"), std::string("python"), std::string("-o"), module, form })
            arguments.push_back(argument);
        result = toolrun::run(program, arguments, dir.path);
        ASSERT_EQ(result.status, 0) << result.err;
        // Both generators have to report the same problems in the same words.
        EXPECT_EQ(result.err, warnings);
        expectGolden(std::string(fixture.name) + ".py", dir.read(std::string(fixture.name) + "_form.py"));

        if (cxx) {
            const std::string unit = dir.file(std::string(fixture.name) + "_unit.cpp");
            // The declarations come first because the form uses those classes without including a
            // header for them. The second include proves the header's guard, and the two calls
            // make g++ check them against the root class.
            toolrun::writeFile(unit, std::string(fixture.declarations) + "#include \"ui_" + fixture.name
                                         + ".h\"\n#include \"ui_" + fixture.name + ".h\"\nint main()\n{\n    "
                                         + fixture.rootClass + " top;\n    " + fixture.uiClass
                                         + " form;\n    form.setupUi(&top);\n    form.retranslateUi(&top);\n}\n");
            const std::string allOn = "-DVELA_FEATURE_shortcut=1 -DVELA_FEATURE_tooltip=1 -DVELA_FEATURE_whatsthis=1 "
                                      "-DVELA_FEATURE_statustip=1 -DVELA_FEATURE_accessibility=1";
            // Off is -1, not 0, as VELA_CONFIG divides by the value.
            const std::string allOff = "-DVELA_FEATURE_shortcut=-1 -DVELA_FEATURE_tooltip=-1 -DVELA_FEATURE_whatsthis=-1 "
                                       "-DVELA_FEATURE_statustip=-1 -DVELA_FEATURE_accessibility=-1";
            // Three combinations here and five with a single feature off make eight. With the
            // C++11 build added later, each fixture is compiled nine times.
            std::vector<std::string> combinations = { allOn, allOff, allOn + " -DZV_OS_MAC" };
            for (const char *feature : { "shortcut", "tooltip", "whatsthis", "statustip", "accessibility" }) {
                // Turns "-DVELA_FEATURE_tooltip=1" into "-DVELA_FEATURE_tooltip=-1" and leaves the
                // other four on. The feature has to appear in allOn in exactly this spelling, or
                // find returns npos and replace throws.
                std::string one = allOn;
                const std::string on = std::string("-DVELA_FEATURE_") + feature + "=1";
                one.replace(one.find(on), on.size(), std::string("-DVELA_FEATURE_") + feature + "=-1");
                combinations.push_back(one);
            }
            // Every feature combination in C++17; all features on also in
            // C++11 with trigraphs, which reads literals and comments first.
            std::vector<std::pair<std::string, std::string>> builds;
            for (const std::string &features : combinations)
                builds.push_back({ "-std=c++17", features });
            builds.push_back({ "-std=c++11 -trigraphs", allOn });
            for (const auto &[mode, features] : builds) {
                // Runs inside the scratch directory so that "-I." finds the generated header,
                // while the framework's headers come from the stub tree. MYLIB_EXPORT is defined
                // as nothing, so an export macro in the generated class disappears. With
                // -fsyntax-only no object file is made and main is never run.
                const std::string command = "cd '" + dir.path + "' && g++ " + mode + " -fsyntax-only -DMYLIB_EXPORT= "
                    + features + " -I'" + stubs + "' -I. '" + unit + "'";
                // The compiler's own messages go straight to the test's output; the text added
                // here tells which build they belong to.
                EXPECT_EQ(std::system(command.c_str()), 0) << mode << " " << features;
            }
        }
        if (python) {
            // Options come first, then the class list, the generated module and the fake modules.
            // Each expectation is passed with an --expect of its own and is quoted, like the
            // paths, to reach the script as one argument.
            std::string command = "python3 '" + sourceDir + "/fake_binding.py' " + (fixture.pythonRuns ? "" : "--import-only ");
            for (const std::string &expectation : fixture.expectations)
                command += "--expect '" + expectation + "' ";
            command += "'" + dir.file("classes.txt") + "' '" + module + "'";
            for (const std::string &extra : fixture.customModules)
                command += " '" + extra + "'";
            // The script's exit status is the whole result: anything but 0 fails the fixture, and
            // the loop goes on with the next one.
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }
}

} // namespace
