#include "io/zvreplacingwriter.h"

#include "io/zvfilesystemengine_p.h"
#include "io/zvfilesystementry_p.h"
#include "io/zvsystemcalls_p.h"
#include "io/zvtemporaryfile_p.h"
#include "kernel/zvsystemerror.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using VelaPrivate::systemCalls;

namespace {

// The size of the parts streamed contents are held in where the file system
// has no unnamed files.
constexpr int heldPartSize = 1 << 20;

// The directory will not take a new entry or the rename: the file itself
// may still be writable.
bool isRefusal(int error)
{
    return error == EACCES || error == EPERM;
}

// Writes size bytes from data; false with *failure the error number.
bool writeBytes(int fd, const char *data, size_t left, int *failure)
{
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *failure = errno;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

// Writes every byte of every part, or copies the first sourceSize bytes of
// the file behind sourceFd (from its start, whatever its offset).
bool writeAll(int fd, const ZvByteArray *parts, int count, int sourceFd, zvint64 sourceSize, int *failure)
{
    for (int i = 0; i < count; ++i) {
        if (!writeBytes(fd, parts[i].constData(), size_t(parts[i].size()), failure))
            return false;
    }
    if (sourceFd < 0)
        return true;
    constexpr size_t chunk = 1 << 16;
    const std::unique_ptr<char[]> buffer(new char[chunk]);
    off_t offset = 0;
    while (offset < sourceSize) {
        const size_t want = size_t(std::min<zvint64>(zvint64(chunk), sourceSize - offset));
        const ssize_t got = ::pread(sourceFd, buffer.get(), want, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A temporary shorter than what was written to it: nothing to
            // put in its place.
            *failure = got < 0 ? errno : EIO;
            return false;
        }
        if (!writeBytes(fd, buffer.get(), size_t(got), failure))
            return false;
        offset += got;
    }
    return true;
}

// The directory a temporary for target goes to.
ZvByteArray directoryOf(const ZvByteArray &target)
{
    const int slash = target.lastIndexOf('/');
    return slash < 0 ? ZvByteArray(".") : slash == 0 ? ZvByteArray("/") : target.left(slash);
}

bool syncFile(int fd, int *failure)
{
    int result;
    do {
        result = systemCalls().fsync(fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        *failure = errno;
    return result == 0;
}

// Closing reports what a network file system keeps for last; the
// descriptor is gone either way (no retry after EINTR).
bool closeFile(int fd, int *failure)
{
    if (::close(fd) == 0)
        return true;
    *failure = errno;
    return false;
}

// Where nothing may be renamed or removed: a directory flagged append-only
// (or immutable, which refuses new names anyway). A file system without
// such flags has none of them.
bool isAppendOnly(const ZvByteArray &directory)
{
    int dfd;
    do {
        dfd = systemCalls().open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK, 0);
    } while (dfd == -1 && errno == EINTR);
    if (dfd == -1)
        return false;
    int flags = 0;
    const bool flagged = systemCalls().ioctlGetFlags(dfd, &flags) == 0
            && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
    ::close(dfd);
    return flagged;
}

// The temporary's name before its random part: the target's name, cut (at a
// character boundary of UTF-8) so that the whole name stays within the
// directory's limit for one name.
ZvByteArray temporaryStem(const ZvByteArray &directory, const ZvByteArray &base)
{
    constexpr int randomPart = 7; // ".XXXXXX"
    long limit = ::pathconf(directory.constData(), _PC_NAME_MAX);
    if (limit <= randomPart || limit > 4096)
        limit = NAME_MAX;
    const int room = int(limit) - randomPart;
    if (base.size() <= room)
        return base;
    int cut = room;
    // Not inside a multi-byte sequence: back to its first byte.
    while (cut > 0 && (uchar(base.at(cut)) & 0xc0) == 0x80)
        --cut;
    return base.left(cut > 0 ? cut : room);
}

// The descriptor of this process's that a name reaches: /dev/stdin,
// /dev/stdout, /dev/stderr and the entries of /dev/fd and /proc/self/fd
// (in whatever spelling the directories resolve to), directly or through
// symbolic links; -1 for any other name, and for a descriptor that is not
// open. Such a name is the caller's own open file (a shell's redirection,
// say): written through the descriptor, what the shell wrote before and
// after stays, and a file opened to append is appended to.
int descriptorOfName(const ZvByteArray &name)
{
    ZvByteArray path = name;
    for (int hop = 0; hop < 40 && !path.isEmpty(); ++hop) {
        const int slash = path.lastIndexOf('/');
        const ZvByteArray base = path.mid(slash + 1);
        ZvByteArray directory = directoryOf(path);
        if (char *const resolved = systemCalls().realpath(directory.constData(), nullptr)) {
            directory = ZvByteArray(resolved);
            std::free(resolved);
        }
        int fd = -1;
        if (directory == "/dev") {
            fd = base == "stdin" ? 0 : base == "stdout" ? 1 : base == "stderr" ? 2 : -1;
        } else if (!base.isEmpty() && base.size() <= 9
                   && std::all_of(base.begin(), base.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            char own[64];
            std::snprintf(own, sizeof own, "/proc/%ld/fd", long(::getpid()));
            char thread[64];
            std::snprintf(thread, sizeof thread, "/proc/%ld/task/%ld/fd", long(::getpid()), long(::gettid()));
            if (directory == own || directory == thread || directory == "/proc/self/fd"
                || directory == "/proc/thread-self/fd")
                fd = std::atoi(base.constData());
        }
        if (fd >= 0)
            return ::fcntl(fd, F_GETFD) == -1 ? -1 : fd;
        // Another link: its target is looked at the same way.
        char target[PATH_MAX];
        const ssize_t length = systemCalls().readlink(path.constData(), target, sizeof target - 1);
        if (length <= 0)
            return -1;
        const ZvByteArray next(target, int(length));
        path = next.startsWith('/') || slash < 0 ? next : path.left(slash + 1) + next;
    }
    return -1;
}

} // namespace

ZvReplacingWriter::ZvReplacingWriter(const ZvString &fileName)
    : m_fileName(fileName),
      m_newFilePermissions(ZvFileDevice::Permissions::fromInt(ZvFileSystemEngine::creationPermissions()))
{
}

void ZvReplacingWriter::setNewFilePermissions(ZvFileDevice::Permissions permissions)
{
    m_newFilePermissions = permissions;
}

bool ZvReplacingWriter::fail(int error)
{
    m_errorString = ZvSystemError::stdString(error);
    return false;
}

bool ZvReplacingWriter::write(const ZvByteArray &contents)
{
    return write(&contents, 1);
}

bool ZvReplacingWriter::write(const ZvByteArray *parts, int count)
{
    return prepare(parts, count) && commit();
}

ZvReplacingWriter::~ZvReplacingWriter()
{
    removeStaged();
}

void ZvReplacingWriter::removeStaged()
{
    if (m_staged == StagedTemporary) {
        ZvSystemError ignored;
        ZvFileSystemEngine::removeFile(ZvFileSystemEntry(m_stagedTemporary, ZvFileSystemEntry::FromNativePath()),
                                       ignored);
    }
    m_staged = NotStaged;
    m_stagedDescriptor = -1;
    m_stagedTemporary.clear();
    delete[] m_stagedParts;
    m_stagedParts = nullptr;
    m_stagedCount = 0;
    if (m_streamFd != -1)
        ::close(m_streamFd); // unnamed: what it held goes with it
    m_streamFd = -1;
    m_streaming = false;
    m_streamDirectory.clear();
    m_streamSize = 0;
    m_streamStarted = 0;
    m_streamError = 0;
    std::vector<ZvByteArray>().swap(m_heldParts);
}

bool ZvReplacingWriter::stageInPlace(const ZvByteArray &path, bool existed)
{
    m_staged = StagedInPlace;
    m_stagedTarget = path;
    m_stagedExisted = existed;
    return true;
}

bool ZvReplacingWriter::sync()
{
    if (m_staged != StagedTemporary)
        return m_staged == StagedInPlace || m_staged == StagedDescriptor;
    int fd;
    do {
        fd = systemCalls().open(m_stagedTemporary.constData(), O_RDONLY | O_CLOEXEC, 0);
    } while (fd == -1 && errno == EINTR);
    int failure = 0;
    const bool ok = fd != -1 ? syncFile(fd, &failure) : (failure = errno, false);
    if (fd != -1)
        ::close(fd);
    if (!ok) {
        fail(failure);
        removeStaged();
    }
    return ok;
}

bool ZvReplacingWriter::prepare(const ZvByteArray &contents)
{
    return prepare(&contents, 1);
}

bool ZvReplacingWriter::commit()
{
    if (m_streaming && !prepare())
        return false;
    if (m_staged == NotStaged)
        return false;
    const Contents contents{ m_stagedParts, m_stagedCount, m_streamFd, m_streamSize };
    bool ok;
    if (m_staged == StagedDescriptor) {
        int failure = 0;
        ok = writeAll(m_stagedDescriptor, contents.parts, contents.count, contents.sourceFd, contents.sourceSize,
                      &failure)
            || fail(failure);
    } else if (m_staged == StagedInPlace) {
        ok = writeInPlace(m_stagedTarget, m_stagedExisted, contents);
    } else if (systemCalls().rename(m_stagedTemporary.constData(), m_stagedTarget.constData()) == 0) {
        m_staged = NotStaged; // renamed: nothing to remove
        ok = true;
    } else {
        const int failure = errno;
        ZvSystemError ignored;
        ZvFileSystemEngine::removeFile(ZvFileSystemEntry(m_stagedTemporary, ZvFileSystemEntry::FromNativePath()),
                                       ignored);
        m_staged = NotStaged;
        // The directory refuses the rename: the file itself may still be
        // writable.
        ok = isRefusal(failure) ? writeInPlace(m_stagedTarget, m_stagedExisted, contents) : fail(failure);
    }
    removeStaged();
    return ok;
}

bool ZvReplacingWriter::prepare(const ZvByteArray *parts, int count)
{
    removeStaged();
    m_stagedParts = new ZvByteArray[size_t(count > 0 ? count : 1)];
    for (int i = 0; i < count; ++i)
        m_stagedParts[i] = parts[i];
    m_stagedCount = count;
    return prepareContents(Contents{ m_stagedParts, count });
}

// An unnamed temporary in directory that can be read back, or -1.
int ZvReplacingWriter::openStreamedTemporary(const ZvByteArray &directory) const
{
    int fd;
    do {
        fd = systemCalls().open(directory.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (fd == -1 && errno == EINTR);
    return fd;
}

void ZvReplacingWriter::open()
{
    removeStaged();
    m_errorString = ZvString();
    m_streaming = true;
    // Beside the file a symbolic link points to, where prepare will look
    // for it; wherever the target turns out to be then, the bytes are
    // copied from here.
    ZvByteArray target = ZvFileSystemEntry(m_fileName).nativeFilePath();
    // A descriptor's name is written through the descriptor: held until then.
    if (target.isEmpty() || descriptorOfName(target) >= 0)
        return;
    struct stat st;
    if (systemCalls().lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *const resolved = systemCalls().realpath(target.constData(), nullptr)) {
            target = ZvByteArray(resolved);
            std::free(resolved);
        }
    }
    m_streamDirectory = directoryOf(target);
    m_streamFd = openStreamedTemporary(m_streamDirectory);
}

bool ZvReplacingWriter::append(const char *data, zvint64 size)
{
    if (!m_streaming || m_streamError)
        return false;
    if (size <= 0)
        return true;
    if (m_streamFd != -1) {
        int failure = 0;
        if (!writeBytes(m_streamFd, data, size_t(size), &failure)) {
            abandonStream(failure);
            return false;
        }
        m_streamSize += size;
        startWriteBack();
        return true;
    }
    // Held in parts of a fixed size: a text of some megabytes never has to
    // move to a larger block as it grows.
    while (size > 0) {
        if (m_heldParts.empty() || m_heldParts.back().size() == heldPartSize) {
            m_heldParts.emplace_back();
            m_heldParts.back().reserve(heldPartSize);
        }
        ZvByteArray &part = m_heldParts.back();
        const int n = int(std::min<zvint64>(size, heldPartSize - part.size()));
        part.append(data, n);
        data += n;
        size -= n;
        m_streamSize += n;
    }
    return true;
}

bool ZvReplacingWriter::overwrite(zvint64 offset, const char *data, zvint64 size)
{
    if (!m_streaming || m_streamError || offset < 0 || size < 0 || offset > m_streamSize - size)
        return false;
    if (m_streamFd != -1) {
        while (size > 0) {
            const ssize_t written = ::pwrite(m_streamFd, data, size_t(size), off_t(offset));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                abandonStream(written < 0 ? errno : EIO);
                return false;
            }
            data += written;
            offset += written;
            size -= written;
        }
        return true;
    }
    // Every held part but the last is full.
    while (size > 0) {
        ZvByteArray &part = m_heldParts[size_t(offset / heldPartSize)];
        const int at = int(offset % heldPartSize);
        const int n = int(std::min<zvint64>(size, part.size() - at));
        std::memcpy(part.data() + at, data, size_t(n));
        data += n;
        offset += n;
        size -= n;
    }
    return true;
}

// What was written is of no use any more.
void ZvReplacingWriter::abandonStream(int error)
{
    m_streamError = error;
    ::close(m_streamFd);
    m_streamFd = -1;
}

// The sync at prepare waits for every byte to reach the device: each
// full stretch streamed is sent on its way now, so that the device writes
// while the rest is being made and the sync finds little left to do.
void ZvReplacingWriter::startWriteBack()
{
    constexpr zvint64 stretch = 1 << 20;
    if (m_streamSize - m_streamStarted < stretch)
        return;
    const zvint64 length = (m_streamSize - m_streamStarted) / stretch * stretch;
    // Only a hint: a refusal leaves it all to the sync.
    ::sync_file_range(m_streamFd, off_t(m_streamStarted), off_t(length), SYNC_FILE_RANGE_WRITE);
    m_streamStarted += length;
}

bool ZvReplacingWriter::prepare()
{
    if (!m_streaming)
        return false;
    m_streaming = false;
    if (m_streamError) {
        const int failure = m_streamError;
        removeStaged();
        return fail(failure);
    }
    if (m_streamFd == -1) {
        // Held in memory: written as parts.
        std::vector<ZvByteArray> held;
        held.swap(m_heldParts);
        return prepare(held.data(), int(held.size()));
    }
    const bool ok = prepareContents(Contents{ nullptr, 0, m_streamFd, m_streamSize });
    if (!ok || m_staged == NotStaged)
        removeStaged();
    return ok;
}

bool ZvReplacingWriter::prepareContents(Contents contents)
{
    m_errorString = ZvString();
    const ZvByteArray name = ZvFileSystemEntry(m_fileName).nativeFilePath();
    if (name.isEmpty())
        return fail(ENOENT);
    const int descriptor = descriptorOfName(name);
    if (descriptor >= 0) {
        m_staged = StagedDescriptor;
        m_stagedDescriptor = descriptor;
        return true;
    }

    struct stat st;
    if (systemCalls().lstat(name.constData(), &st) != 0) {
        // Missing: created through a temporary file like any other. Not to
        // be looked at: the in-place open reports why.
        if (errno != ENOENT)
            return stageInPlace(name, true);
        m_stagedExisted = false;
        const Outcome outcome = replace(name, nullptr, contents);
        return outcome == WriteInPlace ? stageInPlace(name, false) : outcome == Replaced;
    }

    ZvByteArray target = name;
    if (S_ISLNK(st.st_mode)) {
        char *const resolved = systemCalls().realpath(name.constData(), nullptr);
        // A link to nothing: writing through it creates what it points to.
        if (!resolved)
            return stageInPlace(name, false);
        target = ZvByteArray(resolved);
        std::free(resolved);
        if (systemCalls().stat(target.constData(), &st) != 0)
            return stageInPlace(target, true);
    }

    // Anything but a regular file with one name is written as it is, and a
    // file we may not write keeps the error its in-place open gives.
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1 || systemCalls().access(target.constData(), W_OK) != 0)
        return stageInPlace(target, true);
    m_stagedExisted = true;
    const Outcome outcome = replace(target, &st, contents);
    return outcome == WriteInPlace ? stageInPlace(target, true) : outcome == Replaced;
}

ZvReplacingWriter::Outcome ZvReplacingWriter::replace(const ZvByteArray &target, const struct stat *existing,
                                                      Contents contents)
{
    const int slash = target.lastIndexOf('/');
    const ZvByteArray directory = directoryOf(target);
    // Nothing linked there could be renamed or removed again.
    if (isAppendOnly(directory))
        return WriteInPlace;
    ZvTemporaryFileName names(ZvFileSystemEntry(directory + '/' + temporaryStem(directory, target.mid(slash + 1))
                                                        + ".XXXXXX",
                                                ZvFileSystemEntry::FromNativePath())
                                      .filePath());

    // Unnamed until its commit where the file system allows, so that a run
    // ended mid-write leaves nothing behind.
    // Streamed contents already in an unnamed file of that directory are
    // that file; it stays open (and is not written again) so that any way
    // on can still copy from it.
    const bool adopted = contents.sourceFd >= 0 && directory == m_streamDirectory;
    int failure = 0;
    int fd;
    if (adopted) {
        fd = contents.sourceFd;
    } else {
        do {
            fd = systemCalls().open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        } while (fd == -1 && errno == EINTR);
    }
    const bool unnamed = fd != -1;
    if (!unnamed && isRefusal(errno))
        return WriteInPlace;
    ZvByteArray tempName;
    if (!unnamed) {
        fd = names.createFile(0600, &tempName, &failure);
        if (fd == -1) {
            if (isRefusal(failure))
                return WriteInPlace;
            fail(failure ? failure : EEXIST);
            return Failed;
        }
    }

    const bool keepsWhatItIs = takeOwnerAndMode(fd, existing);
    bool written = keepsWhatItIs
        && (adopted || writeAll(fd, contents.parts, contents.count, contents.sourceFd, contents.sourceSize, &failure))
        && (m_syncLater || syncFile(fd, &failure));
    if (unnamed && written && !linkUnnamed(fd, &names, &tempName, &failure)) {
        if (!adopted)
            ::close(fd);
        // No name could be given: the named form, unless it is refused.
        if (isRefusal(failure))
            return WriteInPlace;
        return replaceNamed(target, existing, contents, &names);
    }
    if (!adopted)
        written = closeFile(fd, &failure) && written;
    if (written) {
        m_staged = StagedTemporary;
        m_stagedTarget = target;
        m_stagedTemporary = tempName;
        return Replaced;
    }

    if (!tempName.isEmpty()) {
        ZvSystemError ignored;
        ZvFileSystemEngine::removeFile(ZvFileSystemEntry(tempName, ZvFileSystemEntry::FromNativePath()), ignored);
    }
    if (!keepsWhatItIs)
        return WriteInPlace;
    fail(failure);
    return Failed;
}

// The named form, where an unnamed file could not be linked.
ZvReplacingWriter::Outcome ZvReplacingWriter::replaceNamed(const ZvByteArray &target, const struct stat *existing,
                                                           Contents contents, ZvTemporaryFileName *names)
{
    ZvByteArray tempName;
    int failure = 0;
    const int fd = names->createFile(0600, &tempName, &failure);
    if (fd == -1) {
        if (isRefusal(failure))
            return WriteInPlace;
        fail(failure ? failure : EEXIST);
        return Failed;
    }
    const bool keepsWhatItIs = takeOwnerAndMode(fd, existing);
    bool written = keepsWhatItIs && writeAll(fd, contents.parts, contents.count, contents.sourceFd, contents.sourceSize, &failure)
        && (m_syncLater || syncFile(fd, &failure));
    written = closeFile(fd, &failure) && written;
    if (written) {
        m_staged = StagedTemporary;
        m_stagedTarget = target;
        m_stagedTemporary = tempName;
        return Replaced;
    }
    ZvSystemError ignored;
    ZvFileSystemEngine::removeFile(ZvFileSystemEntry(tempName, ZvFileSystemEntry::FromNativePath()), ignored);
    if (!keepsWhatItIs)
        return WriteInPlace;
    fail(failure);
    return Failed;
}

// The existing file's owner, group and mode, or a new file's mode; false
// when the temporary cannot take them (the rename would change the file).
bool ZvReplacingWriter::takeOwnerAndMode(int fd, const struct stat *existing) const
{
    if (!existing) {
        ZvSystemError ignored;
        return ZvFileSystemEngine::setPermissions(fd, m_newFilePermissions.toInt(), ignored);
    }
    // Owner first: changing it may clear the set-id bits of the mode.
    struct stat mine;
    if (systemCalls().fstat(fd, &mine) != 0)
        return false;
    if (mine.st_uid != existing->st_uid || mine.st_gid != existing->st_gid) {
        const uid_t owner = mine.st_uid != existing->st_uid ? existing->st_uid : uid_t(-1);
        const gid_t group = mine.st_gid != existing->st_gid ? existing->st_gid : gid_t(-1);
        if (systemCalls().fchown(fd, owner, group) != 0)
            return false;
    }
    return systemCalls().fchmod(fd, existing->st_mode & 07777) == 0;
}

// Gives the unnamed file behind fd a fresh name from names (*name). The
// descriptor's own entry links it without searching; where that needs a
// privilege the process lacks, its entry under /proc does.
bool ZvReplacingWriter::linkUnnamed(int fd, ZvTemporaryFileName *names, ZvByteArray *name, int *failure)
{
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const ZvByteArray candidate = names->generateNext();
        int result = systemCalls().linkat(fd, "", AT_FDCWD, candidate.constData(), AT_EMPTY_PATH);
        if (result != 0 && errno != EEXIST)
            result = systemCalls().linkat(AT_FDCWD, procPath, AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW);
        if (result == 0) {
            *name = candidate;
            return true;
        }
        if (errno != EEXIST) {
            *failure = errno;
            return false;
        }
    }
    *failure = EEXIST;
    return false;
}

namespace {

// The whole of what fd holds (size bytes from its start); false where it
// cannot be read back.
bool readOldBytes(int fd, off_t size, std::unique_ptr<char[]> *bytes, int *failure)
{
    bytes->reset(new char[size_t(size > 0 ? size : 1)]);
    off_t offset = 0;
    while (offset < size) {
        const ssize_t got = ::pread(fd, bytes->get() + offset, size_t(size - offset), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            *failure = got < 0 ? errno : EIO; // shorter than it said
            return false;
        }
        offset += got;
    }
    return true;
}

// Puts back what the file held before a failed in-place write: the old
// bytes over whatever got written, then the old length. Best effort: the
// first failure is the one reported.
void restoreOldBytes(int fd, const char *bytes, off_t size)
{
    off_t offset = 0;
    while (offset < size) {
        const ssize_t written = ::pwrite(fd, bytes + offset, size_t(size - offset), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        offset += written;
    }
    while (systemCalls().ftruncate(fd, size) != 0 && errno == EINTR) {
    }
    int ignored = 0;
    syncFile(fd, &ignored);
}

// The room for length bytes, claimed before the first byte is overwritten
// so that a full file system fails the write while the file is whole. A
// file system that cannot reserve (EOPNOTSUPP, EINVAL) is written anyway:
// the old bytes are kept for that case.
int reserveRoom(int fd, off_t length)
{
    if (length <= 0)
        return 0;
    int error;
    do {
        error = systemCalls().posixFallocate(fd, 0, length);
    } while (error == EINTR);
    return error == EOPNOTSUPP || error == EINVAL ? 0 : error;
}

} // namespace

// Overwrites from the start and cuts the rest off afterwards, so a shorter
// or equal text never needs more room than the old one had. The room is
// reserved first and the old bytes are kept, so a write, cut or sync that
// fails puts the old file back before it is reported.
bool ZvReplacingWriter::writeInPlace(const ZvByteArray &path, bool existed, Contents contents)
{
    int fd;
    // A FIFO or a device is opened for writing only: a FIFO opened to read
    // too would take the bytes without waiting for its reader, and lose
    // them at the close if none came.
    struct stat before;
    const bool special = existed && systemCalls().stat(path.constData(), &before) == 0 && !S_ISREG(before.st_mode);
    // Read and write, to keep the old bytes; a file this process may only
    // write is written without that safety net.
    do {
        fd = special ? systemCalls().open(path.constData(), O_WRONLY | O_CLOEXEC, 0)
                     : systemCalls().open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd == -1 && errno == EINTR);
    bool readable = fd != -1 && !special;
    if (fd == -1 && errno == EACCES && !special) {
        do {
            fd = systemCalls().open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        } while (fd == -1 && errno == EINTR);
    }
    if (fd == -1)
        return fail(errno);

    int failure = 0;
    struct stat st;
    bool ok = systemCalls().fstat(fd, &st) == 0 || (failure = errno, false);
    const bool regular = ok && S_ISREG(st.st_mode);
    // A file this open created gets the mode of a new file (a file system
    // without modes still takes the contents).
    if (ok && regular && !existed) {
        ZvSystemError ignored;
        ZvFileSystemEngine::setPermissions(fd, m_newFilePermissions.toInt(), ignored);
    }
    off_t length = off_t(contents.sourceFd >= 0 ? contents.sourceSize : 0);
    for (int i = 0; i < contents.count; ++i)
        length += off_t(contents.parts[i].size());

    std::unique_ptr<char[]> oldBytes;
    const off_t oldSize = regular ? st.st_size : 0;
    const bool keepsOld = ok && regular && readable;
    ok = ok && (!keepsOld || readOldBytes(fd, oldSize, &oldBytes, &failure));
    if (ok && regular) {
        const int error = reserveRoom(fd, length);
        if (error != 0) {
            // Reserving may have grown the file before it failed.
            while (systemCalls().ftruncate(fd, oldSize) != 0 && errno == EINTR) {
            }
            failure = error;
            ok = false;
        } else {
            ok = writeAll(fd, contents.parts, contents.count, contents.sourceFd, contents.sourceSize, &failure);
            ok = ok && (systemCalls().ftruncate(fd, length) == 0 || (failure = errno, false));
            ok = ok && syncFile(fd, &failure);
            if (!ok && keepsOld)
                restoreOldBytes(fd, oldBytes.get(), oldSize);
        }
    } else if (ok) {
        ok = writeAll(fd, contents.parts, contents.count, contents.sourceFd, contents.sourceSize, &failure);
    }
    ok = closeFile(fd, &failure) && ok;
    return ok || fail(failure);
}
