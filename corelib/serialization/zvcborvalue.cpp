// ZvCborValue's sharing and the element storage of ZvCborContainerPrivate.
#include "serialization/zvcborcontainer_p.h"

#include "text/zvascii_p.h"

#include <cstring>

using VelaCbor::ByteData;
using VelaCbor::Element;

// Copies share the container, and each value holds one count of it, which the destructor gives
// back. A value without a container carries its content in n alone.
ZvCborValue::ZvCborValue(const ZvCborValue &other) noexcept : n(other.n), container(other.container), t(other.t)
{
    if (container)
        container->addRef();
}

ZvCborValue &ZvCborValue::operator=(const ZvCborValue &other) noexcept
{
    // The new container is counted before the old one is dropped. Otherwise self-assignment, or
    // assigning a child held only by the old tree, could free the container that is about to be
    // stored.
    if (other.container)
        other.container->addRef();
    ZvCborContainerPrivate *old = container;
    n = other.n;
    container = other.container;
    t = other.t;
    if (old)
        old->deref();
    return *this;
}

ZvCborValue &ZvCborValue::operator=(ZvCborValue &&other) noexcept
{
    // The count moves over with the pointer, so no addRef is needed. Without the self check,
    // clearing other would empty this value and lose its count.
    if (this != &other) {
        ZvCborContainerPrivate *old = container;
        n = other.n;
        container = other.container;
        t = other.t;
        other.container = nullptr;
        other.n = 0;
        other.t = Undefined;
        if (old)
            old->deref();
    }
    return *this;
}

ZvCborValue::~ZvCborValue()
{
    if (container)
        container->deref();
}

namespace {
// Building makes and drops a container for every text value and every small
// record; reusing them with their buffers saves three allocations each.
constexpr int zvCacheSlots = 32;
// Upper limits on the buffer capacity a cached container may keep. With 32 slots, a thread holds
// at most 32 * 1024 = 32768 bytes of text buffers in its cache.
constexpr int zvCachedDataBytes = 1024;
constexpr int zvCachedElements = 64;

// Trivially destructible, so it stays usable while the thread's other objects
// go away; the closer below empties it.
struct ZvContainerCache
{
    // The first count entries are valid and are used as a stack. Each is an empty container that
    // has its count already set back to 1.
    ZvCborContainerPrivate *items[zvCacheSlots];
    int count;
    bool armed;
    bool closed;
};
thread_local ZvContainerCache zvContainerCache;

struct ZvContainerCacheCloser
{
    bool armed = false;
    ~ZvContainerCacheCloser() { ZvCborContainerPrivate::closeCache(); }
};
thread_local ZvContainerCacheCloser zvContainerCacheCloser;
} // namespace

// The result has a count of 1 that belongs to the caller, whether it is new or comes from the
// cache; recycle() has already reset a cached one.
ZvCborContainerPrivate *ZvCborContainerPrivate::create()
{
    ZvContainerCache &cache = zvContainerCache;
    if (cache.count > 0)
        return cache.items[--cache.count];
    ZvCborContainerPrivate *d = new ZvCborContainerPrivate;
    ZV_CHECK_PTR(d);
    return d;
}

void ZvCborContainerPrivate::recycle(ZvCborContainerPrivate *d) noexcept
{
    ZvContainerCache &cache = zvContainerCache;
    // Once closed, the cache must take nothing more, because the closer has run and would not
    // empty it again. The children's counts must be dropped before this call: neither path here
    // does it.
    if (cache.closed || cache.count == zvCacheSlots) {
        delete d;
        return;
    }
    if (!cache.armed) {
        // The first use on this thread makes the closer, which registers its
        // destructor for the thread's end.
        zvContainerCacheCloser.armed = true;
        cache.armed = true;
    }
    // resize(0) keeps the allocation for the next user. A buffer that is shared with another
    // container or is too large is let go instead.
    if (d->elements.isDetached() && d->elements.capacity() <= zvCachedElements)
        d->elements.resize(0);
    else
        d->elements = ZvVector<Element>();
    if (d->data.isDetached() && d->data.capacity() <= zvCachedDataBytes)
        d->data.resize(0);
    else
        d->data.clear();
    d->usedData = 0;
    d->ref.value = 1;
    cache.items[cache.count++] = d;
}

