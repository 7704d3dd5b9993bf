// Named files: opening by mode or over a C stream, removal, renaming with a
// block-copy fallback, and copying.
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "global/zvlogging.h"
#include "io/zvfile_p.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvfsfileengine_p.h"
#include "io/zvdir.h"
#include "io/zvtemporaryfile.h"
#include "io/zvtemporaryfile_p.h"
#include "kernel/zvsystemerror.h"

#include "io/zvfilesystementry_p.h"
#include "io/zvsystemcalls_p.h"

#include <cerrno>

namespace {

constexpr zvint64 copyBlockSize = 4096;

void warnAlreadyOpen(const char *function, const ZvString &name)
{
    zvWarning("ZvFile::%s: File (%ls) already open", function, name.utf16());
}

enum class ZvBlockCopy { Copied, ReadFailed, WriteFailed };

// The block copy behind rename and copy: the rest of in goes to out and out's
// buffer is written, so Copied means every byte reached out's file (a full
// disk shows at the last flush as often as at a block). *total counts the
// bytes read.
ZvBlockCopy zvCopyBlocks(ZvFile &in, ZvFile &out, zvint64 *total)
{
    char block[copyBlockSize];
    for (;;) {
        const zvint64 bytes = in.read(block, sizeof(block));
        if (bytes < 0)
            return ZvBlockCopy::ReadFailed;
        if (bytes == 0)
            break;
        *total += bytes;
        if (out.write(block, bytes) != bytes)
            return ZvBlockCopy::WriteFailed;
    }
    return out.flush() ? ZvBlockCopy::Copied : ZvBlockCopy::WriteFailed;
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
    return ZvFileInfo::exists(fileName);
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
        const zvint64 pos = zvint64(ftello(fh));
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

namespace {

// After a move by copy: the set-user-ID, set-group-ID and sticky bits, which
// the permissions leave out, go over too where the copy kept the owner and
// group (as a rename would have). Set last, as writing may clear them.
void keepSpecialModeBits(const ZvString &source, const ZvString &copy)
{
    const ZvByteArray from = ZvFileSystemEntry(source).nativeFilePath();
    const ZvByteArray to = ZvFileSystemEntry(copy).nativeFilePath();
    struct stat was;
    struct stat now;
    if (VelaPrivate::systemCalls().stat(from.constData(), &was) != 0
        || VelaPrivate::systemCalls().stat(to.constData(), &now) != 0)
        return;
    if ((was.st_mode & 07000) == 0 || was.st_uid != now.st_uid || was.st_gid != now.st_gid)
        return;
    VelaPrivate::systemCalls().chmod(to.constData(), was.st_mode & 07777);
}

} // namespace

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
        // Some file systems ignore a rename that only changes letter case:
        // go through a temporary name. The file is closed first, as for any
        // rename, so that the engine never loses an open descriptor.
        unsetError();
        close();
        if (error() != NoError)
            return false;
        const ZvFileSystemEntry source(d->fileName);
        const ZvFileSystemEntry target(newName);
        ZvTemporaryFileName names(d->fileName + ZvString::fromLatin1(".XXXXXX"));
        ZvSystemError error;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const ZvFileSystemEntry temporary(names.generateNext(), ZvFileSystemEntry::FromNativePath());
            if (!ZvFileSystemEngine::renameFile(source, temporary, error))
                continue;
            if (ZvFileSystemEngine::renameFile(temporary, target, error)) {
                if (d->fileEngine)
                    d->fileEngine->setFileName(newName);
                d->fileName = newName;
                return true;
            }
            ZvSystemError restoreError;
            if (ZvFileSystemEngine::renameFile(temporary, source, restoreError))
                break;
            ZvString text = ZvString::fromLatin1("Error while renaming: %1").arg(error.toString());
            text += ZvChar(u'\n');
            // Filled piecewise: a '%' in the path must not take the second argument.
            text += ZvString::fromLatin1("Unable to restore from %1: ")
                        .arg(ZvDir::toNativeSeparators(temporary.filePath()));
            text += restoreError.toString();
            d->setError(RenameError, text);
            return false;
        }
        d->setError(RenameError, ZvString::fromLatin1("Error while renaming: %1").arg(error.toString()));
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

    // The source goes only once the whole copy is in its file, closed; a
    // failure removes the partial copy and keeps the source as it was.
    zvint64 total = 0;
    ZvString failure;
    switch (zvCopyBlocks(*this, out, &total)) {
    case ZvBlockCopy::ReadFailed:
        failure = errorString();
        break;
    case ZvBlockCopy::WriteFailed:
        failure = out.errorString();
        break;
    case ZvBlockCopy::Copied:
        // A new file gets the creation mode; the moved file keeps its own.
        out.setPermissions(permissions());
        out.close();
        if (out.error() != NoError)
            failure = out.errorString();
        else
            keepSpecialModeBits(d->fileName, newName);
        break;
    }
    if (failure.isNull() && !remove())
        failure = ZvString::fromLatin1("Cannot remove source file");
    if (!failure.isNull()) {
        // Closed first: remove skips the unlink while a failing flush is pending.
        out.close();
        out.remove();
        close();
        d->setError(RenameError, failure);
        return false;
    }
    d->fileEngine->setFileName(newName);
    unsetError();
    setFileName(newName);
    close();
    return true;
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
    // The copy is written beside newName and renamed into place, so newName
    // never exists half written.
    ZvTemporaryFile out(ZvString::fromLatin1("%1/vela_temp.XXXXXX").arg(ZvFileInfo(newName).path()));
    if (!out.open(ReadWrite)) {
        out.setFileTemplate(ZvString::fromLatin1("%1/vela_temp.XXXXXX").arg(ZvDir::tempPath()));
        if (!out.open(ReadWrite)) {
            out.close();
            close();
            d->setError(CopyError, ZvString::fromLatin1("Cannot open for output: %1").arg(out.errorString()));
            return false;
        }
    }

    ZvAbstractFileEngine *const outEngine = static_cast<ZvFilePrivate *>(out.d_ptr)->engine();
    if (!d->engine()->cloneTo(outEngine)) {
        zvint64 totalRead = 0;
        const ZvBlockCopy copied = zvCopyBlocks(*this, out, &totalRead);
        if (copied == ZvBlockCopy::WriteFailed) {
            close();
            d->setError(CopyError, ZvString::fromLatin1("Failure to write block"));
            return false;
        }
        if (copied == ZvBlockCopy::ReadFailed || totalRead != size()) {
            // The failing read's error stays; a file that ended early has none.
            const FileError readError = copied == ZvBlockCopy::ReadFailed ? error() : CopyError;
            const ZvString text = copied == ZvBlockCopy::ReadFailed
                ? errorString()
                : ZvString::fromLatin1("Failure to read block");
            close();
            d->setError(readError, text);
            return false;
        }
    }

    outEngine->syncToDisk();
    if (!out.rename(newName)) {
        close();
        d->setError(CopyError, ZvString::fromLatin1("Cannot create %1 for output").arg(newName));
        return false;
    }
    out.setAutoRemove(false);

    ZvFile::setPermissions(newName, permissions());
    close();
    unsetError();
    return true;
}

bool ZvFile::copy(const ZvString &fileName, const ZvString &newName)
{
    return ZvFile(fileName).copy(newName);
}

zvint64 ZvFile::size() const
{
    return ZvFileDevice::size();
}

bool ZvFile::resize(zvint64 sz)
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
