// ZvVarLengthArray<T, Prealloc>: a scratch array with room for Prealloc
// elements inside the object and heap storage beyond that. Never shared; meant
// for short-lived buffers on the stack.
#ifndef ZVVARLENGTHARRAY_H
#define ZVVARLENGTHARRAY_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// Keeps its elements in one contiguous run addressed by ptr, which points either at the member
// buffer or at a malloc block. After construction, storage changes only in the private realloc:
// resizing, reserving, squeezing and an append that finds no room go through it, while erase
// closes gaps in place. Both realloc and the destructor recognise heap storage by comparing ptr
// with the inline buffer, whose address must not reach free. Element lifetimes are run by hand
// with placement new and explicit destructor calls, selected at compile time through ZvTypeInfo.
template <class T, int Prealloc = 256>
class ZvVarLengthArray
{
    static_assert(Prealloc > 0, "ZvVarLengthArray needs an inline buffer");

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

    explicit ZvVarLengthArray(int size = 0);
    // Starts as a valid empty inline array because append reads a, s and ptr. A source longer than
    // Prealloc gets a heap block of exactly other.size() elements, whatever spare room other had.
    ZvVarLengthArray(const ZvVarLengthArray &other) : a(Prealloc), s(0), ptr(inlineBuffer())
    {
        append(other.constData(), other.size());
    }
    ~ZvVarLengthArray();

    ZvVarLengthArray &operator=(const ZvVarLengthArray &other)
    {
        // Without this test, self-assignment would destroy the elements in clear() before copying
        // them.
        if (this != &other) {
            clear();
            append(other.constData(), other.size());
        }
        return *this;
    }

    int size() const noexcept { return s; }
    int count() const noexcept { return s; }
    int length() const noexcept { return s; }
    int capacity() const noexcept { return a; }
    bool isEmpty() const noexcept { return s == 0; }
    bool empty() const noexcept { return s == 0; }

    // Passing the current capacity when size fits keeps the storage, so clear() and shrinking do
    // not free a heap block. Growth past the capacity allocates exactly size, without the doubling
    // that append uses.
    void resize(int size) { realloc(size, size > a ? size : a); }
    void reserve(int size)
    {
        if (a < size)
            realloc(s, size);
    }
    // Releases unused room; elements that fit go back into the inline buffer.
    void squeeze() { realloc(s, s); }
    void clear() { resize(0); }

    const T &at(int idx) const noexcept
    {
        ZV_ASSERT(idx >= 0 && idx < s);
        return ptr[idx];
    }
    T &operator[](int idx) noexcept
    {
        ZV_ASSERT(idx >= 0 && idx < s);
        return ptr[idx];
    }
    const T &operator[](int idx) const noexcept
    {
        ZV_ASSERT(idx >= 0 && idx < s);
        return ptr[idx];
    }
    T &last() noexcept { ZV_ASSERT(!isEmpty()); return ptr[s - 1]; }
    const T &last() const noexcept { ZV_ASSERT(!isEmpty()); return ptr[s - 1]; }

    void append(const T &t);
    void append(const T *buf, int count);
    void push_back(const T &t) { append(t); }
    ZvVarLengthArray &operator<<(const T &t) { append(t); return *this; }

    iterator erase(const_iterator abegin, const_iterator aend);

    T *data() noexcept { return ptr; }
    const T *data() const noexcept { return ptr; }
    const T *constData() const noexcept { return ptr; }

    iterator begin() noexcept { return ptr; }
    iterator end() noexcept { return ptr + s; }
    const_iterator begin() const noexcept { return ptr; }
    const_iterator end() const noexcept { return ptr + s; }
    const_iterator cbegin() const noexcept { return ptr; }
    const_iterator cend() const noexcept { return ptr + s; }
    const_iterator constBegin() const noexcept { return ptr; }
    const_iterator constEnd() const noexcept { return ptr + s; }

private:
    void realloc(int asize, int aalloc);
    T *inlineBuffer() noexcept { return reinterpret_cast<T *>(array); }
    bool isValidIterator(const const_iterator &i) const noexcept { return ptr <= i && i <= ptr + s; }

    int a; // capacity: Prealloc while the inline buffer is in use
    int s; // number of elements
    T *ptr;
    // Raw bytes aligned for T, so no element exists here until placement new makes one.
    alignas(T) char array[Prealloc * sizeof(T)];
};

template <class T, int Prealloc>
ZvVarLengthArray<T, Prealloc>::ZvVarLengthArray(int asize) : s(asize)
{
    ZV_ASSERT_X(s >= 0, "ZvVarLengthArray::ZvVarLengthArray()", "Size must be greater than or equal to 0.");
    if (s > Prealloc) {
        ptr = static_cast<T *>(std::malloc(size_t(s) * sizeof(T)));
        ZV_CHECK_PTR(ptr);
        a = s;
    } else {
        ptr = inlineBuffer();
        a = Prealloc;
    }
    // Elements that are not complex stay uninitialised, both here and when resize grows the array;
    // callers must write them before reading.
    if constexpr (ZvTypeInfo<T>::isComplex) {
        for (T *i = ptr + s; i != ptr;)
            new (--i) T;
    }
}

template <class T, int Prealloc>
ZvVarLengthArray<T, Prealloc>::~ZvVarLengthArray()
{
    if constexpr (ZvTypeInfo<T>::isComplex) {
        for (T *i = ptr + s; i != ptr;)
            (--i)->~T();
    }
    if (ptr != inlineBuffer())
        std::free(ptr);
}

