// ZvJsonArray: bounds-checked reads and copy-on-write changes of a shared
// item container.
#include "serialization/zvjsonarray.h"

#include "serialization/zvcborcontainer_p.h"

// Adds a count of its own; the caller keeps the one it holds.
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

ZvJsonArray::ZvJsonArray(const ZvJsonValue &value) : a(nullptr)
{
    // Needs a to be null already, since insert() reads it through size() and then creates the
    // container.
    append(value);
}

ZvJsonArray &ZvJsonArray::operator=(const ZvJsonArray &other) noexcept
{
    // Counting the new container before releasing the old one keeps self-assignment from dropping
    // the last count.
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

bool ZvJsonArray::detach(int reserve)
{
    if (!a)
        return true;
    if (a->ref.loadRelaxed() > 1) {
        // With 3 shared items, insert() passes 4, so the copy has room for the new one. The copy
        // gets its count here, and only then is the old container released, which its other
        // holders keep using.
        ZvCborContainerPrivate *copy = ZvCborContainerPrivate::detach(a, reserve ? reserve : a->elements.size());
        copy->addRef();
        a->deref();
        a = copy;
    }
    return a;
}

void ZvJsonArray::insert(int i, const ZvJsonValue &value)
{
    if (i < 0 || i > size())
        return;
    if (!a)
        a = ZvCborContainerPrivate::create();
    else
        detach(a->elements.size() + 1);
    if (value.type() == ZvJsonValue::Undefined)
        a->insertAt(i, ZvCborValue(ZvCborValue::Null));
    else
        a->insertAt(i, ZvJsonPrivate::valueToElement(value));
}

void ZvJsonArray::replace(int i, const ZvJsonValue &value)
{
    if (i < 0 || i >= size())
        return;
    // The range check has ruled out a missing container, so a can be used directly. Detaching must
    // come before the change, or other arrays sharing the items would see it.
    detach(0);
    a->replaceAt(i, ZvJsonPrivate::valueToElement(value));
}
