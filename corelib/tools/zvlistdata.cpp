/*
 * Manages the block of pointer-size slots behind a list, with free room that may lie before begin
 * or after end. Inserting and removing shift whichever end suits, so an element's address can
 * change with each such call. Slots are moved as raw words and handed out unfilled, for the caller
 * to put the element in. The detach calls swap in a new block and return the old one, while the
 * other modifying calls need a block that is not shared.
 */
#include "zvlist.h"

#include <cstdlib>
#include <cstring>

// The static block behind every default-constructed list. Read-only: the
// lists never write to a block whose count is -1.
const ZvListData::Data ZvListData::shared_null = { ZV_REFCOUNT_INITIALIZE_STATIC, 0, 0, 0, { nullptr } };

namespace {

constexpr size_t kSlotSize = sizeof(void *);

size_t exactBlockSize(int slots)
{
    return zvCalculateBlockSize(size_t(slots), kSlotSize, ZvListData::DataHeaderSize);
}

CalculateGrowingBlockSizeResult growingBlockSize(int slots)
{
    return zvCalculateGrowingBlockSize(size_t(slots), kSlotSize, ZvListData::DataHeaderSize);
}

void moveSlots(void **to, void **from, int count)
{
    if (count > 0)
        std::memmove(static_cast<void *>(to), static_cast<const void *>(from), size_t(count) * kSlotSize);
}

} // namespace

// Leaves d on a new block with room for num slots at *idx; the caller copies
// the elements over and releases the returned old block.
ZvListData::Data *ZvListData::detach_grow(int *idx, int num)
{
    Data *x = d;
    const int l = x->end - x->begin;
    const int nl = l + num;
    const CalculateGrowingBlockSizeResult blockInfo = growingBlockSize(nl);
    Data *t = static_cast<Data *>(std::malloc(blockInfo.size));
    ZV_CHECK_PTR(t);
    t->ref.store(1);
    t->alloc = int(blockInfo.elementCount);

    // An insertion in the first half looks like a prepend: centre the data so
    // that both ends have room. Otherwise it looks like an append.
    int bg;
    // An index outside the list is clamped and written back through idx, so the caller copies
    // around the corrected position.
    if (*idx < 0) {
        *idx = 0;
        bg = (t->alloc - nl) >> 1;
    } else if (*idx > l) {
        *idx = l;
        bg = 0;
    } else if (*idx < (l >> 1)) {
        // With 5 elements, one more at index 1 and an alloc of 10, begin is (10 - 6) / 2 = 2 and
        // end is 8.
        bg = (t->alloc - nl) >> 1;
    } else {
        bg = 0;
    }
    t->begin = bg;
    t->end = bg + nl;
    d = t;
    return x;
}

// Keeps begin and end at their old offsets, so alloc must be at least the old end, or 0 for an
// empty block. The old block's count is left as it is.
ZvListData::Data *ZvListData::detach(int alloc)
{
    Data *x = d;
    Data *t = static_cast<Data *>(std::malloc(exactBlockSize(alloc)));
    ZV_CHECK_PTR(t);
    t->ref.store(1);
    t->alloc = alloc;
    if (!alloc) {
        t->begin = 0;
        t->end = 0;
    } else {
        t->begin = x->begin;
        t->end = x->end;
    }
    d = t;
    return x;
}

// The block may move, which leaves earlier slot pointers dangling. Unless alloc is 0 it must not
// be below end, as the offsets stay unchanged.
void ZvListData::realloc(int alloc)
{
    ZV_ASSERT(!d->ref.isShared());
    Data *x = static_cast<Data *>(std::realloc(d, exactBlockSize(alloc)));
    ZV_CHECK_PTR(x);
    d = x;
    d->alloc = alloc;
    if (!alloc)
        d->begin = d->end = 0;
}

void ZvListData::realloc_grow(int growth)
{
    ZV_ASSERT(!d->ref.isShared());
    const CalculateGrowingBlockSizeResult r = growingBlockSize(d->alloc + growth);
    Data *x = static_cast<Data *>(std::realloc(d, r.size));
    ZV_CHECK_PTR(x);
    d = x;
    d->alloc = int(r.elementCount);
}

