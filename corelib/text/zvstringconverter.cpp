/*
 * Converts text between UTF-16 units and Latin-1, UTF-8 or UTF-16 bytes, and orders UTF-8 against
 * UTF-16 without building a converted copy. The string-building converters allocate for the
 * largest possible output, write through raw pointers and then cut the result to what was written.
 * Malformed UTF-8 becomes U+FFFD, while units that the target encoding can't express become '?'.
 * Only the UTF-16 decoder can carry state from call to call: the byte order, whether the start of
 * the stream has been dealt with, and an odd byte left over.
 */
#include "zvstringconverter_p.h"

#include <bit>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr ushort ReplacementCharacter = 0xfffd;

// Serves two purposes in the UTF-16 decoder: it is the order assumed when no mark tells otherwise,
// and input in this order can be copied as a block.
constexpr int HostByteOrder =
    std::endian::native == std::endian::little ? ZvUtf16::LittleEndian : ZvUtf16::BigEndian;

inline bool isContinuation(uchar b) noexcept
{
    // Continuation bytes have the bit form 10xxxxxx, that is 80 to BF.
    return (b & 0xc0) == 0x80;
}

// One UTF-8 sequence at src (lead byte 0x80 or above): the code point, with
// src moved past the sequence; or U+FFFD for an invalid, overlong, surrogate,
// out-of-range or cut-short sequence, with only the lead byte consumed.
inline char32_t decodeMultiByte(const uchar *&src, const uchar *end) noexcept
{
    const uchar b = *src;
    const zvptrdiff left = end - src;
    // C0 and C1 are left out because they could only spell values below 0x80, which have a
    // one-byte form. The length test comes first so that src[1] is not read past the end.
    if (b >= 0xc2 && b < 0xe0) {
        if (left >= 2 && isContinuation(src[1])) {
            // The lead byte gives five bits and the continuation six: C3 A9 is (3 << 6) | 0x29 =
            // 0xE9.
            const char32_t c = (char32_t(b & 0x1f) << 6) | (src[1] & 0x3f);
            src += 2;
            return c;
        }
    } else if (b >= 0xe0 && b < 0xf0) {
        if (left >= 3 && isContinuation(src[1]) && isContinuation(src[2])) {
            const char32_t c = (char32_t(b & 0x0f) << 12) | (char32_t(src[1] & 0x3f) << 6) | (src[2] & 0x3f);
            // The bit pattern alone would admit E0 80 80, an overlong zero, and ED A0 80, which
            // yields the surrogate D800. Both fail here and are replaced.
            if (c >= 0x800 && !ZvChar::isSurrogate(c)) {
                src += 3;
                return c;
            }
        }
    } else if (b >= 0xf0 && b < 0xf5) {
        if (left >= 4 && isContinuation(src[1]) && isContinuation(src[2]) && isContinuation(src[3])) {
            const char32_t c = (char32_t(b & 0x07) << 18) | (char32_t(src[1] & 0x3f) << 12)
                | (char32_t(src[2] & 0x3f) << 6) | (src[3] & 0x3f);
            // Rejects overlong forms below 0x10000 and values past the Unicode range: F4 90 80 80
            // would give 0x110000.
            if (c >= 0x10000 && c <= 0x10ffff) {
                src += 4;
                return c;
            }
        }
    }
    // 80-C1 (continuations, overlong two-byte leads), F5-FF, or a bad sequence.
    ++src;
    // As one byte is consumed, the bytes after it are examined afresh and good text following a
    // broken sequence is not lost: E2 82 41 gives U+FFFD, U+FFFD and "A".
    return ReplacementCharacter;
}

// The caller must make sure that src < end, as the first byte is read without a test.
inline char32_t decodeOne(const uchar *&src, const uchar *end) noexcept
{
    if (*src < 0x80)
        return *src++;
    return decodeMultiByte(src, end);
}

