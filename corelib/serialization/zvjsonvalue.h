// A JSON value: a number, text, literal, array or object, taken from a parsed
// document or made to be stored in one. It has the form of a ZvCborValue;
// integers stay 64-bit integers inside and present themselves as Double.
//
// Seam: conversions between JSON values and variants belong to the variant's
// conversion table, which reads values through this interface; nothing of
// them lives here.
#ifndef ZVJSONVALUE_H
#define ZVJSONVALUE_H

#include "serialization/zvcborvalue.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"

class ZvJsonArray;
class ZvJsonObject;
class ZvJsonValue;

namespace ZvJsonPrivate {
// The form in which a value is stored as an element: integral doubles as
// integers, texts and containers with a count of their container taken.
ZvCborValue valueToElement(const ZvJsonValue &v);
} // namespace ZvJsonPrivate

class ZvJsonValue
{
public:
    enum Type { Null = 0x0, Bool = 0x1, Double = 0x2, String = 0x3, Array = 0x4, Object = 0x5, Undefined = 0x80 };

    ZvJsonValue(Type type = Null) noexcept;
    ZvJsonValue(bool b) noexcept : n(0), d(nullptr), t(b ? ZvCborValue::True : ZvCborValue::False) {}
    ZvJsonValue(int i) noexcept : n(i), d(nullptr), t(ZvCborValue::Integer) {}
    ZvJsonValue(const ZvString &s);
    ZvJsonValue(ZvLatin1String s);
    // A pointer would silently pick the bool form.
    ZvJsonValue(const char *) = delete;
    ZvJsonValue(const ZvJsonArray &a) noexcept;
    ZvJsonValue(const ZvJsonObject &o) noexcept;
    ZvJsonValue(const ZvJsonValue &other) noexcept;
    ZvJsonValue(ZvJsonValue &&other) noexcept;
    ZvJsonValue &operator=(const ZvJsonValue &other) noexcept;
    ZvJsonValue &operator=(ZvJsonValue &&other) noexcept;
    ~ZvJsonValue();

    void swap(ZvJsonValue &other) noexcept;

    Type type() const noexcept;
    bool toBool(bool defaultValue = false) const noexcept;
    double toDouble(double defaultValue = 0) const noexcept;
    // Whether a number is held as a 64-bit integer (which a double may not
    // represent exactly), and that integer.
    bool isInteger() const noexcept { return t == ZvCborValue::Integer; }
    zvint64 toInteger(zvint64 defaultValue = 0) const noexcept { return isInteger() ? n : defaultValue; }
    ZvString toString() const;
    ZvJsonArray toArray() const;
    ZvJsonObject toObject() const;

private:
    friend class ZvJsonArray;
    friend class ZvJsonObject;
    friend ZvCborValue ZvJsonPrivate::valueToElement(const ZvJsonValue &v);
    explicit ZvJsonValue(ZvCborValue &&v) noexcept;

    zvint64 n;
    ZvCborContainerPrivate *d;
    ZvCborValue::Type t;
};

#endif // ZVJSONVALUE_H
