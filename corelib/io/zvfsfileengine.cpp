// The native file engine over a descriptor or a C stream.
#include "io/zvfsfileengine_p.h"
#include "global/zvlogging.h"
#include "io/zvfileinfo_p.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvsystemcalls_p.h"
#include "kernel/zvsystemerror.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using VelaPrivate::systemCalls;

namespace {

// Wherever other calls come between a failure and its report, callers save errno first and pass
// the saved number. EINVAL, EBADF and EACCES are passed for refusals decided in this code.
ZvString systemErrorText(int code = -1)
{
    return ZvSystemError::stdString(code);
}

// Writes and reads are split so that no single call exceeds what ssize_t counts.
constexpr zvint64 maxChunk = SSIZE_MAX;

} // namespace

// Zero in isSequential means "not asked yet"; isSequentialFdFh() later stores 1 or 2. Zero in
// triedStat makes the next doStat() query the file whatever the record already holds.
ZvFSFileEnginePrivate::ZvFSFileEnginePrivate() : isSequential(0), triedStat(0)
{
    metaData.clear();
}

ZvFSFileEnginePrivate::~ZvFSFileEnginePrivate() = default;

// Turns the caller's mode into the one to act on: contradictions are refused, then implied flags
// are added. Plain WriteOnly becomes WriteOnly | Truncate, while ReadWrite and Append keep the
// existing contents. Both open() functions go on with the returned mode, not with their argument.
ZvFSFileEnginePrivate::ProcessOpenModeResult ZvFSFileEnginePrivate::processOpenModeFlags(ZvIODevice::OpenMode mode)
{
    ProcessOpenModeResult result;
    result.ok = false;
    if ((mode & ZvIODevice::NewOnly) && (mode & ZvIODevice::ExistingOnly)) {
        zvWarning("NewOnly and ExistingOnly are mutually exclusive");
        result.error = ZvString::fromLatin1("NewOnly and ExistingOnly are mutually exclusive");
        return result;
    }
    // ExistingOnly limits creation and grants no access by itself. The test runs before WriteOnly
    // is implied below, so ExistingOnly with Append alone is refused as well.
    if ((mode & ZvIODevice::ExistingOnly) && !(mode & (ZvIODevice::ReadOnly | ZvIODevice::WriteOnly))) {
        zvWarning("ExistingOnly must be specified alongside ReadOnly, WriteOnly, or ReadWrite");
        result.error =
            ZvString::fromLatin1("ExistingOnly must be specified alongside ReadOnly, WriteOnly, or ReadWrite");
        return result;
    }
    // Has to come before the truncation test: Append alone gains WriteOnly here, and its Append
    // bit then keeps that test from adding Truncate.
    if (mode & (ZvIODevice::Append | ZvIODevice::NewOnly))
        mode |= ZvIODevice::WriteOnly;
    if ((mode & ZvIODevice::WriteOnly)
        && !(mode & (ZvIODevice::ReadOnly | ZvIODevice::Append | ZvIODevice::NewOnly)))
        mode |= ZvIODevice::Truncate;
    result.ok = true;
    result.openMode = mode;
    return result;
}

ZvFSFileEngine::ZvFSFileEngine() : ZvAbstractFileEngine(*new ZvFSFileEnginePrivate) { }

// Only stores the name; the file is not opened until open() is called.
ZvFSFileEngine::ZvFSFileEngine(const ZvString &file) : ZvAbstractFileEngine(*new ZvFSFileEnginePrivate)
{
    dfs()->fileEntry = ZvFileSystemEntry(file);
}

ZvFSFileEngine::ZvFSFileEngine(ZvFSFileEnginePrivate &dd) : ZvAbstractFileEngine(dd) { }

// Closes only a handle that the engine owns, then releases the mappings still registered. A
// mapping outlives the descriptor it was made from, so closing first does not disturb it. The
// result of closing is dropped here; close() is the call that returns it.
ZvFSFileEngine::~ZvFSFileEngine()
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->closeFileHandle) {
        if (d->fh) {
            std::fclose(d->fh);
        } else if (d->fd != -1) {
            int ret;
            do {
                ret = ::close(d->fd);
            } while (ret == -1 && errno == EINTR);
        }
    }
    d->fh = nullptr;
    d->fd = -1;
    // The loop needs its own list of keys, since unmap() removes each address from maps as it
    // goes.
    const ZvList<uchar *> keys = d->maps.keys();
    for (uchar *address : keys)
        d->unmap(address);
}

// The cast relies on the constructors, which hand the base class a ZvFSFileEnginePrivate in each
// case.
ZvFSFileEnginePrivate *ZvFSFileEngine::dfs() const
{
    return static_cast<ZvFSFileEnginePrivate *>(d_ptr);
}

bool ZvFSFileEngine::isUnnamedFile() const
{
    return false;
}

// Opens the file by its name. The checks come before any change of state, so a refused mode or an
// empty name leaves the earlier mode and handles as they were. After them the handle fields are
// reset without closing anything, so an earlier handle has to be closed beforehand.
bool ZvFSFileEngine::open(ZvIODevice::OpenMode openMode)
{
    ZV_ASSERT_X(openMode & ZvIODevice::Unbuffered, "ZvFSFileEngine::open",
                "ZvFSFileEngine no longer supports buffered mode; upper layer must buffer");
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->fileEntry.isEmpty()) {
        zvWarning("ZvFSFileEngine::open: No file name specified");
        setError(ZvFileDevice::OpenError, ZvString::fromLatin1("No file name specified"));
        return false;
    }
    const ZvFSFileEnginePrivate::ProcessOpenModeResult res = ZvFSFileEnginePrivate::processOpenModeFlags(openMode);
    if (!res.ok) {
        setError(ZvFileDevice::OpenError, res.error);
        return false;
    }
    // Makes doStat() query the newly opened file even where the record holds answers from before.
    d->triedStat = 0;
    d->lastFlushFailed = false;
    d->openMode = res.openMode;
    d->fh = nullptr;
    d->fd = -1;
    return d->openFd(res.openMode);
}

