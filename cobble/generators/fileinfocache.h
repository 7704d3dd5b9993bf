// FileInfoCache: the process-wide table of file information for files that
// exist, shared by every generator of the run. A relative name is keyed with
// the current directory. Created on first use and registered with the
// driver's caches, which clear it after each sub-project and at the end.
// Each file is held as a compact record (its status answers and its name
// once, in an arena); answers are built from it, and the recent ones (and
// any that learnt what cannot be built again) are shared as one record.
#ifndef FILEINFOCACHE_H
#define FILEINFOCACHE_H

#include "io/zvfileinfo.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvhash.h"

class ZvFileSystemMetaData;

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
    // What fileInfo(path) would store for each path, asked of the file
    // system by several threads at once when the list is long: a project's
    // sources otherwise wait on one status query after another. Nothing is
    // stored for a path that does not exist; an empty name, or one holding
    // a zero, is left for fileInfo to answer.
    static void prefetch(const ZvStringList &paths);
    // Lists shorter than this are left to fileInfo.
    static constexpr int PrefetchThreshold = 64;
    // For tests: the threads prefetch uses (-1, the default: as many as
    // the processors allow, at most eight; 0 none; n > 0 that many).
    static void setPrefetchWorkers(int workers);
    // The status answers of an existing file, found by another thread for
    // the absolute name (length bytes) that fileInfo is likely to be asked
    // about soon, stored as fileInfo would store them; a name held
    // already keeps its answers.
    static void offer(const char *name, int length, const ZvFileSystemMetaData &data);
    // For tests: how many offers were stored in the process.
    static int offersStored();
    // For tests: the status answers held for path in the compact records,
    // as an answer is built from them; false when none are held.
    static bool heldAnswers(const ZvString &path, ZvFileSystemMetaData *data);
    // For tests: how many files are held.
    static int size();
    // Changes whenever the table is emptied, so a memo of answers built on
    // it knows when it has gone stale.
    static unsigned generation();
    // Empties the table now, not at the driver's next clearing: for a
    // phase that asks about few files, the records of the many need not
    // stay. The next question builds it again.
    static void release();
    // For tests: false holds whole ZvFileInfo records in a ZvHash instead
    // of the compact records (the table is emptied on a change).
    static void setCompactRecords(bool compact);

private:
    static ZvHash<StatCacheKey, ZvFileInfo> *table();
};

#endif // FILEINFOCACHE_H
