// ZvDirIterator: walks a directory's entries, and with Subdirectories the
// whole tree below it, depth first in the system's order, handing out each
// entry that passes the directory filters and the wildcard name filters.
#ifndef ZVDIRITERATOR_H
#define ZVDIRITERATOR_H

#include "io/zvdir.h"
#include "io/zvfileinfo.h"

#include <vector>

class ZvDirIteratorPrivate;

class ZvDirIterator
{
    ZV_DISABLE_COPY(ZvDirIterator)
public:
    enum IteratorFlag : uint {
        NoIteratorFlags = 0x0,
        FollowSymlinks = 0x1,
        Subdirectories = 0x2
    };
    typedef ZvFlags<IteratorFlag> IteratorFlags;

    ZvDirIterator(const ZvDir &dir, ZvFlags<ZvDirIterator::IteratorFlag> flags = NoIteratorFlags);
    ZvDirIterator(const ZvString &path, ZvFlags<ZvDir::Filter> filters,
                  ZvFlags<ZvDirIterator::IteratorFlag> flags = NoIteratorFlags);
    ZvDirIterator(const ZvString &path, const ZvStringList &nameFilters,
                  ZvFlags<ZvDir::Filter> filters = ZvDir::NoFilter,
                  ZvFlags<ZvDirIterator::IteratorFlag> flags = NoIteratorFlags);
    ~ZvDirIterator();

    bool hasNext() const;
    ZvString next();
    ZvString fileName() const;
    ZvString filePath() const;
    ZvFileInfo fileInfo() const;

    // The native paths of the entries passed over so far because their
    // names are not text in the local encoding (they could not be named
    // back to the system), so that a caller can say what it leaves out.
    std::vector<ZvByteArray> unlistedNativePaths() const;

private:
    ZvDirIteratorPrivate *const d;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvDirIterator::IteratorFlag)

#endif // ZVDIRITERATOR_H
