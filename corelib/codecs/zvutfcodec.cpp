// The UTF-8, UTF-16 and UTF-32 conversions of the text codecs, with the
// carry-over of unfinished input through a converter state.
#include "codecs/zvutfcodec_p.h"

#include <bit>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr ushort ReplacementCharacter = 0xfffd;
// Failures are negative so that a sign test separates them from a sequence length, which runs from
// 1 to 4.
constexpr int Incomplete = -2;
constexpr int Invalid = -1;

inline bool isContinuation(uchar b) noexcept
{
    return (b & 0xc0) == 0x80;
}

// False for a null state, so the UTF-16 and UTF-32 encoders below also write a byte-order mark in
// stateless calls.
inline bool headerDone(const ZvTextCodec::ConverterState *state) noexcept
{
    return state && (state->flags & ZvTextCodec::HeaderDone);
}

inline bool invalidToNull(const ZvTextCodec::ConverterState *state) noexcept
{
    return state && (state->flags & ZvTextCodec::InvalidToNull);
}

// Needs room for two units when c lies above U+FFFF: U+1F600 becomes D83D DE00. Surrogates and
// values past U+10FFFF must have been ruled out by the caller.
inline ushort *writeCodePoint(ushort *out, char32_t c) noexcept
{
    if (ZvChar::requiresSurrogates(c)) {
        *out++ = ZvChar::highSurrogate(c);
        *out++ = ZvChar::lowSurrogate(c);
    } else {
        *out++ = ushort(c);
    }
    return out;
}

// One UTF-8 sequence whose lead byte was already read (cursor just after it):
// its length with the units written at out and cursor past it; Invalid with
// nothing moved (decoding goes on at the byte after the lead); or Incomplete
// when the input ends inside the sequence.
inline int decodeUtf8Sequence(uchar lead, ushort *&out, const uchar *&cursor, const uchar *end) noexcept
{
    if (lead < 0x80) {
        *out++ = lead;
        return 1;
    }
    int extra;
    char32_t value;
    // The smallest value that needs this many bytes. Anything below it is an overlong form, such
    // as E0 80 80, which decodes to 0 against a minimum of 0x800.
    char32_t minimum;
    // 80 to BF are continuation bytes without a lead, and C0 and C1 could only begin overlong
    // forms of ASCII.
    if (lead < 0xc2) {
        return Invalid;
    } else if (lead < 0xe0) {
        extra = 1;
        value = lead & 0x1f;
        minimum = 0x80;
    } else if (lead < 0xf0) {
        extra = 2;
        value = lead & 0x0f;
        minimum = 0x800;
    } else if (lead < 0xf5) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return Invalid;
    }
    const zvptrdiff left = end - cursor;
    // A short tail is Incomplete only while its bytes can still continue the sequence: E2 82 waits
    // for a third byte, but E2 41 is Invalid at once. Overlong and range checks wait until the
    // sequence is whole.
    if (left < extra) {
        for (zvptrdiff i = 0; i < left; ++i) {
            if (!isContinuation(cursor[i]))
                return Invalid;
        }
        return Incomplete;
    }
    for (int i = 0; i < extra; ++i) {
        if (!isContinuation(cursor[i]))
            return Invalid;
        value = (value << 6) | (cursor[i] & 0x3f);
    }
    // Out and cursor change only after this test, which is why a failure moves nothing. It refuses
    // overlong forms, encoded surrogates such as ED A0 80 (U+D800) and values such as F4 90 80 80
    // (U+110000).
    if (value < minimum || ZvChar::isSurrogate(value) || value > 0x10ffff)
        return Invalid;
    out = writeCodePoint(out, value);
    cursor += extra;
    return extra + 1;
}

// The ASCII bytes from src on, widened; returns how many there were.
inline zvptrdiff widenAscii(ushort *out, const uchar *src, const uchar *end) noexcept
{
    const uchar *p = src;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The stores write 16 units even if the chunk holds non-ASCII bytes, so out needs room for one
    // unit per input byte left. The surplus lies past the returned count, and the caller
    // overwrites it or cuts it off.
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(chunk, zero));
        // One bit per byte, set where the byte is 0x80 or more. If the first such byte has index
        // 5, the lowest set bit is 5 and five more bytes are counted.
        const uint nonAscii = uint(_mm_movemask_epi8(chunk));
        if (nonAscii) {
            const int n = std::countr_zero(nonAscii);
            return (p - src) + n;
        }
        p += 16;
        out += 16;
    }
