// The storage behind JSON arrays, objects and texts: a shared list of typed
// elements plus one byte buffer holding the texts of all of them, each text a
// 4-aligned record {length, bytes}. The parser fills it in one pass; the
// building operations copy a shared container before they write to it.
#ifndef ZVCBORCONTAINER_P_H
#define ZVCBORCONTAINER_P_H

#include "serialization/zvcborvalue.h"
#include "global/zvtypeinfo.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvvector.h"

namespace VelaCbor {

struct Element
{
    enum ValueFlag : int {
        HasContainer = 0x0001, // value is a child container; this element owns one count of it
        HasByteData = 0x0002,  // value is the offset of a ByteData record in data
        TextIsUtf16 = 0x0004,  // the record holds UTF-16 units in host order
        TextIsAscii = 0x0008   // every byte of the record is below 0x80
    };

    zvint64 value;
    ZvCborValue::Type type;
    int flags;

    Element(zvint64 v = 0, ZvCborValue::Type t = ZvCborValue::Undefined, int f = 0) noexcept
        : value(v), type(t), flags(f)
    {
    }

    ZvCborContainerPrivate *container() const noexcept
    {
        return reinterpret_cast<ZvCborContainerPrivate *>(zvuintptr(value));
    }
};

struct ByteData
{
    zvint32 len;

    const char *byte() const noexcept { return reinterpret_cast<const char *>(this + 1); }
    const ushort *utf16() const noexcept { return reinterpret_cast<const ushort *>(this + 1); }
};

} // namespace VelaCbor

ZV_DECLARE_TYPEINFO(VelaCbor::Element, ZV_PRIMITIVE_TYPE);

class ZvCborContainerPrivate
{
public:
    // Plain share count: containers never cross threads.
    struct ShareCount
    {
        int value;
        int loadRelaxed() const noexcept { return value; }
    };

    ShareCount ref = { 1 };
    // Bytes of data that elements still refer to (records with their length
    // words); a replaced or removed text stays in data but stops counting.
    zvint32 usedData = 0;
    ZvByteArray data;
    ZvVector<VelaCbor::Element> elements;

    ZvCborContainerPrivate() = default;
    ZV_DISABLE_COPY(ZvCborContainerPrivate)

    static ZvCborContainerPrivate *create();
    // The container a value refers to, without taking a count.
    static ZvCborContainerPrivate *containerOf(const ZvCborValue &v) noexcept { return v.container; }
    void addRef() noexcept { ++ref.value; }
    // Drops one count; the last one releases the children and frees this.
    void deref() noexcept;

    // A copy with count 0 that shares d's byte data, owns its element list
    // (with room for reserve elements) and counts each child once more; a
    // null d gives a new empty container.
    static ZvCborContainerPrivate *detach(ZvCborContainerPrivate *d, int reserve);

    void appendText(const char *bytes, int length, ZvCborValue::Type type, int extraFlags);
    void insertText(int i, const char *bytes, int length, ZvCborValue::Type type, int extraFlags);
    // A string element of text made here: bytes when every unit is ASCII,
    // else UTF-16 units.
    void insertString(int i, const ZvChar *units, int length);
    void insertString(int i, ZvLatin1String text);
    // A new object member at element i: the key as insertString stores it and
    // a null value, moved into place together.
    void insertMember(int i, const ZvChar *units, int length);
    void insertMember(int i, ZvLatin1String key);
    // Store a value as element i: a child takes one more count, a text is
    // copied into this container's data with its flags.
    void append(const ZvCborValue &value);
    void insertAt(int i, const ZvCborValue &value);
    void replaceAt(int i, const ZvCborValue &value);
    void removeAt(int i);
    // Lets go of what an element holds: its child's count, or its text's
    // share of usedData.
    void release(const VelaCbor::Element &e) noexcept;

    ZvCborValue valueAt(int idx) const;
    ZvString stringAt(int idx) const;

    // The record of a HasByteData element, its bounds checked.
    const VelaCbor::ByteData *byteData(const VelaCbor::Element &e) const;

    // Frees the containers kept for reuse on this thread; later releases on it
    // free theirs at once.
    static void closeCache() noexcept;

private:
    ~ZvCborContainerPrivate() = default;
    // A container whose last count went: kept for the next create() on this
    // thread, with its buffers when they are small and its own, else freed.
    static void recycle(ZvCborContainerPrivate *d) noexcept;
    VelaCbor::Element elementFor(const ZvCborValue &value);
    // The element of a string, its text stored in data.
    VelaCbor::Element stringElement(const ZvChar *units, int length);
    VelaCbor::Element stringElement(ZvLatin1String text);
    void insertPair(int i, const VelaCbor::Element &first, const VelaCbor::Element &second);
    int addByteData(const char *bytes, int length);
    // Room for a record of length bytes, its length word written; the bytes
    // are the caller's to fill.
    int reserveByteData(int length);
};

// Inline: the key search reads a record at every step.
inline const VelaCbor::ByteData *ZvCborContainerPrivate::byteData(const VelaCbor::Element &e) const
{
    const size_t offset = size_t(e.value);
    ZV_ASSERT((offset % ZV_ALIGNOF(VelaCbor::ByteData)) == 0);
    ZV_ASSERT(offset + sizeof(VelaCbor::ByteData) <= size_t(data.size()));
    const VelaCbor::ByteData *b = reinterpret_cast<const VelaCbor::ByteData *>(data.constData() + offset);
    ZV_ASSERT(offset + sizeof(*b) + size_t(b->len) <= size_t(data.size()));
    return b;
}

#endif // ZVCBORCONTAINER_P_H
