/*
 * Works on path strings and lists directories through a reference-counted record. The record holds
 * the path, filters and sort flags together with what was derived from them: metadata, the
 * absolute path and the sorted lists. These are filled on demand, even by const methods, and
 * setPath() drops them because they describe the old path. Entries run from ZvDirIterator through
 * sortFileList() into names and infos. A request that matches the directory's own settings is
 * served from the record, others are collected afresh.
 */
#include "zvdir.h"
#include "zvdir_p.h"

#include "global/zvlogging.h"
#include "io/zvdiriterator.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystemengine_p.h"
#include "tools/zvvarlengtharray.h"

#include <algorithm>
#include <vector>

namespace {

// Removes empty, "." and ".." segments, writing the result from right to
// left so that each ".." can cancel the segments before it as they are met.
// Returns the input's own data when nothing changes.
ZvString normalizePathSegments(const ZvString &name, bool *ok)
{
    // The name must not be empty, as its first character is read without a check; vela_cleanPath()
    // sees to that. The result is never longer than the input, so a buffer of the same length is
    // enough.
    const int len = name.size();
    ZvVarLengthArray<ZvChar, 256> outVector(len);
    ZvChar *const out = outVector.data();
    int pos = len; // the output is out[pos, len)
    const auto outputStartsWithSeparator = [&] { return out[pos] == ZvChar(u'/'); };

    const ZvChar *const p = name.constData();
    const bool isAbsolute = p[0] == ZvChar(u'/');
    const ZvChar *const r = isAbsolute ? p + 1 : p;
    // Index of the last character of r, which leaves out the leading separator. For "/" it is -1
    // and the loop is skipped.
    int i = len - (isAbsolute ? 1 : 0) - 1;

    // A trailing separator survives; cleanPath decides about it.
    if (i > 0 && r[i] == ZvChar(u'/')) {
        out[--pos] = ZvChar(u'/');
        --i;
    }

    // Counts ".." segments that still wait for a segment on their left to cancel. In "a/b/../c", c
    // is copied, ".." raises this to 1, b is skipped and lowers it to 0, and a is copied, giving
    // "a/c".
    int up = 0;
    while (i >= 0) {
        if (r[i] == ZvChar(u'/')) {
            --i; // runs of separators collapse
            continue;
        }
        if (r[i] == ZvChar(u'.') && (i == 0 || r[i - 1] == ZvChar(u'/'))) {
            --i; // a "." segment
            continue;
        }
        if (i >= 1 && r[i] == ZvChar(u'.') && r[i - 1] == ZvChar(u'.') && (i < 2 || r[i - 2] == ZvChar(u'/'))) {
            ++up; // a ".." segment, with the separator before it
            // Steps over both dots and the separator. A ".." at the very start has no separator,
            // so i goes from 1 to -2, which ends the loop just as well.
            i -= 3;
            continue;
        }
        // The separator is written only once another segment is known to follow on the left, so
        // cancelled segments leave none behind. A kept trailing separator already does its job.
        if (up == 0 && pos < len && !outputStartsWithSeparator())
            out[--pos] = ZvChar(u'/');
        while (i >= 0) {
            if (r[i] == ZvChar(u'/')) {
                --i;
                break;
            }
            if (up == 0)
                out[--pos] = r[i];
            --i;
        }
        if (up > 0)
            --up; // a later ".." cancelled this segment
    }

    // Leftover ".." segments in an absolute path climb above the root, which counts as failure. In
    // a relative path they are legitimate.
    if (ok)
        *ok = !isAbsolute || up == 0;

    // What nothing could cancel returns to the front: "../../a" leaves a count of 2 and gets both
    // segments back.
    for (; up > 0; --up) {
        if (pos < len && !outputStartsWithSeparator())
            out[--pos] = ZvChar(u'/');
        out[--pos] = ZvChar(u'.');
        out[--pos] = ZvChar(u'.');
    }

    if (isAbsolute) {
        // When only the trailing separator is left, as for "/a/../", it is dropped so that the
        // root does not become "//".
        if (pos < len && outputStartsWithSeparator())
            ++pos;
        out[--pos] = ZvChar(u'/');
    } else if (pos == len) {
        // Everything was cancelled, as in "a/..", and the result must still name the current
        // directory.
        out[--pos] = ZvChar(u'.');
    } else if (outputStartsWithSeparator()) {
        // Only a trailing separator is left, as in "a/../". Without the dot the relative path
        // would turn into the root.
        out[--pos] = ZvChar(u'.');
    }

    // The output fills the whole buffer only when nothing was removed, so the input can be
    // returned without building a new string.
    if (pos == 0)
        return name;
    return ZvString(out + pos, len - pos);
}

} // namespace

