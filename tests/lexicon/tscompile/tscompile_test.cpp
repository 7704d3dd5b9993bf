// tscompile end to end: the built program on small catalogs in a scratch
// directory, row by row through its command line, failure table and edge
// cases; the hand-over to tscompile-pro through a fake sibling; project
// descriptions; and a run translated through its own catalogs.
#include "../shared/lexicontestutil.h"
#include "../toolrun.h"

#include "catalog.h"
#include "conversionoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using toolrun::ScratchDir;
using toolrun::tsCatalog;

// The expected text is compared whole with stdout, so a changed word, indent or blank line in the
// program's help has to be repeated here. It is the untranslated form: TranslatedRun gets the
// first section, up to the first blank line, in German and the later ones as they stand here.
const std::string usage
    = "Usage:\n    tscompile [options] -project project-file\n    tscompile [options] ts-files [-zvm zvm-file]\n\n"
      "tscompile is part of Vela's Lexicon tool chain. It can be used as a\nstand-alone tool to convert XML-based "
      "translations files in the TS\nformat into the 'compiled' ZVM format used by ZvTranslator objects.\n\nPassing "
      ".pro files to tscompile is deprecated.\nPlease use the tscompile-pro tool instead, or use cobble's "
      "tscompile.prf\nfeature.\n\n"
      "Options:\n    -help  Display this information and exit\n    -idbased\n           Use IDs instead of source "
      "strings for message keying\n    -compress\n           Compress the ZVM files\n    -nounfinished\n           Do "
      "not include unfinished translations\n    -removeidentical\n           If the translated text is the same "
      "as\n           the source text, do not include the message\n"
      "    -markuntranslated <prefix>\n           If a message has no real translation, use the source text\n      "
      "     prefixed with the given string instead\n    -project <filename>\n           Name of a file containing "
      "the project's description in JSON format.\n           Such a file may be generated from a .pro file using "
      "the specwalker tool.\n    -silent\n           Do not explain what is being done\n    -version\n           "
      "Display the version of tscompile and exit\n";

// Runs the built program with the scratch directory as its place of work, so the tests pass bare
// names such as "app_de.ts" and find the same bare names in the messages. Tests that need files
// beside the program itself go through SiblingSetup instead.
toolrun::Result tscompile(const ScratchDir &dir, const std::vector<std::string> &args,
                          const toolrun::Options &options = toolrun::Options())
{
    return toolrun::run(TSCOMPILE_PROGRAM, args, dir.path, options);
}

// The messages of a compact catalog, as "source=translation" lines.
std::string zvmMessages(const std::string &path)
{
    // Reads the file back through the library's own loader, with the format given outright so that
    // the file name plays no part. A failed load comes back as "<unreadable>", which then shows up
    // in the caller's comparison. For a catalog keyed by id, the id stands in the source's place,
    // as in "close.id=Zu".
    Catalog catalog;
    ConversionOptions options;
    if (!catalog.load(ZvString::fromLocal8Bit(path.c_str()), options, ZvString::fromLatin1("zvm")))
        return "<unreadable>";
    // The file keeps hash order: sorted here.
    std::vector<std::string> lines;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &message = catalog.message(i);
        // Several translations of one message are joined with '|', so a plural message still takes
        // one line.
        lines.push_back(str(message.sourceText()) + "=" + str(message.translations().join(ZvChar('|'))) + "\n");
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string &line : lines)
        text += line;
    return text;
}

