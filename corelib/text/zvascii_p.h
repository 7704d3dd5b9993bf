// The test of 8-bit text for pure ASCII, used where a text picks between a
// byte form and a wider one.
#ifndef ZVASCII_P_H
#define ZVASCII_P_H

#include "text/zvlatin1string.h"

namespace VelaPrivate {
// Leaves ptr at the first byte of 0x80 or above and returns false, or at end
// and returns true.
bool isAscii(const char *&ptr, const char *end) noexcept;
bool isAscii(ZvLatin1String s) noexcept;
} // namespace VelaPrivate

#endif // ZVASCII_P_H
