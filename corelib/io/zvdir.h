// ZvDir: one directory and the path operations around it: joining names,
// absolute and relative forms, changing directory, creating paths, and the
// filtered, sorted listing of its entries. Copies share one record, its
// cached listing included.
#ifndef ZVDIR_H
#define ZVDIR_H

#include "global/zvflags.h"
#include "global/zvtypeinfo.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvlist.h"

class ZvDirPrivate;
class ZvFileInfo;

class ZvDir
{
public:
    enum Filter : int {
        Dirs = 0x001,
        Files = 0x002,
        AllEntries = 0x007, // with a bit that has no effect on this platform
        NoSymLinks = 0x008,
        Readable = 0x010,
        Writable = 0x020,
        Executable = 0x040,
        Hidden = 0x100,
        System = 0x200,
        AllDirs = 0x400,
        CaseSensitive = 0x800,
        NoDot = 0x2000,
        NoDotDot = 0x4000,

        NoFilter = -1 // the directory's own filters
    };
    typedef ZvFlags<Filter> Filters;

    enum SortFlag : int {
        Name = 0x00,
        Time = 0x01,
        Size = 0x02,
        Unsorted = 0x03,
        DirsFirst = 0x04,
        Reversed = 0x08,
        IgnoreCase = 0x10,
        DirsLast = 0x20,
        LocaleAware = 0x40,
        Type = 0x80,
        NoSort = -1 // the directory's own sort flags
    };
    typedef ZvFlags<SortFlag> SortFlags;

    ZvDir(const ZvString &path = ZvString());
    ZvDir(const ZvDir &other);
    ZvDir &operator=(const ZvDir &other);
    ~ZvDir();

    void setPath(const ZvString &path);
    ZvString path() const;
    ZvString absolutePath() const;
    ZvString canonicalPath() const;
    ZvString dirName() const;

    ZvString filePath(const ZvString &fileName) const;
    ZvString absoluteFilePath(const ZvString &fileName) const;
    ZvString relativeFilePath(const ZvString &fileName) const;

    bool cd(const ZvString &dirName);
    bool cdUp();

    bool exists() const;
    bool exists(const ZvString &name) const;
    bool isRoot() const;
    bool mkpath(const ZvString &dirPath) const;

    ZvStringList entryList(const ZvStringList &nameFilters, ZvFlags<ZvDir::Filter> filters = NoFilter,
                           ZvFlags<ZvDir::SortFlag> sort = NoSort) const;
    ZvStringList entryList(ZvFlags<ZvDir::Filter> filters = NoFilter, ZvFlags<ZvDir::SortFlag> sort = NoSort) const;
    ZvList<ZvFileInfo> entryInfoList(const ZvStringList &nameFilters, ZvFlags<ZvDir::Filter> filters = NoFilter,
                                     ZvFlags<ZvDir::SortFlag> sort = NoSort) const;
    ZvList<ZvFileInfo> entryInfoList(ZvFlags<ZvDir::Filter> filters = NoFilter,
                                     ZvFlags<ZvDir::SortFlag> sort = NoSort) const;

    unsigned int count() const;
    ZvString operator[](int pos) const;

    static ZvString cleanPath(const ZvString &path);
    static bool isRelativePath(const ZvString &path);
    static ZvString toNativeSeparators(const ZvString &path);
    static ZvString fromNativeSeparators(const ZvString &path);
    static ZvChar separator();
    static bool setCurrent(const ZvString &path);
    static ZvString currentPath();
    static ZvString homePath();
    static ZvString tempPath();
    static ZvString rootPath();
    static ZvStringList nameFiltersFromString(const ZvString &nameFilter);

private:
    friend class ZvDirIterator;
    ZvDirPrivate *d_func() const { return d_ptr; }
    explicit ZvDir(ZvDirPrivate *d);
    ZvDirPrivate *d_ptr;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvDir::Filter)
ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvDir::SortFlag)
ZV_DECLARE_SHARED(ZvDir);

// cleanPath with a success flag: false for an empty path and for a ".." that
// climbs above the root of an absolute path.
ZvString vela_cleanPath(const ZvString &path, bool *ok);

#endif // ZVDIR_H
