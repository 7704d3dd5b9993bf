// String search and replace: character scans, the three forward text searches
// (character scan, rolling hash, Boyer-Moore) and the reverse rolling hash,
// prefix and suffix tests, and the batched replacement engine.

#include "zvchar.h"
#include "zvstring.h"
#include "zvstringconverter_p.h"
#include "zvstringref.h"
#include "zvstringmatcher.h"
#include "tools/zvvarlengtharray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Haystacks up to this size and needles up to this size take the short scan
// (the rolling hash when folding case): the skip table costs more than it
// saves on short inputs.
constexpr int BoyerMooreMinHaystack = 500;
// Both limits must be exceeded: 501 units searched for a needle of 6 use the skip table, 500 units
// or a needle of 5 do not.
constexpr int BoyerMooreMinNeedle = 5;
// Replacement rebuilds the string once per batch of this many matches.
constexpr int ReplaceBatch = 1024;

// Relies on ZvChar being exactly one 16-bit unit, so that an array of them can be read as
// char16_t.
inline const char16_t *u16(const ZvChar *p) noexcept
{
    return reinterpret_cast<const char16_t *>(p);
}

// First unit equal to c in [p, end), or end.
const char16_t *scanForUnit(const char16_t *p, const char16_t *end, char16_t c) noexcept
{
#ifdef __SSE2__
    const __m128i needle = _mm_set1_epi16(short(c));
    for (; end - p >= 8; p += 8) {
        const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // The byte mask has two bits for each unit, hence the halving below: a hit in unit 3 sets
        // bits 6 and 7, and 6 / 2 is 3.
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(data, needle)));
        if (mask)
            return p + __builtin_ctz(mask) / 2;
    }
    if (end - p >= 4) {
        const __m128i data = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
        // The 8-byte load zeroes the upper half of the register. Without the 0xff mask, a search
        // for U+0000 would report those zeroes as hits beyond the data.
        const uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(data, needle))) & 0xffu;
        if (mask)
            return p + __builtin_ctz(mask) / 2;
        p += 4;
    }
#endif
    // With SSE2 at most three units are left for this loop; without it, the loop does the whole
    // scan.
    for (; p != end; ++p) {
        if (*p == c)
            return p;
    }
    return end;
}

// Rule shared by the forward scans once from lies inside the text.
int scanFrom(const char16_t *s, int length, int from, char16_t c, Vela::CaseSensitivity cs) noexcept
{
    const char16_t *end = s + length;
    if (cs == Vela::CaseSensitive) {
        const char16_t *p = scanForUnit(s + from, end, c);
        return p == end ? -1 : int(p - s);
    }
    // c is folded once, and each unit is folded by itself, without regard to a surrogate before
    // it.
    const char16_t folded = foldCase(c);
    for (const char16_t *p = s + from; p != end; ++p) {
        if (foldCase(*p) == folded)
            return int(p - s);
    }
    return -1;
}

// Looks at from itself first and then down to 0. The caller must have checked that from is below
// the length; a negative from simply finds nothing.
int scanBackFrom(const char16_t *s, int from, char16_t c, Vela::CaseSensitivity cs) noexcept
{
    if (cs == Vela::CaseSensitive) {
        for (int i = from; i >= 0; --i) {
            if (s[i] == c)
                return i;
        }
        return -1;
    }
    const char16_t folded = foldCase(c);
    for (int i = from; i >= 0; --i) {
        if (foldCase(s[i]) == folded)
            return i;
    }
    return -1;
}

// Hash contributions: the unit itself, or its folded value (a low surrogate
// folded with the high one before it, not looking before start).
inline zvuint64 hashUnit(const char16_t *p, const char16_t *start, Vela::CaseSensitivity cs) noexcept
{
    return cs == Vela::CaseSensitive ? zvuint64(*p) : zvuint64(foldCase(p, start));
}
// A Latin-1 byte is never half of a surrogate pair, so it can be folded without its neighbours.
// For the same character the value must agree with hashUnit(), as the two kinds of hash are
// compared with each other.
inline zvuint64 hashByte(uchar b, Vela::CaseSensitivity cs) noexcept
{
    return cs == Vela::CaseSensitive ? zvuint64(b) : zvuint64(foldCase(char16_t(b)));
}

