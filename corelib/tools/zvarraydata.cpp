#include "zvarraydata.h"

#include <cstdlib>

namespace {

// Each static header is followed by zero bytes, so that its element area reads
// as an empty zero-terminated string or byte array.
struct alignas(16) StaticHeaders
{
    ZvArrayData sharedNull[2];
    ZvArrayData sharedEmpty[2];
    ZvArrayData unsharableEmpty[2];
};

constexpr zvptrdiff kHeaderSize = zvptrdiff(sizeof(ZvArrayData));

const StaticHeaders staticHeaders = {
    { { { -1 }, 0, 0, 0, kHeaderSize }, { { 0 }, 0, 0, 0, 0 } },
    { { { -1 }, 0, 0, 0, kHeaderSize }, { { 0 }, 0, 0, 0, 0 } },
    { { { 0 }, 0, 0, 0, kHeaderSize }, { { 0 }, 0, 0, 0, 0 } },
};

constexpr size_t kMaxBlockBytes = 0x7fffffffu;
constexpr size_t kFailure = ~size_t(0);

} // namespace

const ZvArrayData ZvArrayData::shared_null[2] = {
    { { -1 }, 0, 0, 0, kHeaderSize },
    { { 0 }, 0, 0, 0, 0 },
};

ZvArrayData *ZvArrayData::sharedEmpty() noexcept
{
    return const_cast<ZvArrayData *>(staticHeaders.sharedEmpty);
}

ZvArrayData *ZvArrayData::unsharableEmpty() noexcept
{
    return const_cast<ZvArrayData *>(staticHeaders.unsharableEmpty);
}

size_t zvCalculateBlockSize(size_t elementCount, size_t elementSize, size_t headerSize) noexcept
{
    const zvuint32 size = zvuint32(elementSize);
    const zvuint32 header = zvuint32(headerSize);
    ZV_ASSERT(elementSize);
    ZV_ASSERT(size == elementSize);
    ZV_ASSERT(header == headerSize);

    if (elementCount > 0xffffffffu)
        return kFailure;
    zvuint32 bytes;
    if (__builtin_mul_overflow(zvuint32(elementCount), size, &bytes)
        || __builtin_add_overflow(bytes, header, &bytes))
        return kFailure;
    if (bytes > kMaxBlockBytes)
        return kFailure;
    return bytes;
}

CalculateGrowingBlockSizeResult zvCalculateGrowingBlockSize(size_t elementCount, size_t elementSize,
                                                            size_t headerSize) noexcept
{
    const size_t bytes = zvCalculateBlockSize(elementCount, elementSize, headerSize);
    if (bytes == kFailure)
        return { kFailure, kFailure };

    zvuint32 next;
    if (bytes == 0) {
        next = 1;
    } else {
        // The smallest power of two strictly greater than bytes (bytes < 2^31).
        next = zvuint32(1) << (32 - __builtin_clz(zvuint32(bytes)));
    }
    zvuint32 newBytes;
    if (next > kMaxBlockBytes)
        newBytes = zvuint32(bytes) + (zvuint32(0x80000000u) - zvuint32(bytes)) / 2; // half way to 2 GiB
    else
        newBytes = next;

    const zvuint32 count = (newBytes - zvuint32(headerSize)) / zvuint32(elementSize);
    return { size_t(count) * elementSize + headerSize, count };
}

