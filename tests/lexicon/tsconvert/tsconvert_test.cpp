// tsconvert end to end: the built program on small catalogs in a scratch
// directory: the command line and its statuses, merging, each filter,
// standard streams, safe saves, and outside checks of what it writes.
#include "../shared/lexicontestutil.h"
#include "../toolrun.h"

#include "catalog.h"
#include "conversionoptions.h"

#include "kernel/zvtranslator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using toolrun::ScratchDir;
using toolrun::tsCatalog;

// Shared by the tests below. It runs the program with the scratch directory as its working
// directory, so bare names such as "a.ts" in args mean files written through dir. Options left at
// their defaults change nothing; a test that passes its own redirects a stream or limits the file
// size.
toolrun::Result tsconvert(const ScratchDir &dir, const std::vector<std::string> &args,
                          const toolrun::Options &options = toolrun::Options())
{
    return toolrun::run(TSCONVERT_PROGRAM, args, dir.path, options);
}

// A registered format may only be able to load. The first entry with this extension decides, and
// its saver must be set; an extension that is not registered gives false as well. OutsideChecks
// uses this to leave out formats that cannot be written.
bool hasSaver(const char *extension)
{
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        if (format.extension == ZvLatin1String(extension))
            return format.saver != nullptr;
    }
    return false;
}

// Plain substring search, with no patterns. An empty part is found in every text, so a caller has
// to pass a real fragment for the check to mean anything.
bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// "file:line" of the first line of a file's text that begins with start.
std::string placeOf(const std::string &fileName, const std::string &text, const std::string &start)
{
    // The search includes the newline before start, so a match begins a line and the very first
    // line of the text is never found. The count takes in that newline, and one more gives the
    // line: for "a\nb\nmsgid" the newline found is the second one, so the answer is 3. Without a
    // match the result ends in ":?", which shows up readably in a failed expectation.
    const size_t at = text.find("\n" + start);
    if (at == std::string::npos)
        return fileName + ":?";
    return fileName + ":" + std::to_string(std::count(text.begin(), text.begin() + long(at) + 1, '\n') + 1);
}

// The format lines as the registry has them now.
std::string formatLines()
{
    std::string lines;
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        std::string extension = str(format.extension);
        // Extensions are padded to five columns so that the dashes line up: "ts" becomes "ts" and
        // three spaces. Taking the maximum keeps a longer extension whole, since resize would
        // otherwise cut it. The template argument is spelled out because std::max needs both
        // values to be of one type.
        extension.resize(std::max<size_t>(extension.size(), 5), ' ');
        lines += "    " + extension + " - " + format.description + "\n";
    }
    return lines;
}

// The help text up to the list of formats, compared byte for byte. The list itself is not written
// here but built by formatLines, so a newly registered format needs no change in this text.
const std::string usageStart = "\nUsage:\n    tsconvert [options] <infile> [<infile>...]\n\n"
                               "tsconvert is part of Vela's Lexicon tool chain. It can be used as a\n"
                               "stand-alone tool to convert and filter translation data files.\n"
                               "The following file formats are supported:\n\n";
// The end of the help text, which also states the statuses the tests below rely on: 1 for the
// command line, 2 for reading and 3 for writing.
const std::string usageEnd = "Long options can be specified with only one leading dash, too.\n\n"
                             "Return value:\n    0 on success\n    1 on command line parse failures\n"
                             "    2 on read failures\n    3 on write failures\n";

// Checks the two ends of the help text and the list of formats, but not the option descriptions in
// between, so those can be reworded without touching the tests that only ask whether help was
// printed.
bool isUsage(const std::string &out)
{
    // rfind from position 0 can match only at 0, which makes it a prefix test. The size comparison
    // has to stand before compare: for a shorter output the subtraction would wrap around, and
    // compare would throw out_of_range.
    return out.rfind(usageStart + formatLines() + "\nIf multiple input files are specified, they are merged with\n",
                     0)
        == 0
        && out.size() > usageEnd.size() && out.compare(out.size() - usageEnd.size(), usageEnd.size(), usageEnd) == 0;
}

// isUsage builds the text it expects from the same registry the formats come from, so by itself it
// would also accept a list that lost entries. The three fixed lines pin formats that have to be
// there.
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
    // One option's paragraph is checked in full, as isUsage does not look at the option
    // descriptions.
    EXPECT_TRUE(contains(result.out, "    -drop-tags <regexp>\n           Drop named extra tags when writing TS or "
                                     "XLIFF files.\n           May be specified repeatedly.\n\n"));
}

// Each row is one run in the same scratch directory. The rows cover three outcomes: help asked for
// (usage, status 0), a bad command line (usage, status 1), and a failure while reading or writing
// (no usage, status 2 or 3).
TEST(TsConvertProgram, CommandLineTable)
{
    ScratchDir dir;
    dir.write("a.ts", tsCatalog("de"));
    // Some rows pin the order of work. "-hello" counts as a request for help, and "-bogus" after
    // it is no longer reported. With "-help-me" in front of it, missing.ts is not reported either.
    // A lone "-" is a usage error, so standard input has to be named as "-i -".
    const struct
    {
        std::vector<std::string> args;
        bool usage;
        // Only the beginning of the error output, for messages that end in a reason not pinned
        // here, such as that of the regular expression "(". An empty string means that nothing may
        // be written there at all.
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
        // The arguments in brackets, so that a failed expectation shows which row it belongs to,
        // and an empty argument would still be visible.
        std::string label;
        for (const std::string &arg : row.args)
            label += "[" + arg + "]";
        EXPECT_EQ(result.status, row.status) << label << result.err;
        EXPECT_EQ(isUsage(result.out), row.usage) << label << result.out;
        // Once the command line is accepted, an error must not put anything on standard output,
        // since that is where a converted catalog would go.
        if (!row.usage) {
            EXPECT_EQ(result.out, "") << label;
        }
        EXPECT_EQ(result.err.rfind(row.errStart, 0), 0u) << label << ": " << result.err;
        // The prefix test above holds for any text when errStart is empty, so silence has to be
        // checked separately.
        if (*row.errStart == '\0') {
            EXPECT_EQ(result.err, "") << label;
        }
    }
    // One row reads a.ts, then fails on missing.ts with out.ts as its output. The output must not
    // be created before all inputs have been read.
    EXPECT_FALSE(dir.has("out.ts"));
}

// Builds one message element for the tail of tsCatalog or for a context written by hand. Source
// and translation are pasted in as they are, so the caller escapes "&" and "<". The inner part
// goes before the source and must bring its own indentation and final newline. An empty type
// leaves the attribute out.
std::string messageXml(const std::string &source, const std::string &translation, const std::string &type = "",
                       const std::string &inner = "")
{
    return "    <message>\n" + inner + "        <source>" + source + "</source>\n        <translation"
        + (type.empty() ? "" : " type=\"" + type + "\"") + ">" + translation + "</translation>\n    </message>\n";
}