// Confirms a candidate window, since different texts can have equal hashes. The window must have n
// readable units.
inline bool windowEquals(const char16_t *window, const char16_t *needle, int n, Vela::CaseSensitivity cs) noexcept
{
    const ZvChar *w = reinterpret_cast<const ZvChar *>(window);
    const ZvChar *nd = reinterpret_cast<const ZvChar *>(needle);
    if (cs == Vela::CaseSensitive)
        return ucstrncmp(w, nd, size_t(n)) == 0;
    return VelaPrivate::compareStrings(ZvStringView(w, n), ZvStringView(nd, n), cs) == 0;
}

// One Latin-1 byte stands for one unit, so the window is as many units long as the needle has
// bytes.
inline bool windowEquals(const char16_t *window, ZvLatin1String needle, Vela::CaseSensitivity cs) noexcept
{
    const ZvChar *w = reinterpret_cast<const ZvChar *>(window);
    return VelaPrivate::compareStrings(ZvStringView(w, needle.size()), needle, cs) == 0;
}

// Case-sensitive search for a needle of at least two units that fits at
// from: windows whose first and last units match, eight at a time, and only
// those compared whole.
int findShortSensitive(const char16_t *hay, int l, int from, const char16_t *needle, int n) noexcept
{
    const char16_t *p = hay + from;
    const char16_t *const lastStart = hay + (l - n);
    const char16_t first = needle[0];
    const char16_t last = needle[n - 1];
    // The first and last units are checked separately. For a needle of two units this is 0, and
    // memcmp() of no bytes reports equality, so the ends alone decide.
    const size_t middleBytes = size_t(n - 2) * sizeof(char16_t);
#ifdef __SSE2__
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    // Eight window starts p .. p + 7, all valid: the last unit read is the
    // end of the window at p + 7.
    for (; lastStart - p >= 7; p += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Lane i of heads and lane i of tails are the first and last units of the same window, the
        // one starting at p + i.
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + n - 1));
        uint mask = uint(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(heads, firsts), _mm_cmpeq_epi16(tails, lasts))));
        // Candidates are taken from the lowest bit upwards, so the leftmost match is the one
        // returned.
        while (mask) {
            const int bit = __builtin_ctz(mask);
            const char16_t *window = p + bit / 2;
            if (std::memcmp(window + 1, needle + 1, middleBytes) == 0)
                return int(window - hay);
            mask &= ~(3u << bit); // two mask bits per unit
        }
    }
#endif
    // The starts that no longer fill a block of eight, at most seven of them, or all of them
    // without SSE2.
    for (; p <= lastStart; ++p) {
        if (p[0] == first && p[n - 1] == last && std::memcmp(p + 1, needle + 1, middleBytes) == 0)
            return int(p - hay);
    }
    return -1;
}

// Forward rolling hash from a valid start; the needle has at least one unit
// and fits at from.
// The case sensitivity is a template argument so that the sensitive loop
// carries no folding branch.
template <Vela::CaseSensitivity cs>
int findByHash(const char16_t *hay, int l, int from, const char16_t *needle, int n) noexcept
{
    // Each unit weighs twice as much as the one after it, modulo 2^64: "ab" hashes to 97 * 2 + 98
    // = 292.
    zvuint64 hashNeedle = 0;
    zvuint64 hashHaystack = 0;
    for (int i = 0; i < n; ++i) {
        hashNeedle = (hashNeedle << 1) + hashUnit(needle + i, needle, cs);
        hashHaystack = (hashHaystack << 1) + hashUnit(hay + from + i, hay, cs);
    }
    const int last = l - n;
    // From 65 units on, the leading unit has already been shifted out of the 64 bits, so there is
    // nothing to subtract, and a shift by 64 or more would be undefined.
    const bool dropLeaving = n - 1 <= 63;
    for (int pos = from;; ++pos) {
        if (hashHaystack == hashNeedle && windowEquals(hay + pos, needle, n, cs))
            return pos;
        // Must come before the roll below, which reads the unit behind the window; at the last
        // start that would lie past the text.
        if (pos == last)
            return -1;
        // Moving from "ab" to "bc" takes 292 - (97 << 1) = 98, then 98 * 2 + 99 = 295, the hash of
        // "bc". A unit is folded relative to hay both on entering and on leaving, so the same
        // value is subtracted that was added.
        if (dropLeaving)
            hashHaystack -= hashUnit(hay + pos, hay, cs) << (n - 1);
        hashHaystack = (hashHaystack << 1) + hashUnit(hay + pos + n, hay, cs);
    }
}