#endif
    while (p < end && *p < 0x80)
        *out++ = *p++;
    return p - src;
}

// A fixed order wins over the state. Under DetectByteOrder, an order stored in stateData[0] by an
// earlier call comes next; if none is stored but the header is done, no mark is looked for any
// more and little-endian is taken.
inline int readOrder(const ZvTextCodec::ConverterState *state, int byteOrder) noexcept
{
    if (byteOrder != ZvUtf16::DetectByteOrder || !state)
        return byteOrder;
    if (state->stateData[0] != ZvUtf16::DetectByteOrder)
        return int(state->stateData[0]);
    return (state->flags & ZvTextCodec::HeaderDone) ? ZvUtf16::LittleEndian : ZvUtf16::DetectByteOrder;
}

// A byte array of the given size whose bytes the caller fills.
inline ZvByteArray uninitializedBytes(zvint64 size)
{
    // Checked in 64 bits because callers scale a length: 715,827,882 units at length * 3 + 4
    // already exceed INT_MAX and would not survive the cast to int.
    if (size > INT_MAX)
        vela_check_pointer(__FILE__, __LINE__);
    return ZvByteArray(int(size), Vela::Uninitialized);
}

// Size counts UTF-16 units, not bytes: callers pass the most units their bytes can yield, then
// truncate to what was written, since the rest is uninitialized.
inline ZvString unitsForBytes(zvint64 size)
{
    if (size > INT_MAX)
        vela_check_pointer(__FILE__, __LINE__);
    return ZvString(int(size), Vela::Uninitialized);
}

// The four-byte form of a surrogate pair.
inline uchar *writeUtf8Pair(uchar *out, ushort high, ushort low) noexcept
{
    // D83D DE00 joins to U+1F600 and is written as F0 9F 98 80.
    const char32_t c = ZvChar::surrogateToUcs4(high, low);
    *out++ = uchar(0xf0 | (c >> 18));
    *out++ = uchar(0x80 | ((c >> 12) & 0x3f));
    *out++ = uchar(0x80 | ((c >> 6) & 0x3f));
    *out++ = uchar(0x80 | (c & 0x3f));
    return out;
}

inline void writeUtf32(uchar *out, char32_t c, int order) noexcept
{
    if (order == ZvUtf16::BigEndian) {
        out[0] = uchar(c >> 24);
        out[1] = uchar(c >> 16);
        out[2] = uchar(c >> 8);
        out[3] = uchar(c);
    } else {
        out[0] = uchar(c);
        out[1] = uchar(c >> 8);
        out[2] = uchar(c >> 16);
        out[3] = uchar(c >> 24);
    }
}

} // namespace

// ---- UTF-8 ----

