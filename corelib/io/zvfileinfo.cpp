/*
 * Answers questions about a path from a reference-counted record that holds the path entry, the
 * metadata gathered so far and a cache of resolved names. Attribute queries go through
 * checkAttributes(), which asks the file system only for flags not yet known, while plain name
 * queries just take the stored path apart. Absolute and canonical names are resolved on first use
 * and kept. Copies share the record, so what one learns the others see; setting a new path swaps
 * in a fresh record rather than changing the shared one. A default-constructed info is tested for
 * first and answers without touching the file system.
 */
#include "io/zvfileinfo.h"
#include "io/zvfileinfo_p.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfilesystemengine_p.h"

typedef ZvFileSystemMetaData MD;

namespace {

// Names of a default-constructed info are empty, never null.
ZvString emptyName()
{
    return ZvString(ZvLatin1String(""));
}

} // namespace

void ZvFileInfoPrivate::checkAttributes(MD::MetaDataFlags flags) const
{
    if (metaData.hasFlags(flags))
        return;
    // A failed status query also marks existence as known (and false); where
    // nothing was found every answer must be asked again next time.
    if (!ZvFileSystemEngine::fillMetaData(fileEntry, metaData, flags))
        metaData.clearFlags(MD::Exists);
}

// With several flags, all of them must be set for a true result.
bool ZvFileInfoPrivate::testAttributes(MD::MetaDataFlags flags) const
{
    checkAttributes(flags);
    return (metaData.entryFlags() & flags) == flags;
}

ZvString ZvFileInfoPrivate::fileName(FileName name) const
{
    // A null string marks an unfilled slot. This is a reference into the array, so the final
    // return reads whatever was stored below.
    ZvString &cached = fileNames[name];
    if (!cached.isNull())
        return cached;
    ZvFileSystemEntry entry;
    int first;
    if (name == AbsoluteName || name == AbsolutePathName) {
        entry = ZvFileSystemEngine::absoluteName(fileEntry);
        // One lookup fills two neighbouring slots, the full name and then its directory part. The
        // FileName values must therefore keep each path name directly after its full name.
        first = AbsoluteName;
    } else {
        entry = ZvFileSystemEngine::canonicalName(fileEntry, metaData);
        first = CanonicalName;
    }
    // A null result is kept as the empty string so that the cache counts as filled.
    if (entry.isEmpty()) {
        fileNames[first] = emptyName();
        fileNames[first + 1] = emptyName();
    } else {
        fileNames[first] = entry.filePath();
        fileNames[first + 1] = entry.path();
        if (fileNames[first].isNull())
            fileNames[first] = emptyName();
        if (fileNames[first + 1].isNull())
            fileNames[first + 1] = emptyName();
    }
    return cached;
}

ZvFileInfo::ZvFileInfo() : d_ptr(new ZvFileInfoPrivate)
{
    ZV_CHECK_PTR(d_ptr);
}

// Separators are converted once here, so the stored entry holds the internal form.
ZvFileInfo::ZvFileInfo(const ZvString &file) : d_ptr(new ZvFileInfoPrivate(ZvDir::fromNativeSeparators(file)))
{
    ZV_CHECK_PTR(d_ptr);
}

// Only the file's name is taken; whether the file is open plays no part.
ZvFileInfo::ZvFileInfo(const ZvFile &file) : d_ptr(new ZvFileInfoPrivate(file.fileName()))
{
    ZV_CHECK_PTR(d_ptr);
}

ZvFileInfo::ZvFileInfo(const ZvDir &dir, const ZvString &file)
    : d_ptr(new ZvFileInfoPrivate(dir.filePath(file)))
{
    ZV_CHECK_PTR(d_ptr);
}

// Adopts the record without raising its count, so the caller hands over its reference and must not
// delete the record afterwards.
ZvFileInfo::ZvFileInfo(ZvFileInfoPrivate *d) : d_ptr(d)
{
    ZV_CHECK_PTR(d_ptr);
}

