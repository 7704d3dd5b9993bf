// The file device: write buffering and error bookkeeping over a file engine.
#include "io/zvfiledevice.h"
#include "global/zvlogging.h"
#include "io/zvfiledevice_p.h"
#include "io/zvfsfileengine_p.h"

namespace {
// Files buffer writes in blocks of this size; larger writes go straight through.
constexpr int fileWriteChunkSize = 16384;
} // namespace

ZvFileDevicePrivate::ZvFileDevicePrivate()
{
    // writeData() measures pending bytes against this member.
    writeChunkSize = fileWriteChunkSize;
}

ZvFileDevicePrivate::~ZvFileDevicePrivate()
{
    delete fileEngine;
    fileEngine = nullptr;
}

// Creation is lazy and happens in a const method, which is why fileEngine is mutable; later calls
// return the same engine. Methods that read fileEngine directly need this to have run first, or
// the device to be open.
ZvAbstractFileEngine *ZvFileDevicePrivate::engine() const
{
    if (!fileEngine)
        fileEngine = new ZvFSFileEngine;
    return fileEngine;
}

void ZvFileDevicePrivate::setError(ZvFileDevice::FileError err)
{
    error = err;
    errorString.clear();
}

void ZvFileDevicePrivate::setError(ZvFileDevice::FileError err, const ZvString &text)
{
    error = err;
    errorString = text;
}

// Needs an existing engine, as it reads fileEngine directly. After a failed read, UnspecifiedError
// becomes ReadError, while a specific code such as ResourceError passes through; the text is the
// engine's either way.
void ZvFileDevicePrivate::setErrorFromEngine(ZvFileDevice::FileError defaultCode)
{
    const ZvFileDevice::FileError err = fileEngine->error();
    setError(err == ZvFileDevice::UnspecifiedError ? defaultCode : err, fileEngine->errorString());
}

void ZvFileDevicePrivate::setErrorFromEngineAsIs()
{
    setError(fileEngine->error(), fileEngine->errorString());
}

bool ZvFileDevicePrivate::ensureFlushed() const
{
    if (lastWasWrite) {
        // Cleared before the flush, so a failed flush is reported once: the next call returns true
        // unless another write has come between.
        lastWasWrite = false;
        if (!fileDevice()->flush())
            return false;
    }
    return true;
}

ZvFileDevice::ZvFileDevice(ZvFileDevicePrivate &dd) : ZvIODevice(dd) { }

ZvFileDevice::~ZvFileDevice()
{
    // Virtual dispatch inside a destructor stops at this class, so this runs ZvFileDevice::close()
    // and not a subclass override.
    close();
}

// The downcast holds because the constructor accepts no other kind of private object.
static inline ZvFileDevicePrivate *fd_func(const ZvFileDevice *q, ZvIODevicePrivate *d)
{
    ZV_UNUSED(q);
    return static_cast<ZvFileDevicePrivate *>(d);
}
#define ZV_FD(q) ZvFileDevicePrivate *const d = fd_func(q, q->d_ptr)

ZvFileDevice::FileError ZvFileDevice::error() const
{
    ZV_FD(this);
    return d->error;
}

void ZvFileDevice::unsetError()
{
    ZV_FD(this);
    d->setError(NoError);
}

bool ZvFileDevice::isSequential() const
{
    ZV_FD(this);
    return d->fileEngine && d->fileEngine->isSequential();
}

void ZvFileDevice::close()
{
    ZV_FD(this);
    if (!isOpen())
        return;
    // Must come before the base close and the clearing of the buffers below, since pending bytes
    // can only be written while the buffer still holds them.
    const bool flushed = flush();
    ZvIODevice::close();

    d->lastWasWrite = false;
    d->writeBuffers.clear();
    d->writeBuffer = nullptr;
    d->cachedSize = 0;

    const bool closed = d->fileEngine->close();
    // After a failed flush the outcome of closing the engine is not recorded, so the write error
    // code stays visible to the caller.
    if (flushed) {
        if (closed)
            unsetError();
        else
            d->setErrorFromEngineAsIs();
    }
}

zvint64 ZvFileDevice::pos() const
{
    return ZvIODevice::pos();
}

// Goes from cheap to costly: bytes still in the read buffer settle it at once, then the engine is
// asked if it can tell, then the cached size. A cachedSize of 0 means unknown and can't answer, so
// bytesAvailable() decides.
bool ZvFileDevice::atEnd() const
{
    ZV_FD(this);
    if (!d->isBufferEmpty())
        return false;
    if (!isOpen())
        return true;
    if (!d->ensureFlushed())
        return false;
    if (d->fileEngine->supportsExtension(ZvAbstractFileEngine::AtEndExtension))
        return d->fileEngine->atEnd();
    if (pos() < d->cachedSize)
        return false;
    return bytesAvailable() == 0;
}

bool ZvFileDevice::seek(zvint64 off)
{
    ZV_FD(this);
    if (!isOpen()) {
        zvWarning("ZvFileDevice::seek: IODevice is not open");
        return false;
    }
    if (!d->ensureFlushed())
        return false;
    // The engine moves first; if it refuses, the short circuit leaves the base device's position
    // alone.
    if (!d->fileEngine->seek(off) || !ZvIODevice::seek(off)) {
        d->setErrorFromEngine(PositionError);
        return false;
    }
    unsetError();
    return true;
}