namespace {

// The stateful decoding into begin, which holds at least length + 3 units.
// Gives the units written, or -1 when the input only lengthened a sequence
// that is still unfinished (nothing written, the bytes wait in the state).
int decodeUtf8Into(ushort *const begin, const char *bytes, int length, ZvTextCodec::ConverterState *state)
{
    const ushort replacement = invalidToNull(state) ? 0 : ReplacementCharacter;
    // Once true, a U+FEFF is ordinary text. It turns true at the first character, mark or
    // replacement of the stream, and HeaderDone carries it to later calls.
    bool started = headerDone(state);
    int invalid = 0;
    const uchar *src = reinterpret_cast<const uchar *>(bytes);
    const uchar *const start = src;
    const uchar *const end = src + length;

    ushort *out = begin;

    if (state && state->pendingCount > 0) {
        // The pending bytes lie in stateData as raw bytes, lead first. An unfinished sequence has
        // at most three, and the cap keeps the copies within the four-byte buffer.
        const int pending = std::min(state->pendingCount, 3);
        uchar sequence[4];
        std::memcpy(sequence, state->stateData, size_t(pending));
        const int taken = std::min(4 - pending, length);
        if (taken > 0)
            std::memcpy(sequence + pending, src, size_t(taken));
        const uchar *cursor = sequence + 1;
        const int used = decodeUtf8Sequence(sequence[0], out, cursor, sequence + pending + taken);
        // A length above 0 tells a short piece from the end of the stream. An empty call with
        // bytes pending closes the sequence: after E2 82 it gives one replacement, so an empty
        // piece in mid-stream is not neutral.
        if (used == Incomplete && length > 0) {
            // Still short: everything waits for the next call.
            std::memcpy(state->stateData, sequence, size_t(pending + taken));
            state->pendingCount = pending + taken;
            return -1;
        }
        if (used == Incomplete) {
            // The stream ended inside the sequence.
            *out++ = replacement;
            ++invalid;
            started = true;
        } else if (used == Invalid) {
            // As if the bytes had come in one piece: the lead and each pending
            // continuation byte are replaced, the new input is decoded afresh.
            for (int i = 0; i < pending; ++i)
                *out++ = replacement;
            invalid += pending;
            started = true;
        } else {
            // A mark can be split between calls, EF in one and BB BF in the next, so it has to be
            // recognised here as well as in the main loop.
            if (!started) {
                started = true;
                if (out[-1] == 0xfeff)
                    --out;
            }
            // Only bytes taken from the new input are skipped: with E2 82 pending and AC first in
            // src, used is 3 and src moves by 1. Further bytes copied into the buffer are decoded
            // again by the loop.
            src += used - pending;
        }
    }

    while (src < end) {
        if (*src < 0x80) {
            started = true;
            const zvptrdiff n = widenAscii(out, src, end);
            src += n;
            out += n;
            continue;
        }
        // The started test keeps a leading EF BB BF out of this path, which would store the mark
        // as text. Four remaining bytes make the reads of src[1] and src[2] valid.
        if (started && end - src >= 4) {
            // Away from the end, well-formed two- and three-byte forms take
            // few and well predicted branches; the rest goes the careful way.
            const uint b0 = src[0], b1 = src[1], b2 = src[2];
            if (b0 >= 0xc2 && b0 < 0xe0 && isContinuation(uchar(b1))) {
                *out++ = ushort(((b0 & 0x1f) << 6) | (b1 & 0x3f));
                src += 2;
                continue;
            }
            const uint c = ((b0 & 0x0f) << 12) | ((b1 & 0x3f) << 6) | (b2 & 0x3f);
            // Each half is zero only for a byte of the form 10xxxxxx, so one comparison checks
            // both continuation bytes.
            const bool continued = (((b1 & 0xc0) ^ 0x80) | ((b2 & 0xc0) ^ 0x80)) == 0;
            // Applies the rules of decodeUtf8Sequence: no overlong forms and no surrogates. E2 82
            // AC gives 2000 | 80 | 2C = 20AC. Whatever fails here falls through and is judged
            // below.
            if ((b0 & 0xf0) == 0xe0 && continued && c >= 0x800 && !ZvChar::isSurrogate(c)) {
                *out++ = ushort(c);
                src += 3;
                continue;
            }
        }
        const uchar *cursor = src + 1;
        const int used = decodeUtf8Sequence(*src, out, cursor, end);
        if (used > 0) {
            if (!started) {
                started = true;
                // Reached only for the first character of the stream, so a later U+FEFF stays in
                // the text. The unit was already written, and stepping back drops it.
                if (cursor - start == 3 && out[-1] == 0xfeff)
                    --out;
            }
            src = cursor;
        } else if (used == Invalid) {
            *out++ = replacement;
            ++invalid;
            started = true;
            // Only the lead is passed over, so the bytes after it get a fresh start: E2 41 42
            // gives a replacement, then A and B.
            ++src;
        } else {
            break; // Incomplete
        }
    }

    if (state) {
        state->invalidCount += invalid;
        if (started)
            state->flags |= ZvTextCodec::HeaderDone;
        // Written even when nothing is left over, which clears pending bytes that this call has
        // used up.
        state->pendingCount = int(end - src);
        state->stateData[0] = 0;
        if (src < end)
            std::memcpy(state->stateData, src, size_t(end - src));
    } else {
        // Each byte of an unfinished sequence is replaced.
        for (; src < end; ++src)
            *out++ = ReplacementCharacter;
    }
    return int(out - begin);
}

} // namespace

