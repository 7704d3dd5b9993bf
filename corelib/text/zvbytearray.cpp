/*
 * Implements a byte array with its construction, editing, searching, cutting, number conversion
 * and comparison, next to a few C-string helpers. Arrays share reference-counted Data blocks, and
 * copying one only takes another reference; methods that write first obtain a private, large
 * enough block through reallocData, resize, detach or data(). alloc counts the terminating NUL, so
 * size bytes need size + 1. Raw arrays point at foreign bytes, which may lack that NUL and must
 * not be changed, so growing them copies first. Null arrays and most empty ones use common static
 * blocks.
 */
#include "zvbytearray.h"

#include "global/zvlogging.h"
#include "zvbytearraymatcher.h"
#include "zvlocaletools_p.h"
#include "zvstring.h"
#include "tools/zvlist.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// 'A'-'Z' and the Latin-1 capitals 0xC0-0xDE (without the multiplication sign
// 0xD7) map to their small letters; every other byte maps to itself.
constexpr std::array<uchar, 256> makeLatin1Lowercased()
{
    // The braces zero the table first, which constant evaluation needs in older language
    // standards.
    std::array<uchar, 256> table {};
    for (int c = 0; c < 256; ++c) {
        // The small letter lies 0x20 above its capital in both ranges: 0xC9 gives 0xE9. 0xDF lies
        // outside them and stays itself.
        const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        table[size_t(c)] = uchar(upper ? c + 0x20 : c);
    }
    return table;
}
constexpr std::array<uchar, 256> latin1Lowercased = makeLatin1Lowercased();

inline bool isAsciiSpace(uchar c) noexcept
{
    // The second range takes in tab, line feed, vertical tab, form feed and carriage return; NUL
    // and the Latin-1 no-break space do not count.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The largest request the allocator can meet never exceeds this; anything
// beyond it would wrap the 32-bit size arithmetic, so it stops like a failed
// allocation does.
inline int checkedSize(zvint64 n, const char *file, int line)
{
    if (n > INT_MAX)
        vela_check_pointer(file, line);
    return int(n);
}
// A macro, so that __FILE__ and __LINE__ name the place of the call rather than the helper.
#define ZV_CHECKED_SIZE(n) checkedSize((n), __FILE__, __LINE__)

} // namespace

// ---- C-string helpers ----

char *zvstrdup(const char *src)
{
    if (!src)
        return nullptr;
    const size_t len = std::strlen(src);
    // The nothrow form returns null on failure, which ZV_CHECK_PTR then deals with. The caller has
    // to free the result with delete[].
    char *dst = new (std::nothrow) char[len + 1];
    ZV_CHECK_PTR(dst);
    std::memcpy(dst, src, len + 1);
    return dst;
}

int zvstrcmp(const char *str1, const char *str2)
{
    if (str1 && str2)
        return std::strcmp(str1, str2);
    // Null sorts before any string, even an empty one, and two nulls are equal.
    return str1 ? 1 : (str2 ? -1 : 0);
}

// Unlike in the overload above, a null str2 equals an empty array. The array ends by its size, so
// an embedded NUL makes it the longer one: the three bytes "a", NUL, "b" compare greater than "a".
int zvstrcmp(const ZvByteArray &str1, const char *str2)
{
    if (!str2)
        return str1.isEmpty() ? 0 : 1;
    // Bytes compare as unsigned, so 0xE9 sorts after "z" even where char is signed.
    const uchar *p1 = reinterpret_cast<const uchar *>(str1.constData());
    const uchar *end1 = p1 + str1.size();
    const uchar *p2 = reinterpret_cast<const uchar *>(str2);
    for (; p1 < end1 && *p2; ++p1, ++p2) {
        const int diff = int(*p1) - int(*p2);
        if (diff)
            return diff;
    }
    if (*p2)
        return -1; // str1 ended first
    return p1 < end1 ? 1 : 0;
}

int zvstricmp(const char *str1, const char *str2)
{
    const uchar *s1 = reinterpret_cast<const uchar *>(str1);
    const uchar *s2 = reinterpret_cast<const uchar *>(str2);
    if (!s1)
        return s2 ? -1 : 0;
    if (!s2)
        return 1;
    for (;; ++s1, ++s2) {
        const uchar c = *s1;
        const int res = int(latin1Lowercased[c]) - int(latin1Lowercased[*s2]);
        if (res)
            return res;
        // The folded bytes are equal here and only NUL folds to NUL, so both strings end together;
        // a string that ends first has already returned a difference.
        if (!c)
            return 0;
    }
}

