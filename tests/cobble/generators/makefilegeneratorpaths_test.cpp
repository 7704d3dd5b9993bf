// Path fixing over real directories as one table, the file information
// cache, VPATH lookup, compiler inputs, the dependency-directory search and
// the program test of command lines.
#include "generatortest.h"

#include "codecs/zvtextcodec.h"
#include "generators/fileinfocache.h"
#include "io/zvfilesystemengine_p.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <random>
#include <sys/stat.h>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;
using MD = ZvFileSystemMetaData;

// Fixture with a project in home/u/src/app and a separate output tree in home/u/build/app, both
// four levels below the test's root. The two share home/u, so a name going from one to the other
// climbs two levels: ../../src/app/main.cpp.
class PathFixing : public generatortest::GeneratorTest
{
protected:
    // The base class's SetUp runs first because the directories, the link and the project below
    // are all made with its helpers.
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        std::filesystem::create_directories(at("home/u/build/app/sub"));
        // A second spelling of the output directory. The table's "link" row expects the same
        // ../../src/app/main.cpp as the real path gives, so relative names must be worked out from
        // the link's target and not from the link's own place right below the root.
        makeLink(at("home/u/build/app"), "link");
        p = project("", "home/u/src/app");
        generator.attachProject(p);
    }
    // Shared by each row and round of a test, so whatever a case puts into its variables has to be
    // cleared before the next case.
    CobbleProject *p = nullptr;
    TestGenerator generator;
};

// Runs fixifyPath over one table of settings and inputs, then checks what needs captured warnings
// or other global options, and last the list form and the scanner's hooks, which give the same
// results as the single call.
TEST_F(PathFixing, FixifyPathTable)
{
    const std::string src = root + "/home/u/src/app";
    const std::string build = root + "/home/u/build/app";
    // Short names for the two forms that can be forced. A asks for an absolute result; R asks for
    // a relative one even under no_fixpath, where a//main.cpp would otherwise just be tidied to
    // a/main.cpp.
    enum { A = MakefileGenerator::PathFixAbsolute, R = MakefileGenerator::PathFixRelative };
    const struct
    {
        const char *outDir; // below the root; "" for the project directory (an in-source build)
        const char *depth;  // COBBLE_PROJECT_DEPTH, or null
        bool noFixpath;
        // Bit 1 reads the input from the output directory and bit 2 writes the result for the
        // project directory. With 0, main.cpp becomes ../../src/app/main.cpp; with 3 the way back
        // gives main.cpp; with 1 or 2 alone both ends are the same directory and the name stays
        // short.
        int flags;
        // When false, the doubled slash of a//b.cpp is left in place for an in-source build; when
        // true the same kind of name is cleaned to a/b.cpp.
        bool canonical;
        std::string input;
        std::string expected;
    } cases[] = {
        { "home/u/build/app", nullptr, false, 0, true, "main.cpp", "../../src/app/main.cpp" },
        { "home/u/build/app", nullptr, false, 3, true, "../../src/app/main.cpp", "main.cpp" },
        { "home/u/build/app", nullptr, false, A, true, "main.cpp", src + "/main.cpp" },
        { "home/u/build/app", nullptr, false, A | 1, true, "x.o", build + "/x.o" },
        { "home/u/build/app", nullptr, false, 1, true, "obj//x.o", "obj/x.o" },
        { "home/u/build/app", nullptr, false, 2, true, "main.cpp", "main.cpp" },
        { "home/u/build/app", nullptr, false, 0, true, "a/../b.cpp", "../../src/app/b.cpp" },
        { "home/u/build/app", nullptr, false, 0, true, build, "." },
        { "home/u/build/app", nullptr, false, 0, true, build + "/sub/x", "sub/x" },
        { "home/u/build/app", nullptr, false, 0, true, "/usr/include/x.h", "/usr/include/x.h" },
        { "link", nullptr, false, 0, true, "main.cpp", "../../src/app/main.cpp" },
        { "home/u/build/app", "1", false, 0, true, "main.cpp", src + "/main.cpp" },
        { "home/u/build/app", "2", false, 0, true, "main.cpp", "../../src/app/main.cpp" },
        { "home/u/build/app", "0", false, 0, true, "main.cpp", src + "/main.cpp" },
        { "home/u/build/app", "many", false, 0, true, "main.cpp", src + "/main.cpp" },
        { "home/u/build/app", nullptr, true, 0, true, "a//main.cpp", "a/main.cpp" },
        { "home/u/build/app", nullptr, true, R, true, "main.cpp", "../../src/app/main.cpp" },
        { "", nullptr, false, 0, true, "./a//b.cpp", "a/b.cpp" },
        { "", nullptr, false, 0, false, "a//b.cpp", "a//b.cpp" },
        { "", nullptr, false, 0, true, src, "." },
        { "", nullptr, false, 0, true, "", "" },
        { "home/u/build/app", nullptr, false, A, true, "~/lib", root + "/home/lib" },
    };
    // The "~/lib" row expects the home directory below the test's root, so HOME must not be the
    // one of the user running the tests.
    filetest::ScopedEnv home("HOME", at("home").c_str());
    for (const auto &c : cases) {
        Option::outputDir = *c.outDir ? qat(c.outDir) : qs(src);
        // The depth limits how many levels a relative result may climb. The way from build/app to
        // src/app needs two, so "2" keeps the relative form while "1" and "0" fall back to the
        // absolute one. "many" is no number and ends like "0".
        ProStringList &depth = p->values(ProVarName("COBBLE_PROJECT_DEPTH"));
        depth.clear();
        // A null depth leaves the variable empty, which is not the same as "0": without a value
        // main.cpp still comes out relative.
        if (c.depth)
            depth.append(ProString(c.depth));
        ProStringList &config = p->values(ProVarName("CONFIG"));
        // Takes away just this one word, since the project's other CONFIG values have to survive
        // from row to row.
        config.removeAll("no_fixpath");
        if (c.noFixpath)
            config.append(ProString("no_fixpath"));
        EXPECT_EQ(toStd(generator.fixifyPath(qs(c.input), c.flags, c.canonical)), c.expected)
                << c.input << " flags " << c.flags << " out " << c.outDir;
    }

    // A tilde with a user name stays and warns.
    Option::outputDir = qs(src);
    // The warning goes to stderr, so the capture has to start before the call and is read after
    // it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(toStd(generator.fixifyPath(qs("~user/lib"))), "~user/lib");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: Unable to expand ~ in ~user/lib\n");

    // The cache-file depth counts when the variable is not set.
    Option::outputDir = qat("home/u/build/app");
    p->values(ProVarName("COBBLE_PROJECT_DEPTH")).clear();
    // One level is fewer than the two needed, so the result turns absolute although the project
    // variable is empty.
    Option::cacheFileDepth = 1;
    EXPECT_EQ(toStd(generator.fixifyPath(qs("main.cpp"))), src + "/main.cpp");
    // Other modes search four levels whatever the settings.
    p->values(ProVarName("COBBLE_PROJECT_DEPTH")).append(ProString("0"));
    // The depth of 0 set just above would force an absolute name when generating a makefile. In
    // this mode the two levels fit within four, so the relative form returns.
    Option::mode = Option::ModeGenerateProject;
    EXPECT_EQ(toStd(generator.fixifyPath(qs("main.cpp"))), "../../src/app/main.cpp");
    // Option holds global state. The mode, the variable and the cache depth all go back here,
    // because the checks below expect relative names again.
    Option::mode = Option::ModeGenerateMakefile;
    p->values(ProVarName("COBBLE_PROJECT_DEPTH")).clear();
    Option::cacheFileDepth = -1;

    ZvStringList list;
    EXPECT_TRUE(generator.fixifyPaths(list).isEmpty());
    // The empty name in the middle has to vanish from the result. Had it been kept, the joined
    // text below would show two spaces between the names.
    list << qs("main.cpp") << ZvString() << qs("b.cpp");
    EXPECT_EQ(toStd(generator.fixifyPaths(list, MakefileGenerator::PathFixNone).join(ZvChar(u' '))),
              "../../src/app/main.cpp ../../src/app/b.cpp");

    // The scanner's hooks: build-file form, or the form to open.
    EXPECT_EQ(toStd(generator.resolveSourcePath(LocalFileName(qs("main.cpp")), false).givenName()),
              "../../src/app/main.cpp");
    // With true the direction is reversed: the build-file form goes in, and main.cpp comes out as
    // it can be opened from the project directory.
    EXPECT_EQ(toStd(generator.resolveSourcePath(LocalFileName(qs("../../src/app/main.cpp")), true).givenName()),
              "main.cpp");
    // The directory is not compared with a fixed text but with the fixed form of the project's own
    // directory, so the two ways of getting it cannot drift apart.
    EXPECT_EQ(toStd(generator.specDirectory()), toStd(generator.fixifyPath(p->specDir())));
    EXPECT_FALSE(generator.specDirectory().isEmpty());
}

