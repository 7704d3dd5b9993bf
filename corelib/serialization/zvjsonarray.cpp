// ZvJsonArray: bounds-checked reads of a shared item container.
#include "serialization/zvjsonarray.h"

#include "serialization/zvcborcontainer_p.h"

ZvJsonArray::ZvJsonArray(ZvCborContainerPrivate *array) noexcept : a(array)
{
    ZV_ASSERT(array);
    a->addRef();
}

ZvJsonArray::ZvJsonArray(const ZvJsonArray &other) noexcept : a(other.a)
{
    if (a)
        a->addRef();
}

ZvJsonArray &ZvJsonArray::operator=(const ZvJsonArray &other) noexcept
{
    if (other.a)
        other.a->addRef();
    if (a)
        a->deref();
    a = other.a;
    return *this;
}

ZvJsonArray &ZvJsonArray::operator=(ZvJsonArray &&other) noexcept
{
    if (this != &other) {
        if (a)
            a->deref();
        a = other.a;
        other.a = nullptr;
    }
    return *this;
}

ZvJsonArray::~ZvJsonArray()
{
    if (a)
        a->deref();
}

int ZvJsonArray::size() const noexcept
{
    return a ? a->elements.size() : 0;
}

ZvJsonValue ZvJsonArray::at(int i) const
{
    if (!a || i < 0 || i >= a->elements.size())
        return ZvJsonValue(ZvJsonValue::Undefined);
    return ZvJsonValue(a->valueAt(i));
}