// A len2 of -1 means that str2 ends at its NUL; otherwise both lengths count and NUL bytes are
// compared like any others. A null str2 equals only a str1 of length zero.
int zvstrnicmp(const char *str1, int len1, const char *str2, int len2)
{
    ZV_ASSERT(str1);
    ZV_ASSERT(len1 >= 0);
    ZV_ASSERT(len2 >= -1);
    const uchar *s1 = reinterpret_cast<const uchar *>(str1);
    const uchar *s2 = reinterpret_cast<const uchar *>(str2);
    if (!s2)
        return len1 == 0 ? 0 : 1;

    if (len2 == -1) {
        int i = 0;
        for (; i < len1; ++i) {
            const uchar c = latin1Lowercased[s2[i]];
            if (!c)
                return 1;
            const int res = int(latin1Lowercased[s1[i]]) - int(c);
            if (res)
                return res;
        }
        // All len1 bytes matched. No NUL came before s2[i], so it may still be read, and a further
        // byte there makes str1 the shorter one.
        return s2[i] ? -1 : 0;
    }

    const int len = len1 < len2 ? len1 : len2;
    for (int i = 0; i < len; ++i) {
        const int res = int(latin1Lowercased[s1[i]]) - int(latin1Lowercased[s2[i]]);
        if (res)
            return res;
    }
    if (len1 == len2)
        return 0;
    // The common part is equal, so the shorter text sorts first.
    return len1 < len2 ? -1 : 1;
}

// ---- the deprecated reference behaviour ----

namespace VelaPrivate {
namespace DeprecatedRefClassBehavior {

// Only reports; the caller goes on to do the write itself.
void warn(WarningType type, EmittingClass cls)
{
    static const char deprecatedBehaviorString[] =
        "The corresponding behavior is deprecated, and will be changed in a future version of Vela.";

    const char *emittingClassName = nullptr;
    const char *containerClassName = nullptr;
    switch (cls) {
    case EmittingClass::ZvByteRef:
        emittingClassName = "ZvByteRef";
        containerClassName = "ZvByteArray";
        break;
    case EmittingClass::ZvCharRef:
        emittingClassName = "ZvCharRef";
        containerClassName = "ZvString";
        break;
    }

    // The context names this function as its signature reads.
    const ZvMessageLogger logger(__FILE__, __LINE__,
                                 "void VelaPrivate::DeprecatedRefClassBehavior::warn(WarningType, EmittingClass)");
    switch (type) {
    case WarningType::IndexOutsideArray:
        logger.warning("Using %s with an index pointing outside the valid range of a %s. %s",
                       emittingClassName, containerClassName, deprecatedBehaviorString);
        break;
    case WarningType::WriteWithoutDetach:
        logger.warning("Using %s on a %s that is not already detached. %s",
                       emittingClassName, containerClassName, deprecatedBehaviorString);
        break;
    }
}

} // namespace DeprecatedRefClassBehavior
} // namespace VelaPrivate

ZvByteRef &ZvByteRef::operator=(char c)
{
    using namespace VelaPrivate::DeprecatedRefClassBehavior;
    // An index at or past the end grows the array just enough to hold it, so the write below finds
    // its byte. At most one of the two warnings is given for a write.
    if (ZV_UNLIKELY(i >= a.d->size)) {
        warn(WarningType::IndexOutsideArray, EmittingClass::ZvByteRef);
        a.expand(i);
    } else if (ZV_UNLIKELY(!a.isDetached())) {
        warn(WarningType::WriteWithoutDetach, EmittingClass::ZvByteRef);
        a.detach();
    }
    // data() also copies the bytes of a raw array: they are not ours to change.
    a.data()[i] = c;
    return *this;
}

// ---- construction and assignment ----

ZvByteArray::ZvByteArray(const char *data, int size)
{
    // Null and zero-length data take two different static blocks, which keeps a null array
    // distinct from an empty one.
    if (!data) {
        d = Data::sharedNull();
        return;
    }
    if (size < 0)
        size = ZV_CHECKED_SIZE(zvint64(std::strlen(data)));
    if (!size) {
        d = Data::sharedEmpty();
        return;
    }
    // One byte more than size, for the terminating NUL.
    d = Data::allocate(uint(size) + 1u);
    ZV_CHECK_PTR(d);
    d->size = size;
    std::memcpy(d->data(), data, size_t(size));
    d->data()[size] = '\0';
}

ZvByteArray::ZvByteArray(int size, char ch)
{
    if (size <= 0) {
        d = Data::sharedEmpty();
        return;
    }
    d = Data::allocate(uint(size) + 1u);
    ZV_CHECK_PTR(d);
    d->size = size;
    std::memset(d->data(), ch, size_t(size));
    d->data()[size] = '\0';
}

// Leaves the bytes unset apart from the terminator; the caller must fill them before reading them.
ZvByteArray::ZvByteArray(int size, Vela::Initialization)
{
    if (size < 0)
        size = 0; // an owned empty block, as for 0
    d = Data::allocate(uint(size) + 1u);
    ZV_CHECK_PTR(d);
    d->size = size;
    d->data()[size] = '\0';
}

ZvByteArray &ZvByteArray::operator=(const ZvByteArray &other) noexcept
{
    // The new reference comes before the release, so that assigning an array to itself cannot free
    // the block in between.
    other.d->ref.ref();
    release(d);
    d = other.d;
    return *this;
}

ZvByteArray &ZvByteArray::operator=(ZvByteArray &&other) noexcept
{
    Data *old = d;
    d = other.d;
    // Moving an array onto itself ends here with a null array, and the old block is still released
    // once.
    other.d = Data::sharedNull();
    release(old);
    return *this;
}

