// The storage behind JSON arrays, objects and texts: a shared list of typed
// elements plus one byte buffer holding the texts of all of them, each text a
// 4-aligned record {length, bytes}. Filled once by the parser, then only read.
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

    void appendText(const char *bytes, int length, ZvCborValue::Type type, int extraFlags);
    void append(const ZvCborValue &value);

    ZvCborValue valueAt(int idx) const;
    ZvString stringAt(int idx) const;

    // The record of a HasByteData element, its bounds checked.
    const VelaCbor::ByteData *byteData(const VelaCbor::Element &e) const;

private:
    ~ZvCborContainerPrivate() = default;
    ZvCborContainerPrivate *detachedCopy();
    int addByteData(const char *bytes, int length);
};

#endif // ZVCBORCONTAINER_P_H