// Names already in their final form skip most of path fixing; over random
// names, flags, output directories, separators and no_fixpath, each
// answer must be the whole way's.
TEST_F(PathFixing, ShortcutAgreesWithTheWholeWay)
{
    const std::string src = root + "/home/u/src/app";
    filetest::ScopedEnv home("HOME", at("home").c_str());
    filetest::ScopedEnv var("PF_PART", "sub");
    // Pieces that a shortcut could wrongly take as final: dot segments, an empty piece that
    // doubles a slash or ends the name with one, a variable to expand (PF_PART, set above), a
    // tilde, a backslash and quotes.
    const char *segments[] = { "a", "main.cpp", "sub", "..", ".", "", "x.o", "$(PF_PART)", "~", "b\\c", "\"q\"" };
    // The seed is fixed and std::mt19937 gives the same numbers everywhere, so a failing round
    // comes back on the next run.
    std::mt19937 random(72);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    int failures = 0;
    int asked = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string name;
        // Four of the six picks put a prefix before the segments. The other two fall to the
        // default and leave a relative name. The longer run of ../ climbs five levels, one more
        // than the project directory lies below the root.
        switch (pick(6)) {
        case 0: name = src + "/"; break;
        case 1: name = root + "/home/u/build/app/"; break;
        case 2: name = "~/"; break;
        case 3: name = pick(2) ? "../" : "../../../../../"; break;
        default: break;
        }
        const int count = 1 + pick(4);
        // The first segment gets no separator; later ones get "/" or, one time in eight, "//".
        // Picking "a", "" and "x.o" can thus give a//x.o even without the doubled separator.
        for (int i = 0; i < count; ++i)
            name += std::string(i ? (pick(8) ? "/" : "//") : "") + segments[pick(int(std::size(segments)))];
        // Values 0 to 15 cover every combination of the four lowest flag bits, including ones that
        // the table above does not try.
        const int flags = pick(16);
        const bool canonical = pick(4) != 0;
        // The empty entry stands for the project directory itself. The others reach the output by
        // a link, from above the project and from one and three levels below it.
        const char *outDirs[] = { "", "home/u/build/app", "link", "home/u/src/app/sub", "home/u", "home/u/src/app/x/y/z" };
        const std::string outDir = outDirs[pick(int(std::size(outDirs)))];
        ProStringList &depth = p->values(ProVarName("COBBLE_PROJECT_DEPTH"));
        depth.clear();
        // One round in four sets a limit of 0 to 3 levels, on both sides of the two that the usual
        // way needs; the other rounds leave the variable empty.
        if (pick(4) == 0)
            depth.append(ProString(qs(std::to_string(pick(4)))));
        Option::outputDir = outDir.empty() ? qs(src) : qat(outDir);
        Option::dirSeparator = qs(pick(5) ? "/" : "\\");
        ProStringList &config = p->values(ProVarName("CONFIG"));
        config.removeAll("no_fixpath");
        if (pick(3) == 0)
            config.append(ProString("no_fixpath"));
        // Indexed by the bool of the loop below: answers[1] is the shortcut's, answers[0] the
        // whole way's.
        std::string answers[2];
        for (const bool shortcut : { true, false }) {
            // Both ways run in one process with the same settings, so the switch is the only thing
            // that differs between the two calls.
            zvSetPathFixShortcut(shortcut);
            testing::internal::CaptureStderr();
            answers[shortcut] = toStd(generator.fixifyPath(qs(name), flags, canonical));
            // The warnings are part of the answer. A shortcut that returns the right name but
            // loses or adds a warning counts as a difference.
            answers[shortcut] += "|" + testing::internal::GetCapturedStderr();
        }
        // The switch is global, so it is turned on again before anything else can fix a path.
        zvSetPathFixShortcut(true);
        ++asked;
        // The count goes up just for answers that differ, and the first nine are printed in full.
        // The total is checked after the loop, so further failures still count without flooding
        // the log.
        if (answers[0] != answers[1] && ++failures < 10)
            ADD_FAILURE() << name << " flags " << flags << " canonical " << canonical << " out " << outDir
                          << " separator " << toStd(Option::dirSeparator) << ": " << answers[1] << " against "
                          << answers[0];
    }
    // Some rounds leave a backslash as the global separator, and the project's variables hold the
    // last round's values; all are put back here.
    Option::dirSeparator = qs("/");
    p->values(ProVarName("CONFIG")).removeAll("no_fixpath");
    p->values(ProVarName("COBBLE_PROJECT_DEPTH")).clear();
    EXPECT_EQ(failures, 0) << "of " << asked;
}