ZvByteArray &ZvByteArray::operator=(const char *str)
{
    Data *x;
    if (!str) {
        x = Data::sharedNull();
    } else if (!*str) {
        x = Data::sharedEmpty();
    } else {
        const int len = ZV_CHECKED_SIZE(zvint64(std::strlen(str)));
        const uint fullLen = uint(len) + 1u;
        if (!d->ref.isShared() && !isRaw() && ownsBytesAt(str)) {
            // The text is a tail of our own bytes: move it down before any
            // shrinking reallocation can release it.
            const int oldSize = d->size;
            // With "abcdef" and str at its "def", four bytes including the NUL move to the front
            // and the size becomes 3. The ranges may overlap, hence memmove.
            std::memmove(d->data(), str, fullLen);
            d->size = len;
            if (len < oldSize && fullLen < uint(d->alloc >> 1))
                reallocData(fullLen, d->detachFlags());
            return *this;
        }
        // A private block is kept when the text fits, unless a shorter text would use less than
        // half of it: in 100 bytes, 60 stay put and 30 reallocate. The size may be stale until it
        // is set below.
        if (d->ref.isShared() || fullLen > d->alloc
            || (len < d->size && fullLen < uint(d->alloc >> 1)))
            reallocData(fullLen, d->detachFlags());
        x = d;
        std::memcpy(x->data(), str, fullLen);
        x->size = len;
    }
    // When x is our own block, this reference cancels the release below; otherwise the release
    // gives up the old block.
    x->ref.ref();
    release(d);
    d = x;
    return *this;
}

ZvByteArray ZvByteArray::fromRawData(const char *data, int size)
{
    if (!data)
        return ZvByteArray();
    if (size <= 0)
        return ZvByteArray(ZvByteArrayDataPtr { Data::sharedEmpty() });
    // A header alone; its offset then points at the caller's bytes.
    Data *result = Data::allocate(0, Data::RawData);
    ZV_CHECK_PTR(result);
    ZV_ASSERT(!result->ref.isShared());
    // The offset is the distance from the header to the caller's bytes, so data() yields them
    // without a copy; they have to outlive the arrays that share this header.
    result->offset = data - reinterpret_cast<const char *>(result);
    result->size = size;
    return ZvByteArray(ZvByteArrayDataPtr { result });
}

// ---- storage ----

bool ZvByteArray::ownsBytesAt(const char *p) const noexcept
{
    const char *begin = d->data();
    // The end itself counts too, as a pointer at the terminator also lies in the block.
    return p >= begin && p <= begin + d->size;
}

void ZvByteArray::reallocData(uint alloc, Data::AllocationOptions options)
{
    // alloc includes the terminator. A shared or raw block is copied, cut to alloc - 1 bytes if
    // need be, and other holders keep theirs; a private one is reallocated, and its size is left
    // for the caller to set.
    if (d->ref.isShared() || isRaw()) {
        Data *x = Data::allocate(alloc, options);
        ZV_CHECK_PTR(x);
        x->size = int(alloc - 1u) < d->size ? int(alloc - 1u) : d->size;
        std::memcpy(x->data(), d->data(), size_t(x->size));
        x->data()[x->size] = '\0';
        release(d);
        d = x;
    } else {
        Data *x = Data::reallocateUnaligned(d, alloc, options);
        ZV_CHECK_PTR(x);
        d = x;
    }
}

void ZvByteArray::reserve(int size)
{
    if (d->ref.isShared() || isRaw() || uint(size) + 1u > d->alloc) {
        // Does not go below the current size, since reallocating a shared array would cut its
        // bytes: reserve(2) on ten shared bytes still asks for eleven.
        const uint wanted = uint(size > d->size ? size : d->size) + 1u;
        reallocData(wanted, d->detachFlags() | Data::CapacityReserved);
    } else {
        d->capacityReserved = true;
    }
}

void ZvByteArray::squeeze()
{
    if (d->ref.isStatic())
        return; // nothing to give back
    if (d->ref.isShared() || uint(d->size) + 1u < d->alloc)
        reallocData(uint(d->size) + 1u, Data::Default);
    else
        d->capacityReserved = false;
}

ZvByteArray ZvByteArray::terminatedCopy() const
{
    // The number parsers read up to a NUL, which raw bytes need not have; other arrays are
    // returned without copying their bytes.
    if (isRaw())
        return ZvByteArray(constData(), size());
    return *this;
}

void ZvByteArray::resize(int size)
{
    // truncate() and chop() rely on this for counts that reach below zero. Bytes gained by growing
    // are left unset.
    if (size < 0)
        size = 0;

    // No terminator is written here, since it would land in the caller's memory.
    if (isRaw() && !d->ref.isShared() && size < d->size) {
        d->size = size; // the foreign bytes stay untouched
        return;
    }

    // The static block is replaced, not resized, so even resize(0) gives a null array a block of
    // its own, with one byte for the terminator.
    if (d->size == 0 && d->ref.isStatic()) {
        Data *x = Data::allocate(uint(size) + 1u);
        ZV_CHECK_PTR(x);
        x->size = size;
        x->data()[size] = '\0';
        d = x; // static blocks need no release
    } else {
        if (d->ref.isShared() || uint(size) + 1u > d->alloc)
            reallocData(uint(size) + 1u, d->detachFlags() | Data::Grow);
        if (d->alloc) {
            d->size = size;
            d->data()[size] = '\0';
        }
    }
}