ZvFileInfo::ZvFileInfo(const ZvFileInfo &other) : d_ptr(other.d_ptr)
{
    ++d_ptr->ref;
}

ZvFileInfo &ZvFileInfo::operator=(const ZvFileInfo &other)
{
    ZvFileInfoPrivate *const old = d_ptr;
    // The new record is counted before the old one is released. On self-assignment a count of 1
    // goes to 2 and back to 1; the reverse order would delete the record still in use.
    ++other.d_ptr->ref;
    d_ptr = other.d_ptr;
    if (--old->ref == 0)
        delete old;
    return *this;
}

ZvFileInfo::~ZvFileInfo()
{
    if (--d_ptr->ref == 0)
        delete d_ptr;
}

// Tests run from cheap to costly, and the file system is consulted only when the records and the
// given paths both differ. Two separately default-constructed infos are unequal, while a copy of
// one equals its source through the shared record.
bool ZvFileInfo::operator==(const ZvFileInfo &other) const
{
    if (d_ptr == other.d_ptr)
        return true;
    if (d_ptr->isDefaultConstructed || other.d_ptr->isDefaultConstructed)
        return false;
    if (d_ptr->fileEntry.filePath() == other.d_ptr->fileEntry.filePath())
        return true;
    const ZvString canonical = canonicalFilePath();
    const ZvString otherCanonical = other.canonicalFilePath();
    // Nothing exists on at least one side, so there is no canonical path to
    // compare; two different missing paths must not count as one location.
    if (canonical.isEmpty() || otherCanonical.isEmpty())
        return absoluteFilePath().compare(other.absoluteFilePath(), Vela::CaseSensitive) == 0;
    return canonical.compare(otherCanonical, Vela::CaseSensitive) == 0;
}

// Assigning a temporary gives this object a new record with empty caches; copies made earlier keep
// the old path and metadata.
void ZvFileInfo::setFile(const ZvString &file)
{
    *this = ZvFileInfo(file);
}

void ZvFileInfo::setFile(const ZvDir &dir, const ZvString &file)
{
    *this = ZvFileInfo(dir, file);
}

// False means nothing was changed, either because there is no path or because it is already
// absolute. On success the metadata starts out unknown again, as setFile() replaces the record.
bool ZvFileInfo::makeAbsolute()
{
    if (d_ptr->isDefaultConstructed || !d_ptr->fileEntry.isRelative())
        return false;
    setFile(absoluteFilePath());
    return true;
}

// Uses local metadata that is thrown away, so each call asks afresh. It requests existence alone,
// unlike the member version, which gathers more for later questions.
bool ZvFileInfo::exists(const ZvString &file)
{
    if (file.isEmpty())
        return false;
    const ZvFileSystemEntry entry(file);
    ZvFileSystemMetaData data;
    ZvFileSystemEngine::fillMetaData(entry, data, MD::Exists);
    return data.exists();
}

bool ZvFileInfo::exists() const
{
    if (d_ptr->isDefaultConstructed)
        return false;
    // Existence comes with one status query that answers the type, size,
    // permission and time questions too; an access() test alone would not.
    if (!d_ptr->metaData.hasFlags(MD::Exists))
        d_ptr->checkAttributes(MD::MetaDataFlags(MD::Exists) | MD::StatFlags);
    return d_ptr->metaData.exists();
}

bool ZvFileInfo::isFile() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->testAttributes(MD::IsFile);
}

bool ZvFileInfo::isDir() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->testAttributes(MD::IsDirectory);
}

bool ZvFileInfo::isSymLink() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->testAttributes(MD::IsLink);
}

bool ZvFileInfo::isHidden() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->testAttributes(MD::IsHidden);
}

// Tests the ReadUser flag, not those of owner, group or others; the next two methods do the same
// for writing and executing.
bool ZvFileInfo::isReadable() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->testAttributes(MD::ReadUser);
}

