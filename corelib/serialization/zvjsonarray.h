// A read-only JSON array: one shared reference to the container of its items,
// or none for an empty array. Copying shares the items.
#ifndef ZVJSONARRAY_H
#define ZVJSONARRAY_H

#include "serialization/zvjsonvalue.h"

class ZvJsonArray
{
public:
    ZvJsonArray() noexcept : a(nullptr) {}
    ZvJsonArray(const ZvJsonArray &other) noexcept;
    ZvJsonArray(ZvJsonArray &&other) noexcept : a(other.a) { other.a = nullptr; }
    ZvJsonArray &operator=(const ZvJsonArray &other) noexcept;
    ZvJsonArray &operator=(ZvJsonArray &&other) noexcept;
    ~ZvJsonArray();

    int size() const noexcept;
    // Undefined outside 0 to size() - 1.
    ZvJsonValue at(int i) const;

private:
    friend class ZvJsonValue;
    friend class ZvJsonDocument;
    explicit ZvJsonArray(ZvCborContainerPrivate *array) noexcept;

    ZvCborContainerPrivate *a;
};

#endif // ZVJSONARRAY_H