// The number of units (or bytes) that can be written at dst for the input left
// is never below the input left: every byte yields at most one unit, except
// that four bytes yield two. So the vector paths below may store a whole block
// even when only part of it is valid output.
ushort *utf8ToUtf16(ushort *dst, const uchar *src, const uchar *end) noexcept
{
    // Each turn consumes at least one byte, so the loop ends on any input. Runs of ASCII go
    // through the block paths, other bytes through the checks further down.
    while (src < end) {
        if (*src < 0x80) {
#if defined(__SSE2__)
            if (end - src >= 16) {
                const __m128i zero = _mm_setzero_si128();
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
                // All 16 bytes are widened and stored before it is known how many are ASCII. Only
                // the leading ASCII ones are counted below; the units after them are overwritten
                // by later turns or lie beyond the returned end.
                _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_unpacklo_epi8(chunk, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 8), _mm_unpackhi_epi8(chunk, zero));
                const uint nonAscii = uint(_mm_movemask_epi8(chunk));
                // The mask has one bit per byte, set where the byte is 0x80 or above. If byte 5 is
                // the first such byte, bit 5 is the lowest set and both pointers move by 5. The
                // first byte is known to be ASCII, so the step is never zero.
                const int ascii = nonAscii ? std::countr_zero(nonAscii) : 16;
                src += ascii;
                dst += ascii;
                continue;
            }
#else
            if (end - src >= 8) {
                zvuint64 word;
                std::memcpy(&word, src, 8);
                // Tests the top bit of all eight bytes at once, which works in either byte order.
                // If one is set, a single byte is copied and the test is made again from the next
                // one.
                if (!(word & 0x8080808080808080ull)) {
                    for (int i = 0; i < 8; ++i)
                        dst[i] = src[i];
                    src += 8;
                    dst += 8;
                    continue;
                }
            }
#endif
            *dst++ = *src++;
            continue;
        }
        if (end - src >= 4) {
            // Away from the end all four bytes can be read, so a well-formed
            // sequence is checked with few (and well predicted) branches;
            // anything else falls through to the careful decoder below.
            const uchar b = *src;
            const uint b1 = src[1], b2 = src[2], b3 = src[3];
            if (b < 0xe0) {
                // A lead byte of 80 to C1 fails this test and goes on to the careful decoder,
                // which replaces it.
                if (b >= 0xc2 && isContinuation(uchar(b1))) {
                    *dst++ = ushort(((b & 0x1f) << 6) | (b1 & 0x3f));
                    src += 2;
                    continue;
                }
            } else if (b < 0xf0) {
                const uint c = (uint(b & 0x0f) << 12) | ((b1 & 0x3f) << 6) | (b2 & 0x3f);
                // The exclusive or leaves zero exactly when the top two bits are 10, so one
                // comparison covers both continuation bytes.
                const bool continued = (((b1 & 0xc0) ^ 0x80) | ((b2 & 0xc0) ^ 0x80)) == 0;
                // The single & evaluates all the conditions without short-circuiting, leaving one
                // branch that valid text takes every time.
                if (continued & (c >= 0x800) & !ZvChar::isSurrogate(c)) {
                    *dst++ = ushort(c);
                    src += 3;
                    continue;
                }
            } else if (b < 0xf5) {
                const uint c = (uint(b & 0x07) << 18) | ((b1 & 0x3f) << 12) | ((b2 & 0x3f) << 6) | (b3 & 0x3f);
                const bool continued = (((b1 & 0xc0) ^ 0x80) | ((b2 & 0xc0) ^ 0x80) | ((b3 & 0xc0) ^ 0x80)) == 0;
                if (continued & (c >= 0x10000) & (c <= 0x10ffff)) {
                    // A supplementary code point takes two units: F0 9F 98 80 is U+1F600 and is
                    // written as D83D DE00. Four bytes for two units keeps the output within its
                    // room.
                    dst[0] = ZvChar::highSurrogate(c);
                    dst[1] = ZvChar::lowSurrogate(c);
                    dst += 2;
                    src += 4;
                    continue;
                }
            }
        }
        // Malformed sequences end here, and so does any multi-byte sequence that starts within the
        // last three bytes, where reading four would pass the end.
        const char32_t c = decodeMultiByte(src, end);
        if (ZvChar::requiresSurrogates(c)) {
            *dst++ = ZvChar::highSurrogate(c);
            *dst++ = ZvChar::lowSurrogate(c);
        } else {
            *dst++ = ushort(c);
        }
    }
    return dst;
}