// Inputs are merged in the order they are named, so most checks here swap the last file and look
// at which translation of Hello comes out: "Hallo" from a.ts or "Servus" from b.ts.
TEST(TsConvertProgram, MergeAndStreams)
{
    ScratchDir dir;
    dir.write("a.ts", tsCatalog("de", "Hallo", messageXml("Close", "Zu")));
    dir.write("b.ts", tsCatalog("de", "Servus"));

    // Later files win; what only the first had stays.
    toolrun::Result result = tsconvert(dir, { "a.ts", "b.ts", "-o", "out.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // Hello is in both files and must carry the later translation alone. Close is only in a.ts, so
    // its presence shows that merging adds to the first catalog and does not replace it.
    const std::string merged = dir.read("out.ts");
    EXPECT_TRUE(contains(merged, "<translation>Servus</translation>")) << merged;
    EXPECT_FALSE(contains(merged, "Hallo")) << merged;
    EXPECT_TRUE(contains(merged, "<source>Close</source>")) << merged;

    // Standard input in, standard output out (TS when nothing names another).
    toolrun::Options fromStdin;
    // Standard input is redirected for this run only. It is named with "-i -", because the command
    // line table shows a lone "-" to be refused.
    fromStdin.stdinFile = dir.file("a.ts");
    result = tsconvert(dir, { "-i", "-" }, fromStdin);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "<TS version=\"2.1\" language=\"de\">")) << result.out;
    EXPECT_TRUE(contains(result.out, "<translation>Hallo</translation>")) << result.out;

    // -if applies to the inputs after it; one after the last has no effect.
    ASSERT_EQ(tsconvert(dir, { "b.ts", "-o", "b.zvm" }).status, 0);
    ::rename(dir.file("b.zvm").c_str(), dir.file("b.bin").c_str());
    // The compact catalog was renamed to b.bin so that its extension says nothing about the format
    // and -if has to. The second -if switches back to TS for a.ts; the last one has no input after
    // it and must neither fail nor change the output format. a.ts comes last, so Hello is "Hallo".
    result = tsconvert(dir, { "-if", "zvm", "b.bin", "-if", "ts", "a.ts", "-if", "zvm", "-of", "ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "<translation>Hallo</translation>")) << result.out;
    // The same two files the other way round: a.ts is read before the option and keeps its own
    // format, b.bin comes last, and its "Servus" wins.
    result = tsconvert(dir, { "a.ts", "-if", "zvm", "b.bin" });
    EXPECT_TRUE(contains(result.out, "<translation>Servus</translation>")) << result.out;

    // A file starting with a dash is named through -i.
    dir.write("-dash.ts", tsCatalog("fr"));
    // Without -i in front of it, a name with a leading dash would be taken for an option.
    result = tsconvert(dir, { "-i", "-dash.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "language=\"fr\"")) << result.out;
}

// Every row appends its options to one input and writes to standard output, so app_de.ts is not
// changed between rows and their order does not matter.
TEST(TsConvertProgram, Filters)
{
    ScratchDir dir;
    // Two messages to filter on: an obsolete one, and a finished one with a location in a .ui file
    // and two extra tags. Together with the Hello and Open messages of tsCatalog they give each
    // option something to remove and something to leave alone.
    const std::string extras = messageXml("Old", "Alt", "obsolete")
        + messageXml("Tagged", "Markiert", "",
                     "        <location filename=\"form.ui\" line=\"5\"/>\n"
                     "        <extra-keep>1</extra-keep>\n        <extra-drop>2</extra-drop>\n");
    // The catalog names no language, so the first row can show it being taken from the file name:
    // "_de" becomes "de_DE". The row with -target-language shows that the option is stronger than
    // the name.
    dir.write("app_de.ts", tsCatalog("", "Hallo", extras));
    // The last row gives two patterns, also showing that -drop-tag is accepted. The first is a
    // regular expression: "dr.p" matches "drop" and not "keep". The second matches no tag here,
    // and since the first still works, patterns add up and do not replace each other.
    const struct
    {
        std::vector<std::string> args;
        // Fragments that must be in the output, followed by those that must not. Most filter rows
        // give both, since an empty output would satisfy the absent list alone.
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
    // The name says German and the file says Swedish; only a file without a language falls back to
    // its name.
    EXPECT_TRUE(contains(tsconvert(dir, { "other_de.ts" }).out, "language=\"sv\""));

    // Contexts sorted on request.
    dir.write("two.ts", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
                        "<context>\n    <name>Zeta</name>\n"
                        + messageXml("z", "z") + "</context>\n<context>\n    <name>Alpha</name>\n"
                        + messageXml("a", "a") + "</context>\n</TS>\n");
    // Without the option the contexts keep the file's order, Zeta before Alpha; this run is the
    // control for the sorted one. find gives npos, the largest value, for a missing text, so the
    // comparison also fails when the name expected first is absent.
    std::string out = tsconvert(dir, { "two.ts" }).out;
    EXPECT_LT(out.find("<name>Zeta</name>"), out.find("<name>Alpha</name>")) << out;
    out = tsconvert(dir, { "two.ts", "-sort-contexts" }).out;
    EXPECT_LT(out.find("<name>Alpha</name>"), out.find("<name>Zeta</name>")) << out;
}

// Covers the runs where the result is more than a converted file: a warning that does not change
// the status, an output that is also the input, and an output that cannot be completed.
TEST(TsConvertProgram, WarningsAndSaves)
{
    ScratchDir dir;
    // Duplicates are dropped with a warning; the run succeeds.
    dir.write("dup.ts", tsCatalog("de", "Hallo", messageXml("Hello", "Hallo")));
    toolrun::Result result = tsconvert(dir, { "dup.ts", "-o", "dup-out.ts" });
    EXPECT_EQ(result.status, 0);
    // The whole error output is compared, so one duplicate must give exactly one warning, naming
    // the input and not the output.
    EXPECT_EQ(result.err, "Warning: dropping duplicate messages in 'dup.ts'\n(try -verbose for more info).\n");

    // In place: the catalog reads back as it was.
    dir.write("a.ts", tsCatalog("de"));
    ASSERT_EQ(tsconvert(dir, { "a.ts", "-o", "first.ts" }).status, 0);
    // first.ts had to be made before this run, since a.ts is replaced here. Equal bytes show that
    // the input was read completely before its file was written over.
    result = tsconvert(dir, { "a.ts", "-o", "a.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.read("a.ts"), dir.read("first.ts"));

    // A write that fails half-way: status 3 and the old file intact.
    std::string many;
    // Each message takes at least 110 bytes, so 200 of them make more than 22,000, well past the
    // limit of 4,096 set below. The write therefore starts normally and fails part of the way
    // through, not on opening.
    for (int i = 0; i < 200; ++i)
        many += messageXml("Text " + std::to_string(i), "Translation " + std::to_string(i));
    dir.write("big.ts", tsCatalog("de", "Hallo", many));
    // The old content is deliberately no catalog: only a file left untouched can still read "OLD"
    // afterwards.
    dir.write("keep.ts", "OLD");
    toolrun::Options limited;
    limited.fileSizeLimit = 4096;
    result = tsconvert(dir, { "big.ts", "-o", "keep.ts" }, limited);
    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(contains(result.err, "File too large")) << result.err;
    EXPECT_EQ(dir.read("keep.ts"), "OLD");
}

// Both programs have to agree on the compact format down to the byte. Given no output name,
// tscompile writes x.zvm beside x.ts, so tsconvert writes to y.zvm to keep the two results apart.
TEST(TsConvertProgram, SameBytesAsTsCompile)
{
    ScratchDir dir;
    dir.write("x.ts", tsCatalog("de", "Hallo", messageXml("Close", "Zu")));
    ASSERT_EQ(tsconvert(dir, { "x.ts", "-o", "y.zvm" }).status, 0);
    ASSERT_EQ(toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "x.ts" }, dir.path).status, 0);
    EXPECT_EQ(dir.read("x.zvm"), dir.read("y.zvm"));
    // Two empty results would compare equal too, so the file must also have some real content.
    EXPECT_GT(dir.read("x.zvm").size(), 16u);
}

// What the outside tools say of the output.
TEST(TsConvertProgram, OutsideChecks)
{
    ScratchDir dir;
    // The texts hold an ampersand, angle brackets and double quotes, which the XML and PO writers
    // each have to escape in their own way. An error there makes the files unreadable for the
    // outside tools.
    dir.write("app_de.ts", tsCatalog("de", "Hallo &amp; &lt;mehr&gt;",
                                     messageXml("Old", "Alt", "obsolete") + messageXml("Quote \"x\"", "Zitat")));
#ifdef VELA_XMLLINT
    ASSERT_EQ(tsconvert(dir, { "app_de.ts", "-of", "ts", "-o", "out.ts" }).status, 0);
    EXPECT_EQ(toolrun::runTool(std::string(VELA_XMLLINT) + " --noout '" + dir.file("out.ts") + "'"), 0);
    // XLIFF is checked only where the registry can write it; a missing saver is not a failure
    // here.
    if (hasSaver("xlf")) {
        ASSERT_EQ(tsconvert(dir, { "app_de.ts", "-of", "xlf", "-o", "out.xlf" }).status, 0);
        EXPECT_EQ(toolrun::runTool(std::string(VELA_XMLLINT) + " --noout '" + dir.file("out.xlf") + "'"), 0);
    }
#endif
    // GTEST_SKIP leaves the test at once, which is why the XML checks stand before it: they have
    // run by then, and a failure among them is still reported.
    if (!hasSaver("po"))
        GTEST_SKIP() << "the registry has no PO saver yet";
#ifdef VELA_MSGFMT
    const toolrun::Result result = tsconvert(dir, { "app_de.ts", "-of", "po", "-o", "out.po" });
    ASSERT_EQ(result.status, 0) << result.err;
    // With -c msgfmt also checks the header and the format strings, not just the syntax. Its
    // output is thrown away, as only the status counts.
    EXPECT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -c -o /dev/null '" + dir.file("out.po") + "'"), 0);
#else
    GTEST_SKIP() << "msgfmt is not installed";
#endif
}

// The failures name what failed: file names are never searched for
// place-holders, a nameless output is stdout, a closed standard input cannot
// be opened, invalid UTF-8 and a cut compact catalog are read errors.
TEST(TsConvertProgram, FailureTexts)
{
    ScratchDir dir;
    dir.write("a.ts", tsCatalog("de"));
    dir.write("a%1.ts", tsCatalog("de"));
    dir.write("bad.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                        "msgid \"bad \xff\xfe utf8\"\nmsgstr \"x\"\n");
    ASSERT_EQ(tsconvert(dir, { "a.ts", "-o", "whole.zvm" }).status, 0);
    // A good catalog is the base, so that everything before the appended block is valid and the
    // damage lies in the last block alone. The appended bytes are built with an explicit length,
    // as a plain C string would end at the first zero byte.
    const std::string whole = dir.read("whole.zvm");
    // A last block whose length runs past the end of the file.
    dir.write("cut.zvm", whole + std::string("\x69\x00\x00\x01\x00", 5) + "abc");

    // /dev/full can be opened, but every write to it fails with "No space left on device". The
    // failure thus comes from writing and must be noticed even though opening went well.
    toolrun::Options full;
    full.stdoutFile = "/dev/full";
    toolrun::Options closed;
    closed.stdinFile = "";
    // The same damaged bytes as cut.zvm, arriving without a file name, so the message has to say
    // "stdin" in its place.
    toolrun::Options cutOnStdin;
    cutOnStdin.stdinFile = dir.file("cut.zvm");
    // The names hold "%1" and "%2" on purpose. If a message were filled in one value at a time,
    // the "%2" inside "no%2such" could be taken for the place of the next value, and the file name
    // would end up within the format name.
    const struct
    {
        std::vector<std::string> args;
        toolrun::Options options;
        std::string err;
        int status;
    } rows[] = {
        { { "mis%1ing.ts" }, {}, "Cannot open mis%1ing.ts: No such file or directory\n", 2 },
        { { "-if", "no%2such", "a%1.ts" }, {}, "Unknown format no%2such for file a%1.ts\n", 2 },
        { { "a.ts", "-of", "no%2such", "-o", "x%1.ts" }, {}, "Unknown format no%2such for file x%1.ts\n", 3 },
        { { "a.ts", "-o", "no%1/out.ts" }, {}, "Cannot create no%1/out.ts: No such file or directory\n", 3 },
        { { "a.ts" }, full, "Cannot write stdout: No space left on device\n", 3 },
        { { "-i", "-" }, closed, "Cannot open stdin!? (Bad file descriptor)\n", 2 },
        { { "bad.po", "-o", "out.ts" }, {}, "PO-format error in line 4: invalid UTF-8 sequence\n", 2 },
        { { "cut.zvm", "-o", "out.ts" }, {}, "cut.zvm: the file is damaged (a block runs past its end)\n", 2 },
        { { "-if", "zvm", "-i", "-", "-o", "out.ts" }, cutOnStdin,
          "stdin: the file is damaged (a block runs past its end)\n", 2 },
    };
    for (const auto &row : rows) {
        const toolrun::Result result = tsconvert(dir, row.args, row.options);
        std::string label;
        for (const std::string &arg : row.args)
            label += "[" + arg + "]";
        EXPECT_EQ(result.status, row.status) << label;
        EXPECT_EQ(result.err, row.err) << label;
    }
    // Three rows name out.ts, and all of them fail on reading, so it must not have been created.
    EXPECT_FALSE(dir.has("out.ts"));
}

// Catalogs as gettext's own tools give them back (Language header, no
// X-Language, no language in the file name) keep their plural forms through
// both programs, and msgfmt -c takes what tsconvert writes. Where the file's
// rule has more forms than the language's table, the PO written keeps them
// all, and the compact catalog leaves out what its rule cannot place, with a
// warning that names the catalog.
TEST(TsConvertProgram, GettextCatalogs)
{
#if defined(VELA_MSGFMT) && defined(VELA_MSGUNFMT)
    // The header is built in pieces because the Language line goes between head and types, or is
    // left out altogether for nolang.po at the end.
    const std::string head = "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: demo 1.0\\n\"\n";
    const std::string types = "\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                              "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    // Used twice: alone as a rule with three forms, and as the else branch of the "git" rule,
    // which gives n = 1 a fourth form of its own.
    const std::string ruRule = "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
    const struct
    {
        const char *name;
        const char *language;
        std::string plural;
        std::vector<std::string> forms;
        // The number of forms the compact catalog holds for the language. A file with more forms
        // than this cannot have them all placed: "git" has four against three.
        int kept;
    } catalogs[] = {
        { "coreutils", "de", "nplurals=2; plural=(n != 1);", { "%d Datei", "%d Dateien" }, 2 },
        { "messages", "ru", "nplurals=3; plural=" + ruRule + ";",
          { "%d \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb", "%d \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xb0",
            "%d \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xbe\xd0\xb2" },
          3 },
        { "git", "ru", "nplurals=4; plural=(n==1) ? 3 : " + ruRule + ";", { "f0", "f1", "f2", "f3" }, 3 },
    };
    ScratchDir dir;
    for (const auto &c : catalogs) {
        const std::string name = c.name;
        std::string po = head + "\"Language: " + c.language + "\\n\"\n" + types + "\"Plural-Forms: " + c.plural
            + "\\n\"\n\nmsgid \"Close\"\nmsgstr \"Zu\"\n\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n";
        for (size_t i = 0; i < c.forms.size(); ++i)
            po += "msgstr[" + std::to_string(i) + "] \"" + c.forms[i] + "\"\n";
        dir.write(name + "-source.po", po);
        // The source goes through msgfmt and back through msgunfmt, so the catalog under test has
        // the layout, header and message order that gettext's tools produce. The hand-written file
        // is not read again after this.
        ASSERT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -o '" + dir.file(name + ".mo") + "' '"
                                   + dir.file(name + "-source.po") + "' 2>/dev/null"),
                  0)
            << name;
        ASSERT_EQ(toolrun::runTool(std::string(VELA_MSGUNFMT) + " -o '" + dir.file(name + ".po") + "' '"
                                   + dir.file(name + ".mo") + "'"),
                  0)
            << name;
        const bool placeable = int(c.forms.size()) == c.kept;
        // tscompile prints its warnings on standard output, even with -silent, and still ends with
        // 0. For forms that can all be placed it must print nothing.
        const toolrun::Result compiled = toolrun::run(TSCOMPILE_PROGRAM, { "-silent", name + ".po" }, dir.path);
        EXPECT_EQ(compiled.status, 0) << name << compiled.err;
        if (placeable) {
            EXPECT_EQ(compiled.out, "") << name;
        } else {
            // The line is looked up in the file msgunfmt wrote, as that tool decides the layout
            // and the number cannot be known in advance.
            EXPECT_TRUE(contains(compiled.out, placeOf(name + ".po", dir.read(name + ".po"), "msgid \"%d file\"")
                                     + ": Warning: the plural forms of message '//%d file' cannot all be placed"))
                << name << compiled.out;
        }
        // The compact catalog is loaded directly here, so that what was stored can be checked
        // without another program's conversion in between.
        Catalog zvm;
        ConversionOptions options;
        ASSERT_TRUE(zvm.load(ZvString::fromLocal8Bit(dir.file(name + ".zvm").c_str()), options, zs("auto"))) << name;
        EXPECT_EQ(str(zvm.languageCode()), c.language) << name;
        // Counted because the expectations inside the loop are not reached when the message is
        // missing; the count is what shows a message lost or left out.
        int plurals = 0;
        for (const CatalogMessage &message : zvm.messages()) {
            if (message.sourceText() == zs("%d file")) {
                EXPECT_EQ(message.translations().size(), c.kept) << name;
                EXPECT_EQ(str(message.translations().first()), c.forms.front()) << name;
                ++plurals;
            }
        }
        // The first form has no place: the message is left out, as an
        // untranslated one is.
        EXPECT_EQ(plurals, placeable ? 1 : 0) << name;

        // From PO to PO no form has to be placed in the language's table, so even the "git"
        // catalog must come through without a warning and with all four forms.
        const toolrun::Result converted = tsconvert(dir, { name + ".po", "-o", name + "-out.po" });
        EXPECT_EQ(converted.status, 0) << name << converted.err;
        EXPECT_EQ(converted.err, "") << name;
        const std::string out = dir.read(name + "-out.po");
        for (size_t i = 0; i < c.forms.size(); ++i)
            EXPECT_TRUE(contains(out, "msgstr[" + std::to_string(i) + "] \"" + c.forms[i] + "\"\n")) << out;
        // The index just past the last form: a form made up by the program would appear there.
        EXPECT_FALSE(contains(out, "msgstr[" + std::to_string(c.forms.size()) + "]")) << out;
        EXPECT_TRUE(contains(out, "nplurals=" + std::to_string(c.forms.size()) + ";")) << out;
        EXPECT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -c -o /dev/null '" + dir.file(name + "-out.po")
                                   + "' 2>/dev/null"),
                  0)
            << out;
    }

    // No language from any source: the forms are cut, and the warning says
    // where and how many.
    dir.write("nolang.po", head + types + "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
                               "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n\n"
                               "msgid \"b\"\nmsgid_plural \"bs\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n");
    // The two programs report the same loss differently: tsconvert names the input on standard
    // error, tscompile the output on standard output. Both count the two plural messages and both
    // succeed. The newline in front of the name shows that the line follows other warning text.
    const toolrun::Result converted = tsconvert(dir, { "nolang.po", "-o", "nolang-out.po" });
    EXPECT_EQ(converted.status, 0);
    EXPECT_TRUE(contains(converted.err, "\nnolang.po: 2 message(s) lost plural forms.\n")) << converted.err;
    const toolrun::Result compiled = toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "nolang.po" }, dir.path);
    EXPECT_EQ(compiled.status, 0);
    EXPECT_TRUE(contains(compiled.out, "\nnolang.zvm: 2 message(s) lost plural forms.\n")) << compiled.out;