void ZvCborContainerPrivate::closeCache() noexcept
{
    ZvContainerCache &cache = zvContainerCache;
    // Set before the loop and never cleared, so a container released later on this thread is
    // deleted directly.
    cache.closed = true;
    while (cache.count > 0)
        delete cache.items[--cache.count];
}

// After the last count is gone, this object may be deleted or handed out again by create(), so a
// caller must not touch it afterwards. Children are released recursively, before their parent.
void ZvCborContainerPrivate::deref() noexcept
{
    if (--ref.value != 0)
        return;
    // A whole tree goes with its last reference. Reading through constData()
    // walks a shared element list without copying it: nothing is written.
    const Element *e = elements.constData();
    for (int i = 0, count = elements.size(); i < count; ++i) {
        if (e[i].flags & Element::HasContainer)
            e[i].container()->deref();
    }
    recycle(this);
}

int ZvCborContainerPrivate::reserveByteData(int length)
{
    // Rounds the end of data up to the alignment of the length word: with 10 bytes in use the
    // record starts at 12, and a 5-byte text makes the new size 12 + 4 + 5 = 21. The sum is done
    // in 64 bits so that the assertion sees the true size.
    const int offset = (data.size() + int(ZV_ALIGNOF(ByteData)) - 1) & ~(int(ZV_ALIGNOF(ByteData)) - 1);
    const zvint64 newSize = zvint64(offset) + zvint64(sizeof(ByteData)) + length;
    ZV_ASSERT(newSize <= 0x7fffffff - 1);
    data.resize(int(newSize));
    const zvint32 len = length;
    std::memcpy(data.data() + offset, &len, sizeof len);
    usedData += length + int(sizeof(ByteData));
    return offset;
}

int ZvCborContainerPrivate::addByteData(const char *bytes, int length)
{
    // Appends, whose common case is inline, instead of a resize and a copy.
    static const char padding[ZV_ALIGNOF(ByteData)] = {};
    // The distance to the next aligned offset: a size of 10 gives 2, a size of 12 gives 0. The
    // layout must match that of reserveByteData(). An offset is returned, not a pointer, because
    // later growth may move the buffer.
    const int pad = -data.size() & (int(ZV_ALIGNOF(ByteData)) - 1);
    const int offset = data.size() + pad;
    ZV_ASSERT(zvint64(offset) + zvint64(sizeof(ByteData)) + length <= 0x7fffffff - 1);
    const zvint32 len = length;
    data.append(padding, pad);
    data.append(reinterpret_cast<const char *>(&len), int(sizeof len));
    data.append(bytes, length);
    usedData += length + int(sizeof(ByteData));
    return offset;
}

void ZvCborContainerPrivate::appendText(const char *bytes, int length, ZvCborValue::Type type, int extraFlags)
{
    insertText(elements.size(), bytes, length, type, extraFlags);
}

void ZvCborContainerPrivate::insertText(int i, const char *bytes, int length, ZvCborValue::Type type,
                                        int extraFlags)
{
    // extraFlags names the encoding. With neither TextIsAscii nor TextIsUtf16 set, stringAt()
    // decodes the bytes as UTF-8.
    const int offset = addByteData(bytes, length);
    elements.insert(i, Element(offset, type, Element::HasByteData | extraFlags));
}

Element ZvCborContainerPrivate::stringElement(const ZvChar *units, int length)
{
    const ushort *u = reinterpret_cast<const ushort *>(units);
    int ascii = 0;
    // A single unit of 0x80 or above makes the whole text UTF-16: five ASCII letters take 5 bytes,
    // but 10 if one of them is accented.
    while (ascii < length && u[ascii] < 0x80)
        ++ascii;
    if (ascii < length) {
        ZV_ASSERT(length <= 0x3fffffff);
        const int offset = addByteData(reinterpret_cast<const char *>(units), length * 2);
        return Element(offset, ZvCborValue::String, Element::HasByteData | Element::TextIsUtf16);
    }
    const int offset = reserveByteData(length);
    char *dst = data.data() + offset + sizeof(ByteData);
    for (int k = 0; k < length; ++k)
        dst[k] = char(u[k]);
    return Element(offset, ZvCborValue::String, Element::HasByteData | Element::TextIsAscii);
}

