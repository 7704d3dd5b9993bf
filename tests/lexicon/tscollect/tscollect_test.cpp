// tscollect end to end: the built program row by row through its command
// line (messages, statuses, the usage text), list files and directories,
// the update of TS and PO catalogs from forms and catalog sources, the
// failure table, and the hand-over to tscollect-pro through a fake sibling.
#include "../shared/lexicontestutil.h"
#include "tscollecttest.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "pluralrules.h"
#include "scanners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace collecttest;

// The complete help output, compared byte for byte by OptionTable and, with one line replaced, by
// UsageShowsDefaultsAndAliases. A changed option text, default extension or built-in alias in the
// program has to be changed here too, blanks and line breaks included.
const std::string usage =
    "Usage:\n"
    "    tscollect [options] [project-file]...\n"
    "    tscollect [options] [source-file|path|@lst-file]... -ts ts-files|@lst-file\n"
    "\n"
    "tscollect is part of Vela's Lexicon tool chain. It extracts translatable\n"
    "messages from Vela UI files, C++, Java and JavaScript/VelaScript source code.\n"
    "Extracted messages are stored in textual translation source files (typically\n"
    "Vela TS XML). New and modified messages can be merged into existing TS files.\n"
    "\n"
    "Passing .pro files to tscollect is deprecated.\n"
    "Please use the tscollect-pro tool instead.\n"
    "\n"
    "Options:\n"
    "    -help  Display this information and exit.\n"
    "    -no-obsolete\n"
    "           Drop all obsolete and vanished strings.\n"
    "    -extensions <ext>[,<ext>]...\n"
    "           Process files with the given extensions only.\n"
    "           The extension list must be separated with commas, not with whitespace.\n"
    "           Default: 'java,jui,ui,c,c++,cc,cpp,cxx,ch,h,h++,hh,hpp,hxx,js,zvs,zvml,zvrc'.\n"
    "    -pluralonly\n"
    "           Only include plural form messages.\n"
    "    -silent\n"
    "           Do not explain what is being done.\n"
    "    -no-sort\n"
    "           Do not sort contexts in TS files.\n"
    "    -no-recursive\n"
    "           Do not recursively scan directories.\n"
    "    -recursive\n"
    "           Recursively scan directories (default).\n"
    "    -I <includepath> or -I<includepath>\n"
    "           Additional location to look for include files.\n"
    "           May be specified multiple times.\n"
    "    -locations {absolute|relative|none}\n"
    "           Specify/override how source code references are saved in TS files.\n"
    "           Guessed from existing TS files if not specified.\n"
    "           Default is absolute for new files.\n"
    "    -no-ui-lines\n"
    "           Do not record line numbers in references to UI files.\n"
    "    -disable-heuristic {sametext|similartext|number}\n"
    "           Disable the named merge heuristic. Can be specified multiple times.\n"
    "    -project <filename>\n"
    "           Name of a file containing the project's description in JSON format.\n"
    "           Such a file may be generated from a .pro file using the specwalker tool.\n"
    "    -pro <filename>\n"
    "           Name of a .pro file. Useful for files with .pro file syntax but\n"
    "           different file suffix. Projects are recursed into and merged.\n"
    "           This option is deprecated. Use the tscollect-pro tool instead.\n"
    "    -pro-out <directory>\n"
    "           Virtual output directory for processing subsequent .pro files.\n"
    "    -pro-debug\n"
    "           Trace processing .pro files. Specify twice for more verbosity.\n"
    "    -source-language <language>[_<region>]\n"
    "           Specify the language of the source strings for new files.\n"
    "           Defaults to POSIX if not specified.\n"
    "    -target-language <language>[_<region>]\n"
    "           Specify the language of the translations for new files.\n"
    "           Guessed from the file name if not specified.\n"
    "    -tr-function-alias <function>{+=,=}<alias>[,<function>{+=,=}<alias>]...\n"
    "           With +=, recognize <alias> as an alternative spelling of <function>.\n"
    "           With  =, recognize <alias> as the only spelling of <function>.\n"
    "           Available <function>s (with their currently defined aliases) are:\n"
    "             ZV_DECLARE_TR_FUNCTIONS (=ZV_DECLARE_TR_FUNCTIONS)\n"
    "             VELA_TR_N_NOOP (=VELA_TR_N_NOOP)\n"
    "             VELA_TRID_N_NOOP (=VELA_TRID_N_NOOP)\n"
    "             VELA_TRANSLATE_N_NOOP (=VELA_TRANSLATE_N_NOOP)\n"
    "             VELA_TRANSLATE_N_NOOP3 (=VELA_TRANSLATE_N_NOOP3)\n"
    "             VELA_TR_NOOP (=VELA_TR_NOOP)\n"
    "             VELA_TRID_NOOP (=VELA_TRID_NOOP)\n"
    "             VELA_TRANSLATE_NOOP (=VELA_TRANSLATE_NOOP)\n"
    "             VELA_TRANSLATE_NOOP3 (=VELA_TRANSLATE_NOOP3)\n"
    "             VELA_TR_NOOP_UTF8 (=VELA_TR_NOOP_UTF8)\n"
    "             VELA_TRANSLATE_NOOP_UTF8 (=VELA_TRANSLATE_NOOP_UTF8)\n"
    "             VELA_TRANSLATE_NOOP3_UTF8 (=VELA_TRANSLATE_NOOP3_UTF8)\n"
    "             findMessage (=findMessage)\n"
    "             velaTrId (=velaTrId)\n"
    "             tr (=tr)\n"
    "             trUtf8 (=trUtf8)\n"
    "             translate (=translate)\n"
    "             zvsTr (=zvsTr)\n"
    "             zvsTrId (=zvsTrId)\n"
    "             zvsTranslate (=zvsTranslate)\n"
    "    -ts <ts-file>...\n"
    "           Specify the output file(s). This will override the TRANSLATIONS.\n"
    "    -version\n"
    "           Display the version of tscollect and exit.\n"
    "    @lst-file\n"
    "           Read additional file names (one per line) or includepaths (one per\n"
    "           line, and prefixed with -I) from lst-file.\n";

// Names a table row in failure messages. The brackets keep empty arguments and arguments with
// blanks apart: { "-project", "" } gives "[-project][]", and a call without arguments gives an
// empty string.
std::string label(const std::vector<std::string> &args)
{
    std::string text;
    for (const std::string &arg : args)
        text += "[" + arg + "]";
    return text;
}

// "context|source|translation|type|file:line" per message of a saved catalog.
std::string catalogLines(const std::string &path)
{
    // A catalog that cannot be loaded gives its error text as the result, so a comparison with
    // expected lines fails and shows the reason in the same message.
    Catalog catalog;
    ConversionOptions options;
    // The name's bytes as the file system holds them.
    if (!catalog.load(ZvString::fromLocal8Bit(path.c_str()), options, zs("auto")))
        return "<unreadable: " + str(options.errorText()) + ">";
    std::string text;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &m = catalog.message(i);
        const std::string file = str(m.fileName());
        // Plural forms are joined with commas, so two empty forms read "," where an untranslated
        // single text reads "". The type is the enum's number; in these tests 0 goes with new
        // texts, 1 with a finished translation and 2 with a vanished one. Without a slash, rfind()
        // gives npos and npos + 1 is 0, so the whole name is kept. A message without a place ends
        // in "|:-1".
        text += str(m.context()) + "|" + str(m.sourceText()) + "|" + str(m.translations().join(ZvChar(','))) + "|"
            + std::to_string(int(m.type())) + "|" + file.substr(file.rfind('/') + 1) + ":"
            + std::to_string(m.lineNumber()) + "\n";
    }
    return text;
}

std::string languageOf(const std::string &path)
{
    Catalog catalog;
    ConversionOptions options;
    catalog.load(ZvString::fromLocal8Bit(path.c_str()), options, zs("auto"));
    // Target language first, then source language. "de_DE/" thus means a catalog whose source
    // language is not recorded.
    return str(catalog.languageCode()) + "/" + str(catalog.sourceLanguageCode());
}