#else
    GTEST_SKIP() << "msgfmt or msgunfmt is not installed";
#endif
}

// A language the plural table has no row for keeps every form its own
// Plural-Forms counts; with no language the forms are cut to one and the
// header says so. Either way msgfmt -c takes the file written.
TEST(TsConvertProgram, PluralFormsWithoutATableRow)
{
    const std::string types = "\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                              "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    // Printed once, ahead of the line that names the file and counts its messages. The test
    // compares both parts exactly.
    const std::string cutWarning = "Removed plural forms as the target language has less forms.\n"
                                   "If this sounds wrong, possibly the target language is not set or recognized.\n";
    const struct
    {
        const char *name;
        std::string header; // the header lines after Content-Transfer-Encoding
        std::vector<std::string> forms;
        // How many forms the PO written has. Only nolang.po has more than that: three forms are
        // cut to one. noheader.po starts with a single form, so its result is the same but nothing
        // is lost and no warning is due.
        int kept;
        const char *rule; // the Plural-Forms written
    } rows[] = {
        { "min_ast.po", "\"Language: ast\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n",
          { "%d ficheru", "%d ficheros" }, 2, "nplurals=2; plural=(n != 1);" },
        { "three_nds.po", "\"Language: nds\\n\"\n\"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);\\n\"\n",
          { "f0", "f1", "f2" }, 3, "nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);" },
        { "nolang.po", "\"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);\\n\"\n", { "f0", "f1", "f2" },
          1, "nplurals=1; plural=0;" },
        { "noheader.po", "", { "f0" }, 1, "nplurals=1; plural=0;" },
    };
    ScratchDir dir;
    for (const auto &row : rows) {
        const std::string name = row.name;
        // The newline before the first msgid makes the blank line that ends the header entry, also
        // when a row adds no header lines of its own.
        std::string po = "msgid \"\"\nmsgstr \"\"\n" + types + row.header
            + "\nmsgid \"Close\"\nmsgstr \"Zu\"\n\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n";
        for (size_t i = 0; i < row.forms.size(); ++i)
            po += "msgstr[" + std::to_string(i) + "] \"" + row.forms[i] + "\"\n";
        dir.write(name, po);
        const std::string outName = "out-" + name;
        const toolrun::Result converted = tsconvert(dir, { name, "-o", outName });
        EXPECT_EQ(converted.status, 0) << name << converted.err;
        const bool cut = int(row.forms.size()) > row.kept;
        // A row that loses nothing must be silent. For nolang.po the text is the general warning
        // followed by "nolang.po: 1 message(s) lost plural forms.", as Close has no plural and is
        // not counted.
        EXPECT_EQ(converted.err, cut ? cutWarning + name + ": 1 message(s) lost plural forms.\n" : "") << name;
        const std::string out = dir.read(outName);
        for (int i = 0; i < row.kept; ++i)
            EXPECT_TRUE(contains(out, "msgstr[" + std::to_string(i) + "] \"" + row.forms[size_t(i)] + "\"\n")) << out;
        // Forms are numbered from 0, so the kept count is itself the first index that must be
        // absent: after cutting to one form, msgstr[1].
        EXPECT_FALSE(contains(out, "msgstr[" + std::to_string(row.kept) + "]")) << out;
        EXPECT_TRUE(contains(out, "\"Plural-Forms: " + std::string(row.rule) + "\\n\"\n")) << out;
#ifdef VELA_MSGFMT
        EXPECT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -c -o /dev/null '" + dir.file(outName) + "'"), 0)
            << out;
#endif
        // Written again as it was read.
        ASSERT_EQ(tsconvert(dir, { outName, "-o", "again-" + name }).status, 0) << name;
        // The first output is the input of the second run. Equal bytes mean that the header and
        // forms written are read back with the same meaning, so repeated conversions do not drift.
        EXPECT_EQ(dir.read("again-" + name), out) << name;
    }
    // A TS without a language: its numerus forms cut to one, and so says the PO.
    dir.write("nolang.ts", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
                           "<context>\n    <name>Ctx</name>\n    <message numerus=\"yes\">\n"
                           "        <source>%n file(s)</source>\n        <translation>\n"
                           "            <numerusform>eine</numerusform>\n            <numerusform>viele</numerusform>\n"
                           "        </translation>\n    </message>\n</context>\n</TS>\n");
    // Two numerus forms and no language: the same cut as for nolang.po, reached from TS, where no
    // Plural-Forms header could have given a rule. Header and forms have to agree for msgfmt to
    // take the file.
    EXPECT_EQ(tsconvert(dir, { "nolang.ts", "-o", "nolang-ts.po" }).status, 0);
    const std::string fromTs = dir.read("nolang-ts.po");
    EXPECT_TRUE(contains(fromTs, "\"Plural-Forms: nplurals=1; plural=0;\\n\"\n")) << fromTs;
#ifdef VELA_MSGFMT
    EXPECT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -c -o /dev/null '" + dir.file("nolang-ts.po") + "'"), 0)
        << fromTs;
#endif
}