Element ZvCborContainerPrivate::stringElement(ZvLatin1String text)
{
    if (VelaPrivate::isAscii(text)) {
        const int offset = addByteData(text.latin1(), text.size());
        return Element(offset, ZvCborValue::String, Element::HasByteData | Element::TextIsAscii);
    }
    // No flag stands for Latin-1, and stringAt() would read bytes from 0x80 up as UTF-8, so the
    // text is widened first.
    const ZvString wide(text);
    const int offset = addByteData(reinterpret_cast<const char *>(wide.constData()), wide.size() * 2);
    return Element(offset, ZvCborValue::String, Element::HasByteData | Element::TextIsUtf16);
}

void ZvCborContainerPrivate::insertString(int i, const ZvChar *units, int length)
{
    elements.insert(i, stringElement(units, length));
}

void ZvCborContainerPrivate::insertString(int i, ZvLatin1String text)
{
    elements.insert(i, stringElement(text));
}

void ZvCborContainerPrivate::insertPair(int i, const Element &first, const Element &second)
{
    // One move of the tail instead of one per element.
    const int count = elements.size();
    ZV_ASSERT(i >= 0 && i <= count);
    // With 4 elements and i = 2, elements 2 and 3 move to 4 and 5. The ranges can overlap, hence
    // memmove. The pointer is fetched after the resize, which may reallocate. Moving the raw bytes
    // leaves the counts right, as each element still exists once.
    elements.resize(count + 2);
    Element *e = elements.data();
    std::memmove(static_cast<void *>(e + i + 2), static_cast<const void *>(e + i), size_t(count - i) * sizeof(Element));
    e[i] = first;
    e[i + 1] = second;
}

void ZvCborContainerPrivate::insertMember(int i, const ZvChar *units, int length)
{
    // The null placeholder has no flags, so a later replaceAt() on it has nothing to release.
    insertPair(i, stringElement(units, length), Element(0, ZvCborValue::Null));
}

void ZvCborContainerPrivate::insertMember(int i, ZvLatin1String key)
{
    insertPair(i, stringElement(key), Element(0, ZvCborValue::Null));
}

ZvCborContainerPrivate *ZvCborContainerPrivate::detach(ZvCborContainerPrivate *d, int reserve)
{
    ZvCborContainerPrivate *copy = create();
    // The caller takes the first count with addRef(), as elementFor() does; with the 1 from
    // create() the copy would never be freed.
    copy->ref.value = 0;
    if (!d)
        return copy;
    copy->usedData = d->usedData;
    copy->data = d->data;
    copy->elements = d->elements;
    if (reserve > copy->elements.size())
        copy->elements.reserve(reserve);
    // The reserve above is skipped when the list is already long enough, so this call makes sure
    // the list is the copy's own. The children are then counted again, since each is now released
    // once by either container.
    copy->elements.detach();
    const Element *e = copy->elements.constData();
    for (int i = 0, count = copy->elements.size(); i < count; ++i) {
        if (e[i].flags & Element::HasContainer)
            e[i].container()->addRef();
    }
    return copy;
}

// The element itself stays in the list, so the caller must overwrite or remove it at once, or its
// count would be dropped twice. For a 5-byte text, usedData falls by 9; the bytes remain in data.
void ZvCborContainerPrivate::release(const Element &e) noexcept
{
    if (e.flags & Element::HasContainer)
        e.container()->deref();
    else if (e.flags & Element::HasByteData)
        usedData -= byteData(e)->len + int(sizeof(ByteData));
}

