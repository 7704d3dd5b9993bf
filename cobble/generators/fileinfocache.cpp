#include "generators/fileinfocache.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"

#include "io/zvfileinfo_p.h"
#include "io/zvfilesystemengine_p.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

using MD = ZvFileSystemMetaData;

int forcedPrefetchWorkers = -1;

// Paths a thread claims at a time.
enum : int { PrefetchRun = 32, MaxPrefetchWorkers = 4 };

int prefetchWorkers()
{
    if (forcedPrefetchWorkers >= 0)
        return forcedPrefetchWorkers;
    cpu_set_t set;
    CPU_ZERO(&set);
    int processors = 1;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        processors = CPU_COUNT(&set);
    else if (const unsigned count = std::thread::hardware_concurrency())
        processors = int(count);
    return processors > 1 ? std::min(processors, int(MaxPrefetchWorkers)) : 0;
}

ZvHash<StatCacheKey, ZvFileInfo> *cacheTable = nullptr;
unsigned cacheGeneration = 0;

void clearTable(void *table)
{
    delete static_cast<ZvHash<StatCacheKey, ZvFileInfo> *>(table);
}

// "/", a backslash, or a letter and ":" start an absolute name.
bool isAbsoluteName(const ZvString &name)
{
    if (name.isEmpty())
        return false;
    const ZvChar first = name.at(0);
    if (first == ZvChar(u'/') || first == ZvChar(u'\\'))
        return true;
    return name.length() >= 2 && first.isLetter() && name.at(1) == ZvChar(u':');
}

} // namespace

StatCacheKey::StatCacheKey(const ZvString &file) : file(file)
{
    if (!isAbsoluteName(file))
        directory = currentWorkingDir();
}

uint StatCacheKey::hashValue() const
{
    if (!hash)
        hash = ::zvHash(file);
    return hash;
}

ZvHash<StatCacheKey, ZvFileInfo> *FileInfoCache::table()
{
    if (!cacheTable) {
        ++cacheGeneration;
        cacheTable = new ZvHash<StatCacheKey, ZvFileInfo>;
        registerCacheClear(clearTable, reinterpret_cast<void **>(&cacheTable));
    }
    return cacheTable;
}

ZvFileInfo FileInfoCache::fileInfo(const ZvString &path)
{
    ZvHash<StatCacheKey, ZvFileInfo> *cache = table();
    const StatCacheKey key(path);
    auto it = cache->constFind(key);
    if (it != cache->constEnd())
        return it.value();
    const ZvFileInfo info(path);
    if (info.exists())
        cache->insert(key, info);
    return info;
}

void FileInfoCache::setPrefetchWorkers(int workers)
{
    forcedPrefetchWorkers = workers;
}

void FileInfoCache::prefetch(const ZvStringList &paths)
{
    const int count = paths.size();
    const int workers = count < PrefetchThreshold ? 0 : prefetchWorkers();
    if (workers == 0)
        return;
    ZvHash<StatCacheKey, ZvFileInfo> *cache = table();
    // Decided here, before any thread starts: what the cache holds already
    // keeps its answer, and names the engine would warn about are asked
    // the usual way, so that the warning comes once, from the caller.
    std::vector<char> asked(size_t(count), 0);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const ZvString &path = paths.at(i);
        if (path.isEmpty() || path.contains(ZvChar(u'\0')) || cache->contains(StatCacheKey(path)))
            continue;
        asked[size_t(i)] = 1;
        any = true;
    }
    if (!any)
        return;
    // The threads share nothing with the caller's texts but reading them:
    // each builds its own copy of a name (the strings' counts are not
    // atomic) and fills the record fileInfo's first question would.
    std::vector<MD> found;
    found.resize(size_t(count));
    std::atomic<int> next{ 0 };
    const auto work = [&] {
        while (true) {
            const int first = next.fetch_add(PrefetchRun);
            if (first >= count)
                break;
            const int last = std::min(first + PrefetchRun, count);
            for (int i = first; i < last; ++i) {
                if (!asked[size_t(i)])
                    continue;
                const ZvString &given = paths.at(i);
                const ZvString own(given.constData(), given.size());
                const ZvFileSystemEntry entry(own);
                MD &data = found[size_t(i)];
                if (!ZvFileSystemEngine::fillMetaData(entry, data, MD::MetaDataFlags(MD::Exists) | MD::StatFlags))
                    data.clearFlags(MD::Exists);
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    for (int t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < count; ++i) {
        const MD &data = found[size_t(i)];
        if (!asked[size_t(i)] || !data.hasFlags(MD::Exists) || !data.exists())
            continue;
        const ZvString &path = paths.at(i);
        const StatCacheKey key(path);
        // A name listed twice keeps its first record, as one by one.
        if (!cache->contains(key))
            cache->insert(key, ZvFileInfo(new ZvFileInfoPrivate(ZvFileSystemEntry(path), data)));
    }
}

unsigned FileInfoCache::generation()
{
    // A cleared table is built again on next use; counting the builds
    // covers every clearing.
    return cacheTable ? cacheGeneration : cacheGeneration + 1;
}

int FileInfoCache::size()
{
    return cacheTable ? cacheTable->size() : 0;
}
