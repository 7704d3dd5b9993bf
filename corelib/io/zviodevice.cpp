/*
 * Gives devices a common layer for open state, positions, buffered reading, line reading and CR
 * removal in text mode, on top of readData() and writeData(). Public calls check mode and
 * arguments; the private read() then serves bytes from the ring buffer and asks readData() for the
 * rest, while write() goes straight to writeData(). For random access, pos is where the caller
 * stands and devicePos where raw access would continue; if they differ, seek() comes first. Reads
 * and writes on sequential devices move neither. open() or setOpenMode() has to run before
 * reading, as they create the read buffer.
 */
#include "zviodevice.h"
#include "zviodevice_p.h"

#include "global/zvlogging.h"

#include <algorithm>
#include <cstring>

namespace {

// Every misuse warning of a device has the form "ZvIODevice::<function>: <what>";
// logger carries the context of the public function that found the misuse.
void checkWarnMessage(const ZvMessageLogger &logger, const char *function, const char *what)
{
    logger.warning("ZvIODevice::%s: %s", function, what);
}

constexpr zvint64 MaxByteArraySize = ZvRingBuffer::MaxByteArraySize;

} // namespace

// ---- private part ----

ZvIODevicePrivate::ZvIODevicePrivate()
    : openMode(ZvIODevice::NotOpen),
      readBuffer(nullptr),
      writeBuffer(nullptr),
      pos(0),
      devicePos(0),
      readChannelCount(0),
      writeChannelCount(0),
      currentReadChannel(0),
      currentWriteChannel(0),
      readChunkSize(16384),
      writeChunkSize(0),
      baseReadLineUsed(false),
      accessMode(Unset),
      publicObject(nullptr)
{
}

ZvIODevicePrivate::~ZvIODevicePrivate() = default;

// Channels that stay keep their buffered data. The current channel is selected again at the end
// because resizing the container can move the buffer that readBuffer points to, or remove it.
void ZvIODevicePrivate::setReadChannelCount(int count)
{
    while (readBuffers.size() > count)
        readBuffers.dropLast();
    while (readBuffers.size() < count)
        readBuffers.append(ZvRingBuffer(readChunkSize));
    readChannelCount = count;
    setCurrentReadChannel(currentReadChannel);
}

void ZvIODevicePrivate::setWriteChannelCount(int count)
{
    while (writeBuffers.size() > count)
        writeBuffers.dropLast();
    // A write buffer exists only for devices that gather writes.
    if (writeChunkSize != 0) {
        while (writeBuffers.size() < count)
            writeBuffers.append(ZvRingBuffer(writeChunkSize));
    }
    writeChannelCount = count;
    setCurrentWriteChannel(currentWriteChannel);
}

// A channel without a buffer is allowed and gives a null readBuffer, which peek(), skip() and
// canReadLine() test for.
void ZvIODevicePrivate::setCurrentReadChannel(int channel)
{
    readBuffer = channel < readBuffers.size() ? &readBuffers[channel] : nullptr;
    currentReadChannel = channel;
}

void ZvIODevicePrivate::setCurrentWriteChannel(int channel)
{
    writeBuffer = channel < writeBuffers.size() ? &writeBuffers[channel] : nullptr;
    currentWriteChannel = channel;
}

// Keeps the buffered bytes that still lie ahead of the new position. With pos 100 and 10 bytes
// buffered, going to 104 frees 4 and keeps 6, while 99 or 110 empties the buffer.
void ZvIODevicePrivate::seekBuffer(zvint64 newPos)
{
    const zvint64 offset = newPos - pos;
    pos = newPos;
    if (!readBuffer)
        return;
    if (offset < 0 || offset >= readBuffer->size())
        readBuffer->clear(); // the next read refills it
    else
        readBuffer->free(offset);
}