Element ZvCborContainerPrivate::elementFor(const ZvCborValue &value)
{
    // An array or map without a container is an empty one, and its element gets the value 0
    // whatever n holds.
    if (!value.container) {
        const bool empty = value.t == ZvCborValue::Array || value.t == ZvCborValue::Map;
        return Element(empty ? 0 : value.n, value.t);
    }
    // A negative n means that the value is the whole container; otherwise n is the index of a text
    // element inside it. valueAt() makes values of both kinds.
    if (value.n < 0) {
        ZvCborContainerPrivate *child = value.container;
        // A container that held itself would keep its own count above zero for good. A snapshot
        // goes in instead, and its count rises from 0 to 1 below.
        if (child == this) {
            // The caller's value holds a count besides the container's own.
            ZV_ASSERT(ref.loadRelaxed() >= 2);
            child = detach(this, 0);
        }
        child->addRef();
        return Element(zvint64(zvuintptr(child)), value.t, Element::HasContainer);
    }
    // A text: copy its record into this container, keeping the flags.
    const Element source = value.container->elements.at(int(value.n));
    if (!(source.flags & Element::HasByteData))
        return source;
    const ByteData *b = value.container->byteData(source);
    int offset;
    if (value.container == this) {
        // Growing data may move the record being copied.
        const ZvByteArray bytes(b->byte(), b->len);
        offset = addByteData(bytes.constData(), bytes.size());
    } else {
        offset = addByteData(b->byte(), b->len);
    }
    return Element(offset, source.type, source.flags);
}

void ZvCborContainerPrivate::append(const ZvCborValue &value)
{
    elements.append(elementFor(value));
}

void ZvCborContainerPrivate::insertAt(int i, const ZvCborValue &value)
{
    elements.insert(i, elementFor(value));
}

void ZvCborContainerPrivate::replaceAt(int i, const ZvCborValue &value)
{
    // The new element first: the value may live in what the old one holds.
    const Element e = elementFor(value);
    release(elements.at(i));
    elements[i] = e;
}

void ZvCborContainerPrivate::removeAt(int i)
{
    release(elements.at(i));
    elements.remove(i);
}

ZvCborValue ZvCborContainerPrivate::valueAt(int idx) const
{
    const Element &e = elements.at(idx);
    if (e.flags & Element::HasContainer) {
        ZvCborContainerPrivate *child = e.container();
        // A tag is passed on only if it has exactly two elements. The test comes before addRef(),
        // so the early return leaves no count behind.
        if (e.type == ZvCborValue::Tag && child->elements.size() != 2)
            return ZvCborValue(ZvCborValue::Invalid);
        child->addRef();
        return ZvCborValue(child, -1, e.type);
    }
    if (e.flags & Element::HasByteData) {
        // The text is not copied: the value keeps this container alive and finds the text by its
        // index. The cast is needed because the count changes even on a const container.
        const_cast<ZvCborContainerPrivate *>(this)->addRef();
        return ZvCborValue(const_cast<ZvCborContainerPrivate *>(this), idx, e.type);
    }
    return ZvCborValue(nullptr, e.value, e.type);
}

ZvString ZvCborContainerPrivate::stringAt(int idx) const
{
    const Element &e = elements.at(idx);
    // Numbers, containers and other elements without a text record give a default-constructed
    // string.
    if (!(e.flags & Element::HasByteData))
        return ZvString();
    const ByteData *b = byteData(e);
    if (e.flags & Element::TextIsUtf16) {
        // The units are taken as they are: the UTF-16 decoder would treat a
        // leading U+FEFF or U+FFFE as a byte-order mark.
        return ZvString(reinterpret_cast<const ZvChar *>(b->utf16()), b->len / 2);
    }
    if (e.flags & Element::TextIsAscii)
        return ZvString::fromLatin1(b->byte(), b->len);
    const uchar *u = reinterpret_cast<const uchar *>(b->byte());
    if (b->len >= 3 && u[0] == 0xef && u[1] == 0xbb && u[2] == 0xbf) {
        // The UTF-8 decoder drops a leading byte-order mark; inside a text
        // U+FEFF is a character and must survive.
        ZvString text(1, ZvChar(ushort(0xfeff)));
        // The decoder gets the whole record and drops just the leading mark, which the unit
        // already in text replaces: ef bb bf 41 gives U+FEFF followed by "A".
        text.append(ZvString::fromUtf8(b->byte(), b->len));
        return text;
    }
    return ZvString::fromUtf8(b->byte(), b->len);
}
