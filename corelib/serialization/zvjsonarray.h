// A JSON array: one shared reference to the container of its items, or none
// for an array never written. Copying shares the items; every write copies a
// shared container first, so copies never see each other's changes.
#ifndef ZVJSONARRAY_H
#define ZVJSONARRAY_H

#include "serialization/zvjsonvalue.h"

class ZvJsonArray
{
public:
    ZvJsonArray() noexcept : a(nullptr) {}
    ZvJsonArray(const ZvJsonArray &other) noexcept;
    ZvJsonArray(ZvJsonArray &&other) noexcept : a(other.a) { other.a = nullptr; }
    // An array of that one value (an undefined value is stored as null).
    explicit ZvJsonArray(const ZvJsonValue &value);
    ZvJsonArray &operator=(const ZvJsonArray &other) noexcept;
    ZvJsonArray &operator=(ZvJsonArray &&other) noexcept;
    ~ZvJsonArray();

    int size() const noexcept;
    bool isEmpty() const noexcept { return size() == 0; }
    // Undefined outside 0 to size() - 1.
    ZvJsonValue at(int i) const;

    // Before element i (0 to size()); an undefined value is stored as null.
    // Another i changes nothing.
    void insert(int i, const ZvJsonValue &value);
    void append(const ZvJsonValue &value) { insert(size(), value); }
    // Element i (0 to size() - 1); an undefined value stays undefined.
    // Another i changes nothing.
    void replace(int i, const ZvJsonValue &value);

    // Copies a shared container, with room for reserve elements (0: as many
    // as it holds); true when there was no container or there is one now.
    bool detach(int reserve = 0);

private:
    friend class ZvJsonValue;
    friend class ZvJsonDocument;
    explicit ZvJsonArray(ZvCborContainerPrivate *array) noexcept;

    ZvCborContainerPrivate *a;
};

#endif // ZVJSONARRAY_H
