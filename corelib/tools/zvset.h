// ZvSet<T>: a hash table of keys only, on the same storage as ZvHash (nodes of
// next, hash and key). Iteration follows the table's order, as for ZvHash.
#ifndef ZVSET_H
#define ZVSET_H

#include "zvhash.h"

template <class T>
class ZvSet
{
    typedef ZvHash<T, ZvHashDummyValue> Hash;

public:
    typedef T key_type;
    typedef T value_type;
    typedef zvptrdiff difference_type;
    typedef int size_type;

    // Elements are keys and cannot be changed in place: both iterators read only.
    class const_iterator
    {
        friend class ZvSet;

    public:
        typedef std::forward_iterator_tag iterator_category;
        typedef zvptrdiff difference_type;
        typedef T value_type;
        typedef const T *pointer;
        typedef const T &reference;

        const_iterator() noexcept = default;
        explicit const_iterator(typename Hash::const_iterator it) noexcept : i(it) {}

        const T &operator*() const noexcept { return i.key(); }
        const T *operator->() const noexcept { return &i.key(); }
        bool operator==(const const_iterator &o) const noexcept { return i == o.i; }
        const_iterator &operator++() noexcept
        {
            ++i;
            return *this;
        }
        const_iterator operator++(int) noexcept
        {
            const_iterator r = *this;
            ++i;
            return r;
        }

    private:
        typename Hash::const_iterator i;
    };
    typedef const_iterator iterator;

    ZvSet() noexcept = default;

    bool operator==(const ZvSet &other) const { return m_hash == other.m_hash; }
    void swap(ZvSet &other) noexcept { m_hash.swap(other.m_hash); }

    int size() const noexcept { return m_hash.size(); }
    int count() const noexcept { return m_hash.size(); }
    bool isEmpty() const noexcept { return m_hash.isEmpty(); }
    bool empty() const noexcept { return m_hash.isEmpty(); }
    int capacity() const noexcept { return m_hash.capacity(); }
    void reserve(int size) { m_hash.reserve(size); }
    void squeeze() { m_hash.squeeze(); }
    void detach() { m_hash.detach(); }
    bool isDetached() const noexcept { return m_hash.isDetached(); }
    void clear() { m_hash.clear(); }

    const_iterator insert(const T &value) { return const_iterator(m_hash.insert(value, ZvHashDummyValue())); }
    bool remove(const T &value) { return m_hash.remove(value) != 0; }
    bool contains(const T &value) const { return m_hash.contains(value); }
    const_iterator erase(const_iterator it) { return const_iterator(m_hash.erase(it.i)); }

    const_iterator find(const T &value) const { return const_iterator(m_hash.constFind(value)); }
    const_iterator constFind(const T &value) const { return const_iterator(m_hash.constFind(value)); }

    ZvList<T> values() const { return m_hash.keys(); }

    const_iterator begin() const noexcept { return const_iterator(m_hash.begin()); }
    const_iterator end() const noexcept { return const_iterator(m_hash.end()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator constBegin() const noexcept { return begin(); }
    const_iterator constEnd() const noexcept { return end(); }

    const ZvHashData *dataPtr() const noexcept { return m_hash.dataPtr(); }

private:
    Hash m_hash;
};

template <class T>
class ZvTypeInfo<ZvSet<T>>
{
public:
    enum {
        isPointer = false,
        isIntegral = false,
        isComplex = true,
        isStatic = false,
        isRelocatable = true,
        isLarge = false,
    };
};

#endif // ZVSET_H
