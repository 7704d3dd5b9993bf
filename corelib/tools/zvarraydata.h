// The header in front of every string, byte array and vector block, with the
// allocation, growth and release of such blocks.
#ifndef ZVARRAYDATA_H
#define ZVARRAYDATA_H

#include "global/zvflags.h"
#include "zvrefcount.h"

#include <cstring>

struct ZvArrayData
{
    enum AllocationOption {
        CapacityReserved = 0x1,
        Unsharable = 0x2,
        RawData = 0x4,
        Grow = 0x8,
        Default = 0
    };
    typedef ZvFlags<AllocationOption> AllocationOptions;

    VelaPrivate::RefCount ref;
    int size;
    uint alloc : 31;
    uint capacityReserved : 1;
    zvptrdiff offset; // in bytes from the start of the header

    void *data() noexcept
    {
        ZV_ASSERT(size == 0 || offset < 0 || size_t(offset) >= sizeof(ZvArrayData));
        return reinterpret_cast<char *>(this) + offset;
    }
    const void *data() const noexcept
    {
        ZV_ASSERT(size == 0 || offset < 0 || size_t(offset) >= sizeof(ZvArrayData));
        return reinterpret_cast<const char *>(this) + offset;
    }

    // Blocks whose elements lie outside have alloc 0 and are not mutable.
    bool isMutable() const noexcept { return alloc != 0; }

    // Options that carry a block's properties into its replacement on detach.
    AllocationOptions detachFlags() const noexcept
    {
        AllocationOptions result;
        if (capacityReserved)
            result |= CapacityReserved;
        return result;
    }
    AllocationOptions cloneFlags() const noexcept
    {
        AllocationOptions result;
        if (capacityReserved)
            result |= CapacityReserved;
        if (!ref.isSharable())
            result |= Unsharable;
        return result;
    }

    [[nodiscard]] static ZvArrayData *allocate(size_t objectSize, size_t alignment, size_t capacity,
                                               AllocationOptions options = Default) noexcept;
    [[nodiscard]] static ZvArrayData *reallocateUnaligned(ZvArrayData *data, size_t objectSize,
                                                          size_t capacity,
                                                          AllocationOptions options = Default) noexcept;
    static void deallocate(ZvArrayData *data, size_t objectSize, size_t alignment) noexcept;

    static const ZvArrayData shared_null[2];
    static ZvArrayData *sharedNull() noexcept { return const_cast<ZvArrayData *>(shared_null); }
    static ZvArrayData *sharedEmpty() noexcept;
    static ZvArrayData *unsharableEmpty() noexcept;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvArrayData::AllocationOption)

// Sizes of a block of elementCount elements behind a header; failure is all ones.
size_t zvCalculateBlockSize(size_t elementCount, size_t elementSize, size_t headerSize) noexcept;
struct CalculateGrowingBlockSizeResult
{
    size_t size;
    size_t elementCount;
};
CalculateGrowingBlockSizeResult zvCalculateGrowingBlockSize(size_t elementCount, size_t elementSize,
                                                            size_t headerSize) noexcept;

// Typed view of a block, for the containers.
template <class T>
struct ZvTypedArrayData : ZvArrayData
{
    static constexpr size_t elementAlignment()
    {
        return alignof(T) > alignof(ZvArrayData) ? alignof(T) : alignof(ZvArrayData);
    }
    T *data() noexcept { return static_cast<T *>(ZvArrayData::data()); }
    const T *data() const noexcept { return static_cast<const T *>(ZvArrayData::data()); }
    T *begin() noexcept { return data(); }
    T *end() noexcept { return data() + size; }

    [[nodiscard]] static ZvTypedArrayData *allocate(size_t capacity, AllocationOptions options = Default) noexcept
    {
        return static_cast<ZvTypedArrayData *>(
            ZvArrayData::allocate(sizeof(T), elementAlignment(), capacity, options));
    }
    [[nodiscard]] static ZvTypedArrayData *reallocateUnaligned(ZvTypedArrayData *data, size_t capacity,
                                                               AllocationOptions options = Default) noexcept
    {
        static_assert(alignof(T) <= alignof(ZvArrayData), "unaligned reallocation needs pointer alignment");
        return static_cast<ZvTypedArrayData *>(
            ZvArrayData::reallocateUnaligned(data, sizeof(T), capacity, options));
    }
    static void deallocate(ZvArrayData *data) noexcept
    {
        ZvArrayData::deallocate(data, sizeof(T), elementAlignment());
    }
    static ZvTypedArrayData *sharedNull() noexcept { return static_cast<ZvTypedArrayData *>(ZvArrayData::sharedNull()); }
    static ZvTypedArrayData *sharedEmpty() noexcept { return static_cast<ZvTypedArrayData *>(ZvArrayData::sharedEmpty()); }
    static ZvTypedArrayData *unsharableEmpty() noexcept
    {
        return static_cast<ZvTypedArrayData *>(ZvArrayData::unsharableEmpty());
    }
};

// A static literal block: header followed by N elements and a zero element.
template <class T, size_t N>
struct ZvStaticArrayData
{
    ZvArrayData header;
    T data[N + 1];
};

#define ZV_STATIC_ARRAY_DATA_HEADER_INITIALIZER(size) \
    { ZV_REFCOUNT_INITIALIZE_STATIC, size, 0, 0, sizeof(ZvArrayData) }

// Aligned heap memory for hash and map nodes.
void *zvMallocAligned(size_t size, size_t alignment) noexcept;
void zvFreeAligned(void *ptr) noexcept;

namespace VelaPrivate {
struct ZvContainerImplHelper
{
    enum CutResult { Null, Empty, Full, Subset };
    // Clamps a position and a length (negative: to the end) into [0, originalLength].
    static CutResult mid(int originalLength, int *position, int *length) noexcept;
};
} // namespace VelaPrivate

#endif // ZVARRAYDATA_H