// Works on the text alone and asks the file system nothing, so "link/.." becomes "." even where
// link points to another directory. An empty path is returned as it is and reported as not ok.
ZvString vela_cleanPath(const ZvString &path, bool *ok)
{
    if (path.isEmpty()) {
        if (ok)
            *ok = false;
        return path;
    }
    ZvString name = normalizePathSegments(path, ok);
    // The length check keeps the root, whose only character is a separator.
    if (name.size() > 1 && name.endsWith(ZvChar(u'/')))
        name.chop(1);
    return name;
}

ZvString ZvDir::cleanPath(const ZvString &path)
{
    return vela_cleanPath(path, nullptr);
}

// ---- the private record ----

ZvDirPrivate::ZvDirPrivate(const ZvString &path, const ZvStringList &nameFilters_, ZvFlags<ZvDir::SortFlag> sort,
                           ZvFlags<ZvDir::Filter> filters_)
    : nameFilters(nameFilters_), sortFlags(sort), filters(filters_)
{
    // Goes through setPath() so that the path is normalised and the caches start out empty. An
    // empty path means the current directory.
    setPath(path.isEmpty() ? ZvString(ZvLatin1String(".")) : path);
    bool empty = true;
    for (const ZvString &filter : nameFilters) {
        if (!filter.isEmpty()) {
            empty = false;
            break;
        }
    }
    // A list with nothing but empty patterns counts as no filter at all and becomes "*". One
    // non-empty pattern is enough to keep the list as given.
    if (empty)
        nameFilters = ZvStringList{ZvString(ZvLatin1String("*"))};
}

// Leaves out the cached lists and the absolute entry, so the copy works them out again when asked.
// Metadata is copied because it belongs to the same path.
ZvDirPrivate::ZvDirPrivate(const ZvDirPrivate &other)
    : nameFilters(other.nameFilters),
      sortFlags(other.sortFlags),
      filters(other.filters),
      dirEntry(other.dirEntry),
      metaData(other.metaData)
{
}

void ZvDirPrivate::setPath(const ZvString &path)
{
    ZvString p = ZvDir::fromNativeSeparators(path);
    // Takes off a single trailing separator and does no further cleaning, so "a/../b" is stored as
    // written.
    if (p.size() > 1 && p.endsWith(ZvChar(u'/')))
        p.chop(1);
    dirEntry = ZvFileSystemEntry(p, ZvFileSystemEntry::FromInternalPath());
    // Metadata, lists and the absolute entry describe the path just replaced; keeping any of them
    // would give answers about the old directory.
    metaData.clear();
    clearCache();
}

void ZvDirPrivate::clearCache()
{
    // initFileLists() relies on this flag and not on the lists being empty, so an empty directory
    // is also read only once.
    listsReady = false;
    entryNames.clear();
    entryInfos.clear();
    absoluteDirEntry = ZvFileSystemEntry();
}

void ZvDirPrivate::resolveAbsoluteEntry() const
{
    // A filled entry is kept until clearCache(). An empty path has nothing to resolve and leaves
    // the absolute entry empty.
    if (!absoluteDirEntry.isEmpty() || dirEntry.isEmpty())
        return;
    if (dirEntry.isAbsolute() && dirEntry.isClean()) {
        absoluteDirEntry = dirEntry;
        return;
    }
    // The name is made absolute first and cleaned afterwards, so that leading ".." segments find
    // the segments they cancel.
    const ZvString absolute = ZvFileSystemEngine::absoluteName(dirEntry).filePath();
    absoluteDirEntry = ZvFileSystemEntry(ZvDir::cleanPath(absolute), ZvFileSystemEntry::FromInternalPath());
}