// The rows share one scratch directory and none of them may leave a catalog behind, which keeps
// them independent of each other. Most stop at a wrong argument; the last two get through with
// warnings and still save nothing, because no target is named.
TEST(TsCollectProgram, OptionTable)
{
    ScratchDir dir;
    dir.write("form.ui", form({ "Hello" }));
    // The empty second line is not skipped but taken as a file name, hence the complaint about
    // File '' that the table expects. The same happens to the empty line of catalogs.lst when it
    // is read after -ts.
    dir.write("blank.lst", "form.ui\n\nform.ui\n");
    // The line is trimmed before it is looked at. What is left is a bare -I with no path behind
    // it, and in a list file the next line does not serve as its parameter.
    dir.write("include.lst", "  -I  \nform.ui\n");
    dir.write("catalogs.lst", "a.ts\n\n");
    // Arguments are read from left to right and the first one that settles the run wins: -help
    // before -bogus prints the usage with status 0, while -bogus before -help is an error with
    // status 1. An empty -project value still counts as given, so a second -project is refused.
    const struct
    {
        std::vector<std::string> args;
        const char *out; // "USAGE" for the usage text
        const char *err;
        int status;
    } rows[] = {
        { {}, "USAGE", "", 1 },
        { { "-silent" }, "USAGE", "", 1 },
        { { "-ts" }, "USAGE", "", 1 },
        { { "-xts", "form.ui", "extra.ts" }, "USAGE", "", 1 },
        { { "-help", "-bogus" }, "USAGE", "", 0 },
        { { "--help" }, "USAGE", "", 0 },
        { { "-h" }, "USAGE", "", 0 },
        { { "-bogus", "-help" }, "", "Unrecognized option '-bogus'.\n", 1 },
        { { "--version" }, "", "Unrecognized option '--version'.\n", 1 },
        { { "-version", "-bogus" }, "tscollect version 5.15.8\n", "", 0 },
        { { "-project" }, "", "The option -project requires a parameter.\n", 1 },
        { { "-project", "a.json", "-project", "b.json" }, "", "The option -project must appear only once.\n", 1 },
        { { "-project", "", "-project", "b.json" }, "", "The option -project must appear only once.\n", 1 },
        { { "-target-language" }, "", "The option -target-language requires a parameter.\n", 1 },
        { { "-source-language" }, "", "The option -source-language requires a parameter.\n", 1 },
        { { "-disable-heuristic" }, "", "The option -disable-heuristic requires a parameter.\n", 1 },
        // The parameter is the next entry, whatever it looks like.
        { { "-disable-heuristic", "-help" }, "", "Invalid heuristic name passed to -disable-heuristic.\n", 1 },
        { { "-disable-heuristic", "Number" }, "", "Invalid heuristic name passed to -disable-heuristic.\n", 1 },
        { { "-locations" }, "", "The option -locations requires a parameter.\n", 1 },
        { { "-locations", "all" }, "", "Invalid parameter passed to -locations.\n", 1 },
        { { "-extensions" }, "", "The -extensions option should be followed by an extension list.\n", 1 },
        { { "-tr-function-alias" }, "",
          "The -tr-function-alias option should be followed by a list of function=alias mappings.\n", 1 },
        { { "-tr-function-alias", "tr" }, "", "tr-function mapping 'tr' in -tr-function-alias is missing the '='.\n",
          1 },
        { { "-pro" }, "", "The -pro option should be followed by a filename of .pro file.\n", 1 },
        { { "-pro-out" }, "", "The -pro-out option should be followed by a directory name.\n", 1 },
        { { "-I" }, "", "The -I option should be followed by a path.\n", 1 },
        { { "-" }, "", "tscollect error: File '-' does not exist.\n", 1 },
        { { "missing.ui", "-ts", "a.ts" }, "", "tscollect error: File 'missing.ui' does not exist.\n", 1 },
        { { "form.ui", "-ts", "a.txt" }, "", "tscollect error: File 'a.txt' has no recognized extension.\n", 1 },
        { { "form.ui", "-ts", "@catalogs.lst" }, "", "tscollect error: File '' has no recognized extension.\n", 1 },
        { { "@missing.lst" }, "", "tscollect error: List file 'missing.lst' is not readable.\n", 1 },
        { { "@blank.lst" }, "", "tscollect error: File '' does not exist.\n", 1 },
        { { "@include.lst" }, "", "The -I option should be followed by a path.\n", 1 },
        { { "-pro-debug", "-I", "inc", "-Iinc2", "-verbose", "-no-recursive", "-recursive", "-nosort", "-no-sort",
            "-noobsolete", "-no-obsolete", "-pluralonly", "-no-ui-lines", "-pro-out", "out", "form.ui" },
          "", "tscollect warning: no TS files specified. Only diagnostics will be produced.\n", 0 },
        { { "-target-language", "de", "form.ui" }, "",
          "tscollect warning: -target-language usually only makes sense with exactly one TS file.\n"
          "tscollect warning: no TS files specified. Only diagnostics will be produced.\n",
          0 },
    };
    for (const auto &row : rows) {
        const toolrun::Result result = tscollect(dir, row.args);
        EXPECT_EQ(result.status, row.status) << label(row.args);
        // The word USAGE saves repeating the long text in the rows; anything else in the column is
        // compared literally, the empty string included.
        EXPECT_EQ(result.out, std::string(row.out) == "USAGE" ? usage : std::string(row.out)) << label(row.args);
        EXPECT_EQ(result.err, row.err) << label(row.args);
    }
    // Both names stand after -ts in rows that fail, so a file here would mean that a target was
    // created before the arguments had been checked to the end.
    EXPECT_FALSE(dir.has("a.ts"));
    EXPECT_FALSE(dir.has("a.txt"));
}

TEST(TsCollectProgram, UsageShowsDefaultsAndAliases)
{
    ScratchDir dir;
    // The built-in extensions even after -extensions; the aliases as they
    // stand; place-holders inside them stay as they are.
    const toolrun::Result result
        = tscollect(dir, { "-extensions", "cpp", "-tr-function-alias", "tr+=%1,tr+=%2", "-help" });
    EXPECT_EQ(result.status, 0);
    std::string expected = usage;
    const std::string line = "             tr (=tr)\n";
    // The leading blanks and the opening parenthesis make the line match "tr" alone, not "trUtf8"
    // or "translate". The line must be present in the usage constant: find() would otherwise
    // return npos and replace() would throw. Added aliases follow the built-in one, each after its
    // own "=".
    expected.replace(expected.find(line), line.size(), "             tr (=tr=%1=%2)\n");
    EXPECT_EQ(result.out, expected);

    // The list is printed as soon as the option is read, so the unknown option after it is not
    // reached and the status is 0.
    const toolrun::Result languages = tscollect(dir, { "-list-languages", "-bogus" });
    EXPECT_EQ(languages.status, 0);
    EXPECT_EQ(languages.out, str(pluralRulesListing()));
    // Two empty strings would also compare equal, so the listing has to be shown to hold
    // something.
    EXPECT_FALSE(languages.out.empty());
}

TEST(TsCollectProgram, LostStandardOutputFailsTheRun)
{
    ScratchDir dir;
    // With sh -c the first argument after the command becomes $0 and the rest become $@, so the
    // program's path and its options arrive without being quoted again. The exec makes the shell's
    // exit status the program's own. Writes to /dev/full fail with "no space left on device".
    const std::string command = "exec \"$0\" \"$@\" >/dev/full";
    EXPECT_EQ(toolrun::run("/bin/sh", { "-c", command, TSCOLLECT_PROGRAM, "-version" }, dir.path).status, 1);
    EXPECT_EQ(toolrun::run("/bin/sh", { "-c", command, TSCOLLECT_PROGRAM, "-help" }, dir.path).status, 1);
    // A run that writes nothing to standard output is not affected.
    dir.write("form.ui", form({ "Hello" }));
    EXPECT_EQ(toolrun::run("/bin/sh", { "-c", command, TSCOLLECT_PROGRAM, "-silent", "form.ui", "-ts", "a_de.ts" },
                           dir.path)
                  .status,
              0);
}