// Reverse rolling hash from the last candidate pos down to 0. The needle is
// read through unitAt(k) and compared through equalsAt(window).
template <typename UnitAt, typename EqualsAt>
int findBackByHash(const char16_t *hay, int pos, int n, UnitAt unitAt, EqualsAt equalsAt,
                   Vela::CaseSensitivity cs) noexcept
{
    zvuint64 hashNeedle = 0;
    zvuint64 hashHaystack = 0;
    // The units are taken from right to left, so the rightmost has the greatest weight: it is the
    // one that leaves when the window moves towards the front. "ab" hashes to 98 * 2 + 97 = 293
    // here.
    for (int k = n - 1; k >= 0; --k) {
        hashNeedle = (hashNeedle << 1) + unitAt(k);
        hashHaystack = (hashHaystack << 1) + hashUnit(hay + pos + k, hay, cs);
    }
    const bool dropLeaving = n - 1 <= 63;
    for (;; --pos) {
        if (hashHaystack == hashNeedle && equalsAt(hay + pos))
            return pos;
        // Stops before the roll, which reads the unit in front of the window.
        if (pos == 0)
            return -1;
        if (dropLeaving)
            hashHaystack -= hashUnit(hay + pos + n - 1, hay, cs) << (n - 1);
        hashHaystack = (hashHaystack << 1) + hashUnit(hay + pos - 1, hay, cs);
    }
}

// Rule 7.2 and 7.3 of the backward search: the last candidate, or -1.
int lastCandidate(int h, int from, int n) noexcept
{
    // Only an empty needle may start at the very end, h. A negative from counts back from the end,
    // so -1 is the last unit.
    if (from >= 0) {
        if (from == h && n == 0)
            return h;
    } else {
        from += h;
    }
    if (from < 0 || from >= h || h < n)
        return -1;
    // The needle must fit behind its start: with h = 10, n = 3 and from = -1, from becomes 9 and
    // the first candidate is 7.
    return from < h - n ? from : h - n;
}

// The addresses are compared as integers because ordering pointers into unrelated arrays has no
// defined result. The range is half open: a pointer just behind the last unit is not inside.
inline bool pointsInto(const ZvChar *p, const ZvChar *begin, int size) noexcept
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(begin);
    return a >= b && a < b + std::uintptr_t(size) * sizeof(ZvChar);
}

// The caller owns the copy and must release it with std::free().
ZvChar *copyUnitsToHeap(const ZvChar *units, int n)
{
    ZvChar *copy = static_cast<ZvChar *>(std::malloc(size_t(n) * sizeof(ZvChar)));
    ZV_CHECK_PTR(copy);
    std::memcpy(copy, units, size_t(n) * sizeof(ZvChar));
    return copy;
}

// A Latin-1 argument widened for the replacement engine.
struct WidenedLatin1
{
    // The replacement engine takes bare pointers, so this object must outlive the call that is
    // given data().
    explicit WidenedLatin1(ZvLatin1String s) : units(s.size())
    {
        vela_from_latin1(reinterpret_cast<ushort *>(units.data()), s.latin1(), size_t(s.size()));
    }
    const ZvChar *data() const noexcept { return units.constData(); }
    int size() const noexcept { return units.size(); }

    ZvVarLengthArray<ZvChar, 256> units;
};

} // namespace

// ---- searching views ----

