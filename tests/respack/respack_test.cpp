// respack end to end: the built program on fixtures, its C++ output compiled
// by g++ with the independent decoder, its bundles read by the decoder, and
// the payloads checked by the zstd and python3 programs.
#include "respacktestsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::string exampleDir = std::string(VELA_TEST_DATA_DIR) + "/respack/example";
const std::string goldenDir = std::string(VELA_TEST_DATA_DIR) + "/respack/golden";

// What parseDecoder keeps of the decoder's text. The flags stand apart because they change with
// the compression options, while the rest must be the same however the payload is stored. A set
// drops order and repeats, so a test that counts duplicate entries has to look at the raw text.
struct Decoded
{
    std::set<std::string> lines; // path, language, country, time, SHA-1 (flags left out)
    // Keyed like ":/example/hello.txt@42". Two entries with the same path and language share a
    // key, and the later one wins.
    std::map<std::string, int> flags; // per path and language
};

// Turns the decoder's tab-separated text into a Decoded. Lines that are not resource records, such
// as the "bundle" header or "registrations", are passed over; so is a record without exactly six
// fields, which then shows up as missing when the sets are compared.
Decoded parseDecoder(const std::string &out)
{
    Decoded d;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // With position 0, rfind looks at the start of the line alone, so this is a prefix test.
        if (line.rfind(":/", 0) != 0)
            continue;
        std::vector<std::string> f;
        std::string field;
        std::istringstream fields(line);
        // Splits on tabs after the text was split on line feeds, so a resource path holding either
        // character does not come through whole. AwkwardNamesCompileAndDecode searches the raw
        // output for that reason.
        while (std::getline(fields, field, '\t'))
            f.push_back(field);
        if (f.size() != 6)
            continue;
        // Fields are path, language, country, flags, time and SHA-1. ":/a.txt", "1", "0", "4",
        // "0", "ab" gives the line without its "4", and flags[":/a.txt@1"] becomes 4.
        d.lines.insert(f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[4] + "\t" + f[5]);
        // stoi throws on flags that are not a number, which ends the test as a failure.
        d.flags[f[0] + "@" + f[1]] = std::stoi(f[3]);
    }
    return d;
}

// What the example collection must decode to.
std::set<std::string> exampleExpected(const std::string &time)
{
    // The hash is taken from the fixture at run time, so editing an example file needs no change
    // here; adding or renaming an entry does. The country is 0 in each line.
    auto line = [&](const std::string &path, const std::string &lang, const std::string &file) {
        return path + "\t" + lang + "\t0\t" + time + "\t" + sha1Hex(readFile(exampleDir + "/" + file));
    };
    // docs/lines.txt and text/lines.txt carry the contents of one file, and hello.txt appears
    // under two languages with different files, so mixing up path, language or contents changes
    // the set.
    return {
        line(":/example/hello.txt", "1", "hello.txt"),
        line(":/example/docs/lines.txt", "1", "text/lines.txt"),
        line(":/example/text/lines.txt", "1", "text/lines.txt"),
        line(":/example/text/notes.txt", "1", "text/notes.txt"),
        line(":/example/hello.txt", "42", "de/hello.txt"),
    };
}

// Builds the generated source together with the decoder into one program and runs it. A failed
// build returns the compiler's result in place of the program's, so callers test the status once
// and print both streams.
RunResult compileAndRun(const ScratchDir &dir, const std::string &source, bool withNamespace)
{
    // -Wall with -Werror makes a mere warning in the generated code fail the test, for instance a
    // // comment that a trailing backslash carries on to the next line.
    std::vector<std::string> gxx{ "g++", "-std=c++17", "-Wall", "-Werror" };
    // The macro is given on the one command line that compiles both sources, so the generated code
    // and the decoder agree on the namespace.
    if (withNamespace)
        gxx.push_back("-DVELA_NAMESPACE=ns");
    // The libraries come after the sources because the linker may resolve symbols from left to
    // right and drop a library that nothing has asked for yet.
    gxx.insert(gxx.end(), { source, RESPACK_DECODER_SOURCE, "-lz", "-lzstd", "-o", dir / "prog" });
    const RunResult built = runProgram(gxx, dir.path);
    if (built.status != 0)
        return built;
    return runProgram({ dir / "prog" }, dir.path);
}

// ---- driver ----

struct DriverCase
{
    std::vector<std::string> args;
    int status;
    const char *stderrText; // contained in standard error; empty: anything
    // Must not appear in standard error; empty: not checked.
    const char *notInStderr;
};