ZvString ZvUtf8::convertToUnicode(const char *bytes, int length, ZvTextCodec::ConverterState *state)
{
    // Null or negative-length input counts as empty but still reaches the state, where it closes a
    // pending sequence with a replacement.
    if (length < 0 || !bytes)
        length = 0;
    // Every byte gives at most one unit, and the pending bytes at most three.
    ZvString result = unitsForBytes(zvint64(length) + 3);
    const int written = decodeUtf8Into(reinterpret_cast<ushort *>(result.data()), bytes, length, state);
    if (written < 0)
        return ZvString(ZvStringDataPtr { ZvStringData::sharedEmpty() });
    result.truncate(written);
    return result;
}

void ZvUtf8::convertToUnicode(ZvString *target, const char *bytes, int length, ZvTextCodec::ConverterState *state)
{
    if (length < 0 || !bytes)
        length = 0;
    if (zvint64(length) + 3 > INT_MAX)
        vela_check_pointer(__FILE__, __LINE__);
    // The target keeps its block when it owns one that is large enough, so a
    // reader decoding chunk after chunk allocates once.
    target->resize(length + 3);
    const int written = decodeUtf8Into(reinterpret_cast<ushort *>(target->data()), bytes, length, state);
    // Cuts the worst-case size back to the units written. For -1 the string becomes empty, so
    // nothing of the previous chunk remains.
    target->resize(written < 0 ? 0 : written);
}

ZvByteArray ZvUtf8::convertFromUnicode(const ZvChar *units, int length, ZvTextCodec::ConverterState *state)
{
    if (length < 0 || !units)
        length = 0;
    // One byte, unlike the three that U+FFFD would take; the single spare byte for a replaced
    // pending unit relies on this.
    const uchar replacement = invalidToNull(state) ? 0 : uchar('?');
    int invalid = 0;
    // Three bytes per unit, a mark, and a replaced pending unit.
    ZvByteArray result = uninitializedBytes(zvint64(length) * 3 + 4);
    uchar *const begin = reinterpret_cast<uchar *>(result.data());
    uchar *out = begin;
    const ushort *src = reinterpret_cast<const ushort *>(units);
    const ushort *const end = src + length;

    ushort pending = 0;
    bool hasPending = false;
    // Without a state no mark is written, unlike in the UTF-16 and UTF-32 encoders.
    if (state) {
        if (!(state->flags & ZvTextCodec::HeaderDone)) {
            *out++ = 0xef;
            *out++ = 0xbb;
            *out++ = 0xbf;
        }
        // Here pendingCount counts units, 0 or 1, and the unit is stored as a number. Decoding
        // keeps raw bytes in the same words, so one state must not serve both directions.
        if (state->pendingCount) {
            hasPending = true;
            pending = ushort(state->stateData[0]);
        }
    }

    // With empty input the unit stays pending and goes back into the state at the end.
    if (hasPending && src < end) {
        hasPending = false;
        // D83D held from the last call and DE00 first in this one give four bytes, covered by
        // three for the new unit and the spare one. A unit that does not fit is left for the loop,
        // and only the pending one is replaced.
        if (ZvChar::isHighSurrogate(pending) && ZvChar::isLowSurrogate(*src)) {
            out = writeUtf8Pair(out, pending, *src++);
        } else {
            *out++ = replacement;
            ++invalid;
        }
    }

    while (src < end) {
        const ushort u = *src++;
        if (u < 0x80) {
            *out++ = uchar(u);
        } else if (u < 0x800) {
            *out++ = uchar(0xc0 | (u >> 6));
            *out++ = uchar(0x80 | (u & 0x3f));
        } else if (!ZvChar::isSurrogate(u)) {
            *out++ = uchar(0xe0 | (u >> 12));
            *out++ = uchar(0x80 | ((u >> 6) & 0x3f));
            *out++ = uchar(0x80 | (u & 0x3f));
        } else if (src == end) {
            // The last unit: its partner may come with the next call.
            if (state) {
                hasPending = true;
                // A low surrogate is held too; the next call with input finds that it is no high
                // surrogate and replaces it.
                pending = u;
            }
        } else if (ZvChar::isHighSurrogate(u) && ZvChar::isLowSurrogate(*src)) {
            out = writeUtf8Pair(out, u, *src++);
        } else {
            *out++ = replacement;
            // Only u is replaced; the unit after it is still in src, so D83D 0041 gives the
            // replacement and then A.
            ++invalid;
        }
    }

    if (state) {
        state->invalidCount += invalid;
        state->flags |= ZvTextCodec::HeaderDone;
        state->pendingCount = hasPending ? 1 : 0;
        state->stateData[0] = hasPending ? pending : 0;
    }
    result.resize(int(out - begin));
    return result;
}

