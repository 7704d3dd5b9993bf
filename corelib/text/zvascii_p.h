// The test of 8-bit text for pure ASCII, used where a text picks between a
// byte form and a wider one, and the small ASCII helpers the tools share.
#ifndef ZVASCII_P_H
#define ZVASCII_P_H

#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"

namespace VelaPrivate {
// Leaves ptr at the first byte of 0x80 or above and returns false, or at end
// and returns true.
bool isAscii(const char *&ptr, const char *end) noexcept;
bool isAscii(ZvLatin1String s) noexcept;

// The value of one hexadecimal digit (either case), or -1.
constexpr int hexDigitValue(char c) noexcept
{
    return c >= '0' && c <= '9' ? c - '0'
        : c >= 'a' && c <= 'f'  ? c - 'a' + 10
        : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                : -1;
}

// Bytes as a message can show them: printable ASCII as it is, the
// backslash and every other byte as \xNN (lower-case digits).
ZvByteArray escapedNonAscii(const ZvByteArray &bytes);
} // namespace VelaPrivate

#endif // ZVASCII_P_H
