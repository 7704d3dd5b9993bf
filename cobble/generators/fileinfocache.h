// FileInfoCache: the process-wide table of file information for files that
// exist, shared by every generator of the run. A relative name is keyed with
// the current directory. Created on first use and registered with the
// driver's caches, which clear it after each sub-project and at the end.
#ifndef FILEINFOCACHE_H
#define FILEINFOCACHE_H

#include "io/zvfileinfo.h"
#include "text/zvstring.h"
#include "tools/zvhash.h"

struct StatCacheKey
{
    explicit StatCacheKey(const ZvString &file);
    uint hashValue() const;
    bool operator==(const StatCacheKey &other) const
    {
        return hashValue() == other.hashValue() && file == other.file && directory == other.directory;
    }

    mutable uint hash = 0;
    ZvString file;
    ZvString directory;
};

inline uint zvHash(const StatCacheKey &key, uint = 0)
{
    return key.hashValue();
}

class FileInfoCache
{
public:
    // The file information of path; stored only when the file exists.
    static ZvFileInfo fileInfo(const ZvString &path);
    // For tests: how many files are held.
    static int size();
    // Changes whenever the table is emptied, so a memo of answers built on
    // it knows when it has gone stale.
    static unsigned generation();

private:
    static ZvHash<StatCacheKey, ZvFileInfo> *table();
};

#endif // FILEINFOCACHE_H