// Runs the program once per row in a directory that holds a valid collection, so a failing row
// fails because of its options or a file it names, not because of the collection.
TEST(RespackDriver, OptionsAndChecks)
{
    // Most texts start at the colon, which leaves the program name before it unchecked. The
    // versions 0 and 4 lie just outside the range 1 to 3; 257 is 0x101, which cut to eight bits
    // would be 1 and pass, so that row fails if the number is narrowed before the check.
    const DriverCase cases[] = {
        { {}, 1, ": No input files specified.\n", "" },
        { { "-format-version", "0", "ok.zvrc" }, 1, ": Unsupported format version specified\n", "" },
        { { "-format-version", "4", "ok.zvrc" }, 1, ": Unsupported format version specified\n", "" },
        { { "-format-version", "257", "ok.zvrc" }, 1, ": Unsupported format version specified\n", "" },
        { { "-format-version", "x", "ok.zvrc" }, 1, ": Invalid format version specified\n", "" },
        { { "-compress-algo", "zstd", "-format-version", "2", "ok.zvrc" }, 1,
          ": Zstandard compression requires format version 3 or higher\n", "" },
        { { "--compress-algo", "ZSTD", "ok.zvrc" }, 1, ": Unknown compression algorithm 'ZSTD'\n", "" },
        { { "-compress-algo", "zlib", "-compress", "0", "ok.zvrc" }, 1, ": invalid compression level '0'\n", "" },
        { { "-no-compress", "-compress", "5", "ok.zvrc" }, 0, "", "" },
        // After an earlier message the level is not even read.
        { { "-compress-algo", "bad!", "-compress", "x", "ok.zvrc" }, 1, "Unknown compression algorithm 'bad!'",
          "invalid compression level" },
        { { "-root", "a", "ok.zvrc" }, 1, ": Root must start with a /\n", "" },
        { { "-root", "", "ok.zvrc" }, 1, ": Root must start with a /\n", "" },
        { { "-root", "/", "ok.zvrc" }, 0, "", "" },
        { { "-g", "cobol", "ok.zvrc" }, 1, ": Invalid generator: cobol\n", "" },
        { { "-pass", "3", "ok.zvrc" }, 1, ": Pass number must be 1 or 2\n", "" },
        { { "-threshold", "abc", "ok.zvrc" }, 0, "", "" },
        // Only the last message is reported.
        { { "-format-version", "x", "-root", "a", "ok.zvrc" }, 1, ": Root must start with a /\n",
          "Invalid format version" },
        // The existence check comes first.
        { { "-root", "a", "missing.zvrc" }, 1, "File does not exist 'missing.zvrc'", "Root must" },
        { { "--binary", "-g", "cpp", "ok.zvrc" }, 0, "", "" },
        { { "-verbose", "ok.zvrc" }, 0, "Vela resource compiler\nProcessing 1 files [listMode=0]\n", "" },
        { { "-o", "no/such/dir/out.cpp", "ok.zvrc" }, 1, "Unable to open no/such/dir/out.cpp for writing: ", "" },
        { { "-t", "missing.o", "ok.zvrc" }, 1, "Unable to open temporary file missing.o for reading: ", "" },
    };
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    writeFile(dir / "ok.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    for (const DriverCase &c : cases) {
        std::string joined;
        for (const std::string &a : c.args)
            joined += a + " ";
        const RunResult r = runRespack(c.args, dir.path);
        EXPECT_EQ(r.status, c.status) << joined << "\n" << r.err;
        // An empty text is found at position 0, so rows with "" pass here whatever was printed.
        EXPECT_NE(r.err.find(c.stderrText), std::string::npos) << joined << "\n" << r.err;
        // The guard is needed because find("") returns 0, not npos, and the check below would fail
        // for each row that has nothing to exclude.
        if (*c.notInStderr) {
            EXPECT_EQ(r.err.find(c.notInStderr), std::string::npos) << joined << "\n" << r.err;
        }
    }
}

TEST(RespackDriver, HelpListsTheOptionsInOrder)
{
    const RunResult r = runRespack({ "-help" }, "");
    EXPECT_EQ(r.status, 0);
    // The blank after "--list" keeps that entry from matching "--list-mapping". Likewise
    // "--compress <level>" cannot match "--compress-algo <algo>".
    const char *order[] = { "-o, --output <file>", "-t, --temp <file>", "--name <name>", "--root <path>",
                            "--compress-algo <algo>", "--compress <level>", "--no-compress", "--threshold <level>",
                            "--binary", "-g, --generator <cpp|python|python2>", "--pass <number>", "--namespace",
                            "--verbose", "--list ", "--list-mapping", "-d, --depfile <file>", "--project",
                            "--format-version <number>", "inputs" };
    // Each search starts where the last match began, so an option listed too early is not found
    // and the test stops there.
    size_t at = 0;
    for (const char *o : order) {
        const size_t found = r.out.find(o, at);
        ASSERT_NE(found, std::string::npos) << o << "\n" << r.out;
        at = found;
    }
    EXPECT_NE(r.out.find("Vela Resource Compiler version 5.15.8"), std::string::npos);
    EXPECT_EQ(runRespack({ "-v" }, "").out.find("5.15.8") != std::string::npos, true);
}

// Writing to a full device is a failure, not a silent success.
TEST(RespackDriver, FailedWriteEndsWithStatusOne)
{
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    writeFile(dir / "ok.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    // Without -o the bytes go to standard output, which the last argument redirects to /dev/full.
    // Opening that device works and writing to it fails with "no space left", so the program has
    // to notice the error at the write or the flush.
    const RunResult r = runRespack({ "ok.zvrc" }, dir.path, {}, "", "/dev/full");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("RESPACK: Error: Could not write"), std::string::npos) << r.err;
}

