// String comparison: the unit primitives every equality test, sort and search
// confirmation ends in, the case-insensitive walks over simple case folding,
// the Latin-1 and UTF-8 forms, and the collation order.

#include "zvbytearray.h"
#include "zvchar.h"
#include "zvstring.h"
#include "zvnormalization_p.h"
#include "zvstringconverter_p.h"
#include "zvstringref.h"
#include "tools/zvvarlengtharray.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

inline const ushort *units(const ZvChar *p) noexcept
{
    return reinterpret_cast<const ushort *>(p);
}

// The folded code point at p: a low surrogate right after a high one (not
// before start) folds with it as one supplementary code point.
inline uint foldedCodePoint(const ushort *p, const ushort *start) noexcept
{
    // A high surrogate folds alone and its pair is folded when the walk reaches the low one. For
    // D801 DC00 the second step sees U+10400 and folds it to U+10428. The p > start test prevents
    // a read before the text.
    const ushort c = *p;
    if (ZvChar::isLowSurrogate(c) && p > start && ZvChar::isHighSurrogate(p[-1]))
        return ZvChar::toCaseFolded(ZvChar::surrogateToUcs4(p[-1], c));
    return ZvChar::toCaseFolded(c);
}

// Case-insensitive UTF-16 against UTF-16.
int compareFolded(const ushort *a, zvsizetype alen, const ushort *b, zvsizetype blen) noexcept
{
    // With a common start the shorter text is a prefix of the longer, so the lengths decide
    // without a walk. Callers may rely on the sign of the result, not on its size.
    if (a == b)
        return int(alen - blen);
    if (alen == 0 || blen == 0) {
        if (alen)
            return 1;
        return blen ? -1 : 0;
    }
    const zvsizetype l = alen < blen ? alen : blen;
    for (zvsizetype i = 0; i < l; ++i) {
        // Both walks advance one unit at a time, even through surrogate pairs, so i is the same
        // unit position in both texts.
        const uint f1 = foldedCodePoint(a + i, a);
        const uint f2 = foldedCodePoint(b + i, b);
        // The unsigned difference turns negative in the cast when f1 is smaller: "A" against "b"
        // gives 97 - 98 = -1.
        if (f1 != f2)
            return int(f1 - f2);
    }
    // All l shared units matched. If only a ended here it is a proper prefix of b and sorts before
    // it.
    if (alen == l)
        return blen == l ? 0 : -1;
    return 1;
}

// Case-insensitive UTF-16 against Latin-1: every unit folds on its own.
int compareFoldedLatin1(const ushort *a, zvsizetype alen, const uchar *b, zvsizetype blen) noexcept
{
    const zvsizetype l = alen < blen ? alen : blen;
    for (zvsizetype i = 0; i < l; ++i) {
        // No pairing is needed because a Latin-1 byte can't fold to a surrogate. Folding can still
        // leave the Latin-1 range: the micro sign B5 folds to U+03BC and so equals a Greek small
        // mu.
        const uint f1 = ZvChar::toCaseFolded(a[i]);
        const uint f2 = ZvChar::toCaseFolded(b[i]);
        if (f1 != f2)
            return int(f1 - f2);
    }
    if (alen == l)
        return blen == l ? 0 : -1;
    return 1;
}

int ucstrcmpLatin1(const ZvChar *a, zvsizetype alen, const uchar *b, zvsizetype blen) noexcept
{
    // Only the shared length is compared unit by unit, as the primitive has a single count for
    // both texts. When that part is equal, the shorter text sorts first.
    const zvsizetype l = alen < blen ? alen : blen;
    const int cmp = ucstrncmp(a, b, size_t(l));
    if (cmp)
        return cmp;
    if (alen == blen)
        return 0;
    return alen > blen ? 1 : -1;
}

inline int lengthOrder(zvsizetype alen, zvsizetype blen) noexcept
{
    if (alen == blen)
        return 0;
    return alen > blen ? 1 : -1;
}

} // namespace

// ---- unit primitives ----

