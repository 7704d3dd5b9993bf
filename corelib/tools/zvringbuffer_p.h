// The byte queue behind the read and write buffers of the I/O devices: a list
// of chunks over shared byte arrays, so that appending never moves queued
// bytes and consuming never copies them.
#ifndef ZVRINGBUFFER_P_H
#define ZVRINGBUFFER_P_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "text/zvbytearray.h"
#include "tools/zvvector.h"

// One window [headOffset, tailOffset) into a byte array; the array's size is
// the chunk's capacity. Copies share the storage.
class ZvRingChunk
{
public:
    ZvRingChunk() noexcept = default;
    explicit ZvRingChunk(int alloc) : chunk(alloc, Vela::Uninitialized) {}

    // Makes room for alloc bytes in an empty chunk, keeping unshared storage
    // that is large enough.
    void allocate(int alloc)
    {
        ZV_ASSERT(alloc > 0 && size() == 0);
        if (chunk.size() < alloc || isShared())
            chunk = ZvByteArray(alloc, Vela::Uninitialized);
    }

    bool isShared() const noexcept { return !chunk.isDetached(); }

    // Copies just the live bytes, so the copy costs no more than the data.
    void detach()
    {
        ZV_ASSERT(isShared());
        const int chunkSize = size();
        ZvByteArray x(chunkSize, Vela::Uninitialized);
        if (chunkSize > 0)
            std::memcpy(x.data(), chunk.constData() + headOffset, size_t(chunkSize));
        chunk = x;
        headOffset = 0;
        tailOffset = chunkSize;
    }

    int head() const noexcept { return headOffset; }
    int size() const noexcept { return tailOffset - headOffset; }
    int capacity() const noexcept { return chunk.size(); }
    int availableSpace() const noexcept { return chunk.size() - tailOffset; }

    const char *data() const noexcept { return chunk.constData() + headOffset; }
    char *data()
    {
        if (isShared())
            detach();
        return chunk.data() + headOffset;
    }

    void advance(int offset)
    {
        ZV_ASSERT(headOffset + offset >= 0);
        ZV_ASSERT(size() - offset > 0);
        headOffset += offset;
    }

    void grow(int offset)
    {
        ZV_ASSERT(size() + offset > 0);
        ZV_ASSERT(head() + size() + offset <= capacity());
        tailOffset += offset;
    }

    void reset() noexcept { headOffset = tailOffset = 0; }
    void clear()
    {
        chunk = ZvByteArray();
        headOffset = tailOffset = 0;
    }

private:
    ZvByteArray chunk;
    int headOffset = 0;
    int tailOffset = 0;
};

ZV_DECLARE_TYPEINFO(ZvRingChunk, ZV_RELOCATABLE_TYPE);

class ZvRingBuffer
{
public:
    // Requests that a byte array could not hold are programming errors.
    static constexpr zvint64 MaxByteArraySize = 2147483622;

    explicit ZvRingBuffer(int growth = 16384) noexcept : basicBlockSize(growth) {}

    zvint64 size() const noexcept { return bufferSize; }
    bool isEmpty() const noexcept { return bufferSize == 0; }

    // The first contiguous run of queued bytes.
    zvint64 nextDataBlockSize() const noexcept
    {
        return buffers.isEmpty() ? 0 : buffers.first().size();
    }
    const char *readPointer() const noexcept
    {
        return buffers.isEmpty() ? nullptr : buffers.first().data();
    }

    char *reserve(zvint64 bytes);
    void free(zvint64 bytes);
    void chop(zvint64 bytes);
    void clear();

    zvint64 read(char *data, zvint64 maxLength);
    zvint64 peek(char *data, zvint64 maxLength, zvint64 pos = 0) const;
    zvint64 indexOf(char c, zvint64 maxLength, zvint64 pos = 0) const;
    zvint64 readLine(char *data, zvint64 maxLength);
    void append(const char *data, zvint64 size);

    zvint64 skip(zvint64 length)
    {
        const zvint64 bytesToSkip = length < bufferSize ? length : bufferSize;
        free(bytesToSkip);
        return bytesToSkip;
    }

    int getChar()
    {
        if (isEmpty())
            return -1;
        const char c = *readPointer();
        free(1);
        return int(uchar(c));
    }

    // The chunks, oldest first, for code that inspects the storage layout.
    const ZvVector<ZvRingChunk> &chunks() const noexcept { return buffers; }

private:
    // A drained buffer keeps its last block only when it is of the usual size.
    void releaseOrKeep(ZvRingChunk &chunk);

    ZvVector<ZvRingChunk> buffers;
    zvint64 bufferSize = 0;
    int basicBlockSize;
};

ZV_DECLARE_TYPEINFO(ZvRingBuffer, ZV_RELOCATABLE_TYPE);

#endif // ZVRINGBUFFER_P_H
