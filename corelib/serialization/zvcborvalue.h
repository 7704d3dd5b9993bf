// One value of the CBOR-style data model: a 64-bit payload, a shared container
// (for texts, arrays and maps) and a type code. JSON values use the same form.
#ifndef ZVCBORVALUE_H
#define ZVCBORVALUE_H

#include "global/zvglobal.h"

class ZvCborContainerPrivate;
class ZvCborValue;
class ZvJsonValue;
namespace ZvJsonPrivate {
class Parser;
ZvCborValue valueToElement(const ZvJsonValue &v);
}

class ZvCborValue
{
public:
    // The codes are stored and compared as plain 32-bit integers.
    enum Type : int {
        Integer = 0x00,
        String = 0x60,
        Array = 0x80,
        Map = 0xA0,
        Tag = 0xC0,
        False = 0x114,
        True = 0x115,
        Null = 0x116,
        Undefined = 0x117,
        Double = 0x202,
        Invalid = -1
    };

    ZvCborValue() noexcept : n(0), container(nullptr), t(Undefined) {}
    ZvCborValue(Type type) noexcept : n(0), container(nullptr), t(type) {}
    ZvCborValue(const ZvCborValue &other) noexcept;
    ZvCborValue(ZvCborValue &&other) noexcept : n(other.n), container(other.container), t(other.t)
    {
        other.container = nullptr;
        other.n = 0;
        other.t = Undefined;
    }
    ZvCborValue &operator=(const ZvCborValue &other) noexcept;
    ZvCborValue &operator=(ZvCborValue &&other) noexcept;
    ~ZvCborValue();

    Type type() const noexcept { return t; }

private:
    friend class ZvCborContainerPrivate;
    friend class ZvJsonPrivate::Parser;
    friend class ZvJsonValue;
    friend class ZvJsonDocument;
    friend ZvCborValue ZvJsonPrivate::valueToElement(const ZvJsonValue &v);

    // Takes over one count of container, which the caller already holds.
    ZvCborValue(ZvCborContainerPrivate *c, zvint64 payload, Type type) noexcept
        : n(payload), container(c), t(type)
    {
    }

    zvint64 n;
    ZvCborContainerPrivate *container;
    Type t;
};

#endif // ZVCBORVALUE_H