// Each round takes what the buffer has, asks the device for the rest and strips CR in text mode,
// then repeats while that can bring more. readBuffer must not be null. The result is the number of
// bytes stored, or -1 if the device fails before anything was read.
zvint64 ZvIODevicePrivate::read(char *data, zvint64 maxSize, bool peeking)
{
    ZvIODevice *const q = publicObject;
    ZvRingBuffer &buffer = *readBuffer;

    const bool buffered = !(openMode & ZvIODevice::Unbuffered);
    const bool sequential = isSequential();
    // Peeked bytes of a sequential device cannot be fetched twice, so they must stay in the
    // buffer. An unbuffered random-access device consumes them normally and gets its position
    // restored at the end.
    const bool keepDataInBuffer = sequential ? peeking : (peeking && buffered);
    const zvint64 savedPos = pos;
    zvint64 readSoFar = 0;
    bool madeBufferReadsOnly = true;
    bool deviceAtEof = false;
    char *readPtr = data;
    zvint64 bufferPos = 0;

    for (;;) {
        const zvint64 fromBuffer = keepDataInBuffer ? buffer.peek(data, std::max<zvint64>(maxSize, 0), bufferPos)
                                                   : buffer.read(data, maxSize);
        if (fromBuffer > 0) {
            bufferPos += fromBuffer;
            if (!sequential)
                pos += fromBuffer;
            readSoFar += fromBuffer;
            data += fromBuffer;
            maxSize -= fromBuffer;
        }

        // After a short device read the buffer is still drained, but the device is not asked
        // again. A small buffered request for 100 bytes with 30 left fetches 30 in the first
        // round, copies them in the second and returns 30.
        if (maxSize > 0 && !deviceAtEof) {
            zvint64 readFromDevice = 0;
            if (sequential || pos == devicePos || q->seek(pos)) {
                madeBufferReadsOnly = false;
                // With a chunk of 16384 and 5000 bytes buffered, a request for 20000 copies 5000
                // and lacks 15000, less than a chunk. So a whole chunk goes into the buffer, and
                // 1384 bytes remain for the next read. A read that must keep its data takes the
                // buffer path whatever its size.
                if ((!buffered || maxSize >= readChunkSize) && !keepDataInBuffer) {
                    // Large reads go straight into the caller's memory.
                    readFromDevice = q->readData(data, maxSize);
                    deviceAtEof = (readFromDevice != maxSize);
                    if (readFromDevice > 0) {
                        readSoFar += readFromDevice;
                        data += readFromDevice;
                        maxSize -= readFromDevice;
                        if (!sequential) {
                            pos += readFromDevice;
                            devicePos += readFromDevice;
                        }
                    }
                } else {
                    // An unbuffered device never reads more than was asked for.
                    const zvint64 bytesToBuffer =
                        (buffered || readChunkSize < maxSize) ? zvint64(readChunkSize) : maxSize;
                    readFromDevice = q->readData(buffer.reserve(bytesToBuffer), bytesToBuffer);
                    deviceAtEof = (readFromDevice != bytesToBuffer);
                    // The space was reserved before the result was known; an unfilled tail left in
                    // place would later be read as data. A result of -1 counts as 0 and removes
                    // the whole reservation.
                    buffer.chop(bytesToBuffer - std::max<zvint64>(0, readFromDevice));
                    if (readFromDevice > 0) {
                        if (!sequential)
                            devicePos += readFromDevice;
                        continue;
                    }
                }
            } else {
                readFromDevice = -1;
            }

            if (readFromDevice < 0 && readSoFar == 0)
                return -1;
        }

        // Drops each CR, with or without LF after it, from the bytes added this round. Reading 4
        // bytes of a, CR, LF, b leaves 3 and sets maxSize to 1, so the next round tries for a
        // fourth. A round that adds nothing has readPtr equal to data and ends the loop.
        if ((openMode & ZvIODevice::Text) && readPtr < data) {
            const char *endPtr = data;
            while (*readPtr != '\r') {
                if (++readPtr == endPtr)
                    break;
            }
            char *writePtr = readPtr;
            while (readPtr < endPtr) {
                const char ch = *readPtr++;
                if (ch != '\r') {
                    *writePtr++ = ch;
                } else {
                    --readSoFar;
                    --data;
                    ++maxSize;
                }
            }
            // Fill the room again: someone reading one byte at the start of
            // CR LF must get the LF.
            readPtr = data;
            continue;
        }
        break;
    }

    if (keepDataInBuffer) {
        if (peeking)
            pos = savedPos;
    } else if (peeking) {
        // Going back past consumed bytes empties the buffer. devicePos stays ahead, which makes
        // the next read seek.
        seekBuffer(savedPos); // an unbuffered random-access device
    }

    if (madeBufferReadsOnly && isBufferEmpty())
        q->readData(data, 0); // lets the device learn that its buffer ran dry

    return readSoFar;
}