// Runs the decoder's own checks into a scratch buffer and stops at the first failure. Empty input
// is valid and ASCII.
ZvUtf8::ValidUtf8Result ZvUtf8::isValidUtf8(const char *bytes, zvint64 length) noexcept
{
    const uchar *src = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = src + (length > 0 ? length : 0);
    bool ascii = true;
    ushort scratch[2];
    while (src < end) {
        if (*src < 0x80) {
            ++src;
            continue;
        }
        ascii = false;
        ushort *out = scratch;
        const uchar *cursor = src + 1;
        // Negative covers Incomplete too: no later call can finish a sequence cut off at the end,
        // so the text is invalid.
        if (decodeUtf8Sequence(*src, out, cursor, end) < 0)
            return { false, false };
        src = cursor;
    }
    return { true, ascii };
}

// Compares code point by code point without building a string: C3 A9 equals the Latin-1 byte E9,
// as both mean U+00E9. If one side is a prefix of the other, the shorter sorts first.
int ZvUtf8::compareUtf8(const char *bytes, zvint64 length, ZvLatin1String latin1) noexcept
{
    const uchar *src = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = src + (length > 0 ? length : 0);
    const uchar *other = reinterpret_cast<const uchar *>(latin1.data());
    const uchar *const otherEnd = other + (latin1.size() > 0 ? latin1.size() : 0);
    while (src < end && other < otherEnd) {
        char32_t c = *src;
        if (c < 0x80) {
            ++src;
        } else {
            ushort units[2];
            ushort *out = units;
            const uchar *cursor = src + 1;
            if (decodeUtf8Sequence(*src, out, cursor, end) > 0) {
                // Two units were written only for a character above U+FFFF, and they are joined
                // again to compare by code point.
                c = out - units == 2 ? ZvChar::surrogateToUcs4(units[0], units[1]) : units[0];
                src = cursor;
            } else {
                // Broken or cut-off input counts as U+FFFD, one byte at a time. That exceeds any
                // Latin-1 value, so the UTF-8 side compares greater here.
                c = ReplacementCharacter;
                ++src;
            }
        }
        const char32_t l = *other++;
        if (c != l)
            return int(c) - int(l);
    }
    if (src < end)
        return 1;
    if (other < otherEnd)
        return -1;
    return 0;
}

// ---- UTF-16 ----

void swapUtf16Bytes(const ZvChar *src, size_t count, char *dst) noexcept
{
    // Loads and stores are unaligned, so dst may have any alignment. Each step reads its input
    // before it writes, so dst may also be the same address as src.
    const uchar *in = reinterpret_cast<const uchar *>(src);
    uchar *out = reinterpret_cast<uchar *>(dst);
#if defined(__SSE2__)
    // In each 16-bit lane the left shift moves the low byte up and the right shift moves the high
    // byte down: 0041 becomes 4100.
    const auto swap = [](__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); };
    for (; count >= 16; count -= 16, in += 32, out += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), swap(a));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16), swap(b));
    }
    if (count >= 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), swap(a));
        count -= 8;
        in += 16;
        out += 16;
    }
#endif
    for (; count > 0; --count, in += 2, out += 2) {
        const uchar first = in[0];
        out[0] = in[1];
        out[1] = first;
    }
}

