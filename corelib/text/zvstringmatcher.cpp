// The Boyer-Moore search shared by the matcher, the long-needle path of
// indexOf and the replacement engine.

#include "zvstringmatcher.h"

#include <cstring>

namespace {

inline const char16_t *u16(const ZvChar *p) noexcept
{
    return reinterpret_cast<const char16_t *>(p);
}

// The skip-table index of the unit at p; only the low byte counts, and for a
// folded supplementary code point the low surrogate carries it.
inline uint keyAt(const char16_t *p, const char16_t *start, Vela::CaseSensitivity cs) noexcept
{
    return uint(cs == Vela::CaseSensitive ? *p : foldCase(p, start)) & 0xffu;
}

int bmFindSensitive(const char16_t *text, int length, int from, const char16_t *pattern, int plen,
                    const uchar *skiptable) noexcept
{
    const char16_t *current = text + from + plen - 1;
    const char16_t *const end = text + length;
    const char16_t *const patternLast = pattern + plen - 1;
    while (current < end) {
        uint skip = skiptable[*current & 0xff];
        if (!skip) {
            // Compare backwards from the unit aligned with the pattern's last.
            while (skip < uint(plen)) {
                if (*(current - skip) != *(patternLast - skip))
                    break;
                ++skip;
            }
            if (skip == uint(plen))
                return int(current - text) - plen + 1;
            // A mismatching unit absent from the table lets the pattern jump past it.
            if (skiptable[*(current - skip) & 0xff] == uint(plen))
                skip = uint(plen) - skip;
            else
                skip = 1;
        }
        if (uint(end - current) <= skip)
            break;
        current += skip;
    }
    return -1;
}

int bmFindInsensitive(const char16_t *text, int length, int from, const char16_t *pattern, int plen,
                      const uchar *skiptable) noexcept
{
    const char16_t *current = text + from + plen - 1;
    const char16_t *const end = text + length;
    const char16_t *const patternLast = pattern + plen - 1;
    while (current < end) {
        uint skip = skiptable[foldCase(current, text) & 0xff];
        if (!skip) {
            while (skip < uint(plen)) {
                if (foldCase(current - skip, text) != foldCase(patternLast - skip, pattern))
                    break;
                ++skip;
            }
            if (skip == uint(plen))
                return int(current - text) - plen + 1;
            if (skiptable[foldCase(current - skip, text) & 0xff] == uint(plen))
                skip = uint(plen) - skip;
            else
                skip = 1;
        }
        if (uint(end - current) <= skip)
            break;
        current += skip;
    }
    return -1;
}

} // namespace

namespace VelaPrivate {

void bmInitSkipTable(const ZvChar *pattern, int len, uchar *skiptable, Vela::CaseSensitivity cs) noexcept
{
    const int m = len < 255 ? len : 255;
    std::memset(skiptable, m, 256);
    const char16_t *start = u16(pattern);
    const char16_t *p = start + len - m;
    for (int k = m - 1; k >= 0; --k, ++p)
        skiptable[keyAt(p, start, cs)] = uchar(k);
}

int bmFind(const ZvChar *text, int length, int from, const ZvChar *pattern, int plen,
           const uchar *skiptable, Vela::CaseSensitivity cs) noexcept
{
    ZV_ASSERT(plen > 0);
    if (from < 0)
        from = 0;
    if (zvint64(from) + plen > length)
        return -1;
    if (cs == Vela::CaseSensitive)
        return bmFindSensitive(u16(text), length, from, u16(pattern), plen, skiptable);
    return bmFindInsensitive(u16(text), length, from, u16(pattern), plen, skiptable);
}

} // namespace VelaPrivate

ZvStringMatcher::ZvStringMatcher(const ZvChar *uc, int len, Vela::CaseSensitivity cs)
    : m_caseSensitivity(cs), m_patternUnits(uc), m_patternLength(len)
{
    VelaPrivate::bmInitSkipTable(uc, len, m_skipTable, cs);
}

int ZvStringMatcher::indexIn(const ZvChar *str, int length, int from) const
{
    if (from < 0)
        from = 0;
    if (m_patternLength == 0)
        return from <= length ? from : -1;
    return VelaPrivate::bmFind(str, length, from, m_patternUnits, m_patternLength, m_skipTable, m_caseSensitivity);
}