bool ZvIODevicePrivate::putCharHelper(char c)
{
    return publicObject->write(&c, 1) == 1;
}

zvint64 ZvIODevicePrivate::peek(char *data, zvint64 maxSize)
{
    if (!readBuffer)
        return -1; // not readable: there is nothing to peek at
    return read(data, maxSize, true);
}

ZvByteArray ZvIODevicePrivate::peek(zvint64 maxSize)
{
    if (maxSize <= 0 || !readBuffer)
        return ZvByteArray();
    maxSize = std::min(maxSize, MaxByteArraySize - 1);
    ZvByteArray result(int(maxSize), Vela::Uninitialized);
    const zvint64 readBytes = read(result.data(), maxSize, true);
    if (readBytes < maxSize) {
        if (readBytes <= 0)
            result.clear();
        else
            result.resize(int(readBytes));
    }
    return result;
}

// Discards by reading, so CRs removed in text mode do not count, just as in read(). Skipping 10000
// bytes takes pieces of 4096, 4096 and 1808.
zvint64 ZvIODevicePrivate::skip(zvint64 maxSize)
{
    if (!readBuffer)
        return -1;
    char dummy[4096];
    zvint64 readSoFar = 0;
    do {
        const zvint64 readBytes = std::min<zvint64>(maxSize, zvint64(sizeof(dummy)));
        const zvint64 readResult = read(dummy, readBytes);
        // A short piece means the data ran out; do not ask again.
        if (readResult != readBytes) {
            if (readSoFar == 0)
                return readResult;
            if (readResult == -1)
                return readSoFar;
            return readSoFar + readResult;
        }
        readSoFar += readResult;
        maxSize -= readResult;
    } while (maxSize > 0);
    return readSoFar;
}

// ---- device ----

ZvIODevice::ZvIODevice() : ZvIODevice(*new ZvIODevicePrivate) {}

// Takes ownership: the destructor deletes the object, so it has to come from new. The back pointer
// is needed before any private read(), which calls back into the device through it.
ZvIODevice::ZvIODevice(ZvIODevicePrivate &dd) : d_ptr(&dd)
{
    d_ptr->publicObject = this;
}

ZvIODevice::~ZvIODevice()
{
    delete d_ptr;
}

ZvIODevice::OpenMode ZvIODevice::openMode() const noexcept
{
    return d_ptr->openMode;
}

void ZvIODevice::setOpenMode(OpenMode openMode)
{
    ZvIODevicePrivate *const d = d_ptr;
    // The mode goes in first, since isReadable() and isWritable() look at it. Unlike open(), this
    // leaves pos alone and keeps the buffers of a direction that stays enabled.
    d->openMode = openMode;
    d->accessMode = ZvIODevicePrivate::Unset;
    d->setReadChannelCount(isReadable() ? std::max(d->readChannelCount, 1) : 0);
    d->setWriteChannelCount(isWritable() ? std::max(d->writeChannelCount, 1) : 0);
}

void ZvIODevice::setTextModeEnabled(bool enabled)
{
    if (!isOpen()) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "setTextModeEnabled", "The device is not open");
        return;
    }
    // Also affects bytes already buffered: the buffer holds them raw, and CR is dropped only on
    // the way to the caller.
    d_ptr->openMode.setFlag(Text, enabled);
}

bool ZvIODevice::isTextModeEnabled() const noexcept
{
    return bool(d_ptr->openMode & Text);
}

bool ZvIODevice::isOpen() const noexcept
{
    return !(d_ptr->openMode == NotOpen);
}

bool ZvIODevice::isReadable() const noexcept
{
    return bool(d_ptr->openMode & ReadOnly);
}

bool ZvIODevice::isWritable() const noexcept
{
    return bool(d_ptr->openMode & WriteOnly);
}

bool ZvIODevice::isSequential() const
{
    return false;
}

