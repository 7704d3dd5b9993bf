// ZvMap<Key, T>: the ordered associative container of the system, a red-black
// tree ordered by Key's operator<, with implicit sharing of the whole tree.
// The tree mechanics (rotations, fix-ups, in-order steps, the cached first
// node) live once in ZvMapDataBase; the template adds the key comparison and
// the construction and destruction of keys and values.
#ifndef ZVMAP_H
#define ZVMAP_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "zvlist.h"
#include "zvrefcount.h"

#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

// The links of a tree node. The colour sits in bit 0 of the parent word, so a
// node carries three words of overhead.
struct ZvMapNodeBase
{
    zvuintptr parentWord;
    ZvMapNodeBase *left;
    ZvMapNodeBase *right;

    enum Color { Red = 0, Black = 1 };
    enum { Mask = 3 }; // bits of parentWord that are not the parent's address

    const ZvMapNodeBase *nextNode() const noexcept;
    ZvMapNodeBase *nextNode() noexcept
    {
        return const_cast<ZvMapNodeBase *>(static_cast<const ZvMapNodeBase *>(this)->nextNode());
    }
    const ZvMapNodeBase *previousNode() const noexcept;
    ZvMapNodeBase *previousNode() noexcept
    {
        return const_cast<ZvMapNodeBase *>(static_cast<const ZvMapNodeBase *>(this)->previousNode());
    }

    Color color() const noexcept { return Color(parentWord & Black); }
    void setColor(Color c) noexcept
    {
        if (c == Black)
            parentWord |= Black;
        else
            parentWord &= ~zvuintptr(Black);
    }
    ZvMapNodeBase *parent() const noexcept { return reinterpret_cast<ZvMapNodeBase *>(parentWord & ~zvuintptr(Mask)); }
    void setParent(ZvMapNodeBase *pp) noexcept { parentWord = (parentWord & Mask) | zvuintptr(pp); }
};

// What a node keeps beside its key so that most comparisons on the way down
// need not reach the key's own storage: nothing, unless a key type says
// otherwise (a specialization with enabled true, a summary of each key whose
// compare against the Probe of the key looked for agrees with the keys'
// order wherever it is not 0).
template <class Key>
struct ZvMapKeyPrefix
{
    static constexpr bool enabled = false;
    struct Probe
    {
        explicit Probe(const Key &) noexcept { }
    };
    void set(const Key &) noexcept { }
};

// A map's node: the links, then the key and the value.
template <class Key, class T>
struct ZvMapNode : ZvMapNodeBase
{
    typedef ZvMapKeyPrefix<Key> Prefix;
    typedef typename Prefix::Probe Probe;

    [[no_unique_address]] Prefix prefix;
    Key key;
    T value;

    ZvMapNode *leftNode() const noexcept { return static_cast<ZvMapNode *>(left); }
    ZvMapNode *rightNode() const noexcept { return static_cast<ZvMapNode *>(right); }

    // key < k, and k < key, decided by the prefixes where they differ.
    bool keyLess(const Key &k, const Probe &probe) const noexcept
    {
        if constexpr (Prefix::enabled) {
            if (const int c = prefix.compare(probe))
                return c < 0;
        }
        (void)probe;
        return key < k;
    }
    bool keyGreater(const Key &k, const Probe &probe) const noexcept
    {
        if constexpr (Prefix::enabled) {
            if (const int c = prefix.compare(probe))
                return c > 0;
        }
        (void)probe;
        return k < key;
    }

    // The first node of this subtree whose key is not less than k (null if none).
    ZvMapNode *lowerBound(const Key &k) noexcept
    {
        const Probe probe(k);
        ZvMapNode *n = this;
        ZvMapNode *lastNode = nullptr;
        while (n) {
            if (!n->keyLess(k, probe)) {
                lastNode = n;
                n = n->leftNode();
            } else {
                n = n->rightNode();
            }
        }
        return lastNode;
    }
    // The first node of this subtree whose key is greater than k (null if none).
    ZvMapNode *upperBound(const Key &k) noexcept
    {
        const Probe probe(k);
        ZvMapNode *n = this;
        ZvMapNode *lastNode = nullptr;
        while (n) {
            if (n->keyGreater(k, probe)) {
                lastNode = n;
                n = n->leftNode();
            } else {
                n = n->rightNode();
            }
        }
        return lastNode;
    }
};