namespace {

// One entry while a list is sorted; the lower-cased name and suffix are
// computed at most once per entry and sort.
struct ZvDirSortItem
{
    // Mutable because the comparator receives its items as const and fills these in on first use.
    mutable ZvString fileNameCache;
    mutable ZvString suffixCache;
    ZvFileInfo item;
};

class ZvDirSortItemComparator
{
public:
    explicit ZvDirSortItemComparator(int flags) : m_sortFlags(flags) {}
    bool operator()(const ZvDirSortItem &a, const ZvDirSortItem &b) const;

private:
    int compareNames(const ZvString &a, const ZvString &b) const
    {
        return (m_sortFlags & ZvDir::LocaleAware) ? a.localeAwareCompare(b) : a.compare(b, Vela::CaseSensitive);
    }
    int m_sortFlags;
};

bool ZvDirSortItemComparator::operator()(const ZvDirSortItem &n1, const ZvDirSortItem &n2) const
{
    const ZvDirSortItem *f1 = &n1;
    const ZvDirSortItem *f2 = &n2;

    // Decided before any key and before Reversed is looked at, so directories keep their end of
    // the list in a reversed sort too. If both placement flags are set, DirsFirst wins.
    if ((m_sortFlags & ZvDir::DirsFirst) && (f1->item.isDir() != f2->item.isDir()))
        return f1->item.isDir();
    if ((m_sortFlags & ZvDir::DirsLast) && (f1->item.isDir() != f2->item.isDir()))
        return !f1->item.isDir();

    const bool ignoreCase = m_sortFlags & ZvDir::IgnoreCase;
    const int sortBy = m_sortFlags & (int(ZvDir::Unsorted) | int(ZvDir::Type));
    zvint64 r = 0;
    switch (sortBy) {
    case ZvDir::Time: {
        ZvDateTime firstModified = f1->item.lastModified();
        ZvDateTime secondModified = f2->item.lastModified();
        // Compared by their fields alone, as if both were UTC.
        firstModified.setTimeSpec(Vela::UTC);
        secondModified.setTimeSpec(Vela::UTC);
        // The difference is second minus first, so a newer first entry gives a negative value and
        // sorts ahead: newest first. If either time is invalid, r stays 0 and the name decides.
        if (firstModified.isValid() && secondModified.isValid())
            r = firstModified.msecsTo(secondModified);
        break;
    }
    case ZvDir::Size:
        // Second minus first again, which puts larger files first: sizes 10 and 30 give 20, so the
        // entry of 10 does not precede.
        r = f2->item.size() - f1->item.size();
        break;
    case ZvDir::Type:
        if (f1->suffixCache.isNull())
            f1->suffixCache = ignoreCase ? f1->item.suffix().toLower() : f1->item.suffix();
        if (f2->suffixCache.isNull())
            f2->suffixCache = ignoreCase ? f2->item.suffix().toLower() : f2->item.suffix();
        r = compareNames(f1->suffixCache, f2->suffixCache);
        break;
    default:
        break;
    }

    // Names settle ties of the other keys and are the whole comparison when no key was chosen, as
    // that case leaves r at 0.
    if (r == 0 && sortBy != ZvDir::Unsorted) {
        if (f1->fileNameCache.isNull())
            f1->fileNameCache = ignoreCase ? f1->item.fileName().toLower() : f1->item.fileName();
        if (f2->fileNameCache.isNull())
            f2->fileNameCache = ignoreCase ? f2->item.fileName().toLower() : f2->item.fileName();
        r = compareNames(f1->fileNameCache, f2->fileNameCache);
    }
    // Testing the opposite sign, not negating the result, keeps the order strict: equal entries
    // answer false in both directions.
    if (m_sortFlags & ZvDir::Reversed)
        return r > 0;
    return r < 0;
}

} // namespace

void ZvDirPrivate::sortFileList(ZvFlags<ZvDir::SortFlag> sort, const ZvList<ZvFileInfo> &list,
                                ZvStringList *names, ZvList<ZvFileInfo> *infos)
{
    const int n = list.size();
    if (n == 0)
        return;
    // One entry or an unsorted request keeps the iterator's order and avoids the cost of building
    // sort items.
    if (n == 1 || (sort.toInt() & ZvDir::Unsorted) == ZvDir::Unsorted) {
        if (infos)
            *infos = list;
        if (names) {
            names->reserve(n);
            for (const ZvFileInfo &info : list)
                names->append(info.fileName());
        }
        return;
    }
    std::vector<ZvDirSortItem> items(static_cast<size_t>(n));
    // Entries are copied into the sort items, so the caller's list keeps its order.
    for (int i = 0; i < n; ++i)
        items[size_t(i)].item = list.at(i);
    // An invalid time compares equal to every time and the name decides, so the
    // order need not be transitive; merge sorting stays within the range
    // whatever the comparator answers.
    std::stable_sort(items.begin(), items.end(), ZvDirSortItemComparator(sort.toInt()));
    if (infos) {
        infos->reserve(n);
        for (const ZvDirSortItem &item : items)
            infos->append(item.item);
    }
    if (names) {
        names->reserve(n);
        for (const ZvDirSortItem &item : items)
            names->append(item.item.fileName());
    }
}

