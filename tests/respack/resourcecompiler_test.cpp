// respack's compiler object in process: the tree, the compression decisions
// and the exact text of the C++ writers.
#include "resourcecompiler.h"
#include "resourceentry.h"
#include "respacktestsupport.h"

#include "io/zvbuffer.h"
#include "text/zvlocale.h"
#include "tools/zvcompress.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

ZvString s(const char *text)
{
    return ZvString::fromUtf8(text);
}

std::string text(const ZvString &t)
{
    const ZvByteArray a = t.toUtf8();
    return std::string(a.constData(), size_t(a.size()));
}

// Passes the length along, so it takes a whole std::string; used for paths below the scratch
// directory.
ZvString zs(const std::string &t)
{
    return ZvString::fromUtf8(t.data(), int(t.size()));
}

std::string str(const ZvByteArray &a)
{
    return std::string(a.constData(), size_t(a.size()));
}

// The defaults describe a neutral file: language 1, country 0, zlib at level -1 with threshold 70.
// A default ZvFileInfo names no file, which is enough where just the tree is examined and no
// contents are read.
ResourceEntry fileEntry(const char *name, const ZvFileInfo &info = ZvFileInfo(), int language = 1, int country = 0)
{
    return ResourceEntry(s(name), info, language, country, ResourceEntry::NoFlags, ResourceCompiler::Zlib, -1, 70);
}

// Sorted, so a comparison does not depend on the order in which the children are stored.
std::vector<std::string> namesOf(const ResourceEntry &entry)
{
    std::vector<std::string> names;
    for (ResourceEntry *child : childrenOf(entry))
        names.push_back(text(child->entryName));
    std::sort(names.begin(), names.end());
    return names;
}

// Returns null for a missing name. The entry belongs to the compiler's tree, so the pointer must
// not outlive the compiler.
const ResourceEntry *child(const ResourceEntry &entry, const char *name)
{
    auto it = entry.children.constFind(s(name));
    return it == entry.children.constEnd() ? nullptr : it.value();
}

TEST(ResourceTree, AliasWalk)
{
    ResourceCompiler compiler;
    // One call creates the directories "a" and "b" on the way to the file, and the walk below goes
    // down through them.
    ASSERT_TRUE(compiler.addEntry(s("/a/b/c.png"), fileEntry("c.png")));
    const ResourceEntry *root = compiler.rootEntry();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->flags, uint32_t(ResourceEntry::Directory));
    EXPECT_TRUE(root->entryName.isEmpty());
    const ResourceEntry *a = child(*root, "a");
    ASSERT_TRUE(a);
    const ResourceEntry *b = child(*a, "b");
    ASSERT_TRUE(b);
    const ResourceEntry *c = child(*b, "c.png");
    ASSERT_TRUE(c);
    // A path is a colon followed by a slash and a name for each level; the root has no name and is
    // left with the colon alone.
    EXPECT_EQ(text(c->resourcePath()), ":/a/b/c.png");
    EXPECT_EQ(text(root->resourcePath()), ":");

    // Empty parts are skipped.
    ASSERT_TRUE(compiler.addEntry(s("//a//d.png"), fileEntry("d.png")));
    // The second file reuses the existing "a" and does not add a twin beside it or an entry with
    // an empty name.
    EXPECT_EQ(namesOf(*root), std::vector<std::string>{ "a" });
    EXPECT_EQ(namesOf(*a), (std::vector<std::string>{ "b", "d.png" }));

    // Through a file entry: the new file hangs below it, out of every walk.
    ASSERT_TRUE(compiler.addEntry(s("/f"), fileEntry("f")));
    ASSERT_TRUE(compiler.addEntry(s("/f/g.png"), fileEntry("g.png")));
    EXPECT_EQ(namesOf(*child(*root, "f")), std::vector<std::string>{ "g.png" });
    // Four files were added and three are counted: g.png hangs below a file entry, which the walk
    // does not descend into.
    EXPECT_EQ(compiler.resourcePathMap().size(), 4 - 1 + 0); // c.png, d.png, f
}