// Translates the mode into open() flags, opens the file and, for read-only modes, turns
// directories away. WriteOnly | Truncate, for example, becomes O_WRONLY | O_CREAT | O_TRUNC |
// O_CLOEXEC. On failure fd is -1 and the error has been recorded.
bool ZvFSFileEnginePrivate::openFd(ZvIODevice::OpenMode mode)
{
    int oflags = O_RDONLY;
    if ((mode & ZvIODevice::ReadWrite) == ZvIODevice::ReadWrite)
        oflags = O_RDWR;
    else if (mode & ZvIODevice::WriteOnly)
        oflags = O_WRONLY;
    // A read-only open does not create the file. ExistingOnly leaves O_CREAT out, so that a
    // missing file makes open() fail.
    if ((mode & ZvIODevice::WriteOnly) && !(mode & ZvIODevice::ExistingOnly))
        oflags |= O_CREAT;
    // O_CREAT is set at this point, because processOpenModeFlags() adds WriteOnly to NewOnly and
    // refuses it together with ExistingOnly. With both flags the existence check and the creation
    // are one step, and of two processes only one can succeed.
    if (mode & ZvIODevice::NewOnly)
        oflags |= O_EXCL;
    if (mode & ZvIODevice::Truncate)
        oflags |= O_TRUNC;
    // The kernel moves to the end of the file before each write, so data appended by others
    // meanwhile is not overwritten.
    if (mode & ZvIODevice::Append)
        oflags |= O_APPEND;
    // Set in the open() call itself: with a separate fcntl() a child started by another thread in
    // between would inherit the descriptor.
    oflags |= O_CLOEXEC;

    const ZvByteArray native = fileEntry.nativeFilePath();
    do {
        // 0666 is the upper limit for a new file; the umask takes bits away, so a umask of 022
        // gives 0644.
        fd = ::open(native.constData(), oflags, 0666);
    } while (fd == -1 && errno == EINTR);
    if (fd == -1) {
        const int saved = errno;
        // EMFILE means that the process has used up its descriptors, which says nothing about this
        // file, hence the separate error.
        setError(saved == EMFILE ? ZvFileDevice::ResourceError : ZvFileDevice::OpenError, systemErrorText(saved));
        return false;
    }

    // Opening a directory with O_RDONLY succeeds on Unix, so its type has to be checked
    // afterwards. With write access the system refuses a directory by itself.
    if (!(mode & ZvIODevice::WriteOnly)) {
        const bool filled = ZvFileSystemEngine::fillMetaData(fd, metaData);
        // Just taken from the open file: the first query need not look again.
        if (filled)
            triedStat = 1;
        if (filled && metaData.isDirectory()) {
            setError(ZvFileDevice::OpenError, ZvString::fromLatin1("file to open is a directory"));
            int ret;
            do {
                ret = ::close(fd);
            } while (ret == -1 && errno == EINTR);
            fd = -1;
            return false;
        }
    }
    // Set only once the open has succeeded: from here on nativeClose() and the destructor have a
    // descriptor to close.
    closeFileHandle = true;
    return true;
}

// Adopts a stream that is already open. The stored name is emptied, which makes doStat() ask the
// stream's own descriptor. With AutoCloseHandle the engine closes the stream; without it the
// stream stays the caller's to close.
bool ZvFSFileEngine::open(ZvIODevice::OpenMode openMode, FILE *fh, ZvFileDevice::FileHandleFlags handleFlags)
{
    ZV_ASSERT_X(openMode & ZvIODevice::Unbuffered, "ZvFSFileEngine::open",
                "ZvFSFileEngine no longer supports buffered mode; upper layer must buffer");
    ZvFSFileEnginePrivate *const d = dfs();
    const ZvFSFileEnginePrivate::ProcessOpenModeResult res = ZvFSFileEnginePrivate::processOpenModeFlags(openMode);
    if (!res.ok) {
        setError(ZvFileDevice::OpenError, res.error);
        return false;
    }
    d->closeFileHandle = handleFlags.testFlag(ZvFileDevice::AutoCloseHandle);
    d->openMode = res.openMode;
    d->lastFlushFailed = false;
    d->fileEntry = ZvFileSystemEntry();
    d->triedStat = 0;
    d->fd = -1;
    d->fh = fh;
    // No open() call takes place that could carry the append mode, so the position is moved to the
    // end by hand.
    if (res.openMode & ZvIODevice::Append) {
        int ret;
        do {
            ret = std::fseek(fh, 0, SEEK_END);
        } while (ret != 0 && errno == EINTR);
        if (ret != 0) {
            const int saved = errno;
            setError(saved == EMFILE ? ZvFileDevice::ResourceError : ZvFileDevice::OpenError,
                     systemErrorText(saved));
            d->openMode = ZvIODevice::NotOpen;
            d->fh = nullptr;
            return false;
        }
    }
    return true;
}

bool ZvFSFileEngine::close()
{
    ZvFSFileEnginePrivate *const d = dfs();
    d->openMode = ZvIODevice::NotOpen;
    return d->nativeClose();
}