TEST(TsCompileProgram, CommandLineTable)
{
    // The rows share one directory, and app_de.ts and a.json are both valid. A row that is turned
    // down is therefore turned down for its command line and not for a file it names, and the
    // check after the loop can show that no row compiled app_de.ts.
    ScratchDir dir;
    dir.write("app_de.ts", tsCatalog("de"));
    dir.write("a.json", R"({"projectFile": "a.pro", "translations": ["app_de.ts"]})");
    const std::string cannotOpen = "Cannot open project description file 'missing.json'.\n";
    // The rows also fix the order of evaluation: -help and -version end the run with status 0
    // before the unknown option behind them is looked at, while the same unknown option after a TS
    // file gives the usage and status 1. Option names are case-sensitive, so "-Help" is unknown.
    const struct
    {
        std::vector<std::string> args;
        const char *out; // "USAGE" for the usage text
        const char *err;
        int status;
    } rows[] = {
        { {}, "USAGE", "", 1 },
        { { "-verbose" }, "USAGE", "", 1 },
        { { "-silent", "-compress" }, "USAGE", "", 1 },
        { { "-help", "extra", "-bogus" }, "USAGE", "", 0 },
        { { "-version", "-bogus" }, "tscompile version 5.15.8\n", "", 0 },
        { { "-" }, "USAGE", "", 1 },
        { { "-Help" }, "USAGE", "", 1 },
        { { "app_de.ts", "-bogus" }, "USAGE", "", 1 },
        { { "app_de.ts", "-markuntranslated" }, "USAGE", "", 1 },
        { { "app_de.ts", "-zvm" }, "USAGE", "", 1 },
        { { "-project" }, "", "The option -project requires a parameter.\n", 1 },
        { { "-project", "a.json", "-project", "b.json" }, "", "The option -project must appear only once.\n", 1 },
        // An empty first value does not count as given.
        { { "-project", "", "-project", "missing.json" }, "", "", 1 },
        { { "-project", "a.json", "app_de.ts" }, "",
          "tscompile error: Do not specify TS files if -project is given.\n", 1 },
    };
    for (const auto &row : rows) {
        const toolrun::Result result = tscompile(dir, row.args);
        // Brackets round each argument keep an empty one visible, as in "[-project][]".
        std::string label;
        for (const std::string &arg : row.args)
            label += "[" + arg + "]";
        EXPECT_EQ(result.status, row.status) << label;
        EXPECT_EQ(result.out, std::string(row.out) == "USAGE" ? usage : std::string(row.out)) << label;
        // Picks out the one row with an empty first -project value. Its err field is only a
        // filler, because the expected text is built from cannotOpen. The size is tested first,
        // since args[1] does not exist in the shorter rows. The message ends in a line feed of its
        // own and the error printer adds another, hence the two at the end.
        if (row.args.size() == 4 && row.args[1].empty()) {
            EXPECT_EQ(result.err, "tscompile error: " + cannotOpen + "\n") << label;
        } else {
            EXPECT_EQ(result.err, row.err) << label;
        }
    }
    // None of these compiled anything.
    EXPECT_FALSE(dir.has("app_de.zvm"));
}