zvint64 ZvFileDevice::readLineData(char *data, zvint64 maxlen)
{
    ZV_FD(this);
    if (!d->ensureFlushed())
        return -1;
    zvint64 read;
    ZvAbstractFileEngine *const engine = d->engine();
    if (engine->supportsExtension(ZvAbstractFileEngine::FastReadLineExtension))
        read = engine->readLine(data, maxlen);
    else
        read = ZvIODevice::readLineData(data, maxlen);
    // A short or failed read casts doubt on the remembered size, so it is dropped and atEnd()
    // can't rely on it.
    if (read < maxlen)
        d->cachedSize = 0;
    return read;
}

zvint64 ZvFileDevice::readData(char *data, zvint64 len)
{
    ZV_FD(this);
    // A zero-length read returns before the error is reset, so an earlier error survives it.
    if (!len)
        return 0;
    unsetError();
    if (!d->ensureFlushed())
        return -1;
    const zvint64 read = d->engine()->read(data, len);
    if (read < 0)
        d->setErrorFromEngine(ReadError);
    if (read < len)
        d->cachedSize = 0;
    return read;
}

zvint64 ZvFileDevice::writeData(const char *data, zvint64 len)
{
    ZV_FD(this);
    unsetError();
    // Set for direct writes as well as buffered ones, so the next read, seek or size query flushes
    // first.
    d->lastWasWrite = true;
    const bool buffered = !(openMode() & Unbuffered) && d->writeBuffer;

    if (buffered) {
        // With 16000 bytes pending, a write of 500 would make 16500, over 16384, so the buffer is
        // flushed and the 500 are then buffered. A write of 20000 also flushes first, then goes to
        // the engine below, which keeps the bytes in order. A total of exactly 16384 still stays
        // buffered.
        if (d->writeBuffer->size() + len > d->writeChunkSize) {
            if (!flush())
                return -1;
        }
        if (len <= d->writeChunkSize) {
            d->writeBuffer->append(data, len);
            return len;
        }
    }

    const zvint64 written = d->engine()->write(data, len);
    if (written < 0)
        d->setErrorFromEngine(WriteError);
    return written;
}

bool ZvFileDevice::flush()
{
    ZV_FD(this);
    if (!d->fileEngine) {
        zvWarning("ZvFileDevice::flush: No file engine. Is IODevice open?");
        return false;
    }
    // Only bytes the engine accepted are released. If it takes 600 of a 1000-byte block, the other
    // 400 stay at the front of the buffer and the call fails with WriteError.
    if (d->writeBuffer && !d->writeBuffer->isEmpty()) {
        const zvint64 size = d->writeBuffer->nextDataBlockSize();
        const zvint64 written = d->fileEngine->write(d->writeBuffer->readPointer(), size);
        if (written > 0)
            d->writeBuffer->free(written);
        if (written < size) {
            d->setErrorFromEngine(WriteError);
            return false;
        }
    }
    if (!d->fileEngine->flush()) {
        d->setErrorFromEngine(WriteError);
        return false;
    }
    return true;
}

// Pending writes are flushed first so that the engine's answer counts them; a failed flush yields
// 0. The result refreshes the size that atEnd() compares with.
zvint64 ZvFileDevice::size() const
{
    ZV_FD(this);
    if (!d->ensureFlushed())
        return 0;
    d->cachedSize = d->engine()->size();
    return d->cachedSize;
}

bool ZvFileDevice::resize(zvint64 sz)
{
    ZV_FD(this);
    if (!d->ensureFlushed())
        return false;
    // Called for its side effect: the lines below use fileEngine directly, and the device may
    // never have been opened.
    d->engine();
    // Keeps the position from pointing past the new end: at 500, shrinking to 200 first moves to
    // 200.
    if (isOpen() && d->fileEngine->pos() > sz)
        seek(sz);
    if (d->fileEngine->setSize(sz)) {
        unsetError();
        d->cachedSize = sz;
        return true;
    }
    d->cachedSize = 0;
    // Takes only the engine's text; the code is ResizeError whatever the engine reports.
    // setPermissions() does likewise with its own code.
    d->setError(ResizeError, d->fileEngine->errorString());
    return false;
}

ZvString ZvFileDevice::fileName() const
{
    return ZvString();
}

ZvFileDevice::Permissions ZvFileDevice::permissions() const
{
    ZV_FD(this);
    // The mask is applied to the answer too, so other file flags can't leak into the permission
    // bits.
    const ZvAbstractFileEngine::FileFlags perms =
        d->engine()->fileFlags(ZvAbstractFileEngine::FileFlags(ZvAbstractFileEngine::PermsMask))
        & ZvAbstractFileEngine::PermsMask;
    return Permissions(Permission(perms.toInt()));
}

bool ZvFileDevice::setPermissions(Permissions permissions)
{
    ZV_FD(this);
    if (d->engine()->setPermissions(uint(permissions.toInt()))) {
        unsetError();
        return true;
    }
    d->setError(PermissionsError, d->fileEngine->errorString());
    return false;
}

uchar *ZvFileDevice::map(zvint64 offset, zvint64 size, MemoryMapFlags flags)
{
    ZV_FD(this);
    ZvAbstractFileEngine *const engine = d->engine();
    // An engine without mapping support gives null and leaves the error state as it was; a failed
    // mapping records the engine's error.
    if (!engine->supportsExtension(ZvAbstractFileEngine::MapExtension))
        return nullptr;
    unsetError();
    uchar *address = engine->map(offset, size, flags);
    if (!address)
        d->setErrorFromEngineAsIs();
    return address;
}