void ZvByteArray::truncate(int pos)
{
    if (pos < d->size)
        resize(pos);
}

void ZvByteArray::chop(int n)
{
    // A count above the size gives a negative value, which resize() takes as zero: chop(9) on four
    // bytes empties the array.
    if (n > 0)
        resize(d->size - n);
}

// Makes index i valid and does not shrink: on three bytes, expand(7) gives a size of 8 and
// expand(1) leaves 3.
void ZvByteArray::expand(int i)
{
    const int wanted = ZV_CHECKED_SIZE(zvint64(i) + 1);
    resize(wanted > d->size ? wanted : d->size);
}

void ZvByteArray::clear()
{
    release(d);
    d = Data::sharedNull();
}

ZvByteArray &ZvByteArray::fill(char ch, int size)
{
    // A negative size keeps the current one.
    resize(size < 0 ? d->size : size);
    if (d->size)
        std::memset(data(), ch, size_t(d->size));
    return *this;
}

// ---- editing ----

void ZvByteArray::appendBytes(const char *str, int len)
{
    // Added as unsigned, so that two sizes near INT_MAX do not overflow a signed int.
    const uint newAlloc = uint(d->size) + uint(len) + 1u;
    if (d->ref.isShared() || newAlloc > d->alloc) {
        if (!d->ref.isShared() && !isRaw() && ownsBytesAt(str)) {
            // Our own bytes: the reallocation may move them.
            const ZvByteArray copy(str, len);
            reallocData(newAlloc, d->detachFlags() | Data::Grow);
            std::memcpy(d->data() + d->size, copy.constData(), size_t(len));
            d->size += len;
            d->data()[d->size] = '\0';
            return;
        }
        reallocData(newAlloc, d->detachFlags() | Data::Grow);
    }
    std::memcpy(d->data() + d->size, str, size_t(len));
    d->size += len;
    d->data()[d->size] = '\0';
}

ZvByteArray &ZvByteArray::append(const ZvByteArray &ba)
{
    // An empty static array simply shares the block of ba. Raw bytes are copied below instead, so
    // that the result does not depend on foreign memory.
    if (d->size == 0 && d->ref.isStatic() && !ba.isRaw()) {
        *this = ba;
    } else if (ba.d->size != 0) {
        const uint newAlloc = uint(d->size) + uint(ba.d->size) + 1u;
        if (d->ref.isShared() || newAlloc > d->alloc)
            reallocData(newAlloc, d->detachFlags() | Data::Grow);
        // Read ba only now: it may be this array.
        std::memcpy(d->data() + d->size, ba.d->data(), size_t(ba.d->size));
        // For an array appended to itself this doubles the size: three bytes gain a second copy at
        // offset 3 and become six.
        d->size += ba.d->size;
        d->data()[d->size] = '\0';
    }
    return *this;
}

ZvByteArray &ZvByteArray::append(const char *str)
{
    if (str)
        appendBytes(str, ZV_CHECKED_SIZE(zvint64(std::strlen(str))));
    return *this;
}

ZvByteArray &ZvByteArray::appendSlow(const char *str, int len)
{
    if (!str)
        return *this;
    // A negative length asks for the text up to its NUL.
    if (len < 0)
        len = ZV_CHECKED_SIZE(zvint64(std::strlen(str)));
    if (len)
        appendBytes(str, len);
    return *this;
}

ZvByteArray &ZvByteArray::appendSlow(char ch)
{
    // Two bytes beyond the size: the new one and the terminator.
    if (d->ref.isShared() || uint(d->size) + 2u > d->alloc)
        reallocData(uint(d->size) + 2u, d->detachFlags() | Data::Grow);
    d->data()[d->size++] = ch;
    d->data()[d->size] = '\0';
    return *this;
}

ZvByteArray &ZvByteArray::prepend(char ch)
{
    if (d->ref.isShared() || uint(d->size) + 2u > d->alloc)
        reallocData(uint(d->size) + 2u, d->detachFlags() | Data::Grow);
    char *p = d->data();
    // The two ranges overlap for more than one byte, which memcpy does not allow.
    std::memmove(p + 1, p, size_t(d->size));
    p[0] = ch;
    ++d->size;
    p[d->size] = '\0';
    return *this;
}

ZvByteArray &ZvByteArray::insert(int pos, char ch)
{
    ZV_ASSERT(pos >= 0);
    const int oldSize = d->size;
    // Grows to one past the larger of pos and the old size: inserting at 4 in "ab" gives five
    // bytes, with two spaces between the old text and the new byte.
    resize(ZV_CHECKED_SIZE(zvint64(pos > oldSize ? pos : oldSize) + 1));
    char *p = data(); // owned and unshared from here on
    if (pos > oldSize)
        std::memset(p + oldSize, ' ', size_t(pos - oldSize));
    else
        std::memmove(p + pos + 1, p + pos, size_t(oldSize - pos));
    p[pos] = ch;
    return *this;
}