ZvArrayData *ZvArrayData::allocate(size_t objectSize, size_t alignment, size_t capacity,
                                   AllocationOptions options) noexcept
{
    ZV_ASSERT(alignment >= ZV_ALIGNOF(ZvArrayData) && !(alignment & (alignment - 1)));

    if (!(options & RawData) && !capacity)
        return (options & Unsharable) ? unsharableEmpty() : sharedEmpty();

    size_t headerSize = sizeof(ZvArrayData);
    // Padding so that the first element can sit at the requested alignment.
    if (!(options & RawData))
        headerSize += (alignment - ZV_ALIGNOF(ZvArrayData));
    if (headerSize > kMaxBlockBytes)
        return nullptr;

    size_t allocSize;
    if (options & Grow) {
        const CalculateGrowingBlockSizeResult r =
            zvCalculateGrowingBlockSize(capacity, objectSize, headerSize);
        allocSize = r.size;
        capacity = r.elementCount;
    } else {
        allocSize = zvCalculateBlockSize(capacity, objectSize, headerSize);
    }
    if (allocSize == kFailure)
        return nullptr;

    ZvArrayData *header = static_cast<ZvArrayData *>(std::malloc(allocSize));
    if (!header)
        return nullptr;

    header->ref.store((options & Unsharable) ? 0 : 1);
    header->size = 0;
    header->alloc = uint(capacity) & 0x7fffffffu;
    header->capacityReserved = (options & CapacityReserved) ? 1 : 0;
    const zvuintptr start = reinterpret_cast<zvuintptr>(header) + sizeof(ZvArrayData);
    const zvuintptr aligned = (start + alignment - 1) & ~zvuintptr(alignment - 1);
    header->offset = zvptrdiff(aligned - reinterpret_cast<zvuintptr>(header));
    return header;
}

ZvArrayData *ZvArrayData::reallocateUnaligned(ZvArrayData *data, size_t objectSize, size_t capacity,
                                              AllocationOptions options) noexcept
{
    ZV_ASSERT(data);
    ZV_ASSERT(data->isMutable());
    ZV_ASSERT(!data->ref.isShared());

    const size_t headerSize = sizeof(ZvArrayData);
    size_t allocSize;
    if (options & Grow) {
        const CalculateGrowingBlockSizeResult r =
            zvCalculateGrowingBlockSize(capacity, objectSize, headerSize);
        allocSize = r.size;
        capacity = r.elementCount;
    } else {
        allocSize = zvCalculateBlockSize(capacity, objectSize, headerSize);
    }
    if (allocSize == kFailure)
        return nullptr;

    ZvArrayData *header = static_cast<ZvArrayData *>(std::realloc(data, allocSize));
    if (!header)
        return nullptr; // the old block is untouched and still the caller's
    header->alloc = uint(capacity) & 0x7fffffffu;
    header->capacityReserved = (options & CapacityReserved) ? 1 : 0;
    return header;
}

void ZvArrayData::deallocate(ZvArrayData *data, size_t objectSize, size_t alignment) noexcept
{
    ZV_ASSERT(alignment >= ZV_ALIGNOF(ZvArrayData) && !(alignment & (alignment - 1)));
    ZV_UNUSED(objectSize);
    if (data == unsharableEmpty())
        return;
    ZV_ASSERT_X(data == nullptr || !data->ref.isStatic(), "ZvArrayData::deallocate",
                "Static data cannot be deleted");
    std::free(data);
}

void *zvMallocAligned(size_t size, size_t alignment) noexcept
{
    if (alignment <= sizeof(void *)) {
        void *block = std::malloc(size + sizeof(void *));
        if (!block)
            return nullptr;
        void **result = reinterpret_cast<void **>(static_cast<char *>(block) + sizeof(void *));
        result[-1] = block;
        return result;
    }
    void *block = std::malloc(size + alignment);
    if (!block)
        return nullptr;
    const zvuintptr address = (reinterpret_cast<zvuintptr>(block) + alignment) & ~zvuintptr(alignment - 1);
    void **result = reinterpret_cast<void **>(address);
    result[-1] = block;
    return result;
}

void zvFreeAligned(void *ptr) noexcept
{
    if (!ptr)
        return;
    std::free(static_cast<void **>(ptr)[-1]);
}

namespace VelaPrivate {

ZvContainerImplHelper::CutResult ZvContainerImplHelper::mid(int originalLength, int *_position,
                                                           int *_length) noexcept
{
    int &position = *_position;
    int &length = *_length;
    if (position > originalLength)
        return Null;

    if (position < 0) {
        if (length < 0 || zvint64(length) + position >= originalLength)
            return Full;
        if (zvint64(length) + position <= 0)
            return Null;
        length += position;
        position = 0;
    } else if (uint(length) > uint(originalLength - position)) {
        length = originalLength - position;
    }

    if (position == 0 && length == originalLength)
        return Full;

    return length > 0 ? Subset : Empty;
}

} // namespace VelaPrivate