// A tree: its header node is the end() position and the root's parent;
// header.left is the root.
struct ZvMapDataBase
{
    VelaPrivate::RefCount ref;
    int size;
    ZvMapNodeBase header;
    ZvMapNodeBase *mostLeftNode;

    void rotateLeft(ZvMapNodeBase *x) noexcept;
    void rotateRight(ZvMapNodeBase *x) noexcept;
    void rebalance(ZvMapNodeBase *x) noexcept;
    // Unlinks z (its key and value already destroyed), restores the red-black
    // rules and releases z as createNode allocated it for `alignment`.
    void freeNodeAndRebalance(ZvMapNodeBase *z, int alignment) noexcept;
    void recalcMostLeftNode() noexcept;

    ZvMapNodeBase *createNode(int alloc, int alignment, ZvMapNodeBase *parent, bool left);
    void freeTree(ZvMapNodeBase *root, int alignment) noexcept;

    static ZvMapDataBase *createData();
    static void freeData(ZvMapDataBase *d) noexcept;

    static const ZvMapDataBase shared_null;
    static ZvMapDataBase *sharedNull() noexcept { return const_cast<ZvMapDataBase *>(&shared_null); }
};

template <class Key, class T>
class ZvMap
{
    typedef ZvMapNode<Key, T> Node;
    static constexpr int nodeAlignment = int(alignof(Node));

    static Node *concrete(ZvMapNodeBase *node) noexcept { return static_cast<Node *>(node); }

public:
    typedef Key key_type;
    typedef T mapped_type;
    typedef T value_type;
    typedef zvptrdiff difference_type;
    typedef int size_type;

    class const_iterator;

    class iterator
    {
        friend class ZvMap;
        friend class const_iterator;

    public:
        typedef std::bidirectional_iterator_tag iterator_category;
        typedef zvptrdiff difference_type;
        typedef T value_type;
        typedef T *pointer;
        typedef T &reference;

        ZvMapNodeBase *i = nullptr;

        iterator() noexcept = default;
        explicit iterator(ZvMapNodeBase *node) noexcept : i(node) {}

        const Key &key() const noexcept { return concrete(i)->key; }
        T &value() const noexcept { return concrete(i)->value; }
        T &operator*() const noexcept { return concrete(i)->value; }
        T *operator->() const noexcept { return &concrete(i)->value; }
        bool operator==(const iterator &o) const noexcept { return i == o.i; }
        bool operator==(const const_iterator &o) const noexcept { return i == o.i; }
        iterator &operator++() noexcept
        {
            i = i->nextNode();
            return *this;
        }
        iterator operator++(int) noexcept
        {
            iterator r = *this;
            i = i->nextNode();
            return r;
        }
        iterator &operator--() noexcept
        {
            i = i->previousNode();
            return *this;
        }
        iterator operator--(int) noexcept
        {
            iterator r = *this;
            i = i->previousNode();
            return r;
        }
    };

    class const_iterator
    {
        friend class ZvMap;

    public:
        typedef std::bidirectional_iterator_tag iterator_category;
        typedef zvptrdiff difference_type;
        typedef T value_type;
        typedef const T *pointer;
        typedef const T &reference;

        ZvMapNodeBase *i = nullptr;

        const_iterator() noexcept = default;
        explicit const_iterator(ZvMapNodeBase *node) noexcept : i(node) {}
        const_iterator(const iterator &o) noexcept : i(o.i) {}

