// ZvList<T>: the general-purpose implicitly shared list. Its storage is one
// array of pointer-sized slots with free room at both ends, so appending and
// prepending are both cheap. The slot arithmetic lives once, in ZvListData;
// the template only decides how an element sits in its slot.
#ifndef ZVLIST_H
#define ZVLIST_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "zvarraydata.h"
#include "zvrefcount.h"

#include <climits>
#include <compare>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <utility>

// The element-agnostic part of every list: a block of slots [begin, end) inside
// `alloc` slots. It only moves slots with memory moves and never runs element
// code, so one compiled copy serves every element type. Every operation that
// changes a block needs an unshared one.
struct ZvListData
{
    // One block shared by lists. The live slots are array[begin] up to but not including
    // array[end]; the slots outside that range hold no constructed element, so code must not read
    // them as one.
    struct Data
    {
        VelaPrivate::RefCount ref;
        int alloc;
        int begin;
        int end;
        // Declared with one slot, but indexed up to `alloc`: the further slots follow directly
        // behind the struct in the same block.
        void *array[1];
    };
    // sizeof(Data) already counts one slot, so that slot is taken off again: 24 - 8 = 16 bytes
    // come before the first slot.
    enum { DataHeaderSize = sizeof(Data) - sizeof(void *) };

    // Gives the list a new block and returns the old one, which the caller must still copy from
    // and release. The index goes in by address because it can come back changed; ZvList passes
    // INT_MAX to mean the end.
    Data *detach_grow(int *idx, int num);
    Data *detach(int alloc);
    void realloc(int alloc);
    void realloc_grow(int growth);
    static void dispose(Data *d);

    // The slots handed back by the append, prepend and insert calls are raw: the caller must
    // construct an element in each before anything reads or destroys it.
    void **append(int n);
    void **append();
    void **append(const ZvListData &other);
    void **prepend();
    void **insert(int i);
    // Closes the gap at the slot level without destroying anything, so ZvList runs nodeDestruct on
    // the element first.
    void remove(int i);
    void remove(int i, int n);
    void move(int from, int to);
    void **erase(void **slot);

    // With begin 2 and end 5 the size is 3, and at(1) is array + 3. Indexes taken by these methods
    // count from `begin`, not from the start of the array.
    int size() const noexcept { return d->end - d->begin; }
    bool isEmpty() const noexcept { return d->end == d->begin; }
    void **at(int i) const noexcept { return d->array + d->begin + i; }
    void **begin() const noexcept { return d->array + d->begin; }
    void **end() const noexcept { return d->array + d->end; }

    // The block that default-constructed, moved-from and cleared lists point to, so that `d` can
    // be dereferenced without a null test.
    static const Data shared_null;

    Data *d;
};

static_assert(ZvListData::DataHeaderSize == 16, "list block header is 16 bytes");
static_assert(sizeof(void *) == 8, "list slots are 8 bytes");

// Copies share one block until one of them is written to. Members that write elements get an
// unshared block first, and that can replace the block, so iterators, pointers and references from
// before such a call may refer to another list's block or a released one.
template <typename T>
class ZvList
{
    // A relocatable element of at most one word lives in its slot; any other
    // element lives in a heap node of its own, whose address the slot holds.
    static constexpr bool isInPlace = ZvTypeInfo<T>::isRelocatable && !ZvTypeInfo<T>::isLarge
        && alignof(T) <= alignof(void *);
    // Elements for which copying the slot bytes is a full copy and destruction does nothing.
    // nodeCopy and the range nodeDestruct use this to skip their loops.
    static constexpr bool isTrivial = isInPlace && !ZvTypeInfo<T>::isComplex;

    // Typed view of one slot. For an in-place T the object starts at the address of the Node
    // itself and `v` is just its storage; otherwise `v` is the address of the heap node. Access
    // goes through t(), so callers need not know which.
    struct Node
    {
        void *v;
        T &t() noexcept
        {
            if constexpr (isInPlace)
                return *reinterpret_cast<T *>(this);
            else
                return *static_cast<T *>(v);
        }
    };

public:
    typedef T value_type;
    typedef T *pointer;
    typedef const T *const_pointer;
    typedef T &reference;
    typedef const T &const_reference;
    typedef zvptrdiff difference_type;
    typedef int size_type;
    typedef ZvListData::Data *DataPtr;