// A compressed catalog leaves texts out of records that share their hash
// with a neighbour: loading one says so, and the conversion still succeeds.
TEST(TsConvertProgram, CompressedCatalogWarns)
{
    ScratchDir dir;
    dir.write("x.ts", tsCatalog("de", "Hallo", messageXml("Close", "Zu")));
    ASSERT_EQ(toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "-compress", "x.ts", "-zvm", "packed.zvm" }, dir.path).status, 0);
    ASSERT_EQ(toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "x.ts", "-zvm", "plain.zvm" }, dir.path).status, 0);
    const struct
    {
        const char *input;
        const char *err;
    } rows[] = {
        { "packed.zvm", "Warning: packed.zvm is compressed: some of its texts cannot be listed, so the catalog written "
                        "from it may lack them\n" },
        { "plain.zvm", "" },
    };
    // out.ts is written anew for each row and read within the same pass, so each check sees its
    // own conversion.
    for (const auto &row : rows) {
        const toolrun::Result result = tsconvert(dir, { row.input, "-o", "out.ts" });
        EXPECT_EQ(result.status, 0) << row.input;
        EXPECT_EQ(result.err, row.err) << row.input;
        EXPECT_TRUE(contains(dir.read("out.ts"), "<translation>Zu</translation>")) << row.input;
    }
}

