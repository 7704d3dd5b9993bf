// ZvJsonObject: members read by index from key/value element pairs, and
// written in key order with copy on write.
#include "serialization/zvjsonobject.h"

#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsonkeys_p.h"
#include "text/zvstringconverter_p.h"

#include <cstring>

using VelaCbor::Element;

namespace {

inline int sign(int v) noexcept
{
    return (v > 0) - (v < 0);
}

int compareUnits(const VelaCbor::ByteData *b, const ZvString &key) noexcept
{
    return ZvString::compare_helper(reinterpret_cast<const ZvChar *>(b->utf16()), b->len / 2, key.constData(),
                                    key.size());
}

int compareUnits(const VelaCbor::ByteData *b, ZvLatin1String key) noexcept
{
    return ZvString::compare_helper(reinterpret_cast<const ZvChar *>(b->utf16()), b->len / 2, key);
}

int compareBytes(const VelaCbor::ByteData *b, const ZvString &key) noexcept
{
    return ZvUtf8::compareUtf8(b->byte(), b->len, key.constData(), key.size());
}

int compareBytes(const VelaCbor::ByteData *b, ZvLatin1String key) noexcept
{
    return ZvUtf8::compareUtf8(b->byte(), b->len, key);
}

// An ASCII record holds one code point per byte, so it orders against UTF-16
// units unit by unit (a unit above 0x7f sorts after every byte either way).
int compareAscii(const VelaCbor::ByteData *b, const ZvString &key) noexcept
{
    const uchar *bytes = reinterpret_cast<const uchar *>(b->byte());
    const ushort *units = reinterpret_cast<const ushort *>(key.constData());
    const int length = key.size();
    const int common = b->len < length ? b->len : length;
    for (int k = 0; k < common; ++k) {
        if (bytes[k] != units[k])
            return int(bytes[k]) - int(units[k]);
    }
    return sign(b->len - length);
}

// Latin-1 bytes are their code points too: a plain unsigned byte comparison.
int compareAscii(const VelaCbor::ByteData *b, ZvLatin1String key) noexcept
{
    const int length = key.size();
    const int common = b->len < length ? b->len : length;
    if (common) {
        if (const int r = std::memcmp(b->byte(), key.latin1(), size_t(common)))
            return r;
    }
    return sign(b->len - length);
}

// The order of stored key e against the key sought.
template <typename Key>
int compareKey(const ZvCborContainerPrivate *o, const Element &e, const Key &key) noexcept
{
    if (e.type != ZvCborValue::String)
        return sign(int(e.type) - int(ZvCborValue::String));
    if (!(e.flags & Element::HasByteData))
        return key.isEmpty() ? 0 : -1;
    const VelaCbor::ByteData *b = o->byteData(e);
    if (e.flags & Element::TextIsUtf16)
        return compareUnits(b, key);
    return (e.flags & Element::TextIsAscii) ? compareAscii(b, key) : compareBytes(b, key);
}

template <typename Key>
ZvJsonPrivate::KeyPosition lowerBound(const ZvCborContainerPrivate *o, const Key &key) noexcept
{
    // Over member numbers; the element index is twice that.
    int first = 0;
    int count = o ? o->elements.size() / 2 : 0;
    const Element *e = o ? o->elements.constData() : nullptr;
    // The final position is the last probe that did not compare less (or the
    // end), so its result tells whether the key is there: no second look.
    int atFirst = 1;
    while (count > 0) {
        const int half = count / 2;
        const int order = compareKey(o, e[2 * (first + half)], key);
        // Selects rather than branches: the outcome is data-dependent.
        const bool less = order < 0;
        atFirst = less ? atFirst : order;
        first = less ? first + half + 1 : first;
        count = less ? count - half - 1 : half;
    }
    const bool found = o && 2 * first < o->elements.size() && atFirst == 0;
    return { 2 * first, found };
}

} // namespace

ZvJsonPrivate::KeyPosition ZvJsonPrivate::findKey(const ZvCborContainerPrivate *o, const ZvString &key)
{
    return lowerBound(o, key);
}

ZvJsonPrivate::KeyPosition ZvJsonPrivate::findKey(const ZvCborContainerPrivate *o, ZvLatin1String key)
{
    return lowerBound(o, key);
}

ZvJsonElementRef &ZvJsonElementRef::operator=(const ZvJsonValue &value)
{
    // The index stays what it was when the reference was made.
    if (m_index < m_object->size())
        m_object->setValueAt(m_index, value);
    return *this;
}