// Returns false when there is nothing to close. A handle that the engine does not own stays open,
// and only the flush result is returned for it.
bool ZvFSFileEnginePrivate::nativeClose()
{
    if (fd == -1 && !fh)
        return false;
    // After a failed flush the answer is already false, and no second attempt is made.
    const bool flushed = fh ? (lastFlushFailed ? false : q()->flush()) : true;
    triedStat = 0;
    if (!closeFileHandle)
        return flushed;

    bool closed;
    if (fh) {
        closed = std::fclose(fh) == 0;
    } else {
        int ret;
        do {
            ret = ::close(fd);
        } while (ret == -1 && errno == EINTR);
        closed = ret == 0;
    }
    const int saved = errno;
    fh = nullptr;
    fd = -1;
    // Recorded only if the flush went well, so that a close error does not replace the flush error
    // that came first.
    if (!closed && flushed)
        setError(ZvFileDevice::UnspecifiedError, systemErrorText(saved));
    return closed && flushed;
}

// A file not open for writing has nothing to write out, so this succeeds without touching the
// handle. read(), write(), seek() and size() call it before they go on.
bool ZvFSFileEngine::flush()
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (!(d->openMode & ZvIODevice::WriteOnly))
        return true;
    return d->nativeFlush();
}

// Only a stream keeps a buffer inside the process; bytes written to a bare descriptor are with the
// kernel already, so an open descriptor is enough for success. A failed flush sticks: later calls
// return false until an open or setFileName() resets lastFlushFailed.
bool ZvFSFileEnginePrivate::nativeFlush()
{
    if (fh) {
        if (lastFlushFailed)
            return false;
        const int ret = std::fflush(fh);
        lastIOCommand = IOFlushCommand;
        if (ret != 0) {
            const int saved = errno;
            lastFlushFailed = true;
            setError(saved == ENOSPC ? ZvFileDevice::ResourceError : ZvFileDevice::WriteError,
                     systemErrorText(saved));
            return false;
        }
        return true;
    }
    return fd != -1;
}

// fdatasync() covers what the kernel has received, not bytes still in a stream's buffer, which
// flush() has to hand over first. It may leave out metadata, such as times, that is not needed to
// read the data back.
bool ZvFSFileEngine::syncToDisk()
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (!(d->openMode & ZvIODevice::WriteOnly))
        return true;
    int ret;
    do {
        ret = ::fdatasync(d->nativeHandle());
    } while (ret != 0 && errno == EINTR);
    if (ret != 0) {
        setError(ZvFileDevice::WriteError, systemErrorText());
        return false;
    }
    return true;
}

zvint64 ZvFSFileEngine::size() const
{
    return dfs()->sizeFdFh();
}

// Asks the system on each call, since the file may grow or shrink through other handles. Pending
// stream output is flushed first so that it counts, then the cached size is dropped and queried
// again. A failed query gives 0, the same as an empty file.
zvint64 ZvFSFileEnginePrivate::sizeFdFh() const
{
    ZvFSFileEngine *const self = q();
    if (openMode & ZvIODevice::WriteOnly)
        self->flush();
    triedStat = 0;
    metaData.clearFlags(ZvFileSystemMetaData::Size);
    if (!doStat(ZvFileSystemMetaData::Size))
        return 0;
    return metaData.size();
}

// A stream reads ahead, so its own position is the one that counts: after 10 bytes read, ftello()
// gives 10 while the descriptor may already stand at 4096. Both calls give -1 on something that
// has no position, such as a pipe.
zvint64 ZvFSFileEngine::pos() const
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->fh)
        return zvint64(ftello(d->fh));
    return zvint64(systemCalls().lseek(d->fd, 0, SEEK_CUR));
}

// Pending output has to leave before the position moves; the flush is skipped if the last
// operation was one. A negative position returns false without recording an error.
bool ZvFSFileEngine::seek(zvint64 pos)
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->lastIOCommand != ZvFSFileEnginePrivate::IOFlushCommand && !flush())
        return false;
    if (pos < 0)
        return false;
    return d->seekFdFh(pos);
}

bool ZvFSFileEnginePrivate::seekFdFh(zvint64 pos)
{
    if (fh) {
        int ret;
        do {
            ret = fseeko(fh, off_t(pos), SEEK_SET);
        } while (ret != 0 && errno == EINTR);
        if (ret != 0) {
            setError(ZvFileDevice::ReadError, systemErrorText());
            return false;
        }
        return true;
    }
    if (systemCalls().lseek(fd, off_t(pos), SEEK_SET) == -1) {
        // Saved before the warning is printed, which may itself change errno.
        const int saved = errno;
        zvWarning("ZvFile::at: Cannot set file position %lld", pos);
        setError(ZvFileDevice::PositionError, systemErrorText(saved));
        return false;
    }
    return true;
}

// Sees to it that the requested flags are in the record, then tells whether the file exists. The
// open descriptor is asked first, and the name only for what is still missing. A repeated call is
// answered from the record as long as the flags it needs are known; an unknown one leads to a new
// query.
bool ZvFSFileEnginePrivate::doStat(ZvFileSystemMetaData::MetaDataFlags flags) const
{
    if (!triedStat || !metaData.hasFlags(flags)) {
        triedStat = 1;
        // A stream's descriptor takes part only when no name is stored, which is how a stream is
        // opened.
        int localFd = fd;
        if (fh && fileEntry.isEmpty())
            localFd = fileno(fh);
        if (localFd != -1)
            ZvFileSystemEngine::fillMetaData(localFd, metaData);
        if (metaData.missingFlags(flags) && !fileEntry.isEmpty())
            ZvFileSystemEngine::fillMetaData(fileEntry, metaData, metaData.missingFlags(flags));
    }
    return metaData.exists();
}

bool ZvFSFileEngine::isSequential() const
{
    return dfs()->isSequentialFdFh();
}

