/*
 * Checks how a Catalog picks a format, loads and saves through it, and what error text it leaves
 * in ConversionOptions. The formats sit in one registry for the whole process, so what one test
 * registers is still there in the next, and the registry tests allow for that. The fixture adds
 * three line formats whose loader and saver are simple enough to foretell each byte. Tests that
 * swap a standard stream hand their work to runInChild as two steps: the first prepares the
 * stream, the second does the load or save and returns a verdict.
 */
#include "catalog.h"

#include "conversionoptions.h"
#include "dirtestutil.h"
#include "lexicontestutil.h"

#include "io/zvfileinfo.h"
#include "io/zviodevice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

using filetest::qs;
using filetest::readFile;
using filetest::writeFile;

// A line format for the tests: one message per line. A source text "fail"
// makes the saver stop halfway and report failure.
bool lineLoader(Catalog &catalog, ZvIODevice &device, ConversionOptions &)
{
    const ZvString all = ZvString::fromUtf8(device.readAll());
    // Skipping empty parts drops the piece after the last newline: "one\ntwo\n" gives two
    // messages, not three.
    for (const ZvString &line : all.split(ZvChar('\n'), Vela::SkipEmptyParts))
        catalog.append(CatalogMessage(zs("c"), line, ZvString(), ZvString(), ZvString(), -1, ZvStringList()));
    return true;
}

// Messages before "fail" are already written when it gives up: { "a", "fail", "b" } has put out
// "a\n" by then. That is what lets a test see whether partial output reaches the target.
bool lineSaver(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    for (int i = 0; i < catalog.messageCount(); ++i) {
        if (catalog.message(i).sourceText() == zs("fail")) {
            options.appendError(zs("saver gave up"));
            return false;
        }
        // The results of write() are not looked at here, so the "Cannot write" errors in the
        // full-disk tests have to come from Catalog::save().
        device.write(catalog.message(i).sourceText().toUtf8());
        device.write("\n");
    }
    return true;
}

void registerTestFormats()
{
    // SetUp() runs before each fixture test, but the registry outlives them; without this guard
    // the three formats would be registered again every time.
    static bool done = false;
    if (done)
        return;
    done = true;
    CatalogFormat lines;
    lines.extension = zs("zvlines");
    lines.description = "Test lines";
    lines.loader = lineLoader;
    lines.saver = lineSaver;
    lines.priority = 5;
    Catalog::registerFormat(lines);
    // A copy keeps the loader, description and priority, so the two variants differ from "zvlines"
    // only in the extension and the missing function.
    CatalogFormat readOnly = lines;
    readOnly.extension = zs("zvreadonly");
    readOnly.saver = nullptr;
    Catalog::registerFormat(readOnly);
    // Copied from lines and not from readOnly, whose saver is already null.
    CatalogFormat writeOnly = lines;
    writeOnly.extension = zs("zvwriteonly");
    writeOnly.loader = nullptr;
    Catalog::registerFormat(writeOnly);
}

// Keeps the registry's order, which InsertionRule depends on.
ZvStringList extensions()
{
    ZvStringList result;
    for (const CatalogFormat &format : Catalog::registeredFormats())
        result.append(format.extension);
    return result;
}

// The messages have context "c" and no translations; lineSaver writes just their source texts.
Catalog catalogOf(std::initializer_list<const char *> sources)
{
    Catalog catalog;
    for (const char *source : sources)
        catalog.append(makeMessage("c", source));
    return catalog;
}

// The test framework builds a new fixture object for each test, so options starts without errors.
// Within one test errors add up, hence the clearErrors() calls between attempts.
class CatalogFormatsTest : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the directory set-up has to be called by
        // hand, before any test makes a file.
        dirtest::TempDirTest::SetUp();
        registerTestFormats();
    }
    ConversionOptions options;
};

