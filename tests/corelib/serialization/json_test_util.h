// Helpers shared by the JSON tests: byte arrays from literals with zero bytes,
// and texts as UTF-16 units for readable comparisons.
#ifndef JSON_TEST_UTIL_H
#define JSON_TEST_UTIL_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"

#include <string>

inline ZvByteArray bytes(const std::string &s)
{
    return ZvByteArray(s.data(), int(s.size()));
}

inline std::u16string units(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

#endif // JSON_TEST_UTIL_H