// The answer is kept as 0 for not asked, 1 for sequential and 2 for random access, and
// setFileName() puts it back to 0. A file that cannot be queried counts as sequential.
bool ZvFSFileEnginePrivate::isSequentialFdFh() const
{
    if (isSequential == 0)
        isSequential = (!doStat(ZvFileSystemMetaData::IsSequential) || metaData.isSequential()) ? 1 : 2;
    return isSequential == 1;
}

bool ZvFSFileEngine::remove()
{
    ZvFSFileEnginePrivate *const d = dfs();
    ZvSystemError error;
    const bool ok = ZvFileSystemEngine::removeFile(d->fileEntry, error);
    // Done whether or not the removal worked, so that the next question goes to the system again.
    d->metaData.clear();
    if (!ok)
        setError(ZvFileDevice::RemoveError, error.toString());
    return ok;
}

bool ZvFSFileEngine::copy(const ZvString &newName)
{
    ZvSystemError error;
    const bool ok = ZvFileSystemEngine::copyFile(dfs()->fileEntry, ZvFileSystemEntry(newName), error);
    if (!ok)
        setError(ZvFileDevice::CopyError, error.toString());
    return ok;
}

// The stored name stays the old one even after success; setFileName() is what points the engine at
// the new one.
bool ZvFSFileEngine::rename(const ZvString &newName)
{
    ZvSystemError error;
    const bool ok = ZvFileSystemEngine::renameFile(dfs()->fileEntry, ZvFileSystemEntry(newName), error);
    if (!ok)
        setError(ZvFileDevice::RenameError, error.toString());
    return ok;
}

bool ZvFSFileEngine::renameOverwrite(const ZvString &newName)
{
    ZvSystemError error;
    const bool ok = ZvFileSystemEngine::renameOverwriteFile(dfs()->fileEntry, ZvFileSystemEntry(newName), error);
    if (!ok)
        setError(ZvFileDevice::RenameError, error.toString());
    return ok;
}

bool ZvFSFileEngine::link(const ZvString &newName)
{
    ZvSystemError error;
    const bool ok = ZvFileSystemEngine::createLink(dfs()->fileEntry, ZvFileSystemEntry(newName), error);
    if (!ok)
        setError(ZvFileDevice::RenameError, error.toString());
    return ok;
}

// Works on the name passed in, not on the engine's own file, and reports failure only through the
// return value.
bool ZvFSFileEngine::mkdir(const ZvString &name, bool createParentDirectories) const
{
    return ZvFileSystemEngine::createDirectory(ZvFileSystemEntry(name), createParentDirectories);
}

bool ZvFSFileEngine::rmdir(const ZvString &name, bool recurseParentDirectories) const
{
    return ZvFileSystemEngine::removeDirectory(ZvFileSystemEntry(name), recurseParentDirectories);
}

// Takes the descriptor, the stream or the name, in that order, so it also works on a file that is
// not open. A size beyond the present end fills the gap with zero bytes, and the read and write
// position stays where it was.
bool ZvFSFileEngine::setSize(zvint64 size)
{
    ZvFSFileEnginePrivate *const d = dfs();
    int ret;
    if (d->fd != -1) {
        ret = systemCalls().ftruncate(d->fd, off_t(size));
    } else if (d->fh) {
        ret = systemCalls().ftruncate(fileno(d->fh), off_t(size));
    } else {
        ret = ::truncate(d->fileEntry.nativeFilePath().constData(), off_t(size));
    }
    if (ret != 0) {
        setError(ZvFileDevice::ResizeError, systemErrorText());
        return false;
    }
    return true;
}

bool ZvFSFileEngine::caseSensitive() const
{
    return true;
}

// An empty name counts as relative.
bool ZvFSFileEngine::isRelativePath() const
{
    const ZvString path = dfs()->fileEntry.filePath();
    return path.isEmpty() || path.at(0) != ZvChar('/');
}

// Works in two steps: the requested groups are turned into metadata flags, so that doStat() looks
// up only what is needed, and the answers are then translated back. Refresh drops the cached
// record first.
ZvAbstractFileEngine::FileFlags ZvFSFileEngine::fileFlags(FileFlags type) const
{
    typedef ZvFileSystemMetaData MD;
    ZvFSFileEnginePrivate *const d = dfs();
    if (type & Refresh)
        d->metaData.clear();

    FileFlags ret;
    MD::MetaDataFlags queryFlags;
    // Works without a table because the permission bits have the same values in both flag types;
    // the mask strips the other bits of the request.
    queryFlags |= MD::MetaDataFlags(MD::MetaDataFlag(uint(type.toInt()) & MD::Permissions));
    if (type & TypesMask)
        queryFlags |= MD::WasDeleted | MD::IsLink | MD::IsFile | MD::IsDirectory;
    if (type & FlagsMask)
        queryFlags |= MD::IsHidden | MD::Exists;
    // Needed even when no type was asked for: for a link whose target is gone doStat() returns
    // false, and only IsLink tells it from a path that does not exist.
    queryFlags |= MD::IsLink;

    const bool exists = d->doStat(queryFlags);
    if (type & FlagsMask)
        ret |= LocalDiskFlag;

    if (exists) {
        if (type & PermsMask)
            ret |= FileFlags(FileFlag(uint(d->metaData.permissions().toInt())));
        if (type & TypesMask) {
            if ((type & LinkType) && d->metaData.isLink())
                ret |= LinkType;
            if (d->metaData.isFile())
                ret |= FileType;
            else if (d->metaData.isDirectory())
                ret |= DirectoryType;
        }
    } else if (!d->metaData.isLink()) {
        // There is neither a file nor a link, so LocalDiskFlag is the only flag that can be set
        // here.
        return ret;
    } else if ((type & TypesMask) && (type & LinkType)) {
        ret |= LinkType;
    }

    if (type & FlagsMask) {
        // An open descriptor can still be queried after the file has lost its last name, so a
        // successful query alone does not prove existence.
        if (!d->metaData.wasDeleted())
            ret |= ExistsFlag;
        // The root is tested first and so is not reported as hidden.
        if (d->fileEntry.isRoot())
            ret |= RootFlag;
        else if (d->metaData.isHidden())
            ret |= HiddenFlag;
    }
    return ret;
}