bool ZvIODevice::open(OpenMode mode)
{
    ZvIODevicePrivate *const d = d_ptr;
    d->openMode = mode;
    d->pos = (mode & Append) ? size() : zvint64(0);
    d->accessMode = ZvIODevicePrivate::Unset;
    // Going through zero discards what an earlier open left in the buffers; asking for one channel
    // directly would keep the old one.
    d->setReadChannelCount(0);
    d->setWriteChannelCount(0);
    d->setReadChannelCount(isReadable() ? 1 : 0);
    d->setWriteChannelCount(isWritable() ? 1 : 0);
    d->errorString.clear();
    return true;
}

void ZvIODevice::close()
{
    ZvIODevicePrivate *const d = d_ptr;
    if (d->openMode == NotOpen)
        return;
    d->openMode = NotOpen;
    d->pos = 0;
    d->setReadChannelCount(0);
    // The write buffer is the device's to flush; the next open discards it.
    d->writeChannelCount = 0;
}

zvint64 ZvIODevice::pos() const
{
    return d_ptr->pos;
}

// bytesAvailable() calls size() only for random-access devices, and this calls bytesAvailable()
// only for sequential ones, so the two do not recurse. A change to either has to keep that split.
zvint64 ZvIODevice::size() const
{
    return d_ptr->isSequential() ? bytesAvailable() : zvint64(0);
}

bool ZvIODevice::seek(zvint64 pos)
{
    ZvIODevicePrivate *const d = d_ptr;
    if (d->isSequential()) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "seek", "Cannot call seek on a sequential device");
        return false;
    }
    if (d->openMode == NotOpen) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "seek", "The device is not open");
        return false;
    }
    if (pos < 0) {
        zvWarning("ZvIODevice::seek: Invalid pos: %lld", pos);
        return false;
    }
    // Both positions change even if buffered bytes are kept. With bytes 0 to 16383 buffered and
    // pos 0, seek(100) sets both to 100 and keeps 16284 bytes; draining them moves pos to 16384
    // but not devicePos, so the next raw read seeks first.
    d->devicePos = pos;
    d->seekBuffer(pos);
    return true;
}

bool ZvIODevice::atEnd() const
{
    const ZvIODevicePrivate *const d = d_ptr;
    // With the base bytesAvailable(), true on a sequential device means only that nothing is
    // buffered now; more may still arrive.
    return d->openMode == NotOpen || (d->isBufferEmpty() && bytesAvailable() == 0);
}

bool ZvIODevice::reset()
{
    return seek(0);
}

zvint64 ZvIODevice::bytesAvailable() const
{
    const ZvIODevicePrivate *const d = d_ptr;
    if (!d->isSequential())
        return std::max(size() - d->pos, zvint64(0));
    return d->readBuffer ? d->readBuffer->size() : zvint64(0);
}

zvint64 ZvIODevice::bytesToWrite() const
{
    return d_ptr->writeBuffer ? d_ptr->writeBuffer->size() : zvint64(0);
}

bool ZvIODevice::canReadLine() const
{
    const ZvRingBuffer *const buffer = d_ptr->readBuffer;
    // Sees buffered bytes only, so false may also mean that the line has not been fetched yet.
    return buffer && buffer->indexOf('\n', buffer->size(), 0) >= 0;
}

// Not readable: the warning names why.
#define CHECK_READABLE(function, returnValue)                                                   \
    do {                                                                                        \
        if (!isReadable()) {                                                                    \
            checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), #function,                  \
                             d->openMode == NotOpen ? "device not open" : "WriteOnly device");  \
            return returnValue;                                                                 \
        }                                                                                       \
    } while (false)

zvint64 ZvIODevice::read(char *data, zvint64 maxSize)
{
    ZvIODevicePrivate *const d = d_ptr;
    const bool sequential = d->isSequential();

    // getChar()-sized reads touch only the buffer.
    if (maxSize == 1 && d->readBuffer) {
        int chint;
        // The int is narrowed only after the test for -1, so a 0xFF byte is not taken for an empty
        // buffer. Dropped CRs still advance pos, and if nothing else was buffered, the full read
        // below takes over.
        while ((chint = d->readBuffer->getChar()) != -1) {
            if (!sequential)
                ++d->pos;
            const char c = char(uchar(chint));
            if (c == '\r' && (d->openMode & Text))
                continue;
            *data = c;
            if (d->readBuffer->isEmpty())
                readData(data, 0);
            return 1;
        }
    }

    if (maxSize < 0) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "read", "Called with maxSize < 0");
        return -1;
    }
    CHECK_READABLE(read, zvint64(-1));

    return d->read(data, maxSize);
}