ZvJsonObject::ZvJsonObject(ZvCborContainerPrivate *object) noexcept : o(object)
{
    ZV_ASSERT(o);
    o->addRef();
}

ZvJsonObject::ZvJsonObject(const ZvJsonObject &other) noexcept : o(other.o)
{
    if (o)
        o->addRef();
}

ZvJsonObject &ZvJsonObject::operator=(const ZvJsonObject &other) noexcept
{
    if (other.o)
        other.o->addRef();
    if (o)
        o->deref();
    o = other.o;
    return *this;
}

ZvJsonObject &ZvJsonObject::operator=(ZvJsonObject &&other) noexcept
{
    if (this != &other) {
        if (o)
            o->deref();
        o = other.o;
        other.o = nullptr;
    }
    return *this;
}

ZvJsonObject::~ZvJsonObject()
{
    if (o)
        o->deref();
}

int ZvJsonObject::size() const noexcept
{
    return o ? o->elements.size() / 2 : 0;
}

ZvString ZvJsonObject::keyAt(int i) const
{
    ZV_ASSERT(o && i >= 0 && i * 2 < o->elements.length());
    return o->stringAt(i * 2);
}

ZvJsonValue ZvJsonObject::valueAt(int i) const
{
    if (!o || i < 0 || 2 * zvint64(i) + 1 >= o->elements.size())
        return ZvJsonValue(ZvJsonValue::Undefined);
    return ZvJsonValue(o->valueAt(2 * i + 1));
}

bool ZvJsonObject::detach(int reservePairs)
{
    if (!o)
        return true;
    if (o->ref.loadRelaxed() > 1) {
        ZvCborContainerPrivate *copy =
            ZvCborContainerPrivate::detach(o, reservePairs ? 2 * reservePairs : o->elements.size());
        copy->addRef();
        o->deref();
        o = copy;
    }
    return o;
}

namespace {
void insertMember(ZvCborContainerPrivate *o, int i, const ZvString &key)
{
    o->insertMember(i, key.constData(), key.size());
}

void insertMember(ZvCborContainerPrivate *o, int i, ZvLatin1String key)
{
    o->insertMember(i, key);
}
} // namespace

template <typename Key>
ZvJsonElementRef ZvJsonObject::memberFor(const Key &key)
{
    if (!o)
        o = ZvCborContainerPrivate::create();
    const ZvJsonPrivate::KeyPosition pos = ZvJsonPrivate::findKey(o, key);
    if (!pos.keyExists) {
        // detach() does nothing to an unshared container: no call for it.
        if (o->ref.loadRelaxed() > 1)
            detach(o->elements.size() / 2 + 1);
        insertMember(o, pos.index, key);
    }
    return ZvJsonElementRef(this, pos.index / 2);
}

ZvJsonElementRef ZvJsonObject::operator[](const ZvString &key)
{
    return memberFor(key);
}

ZvJsonElementRef ZvJsonObject::operator[](ZvLatin1String key)
{
    return memberFor(key);
}

void ZvJsonObject::setValueAt(int i, const ZvJsonValue &value)
{
    if (i < 0 || i >= size())
        return;
    if (o->ref.loadRelaxed() > 1)
        detach(0);
    if (value.type() == ZvJsonValue::Undefined) {
        o->removeAt(2 * i + 1);
        o->removeAt(2 * i);
        return;
    }
    o->replaceAt(2 * i + 1, ZvJsonPrivate::valueToElement(value));
}

template <typename Key>
ZvJsonValue ZvJsonObject::valueFor(const Key &key) const
{
    const ZvJsonPrivate::KeyPosition pos = ZvJsonPrivate::findKey(o, key);
    return pos.keyExists ? valueAt(pos.index / 2) : ZvJsonValue(ZvJsonValue::Undefined);
}

ZvJsonValue ZvJsonObject::value(const ZvString &key) const
{
    return valueFor(key);
}

ZvJsonValue ZvJsonObject::value(ZvLatin1String key) const
{
    return valueFor(key);
}

bool ZvJsonObject::contains(const ZvString &key) const
{
    return ZvJsonPrivate::findKey(o, key).keyExists;
}

bool ZvJsonObject::contains(ZvLatin1String key) const
{
    return ZvJsonPrivate::findKey(o, key).keyExists;
}
