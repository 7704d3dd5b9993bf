/*
 * Walks directories with a stack of open readers, looking one match ahead. Construction opens the
 * starting directory and advances once, so the first match is already waiting. Each later advance
 * moves the waiting match into the current slot, then reads on from the top reader until another
 * entry passes the filters or the stack runs empty. Directories found on the way go on the stack
 * before they are filtered, so whether one is entered and whether it is handed out are separate
 * decisions.
 */
#include "io/zvdiriterator.h"

#include "io/zvdir_p.h"
#include "io/zvfileinfo_p.h"
#include "io/zvfilesystemiterator_p.h"
#include "text/zvregexp.h"
#include "tools/zvset.h"
#include "tools/zvvector.h"

class ZvDirIteratorPrivate
{
public:
    ZvDirIteratorPrivate(const ZvFileSystemEntry &entry, const ZvStringList &nameFilters,
                         ZvFlags<ZvDir::Filter> filters, ZvFlags<ZvDirIterator::IteratorFlag> flags);
    ~ZvDirIteratorPrivate();

    void pushDirectory(const ZvFileInfo &info);
    void checkAndPushDirectory(const ZvFileInfo &info, const ZvString &name);
    bool matchesFilters(const ZvString &name, const ZvFileInfo &info) const;
    void advance();

    ZvFileSystemEntry dirEntry;
    // Left empty when the given patterns include "*", which turns name matching off even though
    // nameRegExps is still filled.
    ZvStringList nameFilters;
    ZvFlags<ZvDir::Filter> filters;
    ZvFlags<ZvDirIterator::IteratorFlag> iteratorFlags;
    ZvVector<ZvRegExp> nameRegExps;
    // Owned stack of open directories, the last being the one read. After advance() it is
    // non-empty exactly when nextFileInfo holds a match.
    ZvVector<ZvFileSystemIterator *> readers;
    ZvFileInfo currentFileInfo;
    ZvFileInfo nextFileInfo;
    // Canonical paths of the directories entered, filled only with FollowSymlinks.
    ZvSet<ZvString> visitedLinks;
    std::vector<ZvByteArray> unlisted;
};

ZvDirIteratorPrivate::ZvDirIteratorPrivate(const ZvFileSystemEntry &entry, const ZvStringList &nameFilters_,
                                           ZvFlags<ZvDir::Filter> filters_,
                                           ZvFlags<ZvDirIterator::IteratorFlag> flags)
    : dirEntry(entry),
      nameFilters(nameFilters_.contains(ZvString(ZvLatin1String("*"))) ? ZvStringList() : nameFilters_),
      filters(filters_ == ZvDir::NoFilter ? ZvFlags<ZvDir::Filter>(ZvDir::AllEntries) : filters_),
      iteratorFlags(flags)
{
    // Case matters in name patterns only on request: by default "*.TXT" also matches "a.txt".
    const Vela::CaseSensitivity cs =
        filters.testFlag(ZvDir::CaseSensitive) ? Vela::CaseSensitive : Vela::CaseInsensitive;
    nameRegExps.reserve(nameFilters_.size());
    for (const ZvString &pattern : nameFilters_)
        nameRegExps.append(ZvRegExp(pattern, cs, ZvRegExp::PlainWildcard));

    // The starting directory is read whatever the filters say.
    pushDirectory(ZvFileInfo(new ZvFileInfoPrivate(dirEntry, ZvFileSystemMetaData())));
    // Fills nextFileInfo, so it must come after the patterns and the first reader are set up.
    // currentFileInfo stays empty until the first next().
    advance();
}

ZvDirIteratorPrivate::~ZvDirIteratorPrivate()
{
    // Readers remain here only when the walk is dropped before its end, as advance() deletes each
    // one it exhausts.
    for (ZvFileSystemIterator *reader : readers)
        delete reader;
}

void ZvDirIteratorPrivate::pushDirectory(const ZvFileInfo &info)
{
    // Recorded on entry, the starting directory included, so two links to one directory lead into
    // it only once.
    if (iteratorFlags.testFlag(ZvDirIterator::FollowSymlinks))
        visitedLinks.insert(info.canonicalFilePath());
    ZvFileSystemIterator *const reader = new ZvFileSystemIterator(info.d_func()->fileEntry);
    ZV_CHECK_PTR(reader);
    readers.append(reader);
}

void ZvDirIteratorPrivate::checkAndPushDirectory(const ZvFileInfo &info, const ZvString &name)
{
    if (!iteratorFlags.testFlag(ZvDirIterator::Subdirectories))
        return;
    if (!info.isDir())
        return;
    if (info.isSymLink() && !iteratorFlags.testFlag(ZvDirIterator::FollowSymlinks))
        return;
    // Entering these would read the same directory again or climb out of the tree.
    if (name == ZvLatin1String(".") || name == ZvLatin1String(".."))
        return;
    // A hidden directory is entered only with AllDirs or Hidden set.
    if (!(filters & (ZvFlags<ZvDir::Filter>(ZvDir::AllDirs) | ZvDir::Hidden)) && info.isHidden())
        return;
    // Each real directory once: a link back to an ancestor is listed but
    // not entered again.
    if (!visitedLinks.isEmpty() && visitedLinks.contains(info.canonicalFilePath()))
        return;
    pushDirectory(info);
}

