// ZvFileSystemEngine: the one place where the file layer asks the operating
// system about paths. Every operation is static and goes through the
// replaceable system-call table of zvsystemcalls_p.h.
#ifndef ZVFILESYSTEMENGINE_P_H
#define ZVFILESYSTEMENGINE_P_H

#include "io/zvfilesystementry_p.h"
#include "io/zvfilesystemmetadata_p.h"
#include "kernel/zvsystemerror.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "time/zvdatetime.h"

class ZvAbstractFileEngine;

class ZvFileSystemEngine
{
public:
    static bool fillMetaData(const ZvFileSystemEntry &entry, ZvFileSystemMetaData &data,
                             ZvFileSystemMetaData::MetaDataFlags what);
    static bool fillMetaData(int fd, ZvFileSystemMetaData &data);

    static ZvFileSystemEntry getLinkTarget(const ZvFileSystemEntry &link, ZvFileSystemMetaData &data);
    static ZvFileSystemEntry canonicalName(const ZvFileSystemEntry &entry, ZvFileSystemMetaData &data);
    static ZvFileSystemEntry absoluteName(const ZvFileSystemEntry &entry);
    static ZvByteArray id(const ZvFileSystemEntry &entry);
    static ZvByteArray id(int fd);
    static ZvString resolveUserName(uint userId);
    static ZvString resolveGroupName(uint groupId);

    static bool createDirectory(const ZvFileSystemEntry &entry, bool createParents);
    static bool removeDirectory(const ZvFileSystemEntry &entry, bool removeEmptyParents);

    // A symbolic link at target whose contents are source.
    static bool createLink(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target, ZvSystemError &error);
    static bool copyFile(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target, ZvSystemError &error);
    static bool cloneFile(int sourceFd, int targetFd, const ZvFileSystemMetaData &knownData);
    // Never replaces an existing target.
    static bool renameFile(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target, ZvSystemError &error);
    static bool renameOverwriteFile(const ZvFileSystemEntry &source, const ZvFileSystemEntry &target,
                                    ZvSystemError &error);
    static bool removeFile(const ZvFileSystemEntry &entry, ZvSystemError &error);

    // permissions: the twelve permission bits of ZvFileSystemMetaData.
    static bool setPermissions(const ZvFileSystemEntry &entry, uint permissions, ZvSystemError &error,
                               ZvFileSystemMetaData *data = nullptr);
    static bool setPermissions(int fd, uint permissions, ZvSystemError &error,
                               ZvFileSystemMetaData *data = nullptr);
    // The permission bits (owner and user alike) that creating a file in
    // place gives it: 0666 less the process's umask.
    static uint creationPermissions();
    static bool setFileTime(int fd, const ZvDateTime &newDate, ZvFileSystemMetaData::FileTime kind,
                            ZvSystemError &error);

    static ZvString homePath();
    static ZvString rootPath();
    static ZvString tempPath();
    static bool setCurrentPath(const ZvFileSystemEntry &entry);
    static ZvFileSystemEntry currentPath();

    // The one place that would choose an engine other than the native one for
    // a path (defined with the file engines, zvabstractfileengine.cpp). There
    // are none, so it gives null; the entry's string form is resolved.
    static ZvAbstractFileEngine *resolveEntryAndCreateLegacyEngine(ZvFileSystemEntry &entry,
                                                                   ZvFileSystemMetaData &data);
};

#endif // ZVFILESYSTEMENGINE_P_H
