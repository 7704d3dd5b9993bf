// ZvAbstractFileEngine: the object behind a file device that performs every
// actual operation on the file. The file device buffers and keeps the error
// bookkeeping; the engine opens, reads, writes, positions, renames and
// describes. The factory always gives the native engine.
#ifndef ZVABSTRACTFILEENGINE_H
#define ZVABSTRACTFILEENGINE_H

#include "io/zvfiledevice.h"
#include "text/zvstringlist.h"
#include "time/zvdatetime.h"

class ZvAbstractFileEnginePrivate;
class ZvAbstractFileEngineIterator;
class ZvFileInfo;
class ZvVariant;

// An engine overrides the virtual operations it supports. None of them is pure, so this class has
// a body for each one. The methods without virtual behave alike for all engines. The state that
// engines have in common lives in the record behind d_ptr, which a derived engine can extend and
// hands up through the protected constructor.
class ZvAbstractFileEngine
{
    // The record is held by a raw pointer, so a copied engine would end up sharing it with the
    // first.
    ZV_DISABLE_COPY(ZvAbstractFileEngine)
public:
    // Each class of user takes one hex digit, with read as 4, write as 2 and execute as 1. Thus
    // 0x6044 lets the owner read and write, and the group and others read.
    enum FileFlag : uint {
        ReadOwner = 0x4000, WriteOwner = 0x2000, ExeOwner = 0x1000,
        ReadUser = 0x0400, WriteUser = 0x0200, ExeUser = 0x0100,
        ReadGroup = 0x0040, WriteGroup = 0x0020, ExeGroup = 0x0010,
        ReadOther = 0x0004, WriteOther = 0x0002, ExeOther = 0x0001,
        // The three masks cover ranges that do not overlap: bits 0 to 15 here, 16 to 19 for the
        // types and 20 to 27 for the flags. One value can therefore carry all three kinds of
        // answer.
        PermsMask = 0x0000FFFF,

        LinkType = 0x00010000,
        FileType = 0x00020000,
        DirectoryType = 0x00040000,
        TypesMask = 0x000F0000,

        HiddenFlag = 0x00100000,
        LocalDiskFlag = 0x00200000,
        ExistsFlag = 0x00400000,
        RootFlag = 0x00800000,
        // Lies inside FlagsMask, so a request made with the whole mask includes it.
        Refresh = 0x01000000,
        FlagsMask = 0x0FF00000
    };
    typedef ZvFlags<FileFlag> FileFlags;

    enum FileName {
        DefaultName = 0,
        BaseName = 1,
        PathName = 2,
        AbsoluteName = 3,
        AbsolutePathName = 4,
        LinkName = 5,
        CanonicalName = 6,
        CanonicalPathName = 7,
        BundleName = 8
    };

    enum FileOwner { OwnerUser = 0, OwnerGroup = 1 };

    using FileTime = ZvFileDevice::FileTime;
    using enum ZvFileDevice::FileTime;

    enum Extension {
        AtEndExtension = 0,
        FastReadLineExtension = 1,
        MapExtension = 2,
        UnMapExtension = 3
    };

    // These structs travel through extension() as untyped pointers. The compiler cannot check
    // them, so caller and engine must agree on the struct that belongs to each extension.
    struct MapExtensionOption
    {
        zvint64 offset;
        zvint64 size;
        ZvFileDevice::MemoryMapFlags flags;
    };
    struct MapExtensionReturn
    {
        uchar *address;
    };
    struct UnMapExtensionOption
    {
        uchar *address;
    };

    // The directory filters of the directory classes travel as their 32-bit value.
    typedef uint Filters;

    // The declaration order of the virtual operations below is their slot order.
    virtual ~ZvAbstractFileEngine();