// Outputs that cannot seek take the output without a word about seeking.
TEST(RespackDriver, OutputsThatCannotSeekWarnNothing)
{
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    writeFile(dir / "ok.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    // One round writes a bundle, the other C++ source.
    for (const char *format : { "-binary", "-verbose" }) {
        const RunResult r = runRespack({ format, "-o", "/dev/null", "ok.zvrc" }, dir.path);
        EXPECT_EQ(r.status, 0) << r.err;
        // The text is searched for "seek" instead of being compared with "", because -verbose
        // prints its progress on standard error even when the run succeeds.
        EXPECT_EQ(r.err.find("seek"), std::string::npos) << format << "\n" << r.err;
    }

    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // O_NONBLOCK lets this open return without a writer; a blocking open would wait here for good,
    // since the program starts later. With the reader in place the program's own open does not
    // block either. Nobody reads until the run is over, so the bundle has to fit into the pipe's
    // buffer.
    const int reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(reader, -1);
    const RunResult fifo = runRespack({ "-binary", "-o", "fifo", "ok.zvrc" }, dir.path);
    EXPECT_EQ(fifo.status, 0) << fifo.err;
    EXPECT_EQ(fifo.err, "");
    char head[4] = {};
    // The written bytes stay in the FIFO after the program has gone, as long as this descriptor is
    // open.
    EXPECT_EQ(read(reader, head, 4), 4);
    EXPECT_EQ(std::string(head, 4), "zres");
    close(reader);

    // The shell takes the argument after the script as $0, so the program's path needs no quoting
    // inside the script. The pipeline's status is that of cat; the program's own success shows in
    // the empty error text and the "zres" at the start.
    const RunResult piped = runProgram({ "/bin/sh", "-c", "\"$0\" -binary -o /dev/stdout ok.zvrc | cat", RESPACK_PROGRAM },
                                       dir.path, { { "LC_ALL", "C.UTF-8" } });
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out.substr(0, 4), "zres");
}