ZvByteArray &ZvByteArray::remove(int pos, int len)
{
    // As unsigned, a negative pos becomes a huge number, so one comparison rejects positions on
    // both sides.
    if (len <= 0 || uint(pos) >= uint(d->size))
        return *this;
    detach();
    // Compared by subtraction because pos + len could overflow for a large len.
    if (len >= d->size - pos) {
        resize(pos);
    } else {
        char *p = d->data();
        // remove(1, 2) on "abcdef" moves the three bytes "def" down to index 1, leaving "adef".
        std::memmove(p + pos, p + pos + len, size_t(d->size - pos - len));
        resize(d->size - len);
    }
    return *this;
}

// Same-size replacements of texts up to this long scan for the first byte.
constexpr int kShortReplaceNeedle = 8;

// Picks one of three ways by the two lengths: overwrite in place, shrink in one pass from the
// left, or grow in batches filled from the back. Inserted text is not searched again.
ZvByteArray &ZvByteArray::replace(const char *before, int bsize, const char *after, int asize)
{
    ZV_ASSERT(bsize >= 0 && asize >= 0);
    if (isNull() || (before == after && bsize == asize))
        return *this;

    // Texts that lie in our own bytes would move under the edits below.
    ZvByteArray beforeCopy, afterCopy;
    if (after && ownsBytesAt(after)) {
        afterCopy = ZvByteArray(after, asize);
        after = afterCopy.constData();
    }
    if (before && ownsBytesAt(before)) {
        beforeCopy = ZvByteArray(before, bsize);
        before = beforeCopy.constData();
    }

    const ZvByteArrayMatcher matcher(before, bsize);
    int index = 0;
    int len = d->size;
    // data() gives a private block, so that writes through p reach no other array; p has to be
    // fetched again after a resize.
    char *p = data();

    if (bsize == asize) {
        if (bsize > kShortReplaceNeedle) {
            while ((index = matcher.indexIn(*this, index)) != -1) {
                std::memcpy(p + index, after, size_t(asize));
                // Continues behind the replaced text, so matches do not overlap.
                index += bsize;
            }
        } else if (bsize && len >= bsize) {
            // Short texts: the C library's byte scan to each candidate first
            // byte, then the rest compared; no skip table to go through.
            const char first = before[0];
            const size_t rest = size_t(bsize - 1);
            char *const last = p + (len - bsize); // the last start that fits
            for (char *q = p; q <= last;) {
                // The count includes last itself, and no start beyond last is tried, so the memcmp
                // below stays inside the array.
                q = static_cast<char *>(std::memchr(q, first, size_t(last - q) + 1));
                if (!q)
                    break;
                if (std::memcmp(q + 1, before + 1, rest) == 0) {
                    std::memcpy(q, after, size_t(asize));
                    q += bsize;
                } else {
                    ++q;
                }
            }
        }
    } else if (asize < bsize) {
        // One pass from the left: everything written lies below the next search start.
        int to = 0;
        int moveStart = 0;
        int num = 0;
        // The size is left alone during the pass, so the search still sees the whole old text.
        // Replacing "XX" by "-" in "aXXbXXc" writes at 1, moves "b" to 2, writes at 3, moves "c"
        // to 4 and cuts seven bytes to five.
        while ((index = matcher.indexIn(*this, index)) != -1) {
            if (num) {
                const int moveSize = index - moveStart;
                if (moveSize > 0) {
                    std::memmove(p + to, p + moveStart, size_t(moveSize));
                    to += moveSize;
                }
            } else {
                to = index;
            }
            if (asize) {
                std::memcpy(p + to, after, size_t(asize));
                to += asize;
            }
            index += bsize;
            moveStart = index;
            ++num;
        }
        if (num) {
            const int moveSize = len - moveStart;
            if (moveSize > 0)
                std::memmove(p + to, p + moveStart, size_t(moveSize));
            resize(len - num * (bsize - asize));
        }
    } else {
        // Growing: collect a batch of positions, grow once, then fill from the back.
        while (index != -1) {
            // Holds the matches of one round, at most 4095, as positions in the text before it
            // grows; further matches are left to the next round.
            int indices[4096];
            int pos = 0;
            while (pos < 4095) {
                index = matcher.indexIn(*this, index);
                if (index == -1)
                    break;
                indices[pos++] = index;
                index += bsize;
                if (!bsize)
                    ++index; // an empty pattern matches between every two bytes
            }
            if (!pos)
                break;

            const int growth = asize - bsize;
            // Multiplied in 64 bits: 4095 matches growing by a megabyte each exceed a 32-bit int.
            const int adjust = ZV_CHECKED_SIZE(zvint64(pos) * growth);
            const int newLen = ZV_CHECKED_SIZE(zvint64(len) + adjust);
            if (index != -1)
                index += adjust; // the next batch searches the grown array
            int moveEnd = len;
            resize(newLen);
            len = newLen;
            p = d->data();
            // Goes from the back so that no piece is overwritten before it has moved. For ","
            // replaced by "--" in "a,b,c" the matches are 1 and 3: "c" moves from 4 to 6, "--"
            // goes to 4, "b" moves from 2 to 3 and "--" goes to 1.
            while (pos) {
                --pos;
                const int moveStart = indices[pos] + bsize;
                const int insertStart = indices[pos] + pos * growth;
                const int moveTo = insertStart + asize;
                std::memmove(p + moveTo, p + moveStart, size_t(moveEnd - moveStart));
                if (asize)
                    std::memcpy(p + insertStart, after, size_t(asize));
                moveEnd = moveStart - bsize;
            }
        }
    }
    return *this;
}

