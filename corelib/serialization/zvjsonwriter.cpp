// Writing a container tree as JSON text.
#include "serialization/zvjsonwriter_p.h"

#include "serialization/zvcborcontainer_p.h"
#include "text/zvstringconverter_p.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

using VelaCbor::ByteData;
using VelaCbor::Element;

namespace {

// The writer emits many pieces of a few bytes each; they are gathered here and
// reach the output array in large appends.
class ZvJsonSink
{
public:
    // The sink keeps a reference, so out must outlive it. The last pieces are missing from out
    // until flush() or the destructor has run.
    explicit ZvJsonSink(ZvByteArray &out) noexcept : m_out(out) {}
    ~ZvJsonSink() { flush(); }
    ZV_DISABLE_COPY(ZvJsonSink)

    void put(char c)
    {
        if (m_used == capacity)
            flush();
        m_buffer[m_used++] = c;
    }
    void put(const char *bytes, int length)
    {
        // What is already gathered goes out first, which keeps the order. A piece longer than the
        // whole buffer then bypasses it; a shorter one fits, since m_used is 0 after the flush.
        if (length > capacity - m_used) {
            flush();
            if (length > capacity) {
                m_out.append(bytes, length);
                return;
            }
        }
        std::memcpy(m_buffer + m_used, bytes, size_t(length));
        m_used += length;
    }
    // Room for up to 16 bytes; commit() takes the ones written.
    char *room() noexcept
    {
        // The 16 bytes must lie in one stretch, so the buffer is emptied a little early. The
        // pointer holds only until the next put(), room() or flush().
        if (capacity - m_used < 16)
            flush();
        return m_buffer + m_used;
    }
    void commit(int length) noexcept { m_used += length; }
    void flush() noexcept
    {
        if (m_used) {
            m_out.append(m_buffer, m_used);
            m_used = 0;
        }
    }

private:
    static constexpr int capacity = 4096;
    ZvByteArray &m_out;
    int m_used = 0;
    // Left uninitialised: only the first m_used bytes mean anything.
    char m_buffer[capacity];
};

void putObjectMembers(const ZvCborContainerPrivate *o, ZvJsonSink &out, int indent, bool compact);
void putArrayElements(const ZvCborContainerPrivate *a, ZvJsonSink &out, int indent, bool compact);
void putValue(const ZvCborContainerPrivate *c, int i, ZvJsonSink &out, int indent, bool compact);
void putNumber(double value, ZvJsonSink &out);

const char hexDigits[] = "0123456789abcdef";

void appendIndent(ZvJsonSink &out, int indent)
{
    static const char blanks[] = "                                                                ";
    constexpr int chunk = int(sizeof blanks) - 1;
    // The product is taken in 64 bits, so a large indent cannot overflow an int. An indent of zero
    // or less writes nothing.
    for (zvint64 left = zvint64(indent) * 4; left > 0; left -= chunk)
        out.put(blanks, left < chunk ? int(left) : chunk);
}

// The escape of a byte below 0x80 into at most six bytes at p, or 0 when the
// byte stands for itself.
inline int escapeAscii(uint c, char *p) noexcept
{
    char letter;
    switch (c) {
    case '"':
        letter = '"';
        break;
    case '\\':
        letter = '\\';
        break;
    case 0x08:
        letter = 'b';
        break;
    case 0x09:
        letter = 't';
        break;
    case 0x0a:
        letter = 'n';
        break;
    case 0x0c:
        letter = 'f';
        break;
    case 0x0d:
        letter = 'r';
        break;
    default:
        if (c >= 0x20)
            return 0;
        std::memcpy(p, "\\u00", 4);
        p[4] = hexDigits[c >> 4];
        p[5] = hexDigits[c & 0xf];
        return 6;
    }
    p[0] = '\\';
    p[1] = letter;
    return 2;
}

// Must match the same bytes as escapeAscii. appendEscapedBytes puts whatever length that returns,
// so a byte matched here but answered with 0 there would vanish from the output.
inline bool needsEscape(uchar c) noexcept
{
    return c < 0x20 || c == '"' || c == '\\';
}

// Whether any of eight bytes is a control, '"' or '\\'. Exact for the block
// as a whole (a borrow only runs on from a byte that matches), which is all
// the scan needs: the byte loop then stops inside the block.
inline bool anyNeedsEscape(const uchar *p) noexcept
{
    constexpr zvuint64 ones = 0x0101010101010101ULL;
    constexpr zvuint64 high = 0x8080808080808080ULL;
    zvuint64 v;
    // The copy allows any alignment of p. Byte order does not matter, because only the block as a
    // whole is judged.
    std::memcpy(&v, p, sizeof v);
    // The XOR turns a matching byte into zero, and zero minus one sets the high bit. The ~ terms
    // drop bytes that had that bit from the start: 0x1f - 0x20 gives 0xff and counts, while 0xc3 -
    // 0x20 gives 0xa3 but ~0xc3 has the bit clear.
    const zvuint64 quote = v ^ (ones * '"');
    const zvuint64 backslash = v ^ (ones * '\\');
    return (((v - ones * 0x20) & ~v) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & high;
}

// Text that is ASCII or valid UTF-8: runs without escapes go out as they are.
void appendEscapedBytes(ZvJsonSink &out, const char *bytes, int length)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = p + length;
    while (p < end) {
        const uchar *run = p;
        // Whole blocks are skipped first; the byte loop after it finds the exact place and also
        // covers a tail of fewer than eight bytes.
        while (end - p >= 8 && !anyNeedsEscape(p))
            p += 8;
        while (p < end && !needsEscape(*p))
            ++p;
        if (p > run)
            out.put(reinterpret_cast<const char *>(run), int(p - run));
        if (p < end) {
            char escaped[6];
            out.put(escaped, escapeAscii(*p++, escaped));
        }
    }
}

// UTF-16 units in one pass, each written into the sink's room.
void appendEscapedUnits(ZvJsonSink &out, const ushort *u, int length)
{
    for (int i = 0; i < length; ++i) {
        // Asked for again with each unit, since commit() moves the write position. The longest
        // form below takes six bytes.
        char *p = out.room();
        const uint c = u[i];
        if (c < 0x80) {
            const int n = escapeAscii(c, p);
            if (n) {
                out.commit(n);
            } else {
                *p = char(c);
                out.commit(1);
            }
        } else if (c < 0x800) {
            // U+00E9, for example, becomes c3 a9: 0xe9 >> 6 is 3, and the low six bits are 0x29.
            p[0] = char(0xc0 | (c >> 6));
            p[1] = char(0x80 | (c & 0x3f));
            out.commit(2);
        } else if (c < 0xd800 || c > 0xdfff) {
            p[0] = char(0xe0 | (c >> 12));
            p[1] = char(0x80 | ((c >> 6) & 0x3f));
            p[2] = char(0x80 | (c & 0x3f));
            out.commit(3);
        } else if (c < 0xdc00 && i + 1 < length && u[i + 1] >= 0xdc00 && u[i + 1] <= 0xdfff) {
            // Each half carries ten bits: d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 =
            // 0x1f600, written as f0 9f 98 80. The partner is skipped by the extra ++i.
            const uint cp = 0x10000 + ((c - 0xd800) << 10) + (u[i + 1] - 0xdc00);
            ++i;
            p[0] = char(0xf0 | (cp >> 18));
            p[1] = char(0x80 | ((cp >> 12) & 0x3f));
            p[2] = char(0x80 | ((cp >> 6) & 0x3f));
            p[3] = char(0x80 | (cp & 0x3f));
            out.commit(4);
        } else {
            // UTF-8 has no form for half a pair. i is left alone here, so the unit after a lone
            // high surrogate is handled on its own.
            p[0] = '\\';
            p[1] = 'u';
            p[2] = hexDigits[c >> 12];
            p[3] = hexDigits[(c >> 8) & 0xf];
            p[4] = hexDigits[(c >> 4) & 0xf];
            p[5] = hexDigits[c & 0xf];
            out.commit(6);
        }
    }
}

// e must be a reference into c->elements and not a copy, because the last branch works out its
// index from its address.
void appendEscapedString(const ZvCborContainerPrivate *c, const Element &e, ZvJsonSink &out)
{
    // Nothing is written for an element without bytes; the callers put the quotes, so it comes out
    // as "".
    if (!(e.flags & Element::HasByteData))
        return;
    const ByteData *b = c->byteData(e);
    if (e.flags & Element::TextIsUtf16) {
        // len counts bytes, hence the halving.
        appendEscapedUnits(out, b->utf16(), b->len / 2);
    } else if ((e.flags & Element::TextIsAscii) || ZvUtf8::isValidUtf8(b->byte(), b->len).isValidUtf8) {
        // Valid UTF-8 reads back as the same bytes: only the escapes change.
        appendEscapedBytes(out, b->byte(), b->len);
    } else {
        const ZvString text = c->stringAt(int(&e - c->elements.constData()));
        appendEscapedUnits(out, reinterpret_cast<const ushort *>(text.constData()), text.size());
    }
}

// A null or empty container is {} or [] when compact, and two brackets on separate lines
// otherwise. Compact output passes indent down unchanged but still calls appendIndent, so it is
// free of blanks only when the starting indent is 0.
void writeContainer(const ZvCborContainerPrivate *c, ZvJsonSink &out, int indent, bool compact, bool object)
{
    out.put(object ? '{' : '[');
    if (!compact)
        out.put('\n');
    if (c && !c->elements.isEmpty()) {
        if (object)
            putObjectMembers(c, out, compact ? indent : indent + 1, compact);
        else
            putArrayElements(c, out, compact ? indent : indent + 1, compact);
    }
    appendIndent(out, indent);
    out.put(object ? '}' : ']');
}

void writeTop(const ZvCborContainerPrivate *c, ZvByteArray &out, int indent, bool compact, bool object)
{
    // Only a first guess of one byte an element; the array grows further as the sink appends.
    out.reserve(out.size() + (c ? c->elements.size() : 16) + 1);
    ZvJsonSink sink(out);
    writeContainer(c, sink, indent, compact, object);
    if (!compact)
        sink.put('\n');
}

// The layout of ZvByteArray::number(value, fixed ? 'f' : 'g', -128), but with
// the fewest digits that read back as the same double: the core's formatter
// serves that precision with 17 digits, which turns 0.1 into
// 0.10000000000000001.
void appendShortest(double value, bool fixed, ZvJsonSink &out)
{
    // Also true of -0.0, which is therefore written without its sign.
    if (value == 0) {
        out.put('0');
        return;
    }
    // The longest shortest form has 17 digits, a point and an exponent such as e-308, 23
    // characters in all, so it fits here and its digits fit in 24.
    char sci[32];
    const std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
    // sci is d[.ddd]e(+|-)xx: the digits without the point, and the exponent.
    char digits[24];
    int length = 0;
    const char *p = sci;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[length++] = *p;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a plus is stepped over.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
    // The place of the decimal point, counted from the first digit: 1234.5 has the digits 12345
    // and decpt 4, and 0.00015 has the digits 15 and decpt -3.
    const int decpt = exponent + 1;

    if (value < 0)
        out.put('-');
    bool decimal = fixed;
    if (!fixed) {
        // Chooses between plain and exponent layout. 2^64 has 17 digits and decpt 20, within its
        // cutoff of 22, so it is written as 18446744073709552000. 1e20 has one digit and decpt 21,
        // beyond its cutoff of 6, and becomes 1e+20. 0.000015 has decpt -4, below -3, and becomes
        // 1.5e-05.
        int cutoff = 6;
        if (decpt > 0)
            cutoff = length + 5 + (decpt > 100 ? 1 : 0) + (length > decpt ? 1 : 0);
        decimal = decpt == length || (decpt >= -3 && decpt <= cutoff);
    }
    if (!decimal) {
        out.put(digits[0]);
        if (length > 1) {
            out.put('.');
            out.put(digits + 1, length - 1);
        }
        char e[8];
        const int magnitude = exponent < 0 ? -exponent : exponent;
        const int n = std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', magnitude);
        out.put(e, n);
    } else if (decpt <= 0) {
        out.put("0.", 2);
        // One zero for each place below zero: decpt -3 with the digits 15 gives 0.00015.
        for (int i = decpt; i < 0; ++i)
            out.put('0');
        out.put(digits, length);
    } else if (decpt < length) {
        out.put(digits, decpt);
        out.put('.');
        out.put(digits + decpt, length - decpt);
    } else {
        out.put(digits, length);
        // Shortest digits carry no trailing zeros, so they are put back: 1000 arrives as the digit
        // 1 with decpt 4 and gets three.
        for (int i = length; i < decpt; ++i)
            out.put('0');
    }
}

void putObjectMembers(const ZvCborContainerPrivate *o, ZvJsonSink &out, int indent, bool compact)
{
    const Element *e = o->elements.constData();
    // Keys and values alternate in the elements: member i has its key at 2 * i and its value right
    // after it.
    const int count = o->elements.size() / 2;
    for (int i = 0; i < count; ++i) {
        // The separator goes before every member but the first, so none trails the last one.
        if (i)
            out.put(compact ? "," : ",\n", compact ? 1 : 2);
        appendIndent(out, indent);
        out.put('"');
        appendEscapedString(o, e[2 * i], out);
        out.put(compact ? "\":" : "\": ", compact ? 2 : 3);
        putValue(o, 2 * i + 1, out, indent, compact);
    }
    if (!compact)
        out.put('\n');
}

void putArrayElements(const ZvCborContainerPrivate *a, ZvJsonSink &out, int indent, bool compact)
{
    const int count = a->elements.size();
    for (int i = 0; i < count; ++i) {
        if (i)
            out.put(compact ? "," : ",\n", compact ? 1 : 2);
        appendIndent(out, indent);
        putValue(a, i, out, indent, compact);
    }
    if (!compact)
        out.put('\n');
}

void putValue(const ZvCborContainerPrivate *c, int i, ZvJsonSink &out, int indent, bool compact)
{
    const Element &e = c->elements.at(i);
    switch (e.type) {
    // Above 2^53 the low digits can change: 9007199254740993 is written as 9007199254740992.
    case ZvCborValue::Integer:
        // Through a double, as readers of the text take every number.
        putNumber(double(e.value), out);
        break;
    // The element's integer field holds the bits of the double, so they are copied, not converted.
    case ZvCborValue::Double: {
        double v;
        std::memcpy(&v, &e.value, sizeof v);
        putNumber(v, out);
        break;
    }
    case ZvCborValue::String:
        out.put('"');
        appendEscapedString(c, e, out);
        out.put('"');
        break;
    case ZvCborValue::Array:
    case ZvCborValue::Map:
        // Without the flag there is no container to ask for, and null is written as an empty one.
        writeContainer((e.flags & Element::HasContainer) ? e.container() : nullptr, out, indent, compact,
                       e.type == ZvCborValue::Map);
        break;
    case ZvCborValue::False:
        out.put("false", 5);
        break;
    case ZvCborValue::True:
        out.put("true", 4);
        break;
    // JSON has no counterpart for the remaining types, so they all become null.
    default:
        out.put("null", 4);
        break;
    }
}

void putNumber(double value, ZvJsonSink &out)
{
    if (!std::isfinite(value)) {
        out.put("null", 4);
        return;
    }
    // The magnitude is limited to below 2^64: 1e19 is written out in full, while 1e20 is left to
    // the cutoff in appendShortest.
    const bool integral = std::fabs(value) < 18446744073709551616.0 && value == std::floor(value);
    appendShortest(value, integral, out);
}

} // namespace

