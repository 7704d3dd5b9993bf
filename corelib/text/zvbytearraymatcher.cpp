#include "zvbytearraymatcher.h"

#include <cstring>

namespace {

// For each byte, its distance from its last occurrence among the final
// min(length, 255) pattern bytes to the pattern's end; that count when absent.
void initSkipTable(const uchar *pattern, int length, uchar *skipTable)
{
    const int c = length < 255 ? length : 255;
    std::memset(skipTable, c, 256);
    const uchar *tail = pattern + length - c;
    for (int i = 0; i < c; ++i)
        skipTable[tail[i]] = uchar(c - 1 - i);
}

// Boyer-Moore scan for a pattern of pl >= 1 bytes, starting at from >= 0.
int findWithSkipTable(const uchar *haystack, int n, int from, const uchar *pattern, int pl,
                      const uchar *skipTable)
{
    if (from > n - pl)
        return -1;
    const uchar *const end = haystack + n;
    const uchar *current = haystack + from + pl - 1;
    const uint maxSkip = uint(pl < 255 ? pl : 255);
    // Four maximal steps from below fastEnd stay inside the haystack.
    const uchar *const fastEnd = uint(n) > 4 * maxSkip ? end - 4 * maxSkip : haystack;

    for (;;) {
        // Most bytes do not occur in the pattern's tail and skip the maximum:
        // those steps are known in advance, so their loads need not wait for
        // one another. The positions visited are the same as one step at a time.
        while (current < fastEnd) {
            if (skipTable[current[0]] != maxSkip)
                break;
            if (skipTable[current[maxSkip]] != maxSkip) {
                current += maxSkip;
                break;
            }
            if (skipTable[current[2 * maxSkip]] != maxSkip) {
                current += 2 * maxSkip;
                break;
            }
            if (skipTable[current[3 * maxSkip]] != maxSkip) {
                current += 3 * maxSkip;
                break;
            }
            current += 4 * maxSkip;
        }

        uint skip = skipTable[*current];
        if (!skip) {
            // The byte ends a possible match (it is the pattern's last byte).
            // Compare backwards, never before the candidate's first byte.
            int k = 1;
            while (k < pl && current[-k] == pattern[pl - 1 - k])
                ++k;
            if (k == pl)
                return int(current - haystack) - (pl - 1);
            skip = skipTable[current[-k]] == uint(pl) ? uint(pl - k) : 1u;
        }
        if (uint(end - current) <= skip)
            return -1;
        current += skip;
    }
}

inline uint hashByte(char c) noexcept
{
    // The hash reads bytes as signed values; both sides alike.
    return uint(int(static_cast<signed char>(c)));
}

} // namespace

ZvByteArrayMatcher::ZvByteArrayMatcher(const char *pattern, int length)
{
    ZV_ASSERT(length >= 0);
    p.patternBytes = reinterpret_cast<const uchar *>(pattern);
    p.patternLength = length;
    initSkipTable(p.patternBytes, length, p.skipTable);
}

ZvByteArrayMatcher::ZvByteArrayMatcher(const ZvByteArray &pattern)
    : q_pattern(pattern)
{
    p.patternBytes = reinterpret_cast<const uchar *>(q_pattern.constData());
    p.patternLength = q_pattern.size();
    initSkipTable(p.patternBytes, p.patternLength, p.skipTable);
}

int ZvByteArrayMatcher::indexIn(const ZvByteArray &ba, int from) const
{
    ZV_UNUSED(d);
    if (from < 0)
        from = 0;
    if (p.patternLength == 0)
        return from <= ba.size() ? from : -1;
    return findWithSkipTable(reinterpret_cast<const uchar *>(ba.constData()), ba.size(), from,
                             p.patternBytes, p.patternLength, p.skipTable);
}

int zvFindByteArray(const char *haystack0, int haystackLen, int from, const char *needle, int needleLen)
{
    const int l = haystackLen;
    const int sl = needleLen;
    if (from < 0)
        from += l;
    if (quint32(qint64(from) + sl) > quint32(l))
        return -1;
    if (!sl)
        return from;
    if (!l)
        return -1;

    if (sl == 1) {
        int start = from;
        if (start < 0)
            start = start + l > 0 ? start + l : 0;
        if (start >= l)
            return -1;
        const void *hit = std::memchr(haystack0 + start, *needle, size_t(l - start));
        return hit ? int(static_cast<const char *>(hit) - haystack0) : -1;
    }

    if (from < 0)
        from = 0;
    // A start counted back from the end may leave less room than the needle.
    if (qint64(from) + sl > l)
        return -1;

    if (l > 500 && sl > 5) {
        uchar skipTable[256];
        initSkipTable(reinterpret_cast<const uchar *>(needle), sl, skipTable);
        return findWithSkipTable(reinterpret_cast<const uchar *>(haystack0), l, from,
                                 reinterpret_cast<const uchar *>(needle), sl, skipTable);
    }

    // Rolling hash h = 2h + b: bytes are compared only where the hashes agree.
    const char *haystack = haystack0 + from;
    const char *const end = haystack0 + (l - sl);
    const uint slMinusOne = uint(sl - 1);
    uint hashNeedle = 0;
    uint hashHaystack = 0;
    for (int idx = 0; idx < sl; ++idx) {
        hashNeedle = (hashNeedle << 1) + hashByte(needle[idx]);
        hashHaystack = (hashHaystack << 1) + hashByte(haystack[idx]);
    }
    hashHaystack -= hashByte(haystack[slMinusOne]);

    while (haystack <= end) {
        hashHaystack += hashByte(haystack[slMinusOne]);
        if (hashHaystack == hashNeedle && *needle == *haystack
            && std::memcmp(needle, haystack, size_t(sl)) == 0)
            return int(haystack - haystack0);
        if (slMinusOne < 32)
            hashHaystack -= hashByte(*haystack) << slMinusOne;
        hashHaystack <<= 1;
        ++haystack;
    }
    return -1;
}
