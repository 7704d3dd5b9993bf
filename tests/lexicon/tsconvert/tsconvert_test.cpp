// tsconvert end to end: the built program on small catalogs in a scratch
// directory: the command line and its statuses, merging, each filter,
// standard streams, safe saves, and outside checks of what it writes.
#include "../shared/lexicontestutil.h"
#include "../toolrun.h"

#include "catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using toolrun::ScratchDir;
using toolrun::tsCatalog;

toolrun::Result tsconvert(const ScratchDir &dir, const std::vector<std::string> &args,
                          const toolrun::Options &options = toolrun::Options())
{
    return toolrun::run(TSCONVERT_PROGRAM, args, dir.path, options);
}

bool hasSaver(const char *extension)
{
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        if (format.extension == ZvLatin1String(extension))
            return format.saver != nullptr;
    }
    return false;
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The format lines as the registry has them now.
std::string formatLines()
{
    std::string lines;
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        std::string extension = str(format.extension);
        extension.resize(std::max<size_t>(extension.size(), 5), ' ');
        lines += "    " + extension + " - " + format.description + "\n";
    }
    return lines;
}

const std::string usageStart = "\nUsage:\n    tsconvert [options] <infile> [<infile>...]\n\n"
                               "tsconvert is part of Vela's Lexicon tool chain. It can be used as a\n"
                               "stand-alone tool to convert and filter translation data files.\n"
                               "The following file formats are supported:\n\n";
const std::string usageEnd = "Long options can be specified with only one leading dash, too.\n\n"
                             "Return value:\n    0 on success\n    1 on command line parse failures\n"
                             "    2 on read failures\n    3 on write failures\n";

bool isUsage(const std::string &out)
{
    return out.rfind(usageStart + formatLines() + "\nIf multiple input files are specified, they are merged with\n",
                     0)
        == 0
        && out.size() > usageEnd.size() && out.compare(out.size() - usageEnd.size(), usageEnd.size(), usageEnd) == 0;
}

TEST(TsConvertProgram, UsageListsTheRegistry)
{
    const std::string lines = formatLines();
    EXPECT_TRUE(contains(lines, "    zvm   - Compiled Vela translations\n")) << lines;
    EXPECT_TRUE(contains(lines, "    zvph  - Vela Lexicon 'Phrase Book'\n")) << lines;
    EXPECT_TRUE(contains(lines, "    ts    - Vela translation sources\n")) << lines;
    ScratchDir dir;
    const toolrun::Result result = tsconvert(dir, { "-h" });
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(isUsage(result.out)) << result.out;
    EXPECT_TRUE(contains(result.out, "    -drop-tags <regexp>\n           Drop named extra tags when writing TS or "
                                     "XLIFF files.\n           May be specified repeatedly.\n\n"));
}

TEST(TsConvertProgram, CommandLineTable)
{
    ScratchDir dir;
    dir.write("a.ts", tsCatalog("de"));
    const struct
    {
        std::vector<std::string> args;
        bool usage;
        const char *errStart;
        int status;
    } rows[] = {
        { {}, true, "", 1 },
        { { "-hello", "-bogus" }, true, "", 0 },
        { { "--help" }, true, "", 0 },
        { { "a.ts", "-help-me", "missing.ts" }, true, "", 0 },
        { { "-" }, true, "", 1 },
        { { "a.ts", "-bogus" }, true, "", 1 },
        { { "a.ts", "---no-obsolete" }, true, "", 1 },
        { { "a.ts", "-locations", "up" }, true, "", 1 },
        { { "a.ts", "-o" }, true, "", 1 },
        { { "a.ts", "--locations" }, true, "", 1 },
        { { "-if", "ts" }, true, "", 1 },
        { { "-drop-tags", "(", "a.ts" }, true, "Invalid regular expression '(': ", 1 },
        { { "missing.ts" }, false, "Cannot open missing.ts: No such file or directory\n", 2 },
        { { "a.ts", "missing.ts", "-o", "out.ts" }, false, "Cannot open missing.ts: No such file or directory\n", 2 },
        { { "-if", "nosuch", "a.ts" }, false, "Unknown format nosuch for file a.ts\n", 2 },
        { { "a.ts", "-of", "nosuch" }, false, "Unknown format nosuch for file \n", 3 },
        { { "a.ts", "-o", "." }, false, "Cannot create .: ", 3 },
    };
    for (const auto &row : rows) {
        const toolrun::Result result = tsconvert(dir, row.args);
        std::string label;
        for (const std::string &arg : row.args)
            label += "[" + arg + "]";
        EXPECT_EQ(result.status, row.status) << label << result.err;
        EXPECT_EQ(isUsage(result.out), row.usage) << label << result.out;
        if (!row.usage) {
            EXPECT_EQ(result.out, "") << label;
        }
        EXPECT_EQ(result.err.rfind(row.errStart, 0), 0u) << label << ": " << result.err;
        if (*row.errStart == '\0') {
            EXPECT_EQ(result.err, "") << label;
        }
    }
    EXPECT_FALSE(dir.has("out.ts"));
}

