#include "zvbytearraymatcher.h"

#include <cstring>
#include <string.h> // memmem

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

// The Boyer-Moore scan over the candidate end positions [current, stop): a
// candidate is the position of the pattern's last byte. Bytes up to end may be
// read. Returns the first match's start, or -1 when none ends before stop.
struct ScanChain
{
    const uchar *current;
    const uchar *stop;
    int result; // kRunning while the chain goes on
};
constexpr int kRunning = -2;

struct Pattern
{
    const uchar *haystack;
    const uchar *bytes;
    int length;
    const uchar *skipTable;
};

// One step of a chain; sets result when the chain ends.
[[gnu::always_inline]] inline void step(ScanChain &chain, const Pattern &p)
{
    const uchar *current = chain.current;
    uint skip = p.skipTable[*current];
    if (ZV_UNLIKELY(!skip)) {
        // The byte ends a possible match (it is the pattern's last byte).
        // Compare backwards, never before the candidate's first byte.
        const int pl = p.length;
        int k = 1;
        while (k < pl && current[-k] == p.bytes[pl - 1 - k])
            ++k;
        if (k == pl) {
            chain.result = int(current - p.haystack) - (pl - 1);
            return;
        }
        skip = p.skipTable[current[-k]] == uint(pl) ? uint(pl - k) : 1u;
    }
    if (ZV_UNLIKELY(uint(chain.stop - current) <= skip)) {
        chain.result = -1;
        return;
    }
    chain.current = current + skip;
}

int scanOne(ScanChain chain, const Pattern &p)
{
    while (chain.result == kRunning)
        step(chain, p);
    return chain.result;
}

// Each step waits for two loads (the byte, then its skip), so one scan runs at
// the speed of that chain. Four scans over consecutive quarters, advanced in
// turn, overlap their waits; the lowest quarter with a match has the first one.
constexpr zvptrdiff kInterleaveMinimum = 4096;

int scanInterleaved(const uchar *first, const uchar *end, const Pattern &p)
{
    const zvptrdiff quarter = (end - first) / 4;
    ScanChain c0 { first, first + quarter, kRunning };
    ScanChain c1 { c0.stop, c0.stop + quarter, kRunning };
    ScanChain c2 { c1.stop, c1.stop + quarter, kRunning };
    ScanChain c3 { c2.stop, end, kRunning };
    for (;;) {
        if (c0.result == kRunning)
            step(c0, p);
        if (c1.result == kRunning)
            step(c1, p);
        if (c2.result == kRunning)
            step(c2, p);
        if (c3.result == kRunning)
            step(c3, p);
        if (ZV_UNLIKELY(c0.result != kRunning)) {
            if (c0.result >= 0)
                return c0.result;
            // The first quarter has none: the rest decide, in order.
            const int r1 = scanOne(c1, p);
            if (r1 >= 0)
                return r1;
            const int r2 = scanOne(c2, p);
            if (r2 >= 0)
                return r2;
            return scanOne(c3, p);
        }
    }
}

// Boyer-Moore scan for a pattern of pl >= 1 bytes, starting at from >= 0.
int findWithSkipTable(const uchar *haystack, int n, int from, const uchar *pattern, int pl,
                      const uchar *skipTable)
{
    if (from > n - pl)
        return -1;
    const Pattern p { haystack, pattern, pl, skipTable };
    const uchar *first = haystack + from + pl - 1;
    const uchar *end = haystack + n;
    if (end - first >= kInterleaveMinimum)
        return scanInterleaved(first, end, p);
    return scanOne(ScanChain { first, end, kRunning }, p);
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
    : m_pattern(pattern)
{
    p.patternBytes = reinterpret_cast<const uchar *>(m_pattern.constData());
    p.patternLength = m_pattern.size();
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
    if (zvuint32(zvint64(from) + sl) > zvuint32(l))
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
    if (zvint64(from) + sl > l)
        return -1;

    if (l > 500 && sl > 5) {
        uchar skipTable[256];
        initSkipTable(reinterpret_cast<const uchar *>(needle), sl, skipTable);
        return findWithSkipTable(reinterpret_cast<const uchar *>(haystack0), l, from,
                                 reinterpret_cast<const uchar *>(needle), sl, skipTable);
    }

    // Short needles and short haystacks: the C library's search, which
    // compares many bytes per step; the first match is the same whichever
    // way it is found.
    const void *hit = memmem(haystack0 + from, size_t(l - from), needle, size_t(sl));
    return hit ? int(static_cast<const char *>(hit) - haystack0) : -1;
}