// Follows one file through the cache's rules: a miss is asked again, so the new file is seen; a
// hit is kept, so the removed file still exists for the cache until it is cleared.
TEST_F(PathFixing, FileInfoCacheKeepsExistingFilesOnly)
{
    const std::string dir = root + "/home/u/src/app";
    EXPECT_FALSE(MakefileGenerator::fileExists(qs("late.txt")));
    makeFile("home/u/src/app/late.txt", "");
    EXPECT_TRUE(MakefileGenerator::fileExists(qs("late.txt")));
    std::filesystem::remove(dir + "/late.txt");
    // The file is gone from disk, so this answer can come just from the cache. Callers have to
    // clear or release the cache before they can see a removal.
    EXPECT_TRUE(MakefileGenerator::fileExists(qs("late.txt")));
    EXPECT_TRUE(generator.statFile(LocalFileName(qs("late.txt"))).exists());
    clearRegisteredCaches();
    EXPECT_FALSE(MakefileGenerator::fileExists(qs("late.txt")));

    // A relative name is keyed with the current directory.
    makeFile("home/u/src/app/f", "");
    EXPECT_TRUE(MakefileGenerator::fileExists(qs("f")));
    // Both the process's directory and the program's own record of it are changed; the cache's key
    // and the file system's answer have to speak of the same place.
    ASSERT_EQ(::chdir(at("home").c_str()), 0);
    setCurrentWorkingDir(qat("home"));
    EXPECT_FALSE(MakefileGenerator::fileExists(qs("f")));
    // What is left is the f of the project directory. The question from home was a miss and left
    // no record, and late.txt went with the clearing.
    EXPECT_EQ(FileInfoCache::size(), 1);
}

// Released before the driver's clearing, in both forms of the table: asked
// again, the file system answers; the generation moves on, and the
// driver's clearing after the table was built again frees it once.
TEST_F(PathFixing, FileInfoCacheReleasedAsksAgain)
{
    // Both forms of the table go through the same steps, so a difference in how they free or
    // rebuild themselves shows under the trace's name.
    for (const bool compact : { true, false }) {
        SCOPED_TRACE(compact ? "compact records" : "whole records");
        FileInfoCache::setCompactRecords(compact);
        const std::string dir = root + "/home/u/src/app";
        makeFile("home/u/src/app/gone.txt", "");
        EXPECT_TRUE(MakefileGenerator::fileExists(qs("gone.txt")));
        std::filesystem::remove(dir + "/gone.txt");
        // Read before the release, so the comparison further down shows that the number moved.
        // Code that remembers a generation can tell by this that its records are gone.
        const unsigned before = FileInfoCache::generation();
        FileInfoCache::release();
        EXPECT_EQ(FileInfoCache::size(), 0);
        // Releasing an empty table has to be harmless, since callers may do it twice.
        FileInfoCache::release();
        EXPECT_FALSE(MakefileGenerator::fileExists(qs("gone.txt")));
        EXPECT_NE(FileInfoCache::generation(), before);
        makeFile("home/u/src/app/kept.txt", "");
        EXPECT_TRUE(MakefileGenerator::fileExists(qs("kept.txt")));
        // One record and not two: the failed question for gone.txt was not kept, so the table
        // built after the release holds kept.txt alone.
        EXPECT_EQ(FileInfoCache::size(), 1);
        clearRegisteredCaches();
        EXPECT_EQ(FileInfoCache::size(), 0);
    }
    // The form of the table is a global setting and the loop ends with whole records, so later
    // tests need the compact form back.
    FileInfoCache::setCompactRecords(true);
}

