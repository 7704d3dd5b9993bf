#include "zvarraydata.h"
#include "zvsmallblocks_p.h"

#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#  define ZV_SMALL_BLOCK_CACHE 1
#  include <malloc.h>
#endif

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

// ---- the small-block cache ----

namespace {

using namespace VelaPrivate;

// Requests of up to 8 bytes share the first class.
inline int classOfSize(size_t size) noexcept
{
    if (size > size_t(SmallBlockLargest))
        return 0;
    return int((size < 9 ? 9 : size) + 7) >> 4;
}

inline size_t classBytes(int sizeClass) noexcept
{
    return size_t(16 * sizeClass + 8);
}

// The caps by class, looked up rather than divided out on every free.
struct CapTable
{
    unsigned short cap[SmallBlockClasses + 1];
};

constexpr CapTable makeCapTable() noexcept
{
    CapTable t {};
    for (int c = 1; c <= SmallBlockClasses; ++c)
        t.cap[c] = static_cast<unsigned short>(zvSmallBlockCap(c));
    return t;
}

constexpr CapTable capTable = makeCapTable();

#ifdef ZV_SMALL_BLOCK_CACHE

struct FreeBlock
{
    FreeBlock *next;
};

enum CacheState : unsigned char { Fresh, Armed, Released };

// Plain data, so that reaching it costs no initialisation check; the
// Releaser below is armed on the first push.
struct BlockLists
{
    FreeBlock *head[SmallBlockClasses + 1];
    unsigned short count[SmallBlockClasses + 1];
    CacheState state;
};

constinit thread_local BlockLists blockLists = {};

void releaseLists(BlockLists &lists) noexcept
{
    for (int c = 1; c <= SmallBlockClasses; ++c) {
        FreeBlock *b = lists.head[c];
        while (b) {
            FreeBlock *next = b->next;
            std::free(b);
            b = next;
        }
        lists.head[c] = nullptr;
        lists.count[c] = 0;
    }
}

// Gives the thread's blocks back when the thread ends; frees that come after
// it (later thread-local destructors) go straight to free.
struct Releaser
{
    bool armed = false;
    ~Releaser()
    {
        BlockLists &lists = blockLists;
        releaseLists(lists);
        lists.state = Released;
    }
};

thread_local Releaser releaser;

inline void pushBlock(BlockLists &lists, int sizeClass, void *block) noexcept
{
    FreeBlock *b = static_cast<FreeBlock *>(block);
    b->next = lists.head[sizeClass];
    lists.head[sizeClass] = b;
    ++lists.count[sizeClass];
}

// The full class size, so that the block can serve the whole class once it
// is back.
__attribute__((noinline)) void *allocateMiss(int sizeClass) noexcept
{
    return std::malloc(classBytes(sizeClass));
}

__attribute__((noinline)) void cacheOrFree(void *block) noexcept
{
    if (!block)
        return;
    BlockLists &lists = blockLists;
    if (lists.state != Released) {
        // The largest class the block can hold, whoever made it.
        const size_t usable = malloc_usable_size(block);
        if (usable >= classBytes(1) && usable < classBytes(SmallBlockClasses + 1)) {
            const int c = int((usable - 8) >> 4);
            if (lists.count[c] < capTable.cap[c]) {
                if (lists.state == Fresh) {
                    releaser.armed = true;
                    lists.state = Armed;
                }
                pushBlock(lists, c, block);
                return;
            }
        }
    }
    std::free(block);
}

#endif // ZV_SMALL_BLOCK_CACHE

inline void *smallAllocate(size_t size) noexcept
{
#ifdef ZV_SMALL_BLOCK_CACHE
    const int c = classOfSize(size);
    if (c) {
        BlockLists &lists = blockLists;
        if (FreeBlock *b = lists.head[c]) {
            lists.head[c] = b->next;
            --lists.count[c];
            return b;
        }
        return allocateMiss(c);
    }
#endif
    return std::malloc(size);
}

inline void smallFree(void *block) noexcept
{
#ifdef ZV_SMALL_BLOCK_CACHE
    cacheOrFree(block);
#else
    std::free(block);
#endif
}

inline void smallFreeSized(void *block, size_t size) noexcept
{
#ifdef ZV_SMALL_BLOCK_CACHE
    // smallAllocate gave at least the full class size for this size.
    const int c = classOfSize(size);
    BlockLists &lists = blockLists;
    if (c && lists.state == Armed) {
        if (lists.count[c] < capTable.cap[c] && block) {
            pushBlock(lists, c, block);
            return;
        }
    } else if (c && lists.state == Fresh) {
        cacheOrFree(block); // arms the lists
        return;
    }
#else
    ZV_UNUSED(size);
#endif
    std::free(block);
}

} // namespace