// ---- search ----

int ZvByteArray::indexOf(char ch, int from) const
{
    // A negative start counts from the end and stops at the front: with five bytes, -2 starts at 3
    // and -9 at 0.
    if (from < 0)
        from = d->size + from > 0 ? d->size + from : 0;
    if (from < d->size) {
        const char *p = d->data();
        const void *hit = std::memchr(p + from, ch, size_t(d->size - from));
        if (hit)
            return int(static_cast<const char *>(hit) - p);
    }
    return -1;
}

int ZvByteArray::indexOfBytes(const char *str, int len, int from) const
{
    if (len == 1)
        return indexOf(*str, from);
    const int l = d->size;
    // The sum is taken in 64 bits, as from and len may both be large; a needle that cannot fit
    // ends here.
    if (from > l || zvint64(from) + len > l)
        return -1;
    // An empty needle too goes through the search, which counts a negative
    // start from the end like every other needle.
    return zvFindByteArray(d->data(), l, from, str, len);
}

int ZvByteArray::indexOf(const char *str, int from) const
{
    // A null pointer is searched for as an empty needle.
    const int len = str ? ZV_CHECKED_SIZE(zvint64(std::strlen(str))) : 0;
    return indexOfBytes(str, len, from);
}

int ZvByteArray::indexOf(const ZvByteArray &ba, int from) const
{
    // An empty needle stands where the search starts, whatever that is.
    if (ba.isEmpty())
        return from;
    return indexOfBytes(ba.constData(), ba.size(), from);
}

int ZvByteArray::lastIndexOf(char ch, int from) const
{
    // A start of -1 is the last byte. One that lies before the front finds nothing, whereas the
    // forward search would begin at 0.
    if (from < 0) {
        from += d->size;
        if (from < 0)
            return -1;
    } else if (from >= d->size) {
        // Never the terminator: a raw array has none.
        from = d->size - 1;
    }
    const char *p = d->data();
    for (int i = from; i >= 0; --i) {
        if (p[i] == ch)
            return i;
    }
    return -1;
}

int ZvByteArray::count(char ch) const
{
    int n = 0;
    const char *p = d->data();
    for (const char *end = p + d->size; p != end; ++p)
        n += (*p == ch);
    return n;
}

bool ZvByteArray::startsWith(const char *str) const
{
    // A null or empty prefix matches every array, even a null one.
    if (!str || !*str)
        return true;
    const size_t len = std::strlen(str);
    if (size_t(d->size) < len)
        return false;
    return std::memcmp(d->data(), str, len) == 0;
}

bool ZvByteArray::startsWith(char ch) const
{
    return d->size != 0 && d->data()[0] == ch;
}

bool ZvByteArray::startsWith(const ZvByteArray &ba) const
{
    if (d->size < ba.d->size)
        return false;
    return ba.d->size == 0 || std::memcmp(d->data(), ba.d->data(), size_t(ba.d->size)) == 0;
}

bool ZvByteArray::endsWith(const char *str) const
{
    if (!str || !*str)
        return true;
    const size_t len = std::strlen(str);
    if (size_t(d->size) < len)
        return false;
    return std::memcmp(d->data() + d->size - len, str, len) == 0;
}

bool ZvByteArray::endsWith(char ch) const
{
    return d->size != 0 && d->data()[d->size - 1] == ch;
}

// ---- cutting ----

ZvList<ZvByteArray> ZvByteArray::split(char sep) const
{
    ZvList<ZvByteArray> parts;
    int start = 0;
    int end;
    // Each separator ends a part, so n of them give n + 1 parts: "a,,b" gives "a", "" and "b", and
    // an empty array gives one empty part.
    while ((end = indexOf(sep, start)) != -1) {
        parts.append(mid(start, end - start));
        start = end + 1;
    }
    parts.append(mid(start));
    return parts;
}

// Asking for the full size or more shares the block; a shorter piece is copied, and a negative
// length counts as zero.
ZvByteArray ZvByteArray::left(int len) const
{
    if (len >= d->size)
        return *this;
    if (len < 0)
        len = 0;
    return ZvByteArray(d->data(), len);
}

ZvByteArray ZvByteArray::right(int len) const
{
    if (len >= d->size)
        return *this;
    if (len < 0)
        len = 0;
    return ZvByteArray(d->data() + d->size - len, len);
}