// The cache filled by a long list at once against the same names asked one
// by one, over random trees of files, directories, links and missing
// names: after the first question every file grows and changes its mode,
// so an answer not taken from the first status query shows, and names
// created after it must be seen (misses are not kept).
TEST_F(PathFixing, PrefetchAgreesWithOneByOne)
{
    // What one question yields, copied into plain values. The defaulted comparison looks at every
    // member, so a field added here is compared without further code.
    struct Answer
    {
        bool exists, isFile, isDir, isLink;
        zvint64 size;
        int permissions;
        std::string absolute;
        bool operator==(const Answer &) const = default;
    };
    const std::string base = "home/u/src/app";
    for (int round = 0; round < 6; ++round) {
        std::vector<std::string> names;
        std::vector<std::string> late;
        std::vector<std::vector<Answer>> answers;
        std::vector<int> sizes;
        // The tree is built twice from the same seed, first for the list at once and then for the
        // single questions. answers[0] and sizes[0] thus belong to the prefetch.
        for (const bool atOnce : { true, false }) {
            std::mt19937 random(unsigned(round) * 7919u + 1u);
            const auto pick = [&](int n) { return int(random() % unsigned(n)); };
            const std::string dir = "pf" + std::to_string(round);
            std::filesystem::remove_all(at(base + "/" + dir));
            std::filesystem::create_directories(at(base + "/" + dir + "/sub"));
            names.clear();
            late.clear();
            std::vector<std::string> files;
            // The number of entries runs from two below the threshold up to the threshold itself,
            // plus 150 in rounds 0 and 3. Extra spellings and repeats can lengthen the list
            // further, so both sides of the limit get tried.
            const int count = FileInfoCache::PrefetchThreshold - 2 + pick(3) + (round % 3 == 0 ? 150 : 0);
            for (int i = 0; i < count; ++i) {
                // The running number makes each leaf unique, so no two entries of a round fight
                // over one place on disk.
                const std::string leaf = (pick(3) == 0 ? "sub/" : "") + ("n" + std::to_string(i));
                const std::string rel = dir + "/" + leaf;
                // Of eight picks three make a file, one a directory, one a link to an earlier
                // file, one a dangling link, one a file that comes later, and one nothing at all.
                switch (pick(8)) {
                case 0: case 1: case 2:
                    makeFile(base + "/" + rel, std::string(size_t(pick(40)), 'x'), pick(2) ? 0644 : 0600);
                    files.push_back(rel);
                    break;
                case 3:
                    makeDir(base + "/" + rel);
                    break;
                case 4:
                    // Early in the round there may be no file to point at yet; the link then
                    // dangles like those of the next case.
                    if (!files.empty())
                        makeLink(at(base + "/" + files[size_t(pick(int(files.size())))]), base + "/" + rel);
                    else
                        makeLink("nowhere", base + "/" + rel);
                    break;
                case 5:
                    makeLink("nowhere", base + "/" + rel);
                    break;
                case 6:
                    late.push_back(rel);
                    break;
                default:
                    break; // missing for good
                }
                // The same entry by other spellings, now and then twice.
                switch (pick(6)) {
                case 0: names.push_back(at(base + "/" + rel)); break;
                case 1: names.push_back("./" + rel); break;
                // Passes through sub and back, which works for any entry because sub is made
                // before the loop.
                case 2: names.push_back(dir + "/sub/../" + leaf); break;
                case 3: names.push_back(""); names.push_back(rel); break;
                default: names.push_back(rel); break;
                }
                if (pick(10) == 0)
                    names.push_back(names[size_t(pick(int(names.size())))]);
            }
            // Clears the records of the other run. Without it the second run would find the first
            // run's answers and the comparison would prove nothing.
            clearRegisteredCaches();
            ZvStringList list;
            for (const std::string &name : names)
                list.append(qs(name));
            if (atOnce) {
                // The caller alone, with two threads, with eight.
                FileInfoCache::setPrefetchWorkers(round % 3 == 0 ? 1 : round % 3 == 1 ? 3 : 9);
                FileInfoCache::prefetch(list);
                FileInfoCache::setPrefetchWorkers(-1);
            } else {
                for (const ZvString &name : list)
                    FileInfoCache::fileInfo(name).exists();
            }
            // Counted before the late files appear, as those add records of their own once they
            // are asked for below.
            sizes.push_back(FileInfoCache::size());
            for (const std::string &file : files) {
                filetest::writeFile(at(base + "/" + file), "grown past its first size");
                // Neither first mode, 0644 or 0600, equals 0755, so a status read again after this
                // point gives itself away by its permissions.
                ASSERT_EQ(::chmod(at(base + "/" + file).c_str(), 0755), 0);
            }
            for (const std::string &name : late)
                makeFile(base + "/" + name, "late");
            std::vector<Answer> got;
            for (const ZvString &name : list) {
                // For names found earlier this must give the first size and mode back, while the
                // late names must now exist.
                const ZvFileInfo info = FileInfoCache::fileInfo(name);
                got.push_back({ info.exists(), info.isFile(), info.isDir(), info.isSymLink(), info.size(),
                                int(info.permissions().toInt()), toStd(info.absoluteFilePath()) });
            }
            answers.push_back(got);
        }
        ASSERT_EQ(answers[0].size(), answers[1].size());
        // names holds the list of the second run, and the equal seeds make it the same as the
        // first one's, so the index fits both.
        for (size_t i = 0; i < answers[0].size(); ++i)
            EXPECT_TRUE(answers[0][i] == answers[1][i]) << "round " << round << ": " << names[i];
        EXPECT_EQ(sizes[0], sizes[1]) << "round " << round;
    }
}