TEST(TsCompileProgram, CompilesBesideEachInput)
{
    // The output name depends on the suffix: ".ts" is replaced, so app_de.ts gives app_de.zvm,
    // while another suffix is kept and extended, so data.txt gives data.txt.zvm.
    ScratchDir dir;
    dir.write("app_de.ts", tsCatalog("de"));
    dir.write("data.txt", tsCatalog("de", "Hallo Daten"));
    dir.write("b.ts", tsCatalog("de", "Servus"));

    toolrun::Result result = tscompile(dir, { "app_de.ts", "data.txt" });
    EXPECT_EQ(result.status, 0) << result.err;
    // The statistics are given per output file. Each catalog from tsCatalog holds the translated
    // "Hello" and an untranslated "Open", which gives the one generated and the one ignored text.
    EXPECT_EQ(result.out,
              "Updating 'app_de.zvm'...\n"
              "    Generated 1 translation(s) (1 finished and 0 unfinished)\n"
              "    Ignored 1 untranslated source text(s)\n"
              "Updating 'data.txt.zvm'...\n"
              "    Generated 1 translation(s) (1 finished and 0 unfinished)\n"
              "    Ignored 1 untranslated source text(s)\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(zvmMessages(dir.file("app_de.zvm")), "Hello=Hallo\n");
    EXPECT_EQ(zvmMessages(dir.file("data.txt.zvm")), "Hello=Hallo Daten\n");

    // -silent keeps the progress and statistics lines back.
    result = tscompile(dir, { "-silent", "b.ts" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(zvmMessages(dir.file("b.zvm")), "Hello=Servus\n");

    // All inputs into one file; later loads add their messages.
    dir.write("c.ts", tsCatalog("de", "Hallo",
                                "    <message>\n        <source>Close</source>\n"
                                "        <translation>Schliessen</translation>\n    </message>\n"));
    result = tscompile(dir, { "-zvm", "all.zvm", "-silent", "c.ts", "b.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // Both inputs translate "Hello", c.ts as "Hallo" and b.ts as "Servus". The first one loaded
    // stays, so swapping the two names on the command line would change this result.
    EXPECT_EQ(zvmMessages(dir.file("all.zvm")), "Close=Schliessen\nHello=Hallo\n");
    // Only c.zvm can be checked for absence: b.zvm is already there from the -silent run above.
    EXPECT_FALSE(dir.has("c.zvm"));
}

TEST(TsCompileProgram, OptionsReachTheWriter)
{
    ScratchDir dir;
    // Three messages, one for each case the options tell apart: "Hello" translated by the same
    // word, "Open" without a translation, and "Close" with a translation and an id. Every run
    // below writes x.zvm anew, so each check has to come before the next run.
    dir.write("x.ts", tsCatalog("de", "Hello",
                                "    <message id=\"close.id\">\n        <source>Close</source>\n"
                                "        <translation>Zu</translation>\n    </message>\n"));

    toolrun::Result result = tscompile(dir, { "-markuntranslated", "~", "-silent", "x.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // The prefix goes only to "Open". "Hello=Hello" is a real translation that happens to equal
    // its source, so it stays unmarked.
    EXPECT_EQ(zvmMessages(dir.file("x.zvm")), "Close=Zu\nHello=Hello\nOpen=~Open\n");

    result = tscompile(dir, { "-markuntranslated", "~", "-nounfinished", "-silent", "x.ts" });
    // -nounfinished wins over the marking: "Open" is left out and not written as "~Open".
    EXPECT_EQ(zvmMessages(dir.file("x.zvm")), "Close=Zu\nHello=Hello\n");

    result = tscompile(dir, { "-removeidentical", "x.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // "Hello" is taken out before the counting and appears in neither figure: "Close" is the one
    // generated text and "Open" the one ignored.
    EXPECT_EQ(result.out,
              "Updating 'x.zvm'...\n"
              "Removing translations equal to source text in 'x.zvm'...\n"
              "    Generated 1 translation(s) (1 finished and 0 unfinished)\n"
              "    Ignored 1 untranslated source text(s)\n");
    EXPECT_EQ(zvmMessages(dir.file("x.zvm")), "Close=Zu\n");

    // Keyed by id: the messages without one are dropped and counted.
    result = tscompile(dir, { "-idbased", "x.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    // The two without an id are "Hello" and "Open".
    EXPECT_NE(result.out.find("Dropped 2 message(s) which had no ID.\n"), std::string::npos) << result.out;
    EXPECT_EQ(zvmMessages(dir.file("x.zvm")), "close.id=Zu\n");

    // -compress writes the context table; -nocompress after it does not.
    tscompile(dir, { "-compress", "-silent", "x.ts" });
    // Read into memory before the next run, which writes to the same name.
    const std::string compressed = dir.read("x.zvm");
    tscompile(dir, { "-compress", "-nocompress", "-silent", "x.ts" });
    EXPECT_GT(compressed.size(), dir.read("x.zvm").size() + 300);
}

TEST(TsCompileProgram, FailuresStopTheRun)
{
    // In most of these runs a sound b.ts stands beside the failing input or output. A b.zvm in the
    // directory would mean that the program went on after the error, so no run in this test may
    // produce one legitimately.
    ScratchDir dir;
    dir.write("b.ts", tsCatalog("de"));

    toolrun::Result result = tscompile(dir, { "missing.ts", "b.ts" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tscompile error: Cannot open missing.ts: No such file or directory\n");
    EXPECT_FALSE(dir.has("b.zvm"));

    // Here the sound file comes first and is loaded. With a single output, nothing may be written
    // until every input has been read.
    result = tscompile(dir, { "-zvm", "all.zvm", "b.ts", "missing.ts" });
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(dir.has("all.zvm"));

    dir.write("broken.ts", "<TS><context>");
    result = tscompile(dir, { "broken.ts" });
    EXPECT_EQ(result.status, 1);
    // A search from position 0 only is a test for the beginning. Just the prefix and the final
    // line feed are fixed, so the wording of the XML error is free to change.
    EXPECT_EQ(result.err.rfind("tscompile error: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.back(), '\n');

    // The output name is taken by a directory.
    ::mkdir(dir.file("d.zvm").c_str(), 0755);
    dir.write("d.ts", tsCatalog("de"));
    result = tscompile(dir, { "-silent", "d.ts", "b.ts" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tscompile error: cannot create 'd.zvm': Is a directory\n");
    EXPECT_FALSE(dir.has("b.zvm"));

    // A write that fails half-way leaves the old file as it was.
    std::string big;
    // The output has to outgrow the limit of 4096 bytes set below. Each translation has at least
    // 17 characters, so 400 of them come to 6800 or more even at one byte each.
    for (int i = 0; i < 400; ++i)
        big += "    <message>\n        <source>Text number " + std::to_string(i)
            + "</source>\n        <translation>Translated text " + std::to_string(i) + "</translation>\n    </message>\n";
    dir.write("big.ts", tsCatalog("de", "Hallo", big));
    // The marker is no catalog, so it is compared as raw bytes and not through zvmMessages.
    dir.write("big.zvm", "OLD");
    toolrun::Options limited;
    // The limit holds for this child process and makes the write itself fail, after the output
    // could be created. That is why the message says "cannot save", where the directory case above
    // says "cannot create".
    limited.fileSizeLimit = 4096;
    result = tscompile(dir, { "-silent", "big.ts" }, limited);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tscompile error: cannot save 'big.zvm': File too large\n");
    EXPECT_EQ(dir.read("big.zvm"), "OLD");
    // A new file that could not be written is not left behind empty.
    ::unlink(dir.file("big.zvm").c_str());
    result = tscompile(dir, { "-silent", "big.ts" }, limited);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(dir.has("big.zvm"));
}

// What a failed load says, with the names as given: no place-holder inside
// a name is filled, invalid UTF-8 and a cut compact catalog are errors.
TEST(TsCompileProgram, FailureTexts)
{
    ScratchDir dir;
    dir.write("a.ts", tsCatalog("de"));
    dir.write("bad.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                        "msgid \"bad \xff\xfe utf8\"\nmsgstr \"x\"\n");
    // Has to succeed first: the next line builds the damaged file from the a.zvm made here.
    ASSERT_EQ(tscompile(dir, { "-silent", "a.ts" }).status, 0);
    // A complete catalog with a broken tail, so the loader must check beyond the part that is
    // whole. The explicit length 5 is needed because the literal holds NUL bytes; without it the
    // string would end at the first of them.
    dir.write("cut.zvm", dir.read("a.zvm") + std::string("\x69\x00\x00\x01\x00", 5) + "abc");
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        { { "mis%1ing.ts" }, "tscompile error: Cannot open mis%1ing.ts: No such file or directory\n" },
        { { "-silent", "a.ts", "-zvm", "no%1/x.zvm" },
          "tscompile error: cannot create 'no%1/x.zvm': No such file or directory\n" },
        { { "-silent", "bad.po" }, "tscompile error: PO-format error in line 4: invalid UTF-8 sequence\n" },
        { { "-silent", "cut.zvm", "-zvm", "out.zvm" },
          "tscompile error: cut.zvm: the file is damaged (a block runs past its end)\n" },
    };
    for (const auto &row : rows) {
        const toolrun::Result result = tscompile(dir, row.args);
        std::string label;
        for (const std::string &arg : row.args)
            label += "[" + arg + "]";
        EXPECT_EQ(result.status, 1) << label;
        EXPECT_EQ(result.err, row.err) << label;
        // The first row runs without -silent, so its empty stdout also shows that a failed load is
        // found before any "Updating" line is printed.
        EXPECT_EQ(result.out, "") << label;
    }
    EXPECT_FALSE(dir.has("bad.zvm"));
    EXPECT_FALSE(dir.has("out.zvm"));
}

TEST(TsCompileProgram, ProjectDescriptions)
{
    ScratchDir dir;
    dir.write("app_de.ts", tsCatalog("de"));
    dir.write("lib_de.ts", tsCatalog("de", "Moin"));
    // The top level finds its translations in a sub-project: no warning;
    // the second has none anywhere and contributes nothing.
    dir.write("p.json", R"([{"projectFile": "/src/app.pro", "translations": [],
                              "subProjects": [{"projectFile": "/src/lib/lib.pro", "translations": ["lib_de.ts"]}]},
                             {"projectFile": "/src/tools.pro", "subProjects": [{"projectFile": "/src/t/t.pro"}]}])");
    // The names in "translations" are looked up from the directory of the run and not from that of
    // "projectFile": /src/lib is not part of the scratch directory, yet lib_de.zvm appears in it.
    // A project without translations costs a warning and leaves the status at 0. app_de.ts lies
    // there too but is named by no project, so it is not compiled.
    toolrun::Result result = tscompile(dir, { "-silent", "-project", "p.json" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "tscompile warning: Met no 'TRANSLATIONS' entry in project file '/src/tools.pro'\n");
    EXPECT_EQ(zvmMessages(dir.file("lib_de.zvm")), "Hello=Moin\n");
    EXPECT_FALSE(dir.has("app_de.zvm"));

    dir.write("bad.json", R"({"projectFile": "a.pro", "codec": 1})");
    result = tscompile(dir, { "-project", "bad.json" });
    EXPECT_EQ(result.status, 1);
    // JSON has a single number type, so the value 1 is reported as a double.
    EXPECT_EQ(result.err, "tscompile error: Key codec should be string but is double.\n");

    result = tscompile(dir, { "-project", "missing.json" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tscompile error: Cannot open project description file 'missing.json'.\n\n");

    dir.write("all.json", R"({"projectFile": "a.pro", "translations": ["app_de.ts", "lib_de.ts"]})");
    result = tscompile(dir, { "-project", "all.json", "-zvm", "both.zvm", "-silent" });
    EXPECT_EQ(result.status, 0) << result.err;
    // The inputs of a description merge like those of the command line: app_de.ts is listed first,
    // so its "Hallo" stays and "Moin" from lib_de.ts is dropped.
    EXPECT_EQ(zvmMessages(dir.file("both.zvm")), "Hello=Hallo\n");
}

// A copy of the program with a fake tscompile-pro beside it that records
// its arguments, one per line ended by a NUL byte.
struct SiblingSetup
{
    // The program is copied because it looks for tscompile-pro beside itself, and nothing should
    // be placed in the build directory. dir is declared last but is ready here, since members are
    // constructed before the constructor's body runs. The script appends to argv.txt, so that file
    // holds the arguments of a single run only until the second one.
    SiblingSetup()
    {
        toolrun::runTool("cp '" + std::string(TSCOMPILE_PROGRAM) + "' '" + dir.file("tscompile") + "'");
        dir.write("tscompile-pro", "#!/bin/sh\n"
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$(dirname \"$0\")/argv.txt\"; done\n"
                                   "echo sibling-out\n"
                                   "case \"$FAKE_SIBLING\" in\n"
                                   "  exit2) exit 2 ;;\n"
                                   "  kill9) kill -9 $$ ;;\n"
                                   "esac\n"
                                   "exit 0\n");
        ::chmod(dir.file("tscompile-pro").c_str(), 0755);
        dir.write("a.ts", tsCatalog("de"));
    }
    // Starts the copy and not the built program. The mode reaches the script through the
    // environment, which tscompile hands on. It is set even when empty, so that a value from
    // outside cannot choose an exit; the empty mode ends with status 0.
    toolrun::Result run(const std::vector<std::string> &args, const char *mode = "")
    {
        toolrun::Options options;
        options.env["FAKE_SIBLING"] = mode;
        return toolrun::run(dir.file("tscompile"), args, dir.path, options);
    }
    ScratchDir dir;
};

TEST(TsCompileProgram, ProjectFilesGoToTheSibling)
{
    SiblingSetup setup;
    // One project file in the list is enough to hand over the whole list, options and TS files
    // included. The quotes, "$HOME", the backticks, the semicolon, the backslash and the empty
    // argument would be changed or lost if a shell read the command on its way to the sibling.
    const std::vector<std::string> args = { "-silent", "a.ts", "two words.pro", "q\"uote'.pri", "$HOME", "x;y",
                                            "`id`", "a\\b", "" };
    toolrun::Result result = setup.run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "sibling-out\n");
    // A NUL byte cannot occur inside an argument, so it separates them without doubt: the text
    // begins "-silent", NUL, "a.ts", NUL, and the empty last argument adds a lone NUL.
    std::string expected;
    for (const std::string &arg : args)
        expected += arg + '\0';
    EXPECT_EQ(setup.dir.read("argv.txt"), expected);
    // The sibling took over: nothing compiled here.
    EXPECT_FALSE(setup.dir.has("a.zvm"));

    // The suffixes .pro and .pri count in any letter case, and the sibling's exit status becomes
    // the program's own.
    EXPECT_EQ(setup.run({ "X.PRI" }, "exit2").status, 2);
    // A sibling ended by a signal is reported in the shell's way, as 128 plus the signal number:
    // 128 + 9 = 137.
    EXPECT_EQ(setup.run({ "b.Pro" }, "kill9").status, 137);
    EXPECT_FALSE(setup.dir.has("a.zvm"));

    // Beside the built program there is no sibling.
    ScratchDir other;
    result = tscompile(other, { "x.pro" });
    EXPECT_EQ(result.status, 255);
    // The message holds the full path of the sibling, which depends on where the build lies, so
    // only its beginning and its end are compared.
    EXPECT_EQ(result.err.rfind("Cannot start ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("/tscompile-pro: No such file or directory\n"), std::string::npos) << result.err;
}

// The program's own catalogs: compiled by itself into the translations
// directory that a vela.conf beside a copy of it names.
TEST(TsCompileProgram, TranslatedRun)
{
    // Used here for the copy of the program: vela.conf has to lie beside the executable. No run
    // below names a project file, so the fake sibling is never started.
    SiblingSetup setup;
    ScratchDir &dir = setup.dir;
    ::mkdir(dir.file("tr").c_str(), 0755);
    dir.write("vela.conf", "[Paths]\nTranslations=" + dir.file("tr") + "\n");
    // The sources must equal the program's own texts to the last line feed, or the lookup finds
    // nothing and the English stays. %1 is kept in the translation, since the version number is
    // filled in after the lookup. Only the version line and the first usage section are
    // translated, which lets the test see both kinds in one output.
    const std::string own = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                            "<TS version=\"2.1\" language=\"de_DE\">\n<context>\n    <name>TsCompile</name>\n"
                            "    <message>\n        <source>tscompile version %1\n</source>\n"
                            "        <translation>tscompile Version %1\n</translation>\n    </message>\n"
                            "    <message>\n        <source>Usage:\n    tscompile [options] -project project-file\n"
                            "    tscompile [options] ts-files [-zvm zvm-file]\n\n</source>\n"
                            "        <translation>Aufruf:\n    tscompile [Optionen] -project Projektdatei\n"
                            "    tscompile [Optionen] TS-Dateien [-zvm ZVM-Datei]\n\n</translation>\n"
                            "    </message>\n</context>\n</TS>\n";
    dir.write("tr/lexicon_de_DE.ts", own);
    // No output checked below uses this text. The catalog matters by being there, because the
    // program installs its own one only together with it.
    const std::string framework = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                  "<TS version=\"2.1\" language=\"de_DE\">\n<context>\n    <name>Vela</name>\n"
                                  "    <message>\n        <source>Yes</source>\n"
                                  "        <translation>Ja</translation>\n    </message>\n</context>\n</TS>\n";
    dir.write("tr/vela_de_DE.ts", framework);

    toolrun::Options german;
    // LC_ALL outranks LANG and the single LC_ variables, so with both set the locale does not
    // depend on the environment the tests are started in.
    german.env["LANG"] = "de_DE.UTF-8";
    german.env["LC_ALL"] = "de_DE.UTF-8";
    // Only the first catalog exists yet: both or none are installed.
    toolrun::Result result = toolrun::run(dir.file("tscompile"), { "-silent", "tr/lexicon_de_DE.ts" }, dir.path, german);
    ASSERT_EQ(result.status, 0) << result.err;
    result = toolrun::run(dir.file("tscompile"), { "-version" }, dir.path, german);
    EXPECT_EQ(result.out, "tscompile version 5.15.8\n");

    result = toolrun::run(dir.file("tscompile"), { "-silent", "tr/vela_de_DE.ts" }, dir.path, german);
    ASSERT_EQ(result.status, 0) << result.err;
    result = toolrun::run(dir.file("tscompile"), { "-version" }, dir.path, german);
    // The capital V comes from the translation and is the only difference from the English line,
    // so it alone shows that the catalogs are in use.
    EXPECT_EQ(result.out, "tscompile Version 5.15.8\n");
    result = toolrun::run(dir.file("tscompile"), {}, dir.path, german);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out.rfind("Aufruf:\n    tscompile [Optionen] -project Projektdatei\n", 0), 0u) << result.out;
    // The usage sections without a translation stay as they are.
    EXPECT_NE(result.out.find("tscompile is part of Vela's Lexicon tool chain."), std::string::npos);

    // Another locale finds no catalogs.
    toolrun::Options french;
    french.env["LANG"] = "fr_FR.UTF-8";
    french.env["LC_ALL"] = "fr_FR.UTF-8";
    // Both German catalogs are still in place, so the return to English comes from the locale
    // alone.
    result = toolrun::run(dir.file("tscompile"), { "-version" }, dir.path, french);
    EXPECT_EQ(result.out, "tscompile version 5.15.8\n");
}

} // namespace
