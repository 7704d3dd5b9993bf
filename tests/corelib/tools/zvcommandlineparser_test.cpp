/*
 * Tests the command line parser from registering options to the printed help and the exit codes.
 * Options are registered first, then a parse fills in the set options, values, positional
 * arguments and error text, which the queries read back. Help is compared as complete text, and
 * its line wrapping also on its own with explicit widths. process() may end the program, so it
 * runs in child processes whose output and exit code are checked. The fixture gives each test a
 * fresh application object, from which the messages take the program's name.
 */
#include "kernel/zvcoreapplication.h"
#include "kernel/zvtranslator.h"
#include "tools/zvcommandlineparser.h"
#include "tools/zvcommandlineparser_p.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

std::string utf8(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

std::string joined(const ZvStringList &list)
{
    return utf8(list.join(ZvLatin1String("|")));
}

ZvStringList argumentList(const std::vector<const char *> &args)
{
    // The first entry stands for the executable name, which the parser expects in every list and
    // does not read as an argument.
    ZvStringList list{ ZvString("tool") };
    for (const char *a : args)
        list.append(ZvString(a));
    return list;
}

// An application named "tool" for the usage line and the messages.
class ZvCommandLineParserTest : public ::testing::Test
{
protected:
    void SetUp() override { app = new ZvCoreApplication(argc, argv); }
    void TearDown() override { delete app; }

    // The options of the parse tables: flags a, b, i and flag; value options
    // o/out and include; I with an attached value; d with a default.
    static void addTableOptions(ZvCommandLineParser &parser)
    {
        for (const char *flag : { "a", "b", "i", "flag" })
            parser.addOption(ZvCommandLineOption(ZvString(flag)));
        // Two names for one option: a value given through either is found under both, which the
        // tables and queries below rely on.
        parser.addOption(ZvCommandLineOption(ZvStringList{ "o", "out" }, "Output.", "file"));
        parser.addOption(ZvCommandLineOption(ZvString("include"), "Include.", "file"));
        ZvCommandLineOption attached(ZvString("I"), "Directory.", "dir");
        attached.setFlags(ZvCommandLineOption::AttachedShortValue);
        parser.addOption(attached);
        ZvCommandLineOption withDefault(ZvString("d"), "Default.", "value");
        withDefault.setDefaultValue(ZvString("fallback"));
        parser.addOption(withDefault);
    }

    // Members rather than locals of SetUp(), so the argument strings live as long as the
    // application that was given them.
    char name[16] = "/usr/bin/tool";
    char *argv[2] = { name, nullptr };
    int argc = 1;
    ZvCoreApplication *app = nullptr;
};

TEST_F(ZvCommandLineParserTest, ParseTables)
{
    // values lists what must be set after the parse, even when it fails: after "-o" without a
    // value, ok is false but o still counts as set. An empty string there skips the comparison of
    // values.
    struct Case
    {
        const char *label;
        ZvCommandLineParser::SingleDashWordOptionMode mode;
        std::vector<const char *> args;
        bool ok;
        std::map<std::string, std::string> values; // option -> values joined by '|'; "" only set
        const char *positional;
        const char *error;
    };
    const auto S = ZvCommandLineParser::SingleDashAsShortOptions;
    const auto L = ZvCommandLineParser::SingleDashAsLongOption;
    // In short mode a word is read letter by letter until an option takes a value: "-abofile" sets
    // a and b, and o takes the rest, "file". "-include" sets i, finds n, c, l and u unknown, and d
    // takes "e". An unknown letter does not stop the parse, so in "-xo", "v" the option o still
    // gets its value. In long mode "-ab" is looked up as one name, except that I, with its
    // attached value flag, takes whatever follows the letter, a '=' included.
    const Case cases[] = {
        { "letters and a value", S, { "-abofile" }, true, { { "a", "" }, { "b", "" }, { "o", "file" } }, "", "" },
        { "flags with =", S, { "-ab=x" }, false, { { "a", "" }, { "b", "" } }, "", "Unexpected value after '-ab'." },
        { "value after =", S, { "-o=x" }, true, { { "o", "x" } }, "", "" },
        { "unknown then value", S, { "-xo", "v" }, false, { { "o", "v" } }, "", "Unknown option 'x'." },
        { "empty value", S, { "--out=" }, true, { { "out", "" } }, "", "" },
        { "flag with value", S, { "--flag=1" }, false, { { "flag", "" } }, "", "Unexpected value after '--flag'." },
        { "missing value", S, { "-o" }, false, { { "o", "" } }, "", "Missing value after '-o'." },
        { "missing long value", S, { "--out" }, false, { { "o", "" } }, "", "Missing value after '--out'." },
        { "double dash", S, { "--", "-x", "--" }, true, {}, "-x|--", "" },
        { "lone dash", S, { "-" }, true, {}, "-", "" },
        { "two unknown", S, { "-xy" }, false, {}, "", "Unknown options: x, y." },
        { "missing hides unknown", S, { "-xy", "--zz", "-o" }, false, { { "o", "" } }, "", "Missing value after '-o'." },
        { "mixed positional", S, { "p1", "-a", "p2" }, true, { { "a", "" } }, "p1|p2", "" },
        { "repeated", S, { "--out", "a", "-ob", "-o=c" }, true, { { "out", "a|b|c" } }, "", "" },
        { "value looks like an option", S, { "-o", "-a" }, true, { { "o", "-a" } }, "", "" },
        { "long name up to =", S, { "--include=x=y" }, true, { { "include", "x=y" } }, "", "" },
        { "unknown long", S, { "--nope" }, false, {}, "", "Unknown option 'nope'." },
        { "default mode reads -include as letters", S, { "-include" }, false, { { "i", "" }, { "d", "e" } }, "",
          "Unknown options: n, c, l, u." },
        { "attached value", L, { "-I/usr/include" }, true, { { "I", "/usr/include" } }, "", "" },
        { "attached keeps =", L, { "-I=x" }, true, { { "I", "=x" } }, "", "" },
        { "attached alone takes the next", L, { "-I", "x" }, true, { { "I", "x" } }, "", "" },
        { "word option", L, { "-include", "f.h" }, true, { { "include", "f.h" } }, "", "" },
        { "word flag", L, { "-flag" }, true, { { "flag", "" } }, "", "" },
        { "word unknown", L, { "-ab" }, false, {}, "", "Unknown option 'ab'." },
        { "word value after =", L, { "-out=z" }, true, { { "o", "z" } }, "", "" },
        { "word flag with value", L, { "-flag=1" }, false, { { "flag", "" } }, "", "Unexpected value after '-flag'." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A new parser for each row, so nothing set by an earlier row can satisfy a later one.
        ZvCommandLineParser parser;
        parser.setSingleDashWordOptionMode(c.mode);
        addTableOptions(parser);
        EXPECT_EQ(parser.parse(argumentList(c.args)), c.ok);
        EXPECT_EQ(utf8(parser.parseErrorText()), c.error);
        EXPECT_EQ(joined(parser.positionalArguments()), c.positional);
        for (const auto &[option, values] : c.values) {
            SCOPED_TRACE(option);
            EXPECT_TRUE(parser.isSet(ZvString(option.c_str())));
            if (!values.empty()) {
                EXPECT_EQ(joined(parser.values(ZvString(option.c_str()))), values);
            }
        }
        // The opposite check: an option the row does not list must not be set. o is excused when
        // the row lists "out", because both name the same option.
        for (const char *option : { "a", "b", "o", "I", "include", "flag", "i" }) {
            if (!c.values.count(option) && !(option == std::string("o") && c.values.count("out"))) {
                EXPECT_FALSE(parser.isSet(ZvString(option))) << option;
            }
        }
    }
}

TEST_F(ZvCommandLineParserTest, Queries)
{
    ZvCommandLineParser parser;
    addTableOptions(parser);
    const ZvCommandLineOption help = parser.addHelpOption();

    // Before a parse there is no result to ask for; isSet() warns and answers false rather than
    // failing.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parser.isSet(ZvString("a")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvCommandLineParser: call process() or parse() before isSet\n");

    ASSERT_TRUE(parser.parse(argumentList({ "-h", "-o", "x", "-o", "y" })));
    EXPECT_TRUE(parser.isSet(ZvString("help"))); // through another name of the option
    EXPECT_TRUE(parser.isSet(help));
    EXPECT_FALSE(parser.isSet(ZvString("help-all")));
    // Of several values, value() gives the last: "x" then "y" yields "y".
    EXPECT_EQ(utf8(parser.value(ZvString("out"))), "y");
    // Not given: the defaults.
    EXPECT_EQ(joined(parser.values(ZvString("d"))), "fallback");
    EXPECT_EQ(utf8(parser.value(ZvString("d"))), "fallback");
    EXPECT_TRUE(parser.value(ZvString("include")).isEmpty());

    testing::internal::CaptureStderr();
    EXPECT_FALSE(parser.isSet(ZvString("nope")));
    EXPECT_TRUE(parser.values(ZvString("nope")).isEmpty());
    // Two queries for an undefined name, two warnings: the report is repeated and not limited to
    // the first time.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZvCommandLineParser: option not defined: \"nope\"\n"
              "ZvCommandLineParser: option not defined: \"nope\"\n");

    // An option without names is never set and has no value.
    testing::internal::CaptureStderr();
    const ZvCommandLineOption nameless{ ZvStringList() };
    // Ends the capture and drops the text; the warning about missing names is checked in the
    // option's own tests.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(parser.addOption(nameless));
    EXPECT_FALSE(parser.isSet(nameless));
    EXPECT_TRUE(parser.value(nameless).isEmpty());
    EXPECT_TRUE(parser.values(nameless).isEmpty());

    // A parse starts afresh; the options stay.
    ASSERT_TRUE(parser.parse(argumentList({ "p" })));
    EXPECT_FALSE(parser.isSet(ZvString("help")));
    // The earlier "x" and "y" are gone, and out has no default to fall back on.
    EXPECT_EQ(utf8(parser.value(ZvString("out"))), "");
    EXPECT_EQ(joined(parser.positionalArguments()), "p");
}

TEST_F(ZvCommandLineParserTest, SetUpWarnings)
{
    ZvCommandLineParser parser;
    EXPECT_TRUE(parser.addOption(ZvCommandLineOption(ZvStringList{ "x", "extra" })));
    testing::internal::CaptureStderr();
    // One taken name refuses the whole option: y is free, but extra is not. The check ends at the
    // first clash, so x, which is taken as well, adds no second warning.
    EXPECT_FALSE(parser.addOption(ZvCommandLineOption(ZvStringList{ "y", "extra", "x" })));
    EXPECT_FALSE(parser.parse(ZvStringList()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZvCommandLineParser: already having an option named \"extra\"\n"
              "ZvCommandLineParser: argument list cannot be empty, it should contain at least the executable name\n");
    // Nothing of the refused option was registered.
    ASSERT_FALSE(parser.parse(argumentList({ "-y" })));
    // Had y been registered before the clash was noticed, this parse would have succeeded.
    EXPECT_EQ(utf8(parser.parseErrorText()), "Unknown option 'y'.");
}

// Answers the parser's texts in another language while it is switched on.
class GermanParserTexts : public ZvTranslator
{
public:
    // A null string means "no translation here", and the parser then uses its source text. That is
    // why the help below mixes "Usage:" with "Optionen:".
    ZvString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!active || std::string(context) != "ZvCommandLineParser")
            return ZvString();
        const std::string source(sourceText);
        if (source == "Unknown option '%1'.")
            return ZvString("Unbekannte Option '%1'.");
        if (source == "Options:")
            return ZvString("Optionen:");
        return ZvString();
    }
    bool active = true;
};