namespace VelaPrivate {

int findChar(ZvStringView haystack, int from, ZvChar ch, Vela::CaseSensitivity cs) noexcept
{
    const int l = haystack.length();
    // A negative from counts back from the end, and one reaching beyond the front is clamped: -20
    // in a text of 5 searches from 0.
    if (from < 0) {
        from += l;
        if (from < 0) {
            if (l == 0)
                return -1;
            from = 0;
        }
    }
    if (from >= l)
        return -1;
    return scanFrom(u16(haystack.data()), l, from, ch.unicode(), cs);
}

int findString(ZvStringView haystack, int from, ZvStringView needle, Vela::CaseSensitivity cs) noexcept
{
    const int l = haystack.length();
    const int sl = needle.length();
    if (from < 0)
        from += l;
    // Summed in 64 bits so that a large from cannot overflow. A from still negative here passes
    // only if from + sl is not negative: with 5 units and from = -7, a needle of 3 is searched for
    // from 0, while a needle of 1 gives -1.
    if (zvint64(from) + sl < 0 || zvint64(from) + sl > l)
        return -1;
    // The check above has left from between 0 and l, so an empty needle is found right there, even
    // at the end.
    if (!sl)
        return from;
    if (!l)
        return -1;
    // Begun before the text, the needle may no longer fit behind position 0.
    if (from < 0)
        from = 0;
    // With 2 units, a needle of 3 and from = -3, the sum above is 2 and passes, but from position
    // 0 the needle does not fit.
    if (sl > l - from)
        return -1;

    const char16_t *hay = u16(haystack.data());
    const char16_t *nd = u16(needle.data());
    // The short scan further down needs two units or more, so a single one is handled here.
    if (sl == 1)
        return scanFrom(hay, l, from, nd[0], cs);
    if (l > BoyerMooreMinHaystack && sl > BoyerMooreMinNeedle) {
        uchar skiptable[256];
        // The table depends on the case sensitivity, so it must be built with the same cs that the
        // search is given.
        bmInitSkipTable(needle.data(), sl, skiptable, cs);
        return bmFind(haystack.data(), l, from, needle.data(), sl, skiptable, cs);
    }
    if (cs == Vela::CaseSensitive)
        return findShortSensitive(hay, l, from, nd, sl);
    return findByHash<Vela::CaseInsensitive>(hay, l, from, nd, sl);
}

int findString(ZvStringView haystack, int from, ZvLatin1String needle, Vela::CaseSensitivity cs)
{
    // A needle longer than the text cannot match, so it is turned away before it is widened.
    if (haystack.size() < needle.size())
        return -1;
    ZvVarLengthArray<ushort, 256> wide(needle.size());
    vela_from_latin1(wide.data(), needle.latin1(), size_t(needle.size()));
    return findString(haystack, from, ZvStringView(reinterpret_cast<const ZvChar *>(wide.constData()), wide.size()),
                      cs);
}

int lastIndexOf(ZvStringView haystack, int from, ZvChar ch, Vela::CaseSensitivity cs) noexcept
{
    const int l = haystack.length();
    // Unlike findChar(), a from beyond the front is not clamped: it gives -1, as does one at or
    // past the end.
    if (from < 0)
        from += l;
    if (from < 0 || from >= l)
        return -1;
    return scanBackFrom(u16(haystack.data()), from, ch.unicode(), cs);
}

int lastIndexOf(ZvStringView haystack, int from, ZvStringView needle, Vela::CaseSensitivity cs) noexcept
{
    const int n = needle.length();
    if (n == 1)
        return lastIndexOf(haystack, from, needle.data()[0], cs);
    const int h = haystack.length();
    const int pos = lastCandidate(h, from, n);
    // For an empty needle the candidate is already the answer; the hash loop must not run with n =
    // 0, as its shift by n - 1 would be negative.
    if (pos < 0 || n == 0)
        return pos;
    const char16_t *hay = u16(haystack.data());
    const char16_t *nd = u16(needle.data());
    return findBackByHash(
        hay, pos, n, [=](int k) { return hashUnit(nd + k, nd, cs); },
        [=](const char16_t *window) { return windowEquals(window, nd, n, cs); }, cs);
}

int lastIndexOf(ZvStringView haystack, int from, ZvLatin1String needle, Vela::CaseSensitivity cs) noexcept
{
    const int n = needle.size();
    // Read as unsigned so that bytes above 0x7f keep their Latin-1 value instead of turning
    // negative.
    const uchar *bytes = reinterpret_cast<const uchar *>(needle.latin1());
    if (n == 1)
        return lastIndexOf(haystack, from, ZvChar(bytes[0]), cs);
    const int h = haystack.length();
    const int pos = lastCandidate(h, from, n);
    if (pos < 0 || n == 0)
        return pos;
    return findBackByHash(
        u16(haystack.data()), pos, n, [=](int k) { return hashByte(bytes[k], cs); },
        [=](const char16_t *window) { return windowEquals(window, needle, cs); }, cs);
}

int count(ZvStringView haystack, ZvChar ch, Vela::CaseSensitivity cs) noexcept
{
    const char16_t *p = u16(haystack.data());
    const char16_t *end = p + haystack.size();
    int num = 0;
    if (cs == Vela::CaseSensitive) {
        const char16_t c = ch.unicode();
        // Each comparison adds 0 or 1, so the loop has no branch on the data.
        for (; p != end; ++p)
            num += *p == c;
    } else {
        const char16_t folded = foldCase(char16_t(ch.unicode()));
        for (; p != end; ++p)
            num += foldCase(*p) == folded;
    }
    return num;
}

namespace {

// The caller must make sure that the needle fits at pos; nothing is checked here.
template <typename Needle>
bool matchesAt(ZvStringView haystack, zvsizetype pos, Needle needle, Vela::CaseSensitivity cs) noexcept
{
    return compareStrings(ZvStringView(haystack.data() + pos, needle.size()), needle, cs) == 0;
}

// Null and empty differ for the haystack: a null one starts only with a null needle, not with one
// that is merely empty. The size check has to precede the comparison, which reads needle.size()
// units.
template <typename Needle>
bool startsWithImpl(ZvStringView haystack, Needle needle, Vela::CaseSensitivity cs) noexcept
{
    if (haystack.isNull())
        return needle.isNull();
    if (haystack.isEmpty())
        return needle.isEmpty();
    if (needle.size() > haystack.size())
        return false;
    return matchesAt(haystack, 0, needle, cs);
}

// The same null and empty rules as at the front. The size check also keeps the start position, the
// difference of the two sizes, from going negative.
template <typename Needle>
bool endsWithImpl(ZvStringView haystack, Needle needle, Vela::CaseSensitivity cs) noexcept
{
    if (haystack.isNull())
        return needle.isNull();
    if (haystack.isEmpty())
        return needle.isEmpty();
    if (needle.size() > haystack.size())
        return false;
    return matchesAt(haystack, haystack.size() - needle.size(), needle, cs);
}

bool unitMatches(ZvChar unit, ZvChar c, Vela::CaseSensitivity cs) noexcept
{
    if (cs == Vela::CaseSensitive)
        return unit == c;
    return foldCase(unit) == foldCase(c);
}

} // namespace

bool startsWith(ZvStringView haystack, ZvStringView needle, Vela::CaseSensitivity cs) noexcept
{
    return startsWithImpl(haystack, needle, cs);
}

bool startsWith(ZvStringView haystack, ZvLatin1String needle, Vela::CaseSensitivity cs) noexcept
{
    return startsWithImpl(haystack, needle, cs);
}

bool startsWith(ZvStringView haystack, ZvChar c, Vela::CaseSensitivity cs) noexcept
{
    // The emptiness test must come first, as an empty view has no unit to read.
    return !haystack.isEmpty() && unitMatches(haystack.data()[0], c, cs);
}

bool endsWith(ZvStringView haystack, ZvStringView needle, Vela::CaseSensitivity cs) noexcept
{
    return endsWithImpl(haystack, needle, cs);
}

bool endsWith(ZvStringView haystack, ZvLatin1String needle, Vela::CaseSensitivity cs) noexcept
{
    return endsWithImpl(haystack, needle, cs);
}

bool endsWith(ZvStringView haystack, ZvChar c, Vela::CaseSensitivity cs) noexcept
{
    return !haystack.isEmpty() && unitMatches(haystack.data()[haystack.size() - 1], c, cs);
}

} // namespace VelaPrivate

