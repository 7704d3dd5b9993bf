// The state behind every ZvIODevice; each concrete device derives its own
// private class from ZvIODevicePrivate.
#ifndef ZVIODEVICE_P_H
#define ZVIODEVICE_P_H

#include "io/zviodevice.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvringbuffer_p.h"
#include "tools/zvvector.h"

class ZvIODevicePrivate
{
    ZV_DISABLE_COPY(ZvIODevicePrivate)
public:
    ZvIODevicePrivate();
    virtual ~ZvIODevicePrivate();

    virtual bool putCharHelper(char c);
    // The buffered read in peeking mode: nothing is consumed.
    virtual zvint64 peek(char *data, zvint64 maxSize);
    virtual ZvByteArray peek(zvint64 maxSize);
    // Reads and discards up to maxSize bytes.
    virtual zvint64 skip(zvint64 maxSize);

    ZvIODevice::OpenMode openMode;
    ZvString errorString;

    // One channel per direction; the references point into the lists.
    ZvVector<ZvRingBuffer> readBuffers;
    ZvVector<ZvRingBuffer> writeBuffers;
    ZvRingBuffer *readBuffer;
    ZvRingBuffer *writeBuffer;

    zvint64 pos;
    // Where the underlying resource was last left; -1 forces a seek first.
    zvint64 devicePos;

    int readChannelCount;
    int writeChannelCount;
    int currentReadChannel;
    int currentWriteChannel;
    int readChunkSize;
    int writeChunkSize;

    bool baseReadLineUsed;

    enum AccessMode { Unset = 0, Sequential = 1, RandomAccess = 2 };
    mutable AccessMode accessMode;

    ZvIODevice *publicObject;

    // Asks the device once per open.
    bool isSequential() const
    {
        if (accessMode == Unset)
            accessMode = publicObject->isSequential() ? Sequential : RandomAccess;
        return accessMode == Sequential;
    }
    bool isBufferEmpty() const noexcept { return !readBuffer || readBuffer->isEmpty(); }

    void setReadChannelCount(int count);
    void setWriteChannelCount(int count);
    void setCurrentReadChannel(int channel);
    void setCurrentWriteChannel(int channel);

    // Moves the position, keeping buffered bytes when seeking forward inside them.
    void seekBuffer(zvint64 newPos);
    // The buffered read behind read(), peek() and skip().
    zvint64 read(char *data, zvint64 maxSize, bool peeking = false);
};

#endif // ZVIODEVICE_P_H
