/*
 * Creates random identifiers and converts identifiers to and from their hexadecimal text. Both
 * fromString overloads end in uuidFromHex, which checks no length, so each overload first makes
 * sure that parsing cannot run past its buffer. The way out leads through uuidToHex, which writes
 * into a buffer sized by its caller and returns the end of what it wrote. Malformed text comes
 * back as the null identifier, so a caller cannot tell it from a text of all zeros.
 */
#include "zvuuid.h"

#include "global/zvrandom.h"
#include "io/zvdebug.h"
#include "text/zvascii_p.h"

#include <cstring>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

template <typename Integral>
char *toHex(char *dst, Integral value) noexcept
{
    // Two digits per byte, highest first, whatever the host byte order: a ushort 0x4a0f is shifted
    // by 12, 8, 4 and 0 and gives "4a0f". No terminating zero is written.
    constexpr int digits = int(sizeof(Integral) * 2);
    for (int i = digits - 1; i >= 0; --i)
        *dst++ = hexDigits[(value >> (4 * i)) & 0xF];
    return dst;
}

// Mode bit 0 leaves out the braces; mode 3 also leaves out the hyphens.
char *uuidToHex(const ZvUuid &uuid, char *dst, int mode) noexcept
{
    const bool braces = (mode & 1) == 0;
    const bool hyphens = mode != 3;
    if (braces)
        *dst++ = '{';
    dst = toHex(dst, uuid.data1);
    if (hyphens)
        *dst++ = '-';
    dst = toHex(dst, uuid.data2);
    if (hyphens)
        *dst++ = '-';
    dst = toHex(dst, uuid.data3);
    if (hyphens)
        *dst++ = '-';
    for (int i = 0; i < 2; ++i)
        dst = toHex(dst, uuid.data4[i]);
    if (hyphens)
        *dst++ = '-';
    for (int i = 2; i < 8; ++i)
        dst = toHex(dst, uuid.data4[i]);
    if (braces)
        *dst++ = '}';
    return dst;
}

// Reads 2 * sizeof(Integral) digits; false at the first non-digit.
template <typename Integral>
bool fromHex(const char *&src, Integral &value) noexcept
{
    value = 0;
    for (size_t i = 0; i < sizeof(Integral) * 2; ++i) {
        const int digit = VelaPrivate::hexDigitValue(*src);
        if (digit < 0)
            return false;
        ++src;
        value = Integral((value << 4) | Integral(digit));
    }
    return true;
}

// The caller guarantees that the text is long enough or ends in a byte that
// is neither a digit nor a hyphen, so parsing stops inside it.
ZvUuid uuidFromHex(const char *src) noexcept
{
    uint d1;
    ushort d2, d3;
    uchar d4[8];

    if (*src == '{')
        ++src;
    // The chain stops at the first mismatch, so src reads nothing after a terminating byte. The
    // fields are collected in locals, so a late failure cannot leave a half-filled result.
    if (!fromHex(src, d1) || *src++ != '-' || !fromHex(src, d2) || *src++ != '-' || !fromHex(src, d3)
        || *src++ != '-' || !fromHex(src, d4[0]) || !fromHex(src, d4[1]) || *src++ != '-') {
        return ZvUuid();
    }
    for (int i = 2; i < 8; ++i) {
        if (!fromHex(src, d4[i]))
            return ZvUuid();
    }
    ZvUuid result;
    result.data1 = d1;
    result.data2 = d2;
    result.data3 = d3;
    std::memcpy(result.data4, d4, sizeof(d4));
    return result;
}

} // namespace

ZvUuid ZvUuid::createUuid() noexcept
{
    ZvUuid result;
    zvuint32 words[4];
    ZvRandomGenerator64::system()->fillRange(words, 4);
    std::memcpy(static_cast<void *>(&result), words, sizeof(result));
    // Six of the 128 bits are fixed, the rest stay random: 0xabcd in data3 becomes 0x4bcd, and
    // 0xff in data4[0] becomes 0xbf.
    result.data3 = ushort((result.data3 & 0x0FFF) | 0x4000);   // version 4
    result.data4[0] = uchar((result.data4[0] & 0x3F) | 0x80);  // variant bits 10
    return result;
}

ZvUuid ZvUuid::fromString(ZvStringView text) noexcept
{
    // A zero byte stands for units above Latin-1 and ends the copy, so that
    // anything short or foreign fails as a non-digit.
    char latin1[MaxStringUuidLength + 1];
    const zvsizetype size = text.size() < MaxStringUuidLength ? text.size() : zvsizetype(MaxStringUuidLength);
    const ZvChar *src = text.data();
    for (zvsizetype i = 0; i < size; ++i) {
        const ushort u = src[i].unicode();
        latin1[i] = u < 256 ? char(u) : '\0';
    }
    latin1[size] = '\0';
    return uuidFromHex(latin1);
}

ZvUuid ZvUuid::fromString(ZvLatin1String text) noexcept
{
    // The text is parsed in place and may have no terminator. Parsing reads 36 characters, or 37
    // after an opening brace, so a length of 36 is enough only without the brace.
    if (text.size() < MaxStringUuidLength - 2
        || (text.size() == MaxStringUuidLength - 2 && text.data()[0] == '{')) {
        return ZvUuid();
    }
    return uuidFromHex(text.data());
}

ZvString ZvUuid::toString() const
{
    // 32 digits, 4 hyphens and 2 braces fill all 38 bytes; with no terminator, the length must be
    // passed on explicitly.
    char latin1[MaxStringUuidLength];
    const char *end = uuidToHex(*this, latin1, 0);
    ZV_ASSERT(end - latin1 == MaxStringUuidLength);
    return ZvString::fromLatin1(latin1, MaxStringUuidLength);
}

ZvByteArray ZvUuid::toByteArray() const
{
    ZvByteArray result(MaxStringUuidLength, Vela::Uninitialized);
    const char *end = uuidToHex(*this, result.data(), 0);
    ZV_ASSERT(end - result.constData() == MaxStringUuidLength);
    return result;
}

ZvDebug operator<<(ZvDebug dbg, const ZvUuid &id)
{
    ZvDebugStateSaver saver(dbg);
    dbg.nospace() << "ZvUuid(" << id.toString() << ")";
    return dbg;
}
