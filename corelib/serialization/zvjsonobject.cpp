// ZvJsonObject: members read by index from key/value element pairs.
#include "serialization/zvjsonobject.h"

#include "serialization/zvcborcontainer_p.h"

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