ZvByteArray ZvByteArray::mid(int pos, int len) const
{
    using VelaPrivate::ZvContainerImplHelper;
    // The helper gets pos and len by address, and the copy below relies on both lying within the
    // array once Subset is reported.
    switch (ZvContainerImplHelper::mid(size(), &pos, &len)) {
    case ZvContainerImplHelper::Null:
        return ZvByteArray();
    case ZvContainerImplHelper::Empty:
        return ZvByteArray(ZvByteArrayDataPtr { Data::sharedEmpty() });
    case ZvContainerImplHelper::Full:
        return *this;
    case ZvContainerImplHelper::Subset:
        break;
    }
    return ZvByteArray(d->data() + pos, len);
}

ZvByteArray ZvByteArray::toLower_helper(const ZvByteArray &a)
{
    const uchar *begin = reinterpret_cast<const uchar *>(a.constData());
    const uchar *end = begin + a.size();
    const uchar *p = begin;
    while (p != end && latin1Lowercased[*p] == *p)
        ++p;
    // Text without capitals is returned as it is, without a copy.
    if (p == end)
        return a;

    ZvByteArray s = a;
    // s and a share one block at this point, so reallocData copies it and a keeps its bytes;
    // folding then resumes at the first byte that changes.
    s.reallocData(uint(s.d->size) + 1u, s.d->detachFlags());
    uchar *q = reinterpret_cast<uchar *>(s.d->data());
    for (uchar *e = q + s.d->size, *c = q + (p - begin); c != e; ++c)
        *c = latin1Lowercased[*c];
    return s;
}

ZvByteArray ZvByteArray::trimmed_helper(const ZvByteArray &a)
{
    const uchar *begin = reinterpret_cast<const uchar *>(a.constData());
    const uchar *end = begin + a.size();
    const uchar *first = begin;
    const uchar *last = end;
    while (first < last && isAsciiSpace(*first))
        ++first;
    // In a text of nothing but spaces first has already reached last, so this loop does not run
    // and the result is empty.
    while (first < last && isAsciiSpace(last[-1]))
        --last;
    if (first == begin && last == end)
        return a;
    return ZvByteArray(reinterpret_cast<const char *>(first), int(last - first));
}

// ---- numbers ----

zvlonglong ZvByteArray::toLongLong(bool *ok, int base) const
{
    // The temporary lives until the full expression ends, long enough for the parser to read its
    // bytes.
    return ZvLocaleData::bytesToLongLong(terminatedCopy().constData(), base, ok);
}

zvulonglong ZvByteArray::toULongLong(bool *ok, int base) const
{
    return ZvLocaleData::bytesToUnsLongLong(terminatedCopy().constData(), base, ok);
}

int ZvByteArray::toInt(bool *ok, int base) const
{
    // A local flag, because ok may be null while the outcome is still needed here.
    bool valid = false;
    const zvlonglong v = toLongLong(&valid, base);
    // Values that fit 64 bits but not an int fail as well: "3000000000" gives 0 and a false ok.
    if (!valid || v < INT_MIN || v > INT_MAX) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return int(v);
}

double ZvByteArray::toDouble(bool *ok) const
{
    bool valid = false;
    int processed = 0;
    // The length is passed along, so raw bytes need no terminated copy here.
    const double v = vela_asciiToDouble(constData(), size(), valid, processed, TrailingSpaceAllowed);
    if (ok)
        *ok = valid;
    return v;
}

float ZvByteArray::toFloat(bool *ok) const
{
    const double v = toDouble(ok);
    if (std::isinf(v))
        return float(v);
    // Tested before narrowing, as the language does not define the conversion of a double beyond
    // float's range: "1e39" gives infinity and a false ok.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) {
        if (ok)
            *ok = false;
        const float huge = std::numeric_limits<float>::infinity();
        return v < 0 ? -huge : huge;
    }
    // "1e-60" is a nonzero double but becomes zero as a float, so it counts as a failure.
    if (v != 0 && float(v) == 0) {
        // Underflow as a float, as a double underflow already fails.
        if (ok)
            *ok = false;
        return 0;
    }
    return float(v);
}

namespace {
// Writes the digits of n in base, most significant first, ending at end.
char *writeDigits(char *end, zvulonglong n, int base)
{
    char *p = end;
    // The body runs at least once, so zero still gives one digit. For 255 in base 16 it writes "f"
    // twice, from right to left.
    do {
        const int digit = int(n % uint(base));
        *--p = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        n /= uint(base);
    } while (n);
    return p;
}
} // namespace

ZvByteArray &ZvByteArray::setNum(zvlonglong n, int base)
{
    ZV_ASSERT(base >= 2 && base <= 36);
    // Base 2 needs 64 digits for 64 bits and a sign appears only in base 10, so 66 bytes are
    // enough.
    char buff[66];
    char *end = buff + sizeof buff;
    char *p;
    if (n < 0 && base == 10) {
        // Negated as unsigned, since the smallest zvlonglong has no positive counterpart. Other
        // bases show the two's complement bits instead: -1 in base 16 is sixteen "f".
        p = writeDigits(end, zvulonglong(0) - zvulonglong(n), base);
        *--p = '-';
    } else {
        p = writeDigits(end, zvulonglong(n), base);
    }
    clear();
    append(p, int(end - p));
    return *this;
}

