/*
 * Holds the one table of system calls in force and lets a caller swap it. The default table points
 * at the C library, through small adapters where a signature differs or an ioctl request has to be
 * fixed first. A replacement takes effect at the next call of systemCalls(); a reference fetched
 * earlier still names the old table.
 */
#include "zvsystemcalls_p.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace VelaPrivate {

namespace {

// Thin adapters where the C library's signature differs from the table's.
int realStatx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *buffer)
{
    return ::statx(dirfd, path, flags, mask, buffer);
}

int realIoctlFiclone(int targetFd, int sourceFd)
{
    return ::ioctl(targetFd, FICLONE, sourceFd);
}

int realIoctlGetFlags(int fd, int *flags)
{
    return ::ioctl(fd, FS_IOC_GETFLAGS, flags);
}

int realRenameat2(int oldDirFd, const char *oldPath, int newDirFd, const char *newPath, unsigned int flags)
{
    return ::renameat2(oldDirFd, oldPath, newDirFd, newPath, flags);
}

// open is variadic in the C library; the table takes the mode always.
int realOpen(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

// Entries are positional and must follow the field order of ZvSystemCalls. Neighbours of equal
// type, such as stat and lstat, would still compile when swapped and then call the wrong function.
const ZvSystemCalls realCalls = {
    realStatx,   ::stat,     ::lstat,       ::fstat,   ::access,   ::readlink,      ::realpath,
    ::mkdir,     ::rmdir,    ::symlink,     ::link,    ::unlink,   ::rename,        realRenameat2,
    ::chmod,     ::fchmod,   realIoctlFiclone, ::sendfile, ::ftruncate, ::lseek,   ::getpwuid,
    ::getgrgid,  ::getcwd,   ::chdir,       ::opendir, ::readdir,  ::closedir,
    realOpen,    ::linkat,   ::fchown,      ::fsync,    realIoctlGetFlags, ::posix_fallocate,
};

const ZvSystemCalls *currentCalls = &realCalls;

} // namespace

const ZvSystemCalls &systemCalls() noexcept
{
    return *currentCalls;
}

const ZvSystemCalls &realSystemCalls() noexcept
{
    return realCalls;
}

void setSystemCallsForTesting(const ZvSystemCalls *calls) noexcept
{
    currentCalls = calls ? calls : &realCalls;
}

} // namespace VelaPrivate