// Writes no terminator and returns the position after the last unit, from which the callers work
// out the length. The room at dst must be at least length units.
ushort *decodeUtf8(ushort *dst, const char *bytes, int length) noexcept
{
    const uchar *src = reinterpret_cast<const uchar *>(bytes);
    if (length <= 0)
        return dst;
    const uchar *end = src + length;
    // Only a mark at the very start is dropped. The same bytes later in the text decode to U+FEFF
    // like any other character.
    if (length >= 3 && src[0] == 0xef && src[1] == 0xbb && src[2] == 0xbf)
        src += 3; // the byte-order mark is not part of the text
    return utf8ToUtf16(dst, src, end);
}

#if defined(__SSE2__)
// Units up to U+00FF keep their value, the others become '?'.
inline __m128i latin1OrQuestionMark(__m128i units) noexcept
{
    const __m128i high = _mm_set1_epi16(short(0xff00));
    // A lane becomes all ones if the high byte of its unit is zero, and all zeros otherwise. The
    // next step uses it to choose between the unit and '?'.
    const __m128i fits = _mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128());
    // The replacement has to come before packing: the pack instruction reads lanes as signed and
    // saturates, so U+0100 would come out as FF and U+8000 as 00.
    return _mm_or_si128(_mm_and_si128(fits, units), _mm_andnot_si128(fits, _mm_set1_epi16('?')));
}
#endif

} // namespace

// ---- Latin-1 ----

void vela_from_latin1(ushort *dst, const char *str, size_t count) noexcept
{
#if defined(__SSE2__)
    // Interleaving with zero bytes widens each byte to a unit of the same value, which is all that
    // Latin-1 needs.
    const __m128i zero = _mm_setzero_si128();
    for (; count >= 16; count -= 16, str += 16, dst += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(str));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 8), _mm_unpackhi_epi8(chunk, zero));
    }
    // The remainder is taken as eight, then four, then at most three single elements. Each load
    // and store covers just the elements it handles, so neither buffer is overrun.
    if (count >= 8) {
        const __m128i chunk = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(str));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_unpacklo_epi8(chunk, zero));
        count -= 8;
        str += 8;
        dst += 8;
    }
    if (count >= 4) {
        int word;
        std::memcpy(&word, str, 4);
        const __m128i chunk = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), chunk);
        count -= 4;
        str += 4;
        dst += 4;
    }
#endif
    while (count--)
        *dst++ = uchar(*str++);
}

void vela_to_latin1(uchar *dst, const ushort *src, zvsizetype count) noexcept
{
    // Each load happens before the store that could overlap it, so narrowing
    // in place (dst == src as bytes) is safe.
#if defined(__SSE2__)
    for (; count >= 16; count -= 16, src += 16, dst += 16) {
        // Both halves are loaded before the 16 result bytes are stored. When narrowing in place
        // the output stays behind the input, because it grows by one byte for every two read.
        const __m128i a = latin1OrQuestionMark(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src)));
        const __m128i b = latin1OrQuestionMark(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
    }
    if (count >= 8) {
        const __m128i a = latin1OrQuestionMark(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src)));
        // Packing the register with itself doubles the eight bytes; only the lower copy is stored.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, a));
        count -= 8;
        src += 8;
        dst += 8;
    }
    if (count >= 4) {
        const __m128i a = latin1OrQuestionMark(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(src)));
        const int word = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
        std::memcpy(dst, &word, 4);
        count -= 4;
        src += 4;
        dst += 4;
    }