        const Key &key() const noexcept { return concrete(i)->key; }
        const T &value() const noexcept { return concrete(i)->value; }
        const T &operator*() const noexcept { return concrete(i)->value; }
        const T *operator->() const noexcept { return &concrete(i)->value; }
        bool operator==(const const_iterator &o) const noexcept { return i == o.i; }
        const_iterator &operator++() noexcept
        {
            i = i->nextNode();
            return *this;
        }
        const_iterator operator++(int) noexcept
        {
            const_iterator r = *this;
            i = i->nextNode();
            return r;
        }
        const_iterator &operator--() noexcept
        {
            i = i->previousNode();
            return *this;
        }
        const_iterator operator--(int) noexcept
        {
            const_iterator r = *this;
            i = i->previousNode();
            return r;
        }
    };

    ZvMap() noexcept : d(ZvMapDataBase::sharedNull()) {}
    ZvMap(const ZvMap &other) : d(other.d)
    {
        // A tree with count 0 is never shared: the copy gets its own nodes.
        if (!d->ref.ref())
            d = copyData(other.d);
    }
    ZvMap(ZvMap &&other) noexcept : d(other.d) { other.d = ZvMapDataBase::sharedNull(); }
    ~ZvMap()
    {
        if (!d->ref.deref())
            destroy(d);
    }

    ZvMap &operator=(const ZvMap &other)
    {
        if (d != other.d) {
            ZvMap tmp(other); // takes the new tree before the old one is let go
            swap(tmp);
        }
        return *this;
    }
    ZvMap &operator=(ZvMap &&other) noexcept
    {
        ZvMap moved(std::move(other));
        swap(moved);
        return *this;
    }
    void swap(ZvMap &other) noexcept { std::swap(d, other.d); }

    bool operator==(const ZvMap &other) const;

    int size() const noexcept { return d->size; }
    int count() const noexcept { return d->size; }
    bool isEmpty() const noexcept { return d->size == 0; }
    bool empty() const noexcept { return d->size == 0; }

    void detach()
    {
        if (d->ref.isShared())
            detach_helper();
    }
    bool isDetached() const noexcept { return !d->ref.isShared(); }
    void clear() { *this = ZvMap(); }

    iterator insert(const Key &key, const T &value);
    // Adds the pair even when the key is present, in front of the key's
    // entries: equal keys iterate from the newest to the oldest.
    iterator insertMulti(const Key &key, const T &value);
    int remove(const Key &key);
    T take(const Key &key);
    iterator erase(iterator it);

    bool contains(const Key &key) const { return findNode(key) != nullptr; }
    T value(const Key &key, const T &defaultValue = T()) const
    {
        Node *n = findNode(key);
        return n ? n->value : defaultValue;
    }
    T &operator[](const Key &key);
    const T operator[](const Key &key) const { return value(key); }

    ZvList<Key> keys() const;
    ZvList<T> values() const;

    const Key &firstKey() const noexcept
    {
        ZV_ASSERT(!isEmpty());
        return constBegin().key();
    }
    const Key &lastKey() const noexcept
    {
        ZV_ASSERT(!isEmpty());
        return (--constEnd()).key();
    }
    T &first()
    {
        ZV_ASSERT(!isEmpty());
        return *begin();
    }
    const T &first() const noexcept
    {
        ZV_ASSERT(!isEmpty());
        return *constBegin();
    }
    T &last()
    {
        ZV_ASSERT(!isEmpty());
        return *(--end());
    }
    const T &last() const noexcept
    {
        ZV_ASSERT(!isEmpty());
        return *(--constEnd());
    }

    // Mutable iteration and lookup detach first, so the iterators may write.
    iterator find(const Key &key)
    {
        detach();
        Node *n = findNode(key);
        return iterator(n ? n : endNode());
    }
    const_iterator find(const Key &key) const { return constFind(key); }
    const_iterator constFind(const Key &key) const
    {
        Node *n = findNode(key);
        return const_iterator(n ? n : endNode());
    }
    // The first element whose key is not less than key.
    iterator lowerBound(const Key &key)
    {
        detach();
        return iterator(lowerBoundNode(key));
    }
    const_iterator lowerBound(const Key &key) const { return const_iterator(lowerBoundNode(key)); }
    // The first element whose key is greater than key.
    iterator upperBound(const Key &key)
    {
        detach();
        return iterator(upperBoundNode(key));
    }
    const_iterator upperBound(const Key &key) const { return const_iterator(upperBoundNode(key)); }

