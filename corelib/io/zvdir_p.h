// The shared record behind ZvDir: its settings, its path in the given and the
// absolute form, and the entry lists cached for its own settings.
#ifndef ZVDIR_P_H
#define ZVDIR_P_H

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystementry_p.h"
#include "io/zvfilesystemmetadata_p.h"

class ZvDirPrivate
{
public:
    ZvDirPrivate(const ZvString &path, const ZvStringList &nameFilters, ZvFlags<ZvDir::SortFlag> sort,
                 ZvFlags<ZvDir::Filter> filters);
    // A detached copy: the settings, the path and what is known about it, no caches.
    ZvDirPrivate(const ZvDirPrivate &other);

    void setPath(const ZvString &path);
    void clearCache();
    void resolveAbsoluteEntry() const;
    void initFileLists(const ZvDir &dir) const;
    static void sortFileList(ZvFlags<ZvDir::SortFlag> sort, const ZvList<ZvFileInfo> &list, ZvStringList *names,
                             ZvList<ZvFileInfo> *infos);

    int ref = 1;
    mutable bool listsReady = false;
    mutable ZvStringList entryNames;
    mutable ZvList<ZvFileInfo> entryInfos;
    ZvStringList nameFilters;
    ZvFlags<ZvDir::SortFlag> sortFlags;
    ZvFlags<ZvDir::Filter> filters;
    ZvFileSystemEntry dirEntry;
    mutable ZvFileSystemEntry absoluteDirEntry;
    mutable ZvFileSystemMetaData metaData;
};

#endif // ZVDIR_P_H
