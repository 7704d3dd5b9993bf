#include "io/zvoutputfile.h"

#include "io/zvfilesystementry_p.h"

#include <cstdlib>
#include <sys/stat.h>

bool zvOpenOutputFile(ZvFile &file, ZvIODevice::OpenMode mode)
{
    const ZvByteArray name = ZvFileSystemEntry(file.fileName()).nativeFilePath();
    struct stat st;
    // stat follows links: what counts is the file written to. A name that
    // cannot be looked at is opened as a new regular file would be; the open
    // then reports why it fails.
    const bool regular = name.isEmpty() || ::stat(name.constData(), &st) != 0 || S_ISREG(st.st_mode);
    if (regular)
        mode |= ZvIODevice::Append;
    return file.open(mode);
}

void zvRemoveFailedOutput(const ZvString &fileName)
{
    const ZvByteArray path = ZvFileSystemEntry(fileName).nativeFilePath();
    struct stat st;
    if (path.isEmpty() || ::lstat(path.constData(), &st) != 0)
        return;
    if (S_ISREG(st.st_mode)) {
        ZvFile::remove(fileName);
        return;
    }
    if (!S_ISLNK(st.st_mode))
        return;
    char *const resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return;
    const ZvByteArray target(resolved);
    std::free(resolved);
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ZvFile::remove(ZvString::fromLocal8Bit(target));
}