int ucstrncmp(const ZvChar *a, const ZvChar *b, size_t l) noexcept
{
    // Both texts must have l readable units, and a zero unit is compared like any other. The order
    // is that of 16-bit units, not code points: U+10000 begins with D800 and so sorts before
    // U+FFFD.
    const ushort *p = units(a);
    const ushort *q = units(b);
    const ushort *const end = p + l;
#ifdef __SSE2__
    // The unaligned loads allow a text to start at any unit. The block is read only when 16 units
    // are left, so no load passes the end.
    for (; end - p >= 16; p += 16, q += 16) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + 8));
        // An equal unit sets two bits of the mask, one for each of its bytes. The second register
        // fills bits 16 to 31, so bit positions run on in unit order.
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a0, b0)))
            | (uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a1, b1))) << 16);
        if (mask != 0xffffffffu) {
            // The lowest clear bit belongs to the first difference. If unit 5 is the first to
            // differ, bit 10 is the lowest one set in ~mask, and 10 / 2 gives back 5.
            const int idx = __builtin_ctz(~mask) / 2;
            return int(p[idx]) - int(q[idx]);
        }
    }
    if (end - p >= 8) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a0, b0)));
        if (mask != 0xffffu) {
            // The upper 16 bits of ~mask are set as well, but they don't matter: a difference in
            // this block has a lower bit, and ctz finds that first.
            const int idx = __builtin_ctz(~mask) / 2;
            return int(p[idx]) - int(q[idx]);
        }
        p += 8;
        q += 8;
    }
    if (end - p >= 4) {
        const __m128i a0 = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
        const __m128i b0 = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(q));
        // The 64-bit loads zero the upper half of each register, so those four lanes compare equal
        // without being text. Masking to 0xff leaves the bits of the four units really read.
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a0, b0))) & 0xffu;
        if (mask != 0xffu) {
            const int idx = __builtin_ctz(~mask) / 2;
            return int(p[idx]) - int(q[idx]);
        }
        p += 4;
        q += 4;
    }
#endif
    // After the SSE2 steps at most three units are left; without SSE2 this loop does the whole
    // comparison.
    for (; p != end; ++p, ++q) {
        if (*p != *q)
            return int(*p) - int(*q);
    }
    return 0;
}

// Latin-1 bytes have the values of U+0000 to U+00FF, so putting a zero byte above each one gives
// the UTF-16 unit to compare with. Both sides must hold l elements.
int ucstrncmp(const ZvChar *a, const uchar *c, size_t l) noexcept
{
    const ushort *p = units(a);
    const ushort *const end = p + l;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16, c += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
        // The low eight bytes are widened to match p[0] to p[7] and the high eight to match p[8]
        // to p[15], so a bit in the mask leads to the same index in p and c.
        const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
        const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a0, lo)))
            | (uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a1, hi))) << 16);
        if (mask != 0xffffffffu) {
            const int idx = __builtin_ctz(~mask) / 2;
            return int(p[idx]) - int(c[idx]);
        }
    }
    if (end - p >= 8) {
        // This load takes exactly eight bytes, where a full 16-byte one could read past the end of
        // c.
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(c));
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a0, _mm_unpacklo_epi8(bytes, zero))));
        if (mask != 0xffffu) {
            const int idx = __builtin_ctz(~mask) / 2;
            return int(p[idx]) - int(c[idx]);
        }
        p += 8;
        c += 8;
    }
    if (end - p >= 4) {
        // The four bytes may lie at any address, so they are copied instead of being read through
        // an integer pointer.
        uint four;
        std::memcpy(&four, c, sizeof(four));
        const __m128i bytes = _mm_cvtsi32_si128(int(four));
        const __m128i a0 = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(a0, _mm_unpacklo_epi8(bytes, zero)))) & 0xffu;
        if (mask != 0xffu) {
            const int idx = __builtin_ctz(~mask) / 2;
            return int(p[idx]) - int(c[idx]);
        }
        p += 4;
        c += 4;
    }
#endif
    for (; p != end; ++p, ++c) {
        if (*p != *c)
            return int(*p) - int(*c);
    }
    return 0;
}

int ucstrcmp(const ZvChar *a, size_t alen, const ZvChar *b, size_t blen) noexcept
{
    // The same pointer with the same length is settled without reading. With different lengths one
    // text is a prefix of the other, so the walk is skipped and the lengths decide.
    if (a == b && alen == blen)
        return 0;
    if (a != b) {
        const int cmp = ucstrncmp(a, b, alen < blen ? alen : blen);
        if (cmp)
            return cmp;
    }
    // Lengths count only after the shared part is equal: "b" sorts after "ab" although it is
    // shorter.
    if (alen == blen)
        return 0;
    return alen > blen ? 1 : -1;
}

