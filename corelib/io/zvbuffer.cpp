/*
 * Gives a byte array in memory the interface of a device. Reads copy out of the array at the
 * device position and writes copy into it, growing it when they pass its end. The position belongs
 * to ZvIODevice, while the size is taken from the array at each call, so changes the caller makes
 * to its own array show at once. Seeking past the end of a writable buffer fills the gap with
 * zeros.
 */
#include "zvbuffer.h"

#include "global/zvlogging.h"
#include "io/zviodevice_p.h"

#include <algorithm>
#include <cstring>

class ZvBufferPrivate : public ZvIODevicePrivate
{
public:
    // Only the address of defaultBuf is taken here, since that member is constructed after buf.
    ZvBufferPrivate() : buf(&defaultBuf) {}

    // The array itself is the buffer: peeking copies straight from it.
    zvint64 peek(char *data, zvint64 maxSize) override;
    ZvByteArray peek(zvint64 maxSize) override;

    zvint64 bytesLeft() const noexcept { return std::max(zvint64(buf->size()) - pos, zvint64(0)); }

    ZvByteArray *buf;
    ZvByteArray defaultBuf;
};

// The caller may shrink its array while the buffer is open, so the position
// can lie past the end; bytesLeft() is never negative.
zvint64 ZvBufferPrivate::peek(char *data, zvint64 maxSize)
{
    const zvint64 readBytes = std::min(maxSize, bytesLeft());
    if (readBytes <= 0)
        return 0;
    std::memcpy(data, buf->constData() + pos, size_t(readBytes));
    return readBytes;
}

ZvByteArray ZvBufferPrivate::peek(zvint64 maxSize)
{
    // A request for everything from position 0 is the array itself. With 10 bytes, peek(10)
    // returns it whole, while peek(4) or a position of 3 needs the partial copy below.
    if (pos == 0 && maxSize >= buf->size())
        return *buf; // shares the storage
    const zvint64 readBytes = std::min(maxSize, bytesLeft());
    if (readBytes <= 0)
        return ZvByteArray();
    return ZvByteArray(buf->constData() + pos, int(readBytes));
}

ZvBufferPrivate *ZvBuffer::d_func() const noexcept
{
    return static_cast<ZvBufferPrivate *>(d_ptr);
}

ZvBuffer::ZvBuffer() : ZvIODevice(*new ZvBufferPrivate) {}

ZvBuffer::ZvBuffer(ZvByteArray *array) : ZvIODevice(*new ZvBufferPrivate)
{
    ZvBufferPrivate *const d = d_func();
    if (array)
        d->buf = array;
    d->defaultBuf.clear();
}

ZvBuffer::~ZvBuffer() = default;

void ZvBuffer::setData(const ZvByteArray &data)
{
    if (isOpen()) {
        zvWarning("ZvBuffer::setData: Buffer is open");
        return;
    }
    *d_func()->buf = data;
}

bool ZvBuffer::open(OpenMode mode)
{
    ZvBufferPrivate *const d = d_func();
    // Both modes imply writing, so the flag has to be added before the check for missing access.
    if (mode & (Append | Truncate))
        mode |= WriteOnly;
    if (!(mode & (ReadOnly | WriteOnly))) {
        zvWarning("ZvBuffer::open: Buffer access not specified");
        return false;
    }
    if (mode & Truncate)
        d->buf->resize(0);
    // Reads and writes reach the array directly; it needs no second buffer.
    return ZvIODevice::open(mode | Unbuffered);
}

void ZvBuffer::close()
{
    ZvIODevice::close();
}

zvint64 ZvBuffer::pos() const
{
    return ZvIODevice::pos();
}

zvint64 ZvBuffer::size() const
{
    return zvint64(d_func()->buf->size());
}

bool ZvBuffer::seek(zvint64 pos)
{
    ZvBufferPrivate *const d = d_func();
    // The array is sized and indexed with int, so larger positions are refused before anything is
    // narrowed.
    if (pos > zvint64(2147483647)) {
        zvWarning("ZvBuffer::seek: Invalid pos: %lld", pos);
        return false;
    }
    const zvint64 oldSize = d->buf->size();
    if (pos > oldSize && isWritable()) {
        // The zeros must start at the old end. This inner call has a position equal to the size,
        // so it skips both branches and cannot recurse again. With 4 bytes, seek(10) goes to 4,
        // writes 6 zeros and ends at 10.
        if (!seek(oldSize))
            return false;
        const zvint64 gapSize = pos - oldSize;
        // An array that ends at pos could never exist: refuse before making a
        // filler of that size.
        const bool fits = pos < ZvRingBuffer::MaxByteArraySize;
        if (!fits || write(ZvByteArray(int(gapSize), '\0')) != gapSize) {
            zvWarning("ZvBuffer::seek: Unable to fill gap");
            return false;
        }
    } else if (pos > oldSize || pos < 0) {
        zvWarning("ZvBuffer::seek: Invalid pos: %lld", pos);
        return false;
    }
    return ZvIODevice::seek(pos);
}

bool ZvBuffer::atEnd() const
{
    return ZvIODevice::atEnd();
}

bool ZvBuffer::canReadLine() const
{
    const ZvBufferPrivate *const d = d_func();
    if (!isOpen())
        return false;
    // The search starts at the current position, so newlines already read do not count.
    return d->buf->indexOf('\n', int(pos())) != -1 || ZvIODevice::canReadLine();
}

zvint64 ZvBuffer::readData(char *data, zvint64 maxSize)
{
    const ZvBufferPrivate *const d = d_func();
    // Zero is the answer both at the end and when the caller has shrunk its array below the
    // position.
    const zvint64 len = std::min(maxSize, d->bytesLeft());
    if (len <= 0)
        return 0;
    std::memcpy(data, d->buf->constData() + pos(), size_t(len));
    return len;
}

zvint64 ZvBuffer::writeData(const char *data, zvint64 maxSize)
{
    ZvBufferPrivate *const d = d_func();
    const zvint64 required = pos() + maxSize;
    if (required >= ZvRingBuffer::MaxByteArraySize) {
        zvWarning("ZvBuffer::writeData: Memory allocation error");
        return -1;
    }
    // Only a write that passes the end grows the array. With 10 bytes, writing 4 at position 8
    // needs 12, while writing 4 at position 2 overwrites in place.
    if (required > d->buf->size()) {
        d->buf->resize(int(required));
        // Growth is judged by the size actually reached, so a failed resize returns before the
        // copy could run past the storage.
        if (d->buf->size() != required) {
            zvWarning("ZvBuffer::writeData: Memory allocation error");
            return -1;
        }
    }
    if (maxSize > 0)
        std::memcpy(d->buf->data() + pos(), data, size_t(maxSize));
    return maxSize;
}