    class const_iterator;

    // Wraps a slot address, so a step is one slot whatever the size of T. It does not keep the
    // block alive and does not detach: the list was detached when begin() or end() made it.
    class iterator
    {
    public:
        typedef std::random_access_iterator_tag iterator_category;
        typedef zvptrdiff difference_type;
        typedef T value_type;
        typedef T *pointer;
        typedef T &reference;

        Node *i = nullptr;

        iterator() noexcept = default;
        explicit iterator(Node *n) noexcept : i(n) {}

        T &operator*() const noexcept { return i->t(); }
        T *operator->() const noexcept { return &i->t(); }
        T &operator[](difference_type j) const noexcept { return i[j].t(); }
        bool operator==(const iterator &o) const noexcept { return i == o.i; }
        std::strong_ordering operator<=>(const iterator &o) const noexcept { return i <=> o.i; }
        bool operator==(const const_iterator &o) const noexcept { return i == o.i; }
        std::strong_ordering operator<=>(const const_iterator &o) const noexcept { return i <=> o.i; }
        iterator &operator++() noexcept { ++i; return *this; }
        iterator operator++(int) noexcept { Node *n = i; ++i; return iterator(n); }
        iterator &operator--() noexcept { --i; return *this; }
        iterator operator--(int) noexcept { Node *n = i; --i; return iterator(n); }
        iterator &operator+=(difference_type j) noexcept { i += j; return *this; }
        iterator &operator-=(difference_type j) noexcept { i -= j; return *this; }
        iterator operator+(difference_type j) const noexcept { return iterator(i + j); }
        iterator operator-(difference_type j) const noexcept { return iterator(i - j); }
        friend iterator operator+(difference_type j, iterator k) noexcept { return k + j; }
        difference_type operator-(iterator j) const noexcept { return i - j.i; }
    };

    class const_iterator
    {
    public:
        typedef std::random_access_iterator_tag iterator_category;
        typedef zvptrdiff difference_type;
        typedef T value_type;
        typedef const T *pointer;
        typedef const T &reference;

        Node *i = nullptr;

        const_iterator() noexcept = default;
        explicit const_iterator(Node *n) noexcept : i(n) {}
        // Lets a mutable iterator be passed where a const one is expected; there is no conversion
        // back.
        const_iterator(const iterator &o) noexcept : i(o.i) {}

        const T &operator*() const noexcept { return i->t(); }
        const T *operator->() const noexcept { return &i->t(); }
        const T &operator[](difference_type j) const noexcept { return i[j].t(); }
        bool operator==(const const_iterator &o) const noexcept { return i == o.i; }
        std::strong_ordering operator<=>(const const_iterator &o) const noexcept { return i <=> o.i; }
        const_iterator &operator++() noexcept { ++i; return *this; }
        const_iterator operator++(int) noexcept { Node *n = i; ++i; return const_iterator(n); }
        const_iterator &operator--() noexcept { --i; return *this; }
        const_iterator operator--(int) noexcept { Node *n = i; --i; return const_iterator(n); }
        const_iterator &operator+=(difference_type j) noexcept { i += j; return *this; }
        const_iterator &operator-=(difference_type j) noexcept { i -= j; return *this; }
        const_iterator operator+(difference_type j) const noexcept { return const_iterator(i + j); }
        const_iterator operator-(difference_type j) const noexcept { return const_iterator(i - j); }
        friend const_iterator operator+(difference_type j, const_iterator k) noexcept { return k + j; }
        difference_type operator-(const_iterator j) const noexcept { return i - j.i; }
    };

    // An empty list allocates nothing. The cast is needed because `d` is a pointer to non-const.
    ZvList() noexcept { p.d = const_cast<ZvListData::Data *>(&ZvListData::shared_null); }
    ZvList(const ZvList &l);
    // Takes over the reference that `other` held, so the count stays as it is. `other` is left as
    // a valid empty list that its destructor can handle.
    ZvList(ZvList &&other) noexcept : p(other.p)
    {
        other.p.d = const_cast<ZvListData::Data *>(&ZvListData::shared_null);
    }
    ZvList(std::initializer_list<T> args);
    ~ZvList();