    iterator begin()
    {
        detach();
        return iterator(beginNode());
    }
    iterator end()
    {
        detach();
        return iterator(endNode());
    }
    const_iterator begin() const noexcept { return const_iterator(beginNode()); }
    const_iterator end() const noexcept { return const_iterator(endNode()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator constBegin() const noexcept { return begin(); }
    const_iterator constEnd() const noexcept { return end(); }

    // The tree behind the map, for code that inspects its shape.
    const ZvMapDataBase *dataPtr() const noexcept { return d; }

private:
    Node *root() const noexcept { return concrete(d->header.left); }
    ZvMapNodeBase *endNode() const noexcept { return &d->header; }
    // On the shared null mostLeftNode is null: begin() is end() there.
    ZvMapNodeBase *beginNode() const noexcept { return d->header.left ? d->mostLeftNode : endNode(); }

    Node *findNode(const Key &key) const noexcept
    {
        if (Node *r = root()) {
            Node *lb = r->lowerBound(key);
            if (lb && !lb->keyGreater(key, typename Node::Probe(key)))
                return lb;
        }
        return nullptr;
    }
    ZvMapNodeBase *lowerBoundNode(const Key &key) const noexcept
    {
        Node *lb = root() ? root()->lowerBound(key) : nullptr;
        return lb ? lb : endNode();
    }
    ZvMapNodeBase *upperBoundNode(const Key &key) const noexcept
    {
        Node *ub = root() ? root()->upperBound(key) : nullptr;
        return ub ? ub : endNode();
    }

    static Node *createNode(ZvMapDataBase *x, const Key &k, const T &v, ZvMapNodeBase *parent, bool left)
    {
        Node *n = concrete(x->createNode(int(sizeof(Node)), nodeAlignment, parent, left));
        new (&n->key) Key(k);
        new (&n->value) T(v);
        n->prefix.set(n->key);
        return n;
    }
    void deleteNode(Node *n) noexcept
    {
        n->key.~Key();
        n->value.~T();
        d->freeNodeAndRebalance(n, nodeAlignment);
    }
    // A copy of the subtree below `n` with the same shape and colours.
    static Node *copyTree(ZvMapDataBase *x, const Node *n)
    {
        Node *c = createNode(x, n->key, n->value, nullptr, false);
        c->setColor(n->color());
        if (n->left) {
            c->left = copyTree(x, n->leftNode());
            c->left->setParent(c);
        }
        if (n->right) {
            c->right = copyTree(x, n->rightNode());
            c->right->setParent(c);
        }
        return c;
    }
    static ZvMapDataBase *copyData(const ZvMapDataBase *from)
    {
        ZvMapDataBase *x = ZvMapDataBase::createData();
        if (from->header.left) {
            x->header.left = copyTree(x, concrete(from->header.left));
            x->header.left->setParent(&x->header);
        }
        x->recalcMostLeftNode();
        return x;
    }
    static void destroy(ZvMapDataBase *x) noexcept
    {
        if (x->header.left) {
            if constexpr (!std::is_trivially_destructible_v<Key> || !std::is_trivially_destructible_v<T>) {
                // In order through the parent links: no recursion, no stack.
                for (ZvMapNodeBase *n = x->mostLeftNode; n != &x->header; n = n->nextNode()) {
                    concrete(n)->key.~Key();
                    concrete(n)->value.~T();
                }
            }
            x->freeTree(x->header.left, nodeAlignment);
        }
        ZvMapDataBase::freeData(x);
    }
    void detach_helper()
    {
        ZvMapDataBase *x = copyData(d);
        if (!d->ref.deref())
            destroy(d);
        d = x;
    }
    bool isValidIterator(const const_iterator &it) const noexcept
    {
        if (!it.i)
            return false;
        const ZvMapNodeBase *n = it.i;
        while (n->parent())
            n = n->parent();
        return n == &d->header;
    }

    ZvMapDataBase *d;
};

template <class Key, class T>
typename ZvMap<Key, T>::iterator ZvMap<Key, T>::insert(const Key &key, const T &value)
{
    detach();
    Node *n = root();
    ZvMapNodeBase *y = endNode();
    Node *lastNode = nullptr;
    bool left = true;
    const typename Node::Probe probe(key);
    while (n) {
        y = n;
        if (!n->keyLess(key, probe)) {
            lastNode = n;
            left = true;
            n = n->leftNode();
        } else {
            left = false;
            n = n->rightNode();
        }
    }
    if (lastNode && !lastNode->keyGreater(key, probe)) {
        lastNode->value = value;
        return iterator(lastNode);
    }
    return iterator(createNode(d, key, value, y, left));
}

template <class Key, class T>
typename ZvMap<Key, T>::iterator ZvMap<Key, T>::insertMulti(const Key &key, const T &value)
{
    detach();
    Node *n = root();
    ZvMapNodeBase *y = endNode();
    bool left = true;
    while (n) {
        y = n;
        left = !(n->key < key);
        n = left ? n->leftNode() : n->rightNode();
    }
    return iterator(createNode(d, key, value, y, left));
}

template <class Key, class T>
T &ZvMap<Key, T>::operator[](const Key &key)
{
    detach();
    if (Node *n = findNode(key))
        return n->value;
    return *insert(key, T());
}

template <class Key, class T>
int ZvMap<Key, T>::remove(const Key &key)
{
    detach();
    int n = 0;
    while (Node *node = findNode(key)) {
        // `key` may be this very node's key: it dies with the node.
        const bool keyInNode = &node->key == &key;
        deleteNode(node);
        ++n;
        if (keyInNode)
            break;
    }
    return n;
}

template <class Key, class T>
T ZvMap<Key, T>::take(const Key &key)
{
    detach();
    Node *node = findNode(key);
    if (!node)
        return T();
    T t = std::move(node->value);
    deleteNode(node);
    return t;
}

template <class Key, class T>
typename ZvMap<Key, T>::iterator ZvMap<Key, T>::erase(iterator it)
{
    if (it.i == endNode())
        return it;
    ZV_ASSERT_X(isValidIterator(it), "ZvMap::erase", "The specified iterator argument 'it' is invalid");

    if (d->ref.isShared()) {
        // Find the same element in the private copy: its key, then as many
        // steps as there are equal keys directly before it. The old tree stays
        // alive in its other owners, so `key` remains valid across the detach.
        const Key &key = it.key();
        const_iterator old(it.i);
        const const_iterator oldBegin = constBegin();
        int backStepsWithSameKey = 0;
        while (old != oldBegin) {
            --old;
            if (old.key() < key)
                break;
            ++backStepsWithSameKey;
        }
        it = find(key); // detaches
        ZV_ASSERT_X(it.i != endNode(), "ZvMap::erase", "Unable to locate same key in erase after detach.");
        while (backStepsWithSameKey-- > 0)
            ++it;
    }

    Node *n = concrete(it.i);
    ++it;
    deleteNode(n);
    return it;
}

template <class Key, class T>
ZvList<Key> ZvMap<Key, T>::keys() const
{
    ZvList<Key> result;
    result.reserve(size());
    for (const_iterator it = begin(); it != end(); ++it)
        result.append(it.key());
    return result;
}

template <class Key, class T>
ZvList<T> ZvMap<Key, T>::values() const
{
    ZvList<T> result;
    result.reserve(size());
    for (const_iterator it = begin(); it != end(); ++it)
        result.append(it.value());
    return result;
}

template <class Key, class T>
bool ZvMap<Key, T>::operator==(const ZvMap &other) const
{
    if (size() != other.size())
        return false;
    if (d == other.d)
        return true;
    const_iterator it1 = begin();
    const_iterator it2 = other.begin();
    for (; it1 != end(); ++it1, ++it2) {
        if (!(it1.value() == it2.value()) || it1.key() < it2.key() || it2.key() < it1.key())
            return false;
    }
    return true;
}

template <class Key, class T>
class ZvTypeInfo<ZvMap<Key, T>>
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

#endif // ZVMAP_H