#endif
    // Units are narrowed one by one, without joining surrogates, so a pair turns into two question
    // marks and the byte count always equals the unit count.
    for (; count > 0; --count) {
        const ushort u = *src++;
        *dst++ = u > 0xff ? uchar('?') : uchar(u);
    }
}

ZvByteArray convertToLatin1(ZvStringView string)
{
    // A null view gives a default-constructed array, apart from the sized result that an empty but
    // non-null view gets.
    if (string.isNull())
        return ZvByteArray();
    const int length = string.length();
    // One byte per unit is exact here, so the array needs no cutting afterwards.
    ZvByteArray ba(length, Vela::Uninitialized);
    vela_to_latin1(reinterpret_cast<uchar *>(ba.data()), string.utf16(), length);
    return ba;
}

// ---- UTF-8 ----

ZvByteArray ZvUtf8::convertFromUnicode(const ZvChar *units, int length)
{
    if (length <= 0)
        return ZvByteArray("", 0);
    // Three bytes per unit is the worst case (a pair gives four bytes for two).
    const zvint64 worstCase = zvint64(length) * 3;
    // The product is taken in 64 bits because an int can't hold it beyond 715827882 units.
    if (worstCase > INT_MAX)
        vela_check_pointer(__FILE__, __LINE__);
    ZvByteArray result(int(worstCase), Vela::Uninitialized);
    uchar *const begin = reinterpret_cast<uchar *>(result.data());
    uchar *dst = begin;
    const ushort *src = reinterpret_cast<const ushort *>(units);
    const ushort *const end = src + length;

    while (src < end) {
        ushort u = *src;
        if (u < 0x80) {
#if defined(__SSE2__)
            // Sixteen bytes are stored even if fewer count. They fit, since at least 16 units are
            // left and each has three bytes of room.
            if (end - src >= 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 8));
                // A unit is ASCII when none of these bits is set, so the comparison with zero
                // marks the ASCII lanes with all ones.
                const __m128i high = _mm_set1_epi16(short(0xff80));
                const __m128i zero = _mm_setzero_si128();
                const __m128i asciiA = _mm_cmpeq_epi16(_mm_and_si128(a, high), zero);
                const __m128i asciiB = _mm_cmpeq_epi16(_mm_and_si128(b, high), zero);
                // One bit per unit, set for the ASCII ones; the bytes stored for
                // the others are overwritten below (3 bytes of room per unit).
                const uint ascii = uint(_mm_movemask_epi8(_mm_packs_epi16(asciiA, asciiB)));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
                // Counts the ASCII units in front of the first other one: a mask ending in 011111
                // gives 5. The current unit was tested above, so n is at least 1 and the loop
                // moves on.
                const int n = ascii == 0xffff ? 16 : std::countr_one(ascii);
                src += n;
                dst += n;
                continue;
            }
#endif
            *dst++ = uchar(u);
            ++src;
            continue;
        }
        ++src;
        // The ranges follow the payload of two and three bytes, 11 and 16 bits: U+00E9 becomes C3
        // A9 and U+20AC becomes E2 82 AC.
        if (u < 0x800) {
            *dst++ = uchar(0xc0 | (u >> 6));
            *dst++ = uchar(0x80 | (u & 0x3f));
        } else if (!ZvChar::isSurrogate(u)) {
            *dst++ = uchar(0xe0 | (u >> 12));
            *dst++ = uchar(0x80 | ((u >> 6) & 0x3f));
            *dst++ = uchar(0x80 | (u & 0x3f));
        } else if (ZvChar::isHighSurrogate(u) && src < end && ZvChar::isLowSurrogate(*src)) {
            // src already stands on the unit after u, so reading the low half also steps past it.
            // D83D DE00 joins to U+1F600 and is written as F0 9F 98 80.
            const char32_t c = ZvChar::surrogateToUcs4(u, *src++);
            *dst++ = uchar(0xf0 | (c >> 18));
            *dst++ = uchar(0x80 | ((c >> 12) & 0x3f));
            *dst++ = uchar(0x80 | ((c >> 6) & 0x3f));
            *dst++ = uchar(0x80 | (c & 0x3f));
        } else {
            *dst++ = '?'; // an unpaired surrogate; the next unit goes on its own
        }
    }
    // The array was sized for the worst case and its tail was never written, so it has to be cut
    // to the bytes produced.
    result.resize(int(dst - begin));
    return result;
}

