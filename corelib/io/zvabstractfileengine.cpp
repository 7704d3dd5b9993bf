// The base file engine: every operation fails or answers nothing, so an
// engine overrides only what it supports.
#include "io/zvabstractfileengine.h"
#include "io/zvabstractfileengine_p.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvfsfileengine_p.h"
#include "io/zvdiriterator.h"
#include "io/zvfileinfo.h"
#include "kernel/zvvariant.h"

ZvAbstractFileEnginePrivate::~ZvAbstractFileEnginePrivate() = default;

// Never claims an entry, so create() goes on to build a ZvFSFileEngine.
ZvAbstractFileEngine *ZvFileSystemEngine::resolveEntryAndCreateLegacyEngine(ZvFileSystemEntry &entry,
                                                                            ZvFileSystemMetaData &data)
{
    ZV_UNUSED(data);
    entry.filePath();
    return nullptr;
}

// The engine comes from new and no pointer to it is kept here, so the caller must see to its
// deletion.
ZvAbstractFileEngine *ZvAbstractFileEngine::create(const ZvString &fileName)
{
    ZvFileSystemEntry entry(fileName);
    ZvFileSystemMetaData metaData;
    if (ZvAbstractFileEngine *engine = ZvFileSystemEngine::resolveEntryAndCreateLegacyEngine(entry, metaData))
        return engine;
    // Uses the path held by the entry, not fileName, because the resolver receives the entry by
    // non-const reference and may alter it.
    return new ZvFSFileEngine(entry.filePath());
}

// Takes ownership of dd: the destructor deletes it, so it must be allocated with new and belong to
// one engine only.
ZvAbstractFileEngine::ZvAbstractFileEngine(ZvAbstractFileEnginePrivate &dd) : d_ptr(&dd)
{
    d_ptr->publicObject = this;
}

ZvAbstractFileEngine::~ZvAbstractFileEngine()
{
    delete d_ptr;
}

bool ZvAbstractFileEngine::open(ZvIODevice::OpenMode) { return false; }
bool ZvAbstractFileEngine::close() { return false; }
bool ZvAbstractFileEngine::flush() { return false; }
bool ZvAbstractFileEngine::syncToDisk() { return false; }
// A size of 0 does not tell an unsupported query from an empty file.
zvint64 ZvAbstractFileEngine::size() const { return 0; }
zvint64 ZvAbstractFileEngine::pos() const { return 0; }
bool ZvAbstractFileEngine::seek(zvint64) { return false; }
bool ZvAbstractFileEngine::isSequential() const { return false; }
bool ZvAbstractFileEngine::remove() { return false; }
bool ZvAbstractFileEngine::copy(const ZvString &) { return false; }
bool ZvAbstractFileEngine::rename(const ZvString &) { return false; }
bool ZvAbstractFileEngine::renameOverwrite(const ZvString &) { return false; }
bool ZvAbstractFileEngine::link(const ZvString &) { return false; }
bool ZvAbstractFileEngine::mkdir(const ZvString &, bool) const { return false; }
bool ZvAbstractFileEngine::rmdir(const ZvString &, bool) const { return false; }
bool ZvAbstractFileEngine::setSize(zvint64) { return false; }
bool ZvAbstractFileEngine::caseSensitive() const { return false; }
bool ZvAbstractFileEngine::isRelativePath() const { return false; }

// Builds the list from a directory iterator over the engine's own name, so an engine must override
// fileName() for this to list its directory. The filter bits pass through int unchanged, which
// requires both filter enumerations to use the same values.
ZvStringList ZvAbstractFileEngine::entryList(Filters filters, const ZvStringList &filterNames) const
{
    ZvStringList ret;
    ZvDirIterator it(fileName(DefaultName), filterNames, ZvFlags<ZvDir::Filter>::fromInt(int(filters)));
    while (it.hasNext()) {
        // next() has to come first: it moves onto the entry that fileName() then names.
        it.next();
        ret.append(it.fileName());
    }
    return ret;
}

ZvAbstractFileEngine::FileFlags ZvAbstractFileEngine::fileFlags(FileFlags) const { return FileFlags(); }
bool ZvAbstractFileEngine::setPermissions(uint) { return false; }
ZvByteArray ZvAbstractFileEngine::id() const { return ZvByteArray(); }
ZvString ZvAbstractFileEngine::fileName(FileName) const { return ZvString(); }
uint ZvAbstractFileEngine::ownerId(FileOwner) const { return 0; }
ZvString ZvAbstractFileEngine::owner(FileOwner) const { return ZvString(); }
bool ZvAbstractFileEngine::setFileTime(const ZvDateTime &, FileTime) { return false; }
ZvDateTime ZvAbstractFileEngine::fileTime(FileTime) const { return ZvDateTime(); }
void ZvAbstractFileEngine::setFileName(const ZvString &) { }
int ZvAbstractFileEngine::handle() const { return -1; }
bool ZvAbstractFileEngine::cloneTo(ZvAbstractFileEngine *) { return false; }

ZvAbstractFileEngineIterator *ZvAbstractFileEngine::beginEntryList(Filters, const ZvStringList &)
{
    return nullptr;
}