ZvByteArray &ZvByteArray::setNum(zvulonglong n, int base)
{
    ZV_ASSERT(base >= 2 && base <= 36);
    char buff[66];
    char *end = buff + sizeof buff;
    char *p = writeDigits(end, n, base);
    clear();
    append(p, int(end - p));
    return *this;
}

ZvByteArray ZvByteArray::number(int n, int base)
{
    ZvByteArray s;
    // Other bases go through uint to keep the width of an int: number(-1, 16) gives eight "f", not
    // sixteen.
    if (base == 10)
        s.setNum(zvlonglong(n), base);
    else
        s.setNum(zvulonglong(uint(n)), base);
    return s;
}

ZvByteArray ZvByteArray::number(uint n, int base)
{
    ZvByteArray s;
    s.setNum(n, base);
    return s;
}

ZvByteArray ZvByteArray::number(zvlonglong n, int base)
{
    ZvByteArray s;
    s.setNum(n, base);
    return s;
}

ZvByteArray ZvByteArray::number(zvulonglong n, int base)
{
    ZvByteArray s;
    s.setNum(n, base);
    return s;
}

ZvByteArray &ZvByteArray::setNum(double n, char format, int precision)
{
    unsigned flags = ZvLocaleData::TwoDigitExponent;
    // Latin-1 lower-case folding: A-Z and the letters from 0xC0 (not 0xD7).
    uchar f = uchar(format);
    if ((f >= 'A' && f <= 'Z') || (f >= 0xc0 && f <= 0xde && f != 0xd7)) {
        flags |= ZvLocaleData::UpperCase;
        f = uchar(f + 0x20);
    }
    // Decimal is kept for every format other than "e" and "g" in either case.
    ZvLocaleData::FloatForm form = ZvLocaleData::DFDecimal;
    if (f == 'e')
        form = ZvLocaleData::DFExponent;
    else if (f == 'g')
        form = ZvLocaleData::DFSignificantDigits;
    *this = ZvLocaleData::c()->doubleToString(n, precision, form, -1, flags).toLatin1();
    return *this;
}

ZvByteArray ZvByteArray::number(double n, char format, int precision)
{
    ZvByteArray s;
    s.setNum(n, format, precision);
    return s;
}

ZvByteArray ZvByteArray::toHex(char separator) const
{
    if (!d->size)
        return ZvByteArray();

    static const char hexDigits[] = "0123456789abcdef";
    // With a separator each byte but the last takes three characters: three bytes give 8, or 6
    // without one. The 64-bit arithmetic lets a huge size reach the check instead of overflowing.
    const int length = ZV_CHECKED_SIZE(separator ? zvint64(d->size) * 3 - 1 : zvint64(d->size) * 2);
    ZvByteArray hex(length, Vela::Uninitialized);
    char *out = hex.data();
    const uchar *in = reinterpret_cast<const uchar *>(d->data());
    for (int i = 0; i < d->size; ++i) {
        *out++ = hexDigits[in[i] >> 4];
        *out++ = hexDigits[in[i] & 0xf];
        if (separator && i + 1 < d->size)
            *out++ = separator;
    }
    return hex;
}

// ---- comparison ----

bool operator==(const ZvByteArray &a1, const ZvByteArray &a2) noexcept
{
    // Null and empty arrays compare equal, as both have size zero.
    if (a1.size() != a2.size())
        return false;
    return a1.isSharedWith(a2) || std::memcmp(a1.constData(), a2.constData(), size_t(a1.size())) == 0;
}

namespace {

// Eight bytes as one number that orders as memcmp orders them.
inline zvuint64 orderedWord(const char *p) noexcept
{
    zvuint64 w;
    std::memcpy(&w, p, sizeof w);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Puts the first byte in the most significant place; on a little-endian machine the last byte
    // of the word would otherwise weigh most.
    w = __builtin_bswap64(w);
#endif
    return w;
}

} // namespace

bool VelaPrivate::zvByteArrayLess(const char *p1, int l1, const char *p2, int l2) noexcept
{
    const int n = l1 < l2 ? l1 : l2;
    // Keys in maps mostly differ in their first sixteen bytes: compare those
    // a word at a time and the short rest byte by byte, without a call.
    int i = 0;
    for (; i + 8 <= n && i < 16; i += 8) {
        const zvuint64 w1 = orderedWord(p1 + i);
        const zvuint64 w2 = orderedWord(p2 + i);
        if (w1 != w2)
            return w1 < w2;
    }
    // Reached only with 16 equal bytes behind; when the loop ends earlier, fewer than 8 bytes are
    // left.
    if (n - i >= 8) {
        const int r = std::memcmp(p1 + i, p2 + i, size_t(n - i));
        return r != 0 ? r < 0 : l1 < l2;
    }
    for (; i < n; ++i) {
        // The order has to be unsigned, as in memcmp, so that 0xE9 follows "z" where char is
        // signed.
        if (p1[i] != p2[i])
            return uchar(p1[i]) < uchar(p2[i]);
    }
    // With an equal common part the shorter key comes first, "abc" before "abcd", and equal keys
    // give false, as a strict ordering needs.
    return l1 < l2;
}