// Follows one catalog through its life: created from a form, edited as a translator would, updated
// after texts moved, updated after texts vanished, and finally cleaned of obsolete entries. Each
// run starts from the file the previous step left, so the steps cannot be reordered or taken out
// one by one.
TEST(TsCollectProgram, UpdatesTsFromForms)
{
    ScratchDir dir;
    dir.write("form.ui", form({ "Hello", "Open" }));
    toolrun::Result result = tscollect(dir, { "form.ui", "-ts", "app_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Updating 'app_de.ts'...\n"
                          "    Found 2 source text(s) (2 new and 0 already existing)\n");
    EXPECT_EQ(catalogLines(dir.file("app_de.ts")), "Dialog|Hello||0|form.ui:3\nDialog|Open||0|form.ui:4\n");
    // No language option is given, so "de" from the file name is completed to de_DE, and the
    // source language stays empty.
    EXPECT_EQ(languageOf(dir.file("app_de.ts")), "de_DE/");
    EXPECT_EQ(xmllint(dir.file("app_de.ts")), 0);

    // A translator's work survives the next run; a vanished text is kept
    // as such; a silent run prints nothing.
    std::string ts = dir.read("app_de.ts");
    // The pattern spells out the line break and the indentation the program writes, because the
    // edit below replaces exactly these bytes. The assertion guards that edit: if the layout
    // changes, the test stops here with the file's text instead of throwing from replace().
    const std::string open = "<source>Hello</source>\n        <translation type=\"unfinished\"></translation>";
    ASSERT_NE(ts.find(open), std::string::npos) << ts;
    ts.replace(ts.find(open), open.size(), "<source>Hello</source>\n        <translation>Hallo</translation>");
    dir.write("app_de.ts", ts);
    dir.write("form.ui", form({ "Open", "Quit", "Hello" }));
    result = tscollect(dir, { "-silent", "form.ui", "-ts", "app_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // The new text goes before the first message of its file with a greater line.
    EXPECT_EQ(catalogLines(dir.file("app_de.ts")),
              "Dialog|Quit||0|form.ui:4\nDialog|Hello|Hallo|1|form.ui:5\nDialog|Open||0|form.ui:3\n");
    EXPECT_EQ(xmllint(dir.file("app_de.ts")), 0);

    dir.write("form.ui", form({ "Open" }));
    result = tscollect(dir, { "form.ui", "-ts", "app_de.ts" });
    EXPECT_EQ(result.out, "Updating 'app_de.ts'...\n"
                          "    Found 1 source text(s) (0 new and 1 already existing)\n"
                          "    Kept 2 obsolete entries\n");
    // Hello has a translation and stays as type 2 with no file and line -1. Quit was never
    // translated and is gone from the file.
    EXPECT_EQ(catalogLines(dir.file("app_de.ts")), "Dialog|Hello|Hallo|2|:-1\nDialog|Open||0|form.ui:3\n");
    // Already vanished, it is not counted again, and -no-obsolete drops it.
    result = tscollect(dir, { "-no-obsolete", "form.ui", "-ts", "app_de.ts" });
    EXPECT_EQ(result.out.find("obsolete"), std::string::npos) << result.out;
    EXPECT_EQ(catalogLines(dir.file("app_de.ts")), "Dialog|Open||0|form.ui:3\n");
    expectValidCatalogs(dir);
}

// Checks that contexts come from resolved classes, not from the spelling at the call: a tr()
// inside Dialog's method belongs to app::Dialog, one called through Base:: belongs to app::Base,
// and for Java the package and the class are joined with dots.
TEST(TsCollectProgram, UpdatesTsFromCppAndJava)
{
    // A walked directory with a header, a source and a Java file; an angled
    // include found through -I; the scanner's diagnostics on standard error.
    ScratchDir dir;
    ::mkdir(dir.file("src").c_str(), 0755);
    ::mkdir(dir.file("inc").c_str(), 0755);
    // Base is declared in a directory that is not walked, so its namespace app is known only if
    // the include through -I is followed.
    dir.write("inc/base.h", "namespace app { class Base { ZV_OBJECT }; }\n");
    dir.write("src/dialog.h", "#include <base.h>\nnamespace app {\nclass Dialog : public Base {\n"
                              "    ZV_OBJECT\npublic:\n    void setup();\n};\n}\n");
    dir.write("src/dialog.cpp", "#include \"dialog.h\"\nnamespace app {\nvoid Dialog::setup()\n{\n"
                                "    //: on the button\n    ok->setText(tr(\"Open %1\", \"verb\"));\n"
                                "    note->setText(tr(\"%n file(s)\", 0, count));\n    Base::tr(\"Base text\");\n}\n}\n"
                                "void Orphan::f() { tr(\"Orphan text\"); }\n");
    dir.write("src/Main.java", "package app.ui;\nclass Main {\n    void f() { tr(\"Java text\"); }\n}\n");
    const toolrun::Result result = tscollect(dir, { "-silent", "src", "-I", dir.file("inc"), "-ts", "app_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // The unknown class is reported but not dropped: its text is saved under the name as written,
    // Orphan, and the status stays 0.
    EXPECT_EQ(result.err, dir.file("src/dialog.cpp") + ":11: Qualifying with unknown namespace/class ::Orphan\n");
    // The contexts are in byte order, so capitals come before small letters and "app.ui.Main"
    // before "app::Base", since "." sorts before ":". The text with a count has two empty German
    // forms, shown as a comma.
    EXPECT_EQ(catalogLines(dir.file("app_de.ts")), "Orphan|Orphan text||0|dialog.cpp:11\n"
                                                   "app.ui.Main|Java text||0|Main.java:3\n"
                                                   "app::Base|Base text||0|dialog.cpp:8\n"
                                                   "app::Dialog|Open %1||0|dialog.cpp:6\n"
                                                   "app::Dialog|%n file(s)|,|0|dialog.cpp:7\n");
    const std::string ts = dir.read("app_de.ts");
    EXPECT_NE(ts.find("<extracomment>on the button</extracomment>"), std::string::npos) << ts;
    EXPECT_NE(ts.find("<message numerus=\"yes\">"), std::string::npos) << ts;
    EXPECT_EQ(xmllint(dir.file("app_de.ts")), 0);
}

TEST(TsCollectProgram, UpdatesTsFromDocumentsAndScripts)
{
    // A walked directory of a document and two scripts, and one script that
    // does not parse: its error entry on standard error, status 0, and the
    // other files' texts saved.
    ScratchDir dir;
    ::mkdir(dir.file("ui").c_str(), 0755);
    // In a document the context is taken from the file name, Main. The third argument of zvsTr()
    // makes the text a plural one, as the "," in the expected lines shows.
    dir.write("ui/Main.zvml", "import Vela.Widgets 1.0\nItem {\n    //: greeting\n"
                              "    property string title: zvsTr(\"Hello\")\n"
                              "    function count(n) { return zvsTr(\"%n item(s)\", \"\", n) }\n}\n");
    // A script has no component to name, so the TRANSLATOR line supplies the context of zvsTr(). A
    // call to zvsTranslate() brings its own, which is why the two texts of this file end up in
    // Logic and in Other.
    dir.write("ui/logic.js", "// TRANSLATOR Logic\nfunction f() { return zvsTranslate(\"Other\", \"Script text\"); }\n"
                             "var g = zvsTr(\"Logic text\");\n");
    // The call holds nothing but an id. The source text comes from the "//%" line above it, the
    // context stays empty, and the id is saved as an attribute of the message.
    dir.write("ui/tool.zvs", "//% \"Tool text\"\nvar t = zvsTrId(\"tool-id\");\n");
    // The first line is valid and has a text, yet "never" is not among the expected messages: a
    // script that does not parse contributes nothing, not even what stands before the error.
    dir.write("ui/broken.js", "var ok = zvsTr(\"never\");\nvar = ;\n");
    const toolrun::Result result = tscollect(dir, { "-silent", "ui", "-ts", "app_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // The error lines are printed one per line, so the entry's own line feed
    // is followed by the printer's.
    EXPECT_EQ(result.err, dir.file("ui/broken.js") + ":2:5: error: Expected token `identifier'\nvar = ;\n    ^\n\n");
    EXPECT_EQ(catalogLines(dir.file("app_de.ts")), "|Tool text||0|tool.zvs:2\n"
                                                   "Logic|Logic text||0|logic.js:3\n"
                                                   "Main|Hello||0|Main.zvml:4\n"
                                                   "Main|%n item(s)|,|0|Main.zvml:5\n"
                                                   "Other|Script text||0|logic.js:2\n");
    const std::string ts = dir.read("app_de.ts");
    EXPECT_NE(ts.find("<extracomment>greeting</extracomment>"), std::string::npos) << ts;
    EXPECT_NE(ts.find("<message id=\"tool-id\">"), std::string::npos) << ts;
    EXPECT_EQ(xmllint(dir.file("app_de.ts")), 0);
}

TEST(TsCollectProgram, LanguagesLocationsAndLineOptions)
{
    ScratchDir dir;
    dir.write("form.ui", form({ "Hello" }));
    // Both languages are given and the file does not exist yet, so they are stored as they are:
    // "fr" is not extended to a region as a language guessed from a file name is.
    toolrun::Result result
        = tscollect(dir, { "-silent", "-target-language", "fr", "-source-language", "en", "form.ui", "-ts", "a.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(languageOf(dir.file("a.ts")), "fr/en");
    // An existing file keeps its languages; the warnings name the given code first.
    result = tscollect(dir,
                       { "-silent", "-target-language", "de", "-source-language", "it", "form.ui", "-ts", "a.ts" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "tscollect warning: Specified target language 'de' disagrees with existing file's "
                          "language 'fr'. Ignoring.\n"
                          "tscollect warning: Specified source language 'it' disagrees with existing file's "
                          "language 'en'. Ignoring.\n");
    EXPECT_EQ(languageOf(dir.file("a.ts")), "fr/en");

    // No locations: no references are written, and the file stays so.
    result = tscollect(dir, { "-silent", "-locations", "none", "form.ui", "-ts", "none_de.ts" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("none_de.ts").find("<location"), std::string::npos) << dir.read("none_de.ts");
    // "none" wins over the other two.
    result = tscollect(dir, { "-silent", "-locations", "absolute", "-locations", "none", "form.ui", "-ts",
                              "both_de.ts" });
    EXPECT_EQ(dir.read("both_de.ts").find("<location"), std::string::npos);
    result = tscollect(dir, { "-silent", "-locations", "relative", "form.ui", "-ts", "rel_de.ts" });
    EXPECT_NE(dir.read("rel_de.ts").find("<location filename=\"form.ui\" line=\"+3\"/>"), std::string::npos)
        << dir.read("rel_de.ts");
    result = tscollect(dir, { "-silent", "-no-ui-lines", "form.ui", "-ts", "nolines_de.ts" });
    // The file name is still recorded; what is missing is the line, which reads back as -1.
    EXPECT_EQ(catalogLines(dir.file("nolines_de.ts")), "Dialog|Hello||0|form.ui:-1\n");
    // Any registered format by its extension.
    result = tscollect(dir, { "-silent", "form.ui", "-ts", "app_de.xlf", "app_de.zvph" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(catalogLines(dir.file("app_de.xlf")), "Dialog|Hello||0|form.ui:3\n");
    for (const char *name : { "a.ts", "none_de.ts", "both_de.ts", "rel_de.ts", "nolines_de.ts", "app_de.xlf",
                              "app_de.zvph" })
        EXPECT_EQ(xmllint(dir.file(name)), 0) << name;
    expectValidCatalogs(dir);
}

TEST(TsCollectProgram, PoTargetsAndCatalogSources)
{
    if (!hasTool("msgfmt"))
        GTEST_SKIP() << "msgfmt is not installed";
    ScratchDir dir;
    dir.write("form.ui", form({ "Hello", "%n files" }));
    // A PO source joins untranslated; a TS source that does not load is
    // reported after the scan and is not read as C++.
    dir.write("more.po", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                         "\"X-Language: de\\n\"\n\nmsgctxt \"Other\"\nmsgid \"From PO\"\nmsgstr \"Aus PO\"\n");
    // An incomplete document, used as a source. The run still succeeds and saves the texts of the
    // two other inputs; the file is merely named on standard error.
    dir.write("broken.ts", "<TS><context>");
    toolrun::Result result = tscollect(dir, { "-silent", "form.ui", "more.po", "broken.ts", "-ts", "app_de.po" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("broken.ts"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string lines = catalogLines(dir.file("app_de.po"));
    // The pattern starts at the bar before the text and ends after the type, which leaves the
    // context and the place open.
    EXPECT_NE(lines.find("|Hello||0|"), std::string::npos) << lines;
    EXPECT_NE(lines.find("|From PO||0|"), std::string::npos) << lines;
    EXPECT_EQ(msgfmtCheck(dir.file("app_de.po")), 0) << dir.read("app_de.po");
    EXPECT_NE(dir.read("app_de.po").find("X-Language: de_DE"), std::string::npos) << dir.read("app_de.po");

    // Only the plural messages stay with -pluralonly.
    dir.write("plural.po", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "msgid \"%n file\"\nmsgid_plural \"%n files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n");
    result = tscollect(dir, { "-pluralonly", "form.ui", "plural.po", "-ts", "plural_de.po" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Stripping non plural forms in 'plural_de.po'...\n"), std::string::npos) << result.out;
    // Empty context, two empty plural forms and no place, because the entry carries no reference
    // in the PO file it was read from.
    EXPECT_EQ(catalogLines(dir.file("plural_de.po")), "|%n file|,|0|:-1\n");
    expectValidCatalogs(dir);
}

// Where hostile names are wanted: a directory of blanks, quotes, "$", ";",
// a backtick and non-ASCII letters inside the scratch directory.
const char *const hostileDir = "d\xc3\xbcr 'q' \"w\" $x;`b`";

// The two texts of the update fixtures, at lines 3 and 4.
const char *const twoCpp = "void f(int n)\n{\n    ZvCoreApplication::translate(\"\", \"Hello %s\");\n"
                           "    ZvCoreApplication::translate(\"\", \"%d file\", nullptr, n);\n}\n";

// A catalog as translators keep it: header fields of their own, flags, a
// plural text apart from the msgid, the comment lines above the header.
const char *const gettextPo = "# German translation of demo.\n# J\xc3\xb6rg <j@x.y>, 2026.\n#\n"
                              "msgid \"\"\nmsgstr \"\"\n"
                              "\"Project-Id-Version: demo 1.0\\n\"\n"
                              "\"Report-Msgid-Bugs-To: bugs@x.y\\n\"\n"
                              "\"POT-Creation-Date: 2026-01-01 10:00+0000\\n\"\n"
                              "\"PO-Revision-Date: 2026-01-02 10:00+0000\\n\"\n"
                              "\"Last-Translator: J\xc3\xb6rg \\\"J\\\" $x <j@x.y>\\n\"\n"
                              "\"Language-Team: German <de@li.org>\\n\"\n"
                              "\"Language: de\\n\"\n"
                              "\"MIME-Version: 1.0\\n\"\n"
                              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                              "\"Content-Transfer-Encoding: 8bit\\n\"\n"
                              "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
                              "\n#: two.cpp:3\n#, c-format\nmsgid \"Hello %s\"\nmsgstr \"Hallo %s\"\n"
                              "\n#: two.cpp:4\n#, c-format, no-wrap\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                              "msgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n";

// A TS with what only TS holds: dependencies and extra tags on the catalog
// and on a message.
const char *const richTs = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                           "<TS version=\"2.1\" language=\"de\">\n"
                           "<dependencies>\n<dependency catalog=\"base &quot;$x&quot;.zvm\"/>\n</dependencies>\n"
                           "<extra-po-header-project_id_version>demo 1.0</extra-po-header-project_id_version>\n"
                           "<extra-own>w\xc3\xa4hrend; `x`</extra-own>\n"
                           "<context>\n    <name></name>\n"
                           "    <message>\n        <location filename=\"two.cpp\" line=\"3\"/>\n"
                           "        <source>Hello %s</source>\n        <translation>Hallo %s</translation>\n"
                           "        <extra-po-flags>c-format</extra-po-flags>\n"
                           "        <extra-note>for the greeting</extra-note>\n    </message>\n"
                           "    <message numerus=\"yes\">\n        <location filename=\"two.cpp\" line=\"4\"/>\n"
                           "        <source>%d file</source>\n        <translation>\n"
                           "            <numerusform>%d Datei</numerusform>\n"
                           "            <numerusform>%d Dateien</numerusform>\n        </translation>\n"
                           "        <extra-po-msgid_plural>%d files</extra-po-msgid_plural>\n    </message>\n"
                           "</context>\n</TS>\n";

// An update with unchanged sources keeps what the catalog holds: every
// header field, flag, plural text, dependency and extra; and a catalog the
// tool wrote itself comes out of the next update byte for byte.
TEST(TsCollectProgram, NoOpUpdatesKeepTheCatalog)
{
    ScratchDir dir;
    ::mkdir(dir.file(hostileDir).c_str(), 0755);
    // The names passed to the program are relative to the scratch directory, so this prefix
    // appears in them with its blanks, quotes, dollar sign and backtick. They travel as separate
    // arguments and are not quoted for a shell.
    const std::string sub = std::string(hostileDir) + "/";
    dir.write(sub + "two.cpp", twoCpp);
    dir.write(sub + "f.po", gettextPo);
    dir.write(sub + "f.ts", richTs);
    // Both catalogs hold the two texts of two.cpp on the lines where the source has them, so the
    // merge has nothing to add, move or drop, and any difference comes from reading and writing
    // alone.
    toolrun::Result result = tscollect(dir, { "-silent", sub + "two.cpp", "-ts", sub + "f.po", sub + "f.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const std::string po = dir.read(sub + "f.po");
    // Each piece is searched for as whole lines with the line breaks inside it, so flags, msgid,
    // plural text and translations are also checked to be still together and in this order. The
    // first piece ties the comment lines to the header entry below them.
    for (const char *kept : { "# German translation of demo.\n# J\xc3\xb6rg <j@x.y>, 2026.\n#\nmsgid \"\"\n",
                              "\"Project-Id-Version: demo 1.0\\n\"\n", "\"Report-Msgid-Bugs-To: bugs@x.y\\n\"\n",
                              "\"POT-Creation-Date: 2026-01-01 10:00+0000\\n\"\n",
                              "\"PO-Revision-Date: 2026-01-02 10:00+0000\\n\"\n",
                              "\"Last-Translator: J\xc3\xb6rg \\\"J\\\" $x <j@x.y>\\n\"\n",
                              "\"Language-Team: German <de@li.org>\\n\"\n", "\"Language: de\\n\"\n",
                              "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n",
                              "#, c-format\nmsgid \"Hello %s\"\nmsgstr \"Hallo %s\"\n",
                              "#, c-format, no-wrap\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                              "msgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n" })
        EXPECT_NE(po.find(kept), std::string::npos) << kept << "\n" << po;
    EXPECT_EQ(msgfmtCheck(dir.file(sub + "f.po")), 0) << po;

    const std::string ts = dir.read(sub + "f.ts");
    // The flag and the plural text come from PO and have no element of their own in TS, so they
    // are carried as extra tags; "&quot;" and the two blanks of indentation level must come back
    // unchanged as well.
    for (const char *kept : { "<dependencies>\n<dependency catalog=\"base &quot;$x&quot;.zvm\"/>\n</dependencies>\n",
                              "<extra-po-header-project_id_version>demo 1.0</extra-po-header-project_id_version>\n",
                              "<extra-own>w\xc3\xa4hrend; `x`</extra-own>\n",
                              "        <extra-po-flags>c-format</extra-po-flags>\n",
                              "        <extra-note>for the greeting</extra-note>\n",
                              "        <extra-po-msgid_plural>%d files</extra-po-msgid_plural>\n",
                              "<numerusform>%d Dateien</numerusform>" })
        EXPECT_NE(ts.find(kept), std::string::npos) << kept << "\n" << ts;
    EXPECT_EQ(xmllint(dir.file(sub + "f.ts")), 0) << ts;

    // Written by the tool, updated by it again: the same bytes, in every format.
    for (const char *name : { "f.po", "f.ts", "f.xlf", "new_de.po", "new_de.ts", "new_de.xlf" }) {
        if (std::string(name) == "f.xlf") {
            // There is no XLIFF fixture, so one is made from the updated f.ts. It thus starts with
            // real translations, unlike new_de.xlf.
            ASSERT_EQ(toolrun::run(TSCONVERT_PROGRAM, { sub + "f.ts", "-o", sub + name }, dir.path).status, 0);
        }
        ASSERT_EQ(tscollect(dir, { "-silent", sub + "two.cpp", "-ts", sub + name }).status, 0) << name;
        const std::string once = dir.read(sub + name);
        result = tscollect(dir, { "-silent", sub + "two.cpp", "-ts", sub + name });
        EXPECT_EQ(result.status, 0) << name << result.err;
        EXPECT_EQ(dir.read(sub + name), once) << name;
    }
    expectValidCatalogs(dir);
}

// PO and XLIFF follow -locations as TS does: "none" writes no references,
// and the others name the sources relative to the catalog's directory,
// never by the machine's absolute paths.
// A TRANSLATOR comment leaves a PO catalog as it was: its entry reads back
// as the context's comment, not as a second header, so the next updates
// change nothing, and two equal comments give one entry.
TEST(TsCollectProgram, TranslatorCommentsInPo)
{
    ScratchDir dir;
    ::mkdir(dir.file(hostileDir).c_str(), 0755);
    const std::string sub = std::string(hostileDir) + "/";
    // The last two lines look like a plain note to translators, but the scanner takes them as the
    // word TRANSLATOR followed by the context "S:" and the comment "keep it short". That explains
    // the msgctxt "S:|keep it short" looked for below.
    dir.write(sub + "trctx.cpp", "// TRANSLATOR Dlg The dialog that asks for a name\n"
                                 "class Dlg { ZV_OBJECT\n  void f() { tr(\"Name\"); }\n};\n"
                                 "// TRANSLATORS: keep it short\n// TRANSLATORS: keep it short\n");
    std::string first;
    // The first round creates the catalog, the second reads it back for the first time, and the
    // third shows that the update of an update is stable too. Later rounds are compared with the
    // first, not with the one before, so a slow drift would show.
    for (int run = 0; run < 3; ++run) {
        const toolrun::Result result = tscollect(dir, { "-silent", sub + "trctx.cpp", "-ts", sub + "trctx_de.po" });
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "") << run;
        const std::string po = dir.read(sub + "trctx_de.po");
        EXPECT_EQ(msgfmtCheck(dir.file(sub + "trctx_de.po")), 0) << run << "\n" << po;
        if (run == 0) {
            first = po;
        } else {
            EXPECT_EQ(po, first) << run;
        }
    }
    // Searching from both ends gives the same position when the text does not occur twice. A
    // comment entry mistaken for a header would bring a second set of these fields.
    EXPECT_EQ(first.find("\"MIME-Version: 1.0\\n\""), first.rfind("\"MIME-Version: 1.0\\n\"")) << first;
    // An entry with an empty msgid is the header of a PO file only when it has no msgctxt. The
    // context, a bar and the comment are therefore put into msgctxt, which also keeps comments of
    // different contexts apart.
    const std::string entry = "msgctxt \"Dlg|The dialog that asks for a name\"\nmsgid \"\"\nmsgstr \"\"\n";
    EXPECT_NE(first.find(entry), std::string::npos) << first;
    EXPECT_EQ(first.find(entry), first.rfind(entry)) << first;
    const std::string note = "msgctxt \"S:|keep it short\"\nmsgid \"\"\n";
    EXPECT_NE(first.find(note), std::string::npos) << first;
    EXPECT_EQ(first.find(note), first.rfind(note)) << first;
    // An ordinary text of the class has no comment to tell it apart, so its msgctxt ends right
    // after the bar.
    EXPECT_NE(first.find("msgctxt \"Dlg|\"\nmsgid \"Name\"\n"), std::string::npos) << first;
}

// The same translator comment in two places of the sources, twice in one
// file and once in another, is one entry of its context in every format,
// holding the references of all three: TS reads back with no duplicate for
// tsconvert to drop, and PO loses no place.
TEST(TsCollectProgram, EqualTranslatorCommentsAreOneEntry)
{
    ScratchDir dir;
    ::mkdir(dir.file(hostileDir).c_str(), 0755);
    const std::string sub = std::string(hostileDir) + "/";
    dir.write(sub + "a.cpp", "// TRANSLATORS: keep it short\nint x;\n// TRANSLATORS: keep it short\n");
    dir.write(sub + "b.cpp", "int y;\n/* TRANSLATORS: keep it short */\n");
    const std::string note = "keep it short";
    // Each format is built from scratch, converted to PO and updated once more. The converted file
    // is named after the catalog, such as notes.ts.po, so the rounds do not overwrite each other's
    // files.
    for (const char *catalog : { "notes.ts", "notes.po", "notes.xlf" }) {
        const std::string name = sub + catalog;
        const toolrun::Result result = tscollect(dir, { "-silent", sub + "a.cpp", sub + "b.cpp", "-ts", name });
        ASSERT_EQ(result.status, 0) << catalog << result.err;
        EXPECT_EQ(result.err, "") << catalog;
        const std::string text = dir.read(name);
        // The formats hold the same three places in different shapes: TS has one element for each,
        // PO puts them on a single line, and XLIFF is checked through its line numbers alone.
        std::vector<std::string> places;
        if (std::string(catalog) == "notes.ts") {
            places = { "<location filename=\"a.cpp\" line=\"1\"/>", "<location filename=\"a.cpp\" line=\"3\"/>",
                       "<location filename=\"b.cpp\" line=\"2\"/>" };
            EXPECT_EQ(xmllint(dir.file(name)), 0) << text;
        } else if (std::string(catalog) == "notes.po") {
            places = { "#: a.cpp:1 a.cpp:3 b.cpp:2\n" };
            EXPECT_EQ(msgfmtCheck(dir.file(name)), 0) << text;
        } else {
            places = { "<context context-type=\"linenumber\">1</context>",
                       "<context context-type=\"linenumber\">3</context>",
                       "<context context-type=\"linenumber\">2</context>" };
        }
        EXPECT_NE(text.find(note), std::string::npos) << catalog << "\n" << text;
        // Together with the search before it, this proves that the comment occurs exactly once: it
        // is found, and the last occurrence is the first.
        EXPECT_EQ(text.find(note), text.rfind(note)) << catalog << "\n" << text;
        for (const std::string &place : places)
            EXPECT_NE(text.find(place), std::string::npos) << catalog << ": " << place << "\n" << text;

        const toolrun::Result converted = toolrun::run(TSCONVERT_PROGRAM, { name, "-o", name + ".po" }, dir.path);
        EXPECT_EQ(converted.status, 0) << catalog << converted.err;
        // Had the program saved the comment twice, tsconvert would have reported the duplicate it
        // drops; silence shows that there was none.
        EXPECT_EQ(converted.err, "") << catalog;
        const std::string po = dir.read(name + ".po");
        // Whatever format was converted, the PO result has to name the three places in the order
        // in which the sources were given.
        EXPECT_NE(po.find("#: a.cpp:1 a.cpp:3 b.cpp:2\n"), std::string::npos) << catalog << "\n" << po;
        EXPECT_EQ(msgfmtCheck(dir.file(name + ".po")), 0) << po;

        // Updated again, the catalog stays as it is.
        const toolrun::Result again = tscollect(dir, { "-silent", sub + "a.cpp", sub + "b.cpp", "-ts", name });
        EXPECT_EQ(again.status, 0) << catalog << again.err;
        // The second scan finds the same three places again; they must be matched to the stored
        // ones and not appended, or the file would grow with every run.
        EXPECT_EQ(dir.read(name), text) << catalog;
    }
}

TEST(TsCollectProgram, LocationsInPoAndXliff)
{
    ScratchDir dir;
    ::mkdir(dir.file(hostileDir).c_str(), 0755);
    const std::string sub = std::string(hostileDir) + "/";
    dir.write("form.ui", form({ "Hello" }));
    dir.write(sub + "two.cpp", twoCpp);
    // The catalogs are written into the subdirectory while form.ui lies above it, so a correct
    // relative name is "../form.ui" and a neighbour is plain "two.cpp". The scratch path in the
    // absent column shows that even "absolute" leaks no absolute name into these formats.
    const struct
    {
        const char *mode;
        const char *catalog;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } rows[] = {
        { "none", "none.po", { "msgid \"Hello\"" }, { "#:", "two.cpp" } },
        { "none", "none.xlf", { "<source xml:space=\"preserve\">Hello</source>" },
          { "purpose=\"location\"", "form.ui", "two.cpp" } },
        { "relative", "rel.po", { "#: ../form.ui:3\n", "#: two.cpp:3\n", "#: two.cpp:4\n" }, { dir.path } },
        { "absolute", "abs.po", { "#: ../form.ui:3\n", "#: two.cpp:3\n" }, { dir.path } },
        { "relative", "rel.xlf",
          { "<file original=\"../form.ui\"", "<file original=\"two.cpp\"",
            "<context context-type=\"linenumber\">3</context>" },
          { dir.path } },
        { "absolute", "abs.xlf", { "<file original=\"../form.ui\"", "<file original=\"two.cpp\"" }, { dir.path } },
    };
    for (const auto &row : rows) {
        const toolrun::Result result
            = tscollect(dir, { "-silent", "-locations", row.mode, "form.ui", sub + "two.cpp", "-ts", sub + row.catalog });
        EXPECT_EQ(result.status, 0) << row.catalog << result.err;
        const std::string text = dir.read(sub + row.catalog);
        for (const std::string &part : row.present)
            EXPECT_NE(text.find(part), std::string::npos) << row.catalog << ": " << part << "\n" << text;
        for (const std::string &part : row.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << row.catalog << ": " << part << "\n" << text;
    }
    // Read back by an update, the relative names find their sources again:
    // nothing moves, nothing vanishes.
    for (const char *name : { "rel.po", "rel.xlf" }) {
        const std::string before = dir.read(sub + name);
        const toolrun::Result result = tscollect(dir, { "-silent", "form.ui", sub + "two.cpp", "-ts", sub + name });
        EXPECT_EQ(result.status, 0) << name << result.err;
        EXPECT_EQ(dir.read(sub + name), before) << name;
    }
    expectValidCatalogs(dir);
}

// A text a format cannot carry (NUL or EOT in PO, a C0 control in XLIFF)
// leaves that message out of that format's file, with a warning naming it
// and the file; the rest is saved and the run succeeds.
TEST(TsCollectProgram, TextsTheFormatsCannotCarry)
{
    ScratchDir dir;
    ::mkdir(dir.file(hostileDir).c_str(), 0755);
    const std::string sub = std::string(hostileDir) + "/";
    // The doubled backslashes reach ctl.cpp as C++ escapes, so the file itself is plain text and
    // the scanner produces the control characters. "b\x0" and "b" follow each other because they
    // differ only in the final NUL: cutting texts at a NUL would merge them.
    dir.write(sub + "ctl.cpp", "void f()\n{\n    ZvCoreApplication::translate(\"\", \"a\\004b\");\n"
                               "    ZvCoreApplication::translate(\"\", \"b\\x0\");\n"
                               "    ZvCoreApplication::translate(\"\", \"b\");\n"
                               "    ZvCoreApplication::translate(\"\", \"ok \\x1b[0m\");\n}\n");
    const toolrun::Result result = tscollect(dir, { "-silent", sub + "ctl.cpp", "-ts", sub + "c.po", sub + "c.xlf" });
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string po = dir.file(sub + "c.po");
    const std::string xlf = dir.file(sub + "c.xlf");
    // The warnings come target by target, PO before XLIFF, two for the first and three for the
    // second, because U+001B is allowed in PO but not in XML. The two slashes in front of the text
    // enclose empty parts. In 'a\x4b' the escape is \x4 and the b is the next letter of the text.
    EXPECT_EQ(result.err,
              "Warning: the character U+0004 cannot be written in PO files: message '//a\\x4b' is left out of " + po
                  + "\nWarning: the character U+0000 cannot be written in PO files: message '//b\\x0' is left out of "
                  + po + "\nWarning: the character U+0004 cannot be written in XML: message '//a\\x4b' is left out of "
                  + xlf + "\nWarning: the character U+0000 cannot be written in XML: message '//b\\x0' is left out of "
                  + xlf + "\nWarning: the character U+001B cannot be written in XML: message '//ok \\x1b[0m' is left "
                          "out of " + xlf + "\n");
    EXPECT_EQ(catalogLines(po), "|b||0|ctl.cpp:5\n|ok \x1b[0m||0|ctl.cpp:6\n");
    EXPECT_EQ(catalogLines(xlf), "|b||0|ctl.cpp:5\n");
    EXPECT_EQ(msgfmtCheck(po), 0) << dir.read(sub + "c.po");
    EXPECT_EQ(xmllint(xlf), 0) << dir.read(sub + "c.xlf");
    expectValidCatalogs(dir);
}

// A hard-linked catalog must be written in place; on a file system with no
// room for the larger update, the save fails (status 1, the reason named)
// and the catalog keeps every byte. A small tmpfs in a private mount
// namespace; skipped where such a mount is not permitted.
TEST(TsCollectProgram, FailedInPlaceSaveKeepsTheCatalog)
{
    ScratchDir dir;
    ::mkdir(dir.file(hostileDir).c_str(), 0755);
    const std::string sub = std::string(hostileDir) + "/";
    // Sixty translated entries give the catalog a size worth losing. The check for more than 10000
    // bytes further down relies on them.
    std::string translated;
    for (int i = 0; i < 60; ++i) {
        // The literals are split after \x9c and \xa4 because a hexadecimal escape takes in every
        // hexadecimal digit that follows: "\x9cbe" and "\xa4c" would each be read as one number
        // that is too large.
        translated += "    <message>\n        <source>Text number " + std::to_string(i)
            + "</source>\n        <translation>\xc3\x9c" "bersetzung Nummer " + std::to_string(i)
            + " mit etwas mehr Text, damit der ganze Katalog w\xc3\xa4" "chst</translation>\n    </message>\n";
    }
    dir.write(sub + "app_de.ts", toolrun::tsCatalog("de", "Hallo", translated));
    std::vector<std::string> strings;
    // These 400 new texts make the updated catalog much larger than the stored one, so it cannot
    // fit into the space the old one occupies.
    for (int i = 0; i < 400; ++i)
        strings.push_back("A new text of the form, number " + std::to_string(i));
    dir.write(sub + "big.ui", form(strings));

    // In the script $1 is the directory and $2 the program. The second hard link forces writing in
    // place, and dd then writes zeros until the 64k are used up. The status goes to standard
    // error, where the test looks for it. The catalog is copied out at the end because the mount
    // is gone once the process has finished.
    const std::string script = "d=\"$1\"; mkdir \"$d/mnt\" && mount -t tmpfs -o size=64k tmpfs \"$d/mnt\" || exit 77\n"
                               "cp \"$d/app_de.ts\" \"$d/mnt/app_de.ts\" && ln \"$d/mnt/app_de.ts\" \"$d/mnt/link.ts\"\n"
                               "dd if=/dev/zero of=\"$d/mnt/fill\" bs=1024 2>/dev/null\n"
                               "\"$2\" -silent \"$d/big.ui\" -ts \"$d/mnt/app_de.ts\"\necho \"status=$?\" >&2\n"
                               "cp \"$d/mnt/app_de.ts\" \"$d/after.ts\"\n";
    // A new mount namespace with private propagation keeps the tmpfs invisible to the rest of the
    // system. The directory is an argument of the script and not part of its text, so the shell
    // does not interpret its quotes, dollar sign or backtick.
    const toolrun::Result result = toolrun::run(
        "/usr/bin/unshare", { "-m", "--propagation", "private", "/bin/sh", "-c", script, "sh", dir.file(hostileDir),
                              TSCOLLECT_PROGRAM },
        dir.path);
    // Status 77 is the script's own sign that the mount was refused. The other two conditions
    // cover a namespace that could not be created and a system where unshare is not at this path.
    if (result.status == 77 || result.err.find("unshare failed") != std::string::npos
        || !toolrun::exists("/usr/bin/unshare"))
        GTEST_SKIP() << "no private tmpfs here: " << result.err;
    EXPECT_NE(result.err.find("Cannot write " + dir.file(sub + "mnt/app_de.ts") + ": "), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("status=1\n"), std::string::npos) << result.err;
    // Two missing or empty files could compare equal in the next line, so the original is first
    // shown to have its expected bulk.
    EXPECT_GT(dir.read(sub + "app_de.ts").size(), 10000u);
    EXPECT_EQ(dir.read(sub + "after.ts"), dir.read(sub + "app_de.ts"));
}

TEST(TsCollectProgram, ContextsSortedUnlessNoSort)
{
    ScratchDir dir;
    // Beta is named first on the command line and Alpha second, so the order of scanning and the
    // sorted order differ and the two runs can be told apart.
    dir.write("b.ui", form({ "x" }, "Beta"));
    dir.write("a.ui", form({ "y" }, "Alpha"));
    tscollect(dir, { "-silent", "b.ui", "a.ui", "-ts", "sorted_de.ts" });
    tscollect(dir, { "-silent", "-no-sort", "b.ui", "a.ui", "-ts", "unsorted_de.ts" });
    const std::string sorted = dir.read("sorted_de.ts");
    const std::string unsorted = dir.read("unsorted_de.ts");
    EXPECT_LT(sorted.find("<name>Alpha</name>"), sorted.find("<name>Beta</name>")) << sorted;
    EXPECT_GT(unsorted.find("<name>Alpha</name>"), unsorted.find("<name>Beta</name>")) << unsorted;
    expectValidCatalogs(dir);
}

TEST(TsCollectProgram, SupplementaryCatalogs)
{
    ScratchDir dir;
    dir.write("form.ui", form({ "Hello", "Open" }));
    dir.write("extra.ts", toolrun::tsCatalog("de", "Hallo", "    <message>\n        <source>Gone</source>\n"
                                                            "        <translation>Fort</translation>\n"
                                                            "    </message>\n"));
    // The helper's catalog has the context Ctx, but the form's texts belong to Dialog and would
    // not match it. The name is therefore replaced and the file written again; 16 is the length of
    // "<name>Ctx</name>", that is 6 + 3 + 7. The lambda reads the old text before write() replaces
    // it.
    dir.write("extra.ts", [&] {
        std::string ts = dir.read("extra.ts");
        ts.replace(ts.find("<name>Ctx</name>"), 16, "<name>Dialog</name>");
        return ts;
    }());
    toolrun::Result result = tscollect(dir, { "form.ui", "-ts", "app_de.ts", "-xts", "extra.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // Hello takes its translation from the extra catalog but is listed as type 0, not 1, so it
    // still waits for a translator's approval. Gone exists in that catalog alone and is added as
    // an obsolete entry without a place.
    EXPECT_EQ(catalogLines(dir.file("app_de.ts")),
              "Dialog|Hello|Hallo|0|form.ui:3\nDialog|Open||0|form.ui:4\nDialog|Gone|Fort|2|:-1\n");
    EXPECT_EQ(result.out, "Updating 'app_de.ts'...\n"
                          "    Found 3 source text(s) (1 new and 2 already existing)\n"
                          "    Kept 1 obsolete entries\n");
    // A supplementary catalog that does not load fails the run; the target is still written.
    result = tscollect(dir, { "-silent", "form.ui", "-ts", "b_de.ts", "-xts", "missing.ts" });
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Cannot open missing.ts"), std::string::npos) << result.err;
    EXPECT_TRUE(dir.has("b_de.ts"));
    expectValidCatalogs(dir);
}

TEST(TsCollectProgram, DirectoriesAndExtensions)
{
    // Every file has a context of its own letter, so a result such as "ABD" is the list of the
    // files that were scanned. The link inside src points to a form outside it and would add the
    // letters of Link if it were followed.
    ScratchDir dir;
    ::mkdir(dir.file("src").c_str(), 0755);
    ::mkdir(dir.file("src/sub").c_str(), 0755);
    ::mkdir(dir.file("more").c_str(), 0755);
    dir.write("src/a.ui", form({ "A" }, "A"));
    dir.write("src/sub/b.ui", form({ "B" }, "B"));
    dir.write("src/C.UI", form({ "C" }, "C"));
    dir.write("src/d.jui", form({ "D" }, "D"));
    dir.write("more/e.ui", form({ "E" }, "E"));
    dir.write("more/f.jui", form({ "F" }, "F"));
    dir.write("outside.ui", form({ "Link" }, "Link"));
    ::symlink(dir.file("outside.ui").c_str(), dir.file("src/link.ui").c_str());

    // It sorts the letters of the joined names, which reads well because the contexts expected
    // here have one letter each.
    auto contexts = [&](const std::string &catalog) {
        std::string names;
        Catalog loaded;
        ConversionOptions options;
        loaded.load(ZvString::fromUtf8(dir.file(catalog).c_str()), options, zs("auto"));
        for (int i = 0; i < loaded.messageCount(); ++i)
            names += str(loaded.message(i).context());
        std::sort(names.begin(), names.end());
        return names;
    };

    toolrun::Result result = tscollect(dir, { "src", "-ts", "all.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // Only the first 27 characters are compared, the length of the message about the directory;
    // the statistics that follow are left to other tests.
    EXPECT_EQ(result.out.substr(0, 27), "Scanning directory 'src'...");
    EXPECT_EQ(contexts("all.ts"), "ABD"); // no symbolic link, no C.UI
    result = tscollect(dir, { "-silent", "-no-recursive", "src", "-ts", "flat.ts" });
    // Without recursion src/sub is not entered, so B is missing.
    EXPECT_EQ(contexts("flat.ts"), "AD");
    // Frozen at the first directory: a later -extensions changes nothing.
    result = tscollect(dir, { "-silent", "-extensions", " .ui ", "src", "-extensions", "jui", "more", "-ts", "ui.ts" });
    EXPECT_EQ(contexts("ui.ts"), "ABE");
    // Named directly, the kind is told case-insensitively.
    result = tscollect(dir, { "-silent", "src/C.UI", "-ts", "upper.ts" });
    EXPECT_EQ(contexts("upper.ts"), "C");
    expectValidCatalogs(dir);
}

TEST(TsCollectProgram, ResourceCollections)
{
    ScratchDir dir;
    ::mkdir(dir.file("res").c_str(), 0755);
    dir.write("res/listed.ui", form({ "Listed" }, "Listed"));
    dir.write("res/unlisted.ui", form({ "Unlisted" }, "Unlisted"));
    // The listing also names a picture that does not exist; it is passed over without a message,
    // as the empty error output below shows.
    dir.write("res/app.zvrc", "<RESPACK>\n<zvresource>\n<file>listed.ui</file>\n<file>logo.png</file>\n"
                              "</zvresource>\n</RESPACK>\n");
    // The collection's files are scanned, not the collection itself.
    toolrun::Result result = tscollect(dir, { "-silent", "res/app.zvrc", "-ts", "a_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The place names the listed form, not the collection through which it was found.
    EXPECT_EQ(catalogLines(dir.file("a_de.ts")), "Listed|Listed||0|listed.ui:3\n");

    // An error is reported with the collection's name and line; the files
    // read before it still count, and the status stays.
    dir.write("res/bad.zvrc", "<RESPACK>\n<zvresource>\n<file>listed.ui</file>\n<other/>\n</RESPACK>\n");
    result = tscollect(dir, { "-silent", "res/bad.zvrc", "-ts", "b_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "tscollect error: " + dir.file("res/bad.zvrc") + ":4: unexpected <other> tag\n\n");
    EXPECT_EQ(catalogLines(dir.file("b_de.ts")), "Listed|Listed||0|listed.ui:3\n");

    // A walk collects the collections too; only what they list is scanned.
    result = tscollect(dir, { "-silent", "-extensions", "zvrc", "res", "-ts", "c_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(catalogLines(dir.file("c_de.ts")), "Listed|Listed||0|listed.ui:3\n");
    expectValidCatalogs(dir);
}

TEST(TsCollectProgram, FailuresAndRefusals)
{
    ScratchDir dir;
    dir.write("form.ui", form({ "Hello" }));
    // Translated, in a language without plural rules: left alone, status 0.
    std::string unknown = toolrun::tsCatalog("xx");
    dir.write("unknown.ts", unknown);
    // Without plural rules for the language the program could not tell how many forms a
    // translation needs, so a file that holds translations is refused. This is a notice and not an
    // error.
    toolrun::Result result = tscollect(dir, { "-silent", "form.ui", "-ts", "unknown.ts" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "File " + dir.file("unknown.ts")
                              + " won't be updated: it contains translation but the target language is not "
                                "recognized\n");
    // The file is compared with the text it was written from, so even a harmless rewrite in
    // another layout would be noticed.
    EXPECT_EQ(dir.read("unknown.ts"), unknown);
    // Without translations it is updated.
    dir.write("empty.ts", toolrun::tsCatalog("xx", ""));
    result = tscollect(dir, { "-silent", "form.ui", "-ts", "empty.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(dir.read("empty.ts").find("<source>Hello</source>"), std::string::npos);

    // A target that exists and does not load; a target that cannot be saved.
    dir.write("bad.ts", "<TS><context>");
    // The bad target is named first, so the good one is written only if the program goes on after
    // the failure. The status still reports it.
    result = tscollect(dir, { "-silent", "form.ui", "-ts", "bad.ts", "good_de.ts" });
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("bad.ts"), std::string::npos);
    EXPECT_EQ(dir.read("bad.ts"), "<TS><context>");
    EXPECT_TRUE(dir.has("good_de.ts")); // the second file is still done
    // The directory nodir does not exist and is not created for the target.
    result = tscollect(dir, { "-silent", "form.ui", "-ts", "nodir/a_de.ts" });
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Cannot create " + dir.file("nodir/a_de.ts")), std::string::npos) << result.err;

    // A form that does not parse: reported, status 0.
    dir.write("broken.ui", "<ui><class>X</class><string>a</ui>");
    result = tscollect(dir, { "-silent", "broken.ui", "-ts", "broken_de.ts" });
    // Unlike a target that does not load, a source that does not parse leaves the status at 0; the
    // fault is seen on standard error alone.
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("XML error: Parse error at line 1"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Parse error in UI file\n"), std::string::npos) << result.err;
    expectValidCatalogs(dir);
}

// A source whose name is not text in the (UTF-8) local encoding cannot be
// opened by name: in a walked directory it is left out with a warning that
// names it in escapes, named directly or in a list file the run fails
// saying why, never that the file does not exist.
TEST(TsCollectProgram, SourceNameNotInTheLocalEncoding)
{
    ScratchDir dir;
    const std::string source = "class K { ZV_OBJECT void f() { tr(\"from %1\"); } };\n";
    ASSERT_EQ(::mkdir(dir.file("s").c_str(), 0755), 0);
    // The bytes 0xFE and 0xFF never occur in UTF-8, so these names cannot be decoded in the locale
    // set below. The result is asserted because a file system may refuse such names, and the rest
    // of the test would then have nothing to work on.
    ASSERT_EQ(::mkdir(dir.file("s/sub\xfe").c_str(), 0755), 0);
    dir.write("s/ok.cpp", source);
    dir.write("s/bad\xff.cpp", source);
    // This file and the hidden one below would not be scanned under a valid name either, so no
    // warning may mention them.
    dir.write("s/other\xff.txt", "no source");
    dir.write("s/.hidden\xff.cpp", source);
    dir.write("s/sub\xfe/deep.cpp", source);
    toolrun::Options utf8;
    // LC_ALL overrides LANG and the other LC_ variables, so the encoding does not depend on the
    // environment in which the tests are started.
    utf8.env["LC_ALL"] = "C.UTF-8";
    const auto run = [&](const std::vector<std::string> &args) {
        return toolrun::run(TSCOLLECT_PROGRAM, args, dir.path, utf8);
    };
    toolrun::Result r = run({ "-silent", "s", "-ts", "walk.po" });
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string why = "' is left out: its name is not valid in the local encoding.\n";
    EXPECT_NE(r.err.find("/s/bad\\xff.cpp" + why), std::string::npos) << r.err;
    // The directory gets one warning and is not entered; deep.cpp inside it has a valid name of
    // its own but cannot be reached.
    EXPECT_NE(r.err.find("/s/sub\\xfe" + why), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("other"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("hidden"), std::string::npos) << r.err;
    // The one readable source is still saved. The warnings for its neighbours do not empty the
    // catalog.
    EXPECT_NE(dir.read("walk.po").find("msgid \"from %1\""), std::string::npos);

    const std::string refused =
        "tscollect error: File 's/bad\\xff.cpp' cannot be read: its name is not valid in the local encoding.\n";
    r = run({ "-silent", "s/bad\xff.cpp", "-ts", "named.po" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, refused);
    // The first line names a good file, yet the run has to fail as it does for the bad name alone:
    // a list file is treated like names typed on the command line.
    dir.write("list.txt", "s/ok.cpp\ns/bad\xff.cpp\n");
    r = run({ "-silent", "@list.txt", "-ts", "listed.po" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, refused);
    // A name that is text but names nothing is still missing.
    r = run({ "-silent", "s/gone.cpp", "-ts", "gone.po" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tscollect error: File 's/gone.cpp' does not exist.\n");
}

TEST(TsCollectProgram, PermissionsAsAnotherUser)
{
    ScratchDir dir;
    dir.write("form.ui", form({ "Hello" }));
    // Permission bits do not hold back root, under which tests may run, so the program is started
    // as another user. The files are made first and then restricted: one readable but not
    // writable, one closed completely, one open to everybody.
    dir.write("readonly.ts", toolrun::tsCatalog("de"));
    ::chmod(dir.file("readonly.ts").c_str(), 0444);
    dir.write("secret.ui", form({ "Secret" }));
    ::chmod(dir.file("secret.ui").c_str(), 0);
    ::chmod(dir.file("form.ui").c_str(), 0644);
    toolrun::Result result
        = tscollectAsNobody(dir, { "-silent", "form.ui", "secret.ui", "-ts", "readonly.ts", "fresh_de.ts" });
    // These are the usual statuses for a command that cannot be executed or is not found; they say
    // that the change of user did not work, not that the program failed.
    if (result.status == 127 || result.status == 126)
        GTEST_SKIP() << "cannot run as uid 65534";
    // Neither the read-only target nor the unreadable source raises the status. The first is left
    // as it is with a warning, and the second target is still written.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("tscollect warning: For some reason, 'readonly.ts' is not writable.\n"),
              std::string::npos)
        << result.err;
    // The unreadable source is reported with its reason and changes nothing.
    EXPECT_NE(result.err.find("Cannot open " + dir.file("secret.ui") + ": Permission denied\n"), std::string::npos)
        << result.err;
    EXPECT_EQ(dir.read("readonly.ts"), toolrun::tsCatalog("de"));
    // The unreadable form adds no entry: the text Secret is missing and nothing stands in its
    // place.
    EXPECT_EQ(catalogLines(dir.file("fresh_de.ts")), "Dialog|Hello||0|form.ui:3\n");

    // A directory that refuses the new file: the save fails, status 1.
    ::mkdir(dir.file("locked").c_str(), 0555);
    result = tscollectAsNobody(dir, { "-silent", "form.ui", "-ts", "locked/a_de.ts" });
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Cannot create"), std::string::npos) << result.err;
    EXPECT_FALSE(dir.has("locked/a_de.ts"));
    expectValidCatalogs(dir);
}

// A copy of the program with a fake tscollect-pro beside it that records
// its arguments and ends with the status it is told.
struct FakeSibling
{
    explicit FakeSibling(int status)
    {
        // The program looks for its companion beside itself, so it is copied next to the script
        // and not run from where it was built. The copy keeps its execute permission, which cp
        // carries over to a new file.
        toolrun::runTool("cp '" + std::string(TSCOLLECT_PROGRAM) + "' '" + dir.file("tscollect") + "'");
        // Each argument is written in brackets without separators, so blanks and boundaries can be
        // checked: "odd name.txt" appears as one "[odd name.txt]". The record is placed beside the
        // script, whatever the working directory is, and its absence means that the script was
        // never started.
        dir.write("tscollect-pro", "#!/bin/sh\n"
                                   "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$(dirname \"$0\")/argv\"\n"
                                   "exit "
                                       + std::to_string(status) + "\n");
        ::chmod(dir.file("tscollect-pro").c_str(), 0755);
        dir.write("form.ui", form({ "Hello" }));
    }
    toolrun::Result run(const std::vector<std::string> &args) const
    {
        // The copy is started, not TSCOLLECT_PROGRAM, which has no fake beside it.
        return toolrun::run(dir.file("tscollect"), args, dir.path);
    }
    ScratchDir dir;
};

TEST(TsCollectProgram, ProjectFilesGoToTheSibling)
{
    {
        const FakeSibling fake(0);
        // The suffix is written in capitals, so its recognition as a project file cannot depend on
        // the case.
        fake.dir.write("app.PRO", "SOURCES = x.cpp\n");
        const toolrun::Result result = fake.run({ "app.PRO", "form.ui", "-ts", "x_de.ts" });
        EXPECT_EQ(result.status, 0) << result.err;
        // The sibling gets the full command line in its original order, the plain form and the
        // target included. This process does no part of the work itself, so x_de.ts must not
        // exist.
        EXPECT_EQ(fake.dir.read("argv"), "[app.PRO][form.ui][-ts][x_de.ts]");
        EXPECT_FALSE(fake.dir.has("x_de.ts"));
        EXPECT_EQ(result.out, "");
    }
    {
        const FakeSibling fake(3);
        fake.dir.write("a.json", "{\"projectFile\": \"p.pro\", \"translations\": [\"p_de.ts\"]}");
        // With -pro a name counts as a project whatever its suffix. The JSON project on the same
        // line is handed over too and not processed here, so neither y_de.ts nor p_de.ts may
        // appear.
        const toolrun::Result result
            = fake.run({ "-silent", "-pro", "odd name.txt", "-project", "a.json", "form.ui", "-ts", "y_de.ts" });
        // The fake ends with 3, a status used by none of the program's own failures tested here,
        // so it can only have been passed on from the sibling.
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(fake.dir.read("argv"), "[-silent][-pro][odd name.txt][-project][a.json][form.ui][-ts][y_de.ts]");
        EXPECT_FALSE(fake.dir.has("y_de.ts"));
        EXPECT_FALSE(fake.dir.has("p_de.ts"));
    }
    {
        // Argument errors come first: the sibling never starts.
        const FakeSibling fake(0);
        fake.dir.write("app.pri", "");
        const toolrun::Result result = fake.run({ "app.pri", "missing.ui" });
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(fake.dir.has("argv"));
    }
}

// The program's own catalogs, compiled into the translations directory that
// a vela.conf beside a copy of it names: the texts and the plural forms of
// the statistics follow them, and both catalogs must load.
TEST(TsCollectProgram, TranslatedRun)
{
    // Only the copy of the program and the form with one text are used here; the fake beside it is
    // not called. A copy is needed because the configuration file has to lie in the program's
    // directory.
    const FakeSibling copy(0);
    const ScratchDir &dir = copy.dir;
    ::mkdir(dir.file("tr").c_str(), 0755);
    dir.write("vela.conf", "[Paths]\nTranslations=" + dir.file("tr") + "\n");
    // The line feeds are real characters inside the source elements. They belong to the program's
    // messages, so a text without them would not be matched and would stay in English. The third
    // message has two forms, the singular first.
    dir.write("tr/lexicon_de_DE.ts",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n"
              "<context>\n    <name>TsCollect</name>\n"
              "    <message>\n        <source>tscollect version %1\n</source>\n"
              "        <translation>tscollect Version %1\n</translation>\n    </message>\n"
              "    <message>\n        <source>Updating '%1'...\n</source>\n"
              "        <translation>Aktualisiere '%1'...\n</translation>\n    </message>\n"
              "    <message numerus=\"yes\">\n"
              "        <source>    Found %n source text(s) (%1 new and %2 already existing)\n</source>\n"
              "        <translation>\n"
              "            <numerusform>    %n Text gefunden (%1 neu, %2 vorhanden)\n</numerusform>\n"
              "            <numerusform>    %n Texte gefunden (%1 neu, %2 vorhanden)\n</numerusform>\n"
              "        </translation>\n    </message>\n</context>\n</TS>\n");
    dir.write("tr/vela_de_DE.ts", toolrun::tsCatalog("de_DE"));
    // The program loads compiled catalogs, so both sources are compiled. This has to succeed
    // before the runs below mean anything.
    for (const char *name : { "tr/lexicon_de_DE.ts", "tr/vela_de_DE.ts" })
        ASSERT_EQ(toolrun::run(TSCOMPILE_PROGRAM, { "-silent", name }, dir.path).status, 0) << name;

    toolrun::Options german;
    // Both variables are set because an LC_ALL inherited from the environment would otherwise take
    // precedence over LANG.
    german.env["LANG"] = "de_DE.UTF-8";
    german.env["LC_ALL"] = "de_DE.UTF-8";
    toolrun::Result result = toolrun::run(dir.file("tscollect"), { "-version" }, dir.path, german);
    EXPECT_EQ(result.out, "tscollect Version 5.15.8\n");
    dir.write("two.ui", form({ "a", "b" }));
    result = toolrun::run(dir.file("tscollect"), { "form.ui", "-ts", "one_de.ts" }, dir.path, german);
    // The one text of form.ui selects the first form, "1 Text", and two.ui selects the second, "2
    // Texte". The number is filled in for %n and the other two for %1 and %2.
    EXPECT_EQ(result.out, "Aktualisiere 'one_de.ts'...\n    1 Text gefunden (1 neu, 0 vorhanden)\n");
    result = toolrun::run(dir.file("tscollect"), { "two.ui", "-ts", "two_de.ts" }, dir.path, german);
    EXPECT_EQ(result.out, "Aktualisiere 'two_de.ts'...\n    2 Texte gefunden (2 neu, 0 vorhanden)\n");

    // Without the second catalog neither is installed.
    ::unlink(dir.file("tr/vela_de_DE.zvm").c_str());
    result = toolrun::run(dir.file("tscollect"), { "-version" }, dir.path, german);
    // The English text returns although the program's own catalog is still in place.
    EXPECT_EQ(result.out, "tscollect version 5.15.8\n");
}

TEST(SourceCollection, ExtensionSetsAndTheWalk)
{
    // The list is split at commas, blanks are trimmed and a leading dot is dropped: "cpp, .h ,"
    // gives "cpp", "h" and, after the last comma, an empty entry. That entry is kept, and it
    // stands for files without an extension.
    const ZvSet<ZvString> set = zvSourceExtensionSet(zs("cpp, .h ,"));
    EXPECT_EQ(set.size(), 3);
    EXPECT_TRUE(set.contains(zs("cpp")));
    EXPECT_TRUE(set.contains(zs("h")));
    EXPECT_TRUE(set.contains(zs("")));

    ScratchDir dir;
    ::mkdir(dir.file("d").c_str(), 0755);
    dir.write("d/noext", "");
    dir.write("d/a.tar.gz", "");
    dir.write("d/b.cpp", "");
    // noext is found through the empty entry and b.cpp through "cpp". The file a.tar.gz is passed
    // over, because what counts is the part after the last dot, "gz".
    ZvList<ZvFileInfo> found = collectFilesRecursively(ZvDir(zs(dir.file("d").c_str())), set,
                                                       ZvFlags<ZvDir::Filter>(ZvDir::Files) | ZvDir::NoSymLinks);
    std::vector<std::string> names;
    for (const ZvFileInfo &info : found)
        names.push_back(str(info.absoluteFilePath()).substr(dir.path.size()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{ "/d/b.cpp", "/d/noext" }));
    ZvSet<ZvString> gz;
    gz.insert(zs("gz"));
    // The same directory with another set shows that a.tar.gz was missing above because of its
    // extension and not because of its two dots.
    EXPECT_EQ(collectFilesRecursively(ZvDir(zs(dir.file("d").c_str())), gz, ZvFlags<ZvDir::Filter>(ZvDir::Files))
                  .size(),
              1);
}

TEST(SourceCollection, SourceNameIndex)
{
    // A source is entered under its bare name and under the name with one and with two directories
    // in front, as far as they lie below the root. Thus x/y/a.cpp gets three keys, and x/y/z/a.cpp
    // gets three as well, because "x/y/z/a.cpp" would need a third directory.
    const struct
    {
        const char *path;
        const char *keys; // in the order entered
    } rows[] = {
        { "/w/src/a.cpp", "a.cpp" },
        { "/w/src/x/a.cpp", "a.cpp x/a.cpp" },
        { "/w/src/x/y/a.cpp", "a.cpp y/a.cpp x/y/a.cpp" },
        { "/w/src/x/y/z/a.cpp", "a.cpp z/a.cpp y/z/a.cpp" },
    };
    for (const auto &row : rows) {
        ZvMultiHash<ZvString, ZvString> index;
        // The root is passed as a length, here 6 for "/w/src" without a closing slash, so the
        // slash still belongs to the part that is cut into names.
        zvAddSourceNames(index, zs(row.path), int(std::string("/w/src").size()));
        std::string keys;
        std::string expected = row.keys;
        for (size_t start = 0; start < expected.size();) {
            size_t end = expected.find(' ', start);
            if (end == std::string::npos)
                end = expected.size();
            const std::string key = expected.substr(start, end - start);
            // Comparing the complete value list also shows that the path was entered once under
            // this key and not repeated.
            EXPECT_EQ(index.values(zs(key.c_str())), ZvList<ZvString>{ zs(row.path) }) << row.path << " " << key;
            start = end + 1;
        }
        // The keys in a row are separated by single blanks, so their number is the blanks plus
        // one, 3 for "a.cpp y/a.cpp x/y/a.cpp". An equal total means that the index holds no key
        // beyond those looked up above.
        EXPECT_EQ(index.count(), int(std::count(expected.begin(), expected.end(), ' ') + 1)) << row.path;
    }
}

} // namespace