    virtual bool open(ZvIODevice::OpenMode openMode);
    virtual bool close();
    virtual bool flush();
    virtual bool syncToDisk();
    virtual zvint64 size() const;
    virtual zvint64 pos() const;
    virtual bool seek(zvint64 pos);
    virtual bool isSequential() const;
    virtual bool remove();
    virtual bool copy(const ZvString &newName);
    virtual bool rename(const ZvString &newName);
    virtual bool renameOverwrite(const ZvString &newName);
    virtual bool link(const ZvString &newName);
    virtual bool mkdir(const ZvString &dirName, bool createParentDirectories) const;
    virtual bool rmdir(const ZvString &dirName, bool recurseParentDirectories) const;
    virtual bool setSize(zvint64 size);
    virtual bool caseSensitive() const;
    virtual bool isRelativePath() const;
    virtual ZvStringList entryList(Filters filters, const ZvStringList &filterNames) const;
    // The default covers neither the permission nor the type bits; a caller that needs those must
    // name PermsMask or TypesMask.
    virtual FileFlags fileFlags(FileFlags type = FileFlags(FlagsMask)) const;
    virtual bool setPermissions(uint perms);
    virtual ZvByteArray id() const;
    virtual ZvString fileName(FileName file = DefaultName) const;
    virtual uint ownerId(FileOwner) const;
    virtual ZvString owner(FileOwner) const;
    virtual bool setFileTime(const ZvDateTime &newDate, FileTime time);
    virtual ZvDateTime fileTime(FileTime time) const;
    virtual void setFileName(const ZvString &file);
    virtual int handle() const;
    virtual bool cloneTo(ZvAbstractFileEngine *target);
    virtual ZvAbstractFileEngineIterator *beginEntryList(Filters filters, const ZvStringList &filterNames);
    virtual ZvAbstractFileEngineIterator *endEntryList();
    virtual zvint64 read(char *data, zvint64 maxlen);
    virtual zvint64 readLine(char *data, zvint64 maxlen);
    virtual zvint64 write(const char *data, zvint64 len);
    // Both pointers default to null, so an implementation must expect null for an extension that
    // takes or returns no data.
    virtual bool extension(Extension extension, const void *option = nullptr, void *output = nullptr);
    virtual bool supportsExtension(Extension extension) const;

    // A derived engine can hide this and the two mapping calls but not override them. What differs
    // between engines belongs in the virtual operations above.
    bool atEnd() const;
    uchar *map(zvint64 offset, zvint64 size, ZvFileDevice::MemoryMapFlags flags);
    bool unmap(uchar *ptr);

    ZvFileDevice::FileError error() const;
    ZvString errorString() const;

    // The engine for a path, owned by the caller; nothing is checked or opened.
    static ZvAbstractFileEngine *create(const ZvString &fileName);

protected:
    // The record starts as UnspecifiedError with no text, so an operation that fails without
    // calling this leaves nothing more precise behind.
    void setError(ZvFileDevice::FileError error, const ZvString &str);

    // Takes the record by reference so that a derived engine can pass an extended one. The
    // record's destructor is virtual, which lets it be deleted through the base type.
    explicit ZvAbstractFileEngine(ZvAbstractFileEnginePrivate &dd);

    ZvAbstractFileEnginePrivate *const d_ptr;
};

// Without an operator of their own, two of these enumerators joined with | would give a plain uint
// and lose the flag type.
ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvAbstractFileEngine::FileFlag)

// Walks the entries of one directory for an engine.
class ZvAbstractFileEngineIteratorPrivate;
// The derived class supplies the walk through next(), hasNext() and currentFileName(); this base
// keeps the path and the filters that the walk works with.
class ZvAbstractFileEngineIterator
{
    ZV_DISABLE_COPY(ZvAbstractFileEngineIterator)
public:
    // The filters are fixed here and have no setter, while the path arrives separately through
    // setPath().
    ZvAbstractFileEngineIterator(ZvAbstractFileEngine::Filters filters, const ZvStringList &nameFilters);
    virtual ~ZvAbstractFileEngineIterator();

    virtual ZvString next() = 0;
    virtual bool hasNext() const = 0;
    virtual ZvString currentFileName() const = 0;
    // The current entry; consecutive calls for one entry share its cached metadata.
    virtual ZvFileInfo currentFileInfo() const;
    virtual ZvVariant entryInfo(int type) const;

    ZvString path() const;
    void setPath(const ZvString &path);
    ZvStringList nameFilters() const;
    ZvAbstractFileEngine::Filters filters() const;
    ZvString currentFilePath() const;

private:
    // Private, so derived iterators reach the path and filters through the accessors above.
    ZvAbstractFileEngineIteratorPrivate *const d;
};

#endif // ZVABSTRACTFILEENGINE_H
