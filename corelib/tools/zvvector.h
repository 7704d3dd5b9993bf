// ZvVector<T>: an implicitly shared contiguous array of elements on one
// ZvArrayData block. All of its code is generic; relocatable elements move as
// bytes when the block is not shared.
#ifndef ZVVECTOR_H
#define ZVVECTOR_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "zvarraydata.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

// Holds one pointer to a reference-counted block that carries the size, the capacity and the
// elements. Copying normally just takes another reference, and code about to write elements first
// obtains an unshared block through detach or realloc, so the change does not show in other
// owners. The private realloc builds a new block, transfers the elements and drops its reference
// to the old one, which leaves earlier pointers and iterators stale. A vector without storage
// points to a static empty block, not to null, so size and capacity can be read without a test.
template <typename T>
class ZvVector
{
    typedef ZvTypedArrayData<T> Data;

public:
    typedef T value_type;
    typedef T *pointer;
    typedef const T *const_pointer;
    typedef T &reference;
    typedef const T &const_reference;
    typedef zvptrdiff difference_type;
    typedef int size_type;
    typedef T *iterator;
    typedef const T *const_iterator;
    typedef ZvTypedArrayData<T> *DataPtr;

    ZvVector() noexcept : d(Data::sharedNull()) {}
    explicit ZvVector(int size);
    ZvVector(int size, const T &t);
    ZvVector(std::initializer_list<T> args);
    ZvVector(const ZvVector &v);
    // The source is left on the static null block, so it remains a usable empty vector and its
    // destructor has no elements to release.
    ZvVector(ZvVector &&other) noexcept : d(other.d) { other.d = Data::sharedNull(); }
    ~ZvVector()
    {
        // deref() returns false when the last reference has gone, and only then are the elements
        // destroyed.
        if (!d->ref.deref())
            freeData(d);
    }

    ZvVector &operator=(const ZvVector &v)
    {
        // Vectors already on the same block need no work, which also covers self-assignment.
        if (v.d != d) {
            ZvVector tmp(v); // takes the new block before the old one is let go
            swap(tmp);
        }
        return *this;
    }
    ZvVector &operator=(ZvVector &&other) noexcept
    {
        // The old block ends up in moved and is released on return instead of lingering in other.
        // Self-move works too: moved takes the block, this vector becomes null, and the swap puts
        // the block back.
        ZvVector moved(std::move(other));
        swap(moved);
        return *this;
    }
    void swap(ZvVector &other) noexcept { std::swap(d, other.d); }

    bool operator==(const ZvVector &v) const;

    int size() const noexcept { return d->size; }
    int count() const noexcept { return d->size; }
    int length() const noexcept { return d->size; }
    bool isEmpty() const noexcept { return d->size == 0; }
    bool empty() const noexcept { return d->size == 0; }
    int capacity() const noexcept { return int(d->alloc); }

    void resize(int size);
    void reserve(int size);
    void squeeze();
    void clear();
    ZvVector &fill(const T &t, int size = -1);

    void detach();
    bool isDetached() const noexcept { return !d->ref.isShared(); }

    // The non-const overload may copy the whole block, so constData() is the one to use for
    // reading. The pointer goes stale at the next reallocation.
    T *data() { detach(); return d->data(); }
    const T *data() const noexcept { return d->data(); }
    const T *constData() const noexcept { return d->data(); }

    const T &at(int i) const noexcept
    {
        ZV_ASSERT_X(i >= 0 && i < d->size, "ZvVector<T>::at", "index out of range");
        return d->data()[i];
    }
    const T &operator[](int i) const noexcept
    {
        ZV_ASSERT_X(i >= 0 && i < d->size, "ZvVector<T>::operator[]", "index out of range");
        return d->data()[i];
    }
    T &operator[](int i)
    {
        ZV_ASSERT_X(i >= 0 && i < d->size, "ZvVector<T>::operator[]", "index out of range");
        // Goes through data(), so even a read through a non-const vector detaches a shared block.
        return data()[i];
    }