namespace ZvJsonPrivate {

void writeObject(const ZvCborContainerPrivate *o, ZvByteArray &out, int indent, bool compact)
{
    writeTop(o, out, indent, compact, true);
}

void writeArray(const ZvCborContainerPrivate *a, ZvByteArray &out, int indent, bool compact)
{
    writeTop(a, out, indent, compact, false);
}

// Writes no braces. o must be a real container, since the null check is in writeContainer.
void writeObjectMembers(const ZvCborContainerPrivate *o, ZvByteArray &out, int indent, bool compact)
{
    ZvJsonSink sink(out);
    putObjectMembers(o, sink, indent, compact);
}

void writeArrayElements(const ZvCborContainerPrivate *a, ZvByteArray &out, int indent, bool compact)
{
    ZvJsonSink sink(out);
    putArrayElements(a, sink, indent, compact);
}

// i counts elements, so the value of an object's member k is at 2 * k + 1.
void writeValue(const ZvCborContainerPrivate *c, int i, ZvByteArray &out, int indent, bool compact)
{
    ZvJsonSink sink(out);
    putValue(c, i, sink, indent, compact);
}

void writeNumber(double value, ZvByteArray &out)
{
    ZvJsonSink sink(out);
    putNumber(value, sink);
}

ZvByteArray escapeJsonString(const ZvString &text)
{
    ZvByteArray out;
    out.reserve(text.size());
    {
        // The inner scope ends the sink before the return; otherwise the text still in its buffer
        // would be missing from out.
        ZvJsonSink sink(out);
        appendEscapedUnits(sink, reinterpret_cast<const ushort *>(text.constData()), text.size());
    }
    return out;
}

} // namespace ZvJsonPrivate