// Tab, line feed and carriage return in file names and ids survive XLIFF,
// TS, XLIFF, TS.
TEST(TsConvertProgram, XliffKeepsControlCharactersInAttributes)
{
    // An XML parser turns a literal tab or line break in an attribute value into a space, so these
    // characters survive only as character references. Each writer has to produce them and each
    // reader has to give them back.
    ScratchDir dir;
    dir.write("start.ts", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
                          "<context>\n    <name>Ctx</name>\n    <message id=\"x&#9;y\">\n"
                          "        <location filename=\"a&#9;b&#10;c&#13;d.cpp\" line=\"3\"/>\n"
                          "        <source>Hello</source>\n        <translation>Hallo</translation>\n"
                          "    </message>\n</context>\n</TS>\n");
    // start.ts is written by hand and its layout need not be the program's. Converting it once
    // gives one.ts in the program's own form, against which later files can be compared byte for
    // byte.
    ASSERT_EQ(tsconvert(dir, { "start.ts", "-o", "one.ts" }).status, 0);
    ASSERT_EQ(tsconvert(dir, { "one.ts", "-o", "one.xlf" }).status, 0);
    ASSERT_EQ(tsconvert(dir, { "one.xlf", "-o", "two.ts" }).status, 0);
    ASSERT_EQ(tsconvert(dir, { "two.ts", "-o", "two.xlf" }).status, 0);
    ASSERT_EQ(tsconvert(dir, { "two.xlf", "-o", "three.ts" }).status, 0);
    // The references are looked for in one.ts itself, since the comparisons below would also hold
    // if the characters had been lost before the first round trip.
    const std::string one = dir.read("one.ts");
    EXPECT_TRUE(contains(one, "filename=\"a&#9;b&#10;c&#13;d.cpp\"")) << one;
    EXPECT_TRUE(contains(one, "id=\"x&#9;y\"")) << one;
    EXPECT_EQ(dir.read("three.ts"), one);
    EXPECT_EQ(dir.read("two.xlf"), dir.read("one.xlf"));
}