    ZvList &operator=(const ZvList &l);
    // The old block ends up in `moved` and is released when that goes out of scope. Moving a list
    // onto itself keeps its contents: they pass into `moved` and the swap brings them back.
    ZvList &operator=(ZvList &&other) noexcept
    {
        ZvList moved(std::move(other));
        swap(moved);
        return *this;
    }
    // Exchanges the block pointers alone. No element is copied, and an iterator keeps pointing at
    // its element, which now belongs to the other list.
    void swap(ZvList &other) noexcept { std::swap(p.d, other.p.d); }

    bool operator==(const ZvList &l) const;

    int size() const noexcept { return p.size(); }
    int count() const noexcept { return p.size(); }
    int length() const noexcept { return p.size(); }
    bool isEmpty() const noexcept { return p.isEmpty(); }
    bool empty() const noexcept { return p.isEmpty(); }

    // Called before elements are written in place. It passes the current `alloc`, so capacity
    // obtained through reserve() is carried over to the private copy.
    void detach()
    {
        if (p.d->ref.isShared())
            detach_helper(p.d->alloc);
    }
    bool isDetached() const noexcept { return !p.d->ref.isShared(); }
    void reserve(int n);
    // Lets go of the whole block, so reserved capacity goes with it.
    void clear() { *this = ZvList(); }

    const T &at(int i) const noexcept
    {
        ZV_ASSERT_X(i >= 0 && i < p.size(), "ZvList<T>::at", "index out of range");
        return reinterpret_cast<Node *>(p.at(i))->t();
    }
    const T &operator[](int i) const noexcept
    {
        ZV_ASSERT_X(i >= 0 && i < p.size(), "ZvList<T>::operator[]", "index out of range");
        return reinterpret_cast<Node *>(p.at(i))->t();
    }
    // Detaches even if the caller just reads, which can copy the whole list when it is shared. Use
    // at() for reading.
    T &operator[](int i)
    {
        ZV_ASSERT_X(i >= 0 && i < p.size(), "ZvList<T>::operator[]", "index out of range");
        detach();
        return reinterpret_cast<Node *>(p.at(i))->t();
    }
    // Unlike at(), accepts an index outside the list, negative ones included, and then returns a
    // default-constructed T.
    T value(int i) const { return (i < 0 || i >= p.size()) ? T() : at(i); }
    T value(int i, const T &defaultValue) const { return (i < 0 || i >= p.size()) ? defaultValue : at(i); }

    void append(const T &t);
    void append(const ZvList &t) { *this += t; }
    void prepend(const T &t);
    void insert(int i, const T &t);
    void replace(int i, const T &t);
    void removeAt(int i);
    int removeAll(const T &t);
    bool removeOne(const T &t);
    T takeAt(int i);
    T takeFirst();
    T takeLast();
    void move(int from, int to);
    void swap(int i, int j);

    // Removes without returning the value, so T is not copied out as in takeFirst(). begin()
    // detaches before erase() sees the iterator.
    void dropFirst() { ZV_ASSERT(!isEmpty()); erase(begin()); }
    void dropLast() { ZV_ASSERT(!isEmpty()); erase(--end()); }
    void popFirst() { dropFirst(); }

    int indexOf(const T &t, int from = 0) const;
    bool contains(const T &t) const { return indexOf(t) != -1; }
    int count(const T &t) const;
    bool startsWith(const T &t) const { return !isEmpty() && constFirst() == t; }
    bool endsWith(const T &t) const { return !isEmpty() && constLast() == t; }

    T &first() { ZV_ASSERT(!isEmpty()); return *begin(); }
    const T &first() const { ZV_ASSERT(!isEmpty()); return at(0); }
    // Being const, this picks the const first(), which goes through at(0) and does not detach even
    // when called on a mutable list.
    const T &constFirst() const { return first(); }
    T &last() { ZV_ASSERT(!isEmpty()); return *(--end()); }
    const T &last() const { ZV_ASSERT(!isEmpty()); return at(count() - 1); }
    const T &constLast() const { return last(); }

