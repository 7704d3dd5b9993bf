// Byte-array members of the tools that read C++ headers: prepending, byte
// replacement, searching backwards for a text, comparison of two arrays and
// joining a list.
#include "text/zvbytearray.h"

#include "global/zvlogging.h"
#include "tools/zvlist.h"

#include <climits>

namespace {

// Sizes beyond int stop like a failed allocation does.
inline int checkedSize(zvint64 n, const char *file, int line)
{
    // The 64-bit count is tested before it is narrowed, so a size past INT_MAX is caught instead
    // of wrapping to a negative int.
    if (n > INT_MAX)
        vela_check_pointer(file, line);
    return int(n);
}
// A macro, so that __FILE__ and __LINE__ name the place that asked for the size.
#define ZV_CHECKED_SIZE(n) checkedSize((n), __FILE__, __LINE__)

} // namespace

ZvByteArray &ZvByteArray::prepend(const char *str)
{
    if (!str)
        return *this;
    return prepend(str, ZV_CHECKED_SIZE(zvint64(std::strlen(str))));
}

ZvByteArray &ZvByteArray::prepend(const char *str, int len)
{
    if (!str || len <= 0)
        return *this;
    if (ownsBytesAt(str)) {
        // Our own bytes: moving or reallocating would overwrite them.
        const ZvByteArray copy(str, len);
        return prepend(copy.constData(), len);
    }
    // The extra 1 is the terminating zero, which d->alloc has to cover too: 5 bytes plus 3 need an
    // alloc of at least 9. Shared or raw bytes are reallocated even when there is room, because
    // the shift below writes in place.
    if (d->ref.isShared() || isRaw() || uint(d->size) + uint(len) + 1u > d->alloc)
        reallocData(uint(ZV_CHECKED_SIZE(zvint64(d->size) + len + 1)), d->detachFlags() | Data::Grow);
    char *p = d->data();
    // The ranges may overlap, hence memmove; it must run before the new bytes land on the old
    // ones. The terminator isn't moved and is written again below.
    std::memmove(p + len, p, size_t(d->size));
    std::memcpy(p, str, size_t(len));
    d->size += len;
    p[d->size] = '\0';
    return *this;
}

ZvByteArray &ZvByteArray::prepend(const ZvByteArray &ba)
{
    // An empty static array takes over ba by assignment; raw bytes go through the copying path
    // instead. Prepending an array to itself also works, since the pointer overload detects its
    // own bytes.
    if (d->size == 0 && d->ref.isStatic() && !ba.isRaw())
        *this = ba;
    else if (ba.d->size != 0)
        prepend(ba.constData(), ba.size());
    return *this;
}

ZvByteArray &ZvByteArray::replace(char before, char after)
{
    if (d->size == 0)
        return *this;
    char *p = data();
    // The end excludes the terminator, so replacing '\0' leaves it alone.
    for (char *end = p + d->size; p != end; ++p) {
        if (*p == before)
            *p = after;
    }
    return *this;
}

int ZvByteArray::lastIndexOf(const char *str, int from) const
{
    // A null str counts as an empty needle: with a negative from, the result is then the array's
    // size.
    const int len = str ? ZV_CHECKED_SIZE(zvint64(std::strlen(str))) : 0;
    if (len == 1)
        return lastIndexOf(*str, from);
    return VelaPrivate::lastIndexOfHelper(d->data(), d->size, str, len, from);
}

int VelaPrivate::lastIndexOfHelper(const char *haystack, int size, const char *needle, int needleSize, int from)
{
    const int delta = size - needleSize;
    if (from < 0)
        from = delta;
    if (from < 0 || from > size)
        return -1;
    if (from > delta)
        from = delta;
    if (needleSize == 0)
        return from;

    // Each byte weighs 2 to the power of its place in the window.
    const uchar *n = reinterpret_cast<const uchar *>(needle);
    const uchar *h = reinterpret_cast<const uchar *>(haystack);
    // For "ab" the sum is 97 + 2 * 98 = 293. Searching "abcab" from 2, the window "ca" also sums
    // to 293 and only memcmp rejects it; "bc" gives 296, then "ab" matches at 0.
    uint hashNeedle = 0;
    uint hashHaystack = 0;
    for (int i = needleSize - 1; i >= 0; --i) {
        hashNeedle = (hashNeedle << 1) + n[i];
        hashHaystack = (hashHaystack << 1) + h[from + i];
    }
    // From 33 bytes on, the last byte's weight is a multiple of 2^32 and vanishes from the 32-bit
    // sum; shifting by that much would be undefined.
    const uint lastWeight = needleSize - 1 < 32 ? 1u << (needleSize - 1) : 0u;
    for (int pos = from;; --pos) {
        if (hashHaystack == hashNeedle && std::memcmp(h + pos, n, size_t(needleSize)) == 0)
            return pos;
        // Tested before sliding, which reads h[pos - 1].
        if (pos == 0)
            break;
        // One byte back: the last byte's term leaves, the new first one enters.
        hashHaystack -= uint(h[pos + needleSize - 1]) * lastWeight;
        hashHaystack = (hashHaystack << 1) + h[pos - 1];
    }
    return -1;
}

int zvstrcmp(const ZvByteArray &str1, const ZvByteArray &str2)
{
    const int len1 = str1.size();
    const int len2 = str2.size();
    const int common = len1 < len2 ? len1 : len2;
    if (common > 0) {
        // memcmp compares unsigned bytes and goes on past embedded zeros.
        const int r = std::memcmp(str1.constData(), str2.constData(), size_t(common));
        if (r != 0)
            return r;
    }
    // With equal common bytes the shorter array sorts first: "ab" against "abc" gives -1.
    return len1 - len2;
}

ZvByteArray VelaPrivate::ZvByteArrayList_join(const ZvList<ZvByteArray> &list, const char *separator,
                                              int separatorLength)
{
    if (list.isEmpty())
        return ZvByteArray();
    if (!separator)
        separatorLength = 0;
    // Parts "a", "bc" and "d" with a 2-byte separator need 2 * 2 + 4 = 8 bytes, reserved once
    // before appending.
    zvint64 total = zvint64(list.size() - 1) * separatorLength;
    for (const ZvByteArray &part : list)
        total += part.size();
    ZvByteArray result;
    result.reserve(ZV_CHECKED_SIZE(total));
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0 && separatorLength > 0)
            result.append(separator, separatorLength);
        result.append(list.at(i));
    }
    return result;
}