// One word for sh, whatever the path holds.
std::string shellWord(const std::string &path)
{
    // Within single quotes sh treats every character literally except the quote itself. A quote
    // therefore ends the word, is added escaped, and opens the word again: a'b becomes 'a'\''b'.
    // An empty path still gives one word. Both branches below are made strings so that the
    // conditional has one type.
    std::string word = "'";
    for (char c : path)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The start of a PO header entry, left open: a caller adds Language and Plural-Forms lines and
// then the blank line that closes the entry. As it is a plain pointer, it has to be made a
// std::string before another literal can be added to it.
const char *const poHead = "msgid \"\"\nmsgstr \"\"\n\"MIME-Version: 1.0\\n\"\n"
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n";

// What msgfmt's catalog gives for n = 0 to 200, through Python's gettext
// module, one line per count: "(fallback)" where the catalog has no text.
std::vector<std::string> gettextLookups(const ScratchDir &dir, const std::string &po, const std::string &msgid,
                                        const std::string &plural)
{
    // On failure the result is a single line saying which tool failed, not an empty list. Callers
    // therefore check for 201 entries and print the first one, and may index the list only after
    // that.
    const std::string mo = po + ".mo";
    if (toolrun::runTool(std::string(VELA_MSGFMT) + " -o " + shellWord(dir.file(mo)) + " " + shellWord(dir.file(po))
                         + " 2>/dev/null")
        != 0)
        return { "msgfmt refused " + po };
    // ngettext returns one of the two source texts when the catalog has no entry, and the script
    // maps both to one word. A translation equal to its source would look the same, so the test
    // catalogs use forms that differ from both.
    dir.write("lookups.py", "import gettext, sys\n"
                            "t = gettext.GNUTranslations(open(sys.argv[1], 'rb'))\n"
                            "for n in range(201):\n"
                            "    s = t.ngettext(sys.argv[2], sys.argv[3], n)\n"
                            "    print('(fallback)' if s in (sys.argv[2], sys.argv[3]) else s)\n");
    const std::string out = dir.file("lookups.out");
    // The encoding is set explicitly because the forms contain letters outside ASCII, and what
    // print writes would otherwise depend on the locale of the test run.
    if (toolrun::runTool("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + shellWord(dir.file("lookups.py")) + " "
                         + shellWord(dir.file(mo)) + " " + shellWord(msgid) + " " + shellWord(plural) + " > "
                         + shellWord(out))
        != 0)
        return { "python3 failed on " + mo };
    std::vector<std::string> lines;
    const std::string text = toolrun::readFile(out);
    // Splits at newlines without adding an empty entry after the last one. Empty lines in between
    // are kept, as a form that is empty in the catalog prints as one. If the last line had no
    // newline, substr would stop at the end of the text.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// What the run-time translator finds in a compact catalog for n = 0 to 200.
std::vector<std::string> zvmLookups(const ScratchDir &dir, const std::string &zvm, const char *msgid)
{
    // The counterpart of gettextLookups for the compact catalog. It uses the same counts and the
    // same "(fallback)" word, so the two lists can be compared entry by entry.
    ZvTranslator translator;
    if (!translator.load(ZvString::fromLocal8Bit(zvm.c_str()), ZvString::fromLocal8Bit(dir.path.c_str())))
        return { "cannot load " + zvm };
    std::vector<std::string> lines;
    for (int n = 0; n <= 200; ++n) {
        const ZvString text = translator.translate("", msgid, "", n);
        // A null result and the source text coming back both mean that there was nothing to use.
        // An empty but non-null text is not covered and stays visible as an empty entry.
        lines.push_back(text.isNull() || text == ZvString::fromUtf8(msgid) ? "(fallback)" : str(text));
    }
    return lines;
}

// A PO catalog stating its own plural rule, compiled to a compact catalog
// directly and through TS: every lookup of n = 0 to 200 gives the form
// msgfmt's catalog gives. Where the table's rule cannot take the file's
// forms one for one, the message is left unfinished with a warning, and a
// lookup gives msgfmt's form or the source text, never another form. The
// PO written keeps the rule and every form, and msgfmt -c takes it.
TEST(TsConvertProgram, PluralFormsKeepTheirMeaning)
{
#ifdef VELA_MSGFMT
    const struct
    {
        const char *name;
        const char *language;
        const char *rule;
        // Whether each form of the language's table can be filled from one form of the file. Order
        // does not matter: "sk" puts n = 1 in form 1, n = 3 in form 2 and n = 5 in form 0. Neither
        // does a smaller number of forms, as the single one of "kk" serves every count.
        bool placeable;
    } cases[] = {
        // The forms in another order than the table's.
        { "sk", "sk", "nplurals=3; plural=(n==1) ? 1 : (n>=2 && n<=4) ? 2 : 0;", true },
        { "sl", "sl", "nplurals=4; plural=(n%100==1 ? 1 : n%100==2 ? 2 : n%100==3 || n%100==4 ? 3 : 0);", true },
        { "lv", "lv", "nplurals=3; plural=(n==0 ? 0 : n%10==1 && n%100!=11 ? 1 : 2);", true },
        // Fewer forms than the table's.
        { "kk", "kk", "nplurals=1; plural=0;", true },
        // The table's rule, written as the table writes it or otherwise.
        { "cs", "cs", "nplurals=3; plural=((n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2);", true },
        { "pl", "pl", "nplurals=3; plural=n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1 : 2;", true },
        { "ru", "ru",
          "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
          true },
        { "ar", "ar",
          "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : (n%100>=3 && n%100<=10) ? 3 : n%100>=11 ? 4 : 5);",
          true },
        { "fr", "fr", "nplurals=2; plural=(n > 1);", true },
        { "de", "de", "nplurals=2; plural=n != 1;", true },
        { "ja", "ja", "nplurals=1; plural=0;", true },
        // Rules the table's cannot follow form for form.
        { "ga", "ga", "nplurals=5; plural=n==1 ? 0 : n==2 ? 1 : n<7 ? 2 : n<11 ? 3 : 4;", false },
        { "ru-git", "ru",
          "nplurals=4; plural=(n==1) ? 3 : (n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
          "n%100>=20) ? 1 : 2);",
          false },
    };
    ScratchDir dir;
    for (const auto &c : cases) {
        const std::string name = c.name;
        // Skips the nine characters of "nplurals=", with which every rule in the table has to
        // begin. atoi stops at the semicolon, so "nplurals=3; ..." gives 3.
        const int forms = std::atoi(c.rule + 9);
        std::string po = std::string(poHead) + "\"Language: " + c.language + "\\n\"\n\"Plural-Forms: " + c.rule
            + "\\n\"\n\nmsgid \"Close\"\nmsgstr \"Zu\"\n\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n";
        std::string written;
        // Each form carries the catalog's name and its own number, so a wrong lookup shows which
        // form was taken. The literal is split after the two bytes of the accented letter because
        // the following "b" is a hexadecimal digit and would be read as part of the escape.
        for (int i = 0; i < forms; ++i)
            written += "msgstr[" + std::to_string(i) + "] \"" + name + " s\xc3\xba" "bor " + std::to_string(i) + "\"\n";
        po += written;
        dir.write(name + ".po", po);
        const std::vector<std::string> expected = gettextLookups(dir, name + ".po", "%d file", "%d files");
        // Must be an assertion that ends the test: the loop over the counts below indexes the list
        // up to 200.
        ASSERT_EQ(expected.size(), 201u) << expected.front();

        const toolrun::Result direct = toolrun::run(TSCOMPILE_PROGRAM, { "-silent", name + ".po" }, dir.path);
        EXPECT_EQ(direct.status, 0) << name << direct.err;
        // The second way to a compact catalog. In TS the forms stand in the order of the
        // language's table, so here the rearranging is done by tsconvert on reading the PO, and
        // tscompile has to find the result already in order.
        const toolrun::Result ts = tsconvert(dir, { name + ".po", "-o", name + ".ts" });
        EXPECT_EQ(ts.status, 0) << name << ts.err;
        const toolrun::Result viaTs
            = toolrun::run(TSCOMPILE_PROGRAM, { "-silent", name + ".ts", "-zvm", name + "-ts.zvm" }, dir.path);
        EXPECT_EQ(viaTs.status, 0) << name << viaTs.err;
        if (c.placeable) {
            EXPECT_EQ(direct.out, "") << name;
            EXPECT_EQ(ts.err, "") << name;
        } else {
            // The line comes from the text just written. Both programs must give the same warning,
            // tscompile on standard output and tsconvert on standard error, and the TS has to mark
            // the message as unfinished.
            const std::string warning = placeOf(name + ".po", po, "msgid \"%d file\"")
                + ": Warning: the plural forms of message '//%d file' cannot all be placed";
            EXPECT_TRUE(contains(direct.out, warning)) << name << direct.out;
            EXPECT_TRUE(contains(ts.err, warning)) << name << ts.err;
            EXPECT_TRUE(contains(dir.read(name + ".ts"), "type=\"unfinished\"")) << dir.read(name + ".ts");
        }
        for (const std::string &zvm : { name + ".zvm", name + "-ts.zvm" }) {
            const std::vector<std::string> found = zvmLookups(dir, zvm, "%d file");
            ASSERT_EQ(found.size(), expected.size()) << zvm << found.front();
            for (int n = 0; n <= 200; ++n) {
                // For a rule that cannot be followed, a lookup may fall back to the source text,
                // but any form it does give must be the one gettext gives for that count. Showing
                // the form of another count would be worse than showing no translation.
                if (c.placeable || found[size_t(n)] != "(fallback)") {
                    EXPECT_EQ(found[size_t(n)], expected[size_t(n)]) << zvm << " n=" << n;
                }
            }
            // A message without a plural must come through in every case, including those where
            // the plural message next to it was left out.
            EXPECT_EQ(zvmLookups(dir, zvm, "Close").front(), "Zu") << zvm;
        }

        // PO to PO: the rule and every form as they were.
        const toolrun::Result again = tsconvert(dir, { name + ".po", "-o", name + "-out.po" });
        EXPECT_EQ(again.status, 0) << name;
        EXPECT_EQ(again.err, "") << name;
        const std::string out = dir.read(name + "-out.po");
        EXPECT_TRUE(contains(out, std::string("\"Plural-Forms: ") + c.rule + "\\n\"\n")) << out;
        // The forms are looked for as one block directly after msgid_plural, so their order and
        // completeness are checked along with their texts, for the unplaceable rules too.
        EXPECT_TRUE(contains(out, "msgid_plural \"%d files\"\n" + written)) << out;
        EXPECT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -c -o /dev/null " + shellWord(dir.file(name + "-out.po"))
                                   + " 2>/dev/null"),
                  0)
            << out;
    }

    // Two Slovak catalogs under two rules, compiled and converted together:
    // each file's forms are placed by its own rule.
    dir.write("sk2.po", std::string(poHead) + "\"Language: sk\\n\"\n\"Plural-Forms: nplurals=3; plural=((n==1) ? 0 "
                                              ": (n>=2 && n<=4) ? 1 : 2);\\n\"\n\nmsgid \"%d dog\"\n"
                                              "msgid_plural \"%d dogs\"\nmsgstr[0] \"pes\"\nmsgstr[1] \"psy\"\n"
                                              "msgstr[2] \"ps\xc3\xadv\"\n");
    // The expected lists come from each file compiled alone. The rules disagree on the numbering:
    // for n = 1 the dogs use form 0 and the files form 1, so applying one file's rule to both
    // would make one of the lists differ.
    const std::vector<std::string> dogs = gettextLookups(dir, "sk2.po", "%d dog", "%d dogs");
    const std::vector<std::string> files = gettextLookups(dir, "sk.po", "%d file", "%d files");
    const toolrun::Result both
        = toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "sk.po", "sk2.po", "-zvm", "both.zvm" }, dir.path);
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out, "");
    // The inputs are named in the opposite order to the compile above, so the result cannot depend
    // on which file's header is read first.
    const toolrun::Result merged = tsconvert(dir, { "sk2.po", "sk.po", "-o", "both.ts" });
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.err, "");
    ASSERT_EQ(toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "both.ts", "-zvm", "both-ts.zvm" }, dir.path).status, 0);
    for (const char *zvm : { "both.zvm", "both-ts.zvm" }) {
        EXPECT_EQ(zvmLookups(dir, dir.file(zvm), "%d dog"), dogs) << zvm;
        EXPECT_EQ(zvmLookups(dir, dir.file(zvm), "%d file"), files) << zvm;
    }

    // The Slovak catalog as the text shows it, and the Kazakh one: one form
    // for every count, no second form made up.
    const toolrun::Result sk = toolrun::run(TSCOMPILE_PROGRAM, { "-silent", "sk.po" }, dir.path);
    ASSERT_EQ(sk.status, 0);
    const std::vector<std::string> skLookups = zvmLookups(dir, dir.file("sk.zvm"), "%d file");
    // The counts 1, 3 and 5 stand for the three branches of the file's rule, which sends them to
    // forms 1, 2 and 0. These fixed texts hold without relying on gettext for the expected values.
    EXPECT_EQ(skLookups[1], "sk s\xc3\xba" "bor 1");
    EXPECT_EQ(skLookups[3], "sk s\xc3\xba" "bor 2");
    EXPECT_EQ(skLookups[5], "sk s\xc3\xba" "bor 0");
    const std::string kk = dir.read("kk-out.po");
    EXPECT_FALSE(contains(kk, "msgstr[1]")) << kk;
    EXPECT_EQ(zvmLookups(dir, dir.file("kk.zvm"), "%d file")[5], "kk s\xc3\xba" "bor 0");