// The descriptor is preferred because it stays with the opened file even if the name has come to
// mean another one.
bool ZvFSFileEngine::setPermissions(uint perms)
{
    ZvFSFileEnginePrivate *const d = dfs();
    ZvSystemError error;
    const bool ok = d->fd != -1 ? ZvFileSystemEngine::setPermissions(d->fd, perms, error)
                                : ZvFileSystemEngine::setPermissions(d->fileEntry, perms, error);
    if (!ok)
        setError(ZvFileDevice::PermissionsError, error.toString());
    return ok;
}

// Prefers the descriptor for the same reason as setPermissions().
ZvByteArray ZvFSFileEngine::id() const
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->fd != -1)
        return ZvFileSystemEngine::id(d->fd);
    return ZvFileSystemEngine::id(d->fileEntry);
}

// BaseName, PathName and DefaultName come from the stored name alone, without a look at the file.
// The absolute and canonical forms each share one lookup between name and path, and differ only in
// which part is returned.
ZvString ZvFSFileEngine::fileName(FileName file) const
{
    ZvFSFileEnginePrivate *const d = dfs();
    switch (file) {
    case BaseName:
        return d->fileEntry.fileName();
    case PathName:
        return d->fileEntry.path();
    case AbsoluteName:
    case AbsolutePathName: {
        const ZvFileSystemEntry entry = ZvFileSystemEngine::absoluteName(d->fileEntry);
        return file == AbsolutePathName ? entry.path() : entry.filePath();
    }
    case CanonicalName:
    case CanonicalPathName: {
        const ZvFileSystemEntry entry = ZvFileSystemEngine::canonicalName(d->fileEntry, d->metaData);
        return file == CanonicalPathName ? entry.path() : entry.filePath();
    }
    case LinkName:
        // Asks by name rather than by descriptor, since opening a path follows links and the
        // descriptor would describe the target. For anything but a link the result is an empty
        // string.
        if (!d->metaData.hasFlags(ZvFileSystemMetaData::IsLink))
            ZvFileSystemEngine::fillMetaData(d->fileEntry, d->metaData, ZvFileSystemMetaData::IsLink);
        if (d->metaData.isLink())
            return ZvFileSystemEngine::getLinkTarget(d->fileEntry, d->metaData).filePath();
        return ZvString();
    case BundleName:
        return ZvString();
    case DefaultName:
    default:
        return d->fileEntry.filePath();
    }
}

// When the file cannot be queried the result is uint(-2), which is 4294967294 for a 32-bit uint,
// and owner() passes that number on to the name lookup.
uint ZvFSFileEngine::ownerId(FileOwner own) const
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->doStat(ZvFileSystemMetaData::UserId | ZvFileSystemMetaData::GroupId))
        return own == OwnerGroup ? d->metaData.groupId() : d->metaData.userId();
    return uint(-2);
}

ZvString ZvFSFileEngine::owner(FileOwner own) const
{
    if (own == OwnerUser)
        return ZvFileSystemEngine::resolveUserName(ownerId(own));
    return ZvFileSystemEngine::resolveGroupName(ownerId(own));
}

// The change goes through the descriptor, so a file that is not open is refused with EACCES.
bool ZvFSFileEngine::setFileTime(const ZvDateTime &newDate, FileTime time)
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->openMode == ZvIODevice::NotOpen) {
        setError(ZvFileDevice::PermissionsError, systemErrorText(EACCES));
        return false;
    }
    ZvSystemError error;
    if (!ZvFileSystemEngine::setFileTime(d->nativeHandle(), newDate, time, error)) {
        setError(ZvFileDevice::PermissionsError, error.toString());
        return false;
    }
    // The file system may store a time more coarsely than it was given, so fileTime() has to read
    // it back instead of using a cached value.
    d->metaData.clearFlags(ZvFileSystemMetaData::Times);
    return true;
}

// The access time moves with reads that do not update the record, so the cached times are dropped
// before it is looked up. The other times are answered from the record while they are known.
ZvDateTime ZvFSFileEngine::fileTime(FileTime time) const
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (time == AccessTime)
        d->metaData.clearFlags(ZvFileSystemMetaData::Times);
    // An out-of-range value is caught before doStat() runs, so it costs no query.
    if (uint(time) > uint(ModificationTime) || !d->doStat(ZvFileSystemMetaData::Times))
        return ZvDateTime();
    const zvint64 msecs = d->metaData.fileTimeMSecs(time);
    // 0 stands for an unknown time, as with a birth time that the file system does not give, and
    // yields a default ZvDateTime.
    if (msecs == 0)
        return ZvDateTime();
    return ZvDateTime::fromMSecsSinceEpoch(msecs);
}

// Points the engine at another name in the not-open state. The handle is forgotten rather than
// closed, and closeFileHandle goes with it, so the destructor will not close it either; an open
// file needs close() first.
void ZvFSFileEngine::setFileName(const ZvString &file)
{
    ZvFSFileEnginePrivate *const d = dfs();
    d->openMode = ZvIODevice::NotOpen;
    d->fh = nullptr;
    d->fd = -1;
    d->lastIOCommand = ZvFSFileEnginePrivate::IOFlushCommand;
    d->lastFlushFailed = false;
    d->closeFileHandle = false;
    d->isSequential = 0;
    d->triedStat = 0;
    d->fileEntry = ZvFileSystemEntry(file);
}