// ---- comparison of views ----

namespace VelaPrivate {

int compareStrings(ZvStringView lhs, ZvStringView rhs, Vela::CaseSensitivity cs) noexcept
{
    // The exact comparison goes to the vectorized primitive; the folded one looks at one unit
    // after another and costs more.
    if (cs == Vela::CaseSensitive)
        return ucstrcmp(lhs.data(), size_t(lhs.size()), rhs.data(), size_t(rhs.size()));
    return compareFolded(lhs.utf16(), lhs.size(), rhs.utf16(), rhs.size());
}

int compareStrings(ZvStringView lhs, ZvLatin1String rhs, Vela::CaseSensitivity cs) noexcept
{
    // The bytes are read as unsigned, so 80 to FF stand for U+0080 to U+00FF and not for negative
    // values.
    const uchar *bytes = reinterpret_cast<const uchar *>(rhs.latin1());
    if (cs == Vela::CaseSensitive)
        return ucstrcmpLatin1(lhs.data(), lhs.size(), bytes, rhs.size());
    return compareFoldedLatin1(lhs.utf16(), lhs.size(), bytes, rhs.size());
}

int compareStrings(ZvLatin1String lhs, ZvLatin1String rhs, Vela::CaseSensitivity cs) noexcept
{
    const int l1 = lhs.size();
    const int l2 = rhs.size();
    // An empty left side is settled before the pointers are looked at, so a null text and an empty
    // one give the same result here.
    if (l1 == 0)
        return l2 ? -1 : 0;
    if (cs == Vela::CaseInsensitive)
        return zvstrnicmp(lhs.latin1(), l1, rhs.latin1(), l2);
    if (lhs.latin1() && rhs.latin1()) {
        // Bounded C-string order: a zero byte in both texts ends the comparison.
        const int res = std::strncmp(lhs.latin1(), rhs.latin1(), size_t(l1 < l2 ? l1 : l2));
        if (res)
            return res;
    } else if (lhs.latin1()) {
        return 1;
    } else if (rhs.latin1()) {
        return -1;
    }
    // Reached when the bounded comparison found no difference, so the longer text sorts last. An
    // empty right side also ends here or at the null test above, and the result is positive either
    // way.
    return lengthOrder(l1, l2);
}

} // namespace VelaPrivate

// ---- ZvString members ----

int ZvString::compare(const ZvString &other, Vela::CaseSensitivity cs) const noexcept
{
    return VelaPrivate::compareStrings(ZvStringView(*this), ZvStringView(other), cs);
}

int ZvString::compare(ZvLatin1String other, Vela::CaseSensitivity cs) const noexcept
{
    return VelaPrivate::compareStrings(ZvStringView(*this), other, cs);
}

int ZvString::compare_helper(const ZvChar *data1, int length1, const ZvChar *data2, int length2,
                             Vela::CaseSensitivity cs) noexcept
{
    ZV_ASSERT(length1 >= 0);
    ZV_ASSERT(length2 >= 0);
    ZV_ASSERT(data1 || length1 == 0);
    ZV_ASSERT(data2 || length2 == 0);
    return VelaPrivate::compareStrings(ZvStringView(data1, length1), ZvStringView(data2, length2), cs);
}

int ZvString::compare_helper(const ZvChar *data1, int length1, ZvLatin1String s2, Vela::CaseSensitivity cs) noexcept
{
    ZV_ASSERT(length1 >= 0);
    ZV_ASSERT(data1 || length1 == 0);
    return VelaPrivate::compareStrings(ZvStringView(data1, length1), s2, cs);
}

int ZvString::compare_helper(const ZvChar *data1, int length1, const char *data2, int length2,
                             Vela::CaseSensitivity cs)
{
    ZV_ASSERT(length1 >= 0);
    ZV_ASSERT(data1 || length1 == 0);
    // A null right side is treated as empty: the result is 0 if the left side is empty too, and
    // positive otherwise.
    if (!data2)
        return length1;
    // A negative length means that data2 is zero-terminated and has to be measured.
    if (length2 < 0)
        length2 = int(std::strlen(data2));
    // Decoding never yields more units than there are bytes.
    ZvVarLengthArray<ZvChar, 256> buffer(length2);
    // The decoder drops a byte-order mark at the start and turns malformed bytes into U+FFFD, so
    // the comparison sees the text as a converted string would hold it. The returned pointer marks
    // the end of the decoded units.
    const ZvChar *end = ZvUtf8::convertToUnicode(buffer.data(), data2, length2);
    const zvsizetype length = end - buffer.constData();
    return VelaPrivate::compareStrings(ZvStringView(data1, length1), ZvStringView(buffer.constData(), length), cs);
}

