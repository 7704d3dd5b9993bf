// Helpers of the codec tests: byte and unit strings, hex dumps for readable
// failures, and conversions through a codec from std strings.
#ifndef CODECTESTUTIL_H
#define CODECTESTUTIL_H

#include "codecs/zvtextcodec.h"

#include <cstdio>
#include <string>

namespace codectest {

// The cast relies on ZvChar being a single 16-bit unit. Null and empty strings both come out
// empty, so a test for null has to ask the codec directly.
inline std::u16string u16(const ZvString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
}

inline std::string str(const ZvByteArray &ba)
{
    return std::string(ba.constData(), size_t(ba.size()));
}

// Points into the given string, so the result is valid only as long as that string lives
// unchanged.
inline const ZvChar *zc(const std::u16string &s)
{
    return reinterpret_cast<const ZvChar *>(s.data());
}

inline std::string hex(const std::string &bytes)
{
    std::string out;
    char buf[4];
    // Reading the bytes as unsigned keeps 0xE9 at "E9 "; a signed char would be widened to
    // FFFFFFE9 and cut off by the buffer.
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

inline std::string hex(const std::u16string &units)
{
    std::string out;
    char buf[8];
    for (char16_t c : units) {
        std::snprintf(buf, sizeof buf, "%04X ", unsigned(c));
        out += buf;
    }
    return out;
}

// Without a state each call stands alone; with one, counts and waiting bytes carry over to the
// next call.
inline std::u16string decode(const ZvTextCodec *codec, const std::string &bytes,
                             ZvTextCodec::ConverterState *state = nullptr)
{
    return u16(codec->convertToUnicode(bytes.data(), int(bytes.size()), state));
}

inline std::string encode(const ZvTextCodec *codec, const std::u16string &units,
                          ZvTextCodec::ConverterState *state = nullptr)
{
    return str(codec->convertFromUnicode(zc(units), int(units.size()), state));
}

inline ZvTextCodec *codec(const char *name)
{
    return ZvTextCodec::codecForName(ZvByteArray(name));
}

} // namespace codectest

#endif // CODECTESTUTIL_H
