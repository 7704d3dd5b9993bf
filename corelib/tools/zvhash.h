// ZvHash<Key, T>: the unordered associative container of the system, a chained
// hash table with implicit sharing. The table mechanics (node allocation,
// copying, freeing, rehashing, iterator steps) live once in ZvHashData; a key
// type only brings zvHash() and operator==.
//
// Every hash value is computed with the table's seed, which a table takes from
// the process-wide seed when it is first written. That seed is 0 unless a
// program asks otherwise, so iteration order is the same in every run.
#ifndef ZVHASH_H
#define ZVHASH_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "text/zvbytearray.h"
#include "text/zvchar.h"
#include "text/zvstringview.h"
#include "zvlist.h"
#include "zvrefcount.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

class ZvString;

// ---- hash functions: 32-bit values, arithmetic modulo 2^32 ----

constexpr inline uint zvHash(char key, uint seed = 0) noexcept { return uint(key) ^ seed; }
constexpr inline uint zvHash(signed char key, uint seed = 0) noexcept { return uint(key) ^ seed; }
constexpr inline uint zvHash(uchar key, uint seed = 0) noexcept { return uint(key) ^ seed; }
constexpr inline uint zvHash(short key, uint seed = 0) noexcept { return uint(key) ^ seed; }
constexpr inline uint zvHash(ushort key, uint seed = 0) noexcept { return uint(key) ^ seed; }
constexpr inline uint zvHash(char16_t key, uint seed = 0) noexcept { return uint(key) ^ seed; }
constexpr inline uint zvHash(int key, uint seed = 0) noexcept { return uint(key) ^ seed; }
constexpr inline uint zvHash(uint key, uint seed = 0) noexcept { return key ^ seed; }
constexpr inline uint zvHash(ZvChar key, uint seed = 0) noexcept
{
    return uint(static_cast<const ZvChar &>(key).unicode()) ^ seed;
}

// 64-bit keys fold their high half into the low one before the seed.
constexpr inline uint zvHash(unsigned long long key, uint seed = 0) noexcept
{
    return uint((key >> 31) ^ key) ^ seed;
}
constexpr inline uint zvHash(long long key, uint seed = 0) noexcept
{
    return zvHash((unsigned long long)(key), seed);
}
constexpr inline uint zvHash(unsigned long key, uint seed = 0) noexcept
{
    static_assert(sizeof(unsigned long) == 8, "long is 64 bits on the supported platforms");
    return zvHash((unsigned long long)(key), seed);
}
constexpr inline uint zvHash(long key, uint seed = 0) noexcept
{
    return zvHash((unsigned long long)(key), seed);
}

template <typename E>
    requires std::is_enum_v<E>
constexpr inline uint zvHash(E key, uint seed = 0) noexcept
{
    return uint(key) ^ seed;
}

template <typename T>
inline uint zvHash(const T *key, uint seed = 0) noexcept
{
    return zvHash(reinterpret_cast<zvuintptr>(key), seed);
}

// h = seed, then h = 31 * h + unit for every unit in order. Four units per
// round give the same value with a shorter dependency chain.
template <typename Unit, typename ToUint>
inline uint zvHashUnits(const Unit *p, zvsizetype n, uint h, ToUint toUint) noexcept
{
    zvsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        h = h * (31u * 31u * 31u * 31u) + toUint(p[i]) * (31u * 31u * 31u) + toUint(p[i + 1]) * (31u * 31u)
            + toUint(p[i + 2]) * 31u + toUint(p[i + 3]);
    }
    for (; i < n; ++i)
        h = 31u * h + toUint(p[i]);
    return h;
}

// Bytes taken as unsigned values 0-255.
inline uint zvHash(const char *bytes, zvsizetype n, uint seed) noexcept
{
    return zvHashUnits(bytes, n, seed, [](char c) { return uint(uchar(c)); });
}
// UTF-16 code units; the hash of every string type.
inline uint zvHash(const ZvChar *units, zvsizetype n, uint seed) noexcept
{
    return zvHashUnits(units, n, seed, [](ZvChar c) { return uint(c.unicode()); });
}
inline uint zvHash(const ZvByteArray &key, uint seed = 0) noexcept
{
    return zvHash(key.constData(), key.size(), seed);
}
// Raw bytes taken as unsigned values: for tables keyed by a slice of a
// larger array, hashed in place.
inline uint zvHashBits(const void *data, size_t length, uint seed = 0) noexcept
{
    return zvHash(static_cast<const char *>(data), zvsizetype(length), seed);
}
uint zvHash(const ZvString &key, uint seed = 0) noexcept;
inline uint zvHash(ZvStringView key, uint seed = 0) noexcept
{
    return zvHash(key.unicode(), key.size(), seed);
}

