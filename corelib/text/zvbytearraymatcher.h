// Substring search in byte strings.
#ifndef ZVBYTEARRAYMATCHER_H
#define ZVBYTEARRAYMATCHER_H

#include "zvbytearray.h"

// One pattern searched for repeatedly (byte-array replace uses it): the
// Boyer-Moore skip table is built once, over at most the last 255 pattern bytes.
class ZvByteArrayMatcher
{
public:
    // Over the caller's bytes, which must outlive the matcher; nothing is copied.
    ZvByteArrayMatcher(const char *pattern, int length);
    // Keeps its own copy of the pattern.
    explicit ZvByteArrayMatcher(const ZvByteArray &pattern);

    // First index >= max(from, 0) of the pattern in ba, else -1.
    int indexIn(const ZvByteArray &ba, int from = 0) const;

private:
    void *d = nullptr; // reserved
    ZvByteArray m_pattern;
    struct Data
    {
        uchar skipTable[256];
        const uchar *patternBytes;
        int patternLength;
    } p;
};

// First index >= from (negative: counted from the end) of needle in haystack,
// else -1. Picks a plain scan, Boyer-Moore or a rolling hash by the sizes.
int zvFindByteArray(const char *haystack, int haystackLen, int from, const char *needle, int needleLen);

#endif // ZVBYTEARRAYMATCHER_H