    ZvList mid(int pos, int length = -1) const;

    // Mutable iteration detaches first, so the iterators may write.
    iterator begin() { detach(); return iterator(reinterpret_cast<Node *>(p.begin())); }
    // Detaches as well, so begin() and end() agree whichever is called first. If the list is
    // copied between the two calls, the second one may move to a new block and the pair no longer
    // belongs together.
    iterator end() { detach(); return iterator(reinterpret_cast<Node *>(p.end())); }
    const_iterator begin() const noexcept { return const_iterator(reinterpret_cast<Node *>(p.begin())); }
    const_iterator end() const noexcept { return const_iterator(reinterpret_cast<Node *>(p.end())); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator constBegin() const noexcept { return begin(); }
    const_iterator constEnd() const noexcept { return end(); }

    iterator erase(iterator it);
    iterator erase(iterator afirst, iterator alast);

    ZvList &operator+=(const ZvList &l);
    ZvList &operator+=(const T &t) { append(t); return *this; }
    // `n` starts out sharing this list's block; the += then gives it its own, so neither operand
    // changes.
    ZvList operator+(const ZvList &l) const { ZvList n = *this; n += l; return n; }
    ZvList &operator<<(const T &t) { append(t); return *this; }
    ZvList &operator<<(const ZvList &l) { *this += l; return *this; }

    void push_back(const T &t) { append(t); }

    // The block behind the list, for code that inspects its slot layout.
    DataPtr &dataPtr() noexcept { return p.d; }
    // The const overload gives read access to the block and does not detach; neither does the
    // mutable one.
    const ZvListData::Data *dataPtr() const noexcept { return p.d; }

private:
    // A copy of an element made before its slot exists, moved into the slot
    // as bytes afterwards (in-place elements are relocatable).
    struct InPlaceValue
    {
        alignas(T) unsigned char bytes[sizeof(T)];
        explicit InPlaceValue(const T &t) { new (bytes) T(t); }
        void relocateTo(Node *n) { std::memcpy(static_cast<void *>(n), bytes, sizeof(T)); }
    };

    void appendSlowly(const T &t);
    void prependSlowly(const T &t);
    // Makes a private copy of the list with a gap of `c` raw slots before index `i` and returns
    // the first slot of the gap, which the caller must fill.
    Node *detach_helper_grow(int i, int c);
    void detach_helper(int alloc);
    void dealloc(ZvListData::Data *data);

    static void nodeConstruct(Node *n, const T &t);
    static void nodeDestruct(Node *n);
    static void nodeCopy(Node *from, Node *to, Node *src);
    static void nodeDestruct(Node *from, Node *to);

    // Compares with the current block without detaching, so it must run before anything replaces
    // the block. The end position passes; erase() of a single element rules that out itself.
    bool isValidIterator(const iterator &it) const noexcept
    {
        return reinterpret_cast<Node *>(p.begin()) <= it.i && it.i <= reinterpret_cast<Node *>(p.end());
    }

    ZvListData p;
};

template <typename T>
inline void ZvList<T>::nodeConstruct(Node *n, const T &t)
{
    if constexpr (isInPlace)
        new (n) T(t);
    else
        n->v = new T(t);
}

template <typename T>
inline void ZvList<T>::nodeDestruct(Node *n)
{
    // A heap node is freed even when T is trivial, since the node itself was allocated. An
    // in-place element needs just its destructor, and nothing at all if T is not complex.
    if constexpr (!isInPlace)
        delete static_cast<T *>(n->v);
    else if constexpr (ZvTypeInfo<T>::isComplex)
        reinterpret_cast<T *>(n)->~T();
}

template <typename T>
inline void ZvList<T>::nodeCopy(Node *from, Node *to, Node *src)
{
    if constexpr (isTrivial) {
        // Whole slots are copied, not sizeof(T) bytes: three chars take 24 bytes. The tests skip a
        // copy onto itself and an empty range.
        if (src != from && to - from > 0)
            std::memcpy(static_cast<void *>(from), static_cast<const void *>(src), (to - from) * sizeof(Node));
    } else {
        // Each element is copy-constructed. For heap nodes this makes a new node per slot; copying
        // the address would leave two blocks owning the same element.
        for (; from != to; ++from, ++src) {
            if constexpr (isInPlace)
                new (from) T(*reinterpret_cast<T *>(src));
            else
                from->v = new T(*static_cast<T *>(src->v));
        }
    }
}

template <typename T>
inline void ZvList<T>::nodeDestruct(Node *from, Node *to)
{
    // Back to front, the reverse of construction order.
    if constexpr (!isTrivial) {
        while (from != to)
            nodeDestruct(--to);
    } else {
        ZV_UNUSED(from);
        ZV_UNUSED(to);
    }
}

// Normally just one more reference to the same block. Elements are copied here when ref() refuses
// the reference.
template <typename T>
ZvList<T>::ZvList(const ZvList &l) : p(l.p)
{
    // p.detach() returns the old block, and the result is ignored because no reference was taken
    // on it: `l` still owns it and is the source of the copy.
    if (!p.d->ref.ref()) {
        // An unsharable block is never shared: the copy gets a block of its own.
        p.detach(p.d->alloc);
        nodeCopy(reinterpret_cast<Node *>(p.begin()), reinterpret_cast<Node *>(p.end()),
                  reinterpret_cast<Node *>(l.p.begin()));
    }
}

// Delegates to the default constructor first, so the object counts as constructed and its
// destructor cleans up if copying an element throws.
template <typename T>
ZvList<T>::ZvList(std::initializer_list<T> args) : ZvList()
{
    reserve(int(args.size()));
    for (const T &t : args)
        append(t);
}

template <typename T>
ZvList<T>::~ZvList()
{
    // deref() returns false when the last reference is gone; this list must then destroy the
    // elements and the block.
    if (!p.d->ref.deref())
        dealloc(p.d);
}

template <typename T>
ZvList<T> &ZvList<T>::operator=(const ZvList &l)
{
    if (p.d != l.p.d) {
        ZvList tmp(l); // takes the new block before the old one is let go
        swap(tmp);
    }
    return *this;
}

// Call it only once the count has dropped to zero. Elements go first because dispose() does not
// know their type.
template <typename T>
void ZvList<T>::dealloc(ZvListData::Data *data)
{
    nodeDestruct(reinterpret_cast<Node *>(data->array + data->begin),
                  reinterpret_cast<Node *>(data->array + data->end));
    ZvListData::dispose(data);
}

template <typename T>
typename ZvList<T>::Node *ZvList<T>::detach_helper_grow(int i, int c)
{
    // The old slots must be noted now: detach_grow() points `p` at the new block.
    Node *n = reinterpret_cast<Node *>(p.begin());
    ZvListData::Data *x = p.detach_grow(&i, c);
    // Copies the part before the gap, then the rest. With 5 elements, i = 2 and c = 1, two go to
    // positions 0 and 1, position 2 stays raw, and three go to positions 3 to 5.
    nodeCopy(reinterpret_cast<Node *>(p.begin()), reinterpret_cast<Node *>(p.begin() + i), n);
    nodeCopy(reinterpret_cast<Node *>(p.begin() + i + c), reinterpret_cast<Node *>(p.end()), n + i);
    // The old block is let go after the copying, since it is the source. Other owners may have
    // dropped it meanwhile, in which case this reference is the last and the block is destroyed
    // here.
    if (!x->ref.deref())
        dealloc(x);
    return reinterpret_cast<Node *>(p.begin() + i);
}

// As detach_helper_grow() but without a gap: same elements, new block with `alloc` slots.
template <typename T>
void ZvList<T>::detach_helper(int alloc)
{
    Node *n = reinterpret_cast<Node *>(p.begin());
    ZvListData::Data *x = p.detach(alloc);
    nodeCopy(reinterpret_cast<Node *>(p.begin()), reinterpret_cast<Node *>(p.end()), n);
    if (!x->ref.deref())
        dealloc(x);
}

template <typename T>
void ZvList<T>::reserve(int n)
{
    // `alloc` counts every slot of the block, including free ones before `begin`. A shared block
    // that is already large enough is left shared.
    if (p.d->alloc >= n)
        return;
    // A shared block cannot be resized under its other owners, so the list gets a copy with the
    // new capacity; an unshared one just has its slots moved.
    if (p.d->ref.isShared())
        detach_helper(n);
    else
        p.realloc(n);
}

template <typename T>
inline void ZvList<T>::append(const T &t)
{
    // Fast path: an unshared block with room at the end. The slot is filled
    // before `end` is written, so the counter can stay in a register across a
    // run of appends.
    ZvListData::Data *x = p.d;
    const uint e = uint(x->end); // unsigned: indexes without a sign extension
    if (ZV_LIKELY(!x->ref.isShared() && e < uint(x->alloc))) {
        // `t` may be an element of this list, as no slot moves on this path. If the copy throws,
        // `end` is unchanged and the list is as before.
        nodeConstruct(reinterpret_cast<Node *>(x->array + e), t);
        x->end = int(e + 1);
    } else {
        appendSlowly(t);
    }
}

template <typename T>
void ZvList<T>::appendSlowly(const T &t)
{
    if (p.d->ref.isShared()) {
        // INT_MAX stands for the end of the list: detach_grow() turns it into a real index, and
        // the helper returns the slot for that.
        nodeConstruct(detach_helper_grow(INT_MAX, 1), t);
    } else if constexpr (isInPlace) {
        // t may be an element of this list: take its value before the slots move.
        InPlaceValue value(t);
        value.relocateTo(reinterpret_cast<Node *>(p.append()));
    } else {
        // Growing moves the slots but not the heap nodes, so `t` stays valid even if it is an
        // element of this list.
        nodeConstruct(reinterpret_cast<Node *>(p.append()), t);
    }
}

template <typename T>
inline void ZvList<T>::prepend(const T &t)
{
    ZvListData::Data *x = p.d;
    // With begin at 3 the new element goes into slot 2; with begin at 0 this is -1 and there is no
    // free slot in front, so the slow path has to make room.
    const int b = x->begin - 1;
    if (ZV_LIKELY(!x->ref.isShared() && b >= 0)) {
        nodeConstruct(reinterpret_cast<Node *>(x->array + b), t);
        x->begin = b;
    } else {
        prependSlowly(t);
    }
}

template <typename T>
void ZvList<T>::prependSlowly(const T &t)
{
    if (p.d->ref.isShared()) {
        nodeConstruct(detach_helper_grow(0, 1), t);
    } else if constexpr (isInPlace) {
        InPlaceValue value(t);
        value.relocateTo(reinterpret_cast<Node *>(p.prepend()));
    } else {
        nodeConstruct(reinterpret_cast<Node *>(p.prepend()), t);
    }
}

// `i` equal to size() is allowed and inserts at the end. There is no fast path: an unshared list
// opens the gap through p.insert().
template <typename T>
void ZvList<T>::insert(int i, const T &t)
{
    ZV_ASSERT_X(i >= 0 && i <= p.size(), "ZvList<T>::insert", "index out of range");
    if (p.d->ref.isShared()) {
        nodeConstruct(detach_helper_grow(i, 1), t);
    } else if constexpr (isInPlace) {
        // The value is taken first because opening the gap shifts slots, and `t` may refer to one
        // of them.
        InPlaceValue value(t);
        value.relocateTo(reinterpret_cast<Node *>(p.insert(i)));
    } else {
        nodeConstruct(reinterpret_cast<Node *>(p.insert(i)), t);
    }
}

template <typename T>
void ZvList<T>::replace(int i, const T &t)
{
    ZV_ASSERT_X(i >= 0 && i < p.size(), "ZvList<T>::replace", "index out of range");
    if (p.d->ref.isShared()) {
        const T copy(t); // t may live in the block that the detach releases
        detach();
        reinterpret_cast<Node *>(p.at(i))->t() = copy;
    } else {
        reinterpret_cast<Node *>(p.at(i))->t() = t;
    }
}

template <typename T>
void ZvList<T>::removeAt(int i)
{
    ZV_ASSERT_X(i >= 0 && i < p.size(), "ZvList<T>::removeAt", "index out of range");
    // Must come before the destruction, or the element would be destroyed under the other lists
    // sharing the block.
    detach();
    nodeDestruct(reinterpret_cast<Node *>(p.at(i)));
    p.remove(i);
}

// One pass that destroys matches and slides the survivors down. Removing 7 from 7, 3, 7, 5 moves 3
// to position 0 and 5 to position 1; `kept` ends at position 2, so 4 - 2 = 2 are removed. A list
// without a match is not detached.
template <typename T>
int ZvList<T>::removeAll(const T &value)
{
    int index = indexOf(value);
    if (index == -1)
        return 0;
    const T t = value; // value may be one of the elements about to go
    detach();
    Node *i = reinterpret_cast<Node *>(p.at(index));
    Node *e = reinterpret_cast<Node *>(p.end());
    Node *kept = i;
    // The element at `index` is known to match, so it is destroyed without another comparison and
    // the loop starts behind it.
    nodeDestruct(i);
    while (++i != e) {
        if (i->t() == t)
            nodeDestruct(i);
        else
            *kept++ = *i; // slots are relocatable: in-place values and node addresses alike
    }
    const int removed = int(e - kept);
    // The slots behind `kept` hold destroyed elements or stale bytes of moved ones, so shortening
    // the range is enough; destroying them would be a second destruction.
    p.d->end -= removed;
    return removed;
}

template <typename T>
bool ZvList<T>::removeOne(const T &t)
{
    const int index = indexOf(t);
    if (index == -1)
        return false;
    removeAt(index);
    return true;
}

template <typename T>
T ZvList<T>::takeAt(int i)
{
    ZV_ASSERT_X(i >= 0 && i < p.size(), "ZvList<T>::takeAt", "index out of range");
    detach();
    Node *n = reinterpret_cast<Node *>(p.at(i));
    // The value is moved out, but the moved-from element still exists and has to be destroyed
    // before its slot is closed.
    T t = std::move(n->t());
    nodeDestruct(n);
    p.remove(i);
    return t;
}

template <typename T>
T ZvList<T>::takeFirst()
{
    ZV_ASSERT(!isEmpty());
    return takeAt(0);
}

template <typename T>
T ZvList<T>::takeLast()
{
    ZV_ASSERT(!isEmpty());
    return takeAt(p.size() - 1);
}

template <typename T>
void ZvList<T>::move(int from, int to)
{
    ZV_ASSERT_X(from >= 0 && from < p.size() && to >= 0 && to < p.size(), "ZvList<T>::move",
                "index out of range");
    if (from == to)
        return;
    detach();
    // Only slots change place: no T is copied or constructed, and a heap-held element keeps its
    // address.
    p.move(from, to);
}

template <typename T>
void ZvList<T>::swap(int i, int j)
{
    ZV_ASSERT_X(i >= 0 && i < p.size() && j >= 0 && j < p.size(), "ZvList<T>::swap", "index out of range");
    detach();
    // Swaps the two slots as raw words, which covers in-place values as well as node addresses and
    // runs no code of T.
    std::swap(*p.at(i), *p.at(j));
}

template <typename T>
int ZvList<T>::indexOf(const T &t, int from) const
{
    // A negative `from` counts back from the end: in a list of 5, -2 starts at 3, and -9 is
    // clamped to 0.
    if (from < 0)
        from = from + p.size() < 0 ? 0 : from + p.size();
    Node *e = reinterpret_cast<Node *>(p.end());
    // If `from` is at or beyond the size, the first test n < e already fails and the result is -1.
    // The result counts from the start of the list, not from `from`.
    for (Node *n = reinterpret_cast<Node *>(p.at(from)); n < e; ++n) {
        if (n->t() == t)
            return int(n - reinterpret_cast<Node *>(p.begin()));
    }
    return -1;
}

template <typename T>
int ZvList<T>::count(const T &t) const
{
    int c = 0;
    for (const T &e : *this)
        c += (e == t);
    return c;
}

template <typename T>
bool ZvList<T>::operator==(const ZvList &l) const
{
    if (p.size() != l.p.size())
        return false;
    // Lists on the same block are equal without comparing elements, which takes for granted that
    // each element equals itself.
    if (p.d == l.p.d)
        return true;
    // Walks both lists from the back. The sizes are equal here, so `li` stays in range as long as
    // `i` does.
    Node *i = reinterpret_cast<Node *>(p.end());
    Node *b = reinterpret_cast<Node *>(p.begin());
    Node *li = reinterpret_cast<Node *>(l.p.end());
    while (i != b) {
        --i;
        --li;
        if (!(i->t() == li->t()))
            return false;
    }
    return true;
}

template <typename T>
ZvList<T> ZvList<T>::mid(int pos, int alength) const
{
    using VelaPrivate::ZvContainerImplHelper;
    // Position and length go in by address so that the helper can adjust them; the code below uses
    // the adjusted values.
    switch (ZvContainerImplHelper::mid(size(), &pos, &alength)) {
    case ZvContainerImplHelper::Null:
    case ZvContainerImplHelper::Empty:
        return ZvList();
    // The whole list was asked for, so the result shares this block instead of copying it.
    case ZvContainerImplHelper::Full:
        return *this;
    case ZvContainerImplHelper::Subset:
        break;
    }
    ZvList cpy;
    cpy.p.detach(alength); // the old block is the static empty one: nothing to release
    // `end` is a slot index, not a count, so it equals the length because the new block starts at
    // slot 0. It must be set before the copy, which takes its range from it.
    cpy.p.d->end = alength;
    nodeCopy(reinterpret_cast<Node *>(cpy.p.begin()), reinterpret_cast<Node *>(cpy.p.end()),
              reinterpret_cast<Node *>(p.begin() + pos));
    return cpy;
}

template <typename T>
typename ZvList<T>::iterator ZvList<T>::erase(iterator it)
{
    // Unlike a range end, a single position must name an element.
    ZV_ASSERT_X(isValidIterator(it) && it.i != reinterpret_cast<Node *>(p.end()), "ZvList::erase",
                "The specified iterator argument 'it' is invalid");
    if (p.d->ref.isShared()) {
        // Detaching replaces the block, so the position is kept as an offset and turned back into
        // an iterator on the new one.
        const zvptrdiff offset = it.i - reinterpret_cast<Node *>(p.begin());
        it = begin() + offset;
    }
    nodeDestruct(it.i);
    return iterator(reinterpret_cast<Node *>(p.erase(reinterpret_cast<void **>(it.i))));
}

template <typename T>
typename ZvList<T>::iterator ZvList<T>::erase(iterator afirst, iterator alast)
{
    ZV_ASSERT_X(isValidIterator(afirst), "ZvList::erase", "The specified iterator argument 'afirst' is invalid");
    ZV_ASSERT_X(isValidIterator(alast) && afirst.i <= alast.i, "ZvList::erase",
                "The specified iterator argument 'alast' is invalid");
    // An empty range returns before anything is detached.
    if (afirst.i == alast.i)
        return afirst;
    const int index = int(afirst.i - reinterpret_cast<Node *>(p.begin()));
    const int n = int(alast.i - afirst.i);
    if (p.d->ref.isShared()) {
        afirst = begin() + index;
        alast = afirst + n;
    }
    // The elements are destroyed while their slots are still in place; p.remove() then closes the
    // gap of `n` slots.
    for (Node *node = afirst.i; node < alast.i; ++node)
        nodeDestruct(node);
    p.remove(index, n);
    // Built again from the index, because p.remove() moves slots. It refers to the element that
    // followed the range, or to the end.
    return begin() + index;
}

template <typename T>
ZvList<T> &ZvList<T>::operator+=(const ZvList &l)
{
    if (l.isEmpty())
        return *this;
    // A list still on the static empty block simply shares l's block, so no element is copied.
    if (p.d == &ZvListData::shared_null) {
        *this = l;
        return *this;
    }
    // Read before growing: when `l` is this list, its size changes with the append. Adding a list
    // of 3 to itself gives n = 3, a first new slot at position 3, and copies of positions 0 to 2.
    const int n = l.p.size();
    Node *first = p.d->ref.isShared() ? detach_helper_grow(INT_MAX, n)
                                      : reinterpret_cast<Node *>(p.append(l.p));
    // Read l's slots only now: when l is this list, its block may have moved.
    nodeCopy(first, reinterpret_cast<Node *>(p.end()), reinterpret_cast<Node *>(l.p.begin()));
    return *this;
}

#endif // ZVLIST_H