ZvAbstractFileEngineIterator *ZvAbstractFileEngine::endEntryList()
{
    return nullptr;
}

// Reports failure with -1; 0 would mean that no bytes were read.
zvint64 ZvAbstractFileEngine::read(char *, zvint64) { return -1; }

// Fetches one byte at a time through read(), so an engine that supplies read() gets line reading
// as well. The newline is kept and no terminating zero is written. For "ab\ncd" and maxlen 10 the
// calls return 3, 2 and then -1; with maxlen 0 nothing is read and the result is 0.
zvint64 ZvAbstractFileEngine::readLine(char *data, zvint64 maxlen)
{
    zvint64 readSoFar = 0;
    while (readSoFar < maxlen) {
        char c;
        const zvint64 readResult = read(&c, 1);
        // End of data and an error are treated alike: bytes already collected are returned first,
        // and -1 appears only when there are none.
        if (readResult <= 0)
            return readSoFar > 0 ? readSoFar : zvint64(-1);
        data[readSoFar++] = c;
        if (c == '\n')
            return readSoFar;
    }
    return readSoFar;
}

zvint64 ZvAbstractFileEngine::write(const char *, zvint64) { return -1; }
bool ZvAbstractFileEngine::extension(Extension, const void *, void *) { return false; }
bool ZvAbstractFileEngine::supportsExtension(Extension) const { return false; }

bool ZvAbstractFileEngine::atEnd() const
{
    // The cast is needed because extension() is not const. An engine that does not handle
    // AtEndExtension reports false here, even at its end.
    return const_cast<ZvAbstractFileEngine *>(this)->extension(AtEndExtension);
}

// Mapping has no method of its own to override: the request travels through extension() as an
// option record, and the address comes back in the result record.
uchar *ZvAbstractFileEngine::map(zvint64 offset, zvint64 size, ZvFileDevice::MemoryMapFlags flags)
{
    const MapExtensionOption option = { offset, size, flags };
    // Starts as null, so an engine that reports success without setting an address still yields
    // null.
    MapExtensionReturn result = { nullptr };
    if (!extension(MapExtension, &option, &result))
        return nullptr;
    return result.address;
}

bool ZvAbstractFileEngine::unmap(uchar *address)
{
    const UnMapExtensionOption option = { address };
    // No result record is passed; the returned bool is the whole answer.
    return extension(UnMapExtension, &option);
}

ZvFileDevice::FileError ZvAbstractFileEngine::error() const
{
    return d_ptr->fileError;
}

ZvString ZvAbstractFileEngine::errorString() const
{
    return d_ptr->errorString;
}

// Replaces code and text together, so error() and errorString() describe the same failure. Both
// values stay until the next call.
void ZvAbstractFileEngine::setError(ZvFileDevice::FileError error, const ZvString &errorString)
{
    d_ptr->fileError = error;
    d_ptr->errorString = errorString;
}

class ZvAbstractFileEngineIteratorPrivate
{
public:
    // Not set by the constructor; until setPath() is called, currentFilePath() returns the bare
    // entry name.
    ZvString path;
    ZvAbstractFileEngine::Filters filters;
    ZvStringList nameFilters;
    ZvFileInfo fileInfo; // reused for the current entry
};

ZvAbstractFileEngineIterator::ZvAbstractFileEngineIterator(ZvAbstractFileEngine::Filters filters,
                                                           const ZvStringList &nameFilters)
    : d(new ZvAbstractFileEngineIteratorPrivate)
{
    d->filters = filters;
    d->nameFilters = nameFilters;
}

ZvAbstractFileEngineIterator::~ZvAbstractFileEngineIterator()
{
    delete d;
}

ZvString ZvAbstractFileEngineIterator::path() const { return d->path; }
void ZvAbstractFileEngineIterator::setPath(const ZvString &path) { d->path = path; }
ZvStringList ZvAbstractFileEngineIterator::nameFilters() const { return d->nameFilters; }
ZvAbstractFileEngine::Filters ZvAbstractFileEngineIterator::filters() const { return d->filters; }

// Calls setFile() only when the current path differs from the remembered one, so repeated calls on
// one entry share the same ZvFileInfo. Being const does not prevent the update, since the cache
// lies behind the pointer d.
ZvFileInfo ZvAbstractFileEngineIterator::currentFileInfo() const
{
    const ZvString path = currentFilePath();
    if (d->fileInfo.filePath() != path)
        d->fileInfo.setFile(path);
    return d->fileInfo;
}

ZvVariant ZvAbstractFileEngineIterator::entryInfo(int type) const
{
    ZV_UNUSED(type);
    return ZvVariant();
}

// Joins directory and name with exactly one added slash where needed: "/tmp" and "a" give
// "/tmp/a", while "/" and "a" give "/a".
ZvString ZvAbstractFileEngineIterator::currentFilePath() const
{
    const ZvString name = currentFileName();
    // A null name is passed on as null, so callers do not mistake the bare directory for an entry.
    if (name.isNull())
        return name;
    const ZvString dir = path();
    if (dir.isEmpty())
        return name;
    return dir.endsWith(ZvChar('/')) ? dir + name : dir + ZvChar('/') + name;
}