int ZvString::localeAwareCompare(const ZvString &other) const
{
    return localeAwareCompare_helper(constData(), size(), other.constData(), other.size());
}

int ZvString::localeAwareCompare_helper(const ZvChar *data1, int length1, const ZvChar *data2, int length2)
{
    ZV_ASSERT(length1 >= 0);
    ZV_ASSERT(data1 || length1 == 0);
    ZV_ASSERT(length2 >= 0);
    ZV_ASSERT(data2 || length2 == 0);

    // With an empty side the unit order already gives the answer, so no copies, normalization or
    // locale conversion are needed.
    if (length1 == 0 || length2 == 0)
        return ucstrcmp(data1, size_t(length1), data2, size_t(length2));

    // Normalization works on these private copies, so the caller's text stays as it is. Form C
    // lets canonically equivalent spellings agree: "e" followed by U+0301 becomes the single
    // U+00E9.
    ZvString lhs(data1, length1);
    ZvString rhs(data2, length2);
    vela_string_normalize(&lhs, ZvNormalizationForm_C, 0);
    vela_string_normalize(&rhs, ZvNormalizationForm_C, 0);

    const ZvByteArray lhsBytes = lhs.toLocal8Bit();
    const ZvByteArray rhsBytes = rhs.toLocal8Bit();
    // strcoll compares by the collation rules of the current C locale, so the result depends on a
    // process-wide setting as well as on the two texts.
    const int delta = std::strcoll(lhsBytes.constData(), rhsBytes.constData());
    // Different texts may collate as equal or become the same local bytes. The unit order of the
    // normalized texts breaks such ties, so 0 is returned only when those are identical.
    if (delta == 0)
        return ucstrcmp(lhs.constData(), size_t(lhs.size()), rhs.constData(), size_t(rhs.size()));
    return delta;
}

// ---- ordering ----

bool operator<(const ZvString &s1, const ZvString &s2) noexcept
{
    // Plain unit order, case-sensitive and independent of the locale, so a sorted sequence stays
    // sorted if the locale changes.
    return ucstrcmp(s1.constData(), size_t(s1.size()), s2.constData(), size_t(s2.size())) < 0;
}

// ---- string references ----

bool operator==(const ZvStringRef &s1, const ZvStringRef &s2) noexcept
{
    // Unequal sizes settle the answer cheaply, and the test is also needed for what follows: the
    // primitive takes one count and reads that many units from both sides.
    if (s1.size() != s2.size())
        return false;
    const ZvStringView v1(s1);
    const ZvStringView v2(s2);
    return v1.data() == v2.data() || ucstrncmp(v1.data(), v2.data(), size_t(v1.size())) == 0;
}

bool operator==(const ZvString &s1, const ZvStringRef &s2) noexcept
{
    if (s1.size() != s2.size())
        return false;
    const ZvStringView v1(s1);
    const ZvStringView v2(s2);
    // With the sizes known to be equal, a common start means the same text, so a reference to the
    // whole string compares without reading a unit.
    return v1.data() == v2.data() || ucstrncmp(v1.data(), v2.data(), size_t(v1.size())) == 0;
}

bool operator==(ZvLatin1String s1, const ZvStringRef &s2) noexcept
{
    if (s1.size() != s2.size())
        return false;
    // The UTF-16 side goes first because that is the argument order of the Latin-1 overload.
    // Swapping the sides is harmless, as only equality with zero is tested.
    return ucstrncmp(s2.unicode(), reinterpret_cast<const uchar *>(s1.latin1()), size_t(s1.size())) == 0;
}

bool operator<(const ZvStringRef &s1, const ZvStringRef &s2) noexcept
{
    // Uses the same unit order as the operator for strings, so sorting references gives the order
    // that sorting their texts would.
    return ucstrcmp(s1.unicode(), size_t(s1.size()), s2.unicode(), size_t(s2.size())) < 0;
}