// The compact records against whole ZvFileInfo records in a hash, over the
// same random questions: names of Latin-1 units and of wider ones (stored
// as UTF-16), long spellings of one file (which fill the name blocks and
// pass the length that gets a block of its own), more records than one
// record block holds, relative names asked from two current directories,
// absolute names, missing names, a list asked at once, and files that
// change after the first question (both must keep the first answers).
TEST_F(PathFixing, CompactRecordsAgreeWithWholeRecords)
{
    // Like the answers of the prefetch test, with the modification time and the name as it was
    // asked added: a compact record has to give back the caller's spelling and not just the
    // absolute path.
    struct Answer
    {
        bool exists, isFile, isDir;
        zvint64 size;
        int permissions;
        zvint64 modified;
        std::string given, absolute;
        bool operator==(const Answer &) const = default;
    };
    const std::string base = "home/u/src/app/cr";
    // Some literals are split because a hex escape runs on for as long as hex digits follow.
    // "\xBCber" would swallow the b and the e, so the escape has to end its own literal.
    const std::vector<std::string> leaves = { "plain.c", "\xC3\xBC" "ber.c", "\xC4\x81" "wide.c", "\xE2\x82\xAC" "uro",
                                              "d", "d/in.h", "\xC4\x81" "dir/x" };
    // Names as UTF-8, so that some hold units beyond Latin-1.
    const auto text = [](const std::string &name) { return ZvString::fromUtf8(name.c_str(), int(name.size())); };
    const auto utf8 = [](const ZvString &name) {
        const ZvByteArray bytes = name.toUtf8();
        return std::string(bytes.constData(), size_t(bytes.size()));
    };
    ZvTextCodec *const oldCodec = ZvTextCodec::installedLocaleCodec();
    // File names are turned into bytes by the locale's codec. Without UTF-8 here the wide names
    // could not match the files on disk; the old codec is installed again at the end of the test.
    ZvTextCodec::installLocaleCodec(ZvTextCodec::codecForName(ZvByteArray("UTF-8")));
    // Counts the wide names that were really found. If they were all missing in both runs the
    // answers would still agree, so the last check of the test asks for more than a hundred.
    int wideFound = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<std::vector<Answer>> answers;
        std::vector<int> sizes;
        std::vector<std::string> asked;
        for (const bool compact : { true, false }) {
            std::mt19937 random(unsigned(round) * 104729u + 3u);
            const auto pick = [&](int n) { return int(random() % unsigned(n)); };
            std::filesystem::remove_all(at(base));
            for (const char *side : { "/one", "/two" }) {
                std::filesystem::create_directories(at(base + side + "/d"));
                std::filesystem::create_directories(at(base + side + "/\xC4\x81" "dir"));
            }
            // Each side holds a different subset, with different sizes.
            for (size_t i = 0; i < leaves.size(); ++i) {
                // This leaf is the directory made above, so no file can be written in its place.
                if (leaves[i] == "d")
                    continue;
                if (pick(4))
                    makeFile(base + "/one/" + leaves[i], std::string(size_t(pick(30)), 'a'), 0644);
                if (pick(4))
                    makeFile(base + "/two/" + leaves[i], std::string(size_t(pick(30)), 'b'), 0600);
            }
            // Both runs see the same times.
            const auto settle = [&](int hours) {
                const auto when = std::filesystem::file_time_type() + std::chrono::hours(24 * 365 * 50 + hours);
                for (const auto &e : std::filesystem::recursive_directory_iterator(at(base)))
                    std::filesystem::last_write_time(e.path(), when);
            };
            settle(0);
            FileInfoCache::setCompactRecords(compact);
            // Puts a detour before the leaf that does not change which file is meant. Three picks
            // in five repeat "./", one goes through d and back, and one leaves the leaf bare.
            const auto spell = [&](const std::string &leaf) {
                std::string name;
                switch (pick(5)) {
                case 0: case 1: case 2: {
                    // 0 to about 2,400 bytes of "./" before the leaf.
                    const int repeats = pick(3) == 0 ? 400 + pick(800) : pick(400);
                    for (int r = 0; r < repeats; ++r)
                        name += "./";
                    break;
                }
                case 3: name = "d/../"; break;
                default: break;
                }
                return name + leaf;
            };
            std::vector<std::pair<int, std::string>> questions;
            const int count = 4000 + pick(300);
            for (int i = 0; i < count; ++i) {
                // side 0: from one/, 1: from two/, 2: absolute.
                const int side = pick(3);
                std::string name = spell(leaves[size_t(pick(int(leaves.size())))]);
                // One question in twelve asks for one of five names that do not exist, so the same
                // miss comes up again and again.
                if (pick(12) == 0)
                    name = "missing" + std::to_string(pick(5));
                if (side == 2)
                    name = at(base + (pick(2) ? "/one/" : "/two/") + name);
                questions.push_back({ side, name });
                // Some questions repeat an earlier one, which has to be answered from its record.
                if (pick(8) == 0)
                    questions.push_back(questions[size_t(pick(int(questions.size())))]);
            }
            // Relative questions mean different files depending on the side, so each one first
            // moves the process and the recorded directory. Absolute questions, side 2, run from
            // one/.
            const auto enter = [&](int side) {
                const std::string dir = base + (side == 1 ? "/two" : "/one");
                ASSERT_EQ(::chdir(at(dir).c_str()), 0);
                setCurrentWorkingDir(text(at(dir)));
            };
            std::vector<Answer> got;
            const auto ask = [&](int side, const std::string &name) {
                enter(side);
                // Both runs append here, the compact one first, so an index into the answers finds
                // its own name in the first part of the list.
                asked.push_back(name);
                const ZvFileInfo info = FileInfoCache::fileInfo(text(name));
                if (info.exists() && name.find("\xC4\x81") != std::string::npos)
                    ++wideFound;
                got.push_back({ info.exists(), info.isFile(), info.isDir(), info.size(),
                                int(info.permissions().toInt()), info.lastModified().toMSecsSinceEpoch(),
                                utf8(info.filePath()), utf8(info.absoluteFilePath()) });
            };
            // The absolute and the one/ names as one list first, in half of
            // the rounds.
            if (round % 2 == 0) {
                enter(0);
                ZvStringList list;
                // Names of the side two/ stay out, because the whole list is resolved from one
                // directory and would mean the wrong files there.
                for (const auto &[side, name] : questions) {
                    if (side != 1)
                        list.append(text(name));
                }
                FileInfoCache::setPrefetchWorkers(3);
                FileInfoCache::prefetch(list);
                FileInfoCache::setPrefetchWorkers(-1);
            }
            // Answers held by the caller while many others are asked, then
            // asked more (after their records left the recent ones): later
            // answers for those names must see what they learnt.
            struct Held
            {
                int side;
                std::string name;
                ZvFileInfo info;
            };
            std::vector<Held> held;
            for (int i = 0; i < 20; ++i) {
                std::string name;
                // 1,250 to 1,269 repeats, more than any question above uses. Each held name thus
                // has its own length and its own record, and none is asked again by chance among
                // the questions.
                for (int r = 0; r < 1250 + i; ++r)
                    name += "./";
                name += leaves[size_t(pick(int(leaves.size())))];
                const int side = pick(2);
                enter(side);
                held.push_back({ side, name, FileInfoCache::fileInfo(text(name)) });
            }
            // The first half is asked before the files change and must keep its first answers. All
            // questions are then asked after the change, so names from the second half can also be
            // met for the first time.
            const size_t half = questions.size() / 2;
            for (size_t i = 0; i < half; ++i)
                ask(questions[i].first, questions[i].second);
            // The call is made for what it teaches the held copy; its result is not needed. The
            // same names are asked again near the end, where both forms of the table have to
            // agree.
            for (const Held &h : held)
                h.info.permissions();
            // Everything changes; what is held must not, what is not held
            // is seen as it is now.
            for (const char *side : { "/one/", "/two/" }) {
                for (const std::string &leaf : leaves) {
                    if (leaf == "d")
                        continue;
                    // A leaf that the random choice left out is made now, so earlier misses have
                    // to turn into files, while the existing ones change size and mode.
                    const std::string file = at(base + side + leaf);
                    if (std::filesystem::exists(file)) {
                        filetest::writeFile(file, "grown past its first size");
                        ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
                    } else {
                        filetest::writeFile(file, "late");
                    }
                }
            }
            settle(1);
            for (size_t i = 0; i < questions.size(); ++i)
                ask(questions[i].first, questions[i].second);
            for (const Held &h : held)
                ask(h.side, h.name);
            // The copies are dropped before the table is counted, so that they play no part in
            // what is compared.
            held.clear();
            sizes.push_back(FileInfoCache::size());
            answers.push_back(got);
            enter(0);
            // Leaves the tree before the next run removes it; otherwise the process would stand in
            // a deleted directory.
            setCurrentWorkingDir(qat("home/u/src/app"));
            ASSERT_EQ(::chdir(at("home/u/src/app").c_str()), 0);
        }
        FileInfoCache::setCompactRecords(true);
        ASSERT_EQ(answers[0].size(), answers[1].size());
        int differ = 0;
        for (size_t i = 0; i < answers[0].size(); ++i) {
            // At most five differences are listed, each cut to 80 bytes because a spelling can be
            // more than 2,000 bytes long. The full number is checked below.
            if (!(answers[0][i] == answers[1][i]) && ++differ <= 5)
                ADD_FAILURE() << "round " << round << ", question " << i << ": " << asked[i].substr(0, 80);
        }
        EXPECT_EQ(differ, 0) << "round " << round;
        EXPECT_EQ(sizes[0], sizes[1]) << "round " << round;
        // More records than one block of them holds.
        EXPECT_GT(sizes[0], 1024) << "round " << round;
    }
    ZvTextCodec::installLocaleCodec(oldCodec);
    EXPECT_GT(wideFound, 100);
}