int ZvFSFileEngine::handle() const
{
    return dfs()->nativeHandle();
}

// Both files have to be open, since the work is done on their descriptors. LocalDiskFlag is asked
// of the target first, because an engine of another kind need not have a descriptor to offer.
bool ZvFSFileEngine::cloneTo(ZvAbstractFileEngine *target)
{
    if (!(target->fileFlags(LocalDiskFlag) & LocalDiskFlag))
        return false;
    ZvFSFileEnginePrivate *const d = dfs();
    return ZvFileSystemEngine::cloneFile(d->nativeHandle(), target->handle(), d->metaData);
}

// The directory is not passed on here: the iterator takes it from path() when hasNext() is first
// called.
ZvAbstractFileEngineIterator *ZvFSFileEngine::beginEntryList(Filters filters, const ZvStringList &filterNames)
{
    ZvFSFileEngineIterator *const it = new ZvFSFileEngineIterator(filters, filterNames);
    ZV_CHECK_PTR(it);
    return it;
}

ZvAbstractFileEngineIterator *ZvFSFileEngine::endEntryList()
{
    return nullptr;
}

// The filters and name patterns go to the base class; advance() does not apply them itself.
ZvFSFileEngineIterator::ZvFSFileEngineIterator(ZvAbstractFileEngine::Filters filters,
                                               const ZvStringList &filterNames)
    : ZvAbstractFileEngineIterator(filters, filterNames)
{
}

ZvFSFileEngineIterator::~ZvFSFileEngineIterator()
{
    delete m_nativeIterator;
}

// Opens the directory on the first call, so a path set after construction still takes effect. The
// iterator runs one entry ahead, which is how it can tell whether another entry exists before
// next() is called.
bool ZvFSFileEngineIterator::hasNext() const
{
    if (!m_done && !m_nativeIterator) {
        m_nativeIterator = new ZvFileSystemIterator(ZvFileSystemEntry(path()));
        ZV_CHECK_PTR(m_nativeIterator);
        advance();
    }
    return !m_done;
}

// hasNext() makes sure that the directory is open and one entry has been read ahead; advance()
// then makes that entry the current one.
ZvString ZvFSFileEngineIterator::next()
{
    if (!hasNext())
        return ZvString();
    advance();
    return currentFilePath();
}

// Moves the entry read ahead to the current place and reads the one after it. With entries a and
// b, the first hasNext() puts a into m_nextInfo; next() makes a current, reads b ahead and returns
// the path of a.
void ZvFSFileEngineIterator::advance() const
{
    m_currentInfo = m_nextInfo;
    ZvFileSystemEntry entry;
    ZvFileSystemMetaData data;
    if (m_nativeIterator && m_nativeIterator->advance(entry, data)) {
        m_nextInfo = ZvFileInfo(new ZvFileInfoPrivate(entry, data));
        return;
    }
    // Reached at the end of the listing, and on the first call if the directory could not be
    // opened. The last entry was moved to m_currentInfo above, so it stays available after the
    // native iterator is gone.
    m_done = true;
    delete m_nativeIterator;
    m_nativeIterator = nullptr;
}

ZvString ZvFSFileEngineIterator::currentFileName() const
{
    return m_currentInfo.fileName();
}

ZvFileInfo ZvFSFileEngineIterator::currentFileInfo() const
{
    return m_currentInfo;
}

// C requires a flush or a repositioning between writing to a stream and reading from it. The last
// command is remembered so that this happens on a change of direction and not on each of several
// reads in a row.
zvint64 ZvFSFileEngine::read(char *data, zvint64 maxlen)
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->lastIOCommand != ZvFSFileEnginePrivate::IOReadCommand) {
        flush();
        d->lastIOCommand = ZvFSFileEnginePrivate::IOReadCommand;
    }
    return d->readFdFh(data, maxlen);
}

// Reads until len bytes have arrived, the file ends or a call fails, retrying calls interrupted by
// a signal. Sequential streams go to nativeReadNonBlocking() instead, where waiting for the full
// length could hang.
zvint64 ZvFSFileEnginePrivate::readFdFh(char *data, zvint64 len)
{
    if (len < 0) {
        setError(ZvFileDevice::ReadError, systemErrorText(EINVAL));
        return -1;
    }
    zvint64 readBytes = 0;
    bool eof = false;
    if (fh) {
        if (isSequentialFdFh())
            return nativeReadNonBlocking(data, len);
        size_t result;
        bool retry = true;
        do {
            result = std::fread(data + readBytes, 1, size_t(len - readBytes), fh);
            eof = std::feof(fh) != 0;
            if (retry && eof && result == 0) {
                // Clears the end-of-file state so that bytes appended later are seen.
                fseeko(fh, ftello(fh), SEEK_SET);
                retry = false;
                continue;
            }
            readBytes += zvint64(result);
        } while (!eof && (result == 0 ? errno == EINTR : readBytes < len));
    } else if (fd != -1) {
        ssize_t result;
        do {
            const zvint64 chunk = std::min(len - readBytes, maxChunk);
            result = ::read(fd, data + readBytes, size_t(chunk));
            if (result > 0)
                readBytes += result;
        } while ((result == -1 && errno == EINTR) || (result > 0 && readBytes < len));
        eof = result == 0;
    } else {
        setError(ZvFileDevice::ReadError, systemErrorText(EBADF));
        return -1;
    }
    // Only a failure before the first byte is an error: if 300 of 1000 bytes arrived before a call
    // failed, 300 is returned.
    if (!eof && readBytes == 0) {
        readBytes = -1;
        setError(ZvFileDevice::ReadError, systemErrorText());
    }
    return readBytes;
}