void ZvDirPrivate::initFileLists(const ZvDir &dir) const
{
    // Later calls reuse the lists until clearCache() resets the flag, so changes on disk in the
    // meantime do not show in them.
    if (listsReady)
        return;
    ZvList<ZvFileInfo> list;
    ZvDirIterator it(dir);
    while (it.hasNext()) {
        it.next();
        list.append(it.fileInfo());
    }
    // sortFileList() appends names, so entryNames has to be empty here; clearCache() empties it
    // whenever it lowers the flag.
    sortFileList(sortFlags, list, &entryNames, &entryInfos);
    listsReady = true;
}

// ---- ZvDir ----

ZvDir::ZvDir(const ZvString &path)
    : d_ptr(new ZvDirPrivate(path, ZvStringList(), ZvFlags<SortFlag>(Name) | IgnoreCase, AllEntries))
{
    ZV_CHECK_PTR(d_ptr);
}

ZvDir::ZvDir(ZvDirPrivate *d) : d_ptr(d)
{
}

ZvDir::ZvDir(const ZvDir &other) : d_ptr(other.d_ptr)
{
    ++d_ptr->ref;
}

ZvDir &ZvDir::operator=(const ZvDir &other)
{
    ZvDirPrivate *const old = d_ptr;
    // The new record is counted before the old one is released. In a self-assignment the count
    // would otherwise reach zero and delete the record still in use.
    ++other.d_ptr->ref;
    d_ptr = other.d_ptr;
    if (--old->ref == 0)
        delete old;
    return *this;
}

ZvDir::~ZvDir()
{
    if (--d_ptr->ref == 0)
        delete d_ptr;
}

void ZvDir::setPath(const ZvString &path)
{
    // Copies share the record, so it is duplicated before a change; otherwise every other ZvDir
    // holding it would move as well. The old record still has other holders, so its count cannot
    // reach zero here.
    if (d_ptr->ref > 1) {
        ZvDirPrivate *const copy = new ZvDirPrivate(*d_ptr);
        ZV_CHECK_PTR(copy);
        --d_ptr->ref;
        d_ptr = copy;
    }
    d_ptr->setPath(path);
}

ZvString ZvDir::path() const
{
    return d_ptr->dirEntry.filePath();
}

ZvString ZvDir::absolutePath() const
{
    d_ptr->resolveAbsoluteEntry();
    return d_ptr->absoluteDirEntry.filePath();
}

ZvString ZvDir::canonicalPath() const
{
    // Uses the record's metadata, which the call may fill even though this method is const.
    return ZvFileSystemEngine::canonicalName(d_ptr->dirEntry, d_ptr->metaData).filePath();
}

ZvString ZvDir::dirName() const
{
    return d_ptr->dirEntry.fileName();
}

namespace {

// The absoluteness of a file-system entry: not empty and starting with '/'.
bool isAbsoluteName(const ZvString &fileName)
{
    return !fileName.isEmpty() && fileName.at(0) == ZvChar(u'/');
}

ZvString joinName(const ZvString &dir, const ZvString &fileName)
{
    if (fileName.isEmpty())
        return dir;
    // No separator is added after one that is already there, so "/" and "a" join as "/a" and not
    // "//a".
    if (dir.isEmpty() || dir.endsWith(ZvChar(u'/')))
        return dir + fileName;
    return dir + ZvChar(u'/') + fileName;
}

} // namespace

ZvString ZvDir::filePath(const ZvString &fileName) const
{
    if (isAbsoluteName(fileName))
        return fileName;
    return joinName(path(), fileName);
}

ZvString ZvDir::absoluteFilePath(const ZvString &fileName) const
{
    if (isAbsoluteName(fileName))
        return fileName;
    return joinName(absolutePath(), fileName);
}