// The name hash that resource bundles store. For each unit: h = (h << 4) +
// unit, then bits 28-31 folded into bits 5-8 (a shift by 23), then the top
// four bits cleared. Folding per unit keeps every unit in the result; folding
// once at the end would leave only the last eight.
inline uint zvNameHash(const ZvChar *units, size_t length, uint h = 0) noexcept
{
    for (size_t i = 0; i < length; ++i) {
        h = (h << 4) + units[i].unicode();
        h ^= (h >> 23) & 0x1e0;
        h &= 0x0fffffff;
    }
    return h;
}

// Sets the process-wide seed: -1 means the default, 0; any other value is
// masked to 31 bits after a warning. Nothing changes while VELA_HASH_SEED is
// set in the environment, whatever its value.
void zvSetGlobalZvHashSeed(int newSeed);
// The process-wide seed; while none was chosen the first call fixes it at 0.
int zvGlobalZvHashSeed() noexcept;

namespace VelaPrivate {
// The process-wide seed: -1 until the first table or zvSetGlobalZvHashSeed chooses it.
int globalZvHashSeed() noexcept;
}

// ---- the shared table ----

struct ZvHashData
{
    // The part of a node that the table code knows. A chain's last node points
    // at the table's header, whose first word (endMarker) is null: that is how
    // the end of a chain and the end of the table are recognised.
    struct Node
    {
        Node *next;
        uint hash;
    };

    Node *endMarker;
    Node **buckets;
    VelaPrivate::RefCount ref;
    int size;
    int nodeSize;
    short minimumBits;
    short bucketBits;
    int bucketCount;
    uint seed;
    uint sharable : 1;
    uint alignedNodes : 1;
    uint reserved : 30;
    // 2^64 / bucketCount rounded up (0 with no buckets): the bucket of a hash
    // by two multiplications instead of a division.
    zvuint64 bucketReciprocal;

    enum { MinimumBits = 4 };

    static zvuint64 reciprocalOf(uint count) noexcept { return count ? ~zvuint64(0) / count + 1 : 0; }
    // hash % bucketCount, for a table with buckets.
    uint bucketOf(uint hash) const noexcept
    {
        const zvuint64 fraction = bucketReciprocal * hash;
        return uint((static_cast<unsigned __int128>(fraction) * uint(bucketCount)) >> 64);
    }

    typedef void (*DuplicateNode)(Node *originalNode, void *newNode);
    typedef void (*DeleteNode)(Node *node);

    void *allocateNode(int nodeAlign);
    void freeNode(void *node) noexcept;
    ZvHashData *detach_helper(DuplicateNode duplicateNode, DeleteNode deleteNode, int nodeSize, int nodeAlign);
    void free_helper(DeleteNode deleteNode) noexcept;
    void rehash(int hint);

    // Before linking a new key: grows one size class when the table is full.
    bool willGrow()
    {
        if (size >= bucketCount) {
            rehash(bucketBits + 1);
            return true;
        }
        return false;
    }
    // After a removal by key: two size classes down once only an eighth is used.
    void hasShrunk()
    {
        if (size <= (bucketCount >> 3) && bucketBits > minimumBits)
            rehash(bucketBits - 2 > minimumBits ? bucketBits - 2 : minimumBits);
    }

    Node *end() const noexcept { return reinterpret_cast<Node *>(const_cast<ZvHashData *>(this)); }
    Node *firstNode() const noexcept;
    static Node *nextNode(Node *node) noexcept;

    // The link word of a node or of the header (its endMarker). Read as bytes,
    // since the header is not a Node.
    static Node *linkOf(const void *nodeOrHeader) noexcept
    {
        Node *next;
        std::memcpy(&next, nodeOrHeader, sizeof(next));
        return next;
    }

    static const ZvHashData shared_null;
    static ZvHashData *sharedNull() noexcept { return const_cast<ZvHashData *>(&shared_null); }
};

static_assert(offsetof(ZvHashData, endMarker) == 0, "the header doubles as the end node");
static_assert(std::is_standard_layout_v<ZvHashData::Node> && offsetof(ZvHashData::Node, next) == 0,
              "a node starts with its link");

// The value type of a set's nodes: nothing is stored.
struct ZvHashDummyValue
{
    bool operator==(const ZvHashDummyValue &) const noexcept { return true; }
};