    T &first() { ZV_ASSERT(!isEmpty()); return *begin(); }
    const T &first() const { ZV_ASSERT(!isEmpty()); return *begin(); }
    T &last() { ZV_ASSERT(!isEmpty()); return *(end() - 1); }
    const T &last() const { ZV_ASSERT(!isEmpty()); return *(end() - 1); }

    void append(const T &t);
    void prepend(const T &t) { insert(begin(), t); }
    void insert(int i, const T &t)
    {
        ZV_ASSERT_X(i >= 0 && i <= d->size, "ZvVector<T>::insert", "index out of range");
        insert(begin() + i, t);
    }
    iterator insert(iterator before, const T &t);
    void remove(int i)
    {
        ZV_ASSERT_X(i >= 0 && i < d->size, "ZvVector<T>::remove", "index out of range");
        // Uses the block's own begin() so that nothing detaches yet; erase turns the pointers into
        // offsets before it detaches.
        erase(d->begin() + i, d->begin() + i + 1);
    }
    iterator erase(iterator abegin, iterator aend);
    iterator erase(iterator pos) { return erase(pos, pos + 1); }
    void dropLast();
    void popLast() { dropLast(); }

    int indexOf(const T &t, int from = 0) const;
    bool contains(const T &t) const { return indexOf(t) != -1; }

    ZvVector &operator+=(const ZvVector &l);
    ZvVector &operator+=(const T &t) { append(t); return *this; }
    ZvVector &operator<<(const T &t) { append(t); return *this; }

    void push_back(const T &t) { append(t); }

