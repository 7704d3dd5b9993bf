// ZvJsonValue: JSON types derived from the stored CBOR-style code.
#include "serialization/zvjsonvalue.h"

#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsonarray.h"
#include "serialization/zvjsonobject.h"

#include <cstring>
#include <utility>

namespace {
// Bool maps to False, so a value made from the bare type Bool is false. Array, Object and String
// get their code without a container, which the readers below treat as empty.
ZvCborValue::Type storedCode(ZvJsonValue::Type type) noexcept
{
    switch (type) {
    case ZvJsonValue::Null:
        return ZvCborValue::Null;
    case ZvJsonValue::Bool:
        return ZvCborValue::False;
    case ZvJsonValue::Double:
        return ZvCborValue::Double;
    case ZvJsonValue::String:
        return ZvCborValue::String;
    case ZvJsonValue::Array:
        return ZvCborValue::Array;
    case ZvJsonValue::Object:
        return ZvCborValue::Map;
    default:
        return ZvCborValue::Undefined;
    }
}
} // namespace

ZvJsonValue::ZvJsonValue(Type type) noexcept : n(0), d(nullptr), t(storedCode(type)) {}

// The text becomes element 0 of a container of its own, and n holds that index.
ZvJsonValue::ZvJsonValue(const ZvString &s) : n(0), d(ZvCborContainerPrivate::create()), t(ZvCborValue::String)
{
    d->insertString(0, s.constData(), s.size());
}

ZvJsonValue::ZvJsonValue(ZvLatin1String s) : n(0), d(ZvCborContainerPrivate::create()), t(ZvCborValue::String)
{
    d->insertString(0, s);
}

// An n of -1 says that d is the array itself, not a container with the value at some index. An
// array never written has no container, hence the null check.
ZvJsonValue::ZvJsonValue(const ZvJsonArray &a) noexcept : n(-1), d(a.a), t(ZvCborValue::Array)
{
    if (d)
        d->addRef();
}

ZvJsonValue::ZvJsonValue(const ZvJsonObject &o) noexcept : n(-1), d(o.o), t(ZvCborValue::Map)
{
    if (d)
        d->addRef();
}

// Takes over the count that v held; clearing v.container keeps it from being given up twice.
ZvJsonValue::ZvJsonValue(ZvCborValue &&v) noexcept : n(v.n), d(v.container), t(v.t)
{
    v.container = nullptr;
}

ZvJsonValue::ZvJsonValue(const ZvJsonValue &other) noexcept : n(other.n), d(other.d), t(other.t)
{
    if (d)
        d->addRef();
}

// The source keeps its type but loses its container, so a moved-from text or array reads as empty.
ZvJsonValue::ZvJsonValue(ZvJsonValue &&other) noexcept : n(other.n), d(other.d), t(other.t)
{
    other.d = nullptr;
}

ZvJsonValue &ZvJsonValue::operator=(const ZvJsonValue &other) noexcept
{
    // The new count is taken before the old one is dropped, so self-assignment cannot free the
    // container in between.
    if (other.d)
        other.d->addRef();
    ZvCborContainerPrivate *old = d;
    n = other.n;
    d = other.d;
    t = other.t;
    if (old)
        old->deref();
    return *this;
}

ZvJsonValue &ZvJsonValue::operator=(ZvJsonValue &&other) noexcept
{
    // Without this test a self-move would clear d and then release the container it still needs.
    if (this != &other) {
        ZvCborContainerPrivate *old = d;
        n = other.n;
        d = other.d;
        t = other.t;
        other.d = nullptr;
        if (old)
            old->deref();
    }
    return *this;
}

ZvJsonValue::~ZvJsonValue()
{
    if (d)
        d->deref();
}

void ZvJsonValue::swap(ZvJsonValue &other) noexcept
{
    std::swap(n, other.n);
    std::swap(d, other.d);
    std::swap(t, other.t);
}

ZvJsonValue::Type ZvJsonValue::type() const noexcept
{
    switch (t) {
    case ZvCborValue::Integer:
    case ZvCborValue::Double:
        return Double;
    case ZvCborValue::String:
        return String;
    case ZvCborValue::Array:
        return Array;
    case ZvCborValue::Map:
        return Object;
    case ZvCborValue::False:
    case ZvCborValue::True:
        return Bool;
    case ZvCborValue::Null:
        return Null;
    default:
        return Undefined;
    }
}

bool ZvJsonValue::toBool(bool defaultValue) const noexcept
{
    if (t == ZvCborValue::True)
        return true;
    if (t == ZvCborValue::False)
        return false;
    return defaultValue;
}

double ZvJsonValue::toDouble(double defaultValue) const noexcept
{
    // Integers beyond 2^53 may be rounded here; toInteger() returns them exactly.
    if (t == ZvCborValue::Integer)
        return double(n);
    if (t == ZvCborValue::Double) {
        double v;
        // A Double keeps its bit pattern in n, so the bits are copied back instead of converting
        // the number.
        std::memcpy(&v, &n, sizeof v);
        return v;
    }
    return defaultValue;
}

ZvString ZvJsonValue::toString() const
{
    if (t == ZvCborValue::String && d)
        return d->stringAt(int(n));
    return ZvString();
}

ZvJsonArray ZvJsonValue::toArray() const
{
    // Only a negative n means that d is the array's own container. Anything else, including an
    // array without a container, gives an empty array.
    if (t == ZvCborValue::Array && n < 0 && d)
        return ZvJsonArray(d);
    return ZvJsonArray();
}

ZvJsonObject ZvJsonValue::toObject() const
{
    if (t == ZvCborValue::Map && n < 0 && d)
        return ZvJsonObject(d);
    return ZvJsonObject();
}

ZvCborValue ZvJsonPrivate::valueToElement(const ZvJsonValue &v)
{
    switch (v.type()) {
    case ZvJsonValue::Null:
        return ZvCborValue(ZvCborValue::Null);
    case ZvJsonValue::Bool:
        // type() merges True and False into Bool, so the stored code is passed on to keep which
        // one it was.
        return ZvCborValue(v.t);
    case ZvJsonValue::Double: {
        if (v.t == ZvCborValue::Integer)
            return ZvCborValue(nullptr, v.n, ZvCborValue::Integer);
        const double value = v.toDouble();
        // The range check comes first: outside it the conversion is undefined.
        if (value >= -9223372036854775808.0 && value < 9223372036854775808.0 && value == double(zvint64(value)))
            return ZvCborValue(nullptr, zvint64(value), ZvCborValue::Integer);
        // n already holds the double's bits. Fractions, infinities and NaN arrive here, since NaN
        // fails both range comparisons.
        return ZvCborValue(nullptr, v.n, ZvCborValue::Double);
    }
    case ZvJsonValue::String:
    case ZvJsonValue::Array:
    case ZvJsonValue::Object:
        // A text keeps its record (the store copies it); a container is shared.
        if (v.d)
            v.d->addRef();
        // The count taken above goes with the returned value, so v and the result can be released
        // independently.
        return ZvCborValue(v.d, v.n, v.t);
    default:
        return ZvCborValue(ZvCborValue::Undefined);
    }
}
