// A read-only JSON object: one shared reference to the container holding its
// members as key/value element pairs sorted by key, or none when empty.
#ifndef ZVJSONOBJECT_H
#define ZVJSONOBJECT_H

#include "serialization/zvjsonvalue.h"

class ZvJsonObject
{
public:
    ZvJsonObject() noexcept : o(nullptr) {}
    ZvJsonObject(const ZvJsonObject &other) noexcept;
    ZvJsonObject(ZvJsonObject &&other) noexcept : o(other.o) { other.o = nullptr; }
    ZvJsonObject &operator=(const ZvJsonObject &other) noexcept;
    ZvJsonObject &operator=(ZvJsonObject &&other) noexcept;
    ~ZvJsonObject();

    int size() const noexcept;
    // Requires 0 <= i < size().
    ZvString keyAt(int i) const;
    // Undefined outside 0 to size() - 1.
    ZvJsonValue valueAt(int i) const;

private:
    friend class ZvJsonValue;
    friend class ZvJsonDocument;
    explicit ZvJsonObject(ZvCborContainerPrivate *object) noexcept;

    ZvCborContainerPrivate *o;
};

#endif // ZVJSONOBJECT_H