    // Mutable iteration detaches first, so the iterators may write.
    iterator begin() { detach(); return elements(d); }
    // In a begin()/end() pair the first call detaches and the second finds the block unshared, so
    // both point into one block. Copying the vector between the two calls makes the second one
    // detach again and breaks the pair.
    iterator end() { detach(); return elements(d) + d->size; }
    const_iterator begin() const noexcept { return elements(d); }
    const_iterator end() const noexcept { return elements(d) + d->size; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator constBegin() const noexcept { return begin(); }
    const_iterator constEnd() const noexcept { return end(); }

    // The block behind the vector, for code that inspects its sharing state.
    DataPtr &dataPtr() noexcept { return d; }
    const Data *dataPtr() const noexcept { return d; }

private:
    // The elements of a block, without the header's consistency check: for
    // the paths that run once per element or once per loop. A vector's blocks
    // (allocated ones and the static empty ones alike) keep their elements
    // right behind the header unless T needs a wider alignment, so the usual
    // case needs no load of the offset.
    static T *elements(Data *x) noexcept
    {
        if constexpr (Data::elementAlignment() == alignof(ZvArrayData))
            return reinterpret_cast<T *>(reinterpret_cast<char *>(x) + sizeof(ZvArrayData));
        else
            return reinterpret_cast<T *>(reinterpret_cast<char *>(x) + x->offset);
    }

    void appendSlowly(const T &t);
    void realloc(int aalloc, ZvArrayData::AllocationOptions options = ZvArrayData::Default);
    void freeData(Data *x);
    void defaultConstruct(T *from, T *to);
    void copyConstruct(const T *srcFrom, const T *srcTo, T *dstFrom);
    void destruct(T *from, T *to);
    bool isValidIterator(const_iterator i) const noexcept
    {
        return d->data() <= i && i <= d->data() + d->size;
    }

    Data *d;
};

template <typename T>
void ZvVector<T>::defaultConstruct(T *from, T *to)
{
    while (from != to)
        new (from++) T(); // value-initialised: zero for numbers
}

// The destination must be raw memory: elements are constructed there, not assigned, and the ranges
// must not overlap.
template <typename T>
void ZvVector<T>::copyConstruct(const T *srcFrom, const T *srcTo, T *dstFrom)
{
    if constexpr (ZvTypeInfo<T>::isComplex) {
        while (srcFrom != srcTo)
            new (dstFrom++) T(*srcFrom++);
    } else if (srcTo != srcFrom) {
        std::memcpy(static_cast<void *>(dstFrom), static_cast<const void *>(srcFrom),
                    (srcTo - srcFrom) * sizeof(T));
    }
}

template <typename T>
void ZvVector<T>::destruct(T *from, T *to)
{
    if constexpr (ZvTypeInfo<T>::isComplex) {
        while (from != to)
            (from++)->~T();
    } else {
        ZV_UNUSED(from);
        ZV_UNUSED(to);
    }
}

// For the last owner only, and only while the elements are still alive; a block whose elements
// were moved out as bytes goes straight to Data::deallocate.
template <typename T>
void ZvVector<T>::freeData(Data *x)
{
    destruct(x->begin(), x->end());
    Data::deallocate(x);
}

template <typename T>
ZvVector<T>::ZvVector(int asize)
{
    ZV_ASSERT_X(asize >= 0, "ZvVector::ZvVector", "Size must be greater than or equal to 0.");
    if (asize > 0) {
        d = Data::allocate(asize);
        ZV_CHECK_PTR(d);
        // The size is set first because d->end(), the limit of the construction below, is computed
        // from it.
        d->size = asize;
        defaultConstruct(d->begin(), d->end());
    } else {
        d = Data::sharedNull();
    }
}

template <typename T>
ZvVector<T>::ZvVector(int asize, const T &t)
{
    ZV_ASSERT_X(asize >= 0, "ZvVector::ZvVector", "Size must be greater than or equal to 0.");
    if (asize > 0) {
        d = Data::allocate(asize);
        ZV_CHECK_PTR(d);
        d->size = asize;
        T *i = d->end();
        // Fills from the back, so begin() is the fixed limit and no counter is needed.
        while (i != d->begin())
            new (--i) T(t);
    } else {
        d = Data::sharedNull();
    }
}

template <typename T>
ZvVector<T>::ZvVector(std::initializer_list<T> args)
{
    if (args.size() > 0) {
        d = Data::allocate(args.size());
        ZV_CHECK_PTR(d);
        copyConstruct(args.begin(), args.end(), d->begin());
        d->size = int(args.size());
    } else {
        d = Data::sharedNull();
    }
}

template <typename T>
ZvVector<T>::ZvVector(const ZvVector &v)
{
    // ref() fails for a block marked unsharable, and only then are elements copied.
    if (v.d->ref.ref()) {
        d = v.d;
        return;
    }
    // An unsharable source is duplicated. One without elements or reserved room
    // gives the null vector, like every other way of making an empty vector.
    const int capacity = v.d->capacityReserved ? int(v.d->alloc) : v.d->size;
    if (capacity == 0) {
        d = Data::sharedNull();
        return;
    }
    // Reserved room is copied along with its flag, other spare room is not: 3 elements in a block
    // of 10 give a copy with room for 10 if reserved, and for 3 otherwise.
    d = Data::allocate(capacity, v.d->capacityReserved ? ZvArrayData::CapacityReserved : ZvArrayData::Default);
    ZV_CHECK_PTR(d);
    copyConstruct(v.d->begin(), v.d->end(), d->begin());
    d->size = v.d->size;
}

// Replaces the block by a new one with room for at least aalloc elements, even when the capacity
// stays the same, which is how detach gets a private copy. The size is unchanged, and aalloc must
// not be below it.
template <typename T>
void ZvVector<T>::realloc(int aalloc, ZvArrayData::AllocationOptions options)
{
    ZV_ASSERT(aalloc >= d->size);
    Data *x = d;
    // Read once, before any copying, because the transfer and the release below must agree on
    // whether elements were moved.
    const bool isShared = d->ref.isShared();

    // The new block takes over the capacity-reserved bit. Set through the
    // allocation rather than by a later bit write, which would share a word
    // with `alloc` and stall the next read of the capacity.
    if (d->capacityReserved)
        options |= ZvArrayData::CapacityReserved;
    x = Data::allocate(aalloc, options);
    ZV_CHECK_PTR(x);
    ZV_ASSERT(x->ref.isSharable() || options.testFlag(ZvArrayData::Unsharable));
    ZV_ASSERT(!x->ref.isStatic());
    x->size = d->size;

    T *srcBegin = d->begin();
    T *srcEnd = d->end();
    T *dst = x->begin();
    // Bytes may be taken over only if no other owner still uses the originals. Elements of a
    // shared block, or ones that are not relocatable, are copy-constructed and the originals stay
    // alive.
    const bool moved = ZvTypeInfo<T>::isRelocatable && !isShared;
    if (moved) {
        if (srcEnd != srcBegin)
            std::memcpy(static_cast<void *>(dst), static_cast<const void *>(srcBegin),
                        (srcEnd - srcBegin) * sizeof(T));
    } else {
        copyConstruct(srcBegin, srcEnd, dst);
    }

    ZV_ASSERT(d != x);
    // Other owners may have let go since isShared() was read, so deref() decides afresh who frees
    // the block. In that case moved is false, and the old elements are destroyed along with the
    // memory.
    if (!d->ref.deref()) {
        // Moved elements now belong to the new block: free only the memory.
        if (!moved || !aalloc)
            freeData(d);
        else
            Data::deallocate(d);
    }
    d = x;

    ZV_ASSERT(d->data());
    ZV_ASSERT(uint(d->size) <= d->alloc);
    ZV_ASSERT(d != Data::unsharableEmpty());
    ZV_ASSERT(d != Data::sharedNull());
    ZV_ASSERT(d->alloc >= uint(aalloc));
}

// Copies at the present capacity, not the size, so spare room survives: 3 elements in a shared
// block of 8 move to a private block with room for at least 8.
template <typename T>
void ZvVector<T>::detach()
{
    if (!isDetached()) {
        if (!d->alloc)
            d = Data::unsharableEmpty(); // a static block: nothing to release
        else
            realloc(int(d->alloc));
    }
    ZV_ASSERT(isDetached());
}

template <typename T>
void ZvVector<T>::reserve(int asize)
{
    // A shared block that is already large enough is left shared, so reserve copies nothing in
    // that case and sets no flag.
    if (asize > int(d->alloc))
        realloc(asize);
    // The flag is written only to a block this vector owns alone; the static empty block serves
    // other vectors too and must stay untouched.
    if (isDetached() && d != Data::unsharableEmpty())
        d->capacityReserved = 1;
    ZV_ASSERT(capacity() >= asize);
}

template <typename T>
void ZvVector<T>::resize(int asize)
{
    // Detaches even though the size stays the same, so that after resize the block is unshared
    // whichever path was taken.
    if (asize == d->size) {
        detach();
        return;
    }
    // One realloc serves both needs, growing and unsharing. Grow is requested only when room is
    // lacking; a merely shared block is copied at its present capacity.
    if (asize > int(d->alloc) || !isDetached()) {
        const bool grow = asize > int(d->alloc);
        realloc(grow ? asize : int(d->alloc), grow ? ZvArrayData::Grow : ZvArrayData::Default);
    }
    // Both branches need the old d->size, through d->end(), to find where the live elements stop.
    // The size is therefore updated only afterwards: going from 5 to 3 destroys slots 3 and 4,
    // going from 3 to 5 constructs them.
    if (asize < d->size)
        destruct(d->begin() + asize, d->end());
    else
        defaultConstruct(d->end(), d->begin() + asize);
    d->size = asize;
}

template <typename T>
void ZvVector<T>::squeeze()
{
    if (d->size < int(d->alloc)) {
        // With no elements the vector returns to the static null block, so realloc is never asked
        // for a capacity of zero here.
        if (!d->size) {
            *this = ZvVector();
            return;
        }
        // realloc carries the reserved flag over to the new block, which is why it is cleared
        // after this call.
        realloc(d->size);
    }
    if (d->capacityReserved)
        d->capacityReserved = 0; // only heap blocks ever carry the bit
}

template <typename T>
void ZvVector<T>::clear()
{
    if (!d->size)
        return;
    // The non-const begin() and end() detach first, so other owners keep their elements. The
    // capacity stays for reuse.
    destruct(begin(), end());
    d->size = 0;
}

template <typename T>
ZvVector<T> &ZvVector<T>::fill(const T &from, int asize)
{
    // from may refer to an element of this vector, which resize can destroy or relocate.
    const T copy(from);
    resize(asize < 0 ? d->size : asize);
    if (d->size) {
        T *i = d->end();
        T *b = d->begin();
        // Assigns over live elements, including those resize has just value-initialised, so T
        // needs a default constructor as well as assignment.
        while (i != b)
            *--i = copy;
    }
    return *this;
}

template <typename T>
inline void ZvVector<T>::append(const T &t)
{
    // Fast path: an unshared block with room. The size is read once, unsigned
    // (a plain load that the processor forwards from the previous append's
    // store), and written after the element.
    Data *x = d;
    const uint s = uint(x->size);
    if (ZV_LIKELY(!x->ref.isShared() && s + 1 <= x->alloc)) {
        new (elements(x) + s) T(t);
        x->size = int(s + 1);
    } else {
        appendSlowly(t);
    }
}

// Handles a full block and a shared one. If both apply, the single realloc grows and unshares at
// once.
template <typename T>
void ZvVector<T>::appendSlowly(const T &t)
{
    const bool isTooSmall = uint(d->size + 1) > d->alloc;
    T copy(t); // t may be an element of this vector
    realloc(isTooSmall ? d->size + 1 : int(d->alloc), isTooSmall ? ZvArrayData::Grow : ZvArrayData::Default);
    new (d->end()) T(std::move(copy));
    ++d->size;
}

template <typename T>
typename ZvVector<T>::iterator ZvVector<T>::insert(iterator before, const T &t)
{
    ZV_ASSERT_X(isValidIterator(before), "ZvVector::insert", "The specified iterator argument 'before' is invalid");
    // Kept as an index because realloc invalidates before; the pointer is rebuilt from it
    // afterwards.
    const zvptrdiff offset = before - d->begin();
    const T copy(t); // t may be an element that moves
    if (!isDetached() || d->size >= int(d->alloc))
        realloc(d->size + 1, ZvArrayData::Grow);
    T *b = d->begin() + offset;
    T *e = d->end();
    if constexpr (ZvTypeInfo<T>::isRelocatable) {
        // Opens a one-slot gap by moving bytes. Slot b then counts as raw memory, so the new
        // element is constructed there, not assigned.
        std::memmove(static_cast<void *>(b + 1), static_cast<const void *>(b), (e - b) * sizeof(T));
        new (b) T(copy);
    } else {
        // Elements that know their own address must be moved by their own code.
        if (b == e) {
            new (e) T(copy);
        } else {
            // Only the slot past the end is raw memory and needs construction; the others are
            // assigned from back to front so that none is overwritten before it is read. Inserting
            // x at 1 in a, b, c constructs c in slot 3, assigns b to slot 2 and x to slot 1.
            new (e) T(std::move(*(e - 1)));
            for (T *i = e - 1; i != b; --i)
                *i = std::move(*(i - 1));
            *b = copy;
        }
    }
    ++d->size;
    return d->begin() + offset;
}

// Returns an iterator to the element after the erased range. The capacity does not shrink, and an
// empty range returns at once without detaching.
template <typename T>
typename ZvVector<T>::iterator ZvVector<T>::erase(iterator abegin, iterator aend)
{
    ZV_ASSERT_X(isValidIterator(abegin), "ZvVector::erase", "The specified iterator argument 'abegin' is invalid");
    ZV_ASSERT_X(isValidIterator(aend) && abegin <= aend, "ZvVector::erase",
                "The specified iterator argument 'aend' is invalid");
    const zvptrdiff itemsToErase = aend - abegin;
    if (!itemsToErase)
        return abegin;
    // The offset has to be taken before detach(), which may replace the block that abegin and aend
    // point into.
    const zvptrdiff itemsUntouched = abegin - d->begin();
    if (d->alloc) {
        detach();
        abegin = d->begin() + itemsUntouched;
        aend = abegin + itemsToErase;
        T *e = d->end();
        if constexpr (ZvTypeInfo<T>::isRelocatable) {
            // Relocatable elements: destroy the range, then slide the tail down as bytes, with no
            // destructor for the places it leaves.
            destruct(abegin, aend);
            std::memmove(static_cast<void *>(abegin), static_cast<const void *>(aend), (e - aend) * sizeof(T));
        } else {
            T *to = abegin;
            for (T *from = aend; from != e; ++from, ++to)
                *to = std::move(*from);
            // After the assignments the surplus objects sit at the end. Erasing 2 of 5 elements
            // leaves slots 3 and 4 to destroy, whichever range was erased.
            destruct(to, e);
        }
        d->size -= int(itemsToErase);
    }
    return d->begin() + itemsUntouched;
}

template <typename T>
void ZvVector<T>::dropLast()
{
    ZV_ASSERT(!isEmpty());
    ZV_ASSERT(d->alloc);
    // Must come before the size changes, because another owner still counts the last element as
    // its own.
    if (d->ref.isShared())
        detach();
    --d->size;
    if constexpr (ZvTypeInfo<T>::isComplex)
        (d->data() + d->size)->~T();
}

template <typename T>
int ZvVector<T>::indexOf(const T &t, int from) const
{
    // A negative start counts from the end and is clamped to the front: with 5 elements, -2 starts
    // at index 3 and -9 at index 0. A start at or beyond the size finds nothing.
    if (from < 0)
        from = from + d->size < 0 ? 0 : from + d->size;
    if (from < d->size) {
        const T *b = d->data();
        const T *e = b + d->size;
        for (const T *n = b + from; n != e; ++n) {
            if (*n == t)
                return int(n - b);
        }
    }
    return -1;
}

template <typename T>
bool ZvVector<T>::operator==(const ZvVector &v) const
{
    // Vectors sharing a block are equal without comparing elements, so an element that is unequal
    // to itself, such as a floating-point NaN, goes unnoticed here.
    if (d == v.d)
        return true;
    if (d->size != v.d->size)
        return false;
    const T *vb = v.d->data();
    const T *b = d->data();
    const T *e = b + d->size;
    for (; b != e; ++b, ++vb) {
        if (!(*b == *vb))
            return false;
    }
    return true;
}

template <typename T>
ZvVector<T> &ZvVector<T>::operator+=(const ZvVector &l)
{
    // Assignment lets this vector share l's block, so elements are copied only if that block is
    // unsharable.
    if (d->size == 0) {
        *this = l;
        return *this;
    }
    if (l.d->size == 0)
        return *this; // nothing changes, so nothing detaches
    const uint newSize = uint(d->size + l.d->size);
    const bool isTooSmall = newSize > d->alloc;
    if (!isDetached() || isTooSmall)
        realloc(isTooSmall ? int(newSize) : int(d->alloc), isTooSmall ? ZvArrayData::Grow : ZvArrayData::Default);
    // From the back: when l is this vector, its elements are read before they move.
    T *w = d->begin() + newSize;
    // Read after the realloc, since for v += v the block of l is the new one. Its size is still
    // the old count, so with 3 elements slots 2, 1, 0 are copied to 5, 4, 3.
    const T *i = l.d->data() + l.d->size;
    const T *b = l.d->data();
    while (i != b)
        new (--w) T(*--i);
    d->size = int(newSize);
    return *this;
}

#endif // ZVVECTOR_H