TEST(ResourceTree, ResourcePathMapAndListing)
{
    ScratchDir dir;
    writeFile(dir / "x", "x");
    writeFile(dir / "y", "y");
    ResourceCompiler compiler;
    // The resource path and the file on disk have different names here, so a mix-up of keys and
    // values in the map would show.
    compiler.addEntry(s("/p/x.png"), fileEntry("x.png", ZvFileInfo(zs(dir / "x"))));
    compiler.addEntry(s("/p/q/y.png"), fileEntry("y.png", ZvFileInfo(zs(dir / "y"))));
    const ZvHash<ZvString, ZvString> map = compiler.resourcePathMap();
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(text(map.value(s(":/p/x.png"))), dir / "x");
    EXPECT_EQ(text(map.value(s(":/p/q/y.png"))), dir / "y");
    // Files of a directory before those of the directories found in it.
    const ZvStringList files = compiler.listDataFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(text(files.at(0)), dir / "x");
    EXPECT_EQ(text(files.at(1)), dir / "y");
}

TEST(ResourceTree, SortByNameHash)
{
    // The hash shifts four bits and adds the next character: "AB" gives 0x41 * 16 + 0x42 = 0x452.
    // The entries go into the list from the highest hash to the lowest, so the sort has to reverse
    // it. The list holds pointers to these locals.
    ResourceEntry a = fileEntry("AB"), b = fileEntry("A"), c = fileEntry("");
    ZvVector<ResourceEntry *> list;
    list.append(&a);
    list.append(&b);
    list.append(&c);
    sortByNameHash(list);
    EXPECT_EQ(list.at(0), &c); // 0
    EXPECT_EQ(list.at(1), &b); // 0x41
    EXPECT_EQ(list.at(2), &a); // 0x452
}

