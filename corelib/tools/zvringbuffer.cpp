#include "zvringbuffer_p.h"

#include <algorithm>
#include <cstring>
#include <utility>

char *ZvRingBuffer::reserve(zvint64 bytes)
{
    ZV_ASSERT(bytes > 0 && bytes < MaxByteArraySize);

    const int chunkSize = int(std::max(zvint64(basicBlockSize), bytes));
    int tail = 0;
    if (bufferSize == 0) {
        if (buffers.isEmpty())
            buffers.append(ZvRingChunk(chunkSize));
        else
            buffers.last().allocate(chunkSize);
    } else {
        // Non-const access first: a list shared with a copy of this buffer
        // detaches here, so the chunk's storage shows as shared.
        const ZvRingChunk &chunk = buffers.last();
        // Only an unshared block of the usual size is extended; anything else
        // gets a successor, so queued bytes never move.
        if (basicBlockSize == 0 || chunk.isShared() || bytes > chunk.availableSpace())
            buffers.append(ZvRingChunk(chunkSize));
        else
            tail = chunk.size();
    }

    ZvRingChunk &chunk = buffers.last();
    chunk.grow(int(bytes));
    bufferSize += bytes;
    return chunk.data() + tail;
}

void ZvRingBuffer::releaseOrKeep(ZvRingChunk &chunk)
{
    if (chunk.capacity() <= basicBlockSize && !chunk.isShared()) {
        chunk.reset();
        bufferSize = 0;
    } else {
        clear(); // one large read must not pin its memory
    }
}

void ZvRingBuffer::free(zvint64 bytes)
{
    ZV_ASSERT(bytes <= bufferSize);

    while (bytes > 0) {
        const zvint64 chunkSize = std::as_const(buffers).first().size();
        if (buffers.size() == 1 || chunkSize > bytes) {
            ZvRingChunk &chunk = buffers.first();
            if (bufferSize == bytes) {
                releaseOrKeep(chunk);
            } else {
                ZV_ASSERT(bytes < MaxByteArraySize);
                chunk.advance(int(bytes));
                bufferSize -= bytes;
            }
            return;
        }
        bufferSize -= chunkSize;
        bytes -= chunkSize;
        buffers.erase(buffers.begin());
    }
}

void ZvRingBuffer::chop(zvint64 bytes)
{
    ZV_ASSERT(bytes <= bufferSize);

    while (bytes > 0) {
        const zvint64 chunkSize = std::as_const(buffers).last().size();
        if (buffers.size() == 1 || chunkSize > bytes) {
            ZvRingChunk &chunk = buffers.last();
            if (bufferSize == bytes) {
                releaseOrKeep(chunk);
            } else {
                ZV_ASSERT(bytes < MaxByteArraySize);
                chunk.grow(int(-bytes));
                bufferSize -= bytes;
            }
            return;
        }
        bufferSize -= chunkSize;
        bytes -= chunkSize;
        buffers.dropLast();
    }
}

void ZvRingBuffer::clear()
{
    if (buffers.isEmpty())
        return;
    while (buffers.size() > 1)
        buffers.dropLast();
    buffers.first().clear();
    bufferSize = 0;
}

zvint64 ZvRingBuffer::read(char *data, zvint64 maxLength)
{
    const zvint64 bytesToRead = std::min(size(), maxLength);
    zvint64 readSoFar = 0;
    while (readSoFar < bytesToRead) {
        const zvint64 blockSize = std::min(bytesToRead - readSoFar, nextDataBlockSize());
        if (data)
            std::memcpy(data + readSoFar, readPointer(), size_t(blockSize));
        readSoFar += blockSize;
        free(blockSize);
    }
    return readSoFar;
}

zvint64 ZvRingBuffer::peek(char *data, zvint64 maxLength, zvint64 pos) const
{
    ZV_ASSERT(maxLength >= 0 && pos >= 0);

    zvint64 readSoFar = 0;
    for (const ZvRingChunk &chunk : buffers) {
        if (readSoFar >= maxLength)
            break;
        const zvint64 chunkSize = chunk.size();
        if (pos < chunkSize) {
            const zvint64 blockLength = std::min(chunkSize - pos, maxLength - readSoFar);
            std::memcpy(data + readSoFar, chunk.data() + pos, size_t(blockLength));
            readSoFar += blockLength;
            pos = 0;
        } else {
            pos -= chunkSize;
        }
    }
    return readSoFar;
}

zvint64 ZvRingBuffer::indexOf(char c, zvint64 maxLength, zvint64 pos) const
{
    ZV_ASSERT(maxLength >= 0 && pos >= 0);

    if (maxLength == 0)
        return -1;

    // index counts from pos: the window searched is [0, maxLength).
    zvint64 index = -pos;
    for (const ZvRingChunk &chunk : buffers) {
        const zvint64 nextBlockIndex = std::min(index + chunk.size(), maxLength);
        if (nextBlockIndex > 0) {
            const char *ptr = chunk.data();
            if (index < 0) {
                ptr -= index;
                index = 0;
            }
            const void *hit = std::memchr(ptr, c, size_t(nextBlockIndex - index));
            if (hit)
                return zvint64(static_cast<const char *>(hit) - ptr) + index + pos;
            if (nextBlockIndex == maxLength)
                return -1;
        }
        index = nextBlockIndex;
    }
    return -1;
}

zvint64 ZvRingBuffer::readLine(char *data, zvint64 maxLength)
{
    ZV_ASSERT(data != nullptr && maxLength > 1);

    --maxLength; // room for the terminating zero
    zvint64 i = indexOf('\n', maxLength, 0);
    i = read(data, i >= 0 ? (i + 1) : maxLength);
    data[i] = '\0';
    return i;
}

void ZvRingBuffer::append(const char *data, zvint64 size)
{
    ZV_ASSERT(size >= 0);

    if (size == 0)
        return;
    char *writePointer = reserve(size);
    if (size == 1)
        *writePointer = *data;
    else
        std::memcpy(writePointer, data, size_t(size));
}
