// The ASCII test, a word at a time.
#include "text/zvascii_p.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr std::uint64_t highBits64 = 0x8080808080808080ULL;
constexpr std::uint32_t highBits32 = 0x80808080U;

// memcpy allows any alignment, and the byte order does not matter to a mask that is the same in
// every byte.
inline std::uint64_t load64(const char *p) noexcept
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint32_t load32(const char *p) noexcept
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
} // namespace

namespace VelaPrivate {

bool isAscii(const char *&ptr, const char *end) noexcept
{
    // A block holding a high byte is left to the byte loop, which stops on it.
    while (end - ptr >= 16 && !((load64(ptr) | load64(ptr + 8)) & highBits64))
        ptr += 16;
    // Fewer than 16 bytes or a block with a high byte remain, so one step of each size is enough:
    // 23 plain bytes go as 16, 4 and 3 single ones.
    if (end - ptr >= 8 && !(load64(ptr) & highBits64))
        ptr += 8;
    if (end - ptr >= 4 && !(load32(ptr) & highBits32))
        ptr += 4;
    while (ptr < end) {
        if (static_cast<unsigned char>(*ptr) >= 0x80)
            return false;
        ++ptr;
    }
    return true;
}

bool isAscii(ZvLatin1String s) noexcept
{
    const char *ptr = s.latin1();
    // A null string counts as ASCII, and the overload is then not called.
    return !ptr || isAscii(ptr, ptr + s.size());
}

ZvByteArray escapedNonAscii(const ZvByteArray &bytes)
{
    static const char digits[] = "0123456789abcdef";
    ZvByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that a literal \x in the input cannot be mistaken for
        // an escape.
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            out.append(c);
        } else {
            const char escape[] = { '\\', 'x', digits[u >> 4], digits[u & 15] };
            out.append(escape, 4);
        }
    }
    return out;
}

} // namespace VelaPrivate