#else
    GTEST_SKIP() << "msgfmt is not installed";
#endif
}

// The warning about forms that cannot be placed is about the catalog read:
// it names that file and the line of the message's msgid, whatever the
// output is and wherever the file stands among the inputs.
TEST(TsConvertProgram, UnplaceablePluralFormsNameTheirInput)
{
    ScratchDir dir;
    const std::string head = std::string(poHead) + "\"Language: sk\\n\"\n";
    // Four forms where the table's Slovak rule has three: 2 and 3 share one.
    dir.write("skbad.po", head + "\"Plural-Forms: nplurals=4; plural=(n==1) ? 0 : (n==2) ? 1 : (n>=3 && n<=4) ? 2 : 3;\\n\"\n"
                                 "\nmsgid \"Close\"\nmsgstr \"Zu\"\n\n#: main.cpp:7\nmsgid \"%d file\"\n"
                                 "msgid_plural \"%d files\"\nmsgstr[0] \"a\"\nmsgstr[1] \"b\"\nmsgstr[2] \"c\"\n"
                                 "msgstr[3] \"d\"\n");
    dir.write("skok.po", head + "\"Plural-Forms: nplurals=3; plural=((n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2);\\n\"\n"
                                "\nmsgid \"%d dog\"\nmsgid_plural \"%d dogs\"\nmsgstr[0] \"pes\"\nmsgstr[1] \"psy\"\n"
                                "msgstr[2] \"ps\xc3\xadv\"\n");
    const std::string warning = "skbad.po:13: Warning: the plural forms of message '//%d file' cannot all be placed";
    const struct
    {
        const char *program;
        std::vector<std::string> args;
        // Serves two checks: the name must not turn up in the messages, and the file must have
        // been written despite the warning.
        const char *output;
    } runs[] = {
        { TSCOMPILE_PROGRAM, { "-silent", "skbad.po" }, "skbad.zvm" },
        { TSCOMPILE_PROGRAM, { "-silent", "skok.po", "skbad.po", "-zvm", "shared.zvm" }, "shared.zvm" },
        { TSCOMPILE_PROGRAM, { "-silent", "skbad.po", "skok.po", "-zvm", "shared2.zvm" }, "shared2.zvm" },
        { TSCONVERT_PROGRAM, { "skbad.po", "-o", "skbad.ts" }, "skbad.ts" },
        { TSCONVERT_PROGRAM, { "skbad.po", "-o", "skbad.xlf" }, "skbad.xlf" },
        { TSCONVERT_PROGRAM, { "skbad.po", "-o", "converted.zvm" }, "converted.zvm" },
        { TSCONVERT_PROGRAM, { "skok.po", "skbad.po", "-o", "both.ts" }, "both.ts" },
        { TSCONVERT_PROGRAM, { "skbad.po", "skok.po", "-o", "both2.ts" }, "both2.ts" },
    };
    for (const auto &run : runs) {
        const toolrun::Result result = toolrun::run(run.program, run.args, dir.path);
        EXPECT_EQ(result.status, 0) << run.output << result.err;
        // tscompile warns on standard output and tsconvert on standard error. Joining the two lets
        // one table cover both programs.
        const std::string said = result.out + result.err;
        EXPECT_TRUE(contains(said, warning + " by the forms of its language")) << run.output << "\n" << said;
        EXPECT_FALSE(contains(said, run.output)) << run.output << "\n" << said;
        EXPECT_FALSE(dir.read(run.output).empty()) << run.output;
    }
    // Read from standard input, the file is called so.
    toolrun::Options fromStdin;
    fromStdin.stdinFile = dir.file("skbad.po");
    // Standard input has no extension to tell the format by, so -if names it. The line number in
    // the warning stays 13, as only the name of the source changes.
    const toolrun::Result piped = tsconvert(dir, { "-if", "po", "-i", "-", "-o", "piped.ts" }, fromStdin);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(contains(piped.err, "stdin:13: Warning: the plural forms of message '//%d file'")) << piped.err;
}