bool ZvFileInfo::isWritable() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->testAttributes(MD::WriteUser);
}

bool ZvFileInfo::isExecutable() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->testAttributes(MD::ExeUser);
}

ZvFileDevice::Permissions ZvFileInfo::permissions() const
{
    if (d_ptr->isDefaultConstructed)
        return ZvFileDevice::Permissions();
    d_ptr->checkAttributes(MD::Permissions);
    // The bits cross between two flag types as a plain integer, so both must number the
    // permissions alike: 0x0400 has to be ReadUser in each.
    return ZvFileDevice::Permissions::fromInt(ZvFileDevice::Permissions::Int(d_ptr->metaData.permissions().toInt()));
}

zvint64 ZvFileInfo::size() const
{
    if (d_ptr->isDefaultConstructed)
        return 0;
    d_ptr->checkAttributes(MD::Size);
    return d_ptr->metaData.size();
}

zvint64 ZvFileInfo::fileTimeMSecs(ZvFileDevice::FileTime time) const
{
    // FileTime runs from 0 to 3, so a value cast from outside that range, such as 4, gives 0
    // before it can reach the metadata.
    if (d_ptr->isDefaultConstructed || int(time) < 0 || int(time) > 3)
        return 0;
    // The times are requested as a group, not one by one.
    d_ptr->checkAttributes(MD::Times);
    return d_ptr->metaData.fileTimeMSecs(time);
}

ZvDateTime ZvFileInfo::fileTime(ZvFileDevice::FileTime time) const
{
    const zvint64 msecs = fileTimeMSecs(time);
    // Zero stands for unknown and becomes a default ZvDateTime, so a time exactly at the epoch is
    // reported that way too.
    if (msecs == 0)
        return ZvDateTime();
    return ZvDateTime::fromMSecsSinceEpoch(msecs).toTimeSpec(Vela::LocalTime);
}

ZvDateTime ZvFileInfo::lastModified() const
{
    return fileTime(ZvFileDevice::ModificationTime);
}

bool ZvFileInfo::isRoot() const
{
    return !d_ptr->isDefaultConstructed && d_ptr->fileEntry.isRoot();
}

// An info without a path counts as relative, yet makeAbsolute() leaves it alone because it checks
// for that case itself.
bool ZvFileInfo::isRelative() const
{
    return d_ptr->isDefaultConstructed || d_ptr->fileEntry.isRelative();
}

// This and the name parts below come from the stored entry alone, so they work for paths that
// don't exist.
ZvString ZvFileInfo::filePath() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileEntry.filePath();
}

ZvString ZvFileInfo::fileName() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileEntry.fileName();
}

ZvString ZvFileInfo::baseName() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileEntry.baseName();
}

ZvString ZvFileInfo::completeBaseName() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileEntry.completeBaseName();
}

ZvString ZvFileInfo::suffix() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileEntry.suffix();
}

ZvString ZvFileInfo::path() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileEntry.path();
}

// Resolved once and then served from the record, so a relative path keeps the absolute form it got
// on first use.
ZvString ZvFileInfo::absoluteFilePath() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileName(ZvFileInfoPrivate::AbsoluteName);
}

ZvString ZvFileInfo::absolutePath() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileName(ZvFileInfoPrivate::AbsolutePathName);
}

// Empty when there is no canonical path, which operator== relies on to fall back to absolute
// paths.
ZvString ZvFileInfo::canonicalFilePath() const
{
    return d_ptr->isDefaultConstructed ? emptyName() : d_ptr->fileName(ZvFileInfoPrivate::CanonicalName);
}

// Built from the path as stored, so a relative path gives a relative directory; absoluteDir() goes
// through the resolved name instead.
ZvDir ZvFileInfo::dir() const
{
    return ZvDir(path());
}

ZvDir ZvFileInfo::absoluteDir() const
{
    return ZvDir(absolutePath());
}