TEST(CatalogRegistryTest, BuiltinOrderAndDescriptions)
{
    const ZvList<CatalogFormat> formats = Catalog::registeredFormats();
    ZvStringList builtins;
    for (const CatalogFormat &format : formats) {
        // Test formats may or may not be registered yet, depending on which tests ran before. The
        // prefixes drop zvlines, zvreadonly and zvwriteonly, while zvmid is compared whole because
        // a prefix "zvm" would drop the built-in zvm too.
        if (!format.extension.startsWith(zs("zvl")) && !format.extension.startsWith(zs("zvr"))
            && !format.extension.startsWith(zs("zvw")) && format.extension != zs("zvmid"))
            builtins.append(format.extension);
    }
    EXPECT_EQ(builtins.join(ZvChar(' ')), zs("zvm pot zvph ts po xlf"));
    EXPECT_STREQ(formats.first().description, "Compiled Vela translations");
    EXPECT_EQ(formats.first().fileType, CatalogFormat::Binary);
}

TEST(CatalogRegistryTest, InsertionRule)
{
    // The priority stays at its default, and that alone decides the place checked below.
    CatalogFormat middle;
    middle.extension = zs("zvmid");
    middle.description = "middle";
    Catalog::registerFormat(middle);
    const ZvStringList list = extensions();
    // indexOf() gives -1 for an absent entry, which can never equal another index plus one, so
    // this also fails when zvmid was not registered at all.
    EXPECT_EQ(list.indexOf(zs("zvmid")), list.indexOf(zs("ts")) + 1);
    EXPECT_EQ(list.indexOf(zs("zvmid")) + 1, list.indexOf(zs("po")));
}

