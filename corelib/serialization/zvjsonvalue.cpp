// ZvJsonValue: JSON types derived from the stored CBOR-style code.
#include "serialization/zvjsonvalue.h"

#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsonarray.h"
#include "serialization/zvjsonobject.h"

#include <cstring>

namespace {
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

ZvJsonValue::ZvJsonValue(ZvCborValue &&v) noexcept : n(v.n), d(v.container), t(v.t)
{
    v.container = nullptr;
}

ZvJsonValue::ZvJsonValue(const ZvJsonValue &other) noexcept : n(other.n), d(other.d), t(other.t)
{
    if (d)
        d->addRef();
}

ZvJsonValue::ZvJsonValue(ZvJsonValue &&other) noexcept : n(other.n), d(other.d), t(other.t)
{
    other.d = nullptr;
}

ZvJsonValue &ZvJsonValue::operator=(const ZvJsonValue &other) noexcept
{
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
    if (t == ZvCborValue::Integer)
        return double(n);
    if (t == ZvCborValue::Double) {
        double v;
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