// Returns what is waiting on a pipe or terminal instead of holding out for len bytes. The first
// pass reads without blocking; if nothing is there, one byte is awaited in blocking mode and a
// second pass collects the rest. If 5 bytes arrive during the wait and len is 100, fgetc() takes
// 1, the second fread() takes 4, and the result is 5.
zvint64 ZvFSFileEnginePrivate::nativeReadNonBlocking(char *data, zvint64 len)
{
    const int descriptor = fileno(fh);
    // If this fails it gives -1, which has the O_NONBLOCK bit set, so the tests below leave the
    // descriptor's flags alone.
    const int oldFlags = ::fcntl(descriptor, F_GETFL);
    zvint64 readBytes = 0;
    for (int i = 0; i < 2; ++i) {
        if ((oldFlags & O_NONBLOCK) == 0)
            ::fcntl(descriptor, F_SETFL, oldFlags | O_NONBLOCK);
        size_t read = 0;
        do {
            read = std::fread(data + readBytes, 1, size_t(len - readBytes), fh);
        } while (read == 0 && !std::feof(fh) && errno == EINTR);
        if (read > 0) {
            readBytes += zvint64(read);
            break;
        }
        if (readBytes)
            break;
        // Nothing was waiting: block for the first byte, then take whatever followed it.
        if ((oldFlags & O_NONBLOCK) == 0) {
            ::fcntl(descriptor, F_SETFL, oldFlags);
            if (readBytes == 0) {
                // The empty non-blocking read may have left the stream's error flag set, which
                // should not carry over into the blocking read.
                std::clearerr(fh);
                int readByte;
                do {
                    readByte = std::fgetc(fh);
                } while (readByte == -1 && errno == EINTR && !std::feof(fh));
                if (readByte != -1) {
                    *data = char(readByte);
                    readBytes += 1;
                } else {
                    break;
                }
                // With a len of 1 the awaited byte already fills the request, and a second pass
                // would ask for 0 bytes.
                if (readBytes == len)
                    break;
            }
        }
    }
    // O_NONBLOCK belongs to the open file description, which duplicates of the descriptor share,
    // even in other processes. The loop's exits all lead here, so the old flags are back before
    // returning.
    if ((oldFlags & O_NONBLOCK) == 0)
        ::fcntl(descriptor, F_SETFL, oldFlags);
    if (readBytes == 0 && !std::feof(fh)) {
        setError(ZvFileDevice::ReadError, systemErrorText());
        return -1;
    }
    // A drained non-blocking stream keeps its error flag; the next read starts
    // clean. The end-of-file flag stays: it answers the at-end extension.
    if (!std::feof(fh))
        std::clearerr(fh);
    return readBytes;
}

zvint64 ZvFSFileEngine::readLine(char *data, zvint64 maxlen)
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (d->lastIOCommand != ZvFSFileEnginePrivate::IOReadCommand) {
        flush();
        d->lastIOCommand = ZvFSFileEnginePrivate::IOReadCommand;
    }
    return d->readLineFdFh(data, maxlen);
}

// Without a stream the base class's line reader does the work. With one, fgets() is given maxlen +
// 1, so data needs room for maxlen bytes and the terminating zero.
zvint64 ZvFSFileEnginePrivate::readLineFdFh(char *data, zvint64 maxlen)
{
    if (!fh)
        return q()->ZvAbstractFileEngine::readLine(data, maxlen);
    const off_t oldPos = ftello(fh);
    // fgets stores at most maxlen bytes and always a terminating zero.
    if (!std::fgets(data, int(std::min<zvint64>(maxlen + 1, INT_MAX)), fh)) {
        if (!std::feof(fh))
            setError(ZvFileDevice::ReadError, systemErrorText());
        return -1;
    }
    // The difference in position also counts zero bytes within the line, where strlen() would stop
    // short. On a pipe both ftello() calls give -1, the difference is 0, and strlen() has to
    // serve.
    const zvint64 lineLength = zvint64(ftello(fh) - oldPos);
    return lineLength > 0 ? lineLength : zvint64(std::strlen(data));
}

// A write changes the file's times, so the cached ones are dropped. As in read(), a change of
// direction flushes once.
zvint64 ZvFSFileEngine::write(const char *data, zvint64 len)
{
    ZvFSFileEnginePrivate *const d = dfs();
    d->metaData.clearFlags(ZvFileSystemMetaData::Times);
    if (d->lastIOCommand != ZvFSFileEnginePrivate::IOWriteCommand) {
        flush();
        d->lastIOCommand = ZvFSFileEnginePrivate::IOWriteCommand;
    }
    return d->writeFdFh(data, len);
}

// Returns the number of bytes accepted, or -1 if there were none. If write() takes 600 of 1000
// bytes and the next call finds the disk full, the result is 600 with a ResourceError recorded.
zvint64 ZvFSFileEnginePrivate::writeFdFh(const char *data, zvint64 len)
{
    if (len < 0) {
        setError(ZvFileDevice::WriteError, systemErrorText(EINVAL));
        return -1;
    }
    // Without this early return the zero count would be taken for a failure further down.
    if (len == 0)
        return 0;
    zvint64 writtenBytes = 0;
    bool callFailed = false;
    if (fh) {
        size_t result;
        do {
            result = std::fwrite(data + writtenBytes, 1, size_t(len - writtenBytes), fh);
            writtenBytes += zvint64(result);
        } while (result == 0 ? errno == EINTR : writtenBytes < len);
        callFailed = writtenBytes < len && std::ferror(fh);
    } else if (fd != -1) {
        ssize_t result;
        do {
            const zvint64 chunk = std::min(len - writtenBytes, maxChunk);
            result = ::write(fd, data + writtenBytes, size_t(chunk));
            if (result > 0)
                writtenBytes += result;
        } while ((result == -1 && errno == EINTR) || (result > 0 && writtenBytes < len));
        callFailed = result == -1;
    }
    const int saved = errno;
    if (len && writtenBytes == 0) {
        writtenBytes = -1;
        setError(saved == ENOSPC ? ZvFileDevice::ResourceError : ZvFileDevice::WriteError, systemErrorText(saved));
    } else {
        // A short count stands; the call that stopped it still gives the
        // reason (a full disk), which the device reports for the rest.
        if (callFailed)
            setError(saved == ENOSPC ? ZvFileDevice::ResourceError : ZvFileDevice::WriteError,
                     systemErrorText(saved));
        // The file may have grown, so the cached size no longer holds.
        metaData.clearFlags(ZvFileSystemMetaData::Size);
    }
    return writtenBytes;
}

