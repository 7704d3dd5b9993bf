// A per-thread cache of small heap blocks for the blocks that come and go most
// often: short strings and byte arrays, hash and map nodes. Taking a cached
// block or giving one back is a pointer pop or push; everything else goes to
// malloc and free.
//
// Every block is an ordinary malloc block, so realloc and free stay valid on
// it, and any malloc block may be handed to zvSmallBlockFree: the size class
// comes from the block's usable size, never from what the caller asked for.
// The cache is off under AddressSanitizer, so that use after free is still
// caught, and off outside glibc.
#ifndef ZVSMALLBLOCKS_P_H
#define ZVSMALLBLOCKS_P_H

#include <cstddef>

// Like malloc(size): at least size bytes, null when the heap is exhausted.
[[nodiscard]] void *zvSmallBlockAllocate(size_t size) noexcept;
// Like free(block); null is accepted.
void zvSmallBlockFree(void *block) noexcept;
// The same for a block that zvSmallBlockAllocate(size) made: the class comes
// from the size, without asking malloc.
void zvSmallBlockFreeSized(void *block, size_t size) noexcept;

namespace VelaPrivate {

// The classes: class c (1 to SmallBlockClasses) holds blocks of at least
// 16 * c + 8 bytes, which is what malloc hands out for those requests.
enum {
    SmallBlockClasses = 16,
    SmallBlockLargest = 16 * SmallBlockClasses + 8,
    // Bytes each class may hold per thread: enough for a container of a
    // thousand small nodes to come and go without malloc.
    SmallBlockClassBudget = 32 * 1024
};

// How many blocks class c holds at most per thread.
constexpr int zvSmallBlockCap(int sizeClass) noexcept
{
    return SmallBlockClassBudget / (16 * sizeClass + 8);
}

// Whether this build caches at all.
bool zvSmallBlockCacheEnabled() noexcept;
// The size class of an allocation of size bytes (0: not cached).
int zvSmallBlockClassOfSize(size_t size) noexcept;
// How many blocks this thread holds in class c.
int zvSmallBlockCachedCount(int sizeClass) noexcept;
// Gives this thread's cached blocks back to malloc (what the end of the
// thread does).
void zvSmallBlockRelease() noexcept;

} // namespace VelaPrivate

#endif // ZVSMALLBLOCKS_P_H