ZvByteArray ZvUtf16::convertFromUnicode(const ZvChar *units, int length, ZvTextCodec::ConverterState *state,
                                        int byteOrder)
{
    if (length < 0 || !units)
        length = 0;
    // There is nothing to detect on output, so DetectByteOrder is written as little-endian.
    const int order = byteOrder == BigEndian ? BigEndian : LittleEndian;
    // Depends on the state alone, so a fixed byte order gets a mark too; a state with HeaderDone
    // set suppresses it.
    const bool mark = !headerDone(state);
    // The exact size, so no resize follows: the unit 0041 in big-endian with a mark takes four
    // bytes, FE FF 00 41.
    ZvByteArray result = uninitializedBytes(zvint64(length) * 2 + (mark ? 2 : 0));
    char *out = result.data();
    if (mark) {
        *out++ = char(order == BigEndian ? 0xfe : 0xff);
        *out++ = char(order == BigEndian ? 0xff : 0xfe);
    }
    constexpr int host = std::endian::native == std::endian::little ? LittleEndian : BigEndian;
    // Units are copied without a check for lone surrogates, and invalidCount stays as it was. The
    // length test also keeps a null pointer away from memcpy.
    if (length > 0 && order == host)
        std::memcpy(out, units, size_t(length) * 2);
    else if (length > 0)
        swapUtf16Bytes(units, size_t(length), out);
    if (state) {
        state->pendingCount = 0;
        state->flags |= ZvTextCodec::HeaderDone;
    }
    return result;
}

// ---- UTF-32 ----

ZvString ZvUtf32::convertToUnicode(const char *bytes, int length, ZvTextCodec::ConverterState *state,
                                   int byteOrder)
{
    if (length < 0 || !bytes)
        length = 0;
    int order = readOrder(state, byteOrder);
    bool started = headerDone(state);
    uchar group[4];
    int held = 0;
    if (state && state->pendingCount > 0) {
        held = std::min(state->pendingCount, 3);
        // Word 0 of stateData holds the byte order, so the carried bytes begin at word 1.
        std::memcpy(group, &state->stateData[1], size_t(held));
    }
    const zvint64 total = zvint64(held) + length;
    // A full group of four bytes gives at most two units: with 3 bytes held and 6 new ones, 9 / 4
    // * 2 makes room for 4.
    ZvString result = unitsForBytes(total / 4 * 2);
    ushort *const begin = reinterpret_cast<ushort *>(result.data());
    ushort *out = begin;
    int invalid = 0;

    const uchar *src = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = src + length;
    while (src < end) {
        group[held++] = *src++;
        if (held < 4)
            continue;
        held = 0;
        // Both readings are built because the first group may decide the order: FF FE 00 00 reads
        // as FEFF in little-endian, 00 00 FE FF in big-endian.
        const char32_t little = char32_t(group[0]) | (char32_t(group[1]) << 8) | (char32_t(group[2]) << 16)
            | (char32_t(group[3]) << 24);
        const char32_t big = char32_t(group[3]) | (char32_t(group[2]) << 8) | (char32_t(group[1]) << 16)
            | (char32_t(group[0]) << 24);
        if (!started) {
            started = true;
            if (order == ZvUtf16::DetectByteOrder) {
                if (little == 0xfeff) {
                    order = ZvUtf16::LittleEndian;
                    continue;
                }
                if (big == 0xfeff) {
                    order = ZvUtf16::BigEndian;
                    continue;
                }
                // Without a mark the stream is settled as little-endian, and this first group is
                // decoded as text below.
                order = ZvUtf16::LittleEndian;
            } else if ((order == ZvUtf16::BigEndian ? big : little) == 0xfeff) {
                // Under a fixed order, a leading mark is dropped only if it reads as FEFF in that
                // order.
                continue;
            }
        }
        const char32_t c = order == ZvUtf16::BigEndian ? big : little;
        if (ZvChar::isSurrogate(c) || c > 0x10ffff) {
            *out++ = ReplacementCharacter;
            ++invalid;
        } else {
            out = writeCodePoint(out, c);
        }
    }

    if (state) {
        if (started)
            state->flags |= ZvTextCodec::HeaderDone;
        state->invalidCount += invalid;
        state->pendingCount = held;
        // Lets readOrder give the next call the detected order. Until a first group is complete
        // this is still DetectByteOrder, and detection goes on.
        state->stateData[0] = uint(order);
        state->stateData[1] = 0;
        std::memcpy(&state->stateData[1], group, size_t(held));
    }
    result.truncate(int(out - begin));
    return result;
}