bool ZvDirIteratorPrivate::matchesFilters(const ZvString &name, const ZvFileInfo &info) const
{
    if (name.isEmpty())
        return false;

    const bool isDot = name == ZvLatin1String(".");
    const bool isDotDot = !isDot && name == ZvLatin1String("..");
    if ((isDot && filters.testFlag(ZvDir::NoDot)) || (isDotDot && filters.testFlag(ZvDir::NoDotDot)))
        return false;

    // With AllDirs, directories skip the name patterns: for "*.txt", a directory "src" passes here
    // while a file "a.cpp" does not.
    if (!nameFilters.isEmpty() && !(filters.testFlag(ZvDir::AllDirs) && info.isDir())) {
        bool matched = false;
        for (const ZvRegExp &rx : nameRegExps) {
            if (rx.exactMatch(name)) {
                matched = true;
                break;
            }
        }
        if (!matched)
            return false;
    }

    const bool includeSystem = filters.testFlag(ZvDir::System);
    bool brokenLinkPasses = false;
    if (filters.testFlag(ZvDir::NoSymLinks) && info.isSymLink()) {
        if (!includeSystem || info.exists())
            return false;
        brokenLinkPasses = true; // a broken link counts as a system entry
    }

    // "." and ".." are never dropped as hidden; NoDot and NoDotDot decide about them.
    if (!filters.testFlag(ZvDir::Hidden) && !isDot && !isDotDot && info.isHidden())
        return false;

    // Without System, entries that are neither file, directory nor link are dropped, and so are
    // links whose target does not exist.
    if (!brokenLinkPasses && !includeSystem) {
        if (!info.isFile() && !info.isDir() && !info.isSymLink())
            return false;
        if (info.isSymLink() && !info.exists())
            return false;
    }

    if (!(filters & (ZvFlags<ZvDir::Filter>(ZvDir::Dirs) | ZvDir::AllDirs)) && info.isDir())
        return false;
    if (!filters.testFlag(ZvDir::Files) && info.isFile())
        return false;

    const ZvFlags<ZvDir::Filter> permissions =
        filters & (ZvFlags<ZvDir::Filter>(ZvDir::Readable) | ZvDir::Writable | ZvDir::Executable);
    // Asking for all three permissions filters nothing, just like asking for none. Readable |
    // Writable (0x030) demands both, but 0x070 skips the checks.
    const bool allPermissions = permissions == (ZvFlags<ZvDir::Filter>(ZvDir::Readable) | ZvDir::Writable
                                                | ZvDir::Executable);
    if (permissions && !allPermissions) {
        if (filters.testFlag(ZvDir::Readable) && !info.isReadable())
            return false;
        if (filters.testFlag(ZvDir::Writable) && !info.isWritable())
            return false;
        if (filters.testFlag(ZvDir::Executable) && !info.isExecutable())
            return false;
    }
    return true;
}

void ZvDirIteratorPrivate::advance()
{
    while (!readers.isEmpty()) {
        ZvFileSystemEntry entry;
        ZvFileSystemMetaData metaData;
        const bool advanced = readers.last()->advance(entry, metaData);
        // Collected after every read, the last one included, because the reader is deleted once it
        // is exhausted.
        for (ZvByteArray &path : readers.last()->takeUnlisted())
            unlisted.push_back(std::move(path));
        if (advanced) {
            ZvFileInfo info(new ZvFileInfoPrivate(entry, metaData));
            const ZvString name = info.fileName();
            // Comes before the filter, so with Files and Subdirectories a directory is not listed
            // but its files are. A pushed reader becomes the last one, so its contents come before
            // the rest of the parent.
            checkAndPushDirectory(info, name);
            if (matchesFilters(name, info)) {
                currentFileInfo = nextFileInfo;
                nextFileInfo = info;
                return;
            }
        } else {
            delete readers.last();
            readers.resize(readers.size() - 1);
        }
    }
    // The walk is over: the last match becomes current and nothing waits behind it. One more call
    // would leave currentFileInfo empty too.
    currentFileInfo = nextFileInfo;
    nextFileInfo = ZvFileInfo();
}

// The directory's sort flags are not passed on, so they have no effect on the order of the walk.
ZvDirIterator::ZvDirIterator(const ZvDir &dir, ZvFlags<ZvDirIterator::IteratorFlag> flags)
    : d(new ZvDirIteratorPrivate(dir.d_func()->dirEntry, dir.d_func()->nameFilters, dir.d_func()->filters, flags))
{
    ZV_CHECK_PTR(d);
}

ZvDirIterator::ZvDirIterator(const ZvString &path, ZvFlags<ZvDir::Filter> filters,
                             ZvFlags<ZvDirIterator::IteratorFlag> flags)
    : d(new ZvDirIteratorPrivate(ZvFileSystemEntry(path), ZvStringList(), filters, flags))
{
    ZV_CHECK_PTR(d);
}

ZvDirIterator::ZvDirIterator(const ZvString &path, const ZvStringList &nameFilters, ZvFlags<ZvDir::Filter> filters,
                             ZvFlags<ZvDirIterator::IteratorFlag> flags)
    : d(new ZvDirIteratorPrivate(ZvFileSystemEntry(path), nameFilters, filters, flags))
{
    ZV_CHECK_PTR(d);
}

ZvDirIterator::~ZvDirIterator()
{
    delete d;
}

bool ZvDirIterator::hasNext() const
{
    // Enough as a test because advance() returns with readers left only when it has found a match.
    return !d->readers.isEmpty();
}

ZvString ZvDirIterator::next()
{
    d->advance();
    return filePath();
}

ZvString ZvDirIterator::fileName() const
{
    return d->currentFileInfo.fileName();
}

ZvString ZvDirIterator::filePath() const
{
    return d->currentFileInfo.filePath();
}

ZvFileInfo ZvDirIterator::fileInfo() const
{
    return d->currentFileInfo;
}

std::vector<ZvByteArray> ZvDirIterator::unlistedNativePaths() const
{
    // Because of the look-ahead, this can already hold paths met after the current entry, even
    // before the first next().
    return d->unlisted;
}