// ---- ZvString search members ----

int ZvString::indexOf(ZvChar ch, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::findChar(ZvStringView(*this), from, ch, cs);
}

int ZvString::indexOf(const ZvString &str, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::findString(ZvStringView(*this), from, ZvStringView(str), cs);
}

int ZvString::indexOf(ZvLatin1String str, int from, Vela::CaseSensitivity cs) const
{
    // The Latin-1 needle is widened inside findString(), so it passes through the same choice of
    // algorithm as a ZvString.
    return VelaPrivate::findString(ZvStringView(*this), from, str, cs);
}

int ZvString::lastIndexOf(ZvChar ch, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::lastIndexOf(ZvStringView(*this), from, ch, cs);
}

int ZvString::lastIndexOf(const ZvString &str, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::lastIndexOf(ZvStringView(*this), from, ZvStringView(str), cs);
}

int ZvString::count(ZvChar ch, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::count(ZvStringView(*this), ch, cs);
}

bool ZvString::startsWith(const ZvString &s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::startsWith(ZvStringView(*this), ZvStringView(s), cs);
}

bool ZvString::startsWith(ZvLatin1String s, Vela::CaseSensitivity cs) const
{
    // No widening here: the bytes are compared directly with the units at the front.
    return VelaPrivate::startsWith(ZvStringView(*this), s, cs);
}

