/*
 * Answers questions about paths and changes files and directories by turning entries into native
 * bytes, making one or a few system calls and translating the outcome into flags, entries or a
 * ZvSystemError. Metadata queries end in the fill functions of ZvFileSystemMetaData, which turn a
 * raw status buffer into flags and values. The engine keeps no state of its own: what it learns
 * goes into the caller's metadata record, where one mask says which facts are known and another
 * what they are. System failures travel in errno, so it has to be read before the next call can
 * change it.
 */
#include "zvfilesystemengine_p.h"

#include "global/zvenvironment.h"
#include "global/zvlogging.h"
#include "io/zvdir.h"
#include "io/zvsystemcalls_p.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using VelaPrivate::systemCalls;

typedef ZvFileSystemMetaData MD;

// The name check shared by the operations on paths: an empty path or one that
// the system would cut at a zero byte is refused before any system call. A
// macro, so that the warning names the operation that was called.
#define ZV_CHECK_FILE_NAME(entry, failed)                          \
    do {                                                           \
        if ((entry).isEmpty()) {                                   \
            zvWarning("Empty filename passed to function");        \
            errno = EINVAL;                                        \
            return (failed);                                       \
        }                                                          \
        if ((entry).nativeFilePath().contains('\0')) {             \
            zvWarning("Broken filename passed to function");       \
            errno = EINVAL;                                        \
            return (failed);                                       \
        }                                                          \
    } while (false)