// The at-end answer is offered only for sequential streams, where extension() can take it from the
// stream's end-of-file flag. Mapping is announced for any file; whether a given range can be
// mapped is known only when map() tries.
bool ZvFSFileEngine::supportsExtension(Extension extension) const
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (extension == AtEndExtension && d->fh && isSequential())
        return true;
    if (extension == FastReadLineExtension && d->fh)
        return true;
    if (extension == FastReadLineExtension && d->fd != -1 && isSequential())
        return true;
    return extension == MapExtension || extension == UnMapExtension;
}

// option and output are untyped, and the extension value alone decides what they are cast to, so
// the caller has to pass the matching structures. The end-of-file flag is set by reading, so the
// at-end answer turns true only after a read has met the end.
bool ZvFSFileEngine::extension(Extension extension, const void *option, void *output)
{
    ZvFSFileEnginePrivate *const d = dfs();
    if (extension == AtEndExtension && d->fh && isSequential())
        return std::feof(d->fh) != 0;
    if (extension == MapExtension) {
        const MapExtensionOption *options = static_cast<const MapExtensionOption *>(option);
        MapExtensionReturn *returnValue = static_cast<MapExtensionReturn *>(output);
        returnValue->address = d->map(options->offset, options->size, options->flags);
        return returnValue->address != nullptr;
    }
    if (extension == UnMapExtension)
        return d->unmap(static_cast<const UnMapExtensionOption *>(option)->address);
    return false;
}

// mmap() accepts only offsets at a page boundary, so the mapping starts at the beginning of the
// page and the returned pointer is moved forward by the difference. With 4096-byte pages, offset
// 5000 and size 100 give extra 904, realOffset 4096 and realSize 1004, and the caller gets the
// mapping's start plus 904.
uchar *ZvFSFileEnginePrivate::map(zvint64 offset, zvint64 size, ZvFileDevice::MemoryMapFlags flags)
{
    if (openMode == ZvIODevice::NotOpen) {
        setError(ZvFileDevice::PermissionsError, systemErrorText(EACCES));
        return nullptr;
    }
    if (offset < 0 || size < 0) {
        setError(ZvFileDevice::UnspecifiedError, systemErrorText(EINVAL));
        return nullptr;
    }
    // Only a warning, and mmap() still decides. Touching a page that lies wholly beyond the end of
    // the file raises SIGBUS.
    if (doStat(ZvFileSystemMetaData::Size) && size > metaData.size() - offset)
        zvWarning("ZvFSFileEngine::map: Mapping a file beyond its size is not portable");

    int access = 0;
    if (openMode & ZvIODevice::ReadOnly)
        access |= PROT_READ;
    if (openMode & ZvIODevice::WriteOnly)
        access |= PROT_WRITE;
    // With a shared mapping, changes made in memory reach the file.
    int sharemode = MAP_SHARED;
    if (flags & ZvFileDevice::MapPrivateOption) {
        sharemode = MAP_PRIVATE;
        // Private pages are copied on the first write, so writing to them is allowed even if the
        // file was opened for reading only.
        access |= PROT_WRITE;
    }

    const int pageSize = getpagesize();
    const int extra = int(offset % pageSize);
    const size_t realSize = size_t(size) + size_t(extra);
    const off_t realOffset = off_t(offset - extra);

    void *mapAddress = ::mmap(nullptr, realSize, access, sharemode, nativeHandle(), realOffset);
    if (mapAddress == MAP_FAILED) {
        const int saved = errno;
        switch (saved) {
        case EBADF:
            setError(ZvFileDevice::PermissionsError, systemErrorText(EACCES));
            break;
        case ENFILE:
        case ENOMEM:
            setError(ZvFileDevice::ResourceError, systemErrorText(saved));
            break;
        default:
            setError(ZvFileDevice::UnspecifiedError, systemErrorText(saved));
            break;
        }
        return nullptr;
    }
    uchar *address = static_cast<uchar *>(mapAddress) + extra;
    // Keyed by the address handed out; the record keeps the shift and the full length that
    // munmap() will need.
    maps.insert(address, MapRecord{ extra, realSize });
    return address;
}

// Accepts only an address exactly as map() returned it. An address further inside a mapping, or
// one already unmapped, has no entry and is refused with EACCES.
bool ZvFSFileEnginePrivate::unmap(uchar *ptr)
{
    const auto it = maps.constFind(ptr);
    if (it == maps.constEnd()) {
        setError(ZvFileDevice::PermissionsError, systemErrorText(EACCES));
        return false;
    }
    const MapRecord record = it.value();
    // Undoes the shift made in map(): in the example there, 904 is subtracted and 1004 bytes are
    // released.
    if (::munmap(ptr - record.pageOffset, record.length) == -1) {
        setError(ZvFileDevice::UnspecifiedError, systemErrorText());
        return false;
    }
    // Removed only after success, so a mapping that could not be released stays registered and the
    // destructor tries it again.
    maps.remove(ptr);
    return true;
}
