/*
 * Packs a version's segments into one 64-bit word when there are at most seven and each fits a
 * signed byte, and otherwise stores a pointer to a heap vector there. The low bit tells the forms
 * apart, so copying and destruction check it before treating the word as a pointer. Parsing
 * collects segments in a vector, and comparison reads either form through segmentAt.
 */
#include "zvversionnumber.h"

#include "text/zvlocaletools_p.h"
#include "text/zvstring.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kInlineCapacity = 7;

bool fitsInline(const int *segments, int count) noexcept
{
    if (count > kInlineCapacity)
        return false;
    for (int i = 0; i < count; ++i) {
        if (segments[i] < -128 || segments[i] > 127)
            return false;
    }
    return true;
}

} // namespace

void ZvVersionNumber::setSegments(const int *segments, int count)
{
    if (fitsInline(segments, count)) {
        // The low byte holds the count above the tag bit, and segment i goes in byte i + 1: 1.2.3
        // becomes 0x03020107.
        m_word = (zvuint64(count) << 1) | 1;
        for (int i = 0; i < count; ++i)
            m_word |= zvuint64(uchar(zvint8(segments[i]))) << (8 * (i + 1));
        return;
    }
    ZvVector<int> *v = new ZvVector<int>();
    ZV_CHECK_PTR(v);
    v->reserve(count);
    for (int i = 0; i < count; ++i)
        v->append(segments[i]);
    // Relies on heap addresses being even, which leaves the tag bit clear.
    m_word = zvuint64(zvuintptr(v));
    ZV_ASSERT(!isInline());
}

ZvVersionNumber::ZvVersionNumber(const ZvVersionNumber &other) : m_word(other.m_word)
{
    if (!other.isInline()) {
        // Each version owns its vector object, since each destructor deletes one.
        ZvVector<int> *v = new ZvVector<int>(*other.heap());
        ZV_CHECK_PTR(v);
        m_word = zvuint64(zvuintptr(v));
    }
}

ZvVersionNumber &ZvVersionNumber::operator=(const ZvVersionNumber &other)
{
    if (this != &other) {
        ZvVersionNumber copy(other);
        swap(copy);
    }
    return *this;
}

ZvVersionNumber::~ZvVersionNumber()
{
    if (!isInline())
        delete heap();
}

int ZvVersionNumber::segmentAt(int index) const noexcept
{
    if (index < 0 || index >= segmentCount())
        return 0;
    // The cast to zvint8 restores the sign: a stored 0xFF reads as -1.
    if (isInline())
        return zvint8(uchar(m_word >> (8 * (index + 1))));
    return heap()->at(index);
}

ZvVector<int> ZvVersionNumber::segments() const
{
    if (!isInline())
        return *heap();
    ZvVector<int> result;
    const int count = segmentCount();
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(segmentAt(i));
    return result;
}

ZvVersionNumber ZvVersionNumber::fromString(const ZvString &string, int *suffixIndex)
{
    return fromString(ZvStringView(string), suffixIndex);
}

ZvVersionNumber ZvVersionNumber::fromString(ZvStringView string, int *suffixIndex)
{
    // Units above U+00FF become '?', which ends any number.
    const ZvByteArray latin1 = ZvString::fromRawData(string.data(), string.length()).toLatin1();
    const char *const begin = latin1.isNull() ? "" : latin1.constData();
    const char *const endOfString = begin + std::strlen(begin);

    ZvVector<int> segments;
    const char *start = begin;
    const char *lastGoodEnd = begin;
    const char *end = begin;
    do {
        bool ok = false;
        const zvulonglong value = zvstrtoull(start, &end, 10, &ok);
        // A segment that is too large ends parsing like a suffix: "1.2147483648" yields only 1,
        // with suffix index 1.
        if (!ok || value > zvulonglong(INT_MAX))
            break;
        segments.append(int(value));
        lastGoodEnd = end;
        start = end + 1;
    } while (end < endOfString && *end == '.' && start < endOfString);

    // Excludes a trailing dot: "1.2." gives 3, and "1.2.3-beta" gives 5.
    if (suffixIndex)
        *suffixIndex = int(lastGoodEnd - begin);
    return ZvVersionNumber(segments);
}

namespace {

// a - b, or its sign when the difference does not fit.
int difference(int a, int b) noexcept
{
    int r;
    if (__builtin_sub_overflow(a, b, &r))
        return a < b ? -1 : 1;
    return r;
}

} // namespace

int ZvVersionNumber::compare(const ZvVersionNumber &left, const ZvVersionNumber &right) noexcept
{
    const int leftCount = left.segmentCount();
    const int rightCount = right.segmentCount();
    const int common = leftCount < rightCount ? leftCount : rightCount;
    for (int i = 0; i < common; ++i) {
        const int l = left.segmentAt(i);
        const int r = right.segmentAt(i);
        if (l != r)
            return difference(l, r);
    }
    // A longer version with an equal prefix is greater unless its next segment is negative: 1.2.0
    // follows 1.2, but 1.2.-1 precedes it.
    if (leftCount > common) {
        const int next = left.segmentAt(common);
        return next != 0 ? next : 1;
    }
    if (rightCount > common) {
        const int next = right.segmentAt(common);
        return next != 0 ? difference(0, next) : -1;
    }
    return 0;
}
