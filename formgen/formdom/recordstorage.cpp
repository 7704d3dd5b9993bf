#include "recordstorage.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#  define ZV_FORM_POISON_RECORDS 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define ZV_FORM_POISON_RECORDS 1
#  endif
#endif
#ifdef ZV_FORM_POISON_RECORDS
#  include <sanitizer/asan_interface.h>
#  define ZV_FORM_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#  define ZV_FORM_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#  define ZV_FORM_POISON(address, size) ((void)(address), (void)(size))
#  define ZV_FORM_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

// A block's header, followed by its records, each behind the address of the
// block it is in (null for a record in a block of its own).
struct ZvFormRecordBlock
{
    // The records not yet deleted, plus the share the reading holds while it
    // still fills the block, so that the block outlives records deleted during
    // the reading. Not atomic: like the texts it shares, a tree is freed by
    // one thread at a time.
    std::intptr_t live;
};

// Under the heap's mapping threshold and the size whose release makes the heap
// merge its small pieces; the heap's own header fits in the rest.
constexpr std::size_t blockSize = 32 * 1024 - 16;
constexpr std::size_t headerSize = 16;
constexpr std::size_t prefixSize = sizeof(ZvFormRecordBlock *);
// Larger records are left to the heap, as they are few.
constexpr std::size_t largestPlaced = 512;
constexpr std::intptr_t readingShare = std::intptr_t(1) << 40;

static_assert(sizeof(ZvFormRecordBlock) <= headerSize);

constexpr std::size_t roundedSize(std::size_t size)
{
    return (size + prefixSize - 1) & ~(prefixSize - 1);
}

struct ZvFormBlockFilling
{
    int openings = 0;
    ZvFormRecordBlock *block = nullptr;
    char *next = nullptr;
    char *end = nullptr;
    std::intptr_t placed = 0;
};

thread_local ZvFormBlockFilling filling;

void releaseBlock(ZvFormRecordBlock *block, std::intptr_t share)
{
    block->live -= share;
    if (block->live == 0) {
        ZV_FORM_UNPOISON(block, blockSize);
        block->~ZvFormRecordBlock();
        ::operator delete(block);
    }
}

// Hands the block being filled over to its records alone.
void retireBlock()
{
    if (!filling.block)
        return;
    releaseBlock(filling.block, readingShare - filling.placed);
    filling.block = nullptr;
    filling.next = filling.end = nullptr;
    filling.placed = 0;
}

void startBlock()
{
    void *memory = ::operator new(blockSize);
    filling.block = new (memory) ZvFormRecordBlock{ readingShare };
    filling.next = static_cast<char *>(memory) + headerSize;
    filling.end = static_cast<char *>(memory) + blockSize;
    filling.placed = 0;
    ZV_FORM_POISON(filling.next, std::size_t(filling.end - filling.next));
}

void *allocateAlone(std::size_t size)
{
    void *memory = ::operator new(prefixSize + size);
    *static_cast<ZvFormRecordBlock **>(memory) = nullptr;
    return static_cast<char *>(memory) + prefixSize;
}

} // namespace

void *zvFormAllocateRecord(std::size_t size)
{
    const std::size_t rounded = roundedSize(size);
    if (filling.openings == 0 || rounded > largestPlaced)
        return allocateAlone(size);
    const std::size_t needed = prefixSize + rounded;
    if (std::size_t(filling.end - filling.next) < needed) {
        retireBlock();
        startBlock();
    }
    char *place = filling.next;
    filling.next += needed;
    ++filling.placed;
    ZV_FORM_UNPOISON(place, needed);
    *reinterpret_cast<ZvFormRecordBlock **>(place) = filling.block;
    return place + prefixSize;
}

void zvFormFreeRecord(void *record, std::size_t size)
{
    if (!record)
        return;
    char *place = static_cast<char *>(record) - prefixSize;
    ZvFormRecordBlock *block = *reinterpret_cast<ZvFormRecordBlock **>(place);
    if (!block) {
        ::operator delete(place);
        return;
    }
    // A deleted record's bytes are off limits, as freed memory is.
    ZV_FORM_POISON(place, prefixSize + roundedSize(size));
    releaseBlock(block, 1);
}

void zvFormBeginRecordBlocks()
{
    ++filling.openings;
}

void zvFormEndRecordBlocks()
{
    if (--filling.openings == 0)
        retireBlock();
}