// Leaves asize live elements in storage for at least aalloc. The first min(old size, asize)
// elements change place if the storage does, surplus ones are destroyed, and missing ones are
// constructed. Going from 5 elements to 3 gives copySize 3 and destroys elements 4 and 3 in that
// order.
template <class T, int Prealloc>
void ZvVarLengthArray<T, Prealloc>::realloc(int asize, int aalloc)
{
    ZV_ASSERT(aalloc >= asize);
    T *oldPtr = ptr;
    int osize = s;
    const int copySize = asize < osize ? asize : osize;

    if (aalloc != a) {
        if (aalloc > Prealloc) {
            T *newPtr = static_cast<T *>(std::malloc(size_t(aalloc) * sizeof(T)));
            ZV_CHECK_PTR(newPtr);
            ptr = newPtr;
            a = aalloc;
        } else {
            // Each request up to Prealloc ends here with a set to Prealloc, not aalloc. With
            // Prealloc 4, squeezing 3 elements out of a heap block of 8 brings them back inline
            // with capacity 4; if they were inline already, ptr does not change and nothing is
            // copied.
            ptr = inlineBuffer();
            a = Prealloc;
        }
        if (ptr != oldPtr) {
            // After the byte copy the new place owns the elements, so the old ones get no
            // destructor call; a second one would release their resources twice.
            if constexpr (ZvTypeInfo<T>::isRelocatable) {
                if (copySize)
                    std::memcpy(static_cast<void *>(ptr), static_cast<const void *>(oldPtr),
                                size_t(copySize) * sizeof(T));
            } else {
                // Elements that know their own address must be moved by their own code.
                for (int i = 0; i < copySize; ++i) {
                    new (ptr + i) T(std::move(oldPtr[i]));
                    oldPtr[i].~T();
                }
            }
        }
    }
    s = copySize;

    // Surplus old elements, still at their old place.
    if constexpr (ZvTypeInfo<T>::isComplex) {
        while (osize > asize)
            (oldPtr + (--osize))->~T();
    }

    // Freed only now because the surplus destructors above may still have worked inside the old
    // block.
    if (oldPtr != inlineBuffer() && oldPtr != ptr)
        std::free(oldPtr);

    if constexpr (ZvTypeInfo<T>::isComplex) {
        while (s < asize)
            new (ptr + (s++)) T;
    } else {
        s = asize;
    }
}

template <class T, int Prealloc>
inline void ZvVarLengthArray<T, Prealloc>::append(const T &t)
{
    // The capacity is at least Prealloc, hence at least 1, so doubling always adds room: with
    // Prealloc 4, the fifth append allocates 8.
    if (s == a) {
        T copy(t); // t may be an element of this array
        realloc(s, s << 1);
        new (ptr + s) T(std::move(copy));
    } else {
        new (ptr + s) T(t);
    }
    ++s;
}

template <class T, int Prealloc>
void ZvVarLengthArray<T, Prealloc>::append(const T *abuf, int increment)
{
    if (increment <= 0)
        return;
    const int asize = s + increment;
    if (asize > a) {
        // abuf may point into this array, whose storage is about to move.
        const bool inside = abuf >= ptr && abuf < ptr + s;
        const zvptrdiff offset = abuf - ptr;
        // Takes the larger of double the size and the exact need: 4 elements plus 10 gives 14,
        // while 4 plus 1 gives 8.
        realloc(s, s * 2 > asize ? s * 2 : asize);
        if (inside)
            abuf = ptr + offset;
    }
    if constexpr (ZvTypeInfo<T>::isComplex) {
        // s advances with each construction, so if a copy constructor throws, the destructor still
        // covers exactly the elements that exist.
        while (s < asize)
            new (ptr + (s++)) T(*abuf++);
    } else {
        std::memcpy(static_cast<void *>(ptr + s), static_cast<const void *>(abuf), size_t(increment) * sizeof(T));
        s = asize;
    }
}

template <class T, int Prealloc>
typename ZvVarLengthArray<T, Prealloc>::iterator ZvVarLengthArray<T, Prealloc>::erase(const_iterator abegin,
                                                                                      const_iterator aend)
{
    ZV_ASSERT_X(isValidIterator(abegin), "ZvVarLengthArray::insert",
                "The specified const_iterator argument 'abegin' is invalid");
    ZV_ASSERT_X(isValidIterator(aend), "ZvVarLengthArray::insert",
                "The specified const_iterator argument 'aend' is invalid");
    const int f = int(abegin - ptr);
    const int l = int(aend - ptr);
    const int n = l - f;
    if (n == 0)
        return ptr + f;
    ZV_ASSERT(n > 0);

    if constexpr (ZvTypeInfo<T>::isRelocatable) {
        // The erased elements die first, since the memmove overwrites their bytes without running
        // any code of T.
        if constexpr (ZvTypeInfo<T>::isComplex) {
            for (T *i = ptr + f; i != ptr + l; ++i)
                i->~T();
        }
        std::memmove(static_cast<void *>(ptr + f), static_cast<const void *>(ptr + l), size_t(s - l) * sizeof(T));
    } else {
        // Assigns the tail down over the gap and then destroys the leftover slots at the end.
        // Erasing index 1 of a, b, c, d assigns c and d to slots 1 and 2, then destroys slot 3.
        T *to = ptr + f;
        for (T *from = ptr + l; from != ptr + s; ++from, ++to)
            *to = std::move(*from);
        for (T *i = ptr + s; i != to;)
            (--i)->~T();
    }
    s -= n;
    return ptr + f;
}

#endif // ZVVARLENGTHARRAY_H
