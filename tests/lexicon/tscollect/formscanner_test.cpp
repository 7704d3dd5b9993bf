// The form file scanner on small forms: context, string lists, notr, ids,
// line numbers, joined text, and its two failures.
#include "../shared/lexicontestutil.h"
#include "../toolrun.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "scanners.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Flattens the outcome of one form scan into plain text, so that a test can check it with string
// comparisons. scanForm() fills it from the return value, the fetched catalog and the error text
// of the options. The table test and the failure test then compare those strings with expected
// ones.
struct Scan
{
    bool ok = false;
    std::string messages; // "context|source|comment|extra|id|line" per message
    std::string errors;
};

// The scanner takes a file name, so the content goes through a real file in a scratch directory.
// Success is returned and not asserted here, which lets the failure test look at the messages kept
// from a broken form.
Scan scanForm(const std::string &content, bool noUiLines = false)
{
    toolrun::ScratchDir dir;
    dir.write("form.ui", content);
    Catalog fetched;
    ConversionOptions options;
    options.noUiLines = noUiLines;
    Scan scan;
    scan.ok = scanFormFile(fetched, ZvString::fromUtf8(dir.file("form.ui").c_str()), options);
    for (int i = 0; i < fetched.messageCount(); ++i) {
        const CatalogMessage &m = fetched.message(i);
        // The path depends on the scratch directory, so it is checked here and kept out of the
        // text that rows compare.
        EXPECT_EQ(m.fileName(), ZvString::fromUtf8(dir.file("form.ui").c_str()));
        EXPECT_EQ(m.type(), CatalogMessage::Unfinished);
        scan.messages += str(m.context()) + "|" + str(m.sourceText()) + "|" + str(m.comment()) + "|"
            + str(m.extraComment()) + "|" + str(m.id()) + "|" + std::to_string(m.lineNumber()) + "\n";
    }
    scan.errors = str(options.errorText());
    return scan;
}

TEST(FormScanner, Table)
{
    // Lines count from 1 at the start of the form: in "plain" the string element opens on the
    // fifth line, hence 5. Strings in a list take the line and comments of the list element, so
    // "one" and "two" both report 2, while "three" reports its own 6. With noUiLines the line is
    // -1.
    const struct
    {
        const char *name;
        const char *form;
        const char *messages;
        bool noUiLines;
    } rows[] = {
        { "plain",
          "<ui version=\"4.0\">\n<class>Dialog</class>\n<widget>\n<property name=\"text\">\n"
          "<string comment=\"c\" extracomment=\"e\">Hello</string>\n</property>\n</widget>\n</ui>\n",
          "Dialog|Hello|c|e||5\n", false },
        { "strings before the class are lost",
          "<ui>\n<widget><property><string>Early</string></property></widget>\n<class>Late</class>\n"
          "<string>After</string>\n</ui>\n",
          "Late|After||||4\n", false },
        { "first class wins", "<ui><class>A</class><class>B</class><string>x</string></ui>", "A|x||||1\n", false },
        { "notr",
          "<ui><class>C</class>\n<string notr=\"true\">No</string>\n<string notr=\"false\">Yes</string>\n"
          "<string notr=\"\">Also</string>\n</ui>",
          "C|Yes||||3\nC|Also||||4\n", false },
        { "string list shares comment and line",
          "<ui><class>C</class>\n<stringlist comment=\"c\" extracomment=\"e\">\n<string>one</string>\n"
          "<string comment=\"ignored\">two</string>\n</stringlist>\n<string>three</string>\n</ui>",
          "C|one|c|e||2\nC|two|c|e||2\nC|three||||6\n", false },
        { "ids only with idbasedtr",
          "<ui><class>C</class><string id=\"x.id\">a</string></ui>", "C|a||||1\n", false },
        { "idbasedtr",
          "<ui idbasedtr=\"true\"><class>C</class><string id=\"x.id\">a</string><string>b</string></ui>",
          "C|a|||x.id|1\nC|b||||1\n", false },
        { "no ui lines", "<ui><class>C</class>\n<string>a</string>\n</ui>", "C|a||||-1\n", true },
        { "comment element ends the message",
          "<ui><class>C</class><string>a</string><comment>later</comment></ui>", "C|a|later|||1\n", false },
        { "text split by a comment, CR LF",
          "<ui><class>C</class><string>a<!-- x -->b\r\nc</string></ui>", "C|ab\nc||||1\n", false },
        { "empty and blank strings", "<ui><class>C</class><string></string><string>  </string></ui>", "", false },
        { "prefixed names are not ours", "<ui><class>C</class><x:string xmlns:x=\"u\">a</x:string></ui>", "",
          false },
    };
    for (const auto &row : rows) {
        const Scan scan = scanForm(row.form, row.noUiLines);
        EXPECT_TRUE(scan.ok) << row.name << ": " << scan.errors;
        // An empty expectation means that no message at all may be fetched, as for blank strings.
        EXPECT_EQ(scan.messages, row.messages) << row.name;
        EXPECT_EQ(scan.errors, "") << row.name;
    }
}

TEST(FormScanner, Failures)
{
    const Scan broken = scanForm("<ui><class>C</class><string>kept</string>\n<string>lost</ui>");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.messages, "C|kept||||1\n");
    // The column is left open: the text before and after it is searched for separately.
    ASSERT_NE(broken.errors.find("XML error: Parse error at line 2, column "), std::string::npos) << broken.errors;
    EXPECT_NE(broken.errors.find(").\nParse error in UI file\n"), std::string::npos) << broken.errors;

    Catalog fetched;
    ConversionOptions options;
    // scanFormFile() is called directly because scanForm() would create the file first.
    EXPECT_FALSE(scanFormFile(fetched, zs("/nonexistent/form.ui"), options));
    // An assertion, since first() below needs an entry.
    ASSERT_EQ(options.errors.size(), 1);
    EXPECT_EQ(str(options.errors.first()), "Cannot open /nonexistent/form.ui: No such file or directory");
    EXPECT_EQ(str(options.sourceFileName), "/nonexistent/form.ui");
}

} // namespace
