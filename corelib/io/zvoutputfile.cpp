#include "io/zvoutputfile.h"

#include "io/zvfilesystementry_p.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool zvOpenOutputFile(ZvFile &file, ZvIODevice::OpenMode mode)
{
    const ZvByteArray name = ZvFileSystemEntry(file.fileName()).nativeFilePath();
    struct stat st;
    // stat follows links: what counts is the file written to. A name that
    // cannot be looked at is opened as a new regular file would be; the open
    // then reports why it fails.
    const bool looked = !name.isEmpty() && ::stat(name.constData(), &st) == 0;
    if (looked && S_ISFIFO(st.st_mode))
        return ::access(name.constData(), W_OK) == 0 || file.open(mode);
    if (!looked || S_ISREG(st.st_mode))
        mode |= ZvIODevice::Append;
    return file.open(mode);
}

bool zvOutputNameTaken(const ZvString &fileName)
{
    const ZvByteArray path = ZvFileSystemEntry(fileName).nativeFilePath();
    struct stat st;
    return !path.isEmpty() && (::lstat(path.constData(), &st) == 0 || errno != ENOENT);
}

void zvRemoveFailedOutput(const ZvString &fileName, bool takenBefore)
{
    if (takenBefore)
        return;
    const ZvByteArray path = ZvFileSystemEntry(fileName).nativeFilePath();
    struct stat st;
    // lstat: a link made meanwhile is not followed to a file of somebody's.
    if (!path.isEmpty() && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ZvFile::remove(fileName);
}