// The status answers a compact record gives back against the whole ones it
// was given, over values at and past each narrow field's range (sizes
// around 4 GiB, change and birth times around 24 days from the
// modification time and at the ends of the 64-bit range, the birth time 0,
// many owners, every flag, names around the longest a record refers to)
// and random values near those edges; each name is then found among all.
TEST_F(PathFixing, CompactStatusAnswersGiveBackWhatWasStored)
{
    makeFile("home/u/src/app/real", "x");
    // A real status serves as the pattern for the made-up ones, so that fields not set below hold
    // believable values. It is read straight from the file system and leaves no record in the
    // cache, which the count further down relies on.
    MD real;
    ASSERT_TRUE(ZvFileSystemEngine::fillMetaData(ZvFileSystemEntry(qat("home/u/src/app/real")), real,
                                                 MD::MetaDataFlags(MD::Exists) | MD::StatFlags));
    // One status to store. known holds the flags that are taken away, not those that stay, and
    // nameLength is a least length: the name grows if its own prefix is longer.
    struct Given
    {
        zvint64 size, accessed, born, changed, modified;
        zvuint32 user, group, known;
        int nameLength;
    };
    // The largest 64-bit number cut down to a whole thousand, so it splits into seconds without a
    // rest and its negative is in range as well.
    const zvint64 big = INT64_MAX / 1000 * 1000;
    // Ends in 123 milliseconds, so a time that loses the part below a second no longer compares
    // equal.
    const zvint64 m = 1'790'000'000'123;
    const zvint64 i32max = INT32_MAX, i32min = INT32_MIN;
    // Most rows come in pairs around a limit: a size of UINT32_MAX and one more, or a time exactly
    // INT32_MAX milliseconds after the modification and one more. The lengths at the end do the
    // same around 1024 and 65535.
    std::vector<Given> table = {
        { 0, 0, 0, m, m, 0, 0, 0, 10 },
        { zvint64(UINT32_MAX), m, m, m, m, 1000, 1000, 0, 11 },
        { zvint64(UINT32_MAX) + 1, m, m, m, m, 1000, 1000, 0, 12 },
        { 1, m, m + i32max, m + i32max, m, 1000, 1000, 0, 13 },
        { 1, m, m + i32max + 1, m, m, 1000, 1000, 0, 14 },
        { 1, m, m, m + i32max + 1, m, 1000, 1000, 0, 15 },
        { 1, m, m + i32min + 1, m + i32min + 1, m, 1000, 1000, 0, 16 },
        { 1, m, m + i32min, m, m, 1000, 1000, 0, 17 },
        { 1, m, m, m + i32min, m, 1000, 1000, 0, 18 },
        { 1, m, m + i32min - 1, m + i32min - 1, m, 1000, 1000, 0, 19 },
        { 1, -big, 0, -big, -big, 1000, 1000, 0, 20 },
        { 1, big, -big, big, -big, 1000, 1000, 0, 21 },
        { 1, big, big, -big, big, 1000, 1000, 0, 22 },
        { 1, m, i32min, 0, 0, 1000, 1000, 0, 23 },
        { 1, m, m, m, m, UINT32_MAX, UINT32_MAX, 0, 24 },
        { 1, m, m, m, m, 1000, 1000, MD::Exists, 25 },
        { 1, m, m, m, m, 1000, 1000, 0, 1023 },
        { 1, m, m, m, m, 1000, 1000, 0, 1025 },
        { 1, m, m, m, m, 1000, 1000, 0, 65535 },
        { 1, m, m, m, m, 1000, 1000, 0, 65536 },
        { 1, m, m, m, m, 1000, 1000, 0, 70000 },
    };
    // More owners than the records number.
    for (zvuint32 o = 0; o < 80; ++o)
        table.push_back({ 5, m, m, m, m, o, o % 3, 0, 30 });
    std::mt19937_64 random(72);
    // Sums held within the times a status record can carry.
    const auto plus = [&](zvint64 a, zvint64 b) {
        zvint64 sum = 0;
        // Two numbers can overflow only when they have the same sign, so the sign of the first one
        // tells which end the sum ran past.
        if (__builtin_add_overflow(a, b, &sum))
            return a < 0 ? -big : big;
        return std::clamp(sum, -big, big);
    };
    // Moves by -2 to 2 around the edge, so the limit itself and the values on both sides of it
    // come up.
    const auto near = [&](zvint64 edge) { return plus(edge, zvint64(random() % 5) - 2); };
    for (int i = 0; i < 3000; ++i) {
        const zvint64 modified = near(zvint64(random() % 2 ? m : (random() % 2 ? big : -big)));
        const auto around = [&] {
            switch (random() % 5) {
            // Written 0LL because the lambda's return type is deduced and every return has to
            // agree on it. For the birth time this value means that none is known.
            case 0: return 0LL;
            case 1: return near(plus(modified, i32max));
            case 2: return near(plus(modified, i32min));
            case 3: return plus(modified, zvint64(random() % 200'000) - 100'000);
            default: return plus(zvint64(random()), 0);
            }
        };
        // Values in braces are evaluated from left to right, so the random numbers reach the same
        // fields in every run and a failing index can be found again.
        table.push_back({ random() % 3 ? zvint64(random() % 5000) : near(zvint64(UINT32_MAX)), plus(zvint64(random()), 0),
                          around(), around(), modified, zvuint32(random() % 70), zvuint32(random() % 2),
                          zvuint32(random()), 8 + int(random() % 300) });
    }
    std::vector<std::string> names;
    std::vector<MD> whole;
    for (size_t i = 0; i < table.size(); ++i) {
        const Given &g = table[i];
        struct statx buffer = {};
        buffer.stx_mode = S_IFREG | 0644;
        buffer.stx_nlink = 1;
        buffer.stx_size = std::uint64_t(g.size);
        // The mask says whether a birth time is present. It is left out for 0, so the record has
        // to tell a missing birth time from one that is far away.
        buffer.stx_mask = g.born ? STATX_BTIME : 0;
        const auto put = [](zvint64 msecs, struct statx_timestamp &t) {
            // Floor division, so that the time in milliseconds comes back.
            zvint64 seconds = msecs / 1000, rest = msecs % 1000;
            // Division rounds towards zero, while the nanoseconds may not be negative. For -1 ms
            // it gives 0 seconds and a rest of -1; the step turns this into -1 seconds and 999 ms,
            // which add up to -1 again.
            if (rest < 0) {
                --seconds;
                rest += 1000;
            }
            t.tv_sec = seconds;
            t.tv_nsec = std::uint32_t(rest * 1'000'000);
        };
        put(g.accessed, buffer.stx_atime);
        put(g.born, buffer.stx_btime);
        put(g.changed, buffer.stx_ctime);
        put(g.modified, buffer.stx_mtime);
        buffer.stx_uid = g.user;
        buffer.stx_gid = g.group;
        MD data = real;
        data.fillFromStatxBuf(buffer);
        // Every known flag but the existence one, which offers need, can be
        // missing.
        data.clearFlags(MD::MetaDataFlags::fromInt(g.known & ~zvuint32(MD::Exists)));
        // Checks the test's own conversion before anything is stored, so a later difference is the
        // record's doing and not that of the made-up status.
        ASSERT_EQ(data.modificationTimeMSecs(), g.modified) << i;
        ASSERT_EQ(data.birthTimeMSecs(), g.born) << i;
        std::string name = "/cs/" + std::to_string(i) + "/";
        // Fills up with a letter but never cuts: "/cs/3000/" has nine characters and stays whole
        // when the table asks for eight. The number between the slashes keeps all names different.
        name.resize(size_t(std::max<int>(g.nameLength, int(name.size()))), char('a' + i % 26));
        FileInfoCache::offer(name.data(), int(name.size()), data);
        names.push_back(name);
        whole.push_back(data);
    }
    // One record for each row, with nothing lost, merged or left over from before.
    ASSERT_EQ(FileInfoCache::size(), int(table.size()));
    int differ = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // Looked up only after all rows are stored, so a record damaged by a later one is noticed
        // too.
        MD got;
        const ZvString name = ZvString::fromLatin1(names[i].data(), int(names[i].size()));
        if (!FileInfoCache::heldAnswers(name, &got)) {
            if (++differ <= 5)
                ADD_FAILURE() << "not found: " << i;
            continue;
        }
        const MD &w = whole[i];
        if ((got.knownFlags().toInt() != w.knownFlags().toInt() || got.entryFlags().toInt() != w.entryFlags().toInt()
             || got.size() != w.size() || got.accessTimeMSecs() != w.accessTimeMSecs()
             || got.birthTimeMSecs() != w.birthTimeMSecs()
             || got.metadataChangeTimeMSecs() != w.metadataChangeTimeMSecs()
             || got.modificationTimeMSecs() != w.modificationTimeMSecs() || got.userId() != w.userId()
             || got.groupId() != w.groupId())
            && ++differ <= 5) {
            ADD_FAILURE() << "answers " << i << ": size " << got.size() << "/" << w.size() << " born "
                          << got.birthTimeMSecs() << "/" << w.birthTimeMSecs() << " changed "
                          << got.metadataChangeTimeMSecs() << "/" << w.metadataChangeTimeMSecs() << " user "
                          << got.userId() << "/" << w.userId();
        }
    }
    EXPECT_EQ(differ, 0);
    // An answer built from a record carries the same.
    const ZvFileInfo info = FileInfoCache::fileInfo(ZvString::fromLatin1(names[2].data(), int(names[2].size())));
    EXPECT_EQ(info.size(), zvint64(UINT32_MAX) + 1);
}

