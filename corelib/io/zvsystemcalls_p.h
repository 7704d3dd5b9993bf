// The system calls behind the file-system engine and directory reading,
// replaceable so that tests can make any one of them fail (ENOSYS from statx,
// EINVAL from renameat2, EINTR anywhere) without a special file system.
#ifndef ZVSYSTEMCALLS_P_H
#define ZVSYSTEMCALLS_P_H

#include "global/zvglobal.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>

struct statx;

namespace VelaPrivate {

struct ZvSystemCalls
{
    int (*statx)(int dirfd, const char *path, int flags, unsigned int mask, struct statx *buffer);
    int (*stat)(const char *path, struct stat *buffer);
    int (*lstat)(const char *path, struct stat *buffer);
    int (*fstat)(int fd, struct stat *buffer);
    int (*access)(const char *path, int mode);
    ssize_t (*readlink)(const char *path, char *buffer, size_t size);
    char *(*realpath)(const char *path, char *resolved);
    int (*mkdir)(const char *path, mode_t mode);
    int (*rmdir)(const char *path);
    int (*symlink)(const char *contents, const char *linkPath);
    int (*link)(const char *oldPath, const char *newPath);
    int (*unlink)(const char *path);
    int (*rename)(const char *oldPath, const char *newPath);
    int (*renameat2)(int oldDirFd, const char *oldPath, int newDirFd, const char *newPath, unsigned int flags);
    int (*chmod)(const char *path, mode_t mode);
    int (*fchmod)(int fd, mode_t mode);
    int (*ioctlFiclone)(int targetFd, int sourceFd);
    ssize_t (*sendfile)(int outFd, int inFd, off_t *offset, size_t count);
    int (*ftruncate)(int fd, off_t length);
    off_t (*lseek)(int fd, off_t offset, int whence);
    struct passwd *(*getpwuid)(uid_t uid);
    struct group *(*getgrgid)(gid_t gid);
    char *(*getcwd)(char *buffer, size_t size);
    int (*chdir)(const char *path);
    DIR *(*opendir)(const char *path);
    struct dirent *(*readdir)(DIR *dir);
    int (*closedir)(DIR *dir);
    // Temporary files: open with O_TMPFILE or O_EXCL, and linkat to name an unnamed file.
    int (*open)(const char *path, int flags, mode_t mode);
    int (*linkat)(int oldDirFd, const char *oldPath, int newDirFd, const char *newPath, int flags);
    // Replacing a file: carrying its owner over, and making the new contents durable.
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fsync)(int fd);
    // The inode flags of an open file or directory (FS_IOC_GETFLAGS: append-only, immutable).
    int (*ioctlGetFlags)(int fd, int *flags);
    // Reserving a file's new size before it is written in place; returns the
    // error number (0 when reserved), as posix_fallocate does.
    int (*posixFallocate)(int fd, off_t offset, off_t length);
};

// The table in force; the engine calls through it and nowhere else.
const ZvSystemCalls &systemCalls() noexcept;
// The C library's own functions, for replacements that pass calls through.
const ZvSystemCalls &realSystemCalls() noexcept;
// Test hook: installs other system calls (null restores the real ones).
void setSystemCallsForTesting(const ZvSystemCalls *calls) noexcept;

} // namespace VelaPrivate

#endif // ZVSYSTEMCALLS_P_H