TEST(ResourceCompression, AlgorithmNamesAndLevels)
{
    struct NameCase { const char *name; ResourceCompiler::CompressionAlgorithm algorithm; bool ok; };
    // Names must match exactly, including case and blanks. A failure returns None, which is also
    // the proper answer for "none", so just the error text tells the two apart.
    const NameCase names[] = {
        { "best", ResourceCompiler::Best, true }, { "zlib", ResourceCompiler::Zlib, true },
        { "zstd", ResourceCompiler::Zstd, true }, { "none", ResourceCompiler::None, true },
        { "ZSTD", ResourceCompiler::None, false }, { "zstd ", ResourceCompiler::None, false },
        { "", ResourceCompiler::None, false },
    };
    for (const NameCase &c : names) {
        ZvString error;
        // Kept in a variable because the view refers to its characters and does not own them.
        const ZvString name = s(c.name);
        EXPECT_EQ(ResourceCompiler::compressionAlgorithmFromName(ZvStringView(name), &error), c.algorithm) << c.name;
        EXPECT_EQ(error.isEmpty(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(text(error), std::string("Unknown compression algorithm '") + c.name + "'");
        }
    }

    struct LevelCase { ResourceCompiler::CompressionAlgorithm algorithm; const char *text; int level; bool ok; };
    // zlib accepts 1 to 9 and zstd 0 to 22. Best and None take no level, so they give 0 without an
    // error whatever the number. A rejected text also gives 0, so callers have to look at the
    // error.
    const LevelCase levels[] = {
        { ResourceCompiler::Zlib, "1", 1, true },   { ResourceCompiler::Zlib, "9", 9, true },
        { ResourceCompiler::Zlib, "0", 0, false },  { ResourceCompiler::Zlib, "10", 0, false },
        { ResourceCompiler::Zstd, "0", 0, true },   { ResourceCompiler::Zstd, "22", 22, true },
        { ResourceCompiler::Zstd, "23", 0, false }, { ResourceCompiler::Best, "42", 0, true },
        { ResourceCompiler::None, "5", 0, true },   { ResourceCompiler::Zlib, "x", 0, false },
    };
    for (const LevelCase &c : levels) {
        ZvString error;
        EXPECT_EQ(ResourceCompiler::compressionLevelFromText(c.algorithm, s(c.text), &error), c.level) << c.text;
        EXPECT_EQ(error.isEmpty(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(text(error), std::string("invalid compression level '") + c.text + "'");
        }
    }
}

// A linear congruential generator whose unsigned arithmetic wraps, so the bytes are the same on
// each run and platform.
ZvByteArray noise(int size)
{
    ZvByteArray data;
    uint32_t x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Uses the top byte, because the low bits of such a generator repeat after short periods
        // and would be easy to compress.
        data += char(x >> 24);
    }
    return data;
}

TEST(ResourceCompression, Decisions)
{
    // The threshold is the saving in percent that compression must reach. 1000 equal bytes save
    // far more than 70 but cannot save 100, as some output remains. At -5, a growth of up to about
    // 50 bytes on 1000 is still accepted.
    struct Case
    {
        const char *what;
        ResourceCompiler::CompressionAlgorithm algorithm;
        int level;
        int threshold;
        ZvByteArray data;
        uint32_t flags;
    };
    const ZvByteArray equal(1000, 'a');
    const ZvByteArray random = noise(1000);
    const Case cases[] = {
        { "best on 0 bytes", ResourceCompiler::Best, -1, 70, ZvByteArray(), 0 },
        { "zlib on 1000 equal bytes", ResourceCompiler::Zlib, -1, 70, equal, ResourceEntry::Compressed },
        { "zstd on 1000 equal bytes", ResourceCompiler::Zstd, -1, 70, equal, ResourceEntry::CompressedZstd },
        { "zstd level 0", ResourceCompiler::Zstd, 0, 70, equal, ResourceEntry::CompressedZstd },
        { "best", ResourceCompiler::Best, -1, 70, equal, ResourceEntry::CompressedZstd },
        { "none", ResourceCompiler::None, -1, 70, equal, 0 },
        { "zlib threshold 100", ResourceCompiler::Zlib, -1, 100, equal, 0 },
        { "zstd threshold 100", ResourceCompiler::Zstd, -1, 100, equal, 0 },
        // Noise grows under both; a negative threshold lets a small growth pass.
        { "zlib noise threshold 0", ResourceCompiler::Zlib, -1, 0, random, 0 },
        { "zlib noise threshold -5", ResourceCompiler::Zlib, -1, -5, random, ResourceEntry::Compressed },
        { "zstd noise threshold 0", ResourceCompiler::Zstd, -1, 0, random, 0 },
        { "zstd noise threshold -5", ResourceCompiler::Zstd, -1, -5, random, ResourceEntry::CompressedZstd },
    };
    for (const Case &c : cases) {
        // The overall flags gather in the compiler, so a fresh one for each case shows the flags
        // of this entry alone.
        ResourceCompiler compiler;
        ResourceEntry entry(s("e"), ZvFileInfo(), 1, 0, 0, c.algorithm, c.level, c.threshold);
        // compressData replaces its argument in place; the copy keeps c.data for the comparisons
        // below.
        ZvByteArray data = c.data;
        compiler.compressData(entry, data);
        EXPECT_EQ(entry.flags, c.flags) << c.what;
        EXPECT_EQ(compiler.overallFlags(), c.flags) << c.what;
        if (c.flags == 0) {
            // When compression is turned down, the bytes must be left as they were, not half
            // replaced.
            EXPECT_EQ(data, c.data) << c.what;
        }
        if (c.flags == ResourceEntry::Compressed) {
            EXPECT_EQ(data, zvCompress(reinterpret_cast<const uchar *>(c.data.constData()), c.data.size(), c.level))
                << c.what;
        }
        // Best is resolved while compressing, and the choice is written back into the entry. The
        // case with zero bytes is left out of this check.
        if (c.algorithm == ResourceCompiler::Best && !c.data.isEmpty()) {
            EXPECT_EQ(entry.compressionAlgorithm, ResourceCompiler::Zstd);
            EXPECT_EQ(entry.compressionLevel, 19);
        }
    }
}

TEST(ResourceCompression, VerboseNotes)
{
    ResourceCompiler compiler;
    compiler.setVerbose(true);
    ZvByteArray messages;
    // Writes into messages, which is declared first so that it outlives the buffer.
    ZvBuffer errors(&messages);
    errors.open(ZvIODevice::WriteOnly);
    ZvBuffer out;
    out.open(ZvIODevice::WriteOnly);
    ZvBuffer temp;
    ScratchDir dir;
    // 1000 equal bytes pass the threshold, while "ab" is too short to shrink, so one run produces
    // both notes.
    writeFile(dir / "eq", std::string(1000, 'a'));
    writeFile(dir / "short", "ab");
    compiler.addEntry(s("/eq"), fileEntry("eq", ZvFileInfo(zs(dir / "eq"))));
    compiler.addEntry(s("/short"), fileEntry("short", ZvFileInfo(zs(dir / "short"))));
    ASSERT_TRUE(compiler.writeOutput(out, temp, errors));
    const std::string text = str(messages);
    // The expected size is computed with the same library, so the note does not depend on the
    // details of one zlib build. The temporary string lives until the call has returned.
    const ZvByteArray compressed = zvCompress(reinterpret_cast<const uchar *>(std::string(1000, 'a').data()), 1000);
    EXPECT_NE(text.find("eq: note: compressed using zlib (1000 -> " + std::to_string(compressed.size()) + ")\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("short: note: not compressed\n"), std::string::npos) << text;
    // Searching backwards from position 0 can match just at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(text.rfind("Outputting code\n", 0), 0u) << text;
}

struct Output
{
    bool ok;
    std::string out;
    std::string errors;
};

// Runs the compiler against buffers in memory and returns both texts, on failure too. They are
// copied into strings because the buffers end with this function.
Output write(ResourceCompiler &compiler)
{
    ZvByteArray messages;
    ZvBuffer errors(&messages);
    errors.open(ZvIODevice::WriteOnly);
    ZvByteArray bytes;
    ZvBuffer out(&bytes);
    out.open(ZvIODevice::WriteOnly);
    ZvBuffer temp;
    // temp is passed without being opened; out and errors have to be open beforehand.
    const bool ok = compiler.writeOutput(out, temp, errors);
    return { ok, str(bytes), str(messages) };
}

TEST(ResourceOutput, CppDataRecordLayout)
{
    ScratchDir dir;
    // Five bytes give the big-endian length 0,0,0,5. The contents follow with a line break after
    // the first byte, which leaves 0x61 on a line of its own.
    writeFile(dir / "f.txt", "abcde");
    ResourceCompiler compiler;
    compiler.addEntry(s("/f.txt"), fileEntry("f.txt", ZvFileInfo(zs(dir / "f.txt"))));
    const Output o = write(compiler);
    ASSERT_TRUE(o.ok) << o.errors;
    // In the name table "f.txt" has a two-byte length, a four-byte hash and two bytes per
    // character, high byte first. The hash builds up as 0x66, 0x68e, 0x6954, 0x695b8 and 0x695bf4,
    // which is written as 0x0,0x69,0x5b,0xf4.
    const std::string expected = "static const unsigned char vela_resource_data[] = {\n"
                                 "  // " + dir.path + "/f.txt\n"
                                 "  0x0,0x0,0x0,0x5,\n"
                                 "  0x61,\n"
                                 "  0x62,0x63,0x64,0x65,\n"
                                 "  \n"
                                 "};\n\n"
                                 "static const unsigned char vela_resource_name[] = {\n"
                                 "  // f.txt\n"
                                 "  0x0,0x5,\n"
                                 "  0x0,0x69,0x5b,0xf4,\n"
                                 "  0x0,0x66,\n"
                                 "  0x0,0x2e,0x0,0x74,0x0,0x78,0x0,0x74,\n"
                                 "  \n"
                                 "};\n\n"
                                 "static const unsigned char vela_resource_struct[] = {\n"
                                 "  // :\n"
                                 "  0x0,0x0,0x0,0x0,0x0,0x2,0x0,0x0,0x0,0x1,0x0,0x0,0x0,0x1,\n";
    // The expected text ends with the root's record: name offset 0, flags 2 for a directory, one
    // child, and that child at index 1. Searching for it leaves room for what is written before
    // and after.
    EXPECT_NE(o.out.find(expected), std::string::npos) << o.out;
}

TEST(ResourceOutput, EmptyTreeGivesOnlyTheInitializer)
{
    ResourceCompiler compiler;
    // Without the macros the function names stand in the output directly, so the searches below
    // can match them.
    compiler.setUseNamespaceMacros(false);
    // A hyphen cannot be part of a C++ identifier, so it turns into an underscore in the generated
    // function names.
    compiler.setInitName(s("a-b"));
    const Output o = write(compiler);
    ASSERT_TRUE(o.ok);
    // With no entries no table is written, and the init function just returns 1 without naming
    // any.
    EXPECT_EQ(o.out.find("vela_resource_data"), std::string::npos);
    EXPECT_NE(o.out.find("int zvInitResources_a_b()\n{\n    return 1;\n}\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("       ~initializer() { zvCleanupResources_a_b(); }\n   } dummy;\n}\n"), std::string::npos);
}

TEST(ResourceOutput, LanguageCommentAndLongName)
{
    ScratchDir dir;
    writeFile(dir / "f", "x");
    ResourceCompiler compiler;
    const char *longName = "abcdefghijklmnopq"; // 17 units
    // Language 42 with country 0 gives the comment "[0::42[", the country coming first.
    compiler.addEntry(s("/abcdefghijklmnopq"), fileEntry(longName, ZvFileInfo(zs(dir / "f")), 42, 0));
    const Output o = write(compiler);
    ASSERT_TRUE(o.ok);
    EXPECT_NE(o.out.find("  // :/abcdefghijklmnopq [0::42[\n  "), std::string::npos) << o.out;
    // A break after the first unit and after the seventeenth.
    EXPECT_NE(o.out.find("  0x0,0x61,\n  0x0,0x62,"), std::string::npos);
    // The second break falls right after "q", the last unit. The table's own closing line follows,
    // hence two blank lines in a row.
    EXPECT_NE(o.out.find("0x0,0x70,0x0,0x71,\n  \n  \n};"), std::string::npos) << o.out;
}

TEST(ResourceOutput, UnreadableFileAndOutputTooLarge)
{
    ScratchDir dir;
    // 300 bytes against a limit of 200 go over it in both formats.
    writeFile(dir / "f", std::string(300, 'x'));
    // A bundle's file stored as read goes straight into the output, past
    // the same limit.
    for (const ResourceCompiler::OutputFormat format : { ResourceCompiler::CppSource, ResourceCompiler::Binary }) {
        ResourceCompiler compiler;
        compiler.setFormat(format);
        ResourceEntry entry = fileEntry("f", ZvFileInfo(zs(dir / "f")));
        // Stored as read, because 300 equal bytes would shrink under zlib and the bundle could
        // then stay below the limit.
        entry.compressionAlgorithm = ResourceCompiler::None;
        compiler.addEntry(s("/f"), entry);
        compiler.setOutputLimit(200);
        const Output o = write(compiler);
        EXPECT_FALSE(o.ok);
        // A failed run must leave the output device untouched, so nobody picks up a truncated
        // result.
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.errors, "RESPACK: Error: output too large\n");
    }
    {
        ResourceCompiler compiler;
        compiler.addEntry(s("/f"), fileEntry("f", ZvFileInfo(zs(dir / "gone"))));
        const Output o = write(compiler);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.out, "");
        // Compares just the beginning, since the reason after the colon comes from the system and
        // may vary.
        EXPECT_EQ(o.errors.rfind("Unable to open " + dir.path + "/gone for reading: ", 0), 0u) << o.errors;
        EXPECT_NE(o.errors.find("\nCould not write data blobs.\n"), std::string::npos) << o.errors;
    }
}

// A file that grew or shrank after the collection's look is stored as it is
// when read, stored as read or kept out of zlib's form.
TEST(ResourceOutput, FileChangedSinceTheLook)
{
    unsigned seed = 3;
    // Captures seed by reference, so successive calls work on the same variable.
    auto bytes = [&seed](size_t n) { return noiseBytes(n, seed); };
    // Covers growing, shrinking, starting from empty and ending up empty; the first number is the
    // size at the look, the second the size when read.
    const std::pair<size_t, size_t> sizes[] = { { 10, 5000 }, { 5000, 3 }, { 0, 7 }, { 7, 0 } };
    for (const ResourceCompiler::CompressionAlgorithm algorithm : { ResourceCompiler::None, ResourceCompiler::Zlib })
    for (const auto &[looked, read] : sizes) {
        SCOPED_TRACE(std::to_string(algorithm) + ": " + std::to_string(looked) + " -> " + std::to_string(read));
        ScratchDir dir;
        writeFile(dir / "f", bytes(looked));
        const ZvFileInfo info(zs(dir / "f"));
        // Asks for the size before the file is rewritten, which fixes the old value the later read
        // has to disagree with.
        ASSERT_EQ(info.size(), zvint64(looked));
        const std::string contents = bytes(read);
        writeFile(dir / "f", contents);
        ResourceCompiler compiler;
        compiler.setFormat(ResourceCompiler::Binary);
        ResourceEntry entry = fileEntry("f", info);
        // Noise does not save the 70 percent zlib would need, so it is stored raw with either
        // algorithm and the same checks serve both.
        entry.compressionAlgorithm = algorithm;
        compiler.addEntry(s("/f"), entry);
        const Output o = write(compiler);
        ASSERT_TRUE(o.ok) << o.errors;
        ASSERT_GE(o.out.size(), 28 + read);
        // The length is big-endian: 5000 is 0x1388, giving the bytes 0, 0, 0x13 and 0x88. It
        // stands at offset 24 and the contents start at 28, so a length taken from the first look
        // would fail here.
        const std::string length = { char(read >> 24), char(read >> 16), char(read >> 8), char(read) };
        EXPECT_EQ(o.out.substr(24, 4), length);
        // Compares inside the condition, so a failure does not print thousands of raw bytes.
        EXPECT_TRUE(o.out.substr(28, read) == contents);
    }
}

TEST(ResourceOutput, ModificationTimes)
{
    ScratchDir dir;
    writeFile(dir / "f", "x");
    struct Case { const char *epoch; const char *overrideValue; bool fromFile; uint64_t time; };
    // The variables hold seconds and the result is in milliseconds, so "5" gives 5000. The first
    // variable wins over the second, but a value of 0 falls through to it and gives 7000. A text
    // that is no number counts as not set, and the file's own time is used.
    const Case cases[] = {
        { "5", "7", false, 5000 },
        { "0", "7", false, 7000 },
        { "abc", nullptr, true, 0 },
        { nullptr, nullptr, true, 0 },
    };
    for (const Case &c : cases) {
        // Variables left from the previous case are still in the process, so each one is either
        // overwritten or removed.
        c.epoch ? setenv("SOURCE_DATE_EPOCH", c.epoch, 1) : unsetenv("SOURCE_DATE_EPOCH");
        c.overrideValue ? setenv("VELA_RESPACK_SOURCE_DATE_OVERRIDE", c.overrideValue, 1)
                        : unsetenv("VELA_RESPACK_SOURCE_DATE_OVERRIDE");
        // Created after the environment is set, because the compiler picks the value up with its
        // first question for a time.
        ResourceCompiler compiler;
        ResourceEntry file = fileEntry("f", ZvFileInfo(zs(dir / "f")));
        ResourceEntry directory = fileEntry("d");
        const uint64_t fileTime = compiler.modificationTime(file);
        const uint64_t dirTime = compiler.modificationTime(directory);
        if (c.fromFile) {
            // The bound is in milliseconds; a result in seconds would be about a thousand times
            // smaller and fail. The directory entry has no file behind it and gets 0.
            EXPECT_GT(fileTime, 1500000000000ull);
            EXPECT_EQ(dirTime, 0u);
        } else {
            EXPECT_EQ(fileTime, c.time);
            EXPECT_EQ(dirTime, c.time);
        }
        // Read once per run.
        setenv("SOURCE_DATE_EPOCH", "99", 1);
        // Reading the variable again would give 99000 here.
        EXPECT_EQ(compiler.modificationTime(file), fileTime);
    }
    // The environment belongs to the whole process, so it is cleaned up for the tests that follow.
    unsetenv("SOURCE_DATE_EPOCH");
    unsetenv("VELA_RESPACK_SOURCE_DATE_OVERRIDE");
}

TEST(ResourceCollection, PrefixAliasAndLanguage)
{
    ScratchDir dir;
    writeFile(dir / "x.png", "x");
    // An alias is cleaned up by itself before the prefix is put in front. "a/../../x" loses "a/.."
    // and then the step above its start, leaving "x", which lands at a/b/x. Joined first, it would
    // have climbed out to a/x.
    const char *collection = "<RESPACK>"
                             "<zvresource><file alias='../../x.png'>x.png</file></zvresource>"
                             "<zvresource prefix='a/b' lang='de'><file alias='a/../../x'>x.png</file></zvresource>"
                             "<zvresource prefix='/' lang='de_CH'><file alias='c'>x.png</file></zvresource>"
                             "<zvresource><file alias='d'>x.png</file></zvresource>"
                             "</RESPACK>";
    ResourceCompiler compiler;
    ZvByteArray messages;
    ZvBuffer errors(&messages);
    errors.open(ZvIODevice::WriteOnly);
    // Has to come before interpretCollection, which reports its problems to that device.
    compiler.readCollections(false, errors); // an empty input list: just sets the error device
    ZvBuffer input;
    input.setData(ZvByteArray(collection));
    input.open(ZvIODevice::ReadOnly);
    // File names in the collection are looked up relative to the directory passed here, where
    // x.png was written.
    ASSERT_TRUE(compiler.interpretCollection(&input, s("c"), zs(dir.path), false)) << str(messages);
    const ResourceEntry *root = compiler.rootEntry();
    ASSERT_TRUE(root);
    const ResourceEntry *x = child(*root, "x.png");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->language, 1);
    const ResourceEntry *ab = child(*child(*root, "a"), "b");
    ASSERT_TRUE(ab);
    const ResourceEntry *deX = child(*ab, "x");
    ASSERT_TRUE(deX);
    // "de" names a language alone, so the country stays 0; "de_CH" below sets both.
    EXPECT_EQ(deX->language, 42);
    EXPECT_EQ(deX->country, 0);
    const ResourceEntry *c = child(*root, "c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->language, 42);
    // The number is taken from ZvLocale and not written out. The next check rules out that both
    // sides are 0 because the country was not recognized.
    EXPECT_EQ(c->country, int(ZvLocale(s("de_CH")).country()));
    EXPECT_NE(c->country, 0);
    const ResourceEntry *d = child(*root, "d");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->language, 1); // lang does not carry over
}

} // namespace
