// The shared record behind ZvFileInfo: the path, what is known about it and
// the absolute and canonical names once computed.
#ifndef ZVFILEINFO_P_H
#define ZVFILEINFO_P_H

#include "io/zvfileinfo.h"
#include "io/zvfilesystementry_p.h"
#include "io/zvfilesystemmetadata_p.h"

class ZvFileInfoPrivate
{
public:
    // The computed names; each pair (full name, directory part) is filled at once.
    enum FileName { AbsoluteName = 0, AbsolutePathName = 1, CanonicalName = 2, CanonicalPathName = 3, NFileNames = 4 };

    ZvFileInfoPrivate() : isDefaultConstructed(true) {}
    explicit ZvFileInfoPrivate(const ZvString &file)
        : fileEntry(file), isDefaultConstructed(file.isEmpty())
    {
    }
    ZvFileInfoPrivate(const ZvFileSystemEntry &entry, const ZvFileSystemMetaData &data)
        : fileEntry(entry), metaData(data), isDefaultConstructed(entry.isEmpty())
    {
    }

    // Fills the asked attributes unless all of them are known already; a
    // path where nothing is found leaves them unknown, to be asked again.
    void checkAttributes(ZvFileSystemMetaData::MetaDataFlags flags) const;
    // Whether every bit of flags is set, after asking for them.
    bool testAttributes(ZvFileSystemMetaData::MetaDataFlags flags) const;
    ZvString fileName(FileName name) const;

    int ref = 1;
    ZvFileSystemEntry fileEntry;
    mutable ZvFileSystemMetaData metaData;
    mutable ZvString fileNames[NFileNames];
    bool isDefaultConstructed : 1;
};

#endif // ZVFILEINFO_P_H
