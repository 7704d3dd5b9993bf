#include "zvfilesystemiterator_p.h"

#include "io/zvsystemcalls_p.h"

#include <cerrno>

using VelaPrivate::systemCalls;

ZvFileSystemIterator::ZvFileSystemIterator(const ZvFileSystemEntry &entry)
    : nativePath(entry.nativeFilePath())
{
    dir = systemCalls().opendir(nativePath.constData());
    if (!dir) {
        lastErrorNumber = errno;
        return;
    }
    if (!nativePath.endsWith('/'))
        nativePath.append('/');
}

ZvFileSystemIterator::~ZvFileSystemIterator()
{
    if (dir)
        systemCalls().closedir(dir);
}

bool ZvFileSystemIterator::advance(ZvFileSystemEntry &fileEntry, ZvFileSystemMetaData &metaData)
{
    if (!dir)
        return false;
    // readdir leaves errno alone at the end of the directory.
    errno = 0;
    dirEntry = systemCalls().readdir(dir);
    if (!dirEntry) {
        lastErrorNumber = errno;
        return false;
    }
    fileEntry = ZvFileSystemEntry(nativePath + ZvByteArray(dirEntry->d_name), ZvFileSystemEntry::FromNativePath());
    metaData.fillFromDirEnt(*dirEntry);
    return true;
}
