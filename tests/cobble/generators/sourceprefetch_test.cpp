// The scanner's reading workers and the file information they find ahead:
// results in slots used again while the serial pass skips indexes whose
// workers are slow, the status answers of included files asked ahead
// against those the serial pass asks itself, and the cache's offers.
#include "generators/cobblesourcefileinfo.h"
#include "generators/cobblesourcefileinfo_p.h"
#include "generators/fileinfocache.h"

#include "io/zvfilesystemengine_p.h"

#include "generatortest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using generatortest::qs;
using generatortest::toStd;
using MD = ZvFileSystemMetaData;

class SourcePrefetch : public generatortest::GeneratorTest
{
};

std::string includesOf(const ZvPrefetchedSource &result)
{
    std::string text = result.readable ? "+" : "-";
    for (const ZvLexedIncludes::Include &include : result.lexed.includes)
        text += std::string(result.lexed.names.data() + include.nameOffset, size_t(include.nameLength))
                + (include.angle ? ">" : "\"") + std::to_string(include.line) + ";";
    return text;
}

// Now and then a file large enough to hold its worker back while the serial
// pass goes past it without taking it and others write the slots after it:
// each result taken is still the one of its own index, and a file no worker
// had started on when the serial pass came to it, which the pass then reads
// itself, is not written by a worker afterwards over the slot's next result.
TEST_F(SourcePrefetch, SkippedIndexesDoNotLoseOrMixResults)
{
    const int count = 2600;
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    const std::string filler(64 * 1024, 'x');
    const auto large = [](int i) { return i % 1000 == 0; };
    for (int i = 0; i < count; ++i) {
        const std::string name = "s" + std::to_string(i) + ".cpp";
        std::string text = "#include \"h" + std::to_string(i) + ".h\"\n#include <x" + std::to_string(i % 7) + ".h>\n";
        if (large(i)) {
            for (int k = 0; k < 48; ++k)
                text += "// " + filler + "\n";
            text += "#include \"late" + std::to_string(i) + ".h\"\n";
        }
        if (i % 13 == 5) {
            expected.push_back("-");
            paths.push_back(at("missing" + std::to_string(i)));
            continue;
        }
        makeFile(name, text);
        paths.push_back(at(name));
        std::vector<char> bytes(text.begin(), text.end());
        ZvPrefetchedSource serial;
        serial.readable = true;
        zvLexIncludes(bytes.data(), int(bytes.size()), CobbleSourceFileInfo::TYPE_C, &serial.lexed);
        expected.push_back(includesOf(serial));
    }
    for (const int ways : { 1, 2, 4, -1, -2, -4 }) {
        // Negative: the serial pass waits for every result.
        const int workers = std::abs(ways);
        zvSetScannerTakeOver(ways > 0);
        // A lost result would leave the serial pass waiting for good.
        auto run = std::async(std::launch::async, [&] {
            ZvPackedNames packed;
            for (const std::string &path : paths)
                EXPECT_TRUE(packed.append(path.data(), path.size()));
            ZvSourcePrefetch prefetch(std::move(packed), CobbleSourceFileInfo::TYPE_C, workers);
            std::vector<std::string> mismatches;
            char *buffer = nullptr;
            int capacity = 0;
            int length = 0;
            for (int i = 0; i < count; ++i) {
                // The large files, and a stretch of others, are passed by.
                if (!large(i) && !(i % 500 > 300 && i % 500 < 340)) {
                    ZvPrefetchedSource *result = prefetch.take(i);
                    ZvPrefetchedSource own;
                    if (!result) {
                        own.readable = zvReadSourceBytes(paths[size_t(i)].c_str(), &buffer, &capacity, &length);
                        if (own.readable)
                            zvLexIncludes(buffer, length, CobbleSourceFileInfo::TYPE_C, &own.lexed);
                    }
                    const std::string got = includesOf(result ? *result : own);
                    if (got != expected[size_t(i)])
                        mismatches.push_back(std::to_string(i) + ": " + got);
                }
                prefetch.done(i);
            }
            std::free(buffer);
            return mismatches;
        });
        if (run.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            std::fprintf(stderr, "the serial pass waits for a result that never comes (%d workers)\n", workers);
            std::_Exit(1);
        }
        const std::vector<std::string> mismatches = run.get();
        EXPECT_TRUE(mismatches.empty()) << ways << " workers, first: " << mismatches.front();
    }
    zvSetScannerTakeOver(true);
}