// A node: next and hash, then the key and the value (none in a set).
template <class Key, class T>
struct ZvHashNode : ZvHashData::Node
{
    const Key key;
    [[no_unique_address]] T value;

    ZvHashNode(const Key &k, const T &v, uint h, ZvHashData::Node *n) : Node{ n, h }, key(k), value(v) {}
    bool sameKey(uint h, const Key &k) const { return hash == h && key == k; }
};

template <class Key, class T>
class ZvMultiHash;

template <class Key, class T>
class ZvHash
{
    friend class ZvMultiHash<Key, T>;

    typedef ZvHashNode<Key, T> Node;
    typedef ZvHashData::Node BaseNode;
    static constexpr bool isSet = std::is_same_v<T, ZvHashDummyValue>;

    static Node *concrete(BaseNode *node) noexcept { return static_cast<Node *>(node); }

public:
    typedef Key key_type;
    typedef T mapped_type;
    typedef T value_type;
    typedef zvptrdiff difference_type;
    typedef int size_type;

    class const_iterator;

    class iterator
    {
        friend class ZvHash;
        friend class const_iterator;

    public:
        typedef std::forward_iterator_tag iterator_category;
        typedef zvptrdiff difference_type;
        typedef T value_type;
        typedef T *pointer;
        typedef T &reference;

        BaseNode *i = nullptr;

        iterator() noexcept = default;
        explicit iterator(BaseNode *node) noexcept : i(node) {}

        const Key &key() const noexcept { return concrete(i)->key; }
        T &value() const noexcept { return concrete(i)->value; }
        T &operator*() const noexcept { return concrete(i)->value; }
        T *operator->() const noexcept { return &concrete(i)->value; }
        bool operator==(const iterator &o) const noexcept { return i == o.i; }
        bool operator==(const const_iterator &o) const noexcept { return i == o.i; }
        iterator &operator++() noexcept
        {
            i = ZvHashData::nextNode(i);
            return *this;
        }
        iterator operator++(int) noexcept
        {
            iterator r = *this;
            i = ZvHashData::nextNode(i);
            return r;
        }
    };

    class const_iterator
    {
        friend class ZvHash;

    public:
        typedef std::forward_iterator_tag iterator_category;
        typedef zvptrdiff difference_type;
        typedef T value_type;
        typedef const T *pointer;
        typedef const T &reference;

        BaseNode *i = nullptr;

        const_iterator() noexcept = default;
        explicit const_iterator(BaseNode *node) noexcept : i(node) {}
        const_iterator(const iterator &o) noexcept : i(o.i) {}

        const Key &key() const noexcept { return concrete(i)->key; }
        const T &value() const noexcept { return concrete(i)->value; }
        const T &operator*() const noexcept { return concrete(i)->value; }
        const T *operator->() const noexcept { return &concrete(i)->value; }
        bool operator==(const const_iterator &o) const noexcept { return i == o.i; }
        const_iterator &operator++() noexcept
        {
            i = ZvHashData::nextNode(i);
            return *this;
        }
        const_iterator operator++(int) noexcept
        {
            const_iterator r = *this;
            i = ZvHashData::nextNode(i);
            return r;
        }
    };

    ZvHash() noexcept : d(ZvHashData::sharedNull()) {}
    ZvHash(const ZvHash &other) : d(other.d)
    {
        // A table with count 0 is never shared: the copy gets its own nodes.
        if (!d->ref.ref())
            d = other.d->detach_helper(duplicateNode, deleteNode2, int(sizeof(Node)), int(alignof(Node)));
    }
    ZvHash(ZvHash &&other) noexcept : d(other.d) { other.d = ZvHashData::sharedNull(); }
    ~ZvHash()
    {
        if (!d->ref.deref())
            freeData(d);
    }

    ZvHash &operator=(const ZvHash &other)
    {
        if (d != other.d) {
            ZvHash tmp(other); // takes the new table before the old one is let go
            swap(tmp);
        }
        return *this;
    }
    ZvHash &operator=(ZvHash &&other) noexcept
    {
        ZvHash moved(std::move(other));
        swap(moved);
        return *this;
    }
    void swap(ZvHash &other) noexcept { std::swap(d, other.d); }

    bool operator==(const ZvHash &other) const;

    int size() const noexcept { return d->size; }
    int count() const noexcept { return d->size; }
    bool isEmpty() const noexcept { return d->size == 0; }
    bool empty() const noexcept { return d->size == 0; }
    // The number of buckets.
    int capacity() const noexcept { return d->bucketCount; }
    void reserve(int size)
    {
        detach();
        d->rehash(-(size > 1 ? size : 1));
    }
    void squeeze() { reserve(1); }