ZvString ZvDir::relativeFilePath(const ZvString &fileName) const
{
    const ZvString dir = cleanPath(absolutePath());
    const ZvString file = cleanPath(fileName);
    // Without two absolute paths there is no common starting point, so the cleaned name is
    // returned as it is.
    if (isRelativePath(file) || isRelativePath(dir))
        return file;

    const ZvStringList dirElts = dir.split(ZvChar(u'/'), Vela::SkipEmptyParts);
    const ZvStringList fileElts = file.split(ZvChar(u'/'), Vela::SkipEmptyParts);
    int i = 0;
    // Whole segments are compared, so "/ab" and "/a" have nothing in common. From "/a/b/c" to
    // "/a/d/e" one segment matches, two are left to climb and the result is "../../d/e".
    while (i < dirElts.size() && i < fileElts.size() && dirElts.at(i) == fileElts.at(i))
        ++i;

    ZvString result;
    for (int j = i; j < dirElts.size(); ++j)
        result += ZvLatin1String("../");
    for (int j = i; j < fileElts.size(); ++j) {
        result += fileElts.at(j);
        if (j < fileElts.size() - 1)
            result += ZvChar(u'/');
    }
    // Both paths name the same directory.
    if (result.isEmpty())
        return ZvString(ZvLatin1String("."));
    return result;
}

bool ZvDir::cd(const ZvString &dirName)
{
    // Staying in place succeeds without asking whether the directory still exists.
    if (dirName.isEmpty() || dirName == ZvLatin1String("."))
        return true;
    ZvString newPath;
    if (!ZvFileInfo(dirName).isRelative()) {
        newPath = cleanPath(dirName);
    } else {
        newPath = path();
        if (!newPath.endsWith(ZvChar(u'/')))
            newPath += ZvChar(u'/');
        newPath += dirName;
        // A plain name needs no cleaning, but separators and ".." do. From "." the joined "./x" is
        // cleaned as well, so that the stored path is "x".
        if (dirName.indexOf(ZvChar(u'/')) >= 0 || dirName == ZvLatin1String("..")
            || path() == ZvLatin1String(".")) {
            bool ok;
            newPath = vela_cleanPath(newPath, &ok);
            // The path would climb above the root, as with ".." from "/". The directory stays
            // unchanged.
            if (!ok)
                return false;
            // Climbing above a relative start turns into an absolute path.
            if (newPath.startsWith(ZvLatin1String("..")))
                newPath = ZvFileInfo(newPath).absoluteFilePath();
        }
    }

    // The new path is tried on a separate record that keeps the filters and sort flags. This
    // object takes it over only if the directory exists, so a failed cd() changes nothing.
    ZvDirPrivate *const dir = new ZvDirPrivate(*d_ptr);
    ZV_CHECK_PTR(dir);
    dir->setPath(newPath);
    ZvDir candidate(dir);
    if (!candidate.exists())
        return false;
    *this = candidate;
    return true;
}

bool ZvDir::cdUp()
{
    return cd(ZvString(ZvLatin1String("..")));
}

bool ZvDir::exists() const
{
    const ZvFileSystemMetaData::MetaDataFlags flags =
        ZvFileSystemMetaData::MetaDataFlags(ZvFileSystemMetaData::Exists) | ZvFileSystemMetaData::IsDirectory;
    ZvFileSystemEngine::fillMetaData(d_ptr->dirEntry, d_ptr->metaData, flags);
    // Both bits are required, so an existing file that is not a directory gives false.
    return (d_ptr->metaData.entryFlags() & flags) == flags;
}

bool ZvDir::exists(const ZvString &name) const
{
    if (name.isEmpty()) {
        zvWarning("ZvDir::exists: Empty or null file name");
        return false;
    }
    // Asks about any entry of that name, not just directories, and resolves relative names against
    // this directory.
    return ZvFile::exists(filePath(name));
}

bool ZvDir::isRoot() const
{
    // Compares the stored text only, so a path such as "/a/.." is not recognised as the root.
    return path() == ZvLatin1String("/");
}

bool ZvDir::mkpath(const ZvString &dirPath) const
{
    if (dirPath.isEmpty()) {
        zvWarning("ZvDir::mkpath: Empty or null file name");
        return false;
    }
    return ZvFileSystemEngine::createDirectory(ZvFileSystemEntry(filePath(dirPath)), true);
}

namespace {

ZvList<ZvFileInfo> collectEntries(const ZvString &path, const ZvStringList &nameFilters,
                                  ZvFlags<ZvDir::Filter> filters)
{
    ZvList<ZvFileInfo> list;
    ZvDirIterator it(path, nameFilters, filters);
    while (it.hasNext()) {
        it.next();
        list.append(it.fileInfo());
    }
    return list;
}

// Fills in the directory's own filters and sort flags for NoFilter and NoSort;
// true (with the cached lists filled) when the request is the directory's own.
bool useCachedLists(const ZvDir &dir, const ZvDirPrivate *d, const ZvStringList &nameFilters,
                    ZvFlags<ZvDir::Filter> &filters, ZvFlags<ZvDir::SortFlag> &sort)
{
    // The defaults must be filled in before the comparison. They are written through the
    // references, so that after a false answer the caller collects and sorts with the resolved
    // values.
    if (filters == ZvDir::NoFilter)
        filters = d->filters;
    if (sort == ZvDir::NoSort)
        sort = d->sortFlags;
    // The pattern lists must be equal element by element. Equivalent patterns in another order are
    // collected anew, which costs time but gives a correct list.
    if (filters != d->filters || sort != d->sortFlags || nameFilters != d->nameFilters)
        return false;
    d->initFileLists(dir);
    return true;
}

} // namespace