struct Answers
{
    bool exists;
    bool isFile;
    bool isDir;
    long long size;
    long long modified;
    unsigned permissions;
    bool executable;
    bool isLink;
    std::string absolute;
    bool operator==(const Answers &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Answers &a)
{
    return out << a.exists << a.isFile << a.isDir << a.executable << a.isLink << " " << a.size << " " << a.modified
               << " " << a.permissions << " " << a.absolute;
}

Answers answersOf(const ZvString &path)
{
    const ZvFileInfo info = FileInfoCache::fileInfo(path);
    return { info.exists(),
             info.isFile(),
             info.isDir(),
             info.size(),
             info.lastModified().toMSecsSinceEpoch(),
             unsigned(info.permissions().toInt()),
             info.isExecutable(),
             info.isSymLink(),
             toStd(info.absoluteFilePath()) };
}

// The includes found beside their includers, asked ahead by the workers,
// answer as the serial pass's own questions do: files of every size and
// mode, a directory, a link, names climbing out of the includer's
// directory, a file missing. The dependency lists agree too.
TEST_F(SourcePrefetch, IncludesAskedAheadAnswerAsAskedInTurn)
{
    class Generator : public generatortest::TestGenerator
    {
    public:
        using CobbleSourceFileInfo::setBesideIncludeMemo;
    };
    makeDir("inc");
    makeDir("inc/sub");
    makeDir("src");
    makeDir("src/a");
    std::vector<std::string> headers;
    for (int i = 0; i < 40; ++i) {
        const std::string name = (i % 2 ? "inc/h" : "src/a/h") + std::to_string(i) + ".h";
        makeFile(name, std::string(size_t(i * 37), 'y'), i % 3 == 0 ? 0600 : i % 3 == 1 ? 0644 : 0755);
        headers.push_back(name);
    }
    makeLink(at("inc/h1.h"), "inc/link.h");
    headers.push_back("inc/link.h");
    headers.push_back("inc/sub");
    const int threshold = zvScannerWorkerThreshold();
    std::vector<std::string> sources;
    for (int i = 0; i < threshold * 3; ++i) {
        const std::string name = "src/a/s" + std::to_string(i) + ".cpp";
        std::string text;
        for (int k = 0; k < 4; ++k) {
            const int h = (i * 7 + k * 11) % 40;
            text += h % 2 ? "#include \"../../inc/h" + std::to_string(h) + ".h\"\n"
                          : "#include \"h" + std::to_string(h) + ".h\"\n";
        }
        text += "#include \"../../inc/link.h\"\n#include \"../../inc/sub\"\n#include \"gone.h\"\n";
        text += "#include <inc/h3.h>\n";
        makeFile(name, text);
        sources.push_back(name);
    }
    CobbleProject *p = project("SOURCES = x.cpp\n");
    // Serially, then with one worker (which asks ahead in list order, so
    // before the serial pass, waiting for every result, wants any answer),
    // then with one and three that the serial pass reads files for when
    // they have not started on them.
    const int workers[] = { 0, 1, 1, 3 };
    std::vector<Answers> seen[4];
    std::string deps[4];
    int taken[4];
    for (int way = 0; way < 4; ++way) {
        clearRegisteredCaches();
        zvSetScannerWorkers(workers[way]);
        zvSetScannerTakeOver(way != 1);
        const int before = FileInfoCache::offersStored();
        {
            Generator scanner;
            scanner.attachProject(p);
            scanner.setBesideIncludeMemo(true);
            ProStringList list;
            for (const std::string &source : sources)
                list.append(ProString(qs(source)));
            scanner.addSourceFiles(list, CobbleSourceFileInfo::SEEK_DEPS, CobbleSourceFileInfo::TYPE_C);
            for (const std::string &source : sources)
                deps[way] += toStd(scanner.dependenciesOf(qs(source)).join(ZvChar(u'|'))) + "\n";
        }
        taken[way] = FileInfoCache::offersStored() - before;
        for (const std::string &header : headers)
            seen[way].push_back(answersOf(qat(header)));
        // A file missing then is asked of the file system again.
        makeFile("src/a/gone.h", "late");
        EXPECT_TRUE(FileInfoCache::fileInfo(qat("src/a/gone.h")).exists()) << way;
        ASSERT_EQ(::unlink(at("src/a/gone.h").c_str()), 0);
    }
    zvSetScannerWorkers(-1);
    zvSetScannerTakeOver(true);
    EXPECT_EQ(taken[0], 0);
    // Each header, the link and the directory are found beside a source,
    // and asked about by the serial pass once.
    EXPECT_EQ(taken[1], 42);
    for (int way = 1; way < 4; ++way) {
        EXPECT_EQ(deps[0], deps[way]) << workers[way];
        ASSERT_EQ(seen[0].size(), seen[way].size());
        for (size_t i = 0; i < seen[0].size(); ++i)
            EXPECT_EQ(seen[0][i], seen[way][i]) << headers[i] << " " << workers[way];
    }
}

// What an offer does: stored for an absolute name not held yet, as asking
// would store it, the first offer of a name counting; nothing for a name
// held already, a relative name, or a missing file's answers.
TEST_F(SourcePrefetch, OffersStandInOnlyForAbsentAnswers)
{
    makeFile("small", "12");
    makeFile("large", std::string(300, 'z'));
    makeFile("other", std::string(70, 'z'));
    makeFile("held", "1");
    const auto stat = [&](const std::string &name) {
        MD data;
        ZvFileSystemEngine::fillMetaData(ZvFileSystemEntry(qat(name)), data,
                                         MD::MetaDataFlags(MD::Exists) | MD::StatFlags);
        return data;
    };
    const auto offer = [&](const std::string &name, const MD &data) {
        const std::string path = name.rfind("rel:", 0) == 0 ? name.substr(4) : at(name);
        FileInfoCache::offer(path.data(), int(path.size()), data);
    };
    clearRegisteredCaches();
    EXPECT_EQ(FileInfoCache::fileInfo(qat("held")).size(), 1);
    const int before = FileInfoCache::offersStored();
    offer("small", stat("large"));
    offer("small", stat("other"));
    offer("held", stat("large"));
    offer("rel:small", stat("large"));
    offer("other", stat("missing"));
    EXPECT_EQ(FileInfoCache::offersStored() - before, 1);
    // Offered answers stand in for the file system's: the large file's.
    EXPECT_EQ(FileInfoCache::fileInfo(qat("small")).size(), 300);
    EXPECT_EQ(FileInfoCache::fileInfo(qat("held")).size(), 1);
    EXPECT_EQ(FileInfoCache::fileInfo(qat("other")).size(), 70);
    ::chdir(root.c_str());
    setCurrentWorkingDir(qs(root));
    EXPECT_EQ(FileInfoCache::fileInfo(qs("small")).size(), 2);
    clearRegisteredCaches();
}

} // namespace