bool ZvString::startsWith(ZvChar c, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::startsWith(ZvStringView(*this), c, cs);
}

bool ZvString::endsWith(const ZvString &s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(ZvStringView(*this), ZvStringView(s), cs);
}

bool ZvString::endsWith(ZvLatin1String s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(ZvStringView(*this), s, cs);
}

bool ZvString::endsWith(ZvChar c, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(ZvStringView(*this), c, cs);
}

// ---- replacement ----

ZvString &ZvString::replace(const ZvChar *before, int blen, const ZvChar *after, int alen, Vela::CaseSensitivity cs)
{
    // Replacing a text by itself changes nothing, but only if case counts: without it, "A"
    // replaced by "a" through the same buffer still has matches to rewrite.
    if (!isEmpty() && before == after && blen == alen && cs == Vela::CaseSensitive)
        return *this;
    // Only an empty search text can match in an empty string.
    if (isEmpty() && blen)
        return *this;
    if (blen == 0 && alen == 0)
        return *this;

    ZvStringMatcher matcher(before, blen, cs);
    ZvChar *beforeCopy = nullptr;
    ZvChar *afterCopy = nullptr;
    uint positions[ReplaceBatch];
    int index = 0;
    for (;;) {
        int found = 0;
        while (found < ReplaceBatch) {
            const int from = index > 0 ? index : 0;
            int pos;
            // An empty search text matches before each unit and at the end: "abc" gives positions
            // 0, 1, 2 and 3.
            if (blen == 0)
                pos = from <= size() ? from : -1;
            else
                pos = matcher.indexIn(constData(), size(), from);
            if (pos == -1)
                break;
            positions[found++] = uint(pos);
            // The search resumes behind the match, so matches do not overlap: "aa" is found in
            // "aaaa" at 0 and 2.
            index = pos + (blen ? blen : 1);
        }
        if (!found)
            break;
        // A batch that is not full means the search has reached the end, so this replacement is
        // the last. If the matches exactly fill a batch, one more round finds none and leaves
        // through the test above.
        if (found < ReplaceBatch) {
            replaceAtPositions(positions, found, blen, after, alen);
            break;
        }
        // The string changes under the arguments now, and the search goes on.
        if (!afterCopy && alen > 0 && pointsInto(after, constData(), size())) {
            // Copied at most once; later batches go on using the copy.
            afterCopy = copyUnitsToHeap(after, alen);
            after = afterCopy;
        }
        if (!beforeCopy && blen > 0 && pointsInto(before, constData(), size())) {
            beforeCopy = copyUnitsToHeap(before, blen);
            before = beforeCopy;
            // The matcher was made from the old buffer's address, so it is set up again on the
            // copy.
            matcher = ZvStringMatcher(before, blen, cs);
        }
        replaceAtPositions(positions, found, blen, after, alen);
        // index counted units of the text before the change. If 1024 matches of one unit each
        // became three, it moves on by 2048 and stands behind the last inserted text, which is
        // therefore not searched again.
        index += ReplaceBatch * (alen - blen);
    }
    // Either pointer may still be null, which std::free() ignores.
    std::free(afterCopy);
    std::free(beforeCopy);
    return *this;
}