std::string messageXml(const std::string &source, const std::string &translation, const std::string &type = "",
                       const std::string &inner = "")
{
    return "    <message>\n" + inner + "        <source>" + source + "</source>\n        <translation"
        + (type.empty() ? "" : " type=\"" + type + "\"") + ">" + translation + "</translation>\n    </message>\n";
}

TEST(TsConvertProgram, MergeAndStreams)
{
    ScratchDir dir;
    dir.write("a.ts", tsCatalog("de", "Hallo", messageXml("Close", "Zu")));
    dir.write("b.ts", tsCatalog("de", "Servus"));

    // Later files win; what only the first had stays.
    toolrun::Result result = tsconvert(dir, { "a.ts", "b.ts", "-o", "out.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string merged = dir.read("out.ts");
    EXPECT_TRUE(contains(merged, "<translation>Servus</translation>")) << merged;
    EXPECT_FALSE(contains(merged, "Hallo")) << merged;
    EXPECT_TRUE(contains(merged, "<source>Close</source>")) << merged;

    // Standard input in, standard output out (TS when nothing names another).
    toolrun::Options fromStdin;
    fromStdin.stdinFile = dir.file("a.ts");
    result = tsconvert(dir, { "-i", "-" }, fromStdin);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "<TS version=\"2.1\" language=\"de\">")) << result.out;
    EXPECT_TRUE(contains(result.out, "<translation>Hallo</translation>")) << result.out;

    // -if applies to the inputs after it; one after the last has no effect.
    ASSERT_EQ(tsconvert(dir, { "b.ts", "-o", "b.zvm" }).status, 0);
    ::rename(dir.file("b.zvm").c_str(), dir.file("b.bin").c_str());
    result = tsconvert(dir, { "-if", "zvm", "b.bin", "-if", "ts", "a.ts", "-if", "zvm", "-of", "ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "<translation>Hallo</translation>")) << result.out;
    result = tsconvert(dir, { "a.ts", "-if", "zvm", "b.bin" });
    EXPECT_TRUE(contains(result.out, "<translation>Servus</translation>")) << result.out;

    // A file starting with a dash is named through -i.
    dir.write("-dash.ts", tsCatalog("fr"));
    result = tsconvert(dir, { "-i", "-dash.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "language=\"fr\"")) << result.out;
}

TEST(TsConvertProgram, Filters)
{
    ScratchDir dir;
    const std::string extras = messageXml("Old", "Alt", "obsolete")
        + messageXml("Tagged", "Markiert", "",
                     "        <location filename=\"form.ui\" line=\"5\"/>\n"
                     "        <extra-keep>1</extra-keep>\n        <extra-drop>2</extra-drop>\n");
    dir.write("app_de.ts", tsCatalog("", "Hallo", extras));
    const struct
    {
        std::vector<std::string> args;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } rows[] = {
        // The language comes from the file name when the file names none.
        { {}, { "language=\"de_DE\"", "<source>Old</source>", "type=\"obsolete\"", "<source>Open</source>",
                "<location filename=\"form.ui\" line=\"5\"/>", "<extra-drop>" },
          {} },
        { { "-target-language", "fr_FR", "-source-language", "en" },
          { "language=\"fr_FR\"", "sourcelanguage=\"en\"" },
          {} },
        { { "--no-obsolete" }, { "<source>Open</source>" }, { "<source>Old</source>" } },
        { { "-no-finished" }, { "<source>Open</source>", "<source>Old</source>" }, { "Hello", "Tagged" } },
        { { "-no-untranslated" }, { "Hello" }, { "<source>Open</source>" } },
        // TS leaves out obsolete messages without a translation.
        { { "-drop-translations" },
          { "<source>Hello</source>\n        <translation type=\"unfinished\"></translation>" },
          { "Hallo", "Markiert", "<source>Old</source>" } },
        { { "-no-ui-lines" }, { "<location filename=\"form.ui\"/>" }, { "line=\"5\"" } },
        { { "-locations", "none" }, { "Tagged" }, { "<location" } },
        { { "-drop-tags", "dr.p", "-drop-tag", "nothing" }, { "<extra-keep>1</extra-keep>" }, { "<extra-drop>" } },
    };
    for (const auto &row : rows) {
        std::vector<std::string> args = { "app_de.ts" };
        args.insert(args.end(), row.args.begin(), row.args.end());
        const toolrun::Result result = tsconvert(dir, args);
        std::string label;
        for (const std::string &arg : args)
            label += "[" + arg + "]";
        EXPECT_EQ(result.status, 0) << label << result.err;
        for (const std::string &part : row.present)
            EXPECT_TRUE(contains(result.out, part)) << label << " lacks " << part << "\n" << result.out;
        for (const std::string &part : row.absent)
            EXPECT_FALSE(contains(result.out, part)) << label << " has " << part << "\n" << result.out;
    }

    // The language named in the file wins over the file name's.
    dir.write("other_de.ts", tsCatalog("sv"));
    EXPECT_TRUE(contains(tsconvert(dir, { "other_de.ts" }).out, "language=\"sv\""));

    // Contexts sorted on request.
    dir.write("two.ts", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
                        "<context>\n    <name>Zeta</name>\n"
                        + messageXml("z", "z") + "</context>\n<context>\n    <name>Alpha</name>\n"
                        + messageXml("a", "a") + "</context>\n</TS>\n");
    std::string out = tsconvert(dir, { "two.ts" }).out;
    EXPECT_LT(out.find("<name>Zeta</name>"), out.find("<name>Alpha</name>")) << out;
    out = tsconvert(dir, { "two.ts", "-sort-contexts" }).out;
    EXPECT_LT(out.find("<name>Alpha</name>"), out.find("<name>Zeta</name>")) << out;
}

TEST(TsConvertProgram, WarningsAndSaves)
{
    ScratchDir dir;
    // Duplicates are dropped with a warning; the run succeeds.
    dir.write("dup.ts", tsCatalog("de", "Hallo", messageXml("Hello", "Hallo")));
    toolrun::Result result = tsconvert(dir, { "dup.ts", "-o", "dup-out.ts" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Warning: dropping duplicate messages in 'dup.ts'\n(try -verbose for more info).\n");

    // In place: the catalog reads back as it was.
    dir.write("a.ts", tsCatalog("de"));
    ASSERT_EQ(tsconvert(dir, { "a.ts", "-o", "first.ts" }).status, 0);
    result = tsconvert(dir, { "a.ts", "-o", "a.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.read("a.ts"), dir.read("first.ts"));

    // A write that fails half-way: status 3 and the old file intact.
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += messageXml("Text " + std::to_string(i), "Translation " + std::to_string(i));
    dir.write("big.ts", tsCatalog("de", "Hallo", many));
    dir.write("keep.ts", "OLD");
    toolrun::Options limited;
    limited.fileSizeLimit = 4096;
    result = tsconvert(dir, { "big.ts", "-o", "keep.ts" }, limited);
    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(contains(result.err, "File too large")) << result.err;
    EXPECT_EQ(dir.read("keep.ts"), "OLD");
}

TEST(TsConvertProgram, SameBytesAsTsCompile)
{
    ScratchDir dir;
    dir.write("x.ts", tsCatalog("de", "Hallo", messageXml("Close", "Zu")));
    ASSERT_EQ(tsconvert(dir, { "x.ts", "-o", "y.zvm" }).status, 0);
    ASSERT_EQ(toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "x.ts" }, dir.path).status, 0);
    EXPECT_EQ(dir.read("x.zvm"), dir.read("y.zvm"));
    EXPECT_GT(dir.read("x.zvm").size(), 16u);
}

// What the outside tools say of the output.
TEST(TsConvertProgram, OutsideChecks)
{
    ScratchDir dir;
    dir.write("app_de.ts", tsCatalog("de", "Hallo &amp; &lt;mehr&gt;",
                                     messageXml("Old", "Alt", "obsolete") + messageXml("Quote \"x\"", "Zitat")));
#ifdef VELA_XMLLINT
    ASSERT_EQ(tsconvert(dir, { "app_de.ts", "-of", "ts", "-o", "out.ts" }).status, 0);
    EXPECT_EQ(toolrun::runTool(std::string(VELA_XMLLINT) + " --noout '" + dir.file("out.ts") + "'"), 0);
    if (hasSaver("xlf")) {
        ASSERT_EQ(tsconvert(dir, { "app_de.ts", "-of", "xlf", "-o", "out.xlf" }).status, 0);
        EXPECT_EQ(toolrun::runTool(std::string(VELA_XMLLINT) + " --noout '" + dir.file("out.xlf") + "'"), 0);
    }
#endif
    if (!hasSaver("po"))
        GTEST_SKIP() << "the registry has no PO saver yet";
#ifdef VELA_MSGFMT
    const toolrun::Result result = tsconvert(dir, { "app_de.ts", "-of", "po", "-o", "out.po" });
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -c -o /dev/null '" + dir.file("out.po") + "'"), 0);
#else
    GTEST_SKIP() << "msgfmt is not installed";
#endif
}

} // namespace