// A plural whose forms are not all translated is not finished: a form
// left empty gives the source text at run time, not an empty text, and a
// message without its first form is left out, as msgfmt leaves it out.
TEST(TsConvertProgram, PartialPluralIsUnfinished)
{
#ifdef VELA_MSGFMT
    ScratchDir dir;
    // The counts 1, 2, and 3 or 4, taken modulo 100, have forms 0, 1 and 2; the rest have form 3.
    // Message "a" has only its last form and "b" lacks form 1, so the gaps fall on different
    // counts.
    const std::string rule = "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);";
    dir.write("sl.po", std::string(poHead) + "\"Language: sl\\n\"\n\"Plural-Forms: " + rule
                           + "\\n\"\n\nmsgid \"Close\"\nmsgstr \"Zapri\"\n\n"
                             "msgid \"%d a\"\nmsgid_plural \"%d as\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\nmsgstr[2] \"\"\n"
                             "msgstr[3] \"a3\"\n\n"
                             "msgid \"%d b\"\nmsgid_plural \"%d bs\"\nmsgstr[0] \"b0\"\nmsgstr[1] \"\"\n"
                             "msgstr[2] \"b2\"\nmsgstr[3] \"b3\"\n");
    // Run without -silent, as the totals are what is checked. Close is finished, "b" is generated
    // but unfinished, and "a" is ignored because its first form is empty: two generated, one
    // ignored.
    const toolrun::Result compiled = toolrun::run(TSCOMPILE_PROGRAM, { "sl.po" }, dir.path);
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_TRUE(contains(compiled.out, "    Generated 2 translation(s) (1 finished and 1 unfinished)\n"
                                       "    Ignored 1 untranslated source text(s)\n"))
        << compiled.out;
    const std::vector<std::string> a = gettextLookups(dir, "sl.po", "%d a", "%d as");
    ASSERT_EQ(a.size(), 201u) << a.front();
    EXPECT_EQ(zvmLookups(dir, dir.file("sl.zvm"), "%d a"), a);
    const std::vector<std::string> b = gettextLookups(dir, "sl.po", "%d b", "%d bs");
    const std::vector<std::string> found = zvmLookups(dir, dir.file("sl.zvm"), "%d b");
    ASSERT_EQ(found.size(), b.size());
    // Form 1 of "b" is empty and belongs to the counts 2 and 102. There msgfmt's catalog gives an
    // empty text, while the compact one has to fall back to the source text. All other counts must
    // agree with gettext.
    for (int n = 0; n <= 200; ++n)
        EXPECT_EQ(found[size_t(n)], n % 100 == 2 ? "(fallback)" : b[size_t(n)]) << "n=" << n;
#else
    GTEST_SKIP() << "msgfmt is not installed";
#endif
}

// A context's comment entry comes back from PO as the context comment it
// is, not as a second header: TS, PO, TS keeps it.
TEST(TsConvertProgram, ContextCommentsThroughPo)
{
    ScratchDir dir;
    // In PO an entry with an empty msgid is the header, and a context comment is a message with an
    // empty source, so the two could be confused on the way back. The text is laid out as
    // tsconvert writes it, which lets the round trip be compared byte for byte.
    const std::string ts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
                           "<context>\n    <name>Dlg</name>\n    <message>\n"
                           "        <location filename=\"trctx.cpp\" line=\"1\"/>\n        <source></source>\n"
                           "        <comment>The dialog that asks for a name</comment>\n"
                           "        <translation></translation>\n    </message>\n    <message>\n"
                           "        <location filename=\"trctx.cpp\" line=\"3\"/>\n        <source>Name</source>\n"
                           "        <translation>Name</translation>\n    </message>\n</context>\n</TS>\n";
    dir.write("in.ts", ts);
    ASSERT_EQ(tsconvert(dir, { "in.ts", "-o", "mid.po" }).status, 0);
    const toolrun::Result back = tsconvert(dir, { "mid.po", "-o", "back.ts" });
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(dir.read("back.ts"), ts);
    // Converting the PO to PO takes the context comment through the reader and writer once more; a
    // comment mistaken for a header would change the file.
    ASSERT_EQ(tsconvert(dir, { "mid.po", "-o", "again.po" }).status, 0);
    EXPECT_EQ(dir.read("again.po"), dir.read("mid.po"));
#ifdef VELA_MSGFMT
    EXPECT_EQ(toolrun::runTool(std::string(VELA_MSGFMT) + " -c -o /dev/null " + shellWord(dir.file("mid.po"))
                               + " 2>/dev/null"),
              0)
        << dir.read("mid.po");
#endif
}

// A carriage return goes into XLIFF as a character reference, so that the
// text comes back with it.
TEST(TsConvertProgram, XliffKeepsCarriageReturns)
{
    // XML parsers turn a literal carriage return and line feed into a line feed alone. Only the
    // character reference keeps the first of the two, so the XLIFF text is checked as well as the
    // way back.
    ScratchDir dir;
    dir.write("cr.po", std::string(poHead) + "\"Language: de\\n\"\n\nmsgid \"line\\r\\n\"\nmsgstr \"Zeile\\r\\n\"\n\n"
                                             "msgid \"a\\rb\"\nmsgstr \"c\\rd\"\n");
    ASSERT_EQ(tsconvert(dir, { "cr.po", "-o", "cr.xlf" }).status, 0);
    const std::string xliff = dir.read("cr.xlf");
    EXPECT_TRUE(contains(xliff, ">line&#xD;\n</source>")) << xliff;
    EXPECT_TRUE(contains(xliff, ">Zeile&#xD;\n</target>")) << xliff;
    const toolrun::Result back = tsconvert(dir, { "cr.xlf", "-o", "back.po" });
    ASSERT_EQ(back.status, 0) << back.err;
    const std::string po = dir.read("back.po");
    // A text that ends in a line feed is written with an empty first string and its content on the
    // next line, while "a\rb", having no line feed, stays on the msgid line. A carriage return
    // alone does not split the text.
    EXPECT_TRUE(contains(po, "msgid \"\"\n\"line\\r\\n\"\n")) << po;
    EXPECT_TRUE(contains(po, "msgstr \"\"\n\"Zeile\\r\\n\"\n")) << po;
    EXPECT_TRUE(contains(po, "msgid \"a\\rb\"\nmsgstr \"c\\rd\"\n")) << po;
#ifdef VELA_XMLLINT
    EXPECT_EQ(toolrun::runTool(std::string(VELA_XMLLINT) + " --noout " + shellWord(dir.file("cr.xlf"))), 0);
#endif
}

} // namespace