// The caller supplies room for length units and gets back the end of the written part. A length of
// zero or less returns buffer itself.
ZvChar *ZvUtf8::convertToUnicode(ZvChar *buffer, const char *bytes, int length) noexcept
{
    return reinterpret_cast<ZvChar *>(decodeUtf8(reinterpret_cast<ushort *>(buffer), bytes, length));
}

ZvString ZvUtf8::convertToUnicode(const char *bytes, int length)
{
    if (length <= 0)
        return ZvString(ZvStringDataPtr { ZvStringData::sharedEmpty() });
    // One unit per byte is never too few.
    ZvString result(length, Vela::Uninitialized);
    // The units are written straight into the new string, then the surplus is dropped; text with
    // multi-byte sequences needs fewer units than bytes.
    ushort *const begin = reinterpret_cast<ushort *>(result.data());
    const ushort *const end = decodeUtf8(begin, bytes, length);
    result.truncate(int(end - begin));
    return result;
}

// Decodes one code point from each side per step and stops at the first difference. The order is
// by code point, so it can differ from the unit order: U+10000 sorts after U+FFFD here. A
// byte-order mark takes part as U+FEFF.
int ZvUtf8::compareUtf8(const char *bytes, int length, const ZvChar *units, int unitLength) noexcept
{
    const uchar *src = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = src + (length > 0 ? length : 0);
    const ushort *u = reinterpret_cast<const ushort *>(units);
    const ushort *const uend = u + (unitLength > 0 ? unitLength : 0);

    while (src < end && u < uend) {
        const char32_t c1 = decodeOne(src, end);
        char32_t c2 = *u++;
        // An unpaired surrogate counts as U+FFFD, which is also what a malformed UTF-8 sequence
        // decodes to, so the two compare equal.
        if (ZvChar::isSurrogate(c2)) {
            if (ZvChar::isHighSurrogate(c2) && u < uend && ZvChar::isLowSurrogate(*u))
                c2 = ZvChar::surrogateToUcs4(ushort(c2), *u++);
            else
                c2 = ReplacementCharacter;
        }
        // Both values are at most 0x10FFFF, so the signed difference can't overflow.
        if (c1 != c2)
            return int(c1) - int(c2);
    }
    // All pairs so far were equal; the side with input left is the longer one and sorts last.
    if (src < end)
        return 1;
    if (u < uend)
        return -1;
    return 0;
}

// ---- UTF-16 ----