// A failed run removes only the regular output it made itself: a file that
// was there before, a link and the file it leads to, a device or a FIFO is
// never removed.
TEST(RespackDriver, FailedRunsRemoveOnlyRegularOutputs)
{
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    writeFile(dir / "ok.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The reader stays open through the loop. Without it the program's open of the FIFO for
    // writing would block, and so hang the test.
    const int reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(reader, -1);
    ASSERT_EQ(symlink("/dev/null", (dir / "null-link").c_str()), 0);
    ASSERT_EQ(symlink("fifo", (dir / "fifo-link").c_str()), 0);
    // Names in kept must still be there after the run, those in removed must be gone. A link and
    // its target are listed separately, since either could be removed without the other.
    struct Case { const char *output; std::vector<const char *> kept, removed; };
    const Case cases[] = {
        { "new.cpp", {}, { "new.cpp" } },
        { "out.cpp", { "out.cpp" }, {} },
        { "file-link", { "file-link", "target.cpp" }, {} },
        { "fifo", { "fifo" }, {} },
        { "fifo-link", { "fifo-link", "fifo" }, {} },
        { "null-link", { "null-link" }, {} },
    };
    // The temporary file is missing, so the run fails after the output was opened.
    for (const Case &c : cases) {
        // Each round starts from the same state, so damage done by one case is not carried into
        // the next. The unlink fails in the first round, when there is no link yet, and its result
        // is ignored for that.
        writeFile(dir / "out.cpp", "old");
        writeFile(dir / "target.cpp", "old");
        unlink((dir / "file-link").c_str());
        ASSERT_EQ(symlink("target.cpp", (dir / "file-link").c_str()), 0);
        // gone.o does not exist, which gives a failure that has nothing to do with the output
        // itself.
        const RunResult r = runRespack({ "-t", "gone.o", "-o", c.output, "ok.zvrc" }, dir.path);
        EXPECT_EQ(r.status, 1) << c.output;
        EXPECT_NE(r.err.find("Unable to open temporary file gone.o for reading: "), std::string::npos) << r.err;
        for (const char *kept : c.kept) {
            struct stat st;
            // lstat looks at the link, not at what it leads to, so a link with its target gone
            // still counts as kept; the target has its own entry.
            EXPECT_EQ(lstat((dir / kept).c_str(), &st), 0) << c.output << ": " << kept;
        }
        for (const char *removed : c.removed)
            EXPECT_FALSE(fileExists(dir / removed)) << c.output << ": " << removed;
        // Checked in each round, also when the output was another file. For out.cpp and file-link
        // it shows that a failed run leaves the old contents as well as the name: opening the
        // output must not truncate it.
        EXPECT_EQ(readFile(dir / "out.cpp"), "old") << c.output;
        EXPECT_EQ(readFile(dir / "target.cpp"), "old") << c.output;
    }
    close(reader);
}

// A device whose writes fail reports the failure and stays; so does a link
// to it. The node is made here, where the system lets us.
TEST(RespackDriver, FailingDeviceIsNeverRemoved)
{
    ScratchDir dir;
    // Character device 1:7 is the number Linux gives /dev/full. Making a private node means that a
    // wrong removal hits the scratch directory and not the system's device. mknod needs a
    // privilege that ordinary users and many containers lack, hence the skip.
    if (mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "mknod refused: " << strerror(errno);
    writeFile(dir / "a.txt", "hello");
    writeFile(dir / "ok.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    ASSERT_EQ(symlink("full", (dir / "full-link").c_str()), 0);
    for (const char *output : { "full", "full-link" }) {
        for (const char *format : { "-binary", "-verbose" }) {
            const RunResult r = runRespack({ format, "-o", output, "ok.zvrc" }, dir.path);
            EXPECT_EQ(r.status, 1) << output << " " << format;
            EXPECT_NE(r.err.find("RESPACK: Error: Could not write "), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("seek"), std::string::npos) << r.err;
            struct stat st;
            // The first call shows that the name given to -o still exists, link or not. The second
            // overwrites st with the node itself, and the mode check then shows that no regular
            // file has taken its place.
            ASSERT_EQ(lstat((dir / output).c_str(), &st), 0) << output << " " << format;
            ASSERT_EQ(stat((dir / "full").c_str(), &st), 0) << output << " " << format;
            EXPECT_TRUE(S_ISCHR(st.st_mode));
        }
    }
}

// A named output is replaced whole: the old contents stay until the new ones
// are complete, and a failed run removes the file as the driver always did.
TEST(RespackDriver, NamedOutputIsReplaced)
{
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    writeFile(dir / "ok.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    // Far longer than the new bundle, so old bytes left behind the new ones would push the size
    // over the limit of 200 checked below.
    writeFile(dir / "out.bundle", std::string(100000, 'x'));
    ASSERT_EQ(runRespack({ "-binary", "-o", "out.bundle", "ok.zvrc" }, dir.path).status, 0);
    const std::string bundle = readFile(dir / "out.bundle");
    EXPECT_EQ(bundle.substr(0, 4), "zres");
    EXPECT_LT(bundle.size(), 200u);
}

// ---- collections ----

struct CollectionCase
{
    // The text written to c.zvrc, whose name the messages quote.
    const char *collection;
    int status;
    const char *stderrText;
};

// Feeds the program one collection per row, malformed, questionable or valid, and checks the
// status and a part of standard error. Warnings go with status 0, errors with status 1.
TEST(RespackCollections, Messages)
{
    const CollectionCase cases[] = {
        { "", 1, "RESPACK Parse Error: 'c.zvrc' Line: 1 Column: 0 [Premature end of document.]\n" },
        { "<RESPACK><RESPACK/></RESPACK>", 1, "[expected <RESPACK> tag]\n" },
        { "<RESPACK><file>a.txt</file></RESPACK>", 1, "[unexpected <FILE> tag]\n" },
        { "<zvresource/>", 1, "[unexpected <RESOURCE> tag]\n" },
        { "<RESPACK><zvresource>text</zvresource></RESPACK>", 1, "[unexpected text]\n" },
        { "<RESPACK><x/></RESPACK>", 1, "[unexpected tag: x]\n" },
        { "<RESPACK><zvresource><file compression-algorithm='ZSTD' compress='5'>a.txt</file></zvresource></RESPACK>",
          1, "[Unknown compression algorithm 'ZSTD']\n" },
        { "<RESPACK><zvresource><file compress='10'>a.txt</file></zvresource></RESPACK>", 1,
          "[invalid compression level '10']\n" },
        { "<RESPACK><zvresource><file>nope.txt</file></zvresource></RESPACK>", 1,
          "RESPACK: Error in 'c.zvrc': Cannot find file 'nope.txt'\n" },
        { "<RESPACK><zvresource><file>/dev/null</file></zvresource></RESPACK>", 1,
          "RESPACK: Error in 'c.zvrc': Entry '/dev/null' is neither a file nor a directory\n" },
        { "<RESPACK/>", 0, "RESPACK: Warning: No resources in 'c.zvrc'.\n" },
        // An empty path goes on as the collection's own directory.
        { "<RESPACK><zvresource><file><![CDATA[]]></file></zvresource></RESPACK>", 0,
          "RESPACK: Warning: Null node in XML of 'c.zvrc'\n" },
        { "<!DOCTYPE RESPACK><!-- c --><?pi x?><RESPACK>\n <zvresource prefix='p'>\n  <file>a.txt</file>\n"
          " </zvresource>\n</RESPACK>",
          0, "" },
        { "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK><RESPACK/>", 1, "RESPACK Parse Error: 'c.zvrc' Line: 1" },
    };
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    for (const CollectionCase &c : cases) {
        writeFile(dir / "c.zvrc", c.collection);
        const RunResult r = runRespack({ "c.zvrc" }, dir.path);
        EXPECT_EQ(r.status, c.status) << c.collection << "\n" << r.err;
        EXPECT_NE(r.err.find(c.stderrText), std::string::npos) << c.collection << "\n" << r.err;
    }
}

TEST(RespackCollections, EmptyCollectionGivesAnEmptyBundle)
{
    ScratchDir dir;
    writeFile(dir / "c.zvrc", "<RESPACK/>");
    ASSERT_EQ(runRespack({ "-binary", "-o", "out.bundle", "c.zvrc" }, dir.path).status, 0);
    const RunResult d = runProgram({ RESPACK_DECODER, dir / "out.bundle" }, dir.path);
    EXPECT_EQ(d.status, 0) << d.err;
    // Version 3, flags 0 and no resource line after it.
    EXPECT_EQ(d.out, "bundle\t3\t0\n");
    // The exact size, 46 bytes, shows that nothing is written for payloads or names that are not
    // there.
    EXPECT_EQ(readFile(dir / "out.bundle").size(), 24u + 22u);
}

TEST(RespackCollections, StandardInputResolvesAgainstTheCurrentDirectory)
{
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    writeFile(dir / "in.zvrc", "<RESPACK><zvresource><file>a.txt</file><file>b.txt</file></zvresource></RESPACK>");
    // The first run lists a file that exists and one that does not. The error names b.txt, so
    // a.txt was found, and it gives "(stdin)" where a file name would stand.
    const RunResult r = runRespack({ "-" }, dir.path, {}, dir / "in.zvrc");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("RESPACK: Error in '(stdin)': Cannot find file 'b.txt'\n"), std::string::npos) << r.err;
    writeFile(dir / "in.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    const RunResult ok = runRespack({ "-binary", "-o", "out.bundle", "-" }, dir.path, {}, dir / "in.zvrc");
    EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST(RespackCollections, DuplicateAliasWarnsOncePerInputFile)
{
    ScratchDir dir;
    writeFile(dir / "a.txt", "hello");
    // The alias is repeated inside this file, which gives one warning. two.zvrc lists it once,
    // under another language, and still warns because the alias is known from the first file: two
    // warnings in all, one for each input.
    writeFile(dir / "one.zvrc", "<RESPACK><zvresource><file>a.txt</file><file>a.txt</file></zvresource></RESPACK>");
    writeFile(dir / "two.zvrc", "<RESPACK><zvresource lang='de'><file>a.txt</file></zvresource></RESPACK>");
    const RunResult r = runRespack({ "-binary", "-o", "out.bundle", "one.zvrc", "two.zvrc" }, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countOf(r.err, "potential duplicate alias detected: 'a.txt'"), 2) << r.err;
    EXPECT_NE(r.err.find("one.zvrc: Warning: potential duplicate alias detected: 'a.txt'"), std::string::npos);
    EXPECT_NE(r.err.find("two.zvrc: Warning: potential duplicate alias detected: 'a.txt'"), std::string::npos);
    // Both stay in the output, and the German one beside them.
    const RunResult d = runProgram({ RESPACK_DECODER, dir / "out.bundle" }, dir.path);
    // Counted in the raw text, two entries from one.zvrc and one from two.zvrc. parseDecoder would
    // fold the first two into one line, as they are identical.
    EXPECT_EQ(countOf(d.out, ":/a.txt\t"), 3) << d.out;
}

// A listed directory is walked in sorted order and flattened; a link that
// leads back up does not make the walk endless.
TEST(RespackCollections, ListedDirectoryWithLinkLoop)
{
    ScratchDir dir;
    writeFile(dir / "dir/b.txt", "b");
    writeFile(dir / "dir/sub/a.txt", "a");
    // A relative target is resolved from the directory that holds the link, so ".." in dir/sub is
    // dir, and following it would lead to sub and the loop again.
    ASSERT_EQ(symlink("..", (dir / "dir/sub/loop").c_str()), 0);
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource prefix='/r'><file>dir</file></zvresource></RESPACK>");
    const RunResult r = runRespack({ "-binary", "-o", "out.bundle", "c.zvrc" }, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult d = runProgram({ RESPACK_DECODER, dir / "out.bundle" }, dir.path);
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_NE(d.out.find(":/r/dir/b.txt\t"), std::string::npos) << d.out;
    // The file lies in dir/sub, but its resource path has no "sub": files found deeper are put
    // directly under the listed directory's name. Two files of the same name in different
    // subdirectories would therefore meet at one path.
    EXPECT_NE(d.out.find(":/r/dir/a.txt\t"), std::string::npos) << d.out;
}

// A listed directory's file whose name the UTF-8 locale cannot carry is
// left out with a warning naming it in escapes; the rest is packed.
TEST(RespackCollections, ListedDirectoryNameNotInTheLocalEncoding)
{
    ScratchDir dir;
    writeFile(dir / "dir/ok.txt", "ok");
    // The byte 0xE9 starts a three-byte sequence in UTF-8, and the "." after it cannot continue
    // one, so the name is not valid UTF-8.
    writeFile(dir / "dir/caf\xe9.txt", "latin-1 name");
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>dir</file></zvresource></RESPACK>");
    const RunResult r = runRespack({ "-binary", "-o", "out.bundle", "c.zvrc" }, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    // The doubled backslash makes the expected text hold the four characters \xe9, not the raw
    // byte.
    EXPECT_NE(r.err.find("RESPACK: Warning: 'c.zvrc': './dir/caf\\xe9.txt' is left out: its name is not valid in "
                         "the local encoding\n"),
              std::string::npos)
        << r.err;
    const RunResult d = runProgram({ RESPACK_DECODER, dir / "out.bundle" }, dir.path);
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_NE(d.out.find(":/dir/ok.txt\t"), std::string::npos) << d.out;
}

// Files beyond the 32-bit records, or beyond what a byte array holds, end
// the run with status 1 instead of leaving the output silently short.
TEST(RespackCollections, FileTooBig)
{
    ScratchDir dir;
    // 4294967296 is 2^32, one more than an unsigned 32-bit field can hold. 3000000000 fits such a
    // field but is above 2147483647, the largest signed 32-bit value, so it tests the second limit
    // by itself.
    for (const long long size : { 4294967296ll, 3000000000ll }) {
        const int fd = open((dir / "big.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Sets the length without writing data. On file systems with sparse files this takes next
        // to no disk space or time.
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
        writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>big.bin</file></zvresource></RESPACK>");
        const RunResult r = runRespack({ "-binary", "-o", "out.bundle", "c.zvrc" }, dir.path);
        EXPECT_EQ(r.status, 1) << size;
        EXPECT_NE(r.err.find("File too big: " + dir.path + "/big.bin\n"), std::string::npos) << r.err;
    }
}

// A file that opens but cannot be read ends the run with status 1 and no
// output, whichever way its data takes, instead of an empty payload.
TEST(RespackCollections, UnreadableFileFailsTheRun)
{
    ScratchDir dir;
    // A process may open its own /proc/self/mem, but reading at offset 0 fails with EIO, as no
    // page is mapped there. Unlike a file without read permission, this also fails for root.
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>/proc/self/mem</file></zvresource></RESPACK>");
    const std::vector<std::vector<std::string>> ways = { { "-binary", "-no-compress" }, { "-binary" }, { "-no-compress" } };
    // Taken by value, because the output options are appended to each list. The label is built
    // before that, so its last part is still the option under test.
    for (std::vector<std::string> args : ways) {
        const std::string way = args[0] + " " + args.back();
        args.insert(args.end(), { "-o", "out", "c.zvrc" });
        const RunResult r = runRespack(args, dir.path);
        EXPECT_EQ(r.status, 1) << way;
        // The whole error text is compared, so a further message or a repeated one fails too.
        // strerror supplies the platform's wording for EIO.
        EXPECT_EQ(r.err, "Unable to read /proc/self/mem: " + std::string(strerror(EIO)) + "\nCould not write data blobs.\n")
            << way;
        // The output was opened before the read failed, and a partly written file must not stay
        // behind.
        EXPECT_FALSE(fileExists(dir / "out")) << way;
    }
}

// ---- output read back ----

struct RoundTrip
{
    const char *name;
    std::vector<std::string> args;
    bool withNamespace;
    // In the tables below: 0 stored as read, 1 zlib, 4 zstd.
    int linesFlags; // the flags of the well compressible file
    // The modification time expected in each record. Format version 1 holds none, and the decoder
    // reports 0.
    const char *time;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTrip. Without it a failure would print the struct as raw bytes, pointers included.
void PrintTo(const RoundTrip &c, std::ostream *os)
{
    *os << c.name;
}

class RespackCppRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

// Packs the example collection into C++ source, compiles it with the decoder and compares what the
// running program sees with the fixture files. Each variant has its own scratch directory, so no
// gen.cpp or prog is left over from another one.
TEST_P(RespackCppRoundTrip, CompilesAndDecodes)
{
    const RoundTrip &c = GetParam();
    ScratchDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), { "-o", dir / "gen.cpp", exampleDir + "/example.zvrc" });
    const RunResult r = runRespack(args, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult run = compileAndRun(dir, dir / "gen.cpp", c.withNamespace);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The compiled resources have to register themselves with the decoder exactly once.
    EXPECT_NE(run.out.find("registrations\t1\n"), std::string::npos);
    const Decoded d = parseDecoder(run.out);
    EXPECT_EQ(d.lines, exampleExpected(c.time));
    // at() throws if the record is missing, where operator[] would insert a 0 and let the
    // uncompressed variant pass.
    EXPECT_EQ(d.flags.at(":/example/docs/lines.txt@1"), c.linesFlags);
    // hello.txt is expected uncompressed in each variant, even where the options compress
    // lines.txt.
    EXPECT_EQ(d.flags.at(":/example/hello.txt@1"), 0);
}

// The version 1 and version 2 rows cover the older layouts. "my-res.1" has characters that no C++
// identifier may contain, so that row compiles only if the program replaces them in the names it
// generates. The last argument puts the row's name into the test name; it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Variants, RespackCppRoundTrip,
    testing::Values(RoundTrip{ "Defaults", {}, false, 1, "1700000000000" },
                    RoundTrip{ "DefaultsInNamespace", {}, true, 1, "1700000000000" },
                    RoundTrip{ "Version1InNamespace", { "-format-version", "1" }, true, 1, "0" },
                    RoundTrip{ "Version2Uncompressed", { "-format-version", "2", "-no-compress" }, false, 0,
                               "1700000000000" },
                    RoundTrip{ "ZstdNamedInNamespace", { "-compress-algo", "zstd", "-name", "my-res.1" }, true, 4,
                               "1700000000000" },
                    RoundTrip{ "BestWithoutNamespaceMacros", { "-compress-algo", "best", "-namespace" }, false, 4,
                               "1700000000000" }),
    [](const testing::TestParamInfo<RoundTrip> &info) { return std::string(info.param.name); });

TEST(RespackBundle, DecodesForEachVersionAndAlgorithm)
{
    struct Case
    {
        std::vector<std::string> args;
        // The decoder's first line: format version, then the flags of the whole bundle. Those
        // flags are 0 for versions 1 and 2 even when a payload is compressed, as the version 2 row
        // shows.
        const char *header;
        int linesFlags;
        const char *time;
    };
    const Case cases[] = {
        { {}, "bundle\t3\t1\n", 1, "1700000000000" },
        { { "-compress-algo", "zstd" }, "bundle\t3\t4\n", 4, "1700000000000" },
        { { "-format-version", "2" }, "bundle\t2\t0\n", 1, "1700000000000" },
        { { "-format-version", "1", "-no-compress" }, "bundle\t1\t0\n", 0, "0" },
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), { "-binary", "-o", dir / "out.bundle", exampleDir + "/example.zvrc" });
        ASSERT_EQ(runRespack(args, dir.path).status, 0);
        const RunResult d = runProgram({ RESPACK_DECODER, dir / "out.bundle" }, dir.path);
        ASSERT_EQ(d.status, 0) << d.err;
        // Cuts out the first line with its line feed. If there is no line feed, npos + 1 wraps to
        // 0 and the empty string fails the comparison.
        EXPECT_EQ(d.out.substr(0, d.out.find('\n') + 1), c.header);
        const Decoded decoded = parseDecoder(d.out);
        EXPECT_EQ(decoded.lines, exampleExpected(c.time)) << c.header;
        EXPECT_EQ(decoded.flags.at(":/example/docs/lines.txt@1"), c.linesFlags) << c.header;
    }
}

// A named output is streamed to its file in pieces, files stored as read
// going straight into them; it is byte for byte what standard output gets,
// built whole, and a bundle decodes to the files' bytes: files of no byte,
// one, about the size of a piece and several pieces, beside many small
// ones, under names with blanks, quotes, $, ;, backticks and non-ASCII.
TEST(RespackBundle, StreamedOutputIsTheOutputBuiltWhole)
{
    ScratchDir dir;
    const size_t piece = 1u << 20;
    unsigned seed = 5;
    auto bytes = [&seed](size_t n) { return noiseBytes(n, seed); };
    // The sizes sit around the 1 MiB piece: 1048575, 1048576 and 5242883 bytes, the last leaving a
    // remainder of 3. "text" is one repeated letter, which compresses well.
    std::map<std::string, std::string> files = {
        { "empty", "" },
        { "one byte", "x" },
        { "quote's \"double\"", bytes(piece - 1) },
        { "$HOME;`id`", bytes(piece) },
        { "gro\xc3\x9f \xe2\x82\xac.bin", bytes(5 * piece + 3) },
        { "text", std::string(3 * piece, 'a') },
    };
    // Lengths run from 0 to 299 * 37 = 11063 bytes, so many files share a piece and its borders
    // fall at varied places inside them.
    for (int i = 0; i < 300; ++i)
        files["small/" + std::to_string(i)] = bytes(size_t(i) * 37);
    std::string collection = "<RESPACK><zvresource>";
    for (const auto &[name, contents] : files) {
        writeFile(dir / ("in/" + name), contents);
        // The names go into the XML unescaped, which works because none of them holds "&" or "<";
        // a new name with one would need escaping.
        collection += "<file>in/" + name + "</file>";
    }
    writeFile(dir / "c.zvrc", collection + "</zvresource></RESPACK>");

    const std::vector<std::vector<std::string>> ways = {
        { "-binary", "-no-compress" }, { "-binary" }, { "-binary", "-compress-algo", "zstd" }, { "-no-compress" },
    };
    for (const std::vector<std::string> &way : ways) {
        std::string label;
        for (const std::string &a : way)
            label += a + " ";
        std::vector<std::string> args = way;
        args.insert(args.end(), { "-o", "named", "c.zvrc" });
        const RunResult named = runRespack(args, dir.path);
        ASSERT_EQ(named.status, 0) << label << named.err;
        args = way;
        args.push_back("c.zvrc");
        // The same options without -o; the last argument catches standard output in the file
        // "whole".
        const RunResult whole = runRespack(args, dir.path, {}, std::string(), dir / "whole");
        ASSERT_EQ(whole.status, 0) << label << whole.err;
        // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of binary
        // data on a difference.
        EXPECT_TRUE(readFile(dir / "named") == readFile(dir / "whole")) << label;
        // The C++ way ends with the comparison, as the decoder program reads bundles.
        if (way[0] != "-binary")
            continue;
        const RunResult d = runProgram({ RESPACK_DECODER, dir / "named" }, dir.path);
        ASSERT_EQ(d.status, 0) << label << d.err;
        std::set<std::string> expected;
        for (const auto &[name, contents] : files)
            expected.insert(":/in/" + name + "\t1\t0\t1700000000000\t" + sha1Hex(contents));
        // The flags are not compared, since they differ between the ways; the hashes show that the
        // contents decode to the same bytes.
        EXPECT_EQ(parseDecoder(d.out).lines, expected) << label;
    }
}

// The stored zstd frames and zlib streams are read by other programs too.
TEST(RespackBundle, PayloadsReadByOutsidePrograms)
{
    ScratchDir dir;
    const std::string lines = readFile(exampleDir + "/text/lines.txt");
    writeFile(dir / "lines.txt", lines);
    // One file is stored twice, each time with its own algorithm attribute, so both must give back
    // the same text.
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource>"
                              "<file compression-algorithm='zstd' alias='z'>lines.txt</file>"
                              "<file compression-algorithm='zlib' alias='g'>lines.txt</file>"
                              "</zvresource></RESPACK>");
    ASSERT_EQ(runRespack({ "-binary", "-o", "out.bundle", "c.zvrc" }, dir.path).status, 0);
    mkdir((dir / "dump").c_str(), 0755);
    const RunResult d = runProgram({ RESPACK_DECODER, "--dump", dir / "dump", dir / "out.bundle" }, dir.path);
    ASSERT_EQ(d.status, 0) << d.err;
    // The loop does not rely on the order in which the decoder numbers its dumps: the suffix tells
    // the kind. The counts at the end rule out two payloads of the same kind.
    int zst = 0, zlib = 0;
    for (int i = 0; i < 2; ++i) {
        const std::string base = dir / ("dump/" + std::to_string(i));
        if (fileExists(base + ".zst")) {
            const RunResult z = runProgram({ "zstd", "-d", "-c", base + ".zst" }, dir.path);
            EXPECT_EQ(z.status, 0) << z.err;
            EXPECT_EQ(z.out, lines);
            ++zst;
        } else {
            // sys.stdout.buffer passes the bytes on without encoding them. zlib.decompress accepts
            // a complete zlib stream, so a length or other data in front of it would fail.
            const RunResult p = runProgram({ "python3", "-c",
                                             "import sys, zlib; sys.stdout.buffer.write(zlib.decompress("
                                             "open(sys.argv[1], 'rb').read()))",
                                             base + ".zlib" },
                                           dir.path);
            EXPECT_EQ(p.status, 0) << p.err;
            EXPECT_EQ(p.out, lines);
            ++zlib;
        }
    }
    EXPECT_EQ(zst, 1);
    EXPECT_EQ(zlib, 1);
}

// Names and paths with a line feed or a trailing backslash must not break
// out of their comments in the C++ source.
TEST(RespackCpp, AwkwardNamesCompileAndDecode)
{
    ScratchDir dir;
    writeFile(dir / "back\\", "backslash file");
    writeFile(dir / "line\nfeed", "line feed file");
    // "&#10;" puts a line feed into the name. A literal one inside the alias attribute would be
    // turned into a blank by the XML rules.
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource>"
                              "<file>back\\</file>"
                              "<file alias='a&#10;b'>line&#10;feed</file>"
                              "<file alias='end\\'>line&#10;feed</file>"
                              "</zvresource></RESPACK>");
    const RunResult r = runRespack({ "-o", "gen.cpp", "c.zvrc" }, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string source = readFile(dir / "gen.cpp");
    // A raw line feed would end the // comment and leave "feed" behind as code.
    EXPECT_NE(source.find("  // " + dir.path + "/line\\x0afeed\n"), std::string::npos);
    // A backslash at the end of a // comment joins the next line to it, which would make that line
    // of data vanish from the source. Written as \x5c it cannot do so.
    EXPECT_NE(source.find("  // end\\x5c\n"), std::string::npos);
    const RunResult run = compileAndRun(dir, dir / "gen.cpp", false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string lf = sha1Hex("line feed file");
    EXPECT_NE(run.out.find(":/back\\\t1\t0\t0\t1700000000000\t" + sha1Hex("backslash file")), std::string::npos)
        << run.out;
    // Searched in the raw output because this path spans two lines, which parseDecoder would
    // split.
    EXPECT_NE(run.out.find(":/a\nb\t1\t0\t0\t1700000000000\t" + lf), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(":/end\\\t1\t0\t0\t1700000000000\t" + lf), std::string::npos) << run.out;
}

// ---- goldens ----

std::string golden(const std::string &name, const std::string &actual)
{
    const std::string path = goldenDir + "/" + name;
    if (std::getenv("VELA_REGENERATE_GOLDEN"))
        writeFile(path, actual);
    return readFile(path);
}

TEST(RespackGolden, CppAndBundle)
{
    ScratchDir dir;
    // Fixes the time the program records, so the output does not depend on when the fixtures were
    // checked out.
    const std::vector<std::pair<std::string, std::string>> env{ { "SOURCE_DATE_EPOCH", "1600000000" } };
    ASSERT_EQ(runRespack({ "-o", dir / "g.cpp", "golden.zvrc" }, goldenDir, env).status, 0);
    ASSERT_EQ(runRespack({ "-binary", "-o", dir / "g.bundle", "golden.zvrc" }, goldenDir, env).status, 0);
    // The placeholder goes in before the comparison, so a regenerated golden holds it too. The
    // loop ends because "@DIR@" does not contain the directory it replaces.
    std::string cpp = readFile(dir / "g.cpp");
    // The path comments hold the checkout's place.
    for (size_t at; (at = cpp.find(goldenDir)) != std::string::npos;)
        cpp.replace(at, goldenDir.size(), "@DIR@");
    EXPECT_EQ(cpp, golden("golden.cpp.txt", cpp)) << "VELA_REGENERATE_GOLDEN=1 rewrites it";
    const std::string bundle = readFile(dir / "g.bundle");
    EXPECT_EQ(bundle, golden("golden.bundle", bundle)) << "VELA_REGENERATE_GOLDEN=1 rewrites it";
}

} // namespace
