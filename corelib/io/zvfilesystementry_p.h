// ZvFileSystemEntry: one path as it crosses the file layer, in string form and
// in the operating system's byte form, each derived from the other on first
// need, with the positions of the file name's separator and dots cached.
#ifndef ZVFILESYSTEMENTRY_P_H
#define ZVFILESYSTEMENTRY_P_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"

class ZvFileSystemEntry
{
public:
    typedef ZvByteArray NativePath;
    struct FromNativePath {};
    struct FromInternalPath {};

    ZvFileSystemEntry();
    explicit ZvFileSystemEntry(const ZvString &filePath);
    ZvFileSystemEntry(const ZvString &filePath, FromInternalPath);
    ZvFileSystemEntry(const NativePath &nativeFilePath, FromNativePath);

    ZvString filePath() const;
    NativePath nativeFilePath() const;
    ZvString fileName() const;
    ZvString path() const;
    ZvString baseName() const;
    ZvString completeBaseName() const;
    ZvString suffix() const;

    bool isRelative() const;
    bool isAbsolute() const;
    bool isRoot() const;
    bool isClean() const;
    bool isEmpty() const noexcept { return m_filePath.isEmpty() && m_nativeFilePath.isEmpty(); }

private:
    void resolveFilePath() const;
    void resolveNativeFilePath() const;
    void findLastSeparator() const;
    void findFileNameSeparators() const;

    // Caches: the const accessors fill whichever form or position is missing.
    mutable ZvString m_filePath;
    mutable NativePath m_nativeFilePath;
    mutable zvint16 m_lastSeparator;
    mutable zvint16 m_firstDotInFileName;
    mutable zvint16 m_lastDotInFileName;
};

#endif // ZVFILESYSTEMENTRY_P_H