TEST_F(PathFixing, FindInVpath)
{
    // An in-source build: found names are expected relative to the project directory, with no
    // ../../ in front.
    Option::outputDir = qat("home/u/src/app");
    makeDir("home/u/src/app/vp");
    makeDir("home/u/src/app/sub");
    makeFile("home/u/src/app/vp/found.cpp", "");
    makeFile("home/u/src/app/here.cpp", "");
    // The mixed case shows the order of a wildcard's matches: a, B, c, without regard to case. d.h
    // does not match *.cpp, and the name with $(y) is left out with a warning.
    for (const char *name : { "c.cpp", "B.cpp", "a.cpp", "x$(y).cpp", "d.h" })
        makeFile(std::string("home/u/src/app/sub/") + name, "");
    p->values(ProVarName("VPATH")) = ProStringList(ProString("vp"));
    ProStringList names;
    for (const char *name : { "found.cpp", "missing.cpp", "", "sub/*.cpp", "nodir/*.cpp", "here.cpp" })
        names.append(ProString(name));

    testing::internal::CaptureStderr();
    // Without removal a missing name stays as written, and so does a wildcard that matches
    // nothing. The empty name passes through silently.
    const ProStringList warned = generator.findInVpath(names, MakefileGenerator::VpathWarnMissing, ZvString());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Failure to find: missing.cpp\n"
              "WARNING: Leaving out sub/x$(y).cpp (VPATH wildcard): the name holds a character that build files cannot "
              "carry\n"
              "WARNING: Failure to find: nodir/*.cpp\n");
    EXPECT_EQ(toStd(warned.join(ZvChar(u'|'))), "vp/found.cpp|missing.cpp||sub/a.cpp|sub/B.cpp|sub/c.cpp|nodir/*.cpp|here.cpp");

    testing::internal::CaptureStderr();
    const ProStringList removed = generator.findInVpath(names, MakefileGenerator::VpathRemoveMissing
                                                                       | MakefileGenerator::VpathWarnMissing,
                                                        ZvString());
    // Ends the capture; the text is thrown away because the first call has already checked the
    // warnings.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(toStd(removed.join(ZvChar(u'|'))), "vp/found.cpp||sub/a.cpp|sub/B.cpp|sub/c.cpp|here.cpp");

    // The extra search variable comes before VPATH.
    makeDir("home/u/src/app/first");
    makeFile("home/u/src/app/first/found.cpp", "");
    p->values(ProVarName("VPATH_SOURCES")) = ProStringList(ProString("first"));
    EXPECT_EQ(toStd(generator.findInVpath(ProStringList(ProString("found.cpp")), 0, qs("VPATH_SOURCES")).join(ZvChar(u'|'))),
              "first/found.cpp");

    // Compiler inputs are resolved once per variable, and not at all
    // without file access.
    p->values(ProVarName("SOURCES")) = ProStringList(ProString("found.cpp"));
    p->values(ProVarName("FORMS")) = ProStringList(ProString("gone.ui"));
    // The second value asks for missing files to be removed. It is false for SOURCES and true for
    // FORMS, whose gone.ui disappears below.
    MakefileGenerator::CompilerInput sources{ ProVarName("SOURCES"), false };
    generator.resolveCompilerInputs(sources);
    EXPECT_EQ(toStd(p->values(ProVarName("SOURCES")).join(ZvChar(u'|'))), "first/found.cpp");
    // Puts the unresolved name back. The second call leaves it alone, so code that changes the
    // variable after the first call gets no new lookup.
    p->values(ProVarName("SOURCES")) = ProStringList(ProString("found.cpp"));
    generator.resolveCompilerInputs(sources);
    EXPECT_EQ(toStd(p->values(ProVarName("SOURCES")).join(ZvChar(u'|'))), "found.cpp");
    generator.resolveCompilerInputs(MakefileGenerator::CompilerInput{ ProVarName("FORMS"), true });
    EXPECT_TRUE(p->values(ProVarName("FORMS")).isEmpty());
    TestGenerator quiet;
    // Set before the project is attached. With file access off, gone.h cannot be looked up and
    // stays in the list even though its input asks for missing files to be removed.
    quiet.setNoIO(true);
    quiet.attachProject(p);
    p->values(ProVarName("HEADERS")) = ProStringList(ProString("gone.h"));
    quiet.resolveCompilerInputs(MakefileGenerator::CompilerInput{ ProVarName("HEADERS"), true });
    EXPECT_EQ(p->values(ProVarName("HEADERS")).size(), 1);
}