ZvStringList ZvDir::entryList(const ZvStringList &nameFilters, ZvFlags<Filter> filters,
                              ZvFlags<SortFlag> sort) const
{
    if (useCachedLists(*this, d_ptr, nameFilters, filters, sort))
        return d_ptr->entryNames;
    ZvStringList names;
    // Passes null for the infos, so only the list that was asked for is built; nothing from this
    // path enters the cache.
    ZvDirPrivate::sortFileList(sort, collectEntries(path(), nameFilters, filters), &names, nullptr);
    return names;
}

ZvStringList ZvDir::entryList(ZvFlags<Filter> filters, ZvFlags<SortFlag> sort) const
{
    // Passing the directory's own patterns makes the cached lists usable when the filters and sort
    // flags match too.
    return entryList(d_ptr->nameFilters, filters, sort);
}

ZvList<ZvFileInfo> ZvDir::entryInfoList(const ZvStringList &nameFilters, ZvFlags<Filter> filters,
                                        ZvFlags<SortFlag> sort) const
{
    if (useCachedLists(*this, d_ptr, nameFilters, filters, sort))
        return d_ptr->entryInfos;
    ZvList<ZvFileInfo> infos;
    ZvDirPrivate::sortFileList(sort, collectEntries(path(), nameFilters, filters), nullptr, &infos);
    return infos;
}

ZvList<ZvFileInfo> ZvDir::entryInfoList(ZvFlags<Filter> filters, ZvFlags<SortFlag> sort) const
{
    return entryInfoList(d_ptr->nameFilters, filters, sort);
}

unsigned int ZvDir::count() const
{
    // Reads and sorts the whole directory on first use and counts the entries that pass this
    // directory's filters.
    d_ptr->initFileLists(*this);
    return unsigned(d_ptr->entryNames.size());
}

ZvString ZvDir::operator[](int pos) const
{
    d_ptr->initFileLists(*this);
    // The position must lie from 0 to count() - 1, in the directory's sort order.
    return d_ptr->entryNames.at(pos);
}

// ---- static operations ----

bool ZvDir::isRelativePath(const ZvString &path)
{
    return ZvFileInfo(path).isRelative();
}

ZvString ZvDir::toNativeSeparators(const ZvString &path)
{
    // The stored form already uses '/', so conversion in either direction returns the path
    // unchanged.
    return path;
}

ZvString ZvDir::fromNativeSeparators(const ZvString &path)
{
    return path;
}

ZvChar ZvDir::separator()
{
    return ZvChar(u'/');
}

bool ZvDir::setCurrent(const ZvString &path)
{
    return ZvFileSystemEngine::setCurrentPath(ZvFileSystemEntry(path));
}

ZvString ZvDir::currentPath()
{
    return ZvFileSystemEngine::currentPath().filePath();
}

ZvString ZvDir::homePath()
{
    return ZvFileSystemEngine::homePath();
}

ZvString ZvDir::tempPath()
{
    return ZvFileSystemEngine::tempPath();
}

ZvString ZvDir::rootPath()
{
    return ZvFileSystemEngine::rootPath();
}

ZvStringList ZvDir::nameFiltersFromString(const ZvString &nameFilter)
{
    ZvChar sep(u';');
    // A semicolon takes precedence, so patterns containing spaces can be listed with it: "my
    // *.h;*.c" gives "my *.h" and "*.c", while "*.h *.c" splits at the space.
    if (nameFilter.indexOf(ZvChar(u';')) < 0 && nameFilter.indexOf(ZvChar(u' ')) >= 0)
        sep = ZvChar(u' ');
    // Empty parts are kept, so two spaces in a row yield an empty pattern between the others.
    const ZvStringList parts = nameFilter.split(sep, Vela::KeepEmptyParts);
    ZvStringList result;
    result.reserve(parts.size());
    for (const ZvString &part : parts)
        result.append(part.trimmed());
    return result;
}
