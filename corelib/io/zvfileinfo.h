// ZvFileInfo: what one path names, asked lazily. Constructing touches no file
// system; each attribute is fetched on first need, together with whatever the
// same status query answers, and kept. Copies share one record and its caches.
#ifndef ZVFILEINFO_H
#define ZVFILEINFO_H

#include "io/zvfiledevice.h"
#include "text/zvstring.h"
#include "time/zvdatetime.h"
#include "global/zvtypeinfo.h"

class ZvDir;
class ZvFile;
class ZvFileInfoPrivate;

class ZvFileInfo
{
public:
    ZvFileInfo();
    ZvFileInfo(const ZvString &file);
    ZvFileInfo(const ZvFile &file);
    ZvFileInfo(const ZvDir &dir, const ZvString &file);
    ZvFileInfo(const ZvFileInfo &other);
    ZvFileInfo &operator=(const ZvFileInfo &other);
    ~ZvFileInfo();

    // Same location: same record, same path as given, or same canonical path;
    // when either has no canonical path, the absolute cleaned paths decide.
    bool operator==(const ZvFileInfo &other) const;
    bool operator!=(const ZvFileInfo &other) const { return !(*this == other); }

    void setFile(const ZvString &file);
    void setFile(const ZvDir &dir, const ZvString &file);
    bool makeAbsolute();

    static bool exists(const ZvString &file);
    bool exists() const;
    bool isFile() const;
    bool isDir() const;
    bool isSymLink() const;
    bool isHidden() const;
    bool isReadable() const;
    bool isWritable() const;
    bool isExecutable() const;
    ZvFileDevice::Permissions permissions() const;
    zvint64 size() const;
    ZvDateTime fileTime(ZvFileDevice::FileTime time) const;
    ZvDateTime lastModified() const;
    // The same time as milliseconds since the epoch, 0 when unknown: what a
    // caller storing the number reads without the local-time conversion
    // (which looks at the time zone's file every time).
    zvint64 fileTimeMSecs(ZvFileDevice::FileTime time) const;

    bool isRoot() const;
    bool isRelative() const;

    ZvString filePath() const;
    ZvString fileName() const;
    ZvString baseName() const;
    ZvString completeBaseName() const;
    ZvString suffix() const;
    ZvString path() const;
    ZvString absoluteFilePath() const;
    ZvString absolutePath() const;
    ZvString canonicalFilePath() const;
    ZvDir dir() const;
    ZvDir absoluteDir() const;

    // The record behind the value; the directory classes build infos whose
    // type is already known from the directory reading.
    explicit ZvFileInfo(ZvFileInfoPrivate *d);

private:
    friend class ZvDirIteratorPrivate;
    ZvFileInfoPrivate *d_func() const { return d_ptr; }
    ZvFileInfoPrivate *d_ptr;
};

ZV_DECLARE_SHARED(ZvFileInfo);

#endif // ZVFILEINFO_H