void ZvListData::dispose(Data *d)
{
    ZV_ASSERT(!d->ref.isShared());
    std::free(d);
}

void **ZvListData::append(int n)
{
    ZV_ASSERT(!d->ref.isShared());
    int e = d->end;
    if (e + n > d->alloc) {
        const int b = d->begin;
        // With alloc 12, begin 10, end 12 and n 1, 10 - 1 >= 8 holds: the 2 elements slide to slot
        // 0 and end becomes 3.
        if (b - n >= 2 * d->alloc / 3) {
            // Most of the block lies free in front (a queue): reuse that room.
            e -= b;
            moveSlots(d->array, d->array + b, e);
            d->begin = 0;
        } else {
            realloc_grow(n);
        }
    }
    d->end = e + n;
    return d->array + e;
}

void **ZvListData::append()
{
    return append(1);
}

void **ZvListData::append(const ZvListData &other)
{
    // Only makes the room; nothing is copied from other.
    return append(other.d->end - other.d->begin);
}

void **ZvListData::prepend()
{
    ZV_ASSERT(!d->ref.isShared());
    if (d->begin == 0) {
        if (d->end >= d->alloc / 3)
            realloc_grow(1);
        // A sparse block keeps as much room behind the data as the data takes: alloc 12 and end 3
        // give begin 6 and end 9, and slot 5 is returned. A fuller block puts all its room in
        // front.
        if (d->end < d->alloc / 3)
            d->begin = d->alloc - 2 * d->end;
        else
            d->begin = d->alloc - d->end;
        moveSlots(d->array + d->begin, d->array, d->end);
        d->end += d->begin;
    }
    return d->array + --d->begin;
}

void **ZvListData::insert(int i)
{
    ZV_ASSERT(!d->ref.isShared());
    if (i <= 0)
        return prepend();
    const int size = d->end - d->begin;
    if (i >= size)
        return append(1);

    // Move the shorter side, unless that side has no room.
    bool leftward = false;
    if (d->begin == 0) {
        if (d->end == d->alloc)
            realloc_grow(1);
    } else {
        // begin is above 0 here, so the left side has room; a full right side forces that way.
        leftward = d->end == d->alloc || i < size - i;
    }

    if (leftward) {
        --d->begin;
        moveSlots(d->array + d->begin, d->array + d->begin + 1, i);
    } else {
        moveSlots(d->array + d->begin + i + 1, d->array + d->begin + i, size - i);
        ++d->end;
    }
    return d->array + d->begin + i;
}

void ZvListData::remove(int i)
{
    ZV_ASSERT(!d->ref.isShared());
    const int j = d->begin + i;
    // Closes the gap from the shorter side: with 5 elements, removing index 1 moves one slot up
    // and raises begin.
    if (i < d->end - j) {
        moveSlots(d->array + d->begin + 1, d->array + d->begin, i);
        ++d->begin;
    } else {
        moveSlots(d->array + j, d->array + j + 1, d->end - j - 1);
        --d->end;
    }
}

void ZvListData::remove(int i, int n)
{
    ZV_ASSERT(!d->ref.isShared());
    const int j = d->begin + i;
    const int middle = j + n / 2;
    if (middle - d->begin < d->end - middle) {
        moveSlots(d->array + d->begin + n, d->array + d->begin, i);
        d->begin += n;
    } else {
        moveSlots(d->array + j, d->array + j + n, d->end - j - n);
        d->end -= n;
    }
}

void ZvListData::move(int from, int to)
{
    ZV_ASSERT(!d->ref.isShared());
    if (from == to)
        return;
    void **array = d->array + d->begin;
    void *moved = array[from];
    if (from < to)
        moveSlots(array + from, array + from + 1, to - from);
    else
        moveSlots(array + to + 1, array + to, from - to);
    array[to] = moved;
}

void **ZvListData::erase(void **slot)
{
    ZV_ASSERT(!d->ref.isShared());
    const int i = int(slot - (d->array + d->begin));
    remove(i);
    // remove may have raised begin, so the address is worked out afresh. It is the slot after the
    // erased element, or the end.
    return d->array + d->begin + i;
}