void *zvSmallBlockAllocate(size_t size) noexcept
{
    return smallAllocate(size);
}

void zvSmallBlockFree(void *block) noexcept
{
    smallFree(block);
}

void zvSmallBlockFreeSized(void *block, size_t size) noexcept
{
    smallFreeSized(block, size);
}

namespace VelaPrivate {

bool zvSmallBlockCacheEnabled() noexcept
{
#ifdef ZV_SMALL_BLOCK_CACHE
    return true;
#else
    return false;
#endif
}

int zvSmallBlockClassOfSize(size_t size) noexcept
{
    return zvSmallBlockCacheEnabled() ? classOfSize(size) : 0;
}

int zvSmallBlockCachedCount(int sizeClass) noexcept
{
#ifdef ZV_SMALL_BLOCK_CACHE
    if (sizeClass >= 1 && sizeClass <= SmallBlockClasses)
        return blockLists.count[sizeClass];
#endif
    ZV_UNUSED(sizeClass);
    return 0;
}

void zvSmallBlockRelease() noexcept
{
#ifdef ZV_SMALL_BLOCK_CACHE
    releaseLists(blockLists);
#endif
}

} // namespace VelaPrivate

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

namespace {

ZvArrayData *allocateGeneral(size_t objectSize, size_t alignment, size_t capacity,
                             ZvArrayData::AllocationOptions options) noexcept;

} // namespace

ZvArrayData *ZvArrayData::allocate(size_t objectSize, size_t alignment, size_t capacity,
                                   AllocationOptions options) noexcept
{
    // The common request, an exact block of pointer-aligned elements, with
    // sizes far from any overflow.
    if (ZV_LIKELY(!options && alignment == ZV_ALIGNOF(ZvArrayData) && capacity - 1 < 4096 && objectSize <= 4096)) {
        ZvArrayData *header = static_cast<ZvArrayData *>(smallAllocate(sizeof(ZvArrayData) + capacity * objectSize));
        if (!header)
            return nullptr;
        header->ref.store(1);
        header->size = 0;
        header->alloc = uint(capacity);
        header->capacityReserved = 0;
        header->offset = kHeaderSize;
        return header;
    }
    return allocateGeneral(objectSize, alignment, capacity, options);
}

namespace {

__attribute__((noinline)) ZvArrayData *allocateGeneral(size_t objectSize, size_t alignment, size_t capacity,
                                                       ZvArrayData::AllocationOptions options) noexcept
{
    using enum ZvArrayData::AllocationOption;
    ZV_ASSERT(alignment >= ZV_ALIGNOF(ZvArrayData) && !(alignment & (alignment - 1)));

    if (!(options & RawData) && !capacity)
        return (options & Unsharable) ? ZvArrayData::unsharableEmpty() : ZvArrayData::sharedEmpty();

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

    ZvArrayData *header = static_cast<ZvArrayData *>(smallAllocate(allocSize));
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

} // namespace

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

    // A small block keeps the full size of its class, as a fresh one has it:
    // deallocate() finds the class from the capacity.
#ifdef ZV_SMALL_BLOCK_CACHE
    if (const int c = classOfSize(allocSize))
        allocSize = classBytes(c);
#endif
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
    if (data == staticHeaders.unsharableEmpty)
        return;
    ZV_ASSERT_X(data == nullptr || !data->ref.isStatic(), "ZvArrayData::deallocate",
                "Static data cannot be deleted");
    if (!data)
        return;
    // Every block was made (or reallocated) with at least the full class size
    // of its header and capacity, the header's padding aside; a byte array
    // that took over a string's block counts the same bytes.
    smallFreeSized(data, sizeof(ZvArrayData) + size_t(data->alloc) * objectSize);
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
