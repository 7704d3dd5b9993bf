// Named files: opening by mode or over a C stream, removal, renaming with a
// block-copy fallback, and copying.
#include "io/zvfile.h"
#include "global/zvlogging.h"
#include "io/zvfile_p.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvfsfileengine_p.h"
#include "kernel/zvsystemerror.h"

#include <cerrno>

namespace {

constexpr qint64 copyBlockSize = 4096;

void warnAlreadyOpen(const char *function, const ZvString &name)
{
    zvWarning("ZvFile::%s: File (%ls) already open", function, name.utf16());
}

} // namespace

ZvFilePrivate::ZvFilePrivate() = default;
ZvFilePrivate::~ZvFilePrivate() = default;

ZvAbstractFileEngine *ZvFilePrivate::engine() const
{
    if (!fileEngine)
        fileEngine = ZvAbstractFileEngine::create(fileName);
    return fileEngine;
}

static inline ZvFilePrivate *file_func(ZvIODevicePrivate *d)
{
    return static_cast<ZvFilePrivate *>(d);
}
#define ZV_F(q) ZvFilePrivate *const d = file_func((q)->d_ptr)

ZvFile::ZvFile() : ZvFileDevice(*new ZvFilePrivate) { }

ZvFile::ZvFile(const ZvString &name) : ZvFileDevice(*new ZvFilePrivate)
{
    ZV_F(this);
    d->fileName = name;
}

ZvFile::ZvFile(ZvFilePrivate &dd) : ZvFileDevice(dd) { }

ZvFile::~ZvFile()
{
    close();
}

ZvString ZvFile::fileName() const
{
    ZV_F(this);
    return d->engine()->fileName(ZvAbstractFileEngine::DefaultName);
}

void ZvFile::setFileName(const ZvString &name)
{
    ZV_F(this);
    if (isOpen()) {
        warnAlreadyOpen("setFileName", fileName());
        close();
    }
    delete d->fileEngine;
    d->fileEngine = nullptr;
    d->fileName = name;
}

bool ZvFile::exists() const
{
    ZV_F(this);
    const ZvAbstractFileEngine::FileFlags flags = d->engine()->fileFlags(
        ZvAbstractFileEngine::FileFlags(ZvAbstractFileEngine::FlagsMask | ZvAbstractFileEngine::Refresh));
    return flags.testFlag(ZvAbstractFileEngine::ExistsFlag);
}

bool ZvFile::exists(const ZvString &fileName)
{
    // Stands in for the file information's existence test (which follows
    // links in the same way) until file information exists.
    const ZvFileSystemEntry entry(fileName);
    if (entry.isEmpty())
        return false;
    ZvFileSystemMetaData data;
    ZvFileSystemEngine::fillMetaData(entry, data, ZvFileSystemMetaData::Exists);
    return data.exists();
}

bool ZvFile::open(OpenMode mode)
{
    ZV_F(this);
    if (isOpen()) {
        warnAlreadyOpen("open", fileName());
        return false;
    }
    if (mode & (Append | NewOnly))
        mode |= WriteOnly;
    unsetError();
    if (!(mode & ReadWrite)) {
        zvWarning("ZvIODevice::open: File access not specified");
        return false;
    }
    if (d->engine()->open(mode | Unbuffered)) {
        ZvIODevice::open(mode);
        if (mode & Append)
            seek(size());
        return true;
    }
    d->setErrorFromEngine(OpenError);
    return false;
}

bool ZvFile::open(FILE *fh, OpenMode mode, FileHandleFlags handleFlags)
{
    ZV_F(this);
    if (isOpen()) {
        warnAlreadyOpen("open", fileName());
        return false;
    }
    if (mode & (Append | NewOnly))
        mode |= WriteOnly;
    unsetError();
    if (!(mode & ReadWrite)) {
        zvWarning("ZvFile::open: File access not specified");
        return false;
    }
    delete d->fileEngine;
    ZvFSFileEngine *const engine = new ZvFSFileEngine;
    d->fileEngine = engine;
    if (!engine->open(mode | Unbuffered, fh, handleFlags))
        return false;
    ZvIODevice::open(mode);
    if (!(mode & Append) && !isSequential()) {
        const qint64 pos = qint64(ftello(fh));
        if (pos != -1)
            ZvIODevice::seek(pos);
    }
    return true;
}

bool ZvFile::remove()
{
    ZV_F(this);
    if (d->fileName.isEmpty() && !static_cast<ZvFSFileEngine *>(d->engine())->isUnnamedFile()) {
        zvWarning("ZvFile::remove: Empty or null file name");
        return false;
    }
    unsetError();
    close();
    if (error() == NoError) {
        if (d->engine()->remove()) {
            unsetError();
            return true;
        }
        d->setError(RemoveError, d->fileEngine->errorString());
    }
    return false;
}