ZvByteArray ZvUtf32::convertFromUnicode(const ZvChar *units, int length, ZvTextCodec::ConverterState *state,
                                        int byteOrder)
{
    if (length < 0 || !units)
        length = 0;
    const int order = byteOrder == ZvUtf16::BigEndian ? ZvUtf16::BigEndian : ZvUtf16::LittleEndian;
    const bool mark = !headerDone(state);
    // The worst case is four bytes per unit plus a mark. A surrogate pair takes four bytes for its
    // two units, so the result is cut to size at the end.
    ZvByteArray result = uninitializedBytes((zvint64(length) + 1) * 4);
    uchar *const begin = reinterpret_cast<uchar *>(result.data());
    uchar *out = begin;
    if (mark) {
        writeUtf32(out, 0xfeff, order);
        out += 4;
    }
    const ushort *src = reinterpret_cast<const ushort *>(units);
    const ushort *const end = src + length;
    while (src < end) {
        char32_t c = *src++;
        if (ZvChar::isSurrogate(c)) {
            // The bounds test must come before the read of the partner. D83D DE00 joins to
            // U+1F600; after a lone half, the next unit is read on its own.
            if (ZvChar::isHighSurrogate(c) && src < end && ZvChar::isLowSurrogate(*src))
                c = ZvChar::surrogateToUcs4(ushort(c), *src++);
            else
                c = ReplacementCharacter;
        }
        writeUtf32(out, c, order);
        out += 4;
    }
    if (state) {
        state->pendingCount = 0;
        state->flags |= ZvTextCodec::HeaderDone;
    }
    result.resize(int(out - begin));
    return result;
}

// ---- the codecs ----

ZvByteArray ZvUtf8Codec::name() const { return ZvByteArray("UTF-8"); }
// ZvTextDecoder::toUnicode chooses its direct UTF-8 path by this number, so the two must change
// together.
int ZvUtf8Codec::mibEnum() const { return 106; }

ZvString ZvUtf8Codec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    // A null state is passed on as it is; an unfinished last sequence is then replaced byte by
    // byte, since no later call can complete it.
    return ZvUtf8::convertToUnicode(in, length, state);
}

ZvByteArray ZvUtf8Codec::convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const
{
    return ZvUtf8::convertFromUnicode(in, length, state);
}

ZvByteArray ZvUtf16Codec::name() const { return ZvByteArray("UTF-16"); }
int ZvUtf16Codec::mibEnum() const { return 1015; }
ZvByteArray ZvUtf16BECodec::name() const { return ZvByteArray("UTF-16BE"); }
int ZvUtf16BECodec::mibEnum() const { return 1013; }
ZvByteArray ZvUtf16LECodec::name() const { return ZvByteArray("UTF-16LE"); }
int ZvUtf16LECodec::mibEnum() const { return 1014; }

ZvString ZvUtf16Codec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    return ZvUtf16::convertToUnicode(in, length, state, m_byteOrder);
}

ZvByteArray ZvUtf16Codec::convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const
{
    // A null state gets a mark in front of the text, whatever m_byteOrder is.
    return ZvUtf16::convertFromUnicode(in, length, state, m_byteOrder);
}

ZvByteArray ZvUtf32Codec::name() const { return ZvByteArray("UTF-32"); }
int ZvUtf32Codec::mibEnum() const { return 1017; }
ZvByteArray ZvUtf32BECodec::name() const { return ZvByteArray("UTF-32BE"); }
int ZvUtf32BECodec::mibEnum() const { return 1018; }
ZvByteArray ZvUtf32LECodec::name() const { return ZvByteArray("UTF-32LE"); }
int ZvUtf32LECodec::mibEnum() const { return 1019; }

ZvString ZvUtf32Codec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    // A fixed m_byteOrder overrides the order kept in the state; DetectByteOrder lets the first
    // four bytes of the stream settle it.
    return ZvUtf32::convertToUnicode(in, length, state, m_byteOrder);
}

ZvByteArray ZvUtf32Codec::convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const
{
    // Any order but BigEndian, DetectByteOrder included, is written as little-endian.
    return ZvUtf32::convertFromUnicode(in, length, state, m_byteOrder);
}
