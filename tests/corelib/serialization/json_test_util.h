// Helpers shared by the JSON tests: byte arrays from literals with zero bytes,
// texts as UTF-16 units for readable comparisons, and value equality.
#ifndef JSON_TEST_UTIL_H
#define JSON_TEST_UTIL_H

#include "serialization/zvjsondocument.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"

#include <string>

// The length is passed along so that zero bytes survive. The caller must likewise build the
// std::string with a length when its literal contains zeros.
inline ZvByteArray bytes(const std::string &s)
{
    return ZvByteArray(s.data(), int(s.size()));
}

// Copies the string's 16-bit units unchanged, so a surrogate pair counts as two and lone
// surrogates stay visible.
inline std::u16string units(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

// Same type and content, members by key and in order, numbers as doubles.
inline bool jsonEqual(const ZvJsonValue &a, const ZvJsonValue &b)
{
    // With the types known to be equal, the conversions below never fall back to a default value.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case ZvJsonValue::Bool:
        return a.toBool() == b.toBool();
    case ZvJsonValue::Double:
        // Plain double comparison: 0.0 equals -0.0.
        return a.toDouble() == b.toDouble();
    case ZvJsonValue::String:
        return a.toString() == b.toString();
    case ZvJsonValue::Array: {
        const ZvJsonArray x = a.toArray();
        const ZvJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (!jsonEqual(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    case ZvJsonValue::Object: {
        const ZvJsonObject x = a.toObject();
        const ZvJsonObject y = b.toObject();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            // Members are compared index by index, so both objects must hold their keys in the
            // same order.
            if (x.keyAt(i) != y.keyAt(i) || !jsonEqual(x.valueAt(i), y.valueAt(i)))
                return false;
        }
        return true;
    }
    // The remaining types carry no content, so equal types are enough.
    default:
        return true;
    }
}

inline bool jsonEqual(const ZvJsonDocument &a, const ZvJsonDocument &b)
{
    // A null document equals only another null one, not an empty array or object.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.isArray() != b.isArray())
        return false;
    return a.isArray() ? jsonEqual(ZvJsonValue(a.array()), ZvJsonValue(b.array()))
                       : jsonEqual(ZvJsonValue(a.object()), ZvJsonValue(b.object()));
}

#endif // JSON_TEST_UTIL_H
