#include "generators/fileinfocache.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"

namespace {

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