bool ZvIODevice::getChar(char *c)
{
    char ch;
    return read(c ? c : &ch, 1) == 1;
}

ZvByteArray ZvIODevice::readAll()
{
    ZvIODevicePrivate *const d = d_ptr;
    ZvByteArray result;
    // A random-access device may report 0 and still have data, as files under /proc do, so it then
    // takes the piecewise path too.
    zvint64 readBytes = d->isSequential() ? zvint64(0) : size();
    if (readBytes == 0) {
        // The size is unknown: read piece by piece.
        zvint64 pieceSize = std::max(zvint64(d->readChunkSize), d->readBuffer ? d->readBuffer->size() : zvint64(0));
        zvint64 readResult;
        do {
            if (readBytes + pieceSize >= MaxByteArraySize)
                break; // the array could not hold more; keep what we have
            result.resize(int(readBytes + pieceSize));
            readResult = read(result.data() + readBytes, pieceSize);
            // On the first piece even -1 is added, so a failed read ends as an empty array. Later
            // a 0 or -1 leaves the total alone, which keeps the bytes already read.
            if (readResult > 0 || readBytes == 0) {
                readBytes += readResult;
                pieceSize = d->readChunkSize;
            }
        } while (readResult > 0);
    } else {
        readBytes -= d->pos;
        if (readBytes >= MaxByteArraySize)
            return ZvByteArray();
        result.resize(int(readBytes));
        readBytes = read(result.data(), readBytes);
    }

    if (readBytes <= 0)
        return ZvByteArray();
    result.resize(int(readBytes));
    return result;
}

zvint64 ZvIODevice::readLine(char *data, zvint64 maxSize)
{
    ZvIODevicePrivate *const d = d_ptr;
    if (maxSize < 2) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "readLine", "Called with maxSize < 2");
        return -1;
    }

    --maxSize; // room for the terminating zero

    const bool sequential = d->isSequential();
    zvint64 readSoFar = 0;
    if (!d->isBufferEmpty()) {
        readSoFar = d->readBuffer->readLine(data, maxSize + 1);
        if (d->readBuffer->isEmpty())
            readData(data, 0);
        if (!sequential)
            d->pos += readSoFar;
    }

    if (readSoFar && data[readSoFar - 1] == '\n') {
        // The ring buffer knows nothing of text mode.
        if ((d->openMode & Text) && readSoFar > 1 && data[readSoFar - 2] == '\r') {
            --readSoFar;
            data[readSoFar - 1] = '\n';
        }
        data[readSoFar] = '\0';
        return readSoFar;
    }

    if (!sequential && d->pos != d->devicePos && !seek(d->pos))
        return -1;
    // Cleared so that the base readLineData() can show that it ran. It reads through read(), which
    // moves pos itself; adding readBytes below as well would count the bytes twice.
    d->baseReadLineUsed = false;
    const zvint64 readBytes = readLineData(data + readSoFar, maxSize - readSoFar);
    // If the buffer already filled the room, the base version is asked for 0 bytes and gives -1 on
    // a random-access device. The buffered part is still a valid result.
    if (readBytes < 0) {
        data[readSoFar] = '\0';
        return readSoFar ? readSoFar : -1;
    }
    readSoFar += readBytes;
    if (!d->baseReadLineUsed && !sequential) {
        // The device read the line on its own, past the buffer: its position
        // is unknown, so the next raw access seeks first.
        d->pos += readBytes;
        d->devicePos = -1;
    }
    data[readSoFar] = '\0';

    if ((d->openMode & Text) && readSoFar > 1 && data[readSoFar - 1] == '\n'
        && data[readSoFar - 2] == '\r') {
        data[readSoFar - 2] = '\n';
        data[readSoFar - 1] = '\0';
        --readSoFar;
    }
    return readSoFar;
}