bool ZvFile::remove(const ZvString &fileName)
{
    return ZvFile(fileName).remove();
}

bool ZvFile::rename(const ZvString &newName)
{
    ZV_F(this);
    if (fileName().isEmpty()) {
        zvWarning("ZvFile::rename: Empty or null file name");
        return false;
    }
    if (d->fileName == newName) {
        d->setError(RenameError, ZvString::fromLatin1("Destination file is the same file."));
        return false;
    }
    if (!exists()) {
        d->setError(RenameError, ZvString::fromLatin1("Source file does not exist."));
        return false;
    }

    const ZvByteArray targetId = ZvFileSystemEngine::id(ZvFileSystemEntry(newName));
    if (!targetId.isNull()) {
        const ZvByteArray sourceId = d->fileEngine ? d->fileEngine->id()
                                                   : ZvFileSystemEngine::id(ZvFileSystemEntry(d->fileName));
        const bool isCaseChange =
            sourceId == targetId && d->fileName.compare(newName, Vela::CaseInsensitive) == 0;
        if (!isCaseChange) {
            d->setError(RenameError, ZvString::fromLatin1("Destination file exists"));
            return false;
        }
        // A rename that only changes letter case goes through a temporary
        // name, which the temporary-file name templates provide; without them
        // the rename reports the missing operation.
        d->setError(RenameError, ZvString::fromLatin1("Error while renaming: %1")
                                     .arg(ZvSystemError::stdString(ENOSYS)));
        return false;
    }

    unsetError();
    close();
    if (error() != NoError)
        return false;

    if (d->engine()->rename(newName)) {
        unsetError();
        d->fileEngine->setFileName(newName);
        d->fileName = newName;
        return true;
    }

    if (isSequential()) {
        d->setError(RenameError, ZvString::fromLatin1("Will not rename sequential file using block copy"));
        return false;
    }

    // The rename crossed devices (or failed for another reason): copy the blocks.
    if (!open(ReadOnly)) {
        d->setError(RenameError, errorString());
        return false;
    }
    ZvFile out(newName);
    // Exclusive creation: a dangling link at newName passes the existence
    // test above, and writing through it would fill another file.
    if (!out.open(NewOnly)) {
        close();
        d->setError(RenameError, ZvString::fromLatin1("Cannot open destination file: %1").arg(out.errorString()));
        return false;
    }

    bool failed = false;
    char block[copyBlockSize];
    qint64 bytes;
    while ((bytes = read(block, sizeof(block))) > 0) {
        if (bytes != out.write(block, bytes)) {
            d->setError(RenameError, out.errorString());
            failed = true;
            break;
        }
    }
    if (bytes == -1) {
        d->setError(RenameError, errorString());
        failed = true;
    }
    if (!failed) {
        if (!remove()) {
            d->setError(RenameError, ZvString::fromLatin1("Cannot remove source file"));
            failed = true;
        }
    }
    if (failed) {
        out.remove();
    } else {
        d->fileEngine->setFileName(newName);
        unsetError();
        setFileName(newName);
    }
    close();
    return !failed;
}

bool ZvFile::copy(const ZvString &newName)
{
    ZV_F(this);
    if (fileName().isEmpty()) {
        zvWarning("ZvFile::copy: Empty or null file name");
        return false;
    }
    if (ZvFile::exists(newName)) {
        d->setError(CopyError, ZvString::fromLatin1("Destination file exists"));
        return false;
    }
    unsetError();
    close();
    if (error() != NoError)
        return false;

    if (d->engine()->copy(newName)) {
        unsetError();
        return true;
    }

    if (!open(ReadOnly)) {
        d->setError(CopyError, ZvString::fromLatin1("Cannot open %1 for input").arg(d->fileName));
        return false;
    }
    // The copy is written to a temporary file beside newName and renamed into
    // place; that step arrives with the temporary files. Until then the copy
    // stops here as if no temporary file could be opened.
    close();
    d->setError(CopyError, ZvString::fromLatin1("Cannot open for output: %1").arg(ZvSystemError::stdString(ENOSYS)));
    return false;
}

bool ZvFile::copy(const ZvString &fileName, const ZvString &newName)
{
    return ZvFile(fileName).copy(newName);
}

qint64 ZvFile::size() const
{
    return ZvFileDevice::size();
}

bool ZvFile::resize(qint64 sz)
{
    return ZvFileDevice::resize(sz);
}

ZvFileDevice::Permissions ZvFile::permissions() const
{
    return ZvFileDevice::permissions();
}

bool ZvFile::setPermissions(Permissions permissions)
{
    return ZvFileDevice::setPermissions(permissions);
}

bool ZvFile::setPermissions(const ZvString &fileName, Permissions permissions)
{
    return ZvFile(fileName).setPermissions(permissions);
}