ZvString ZvUtf16::convertToUnicode(const char *bytes, int length, ZvTextCodec::ConverterState *state,
                                   int byteOrder)
{
    if (length < 0)
        length = 0;
    // Without a state each call is a stream of its own, so its first unit may be a byte-order
    // mark. With one, the mark is looked for only until a call has dealt with the first unit.
    bool markHandled = state && (state->flags & ZvTextCodec::HeaderDone);
    int order = byteOrder;
    bool held = false;
    uchar heldByte = 0;
    if (state) {
        // An order given by the caller wins; the one remembered from earlier calls is used only
        // when detection was asked for.
        if (order == DetectByteOrder)
            order = int(state->stateData[0]);
        if (state->pendingCount) {
            held = true;
            heldByte = uchar(state->stateData[1]);
        }
    }
    // If the start of the stream is already behind and no order is known, no mark can settle it
    // any more, so the host order is used.
    if (markHandled && order == DetectByteOrder)
        order = HostByteOrder;

    ZvString result;
    ushort *begin = nullptr;
    ushort *out = nullptr;
    if (length) {
        // One unit per byte, as for UTF-8; cut to size below.
        result = ZvString(length, Vela::Uninitialized);
        // The room also covers a byte held from the last call: length + 1 bytes make at most
        // (length + 1) / 2 units, which is no more than length.
        begin = out = reinterpret_cast<ushort *>(result.data());
    } else {
        result = ZvString(ZvStringDataPtr { ZvStringData::sharedEmpty() });
    }

    const uchar *src = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = src + length;

    // Captures order by reference, because take() may change it after reading the mark and later
    // units must follow the new value.
    auto unitOf = [&order](uchar first, uchar second) -> ushort {
        return order == BigEndian ? ushort((first << 8) | second) : ushort(first | (second << 8));
    };
    // One unit made of the bytes first and second, in stream order.
    auto take = [&](uchar first, uchar second) {
        if (markHandled) {
            *out++ = unitOf(first, second);
            return;
        }
        // Set on the first unit whatever it is, so a later U+FEFF is kept as text.
        markHandled = true;
        if (order == DetectByteOrder) {
            const ushort bigEndian = ushort((first << 8) | second);
            // Read as big-endian, the bytes FF FE give 0xfffe and show a little-endian stream,
            // while FE FF give 0xfeff. Either mark sets the order and is not written out.
            if (bigEndian == 0xfffe) {
                order = LittleEndian;
            } else if (bigEndian == 0xfeff) {
                order = BigEndian;
            } else {
                // No mark was found, so this unit is already text and has to be written in the
                // assumed order.
                order = HostByteOrder;
                *out++ = unitOf(first, second);
            }
        } else {
            const ushort unit = unitOf(first, second);
            // With the order known, a mark at the start carries no information and is dropped; any
            // other first unit is text.
            if (unit != 0xfeff)
                *out++ = unit;
        }
    };

    // The held byte is the first half of a unit whose second half opens this input, so it must be
    // used before the rest is paired up. With empty input it stays held.
    if (held && src < end) {
        take(heldByte, *src++);
        held = false;
    }
    // The first unit goes through take() because it may be a mark and may fix the order. Skipped
    // when the held byte has already supplied that unit.
    if (!markHandled && end - src >= 2) {
        take(src[0], src[1]);
        src += 2;
    }
    // The rest is plain units in the byte order now in force.
    const zvptrdiff pairs = (end - src) / 2;
    // With a pair still left here the first unit has been dealt with, so order is no longer
    // DetectByteOrder.
    if (pairs > 0) {
        if (order == HostByteOrder) {
            std::memcpy(out, src, size_t(pairs) * 2);
            out += pairs;
            src += pairs * 2;
        } else {
            for (zvptrdiff i = 0; i < pairs; ++i, src += 2)
                *out++ = unitOf(src[0], src[1]);
        }
    }

    // An odd last byte is kept for the next call if there is a state, and dropped otherwise. An
    // earlier held byte can't be overwritten, since it was used up as soon as there was input.
    if (src < end) {
        held = true;
        heldByte = *src;
    }
    if (state) {
        // HeaderDone is set only once a whole unit has been seen. A first call with a single byte
        // leaves it unset, so a mark split between two calls is still recognized.
        if (markHandled)
            state->flags |= ZvTextCodec::HeaderDone;
        // The order is saved even if it is still undecided; the next call then goes on detecting.
        state->stateData[0] = uint(order);
        state->pendingCount = held ? 1 : 0;
        state->stateData[1] = held ? heldByte : 0;
    }
    // Without input there is no buffer to cut, and the shared empty string is returned as it is.
    if (begin)
        result.truncate(int(out - begin));
    return result;
}