ZvByteArray ZvIODevice::readLine(zvint64 maxSize)
{
    ZvIODevicePrivate *const d = d_ptr;
    ZvByteArray result;

    if (maxSize < 0) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "readLine", "Called with maxSize < 0");
        return result;
    }
    if (maxSize > MaxByteArraySize - 1) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "readLine",
                         "maxSize argument exceeds ZvByteArray size limit");
        maxSize = MaxByteArraySize - 1;
    }

    result.resize(int(maxSize));
    zvint64 readBytes = 0;
    if (result.isEmpty()) {
        // No limit: grow the array a chunk at a time.
        maxSize = MaxByteArraySize - 1;
        result.resize(1); // the first pass needs room for the terminating zero
        zvint64 readResult;
        do {
            // The terminating zero of one pass is overwritten by the next. With a chunk of 16384
            // the array grows to 16385, then 32769, so each of these passes has room for 16384
            // characters; a full pass without LF means the line goes on.
            result.resize(int(std::min(maxSize, zvint64(result.size()) + d->readChunkSize)));
            readResult = readLine(result.data() + readBytes, result.size() - readBytes);
            if (readResult > 0 || readBytes == 0)
                readBytes += readResult;
        } while (readResult == d->readChunkSize && result.constData()[readBytes - 1] != '\n');
    } else {
        readBytes = readLine(result.data(), result.size());
    }

    if (readBytes <= 0)
        return ZvByteArray();
    result.resize(int(readBytes));
    result.squeeze();
    return result;
}

zvint64 ZvIODevice::readLineData(char *data, zvint64 maxSize)
{
    ZvIODevicePrivate *const d = d_ptr;
    zvint64 readSoFar = 0;
    char c;
    zvint64 lastReadReturn = 0;
    d->baseReadLineUsed = true;

    while (readSoFar < maxSize && (lastReadReturn = read(&c, 1)) == 1) {
        *data++ = c;
        ++readSoFar;
        if (c == '\n')
            break;
    }

    // Random-access devices report end of data as -1, while sequential ones pass on the 0 or -1
    // that read() gave.
    if (lastReadReturn != 1 && readSoFar == 0)
        return d->isSequential() ? lastReadReturn : zvint64(-1);
    return readSoFar;
}

zvint64 ZvIODevice::write(const char *data, zvint64 maxSize)
{
    ZvIODevicePrivate *const d = d_ptr;
    if (!isWritable()) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "write",
                         d->openMode == NotOpen ? "device not open" : "ReadOnly device");
        return -1;
    }
    if (maxSize < 0) {
        checkWarnMessage(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), "write", "Called with maxSize < 0");
        return -1;
    }

    const bool sequential = d->isSequential();
    // Buffered reading may have left the device ahead of pos; without the seek the bytes would
    // land after the chunk that was read ahead.
    if (!sequential && d->pos != d->devicePos && !seek(d->pos))
        return -1;

    const zvint64 written = writeData(data, maxSize);
    if (!sequential && written > 0) {
        d->pos += written;
        d->devicePos += written;
        // Buffered bytes that were just overwritten are stale.
        if (d->readBuffer)
            d->readBuffer->skip(written);
    }
    return written;
}

zvint64 ZvIODevice::write(const char *data)
{
    return write(data, data ? zvint64(std::strlen(data)) : zvint64(0));
}

// The base waits for nothing and returns false at once whatever the timeout, so a loop around it
// would spin unless the derived device supplies its own.
bool ZvIODevice::waitForReadyRead(int msecs)
{
    ZV_UNUSED(msecs);
    return false;
}

bool ZvIODevice::waitForBytesWritten(int msecs)
{
    ZV_UNUSED(msecs);
    return false;
}

bool ZvIODevice::putChar(char c)
{
    return d_ptr->putCharHelper(c);
}

// The fallback text is not stored; callers get it whenever the stored string is empty, as after a
// successful base open().
ZvString ZvIODevice::errorString() const
{
    if (d_ptr->errorString.isEmpty())
        return ZvString::fromLatin1("Unknown error");
    return d_ptr->errorString;
}

void ZvIODevice::setErrorString(const ZvString &errorString)
{
    d_ptr->errorString = errorString;
}