ZvString &ZvString::replace(const ZvString &before, const ZvString &after, Vela::CaseSensitivity cs)
{
    return replace(before.constData(), before.size(), after.constData(), after.size(), cs);
}

ZvString &ZvString::replace(ZvLatin1String before, ZvLatin1String after, Vela::CaseSensitivity cs)
{
    const WidenedLatin1 b(before);
    const WidenedLatin1 a(after);
    return replace(b.data(), b.size(), a.data(), a.size(), cs);
}

ZvString &ZvString::replace(ZvLatin1String before, const ZvString &after, Vela::CaseSensitivity cs)
{
    const WidenedLatin1 b(before);
    return replace(b.data(), b.size(), after.constData(), after.size(), cs);
}

ZvString &ZvString::replace(const ZvString &before, ZvLatin1String after, Vela::CaseSensitivity cs)
{
    const WidenedLatin1 a(after);
    return replace(before.constData(), before.size(), a.data(), a.size(), cs);
}

ZvString &ZvString::replace(ZvChar c, ZvLatin1String after, Vela::CaseSensitivity cs)
{
    const WidenedLatin1 a(after);
    // c is a by-value parameter, so its address stays valid for the whole call and cannot point
    // into this string.
    return replace(&c, 1, a.data(), a.size(), cs);
}

ZvString &ZvString::replace(ZvChar before, ZvChar after, Vela::CaseSensitivity cs)
{
    if (isEmpty())
        return *this;
    // Writable data is requested only once a match is known, so a text without one is left alone.
    // The loops below start at that first match.
    const int first = VelaPrivate::findChar(ZvStringView(*this), 0, before, cs);
    if (first == -1)
        return *this;
    ushort *p = reinterpret_cast<ushort *>(data());
    const int l = size();
    const ushort a = after.unicode();
    if (cs == Vela::CaseSensitive) {
        const ushort b = before.unicode();
        for (int i = first; i < l; ++i) {
            if (p[i] == b)
                p[i] = a;
        }
    } else {
        // Folding is used only to compare: after is stored just as given, whatever the case of the
        // unit it replaces.
        const char16_t b = foldCase(char16_t(before.unicode()));
        for (int i = first; i < l; ++i) {
            if (foldCase(char16_t(p[i])) == b)
                p[i] = a;
        }
    }
    return *this;
}

ZvString &ZvString::remove(ZvChar ch, Vela::CaseSensitivity cs)
{
    if (isEmpty())
        return *this;
    const int first = VelaPrivate::findChar(ZvStringView(*this), 0, ch, cs);
    if (first == -1)
        return *this;
    ushort *p = reinterpret_cast<ushort *>(data());
    const int l = size();
    const char16_t c = cs == Vela::CaseSensitive ? char16_t(ch.unicode()) : foldCase(char16_t(ch.unicode()));
    // Kept units are moved down over the removed ones. As to stays below i, no unit is overwritten
    // before it has been read: removing "a" from "abac" writes "b" to 0 and "c" to 1, and the size
    // becomes 2.
    int to = first;
    for (int i = first + 1; i < l; ++i) {
        const char16_t u = cs == Vela::CaseSensitive ? char16_t(p[i]) : foldCase(char16_t(p[i]));
        // The original unit is moved, not its folded form, so the remaining text keeps its case.
        if (u != c)
            p[to++] = p[i];
    }
    resize(to);
    return *this;
}