namespace {

// The birth time is not among the basic fields and is requested by its own bit. A file system that
// has none leaves that bit out of stx_mask in its answer, which fillFromStatxBuf tests.
constexpr unsigned int StatxMask = STATX_BASIC_STATS | STATX_BTIME;

inline zvint64 msecsFrom(const struct statx_timestamp &t) noexcept
{
    // The nanoseconds are cut to whole milliseconds, not rounded: 5 s and 999999999 ns give 5999.
    // They count forward before 1970 too, so -1 s and 500000000 ns give -500.
    return zvint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

inline zvint64 msecsFrom(const struct timespec &t) noexcept
{
    return zvint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Serves both kinds of status buffer, and creationPermissions, which passes bare permission bits.
// Exists is set whatever the mode holds, so a caller that wants only part of the flags has to mask
// the result.
MD::MetaDataFlags flagsFromMode(mode_t mode, nlink_t links) noexcept
{
    // The mode's nine permission bits map onto owner, group and other flags.
    MD::MetaDataFlags flags = MD::Exists;
    if (mode & S_IRUSR) flags |= MD::ReadOwner;
    if (mode & S_IWUSR) flags |= MD::WriteOwner;
    if (mode & S_IXUSR) flags |= MD::ExeOwner;
    if (mode & S_IRGRP) flags |= MD::ReadGroup;
    if (mode & S_IWGRP) flags |= MD::WriteGroup;
    if (mode & S_IXGRP) flags |= MD::ExeGroup;
    if (mode & S_IROTH) flags |= MD::ReadOther;
    if (mode & S_IWOTH) flags |= MD::WriteOther;
    if (mode & S_IXOTH) flags |= MD::ExeOther;
    // At most one of the three type flags is set. A block device gets none of them; pipes, sockets
    // and character devices count as sequential, and so does a mode without type bits.
    if (S_ISREG(mode))
        flags |= MD::IsFile;
    else if (S_ISDIR(mode))
        flags |= MD::IsDirectory;
    else if (!S_ISBLK(mode))
        flags |= MD::IsSequential;
    // The link count reaches 0 when the last name of a file is removed while it is still open, so
    // this is mainly seen in queries on a descriptor.
    if (links == 0)
        flags |= MD::WasDeleted;
    return flags;
}

// A status query as the engine makes it: statx, or the older call when the
// kernel has none. Fills one of the two buffers; returns whether statx did.
enum class StatResult { Failed, Statx, Stat };

// The result names the buffer that was filled; the other one holds nothing usable. On Failed,
// errno is still that of the last call, and fillMetaData reads it from there.
StatResult statPath(const char *path, bool followLinks, struct statx &sx, struct stat &st)
{
    // A mere status query should not mount an automount point. With followLinks false, the answer
    // describes a final link itself instead of its target.
    const int flags = AT_NO_AUTOMOUNT | (followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
    if (systemCalls().statx(AT_FDCWD, path, flags, StatxMask, &sx) == 0)
        return StatResult::Statx;
    // Only ENOSYS says that the call itself is missing. Any other error, such as ENOENT or EACCES,
    // is already the answer about the path.
    if (errno != ENOSYS)
        return StatResult::Failed;
    const int r = followLinks ? systemCalls().stat(path, &st) : systemCalls().lstat(path, &st);
    return r == 0 ? StatResult::Stat : StatResult::Failed;
}

// Follows links, so a symbolic link that leads to a directory counts as one. A failed query counts
// as no directory.
bool isDirectoryPath(const ZvByteArray &nativePath)
{
    struct stat st;
    return systemCalls().stat(nativePath.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline ZvSystemError stdError(int errorNumber) noexcept
{
    return ZvSystemError(errorNumber, ZvSystemError::StandardLibraryError);
}

// createDirectory's walk up the path after mkdir failed with error.
bool createDirectoryWithParents(const ZvByteArray &nativeName, int error)
{
    // The name is taken already: that is a success if it leads to a directory and a failure if,
    // say, a regular file has it.
    if (error == EEXIST)
        return isDirectoryPath(nativeName);
    // ENOENT is the one error that creating the parents can cure; a refusal such as EACCES would
    // stay.
    if (error != ENOENT)
        return false;
    const int slash = nativeName.lastIndexOf('/');
    // For "a" or "/a" the slash is at -1 or 0, so no parent is left to create and the recursion
    // ends.
    if (slash < 1)
        return false;
    const ZvByteArray parentNativeName = nativeName.left(slash);
    // The walk goes up until a directory can be created, then creates the others on its way back.
    // For "a/b/c" with only "a" present, the first mkdir gave ENOENT, "a/b" is created here, and
    // the mkdir below is the second attempt at "a/b/c".
    if (systemCalls().mkdir(parentNativeName.constData(), 0777) != 0
        && !createDirectoryWithParents(parentNativeName, errno)) {
        return false;
    }
    if (systemCalls().mkdir(nativeName.constData(), 0777) == 0)
        return true;
    // Another process may have created the directory since the first attempt, which is as good as
    // having created it here.
    return errno == EEXIST && isDirectoryPath(nativeName);
}

} // namespace

// ---- the metadata record ----

void ZvFileSystemMetaData::fillFromStatxBuf(const struct statx &statBuffer) noexcept
{
    // Flags are only added, never removed, so the caller has to clear the old status flags first.
    // Marking them as known is left to the caller as well.
    m_entryFlagsMask |= flagsFromMode(statBuffer.stx_mode, statBuffer.stx_nlink);
    m_sizeValue = zvint64(statBuffer.stx_size);
    m_accessTimeValue = msecsFrom(statBuffer.stx_atime);
    m_birthTimeValue = (statBuffer.stx_mask & STATX_BTIME) ? msecsFrom(statBuffer.stx_btime) : 0;
    m_metadataChangeTimeValue = msecsFrom(statBuffer.stx_ctime);
    m_modificationTimeValue = msecsFrom(statBuffer.stx_mtime);
    m_userIdValue = statBuffer.stx_uid;
    m_groupIdValue = statBuffer.stx_gid;
}

void ZvFileSystemMetaData::fillFromStatBuf(const struct stat &statBuffer) noexcept
{
    m_entryFlagsMask |= flagsFromMode(statBuffer.st_mode, statBuffer.st_nlink);
    m_sizeValue = zvint64(statBuffer.st_size);
    m_accessTimeValue = msecsFrom(statBuffer.st_atim);
    // This buffer carries no birth time; 0 is also what the statx variant stores when the file
    // system reports none.
    m_birthTimeValue = 0;
    m_metadataChangeTimeValue = msecsFrom(statBuffer.st_ctim);
    m_modificationTimeValue = msecsFrom(statBuffer.st_mtim);
    m_userIdValue = statBuffer.st_uid;
    m_groupIdValue = statBuffer.st_gid;
}

// Takes over the type that a directory listing already gives, which saves a status query per
// entry. The known mask is replaced, not extended, in every case, so facts gathered earlier no
// longer count as known. Size, times and permissions are not part of it.
void ZvFileSystemMetaData::fillFromDirEnt(const struct dirent &entry) noexcept
{
    const MetaDataFlags typeFlags = MetaDataFlags(IsLink) | IsFile | IsDirectory | IsSequential | Exists;
    switch (entry.d_type) {
    case DT_DIR:
        m_knownFlagsMask = typeFlags;
        m_entryFlagsMask = MetaDataFlags(IsDirectory) | Exists;
        break;
    case DT_REG:
        m_knownFlagsMask = typeFlags;
        m_entryFlagsMask = MetaDataFlags(IsFile) | Exists;
        break;
    case DT_BLK:
        m_knownFlagsMask = typeFlags;
        m_entryFlagsMask = Exists;
        break;
    case DT_FIFO:
    case DT_CHR:
    case DT_SOCK:
        m_knownFlagsMask = typeFlags;
        m_entryFlagsMask = MetaDataFlags(IsSequential) | Exists;
        break;
    // The listing tells only that this is a link. Whether its target exists, and of what type it
    // is, takes a query that follows the link, so those flags stay unknown.
    case DT_LNK:
        m_knownFlagsMask = IsLink;
        m_entryFlagsMask = IsLink;
        break;
    // Some file systems give DT_UNKNOWN here. Nothing counts as known then, and the type has to be
    // queried.
    default:
        m_knownFlagsMask = MetaDataFlags();
        break;
    }
}

zvint64 ZvFileSystemMetaData::fileTimeMSecs(FileTime time) const noexcept
{
    switch (time) {
    case AccessTime:
        return m_accessTimeValue;
    case BirthTime:
        return m_birthTimeValue;
    case MetadataChangeTime:
        return m_metadataChangeTimeValue;
    // Handled by the final return, which the function needs anyway for a value outside the
    // enumeration.
    case ModificationTime:
        break;
    }
    return m_modificationTimeValue;
}

// ---- status ----

bool ZvFileSystemEngine::fillMetaData(const ZvFileSystemEntry &entry, ZvFileSystemMetaData &data,
                                      ZvFileSystemMetaData::MetaDataFlags what)
{
    ZV_CHECK_FILE_NAME(entry, false);

    // One status query answers all of these, so ask for all of them.
    if (what & MD::StatFlags)
        what |= MD::StatFlags;
    // The stages below mostly add flags, so an answer from an earlier query has to go first: a
    // file that has lost a permission would otherwise keep its flag.
    data.m_entryFlagsMask &= ~what;

    const ZvByteArray nativePath = entry.nativeFilePath();
    const char *const path = nativePath.constData();
    int entryErrno = 0;
    bool recordFilled = false;
    struct statx sx;
    struct stat st;

    // The link stage comes first because its query, which does not follow links, is a complete
    // answer for anything that is not a link. One system call then serves both this stage and the
    // next.
    if (what & MD::IsLink) {
        const StatResult r = statPath(path, false, sx, st);
        if (r != StatResult::Failed) {
            const mode_t mode = r == StatResult::Statx ? mode_t(sx.stx_mode) : st.st_mode;
            if (S_ISLNK(mode)) {
                // The status of the target comes from the following stage.
                data.m_entryFlagsMask |= MD::IsLink;
            } else {
                if (r == StatResult::Statx)
                    data.fillFromStatxBuf(sx);
                else
                    data.fillFromStatBuf(st);
                data.m_knownFlagsMask |= MD::MetaDataFlags(MD::StatFlags) | MD::Exists;
                data.m_entryFlagsMask |= MD::Exists;
                // Makes the next stage skip its query, which would only fetch the same status
                // again.
                recordFilled = true;
            }
        } else {
            // The error is kept instead of returned at once, because the known flags still have to
            // be put right at the end. It also keeps the status and access stages from asking
            // about the same path again.
            entryErrno = errno;
            data.m_knownFlagsMask |= MD::Exists;
        }
        data.m_knownFlagsMask |= MD::IsLink;
    }

    // Reached without a filled record when the path is a link, or when the link flag was not asked
    // for. This query follows links, so size, times and type are those of the target, and a
    // dangling link fails here.
    if ((what & MD::StatFlags) && !entryErrno && !recordFilled) {
        data.m_entryFlagsMask &= ~MD::MetaDataFlags(MD::StatFlags);
        const StatResult r = statPath(path, true, sx, st);
        if (r == StatResult::Statx) {
            data.fillFromStatxBuf(sx);
        } else if (r == StatResult::Stat) {
            data.fillFromStatBuf(st);
        } else {
            entryErrno = errno;
            // The values are reset so that those of an earlier successful query do not survive the
            // failure.
            data.m_sizeValue = 0;
            data.m_accessTimeValue = 0;
            data.m_birthTimeValue = 0;
            data.m_metadataChangeTimeValue = 0;
            data.m_modificationTimeValue = 0;
            data.m_userIdValue = 0xFFFFFFFE;
            data.m_groupIdValue = 0xFFFFFFFE;
        }
        data.m_knownFlagsMask |= MD::MetaDataFlags(MD::StatFlags) | MD::Exists;
    }

    // What the process itself may do cannot be read off the mode bits: the superuser, access
    // control lists and read-only mounts all change the answer. So the system is asked for each
    // permission that was requested.
    const MD::MetaDataFlags accessFlags = what & MD::UserPermissions;
    if (accessFlags || (what & MD::Exists)) {
        if (!entryErrno) {
            // Returns false when the stage has to stop on an error.
            const auto testAccess = [&](int mode, MD::MetaDataFlag flag) {
                if (!(accessFlags & flag))
                    return true;
                if (systemCalls().access(path, mode) == 0) {
                    data.m_entryFlagsMask |= MD::MetaDataFlags(flag) | MD::Exists;
                    return true;
                }
                if (errno == EACCES || errno == EROFS)
                    return true; // only: this permission is not given
                entryErrno = errno;
                return false;
            };
            // The chain stops at the first real error, since the remaining questions would concern
            // the same unusable path. A permission that is merely refused does not stop it.
            if (testAccess(R_OK, MD::ReadUser) && testAccess(W_OK, MD::WriteUser))
                testAccess(X_OK, MD::ExeUser);
            // Existence may still be open, for example when every requested permission was
            // refused. F_OK asks for nothing but the existence of the file.
            if (!entryErrno && !(data.m_entryFlagsMask & MD::Exists)) {
                if (systemCalls().access(path, F_OK) == 0)
                    data.m_entryFlagsMask |= MD::Exists;
                else
                    entryErrno = errno;
            }
        }
        data.m_knownFlagsMask |= accessFlags | MD::Exists;
    }

    // Hidden is a matter of the name alone and needs no system call. A path that ends in a
    // separator has an empty file name and is not hidden.
    if ((what & MD::IsHidden) && !(data.m_entryFlagsMask & MD::IsHidden)) {
        const ZvString fileName = entry.fileName();
        if (!fileName.isEmpty() && fileName.at(0) == ZvChar(u'.'))
            data.m_entryFlagsMask |= MD::IsHidden;
        data.m_knownFlagsMask |= MD::IsHidden;
    }

    if (entryErrno) {
        // After an error, whatever was asked counts as unknown again, so that a later call repeats
        // the query. Only the link flag stays known: for a dangling link the function returns
        // false, yet the record still says that it is a link.
        data.m_knownFlagsMask &= ~(what & ~MD::MetaDataFlags(MD::IsLink));
        errno = entryErrno;
        return false;
    }
    return true;
}

// Answers the status flags only. A descriptor has no name to judge, so link, hidden and user
// permission flags are left as they were.
bool ZvFileSystemEngine::fillMetaData(int fd, ZvFileSystemMetaData &data)
{
    data.m_entryFlagsMask &= ~MD::MetaDataFlags(MD::StatFlags);
    data.m_knownFlagsMask |= MD::StatFlags;

    struct statx sx;
    // With AT_EMPTY_PATH the empty path stands for the descriptor itself.
    if (systemCalls().statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, StatxMask, &sx) == 0) {
        data.fillFromStatxBuf(sx);
        return true;
    }
    if (errno != ENOSYS)
        return false;
    struct stat st;
    if (systemCalls().fstat(fd, &st) != 0)
        return false;
    data.fillFromStatBuf(st);
    return true;
}

// ---- names ----

ZvFileSystemEntry ZvFileSystemEngine::getLinkTarget(const ZvFileSystemEntry &link, ZvFileSystemMetaData &data)
{
    // An unusable name is handed back unchanged, while a failed read of the link gives an empty
    // entry.
    ZV_CHECK_FILE_NAME(link, link);

    const ZvByteArray nativePath = link.nativeFilePath();
    ZvByteArray target(256, Vela::Uninitialized);
    ssize_t length;
    // The buffer grows from 256 by doubling up to 4096 bytes. Since a full buffer is never
    // accepted, the longest contents that can be returned have 4095 bytes.
    while ((length = systemCalls().readlink(nativePath.constData(), target.data(), size_t(target.size())))
           == target.size()) {
        // A full buffer may have cut the target: read again with more room.
        if (target.size() >= 4096) {
            errno = ENAMETOOLONG;
            return ZvFileSystemEntry();
        }
        target.resize(target.size() * 2);
    }
    // Covers a failed call, which includes a path that is no symbolic link. readlink writes no
    // terminating zero, so the length is the only mark of where the contents end.
    if (length <= 0)
        return ZvFileSystemEntry();
    target.resize(int(length));

    // Tells the caller whether the link leads to a directory. The result is ignored on purpose of
    // the name: a dangling link still has a target to report.
    if (!data.hasFlags(MD::IsDirectory))
        fillMetaData(link, data, MD::IsDirectory);

    ZvString result = ZvString::fromLocal8Bit(target);
    if (!result.startsWith(ZvChar(u'/'))) {
        // Relative contents name a place beside the link.
        ZvString absolute = absoluteName(link).path();
        // A link "/a/b/l" containing "../c" becomes "/a/b/../c" here, and cleaning makes that
        // "/a/c".
        absolute += ZvChar(u'/');
        absolute += result;
        result = absolute;
    }
    result = ZvDir::cleanPath(result);
    // The size test keeps a target that is just the root from becoming empty.
    if (result.size() > 1 && result.endsWith(ZvChar(u'/')))
        result.chop(1);
    return ZvFileSystemEntry(result);
}

ZvFileSystemEntry ZvFileSystemEngine::canonicalName(const ZvFileSystemEntry &entry, ZvFileSystemMetaData &data)
{
    ZV_CHECK_FILE_NAME(entry, entry);

    // Given no buffer, realpath allocates one of the needed size, which has to be released with
    // free once it is converted.
    char *resolved = systemCalls().realpath(entry.nativeFilePath().constData(), nullptr);
    if (resolved) {
        data.m_knownFlagsMask |= MD::Exists;
        data.m_entryFlagsMask |= MD::Exists;
        const ZvString canonical = ZvString::fromLocal8Bit(resolved);
        ::free(resolved);
        return ZvFileSystemEntry(ZvDir::cleanPath(canonical));
    }
    // An empty entry means that the path does not exist, and the record is told so. Other
    // failures, such as a directory that may not be searched, prove nothing about existence: they
    // leave the record alone and give the entry back unresolved.
    if (errno == ENOENT || errno == ENOTDIR) {
        data.m_knownFlagsMask |= MD::Exists;
        data.m_entryFlagsMask &= ~MD::MetaDataFlags(MD::Exists);
        return ZvFileSystemEntry();
    }
    return entry;
}

// Works on the text of the path and the current directory only; links are not resolved and the
// path need not exist.
ZvFileSystemEntry ZvFileSystemEngine::absoluteName(const ZvFileSystemEntry &entry)
{
    ZV_CHECK_FILE_NAME(entry, entry);

    if (entry.isAbsolute() && entry.isClean())
        return entry;

    const ZvByteArray original = entry.nativeFilePath();
    ZvByteArray result;
    if (original.isEmpty() || !original.startsWith('/'))
        result = currentPath().nativeFilePath();
    if (!original.isEmpty() && original != ".") {
        // Avoids a double separator when the current directory is the root, and a leading one when
        // the current directory could not be determined, which would turn a relative path into an
        // absolute one.
        if (!result.isEmpty() && !result.endsWith('/'))
            result.append('/');
        result.append(original);
    }

    if (result == "/")
        return ZvFileSystemEntry(result, ZvFileSystemEntry::FromNativePath());
    // Remembered because cleaning drops a final separator: "sub/" in "/home" is cleaned to
    // "/home/sub" and returned as "/home/sub/".
    const bool isDir = result.endsWith('/');

    const ZvFileSystemEntry resultingEntry(result, ZvFileSystemEntry::FromNativePath());
    ZvString stringVersion = ZvDir::cleanPath(resultingEntry.filePath());
    // Cleaning may leave just the root, which already ends with the separator.
    if (isDir && !stringVersion.endsWith(ZvChar(u'/')))
        stringVersion.append(ZvChar(u'/'));
    return ZvFileSystemEntry(stringVersion);
}

namespace {

// Device and inode number together identify a file while it exists. The device is written in
// hexadecimal and the inode in decimal: device 2049 and inode 1234 give "801:1234".
ZvByteArray fileId(const struct stat &st)
{
    ZvByteArray result = ZvByteArray::number(zvuint64(st.st_dev), 16);
    result += ':';
    result += ZvByteArray::number(zvuint64(st.st_ino));
    return result;
}

} // namespace

ZvByteArray ZvFileSystemEngine::id(const ZvFileSystemEntry &entry)
{
    ZV_CHECK_FILE_NAME(entry, ZvByteArray());

    struct stat st;
    const ZvByteArray nativePath = entry.nativeFilePath();
    // Follows links, so a link and its target have the same id. A path that does not exist is an
    // ordinary outcome and gives an empty id without a warning.
    if (systemCalls().stat(nativePath.constData(), &st) != 0) {
        if (errno != ENOENT)
            zvErrnoWarning("stat() failed for '%s'", nativePath.constData());
        return ZvByteArray();
    }
    return fileId(st);
}

ZvByteArray ZvFileSystemEngine::id(int fd)
{
    struct stat st;
    if (systemCalls().fstat(fd, &st) != 0) {
        zvErrnoWarning("fstat() failed for fd %d", fd);
        return ZvByteArray();
    }
    return fileId(st);
}

ZvString ZvFileSystemEngine::resolveUserName(uint userId)
{
    // The record belongs to the C library and may be overwritten by the next lookup, so the name
    // is converted right away. An id without an account gives a null string.
    const struct passwd *pw = systemCalls().getpwuid(uid_t(userId));
    return pw ? ZvString::fromLocal8Bit(pw->pw_name) : ZvString();
}

ZvString ZvFileSystemEngine::resolveGroupName(uint groupId)
{
    const struct group *gr = systemCalls().getgrgid(gid_t(groupId));
    return gr ? ZvString::fromLocal8Bit(gr->gr_name) : ZvString();
}

// ---- directories ----

bool ZvFileSystemEngine::createDirectory(const ZvFileSystemEntry &entry, bool createParents)
{
    ZvString dirName = entry.filePath();
    if (dirName.isEmpty()) {
        zvWarning("Empty filename passed to function");
        errno = EINVAL;
        return false;
    }
    if (dirName.contains(ZvChar(u'\0'))) {
        zvWarning("Broken filename passed to function");
        errno = EINVAL;
        return false;
    }

    // The walk up the path cuts at the last separator, so a trailing one would make a directory
    // its own parent. The root keeps its only character.
    while (dirName.size() > 1 && dirName.endsWith(ZvChar(u'/')))
        dirName.chop(1);

    const ZvByteArray nativeName = dirName.toLocal8Bit();
    if (systemCalls().mkdir(nativeName.constData(), 0777) == 0)
        return true;
    // Without createParents a directory that exists already is a failure; with it, the walk
    // accepts one.
    if (!createParents)
        return false;
    return createDirectoryWithParents(nativeName, errno);
}

bool ZvFileSystemEngine::removeDirectory(const ZvFileSystemEntry &entry, bool removeEmptyParents)
{
    ZV_CHECK_FILE_NAME(entry, false);

    if (!removeEmptyParents)
        return systemCalls().rmdir(entry.filePath().toLocal8Bit().constData()) == 0;

    const ZvString dirName = ZvDir::cleanPath(entry.filePath());
    bool removedAny = false;
    // Cut the path back one directory at a time; the root is never a candidate.
    for (int cut = dirName.size(); cut > 0; cut = dirName.lastIndexOf(ZvChar(u'/'), cut - 1)) {
        // For "x/y/z" the cut is at 5, 3 and 1, which tries "x/y/z", "x/y" and "x". Deepest first
        // is the only order that works, as rmdir takes empty directories only.
        const ZvByteArray chunk = dirName.left(cut).toLocal8Bit();
        struct stat st;
        if (systemCalls().stat(chunk.constData(), &st) != 0)
            return false;
        if (!S_ISDIR(st.st_mode))
            return false;
        // A parent that still has other entries ends the walk in the normal way. The result is a
        // success as soon as one directory has gone, and a failure if the first was refused.
        if (systemCalls().rmdir(chunk.constData()) != 0)
            return removedAny;
        removedAny = true;
    }
    return true;
}

// ---- files ----

bool ZvFileSystemEngine::createLink(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target,
                                    ZvSystemError &error)
{
    // The name check reports through errno alone; error is written only when a system call has
    // failed.
    ZV_CHECK_FILE_NAME(source, false);
    ZV_CHECK_FILE_NAME(target, false);

    // The source is stored as it is given. If it is relative, the system later resolves it from
    // the directory of the link, not from the current directory of the process.
    if (systemCalls().symlink(source.nativeFilePath().constData(), target.nativeFilePath().constData()) == 0)
        return true;
    error = stdError(errno);
    return false;
}

bool ZvFileSystemEngine::copyFile(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target,
                                  ZvSystemError &error)
{
    // The file layer copies the data itself, with cloneFile as its fast path.
    ZV_UNUSED(source);
    ZV_UNUSED(target);
    error = stdError(ENOSYS);
    return false;
}

bool ZvFileSystemEngine::cloneFile(int sourceFd, int targetFd, const ZvFileSystemMetaData &knownData)
{
    // Only regular files are cloned. Complete known data can settle that without a system call; if
    // it names neither a file nor a directory, fstat decides.
    bool checkWithFstat = true;
    if (knownData.hasFlags(MD::StatFlags)) {
        if (knownData.isDirectory())
            return false;
        checkWithFstat = !knownData.isFile();
    }
    if (checkWithFstat) {
        struct stat st;
        if (systemCalls().fstat(sourceFd, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
    }

    // Where the file system supports it, the target then shares the data blocks of the source and
    // nothing has to be copied.
    if (systemCalls().ioctlFiclone(targetFd, sourceFd) == 0)
        return true;

    constexpr size_t SendfileChunk = 0x7ffff000;
    // With a null offset sendfile reads from the position of the source descriptor and advances
    // it, so each call goes on where the last one stopped. A result of 0 means the end of the
    // source: 5 GiB take at least three calls that move data and one more that returns 0.
    ssize_t copied = systemCalls().sendfile(targetFd, sourceFd, nullptr, SendfileChunk);
    if (copied == -1)
        return false; // nothing was written: the caller copies by other means
    while (copied != 0) {
        copied = systemCalls().sendfile(targetFd, sourceFd, nullptr, SendfileChunk);
        if (copied == -1) {
            // Leave no partial copy behind, and both positions where the caller's fallback starts.
            systemCalls().ftruncate(targetFd, 0);
            systemCalls().lseek(sourceFd, 0, SEEK_SET);
            systemCalls().lseek(targetFd, 0, SEEK_SET);
            return false;
        }
    }
    return true;
}

bool ZvFileSystemEngine::renameFile(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target,
                                    ZvSystemError &error)
{
    ZV_CHECK_FILE_NAME(source, false);
    ZV_CHECK_FILE_NAME(target, false);

    const ZvByteArray sourcePath = source.nativeFilePath();
    const ZvByteArray targetPath = target.nativeFilePath();
    const char *const src = sourcePath.constData();
    const char *const dst = targetPath.constData();

    // The system checks for the target and renames in one step, so a target that appears at the
    // last moment is not replaced either.
    if (systemCalls().renameat2(AT_FDCWD, src, AT_FDCWD, dst, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) {
        error = stdError(errno);
        return false;
    }

    // The file system does not know the flag: a hard link cannot replace anything.
    if (systemCalls().link(src, dst) == 0) {
        // Both names now lead to the same file, and removing the old one completes the move. If
        // that fails, the new name is taken away again so that the source is left as it was.
        if (systemCalls().unlink(src) == 0)
            return true;
        // Removing the new name may change errno, and the caller should learn why the source could
        // not be removed.
        const int savedErrno = errno;
        systemCalls().unlink(dst);
        error = stdError(savedErrno);
        return false;
    }
    // These errors concern the two paths themselves, so another way of renaming would not help.
    // Others, such as EPERM from a file system without hard links, lead on to the last attempt.
    switch (errno) {
    case ENOENT:
    case EACCES:
    case EEXIST:
    case EXDEV:
    case ENOTDIR:
    case EROFS:
    case ENAMETOOLONG:
        error = stdError(errno);
        return false;
    default:
        break;
    }

    // The file system takes no hard links either. A plain rename would replace
    // an existing target, so look first, without following a final link: a
    // dangling link is there too. Only a target that is plainly absent is
    // renamed onto.
    struct stat st;
    if (systemCalls().lstat(dst, &st) == 0) {
        error = stdError(EEXIST);
        return false;
    }
    if (errno != ENOENT) {
        error = stdError(errno);
        return false;
    }
    if (systemCalls().rename(src, dst) == 0)
        return true;
    error = stdError(errno);
    return false;
}

bool ZvFileSystemEngine::renameOverwriteFile(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target,
                                             ZvSystemError &error)
{
    ZV_CHECK_FILE_NAME(source, false);
    ZV_CHECK_FILE_NAME(target, false);

    // An existing target file is replaced in one step, so its name leads to either the old or the
    // new file at any moment. Source and target have to be on the same mounted file system;
    // otherwise the error is EXDEV.
    if (systemCalls().rename(source.nativeFilePath().constData(), target.nativeFilePath().constData()) == 0)
        return true;
    error = stdError(errno);
    return false;
}

bool ZvFileSystemEngine::removeFile(const ZvFileSystemEntry &entry, ZvSystemError &error)
{
    ZV_CHECK_FILE_NAME(entry, false);

    // Removes a name: a symbolic link goes and its target stays, and the data of a file lasts
    // until its other names and open descriptors are gone.
    if (systemCalls().unlink(entry.nativeFilePath().constData()) == 0)
        return true;
    error = stdError(errno);
    return false;
}

namespace {

mode_t toMode_t(uint permissions) noexcept
{
    // The process's own permissions count as the owner's.
    static const struct {
        uint flags;
        mode_t mode;
    } table[] = {
        { uint(MD::ReadOwner) | uint(MD::ReadUser), S_IRUSR },
        { uint(MD::WriteOwner) | uint(MD::WriteUser), S_IWUSR },
        { uint(MD::ExeOwner) | uint(MD::ExeUser), S_IXUSR },
        { uint(MD::ReadGroup), S_IRGRP },
        { uint(MD::WriteGroup), S_IWGRP },
        { uint(MD::ExeGroup), S_IXGRP },
        { uint(MD::ReadOther), S_IROTH },
        { uint(MD::WriteOther), S_IWOTH },
        { uint(MD::ExeOther), S_IXOTH },
    };
    mode_t mode = 0;
    // Several flags may lead to one mode bit: ReadOwner, ReadUser or both give 0400. ReadOwner,
    // WriteOwner and ReadGroup together give 0640.
    for (const auto &entry : table) {
        if (permissions & entry.flags)
            mode |= entry.mode;
    }
    return mode;
}

} // namespace

bool ZvFileSystemEngine::setPermissions(const ZvFileSystemEntry &entry, uint permissions, ZvSystemError &error,
                                        ZvFileSystemMetaData *data)
{
    ZV_CHECK_FILE_NAME(entry, false);

    if (systemCalls().chmod(entry.nativeFilePath().constData(), toMode_t(permissions)) != 0) {
        error = stdError(errno);
        return false;
    }
    if (data) {
        // Permissions just set need not be asked again.
        const MD::MetaDataFlags all = MD::Permissions;
        // The record takes the flags as they were passed, without the merging of owner and user
        // that toMode_t does for the system call. Bits outside the permissions are masked off, so
        // they cannot alter type or existence flags.
        data->m_knownFlagsMask |= all;
        data->m_entryFlagsMask &= ~all;
        data->m_entryFlagsMask |= MD::MetaDataFlags::fromInt(permissions) & all;
    }
    return true;
}

bool ZvFileSystemEngine::setPermissions(int fd, uint permissions, ZvSystemError &error,
                                        ZvFileSystemMetaData *data)
{
    if (systemCalls().fchmod(fd, toMode_t(permissions)) != 0) {
        error = stdError(errno);
        return false;
    }
    if (data) {
        // Permissions just set need not be asked again.
        const MD::MetaDataFlags all = MD::Permissions;
        data->m_knownFlagsMask |= all;
        data->m_entryFlagsMask &= ~all;
        data->m_entryFlagsMask |= MD::MetaDataFlags::fromInt(permissions) & all;
    }
    return true;
}

uint ZvFileSystemEngine::creationPermissions()
{
    // The mask can only be read by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process, and files created by other threads in between would see the 0.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 the mode is 0644: read and write for the owner, read for group and
    // others. Masking drops the existence and type flags that flagsFromMode adds. The return line
    // relies on each user flag lying four bits below its owner flag.
    const uint owner = (flagsFromMode(0666 & ~mask, 1) & MD::Permissions).toInt();
    // The user is the owner of what it creates.
    return owner | ((owner & MD::OwnerPermissions) >> 4);
}

bool ZvFileSystemEngine::setFileTime(int fd, const ZvDateTime &newDate, ZvFileSystemMetaData::FileTime kind,
                                     ZvSystemError &error)
{
    ZV_UNUSED(fd);
    if (!newDate.isValid() || kind == MD::BirthTime || kind == MD::MetadataChangeTime)
        error = stdError(EINVAL);
    else
        error = stdError(ENOSYS);
    return false;
}

// ---- directories of the process ----

ZvString ZvFileSystemEngine::homePath()
{
    // An unset or empty HOME falls back to the root directory.
    ZvString home = ZvString::fromLocal8Bit(zvgetenv("HOME"));
    if (home.isEmpty())
        home = rootPath();
    return ZvDir::cleanPath(home);
}

ZvString ZvFileSystemEngine::rootPath()
{
    return ZvString(ZvChar(u'/'));
}

ZvString ZvFileSystemEngine::tempPath()
{
    ZvString temp = ZvString::fromLocal8Bit(zvgetenv("TMPDIR"));
    if (temp.isEmpty())
        temp = ZvString::fromLatin1("/tmp/");
    ZvFileSystemMetaData data;
    // Links in the path are resolved. canonicalName needs a record to write to, and this one is
    // dropped afterwards.
    return canonicalName(ZvFileSystemEntry(ZvDir::cleanPath(temp)), data).filePath();
}

bool ZvFileSystemEngine::setCurrentPath(const ZvFileSystemEntry &entry)
{
    return systemCalls().chdir(entry.nativeFilePath().constData()) == 0;
}

ZvFileSystemEntry ZvFileSystemEngine::currentPath()
{
    char buffer[4096];
    // A current directory that cannot be read, or does not fit the buffer, gives an empty entry,
    // which absoluteName has to cope with.
    if (!systemCalls().getcwd(buffer, sizeof buffer)) {
        zvWarning("ZvFileSystemEngine::currentPath: getcwd() failed");
        return ZvFileSystemEntry();
    }
    return ZvFileSystemEntry(ZvByteArray(buffer), ZvFileSystemEntry::FromNativePath());
}