    void detach()
    {
        if (d->ref.isShared())
            detach_helper();
    }
    bool isDetached() const noexcept { return !d->ref.isShared(); }
    void clear() { *this = ZvHash(); }

    iterator insert(const Key &key, const T &value);
    // Adds every entry of other, each in front of the entries with an equal
    // key, so that a later find gives the entry from other.
    ZvHash &unite(const ZvHash &other);
    int remove(const Key &key);
    T take(const Key &key);
    iterator erase(const_iterator it);
    iterator erase(iterator it) { return erase(const_iterator(it)); }

    bool contains(const Key &key) const
    {
        BaseNode **node = findNode(key);
        return node && *node != d->end();
    }
    T value(const Key &key) const
    {
        if (d->size == 0)
            return T();
        BaseNode **node = findNode(key);
        return *node == d->end() ? T() : concrete(*node)->value;
    }
    T value(const Key &key, const T &defaultValue) const
    {
        if (d->size == 0)
            return defaultValue;
        BaseNode **node = findNode(key);
        return *node == d->end() ? defaultValue : concrete(*node)->value;
    }
    T &operator[](const Key &key);
    const T operator[](const Key &key) const { return value(key); }

    ZvList<Key> keys() const;
    ZvList<T> values() const;

    // Mutable iteration and lookup detach first, so the iterators may write.
    iterator find(const Key &key)
    {
        detach();
        return iterator(lookup(key));
    }
    const_iterator find(const Key &key) const { return const_iterator(lookup(key)); }
    const_iterator constFind(const Key &key) const { return const_iterator(lookup(key)); }