TEST_F(ZvCommandLineParserTest, TextsGoThroughTheTranslators)
{
    // Static because it stays installed after the test ends; a local object would leave the
    // application with a dangling pointer.
    static GermanParserTexts german;
    ZvCoreApplication::installTranslator(&german);
    // Needed when the tests are repeated in one process, as the object keeps the false set at the
    // end of the previous round.
    german.active = true;
    ZvCommandLineParser parser;
    parser.addOption(ZvCommandLineOption(ZvString("a")));
    EXPECT_FALSE(parser.parse(argumentList({ "-x" })));
    // The translation still contains %1, so the option name must be filled in after translating,
    // not before.
    EXPECT_EQ(utf8(parser.parseErrorText()), "Unbekannte Option 'x'.");
    EXPECT_EQ(utf8(parser.helpText()), "Usage: /usr/bin/tool [options]\n\nOptionen:\n  -a\n");
    german.active = false; // the other tests read the texts as written
}

// ---- help ----

// Six options and three positional arguments in the shape of a code
// generator's command line.
void addGeneratorOptions(ZvCommandLineParser &parser)
{
    // Shared by the full help comparison and the process() tests, so a change here alters the
    // expected text of the former.
    parser.setApplicationDescription(ZvString("Vela Reflection Generator version 67 (Vela 5.15.8)"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(ZvCommandLineOption(ZvString("o"), "Write output to file rather than stdout.", "file"));
    parser.addOption(ZvCommandLineOption(ZvString("I"), "Add dir to the include path for header files.", "dir"));
    parser.addOption(ZvCommandLineOption(ZvString("dep-file-rule-name"),
                                         "The rule name of the dependency file; the name of the output file "
                                         "by default.",
                                         "rule name"));
    parser.addPositionalArgument(ZvString("[header-file]"), ZvString("Header file to read from, otherwise stdin."));
    parser.addPositionalArgument(ZvString("[@option-file]"), ZvString("Read additional options from option-file."));
    parser.addPositionalArgument(ZvString("[REFLGEN generated json file]"),
                                 ZvString("REFLGEN generated json output"));
}

TEST_F(ZvCommandLineParserTest, GoldenHelp)
{
    ZvCommandLineParser parser;
    addGeneratorOptions(parser);
    // W = 33 from "--dep-file-rule-name <rule name>" (32 characters), D = 43.
    const std::string expected =
        "Usage: /usr/bin/tool [options] [header-file] [@option-file] [REFLGEN generated json file]\n"
        "Vela Reflection Generator version 67 (Vela 5.15.8)\n"
        "\n"
        "Options:\n"
        "  -h, --help                        Displays help on commandline options.\n"
        "  --help-all                        Displays help including Vela specific\n"
        "                                    options.\n"
        "  -v, --version                     Displays version information.\n"
        "  -o <file>                         Write output to file rather than stdout.\n"
        "  -I <dir>                          Add dir to the include path for header\n"
        "                                    files.\n"
        "  --dep-file-rule-name <rule name>  The rule name of the dependency file; the\n"
        "                                    name of the output file by default.\n"
        "\n"
        "Arguments:\n"
        "  [header-file]                     Header file to read from, otherwise stdin.\n"
        "  [@option-file]                    Read additional options from option-file.\n"
        "  [REFLGEN generated json file]     REFLGEN generated json output\n";
    // A full line is 2 blanks, 33 for the names, 1 blank and 43 for the description, 79 in all.
    // "Displays help including Vela specific" has 37 characters; with " options." it would be 46,
    // so the last word moves to the next line.
    EXPECT_EQ(utf8(parser.helpText()), expected);

    // With the framework's options: one more entry, and the same width.
    const std::string all = utf8(parser.helpText(true));
    // This entry appears just with the argument true: the exact comparison above shows that the
    // plain help leaves it out. Its names take 24 characters, so the column stays at 33.
    EXPECT_NE(all.find("  --zvmljsdebugger <value>          Activates the ZVML/JS debugger with a\n"
                       "                                    specified port. The value must be of format\n"
                       "                                    port:1234[,block]. \"block\" makes the\n"
                       "                                    application wait for a connection.\n"),
              std::string::npos)
        << all;
}

TEST_F(ZvCommandLineParserTest, HelpWithoutOptionsOrArguments)
{
    ZvCommandLineParser parser;
    // Without options the usage line has no "[options]" and no section follows.
    EXPECT_EQ(utf8(parser.helpText()), "Usage: /usr/bin/tool\n\n");
    // The third argument replaces the name in the usage line, while the list of arguments shows
    // the name itself.
    parser.addPositionalArgument(ZvString("source"), ZvString("The input."), ZvString("<source>"));
    // Positional names do not widen the names column, which is one
    // character wide without options: the name goes on in pieces of one.
    EXPECT_EQ(utf8(parser.helpText()), "Usage: /usr/bin/tool <source>\n\nArguments:\n  s The input.\n  o\n  u\n  r\n  c\n  e\n");
}

TEST_F(ZvCommandLineParserTest, LongNamesColumn)
{
    ZvCommandLineParser parser;
    const ZvString longName = ZvString("a-very-long-option-name-that-keeps-going-on-and-on"); // 50
    // The names column stops at 50, so the 65 characters are cut after 50 and the other 15 go on
    // the next line. The description gets 79 - 2 - 50 - 1 = 26.
    parser.addOption(ZvCommandLineOption(longName, "Short text.", "value-name"));
    // "--" + 50 + " <value-name>" = 65 characters: W = 50, D = 26.
    EXPECT_EQ(utf8(parser.helpText()),
              "Usage: /usr/bin/tool [options]\n\nOptions:\n"
              "  --a-very-long-option-name-that-keeps-going-on-and- Short text.\n"
              "  on <value-name>\n");
}

TEST(ZvCommandLineWrapTest, Lines)
{
    struct Case
    {
        const char *label;
        std::u16string names;
        int width;
        std::u16string description;
        std::u16string expected;
    };
    // Building blocks for width 50, where D, the room for the description, is 26.
    const std::u16string n50(50, u'n');
    const std::u16string pad50 = std::u16string(50, u' ');
    const std::u16string d26(26, u'x');
    // A word of exactly 26 characters fits; 52 without a blank are cut in the middle. 20 + 1 + 10
    // characters do not fit, so the line breaks at the U+00A0, which is dropped like a blank.
    // Names longer than 50 go on below: with no description left, "mm" ends its line, but beside
    // another description line it is padded with 48 blanks to keep the column.
    const Case cases[] = {
        { "word of exactly D", u"-a", 50, d26, u"  -a" + std::u16string(48, u' ') + u" " + d26 + u"\n" },
        { "word of D then more", u"-a", 50, d26 + u" tail",
          u"  -a" + std::u16string(48, u' ') + u" " + d26 + u"\n  " + pad50 + u" tail\n" },
        { "2D without a blank", u"-a", 50, d26 + d26,
          u"  -a" + std::u16string(48, u' ') + u" " + d26 + u"\n  " + pad50 + u" " + d26 + u"\n" },
        { "line feed", u"-a", 50, u"ab\ncd", u"  -a" + std::u16string(48, u' ') + u" ab\n  " + pad50 + u" cd\n" },
        { "break at U+00A0", u"-a", 50, std::u16string(20, u'x') + u"\u00A0" + std::u16string(10, u'y'),
          u"  -a" + std::u16string(48, u' ') + u" " + std::u16string(20, u'x') + u"\n  " + pad50 + u" "
              + std::u16string(10, u'y') + u"\n" },
        { "a last character of its own", u"-a", 50, d26 + u" y",
          u"  -a" + std::u16string(48, u' ') + u" " + d26 + u"\n  " + pad50 + u" y\n" },
        { "names go on", n50 + u"mm", 50, u"d", u"  " + n50 + u" d\n  mm\n" },
        { "names beside the lines", n50 + u"mm", 50, u"ab\ncd", u"  " + n50 + u" ab\n  mm" + std::u16string(48, u' ') + u" cd\n" },
        { "no description", u"-x", 10, u"", u"  -x\n" },
        { "later lines hold D + 1", u"-a", 50, u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk",
          u"  -a" + std::u16string(48, u' ') + u" aaaa bbbb cccc dddd eeee\n  " + pad50
              + u" ffff gggg hhhh iiii jjjj\n  " + pad50 + u" kkkk\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The casts reinterpret the UTF-16 units as ZvChar, so they depend on ZvChar being one
        // 16-bit unit. The length is passed explicitly.
        const ZvString names(reinterpret_cast<const ZvChar *>(c.names.data()), int(c.names.size()));
        const ZvString description(reinterpret_cast<const ZvChar *>(c.description.data()), int(c.description.size()));
        const ZvString got = ZvCommandLineParserPrivate::wrapHelpText(names, c.width, description);
        EXPECT_EQ(utf8(got), utf8(ZvString(reinterpret_cast<const ZvChar *>(c.expected.data()), int(c.expected.size()))));
    }
}

// ---- process: exits in child processes ----

class ZvCommandLineProcessTest : public ZvCommandLineParserTest
{
protected:
    void SetUp() override
    {
        // In this style the child starts the test program again and runs the test from its
        // beginning, so SetUp() builds the application and the parser there too. It must be set
        // before the first exit check.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ZvCommandLineParserTest::SetUp();
        ZvCoreApplication::setApplicationVersion(ZvString("1.2"));
        addGeneratorOptions(parser);
    }

    enum Stream { Out, Err };
    // The exit checks read standard error: the stream asked for is led
    // there, the other one goes nowhere, so a text on the wrong one fails.
    static void keepOnly(Stream stream)
    {
        std::fflush(stdout); // what the test runner printed stays out
        // The copy of descriptor 2 must be taken before dup2() overwrites it. For Out, 2 then goes
        // to /dev/null and 1 to the copy, so printed text arrives where the check reads; for Err,
        // 2 stays and just 1 is silenced.
        const int pipe = dup(2);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, stream == Out ? 2 : 1);
        if (stream == Out)
            dup2(pipe, 1);
    }

    void run(Stream stream, const std::vector<const char *> &args)
    {
        keepOnly(stream);
        parser.process(argumentList(args));
        // Reached when process() did not end the program. The text and exit code 7 set that apart
        // from the codes 0 and 1 that process() is expected to use.
        std::fputs("returned\n", stream == Out ? stdout : stderr);
        std::exit(7);
    }

    // Constructed with the fixture, before SetUp() creates the application, and destroyed after
    // TearDown() has deleted it; it must not need the application at either point.
    ZvCommandLineParser parser;
};

TEST_F(ZvCommandLineProcessTest, Exits)
{
    // Most command lines run once per stream: one run finds the text where it belongs, the other
    // demands with "^$" that the second stream stays empty. The anchors make the pattern cover the
    // whole output, so an extra line fails too.
    EXPECT_EXIT(run(Err, { "--nope" }), testing::ExitedWithCode(1), "^tool: Unknown option 'nope'.\n$");
    EXPECT_EXIT(run(Out, { "--nope" }), testing::ExitedWithCode(1), "^$");
    EXPECT_EXIT(run(Err, { "-o" }), testing::ExitedWithCode(1), "^tool: Missing value after '-o'.\n$");
    // The version wins although --help comes first, and no help text is printed with it.
    EXPECT_EXIT(run(Out, { "--help", "--version" }), testing::ExitedWithCode(0), "^tool 1.2\n$");
    EXPECT_EXIT(run(Err, { "--version" }), testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(run(Out, { "-h" }), testing::ExitedWithCode(0), "^Usage: /usr/bin/tool \\[options\\]");
    EXPECT_EXIT(run(Err, { "-h" }), testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(run(Out, { "--help-all" }), testing::ExitedWithCode(0), "--zvmljsdebugger <value>");
    // Valid arguments let process() return, so the exit code is the one from run().
    EXPECT_EXIT(run(Out, { "-o", "x" }), testing::ExitedWithCode(7), "^returned\n$");
    // showHelp() has to end the program itself with the code it is given; if it returned, the
    // check would fail, since nothing after it exits.
    EXPECT_EXIT(
        {
            keepOnly(Out);
            parser.showHelp(3);
        },
        testing::ExitedWithCode(3), "Options:\n");
}

} // namespace