// Looks up headers in plain and framework directories, then checks which word of a command line is
// taken as the program and whether it exists.
TEST_F(PathFixing, DependencyDirectoriesAndPrograms)
{
    makeDir("inc");
    makeFile("inc/x.h", "");
    std::filesystem::create_directories(at("fw/Fw.framework/Headers"));
    makeFile("fw/Fw.framework/Headers/y.h", "");
    ZvVector<LocalFileName> paths;
    // The first path is relative and climbs four levels from the project directory to the root;
    // the second ends in a framework's Headers directory.
    paths << LocalFileName(qs("../../../../inc")) << LocalFileName(qat("fw/Fw.framework/Headers"));
    generator.setDependencyPaths(paths);
    const ZvDir here(qat("home/u/src/app"));
        // Taken as found, not cleaned.
    EXPECT_EQ(toStd(generator.findInDependencyPaths(here, qs("x.h"))), at("home/u/src/app/../../../../inc/x.h"));
    EXPECT_EQ(toStd(generator.findInDependencyPaths(here, qs("Fw/y.h"))), "");
    // With this on, Fw/y.h is split at the slash: Fw has to match the framework's name and y.h is
    // looked for among its headers. With nothing after the slash, as in Fw/ below, there is
    // nothing to find.
    generator.frameworkDependencies = true;
    EXPECT_EQ(toStd(generator.findInDependencyPaths(here, qs("Fw/y.h"))), at("fw/Fw.framework/Headers/y.h"));
    EXPECT_EQ(toStd(generator.findInDependencyPaths(here, qs("Fw/"))), "");

    makeFile("home/u/src/app/tool", "");
    // Starts at -2 because -1 is itself an answer, so a call that leaves the index alone would be
    // noticed.
    int index = -2;
    // Assignments in front are skipped, so the program is the word at index 1 and -x plays no
    // part.
    EXPECT_TRUE(MakefileGenerator::commandProgramExists(ZvStringList() << qs("FOO=1") << qs("tool") << qs("-x"), &index));
    EXPECT_EQ(index, 1);
    // The first word that is no assignment decides. tool exists, but it is an argument here and is
    // not tried.
    EXPECT_FALSE(MakefileGenerator::commandProgramExists(ZvStringList() << qs("nosuch") << qs("tool"), &index));
    EXPECT_EQ(index, 0);
    // Nothing but assignments leaves no program at all, which the index -1 sets apart from a
    // program that was named but not found.
    EXPECT_FALSE(MakefileGenerator::commandProgramExists(ZvStringList() << qs("A=1"), &index));
    EXPECT_EQ(index, -1);
}

} // namespace