TEST(CatalogRegistryTest, GuessFormat)
{
    // Only "auto" looks at the file name: case does not matter (x.TS gives ts), and an unknown or
    // absent extension falls back to ts. A format given by name comes back unchanged, registered
    // or not, so rejecting "nosuch" is left to load() and save().
    const struct
    {
        const char *fileName;
        const char *format;
        const char *expected;
    } cases[] = {
        { "x.TS", "auto", "ts" },     { "x.pot", "auto", "pot" }, { "x.po", "auto", "po" },
        { "x.txt", "auto", "ts" },    { "-", "auto", "ts" },      { "x.zvm", "auto", "zvm" },
        { "x.XLF", "auto", "xlf" },   { "xts", "auto", "ts" },    { "x.ts", "po", "po" },
        { "x.ts", "nosuch", "nosuch" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(Catalog::guessFormat(zs(c.fileName), zs(c.format))), c.expected) << c.fileName;
}

TEST(ConversionOptionsTest, ErrorText)
{
    ConversionOptions options;
    EXPECT_TRUE(options.errorText().isEmpty());
    options.appendError(zs("a"));
    options.appendError(zs("b"));
    // Every error ends in a newline, the last one too, so the text can be printed as it stands.
    EXPECT_EQ(options.errorText(), zs("a\nb\n"));
    options.clearErrors();
    EXPECT_TRUE(options.errors.isEmpty());
    EXPECT_FALSE(options.verbose);
    EXPECT_EQ(options.saveMode, 0);
}

TEST_F(CatalogFormatsTest, LoadFailures)
{
    // This one message must survive all six failed loads below; the count is checked after the
    // first and after the last.
    Catalog catalog = catalogOf({ "kept" });
    EXPECT_FALSE(catalog.load(qat("missing.ts"), options, zs("auto")));
    ASSERT_EQ(options.errors.size(), 1);
    EXPECT_EQ(str(options.errors.first()), "Cannot open " + at("missing.ts") + ": No such file or directory");
    EXPECT_EQ(catalog.messageCount(), 1);
    // The source name and directory are set even though the file could not be opened.
    EXPECT_EQ(options.sourceFileName, qat("missing.ts"));
    EXPECT_EQ(str(options.sourceDirectory.absolutePath()), root);

    // The file exists, so the failure below comes from the format and not from opening.
    makeFile("x.ts", "<TS/>");
    options.clearErrors();
    EXPECT_FALSE(catalog.load(qat("x.ts"), options, zs("bogus")));
    EXPECT_EQ(str(options.errorText()), "Unknown format bogus for file " + at("x.ts") + "\n");

    // Each text is filled in one pass: a place-holder inside a name stays.
    options.clearErrors();
    EXPECT_FALSE(catalog.load(qat("mis%1ing.ts"), options, zs("auto")));
    EXPECT_EQ(str(options.errorText()), "Cannot open " + at("mis%1ing.ts") + ": No such file or directory\n");
    options.clearErrors();
    // If the format and the file name were put in one after the other, the "%2" that arrives with
    // the format could be taken for the file name's place.
    EXPECT_FALSE(catalog.load(qat("x.ts"), options, zs("bo%2gus")));
    EXPECT_EQ(str(options.errorText()), "Unknown format bo%2gus for file " + at("x.ts") + "\n");
    options.clearErrors();
    makeFile("x%1.ts", "<TS/>");
    EXPECT_FALSE(catalog.load(qat("x%1.ts"), options, zs("bogus")));
    EXPECT_EQ(str(options.errorText()), "Unknown format bogus for file " + at("x%1.ts") + "\n");

    // Here the format is known but has a null loader, which has a message of its own.
    makeFile("x.zvwriteonly", "one\n");
    options.clearErrors();
    EXPECT_FALSE(catalog.load(qat("x.zvwriteonly"), options, zs("auto")));
    EXPECT_EQ(options.errorText(), zs("No loader for format zvwriteonly found\n"));
    EXPECT_EQ(catalog.messageCount(), 1);
}

TEST_F(CatalogFormatsTest, LoadAppends)
{
    makeFile("a.zvlines", "one\ntwo\n");
    Catalog catalog = catalogOf({ "zero" });
    // A bare name works because the fixture's working directory is its temporary root; at() and
    // qat() give the full path instead.
    ASSERT_TRUE(catalog.load(qs("a.zvlines"), options, zs("auto")));
    ASSERT_EQ(catalog.messageCount(), 3);
    EXPECT_EQ(catalog.message(2).sourceText(), zs("two"));
    EXPECT_TRUE(options.errors.isEmpty());
}

TEST_F(CatalogFormatsTest, SaveWritesAndReplaces)
{
    // The old text is longer than the new "a\nb\n", so any tail left from it would show up in the
    // comparison.
    makeFile("out.zvlines", "old contents that are longer\n");
    ASSERT_TRUE(catalogOf({ "a", "b" }).save(qs("out.zvlines"), options, zs("auto")));
    EXPECT_EQ(readFile(at("out.zvlines")), "a\nb\n");
    EXPECT_EQ(str(options.targetDirectory.absolutePath()), root);
    // The named format wins over the extension; with "auto", new.txt would be saved as ts.
    ASSERT_TRUE(catalogOf({ "c" }).save(qat("new.txt"), options, zs("zvlines")));
    EXPECT_EQ(readFile(at("new.txt")), "c\n");
}

TEST_F(CatalogFormatsTest, SaveFailuresKeepTheTarget)
{
    const std::string old = "old\n";
    const struct
    {
        const char *name;
        const char *format;
        const char *error;
    } cases[] = {
        { "t.zvreadonly", "auto", "Cannot save zvreadonly files" },
        { "t.zvlines", "bogus", "Unknown format bogus for file t.zvlines" },
        { "t%1.zvlines", "bo%2gus", "Unknown format bo%2gus for file t%1.zvlines" },
    };
    for (const auto &c : cases) {
        makeFile(c.name, old);
        // Fresh options for each case, so the list must hold exactly the one expected error.
        ConversionOptions opts;
        EXPECT_FALSE(catalogOf({ "a" }).save(zs(c.name), opts, zs(c.format))) << c.name;
        EXPECT_EQ(opts.errors, ZvStringList{ zs(c.error) }) << c.name;
        EXPECT_EQ(readFile(at(c.name)), old) << c.name;
    }

    ConversionOptions opts;
    // The format is fine here; what fails is creating a file in a directory that does not exist.
    EXPECT_FALSE(catalogOf({ "a" }).save(qat("no/such/dir.zvlines"), opts, zs("auto")));
    EXPECT_EQ(str(opts.errorText()), "Cannot create " + at("no/such/dir.zvlines") + ": No such file or directory\n");
    opts.clearErrors();
    EXPECT_FALSE(catalogOf({ "a" }).save(qat("no%1/dir.zvlines"), opts, zs("auto")));
    EXPECT_EQ(str(opts.errorText()), "Cannot create " + at("no%1/dir.zvlines") + ": No such file or directory\n");
}

// The mend: a saver that fails halfway leaves the old file (or no file).
TEST_F(CatalogFormatsTest, FailingSaverKeepsTheOldFile)
{
    makeFile("t.zvlines", "old\n");
    EXPECT_FALSE(catalogOf({ "a", "fail", "b" }).save(qs("t.zvlines"), options, zs("auto")));
    // The saver's own message stands alone: save() adds no second error to it.
    EXPECT_EQ(options.errors, ZvStringList{ zs("saver gave up") });
    EXPECT_EQ(readFile(at("t.zvlines")), "old\n");

    // With no old file to keep, the failed save must not leave a new one behind.
    EXPECT_FALSE(catalogOf({ "fail" }).save(qs("fresh.zvlines"), options, zs("auto")));
    EXPECT_FALSE(ZvFileInfo(qs("fresh.zvlines")).exists());
}

TEST_F(CatalogFormatsTest, FullDiskKeepsTheOldFile)
{
    makeFile("t.zvlines", "old\n");
    const std::string target = at("t.zvlines");
    // Twenty lines of 21 characters and a newline make 440 bytes, far over the limit of 64, while
    // "old\n" fits.
    const bool held = filetest::runWithFileSizeLimit(64, [&] {
        ConversionOptions opts;
        Catalog big;
        for (int i = 0; i < 20; ++i)
            big.append(makeMessage("c", "a longer line of text"));
        const bool saved = big.save(filetest::qs(target), opts, zs("auto"));
        // Only the start is compared, as the system's reason follows the colon. The checks are
        // folded into one bool because that is what the runner hands back.
        return !saved && opts.errors.size() == 1 && opts.errors.first().startsWith(filetest::qs("Cannot write " + target + ": "));
    });
    EXPECT_TRUE(held);
    EXPECT_EQ(readFile(target), "old\n");

    // The name is not searched for place-holders: the system's text follows it.
    makeFile("t%1.zvlines", "old\n");
    const std::string named = at("t%1.zvlines");
    EXPECT_TRUE(filetest::runWithFileSizeLimit(64, [&] {
        ConversionOptions opts;
        Catalog big;
        for (int i = 0; i < 20; ++i)
            big.append(makeMessage("c", "a longer line of text"));
        // A "%2" still in the text would mean that the system's reason went into the name's "%1"
        // instead of its own place.
        return !big.save(filetest::qs(named), opts, zs("auto"))
            && opts.errors.size() == 1 && opts.errors.first().startsWith(filetest::qs("Cannot write " + named + ": "))
            && !opts.errors.first().contains(zs("%2"));
    }));
}

TEST_F(CatalogFormatsTest, StandardOutput)
{
    // Into a full device the save fails and says so.
    const bool failed = filetest::runInChild(
        [] {
            // /dev/full opens normally but refuses every write for lack of space, so the error can
            // only appear while saving.
            const int fd = ::open("/dev/full", O_WRONLY);
            return fd >= 0 && ::dup2(fd, STDOUT_FILENO) >= 0;
        },
        [] {
            ConversionOptions opts;
            const bool saved = catalogOf({ "a" }).save(zs("-"), opts, zs("zvlines"));
            return !saved && opts.errors.size() == 1 && opts.errors.first().startsWith(zs("Cannot write -: "));
        });
    EXPECT_TRUE(failed);
    // An output without a name is called stdout.
    EXPECT_TRUE(filetest::runInChild(
        [] {
            const int fd = ::open("/dev/full", O_WRONLY);
            return fd >= 0 && ::dup2(fd, STDOUT_FILENO) >= 0;
        },
        [] {
            // A null name also means standard output; only the name in the error differs from that
            // of "-".
            ConversionOptions opts;
            return !catalogOf({ "a" }).save(ZvString(), opts, zs("zvlines"))
                && opts.errors == ZvStringList{ zs("Cannot write stdout: No space left on device") };
        }));

    const std::string path = at("stdout.txt");
    const bool wrote = filetest::runInChild(
        [&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            return fd >= 0 && ::dup2(fd, STDOUT_FILENO) >= 0;
        },
        [] {
            ConversionOptions opts;
            return catalogOf({ "x", "y" }).save(ZvString(), opts, zs("zvlines")) && opts.errors.isEmpty();
        });
    EXPECT_TRUE(wrote);
    EXPECT_EQ(readFile(path), "x\ny\n");
}

TEST_F(CatalogFormatsTest, StandardInputFromAPipe)
{
    const bool held = filetest::runInChild(
        [] {
            int fds[2];
            if (::pipe(fds) != 0 || ::dup2(fds[0], STDIN_FILENO) < 0)
                return false;
            const char data[] = "first\nsecond\n";
            // The 13 bytes, without the closing zero, fit into the pipe's buffer, so writing does
            // not block though nobody reads yet. Both original ends are then closed: a write end
            // left open would keep the loader waiting for the end of input.
            const bool written = ::write(fds[1], data, sizeof data - 1) == ssize_t(sizeof data - 1);
            ::close(fds[1]);
            ::close(fds[0]);
            return written;
        },
        [] {
            ConversionOptions opts;
            Catalog catalog;
            if (!catalog.load(zs("-"), opts, zs("zvlines")) || catalog.messageCount() != 2)
                return false;
            // With "auto" standard input is read as TS, which these lines are not.
            ConversionOptions autoOpts;
            // The order counts: the first load reads the pipe to its end before the "auto" attempt
            // starts. That attempt has its own options, so its errors are counted from zero.
            return catalog.message(1).sourceText() == zs("second") && opts.sourceFileName == zs("-")
                && !catalog.load(zs("-"), autoOpts, zs("auto")) && autoOpts.errors.size() == 1
                && autoOpts.errors.first().startsWith(zs("Parse error at -:"));
        });
    EXPECT_TRUE(held);
}

// A closed standard input is no input at all, not an empty catalog; one
// open for writing only cannot be read either.
TEST_F(CatalogFormatsTest, ClosedStandardInput)
{
    const struct
    {
        const char *what;
        // The two lambdas have different types; std::function lets one table hold both.
        std::function<bool()> prepare;
    } cases[] = {
        { "closed", [] { return ::close(STDIN_FILENO) == 0; } },
        { "write-only",
          [] {
              // Reading a descriptor opened for writing only fails with the same "Bad file
              // descriptor" as a closed one, so both cases share the expected text.
              const int fd = ::open("/dev/null", O_WRONLY);
              return fd >= 0 && ::dup2(fd, STDIN_FILENO) >= 0;
          } },
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(filetest::runInChild(c.prepare, [] {
            // Both "-" and an empty name stand for standard input.
            for (const char *name : { "-", "" }) {
                ConversionOptions opts;
                Catalog catalog;
                if (catalog.load(zs(name), opts, zs("auto"))
                    || opts.errors != ZvStringList{ zs("Cannot open stdin!? (Bad file descriptor)") })
                    return false;
            }
            return true;
        })) << c.what;
    }
}

} // namespace
