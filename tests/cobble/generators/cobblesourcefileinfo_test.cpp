// The source dependency scanner over small fixture trees: the lexer's edge
// cases as one table, include resolution and its order, forms, reflection
// markers, registration, and the dependency sets of a generated tree
// compared with the compiler's own (gcc -MM).
#include "generators/cobblesourcefileinfo.h"
#include "generators/buildfilename.h"
#include "generators/cobblesourcefileinfo_p.h"

#include "generatortest.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unordered_map>

namespace {

using generatortest::qs;
using generatortest::toStd;

class Scanner : public generatortest::GeneratorTest
{
protected:
    // The dependencies of file, as names relative to the scratch root.
    std::vector<std::string> dependencies(CobbleSourceFileInfo &scanner, const std::string &file)
    {
        std::vector<std::string> names;
        for (const ZvString &name : scanner.dependenciesOf(qs(file))) {
            std::string n = toStd(name);
            if (n.rfind(root + "/", 0) == 0)
                n = n.substr(root.size() + 1);
            names.push_back(n);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(Scanner, LexerEdgeCases)
{
    for (const char *header : { "b.h", "c.h", "d.h" })
        makeFile(header, "");
    const struct
    {
        const char *what;
        std::string source;
        Names expected;
    } cases[] = {
        { "byte-order mark", "\xEF\xBB\xBF#include \"b.h\"\n", { "b.h" } },
        { "blanks and comments around the word", "#  /* x */ include /* y */ \"b.h\"\n  \t# import <c.h>\n",
          { "b.h" } },
        { "continuations in the word and the name", "#inc\\\nlude \"b\\\r\n.h\"\n#\\\ninclude \"c.h\"\n",
          { "b.h", "c.h" } },
        // A block comment leaves the line start as it was.
        { "comments", "// #include \"b.h\"\n/* \n#include \"c.h\" */ #include \"d.h\"\n", { "d.h" } },
        { "a line comment ends the line", "// x\n#include \"b.h\"\n// y \\\n#include \"c.h\"\n", { "b.h" } },
        { "string literal", "char *s = \"\\\"\n#include \\\"b.h\\\"\";\n#include \"c.h\"\n", { "c.h" } },
        { "raw string", "auto s = R\"(\n#include \"b.h\"\n)\";\n#include \"c.h\"\n", { "c.h" } },
        { "raw string with delimiter and prefix",
          "auto s = u8R\"xy(\n)\"\n#include \"b.h\"\n)x\"\n)xy\";\n#include \"c.h\"\n", { "c.h" } },
        { "lone apostrophe", "int a = 'x;\n#include \"b.h\"\n';\n#include \"c.h\"\n", { "c.h" } },
        { "not includes", "#include_next \"b.h\"\n#include MACRO\n#define X \"b.h\"\n#includes \"b.h\"\n", {} },
        { "import", "#import \"b.h\"\n", { "b.h" } },
        { "name cut by the line end", "#include \"b.h\n#include \"c.h\"\n#include \"d.h\"\n", { "d.h" } },
        { "conditions are not evaluated", "#if 0\n#include \"b.h\"\n#endif\n", { "b.h" } },
        { "directive after code", "int x; #include \"b.h\"\n", {} },
        { "end of file inside the name", "#include \"b.h", {} },
        { "missing file", "#include \"nothere.h\"\n#include \"b.h\"\n", { "b.h" } },
    };
    for (const auto &c : cases) {
        makeFile("a.cpp", c.source);
        CobbleSourceFileInfo scanner;
        scanner.addSourceFile(qs("a.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
        EXPECT_EQ(dependencies(scanner, "a.cpp"), c.expected) << c.what;
    }
}

TEST_F(Scanner, ResolutionOrderAndSystemDirectories)
{
    makeDir("src");
    makeDir("inc");
    makeDir("inc/sub");
    makeDir("sys");
    makeFile("src/a.cpp", "#include \"h.h\"\n#include <sub/c.h>\n#include <s.h>\n#include \"only.h\"\n"
                          "#include \"" + at("inc/abs.h") + "\"\n#include \"" + at("inc/gone.h") + "\"\n");
    makeFile("src/h.h", "#include \"h.h\"\n");
    makeFile("inc/h.h", "");
    makeFile("inc/sub/c.h", "");
    makeFile("inc/only.h", "");
    makeFile("inc/abs.h", "");
    makeFile("sys/s.h", "");
    ZvVector<LocalFileName> paths;
    paths << LocalFileName(qat("inc")) << LocalFileName(qat("sys")) << LocalFileName(qat("inc"));
    CobbleSourceFileInfo scanner;
    scanner.setDependencyPaths(paths);
    EXPECT_EQ(scanner.dependencyPaths().size(), 2);
    scanner.setSystemIncludes(ZvStringList() << qat("sys"));
    scanner.addSourceFile(qs("src/a.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    // Beside the includer first; then the dependency directories; a system
    // directory's file and a missing absolute name are not recorded; a
    // header that includes itself gets no self-dependency.
    EXPECT_EQ(dependencies(scanner, "src/a.cpp"), (Names{ "src/h.h", "inc/sub/c.h", "inc/only.h", "inc/abs.h" }));
    EXPECT_EQ(dependencies(scanner, at("src/h.h")), Names{});
    EXPECT_EQ(scanner.includedCount(qat("src/h.h")), 1);

    // An angle include seen before is taken from the name table.
    makeFile("src/b.cpp", "#include <sub/c.h>\n");
    scanner.addSourceFile(qs("src/b.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    EXPECT_EQ(dependencies(scanner, "src/b.cpp"), Names{ "inc/sub/c.h" });
    EXPECT_EQ(scanner.includedCount(qat("inc/sub/c.h")), 2);
}

// An angle include whose text is the key a quoted include's header was made
// under names the latest of the two: that header when the quoted include
// came first or came between two angle includes of the text, the angle
// include's own file otherwise.
TEST_F(Scanner, AngleTextAndQuotedKeyTakeTheLatest)
{
    makeDir("src");
    makeDir("inc");
    makeDir("inc/inc");
    makeFile("inc/x.h", "");
    makeFile("inc/inc/x.h", "");
    makeFile("src/quoted.cpp", "#include \"x.h\"\n");
    makeFile("src/angle.cpp", "#include <inc/x.h>\n");
    makeFile("src/angle2.cpp", "#include <inc/x.h>\n");
    makeFile("src/both.cpp", "#include <inc/x.h>\n#include \"x.h\"\n#include <inc/x.h>\n");
    ZvVector<LocalFileName> paths;
    paths << LocalFileName(qs("inc"));
    const struct
    {
        std::vector<std::string> order;
        std::vector<Names> lists;
    } cases[] = {
        { { "src/quoted.cpp", "src/angle.cpp" }, { Names{ "inc/x.h" }, Names{ "inc/x.h" } } },
        { { "src/angle.cpp", "src/quoted.cpp", "src/angle2.cpp" },
          { Names{ "inc/inc/x.h" }, Names{ "inc/x.h" }, Names{ "inc/x.h" } } },
        { { "src/angle.cpp", "src/angle2.cpp" }, { Names{ "inc/inc/x.h" }, Names{ "inc/inc/x.h" } } },
        { { "src/both.cpp" }, { Names{ "inc/inc/x.h", "inc/x.h" } } },
    };
    for (const auto &c : cases) {
        CobbleSourceFileInfo scanner;
        scanner.setDependencyPaths(paths);
        for (const std::string &file : c.order)
            scanner.addSourceFile(qs(file), CobbleSourceFileInfo::SEEK_DEPS);
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(dependencies(scanner, c.order[i]), c.lists[i]) << c.order.front() << " " << c.order[i];
    }
}

TEST_F(Scanner, DependenciesDepthFirstEachOnce)
{
    makeFile("a.cpp", "#include \"b.h\"\n#include \"c.h\"\n#include \"b.h\"\n");
    makeFile("b.h", "#include \"d.h\"\n#include \"a.cpp\"\n");
    makeFile("c.h", "#include \"d.h\"\n");
    makeFile("d.h", "#include \"b.h\"\n");
    CobbleSourceFileInfo scanner;
    scanner.addSourceFile(qs("a.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    // b.h's own include of a.cpp brings a.cpp into its own list.
    EXPECT_EQ(dependencies(scanner, "a.cpp"), (Names{ "b.h", "d.h", "a.cpp", "c.h" }));
    EXPECT_EQ(scanner.includedCount(qat("d.h")), 2);
    // A file reached through others is in its own list.
    EXPECT_EQ(dependencies(scanner, at("c.h")), (Names{ "d.h", "b.h", "a.cpp", "c.h" }));

    // Non-recursive: only the registered file is read.
    CobbleSourceFileInfo flat;
    flat.setDependencyMode(CobbleSourceFileInfo::NonRecursive);
    flat.addSourceFile(qs("a.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    EXPECT_EQ(dependencies(flat, "a.cpp"), (Names{ "b.h", "c.h" }));
    EXPECT_EQ(dependencies(flat, at("b.h")), Names{});
}

// newDependenciesOf over a list of sources hands out, in order, exactly the
// first occurrences of the names of their dependenciesOf lists, on random
// include graphs with cycles and missing files; dependenciesOf is not
// changed by it.
TEST_F(Scanner, NewDependenciesAreTheFirstOccurrences)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const std::string dir = "g" + std::to_string(round);
        makeDir(dir);
        const int headers = 12;
        const int sources = 8;
        auto header = [&](int i) { return "h" + std::to_string(i) + ".h"; };
        for (int i = 0; i < headers; ++i) {
            std::string text;
            for (int n = int(random() % 3); n > 0; --n)
                text += "#include \"" + header(int(random() % (headers + 2))) + "\"\n";
            if (i % 5 != 4)
                makeFile(dir + "/" + header(i), text);
        }
        ProStringList list;
        for (int i = 0; i < sources; ++i) {
            std::string text;
            for (int n = int(random() % 4); n > 0; --n)
                text += "#include \"" + header(int(random() % headers)) + "\"\n";
            makeFile(dir + "/s" + std::to_string(i) + ".cpp", text);
            list.append(ProString(qat(dir + "/s" + std::to_string(i) + ".cpp")));
        }
        CobbleSourceFileInfo scanner;
        scanner.addSourceFiles(list, CobbleSourceFileInfo::SEEK_DEPS);
        std::vector<std::string> expected;
        std::set<std::string> seen;
        std::vector<std::string> before;
        for (const ProString &source : list) {
            const ZvStringList all = scanner.dependenciesOf(source.toString());
            before.push_back(toStd(all.join(ZvChar(u'|'))));
            for (const ZvString &name : all) {
                if (seen.insert(toStd(name)).second)
                    expected.push_back(toStd(name));
            }
        }
        std::vector<std::string> handed;
        for (const ProString &source : list) {
            for (const ZvString &name : scanner.newDependenciesOf(source.toString()))
                handed.push_back(toStd(name));
        }
        EXPECT_EQ(handed, expected) << round;
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ(toStd(scanner.dependenciesOf(list.at(i).toString()).join(ZvChar(u'|'))), before[size_t(i)]);
        for (const ProString &source : list)
            EXPECT_TRUE(scanner.newDependenciesOf(source.toString()).isEmpty());
    }
}

// A source included 256 times still counts as included (an 8-bit count
// wrapped to 0).
TEST_F(Scanner, IncludedCountHoldsPast255)
{
    std::string source;
    for (int i = 0; i < 300; ++i)
        source += "#include \"b.h\"\n";
    makeFile("a.cpp", source);
    makeFile("b.h", "");
    CobbleSourceFileInfo scanner;
    scanner.addSourceFile(qs("a.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    EXPECT_EQ(scanner.includedCount(qat("b.h")), 300);
    EXPECT_EQ(dependencies(scanner, "a.cpp"), Names{ "b.h" });
}

TEST_F(Scanner, IncludeNamesThatBuildFilesCannotCarryAreLeftOut)
{
    makeFile("a.cpp", "#include \"x`id`.h\"\n#include \"a;b.h\"\n#include \"ok one.h\"\n#include \"gone$.h\"\n");
    makeFile("x`id`.h", "");
    makeFile("a;b.h", "");
    makeFile("ok one.h", "");
    CobbleSourceFileInfo scanner;
    testing::internal::CaptureStderr();
    scanner.addSourceFile(qs("a.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dependencies(scanner, "a.cpp"), Names{ "ok one.h" });
    EXPECT_EQ(err,
              "WARNING: Leaving out x`id`.h (a.cpp): the name holds a character that build files cannot carry\n"
              "WARNING: Leaving out a;b.h (a.cpp): the name holds a character that build files cannot carry\n");
}

TEST_F(Scanner, FormIncludes)
{
    for (const char *header : { "b.h", "c.h", "d.h", "e.h", "f.h", "g.h" })
        makeFile(header, "");
    makeFile("a.ui", "<ui version=\"4.0\">\n"
                     " <include location=\"local\">b.h</include>\n"
                     "\t<include>c.h</include>\n"
                     " <header>e.h</header>\n"
                     " <customwidget>\n  <class>W</class>\n  <header>d.h</header>\n </customwidget>\n"
                     " <customwidget><header>f.h</header></customwidget>\n"
                     " <includehint>g.h</includehint>\n"
                     " <includes>b.h</includes>\n"
                     "</ui>\n");
    CobbleSourceFileInfo scanner;
    scanner.addSourceFile(qs("a.ui"), CobbleSourceFileInfo::SEEK_DEPS, CobbleSourceFileInfo::TYPE_UI);
    EXPECT_EQ(dependencies(scanner, "a.ui"), (Names{ "b.h", "c.h", "d.h", "f.h", "g.h" }));
}

TEST_F(Scanner, ReflectionMarkers)
{
    const struct
    {
        std::string source;
        bool marked;
    } cases[] = {
        { "class A { ZV_OBJECT };\n", true },
        { "class A {\n ZV_GADGET\n};\n", true },
        { "/* cobble ignore ZV_OBJECT */\nclass A { ZV_OBJECT };\n", false },
        { "// cobble ignore ZV_OBJECT\nclass A { ZV_OBJECT };\n", true },
        { "/* whittle ignore ZV_GADGET */ class A { ZV_GADGET };\n", false },
        { "/* cobble ignore ZV_NAMESPACE */\n ZV_NAMESPACE_EXPORT(x)\n", true },
        { "/* cobble ignore ZV_NAMESPACE_EXPORT */\n ZV_NAMESPACE_EXPORT(x)\n", false },
        { "/* cobble ignore ZV_NAMESPACE_EXPORT */\n ZV_NAMESPACE\n", true },
        { "int MY_ZV_OBJECT; int ZV_OBJECTS;\n", false },
        { " ZV_OBJ\\\nECT\n", true },
        { "ZV_OBJECT\n", false },
        { " ZV_OBJECT", false },
        { "const char *s = \"ZV_OBJECT\"; // ZV_OBJECT\n", false },
        { "char c = 'x'; /* ZV_OBJECT */ ZV_GADGET\n", true },
    };
    for (const auto &c : cases) {
        makeFile("a.h", c.source);
        CobbleSourceFileInfo scanner;
        scanner.addSourceFile(qs("a.h"), CobbleSourceFileInfo::SEEK_REFLGEN);
        EXPECT_EQ(scanner.hasReflectionMarker(qs("a.h")), c.marked) << c.source;
    }
}

TEST_F(Scanner, RegistrationMarksAndQueries)
{
    makeFile("a.cpp", "#include \"b.h\"\n");
    makeFile("b.h", "");
    CobbleSourceFileInfo scanner;
    EXPECT_FALSE(scanner.containsSourceFile(qs("a.cpp")));
    EXPECT_EQ(scanner.includedCount(qs("a.cpp")), 0);
    // An unknown mark reads nothing, so a later mark can still scan.
    scanner.addSourceFile(qs("a.cpp"), CobbleSourceFileInfo::SEEK_DEPS, CobbleSourceFileInfo::TYPE_UNKNOWN);
    EXPECT_TRUE(scanner.dependenciesOf(qs("a.cpp")).isEmpty());
    EXPECT_TRUE(scanner.containsSourceFile(qs("a.cpp"), CobbleSourceFileInfo::TYPE_UI));
    scanner.addSourceFile(qs("a.cpp"), CobbleSourceFileInfo::SEEK_DEPS, CobbleSourceFileInfo::TYPE_C);
    EXPECT_EQ(dependencies(scanner, "a.cpp"), Names{ "b.h" });
    testing::internal::CaptureStderr();
    scanner.addSourceFile(qs("a.cpp"), 0, CobbleSourceFileInfo::TYPE_UI);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: a.cpp is marked as 1, then 2!\n");
    EXPECT_TRUE(scanner.containsSourceFile(qs("a.cpp"), CobbleSourceFileInfo::TYPE_UI));
    EXPECT_FALSE(scanner.containsSourceFile(qs("a.cpp"), CobbleSourceFileInfo::TYPE_C));
    // A directory or an unreadable name reads as nothing.
    makeDir("dir.cpp");
    scanner.addSourceFile(qs("dir.cpp"), CobbleSourceFileInfo::SEEK_DEPS | CobbleSourceFileInfo::SEEK_REFLGEN);
    EXPECT_TRUE(scanner.dependenciesOf(qs("dir.cpp")).isEmpty());
    EXPECT_FALSE(scanner.hasReflectionMarker(qs("dir.cpp")));
    // Nor does a FIFO, which must not stop the scan waiting for a writer.
    ASSERT_EQ(::mkfifo(at("fifo.h").c_str(), 0644), 0);
    makeFile("f.cpp", std::string("#include \"fifo.h\"\n#include \"b\0.h\"\n", 34));
    scanner.addSourceFile(qs("fifo.h"), CobbleSourceFileInfo::SEEK_DEPS | CobbleSourceFileInfo::SEEK_REFLGEN);
    scanner.addSourceFile(qs("f.cpp"), CobbleSourceFileInfo::SEEK_DEPS);
    EXPECT_EQ(dependencies(scanner, "f.cpp"), Names{ "fifo.h" });
}

// Past its first buckets the table grows; every key still finds the record
// it was last inserted with, also for keys inserted again on both sides of a
// growth step.
TEST(SourceFileTableTest, GrowingKeepsTheLatestInsertion)
{
    SourceFileTable table;
    std::vector<std::unique_ptr<SourceFileRecord>> records;
    std::map<std::string, SourceFileRecord *> latest;
    const int keys = SourceFileTable::BucketCount * 5;
    for (int round = 0; round < 3; ++round) {
        for (int i = round; i < keys; i += round + 1) {
            const std::string key = "dir" + std::to_string(i % 37) + "/file" + std::to_string(i) + ".h";
            records.push_back(std::make_unique<SourceFileRecord>(LocalFileName(qs(key)), 0));
            table.insert(ZvByteArray(key.c_str(), int(key.size())), records.back().get());
            latest[key] = records.back().get();
            if (i % 1000 == 0) {
                for (const auto &entry : latest)
                    ASSERT_EQ(table.lookup(ZvByteArray(entry.first.c_str(), int(entry.first.size()))), entry.second)
                            << entry.first;
            }
        }
    }
    for (const auto &entry : latest)
        EXPECT_EQ(table.lookup(ZvByteArray(entry.first.c_str(), int(entry.first.size()))), entry.second) << entry.first;
    EXPECT_EQ(table.lookup(ZvByteArray("dir0/file-1.h")), nullptr);
    EXPECT_EQ(table.lookup(ZvByteArray("")), nullptr);
}

// Against a plain map, key by key: every key inserted so far is found with
// its latest record and keys not inserted are not, checked in full on both
// sides of each growth step of the slots (their count doubles when the next
// insertion would pass seven eighths), and for a sample in between.
TEST(SourceFileTableTest, AgreesWithAMapAcrossGrowthSteps)
{
    SourceFileTable table;
    ZvSourceRecordPool pool;
    std::unordered_map<std::string, SourceFileRecord *> reference;
    std::vector<std::string> keys;
    std::mt19937 random(72);
    auto keyAt = [](int i) { return "h" + std::to_string(i % 53) + "/f" + std::to_string(i) + ".h"; };
    auto checkAll = [&](int size) {
        for (const std::string &key : keys)
            ASSERT_EQ(table.lookup(ZvByteArray(key.c_str(), int(key.size()))), reference[key]) << size << " " << key;
        for (int k = 0; k < 64; ++k) {
            const std::string absent = keyAt(int(keys.size()) + k) + "x";
            ASSERT_EQ(table.lookup(ZvByteArray(absent.c_str(), int(absent.size()))), nullptr) << size << absent;
        }
    };
    std::set<int> steps;
    for (int slots = SourceFileTable::BucketCount; slots <= SourceFileTable::BucketCount * 16; slots *= 2)
        for (int d = -1; d <= 1; ++d)
            steps.insert(slots / 8 * 7 + d);
    const int total = SourceFileTable::BucketCount * 16;
    for (int i = 0; i < total; ++i) {
        // One insertion in eight names an earlier key again.
        const bool again = !keys.empty() && random() % 8 == 0;
        const std::string key = again ? keys[random() % keys.size()] : keyAt(i);
        SourceFileRecord *record = pool.create(LocalFileName(qs(key)), 0);
        table.insert(ZvByteArray(key.c_str(), int(key.size())), record);
        if (!again)
            keys.push_back(key);
        reference[key] = record;
        if (steps.count(int(keys.size())) && !again) {
            checkAll(int(keys.size()));
        } else {
            const std::string &probe = keys[random() % keys.size()];
            ASSERT_EQ(table.lookup(ZvByteArray(probe.c_str(), int(probe.size()))), reference[probe]) << probe;
        }
    }
    checkAll(total);
}

// The hash given by the caller stands for the one the table works out.
TEST(SourceFileTableTest, GivenHashAgreesWithTheKeysOwn)
{
    SourceFileTable table;
    std::vector<std::unique_ptr<SourceFileRecord>> records;
    std::vector<std::string> keys;
    for (int i = 0; i < SourceFileTable::BucketCount * 3; ++i) {
        keys.push_back(std::string(size_t(i % 23), 'x') + std::to_string(i));
        // Names longer than a chunk of nodes, and about its size, between
        // short ones.
        if (i % 1000 == 1)
            keys.push_back(std::string(size_t(65536 - 24 + i % 3 * 12), char('a' + i % 26)) + std::to_string(i));
    }
    keys.push_back("");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string &key = keys[i];
        records.push_back(std::make_unique<SourceFileRecord>(LocalFileName(qs(key.empty() ? "e" : key)), 0));
        const std::uint32_t hash = SourceFileTable::hashKey(key.data(), int(key.size()));
        if (i % 2)
            table.insert(key.data(), int(key.size()), hash, records.back().get());
        else
            table.insert(ZvByteArray(key.data(), int(key.size())), records.back().get());
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string &key = keys[i];
        const std::uint32_t hash = SourceFileTable::hashKey(key.data(), int(key.size()));
        EXPECT_EQ(table.lookup(key.data(), int(key.size()), hash), records[i].get()) << key;
        EXPECT_EQ(table.lookup(ZvByteArray(key.data(), int(key.size()))), records[i].get()) << key;
        // The same text one byte shorter is another key.
        if (!key.empty()) {
            EXPECT_NE(table.lookup(key.data(), int(key.size()) - 1,
                                   SourceFileTable::hashKey(key.data(), int(key.size()) - 1)),
                      records[i].get())
                    << key;
        }
    }
}

// Blocks of every size from none to past a chunk's quarter, each filled
// with its own bytes: none overlaps another, each is aligned to eight, and
// only the latest shrinks, giving its tail to the next block.
TEST(ScanArenaTest, BlocksStayApartAndOnlyTheLatestShrinks)
{
    ZvScanArena arena;
    std::mt19937 random(7);
    std::vector<std::pair<unsigned char *, size_t>> blocks;
    for (int i = 0; i < 5000; ++i) {
        const size_t size = i % 500 == 0 ? 20000 + size_t(i) : size_t(random() % 300);
        auto *block = static_cast<unsigned char *>(arena.allocate(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u) << size;
        std::memset(block, i & 0xff, size);
        blocks.emplace_back(block, size);
        if (i % 3 == 0 && size >= 2 && size <= 16384) {
            // Shrunk, then the next block starts at the kept part's end.
            const size_t kept = size / 2;
            ASSERT_TRUE(arena.shrinkLatest(block, kept)) << size;
            blocks.back().second = kept;
            auto *next = static_cast<unsigned char *>(arena.allocate(8));
            EXPECT_EQ(next, block + ((kept + 7) & ~size_t(7))) << size;
            std::memset(next, 0xee, 8);
            blocks.emplace_back(next, 8);
            // No longer the latest.
            EXPECT_FALSE(arena.shrinkLatest(block, 0));
        }
    }
    EXPECT_FALSE(arena.shrinkLatest(nullptr, 0));
    // A block of its own chunk is never the one that shrinks.
    void *large = arena.allocate(100000);
    EXPECT_FALSE(arena.shrinkLatest(large, 8));
    // Growing is not shrinking.
    void *small = arena.allocate(16);
    EXPECT_FALSE(arena.shrinkLatest(small, 64));
    EXPECT_TRUE(arena.shrinkLatest(small, 16));
    for (size_t b = 0; b < blocks.size(); ++b) {
        const unsigned char *block = blocks[b].first;
        for (size_t k = 0; k < blocks[b].second; ++k) {
            if (block[k] != block[0]) {
                ADD_FAILURE() << "block " << b << " changed at " << k;
                break;
            }
        }
    }
}

// Records made in blocks stay where they are as more are made, each with
// its own name and type; a dependency list begun in the arena moves to the
// heap when it outgrows its room, keeping its entries (the sanitizer build
// catches a list freed from the arena or never freed).
TEST(ZvSourceRecordPoolTest, RecordsStayAndListsMoveOutOfTheArena)
{
    ZvScanArena arena;
    ZvSourceRecordPool pool;
    std::vector<SourceFileRecord *> made;
    for (int i = 0; i < 1000; ++i)
        made.push_back(pool.create(LocalFileName(qs("f" + std::to_string(i) + ".h")), i % 3));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(toStd(made[size_t(i)]->name.givenName()), "f" + std::to_string(i) + ".h");
        EXPECT_EQ(made[size_t(i)]->type, i % 3);
        EXPECT_EQ(made[size_t(i)]->givenLength, int(("f" + std::to_string(i) + ".h").size()));
    }
    // Each record's index names it, on both sides of every block boundary.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(pool.at(made[size_t(i)]->index), made[size_t(i)]) << i;
    // The index keeps its widest value.
    SourceFileRecord wide(LocalFileName(qs("w.h")), 0);
    wide.index = ZvSourceRecordPool::MaxRecords - 1;
    EXPECT_EQ(std::uint32_t(wide.index), std::uint32_t(ZvSourceRecordPool::MaxRecords - 1));
    EXPECT_FALSE(wide.madeByQuotedInclude);
    for (int capacity : { 1, 2, 5 }) {
        SourceFileRecord *record = made[size_t(capacity)];
        record->dependencies = static_cast<std::uint32_t *>(arena.allocate(sizeof(std::uint32_t) * size_t(capacity)));
        record->dependencyCapacity = capacity;
        record->dependenciesInArena = true;
        for (int k = 0; k < capacity * 3 + 1; ++k)
            record->appendDependency(made[size_t(k * 97 % 1000)]);
        EXPECT_FALSE(record->dependenciesInArena);
        ASSERT_EQ(record->dependencyCount, capacity * 3 + 1);
        for (int k = 0; k < record->dependencyCount; ++k)
            EXPECT_EQ(pool.at(record->dependencies[k]), made[size_t(k * 97 % 1000)]) << capacity << " " << k;
    }
    // One that stays within its room stays in the arena.
    SourceFileRecord *record = made[10];
    record->dependencies = static_cast<std::uint32_t *>(arena.allocate(sizeof(std::uint32_t) * 4));
    record->dependencyCapacity = 4;
    record->dependenciesInArena = true;
    for (int k = 0; k < 4; ++k)
        record->appendDependency(made[size_t(k)]);
    EXPECT_TRUE(record->dependenciesInArena);
}

TEST(LocalFileNameTest, QuotesAndLocalForm)
{
    Option::resetForTesting();
    EXPECT_TRUE(LocalFileName().isNull());
    EXPECT_TRUE(LocalFileName(ZvString()).isNull());
    EXPECT_FALSE(LocalFileName(qs("")).isNull());
    EXPECT_EQ(toStd(LocalFileName(qs("\"a b.h\"")).givenName()), "a b.h");
    EXPECT_EQ(toStd(LocalFileName(qs("\"")).givenName()), "\"");
    EXPECT_EQ(toStd(LocalFileName(qs("x//y/../z\\w.h")).localName()), "x/z/w.h");
    EXPECT_TRUE(LocalFileName(qs("a")) == LocalFileName(qs("\"a\"")));
    Option::resetForTesting();
}

// The scanner's sets equal the compiler's on a generated tree without
// conditions: sources and a header pool in two directories, five quoted
// includes per source and a few per header.
TEST_F(Scanner, DependencySetsMatchTheCompiler)
{
    if (!generatortest::haveTool("g++"))
        GTEST_SKIP() << "g++ is not installed";
    makeDir("src");
    makeDir("inc");
    const int headers = 40;
    const int sources = 30;
    auto headerName = [](int i) { return (i % 3 == 0 ? std::string("src/") : std::string("inc/")) + "h" + std::to_string(i) + ".h"; };
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < headers; ++i) {
        // Headers only include later ones, so no guards are needed; each
        // differs from the others (the compiler takes identical files for one).
        std::string text = "// header " + std::to_string(i) + "\n";
        for (int k = 0; k < 3; ++k) {
            const int j = int(next() % headers);
            if (j > i)
                text += "#include \"h" + std::to_string(j) + ".h\"\n";
        }
        makeFile(headerName(i), text);
    }
    for (int i = 0; i < sources; ++i) {
        std::string text = "// source " + std::to_string(i) + "\n";
        for (int k = 0; k < 5; ++k)
            text += "#include \"h" + std::to_string(next() % headers) + ".h\"\n";
        text += "int f" + std::to_string(i) + "() { return 0; }\n";
        makeFile("src/s" + std::to_string(i) + ".cpp", text);
    }
    CobbleSourceFileInfo scanner;
    ZvVector<LocalFileName> paths;
    paths << LocalFileName(qat("inc")) << LocalFileName(qat("src"));
    scanner.setDependencyPaths(paths);
    for (int i = 0; i < sources; ++i) {
        const std::string source = "src/s" + std::to_string(i) + ".cpp";
        scanner.addSourceFile(qs(source), CobbleSourceFileInfo::SEEK_DEPS);
        std::set<std::string> ours;
        for (const ZvString &dep : scanner.dependenciesOf(qs(source)))
            ours.insert(std::filesystem::weakly_canonical(toStd(dep)).string());

        const generatortest::ToolResult gcc = generatortest::runTool({ "g++", "-MM", "-Iinc", "-Isrc", source }, root, root);
        ASSERT_EQ(gcc.status, 0) << source;
        std::string flat = gcc.out;
        for (size_t at; (at = flat.find("\\\n")) != std::string::npos;)
            flat.replace(at, 2, " ");
        std::istringstream words(flat);
        std::string word;
        std::set<std::string> theirs;
        words >> word; // the object
        words >> word; // the source itself
        while (words >> word)
            theirs.insert(std::filesystem::weakly_canonical(root + "/" + word).string());
        EXPECT_EQ(ours, theirs) << source;
    }
}

} // namespace

// The memo of includes found beside their includer against the full
// resolution: random quoted include texts (dot segments, doubled and
// backslash separators, environment references, quotes, blanks, non-ASCII
// names, missing files) from sources in several directories, scanned by
// two generators of one project, with the memo and without, in an in-source
// and a shadow build and across a clearing of the file information cache.
// Lists, counts and warnings must agree.
TEST_F(Scanner, BesideIncludeMemoAgreesWithFullResolution)
{
    class Generator : public generatortest::TestGenerator
    {
    public:
        using CobbleSourceFileInfo::setBesideIncludeMemo;
    };
    // Two names that share one 8-bit form ("?"), beside Latin-1 ones.
    // And one whose name build files cannot carry: its headers are left
    // out when a text names it, but not when a source beside them includes
    // them by their bare names.
    const std::vector<std::string> dirs = { "s", "s/t", "u v", "w$x", "h", "h/k", "\xc3\xa9", "\xd0\x96", "\xd0\xa4", "r;s" };
    for (const std::string &dir : dirs)
        makeDir(dir);
    std::vector<std::string> headers;
    for (const std::string &dir : dirs) {
        for (const char *name : { "a.h", "b.h", "\xc3\xbc.h" }) {
            headers.push_back(dir + "/" + name);
            makeFile(headers.back(), "");
        }
    }
    makeDir("build");
    filetest::ScopedEnv env("MEMO_V", "h");
    const std::vector<std::string> pieces = { "../", "./", "/", "//", "\\", "h/", "k/", "s/", "t/", "u v/", "w$x/",
                                              "\xc3\xa9/", "$(MEMO_V)/", "'", "a.h", "b.h", "\xc3\xbc.h", "c.h", "." };
    std::mt19937 random(29);
    std::vector<std::string> sources;
    std::string sourceList;
    // Ways from a source's directory up to the root, some of them taking
    // detours that cleaning removes and some that it cannot.
    const std::vector<std::string> detours = { "", "./", "h/../", "h//../", "s/t/../../", "$(MEMO_V)/../", "h\\../",
                                               "\xc3\xa9/../", "u v/../" };
    for (int i = 0; i < 120; ++i) {
        const std::string &dir = dirs[random() % dirs.size()];
        std::string up;
        for (char c : dir + "/")
            up += c == '/' ? "../" : "";
        std::string text;
        for (int n = 0; n < 12; ++n) {
            std::string name;
            const int kind = int(random() % 8);
            if (kind < 2) {
                // A header beside the source, by its bare name.
                const char *const bare[] = { "a.h", "b.h", "\xc3\xbc.h" };
                name = bare[random() % 3];
            } else if (kind < 6) {
                name = up + detours[random() % detours.size()] + headers[random() % headers.size()];
            } else {
                // Every length from none to six pieces.
                const int count = (i + n) % 7;
                for (int k = 0; k < count; ++k)
                    name += pieces[random() % pieces.size()];
            }
            text += "#include \"" + name + "\"\n";
        }
        sources.push_back(dir + "/src" + std::to_string(i) + ".cpp");
        makeFile(sources.back(), text);
        sourceList += " \"" + sources.back() + "\"";
    }
    CobbleProject *p = project("SOURCES =" + sourceList + "\n");
    for (const char *output : { "", "build" }) {
        for (const std::string &header : headers)
            makeFile(header, "");
        Option::outputDir = qat(output);
        // The scanner takes names as preparation left them: from the
        // output directory.
        auto fromOutput = [&](const std::string &name) { return qs(*output ? "../" + name : name); };
        Generator full;
        Generator memo;
        full.attachProject(p);
        memo.attachProject(p);
        memo.setBesideIncludeMemo(true);
        std::string fullErr;
        std::string memoErr;
        for (size_t i = 0; i < sources.size(); ++i) {
            // Halfway, the file information cache empties under both, and
            // two headers go: a remembered answer must not outlive it.
            if (i == sources.size() / 2) {
                clearRegisteredCaches();
                std::filesystem::remove(at("h/a.h"));
                std::filesystem::remove(at("s/b.h"));
            }
            testing::internal::CaptureStderr();
            full.addSourceFile(fromOutput(sources[i]), CobbleSourceFileInfo::SEEK_DEPS);
            fullErr += testing::internal::GetCapturedStderr();
            testing::internal::CaptureStderr();
            memo.addSourceFile(fromOutput(sources[i]), CobbleSourceFileInfo::SEEK_DEPS);
            memoErr += testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(memoErr, fullErr) << output;
        int found = 0;
        for (const std::string &source : sources) {
            const ZvStringList &fullList = full.dependenciesOf(fromOutput(source));
            found += fullList.size();
            EXPECT_EQ(toStd(memo.dependenciesOf(fromOutput(source)).join(ZvChar(u'|'))), toStd(fullList.join(ZvChar(u'|'))))
                    << source << " " << output;
        }
        for (const std::string &header : headers) {
            // Recorded relative to the output directory.
            for (const std::string &name : { header, "../" + header, at(header) })
                EXPECT_EQ(memo.includedCount(qs(name)), full.includedCount(qs(name))) << name << " " << output;
        }
        // The texts reach files often enough for the comparison to mean
        // something.
        EXPECT_GT(found, 200) << output;
        int counted = 0;
        for (const std::string &header : headers)
            counted += full.includedCount(fromOutput(header));
        EXPECT_GT(counted, 200) << output;
    }
}

// With the memo on, an includer whose plain relative name gives its
// directory is not asked of the stat hook for it (its file information
// would ask the system for the current directory each time); one whose
// name does not still is. Either way the includes resolve beside it.
TEST_F(Scanner, IncluderDirectoryFromPlainNamesAsksNoStatus)
{
    class Generator : public generatortest::TestGenerator
    {
    public:
        using CobbleSourceFileInfo::setBesideIncludeMemo;
        std::map<std::string, int> asked;

    protected:
        ZvFileInfo statFile(const LocalFileName &file) override
        {
            ++asked[toStd(file.localName())];
            return TestGenerator::statFile(file);
        }
    };
    for (const char *dir : { "s", "s/t", "u v", "\xc3\xa9", "q'r" }) {
        makeDir(dir);
        makeFile(std::string(dir) + "/a.cpp", "#include \"gone.h\"\n#include \"b.h\"\n");
        makeFile(std::string(dir) + "/b.h", "");
    }
    const struct
    {
        const char *source;
        const char *header;
        int asked;
    } cases[] = {
        { "s/t/a.cpp", "s/t/b.h", 0 },
        { "u v/a.cpp", "u v/b.h", 0 },
        { "\xc3\xa9/a.cpp", "\xc3\xa9/b.h", 1 },
        { "q'r/a.cpp", "q'r/b.h", 1 },
    };
    CobbleProject *p = project("SOURCES = x.cpp\n");
    for (const auto &c : cases) {
        const std::string source = c.source;
        Generator generator;
        generator.attachProject(p);
        generator.setBesideIncludeMemo(true);
        generator.addSourceFile(qs(source), CobbleSourceFileInfo::SEEK_DEPS);
        int asked = 0;
        for (const auto &[name, count] : generator.asked)
            asked += name.size() >= 5 && name.compare(name.size() - 5, 5, "a.cpp") == 0 ? count : 0;
        EXPECT_EQ(asked, c.asked) << source;
        EXPECT_EQ(toStd(generator.dependenciesOf(qs(source)).join(ZvChar(u'|'))), c.header) << source;
    }
}

// The short memo key against the name the scanner builds for a quoted
// include beside its includer: directories of one to four segments, texts
// of up to six segments of "..", ".", names and empty ones (so every count
// of ".." from none past the directory's depth), and stray bytes. Where the
// shortcut answers, it must give that name's key.
TEST(BesideIncludeKey, AgreesWithTheBuiltName)
{
    const std::vector<std::string> segments = { "..", "..", ".", "a", "bc", "x y", "", "h.h", "..." };
    const std::vector<std::string> stray = { "\\", "$(V)", "\"", "'", "\xc3\xa9", "\x01", "//", "/" };
    std::mt19937 random(7);
    int answered = 0;
    int deeper = 0;
    for (int n = 0; n < 40000; ++n) {
        std::string dir;
        const int depth = 1 + int(random() % 4);
        for (int i = 0; i < depth; ++i)
            dir += "/" + std::string(1, char('p' + random() % 3)) + (random() % 2 ? "q" : "");
        std::string text;
        const int count = n % 7;
        for (int i = 0; i < count; ++i)
            text += (i ? "/" : "") + segments[random() % segments.size()];
        if (random() % 8 == 0)
            text.insert(random() % (text.size() + 1), stray[random() % stray.size()]);
        ZvByteArray key("unset");
        const bool shortcut = zvBesideIncludeKey(ZvByteArray(dir.c_str()), text.data(), int(text.size()), &key);
        if (!shortcut) {
            EXPECT_EQ(key, ZvByteArray("unset")) << dir << " " << text;
            continue;
        }
        ++answered;
        if (text.rfind("../../", 0) == 0)
            ++deeper;
        const ZvString built = ZvDir(qs(dir)).absoluteFilePath(LocalFileName(qs(text)).localName());
        EXPECT_EQ(toStd(ZvString::fromLatin1(key)), toStd(LocalFileName(built).localName())) << dir << " + " << text;
    }
    EXPECT_GT(answered, 5000);
    EXPECT_GT(deeper, 150);
}

// The C-family lexer's shortcut over runs of ordinary code against the
// byte-at-a-time way: random files of directives, names, literals, raw
// strings, comments, continuations and line ends of both kinds, scanned
// both ways. The dependencies, the counts and the debug lines (which carry
// the line numbers) must agree.
TEST_F(Scanner, CodeShortcutAgreesWithByteSteps)
{
    for (const char *header : { "a.h", "b.h", "c d.h" })
        makeFile(header, "");
    const std::vector<std::string> pieces = {
        "#include \"a.h\"", "#include <b.h>", "# include \"c d.h\"", "#import \"b.h\"", "#define X 1", "int x;",
        " ", "\t", "\n", "\r\n", "\r", "\\\n", "\\\r\n", "\\", "/", "*", "//", "/*", "*/", "\"", "'", "R\"(", ")\"",
        "u8R\"d(", ")d\"", "x", "a.h", "<", ">", "#", "include", "()", "{ return 0; }", "\"a.h\"", "'\\''",
    };
    std::mt19937 random(13);
    Option::debugLevel = 5;
    int recorded = 0;
    for (int n = 0; n < 400; ++n) {
        std::string text;
        const int count = n % 60;
        for (int i = 0; i < count; ++i) {
            // Every fourth piece an include on a line of its own, so that
            // many survive the comments and literals around them.
            if (random() % 4 == 0)
                text += "\n" + pieces[random() % 4] + "\n";
            else
                text += pieces[random() % pieces.size()];
        }
        const std::string name = "s" + std::to_string(n) + ".cpp";
        makeFile(name, text);
        std::string out[2];
        std::string deps[2];
        int included[2] = { 0, 0 };
        for (int way = 0; way < 2; ++way) {
            zvSetScannerCodeShortcut(way == 0);
            CobbleSourceFileInfo scanner;
            testing::internal::CaptureStderr();
            scanner.addSourceFile(qs(name), CobbleSourceFileInfo::SEEK_DEPS);
            out[way] = testing::internal::GetCapturedStderr();
            for (const std::string &d : dependencies(scanner, name))
                deps[way] += d + "|";
            for (const char *header : { "a.h", "b.h", "c d.h" })
                included[way] += scanner.includedCount(qat(header));
        }
        EXPECT_EQ(out[0], out[1]) << text;
        EXPECT_EQ(deps[0], deps[1]) << text;
        EXPECT_EQ(included[0], included[1]) << text;
        recorded += included[1];
    }
    zvSetScannerCodeShortcut(true);
    Option::debugLevel = 0;
    EXPECT_GT(recorded, 300);
}

// The includer's directory key from the names alone against the file
// information's absolute path: relative names of up to five segments of
// names, ".", ".." and empty ones, with stray bytes, under the scratch
// directory. Where the shortcut answers it must give that path.
TEST_F(Scanner, IncluderDirectoryKeyAgreesWithTheFileInformation)
{
    const std::vector<std::string> segments = { "a", "b c", "..", ".", "", "x.cpp", "...", ".h" };
    const std::vector<std::string> stray = { "\\", "$(V)", "\"", "\xc3\xa9", "/" };
    std::mt19937 random(17);
    const ZvString current = currentWorkingDir();
    int answered = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string name;
        const int count = 1 + n % 5;
        for (int i = 0; i < count; ++i)
            name += (i ? "/" : "") + segments[random() % segments.size()];
        if (random() % 8 == 0)
            name.insert(random() % (name.size() + 1), stray[random() % stray.size()]);
        ZvByteArray key("unset");
        if (!zvIncluderDirectoryKey(current, qs(name), &key)) {
            EXPECT_EQ(key, ZvByteArray("unset")) << name;
            continue;
        }
        ++answered;
        EXPECT_EQ(toStd(ZvString::fromLatin1(key)), toStd(ZvFileInfo(qs(name)).absolutePath())) << name;
    }
    EXPECT_GT(answered, 3000);
    // Not under the root, nor under a directory that is not plain.
    ZvByteArray key;
    EXPECT_FALSE(zvIncluderDirectoryKey(qs("/"), qs("a/b.cpp"), &key));
    EXPECT_FALSE(zvIncluderDirectoryKey(qs("/x\\y"), qs("a/b.cpp"), &key));
    // The answer for the directory follows each change of it.
    const struct
    {
        const char *dir;
        const char *name;
        const char *key; // null: no key
    } changes[] = {
        { "/p/q", "a/b.cpp", "/p/q/a" }, { "/p/./q", "a/b.cpp", nullptr }, { "/p/q", "b.cpp", "/p/q" },
        { "/p/q/", "b.cpp", nullptr },   { "/", "b.cpp", nullptr },        { "/r", "s/t/b.cpp", "/r/s/t" },
    };
    for (const auto &c : changes) {
        key = ZvByteArray("unset");
        EXPECT_EQ(zvIncluderDirectoryKey(qs(c.dir), qs(c.name), &key), c.key != nullptr) << c.dir;
        EXPECT_EQ(key, ZvByteArray(c.key ? c.key : "unset")) << c.dir;
    }
}

// The byte test for names that build files cannot carry against the text
// one: every ASCII text of one and two bytes, and random longer ones.
TEST(RefusedBytes, AgreeWithTheTextTest)
{
    std::vector<std::string> texts;
    for (int a = 0; a < 128; ++a) {
        texts.push_back(std::string(1, char(a)));
        for (int b = 0; b < 128; ++b)
            texts.push_back(std::string(1, char(a)) + char(b));
    }
    std::mt19937 random(19);
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        const int length = int(random() % 30);
        for (int i = 0; i < length; ++i)
            text += char(0x20 + random() % 0x5f);
        texts.push_back(text);
    }
    int refused = 0;
    for (const std::string &text : texts) {
        const bool byBytes = zvHasRefusedByte(text.data(), int(text.size()));
        refused += byBytes;
        EXPECT_EQ(byBytes, zvIsRefusedFileName(ZvString::fromLatin1(text.data(), int(text.size())))) << text;
    }
    EXPECT_GT(refused, 1000);
}

// The workers that read and lex a long list ahead of the serial pass
// against that pass alone: random sources (byte order marks, line ends,
// comments, includes that resolve, miss or name the list's own files),
// empty ones, ones that cannot be read (a directory, a FIFO, a missing
// name, a file without read permission), repeats in the list, forms, and
// lists of every length around the worker threshold and past the window
// of results held ahead. Debug lines, warnings, dependency lists and
// counts must agree, from the project directory and from a build
// directory below it (where the hook's name differs from the list's), and
// where only some names of a list are written as the hook gives them.
TEST_F(Scanner, WorkersAgreeWithTheSerialPass)
{
    class Generator : public generatortest::TestGenerator
    {
    public:
        using CobbleSourceFileInfo::setBesideIncludeMemo;
    };
    makeDir("inc");
    makeDir("src");
    makeDir("build");
    const std::vector<std::string> headers = { "a.h", "inc/b.h", "src/c.h", "c d.h" };
    for (const std::string &header : headers)
        makeFile(header, "#include \"a.h\"\n");
    const std::vector<std::string> pieces = {
        "#include \"a.h\"\n", "#include <inc/b.h>\n", "#include \"c.h\"\n", "# include \"c d.h\"\n",
        "#include \"missing.h\"\n", "#include \"s3.cpp\"\n", "#include \"a;b.h\"\n", "#import <a.h>\n",
        "int x;\n", "/* #include \"a.h\" */\n", "// x\n", "\r\n", "\\\n", "\"#include\"", "R\"(\n#include \"a.h\"\n)\"\n",
    };
    std::mt19937 random(31);
    const int threshold = zvScannerWorkerThreshold();
    const int fileCount = 1100;
    std::vector<std::string> sources;
    for (int i = 0; i < fileCount; ++i) {
        const std::string name = "src/s" + std::to_string(i) + ".cpp";
        sources.push_back(name);
        switch (i % 50) {
        case 7:
            continue; // missing
        case 11:
            makeDir(name);
            continue;
        case 13:
            ASSERT_EQ(::mkfifo(at(name).c_str(), 0644), 0);
            continue;
        case 17:
            // Unreadable unless the tests run as root.
            makeFile(name, "#include \"a.h\"\n", 0);
            continue;
        case 19:
            makeFile(name, "");
            continue;
        default:
            break;
        }
        std::string text = i % 9 == 0 ? "\xef\xbb\xbf" : "";
        const int count = int(random() % 12);
        for (int n = 0; n < count; ++n)
            text += pieces[random() % pieces.size()];
        makeFile(name, text);
    }
    makeFile("src/f.ui", "<ui>\n<includehint>a.h</includehint>\n<include>inc/b.h</include>\n</ui>\n");
    // The list lengths: around the threshold, and past the window.
    const std::vector<int> lengths = { threshold - 1, threshold, threshold + 1, fileCount };
    CobbleProject *p = project("SOURCES = x.cpp\n");
    int found = 0;
    for (const char *output : { "", "build" }) {
        for (const int debug : { 0, 5 }) {
            for (const auto mode : { CobbleSourceFileInfo::NonRecursive, CobbleSourceFileInfo::Recursive }) {
                Option::outputDir = qat(output);
                auto fromOutput = [&](const std::string &name) { return qs(*output ? "../" + name : name); };
                std::string out[2];
                std::string deps[2];
                for (int way = 0; way < 2; ++way) {
                    // Fresh file information each way: the serial pass may
                    // not borrow the other's answers.
                    clearRegisteredCaches();
                    zvSetScannerWorkers(way == 0 ? 0 : 3);
                    Option::debugLevel = debug;
                    Generator scanner;
                    scanner.attachProject(p);
                    scanner.setBesideIncludeMemo(true);
                    scanner.setDependencyMode(mode);
                    ZvVector<LocalFileName> paths;
                    paths.append(LocalFileName(qat("")));
                    scanner.setDependencyPaths(paths);
                    testing::internal::CaptureStderr();
                    int from = 0;
                    for (const int length : lengths) {
                        ProStringList list;
                        for (int i = 0; i < length; ++i) {
                            // Repeats: a stretch already scanned, and a
                            // file twice in a row.
                            // Every third name written with "./": the hook's name
                            // differs from it, not from the names around it.
                            const int index = (from + i) % fileCount;
                            list.append(ProString((i % 3 == 1 ? ZvString::fromLatin1("./") : ZvString())
                                                  + fromOutput(sources[size_t(index)])));
                            if (i % 97 == 5)
                                list.append(ProString(fromOutput(sources[size_t(index)])));
                        }
                        from += length / 2;
                        scanner.addSourceFiles(list, CobbleSourceFileInfo::SEEK_DEPS, CobbleSourceFileInfo::TYPE_C);
                        ProStringList forms;
                        for (int i = 0; i < length; ++i)
                            forms.append(ProString(fromOutput(i % 2 ? "src/f.ui" : sources[size_t(i)])));
                        scanner.addSourceFiles(forms, CobbleSourceFileInfo::SEEK_DEPS, CobbleSourceFileInfo::TYPE_UI);
                    }
                    out[way] = testing::internal::GetCapturedStderr();
                    for (const std::string &source : sources) {
                        const ZvStringList list = scanner.dependenciesOf(fromOutput(source));
                        if (way == 0)
                            found += list.size();
                        deps[way] += toStd(list.join(ZvChar(u'|'))) + ";"
                                + std::to_string(scanner.includedCount(fromOutput(source))) + "\n";
                    }
                    for (const std::string &header : headers)
                        deps[way] += std::to_string(scanner.includedCount(fromOutput(header))) + " ";
                }
                EXPECT_EQ(out[0], out[1]) << output << " " << debug << " " << mode;
                EXPECT_EQ(deps[0], deps[1]) << output << " " << debug << " " << mode;
            }
        }
    }
    zvSetScannerWorkers(-1);
    Option::debugLevel = 0;
    EXPECT_GT(found, 2000);
}
