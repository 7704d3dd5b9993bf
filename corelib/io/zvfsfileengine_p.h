// ZvFSFileEngine: the native file engine. It opens a path with open(2) or
// works over a C stream handed to it (standard input and output), always
// unbuffered: the file device above does the buffering, so each request is
// one system call. Metadata queries share one cached record.
#ifndef ZVFSFILEENGINE_P_H
#define ZVFSFILEENGINE_P_H

#include "io/zvabstractfileengine.h"
#include "io/zvabstractfileengine_p.h"
#include "io/zvfilesystementry_p.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystemiterator_p.h"
#include "io/zvfilesystemmetadata_p.h"
#include "tools/zvhash.h"

#include <cstdio>

class ZvFSFileEnginePrivate;

class ZvFSFileEngine : public ZvAbstractFileEngine
{
public:
    ZvFSFileEngine();
    explicit ZvFSFileEngine(const ZvString &file);
    ~ZvFSFileEngine() override;

    bool open(ZvIODevice::OpenMode openMode) override;
    bool open(ZvIODevice::OpenMode openMode, FILE *fh, ZvFileDevice::FileHandleFlags handleFlags);
    bool close() override;
    bool flush() override;
    bool syncToDisk() override;
    zvint64 size() const override;
    zvint64 pos() const override;
    bool seek(zvint64) override;
    bool isSequential() const override;
    bool remove() override;
    bool copy(const ZvString &newName) override;
    bool rename(const ZvString &newName) override;
    bool renameOverwrite(const ZvString &newName) override;
    bool link(const ZvString &newName) override;
    bool mkdir(const ZvString &dirName, bool createParentDirectories) const override;
    bool rmdir(const ZvString &dirName, bool recurseParentDirectories) const override;
    bool setSize(zvint64 size) override;
    bool caseSensitive() const override;
    bool isRelativePath() const override;
    FileFlags fileFlags(FileFlags type) const override;
    bool setPermissions(uint perms) override;
    ZvByteArray id() const override;
    ZvString fileName(FileName file) const override;
    uint ownerId(FileOwner) const override;
    ZvString owner(FileOwner) const override;
    bool setFileTime(const ZvDateTime &newDate, FileTime time) override;
    ZvDateTime fileTime(FileTime time) const override;
    void setFileName(const ZvString &file) override;
    int handle() const override;
    bool cloneTo(ZvAbstractFileEngine *target) override;
    ZvAbstractFileEngineIterator *beginEntryList(Filters filters, const ZvStringList &filterNames) override;
    ZvAbstractFileEngineIterator *endEntryList() override;
    zvint64 read(char *data, zvint64 maxlen) override;
    zvint64 readLine(char *data, zvint64 maxlen) override;
    zvint64 write(const char *data, zvint64 len) override;
    bool extension(Extension extension, const void *option = nullptr, void *output = nullptr) override;
    bool supportsExtension(Extension extension) const override;

    // The temporary-file engine names a file that has no name of its own.
    virtual bool isUnnamedFile() const;

protected:
    explicit ZvFSFileEngine(ZvFSFileEnginePrivate &dd);

private:
    friend class ZvFSFileEnginePrivate;
    ZvFSFileEnginePrivate *dfs() const;
};

// The open file is a C stream in fh or a bare descriptor in fd, and nativeHandle() hides the
// difference. The mutable members can be filled by const queries such as doStat(), so a const call
// may still change this object.
class ZvFSFileEnginePrivate : public ZvAbstractFileEnginePrivate
{
public:
    ZvFSFileEnginePrivate();
    ~ZvFSFileEnginePrivate() override;

    // The function that returns this is static and has no engine to report an error on, so its
    // caller has to check ok and hand error to setError() itself.
    struct ProcessOpenModeResult
    {
        bool ok;
        ZvIODevice::OpenMode openMode;
        ZvString error;
    };
    static ProcessOpenModeResult processOpenModeFlags(ZvIODevice::OpenMode mode);

    // On a C stream open for both directions, a read after a write needs a flush or a
    // repositioning call in between, and a write after a read needs repositioning unless the read
    // hit end of file. The initial value means there is no earlier transfer to separate from.
    enum LastIOCommand { IOFlushCommand = 0, IOReadCommand = 1, IOWriteCommand = 2 };

    // munmap(2) needs the length of a mapping, which the caller of unmap() does not pass. mmap(2)
    // takes only page-aligned offsets: with 4096-byte pages, offset 5000 has to be mapped from
    // 4096, so the requested byte lies 904 bytes into the mapping.
    struct MapRecord
    {
        int pageOffset;
        size_t length;
    };

    ZvFileSystemEntry fileEntry;
    ZvIODevice::OpenMode openMode;
    mutable ZvFileSystemMetaData metaData;
    FILE *fh = nullptr;
    ZvHash<uchar *, MapRecord> maps;
    int fd = -1;
    LastIOCommand lastIOCommand = IOFlushCommand;
    bool lastFlushFailed = false;
    bool closeFileHandle = false;
    // Two bits leave room for a third state besides yes and no. Bit-fields take no default member
    // initializer before C++20, so unlike fd or fh these two rely on the constructor for a
    // starting value.
    mutable uint isSequential : 2;
    mutable uint triedStat : 1;

    // The cast is unchecked: publicObject must already point to a ZvFSFileEngine, also before
    // setError() is used.
    ZvFSFileEngine *q() const { return static_cast<ZvFSFileEngine *>(publicObject); }
    void setError(ZvFileDevice::FileError error, const ZvString &text) { q()->setError(error, text); }

    // The stream wins if both members are set. With neither set the result is -1, the initial
    // value of fd.
    int nativeHandle() const { return fh ? fileno(fh) : fd; }
    bool openFd(ZvIODevice::OpenMode mode);
    bool nativeClose();
    bool nativeFlush();
    zvint64 readFdFh(char *data, zvint64 len);
    zvint64 nativeReadNonBlocking(char *data, zvint64 len);
    zvint64 readLineFdFh(char *data, zvint64 maxlen);
    zvint64 writeFdFh(const char *data, zvint64 len);
    zvint64 sizeFdFh() const;
    bool seekFdFh(zvint64 pos);
    bool doStat(ZvFileSystemMetaData::MetaDataFlags flags) const;
    bool isSequentialFdFh() const;
    uchar *map(zvint64 offset, zvint64 size, ZvFileDevice::MemoryMapFlags flags);
    bool unmap(uchar *ptr);
};

// Lists one directory for the native engine, every entry the system gives,
// "." and ".." included; filtering is the directory iterator's.
class ZvFSFileEngineIterator : public ZvAbstractFileEngineIterator
{
public:
    ZvFSFileEngineIterator(ZvAbstractFileEngine::Filters filters, const ZvStringList &filterNames);
    ~ZvFSFileEngineIterator() override;

    ZvString next() override;
    bool hasNext() const override;
    ZvString currentFileName() const override;
    ZvFileInfo currentFileInfo() const override;

private:
    // Const because hasNext() is, although looking for another entry changes the iterator; hence
    // the mutable members below.
    void advance() const;

    // Created on the first hasNext(), once the path is known.
    mutable ZvFileSystemIterator *m_nativeIterator = nullptr;
    // Whether a directory has another entry shows only by reading it, so the entry found ahead is
    // kept apart from the current one.
    mutable ZvFileInfo m_currentInfo;
    mutable ZvFileInfo m_nextInfo;
    mutable bool m_done = false;
};

#endif // ZVFSFILEENGINE_P_H