    iterator begin()
    {
        detach();
        return iterator(d->firstNode());
    }
    iterator end()
    {
        detach();
        return iterator(d->end());
    }
    const_iterator begin() const noexcept { return const_iterator(d->firstNode()); }
    const_iterator end() const noexcept { return const_iterator(d->end()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator constBegin() const noexcept { return begin(); }
    const_iterator constEnd() const noexcept { return end(); }

    // The table behind the hash, for code that inspects its buckets.
    const ZvHashData *dataPtr() const noexcept { return d; }

private:
    void detach_helper()
    {
        ZvHashData *x = d->detach_helper(duplicateNode, deleteNode2, int(sizeof(Node)), int(alignof(Node)));
        if (!d->ref.deref())
            freeData(d);
        d = x;
    }
    static void freeData(ZvHashData *x) noexcept { x->free_helper(deleteNode2); }
    static void duplicateNode(BaseNode *originalNode, void *newNode)
    {
        Node *o = concrete(originalNode);
        new (newNode) Node(o->key, o->value, o->hash, nullptr);
    }
    static void deleteNode2(BaseNode *node) noexcept { concrete(node)->~Node(); }
    void deleteNode(BaseNode *node) noexcept
    {
        deleteNode2(node);
        d->freeNode(node);
    }

    // The link that points at the key's node, or the chain's final link when
    // the key is absent; null while the table has no buckets.
    BaseNode **findNode(const Key &key, uint h) const
    {
        if (!d->bucketCount)
            return nullptr;
        BaseNode *e = d->end();
        BaseNode **node = &d->buckets[d->bucketOf(h)];
        ZV_ASSERT(*node == e || (*node)->next);
        while (*node != e && !concrete(*node)->sameKey(h, key))
            node = &(*node)->next;
        return node;
    }
    BaseNode **findNode(const Key &key) const
    {
        return d->bucketCount ? findNode(key, zvHash(key, d->seed)) : nullptr;
    }
    BaseNode *lookup(const Key &key) const
    {
        BaseNode **node = findNode(key);
        return node ? *node : d->end();
    }
    Node *createNode(uint h, const Key &key, const T &value, BaseNode **nextNode)
    {
        Node *node = new (d->allocateNode(int(alignof(Node)))) Node(key, value, h, *nextNode);
        *nextNode = node;
        ++d->size;
        return node;
    }
    bool isValidIterator(const const_iterator &it) const noexcept
    {
        if (!it.i)
            return false;
        const void *n = it.i;
        while (const void *next = ZvHashData::linkOf(n))
            n = next;
        return n == d;
    }

    ZvHashData *d;
};

template <class Key, class T>
typename ZvHash<Key, T>::iterator ZvHash<Key, T>::insert(const Key &key, const T &value)
{
    detach();
    const uint h = zvHash(key, d->seed);
    BaseNode **node = findNode(key, h);
    if (!node || *node == d->end()) {
        if (d->willGrow())
            node = findNode(key, h);
        return iterator(createNode(h, key, value, node));
    }
    if constexpr (!isSet)
        concrete(*node)->value = value;
    return iterator(*node);
}

template <class Key, class T>
ZvHash<Key, T> &ZvHash<Key, T>::unite(const ZvHash &other)
{
    if (other.isEmpty())
        return *this;
    const ZvHash copy(other); // other may be this very hash
    detach();
    for (const_iterator it = copy.begin(); it != copy.end(); ++it) {
        const uint h = zvHash(it.key(), d->seed);
        BaseNode **node = findNode(it.key(), h);
        if (d->willGrow() || !node)
            node = findNode(it.key(), h);
        createNode(h, it.key(), it.value(), node);
    }
    return *this;
}

template <class Key, class T>
T &ZvHash<Key, T>::operator[](const Key &key)
{
    detach();
    const uint h = zvHash(key, d->seed);
    BaseNode **node = findNode(key, h);
    if (!node || *node == d->end()) {
        if (d->willGrow())
            node = findNode(key, h);
        return createNode(h, key, T(), node)->value;
    }
    return concrete(*node)->value;
}

template <class Key, class T>
int ZvHash<Key, T>::remove(const Key &key)
{
    if (isEmpty()) // keeps the shared null undetached
        return 0;
    detach();
    const int oldSize = d->size;
    BaseNode **node = findNode(key);
    BaseNode *e = d->end();
    if (*node != e) {
        bool deleteNext = true;
        do {
            BaseNode *next = (*node)->next;
            // Compare with the node's own key: `key` may be that very key.
            deleteNext = (next != e && concrete(next)->key == concrete(*node)->key);
            deleteNode(*node);
            *node = next;
            --d->size;
        } while (deleteNext);
        d->hasShrunk();
    }
    return oldSize - d->size;
}

template <class Key, class T>
T ZvHash<Key, T>::take(const Key &key)
{
    if (isEmpty())
        return T();
    detach();
    BaseNode **node = findNode(key);
    if (*node == d->end())
        return T();
    T t = std::move(concrete(*node)->value);
    BaseNode *next = (*node)->next;
    deleteNode(*node);
    *node = next;
    --d->size;
    d->hasShrunk();
    return t;
}

template <class Key, class T>
typename ZvHash<Key, T>::iterator ZvHash<Key, T>::erase(const_iterator it)
{
    ZV_ASSERT_X(isValidIterator(it), "ZvHash::erase", "The specified iterator argument 'it' is invalid");
    if (it == constEnd())
        return iterator(it.i);

    if (d->ref.isShared()) {
        // The node's place as (bucket, steps from the bucket's head) survives the copy.
        const int bucket = int(it.i->hash % uint(d->bucketCount));
        const_iterator walker(d->buckets[bucket]);
        int steps = 0;
        while (walker != it) {
            ++steps;
            ++walker;
        }
        detach();
        it = const_iterator(d->buckets[bucket]);
        while (steps-- > 0)
            ++it;
    }

    iterator ret(it.i);
    ++ret;
    BaseNode *node = it.i;
    BaseNode **link = &d->buckets[node->hash % uint(d->bucketCount)];
    while (*link != node)
        link = &(*link)->next;
    *link = node->next;
    deleteNode(node);
    --d->size;
    return ret;
}

template <class Key, class T>
ZvList<Key> ZvHash<Key, T>::keys() const
{
    ZvList<Key> result;
    result.reserve(size());
    for (const_iterator it = begin(); it != end(); ++it)
        result.append(it.key());
    return result;
}

template <class Key, class T>
ZvList<T> ZvHash<Key, T>::values() const
{
    ZvList<T> result;
    result.reserve(size());
    for (const_iterator it = begin(); it != end(); ++it)
        result.append(it.value());
    return result;
}

template <class Key, class T>
bool ZvHash<Key, T>::operator==(const ZvHash &other) const
{
    if (d == other.d)
        return true;
    if (size() != other.size())
        return false;
    for (const_iterator it = begin(); it != end(); ++it) {
        const_iterator o = other.constFind(it.key());
        if (o == other.constEnd() || !(o.value() == it.value()))
            return false;
    }
    return true;
}

template <class Key, class T>
class ZvTypeInfo<ZvHash<Key, T>>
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

#endif // ZVHASH_H