ZvString &ZvString::replace(ZvChar ch, const ZvString &after, Vela::CaseSensitivity cs)
{
    // An empty replacement and a single unit are done in place; from here on each match makes the
    // string longer.
    if (after.isEmpty())
        return remove(ch, cs);
    if (after.size() == 1)
        return replace(ch, after.constData()[0], cs);
    if (isEmpty())
        return *this;

    // Held by value: after may be this string, which changes between batches.
    const ZvString replacement(after);
    const int alen = replacement.size();
    const char16_t c = cs == Vela::CaseSensitive ? char16_t(ch.unicode()) : foldCase(char16_t(ch.unicode()));
    uint positions[ReplaceBatch];
    int index = 0;
    for (;;) {
        // Fetched anew each round, because the previous batch has changed the string's contents
        // and length.
        const char16_t *p = u16(constData());
        const int l = size();
        int found = 0;
        // When the batch fills up, index has already stepped past the last match, as the
        // adjustment below requires.
        for (; index < l && found < ReplaceBatch; ++index) {
            const char16_t u = cs == Vela::CaseSensitive ? p[index] : foldCase(p[index]);
            if (u == c)
                positions[found++] = uint(index);
        }
        if (found)
            replaceAtPositions(positions, found, 1, replacement.constData(), alen);
        if (found < ReplaceBatch)
            break;
        // Each replaced unit has grown by alen - 1, so index is moved to the same place in the
        // longer text, behind the last replacement.
        index += ReplaceBatch * (alen - 1);
    }
    return *this;
}

// ---- ZvStringRef search members ----

int ZvStringRef::indexOf(ZvChar ch, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::findChar(ZvStringView(*this), from, ch, cs);
}

int ZvStringRef::indexOf(const ZvString &str, int from, Vela::CaseSensitivity cs) const
{
    // The position returned, like from, counts from the start of this reference, not of the string
    // it refers to.
    return VelaPrivate::findString(ZvStringView(*this), from, ZvStringView(str), cs);
}

int ZvStringRef::indexOf(ZvLatin1String str, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::findString(ZvStringView(*this), from, str, cs);
}

int ZvStringRef::lastIndexOf(ZvChar ch, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::lastIndexOf(ZvStringView(*this), from, ch, cs);
}

int ZvStringRef::lastIndexOf(const ZvString &str, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::lastIndexOf(ZvStringView(*this), from, ZvStringView(str), cs);
}

int ZvStringRef::lastIndexOf(ZvLatin1String str, int from, Vela::CaseSensitivity cs) const
{
    // Here the Latin-1 bytes are hashed and compared as they are, whereas the forward search above
    // widens them first.
    return VelaPrivate::lastIndexOf(ZvStringView(*this), from, str, cs);
}

bool ZvStringRef::startsWith(ZvChar c, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::startsWith(ZvStringView(*this), c, cs);
}

bool ZvStringRef::startsWith(ZvLatin1String s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::startsWith(ZvStringView(*this), s, cs);
}

bool ZvStringRef::startsWith(const ZvString &s, Vela::CaseSensitivity cs) const
{
    // The null rule applies here too: a null reference starts only with a null string.
    return VelaPrivate::startsWith(ZvStringView(*this), ZvStringView(s), cs);
}

bool ZvStringRef::endsWith(ZvChar c, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(ZvStringView(*this), c, cs);
}

bool ZvStringRef::endsWith(ZvLatin1String s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(ZvStringView(*this), s, cs);
}

bool ZvStringRef::endsWith(const ZvString &s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(ZvStringView(*this), ZvStringView(s), cs);
}

bool ZvStringRef::endsWith(const ZvStringRef &s, Vela::CaseSensitivity cs) const
{
    // Both sides are passed as views, so neither text is copied for the comparison.
    return VelaPrivate::endsWith(ZvStringView(*this), ZvStringView(s), cs);
}
